#pragma once

#include "effects/audio/model/SoundInputRunner.h"

#include <functional>

namespace quill {

class SoundToMatrixRunner;

// The sound input's exits into the running desk: the spectrum to the playbacks' sound-to-
// matrix effects (handed to their runner on the output clock), the tempo to their fade
// times, each beat to the scheduler's hook and the desk's auto-pilot, the lamp to the
// desk's "Tap Sync".
class DeskSoundToLight final : public SoundToLightDesk {
public:
    void sendAudioDataToPlaybacks(const std::vector<float> &spectrum) override;
    void setFadeTime(int32_t bpm) override;
    void beat() override;
    void showTapLamp(bool lit, const QString &caption) override;

    // Where the scheduler takes beats (a beat moves its selected row on when its beat
    // triggering is on); it sets this when it loads, and nothing is called before.
    std::function<void()> schedulerBeat;
    // Where the spectrum goes: the playbacks' effects draw it at the next output tick.
    SoundToMatrixRunner *matrices = nullptr;
};

} // namespace quill
