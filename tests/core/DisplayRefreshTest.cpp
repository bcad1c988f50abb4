// The display refresh: a display marked stale is shown once on the next refresh, however
// often it was marked; a refresh with nothing stale stops the timer; displays that go or
// fail inside a refresh leave the others refreshed; the timer drives it from the event
// loop, or the output clock's ticks while they come, the timer standing by for ticks that
// stop.
#include "core/DisplayRefresh.h"

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <vector>

namespace quill {
namespace {

struct Window {
    int shown = 0;
    bool fails = false;
    std::function<void()> alsoDo;
    void show()
    {
        ++shown;
        if (alsoDo)
            alsoDo();
        if (fails)
            throw std::runtime_error("no control");
    }
};

TEST(DisplayRefreshTest, AStaleDisplayIsShownOnceHoweverOftenItWasMarked)
{
    DisplayRefresh refresh;
    Window a, b;
    RefreshedDisplay<Window> da(refresh, a, &Window::show);
    RefreshedDisplay<Window> db(refresh, b, &Window::show);
    EXPECT_EQ(refresh.displayCount(), 2u);
    EXPECT_FALSE(refresh.active()) << "nothing to show: no timer";

    for (int tick = 0; tick < 5; ++tick)
        da.markStale();
    EXPECT_TRUE(da.stale());
    EXPECT_TRUE(refresh.active());
    EXPECT_EQ(refresh.timer().interval(), DisplayRefresh::kIntervalMs);
    EXPECT_EQ(a.shown, 0) << "marking shows nothing";

    refresh.refresh();
    EXPECT_EQ(a.shown, 1);
    EXPECT_EQ(b.shown, 0) << "a display with nothing new is left alone";
    EXPECT_FALSE(da.stale());
    EXPECT_TRUE(refresh.active()) << "a refresh that showed something waits for the next values";

    refresh.refresh();
    EXPECT_EQ(a.shown, 1);
    EXPECT_FALSE(refresh.active()) << "a refresh that found nothing stale stops the timer";
}

TEST(DisplayRefreshTest, ADisplayShownByItsOwnerIsNotRefreshed)
{
    DisplayRefresh refresh;
    Window a;
    RefreshedDisplay<Window> da(refresh, a, &Window::show);
    da.markStale();
    da.markShown();
    refresh.refresh();
    EXPECT_EQ(a.shown, 0);
}

TEST(DisplayRefreshTest, DisplaysThatGoOrFailInsideARefreshLeaveTheOthersRefreshed)
{
    DisplayRefresh refresh;
    Window first, second, third;
    auto dSecond = std::make_unique<RefreshedDisplay<Window>>(refresh, second, &Window::show);
    RefreshedDisplay<Window> dFirst(refresh, first, &Window::show);
    RefreshedDisplay<Window> dThird(refresh, third, &Window::show);
    // The second (registered first) closes the window of the first shown after it...
    std::unique_ptr<RefreshedDisplay<Window>> late;
    second.alsoDo = [&] {
        dSecond.reset();
        late = std::make_unique<RefreshedDisplay<Window>>(refresh, first, &Window::show);
    };
    // ...and fails on top of it.
    second.fails = true;
    dSecond->markStale();
    dFirst.markStale();
    dThird.markStale();

    refresh.refresh();
    EXPECT_EQ(second.shown, 1);
    EXPECT_EQ(first.shown, 1) << "the display added inside the refresh waits for its values";
    EXPECT_EQ(third.shown, 1) << "a failing display does not stop the refresh";
    EXPECT_EQ(refresh.displayCount(), 3u);

    late->markStale();
    refresh.refresh();
    EXPECT_EQ(first.shown, 2);
}

TEST(DisplayRefreshTest, TheEventLoopRefreshesAndTheTickOnlyMarks)
{
    DisplayRefresh refresh;
    // Without waiting: the timer fires on the next pass of the event loop.
    refresh.timer().setInterval(0);
    Window a;
    RefreshedDisplay<Window> da(refresh, a, &Window::show);
    da.markStale();
    EXPECT_EQ(a.shown, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(a.shown, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(a.shown, 1);
    EXPECT_FALSE(refresh.active());
}

TEST(DisplayRefreshTest, WhileTheClockTicksTheRefreshRidesOnEveryFewTicks)
{
    struct Case {
        int tickMs;
        int ticksPerRefresh; // the whole number of ticks nearest the refresh interval
    };
    for (const Case c : {Case {25, 2}, Case {50, 1}, Case {10, 4}, Case {40, 1}, Case {0, 40}}) {
        SCOPED_TRACE(c.tickMs);
        DisplayRefresh refresh;
        Window a;
        RefreshedDisplay<Window> da(refresh, a, &Window::show);
        for (int t = 0; t < c.ticksPerRefresh; ++t)
            refresh.afterTick(c.tickMs);
        EXPECT_FALSE(refresh.active()) << "nothing to show: the ticks start no timer";
        da.markStale();
        // The first refresh comes at once: the ticks went by since the last one.
        refresh.afterTick(c.tickMs);
        EXPECT_EQ(a.shown, 1);
        for (int round = 1; round <= 3; ++round) {
            for (int t = 1; t < c.ticksPerRefresh; ++t) {
                da.markStale();
                refresh.afterTick(c.tickMs);
            }
            da.markStale();
            EXPECT_EQ(a.shown, round) << "not before its tick";
            refresh.afterTick(c.tickMs);
            EXPECT_EQ(a.shown, round + 1);
        }
        EXPECT_TRUE(refresh.active());
        EXPECT_GT(refresh.timer().interval(), std::max(c.tickMs, 1) * c.ticksPerRefresh)
            << "the timer stands by past the tick that refreshes";
        refresh.afterTick(c.tickMs);
        for (int t = 1; t < c.ticksPerRefresh; ++t)
            refresh.afterTick(c.tickMs);
        EXPECT_FALSE(refresh.active()) << "a refresh with nothing stale stops the timer";
    }
}

TEST(DisplayRefreshTest, WhenTheTicksStopTheTimerRefreshesAtItsOwnIntervalAgain)
{
    DisplayRefresh refresh;
    Window a;
    RefreshedDisplay<Window> da(refresh, a, &Window::show);
    da.markStale();
    refresh.afterTick(25);
    ASSERT_EQ(a.shown, 0) << "not on the first tick of 25 ms";
    ASSERT_TRUE(refresh.active());
    ASSERT_NE(refresh.timer().interval(), DisplayRefresh::kIntervalMs);
    // The overdue tick, without waiting for it.
    refresh.timer().setInterval(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(a.shown, 1) << "the values waiting are shown without a tick";
    EXPECT_TRUE(refresh.active());
    EXPECT_EQ(refresh.timer().interval(), DisplayRefresh::kIntervalMs);
}

TEST(DisplayRefreshTest, TicksBetweenRefreshesLeaveTheStandingTimerAsItIs)
{
    // Ticks of 10 ms refresh every 4th; the three between keep the timer that the refresh
    // (or the first tick) started, and it still stands by when the ticks then stop.
    DisplayRefresh refresh;
    Window a;
    RefreshedDisplay<Window> da(refresh, a, &Window::show);
    da.markStale();
    refresh.afterTick(10);
    ASSERT_EQ(a.shown, 0);
    ASSERT_TRUE(refresh.active());
    const int standing = refresh.timer().interval();
    EXPECT_GT(standing, 4 * 10);
    for (int t = 0; t < 2; ++t) {
        da.markStale();
        refresh.afterTick(10);
        EXPECT_EQ(refresh.timer().interval(), standing);
        EXPECT_TRUE(refresh.active());
    }
    EXPECT_EQ(a.shown, 0) << "not before the fourth tick";
    refresh.timer().setInterval(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(a.shown, 1) << "the ticks stopped: the standing timer shows what waits";
}

} // namespace
} // namespace quill
