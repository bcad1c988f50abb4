#pragma once

#include "cuelist/model/PlaybackSet.h"

#include <QString>

// How the desk names a playback in its caption, the same with or without a window: the
// entry holds its heading and its caption, and what shows it (its window) is told when
// the caption changes.
namespace quill::playbackentry {

// The caption and the heading become the text.
void setCaption(PlaybackSet::Entry &playback, const QString &caption);
// A sequence loaded by the registry names the playback: the file's base name, "  (",
// " Playback", the number with one blank before it and ")"; playbacks 1 to 8 then add
// their label between apostrophes (two apostrophes for an empty label).
void takeLoadCaption(PlaybackSet::Entry &playback, const QString &sequenceName);
// The file chosen in the playback's own load names it: its base name alone.
void takeFileCaption(PlaybackSet::Entry &playback, const QString &sequenceName);
// The playback becomes the active one: its heading, " : " and its loaded sequence's
// base name.
void takeActiveCaption(PlaybackSet::Entry &playback);

} // namespace quill::playbackentry
