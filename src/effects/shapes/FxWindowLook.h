#pragma once

#include "desk/sequenceProperties.h"
#include "platform/model/Twips.h"

#include <QPalette>
#include <QString>
#include <QToolButton>
#include <QWidget>

// What the movement effect generator's windows (the Advanced FX Tool, FX Properties, the
// shape picker) share of their look: controls placed in twips, tool windows on dark grey.
namespace quill::fxlook {

inline void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twips::toPixelsRounded(left, top, width, height));
}

// A tool window without minimise or maximise, dark grey (64, 64, 64) with white text.
inline void makeToolWindow(QWidget *window, const QString &name, const QString &title)
{
    window->setObjectName(name);
    window->setWindowTitle(title);
    window->setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setAutoFillBackground(true);
    QPalette dark = window->palette();
    dark.setColor(QPalette::Window, QColor(64, 64, 64));
    dark.setColor(QPalette::WindowText, Qt::white);
    window->setPalette(dark);
}

// An up-down beside a box: its two arrows share its height.
inline UpDownPair *upDown(const QString &name, QWidget *parent, int left, int top, int height)
{
    auto *pair = new UpDownPair(name, parent);
    place(pair, left, top, 255, height);
    const int h = twips::toPixelsRounded(height);
    pair->up->setGeometry(0, 0, pair->width(), h / 2);
    pair->down->setGeometry(0, h / 2, pair->width(), h - h / 2);
    return pair;
}

} // namespace quill::fxlook
