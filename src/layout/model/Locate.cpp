/*
 * Drives one fixture's channels to fixed levels and gives them back later. highLightFixture first
 * restores the channels of the fixture held before, then copies the desk's levels and writes the
 * new fixture's shutter, dimmer, wheel, pan and tilt channels, setting loneChannel on them.
 * Shutter, dimmer and wheel levels come from the profile's named ranges through
 * valueForPropertyName. What has to survive between calls lies in the caller's LocatedFixture, so
 * the same one must be passed each time.
 */
#include "layout/model/Locate.h"

#include "fixtures/model/ClsFixture.h"

#include <algorithm>
#include <initializer_list>

namespace quill::layout {
namespace {

constexpr int32_t kNoRange = -9999999;

QString lowerTrim(const QString &text)
{
    return text.trimmed().toLower();
}

} // namespace

int32_t valueForPropertyName(const ClsFixture &profile, const QString &rangeName, const QString &channelName)
{
    const QString channel = lowerTrim(channelName);
    const QString range = lowerTrim(rangeName);
    // A channel's ranges sit one slot above its name, so the loop ends at kNameSlots - 1 to keep c
    // + 1 within the slots.
    for (int c = 1; c < ClsFixture::kNameSlots; ++c) {
        if (lowerTrim(profile.Channel_prop(c)) != channel)
            continue;
        for (int r = 1; r <= ClsFixture::kRanges; ++r) {
            if (lowerTrim(profile.properties(r, c + 1)) == range)
                return profile.too(r, c + 1);
        }
        // The first channel of that name decides: later namesakes are not searched when it lacks
        // the range.
        return kNoRange;
    }
    return kNoRange;
}

void highLightFixture(DeskState &d, LocatedFixture &located, int32_t f, bool releaseOnly)
{
    std::vector<int32_t> &savedLevels = located.highlightSavedLevels;
    // Sized before the restore so that each desk channel has an entry; entries added here start at
    // 0.
    savedLevels.resize(static_cast<size_t>(std::max(d.channelCount, 0)) + 1, 0);
    const auto profileOf = [&d](int32_t fixture) -> const ClsFixture * {
        const int slot = d.fixtureProfileSlot[fixture];
        return slot >= 1 && slot <= d.profileSlotCount() ? &d.profile(slot) : nullptr;
    };
    const auto inDesk = [&d](int32_t channel) { return channel >= 1 && channel <= d.channelCount; };

    if (located.highlightedFixture > 0) {
        const int32_t start = located.firstChannel;
        for (int32_t c = start; c < start + located.channelCount; ++c) {
            // The desk may have fewer channels now than when the fixture was located.
            if (!inDesk(c))
                continue;
            d.dmxLevels[c] = savedLevels[static_cast<size_t>(c)];
            d.loneChannel[c] = false;
        }
    }
    located.highlightedFixture = 0;
    located.channelCount = 0;
    if (releaseOnly || f < 1 || f > d.fixtureCount)
        return;

    // Copied after the restore, so locating the same fixture twice saves its given-back levels and
    // not the driven ones.
    for (int32_t c = 1; c <= d.channelCount; ++c)
        savedLevels[static_cast<size_t>(c)] = d.dmxLevels[c];
    const ClsFixture *p = profileOf(f);
    const int32_t start = d.fixtureStartChannel[f];
    located.highlightedFixture = f;
    located.firstChannel = start;
    located.channelCount = p ? p->ChannelsUsed : 0;

    const auto drive = [&](int32_t channel, int32_t level) {
        if (!inDesk(channel))
            return;
        d.dmxLevels[channel] = level;
        d.loneChannel[channel] = true;
    };
    const auto lookup = [p](const char *range, const char *channel) {
        return p ? valueForPropertyName(*p, QString::fromLatin1(range), QString::fromLatin1(channel))
                 : kNoRange;
    };
    // A missing range (-9999999) and one ending at 0 both pass on to the next name, and 255 is
    // used when none is positive. Without "Open Shutter" and with "Open" ending at 40, the shutter
    // gets 40.
    const auto firstPositive = [&](std::initializer_list<const char *> ranges, const char *channel) {
        int32_t v = 0;
        for (const char *range : ranges) {
            if (v > 0)
                break;
            v = lookup(range, channel);
        }
        return v > 0 ? v : 255;
    };
    // A wheel without an open range ending in 1..255 goes to 0, not to 255 as the shutter and
    // dimmer do.
    const auto wheel = [&](const char *channel) {
        const int32_t v = lookup("open", channel);
        return v >= 1 && v <= 255 ? v : 0;
    };

    if (d.fixtureShutterChannel[f] > 0)
        drive(d.fixtureShutterChannel[f], firstPositive({"Open Shutter", "Open"}, "Shutter"));
    if (d.fixtureDimmerChannel[f] > 0)
        drive(d.fixtureDimmerChannel[f], firstPositive({"full on", "100%", "100"}, "dimmer"));
    if (!p)
        return;
    // Profile positions count from 1: start 101 and position 3 give channel 103.
    const auto role = [start](int32_t position) { return start + position - 1; };
    if (p->ChannelsUsed > 1) {
        if (p->colorChannel() > 0)
            drive(role(p->colorChannel()), wheel("Color"));
        if (p->colorChannel1() > 0)
            drive(role(p->colorChannel1()), wheel("Color"));
        if (p->colorChannel2() > 0)
            drive(role(p->colorChannel2()), wheel("Color"));
        if (p->goboChannel() > 0)
            drive(role(p->goboChannel()), wheel("Gobo"));
    }
    // Pan and tilt depend on no named range and are driven for a one-channel profile too.
    if (p->panChannel() > 0)
        drive(role(p->panChannel()), 128);
    if (p->tiltChannel() > 0)
        drive(role(p->tiltChannel()), 128);
}

} // namespace quill::layout
