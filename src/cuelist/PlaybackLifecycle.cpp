/*
 * Loads the playback window's contents and hands its resize and focus events to the events object,
 * after the base class has handled them.
 */
#include "cuelist/frmPlayBackControl.h"

#include "cuelist/PlaybackWindowEvents.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "show/clsScrolling.h"

namespace quill {

void frmPlayBackControl::Form_Load()
{
    showEntry();
    shortcutScroller().initializeMe(frmShorstcuts, VScroll1, HScroll1, true, 0);
    // Keeps the horizontal position and moves the window to the top of its parent's area.
    move(x(), 0);
}

void frmPlayBackControl::stopActiveSoundToMatrix()
{
    playbackentry::stopSoundToMatrix(entry());
}

// ---- window events ----

void frmPlayBackControl::resizeEvent(QResizeEvent *event)
{
    QMdiSubWindow::resizeEvent(event);
    // Sized before its controls exist: nothing to stretch yet.
    if (events)
        events->Form_Resize();
}

void frmPlayBackControl::focusInEvent(QFocusEvent *event)
{
    QMdiSubWindow::focusInEvent(event);
    // Focus is passed on only once the events object exists.
    if (events)
        events->Form_GotFocus();
}

} // namespace quill
