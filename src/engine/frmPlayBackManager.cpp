#include "engine/frmPlayBackManager.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/libParsePath.h"
#include "cuelist/DeskPlaybackVerbs.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryCaption.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "desk/frmPageSubmasters.h"
#include "engine/InterfaceSearch.h"
#include "engine/model/PanelLink.h"
#include "engine/model/clsBrevaneDongle.h"
#include "masters/MasterFader.h"
#include "masters/Submaster.h"
#include "masters/frmTop.h"
#include "platform/DeskMonitors.h"
#include "platform/DisplayLoss.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "show/WindowPlacement.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopedValueRollback>
#include <algorithm>
#include <exception>
#include <utility>

namespace quill {
namespace {

// Stored paths use "\"; a path handed in with "/" is compared and split the same way.
QString storedPath(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// A playback that neither runs nor holds a sequence file: a new sequence or a load may take
// it over without taking anything off the stage or out of a desk button.
bool isFree(const PlaybackSet::Entry &p)
{
    return !p.engine.running() && playbackentry::currentSequence(p, false).isEmpty();
}

} // namespace

frmPlayBackManager &frmPlayBackManager::instance()
{
    return singletonWindow<frmPlayBackManager>();
}

frmPlayBackManager::frmPlayBackManager()
    : HiResTimer1(outputClock().timer())
    , workspace_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmPlayBackManager"));
    // The first caption is the show's line, as the end of the interface search writes it:
    // what the start says about a device stands beside it, never in its place.
    statusText_ = interfaceSearch::outputCaption(
        false, false, QUILL_VERSION_MAJOR, QUILL_VERSION_MINOR, QUILL_VERSION_PATCH, desk().showFileName);
    showStatusLine();
    // Black behind every child window (the children keep their own colours).
    workspace_->setBackground(Qt::black);
    // Notices held during the start-up are said at once on the status line, which this
    // window carries.
    notices::setStatusLine([](const QString &text) { miscGlobalFunctions::showStatusText(text); });
    setCentralWidget(workspace_);
    keepHostedWindowsInside(*workspace_);
    // The normal size, until a stored place gives another: the primary monitor, less a
    // margin.
    const QRect primary = primaryWorkArea();
    setGeometry(primary.adjusted(0, 0, -primary.width() / 200, 0));
    dmxOutputs().setFailureListener(this);
    // The child window the operator activates becomes the desk's current playback.
    connect(workspace_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
        if (showingBehind_)
            return;
        if (auto *playback = qobject_cast<frmPlayBackControl *>(w)) {
            playback->Form_Activate();
            return;
        }
        // In Programming Mode the shown playback windows stand over the fixture layout's
        // lower part, beside the panel: a click into another window brings that one to
        // the front, the layout only as far as beneath them, so they stay within reach.
        // After the activation is over: the layout's own lifts it once more.
        if (!w || !frmTop::instance().programingMode)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, active = QPointer<QMdiSubWindow>(w)] {
                for (frmPlayBackControl *shown : playbackWindows)
                    if (shown && shown->isVisible())
                        shown->raise();
                if (active
                    && (!active->widget() || active->widget()->objectName() != QLatin1String("fixture")))
                    active->raise();
            },
            Qt::QueuedConnection);
    });
}

frmPlayBackManager::~frmPlayBackManager()
{
    // The work area outlives this part of the window and says its last activations while
    // it goes: they choose no playback.
    if (workspace_)
        workspace_->disconnect(this);
    notices::setStatusLine(nullptr);
    // The clock stops with the main window, as it did when the window owned it.
    HiResTimer1.stop();
    // The playbacks end with the registry that made them: one without a window has
    // nothing else to end it.
    for (const std::weak_ptr<PlaybackSet::Entry> &made : playbackEntries_)
        if (const std::shared_ptr<PlaybackSet::Entry> p = made.lock())
            playbackSet().remove(p.get());
    if (dmxOutputs().failureListener() == static_cast<DmxOutputs::FailureListener *>(this))
        dmxOutputs().setFailureListener(nullptr);
}

void frmPlayBackManager::Form_Load()
{
    const QRect before = geometry();
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("GET"));
    // A place on a monitor that has gone would open the desk out of reach.
    if (!reachableOnAMonitor(frameGeometry()))
        setGeometry(before);
    QList<QRect> monitors = deskMonitors();
    QRect desktop;
    for (const QRect &m : monitors)
        desktop = desktop.united(m);
    setGeometry(fitInto(geometry(), desktop));
    if (!menuWidget()) {
        frmTop &top = frmTop::instance();
        setMenuWidget(&top);
        top.show();
    }
    showMaximized();
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
        &frmPlayBackManager::Form_Unload, Qt::UniqueConnection);
}

void frmPlayBackManager::Form_Unload()
{
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
}

// ---- registry ----

PlaybackSet::Entry *frmPlayBackManager::playbackAt(int32_t index) const
{
    if (index < 1 || index >= int32_t(playbackEntries_.size()))
        return nullptr;
    return playbackEntries_[size_t(index)].lock().get();
}

frmPlayBackControl *frmPlayBackManager::madeWindow(int32_t index) const
{
    if (index < 1 || index >= int32_t(playbackWindows.size()))
        return nullptr;
    return playbackWindows[size_t(index)];
}

frmPlayBackControl *frmPlayBackManager::playbackWindow(int32_t index) const
{
    if (index < 1 || index >= int32_t(playbackWindows.size()))
        return nullptr;
    QPointer<frmPlayBackControl> &w = playbackWindows[size_t(index)];
    if (w)
        return w;
    std::shared_ptr<PlaybackSet::Entry> p = playbackEntries_[size_t(index)].lock();
    if (!p)
        return nullptr;
    const int32_t number = p->number;
    w = new frmPlayBackControl(std::move(p), workspace_);
    workspace_->addSubWindow(w);
    registerWindow(w);
    w->hide();
    w->setMyPlayBackNumber(number);
    if (shortcutsToLoad_[size_t(index)]) {
        shortcutsToLoad_[size_t(index)] = false;
        w->loadShortcutsOnFrame();
    }
    return w;
}

frmPlayBackControl *frmPlayBackManager::playbackWithNumber(int32_t number) const
{
    const int32_t count = DocumentCount;
    for (int32_t i = 1; i <= count; ++i) {
        const PlaybackSet::Entry *p = playbackAt(i);
        if (p && p->number == number)
            if (frmPlayBackControl *w = playbackWindow(i))
                return w;
    }
    return nullptr;
}

PlaybackSet::Entry &frmPlayBackManager::createPlayback(int32_t number)
{
    ++DocumentCount;
    playbackWindows.resize(size_t(DocumentCount) + 1);
    playbackEntries_.resize(size_t(DocumentCount) + 1);
    shortcutsToLoad_.resize(size_t(DocumentCount) + 1);
    const PlaybackSet::Masters masters {
        frmPageSubmasters::instance().grandMasterValue(), MasterFader::masterDimmerValue()};
    std::shared_ptr<PlaybackSet::Entry> p = playbackSet().create(number, masters);
    p->heading = QStringLiteral("  Playback #: ") + QString::number(number);
    p->tag = QString::number(DocumentCount);
    // The index may have held a playback before an unload lowered the count: the new one
    // takes its place, and gets a window of its own once it is shown.
    playbackWindows[size_t(DocumentCount)] = nullptr;
    playbackEntries_[size_t(DocumentCount)] = p;
    shortcutsToLoad_[size_t(DocumentCount)] = false;
    return *p;
}

frmPlayBackControl *frmPlayBackManager::createShownPlayback(int32_t number)
{
    createPlayback(number);
    frmPlayBackControl *w = playbackWindow(DocumentCount);
    w->show();
    desk().currentPlayback = number;
    return w;
}

void frmPlayBackManager::applyLiveMarking(PlaybackSet::Entry &p, bool livePlayback, const int32_t *heading)
{
    if (!livePlayback) {
        p.live = false;
        return;
    }
    p.live = true;
    p.liveName = QStringLiteral("Use Presets to Create");
    if (heading)
        p.heading = QStringLiteral("LIVE Playback:") + QString::number(*heading);
}

void frmPlayBackManager::clkAddPlaybackControl(
    int32_t forceNumber, bool fromMain, bool makeVisible, bool livePlayback)
{
    DeskState &d = desk();
    if (forceNumber == 0) {
        frmPlayBackControl *hidden = nullptr;
        // Reserving a hidden playback to show it clears it. The desk's buttons play on hidden
        // playbacks, so one that runs or holds a sequence file is passed over: clearing it
        // would take its look off the stage or its sequence out of the button.
        int32_t hiddenIndex = 0;
        for (int32_t i = 1; i <= DocumentCount && !hiddenIndex; ++i) {
            const PlaybackSet::Entry *p = playbackAt(i);
            if (p && !transport::shown(*p) && (!makeVisible || isFree(*p)))
                hiddenIndex = i;
        }
        if (hiddenIndex && makeVisible)
            hidden = playbackWindow(hiddenIndex);
        if (hiddenIndex) {
            if (makeVisible) {
                // The desk goes on with the playback by its number, which need not be its
                // place in the registry.
                const int32_t n = hidden->myPlaybackNumber;
                hidden->show();
                d.currentPlayback = n;
                hidden->clearLoadedSequence();
                applyLiveMarking(hidden->entry(), livePlayback, &n);
            }
        } else if (!fromMain || DocumentCount == 0) {
            const int32_t n = DocumentCount + 1;
            PlaybackSet::Entry &p = makeVisible ? createShownPlayback(n)->entry() : createPlayback(n);
            applyLiveMarking(p, livePlayback, &n);
        }
    } else if (forceNumber > 0) {
        bool found = false;
        const int32_t count = DocumentCount;
        for (int32_t i = 1; i <= count; ++i) {
            PlaybackSet::Entry *p = playbackAt(i);
            if (!p || p->number != forceNumber)
                continue;
            found = true;
            if (makeVisible)
                playbackWindow(i)->show();
            applyLiveMarking(*p, livePlayback, nullptr);
        }
        if (!found) {
            PlaybackSet::Entry &p
                = makeVisible ? createShownPlayback(forceNumber)->entry() : createPlayback(forceNumber);
            applyLiveMarking(p, livePlayback, &forceNumber);
        }
    }
    // The submaster panel sets up the fader column of the playback at the highest index.
    if (const PlaybackSet::Entry *last = playbackAt(DocumentCount))
        Submaster::instance().loadAnotherFader(last->number, last->alias, QString::number(last->number));
}

PlaybackSet::Entry *frmPlayBackManager::findOrCreatePlayback(int32_t number, bool fromMain, bool makeVisible)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(number))
        return p;
    if (number > 0) {
        clkAddPlaybackControl(number, fromMain, makeVisible, false);
        if (PlaybackSet::Entry *p = playbackSet().withNumber(number))
            return p;
    }
    reportToOperator(QStringLiteral("Playback %1 does not exist and could not be created").arg(number));
    return nullptr;
}

int32_t frmPlayBackManager::loadSequenceInDoc(
    int32_t &doc, const QString &sequenceName, bool doNotFadeCurrent, bool crossFade, int32_t sentDimmerValue)
{
    return loadSequenceOnce(doc, sequenceName, doNotFadeCurrent, crossFade, sentDimmerValue, false);
}

int32_t frmPlayBackManager::loadSequenceOnce(int32_t &doc, const QString &sequenceName, bool doNotFadeCurrent,
    bool crossFade, int32_t sentDimmerValue, bool retried)
{
    try {
        if (doc == 0) {
            PlaybackSet &set = playbackSet();
            std::shared_ptr<PlaybackSet::Entry> free;
            for (size_t i = 0; i < set.size() && !free; ++i) {
                const std::shared_ptr<PlaybackSet::Entry> p = set.shared(i);
                if (p && isFree(*p))
                    free = p;
            }
            if (!free) {
                const size_t before = set.size();
                clkAddPlaybackControl(0, false, false, false);
                if (set.size() > before)
                    free = set.shared(set.size() - 1);
            }
            if (!free) {
                // Every playback is busy and a hidden busy one blocked the creation: make
                // a new playback and try once more. A second failure gives up.
                if (retried) {
                    reportToOperator(
                        QStringLiteral("error in loadSequenceInDoc: no free playback to load %1 into")
                            .arg(libParsePath::getPathPart(storedPath(sequenceName), 4)));
                    return 0;
                }
                clkAddPlaybackControl(DocumentCount + 1, false, true, false);
                return loadSequenceOnce(doc, sequenceName, doNotFadeCurrent, false, 0, true);
            }
            // Every later step addresses the playback by its number.
            doc = free->number;
        }

        const int32_t result = doc;
        for (const std::shared_ptr<PlaybackSet::Entry> &p : transport::withNumber(playbackSet(), doc)) {
            loadDeskSequence(*p, sequenceName, crossFade);
            playbackentry::takeLoadCaption(*p, sequenceName);
            if (doNotFadeCurrent)
                continue;
            // A caller that names no dimmer (0, as the dropped file and the retry below
            // pass) keeps the playback's own: loading at 0 would start the sequence dark
            // on stage.
            if (sentDimmerValue > 0)
                playbacklevels::setDimmer(*p, sentDimmerValue);
            if (p->engine.fadeFromCurrentScene() && !p->engine.overRideCrossFadeTimes()) {
                transport::fadeFromCurrent(*p, 1, true, 0);
            } else {
                transport::fadeFromCurrent(*p, 1, false, 0);
                transport::go(*p);
            }
        }
        return result;
    } catch (const std::exception &e) {
        reportToOperator(QStringLiteral("error in loadSequenceInDoc: ") + describeError(e));
        return 0;
    }
}

int32_t frmPlayBackManager::returnFirstPlayback() const
{
    return transport::firstShownPlayback(playbackSet());
}

int32_t frmPlayBackManager::returnNumberOfPlaybacksActive() const
{
    int32_t shown = 0;
    playbackSet().forEach([&](const PlaybackSet::Entry &p) { shown += transport::shown(p) ? 1 : 0; });
    return shown;
}

int32_t frmPlayBackManager::returnDocNumberWithCaption(const QString &Caption) const
{
    for (int32_t i = 1; i <= DocumentCount; ++i) {
        const PlaybackSet::Entry *p = playbackAt(i);
        if (!p)
            continue;
        // A playback without its window yet has the caption a window would show.
        const frmPlayBackControl *w = madeWindow(i);
        if ((w ? w->Caption() : p->caption) == Caption)
            return i;
    }
    return 1;
}

namespace {

// The window's Unload: its place is stored, the registry counts one playback less, the
// engine stops and the window goes (deleted once control is back in the event loop, so
// that an unload reached from one of its own handlers is safe).
void unloadPlaybackWindow(frmPlayBackManager &manager, frmPlayBackControl &window)
{
    miscGlobalFunctions::saveRestoreFormPosition(&window, QStringLiteral("SET"));
    miscGlobalFunctions::saveRestoreFormPosition(&manager, QStringLiteral("SET"));
    manager.playbackUnloaded(&window.entry());
    window.engine().pause();
    // The playback's levels leave the output with it.
    window.clearValues();
    window.hide();
    window.deleteLater();
}

// The same for a playback that never had a window: there is no place to store. The
// caller holds the playback while the registry lets it go.
void unloadPlayback(frmPlayBackManager &manager, PlaybackSet::Entry &p)
{
    miscGlobalFunctions::saveRestoreFormPosition(&manager, QStringLiteral("SET"));
    manager.playbackUnloaded(&p);
    p.engine.pause();
    try {
        p.engine.restOwnedOutput();
        playbacklevels::moveDimmer(p, 100);
        if (desk().currentPlayback == p.number)
            playbackTransportDesk().panelDimmerShown(100);
    } catch (const std::exception &e) {
        manager.reportToOperator(QStringLiteral("clearValues: ") + describeError(e));
    }
}

} // namespace

void frmPlayBackManager::reDimAllPlaybackControls()
{
    const int32_t count = DocumentCount;
    for (int32_t i = 1; i <= count && i < int32_t(playbackWindows.size()); ++i) {
        if (frmPlayBackControl *w = madeWindow(i))
            unloadPlaybackWindow(*this, *w);
        else if (const std::shared_ptr<PlaybackSet::Entry> p = playbackEntries_[size_t(i)].lock())
            unloadPlayback(*this, *p);
        playbackWindows[size_t(i)] = nullptr;
        playbackEntries_[size_t(i)].reset();
    }
}

void frmPlayBackManager::playbackUnloaded(const PlaybackSet::Entry *playback)
{
    playbackSet().remove(playback);
    DocumentCount = std::max(DocumentCount - 1, 0);
    for (size_t i = 0; i < playbackEntries_.size(); ++i) {
        if (playbackEntries_[i].lock().get() == playback) {
            playbackWindows[i] = nullptr;
            playbackEntries_[i].reset();
        }
    }
}

int32_t frmPlayBackManager::getMaxSteps(int32_t theDoc) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(theDoc);
    return p ? p->cuelist.stepCount() : 0;
}

void frmPlayBackManager::giveMeMaxStepsInDoc(int32_t theDoc, int32_t &theAmount) const
{
    if (const PlaybackSet::Entry *p = playbackSet().withNumber(theDoc))
        theAmount = p->cuelist.stepCount();
}

// ---- playback commands ----

bool frmPlayBackManager::getChaserFlag(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p && p->engine.running();
}

void frmPlayBackManager::setTimerStatus(int32_t n, bool allFlag)
{
    const PlaybackSet &set = playbackSet();
    for (size_t i = 0; i < set.size(); ++i) {
        const std::shared_ptr<PlaybackSet::Entry> p = set.shared(i);
        if (p && (allFlag || p->number == n)) {
            transport::toggleRun(*p);
            return;
        }
    }
}

void frmPlayBackManager::setPause(int32_t n, bool allFlag)
{
    if (!allFlag) {
        if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
            transport::toggleRun(*p);
        return;
    }
    const PlaybackSet &set = playbackSet();
    for (size_t i = 0; i < set.size(); ++i) {
        if (const std::shared_ptr<PlaybackSet::Entry> p = set.shared(i))
            transport::toggleRun(*p);
    }
}

void frmPlayBackManager::masterPause()
{
    masterPause_.press(playbackSet());
}

int16_t frmPlayBackManager::returnCurrentStep(int16_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p ? static_cast<int16_t>(p->cuelist.currentStep()) : int16_t(0);
}

int32_t frmPlayBackManager::thecurrentStep(int32_t n) const
{
    // The last playback with the number answers.
    const auto playbacks = transport::withNumber(playbackSet(), n);
    return playbacks.empty() ? 0 : playbacks.back()->cuelist.currentStep();
}

int32_t frmPlayBackManager::theNextStep(int32_t n) const
{
    const auto playbacks = transport::withNumber(playbackSet(), n);
    return playbacks.empty() ? 0 : playbacks.back()->cuelist.nextStep();
}

int32_t frmPlayBackManager::reportPlayBackPriority(int32_t n) const
{
    return playbackSet().priorityOf(n);
}

bool frmPlayBackManager::reportBlackoutStatus(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p && p->blackoutReleased;
}

bool frmPlayBackManager::getRecordPlusLast(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p && p->recordPlusLast;
}

QString frmPlayBackManager::getCurrentSequence(int32_t n, int32_t &number) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    if (!p)
        return {};
    number = p->number;
    return playbackentry::currentSequence(*p, false);
}

bool frmPlayBackManager::checkForShowPlaybackShortcuts(int32_t n) const
{
    for (const std::shared_ptr<PlaybackSet::Entry> &p : transport::withNumber(playbackSet(), n))
        if (p->showShortcuts)
            return true;
    return false;
}

bool frmPlayBackManager::findFileInPlaybacks(const QString &fileName, int32_t &n, bool mustRun) const
{
    const QString wanted = storedPath(programFolder() + QStringLiteral("\\Sequences\\") + fileName);
    const PlaybackSet &set = playbackSet();
    for (size_t i = 0; i < set.size(); ++i) {
        const PlaybackSet::Entry &p = set.at(i);
        if (storedPath(p.sequenceFile) != wanted || (mustRun && !p.engine.running()))
            continue;
        n = p.number;
        return true;
    }
    return false;
}

bool frmPlayBackManager::returnIfFilenameIsRunning(const QString &fileName, int32_t &n) const
{
    return findFileInPlaybacks(fileName, n, true);
}

bool frmPlayBackManager::returnIfFilenameIsLoaded(const QString &fileName, int32_t &n) const
{
    return findFileInPlaybacks(fileName, n, false);
}

QString frmPlayBackManager::getPlaybackAlias(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p ? playbackentry::liveAlias(*p) : QString();
}

void frmPlayBackManager::returnLivePlaybacks(std::vector<clsLivePlayback> &collection) const
{
    std::vector<clsLivePlayback> live;
    playbackSet().forEach([&](const PlaybackSet::Entry &p) {
        if (transport::shown(p) && (p.live || p.altered))
            live.push_back({p.number, getPlaybackAlias(p.number)});
    });
    collection = std::move(live);
}

void frmPlayBackManager::setoverRideCrossFadeTimes(int32_t n, bool state)
{
    for (const std::shared_ptr<PlaybackSet::Entry> &p : transport::withNumber(playbackSet(), n))
        p->engine.changeOption(&PlaybackOptions::overRideCrossFadeTimes, state);
}

void frmPlayBackManager::setfadeInStatusfadeTimes(float upTime, float downTime, int32_t n)
{
    PlaybackSet::Entry *p = playbackSet().withNumber(n);
    if (!p)
        return;
    PlaybackOptions options = p->engine.options();
    if (upTime + downTime != 0.0f) {
        options.fadeFromCurrentFadeDownTime = downTime;
        options.fadeFromCurrentFadeUpTime = upTime;
        options.overRideCrossFadeTimes = true;
    } else {
        options.overRideCrossFadeTimes = false;
    }
    p->engine.applyOptions(options);
}

void frmPlayBackManager::getfadeInStatusfadeTimes(float &upTime, float &downTime, int32_t n) const
{
    if (const PlaybackSet::Entry *p = playbackSet().withNumber(n)) {
        upTime = p->engine.fadeFromCurrentFadeUpTime();
        downTime = p->engine.fadeFromCurrentFadeDownTime();
    }
}

void frmPlayBackManager::setFadeInStatus(int32_t n, bool status)
{
    if (PlaybackSet::Entry *p = playbackSet().withNumber(n))
        p->engine.changeOption(&PlaybackOptions::fadeFromCurrentScene, status);
}

bool frmPlayBackManager::returnFadeOutStatus(int32_t n) const
{
    const auto playbacks = transport::withNumber(playbackSet(), n);
    return !playbacks.empty() && transport::fadingOut(*playbacks.back());
}

bool frmPlayBackManager::getSequencefadetimeStatus(int32_t n) const
{
    // Of the last playback with the number.
    bool own = false;
    playbackSet().forEach([&](const PlaybackSet::Entry &p) {
        if (p.number == n)
            own = p.engine.useSequenceFadeTime();
    });
    return own;
}

bool frmPlayBackManager::getUseMotionfade(int32_t n) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(n);
    return p && p->engine.useMotionfade();
}

void frmPlayBackManager::showPlayback(int32_t n)
{
    if (frmPlayBackControl *w = playbackWithNumber(n)) {
        w->show();
        w->setFocus();
    }
}

void frmPlayBackManager::hidePlayback(int32_t n)
{
    if (frmPlayBackControl *w = playbackWithNumber(n))
        w->hide();
}

void frmPlayBackManager::refreshShortcuts(int32_t playbackNumber, bool allPlaybacks)
{
    const int32_t count = DocumentCount;
    for (int32_t i = 1; i <= count; ++i) {
        const PlaybackSet::Entry *p = playbackAt(i);
        if (!p || (!allPlaybacks && p->number != playbackNumber))
            continue;
        // A playback with no window yet has its buttons loaded once its window is made.
        if (frmPlayBackControl *w = madeWindow(i))
            w->loadShortcutsOnFrame();
        else
            shortcutsToLoad_[size_t(i)] = true;
        if (!allPlaybacks)
            return;
    }
}

// ---- output clock ----

void frmPlayBackManager::HiResTimer1_Timer()
{
    outputClock().tick();
}

int32_t frmPlayBackManager::choreTickCount() const
{
    return outputClock().choreTickCount();
}

void frmPlayBackManager::reportToOperator(const QString &text)
{
    outputClock().reportToOperator(text);
}

void frmPlayBackManager::showRunningPlaybacks()
{
    // A playback whose engine runs is seen to run: the playback set ran it while hidden,
    // and its window comes up once the engines of the tick are done. One whose fade-out
    // ended in the tick has let its sequence go and stays hidden.
    const int32_t count = DocumentCount;
    for (int32_t i = 1; i <= count; ++i) {
        const PlaybackSet::Entry *p = playbackAt(i);
        if (p && p->ranLastTick && !transport::shown(*p))
            showBehind(playbackWindow(i));
    }
}

void frmPlayBackManager::showBehind(frmPlayBackControl *w)
{
    // Shown, but behind the windows the operator works in: a playback started from the
    // button desk must not cover the desk's buttons. Being shown makes it the area's active
    // window, and the next window made active would lift it back over the desk; so the
    // operator's window (the active one, else the frontmost shown) is made active again. A
    // playback the operator was working in stays the active one. Coming up by itself, the
    // playback is not chosen: the current playback stays the one the panel's records,
    // previews and saves go to.
    const auto isPlayback = [](QMdiSubWindow *s) { return qobject_cast<frmPlayBackControl *>(s) != nullptr; };
    QMdiSubWindow *working = workspace_->activeSubWindow();
    QMdiSubWindow *const operatorsPlayback
        = working && working->isVisible() && isPlayback(working) ? working : nullptr;
    if (working && (!working->isVisible() || isPlayback(working)))
        working = nullptr;
    if (!working && !operatorsPlayback) {
        const QList<QMdiSubWindow *> stack = workspace_->subWindowList(QMdiArea::StackingOrder);
        for (auto it = stack.rbegin(); it != stack.rend() && !working; ++it)
            if ((*it)->isVisible() && !isPlayback(*it))
                working = *it;
    }
    {
        const QScopedValueRollback<bool> quiet(showingBehind_, true);
        w->show();
        if (working)
            workspace_->setActiveSubWindow(working);
        else if (operatorsPlayback)
            workspace_->setActiveSubWindow(operatorsPlayback);
    }
    // The playback a press made current is shown as the current one.
    if (w->myPlaybackNumber == desk().currentPlayback)
        w->Form_Activate();
    w->lower();
}

void frmPlayBackManager::interfaceFailed()
{
    stopDMXOutput();
    // The search replaces the collection; it runs once control is back in the event loop.
    requestInterfaceSearchAfterTick();
}

void frmPlayBackManager::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (PanelLink *panel = panelLink())
        panel->requestClose();
}

void frmPlayBackManager::stopDMXOutput()
{
    DmxOutputs &outputs = dmxOutputs();
    // Only the interfaces that failed go; the others keep their output.
    if (!outputs.anyWorkingInterface())
        outputs.DMXDongle = false;
    setStatusCaption(QStringLiteral("Dmx to USB Interface Disconected, Please Check USB Cable"));
    if (!outputs.interfacesInUse()) {
        outputs.dropFailedInterfaces();
        return;
    }
    // Called while an interface is inside its own send: the interface objects must live
    // on until that call is over, so they are dropped once control is back in the event
    // loop.
    if (dropInterfacesPosted_)
        return;
    dropInterfacesPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            dropInterfacesPosted_ = false;
            dmxOutputs().dropFailedInterfaces();
        },
        Qt::QueuedConnection);
}

void frmPlayBackManager::setStatusCaption(const QString &text)
{
    statusText_ = text;
    showStatusLine();
}

void frmPlayBackManager::setStatusRemark(const QString &topic, const QString &text)
{
    const auto said = std::find_if(statusRemarks_.begin(), statusRemarks_.end(),
        [&topic](const std::pair<QString, QString> &r) { return r.first == topic; });
    if (text.isEmpty()) {
        if (said != statusRemarks_.end())
            statusRemarks_.erase(said);
    } else if (said != statusRemarks_.end()) {
        said->second = text;
    } else {
        statusRemarks_.emplace_back(topic, text);
    }
    showStatusLine();
}

QString frmPlayBackManager::statusRemark(const QString &topic) const
{
    for (const auto &[t, text] : statusRemarks_)
        if (t == topic)
            return text;
    return {};
}

void frmPlayBackManager::showStatusLine()
{
    // The caption is the window's title on the display, and the display is gone.
    if (DisplayLossEnd::displayGone())
        return;
    QStringList parts;
    if (!statusText_.isEmpty())
        parts << statusText_;
    for (const auto &remark : statusRemarks_)
        parts << remark.second;
    setWindowTitle(parts.join(QStringLiteral(" || ")));
}

} // namespace quill
