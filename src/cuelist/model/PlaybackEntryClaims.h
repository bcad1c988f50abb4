#pragma once

#include "cuelist/model/PlaybackSet.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// A playback takes its channels again (after a change of patch, of priority, or of the
// file it holds), the same whether a window shows it or not.
namespace quill::playbackentry {

// The priority of a playback by number, 0 for none.
using PriorityOf = std::function<int32_t(int32_t)>;

// Told when a file holds more universe blocks than the desk has universes; the blocks the
// desk has are still used.
QString missingUniversesText(int32_t fileUniverses);

// The channels the playback holds take the desk's grand blackout as it stands: dark while
// it is on, lit while it is off (the playback's own blackout follows).
void holdUnderGrandBlackout(PlaybackSet::Entry &playback);

// A live or altered cuelist takes its channels from memory, any other by reading its file
// again. True when the file was read and its channels taken, and then held under the grand
// blackout. What the operator is told is added to told.
bool refreshChannels(PlaybackSet::Entry &playback, const PriorityOf &priorityOf, QStringList *told = nullptr);
// Every channel the cuelist holds a level on and nobody owns, or every one with a live or
// altered cuelist, becomes the playback's; the current step's levels go on stage.
void refreshFromMemory(PlaybackSet::Entry &playback);
// The loaded file read again: a level that differs from the cuelist's is taken where the
// priorities let the playback, and so is every channel its masks mark; its preset events
// are played in again. Nothing while the playback fades out to clear; from memory when the
// file is gone. True when the file was read and its channels taken, and then held under
// the grand blackout.
bool refreshFromFile(PlaybackSet::Entry &playback, const PriorityOf &priorityOf, QStringList *told = nullptr);

} // namespace quill::playbackentry
