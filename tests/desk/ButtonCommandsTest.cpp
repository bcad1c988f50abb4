// The button commands' file work on temporary show trees: copies that never replace,
// moves, renames that take the button's entries along, deletes that keep what the trash
// refused, and names that never leave the page folder.
#include "desk/model/ButtonCommands.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "desk/model/SequenceListFile.h"
#include "desk/model/ShortcutBindings.h"
#include "support/CoreDeskFixture.h"
#include "support/FakeTrash.h"
#include "support/FileFaults.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace quill::test {
namespace {

// Runs button copies, moves, renames and deletes on real files and checks the files and ini
// entries they leave behind. SetUp builds a show folder with two empty pages and a ButtonCommands
// whose trash is a fake that can be told to refuse. Tests put down button files and ini entries,
// call one command, then read the same files back. Later tests compare a snapshot of the whole
// show folder before and after a staged disk fault, so a half-done edit shows wherever it lands. A
// move takes two calls, copyButton and then removeMovedSource. The last tests cover the button
// mode cycle and the byte layout of sequence list records.
class ButtonCommandsTest : public CoreDeskFixture {
protected:
    // The base SetUp comes first because the desk and the program folder used below come from the
    // fixture. The trash is made before the commands, which are built on it. The show name given
    // to the desk and to ButtonCommands must match the folder in show_, or the tests would look at
    // other files than the commands write.
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        desk().currentShowName = QStringLiteral("Show");
        show_ = programPath(QStringLiteral("Sequences/Show"));
        QDir().mkpath(page(QStringLiteral("Page 1")));
        QDir().mkpath(page(QStringLiteral("Page 2")));
        trash_ = std::make_unique<FakeTrash>(programPath(QStringLiteral("trash")));
        commands_ = std::make_unique<ButtonCommands>(QStringLiteral("Show"), *trash_);
    }
    // Fixes the show to the one SetUp made, so a test names just the page, the two button names
    // and the key or note. The parameter called page hides the page() helper inside this function.
    static void renameBinding(const QString &page, const QString &oldName, const QString &newName,
        const QString &assignment, const QString &pageArgument = {})
    {
        shortcutBindings::renameButtonAssignment(
            QStringLiteral("Show"), page, oldName, newName, assignment, pageArgument);
    }

    QString page(const QString &name) const { return QDir(show_).filePath(name); }
    QString file(const QString &pageName, const QString &fileName) const
    {
        return QDir(page(pageName)).filePath(fileName);
    }
    // Joins the path just as page() does, but stands for files that lie directly in the show
    // folder, where the hidden members of a multi are kept.
    QString showFile(const QString &name) const { return QDir(show_).filePath(name); }
    void put(const QString &pageName, const QString &fileName, const QByteArray &bytes = "steps")
    {
        writeFile(file(pageName, fileName), bytes);
    }
    static QString ini(const QString &path, const QString &section, const QString &key)
    {
        return IniFile::readString(path, section, key, QStringLiteral("<none>"));
    }
    // ASSERT_TRUE leaves just this helper when the write fails. The test is marked as failed but
    // runs on, so later failures in the same test may follow from this one.
    static void set(const QString &path, const QString &section, const QString &key, const QString &value)
    {
        ASSERT_TRUE(IniFile::writeString(path, section, key, value));
    }
    bool exists(const QString &pageName, const QString &fileName) const
    {
        return QFile::exists(file(pageName, fileName));
    }

    // Intro on Page 1 with everything the desk keeps of a button: its files, its place in
    // group 1 and bump flag, a key and a MIDI note, its on state and a daily timer; and the
    // group it stands in.
    void giveIntroEverything()
    {
        const QString p1 = QStringLiteral("Page 1");
        put(p1, QStringLiteral("Intro.QSQ"), "steps");
        put(p1, QStringLiteral("Intro.UQF"), "events");
        // The section [1] is the group and [Intro] is the button, which points to it with group=
        // 1. The group comes first and is written as exact bytes, because the move test later
        // expects precisely these group lines to be all that is left.
        put(p1, QStringLiteral("pageSetting.ini"),
            "[1]\r\ntop=600\r\nleft=30\r\nwidth=3300\r\nheight=1650\r\n"
            "[Intro]\r\nx= 700\r\ny= 100\r\ngroup= 1\r\nbump=True\r\n");
        // A binding is kept in both directions: [G] says which button the key presses on Page 1,
        // and [Intro] says which key the button has there. The trigger entry carries the button's
        // name inside its key, TriggerIntro, so a rename has to change section names, values and
        // key names alike.
        writeFile(
            commands_->keyboardFile(), "[G]\r\nPage 1=Intro\r\nTriggerIntro=1\r\n[Intro]\r\nPage 1=G\r\n");
        // A note is stored like a key, with "36,1" (note, then channel) as the section name and
        // also as the value in the button's own section.
        writeFile(commands_->midiFile(),
            "[36,1]\r\nPage 1=Intro\r\nChannel=1\r\nTriggerIntro=0\r\n[Intro]\r\nPage 1=36,1\r\n");
        writeFile(commands_->statusFile(), "[Intro]\r\nPage 1=on\r\n");
        // A timer also has two sides. The section named by time and day holds the page and button
        // to press, and the section "Page 1,Intro" points back to that time. A rename or move has
        // to change both, or one side would name a button that is gone.
        writeFile(commands_->timersFile(),
            "[08:15 PM,Daily]\r\nPageName=Page 1\r\nButton=Intro\r\nStatus=ON\r\n"
            "[Page 1,Intro]\r\nTimeOnDaily=08:15 PM,Daily\r\nActive=True\r\n");
    }
    // A snapshot to compare before and after a command. The fake trash has its folder outside the
    // show, so a file sent there counts as missing from the tree.
    FileTree tree() const { return filesBelow(show_); }

    QString show_;
    // Declared before commands_, so it is destroyed after it and outlives the commands that were
    // built on it.
    std::unique_ptr<FakeTrash> trash_;
    std::unique_ptr<ButtonCommands> commands_;
};

// A button's kind comes from the extension of its file. "Both" has a .MUL and a .QTO, and the
// auto-pilot wins because it is looked for before the multi. The file lower.qsq shows that the
// extension's case does not matter, and a name with no file gives None.
TEST_F(ButtonCommandsTest, KindIsFoundInTheOrderSequenceAutoPilotMultiTimeline)
{
    put(QStringLiteral("Page 1"), QStringLiteral("Both.MUL"));
    put(QStringLiteral("Page 1"), QStringLiteral("Both.QTO"));
    put(QStringLiteral("Page 1"), QStringLiteral("Show.QSC"));
    put(QStringLiteral("Page 1"), QStringLiteral("lower.qsq"));
    EXPECT_EQ(commands_->kindOf(QStringLiteral("Page 1"), QStringLiteral("Both")), ButtonKind::AutoPilot);
    EXPECT_EQ(commands_->kindOf(QStringLiteral("Page 1"), QStringLiteral("Show")), ButtonKind::Timeline);
    EXPECT_EQ(commands_->kindOf(QStringLiteral("Page 1"), QStringLiteral("lower")), ButtonKind::Sequence);
    EXPECT_EQ(commands_->kindOf(QStringLiteral("Page 1"), QStringLiteral("None")), ButtonKind::None);
}

TEST_F(ButtonCommandsTest, CopyToAnotherPageTakesTheCompanionAndNeverReplacesAButtonThere)
{
    put(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ"), "source");
    put(QStringLiteral("Page 1"), QStringLiteral("Intro.UQF"), "events");
    auto first
        = commands_->copyButton(QStringLiteral("Page 1"), QStringLiteral("Intro"), QStringLiteral("Page 2"));
    EXPECT_TRUE(first.error.isEmpty()) << first.error.toStdString();
    EXPECT_EQ(first.kind, ButtonKind::Sequence);
    EXPECT_EQ(first.targetName, QStringLiteral("Intro"));
    EXPECT_EQ(readFile(file(QStringLiteral("Page 2"), QStringLiteral("Intro.QSQ"))), "source");
    EXPECT_EQ(readFile(file(QStringLiteral("Page 2"), QStringLiteral("Intro.UQF"))), "events");

    // The target's own Intro stays as it was; the second copy gets the next free name.
    put(QStringLiteral("Page 2"), QStringLiteral("Intro.QSQ"), "target's own");
    // Page 2 now holds different bytes under the name Intro, so a copy that replaced the file
    // would be seen. The next free name is "Intro 2", and the companion .UQF must take that same
    // new name, or the copied button would lose its events.
    auto second
        = commands_->copyButton(QStringLiteral("Page 1"), QStringLiteral("Intro"), QStringLiteral("Page 2"));
    EXPECT_TRUE(second.error.isEmpty());
    EXPECT_EQ(second.targetName, QStringLiteral("Intro 2"));
    EXPECT_EQ(readFile(file(QStringLiteral("Page 2"), QStringLiteral("Intro.QSQ"))), "target's own");
    EXPECT_EQ(readFile(file(QStringLiteral("Page 2"), QStringLiteral("Intro 2.QSQ"))), "source");
    EXPECT_EQ(readFile(file(QStringLiteral("Page 2"), QStringLiteral("Intro 2.UQF"))), "events");
    // Both copies stay while the source is not removed.
    EXPECT_TRUE(exists(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ")));
}

TEST_F(ButtonCommandsTest, CopyOntoItsOwnPageIsFoundByThePathEvenThroughAnotherName)
{
    put(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ"), "source");
    // A page folder that is the same folder under another name (a link) is the same page.
    ASSERT_TRUE(QFile::link(page(QStringLiteral("Page 1")), page(QStringLiteral("Same"))));
    // The page names differ as text, but both lead to one folder. The copy must see Intro as taken
    // there and become "Intro 2", which then appears in Page 1 itself.
    auto copy
        = commands_->copyButton(QStringLiteral("Page 1"), QStringLiteral("Intro"), QStringLiteral("Same"));
    EXPECT_TRUE(copy.error.isEmpty());
    EXPECT_EQ(copy.targetName, QStringLiteral("Intro 2"));
    EXPECT_EQ(readFile(file(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ"))), "source");
    EXPECT_EQ(readFile(file(QStringLiteral("Page 1"), QStringLiteral("Intro 2.QSQ"))), "source");

    // A name taken by an earlier copy, of any kind, is skipped.
    put(QStringLiteral("Page 1"), QStringLiteral("Intro 3.MUL"));
    // Intro is the source, "Intro 2" came from the copy above and "Intro 3" is a multi. A sequence
    // could be written beside Intro 3.MUL without a file clash, but a name belongs to one button
    // whatever its kind, so the copy becomes "Intro 4".
    auto again
        = commands_->copyButton(QStringLiteral("Page 1"), QStringLiteral("Intro"), QStringLiteral("Page 1"));
    EXPECT_EQ(again.targetName, QStringLiteral("Intro 4"));
}

TEST_F(ButtonCommandsTest, AMoveSendsTheSourceToTheTrashAndKeepsItWhenTheTrashRefuses)
{
    put(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ"));
    put(QStringLiteral("Page 1"), QStringLiteral("Intro.UQF"));
    put(QStringLiteral("Page 1"), QStringLiteral("Tour.QTO"));
    trash_->refuse = true;
    QString error;
    // A move is finished by this call, after copyButton has made the copy. Here it runs alone,
    // with the target page and name as plain arguments, so the caller has to make sure that the
    // copy exists before the source is removed.
    EXPECT_FALSE(commands_->removeMovedSource(QStringLiteral("Page 1"), QStringLiteral("Intro"),
        ButtonKind::Sequence, QStringLiteral("Page 2"), QStringLiteral("Intro"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("The button file could not be moved to the trash")))
        << error.toStdString();
    // A refusal must leave both files. If the companion went while the .QSQ stayed, the button
    // would still be on the page but without its events.
    EXPECT_TRUE(exists(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ")));
    EXPECT_TRUE(exists(QStringLiteral("Page 1"), QStringLiteral("Intro.UQF")));

    trash_->refuse = false;
    EXPECT_TRUE(commands_->removeMovedSource(QStringLiteral("Page 1"), QStringLiteral("Intro"),
        ButtonKind::Sequence, QStringLiteral("Page 2"), QStringLiteral("Intro"), &error));
    EXPECT_TRUE(commands_->removeMovedSource(QStringLiteral("Page 1"), QStringLiteral("Tour"),
        ButtonKind::AutoPilot, QStringLiteral("Page 2"), QStringLiteral("Tour"), &error));
    EXPECT_FALSE(exists(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ")));
    EXPECT_FALSE(exists(QStringLiteral("Page 1"), QStringLiteral("Intro.UQF")));
    EXPECT_FALSE(exists(QStringLiteral("Page 1"), QStringLiteral("Tour.QTO")));
    // Just the main files pass through the trash, in the order of the calls. Intro.UQF is gone
    // from the page but is not in this list, so the companion is removed by another way than the
    // trash. The kind picks the extension: AutoPilot sends Tour.QTO.
    EXPECT_EQ(trash_->trashed,
        (QStringList {file(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ")),
            file(QStringLiteral("Page 1"), QStringLiteral("Tour.QTO"))}));
}

TEST_F(ButtonCommandsTest, NamesThatWouldLeaveThePageFolderAreRefusedEverywhere)
{
    put(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ"), "source");
    writeFile(programPath(QStringLiteral("Sequences/Outside.QSQ")), "outside");
    // The names cover parent steps, both kinds of slash, a drive prefix, empty and blank text, a
    // control character ("tab\there" holds a real tab) and dots at the end. Each one is tried as a
    // new name, as a source name and as a target page, because any of the three becomes part of a
    // path.
    for (const char *bad :
        {"../Outside", "..", "a/b", "a\\b", "C:x", "", "   ", "tab\there", "up..", "..\\..\\x"}) {
        const QString name = QString::fromUtf8(bad);
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ButtonCommands::isSafeName(name));
        EXPECT_FALSE(
            commands_->renameButton(QStringLiteral("Page 1"), QStringLiteral("Intro"), name).isEmpty());
        EXPECT_FALSE(
            commands_->copyButton(QStringLiteral("Page 1"), name, QStringLiteral("Page 2")).error.isEmpty());
        EXPECT_FALSE(
            commands_->copyButton(QStringLiteral("Page 1"), QStringLiteral("Intro"), name).error.isEmpty());
        EXPECT_EQ(commands_->kindOf(QStringLiteral("Page 1"), name), ButtonKind::None);
    }
    EXPECT_TRUE(exists(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ")));
    EXPECT_EQ(readFile(programPath(QStringLiteral("Sequences/Outside.QSQ"))), "outside");
    // A refused copy must stop before it writes, so Page 2 has no files after all the rounds.
    EXPECT_EQ(QDir(page(QStringLiteral("Page 2"))).entryList(QDir::Files).size(), 0);
    for (const char *good : {"Intro 2", "Blue & Gold", "Finale (long)", "3"})
        EXPECT_TRUE(ButtonCommands::isSafeName(QString::fromUtf8(good))) << good;
}

TEST_F(ButtonCommandsTest, RenameCarriesPlaceBumpStatusTimersAndBothBindingsWithTheirTriggers)
{
    const QString p1 = QStringLiteral("Page 1");
    put(p1, QStringLiteral("Intro.QSQ"), "steps");
    put(p1, QStringLiteral("Intro.UQF"), "events");
    const QString settings = commands_->pageSettingsFile(p1);
    set(settings, QStringLiteral("Intro"), QStringLiteral("x"), QStringLiteral("1755"));
    set(settings, QStringLiteral("Intro"), QStringLiteral("y"), QStringLiteral("2340"));
    set(settings, QStringLiteral("Intro"), QStringLiteral("group"), QStringLiteral("1"));
    set(settings, QStringLiteral("Intro"), QStringLiteral("bump"), QStringLiteral("True"));
    // Key G on Page 1 (latch) and on Page 2 for a button of the same name.
    const QString keys = commands_->keyboardFile();
    set(keys, QStringLiteral("G"), p1, QStringLiteral("Intro"));
    set(keys, QStringLiteral("G"), QStringLiteral("TriggerIntro"), QStringLiteral("1"));
    set(keys, QStringLiteral("Intro"), p1, QStringLiteral("G"));
    set(keys, QStringLiteral("G"), QStringLiteral("Page 2"), QStringLiteral("Intro"));
    set(keys, QStringLiteral("Intro"), QStringLiteral("Page 2"), QStringLiteral("G"));
    // Note 36 on channel 1, bump.
    const QString midi = commands_->midiFile();
    set(midi, QStringLiteral("36,1"), p1, QStringLiteral("Intro"));
    set(midi, QStringLiteral("36,1"), QStringLiteral("Channel"), QStringLiteral("1"));
    set(midi, QStringLiteral("36,1"), QStringLiteral("TriggerIntro"), QStringLiteral("0"));
    set(midi, QStringLiteral("Intro"), p1, QStringLiteral("36,1"));
    const QString status = commands_->statusFile();
    set(status, QStringLiteral("Intro"), p1, QStringLiteral("on"));
    set(status, QStringLiteral("Intro"), QStringLiteral("Locked"), QStringLiteral("True"));
    const QString timers = commands_->timersFile();
    set(timers, QStringLiteral("08:15 PM,Daily"), QStringLiteral("PageName"), p1);
    set(timers, QStringLiteral("08:15 PM,Daily"), QStringLiteral("Button"), QStringLiteral("Intro"));
    set(timers, QStringLiteral("08:15 PM,Daily"), QStringLiteral("Status"), QStringLiteral("ON"));
    set(timers, QStringLiteral("11:00 PM,Friday"), QStringLiteral("PageName"), QStringLiteral("Page 2"));
    set(timers, QStringLiteral("11:00 PM,Friday"), QStringLiteral("Button"), QStringLiteral("Intro"));
    set(timers, QStringLiteral("Page 1,Intro"), QStringLiteral("TimeOnDaily"),
        QStringLiteral("08:15 PM,Daily"));
    set(timers, QStringLiteral("Page 1,Intro"), QStringLiteral("Active"), QStringLiteral("True"));

    // An empty string means success; otherwise the return value is the message for the user. The
    // assert stops the test here on failure, since the checks below would all fail for the same
    // reason.
    ASSERT_EQ(commands_->renameButton(p1, QStringLiteral("Intro"), QStringLiteral("Opening")), QString());

    EXPECT_EQ(readFile(file(p1, QStringLiteral("Opening.QSQ"))), "steps");
    EXPECT_EQ(readFile(file(p1, QStringLiteral("Opening.UQF"))), "events");
    EXPECT_FALSE(exists(p1, QStringLiteral("Intro.QSQ")));
    EXPECT_FALSE(exists(p1, QStringLiteral("Intro.UQF")));

    EXPECT_EQ(ini(settings, QStringLiteral("Opening"), QStringLiteral("x")), QStringLiteral("1755"));
    EXPECT_EQ(ini(settings, QStringLiteral("Opening"), QStringLiteral("y")), QStringLiteral("2340"));
    EXPECT_EQ(ini(settings, QStringLiteral("Opening"), QStringLiteral("group")), QStringLiteral("1"));
    EXPECT_EQ(ini(settings, QStringLiteral("Opening"), QStringLiteral("bump")), QStringLiteral("True"));
    // The old section must be gone as well. If it stayed, a later button named Intro would take
    // over this place and group.
    EXPECT_EQ(ini(settings, QStringLiteral("Intro"), QStringLiteral("x")), QStringLiteral("<none>"));

    EXPECT_EQ(ini(keys, QStringLiteral("G"), p1), QStringLiteral("Opening"));
    // The button's name is part of this key, so the entry is rewritten under TriggerOpening with
    // its value 1 kept. The section [G] itself keeps its name, because the key has not changed.
    EXPECT_EQ(ini(keys, QStringLiteral("G"), QStringLiteral("TriggerOpening")), QStringLiteral("1"));
    EXPECT_EQ(ini(keys, QStringLiteral("Opening"), p1), QStringLiteral("G"));
    // Just the Page 1 entry leaves the section [Intro]. The section cannot be renamed as a whole,
    // because its Page 2 entry belongs to another button of the same name.
    EXPECT_EQ(ini(keys, QStringLiteral("Intro"), p1), QStringLiteral("<none>"));
    // The other page's binding of its own Intro stays.
    EXPECT_EQ(ini(keys, QStringLiteral("G"), QStringLiteral("Page 2")), QStringLiteral("Intro"));
    EXPECT_EQ(ini(keys, QStringLiteral("Intro"), QStringLiteral("Page 2")), QStringLiteral("G"));

    EXPECT_EQ(ini(midi, QStringLiteral("36,1"), p1), QStringLiteral("Opening"));
    EXPECT_EQ(ini(midi, QStringLiteral("36,1"), QStringLiteral("Channel")), QStringLiteral("1"));
    EXPECT_EQ(ini(midi, QStringLiteral("36,1"), QStringLiteral("TriggerOpening")), QStringLiteral("0"));
    EXPECT_EQ(ini(midi, QStringLiteral("Opening"), p1), QStringLiteral("36,1"));
    EXPECT_EQ(ini(midi, QStringLiteral("Intro"), p1), QStringLiteral("<none>"));

    EXPECT_EQ(ini(status, QStringLiteral("Opening"), p1), QStringLiteral("on"));
    // Locked is not a page entry, yet it has to follow the button to its new section along with
    // the on state.
    EXPECT_EQ(ini(status, QStringLiteral("Opening"), QStringLiteral("Locked")), QStringLiteral("True"));
    EXPECT_EQ(ini(status, QStringLiteral("Intro"), p1), QStringLiteral("<none>"));

    EXPECT_EQ(
        ini(timers, QStringLiteral("08:15 PM,Daily"), QStringLiteral("Button")), QStringLiteral("Opening"));
    // The page and the button together name this section, so the rename has to move it to "Page
    // 1,Opening" with its entries, while the time section above keeps its name and just gets a new
    // Button value.
    EXPECT_EQ(ini(timers, QStringLiteral("Page 1,Opening"), QStringLiteral("TimeOnDaily")),
        QStringLiteral("08:15 PM,Daily"));
    EXPECT_EQ(
        ini(timers, QStringLiteral("Page 1,Opening"), QStringLiteral("Active")), QStringLiteral("True"));
    EXPECT_EQ(
        ini(timers, QStringLiteral("Page 1,Intro"), QStringLiteral("Active")), QStringLiteral("<none>"));
    // A timer of the other page's Intro still presses that button.
    EXPECT_EQ(
        ini(timers, QStringLiteral("11:00 PM,Friday"), QStringLiteral("Button")), QStringLiteral("Intro"));
}

TEST_F(ButtonCommandsTest, RenameOntoATakenNameChangesNothing)
{
    put(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ"), "intro");
    put(QStringLiteral("Page 1"), QStringLiteral("Finale.MUL"), "finale");
    // Intro.QSQ could become Finale.QSQ without touching Finale.MUL, so the file system would not
    // object. The refusal has to come from a check of the name across the kinds, made before
    // anything is renamed.
    const QString error = commands_->renameButton(
        QStringLiteral("Page 1"), QStringLiteral("Intro"), QStringLiteral("Finale"));
    EXPECT_EQ(error, QStringLiteral("A button named \"Finale\" exists already on this page."));
    EXPECT_EQ(readFile(file(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ"))), "intro");
    EXPECT_EQ(readFile(file(QStringLiteral("Page 1"), QStringLiteral("Finale.MUL"))), "finale");
    EXPECT_FALSE(exists(QStringLiteral("Page 1"), QStringLiteral("Finale.QSQ")));
}

TEST_F(ButtonCommandsTest, BindingRenamesKeepTheSpaceBarAndWriteNothingWithoutABinding)
{
    const QString p1 = QStringLiteral("Page 1");
    const QString keys = commands_->keyboardFile();
    set(keys, QStringLiteral("spaceBar"), p1, QStringLiteral("Intro"));
    set(keys, QStringLiteral("Intro"), p1, QStringLiteral("spaceBar"));
    renameBinding(p1, QStringLiteral("Intro"), QStringLiteral("Go"), QStringLiteral("spaceBar"));
    EXPECT_EQ(ini(keys, QStringLiteral("spaceBar"), p1), QStringLiteral("Go"));
    EXPECT_EQ(ini(keys, QStringLiteral("Go"), p1), QStringLiteral("spaceBar"));
    // The binding was a key, so the rename must not leave behind a MIDI file that was not there
    // before.
    EXPECT_FALSE(QFile::exists(commands_->midiFile()));

    const QByteArray before = readFile(keys);
    // A blank assignment means that the button has no key or note. Nothing may then be written,
    // which is checked on the bytes of the whole keyboard file and not on single entries.
    renameBinding(p1, QStringLiteral("Other"), QStringLiteral("New"), QStringLiteral("  "));
    EXPECT_EQ(readFile(keys), before);
    EXPECT_FALSE(QFile::exists(commands_->midiFile()));
}

TEST_F(ButtonCommandsTest, DeleteKeepsTheFileWhenTheTrashRefusesAndTakesTheCompanionWhenItGoes)
{
    put(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ"));
    put(QStringLiteral("Page 1"), QStringLiteral("Intro.UQF"));
    trash_->refuse = true;
    QString error;
    EXPECT_FALSE(commands_->deleteButton(
        QStringLiteral("Page 1"), QStringLiteral("Intro"), ButtonKind::Sequence, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(exists(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ")));
    EXPECT_TRUE(exists(QStringLiteral("Page 1"), QStringLiteral("Intro.UQF")));

    trash_->refuse = false;
    // The same call succeeds once the trash accepts the file, so the refused attempt has left
    // nothing that stands in the way of a second try.
    EXPECT_TRUE(commands_->deleteButton(
        QStringLiteral("Page 1"), QStringLiteral("Intro"), ButtonKind::Sequence, &error));
    EXPECT_FALSE(exists(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ")));
    EXPECT_FALSE(exists(QStringLiteral("Page 1"), QStringLiteral("Intro.UQF")));
}

TEST_F(ButtonCommandsTest, DeletingAMultiTakesItsHiddenMembersOnlyAndNothingOutsideTheShow)
{
    // Four records, of which one may lose its file. Record 0 is hidden and has files in the show
    // folder. Record 1 is a visible button on Page 1. Record 2 is hidden, but its name points out
    // of the show. Record 3 shares a visible button's name and has type 0, which is not the hidden
    // type.
    std::vector<seqlist::SequenceListRecord> members(4);
    members[0].name = QStringLiteral("3 Finale");
    members[0].mySequenceType = seqlist::kHiddenMember;
    members[1].name = QStringLiteral("Intro"); // a visible button of Page 1
    members[1].page = QStringLiteral("Page 1");
    members[2].name = QStringLiteral("../Escape");
    members[2].mySequenceType = seqlist::kHiddenMember;
    members[3].name = QStringLiteral("Intro"); // a hidden member of a visible button's name
    members[3].mySequenceType = 0;
    put(QStringLiteral("Page 1"), QStringLiteral("Finale.MUL"), seqlist::encodeSequenceList(members));
    put(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ"));
    writeFile(showFile(QStringLiteral("3 Finale.QSQ")), "member");
    writeFile(showFile(QStringLiteral("3 Finale.UQF")), "member events");
    writeFile(showFile(QStringLiteral("Intro.QSQ")), "kind 0 member");
    // From the show folder, "../Escape" leads to exactly this file. It exists so that a delete
    // which simply joined the member's name to the folder would be caught.
    writeFile(programPath(QStringLiteral("Sequences/Escape.QSQ")), "outside");

    QString error;
    trash_->refuse = true;
    EXPECT_FALSE(commands_->deleteButton(
        QStringLiteral("Page 1"), QStringLiteral("Finale"), ButtonKind::Multi, &error));
    // When the multi itself cannot go, its members have to stay too, or the kept button would
    // point to sequences that no longer exist.
    EXPECT_TRUE(QFile::exists(showFile(QStringLiteral("3 Finale.QSQ"))));
    trash_->refuse = false;
    EXPECT_TRUE(commands_->deleteButton(
        QStringLiteral("Page 1"), QStringLiteral("Finale"), ButtonKind::Multi, &error));
    EXPECT_FALSE(exists(QStringLiteral("Page 1"), QStringLiteral("Finale.MUL")));
    EXPECT_FALSE(QFile::exists(showFile(QStringLiteral("3 Finale.QSQ"))));
    EXPECT_FALSE(QFile::exists(showFile(QStringLiteral("3 Finale.UQF"))));
    // This file lies in the show folder under a member's name, but the member has type 0 and not
    // kHiddenMember. The name alone is not enough to delete a member's file.
    EXPECT_TRUE(QFile::exists(showFile(QStringLiteral("Intro.QSQ"))));
    EXPECT_TRUE(exists(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ")));
    EXPECT_TRUE(QFile::exists(programPath(QStringLiteral("Sequences/Escape.QSQ"))));
}

TEST_F(ButtonCommandsTest, DeletingAKeyBindingRemovesBothDirectionsOnThisPageOnly)
{
    const QString keys = commands_->keyboardFile();
    set(keys, QStringLiteral("G"), QStringLiteral("Page 1"), QStringLiteral("Intro"));
    set(keys, QStringLiteral("G"), QStringLiteral("TriggerIntro"), QStringLiteral("1"));
    set(keys, QStringLiteral("G"), QStringLiteral("Trigger"), QStringLiteral("1"));
    set(keys, QStringLiteral("Intro"), QStringLiteral("Page 1"), QStringLiteral("G"));
    set(keys, QStringLiteral("G"), QStringLiteral("Page 2"), QStringLiteral("Other"));
    set(keys, QStringLiteral("Other"), QStringLiteral("Page 2"), QStringLiteral("G"));
    // Given the button name, the call finds the key through [Intro] and then clears the key's side
    // as well. TriggerIntro and the plain Trigger go too, while the Page 2 entries in the same
    // section [G] stay.
    shortcutBindings::deleteKeyboardShortcut(
        QStringLiteral("Show"), QStringLiteral("Page 1"), QStringLiteral("Intro"));
    EXPECT_EQ(ini(keys, QStringLiteral("G"), QStringLiteral("Page 1")), QStringLiteral("<none>"));
    EXPECT_EQ(ini(keys, QStringLiteral("G"), QStringLiteral("TriggerIntro")), QStringLiteral("<none>"));
    EXPECT_EQ(ini(keys, QStringLiteral("G"), QStringLiteral("Trigger")), QStringLiteral("<none>"));
    EXPECT_EQ(ini(keys, QStringLiteral("Intro"), QStringLiteral("Page 1")), QStringLiteral("<none>"));
    EXPECT_EQ(ini(keys, QStringLiteral("G"), QStringLiteral("Page 2")), QStringLiteral("Other"));
    EXPECT_EQ(ini(keys, QStringLiteral("Other"), QStringLiteral("Page 2")), QStringLiteral("G"));

    // Given the key, the button bound to it on the page loses its binding as well.
    set(keys, QStringLiteral("H"), QStringLiteral("Page 1"), QStringLiteral("Solo"));
    set(keys, QStringLiteral("Solo"), QStringLiteral("Page 1"), QStringLiteral("H"));
    // Here the last argument is a key, not a button. The entry [H] Page 1=Solo leads to the
    // button, so both directions can be cleared from this end as well.
    shortcutBindings::deleteKeyboardShortcut(
        QStringLiteral("Show"), QStringLiteral("Page 1"), QStringLiteral("H"));
    EXPECT_EQ(ini(keys, QStringLiteral("H"), QStringLiteral("Page 1")), QStringLiteral("<none>"));
    EXPECT_EQ(ini(keys, QStringLiteral("Solo"), QStringLiteral("Page 1")), QStringLiteral("<none>"));

    const QString midi = commands_->midiFile();
    set(midi, QStringLiteral("36,1"), QStringLiteral("Page 1"), QStringLiteral("Intro"));
    set(midi, QStringLiteral("Intro"), QStringLiteral("Page 1"), QStringLiteral("36,1"));
    set(midi, QStringLiteral("36,1"), QStringLiteral("Page 2"), QStringLiteral("Other"));
    // Note and channel come as separate arguments and together form the section name "36,1".
    shortcutBindings::deleteOldMidiAssignment(QStringLiteral("Show"), QStringLiteral("Page 1"),
        QStringLiteral("Intro"), QStringLiteral("36"), QStringLiteral("1"));
    EXPECT_EQ(ini(midi, QStringLiteral("36,1"), QStringLiteral("Page 1")), QStringLiteral("<none>"));
    EXPECT_EQ(ini(midi, QStringLiteral("Intro"), QStringLiteral("Page 1")), QStringLiteral("<none>"));
    EXPECT_EQ(ini(midi, QStringLiteral("36,1"), QStringLiteral("Page 2")), QStringLiteral("Other"));
}

// The rename the desk got wrong on a full disk: the files were renamed and the place,
// group and bindings stayed behind under the old name. Whichever write meets the full disk
// or the read-only folder, nothing changes and the file and reason are said.
TEST_F(ButtonCommandsTest, ARenameThatCannotBeWrittenChangesNothingAndNamesTheFile)
{
    giveIntroEverything();
    const FileTree before = tree();
    const QString p1 = QStringLiteral("Page 1");
    struct Fault {
        const char *what;
        std::function<void(FileFaults &)> stage;
        QString reason;
    };
    std::vector<Fault> faults;
    // The number says how many writes fit before the disk is full, so the failure moves one write
    // further in each round. The lambda takes fit by value because it runs later, when this loop
    // is over.
    for (int fit = 0; fit < 8; ++fit)
        faults.push_back({"a disk full after some writes", [fit](FileFaults &f) { f.fullDisk(fit); },
            QStringLiteral("No space left on device")});
    faults.push_back(
        {"a read-only page folder", [this](FileFaults &f) { f.readOnly(page(QStringLiteral("Page 1"))); },
            QStringLiteral("Permission denied")});
    for (const Fault &fault : faults) {
        SCOPED_TRACE(fault.what);
        // The faults last as long as this object. Making a new one in each round keeps one fault
        // from adding to the next.
        FileFaults f;
        fault.stage(f);
        const QString error = commands_->renameButton(p1, QStringLiteral("Intro"), QStringLiteral("Opening"));
        if (error.isEmpty()) {
            // The disk had room for the whole edit: it must then be whole.
            EXPECT_FALSE(QFile::exists(file(p1, QStringLiteral("Intro.QSQ"))));
            EXPECT_EQ(
                ini(commands_->pageSettingsFile(p1), QStringLiteral("Opening"), QStringLiteral("group")),
                QStringLiteral("1"));
            break;
        }
        // The message starts with a path in the show and ends with the system's reason. The file
        // name between them is left open, because it depends on which write failed.
        EXPECT_TRUE(error.startsWith(QDir::toNativeSeparators(show_))) << error.toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral(" could not be written: ") + fault.reason))
            << error.toStdString();
        // The undone rename must match the first snapshot. It also gives the next round the same
        // starting tree, so one failure here can cause others after it.
        EXPECT_EQ(tree(), before) << describeTree(tree());
    }
}

TEST_F(ButtonCommandsTest, ARenameCutOffAtAnyFileChangeIsWholeOnceTheNextLoadRecovers)
{
    const QString p1 = QStringLiteral("Page 1");
    giveIntroEverything();
    ASSERT_EQ(commands_->renameButton(p1, QStringLiteral("Intro"), QStringLiteral("Opening")), QString());
    // The result of a rename that was not disturbed, taken once as the second of the two trees
    // that are allowed after a recovery.
    const FileTree renamed = tree();
    // Round n cuts the rename off at its nth file change. If a rename made 12 changes, rounds 1 to
    // 12 would be stopped and round 13 would run through and end the loop, so no point of
    // interruption is left out.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        QDir(show_).removeRecursively();
        QDir().mkpath(page(QStringLiteral("Page 2")));
        // Puts back the same bytes in every round. Without that, the comparison with the tree
        // taken after the undisturbed rename would mean nothing.
        giveIntroEverything();
        const FileTree before = tree();
        bool stopped = false;
        {
            // The inner block ends the faults before recoverEdits runs, as a restart would, so the
            // recovery can write freely.
            FileFaults f;
            f.stopAt(n);
            try {
                commands_->renameButton(p1, QStringLiteral("Intro"), QStringLiteral("Opening"));
            } catch (const FileFaults::Stopped &) {
                stopped = true;
            }
        }
        EXPECT_EQ(commands_->recoverEdits(), QString());
        const FileTree after = tree();
        // Either tree is right, since the cut may come before or after the point where the edit
        // counts as made. A mix of the two is the failure this looks for.
        EXPECT_TRUE(after == before || after == renamed) << describeTree(after);
        if (!stopped)
            break;
        // Keeps the loop from running forever if the rename never gets through without being
        // stopped.
        ASSERT_LT(n, 40);
    }
}

TEST_F(ButtonCommandsTest, AMoveLeavesTheSourcePageWholeAndTakesTheTimersToTheCopy)
{
    giveIntroEverything();
    const QString p1 = QStringLiteral("Page 1");
    const QString p2 = QStringLiteral("Page 2");
    // The place is given by the caller and written for the copy. The source stood in group 1, but
    // the copy gets group 0, so it does not join whatever group has the same number on the other
    // page.
    const auto copy
        = commands_->copyButton(p1, QStringLiteral("Intro"), p2, ButtonCommands::Place {9000, 18000});
    ASSERT_EQ(copy.error, QString());
    EXPECT_EQ(ini(commands_->pageSettingsFile(p2), QStringLiteral("Intro"), QStringLiteral("x")),
        QStringLiteral("9000"));
    EXPECT_EQ(ini(commands_->pageSettingsFile(p2), QStringLiteral("Intro"), QStringLiteral("y")),
        QStringLiteral("18000"));
    EXPECT_EQ(ini(commands_->pageSettingsFile(p2), QStringLiteral("Intro"), QStringLiteral("group")),
        QStringLiteral("0"));

    // A full disk keeps the source whole beside the copy.
    const FileTree copied = tree();
    QString error;
    {
        FileFaults f;
        f.fullDisk();
        EXPECT_FALSE(commands_->removeMovedSource(
            p1, QStringLiteral("Intro"), ButtonKind::Sequence, p2, QStringLiteral("Intro"), &error));
    }
    EXPECT_TRUE(error.endsWith(QStringLiteral("No space left on device"))) << error.toStdString();
    EXPECT_EQ(tree(), copied) << describeTree(tree());
    // The ini entries and the source file have to go together. When the entries cannot be written,
    // the source must not have reached the trash.
    EXPECT_TRUE(trash_->trashed.isEmpty());

    ASSERT_TRUE(commands_->removeMovedSource(
        p1, QStringLiteral("Intro"), ButtonKind::Sequence, p2, QStringLiteral("Intro"), &error));
    EXPECT_FALSE(exists(p1, QStringLiteral("Intro.QSQ")));
    EXPECT_FALSE(exists(p1, QStringLiteral("Intro.UQF")));
    // The source page forgets the button; the group it stood in stays.
    EXPECT_EQ(readFile(commands_->pageSettingsFile(p1)),
        "[1]\r\ntop=600\r\nleft=30\r\nwidth=3300\r\nheight=1650\r\n");
    EXPECT_EQ(ini(commands_->keyboardFile(), QStringLiteral("G"), p1), QStringLiteral("<none>"));
    EXPECT_EQ(ini(commands_->keyboardFile(), QStringLiteral("Intro"), p1), QStringLiteral("<none>"));
    EXPECT_EQ(ini(commands_->midiFile(), QStringLiteral("36,1"), p1), QStringLiteral("<none>"));
    EXPECT_EQ(ini(commands_->midiFile(), QStringLiteral("Intro"), p1), QStringLiteral("<none>"));
    // Its timers press the copy.
    EXPECT_EQ(ini(commands_->timersFile(), QStringLiteral("08:15 PM,Daily"), QStringLiteral("PageName")), p2);
    EXPECT_EQ(ini(commands_->timersFile(), QStringLiteral("Page 2,Intro"), QStringLiteral("Active")),
        QStringLiteral("True"));
    EXPECT_EQ(ini(commands_->timersFile(), QStringLiteral("Page 1,Intro"), QStringLiteral("Active")),
        QStringLiteral("<none>"));
}

TEST_F(ButtonCommandsTest, ACopyOnAFullDiskLeavesNoHalfCopyAndNoPlace)
{
    giveIntroEverything();
    const FileTree before = tree();
    FileFaults f;
    // With room for 0, 1 or 2 writes the copy has to fail each time, so both a file already copied
    // and a place not yet written are covered. One FileFaults serves all rounds and is set anew by
    // fullDisk.
    for (int fit = 0; fit < 3; ++fit) {
        SCOPED_TRACE(fit);
        f.fullDisk(fit);
        const auto copy = commands_->copyButton(QStringLiteral("Page 1"), QStringLiteral("Intro"),
            QStringLiteral("Page 2"), ButtonCommands::Place {9000, 18000});
        EXPECT_TRUE(copy.error.endsWith(QStringLiteral("No space left on device")))
            << copy.error.toStdString();
        EXPECT_EQ(tree(), before) << describeTree(tree());
    }
}

TEST_F(ButtonCommandsTest, DeleteTakesTheButtonsEntriesWithItOrNothingOnAFullDisk)
{
    giveIntroEverything();
    const FileTree before = tree();
    QString error;
    {
        FileFaults f;
        f.fullDisk();
        EXPECT_FALSE(commands_->deleteButton(
            QStringLiteral("Page 1"), QStringLiteral("Intro"), ButtonKind::Sequence, &error));
    }
    EXPECT_EQ(tree(), before) << describeTree(tree());
    // The snapshot shows that the files are still there; this adds that the trash did not receive
    // the button on the way.
    EXPECT_TRUE(trash_->trashed.isEmpty());

    ASSERT_TRUE(commands_->deleteButton(
        QStringLiteral("Page 1"), QStringLiteral("Intro"), ButtonKind::Sequence, &error));
    EXPECT_EQ(trash_->trashed, QStringList {file(QStringLiteral("Page 1"), QStringLiteral("Intro.QSQ"))});
    EXPECT_FALSE(exists(QStringLiteral("Page 1"), QStringLiteral("Intro.UQF")));
    EXPECT_EQ(ini(commands_->pageSettingsFile(QStringLiteral("Page 1")), QStringLiteral("Intro"),
                  QStringLiteral("x")),
        QStringLiteral("<none>"));
    EXPECT_EQ(ini(commands_->keyboardFile(), QStringLiteral("G"), QStringLiteral("Page 1")),
        QStringLiteral("<none>"));
    EXPECT_EQ(ini(commands_->midiFile(), QStringLiteral("Intro"), QStringLiteral("Page 1")),
        QStringLiteral("<none>"));
    // A delete drops the timer's entry, unlike a move, which points it to the copy. A timer that
    // stayed would press a button that no longer exists.
    EXPECT_EQ(ini(commands_->timersFile(), QStringLiteral("08:15 PM,Daily"), QStringLiteral("Button")),
        QStringLiteral("<none>"));
}

TEST(PageButtonModeTest, TheModeButtonCyclesDefaultReleaseStack)
{
    // The first three pairs form the ring. An empty or unknown mode goes to Default and not one
    // step further to Release, so a damaged setting ends at the start of the ring.
    const struct {
        const char *from;
        const char *to;
    } cycle[] {{"Default", "Release"}, {"Release", "Stack"}, {"Stack", "Default"}, {"", "Default"},
        {"odd", "Default"}};
    for (const auto &c : cycle)
        EXPECT_EQ(ButtonCommands::nextPageButtonMode(QString::fromUtf8(c.from)), QString::fromUtf8(c.to))
            << c.from;
}

TEST(SequenceListFileTest, RecordsAreSevenHundredSixtyEightBytesAndATrailingPartIsNotRead)
{
    seqlist::SequenceListRecord r;
    r.name = QStringLiteral("3 Finale");
    r.mySequenceType = seqlist::kHiddenMember;
    r.releaseActive = true;
    QByteArray bytes = seqlist::encodeSequenceList({r, r});
    ASSERT_EQ(bytes.size(), 2 * 768);
    // The name has eight characters and the ninth byte is a blank, so the field is filled with
    // blanks and not with zero bytes.
    EXPECT_EQ(bytes.mid(0, 9), QByteArray("3 Finale "));
    // The type is stored as four bytes, lowest first: 0x63 is 99, the value of kHiddenMember. The
    // length 4 has to be given, because the text would otherwise end at its first zero byte.
    EXPECT_EQ(bytes.mid(712, 4), QByteArray("\x63\x00\x00\x00", 4));
    // True is written as two 0xff bytes. They sit at 766 and 767, the last bytes of the first
    // record.
    EXPECT_EQ(bytes.mid(766, 2), QByteArray("\xff\xff", 2));
    // Seven more bytes make 1543, which is two records of 768 and a rest of 7. The rest must be
    // dropped and not read as a third, broken record.
    bytes.append("partial");
    const auto back = seqlist::decodeSequenceList(bytes);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].name, QStringLiteral("3 Finale"));
    EXPECT_EQ(back[1].mySequenceType, 99);
    EXPECT_TRUE(back[1].releaseActive);
}

} // namespace
} // namespace quill::test
