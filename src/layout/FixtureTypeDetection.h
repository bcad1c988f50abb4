#pragma once

#include "core/DeskState.h"

#include <QString>
#include <cstdint>
#include <functional>

// Derives what the desk knows of each patched fixture from the names of its channels:
// start channel and profile slot (from the fixture's label), pan/tilt, shutter, gobo
// rotation, dimmer, fog and haze-fan channels, the masters' fade-out flags, the
// colour-mix flag and the owner fixture of every channel. Plain logic on the tables;
// the programming panel's members of the same names call these.
namespace quill::layout {

// The name the layout's icon of fixture f carries (the trimmed alias once the icon is built).
using IconNameSource = std::function<QString(int32_t fixture)>;

// The trimmed alias of the fixture: the name its icon is given.
QString aliasIconName(const DeskState &d, int32_t fixture);

// Start channel = the last channel whose trimmed label equals the icon's name; profile
// slot = for that channel, the last slot whose trimmed Name equals its trimmed type. A
// fixture left without a slot gets slot 1 and "Show File May Be Corrupt! Fixture:"
// followed by its alias. An empty name matches nothing (free channels carry no label).
void findlightclass(DeskState &d, int32_t fixture, const QString &iconName);
void findPanandTilt(DeskState &d, int32_t fixture);
// True when the fixture's profile has a dimmer role channel.
bool findDimmerChannel(DeskState &d, int32_t fixture);
void findIfBeamHasShutter(DeskState &d, int32_t fixture);
void findifcolormixer(DeskState &d, int32_t fixture);
void getFixtureDimmersandFoggers(DeskState &d);
// The full re-detection of every fixture 1..fixtureCount, in the order the searches
// depend on: every start channel first, then the roles, then every profile's role scan.
void refreshLoadedFixtureTypes(DeskState &d, const IconNameSource &iconName);

} // namespace quill::layout
