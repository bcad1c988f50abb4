#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/SafeFile.h"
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

namespace {

// A name the open dialog leaves when nothing was chosen, or no name at all: nothing to
// load and nothing to tell.
bool isBadFileName(const QString &name)
{
    return name.trimmed().isEmpty() || name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace

void frmPlayBackControl::loadSeqenceIntoMemory(const QString &sequenceName, int32_t crossFade)
{
    readSequenceIntoCuelist(sequenceName, crossFade);
}

bool frmPlayBackControl::readSequenceIntoCuelist(const QString &sequenceName, int32_t crossFade)
{
    auto &manager = frmPlayBackManager::instance();
    if (isBadFileName(sequenceName))
        return false;
    if (!tables::fileExists(sequenceName)) {
        manager.reportToOperator(QStringLiteral(" The sequence button file named ") + sequenceName
            + QStringLiteral(
                " has been renamed, deleted, or moved. Please redo Multi Button to fix this issue."));
        return false;
    }
    // The whole file is read and checked before the playback changes: a damaged file (one
    // whose length is not what its step and universe counts give) is refused and the
    // playback goes on with what it had.
    QByteArray bytes;
    QString error;
    if (!safefile::readAll(sequenceName, bytes, &error)) {
        manager.reportToOperator(QStringLiteral("Sequence Not Recognized ") + error);
        return false;
    }
    const auto startLoading = [&] {
        PlaybackSet::beginSequence(entry(), sequenceName);
        palettePreset().myPlayback = myPlaybackNumber;
        iAmLivePlayback = false;
    };
    if (bytes.isEmpty()) {
        // An empty file names the playback's sequence but holds no cuelist to replace it.
        startLoading();
        return false;
    }
    const SequenceResult<SequenceFile> decoded = decodeSequence(bytes);
    if (!decoded) {
        manager.reportToOperator(QStringLiteral("Sequence Not Recognized ") + decoded.error);
        return false;
    }
    const SequenceFile &file = *decoded.value;
    if (file.universeCount > playbackseq::deskUniverses())
        manager.reportToOperator(playbackseq::missingUniversesText(file.universeCount));

    try {
        startLoading();
        PlaybackSet::takeSequence(entry(), file, crossFade,
            [&manager](int32_t owner) { return manager.reportPlayBackPriority(owner); });
        playbackseq::loadPresetEvents(*this, sequenceName);
        blackOutMyControlledShutters(true, Main::instance().returnGrandBlackoutState(), false, false);
        // The loaded playback is the current one now: the panel and the window's heading
        // name the sequence it holds, not the one it held before.
        showSequenceName();
        return true;
    } catch (const std::exception &e) {
        manager.reportToOperator(QStringLiteral("Sequence Not Recognized ") + describeError(e));
        return false;
    }
}

// ---- what the window and the panel show of a sequence loading ----

void frmPlayBackControl::stepTablesSized()
{
    // The programming panel's desk-wide step tables keep the step times as well, in this
    // playback's own column whatever its number.
    Main &panel = Main::instance();
    panel.reDimMyVariables(panel.checkForLargestChaser());
}

void frmPlayBackControl::motionfadeTaken(bool useMotionfade)
{
    // The panel's "  Fade Scenes" box follows the playback's motion fade.
    chkUseMotionfade->setChecked(useMotionfade);
    Main &panel = Main::instance();
    if (panel.chkFade)
        panel.chkFade->setChecked(useMotionfade);
}

void frmPlayBackControl::stepTimesTaken(int32_t step)
{
    Main::instance().storeDeskStepTimes(myPlaybackNumber, step,
        {cuelist_.storedFadeUpTime(step), cuelist_.storedFadeDownTime(step), cuelist_.delayUpTime(step),
            cuelist_.delayDownTime(step), cuelist_.followTime(step), cuelist_.nextScene(step)});
}

void frmPlayBackControl::clearLoadedSequence()
{
    DeskState &d = desk();
    const int32_t steps = std::min(cuelist_.stepCount(), cuelist_.upperStep());
    const int32_t channels = std::min(d.channelCount, cuelist_.levelChannels());
    for (int32_t j = 1; j <= steps; ++j) {
        for (int32_t c = 1; c <= channels; ++c)
            if (!d.spotlightChannel[c])
                cuelist_.setLevel(c, j, 0);
        cuelist_.setStepTime(j, 0);
        cuelist_.setFadeUpTime(j, 0);
        cuelist_.setFadeDownTime(j, 0);
        cuelist_.setDelayUpTime(j, 0);
        cuelist_.setDelayDownTime(j, 0);
        cuelist_.setFollowTime(j, 0);
        cuelist_.setSceneName(j, QString());
        cuelist_.setCommand(j, QString());
        cuelist_.setWaitForGo(j, false);
        cuelist_.setNextScene(j, 0);
    }
    cuelist_.setStepCount(0);
    cuelist_.setCurrentStep(0);
    // The emptied steps hold only zeros now (a stand-alone channel's level stays): an
    // empty playback holds no levels.
    cuelist_.releaseDarkSteps();
    setFadeStatus(false);
    msfgSequenceDetail->clearContents();
    msfgSequenceDetail->setRowCount(2);
    theSequenceFilename.clear();
    engine_.forgetBorrowedStep();
    blackoutReleased = true;

    // The desk's current playback takes the panel's fade time. With none current nothing
    // does: for playback 0 the desk would put the time on every playback and switch off
    // their sequences' own times.
    Main &panel = Main::instance();
    if (desk().currentPlayback != 0)
        frmPlayBackManager::instance().setFadeTimeSliderValue(
            desk().currentPlayback, panel.sldrFadetime->Value());
    for (size_t box = 2; box <= 5; ++box)
        panel.txtfadeTime[box]->setText(QStringLiteral("0"));
    recordPlusLast = false;
    setPriority(5);

    // The cuelist's preset events go; the programming panel may still hold the old
    // collection, so a new one is made rather than the shared one emptied.
    palettePreset().myEventCollection = std::make_shared<EventCollection>();
    soundToMatrix().setActive(false);
    soundToMatrix().setMatixName(QString());
    iAmLivePlayback = false;
    alteredPlayback = false;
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
    // Sizing the tables of an empty cuelist records its first scene; the desk's own edits
    // that only make room (growStepTables, this recording's included) record nothing.
    if (growingStepTables_)
        return;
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
            growStepTables(cuelist_.stepCount() + 1);
            Main &panel = Main::instance();
            panel.reDimMyVariables(panel.checkForLargestChaser());
        }
        engine_.beginSceneRecording();
        advanceStep(1);
    }
    if (!makeRoomForStep(cuelist_.currentStep())) {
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
