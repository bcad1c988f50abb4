#pragma once

#include "cuelist/model/PlaybackSet.h"

#include <QStringList>

namespace quill::test {

// The state of a playback entry, field by field, one "name=value" line each: its
// identity, options and levels, its cuelist's step tables (steps 0..upperStep) and its
// engine's counters, masters and per-channel fade state (channels with anything in them).
// Two entries set up alike describe alike, and a difference names the field.
QStringList describeEntry(const PlaybackSet::Entry &playback);

// The desk as the record of a new playback (tests/golden/engine/new-playback.state) finds
// it: channels 1 to 4 patched as faded dimmers, levels 120 and 255 on channels 1 and 3.
void putNewPlaybackStageUp();

} // namespace quill::test
