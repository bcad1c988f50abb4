#pragma once

#include "core/DeskState.h"
#include "layout/FixtureTypeDetection.h"

#include <cstdint>

namespace quill {
class fixture;
}

// Building the layout's icons from the patch and the classification that goes with it.
namespace quill::layout {

// Builds the icons of fixtures first .. first + iconCount - 1, creating missing ones.
// With hideOnly the icons are only hidden. Otherwise each takes the trimmed alias as its
// name, shows unless it is a matrix cell, and the fixture is classified: start channel and
// profile slot (findlightclass), colour mixer, shutter, pan and tilt; then its picture
// comes from the profile's icon file. An error before the first fixture's picture lookup
// ends the build with "Fixture Layout:" and the description; later ones skip the step.
void fixture_layout(DeskState &d, fixture &window, int32_t first, int32_t iconCount, bool hideOnly);

// The names the window's icons carry; the trimmed alias for a fixture without an icon.
IconNameSource iconNamesOf(const fixture &window);

} // namespace quill::layout
