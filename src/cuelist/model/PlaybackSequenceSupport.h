#pragma once

#include "cuelist/model/PlaybackEngine.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <exception>

// What the playback window's sequence reader, writer, refresh and recording share: the
// claim rules by priority, the registry's answers for the engine and a few small helpers.
// Internal to src/cuelist.
namespace quill {

class frmPlayBackControl;
struct DeskState;

namespace playbackseq {

// Universes the desk has now (channelCount / 512).
int32_t deskUniverses();
// Told when a file holds more universe blocks than the desk has universes; the blocks the
// desk has are still used.
QString missingUniversesText(int32_t fileUniverses);

// The sequence file's preset-event companion: the same path with ".UQF" for extension.
QString companionPath(const QString &sequencePath);
// Reads the companion's preset events into the playback's preset engine and applies
// them to its steps.
void loadPresetEvents(frmPlayBackControl &playback, const QString &sequencePath);

// The rules by which a playback takes channels: its priority must be at least that of the
// channel's owner (a free channel has priority 0), and a stand-alone (spotlight) channel is
// taken only while a playback blackout is what holds it dark. The owners' priorities are
// asked of the main window once per owner, so one object serves one pass over the
// channels and must not outlive a change of priority.
class ClaimRules {
public:
    explicit ClaimRules(const frmPlayBackControl &playback);

    bool priorityPasses(int32_t owner);
    static bool standAlone(const DeskState &d, int32_t channel);

    // The claim for one level of a step record read from a file: stores it and takes the
    // channel, stores 0 without taking it, or leaves both alone.
    void stepClaim(frmPlayBackControl &playback, int32_t channel, int32_t step, int32_t level);
    // The claim of a 255 in a mask record: takes the channel when the priority allows.
    void maskClaim(frmPlayBackControl &playback, int32_t channel);

private:
    int32_t playback_ = 0;
    int32_t priority_ = 0;
    QHash<int32_t, int32_t> ownerPriorities_;
};

// What the other playbacks hold and their priorities, as the registry of playback windows
// answers for the playback with number me.
class RegistryPlaybacks final : public OtherPlaybacks {
public:
    explicit RegistryPlaybacks(int32_t me)
        : me_(me)
    {
    }
    int32_t levelHeldFor(int32_t channel, bool &stacked) const override;
    int32_t priorityOf(int32_t playback) const override;

private:
    int32_t me_;
};

} // namespace playbackseq
} // namespace quill
