#include "desk/frmPageSubmasters.h"

#include "core/WindowRegistry.h"
#include "engine/frmPlayBackManager.h"

#include <QColor>
#include <QPalette>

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
