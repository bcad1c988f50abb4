// The desk's share of saving a playback as a button: the place a new button gets.
#include "core/DeskState.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "desk/model/NewButtonPlace.h"
#include "desk/model/PageSettings.h"
#include "platform/model/Twips.h"

#include <QPointF>
#include <vector>

namespace quill {

void frmSequenceShortcuts::saveNewButtonPosition(const QString &theName, bool override)
{
    double top = 0;
    double left = 0;
    // A re-saved button keeps the place the operator gave it.
    // A show without pages has no page to place it on.
    if (!currentPage.isEmpty() && (override || !buttonMoves->readButtonPosition(theName, top, left))) {
        PageSettings settings = PageSettings::ofPage(desk().currentShowName, currentPage);
        // The "New Button Area" at the bottom right corner, on the desk however small it is,
        // or the free place nearest to it when a button stands there already.
        std::vector<QPoint> taken;
        for (int32_t i = 1; i <= currentPageButtonCount; ++i) {
            if (buttonName(i) == theName)
                continue; // placed anew: its own old place is free for it
            const QPointF at = buttonPlaces->shown(i); // a new button must not land on it as seen
            taken.emplace_back(int(at.x()), int(at.y()));
        }
        const QPoint place = deskPages::newButtonPlace(
            QSize(twips::fromPixels(width()), twips::fromPixels(height())), taken, deskPages::kButtonSize);
        settings.writeButtonPosition(theName, place.y(), place.x(), settings.buttonGroup(theName));
    }
    lastButtonName = theName;
}

} // namespace quill
