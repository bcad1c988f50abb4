#include "palettes/PaletteButton.h"

#include "platform/ButtonPlus.h"

namespace quill {

QFont paletteFont(double points, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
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
