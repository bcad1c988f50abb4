#include "cuelist/frmPlayBackControl.h"

#include "cuelist/PlaybackLevelDisplay.h"

#include "core/DeskState.h"
#include "core/RecordCodec.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/DeskComposition.h"
#include "show/WindowRegistry.h"
#include "show/clsScrolling.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <iterator>

namespace quill {

frmPlayBackControl::frmPlayBackControl(std::shared_ptr<PlaybackSet::Entry> entry, QWidget *parent)
    : QMdiSubWindow(parent)
    , entry_(std::move(entry))
    , cuelist_(entry_->cuelist)
    , engine_(entry_->engine)
{
    entry_->handler = this;
    entry_->transportView = &transportShown_;
    setObjectName(QStringLiteral("frmPlayBackControl"));
    // A frame with the playback's caption, to tell it from the windows around it and to
    // move it by; no close, minimise or maximise box: a playback lives until the registry
    // unloads it.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral(" "));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(twips::toPixelsTruncated(11535), twips::toPixelsTruncated(5010));
    createControls();
    levelDisplay_ = std::make_unique<LevelDisplay>(*this);
    entry_->levelView = levelDisplay_.get();
    transport->followMasters();
    Form_Load();
    hide();
    designPlace_ = pos();
}

frmPlayBackControl::~frmPlayBackControl()
{
    // The playback ends with its window, however the window goes.
    entry_->handler = nullptr;
    entry_->transportView = nullptr;
    entry_->levelView = nullptr;
    playbackSet().remove(entry_.get());
    // A shortcut button reports losing the focus to this window, and the workspace's
    // teardown of the window takes the focus away: the buttons go first, while the
    // window they report to is still whole.
    for (QPushButton *b : shortcutButtons)
        delete b;
    shortcutButtons.clear();
}

void frmPlayBackControl::createControls()
{
    auto *body = new QWidget(this);
    setWidget(body);
    // The transport first: the record buttons between its buttons come after it, and take
    // their places in the focus chain below.
    transport = std::make_unique<PlaybackTransportPane>(*this, body);
    optMode = transport->optMode;
    chkUseMotionfade = transport->chkUseMotionfade;
    cmbBeatSync = transport->cmbBeatSync;
    auto button = [body](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, body);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmdRecordScene = button("cmdRecordScene", QStringLiteral("Rec"));
    cmdRecordAndAddScene = button("cmdRecordAndAddScene", QStringLiteral("Rec+"));
    QWidget::setTabOrder(transport->cmdFoward, cmdRecordScene);
    QWidget::setTabOrder(cmdRecordScene, cmdRecordAndAddScene);
    QWidget::setTabOrder(cmdRecordAndAddScene, transport->cmdBlackOut);

    txtSceneName = new QLineEdit(body);
    txtSceneName->setObjectName(QStringLiteral("txtSceneName"));
    txtSceneName->hide();
    msfgSequenceDetail = new QTableWidget(body);
    msfgSequenceDetail->setObjectName(QStringLiteral("msfgSequenceDetail"));
    frmShorstcuts = new QFrame(body);
    frmShorstcuts->setObjectName(QStringLiteral("frmShorstcuts"));
    VScroll1 = new QScrollBar(Qt::Vertical, frmShorstcuts);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(0, 10000);
    VScroll1->setSingleStep(50);
    VScroll1->setPageStep(700);
    HScroll1 = new QScrollBar(Qt::Horizontal, frmShorstcuts);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));

    connect(cmdRecordScene, &QPushButton::clicked, this, &frmPlayBackControl::cmdRecordScene_Click);
    connect(
        cmdRecordAndAddScene, &QPushButton::clicked, this, &frmPlayBackControl::cmdRecordAndAddScene_Click);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int) { VScroll1_Change(); });
    createMenus();
    createShortcutTemplate();
    connect(msfgSequenceDetail, &QTableWidget::cellClicked, this, [this] { msfgSequenceDetail_Click(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int) { HScroll1_Change(); });
    layOutControls();
    watchForDeskEvents(this);
}

namespace {

// The shortcut frame's width and the client area's height as designed, in twips.
constexpr int kDesignFrameWidth = 7605;
constexpr int kDesignHeight = 5010;

} // namespace

void frmPlayBackControl::layOutControls()
{
    transport->layOut();
    cmdRecordScene->setGeometry(PlaybackTransportPane::secondRowButtonPlace(2));
    cmdRecordAndAddScene->setGeometry(PlaybackTransportPane::secondRowButtonPlace(3));

    // The grid's row 0 is its heading and column 0 numbers the steps, as the desk's grid
    // always had them: the table's own headers would only repeat them.
    msfgSequenceDetail->horizontalHeader()->hide();
    msfgSequenceDetail->verticalHeader()->hide();
    msfgSequenceDetail->verticalHeader()->setDefaultSectionSize(twips::toPixelsRounded(285));
    msfgSequenceDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns keep the desk's widths in twips; a small font lets their headings fit.
    QFont gridFont(QStringLiteral("Arial"));
    gridFont.setPointSizeF(7);
    msfgSequenceDetail->setFont(gridFont);
    msfgSequenceDetail->setTextElideMode(Qt::ElideNone);
    msfgSequenceDetail->setWordWrap(true);
    // The horizontal bar lies along the frame's bottom edge, out of sight, and is disabled
    // as designed: the frame scrolls up and down only.
    HScroll1->setEnabled(false);
    HScroll1->hide();
    // As designed, the frame reaches 45 twips short of the window's right edge; the first
    // resize gives it the 100 twips of every later one.
    placeGridAndFrame(kDesignFrameWidth, kDesignHeight);
}

void frmPlayBackControl::setMyPlayBackNumber(int32_t numberToSetTo)
{
    if (numberToSetTo >= 1 && numberToSetTo <= 8) {
        isMainPlayback = true;
        deskSlot = numberToSetTo;
    } else {
        deskSlot = 1;
    }
    myPlaybackNumber = numberToSetTo;
    engine_.renumber(numberToSetTo);
    playbacklevels::setFadeTimeFader(entry(), 1000);
    // Kept out of sight until its window settings place it: a hidden window is enough.
    hide();
    // The workspace has just put the window where it overlaps the fewest others; that is
    // no place given to it. Taken as the window's own (moved, so the workspace's first
    // showing does not place it again), it lets the first showing tell a place given
    // since, a workspace file's or a drag, from the workspace's.
    move(pos());
    designPlace_ = pos();
}

void frmPlayBackControl::unloadWindow()
{
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
    auto &manager = frmPlayBackManager::instance();
    miscGlobalFunctions::saveRestoreFormPosition(&manager, QStringLiteral("SET"));
    manager.playbackWindowUnloaded(this);
    engine_.pause();
    // The playback's levels leave the output with it.
    clearValues();
    hide();
    deleteLater();
}

void frmPlayBackControl::setCaption(const QString &theCaption)
{
    setWindowTitle(theCaption);
    originalHeading = theCaption;
}

clsPalettePreset &frmPlayBackControl::palettePreset()
{
    clsPalettePreset &presets = entry_->presets;
    if (presets.myPlayback == 0)
        presets.myPlayback = myPlaybackNumber;
    return presets;
}

clsSoundToMatrix &frmPlayBackControl::soundToMatrix()
{
    if (!soundToMatrix_)
        soundToMatrix_ = std::make_unique<clsSoundToMatrix>(tickEngines().soundToMatrix);
    return *soundToMatrix_;
}

clsScrolling &frmPlayBackControl::shortcutScroller()
{
    if (!shortcutScroller_)
        shortcutScroller_ = std::make_unique<clsScrolling>();
    return *shortcutScroller_;
}

void frmPlayBackControl::reDimForStepCount(int32_t, int32_t &n)
{
    n += 5;
    if (!playbackentry::growStepTables(entry(), n - 5))
        return;
    if (cuelist_.stepCount() == 0) {
        // The output goes into the first scene's place; sizing makes no step of it.
        sizingEmptyCuelist_ = true;
        recordScene(false);
        sizingEmptyCuelist_ = false;
    }
}

QString frmPlayBackControl::commandTypeName(int32_t step) const
{
    return cuelist_.commandTypeName(step);
}

void frmPlayBackControl::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    if (!placed_)
        takeFirstPlace();
}

void frmPlayBackControl::placeBesideThePanel()
{
    if (!isVisible())
        return;
    if (!placed_)
        takeFirstPlace();
    // Programming Mode shows the fixture layout over the workspace's windows; a playback
    // window standing over the layout's lower part would be out of reach beneath it.
    raise();
}

void frmPlayBackControl::takeFirstPlace()
{
    QMdiArea *area = mdiArea();
    if (!area)
        return;
    // The frame and title bar go round the controls' design area.
    const QSize design(twips::toPixelsTruncated(11535), twips::toPixelsTruncated(5010));
    const QMargins frame = contentsMargins();
    if (widget() && widget()->size() != design)
        resize(design.grownBy(frame));
    // A place given before the first show (a workspace file's), or a drag since, is the
    // operator's.
    if (pos() != designPlace_) {
        placed_ = true;
        return;
    }
    // The workspace lays a window shown for the first time over the others, in Programming
    // Mode over the control palette. Taken instead: the room under the programming panel,
    // else the workspace's right edge just above the panel (over the fixture layout's
    // lower part, clear of the palette and the panel).
    const QRect room = area->viewport()->rect();
    QList<QRect> keepClear;
    QRect panel;
    QRect palette;
    for (QMdiSubWindow *other : area->subWindowList()) {
        if (other == this || !other->isVisible() || !other->widget())
            continue;
        const QString name = other->widget()->objectName();
        if (name == QLatin1String("Main"))
            panel = other->geometry();
        if (name == QLatin1String("frmPalettes"))
            palette = other->geometry();
        if (name == QLatin1String("Main") || name == QLatin1String("frmPalettes"))
            keepClear << other->geometry();
    }
    // Shown while the panel is not (a desk button played on it in Playback Mode): placed once
    // Programming Mode shows the panel and the palette it must keep clear of.
    if (panel.isNull())
        return;
    placed_ = true;
    const QSize outer = frameSize();
    const QRect candidates[] = {QRect(QPoint(room.left(), panel.bottom() + 1), outer),
        QRect(QPoint(room.right() + 1 - outer.width(), panel.top() - outer.height()), outer)};
    for (const QRect &c : candidates) {
        const bool clear = std::none_of(
            keepClear.cbegin(), keepClear.cend(), [&c](const QRect &r) { return r.intersects(c); });
        if (room.contains(c) && clear) {
            move(c.topLeft());
            return;
        }
    }
    // A screen too narrow for both side by side (1280 pixels): at the right edge above the
    // panel, as wide as the room right of the palette leaves; the scene grid narrows with
    // the window and scrolls its columns. Narrower than the controls' column and the grid's
    // first columns, it keeps its size over the palette's right-hand part.
    const QRect &last = candidates[std::size(candidates) - 1];
    constexpr int kNarrowestTwips = 8500;
    const int beside = room.right() - palette.right();
    const int narrowest = twips::toPixelsRounded(kNarrowestTwips) + frame.left() + frame.right();
    if (!palette.isNull() && beside >= narrowest && beside < outer.width()) {
        const QRect narrow(QPoint(palette.right() + 1, last.top()), QSize(beside, outer.height()));
        if (room.contains(narrow) && !narrow.intersects(panel)) {
            setGeometry(narrow);
            return;
        }
    }
    if (room.contains(last))
        move(last.topLeft());
}

} // namespace quill
