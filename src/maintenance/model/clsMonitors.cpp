/*
 * Turns a snapshot of the system's screens into an ordered list of monitors, and finds the one
 * under a point or a window. The constructor settles the primary index before it scans, and the
 * scan uses the same extents and point lookup that callers get. Handles come from the snapshot's
 * order, while positions come from the order of the scan, so the two can differ. An empty snapshot
 * gives one made-up entry with handle 0, while the point and window lookups answer -1. The chooser
 * layout scales the scanned list down to a small picture.
 */
#include "maintenance/model/clsMonitors.h"

#include "core/BasicNumbers.h"
#include "platform/model/Twips.h"

#include <algorithm>

namespace quill {
namespace {

constexpr int kCellWidth = 640;
constexpr int kCellHeight = 480;
constexpr double kTwipsPerPixel = twips::kPerPixel;

// Shared area in square pixels, widened to 64 bits before the product so that large rectangles
// don't overflow. Rectangles that merely touch give 0.
qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

} // namespace

clsMonitors::clsMonitors(ScreenLayout layout)
    : layout_(std::move(layout))
{
    // A primary index outside the list becomes 0. With no screens that 0 names nothing, so the
    // lookups test for an empty list before they use it.
    if (layout_.primary < 0 || layout_.primary >= int(layout_.screens.size()))
        layout_.primary = 0;
    Refresh();
}

const clsMonitor *clsMonitors::monitor(int position) const
{
    if (position < 1 || position > count())
        return nullptr;
    return &monitors_[size_t(position - 1)];
}

const clsMonitor *clsMonitors::monitorByKey(const QString &key) const
{
    for (const clsMonitor &m : monitors_) {
        // The key is compared as text: "1" finds handle 1, "01" does not.
        if (QString::number(m.handle) == key)
            return &m;
    }
    return nullptr;
}

int clsMonitors::positionOf(int32_t handle) const
{
    for (int i = 0; i < count(); ++i) {
        if (monitors_[size_t(i)].handle == handle)
            return i + 1;
    }
    return 0;
}

namespace {

QRect virtualDesktop(const ScreenLayout &layout)
{
    // A null rectangle adds nothing to a union, so the desktop's origin isn't pulled to 0,0.
    QRect united;
    for (const ScreenLayout::Screen &s : layout.screens)
        united = united.united(s.full);
    return united;
}

} // namespace

int32_t clsMonitors::DesktopLeft() const
{
    return layout_.screens.empty() ? 0 : virtualDesktop(layout_).left();
}

int32_t clsMonitors::DesktopTop() const
{
    return layout_.screens.empty() ? 0 : virtualDesktop(layout_).top();
}

int32_t clsMonitors::DesktopWidth() const
{
    // Without monitor support the screen's extent, taken through twips as the system gave it.
    if (layout_.screens.empty())
        return basic::intDiv(layout_.screenSize.width() * kTwipsPerPixel, kTwipsPerPixel);
    return virtualDesktop(layout_).width();
}

int32_t clsMonitors::DesktopHeight() const
{
    if (layout_.screens.empty())
        return basic::intDiv(layout_.screenSize.height() * kTwipsPerPixel, kTwipsPerPixel);
    return virtualDesktop(layout_).height();
}

int32_t clsMonitors::GetMonitorFromXYPoint(int32_t x, int32_t y, int32_t dwFlags) const
{
    if (layout_.screens.empty())
        return -1;
    // Where screens overlap, as mirrored ones do, the first in the system's order wins.
    for (size_t i = 0; i < layout_.screens.size(); ++i) {
        if (layout_.screens[i].full.contains(x, y))
            return handleOfScreen(int(i));
    }
    return dwFlags == 1 ? handleOfScreen(layout_.primary) : 0;
}

int32_t clsMonitors::GetMonitorFromWindow(const QRect &windowPixels, int32_t dwFlags) const
{
    if (layout_.screens.empty())
        return -1;
    int best = -1;
    qint64 bestArea = 0;
    for (size_t i = 0; i < layout_.screens.size(); ++i) {
        const qint64 area = overlap(layout_.screens[i].full, windowPixels);
        // Strictly greater: on equal areas the earlier screen stays, and a window with no area on
        // any screen leaves best at -1.
        if (area > bestArea) {
            best = int(i);
            bestArea = area;
        }
    }
    if (best >= 0)
        return handleOfScreen(best);
    return dwFlags == 1 ? handleOfScreen(layout_.primary) : 0;
}

std::optional<clsMonitor> clsMonitors::infoOf(int32_t handle) const
{
    // Handles 0 and -1 give a negative index and so no info, which lets callers pass on a lookup's
    // answer unchecked.
    const int index = handle - 1;
    if (index < 0 || index >= int(layout_.screens.size()))
        return std::nullopt;
    const ScreenLayout::Screen &s = layout_.screens[size_t(index)];
    clsMonitor m;
    m.handle = handle;
    m.left = s.full.left();
    m.tOp = s.full.top();
    // Left plus width, because QRect::right() is one less: a screen at 0 that is 1920 wide gets
    // Right 1920, not 1919.
    m.Right = s.full.left() + s.full.width();
    m.Bottom = s.full.top() + s.full.height();
    m.WorkLeft = s.work.left();
    m.WorkTop = s.work.top();
    m.WorkRight = s.work.left() + s.work.width();
    m.WorkBottom = s.work.top() + s.work.height();
    m.Width = m.Right - m.left;
    m.Height = m.Bottom - m.tOp;
    return m;
}

void clsMonitors::Refresh()
{
    monitors_.clear();
    if (layout_.screens.empty()) {
        // Handle, left and top keep their 0, and the work area is the whole screen. This entry
        // also keeps the list from being empty when there are no screens.
        clsMonitor m;
        m.Right = DesktopWidth();
        m.Bottom = DesktopHeight();
        m.WorkRight = m.Right;
        m.WorkBottom = m.Bottom;
        m.Width = m.Right;
        m.Height = m.Bottom;
        monitors_.push_back(m);
        return;
    }
    // The desktop is sampled at the centres of 640 x 480 cells from its top-left corner,
    // with the extent (not the right and bottom edges) as the bound: the order of the list
    // is the order in which the first cell centre of each monitor is met, and a monitor
    // smaller than a cell can be missed. Callers and stored dual views rely on that order.
    const int32_t left = DesktopLeft();
    const int32_t top = DesktopTop();
    const int32_t width = DesktopWidth();
    const int32_t height = DesktopHeight();
    // The counters are 64-bit so that the last step can't overflow. With two 1920 x 1080 screens
    // side by side from 0,0, the centres in the first row are 320, 960, 1600, then 2240, which
    // lists the second screen at position 2.
    for (int64_t y = top; y <= height; y += kCellHeight) {
        for (int64_t x = left; x <= width; x += kCellWidth) {
            const int32_t handle
                = GetMonitorFromXYPoint(int32_t(x + kCellWidth / 2), int32_t(y + kCellHeight / 2), 0);
            // Flag 0 makes a centre in a gap or past the edge come back as 0 instead of the
            // primary, and a monitor spanning several cells is listed once.
            if (handle == 0 || positionOf(handle) != 0)
                continue;
            const std::optional<clsMonitor> info = infoOf(handle);
            if (!info)
                return;
            monitors_.push_back(*info);
        }
    }
}

QPoint clsMonitors::CenterFormOnMonitor(const QRect &formTwips, std::optional<QRect> referencePixels) const
{
    // Without a reference window the monitor holding desktop point 1,1 is taken, and the primary
    // one if none holds it.
    const int32_t handle
        = referencePixels ? GetMonitorFromWindow(*referencePixels, 1) : GetMonitorFromXYPoint(1, 1, 1);
    const std::optional<clsMonitor> m = handle > 0 ? infoOf(handle) : std::nullopt;
    if (m) {
        const double w = basic::roundHalfEven(kTwipsPerPixel * (m->WorkRight - m->WorkLeft));
        const double h = basic::roundHalfEven(kTwipsPerPixel * (m->WorkBottom - m->WorkTop));
        // Work area 1920 to 3840, form 9000 twips wide: 28800 + (28800 - 9000) / 2 = 38700 twips,
        // pixel 2580. A form wider than the work area gets a negative offset.
        const int x = int(kTwipsPerPixel * m->left) + basic::intDiv(w - formTwips.width(), 2);
        const int y = int(kTwipsPerPixel * m->tOp) + basic::intDiv(h - formTwips.height(), 2);
        return {x, y};
    }
    if (handle > 0)
        return formTwips.topLeft();
    // Reached without monitor support, where the handle is -1: the form is centred on the one
    // screen, whose origin is 0,0.
    const QSize screen = layout_.screenSize * int(kTwipsPerPixel);
    return {basic::intDiv(screen.width() - formTwips.width(), 2),
        basic::intDiv(screen.height() - formTwips.height(), 2)};
}

clsMonitor clsMonitors::primaryMonitor() const
{
    if (layout_.screens.empty())
        return monitors_.front();
    // The argument of value_or is evaluated even when the info is found, so front() needs the test
    // for an empty list on each call.
    return infoOf(handleOfScreen(layout_.primary))
        .value_or(monitors_.empty() ? clsMonitor {} : monitors_.front());
}

clsMonitor clsMonitors::monitorOfWindow(const QRect &windowPixels) const
{
    if (layout_.screens.empty())
        return monitors_.front();
    const std::optional<clsMonitor> m = infoOf(GetMonitorFromWindow(windowPixels, 1));
    return m ? *m : primaryMonitor();
}

MonitorChooserLayout monitorChooserLayout(const clsMonitors &monitors, int32_t dialogMonitor, int okHeight)
{
    MonitorChooserLayout layout;
    const double deskWidth = monitors.DesktopWidth();
    const double deskHeight = monitors.DesktopHeight();
    double w = 0;
    for (const clsMonitor &m : monitors.Monitors()) {
        if (m.handle == dialogMonitor) {
            w = m.Width;
            break;
        }
    }
    // A dialog monitor that the scan didn't list is replaced by the whole desktop's width.
    if (w == 0)
        w = deskWidth;
    const double pictureWidth = w * 0.25;
    // For a 3840 x 1080 desktop with the dialog on a 1920 wide monitor, the picture is 480 wide
    // and 256 / 480 * 1080 * 0.5 = 288 high.
    const double f = deskWidth > deskHeight ? 0.5 : 0.75;
    // The desktop's width goes through twips and back (an integer division of rounded
    // operands) before it meets the picture's: kept, the chooser's proportions depend on it.
    const double pictureHeight
        = pictureWidth > 0 ? basic::intDiv(deskWidth, kTwipsPerPixel) / pictureWidth * deskHeight * f : 0;
    layout.pictureWidth = int(basic::roundHalfEven(pictureWidth));
    layout.pictureHeight = int(basic::roundHalfEven(pictureHeight));
    layout.dialogWidthTwips = int((layout.pictureWidth + 16 + 4) * kTwipsPerPixel);
    layout.innerHeight = okHeight + 24 + layout.pictureHeight;

    // The picture's scale maps the virtual desktop onto it.
    const double sx = deskWidth > 0 ? layout.pictureWidth / deskWidth : 0;
    // Each axis has its own scale, since the picture needn't keep the desktop's proportions: 480 /
    // 3840 = 0.125 across, but 288 / 1080 = 0.267 down.
    const double sy = deskHeight > 0 ? layout.pictureHeight / deskHeight : 0;
    const int deskLeft = monitors.DesktopLeft();
    const int deskTop = monitors.DesktopTop();
    for (const clsMonitor &m : monitors.Monitors()) {
        // Places are taken from the desktop's corner, so a monitor at a negative left still lands
        // inside the picture. Edges are rounded rather than sizes, so that neighbours meet without
        // a gap: at scale 0.125 the first one's Right and the second one's left, both 1920, become
        // 240.
        const int x = int(basic::roundHalfEven((m.left - deskLeft) * sx));
        const int y = int(basic::roundHalfEven((m.tOp - deskTop) * sy));
        const int r = int(basic::roundHalfEven((m.Right - deskLeft) * sx));
        const int b = int(basic::roundHalfEven((m.Bottom - deskTop) * sy));
        layout.buttons.emplace_back(x, y, r - x, b - y);
    }
    return layout;
}

} // namespace quill
