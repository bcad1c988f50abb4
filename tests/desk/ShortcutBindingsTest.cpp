// The desk's key and MIDI bindings as files: the names keys are stored under, and what a
// save, a second save and a delete leave in keyboardShortcuts.ini and MIDIShortcuts.ini of
// a show on a temporary program folder, entry by entry.
#include "desk/model/ShortcutBindings.h"
#include "core/IniFile.h"
#include "desk/DeskKeyDispatch.h"
#include "desk/model/DeskPages.h"
#include "support/CoreDeskFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <map>

namespace quill::test {
namespace {

namespace sb = shortcutBindings;

QString nameOfQtKey(int key, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    return sb::keyName(deskKeys::virtualKeyCode(key, m));
}

TEST(ShortcutKeyNames, QtKeysTakeTheNamesTheFilesHold)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString name;
    } cases[] {
        {Qt::Key_A, Qt::NoModifier, "A"},
        {Qt::Key_P, Qt::ShiftModifier, "P"},
        {Qt::Key_Z, Qt::ControlModifier, "Z"},
        {Qt::Key_7, Qt::NoModifier, "7"},
        {Qt::Key_Exclam, Qt::ShiftModifier, "1"}, // Shift+1: the digit's key
        {Qt::Key_ParenRight, Qt::ShiftModifier, "0"},
        {Qt::Key_Space, Qt::NoModifier, "spaceBar"},
        {Qt::Key_F1, Qt::NoModifier, "Key:F1"},
        {Qt::Key_F12, Qt::ShiftModifier, "Key:F12"},
        {Qt::Key_1, Qt::KeypadModifier, "Key:NumPad1"},
        {Qt::Key_0, Qt::KeypadModifier, "Key:NumPad0"},
        {Qt::Key_Asterisk, Qt::KeypadModifier, "Key:NumPad*"},
        {Qt::Key_Plus, Qt::KeypadModifier, "Key:NumPad+"},
        {Qt::Key_Period, Qt::KeypadModifier, "Key:NumPad."},
        {Qt::Key_Asterisk, Qt::ShiftModifier, "8"}, // Shift+8 on the main keys
        {Qt::Key_Up, Qt::NoModifier, "Key:Up"},
        {Qt::Key_Left, Qt::NoModifier, "Key:Left"},
        {Qt::Key_Home, Qt::KeypadModifier, "Key:Home"}, // the pad with Num Lock off
        {Qt::Key_Return, Qt::NoModifier, "Key:Enter"},
        {Qt::Key_Enter, Qt::KeypadModifier, "Key:Enter"},
        {Qt::Key_Escape, Qt::NoModifier, "Key:Escape"},
        // Punctuation keeps the Windows-1252 character of its key code, as older files hold it.
        {Qt::Key_Semicolon, Qt::NoModifier, QString(QChar(0xBA))},
        {Qt::Key_Colon, Qt::ShiftModifier, QString(QChar(0xBA))},
        {Qt::Key_Comma, Qt::NoModifier, QString(QChar(0xBC))},
        {Qt::Key_Shift, Qt::ShiftModifier, ""},
        {Qt::Key_Control, Qt::ControlModifier, ""},
        {Qt::Key_Meta, Qt::NoModifier, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nameOfQtKey(c.key, c.modifiers), c.name) << "Qt key " << std::hex << c.key;

    // No key that is no character shares a section with a letter or a digit: sections match
    // without regard to case, so F1 named "p" would fire the binding of P.
    for (int16_t vk = 1; vk < 255; ++vk) {
        const QString name = sb::keyName(vk);
        const bool character = (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z');
        if (!character && name.size() == 1 && name.at(0).isLetterOrNumber() && name.at(0).unicode() < 128)
            ADD_FAILURE() << "key code " << vk << " is named like a letter or digit: " << name.toStdString();
    }
    for (const QString &key : {QStringLiteral("Key:F1"), QStringLiteral("A"), QStringLiteral("spaceBar")})
        EXPECT_TRUE(sb::isKeyboardAssignment(key)) << key.toStdString();
    for (const QString &key : {QStringLiteral("36,1"), QStringLiteral("Key:"), QStringLiteral("")})
        EXPECT_FALSE(sb::isKeyboardAssignment(key)) << key.toStdString();
}

TEST(ShortcutMidiNames, ChannelsAreNormalisedAndWingKeysNamed)
{
    bool shift = false;
    EXPECT_EQ(sb::normaliseChannel("60", "5", "100", shift), "1") << "any channel but 33 becomes 1";
    EXPECT_EQ(sb::normaliseChannel("60", "-15", "100", shift), "1") << "a Note Off too";
    EXPECT_EQ(sb::normaliseChannel("48", "33", "100", shift), "33") << "a controller on channel 1 stays";
    EXPECT_EQ(sb::normaliseChannel("47", "1", "127", shift), "2");
    EXPECT_TRUE(shift) << "note 47 is the wing's shift";
    EXPECT_EQ(sb::normaliseChannel("3", "1", "127", shift), "2") << "a wing key with shift";
    EXPECT_EQ(sb::normaliseChannel("3", "-15", "0", shift), "-15") << "with shift other channels stay";
    EXPECT_EQ(sb::normaliseChannel("47", "1", "0", shift), "1");
    EXPECT_FALSE(shift);

    const std::map<QString, QString> labels {{"48,33", "F::1"}, {"83,33", "F::8"}, {"0,1", "A::1"},
        {"15,1", "A::16"}, {"0,2", "A::17"}, {"15,2", "A::32"}, {"49,33", ""}, {"16,1", ""}, {"88,33", ""},
        {"048,33", ""}, {"junk", ""}, {"", ""}};
    for (const auto &[key, label] : labels)
        EXPECT_EQ(sb::wingLabel(key), label) << key.toStdString();
}

// Every entry of an INI file, as "[section] key=value" lines in file order.
QStringList entries(const QString &path)
{
    IniFile ini;
    EXPECT_TRUE(IniFile::load(path, ini));
    QStringList out;
    for (const QString &section : ini.sectionNames())
        for (const QString &key : ini.keys(section))
            out << QStringLiteral("[%1] %2=%3").arg(section, key, ini.value(section, key).value_or("?"));
    out.sort();
    return out;
}

class ShortcutFilesTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        QDir().mkpath(deskPages::showFolder(show));
    }
    const QString show = QStringLiteral("Gig");
    QString keys() const { return deskPages::keyboardShortcutsFile(show); }
    QString midi() const { return deskPages::midiShortcutsFile(show); }
};

TEST_F(ShortcutFilesTest, KeySavesAndDeletesLeaveExactlyThePagesPairs)
{
    // The button bound on another page too: that binding must outlive every change here.
    sb::saveKeyboardShortcut(show, "Page 2", "G", "Intro", true);
    sb::saveKeyboardShortcut(show, "Page 1", "Key:F1", "Intro", false);
    EXPECT_EQ(entries(keys()),
        (QStringList {"[G] Page 2=Intro", "[G] TriggerIntro=1", "[Intro] Page 1=Key:F1", "[Intro] Page 2=G",
            "[Key:F1] Page 1=Intro", "[Key:F1] TriggerIntro=0"}));
    EXPECT_EQ(sb::keyLookup(show, "Page 1", "Key:F1").trigger, "0");
    EXPECT_EQ(sb::keyLookup(show, "Page 1", "p").button, "") << "F1 is not P";

    // A new key for the button on page 1: its old key goes from both sides, page 2 stays.
    sb::saveKeyboardShortcut(show, "Page 1", "A", "Intro", true);
    EXPECT_EQ(entries(keys()),
        (QStringList {"[A] Page 1=Intro", "[A] TriggerIntro=1", "[G] Page 2=Intro", "[G] TriggerIntro=1",
            "[Intro] Page 1=A", "[Intro] Page 2=G"}));

    // The key taken by another button of the page: the first button lets go of it.
    sb::saveKeyboardShortcut(show, "Page 1", "A", "Outro", true);
    EXPECT_EQ(entries(keys()),
        (QStringList {"[A] Page 1=Outro", "[A] TriggerOutro=1", "[G] Page 2=Intro", "[G] TriggerIntro=1",
            "[Intro] Page 2=G", "[Outro] Page 1=A"}));

    // Delete: this page's pair and the trigger go; the button keeps page 2's binding.
    sb::deleteKeyboardAssignment(show, "Page 1", "A", "Outro");
    sb::saveKeyboardShortcut(show, "Page 1", "spaceBar", "Intro", true);
    sb::deleteKeyboardAssignment(show, "Page 1", "spaceBar", "Intro");
    EXPECT_EQ(entries(keys()), (QStringList {"[G] Page 2=Intro", "[G] TriggerIntro=1", "[Intro] Page 2=G"}));

    // An empty key writes nothing.
    sb::saveKeyboardShortcut(show, "Page 1", "  ", "Intro", true);
    EXPECT_EQ(entries(keys()).size(), 3);
}

// The trigger mode is stored per key and button name: a button of the same name bound to
// the same key on another page shares it, and keeps it when this page's binding goes,
// moves to another key or follows a rename.
TEST_F(ShortcutFilesTest, ATriggerSharedWithAnotherPageOutlivesThisPagesBinding)
{
    sb::saveKeyboardShortcut(show, "Page 1", "G", "Intro", false);
    sb::saveKeyboardShortcut(show, "Page 2", "G", "Intro", false);
    sb::deleteKeyboardAssignment(show, "Page 1", "G", "Intro");
    EXPECT_EQ(entries(keys()), (QStringList {"[G] Page 2=Intro", "[G] TriggerIntro=0", "[Intro] Page 2=G"}));

    sb::saveKeyboardShortcut(show, "Page 1", "G", "Intro", false);
    sb::saveKeyboardShortcut(show, "Page 1", "H", "Intro", false);
    sb::saveKeyboardShortcut(show, "Page 1", "G", "Intro", false);
    sb::deleteKeyboardShortcut(show, "Page 1", "Intro");
    EXPECT_EQ(sb::keyLookup(show, "Page 2", "G").trigger, "0");

    sb::saveKeyboardShortcut(show, "Page 1", "G", "Intro", false);
    sb::renameButtonAssignment(show, "Page 1", "Intro", "Opening", "G", QString());
    EXPECT_EQ(sb::keyLookup(show, "Page 1", "G").button, "Opening");
    EXPECT_EQ(sb::keyLookup(show, "Page 1", "G").trigger, "0");
    EXPECT_EQ(sb::keyLookup(show, "Page 2", "G").trigger, "0");

    sb::midiAssign(show, "Page 1", QString(), "Intro", "1", "36", false);
    sb::midiAssign(show, "Page 2", QString(), "Intro", "1", "36", false);
    sb::midiAssign(show, "Page 1", "36,1", "Intro", "1", "37", true);
    EXPECT_EQ(sb::midiLookup(show, "Page 2", "36,1").trigger, "0");
}

TEST_F(ShortcutFilesTest, PageKeysMoveAndDeleteByThePageAlone)
{
    sb::saveKeyboardShortcut(show, "Page 1", "Key:NumPad1", QString(), true);
    sb::saveKeyboardShortcut(show, "Page 2", "Key:NumPad2", QString(), true);
    EXPECT_EQ(entries(keys()),
        (QStringList {"[Key:NumPad1] PageName=Page 1", "[Key:NumPad2] PageName=Page 2",
            "[Page 1] Page 1=Key:NumPad1", "[Page 2] Page 2=Key:NumPad2"}));
    // Page 1 takes page 2's key: its own old key and page 2's side both go.
    sb::saveKeyboardShortcut(show, "Page 1", "Key:NumPad2", QString(), true);
    EXPECT_EQ(
        entries(keys()), (QStringList {"[Key:NumPad2] PageName=Page 1", "[Page 1] Page 1=Key:NumPad2"}));
    sb::deleteKeyboardAssignment(show, "Page 1", "Key:NumPad2", QString());
    EXPECT_TRUE(entries(keys()).isEmpty());
}

TEST_F(ShortcutFilesTest, MidiAssignAndDeleteLeaveExactlyThePagesEntries)
{
    sb::midiAssign(show, "Page 2", QString(), "Intro", "1", "60", true);
    sb::midiAssign(show, "Page 1", QString(), "Intro", "1", "36", false);
    EXPECT_EQ(entries(midi()),
        (QStringList {"[36,1] Channel=1", "[36,1] Page 1=Intro", "[36,1] TriggerIntro=0", "[60,1] Channel=1",
            "[60,1] Page 2=Intro", "[60,1] TriggerIntro=1", "[Intro] Page 1=36,1", "[Intro] Page 2=60,1"}));
    const sb::MidiLookup m = sb::midiLookup(show, "Page 1", "36,1");
    EXPECT_EQ(m.value, "Intro");
    EXPECT_EQ(m.channel, "1");
    EXPECT_EQ(m.trigger, "0");

    // Moved to a controller on page 1; then another button takes that controller.
    sb::midiAssign(show, "Page 1", "36,1", "Intro", "33", "48", true);
    sb::midiAssign(show, "Page 1", QString(), "Outro", "33", "48", true);
    EXPECT_EQ(entries(midi()),
        (QStringList {"[36,1] Channel=1", "[48,33] Channel=33", "[48,33] Page 1=Outro",
            "[48,33] TriggerIntro=1", "[48,33] TriggerOutro=1", "[60,1] Channel=1", "[60,1] Page 2=Intro",
            "[60,1] TriggerIntro=1", "[Intro] Page 2=60,1", "[Outro] Page 1=48,33"}));
    EXPECT_EQ(sb::returnIfMidiIsAssigned(show, "Page 1", "48,33"), "Outro");

    // A page binding, then the dialog's deletes.
    sb::midiAssign(show, "Page 1", QString(), QString(), "1", "20", true);
    EXPECT_EQ(sb::midiLookup(show, "Page 1", "20,1").pageName, "Page 1");
    sb::deleteMidiAssignment(show, "Page 1", "20", "1", QString());
    sb::deleteMidiAssignment(show, "Page 1", "48", "33", "Outro");
    EXPECT_EQ(entries(midi()),
        (QStringList {"[20,1] Channel=1", "[36,1] Channel=1", "[48,33] Channel=33", "[48,33] TriggerIntro=1",
            "[48,33] TriggerOutro=1", "[60,1] Channel=1", "[60,1] Page 2=Intro", "[60,1] TriggerIntro=1",
            "[Intro] Page 2=60,1"}));

    // A page's button deleted for good takes both whole sections.
    sb::deleteOldMidiAssignment(show, "Page 2", "Intro", "60", "1", true);
    EXPECT_FALSE(entries(midi()).join('\n').contains("Intro]")) << entries(midi()).join('\n').toStdString();
    EXPECT_FALSE(entries(midi()).join('\n').contains("[60,1]"));
}

TEST_F(ShortcutFilesTest, OlderFilesBindFKeysAndThePadByTheirCharacter)
{
    // As every key was named once: the character of its key code, F1 "p", F12 "{", the pad's
    // 1 "a" and 0 "`", Home "$", beside the letter P's own binding.
    writeFile(keys(),
        "[p]\r\nPage 1=Intro\r\nTriggerIntro=0\r\n[P]\r\nPage 2=Outro\r\n"
        "[{]\r\nPage 1=Finale\r\n[a]\r\nPageName=Page 2\r\n[`]\r\nPage 1=Bows\r\n"
        "[$]\r\nPage 1=Walk\r\n[Intro]\r\nPage 1=p\r\n");
    const struct {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        QString page, button, pageName, trigger;
    } cases[] {
        {Qt::Key_F1, Qt::NoModifier, "Page 1", "Intro", "", "0"},
        {Qt::Key_F1, Qt::NoModifier, "Page 2", "", "", "1"}, // [p] is F1's: not P's page 2 binding
        {Qt::Key_P, Qt::NoModifier, "Page 1", "", "", "1"}, // nor is F1's binding the letter's
        {Qt::Key_F12, Qt::NoModifier, "Page 1", "Finale", "", "1"},
        {Qt::Key_1, Qt::KeypadModifier, "Page 1", "", "Page 2", "1"},
        {Qt::Key_A, Qt::NoModifier, "Page 1", "", "", "1"},
        {Qt::Key_0, Qt::KeypadModifier, "Page 1", "Bows", "", "1"},
        {Qt::Key_Home, Qt::NoModifier, "Page 1", "Walk", "", "1"},
        {Qt::Key_4, Qt::ShiftModifier, "Page 1", "", "", "1"}, // "$" typed is the digit's key
    };
    for (const auto &c : cases) {
        const sb::KeyLookup k = sb::keyLookup(show, c.page, deskKeys::virtualKeyCode(c.qtKey, c.modifiers));
        EXPECT_EQ(k.button, c.button) << "Qt key " << std::hex << c.qtKey << " on " << c.page.toStdString();
        EXPECT_EQ(k.pageName, c.pageName) << "Qt key " << std::hex << c.qtKey;
        EXPECT_EQ(k.trigger, c.trigger) << "Qt key " << std::hex << c.qtKey;
    }
    // The section's spelling tells the two keys apart: the dialog writes a letter in upper
    // case, an older file F1 in lower case.
    const int16_t p = deskKeys::virtualKeyCode(Qt::Key_P, Qt::NoModifier);
    const int16_t f1 = deskKeys::virtualKeyCode(Qt::Key_F1, Qt::NoModifier);
    writeFile(keys(), "[p]\r\nPage 1=Intro\r\n");
    EXPECT_EQ(sb::keyLookup(show, "Page 1", p).button, "");
    EXPECT_EQ(sb::keyLookup(show, "Page 1", f1).button, "Intro");
    writeFile(keys(), "[P]\r\nPage 1=Intro\r\n");
    EXPECT_EQ(sb::keyLookup(show, "Page 1", p).button, "Intro");
    EXPECT_EQ(sb::keyLookup(show, "Page 1", f1).button, "");

    // A binding under today's name wins over the older one of the same key.
    writeFile(keys(), "[p]\r\nPage 1=Old\r\n[Key:F1]\r\nPage 1=New\r\n");
    EXPECT_EQ(
        sb::keyLookup(show, "Page 1", deskKeys::virtualKeyCode(Qt::Key_F1, Qt::NoModifier)).button, "New");

    // The faces show such a key by today's name; every other text stays as it is.
    const std::pair<QString, QString> faces[] {{"p", "Key:F1"}, {"{", "Key:F12"}, {"a", "Key:NumPad1"},
        {"`", "Key:NumPad0"}, {"$", "Key:Home"}, {"P", "P"}, {"A", "A"}, {"7", "7"}, {"spaceBar", "spaceBar"},
        {"Key:F1", "Key:F1"}, {"36,1", "36,1"}, {"", ""}};
    for (const auto &[stored, shown] : faces)
        EXPECT_EQ(sb::currentKeyName(stored), shown) << stored.toStdString();
}

TEST_F(ShortcutFilesTest, MalformedLinesReadAsUnboundAndNeverCrash)
{
    const QByteArray junk = "garbage without equals\r\n[unclosed\r\n=value without key\r\n[]\r\n"
                            "[A]\r\nPage 1\r\nTriggerIntro=not a number\r\n[36,1\r\nChannel=\r\n"
                            "[,]\r\n,=,\r\n\x01\x02\xff\xfe\r\n["
        + QByteArray(4000, 'x') + "]\r\n";
    writeFile(keys(), junk);
    writeFile(midi(), junk);
    for (const QString &key :
        {QStringLiteral("A"), QStringLiteral("Key:F1"), QString(), QStringLiteral("[")}) {
        const sb::KeyLookup k = sb::keyLookup(show, "Page 1", key);
        EXPECT_TRUE(k.button.isEmpty());
        EXPECT_TRUE(k.pageName.isEmpty());
    }
    for (const QString &key :
        {QStringLiteral("36,1"), QStringLiteral(","), QString(), QStringLiteral("36")}) {
        const sb::MidiLookup m = sb::midiLookup(show, "Page 1", key);
        EXPECT_TRUE(m.value.isEmpty());
        EXPECT_TRUE(m.channel.isEmpty());
    }
    // Saving into such a file keeps its other lines and works.
    sb::saveKeyboardShortcut(show, "Page 1", "B", "Intro", true);
    EXPECT_EQ(sb::keyLookup(show, "Page 1", "B").button, "Intro");
    sb::midiAssign(show, "Page 1", "garbage", "Intro", "1", "36", true);
    EXPECT_EQ(sb::midiLookup(show, "Page 1", "36,1").value, "Intro");
}

} // namespace
} // namespace quill::test
