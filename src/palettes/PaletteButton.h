#pragma once

#include <QFont>
#include <QString>
#include <cstdint>

class QWidget;

namespace quill {

class ButtonPlus;

// The control palette's type face: Arial at the design's point size.
QFont paletteFont(double points, bool bold);

// A push button of the control palette and its pages: named, captioned, in the palette's
// type face and theme colour. It never takes the keys, which the palette hands to the desk.
ButtonPlus *makePaletteButton(
    QWidget *parent, const QString &name, const QString &caption, double points, bool bold, int32_t colour);

} // namespace quill
