// The control palette's Groups page: one button per named fixture group of the show,
// indexed by the group number. A press selects the group as the programming panel's Groups
// menu does; the frames show the group chosen last.
#include "palettes/PaletteGroupsPage.h"

#include "palettes/PalettePresetButtons.h"
#include "palettes/frmPalettes.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "palettes/PaletteWing.h"
#include "palettes/model/PalettePanel.h"
#include "platform/model/DialogService.h"

#include <QAction>

namespace quill {
namespace {

// A group counts as named with at least two characters.
bool named(const DeskState &d, int g)
{
    return g <= d.groupNames.upper() && d.groupNames[g].size() >= 2;
}

} // namespace

PaletteGroupsPage::PaletteGroupsPage(frmPalettes &palette)
    : QObject(&palette)
    , w_(palette)
{
}

void PaletteGroupsPage::showGroupsPage()
{
    DeskState &d = desk();
    int reached = 0;
    try {
        w_.wing->showActiveWheels(QStringLiteral("palettes"));
        w_.clearPageControls();
        for (int g = 1; g <= DeskState::kGroups; ++g) {
            reached = g;
            if (!named(d, g))
                continue;
            w_.presetButtons->loadPresetButton(g);
            PresetLabel *label = w_.presetButtons->imgProperty[size_t(g)];
            label->setCaption(d.groupNames[g]);
            label->setToolTip(d.groupNames[g]);
            label->setEnabled(true);
            label->show();
            w_.presetButtons->shapeHighLight[size_t(g)]->setFillStyle(1);
            w_.presetButtons->shapeHighLight[size_t(g)]->setBorderColor(PresetFrame::kRest);
        }
        reached = DeskState::kGroups + 1;
        w_.presetButtons->setupCreateButton(
            QStringLiteral("Create New  Fixture Group"), w_.presetButtons->imgCreateNew());
        w_.layoutCategoryButtons();
        w_.presetButtons->flowPresetButtons();
        highlightSelectedGroups();
        w_.presetButtons->drawPresetLabels();
    } catch (const std::exception &e) {
        // The page stays as far as it got; a bad group keeps its name in the show.
        showMessage(QStringLiteral("Read In Groups:") + describeError(e) + QStringLiteral("  0 X ")
            + QString::number(reached));
    }
}

void PaletteGroupsPage::highlightSelectedGroups()
{
    const DeskState &d = desk();
    const PalettePanel &panel = palettePanel();
    for (int g = 1; g <= DeskState::kGroups && g <= w_.presetButtons->presetButtonUpper(); ++g) {
        if (!named(d, g) || !w_.presetButtons->presetButtonLoaded(g))
            continue;
        PresetFrame *frame = w_.presetButtons->shapeHighLight[size_t(g)];
        if (!panel.shiftButton())
            frame->setBorderColor(PresetFrame::kRest);
        if (panel.groupChecked(g))
            frame->setBorderColor(PresetFrame::kChosen);
    }
}

} // namespace quill
