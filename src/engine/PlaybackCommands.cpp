// The playback command interface the main window offers. A command acts on the playback's
// entry of the playback set, with or without a window; only what a window shows (its grid,
// its menu, its being shown) and the few commands that still need the window's own state
// find the playback window by its number. Playbacks are always found by number, never by
// their place in the registry, because a playback created for a forced number need not sit
// at that index.
#include "engine/frmPlayBackManager.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "cuelist/DeskPlaybackVerbs.h"
#include "cuelist/PlaybackGridPane.h"
#include "cuelist/PlaybackMenusPane.h"
#include "cuelist/model/PlaybackEntryCaption.h"
#include "cuelist/model/PlaybackEntryClaims.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/PlaybackEntryFiles.h"
#include "cuelist/model/PlaybackEntryRecording.h"
#include "cuelist/model/PlaybackEntryRelease.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "cuelist/model/PlaybackEntrySteps.h"
#include "cuelist/model/PlaybackHandLevel.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/model/PanelLink.h"
#include "masters/MasterFader.h"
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

// The windows made so far of registry indexes 1..DocumentCount in index order, the count
// read once when the scan starts: a playback without one is hidden and shows nothing. f
// answers false to end the scan.
template<class F> void scanRegistry(const frmPlayBackManager &m, F &&f)
{
    // Indexes start at 1: a count of 3 tries 1, 2 and 3, and a count of 0 never calls f. An index
    // without a window is stepped over without ending the scan.
    const int32_t count = m.DocumentCount;
    for (int32_t i = 1; i <= count; ++i) {
        if (frmPlayBackControl *w = m.madeWindow(i)) {
            if (!f(*w))
                return;
        }
    }
}

// Every window made so far.
template<class F> void forAll(const frmPlayBackManager &m, F &&f)
{
    // The inner function answers true for each window, so this scan runs to the end, and f may
    // return nothing.
    scanRegistry(m, [&](frmPlayBackControl &w) {
        f(w);
        return true;
    });
}

// The window of every playback with number n, made where it has none yet.
template<class F> void forEvery(const frmPlayBackManager &m, int32_t n, F &&f)
{
    // Walks the registry's indexes rather than the set, because playbackWindow wants an index
    // while n is a number. The number is compared first, so no window gets made for a playback
    // that was not asked for.
    const int32_t count = m.DocumentCount;
    for (int32_t i = 1; i <= count; ++i) {
        const PlaybackSet::Entry *p = m.playbackAt(i);
        if (p && p->number == n)
            if (frmPlayBackControl *w = m.playbackWindow(i))
                f(*w);
    }
}

// Every playback of the set with number n, in the order made.
template<class F> void forEveryEntry(int32_t n, F &&f)
{
    // Numbers can repeat, so the walk goes on after a match. withNumber, used by most commands
    // below, gives a single entry instead; choose between the two by whether duplicates should
    // follow along.
    playbackSet().forEach([&](PlaybackSet::Entry &p) {
        if (p.number == n)
            f(p);
    });
}

// The path is brought to its stored form before the name is cut from it. The callers compare the
// result with ==, so upper and lower case and inner spaces must match exactly.
QString baseName(const QString &path)
{
    return libParsePath::getPathPart(paths::toStored(path), 4);
}

// Every playback of the set that holds a sequence of that base name, fading out or not.
template<class F> void forEveryEntryPlaying(const QString &sequenceName, F &&f)
{
    // An empty sequenceName would match each entry whose base name comes out empty; both callers
    // turn such short names away first.
    playbackSet().forEach([&](PlaybackSet::Entry &p) {
        if (baseName(p.sequenceFile) == sequenceName)
            f(p);
    });
}

// Whether the control palette programs live; never before the palette exists, as nothing
// else switches live mode on.
bool paletteInLiveMode()
{
    const frmPalettes *palette = frmPalettes::loaded();
    return palette && palette->liveMode;
}

// The first playback with number n, created once when missing, hidden unless makeVisible
// (see findOrCreatePlayback).
PlaybackSet::Entry *entryOrCreate(frmPlayBackManager &m, int32_t n, bool fromMain, bool makeVisible = false)
{
    // The result is null when the playback could not be made, so each caller tests it before use.
    return m.findOrCreatePlayback(n, fromMain, makeVisible);
}

void refreshDeskPage()
{
    frmSequenceShortcuts::instance().refreshPageOnly();
}

// The first playback of the set for which wanted(entry) holds, or none.
template<class F> PlaybackSet::Entry *firstEntry(F &&wanted)
{
    // Goes through the set in its own order and stops at the first match. The pointer handed back
    // owns nothing: it is good only as long as the set, or another holder, keeps the entry, so use
    // it at once and do not store it.
    const PlaybackSet &set = playbackSet();
    for (size_t i = 0; i < set.size(); ++i) {
        PlaybackSet::Entry *p = set.shared(i).get();
        if (p && wanted(*p))
            return p;
    }
    return nullptr;
}

// The playback takes its channels again (from memory for a live or altered cuelist, else
// from its file; fromFile: from its file whatever it is), by the priorities of the
// registry; what the refresh found is told.
void refreshEntryChannels(frmPlayBackManager &m, PlaybackSet::Entry &p, bool fromFile)
{
    // Lets the refresh look up the priority of whichever playback owns a channel without knowing
    // the manager itself.
    const auto priorityOf = [&m](int32_t owner) { return m.reportPlayBackPriority(owner); };
    QStringList told;
    if (fromFile)
        playbackentry::refreshFromFile(p, priorityOf, &told);
    else
        playbackentry::refreshChannels(p, priorityOf, &told);
    // Messages are gathered during the refresh and told only here, after it has returned, so the
    // operator is not addressed while channels are half taken.
    for (const QString &text : told)
        m.reportToOperator(text);
}

} // namespace

// ---- transport and running state ----

void PlaybackCommandInterface::playLoadedSequence(int16_t n, bool fadeFrom, bool autoMode, bool fromStack)
{
    // The order matters: the file is loaded or the lone channels released first, then the panel's
    // times are taken, so that nothing the load sets can replace them, then the playback starts.
    // Chase mode and the fade to step 1 come last, on a playback already told to go.
    PlaybackSet::Entry *p = playbackSet().withNumber(n);
    if (!p) {
        // The desk's current playback plays instead, as a plain start: created once when
        // missing, given up with a message when it cannot be.
        fadeFrom = false;
        fromStack = false;
        p = entryOrCreate(manager(), desk().currentPlayback, false);
    }
    // Still null when the creation failed; then only the page refresh at the end is done.
    if (p) {
        // From the stack the playback plays its file as it is stored now.
        if (fromStack)
            loadDeskSequence(*p, p->sequenceFile, 0);
        else
            transport::releaseLoneChannels(*p);
        // The false is the all-steps flag, the one SendMefadeTimeFromMain lets its caller choose.
        playbacklevels::takePanelTimes(*p, false, playbacklevels::panelTimes());
        transport::go(*p);
        if (autoMode)
            setDeskChaseMode(*p, 2, false);
        if (fadeFrom)
            transport::fadeFromCurrent(*p, 1, true, 0);
    }
    // The page is left alone while a schedule runs. isLoaded is asked first so that instance() is
    // not called when there is no scheduler.
    if (!Scheduler::isLoaded() || !Scheduler::instance().scheduleRunning)
        refreshDeskPage();
}

void PlaybackCommandInterface::StepFoward(int16_t n)
{
    if (PlaybackSet::Entry *p = entryOrCreate(manager(), n, true))
        transport::stepForward(*p);
}

void PlaybackCommandInterface::stepBackWards(int16_t n)
{
    if (PlaybackSet::Entry *p = entryOrCreate(manager(), n, true))
        transport::stepBack(*p);
}

// The step is passed on as it came; no range is checked at this level, and a missing playback is
// not created, unlike in the two stepping commands above.
void PlaybackCommandInterface::setCurrentStep(int16_t n, int32_t step)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        transport::setCurrentStep(*p, step);
}

void PlaybackCommandInterface::setWaitForGO(int16_t n, bool value)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbackentry::setCurrentWaitForGo(*p, value);
}

void PlaybackCommandInterface::setChaseMode(int16_t n, int32_t chaseMode, bool save)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        setDeskChaseMode(*p, chaseMode, save);
}

void PlaybackCommandInterface::stopLoadedSequence(int16_t n)
{
    // The list holds shared pointers, so an entry stays alive while it is being stopped.
    for (const auto &p : transport::withNumber(playbackSet(), n)) {
        // With two playbacks 3 at priorities 10 and 5, the first is passed over and the second
        // stopped. The return then spares any further playback 3, and when none is below 10
        // nothing stops.
        if (p->priority < 10) {
            transport::stop(*p);
            return;
        }
    }
}

void PlaybackCommandInterface::fadeOutSequence(int16_t n)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n)) {
        bool realFade = true;
        transport::fadeOut(*p, realFade, 0);
    }
}

void PlaybackCommandInterface::theBeat(bool fromMain)
{
    playbackSet().forEach([&](PlaybackSet::Entry &p) { playbacklevels::takeBeat(p, fromMain); });
}

void frmPlayBackManager::adjustGranmaster()
{
    // Read once before the walk, so every playback takes the same value in one pass.
    const int32_t grandMaster = frmPageSubmasters::instance().grandMasterValue();
    playbackSet().forEach([&](PlaybackSet::Entry &p) { playbacklevels::takeGrandMaster(p, grandMaster); });
}

void frmPlayBackManager::adjustMasterDimmer()
{
    // As with the grand master, one reading serves the whole walk; entries without a window take
    // it too.
    const int32_t masterDimmer = MasterFader::masterDimmerValue();
    playbackSet().forEach([&](PlaybackSet::Entry &p) { playbacklevels::takeMasterDimmer(p, masterDimmer); });
}

// ---- loading, clearing and saving ----

void PlaybackCommandInterface::loadSequence(int32_t n)
{
    // Loading is still the window's work, so the lookup asks the manager for a window and not the
    // set for an entry. Without one the call does nothing.
    if (frmPlayBackControl *w = manager().playbackWithNumber(n))
        w->loadSequence();
}

void PlaybackCommandInterface::clearSequenceInChaser(int16_t n)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbackentry::releaseSequence(*p);
}

bool PlaybackCommandInterface::saveSequence(
    int32_t n, int32_t saveToPlayback, const QString &autoPlay, int32_t saveMode, const QString &fileName)
{
    // The fourth argument, save without asking, follows from fileName: a name gives true, an empty
    // one false. The answer false covers two cases, no window for n and a save that did not
    // succeed.
    frmPlayBackControl *w = manager().playbackWithNumber(n);
    return w && w->saveSequence(saveToPlayback, autoPlay, saveMode, !fileName.isEmpty(), fileName);
}

bool PlaybackCommandInterface::saveTheSequence(int16_t n, bool doNotAsk)
{
    // As above, false can mean a missing window as well as a failed save.
    frmPlayBackControl *w = manager().playbackWithNumber(n);
    if (!w)
        return false;
    // True asks with the save dialog (a new sequence needs a name); false saves to the
    // loaded file under playback n.
    if (doNotAsk)
        return w->saveSequence(0, QString(), 0, false, QString());
    // Here the no-dialog flag goes with an empty name, a pair that
    // PlaybackCommandInterface::saveSequence never passes on, because it derives the flag from the
    // name.
    return w->saveSequence(n, QString(), 0, true, QString());
}

void PlaybackCommandInterface::saveUseFadetime(int32_t n)
{
    // A playback that fails does not stop the ones after it. The error text is declared inside the
    // loop, so a message from one playback cannot be told again for the next, and a failure that
    // leaves no text is passed over silently.
    const PlaybackSet &set = playbackSet();
    for (size_t i = 0; i < set.size(); ++i) {
        QString error;
        const PlaybackSet::Entry &p = set.at(i);
        if (p.number == n && !PlaybackSet::saveStartSettings(p, &error) && !error.isEmpty())
            manager().reportToOperator(error);
    }
}

bool PlaybackCommandInterface::saveMultiSequences(const QString &autoPlay, const QString &name)
{
    // The collection is emptied before the question and before the first save. After a No it is
    // therefore empty, and after a failed save it holds just the members saved up to then.
    frmSequenceShortcuts &buttons = frmSequenceShortcuts::instance();
    buttons.setMultiCollectionToNothing();
    // The number comes first: playback 3 with the name Blue gives "3 Blue". The check for existing
    // files and the save both take their names from here, so the operator is asked about the same
    // names that are then saved. Keep it the single source of both.
    const auto memberName = [&](const frmPlayBackControl &w) {
        return QString::number(w.myPlaybackNumber) + QLatin1Char(' ') + name;
    };

    // A member of an earlier look of the same name (or any sequence so named) is replaced only
    // when the operator says so, once for all of them; No saves nothing at all.
    QStringList taken;
    // This first pass only looks. It applies the same test as the saving pass, shown windows only,
    // so a hidden playback neither raises the question nor gets saved.
    scanRegistry(manager(), [&](frmPlayBackControl &w) {
        if (w.Visible() && tables::fileExists(playbackentry::showSequencePath(memberName(w))))
            taken << QLatin1Char('"') + memberName(w) + QLatin1Char('"');
        return true;
    });
    if (!taken.isEmpty()) {
        // For playbacks 1 and 2 and the name Blue, both present, the list in the question reads "1
        // Blue", "2 Blue".
        const QString text = taken.size() == 1
            ? QStringLiteral("The show has a sequence named %1 already. Replace it?").arg(taken.front())
            : QStringLiteral("The show has sequences named %1 already. Replace them?")
                  .arg(taken.join(QStringLiteral(", ")));
        // Any answer other than Yes counts as a refusal.
        if (dialogs().messageBox(text, MsgButtons::YesNo) != DialogAnswer::Yes)
            return false;
    }

    // scanRegistry returns nothing, so the outcome is carried out of the scan in this flag. It
    // stays true when no window is shown: nothing was saved, but nothing failed either.
    bool saved = true;
    scanRegistry(manager(), [&](frmPlayBackControl &w) {
        if (!w.Visible())
            return true;
        const int32_t number = w.myPlaybackNumber;
        const QString sequenceName = memberName(w);
        // The desk's current playback moves to each member in turn and is not put back, so
        // afterwards it is the last member reached.
        desk().currentPlayback = number;
        setUseSequenceFadetime(number, true);
        // A playback without steps first gets the current look recorded as a scene, so that there
        // is a step to save.
        if (manager().getMaxSteps(number) == 0)
            pressRecord(static_cast<int16_t>(number), true);
        // The save has told the operator why it failed; a multi must not name a member
        // whose sequence is not on disk.
        if (!w.saveSequence(0, autoPlay, -1, true, sequenceName, true)) {
            // The flag tells the caller and the false below ends the scan. Members saved before
            // this one keep their files and their place in the collection.
            saved = false;
            return false;
        }
        // The member carries only the name, the same string the save was given, and is made only
        // after that save succeeded.
        auto member = std::make_shared<clsSequence>();
        member->setTheName(sequenceName);
        buttons.addToMultiCollection(member);
        return true;
    });
    return saved;
}

void PlaybackCommandInterface::checkForActivePlaybacks(int32_t n, const QString &sequence)
{
    if (const PlaybackSet::Entry *p = playbackSet().withNumber(n))
        transport::markRunningSequence(*p, sequence);
}

void PlaybackCommandInterface::refreshPlaybackChannels(int32_t n)
{
    for (const auto &p : transport::withNumber(playbackSet(), n)) {
        // Refresh comes before takeover, so the takeover works from the channels the playback
        // holds after the refresh. With several playbacks n, each goes through both before the
        // next begins.
        refreshEntryChannels(manager(), *p, false);
        PlaybackSet::takeOverHighPriorityChannels(*p);
    }
}

void PlaybackCommandInterface::refreshPlaybackUsingSequence(const QString &sequenceName)
{
    // Only the playback's own name is trimmed. A file named " Blue" is found by "Blue", while an
    // argument with a space at either end can match nothing, so pass it trimmed.
    PlaybackSet::Entry *p = firstEntry(
        [&](const PlaybackSet::Entry &e) { return baseName(e.sequenceFile).trimmed() == sequenceName; });
    if (p)
        refreshEntryChannels(manager(), *p, false);
}

void PlaybackCommandInterface::refreshVisiblePlaybacks()
{
    // Shown is asked of the entry, not of a window; hidden playbacks keep their channels as they
    // are.
    playbackSet().forEach([this](PlaybackSet::Entry &p) {
        if (transport::shown(p))
            refreshEntryChannels(manager(), p, false);
    });
}

bool PlaybackCommandInterface::refreshAlteredPlayback(const QString &sequenceBaseName)
{
    // Both conditions belong to one search: if two playbacks hold Blue and only the second is
    // altered, the second is found. Looking for the name first and testing altered afterwards
    // would stop at the first and answer false.
    PlaybackSet::Entry *p = firstEntry([&](const PlaybackSet::Entry &e) {
        return e.altered && baseName(e.sequenceFile) == sequenceBaseName;
    });
    if (!p)
        return false;
    // The true is needed: without it an altered cuelist would be refreshed from memory and keep
    // the very changes that are to be dropped.
    refreshEntryChannels(manager(), *p, true);
    p->altered = false;
    // True says that an altered playback was found and refreshed; messages the refresh told the
    // operator do not change the answer.
    return true;
}

void PlaybackCommandInterface::resizeMyArrays()
{
    playbackSet().forEach([](PlaybackSet::Entry &p) {
        // Set afresh for each playback, so whatever sizeForSteps does with it cannot carry over to
        // the next.
        int32_t steps = 20;
        playbackentry::sizeForSteps(p, steps);
    });
}

// ---- steps and scenes ----

void PlaybackCommandInterface::pressRecord(int16_t n, bool addFlag)
{
    // Only the desk's own number is moved off 0, and before the lookup, so a creation finds it
    // valid. The argument n is used as it came.
    DeskState &d = desk();
    if (d.currentPlayback == 0)
        d.currentPlayback = 1;
    // The two trues are fromMain and makeVisible: of the commands here, this is the one that
    // creates its playback shown. addFlag true adds a step, false replaces the scene.
    if (PlaybackSet::Entry *p = entryOrCreate(manager(), n, true, true))
        playbackentry::recordScene(*p, addFlag);
}

void PlaybackCommandInterface::deleteScene(int32_t n)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbackentry::deleteSceneAndStepBack(*p);
}

void PlaybackCommandInterface::insertscene(int32_t n, bool blackoutScene)
{
    // The two manager fields tell where the copied scene came from. They are what the last
    // copyscene left there, so an insert relies on a copy made earlier.
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbackentry::insertAndPasteScene(
            *p, blackoutScene, manager().sceneMemoryBelongsToPlayBackNumber, manager().sceneCopiedFrom);
}

void PlaybackCommandInterface::copyscene(int32_t n)
{
    if (const PlaybackSet::Entry *p = playbackSet().withNumber(n)) {
        // The scene and its origin are kept apart: copyScene takes the scene, while the number and
        // step go to the manager for insertscene and pastescene, which may run on another
        // playback.
        playbackentry::copyScene(*p);
        manager().sceneMemoryBelongsToPlayBackNumber = p->number;
        // Read at the moment of copying, so stepping the source playback afterwards does not
        // change where the copy is said to come from.
        manager().sceneCopiedFrom = p->cuelist.currentStep();
    }
}

void PlaybackCommandInterface::pastescene(int32_t n)
{
    // Uses the same origin pair as insertscene. A missing playback is not created for a paste.
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbackentry::pasteScene(
            *p, manager().sceneMemoryBelongsToPlayBackNumber, manager().sceneCopiedFrom);
}

void PlaybackCommandInterface::setSceneName(int32_t n, int32_t step, const QString &name)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbackentry::setSceneName(*p, step, name);
}

QString PlaybackCommandInterface::getSceneName(int32_t n, int32_t step) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    // An empty answer does not tell a missing playback from a scene without a name.
    return p ? playbackentry::sceneName(*p, step) : QString();
}

void PlaybackCommandInterface::setSceneStringLong(int32_t n, const QString &text, int32_t step)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbackentry::setStepCommand(*p, text, step);
}

QString PlaybackCommandInterface::getSceneStringLong(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    // Reads the current step's command, while setSceneStringLong writes to the step it is given. A
    // text just set is read back here only if that step is the current one.
    return p ? playbackentry::currentCommand(*p) : QString();
}

void PlaybackCommandInterface::updateSceneValues(int32_t n)
{
    QString error;
    PlaybackSet::Entry *p = playbackSet().withNumber(n);
    // A missing playback is silent; only an update that was tried and failed is told, with its
    // reason after the fixed text.
    if (p && !playbackentry::updateCurrentScene(*p, &error))
        manager().reportToOperator(
            QStringLiteral("Error Updateing Values, UpdateCurrentSceneValues:") + error);
}

void PlaybackCommandInterface::setMaxStepsValue(int32_t n, int32_t stepCount)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbackentry::setStepCount(*p, stepCount);
}

void PlaybackCommandInterface::setAllStepsFadeTime(int32_t n, int32_t textIndex)
{
    PlaybackSet::Entry *p = playbackSet().withNumber(n);
    // The index must be 0 to 4, one for each of the five fade times. It is tested before
    // panelTimeText is asked for it, so 5 or -1 changes nothing.
    if (p && textIndex >= 0 && textIndex <= 4)
        playbacklevels::setEveryStepTime(*p, textIndex, playbacklevels::panelTimeText(textIndex));
}

bool PlaybackCommandInterface::recieveChaserValueData(int32_t channel, int32_t step, int32_t value, int16_t n)
{
    // The playback created carries the desk's current number, so the lookup of n below finds it
    // only when the two are the same.
    if (manager().DocumentCount == 0)
        manager().clkAddPlaybackControl(desk().currentPlayback, false, false, false);
    // Tested after the creation, so even a call with channel 0 leaves an empty registry with its
    // playback.
    if (channel <= 0)
        return false;
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbackentry::takeChaserValue(*p, channel, step, value);
    return false;
}

int16_t PlaybackCommandInterface::sendChaserValueFromPlayback(int32_t channel, int32_t step, int32_t n)
{
    if (manager().DocumentCount == 0)
        manager().clkAddPlaybackControl(desk().currentPlayback, false, false, false);
    PlaybackSet::Entry *p = playbackSet().withNumber(n);
    // A missing playback answers 0, just as a channel stored at 0 does; callers cannot tell them
    // apart.
    return p ? basic::cint(playbackentry::chaserValue(*p, channel, step)) : int16_t(0);
}

void PlaybackCommandInterface::adjustPlayBackValuesInRealTime(int32_t n, int32_t channel, int32_t value)
{
    handLevelToPlayback(playbackSet(), n, channel, value);
}

void PlaybackCommandInterface::ShowEditCommandDialog(int32_t n)
{
    // The grid belongs to the window, so forEvery makes the window of a playback that has none
    // yet.
    forEvery(manager(), n, [](frmPlayBackControl &w) { w.grid->editStepCommand(); });
}

// ---- fades, fade times and cross-fades ----

void PlaybackCommandInterface::fadeFromCurrent(int16_t n, int32_t targetStep)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        transport::fadeFromCurrent(*p, targetStep, true, 0);
}

void PlaybackCommandInterface::fadeFromCurrentOverride(int16_t n, int32_t targetStep, float crossFadeTime)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n)) {
        // The new times go in before the fade is started, so that the fade runs in them.
        playbacklevels::overrideCrossFadeTimes(*p, crossFadeTime);
        transport::fadeFromCurrentOverride(*p, targetStep);
    }
}

void PlaybackCommandInterface::setCurrentCrossfadeTime(int32_t n, float crossFadeTime)
{
    // Done in two walks: with two playbacks n, both have the new time before either starts to
    // fade. A time of 0 or less is still passed on here but starts no fade.
    forEveryEntry(
        n, [&](PlaybackSet::Entry &p) { playbacklevels::overrideCrossFadeTimes(p, crossFadeTime); });
    // Each fades from the current look in its new time, windows shown or not.
    if (crossFadeTime > 0)
        forEveryEntry(n, [](PlaybackSet::Entry &p) { transport::fadeFromCurrent(p, 1, true, 0); });
}

bool PlaybackCommandInterface::getFadeInStatus(int32_t n)
{
    // What its sequence file says, not what the playback does now.
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    // When the file yields no flag at all, the answer is false.
    return p && readFadeFromCurrentFlag(p->sequenceFile).value_or(false);
}

void PlaybackCommandInterface::SendMefadeTimeFromMain(int32_t n, int16_t allSteps)
{
    // Any nonzero allSteps counts as yes.
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbacklevels::takePanelTimes(*p, allSteps != 0, playbacklevels::panelTimes());
}

void PlaybackCommandInterface::returnFadeTimes(int16_t sourceN, int32_t step, int32_t targetN)
{
    // Only the target is looked up here; the source goes on as a number. Without a target nothing
    // is changed.
    if (PlaybackSet::Entry *target = playbackSet().withNumber(targetN))
        playbackentry::takeSourceTimes(*target, sourceN, step);
}

void PlaybackCommandInterface::setUseSequenceFadetime(int32_t n, bool flag)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbacklevels::useSequenceFadeTime(*p, flag);
}

void PlaybackCommandInterface::setUseMotionfade(int32_t n, bool flag)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbacklevels::setUseMotionfade(*p, flag);
}

void PlaybackCommandInterface::setFadeTime(int32_t bpm)
{
    playbackSet().forEach([&](PlaybackSet::Entry &p) { playbacklevels::takeTempo(p, bpm); });
}

void PlaybackCommandInterface::setFadeTimeSliderValue(int32_t n, int32_t value)
{
    // Because 0 means all, a playback numbered 0 cannot be addressed alone. A single playback gets
    // only the fader value; its choice of using the sequence's own times is left as it was.
    if (n != 0) {
        if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
            playbacklevels::setFadeTimeFaderFromDesk(*p, value);
        return;
    }
    playbackSet().forEach([&](PlaybackSet::Entry &p) {
        playbacklevels::setFadeTimeFaderFromDesk(p, value);
        playbacklevels::useSequenceFadeTime(p, false);
    });
}

void PlaybackCommandInterface::increaseFadeTimeSliderValue(int32_t n)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbacklevels::raiseFadeTimeFader(*p);
}

void PlaybackCommandInterface::decreaseFadeTimeSliderValue(int32_t n)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbacklevels::lowerFadeTimeFader(*p);
}

void PlaybackCommandInterface::setCrossFade(float position, const QString &sequenceName)
{
    // "A" reaches nothing, "A1" goes on. This also keeps an empty name from matching playbacks
    // whose base name is empty.
    if (sequenceName.size() <= 1)
        return;
    forEveryEntryPlaying(sequenceName, [&](PlaybackSet::Entry &p) {
        playbacklevels::crossfadeTo(p, position);
        // The hold is not let go here. It lasts past this call until something such as
        // setLiveCrossFadeFlag with status false ends it.
        playbacklevels::holdUnderCrossfader(p, true);
    });
}

void PlaybackCommandInterface::setLiveCrossFadeFlag(
    bool status, const QString &sequenceName, float fadeOverrideTime)
{
    if (sequenceName.size() <= 1)
        return;
    forEveryEntryPlaying(sequenceName, [&](PlaybackSet::Entry &p) {
        // The hold is set or ended whatever the override time is; only the times below depend on
        // it.
        playbacklevels::holdUnderCrossfader(p, status);
        if (fadeOverrideTime > 0) {
            // A copy of all options is changed in two fields and applied as a whole, so the others
            // keep their values. An override of 2.5 sets both up and down to 2.5; 0 or less leaves
            // both alone.
            PlaybackOptions options = p.engine.options();
            options.fadeFromCurrentFadeDownTime = fadeOverrideTime;
            options.fadeFromCurrentFadeUpTime = fadeOverrideTime;
            p.engine.applyOptions(options);
        }
    });
}

// ---- dimmer, priority, blackout and channels ----

void PlaybackCommandInterface::setDimmerValue(int32_t value, int32_t n)
{
    // Mind the order of the arguments: the value comes first and the playback second, the reverse
    // of setPlaybackPriority. Both are int32_t, so the compiler accepts them swapped.
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbacklevels::setDimmer(*p, value);
}

int16_t PlaybackCommandInterface::getDimmerValue(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    // 0 stands for a missing playback as well as for a dimmer at zero. getSliderValue below gives
    // the engine's factor instead of its value, with the same rule.
    return p ? static_cast<int16_t>(p->engine.dimmerValue()) : int16_t(0);
}

double PlaybackCommandInterface::getSliderValue(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p ? double(p->engine.dimmerFactor()) : 0.0;
}

void PlaybackCommandInterface::setPlaybackPriority(int32_t n, int32_t priority, bool refresh)
{
    PlaybackSet::Entry *p = playbackSet().withNumber(n);
    if (!p)
        return;
    // The channels are taken again under the old priority, then the new one takes over.
    if (refresh)
        refreshEntryChannels(manager(), *p, false);
    // The priority is stored unchecked, and the takeover follows with or without a refresh. From
    // 10 upwards stopLoadedSequence passes the playback over.
    p->priority = priority;
    PlaybackSet::takeOverHighPriorityChannels(*p);
}

void PlaybackCommandInterface::blackOutPlaybacks(
    int32_t n, bool state, bool allFlag, bool bypassValues, bool bypassSwitch)
{
    PlaybackSet &set = playbackSet();
    for (size_t i = 0; i < set.size(); ++i) {
        // A shared pointer of its own keeps the entry alive through the blackout, and the size is
        // read again on each pass, so the index stays within the set if that changes meanwhile.
        const std::shared_ptr<PlaybackSet::Entry> p = set.shared(i);
        // With allFlag, playback n takes part even when hidden: for n 2 hidden and 1 and 3 shown,
        // all three are reached. Without it, only the first playback 2 is, as the loop returns
        // after one.
        if (!p || (p->number != n && !(allFlag && transport::shown(*p))))
            continue;
        transport::blackout(*p, true, state, bypassValues, bypassSwitch);
        if (!allFlag)
            return;
    }
}

void PlaybackCommandInterface::movePanAndTilt(int32_t increment, int32_t channel)
{
    const DeskState &d = desk();
    // The channel is held against both the desk's count and the table's own upper bound, because
    // the table is read with it just below.
    if (channel < 1 || channel > d.channelCount || channel > d.channelOwnerPlayback.upper())
        return;
    // If playback 4 owns channel 12, each playback numbered 4 is told to move channel 12 by the
    // increment. The owner is read once before the walk, so a change of owner on the way does not
    // redirect it.
    forEveryEntry(d.channelOwnerPlayback[channel],
        [&](PlaybackSet::Entry &p) { playbacklevels::moveChannel(p, channel, increment); });
}

void PlaybackCommandInterface::returnXYCenter(int32_t n, int32_t fixture, int32_t &x, int32_t &y) const
{
    // Without a playback n, x and y keep what the caller put in them, so give them a value before
    // the call.
    if (const PlaybackSet::Entry *p = playbackSet().withNumber(n)) {
        const playbacklevels::MovementRange r = playbacklevels::movementRange(*p, basic::cint(fixture));
        x = r.panCenter;
        y = r.tiltCenter;
    }
}

void PlaybackCommandInterface::updatePlaybacksColorMixers(int32_t n)
{
    forEveryEntry(n, [](PlaybackSet::Entry &p) { playbacklevels::updateColorMixers(p); });
}

// ---- queries ----

bool PlaybackCommandInterface::getCurrentAutoGo(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    // Despite the name, true means that the current step waits for GO.
    return p && playbackentry::currentWaitsForGo(*p);
}

bool PlaybackCommandInterface::returnGoMode(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    // The first playback n decides here, while returnChaseType asks the last, so with a repeated
    // number the two can speak of different playbacks.
    return p && PlaybackSet::triggerType(*p) == 3;
}

int16_t PlaybackCommandInterface::returnChaseType(int32_t n) const
{
    // The last playback with the number answers.
    const auto playbacks = transport::withNumber(playbackSet(), n);
    // The empty case must be caught first, as back() on an empty list is undefined. It answers 0.
    return playbacks.empty() ? int16_t(0) : PlaybackSet::triggerType(*playbacks.back());
}

std::shared_ptr<EventCollection> PlaybackCommandInterface::getMyEventCollection(int32_t n)
{
    PlaybackSet::Entry *p = playbackSet().withNumber(n);
    // Null when there is no playback n; test it before use.
    return p ? playbackentry::presetEvents(*p) : nullptr;
}

// ---- live playbacks, events and the audio matrix ----

void PlaybackCommandInterface::setPlaybackAlias(const QString &name, int32_t &n, const QString &source)
{
    // On this and the next early return n is left untouched, so the caller's number stays as it
    // was.
    if (!paletteInLiveMode())
        return;
    bool anySteps = false;
    // The walk cannot be ended early, so the flag is carried along: one playback with a step makes
    // it true, and later empty ones cannot clear it.
    playbackSet().forEach(
        [&](const PlaybackSet::Entry &p) { anySteps = anySteps || p.cuelist.stepCount() != 0; });
    if (!anySteps)
        return;
    manager().clkAddPlaybackControl(0, false, true, true);
    // Must be read after the call above, which makes the reserved playback the desk's current one.
    n = desk().currentPlayback;
    // The number may be shared with ordinary playbacks. Those are skipped, and the first live one
    // takes the name and ends the search.
    for (const std::shared_ptr<PlaybackSet::Entry> &p : transport::withNumber(playbackSet(), n)) {
        if (!p->live)
            continue;
        p->liveName = name;
        const bool fromShape = source == QLatin1String("shape") || source == QLatin1String("rgb-fx")
            || source == QLatin1String("Joystick Shape");
        // A playback that already has steps is not recorded into again, so a later change under
        // the same number only renames it.
        if (!fromShape && p->cuelist.stepCount() == 0) {
            playbackentry::recordScene(*p, true);
            p->recordPlusLast = false;
        }
        playbackentry::setCaption(*p, QStringLiteral("Live:") + name);
        return;
    }
}

void PlaybackCommandInterface::pressRecordInLiveMode(int32_t n)
{
    if (!paletteInLiveMode())
        return;
    PlaybackSet::Entry *p = playbackSet().withNumber(n);
    // Only the first playback n is looked at; if that one is not live, nothing is recorded.
    if (p && p->live)
        playbackentry::recordScene(*p, false);
}

void PlaybackCommandInterface::sendEventToPlayback(int32_t n, const std::shared_ptr<clsEvent> &event)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        playbackentry::takePresetEvent(*p, event);
}

void PlaybackCommandInterface::startAudioMatrix(
    const QString &matrixName, int32_t frontColor, int32_t backColor, int32_t eqType, int32_t n)
{
    // Reaches every playback n, as stopAudioMatrix does, so a stop with the same number covers all
    // that were started.
    forEveryEntry(n, [&](PlaybackSet::Entry &p) {
        playbackentry::startSoundToMatrix(p, matrixName, frontColor, backColor, eqType);
    });
}

void PlaybackCommandInterface::stopAudioMatrix(int32_t n)
{
    forEveryEntry(n, [](PlaybackSet::Entry &p) { playbackentry::stopSoundToMatrix(p); });
}

// ---- window display ----

void PlaybackCommandInterface::showPlaybackMenu(int32_t n)
{
    forEvery(manager(), n, [](frmPlayBackControl &w) {
        // Shown and given the focus before its menu opens, since the window may have been made
        // only just now or be hidden.
        w.show();
        w.setFocus();
        w.menus->showMenu();
    });
}

void PlaybackCommandInterface::updateDisplayData(int16_t n)
{
    scanRegistry(manager(), [&](frmPlayBackControl &w) {
        // True goes on to the next window, so a hidden window n does not keep a shown one with the
        // same number from being updated.
        if (w.myPlaybackNumber != n || !w.Visible())
            return true;
        w.grid->displaySequenceData();
        return false;
    });
}

void PlaybackCommandInterface::resetBackColor()
{
    // All three colour parts are equal, so the order of red and blue makes no difference.
    constexpr int32_t darkGrey = 0x404040;
    // Reaches only windows that exist now; one made later is not coloured by this call.
    forAll(manager(), [](frmPlayBackControl &w) {
        setBackColor(&w, darkGrey);
        setBackColor(w.frmShorstcuts, darkGrey);
        setBackColor(w.msfgSequenceDetail, darkGrey);
    });
}

// The number is ignored: every playback and every window is asked, whatever the caller passes.
void PlaybackCommandInterface::UpdateMainDisplay(int32_t)
{
    // The panel shows the current playback through its window.
    playbackSet().forEach([](PlaybackSet::Entry &p) { transport::showOnPanel(p); });
    forAll(manager(), [](frmPlayBackControl &w) { w.showFadetimeOnMain(); });
    // Only for the lock and blackout buttons; the name is not shown here.
    if (PanelLink *panel = panelLink())
        panel->showCurrentPlaybackState();
}

int32_t frmPlayBackManager::returnValueforStep1(int32_t channel, int32_t callingPlayback, bool &stacked) const
{
    return transport::levelHeldByOthers(playbackSet(), callingPlayback, channel, stacked);
}

} // namespace quill

namespace quill {

// The cast is not checked at run time. It holds because the object behind this interface is a
// frmPlayBackManager; the protected constructor and destructor keep the interface from being made
// or deleted by itself. Another class deriving from it would make each command here undefined.
frmPlayBackManager &PlaybackCommandInterface::manager()
{
    return static_cast<frmPlayBackManager &>(*this);
}

const frmPlayBackManager &PlaybackCommandInterface::manager() const
{
    return static_cast<const frmPlayBackManager &>(*this);
}

} // namespace quill
