/*
 * Gives a playback its sound-to-matrix effect and keeps its list of recorded preset events. Both
 * are reached through accessors that finish their setup on first use: one creates the effect, the
 * other marks the presets with the playback's number. The runner is asked of the effects desk only
 * when an effect is created, so a desk has to be bound before that for its runner to be used.
 * Starting an effect and recording an event each end by notifying that desk.
 */
#include "cuelist/model/PlaybackEntryEffects.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "cuelist/model/SequencePanel.h"
#include "effects/audio/model/BeatDetectEngine.h"
#include "effects/audio/model/SoundToMatrixRunner.h"

namespace quill {

namespace {

// A desk of the foundation alone: its effects drawn on the output clock, nothing else.
struct OwnEffectsDesk final : PlaybackEffectsDesk {
    SoundToMatrixRunner &soundToMatrixRunner() override
    {
        // Both are static, so every playback without a bound desk shares one runner. The settings
        // are constructed first and therefore outlive the runner that was given them.
        static const BeatDetectEngine settings;
        static SoundToMatrixRunner runner(outputClock(), settings);
        return runner;
    }
    void listenForMatrix() override { }
    void presetEventTaken() override { }
};

PlaybackEffectsDesk *&boundDesk()
{
    static PlaybackEffectsDesk *desk = nullptr;
    return desk;
}

PlaybackEffectsDesk &effectsDesk()
{
    static OwnEffectsDesk own;
    PlaybackEffectsDesk *bound = boundDesk();
    return bound ? *bound : own;
}

} // namespace

// The pointer is stored without ownership, so the desk must stay alive while it is bound. Binding
// null brings back the built-in desk.
void bindPlaybackEffectsDesk(PlaybackEffectsDesk *desk)
{
    boundDesk() = desk;
}

namespace playbackentry {

clsSoundToMatrix &soundToMatrix(PlaybackSet::Entry &p)
{
    if (!p.soundToMatrix)
        p.soundToMatrix = std::make_unique<clsSoundToMatrix>(effectsDesk().soundToMatrixRunner());
    return *p.soundToMatrix;
}

// Looks at the pointer directly, so that merely asking does not create an effect.
bool soundToMatrixActive(const PlaybackSet::Entry &p)
{
    return p.soundToMatrix && p.soundToMatrix->isActive();
}

void startSoundToMatrix(
    PlaybackSet::Entry &p, const QString &matrixName, int32_t frontColor, int32_t backColor, int32_t mode)
{
    clsSoundToMatrix &matrix = soundToMatrix(p);
    // In this order: the mode before the front colour, which modes 12 and 15 do not take.
    matrix.setMatixName(matrixName);
    matrix.setMode(mode);
    matrix.setFrontColor(frontColor);
    matrix.setBackColor(backColor);
    matrix.setMyPlayback(p.number);
    matrix.setActive(true);
    effectsDesk().listenForMatrix();
}

void stopSoundToMatrix(PlaybackSet::Entry &p)
{
    soundToMatrix(p).setActive(false);
}

clsPalettePreset &presets(PlaybackSet::Entry &p)
{
    if (p.presets.myPlayback == 0)
        p.presets.myPlayback = p.number;
    return p.presets;
}

std::shared_ptr<EventCollection> presetEvents(PlaybackSet::Entry &p)
{
    return presets(p).myEventCollection;
}

void takePresetEvent(PlaybackSet::Entry &p, const std::shared_ptr<clsEvent> &event)
{
    if (!event)
        return;
    // The desk's current playback decides this, which need not be the one receiving the event.
    const PlaybackSet::Entry *current = playbackSet().withNumber(desk().currentPlayback);
    const bool running = current && current->engine.running();
    const std::shared_ptr<EventCollection> collection = presetEvents(p);
    EventCollection &events = *collection;
    // Goes from the back, so an erase shifts only entries already visited.
    for (size_t i = events.size(); i >= 1; --i) {
        if (i > events.size())
            continue;
        const clsEvent &item = *events[i - 1];
        bool same
            = item.eventType == event->eventType && item.eventFixtureNumbers == event->eventFixtureNumbers;
        // With matching events on steps 2 and 5, a new one for step 5 replaces only the second
        // while the current playback is stopped, but both while it runs.
        if (!running)
            same = same && item.eventStepNumber == event->eventStepNumber;
        if (same)
            events.erase(events.begin() + std::ptrdiff_t(i - 1));
    }
    // A running playback keeps one event per preset and fixtures, applied from its first step.
    if (running)
        event->eventStepNumber = 1;

    if (!event->justDelete) {
        // A fixture text that is empty or "0" is not kept, while "5" passes by its value and "0,3"
        // by its length.
        if (basic::val(event->eventFixtureNumbers) > 0 || event->eventFixtureNumbers.size() > 1) {
            events.push_back(event);
            sequencePanel().editPresetEvents(collection);
        }
    }
    // Sent even when nothing was added, because the erasing above may have changed the list.
    effectsDesk().presetEventTaken();
}

} // namespace playbackentry
} // namespace quill
