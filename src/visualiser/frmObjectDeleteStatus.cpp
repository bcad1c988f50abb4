#include "visualiser/frmObjectDeleteStatus.h"

#include "platform/model/Twips.h"

namespace quill {

frmObjectDeleteStatus::frmObjectDeleteStatus()
    : OneWorkingWindow(QStringLiteral("frmObjectDeleteStatus"), kText, {4800, 1200},
        Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setWindowTitle(kCaption);
}

void frmObjectDeleteStatus::showOver(const QWidget &visualiser)
{
    frmObjectDeleteStatus &status = instance();
    // The window's outer corner, as the visualiser's own place is kept.
    const int offset = twips::toPixelsRounded(kOffsetTwips);
    status.move(visualiser.pos() + QPoint(offset, offset));
    status.showWorking(kText);
}

} // namespace quill
