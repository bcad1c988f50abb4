/*
 * Builds and runs the tools at the desk's bottom edge: the tap-tempo frame on its backing shape,
 * and the arrow button that folds them away. The constructor creates the widgets and fixes some
 * sizes, and layoutBottomStrip then places them from the desk's current height. Whether the strip
 * is folded is held in the ini file rather than in a member, so a click on the arrow stores the
 * new state first and then lays the strip out from it. The auto-pilot strip is shown or hidden in
 * the same pass. Taps and trigger settings go to the shared BeatDetect instance.
 */
#include "desk/DeskBottomTools.h"

#include "desk/model/DeskPages.h"

#include "core/miscGlobalFunctions.h"
#include "desk/DeskAutoPilotPane.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/SoundToLight.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "platform/WrappedCaption.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/WindowPlacement.h"

#include <QFrame>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace quill {

namespace {

// Design places and sizes, twips.
constexpr int kStripLeft = 135;
constexpr int kStripHeight = 795;
constexpr int kStripFromBottom = deskPages::kBottomStripFromBottom;
constexpr int kTapSyncWidth = 3930;
constexpr int kShowHideWidth = 720;
constexpr int kShowHideHeight = 810;

// Takes twips and gives pixels. Callers that need just a place or a size pass zeros for the rest
// and use topLeft() or size() of the result.
QRect px(int left, int top, int width, int height)
{
    return twips::toPixelsRounded(left, top, width, height);
}

} // namespace

FilledShape::FilledShape(QWidget *parent, int32_t fill, int borderWidth, int radius)
    : QWidget(parent)
    , fill_(fill)
    , border_(borderWidth)
    , radius_(radius)
{
    // Mouse events pass through the shape to whatever lies beneath it, so it stays pure
    // decoration.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FilledShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is drawn centred on its path, so the rectangle shrinks by half the border on each
    // side. With a border of 2 it moves in 1 pixel, and the outline is not clipped at the widget's
    // edge.
    const QRectF r = QRectF(rect()).adjusted(border_ / 2.0, border_ / 2.0, -border_ / 2.0, -border_ / 2.0);
    p.setPen(QPen(QColor(128, 128, 128), border_));
    // A negative fill number draws the outline alone.
    p.setBrush(fill_ < 0 ? QBrush(Qt::NoBrush) : QBrush(fromColourNumber(fill_)));
    p.drawRoundedRect(r, radius_, radius_);
}

// The desk is the QObject parent of this object and the widget parent of the shape, the frame and
// the arrow button, so Qt deletes them with the desk.
DeskBottomTools::DeskBottomTools(frmSequenceShortcuts &desk)
    : QObject(&desk)
    , desk_(desk)
{
    autoDMXShape = new FilledShape(&desk_, 0x404040, 2, 0);
    autoDMXShape->setObjectName(QStringLiteral("autoDMXShape"));

    frmTapSync = new QFrame(&desk_);
    frmTapSync->setObjectName(QStringLiteral("frmTapSync"));
    setColours(frmTapSync, 0x000000, 0xFFFFFF);
    frmTapSync->resize(px(0, 0, kTapSyncWidth, kStripHeight).size());
    cmdTap = new ButtonPlus(QStringLiteral("Tap Sync"), frmTapSync);
    cmdTap->setObjectName(QStringLiteral("cmdTap"));
    cmdTap->setToolTip(QStringLiteral("Tap to the Beat or press the END key on your keyboard to activate"));
    cmdTap->setGeometry(px(45, 45, 1590, 690));
    optAll[0] = new QRadioButton(QStringLiteral("Global"), frmTapSync);
    optAll[1] = new QRadioButton(QStringLiteral("Audio Only"), frmTapSync);
    optAll[0]->setGeometry(px(1665, 45, 1320, 375));
    optAll[1]->setGeometry(px(1665, 420, 1320, 375));
    for (QRadioButton *o : optAll) {
        QPalette pal = o->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        o->setPalette(pal);
    }
    optAll[0]->setObjectName(QStringLiteral("optAll_0"));
    optAll[1]->setObjectName(QStringLiteral("optAll_1"));
    optAll[desk_.optAllGlobal ? 0 : 1]->setChecked(true);
    // The two radio buttons share a parent and so exclude each other. Choosing either one toggles
    // the first, which makes this single connection enough. It is made after the initial
    // setChecked, so setting up does not write back to the desk.
    connect(optAll[0], &QRadioButton::toggled, this, [this](bool on) { desk_.optAllGlobal = on; });
    cmdSettings = new WrappedCaption<ButtonPlus>(QStringLiteral("Trigger Settings"), frmTapSync);
    cmdSettings->setObjectName(QStringLiteral("cmdSettings"));
    cmdSettings->setToolTip(QStringLiteral("Activate audio input and adjust other settings"));
    cmdSettings->setThemeColor(0x40C0);
    cmdSettings->setGeometry(px(3015, 45, 870, 690));
    connect(cmdTap, &QPushButton::clicked, this, [this] { cmdTap_Click(); });
    connect(cmdSettings, &QPushButton::clicked, this, [this] { cmdSettings_Click(); });

    cmdShowHideBottom = new QToolButton(&desk_);
    cmdShowHideBottom->setObjectName(QStringLiteral("cmdShowHideBottom"));
    cmdShowHideBottom->setToolTip(QStringLiteral("Hide or show the bottom tools"));
    cmdShowHideBottom->resize(px(0, 0, kShowHideWidth, kShowHideHeight).size());
    connect(cmdShowHideBottom, &QToolButton::clicked, this, [this] { cmdShowHideBottom_Click(); });
}

bool DeskBottomTools::storedTrue(const QString &section)
{
    // A missing key reads as "False". Case and surrounding blanks are ignored, so " TRUE " counts
    // as true, and any other text counts as false.
    return miscGlobalFunctions::readIniString(
               iniFilePath(), section, QStringLiteral("value"), QStringLiteral("False"))
               .trimmed()
               .compare(QStringLiteral("True"), Qt::CaseInsensitive)
        == 0;
}

void DeskBottomTools::store(const QString &section, bool value)
{
    // Written behind: a click on the desk during the show never waits for the disk.
    miscGlobalFunctions::writeIniStringBehind(iniFilePath(), section, QStringLiteral("value"),
        value ? QStringLiteral("True") : QStringLiteral("False"));
}

// In these two user modes the arrow button leaves the strip as it is.
bool DeskBottomTools::layoutLocked()
{
    const QString mode = Main::instance().userMode;
    return mode == QStringLiteral("Playback Only") || mode == QStringLiteral("User Only");
}

void DeskBottomTools::layoutBottomStrip()
{
    // The group, reset and mode buttons stay hidden: the top bar's Playback Mode strip
    // offers grouping, page reset and the button mode.
    for (QWidget *w : std::initializer_list<QWidget *> {
             desk_.buttonMenu->cmdLockorStack, desk_.deskLayout->cmdCreateButtonGroup})
        if (w)
            w->hide();
    // The height is turned into twips so that the whole layout is reckoned in one unit, and px
    // rounds to pixels only at the end.
    const int H = twips::fromPixels(desk_.height());
    const int stripTop = H - kStripFromBottom;
    const int tapLeft = kStripLeft + 10;
    frmTapSync->move(px(tapLeft, stripTop, 0, 0).topLeft());
    // With tapLeft at 145 this gives 3930 + 145 - 110 = 3965, so the shape spans 135 to 4100 and
    // the frame, 145 to 4075, lies within it.
    const int stripWidth = kTapSyncWidth + tapLeft - 110;
    autoDMXShape->setGeometry(px(kStripLeft, stripTop, stripWidth, kStripHeight));
    const int iconTop = stripTop - 10;
    const bool hidden = storedTrue(QStringLiteral("HideBottomTools"));
    frmTapSync->setVisible(!hidden);
    autoDMXShape->setVisible(!hidden);
    // Folded, the arrow button moves to the desk's left edge. Otherwise it stands at the shape's
    // right end, at 135 + 3965 = 4100 twips.
    cmdShowHideBottom->setGeometry(
        px(hidden ? 0 : kStripLeft + stripWidth, iconTop, kShowHideWidth, kShowHideHeight));
    cmdShowHideBottom->setArrowType(hidden ? Qt::RightArrow : Qt::LeftArrow);
    cmdShowHideBottom->show();
    // The order matters: each raise puts its widget on top, so the shape must come first or it
    // would cover the tap frame.
    autoDMXShape->raise();
    frmTapSync->raise();
    cmdShowHideBottom->raise();
    desk_.frmAutoPilot->layoutAutoPilotStrip(!hidden);
}

void DeskBottomTools::cmdShowHideBottom_Click()
{
    if (layoutLocked())
        return;
    // A visible frame means this click hides it, so "True" is stored. This must precede the
    // layout, which reads the same key back at once.
    store(QStringLiteral("HideBottomTools"), frmTapSync->isVisible());
    layoutBottomStrip();
}

void DeskBottomTools::cmdSettings_Click()
{
    BeatDetect &trigger = BeatDetect::instance();
    // The button works as a switch: a second press hides the window and restores the caption.
    if (trigger.isShown()) {
        trigger.hideWindow();
        cmdSettings->setText(QStringLiteral("Trigger Settings"));
        cmdSettings->setThemeColor(0x4080);
        return;
    }
    // At the left edge of the tap-tempo frame, in the main window's work area where both
    // windows stand.
    const QWidget *area = trigger.parentWidget() ? trigger.parentWidget()->parentWidget() : nullptr;
    // The difference of two global positions is the frame's left edge within the work area: 500 on
    // screen in an area starting at 200 gives 300. Without an area the screen position is used as
    // it is.
    const int left
        = frmTapSync->mapToGlobal(QPoint(0, 0)).x() - (area ? area->mapToGlobal(QPoint(0, 0)).x() : 0);
    // Inside an MDI area the desk's subwindow, with its title bar and border, is passed on;
    // otherwise the desk itself.
    const QWidget *deskFrame
        = qobject_cast<QMdiSubWindow *>(desk_.parentWidget()) ? desk_.parentWidget() : &desk_;
    trigger.showWindow(left, deskFrame);
    cmdSettings->setText(QStringLiteral("Press to Hide"));
    cmdSettings->setThemeColor(0xFF);
}

void DeskBottomTools::cmdTap_Click()
{
    BeatDetect::instance().cmdBPM_Click();
}

} // namespace quill
