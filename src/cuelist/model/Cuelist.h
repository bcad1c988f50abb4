#pragma once

#include "core/Table.h"
#include "cuelist/model/OnDemandTable.h"
#include "cuelist/model/StepLevels.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quill {

// One playback's cuelist: its steps ("scenes") with a stored level for every channel, a
// name, fade, delay and follow times, a wait-for-GO flag, a next-scene jump and a command
// text, and where the playback stands in it. A plain table object: it sizes itself and
// answers reads and writes; the engine moves through it, the window shows and edits it.
//
// Steps run 1..stepCount; every per-step table runs 0..upperStep(), entry 0 holding the
// crossfade from the current output. Per-channel tables run 1..channels(). An index
// outside the tables is checked in debug builds only, as for every desk table.
class Cuelist {
public:
    // =====================================================================================
    // Where the playback stands
    // =====================================================================================
    // Steps of the cuelist; 0 for an empty one. A file stores it in 16 bits.
    int32_t stepCount() const { return stepCount_; }
    void setStepCount(int32_t steps) { stepCount_ = steps; }
    // The step now playing; 0 after a load (no step yet).
    int32_t currentStep() const { return currentStep_; }
    void setCurrentStep(int32_t step) { currentStep_ = step; }
    int32_t nextStep() const { return nextStep_; }
    void setNextStep(int32_t step) { nextStep_ = step; }
    int32_t previousStep() const { return previousStep_; }
    void setPreviousStep(int32_t step) { previousStep_ = step; }
    // Universe blocks of the loaded file.
    int32_t universeCount() const { return universeCount_; }
    void setUniverseCount(int32_t universes) { universeCount_ = universes; }

    // =====================================================================================
    // Sizing
    // =====================================================================================
    // The upper bound shared by the per-step tables (and the levels' steps).
    int32_t upperStep() const { return sceneNames_.upper(); }
    // The upper bound of the per-channel tables.
    int32_t channels() const { return inSequence_.upper(); }
    // Channels the levels table holds; differs from channels() only between a change of
    // the desk's channel count and the next sizing.
    int32_t levelChannels() const { return levels_.channels(); }
    // Per-step tables to 0..upperStep and per-channel tables to 1..channelCount, keeping
    // their entries (a smaller bound drops those above it). The levels are kept only while
    // the channel count stays: levels of another channel count belong to channels that no
    // longer mean the same, so they all start over at 0.
    void resize(int32_t upperStep, int32_t channelCount);

    // =====================================================================================
    // Steps
    // =====================================================================================
    // As read from a file the name keeps the blanks that pad it to 50 characters.
    const QString &sceneName(int32_t step) const { return sceneNames_[step]; }
    void setSceneName(int32_t step, const QString &name) { sceneNames_[step] = name; }
    // Carried through load and save; the engine does not use it.
    float stepTime(int32_t step) const { return stepTimes_[step]; }
    void setStepTime(int32_t step, float seconds) { stepTimes_[step] = seconds; }
    // The fade times stored with the cuelist (shown while the sequence's own times are used).
    float storedFadeUpTime(int32_t step) const { return storedFadeUpTimes_[step]; }
    void setStoredFadeUpTime(int32_t step, float seconds) { storedFadeUpTimes_[step] = seconds; }
    float storedFadeDownTime(int32_t step) const { return storedFadeDownTimes_[step]; }
    void setStoredFadeDownTime(int32_t step, float seconds) { storedFadeDownTimes_[step] = seconds; }
    // The fade times the engine uses (and a file stores): the stored ones while the
    // sequence's own times are used, else the master fade time for every step.
    float fadeUpTime(int32_t step) const { return fadeUpTimes_[step]; }
    void setFadeUpTime(int32_t step, float seconds) { fadeUpTimes_[step] = seconds; }
    float fadeDownTime(int32_t step) const { return fadeDownTimes_[step]; }
    void setFadeDownTime(int32_t step, float seconds) { fadeDownTimes_[step] = seconds; }
    float delayUpTime(int32_t step) const { return delayUpTimes_[step]; }
    void setDelayUpTime(int32_t step, float seconds) { delayUpTimes_[step] = seconds; }
    float delayDownTime(int32_t step) const { return delayDownTimes_[step]; }
    void setDelayDownTime(int32_t step, float seconds) { delayDownTimes_[step] = seconds; }
    // The hold before the step's transition starts.
    float followTime(int32_t step) const { return followTimes_[step]; }
    void setFollowTime(int32_t step, float seconds) { followTimes_[step] = seconds; }
    bool waitForGo(int32_t step) const { return waitForGo_[step]; }
    void setWaitForGo(int32_t step, bool wait) { waitForGo_[step] = wait; }
    // The step to jump to after this one; 0 = none.
    int32_t nextScene(int32_t step) const { return nextScenes_[step]; }
    void setNextScene(int32_t step, int32_t scene) { nextScenes_[step] = scene; }
    // After the steps from `removed` on have moved down by one (stepCount already lowered):
    // a jump follows the step it names; a jump to the removed step names nothing.
    void renumberJumpsAfterRemoving(int32_t removed);
    // After the steps from `inserted` on have moved up by one (stepCount already raised).
    void renumberJumpsAfterInserting(int32_t inserted);
    // "type,param1,param2,notes"; empty = none.
    const QString &command(int32_t step) const { return commands_[step]; }
    void setCommand(int32_t step, const QString &command) { commands_[step] = command; }
    // The step has a command to run: only blanks count as none.
    bool hasCommand(int32_t step) const
    {
        const QString &text = commands_[step];
        return std::any_of(text.cbegin(), text.cend(), [](QChar ch) { return ch != u' '; });
    }
    // The type name of the step's command for the grid and the panel; empty for none and
    // for a step outside the tables.
    QString commandTypeName(int32_t step) const;

    // =====================================================================================
    // Levels
    // =====================================================================================
    int32_t level(int32_t channel, int32_t step) const { return levels_(channel, step); }
    void setLevel(int32_t channel, int32_t step, int32_t value) { levels_.set(channel, step, value); }
    // Entries 0..levelChannels() of one step (entry 0 unused), for the loops of the output
    // tick that checked their bounds once. A step only read is read through the const one:
    // the writable row gives the step memory of its own (StepLevels.h).
    const int32_t *levelRow(int32_t step) const { return levels_.row(step); }
    int32_t *levelRow(int32_t step) { return levels_.row(step); }
    // Steps whose levels hold memory (those a level other than 0 was stored in).
    int32_t stepsWithLevels() const { return levels_.heldSteps(); }
    // The steps whose levels are all 0 give their memory back; no row taken before stays
    // valid.
    void releaseDarkSteps() { levels_.releaseDarkSteps(); }

    // =====================================================================================
    // Channels
    // =====================================================================================
    // The channel belongs to this cuelist: claimed by a load or programmed into a step.
    // Both channel tables take memory only once a channel is marked (OnDemandTable.h).
    bool inSequence(int32_t channel) const { return inSequence_[channel]; }
    void setInSequence(int32_t channel, bool belongs) { inSequence_.set(channel, belongs); }
    // Every channel leaves the cuelist (the playback released its channels).
    void clearInSequence() { inSequence_.clear(); }
    // The channel was already a stand-alone channel when the playback's blackout started.
    bool spotlightBeforeBlackout(int32_t channel) const { return spotlightBeforeBlackout_[channel]; }
    void setSpotlightBeforeBlackout(int32_t channel, bool was) { spotlightBeforeBlackout_.set(channel, was); }
    // The channel tables that hold no mark give their memory back.
    void releaseUnmarkedChannels()
    {
        inSequence_.releaseIfDefault();
        spotlightBeforeBlackout_.releaseIfDefault();
    }
    // The bytes the per-channel tables hold (the levels are counted by stepsWithLevels).
    size_t channelBytesHeld() const { return inSequence_.bytesHeld() + spotlightBeforeBlackout_.bytesHeld(); }
    // A patched fixture moved from the channels oldStart.. to newStart.. (count channels,
    // absolute): its levels in every step, and its channels' place in the cuelist, follow
    // it, and the channels it left hold nothing, as in the re-addressed sequence files. A
    // cuelist in memory must follow too: it plays on, and a later save writes it over the
    // re-addressed file. A channel beyond the tables is left alone.
    void moveChannels(int32_t oldStart, int32_t newStart, int32_t count);

private:
    int32_t stepCount_ = 0;
    int32_t currentStep_ = 0;
    int32_t nextStep_ = 0;
    int32_t previousStep_ = 0;
    int32_t universeCount_ = 0;

    Table<QString> sceneNames_;
    Table<float> stepTimes_;
    Table<float> storedFadeUpTimes_;
    Table<float> storedFadeDownTimes_;
    Table<float> fadeUpTimes_;
    Table<float> fadeDownTimes_;
    Table<float> delayUpTimes_;
    Table<float> delayDownTimes_;
    Table<float> followTimes_;
    Table<bool> waitForGo_;
    Table<int32_t> nextScenes_;
    Table<QString> commands_;
    StepLevels levels_; // (channel, step)

    OnDemandTable<bool> inSequence_;
    OnDemandTable<bool> spotlightBeforeBlackout_;
};

// Carries the entries oldStart..oldStart + count - 1 of a per-channel table to newStart..
// and resets the entries left behind; a channel beyond the table is skipped. Overlapping
// ranges are carried in the order that reads every entry before it is written.
template<class T> void moveChannelEntries(Table<T> &table, int32_t oldStart, int32_t newStart, int32_t count)
{
    const auto inTable = [&table](int32_t c) { return c >= 1 && c <= table.upper(); };
    for (int32_t i = 0; i < count; ++i) {
        const int32_t k = newStart > oldStart ? count - 1 - i : i;
        const int32_t from = oldStart + k;
        const int32_t to = newStart + k;
        if (!inTable(from))
            continue;
        if (inTable(to))
            table[to] = table[from];
        table[from] = T {};
    }
}

// The same for a table that takes memory on demand: one without memory holds only
// defaults, which a move leaves as they are.
template<class T>
void moveChannelEntries(OnDemandTable<T> &table, int32_t oldStart, int32_t newStart, int32_t count)
{
    if (Table<T> *held = table.heldTable())
        moveChannelEntries(*held, oldStart, newStart, count);
}

} // namespace quill
