#include "cuelist/model/PlaybackSequenceSupport.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/SafeFile.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceClaims.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/frmPlayBackManager.h"
#include "palettes/PresetDeskLink.h"
#include "palettes/model/PresetEventFile.h"
#include "programming/Main.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace quill {

namespace playbackseq {

int32_t deskUniverses()
{
    return desk().channelCount / DeskState::kUniverseSize;
}

QString missingUniversesText(int32_t fileUniverses)
{
    return QStringLiteral("This Sequence cannot be played back. Please add ")
        + QString::number(fileUniverses - deskUniverses()) + QStringLiteral(" Universes");
}

QString companionPath(const QString &sequencePath)
{
    // The extension is what follows the last dot of the file name; a name that only
    // begins with a dot has none.
    const qsizetype nameStart
        = std::max(sequencePath.lastIndexOf(QLatin1Char('/')), sequencePath.lastIndexOf(QLatin1Char('\\')))
        + 1;
    const qsizetype dot = sequencePath.lastIndexOf(QLatin1Char('.'));
    const QString withoutExtension = dot > nameStart ? sequencePath.left(dot) : sequencePath;
    return withoutExtension + QStringLiteral(".UQF");
}

void loadPresetEvents(frmPlayBackControl &playback, const QString &sequencePath)
{
    // A new cuelist starts from the events of its companion file, not from those of the
    // cuelist it replaces, and the programming panel edits that list; a cuelist without a
    // companion has no events. The events read are then played into their steps again
    // with the levels their presets and the fixtures' profiles give now, so that an edited
    // preset changes every sequence that uses it.
    clsPalettePreset &presets = playback.palettePreset();
    presets.myPlayback = playback.myPlaybackNumber;
    presets.deskLink = &deskPresets();
    const QString companion = companionPath(sequencePath);
    if (!tables::fileExists(companion)) {
        presets.myEventCollection = std::make_shared<EventCollection>();
        Main::instance().eventCollection = presets.myEventCollection;
        return;
    }
    QString error;
    std::optional<EventCollection> events = presetevents::readFile(companion, &error);
    presets.myEventCollection
        = std::make_shared<EventCollection>(events ? std::move(*events) : EventCollection {});
    if (!events) {
        // The sequence itself plays; its events are not taken from a file that cannot be
        // read, and the panel keeps the list it edits.
        frmPlayBackManager::instance().reportToOperator(QStringLiteral("Sequence Not Recognized ") + error);
        return;
    }
    Main::instance().eventCollection = presets.myEventCollection;
    // The replayed levels are the sequence as its files give it, not a change by hand: the
    // playback is not listed as altered for them.
    const bool altered = playback.alteredPlayback;
    const QString alias = playback.livePlaybackName;
    presets.updatePresetIntoChaser(playback.myPlaybackNumber);
    playback.alteredPlayback = altered;
    playback.livePlaybackName = alias;
}

} // namespace playbackseq

namespace {

// The channels the playback's own tables cover; the desk's count unless the tables were
// sized before the desk grew.
int32_t channelsCovered(const frmPlayBackControl &p)
{
    return std::min(
        {desk().channelCount, p.cuelist().channels(), p.engine().channels(), p.cuelist().levelChannels()});
}

int32_t roundedLevel(double level)
{
    return static_cast<int32_t>(std::clamp(basic::roundHalfEven(level), -1.0e9, 1.0e9));
}

} // namespace

void frmPlayBackControl::refreshPlaybackChannels()
{
    if (iAmLivePlayback || alteredPlayback)
        newRefreshPlaybackChannels();
    else
        oldrefreshPlaybackChannels();
}

void frmPlayBackControl::newRefreshPlaybackChannels()
{
    DeskState &d = desk();
    const int32_t channels = channelsCovered(*this);
    const int32_t steps = std::min(cuelist_.stepCount(), cuelist_.upperStep());
    const auto me = static_cast<int16_t>(myPlaybackNumber);
    const auto take = [&](int32_t c) {
        d.channelOwnerPlayback[c] = me;
        cuelist_.setInSequence(c, true);
    };
    for (int32_t i = 1; i <= steps; ++i) {
        for (int32_t c = 1; c <= channels; ++c) {
            if (d.spotlightChannel[c])
                continue;
            const bool showsNow = !d.channelFade[c] && i == cuelist_.currentStep();
            if (cuelist_.level(c, i) > 0) {
                if (d.channelOwnerPlayback[c] == 0 || iAmLivePlayback || alteredPlayback)
                    take(c);
                // Only a channel that is this playback's is put on stage: another
                // playback's output is never written over.
                if (d.channelOwnerPlayback[c] == me) {
                    d.loneChannel[c] = false;
                    if (showsNow)
                        d.dmxLevels[c] = roundedLevel(engine_.runningLevel(c));
                }
            }
            if (engine_.runningLevel(c) > 0 && d.channelOwnerPlayback[c] == 0) {
                take(c);
                if (showsNow)
                    d.dmxLevels[c] = roundedLevel(engine_.runningLevel(c));
                d.loneChannel[c] = false;
            }
        }
    }
}

void frmPlayBackControl::oldrefreshPlaybackChannels()
{
    if (engine_.stopAndClearAfterFadeOut())
        return;
    if (!tables::fileExists(theSequenceFilename)) {
        newRefreshPlaybackChannels();
        return;
    }
    auto &manager = frmPlayBackManager::instance();
    QByteArray bytes;
    QString error;
    // An unreadable file ends the refresh as a vanished one does: nothing is taken.
    if (!safefile::readAll(theSequenceFilename, bytes, &error))
        return;
    const SequenceResult<SequenceFile> decoded = decodeSequence(bytes);
    if (!decoded) {
        manager.reportToOperator(QStringLiteral("Sequence Not Recognized ") + decoded.error);
        return;
    }
    const SequenceFile &file = *decoded.value;
    try {
        DeskState &d = desk();
        const auto n = static_cast<int32_t>(file.steps.size());
        cuelist_.setUniverseCount(file.universeCount);
        if (file.universeCount > playbackseq::deskUniverses())
            manager.reportToOperator(playbackseq::missingUniversesText(file.universeCount));
        if (n > 0 && n != cuelist_.stepCount()) {
            cuelist_.setStepCount(n);
            growStepTables(n + 1);
        }
        const int32_t channels = channelsCovered(*this);
        const int32_t steps = std::min({cuelist_.stepCount(), n, cuelist_.upperStep()});
        const auto me = static_cast<int16_t>(myPlaybackNumber);
        const bool running = engine_.timerStatus() != 0;
        SequenceClaims rules(myPlaybackNumber, playbackPriority,
            [](int32_t owner) { return frmPlayBackManager::instance().reportPlayBackPriority(owner); });
        for (int32_t u = 0; u < file.universeCount; ++u) {
            const int32_t first = u * DeskState::kUniverseSize;
            const int32_t last = std::min(first + DeskState::kUniverseSize, channels);
            for (int32_t j = 1; j <= steps; ++j) {
                const QByteArray &levels = file.steps[size_t(j - 1)].levels;
                for (int32_t c = first + 1; c <= last; ++c) {
                    const int32_t level = static_cast<uint8_t>(levels[c - 1]);
                    if (std::as_const(d).channelAttribute[c] == u"none" || level == cuelist_.level(c, j))
                        continue;
                    const bool owned = d.channelOwnerPlayback[c] == me;
                    if (!(level != 0 || owned) || !rules.priorityPasses(d.channelOwnerPlayback[c])
                        || SequenceClaims::standAlone(d, c) || (d.loneChannel[c] && !alteredPlayback))
                        continue;
                    d.loneChannel[c] = false;
                    // A fade channel of a running engine gets there by its own fade.
                    const bool showsNow = j == cuelist_.currentStep() && !(running && d.channelFade[c]);
                    if (showsNow && owned) {
                        engine_.takeLevel(c, static_cast<float>(level));
                        if (!d.playbackBlackoutFlag[c])
                            d.dmxLevels[c] = roundedLevel(
                                static_cast<double>(static_cast<float>(level) * engine_.outputFactor(c)));
                    }
                    cuelist_.setLevel(c, j, level);
                    if (showsNow && d.channelOwnerPlayback[c] != 0 && !owned)
                        engine_.takeLevel(c, static_cast<float>(level));
                }
            }
            const bool marked = size_t(u) >= file.maskMarked.size() || file.maskMarked[size_t(u)];
            if (!marked)
                continue;
            for (int32_t c = first + 1; c <= last; ++c) {
                if (static_cast<uint8_t>(file.ownedChannels[c - 1]) != 255
                    || !rules.priorityPasses(d.channelOwnerPlayback[c]))
                    continue;
                d.channelOwnerPlayback[c] = me;
                d.dmxLevels[c]
                    = roundedLevel(static_cast<double>(engine_.runningLevel(c) * engine_.outputFactor(c)));
            }
        }
        playbackseq::loadPresetEvents(*this, theSequenceFilename);
        blackOutMyControlledShutters(true, Main::instance().returnGrandBlackoutState(), false, false);
    } catch (const std::exception &e) {
        manager.reportToOperator(QStringLiteral("Sequence Not Recognized ") + describeError(e));
    }
}

} // namespace quill
