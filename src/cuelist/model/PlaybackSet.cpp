/*
 * Holds the playbacks in the order they were made and drives their engines from the output clock.
 * A tick advances each running playback's engine and passes the result to the entry's handler or,
 * without one, to the transport operations, so a playback plays on with no window. During a wait,
 * ticks only collect results in the entry, and carryOutWait acts on them later. All three passes
 * go through walkPlaybacks, which lets a playback be removed while it is being visited. Hand-set
 * levels also enter here, going to the engine and sometimes into the stored steps.
 */
#include "cuelist/model/PlaybackSet.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "cuelist/model/PlaybackEntryRecording.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/PlaybackTransportOps.h"

#include <algorithm>
#include <exception>

namespace quill {

PlaybackSet::~PlaybackSet()
{
    attach(nullptr);
}

void PlaybackSet::attach(OutputClock *clock)
{
    if (clock_ == clock)
        return;
    // The old clock lets go before the new one is taken, so the set is registered with one clock
    // at most. A null clock just detaches, which the destructor relies on.
    if (clock_)
        clock_->removeEngine(this);
    clock_ = clock;
    if (clock_)
        clock_->addEngine(this);
}

std::shared_ptr<PlaybackSet::Entry> PlaybackSet::add(int32_t playbackNumber)
{
    auto entry = std::make_shared<Entry>(playbackNumber);
    entries_.push_back(entry);
    return entry;
}

std::shared_ptr<PlaybackSet::Entry> PlaybackSet::create(int32_t playbackNumber, const Masters &masters)
{
    std::shared_ptr<Entry> entry = add(playbackNumber);
    Entry &p = *entry;
    p.engine.grandMasterMoved(masters.grandMaster);
    p.engine.masterDimmerMoved(masters.masterDimmer);
    p.engine.dimmerMoved(100);
    // Set up before it has its number: the first scene and the clear find the channels
    // that belong to no playback yet, as they always did.
    int32_t steps = 10;
    playbackentry::sizeForSteps(p, steps);
    p.engine.changeOption(&PlaybackOptions::autoAdvance, true);
    playbacklevels::useSequenceFadeTime(p, true);
    p.engine.changeOption(&PlaybackOptions::useMotionfade, true);
    transport::stop(p);
    p.priority = 5;
    p.engine.renumber(playbackNumber);
    // By the fader's scale this is 3 x 1000 / 5000 = 0.6 seconds.
    playbacklevels::setFadeTimeFader(p, 1000);
    return entry;
}

void PlaybackSet::remove(const Entry *entry)
{
    if (!entry)
        return;
    const auto held = std::find_if(entries_.begin(), entries_.end(),
        [entry](const std::shared_ptr<Entry> &e) { return e.get() == entry; });
    if (held == entries_.end())
        return;
    if (inTick_) {
        // Only the slot is emptied during a walk, since erasing would shift later entries under
        // the walk's index. The walk erases the empty slots at its end, so lookups have to skip
        // nulls until then.
        held->reset();
        removedInTick_ = true;
    } else {
        entries_.erase(held);
    }
}

void PlaybackSet::clear()
{
    if (inTick_) {
        for (auto &e : entries_)
            e.reset();
        removedInTick_ = true;
    } else {
        entries_.clear();
    }
}

PlaybackSet::Entry *PlaybackSet::withNumber(int32_t playbackNumber) const
{
    for (const auto &e : entries_)
        if (e && e->number == playbackNumber)
            return e.get();
    return nullptr;
}

size_t PlaybackSet::placeAfterWalk(size_t index, const Entry *visited) const
{
    // Example: the entry visited at 2 is still there, so 2 comes back. If an earlier one was
    // erased it is found at 1, and if it was itself erased the result is 1, which the caller's ++
    // turns into 2 again.
    if (index < entries_.size() && entries_[index].get() == visited)
        return index;
    const auto at = std::find_if(entries_.begin(), entries_.end(),
        [visited](const std::shared_ptr<Entry> &e) { return e.get() == visited; });
    // Ended itself: the next one now stands where it stood (the walk's ++ wraps back).
    if (at == entries_.end() || !visited)
        return index - 1;
    return size_t(at - entries_.begin());
}

template<class Each> void PlaybackSet::walkPlaybacks(Each &&each)
{
    inTick_ = true;
    // The playbacks that exist as the walk starts, in the order they were made.
    const size_t count = entries_.size();
    // Indexes stay valid even if a playback added meanwhile reallocates the list; the new one
    // waits for the next walk.
    for (size_t i = 0; i < count; ++i) {
        // Held by the walk: the step command of its own transition may end the playback.
        const std::shared_ptr<Entry> entry = entries_[i];
        if (!entry)
            continue;
        // An error in one playback is caught here so that those after it still get their turn.
        try {
            each(*entry);
        } catch (const std::exception &e) {
            if (clock_)
                clock_->reportToOperator(
                    QStringLiteral("Error in Playback %1: %2").arg(entry->number).arg(describeError(e)));
        }
    }
    inTick_ = false;
    if (removedInTick_) {
        removedInTick_ = false;
        std::erase(entries_, nullptr);
    }
}

void PlaybackSet::runTick()
{
    walkPlaybacks([this](Entry &entry) {
        entry.ranLastTick = entry.engine.running();
        if (entry.ranLastTick)
            tick(entry);
    });
}

void PlaybackSet::runTickInWait()
{
    walkPlaybacks([](Entry &entry) {
        PlaybackEngine &engine = entry.engine;
        std::optional<TickResult> &kept = entry.keptInWait;
        // A step that ended holds its levels until its advance is carried out.
        if (!engine.running() || (kept && (kept->transitionEnded || kept->fadeOutEnded))
            || engine.timerStatus() != -1 || engine.manualCrossfade())
            return;
        const TickResult result = engine.tick();
        // Several ticks may pass in one wait, so their results are merged and none is lost before
        // carryOutWait.
        kept = kept ? combinedTicks(*kept, result) : result;
    });
}

void PlaybackSet::carryOutWait()
{
    walkPlaybacks([this](Entry &entry) {
        // The slot is emptied before the result is acted on, so an exception cannot leave it to be
        // carried out twice.
        if (entry.keptInWait)
            carryOut(entry, *std::exchange(entry.keptInWait, std::nullopt));
    });
}

bool PlaybackSet::hasWork() const
{
    // A kept result counts as work even when its engine has none left.
    return std::any_of(entries_.begin(), entries_.end(),
        [](const std::shared_ptr<Entry> &e) { return e && (e->keptInWait || e->engine.hasWork()); });
}

void PlaybackSet::tick(Entry &entry)
{
    PlaybackEngine &engine = entry.engine;
    if (engine.timerStatus() != -1 || engine.manualCrossfade())
        return;
    // The engine has what it needs: the masters were given to it as they moved.
    carryOut(entry, engine.tick());
}

void PlaybackSet::carryOut(Entry &entry, const TickResult &result)
{
    // Cleared before the handler runs, so the handler already sees the playback as ended.
    if (result.fadeOutEnded)
        entry.ranLastTick = false;
    if (entry.handler)
        entry.handler->tickDone(result);
    else
        playOnByItself(entry, result);
}

void PlaybackSet::playOnByItself(Entry &entry, const TickResult &result)
{
    transport::playOnByItself(entry, result);
}

void PlaybackSet::takeHandLevel(Entry &p, int32_t channel, int32_t level)
{
    if (p.recordPlusLast)
        return;
    const DeskState &d = desk();
    const auto outOfRange = [] { throw RangeError(QStringLiteral("Subscript out of range")); };
    if (channel < 1 || channel > d.channelCount || channel > p.engine.channels()
        || channel > p.cuelist.levelChannels())
        outOfRange();
    // In this state the level goes into steps 1 to stepCount, but only for a channel this playback
    // owns or nobody does; with another owner neither steps nor engine change. Otherwise the
    // engine alone takes it and the stored steps stay.
    if (p.engine.timerStatus() == -1) {
        const int16_t owner = d.channelOwnerPlayback[channel];
        if (owner == p.engine.playbackNumber() || owner == 0) {
            const int32_t steps = p.cuelist.stepCount();
            if (steps < 0 || steps > p.cuelist.upperStep())
                outOfRange();
            for (int32_t s = 1; s <= steps; ++s)
                p.cuelist.setLevel(channel, s, level);
            p.engine.takeLevel(channel, float(level));
        }
    } else {
        p.engine.takeLevel(channel, float(level));
    }
    // Only a playback with a sequence file is marked altered, even where the owner check kept the
    // level out.
    if (p.sequenceFile.isEmpty())
        return;
    p.altered = true;
    p.liveName = libParsePath::getPathPart(paths::toStored(p.sequenceFile), 4);
}

PlaybackSet &playbackSet()
{
    // Never destroyed, as the clock it runs on.
    static PlaybackSet *const set = new PlaybackSet;
    return *set;
}

} // namespace quill
