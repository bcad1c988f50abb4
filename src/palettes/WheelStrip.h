#pragma once

#include "core/DeskState.h"
#include "palettes/PaletteMotion.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// The control palette's strip of eleven on-screen wheels, as plain operations on the
// desk's tables: which channel types the wheels of a palette category serve, which
// channels of the selected fixtures a wheel drives, the values the wheels take from the
// selection, a wheel's value written to its channels, the relative step, a drag's step and
// a typed value. The palette's strip (PaletteWheelStrip.cpp) draws the wheels and calls
// these; the control wing's encoders come through the same strip operations.
//
// Ownership: a wheel does not ask the priority check. A channel it writes that a playback
// owns makes that playback the current playback, whose step then takes the level; a free
// channel goes to the current playback. The nudge arrows work the same way.
namespace quill::wheelstrip {

using palettemotion::MotionDesk;

inline constexpr int kWheels = 11;
// The name tables have one entry more than there are wheels, as they always had.
inline constexpr int kNameEntries = 12;

struct WheelNames {
    // The channel type (attribute name) wheel i serves; empty: it serves nothing.
    std::array<QString, kNameEntries> wheelChannelName;
    // A second type wheel i serves as well: only wheels 0..2 of the Color page have one
    // (cyan, magenta, yellow).
    std::array<QString, kNameEntries> wheelAltChannelName;
};

// The categories with a row of wheel names: "Color", "Gobo", "Shutter", "Beam",
// "Function", "Rotation", "Speed". Every other name returns false and leaves names as
// they are (the Position, Groups and effect pages keep the names of the category before).
bool namesForCategory(const QString &category, WheelNames &names);

// Channel drives wheel: its attribute, blanks trimmed, is not empty and equals the
// wheel's name or second name (exact), and the fixture that uses it is selected.
bool matchesWheel(const DeskState &d, const WheelNames &names, int wheel, int32_t channel);

// The wheels' value texts from the selected fixtures, in fixture order (the highest
// selected fixture with a channel of the type sets it); a wheel none of them serves gets
// an empty text. altNamesShown follows the last match of the scan: true when it was a
// second name, false when it was a first name; no match leaves it.
void takeWheelValues(
    const DeskState &d, const WheelNames &names, std::array<QString, kWheels> &tags, bool &altNamesShown);

// The ownership rule of a wheel's write (see above).
void takeChannel(DeskState &d, int32_t channel);

// The level a wheel's value text stands for: the text read as a number, to the nearest
// whole number, kept within 0..255 (the wheels show -1 until they first take values).
int32_t wheelLevel(const QString &tag);

// Every channel that drives the wheel, in ascending order: the ownership rule, the live
// level, and the level into the current playback's step.
void applyWheelValue(DeskState &d, MotionDesk &m, const WheelNames &names, int wheel, int32_t level);

// The relative step of a Shift drag: the k-th channel that drives the wheel (ascending,
// from 1) moves by 1 + k, up for a direction of 1 or more and down otherwise, within
// 0..255; each one through the ownership rule into the current step.
void stepWheelChannels(DeskState &d, MotionDesk &m, const WheelNames &names, int wheel, int32_t direction);

// One mouse move of a drag: delta is the pointer's distance below the press, lastDelta
// that of the move before. Moving up raises the value by one (not past 255), down lowers
// it (not below 0); step is +1 or -1 when the value moved, 0 when it did not.
struct WheelDrag {
    int32_t value = 0;
    int32_t step = 0;
};
WheelDrag dragWheel(int32_t value, int32_t delta, int32_t lastDelta);

// A value typed into the direct-value box. A number is brought to a whole number (halves
// to the even one) and into 0..255; text that is not a number is refused, so that a slip
// of the keyboard never blacks out the channels of a live look.
struct DirectValue {
    bool accepted = false;
    int32_t level = 0;
};
DirectValue directWheelValue(const QString &typed);

// A wheel's label in one line, or in two (its first two words) when it is longer than
// nine characters; further words are left out.
QStringList labelLines(const QString &name);

// The highest-numbered selected fixture; 0 when none is.
int32_t lastSelectedFixture(const DeskState &d);

} // namespace quill::wheelstrip
