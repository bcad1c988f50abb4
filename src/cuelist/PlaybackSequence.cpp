#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/SafeFile.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "cuelist/model/PlaybackSequenceSupport.h"
#include "cuelist/model/SequenceFile.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "platform/Slider.h"
#include "programming/Main.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

namespace quill {

void frmPlayBackControl::loadSeqenceIntoMemory(const QString &sequenceName, int32_t crossFade)
{
    readSequenceIntoCuelist(sequenceName, crossFade);
}

bool frmPlayBackControl::readSequenceIntoCuelist(const QString &sequenceName, int32_t crossFade)
{
    auto &manager = frmPlayBackManager::instance();
    QString error;
    QStringList told;
    const bool loaded = playbackSet().loadSequence(entry(), sequenceName, crossFade, &error, &told);
    for (const QString &text : told)
        manager.reportToOperator(text);
    if (!loaded) {
        if (!error.isEmpty())
            manager.reportToOperator(error);
        return false;
    }
    // The loaded playback is the current one now: the panel and the window's heading name
    // the sequence it holds, not the one it held before.
    showSequenceName();
    return true;
}

// ---- what the window and the panel show of a sequence loading ----

void frmPlayBackControl::motionfadeTaken(bool useMotionfade)
{
    chkUseMotionfade->setChecked(useMotionfade);
}

void frmPlayBackControl::clearLoadedSequence()
{
    playbackentry::clearSequence(entry());
    msfgSequenceDetail->clearContents();
    msfgSequenceDetail->setRowCount(2);

    // The desk's current playback takes the panel's fade time. With none current nothing
    // does: for playback 0 the desk would put the time on every playback and switch off
    // their sequences' own times.
    Main &panel = Main::instance();
    if (desk().currentPlayback != 0)
        frmPlayBackManager::instance().setFadeTimeSliderValue(
            desk().currentPlayback, panel.sldrFadetime->Value());
    for (size_t box = 2; box <= 5; ++box)
        panel.txtfadeTime[box]->setText(QStringLiteral("0"));
    soundToMatrix().setActive(false);
    soundToMatrix().setMatixName(QString());
}

QString frmPlayBackControl::recordAndAddRefusal() const
{
    if (!engine_.running() || cuelist_.stepCount() < 2)
        return {};
    const QString file = returnCurrentSequence(true);
    const QString name = file.isEmpty() ? QStringLiteral("Playback %1").arg(myPlaybackNumber)
                                        : QStringLiteral("\"%1\"").arg(QFileInfo(file).completeBaseName());
    // On its last scene Rec+ adds a scene: the chase has no scene after the last to name.
    const int32_t steps = cuelist_.stepCount();
    const QString where = cuelist_.currentStep() >= steps
        ? QStringLiteral("as a new scene after scene %1").arg(steps)
        : QStringLiteral("over scene %1").arg(cuelist_.currentStep() + 1);
    return QStringLiteral(
        "%1 is running its chase of %2 steps: Rec+ would record the fade between two scenes "
        "%3. Pause the playback first; Rec+ then records the look into the scene "
        "after the one shown, or adds it after the last.")
        .arg(name)
        .arg(steps)
        .arg(where);
}

void frmPlayBackControl::recordScene(bool addscene)
{
    DeskState &d = desk();
    if (addscene && cuelist_.currentStep() >= cuelist_.stepCount()
        && cuelist_.stepCount() >= seqfile::kMaxSteps) {
        frmPlayBackManager::instance().reportToOperator(
            QStringLiteral("No step can be added: a cuelist holds at most %1 steps").arg(seqfile::kMaxSteps));
        return;
    }
    if (addscene) {
        engine_.beginSceneRecording();
        d.sequenceCreated = true;
        recordPlusLast = true;
    }
    if (!addscene && cuelist_.currentStep() == 0) {
        cuelist_.setCurrentStep(1);
        setTriggerType(1);
    }
    // Recorded over a cuelist without steps, the scene becomes its first: counted, it is
    // shown in the grid, played, and kept by a save, and a Rec+ after it adds the second.
    if (!addscene && !sizingEmptyCuelist_ && cuelist_.stepCount() == 0 && cuelist_.currentStep() == 1) {
        cuelist_.setStepCount(1);
        Main &panel = Main::instance();
        panel.reDimMyVariables(panel.checkForLargestChaser());
    }
    if (addscene) {
        if (cuelist_.currentStep() >= cuelist_.stepCount()) {
            cuelist_.setStepCount(cuelist_.stepCount() + 1);
            playbackentry::growStepTables(entry(), cuelist_.stepCount() + 1);
            Main &panel = Main::instance();
            panel.reDimMyVariables(panel.checkForLargestChaser());
        }
        engine_.beginSceneRecording();
        advanceStep(1);
    }
    if (!playbackentry::makeRoomForStep(entry(), cuelist_.currentStep())) {
        frmPlayBackManager::instance().reportToOperator(
            QStringLiteral("Step %1 cannot be recorded: a cuelist holds the steps 0 to %2")
                .arg(cuelist_.currentStep())
                .arg(seqfile::kMaxSteps));
        engine_.endSceneRecording();
        return;
    }
    setFadeTimesFromMainDesk(false);
    const auto me = static_cast<int16_t>(myPlaybackNumber);
    for (int32_t c = 1; c <= d.channelCount; ++c)
        if (d.channelOwnerPlayback[c] == me)
            cuelist_.setLevel(c, cuelist_.currentStep(), d.dmxLevels[c]);
    if (cuelist_.sceneName(cuelist_.currentStep()).isEmpty())
        cuelist_.setSceneName(
            cuelist_.currentStep(), QStringLiteral("Scene ") + QString::number(cuelist_.currentStep()));
    if (!engine_.recordingScene())
        showFadetimeOnMain();
    if (cuelist_.currentStep() < cuelist_.stepCount())
        engine_.endSceneRecording();
    if (!addscene)
        advanceStep(0);
    if (addscene && cuelist_.stepCount() < 2 && !Visible())
        show();
    palettePreset().myPlayback = myPlaybackNumber;
    // The grid shows the scene just made or written over.
    displaySequenceData();
}

} // namespace quill
