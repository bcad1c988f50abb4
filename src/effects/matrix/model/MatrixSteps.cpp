/*
 * Carries matrix frames into a playback's chaser steps and back. Both directions walk the steps,
 * then the fixtures, and find a fixture's colour by the same cell index, so the width must be the
 * one the frames were made with. Cells without a fixture are not written to the playback and
 * cannot be read back from it.
 */
#include "effects/matrix/model/MatrixSteps.h"

#include "effects/matrix/model/modGradient.h"

#include <memory>

namespace quill::matrix {
namespace {

int32_t cellOf(const MatrixFixture &f, int32_t width)
{
    // Row 1, column 2 at width 8 is cell 10. A negative column can still give a valid index (row
    // 1, column -1 gives 7), which is why the callers test column and row as well.
    return f.row * width + f.column;
}

} // namespace

bool writeFrames(PlaybackSteps &steps, int32_t playback, const ClsMatrix &store, int32_t width,
    const std::vector<MatrixFixture> &fixtures)
{
    const int32_t frames = store.Count();
    if (frames == 0)
        return false;
    // Sized once: the writes below would otherwise lengthen the sequence a step at a time.
    if (steps.getMaxSteps(playback) < frames)
        steps.setMaxStepsValue(playback, frames);
    for (int32_t f = 0; f < frames; ++f) {
        const FramePtr frame = store.GetFrame(f);
        const int32_t step = f + 1;
        for (const MatrixFixture &m : fixtures) {
            const int32_t cell = cellOf(m, width);
            // A fixture off the grid, or beyond the frame's end, shows black.
            const int32_t colour
                = frame && cell >= 0 && m.column >= 0 && m.row >= 0 ? frame->GetColor(cell) : 0;
            const Channels c = longToRGB(colour);
            // A black cell is written as zeros and not passed over, so levels from an earlier
            // generation do not stay in the step.
            if (m.red > 0)
                steps.recieveChaserValueData(m.red, step, c.red, playback);
            if (m.blue > 0)
                steps.recieveChaserValueData(m.blue, step, c.blue, playback);
            if (m.green > 0)
                steps.recieveChaserValueData(m.green, step, c.green, playback);
        }
    }
    return true;
}

ClsMatrix readFrames(
    PlaybackSteps &steps, int32_t playback, int32_t width, const std::vector<MatrixFixture> &fixtures)
{
    ClsMatrix store;
    const int32_t count = steps.getMaxSteps(playback);
    for (int32_t i = 1; i <= count; ++i) {
        auto frame = std::make_shared<ClsColours>();
        for (const MatrixFixture &m : fixtures) {
            const auto level = [&](int32_t channel) {
                return channel > 0 ? steps.sendChaserValueFromPlayback(channel, i, playback) : 0;
            };
            const int32_t red = level(m.red);
            const int32_t blue = level(m.blue);
            const int32_t green = level(m.green);
            const int32_t cell = cellOf(m, width);
            // A fixture left of or above the grid has its levels read but puts no colour in the
            // frame.
            if (m.column >= 0 && m.row >= 0 && cell >= 0)
                frame->SetColor(cell, rgb(red, green, blue));
        }
        // Stored even when no cell was set, so that frame i - 1 keeps matching step i.
        store.SetFrame(i - 1, frame);
    }
    return store;
}

} // namespace quill::matrix
