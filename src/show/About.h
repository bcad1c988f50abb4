#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace quill {

// The about box: the program's title, copyright, version and credits, in the middle of the
// screen until its Close button.
class About : public QWidget {
    Q_OBJECT
public:
    static About &instance();
    // Whether the box is up on the screen now; asking loads nothing.
    static bool isShown();
    About();

    // Opens the box (the top bar's and the panel's about commands).
    static void showBox();

    static QString versionText(int major, int minor, int revision);
    static inline const QString kCopyright = QStringLiteral("Copyright (C) The Quillmora developers");

    QLabel *picture = nullptr; // the product picture
    QLabel *lblTitle = nullptr;
    QLabel *copyright = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblCredits = nullptr;
    QPushButton *cmdOk = nullptr; // "Close"

    // "Close": the box goes.
    void cmdOk_Click();
};

} // namespace quill
