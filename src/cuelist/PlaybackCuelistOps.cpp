// Step, scene and file operations of the playback window that the main window forwards
// by number. They do what the desk needs of them now; the finished cuelist window takes
// each over where its comment says it does less.
#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "cuelist/SequenceFile.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "programming/Main.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

namespace quill {
namespace {

QString describe(const std::exception &e)
{
    if (const auto *de = dynamic_cast<const DeskError *>(&e))
        return de->description();
    return QString::fromLocal8Bit(e.what());
}

void report(const QString &text)
{
    frmPlayBackManager::instance().reportToOperator(text);
}

// The channels every per-channel table of the playback and the desk holds.
int32_t channelsHeld(const frmPlayBackControl &p)
{
    const DeskState &d = desk();
    return std::min({d.channelCount, p.stepLevels.channels(), p.runningLevels.upper(),
        p.channelInSequence.upper(), d.channelOwnerPlayback.upper()});
}

// The programming panel's priority check before a single channel is programmed: the desk's
// current playback must rank at least as high as the channel's owner. The panel's own
// check (Main.checkPriorities, which may also make the owner current) takes its place.
bool deskAllowsWrite(int32_t channel)
{
    const DeskState &d = desk();
    const auto &manager = frmPlayBackManager::instance();
    return manager.reportPlayBackPriority(d.currentPlayback)
        >= manager.reportPlayBackPriority(d.channelOwnerPlayback[channel]);
}

// Times in the grid: at least two digits before the point, one or two after it.
QString gridTime(float value)
{
    const double rounded = basic::roundHalfEven(double(value) * 100.0) / 100.0;
    QString text = QString::number(std::fabs(rounded), 'f', 2);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.indexOf(QLatin1Char('.')) < 2)
        text.prepend(QLatin1Char('0'));
    return rounded < 0 ? QLatin1Char('-') + text : text;
}

QString showSequenceFolder()
{
    const DeskState &d = desk();
    const QString show = libParsePath::getPathPart(paths::toStored(d.showFileName), 4);
    return QDir(programFolder()).filePath(QStringLiteral("Sequences/") + show);
}

bool isPanOrTilt(const QString &attribute)
{
    return attribute.left(3) == QLatin1String("pan") || attribute.left(4) == QLatin1String("tilt");
}

} // namespace

void frmPlayBackControl::setCurrentStep(int32_t step)
{
    // The cuelist window completes this with the rest of the step's display.
    currentStep = stepCount > 0 ? std::clamp(step, 1, stepCount) : 0;
    calculateStepFadeValues();
    showFadetimeOnMain();
}

void frmPlayBackControl::updateCurrentSceneValues()
{
    if (recordPlusLast)
        return;
    try {
        DeskState &d = desk();
        if (currentStep < 0 || currentStep > stepLevels.upperStep())
            throw RangeError(QStringLiteral("Subscript out of range"));
        const int32_t channels = channelsHeld(*this);
        for (int32_t ch = 1; ch <= channels; ++ch) {
            if (d.channelOwnerPlayback[ch] != myPlaybackNumber)
                continue;
            if (d.channelFadeOut[ch]) {
                // The masters scale the step back to what is on stage.
                if (dimmerFactor > 0) {
                    const double level = double(d.dmxLevels[ch]) / double(dimmerFactor);
                    stepLevels(ch, currentStep) = basic::clng(level);
                    runningLevels[ch] = float(level);
                } else {
                    stepLevels(ch, currentStep) = 0;
                    runningLevels[ch] = 0;
                }
            } else {
                stepLevels(ch, currentStep) = d.dmxLevels[ch];
                runningLevels[ch] = float(d.dmxLevels[ch]);
            }
        }
        setFadeTimesFromMainDesk(false);
    } catch (const std::exception &e) {
        report(QStringLiteral("Error Updateing Values, UpdateCurrentSceneValues:") + describe(e));
    }
}

void frmPlayBackControl::setFadeTimesFromMainDesk(bool allSteps)
{
    Main &panel = Main::instance();
    auto box = [&panel](size_t i) {
        return panel.txtfadeTime[i] ? basic::val(panel.txtfadeTime[i]->text()) : 0.0;
    };
    const auto fadeUp = float(box(0));
    const auto fadeDown = float(box(1));
    const auto delayUp = float(box(2));
    const auto delayDown = float(box(3));
    const auto follow = float(box(4));
    const double nextScene = box(5);

    const int32_t upper = std::min({stepFadeUpTimes.upper(), activeFadeUpTimes.upper(),
        stepFadeDownTimes.upper(), activeFadeDownTimes.upper(), stepDelayUpTimes.upper(),
        stepDelayDownTimes.upper(), stepFollowTimes.upper(), stepNextScene.upper(), stepSceneNames.upper()});
    const int32_t first = allSteps ? 0 : currentStep;
    const int32_t last = allSteps ? stepCount : currentStep;
    for (int32_t i = first; i <= last; ++i) {
        if (i < 0 || i > stepCount || i >= upper - 1)
            continue;
        const int32_t span = recordingScene ? 1 : 0;
        for (int32_t s = i; s <= i + span; ++s) {
            activeFadeUpTimes[s] = stepFadeUpTimes[s] = fadeUp;
            activeFadeDownTimes[s] = stepFadeDownTimes[s] = fadeDown;
            stepDelayUpTimes[s] = delayUp;
            stepDelayDownTimes[s] = delayDown;
            stepFollowTimes[s] = follow;
        }
        if (nextScene > -1 && timerStatus == 0)
            stepNextScene[i] = basic::clng(nextScene);
        if (stepSceneNames[i].isEmpty())
            stepSceneNames[i] = QStringLiteral("Scene ") + QString::number(i);
    }
}

void frmPlayBackControl::updateChaserValue(int32_t channel, int32_t step, int32_t value, int32_t playback)
{
    if (playback != myPlaybackNumber)
        return;
    DeskState &d = desk();
    if (channel < 1 || channel > channelsHeld(*this) || channel > d.loneChannel.upper() || step < 0)
        return;
    if (step > stepLevels.upperStep()) {
        // A write beyond the storage makes the cuelist that long before it is tried again.
        stepCount = step;
        int32_t n = step + 1;
        reDimForStepCount(0, n);
        if (step > stepLevels.upperStep())
            return;
    }
    if (deskAllowsWrite(channel)) {
        d.loneChannel[channel] = false;
        d.channelOwnerPlayback[channel] = static_cast<int16_t>(myPlaybackNumber);
        channelInSequence[channel] = true;
        stepLevels(channel, step) = value;
        if (!theSequenceFilename.isEmpty()) {
            alteredPlayback = true;
            livePlaybackName = libParsePath::getPathPart(paths::toStored(theSequenceFilename), 4);
        }
    }
    if (step > stepCount) {
        stepCount = step + 1;
        int32_t n = step + 2;
        reDimForStepCount(0, n);
    }
}

int32_t frmPlayBackControl::sendChaserValue(int32_t channel, int32_t step, int32_t playback)
{
    if (playback != myPlaybackNumber)
        return 0;
    if (channel < 1 || channel > stepLevels.channels() || step < 0)
        return 0;
    if (step > stepLevels.upperStep()) {
        stepCount = step;
        int32_t n = step + 1;
        reDimForStepCount(0, n);
        if (step > stepLevels.upperStep())
            return 0;
    }
    const int32_t value = stepLevels(channel, step);
    if (step >= stepCount) {
        stepCount = step;
        // Storage that already reaches past the step is kept, so that reading a cuelist
        // channel by channel does not resize it on every call.
        if (stepLevels.upperStep() < step + 6) {
            int32_t n = step + 1;
            reDimForStepCount(0, n);
        }
    }
    return value;
}

void frmPlayBackControl::clkCopyScene_Click()
{
    DeskState &d = desk();
    if (currentStep < 0 || currentStep > stepLevels.upperStep())
        throw RangeError(QStringLiteral("Subscript out of range"));
    const int32_t channels = std::min({d.channelCount, stepLevels.channels(), d.sceneClipboard.upper()});
    for (int32_t ch = 1; ch <= channels; ++ch)
        d.sceneClipboard[ch] = stepLevels(ch, currentStep);
    auto &manager = frmPlayBackManager::instance();
    manager.sceneMemoryBelongsToPlayBackNumber = myPlaybackNumber;
    manager.sceneCopiedFrom = currentStep;
}

void frmPlayBackControl::clkPasteScene_Click()
{
    try {
        DeskState &d = desk();
        const int32_t channels = std::min(d.channelCount, d.sceneClipboard.upper());
        for (int32_t ch = 1; ch <= channels; ++ch) {
            if (currentStep == 0)
                currentStep = 1;
            updateChaserValue(ch, currentStep, d.sceneClipboard[ch], myPlaybackNumber);
        }
        auto &manager = frmPlayBackManager::instance();
        manager.returnFadeTimes(static_cast<int16_t>(manager.sceneMemoryBelongsToPlayBackNumber),
            manager.sceneCopiedFrom, myPlaybackNumber);
        currentStep = std::max(currentStep - 1, 0);
        cmdFoward_Click();
    } catch (const std::exception &e) {
        report(QStringLiteral("Error Pasting Scene: ") + describe(e));
    }
}

void frmPlayBackControl::insertscene(bool, bool blackoutScene)
{
    // Every caller inserts at the current step; the preset events of the moved steps follow
    // them once the programming panel's preset engine exists (changeMyStepNumber).
    DeskState &d = desk();
    const int32_t oldCount = stepCount;
    ++stepCount;
    int32_t n = oldCount + 2;
    reDimForStepCount(0, n);
    if (currentStep < 0 || currentStep > stepLevels.upperStep())
        throw RangeError(QStringLiteral("Subscript out of range"));

    const int32_t channels
        = std::min({channelsHeld(*this), d.sceneClipboard.upper(), d.channelAttribute.upper()});
    for (int32_t ch = 1; ch <= channels; ++ch) {
        const QString &attribute = d.channelAttribute[ch];
        if (attribute == QLatin1String("none"))
            continue;
        if (!blackoutScene) {
            d.sceneClipboard[ch] = basic::clng(runningLevels[ch]);
        } else if (attribute.startsWith(QLatin1String("red")) || attribute.startsWith(QLatin1String("blue"))
            || attribute.startsWith(QLatin1String("green")) || attribute == QLatin1String("dimmer")) {
            d.sceneClipboard[ch] = 0;
        } else {
            d.sceneClipboard[ch] = stepLevels(ch, currentStep);
        }
    }

    const int32_t levelsUpTo = std::min(channels, stepLevels.channels());
    for (int32_t k = std::min(oldCount, stepLevels.upperStep() - 1); k >= std::max(currentStep, 0); --k) {
        for (int32_t ch = 1; ch <= levelsUpTo; ++ch)
            stepLevels(ch, k + 1) = stepLevels(ch, k);
        activeFadeUpTimes[k + 1] = activeFadeUpTimes[k];
        activeFadeDownTimes[k + 1] = activeFadeDownTimes[k];
        stepDelayUpTimes[k + 1] = stepDelayUpTimes[k];
        stepDelayDownTimes[k + 1] = stepDelayDownTimes[k];
        stepFollowTimes[k + 1] = stepFollowTimes[k];
        stepSceneNames[k + 1] = stepSceneNames[k];
        stepCommands[k + 1] = stepCommands[k];
        stepNextScene[k + 1] = stepNextScene[k];
        stepWaitForGo[k + 1] = stepWaitForGo[k];
    }
    clkPasteScene_Click();
}

void frmPlayBackControl::clkDeleteScene_Click()
{
    // The preset events of the deleted step go, and those of the later steps follow them,
    // once the programming panel's preset engine exists (removeEventIfInCurrentStep).
    if (stepCount <= 0 || currentStep < 1 || currentStep > stepCount)
        return;
    const DeskState &d = desk();
    const int32_t channels = channelsHeld(*this);
    const int32_t last = std::min(stepCount, stepLevels.upperStep());
    for (int32_t i = currentStep; i < last; ++i) {
        for (int32_t ch = 1; ch <= channels; ++ch) {
            stepLevels(ch, i) = stepLevels(ch, i + 1);
            if (d.channelOwnerPlayback[ch] == myPlaybackNumber)
                stepLevels(ch, i + 1) = 0;
        }
        // Every field of a step moves with its levels, so that a command or a name stays
        // with the scene it was written for.
        activeFadeUpTimes[i] = activeFadeUpTimes[i + 1];
        activeFadeDownTimes[i] = activeFadeDownTimes[i + 1];
        stepFadeUpTimes[i] = stepFadeUpTimes[i + 1];
        stepFadeDownTimes[i] = stepFadeDownTimes[i + 1];
        stepDelayUpTimes[i] = stepDelayUpTimes[i + 1];
        stepDelayDownTimes[i] = stepDelayDownTimes[i + 1];
        stepFollowTimes[i] = stepFollowTimes[i + 1];
        stepWaitForGo[i] = stepWaitForGo[i + 1];
        stepSceneNames[i] = stepSceneNames[i + 1];
        stepNextScene[i] = stepNextScene[i + 1];
        stepCommands[i] = stepCommands[i + 1];
    }
    --stepCount;
    displaySequenceData();
    cmdBack_Click();
}

void frmPlayBackControl::loadSequence()
{
    // The submaster panel leaves the top layer during the question once it is kept there.
    try {
        timerStatus = 0;
        FileDialogRequest request;
        request.title = QStringLiteral("Load Sequence File");
        request.folder = showSequenceFolder();
        request.filter = QStringLiteral("(*.QSQ)|*.QSQ");
        request.defaultExtension = QStringLiteral("*.QSQ");
        request.fileName = QStringLiteral("*.QSQ");
        const std::optional<QString> chosen = dialogs().openFile(request);
        if (!chosen || chosen->isEmpty())
            return;
        desk().currentFilePath = *chosen;
        setWindowTitle(libParsePath::getPathPart(paths::toStored(*chosen), 4));
        loadSeqenceIntoMemory(*chosen, false);
        displaySequenceData();
        const bool autoTrigger
            = dialogs().messageBox(
                  QStringLiteral("Would you like this Sequence Cuelist played back with Auto "
                                 "Trigger activated?"),
                  MsgButtons::YesNo)
            == DialogAnswer::Yes;
        timerStatus = 0;
        optMode[autoTrigger ? 0 : 1]->setChecked(true);
        fadeFromCurrent(1, true, 0);
        autoAdvance = autoTrigger;
    } catch (const std::exception &e) {
        report(QStringLiteral("Sequence Not Recognized ") + describe(e));
    }
}

void frmPlayBackControl::saveSequence(bool DoNotAskMe, int32_t playBackToSaveTo, const QString &autoPlay,
    int32_t saveMode, const QString &fileNameOverride)
{
    // The cuelist window adds the preset-event companion (.UQF), the sequence-properties
    // dialog's close and the new button's place on the page; the page folder is the show's
    // sequence folder until the desk's pages exist.
    DeskState &d = desk();
    try {
        const QString showFolder = showSequenceFolder();
        const QString pageFolder = showFolder;
        QDir().mkpath(pageFolder);

        const QString remembered = theSequenceFilename;
        QString target;
        if (fileNameOverride.isEmpty())
            target = theSequenceFilename;
        else if (QDir::isAbsolutePath(paths::toNative(fileNameOverride))
            && QFileInfo(paths::resolve(fileNameOverride)).isFile())
            target = paths::resolve(fileNameOverride);
        else
            target = QDir(saveMode == -1 ? showFolder : pageFolder)
                         .filePath(paths::toNative(fileNameOverride) + QStringLiteral(".QSQ"));
        d.sequenceCreated = false;

        if (!DoNotAskMe) {
            FileDialogRequest request;
            request.title = QStringLiteral("Save Sequence File");
            request.folder = pageFolder;
            request.filter = QStringLiteral("(*.QSQ)|*.QSQ");
            request.defaultExtension = QStringLiteral("*.QSQ");
            request.fileName = target;
            if (const std::optional<QString> chosen = dialogs().saveFile(request);
                chosen && !chosen->isEmpty())
                target = *chosen;
        }
        if (target.isEmpty())
            return;
        const QString nativeTarget = paths::resolve(target);
        if (!d.currentFilePath.isEmpty() && QFileInfo::exists(nativeTarget)
            && dialogs().messageBox(
                   QStringLiteral("Button Name Already Exists, would you like to replace the "
                                  "current Button Sequence"),
                   MsgButtons::YesNo)
                == DialogAnswer::No)
            return;

        SequenceFile file;
        file.universeCount = std::max(d.channelCount / DeskState::kUniverseSize, 1);
        file.useSequenceFadeTime = useSequenceFadeTime;
        file.useMotionfade = useMotionfade;
        file.homePlayback = QString::number(playBackToSaveTo);
        file.fadeFromCurrentScene = fadeFromCurrentScene;
        file.fadeFromCurrentFadeUpTime = fadeFromCurrentFadeUpTime;
        file.fadeFromCurrentFadeDownText = QString::number(fadeFromCurrentFadeDownTime);
        file.triggerText = autoPlay == QLatin1String("1") ? QStringLiteral("1")
            : autoPlay == QLatin1String("0")              ? QStringLiteral("0")
                                                          : QStringLiteral("2");
        const int32_t bytes = file.universeCount * DeskState::kUniverseSize;
        file.ownedChannels = QByteArray(bytes, '\0');
        const int32_t channels = std::min(channelsHeld(*this), bytes);
        std::vector<int32_t> kept; // the owned channels the save mode keeps
        for (int32_t ch = 1; ch <= channels; ++ch) {
            if (d.channelOwnerPlayback[ch] != myPlaybackNumber)
                continue;
            const bool panTilt = isPanOrTilt(d.channelAttribute[ch]);
            if ((saveMode == 1 && !panTilt) || (saveMode == 2 && panTilt)) {
                d.channelOwnerPlayback[ch] = 0;
                continue;
            }
            kept.push_back(ch);
            file.ownedChannels[ch - 1] = char(0xFF);
        }
        const int32_t steps = std::min(stepCount, stepLevels.upperStep());
        for (int32_t j = 1; j <= steps; ++j) {
            SequenceStep step;
            step.levels = QByteArray(bytes, '\0');
            for (const int32_t ch : kept)
                step.levels[ch - 1] = char(std::clamp(stepLevels(ch, j), 0, 255));
            step.sceneName = stepSceneNames[j];
            step.stepTime = stepTimes[j];
            step.fadeUpTime = activeFadeUpTimes[j];
            step.fadeDownTime = activeFadeDownTimes[j];
            step.delayUpTime = stepDelayUpTimes[j];
            step.delayDownTime = stepDelayDownTimes[j];
            step.followTime = stepFollowTimes[j];
            step.nextScene = stepNextScene[j];
            step.waitForGo = stepWaitForGo[j];
            step.command = stepCommands[j];
            file.steps.push_back(std::move(step));
        }
        setAutoTrigger(file.triggerText.toInt(), false);

        QString error;
        if (!writeSequenceFile(nativeTarget, file, &error)) {
            report(QStringLiteral("Sequence Not Recognized ") + error);
            return;
        }
        theSequenceFilename = nativeTarget;
        if (showPlaybackShortcuts)
            loadShortcutsOnFrame();
        if (saveMode == -1 && !fileNameOverride.isEmpty())
            theSequenceFilename = remembered;
    } catch (const std::exception &e) {
        report(QStringLiteral("Sequence Not Recognized ") + describe(e));
    }
}

void frmPlayBackControl::saveUseSequenceFadetime()
{
    // Only the step and mask records are rewritten; a cuelist whose step or universe count
    // no longer matches its file is left for a full save.
    if (theSequenceFilename.isEmpty())
        return;
    const QString path = paths::resolve(theSequenceFilename);
    if (!QFileInfo(path).isFile())
        return;
    try {
        SequenceResult<SequenceFile> read = readSequenceFile(path);
        if (!read)
            return;
        SequenceFile file = std::move(*read.value);
        const DeskState &d = desk();
        const int32_t bytes = file.universeCount * DeskState::kUniverseSize;
        if (int32_t(file.steps.size()) != stepCount
            || file.universeCount != d.channelCount / DeskState::kUniverseSize
            || stepCount > stepLevels.upperStep())
            return;
        file.useSequenceFadeTime = useSequenceFadeTime;
        file.useMotionfade = useMotionfade;
        file.homePlayback = QString::number(myPlaybackNumber);
        file.fadeFromCurrentScene = fadeFromCurrentScene;
        file.fadeFromCurrentFadeUpTime = fadeFromCurrentFadeUpTime;
        file.fadeFromCurrentFadeDownText = QString::number(fadeFromCurrentFadeDownTime);
        file.triggerText = optMode[0]->isChecked() ? QStringLiteral("1")
            : optMode[1]->isChecked()              ? QStringLiteral("0")
                                                   : QStringLiteral("2");
        file.ownedChannels = QByteArray(bytes, '\0');
        const int32_t channels = std::min(channelsHeld(*this), bytes);
        for (int32_t j = 1; j <= stepCount; ++j) {
            SequenceStep &step = file.steps[size_t(j - 1)];
            step.levels = QByteArray(bytes, '\0');
            step.sceneName = stepSceneNames[j];
            step.stepTime = stepTimes[j];
        }
        for (int32_t ch = 1; ch <= channels; ++ch) {
            if (d.channelOwnerPlayback[ch] != myPlaybackNumber)
                continue;
            file.ownedChannels[ch - 1] = char(0xFF);
            for (int32_t j = 1; j <= stepCount; ++j)
                file.steps[size_t(j - 1)].levels[ch - 1] = char(std::clamp(stepLevels(ch, j), 0, 255));
        }
        writeSequenceFile(path, file);
    } catch (const std::exception &) {
        // A locked or vanished file ends the rewrite; the desk runs on.
    }
}

void frmPlayBackControl::refreshPlaybackChannels()
{
    if (iAmLivePlayback || alteredPlayback)
        newRefreshPlaybackChannels();
    else
        oldrefreshPlaybackChannels();
}

void frmPlayBackControl::newRefreshPlaybackChannels()
{
    if (stepCount < 1)
        return;
    DeskState &d = desk();
    const int32_t channels = std::min({channelsHeld(*this), d.spotlightChannel.upper(), d.loneChannel.upper(),
        d.channelFade.upper(), d.dmxLevels.upper()});
    const int32_t steps = std::min(stepCount, stepLevels.upperStep());
    const bool liveOrAltered = iAmLivePlayback || alteredPlayback;
    auto take = [&](int32_t c, int32_t i) {
        d.channelOwnerPlayback[c] = static_cast<int16_t>(myPlaybackNumber);
        channelInSequence[c] = true;
        d.loneChannel[c] = false;
        if (!d.channelFade[c] && i == currentStep)
            d.dmxLevels[c] = basic::clng(runningLevels[c]);
    };
    for (int32_t i = 1; i <= steps; ++i) {
        for (int32_t c = 1; c <= channels; ++c) {
            if (d.spotlightChannel[c])
                continue;
            if (stepLevels(c, i) > 0 && (d.channelOwnerPlayback[c] == 0 || liveOrAltered))
                take(c, i);
            if (runningLevels[c] > 0 && d.channelOwnerPlayback[c] == 0)
                take(c, i);
        }
    }
}

void frmPlayBackControl::oldrefreshPlaybackChannels()
{
    if (stopAndClearAfterFadeOut)
        return;
    // The cuelist window re-reads the file here, level by level under the priority rule;
    // until then the cuelist in memory takes its free channels again.
    newRefreshPlaybackChannels();
}

void frmPlayBackControl::takeOverHighPriorityChannels()
{
    if (playbackPriority != 10)
        return;
    DeskState &d = desk();
    const int32_t fixtures
        = std::min({int32_t(d.fixtureCount), d.fixtureProfileSlot.upper(), d.fixtureStartChannel.upper()});
    for (int32_t f = 1; f <= fixtures; ++f) {
        const int32_t slot = d.fixtureProfileSlot[f];
        if (slot < 0 || slot >= int32_t(d.fixtureProfiles.size()) || !d.fixtureProfiles[size_t(slot)])
            continue;
        const int32_t n = d.fixtureProfiles[size_t(slot)]->ChannelsUsed;
        const int32_t s = d.fixtureStartChannel[f];
        if (n <= 0 || s < 1 || s + n - 1 > d.channelCount || s + n - 1 > d.channelOwnerPlayback.upper())
            continue;
        int32_t owned = 0;
        for (int32_t c = s; c < s + n; ++c)
            owned += d.channelOwnerPlayback[c] == myPlaybackNumber ? 1 : 0;
        if (double(owned) / double(n) > 0.35) {
            for (int32_t c = s; c < s + n; ++c)
                d.channelOwnerPlayback[c] = static_cast<int16_t>(myPlaybackNumber);
        }
    }
}

void frmPlayBackControl::displaySequenceData()
{
    // Row 0 of the grid is its heading, so that row i shows step i.
    static const char *const headers[] = {"Step", "SceneName", "Fade Up", "Fade Down", "Delay Up",
        "Delay Down", "Next Scene", "Follow Time", "Command"};
    static const int widths[] = {400, 1200, 650, 825, 700, 875, 850, 850, 950}; // twips
    QTableWidget *grid = msfgSequenceDetail;
    try {
        auto cell = [grid](int row, int column, const QString &text) {
            if (QTableWidgetItem *item = grid->item(row, column))
                item->setText(text);
            else
                grid->setItem(row, column, new QTableWidgetItem(text));
        };
        if (grid->rowCount() < 1 || grid->columnCount() < 9 || !grid->item(0, 0)
            || grid->item(0, 0)->text() != QLatin1String("Step")) {
            grid->setColumnCount(9);
            grid->setRowCount(std::max(grid->rowCount(), 1));
            for (int c = 0; c < 9; ++c) {
                cell(0, c, QLatin1String(headers[c]));
                grid->setColumnWidth(c, widths[c] / 15);
            }
        }
        const int remembered = grid->currentRow();
        const bool ownTimes = !isMainPlayback || useSequenceFadeTime;
        const int32_t steps = std::min({stepCount, stepSceneNames.upper(), stepFadeUpTimes.upper(),
            activeFadeUpTimes.upper(), stepNextScene.upper(), stepCommands.upper()});
        for (int32_t i = 1; i <= steps; ++i) {
            grid->setRowCount(i + 1);
            const QString number = QString::number(i);
            const QString &name = stepSceneNames[i];
            cell(i, 0, number);
            cell(i, 1,
                name.trimmed().isEmpty() ? number : QLatin1Char('[') + number + QStringLiteral("] ") + name);
            if (ownTimes) {
                cell(i, 2, gridTime(stepFadeUpTimes[i]));
                cell(i, 3, gridTime(stepFadeDownTimes[i]));
                cell(i, 4, gridTime(stepDelayUpTimes[i]));
                cell(i, 5, gridTime(stepDelayDownTimes[i]));
                cell(i, 7, gridTime(stepFollowTimes[i]));
            } else {
                cell(i, 2, gridTime(activeFadeUpTimes[i]));
                cell(i, 3, gridTime(activeFadeDownTimes[i]));
                cell(i, 4, QStringLiteral("0"));
                cell(i, 5, QStringLiteral("0"));
                cell(i, 7, QStringLiteral("0"));
            }
            cell(i, 6, QString::number(stepNextScene[i]));
            cell(i, 8, commandTypeName(i));
        }
        if (remembered >= 0 && remembered < grid->rowCount() - 1) {
            grid->setCurrentCell(remembered, 0);
            grid->setRangeSelected(QTableWidgetSelectionRange(remembered, 0, remembered, 8), true);
        }
    } catch (const std::exception &e) {
        report(QStringLiteral("Error displaying Sequence Data ") + describe(e));
    }
}

void frmPlayBackControl::msfgSequenceDetail_Click()
{
    // The keypad (frmKeyPad, target "theGrid") opens for columns 2 to 7 and the
    // step-command editor (frmCommandViewer) for column 8 once they exist.
    const int row = msfgSequenceDetail->currentRow();
    const int column = msfgSequenceDetail->currentColumn();
    if (row >= 1 && row <= stepCount) {
        if (column >= 2 && column <= 7) {
            txtSceneName->hide();
        } else if (column == 1) {
            const QTableWidgetItem *item = msfgSequenceDetail->item(row, column);
            txtSceneName->setText(item ? item->text() : QString());
            txtSceneName->show();
        }
    }
    gridStepPending = true;
}

void frmPlayBackControl::showMenu()
{
    // The window's remote menu (clkRemoteMenu) pops up here once the window's menus exist;
    // nothing is shown until then.
}

void frmPlayBackControl::stopActiveSoundToMatrix()
{
    soundToMatrix().isActive = false;
}

std::shared_ptr<EventCollection> frmPlayBackControl::returnCollection()
{
    return palettePreset().myEventCollection;
}

} // namespace quill
