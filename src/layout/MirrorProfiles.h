#pragma once

#include "core/DeskState.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// What the live level mirror needs of the profiles' channel names and value ranges: which
// role a channel's trimmed name gives it, which of its ranges are named and the colour a
// range name stands for. Worked out from the texts once per profile (at show load, or on
// the first tick after a profile or patch change) so that a tick compares levels and
// range bounds only and reads no text. Bounds are read from the profile on every tick.
namespace quill::layout {

class MirrorProfiles {
public:
    enum class Role : uint8_t {
        Other, // only whether its first range is named counts
        Colour, // "color", "strobe intensity", "dimmer": the first matching range colours the icon
        Gobo, // "gobo": every matching range gives the gobo picture
    };

    struct Range {
        QString name; // trimmed: the gobo's file in the images folder
        std::optional<uint32_t> colour; // the colour the name stands for, if it is a number
    };

    struct Channel {
        bool dimmer = false; // named exactly "dimmer" once trimmed: shows the percentage
        Role role = Role::Other;
        bool hasRanges = false; // the last channel a profile holds has no range slot
        bool firstRangeNamed = false;
        std::vector<Range> ranges; // the named ranges before the first unnamed one

        // The texts this entry was worked out from, as the profile held them.
        QString nameText;
        std::vector<QString> rangeTexts; // the named ones and the unnamed one that ends them
    };

    // Channel k (0-based offset in the fixture) of the profile in the slot, worked out again
    // first when one of its texts changed. k + 1 must be a name slot of the profile.
    const Channel &channel(int slot, const ClsFixture &profile, int32_t k, const QString &nameText);

    // Works out every channel of every profile slot of the show.
    void prepare(DeskState &d);

    // The colour a text stands for, read the way the icon's colour argument reads a text: a
    // whole number, a decimal (rounded half to even) or &H hexadecimal. Nothing for any other
    // text, or a number that does not fit a colour value.
    static std::optional<uint32_t> colourNumber(QStringView text);

private:
    static bool current(const Channel &c, const ClsFixture &profile, int32_t k, const QString &nameText);
    static void workOut(Channel &c, const ClsFixture &profile, int32_t k, const QString &nameText);

    struct Entry {
        bool known = false;
        Channel channel;
    };
    std::vector<std::vector<Entry>> slots_; // [slot][k]
};

} // namespace quill::layout
