/*
 * Keeps the chosen caption and colours and writes them into a playback as a step. The mode and the
 * scene string are both settled before the first call on the playback's steps, so a refusal
 * changes nothing there; the playback is started last, once the step is complete.
 */
#include "effects/audio/model/SoundToMatrixSetup.h"

#include "effects/audio/model/SoundToMatrixSceneString.h"

namespace quill {

std::optional<int32_t> SoundToMatrixSetup::mode() const
{
    return SoundToMatrixSceneString::modeOf(caption_);
}

void SoundToMatrixSetup::reset()
{
    caption_ = QString::fromLatin1(kNoEffect);
    front_ = kDefaultFront;
    back_ = kDefaultBack;
}

std::optional<SoundToMatrixSetup::Written> SoundToMatrixSetup::writeEffectStep(
    PlaybackSteps &steps, int32_t playback, const QString &matrixName) const
{
    const std::optional<int32_t> m = mode();
    if (!m)
        return std::nullopt;
    const std::optional<QString> scene = SoundToMatrixSceneString::build(*m, matrixName, front_, back_);
    if (!scene)
        return std::nullopt;
    if (steps.getMaxSteps(playback) == 0)
        steps.pressRecord(playback, true);
    // Read after pressRecord, so that a playback that was empty has its first step by now.
    const int32_t step = steps.returnCurrentStep(playback);
    steps.setSceneStringLong(playback, *scene, step);
    // Step 0 went into the current step, recorded first when there was none.
    const int32_t written = step != 0 ? step : steps.returnCurrentStep(playback);
    steps.updateDisplayData(playback);
    steps.SendMefadeTimeFromMain(playback, false);
    steps.playLoadedSequence(playback);
    return Written {*scene, written};
}

} // namespace quill
