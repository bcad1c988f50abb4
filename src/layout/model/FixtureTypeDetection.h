#pragma once

#include "core/DeskState.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Derives what the desk knows of each patched fixture from the names of its channels:
// start channel and profile slot (from the fixture's label), pan/tilt, shutter, gobo
// rotation, dimmer, fog and haze-fan channels, the masters' fade-out flags, the
// colour-mix flag and the owner fixture of every channel. Plain logic on the tables;
// the programming panel's members of the same names call these.
namespace quill::layout {

// The name the layout's icon of fixture f carries (the trimmed alias once the icon is built).
using IconNameSource = std::function<QString(int32_t fixture)>;

// What a fixture's label leads to in the channel and profile tables, worked out in one walk
// over them: a show's build looks every fixture up here instead of walking every channel
// for it, so it grows with the show and not with its square. It holds while the channel
// labels, channel types and profile names stay as they were when it was made; the role
// searches and the icon build change none of them.
class ChannelLabelIndex {
public:
    explicit ChannelLabelIndex(DeskState &d);

    struct Entry {
        // The last channel carrying the label.
        int32_t lastChannel = 0;
        // Of the label's channels, the last one whose trimmed type names a profile among the
        // first profileCount slots: the last slot of that name. 0 when none names one.
        int16_t lightClass = 0;
        // Of the label's channels with a type, in channel order and each slot once: the first
        // slot whose trimmed name is the channel's trimmed type. Where the icon's picture
        // comes from.
        std::vector<int> pictureSlots;
    };

    // The entry of the trimmed label; nothing when no channel carries it.
    const Entry *find(const QString &trimmedLabel) const;

private:
    QHash<QString, Entry> byLabel_;
};

// The trimmed alias of the fixture: the name its icon is given.
QString aliasIconName(const DeskState &d, int32_t fixture);

// Start channel = the last channel whose trimmed label equals the icon's name; profile
// slot = for that channel, the last slot whose trimmed Name equals its trimmed type. A
// fixture left without a slot gets slot 1 and "Show File May Be Corrupt! Fixture:"
// followed by its alias. An empty name matches nothing (free channels carry no label).
void findlightclass(DeskState &d, int32_t fixture, const QString &iconName);
// The same from an index made of the current tables, for a build over many fixtures.
void findlightclass(DeskState &d, int32_t fixture, const QString &iconName, const ChannelLabelIndex &index);
// Pan, pan fine, tilt and tilt fine: the last channel named exactly "pan", "panfine",
// "tilt", "tiltfine". A failure (a profile slot outside the table among them) shows
// "Error in FindPanAndTilt:" with its description and source; the tables keep what was
// found until then.
void findPanandTilt(DeskState &d, int32_t fixture);
// True when the fixture's profile has a dimmer role channel; a failure shows
// "Error Finding Dimmer Channel: " with its description and gives False.
bool findDimmerChannel(DeskState &d, int32_t fixture);
// Shutter and gobo-rotation channels (trimmed names, last match wins) and the masters'
// fade-out flags of the fixture's channels: without a dimmer role the red, green and blue
// channels (also numbered 1..3), white, white1 and amber fade; then, unless a red, green
// or blue channel was flagged, every channel beginning "dimmer" or named "intensity"
// does. Cyan, magenta and yellow keep their flag, and so do the colour channels of a
// fixture with a dimmer; every other channel loses it.
void findIfBeamHasShutter(DeskState &d, int32_t fixture);
// True when one of the fixture's channels is named red, green, blue, cyan, magenta or
// yellow (trimmed); a fixture without channels keeps its flag.
void findifcolormixer(DeskState &d, int32_t fixture);
// Dimmer ("dimmer..." , "intensity", "strobe intensity"), fog ("fog", "haze") and haze
// fan channels of every fixture, names as stored, last match wins; and the owner fixture
// of every channel not named "none". A failure shows "error in getDimmersandFoggers: ".
void getFixtureDimmersandFoggers(DeskState &d);
// A fixture whose profile slot lies outside the table has no channels for the searches
// above but findPanandTilt and findDimmerChannel, which report it: passing the error on
// would end the caller's layout build or show load at that fixture.

// The full re-detection of every fixture 1..fixtureCount, in the order the searches
// depend on: every start channel first, then the roles, then every profile's role scan.
void refreshLoadedFixtureTypes(DeskState &d, const IconNameSource &iconName);

} // namespace quill::layout
