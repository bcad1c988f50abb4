#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// What the control palette's bottom row does to the selected fixtures (the fixtures whose
// layout icon is selected): release them from the playbacks, initialise them, and strike
// or douse their lamps. Plain operations on the desk's tables and the current playback,
// so that the control wing's keys and other windows run the same ones.
namespace quill::paletteCommands {

// The selected fixtures in ascending number.
std::vector<int32_t> selectedFixtures();

// "Release Fixture": every channel of the selected fixtures that is not in stand-alone
// mode goes to a neutral level (exactly "pan" and "tilt" 128, everything else 0), loses its
// hold by hand and then belongs to no playback. The current playback's colour mixers
// follow. The control palette's faders are the caller's to refresh.
void releaseSelectedChannels();

// "Initialize All Selected Fixtures" and "Release Fixture to Init".
void initialiseSelectedFixtures();
void releaseToInit();

// "Lamp On" and "Lamp Off": in each selected fixture's profile the value ranges (1 to 36 of
// each channel) named name, without regard to case, send their lowest value to channels
// that are free or the current playback's, behind the priority check, into the current
// step as well. Lamp off asks first; false when the operator said no.
void setLampProperty(const QString &name);
void lampOn();
bool lampOff();

} // namespace quill::paletteCommands
