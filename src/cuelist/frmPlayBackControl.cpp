#include "cuelist/frmPlayBackControl.h"

#include "cuelist/PlaybackGridPane.h"
#include "cuelist/PlaybackLevelDisplay.h"
#include "cuelist/PlaybackMenusPane.h"
#include "cuelist/PlaybackShortcutPane.h"
#include "cuelist/PlaybackWindowEvents.h"

#include "core/DeskState.h"
#include "core/RecordCodec.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/PlaybackEntryRecording.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "cuelist/model/clsBpmTimer.h"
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
    setWindowTitle(QStringLiteral(" "));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(twips::toPixelsTruncated(11535), twips::toPixelsTruncated(5010));
    createControls();
    levelDisplay_ = std::make_unique<LevelDisplay>(*this);
    entry_->levelView = levelDisplay_.get();
    followMasters();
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
    auto button = [body](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, body);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto slider = [body](const char *name, Qt::Orientation o, int32_t min, int32_t max, int32_t value) {
        auto *s = new Slider(o, body);
        s->setObjectName(QLatin1String(name));
        s->setMinMax(min, max);
        s->setValueTo(value);
        return s;
    };

    auto caption = [body](const char *name, const QString &text) {
        auto *l = new QLabel(text, body);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        l->setWordWrap(true);
        // Arial, as the desk's captions have always been drawn: narrow enough for its
        // captions over the fader columns.
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(6.5);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        // A click on a caption is a click on the window's background.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    lblFadeIn = caption("lblFadeIn", QStringLiteral("FadeUp"));
    lblFadeOut = caption("lblFadeOut", QStringLiteral("FadeDwn"));
    lblDelayIn = caption("lblDelayIn", QStringLiteral("DelayUP"));
    lblDelayOut = caption("lblDelayOut", QStringLiteral("DelayDwn"));
    lblDimmer = caption("lblDimmer", QStringLiteral("PlayBack Dimmer"));
    lblFadeTime = caption("lblFadeTime", QStringLiteral("Master FadeTime"));

    pbFadeIn = slider("pbFadeIn", Qt::Vertical, 0, 10, 0);
    pbFadeOut = slider("pbFadeOut", Qt::Vertical, 0, 10, 0);
    pbDelayIn = slider("pbDelayIn", Qt::Vertical, 0, 10, 0);
    pbDelayOut = slider("pbDelayOut", Qt::Vertical, 0, 10, 0);
    sliderDimmer = slider("sliderDimmer", Qt::Vertical, 0, 100, 100);
    vsliderFadeTime = slider("vsliderFadeTime", Qt::Vertical, 5000, 0, 2500);

    static const char *const modeCaptions[] = {"Auto Trigger", "Play Trigger", "Audio"};
    for (size_t i = 0; i < optMode.size(); ++i) {
        optMode[i] = new QRadioButton(QLatin1String(modeCaptions[i]), body);
        optMode[i]->setObjectName(QStringLiteral("optMode%1").arg(i));
    }
    optMode[0]->setChecked(true);
    ckForceFadeTime = new QCheckBox(QStringLiteral("Use Fadetime"), body);
    ckForceFadeTime->setObjectName(QStringLiteral("ckForceFadeTime"));
    ckForceFadeTime->setChecked(true);
    chkUseMotionfade = new QCheckBox(QStringLiteral("Motionfade"), body);
    chkUseMotionfade->setObjectName(QStringLiteral("chkUseMotionfade"));
    chkUseMotionfade->setChecked(true);
    Shape3 = new QFrame(body);
    Shape3->setObjectName(QStringLiteral("Shape3"));
    setBackColor(Shape3, 0xC0);
    setBackColor(ckForceFadeTime, 0xC0);
    setBackColor(chkUseMotionfade, 0xC0);

    lblStepNumber = new QLabel(QStringLiteral("0"), body);
    lblStepNumber->setObjectName(QStringLiteral("lblStepNumber"));
    lblBPM = new QLabel(QStringLiteral("60"), body);
    lblBPM->setObjectName(QStringLiteral("lblBPM"));
    cmbBeatSync = button("cmbBeatSync", QStringLiteral("Tap"));
    cmbBeatSync->setToolTip(QStringLiteral("Tap to the Tempo to change Fadetimes for Active Playback"));

    cmdGo = button("cmdGo", QStringLiteral("GO"));
    cmdPause = button("cmdPause", QStringLiteral("Pause"));
    cmdClear = button("cmdClear", QStringLiteral("Clear"));
    cmdBack = button("cmdBack", QStringLiteral("Back"));
    cmdFoward = button("cmdFoward", QStringLiteral("Forward"));
    cmdRecordScene = button("cmdRecordScene", QStringLiteral("Rec"));
    cmdRecordAndAddScene = button("cmdRecordAndAddScene", QStringLiteral("Rec+"));
    cmdBlackOut = new ButtonPlus(QStringLiteral("B/O"), body);
    cmdBlackOut->setObjectName(QStringLiteral("cmdBlackOut"));
    cmdBlackOut->setToolTip(QStringLiteral("Black Out all Fixtures controlled By This Playback"));

    grid = new PlaybackGridPane(*this, body);
    txtSceneName = grid->txtSceneName;
    msfgSequenceDetail = grid->msfgSequenceDetail;
    events = new PlaybackWindowEvents(*this);
    menus = new PlaybackMenusPane(*this);
    frmShorstcuts = new PlaybackShortcutPane(*this, shortcutButtons, body);
    VScroll1 = frmShorstcuts->VScroll1;
    HScroll1 = frmShorstcuts->HScroll1;

    // The operator's controls reach the window's change handlers; code that sets a control
    // runs the same handler, which the playback logic relies on to keep engine and display in step.
    connect(pbFadeIn, &Slider::ValueChanged, this, &frmPlayBackControl::pbFadeIn_ValueChanged);
    connect(pbFadeOut, &Slider::ValueChanged, this, &frmPlayBackControl::pbFadeOut_ValueChanged);
    connect(pbDelayIn, &Slider::ValueChanged, this, &frmPlayBackControl::pbDelayIn_ValueChanged);
    connect(pbDelayOut, &Slider::ValueChanged, this, &frmPlayBackControl::pbDelayOut_ValueChanged);
    connect(pbFadeIn, &Slider::Scroll, this, &frmPlayBackControl::pbFadeIn_Scroll);
    connect(pbFadeOut, &Slider::Scroll, this, &frmPlayBackControl::pbFadeOut_Scroll);
    connect(pbDelayIn, &Slider::Scroll, this, &frmPlayBackControl::pbDelayIn_Scroll);
    connect(pbDelayOut, &Slider::Scroll, this, &frmPlayBackControl::pbDelayOut_Scroll);
    connect(pbFadeIn, &Slider::DragStart, this, &frmPlayBackControl::pbFadeIn_DragStart);
    connect(pbFadeOut, &Slider::DragStart, this, &frmPlayBackControl::pbFadeOut_DragStart);
    connect(sliderDimmer, &Slider::Scroll, this, &frmPlayBackControl::sliderDimmer_Scroll);
    connect(vsliderFadeTime, &Slider::Scroll, this, &frmPlayBackControl::vsliderFadeTime_Changed);
    connect(vsliderFadeTime, &Slider::ValueChanged, this, [this](int32_t) { vsliderFadeTime_Changed(); });
    for (size_t i = 0; i < optMode.size(); ++i) {
        // However an option comes to be selected, the playback's trigger is the one shown.
        connect(optMode[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                entry_->triggerOption = static_cast<int32_t>(i);
        });
        connect(
            optMode[i], &QRadioButton::clicked, this, [this, i] { optMode_Click(static_cast<int32_t>(i)); });
    }
    connect(chkUseMotionfade, &QCheckBox::clicked, this, &frmPlayBackControl::chkUseMotionfade_Click);
    // The box names whether the steps' own times drive the fades; ticking it by hand
    // switches to them, clearing it to the master fade time, so that it never shows a
    // state the playback is not in.
    connect(
        ckForceFadeTime, &QCheckBox::clicked, this, [this](bool ticked) { setUseSequenceFadetime(ticked); });
    connect(cmbBeatSync, &QPushButton::clicked, this, &frmPlayBackControl::cmbBeatSync_Click);
    connect(cmdGo, &QPushButton::clicked, this, [this] {
        cmdGo_Click();
        cmdGo_MouseUp();
    });
    connect(cmdPause, &QPushButton::clicked, this, &frmPlayBackControl::cmdPause_Click);
    connect(cmdClear, &QPushButton::clicked, this, [this] {
        cmdClear_Click();
        cmdClear_MouseUp();
    });
    connect(cmdBack, &QPushButton::clicked, this, &frmPlayBackControl::cmdBack_Click);
    connect(cmdFoward, &QPushButton::clicked, this, &frmPlayBackControl::cmdFoward_Click);
    connect(cmdRecordScene, &QPushButton::clicked, this, &frmPlayBackControl::cmdRecordScene_Click);
    connect(
        cmdRecordAndAddScene, &QPushButton::clicked, this, &frmPlayBackControl::cmdRecordAndAddScene_Click);
    connect(cmdBlackOut, &QPushButton::clicked, this, &frmPlayBackControl::cmdBlackOut_Click);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int) { VScroll1_Change(); });
    layOutControls();
    events->watchForDeskEvents(this);
}

namespace {

// Places in twips on the window's client area, which has no border or caption.
struct Place {
    int left, top, width, height;
};

void place(QWidget *w, const Place &p)
{
    w->setGeometry(twips::toPixelsRounded(p.left), twips::toPixelsRounded(p.top),
        twips::toPixelsRounded(p.width), twips::toPixelsRounded(p.height));
}

// The left-hand column, 3885 twips wide up to the shortcut frame: two rows of transport
// buttons, the six faders under their captions, the step count and the tap tempo under
// them, and the trigger options on their strip at the bottom.
constexpr int kColumnLeft = 60;
constexpr int kButtonWidth = 915;
constexpr int kButtonPitch = 945;
constexpr int kGoRowTop = 60;
constexpr int kGoRowHeight = 450;
constexpr int kSecondRowTop = 570;
constexpr int kSecondRowHeight = 390;
constexpr int kCaptionTop = 1020;
constexpr int kCaptionHeight = 390;
constexpr int kFaderTop = 1425;
constexpr int kFaderHeight = 2340;
// The four transition faders show more than they are moved; the dimmer and the master
// fade time, which the operator handles, have wider columns for their longer captions.
constexpr int kFaderLefts[] = {45, 645, 1245, 1845, 2445, 3120};
constexpr int kFaderWidths[] = {600, 600, 600, 600, 675, 675};
constexpr int kUnderFaderTop = 3795;
constexpr int kUnderFaderHeight = 330;
constexpr int kStripTop = 4170;
constexpr int kStripHeight = 780;
constexpr int kStripWidth = 3750;
constexpr int kOptionHeight = 300;
constexpr int kDesignFrameWidth = 7605;
constexpr int kDesignHeight = 5010;

constexpr Place button(int column, int top, int height)
{
    return {kColumnLeft + column * kButtonPitch, top, kButtonWidth, height};
}

constexpr Place faderColumn(int column, int top, int height)
{
    return {kFaderLefts[column], top, kFaderWidths[column], height};
}

} // namespace

void frmPlayBackControl::layOutControls()
{
    place(cmdGo, button(0, kGoRowTop, kGoRowHeight));
    place(cmdPause, button(1, kGoRowTop, kGoRowHeight));
    place(cmdBack, button(2, kGoRowTop, kGoRowHeight));
    place(cmdFoward, button(3, kGoRowTop, kGoRowHeight));
    place(cmdClear, button(0, kSecondRowTop, kSecondRowHeight));
    place(cmdBlackOut, button(1, kSecondRowTop, kSecondRowHeight));
    place(cmdRecordScene, button(2, kSecondRowTop, kSecondRowHeight));
    place(cmdRecordAndAddScene, button(3, kSecondRowTop, kSecondRowHeight));
    QFont go = cmdGo->font();
    go.setBold(true);
    go.setPointSizeF(go.pointSizeF() * 1.3);
    cmdGo->setFont(go);

    QLabel *const captions[] = {lblFadeIn, lblFadeOut, lblDelayIn, lblDelayOut, lblDimmer, lblFadeTime};
    Slider *const faders[] = {pbFadeIn, pbFadeOut, pbDelayIn, pbDelayOut, sliderDimmer, vsliderFadeTime};
    for (int i = 0; i < 6; ++i) {
        place(captions[i], faderColumn(i, kCaptionTop, kCaptionHeight));
        place(faders[i], faderColumn(i, kFaderTop, kFaderHeight));
    }
    place(lblStepNumber, {kColumnLeft, kUnderFaderTop, kFaderLefts[2] - kColumnLeft - 15, kUnderFaderHeight});
    lblStepNumber->setAlignment(Qt::AlignCenter);
    QFont step = lblStepNumber->font();
    step.setBold(true);
    lblStepNumber->setFont(step);
    place(cmbBeatSync, faderColumn(4, kUnderFaderTop, kUnderFaderHeight));
    place(lblBPM, faderColumn(5, kUnderFaderTop, kUnderFaderHeight));
    lblBPM->setAlignment(Qt::AlignCenter);
    for (QLabel *l : {lblStepNumber, lblBPM}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(p);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    place(Shape3, {kColumnLeft, kStripTop, kStripWidth, kStripHeight});
    Shape3->setAutoFillBackground(true);
    // The strip is drawn behind the boxes on it and takes no clicks of its own.
    Shape3->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape3->lower();
    const int optionTop = kStripTop + 45;
    place(optMode[0], {105, optionTop, 1395, kOptionHeight});
    place(optMode[1], {1515, optionTop, 1395, kOptionHeight});
    place(optMode[2], {2925, optionTop, 870, kOptionHeight});
    const int checkTop = optionTop + kOptionHeight + 45;
    place(ckForceFadeTime, {105, checkTop, 1650, kOptionHeight});
    place(chkUseMotionfade, {1845, checkTop, 1650, kOptionHeight});
    for (QWidget *w : {static_cast<QWidget *>(optMode[0]), static_cast<QWidget *>(optMode[1]),
             static_cast<QWidget *>(optMode[2]), static_cast<QWidget *>(ckForceFadeTime),
             static_cast<QWidget *>(chkUseMotionfade)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        w->setPalette(p);
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(8);
        w->setFont(f);
    }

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
    events->keepDesignPlace();
}

void frmPlayBackControl::setCaption(const QString &theCaption)
{
    setWindowTitle(theCaption);
    originalHeading = theCaption;
}

clsBpmTimer &frmPlayBackControl::bpmTimer()
{
    if (!bpmTimer_)
        bpmTimer_ = std::make_unique<clsBpmTimer>();
    return *bpmTimer_;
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
}

} // namespace quill
