// The desk's playback set without a window: its playbacks run on the output clock's
// ticks, and what they send is what the main window's playbacks sent.
#include "cuelist/model/PlaybackSet.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "engine/model/clsBrevaneDongle.h"
#include "support/CoreDeskFixture.h"
#include "support/FrameTraceRecorder.h"
#include "support/Golden.h"
#include "support/PlaybackEntryState.h"
#include "support/PlaybackSetFixture.h"
#include "support/TestFiles.h"

#include "cuelist/model/PlaybackEntryCaption.h"
#include "cuelist/model/PlaybackEntryClaims.h"
#include "cuelist/model/PlaybackEntrySteps.h"
#include "cuelist/model/SequenceFile.h"
#include "cuelist/model/SequencePanel.h"
#include "palettes/model/PresetEventFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace quill::test {
namespace {

// The programming panel as a loading sequence tells it: what it was told, in order.
struct RecordingPanel final : SequencePanel {
    int32_t tablesSized = 0;
    std::vector<std::pair<int32_t, int32_t>> stepsTaken; // (playback, step)
    std::vector<DeskStepTables::StepTimes> timesTaken;
    std::vector<bool> motionFades;
    std::shared_ptr<EventCollection> edited;
    void sizeStepTables() override { ++tablesSized; }
    void takeStepTimes(int32_t playback, int32_t step, const DeskStepTables::StepTimes &times) override
    {
        stepsTaken.emplace_back(playback, step);
        timesTaken.push_back(times);
    }
    void showMotionFade(bool on) override { motionFades.push_back(on); }
    void editPresetEvents(const std::shared_ptr<EventCollection> &events) override { edited = events; }
};

// The panel is bound for the test's life only.
struct PanelBinding {
    explicit PanelBinding(SequencePanel &panel) { bindSequencePanel(&panel); }
    ~PanelBinding() { bindSequencePanel(nullptr); }
    PanelBinding(const PanelBinding &) = delete;
    PanelBinding &operator=(const PanelBinding &) = delete;
};

std::shared_ptr<clsEvent> presetEvent(const char *name, int32_t step)
{
    auto e = std::make_shared<clsEvent>();
    e->eventType = QStringLiteral("Color");
    e->eventFixtureNumbers = QStringLiteral("1,2,");
    e->eventName = QString::fromLatin1(name);
    e->eventStepNumber = step;
    return e;
}

struct ChaseStep {
    std::vector<std::pair<int32_t, int32_t>> levels; // (channel, level); others 0
    float follow = 0;
};

class PlaybackSetTest : public PlaybackSetFixture {
protected:
    // The cuelist as a sequence file with Auto Trigger and the steps' own times fills it,
    // its channels claimed by the playback.
    static void loadChase(PlaybackSet::Entry &p, const std::vector<ChaseStep> &steps)
    {
        const auto count = int32_t(steps.size());
        p.engine.renumber(p.number);
        p.cuelist.resize(count + 5, 512);
        p.engine.resizeChannels(512);
        p.cuelist.setStepCount(count);
        for (int32_t s = 1; s <= count; ++s) {
            const ChaseStep &in = steps[size_t(s - 1)];
            for (const auto &[c, level] : in.levels) {
                p.cuelist.setLevel(c, s, level);
                p.cuelist.setInSequence(c, true);
                desk().channelOwnerPlayback[c] = int16_t(p.number);
            }
            p.cuelist.setFadeUpTime(s, 0.1f);
            p.cuelist.setFadeDownTime(s, 0.1f);
            p.cuelist.setFollowTime(s, in.follow);
        }
    }

    // The chase of the golden trace: three steps, the second with a follow time, channel 4
    // held throughout.
    static std::vector<ChaseStep> threeStepChase()
    {
        return {
            {.levels = {{1, 255}, {4, 60}}},
            {.levels = {{2, 255}, {4, 60}}, .follow = 0.1f},
            {.levels = {{3, 200}, {4, 60}}},
        };
    }

    // The chase written as the desk saves it, in a folder of the case's own; its path.
    QString writeChase()
    {
        EXPECT_TRUE(folder_.isValid());
        const QString path = folder_.filePath(QStringLiteral("Chase.QSQ"));
        writeFile(path, encodeSequence(chaseFile(threeStepChase())));
        return path;
    }
    QTemporaryDir folder_;

    // GO from the dark stage: a cut to step 1, then the engine runs.
    static void go(PlaybackSet::Entry &p)
    {
        p.engine.takeClockInterval(outputClock().timer().interval());
        p.engine.fadeFromCurrent(1, false, 0, true);
        p.engine.calculateStepFadeValues();
        p.engine.go();
    }

    // GO, then a second of the clock's ticks as the chase trace records them.
    QByteArray chaseTrace(PlaybackSet::Entry &p)
    {
        FrameTraceRecorder trace(QStringLiteral("three-step chase"), 4);
        trace.watchUsb(fakePort().interface(0), 1);
        trace.watchArtNet(fakeArtNet());
        trace.note(QStringLiteral("Chase loaded into playback 1 and started"));
        go(p);
        for (int i = 0; i < 20; ++i) {
            outputClock().tick();
            trace.capture();
        }
        return trace.text();
    }

    // The chase as the sequence file a desk saves for it on playback 1: Auto Trigger, the
    // steps' own times, motion fade, channels 1..4 owned.
    static SequenceFile chaseFile(const std::vector<ChaseStep> &steps)
    {
        SequenceFile f;
        f.universeCount = 1;
        f.useSequenceFadeTime = true;
        f.useMotionfade = true;
        f.homePlayback = QStringLiteral("1");
        f.fadeFromCurrentFadeDownText = QStringLiteral("0");
        f.triggerText = QStringLiteral("1");
        f.ownedChannels = QByteArray(512, '\0');
        for (int32_t s = 1; s <= int32_t(steps.size()); ++s) {
            const ChaseStep &in = steps[size_t(s - 1)];
            SequenceStep out;
            out.levels = QByteArray(512, '\0');
            for (const auto &[c, level] : in.levels) {
                out.levels[c - 1] = char(level);
                f.ownedChannels[c - 1] = char(255);
            }
            out.sceneName = QStringLiteral("Scene %1").arg(s).leftJustified(50);
            out.stepTime = 0.5f;
            out.fadeUpTime = 0.1f;
            out.fadeDownTime = 0.1f;
            out.followTime = in.follow;
            f.steps.push_back(out);
        }
        return f;
    }
};

TEST_F(PlaybackSetTest, APlaybackWithoutAWindowPlaysAChaseOnTheClockAsTheGoldenTraceHasIt)
{
    patchDimmers();
    connectOutputs();
    PlaybackSet &set = playbackSet();
    ASSERT_EQ(set.clock(), &outputClock()) << "the desk's set runs on the desk's clock";
    const std::shared_ptr<PlaybackSet::Entry> p = set.add(1);
    ASSERT_EQ(set.withNumber(1), p.get());
    loadChase(*p, threeStepChase());

    EXPECT_TRUE(matchesGolden(QStringLiteral("engine/chase.trace"), chaseTrace(*p)));
    EXPECT_TRUE(p->ranLastTick);
}

TEST_F(PlaybackSetTest, APlaybackWithoutAWindowLoadsItsSequenceFilePlaysItAndSavesItUnchanged)
{
    patchDimmers();
    connectOutputs();
    const QString path = writeChase();
    const QByteArray stored = readFile(path);
    PlaybackSet &set = playbackSet();
    const auto p = set.add(1);
    p->engine.renumber(1);

    QString error;
    ASSERT_TRUE(set.loadSequence(*p, path, 0, &error)) << error.toStdString();
    EXPECT_EQ(p->handler, nullptr) << "no window shows the playback";
    EXPECT_EQ(p->sequenceFile, path);
    EXPECT_EQ(desk().currentPlayback, 1);
    EXPECT_EQ(p->cuelist.stepCount(), 3);
    EXPECT_EQ(p->cuelist.currentStep(), 0);
    EXPECT_EQ(p->triggerOption, 0) << "Auto Trigger";
    EXPECT_TRUE(p->engine.autoAdvance());
    EXPECT_EQ(PlaybackSet::triggerType(*p), 1);
    for (int32_t c = 1; c <= 4; ++c)
        EXPECT_EQ(desk().channelOwnerPlayback[c], 1) << c;
    EXPECT_EQ(p->cuelist.followTime(2), 0.1f);
    EXPECT_EQ(p->cuelist.storedFadeUpTime(3), 0.1f);

    // Saved as it was loaded, the file is the same to the byte.
    const QString copy = folder_.filePath(QStringLiteral("Copy.QSQ"));
    ASSERT_TRUE(PlaybackSet::saveSequence(*p, copy, {.homePlayback = QStringLiteral("1")}, &error))
        << error.toStdString();
    EXPECT_EQ(readFile(copy), stored);

    EXPECT_TRUE(matchesGolden(QStringLiteral("engine/chase.trace"), chaseTrace(*p)));
}

TEST_F(PlaybackSetTest, APlaybackMadeAsTheDeskMakesOneLoadsAndPlaysTheChaseOfTheGoldenTraceWithoutAWindow)
{
    patchDimmers();
    connectOutputs();
    const QString path = writeChase();
    // Its first scene, its room for 10 steps and its clear are what the load replaces.
    const std::shared_ptr<PlaybackSet::Entry> p = playbackSet().create(1, {});

    QString error;
    ASSERT_TRUE(playbackSet().loadSequence(*p, path, 0, &error)) << error.toStdString();
    EXPECT_EQ(p->handler, nullptr) << "no window shows the playback";
    EXPECT_EQ(p->cuelist.stepCount(), 3);
    EXPECT_TRUE(matchesGolden(QStringLiteral("engine/chase.trace"), chaseTrace(*p)));
}

TEST_F(PlaybackSetTest, APlaybackWithoutAWindowTakesTheGrandBlackoutWhenItReadsItsFileAgain)
{
    patchDimmers();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Chase.QSQ"));
    writeFile(path, encodeSequence(chaseFile({{.levels = {{1, 255}}}, {.levels = {{2, 255}}}})));
    PlaybackSet &set = playbackSet();
    const auto p = set.add(1);
    p->engine.renumber(1);
    const auto priorities = [&set](int32_t owner) { return set.priorityOf(owner); };

    QString error;
    ASSERT_TRUE(set.loadSequence(*p, path, 0, &error)) << error.toStdString();
    desk().grandBlackout = true;
    playbackentry::holdUnderGrandBlackout(*p);
    EXPECT_FALSE(p->blackoutReleased) << "held under the grand blackout, it is dark";

    desk().grandBlackout = false;
    ASSERT_TRUE(playbackentry::refreshChannels(*p, priorities));
    EXPECT_TRUE(p->blackoutReleased) << "read again with the grand blackout off, it is lit";

    // Taken from memory, the playback keeps the blackout it has.
    desk().grandBlackout = true;
    p->altered = true;
    EXPECT_FALSE(playbackentry::refreshChannels(*p, priorities));
    EXPECT_TRUE(p->blackoutReleased);
}

TEST_F(PlaybackSetTest, ALoadingSequenceTakesOnlyTheChannelsItsPriorityAllows)
{
    patchDimmers();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Claims.QSQ"));
    writeFile(path, encodeSequence(chaseFile({{.levels = {{1, 255}, {2, 255}, {3, 255}}}})));
    // Channel 1 is held by a playback of higher priority, channel 2 by one of lower,
    // channel 3 by a number no playback has (priority 0).
    PlaybackSet &set = playbackSet();
    const auto high = set.add(3);
    high->priority = 8;
    const auto low = set.add(2);
    low->priority = 3;
    desk().channelOwnerPlayback[1] = 3;
    desk().channelOwnerPlayback[2] = 2;
    desk().channelOwnerPlayback[3] = 9;
    const auto p = set.add(1);

    QString error;
    ASSERT_TRUE(set.loadSequence(*p, path, 0, &error)) << error.toStdString();
    EXPECT_EQ(desk().channelOwnerPlayback[1], 3);
    EXPECT_EQ(p->cuelist.level(1, 1), 0);
    EXPECT_EQ(desk().channelOwnerPlayback[2], 1);
    EXPECT_EQ(p->cuelist.level(2, 1), 255);
    EXPECT_EQ(desk().channelOwnerPlayback[3], 1);

    high->priority = 10;
    EXPECT_EQ(set.priorityOf(3), 10);
    EXPECT_EQ(set.priorityOf(7), 0);
}

// A save keeps the channels of the sequence: those the playback holds on stage, and those
// another playback has taken since; one the playback let go stays out, and a Pan/Tilt Only
// save lets go only channels that are still the playback's own.
TEST_F(PlaybackSetTest, ASaveKeepsTheSequencesChannelsAnotherPlaybackHasTakenSince)
{
    patchDimmers();
    desk().setChannelAttribute(5, QStringLiteral("pan"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Look.QSQ"));
    writeFile(path, encodeSequence(chaseFile({{.levels = {{1, 200}, {2, 150}, {3, 100}, {5, 90}}}})));
    PlaybackSet &set = playbackSet();
    const auto p = set.add(1);
    QString error;
    ASSERT_TRUE(set.loadSequence(*p, path, 0, &error)) << error.toStdString();
    for (int32_t c : {1, 2, 3, 5})
        ASSERT_EQ(desk().channelOwnerPlayback[c], 1) << c;
    ASSERT_TRUE(p->cuelist.inSequence(2));
    set.add(2);
    desk().channelOwnerPlayback[2] = 2; // taken by a later playback
    desk().channelOwnerPlayback[3] = 0; // let go
    p->cuelist.setInSequence(3, false);
    desk().channelOwnerPlayback[5] = 2;

    const SequenceFile all = PlaybackSet::sequenceFileOf(*p, 0, QStringLiteral("1"), QString(), nullptr);
    ASSERT_EQ(all.steps.size(), 1u);
    const auto level = [](const SequenceFile &f, int c) { return uint8_t(f.steps[0].levels[c - 1]); };
    const auto owned = [](const SequenceFile &f, int c) { return uint8_t(f.ownedChannels[c - 1]); };
    EXPECT_EQ(level(all, 1), 200);
    EXPECT_EQ(level(all, 2), 150) << "taken by playback 2 since, still the sequence's";
    EXPECT_EQ(owned(all, 2), 255);
    EXPECT_EQ(level(all, 3), 0) << "let go";
    EXPECT_EQ(owned(all, 3), 0);
    EXPECT_EQ(level(all, 5), 90);

    std::vector<int32_t> released;
    const SequenceFile panTilt
        = PlaybackSet::sequenceFileOf(*p, 1, QStringLiteral("1"), QString(), &released);
    EXPECT_EQ(level(panTilt, 5), 90);
    EXPECT_EQ(level(panTilt, 1), 0);
    EXPECT_EQ(released, std::vector<int32_t> {1}) << "playback 2's channel 2 is not let go from it";
}

TEST_F(PlaybackSetTest, ASequenceFileThatCannotBeLoadedLeavesThePlaybackAsItWas)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString damaged = folder.filePath(QStringLiteral("Damaged.QSQ"));
    QByteArray bytes = encodeSequence(chaseFile({{.levels = {{1, 255}}}, {.levels = {{2, 255}}}}));
    bytes.chop(100);
    writeFile(damaged, bytes);
    PlaybackSet &set = playbackSet();
    const auto p = set.add(1);
    p->engine.renumber(1);
    loadChase(*p, {{.levels = {{7, 10}}}});
    p->sequenceFile = QStringLiteral("Old.QSQ");

    for (const QString &path : {damaged, folder.filePath(QStringLiteral("Missing.QSQ"))}) {
        QString error;
        EXPECT_FALSE(set.loadSequence(*p, path, 0, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(p->sequenceFile, QStringLiteral("Old.QSQ"));
        EXPECT_EQ(p->cuelist.stepCount(), 1);
        EXPECT_EQ(p->cuelist.level(7, 1), 10);
        EXPECT_EQ(desk().channelOwnerPlayback[1], 0);
    }
    // A save that cannot be written reports it and leaves nothing behind.
    QString error;
    const QString nowhere = folder.filePath(QStringLiteral("no/such/folder/Chase.QSQ"));
    EXPECT_FALSE(PlaybackSet::saveSequence(*p, nowhere, {.homePlayback = QStringLiteral("1")}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(PlaybackSetTest, ThePlaybacksStepsAreNamedAndAskedWithoutAWindow)
{
    const auto p = playbackSet().add(1);
    loadChase(*p, {{.levels = {{1, 10}}}, {.levels = {{1, 20}}}, {.levels = {{1, 30}}}});

    // Step 0 names the step shown, and says which one it named.
    p->cuelist.setCurrentStep(2);
    int32_t step = 0;
    playbackentry::setSceneName(*p, step, QStringLiteral("Intro"));
    EXPECT_EQ(step, 2);
    EXPECT_EQ(playbackentry::sceneName(*p, 2), QStringLiteral("Intro"));
    // Beyond the last step nothing is named and nothing is asked.
    step = 4;
    playbackentry::setSceneName(*p, step, QStringLiteral("Beyond"));
    EXPECT_EQ(playbackentry::sceneName(*p, 4), QString());

    playbackentry::setCurrentWaitForGo(*p, true);
    EXPECT_TRUE(playbackentry::currentWaitsForGo(*p));
    EXPECT_TRUE(p->cuelist.waitForGo(2));
    p->cuelist.setCommand(2, QStringLiteral("0,,,"));
    EXPECT_EQ(playbackentry::currentCommand(*p), QStringLiteral("0,,,"));
    // Before the first step there is nothing to wait on.
    p->cuelist.setCurrentStep(0);
    playbackentry::setCurrentWaitForGo(*p, true);
    EXPECT_FALSE(p->cuelist.waitForGo(0));

    // A step outside the tables is refused as the desk's tables refuse it.
    p->cuelist.setCurrentStep(p->cuelist.upperStep() + 1);
    EXPECT_THROW(playbackentry::currentCommand(*p), RangeError);
    EXPECT_THROW(playbackentry::setCurrentWaitForGo(*p, true), RangeError);
}

// What the desk was handed of each tick, playback by playback.
struct TickLog final : PlaybackSet::Handler {
    explicit TickLog(std::vector<int32_t> &log, int32_t number)
        : log_(log)
        , number_(number)
    {
    }
    void tickDone(const TickResult &) override { log_.push_back(number_); }
    std::vector<int32_t> &log_;
    int32_t number_;
};

TEST_F(PlaybackSetTest, ANewPlaybackIsSetUpWithoutAWindowAsTheRegistryMakesIt)
{
    // The desk as the registry's record of a new playback found it: a look on stage and
    // the grand master down.
    test::putNewPlaybackStageUp();
    const DeskState &d = desk();
    const std::shared_ptr<PlaybackSet::Entry> p = playbackSet().create(12, {80, 100});

    const QString golden
        = qEnvironmentVariable("QUILL_TEST_GOLDEN_DIR") + QStringLiteral("/engine/new-playback.state");
    QFile file(golden);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << golden.toStdString();
    QStringList expected;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("window.")))
            expected << line;
    EXPECT_EQ(test::describeEntry(*p), expected);
    // Cleared before it has its number, it sets the channels nobody owns to rest, as a
    // playback made by the registry always did.
    EXPECT_EQ(d.dmxLevels[1], 0);
    EXPECT_EQ(d.dmxLevels[3], 0);
    EXPECT_EQ(playbackSet().withNumber(12), p.get());
}

TEST_F(PlaybackSetTest, APlaybacksCaptionAndHeadingAreItsOwnWithoutAWindow)
{
    desk().playbackLabels[1] = QStringLiteral("Warm");
    const std::shared_ptr<PlaybackSet::Entry> one = playbackSet().create(1, {});
    const std::shared_ptr<PlaybackSet::Entry> two = playbackSet().create(2, {});
    const std::shared_ptr<PlaybackSet::Entry> nine = playbackSet().create(9, {});
    EXPECT_EQ(one->caption, QStringLiteral(" ")) << "a single blank until it is named";

    const QString file = QStringLiteral("C:\\Quillmora\\Sequences\\Show\\Chase.QSQ");
    playbackentry::takeLoadCaption(*one, file);
    playbackentry::takeLoadCaption(*two, file);
    playbackentry::takeLoadCaption(*nine, file);
    EXPECT_EQ(one->caption, QStringLiteral("Chase  ( Playback 1)'Warm'"));
    EXPECT_EQ(two->caption, QStringLiteral("Chase  ( Playback 2)''"));
    EXPECT_EQ(nine->caption, QStringLiteral("Chase  ( Playback 9)"));

    playbackentry::setCaption(*two, QStringLiteral("Live:Wash"));
    EXPECT_EQ(two->caption, QStringLiteral("Live:Wash"));
    EXPECT_EQ(two->heading, QStringLiteral("Live:Wash"));
    two->sequenceFile = file;
    playbackentry::takeActiveCaption(*two);
    EXPECT_EQ(two->caption, QStringLiteral("Live:Wash : Chase"));
    playbackentry::takeFileCaption(*nine, QStringLiteral("/tmp/Finale.QSQ"));
    EXPECT_EQ(nine->caption, QStringLiteral("Finale"));
}

TEST_F(PlaybackSetTest, PlaybacksRunInTheOrderMadeAndAnEndedOneNoLonger)
{
    patchDimmers();
    PlaybackSet set;
    OutputClock clock(dmxOutputs());
    set.attach(&clock);
    EXPECT_EQ(clock.engineCount(), 1u);

    std::vector<int32_t> log;
    const auto first = set.add(3);
    const auto second = set.add(1);
    TickLog firstLog(log, 3), secondLog(log, 1);
    first->handler = &firstLog;
    second->handler = &secondLog;
    for (const auto &p : {first, second}) {
        loadChase(*p, {{.levels = {{1, 10}}}, {.levels = {{2, 10}}}});
        go(*p);
    }
    clock.tick();
    EXPECT_EQ(log, (std::vector<int32_t> {3, 1}));
    EXPECT_TRUE(first->ranLastTick);
    EXPECT_TRUE(second->ranLastTick);

    // A stopped playback is not run, and says so; one held by a manual crossfade is found
    // running (its window shows) but its engine holds.
    log.clear();
    second->engine.pause();
    first->engine.holdUnderCrossfader(true);
    clock.tick();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(first->ranLastTick);
    EXPECT_FALSE(second->ranLastTick);
    first->engine.holdUnderCrossfader(false);

    // Ended, a playback is no longer run even while something still holds it.
    set.remove(first.get());
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(set.withNumber(3), nullptr);
    second->engine.go();
    clock.tick();
    EXPECT_EQ(log, std::vector<int32_t> {1});

    set.attach(nullptr);
    EXPECT_EQ(clock.engineCount(), 0u);
}

TEST_F(PlaybackSetTest, AHandLevelReachesThePlaybackWithItsValue)
{
    struct Case {
        const char *name;
        int16_t timerStatus;
        int16_t owner;
        bool recordPlusLast;
        bool stepsWritten;
        float running;
        bool altered;
    };
    const Case cases[] = {
        {"running, owned by nobody", -1, 0, false, true, 77.0f, true},
        {"running, owned by another playback", -1, 2, false, false, 5.0f, true},
        {"running, owned by this playback", -1, 1, false, true, 77.0f, true},
        {"stopped", 0, 1, false, false, 77.0f, true},
        {"recording plus last", -1, 1, true, false, 5.0f, false},
    };
    PlaybackSet set;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = set.add(1);
        loadChase(*p, {{.levels = {{20, 10}}}, {.levels = {{20, 20}}}, {.levels = {{20, 30}}}});
        p->engine.takeLevel(20, 5.0f);
        desk().channelOwnerPlayback[20] = c.owner;
        desk().dmxLevels[20] = 3; // the value comes with the call, not from the output
        p->engine.run(c.timerStatus != 0);
        p->recordPlusLast = c.recordPlusLast;
        p->sequenceFile = QStringLiteral("C:\\Quillmora\\Sequences\\Show\\Intro.QSQ");

        PlaybackSet::takeHandLevel(*p, 20, 77);

        for (int32_t s = 1; s <= 3; ++s)
            EXPECT_EQ(p->cuelist.level(20, s), c.stepsWritten ? 77 : 10 * s) << s;
        EXPECT_EQ(p->engine.runningLevel(20), c.running);
        EXPECT_EQ(p->altered, c.altered);
        EXPECT_EQ(p->liveName, c.altered ? QStringLiteral("Intro") : QString());
        set.remove(p.get());
    }
    const auto p = set.add(1);
    loadChase(*p, {{.levels = {{1, 10}}}});
    EXPECT_THROW(PlaybackSet::takeHandLevel(*p, 513, 0), RangeError);
}

TEST_F(PlaybackSetTest, AHandLevelOnARunningPlaybackGoesOutOnTheNextTicks)
{
    patchDimmers();
    connectOutputs();
    const std::shared_ptr<PlaybackSet::Entry> p = playbackSet().add(1);
    loadChase(*p, {{.levels = {{1, 200}, {2, 50}}}, {.levels = {{1, 200}, {2, 50}}}});
    go(*p);
    outputClock().tick();
    ASSERT_EQ(fakePort().interface(0).frames().back().at(3 + 1), char(50));

    // A fader moved to 180 on channel 2: every step holds it, so the chase keeps it on.
    desk().dmxLevels[2] = 180;
    PlaybackSet::takeHandLevel(*p, 2, 180);
    for (int i = 0; i < 6; ++i) {
        outputClock().tick();
        EXPECT_EQ(uint8_t(fakePort().interface(0).frames().back().at(3 + 1)), 180) << "tick " << i;
        EXPECT_EQ(fakeArtNet().flushes.back().data.at(1), (std::pair<int32_t, int32_t> {1, 180}));
    }
}

TEST_F(PlaybackSetTest, ASequenceLoadsWithItsPresetEventsAndFillsThePanelWithoutAWindow)
{
    patchDimmers();
    RecordingPanel panel;
    const PanelBinding binding(panel);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Looks.QSQ"));
    SequenceFile file = chaseFile({{.levels = {{1, 255}}}, {.levels = {{2, 128}}, .follow = 2.5f}});
    file.useMotionfade = false;
    file.steps[1].nextScene = 1;
    writeFile(path, encodeSequence(file));
    const EventCollection events {presetEvent("Red", 1), presetEvent("Deep Blue", 2)};
    const QString companion = folder.filePath(QStringLiteral("Looks.UQF"));
    QString error;
    ASSERT_TRUE(presetevents::writeFile(companion, events, 2, &error)) << error.toStdString();
    PlaybackSet &set = playbackSet();
    const auto p = set.add(4);
    p->engine.renumber(4);
    p->live = p->altered = true;
    p->liveName = QStringLiteral("Old look");

    QStringList told;
    ASSERT_TRUE(set.loadSequence(*p, path, 0, &error, &told)) << error.toStdString();
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
    EXPECT_FALSE(p->live);
    EXPECT_FALSE(p->altered);
    EXPECT_TRUE(p->liveName.isEmpty());
    EXPECT_EQ(p->presets.myPlayback, 4);
    ASSERT_EQ(p->presets.myEventCollection->size(), 2u);
    EXPECT_EQ((*p->presets.myEventCollection)[1]->eventName, QStringLiteral("Deep Blue"));
    EXPECT_EQ((*p->presets.myEventCollection)[1]->eventStepNumber, 2);
    EXPECT_EQ(panel.edited, p->presets.myEventCollection) << "the panel edits the playback's own list";
    EXPECT_EQ(panel.tablesSized, 1);
    EXPECT_EQ(panel.motionFades, std::vector<bool> {false});
    ASSERT_EQ(panel.stepsTaken, (std::vector<std::pair<int32_t, int32_t>> {{4, 1}, {4, 2}}));
    EXPECT_EQ(panel.timesTaken[1].follow, 2.5f);
    EXPECT_EQ(panel.timesTaken[1].fadeUp, 0.1f);
    EXPECT_EQ(panel.timesTaken[1].nextScene, 1);

    // Saved again, both files are what they were to the byte; the save runs the playback
    // on the trigger stored and leaves it on the file written.
    const QString copy = folder.filePath(QStringLiteral("Copy.QSQ"));
    p->triggerOption = 1;
    p->engine.changeOption(&PlaybackOptions::autoAdvance, false);
    ASSERT_TRUE(PlaybackSet::saveSequence(
        *p, copy, {.homePlayback = QStringLiteral("1"), .autoPlay = QStringLiteral("1")}, &error, &told))
        << error.toStdString();
    EXPECT_TRUE(told.isEmpty()) << told.join(u'|').toStdString();
    EXPECT_EQ(readFile(copy), readFile(path));
    EXPECT_EQ(readFile(folder.filePath(QStringLiteral("Copy.UQF"))), readFile(companion));
    EXPECT_EQ(p->sequenceFile, copy);
    EXPECT_EQ(PlaybackSet::triggerType(*p), 1);

    // A sequence without a companion has no events; one whose companion cannot be read
    // plays without events, is told, and the panel keeps the list it edits.
    const std::shared_ptr<EventCollection> shown = panel.edited;
    QFile::remove(companion);
    ASSERT_TRUE(set.loadSequence(*p, path, 0, &error, &told));
    EXPECT_TRUE(p->presets.myEventCollection->empty());
    EXPECT_EQ(panel.edited, p->presets.myEventCollection);
    writeFile(companion, QByteArray("not a companion"));
    const std::shared_ptr<EventCollection> edited = panel.edited;
    ASSERT_TRUE(set.loadSequence(*p, path, 0, &error, &told));
    EXPECT_EQ(p->cuelist.stepCount(), 2);
    EXPECT_TRUE(p->presets.myEventCollection->empty());
    EXPECT_EQ(panel.edited, edited);
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Sequence Not Recognized "))) << told[0].toStdString();
}

TEST_F(PlaybackSetTest, ASaveInAModeThatDropsChannelsReleasesThemAndStoresTheChosenTrigger)
{
    DeskState &d = desk();
    d.setChannelAttribute(1, QStringLiteral("dimmer"));
    d.setChannelAttribute(2, QStringLiteral("pan"));
    d.setChannelAttribute(3, QStringLiteral("tilt fine"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto p = playbackSet().add(2);
    loadChase(*p, {{.levels = {{1, 200}, {2, 100}, {3, 50}}}});
    d.sequenceCreated = true;

    const QString path = folder.filePath(QStringLiteral("Moves.QSQ"));
    QString error;
    ASSERT_TRUE(PlaybackSet::saveSequence(*p, path, {.autoPlay = QStringLiteral("2"), .saveMode = 1}, &error))
        << error.toStdString();
    const SequenceResult<SequenceFile> saved = readSequenceFile(path);
    ASSERT_TRUE(saved) << saved.error.toStdString();
    EXPECT_EQ(uint8_t(saved.value->steps[0].levels[0]), 0);
    EXPECT_EQ(uint8_t(saved.value->steps[0].levels[1]), 100);
    EXPECT_EQ(uint8_t(saved.value->ownedChannels[0]), 0);
    EXPECT_EQ(saved.value->triggerText.trimmed(), QStringLiteral("2"));
    EXPECT_EQ(d.channelOwnerPlayback[1], 0) << "the dropped dimmer is let go";
    EXPECT_EQ(d.channelOwnerPlayback[2], 2);
    EXPECT_EQ(d.channelOwnerPlayback[3], 2);
    EXPECT_FALSE(d.sequenceCreated);
    EXPECT_EQ(PlaybackSet::triggerType(*p), 2) << "Audio, as stored";
    EXPECT_TRUE(p->engine.useSequenceFadeTime());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Moves.UQF"))));
}

TEST_F(PlaybackSetTest, APlaybackWithoutAWindowReadsItsFileAgainAndRewritesItsStartSettings)
{
    patchDimmers();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Chase.QSQ"));
    SequenceFile file = chaseFile({{.levels = {{1, 255}}}, {.levels = {{2, 255}}}});
    writeFile(path, encodeSequence(file));
    PlaybackSet &set = playbackSet();
    const auto p = set.add(1);
    p->engine.renumber(1);
    QString error;
    ASSERT_TRUE(set.loadSequence(*p, path, 0, &error)) << error.toStdString();
    const auto priorities = [&set](int32_t owner) { return set.priorityOf(owner); };

    // The file changed on disk: read again, the playback takes its new levels and channels.
    file.steps[0].levels[0] = char(100);
    file.steps[1].levels[4] = char(60);
    file.ownedChannels[4] = char(255);
    writeFile(path, encodeSequence(file));
    QStringList told;
    EXPECT_TRUE(playbackentry::refreshChannels(*p, priorities, &told));
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(p->cuelist.level(1, 1), 100);
    EXPECT_EQ(p->cuelist.level(5, 2), 60);
    EXPECT_EQ(desk().channelOwnerPlayback[5], 1);

    // An altered cuelist is what counts now: the file is not read.
    p->altered = true;
    p->cuelist.setLevel(1, 1, 30);
    EXPECT_FALSE(playbackentry::refreshChannels(*p, priorities, &told));
    EXPECT_EQ(p->cuelist.level(1, 1), 30);

    // The start settings go into the file in place: its step records take the level and
    // the trigger shown, its extended and final records stay as they were.
    const QByteArray before = readFile(path);
    p->triggerOption = 1;
    ASSERT_TRUE(PlaybackSet::saveStartSettings(*p, &error)) << error.toStdString();
    const QByteArray after = readFile(path);
    ASSERT_EQ(after.size(), before.size());
    const qsizetype startRecords = 3 * seqfile::kRecordSize;
    EXPECT_EQ(after.mid(startRecords), before.mid(startRecords));
    const SequenceResult<SequenceFile> rewritten = decodeSequence(after);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(uint8_t(rewritten.value->steps[0].levels[0]), 30);
    EXPECT_EQ(rewritten.value->triggerText.trimmed(), QStringLiteral("0"));

    // A cuelist no longer the file's length leaves the file alone and says why.
    p->cuelist.setStepCount(3);
    EXPECT_FALSE(PlaybackSet::saveStartSettings(*p, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Sequence Not Recognized "))) << error.toStdString();
    EXPECT_EQ(readFile(path), after);
}

} // namespace
} // namespace quill::test
