#include "core/DeskState.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"

namespace quill {

void frmTop::refreshViewButtons()
{
    const DeskState &d = desk();
    std::vector<ViewButton> buttons {{QStringLiteral("View 1"), kViewButtonColour}};
    for (int32_t j = 1; j <= d.fixtureSlotName.upper(); ++j) {
        if (!d.fixtureSlotName[j].isEmpty())
            buttons.push_back({d.fixtureSlotName[j], kViewButtonColour});
    }
    for (size_t i = 0; i < buttons.size() && i < cmdLayers.size(); ++i) {
        for (const ViewButton &old : cmdLayers) {
            if (old.caption == buttons[i].caption) {
                buttons[i].colour = old.colour;
                break;
            }
        }
    }
    if (!cmdLayers.empty() && !buttons.empty())
        buttons[0].colour = cmdLayers[0].colour;
    cmdLayers = std::move(buttons);
}

void frmTop::changeButtonColors(const QString &name)
{
    refreshViewButtons();
    for (ViewButton &b : cmdLayers)
        b.colour = kViewButtonColour;
    if (name.isEmpty())
        return;
    for (size_t i = 1; i < cmdLayers.size(); ++i) {
        if (cmdLayers[i].caption == name)
            cmdLayers[i].colour = kShownViewColour;
    }
}

void frmTop::refreshCurrentLayer()
{
    refreshViewButtons();
    for (size_t i = 0; i < cmdLayers.size(); ++i) {
        if (cmdLayers[i].colour != kViewButtonColour) {
            cmdLayers_Click(static_cast<int>(i));
            return;
        }
    }
}

void frmTop::cmdLayers_Click(int index)
{
    refreshViewButtons();
    if (index < 0 || index >= static_cast<int>(cmdLayers.size()))
        return;
    const QString caption = cmdLayers[static_cast<size_t>(index)].caption;
    fixture::instance().changeFixtureLayer(caption);
    changeButtonColors(caption);
}

} // namespace quill
