#pragma once

#include "cuelist/model/PlaybackSteps.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace quill {

// The matrix editor's Audio pane without its controls: the effect picked from its list,
// a front and a back colour, and the step of the current playback that carries them. The
// step's scene string starts the effect when the running playback enters the step (the
// playback's step-command executor reads it), so writing the step and playing the
// playback is all the preview does; the effect then draws on the matrix's cells from the
// live sound.
class SoundToMatrixSetup {
public:
    // The swatches' colours when the pane is set up: green in front, black behind.
    static constexpr int32_t kDefaultFront = 65280;
    static constexpr int32_t kDefaultBack = 0;
    static constexpr const char *kNoEffect = "Pick Audio Mode";

    // The effect list's pick: its text becomes the caption the step is made from.
    void pickEffect(const QString &caption) { caption_ = caption; }
    const QString &caption() const { return caption_; }
    // The effect number of the caption, nothing until an effect was picked.
    std::optional<int32_t> mode() const;
    void setFrontColor(int32_t colour) { front_ = colour; }
    void setBackColor(int32_t colour) { back_ = colour; }
    int32_t frontColor() const { return front_; }
    int32_t backColor() const { return back_; }
    // Back to the pane's defaults (a new set-up of the editor).
    void reset();

    struct Written {
        QString scene;
        int32_t step = 0; // the step it went into
    };
    // The step written into playback and the playback played: a playback without steps
    // records a first one, the scene string goes into its current step, the step takes
    // the panel's fade times. Nothing is written, and the playback is left as it was,
    // before an effect is picked or for a matrix name the scene string cannot carry (a
    // comma would shift the colours into the wrong fields).
    std::optional<Written> writeEffectStep(
        PlaybackSteps &steps, int32_t playback, const QString &matrixName) const;

private:
    QString caption_ = QString::fromLatin1(kNoEffect);
    int32_t front_ = kDefaultFront;
    int32_t back_ = kDefaultBack;
};

} // namespace quill
