#pragma once

#include <QObject>
#include <QPoint>
#include <cstdint>

class QWidget;

namespace quill {

class frmPlayBackControl;

// The playback window's own events and its place in the workspace. A click on its
// background (either button) pops up the window's menu at the mouse; keys reach the desk's
// key bindings once per press, before the control that has the focus, unless the window's
// KeyPreview is off; a resize stretches the grid and the shortcut frame while the controls
// on the left keep their places. The first time the window is shown beside the programming
// panel it takes the free room below the panel, else the next place of a cascade beside the
// control palette that keeps the title bar and the transport row of every playback window
// in sight; from then on it stays where it is (or where it is moved). Watches the window
// and every control it holds or will hold.
class PlaybackWindowEvents : public QObject {
    Q_OBJECT
public:
    explicit PlaybackWindowEvents(frmPlayBackControl &window);

    void Form_Click(const QPoint &globalPos);
    void Form_GotFocus();
    void Form_KeyDown(int16_t keyCode, int16_t shift);
    void Form_KeyUp(int16_t keyCode, int16_t shift);
    void Form_Resize();
    // The grid over the shortcut frame, right of the controls: both rightWidth twips wide,
    // the frame at the bottom of a client area height twips high.
    void placeGridAndFrame(int rightWidth, int height);
    // Key preview and the background's clicks, for the control and all it will hold.
    void watchForDeskEvents(QWidget *w);

    // Where the workspace put the window is no place given to it: a place given since (a
    // workspace file's, a drag) is the operator's.
    void keepDesignPlace();
    // The window is shown in the workspace.
    void shown();
    // Programming Mode, once its panel shows: a window first shown without it (in Playback
    // Mode) takes its first place now, clear of the panel and the palette.
    void placeBesideThePanel();
    // Whether the window has taken its place beside the panel (or was given one).
    bool hasItsPlace() const { return placed_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeFirstPlace();

    frmPlayBackControl &w_;
    bool placed_ = false;
    QPoint designPlace_;
};

} // namespace quill
