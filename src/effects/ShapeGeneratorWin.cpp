/*
 * Creates the shape generator's single window with the two boxes of its step range. stepStart and
 * stepEnd are plain fields, so code that changes them must call updateMyStepRange for the boxes to
 * follow.
 */
#include "effects/ShapeGeneratorWin.h"

#include "show/WindowRegistry.h"

#include <QLineEdit>

namespace quill {

ShapeGeneratorWin &ShapeGeneratorWin::instance()
{
    return singletonWindow<ShapeGeneratorWin>();
}

ShapeGeneratorWin::ShapeGeneratorWin()
{
    setObjectName(QStringLiteral("ShapeGeneratorWin"));
    txtFrom = new QLineEdit(QStringLiteral("1"), this);
    txtFrom->setObjectName(QStringLiteral("txtFrom"));
    txtTo = new QLineEdit(QStringLiteral("0"), this);
    txtTo->setObjectName(QStringLiteral("txtTo"));
}

void ShapeGeneratorWin::updateMyStepRange()
{
    txtFrom->setText(QString::number(stepStart));
    txtTo->setText(QString::number(stepEnd));
}

} // namespace quill
