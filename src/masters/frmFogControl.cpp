#include "masters/frmFogControl.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskKeyDispatch.h"
#include "engine/frmPlayBackManager.h"
#include "masters/fogController.h"
#include "masters/frmStrobe.h"
#include "platform/DeskMonitors.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "show/WindowPlacement.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <exception>

namespace quill {
namespace {

// A stored setting; what is no whole number gives the default 1, and a number outside
// its fader's range the nearest end.
int32_t storedSetting(const QString &key, int32_t lowest, int32_t highest)
{
    const QString text = miscGlobalFunctions::readIniString(
        iniFilePath(), frmFogControl::kSection, key, QStringLiteral("1"));
    bool ok = false;
    const int32_t value = text.trimmed().toInt(&ok);
    return std::clamp(ok ? value : 1, lowest, highest);
}

} // namespace

frmFogControl &frmFogControl::instance()
{
    // A child window of the main window, without a frame; hidden until it is shown.
    return hostedSingletonWindow<frmFogControl>(&frmFogControl::placeWindow);
}

bool frmFogControl::isLoaded()
{
    return !windowSlot<frmFogControl>().isNull();
}

frmFogControl::frmFogControl()
{
    setObjectName(QStringLiteral("frmFogControl"));
    setWindowTitle(QStringLiteral("Fog Control"));
    setBackColor(this, 0);
    setAutoFillBackground(true);
    resize(twips::toPixelsRounded(kDesignWidth), twips::toPixelsRounded(kDesignHeight));

    Label3 = new QLabel(QStringLiteral("Fog/Haze Controller"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    QFont bold = Label3->font();
    bold.setBold(true);
    Label3->setFont(bold);
    setColours(Label3, 0, 0x808080);
    // Its design height, or the height of its font where that is more; inside the border
    // drawn round the window.
    const QRect title = twips::toPixelsRounded(90, 0, 3000, 180).translated(0, 4);
    Label3->setGeometry(
        title.x(), title.y(), title.width(), std::max(title.height(), Label3->fontMetrics().height()));

    fogController1 = new fogController(this);
    fogController1->setObjectName(QStringLiteral("fogController1"));
    fogController1->move(twips::toPixelsRounded(90), Label3->geometry().bottom() + 1);
    fogController1->changeWindowSize(3690, 2655);
    connect(fogController1, &fogController::hitFog, this, [this] { hitFog(); });
    connect(fogController1, &fogController::fogReleased, this, [this] { releaseFog(); });

    // Load: the settings of the last run on the faders.
    fogController1->setFogValue(storedSetting(QStringLiteral("Output"), 0, 255));
    fogController1->setMyDuration(storedSetting(QStringLiteral("Duration"), 0, 50));
    fogController1->setMyFrequency(storedSetting(QStringLiteral("Frequency"), 1, 2400));
    fogController1->setIniValues();
    channels_.redimFoggers(desk().channelCount);

    // Keys bound to pages and buttons work while the panel has the focus.
    deskKeys::previewKeysOf(this);
}

frmFogControl::~frmFogControl() = default;

void frmFogControl::placeWindow()
{
    const QSize screen = primaryMonitorTwips();
    const int screenW = screen.width();
    const int screenH = screen.height();
    const int width = screenW / 4 - 100;
    const int height = static_cast<int>(screenH * 0.21);
    // Its top is the strobe controller's, made for it when there is none yet.
    const frmStrobe &strobe = frmStrobe::instance();
    const QWidget *strobeFrame
        = qobject_cast<QMdiSubWindow *>(strobe.parentWidget()) ? strobe.parentWidget() : &strobe;
    const int top = twips::fromPixels(strobeFrame->y());
    const QRect wanted = twips::toPixelsRounded(0, top, width, height);
    if (qobject_cast<QMdiSubWindow *>(parentWidget()))
        placeOnScreen(*this, wanted);
    else
        setGeometry(wanted);
}

void frmFogControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = twips::fromPixels(width());
    const int h = twips::fromPixels(height());
    // Below the title, whose font may be taller than its design.
    const int top = Label3->geometry().bottom() + 1;
    fogController1->changeWindowSize(std::max(0, w - 140), std::max(0, h - twips::fromPixels(top) - 20));
    fogController1->move(twips::toPixelsRounded(90), top);
}

void frmFogControl::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The dark grey border round the whole window.
    QPainter painter(this);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 4));
    painter.drawRect(rect().adjusted(2, 2, -2, -2));
}

void frmFogControl::hitFog()
{
    try {
        channels_.hit(desk(), fogController1->fogValue(), fogController1->fanValue());
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in hitFog:") + describeError(e));
    }
}

void frmFogControl::releaseFog()
{
    try {
        channels_.release(desk());
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in hitFog:") + describeError(e));
    }
}

void frmFogControl::saveFogSettings()
{
    // Written behind, with the rest of the desk's end: one edit of quillmora.ini.
    const QString ini = iniFilePath();
    miscGlobalFunctions::writeIniStringBehind(
        ini, kSection, QStringLiteral("Output"), QString::number(fogController1->fogValue()));
    miscGlobalFunctions::writeIniStringBehind(
        ini, kSection, QStringLiteral("Duration"), QString::number(fogController1->myDuration()));
    miscGlobalFunctions::writeIniStringBehind(
        ini, kSection, QStringLiteral("Frequency"), QString::number(fogController1->myFrequency()));
}

void frmFogControl::Form_Unload()
{
    saveFogSettings();
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
}

} // namespace quill
