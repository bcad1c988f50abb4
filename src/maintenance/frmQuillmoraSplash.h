#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace quill {

// The splash window: the product picture with the program's name, version and copyright
// and, in loadlable, what the start-up or a show load is doing. Borderless and black, it
// stands in the middle of the screen, clear of the top bar's commands, and never above the
// questions the start-up asks. Nothing in it waits.
class frmQuillmoraSplash : public QWidget {
    Q_OBJECT
public:
    static frmQuillmoraSplash &instance();
    frmQuillmoraSplash();

    // The designed size, in twips.
    static constexpr int kWidthTwips = 8985;
    static constexpr int kHeightTwips = 2685;

    QLabel *Label1 = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *loadlable = nullptr;
    QLabel *lblCopyright = nullptr;

    // Shows text in the status label, loading and showing the window when it is not, and
    // paints it at once.
    static void showStatus(const QString &text);
    // Closes the window when it is open; a closed window is not loaded again by this.
    static void closeSplash();
    // Whether a splash window is loaded now.
    static bool isLoaded();
    // "Version 1.2.3" of the program.
    static QString versionText();

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace quill
