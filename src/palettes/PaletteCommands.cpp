/*
 * Turns the fixtures selected on the layout into DMX channels by way of their profiles and writes
 * neutral or lamp levels straight into the desk's shared tables. Release and lamp commands take
 * the same path: the list of selected fixtures, then a visit to each channel of their profiles.
 * Channel ownership links them, since a lamp command claims the channels it writes for the current
 * playback and a release clears that claim. The two initialise commands only raise a notice.
 */
#include "palettes/PaletteCommands.h"

#include "core/DeskState.h"
#include "core/Notices.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "platform/DialogService.h"
#include "programming/Main.h"

#include <algorithm>

namespace quill::paletteCommands {
namespace {

// The channels of fixture f that its profile names, within the desk's tables.
template<class Visit> void forEachChannelOf(int32_t f, Visit visit)
{
    DeskState &d = desk();
    const int32_t slot = d.fixtureProfileSlot[f];
    // Slots count from 1, so a fixture whose slot is 0 or beyond the loaded profiles has no
    // channels to visit.
    if (slot < 1 || slot > d.profileSlotCount())
        return;
    const ClsFixture &profile = d.profile(slot);
    const int32_t start = d.fixtureStartChannel[f];
    for (int32_t c = 1; c <= profile.ChannelsUsed; ++c) {
        // Profile channel 1 lies on the start channel itself: start 10 and c 3 give channel 12.
        const int32_t channel = start + c - 1;
        if (channel >= 1 && channel <= d.channelCount)
            visit(profile, c, channel);
    }
}

} // namespace

std::vector<int32_t> selectedFixtures()
{
    std::vector<int32_t> out;
    const fixture &layout = fixture::instance();
    // Icon 0 is never read, and the smaller count keeps the index inside both tables: 10 fixtures
    // with 8 icons stop at 7.
    const int32_t last = std::min<int32_t>(desk().fixtureCount, layout.iconCount() - 1);
    for (int32_t i = 1; i <= last; ++i)
        if (layout.Flable[static_cast<size_t>(i)].isSelected())
            out.push_back(i);
    return out;
}

void releaseSelectedChannels()
{
    DeskState &d = desk();
    const std::vector<int32_t> fixtures = selectedFixtures();
    for (const int32_t f : fixtures) {
        forEachChannelOf(f, [&d](const ClsFixture &, int32_t, int32_t ch) {
            if (d.spotlightChannel[ch])
                return;
            const QString &attribute = d.channelAttribute[ch];
            d.dmxLevels[ch] = attribute == u"pan" || attribute == u"tilt" ? 128 : 0;
            d.loneChannel[ch] = false;
        });
    }
    // Runs between the two passes, while the channels still carry their old owners; the second
    // pass clears them.
    frmPlayBackManager::instance().updatePlaybacksColorMixers(d.currentPlayback);
    for (const int32_t f : fixtures) {
        forEachChannelOf(f, [&d](const ClsFixture &, int32_t, int32_t ch) {
            if (!d.spotlightChannel[ch])
                d.channelOwnerPlayback[ch] = 0;
        });
    }
}

void initialiseSelectedFixtures()
{
    notices::notBuiltYet(QStringLiteral("Initialize All Selected Fixtures"),
        QStringLiteral("The sequence wizard's fixture initialisation"));
}

void releaseToInit()
{
    notices::notBuiltYet(QStringLiteral("Release Fixture to Init"),
        QStringLiteral("The sequence wizard's fixture initialisation"));
}

void setLampProperty(const QString &name)
{
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    for (const int32_t f : selectedFixtures()) {
        forEachChannelOf(f, [&](const ClsFixture &profile, int32_t c, int32_t ch) {
            // The ranges of channel c sit one slot up in the range tables.
            const int slot = c + 1;
            if (slot > ClsFixture::kNameSlots)
                return;
            for (int k = 1; k <= 36; ++k) {
                const QString range = profile.properties(k, slot);
                if (range.isEmpty())
                    continue;
                const int32_t owner = d.channelOwnerPlayback[ch];
                if (owner != 0 && owner != d.currentPlayback)
                    continue;
                // Only the range's name is lowered, so callers must pass name in lower case.
                if (range.toLower() != name)
                    continue;
                int32_t channel = ch;
                if (!Main::instance().checkPriorities(channel))
                    continue;
                // The loop goes on after a match, so if two ranges of a channel share the name,
                // the later one that passes the checks sets the final level.
                const int32_t level = profile.from(k, slot);
                d.dmxLevels[ch] = level;
                d.channelOwnerPlayback[ch] = static_cast<int16_t>(d.currentPlayback);
                manager.adjustPlayBackValuesInRealTime(d.currentPlayback, ch, level);
            }
        });
    }
}

void lampOn()
{
    setLampProperty(QStringLiteral("lamp on"));
}

bool lampOff()
{
    const DialogAnswer answer = dialogs().messageBox(
        QStringLiteral("Are you sure you would like to Lamp Off Selected Fixtures, you will not be able to "
                       "re-strike them for at least 5 minutes?"),
        MsgButtons::YesNo);
    if (answer != DialogAnswer::Yes)
        return false;
    setLampProperty(QStringLiteral("lamp off"));
    // True means the operator agreed, even if no channel matched.
    return true;
}

} // namespace quill::paletteCommands
