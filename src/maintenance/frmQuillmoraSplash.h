#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace quill {

// The splash window: the program's name and version and, in loadlable, what the start-up
// is doing. It is shown while the desk comes up and closed at the end of the start-up;
// nothing in it waits.
class frmQuillmoraSplash : public QWidget {
    Q_OBJECT
public:
    static frmQuillmoraSplash &instance();
    frmQuillmoraSplash();

    QLabel *lblVersion = nullptr;
    QLabel *loadlable = nullptr;

    // Shows text in the status label, loading and showing the window when it is not, and
    // paints it at once.
    static void showStatus(const QString &text);
    // Closes the window when it is open; a closed window is not loaded again by this.
    static void closeSplash();
    // Whether a splash window is loaded now.
    static bool isLoaded();
    // "Version 1.2.3" of the program.
    static QString versionText();
};

} // namespace quill
