#include "desk/frmPageSubmasters.h"

#include "engine/frmPlayBackManager.h"
#include "show/WindowRegistry.h"

#include <QColor>
#include <QPalette>
#include <cmath>

namespace quill {

frmPageSubmasters &frmPageSubmasters::instance()
{
    return singletonWindow<frmPageSubmasters>();
}

frmPageSubmasters::frmPageSubmasters()
{
    setObjectName(QStringLiteral("frmPageSubmasters"));
    sldrGrandMaster = new Slider(Qt::Vertical, this);
    sldrGrandMaster->setObjectName(QStringLiteral("sldrGrandMaster"));
    sldrGrandMaster->setMinMax(0, 100);
    sldrGrandMaster->setValueTo(100);
    sldrGrandMaster->setAutoFillBackground(true);
    connect(sldrGrandMaster, &Slider::ValueChanged, this, &frmPageSubmasters::grandMasterChanged);
}

void frmPageSubmasters::setGrandMaster(int32_t value)
{
    sldrGrandMaster->setValueTo(value);
}

void frmPageSubmasters::updateCrossFadeTime(int32_t index, float theTime)
{
    // At least two digits before the point and always two after it.
    QString text = QString::number(std::fabs(double(theTime)), 'f', 2);
    while (text.indexOf(QLatin1Char('.')) < 2)
        text.prepend(QLatin1Char('0'));
    if (theTime < 0)
        text.prepend(QLatin1Char('-'));
    crossFades_[index] = GroupCrossFade {theTime, text};
}

float frmPageSubmasters::crossFadeTime(int32_t index) const
{
    const auto it = crossFades_.find(index);
    return it == crossFades_.end() ? 0.0f : it->second.seconds;
}

QString frmPageSubmasters::crossFadeTimeText(int32_t index) const
{
    const auto it = crossFades_.find(index);
    return it == crossFades_.end() ? QString() : it->second.text;
}

void frmPageSubmasters::grandMasterChanged(int32_t value)
{
    // The fader darkens with its value, so a glance tells how far the desk is pulled down.
    const int grey = value * 255 / 100;
    QPalette pal = sldrGrandMaster->palette();
    pal.setColor(QPalette::Window, QColor(grey, grey, grey));
    sldrGrandMaster->setPalette(pal);
    frmPlayBackManager::instance().adjustGranmaster();
}

} // namespace quill
