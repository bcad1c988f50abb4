// The grand master's engine without its window: the fader over the fixtures' dimmer
// channels with the owning playbacks' exact level factors, the base levels (never taken
// from output the grand master dimmed itself), the timed fade tick by tick and its
// requests of the grand blackout, and the restore when the window closes.
#include "masters/model/GrandMaster.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "support/CoreDeskFixture.h"

#include <map>

namespace quill::test {
namespace {

// Playbacks by number with their level factors; a number not listed has no window.
struct FakePlaybacks final : GrandMaster::Playbacks {
    std::map<int32_t, double> factors;
    std::optional<double> levelFactor(int32_t playback) const override
    {
        const auto it = factors.find(playback);
        return it == factors.end() ? std::nullopt : std::optional<double>(it->second);
    }
};

class GrandMasterTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
        // Three fixtures of four channels: dimmer, red, green, pan.
        DeskState &d = desk();
        d.fixtureCount = 3;
        for (int f = 1; f <= 3; ++f) {
            d.fixtureDimmerChannel[f] = static_cast<int16_t>(4 * (f - 1) + 1);
            // The fixture of each channel, as the layout build gives it.
            for (int c = 4 * (f - 1) + 1; c <= 4 * f; ++c)
                d.channelFixtureNumber[c] = static_cast<int16_t>(f);
        }
    }
    static DeskState &d() { return desk(); }
    static int out(int ch) { return desk().dmxLevels[ch]; }
    // The channel as a playback left it: owner and output, and the base level it gave.
    void set(int ch, int owner, int level, int base)
    {
        d().channelOwnerPlayback[ch] = static_cast<int16_t>(owner);
        d().dmxLevels[ch] = level;
        gm.setMyValuemem(base, ch, d());
    }
    void move(int position) { gm.faderChanged(position, d(), playbacks); }
    GrandMaster::Outcome tick() { return gm.fadeTick(blackout, d(), playbacks); }
    GrandMaster::Outcome click() { return gm.clickFadeButton(blackout, d(), playbacks); }

    GrandMaster gm;
    FakePlaybacks playbacks;
    bool blackout = false;
};

TEST_F(GrandMasterTest, TheFaderScalesOnlyDimmerChannelsByTheOwnersExactFactor)
{
    struct Case {
        const char *name;
        double factor; // of playback 1; below 0: the channel has no owner
        int base;
        int at100, at50, at0;
    };
    const Case cases[] = {
        {"playback at full", 1.0, 200, 200, 100, 0},
        {"playback dimmer at 50: scaled by 0.5, never rounded to 0", 0.5, 200, 100, 50, 0},
        {"playback at 0.8 x 0.5", 0.4, 250, 100, 50, 0},
        {"no playback owns it: the grand master alone", -1, 200, 200, 100, 0},
        {"201 at 50 is 100.5, halves to even", 1.0, 201, 201, 100, 0},
        {"203 at 50 is 101.5, halves to even", 1.0, 203, 203, 102, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        playbacks.factors.clear();
        if (c.factor >= 0)
            playbacks.factors[1] = c.factor;
        set(1, c.factor >= 0 ? 1 : 0, 0, c.base);
        set(2, 1, 77, 77); // red of the same fixture
        set(4, 1, 128, 128); // pan
        move(100);
        move(99); // a change, so that 100 is applied again
        move(100);
        EXPECT_EQ(out(1), c.at100);
        move(50);
        EXPECT_EQ(out(1), c.at50);
        move(0);
        EXPECT_EQ(out(1), c.at0);
        EXPECT_EQ(out(2), 77) << "colour is the playbacks' to scale";
        EXPECT_EQ(out(4), 128) << "no other channel is written";
    }
}

TEST_F(GrandMasterTest, MovingBackToFullGivesTheLevelsBackAlsoAfterTheWindowWasActivatedDimmed)
{
    playbacks.factors = {{1, 1.0}, {2, 0.5}};
    set(1, 1, 200, 200);
    set(5, 2, 90, 180); // playback 2 at half puts out 90 of its 180
    move(50);
    EXPECT_EQ(out(1), 100);
    EXPECT_EQ(out(5), 45);
    // The operator goes to another window and back: the dimmed output is the grand
    // master's own and stays out of the base levels.
    gm.takeBaseLevels(d(), playbacks);
    EXPECT_EQ(gm.myValuemem(1), 200);
    EXPECT_EQ(gm.myValuemem(5), 180);
    move(100);
    EXPECT_EQ(out(1), 200);
    EXPECT_EQ(out(5), 90);

    // A playback writes a channel afterwards: that level (over its factor, and over the
    // fader's share on a dimmer channel, which the playbacks keep under the fader) is the
    // base.
    move(50);
    d().dmxLevels[5] = 30; // playback 2's fade put out its level 120 x 0.5 x the fader's 0.5
    d().dmxLevels[6] = 45; // and its red 90 x 0.5: no dimmer channel, no fader
    d().channelOwnerPlayback[6] = 2;
    d().dmxLevels[9] = 33; // a channel nobody owns, set by hand
    gm.takeBaseLevels(d(), playbacks);
    EXPECT_EQ(gm.myValuemem(5), 120);
    EXPECT_EQ(gm.myValuemem(6), 90);
    EXPECT_EQ(gm.myValuemem(9), 33);
    EXPECT_EQ(gm.myValuemem(1), 200);
    move(100);
    EXPECT_EQ(out(5), 60);
    EXPECT_EQ(out(9), 33);
}

TEST_F(GrandMasterTest, AfterReachingZeroActivationKeepsTheBaseLevelsUntilTheFaderIsBackAtFull)
{
    playbacks.factors = {{1, 1.0}};
    set(1, 1, 200, 200);
    move(0);
    ASSERT_TRUE(gm.fadedToZero());
    d().dmxLevels[1] = 5; // anything written meanwhile
    gm.takeBaseLevels(d(), playbacks);
    EXPECT_EQ(gm.myValuemem(1), 200);
    move(100);
    EXPECT_FALSE(gm.fadedToZero());
    EXPECT_EQ(out(1), 200);
}

TEST_F(GrandMasterTest, AHandLevelOnADimmerChannelGoesOutUnderTheFaderAndIsItsBase)
{
    playbacks.factors = {{1, 1.0}};
    set(1, 1, 200, 200);
    // At full a hand level goes out as set and leaves the base levels alone.
    d().dmxLevels[1] = 180;
    gm.holdHandLevel(1, d());
    EXPECT_EQ(out(1), 180);
    EXPECT_EQ(gm.myValuemem(1), 200);

    move(50);
    EXPECT_EQ(out(1), 100);
    d().dmxLevels[1] = 201; // set by hand
    d().dmxLevels[2] = 150; // the red of the same fixture
    gm.holdHandLevel(1, d());
    gm.holdHandLevel(2, d());
    EXPECT_EQ(out(1), 100) << "201 x 0.5 halves to even";
    EXPECT_EQ(gm.myValuemem(1), 201);
    EXPECT_EQ(out(2), 150) << "no dimmer channel";

    // Recorded again as it stands: the output gets its base back first, and is dimmed once.
    gm.undimOwnOutput(1, d());
    EXPECT_EQ(out(1), 201);
    gm.holdHandLevel(1, d());
    EXPECT_EQ(out(1), 100);
    EXPECT_EQ(gm.myValuemem(1), 201);
    // The window activated again takes no base from the grand master's own output.
    gm.takeBaseLevels(d(), playbacks);
    EXPECT_EQ(gm.myValuemem(1), 201);
    move(40);
    EXPECT_EQ(out(1), 80);
    move(100);
    EXPECT_EQ(out(1), 201);
}

TEST_F(GrandMasterTest, TimedFadesCountTheirTicks)
{
    struct Case {
        const char *name;
        int seconds, hundredths;
        int ticksToZero; // the tick at which the fade-out reaches 0
        float step;
    };
    const Case cases[] = {
        {"00:00 cuts at the first tick", 0, 0, 1, 100.0f},
        {"the default 1.01 s: 100 / 20.2 a tick, below 1 at the 20th", 1, 1, 20, 100.0f / 20.2f},
        {"20 s: 0.25 a tick, 1 at the 396th", 20, 0, 396, 0.25f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gm = GrandMaster {};
        blackout = false;
        playbacks.factors = {{1, 1.0}};
        set(1, 1, 200, 200);
        gm.setFadeTime(c.seconds, c.hundredths);
        ASSERT_EQ(gm.caption(), GrandMaster::Caption::FadeOut);
        click();
        EXPECT_EQ(gm.caption(), GrandMaster::Caption::Cancel);
        EXPECT_TRUE(gm.timerRunning());
        std::optional<bool> asked;
        int ticks = 0;
        int lastPosition = 100;
        int moves = 0;
        int outputChanges = 0;
        int lastOut = out(1);
        while (gm.timerRunning() && ticks < 1000) {
            const GrandMaster::Outcome o = tick();
            ++ticks;
            if (o.blackout)
                asked = o.blackout;
            if (gm.faderPosition() != lastPosition) {
                ++moves;
                lastPosition = gm.faderPosition();
            }
            if (out(1) != lastOut) {
                ++outputChanges;
                lastOut = out(1);
            }
        }
        EXPECT_FLOAT_EQ(gm.fadeStep(), c.step);
        EXPECT_EQ(ticks, c.ticksToZero);
        EXPECT_EQ(gm.faderPosition(), 0);
        EXPECT_EQ(out(1), 0);
        EXPECT_EQ(asked, std::optional<bool>(true)) << "a timed fade-out ends in the grand blackout";
        EXPECT_EQ(gm.caption(), GrandMaster::Caption::FadeUp);
        EXPECT_LE(outputChanges, moves) << "the dimmers change only when the fader moves";
    }
}

TEST_F(GrandMasterTest, TheTwentySecondFadeMovesTheFaderEveryFourTicks)
{
    playbacks.factors = {{1, 1.0}};
    set(1, 1, 200, 200);
    gm.setFadeTime(20, 0);
    click();
    std::vector<int> positions;
    for (int i = 0; i < 12; ++i) {
        tick();
        positions.push_back(gm.faderPosition());
    }
    // 99.75, 99.5 (to even 100), 99.25, 99, ... the fader shows the nearest whole position.
    EXPECT_EQ(positions, (std::vector<int> {100, 100, 99, 99, 99, 98, 98, 98, 98, 98, 97, 97}));
    EXPECT_FLOAT_EQ(gm.masterLevel(), 97.0f);
    EXPECT_EQ(out(1), 194);
}

TEST_F(GrandMasterTest, FadeUpEndsTheGrandBlackoutAndReachesFull)
{
    playbacks.factors = {{1, 1.0}};
    set(1, 1, 200, 200);
    gm.setFadeTime(0, 20); // 4 ticks
    click();
    while (gm.timerRunning())
        tick();
    blackout = true;
    ASSERT_EQ(gm.caption(), GrandMaster::Caption::FadeUp);
    const GrandMaster::Outcome o = click();
    EXPECT_EQ(o.blackout, std::optional<bool>(false)) << "the fade up starts by ending the blackout";
    blackout = false;
    std::vector<int> positions;
    while (gm.timerRunning()) {
        tick();
        positions.push_back(gm.faderPosition());
    }
    EXPECT_EQ(positions, (std::vector<int> {25, 50, 75, 100}));
    EXPECT_EQ(out(1), 200);
    EXPECT_EQ(gm.caption(), GrandMaster::Caption::FadeOut);
}

TEST_F(GrandMasterTest, CancelGivesTheFullLevelsAtOnce)
{
    playbacks.factors = {{1, 1.0}};
    set(1, 1, 200, 200);
    gm.setFadeTime(1, 0);
    click();
    for (int i = 0; i < 10; ++i)
        tick();
    ASSERT_EQ(gm.faderPosition(), 50);
    ASSERT_EQ(out(1), 100);
    click(); // "Cancel"
    EXPECT_EQ(gm.faderPosition(), 100);
    EXPECT_EQ(out(1), 200);
    EXPECT_FALSE(gm.timerRunning());
    EXPECT_EQ(gm.caption(), GrandMaster::Caption::FadeOut);
}

TEST_F(GrandMasterTest, TheFaderByHandAndDraggedDuringAFade)
{
    playbacks.factors = {{1, 1.0}};
    set(1, 1, 200, 200);
    // To 0 by hand: ready to fade up, without the blackout.
    move(0);
    EXPECT_EQ(gm.caption(), GrandMaster::Caption::FadeUp);
    EXPECT_FALSE(gm.timerRunning());
    move(100);
    EXPECT_EQ(gm.caption(), GrandMaster::Caption::FadeOut);

    gm.setFadeTime(1, 0); // 5 a tick
    click();
    tick();
    ASSERT_EQ(gm.faderPosition(), 95);
    // A drag holds the fade; it goes on from where the thumb is let go.
    gm.dragStart();
    move(60);
    tick();
    tick();
    EXPECT_EQ(gm.faderPosition(), 60);
    gm.dragEnd();
    tick();
    EXPECT_EQ(gm.faderPosition(), 55);
    // Moved by other means than a drag (a key): the fade goes on from there.
    move(30);
    tick();
    EXPECT_EQ(gm.faderPosition(), 25);
    EXPECT_EQ(out(1), 50);
}

TEST_F(GrandMasterTest, ClosingRestoresTheDimmedChannelsButNotWhatAPlaybackWroteSince)
{
    playbacks.factors = {{1, 1.0}, {2, 0.5}};
    set(1, 1, 200, 200);
    set(5, 2, 100, 200);
    set(9, 1, 150, 150);
    move(40);
    ASSERT_EQ(out(1), 80);
    ASSERT_EQ(out(5), 40);
    d().dmxLevels[9] = 222; // a playback's fade wrote it since
    gm.restoreDimmedChannels(d(), playbacks);
    EXPECT_EQ(out(1), 200);
    EXPECT_EQ(out(5), 100) << "its full level times its playback's dimmer";
    EXPECT_EQ(out(9), 222);
    EXPECT_EQ(gm.faderPosition(), 100);
    EXPECT_EQ(gm.caption(), GrandMaster::Caption::FadeOut);
}

TEST_F(GrandMasterTest, BaseLevelsFollowTheDesksChannelCount)
{
    gm.setMyValuemem(42, 700, d()); // beyond one universe: nothing
    EXPECT_EQ(gm.myValuemem(700), 0);
    tables::redimForMoreUniverses(d(), 1024);
    gm.setMyValuemem(42, 700, d());
    EXPECT_EQ(gm.myValuemem(700), 42);
    // A dimmer channel beyond the tables is passed over; the fixtures after it are still
    // written.
    set(1, 0, 0, 100);
    set(9, 0, 0, 80);
    d().fixtureDimmerChannel[2] = 2000;
    move(50);
    EXPECT_EQ(out(1), 50);
    EXPECT_EQ(out(9), 40);
}

} // namespace
} // namespace quill::test
