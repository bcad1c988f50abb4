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

using playbackseq::ClaimRules;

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
    DeskState &d = desk();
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
        d.currentPlayback = myPlaybackNumber;
        palettePreset().myPlayback = myPlaybackNumber;
        iAmLivePlayback = false;
        alteredPlayback = false;
        livePlaybackName.clear();
        engine_.dropFadeOut();
        theSequenceFilename = sequenceName;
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
    const auto n = static_cast<int32_t>(file.steps.size());
    if (file.universeCount > playbackseq::deskUniverses())
        manager.reportToOperator(playbackseq::missingUniversesText(file.universeCount));

    try {
        startLoading();
        cuelist_.setUniverseCount(file.universeCount);
        cuelist_.setStepCount(n);
        if (n > 0) {
            int32_t size = n + 1;
            reDimForStepCount(0, size);
        }
        if (cuelist_.upperStep() < n || cuelist_.upperStep() < n || cuelist_.upperStep() < n
            || cuelist_.upperStep() < n || cuelist_.upperStep() < n || cuelist_.upperStep() < n
            || cuelist_.upperStep() < n || cuelist_.upperStep() < n || cuelist_.upperStep() < n
            || cuelist_.upperStep() < n || cuelist_.upperStep() < n || cuelist_.upperStep() < n
            || cuelist_.upperStep() < n)
            throw DeskError(QStringLiteral("The cuelist has no room for %1 steps").arg(n));
        // The programming panel's desk-wide step tables keep the step times as well, in
        // this playback's own column whatever its number.
        Main &panel = Main::instance();
        panel.reDimMyVariables(panel.checkForLargestChaser());

        // The flag also decides below whether the extended records are read.
        engine_.changeOption(&PlaybackOptions::useSequenceFadeTime, file.useSequenceFadeTime);
        setUseSequenceFadetime(file.useSequenceFadeTime);
        // The playback's motion fade, with the panel's "  Fade Scenes" box following it.
        engine_.changeOption(&PlaybackOptions::useMotionfade, file.useMotionfade);
        chkUseMotionfade->setChecked(engine_.useMotionfade());
        if (panel.chkFade)
            panel.chkFade->setChecked(engine_.useMotionfade());

        // A block beyond the desk's channels is never read into the channel tables.
        const int32_t channels = std::min({d.channelCount, cuelist_.channels(), cuelist_.levelChannels()});
        ClaimRules rules(*this);
        for (int32_t u = 0; u < file.universeCount; ++u) {
            const int32_t first = u * DeskState::kUniverseSize;
            const int32_t last = std::min(first + DeskState::kUniverseSize, channels);
            for (int32_t j = 1; j <= n; ++j) {
                const SequenceStep &s = file.steps[size_t(j - 1)];
                for (int32_t c = first + 1; c <= last; ++c)
                    rules.stepClaim(*this, c, j, static_cast<uint8_t>(s.levels[c - 1]));
            }
            const bool marked = size_t(u) >= file.maskMarked.size() || file.maskMarked[size_t(u)];
            if (marked) {
                for (int32_t c = first + 1; c <= last; ++c)
                    if (static_cast<uint8_t>(file.ownedChannels[c - 1]) == 255)
                        rules.maskClaim(*this, c);
            }
        }
        for (int32_t j = 1; j <= n; ++j) {
            const SequenceStep &s = file.steps[size_t(j - 1)];
            cuelist_.setSceneName(j, s.sceneName);
            cuelist_.setStepTime(j, s.stepTime > 0 ? s.stepTime : 0.5f);
        }
        if (crossFade == 0) {
            PlaybackOptions options = engine_.options();
            options.fadeFromCurrentScene = file.fadeFromCurrentScene;
            if (options.fadeFromCurrentScene) {
                options.fadeFromCurrentFadeUpTime = file.fadeFromCurrentFadeUpTime;
                options.fadeFromCurrentFadeDownTime
                    = static_cast<float>(basic::val(file.fadeFromCurrentFadeDownText));
                cuelist_.setFadeUpTime(0, options.fadeFromCurrentFadeUpTime);
                cuelist_.setFadeDownTime(0, options.fadeFromCurrentFadeDownTime);
                options.overRideCrossFadeTimes = false;
            }
            engine_.applyOptions(options);
        } else if (crossFade == 1) {
            engine_.changeOption(&PlaybackOptions::fadeFromCurrentScene, true);
        }

        for (int32_t j = 1; j <= n; ++j) {
            const SequenceStep &s = file.steps[size_t(j - 1)];
            cuelist_.setCommand(j, QString());
            // A file of an older desk, or one whose steps' own times are not used, keeps
            // the times, jumps and waits the steps had.
            if (s.hasStepTimes && file.useSequenceFadeTime) {
                cuelist_.setFadeUpTime(j, s.fadeUpTime);
                cuelist_.setStoredFadeUpTime(j, s.fadeUpTime);
                cuelist_.setFadeDownTime(j, s.fadeDownTime);
                cuelist_.setStoredFadeDownTime(j, s.fadeDownTime);
                cuelist_.setDelayUpTime(j, s.delayUpTime);
                cuelist_.setDelayDownTime(j, s.delayDownTime);
                cuelist_.setFollowTime(j, s.followTime);
                cuelist_.setNextScene(j, s.nextScene);
                cuelist_.setWaitForGo(j, s.waitForGo);
                cuelist_.setCommand(j, s.command);
            }
            panel.storeDeskStepTimes(myPlaybackNumber, j,
                {cuelist_.storedFadeUpTime(j), cuelist_.storedFadeDownTime(j), cuelist_.delayUpTime(j),
                    cuelist_.delayDownTime(j), cuelist_.followTime(j), cuelist_.nextScene(j)});
        }

        setTriggerType(triggerTypeOf(file.triggerText));
        cuelist_.setCurrentStep(0);
        takeOverHighPriorityChannels();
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
