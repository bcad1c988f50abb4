#include "cuelist/PlaybackTransportPane.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/DisplayControls.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "programming/PanelPlaybackMirror.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <limits>

namespace quill {
namespace {

// The strip behind the mode boxes: its own dark red, and the red of a fade from the live
// output until the next step advance.
constexpr int32_t kStripColour = 0xC0;
constexpr int32_t kFadeFromCurrentColour = 0xFF0000;

bool isMainPlaybackNumber(int32_t n)
{
    return n >= 1 && n <= 8;
}

bool isCurrentPlayback(const frmPlayBackControl &w)
{
    return desk().currentPlayback == w.myPlaybackNumber;
}

// A transition length (ticks, fractional) as a whole slider or bar value, half to even.
int32_t wholeTicks(double ticks)
{
    const double r = basic::roundHalfEven(ticks);
    if (!(r > 0))
        return 0;
    return static_cast<int32_t>(std::min(r, static_cast<double>(std::numeric_limits<int32_t>::max() - 1)));
}

// The panel's progress bar of one column follows a transition slider. A value above the
// bar's maximum is refused by the bar; the bar then grows to hold it on the next value.
void mirrorOnPanel(const frmPlayBackControl &w, int bar, int32_t value)
{
    if (!isCurrentPlayback(w))
        return;
    Main &panel = Main::instance();
    if (!panel.playbackMirror->setBarValue(bar, value)
        && value > panel.pBar[static_cast<size_t>(bar)]->maximum())
        panel.pBar[static_cast<size_t>(bar)]->setMaximum(value + 1);
}

// A slider shows a count; a count that runs past the slider's range (or is run out)
// shows as the end of the range. A slider already there is left alone, so that a tick
// costs no widget work for a count that shows no change. A slider that keeps the count
// until it comes into view (covered whole) has not moved the panel's bar of its column
// (bar), which follows at once.
void showCount(const frmPlayBackControl &w, Slider *slider, int bar, int32_t shown)
{
    const int32_t lo = std::min(slider->Min(), slider->Max());
    const int32_t hi = std::max(slider->Min(), slider->Max());
    const int32_t value = std::clamp(shown, lo, hi);
    if (slider->Value() != value && !slider->showValue(value))
        mirrorOnPanel(w, bar, value);
}

// Places in twips on the window's client area, which has no border or caption.
struct Place {
    int left, top, width, height;
};

QRect inPixels(const Place &p)
{
    return {twips::toPixelsRounded(p.left), twips::toPixelsRounded(p.top), twips::toPixelsRounded(p.width),
        twips::toPixelsRounded(p.height)};
}

void place(QWidget *w, const Place &p)
{
    w->setGeometry(inPixels(p));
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

constexpr Place button(int column, int top, int height)
{
    return {kColumnLeft + column * kButtonPitch, top, kButtonWidth, height};
}

constexpr Place faderColumn(int column, int top, int height)
{
    return {kFaderLefts[column], top, kFaderWidths[column], height};
}

void paintStrip(const PlaybackTransportPane &pane, int32_t colour)
{
    setBackColor(pane.Shape3, colour);
    setBackColor(pane.ckForceFadeTime, colour);
    setBackColor(pane.chkUseMotionfade, colour);
}

} // namespace

PlaybackTransportPane::PlaybackTransportPane(frmPlayBackControl &window, QWidget *body)
    : w_(window)
{
    createControls(body);
}

PlaybackTransportPane::~PlaybackTransportPane() = default;

PlaybackSet::Entry &PlaybackTransportPane::entry() const
{
    return w_.entry();
}

void PlaybackTransportPane::createControls(QWidget *body)
{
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
    paintStrip(*this, kStripColour);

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
    cmdBlackOut = new ButtonPlus(QStringLiteral("B/O"), body);
    cmdBlackOut->setObjectName(QStringLiteral("cmdBlackOut"));
    cmdBlackOut->setToolTip(QStringLiteral("Black Out all Fixtures controlled By This Playback"));

    // The operator's controls reach the change handlers; code that sets a control runs the
    // same handler, which the playback logic relies on to keep engine and display in step.
    connect(pbFadeIn, &Slider::ValueChanged, this, &PlaybackTransportPane::pbFadeIn_ValueChanged);
    connect(pbFadeOut, &Slider::ValueChanged, this, &PlaybackTransportPane::pbFadeOut_ValueChanged);
    connect(pbDelayIn, &Slider::ValueChanged, this, &PlaybackTransportPane::pbDelayIn_ValueChanged);
    connect(pbDelayOut, &Slider::ValueChanged, this, &PlaybackTransportPane::pbDelayOut_ValueChanged);
    connect(pbFadeIn, &Slider::Scroll, this, &PlaybackTransportPane::pbFadeIn_Scroll);
    connect(pbFadeOut, &Slider::Scroll, this, &PlaybackTransportPane::pbFadeOut_Scroll);
    connect(pbDelayIn, &Slider::Scroll, this, &PlaybackTransportPane::pbDelayIn_Scroll);
    connect(pbDelayOut, &Slider::Scroll, this, &PlaybackTransportPane::pbDelayOut_Scroll);
    connect(pbFadeIn, &Slider::DragStart, this, &PlaybackTransportPane::pbFadeIn_DragStart);
    connect(pbFadeOut, &Slider::DragStart, this, &PlaybackTransportPane::pbFadeOut_DragStart);
    connect(sliderDimmer, &Slider::Scroll, this, &PlaybackTransportPane::sliderDimmer_Scroll);
    connect(vsliderFadeTime, &Slider::Scroll, this, &PlaybackTransportPane::vsliderFadeTime_Changed);
    connect(vsliderFadeTime, &Slider::ValueChanged, this, [this](int32_t) { vsliderFadeTime_Changed(); });
    for (size_t i = 0; i < optMode.size(); ++i) {
        // However an option comes to be selected, the playback's trigger is the one shown.
        connect(optMode[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                entry().triggerOption = static_cast<int32_t>(i);
        });
        connect(
            optMode[i], &QRadioButton::clicked, this, [this, i] { optMode_Click(static_cast<int32_t>(i)); });
    }
    connect(chkUseMotionfade, &QCheckBox::clicked, this, &PlaybackTransportPane::chkUseMotionfade_Click);
    // The box names whether the steps' own times drive the fades; ticking it by hand
    // switches to them, clearing it to the master fade time, so that it never shows a
    // state the playback is not in.
    connect(ckForceFadeTime, &QCheckBox::clicked, this,
        [this](bool ticked) { playbacklevels::useSequenceFadeTime(entry(), ticked); });
    connect(cmbBeatSync, &QPushButton::clicked, this, &PlaybackTransportPane::cmbBeatSync_Click);
    connect(cmdGo, &QPushButton::clicked, this, [this] {
        cmdGo_Click();
        cmdGo_MouseUp();
    });
    connect(cmdPause, &QPushButton::clicked, this, &PlaybackTransportPane::cmdPause_Click);
    connect(cmdClear, &QPushButton::clicked, this, [this] {
        cmdClear_Click();
        cmdClear_MouseUp();
    });
    connect(cmdBack, &QPushButton::clicked, this, &PlaybackTransportPane::cmdBack_Click);
    connect(cmdFoward, &QPushButton::clicked, this, &PlaybackTransportPane::cmdFoward_Click);
    connect(cmdBlackOut, &QPushButton::clicked, this, &PlaybackTransportPane::cmdBlackOut_Click);
}

QRect PlaybackTransportPane::secondRowButtonPlace(int column)
{
    return inPixels(button(column, kSecondRowTop, kSecondRowHeight));
}

void PlaybackTransportPane::layOut()
{
    place(cmdGo, button(0, kGoRowTop, kGoRowHeight));
    place(cmdPause, button(1, kGoRowTop, kGoRowHeight));
    place(cmdBack, button(2, kGoRowTop, kGoRowHeight));
    place(cmdFoward, button(3, kGoRowTop, kGoRowHeight));
    place(cmdClear, button(0, kSecondRowTop, kSecondRowHeight));
    place(cmdBlackOut, button(1, kSecondRowTop, kSecondRowHeight));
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
}

void PlaybackTransportPane::followMasters()
{
    // Whoever moves the fader, the engine's dimmer is what it shows.
    connect(sliderDimmer, &Slider::ValueChanged, this,
        [this](int32_t value) { playbacklevels::moveDimmer(entry(), value); });
}

// ---- the buttons ----

void PlaybackTransportPane::cmdGo_Click()
{
    transport::go(entry());
}

void PlaybackTransportPane::cmdGo_MouseUp()
{
    if (isMainPlaybackNumber(w_.myPlaybackNumber))
        Main::instance().play(w_.myPlaybackNumber, false);
}

void PlaybackTransportPane::cmdPause_Click()
{
    transport::pause(entry());
}

void PlaybackTransportPane::cmdClear_Click()
{
    transport::stop(entry());
}

void PlaybackTransportPane::cmdClear_MouseUp()
{
    if (isMainPlaybackNumber(w_.myPlaybackNumber))
        Main::instance().stopchase(w_.myPlaybackNumber, false);
}

void PlaybackTransportPane::cmdBack_Click()
{
    transport::stepBack(entry());
}

void PlaybackTransportPane::cmdFoward_Click()
{
    transport::stepForward(entry());
}

void PlaybackTransportPane::cmdBlackOut_Click()
{
    transport::blackout(entry(), false, false, false, false);
}

void PlaybackTransportPane::cmbBeatSync_Click()
{
    playbacklevels::tapTempo(entry());
}

void PlaybackTransportPane::cmbBeatSync_MouseDown(int32_t button)
{
    constexpr int32_t kRightButton = 2;
    if (button == kRightButton)
        entry().engine.pause();
}

void PlaybackTransportPane::cmbBeatSync_MouseUp(int32_t button)
{
    // Releasing the right button puts one step change on the beat.
    constexpr int32_t kRightButton = 2;
    if (button != kRightButton)
        return;
    entry().engine.resume();
    w_.advanceStep(0);
    cmbBeatSync_Click();
}

void PlaybackTransportPane::showPauseHeld(bool held)
{
    setBackColor(cmdPause, held ? rgbNumber(255, 0, 0) : rgbNumber(128, 128, 128));
}

// ---- the faders ----

void PlaybackTransportPane::pbFadeIn_ValueChanged(int32_t value)
{
    mirrorOnPanel(w_, 0, value);
}

void PlaybackTransportPane::pbFadeOut_ValueChanged(int32_t value)
{
    mirrorOnPanel(w_, 1, value);
}

void PlaybackTransportPane::pbDelayIn_ValueChanged(int32_t value)
{
    mirrorOnPanel(w_, 2, value);
}

void PlaybackTransportPane::pbDelayOut_ValueChanged(int32_t value)
{
    mirrorOnPanel(w_, 3, value);
}

void PlaybackTransportPane::pbFadeIn_Scroll()
{
    // The owned channels of that direction go to where the fade would be after that many
    // ticks; the colour mixers show the result.
    if (entry().engine.scrubFade(true, pbFadeIn->Value()))
        w_.updateColorMixers();
}

void PlaybackTransportPane::pbFadeOut_Scroll()
{
    if (entry().engine.scrubFade(false, pbFadeOut->Value()))
        w_.updateColorMixers();
}

void PlaybackTransportPane::pbDelayIn_Scroll()
{
    entry().engine.holdCountAt(Transition::DelayUp, pbDelayIn->Value());
}

void PlaybackTransportPane::pbDelayOut_Scroll()
{
    entry().engine.holdCountAt(Transition::DelayDown, pbDelayOut->Value());
}

void PlaybackTransportPane::pbFadeIn_DragStart()
{
    entry().engine.pause();
}

void PlaybackTransportPane::pbFadeOut_DragStart()
{
    entry().engine.pause();
}

void PlaybackTransportPane::sliderDimmer_Scroll()
{
    try {
        playbacklevels::moveDimmer(entry(), sliderDimmer->Value());
        // The output follows on the next tick; only the panel's mirror moves at once.
        if (isCurrentPlayback(w_))
            Main::instance().sldrDimmer->setValueTo(sliderDimmer->Value());
    } catch (const std::exception &) {
    }
}

void PlaybackTransportPane::changeDimmerValue(int32_t value)
{
    sliderDimmer->setValueTo(value);
    sliderDimmer_Scroll();
}

void PlaybackTransportPane::vsliderFadeTime_Changed()
{
    playbacklevels::setFadeTimeFader(entry(), vsliderFadeTime->Value());
}

// ---- the trigger options ----

void PlaybackTransportPane::optMode_Click(int32_t)
{
    entry().engine.changeOption(
        &PlaybackOptions::autoAdvance, entry().triggerOption == 2 || entry().triggerOption == 0);
}

void PlaybackTransportPane::chkUseMotionfade_Click()
{
    PlaybackEngine &engine = entry().engine;
    engine.changeOption(&PlaybackOptions::useMotionfade, chkUseMotionfade->isChecked());
    // The flag goes to the desk's current playback, the one desk actions reach, and the
    // panel's "  Fade Scenes" box shows it.
    frmPlayBackManager::instance().setUseMotionfade(desk().currentPlayback, engine.useMotionfade());
}

void PlaybackTransportPane::markLiveFade()
{
    paintStrip(*this, kFadeFromCurrentColour);
}

void PlaybackTransportPane::unmarkLiveFade()
{
    if (backColor(Shape3) == kFadeFromCurrentColour)
        paintStrip(*this, kStripColour);
}

// ---- what the ticks and the steps leave for the sliders ----

void PlaybackTransportPane::keepTickResult(const TickResult &r)
{
    // Inside the tick only what is to be shown is kept; the display refresh shows it in
    // the event loop (showTickDisplay).
    TickDisplay &shown = tickDisplay_;
    bool changed = false;
    if (r.followShown) {
        shown.follow = true;
        shown.followPercent = r.followPercent;
        changed = true;
    }
    if (r.delayUpMoved) {
        shown.delayUp = true;
        shown.delayUpShown = r.delayUpShown;
        changed = true;
    }
    if (r.delayDownMoved) {
        shown.delayDown = true;
        shown.delayDownShown = r.delayDownShown;
        changed = true;
    }
    if (r.fadesMoved) {
        shown.fades = true;
        shown.fadeUpShown = r.fadeUpShown;
        shown.fadeDownShown = r.fadeDownShown;
        changed = true;
    }
    if (r.fadeOutMoved) {
        shown.fadeOut = true;
        shown.fadeOutPercent = r.fadeOutPercent;
        changed = true;
    }
    if (changed)
        tickDisplayRefresh_.markStale();
}

void PlaybackTransportPane::showTickDisplay()
{
    TickDisplay &shown = tickDisplay_;
    // The hold bar is the current playback's only: one that stopped being current since
    // the tick leaves the bar to the new one.
    if (shown.follow && isCurrentPlayback(w_)) {
        // The bar refuses a value above its maximum; the hold display then stays.
        Main::instance().playbackMirror->setBarValue(4, shown.followPercent);
    }
    if (shown.delayUp)
        showCount(w_, pbDelayIn, 2, shown.delayUpShown);
    if (shown.delayDown)
        showCount(w_, pbDelayOut, 3, shown.delayDownShown);
    if (shown.fades) {
        showCount(w_, pbFadeIn, 0, shown.fadeUpShown);
        showCount(w_, pbFadeOut, 1, shown.fadeDownShown);
    }
    showFadeOutProgress();
    shown = TickDisplay {};
}

void PlaybackTransportPane::showFadeOutProgress()
{
    if (!tickDisplay_.fadeOut)
        return;
    tickDisplay_.fadeOut = false;
    // A fade-out the operator ended since (Clear, a new sequence) has no progress to show.
    if (!entry().engine.stopAndClearAfterFadeOut())
        return;
    frmSequenceShortcuts::instance().updateFadeOutText(w_.theSequenceFilename, tickDisplay_.fadeOutPercent);
}

void PlaybackTransportPane::dropTransitionDisplay()
{
    TickDisplay &shown = tickDisplay_;
    shown.follow = false;
    shown.delayUp = false;
    shown.delayDown = false;
    shown.fades = false;
    if (!shown.fadeOut)
        tickDisplayRefresh_.markShown();
}

void PlaybackTransportPane::updateProgressBars()
{
    // The sliders and bars start the new transition: what the ticks left is older.
    dropTransitionDisplay();
    const PlaybackEngine &engine = entry().engine;
    pbFadeOut->setMinMax(0, wholeTicks(engine.fadeDownTicks()));
    pbFadeIn->setMinMax(0, wholeTicks(engine.fadeUpTicks()));
    pbDelayOut->setMinMax(0, wholeTicks(engine.delayDownTicks()));
    pbDelayOut->setValueTo(0);
    pbDelayIn->setMinMax(0, wholeTicks(engine.delayUpTicks()));
    pbDelayIn->setValueTo(0);

    if (!isCurrentPlayback(w_))
        return;
    Main &panel = Main::instance();
    panel.playbackMirror->setBarValue(4, 0);
    panel.pBar[0]->setMaximum(wholeTicks(static_cast<double>(engine.fadeUpTicks()) + 1));
    panel.pBar[1]->setMaximum(wholeTicks(static_cast<double>(engine.fadeDownTicks()) + 1));
    panel.pBar[2]->setMaximum(wholeTicks(static_cast<double>(engine.delayUpTicks()) + 1));
    panel.pBar[3]->setMaximum(wholeTicks(static_cast<double>(engine.delayDownTicks()) + 1));
}

void PlaybackTransportPane::showTransitionLengths()
{
    const PlaybackEngine &engine = entry().engine;
    showTransitionLengths(
        engine.delayUpTicks(), engine.delayDownTicks(), engine.fadeUpTicks(), engine.fadeDownTicks());
}

void PlaybackTransportPane::showTransitionLengths(
    float delayUp, float delayDown, float fadeUp, float fadeDown)
{
    // What the ticks of the transition before left for the sliders is over.
    dropTransitionDisplay();
    pbDelayIn->setMinMax(0, basic::clng(delayUp));
    pbDelayOut->setMinMax(0, basic::clng(delayDown));
    pbFadeIn->setMinMax(0, basic::clng(fadeUp));
    pbFadeOut->setMinMax(0, basic::clng(fadeDown));
    pbDelayIn->setValueTo(0);
    pbDelayOut->setValueTo(0);
    pbFadeIn->setValueTo(0);
    pbFadeOut->setValueTo(0);
}

void PlaybackTransportPane::showStepFades(const StepFades &fades)
{
    if (fades.lengthsComputed)
        showTransitionLengths(
            fades.delayUpTicks, fades.delayDownTicks, fades.fadeUpTicks, fades.fadeDownTicks);
    // The increments computed so far stay.
    if (!fades.error.isEmpty())
        transport::logFadeError(entry(), fades.error, fades.errorSource);
}

void PlaybackTransportPane::showLiveFade(const LiveFade &fade)
{
    if (fade.marksStrip)
        markLiveFade();
    if (fade.fadesComputed)
        showStepFades(fade.fades);
}

} // namespace quill
