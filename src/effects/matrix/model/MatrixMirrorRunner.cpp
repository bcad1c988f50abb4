/*
 * Ties the mirror to the pixel-matrix stage of the output clock: each tick hands it the current
 * playback's step, and a hidden editor leaves mirror and count untouched.
 */
#include "effects/matrix/model/MatrixMirrorRunner.h"

#include "core/DeskState.h"
#include "cuelist/model/PlaybackSteps.h"

namespace quill::matrix {

MatrixMirrorRunner::MatrixMirrorRunner(OutputClock &clock, const PlaybackSteps &steps)
    : steps_(steps)
    , chore_(clock, OutputClock::Stage::PixelMatrix, *this, &MatrixMirrorRunner::outputTick)
{
}

void MatrixMirrorRunner::outputTick()
{
    if (!shown_)
        return;
    const DeskState &d = desk();
    mirror_.tick(d, matrix_, steps_.returnCurrentStep(d.currentPlayback));
    ++ticks_;
}

} // namespace quill::matrix
