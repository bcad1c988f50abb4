// The step-command executor: what each command text calls on the desk (against a
// recording desk), the commands that do nothing, the paths it refuses, and the desk's own
// scheduler, video window and playbacks reached through the real windows.
#include "cuelist/clsEventEngine.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "maintenance/frmMediaPlayer.h"
#include "scheduler/Scheduler.h"
#include "support/PlaybackFixture.h"
#include "support/PlaybackStart.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStringList>
#include <map>

namespace quill {
namespace {

// Records every call as one line of text.
class RecordingDesk final : public StepCommandDesk {
public:
    QStringList calls;
    std::map<int32_t, int32_t> dimmers; // the playbacks that exist, with their dimmers
    // Differs from the playback 3 that run() uses by default, so an expected 1 or 3 shows whether
    // a command took the desk's current playback or the one running the step.
    int32_t current = 1;

    // The verbs shared with the schedule; those no step command uses are recorded as such.
    int32_t playbackCount() override { return unused(QStringLiteral("playbackCount")), 0; }
    int32_t currentPlayback() override { return current; }
    void setCurrentPlayback(int32_t) override { unused(QStringLiteral("setCurrentPlayback")); }
    bool playSequence(int32_t, const QString &) override
    {
        return unused(QStringLiteral("playSequence")), false;
    }
    void stopPlayback(int32_t playback) override { calls << QStringLiteral("stop %1").arg(playback); }
    void togglePlaybackPause(int32_t playback) override { calls << QStringLiteral("pause %1").arg(playback); }
    bool playbackRunning(int32_t) override { return unused(QStringLiteral("playbackRunning")), false; }
    void blackOutPlayback(int32_t, bool, bool) override { unused(QStringLiteral("blackOutPlayback")); }
    void refreshDeskPage() override { calls << QStringLiteral("page"); }
    bool mediaPlaying(int) override { return unused(QStringLiteral("mediaPlaying")), false; }
    bool mediaFinished(int) override { return unused(QStringLiteral("mediaFinished")), false; }
    double mediaPosition(int) override { return unused(QStringLiteral("mediaPosition")), -1; }
    void setMediaPosition(int, double) override { unused(QStringLiteral("setMediaPosition")); }
    void startMedia(int, const QString &) override { unused(QStringLiteral("startMedia")); }
    void pauseMedia(int) override { unused(QStringLiteral("pauseMedia")); }
    void resumeMedia(int player) override { calls << QStringLiteral("media play %1").arg(player); }
    void stopMedia(int) override { unused(QStringLiteral("stopMedia")); }

    void playLoadedSequence(int16_t playback, bool fadeFrom, bool autoMode, bool fromStack) override
    {
        calls << QStringLiteral("play %1 fade=%2 auto=%3 stack=%4")
                     .arg(playback)
                     .arg(int(fadeFrom))
                     .arg(int(autoMode))
                     .arg(int(fromStack));
    }
    // For a playback that is not in the map the dimmer argument stays as it was and the result is
    // false; the engine then loads at 100.
    bool dimmerOf(int32_t playback, int32_t &dimmer) override
    {
        const auto it = dimmers.find(playback);
        if (it == dimmers.end())
            return false;
        dimmer = it->second;
        return true;
    }
    void clkAddPlaybackControl(
        int32_t forceNumber, bool fromMain, bool makeVisible, bool livePlayback) override
    {
        // The three flags are joined into one group, so 000 in an expected line means not from
        // main, not made visible, not live.
        calls << QStringLiteral("add %1 %2%3%4")
                     .arg(forceNumber)
                     .arg(int(fromMain))
                     .arg(int(makeVisible))
                     .arg(int(livePlayback));
    }
    void loadSequenceInDoc(int32_t &doc, const QString &sequenceName, bool doNotFadeCurrent, bool crossFade,
        int32_t dimmer) override
    {
        calls << QStringLiteral("load %1 %2 noFade=%3 cross=%4 dimmer=%5")
                     .arg(doc)
                     .arg(sequenceName)
                     .arg(int(doNotFadeCurrent))
                     .arg(int(crossFade))
                     .arg(dimmer);
    }
    void fadeFromCurrent(int16_t playback, int32_t step) override
    {
        calls << QStringLiteral("fade %1 to %2").arg(playback).arg(step);
    }
    void startSchedule(const QString &path) override { calls << QStringLiteral("schedule ") + path; }
    void loadMedia(const QString &path) override { calls << QStringLiteral("media ") + path; }
    void startAndLoadMedia(const QString &path, const QString &fromSequence) override
    {
        calls << QStringLiteral("media %1 for %2").arg(path, fromSequence);
    }
    void startAudioMatrix(const QString &matrixName, int32_t frontColor, int32_t backColor, int32_t eqType,
        int32_t playback) override
    {
        calls << QStringLiteral("matrix [%1] front=%2 back=%3 mode=%4 playback=%5")
                     .arg(matrixName)
                     .arg(frontColor)
                     .arg(backColor)
                     .arg(eqType)
                     .arg(playback);
    }
    void reportToOperator(const QString &text) override { calls << QStringLiteral("report ") + text; }

private:
    // Records instead of failing: a call to a verb that no step command should use adds a line
    // that no expected list holds, and the comparison shows its name.
    void unused(const QString &verb) { calls << QStringLiteral("unused ") + verb; }
};

class StepCommandTest : public test::PlaybackFixture {
protected:
    // Declared before the engine, which is constructed with it: members are built in this order
    // and destroyed in reverse.
    RecordingDesk recorder;
    clsEventEngine engine {recorder};

    // The calls made, one per line.
    std::string run(const QString &command, int32_t playback = 3, const QString &fromSequence = {})
    {
        // Each run starts with an empty list, so a loop over many commands checks each one by
        // itself, and an empty result means no call was made.
        recorder.calls.clear();
        engine.readAndExecuteEventString(command, playback, fromSequence);
        return lines(recorder.calls);
    }
    static std::string lines(const QStringList &calls) { return calls.join(QLatin1Char('\n')).toStdString(); }
    QString under(const QString &relative) { return QDir::cleanPath(programPath(relative)); }
    void makeFile(const QString &relative)
    {
        const QString path = programPath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
};

struct CommandCase {
    const char *command;
    QStringList calls; // by playback 3, with the desk's current playback 1
};

// The fields are the type, a name or path, a number (playback, step or colour), and a note or
// second colour. Numbers are read leniently: spaces inside are dropped, so "1 2" is 12; &H starts
// a hex number; halves go to the even number, so 2.5 gives 2 and 3.5 gives 4. For stop and pause
// an empty number means the playback running the step, and for stop so do 0 and -2.
TEST_F(StepCommandTest, EachCommandTextMakesItsCall)
{
    // Type 4 fades the desk's current playback, 1, though playback 3 runs the step, and does
    // nothing for an empty or zero step. The type is compared before rounding: 4.0 is type 4, but
    // 4.5 falls through to the matrix call with mode 4. A matrix colour below 0 becomes 0: &HFF00
    // as a 16-bit number is 65280 - 65536 = -256 and gives 0, while &H00FF00 gives 65280.
    const std::vector<CommandCase> cases = {
        {"0,,,", {"stop 3", "page"}},
        {"0,,5,", {"stop 5", "page"}},
        {"0,,-2,", {"stop 3", "page"}},
        {"0,, 0 ,", {"stop 3", "page"}},
        {" 0 ,,5,first note, second part", {"stop 5", "page"}},
        {"0,,&H5,", {"stop 5", "page"}},
        {"1,,2.5,", {"play 2 fade=1 auto=1 stack=0", "page"}},
        {"1,,3.5,", {"play 4 fade=1 auto=1 stack=0", "page"}},
        {"1,,1 2,", {"play 12 fade=1 auto=1 stack=0", "page"}},
        {"&H1,,2,", {"play 2 fade=1 auto=1 stack=0", "page"}},
        {"2,,1,", {"pause 1"}},
        {"2,,,", {"pause 3"}},
        {" 4 ,,7,", {"fade 1 to 7"}},
        {"4.0,,7,", {"fade 1 to 7"}},
        {"4,,,", {}},
        {"4,,0,", {}},
        {"7,,,", {"media play 1", "page"}},
        {"12,Stage Matrix,255,65280", {"matrix [Stage Matrix] front=255 back=65280 mode=12 playback=3"}},
        // Four hex digits read as a 16-bit number, so a colour is written with six.
        {"12, Stage Matrix ,&HFF,&H00FF00",
            {"matrix [ Stage Matrix ] front=255 back=65280 mode=12 playback=3"}},
        {"12,M,255,&HFF00", {"matrix [M] front=255 back=0 mode=12 playback=3"}},
        {"16,M,255,65280,ignored", {"matrix [M] front=255 back=65280 mode=16 playback=3"}},
        {"9,M,,", {"matrix [M] front=0 back=0 mode=9 playback=3"}},
        {"9,M,255,-4", {"matrix [M] front=255 back=0 mode=9 playback=3"}},
        {"17,M,1,2", {"matrix [M] front=1 back=2 mode=17 playback=3"}},
        {"4.5,,7,", {"matrix [] front=7 back=0 mode=4 playback=3"}},
    };
    // Stop, play and media play are followed by a page refresh; pause, fade and the matrix are
    // not.
    for (const CommandCase &c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(run(QString::fromUtf8(c.command)), lines(c.calls));
    }
}

TEST_F(StepCommandTest, AnEmptyCommandDoesNothingAtAll)
{
    // The type field decides: once it is blank after trimming, a 5 or a note in the later fields
    // does not make a command.
    for (const char *command : {"", "   ", ",,,", " ,,5,", "\t,,,note"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(run(QString::fromUtf8(command)), "");
    }
}

TEST_F(StepCommandTest, ATypeThatIsNotANumberIsAnErrorForTheStepAdvance)
{
    // A leading number is not enough: 12abc must not run as type 12.
    for (const char *command : {"abc,,3,", "12abc,,3,", "1.2.3,,,"}) {
        SCOPED_TRACE(command);
        recorder.calls.clear();
        // The error leaves the engine as a DeskError for the caller to handle, and the empty list
        // shows that it comes before any recorded call on the desk.
        EXPECT_THROW(engine.readAndExecuteEventString(QString::fromUtf8(command), 3, {}), DeskError);
        EXPECT_TRUE(recorder.calls.isEmpty());
    }
}

TEST_F(StepCommandTest, LoadAndStartKeepsTheTargetsDimmerOrStartsANewOneAtFull)
{
    const QString file = under(QStringLiteral("Sequences/Show/Intro.QSQ"));
    // Playback 6 is unknown to the recorder, even after the add call, which is just logged there,
    // so the load gets 100. The test does not create the file, and its path is still resolved
    // under Sequences.
    EXPECT_EQ(run(QStringLiteral("3,Show\\Intro.QSQ,6,")),
        lines({"add 6 000", "load 6 " + file + " noFade=0 cross=0 dimmer=100", "page"}));
    recorder.dimmers[6] = 70;
    EXPECT_EQ(run(QStringLiteral("3,Show\\Intro.QSQ,6,")),
        lines({"add 6 000", "load 6 " + file + " noFade=0 cross=0 dimmer=70", "page"}));
    // A dimmer of 0 is a value in its own right and must not be taken for a missing playback. The
    // empty third field sends the load to playback 3, which runs the step.
    recorder.dimmers[3] = 0;
    EXPECT_EQ(run(QStringLiteral("3,Show\\Intro.QSQ,,")),
        lines({"add 3 000", "load 3 " + file + " noFade=0 cross=0 dimmer=0", "page"}))
        << "a playback dimmed by the operator stays dimmed";
}

TEST_F(StepCommandTest, PathsAreFoundUnderTheShowFoldersAndTheProgramFolder)
{
    makeFile(QStringLiteral("Sequences/Show/clip.mp4"));
    makeFile(QStringLiteral("Media/loop.mp4"));
    const QString clip = under(QStringLiteral("Sequences/Show/clip.mp4"));
    // Both slash styles work, and letter case is ignored, with the path returned as the disk
    // spells it. Media\loop.mp4 is found from the program folder, ..\Media\loop.mp4 from
    // Sequences: it climbs out of that folder but stays inside the program folder. The file
    // new.mp4 does not exist and resolves below Sequences. An empty path is passed on empty, not
    // turned into a folder.
    const struct {
        const char *command;
        QString call;
    } cases[] = {
        {"6,Show\\clip.mp4,,", "media " + clip},
        {"6,show\\CLIP.MP4,,", "media " + clip},
        {"6,Show/clip.mp4,,", "media " + clip},
        {"6,Sequences\\Show\\clip.mp4,,", "media " + clip},
        {"6,Media\\loop.mp4,,", "media " + under(QStringLiteral("Media/loop.mp4"))},
        {"6,..\\Media\\loop.mp4,,", "media " + under(QStringLiteral("Media/loop.mp4"))},
        {"6,Show\\new.mp4,,", "media " + under(QStringLiteral("Sequences/Show/new.mp4"))},
        {"5,Show\\Day.QSC,,", "schedule " + under(QStringLiteral("Sequences/Show/Day.QSC"))},
        {"5,,,", "schedule "},
        {"6,,,", "media "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(run(QString::fromUtf8(c.command)), lines({c.call, "page"}));
    }
    // Type 8 gets an absolute path here, accepted because it lies in the program folder. It also
    // passes on the calling sequence; the 100 and the note leave no trace in the call.
    EXPECT_EQ(run(QStringLiteral("8,") + clip + QStringLiteral(",100,Auto Insert From Wizard"), 3,
                  QStringLiteral("Intro.QSQ")),
        lines({"media " + clip + " for Intro.QSQ", "page"}));
}

TEST_F(StepCommandTest, WebAddressesAndPathsOutOfTheProgramFolderAreRefused)
{
    // An absolute path beside the program folder with the dots already resolved, so a search for
    // .. in the text alone would not catch it.
    const QString outside = QDir::cleanPath(programPath(QStringLiteral("../elsewhere.mp4")));
    QDir().mkpath(programPath(QStringLiteral("Sequences/Show")));
    // The link's own path lies inside the program folder while its target does not, so links have
    // to be followed before the location is judged. The folder is made first because a link needs
    // an existing parent.
    ASSERT_TRUE(QFile::link(QDir::tempPath(), programPath(QStringLiteral("Sequences/Show/link"))));
    const struct {
        const char *command;
        const char *named;
        bool web;
    } cases[] = {
        {"3,http://example.com/Intro.QSQ,6,", "http://example.com/Intro.QSQ", true},
        {"6, https://example.com/clip.mp4 ,,", "https://example.com/clip.mp4", true},
        {"8,file:///etc/passwd,,", "file:///etc/passwd", true},
        {"5,ftp://host/Day.QSC,,", "ftp://host/Day.QSC", true},
        {"6,..\\..\\etc\\passwd,,", "..\\..\\etc\\passwd", false},
        {"6,Show\\..\\..\\..\\x.mp4,,", "Show\\..\\..\\..\\x.mp4", false},
        {"8,/etc/passwd,,", "/etc/passwd", false},
        {"6,C:\\Media\\clip.mp4,,", "C:\\Media\\clip.mp4", false},
        {"6,\\\\server\\share\\clip.mp4,,", "\\\\server\\share\\clip.mp4", false},
        {"6,Show\\link,,", "Show\\link", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const QString why = c.web ? QStringLiteral("is a web address, not a file of the show")
                                  : QStringLiteral("lies outside the program folder");
        // The report must be the one call: a refused command neither loads nor refreshes the page.
        EXPECT_EQ(run(QString::fromUtf8(c.command)),
            QStringLiteral("report The step command of playback 3 was not carried out: \"%1\" %2.")
                .arg(QString::fromUtf8(c.named), why)
                .toStdString());
    }
    EXPECT_EQ(run(QStringLiteral("6,") + outside + QStringLiteral(",,")),
        QStringLiteral("report The step command of playback 3 was not carried out: \"%1\" lies outside the "
                       "program folder.")
            .arg(outside)
            .toStdString());
}

// ---- through the desk's own windows ----

class StepCommandDeskTest : public test::PlaybackFixture {
protected:
    clsEventEngine engine;
    void run(const QString &command, int32_t playback = 1, const QString &fromSequence = {})
    {
        engine.readAndExecuteEventString(command, playback, fromSequence);
    }
};

TEST_F(StepCommandDeskTest, PauseTwiceStopsThePlaybackAndLetsItRunAgain)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    // The pause command is a toggle, so the timer has to run first; otherwise the first command
    // would start it. Playback 2 runs the step, but the third field names playback 1 as the
    // target.
    p.engine().resume();
    run(QStringLiteral("2,,1,"), 2);
    EXPECT_EQ(p.engine().timerStatus(), 0);
    run(QStringLiteral("2,,1,"), 2);
    EXPECT_NE(p.engine().timerStatus(), 0);
}

TEST_F(StepCommandDeskTest, LoadAndStartMakesTheMissingPlaybackAndRedrawsThePage)
{
    desk().showFileName = QStringLiteral("Show.QCF");
    SequenceFile file;
    file.ownedChannels = QByteArray(512, '\0');
    SequenceStep step;
    step.levels = QByteArray(512, '\0');
    file.steps.push_back(step);
    const QString path = programPath(QStringLiteral("Sequences/Show/Intro.QSQ"));
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(writeSequenceFile(path, file));
    makePlayback(1, 2);
    const int32_t refreshes = frmSequenceShortcuts::instance().pageRefreshCount();

    run(QStringLiteral("3,Show\\Intro.QSQ,6,"));

    auto &manager = frmPlayBackManager::instance();
    // Two documents, not six: the target number is a label of the playback, not an index, which is
    // why it is looked up by number.
    ASSERT_EQ(manager.DocumentCount, 2);
    frmPlayBackControl *six = manager.playbackWithNumber(6);
    ASSERT_NE(six, nullptr);
    EXPECT_EQ(six->Caption(), QStringLiteral("Intro  ( Playback 6)''"));
    EXPECT_EQ(frmSequenceShortcuts::instance().pageRefreshCount(), refreshes + 1);
}

TEST_F(StepCommandDeskTest, ARefusedPathIsReportedAndRunsNothing)
{
    makePlayback(1, 2);
    // The answer to the message box has to be queued before the command runs, because the report
    // is shown within the call.
    dialogs().ok();
    const int32_t refreshes = frmSequenceShortcuts::instance().pageRefreshCount();
    run(QStringLiteral("3,http://example.com/Intro.QSQ,6,"));
    EXPECT_EQ(frmPlayBackManager::instance().DocumentCount, 1);
    EXPECT_EQ(frmSequenceShortcuts::instance().pageRefreshCount(), refreshes);
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {QStringLiteral("The step command of playback 1 was not carried out: "
                                              "\"http://example.com/Intro.QSQ\" is a web address, not a file "
                                              "of the show.")}));
}

// A looping cuelist passes its steps again and again: a refused command is said once per
// playback and command text, not on every pass.
TEST_F(StepCommandDeskTest, ARefusedCommandIsSaidOncePerPlaybackAndCommandOverManyPasses)
{
    const QString web = QStringLiteral("6,http://example.com/clip.mp4,,");
    const QString other = QStringLiteral("6,http://example.com/other.mp4,,");
    const auto refusal = [](int32_t playback, const char *named) {
        return QStringLiteral("The step command of playback %1 was not carried out: \"%2\" is a web "
                              "address, not a file of the show.")
            .arg(playback)
            .arg(QLatin1String(named));
    };
    // Ticks of the playback until its step 1 has come round `passes` times.
    const auto pass = [](frmPlayBackControl &p, int passes) {
        // A pass is counted when the step changes to 1 from another step, so several ticks on step
        // 1 count once and a start on it not at all.
        int seen = 0;
        int32_t last = p.cuelist().currentStep();
        // The limit of 100 ticks per pass, 10000 for 100 passes, ends the loop if the cuelist
        // stops, and the check on seen then fails.
        for (int t = 0; t < 100 * passes && seen < passes; ++t) {
            tick(p);
            const int32_t now = p.cuelist().currentStep();
            seen += now == 1 && last != 1 ? 1 : 0;
            last = now;
        }
        EXPECT_EQ(seen, passes) << "the cuelist stopped looping";
        EXPECT_TRUE(p.engine().timerStatus() == -1) << "a refusal does not stop the playback";
    };

    frmPlayBackControl &one = makePlayback(1, 2);
    one.cuelist().setCommand(1, web);
    test::startFrom(one, 1, 2);
    dialogs().ok(); // one answer: a second box would be a dialog nobody scripted
    pass(one, 100);
    EXPECT_EQ(dialogs().messages(), (std::vector<QString> {refusal(1, "http://example.com/clip.mp4")}));

    // An edited command is another command; the one said before stays quiet.
    one.cuelist().setCommand(2, other);
    // Step 1 keeps its refused command while step 2 has a new one. The 100 passes run both, yet
    // one box is expected.
    dialogs().ok();
    pass(one, 100);
    // Another playback running the same command is told of its own.
    frmPlayBackControl &two = makePlayback(2, 2);
    // Same text as on playback 1, so what was already said must be remembered by playback and text
    // together.
    two.cuelist().setCommand(1, web);
    test::startFrom(two, 1, 2);
    dialogs().ok();
    pass(two, 100);
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {refusal(1, "http://example.com/clip.mp4"),
            refusal(1, "http://example.com/other.mp4"), refusal(2, "http://example.com/clip.mp4")}));
}

TEST_F(StepCommandDeskTest, StartScheduleLoadsStartsAndShowsTheScheduler)
{
    // It loads as a schedule without events, which gives the status text below; the scheduler runs
    // all the same.
    test::writeFile(programPath(QStringLiteral("Sequences/Show/Day.QSC")), QByteArray()); // an empty schedule
    run(QStringLiteral("5,Show\\Day.QSC,,"));
    Scheduler &scheduler = Scheduler::instance();
    EXPECT_EQ(scheduler.currentScheduleFile,
        QDir::cleanPath(programPath(QStringLiteral("Sequences/Show/Day.QSC"))));
    EXPECT_TRUE(scheduler.scheduleRunning);
    EXPECT_EQ(scheduler.lblStatus->text(), QStringLiteral("No Events Active"));
    EXPECT_TRUE(scheduler.isVisible());
}

TEST_F(StepCommandDeskTest, StartScheduleWithoutAFileAsksForItAfterTheTick)
{
    const QString chosen = programPath(QStringLiteral("Sequences/Night.QSC"));
    test::writeFile(chosen, QByteArray());
    run(QStringLiteral("5,,,"));
    EXPECT_TRUE(dialogs().shown().empty()) << "nothing is asked inside the step";
    // Queued between the step and the posted events: the question is deferred, and its answer must
    // be there when it comes.
    dialogs().file(chosen);
    // No event loop runs in the test, so the deferred question has to be delivered by hand.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, QStringLiteral("Open Schedule File"));
    EXPECT_EQ(dialogs().shown()[0].file.filter, QStringLiteral("(*.QSC)|*.QSC"));
    EXPECT_EQ(Scheduler::instance().currentScheduleFile, chosen);
    EXPECT_TRUE(Scheduler::instance().scheduleRunning);
}

TEST_F(StepCommandDeskTest, MediaCommandsReachTheVideoWindowsFirstPlayer)
{
    const QString clip = programPath(QStringLiteral("Sequences/Show/clip.mp4"));
    QDir().mkpath(QFileInfo(clip).path());
    QFile f(clip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    frmMediaPlayer &video = frmMediaPlayer::instance();

    run(QStringLiteral("6,Show\\clip.mp4,,"));
    EXPECT_EQ(video.MediaPlayer1.URL, QDir::cleanPath(clip));
    // Type 6 loads without playing; it takes type 7 to start the player.
    EXPECT_EQ(video.MediaPlayer1.playRequests, 0);
    run(QStringLiteral("7,,,"));
    EXPECT_EQ(video.MediaPlayer1.playRequests, 1);
}

TEST_F(StepCommandDeskTest, StartAndLoadMediaBindsAFreePlayerToTheCallingSequence)
{
    // The file is created because a missing one would be bound but not loaded, as the end of the
    // test shows.
    const QString clip = QDir::cleanPath(programPath(QStringLiteral("Sequences/Show/clip.mp4")));
    QDir().mkpath(QFileInfo(clip).path());
    QFile f(clip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    frmMediaPlayer &video = frmMediaPlayer::instance();

    run(QStringLiteral("8,Show\\clip.mp4,100,Auto Insert From Wizard"), 1, QStringLiteral("Intro.QSQ"));
    // A fresh video window shows its first player; the hidden second one takes the file.
    EXPECT_EQ(video.MediaPlayer2.boundSequence, QStringLiteral("Intro.QSQ"));
    EXPECT_EQ(video.MediaPlayer2.URL, clip);
    EXPECT_TRUE(video.MediaPlayer2.playing);
    EXPECT_EQ(video.MediaPlayer1.boundSequence, QString()) << "the first player stays free";

    // Once the second is on the window, the next sequence goes to the first.
    video.MediaPlayer1.Visible = false;
    video.MediaPlayer2.Visible = true;
    // The test swaps the visible player by hand. The hidden one is chosen, so a new file does not
    // replace the one on the window.
    video.setFileName(clip, QStringLiteral("Outro.QSQ"));
    EXPECT_EQ(video.MediaPlayer2.boundSequence, QStringLiteral("Intro.QSQ"));
    EXPECT_EQ(video.MediaPlayer1.URL, clip);
    EXPECT_EQ(video.MediaPlayer1.playRequests, 1);

    // A file that does not exist is bound but neither loaded nor played.
    video.MediaPlayer1.Visible = true;
    video.MediaPlayer2.Visible = false;
    video.setFileName(programPath(QStringLiteral("missing.mp4")), QStringLiteral("Other.QSQ"));
    EXPECT_EQ(video.MediaPlayer2.boundFile, programPath(QStringLiteral("missing.mp4")));
    // The binding is new, but the URL and the single play request are left from the first command,
    // so the bound file and the loaded file can differ.
    EXPECT_EQ(video.MediaPlayer2.URL, clip);
    EXPECT_EQ(video.MediaPlayer2.playRequests, 1);
}

} // namespace
} // namespace quill
