// What the start-up, the settings and the shutdown reach on the top bar and the button
// desk: the MIDI devices, the two modes with the view buttons and the clock, the pages and
// the restore of the buttons that were on.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/DeviceArrival.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/Slider.h"
#include "platform/model/MidiDevices.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "show/DialogConfirm.h"
#include "show/Options.h"
#include "show/Shutdown.h"
#include "show/WindowRegistry.h"
#include "support/FakeMidiDevices.h"
#include "support/PlaybackFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace quill;

// Puts a fake MIDI service under the desk, so a test decides which ports exist, sends messages as
// a device would and reads back what was opened, closed and sent.
class DeskNeighboursTest : public test::PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        auto devices = std::make_unique<test::FakeMidiDevices>();
        // The pointer is taken before the move below hands the object over; afterwards the
        // unique_ptr here is empty.
        midi_ = devices.get();
        installMidiDevices(std::move(devices));
    }
    void TearDown() override
    {
        // The base goes first, so anything it does with MIDI while tearing down still meets the
        // fake.
        PlaybackFixture::TearDown();
        installMidiDevices(nullptr);
    }
    // Returns void because an ASSERT can only leave such a function. A failure ends this helper,
    // not the test that called it.
    void write(const QString &section, const QString &key, const QString &value)
    {
        ASSERT_TRUE(IniFile::writeString(iniPath(), section, key, value));
    }
    QString ini(const QString &section, const QString &key)
    {
        return IniFile::readString(iniPath(), section, key, "<none>");
    }
    // A one-step sequence button on a page of the show "Show" that sets channel 1.
    QString writeButton(const QString &page, const QString &name)
    {
        SequenceFile f;
        f.homePlayback = QStringLiteral("0");
        f.triggerText = QStringLiteral("1");
        // One byte per channel of a 512-channel universe, counted from 0, so index 0 below is
        // channel 1.
        f.ownedChannels = QByteArray(512, '\0');
        SequenceStep s;
        s.levels = QByteArray(512, '\0');
        s.levels[0] = char(200);
        f.steps.push_back(s);
        const QString folder = programFolder() + QStringLiteral("/Sequences/Show/") + page;
        QDir().mkpath(folder);
        const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".QSQ");
        EXPECT_TRUE(writeSequenceFile(path, f));
        return path;
    }
    // The name the playbacks know a page's button file by.
    static QString known(const QString &page, const QString &name)
    {
        // Relative to the sequences folder and joined with backslashes, unlike the path
        // writeButton() returns: Page 1 and Intro give Show\Page 1\Intro.QSQ.
        return QStringLiteral("Show\\") + page + QLatin1Char('\\') + name + QStringLiteral(".QSQ");
    }
    QString statusFile() const
    {
        // A section is a button's name without its extension. Its keys are page names with on or
        // off, and Locked, which therefore counts for the name on all pages.
        return programFolder() + QStringLiteral("/Sequences/Show/shortcutsStatus.ini");
    }
    // Not owned here; the installed service holds the object.
    test::FakeMidiDevices *midi_ = nullptr;
};

// Each row sets the stored name and the ports on offer, runs initMidi() once and compares the open
// input, the wing's output, the status line and the name left in the ini file.
TEST_F(DeskNeighboursTest, TheTopBarOpensTheChosenInputAndTheWingAsTheSettingsSay)
{
    struct Case {
        const char *name;
        QString stored; // [Midi Input Device] "Device Name", empty for none
        QStringList inputs, outputs;
        QString opened; // the input open afterwards
        bool wing;
        bool unavailable; // the status line says "MIDI is unavailable: " and why; no box
        QString storedAfter;
        // Has a default so that only the row with a failing list needs to give it.
        bool listFails = false; // the devices cannot be listed
    };
    const QString wing = frmTop::kControlWing;
    const QString alsaWing = QStringLiteral("Quillmora Control Wing:Quillmora Control Wing MIDI 1 20:0");
    // A stored name that is not among the inputs opens nothing, not even the wing's output on
    // offer (AMissingInput). With nothing stored, the wing is taken as input and its name is
    // written to the ini file.
    const std::vector<Case> cases {
        {"NothingStoredTakesTheWing", {}, {"Keys", wing}, {wing}, wing, true, false, wing},
        {"ANamedInput", "Keys", {"Keys", wing}, {"USB Audio Device"}, "Keys", true, false, "Keys"},
        {"ANamedInputWithoutWing", "Keys", {"Pads", "Keys"}, {}, "Keys", false, false, "Keys"},
        {"NoWingAndNothingStoredIsQuiet", {}, {"Keys"}, {}, {}, false, false, "<none>"},
        {"AMissingInputIsQuietAndKeepsItsName", "Gone", {"Keys"}, {wing}, {}, false, false, "Gone"},
        {"AListThatCannotBeReadSaysSoOnTheStatusLine", "Keys", {"Keys"}, {wing}, {}, false, true, "Keys",
            true},
        {"DisabledOpensNothingNotEvenAWing", frmTop::kDisableMidiInput, {wing}, {wing}, {}, false, false,
            frmTop::kDisableMidiInput},
        {"DisabledWithoutWingIsQuiet", frmTop::kDisableMidiInput, {"Keys"}, {}, {}, false, false,
            frmTop::kDisableMidiInput},
        // ALSA's names, as RtMidi gives them: the wing and the stored input by their names
        // whatever client number the sequencer gave them; stored back without the numbers.
        {"TheWingByItsAlsaName", {}, {"Midi Through:Midi Through Port-0 14:0", alsaWing}, {alsaWing},
            alsaWing, true, false, "Quillmora Control Wing:Quillmora Control Wing MIDI 1"},
        {"AStoredAlsaNameWithAnotherClientNumber", "Keys:Keys MIDI 1 20:0", {"Keys:Keys MIDI 1 28:0"},
            {alsaWing}, "Keys:Keys MIDI 1 28:0", true, false, "Keys:Keys MIDI 1"},
        {"AWindowsNameFindsItsAlsaClient", "USB Audio Device",
            {"USB Audio Device:USB Audio Device MIDI 1 24:0"},
            {"USB Audio Device:USB Audio Device MIDI 1 24:0"},
            "USB Audio Device:USB Audio Device MIDI 1 24:0", true, false,
            "USB Audio Device:USB Audio Device MIDI 1"},
        {"DisabledOpensNoAlsaWing", frmTop::kDisableMidiInput, {alsaWing}, {alsaWing}, {}, false, false,
            frmTop::kDisableMidiInput},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetDesk();
        // initMidi() can store a name, so the file goes before each row; otherwise one row's
        // device would be the next row's setting.
        QFile::remove(iniPath());
        dialogs().clearRecord();
        if (!c.stored.isEmpty())
            write("Midi Input Device", "Device Name", c.stored);
        midi_->inputs = c.inputs;
        midi_->outputs = c.outputs;
        midi_->queryFails = c.listFails;
        // The caption is what a quiet row is compared with, so a message from the row before must
        // not remain.
        frmPlayBackManager::instance().setStatusCaption(QString());
        frmTop &top = frmTop::instance();
        top.initMidi();
        EXPECT_EQ(top.midiInputName(), c.opened);
        // The flag goes with the output port and not with the input: in ANamedInput the input is
        // Keys, and the flag is still true because an output was opened.
        EXPECT_EQ(top.QuillmoraControlWing, c.wing);
        EXPECT_EQ(midi_->openOutputPort != nullptr, c.wing);
        EXPECT_TRUE(dialogs().messages().empty());
        EXPECT_EQ(frmPlayBackManager::instance().windowTitle(),
            c.unavailable ? frmTop::kMidiUnavailable + "midiInGetDevCaps has reported an error." : QString());
        // After a successful opening the name is stored without ALSA's numbers: "Keys:Keys MIDI 1
        // 20:0" finds the port at 28:0 and becomes "Keys:Keys MIDI 1". Where nothing opens, the
        // stored text stays as it was.
        EXPECT_EQ(ini("Midi Input Device", "Device Name"), c.storedAfter);
    }
}

TEST_F(DeskNeighboursTest, MessagesOfTheInputAreDecodedAndTheWingHearsTheDesk)
{
    midi_->inputs = {frmTop::kControlWing};
    midi_->outputs = {frmTop::kControlWing};
    frmTop &top = frmTop::instance();
    top.initMidi();
    // The expected channel is the status byte less 143, whatever the kind of message: 0x90 is 144
    // and gives 1, 0x92 gives 3, 0xB0 gives 33, and 0x80 is 128 and gives -15.
    const std::vector<std::tuple<uint8_t, uint8_t, uint8_t, QString>> messages {
        {0x90, 36, 127, "1"}, {0x92, 40, 10, "3"}, {0xB0, 7, 64, "33"}, {0x80, 36, 0, "-15"}};
    for (const auto &[status, d1, d2, channel] : messages) {
        midi_->send(frmTop::kControlWing, status, d1, d2);
        EXPECT_EQ(top.note, QString::number(d1));
        EXPECT_EQ(top.velocity, QString::number(d2));
        EXPECT_EQ(top.channel, channel);
    }
    EXPECT_EQ(top.midiMessagesReceived, 4);

    // The wing's lights the palette sent as the messages made it open are left aside.
    ASSERT_NE(midi_->openOutputPort, nullptr);
    midi_->openOutputPort->messages.clear();
    MIDIEngine::sendWingNoteOff(0, 45, 0);
    // Channel 0 leaves the note-off status at 0x80; the note and the velocity follow unchanged.
    // Comparing the whole list also shows that nothing else was sent.
    EXPECT_EQ(midi_->openOutputPort->messages, (std::vector<std::array<uint8_t, 3>> {{0x80, 45, 0}}));

    // Closing drops both; a message that still arrives reaches nobody.
    top.closeMIDI();
    EXPECT_EQ(midi_->openInputs(), 0);
    EXPECT_EQ(midi_->openOutputPort, nullptr);
    midi_->send(frmTop::kControlWing, 0x90, 1, 1);
    // Still the four from the loop, so the message sent after closing was not counted.
    EXPECT_EQ(top.midiMessagesReceived, 4);
    // The log covers the whole test and fixes the order: the output opens before the input, and
    // the input closes before the output.
    EXPECT_EQ(midi_->log,
        (QStringList {"open out Quillmora Control Wing", "open in Quillmora Control Wing",
            "close in Quillmora Control Wing", "close out Quillmora Control Wing"}));
}

TEST_F(DeskNeighboursTest, ADeviceArrivalOpensTheMidiDevicesAgainAfterTheSearch)
{
    midi_->inputs = {frmTop::kControlWing};
    frmTop &top = frmTop::instance();
    top.followDeviceArrival();
    top.followDeviceArrival(); // once only
    // The settle wait ends as its timer would end it.
    QMetaObject::invokeMethod(&DeviceArrival::instance().tmrSettle, "timeout");
    // initMidi() is not called in this test, so the opening comes from the arrival alone. Asking
    // to follow twice still gives one entry, and no output is on offer to add another.
    EXPECT_EQ(midi_->log, (QStringList {"open in Quillmora Control Wing"}));
}

// Walks one wing through its life on a single top bar: present, unplugged, back under another
// number, new after a start without it, and disabled. Each stage builds on the ports and the
// stored name the stage before has left.
TEST_F(DeskNeighboursTest, AMidiDeviceThatGoesAndComesBackIsOpenedAgainWithALineOnTheStatusLine)
{
    // The two names differ only in the ALSA client number, 20 against 24, which is what a device
    // can get when it is plugged in again.
    const QString first = QStringLiteral("Quillmora Control Wing:Quillmora Control Wing MIDI 1 20:0");
    const QString again = QStringLiteral("Quillmora Control Wing:Quillmora Control Wing MIDI 1 24:0");
    const QString through = QStringLiteral("Midi Through:Midi Through Port-0 14:0");
    midi_->inputs = {through, first};
    midi_->outputs = {through, first};
    frmTop &top = frmTop::instance();
    top.initMidi();
    top.followDeviceArrival();
    ASSERT_EQ(top.midiInputName(), first);
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    // Raises the timer's signal by name, so a look happens exactly when the test wants one and no
    // time has to pass.
    const auto check = [] { QMetaObject::invokeMethod(&DeviceArrival::instance().tmrCheck, "timeout"); };

    // Ports as they were: the watch's look touches nothing.
    midi_->log.clear();
    check();
    EXPECT_TRUE(midi_->log.isEmpty());

    // Unplugged: both ports go, the name stays stored.
    midi_->inputs = {through};
    midi_->outputs = {through};
    check();
    EXPECT_EQ(top.midiInputName(), QString());
    EXPECT_EQ(midi_->openOutputPort, nullptr);
    EXPECT_EQ(manager.windowTitle(),
        QStringLiteral("The MIDI input \"Quillmora Control Wing:Quillmora Control Wing MIDI 1\" is gone; it "
                       "opens again when it is back."));
    EXPECT_EQ(ini("Midi Input Device", "Device Name"),
        QStringLiteral("Quillmora Control Wing:Quillmora Control Wing MIDI 1"));
    check();
    // Two looks have run since the wing went, yet there is one pair of closings: the second look
    // finds nothing open and leaves it at that.
    EXPECT_EQ(midi_->log, (QStringList {"close in " + first, "close out " + first}))
        << "said and closed once";

    // Plugged in again, under another client number: opened at the next look, and the
    // wing hears the desk again.
    midi_->inputs = {through, again};
    midi_->outputs = {through, again};
    check();
    EXPECT_EQ(top.midiInputName(), again);
    ASSERT_NE(midi_->openOutputPort, nullptr);
    EXPECT_EQ(midi_->openOutputPort->name, again);
    EXPECT_EQ(manager.windowTitle(),
        QStringLiteral("The MIDI input \"Quillmora Control Wing:Quillmora Control Wing MIDI 1\" is back and "
                       "open again."));
    // A message that arrives shows that the reopened input is connected to the decoding again, not
    // merely listed as open.
    midi_->send(again, 0x90, 60, 100);
    EXPECT_EQ(top.note, QStringLiteral("60"));

    // A device plugged in for the first time after the start opens too.
    top.closeMIDI();
    midi_->inputs = {through};
    midi_->outputs = {};
    // Starts afresh with only the through port there. The wing then counts as new and not as
    // returned, so the status line expected below says "is open" where it said "is back and open
    // again" before.
    top.initMidi();
    check();
    midi_->inputs = {through, first};
    check();
    EXPECT_EQ(top.midiInputName(), first);
    EXPECT_EQ(manager.windowTitle(),
        QStringLiteral("The MIDI input \"Quillmora Control Wing:Quillmora Control Wing MIDI 1\" is open."));

    // With MIDI disabled nothing comes back by itself.
    write("Midi Input Device", "Device Name", frmTop::kDisableMidiInput);
    top.initMidi();
    EXPECT_EQ(top.midiInputName(), QString());
    // Two wings are on offer at once, and the look must still leave both alone while the stored
    // setting disables the input.
    midi_->inputs = {first, again};
    check();
    EXPECT_EQ(top.midiInputName(), QString());
    top.closeMIDI();
}

// Goes from Playback Mode to Programming Mode and back, checking the button desk's frame, the view
// buttons, the dimmer slider and the clock on the way.
TEST_F(DeskNeighboursTest, ProgrammingModeBuildsTheViewsAndFollowsTheCurrentPlayback)
{
    frmPlayBackControl &p = makePlayback(1, 1);
    // The value comes first and the playback second. Playback 1 is made current next, so the
    // panel's slider has to show this 40 later.
    frmPlayBackManager::instance().setDimmerValue(40, 1);
    desk().currentPlayback = 1;
    // The trailing blank is meant, since the button must show the name untrimmed. Slot 2 gets no
    // name, which leaves a gap between two named views.
    desk().fixtureSlotName[1] = QStringLiteral("Stage ");
    desk().fixtureSlotName[3] = QStringLiteral("Truss");
    desk().fixtureSlotName[11] = QStringLiteral("Beyond the ten");
    (void)p;
    frmTop &top = frmTop::instance();
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();

    // The desk has to be on screen first, or its being hidden in Programming Mode would prove
    // nothing.
    top.cmdPlaybackMode_Click();
    // Inside an MDI area a widget's parent is its sub-window. That frame is what the modes show
    // and hide, so the checks ask the frame and not the desk itself.
    auto *frame = qobject_cast<QMdiSubWindow *>(buttonDesk.parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->mdiArea(), frmPlayBackManager::instance().workspace())
        << "the desk is in the main window";
    EXPECT_FALSE(frame->isHidden());

    top.cmdProgramingMode_Click();
    EXPECT_TRUE(top.inProgrammingMode());
    EXPECT_TRUE(top.programingMode);
    EXPECT_FALSE(buttonDesk.dualViewMode);
    EXPECT_TRUE(frame->isHidden()) << "the desk goes";
    // isHidden() tells whether the button itself was hidden; isVisible() would also be false when
    // only a parent is not shown.
    EXPECT_FALSE(top.cmdLayers[0]->isHidden());
    EXPECT_EQ(top.cmdLayers[0]->text(), QStringLiteral("View 1"));
    EXPECT_FALSE(top.cmdLayers[1]->isHidden());
    EXPECT_EQ(top.cmdLayers[1]->text(), QStringLiteral("Stage ")) << "the name as stored";
    EXPECT_TRUE(top.cmdLayers[2]->isHidden()) << "an empty view name has no button";
    EXPECT_EQ(top.cmdLayers[3]->text(), QStringLiteral("Truss"));
    EXPECT_FALSE(top.cmdLayers[11]->isHidden()) << "a view beyond the tenth has its button too";
    EXPECT_EQ(top.cmdLayers[11]->text(), QStringLiteral("Beyond the ten"));
    // The slider took over the level of the current playback when the mode was entered.
    EXPECT_EQ(Main::instance().sldrDimmer->value(), 40);
    EXPECT_TRUE(top.lblDateTime->isHidden()) << "no clock in Programming Mode";

    top.cmdPlaybackMode_Click();
    EXPECT_FALSE(top.inProgrammingMode());
    EXPECT_FALSE(top.programingMode) << "one monitor";
    for (QPushButton *b : top.cmdLayers)
        EXPECT_TRUE(b->isHidden());
    EXPECT_FALSE(frame->isHidden());
}

TEST_F(DeskNeighboursTest, TheClockShowsHoursAndMinutesInPlaybackMode)
{
    frmTop &top = frmTop::instance();
    // Set before the switch, because entering the mode already writes the time. 21:05:30 becomes
    // 09:05 PM with the seconds dropped.
    clock().set(QDateTime(QDate(2026, 3, 1), QTime(21, 5, 30)));
    top.cmdPlaybackMode_Click();
    EXPECT_EQ(top.lblDateTime->text(), QStringLiteral("09:05 PM"));
    clock().set(QDateTime(QDate(2026, 3, 1), QTime(9, 7, 0)));
    // Called directly, so the new time shows without waiting for a tick.
    top.showTime();
    EXPECT_EQ(top.lblDateTime->text(), QStringLiteral("09:07 AM"));
    EXPECT_FALSE(top.lblDateTime->isHidden());
}

TEST_F(DeskNeighboursTest, TheShowsPagesAreItsFoldersAndANewShowGetsPageOne)
{
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    buttonDesk.loadPageButtons();
    EXPECT_TRUE(buttonDesk.pages.isEmpty()) << "no show, no pages";

    desk().currentShowName = QStringLiteral("Show");
    buttonDesk.loadPageButtons();
    // A show without page folders gets a first page, and the next check finds it on disk as well.
    EXPECT_EQ(buttonDesk.pages, QStringList {"Page 1"});
    EXPECT_TRUE(QDir(programFolder() + QStringLiteral("/Sequences/Show/Page 1")).exists());

    writeButton(QStringLiteral("Page 10"), QStringLiteral("Intro"));
    writeButton(QStringLiteral("Page 2"), QStringLiteral("b"));
    writeButton(QStringLiteral("Page 2"), QStringLiteral("A"));
    buttonDesk.loadPageButtons();
    // The order is that of text and not of numbers: "Page 10" stands before "Page 2" because 1
    // sorts before 2.
    EXPECT_EQ(buttonDesk.pages, (QStringList {"Page 1", "Page 10", "Page 2"}))
        << "in the folders' list order";
    buttonDesk.currentPage = QStringLiteral("Page 2");
    buttonDesk.pressActivePageButton();
    // The files were written b first and then A, so the expected order cannot come from the order
    // of writing. The names keep their extension.
    EXPECT_EQ(buttonDesk.currentPageButtons, (QStringList {"A.QSQ", "b.QSQ"}));
}

// Covers the mix of states in one restore: on and locked, on and unlocked, off but locked, and one
// name that is on on one page and off on another.
TEST_F(DeskNeighboursTest, TheRestorePressesTheButtonsThatWereOnAndLocksTheLockedOnes)
{
    desk().currentShowName = QStringLiteral("Show");
    writeButton(QStringLiteral("Page 1"), QStringLiteral("Intro"));
    writeButton(QStringLiteral("Page 1"), QStringLiteral("Wash"));
    writeButton(QStringLiteral("Page 2"), QStringLiteral("Outro"));
    const QString intro = known(QStringLiteral("Page 1"), QStringLiteral("Intro"));
    const QString wash = known(QStringLiteral("Page 1"), QStringLiteral("Wash"));
    const QString outro = known(QStringLiteral("Page 2"), QStringLiteral("Outro"));
    writeButton(QStringLiteral("Page 2"), QStringLiteral("Intro")); // off on this page
    ASSERT_TRUE(IniFile::writeString(statusFile(), "Intro", "Page 1", "on"));
    ASSERT_TRUE(IniFile::writeString(statusFile(), "Intro", "Page 2", "off"));
    ASSERT_TRUE(IniFile::writeString(statusFile(), "Intro", "Locked", "True"));
    // Off together with Locked shows that the lock alone does not start a button.
    ASSERT_TRUE(IniFile::writeString(statusFile(), "Wash", "Page 1", "off"));
    ASSERT_TRUE(IniFile::writeString(statusFile(), "Wash", "Locked", "True"));
    ASSERT_TRUE(IniFile::writeString(statusFile(), "Outro", "Page 2", "on"));

    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    auto &manager = frmPlayBackManager::instance();
    buttonDesk.startUpSequencesFromIniFile();
    int32_t n = 0;
    // The playback's number comes back through the second argument and is what the priority is
    // asked for next.
    ASSERT_TRUE(manager.returnIfFilenameIsRunning(intro, n));
    EXPECT_EQ(manager.reportPlayBackPriority(n), 10) << "locked";
    int32_t m = 0;
    ASSERT_TRUE(manager.returnIfFilenameIsRunning(outro, m));
    EXPECT_NE(m, n);
    // Outro has no Locked key, so it must run without the priority that marks a lock.
    EXPECT_NE(manager.reportPlayBackPriority(m), 10);
    int32_t w = 0;
    // Asks for loaded and not just for running, so a button that was off may not even occupy a
    // playback.
    EXPECT_FALSE(manager.returnIfFilenameIsLoaded(wash, w)) << "off stays off, locked or not";
    EXPECT_TRUE(buttonDesk.firstLoad);
    // The flag stands only while the walk is under way; firstLoad above stays set once the walk
    // has reached its end.
    EXPECT_FALSE(buttonDesk.restoreRunning);
    EXPECT_EQ(buttonDesk.currentPage, QStringLiteral("Page 1")) << "the first page is shown after";
    const int32_t active = manager.returnNumberOfPlaybacksActive();

    // Again (the web remote switched on): what already runs is not pressed a second time.
    buttonDesk.startUpSequencesFromIniFile();
    EXPECT_EQ(manager.returnNumberOfPlaybacksActive(), active);
    int32_t again = 0;
    ASSERT_TRUE(manager.returnIfFilenameIsRunning(intro, again));
    // The same number as before: the button kept its playback and was not started in another one.
    EXPECT_EQ(again, n);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(DeskNeighboursTest, ALockedValueThatIsNoBooleanEndsTheRestoreWithItsMessage)
{
    desk().currentShowName = QStringLiteral("Show");
    writeButton(QStringLiteral("Page 1"), QStringLiteral("A"));
    writeButton(QStringLiteral("Page 1"), QStringLiteral("B"));
    const QString b = known(QStringLiteral("Page 1"), QStringLiteral("B"));
    // "Yes" is not accepted as a Boolean. A comes before B, so the error has to strike before B's
    // turn, and B is set to on to show whether it was reached.
    ASSERT_TRUE(IniFile::writeString(statusFile(), "A", "Locked", "Yes"));
    ASSERT_TRUE(IniFile::writeString(statusFile(), "B", "Page 1", "on"));
    // Queues the answer to the message box before the restore brings it up.
    dialogs().ok();
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    buttonDesk.startUpSequencesFromIniFile();
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("StartupSequence: ")));
    int32_t n = 0;
    EXPECT_FALSE(frmPlayBackManager::instance().returnIfFilenameIsLoaded(b, n)) << "the walk ended at A";
    // An aborted walk clears the running flag too, but firstLoad stays false because the restore
    // did not get to its end.
    EXPECT_FALSE(buttonDesk.restoreRunning);
    EXPECT_FALSE(buttonDesk.firstLoad);
}

TEST_F(DeskNeighboursTest, TheTopBarsCommandsCloseSaveStartANewShowAndOpenTheSettings)
{
    frmTop &top = frmTop::instance();
    // An empty function takes the place of ending the program while the test works the closing
    // command; the last line takes it out again.
    shutdown::setProgramEnd([] {});
    dialogs().answer(DialogAnswer::No);
    // The answer queued above is No, so the question is put once and the desk stays up for the
    // commands that follow.
    top.cmdTop[0]->click();
    EXPECT_EQ(dialogs().messages(), (std::vector<QString> {shutdown::kQuitQuestion}));

    dialogs().clearRecord();
    // Answers are used in the order they are queued: OK for the notice, then a cancelled file
    // dialog.
    dialogs().ok().cancelFile();
    top.cmdTop[4]->click();
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[0].text,
        QStringLiteral(
            "This function is only meant for saving a show to THIS Computer. Use backup/restore to "
            "move this show to another computer."));
    // The notice comes first and the file dialog second, so the user has read it before choosing a
    // name.
    EXPECT_EQ(dialogs().shown()[1].kind, test::ScriptedDialogService::Kind::SaveFile);
    EXPECT_TRUE(QDir(programFolder() + QStringLiteral("/Configurations")).isEmpty())
        << "cancel saves nothing";

    top.cmdTop[2]->click();
    EXPECT_TRUE(DialogConfirm::instance().isVisible());
    EXPECT_EQ(DialogConfirm::instance().Dialoglabel->text(), DialogConfirm::kNewShowQuestion);

    // This button is driven through its pressed signal, emitted by hand, where the others here are
    // clicked.
    top.cmdTop[8]->pressed();
    EXPECT_TRUE(Options::instance().isVisible());
    shutdown::setProgramEnd({});
}
