/*
 * Shows video files in one borderless window by stacking two player surfaces of equal size and
 * making visible whichever ones the players mark as visible. The constructor wires the pieces: a
 * media backend is attached to each surface, and the shared playback logic reports back through
 * three callbacks, for visibility, window effects and status text. Files come in through
 * setFileName and leave through the stop calls, while the right-click style menu moves the window
 * between monitors or closes it. The window's place is read once at construction and stored again
 * after moves, on losing activation and on some closes.
 */
#include "maintenance/frmMediaPlayer.h"

#include "core/DeskError.h"
#include "desk/DeskKeyDispatch.h"
#include "engine/frmPlayBackManager.h"
#include "maintenance/frmMonitor.h"
#include "platform/DeskMonitors.h"
#include "platform/QtMediaBackend.h"
#include "platform/TopLevelPlacement.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <exception>

namespace quill {
namespace {

const QString kStatusTopic = QStringLiteral("Video");

QWidget *makeSurface(QWidget *parent, const char *name)
{
    // The picture is stretched to fit, as designed.
    QWidget *s = makeVideoSurface(parent);
    s->setObjectName(QLatin1String(name));
    QPalette pal = s->palette();
    pal.setColor(QPalette::Window, Qt::black);
    s->setPalette(pal);
    // A child widget does not paint its palette's window colour by itself; without this the black
    // set above would not show.
    s->setAutoFillBackground(true);
    return s;
}

} // namespace

frmMediaPlayer &frmMediaPlayer::instance()
{
    return singletonWindow<frmMediaPlayer>();
}

bool frmMediaPlayer::isLoaded()
{
    return !windowSlot<frmMediaPlayer>().isNull();
}

frmMediaPlayer::frmMediaPlayer()
{
    setObjectName(QStringLiteral("frmMediaPlayer"));
    // No frame, not in the task bar, above the desk's windows.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    // The designed place, then the one stored; kept on a monitor that is there now.
    setGeometry(twips::toPixelsRounded(-45, -45, 4680, 3195));
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("GET"));
    // Taken from the screens present at construction; the menu's chooser and placeOnMonitor both
    // count monitors by this same list.
    monitorList_ = std::make_unique<clsMonitors>(currentScreenLayout());
    placeTopLevelWindow(*this);

    surface1_ = makeSurface(this, "MediaPlayer1");
    surface2_ = makeSurface(this, "MediaPlayer2");
    // Presses land on the surfaces, which cover the whole window, so they are caught here before
    // the surfaces handle them.
    for (QWidget *s : {surface1_, surface2_})
        s->installEventFilter(this);
    MediaPlayer1.attach(makeMediaBackend(surface1_));
    MediaPlayer2.attach(makeMediaBackend(surface2_));
    // The surfaces follow the Visible flags only when showPlayers runs, so each reported change
    // has to call it.
    players_.visibilityChanged = [this] { showPlayers(); };
    players_.applyToWindow = [this](const VideoPlayers::WindowEffect &e) { apply(e); };
    players_.report = [](const QString &line) { miscGlobalFunctions::showStatusRemark(kStatusTopic, line); };

    clkMenu = new QMenu(QStringLiteral("menu"), this);
    clkMenu->setObjectName(QStringLiteral("clkMenu"));
    clkVideoOptions
        = clkMenu->addAction(QStringLiteral("Video Options"), this, &frmMediaPlayer::clkVideoOptions_Click);
    clkCloseWindow = clkMenu->addAction(
        QStringLiteral("Close Video Window"), this, &frmMediaPlayer::clkCloseWindow_Click);
    clkMoveWindow
        = clkMenu->addAction(QStringLiteral("Move Window"), this, &frmMediaPlayer::clkMoveWindow_Click);
    showPlayers();
}

// The body runs before the members are destroyed, and the surfaces, being child widgets, go last
// of all, so both players can still let go of their backends here.
frmMediaPlayer::~frmMediaPlayer()
{
    // The players' callbacks point into this window.
    MediaPlayer1.attach(nullptr);
    MediaPlayer2.attach(nullptr);
}

void frmMediaPlayer::showPlayers()
{
    surface1_->setGeometry(rect());
    surface2_->setGeometry(rect());
    surface1_->setVisible(MediaPlayer1.Visible);
    surface2_->setVisible(MediaPlayer2.Visible);
}

void frmMediaPlayer::setFileName(const QString &fileName, const QString &theSequence)
{
    try {
        players_.setFileName(fileName, theSequence);
    } catch (const std::exception &e) {
        // The pointer form of the cast gives null for any other exception, which then falls back
        // to its what() text. Nothing derived from std::exception reaches the caller.
        const auto *de = dynamic_cast<const DeskError *>(&e);
        // A step command calls this from inside the output tick.
        frmPlayBackManager::instance().reportToOperator(QStringLiteral("SetFileName MEdiaPlayer: ")
            + (de ? de->description() : QString::fromLocal8Bit(e.what())));
    }
}

void frmMediaPlayer::checkIfINeedToStopVideo(const QString &sequenceName)
{
    players_.checkIfINeedToStopVideo(sequenceName);
}

// Carries out what the player logic asks of the window. The caption is cleared before a new one is
// set, so an effect holding both ends with the new caption, and an empty caption alone leaves the
// title as it is.
void frmMediaPlayer::apply(const VideoPlayers::WindowEffect &effect)
{
    if (effect.clearCaption)
        setWindowTitle(QString());
    if (!effect.caption.isEmpty())
        setWindowTitle(effect.caption);
    if (effect.minimise)
        showMinimized();
    if (effect.showAndFocus) {
        if (!isVisible())
            show();
        setFocus();
    }
    miscGlobalFunctions::showStatusRemark(kStatusTopic, QString());
}

void frmMediaPlayer::setCaptionBar(bool shown)
{
    // Read first, because setWindowFlags hides a window that is showing; it is shown again below
    // only if it was visible before.
    const bool visible = isVisible();
    Qt::WindowFlags f = windowFlags();
    f.setFlag(Qt::FramelessWindowHint, !shown);
    f.setFlag(Qt::WindowTitleHint, shown);
    setWindowFlags(f);
    if (visible)
        show();
}

void frmMediaPlayer::savePlace()
{
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
}

void frmMediaPlayer::placeOnMonitor(int n)
{
    // A null monitor ends the call before anything moves, so the stored place stays as well.
    const clsMonitor *m = monitorList_->monitor(n);
    if (!m)
        return;
    // A maximised, minimised or full-screen window is brought back to its normal state before it
    // is given a new position.
    if (isMaximized() || isMinimized() || isFullScreen())
        showNormal();
    const QRect full = m->full();
    if (fullScreen) {
        setCaptionBar(false);
        setGeometry(full);
    } else {
        setCaptionBar(true);
        // Centres without resizing: on a monitor starting at 1920 and 1920 wide, a window 320 wide
        // gets its left edge at 1920 + 800 = 2720.
        move(full.left() + (full.width() - width()) / 2, full.top() + (full.height() - height()) / 2);
        // A window manager's frame stays on that monitor's work area too.
        placeTopLevelWindow(*this);
    }
    savePlace();
}

void frmMediaPlayer::clkVideoOptions_Click()
{
    const int n = frmMonitor::ShowMonitorDialog(*monitorList_, QStringLiteral("Choose a monitor"),
        QStringLiteral("Virtual Desktop"), this, fullScreen);
    if (n == 0)
        return;
    // The chooser has already written fullScreen by now, and placeOnMonitor reads it to choose
    // between covering and centring.
    placeOnMonitor(n);
    show();
    raise();
}

void frmMediaPlayer::clkCloseWindow_Click()
{
    players_.stopBoth();
    // The next use loads it anew: its own monitor list, its stored place, both players
    // as designed.
    close();
    // This runs from an action the window itself owns, so the deletion waits until control is back
    // in the event loop.
    deleteLater();
}

void frmMediaPlayer::clkMoveWindow_Click()
{
    showNormal();
    // A frameless window has no title bar to drag, so moving it by hand needs the caption.
    setCaptionBar(true);
}

void frmMediaPlayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showPlayers();
}

void frmMediaPlayer::mousePressEvent(QMouseEvent *event)
{
    clkMenu->popup(event->globalPosition().toPoint());
}

bool frmMediaPlayer::eventFilter(QObject *watched, QEvent *event)
{
    // A click with any button on either player opens the menu too.
    if ((watched == surface1_ || watched == surface2_) && event->type() == QEvent::MouseButtonPress) {
        clkMenu->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        // Stops the press here; passed on, it could travel from the surface to its parent and open
        // the menu a second time through mousePressEvent.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmMediaPlayer::keyPressEvent(QKeyEvent *event)
{
    // The desk's keys work while the video window has the focus.
    deskKeys::Form_KeyDown(deskKeys::virtualKeyCode(*event), deskKeys::shiftBits(*event));
}

void frmMediaPlayer::keyReleaseEvent(QKeyEvent *event)
{
    deskKeys::Form_KeyUp(deskKeys::virtualKeyCode(*event), deskKeys::shiftBits(*event));
}

void frmMediaPlayer::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Saves when the window stops being the active one, which also catches a move made by dragging
    // the caption. A hidden window is skipped.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        savePlace();
}

void frmMediaPlayer::closeEvent(QCloseEvent *event)
{
    if (players_.videoLoaded || fullScreen)
        savePlace();
    QWidget::closeEvent(event);
}

} // namespace quill
