#pragma once

#include "cuelist/model/PlaybackSet.h"

#include <QString>
#include <cstdint>
#include <memory>

// What a playback owns beside its cuelist and engine, the same with or without a window:
// its sound-to-matrix effect and the preset events recorded into its steps.
namespace quill {

class SoundToMatrixRunner;

// What the playbacks' effects and preset events ask of the desk, bound once when the desk
// is put together. Unbound, the effects are drawn by a runner of their own on the output
// clock, nothing listens to the sound and no grid lists the events.
class PlaybackEffectsDesk {
public:
    // The runner that draws every playback's sound-to-matrix effect on the output clock.
    virtual SoundToMatrixRunner &soundToMatrixRunner() = 0;
    // An effect started: the sound input listens, unless it does already.
    virtual void listenForMatrix() = 0;
    // A preset event reached a playback: the preset-event grid, while it shows, lists it.
    virtual void presetEventTaken() = 0;

protected:
    ~PlaybackEffectsDesk() = default;
};

void bindPlaybackEffectsDesk(PlaybackEffectsDesk *desk);

namespace playbackentry {

// The playback's sound-to-matrix effect, made (off) on first use.
clsSoundToMatrix &soundToMatrix(PlaybackSet::Entry &playback);
// The effect is on.
bool soundToMatrixActive(const PlaybackSet::Entry &playback);
// The effect draws on the named matrix with the mode and colours, and the sound input
// listens.
void startSoundToMatrix(PlaybackSet::Entry &playback, const QString &matrixName, int32_t frontColor,
    int32_t backColor, int32_t mode);
// The effect stops (the matrix's colour channels no playback holds go dark).
void stopSoundToMatrix(PlaybackSet::Entry &playback);

// The playback's presets, marked with its number on first use.
clsPalettePreset &presets(PlaybackSet::Entry &playback);
// The preset events recorded into the playback's steps (the list itself, shared with the
// programming panel).
std::shared_ptr<EventCollection> presetEvents(PlaybackSet::Entry &playback);
// A preset event recorded into the playback: an event of the same type and fixtures goes
// (on the same step only, unless the desk's current playback runs: it then keeps one such
// event, from its first step); the new one is kept unless it only deletes or names no
// fixture, and the programming panel edits the list from then on.
void takePresetEvent(PlaybackSet::Entry &playback, const std::shared_ptr<clsEvent> &event);

} // namespace playbackentry
} // namespace quill
