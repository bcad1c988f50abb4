// The main window's playback commands. A command that asks or sets only what the playback
// holds (its steps, times, options, priority) acts on its entry of the playback set; the
// others find the playback window by its number and pass the call on. Playbacks are always
// found by number, never by their place in the registry, because a playback created for a
// forced number need not sit at that index.
#include "engine/frmPlayBackManager.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "cuelist/model/PlaybackEntrySteps.h"
#include "cuelist/model/PlaybackHandLevel.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/model/PanelLink.h"
#include "palettes/frmPalettes.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "scheduler/Scheduler.h"

#include <QCheckBox>
#include <QFrame>
#include <QTableWidget>
#include <exception>

namespace quill {
namespace {

// Registry windows 1..DocumentCount in index order, the count read once when the scan
// starts. f answers false to end the scan.
template<class F> void scanRegistry(const frmPlayBackManager &m, F &&f)
{
    const int32_t count = m.DocumentCount;
    for (int32_t i = 1; i <= count && i < int32_t(m.playbackWindows.size()); ++i) {
        if (frmPlayBackControl *w = m.playbackWindows[size_t(i)]) {
            if (!f(*w))
                return;
        }
    }
}

// Every window of the registry.
template<class F> void forAll(const frmPlayBackManager &m, F &&f)
{
    scanRegistry(m, [&](frmPlayBackControl &w) {
        f(w);
        return true;
    });
}

// Every window with number n.
template<class F> void forEvery(const frmPlayBackManager &m, int32_t n, F &&f)
{
    forAll(m, [&](frmPlayBackControl &w) {
        if (w.myPlaybackNumber == n)
            f(w);
    });
}

QString baseName(const QString &path)
{
    return libParsePath::getPathPart(paths::toStored(path), 4);
}

// The fade from the current look takes the given time both ways; a time of 0 or less
// switches the override off and keeps the stored times.
void overrideCrossFadeTimes(frmPlayBackControl &w, float time)
{
    PlaybackOptions options = w.engine().options();
    if (time > 0) {
        options.fadeFromCurrentFadeDownTime = time;
        options.fadeFromCurrentFadeUpTime = time;
        options.overRideCrossFadeTimes = true;
    } else {
        options.overRideCrossFadeTimes = false;
    }
    w.engine().applyOptions(options);
}

// Whether the control palette programs live; never before the palette exists, as nothing
// else switches live mode on.
bool paletteInLiveMode()
{
    const frmPalettes *palette = frmPalettes::loaded();
    return palette && palette->liveMode;
}

void refreshDeskPage()
{
    frmSequenceShortcuts::instance().refreshPageOnly();
}

} // namespace

// ---- transport and running state ----

void frmPlayBackManager::playLoadedSequence(int16_t n, bool fadeFrom, bool autoMode, bool fromStack)
{
    frmPlayBackControl *w = playbackWithNumber(n);
    if (!w) {
        // The desk's current playback plays instead, as a plain start: created once when
        // missing, given up with a message when it cannot be.
        fadeFrom = false;
        fromStack = false;
        w = findOrCreatePlayback(desk().currentPlayback, false, false);
    }
    if (w) {
        if (fromStack)
            w->loadSeqenceIntoMemory(w->theSequenceFilename, false);
        else
            w->releaseMyLoneChannels();
        w->setFadeTimesFromMainDesk(false);
        w->cmdGo_Click();
        if (autoMode)
            w->setAutoTrigger(2, false);
        if (fadeFrom)
            w->fadeFromCurrent(1, true, 0);
    }
    if (!Scheduler::isLoaded() || !Scheduler::instance().scheduleRunning)
        refreshDeskPage();
}

void frmPlayBackManager::StepFoward(int16_t n)
{
    if (frmPlayBackControl *w = findOrCreatePlayback(n, true, false))
        w->cmdFoward_Click();
}

void frmPlayBackManager::stepBackWards(int16_t n)
{
    if (frmPlayBackControl *w = findOrCreatePlayback(n, true, false))
        w->cmdBack_Click();
}

void frmPlayBackManager::setCurrentStep(int16_t n, int32_t step)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->setCurrentStep(step);
}

void frmPlayBackManager::setWaitForGO(int16_t n, bool value)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbackentry::setCurrentWaitForGo(*p, value);
}

void frmPlayBackManager::setChaseMode(int16_t n, int32_t chaseMode, bool save)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->setAutoTrigger(chaseMode, save);
}

void frmPlayBackManager::stopLoadedSequence(int16_t n)
{
    scanRegistry(*this, [&](frmPlayBackControl &w) {
        if (w.myPlaybackNumber != n || w.returnMyPlayBackPriority() >= 10)
            return true;
        w.cmdClear_Click();
        return false;
    });
}

void frmPlayBackManager::fadeOutSequence(int16_t n)
{
    if (frmPlayBackControl *w = playbackWithNumber(n)) {
        bool realFade = true;
        w->fadeOutFromCurrent(realFade, 0);
    }
}

void frmPlayBackManager::theBeat(bool fromMain)
{
    forAll(*this, [&](frmPlayBackControl &w) { w.recieveTheBeat(fromMain); });
}

void frmPlayBackManager::adjustGranmaster()
{
    forAll(*this, [](frmPlayBackControl &w) { w.changeGrandMaster(); });
}

void frmPlayBackManager::adjustMasterDimmer()
{
    forAll(*this, [](frmPlayBackControl &w) { w.changeMasterDimmer(); });
}

// ---- loading, clearing and saving ----

void frmPlayBackManager::loadSequence(int32_t n)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->loadSequence();
}

void frmPlayBackManager::clearSequenceInChaser(int16_t n)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->clearsequence();
}

bool frmPlayBackManager::saveSequence(
    int32_t n, int32_t saveToPlayback, const QString &autoPlay, int32_t saveMode, const QString &fileName)
{
    frmPlayBackControl *w = playbackWithNumber(n);
    return w && w->saveSequence(saveToPlayback, autoPlay, saveMode, !fileName.isEmpty(), fileName);
}

bool frmPlayBackManager::saveTheSequence(int16_t n, bool doNotAsk)
{
    frmPlayBackControl *w = playbackWithNumber(n);
    if (!w)
        return false;
    // True asks with the save dialog (a new sequence needs a name); false saves to the
    // loaded file under playback n.
    if (doNotAsk)
        return w->saveSequence(0, QString(), 0, false, QString());
    return w->saveSequence(n, QString(), 0, true, QString());
}

void frmPlayBackManager::saveUseFadetime(int32_t n)
{
    const PlaybackSet &set = playbackSet();
    for (size_t i = 0; i < set.size(); ++i) {
        QString error;
        const PlaybackSet::Entry &p = set.at(i);
        if (p.number == n && !PlaybackSet::saveStartSettings(p, &error) && !error.isEmpty())
            reportToOperator(error);
    }
}

bool frmPlayBackManager::saveMultiSequences(const QString &autoPlay, const QString &name)
{
    frmSequenceShortcuts &buttons = frmSequenceShortcuts::instance();
    buttons.setMultiCollectionToNothing();
    const auto memberName = [&](const frmPlayBackControl &w) {
        return QString::number(w.myPlaybackNumber) + QLatin1Char(' ') + name;
    };

    // A member of an earlier look of the same name (or any sequence so named) is replaced only
    // when the operator says so, once for all of them; No saves nothing at all.
    QStringList taken;
    scanRegistry(*this, [&](frmPlayBackControl &w) {
        if (w.Visible() && tables::fileExists(frmPlayBackControl::showSequencePath(memberName(w))))
            taken << QLatin1Char('"') + memberName(w) + QLatin1Char('"');
        return true;
    });
    if (!taken.isEmpty()) {
        const QString text = taken.size() == 1
            ? QStringLiteral("The show has a sequence named %1 already. Replace it?").arg(taken.front())
            : QStringLiteral("The show has sequences named %1 already. Replace them?")
                  .arg(taken.join(QStringLiteral(", ")));
        if (dialogs().messageBox(text, MsgButtons::YesNo) != DialogAnswer::Yes)
            return false;
    }

    bool saved = true;
    scanRegistry(*this, [&](frmPlayBackControl &w) {
        if (!w.Visible())
            return true;
        const int32_t number = w.myPlaybackNumber;
        const QString sequenceName = memberName(w);
        desk().currentPlayback = number;
        setUseSequenceFadetime(number, true);
        if (getMaxSteps(number) == 0)
            pressRecord(static_cast<int16_t>(number), true);
        // The save has told the operator why it failed; a multi must not name a member
        // whose sequence is not on disk.
        if (!w.saveSequence(0, autoPlay, -1, true, sequenceName, true)) {
            saved = false;
            return false;
        }
        auto member = std::make_shared<clsSequence>();
        member->setTheName(sequenceName);
        buttons.addToMultiCollection(member);
        return true;
    });
    return saved;
}

void frmPlayBackManager::checkForActivePlaybacks(int32_t n, const QString &sequence)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->checkActivePlaybacks(sequence);
}

void frmPlayBackManager::refreshPlaybackChannels(int32_t n)
{
    forEvery(*this, n, [](frmPlayBackControl &w) {
        w.refreshPlaybackChannels();
        PlaybackSet::takeOverHighPriorityChannels(w.entry());
    });
}

void frmPlayBackManager::refreshPlaybackUsingSequence(const QString &sequenceName)
{
    scanRegistry(*this, [&](frmPlayBackControl &w) {
        if (baseName(w.theSequenceFilename).trimmed() != sequenceName)
            return true;
        w.refreshPlaybackChannels();
        return false;
    });
}

void frmPlayBackManager::refreshVisiblePlaybacks()
{
    forAll(*this, [](frmPlayBackControl &w) {
        if (w.Visible())
            w.refreshPlaybackChannels();
    });
}

bool frmPlayBackManager::refreshAlteredPlayback(const QString &sequenceBaseName)
{
    bool refreshed = false;
    scanRegistry(*this, [&](frmPlayBackControl &w) {
        if (!w.alteredPlayback || baseName(w.theSequenceFilename) != sequenceBaseName)
            return true;
        w.oldrefreshPlaybackChannels();
        w.alteredPlayback = false;
        refreshed = true;
        return false;
    });
    return refreshed;
}

void frmPlayBackManager::resizeMyArrays()
{
    forAll(*this, [](frmPlayBackControl &w) {
        int32_t steps = 20;
        w.reDimForStepCount(20, steps);
    });
}

// ---- steps and scenes ----

void frmPlayBackManager::pressRecord(int16_t n, bool addFlag)
{
    DeskState &d = desk();
    if (d.currentPlayback == 0)
        d.currentPlayback = 1;
    if (frmPlayBackControl *w = findOrCreatePlayback(n, true, true))
        w->recordScene(addFlag);
}

void frmPlayBackManager::deleteScene(int32_t n)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->clkDeleteScene_Click();
}

void frmPlayBackManager::insertscene(int32_t n, bool blackoutScene)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->insertscene(false, blackoutScene);
}

void frmPlayBackManager::copyscene(int32_t n)
{
    if (const PlaybackSet::Entry *p = playbackSet().withNumber(n)) {
        playbackentry::copyScene(*p);
        sceneMemoryBelongsToPlayBackNumber = p->number;
        sceneCopiedFrom = p->cuelist.currentStep();
    }
}

void frmPlayBackManager::pastescene(int32_t n)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->clkPasteScene_Click();
}

void frmPlayBackManager::setSceneName(int32_t n, int32_t step, const QString &name)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbackentry::setSceneName(*p, step, name);
}

QString frmPlayBackManager::getSceneName(int32_t n, int32_t step) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p ? playbackentry::sceneName(*p, step) : QString();
}

void frmPlayBackManager::setSceneStringLong(int32_t n, const QString &text, int32_t step)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->setSceneStringLong(text, step);
}

QString frmPlayBackManager::getSceneStringLong(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p ? playbackentry::currentCommand(*p) : QString();
}

void frmPlayBackManager::updateSceneValues(int32_t n)
{
    QString error;
    PlaybackSet::Entry *p = playbackSet().withNumber(n);
    if (p && !playbackentry::updateCurrentScene(*p, &error))
        reportToOperator(QStringLiteral("Error Updateing Values, UpdateCurrentSceneValues:") + error);
}

void frmPlayBackManager::setMaxStepsValue(int32_t n, int32_t stepCount)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->setMaxSequenceSteps(stepCount);
}

void frmPlayBackManager::setAllStepsFadeTime(int32_t n, int32_t textIndex)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->setAllFadeValues(textIndex);
}

bool frmPlayBackManager::recieveChaserValueData(int32_t channel, int32_t step, int32_t value, int16_t n)
{
    if (DocumentCount == 0)
        clkAddPlaybackControl(desk().currentPlayback, false, false, false);
    if (channel <= 0)
        return false;
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbackentry::takeChaserValue(*p, channel, step, value);
    return false;
}

int16_t frmPlayBackManager::sendChaserValueFromPlayback(int32_t channel, int32_t step, int32_t n)
{
    if (DocumentCount == 0)
        clkAddPlaybackControl(desk().currentPlayback, false, false, false);
    PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p ? basic::cint(playbackentry::chaserValue(*p, channel, step)) : int16_t(0);
}

void frmPlayBackManager::adjustPlayBackValuesInRealTime(int32_t n, int32_t channel, int32_t value)
{
    handLevelToPlayback(playbackSet(), n, channel, value);
}

void frmPlayBackManager::ShowEditCommandDialog(int32_t n)
{
    forEvery(*this, n, [](frmPlayBackControl &w) {
        QTableWidget *grid = w.msfgSequenceDetail;
        const int row = grid->currentRow() >= 0 ? grid->currentRow() : std::min(1, grid->rowCount() - 1);
        grid->setCurrentCell(row, 8);
        w.msfgSequenceDetail_Click();
    });
}

// ---- fades, fade times and cross-fades ----

void frmPlayBackManager::fadeFromCurrent(int16_t n, int32_t targetStep)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->fadeFromCurrent(targetStep, true, 0);
}

void frmPlayBackManager::fadeFromCurrentOverride(int16_t n, int32_t targetStep, float crossFadeTime)
{
    if (frmPlayBackControl *w = playbackWithNumber(n)) {
        overrideCrossFadeTimes(*w, crossFadeTime);
        w->fadeFromCurrentOveride(targetStep);
    }
}

void frmPlayBackManager::setCurrentCrossfadeTime(int32_t n, float crossFadeTime)
{
    forEvery(*this, n, [&](frmPlayBackControl &w) {
        overrideCrossFadeTimes(w, crossFadeTime);
        if (crossFadeTime > 0)
            w.fadeFromCurrent(1, true, 0);
    });
}

bool frmPlayBackManager::getFadeInStatus(int32_t n)
{
    // What its sequence file says, not what the playback does now.
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p && readFadeFromCurrentFlag(p->sequenceFile).value_or(false);
}

void frmPlayBackManager::SendMefadeTimeFromMain(int32_t n, int16_t allSteps)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->setFadeTimesFromMainDesk(allSteps != 0);
}

void frmPlayBackManager::returnFadeTimes(int16_t sourceN, int32_t step, int32_t targetN)
{
    try {
        float fadeUp = 0, fadeDown = 0, delayDown = 0, delayUp = 0, follow = 0;
        if (const frmPlayBackControl *source = playbackWithNumber(sourceN))
            source->giveMeFadeTimes(step, fadeUp, fadeDown, delayDown, delayUp, follow);
        if (frmPlayBackControl *target = playbackWithNumber(targetN)) {
            int32_t currentStepOfTarget = 0;
            target->setMyFadeTimes(currentStepOfTarget, fadeUp, fadeDown, delayDown, delayUp, follow);
        }
    } catch (const std::exception &e) {
        reportToOperator(QStringLiteral("Error in returnFades: ") + describeError(e));
    }
}

void frmPlayBackManager::setUseSequenceFadetime(int32_t n, bool flag)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->setUseSequenceFadetime(flag);
}

void frmPlayBackManager::setUseMotionfade(int32_t n, bool flag)
{
    frmPlayBackControl *w = playbackWithNumber(n);
    if (!w)
        return;
    w->engine().changeOption(&PlaybackOptions::useMotionfade, flag);
    w->chkUseMotionfade->setChecked(flag);
    if (PanelLink *panel = panelLink())
        panel->showMotionFade(flag);
}

void frmPlayBackManager::setFadeTime(int32_t bpm)
{
    forAll(*this, [&](frmPlayBackControl &w) {
        int32_t beats = bpm;
        w.setFadeTimeSlider(beats);
    });
}

void frmPlayBackManager::setFadeTimeSliderValue(int32_t n, int32_t value)
{
    if (n != 0) {
        if (frmPlayBackControl *w = playbackWithNumber(n))
            w->setFadeTimeSliderValue(value);
        return;
    }
    forAll(*this, [&](frmPlayBackControl &w) {
        w.setFadeTimeSliderValue(value);
        w.setUseSequenceFadetime(false);
    });
}

void frmPlayBackManager::increaseFadeTimeSliderValue(int32_t n)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->increaseFadeTimeSliderValue();
}

void frmPlayBackManager::decreaseFadeTimeSliderValue(int32_t n)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->decreaseFadeTimeSliderValue();
}

void frmPlayBackManager::setCrossFade(float position, const QString &sequenceName)
{
    if (sequenceName.size() <= 1)
        return;
    forAll(*this, [&](frmPlayBackControl &w) {
        if (baseName(w.returnCurrentSequence(true)) != sequenceName)
            return;
        w.setCrossFadeStatus(position);
        w.setManualCrossfade(true);
    });
}

void frmPlayBackManager::setLiveCrossFadeFlag(
    bool status, const QString &sequenceName, float fadeOverrideTime)
{
    if (sequenceName.size() <= 1)
        return;
    forAll(*this, [&](frmPlayBackControl &w) {
        if (baseName(w.returnCurrentSequence(true)) != sequenceName)
            return;
        w.setManualCrossfade(status);
        if (fadeOverrideTime > 0) {
            PlaybackOptions options = w.engine().options();
            options.fadeFromCurrentFadeDownTime = fadeOverrideTime;
            options.fadeFromCurrentFadeUpTime = fadeOverrideTime;
            w.engine().applyOptions(options);
        }
    });
}

// ---- dimmer, priority, blackout and channels ----

void frmPlayBackManager::setDimmerValue(int32_t value, int32_t n)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->setTheSliderValue(value);
}

int16_t frmPlayBackManager::getDimmerValue(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p ? static_cast<int16_t>(p->engine.dimmerValue()) : int16_t(0);
}

double frmPlayBackManager::getSliderValue(int32_t n) const
{
    const frmPlayBackControl *w = playbackWithNumber(n);
    return w ? double(w->getSliderValue()) : 0.0;
}

void frmPlayBackManager::setPlaybackPriority(int32_t n, int32_t priority, bool refresh)
{
    PlaybackSet::Entry *p = playbackSet().withNumber(n);
    if (!p)
        return;
    // The refresh rereads the sequence file into what the window shows as well.
    if (refresh)
        if (frmPlayBackControl *w = playbackWithNumber(n))
            w->refreshPlaybackChannels();
    p->priority = priority;
    PlaybackSet::takeOverHighPriorityChannels(*p);
}

void frmPlayBackManager::blackOutPlaybacks(
    int32_t n, bool state, bool allFlag, bool bypassValues, bool bypassSwitch)
{
    scanRegistry(*this, [&](frmPlayBackControl &w) {
        if (w.myPlaybackNumber != n && !(allFlag && w.Visible()))
            return true;
        w.blackOutMyControlledShutters(true, state, bypassValues, bypassSwitch);
        return allFlag;
    });
}

void frmPlayBackManager::movePanAndTilt(int32_t increment, int32_t channel)
{
    const DeskState &d = desk();
    if (channel < 1 || channel > d.channelCount || channel > d.channelOwnerPlayback.upper())
        return;
    forEvery(*this, d.channelOwnerPlayback[channel],
        [&](frmPlayBackControl &w) { w.movementMoveChannel(channel, increment); });
}

void frmPlayBackManager::returnXYCenter(int32_t n, int32_t fixture, int32_t &x, int32_t &y) const
{
    if (const frmPlayBackControl *w = playbackWithNumber(n))
        w->returnCenter(basic::cint(fixture), x, y);
}

void frmPlayBackManager::updatePlaybacksColorMixers(int32_t n)
{
    forEvery(*this, n, [](frmPlayBackControl &w) { w.updateColorMixers(); });
}

// ---- queries ----

bool frmPlayBackManager::getCurrentAutoGo(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p && playbackentry::currentWaitsForGo(*p);
}

bool frmPlayBackManager::returnGoMode(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p && PlaybackSet::triggerType(*p) == 3;
}

int16_t frmPlayBackManager::returnChaseType(int32_t n) const
{
    int16_t type = 0;
    forEvery(*this, n, [&](frmPlayBackControl &w) { type = w.getTriggerType(); });
    return type;
}

std::shared_ptr<EventCollection> frmPlayBackManager::getMyEventCollection(int32_t n)
{
    frmPlayBackControl *w = playbackWithNumber(n);
    return w ? w->returnCollection() : nullptr;
}

// ---- live playbacks, events and the audio matrix ----

void frmPlayBackManager::setPlaybackAlias(const QString &name, int32_t &n, const QString &source)
{
    if (!paletteInLiveMode())
        return;
    bool anySteps = false;
    forAll(*this, [&](frmPlayBackControl &w) { anySteps = anySteps || w.giveMeMaxStep() != 0; });
    if (!anySteps)
        return;
    clkAddPlaybackControl(0, false, true, true);
    n = desk().currentPlayback;
    scanRegistry(*this, [&](frmPlayBackControl &w) {
        if (w.myPlaybackNumber != n || !w.iAmLivePlayback)
            return true;
        w.livePlaybackName = name;
        const bool fromShape = source == QLatin1String("shape") || source == QLatin1String("rgb-fx")
            || source == QLatin1String("Joystick Shape");
        if (!fromShape && w.giveMeMaxStep() == 0) {
            w.recordScene(true);
            w.setRecordPlusLast(false);
        }
        w.setCaption(QStringLiteral("Live:") + name);
        return false;
    });
}

void frmPlayBackManager::pressRecordInLiveMode(int32_t n)
{
    if (!paletteInLiveMode())
        return;
    frmPlayBackControl *w = playbackWithNumber(n);
    if (w && w->iAmLivePlayback)
        w->recordScene(false);
}

void frmPlayBackManager::sendEventToPlayback(int32_t n, const std::shared_ptr<clsEvent> &event)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->recieveEvent(event);
}

void frmPlayBackManager::startAudioMatrix(
    const QString &matrixName, int32_t frontColor, int32_t backColor, int32_t eqType, int32_t n)
{
    forEvery(*this, n,
        [&](frmPlayBackControl &w) { w.startAudioMatrix(matrixName, frontColor, backColor, eqType); });
}

void frmPlayBackManager::stopAudioMatrix(int32_t n)
{
    forEvery(*this, n, [](frmPlayBackControl &w) { w.stopActiveSoundToMatrix(); });
}

// ---- window display ----

void frmPlayBackManager::showPlaybackMenu(int32_t n)
{
    forEvery(*this, n, [](frmPlayBackControl &w) {
        w.show();
        w.setFocus();
        w.showMenu();
    });
}

void frmPlayBackManager::updateDisplayData(int16_t n)
{
    scanRegistry(*this, [&](frmPlayBackControl &w) {
        if (w.myPlaybackNumber != n || !w.Visible())
            return true;
        w.displaySequenceData();
        return false;
    });
}

void frmPlayBackManager::resetBackColor()
{
    constexpr int32_t darkGrey = 0x404040;
    forAll(*this, [](frmPlayBackControl &w) {
        setBackColor(&w, darkGrey);
        setBackColor(w.frmShorstcuts, darkGrey);
        setBackColor(w.msfgSequenceDetail, darkGrey);
    });
}

void frmPlayBackManager::UpdateMainDisplay(int32_t)
{
    forAll(*this, [](frmPlayBackControl &w) { w.showFadetimeOnMain(); });
    // Only for the lock and blackout buttons; the name is not shown here.
    if (PanelLink *panel = panelLink())
        panel->showCurrentPlaybackState();
}

int32_t frmPlayBackManager::returnValueforStep1(int32_t channel, int32_t callingPlayback, bool &stacked) const
{
    for (int32_t i = DocumentCount; i >= 1; --i) {
        frmPlayBackControl *w = playbackWindows[size_t(i)];
        if (!w || w->myPlaybackNumber == callingPlayback || !w->Visible())
            continue;
        const int32_t v = w->returnValueOfStep1(channel);
        if (v >= 0) {
            stacked = true;
            return v;
        }
        stacked = false;
    }
    return -1;
}

} // namespace quill
