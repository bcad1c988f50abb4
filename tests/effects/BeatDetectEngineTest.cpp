// The beat half of the sound input, tick by tick on a given time: the band's energy, the
// beat test with its 400 ms lockout, the skip, the automatic threshold, the sag of the
// tempo in a silence, the lamp and the volume bar.
#include "effects/audio/model/BeatDetectEngine.h"
#include "support/AudioSignals.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// An engine, the tempo and the time, ticked as the 15 ms poll does.
struct Rig {
    BeatDetectEngine engine;
    BeatClock tempo;
    int64_t now = 100000;

    BeatDetectEngine::Tick tick(int64_t stepMs = 15, bool listening = true)
    {
        now += stepMs;
        return engine.pollTick(now, tempo, listening);
    }
};

// A 97 Hz tone in the default band (slots 6..14), far above the default threshold.
void loud(BeatDetectEngine &e, double amplitude = 20000)
{
    e.takeBlock(test::cosineBlock(amplitude, 9));
}

TEST(BeatDetectEngineTest, TheBandEnergyIsTwiceTheMeanScaledBySensitivityAndABandOfZerosKeepsIt)
{
    BeatDetectEngine e;
    BeatClock tempo;
    e.setFrequency(9);
    e.setRange(1); // slots 9..10
    e.takeBlock(test::cosineBlock(1000, 9));
    const double slot9 = std::abs(std::nearbyint(e.spectrum()[9]));
    const double slot10 = std::abs(std::nearbyint(e.spectrum()[10]));
    e.pollTick(0, tempo, true);
    EXPECT_DOUBLE_EQ(e.beatEnergy(), 200.0 / 300.0 * 2.0 * (slot9 + slot10) / 2.0);
    EXPECT_EQ(e.beatThreshold(), 2500);
    e.setThreshold(3000);
    e.takeBlock(AudioBlock {});
    const BeatDetectEngine::Tick t = e.pollTick(15, tempo, true);
    EXPECT_DOUBLE_EQ(e.beatEnergy(), 200.0 / 300.0 * 2.0 * (slot9 + slot10) / 2.0)
        << "silence keeps the energy";
    EXPECT_EQ(e.beatThreshold(), 2500) << "and the threshold taken with it";
    EXPECT_EQ(t.volume, int32_t(std::nearbyint(e.beatEnergy() / 100.0)));
    EXPECT_EQ(e.spectrum()[1024], 0.0f);

    // The band's bounds: 110 and 15 are slots 110..125; values outside the sliders'
    // ranges are brought inside.
    e.setFrequency(500);
    e.setRange(80);
    EXPECT_EQ(e.frequency(), 110);
    EXPECT_EQ(e.range(), 15);
}

TEST(BeatDetectEngineTest, TheVolumeBarTopsAt19999AndLightsTheClipLamp)
{
    struct Case {
        double amplitude;
        int sensitivity;
        bool clip;
    };
    for (const Case c : {Case {32000, 1000, true}, Case {1000, 200, false}}) {
        Rig r;
        r.engine.setSensitivity(c.sensitivity);
        loud(r.engine, c.amplitude);
        const BeatDetectEngine::Tick t = r.tick();
        EXPECT_EQ(t.clip, c.clip) << c.amplitude;
        EXPECT_LE(t.volume, 19999);
        if (c.clip) {
            EXPECT_EQ(t.volume, 19999);
        }
    }
}

TEST(BeatDetectEngineTest, ABeatFiresAbove75TimesTheThresholdOnlyAfter400Ms)
{
    Rig r;
    loud(r.engine);
    ASSERT_TRUE(r.engine.pollTick(r.now, r.tempo, true).beat) << "the first loud tick is a beat";
    // Loud ticks every 15 ms: the next beat only once more than 400 ms have passed.
    int64_t lastBeat = r.now;
    std::vector<int64_t> gaps;
    for (int i = 0; i < 200; ++i)
        if (r.tick().beat) {
            gaps.push_back(r.now - lastBeat);
            lastBeat = r.now;
        }
    ASSERT_FALSE(gaps.empty());
    for (int64_t g : gaps)
        EXPECT_EQ(g, 405) << "the first 15 ms tick beyond 400 ms";
    // Not listening (no buffer with the device), and a threshold above the energy: no beat.
    r.now += 1000;
    EXPECT_FALSE(r.engine.pollTick(r.now, r.tempo, false).beat);
    r.engine.setThreshold(20000);
    r.engine.takeBlock(test::cosineBlock(10, 9));
    r.tick();
    loud(r.engine, 2000);
    EXPECT_FALSE(r.tick().beat);
}

TEST(BeatDetectEngineTest, WithSkipTwoTheSeventeenthDetectionFiresAndTheLampGoesOutOnTheSixthTick)
{
    Rig r;
    r.engine.setSkip(2);
    EXPECT_EQ(r.engine.skipBeats(), 16);
    loud(r.engine);
    std::vector<int> fired;
    // Each detection 401 ms after the last fired beat: with nothing fired yet, every tick.
    for (int detection = 1; detection <= 40; ++detection)
        if (r.tick(401).beat)
            fired.push_back(detection);
    EXPECT_EQ(fired, (std::vector<int> {17, 33})) << "then one in every sixteen";

    // The lamp: lit on the beat, out on the sixth tick after the last detection.
    Rig lamp;
    loud(lamp.engine);
    EXPECT_TRUE(lamp.tick(500).lampLit);
    lamp.engine.takeBlock(test::cosineBlock(1, 9));
    lamp.engine.setThreshold(20000);
    std::vector<bool> out;
    for (int i = 1; i <= 7; ++i)
        out.push_back(lamp.tick().lampOut);
    EXPECT_EQ(out, (std::vector<bool> {false, false, false, false, false, true, false}));
}

TEST(BeatDetectEngineTest, TheAutomaticThresholdRises55AndFalls15AtItsLimits)
{
    // The energy of one block, measured; the thresholds are set around its limits
    // (rise above 100 T + 200,000, fall below 100 T - 250,000).
    BeatDetectEngine probe;
    BeatClock tempo;
    probe.takeBlock(test::cosineBlock(10000, 9));
    probe.pollTick(0, tempo, false);
    const double E = probe.beatEnergy();
    ASSERT_GT(E, 200000.0);
    const auto riseEdge = int32_t(std::ceil((E - 200000.0) / 100.0));
    const auto fallEdge = int32_t(std::floor((E + 250000.0) / 100.0));
    struct Case {
        const char *name;
        int32_t threshold;
        int32_t after;
    };
    for (const Case c : {Case {"just above the rise limit", riseEdge - 1, riseEdge - 1 + 55},
             Case {"at the rise limit", riseEdge, riseEdge}, Case {"at the fall limit", fallEdge, fallEdge},
             Case {"just below the fall limit", fallEdge + 1, fallEdge + 1 - 15},
             Case {"far above the energy", 20000, 19985}}) {
        BeatDetectEngine e;
        e.setAutoThreshold(true);
        e.setThreshold(c.threshold);
        e.takeBlock(test::cosineBlock(10000, 9));
        const BeatDetectEngine::Tick t = e.pollTick(0, tempo, false);
        EXPECT_EQ(e.threshold(), c.after) << c.name;
        EXPECT_EQ(t.thresholdMoved, c.after != c.threshold) << c.name;
        EXPECT_EQ(e.beatThreshold(), c.threshold) << c.name << ": taken at the next tick with sound";
    }
    // Manual: the threshold stays.
    BeatDetectEngine manual;
    manual.setThreshold(riseEdge - 1);
    manual.takeBlock(test::cosineBlock(10000, 9));
    manual.pollTick(0, tempo, false);
    EXPECT_EQ(manual.threshold(), riseEdge - 1);
}

TEST(BeatDetectEngineTest, InBpmAdjustTheTempoSagsFrom650MsAfterABeatUnlessBeatsAreSkipped)
{
    for (int skip : {0, 2}) {
        Rig r;
        r.engine.setTriggerType(BeatDetectEngine::TriggerType::BpmAdjust);
        r.engine.setSkip(skip);
        r.tempo.takeBeat(r.now - 500);
        r.tempo.takeBeat(r.now); // 120 BPM, the last beat now
        r.engine.takeBlock(test::cosineBlock(1, 9)); // far below the threshold
        std::vector<int32_t> sent;
        for (int i = 0; i < 70; ++i) {
            const BeatDetectEngine::Tick t = r.tick();
            if (t.fadeTime)
                sent.push_back(t.bpm);
        }
        if (skip > 0) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(r.tempo.wholeBpm(), 120);
            continue;
        }
        // Ticks 44 on (660 ms and more) sag: 27 ticks, the last four at 10 or less.
        ASSERT_EQ(sent.size(), 27u);
        EXPECT_EQ(sent.front(), 108);
        EXPECT_NEAR(r.tempo.currentBpm(), 9.57, 0.01);
        EXPECT_EQ(sent.back(), 10) << "still handed on at every tick";
    }
}

TEST(BeatDetectEngineTest, WithAveragingTheTempoGoesOutOnlyOnEveryEighthBeat)
{
    Rig r;
    r.engine.setTriggerType(BeatDetectEngine::TriggerType::BpmWithAveraging);
    loud(r.engine);
    std::vector<int> sentOn;
    for (int beat = 1; beat <= 16; ++beat) {
        const BeatDetectEngine::Tick t = r.tick(500);
        ASSERT_TRUE(t.beat);
        if (t.fadeTime)
            sentOn.push_back(beat);
    }
    // The first beat only starts the clock; the seventh interval lands in slot 7.
    EXPECT_EQ(sentOn, (std::vector<int> {8, 16}));
    EXPECT_EQ(r.tempo.wholeBpm(), 120);
}

} // namespace
} // namespace quill
