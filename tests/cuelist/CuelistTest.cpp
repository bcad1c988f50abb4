// The cuelist as a table object, without a window: sizing, steps, levels, channels and the
// command type names.
#include "cuelist/model/Cuelist.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

namespace quill::test {
namespace {

TEST(CuelistTest, SizingKeepsEntriesAndDropsThoseAboveASmallerBound)
{
    Cuelist c;
    c.resize(6, 512);
    EXPECT_EQ(c.upperStep(), 6);
    EXPECT_EQ(c.channels(), 512);
    EXPECT_EQ(c.levelChannels(), 512);
    c.setSceneName(6, QStringLiteral("Last"));
    c.setFadeUpTime(0, 2.5f);
    c.setStoredFadeDownTime(3, 1.5f);
    c.setWaitForGo(2, true);
    c.setNextScene(4, 1);
    c.setCommand(5, QStringLiteral("4,1,0,back"));
    c.setLevel(17, 3, 200);
    c.setInSequence(17, true);
    c.setSpotlightBeforeBlackout(18, true);

    c.resize(20, 512);
    EXPECT_EQ(c.upperStep(), 20);
    EXPECT_EQ(c.sceneName(6), u"Last");
    EXPECT_FLOAT_EQ(c.fadeUpTime(0), 2.5f);
    EXPECT_FLOAT_EQ(c.storedFadeDownTime(3), 1.5f);
    EXPECT_TRUE(c.waitForGo(2));
    EXPECT_EQ(c.nextScene(4), 1);
    EXPECT_EQ(c.command(5), u"4,1,0,back");
    EXPECT_EQ(c.level(17, 3), 200);
    EXPECT_TRUE(c.inSequence(17));
    EXPECT_TRUE(c.spotlightBeforeBlackout(18));
    EXPECT_EQ(c.level(17, 20), 0) << "new steps start at 0";
    EXPECT_TRUE(c.sceneName(20).isEmpty());

    c.resize(4, 512);
    EXPECT_EQ(c.upperStep(), 4);
    EXPECT_EQ(c.level(17, 3), 200);
    EXPECT_TRUE(c.waitForGo(2));
}

TEST(CuelistTest, ANewChannelCountStartsEveryLevelOverButKeepsTheSteps)
{
    Cuelist c;
    c.resize(6, 512);
    c.setLevel(1, 1, 90);
    c.setLevel(512, 6, 255);
    c.setSceneName(1, QStringLiteral("Warm"));
    c.setDelayUpTime(1, 0.5f);
    c.setInSequence(3, true);

    c.resize(6, 1024);
    EXPECT_EQ(c.levelChannels(), 1024);
    EXPECT_EQ(c.channels(), 1024);
    for (int32_t s = 0; s <= 6; ++s)
        for (int32_t ch = 1; ch <= 1024; ++ch)
            ASSERT_EQ(c.level(ch, s), 0) << "channel " << ch << ", step " << s;
    EXPECT_EQ(c.sceneName(1), u"Warm");
    EXPECT_FLOAT_EQ(c.delayUpTime(1), 0.5f);
    EXPECT_TRUE(c.inSequence(3)) << "the channel flags are kept";
}

TEST(CuelistTest, AStepsLevelsAreOneRow)
{
    Cuelist c;
    c.resize(3, 512);
    for (int32_t ch = 1; ch <= 512; ++ch)
        c.setLevel(ch, 2, ch % 256);
    const int32_t *row = c.levelRow(2);
    for (int32_t ch = 1; ch <= 512; ++ch)
        ASSERT_EQ(row[ch], ch % 256);
    c.levelRow(3)[7] = 44;
    EXPECT_EQ(c.level(7, 3), 44);
    EXPECT_EQ(c.level(7, 2), 7);
}

TEST(CuelistTest, OnlyStepsThatHoldALevelTakeMemory)
{
    Cuelist c;
    c.resize(25, 8192); // what an empty playback window holds at 16 universes
    EXPECT_EQ(c.stepsWithLevels(), 0);
    // Read, every step is dark: by level, and as a row the tick reads.
    const Cuelist &read = c;
    for (int32_t s = 0; s <= 25; ++s) {
        ASSERT_EQ(read.level(8192, s), 0);
        const int32_t *row = read.levelRow(s);
        ASSERT_EQ(std::count(row + 1, row + 8193, 0), 8192) << "step " << s;
    }
    // Dark scenes recorded into it (a desk with nothing up) still take nothing.
    for (int32_t ch = 1; ch <= 8192; ++ch)
        c.setLevel(ch, 1, 0);
    EXPECT_EQ(c.stepsWithLevels(), 0);

    c.setLevel(5, 2, 120);
    c.levelRow(0)[9] = 0; // the writable row is the step's own at once
    EXPECT_EQ(c.stepsWithLevels(), 2);
    EXPECT_EQ(c.level(5, 2), 120);
    EXPECT_EQ(c.level(6, 2), 0);
    EXPECT_EQ(read.levelRow(2)[5], 120);
    EXPECT_EQ(read.levelRow(3)[5], 0) << "the shared dark row is never written";

    // A copy holds the same levels and memory of its own.
    Cuelist copy = c;
    copy.setLevel(5, 2, 7);
    EXPECT_EQ(c.level(5, 2), 120);
    EXPECT_EQ(copy.level(5, 2), 7);
    EXPECT_EQ(copy.stepsWithLevels(), 2);

    // Sizing keeps the steps that hold levels; a smaller bound drops those above it, and
    // a step that comes back starts dark.
    c.resize(40, 8192);
    EXPECT_EQ(c.level(5, 2), 120);
    c.resize(1, 8192);
    EXPECT_EQ(c.stepsWithLevels(), 1);
    c.resize(25, 8192);
    EXPECT_EQ(c.level(5, 2), 0);
    EXPECT_EQ(c.stepsWithLevels(), 1);

    // A fixture moved in a cuelist with few levels moves them, and gives no step memory.
    c.resize(25, 8192);
    c.setLevel(100, 3, 55);
    c.moveChannels(100, 200, 1);
    EXPECT_EQ(c.level(200, 3), 55);
    EXPECT_EQ(c.level(100, 3), 0);
    EXPECT_EQ(c.stepsWithLevels(), 2);
}

TEST(CuelistTest, DarkStepsGiveTheirMemoryBackAndTheChannelMarksTakeNoneUntilSet)
{
    Cuelist c;
    c.resize(10, 8192);
    EXPECT_EQ(c.channelBytesHeld(), 0u);
    c.setLevel(5, 1, 120);
    c.setLevel(6, 2, 30);
    c.setLevel(7, 3, 40);
    c.setInSequence(5, true);
    c.setSpotlightBeforeBlackout(6, false);
    EXPECT_EQ(c.channelBytesHeld(), 8193u) << "only the marks of the channels in the sequence";
    EXPECT_TRUE(c.inSequence(5));
    EXPECT_FALSE(c.inSequence(6));
    // A released cuelist: its levels set back to 0, one stand-alone channel's kept.
    c.setLevel(5, 1, 0);
    c.setLevel(6, 2, 0);
    c.releaseDarkSteps();
    EXPECT_EQ(c.stepsWithLevels(), 1);
    EXPECT_EQ(c.level(7, 3), 40);
    EXPECT_EQ(c.level(5, 1), 0);
    EXPECT_EQ(std::as_const(c).levelRow(1)[5], 0);
    c.setInSequence(5, false);
    c.setInSequence(9, true);
    c.releaseUnmarkedChannels();
    EXPECT_EQ(c.channelBytesHeld(), 8193u) << "channel 9 is still marked";
    c.clearInSequence();
    EXPECT_EQ(c.channelBytesHeld(), 0u);
    EXPECT_FALSE(c.inSequence(9));
    c.setInSequence(9, true);
    c.setInSequence(9, false);
    c.releaseUnmarkedChannels();
    EXPECT_EQ(c.channelBytesHeld(), 0u);
    // The marks follow the channel count, and a move, like every channel table.
    c.setInSequence(8192, true);
    c.resize(10, 512);
    EXPECT_EQ(c.channelBytesHeld(), 513u);
    c.setInSequence(100, true);
    c.moveChannels(100, 300, 1);
    EXPECT_TRUE(c.inSequence(300));
    EXPECT_FALSE(c.inSequence(100));
}

TEST(CuelistTest, PositionsAndChannelFlags)
{
    Cuelist c;
    c.resize(10, 512);
    c.setStepCount(5);
    c.setCurrentStep(3);
    c.setNextStep(4);
    c.setPreviousStep(2);
    c.setUniverseCount(1);
    EXPECT_EQ(c.stepCount(), 5);
    EXPECT_EQ(c.currentStep(), 3);
    EXPECT_EQ(c.nextStep(), 4);
    EXPECT_EQ(c.previousStep(), 2);
    EXPECT_EQ(c.universeCount(), 1);

    for (int32_t ch : {1, 100, 512})
        c.setInSequence(ch, true);
    c.clearInSequence();
    for (int32_t ch : {1, 100, 512})
        EXPECT_FALSE(c.inSequence(ch));
}

TEST(CuelistTest, AMovedFixturesLevelsAndChannelsFollowItInEveryStep)
{
    struct Case {
        const char *what;
        int32_t from, to;
    };
    // Up and down the channels, by more than the fixture's width and by less (a fixture
    // moved by fewer channels than it has, should a caller ever allow it).
    const Case cases[]
        = {{"up", 10, 100}, {"down", 100, 10}, {"up, overlapping", 10, 12}, {"down, overlapping", 12, 10}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        Cuelist c;
        c.resize(3, 512);
        for (int32_t step = 0; step <= 3; ++step)
            for (int32_t i = 0; i < 4; ++i)
                c.setLevel(k.from + i, step, 10 * step + i + 1);
        for (int32_t i = 0; i < 4; ++i)
            c.setInSequence(k.from + i, true);
        c.setSpotlightBeforeBlackout(k.from + 3, true);
        c.setLevel(200, 2, 77); // another fixture's channel

        c.moveChannels(k.from, k.to, 4);
        for (int32_t step = 0; step <= 3; ++step) {
            SCOPED_TRACE(step);
            for (int32_t i = 0; i < 4; ++i)
                EXPECT_EQ(c.level(k.to + i, step), 10 * step + i + 1) << i;
            for (int32_t ch = k.from; ch < k.from + 4; ++ch) {
                if (ch < k.to || ch >= k.to + 4) {
                    EXPECT_EQ(c.level(ch, step), 0) << "channel " << ch << " was left";
                }
            }
        }
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_TRUE(c.inSequence(k.to + i));
        for (int32_t ch = k.from; ch < k.from + 4; ++ch) {
            if (ch < k.to || ch >= k.to + 4) {
                EXPECT_FALSE(c.inSequence(ch)) << ch;
            }
        }
        EXPECT_TRUE(c.spotlightBeforeBlackout(k.to + 3));
        EXPECT_EQ(c.level(200, 2), 77);
    }

    // Channels beyond the tables are skipped, never written.
    Cuelist c;
    c.resize(1, 512);
    c.setLevel(510, 1, 9);
    c.moveChannels(510, 600, 3);
    EXPECT_EQ(c.level(510, 1), 0);
    c.moveChannels(600, 1, 3);
    EXPECT_EQ(c.level(1, 1), 0);
}

TEST(CuelistTest, TheCommandTypeNameComesFromTheFirstField)
{
    struct Case {
        const char *command;
        const char *name;
    };
    const Case cases[] = {
        {"0,,,", "Stop Sequence"},
        {"1,Intro,,", "Start Sequence"},
        {"3,Gig\\Intro.QSQ,1,", "Load/Start Sequence"},
        {"4,2,0,back", "Goto Step"},
        {" 16 ,a,b,c", "Level Meter"},
        {"17,,,", ""},
        {"\t3,,,", ""},
        {"", ""},
        {"Stop", ""},
    };
    Cuelist c;
    c.resize(2, 512);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.command);
        c.setCommand(1, QString::fromLatin1(k.command));
        EXPECT_EQ(c.commandTypeName(1), QString::fromLatin1(k.name));
    }
    EXPECT_TRUE(c.commandTypeName(-1).isEmpty());
    EXPECT_TRUE(c.commandTypeName(3).isEmpty()) << "a step outside the tables";
}

} // namespace
} // namespace quill::test
