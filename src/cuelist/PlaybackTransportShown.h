#pragma once

#include "cuelist/model/PlaybackTransportOps.h"

#include <cstdint>

namespace quill {

class frmPlayBackControl;

// What a playback window shows of its entry's transport: the transition sliders and the
// mode strip, the Pause and blackout buttons' colours (the panel's too), the step labels;
// and the step advance with its neighbours, which the window carries out. Made with the
// window, and told by the transport operations through the entry.
class PlaybackTransportShown final : public PlaybackTransportView {
public:
    explicit PlaybackTransportShown(frmPlayBackControl &window)
        : window_(window)
    {
    }

    void advanceStep(int32_t keepLevels) override;
    void stepFadesComputed(const StepFades &fades) override;
    void liveFadeStarted(const LiveFade &fade) override;
    void pauseReleased() override;
    void runToggled(bool running) override;
    void cleared() override;
    void currentStepSet() override;
    void blackoutTaken(bool switched) override;
    int32_t blackoutColour() const override;
    bool shown() const override;
    void runningSequenceMarked(const QString &sequence) override;
    void sequenceLoaded() override;
    void captionChanged() override;
    void fadeOutEnding() override;
    void withdraw() override;

private:
    frmPlayBackControl &window_;
};

} // namespace quill
