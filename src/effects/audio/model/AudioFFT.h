#pragma once

#include <array>
#include <cstdint>

namespace quill {

// The sound input's 1,024-point transform: radix 2, decimation in time, in place, in
// single precision, with the rotating factor advanced by a sine recurrence (two sines a
// stage). Every intermediate result is stored as a float, and this file is compiled
// without contraction of floating-point operations: the beat thresholds were tuned on
// these very numbers, and a transform that rounds differently (a library FFT, a fused
// multiply-add) flips beat decisions at the threshold.
//
// Only the real parts are of use: bin k is the sum over n of input(n) cos(2 pi k n / 1024).
// The imaginary parts carry the sine sums with the sign opposite to the usual forward
// transform; nothing reads them.
class AudioFFT {
public:
    static constexpr int kPoints = 1024;
    static constexpr int kBits = 10;
    using Samples = std::array<int16_t, kPoints>;
    using Bins = std::array<float, kPoints>;

    AudioFFT();

    // The n low bits of i in reverse order.
    static int32_t reverseBits(int32_t i, int n);
    // Real parts into output; the imaginary parts stay in imaginary(). Allocates nothing.
    void computeFFT(const Samples &input, Bins &output);
    const Bins &imaginary() const { return fftImag_; }

private:
    std::array<int32_t, kPoints> bitReversalTable_ {};
    Bins fftImag_ {};
};

} // namespace quill
