/*
 * Takes a playback's channels again, from its cuelist and engine in memory or by decoding its
 * sequence file, and writes the outcome to the desk's shared tables of owners, lone marks and
 * output levels. refreshChannels picks the route, and the file route turns to memory when the file
 * no longer exists. Only a completed file read is followed by the hold under the grand blackout.
 * Channels and steps count from 1 in the desk and cuelist tables, while the file's steps, level
 * bytes and universe blocks are indexed from 0.
 */
#include "cuelist/model/PlaybackEntryClaims.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/SafeFile.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "cuelist/model/SequenceClaims.h"
#include "cuelist/model/SequenceFile.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace quill::playbackentry {

namespace {

using Entry = PlaybackSet::Entry;

// Whole universes only: the division drops a partly filled last one.
int32_t deskUniverses()
{
    return desk().channelCount / DeskState::kUniverseSize;
}

void tell(QStringList *told, const QString &text)
{
    if (told)
        told->append(text);
}

// The channels the playback's own tables cover; the desk's count unless the tables were
// sized before the desk grew.
int32_t channelsCovered(const PlaybackSet::Entry &p)
{
    return std::min(
        {desk().channelCount, p.cuelist.channels(), p.engine.channels(), p.cuelist.levelChannels()});
}

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The clamp keeps a huge level
// within what int32_t can hold, since casting a larger double is undefined; it does not limit the
// level to the DMX range.
int32_t roundedLevel(double level)
{
    return static_cast<int32_t>(std::clamp(basic::roundHalfEven(level), -1.0e9, 1.0e9));
}

} // namespace

// The text names the shortfall, so a file of 4 universes on a desk of 2 asks for 2 more. It makes
// sense only when the file has more than the desk, which the caller tests first.
QString missingUniversesText(int32_t fileUniverses)
{
    return QStringLiteral("This Sequence cannot be played back. Please add ")
        + QString::number(fileUniverses - deskUniverses()) + QStringLiteral(" Universes");
}

bool refreshChannels(Entry &p, const PriorityOf &priorityOf, QStringList *told)
{
    // Reading the file would replace levels in the cuelist that differ from it, so a live or
    // altered one keeps to memory. The false returned here means that no file was read, not that
    // the refresh failed.
    if (p.live || p.altered) {
        refreshFromMemory(p);
        return false;
    }
    return refreshFromFile(p, priorityOf, told);
}

void refreshFromMemory(Entry &p)
{
    Cuelist &cuelist = p.cuelist;
    PlaybackEngine &engine = p.engine;
    DeskState &d = desk();
    const int32_t channels = channelsCovered(p);
    // Limited by the table's upper step as well as the step count, so that no level is read past
    // the table. With no steps, the loop does not run and no channel is taken.
    const int32_t steps = std::min(cuelist.stepCount(), cuelist.upperStep());
    const auto me = static_cast<int16_t>(p.number);
    const auto take = [&](int32_t c) {
        d.channelOwnerPlayback[c] = me;
        cuelist.setInSequence(c, true);
    };
    for (int32_t i = 1; i <= steps; ++i) {
        for (int32_t c = 1; c <= channels; ++c) {
            if (d.spotlightChannel[c])
                continue;
            // Output is written only while the loop is on the current step, and not for a fade
            // channel. The other steps still claim channels, so the playback owns what it will
            // need later in the list.
            const bool showsNow = !d.channelFade[c] && i == cuelist.currentStep();
            if (cuelist.level(c, i) > 0) {
                // A live or altered cuelist takes the channel even from another playback; no
                // priority is asked on this route.
                if (d.channelOwnerPlayback[c] == 0 || p.live || p.altered)
                    take(c);
                // Only a channel that is this playback's is put on stage: another
                // playback's output is never written over.
                if (d.channelOwnerPlayback[c] == me) {
                    d.loneChannel[c] = false;
                    if (showsNow)
                        d.dmxLevels[c] = roundedLevel(engine.runningLevel(c));
                }
            }
            // Covers a channel that the engine is putting out although this step may hold no level
            // for it. Here only a channel without an owner is taken, even by a live or altered
            // cuelist.
            if (engine.runningLevel(c) > 0 && d.channelOwnerPlayback[c] == 0) {
                take(c);
                if (showsNow)
                    d.dmxLevels[c] = roundedLevel(engine.runningLevel(c));
                d.loneChannel[c] = false;
            }
        }
    }
}

namespace {

// refreshFromFile up to the hold under the grand blackout.
bool takeFileAgain(Entry &p, const PriorityOf &priorityOf, QStringList *told)
{
    Cuelist &cuelist = p.cuelist;
    PlaybackEngine &engine = p.engine;
    if (engine.stopAndClearAfterFadeOut())
        return false;
    if (!tables::fileExists(p.sequenceFile)) {
        refreshFromMemory(p);
        return false;
    }
    QByteArray bytes;
    QString error;
    // An unreadable file ends the refresh as a vanished one does: nothing is taken.
    if (!safefile::readAll(p.sequenceFile, bytes, &error))
        return false;
    const SequenceResult<SequenceFile> decoded = decodeSequence(bytes);
    if (!decoded) {
        tell(told, QStringLiteral("Sequence Not Recognized ") + decoded.error);
        return false;
    }
    const SequenceFile &file = *decoded.value;
    try {
        DeskState &d = desk();
        const auto n = static_cast<int32_t>(file.steps.size());
        cuelist.setUniverseCount(file.universeCount);
        if (file.universeCount > deskUniverses())
            tell(told, missingUniversesText(file.universeCount));
        // A file without steps leaves the cuelist's step count alone. The step limit below then
        // becomes 0, so no levels are taken, but the ownership masks are still read.
        if (n > 0 && n != cuelist.stepCount()) {
            cuelist.setStepCount(n);
            growStepTables(p, n + 1);
        }
        const int32_t channels = channelsCovered(p);
        // Each of the three bounds protects a different index: the cuelist's own steps, the steps
        // in the file and the size of the step tables.
        const int32_t steps = std::min({cuelist.stepCount(), n, cuelist.upperStep()});
        const auto me = static_cast<int16_t>(p.number);
        const bool running = engine.timerStatus() != 0;
        SequenceClaims rules(p.number, p.priority, priorityOf);
        for (int32_t u = 0; u < file.universeCount; ++u) {
            const int32_t first = u * DeskState::kUniverseSize;
            // Block 0 covers channels 1 to kUniverseSize, and the next block starts one above
            // that. For a block beyond the channels covered, last is not above first, so both
            // channel loops run empty; this is how universes the desk lacks are passed over.
            const int32_t last = std::min(first + DeskState::kUniverseSize, channels);
            for (int32_t j = 1; j <= steps; ++j) {
                const QByteArray &levels = file.steps[size_t(j - 1)].levels;
                for (int32_t c = first + 1; c <= last; ++c) {
                    // The bytes are plain char, which may be signed: without the cast a level of
                    // 200 could read as -56.
                    const int32_t level = static_cast<uint8_t>(levels[c - 1]);
                    if (std::as_const(d).channelAttribute[c] == u"none" || level == cuelist.level(c, j))
                        continue;
                    const bool owned = d.channelOwnerPlayback[c] == me;
                    // A zero in the file counts only on a channel the playback already owns, where
                    // it takes the level down. A lone channel is passed over unless the cuelist is
                    // altered. This loop changes no owner; that is left to the masks below.
                    if (!(level != 0 || owned) || !rules.priorityPasses(d.channelOwnerPlayback[c])
                        || SequenceClaims::standAlone(d, c) || (d.loneChannel[c] && !p.altered))
                        continue;
                    d.loneChannel[c] = false;
                    // A fade channel of a running engine gets there by its own fade.
                    const bool showsNow = j == cuelist.currentStep() && !(running && d.channelFade[c]);
                    // On an owned channel the engine takes the level first, and the output is then
                    // scaled by the engine's factor: 200 at a factor of 0.5 goes out as 100. Under
                    // the playback blackout flag the engine still takes the level, but the output
                    // is left alone.
                    if (showsNow && owned) {
                        engine.takeLevel(c, static_cast<float>(level));
                        if (!d.playbackBlackoutFlag[c])
                            d.dmxLevels[c] = roundedLevel(
                                static_cast<double>(static_cast<float>(level) * engine.outputFactor(c)));
                    }
                    cuelist.setLevel(c, j, level);
                    // For a channel another playback owns, the cuelist and the engine take the
                    // level while the desk's output stays untouched. A channel with no owner
                    // changes in the cuelist only.
                    if (showsNow && d.channelOwnerPlayback[c] != 0 && !owned)
                        engine.takeLevel(c, static_cast<float>(level));
                }
            }
            // A universe for which the file has no mark entry counts as marked, so an empty list
            // lets the mask of every block be read.
            const bool marked = size_t(u) >= file.maskMarked.size() || file.maskMarked[size_t(u)];
            if (!marked)
                continue;
            for (int32_t c = first + 1; c <= last; ++c) {
                if (static_cast<uint8_t>(file.ownedChannels[c - 1]) != 255
                    || !rules.priorityPasses(d.channelOwnerPlayback[c]))
                    continue;
                // Ownership moves only after the levels of this universe were compared, so the
                // level loop above judged each channel by its previous owner. The output is then
                // set from the running level, because a newly taken channel got none there.
                d.channelOwnerPlayback[c] = me;
                d.dmxLevels[c]
                    = roundedLevel(static_cast<double>(engine.runningLevel(c) * engine.outputFactor(c)));
            }
        }
        PlaybackSet::takePresetEvents(p, p.sequenceFile, told);
        return true;
    } catch (const std::exception &e) {
        // The exception ends here as a text for the operator and a false, so the caller leaves out
        // the blackout hold.
        tell(told, QStringLiteral("Sequence Not Recognized ") + describeError(e));
        return false;
    }
}

} // namespace

void holdUnderGrandBlackout(Entry &p)
{
    transport::blackout(p, true, desk().grandBlackout, false, false);
}

bool refreshFromFile(Entry &p, const PriorityOf &priorityOf, QStringList *told)
{
    if (!takeFileAgain(p, priorityOf, told))
        return false;
    holdUnderGrandBlackout(p);
    return true;
}

} // namespace quill::playbackentry
