#include "masters/frmStrobe.h"

#include "show/WindowRegistry.h"

#include <QHBoxLayout>

namespace quill {

frmStrobe &frmStrobe::instance()
{
    return singletonWindow<frmStrobe>();
}

frmStrobe::frmStrobe()
{
    setObjectName(QStringLiteral("frmStrobe"));
    auto *row = new QHBoxLayout(this);
    for (size_t i = 0; i < StrobeButton.size(); ++i) {
        StrobeButton[i] = new QPushButton(this);
        StrobeButton[i]->setObjectName(QStringLiteral("StrobeButton"));
        row->addWidget(StrobeButton[i]);
    }
    showSelectionCaptions(false);
}

void frmStrobe::showSelectionCaptions(bool anySelected)
{
    StrobeButton[1]->setText(anySelected ? QStringLiteral("Strobe Selected") : QStringLiteral("Strobe All"));
    StrobeButton[0]->setText(anySelected ? QStringLiteral("Chase Selected") : QStringLiteral("Chase All"));
}

} // namespace quill
