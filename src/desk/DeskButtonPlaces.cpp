#include "desk/DeskButtonPlaces.h"

#include "desk/DeskButton.h"
#include "desk/DeskGroupsPane.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/NewButtonPlace.h"
#include "platform/model/Twips.h"

#include <QPoint>
#include <QSizeF>
#include <vector>

namespace quill {

QPointF DeskButtonPlaces::stored(int32_t index) const
{
    if (index < 0 || index >= int32_t(desk_.cmdSequence.size()))
        return {};
    const auto it = places_.find(index);
    if (it != places_.end())
        return it->second;
    const QPoint at = desk_.cmdSequence[size_t(index)]->pos();
    return {double(twips::fromPixels(at.x())), double(twips::fromPixels(at.y()))};
}

void DeskButtonPlaces::store(int32_t index, QPointF place)
{
    if (index < 0 || index >= int32_t(desk_.cmdSequence.size()))
        return;
    places_[index] = place;
    standOnDesk(index, std::nullopt);
}

void DeskButtonPlaces::standOnDesk(int32_t index, std::optional<QPointF> at)
{
    DeskButton *b = desk_.cmdSequence[size_t(index)];
    // A button of a group brought onto the desk travels with it.
    QPointF place = stored(index);
    if (index >= 1 && desk_.groupsPane)
        place = desk_.groupsPane->buttonGroups().shownWithItsGroup(place.x(), place.y());
    const QPointF shown = at.value_or(index < 1
            ? place
            : deskPages::placeOnDesk(place,
                QSizeF(twips::fromPixels(desk_.width()), twips::fromPixels(desk_.height())),
                QSizeF(twips::fromPixels(b->width()), twips::fromPixels(b->height()))));
    shown_[index] = shown;
    b->move(twips::toPixelsRounded(shown.x()), twips::toPixelsRounded(shown.y()));
}

QPointF DeskButtonPlaces::shown(int32_t index) const
{
    const auto it = shown_.find(index);
    return it != shown_.end() ? it->second : stored(index);
}

void DeskButtonPlaces::standAll()
{
    // The groups first: their buttons stand where their group does. (The desk's first
    // resize comes before its groups are made.)
    if (!desk_.groupsPane)
        return;
    desk_.groupsPane->standOnDesk();
    // The buttons whose places lie on the desk stand there; those brought in from beyond its
    // edges take, in page order, the free place nearest to the edge, so none hides another.
    std::vector<QPoint> taken;
    std::vector<int32_t> broughtIn;
    for (int32_t i = 1; i <= desk_.currentPageButtonCount && i < int32_t(desk_.cmdSequence.size()); ++i) {
        if (places_.find(i) == places_.end())
            continue;
        standOnDesk(i, std::nullopt);
        if (shown_[i] == stored(i))
            taken.emplace_back(shown_[i].toPoint());
        else
            broughtIn.push_back(i);
    }
    for (const int32_t i : broughtIn) {
        const QPoint at = deskPages::nearestFreePlace(shown_[i].toPoint(), taken, deskPages::kButtonSize);
        standOnDesk(i, QPointF(at));
        taken.push_back(at);
    }
    desk_.groupsPane->followCueButtons();
}

} // namespace quill
