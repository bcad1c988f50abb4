#pragma once

#include "core/BasicNumbers.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "platform/model/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cstdint>

// The pixel-matrix editor's panes make their controls alike: named for the tests and the
// saved layouts, placed in pixels of the pane they stand on.
namespace quill::matrix::controls {

// The window's places, pixels: the grid and the transport on the left, the panes right.
constexpr int kMargin = 8;
constexpr int kPaneLeft = 392;
constexpr int kPaneWidth = 440;
constexpr int kPaneTop = 40;
constexpr int kFullPaneHeight = 440;
constexpr int kShortPaneHeight = 200;
// The colour pane is taller by its two hue palettes; the picture options stand below it.
constexpr int kColourPaneHeight = 272;

inline int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

// The number a box holds, as the editor reads its boxes: the number at the start of the
// text, to the nearest whole number.
inline int32_t wholeNumber(const QLineEdit *box)
{
    const double v = basic::roundHalfEven(basic::val(box->text()));
    return int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

inline void paintSwatch(QPushButton *swatch, int32_t colour)
{
    swatch->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid #202020;").arg(fromColourNumber(colour).name()));
}

inline ButtonPlus *makeButton(QWidget *parent, const char *name, const QString &caption, QRect at)
{
    auto *b = new ButtonPlus(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    return b;
}

inline QPushButton *makePush(QWidget *parent, const char *name, const QString &caption, QRect at)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    return b;
}

inline QLineEdit *makeBox(QWidget *parent, const char *name, const QString &text, QRect at)
{
    auto *b = new QLineEdit(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    return b;
}

inline QLabel *makeLabel(QWidget *parent, const QString &text, QRect at)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(at);
    return l;
}

// A pane of the editor: a plain widget of its own name at its place.
inline void placePane(QWidget *pane, const char *name, QRect at)
{
    pane->setObjectName(QLatin1String(name));
    pane->setGeometry(at);
}

inline QWidget *makePanel(QWidget *parent, const char *name, QRect at)
{
    auto *w = new QWidget(parent);
    placePane(w, name, at);
    return w;
}

} // namespace quill::matrix::controls
