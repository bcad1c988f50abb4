#pragma once

#include <QString>
#include <cstdint>

namespace quill {

// The steps of the desk's playbacks as the generators that write into them see them:
// presets replayed into steps, movement shapes and waves, matrix frames. Each call names the
// playback by number; a number that names no playback reads as no steps, not running, level
// 0, and takes no write. The desk's own (engine/DeskPlaybackSteps.h) is the playback
// manager; tests put a table of levels in its place. Everything is called on the GUI thread.
class PlaybackSteps {
public:
    virtual ~PlaybackSteps() = default;

    virtual int32_t getMaxSteps(int32_t playback) const = 0;
    // The playback is that many steps long from now on (a shorter one drops its last steps).
    virtual void setMaxStepsValue(int32_t playback, int32_t steps) = 0;
    // The playback runs its steps as a chase.
    virtual bool getChaserFlag(int32_t playback) const = 0;
    // The level becomes the channel's level in that step; the playback stores it only where
    // it may take the channel, and a step past its last one lengthens it.
    virtual void recieveChaserValueData(int32_t channel, int32_t step, int32_t value, int32_t playback) = 0;
    virtual int32_t sendChaserValueFromPlayback(int32_t channel, int32_t step, int32_t playback) = 0;

    // The steps as a step command sees them (the sound-to-matrix step of the matrix
    // editor). A desk without that playback answers as for any other number it lacks:
    // no current step, no scene string, and nothing is recorded or played.
    // The step the playback stands on; 0 before its first step.
    virtual int32_t returnCurrentStep(int32_t playback) const;
    // The live levels of the channels it owns into its current step; with add a new step
    // first.
    virtual void pressRecord(int32_t playback, bool add);
    // The step's scene string (step 0: the current step, recorded first when there is
    // none), and read back.
    virtual void setSceneStringLong(int32_t playback, const QString &text, int32_t step);
    virtual QString sceneString(int32_t playback, int32_t step) const;
    // The playback's step grid redrawn, the panel's fade times given to its current step
    // (or all steps), and the playback played from its first step.
    virtual void updateDisplayData(int32_t playback);
    virtual void SendMefadeTimeFromMain(int32_t playback, bool allSteps);
    virtual void playLoadedSequence(int32_t playback);
};

// A desk without playbacks: what the foundation meets before the desk library gives its own.
PlaybackSteps &noPlaybackSteps();

} // namespace quill
