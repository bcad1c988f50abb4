#pragma once

#include <QObject>
#include <QTimer>
#include <cstddef>
#include <vector>

namespace quill {

// Windows that show what the output tick computes (a playback's transition sliders, the
// panel's bars, the top bar's clock) never touch their controls inside the tick. The tick
// keeps the new values in plain members of the window and marks its display stale; the
// display refresh brings every stale display up to date later, in the event loop, once
// per refresh however many ticks went by. A display compares before it sets a control,
// so a value that did not change costs no widget work and no painting.
//
// The tick's part costs a flag, and the start of the refresh timer only when every display
// was up to date before (a steady fade keeps the timer running, so a steady tick
// allocates nothing). A refresh after which no display was marked stops the timer: an
// idle desk is not woken for its displays.
//
// While the output clock ticks, the refresh rides on its ticks: the clock calls afterTick
// from the event loop once each tick is over, and every few ticks (as many as come nearest
// the refresh interval) that call refreshes, so the GUI thread wakes once for both. The
// timer then only stands by, a tick longer than the ticks' refresh waits, for ticks that
// stop coming.
//
// GUI thread only, like the tick.
class DisplayRefresh : public QObject {
    Q_OBJECT
public:
    // About 25 refreshes a second: as smooth as the eye follows a bar, and never more
    // often than the fastest output tick.
    static constexpr int kIntervalMs = 40;

    // One window's display (or a part of one). Register it once; mark it stale whenever
    // new values wait for it.
    class Display {
    public:
        // Shows the values waiting. Runs in the event loop, never inside the output tick.
        virtual void refreshDisplay() = 0;
        bool stale() const { return stale_; }

    protected:
        ~Display() = default;

    private:
        friend class DisplayRefresh;
        bool stale_ = false;
    };

    explicit DisplayRefresh(QObject *parent = nullptr);
    ~DisplayRefresh() override;

    // A display is registered once and refreshed after those registered before it; its
    // owner removes it before it goes (also from inside a refresh).
    void add(Display *display);
    void remove(Display *display);
    size_t displayCount() const;

    // New values wait for the display: it shows them on the next refresh.
    void markStale(Display &display)
    {
        display.stale_ = true;
        marked_ = true;
        if (!timer_.isActive())
            timer_.start();
    }
    // The owner showed everything itself (a step change set its controls directly): the
    // values that were waiting are stale no more.
    static void markShown(Display &display) { display.stale_ = false; }

    // One refresh: every stale display shows its values. The timer's handler; tests call
    // it where the event loop would. A display that fails stays as far as it got; the
    // others are still refreshed.
    void refresh();
    // The output clock's tick of tickMs is over (the event loop, never inside the tick):
    // while displays have something to show, a refresh when as many ticks as come nearest
    // kIntervalMs went by since the last one, and the timer put back to stand by.
    void afterTick(int tickMs);
    // Refreshes run while displays have something to show.
    bool active() const { return timer_.isActive(); }
    QTimer &timer() { return timer_; }

private:
    std::vector<Display *> displays_;
    QTimer timer_;
    // A display was marked since the last refresh, even if its owner showed it itself
    // since: the ticks still change what is shown, and the timer keeps running.
    bool marked_ = false;
    bool inRefresh_ = false;
    bool removedInRefresh_ = false;
    // Ticks over since the last refresh; whether the timer waits at the longer interval of
    // a refresh that rides on the ticks.
    int ticksSinceRefresh_ = 0;
    bool standingBy_ = false;
};

// The desk's one display refresh. It lives for the whole process.
DisplayRefresh &displayRefresh();

// A display that calls one member function of its owner; it registers itself when it is
// made and removes itself when it goes, so a window that holds one as a member is
// refreshed exactly as long as it lives.
template<class Owner> class RefreshedDisplay final : public DisplayRefresh::Display {
public:
    using Refresh = void (Owner::*)();
    RefreshedDisplay(DisplayRefresh &refresh, Owner &owner, Refresh show)
        : refresh_(refresh)
        , owner_(owner)
        , show_(show)
    {
        refresh_.add(this);
    }
    ~RefreshedDisplay() { refresh_.remove(this); }
    RefreshedDisplay(const RefreshedDisplay &) = delete;
    RefreshedDisplay &operator=(const RefreshedDisplay &) = delete;

    void markStale() { refresh_.markStale(*this); }
    void markShown() { DisplayRefresh::markShown(*this); }

    void refreshDisplay() override { (owner_.*show_)(); }

private:
    DisplayRefresh &refresh_;
    Owner &owner_;
    Refresh show_;
};

} // namespace quill
