#pragma once

#include "core/DeskState.h"
#include "core/ShowFile.h"
#include "cuelist/model/SequenceFile.h"
#include "programming/Main.h"
#include "show/WindowRegistry.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace quill::bench {

// Patches the empty desk with one-channel dimmers on the first `fixtures` channels of the
// universes, as the patch writes them (label on the fixture's channel, profile name on every
// channel, alias, view), of one profile whose channel has the range "Dimmer 0-100%"; with
// `faded`, every dimmer fades in and out.
inline void patchDimmers(int32_t universes, int32_t fixtures, bool faded)
{
    int32_t channels = universes * DeskState::kUniverseSize;
    Main::instance().redimForMoreUniverses(channels);
    Main::instance().clear(1, channels, false);
    DeskState &d = desk();
    ClsFixture &dimmer = d.profile(1);
    dimmer.taken = true;
    dimmer.Name = QStringLiteral("Dimmer");
    dimmer.ChannelsUsed = 1;
    dimmer.setChannel_prop(1, QStringLiteral("dimmer"));
    dimmer.setProperties(1, 2, QStringLiteral("Dimmer 0-100%"));
    dimmer.setFrom(1, 2, 0);
    dimmer.setToo(1, 2, 255);
    d.profileCount = 1;
    for (int32_t c = 1; c <= fixtures; ++c) {
        const QString label = QStringLiteral("Dimmer %1").arg(c);
        d.setChannelAttribute(c, QStringLiteral("dimmer"));
        d.channelFixtureLabel[c] = label;
        d.channelFixtureType[c] = dimmer.Name;
        if (faded) {
            d.channelFade[c] = true;
            d.channelFadeOut[c] = true;
        }
        d.fixtureAlias[c] = label;
        d.fixtureIconTop[c] = -1200;
        d.fixtureIconLeft[c] = 100;
        d.fixtureView[c] = QStringLiteral("View 1");
    }
    d.fixtureCount = static_cast<int16_t>(fixtures);
}

// Writes the show of patchDimmers. The desk is left empty. False when the show writer
// failed (its message went to the dialogs).
inline bool writeDimmerShow(const QString &path, int32_t universes, int32_t fixtures, bool faded)
{
    resetDesk();
    patchDimmers(universes, fixtures, faded);
    const bool saved = showfile::saveShowFile(path);
    resetDesk();
    return saved;
}

// A sequence over the universes that owns `count` channels from channel index `first`
// (0-based) and crossfades them between two steps in a loop, odd channels up while even
// ones go down; step s is named stepName + s (1 and 2).
inline SequenceFile crossfadeSequence(
    int32_t universes, int32_t first, int32_t count, float fadeSeconds, const QString &stepName)
{
    const int32_t channels = universes * DeskState::kUniverseSize;
    SequenceFile f;
    f.universeCount = universes;
    f.useSequenceFadeTime = true;
    f.useMotionfade = true; // without it every step change cuts
    f.homePlayback = QStringLiteral("0");
    f.triggerText = QStringLiteral("1"); // Auto Trigger: the steps follow each other
    f.ownedChannels = QByteArray(channels, '\0');
    for (int32_t c = first; c < first + count; ++c)
        f.ownedChannels[c] = char(255);
    for (int s = 0; s < 2; ++s) {
        SequenceStep step;
        step.levels = QByteArray(channels, '\0');
        for (int32_t c = first; c < first + count; ++c)
            step.levels[c] = ((c & 1) == s) ? char(255) : char(0);
        step.sceneName = stepName + QString::number(s + 1);
        step.fadeUpTime = step.fadeDownTime = fadeSeconds;
        f.steps.push_back(step);
    }
    return f;
}

} // namespace quill::bench
