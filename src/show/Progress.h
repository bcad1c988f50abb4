#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace quill {

// The progress window: a line of text and a bar that the opener drives through a long
// piece of work (a patch, the refresh of sequences and palettes). Shown and unloaded by
// its opener.
class Progress : public QWidget {
    Q_OBJECT
public:
    static Progress &instance();
    // Whether the window is up on the screen now; asking loads nothing.
    static bool isShown();
    Progress();

    static inline const QString kDefaultText
        = QStringLiteral("Writing Sequences, Please Wait. This Process Could take up to 5 Minutes.");

    // Shows the window over the others with the text and an empty bar of 0..maximum.
    void start(const QString &text, int maximum);
    // The text and the bar's place, each painted at once: the opener keeps the desk's
    // thread busy between two steps.
    void setCaption(const QString &text);
    void setValue(int value);
    // Closes the window; the next one shown starts from its design text.
    void unload();

    QLabel *Label1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
};

} // namespace quill
