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

QString stepText(int32_t currentStep, int32_t stepCount)
{
    return QStringLiteral("%1:%2").arg(currentStep).arg(stepCount);
}

} // namespace

void frmPlayBackControl::showFadetimeOnMain()
{
    if (!isCurrentPlayback(*this))
        return;
    transport->lblStepNumber->setText(stepText(cuelist_.currentStep(), cuelist_.stepCount()));
    showPlaybackOnPanel(*entry_);
}

void showPlaybackOnPanel(PlaybackSet::Entry &playback)
{
    if (desk().currentPlayback != playback.number)
        return;
    const Cuelist &cuelist_ = playback.cuelist;
    const PlaybackEngine &engine_ = playback.engine;
    // A playback past the desk's eight main ones counts as the first of them here.
    const int32_t deskSlot = playback.number >= 1 && playback.number <= 8 ? playback.number : 1;
    // The palette marks the presets recorded on the step now shown.
    if (frmPalettes *palette = frmPalettes::loaded())
        palette->updateCurrentActivePalettePreset();
    try {
        Main &panel = Main::instance();
        panel.stepNumber->setText(stepText(cuelist_.currentStep(), cuelist_.stepCount()));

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
        const int32_t priority = playback.priority;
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
        const QString typeName = cuelist_.commandTypeName(cuelist_.currentStep());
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

void frmPlayBackControl::setFadeTimeSlider(int32_t &bpm)
{
    playbacklevels::takeTempo(entry(), bpm);
}

void frmPlayBackControl::VScroll1_Change()
{
    // The shortcut buttons sit on the frame, with its two bars.
    shortcutScroller().pScrollFormSpecial(frmShorstcuts, VScroll1, HScroll1);
    HScroll1->hide();
}

} // namespace quill
