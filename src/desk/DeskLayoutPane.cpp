// How the button desk lays itself out: its size from the screen (normal or expanded, the
// size icon at the bottom edge), the frame of the page tabs, the bottom strip with the
// tap-sync controls and the icon that hides it, the "New Button Area" corner and the
// background picture of the program folder. Places are twips of the desk's inside.
#include "desk/DeskLayoutPane.h"

#include "desk/frmSequenceShortcuts.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/Notices.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskBottomTools.h"
#include "desk/model/DeskPages.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/DeskMonitors.h"
#include "platform/VbColour.h"
#include "platform/WrappedCaption.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/WindowPlacement.h"
#include "show/WindowRegistry.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>

namespace quill {

namespace {

// Design places and sizes, twips.
constexpr int kSizeIconWidth = 810;
constexpr int kSizeIconHeight = 720;
constexpr int kNewButtonWidth = 1275;
constexpr int kNewButtonHeight = 1305;
constexpr double kNormalHeight = 0.625;
constexpr double kExpandedHeight = 0.84;

QRect px(int left, int top, int width, int height)
{
    return twips::toPixelsRounded(left, top, width, height);
}

// The primary monitor, twips.
QSize screenTwips()
{
    return primaryMonitorTwips();
}

} // namespace

DeskLayoutPane::DeskLayoutPane(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

void DeskLayoutPane::createLayoutControls()
{
    Shape1 = new FilledShape(&desk_, -1, 4, 8);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->lower();

    bottomTools = new DeskBottomTools(desk_);

    cmdSizeUpDown = new QToolButton(&desk_);
    cmdSizeUpDown->setObjectName(QStringLiteral("cmdSizeUpDown"));
    cmdSizeUpDown->setToolTip(QStringLiteral("Expand or shrink the button desk"));
    cmdSizeUpDown->resize(px(0, 0, kSizeIconWidth, kSizeIconHeight).size());
    QObject::connect(cmdSizeUpDown, &QToolButton::clicked, &desk_, [this] { cmdSizeUpDown_Click(); });

    lblNewButton = new QLabel(QStringLiteral("New Button Area"), &desk_);
    lblNewButton->setObjectName(QStringLiteral("lblNewButton"));
    lblNewButton->setAlignment(Qt::AlignCenter);
    lblNewButton->setWordWrap(true);
    QPalette pal = lblNewButton->palette();
    pal.setColor(QPalette::WindowText, fromColourNumber(0xC0C0C0));
    lblNewButton->setPalette(pal);
    lblNewButton->setAutoFillBackground(false);
    lblNewButton->resize(px(0, 0, kNewButtonWidth, kNewButtonHeight).size());
    // The corner is part of the page: clicks there reach the desk's own handlers.
    lblNewButton->setAttribute(Qt::WA_TransparentForMouseEvents);

    cmdCreateButtonGroup = new ButtonPlus(QStringLiteral("Group Buttons"), &desk_);
    cmdCreateButtonGroup->setObjectName(QStringLiteral("cmdCreateButtonGroup"));
    cmdCreateButtonGroup->setThemeColor(16512);
    cmdCreateButtonGroup->hide();
}

void DeskLayoutPane::hostInMainWindow()
{
    if (desk_.parentWidget())
        return;
    QMdiSubWindow *frame = frmPlayBackManager::instance().workspace()->addSubWindow(
        &desk_, Qt::SubWindow | Qt::FramelessWindowHint);
    // No system menu either: it would move, size, minimise and close the desk from the keys.
    frame->setSystemMenu(nullptr);
    refuseClose(*frame);
}

// The desk's outside as the arrangement measures it: the child window's frame when the
// main window hosts it, from the main window's inside.
static QRect deskPlaceTwips(const QWidget &deskWindow)
{
    const QWidget *frame = qobject_cast<QMdiSubWindow *>(deskWindow.parentWidget());
    if (frame) {
        const frmPlayBackManager &manager = frmPlayBackManager::instance();
        const QPoint origin = manager.workspace()->viewport()->mapTo(&manager, QPoint(0, 0));
        const QRect g = frame->geometry().translated(origin);
        return {twips::fromPixels(g.x()), twips::fromPixels(g.y()), twips::fromPixels(g.width()),
            twips::fromPixels(g.height())};
    }
    const QRect g = deskWindow.geometry();
    return {twips::fromPixels(g.x()), twips::fromPixels(g.y()), twips::fromPixels(g.width()),
        twips::fromPixels(g.height())};
}

bool frmSequenceShortcuts::expandedLayoutStored()
{
    return DeskBottomTools::storedTrue(QStringLiteral("expandShortcutWindow"));
}

void DeskLayoutPane::sizeForm()
{
    const bool expanded = desk_.expandedLayoutStored();
    const QSize screen = screenTwips();
    QRect place = deskPlaceTwips(desk_);
    const bool dual = frmTop::getDualMode() && desk_.dualViewMode;
    if (!dual) {
        place.setWidth(basic::clng(screen.width() * 0.995));
        // Right under the top bar, where the main window has one.
        int top = 0;
        if (QWidget *bar = windowsNamed(QStringLiteral("frmTop")).value(0); bar && bar->parentWidget())
            top = twips::fromPixels(bar->mapTo(bar->window(), QPoint(0, 0)).y() + bar->height());
        place.moveTop(top);
    }
    place.setHeight(basic::clng(screen.height() * (expanded ? kExpandedHeight : kNormalHeight)));
    if (desk_.parentWidget() || desk_.isVisible())
        placeOnScreen(
            desk_, twips::toPixelsRounded(place.left(), place.top(), place.width(), place.height()));
    else
        desk_.resize(twips::toPixelsRounded(0, 0, place.width(), place.height()).size());
    desk_.pageTabs->layoutTabs();
    showExpandIcons();
}

void DeskLayoutPane::showExpandIcons()
{
    if (!lblNewButton)
        return;
    const int W = twips::fromPixels(desk_.width());
    const int H = twips::fromPixels(desk_.height());
    lblNewButton->setGeometry(
        px(W - kNewButtonWidth, H - kNewButtonHeight, kNewButtonWidth, kNewButtonHeight));
    cmdSizeUpDown->setGeometry(
        px(W / 2 - kSizeIconWidth / 2, H - kSizeIconHeight, kSizeIconWidth, kSizeIconHeight));
    const int screenH = screenTwips().height();
    const bool canExpand = H <= basic::clng(screenH * kNormalHeight);
    cmdSizeUpDown->setArrowType(canExpand ? Qt::DownArrow : Qt::UpArrow);
    lblNewButton->show();
    cmdSizeUpDown->show();
    // The corner lies under the buttons, the frame line of the tabs and the group
    // rectangles: a new button lands inside it and must be seen there, and while it
    // flashes the corner rings the button instead of covering it.
    lblNewButton->lower();
    if (Shape1)
        Shape1->lower();
    cmdSizeUpDown->raise();
}

void DeskLayoutPane::cmdSizeUpDown_Click()
{
    if (DeskBottomTools::layoutLocked())
        return;
    const int screenH = screenTwips().height();
    const int H = deskPlaceTwips(desk_).height();
    DeskBottomTools::store(QStringLiteral("expandShortcutWindow"), H <= basic::clng(screenH * kNormalHeight));
    sizeForm();
}

void DeskLayoutPane::loadBackImage()
{
    const QString folder = programFolder();
    for (const char *name : {"background.jpg", "background.bmp"}) {
        const QString file = QDir(folder).filePath(QLatin1String(name));
        if (!QFileInfo::exists(file))
            continue;
        QPixmap picture;
        if (!picture.load(file))
            throw DeskError(QStringLiteral("Invalid picture (%1)").arg(file));
        backGroundImage = picture;
        desk_.backgroundOverride = true;
        desk_.update();
        return;
    }
}

void frmSequenceShortcuts::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (deskLayout->backGroundImage.isNull())
        return;
    // At its own size from the top left corner, under the buttons.
    QPainter p(this);
    p.drawPixmap(0, 0, deskLayout->backGroundImage);
}

} // namespace quill
