#pragma once

#include "core/DeskState.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// What the live level mirror needs of the profiles' channel names and value ranges: which
// role a channel's trimmed name gives it, its named ranges with their bounds, the colour a
// range name stands for and the gobo picture it names. Worked out from the texts once per
// profile (at show load or patch, or on the first tick after the profile changed, which its
// revision tells): a tick compares numbers only and reads no text.
namespace quill::layout {

class MirrorProfiles {
public:
    enum class Role : uint8_t {
        Other, // only whether its first range is named counts
        Colour, // "color", "strobe intensity", "dimmer": the first matching range colours the icon
        Gobo, // "gobo": every matching range gives the gobo picture
    };

    struct Range {
        int16_t from = 0; // DMX bounds, inclusive
        int16_t too = 0;
        std::optional<uint32_t> colour; // the colour the name stands for, if it is a number
        QString goboPath; // gobo channels: the picture file in the program's images folder
        std::optional<uint32_t> goboFileColour; // the file name's colour, if it is a number
    };

    struct Channel {
        bool dimmer = false; // named exactly "dimmer" once trimmed: shows the percentage
        Role role = Role::Other;
        bool hasRanges = false; // the last channel a profile holds has no range slot
        bool firstRangeNamed = false;
        std::vector<Range> ranges; // the named ranges before the first unnamed one
    };

    // Channel k (0-based offset in the fixture) of the profile in the slot, worked out again
    // first when the profile changed since. k + 1 must be a name slot of the profile.
    const Channel &channel(int slot, const ClsFixture &profile, int32_t k);
    // Works out channels 0..count - 1 of the profile in the slot (again when it changed), so
    // that known() may read them until the profile changes or the work starts afresh.
    void workOutSlot(int slot, const ClsFixture &profile, int32_t count);
    // Channel k of the slot as workOutSlot left it: no look at the profile.
    const Channel &known(int slot, int32_t k) const
    {
        return slots_[static_cast<size_t>(slot)].channels[static_cast<size_t>(k)].channel;
    }
    // Grows each time the work starts afresh (what was read of known() is stale then).
    uint64_t generation() const { return generation_; }

    // At the start of every tick: gobo paths lie in the program folder, so a moved folder
    // (only tests move it) starts the work afresh.
    void beginPass();

    // Works out every channel of every profile slot of the show.
    void prepare(DeskState &d);

    // The colour a text stands for, read the way the icon's colour argument reads a text: a
    // whole number, a decimal (rounded half to even) or &H hexadecimal. Nothing for any other
    // text, or a number that does not fit a colour value.
    static std::optional<uint32_t> colourNumber(QStringView text);

private:
    void workOut(Channel &c, const ClsFixture &profile, int32_t k);

    struct Entry {
        bool known = false;
        Channel channel;
    };
    struct Slot {
        const ClsFixture *profile = nullptr;
        uint64_t revision = 0;
        std::vector<Entry> channels; // [k]
    };
    std::vector<Slot> slots_;
    uint64_t generation_ = 0;
    // The program folder the gobo paths were made in (tests move it).
    QString programFolder_;
};

} // namespace quill::layout
