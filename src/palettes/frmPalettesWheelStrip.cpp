// The control palette's strip of on-screen wheels under the pages.
#include "palettes/frmPalettes.h"

#include <limits>

namespace quill {

// BEGIN wheel strip members
// The wheel strip fills these in; until it is built there is no strip to set up or show.
void frmPalettes::setupWheelsForCategory() { }

void frmPalettes::updateWheelTags() { }

void frmPalettes::showWheelStrip(bool) { }

int frmPalettes::wheelStripTop() const
{
    // No strip: nothing printed on the page stops above it.
    return std::numeric_limits<int>::max();
}
// END wheel strip members

} // namespace quill
