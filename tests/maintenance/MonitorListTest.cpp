/*
 * Checks the monitor list and the chooser's miniature desktop on made-up screen layouts, so no
 * real monitor is involved. A ScreenLayout goes into clsMonitors, which puts the monitors in order
 * and answers by position, key, point or window; monitorChooserLayout then turns that list into
 * picture and button sizes. Rectangles of monitors and windows are in pixels, while centring takes
 * and returns twips, 15 to the pixel.
 */
#include "maintenance/model/clsMonitors.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

// Gives the work area the whole monitor; a test that needs a taskbar overwrites work afterwards.
ScreenLayout::Screen screen(int x, int y, int w, int h)
{
    return {QRect(x, y, w, h), QRect(x, y, w, h)};
}

// primary is an index from zero into screens as given, not a position in the finished list.
ScreenLayout layoutOf(std::vector<ScreenLayout::Screen> screens, int primary = 0)
{
    ScreenLayout l;
    l.screens = std::move(screens);
    l.primary = primary;
    return l;
}

// The list's order is the order of the first cell centre met, rows from the top, within a
// row from the left; screens are given in the system's order, which the list ignores.
struct OrderCase {
    const char *name;
    std::vector<ScreenLayout::Screen> screens;
    int primary;
    std::vector<QRect> expected; // the monitors' full rectangles in list order
};

TEST(MonitorList, OrderFollowsTheGridScan)
{
    // The missed monitor covers x 1920 to 2219 and y 0 to 199, while the cell that starts at its
    // corner is probed at (2240, 240), just outside. In the row of three, primary 1 means the
    // screen at (0, 0), given second but listed first.
    const std::vector<OrderCase> cases = {
        {"one monitor", {screen(0, 0, 1920, 1080)}, 0, {QRect(0, 0, 1920, 1080)}},
        {"secondary to the left is item 1", {screen(0, 0, 1920, 1080), screen(-1920, 0, 1920, 1080)}, 0,
            {QRect(-1920, 0, 1920, 1080), QRect(0, 0, 1920, 1080)}},
        {"monitor above the primary is item 1", {screen(0, 0, 1920, 1080), screen(0, -1024, 1280, 1024)}, 0,
            {QRect(0, -1024, 1280, 1024), QRect(0, 0, 1920, 1080)}},
        {"three in a row follow the desktop, not the system",
            {screen(1920, 0, 1280, 1024), screen(0, 0, 1920, 1080), screen(3200, 0, 1024, 768)}, 1,
            {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024), QRect(3200, 0, 1024, 768)}},
        {"a monitor smaller than a cell is missed", {screen(0, 0, 1920, 1080), screen(1920, 0, 300, 200)}, 0,
            {QRect(0, 0, 1920, 1080)}},
    };
    for (const OrderCase &c : cases) {
        const clsMonitors monitors(layoutOf(c.screens, c.primary));
        // Has to stop the test on a mismatch: monitor() returns null past the end, and the loop
        // below dereferences it.
        ASSERT_EQ(monitors.count(), int(c.expected.size())) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(monitors.monitor(int(i) + 1)->full(), c.expected[i]) << c.name << " item " << i + 1;
    }
}

TEST(MonitorList, OneMonitorIsKeyedByItsHandleAndFilledFromTheSystem)
{
    ScreenLayout l = layoutOf({screen(0, 0, 1920, 1080)});
    l.screens[0].work = QRect(0, 0, 1920, 1040);
    const clsMonitors monitors(l);
    ASSERT_EQ(monitors.count(), 1);
    const clsMonitor &m = *monitors.monitor(1);
    EXPECT_EQ(monitors.monitorByKey(QString::number(m.handle)), &m);
    // Right and Bottom are left plus width and top plus height, so 1920 and not the 1919 that
    // QRect::right() would give.
    EXPECT_EQ(m.Right, 1920);
    EXPECT_EQ(m.Bottom, 1080);
    EXPECT_EQ(m.Width, 1920);
    EXPECT_EQ(m.Height, 1080);
    EXPECT_EQ(m.WorkBottom, 1040);
    // Positions run from one to count(); either side of that gives null.
    EXPECT_EQ(monitors.monitor(0), nullptr);
    EXPECT_EQ(monitors.monitor(2), nullptr);
    // The cells at x = 1920 probe 2240 and find nothing.
    EXPECT_EQ(monitors.GetMonitorFromXYPoint(2240, 240, 0), 0);
    // The last argument decides what a point outside every monitor gets: 0 gives no handle, 1
    // falls back to a monitor, here the only one.
    EXPECT_EQ(monitors.GetMonitorFromXYPoint(2240, 240, 1), m.handle);
}

TEST(MonitorList, WithoutMonitorSupportOneEntryKeyedZeroSizedFromTheScreen)
{
    // No screens are filled in, only the screen size, and that is what makes the list fall back to
    // a single entry.
    ScreenLayout l;
    l.screenSize = QSize(1280, 1024);
    const clsMonitors monitors(l);
    ASSERT_EQ(monitors.count(), 1);
    const clsMonitor *m = monitors.monitorByKey(QStringLiteral("0"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->handle, 0);
    EXPECT_EQ(m->full(), QRect(0, 0, 1280, 1024));
    EXPECT_EQ(m->work(), m->full());
    EXPECT_EQ(monitors.DesktopWidth(), 1280);
    // Even a point inside the screen gives -1 here, which keeps "no monitor support" apart from
    // the 0 for "no monitor at that point".
    EXPECT_EQ(monitors.GetMonitorFromXYPoint(1, 1, 1), -1);
    EXPECT_EQ(monitors.GetMonitorFromWindow(QRect(0, 0, 10, 10), 1), -1);
    // Centred on the screen in twips.
    EXPECT_EQ(monitors.CenterFormOnMonitor(QRect(0, 0, 4680, 3195)),
        QPoint((19200 - 4680) / 2, (15360 - 3195) / 2));
}

TEST(MonitorList, CentringUsesTheFullRectanglesCornerAndTheWorkAreasSize)
{
    struct Case {
        const char *name;
        ScreenLayout layout;
        // In pixels, unlike the form: x = 2000 lies on the second monitor, which starts at 1920.
        // Left empty, the primary monitor is used.
        std::optional<QRect> reference;
        QPoint expected; // twips
    };
    ScreenLayout topBar = layoutOf({screen(0, 0, 1920, 1080)});
    // The work area's height counts but its top edge does not: 1040 pixels are 15600 twips, so y
    // is (15600 - 3195) / 2 = 6202, with nothing added for the 40 pixels of the bar.
    topBar.screens[0].work = QRect(0, 40, 1920, 1040);
    const ScreenLayout dual = layoutOf({screen(0, 0, 1920, 1080), screen(1920, 0, 1280, 1024)});
    // 4680 x 3195 twips are 312 x 213 pixels. On the second monitor of dual, x becomes 28800 +
    // (19200 - 4680) / 2 = 36060.
    const QRect form(0, 0, 4680, 3195);
    const std::vector<Case> cases = {
        // A box of the work area's 1,040 pixels from the corner: 20 pixels above its centre.
        {"taskbar along the top", topBar, {}, QPoint((28800 - 4680) / 2, (15600 - 3195) / 2)},
        {"no reference: the primary monitor", dual, {}, QPoint((28800 - 4680) / 2, (16200 - 3195) / 2)},
        {"reference on the second monitor", dual, QRect(2000, 100, 300, 300),
            QPoint(28800 + (19200 - 4680) / 2, (15360 - 3195) / 2)},
        {"reference on no monitor: the primary", dual, QRect(-5000, -5000, 100, 100),
            QPoint((28800 - 4680) / 2, (16200 - 3195) / 2)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clsMonitors(c.layout).CenterFormOnMonitor(form, c.reference), c.expected) << c.name;
}

// The desk's windows measure themselves by the primary monitor and keep to the monitor they
// mostly lie on; both come from the same list.
TEST(MonitorList, ThePrimaryMonitorAndTheMonitorOfAWindow)
{
    struct Case {
        const char *name;
        ScreenLayout layout;
        QRect window;
        QRect primary;
        QRect ofWindow;
    };
    // The scan misses the 300 x 200 monitor, so the list holds only the large one, yet both
    // lookups must still find the small one because it is primary.
    ScreenLayout smallPrimary = layoutOf({screen(0, 0, 1920, 1080), screen(1920, 0, 300, 200)}, 1);
    // The window over both monitors spans x 1800 to 2199: 120 pixels of its width lie on the first
    // and 280 on the second, so the second wins. In the first case the window lies off the primary
    // monitor, so the two lookups must differ.
    const std::vector<Case> cases = {
        {"primary second in the system's order, left of the first",
            layoutOf({screen(0, 0, 1920, 1080), screen(-1280, 0, 1280, 1024)}, 1), QRect(100, 100, 400, 300),
            QRect(-1280, 0, 1280, 1024), QRect(0, 0, 1920, 1080)},
        {"a window over both monitors belongs to the one it covers more",
            layoutOf({screen(0, 0, 1920, 1080), screen(1920, 0, 1280, 1024)}), QRect(1800, 100, 400, 300),
            QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)},
        {"a window on no monitor goes to the primary one",
            layoutOf({screen(0, 0, 1920, 1080), screen(1920, 0, 1280, 1024)}, 1), QRect(9000, 9000, 400, 300),
            QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)},
        {"a primary monitor the scan missed is still the primary one", smallPrimary,
            QRect(1950, 10, 100, 100), QRect(1920, 0, 300, 200), QRect(1920, 0, 300, 200)},
    };
    for (const Case &c : cases) {
        const clsMonitors monitors(c.layout);
        EXPECT_EQ(monitors.primaryMonitor().full(), c.primary) << c.name;
        EXPECT_EQ(monitors.monitorOfWindow(c.window).full(), c.ofWindow) << c.name;
    }
    // Without monitor support both are the one entry.
    ScreenLayout none;
    none.screenSize = QSize(1280, 1024);
    const clsMonitors one(none);
    EXPECT_EQ(one.primaryMonitor().full(), QRect(0, 0, 1280, 1024));
    EXPECT_EQ(one.monitorOfWindow(QRect(5000, 0, 10, 10)).full(), QRect(0, 0, 1280, 1024));
}

TEST(MonitorChooser, OneFullHdMonitorGivesThe480By144Picture)
{
    const clsMonitors monitors(layoutOf({screen(0, 0, 1920, 1080)}));
    const MonitorChooserLayout l = monitorChooserLayout(monitors, monitors.monitor(1)->handle, 37);
    EXPECT_EQ(l.pictureWidth, 480);
    EXPECT_EQ(l.pictureHeight, 144);
    EXPECT_EQ(l.dialogWidthTwips, 7500);
    // The 37 passed in is carried into the inner height unchanged: 37 + 24 + 144 = 205.
    EXPECT_EQ(l.innerHeight, 37 + 24 + 144);
    ASSERT_EQ(l.buttons.size(), 1u);
    EXPECT_EQ(l.buttons[0], QRect(0, 0, 480, 144));
}

TEST(MonitorChooser, MiniatureDesktops)
{
    struct Case {
        const char *name;
        ScreenLayout layout;
        int dialogOn; // list position of the dialog's monitor
        int width, height;
        std::vector<QRect> buttons;
    };
    // Buttons share the picture in proportion to the desktop. With the dialog on the 1280 monitor
    // the picture is 320 wide, so the 1920 monitor gets 1920 / 3200 * 320 = 192 and the other 128;
    // the lower one is 1024 / 1080 of the height, 340 after rounding down.
    const std::vector<Case> cases = {
        {"two side by side", layoutOf({screen(0, 0, 1920, 1080), screen(1920, 0, 1920, 1080)}), 1, 480, 288,
            {QRect(0, 0, 240, 288), QRect(240, 0, 240, 288)}},
        // Higher than wide: the factor 0.75. (1920 \ 15 = 128) / 480 * 2160 * 0.75 = 432.
        {"two stacked", layoutOf({screen(0, 0, 1920, 1080), screen(0, 1080, 1920, 1080)}), 2, 480, 432,
            {QRect(0, 0, 480, 216), QRect(0, 216, 480, 216)}},
        // The desktop's width through twips: (3200 \\ 15 = 213) / 320 * 1080 * 0.5 = 359.4.
        {"dialog on the smaller monitor", layoutOf({screen(0, 0, 1920, 1080), screen(1920, 0, 1280, 1024)}),
            2, 320, 359, {QRect(0, 0, 192, 359), QRect(192, 0, 128, 340)}},
    };
    for (const Case &c : cases) {
        const clsMonitors monitors(c.layout);
        const MonitorChooserLayout l
            = monitorChooserLayout(monitors, monitors.monitor(c.dialogOn)->handle, 37);
        EXPECT_EQ(l.pictureWidth, c.width) << c.name;
        EXPECT_EQ(l.pictureHeight, c.height) << c.name;
        EXPECT_EQ(l.buttons, c.buttons) << c.name;
    }
}

} // namespace
} // namespace quill
