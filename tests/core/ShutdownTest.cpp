/*
 * Checks how the program ends, both through shutdown::closeProgram, called directly with callbacks
 * and plain values, and through the Main panel. A test first queues answers on the scripted
 * dialogs, then runs the close, then compares the boxes shown, the saves made and the outcome. The
 * close writes back to the two unsaved-work flags it is handed, so the tests read their own
 * variables afterwards. setProgramEnd puts a test's own handler in place of the real end, which
 * lets a confirmed close return to the test. The later tests add an end ordered by the system and
 * settings writes carried out on another thread.
 */
#include "show/Shutdown.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "core/ShowFile.h"
#include "desk/frmSequenceShortcuts.h"
#include "masters/frmStrobe.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "show/UserModes.h"
#include "show/WindowRegistry.h"
#include "support/DeskFixture.h"
#include "support/FakeArtNetOutput.h"
#include "support/FakePowerControl.h"
#include "support/FileFaults.h"
#include "support/PatchHelpers.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QStringList>
#include <QTcpServer>
#include <QTest>

using namespace quill;
using shutdown::Outcome;
using A = DialogAnswer;

namespace {

// One row of the table: the members down to answers are the input, the rest is what must hold
// after the close. The rows fill it by position, so a member added in the middle shifts the values
// of each row.
struct Case {
    const char *name;
    QString mode;
    bool showChanged;
    bool sequenceCreated;
    bool oneConsole;
    bool showSaves; // whether the show's save succeeds
    std::vector<A> answers;
    // expected
    QStringList questions; // texts shown, in order
    // Saves attempted, not saves that worked: the callback records itself before it reports its
    // result, so the row with the failing show save still expects "show" here.
    QStringList saved; // "show", "sequence 3"
    Outcome outcome;
    // False after a save as well as after work was dropped; still true where the close stopped
    // before that work was settled.
    bool showChangedAfter;
    bool sequenceCreatedAfter;
    bool poweredOff;
};

const QString Q_SHOW = shutdown::kShowQuestion;
const QString Q_SEQ = shutdown::kSequenceQuestion;
const QString Q_QUIT = shutdown::kQuitQuestion;
const QString PU = userModes::kProgrammerUser;

// Built at the first call, when the constants above that its rows copy already exist. A row reads
// like this: ShowYesSavesAndStillAsksForTheSequence starts with both flags true, its three Yes
// answers meet the show, sequence and quit questions in that order, both saves run, both flags
// fall and the outcome is Ended.
const std::vector<Case> &cases()
{
    // The Playback Only and User Only rows show that those modes skip both save questions. In the
    // User Only row the quit question gets a No, so the program runs on, yet both flags are false
    // afterwards: the unsaved work is given up whatever the operator answers.
    static const std::vector<Case> c {
        {"NothingUnsavedYesEnds", PU, false, false, false, true, {A::Yes}, {Q_QUIT}, {}, Outcome::Ended,
            false, false, false},
        {"NothingUnsavedNoRunsOn", PU, false, false, false, true, {A::No}, {Q_QUIT}, {}, Outcome::Declined,
            false, false, false},
        {"ShowYesSavesAndStillAsksForTheSequence", PU, true, true, false, true, {A::Yes, A::Yes, A::Yes},
            {Q_SHOW, Q_SEQ, Q_QUIT}, {"show", "sequence 3"}, Outcome::Ended, false, false, false},
        {"ShowNoDropsOnlyTheShow", PU, true, true, false, true, {A::No, A::No, A::Yes},
            {Q_SHOW, Q_SEQ, Q_QUIT}, {}, Outcome::Ended, false, false, false},
        {"ShowCancelStopsBeforeTheSequenceQuestion", PU, true, true, false, true, {A::Cancel}, {Q_SHOW}, {},
            Outcome::Cancelled, true, true, false},
        {"AFailedShowSaveKeepsTheFlagAndTheProgram", PU, true, false, false, false, {A::Yes}, {Q_SHOW},
            {"show"}, Outcome::Cancelled, true, false, false},
        {"OnlyASequenceYesSavesIt", PU, false, true, false, true, {A::Yes, A::Yes}, {Q_SEQ, Q_QUIT},
            {"sequence 3"}, Outcome::Ended, false, false, false},
        {"SequenceCancelRunsOn", PU, false, true, false, true, {A::Cancel}, {Q_SEQ}, {}, Outcome::Cancelled,
            false, true, false},
        {"PlaybackOnlyDropsEverythingWithoutAsking", userModes::kPlaybackOnly, true, true, false, true,
            {A::Yes}, {Q_QUIT}, {}, Outcome::Ended, false, false, false},
        {"UserOnlyDropsEverythingWithoutAsking", userModes::kUserOnly, true, true, false, true, {A::No},
            {Q_QUIT}, {}, Outcome::Declined, false, false, false},
        {"OneConsoleSwitchesTheComputerOffOnYes", PU, false, false, true, true, {A::Yes}, {Q_QUIT}, {},
            Outcome::Ended, false, false, true},
        {"OneConsoleNoKeepsTheComputerOn", PU, false, false, true, true, {A::No}, {Q_QUIT}, {},
            Outcome::Declined, false, false, false},
    };
    return c;
}

} // namespace

// Installs a counting power control, so a one-console close adds to a number instead of switching
// off the computer the tests run on.
class ShutdownTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        auto power = std::make_unique<test::FakePowerControl>();
        // Taken before the move, because the unique_ptr is empty afterwards. The installed slot
        // owns the fake, so power_ is for use only until TearDown replaces it.
        power_ = power.get();
        installPowerControl(std::move(power));
    }
    void TearDown() override
    {
        installPowerControl(nullptr);
        // A test's handler may capture a counter of the test body by reference, and that body has
        // returned by now. Clearing the handler keeps a later close from writing to a dead
        // variable.
        shutdown::setProgramEnd({});
        DeskFixture::TearDown();
    }
    test::FakePowerControl *power_ = nullptr;
};

// Runs the rows one after another on the same desk and settings file. The dialog record and the
// power count outlive a row and are cleared by hand; the other recorders are locals of the loop
// body and start fresh.
TEST_F(ShutdownTest, EveryQuestionAndAnswerOfTheClose)
{
    for (const Case &c : cases()) {
        // Names the row in a failure message; the checks below share their lines between the rows,
        // so a line number alone would not tell which one failed.
        SCOPED_TRACE(c.name);
        dialogs().clearRecord();
        power_->powerOffs = 0;
        for (A a : c.answers)
            dialogs().answer(a);
        // The row is const and the close changes the flags, so it works on copies. These are
        // compared with the After members below.
        bool showChanged = c.showChanged;
        bool sequenceCreated = c.sequenceCreated;
        QStringList saved;
        QStringList ending;
        int placesStored = 0;
        shutdown::Actions actions;
        actions.saveShow = [&] {
            saved << QStringLiteral("show");
            return c.showSaves;
        };
        // The number comes from the state handed to closeProgram below, where it is 3; hence
        // "sequence 3" in the table.
        actions.saveSequence = [&](int32_t p) {
            saved << QStringLiteral("sequence %1").arg(p);
            return true;
        };
        actions.savePanelPosition = [&] { ++placesStored; };
        // The end steps share one list, so the comparison below checks their order along with
        // their presence. endProgram has to be the last entry, as it stands for the end of the
        // process.
        actions.stopPlaybacks = [&] { ending << QStringLiteral("playbacks"); };
        actions.stopArtNet = [&] { ending << QStringLiteral("artnet"); };
        actions.closeInterfaces = [&] { ending << QStringLiteral("interfaces"); };
        actions.stopWebRemote = [&] { ending << QStringLiteral("web"); };
        actions.endProgram = [&] { ending << QStringLiteral("end"); };

        // The second member of the first argument is the path of a downloaded setup, empty here.
        // Within the state, the flags are written back, 3 is the sequence number, and the last
        // value decides whether a confirmed end also switches the computer off.
        const Outcome outcome = shutdown::closeProgram({true, {}},
            {c.mode, showChanged, sequenceCreated, 3, true, true, c.oneConsole}, actions, iniPath());

        QStringList shown;
        for (const QString &m : dialogs().messages())
            shown << m;
        EXPECT_EQ(shown, c.questions);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(showChanged, c.showChangedAfter);
        EXPECT_EQ(sequenceCreated, c.sequenceCreatedAfter);
        EXPECT_EQ(power_->powerOffs, c.poweredOff ? 1 : 0);
        EXPECT_EQ(placesStored, 1) << "the panel's place is stored on every road";
        // A close that was declined or cancelled must leave the list empty: stopping the playbacks
        // or Art-Net before the quit question is answered would cut off a show that then goes on.
        if (outcome == Outcome::Ended)
            EXPECT_EQ(ending, (QStringList {"playbacks", "artnet", "interfaces", "web", "end"}));
        else
            EXPECT_TRUE(ending.isEmpty());
        // The two true values ahead of oneConsole lead to 7 here. The next test passes false for
        // both and reads 0.
        EXPECT_EQ(IniFile::readString(iniPath(), "Interface", "On", "?"), QStringLiteral("7"));
    }
}

// Sets just the two save callbacks. The first test shows that the panel's place is stored on a
// declined close too, so the close has to pass over that callback when it is unset.
TEST_F(ShutdownTest, TheQuestionsCarryTheirTitlesAndButtons)
{
    dialogs().answer(A::Yes).answer(A::Yes).answer(A::No);
    bool showChanged = true;
    bool sequenceCreated = true;
    shutdown::Actions actions;
    actions.saveShow = [] { return true; };
    actions.saveSequence = [](int32_t) { return true; };
    shutdown::closeProgram({true, {}},
        {userModes::kProgrammerUser, showChanged, sequenceCreated, 1, false, false, false}, actions,
        iniPath());
    const auto &shown = dialogs().shown();
    // Ends the test unless three boxes were shown, since the lines below index the record.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Save Show/Configuration File?"));
    EXPECT_EQ(shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(shown[1].title, QStringLiteral("Save File?"));
    EXPECT_EQ(shown[1].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(shown[2].title, kProgramTitle);
    EXPECT_EQ(shown[2].buttons, MsgButtons::YesNo);
    EXPECT_EQ(IniFile::readString(iniPath(), "Interface", "On", "?"), QStringLiteral("0"));
}

// Two closes with a setup path. The first is cancelled at the show question and must not end the
// program. The second has nothing unsaved: a notice naming the setup comes first and takes the ok,
// then the quit question takes the Yes.
TEST_F(ShutdownTest, ADownloadedSetupIsNeverStartedAndTheCloseStaysCancellable)
{
    const QString setup = programPath(QStringLiteral("setup.exe"));
    dialogs().answer(A::Cancel);
    bool showChanged = true;
    bool sequenceCreated = false;
    shutdown::Actions actions;
    bool ended = false;
    actions.endProgram = [&] { ended = true; };
    EXPECT_EQ(shutdown::closeProgram({true, setup},
                  {userModes::kProgrammerUser, showChanged, sequenceCreated, 1, false, false, false}, actions,
                  iniPath()),
        Outcome::Cancelled);
    EXPECT_FALSE(ended);

    // Drops the first close's boxes, so that the message list below holds just the second close.
    dialogs().clearRecord();
    dialogs().ok().answer(A::Yes);
    showChanged = false;
    EXPECT_EQ(shutdown::closeProgram({true, setup},
                  {userModes::kProgrammerUser, showChanged, sequenceCreated, 1, false, false, false}, actions,
                  iniPath()),
        Outcome::Ended);
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {shutdown::kUpdateNotStarted + setup, shutdown::kQuitQuestion}));
    EXPECT_TRUE(ended);
    EXPECT_EQ(power_->powerOffs, 0);
}

// The same close through the panel, which reads its flags from the desk and brings its own
// callbacks.
TEST_F(ShutdownTest, ThePanelsCloseKeepsWorkItCannotSaveAndSwitchesOffOnlyAOneConsoleDesk)
{
    Main &panel = Main::instance();
    int ends = 0;
    shutdown::setProgramEnd([&] { ++ends; });

    // The sequence's saver is not built yet: a Yes cannot save, so the work and the
    // program stay.
    desk().sequenceCreated = true;
    dialogs().answer(A::Yes);
    panel.closeProgram(true, {});
    EXPECT_TRUE(desk().sequenceCreated);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(settings().value(QStringLiteral("Startup"), QStringLiteral("Main")).isEmpty(), false);

    dialogs().clearRecord();
    // Cleared by hand, because the close above kept the flag. Left set, it would bring the
    // sequence question back and use up the Yes meant for the quit question.
    desk().sequenceCreated = false;
    desk().oneConsole = true;
    dialogs().answer(A::Yes);
    panel.closeProgram(true, {});
    EXPECT_EQ(dialogs().messages(), (std::vector<QString> {shutdown::kQuitQuestion}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(power_->powerOffs, 1);
}

TEST_F(ShutdownTest, YesStopsTheWebRemoteAndThePanelsCloseRequestStopsItAndArtNet)
{
    // Port 0 lets the system pick a free port. The probe closes when the lambda returns, which
    // frees the number for the web remote.
    auto port = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return int32_t(probe.serverPort());
    };
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    int32_t first = port();
    buttonDesk.StartServer(first);
    ASSERT_EQ(buttonDesk.getPort(), first);
    shutdown::setProgramEnd([] {});
    dialogs().answer(A::No);
    Main::instance().closeProgram(true, {});
    EXPECT_EQ(buttonDesk.getPort(), first) << "No keeps the remote";
    dialogs().answer(A::Yes);
    Main::instance().closeProgram(true, {});
    EXPECT_EQ(buttonDesk.getPort(), 0);

    // The panel's own close request: Art-Net ends when on, the remote stops; it never refuses.
    auto art = std::make_unique<test::FakeArtNetOutput>();
    test::FakeArtNetOutput &artNet = *art;
    installArtNetOutput(std::move(art));
    int32_t second = port();
    buttonDesk.StartServer(second);
    Main::instance().artNetEnabled() = true;
    EXPECT_TRUE(Main::instance().close());
    EXPECT_EQ(artNet.ends, 1);
    EXPECT_FALSE(Main::instance().artNetEnabled());
    EXPECT_EQ(buttonDesk.getPort(), 0);
    // This fixture's TearDown does not put the Art-Net output back, so the test does it before the
    // next one runs.
    installArtNetOutput(nullptr);
}

// Two pars of four channels from channel 1 take channels 1 to 4 and 5 to 8, so channel 5 must read
// "dimmer" again after the reload at the end.
TEST_F(ShutdownTest, APatchOnAShowWithoutANameStaysUnsavedAndTheCloseAsksForAName)
{
    int ends = 0;
    shutdown::setProgramEnd([&] { ++ends; });
    tables::redimForMoreUniverses(desk(), 512);
    ASSERT_TRUE(desk().showFileName.isEmpty());
    test::patchFixturesOf(dialogs(), QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 2, {});
    ASSERT_EQ(desk().fixtureCount, 2);
    EXPECT_TRUE(QDir(programPath(QStringLiteral("Configurations"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(desk().showChanged) << "the patch was written nowhere";

    // Yes to the save: the show has no name yet, so the operator names it.
    const QString gig = programPath(QStringLiteral("Configurations/Gig.QCF"));
    dialogs().clearRecord();
    dialogs().answer(A::Yes).file(gig).answer(A::Yes);
    Main::instance().closeProgram(true, {});
    EXPECT_EQ(
        dialogs().messages(), (std::vector<QString> {shutdown::kShowQuestion, shutdown::kQuitQuestion}));
    // The file dialog has no entry among the messages, so two messages and three boxes belong
    // together.
    ASSERT_EQ(dialogs().shown().size(), 3u);
    EXPECT_EQ(dialogs().shown()[1].kind, test::ScriptedDialogService::Kind::SaveFile);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(desk().showChanged);
    EXPECT_EQ(desk().showFileName, QStringLiteral("Gig.QCF"));
    // Empties the desk, so the fixtures checked below can only have come from the file.
    resetDesk();
    ASSERT_TRUE(showfile::loadShowFile(gig));
    EXPECT_EQ(desk().fixtureCount, 2);
    EXPECT_EQ(desk().channelAttribute[5], QStringLiteral("dimmer"));
}

TEST_F(ShutdownTest, ASaveThatWritesNothingKeepsTheWorkAndTheProgram)
{
    int ends = 0;
    shutdown::setProgramEnd([&] { ++ends; });
    tables::redimForMoreUniverses(desk(), 512);
    test::patchFixturesOf(dialogs(), QStringLiteral("Par"), {"dimmer"}, 1, 1, {});
    ASSERT_TRUE(desk().showChanged);

    // The operator cancels the naming: nothing is written, nothing is lost, the desk runs on.
    dialogs().clearRecord();
    // A cancelled naming counts as a failed save: the close stops there and the quit question is
    // not reached.
    dialogs().answer(A::Yes).cancelFile();
    Main::instance().closeProgram(true, {});
    EXPECT_EQ(dialogs().messages(), (std::vector<QString> {shutdown::kShowQuestion}));
    EXPECT_TRUE(desk().showChanged);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(desk().fixtureCount, 1);
}

// The computer ends the desk (main() hands its SIGTERM, SIGHUP and SIGINT here): nothing is
// asked, the show and the sequence nobody saved stay unsaved, the values written behind
// land, and even a one-console desk leaves the computer's power to the computer. It also
// ends a desk whose operator's close is still asking.
TEST_F(ShutdownTest, TheComputersEndAsksNothingSavesNothingUnsavedAndNeverSwitchesOff)
{
    Main &panel = Main::instance();
    int ends = 0;
    shutdown::setProgramEnd([&] { ++ends; });
    // The mode matters here. In Playback Only or User Only the operator's close clears both flags,
    // so flags that stay true would mean something else.
    ASSERT_EQ(panel.userMode, userModes::kProgrammerUser);
    desk().showChanged = true;
    desk().sequenceCreated = true;
    desk().oneConsole = true;
    const QString pageFile = programPath(QStringLiteral("Page.ini"));
    iniWriteBehind().setValue(
        pageFile, QStringLiteral("Group 1"), QStringLiteral("SubMaster"), QStringLiteral("77"));

    panel.endForTheSystem();
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(power_->powerOffs, 0);
    EXPECT_TRUE(desk().showChanged) << "the show was not saved";
    EXPECT_TRUE(desk().sequenceCreated) << "the sequence was not saved";
    EXPECT_EQ(IniFile::readString(pageFile, "Group 1", "SubMaster", "?"), QStringLiteral("77"));
    EXPECT_EQ(IniFile::readString(iniPath(), "Interface", "On", "?"), QStringLiteral("0"));
}

TEST_F(ShutdownTest, TheComputersEndComesThroughWhileTheOperatorsCloseIsAsking)
{
    Main &panel = Main::instance();
    int ends = 0;
    shutdown::setProgramEnd([&] { ++ends; });
    desk().oneConsole = true;
    // Calls the system's end from inside the quit question, before the scripted No is returned.
    // The operator's close then resumes with its No, which must neither undo the end nor cause a
    // second one: ends stays at 1.
    dialogs().whileShowing([&panel](const test::ScriptedDialogService::Shown &) { panel.endForTheSystem(); });
    dialogs().answer(A::No);
    panel.closeProgram(true, {});
    dialogs().whileShowing({});
    EXPECT_EQ(dialogs().messages(), (std::vector<QString> {shutdown::kQuitQuestion}));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(power_->powerOffs, 0);
}

// A close the operator takes back (No to the quit question) leaves the synced write of
// quillmora.ini to the write-behind's thread, as the output goes on through the questions.
// Confirmed, the live masters' settings set at the end land with the program's last flush.
TEST_F(ShutdownTest, TheCloseHoldsTheOutputForNoSyncedWriteAndTheEndKeepsTheStrobeLevels)
{
    Main &panel = Main::instance();
    int ends = 0;
    shutdown::setProgramEnd([&] { ++ends; });
    panel.DMXDongle() = true;
    {
        const test::FileWriters writers(iniPath());
        dialogs().answer(A::No);
        panel.closeProgram(true, {});
        EXPECT_EQ(dialogs().messages(), (std::vector<QString> {shutdown::kQuitQuestion}));
        // Checked straight after the close returns: the value is still queued, so the close itself
        // has not waited for the file.
        EXPECT_TRUE(iniWriteBehind().hasPending(iniPath()));
        // Keeps the event loop running until the queue is empty, for five seconds at the most.
        QTRY_VERIFY_WITH_TIMEOUT(!iniWriteBehind().anyPending(), 5000);
        iniWriteBehind().settle();
        EXPECT_GT(writers.writes(), 0);
        EXPECT_EQ(writers.writesOnThisThread(), 0) << "the close waited for the disk";
    }
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(IniFile::readString(iniPath(), "Interface", "On", "?"), QStringLiteral("7"));

    frmStrobe &strobe = frmStrobe::instance();
    strobe.intensity->setValue(77);
    strobe.rate->setValue(40);
    // Turned off before the second close, so the stored value changes from 7 to 0 and shows that
    // this close wrote it.
    panel.DMXDongle() = false;
    dialogs().clearRecord();
    dialogs().answer(A::Yes);
    panel.closeProgram(true, {});
    ASSERT_EQ(ends, 1);
    // What the program runs last, however its loop ended.
    iniWriteBehind().flushAll();
    EXPECT_EQ(IniFile::readString(iniPath(), "Strobe", "Intensity", "?"), QStringLiteral("77"));
    EXPECT_EQ(IniFile::readString(iniPath(), "Strobe", "Rate", "?"), QStringLiteral("40"));
    EXPECT_EQ(IniFile::readString(iniPath(), "Interface", "On", "?"), QStringLiteral("0"));
}
