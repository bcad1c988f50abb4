#include "effects/shapes/ShapeGeneratorWin.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "effects/shapes/DeskShapeSteps.h"
#include "effects/shapes/ShapeSteps.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "show/WindowRegistry.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quill {

ShapeGeneratorWin &ShapeGeneratorWin::instance()
{
    return singletonWindow<ShapeGeneratorWin>();
}

ShapeGeneratorWin::ShapeGeneratorWin()
{
    setObjectName(QStringLiteral("ShapeGeneratorWin"));
    setWindowTitle(QStringLiteral("Advanced FX Tool"));
    txtFrom = new QLineEdit(QStringLiteral("1"), this);
    txtFrom->setObjectName(QStringLiteral("txtFrom"));
    txtTo = new QLineEdit(QStringLiteral("0"), this);
    txtTo->setObjectName(QStringLiteral("txtTo"));
    for (QLineEdit *box : {txtFrom, txtTo})
        box->setReadOnly(true);

    ShiftTxt = new QLineEdit(QStringLiteral("1"), this);
    ShiftTxt->setObjectName(QStringLiteral("ShiftTxt"));
    Offsettxt = new QLineEdit(QStringLiteral("1"), this);
    Offsettxt->setObjectName(QStringLiteral("Offsettxt"));
    const char *kinds[3] = {"Pan", "Tilt", "Both"};
    auto *kindBox = new QGroupBox(QStringLiteral("Select Movement Type"), this);
    auto *kindRow = new QHBoxLayout(kindBox);
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QLatin1String(kinds[i]), kindBox);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        kindRow->addWidget(Option1[i]);
    }
    Option1[2]->setChecked(true);
    ShiftShape = new QPushButton(QStringLiteral("Movement StepShift") + QChar(169), this);
    ShiftShape->setObjectName(QStringLiteral("ShiftShape"));
    connect(ShiftShape, &QPushButton::clicked, this, &ShapeGeneratorWin::ShiftShape_Click);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("FROM"), txtFrom);
    form->addRow(QStringLiteral("TO"), txtTo);
    form->addRow(QStringLiteral("Step Offset"), ShiftTxt);
    form->addRow(QStringLiteral("Fixture Offset"), Offsettxt);
    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(kindBox);
    column->addWidget(ShiftShape);
    column->addStretch();
}

void ShapeGeneratorWin::updateMyStepRange()
{
    txtFrom->setText(QString::number(stepStart));
    txtTo->setText(QString::number(stepEnd));
}

void ShapeGeneratorWin::activateForm()
{
    stepStart = 1;
    stepEnd = frmPlayBackManager::instance().getMaxSteps(desk().currentPlayback);
    updateMyStepRange();
}

void ShapeGeneratorWin::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        activateForm();
}

void ShapeGeneratorWin::ShiftShape_Click()
{
    shapesteps::StepShiftRequest r;
    r.pan = Option1[0]->isChecked();
    r.tilt = Option1[1]->isChecked();
    r.both = Option1[2]->isChecked();
    r.stepStart = stepStart;
    r.stepEnd = stepEnd;
    r.fixtureOffset = basic::val(Offsettxt->text());
    r.stepOffset = basic::val(ShiftTxt->text());
    shapesteps::shiftShapeSteps(desk(), shapesteps::deskShapeSteps(), r);
}

void ShapeGeneratorWin::setCenterForAllSelected()
{
    const DeskState &d = desk();
    localCenterX_.assign(size_t(std::max<int32_t>(d.fixtureCount, 0)) + 1, 0);
    localCenterY_.assign(localCenterX_.size(), 0);
    const fixture &layout = fixture::instance();
    auto &manager = frmPlayBackManager::instance();
    for (int32_t k = 1; k <= d.fixtureCount && k < layout.iconCount(); ++k) {
        if (!layout.Flable[size_t(k)].isSelected())
            continue;
        manager.returnXYCenter(d.currentPlayback, k, localCenterX_[size_t(k)], localCenterY_[size_t(k)]);
    }
}

int32_t ShapeGeneratorWin::getLocalX(int32_t k) const
{
    return k >= 1 && size_t(k) < localCenterX_.size() ? localCenterX_[size_t(k)] : 0;
}

int32_t ShapeGeneratorWin::getLocalY(int32_t k) const
{
    return k >= 1 && size_t(k) < localCenterY_.size() ? localCenterY_[size_t(k)] : 0;
}

} // namespace quill
