// The control palette's M FX and RGB FX pages: the saved movement shapes and the RGB
// colour-chase profiles as page buttons. Until those pages are built, each command says in
// one line what it is waiting for.
#include "palettes/frmPalettes.h"

#include "core/Notices.h"

namespace quill {

// BEGIN movement and RGB effect page members
void frmPalettes::createEffectMenus() { }

void frmPalettes::applyShapeOffset(int32_t)
{
    notices::notBuiltYet(QStringLiteral("Shape Offset"), QStringLiteral("The movement-effect page"));
}

void frmPalettes::showMovementFxPage()
{
    notices::notBuiltYet(QStringLiteral("M FX"), QStringLiteral("The movement-effect page"));
}

void frmPalettes::showRgbFxPage()
{
    notices::notBuiltYet(QStringLiteral("RGB FX"), QStringLiteral("The RGB-effect page"));
}

void frmPalettes::loadShapeOffsets(int32_t)
{
    notices::notBuiltYet(QStringLiteral("Shape Offset"), QStringLiteral("The movement-effect page"));
}

void frmPalettes::activateShapePreset(int32_t, bool)
{
    notices::notBuiltYet(QStringLiteral("Shape"), QStringLiteral("The movement-effect page"));
}

void frmPalettes::activateRgbProfile(int32_t)
{
    notices::notBuiltYet(QStringLiteral("RGB Profile"), QStringLiteral("The RGB-effect page"));
}
// END movement and RGB effect page members

} // namespace quill
