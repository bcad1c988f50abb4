#include "palettes/frmPalettes.h"

#include "core/DeskState.h"
#include "layout/fixture.h"
#include "show/WindowRegistry.h"

#include <algorithm>

namespace quill {

frmPalettes &frmPalettes::instance()
{
    return singletonWindow<frmPalettes>();
}

frmPalettes::frmPalettes()
{
    setObjectName(QStringLiteral("frmPalettes"));
}

void frmPalettes::releaseAllHighlight(int32_t except)
{
    fixture &layout = fixture::instance();
    const int32_t last = std::min<int32_t>(desk().fixtureCount, layout.iconCount() - 1);
    for (int32_t i = 1; i <= last; ++i) {
        if (i == except)
            continue;
        FixtureIcon &icon = layout.Flable[static_cast<size_t>(i)];
        if (!icon.isSelected())
            continue;
        icon.setHighlightMode(false);
        icon.isWingHighLight(false);
    }
}

void frmPalettes::refreshButtons()
{
    if (!isVisible())
        return;
    fixture &layout = fixture::instance();
    const int32_t last = std::min<int32_t>(desk().fixtureCount, layout.iconCount() - 1);
    pageFixtures.clear();
    for (int32_t i = 1; i <= last; ++i) {
        if (layout.Flable[static_cast<size_t>(i)].isSelected())
            pageFixtures.push_back(i);
    }
    ++pageBuilds;
}

} // namespace quill
