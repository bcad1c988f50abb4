#pragma once

#include "effects/matrix/model/MatrixMirror.h"
#include "engine/model/OutputClock.h"

#include <QString>
#include <cstdint>

namespace quill {
class PlaybackSteps;
}

namespace quill::matrix {

// The pixel-matrix editor's live mirror as the output clock runs it: at every tick, while
// the editor is shown, the cells of the chosen matrix in their live colours and the step of
// the current playback. It is registered with the clock once, when the desk is put
// together, and keeps the chosen matrix itself, so a window made again finds the matrix
// chosen before and goes on mirroring it. The editor paints what the last tick left.
class MatrixMirrorRunner {
public:
    MatrixMirrorRunner(OutputClock &clock, const PlaybackSteps &steps);

    // The matrix drawn (the editor's choice; empty: none).
    void setMatrix(const QString &name) { matrix_ = name; }
    const QString &matrix() const { return matrix_; }
    // Whether the editor is on the screen: the mirror works only then.
    void setShown(bool shown) { shown_ = shown; }
    bool shown() const { return shown_; }

    // One output tick.
    void outputTick();
    const MatrixMirror &mirror() const { return mirror_; }
    // The ticks that ran since the desk was put together.
    int64_t ticks() const { return ticks_; }

private:
    const PlaybackSteps &steps_;
    QString matrix_;
    bool shown_ = false;
    int64_t ticks_ = 0;
    MatrixMirror mirror_;
    ClockChore<MatrixMirrorRunner> chore_;
};

} // namespace quill::matrix
