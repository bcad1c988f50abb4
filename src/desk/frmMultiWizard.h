#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quill {

// The Multi button wizard: stays on top of the desk while the operator presses or stacks
// the buttons a multi button is to play, then saves them under the typed name as a multi
// button of the current page. In the all-playbacks mode (the programming panel's "Save
// Multi") it saves what every shown playback plays as the multi's hidden members instead.
class frmMultiWizard : public QWidget {
    Q_OBJECT
public:
    static frmMultiWizard &instance();
    static bool isLoaded();
    // Unloads the window: the next instance() starts from its design state.
    static void unload();
    frmMultiWizard();

    // "multiPlaybackMode" while the wizard makes a multi button from every playback; empty
    // otherwise.
    QString wizardMode;
    // An empty mode leaves the wizard as it is.
    void setWizardMode(const QString &themode);

    QLabel *lblTitle = nullptr;
    QLabel *lblInstuctions = nullptr;
    QLineEdit *txtFileName = nullptr;
    QPushButton *cmdNext = nullptr; // "Save"
    QPushButton *cmdBack = nullptr; // "Cancel", never shown
    void cmdNext_Click();

    static constexpr int kWidth = 3630;
    static constexpr int kHeight = 3120;
    static QString placeholder() { return QStringLiteral("Enter Multi Button Name Here"); }

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace quill
