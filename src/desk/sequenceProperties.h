#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace quill {

// An up-down control: two small arrow buttons stacked, up above down.
class UpDownPair : public QWidget {
    Q_OBJECT
public:
    explicit UpDownPair(const QString &name, QWidget *parent);
    QToolButton *up = nullptr;
    QToolButton *down = nullptr;
};

// "Sequence Properties": saves the sequence of a playback as a button on the page the
// button desk shows. The operator names the button, sets the cross-fade times the
// playback starts with, the motion-fade flag, the start mode stored with the sequence and
// which channels go into the file; "Save Sequence" writes the file into the page folder
// through the playback, reloads the page so the new button shows and saves the show.
// Opened from a desk button's "Adjust Fade In and Fade Out Times" it is cut down to its
// cross-fade rows and its close stores the times in that button's sequence file.
//
// Every fade value it shows or changes is the current playback's (desk().currentPlayback,
// read anew at each use); `playback` only chooses whose sequence file gives the default
// name and which playback the saved file names as its home. One dialog for the run,
// created on first use, modeless: the desk stays usable while it is open.
class sequenceProperties : public QWidget {
    Q_OBJECT
public:
    static sequenceProperties &instance();
    static bool isLoaded();

    // How another window opens the dialog for a playback: a loaded dialog is closed first
    // (which runs its close: a dialog left hidden by a save switches the desk to Playback
    // Mode then), the dialog is filled from the playback and shown on top of the other
    // windows. The programming panel's save command and the sequence wizard's last step
    // open it this way.
    static sequenceProperties &openForPlayback(int32_t playbackNumber);
    // Fills the dialog from the playback and shows it, without closing it first (the
    // playback window's "Save Changes to current Sequence Cuelist").
    void showFor(int32_t playbackNumber);
    // The desk button menu's "Adjust Fade In and Fade Out Times": shown with its top-left
    // corner at the point of the screen (the button's lower right corner), cut down to its
    // cross-fade rows; its close then stores the times in the playback's sequence file.
    void showForFadeChange(QPoint globalTopLeft);

    // Filled by the opener before the dialog shows.
    int32_t playback = 0;
    // Set by the adjust command right after it shows the dialog.
    bool FadeChangeMode = false;

    // Controls, top to bottom.
    QLabel *lblTitle = nullptr;
    QCheckBox *fadeInCheck = nullptr;
    QLabel *lblcrossFade = nullptr;
    QLineEdit *txtFadeInTimeValue = nullptr;
    QLabel *lblSeconds = nullptr; // "ss"
    QLabel *lblHundredths = nullptr; // "mm"
    UpDownPair *upDnSec = nullptr;
    UpDownPair *upDnMilSec = nullptr;
    QLineEdit *txtFadeOutTime = nullptr;
    UpDownPair *udFadeOutSecond = nullptr;
    UpDownPair *upFadeoutFrame = nullptr;
    std::array<QRadioButton *, 3> optSaveOption {}; // "Default", "Pan/Tilt Only", "Color/Gobo Only"
    QCheckBox *chkUseSeqqFadetime = nullptr;
    QCheckBox *chkUSeMotionFade = nullptr;
    QLabel *lblStart = nullptr;
    std::array<QRadioButton *, 3> optPlayStart {}; // "Auto Start", "Audio", "Manual Start"
    QLineEdit *txtButtonName = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *saveButton = nullptr;
    // Carries the playback number from the opening to the save; never shown.
    QLineEdit *txtDefaultChaser = nullptr;

    // The save: writes the sequence of the current playback as the button. False when it
    // was refused (no name, a failed write, the replace question answered No); then the
    // page is not reloaded, the show is not saved and the dialog shows again.
    bool saveButton_Click();
    // Cancel and the close box: the dialog unloads (see the class comment).
    void cancelButton_Click();
    // The wing's save key while the dialog shows: a playback without a sequence file gets
    // the default name in the box, then the dialog saves as its button does.
    void saveFromWingKey();

    // What the opening read: the sequence loaded in `playback` ("" none) and whether there
    // was one.
    QString loadedSequencePath() const { return loadedSequencePath_; }
    bool hadSequenceFile() const { return hadSequenceFile_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    sequenceProperties();
    void fillFromPlayback();
    void fadeTimeChanged(QLineEdit *changed);
    void step(QLineEdit *box, int control);
    void fadeInCheck_Released();
    void chkUSeMotionFade_Click();
    void showPlaceholder();
    void takeNameEntry();
    // The close behaviour, run once by whichever way the dialog goes.
    void runCloseBehaviour();
    void unload();

    QString loadedSequencePath_;
    bool hadSequenceFile_ = false;
    bool closing_ = false;
};

} // namespace quill
