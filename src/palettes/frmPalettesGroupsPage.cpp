// The control palette's Groups page: one button per named fixture group of the show,
// indexed by the group number. A press selects the group as the programming panel's Groups
// menu does; the frames show the group chosen last.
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

// BEGIN groups page members
void frmPalettes::showGroupsPage()
{
    DeskState &d = desk();
    int reached = 0;
    try {
        wing->showActiveWheels(QStringLiteral("palettes"));
        clearPageControls();
        for (int g = 1; g <= DeskState::kGroups; ++g) {
            reached = g;
            if (!named(d, g))
                continue;
            presetButtons->loadPresetButton(g);
            PresetLabel *label = presetButtons->imgProperty[size_t(g)];
            label->setCaption(d.groupNames[g]);
            label->setToolTip(d.groupNames[g]);
            label->setEnabled(true);
            label->show();
            presetButtons->shapeHighLight[size_t(g)]->setFillStyle(1);
            presetButtons->shapeHighLight[size_t(g)]->setBorderColor(PresetFrame::kRest);
        }
        reached = DeskState::kGroups + 1;
        presetButtons->setupCreateButton(
            QStringLiteral("Create New  Fixture Group"), presetButtons->imgCreateNew());
        layoutCategoryButtons();
        presetButtons->flowPresetButtons();
        highlightSelectedGroups();
        presetButtons->drawPresetLabels();
    } catch (const std::exception &e) {
        // The page stays as far as it got; a bad group keeps its name in the show.
        showMessage(QStringLiteral("Read In Groups:") + describeError(e) + QStringLiteral("  0 X ")
            + QString::number(reached));
    }
}

void frmPalettes::highlightSelectedGroups()
{
    const DeskState &d = desk();
    const PalettePanel &panel = palettePanel();
    for (int g = 1; g <= DeskState::kGroups && g <= presetButtons->presetButtonUpper(); ++g) {
        if (!named(d, g) || !presetButtons->presetButtonLoaded(g))
            continue;
        PresetFrame *frame = presetButtons->shapeHighLight[size_t(g)];
        if (!panel.shiftButton())
            frame->setBorderColor(PresetFrame::kRest);
        if (panel.groupChecked(g))
            frame->setBorderColor(PresetFrame::kChosen);
    }
}
// END groups page members

} // namespace quill
