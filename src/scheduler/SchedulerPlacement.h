#pragma once

#include <QRect>

class QWidget;

namespace quill {

// The outer frame of a desk window on the screen: its child window's frame when it stands
// in the main window's area, its own frame otherwise, in global pixels.
QRect screenFrameOf(const QWidget &window);

// The scheduler opens at the bottom of the screen, where the programming panel stands in
// Programming Mode: a scheduler kept on top there covers the panel's controls once the
// operator goes back to programming. It moves below the panel (given as its screen frame)
// and gives up height to stay on the work area, down to half its design height; a screen
// too small for that keeps it where it was put, inside the work area.
void keepSchedulerClearOfPanel(QWidget &scheduler, const QRect &panelFrame);

} // namespace quill
