#pragma once

#include <QString>
#include <functional>

namespace quill {

// The display the desk's windows stand on can go while the desk runs: the X server ends (a
// logout under a display manager ends it, often before the session's SIGTERM reaches the
// desk; a graphics driver that fails takes it down). Qt's xcb platform then warns "The X11
// connection broke" and calls exit(1) from inside its event dispatch, so nothing after the
// event loop ran: the values written behind, the live masters' settings and the interface
// state were lost, and the last levels handed over never left.
//
// This watch hears that warning through Qt's message handler (the warning is the only sign
// Qt gives before its exit) and runs the end it was given there, on the GUI thread, while
// the desk still stands whole. The program then ends at once with Qt's status 1, which says
// that the desk did not end of its own accord, without running the destructors of its
// statics: Qt's exit ran them under threads that still draw through them, and crashed. So
// the end must itself keep whatever a destructor would have written. Wayland's platform
// ends the same way ("The Wayland connection broke").
//
// Under the GTK platform theme (GNOME and its kin) the theme's own Xlib connection often
// hears of the end first, and GDK's handler of it ended the program on the spot: where Xlib
// is in the process when the watch comes, its handler of a broken connection runs the same
// end. So the watch must come after the application object, which loads the theme.
//
// The end has no display any more, so before it runs every dialog is answered as an
// operator closing it would, its text going to the log (takeDialogServiceOffTheScreen); a
// box waiting when the display went keeps its wait, as the program ends from inside it.
// Should the end hang, a watchdog ends the program kWatchdogMs later: a desk nobody can see
// must not go on holding its instance lock and its interfaces.
//
// Every message still reaches the handler that was in place. A loss warned on another
// thread, or a second one, runs nothing. One watch at a time; its end puts back the handler
// it replaced.
class DisplayLossEnd {
public:
    static constexpr int kWatchdogMs = 10000;

    explicit DisplayLossEnd(std::function<void()> end);
    ~DisplayLossEnd();
    DisplayLossEnd(const DisplayLossEnd &) = delete;
    DisplayLossEnd &operator=(const DisplayLossEnd &) = delete;

    // Whether a message is the platform's word that the display is gone.
    static bool isLossMessage(const QString &message);
    // Whether the end for a display gone has begun: what would still talk to the display
    // (a caption) leaves it be. Under the GTK theme Qt sets captions through Xlib, whose
    // handler of the lost connection, GDK's, would end the program halfway through the end.
    static bool displayGone();

private:
    friend struct DisplayLossWatch;
    std::function<void()> end_;
    bool watching_ = false;
};

} // namespace quill
