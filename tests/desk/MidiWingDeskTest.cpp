// The control wing on the button desk and on the group submasters, on a desk opened as the
// program opens it, with the wing's messages coming from a driver's thread through the fake
// input and the real hand-off: the page keys, the release-all key releasing a pressed button
// down to 0 at the USB-DMX interface, the strip keys on the button the strip's fader is bound
// to, and a wing strip moving a group submaster and with it the group's level at the port.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "core/SafeFile.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskBottomTools.h"
#include "desk/DeskButton.h"
#include "desk/frmAssignKeyboardShortcut.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "engine/frmPlayBackManager.h"
#include "masters/MIDIEngine.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/model/MidiDevices.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/Options.h"
#include "support/DeskShowFixture.h"
#include "support/FakeMidiDevices.h"
#include "support/PlaybackFixture.h"
#include "support/WindowChecks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

using namespace quill;
namespace dp = quill::deskPages;

namespace {

class MidiWingDeskTest : public test::DeskShowFixture {
protected:
    void SetUp() override
    {
        DeskShowFixture::SetUp();
        auto devices = std::make_unique<test::FakeMidiDevices>();
        midi_ = devices.get();
        midi_->inputs = {QStringLiteral("Keys"), frmTop::kControlWing};
        midi_->outputs = {frmTop::kControlWing};
        installMidiDevices(std::move(devices));
    }
    void TearDown() override
    {
        frmTop::instance().closeMIDI();
        DeskShowFixture::TearDown();
        installMidiDevices(nullptr);
    }
    // The desk and the MIDI devices, as the start-up opens them.
    frmSequenceShortcuts &openDesk()
    {
        frmTop::instance().initMidi();
        EXPECT_TRUE(frmTop::instance().QuillmoraControlWing);
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        d.setGeometry(0, 0, 14025 / 15, 700);
        d.show();
        settle();
        return d;
    }
    void wing(uint8_t status, uint8_t note, uint8_t velocity)
    {
        midi_->sendFromDriver(frmTop::kControlWing, {MidiMessage {status, note, velocity}});
        while (MIDIEngine::pendingGoCount() > 0)
            MIDIEngine::midiGoTimerProc();
        settle();
    }
    test::FakeMidiDevices *midi_ = nullptr;
};

TEST_F(MidiWingDeskTest, PageKeysStepThePagesOnTheirRelease)
{
    for (const char *page : {"Page 1", "Page 2", "Page 3"})
        writeSequence(page, QStringLiteral("Look"), 1, 100);
    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(d.pageTabs->cmdPages.size(), 4u) << "Add New Page and three pages";
    const auto page = [&] { return d.currentPage; };
    EXPECT_EQ(page(), "Page 1");
    wing(0x90, 99, 127);
    EXPECT_EQ(page(), "Page 1") << "a page key's press does nothing on the desk";
    wing(0x90, 99, 0);
    EXPECT_EQ(page(), "Page 2");
    wing(0x90, 104, 0);
    EXPECT_EQ(page(), "Page 3");
    wing(0x90, 104, 0);
    EXPECT_EQ(page(), "Page 1") << "next from the last page";
    wing(0x90, 97, 0);
    EXPECT_EQ(page(), "Page 3") << "previous from the first page";
    wing(0x90, 103, 0);
    EXPECT_EQ(page(), "Page 3") << "page 6 of three pages does nothing";
    // In Programming Mode a page key brings the desk back first.
    frmTop::instance().cmdProgramingMode->click();
    ASSERT_TRUE(frmTop::instance().programingMode);
    wing(0x90, 98, 0);
    EXPECT_FALSE(frmTop::instance().programingMode);
    EXPECT_EQ(page(), "Page 1");
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(MidiWingDeskTest, TheReleaseAllKeyAndTheStripKeysWorkTheButtonsAtThePort)
{
    writeSequence("Page 1", "Wash", 3, 200);
    // The wing's first fader is bound to Wash on this page.
    ASSERT_TRUE(IniFile::writeString(dp::midiShortcutsFile(show), "48,33", "Page 1", "Wash"));
    frmSequenceShortcuts &d = openDesk();
    EXPECT_EQ(d.wing->wingStripButton(1), "Wash");
    EXPECT_EQ(d.wing->wingStripButton(2), "");
    const int i = buttonIndex(d, "Wash");
    clickAt(d, i, 562, 562);
    ASSERT_EQ(d.buttonState(i), "on");
    ASSERT_EQ(runUntil(3, 200), 200);
    const int pb = d.returnPlaybackForButton("Wash");
    frmPlayBackControl *p = frmPlayBackManager::instance().playbackWithNumber(pb);
    ASSERT_NE(p, nullptr);

    // Strip 1's fade-up key steps on its press and on its release.
    const int fade = p->transport->vsliderFadeTime->Value();
    wing(0x90, 50, 127);
    wing(0x90, 50, 0);
    EXPECT_EQ(p->transport->vsliderFadeTime->Value(), fade + 10);
    wing(0x90, 51, 127);
    EXPECT_EQ(p->transport->vsliderFadeTime->Value(), fade + 5);
    // Strip 2 has no button here: its keys change nothing.
    wing(0x90, 55, 127);
    EXPECT_EQ(p->transport->vsliderFadeTime->Value(), fade + 5);

    // The pause key holds the strip's playback, pressed again it runs on.
    ASSERT_TRUE(p->getTimerStatus());
    wing(0x90, 52, 127);
    EXPECT_FALSE(p->getTimerStatus());
    wing(0x90, 52, 0);
    EXPECT_FALSE(p->getTimerStatus()) << "the release does nothing";
    wing(0x90, 52, 127);
    EXPECT_TRUE(p->getTimerStatus());

    // Release-all: the button goes and its level fades to 0 at the interface; the key's
    // LED follows the key through the echo.
    midi_->openOutputPort->messages.clear();
    wing(0x90, 46, 127);
    EXPECT_EQ(midi_->openOutputPort->messages.front(), (std::array<uint8_t, 3> {0x90, 46, 127}));
    EXPECT_FALSE(d.shortcutCollection.contains("Wash"));
    EXPECT_EQ(runUntil(3, 0), 0);
    test::saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-wing-released"));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(MidiWingDeskTest, AWingStripMovesItsGroupSubmasterAndTheGroupsLevelAtThePort)
{
    writeSequence("Page 1", "Wash", 3, 200);
    // One group holding the button.
    const QString file = pageFile("Page 1");
    for (const auto &[key, value] : std::vector<std::pair<const char *, const char *>> {
             {"top", "300"}, {"left", "300"}, {"width", "3300"}, {"height", "1650"}, {"name", "Front"}})
        ASSERT_TRUE(IniFile::writeString(file, "1", key, value));
    ASSERT_TRUE(IniFile::writeString(file, "Wash", "x", "600"));
    ASSERT_TRUE(IniFile::writeString(file, "Wash", "y", "600"));
    ASSERT_TRUE(IniFile::writeString(file, "Wash", "group", "1"));
    frmSequenceShortcuts &d = openDesk();
    frmPageSubmasters &subs = frmPageSubmasters::instance();
    ASSERT_EQ(d.groupsPane->pageGroupCount, 1);
    ASSERT_EQ(subs.pageSubmasterCount, 1);
    const int i = buttonIndex(d, "Wash");
    clickAt(d, i, 562, 562);
    ASSERT_EQ(runUntil(3, 200), 200);

    // Strip 1's fader half-way: the group submaster, the desk's group dimmer and the level.
    wing(0xB0, 48, 64);
    EXPECT_EQ(subs.sldrGroupSubMaster[1]->Value(), 50);
    EXPECT_EQ(d.groupsPane->sldrDimmer[1]->Value(), 50);
    EXPECT_EQ(runUntil(3, 100), 100);
    EXPECT_EQ(IniFile::readString(file, "1", "SubMaster", ""), "50") << "the group keeps its level";
    // Its bump key: full while held, the level before on release.
    wing(0x90, 48, 127);
    EXPECT_EQ(runUntil(3, 200), 200);
    wing(0x90, 48, 0);
    EXPECT_EQ(subs.sldrGroupSubMaster[1]->Value(), 50);
    EXPECT_EQ(runUntil(3, 100), 100);
    // Strip 2 has no group on this page.
    wing(0xB0, 53, 0);
    EXPECT_EQ(runUntil(3, 100), 100);
    test::saveWindowShot(&subs, QStringLiteral("frmPageSubmasters-wing-strip"));
    EXPECT_TRUE(dialogs().messages().empty());
}

// A wing fader swept from top to bottom sends a message a step; each moves the group's
// level at once, and the page's settings are saved behind them: never more often than the
// write-behind's delay allows, and holding the last level once the sweep is read back.
TEST_F(MidiWingDeskTest, AWingFaderSweepMovesTheGroupAtOnceAndSavesThePageRarely)
{
    writeSequence("Page 1", "Wash", 3, 200);
    const QString file = pageFile("Page 1");
    for (const auto &[key, value] : std::vector<std::pair<const char *, const char *>> {
             {"top", "300"}, {"left", "300"}, {"width", "3300"}, {"height", "1650"}, {"name", "Front"}})
        ASSERT_TRUE(IniFile::writeString(file, "1", key, value));
    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(d.groupsPane->pageGroupCount, 1);

    int writes = 0;
    safefile::setFaultHook([&](safefile::FileChange change, const QString &path) {
        if (change == safefile::FileChange::Write && QDir::cleanPath(path) == QDir::cleanPath(file))
            ++writes;
        return QString();
    });
    QElapsedTimer elapsed;
    elapsed.start();
    int moves = 0;
    for (int v = 127; v >= 5; --v) {
        wing(0xB0, 48, uint8_t(v));
        const int level = d.groupsPane->sldrDimmer[1]->Value();
        moves += level == frmPageSubmasters::instance().sldrGroupSubMaster[1]->Value();
    }
    const qint64 took = elapsed.elapsed();
    safefile::setFaultHook(nullptr);
    EXPECT_EQ(moves, 123) << "the group's level followed every message";
    // The timer comes at most once every delay, and the sweep has no drag end.
    EXPECT_LE(writes, took / IniWriteBehind::kDelayMs + 1) << writes << " saves in " << took << " ms";
    EXPECT_EQ(IniFile::readString(file, "1", "SubMaster", ""),
        QString::number(d.groupsPane->sldrDimmer[1]->Value()));
    EXPECT_LT(d.groupsPane->sldrDimmer[1]->Value(), 10);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(MidiWingDeskTest, TheWingsStripKeysWorkTheGroupsCueListAndItsCrossfader)
{
    // Group 1 holds Red and Blue side by side.
    writeSequence("Page 1", "Red", 3, 200);
    writeSequence("Page 1", "Blue", 4, 200);
    const QString file = pageFile("Page 1");
    for (const auto &[key, value] : std::vector<std::pair<const char *, const char *>> {
             {"top", "300"}, {"left", "300"}, {"width", "3300"}, {"height", "1650"}, {"name", "Front"}})
        ASSERT_TRUE(IniFile::writeString(file, "1", key, value));
    for (const auto &[name, left] :
        std::vector<std::pair<const char *, const char *>> {{"Red", "600"}, {"Blue", "1755"}}) {
        ASSERT_TRUE(IniFile::writeString(file, name, "x", "600"));
        ASSERT_TRUE(IniFile::writeString(file, name, "y", left));
        ASSERT_TRUE(IniFile::writeString(file, name, "group", "1"));
    }
    openDesk();
    frmPageSubmasters &subs = frmPageSubmasters::instance();
    ASSERT_EQ(subs.pageSubmasterCount, 1);
    ASSERT_EQ(subs.txtSequence[1]->text(), "Red");
    // Strip 1's GO key plays the cue through the GO timer.
    wing(0x90, 49, 127);
    wing(0x90, 49, 0);
    EXPECT_EQ(subs.txtCurrentSequence[1]->text(), "Red");
    EXPECT_EQ(runUntil(3, 200), 200);
    // The next key steps the cue list on every third press only.
    wing(0x90, 51, 127);
    wing(0x90, 51, 127);
    EXPECT_EQ(subs.txtSequence[1]->text(), "Red");
    wing(0x90, 51, 127);
    EXPECT_EQ(subs.txtSequence[1]->text(), "Blue");
    // The crossfader key grabs the crossfader; the fade-time knob then moves it.
    wing(0x90, 120, 127);
    EXPECT_TRUE(subs.crossfadeKeyHeld);
    EXPECT_TRUE(subs.crossFaderHeld);
    wing(0xB0, 2, 127);
    EXPECT_EQ(subs.crossFader[1]->Value(), 100);
    wing(0x90, 120, 0);
    EXPECT_FALSE(subs.crossfadeKeyHeld);
    EXPECT_EQ(subs.crossFader[1]->Value(), 0);
    EXPECT_EQ(subs.txtCurrentSequence[1]->text(), "Blue");
    EXPECT_EQ(runUntil(4, 200), 200);
    EXPECT_EQ(runUntil(3, 0), 0);
    // Strip 2 has no group on this page: its GO, next and previous keys touch nothing.
    for (const uint8_t key : {54, 56, 55})
        for (int press = 0; press < 3; ++press) {
            wing(0x90, key, 127);
            wing(0x90, key, 0);
        }
    EXPECT_EQ(subs.txtSequence[1]->text(), "Blue");
    EXPECT_EQ(subs.txtCurrentSequence[1]->text(), "Blue");
    EXPECT_EQ(runUntil(3, 0), 0);
    EXPECT_EQ(runUntil(4, 200), 200);
    // The blackout key toggles on its release, and both blackout buttons follow.
    wing(0x90, 119, 127);
    EXPECT_FALSE(Main::instance().returnGrandBlackoutState());
    wing(0x90, 119, 0);
    EXPECT_TRUE(Main::instance().returnGrandBlackoutState());
    EXPECT_EQ(subs.cmdBlackOut->themeColor(), 0);
    EXPECT_TRUE(frmTop::instance().blackOutShown());
    wing(0x90, 119, 0);
    EXPECT_FALSE(Main::instance().returnGrandBlackoutState());
    EXPECT_EQ(subs.cmdBlackOut->themeColor(), 0xFFFFFF);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(MidiWingDeskTest, ANewButtonBoundToAWingFaderMovesAboveItsStrip)
{
    for (const char *name : {"New", "Key", "Placed"})
        writeSequence("Page 1", name, 3, 200);
    frmSequenceShortcuts &d = openDesk();
    const QString file = pageFile("Page 1");
    const int newTop = twips::fromPixels(d.height()) - 1200;
    const int newLeft = twips::fromPixels(d.width()) - 1200;
    // "New" and "Key" stand at the new-button place; "Placed" was put elsewhere.
    d.saveNewButtonPosition(QStringLiteral("New"), true);
    d.saveNewButtonPosition(QStringLiteral("Key"), true);
    d.buttonMoves->savePosition(QStringLiteral("Placed"), 600, 600);
    d.refreshCurrentPage();
    settle();
    // The offer: the MIDI assignment opens for the new button; the wing's fader 3 binds it.
    d.assignQuillmoraWing(QStringLiteral("New"));
    frmAssignKeyboardShortcut *dialog = frmAssignKeyboardShortcut::loaded();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->myShortcutName, "New");
    wing(0xB0, 58, 64);
    EXPECT_EQ(d.getMyKeyboardShortcut(0, QStringLiteral("New")), "58,33");
    const double width = twips::fromPixels(d.cmdSequence[0]->width());
    const QRect strip = d.deskLayout->bottomTools->autoDMXShape->geometry();
    const double left
        = (width + 70) * 3 + twips::fromPixels(strip.x()) + twips::fromPixels(strip.width()) - 100;
    EXPECT_NEAR(IniFile::readString(file, "New", "x", "").toDouble(), newTop - 1200, 1) << "above the strip";
    EXPECT_NEAR(IniFile::readString(file, "New", "y", "").toDouble(), left, 1);
    // A wing button key moves nothing; nor does a fader for a button placed already.
    d.assignQuillmoraWing(QStringLiteral("Key"));
    ASSERT_TRUE(frmAssignKeyboardShortcut::loaded());
    wing(0x90, 2, 127);
    EXPECT_EQ(d.getMyKeyboardShortcut(0, QStringLiteral("Key")), "2,1");
    EXPECT_EQ(IniFile::readString(file, "Key", "x", "").toInt(), newTop);
    EXPECT_EQ(IniFile::readString(file, "Key", "y", "").toInt(), newLeft);
    d.assignQuillmoraWing(QStringLiteral("Placed"));
    ASSERT_TRUE(frmAssignKeyboardShortcut::loaded());
    wing(0xB0, 63, 64);
    EXPECT_EQ(IniFile::readString(file, "Placed", "x", "").toDouble(), 600);
    // A button bound already is not offered again.
    delete frmAssignKeyboardShortcut::loaded();
    d.assignQuillmoraWing(QStringLiteral("New"));
    EXPECT_EQ(frmAssignKeyboardShortcut::loaded(), nullptr);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(MidiWingDeskTest, TheWingsLabelsNameItsFadersAndButtonKeys)
{
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    const std::vector<std::pair<const char *, const char *>> labels {{"48,33", "F::1"}, {"83,33", "F::8"},
        {"0,1", "A::1"}, {"15,1", "A::16"}, {"0,2", "A::17"}, {"15,2", "A::32"}, {"49,33", ""}, {"16,1", ""},
        {"48,1", ""}, {"0,3", ""}};
    EXPECT_EQ(d.wing->returnMidiWingString("48,33"), "") << "without a wing no key has a label";
    frmTop::instance().initMidi();
    for (const auto &[key, label] : labels)
        EXPECT_EQ(d.wing->returnMidiWingString(key), label) << key;
}

TEST_F(MidiWingDeskTest, TheSettingsWindowsMidiListOpensThePickedInput)
{
    Options &o = Options::instance();
    o.show();
    o.showPage(Options::MidiPage);
    settle();
    QComboBox *list = o.cmdSelectMidi;
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 4) << "the heading, Disable MIDI Input, Keys, the wing";
    // The operator opens the list with the mouse and picks "Keys", two entries down.
    QTest::mouseClick(list, Qt::LeftButton);
    settle();
    QAbstractItemView *view = list->view();
    ASSERT_TRUE(view->isVisible());
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    settle();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(frmTop::instance().midiInputName(), "Keys");
    EXPECT_EQ(IniFile::readString(iniPath(), "Midi Input Device", "Device Name", ""), "Keys");
    EXPECT_TRUE(frmTop::instance().QuillmoraControlWing) << "the wing's output is found all the same";
    test::saveWindowShot(&o, QStringLiteral("Options-midi-input"));
    // Messages now come from the picked input, not the wing's.
    const int before = frmTop::instance().midiMessagesReceived;
    midi_->sendFromDriver(frmTop::kControlWing, {MidiMessage {0x90, 1, 1}});
    midi_->sendFromDriver(QStringLiteral("Keys"), {MidiMessage {0x90, 2, 2}});
    EXPECT_EQ(frmTop::instance().midiMessagesReceived, before + 1);
    EXPECT_EQ(frmTop::instance().note, "2");
}

} // namespace
