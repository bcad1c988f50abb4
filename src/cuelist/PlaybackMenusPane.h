#pragma once

#include <QObject>

class QAction;
class QMenu;

namespace quill {

class frmPlayBackControl;

// The playback window's menus: hidden top-level menus that only ever pop up at the mouse,
// "Menu" on a click into the window's background and "RemoteMenu" when the desk asks for
// it. Parented to the window; the items are named and captioned as the desk has always had
// them. (The shortcut buttons' own menu is the shortcut frame's.)
class PlaybackMenusPane : public QObject {
    Q_OBJECT
public:
    explicit PlaybackMenusPane(frmPlayBackControl &playback);

    QMenu *clkMenu = nullptr; // "Menu"
    QAction *clkLoadSeqence = nullptr;
    QAction *clkStartnewSequence = nullptr;
    QAction *clkSaveChangesToSequence = nullptr;
    QAction *clkNamePlayback = nullptr;
    QAction *clkClosePlaybackControl = nullptr;
    QAction *clkExitProgram = nullptr;
    QMenu *clkRemoteMenu = nullptr; // "RemoteMenu"
    QAction *clkRemoteLoadSeq = nullptr;
    QAction *clkPlay = nullptr;
    QAction *clkStop = nullptr;

    // The remote menu at the mouse.
    void showMenu();
    void clkLoadSeqence_Click();
    void clkStartnewSequence_Click();
    void clkSaveChangesToSequence_Click();
    // Hide Playback Control: the engine stops, the channels go, the playback clears and
    // the window hides.
    void clkClosePlaybackControl_Click();
    void clkPlay_Click();
    void clkStop_Click();

private:
    frmPlayBackControl &playback_;
};

} // namespace quill
