// The playbacks' lists of colour mixers and fine channels: made from the patch and the
// profiles, and made again whenever either changed, so the per-tick chores never act on a
// patch as it was.
#include "cuelist/model/FixtureRoleLists.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "cuelist/model/Cuelist.h"
#include "cuelist/model/PlaybackEngine.h"
#include "support/CoreDeskFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace quill::test {
namespace {

constexpr int32_t kMe = 1;

// A playback of its own number whose chores ask for the lists, as every tick does.
struct Playback {
    Cuelist cuelist;
    PlaybackEngine engine {cuelist};
    Playback() { engine.renumber(kMe); }
};

class FixtureRoleListsTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        buildRig();
    }

    // Fixture 1 an RGB mixer at 101, fixture 2 a dimmer at 1 with fine pan and tilt.
    static void buildRig()
    {
        tables::redimForMoreUniverses(desk(), 512);
        DeskState &d = desk();
        d.setProfileSlotCount(2);
        // Slot 1: an RGB mixer (red, green, blue at positions 2..4); slot 2: a dimmer.
        ClsFixture &rgb = d.profile(1);
        rgb.ChannelsUsed = 4;
        rgb.set_rgbFixture(true);
        rgb.set_redChannel(2);
        rgb.set_greenChannel(3);
        rgb.set_blueChannel(4);
        d.profile(2).ChannelsUsed = 1;
        patch(1, 101, 1);
        patch(2, 1, 2);
        d.fixturePanChannel[2] = 5;
        d.fixturePanFineChannel[2] = 6;
        d.fixtureTiltChannel[2] = 7;
        d.fixtureTiltFineChannel[2] = 8;
    }

    static void patch(int f, int start, int slot)
    {
        DeskState &d = desk();
        d.fixtureCount = static_cast<int16_t>(std::max<int>(d.fixtureCount, f));
        d.fixtureStartChannel[f] = static_cast<int16_t>(start);
        d.fixtureProfileSlot[f] = static_cast<int16_t>(slot);
    }
};

TEST_F(FixtureRoleListsTest, TheListsHoldTheMixersAndFineFixturesAndAreMadeAgainOnlyWhenThePatchChanged)
{
    FixtureRoleLists &lists = fixtureRoleLists();
    DeskState &d = desk();
    ASSERT_EQ(lists.mixers(d).size(), 1u);
    EXPECT_EQ(lists.mixers(d)[0].kind, FixtureRoleLists::Mixer::Kind::Rgb);
    EXPECT_EQ(lists.mixers(d)[0].a, 102);
    EXPECT_EQ(lists.mixers(d)[0].c, 104);
    ASSERT_EQ(lists.fines(d).size(), 1u);
    EXPECT_EQ(lists.fines(d)[0].fixture, 2);
    EXPECT_EQ(lists.fines(d)[0].panFine, 6);
    EXPECT_EQ(lists.fines(d)[0].tiltFine, 8);
    const uint64_t made = lists.made();
    lists.mixers(d);
    lists.fines(d);
    EXPECT_EQ(lists.made(), made) << "nothing changed: the lists stand";

    struct Case {
        const char *what;
        std::function<void(DeskState &)> change;
        size_t mixers;
        int32_t firstRed; // of the first mixer, when there is one
        size_t fines;
    };
    const Case cases[] = {
        {"the mixer moved to another start channel", [](DeskState &s) { s.fixtureStartChannel[1] = 201; }, 1,
            202, 1},
        {"the profile is no mixer any more", [](DeskState &s) { s.profile(1).set_rgbFixture(false); }, 0, 0,
            1},
        {"the profile mixes CMY instead",
            [](DeskState &s) {
                ClsFixture &p = s.profile(1);
                p.set_rgbFixture(false);
                p.set_cmyFixture(true);
                p.set_cyanChannel(2);
            },
            1, 102, 1},
        {"the dimmer re-patched onto the mixer's profile", [](DeskState &s) { s.fixtureProfileSlot[2] = 1; },
            2, 102, 1},
        {"a fine channel taken away", [](DeskState &s) { s.fixtureTiltFineChannel[2] = 0; }, 1, 102, 0},
        {"a fixture added with fine channels",
            [](DeskState &s) {
                s.fixtureCount = 3;
                s.fixtureStartChannel[3] = 301;
                s.fixtureProfileSlot[3] = 2;
                s.fixturePanFineChannel[3] = 302;
                s.fixtureTiltFineChannel[3] = 304;
            },
            1, 102, 2},
        {"a profile slot outside the table ends the list there",
            [](DeskState &s) { s.fixtureProfileSlot[1] = 9; }, 1, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetDeskState();
        buildRig();
        lists.mixers(desk());
        lists.fines(desk());
        const uint64_t before = lists.made();
        c.change(desk());
        const std::vector<FixtureRoleLists::Mixer> &mixers = lists.mixers(desk());
        EXPECT_EQ(lists.fines(desk()).size(), c.fines);
        EXPECT_GT(lists.made(), before);
        ASSERT_EQ(mixers.size(), c.mixers);
        if (c.firstRed != 0) {
            EXPECT_EQ(mixers[0].a, c.firstRed);
        } else if (!mixers.empty()) {
            EXPECT_EQ(mixers[0].kind, FixtureRoleLists::Mixer::Kind::End);
        }
    }
}

// A desk before its first sizing (no channels, no fixtures): its tables hold no entries at
// all, and both lists are empty, made once.
TEST_F(FixtureRoleListsTest, ADeskWhoseTablesWereNeverSizedHasEmptyLists)
{
    resetDeskState();
    ASSERT_EQ(desk().fixtureStartChannel.data(), nullptr);
    FixtureRoleLists lists;
    EXPECT_TRUE(lists.mixers(desk()).empty());
    EXPECT_TRUE(lists.fines(desk()).empty());
    const uint64_t made = lists.made();
    EXPECT_TRUE(lists.mixers(desk()).empty());
    EXPECT_TRUE(lists.fines(desk()).empty());
    EXPECT_EQ(lists.made(), made) << "nothing changed, nothing made again";
}

// The playbacks ask for the lists every tick: while no patch table was written they are
// neither compared nor made again; a write that leaves the rows as they were costs one
// compare, a real change makes them again.
TEST_F(FixtureRoleListsTest, TicksCompareThePatchOnlyAfterAWrite)
{
    Playback playback;
    PlaybackEngine &engine = playback.engine;
    DeskState &d = desk();
    FixtureRoleLists &lists = fixtureRoleLists();
    engine.updateColorMixers();
    lists.fines(d);
    const uint64_t made = lists.made();
    const uint64_t compared = lists.compared();
    for (int tick = 0; tick < 5; ++tick) {
        engine.updateColorMixers();
        lists.fines(d);
    }
    EXPECT_EQ(lists.compared(), compared) << "nothing written: no compare";
    EXPECT_EQ(lists.made(), made);

    d.fixtureStartChannel[1] = d.fixtureStartChannel[1];
    d.fixturePanFineChannel[2] = d.fixturePanFineChannel[2];
    engine.updateColorMixers();
    lists.fines(d);
    EXPECT_EQ(lists.compared(), compared + 2) << "written: each list compared once";
    EXPECT_EQ(lists.made(), made) << "the same rows: nothing made";
    engine.updateColorMixers();
    lists.fines(d);
    EXPECT_EQ(lists.compared(), compared + 2) << "the new stamps kept";

    d.fixtureTiltFineChannel[2] = 0;
    EXPECT_TRUE(lists.fines(d).empty());
    EXPECT_EQ(lists.made(), made + 1);
}

// Nor are the profile slots looked at one by one while no slot was written and no profile
// changed; each way a profile can change is still seen at the very next look.
TEST_F(FixtureRoleListsTest, TicksLookAtTheProfilesOnlyAfterOneChanged)
{
    Playback playback;
    PlaybackEngine &engine = playback.engine;
    DeskState &d = desk();
    FixtureRoleLists &lists = fixtureRoleLists();
    engine.updateColorMixers();
    const uint64_t looked = lists.profilesCompared();
    for (int tick = 0; tick < 5; ++tick)
        engine.updateColorMixers();
    // Readers of the slots, through a desk that is not const, write nothing.
    EXPECT_TRUE(d.fixtureProfiles[1]->rgbFixture());
    EXPECT_EQ(d.profile(1).redChannel(), 2);
    engine.updateColorMixers();
    EXPECT_EQ(lists.profilesCompared(), looked) << "nothing changed: no look at the slots";

    auto cmy = [] {
        auto p = std::make_shared<ClsFixture>();
        p->set_cmyFixture(true);
        p->set_cyanChannel(3);
        return p;
    };
    struct Case {
        const char *what;
        std::function<void(DeskState &)> change;
        std::optional<FixtureRoleLists::Mixer::Kind> kind; // of the one mixer; none: no mixer
        int32_t a;
    };
    const Case cases[] = {
        {"a role of the profile changed", [](DeskState &s) { s.profile(1).set_redChannel(3); },
            FixtureRoleLists::Mixer::Kind::Rgb, 103},
        {"another profile put into the slot", [&](DeskState &s) { s.fixtureProfiles.set(1, cmy()); },
            FixtureRoleLists::Mixer::Kind::Cmy, 103},
        {"the slot's profile took another's contents", [&](DeskState &s) { s.profile(1) = *cmy(); },
            FixtureRoleLists::Mixer::Kind::Cmy, 103},
        {"the slot emptied in place", [](DeskState &s) { s.fixtureProfiles.slot(1).reset(); }, std::nullopt,
            0},
        {"the slots made anew", [](DeskState &s) { s.setProfileSlotCount(0); },
            FixtureRoleLists::Mixer::Kind::End, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetDeskState();
        buildRig();
        engine.updateColorMixers();
        engine.updateColorMixers();
        const uint64_t before = lists.profilesCompared();
        c.change(desk());
        const std::vector<FixtureRoleLists::Mixer> &mixers = lists.mixers(desk());
        EXPECT_EQ(lists.profilesCompared(), before + 1);
        if (!c.kind) {
            EXPECT_TRUE(mixers.empty());
            continue;
        }
        ASSERT_EQ(mixers.size(), 1u);
        EXPECT_EQ(mixers[0].kind, *c.kind);
        EXPECT_EQ(mixers[0].a, c.a);
        lists.mixers(desk());
        EXPECT_EQ(lists.profilesCompared(), before + 1) << "the new stamps kept";
    }
}

TEST_F(FixtureRoleListsTest, APlaybackColoursAMixerWhereverItIsPatchedNow)
{
    Playback playback;
    PlaybackEngine &engine = playback.engine;
    DeskState &d = desk();
    for (int c : {102, 103, 104, 202, 203, 204})
        d.channelOwnerPlayback[c] = kMe;
    d.dmxLevels[102] = 255;
    d.dmxLevels[202] = 0;
    d.dmxLevels[204] = 255;
    engine.updateColorMixers();
    EXPECT_EQ(d.channelColorText[102], QStringLiteral("255"));

    d.fixtureStartChannel[1] = 201;
    engine.updateColorMixers();
    EXPECT_EQ(d.channelColorText[202], QString::number(0xFF0000)) << "the fixture's new channels";

    d.profile(1).set_rgbFixture(false);
    d.dmxLevels[204] = 0;
    engine.updateColorMixers();
    EXPECT_EQ(d.channelColorText[202], QString::number(0xFF0000)) << "no mixer any more: the text stays";
}

} // namespace
} // namespace quill::test
