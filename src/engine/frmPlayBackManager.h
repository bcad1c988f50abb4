#pragma once

#include <QMainWindow>
#include <QTimer>

class QMdiArea;

namespace quill {

// The main window: it frames every other window of the desk as a child window and owns
// the output clock. The playback registry and the output tick join it with the engine.
class frmPlayBackManager : public QMainWindow {
    Q_OBJECT
public:
    static frmPlayBackManager &instance();

    frmPlayBackManager();
    ~frmPlayBackManager() override;

    // The output clock (a precise timer at the DMX refresh interval).
    QTimer HiResTimer1;

    QMdiArea *workspace() const { return workspace_; }

    // Whether the playback with that number is running. There are no playback windows
    // before the playback engine is in place, so no playback can be running yet.
    bool getChaserFlag(int32_t playbackNumber) const;
    // Unloads every playback window (each sizes its per-channel state again on next use).
    void reDimAllPlaybackControls();
    // Every playback window (or the one numbered) reloads its shortcut buttons.
    void refreshShortcuts(int32_t playbackNumber, bool allPlaybacks);

    // Takes the USB output down after an interface kept failing; the interfaces are then
    // searched again after the tick.
    void stopDMXOutput();

    // The status line of the desk outside one-console mode.
    void setStatusCaption(const QString &text);

private:
    QMdiArea *workspace_ = nullptr;
};

} // namespace quill
