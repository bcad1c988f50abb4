#pragma once

#include <QWidget>

namespace quill {

// The sequence wizard that leads the operator page by page to a new sequence button.
class frmSequenceWizard : public QWidget {
    Q_OBJECT
public:
    static frmSequenceWizard &instance();
    frmSequenceWizard();

    // The Task window's "Sequence Button": a fresh wizard, shown modeless on top.
    static void openFromStartWizard();
};

} // namespace quill
