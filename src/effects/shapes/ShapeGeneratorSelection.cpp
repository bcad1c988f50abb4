// What the shape generator takes from the layout's selection.
#include "core/DeskState.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "layout/frmFixtureList.h"

namespace quill {

// Row 0 is fixture 1, and rows past the fixture count are skipped. Pan and tilt are added in the
// same pass, so one index means the same fixture in both lists; RefreshShape relies on that.
void ShapeGeneratorWin::getCHannelsForSelectedFixtures()
{
    const DeskState &d = desk();
    const FixtureList &list = FixtureList::instance();
    selectedPanChannels.clear();
    selectedTiltChannels.clear();
    for (int row = 0; row < list.rowCount(); ++row) {
        const int32_t f = row + 1;
        if (!list.rowSelected(row) || f > d.fixtureCount)
            continue;
        selectedPanChannels.push_back(d.fixturePanChannel[f]);
        selectedTiltChannels.push_back(d.fixtureTiltChannel[f]);
    }
}

void ShapeGeneratorWin::RefreshShape()
{
    const DeskState &d = desk();
    const auto level = [&d](int32_t channel) {
        // A channel outside 1 to channelCount counts as level 0, so its fixture keeps a point in
        // the preview.
        return channel >= 1 && channel <= d.channelCount ? d.dmxLevels[channel] : 0;
    };
    previewPoints.clear();
    for (size_t i = 0; i < selectedPanChannels.size(); ++i)
        previewPoints.emplace_back(level(selectedPanChannels[i]), level(selectedTiltChannels[i]));
}

} // namespace quill
