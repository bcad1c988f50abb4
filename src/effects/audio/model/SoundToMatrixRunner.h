#pragma once

#include "effects/audio/model/SoundToMatrixEngine.h"
#include "engine/model/OutputClock.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace quill {

class BeatDetectEngine;
class SoundToMatrixRunner;

// A playback's sound-to-matrix effect: which matrix it draws on (its cells from the
// patch), its effect (modes 9 to 16 draw), its colours, and whether it runs. It is drawn
// by the desk's sound-to-matrix runner, on the output clock, for as long as it lives; its
// owner (the playback) configures it. GUI thread only.
class clsSoundToMatrix {
public:
    explicit clsSoundToMatrix(SoundToMatrixRunner &runner);
    ~clsSoundToMatrix();
    clsSoundToMatrix(const clsSoundToMatrix &) = delete;
    clsSoundToMatrix &operator=(const clsSoundToMatrix &) = delete;

    // The matrix is looked up in the patch as it is named.
    void setMatixName(const QString &name);
    const QString &myMatixName() const { return engine_.matrixName(); }
    void setMode(int32_t themode) { engine_.setMode(themode); }
    int32_t mode() const { return engine_.mode(); }
    void setFrontColor(int32_t colour) { engine_.setFrontColor(colour); }
    int32_t frontColor() const { return engine_.frontColor(); }
    void setBackColor(int32_t colour) { engine_.setBackColor(colour); }
    int32_t BackColor() const { return engine_.backColor(); }
    void setMyPlayback(int32_t thePlayback) { playback_ = thePlayback; }
    int32_t myPlayback() const { return playback_; }
    bool isActive() const { return active_; }
    // Going off from on darkens the matrix's colour channels that no playback holds.
    void setActive(bool on);
    // One block of the spectrum drawn into the live levels at once, while the effect is on,
    // with the sound input's sensitivity.
    void recieveAudioData(const std::vector<float> &theData);
    const SoundToMatrixEngine &engine() const { return engine_; }

private:
    friend class SoundToMatrixRunner;
    SoundToMatrixRunner *runner_;
    SoundToMatrixEngine engine_;
    int32_t playback_ = 0;
    bool active_ = false;
};

// The playbacks' sound-to-matrix effects on the output clock. The sound input hands over
// each block of spectrum it analyses; the next tick draws every block handed over since
// the last one, in order, into each active effect, so the bands move block by block as
// they always have and the levels leave with that tick's frame. The desk registers it
// ahead of the playbacks (show/DeskComposition.cpp), so the whole tick sees the levels as
// though they had come before it.
// The bands' divisor follows the sensitivity the operator set on the sound input, whether
// or not its window is made.
//
// The hand-over and the tick are both on the GUI thread (the capture's own thread ends at
// the sound input's poll, platform/model/AudioInput.h), so nothing here locks. A few blocks are
// held in fixed slots: a block comes every 46 ms or so and a tick at least every 99 ms,
// and were ticks to stop altogether only the newest blocks would wait. Nothing allocates
// once each slot has held a block.
class SoundToMatrixRunner : private OutputClock::Engine {
public:
    static constexpr size_t kBlocksHeld = 4;

    SoundToMatrixRunner(OutputClock &clock, const BeatDetectEngine &settings);
    ~SoundToMatrixRunner();
    SoundToMatrixRunner(const SoundToMatrixRunner &) = delete;
    SoundToMatrixRunner &operator=(const SoundToMatrixRunner &) = delete;

    // The sound input's block, drawn at the next tick; while no effect runs it is not kept.
    void takeBlock(const std::vector<float> &spectrum);
    size_t blocksWaiting() const { return count_; }
    // The sensitivity slider's value (1..1000) as the sound input keeps it.
    int32_t sensitivity() const;
    // The effects that live, in the order they were made.
    size_t effectCount() const { return effects_.size(); }
    // Blocks drawn on the ticks so far.
    int64_t blocksDrawn() const { return blocksDrawn_; }

private:
    friend class clsSoundToMatrix;
    void add(clsSoundToMatrix *effect);
    void remove(clsSoundToMatrix *effect);
    bool anyActive() const;
    void runTick() override;
    // Blocks waiting, or an effect running that the next block is for.
    bool hasWork() const override { return count_ > 0 || anyActive(); }

    OutputClock &clock_;
    const BeatDetectEngine &settings_;
    std::vector<clsSoundToMatrix *> effects_;
    std::array<std::vector<float>, kBlocksHeld> blocks_;
    size_t first_ = 0;
    size_t count_ = 0;
    int64_t blocksDrawn_ = 0;
};

} // namespace quill
