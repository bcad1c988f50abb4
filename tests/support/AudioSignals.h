#pragma once

#include "platform/model/AudioInput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quill::test {

// Known sounds for the sound input, made in the test: one block of a cosine or a constant,
// and a click track (a short low thump on every beat over a faint hiss).
inline AudioBlock cosineBlock(double amplitude, int bin, bool sine = false)
{
    AudioBlock b {};
    for (int n = 0; n < AudioFormat::kBlockSamples; ++n) {
        const double phase = 2.0 * M_PI * bin * n / 1024.0;
        b[size_t(n)] = int16_t(std::lround(amplitude * (sine ? std::sin(phase) : std::cos(phase))));
    }
    return b;
}

inline AudioBlock constantBlock(int16_t c)
{
    AudioBlock b;
    b.fill(c);
    return b;
}

// seconds of a click track at bpm: each beat a 100 Hz thump of 60 ms fading out, between
// them a hiss of a few sample values (never digital silence, which the band energy skips).
inline std::vector<AudioBlock> clickTrack(double bpm, double seconds, double amplitude = 20000.0)
{
    const auto total = int64_t(seconds * AudioFormat::kSampleRate);
    const double beatSamples = 60.0 * AudioFormat::kSampleRate / bpm;
    const double clickSamples = 0.060 * AudioFormat::kSampleRate;
    std::vector<AudioBlock> blocks(size_t(total / AudioFormat::kBlockSamples));
    uint32_t noise = 12345;
    for (int64_t i = 0; i < int64_t(blocks.size()) * AudioFormat::kBlockSamples; ++i) {
        noise = noise * 1103515245u + 12345u;
        double v = double(int((noise >> 16) % 61) - 30);
        const double sinceBeat = std::fmod(double(i), beatSamples);
        if (sinceBeat < clickSamples) {
            const double fade = 1.0 - sinceBeat / clickSamples;
            v += amplitude * fade * std::sin(2.0 * M_PI * 100.0 * sinceBeat / AudioFormat::kSampleRate);
        }
        blocks[size_t(i / AudioFormat::kBlockSamples)][size_t(i % AudioFormat::kBlockSamples)]
            = int16_t(std::lround(std::clamp(v, -32768.0, 32767.0)));
    }
    return blocks;
}

} // namespace quill::test

namespace quill::test {

// A named block for tables of cases.
struct AudioBlockCase {
    const char *name;
    AudioBlock block;
};

} // namespace quill::test
