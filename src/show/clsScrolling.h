#pragma once

#include <QPointer>
#include <QWidget>

class QScrollBar;

namespace quill {

// Scrolls a window's controls under a vertical and a horizontal scroll bar of its own. The
// bars' values are in twips, like the controls' places they move. One instance per window
// that scrolls, living as long as that window.
class clsScrolling {
public:
    clsScrolling() = default;
    clsScrolling(const clsScrolling &) = delete;
    clsScrolling &operator=(const clsScrolling &) = delete;
    // Ending any scroller removes the program's one window hook, whichever window has it.
    ~clsScrolling();

    // Measures how far the window's visible controls reach (with a 4000-twip margin); with
    // firstTime hooks the window unless a window is hooked already. bottomAllowance has no
    // effect: the measured margin already leaves room for a button row at the bottom.
    void initializeMe(
        QWidget *window, QScrollBar *vScroll, QScrollBar *hScroll, bool firstTime, float bottomAllowance = 0);
    // Places the bars for the window's current size and sets their ranges.
    void formResize(QWidget *window, QScrollBar *vScroll, QScrollBar *hScroll);
    // Moves the window's labels, images, shapes, text boxes and buttons by the change of the
    // bars' values, except controls tagged "nomove".
    void pScrollForm(QWidget *window, QScrollBar *vScroll, QScrollBar *hScroll);
    // The same for every control tagged "Shortcut", of whatever kind.
    void pScrollFormSpecial(QWidget *window, QScrollBar *vScroll, QScrollBar *hScroll);
    void unhookTheMoFo();

    // Twips the bars must reach.
    int contentHeight() const { return contentHeight_; }
    int contentWidth() const { return contentWidth_; }

private:
    template<class Moves> void scroll(QWidget *window, QScrollBar *vScroll, QScrollBar *hScroll, Moves moves);

    int contentHeight_ = 0;
    int contentWidth_ = 0;
    int lastVertical_ = 0;
    int lastHorizontal_ = 0;
};

// The window hook of the scrolled windows, one for the whole program. On Windows it
// repainted the scroll bars in the system's colours; Qt paints them so already, so only the
// bookkeeping remains: which window is hooked and that a hook is never installed twice.
namespace hookModule {

// Hooks the window the first scroller recorded; says "Don't hook it twice without
// unhooking, or you will be unable to unhook it." when a hook is installed already.
void hookWindow();
void unhookWindow();
bool isHooked();
// The hooked window, or null when none is hooked (or it has been deleted).
QWidget *hookedWindow();

} // namespace hookModule

} // namespace quill
