// The tempo and the chase mode of a playback of the set with no window made: the tap on
// its beat-sync button, the beats handed to it, its trigger with the fade times that go
// with it, and the trigger kept in its sequence file.
#include "cuelist/model/PlaybackChaseMode.h"
#include "cuelist/model/PlaybackLevels.h"

#include "core/DeskState.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/model/OutputClock.h"
#include "support/PlaybackSetFixture.h"
#include "support/SequenceSamples.h"
#include "support/TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace quill::test {
namespace {

// What a window would have shown.
struct TempoView final : PlaybackLevelView {
    // Kept in call order: a test compares the whole list after the first tap and back() after a
    // later one.
    std::vector<int32_t> tapped, faders;
    int faderSets = 0;
    int stepFades = 0;
    void dimmerShown(int32_t) override { }
    void fadeTimeFaderShown(int32_t value) override { faders.push_back(value); }
    void fadeTimeTaken(const FadeTimeTaken &) override { }
    void tempoTapped(int32_t bpm) override { tapped.push_back(bpm); }
    void fadeTimeFaderSet() override { ++faderSets; }
    void stepFadesComputed(const StepFades &) override { ++stepFades; }
    // The one override that has to give an answer. The pair is fixed, so no test depends on what a
    // real window would hold.
    std::pair<int32_t, int32_t> fadeLengthsShown() const override { return {20, 20}; }
    void crossfadeShown(int32_t, int32_t) override { }
    void advanceStepShown() override { }
};

// Each test drives a playback through the model functions alone and reads the result from the
// entry, or from a TempoView where the calls to a window matter too.
class PlaybackTempoTest : public PlaybackSetFixture {
protected:
    void SetUp() override
    {
        PlaybackSetFixture::SetUp();
        patchDimmers();
    }

    // Three steps with fade times of 0.1 s (stored the same), standing on step 1.
    std::shared_ptr<PlaybackSet::Entry> playback(int32_t number)
    {
        // The set can hold two playbacks of the same number, so a test that calls this in a loop
        // has to clear the set after each round.
        const auto p = playbackSet().add(number);
        p->engine.renumber(number);
        p->cuelist.resize(8, 512);
        p->engine.resizeChannels(512);
        p->cuelist.setStepCount(3);
        for (int32_t s = 1; s <= 3; ++s) {
            // The live and the stored times are separate values. A tap changes the live ones, and
            // the stored 0.1 s is what a later return to the steps' own times is checked against.
            for (auto set : {&Cuelist::setFadeUpTime, &Cuelist::setFadeDownTime,
                     &Cuelist::setStoredFadeUpTime, &Cuelist::setStoredFadeDownTime})
                (p->cuelist.*set)(s, 0.1f);
        }
        p->cuelist.setCurrentStep(1);
        p->engine.takeClockInterval(outputClock().timer().interval());
        return p;
    }

    // The two-step Audio sequence, its first level 100 in step 1 and 101 in step 2.
    QString sequenceFile(const QString &name)
    {
        SequenceFile f = twoStepAudioSequence();
        for (int j = 0; j < 2; ++j)
            f.steps[size_t(j)].levels[0] = char(100 + j);
        // The folder has to be there before the file is written into it.
        QDir().mkpath(programPath(QStringLiteral("Sequences")));
        const QString path = programPath(QStringLiteral("Sequences/%1.QSQ").arg(name));
        EXPECT_TRUE(writeSequenceFile(path, f));
        return path;
    }
};

TEST_F(PlaybackTempoTest, ATapSetsTheFaderSoThatOneFadeLastsTheTappedBeat)
{
    const auto p = playback(1);
    TempoView view;
    p->levelView = &view;

    // The first tap only starts the clock: the tempo of a new playback (1) gives the
    // longest fade, whose tempo then seeds the ring.
    clock().advanceMs(1000);
    playbacklevels::tapTempo(*p);
    EXPECT_EQ(view.tapped, std::vector<int32_t> {1});
    // A fader unit is 0.6 ms of fade, so 5000 is 3.0 s, and 60 / 3.0 s is the 20 BPM expected
    // below.
    EXPECT_EQ(p->fadeTimeFader, 5000);
    EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(1), 3.0f) << "a stopped playback: its current step";
    EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(2), 0.1f);
    EXPECT_EQ(p->tapTempo.myBpm(), 20);

    // 300 ms later: one eighth of the way from 20 towards 200.
    clock().advanceMs(300);
    playbacklevels::tapTempo(*p);
    // 300 ms between taps is 60000 / 300 = 200 BPM, and 20 + (200 - 20) / 8 = 42.5, shown as 42.
    EXPECT_EQ(view.tapped.back(), 42);
    // 60 / 42 is 1.4286 s, which is 2381 units of 0.6 ms. The step's time is that value in
    // hundredths, 1.43 s.
    EXPECT_EQ(p->fadeTimeFader, 2381);
    EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(1), 1.43f);
    EXPECT_EQ(p->tapTempo.myBpm(), 42) << "reseeded from the fader's tempo";
    EXPECT_EQ(view.stepFades, 4) << "each tap: the fader's step fades, then its own";
    EXPECT_EQ(view.faderSets, 0) << "a tap is the playback's own";
}

TEST_F(PlaybackTempoTest, ATapOnARunningPlaybackTakesTheFadersTimeInsteadOfTheStepsOwn)
{
    struct Case {
        const char *name;
        bool running;
        bool ownTimes;
        bool ownTimesAfter;
    };
    // Only a running playback gives up its steps' own times. A stopped one keeps the option on,
    // and its tap reaches just the current step.
    for (const Case &c : {Case {"running on its own times", true, true, false},
             Case {"stopped on its own times", false, true, true},
             Case {"running on the fader", true, false, false}}) {
        SCOPED_TRACE(c.name);
        const auto p = playback(1);
        p->engine.changeOption(&PlaybackOptions::useSequenceFadeTime, c.ownTimes);
        p->engine.run(c.running);
        clock().advanceMs(500);
        playbacklevels::tapTempo(*p);
        EXPECT_EQ(p->engine.useSequenceFadeTime(), c.ownTimesAfter);
        if (c.running) {
            // Step 2 is looked at because the playback stands on step 1: a tap that wrote only the
            // current step would leave 0.1 s here. This is a first tap, so the time is the longest
            // fade, 3.0 s, whatever the clock says.
            EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(2), 3.0f) << "every step takes the fader's time";
        }
        playbackSet().clear();
    }
}

TEST_F(PlaybackTempoTest, ATapWithNoTempoLeavesTheFaderAndTheTimes)
{
    const auto p = playback(1);
    // A tempo of 0 has no beat length to turn into a fade, so the tap has to stop before it
    // reaches the fader. Without this reset a new playback has tempo 1 and its first tap would
    // move the fader to 5000.
    p->tapTempo.resetBPM(0);
    playbacklevels::tapTempo(*p);
    EXPECT_EQ(p->fadeTimeFader, 1000);
    EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(1), 0.1f);
}

// A beat from the beat detector taps only the playbacks on Audio; one from the desk's own
// tap button taps every playback.
TEST_F(PlaybackTempoTest, ABeatTapsTheAudioPlaybacksAndTheDesksTapEveryOne)
{
    struct Case {
        const char *name;
        int32_t option;
        bool fromMain;
        bool tapped;
    };
    for (const Case &c :
        {Case {"Auto Trigger, a beat", 0, false, false}, Case {"Play Trigger, a beat", 1, false, false},
            Case {"Audio, a beat", 2, false, true}, Case {"Auto Trigger, the desk's tap", 0, true, true}}) {
        SCOPED_TRACE(c.name);
        const auto p = playback(1);
        TempoView view;
        p->levelView = &view;
        p->triggerOption = c.option;
        // The tick of the last tap is 0 until there is one, so the clock has to be past 0 for a
        // tap to be told from none.
        clock().advanceMs(250);
        playbacklevels::takeBeat(*p, c.fromMain);
        EXPECT_EQ(p->tapTempo.lastTapTick() != 0, c.tapped);
        EXPECT_EQ(p->fadeTimeFader, c.tapped ? 5000 : 1000);
        // This call is what a beat adds to a plain tap: tapTempo alone leaves the count at 0, as
        // the first test shows.
        EXPECT_EQ(view.faderSets, c.tapped ? 1 : 0) << "the desk's display of the step follows";
        playbackSet().clear();
    }
}

// A tempo beat after beat on an Audio playback with no window: its fade follows the beat.
TEST_F(PlaybackTempoTest, BeatsOnAnAudioPlaybackBringItsFadeToTheBeat)
{
    const auto p = playback(1);
    p->triggerOption = 2;
    p->engine.run(true);
    // One beat brings the tempo only part of the way, so it takes many to settle on 60000 / 500 =
    // 120 BPM.
    for (int beat = 0; beat < 40; ++beat) {
        clock().advanceMs(500);
        playbacklevels::takeBeat(*p, false);
    }
    EXPECT_EQ(p->tapTempo.myBpm(), 120);
    // 120 BPM is a beat of 0.5 s, and 500 / 0.6 is 833 in whole units.
    EXPECT_EQ(p->fadeTimeFader, 833);
    EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(2), 0.5f);
}

TEST_F(PlaybackTempoTest, TheChaseModeSetsTheTriggerAndTheFadeTimesThatGoWithIt)
{
    struct Case {
        const char *name;
        int32_t mode;
        int16_t triggerType;
        int32_t option;
        bool applyBpm;
    };
    // Mode, trigger type and option are numbered differently: Play Trigger is mode 0, type 3 and
    // option 1. An unknown mode such as 7 ends up as Auto Trigger.
    for (const Case &c : {Case {"Auto Trigger", 1, 1, 0, false}, Case {"Play Trigger", 0, 3, 1, false},
             Case {"Audio", 2, 2, 2, true}, Case {"no mode", 7, 1, 0, false}}) {
        SCOPED_TRACE(c.name);
        const auto p = playback(1);
        p->engine.changeOption(&PlaybackOptions::useSequenceFadeTime, false);
        // Only the live time is changed. The stored one stays at 0.1 s, so finding 0.1 s after the
        // call proves that it was copied back.
        p->cuelist.setFadeUpTime(1, 2.0f);
        chasemode::set(*p, c.mode, 128.0f);
        EXPECT_EQ(PlaybackSet::triggerType(*p), c.triggerType);
        EXPECT_EQ(p->triggerOption, c.option);
        EXPECT_TRUE(p->engine.useSequenceFadeTime()) << "the steps' own times come back";
        EXPECT_FLOAT_EQ(p->cuelist.fadeUpTime(1), 0.1f);
        EXPECT_EQ(p->applyBpmFadeTime, c.applyBpm) << "Audio takes the tempo again at the next beat";
        playbackSet().clear();
    }
}

TEST_F(PlaybackTempoTest, TheChaseModeSaveRewritesOnlyTheTriggerOfTheLoadedFile)
{
    const QString path = sequenceFile(QStringLiteral("Chase"));
    const QByteArray before = readFile(path);
    // Six records of 608 bytes, 3648 in all. The byte offset used below holds only for this
    // layout, so the test stops here if the size differs.
    ASSERT_EQ(before.size(), (1 * 3 + 2 + 1) * 608);
    const auto p = playback(1);
    p->sequenceFile = path;
    // The file keeps the number of the mode, not the option: Play Trigger is stored as '0'
    // although its option is 1.
    for (const auto &[mode, stored] : {std::pair {1, '1'}, {0, '0'}, {2, '2'}}) {
        SCOPED_TRACE(mode);
        chasemode::set(*p, mode, 96.0f);
        QString error;
        EXPECT_TRUE(chasemode::save(*p, 96.0f, &error));
        EXPECT_TRUE(error.isEmpty());
        // Each round starts from the first bytes, not from the last save, so a change left over
        // from an earlier round would show.
        QByteArray expected = before;
        // The 30 bytes that end the last mask record (record 3).
        expected.replace(3 * 608 - 30, 30, QByteArray(1, stored) + QByteArray(29, ' '));
        EXPECT_EQ(readFile(path), expected);
        EXPECT_EQ(p->tapTempo.myBpm(), 96) << "reseeded from the beat detector";
    }
}

TEST_F(PlaybackTempoTest, AChaseModeSaveRefusesADamagedFileAndLeavesItAsItWas)
{
    const QString path = sequenceFile(QStringLiteral("Damaged"));
    // One byte short, 3647, so the last record is incomplete.
    const QByteArray cut = readFile(path).chopped(1);
    writeFile(path, cut);
    const auto p = playback(1);
    p->sequenceFile = path;
    chasemode::set(*p, 1, 0.0f);
    QString error;
    EXPECT_FALSE(chasemode::save(*p, 140.0f, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("ERROR IN SaveUseSequenceFadetimeShort ")))
        << error.toStdString();
    EXPECT_EQ(readFile(path), cut);
    EXPECT_EQ(p->tapTempo.myBpm(), 140) << "reseeded in every case";

    // No file at all: nothing to write, nothing refused.
    p->sequenceFile = programPath(QStringLiteral("Sequences/Gone.QSQ"));
    // The text of the refusal is still in the string and would make the check for an empty error
    // fail.
    error.clear();
    EXPECT_TRUE(chasemode::save(*p, 140.0f, &error));
    EXPECT_TRUE(error.isEmpty());
    // The save must not create a file that was not there.
    EXPECT_FALSE(QFile::exists(p->sequenceFile));
}

} // namespace
} // namespace quill::test
