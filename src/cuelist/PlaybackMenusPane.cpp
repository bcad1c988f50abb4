/*
 * Builds the playback window's two pop-up menus and carries out their commands. Each connected
 * item triggers a slot of the pane, which acts on the window, on the window's entry through the
 * transport functions, or on the programming panel and the sequence dialog. The pane keeps no
 * playback state of its own, so a command works on whatever the window holds when it is chosen.
 */
#include "cuelist/PlaybackMenusPane.h"

#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "desk/sequenceProperties.h"
#include "platform/NamedMenuItem.h"
#include "programming/Main.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace quill {

// The window is the Qt parent of the pane and of both menus, so it deletes them all; the pane's
// pointers to the menus own nothing.
PlaybackMenusPane::PlaybackMenusPane(frmPlayBackControl &playback)
    : QObject(&playback)
    , playback_(playback)
{
    setObjectName(QStringLiteral("PlaybackMenus"));
    // Parented to the window and never added to a menu bar: they exist only as pop-ups.
    clkMenu = new QMenu(QStringLiteral("Menu"), &playback);
    clkMenu->setObjectName(QStringLiteral("clkMenu"));
    clkLoadSeqence = addNamedItem(clkMenu, "clkLoadSeqence", QStringLiteral("Load Seqence Cuelist"));
    clkStartnewSequence = addNamedItem(
        clkMenu, "clkStartnewSequence", QStringLiteral("Clear Current Sequence/ Start New Sequence"));
    clkSaveChangesToSequence = addNamedItem(
        clkMenu, "clkSaveChangesToSequence", QStringLiteral("Save Changes to current Sequence Cuelist"));
    clkNamePlayback = addNamedItem(clkMenu, "clkNamePlayback", QStringLiteral("Rename/Name Playback Alias"));
    clkClosePlaybackControl
        = addNamedItem(clkMenu, "clkClosePlaybackControl", QStringLiteral("Hide Playback Control"));
    clkExitProgram = addNamedItem(clkMenu, "clkExitProgram", QStringLiteral("Exit Program"));

    clkRemoteMenu = new QMenu(QStringLiteral("RemoteMenu"), &playback);
    clkRemoteMenu->setObjectName(QStringLiteral("clkRemoteMenu"));
    clkRemoteLoadSeq
        = addNamedItem(clkRemoteMenu, "clkRemoteLoadSeq", QStringLiteral("Load Sequence Cuelist"));
    clkPlay = addNamedItem(clkRemoteMenu, "clkPlay", QStringLiteral("Play"));
    clkStop = addNamedItem(clkRemoteMenu, "clkStop", QStringLiteral("Stop"));

    // "Rename/Name Playback Alias" and "Exit Program" have never done anything.
    connect(clkLoadSeqence, &QAction::triggered, this, &PlaybackMenusPane::clkLoadSeqence_Click);
    // Both load items share one slot, so they can't differ in what they load.
    connect(clkRemoteLoadSeq, &QAction::triggered, this, &PlaybackMenusPane::clkLoadSeqence_Click);
    connect(clkStartnewSequence, &QAction::triggered, this, &PlaybackMenusPane::clkStartnewSequence_Click);
    connect(clkSaveChangesToSequence, &QAction::triggered, this,
        &PlaybackMenusPane::clkSaveChangesToSequence_Click);
    connect(clkClosePlaybackControl, &QAction::triggered, this,
        &PlaybackMenusPane::clkClosePlaybackControl_Click);
    connect(clkPlay, &QAction::triggered, this, &PlaybackMenusPane::clkPlay_Click);
    connect(clkStop, &QAction::triggered, this, &PlaybackMenusPane::clkStop_Click);
}

void PlaybackMenusPane::showMenu()
{
    // Returns at once without waiting for a choice; the chosen item arrives later through its
    // triggered signal.
    clkRemoteMenu->popup(QCursor::pos());
}

void PlaybackMenusPane::clkLoadSeqence_Click()
{
    playback_.loadSequence();
}

void PlaybackMenusPane::clkStartnewSequence_Click()
{
    // Goes through the panel, and this window's number is not passed along.
    Main::instance().clearsequence_Click();
}

void PlaybackMenusPane::clkSaveChangesToSequence_Click()
{
    // The sequence is saved as a desk button: the dialog names the button, sets how the
    // sequence starts and writes it into the page the button desk shows.
    sequenceProperties &dialog = sequenceProperties::instance();
    // The dialog gets the number twice, in its field and as the argument; keep the two equal.
    dialog.playback = playback_.myPlaybackNumber;
    dialog.showFor(playback_.myPlaybackNumber);
}

void PlaybackMenusPane::clkClosePlaybackControl_Click()
{
    // The engine is paused before the channels are released and the entry is stopped. Hiding comes
    // last and does not destroy the window, so the pane and its menus stay usable when it is shown
    // again.
    playback_.engine().pause();
    playback_.releaseMyChannels();
    transport::stop(playback_.entry());
    playback_.hide();
}

// Play and Stop are the window's GO and Clear.
void PlaybackMenusPane::clkPlay_Click()
{
    transport::go(playback_.entry());
}

void PlaybackMenusPane::clkStop_Click()
{
    // The same stop as in hiding the playback, but here the window stays visible and
    // releaseMyChannels is not called.
    transport::stop(playback_.entry());
}

} // namespace quill
