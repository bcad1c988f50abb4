/*
 * Transforms a block of samples in two passes: a reordering through a table built once in the
 * constructor, then ten stages of butterflies working in place on output and fftImag_. Each call
 * overwrites fftImag_, so one object cannot run two transforms at the same time.
 */
#include "effects/audio/model/AudioFFT.h"

#include <cmath>

namespace quill {

AudioFFT::AudioFFT()
{
    for (int i = 0; i < kPoints; ++i)
        bitReversalTable_[size_t(i)] = reverseBits(i, kBits);
}

// Shifts the lowest bit of i into result n times: with n = 10, 1 becomes 512 and 6 becomes 384.
int32_t AudioFFT::reverseBits(int32_t i, int n)
{
    int32_t result = 0;
    for (int b = 0; b < n; ++b) {
        result = result * 2 + (i & 1);
        i /= 2;
    }
    return result;
}

void AudioFFT::computeFFT(const Samples &input, Bins &output)
{
    for (int i = 0; i < kPoints; ++i) {
        // The reversal is a permutation, so every slot is set and old contents of output do not
        // matter.
        const auto j = size_t(bitReversalTable_[size_t(i)]);
        output[j] = float(input[size_t(i)]);
        fftImag_[j] = 0.0f;
    }
    // 2 pi as the routine has always written it; the sines are taken in double and kept
    // as floats.
    constexpr float kTwoPi = 6.283185f;
    for (int blockEnd = 1, blockSize = 2; blockSize <= kPoints; blockEnd = blockSize, blockSize *= 2) {
        const float delta = kTwoPi / float(blockSize);
        const auto halfSine = float(std::sin(double(delta / 2.0f)));
        // This equals 1 - cos(delta), without subtracting two nearly equal numbers when delta is
        // small.
        const float alpha = 2.0f * halfSine * halfSine;
        const auto beta = float(std::sin(double(delta)));
        for (int i = 0; i < kPoints; i += blockSize) {
            float ar = 1.0f;
            float ai = 0.0f;
            for (int n = 0, j = i; n < blockEnd; ++n, ++j) {
                const auto uj = size_t(j);
                const auto uk = size_t(j) + size_t(blockEnd);
                const float tr = ar * output[uk] - ai * fftImag_[uk];
                const float ti = ar * fftImag_[uk] + ai * output[uk];
                output[uk] = output[uj] - tr;
                fftImag_[uk] = fftImag_[uj] - ti;
                output[uj] = output[uj] + tr;
                fftImag_[uj] = fftImag_[uj] + ti;
                // Both updates need the old ar, so ai is changed first and ar last.
                const float d = alpha * ar + beta * ai;
                ai = ai - (alpha * ai - beta * ar);
                ar = ar - d;
            }
        }
    }
}

} // namespace quill
