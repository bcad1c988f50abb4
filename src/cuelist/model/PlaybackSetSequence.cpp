// The playbacks' sequence files: a playback loads and saves its sequence on the set, with
// or without a window showing it.
#include "cuelist/model/PlaybackSet.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/SequenceClaims.h"
#include "cuelist/model/SequenceFile.h"

#include <algorithm>
#include <exception>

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
    // Audio takes the tempo's fade time at the next beat.
    if (type == 2)
        p.applyBpmFadeTime = true;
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
    if (p.handler)
        p.handler->stepTablesSized();

    // The flag also decides below whether the extended records are read.
    engine.changeOption(&PlaybackOptions::useSequenceFadeTime, file.useSequenceFadeTime);
    if (file.useSequenceFadeTime)
        useStoredFadeTimes(p);
    if (p.handler)
        p.handler->sequenceFadeTimeTaken(file.useSequenceFadeTime);
    engine.changeOption(&PlaybackOptions::useMotionfade, file.useMotionfade);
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
        if (p.handler)
            p.handler->stepTimesTaken(j);
    }

    takeTrigger(p, triggerTypeOf(file.triggerText));
    cuelist.setCurrentStep(0);
    takeOverHighPriorityChannels(p);
}

bool PlaybackSet::loadSequence(Entry &p, const QString &path, int32_t crossFade, QString *error)
{
    const SequenceResult<SequenceFile> read = readSequenceFile(path);
    if (!read) {
        if (error)
            *error = read.error;
        return false;
    }
    try {
        beginSequence(p, path);
        takeSequence(p, *read.value, crossFade, [this](int32_t owner) { return priorityOf(owner); });
        return true;
    } catch (const std::exception &e) {
        if (error)
            *error = describeError(e);
        return false;
    }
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
    const Entry &p, const QString &path, const QString &homePlayback, QString *error)
{
    try {
        return writeSequenceFile(
            path, sequenceFileOf(p, 0, homePlayback, storedTriggerText(p, QString())), error);
    } catch (const std::exception &e) {
        if (error)
            *error = describeError(e);
        return false;
    }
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
