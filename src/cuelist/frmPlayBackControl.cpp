#include "cuelist/frmPlayBackControl.h"

#include "cuelist/PlaybackGridPane.h"
#include "cuelist/PlaybackLevelDisplay.h"
#include "cuelist/PlaybackMenusPane.h"
#include "cuelist/PlaybackShortcutPane.h"
#include "cuelist/PlaybackWindowEvents.h"

#include "core/DeskState.h"
#include "core/RecordCodec.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/model/PlaybackEntryCaption.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/PlaybackEntryRecording.h"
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
    entry_->sceneView = &scenesShown_;
    setObjectName(QStringLiteral("frmPlayBackControl"));
    // A frame with the playback's caption, to tell it from the windows around it and to
    // move it by; no close, minimise or maximise box: a playback lives until the registry
    // unloads it.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(entry_->caption);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(twips::toPixelsTruncated(11535), twips::toPixelsTruncated(5010));
    createControls();
    levelDisplay_ = std::make_unique<LevelDisplay>(*this);
    entry_->levelView = levelDisplay_.get();
    transport->followMasters();
    // The entry comes set up (PlaybackSet::create): the window only shows it.
    Form_Load();
    hide();
    events->keepDesignPlace();
}

frmPlayBackControl::~frmPlayBackControl()
{
    // The playback ends with its window, however the window goes.
    entry_->handler = nullptr;
    entry_->transportView = nullptr;
    entry_->sceneView = nullptr;
    entry_->levelView = nullptr;
    playbackSet().remove(entry_.get());
    // A shortcut button reports losing the focus to this window, and the workspace's
    // teardown of the window takes the focus away: the buttons go first, while the
    // window they report to is still whole.
    for (QPushButton *b : shortcutButtons)
        delete b;
    shortcutButtons.clear();
    // Nor does anything the teardown tells the controls reach the window's event handling.
    delete events;
    events = nullptr;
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

    grid = new PlaybackGridPane(*this, body);
    txtSceneName = grid->txtSceneName;
    msfgSequenceDetail = grid->msfgSequenceDetail;
    events = new PlaybackWindowEvents(*this);
    menus = new PlaybackMenusPane(*this);
    frmShorstcuts = new PlaybackShortcutPane(*this, shortcutButtons, body);
    VScroll1 = frmShorstcuts->VScroll1;
    HScroll1 = frmShorstcuts->HScroll1;

    connect(cmdRecordScene, &QPushButton::clicked, this, &frmPlayBackControl::cmdRecordScene_Click);
    connect(
        cmdRecordAndAddScene, &QPushButton::clicked, this, &frmPlayBackControl::cmdRecordAndAddScene_Click);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int) { VScroll1_Change(); });
    layOutControls();
    events->watchForDeskEvents(this);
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

    // As designed, the frame reaches 45 twips short of the window's right edge; the first
    // resize gives it the 100 twips of every later one.
    events->placeGridAndFrame(kDesignFrameWidth, kDesignHeight);
}

void frmPlayBackControl::setMyPlayBackNumber(int32_t numberToSetTo)
{
    if (numberToSetTo >= 1 && numberToSetTo <= 8) {
        isMainPlayback = true;
        deskSlot = numberToSetTo;
    } else {
        deskSlot = 1;
    }
    // The entry has its number and its fade-time fader already.
    myPlaybackNumber = numberToSetTo;
    // Kept out of sight until its window settings place it: a hidden window is enough.
    hide();
    // The workspace has just put the window where it overlaps the fewest others; that is
    // no place given to it. Taken as the window's own (moved, so the workspace's first
    // showing does not place it again), it lets the first showing tell a place given
    // since, a workspace file's or a drag, from the workspace's.
    move(pos());
    events->keepDesignPlace();
}

void frmPlayBackControl::showEntry()
{
    const PlaybackSet::Entry &p = entry();
    transport->ckForceFadeTime->setChecked(engine_.useSequenceFadeTime());
    chkUseMotionfade->setChecked(engine_.useMotionfade());
    if (p.triggerOption >= 0 && p.triggerOption < int32_t(optMode.size()))
        optMode[size_t(p.triggerOption)]->setChecked(true);
    levelDisplay_->dimmerShown(engine_.dimmerValue());
    levelDisplay_->fadeTimeFaderShown(p.fadeTimeFader);
    transport->showPauseHeld(p.pauseHeld);
    if (p.fadeLengthsShown) {
        transport->pbFadeIn->setMinMax(0, p.fadeLengthsShown->first);
        transport->pbFadeOut->setMinMax(0, p.fadeLengthsShown->second);
    }
    // Before its first switch the blackout button keeps the window's background.
    if (p.blackoutSwitchedReleased)
        setBackColor(transport->cmdBlackOut, transport::blackoutColour(p));
    transport->lblStepNumber->setText(cuelist_.currentStep() == 0
            ? QStringLiteral("0")
            : QStringLiteral("%1:%2").arg(cuelist_.currentStep()).arg(cuelist_.stepCount()));
}

void frmPlayBackControl::setCaption(const QString &theCaption)
{
    playbackentry::setCaption(entry(), theCaption);
}

clsSoundToMatrix &frmPlayBackControl::soundToMatrix()
{
    return playbackentry::soundToMatrix(entry());
}

clsScrolling &frmPlayBackControl::shortcutScroller()
{
    return frmShorstcuts->shortcutScroller();
}

void frmPlayBackControl::loadShortcutsOnFrame()
{
    frmShorstcuts->loadShortcutsOnFrame();
}

void frmPlayBackControl::reDimForStepCount(int32_t, int32_t &n)
{
    playbackentry::sizeForSteps(entry(), n);
}

void frmPlayBackControl::showEvent(QShowEvent *event)
{
    QMdiSubWindow::showEvent(event);
    events->shown();
    // The desk's display refreshes pass over a hidden window: a sequence loaded or stepped
    // while it was hidden shows now. The output tick shows a running playback's window, so
    // the grid is filled after the tick rather than inside it.
    QMetaObject::invokeMethod(
        this, [this] { grid->displaySequenceData(); }, Qt::QueuedConnection);
}

} // namespace quill
