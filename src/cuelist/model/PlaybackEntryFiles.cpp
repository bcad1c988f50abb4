/*
 * Works out what saving a playback would write, as paths and encoded bytes, and writes nothing to
 * disk itself. It also derives the show's sequence folder, the paths of copies in it and the
 * stored form of the trigger option.
 */
#include "cuelist/model/PlaybackEntryFiles.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/SequenceFile.h"
#include "palettes/model/PresetEventFile.h"

#include <QDir>

namespace quill::playbackentry {

FilesForSave filesForSave(PlaybackSet::Entry &p, int32_t saveToPlayback)
{
    // A name of blanks alone counts as missing, and the throw comes before anything is encoded.
    if (p.sequenceFile.trimmed().isEmpty())
        throw DeskError(QStringLiteral("The sequence has no file name to be saved under"));
    FilesForSave files;
    files.sequencePath = p.sequenceFile;
    files.sequence = encodeSequence(PlaybackSet::sequenceFileOf(
        p, 0, QString::number(saveToPlayback), PlaybackSet::storedTriggerText(p, QString()), nullptr));
    files.companionPath = PlaybackSet::companionPath(p.sequenceFile);
    const std::shared_ptr<EventCollection> events = presetEvents(p);
    // A missing event list is encoded as an empty one, so the companion file gets its bytes in
    // either case.
    presetevents::EncodeResult encoded
        = presetevents::encode(events ? *events : EventCollection {}, p.cuelist.stepCount());
    files.events = std::move(encoded.bytes);
    files.shortenedEvents = std::move(encoded.shortenedEvents);
    return files;
}

QString showSequenceFolder()
{
    QString show = desk().showFileName;
    // Makes names written with either kind of slash reach the path split in the same form.
    show.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return paths::inProgramFolder(QStringLiteral("Sequences\\") + libParsePath::getPathPart(show, 4));
}

QString showSequencePath(const QString &name)
{
    return QDir(showSequenceFolder()).filePath(name + QStringLiteral(".QSQ"));
}

QString shownTriggerText(const PlaybackSet::Entry &p)
{
    // The stored digits are not the option numbers: 0 is stored as "1", 2 stays "2", and 1 or
    // anything else becomes "0".
    return p.triggerOption == 0 ? QStringLiteral("1")
        : p.triggerOption == 2  ? QStringLiteral("2")
                                : QStringLiteral("0");
}

} // namespace quill::playbackentry
