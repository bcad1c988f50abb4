#pragma once

#include "cuelist/model/PlaybackSet.h"

#include <cstdint>

// A playback lets its sequence go, the same whether its window's menu, the desk's command,
// a show load or the end of its own fade-out asks for it, and with no window at all. What
// shows the playback is told through the entry's views, the programming panel through the
// sequence panel and the desk through the transport's desk.
namespace quill::playbackentry {

// The loaded sequence is forgotten (no steps, no file, blackout released, priority 5, not
// live and not altered, its preset events and its sound-to-matrix effect gone); the desk's
// current playback takes the panel's fade time and the panel's delay, hold and next-scene
// boxes read 0.
void clearLoadedSequence(PlaybackSet::Entry &playback);
// The channels it owns go back to nobody, at rest (a pan or tilt at 128), except those that
// stand on their own control; a channel its blackout made stand-alone is let go. It is
// neither live nor altered any more and its heading reads "Playback : " and its number.
void releaseChannels(PlaybackSet::Entry &playback);
// The loaded sequence is forgotten, the playback cleared, its dimmer back at full and its
// channels released.
void releaseSequence(PlaybackSet::Entry &playback);
// A fade-out-and-clear has ended: the playback lets its sequence go, its priority is 5, its
// window (when it has one) is hidden, the first shown playback becomes the desk's current
// one, and the button desk is told the fade is done.
void endFadeOut(PlaybackSet::Entry &playback);

} // namespace quill::playbackentry
