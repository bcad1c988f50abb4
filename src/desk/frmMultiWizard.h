#pragma once

#include <QString>
#include <QWidget>

namespace quill {

// The Multi button wizard. What the programming panel uses of it: the all-playbacks mode
// and the window itself; its name box and Save come with the button pages.
class frmMultiWizard : public QWidget {
    Q_OBJECT
public:
    static frmMultiWizard &instance();
    frmMultiWizard();

    // "multiPlaybackMode" while the wizard makes a multi button from every playback; empty
    // otherwise.
    QString wizardMode;
    // An empty mode leaves the wizard as it is.
    void setWizardMode(const QString &themode);
};

} // namespace quill
