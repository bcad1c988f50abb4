// BEGIN panel transport members
// The programming panel's transport: play, pause and stop of the current playback, its
// lock and blackout, the grand blackout, the playback buttons, the playback selector and
// the scene list. Everything acts on the current playback through the main window, which
// finds the playback window by its number.
#include "programming/Main.h"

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
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/PanelMenus.h"
#include "programming/model/FaderScale.h"
#include "scheduler/Scheduler.h"
#include "show/UserModes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <exception>

namespace quill {
namespace {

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

// The theme colour of a skinnable button, the back colour of a plain one.
int32_t themeColourOf(const QPushButton *b)
{
    if (const auto *plus = qobject_cast<const ButtonPlus *>(b))
        return plus->hasThemeColor() ? plus->themeColor() : kNormal;
    return backColor(b);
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

// The numbers of the playback windows, each once, in window order.
std::vector<int32_t> playbackNumbers()
{
    const auto &m = manager();
    std::vector<int32_t> numbers;
    for (int32_t i = 1; i <= m.DocumentCount && i < int32_t(m.playbackWindows.size()); ++i)
        if (const frmPlayBackControl *w = m.playbackWindows[size_t(i)])
            if (std::find(numbers.begin(), numbers.end(), w->myPlaybackNumber) == numbers.end())
                numbers.push_back(w->myPlaybackNumber);
    return numbers;
}

// The shown view of the layout; an empty name is the first view.
QString viewName(const QString &view)
{
    return view.isEmpty() ? QStringLiteral("View 1") : view;
}

} // namespace

// ---- command guard ----

bool Main::currentPlaybackLocked() const
{
    return manager().reportPlayBackPriority(desk().currentPlayback) >= kLockPriority;
}

bool Main::mayEditCurrentPlayback() const
{
    return !currentPlaybackLocked();
}

bool Main::panelCommandAllowed(const QWidget *control) const
{
    if (!control)
        return false;
    // What a priority-10 current playback disables on the panel; the keys and wing notes
    // that reach the handlers directly meet the same refusal here.
    const QWidget *const lockedByPriority[]
        = {BT_OFf, cmdCreateNew[1], cmdPause, cmdAutoFollow, cmdSaveChanges, StepFoward, StepPrevious,
            bt_store, cmdRecordAndAddScene, cmdSceneList, cmdEdit, cmdShowProperties, BTON};
    if (std::find(std::begin(lockedByPriority), std::end(lockedByPriority), control)
            != std::end(lockedByPriority)
        && currentPlaybackLocked())
        return false;
    if (!userModes::guardedEnabled()) {
        for (const userModes::GuardedControl &g : userModes::guardedControls())
            if (g.window == objectName() && g.control == control->objectName())
                return false;
    }
    return true;
}

// ---- pressed look ----

void Main::changeButtonColor(QPushButton *theButton)
{
    if (!theButton)
        return;
    pressedButtonColor = themeColourOf(theButton);
    setThemeColourOf(theButton, kWhite);
}

void Main::changeButtonColorBack(QPushButton *theButton)
{
    if (!theButton)
        return;
    setThemeColourOf(theButton, pressedButtonColor);
}

// ---- play, pause, stop, steps ----

void Main::BTON_MouseDown()
{
    changeButtonColor(BTON);
}

void Main::BTON_MouseUp()
{
    if (panelCommandAllowed(BTON)) {
        setTextColour(stepNumber, kGreenStep);
        play(desk().currentPlayback, true);
    }
    changeButtonColorBack(BTON);
}

void Main::cmdPause_MouseDown()
{
    changeButtonColor(cmdPause);
}

void Main::cmdPause_Click()
{
    if (!panelCommandAllowed(cmdPause))
        return;
    manager().setPause(desk().currentPlayback, false);
}

void Main::cmdPause_MouseUp()
{
    changeButtonColorBack(cmdPause);
}

void Main::BT_OFf_MouseDown(Qt::MouseButton button, int32_t, float, float)
{
    changeButtonColor(BT_OFf);
    auto &m = manager();
    const int32_t n = desk().currentPlayback;
    // Not the panel's command guard: with the current playback locked, Stop is how the
    // operator stops everything else, and the lock itself keeps the locked one running
    // (a playback at priority 10 is never stopped here).
    if (currentPlaybackLocked() || (cmdAllPlaybacks->isCheckable() && cmdAllPlaybacks->isChecked())) {
        std::vector<int32_t> numbers = playbackNumbers();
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

void Main::BT_OFf_MouseUp()
{
    changeButtonColorBack(BT_OFf);
}

void Main::StepFoward_Click()
{
    if (!panelCommandAllowed(StepFoward))
        return;
    try {
        manager().StepFoward(current());
    } catch (const std::exception &) {
        // A step that cannot be taken leaves the playback where it is.
    }
}

void Main::StepPrevious_Click()
{
    if (!panelCommandAllowed(StepPrevious))
        return;
    try {
        manager().stepBackWards(current());
    } catch (const std::exception &) {
        // As above.
    }
}

// ---- lock and blackouts ----

void Main::cmdAllPlaybacks_Click()
{
    try {
        auto &m = manager();
        const int32_t n = desk().currentPlayback;
        cmdAllPlaybacks->setCheckable(true);
        if (cmdAllPlaybacks->isChecked()) {
            cmdAllPlaybacks->setChecked(false);
            setThemeColourOf(cmdAllPlaybacks, kNormal);
            m.setPlaybackPriority(n, kUnlockedPriority, true);
            cmdAllPlaybacks->setText(returnSequenceNameForCurrentChaser());
        } else {
            cmdAllPlaybacks->setChecked(true);
            m.setPlaybackPriority(n, kLockPriority, true);
            setThemeColourOf(cmdAllPlaybacks, kRed);
        }
        m.UpdateMainDisplay(n);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("No Playbacks Active:") + describe(e));
    }
}

void Main::cmdBlackout_MouseUp()
{
    auto &m = manager();
    const int32_t n = desk().currentPlayback;
    cmdBlackOut->setCheckable(true);
    if (cmdBlackOut->isChecked()) {
        cmdBlackOut->setChecked(false);
        m.blackOutPlaybacks(n, false, false, false, false);
        cmdBlackOut->setThemeColor(kWhite);
    } else {
        m.blackOutPlaybacks(n, true, false, false, false);
        cmdBlackOut->setThemeColor(kBlack);
        cmdBlackOut->setChecked(true);
    }
}

bool Main::returnGrandBlackoutState() const
{
    return desk().grandBlackout;
}

void Main::lblBlackout_Click()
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

void Main::lblMaster_Click()
{
    MasterFader::instance().openWindow();
}

void Main::showFogWindow()
{
    frmFogControl &fog = frmFogControl::instance();
    fog.show();
    if (QWidget *frame = fog.parentWidget())
        frame->show();
    fog.raise();
    if (QWidget *frame = fog.parentWidget())
        frame->raise();
    miscGlobalFunctions::writeIniString(
        iniFilePath(), QStringLiteral("Windows"), QStringLiteral("frmFogControl"), QStringLiteral("True"));
}

void Main::showFixtureListWindow()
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
    miscGlobalFunctions::writeIniString(
        iniFilePath(), QStringLiteral("Windows"), QStringLiteral("fixtureList"), QStringLiteral("True"));
}

void Main::lblBlackout_MouseMove()
{
    setTextColour(lblBlackout, kHoverBlue);
}

void Main::cmdAutoFollow_MouseUp()
{
    if (!panelCommandAllowed(cmdAutoFollow))
        return;
    auto &m = manager();
    const int16_t n = current();
    const bool wasOn = cmdAutoFollow->hasThemeColor() && cmdAutoFollow->themeColor() == kRed;
    if (wasOn) {
        m.setWaitForGO(n, true);
        cmdAutoFollow->setThemeColor(kBlack);
    } else {
        m.setWaitForGO(n, false);
        cmdAutoFollow->setThemeColor(kRed);
    }
    frmTop::instance().switchWingButton(QStringLiteral("autogo"), !wasOn);
}

void Main::chkFade_Click()
{
    manager().setUseMotionfade(desk().currentPlayback, chkFade->isChecked());
}

void Main::chkUseFadetime_Click()
{
    manager().setUseSequenceFadetime(desk().currentPlayback, !chkUseFadetime->isChecked());
}

void Main::sldrFadetime_DragStart()
{
    // Taking the fader of a running playback ticks "FADETIME Overide" as a click ticks it:
    // the playback stops using its sequence's own fade times.
    if (manager().getChaserFlag(desk().currentPlayback) && !chkUseFadetime->isChecked()) {
        chkUseFadetime->setChecked(true);
        chkUseFadetime_Click();
    }
    mouseDownOnFade = true;
}

void Main::sldrFadetime_Change()
{
    const int32_t value = sldrFadetime->Value();
    lblFadeTime->setText(faderscale::secondsLabel(value));
    lblBPM->setText(faderscale::bpmLabel(value));
    // A drag sends each place on its Scroll; a click on the groove, a key or the wheel
    // move the fader without one.
    if (!sldrFadetime->isSliderDown())
        manager().setFadeTimeSliderValue(desk().currentPlayback, value);
}

void Main::sldrFadetime_Scroll()
{
    manager().setFadeTimeSliderValue(desk().currentPlayback, sldrFadetime->Value());
}

void Main::setFadeTimeSlider(int32_t value)
{
    const bool held = mouseDownOnFade;
    // Held while it is set, so that a running playback keeps the time in its steps.
    mouseDownOnFade = true;
    {
        const QSignalBlocker quiet(sldrFadetime);
        sldrFadetime->setValueTo(value);
    }
    lblFadeTime->setText(faderscale::secondsLabel(sldrFadetime->Value()));
    lblBPM->setText(faderscale::bpmLabel(sldrFadetime->Value()));
    sldrFadetime_Scroll();
    mouseDownOnFade = held;
    if (!chkUseFadetime->isChecked()) {
        chkUseFadetime->setChecked(true);
        chkUseFadetime_Click();
    }
}

void Main::useseqfadecheck_Click()
{
    manager().updateDisplayData(current());
}

void Main::txtfadeTime_Click(int32_t index)
{
    frmKeyPad &pad = frmKeyPad::instance();
    // Towards the panel's right, 650 twips in from its edge, and above the panel, or below
    // it where the screen has no room above: the keypad, taller than the panel, would
    // otherwise stand over the boxes and buttons the operator works with it.
    const QRect panel(mapToGlobal(QPoint(0, 0)), size());
    const QRect room = workAreaOfMonitorUnder(window()->frameGeometry());
    // The keypad's frame is known once it has been shown; before, its title bar's height.
    const int frameHeight = std::max(pad.frameGeometry().height() - pad.geometry().height(),
        pad.style()->pixelMetric(QStyle::PM_TitleBarHeight)
            + 2 * pad.style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    const int left = panel.right() + 1 - (pad.width() + twips::toPixelsRounded(650));
    int top = panel.top() - (pad.height() + frameHeight);
    if (top - frameHeight < room.top()
        && panel.bottom() + 1 + pad.height() + frameHeight <= room.bottom() + 1)
        top = panel.bottom() + 1 + frameHeight;
    pad.openFor(QStringLiteral("txtfadeTime"), index, QPoint(left, std::max(top, room.top())));
}

void Main::sldrFadetime_DragEnd()
{
    mouseDownOnFade = false;
}

// ---- playback buttons ----

void Main::cmdCreateNew_MouseDown(int32_t index)
{
    if (index >= 0 && index < int32_t(cmdCreateNew.size()))
        changeButtonColor(cmdCreateNew[size_t(index)]);
}

void Main::cmdCreateNew_MouseUp(int32_t index)
{
    if (index >= 0 && index < int32_t(cmdCreateNew.size()))
        changeButtonColorBack(cmdCreateNew[size_t(index)]);
}

void Main::cmdCreateNew_Click(int32_t index)
{
    DeskState &d = desk();
    auto &m = manager();
    switch (index) {
    case 0:
        m.clkAddPlaybackControl(0, false, true, false);
        m.UpdateMainDisplay(d.currentPlayback);
        cmdAllPlaybacks->setText(QStringLiteral("New Sequence"));
        break;
    case 1:
        // A fade-out clears the playback whatever its priority: a locked playback is
        // only ever released by its unlock.
        if (!panelCommandAllowed(cmdCreateNew[1]))
            return;
        m.fadeOutSequence(current());
        frmSequenceShortcuts::instance().refreshCurrentlyPlaying();
        cmdAllPlaybacks->setText(returnSequenceNameForCurrentChaser());
        break;
    case 2: {
        for (const int32_t p : playbackNumbers()) {
            if (m.reportPlayBackPriority(p) >= kLockPriority)
                continue;
            m.clearSequenceInChaser(static_cast<int16_t>(p));
            // Emptied by the desk, not typed: the box names no scene with it, so a locked
            // playback that is current keeps its scene's name.
            updateSequenceDetails(QString());
            m.hidePlayback(p);
            frmSequenceShortcuts::instance().removeAllButtonCollections();
            eventCollection = std::make_shared<EventCollection>();
        }
        d.currentPlayback = m.returnFirstPlayback();
        cmdAllPlaybacks->setText(QStringLiteral("Empty Playback"));
        clearLayoutSelection();
        BeatDetect::instance().ButtonPlus1_Click();
        cmdAllPlaybacks->setCheckable(true);
        cmdAllPlaybacks->setChecked(false);
        setThemeColourOf(cmdAllPlaybacks, kNormal);
        frmSequenceShortcuts::instance().refreshPageOnly();
        break;
    }
    default:
        break;
    }
}

// ---- playback selector and scene list ----

void Main::updateLoadedPlaybackCollection()
{
    loadedPlaybacks.clear();
    try {
        const auto &m = manager();
        for (int32_t i = 1; i <= m.DocumentCount && i < int32_t(m.playbackWindows.size()); ++i) {
            const frmPlayBackControl *w = m.playbackWindows[size_t(i)];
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

void Main::cmdOveride_Dropdown()
{
    cmdOveride->clearList();
    // The Advanced menu's refresh fills the selector: one entry per shown playback, keyed
    // by its caption, so two playbacks of one caption give one entry.
    Prefrences_Click();
}

void Main::cmdOveride_ItemPicked(int32_t, const QString &caption)
{
    try {
        auto &m = manager();
        // The window found by its caption gives its playback number; with none, playback 1.
        const int32_t position = m.returnDocNumberWithCaption(caption);
        const frmPlayBackControl *w
            = position < int32_t(m.playbackWindows.size()) ? m.playbackWindows[size_t(position)] : nullptr;
        desk().currentPlayback = w && w->Caption() == caption ? w->myPlaybackNumber : 1;
        m.UpdateMainDisplay(desk().currentPlayback);
        selectCurrentChaserActiveFixtures();
        if (frmPalettes *palette = frmPalettes::loaded())
            palette->refreshButtons();
    } catch (const std::exception &) {
        // The choice stays as far as it got.
    }
}

void Main::cmdSceneList_Dropdown()
{
    cmdSceneList->clearList();
    try {
        const auto &m = manager();
        const int32_t n = desk().currentPlayback;
        const int32_t steps = m.getMaxSteps(n);
        // Keyed by the step alone: a name followed by its step number could repeat
        // ("A1" at 1 and "A" at 11), and the repeated key would cut the list short.
        for (int32_t s = 1; s <= steps; ++s)
            cmdSceneList->addListItem(QString::number(s), m.getSceneName(n, s).trimmed());
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in sceneList:") + describe(e));
    }
}

void Main::cmdSceneList_ItemPicked(int32_t index)
{
    if (!panelCommandAllowed(cmdSceneList))
        return;
    auto &m = manager();
    m.fadeFromCurrentOverride(current(), index, 0);
    m.setChaseMode(current(), 0, false);
}

void Main::cmdEdit_Click()
{
    if (!panelCommandAllowed(cmdEdit))
        return;
    menus().editMenu->popup(QCursor::pos());
}

void Main::cmdShowProperties_Click()
{
    if (!panelCommandAllowed(cmdShowProperties))
        return;
    manager().ShowEditCommandDialog(desk().currentPlayback);
}

// ---- the current playback's fixtures ----

void Main::clearLayoutSelection()
{
    // The layout's own click on its top-left corner: the selection, the list rows, the
    // group marks and the palettes follow as after any click on the layout.
    fixture &layout = fixture::instance();
    layout.Form_MouseDown(1, 0, 0, 0);
    layout.Form_MouseUp(1, 0, 0, 0);
}

void Main::selectCurrentChaserActiveFixtures()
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

bool Main::checkIfForIsLoaded(const QString &theName) const
{
    for (const QWidget *w : QApplication::allWidgets()) {
        if (w->objectName() != theName)
            continue;
        // A window, not a control that happens to carry the name.
        if (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w)
            || qobject_cast<const QMdiSubWindow *>(w->parentWidget()) || w == this)
            return true;
    }
    return false;
}

void Main::Form_Activate()
{
    if (!checkIfForIsLoaded(QStringLiteral("frmSplash")))
        return;
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("frmSplash") && w->isWindow()) {
            w->hide();
            w->deleteLater();
        }
}

void Main::txtSequenceDetails_Change()
{
    auto &m = manager();
    const int32_t n = desk().currentPlayback;
    const int32_t step = m.thecurrentStep(n);
    if (!typedSceneName || typedSceneName->playback != n || typedSceneName->step != step)
        typedSceneName = TypedSceneName {n, step, step >= 1 ? m.getSceneName(n, step) : QString()};
    if (step >= 1) {
        m.setSceneName(n, step, txtSequenceDetails->text());
        m.updateDisplayData(n);
    }
}

// ---- desk step tables ----

int32_t Main::checkForLargestChaser() const
{
    const auto &m = manager();
    std::vector<int32_t> steps;
    for (int32_t i = 1; i <= m.DocumentCount && i < int32_t(m.playbackWindows.size()); ++i)
        if (const frmPlayBackControl *w = m.playbackWindows[size_t(i)])
            steps.push_back(w->giveMeMaxStep());
    return DeskStepTables::largestChaser(steps);
}

void Main::reDimMyVariables(int32_t n)
{
    const std::vector<int32_t> numbers = playbackNumbers();
    const int32_t highest = numbers.empty() ? 0 : *std::max_element(numbers.begin(), numbers.end());
    deskStepTables_->reDim(n, highest);
}

void Main::storeDeskStepTimes(int32_t playback, int32_t step, const DeskStepTables::StepTimes &times)
{
    deskStepTables_->storeStep(playback, step, times);
}

} // namespace quill
// END panel transport members
