// The priority rule of hand programming on the desk's tables with no window: the claim of
// a channel against its owner (the answer fixed before the current playback moves to the
// owner), a channel outside the tables counting as free, and a level set by hand, held
// against a running chase.
#include "core/ChannelClaims.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "support/CoreDeskFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace quill::test {
namespace {

struct TablePlaybacks final : ChannelClaims::Playbacks {
    std::map<int32_t, int32_t> priorities; // missing: no such playback
    std::set<int32_t> sequences;
    std::set<int32_t> runningOnes;
    int32_t priority(int32_t p) const override { return priorities.count(p) ? priorities.at(p) : 0; }
    bool holdsSequence(int32_t p) const override { return sequences.count(p) > 0; }
    bool running(int32_t p) const override { return runningOnes.count(p) > 0; }
};

class ChannelClaimsTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        tables::redimForMoreUniverses(desk(), 512);
    }
    TablePlaybacks playbacks;
    ChannelClaims claims {playbacks};
};

TEST_F(ChannelClaimsTest, TheClaimIsDecidedBeforeTheCurrentPlaybackMovesToTheOwner)
{
    struct Case {
        const char *what;
        int32_t current;
        int32_t currentPriority; // 0: no such playback
        bool currentHoldsSequence;
        int32_t owner; // 0 free
        int32_t ownerPriority;
        bool granted;
        int32_t currentAfter;
    };
    const Case cases[] = {
        {"a free channel, any current playback", 1, 5, true, 0, 0, true, 1},
        {"a free channel, a current playback that does not exist", 7, 0, false, 0, 0, true, 7},
        {"the current playback's own channel", 1, 1, true, 1, 1, true, 1},
        {"equal priority: the latest writer wins, the owner becomes current", 1, 5, true, 2, 5, true, 2},
        {"owner higher: refused, and still the owner becomes current", 1, 5, true, 2, 6, false, 2},
        {"owner lower: granted, the owner becomes current", 1, 6, true, 2, 5, true, 2},
        {"an empty programming playback stays current, refused", 1, 5, false, 2, 6, false, 1},
        {"an empty programming playback stays current, granted", 1, 5, false, 2, 4, true, 1},
        {"the owner is gone: priority 0, granted", 1, 5, true, 9, 0, true, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        playbacks = {};
        if (c.currentPriority > 0)
            playbacks.priorities[c.current] = c.currentPriority;
        if (c.ownerPriority > 0)
            playbacks.priorities[c.owner] = c.ownerPriority;
        if (c.currentHoldsSequence)
            playbacks.sequences.insert(c.current);
        DeskState &d = desk();
        d.currentPlayback = c.current;
        d.channelOwnerPlayback[5] = static_cast<int16_t>(c.owner);
        EXPECT_EQ(claims.claim(d, 5), c.granted);
        EXPECT_EQ(d.currentPlayback, c.currentAfter);
        EXPECT_EQ(d.channelOwnerPlayback[5], c.owner) << "the claim itself takes no channel";
        // The rule alone gives the same.
        const ChannelClaims::Decision rule = ChannelClaims::decide(
            c.owner, c.ownerPriority, c.current, c.currentPriority, c.currentHoldsSequence);
        EXPECT_EQ(rule.granted, c.granted);
        EXPECT_EQ(rule.currentPlayback, c.currentAfter);
    }
}

TEST_F(ChannelClaimsTest, AChannelOutsideTheTablesIsFreeAndALevelSetByHandIsHeldAgainstARunningChase)
{
    DeskState &d = desk();
    playbacks.priorities = {{1, 1}, {2, 10}};
    playbacks.sequences = {1};
    d.currentPlayback = 1;
    for (int32_t outside : {0, -3, d.channelCount + 1}) {
        EXPECT_TRUE(claims.claim(d, outside)) << outside;
        EXPECT_EQ(d.currentPlayback, 1) << outside;
    }

    struct Case {
        bool running;
        bool held;
    };
    for (const Case &c : {Case {false, false}, Case {true, true}}) {
        d.loneChannel[12] = false;
        playbacks.runningOnes.clear();
        if (c.running)
            playbacks.runningOnes.insert(1);
        d.channelOwnerPlayback[12] = 0;
        ASSERT_TRUE(claims.claim(d, 12));
        claims.setByHand(d, 12, 200);
        EXPECT_EQ(d.dmxLevels[12], 200);
        EXPECT_EQ(d.channelOwnerPlayback[12], 1);
        EXPECT_EQ(d.loneChannel[12], c.held) << c.running;
    }
    // A channel outside the tables takes no level.
    claims.setByHand(d, d.channelCount + 1, 99);
    claims.setByHand(d, 0, 99);
    EXPECT_EQ(d.dmxLevels[0], 0);

    // The desk's own rule before the desk binds its playbacks: nothing owns a priority.
    bindChannelClaims(nullptr);
    d.channelOwnerPlayback[12] = 2;
    d.currentPlayback = 1;
    EXPECT_TRUE(channelClaims().claim(d, 12));
    bindChannelClaims(&playbacks);
    EXPECT_FALSE(channelClaims().claim(d, 12)) << "priority 1 against 10";
    EXPECT_EQ(d.currentPlayback, 2) << "the owner becomes current while playback 1 holds a sequence";
    bindChannelClaims(nullptr);
}

} // namespace
} // namespace quill::test
