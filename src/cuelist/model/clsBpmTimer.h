#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace quill {

// The tap tempo of one playback: the tempo in beats per minute measured from the time
// between presses, as the mean of a ring of the last eight intervals. The time comes from
// the desk's clock (milliseconds).
//
// The tempo is always the mean of all eight slots, also before eight intervals have been
// measured: slots not measured since the last reset hold the seed (120, or the tempo of
// the reset), so each measured interval moves the tempo an eighth of the way towards it,
// from the first tap on as from the eighth. One stray tap never throws the tempo far.
class clsBpmTimer {
public:
    // The present tempo, rounded half to even when read.
    int32_t myBpm() const;
    void setMyBpm(int32_t bpm) { bpm_ = static_cast<float>(bpm); }

    // One press; fromWho is not used.
    void beatPressed(const char *fromWho = nullptr);
    // Seeds the tempo and every slot of the ring; the interval count and the last press
    // are kept.
    void resetBPM(float theBPM);

    int32_t tapCount() const { return tapCount_; }
    int32_t tapIndex() const { return tapIndex_; }
    int64_t lastTapTick() const { return lastTapTick_; }
    float tapBpm(int slot) const { return tapBpms_.at(static_cast<std::size_t>(slot)); }

private:
    float bpm_ = 1.0f;
    std::array<float, 8> tapBpms_ {120, 120, 120, 120, 120, 120, 120, 120};
    int32_t tapIndex_ = 0;
    int32_t tapCount_ = 0;
    int64_t lastTapTick_ = 0;
    // BEGIN tap tempo helpers
    // A press has started the clock. Kept apart from lastTapTick_, because the desk's
    // clock may well read 0 at the first press.
    bool pressed_ = false;
    // END tap tempo helpers
};

} // namespace quill
