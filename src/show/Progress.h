#pragma once

#include "show/frmWorkingDialog.h"

class QProgressBar;

namespace quill {

// The progress window: the please-wait box's line of text over a bar that the opener
// drives through a long piece of work (a patch, the refresh of sequences and palettes).
// Shown and unloaded by its opener.
class Progress : public OneWorkingWindow<Progress> {
    Q_OBJECT
public:
    Progress();

    static inline const QString kDefaultText
        = QStringLiteral("Writing Sequences, Please Wait. This Process Could take up to 5 Minutes.");

    // Shows the window over the others with the text and an empty bar of 0..maximum.
    void start(const QString &text, int maximum);
    // The bar's place, painted at once; a value outside the bar is refused.
    void setValue(int value);

    QProgressBar *ProgressBar1 = nullptr;

protected:
    void backToDesign() override;
};

} // namespace quill
