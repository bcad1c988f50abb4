#pragma once

#include "core/DeskState.h"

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
    // A fixture with both fine channels: the fine channels follow their coarse ones.
    struct Fine {
        int32_t panFine = 0, tiltFine = 0, pan = 0, tilt = 0;
    };

    // The lists for the desk as it is now, made again first when the patch changed.
    const std::vector<Mixer> &mixers(const DeskState &d)
    {
        refresh(d);
        return mixers_;
    }
    const std::vector<Fine> &fines(const DeskState &d)
    {
        refresh(d);
        return fines_;
    }

    // How often the lists were made (read by tests).
    uint64_t made() const
    {
        return made_;
    }

private:
    void refresh(const DeskState &d);
    bool unchanged(const DeskState &d) const;
    void make(const DeskState &d);

    std::vector<Mixer> mixers_;
    std::vector<Fine> fines_;
    // What the lists were made from.
    bool madeOnce_ = false;
    int32_t fixtures_ = 0;
    std::vector<int16_t> patch_; // start, slot, pan, pan fine, tilt, tilt fine per fixture
    struct ProfileSeen {
        const ClsFixture *profile = nullptr;
        uint64_t revision = 0;
    };
    std::vector<ProfileSeen> profiles_; // by slot
    uint64_t made_ = 0;
};

// The desk's one set of lists, shared by every playback.
FixtureRoleLists &fixtureRoleLists();

} // namespace quill
