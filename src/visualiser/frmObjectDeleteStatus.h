#pragma once

#include "show/frmWorkingDialog.h"

namespace quill {

// "Object Deleted Processing": a window that only tells, up over the visualiser while an
// object is taken out of the scene and the remaining objects are added again under their
// new ids (which reads every model file once more, and may take a moment with large ones).
// It stands 200 twips below and right of the visualiser window's top-left corner, on top,
// and goes when the objects are back.
class frmObjectDeleteStatus : public OneWorkingWindow<frmObjectDeleteStatus> {
    Q_OBJECT
public:
    frmObjectDeleteStatus();

    static inline const QString kCaption = QStringLiteral("Object Deleted Processing");
    static inline const QString kText = QStringLiteral("Object Deletion in Progress");
    static constexpr int kOffsetTwips = 200;

    // Placed off the visualiser's corner, shown on top and painted before the work starts.
    static void showOver(const QWidget &visualiser);
};

} // namespace quill
