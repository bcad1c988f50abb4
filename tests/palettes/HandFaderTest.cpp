// The control palette's channel fader with no window made: its value goes into the output
// and straight into the current playback of the desk's playback set, under the priority
// rule, and the next output ticks send it on Art-Net.
#include "palettes/model/HandFader.h"

#include "core/ChannelClaims.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "cuelist/model/PlaybackSet.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "fixtures/model/ClsFixture.h"
#include "support/CoreDeskFixture.h"
#include "support/FakeArtNetOutput.h"

#include <gtest/gtest.h>
#include <memory>

namespace quill::test {
namespace {

// Playback 1 holds a sequence at priority 5; playback 2 stands at priority 10.
struct TwoPlaybacks final : ChannelClaims::Playbacks {
    int32_t priority(int32_t playback) const override { return playback == 1 ? 5 : playback == 2 ? 10 : 0; }
    bool holdsSequence(int32_t playback) const override { return playback == 1; }
    bool running(int32_t) const override { return false; }
};

class HandFaderTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        DeskState &d = desk();
        tables::redimForMoreUniverses(d, 512);
        // Fixtures 1 to 4 of a dimmer and colour profile, from channel 1 on.
        d.setProfileSlotCount(1);
        d.profile(1).ChannelsUsed = 2;
        for (int32_t f = 1; f <= 4; ++f) {
            d.fixtureProfileSlot[f] = 1;
            d.fixtureStartChannel[f] = int16_t(2 * f - 1);
            d.setChannelAttribute(2 * f - 1, QStringLiteral("dimmer"));
            d.setChannelAttribute(2 * f, QStringLiteral("colour"));
        }
        d.fixtureCount = 4;
        d.currentPlayback = 1;
        bindChannelClaims(&playbacks_);
        outputClock().timer().stop();
        outputClock().timer().setInterval(OutputClock::kDesignIntervalMs);
        dmxOutputs().artNetEnabled = true;
    }
    void TearDown() override
    {
        playbackSet().clear();
        bindChannelClaims(nullptr);
        dmxOutputs().artNetEnabled = false;
        CoreDeskFixture::TearDown();
    }
    // Playback 1 in the set: two steps holding every dimmer at 10, its channels its own.
    static std::shared_ptr<PlaybackSet::Entry> loadPlaybackOne()
    {
        const std::shared_ptr<PlaybackSet::Entry> p = playbackSet().add(1);
        p->engine.renumber(1);
        p->cuelist.resize(7, 512);
        p->engine.resizeChannels(512);
        p->cuelist.setStepCount(2);
        for (int32_t s = 1; s <= 2; ++s) {
            for (int32_t c = 1; c <= 7; c += 2) {
                p->cuelist.setLevel(c, s, 10);
                p->cuelist.setInSequence(c, true);
                desk().channelOwnerPlayback[c] = 1;
            }
            p->cuelist.setFadeUpTime(s, 0.1f);
            p->cuelist.setFadeDownTime(s, 0.1f);
        }
        return p;
    }
    static HandFaderMove dimmerOfFixtureOne(int32_t value, bool running)
    {
        HandFaderMove m;
        m.channel = 1;
        m.fixture = 1;
        m.channelName = QStringLiteral("dimmer");
        m.value = value;
        m.playbackRunning = running;
        return m;
    }
    int32_t sent(int32_t channel)
    {
        return FakeArtNetOutput::levels(fakeArtNet().flushes.back(), 512)[size_t(channel - 1)];
    }

private:
    TwoPlaybacks playbacks_;
};

TEST_F(HandFaderTest, AFaderValueReachesTheArtNetFrameThroughThePlaybackSetWithNoWindowMade)
{
    DeskState &d = desk();
    const std::shared_ptr<PlaybackSet::Entry> p = loadPlaybackOne();
    // Fixture 3's dimmer belongs to playback 2 at priority 10.
    d.channelOwnerPlayback[5] = 2;

    // A stopped playback: the fader's own channel and the dimmers of the other selected
    // fixtures take the value, but the one a higher playback holds.
    const std::vector<int32_t> followers
        = moveHandFader(d, playbackSet(), dimmerOfFixtureOne(200, false), {1, 2, 3});
    EXPECT_EQ(followers, (std::vector<int32_t> {3}));
    EXPECT_EQ(p->engine.runningLevel(1), 200.0f);
    EXPECT_EQ(p->engine.runningLevel(3), 200.0f);
    EXPECT_EQ(d.channelOwnerPlayback[3], 1);
    EXPECT_EQ(d.dmxLevels[5], 0) << "priority 10 keeps its channel";
    EXPECT_EQ(d.currentPlayback, 2) << "asked about, its owner became the current playback";
    EXPECT_EQ(d.dmxLevels[7], 0) << "fixture 4 is not selected";
    outputClock().tick();
    EXPECT_EQ(sent(1), 200);
    EXPECT_EQ(sent(3), 200);
    EXPECT_EQ(sent(5), 0);

    // The chase runs: the fader's own channel is the chase's, the other fixtures' dimmers
    // go into every step and stay out on the ticks that follow, held apart from the fades.
    p->engine.takeClockInterval(outputClock().timer().interval());
    p->engine.fadeFromCurrent(1, false, 0, true);
    p->engine.calculateStepFadeValues();
    p->engine.go();
    outputClock().tick();
    d.currentPlayback = 1;
    EXPECT_EQ(
        moveHandFader(d, playbackSet(), dimmerOfFixtureOne(90, true), {1, 4}), (std::vector<int32_t> {7}));
    for (int32_t s = 1; s <= 2; ++s)
        EXPECT_EQ(p->cuelist.level(7, s), 90) << "step " << s;
    EXPECT_TRUE(d.loneChannel[7]);
    for (int i = 0; i < 6; ++i) {
        outputClock().tick();
        EXPECT_EQ(sent(7), 90) << "tick " << i;
    }
    EXPECT_NE(sent(1), 90) << "the running chase keeps the fader's own channel";
}

} // namespace
} // namespace quill::test
