// The desk's share of saving a playback as a button: the place a new button gets.
#include "core/DeskState.h"
#include "desk/PageSettings.h"
#include "desk/frmSequenceShortcuts.h"
#include "platform/Twips.h"

#include <algorithm>

namespace quill {

void frmSequenceShortcuts::saveNewButtonPosition(const QString &theName, bool override)
{
    double top = 0;
    double left = 0;
    // A re-saved button keeps the place the operator gave it.
    // A show without pages has no page to place it on.
    if (!currentPage.isEmpty() && (override || !readButtonPosition(theName, top, left))) {
        PageSettings settings = PageSettings::ofPage(desk().currentShowName, currentPage);
        // The "New Button Area" at the bottom right corner, on the desk however small it is.
        settings.writeButtonPosition(theName, std::max(0, twips::fromPixels(height()) - 1200),
            std::max(0, twips::fromPixels(width()) - 1200), settings.buttonGroup(theName));
    }
    lastButtonName = theName;
}

} // namespace quill
