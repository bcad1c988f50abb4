/*
 * Prepares a playback inside a PlaybackSet through chained calls, then starts and ticks it. The
 * constructor adds the entry and sizes it from the desk's channel count, so the desk must be sized
 * first. The setters write straight through to the entry, except that the starting steps wait for
 * build. patchChannels stands apart and changes the desk's own channel data.
 */
#include "support/PlaybackEngineBuilder.h"

#include "core/DeskState.h"

namespace quill::test {

PlaybackEngineBuilder::PlaybackEngineBuilder(PlaybackSet &set, int32_t number, int32_t steps)
    : entry_(set.add(number))
{
    const int32_t channels = desk().channelCount;
    PlaybackSet::Entry &p = *entry_;
    // Room beyond the last step, as a playback window sizes its cuelist.
    p.cuelist.resize(steps + 6, channels);
    // For 2 steps the cuelist is resized to 8 and its step count then set to 2.
    p.cuelist.setStepCount(steps);
    p.engine.resizeChannels(channels);
    p.engine.renumber(number);
    // Starting values for the interval and the three masters, which the setters below can replace.
    p.engine.takeClockInterval(50);
    p.engine.dimmerMoved(100);
    p.engine.grandMasterMoved(100);
    p.engine.masterDimmerMoved(100);
}

PlaybackEngineBuilder &PlaybackEngineBuilder::tickInterval(int32_t milliseconds)
{
    entry_->engine.takeClockInterval(milliseconds);
    return *this;
}

PlaybackEngineBuilder &PlaybackEngineBuilder::levels(
    int32_t step, std::initializer_list<std::pair<int32_t, int32_t>> levels)
{
    for (const auto &[channel, level] : levels)
        entry_->cuelist.setLevel(channel, step, level);
    return *this;
}

PlaybackEngineBuilder &PlaybackEngineBuilder::fadeTimes(float up, float down)
{
    Cuelist &cuelist = entry_->cuelist;
    // Runs up to and including upperStep(), and writes each time to both the plain and the stored
    // field so that the two agree.
    for (int32_t s = 0; s <= cuelist.upperStep(); ++s) {
        cuelist.setFadeUpTime(s, up);
        cuelist.setStoredFadeUpTime(s, up);
        cuelist.setFadeDownTime(s, down);
        cuelist.setStoredFadeDownTime(s, down);
    }
    return *this;
}

PlaybackEngineBuilder &PlaybackEngineBuilder::stepTimes(
    int32_t step, float follow, float delayUp, float delayDown)
{
    Cuelist &cuelist = entry_->cuelist;
    cuelist.setFollowTime(step, follow);
    cuelist.setDelayUpTime(step, delayUp);
    cuelist.setDelayDownTime(step, delayDown);
    return *this;
}

PlaybackEngineBuilder &PlaybackEngineBuilder::owns(int32_t first, int32_t last)
{
    for (int32_t c = first; c <= last; ++c) {
        // Ownership is noted twice, on the desk by playback number and in the cuelist by channel.
        // The desk holds one owner per channel, so a later claim by another playback replaces this
        // one there.
        desk().channelOwnerPlayback[c] = static_cast<int16_t>(entry_->number);
        entry_->cuelist.setInSequence(c, true);
    }
    return *this;
}

PlaybackEngineBuilder &PlaybackEngineBuilder::dimmer(int32_t value)
{
    entry_->engine.dimmerMoved(value);
    return *this;
}

PlaybackEngineBuilder &PlaybackEngineBuilder::grandMaster(int32_t value)
{
    entry_->engine.grandMasterMoved(value);
    return *this;
}

PlaybackEngineBuilder &PlaybackEngineBuilder::masterDimmer(int32_t value)
{
    entry_->engine.masterDimmerMoved(value);
    return *this;
}

PlaybackEngineBuilder &PlaybackEngineBuilder::options(const PlaybackOptions &options)
{
    entry_->engine.applyOptions(options);
    return *this;
}

PlaybackEngineBuilder &PlaybackEngineBuilder::runningFrom(int32_t current, int32_t next)
{
    // Just remembered here, because startFrom reads the levels of the current step and these may
    // still be set later in the chain.
    current_ = current;
    next_ = next;
    return *this;
}

PlaybackSet::Entry &PlaybackEngineBuilder::build()
{
    // A negative current step means the playback is handed over without being started.
    if (current_ >= 0)
        startFrom(*entry_, current_, next_);
    return *entry_;
}

StepFades startFrom(PlaybackSet::Entry &p, int32_t current, int32_t next)
{
    // Gives the engine the current step's levels as if its fade had finished. With channel 1 at
    // 200 in the current step and 0 in the next, the engine holds 200 before the fades are worked
    // out.
    for (int32_t c = 1; c <= desk().channelCount; ++c)
        p.engine.takeLevel(c, static_cast<float>(p.cuelist.level(c, current)));
    p.cuelist.setCurrentStep(current);
    p.cuelist.setNextStep(next);
    // The steps must be in place before this point, and the engine resumes once the fade values
    // have been calculated.
    p.engine.restartTransition();
    const StepFades fades = p.engine.calculateStepFadeValues();
    p.engine.resume();
    return fades;
}

void patchChannels(int32_t first, int32_t last, const QString &attribute, bool fade, bool fadeOut)
{
    DeskState &d = desk();
    // Both ends are included; a last below first changes nothing.
    for (int32_t c = first; c <= last; ++c) {
        d.setChannelAttribute(c, attribute);
        d.channelFade[c] = fade;
        d.channelFadeOut[c] = fadeOut;
    }
}

void tick(PlaybackSet &set, PlaybackSet::Entry &p, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        set.tick(p);
}

} // namespace quill::test
