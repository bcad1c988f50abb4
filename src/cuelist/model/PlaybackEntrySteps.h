#pragma once

#include "cuelist/model/PlaybackSet.h"

#include <QString>
#include <cstdint>

// What the desk asks of and sets on one playback's steps, the same whether a window shows
// the playback or not. A step outside the playback's tables throws RangeError.
namespace quill::playbackentry {

// The scene name of the step; empty beyond the last step.
QString sceneName(const PlaybackSet::Entry &playback, int32_t step);
// Names the step (0: the current one, and step then names it); nothing beyond the last.
void setSceneName(PlaybackSet::Entry &playback, int32_t &step, const QString &name);
// The step command of the current step.
QString currentCommand(const PlaybackSet::Entry &playback);
// The current step waits for GO.
bool currentWaitsForGo(const PlaybackSet::Entry &playback);
// The current step waits for GO or not; nothing before the first step.
void setCurrentWaitForGo(PlaybackSet::Entry &playback, bool wait);
} // namespace quill::playbackentry
