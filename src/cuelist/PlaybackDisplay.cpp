#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "programming/Main.h"
#include "programming/PanelPlaybackMirror.h"
#include "show/clsScrolling.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace quill {

namespace {

bool isCurrentPlayback(const frmPlayBackControl &p)
{
    return desk().currentPlayback == p.myPlaybackNumber;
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
void mirrorOnPanel(const frmPlayBackControl &p, int bar, int32_t value)
{
    if (!isCurrentPlayback(p))
        return;
    Main &panel = Main::instance();
    if (!panel.playbackMirror->setBarValue(bar, value)
        && value > panel.pBar[static_cast<size_t>(bar)]->maximum())
        panel.pBar[static_cast<size_t>(bar)]->setMaximum(value + 1);
}

QString stepText(int32_t currentStep, int32_t stepCount)
{
    return QStringLiteral("%1:%2").arg(currentStep).arg(stepCount);
}

} // namespace

void frmPlayBackControl::updateProgressBars()
{
    // The sliders and bars start the new transition: what the ticks left is older.
    dropTransitionDisplay();
    pbFadeOut->setMinMax(0, wholeTicks(engine_.fadeDownTicks()));
    pbFadeIn->setMinMax(0, wholeTicks(engine_.fadeUpTicks()));
    pbDelayOut->setMinMax(0, wholeTicks(engine_.delayDownTicks()));
    pbDelayOut->setValueTo(0);
    pbDelayIn->setMinMax(0, wholeTicks(engine_.delayUpTicks()));
    pbDelayIn->setValueTo(0);

    if (!isCurrentPlayback(*this))
        return;
    Main &panel = Main::instance();
    panel.playbackMirror->setBarValue(4, 0);
    panel.pBar[0]->setMaximum(wholeTicks(static_cast<double>(engine_.fadeUpTicks()) + 1));
    panel.pBar[1]->setMaximum(wholeTicks(static_cast<double>(engine_.fadeDownTicks()) + 1));
    panel.pBar[2]->setMaximum(wholeTicks(static_cast<double>(engine_.delayUpTicks()) + 1));
    panel.pBar[3]->setMaximum(wholeTicks(static_cast<double>(engine_.delayDownTicks()) + 1));
}

void frmPlayBackControl::showFadetimeOnMain()
{
    if (!isCurrentPlayback(*this))
        return;
    // The palette marks the presets recorded on the step now shown.
    if (frmPalettes *palette = frmPalettes::loaded())
        palette->updateCurrentActivePalettePreset();
    try {
        Main &panel = Main::instance();
        const QString steps = stepText(cuelist_.currentStep(), cuelist_.stepCount());
        lblStepNumber->setText(steps);
        panel.stepNumber->setText(steps);

        const bool stepInCuelist = cuelist_.currentStep() >= 1
            && cuelist_.currentStep() <= cuelist_.stepCount()
            && cuelist_.currentStep() <= cuelist_.upperStep();
        // Only the desk's main playbacks have their column in the panel's time boxes.
        if (!engine_.recordingScene() && desk().currentPlayback == deskSlot && stepInCuelist) {
            const int s = cuelist_.currentStep();
            panel.txtfadeTime[0]->setText(QString::number(cuelist_.fadeUpTime(s)));
            panel.txtfadeTime[1]->setText(QString::number(cuelist_.fadeDownTime(s)));
            panel.txtfadeTime[2]->setText(QString::number(cuelist_.delayUpTime(s)));
            panel.txtfadeTime[3]->setText(QString::number(cuelist_.delayDownTime(s)));
            panel.txtfadeTime[4]->setText(QString::number(cuelist_.followTime(s)));
            panel.txtfadeTime[5]->setText(QString::number(cuelist_.nextScene(s)));
            // Red and the wing key lit while the step runs on by itself.
            const bool waits = cuelist_.waitForGo(s);
            panel.cmdAutoFollow->setThemeColor(waits ? 0 : 255);
            frmTop::instance().switchWingButton(QStringLiteral("autogo"), !waits);
        }

        // A priority-10 playback owns the desk: the panel may not program over it.
        QWidget *const locked[]
            = {panel.BT_OFf, panel.cmdCreateNew[1], panel.cmdPause, panel.cmdAutoFollow, panel.cmdSaveChanges,
                panel.StepFoward, panel.StepPrevious, panel.bt_store, panel.cmdRecordAndAddScene,
                panel.cmdSceneList, panel.cmdEdit, panel.cmdShowProperties, panel.BTON};
        const int32_t priority = returnMyPlayBackPriority();
        if (priority == 10 && panel.BT_OFf->isEnabled()) {
            for (QWidget *w : locked)
                w->setEnabled(false);
            // Printed in black, 40 point, centred on the panel (x = width/2 - 300 and
            // y = height/2 - 25 twips); the panel draws its printed text.
            panel.printedText = QStringLiteral("LOCKED");
        } else if (priority < 10 && !panel.BT_OFf->isEnabled()) {
            for (QWidget *w : locked)
                w->setEnabled(true);
            panel.printedText.clear();
        }

        if (cuelist_.currentStep() < 0 || cuelist_.currentStep() > cuelist_.upperStep())
            return;
        // A command whose type has no name shows the same as no command.
        const QString typeName = commandTypeName(cuelist_.currentStep());
        panel.cmdShowProperties->setText(typeName.isEmpty() ? QStringLiteral("Command") : typeName);

        const QString name = cuelist_.sceneName(cuelist_.currentStep()).trimmed();
        panel.updateSequenceDetails(
            name.isEmpty() ? QStringLiteral("Scene ") + QString::number(cuelist_.currentStep()) : name);

        // frmPalettes.updateCurrentActivePalettePreset: the palette window marks the preset
        // the current step stands for.
    } catch (const std::exception &) {
        // The display stays as far as it got until the next update.
    }
}

void frmPlayBackControl::showPauseHeld(bool held)
{
    // The colours Pause gives the buttons: red while it holds the playback.
    const int32_t colour = held ? rgbNumber(255, 0, 0) : rgbNumber(128, 128, 128);
    setBackColor(cmdPause, colour);
    if (isCurrentPlayback(*this))
        setBackColor(Main::instance().cmdPause, colour);
}

void frmPlayBackControl::pbFadeIn_ValueChanged(int32_t value)
{
    mirrorOnPanel(*this, 0, value);
}

void frmPlayBackControl::pbFadeOut_ValueChanged(int32_t value)
{
    mirrorOnPanel(*this, 1, value);
}

void frmPlayBackControl::pbDelayIn_ValueChanged(int32_t value)
{
    mirrorOnPanel(*this, 2, value);
}

void frmPlayBackControl::pbDelayOut_ValueChanged(int32_t value)
{
    mirrorOnPanel(*this, 3, value);
}

namespace {

// The operator drags a fade slider: the engine moves the owned channels of that direction
// to where the fade would be after `v` ticks; the colour mixers show the result.
void scrubFade(frmPlayBackControl &p, bool up, int32_t v)
{
    if (p.engine().scrubFade(up, v))
        p.updateColorMixers();
}

} // namespace

void frmPlayBackControl::pbFadeIn_Scroll()
{
    scrubFade(*this, true, pbFadeIn->Value());
}

void frmPlayBackControl::pbFadeOut_Scroll()
{
    scrubFade(*this, false, pbFadeOut->Value());
}

void frmPlayBackControl::pbDelayIn_Scroll()
{
    engine_.holdCountAt(Transition::DelayUp, pbDelayIn->Value());
}

void frmPlayBackControl::pbDelayOut_Scroll()
{
    engine_.holdCountAt(Transition::DelayDown, pbDelayOut->Value());
}

void frmPlayBackControl::pbFadeIn_DragStart()
{
    engine_.pause();
}

void frmPlayBackControl::pbFadeOut_DragStart()
{
    engine_.pause();
}

void frmPlayBackControl::optMode_Click(int32_t)
{
    // With Play Trigger the step advance stops the engine after every step.
    engine_.changeOption(&PlaybackOptions::autoAdvance, triggerIs(2) || triggerIs(0));
}

void frmPlayBackControl::msfgSequenceDetail_MouseDown()
{
    // Free selection of cells, before the grid's own click handling picks its cells.
    msfgSequenceDetail->setSelectionBehavior(QAbstractItemView::SelectItems);
    msfgSequenceDetail->setSelectionMode(QAbstractItemView::ContiguousSelection);
}

void frmPlayBackControl::vsliderFadeTime_Changed()
{
    playbacklevels::setFadeTimeFader(entry(), vsliderFadeTime->Value());
}

void frmPlayBackControl::setFadeTimeSlider(int32_t &bpm)
{
    playbacklevels::takeTempo(entry(), bpm);
}

void frmPlayBackControl::txtSceneName_GotFocus()
{
    // Keys typed into the name must not reach the desk's key bindings.
    KeyPreview = false;
}

void frmPlayBackControl::txtSceneName_LostFocus()
{
    KeyPreview = true;
}

void frmPlayBackControl::txtSceneName_KeyUp(int32_t keyCode)
{
    constexpr int32_t kEnter = 13;
    if (keyCode != kEnter)
        return;
    const QString text = txtSceneName->text();
    const int row = msfgSequenceDetail->currentRow();
    const int column = msfgSequenceDetail->currentColumn();
    if (row >= 0 && column >= 0) {
        if (QTableWidgetItem *item = msfgSequenceDetail->item(row, column))
            item->setText(text);
        else
            msfgSequenceDetail->setItem(row, column, new QTableWidgetItem(text));
    }
    if (cuelist_.currentStep() >= 0 && cuelist_.currentStep() <= cuelist_.upperStep())
        cuelist_.setSceneName(cuelist_.currentStep(), text);
    txtSceneName->hide();
}

void frmPlayBackControl::VScroll1_Change()
{
    // The shortcut buttons sit on the frame, with its two bars.
    shortcutScroller().pScrollFormSpecial(frmShorstcuts, VScroll1, HScroll1);
    HScroll1->hide();
}

void frmPlayBackControl::cmbBeatSync_Click()
{
    playbacklevels::tapTempo(entry());
}

void frmPlayBackControl::cmbBeatSync_MouseDown(int32_t button)
{
    constexpr int32_t kRightButton = 2;
    if (button == kRightButton)
        engine_.pause();
}

void frmPlayBackControl::cmbBeatSync_MouseUp(int32_t button)
{
    // Releasing the right button puts one step change on the beat.
    constexpr int32_t kRightButton = 2;
    if (button != kRightButton)
        return;
    engine_.resume();
    advanceStep(0);
    cmbBeatSync_Click();
}

} // namespace quill
