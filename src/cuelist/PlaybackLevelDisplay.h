#pragma once

#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackLevels.h"

namespace quill {

// What a playback window and the programming panel show of the playback's levels and
// fade times: the dimmer and fade-time faders, the tempo, the transition sliders and the
// panel's fade boxes, as the operations on the window's entry change them. Owned by the
// window, and its entry's level view while the window exists.
class frmPlayBackControl::LevelDisplay final : public PlaybackLevelView {
public:
    explicit LevelDisplay(frmPlayBackControl &window)
        : w_(window)
    {
    }

    void dimmerShown(int32_t value) override;
    void fadeTimeFaderShown(int32_t value) override;
    void fadeTimeTaken(const FadeTimeTaken &taken) override;
    void tempoTapped(int32_t bpm) override;
    void fadeTimeFaderSet() override { w_.showFadetimeOnMain(); }
    void stepFadesComputed(const StepFades &fades) override { w_.transport->showStepFades(fades); }
    std::pair<int32_t, int32_t> fadeLengthsShown() const override;
    void crossfadeShown(int32_t fadeUpCount, int32_t fadeDownCount) override;
    void advanceStepShown() override { w_.advanceStep(0); }

private:
    frmPlayBackControl &w_;
};

} // namespace quill
