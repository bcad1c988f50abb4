#pragma once

#include "maintenance/model/clsMonitors.h"

#include <QDialog>
#include <QPointer>
#include <vector>

class QCheckBox;
class QLabel;
class QWidget;

namespace quill {

class ButtonPlus;

// The monitor chooser: the virtual desktop drawn as a picture with one button per monitor
// at its place, a "Playback Fullscreen" box that sets the video window's full screen at
// once, OK and Cancel. Modal; each use is a fresh dialog.
class frmMonitor : public QDialog {
    Q_OBJECT
public:
    explicit frmMonitor(const clsMonitors &monitors, QWidget *owner = nullptr);

    // Opens a fresh chooser and waits for it: the chosen monitor's position in the list,
    // 0 when none was chosen or it was cancelled. The full-screen box writes fullScreen.
    static int ShowMonitorDialog(const clsMonitors &monitors, const QString &prompt, const QString &caption,
        QWidget *owner, bool &fullScreen);

    QWidget *picDesktop = nullptr;
    std::vector<ButtonPlus *> cmdMonitor;
    ButtonPlus *cmdAction[2] = {nullptr, nullptr}; // OK, Cancel
    QCheckBox *chkFullScreen = nullptr;
    QLabel *lblPrompt = nullptr;

    int DialogResult = 0;
    int chosenMonitor = 0;

    void setPrompt(const QString &text);
    // Lays the dialog out from the monitor list and shows it modally.
    int ShowDialog();

    void cmdMonitor_Click(int index);
    void cmdAction_Click(int index);

    // Where the full-screen box writes (the video window's field).
    bool *fullScreenTarget = nullptr;

private:
    void layOut();
    void markChosen();

    const clsMonitors &monitors_;
    QPointer<QWidget> owner_;
};

} // namespace quill
