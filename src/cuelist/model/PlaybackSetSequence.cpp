// The playbacks' sequence files: a playback loads and saves its sequence on the set, with
// or without a window showing it.
#include "cuelist/model/PlaybackSet.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/SafeFile.h"
#include "cuelist/model/PlaybackEntryClaims.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/SequenceClaims.h"
#include "cuelist/model/SequenceFile.h"
#include "cuelist/model/SequencePanel.h"
#include "engine/model/TicksWhileWaiting.h"
#include "palettes/model/PresetEventFile.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace quill {

namespace {

int32_t deskUniverses()
{
    return desk().channelCount / DeskState::kUniverseSize;
}

bool isAttribute(const QString &attribute, const char *prefix)
{
    return attribute.startsWith(QLatin1String(prefix));
}

const QString kNotRecognized = QStringLiteral("Sequence Not Recognized ");

// A name the open dialog leaves when nothing was chosen, or no name at all: nothing to
// load and nothing to tell.
bool isBadFileName(const QString &name)
{
    return name.trimmed().isEmpty() || name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

void tell(QStringList *told, const QString &text)
{
    if (told)
        told->append(text);
}

bool refuse(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

void PlaybackSet::beginSequence(Entry &p, const QString &path)
{
    desk().currentPlayback = p.number;
    p.altered = false;
    p.liveName.clear();
    p.engine.dropFadeOut();
    p.sequenceFile = path;
}

void PlaybackSet::takeTrigger(Entry &p, int32_t type)
{
    if (type == 1) {
        p.triggerOption = 0;
        p.engine.changeOption(&PlaybackOptions::autoAdvance, true);
    } else if (type == 0) {
        p.triggerOption = 1;
        p.engine.changeOption(&PlaybackOptions::autoAdvance, false);
    } else if (type == 2) {
        p.triggerOption = 2;
        p.engine.changeOption(&PlaybackOptions::autoAdvance, true);
        p.engine.changeOption(&PlaybackOptions::useSequenceFadeTime, false);
    }
    if (p.handler)
        p.handler->triggerTaken(type);
    // Audio: the fader follows the tapped tempo now, and the tempo's fade time is taken
    // again at the next beat.
    if (type == 2) {
        playbacklevels::takeTempo(p, p.tapTempo.myBpm());
        p.applyBpmFadeTime = true;
    }
}

void PlaybackSet::useStoredFadeTimes(Entry &p)
{
    const int32_t upper = p.cuelist.upperStep();
    for (int32_t s = 1; s <= upper; ++s) {
        p.cuelist.setFadeUpTime(s, p.cuelist.storedFadeUpTime(s));
        p.cuelist.setFadeDownTime(s, p.cuelist.storedFadeDownTime(s));
    }
}

void PlaybackSet::takeSequence(
    Entry &p, const SequenceFile &file, int32_t crossFade, const std::function<int32_t(int32_t)> &priorityOf)
{
    DeskState &d = desk();
    Cuelist &cuelist = p.cuelist;
    PlaybackEngine &engine = p.engine;
    const auto n = static_cast<int32_t>(file.steps.size());
    cuelist.setUniverseCount(file.universeCount);
    cuelist.setStepCount(n);
    if (n > 0) {
        // Room for a few steps more than the file holds, for the steps recorded next.
        cuelist.resize(n + 6, d.channelCount);
        engine.resizeChannels(d.channelCount);
    }
    if (cuelist.upperStep() < n)
        throw DeskError(QStringLiteral("The cuelist has no room for %1 steps").arg(n));
    // The panel's desk-wide step tables keep the step times as well, in this playback's
    // own column whatever its number.
    sequencePanel().sizeStepTables();

    // The flag also decides below whether the extended records are read.
    engine.changeOption(&PlaybackOptions::useSequenceFadeTime, file.useSequenceFadeTime);
    if (file.useSequenceFadeTime)
        useStoredFadeTimes(p);
    if (p.handler)
        p.handler->sequenceFadeTimeTaken(file.useSequenceFadeTime);
    engine.changeOption(&PlaybackOptions::useMotionfade, file.useMotionfade);
    sequencePanel().showMotionFade(file.useMotionfade);
    if (p.handler)
        p.handler->motionfadeTaken(file.useMotionfade);

    // A block beyond the desk's channels is never read into the channel tables.
    const int32_t channels = std::min({d.channelCount, cuelist.channels(), cuelist.levelChannels()});
    SequenceClaims claims(p.number, p.priority, priorityOf);
    for (int32_t u = 0; u < file.universeCount; ++u) {
        const int32_t first = u * DeskState::kUniverseSize;
        const int32_t last = std::min(first + DeskState::kUniverseSize, channels);
        for (int32_t j = 1; j <= n; ++j) {
            const SequenceStep &s = file.steps[size_t(j - 1)];
            for (int32_t c = first + 1; c <= last; ++c)
                claims.stepClaim(cuelist, c, j, static_cast<uint8_t>(s.levels[c - 1]));
        }
        const bool marked = size_t(u) >= file.maskMarked.size() || file.maskMarked[size_t(u)];
        if (marked) {
            for (int32_t c = first + 1; c <= last; ++c)
                if (static_cast<uint8_t>(file.ownedChannels[c - 1]) == 255)
                    claims.maskClaim(cuelist, c);
        }
    }
    for (int32_t j = 1; j <= n; ++j) {
        const SequenceStep &s = file.steps[size_t(j - 1)];
        cuelist.setSceneName(j, s.sceneName);
        cuelist.setStepTime(j, s.stepTime > 0 ? s.stepTime : 0.5f);
    }
    if (crossFade == 0) {
        PlaybackOptions options = engine.options();
        options.fadeFromCurrentScene = file.fadeFromCurrentScene;
        if (options.fadeFromCurrentScene) {
            options.fadeFromCurrentFadeUpTime = file.fadeFromCurrentFadeUpTime;
            options.fadeFromCurrentFadeDownTime
                = static_cast<float>(basic::val(file.fadeFromCurrentFadeDownText));
            cuelist.setFadeUpTime(0, options.fadeFromCurrentFadeUpTime);
            cuelist.setFadeDownTime(0, options.fadeFromCurrentFadeDownTime);
            options.overRideCrossFadeTimes = false;
        }
        engine.applyOptions(options);
    } else if (crossFade == 1) {
        engine.changeOption(&PlaybackOptions::fadeFromCurrentScene, true);
    }

    for (int32_t j = 1; j <= n; ++j) {
        const SequenceStep &s = file.steps[size_t(j - 1)];
        cuelist.setCommand(j, QString());
        // A file of an older desk, or one whose steps' own times are not used, keeps the
        // times, jumps and waits the steps had.
        if (s.hasStepTimes && file.useSequenceFadeTime) {
            cuelist.setFadeUpTime(j, s.fadeUpTime);
            cuelist.setStoredFadeUpTime(j, s.fadeUpTime);
            cuelist.setFadeDownTime(j, s.fadeDownTime);
            cuelist.setStoredFadeDownTime(j, s.fadeDownTime);
            cuelist.setDelayUpTime(j, s.delayUpTime);
            cuelist.setDelayDownTime(j, s.delayDownTime);
            cuelist.setFollowTime(j, s.followTime);
            cuelist.setNextScene(j, s.nextScene);
            cuelist.setWaitForGo(j, s.waitForGo);
            cuelist.setCommand(j, s.command);
        }
        sequencePanel().takeStepTimes(p.number, j,
            {cuelist.storedFadeUpTime(j), cuelist.storedFadeDownTime(j), cuelist.delayUpTime(j),
                cuelist.delayDownTime(j), cuelist.followTime(j), cuelist.nextScene(j)});
    }

    takeTrigger(p, triggerTypeOf(file.triggerText));
    cuelist.setCurrentStep(0);
    takeOverHighPriorityChannels(p);
}

bool PlaybackSet::loadSequence(
    Entry &p, const QString &path, int32_t crossFade, QString *error, QStringList *told)
{
    if (isBadFileName(path))
        return refuse(error, QString());
    if (!tables::fileExists(path))
        return refuse(error,
            QStringLiteral(" The sequence button file named ") + path
                + QStringLiteral(
                    " has been renamed, deleted, or moved. Please redo Multi Button to fix this issue."));
    QByteArray bytes;
    QString readError;
    if (!safefile::readAll(path, bytes, &readError))
        return refuse(error, kNotRecognized + readError);
    const auto startLoading = [&] {
        beginSequence(p, path);
        p.presets.myPlayback = p.number;
        p.live = false;
    };
    if (bytes.isEmpty()) {
        startLoading();
        return refuse(error, QString());
    }
    const SequenceResult<SequenceFile> decoded = decodeSequence(bytes);
    if (!decoded)
        return refuse(error, kNotRecognized + decoded.error);
    const SequenceFile &file = *decoded.value;
    if (file.universeCount > deskUniverses())
        tell(told, playbackentry::missingUniversesText(file.universeCount));
    try {
        startLoading();
        takeSequence(p, file, crossFade, [this](int32_t owner) { return priorityOf(owner); });
        takePresetEvents(p, path, told);
    } catch (const std::exception &e) {
        return refuse(error, kNotRecognized + describeError(e));
    }
    // Loaded under the grand blackout, the playback starts dark, shown or not; the switch
    // is a playback blackout like any other, and a real-time recording keeps its row.
    playbackentry::holdUnderGrandBlackout(p);
    return true;
}

QString PlaybackSet::companionPath(const QString &sequencePath)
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

void PlaybackSet::takePresetEvents(Entry &p, const QString &sequencePath, QStringList *told)
{
    // A new cuelist starts from the events of its companion file, not from those of the
    // cuelist it replaces, and the programming panel edits that list; a cuelist without a
    // companion has no events. The events read are then played into their steps again
    // with the levels their presets and the fixtures' profiles give now, so that an edited
    // preset changes every sequence that uses it.
    clsPalettePreset &presets = p.presets;
    presets.myPlayback = p.number;
    const QString companion = companionPath(sequencePath);
    if (!tables::fileExists(companion)) {
        presets.myEventCollection = std::make_shared<EventCollection>();
        sequencePanel().editPresetEvents(presets.myEventCollection);
        return;
    }
    QString readError;
    std::optional<EventCollection> events = presetevents::readFile(companion, &readError);
    presets.myEventCollection
        = std::make_shared<EventCollection>(events ? std::move(*events) : EventCollection {});
    if (!events) {
        // The sequence itself plays; its events are not taken from a file that cannot be
        // read, and the panel keeps the list it edits.
        tell(told, kNotRecognized + readError);
        return;
    }
    sequencePanel().editPresetEvents(presets.myEventCollection);
    // The replayed levels are the sequence as its files give it, not a change by hand: the
    // playback is not listed as altered for them.
    const bool altered = p.altered;
    const QString liveName = p.liveName;
    presets.updatePresetIntoChaser(p.number);
    p.altered = altered;
    p.liveName = liveName;
}

int32_t PlaybackSet::priorityOf(int32_t playbackNumber) const
{
    const Entry *owner = withNumber(playbackNumber);
    return owner ? owner->priority : 0;
}

SequenceFile PlaybackSet::sequenceFileOf(const Entry &p, int32_t saveMode, const QString &homePlayback,
    const QString &triggerText, std::vector<int32_t> *released)
{
    const DeskState &d = desk();
    const Cuelist &cuelist = p.cuelist;
    const PlaybackEngine &engine = p.engine;
    const int32_t universes = deskUniverses();
    const int32_t steps = cuelist.stepCount();
    if (steps < 0 || steps > cuelist.upperStep())
        throw DeskError(QStringLiteral("the cuelist's %1 steps are not all in memory").arg(steps));
    if (steps > seqfile::kMaxSteps)
        throw DeskError(QStringLiteral("a sequence file holds at most %1 steps, the cuelist has %2")
                            .arg(seqfile::kMaxSteps)
                            .arg(steps));

    SequenceFile f;
    f.universeCount = universes;
    f.useSequenceFadeTime = engine.useSequenceFadeTime();
    f.useMotionfade = engine.useMotionfade();
    f.homePlayback = homePlayback;
    f.fadeFromCurrentScene = engine.fadeFromCurrentScene();
    f.fadeFromCurrentFadeUpTime = engine.fadeFromCurrentFadeUpTime();
    f.fadeFromCurrentFadeDownText
        = QString::number(static_cast<double>(engine.fadeFromCurrentFadeDownTime()), 'g', 7);
    f.triggerText = triggerText;

    const qsizetype bytes = qsizetype(universes) * DeskState::kUniverseSize;
    const int32_t channels = std::min<int32_t>(static_cast<int32_t>(bytes), cuelist.levelChannels());
    const auto me = static_cast<int16_t>(p.number);
    std::vector<int32_t> stored; // the channels whose levels go into the file
    f.ownedChannels = QByteArray(bytes, '\0');
    for (int32_t c = 1; c <= channels; ++c) {
        // A channel of this sequence that another playback has taken on stage since stays
        // in it: left out, a sequence built before a later one took its channels (a
        // gradient before a text on the same matrix) would be saved dark. A channel let go
        // (no owner) stays out.
        const int16_t owner = d.channelOwnerPlayback[c];
        const bool mine = owner == me;
        if (!mine && (owner <= 0 || c > cuelist.channels() || !cuelist.inSequence(c)))
            continue;
        const bool panTilt
            = isAttribute(d.channelAttribute[c], "pan") || isAttribute(d.channelAttribute[c], "tilt");
        const bool kept = saveMode == 1 ? panTilt : saveMode == 2 ? !panTilt : true;
        if (!kept) {
            if (released && mine)
                released->push_back(c);
            continue;
        }
        stored.push_back(c);
        f.ownedChannels[c - 1] = static_cast<char>(255);
    }
    f.steps.resize(size_t(steps));
    for (int32_t j = 1; j <= steps; ++j) {
        SequenceStep &s = f.steps[size_t(j - 1)];
        s.levels = QByteArray(bytes, '\0');
        // A level is a byte in the file; a stored level above 255 (a capture made at a low
        // dimmer) is kept as full.
        for (const int32_t c : stored)
            s.levels[c - 1] = static_cast<char>(std::clamp(cuelist.level(c, j), 0, 255));
        s.sceneName = cuelist.sceneName(j);
        s.stepTime = cuelist.stepTime(j);
        s.fadeUpTime = cuelist.fadeUpTime(j);
        s.fadeDownTime = cuelist.fadeDownTime(j);
        s.delayUpTime = cuelist.delayUpTime(j);
        s.delayDownTime = cuelist.delayDownTime(j);
        s.followTime = cuelist.followTime(j);
        s.nextScene = cuelist.nextScene(j);
        s.waitForGo = cuelist.waitForGo(j);
        s.command = cuelist.command(j);
    }
    return f;
}

bool PlaybackSet::saveSequence(
    Entry &p, const QString &path, const SaveOptions &options, QString *error, QStringList *told)
{
    DeskState &d = desk();
    const QString triggerText = storedTriggerText(p, options.autoPlay);
    std::vector<int32_t> released;
    try {
        const SequenceFile file
            = sequenceFileOf(p, options.saveMode, options.homePlayback, triggerText, &released);
        // The file is written whole to a temporary file and put in place of the old one
        // only when complete: a failed save keeps the old file, and the playback, as they
        // were.
        QString writeError;
        if (!writeSequenceFile(path, file, &writeError))
            return refuse(error,
                kNotRecognized
                    + QStringLiteral("The sequence file %1 could not be written: %2").arg(path, writeError));
    } catch (const std::exception &e) {
        return refuse(error, kNotRecognized + describeError(e));
    }
    for (const int32_t c : released)
        d.channelOwnerPlayback[c] = 0;
    takeSavedTrigger(p, triggerText.toInt());
    d.sequenceCreated = false;
    // The cuelist's own preset events go to the companion beside the file, whichever
    // playback the panel last edited.
    const QString companion = companionPath(path);
    const std::shared_ptr<EventCollection> &events = p.presets.myEventCollection;
    QString eventsError;
    std::vector<QString> shortened;
    if (!presetevents::writeFile(companion, events ? *events : EventCollection {}, p.cuelist.stepCount(),
            &eventsError, &shortened))
        tell(told, QStringLiteral("Error Saving File ") + eventsError);
    else
        for (const QString &name : shortened)
            tell(told, presetevents::shortenedEventNotice(name, companion));
    p.sequenceFile = path;
    return true;
}

bool PlaybackSet::saveStartSettings(const Entry &p, QString *error)
{
    const QString &path = p.sequenceFile;
    if (!tables::fileExists(path))
        return true;
    QByteArray bytes;
    // A file that is locked or gone by now ends the rewrite; the desk goes on.
    if (!safefile::readAll(path, bytes))
        return false;
    try {
        const SequenceResult<SequenceShape> shape = decodeSequenceShape(bytes);
        if (!shape)
            throw DeskError(shape.error);
        // The file's extended and final records are kept, so its steps and blocks must be
        // the cuelist's and the desk's; otherwise the file is left as it is.
        const int32_t steps = p.cuelist.stepCount();
        if (shape.value->stepCount != steps || shape.value->universeCount != deskUniverses())
            throw DeskError(
                QStringLiteral("the file holds %1 steps in %2 universes, the playback %3 steps in %4 "
                               "universes; the start settings were not saved")
                    .arg(shape.value->stepCount)
                    .arg(shape.value->universeCount)
                    .arg(steps)
                    .arg(deskUniverses()));
        const QString trigger = p.triggerOption == 0 ? QStringLiteral("1")
            : p.triggerOption == 2                   ? QStringLiteral("2")
                                                     : QStringLiteral("0");
        const QByteArray rewritten
            = encodeSequence(sequenceFileOf(p, 0, QString::number(p.number), trigger, nullptr));
        const qsizetype stepAndMaskBytes
            = qsizetype(shape.value->universeCount) * (steps + 1) * seqfile::kRecordSize;
        bytes.replace(0, stepAndMaskBytes, rewritten.left(stepAndMaskBytes));
        QString writeError;
        if (!writeAtomicallyTicking(path, bytes, &writeError))
            throw DeskError(
                QStringLiteral("The sequence file %1 could not be written: %2").arg(path, writeError));
        return true;
    } catch (const std::exception &e) {
        return refuse(error, kNotRecognized + describeError(e));
    }
}

void PlaybackSet::takeSavedTrigger(Entry &p, int32_t type)
{
    // Taking Audio has switched the steps' own times off; the stored trigger runs them
    // with their own times again, whichever it is.
    takeTrigger(p, type);
    p.engine.changeOption(&PlaybackOptions::useSequenceFadeTime, true);
    useStoredFadeTimes(p);
    if (p.handler)
        p.handler->sequenceFadeTimeTaken(true);
}

int16_t PlaybackSet::triggerType(const Entry &p)
{
    const bool advances = p.engine.autoAdvance();
    if (p.triggerOption == 0 && advances)
        return 1;
    if (p.triggerOption == 1 && !advances)
        return 3;
    if (p.triggerOption == 2 && advances)
        return 2;
    return 0;
}

QString PlaybackSet::storedTriggerText(const Entry &p, const QString &autoPlay)
{
    // A save that names no trigger (the shutdown, the preset rebuild, the desk) keeps the
    // playback's own: storing Audio there would turn a cuelist that waits for GO into one
    // that runs on the beat at the next show.
    QString wanted = autoPlay;
    if (wanted.isEmpty()) {
        const int16_t current = triggerType(p);
        wanted = current == 1 ? QStringLiteral("1")
            : current == 3    ? QStringLiteral("0")
                              : QStringLiteral("2");
    }
    return wanted == u"1" ? QStringLiteral("1") : wanted == u"0" ? QStringLiteral("0") : QStringLiteral("2");
}

void PlaybackSet::takeOverHighPriorityChannels(const Entry &p)
{
    if (p.priority != 10)
        return;
    DeskState &d = desk();
    const auto me = static_cast<int16_t>(p.number);
    const int32_t channels = d.channelCount;
    const int32_t fixtures
        = std::min<int32_t>({d.fixtureCount, d.fixtureProfileSlot.upper(), d.fixtureStartChannel.upper()});
    for (int32_t f = 1; f <= fixtures; ++f) {
        const int32_t slot = d.fixtureProfileSlot[f];
        // A fixture without a profile, or one with no channels, is passed over.
        if (slot < 1 || slot > d.profileSlotCount() || !d.fixtureProfiles[size_t(slot)])
            continue;
        const int32_t n = d.fixtureProfiles[size_t(slot)]->ChannelsUsed;
        const int32_t start = d.fixtureStartChannel[f];
        if (n <= 0 || start < 1)
            continue;
        const int32_t end = std::min(start + n - 1, channels);
        int32_t owned = 0;
        for (int32_t c = start; c <= end; ++c)
            if (d.channelOwnerPlayback[c] == me)
                ++owned;
        if (static_cast<double>(owned) / n > 0.35) {
            for (int32_t c = start; c <= end; ++c)
                d.channelOwnerPlayback[c] = me;
        }
    }
}

} // namespace quill
