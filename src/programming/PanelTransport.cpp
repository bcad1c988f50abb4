// The programming panel's transport: play, pause and stop of the current playback, its
// lock and blackout, the grand blackout, the playback buttons, the playback selector, the
// scene list and the fade-time fader. Everything acts on the current playback through the
// main window, which finds the playback window by its number.
#include "programming/PanelTransport.h"

#include "programming/Main.h"
#include "programming/PanelPlaybackMirror.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmKeyPad.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/SoundToLight.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "masters/MasterFader.h"
#include "masters/frmFogControl.h"
#include "masters/frmTop.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "platform/DeskMonitors.h"
#include "platform/Slider.h"
#include "platform/TopLevelPlacement.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/PanelMenus.h"
#include "programming/model/FaderScale.h"
#include "scheduler/Scheduler.h"
#include "show/UserModes.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>

namespace quill {
namespace {

// A left click on a text box (on its release, as a click), which a line edit does not
// report of its own.
class BoxClicks : public QObject {
public:
    BoxClicks(QWidget *box, std::function<void()> clicked)
        : QObject(box)
        , clicked_(std::move(clicked))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            clicked_();
        return false;
    }

private:
    std::function<void()> clicked_;
};

// The label takes its clicks and the mouse passing over it from this filter, as the
// desk's labels have no click of their own. What each event calls is fixed when the
// filter is made, and the transport is reached only for the label's own mouse events. The
// filter belongs to the transport, so it goes with it: the panel's teardown deletes the
// transport before the labels it made and hides them afterwards, and nothing of that
// reaches a transport that is gone.
class LabelEvents : public QObject {
public:
    using Handler = void (PanelTransport::*)();

    LabelEvents(PanelTransport *transport, QLabel *label, Handler clicked, Handler moved = nullptr)
        : QObject(transport)
        , transport_(transport)
        , clicked_(clicked)
        , moved_(moved)
    {
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            (transport_->*clicked_)();
        else if (event->type() == QEvent::MouseMove && moved_)
            (transport_->*moved_)();
        return false;
    }

private:
    PanelTransport *transport_;
    Handler clicked_;
    Handler moved_;
};

// The panel's own window activation, whether it is a window of its own or a child window
// of the main window. The filter belongs to the transport and goes with it.
class ActivationEvents : public QObject {
public:
    ActivationEvents(QWidget *panel, PanelTransport *transport)
        : QObject(transport)
        , transport_(transport)
    {
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate)
            transport_->Form_Activate();
        return false;
    }

private:
    PanelTransport *transport_;
};

constexpr int32_t kNormal = 0x404040;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kRed = 0xFF;
constexpr int32_t kBlack = 0;
constexpr int32_t kGreenStep = 0xC000;
constexpr int32_t kOrange = 0x80FF;
constexpr int32_t kHoverBlue = 0xFF0000;
constexpr int32_t kGrandBlackoutBack = 0xC0;
constexpr int32_t kLockPriority = 10;
constexpr int32_t kUnlockedPriority = 5;

frmPlayBackManager &manager()
{
    return frmPlayBackManager::instance();
}

int16_t current()
{
    return static_cast<int16_t>(desk().currentPlayback);
}

QString describe(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const DeskError *>(&e))
        return d->description();
    return QString::fromLocal8Bit(e.what());
}

void setThemeColourOf(QPushButton *b, int32_t colour)
{
    if (auto *plus = qobject_cast<ButtonPlus *>(b))
        plus->setThemeColor(colour);
    else
        setBackColor(b, colour);
}

void setTextColour(QWidget *w, int32_t colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, fromColourNumber(colour));
    w->setPalette(pal);
}

// The shown view of the layout; an empty name is the first view.
QString viewName(const QString &view)
{
    return view.isEmpty() ? QStringLiteral("View 1") : view;
}

} // namespace

std::vector<int32_t> PanelTransport::shownPlaybackNumbers()
{
    std::vector<int32_t> numbers;
    playbackSet().forEach([&](const PlaybackSet::Entry &p) {
        if (std::find(numbers.begin(), numbers.end(), p.number) == numbers.end())
            numbers.push_back(p.number);
    });
    return numbers;
}

PanelTransport::PanelTransport(Main &panel)
    : QObject(&panel)
    , panel_(panel)
{
    cmdOveride = new ButtonPlus(QStringLiteral("Playback"), &panel);
    cmdOveride->setObjectName(QStringLiteral("cmdOveride"));
    panel.menus().playbackSelector = cmdOveride;
    lblBlackout = new QLabel(QStringLiteral("BlackOut"), &panel);
    lblBlackout->setObjectName(QStringLiteral("lblBlackout"));
    lblBlackout->setAlignment(Qt::AlignCenter);
    {
        // Opaque (the dark red shows) only while the grand blackout is on.
        QPalette pal = lblBlackout->palette();
        pal.setColor(QPalette::Window, QColor(0xC0, 0, 0));
        pal.setColor(QPalette::WindowText, Qt::white);
        lblBlackout->setPalette(pal);
        lblBlackout->setAutoFillBackground(false);
    }
    new LabelEvents(
        this, lblBlackout, &PanelTransport::lblBlackout_Click, &PanelTransport::lblBlackout_MouseMove);
    panel.lblMaster = new QLabel(QStringLiteral("Master"), &panel);
    panel.lblMaster->setObjectName(QStringLiteral("lblMaster"));
    panel.lblMaster->setAlignment(Qt::AlignCenter);
    panel.lblMaster->setCursor(Qt::PointingHandCursor);
    new LabelEvents(this, panel.lblMaster, &PanelTransport::lblMaster_Click);
    panel.chkFade = new QCheckBox(QStringLiteral("  Fade Scenes"), &panel);
    panel.chkFade->setObjectName(QStringLiteral("chkFade"));
    panel.chkFade->setChecked(true);
    panel.chkUseFadetime = new QCheckBox(QStringLiteral("FADETIME Overide"), &panel);
    panel.chkUseFadetime->setObjectName(QStringLiteral("chkUseFadetime"));
    panel.cmdCreateNew[2] = new QPushButton(QStringLiteral("CLEAR ALL"), &panel);
    panel.cmdCreateNew[2]->setObjectName(QStringLiteral("cmdCreateNew2"));
}

void PanelTransport::connectControls()
{
    connect(panel_.BTON, &QPushButton::pressed, this, [this] { BTON_MouseDown(); });
    connect(panel_.BTON, &QPushButton::released, this, [this] { BTON_MouseUp(); });
    connect(panel_.cmdPause, &QPushButton::pressed, this, [this] { cmdPause_MouseDown(); });
    connect(panel_.cmdPause, &QPushButton::released, this, [this] { cmdPause_MouseUp(); });
    connect(panel_.cmdPause, &QPushButton::clicked, this, [this] { cmdPause_Click(); });
    connect(
        panel_.BT_OFf, &QPushButton::pressed, this, [this] { BT_OFf_MouseDown(Qt::LeftButton, 0, 0, 0); });
    connect(panel_.BT_OFf, &QPushButton::released, this, [this] { BT_OFf_MouseUp(); });
    for (QPushButton *step : {panel_.StepFoward, panel_.StepPrevious}) {
        connect(step, &QPushButton::pressed, this, [this, step] { panel_.changeButtonColor(step); });
        connect(step, &QPushButton::released, this, [this, step] { panel_.changeButtonColorBack(step); });
    }
    connect(panel_.StepFoward, &QPushButton::clicked, this, [this] { StepFoward_Click(); });
    connect(panel_.StepPrevious, &QPushButton::clicked, this, [this] { StepPrevious_Click(); });
    // The latch is the program's: a click must not toggle it before the handler reads it.
    connect(panel_.cmdAllPlaybacks, &QPushButton::clicked, this, [this](bool checked) {
        panel_.cmdAllPlaybacks->setChecked(!checked);
        cmdAllPlaybacks_Click();
    });
    // Qt turns a checkable button's latch over before it reports the release: the
    // handler reads the latch as it was at the press.
    auto latchedAtPress = std::make_shared<bool>(false);
    connect(panel_.cmdBlackOut, &QPushButton::pressed, this,
        [this, latchedAtPress] { *latchedAtPress = panel_.cmdBlackOut->isChecked(); });
    connect(panel_.cmdBlackOut, &QPushButton::released, this, [this, latchedAtPress] {
        panel_.cmdBlackOut->setChecked(*latchedAtPress);
        cmdBlackout_MouseUp();
    });
    // Only what the operator does sends the dimmer to the playback: a drag (Scroll), and a
    // click on the groove, a key or the wheel, which move the slider without dragging it.
    // A value set by code (the playback's own dimmer, the mode switch) shows and goes
    // nowhere.
    connect(panel_.sldrDimmer, &Slider::ValueChanged, this,
        [this](int32_t value) { panel_.playbackMirror->sldrDimmer_Change(value); });
    connect(panel_.sldrDimmer, &Slider::Scroll, this, [this] { panel_.playbackMirror->sldrDimmer_Scroll(); });
    connect(panel_.sldrDimmer, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove || !panel_.sldrDimmer->isSliderDown())
            panel_.playbackMirror->sldrDimmer_Scroll();
    });
    connect(panel_.sldrFadetime, &Slider::DragStart, this, [this] { sldrFadetime_DragStart(); });
    connect(panel_.sldrFadetime, &Slider::ValueChanged, this, [this] { sldrFadetime_Change(); });
    connect(panel_.sldrFadetime, &Slider::Scroll, this, [this] { sldrFadetime_Scroll(); });
    for (int i = 0; i < int(panel_.txtfadeTime.size()); ++i)
        new BoxClicks(panel_.txtfadeTime[size_t(i)], [this, i] { txtfadeTime_Click(i); });
    connect(panel_.sldrFadetime, &Slider::DragEnd, this, [this] { sldrFadetime_DragEnd(); });
    connect(panel_.cmdAutoFollow, &QPushButton::released, this, [this] { cmdAutoFollow_MouseUp(); });
    connect(panel_.chkFade, &QCheckBox::clicked, this, [this] { chkFade_Click(); });
    connect(panel_.chkUseFadetime, &QCheckBox::clicked, this, [this] { chkUseFadetime_Click(); });
    for (int i = 0; i < int(panel_.cmdCreateNew.size()); ++i) {
        QPushButton *b = panel_.cmdCreateNew[size_t(i)];
        connect(b, &QPushButton::pressed, this, [this, i] { cmdCreateNew_MouseDown(i); });
        connect(b, &QPushButton::released, this, [this, i] { cmdCreateNew_MouseUp(i); });
        connect(b, &QPushButton::clicked, this, [this, i] { cmdCreateNew_Click(i); });
    }
    connect(cmdOveride, &ButtonPlus::Dropdown, this, [this] { cmdOveride_Dropdown(); });
    connect(cmdOveride, &ButtonPlus::ItemPicked, this,
        [this](int index, const QString &text) { cmdOveride_ItemPicked(index, text); });
    connect(panel_.cmdSceneList, &ButtonPlus::Dropdown, this, [this] { cmdSceneList_Dropdown(); });
    connect(panel_.cmdSceneList, &ButtonPlus::ItemPicked, this,
        [this](int index, const QString &) { cmdSceneList_ItemPicked(index); });
    connect(panel_.cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(panel_.cmdShowProperties, &QPushButton::clicked, this, [this] { cmdShowProperties_Click(); });
    // Only what the operator types names the scene; the desk's own updates of the box
    // (a refresh, CLEAR ALL) do not.
    connect(panel_.txtSequenceDetails, &QLineEdit::textEdited, this, [this] { txtSequenceDetails_Change(); });
    new ActivationEvents(&panel_, this);
}

// ---- command guard ----

bool PanelTransport::currentPlaybackLocked() const
{
    return manager().reportPlayBackPriority(desk().currentPlayback) >= kLockPriority;
}

bool PanelTransport::mayEditCurrentPlayback() const
{
    return !currentPlaybackLocked();
}

bool PanelTransport::panelCommandAllowed(const QWidget *control) const
{
    if (!control)
        return false;
    // What a priority-10 current playback disables on the panel; the keys and wing notes
    // that reach the handlers directly meet the same refusal here.
    const QWidget *const lockedByPriority[] = {panel_.BT_OFf, panel_.cmdCreateNew[1], panel_.cmdPause,
        panel_.cmdAutoFollow, panel_.cmdSaveChanges, panel_.StepFoward, panel_.StepPrevious, panel_.bt_store,
        panel_.cmdRecordAndAddScene, panel_.cmdSceneList, panel_.cmdEdit, panel_.cmdShowProperties,
        panel_.BTON};
    if (std::find(std::begin(lockedByPriority), std::end(lockedByPriority), control)
            != std::end(lockedByPriority)
        && currentPlaybackLocked())
        return false;
    if (!userModes::guardedEnabled()) {
        for (const userModes::GuardedControl &g : userModes::guardedControls())
            if (g.window == panel_.objectName() && g.control == control->objectName())
                return false;
    }
    return true;
}

// ---- pressed look ----

// ---- play, pause, stop, steps ----

void PanelTransport::BTON_MouseDown()
{
    panel_.changeButtonColor(panel_.BTON);
}

void PanelTransport::BTON_MouseUp()
{
    if (panelCommandAllowed(panel_.BTON)) {
        setTextColour(panel_.stepNumber, kGreenStep);
        panel_.play(desk().currentPlayback, true);
    }
    panel_.changeButtonColorBack(panel_.BTON);
}

void PanelTransport::cmdPause_MouseDown()
{
    panel_.changeButtonColor(panel_.cmdPause);
}

void PanelTransport::cmdPause_Click()
{
    if (!panelCommandAllowed(panel_.cmdPause))
        return;
    manager().setPause(desk().currentPlayback, false);
}

void PanelTransport::cmdPause_MouseUp()
{
    panel_.changeButtonColorBack(panel_.cmdPause);
}

void PanelTransport::BT_OFf_MouseDown(Qt::MouseButton button, int32_t, float, float)
{
    panel_.changeButtonColor(panel_.BT_OFf);
    auto &m = manager();
    const int32_t n = desk().currentPlayback;
    // Not the panel's command guard: with the current playback locked, Stop is how the
    // operator stops everything else, and the lock itself keeps the locked one running
    // (a playback at priority 10 is never stopped here).
    if (currentPlaybackLocked()
        || (panel_.cmdAllPlaybacks->isCheckable() && panel_.cmdAllPlaybacks->isChecked())) {
        std::vector<int32_t> numbers = shownPlaybackNumbers();
        std::sort(numbers.begin(), numbers.end(), std::greater<>());
        for (const int32_t p : numbers)
            if (m.getChaserFlag(p))
                m.stopLoadedSequence(static_cast<int16_t>(p));
    } else if (n > 0 && m.reportPlayBackPriority(n) < kLockPriority) {
        m.stopLoadedSequence(static_cast<int16_t>(n));
    }
    if (button == Qt::LeftButton && Scheduler::isLoaded() && Scheduler::instance().relativetimego)
        Scheduler::instance().Command2_Click(1);
    if (frmPalettes *palette = frmPalettes::loaded())
        palette->updateDMXValueDisplay(true);
}

void PanelTransport::BT_OFf_MouseUp()
{
    panel_.changeButtonColorBack(panel_.BT_OFf);
}

void PanelTransport::StepFoward_Click()
{
    if (!panelCommandAllowed(panel_.StepFoward))
        return;
    try {
        manager().StepFoward(current());
    } catch (const std::exception &) {
        // A step that cannot be taken leaves the playback where it is.
    }
}

void PanelTransport::StepPrevious_Click()
{
    if (!panelCommandAllowed(panel_.StepPrevious))
        return;
    try {
        manager().stepBackWards(current());
    } catch (const std::exception &) {
        // As above.
    }
}

// ---- lock and blackouts ----

void PanelTransport::cmdAllPlaybacks_Click()
{
    try {
        auto &m = manager();
        const int32_t n = desk().currentPlayback;
        panel_.cmdAllPlaybacks->setCheckable(true);
        if (panel_.cmdAllPlaybacks->isChecked()) {
            panel_.cmdAllPlaybacks->setChecked(false);
            setThemeColourOf(panel_.cmdAllPlaybacks, kNormal);
            m.setPlaybackPriority(n, kUnlockedPriority, true);
            panel_.cmdAllPlaybacks->setText(panel_.returnSequenceNameForCurrentChaser());
        } else {
            panel_.cmdAllPlaybacks->setChecked(true);
            m.setPlaybackPriority(n, kLockPriority, true);
            setThemeColourOf(panel_.cmdAllPlaybacks, kRed);
        }
        m.UpdateMainDisplay(n);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("No Playbacks Active:") + describe(e));
    }
}

void PanelTransport::cmdBlackout_MouseUp()
{
    auto &m = manager();
    const int32_t n = desk().currentPlayback;
    panel_.cmdBlackOut->setCheckable(true);
    if (panel_.cmdBlackOut->isChecked()) {
        panel_.cmdBlackOut->setChecked(false);
        m.blackOutPlaybacks(n, false, false, false, false);
        panel_.cmdBlackOut->setThemeColor(kWhite);
    } else {
        m.blackOutPlaybacks(n, true, false, false, false);
        panel_.cmdBlackOut->setThemeColor(kBlack);
        panel_.cmdBlackOut->setChecked(true);
    }
}

void PanelTransport::lblBlackout_Click()
{
    DeskState &d = desk();
    d.grandBlackout = !d.grandBlackout;
    const bool on = d.grandBlackout;
    lblBlackout->setAutoFillBackground(on);
    setTextColour(lblBlackout, on ? kOrange : kWhite);
    frmTop::instance().showGrandBlackout(on);
    try {
        manager().blackOutPlaybacks(1, on, true, false, false);
    } catch (const std::exception &) {
        // The grand blackout keeps what it reached.
    }
}

void PanelTransport::lblMaster_Click()
{
    MasterFader::instance().openWindow();
}

void PanelTransport::showFogWindow()
{
    frmFogControl &fog = frmFogControl::instance();
    fog.show();
    if (QWidget *frame = fog.parentWidget())
        frame->show();
    fog.raise();
    if (QWidget *frame = fog.parentWidget())
        frame->raise();
    miscGlobalFunctions::recordWindowOpened(QStringLiteral("frmFogControl"));
}

void PanelTransport::showFixtureListWindow()
{
    FixtureList &list = FixtureList::instance();
    const bool loaded = list.parentWidget() != nullptr;
    list.hostInMainWindow();
    QWidget *frame = list.parentWidget();
    // Not loaded yet, or left where the main window's area does not show it whole: placed
    // below the layout again and filled.
    if (!loaded || !frame->parentWidget()->rect().contains(frame->geometry()))
        list.Form_Load();
    list.show();
    frame->show();
    frame->raise();
    miscGlobalFunctions::recordWindowOpened(QStringLiteral("fixtureList"));
}

void PanelTransport::lblBlackout_MouseMove()
{
    setTextColour(lblBlackout, kHoverBlue);
}

void PanelTransport::cmdAutoFollow_MouseUp()
{
    if (!panelCommandAllowed(panel_.cmdAutoFollow))
        return;
    auto &m = manager();
    const int16_t n = current();
    const bool wasOn = panel_.cmdAutoFollow->hasThemeColor() && panel_.cmdAutoFollow->themeColor() == kRed;
    if (wasOn) {
        m.setWaitForGO(n, true);
        panel_.cmdAutoFollow->setThemeColor(kBlack);
    } else {
        m.setWaitForGO(n, false);
        panel_.cmdAutoFollow->setThemeColor(kRed);
    }
    frmTop::instance().switchWingButton(QStringLiteral("autogo"), !wasOn);
}

void PanelTransport::chkFade_Click()
{
    manager().setUseMotionfade(desk().currentPlayback, panel_.chkFade->isChecked());
}

void PanelTransport::chkUseFadetime_Click()
{
    manager().setUseSequenceFadetime(desk().currentPlayback, !panel_.chkUseFadetime->isChecked());
}

void PanelTransport::sldrFadetime_DragStart()
{
    // Taking the fader of a running playback ticks "FADETIME Overide" as a click ticks it:
    // the playback stops using its sequence's own fade times.
    if (manager().getChaserFlag(desk().currentPlayback) && !panel_.chkUseFadetime->isChecked()) {
        panel_.chkUseFadetime->setChecked(true);
        chkUseFadetime_Click();
    }
    panel_.mouseDownOnFade = true;
}

void PanelTransport::sldrFadetime_Change()
{
    const int32_t value = panel_.sldrFadetime->Value();
    panel_.lblFadeTime->setText(faderscale::secondsLabel(value));
    panel_.lblBPM->setText(faderscale::bpmLabel(value));
    // A drag sends each place on its Scroll; a click on the groove, a key or the wheel
    // move the fader without one.
    if (!panel_.sldrFadetime->isSliderDown())
        manager().setFadeTimeSliderValue(desk().currentPlayback, value);
}

void PanelTransport::sldrFadetime_Scroll()
{
    manager().setFadeTimeSliderValue(desk().currentPlayback, panel_.sldrFadetime->Value());
}

void PanelTransport::setFadeTimeSlider(int32_t value)
{
    const bool held = panel_.mouseDownOnFade;
    // Held while it is set, so that a running playback keeps the time in its steps.
    panel_.mouseDownOnFade = true;
    {
        const QSignalBlocker quiet(panel_.sldrFadetime);
        panel_.sldrFadetime->setValueTo(value);
    }
    panel_.lblFadeTime->setText(faderscale::secondsLabel(panel_.sldrFadetime->Value()));
    panel_.lblBPM->setText(faderscale::bpmLabel(panel_.sldrFadetime->Value()));
    sldrFadetime_Scroll();
    panel_.mouseDownOnFade = held;
    if (!panel_.chkUseFadetime->isChecked()) {
        panel_.chkUseFadetime->setChecked(true);
        chkUseFadetime_Click();
    }
}

void PanelTransport::useseqfadecheck_Click()
{
    manager().updateDisplayData(current());
}

void PanelTransport::txtfadeTime_Click(int32_t index)
{
    frmKeyPad &pad = frmKeyPad::instance();
    // Next to the box it fills: in the box's column, right above the panel, or right below it
    // where the screen has no room above. The keypad, taller than the panel, would otherwise
    // stand over the boxes and buttons the operator works with it.
    const QWidget *box = panel_.txtfadeTime[size_t(index)];
    const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
    // The panel with its frame in the main window's workspace, title bar included.
    const QWidget *framed
        = qobject_cast<const QMdiSubWindow *>(panel_.parentWidget()) ? panel_.parentWidget() : &panel_;
    const QRect panel(framed->mapToGlobal(QPoint(0, 0)), framed->size());
    const QRect room = workAreaOfMonitorUnder(panel_.window()->frameGeometry());
    const QSize outer = pad.size().grownBy(frameMarginsFor(pad));
    const int left = std::clamp(
        boxOnScreen.left(), room.left(), std::max(room.left(), room.right() + 1 - outer.width()));
    int top = panel.top() - outer.height();
    if (top < room.top() && panel.bottom() + 1 + outer.height() <= room.bottom() + 1)
        top = panel.bottom() + 1;
    pad.openFor(QStringLiteral("txtfadeTime"), index, QPoint(left, std::max(top, room.top())));
}

void PanelTransport::sldrFadetime_DragEnd()
{
    panel_.mouseDownOnFade = false;
}

// ---- playback buttons ----

void PanelTransport::cmdCreateNew_MouseDown(int32_t index)
{
    if (index >= 0 && index < int32_t(panel_.cmdCreateNew.size()))
        panel_.changeButtonColor(panel_.cmdCreateNew[size_t(index)]);
}

void PanelTransport::cmdCreateNew_MouseUp(int32_t index)
{
    if (index >= 0 && index < int32_t(panel_.cmdCreateNew.size()))
        panel_.changeButtonColorBack(panel_.cmdCreateNew[size_t(index)]);
}

void PanelTransport::cmdCreateNew_Click(int32_t index)
{
    DeskState &d = desk();
    auto &m = manager();
    switch (index) {
    case 0:
        m.clkAddPlaybackControl(0, false, true, false);
        m.UpdateMainDisplay(d.currentPlayback);
        panel_.cmdAllPlaybacks->setText(QStringLiteral("New Sequence"));
        break;
    case 1:
        // A fade-out clears the playback whatever its priority: a locked playback is
        // only ever released by its unlock.
        if (!panelCommandAllowed(panel_.cmdCreateNew[1]))
            return;
        m.fadeOutSequence(current());
        frmSequenceShortcuts::instance().refreshCurrentlyPlaying();
        panel_.cmdAllPlaybacks->setText(panel_.returnSequenceNameForCurrentChaser());
        break;
    case 2: {
        for (const int32_t p : shownPlaybackNumbers()) {
            if (m.reportPlayBackPriority(p) >= kLockPriority)
                continue;
            m.clearSequenceInChaser(static_cast<int16_t>(p));
            // Emptied by the desk, not typed: the box names no scene with it, so a locked
            // playback that is current keeps its scene's name.
            panel_.updateSequenceDetails(QString());
            m.hidePlayback(p);
            frmSequenceShortcuts::instance().removeAllButtonCollections();
            panel_.eventCollection = std::make_shared<EventCollection>();
        }
        d.currentPlayback = m.returnFirstPlayback();
        panel_.cmdAllPlaybacks->setText(QStringLiteral("Empty Playback"));
        clearLayoutSelection();
        BeatDetect::instance().ButtonPlus1_Click();
        panel_.cmdAllPlaybacks->setCheckable(true);
        panel_.cmdAllPlaybacks->setChecked(false);
        setThemeColourOf(panel_.cmdAllPlaybacks, kNormal);
        frmSequenceShortcuts::instance().refreshPageOnly();
        break;
    }
    default:
        break;
    }
}

// ---- playback selector and scene list ----

void PanelTransport::updateLoadedPlaybackCollection()
{
    loadedPlaybacks.clear();
    try {
        // A playback without a window is hidden.
        const auto &m = manager();
        for (int32_t i = 1; i <= m.DocumentCount; ++i) {
            const frmPlayBackControl *w = m.madeWindow(i);
            if (!w || !w->Visible())
                continue;
            const QString key = QString::number(w->myPlaybackNumber);
            const bool present = std::any_of(loadedPlaybacks.begin(), loadedPlaybacks.end(),
                [&](const LoadedPlayback &e) { return e.key == key; });
            if (!present)
                loadedPlaybacks.push_back({key, w->Caption()});
        }
    } catch (const std::exception &) {
        // The collection keeps the entries made so far.
    }
}

void PanelTransport::cmdOveride_Dropdown()
{
    cmdOveride->clearList();
    // The Advanced menu's refresh fills the selector: one entry per shown playback, keyed
    // by its caption, so two playbacks of one caption give one entry.
    panel_.Prefrences_Click();
}

void PanelTransport::cmdOveride_ItemPicked(int32_t, const QString &caption)
{
    try {
        auto &m = manager();
        // The window found by its caption gives its playback number; with none, playback 1.
        const int32_t position = m.returnDocNumberWithCaption(caption);
        // A playback without a window has the caption its window would show.
        const PlaybackSet::Entry *p = m.playbackAt(position);
        const frmPlayBackControl *w = m.madeWindow(position);
        desk().currentPlayback = p && (w ? w->Caption() : p->caption) == caption ? p->number : 1;
        m.UpdateMainDisplay(desk().currentPlayback);
        selectCurrentChaserActiveFixtures();
        if (frmPalettes *palette = frmPalettes::loaded())
            palette->refreshButtons();
    } catch (const std::exception &) {
        // The choice stays as far as it got.
    }
}

void PanelTransport::cmdSceneList_Dropdown()
{
    panel_.cmdSceneList->clearList();
    try {
        const auto &m = manager();
        const int32_t n = desk().currentPlayback;
        const int32_t steps = m.getMaxSteps(n);
        // Keyed by the step alone: a name followed by its step number could repeat
        // ("A1" at 1 and "A" at 11), and the repeated key would cut the list short.
        for (int32_t s = 1; s <= steps; ++s)
            panel_.cmdSceneList->addListItem(QString::number(s), m.getSceneName(n, s).trimmed());
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in sceneList:") + describe(e));
    }
}

void PanelTransport::cmdSceneList_ItemPicked(int32_t index)
{
    if (!panelCommandAllowed(panel_.cmdSceneList))
        return;
    auto &m = manager();
    m.fadeFromCurrentOverride(current(), index, 0);
    m.setChaseMode(current(), 0, false);
}

void PanelTransport::cmdEdit_Click()
{
    if (!panelCommandAllowed(panel_.cmdEdit))
        return;
    panel_.menus().editMenu->popup(QCursor::pos());
}

void PanelTransport::cmdShowProperties_Click()
{
    if (!panelCommandAllowed(panel_.cmdShowProperties))
        return;
    manager().ShowEditCommandDialog(desk().currentPlayback);
}

// ---- the current playback's fixtures ----

void PanelTransport::clearLayoutSelection()
{
    // The layout's own click on its top-left corner: the selection, the list rows, the
    // group marks and the palettes follow as after any click on the layout.
    fixture &layout = fixture::instance();
    layout.Form_MouseDown(1, 0, 0, 0);
    layout.Form_MouseUp(1, 0, 0, 0);
}

void PanelTransport::selectCurrentChaserActiveFixtures()
{
    try {
        const DeskState &d = desk();
        clearLayoutSelection();
        fixture &layout = fixture::instance();
        int32_t remembered = 0;
        const int32_t channels = std::min(d.channelCount, d.channelOwnerPlayback.upper());
        for (int32_t c = 1; c <= channels; ++c) {
            if (d.channelOwnerPlayback[c] != d.currentPlayback)
                continue;
            const int32_t f = d.channelFixtureNumber[c];
            if (f > 0 && f < layout.iconCount()) {
                FixtureIcon &icon = layout.Flable[size_t(f)];
                icon.setBackcolor(kRed);
                icon.isSelected(true);
                remembered = f;
            }
        }
        if (remembered > 0 && remembered <= d.fixtureView.upper()
            && viewName(d.fixtureView[remembered]) != viewName(layout.currentFixtureLayer)) {
            layout.changeFixtureLayer(d.fixtureView[remembered]);
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error Selecting Fixtures from Sequence File:") + describe(e));
    }
}

bool PanelTransport::checkIfForIsLoaded(const QString &theName) const
{
    for (const QWidget *w : QApplication::allWidgets()) {
        if (w->objectName() != theName)
            continue;
        // A window, not a control that happens to carry the name.
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w)
            || qobject_cast<const QMdiSubWindow *>(w->parentWidget()) || w == &panel_)
            return true;
    }
    return false;
}

void PanelTransport::Form_Activate()
{
    if (!checkIfForIsLoaded(QStringLiteral("frmSplash")))
        return;
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("frmSplash") && w->isWindow()) {
            w->hide();
            w->deleteLater();
        }
}

void PanelTransport::txtSequenceDetails_Change()
{
    auto &m = manager();
    const int32_t n = desk().currentPlayback;
    const int32_t step = m.thecurrentStep(n);
    if (!panel_.typedSceneName || panel_.typedSceneName->playback != n || panel_.typedSceneName->step != step)
        panel_.typedSceneName
            = Main::TypedSceneName {n, step, step >= 1 ? m.getSceneName(n, step) : QString()};
    if (step >= 1) {
        m.setSceneName(n, step, panel_.txtSequenceDetails->text());
        m.updateDisplayData(n);
    }
}

// ---- desk step tables ----

} // namespace quill
