#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quill {

class ButtonPlus;
class UpDown;

// The Auto Pilot wizard, three pages on top of the desk: the interval each step plays
// (minutes or beats), then the buttons the operator presses on the desk, collected in
// order as the steps, then the name the list is saved under as an auto-pilot button of the
// current page.
class frmAutoPilotWizard : public QWidget {
    Q_OBJECT
public:
    static frmAutoPilotWizard &instance();
    static bool isLoaded();
    // Unloads the window (collecting stops): the next instance() starts afresh.
    static void unload();
    frmAutoPilotWizard();

    // The page shown, 0..3 (0: before the first page, or Back pressed on page 1).
    int32_t wizardStep = 0;

    QLabel *lblTitle = nullptr;
    QLabel *lblInstuctions = nullptr;
    ButtonPlus *cmdTime = nullptr;
    ButtonPlus *cmdBeats = nullptr;
    QLineEdit *txtTime = nullptr;
    QLineEdit *txtBeats = nullptr;
    UpDown *UdTime = nullptr;
    UpDown *UdBeat = nullptr;
    QLineEdit *txtFileName = nullptr;
    QPushButton *cmdBack = nullptr;
    QPushButton *cmdNext = nullptr;

    void cmdNext_Click();
    void cmdBack_Click();
    // Toggles the unit and mirrors the unit buttons' colours onto the desk's.
    void cmdTime_Click();
    void showAutoPilotWizardPage();
    void showIntervalControls(bool shown);
    void toggleWizardUnit();

    static constexpr int kWidth = 3630;
    static constexpr int kHeight = 4110;
    static QString placeholder() { return QStringLiteral("Enter Auto Pilot Button Name Here"); }

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace quill
