#pragma once

#include "maintenance/model/clsMonitors.h"

class QWidget;

namespace quill {

// The screens Qt knows now, in QGuiApplication::screens() order, as the monitor list reads
// them: full and available geometry in the desktop's pixels, and the primary one.
ScreenLayout currentScreenLayout();

// A window's rectangle on the desktop in pixels, its frame left out.
QRect windowPixels(const QWidget &window);

} // namespace quill
