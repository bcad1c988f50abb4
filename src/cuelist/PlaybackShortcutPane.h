#pragma once

#include <QFrame>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QScrollBar;

namespace quill {

class clsScrolling;
class frmPlayBackControl;

// The playback window's shortcut frame ("Playback Shortcuts"): one button per sequence
// file whose home playback is the window's, from the desk's master shortcuts and the
// show's own folder, under a scroll bar of its own; a button's release plays its file in
// its home playback, its right button opens the button menu. The frame stands at the
// window's bottom right; the window places it as the window's size changes.
class PlaybackShortcutPane : public QFrame {
    Q_OBJECT
public:
    // buttons: the window's list of the frame's buttons, which the window's marking of the
    // running sequence reads as well.
    PlaybackShortcutPane(frmPlayBackControl &playback, std::vector<QPushButton *> &buttons, QWidget *parent);
    ~PlaybackShortcutPane() override;

    QScrollBar *VScroll1 = nullptr;
    // Lies along the frame's bottom edge, out of sight and disabled: the frame scrolls up
    // and down only.
    QScrollBar *HScroll1 = nullptr;

    // The button menu: hidden top-level menu popped up at the mouse over a shortcut button.
    QMenu *clkButtonMenu = nullptr; // "Button Mneu", sic
    QAction *clkDeleteSequenceFile = nullptr;
    QAction *clkRenameSequenceFile = nullptr;
    QAction *clkMoveShortcut = nullptr; // never shown
    // The shortcut button the button menu acts on (the one last pressed with the right
    // button); its tooltip names the sequence file below the Sequences folder.
    int32_t shortcutMenuIndex = 0;

    // The home playback of a sequence file: 0 for a path that does not end in ".QSQ"
    // (exactly that case), is the pattern "*.QSQ", is empty or names no file; otherwise the
    // number stored in its first record when it lies in 1..31999, else 1. A file shorter
    // than one record throws DeskError.
    static int32_t checkPlaybackNumber(const QString &file);
    // Rebuilds the buttons: the master shortcuts first, then the show folder's files that
    // no master lists, each whose home playback is the window's.
    void loadShortcutsOnFrame();
    // Template (0) and shortcut buttons (1..n); null outside them.
    QPushButton *cmdShortcut(int32_t index) const;
    // The shortcut buttons' events.
    void cmdShortcut_Click(int32_t index);
    void cmdShortcut_GotFocus(int32_t index);
    void cmdShortcut_LostFocus(int32_t index);
    void cmdShortcut_MouseDown(int32_t index, Qt::MouseButton button);
    void cmdShortcut_MouseUp(int32_t index, Qt::MouseButton button);
    // Asks, then moves the sequence file to the trash; the buttons are rebuilt either way.
    void clkDeleteSequenceFile_Click();
    // Opens the naming dialog on the sequence file.
    void clkRenameSequenceFile_Click();
    // The button may be dragged to another place, and shows it in red.
    void clkMoveShortcut_Click();
    void HScroll1_Change();

    // Scrolls the buttons under the bars; made on first use.
    clsScrolling &shortcutScroller();
    // The frame at its place in the window's client area (pixels), the bar at its right
    // edge barHeight twips high, the hidden horizontal bar along its bottom edge.
    void placeFrame(const QRect &place, int barHeight);

private:
    void createShortcutTemplate();
    void createButtonMenu();
    // Loads a sequence file into its home playback (made when missing) and starts it.
    void playShortcutFile(const QString &file);
    // Loads shortcut button j + 1 for the sequence at the path below Sequences.
    void addShortcutButton(const QString &relativePath, int32_t perRow);

    frmPlayBackControl &playback_;
    std::vector<QPushButton *> &buttons_;
    // The template's place in twips, where the next button is loaded.
    double shortcutTemplateTop_ = 60;
    double shortcutTemplateLeft_ = 75;
    std::unique_ptr<clsScrolling> shortcutScroller_;
};

} // namespace quill
