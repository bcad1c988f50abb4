#pragma once

#include <QWidget>

class QLabel;

namespace quill {

// The please-wait box: one line of text in the middle of the screen while a long piece of
// work keeps the desk busy (removing a fixture, regenerating the palettes, a backup). The
// caller shows it before the work and unloads it after.
class frmWorkingDialog : public QWidget {
    Q_OBJECT
public:
    static frmWorkingDialog &instance();
    // Whether the box is up on the screen now; asking loads nothing.
    static bool isShown();
    frmWorkingDialog();

    static inline const QString kDefaultText = QStringLiteral("Working....... Please Wait.");

    // Puts the text up and paints it at once: the caller keeps the desk's thread busy
    // afterwards, so the next paint would come only when the work is done.
    void setCaption(const QString &text);
    // Shows the box over the others with the text painted.
    void showWorking(const QString &text);
    // Closes the box; the next one shown starts from its design text.
    void unload();

    QLabel *Label1 = nullptr;
};

} // namespace quill
