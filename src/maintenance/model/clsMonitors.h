#pragma once

#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The monitors of the virtual desktop (the union of every monitor, in the desktop's pixel
// coordinates), the lookups of the monitor under a point or a window, and the centring of
// a window on a monitor. Plain logic over a snapshot of the screens, so that the list's
// order and every placement can be checked with made-up desktops; the desk takes the
// snapshot from QGuiApplication::screens() (platform/DeskMonitors.h).
//
// Every monitor coordinate and desktop extent is in pixels; window places are in twips
// (15 to a pixel, platform/model/Twips.h).
namespace quill {

// One monitor as the system reports it. Right and Bottom are exclusive.
struct clsMonitor {
    int32_t handle = 0; // 0 for the single entry of a desktop without monitor support
    int32_t Height = 0;
    int32_t Width = 0;
    int32_t left = 0;
    int32_t Right = 0;
    int32_t tOp = 0;
    int32_t Bottom = 0;
    int32_t WorkLeft = 0;
    int32_t WorkRight = 0;
    int32_t WorkTop = 0;
    int32_t WorkBottom = 0;

    QRect full() const { return {left, tOp, Width, Height}; }
    QRect work() const { return {WorkLeft, WorkTop, WorkRight - WorkLeft, WorkBottom - WorkTop}; }
};

// What the system knows of its screens at one moment: each screen's full and available
// rectangle in the system's order, and which one is primary. An empty list is a system
// without monitor support; screenSize is then the one screen's size in pixels.
struct ScreenLayout {
    struct Screen {
        QRect full;
        QRect work;
    };
    std::vector<Screen> screens;
    int primary = 0; // index into screens
    QSize screenSize {1024, 768};
};

class clsMonitors {
public:
    // Builds the list at once (Refresh).
    explicit clsMonitors(ScreenLayout layout);

    // The list, 1-based positions as the grid scan finds them: rows of the desktop from the
    // top, within a row from the left.
    const std::vector<clsMonitor> &Monitors() const { return monitors_; }
    int count() const { return int(monitors_.size()); }
    // Position 1..count, or nothing.
    const clsMonitor *monitor(int position) const;
    // By key, the decimal text of the handle ("0" for the fallback entry).
    const clsMonitor *monitorByKey(const QString &key) const;
    // 1-based position of the monitor of that handle, 0 when it is not listed.
    int positionOf(int32_t handle) const;

    int32_t DesktopLeft() const;
    int32_t DesktopTop() const;
    int32_t DesktopWidth() const;
    int32_t DesktopHeight() const;

    // dwFlags: 0 yields 0 when no monitor holds the point, 1 the primary monitor then.
    // Without monitor support the answer is -1.
    int32_t GetMonitorFromXYPoint(int32_t x, int32_t y, int32_t dwFlags) const;
    // The monitor a window lies on mostly (its pixel rectangle); with dwFlags 1 the primary
    // one when it lies on none. Without monitor support -1.
    int32_t GetMonitorFromWindow(const QRect &windowPixels, int32_t dwFlags) const;

    // Where a window of form's twips place goes when centred on a monitor: the primary one
    // without a reference window, else the one the reference window (its pixel rectangle)
    // lies on. The offset comes from the monitor's full rectangle and the size from its work
    // area, so a bar along the top or left pulls the window towards that edge. The result
    // is the new top-left corner in twips; the size does not change.
    QPoint CenterFormOnMonitor(const QRect &formTwips, std::optional<QRect> referencePixels = {}) const;

    // The primary monitor, the one a single-screen desk measures its windows by; the
    // fallback entry without monitor support. Filled from the system even when the scan
    // missed it (a monitor smaller than a cell).
    clsMonitor primaryMonitor() const;
    // The monitor a window (its pixel rectangle) lies on mostly; the primary one when it
    // lies on none.
    clsMonitor monitorOfWindow(const QRect &windowPixels) const;

    void Refresh();

    // Handles are the system order of a screen counted from 1, so that 0 stays "none".
    static int32_t handleOfScreen(int index) { return index + 1; }

private:
    std::optional<clsMonitor> infoOf(int32_t handle) const;

    ScreenLayout layout_;
    std::vector<clsMonitor> monitors_;
};

// The monitor chooser's miniature desktop, in pixels: the picture's size, one button per
// monitor in list order at the monitor's place, and the dialog's size in twips.
struct MonitorChooserLayout {
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::vector<QRect> buttons; // inside the picture
    int dialogWidthTwips = 0;
    // The inner height in pixels the buttons and the picture take; the frame comes on top.
    int innerHeight = 0;
};
// dialogMonitor: the handle of the monitor the dialog stands on; okHeight the OK button's
// height in pixels.
MonitorChooserLayout monitorChooserLayout(const clsMonitors &monitors, int32_t dialogMonitor, int okHeight);

} // namespace quill
