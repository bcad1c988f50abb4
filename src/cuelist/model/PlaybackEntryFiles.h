#pragma once

#include "cuelist/model/PlaybackSet.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// Where a playback's sequence goes and what it would write there, the same with or without
// a window.
namespace quill::playbackentry {

// The loaded file and its companion as a save of everything with the playback's own
// trigger would write them now, for an edit that lands with other files at once.
struct FilesForSave {
    QString sequencePath;
    QByteArray sequence;
    QString companionPath;
    QByteArray events;
    std::vector<QString> shortenedEvents; // events whose fixture list was cut to fit
};
// saveToPlayback is the home playback stored in the file. The playback is left as it is.
// Throws what fails (no file loaded, a cuelist too long).
FilesForSave filesForSave(PlaybackSet::Entry &playback, int32_t saveToPlayback);

// "Sequences\" and the show's base name, under the program folder.
QString showSequenceFolder();
// The file a copy saved under a button name goes to: the show's folder.
QString showSequencePath(const QString &name);

// The trigger option selected as a sequence file stores it: "1" Auto Trigger, "0" Play
// Trigger, "2" Audio.
QString shownTriggerText(const PlaybackSet::Entry &playback);

} // namespace quill::playbackentry
