/*
 * Ties the wheels to DMX channels by attribute name, for the channels of the selected fixtures.
 * namesForCategory() fills the names of the wheels, and the other functions match channels against
 * them. takeWheelValues() carries levels from the desk to the wheels' texts; applyWheelValue() and
 * stepWheelChannels() carry them back, claiming each channel for a playback first. Nothing is
 * stored here: the state is in the DeskState, the desk's selection and the caller's names and
 * tags.
 */
#include "palettes/WheelStrip.h"

#include "core/BasicNumbers.h"
#include "core/DeskSelection.h"

#include <QStringView>
#include <algorithm>
#include <cmath>

namespace quill::wheelstrip {
namespace {

struct CategoryRow {
    const char *category;
    // Wheels 0..10; wheel 8 never has a name, 9 and 10 are always pan and tilt.
    const char *names[kWheels];
    // Second names for wheels 0 to 2: under "Color" wheel 0 answers to both "red" and "cyan".
    const char *altNames[3];
};

// "m speed" is the motor-speed channel as profiles name it.
const CategoryRow kRows[] = {
    {"Color", {"red", "green", "blue", "color", "color1", "white", "white1", "amber", "", "pan", "tilt"},
        {"cyan", "magenta", "yellow"}},
    {"Gobo",
        {"gobo", "gobo1", "gobo2", "focus", "zoom", "gobo rotation", "gobo1 rotation", "gobo2 rotation", "",
            "pan", "tilt"},
        {"", "", ""}},
    {"Shutter",
        {"shutter", "strobe rate", "strobe intensity", "focus", "zoom", "dimmer", "", "", "", "pan", "tilt"},
        {"", "", ""}},
    {"Beam",
        {"dimmer", "prism", "prism rotate", "focus", "zoom", "iris", "frost", "effects wheel", "", "pan",
            "tilt"},
        {"", "", ""}},
    {"Function", {"control", "color function", "", "focus", "zoom", "", "", "", "", "pan", "tilt"},
        {"", "", ""}},
    {"Rotation",
        {"prism rotate", "effects rotate", "rotating gobo", "focus", "zoom", "gobo rotation",
            "gobo1 rotation", "gobo2 rotation", "", "pan", "tilt"},
        {"", "", ""}},
    {"Speed", {"m speed", "", "", "focus", "zoom", "", "", "", "", "pan", "tilt"}, {"", "", ""}},
};

bool inDesk(const DeskState &d, int32_t channel)
{
    return channel >= 1 && channel <= d.channelCount && channel <= d.channelAttribute.upper();
}

bool fixtureSelected(const DeskState &d, int32_t channel)
{
    // Reads the table unchecked, so the channel must already be within the desk. A channel of
    // fixture 0 counts as not selected.
    const int32_t f = d.channelFixtureNumber[channel];
    return f >= 1 && f <= d.fixtureCount && deskSelection().isSelected(f);
}

// The wheel's two names, trimmed once for a walk over all channels.
struct Wanted {
    QString name;
    QString alt;
};

Wanted wanted(const WheelNames &names, int wheel)
{
    // A wheel out of range gets two empty names, which match no channel.
    if (wheel < 0 || wheel >= kWheels)
        return {};
    return {
        names.wheelChannelName[size_t(wheel)].trimmed(), names.wheelAltChannelName[size_t(wheel)].trimmed()};
}

// The attribute is tested before the selection: most channels fail on their name.
bool drives(const DeskState &d, const Wanted &w, int32_t channel)
{
    const QStringView a = QStringView(d.channelAttribute[channel]).trimmed();
    // Must come before the comparison: a wheel without a name has empty texts and would otherwise
    // match each channel without an attribute.
    if (a.isEmpty())
        return false;
    if (!(a == w.name || a == w.alt))
        return false;
    return fixtureSelected(d, channel);
}

const ClsFixture *profileOf(const DeskState &d, int32_t f)
{
    // Slots count from 1. The result may be null for a valid slot too, and the profile stays owned
    // by the desk's table.
    const int slot = d.fixtureProfileSlot[f];
    if (slot < 1 || slot > d.profileSlotCount())
        return nullptr;
    return d.fixtureProfiles[static_cast<size_t>(slot)].get();
}

int32_t lastFixture(const DeskState &d)
{
    // The per-fixture tables are sized by the channel count.
    return std::min<int32_t>(d.fixtureCount, d.fixtureStartChannel.upper());
}

} // namespace

bool namesForCategory(const QString &category, WheelNames &names)
{
    for (const CategoryRow &row : kRows) {
        if (category != QLatin1String(row.category))
            continue;
        for (int i = 0; i < kNameEntries; ++i) {
            // Entries beyond the row are emptied, so no name of the previous category survives. An
            // unknown category leaves the names untouched.
            names.wheelChannelName[size_t(i)] = i < kWheels ? QLatin1String(row.names[i]) : QString();
            names.wheelAltChannelName[size_t(i)] = i < 3 ? QLatin1String(row.altNames[i]) : QString();
        }
        return true;
    }
    return false;
}

bool matchesWheel(const DeskState &d, const WheelNames &names, int wheel, int32_t channel)
{
    return inDesk(d, channel) && drives(d, wanted(names, wheel), channel);
}

void takeWheelValues(
    const DeskState &d, const WheelNames &names, std::array<QString, kWheels> &tags, bool &altNamesShown)
{
    // Tells the wheels matched in this walk from those still holding an older text. Later matches
    // overwrite earlier ones: with fixtures 2 and 5 selected and their red at 40 and 90, the red
    // wheel ends up with "90". altNamesShown likewise follows the last match and keeps its value
    // when there is none.
    std::array<bool, kWheels> found {};
    std::array<Wanted, kWheels> w;
    for (int i = 0; i < kWheels; ++i)
        w[size_t(i)] = wanted(names, i);
    const int32_t fixtures = lastFixture(d);
    for (int32_t f = 1; f <= fixtures; ++f) {
        if (!deskSelection().isSelected(f))
            continue;
        const ClsFixture *p = profileOf(d, f);
        if (!p)
            continue;
        const int32_t start = d.fixtureStartChannel[f];
        for (int32_t c = 1; c <= p->ChannelsUsed; ++c) {
            // The profile's channels count from 1, so channel 3 of a fixture starting at 101 is
            // desk channel 103.
            const int32_t channel = start + c - 1;
            if (!inDesk(d, channel))
                continue;
            const QStringView a = QStringView(d.channelAttribute[channel]).trimmed();
            if (a.isEmpty())
                continue;
            for (int i = 0; i < kWheels; ++i) {
                if (a == w[size_t(i)].name) {
                    tags[size_t(i)] = QString::number(d.dmxLevels[channel]);
                    found[size_t(i)] = true;
                    altNamesShown = false;
                }
                if (a == w[size_t(i)].alt) {
                    tags[size_t(i)] = QString::number(d.dmxLevels[channel]);
                    found[size_t(i)] = true;
                    altNamesShown = true;
                }
            }
        }
    }
    for (int i = 0; i < kWheels; ++i)
        if (!found[size_t(i)])
            tags[size_t(i)].clear();
}

void takeChannel(DeskState &d, int32_t channel)
{
    // Afterwards currentPlayback is the channel's owner in either case. With playback 3 current, a
    // channel owned by 5 makes 5 current, and a free channel taken next goes to 5 as well.
    const int16_t owner = d.channelOwnerPlayback[channel];
    if (owner != 0)
        d.currentPlayback = owner;
    else
        d.channelOwnerPlayback[channel] = static_cast<int16_t>(d.currentPlayback);
}

int32_t wheelLevel(const QString &tag)
{
    // Halves go to the even number: 12.5 gives 12 and 13.5 gives 14. Clamping before the cast
    // keeps a huge number from overflowing the integer.
    const double v = basic::roundHalfEven(basic::val(tag));
    return static_cast<int32_t>(std::clamp(v, 0.0, 255.0));
}

void applyWheelValue(DeskState &d, MotionDesk &m, const WheelNames &names, int wheel, int32_t level)
{
    const Wanted w = wanted(names, wheel);
    if (w.name.isEmpty() && w.alt.isEmpty())
        return;
    level = std::clamp<int32_t>(level, 0, 255);
    // This bound stands in for inDesk(), since drives() reads the tables unchecked.
    const int32_t last = std::min<int32_t>(d.channelCount, d.channelAttribute.upper());
    for (int32_t c = 1; c <= last; ++c) {
        if (!drives(d, w, c))
            continue;
        // Comes before the playback call, which passes on the currentPlayback that this may
        // change.
        takeChannel(d, c);
        d.dmxLevels[c] = level;
        m.adjustPlayBackValuesInRealTime(d.currentPlayback, c, level);
    }
}

void stepWheelChannels(DeskState &d, MotionDesk &m, const WheelNames &names, int wheel, int32_t direction)
{
    const Wanted w = wanted(names, wheel);
    if (w.name.isEmpty() && w.alt.isEmpty())
        return;
    int32_t k = 0;
    const int32_t last = std::min<int32_t>(d.channelCount, d.channelAttribute.upper());
    for (int32_t c = 1; c <= last; ++c) {
        if (!drives(d, w, c))
            continue;
        // Counts the matching channels, so each one moves a step further than the one before: two
        // channels at 100 go up to 102 and 103, or down to 98 and 97. Any direction below 1 steps
        // down.
        ++k;
        takeChannel(d, c);
        const int32_t level
            = direction >= 1 ? std::min(d.dmxLevels[c] + 1 + k, 255) : std::max(d.dmxLevels[c] - 1 - k, 0);
        d.dmxLevels[c] = level;
        m.adjustPlayBackValuesInRealTime(d.currentPlayback, c, level);
    }
}

WheelDrag dragWheel(int32_t value, int32_t delta, int32_t lastDelta)
{
    // One step per call, however far the pointer went: value 100 with delta 3 after 5 gives 101
    // and direction 1. At 255 the same move gives 255 and direction 0.
    if (delta < lastDelta && value + 1 < 256)
        return {value + 1, 1};
    if (delta > lastDelta && value - 1 >= 0)
        return {value - 1, -1};
    return {value, 0};
}

DirectValue directWheelValue(const QString &typed)
{
    bool ok = false;
    const double v = typed.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return {};
    return {true, static_cast<int32_t>(std::clamp(basic::roundHalfEven(v), 0.0, 255.0))};
}

QStringList labelLines(const QString &name)
{
    if (name.size() <= 9)
        return {name};
    const QStringList words = name.split(QLatin1Char(' '));
    // "gobo rotation" has 13 characters and becomes "gobo" and "rotation". A long single word gets
    // an empty second line, and words after the second are left out.
    return {words.value(0), words.value(1)};
}

int32_t lastSelectedFixture(const DeskState &d)
{
    // Walks down from the highest fixture, so the first hit is the answer; 0 means none, as
    // fixtures count from 1.
    for (int32_t f = lastFixture(d); f >= 1; --f)
        if (deskSelection().isSelected(f))
            return f;
    return 0;
}

} // namespace quill::wheelstrip
