#pragma once

#include <QPixmap>

class QLabel;
class QToolButton;
class QWidget;

namespace quill {

class frmSequenceShortcuts;
class ButtonPlus;
class DeskBottomTools;

// The desk window's layout: its frame line, the tap-sync strip, the size icon and the
// "New Button Area", the background picture, and the desk hosted in the main window.
class DeskLayoutPane {
public:
    explicit DeskLayoutPane(frmSequenceShortcuts &desk);

    void createLayoutControls();
    QWidget *Shape1 = nullptr; // frame line around the page tabs
    // The tap-sync strip and its hide arrow at the bottom left.
    DeskBottomTools *bottomTools = nullptr;
    QToolButton *cmdSizeUpDown = nullptr; // normal and expanded height
    QLabel *lblNewButton = nullptr; // "New Button Area", bottom right
    ButtonPlus *cmdCreateButtonGroup = nullptr; // the desk's own group button, hidden
    QPixmap backGroundImage; // the program folder's background picture, when it has one
    // The desk becomes a child window of the main window without frame, caption bar or
    // control box: the operator can neither move, minimise nor close it; the modes show,
    // hide and place it. Nothing happens when it is hosted already.
    void hostInMainWindow();
    // Places "New Button Area" in the bottom right corner and the size icon at the bottom
    // edge, centred.
    void showExpandIcons();
    // The program folder's "background.jpg", else "background.bmp", under the buttons.
    void loadBackImage();
    void cmdSizeUpDown_Click();
    // The desk's height, normal or expanded as stored, and its place.
    void sizeForm();

private:
    frmSequenceShortcuts &desk_;
};

} // namespace quill
