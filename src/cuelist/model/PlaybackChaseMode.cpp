/*
 * Switches a playback between its steps' own times and a tempo taken from the beat detector, and
 * writes its trigger into the sequence file. set() changes only the playback, and save() takes the
 * trigger from the playback, so set() has to run first for a new trigger to reach the file.
 */
#include "cuelist/model/PlaybackChaseMode.h"

#include "core/BasicNumbers.h"
#include "core/DeskTables.h"
#include "core/SafeFile.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/model/TicksWhileWaiting.h"

namespace quill::chasemode {
namespace {

const QString kSaveFailed = QStringLiteral("ERROR IN SaveUseSequenceFadetimeShort ");

// Returns false in every case, so a caller can fill the message and record the failure in one
// assignment; error may be null.
bool refuse(QString *error, const QString &text)
{
    if (error)
        *error = kSaveFailed + text;
    return false;
}

} // namespace

void set(PlaybackSet::Entry &p, int32_t mode, float detectedBpm)
{
    PlaybackSet::takeTrigger(p, mode);
    // Asking for Audio while the steps' own times are already off takes the other branch and turns
    // them back on.
    if (mode == 2 && p.engine.useSequenceFadeTime()) {
        playbacklevels::useSequenceFadeTime(p, false);
        playbacklevels::takeTempo(p, basic::clng(detectedBpm));
        p.applyBpmFadeTime = true;
    } else {
        playbacklevels::useSequenceFadeTime(p, true);
    }
}

QString triggerText(const PlaybackSet::Entry &p)
{
    // Options 0 and 1 swap on the way to the file: 0 becomes "1", and 1 becomes "0".
    return p.triggerOption == 0 ? QStringLiteral("1")
        : p.triggerOption == 2  ? QStringLiteral("2")
                                : QStringLiteral("0");
}

bool save(PlaybackSet::Entry &p, float detectedBpm, QString *error)
{
    bool saved = true;
    if (tables::fileExists(p.sequenceFile)) {
        QByteArray bytes;
        QString why;
        if (!safefile::readAll(p.sequenceFile, bytes, &why)) {
            saved = refuse(error, why);
        } else if (const SequenceResult<SequenceShape> shape = decodeSequenceShape(bytes); !shape) {
            saved = refuse(error, shape.error);
        } else {
            setTriggerText(bytes, *shape.value, triggerText(p));
            if (!writeAtomicallyTicking(p.sequenceFile, bytes, &why))
                saved = refuse(error,
                    QStringLiteral("The sequence file %1 could not be written: %2").arg(p.sequenceFile, why));
        }
    }
    p.tapTempo.resetBPM(detectedBpm);
    return saved;
}

} // namespace quill::chasemode
