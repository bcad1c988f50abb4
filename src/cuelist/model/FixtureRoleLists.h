#pragma once

#include "core/DeskState.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quill {

// The fixtures that the playbacks' per-tick chores act on, listed once from the patch and the
// profiles' roles: the colour mixers (their RGB, RGB-multi and CMY channel sets) and the
// fixtures with fine pan and tilt channels. Every playback runs both chores every tick over
// the whole patch; with the lists, a rig that has neither costs a look at whether the patch
// changed, not a walk of every fixture. The lists are made again when the fixture count, a
// start channel, a profile slot, a pan, tilt or fine channel, or a profile (its object or its
// revision) changed since they were made.
class FixtureRoleLists {
public:
    // One mixed colour: the three channels whose levels give it (absolute), in the order the
    // chore reads them.
    struct Mixer {
        enum class Kind : uint8_t {
            Rgb, // stored when the red channel is held by nobody or any of the three by the playback
            RgbMulti, // stored when any of the three is held by the playback
            Cmy, // the same, with the levels inverted
            End, // the chore ends here: a profile slot outside the table
        };
        Kind kind = Kind::End;
        int32_t a = 0, b = 0, c = 0;
    };
    // A fixture with both fine channels: the fine channels follow their coarse ones, which
    // are read from the fixture's entries as they stand.
    struct Fine {
        int32_t fixture = 0, panFine = 0, tiltFine = 0;
    };

    // The lists for the desk as it is now, made again first when what they were made from
    // changed.
    const std::vector<Mixer> &mixers(const DeskState &d)
    {
        if (!mixersFrom_.same(d, mixerTables(d), compared_, profilesCompared_))
            makeMixers(d);
        return mixers_;
    }
    const std::vector<Fine> &fines(const DeskState &d)
    {
        if (!finesFrom_.same(d, fineTables(d), compared_, profilesCompared_))
            makeFines(d);
        return fines_;
    }

    // How often a list was made, how often a table was compared row by row and how often
    // the profile slots were looked at one by one (read by tests).
    uint64_t made() const { return made_; }
    uint64_t compared() const { return compared_; }
    uint64_t profilesCompared() const { return profilesCompared_; }

private:
    using Tables = std::array<const Table<int16_t> *, 2>;
    static Tables mixerTables(const DeskState &d) { return {&d.fixtureStartChannel, &d.fixtureProfileSlot}; }
    static Tables fineTables(const DeskState &d)
    {
        return {&d.fixturePanFineChannel, &d.fixtureTiltFineChannel};
    }

    // What a list was made from: the fixture count, the rows of its per-fixture tables and,
    // for the mixers, every profile slot's object and revision. The tables' write stamps
    // spare the row compare while no table was written, and the slots' write stamp with
    // the latest profile revision spare the look at every slot while no slot was written
    // and no profile changed; what was written but reads as before has its new stamps
    // kept.
    struct Snapshot {
        bool made = false;
        bool profiles = false;
        int32_t fixtures = 0;
        std::vector<int16_t> rows; // per table: its row count, then its rows
        std::array<uint64_t, 2> stamps {};
        struct ProfileSeen {
            const ClsFixture *profile = nullptr;
            uint64_t revision = 0;
        };
        std::vector<ProfileSeen> profileSlots;
        uint64_t slotsStamp = 0;
        uint64_t latestRevision = 0;
        bool same(const DeskState &d, const Tables &tables, uint64_t &compared, uint64_t &profilesCompared);
        bool sameProfiles(const DeskState &d) const;
        bool sameRows(const Tables &tables) const;
        void take(const DeskState &d, const Tables &tables, bool withProfiles);
    };

    void makeMixers(const DeskState &d);
    void makeFines(const DeskState &d);

    std::vector<Mixer> mixers_;
    std::vector<Fine> fines_;
    Snapshot mixersFrom_;
    Snapshot finesFrom_;
    uint64_t made_ = 0;
    uint64_t compared_ = 0;
    uint64_t profilesCompared_ = 0;
};

// The desk's one set of lists, shared by every playback.
FixtureRoleLists &fixtureRoleLists();

} // namespace quill
