#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QRadioButton;

namespace quill {

// The "Task" window: which kind of button the operator makes next on the current page, a
// sequence button (the sequence wizard), a multi button or an auto-pilot button (their
// wizards, which stay on top of the desk while the operator presses buttons on it).
class frmStartWizard : public QWidget {
    Q_OBJECT
public:
    static frmStartWizard &instance();
    static bool isLoaded();
    // The window unloaded (if it is loaded) and loaded afresh, placed, on top and shown.
    static void openTask();
    // Unloads the window: the next instance() starts from its design state.
    static void unload();
    // A wizard's place when it opens: its top at 0.45 of the screen's height, centred.
    static void placeWizard(QWidget *window);

    frmStartWizard();

    std::array<QRadioButton *, 3> optWizardType {};
    QLabel *imgOn = nullptr;
    QLabel *imgMulti = nullptr;
    QLabel *imgAuto = nullptr;
    std::array<QLabel *, 3> lblExplanation {};
    QPushButton *cmdStart = nullptr;

    // Opens the wizard of the chosen option; the Task window goes first.
    void cmdStart_Click();

    // The window's size in twips.
    static constexpr int kWidth = 4755;
    static constexpr int kHeight = 6555;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace quill
