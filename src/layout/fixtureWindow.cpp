// The layout window's life: creation, Load and Unload, activation, its place, keys and
// the double click on an icon.
#include "layout/fixture.h"

#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskKeyDispatch.h"
#include "engine/frmPlayBackManager.h"
#include "layout/FixtureLayout.h"
#include "masters/frmTop.h"
#include "platform/DeskMonitors.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "show/Formontop.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace quill {

QWidget *makeMatrixView(fixture *owner);

namespace {
constexpr int kMirrorIntervalMs = 65;

QRect screenTwips()
{
    return QRect(QPoint(0, 0), primaryMonitorTwips());
}
} // namespace

fixture::fixture()
{
    setObjectName(QStringLiteral("fixture"));
    setWindowTitle(QStringLiteral(" Fixture Layout"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    setAutoFillBackground(false);
    // The picture of the icons covers the whole window.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    Flable.resize(1);
    Flable[0].Top = 1185;
    Flable[0].Left = 1365;
    Simulation_timer.setInterval(kMirrorIntervalMs);
    connect(&Simulation_timer.ticker(), &QTimer::timeout, this, &fixture::mirrorTimerFired);

    matrixView_ = makeMatrixView(this);
    clkMatrix = new QMenu(QStringLiteral("Matrix"), this);
    clkMatrix->setObjectName(QStringLiteral("clkMatrix"));
    clkEditMatrix = clkMatrix->addAction(QStringLiteral("Edit Matrix"));
    clkEditMatrix->setObjectName(QStringLiteral("clkEditMatrix"));
    clkDeleteMatrixLayer = clkMatrix->addAction(QStringLiteral("Delete Matrix"));
    clkDeleteMatrixLayer->setObjectName(QStringLiteral("clkDeleteMatrixLayer"));
    connect(clkEditMatrix, &QAction::triggered, this, [this] { clkEditMatrix_Click(); });
    connect(clkDeleteMatrixLayer, &QAction::triggered, this, [this] { clkDeleteMatrixLayer_Click(); });
    Form_Load();
}

fixture::~fixture() = default;

QWidget *fixture::frameWidget()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return sub;
    return this;
}

void fixture::hostInMainWindow()
{
    if (parentWidget())
        return;
    const QRect place = geometry();
    QMdiSubWindow *sub = frmPlayBackManager::instance().workspace()->addSubWindow(
        this, Qt::FramelessWindowHint | Qt::SubWindow);
    sub->setGeometry(place);
    // Its place is the main window's area's now, measured from where that area begins.
    if (loaded_)
        placeWindow();
    // Its place is stored under the window's name.
    sub->setObjectName(objectName());
    // The workspace tells its child windows when they become active and when they stop.
    connect(
        sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates old, Qt::WindowStates now) {
            if ((old & Qt::WindowMinimized) && !(now & Qt::WindowMinimized) && Simulation_timer.isActive()
                && mirrorShows())
                Simulation_timer_Timer(); // restored: what moved meanwhile shows at once
            if (!(old & Qt::WindowActive) && (now & Qt::WindowActive))
                Form_Activate();
            else if ((old & Qt::WindowActive) && !(now & Qt::WindowActive))
                Form_Deactivate();
        });
}

void fixture::Form_Load()
{
    if (desk().fixtureCount > 0)
        Simulation_timer.start();
    else
        Simulation_timer.stop();
    keepOnTop_ = miscGlobalFunctions::readIniString(iniFilePath(), QStringLiteral("Fixture Window"),
                     QStringLiteral("On Top"), QStringLiteral("False"))
        == u"True";
    Formontop::setFormOnTop(this, keepOnTop_ ? Formontop::kTopmost : Formontop::kNotTopmost);
    frmTop &top = frmTop::instance();
    top.refreshViewButtons();
    top.setViewButtonColour(0, frmTop::kShownViewColour);

    placeWindow();
    loaded_ = true;
}

void fixture::placeWindow()
{
    const QRect screen = screenTwips();
    FixtureIcon::screenAspect
        = screen.width() > 0 ? static_cast<double>(screen.height()) / screen.width() : 1.0;
    const frmTop &top = frmTop::instance();
    double topTwips = twips::fromPixels(top.y()) + twips::fromPixels(top.height());
    // Hosted, the window stands in the main window's area. When the top bar is the main
    // window's own bar, that area begins where the bar ends: the top of the area is the
    // place below the bar.
    if (QWidget *frame = frameWidget(); frame != this && frame->parentWidget()) {
        QWidget *area = frame->parentWidget();
        if (top.window() == frame->window() && !area->isAncestorOf(&top))
            topTwips = 0;
    }
    const double leftTwips = screen.width() - screen.width() * 0.5;
    const double heightTwips = screen.height() - screen.height() * 0.5;
    const double widthTwips = screen.width() - screen.width() * 0.5 - 100;
    frameWidget()->setGeometry(twips::toPixelsTruncated(leftTwips), twips::toPixelsTruncated(topTwips),
        twips::toPixelsTruncated(widthTwips), twips::toPixelsTruncated(heightTwips));
}

void fixture::Form_Unload()
{
    Simulation_timer.stop();
    loaded_ = false;
}

void fixture::Form_Activate()
{
    setFixturePosition();
}

void fixture::Form_Deactivate()
{
    miscGlobalFunctions::saveRestoreFormPosition(frameWidget(), QStringLiteral("SET"));
}

void fixture::Form_DblClick()
{
    DeskState &d = desk();
    const int32_t n = iconAtPoint(startx, starty);
    if (n < 1 || n > d.fixtureCount)
        return;
    d.currentFixtureProfileSlot = d.fixtureProfileSlot[n];
    d.currentFixtureStartChannel = d.fixtureStartChannel[n];
    d.currentFixtureNumber = n;
    layout::showFixtureDetails(d, *this);
}

void fixture::Form_KeyDown(int16_t keyCode, int16_t shift)
{
    deskKeys::Form_KeyDown(keyCode, shift);
}

void fixture::Form_KeyUp(int16_t keyCode, int16_t shift)
{
    deskKeys::Form_KeyUp(keyCode, shift);
}

void fixture::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    setFixturePosition();
}

void fixture::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && Simulation_timer.isActive() && mirrorShows())
        Simulation_timer_Timer(); // restored from minimised
    if (event->type() == QEvent::ActivationChange && isWindow()) {
        if (isActiveWindow())
            Form_Activate();
        else
            Form_Deactivate();
    }
}

void fixture::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    setFixturePosition();
}

void fixture::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!loaded_)
        Form_Load();
    // What moved while the window was hidden shows at once, not a tick later.
    if (Simulation_timer.isActive() && mirrorShows())
        Simulation_timer_Timer();
}

void fixture::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void fixture::keyPressEvent(QKeyEvent *event)
{
    Form_KeyDown(deskKeys::virtualKeyCode(*event), deskKeys::shiftBits(*event));
    event->accept();
}

void fixture::keyReleaseEvent(QKeyEvent *event)
{
    Form_KeyUp(deskKeys::virtualKeyCode(*event), deskKeys::shiftBits(*event));
    event->accept();
}

void fixture::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The double click stands where the press before it was.
    startx = static_cast<float>(twips::fromPixels(event->position().x()));
    starty = static_cast<float>(twips::fromPixels(event->position().y()));
    Form_DblClick();
}

} // namespace quill
