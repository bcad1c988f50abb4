#pragma once

#include "cuelist/model/PlaybackSet.h"

#include <QString>
#include <cstdint>

// The chase mode of one playback: the trigger it runs on with the fade times that go with
// it, and the trigger kept in its loaded sequence file. The same whether the desk's command
// or the playback's own option asks for it, and with no window at all.
namespace quill::chasemode {

// The playback takes the trigger (1 Auto Trigger, 0 Play Trigger, 2 Audio; any other
// type keeps the trigger it has). Audio on the steps' own times switches to the fader and
// sets it from the beat detector's tempo (detectedBpm, taken to a whole number), to be
// taken again at the next beat; in every other case the steps' own times come back.
void set(PlaybackSet::Entry &playback, int32_t mode, float detectedBpm);

// The trigger text a sequence file keeps for the trigger the playback shows: "1" Auto
// Trigger, "2" Audio, "0" Play Trigger (stored as "2" it would come back as Audio).
QString triggerText(const PlaybackSet::Entry &playback);

// The loaded file's trigger becomes the playback's: the trigger text of its last mask
// record is rewritten, every other byte kept, and the file is replaced whole or not at
// all. Nothing is written when the playback holds no file that exists. A file that cannot
// be read, is damaged or cannot be written is left as it was and gives false with the
// operator's message in error. In every case the tap tempo is reseeded from the beat
// detector's tempo.
bool save(PlaybackSet::Entry &playback, float detectedBpm, QString *error = nullptr);

} // namespace quill::chasemode
