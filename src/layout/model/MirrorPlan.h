#pragma once

#include "core/DeskState.h"
#include "layout/model/MirrorProfiles.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// What the live level mirror reads of each patched fixture, as plain numbers: where its
// channels lie in the tables, which of them the profile names as intensity, colour and gobo
// (with their ranges' bounds, colours and pictures resolved), its shutter channel and the
// colour-text entry of a colour mixer or matrix cell. Made when a fixture is first seen and
// again when anything it was made from changes (profile slot, start channel, shutter
// channel, colour-mixer or matrix flag, the profile or its channel count, the size of the
// tables): a pass compares those numbers and reads no text of the patch.
namespace quill::layout {

class MirrorPlan {
public:
    enum class Kind : uint8_t {
        Unpatched, // profile slot or start channel 0: nothing to show
        BadSlot, // a profile slot the desk does not have
        BadStart, // a start channel outside the tables
        Matrix, // a pixel-matrix cell, painted from its colour text
        Icon, // an icon that follows its channels
    };

    struct Fixture {
        // ---- what the plan was made from ----
        const ClsFixture *profile = nullptr;
        uint64_t revision = 0;
        int32_t shutterChannel = 0;
        int16_t slot = 0;
        int16_t start = 0;
        int16_t channelsUsed = 0;
        bool matrix = false;
        bool colourMixer = false;
        bool planned = false;

        // ---- the plan ----
        Kind kind = Kind::Unpatched;
        // Channels start..start + inside - 1 lie inside the tables; when runsPast, the
        // profile's further channels do not (reported at channel start + inside).
        bool runsPast = false;
        // colourPast: the colour text below lies past the colour texts.
        bool colourPast = false;
        int32_t inside = 0;
        // The colour text that colours a matrix cell or a colour mixer's icon (absolute
        // channel), 0 for none.
        int32_t colourText = 0;
    };

    // Fixture i's plan, made again first when what it was made from changed. i must be a
    // fixture number of the tables.
    const Fixture &fixture(DeskState &d, int32_t i)
    {
        if (static_cast<size_t>(i) >= fixtures_.size())
            fixtures_.resize(static_cast<size_t>(i) + 1);
        Fixture &f = fixtures_[static_cast<size_t>(i)];
        if (!current(d, i, f))
            make(d, i, f);
        return f;
    }

    // Room for the plans of fixtures 1..fixtures, sized once to the rig rather than grown
    // fixture by fixture.
    void sizeFor(int32_t fixtures)
    {
        const size_t wanted = static_cast<size_t>(std::max<int32_t>(fixtures, 0)) + 1;
        if (fixtures_.size() < wanted) {
            fixtures_.reserve(wanted);
            fixtures_.resize(wanted);
        }
    }

    // Channel k (0-based) of the profile of a fixture planned as an Icon, for k below the
    // profile's name slots.
    const MirrorProfiles::Channel &channel(const Fixture &f, int32_t k) const
    {
        return profiles_.known(f.slot, k);
    }

    // At the start of every pass: the sizes of the tables and the program folder the gobo
    // pictures lie in (only tests move it) are read, and every plan is made again when they
    // changed.
    void beginPass(DeskState &d);

    // Plans every patched fixture and works out every profile of the show (after a load,
    // so that the first pass finds them made).
    void prepare(DeskState &d);

    // How many plans were made since the start (read by tests).
    uint64_t plansMade() const { return plansMade_; }

    // The tables' channel count the plans were made for.
    int32_t channels() const { return channels_; }

private:
    static bool isMatrixFlag(const QString &flag) { return flag.size() == 9 && flag == u"YesMatrix"; }
    bool current(const DeskState &d, int32_t i, const Fixture &f) const
    {
        if (!f.planned || f.slot != d.fixtureProfileSlot.data()[i]
            || f.start != d.fixtureStartChannel.data()[i]
            || f.shutterChannel != d.fixtureShutterChannel.data()[i]
            || f.colourMixer != d.colorMixChannel.data()[i]
            || f.matrix != isMatrixFlag(d.fixtureMatrixFlag[i]))
            return false;
        if (f.kind == Kind::Unpatched || f.kind == Kind::BadSlot)
            return true;
        const ClsFixture *profile = d.fixtureProfiles[static_cast<size_t>(f.slot)].get();
        return profile == f.profile && profile->revision() == f.revision
            && profile->ChannelsUsed == f.channelsUsed;
    }
    void make(DeskState &d, int32_t i, Fixture &f);

    std::vector<Fixture> fixtures_; // by fixture number
    MirrorProfiles profiles_;
    uint64_t profilesGeneration_ = 0;
    int32_t channels_ = -1;
    int32_t colourTexts_ = -1;
    size_t profileSlots_ = 0;
    uint64_t plansMade_ = 0;
};

} // namespace quill::layout
