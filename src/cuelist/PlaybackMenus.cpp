// The playback window's pop-up menus and their commands, and the menu of its shortcut
// buttons.
#include "cuelist/frmPlayBackControl.h"

#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/miscGlobalFunctions.h"
#include "desk/sequenceProperties.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "show/Dialog.h"
#include "show/Formontop.h"
#include "show/ShowBackup.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace quill {

namespace {

const QString kDeleteQuestion = QStringLiteral("Would you like to delete the Sequence file?");
const QString kNotTrashed = QStringLiteral("The Sequence file could not be moved to the trash: ");

QAction *addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

} // namespace

void frmPlayBackControl::createMenus()
{
    // Parented to the window and never added to a menu bar: they exist only as pop-ups.
    clkMenu = new QMenu(QStringLiteral("Menu"), this);
    clkMenu->setObjectName(QStringLiteral("clkMenu"));
    clkLoadSeqence = addItem(clkMenu, "clkLoadSeqence", QStringLiteral("Load Seqence Cuelist"));
    clkStartnewSequence = addItem(
        clkMenu, "clkStartnewSequence", QStringLiteral("Clear Current Sequence/ Start New Sequence"));
    clkSaveChangesToSequence = addItem(
        clkMenu, "clkSaveChangesToSequence", QStringLiteral("Save Changes to current Sequence Cuelist"));
    clkNamePlayback = addItem(clkMenu, "clkNamePlayback", QStringLiteral("Rename/Name Playback Alias"));
    clkClosePlaybackControl
        = addItem(clkMenu, "clkClosePlaybackControl", QStringLiteral("Hide Playback Control"));
    clkExitProgram = addItem(clkMenu, "clkExitProgram", QStringLiteral("Exit Program"));

    clkRemoteMenu = new QMenu(QStringLiteral("RemoteMenu"), this);
    clkRemoteMenu->setObjectName(QStringLiteral("clkRemoteMenu"));
    clkRemoteLoadSeq = addItem(clkRemoteMenu, "clkRemoteLoadSeq", QStringLiteral("Load Sequence Cuelist"));
    clkPlay = addItem(clkRemoteMenu, "clkPlay", QStringLiteral("Play"));
    clkStop = addItem(clkRemoteMenu, "clkStop", QStringLiteral("Stop"));

    clkButtonMenu = new QMenu(QStringLiteral("Button Mneu"), this);
    clkButtonMenu->setObjectName(QStringLiteral("clkButtonMenu"));
    clkDeleteSequenceFile
        = addItem(clkButtonMenu, "clkDeleteSequenceFile", QStringLiteral("Delete Sequence File"));
    clkRenameSequenceFile
        = addItem(clkButtonMenu, "clkRenameSequenceFile", QStringLiteral("Rename Sequence File"));
    clkMoveShortcut = addItem(clkButtonMenu, "clkMoveShortcut", QStringLiteral("Move Sequence Shortcut"));
    clkMoveShortcut->setVisible(false);

    // "Rename/Name Playback Alias" and "Exit Program" have never done anything (below).
    connect(clkLoadSeqence, &QAction::triggered, this, &frmPlayBackControl::clkLoadSeqence_Click);
    connect(clkRemoteLoadSeq, &QAction::triggered, this, &frmPlayBackControl::clkLoadSeqence_Click);
    connect(clkStartnewSequence, &QAction::triggered, this, &frmPlayBackControl::clkStartnewSequence_Click);
    connect(clkSaveChangesToSequence, &QAction::triggered, this,
        &frmPlayBackControl::clkSaveChangesToSequence_Click);
    connect(clkClosePlaybackControl, &QAction::triggered, this,
        &frmPlayBackControl::clkClosePlaybackControl_Click);
    connect(clkPlay, &QAction::triggered, this, &frmPlayBackControl::clkPlay_Click);
    connect(clkStop, &QAction::triggered, this, &frmPlayBackControl::clkStop_Click);
    connect(
        clkDeleteSequenceFile, &QAction::triggered, this, &frmPlayBackControl::clkDeleteSequenceFile_Click);
    connect(
        clkRenameSequenceFile, &QAction::triggered, this, &frmPlayBackControl::clkRenameSequenceFile_Click);
    connect(clkMoveShortcut, &QAction::triggered, this, &frmPlayBackControl::clkMoveShortcut_Click);
}

void frmPlayBackControl::showMenu()
{
    clkRemoteMenu->popup(QCursor::pos());
}

void frmPlayBackControl::clkLoadSeqence_Click()
{
    loadSequence();
}

void frmPlayBackControl::clkStartnewSequence_Click()
{
    Main::instance().clearsequence_Click();
}

void frmPlayBackControl::clkSaveChangesToSequence_Click()
{
    // The sequence is saved as a desk button: the dialog names the button, sets how the
    // sequence starts and writes it into the page the button desk shows.
    sequenceProperties &dialog = sequenceProperties::instance();
    dialog.playback = myPlaybackNumber;
    dialog.showFor(myPlaybackNumber);
}

void frmPlayBackControl::clkClosePlaybackControl_Click()
{
    engine_.pause();
    releaseMyChannels();
    cmdClear_Click();
    hide();
}

void frmPlayBackControl::clkPlay_Click()
{
    cmdGo_Click();
}

void frmPlayBackControl::clkStop_Click()
{
    cmdClear_Click();
}

void frmPlayBackControl::clkDeleteSequenceFile_Click()
{
    QPushButton *button = shortcutMenuIndex >= 1 ? cmdShortcut(shortcutMenuIndex) : nullptr;
    if (!button)
        return;
    const QString relative = button->toolTip();
    if (dialogs().messageBox(kDeleteQuestion, MsgButtons::OkCancel) == DialogAnswer::Ok) {
        // Only a file below the Sequences folder is ever deleted, whatever a show file's
        // shortcut table says.
        const QString file
            = showbackup::confinedPath(paths::inProgramFolder(QStringLiteral("Sequences")), relative);
        if (!file.isEmpty() && QFileInfo(paths::resolve(file)).isFile()
            && !miscGlobalFunctions::recycleFile(file, this, false))
            showMessage(kNotTrashed + relative);
    }
    loadShortcutsOnFrame();
}

void frmPlayBackControl::clkRenameSequenceFile_Click()
{
    QPushButton *button = shortcutMenuIndex >= 1 ? cmdShortcut(shortcutMenuIndex) : nullptr;
    Dialog &dlg = Dialog::instance();
    Formontop::setFormOnTop(&dlg, Formontop::kTopmost);
    dlg.show();
    dlg.setWindowTitle(QStringLiteral("Rename Sequence File"));
    dlg.Label1->setText(QStringLiteral("Please enter new name for sequence"));
    dialogMode = Dialog::kSequenceRenameMode;
    const QString relative = button ? button->toolTip() : QString();
    if (relative.isEmpty())
        return;
    // The tooltip already is the path below the Sequences folder, which is what the
    // dialog renames (Shortcuts.extractFolderAndSequence of the full path gives it back).
    dlg.originalName = relative;
    dlg.Text1->setText(relative.left(relative.size() - 4));
    dlg.show();
}

void frmPlayBackControl::clkMoveShortcut_Click()
{
    QPushButton *button = shortcutMenuIndex >= 1 ? cmdShortcut(shortcutMenuIndex) : nullptr;
    if (!button)
        return;
    // Automatic drag mode: the button turns red and carries the mark; no window drops a
    // marked shortcut anywhere (the desk's pages take buttons from "Save Sequence As Button").
    button->setProperty("DragMode", 1);
    setBackColor(button, rgbNumber(255, 0, 0));
}

} // namespace quill
