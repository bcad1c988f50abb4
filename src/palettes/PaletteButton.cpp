/*
 * Makes the palette's buttons through one factory, so that font, theme colour and focus policy are
 * set in one place; each new button belongs to its parent widget.
 */
#include "palettes/PaletteButton.h"

#include "platform/ButtonPlus.h"
#include "platform/DesignFont.h"

namespace quill {

QFont paletteFont(double points, bool bold)
{
    return arial(points, bold);
}

ButtonPlus *makePaletteButton(
    QWidget *parent, const QString &name, const QString &caption, double points, bool bold, int32_t colour)
{
    auto *b = new ButtonPlus(caption, parent);
    b->setObjectName(name);
    b->setFont(paletteFont(points, bold));
    b->setThemeColor(colour);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace quill
