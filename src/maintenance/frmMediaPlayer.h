#pragma once

#include "maintenance/model/MediaPlayerControl.h"
#include "maintenance/model/VideoPlayers.h"
#include "maintenance/model/clsMonitors.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QAction;
class QMenu;

namespace quill {

// The video window: black, without frame or caption, on top of the desk's windows, with
// two media players lying on top of each other and filling it. A new file goes into the
// hidden player, which takes the air once it plays (maintenance/model/VideoPlayers.h).
// The step commands, the desk and the scheduler drive the players directly as well; the
// players' reactions apply whoever started them. A file that cannot be played is told on
// the status line; nothing here ever holds the output clock (the players run on Qt
// Multimedia's own threads and report back through events).
class frmMediaPlayer : public QWidget {
    Q_OBJECT
public:
    static frmMediaPlayer &instance();
    // Whether the window is loaded now; asking loads nothing.
    static bool isLoaded();
    frmMediaPlayer();
    ~frmMediaPlayer() override;

    using MediaPlayerControl = quill::MediaPlayerControl;
    MediaPlayerControl MediaPlayer1;
    MediaPlayerControl MediaPlayer2;

    // The chooser's "Playback Fullscreen"; not kept past the program's end.
    bool fullScreen = false;
    clsMonitors &monitorList() { return *monitorList_; }
    bool videoLoaded() const { return players_.videoLoaded; }

    QMenu *clkMenu = nullptr;
    QAction *clkVideoOptions = nullptr;
    QAction *clkCloseWindow = nullptr;
    QAction *clkMoveWindow = nullptr;
    // The player's video surface (platform/QtMediaBackend.h).
    QWidget *videoSurface(int player) const { return player == 1 ? surface1_ : surface2_; }

    // Hands the file to a free player, bound to the sequence that plays it, and plays it
    // when it exists: the hidden player unless the sequence is bound to the other one.
    void setFileName(const QString &fileName, const QString &theSequence);
    // Stops the player bound to the sequence of that name (a button was released).
    void checkIfINeedToStopVideo(const QString &sequenceName);

    // The menu's commands.
    void clkVideoOptions_Click();
    void clkCloseWindow_Click();
    void clkMoveWindow_Click();

    // The window on monitor n of monitorList (1-based): centred, or covering it when
    // fullScreen; its place stored for the next start.
    void placeOnMonitor(int n);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPlayers();
    void apply(const VideoPlayers::WindowEffect &effect);
    void setCaptionBar(bool shown);
    void savePlace();

    std::unique_ptr<clsMonitors> monitorList_;
    QWidget *surface1_ = nullptr;
    QWidget *surface2_ = nullptr;
    VideoPlayers players_ {MediaPlayer1, MediaPlayer2};
};

} // namespace quill
