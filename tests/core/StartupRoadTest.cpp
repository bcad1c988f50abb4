/*
 * Checks how the desk starts. StartupRoad::run takes the instance lock, finishes an interrupted
 * restore, reads the settings, loads the show and builds the windows; runHardwareSteps, normally
 * fired by a one-second timer, then searches for interfaces, presses the stored buttons again and
 * starts Art-Net. The road reaches the desk through a Neighbours struct of callbacks, which the
 * tests keep, record or make fail. Messages are held back until the hardware steps are through, so
 * a test finds no box after run and queues its answers for the second stage. Settings and show
 * files must be in place before run, and the lock must be released before another road runs.
 */
#include "show/StartupRoad.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/IniFile.h"
#include "core/Notices.h"
#include "core/SafeFile.h"
#include "core/ShowFile.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/PatchFixtures.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "layout/model/FixtureTypeDetection.h"
#include "maintenance/frmQuillmoraSplash.h"
#include "maintenance/model/BackupRunner.h"
#include "masters/frmTop.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "show/ShowManagement.h"
#include "show/UserModes.h"
#include "show/WindowRegistry.h"
#include "support/DeskFixture.h"
#include "support/FakeArtNetOutput.h"
#include "support/FakeMidiDevices.h"
#include "support/PatchHelpers.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace quill;

// Binds to port 0 so the system chooses, then closes the probe on return, leaving the number free
// for the web remote.
int freeLocalPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return int(probe.serverPort());
}

// Holds the recorders and the show helpers for the road. The windows and the user mode are shared
// by the whole process, so SetUp and TearDown both reset the mode.
class StartupRoadTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        userModes::resetState();
        auto art = std::make_unique<test::FakeArtNetOutput>();
        // Kept for the checks; the installed slot owns the object, so the pointer is good until
        // TearDown installs nullptr.
        art_ = art.get();
        installArtNetOutput(std::move(art));
    }
    void TearDown() override
    {
        // The lock does not go away with the StartupRoad object of a test, as the call is static.
        // It is given back first, while the program folder of this test is still there.
        StartupRoad::releaseInstanceLock();
        userModes::resetState();
        installArtNetOutput(nullptr);
        DeskFixture::TearDown();
    }
    // A failed ASSERT leaves just this helper, not the test that called it, so a test whose
    // setting could not be written carries on and fails at a later check.
    void write(const QString &section, const QString &key, const QString &value)
    {
        ASSERT_TRUE(IniFile::writeString(iniPath(), section, key, value));
    }
    // The desk's own neighbours, with the calls a test wants to see recorded.
    StartupRoad::Neighbours recording()
    {
        // Starts from the real neighbours, so whatever is not replaced below still acts on the
        // desk. The replacements capture this and must not be called after the fixture is gone.
        StartupRoad::Neighbours n = StartupRoad::deskNeighbours();
        n.loadConfiguration = [this](const QString &file, int16_t action) {
            // File and action in one string: "Gala.QCF:0" is a load by name, ":1" a request to ask
            // the operator, with no file name given.
            loads << QStringLiteral("%1:%2").arg(file).arg(action);
            desk().showLoadOk = true; // a recorded load stands for one that succeeded
        };
        n.addPlaybackControl = [this](int32_t number) { playbacks.push_back(number); };
        n.startArtNet = [this] { ++artNetStarts; };
        // The MIDI devices are opened by the top bar's load; the tests of MIDI say so.
        n.openMidi = [this] { ++midiOpens; };
        return n;
    }

    // A show of three patched pars saved by the desk's own writer under Configurations; the
    // desk is reset afterwards. The file's bytes.
    QByteArray saveParShow(const QString &name)
    {
        tables::redimForMoreUniverses(desk(), 512);
        patch::PatchHooks hooks;
        // Has the desk work out the fixture types again with the layout's own icon names, which
        // the patch would otherwise leave to an unset hook.
        hooks.refreshFixtureTypes = [] {
            layout::refreshLoadedFixtureTypes(
                desk(), [](int32_t f) { return layout::aliasIconName(desk(), f); });
        };
        // Three pars of four channels from channel 1, so they fill channels 1 to 12: dimmers on 1,
        // 5 and 9, the last blue on 12.
        test::patchFixturesOf(
            dialogs(), QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 3, hooks);
        EXPECT_EQ(desk().fixtureCount, 3);
        const QString path = programPath(QStringLiteral("Configurations/") + name);
        EXPECT_TRUE(showfile::saveShowFile(path));
        resetDesk();
        // Patching goes through the dialogs as well, and its boxes would otherwise be counted in
        // the test's own checks.
        dialogs().clearRecord();
        return test::readFile(path);
    }
    // The road with the desk's own show loader.
    StartupRoad::Neighbours loading()
    {
        StartupRoad::Neighbours n = recording();
        // Puts back the real loader alone; playbacks, Art-Net and MIDI are still recorded.
        n.loadConfiguration = StartupRoad::deskNeighbours().loadConfiguration;
        return n;
    }
    // What the desk holds of its show, as the show file would store it.
    static QByteArray deskAsShowFile()
    {
        QByteArray bytes;
        QString error;
        EXPECT_TRUE(showfile::encodeShow(desk(), bytes, error)) << error.toStdString();
        return bytes;
    }

    test::FakeArtNetOutput *art_ = nullptr;
    QStringList loads;
    std::vector<int32_t> playbacks;
    int artNetStarts = 0;
    int midiOpens = 0;
};

// Start-up with no settings file at all: the values checked after run are therefore the defaults.
// The second half runs the hardware steps, where the question for a show finally appears.
TEST_F(StartupRoadTest, AFirstStartOnAnEmptyFolderComesUpAndSendsNothing)
{
    ASSERT_FALSE(QFile::exists(iniPath()));
    StartupRoad road; // the desk's own neighbours throughout
    EXPECT_EQ(road.run(), StartupRoad::Outcome::Running);
    EXPECT_TRUE(dialogs().shown().empty()) << "the question for a show waits for the hardware steps";

    EXPECT_EQ(desk().channelCount, 512);
    EXPECT_EQ(desk().profileSlotCount(), 25);
    // Channels count from 1, so 512 is the last one; reading it also shows that the tables were
    // sized for the full universe.
    EXPECT_EQ(desk().masterPercent[512], 100);
    EXPECT_EQ(desk().channelAttribute[1], QStringLiteral("none"));
    EXPECT_EQ(frmPlayBackManager::instance().HiResTimer1.interval(), 50);
    EXPECT_EQ(frmPlayBackManager::instance().DocumentCount, 8);
    EXPECT_EQ(Main::instance().userMode, userModes::kProgrammerUser);
    EXPECT_TRUE(userModes::password::matches(QStringLiteral("quorbelt"), Main::instance().passWord));
    EXPECT_TRUE(userModes::guardedEnabled());
    EXPECT_FALSE(desk().oneConsole);
    EXPECT_TRUE(desk().showFileName.isEmpty());

    // The interface search waits one second on a timer of its own; the test runs it. No
    // MIDI input is attached: MIDI stays closed without a word. No start-up show: once the
    // desk is up the operator is asked for one and cancels; the loader says so.
    EXPECT_TRUE(road.hardwareTimer.isActive());
    EXPECT_TRUE(road.hardwareTimer.isSingleShot());
    EXPECT_EQ(road.hardwareTimer.interval(), 1000);
    // Answers are used up in the order they are queued: the cancel goes to the open dialog, the ok
    // to the loader's message about it.
    dialogs().cancelFile().ok();
    EXPECT_EQ(road.runHardwareSteps(), StartupRoad::Outcome::Running);
    // Running the steps by hand must also stop the timer, or they would run a second time when it
    // fires.
    EXPECT_FALSE(road.hardwareTimer.isActive());
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[0].kind, test::ScriptedDialogService::Kind::OpenFile);
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {"Error loading Configuration File Cancel was selected."}));
    EXPECT_TRUE(desk().showFileName.isEmpty());

    // No destination and no flush: with Art-Net not enabled in the settings, nothing may leave the
    // desk.
    EXPECT_TRUE(art_->destinations.isEmpty());
    EXPECT_TRUE(art_->flushes.empty());
    EXPECT_FALSE(Main::instance().artNetEnabled());
    EXPECT_FALSE(Main::instance().DMXDongle());
    EXPECT_FALSE(QFile::exists(iniPath())) << "a first start writes no settings";

    // The top bar sits in the main window, the splash has gone, the desk is in Playback
    // Mode (one monitor) and the web remote does not listen.
    EXPECT_TRUE(frmPlayBackManager::instance().isAncestorOf(&frmTop::instance()));
    EXPECT_FALSE(frmQuillmoraSplash::isLoaded());
    EXPECT_FALSE(frmTop::instance().inProgrammingMode());
    EXPECT_EQ(frmSequenceShortcuts::instance().getPort(), 0);
}

// Replaces the callbacks with ones that write to a single log, then compares the whole sequence.
// Moving a step in the road breaks this test even where the end result stays the same.
TEST_F(StartupRoadTest, TheRoadReachesEachNeighbourInItsOrder)
{
    write("StartupConfig", "File", "Gala.QCF");
    write("ArtNet", "Enabled", "True");
    // An empty file is enough, since the loader is replaced and the road just needs to find the
    // name in Configurations.
    QFile show(programPath(QStringLiteral("Configurations/Gala.QCF")));
    ASSERT_TRUE(show.open(QIODevice::WriteOnly));
    show.close();
    QStringList log;
    StartupRoad::Neighbours n = recording();
    n.loadTopBar = [&] { log << "top bar"; };
    n.openMidi = [&] { log << "midi"; };
    n.status = [&](const QString &text) { log << "status " + text; };
    n.closeSplash = [&] { log << "splash closed"; };
    n.loadConfiguration = [&](const QString &file, int16_t action) {
        log << QStringLiteral("load %1:%2").arg(file).arg(action);
    };
    n.addPlaybackControl = [&](int32_t number) { log << QStringLiteral("playback %1").arg(number); };
    n.switchSoftwareMode = [&] { log << "look"; };
    n.switchDeskMode = [&](bool programming) { log << (programming ? "Programming Mode" : "Playback Mode"); };
    n.startWebRemote = [&] { log << "web remote"; };
    n.searchInterfaces = [&] { log << "search"; };
    n.watchDevices = [&] { log << "watch"; };
    n.restoreButtons = [&] { log << "restore"; };
    n.startArtNet = [&] { log << "artnet"; };

    StartupRoad road(n);
    ASSERT_EQ(road.run(), StartupRoad::Outcome::Running);
    // The first text begins with a space of its own, hence the two spaces after "status".
    QStringList expected {"top bar", "midi", "status  Initializing Values", "status Starting Processes",
        "status Loading Default Show File", "status Loading DMX Presets", "load Gala.QCF:0",
        "status Setting Up Fixture Positions"};
    for (int p = 1; p <= 8; ++p)
        expected << QStringLiteral("playback %1").arg(p);
    expected << "look"
             << "splash closed"
             << "Playback Mode"
             << "web remote";
    EXPECT_EQ(log, expected);

    // Cleared so that the second comparison holds the hardware steps alone.
    log.clear();
    road.runHardwareSteps();
    EXPECT_EQ(log, (QStringList {"search", "watch", "restore", "artnet"}))
        << "the buttons that were on come back before Art-Net starts";
}

TEST_F(StartupRoadTest, TheSplashShowsEachStatusAndIsClosedAtTheEndOfTheWindows)
{
    QStringList texts;
    int shownWhileSet = 0;
    StartupRoad::Neighbours n = recording();
    n.status = [&](const QString &text) {
        // The real splash is updated first and then read back, so the list holds what the label
        // showed, not what was passed in.
        frmQuillmoraSplash::showStatus(text);
        texts << frmQuillmoraSplash::instance().loadlable->text();
        shownWhileSet += frmQuillmoraSplash::instance().isVisible() ? 1 : 0;
    };
    StartupRoad road(n);
    road.run();
    EXPECT_EQ(texts,
        (QStringList {" Initializing Values", "Starting Processes", "Loading Default Show File",
            "Loading DMX Presets", "Setting Up Fixture Positions"}));
    // One count for each of the five texts, which means that the splash was visible at every one
    // of them.
    EXPECT_EQ(shownWhileSet, 5);
    EXPECT_FALSE(frmQuillmoraSplash::isLoaded());
}

TEST_F(StartupRoadTest, TheTopBarTakesTheStoredModeAndOneMonitorStartsInPlaybackMode)
{
    // Dual view asked for, but the desk has one monitor.
    write("DualView", "Enabled", "True");
    write("Status", "currentMode", userModes::kPlaybackOnly);
    StartupRoad::Neighbours n = recording();
    // The top bar and the mode switch are the real ones here, since the test looks at the state of
    // their buttons.
    n.loadTopBar = StartupRoad::deskNeighbours().loadTopBar;
    n.switchDeskMode = StartupRoad::deskNeighbours().switchDeskMode;
    StartupRoad road(n);
    ASSERT_EQ(road.run(), StartupRoad::Outcome::Running);
    frmTop &top = frmTop::instance();
    EXPECT_FALSE(road.settings().startsInProgrammingMode);
    EXPECT_FALSE(top.inProgrammingMode());
    EXPECT_FALSE(top.cmdProgramingMode->isEnabled()) << "Playback Only";
    EXPECT_FALSE(top.cmdTop[4]->isEnabled()) << "Save is guarded";
    EXPECT_TRUE(top.cmdTop[8]->isEnabled()) << "Settings is not";
    // MIDI is still recorded: with the real top bar in place, the road opens it once.
    EXPECT_EQ(midiOpens, 1);
}

// The first road has a port in the settings but no Enabled entry and must not listen. The second
// adds the entry and must listen on that same port.
TEST_F(StartupRoadTest, TheWebRemoteListensAtStartOnlyWhenEnabled)
{
    const int port = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return int(probe.serverPort());
    }();
    write("Webserver", "Port", QString::number(port));
    StartupRoad off(recording());
    off.run();
    EXPECT_EQ(frmSequenceShortcuts::instance().getPort(), 0);
    // The first road still holds the lock; given back here, it cannot make the second one look
    // like another instance.
    StartupRoad::releaseInstanceLock();

    write("Webserver", "Enabled", "True");
    StartupRoad on(recording());
    on.run();
    EXPECT_EQ(frmSequenceShortcuts::instance().getPort(), port);
    EXPECT_EQ(frmSequenceShortcuts::instance().getIP(), QStringLiteral("127.0.0.1"));
}

// The test takes the lock file itself and so plays the running instance. A zero timeout makes
// tryLock answer at once.
TEST_F(StartupRoadTest, ASecondInstanceIsRefusedAndTouchesNothing)
{
    QLockFile running(programPath(QStringLiteral("quillmora.lock")));
    ASSERT_TRUE(running.tryLock(0));
    write("Status", "currentMode", userModes::kPlaybackOnly);
    // The bytes of the settings before the refused start. Comparing them afterwards shows that the
    // road gave up before it wrote to the file.
    const QByteArray before = [&] {
        QFile f(iniPath());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    dialogs().ok();
    StartupRoad road(recording());
    EXPECT_EQ(road.run(), StartupRoad::Outcome::AnotherInstance);
    EXPECT_EQ(dialogs().messages(), (std::vector<QString> {StartupRoad::kAnotherInstance}));
    EXPECT_TRUE(playbacks.empty());
    EXPECT_TRUE(loads.isEmpty());
    // No hardware steps may follow later either, as the devices belong to the instance already
    // running.
    EXPECT_FALSE(road.hardwareTimer.isActive());
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(StartupRoadTest, TheOutputClockTakesTheRefreshRateOnlyBetweenOneAnd99)
{
    // The value becomes the timer's interval unchanged, so 25 gives 25. The edges 1 and 99 are
    // taken; 0, 100, 250 and -5 end at 50.
    const std::vector<std::pair<QString, int>> rates {
        {"0", 50}, {"100", 50}, {"250", 50}, {"-5", 50}, {"25", 25}, {"99", 99}, {"1", 1}};
    for (const auto &[text, expected] : rates) {
        SCOPED_TRACE(text.toStdString());
        // The timer is shared between the rounds; without this the interval of the round before
        // could pass for the result.
        frmPlayBackManager::instance().HiResTimer1.setInterval(50);
        write("Main", "DMX Refresh Rate", text);
        StartupRoad road(recording());
        EXPECT_EQ(road.run(), StartupRoad::Outcome::Running);
        EXPECT_EQ(frmPlayBackManager::instance().HiResTimer1.interval(), expected);
        StartupRoad::releaseInstanceLock();
    }
}

// The backup holds 40 and the live file 30. The restore is stopped half way, so an interval of 40
// after the start shows that the road completed the restore and read the settings after it.
TEST_F(StartupRoadTest, ARestoreTheLastRunWasStoppedInIsFinishedBeforeTheSettingsAreRead)
{
    write("Main", "DMX Refresh Rate", "40");
    QTemporaryDir drive;
    ASSERT_TRUE(backup::backupShow(programFolder(), drive.path(), QStringLiteral("Club")).ok);
    write("Main", "DMX Refresh Rate", "30");
    // Killed once its journal was written, before the settings file went in.
    safefile::setFaultHook([](safefile::FileChange change, const QString &path) {
        if (change == safefile::FileChange::Rename && QDir::cleanPath(path) == QDir::cleanPath(iniFilePath()))
            throw std::runtime_error("killed");
        return QString();
    });
    EXPECT_THROW(backup::restoreShow(
                     QDir(drive.path()).filePath(QStringLiteral("QuillmoraBackup/Club")), programFolder()),
        std::runtime_error);
    // Must be removed before the road runs, or the road's own completion of the restore would stop
    // at the same rename.
    safefile::setFaultHook(nullptr);
    ASSERT_TRUE(QFile::exists(programPath(backup::restoreJournalName())));

    StartupRoad road(recording());
    EXPECT_EQ(road.run(), StartupRoad::Outcome::Running);
    EXPECT_EQ(frmPlayBackManager::instance().HiResTimer1.interval(), 40) << "the restored settings were read";
    EXPECT_FALSE(QFile::exists(programPath(backup::restoreJournalName())));
    // The working names begin with a dot, so the Hidden filter is needed for the listing to find
    // them. An empty list means that the restore has cleaned up after itself.
    EXPECT_TRUE(QDir(programFolder())
                    .entryList({".restore-*", ".replaced-*"}, QDir::AllEntries | QDir::Hidden)
                    .isEmpty());
}

// Each case spoils one setting and expects three things: the default in its place, one message
// after the hardware steps, and a settings file left as it was.
TEST_F(StartupRoadTest, ASettingTheDeskCannotUseIsSaidOnceItsDefaultTakenAndTheRoadGoesOn)
{
    struct Case {
        const char *name;
        QString section, key, value, defaultText;
        // Looks at the place where the value ends up. The web remote port has nothing to look at
        // here beyond the message, so its check is empty.
        std::function<void(const StartupRoad &)> check;
    };
    const std::vector<Case> cases {
        {"ButtonWidthNoNumber", "Buttons", "Width", "abc", "1800",
            [](const StartupRoad &road) { EXPECT_EQ(road.settings().buttonWidth, 1800); }},
        {"RefreshRateNoNumber", "Main", "DMX Refresh Rate", "abc", "50",
            [](const StartupRoad &) {
                EXPECT_EQ(frmPlayBackManager::instance().HiResTimer1.interval(), 50);
            }},
        {"RefreshRateBeyondItsInteger", "Main", "DMX Refresh Rate", "1e9", "50",
            [](const StartupRoad &) {
                EXPECT_EQ(frmPlayBackManager::instance().HiResTimer1.interval(), 50);
            }},
        {"NameColourNoNumber", "Fixture Window", "BackColor", "white", "16777215",
            [](const StartupRoad &road) { EXPECT_EQ(road.settings().fixtureTextBackColor, 16777215); }},
        {"WebRemotePortBeyondAnyPort", "Webserver", "Port", "99999999999", "8080",
            [](const StartupRoad &) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one desk and one folder. Lock, desk, settings file and recorders go back
        // to the start, so a message can only come from the setting of this case.
        StartupRoad::releaseInstanceLock();
        resetDesk();
        QFile::remove(iniPath());
        playbacks.clear();
        artNetStarts = 0;
        dialogs().clearRecord();
        // Neither the default nor a value from the cases, so an interval of 50 afterwards shows
        // that the road set it.
        frmPlayBackManager::instance().HiResTimer1.setInterval(20);
        write("Status", "currentMode", userModes::kPlaybackOnly);
        write("ArtNet", "Enabled", "True");
        write("Webserver", "Enabled", "True");
        write("Webserver", "Port", QString::number(freeLocalPort()));
        // Written last on purpose of the port case: it replaces the free port stored just above
        // with the unusable one, while the other cases keep the free port.
        write(c.section, c.key, c.value);

        StartupRoad road(recording());
        EXPECT_EQ(road.run(), StartupRoad::Outcome::Running);
        EXPECT_TRUE(dialogs().shown().empty()) << "nothing waits for the operator";
        EXPECT_EQ(playbacks, (std::vector<int32_t> {1, 2, 3, 4, 5, 6, 7, 8}));
        c.check(road);
        // Queued after run, as the message is due in the hardware steps.
        dialogs().ok();
        EXPECT_EQ(road.runHardwareSteps(), StartupRoad::Outcome::Running);
        EXPECT_EQ(artNetStarts, 1);
        // For the first case this gives: quillmora.ini [Buttons] "Width" holds "abc", which the
        // desk cannot use; it takes "1800" instead. The exact list also shows that the message is
        // said once.
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {
                QStringLiteral("quillmora.ini [%1] \"%2\" holds \"%3\", which the desk cannot use; "
                               "it takes \"%4\" instead.")
                    .arg(c.section, c.key, c.value, c.defaultText)});

        // The file stays as it was, the user mode with it.
        EXPECT_EQ(IniFile::readString(iniPath(), c.section, c.key, ""), c.value);
        EXPECT_EQ(Main::instance().userMode, userModes::kPlaybackOnly);
    }
}

// Three roads in one folder: no show named, a show named but missing, and a show that is there.
// The first two ask in the hardware steps, the last loads during run.
TEST_F(StartupRoadTest, TheStartupShowIsLoadedWhenPresentAndAskedForWhenMissing)
{
    StartupRoad first(recording());
    first.run();
    EXPECT_TRUE(loads.isEmpty()) << "nothing is asked before the hardware steps";
    first.runHardwareSteps();
    EXPECT_EQ(loads, (QStringList {":1"})) << "no show named: the operator is asked";
    EXPECT_TRUE(dialogs().shown().empty()) << "nothing failed, nothing is said";
    StartupRoad::releaseInstanceLock();

    loads.clear();
    write("StartupConfig", "File", "Gala.QCF");
    StartupRoad missing(recording());
    missing.run();
    EXPECT_TRUE(loads.isEmpty());
    // For the notice about the missing show. The open dialog needs no answer, because the recorded
    // loader shows none.
    dialogs().ok();
    missing.runHardwareSteps();
    EXPECT_EQ(loads, (QStringList {":1"})) << "a named show that is not in Configurations is asked for";
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {StartupRoad::kStartupShowMissing.arg("Gala.QCF")});
    EXPECT_EQ(frmPlayBackManager::instance().windowTitle(), StartupRoad::kStartupShowMissing.arg("Gala.QCF"))
        << "the status line says it";
    StartupRoad::releaseInstanceLock();

    loads.clear();
    QFile show(programPath(QStringLiteral("Configurations/Gala.QCF")));
    ASSERT_TRUE(show.open(QIODevice::WriteOnly));
    show.close();
    StartupRoad present(recording());
    present.run();
    EXPECT_EQ(loads, (QStringList {"Gala.QCF:0"}));
    // The show's name is the file name without its ending, and the road sets it even though the
    // load is just recorded here.
    EXPECT_EQ(desk().currentShowName, QStringLiteral("Gala"));
}

// Eight playbacks come up whatever the settings say; further ones follow while their sections hold
// a priority. Here 9 and 10 have one, 11 has none and ends the search, so 12 is not reached
// although it is marked visible.
TEST_F(StartupRoadTest, PlaybacksOneToEightAndTheVisibleOnesUntilTheFirstSectionWithoutAPriority)
{
    StartupRoad plain(recording());
    plain.run();
    EXPECT_EQ(playbacks, (std::vector<int32_t> {1, 2, 3, 4, 5, 6, 7, 8}));
    StartupRoad::releaseInstanceLock();

    playbacks.clear();
    // The section name has two spaces before the number, and the text must match exactly to be
    // found.
    for (int n : {8, 9, 10, 12})
        write(QStringLiteral("PlayBack  %1").arg(n), "PlayBack Priority", "5");
    for (int n : {9, 10, 12})
        write(QStringLiteral("PlayBack  %1").arg(n), "Visible", "True");
    StartupRoad more(recording());
    more.run();
    EXPECT_EQ(playbacks, (std::vector<int32_t> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// Columns: the stored mode, whether the guarded controls are on, whether the Programming Mode
// button is on. A text the desk does not know is kept as the mode and acts like the programmer's
// mode, with both on.
TEST_F(StartupRoadTest, TheStoredUserModeSwitchesTheGuardedControls)
{
    const std::vector<std::tuple<QString, bool, bool>> modes {
        {userModes::kProgrammerUser, true, true},
        {userModes::kUserOnly, false, true},
        {userModes::kPlaybackOnly, false, false},
        {QStringLiteral("Anything Else"), true, true},
    };
    for (const auto &[mode, guarded, programmingButton] : modes) {
        SCOPED_TRACE(mode.toStdString());
        write("Status", "currentMode", mode);
        StartupRoad road(recording());
        road.run();
        EXPECT_EQ(Main::instance().userMode, mode);
        EXPECT_EQ(userModes::guardedEnabled(), guarded);
        EXPECT_EQ(userModes::programmingModeButtonEnabled(), programmingButton);
        // Two real menu entries, to show that the switch reaches the panel and not just the mode's
        // own state.
        EXPECT_EQ(Main::instance().menus().removefixture->isEnabled(), guarded);
        EXPECT_EQ(Main::instance().menus().clkDeleteMatrix->isEnabled(), guarded);
        StartupRoad::releaseInstanceLock();
    }
}

// Runs both stages with Art-Net off and then on. The count between the stages shows that enabling
// it does not bring the start forward into run.
TEST_F(StartupRoadTest, ArtNetStartsAfterTheSearchOnlyWhenEnabled)
{
    StartupRoad off(recording());
    off.run();
    off.runHardwareSteps();
    EXPECT_EQ(artNetStarts, 0);
    StartupRoad::releaseInstanceLock();

    write("ArtNet", "Enabled", "True");
    StartupRoad on(recording());
    on.run();
    EXPECT_EQ(artNetStarts, 0) << "not before the interface search";
    on.runHardwareSteps();
    EXPECT_EQ(artNetStarts, 1);
}

// The search fails with the output clock stopped. The road has to report the error, start the
// clock again and still start Art-Net; otherwise a missing interface would silence the network
// output too.
TEST_F(StartupRoadTest, AnInterfaceSearchErrorIsReportedWithTheHardwareMessage)
{
    write("ArtNet", "Enabled", "True");
    write("Status", "currentMode", userModes::kUserOnly);
    StartupRoad::Neighbours n = recording();
    n.searchInterfaces = [] {
        // As the search does: the output clock is held while it looks.
        frmPlayBackManager::instance().HiResTimer1.stop();
        // The text is added to the road's own hardware message, which is why the expected box is
        // the two joined together.
        throw DeskError(QStringLiteral("Device not opened"));
    };
    StartupRoad road(n);
    road.run();
    dialogs().ok();
    EXPECT_EQ(road.runHardwareSteps(), StartupRoad::Outcome::HardwareError);
    EXPECT_EQ(
        dialogs().messages(), (std::vector<QString> {StartupRoad::kHardwareError + "Device not opened"}));
    EXPECT_EQ(artNetStarts, 1) << "Art-Net runs on without the interface";
    EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.isActive()) << "so does the output clock";
    EXPECT_EQ(IniFile::readString(iniPath(), "Status", "currentMode", ""), userModes::kUserOnly);
}

// The flag is on the desk after run; the frame is checked after the hardware steps.
TEST_F(StartupRoadTest, OneConsoleModeTakesTheFrameOffTheMainWindow)
{
    write("InterfaceType", "oneConsole", "True");
    StartupRoad road(recording());
    road.run();
    EXPECT_TRUE(desk().oneConsole);
    road.runHardwareSteps();
    EXPECT_TRUE(frmPlayBackManager::instance().windowFlags().testFlag(Qt::FramelessWindowHint));
}

// Follows a named show from the file to the screen: icons, name colours, fixture types and the
// fixture list must all match the three pars that were saved.
TEST_F(StartupRoadTest, TheStartupShowsFixturesComeUpOnTheLayoutWithTheMirrorRunning)
{
    // A show of three patched pars, saved the way the desk saves it.
    tables::redimForMoreUniverses(desk(), 512);
    patch::PatchHooks hooks;
    hooks.refreshFixtureTypes = [] {
        layout::refreshLoadedFixtureTypes(desk(), [](int32_t f) { return layout::aliasIconName(desk(), f); });
    };
    test::patchFixturesOf(dialogs(), QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 3, hooks);
    ASSERT_EQ(desk().fixtureCount, 3);
    // Copied before the desk is reset, for comparison with the names on the icons. The list counts
    // from 0 and the fixtures from 1, hence the i - 1 below.
    const QStringList aliases {desk().fixtureAlias[1], desk().fixtureAlias[2], desk().fixtureAlias[3]};
    ASSERT_TRUE(showfile::saveShowFile(programPath(QStringLiteral("Configurations/Gala.QCF"))));
    resetDesk();
    write("StartupConfig", "File", "Gala.QCF");
    // Differs from the default of 16777215, so finding it on the icons shows that the setting was
    // used.
    write("Fixture Window", "BackColor", "8421504");

    StartupRoad::Neighbours n = recording();
    n.loadConfiguration = StartupRoad::deskNeighbours().loadConfiguration;
    StartupRoad road(n);
    ASSERT_EQ(road.run(), StartupRoad::Outcome::Running);

    fixture &layout = fixture::instance();
    ASSERT_EQ(desk().fixtureCount, 3);
    ASSERT_EQ(layout.iconCount(), 4) << "one icon per fixture besides the template";
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(layout.Flable[size_t(i)].myFixtureName, aliases[i - 1].trimmed());
        EXPECT_EQ(layout.Flable[size_t(i)].nameBackColour(), 8421504u) << "the stored name colour";
        // A start channel above 0 means that the fixture was placed in the patch again after the
        // load.
        EXPECT_GT(desk().fixtureStartChannel[i], 0) << "the fixture's type was found again";
    }
    EXPECT_EQ(layout.fixtureTextBackColor, QStringLiteral("8421504"));
    EXPECT_NE(qobject_cast<QMdiSubWindow *>(layout.parentWidget()), nullptr) << "a child of the main window";
    EXPECT_TRUE(layout.Simulation_timer.isActive());
    EXPECT_EQ(FixtureList::instance().rowCount(), 3);
}

// First starts with the show named in the settings and keeps the resulting bytes as a reference.
// Then the same show is picked in the open dialog, with no settings and with a missing show named,
// and must leave the desk in the same state.
TEST_F(StartupRoadTest, AShowChosenInTheOpenDialogComesUpAsAShowNamedInTheSettings)
{
    const QByteArray file = saveParShow(QStringLiteral("Gala.QCF"));
    const QString galaPath = programPath(QStringLiteral("Configurations/Gala.QCF"));

    // The reference: the same show named in quillmora.ini.
    write("StartupConfig", "File", "Gala.QCF");
    {
        StartupRoad road(loading());
        ASSERT_EQ(road.run(), StartupRoad::Outcome::Running);
    }
    const QByteArray named = deskAsShowFile();
    const int32_t namedIcons = fixture::instance().iconCount();
    ASSERT_EQ(desk().channelAttribute[1], QStringLiteral("dimmer"));

    struct Case {
        const char *name;
        QString iniNames; // empty: no quillmora.ini at all
    };
    for (const Case &c : {Case {"NoSettings", {}}, Case {"SettingsNameAMissingShow", "Gone.QCF"}}) {
        SCOPED_TRACE(c.name);
        StartupRoad::releaseInstanceLock();
        resetDesk();
        QFile::remove(iniPath());
        if (!c.iniNames.isEmpty())
            write("StartupConfig", "File", c.iniNames);
        dialogs().clearRecord();
        StartupRoad road(loading());
        ASSERT_EQ(road.run(), StartupRoad::Outcome::Running);
        EXPECT_TRUE(dialogs().shown().empty());
        // The notice about the missing show comes before the open dialog, so its ok has to be
        // queued ahead of the file.
        if (!c.iniNames.isEmpty())
            dialogs().ok(); // the named show is missing
        dialogs().file(galaPath);
        ASSERT_EQ(road.runHardwareSteps(), StartupRoad::Outcome::Running);

        // One box without settings, the open dialog; two with a missing show, the notice and then
        // the dialog.
        ASSERT_EQ(dialogs().shown().size(), c.iniNames.isEmpty() ? 1u : 2u);
        EXPECT_EQ(dialogs().shown().back().kind, test::ScriptedDialogService::Kind::OpenFile)
            << "the open dialog comes after what the road had to say";
        EXPECT_EQ(desk().showFileName, QStringLiteral("Gala.QCF"));
        EXPECT_EQ(desk().fixtureCount, 3);
        EXPECT_EQ(desk().channelAttribute[1], QStringLiteral("dimmer"));
        // Channel 12 is the fourth and last channel of the third par, so the whole patch has come
        // back and not just its beginning.
        EXPECT_EQ(desk().channelAttribute[12], QStringLiteral("blue"));
        EXPECT_EQ(fixture::instance().iconCount(), namedIcons);
        EXPECT_EQ(FixtureList::instance().rowCount(), 3);
        EXPECT_TRUE(deskAsShowFile() == named) << "the desk holds what a named start-up gives";
        EXPECT_TRUE(test::readFile(galaPath) == file) << "the file is as the operator left it";

        // The next quiet save stores the show with its patch.
        ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
        resetDesk();
        ASSERT_TRUE(showfile::loadShowFile(galaPath));
        EXPECT_EQ(desk().channelAttribute[1], QStringLiteral("dimmer"));
        EXPECT_EQ(desk().channelFixtureType[5], QStringLiteral("Par"));
        test::writeFile(galaPath, file); // the reference again for the next case
    }
}

// Loading a show in the hardware steps rebuilds windows after the desk has already settled in
// Playback Mode. The test makes sure that this rebuild brings neither the control palette nor the
// fixture layout to the screen.
TEST_F(StartupRoadTest, AShowChosenAtTheStartLeavesPlaybackModesButtonDeskUncovered)
{
    saveParShow(QStringLiteral("Gala.QCF"));
    StartupRoad road; // the desk's own neighbours throughout
    ASSERT_EQ(road.run(), StartupRoad::Outcome::Running);
    ASSERT_FALSE(frmTop::instance().inProgrammingMode());
    dialogs().file(programPath(QStringLiteral("Configurations/Gala.QCF")));
    ASSERT_EQ(road.runHardwareSteps(), StartupRoad::Outcome::Running);
    ASSERT_EQ(desk().showFileName, QStringLiteral("Gala.QCF"));

    EXPECT_FALSE(frmTop::instance().inProgrammingMode());
    QWidget &palette = frmTop::controlPalette();
    // A window inside a frame counts as shown only if the frame is visible too; one without a
    // parent is judged by itself.
    const auto shown
        = [](QWidget &w) { return w.isVisible() && (!w.parentWidget() || w.parentWidget()->isVisible()); };
    EXPECT_FALSE(shown(palette)) << "the control palette stands over the button desk";
    EXPECT_FALSE(shown(fixture::instance())) << "the fixture layout stands over the button desk";
    EXPECT_TRUE(shown(frmSequenceShortcuts::instance()));
}

// After a failed load the desk must forget the file's name. With the name kept, the quiet save
// that follows a patch would put the nearly empty desk over the operator's show.
TEST_F(StartupRoadTest, AStartupShowThatDoesNotLoadIsNeverWrittenOver)
{
    const QByteArray good = saveParShow(QStringLiteral("Gala.QCF"));
    const QString galaPath = programPath(QStringLiteral("Configurations/Gala.QCF"));
    struct Case {
        const char *name;
        QByteArray file;
    };
    // No bytes, the first half, and the full file with one extra zero byte. The last one shows
    // that the loader also refuses a file that is complete but too long.
    const Case cases[] = {
        {"Empty", QByteArray()},
        {"Truncated", good.left(good.size() / 2)},
        {"Damaged", good + QByteArray(1, '\0')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartupRoad::releaseInstanceLock();
        resetDesk();
        test::writeFile(galaPath, c.file);
        write("StartupConfig", "File", "Gala.QCF");
        dialogs().clearRecord();
        StartupRoad road(loading());
        ASSERT_EQ(road.run(), StartupRoad::Outcome::Running);
        EXPECT_TRUE(dialogs().shown().empty());
        dialogs().ok(); // the loader's "Error loading Configuration File ..."
        ASSERT_EQ(road.runHardwareSteps(), StartupRoad::Outcome::Running);
        ASSERT_EQ(dialogs().messages().size(), 1u);
        EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Error loading Configuration File ")));
        // This is what protects the file: without a name a quiet save has nowhere to write.
        EXPECT_TRUE(desk().showFileName.isEmpty()) << "the desk starts on an unnamed show";
        EXPECT_TRUE(desk().currentShowName.isEmpty());
        EXPECT_EQ(IniFile::readString(iniPath(), "StartupConfig", "File", ""), QStringLiteral("Gala.QCF"));

        // A patch saves quietly; so does a patch that is refused.
        patch::PatchHooks hooks;
        test::patchFixturesOf(
            dialogs(), QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 2, hooks);
        ASSERT_EQ(desk().fixtureCount, 2);
        // Asks for channel 1, which the patch above has taken with its eight channels, so it must
        // be refused. The refusal must leave the file alone just as the successful patch does.
        patch::PatchRequest refused;
        refused.editor.channelCountText = QStringLiteral("1");
        refused.editor.nameText = QStringLiteral("Dim");
        refused.editor.grid.push_back({QStringLiteral("Channel:"), QStringLiteral("dimmer")});
        refused.startText = QStringLiteral("1");
        refused.countText = QStringLiteral("1");
        refused.viewCaption = refused.view = QStringLiteral("View 1");
        refused.layoutWidthTwips = 12000;
        dialogs().ok().ok(); // channel 1 is taken: two messages
        EXPECT_EQ(patch::patchFixtures(refused, hooks).end, patch::PatchEnd::Refused);

        EXPECT_TRUE(test::readFile(galaPath) == c.file) << "the operator's file stays as it was";
        // One file in the folder: the quiet saves did not create one under another name either.
        EXPECT_EQ(QDir(programPath(QStringLiteral("Configurations"))).entryList(QDir::Files),
            QStringList {QStringLiteral("Gala.QCF")});
    }
}

// Uses the real neighbours throughout, with a show, Art-Net to the local machine and MIDI devices
// that cannot be listed. Nothing is queued on the dialogs, because no box is expected in either
// stage.
TEST_F(StartupRoadTest, ADeskStartingWithNobodyAtItOutputsItsShowBeforeAnyBoxIsShown)
{
    saveParShow(QStringLiteral("Gala.QCF"));
    write("StartupConfig", "File", "Gala.QCF");
    write("ArtNet", "Enabled", "True");
    write("ArtNet", "Destination", "127.0.0.1");
    // The MIDI devices cannot be listed, and the desk's own neighbours run the road.
    auto devices = std::make_unique<test::FakeMidiDevices>();
    devices->queryFails = true;
    installMidiDevices(std::move(devices));
    StartupRoad::Neighbours n = StartupRoad::deskNeighbours();
    StartupRoad road(n);
    ASSERT_EQ(road.run(), StartupRoad::Outcome::Running);
    EXPECT_TRUE(dialogs().shown().empty()) << "no box holds the start-up";
    EXPECT_EQ(desk().fixtureCount, 3);
    EXPECT_EQ(frmPlayBackManager::instance().DocumentCount, 8);
    // The output clock already runs after the first stage, ahead of the interface search and
    // Art-Net.
    EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.isActive());
    EXPECT_TRUE(road.hardwareTimer.isActive());

    EXPECT_EQ(road.runHardwareSteps(), StartupRoad::Outcome::Running);
    EXPECT_TRUE(Main::instance().artNetEnabled());
    EXPECT_EQ(art_->destinations, QStringList {QStringLiteral("127.0.0.1")});
    EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.isActive());
    // Art-Net's notice and a desk without MIDI are said on the status line, in no box,
    // after the show's line.
    EXPECT_TRUE(dialogs().messages().empty());
    // The parts of the status line are joined by " || ". At least four are needed: the program's
    // title, the show, the Art-Net notice and the MIDI notice.
    const QStringList status = frmPlayBackManager::instance().windowTitle().split(QStringLiteral(" || "));
    ASSERT_GE(status.size(), 4) << status.join(QStringLiteral(" || ")).toStdString();
    EXPECT_TRUE(status[0].startsWith(QStringLiteral("Quillmora Stage Doviziro Controller")))
        << status[0].toStdString();
    EXPECT_EQ(status[1], QStringLiteral("Show Name: Gala"));
    EXPECT_TRUE(status.contains(QStringLiteral("ArtNet Output Device Detected and Enabled")));
    // Exactly one entry, so the MIDI failure is said once even though the road has two stages.
    EXPECT_TRUE(status.filter(QStringLiteral("MIDI is unavailable")).size() == 1)
        << status.join(QStringLiteral(" || ")).toStdString();
    // MIDI is closed while the fake devices are still installed, then the fakes are taken out.
    frmTop::instance().closeMIDI();
    installMidiDevices(nullptr);
}

// The one input on offer is not chosen in the settings, so the road leaves MIDI closed without a
// message.
TEST_F(StartupRoadTest, WithoutAMidiDeviceTheRoadEndsWithNoBoxAndNothingLeftHeld)
{
    // The usual desk: no MIDI input attached and none chosen.
    auto devices = std::make_unique<test::FakeMidiDevices>();
    devices->inputs = {QStringLiteral("Midi Through")};
    devices->outputs = {QStringLiteral("Midi Through")};
    installMidiDevices(std::move(devices));
    saveParShow(QStringLiteral("Gala.QCF"));
    write("StartupConfig", "File", "Gala.QCF");
    StartupRoad road(StartupRoad::deskNeighbours());
    ASSERT_EQ(road.run(), StartupRoad::Outcome::Running);
    EXPECT_EQ(road.runHardwareSteps(), StartupRoad::Outcome::Running);
    EXPECT_TRUE(dialogs().messages().empty()) << "no box after the road";
    EXPECT_TRUE(frmTop::instance().midiInputName().isEmpty());
    // Nothing waits for a later release either: the next notice is a box at once.
    dialogs().ok();
    // Were notices still being held back after the road, this one would be kept and the message
    // list would stay empty.
    notices::report(QStringLiteral("next"));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {QStringLiteral("next")});
    frmTop::instance().closeMIDI();
    installMidiDevices(nullptr);
}

// A desk that starts with nobody at it, for each thing that can be wrong with what it
// reads: no box before the interface search and Art-Net have run and the output clock
// sends, the desk on an empty show (or on the settings it could read), the status line
// saying what failed, the boxes once the road is through, and the files as they were.
TEST_F(StartupRoadTest, ABadStartupShowOrDamagedSettingsHoldNoBoxBeforeTheOutputRuns)
{
    const QByteArray good = saveParShow(QStringLiteral("Gala.QCF"));
    const QString galaPath = programPath(QStringLiteral("Configurations/Gala.QCF"));
    const QByteArray outputOn = "[StartupConfig]\r\nFile=Gala.QCF\r\n[ArtNet]\r\nEnabled=True\r\n"
                                "Destination=127.0.0.1\r\n";
    // Ends in the middle of a key, as a file cut off while being written would. The sections
    // before the cut must still be used, so this case loads the show and starts Art-Net.
    const QByteArray cut = outputOn + "[Status]\r\ncurrentMode=User Only\r\n[Buttons]\r\nWidth=2000\r\nHeig";
    QByteArray garbage;
    // The same bytes at each run, so a failure can be repeated. The formula gives 13, 151, 38 and
    // so on, with values from 0 to 250.
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919 + 13) % 251));
    const QString loadError = QStringLiteral("Error loading Configuration File ");
    const QString cancelled = loadError + QStringLiteral("Cancel was selected.");
    const QString artNetOn = QStringLiteral("ArtNet Output Device Detected and Enabled");
    const auto unusable = [](const char *section, const char *key, const char *value, const char *fallback) {
        return QStringLiteral("quillmora.ini [%1] \"%2\" holds \"%3\", which the desk cannot use; it takes "
                              "\"%4\" instead.")
            .arg(section, key, value, fallback);
    };

    struct Case {
        const char *name;
        std::optional<QByteArray> ini; // nothing: quillmora.ini is a folder, which cannot be read
        std::optional<QByteArray> show; // nothing: no show file
        bool artNet; // the settings that could be read enable Art-Net
        int32_t fixtures; // what the desk holds after the road
        std::vector<QString> boxes; // each box begins with its text, in this order
        bool asked; // the open dialog comes (and is cancelled) after the boxes
    };
    // The boxes are listed in the order they appear, which need not be the order in the file: in
    // SettingsOutOfRange the file has Main, Buttons, Fixture Window, and the messages come the
    // other way round.
    const std::vector<Case> cases {
        {"ShowMissing", outputOn, std::nullopt, true, 0,
            {StartupRoad::kStartupShowMissing.arg("Gala.QCF"), artNetOn, cancelled}, true},
        {"ShowTruncated", outputOn, good.left(good.size() / 2), true, 0, {loadError, artNetOn}, false},
        {"ShowGarbage", outputOn, garbage, true, 0, {loadError, artNetOn}, false},
        {"SettingsUnreadable", std::nullopt, good, false, 0, {StartupRoad::kSettingsUnreadable, cancelled},
            true},
        {"SettingsTruncated", cut, good, true, 3, {artNetOn}, false},
        {"SettingsGarbage", garbage, good, false, 0,
            {StartupRoad::kSettingsUnreadable + "no section of settings was found in it", cancelled}, true},
        {"SettingsOutOfRange",
            outputOn
                + "[Main]\r\nDMX Refresh Rate=99999999999\r\n[Buttons]\r\nWidth=1e300\r\n"
                  "[Fixture Window]\r\nBackColor=-99999999999\r\n",
            good, true, 3,
            {unusable("Fixture Window", "BackColor", "-99999999999", "16777215"),
                unusable("Buttons", "Width", "1e300", "1800"),
                unusable("Main", "DMX Refresh Rate", "99999999999", "50"), artNetOn},
            false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartupRoad::releaseInstanceLock();
        resetDesk();
        // The settings path may hold a file or, after SettingsUnreadable, a folder. The two calls
        // clear one each.
        QFile::remove(iniPath());
        QDir(iniPath()).removeRecursively();
        QFile::remove(galaPath);
        if (c.ini)
            test::writeFile(iniPath(), *c.ini);
        else
            ASSERT_TRUE(QDir().mkpath(iniPath()));
        if (c.show)
            test::writeFile(galaPath, *c.show);
        dialogs().clearRecord();
        art_->flushes.clear();

        // What happened, in order: the hardware steps and each dialog as it is shown. While
        // the first one waits, the output clock ticks as a real dialog's event loop lets it.
        QStringList log;
        size_t flushesUnderFirstBox = 0;
        bool clockUnderFirstBox = false;
        StartupRoad::Neighbours n = loading();
        n.addPlaybackControl = StartupRoad::deskNeighbours().addPlaybackControl;
        n.searchInterfaces = [&] {
            log << "search";
            Main::instance().clkBrevaneDmxDongle_Click();
        };
        // Calls the panel directly instead of the desk's own neighbour, so the Art-Net notice
        // arrives as a box. SettingsTruncated has no other box during which the output could be
        // watched.
        n.startArtNet = [&] {
            log << "artnet";
            Main::instance().startArtNet();
        };
        dialogs().whileShowing([&](const test::ScriptedDialogService::Shown &) {
            // Worked out before "dialog" is added to the log, otherwise the first box would
            // already look like a later one.
            const bool first = !log.contains(QStringLiteral("dialog"));
            log << "dialog";
            if (!first)
                return;
            auto &manager = frmPlayBackManager::instance();
            clockUnderFirstBox = manager.HiResTimer1.isActive();
            const size_t before = art_->flushes.size();
            // Three ticks by hand. With Art-Net on, each sends one flush, so the count must be 3;
            // with it off the count stays 0.
            for (int i = 0; i < 3; ++i)
                manager.HiResTimer1_Timer();
            flushesUnderFirstBox = art_->flushes.size() - before;
        });

        StartupRoad road(n);
        road.run();
        EXPECT_TRUE(dialogs().shown().empty()) << "no box holds the start-up";
        EXPECT_EQ(frmPlayBackManager::instance().DocumentCount, 8);
        EXPECT_TRUE(road.hardwareTimer.isActive());
        // One ok for each box, and where a show is asked for, the cancel just before the last one,
        // since that last box is the loader's reply to it. ShowMissing has three boxes, so the
        // queue is ok, ok, cancel, ok.
        for (size_t b = 0; b < c.boxes.size(); ++b) {
            if (c.asked && b + 1 == c.boxes.size())
                dialogs().cancelFile();
            dialogs().ok();
        }
        road.runHardwareSteps();
        // The callback refers to variables of this round, which are gone when the loop moves on.
        dialogs().whileShowing({});

        // The output came first.
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.first(), QStringLiteral("search"));
        if (c.artNet) {
            EXPECT_EQ(log.mid(0, 2), (QStringList {"search", "artnet"}));
        }
        EXPECT_TRUE(clockUnderFirstBox);
        EXPECT_EQ(Main::instance().artNetEnabled(), c.artNet);
        EXPECT_EQ(flushesUnderFirstBox, c.artNet ? 3u : 0u) << "Art-Net frames leave while the box waits";

        // Then the boxes, and the question for a show when none came up by its name.
        const std::vector<QString> messages = dialogs().messages();
        ASSERT_EQ(messages.size(), c.boxes.size());
        for (size_t b = 0; b < c.boxes.size(); ++b)
            EXPECT_TRUE(messages[b].startsWith(c.boxes[b])) << messages[b].toStdString();
        // The open dialog is a box without a message. For ShowMissing that makes four boxes for
        // three messages, with the dialog at index 2, just before the loader's reply.
        EXPECT_EQ(dialogs().shown().size(), c.boxes.size() + (c.asked ? 1 : 0));
        if (c.asked) {
            EXPECT_EQ(
                dialogs().shown()[c.boxes.size() - 1].kind, test::ScriptedDialogService::Kind::OpenFile);
        }
        // The status line says what went wrong (the question's own answer apart).
        if (c.boxes.front() != artNetOn) {
            EXPECT_TRUE(frmPlayBackManager::instance().windowTitle().startsWith(c.boxes.front()))
                << frmPlayBackManager::instance().windowTitle().toStdString();
        }

        EXPECT_EQ(desk().fixtureCount, c.fixtures);
        if (c.fixtures == 0) {
            EXPECT_TRUE(desk().showFileName.isEmpty()) << "an empty show has no name";
        }
        // The files stay as they were.
        if (c.ini) {
            EXPECT_TRUE(test::readFile(iniPath()) == *c.ini);
        } else {
            EXPECT_TRUE(QFileInfo(iniPath()).isDir());
        }
        if (c.show) {
            EXPECT_TRUE(test::readFile(galaPath) == *c.show);
        } else {
            EXPECT_FALSE(QFile::exists(galaPath));
        }
        // Counts the files too, so a show saved under some other name would be noticed.
        EXPECT_EQ(QDir(programPath(QStringLiteral("Configurations"))).entryList(QDir::Files).size(),
            c.show ? 1 : 0);
    }
    QDir(iniPath()).removeRecursively();
}

// A step that fails is said once the road is through, and the later steps still run:
// the desk outputs an empty show when the show's rebuild fails, and Art-Net starts when the
// buttons that were on cannot be pressed again.
TEST_F(StartupRoadTest, AStepThatFailsIsSaidAfterTheRoadAndTheOutputStillStarts)
{
    saveParShow(QStringLiteral("Gala.QCF"));
    write("StartupConfig", "File", "Gala.QCF");
    write("ArtNet", "Enabled", "True");
    write("ArtNet", "Destination", "127.0.0.1");
    // Read after the last setting is written, to show at the end that the failures changed nothing
    // in the file.
    const QByteArray settings = test::readFile(iniPath());
    StartupRoad::Neighbours n = loading();
    n.addPlaybackControl = StartupRoad::deskNeighbours().addPlaybackControl;
    n.startArtNet = StartupRoad::deskNeighbours().startArtNet;
    bool rebuildFails = true;
    n.rebuildAroundShow = [&] {
        // exchange returns the old value and sets false, so just the first rebuild fails. A later
        // call, for the empty show that takes its place, reaches the real rebuild.
        if (std::exchange(rebuildFails, false))
            throw DeskError(QStringLiteral("No icon"));
        showmanagement::rebuildAroundShow();
    };
    n.restoreButtons = [] { throw DeskError(QStringLiteral("No page")); };

    StartupRoad road(n);
    // run reports the failed show but still finishes: the windows are built and the hardware timer
    // is started.
    EXPECT_EQ(road.run(), StartupRoad::Outcome::ShowError);
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(desk().fixtureCount, 0) << "no half of the show stays";
    EXPECT_TRUE(desk().showFileName.isEmpty());
    EXPECT_EQ(frmPlayBackManager::instance().DocumentCount, 8) << "the windows are built all the same";
    ASSERT_TRUE(road.hardwareTimer.isActive());

    bool artNetUnderFirstBox = false;
    dialogs().whileShowing([&](const test::ScriptedDialogService::Shown &) {
        artNetUnderFirstBox = artNetUnderFirstBox || Main::instance().artNetEnabled();
    });
    // One ok for each failure; the two boxes appear in the order in which the steps failed.
    dialogs().ok().ok();
    EXPECT_EQ(road.runHardwareSteps(), StartupRoad::Outcome::Running);
    dialogs().whileShowing({});
    EXPECT_TRUE(artNetUnderFirstBox);
    EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.isActive());
    // Art-Net's start is said on the status line; only the failures are boxes.
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {StartupRoad::kShowError + "No icon",
            "The buttons that were on at the last close could not be pressed again: No page"}));
    EXPECT_TRUE(frmPlayBackManager::instance().windowTitle().contains(
        QStringLiteral("ArtNet Output Device Detected and Enabled")));
    EXPECT_TRUE(test::readFile(iniPath()) == settings);
}
