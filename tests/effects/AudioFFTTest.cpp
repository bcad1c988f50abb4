// The sound input's transform: cosines and constants land where and as large as the beat
// thresholds expect, and blocks of every kind agree with a double-precision DFT.
#include "effects/audio/model/AudioFFT.h"
#include "support/AudioSignals.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace quill {
namespace {

// 512 samples and 512 zeros, as the sound input always transforms.
AudioFFT::Samples padded(const AudioBlock &block)
{
    // The braces zero the whole array, and the copy fills only as many samples as a block has.
    // Without them the second half would hold whatever was in memory.
    AudioFFT::Samples s {};
    std::copy(block.begin(), block.end(), s.begin());
    return s;
}

AudioFFT::Bins transform(const AudioBlock &block)
{
    // A new transform for each call, so no case can lean on what an earlier block left behind.
    AudioFFT fft;
    AudioFFT::Bins out {};
    fft.computeFFT(padded(block), out);
    return out;
}

TEST(AudioFFTTest, BitReversalOfTenBits)
{
    EXPECT_EQ(AudioFFT::reverseBits(0, 10), 0);
    // In ten bits 1 is 0000000001 and reads backwards as 1000000000, which is 512. By the same
    // rule 3 sets the two highest bits, 512 + 256 = 768.
    EXPECT_EQ(AudioFFT::reverseBits(1, 10), 512);
    EXPECT_EQ(AudioFFT::reverseBits(2, 10), 256);
    EXPECT_EQ(AudioFFT::reverseBits(3, 10), 768);
    EXPECT_EQ(AudioFFT::reverseBits(1023, 10), 1023);
    // The width counts as much as the value: in three bits 6 is 110 and turns into 011.
    EXPECT_EQ(AudioFFT::reverseBits(6, 3), 3);
}

TEST(AudioFFTTest, ACosineOfAmplitudeAGivesAbout256AInItsSlotAndASineAboutNothing)
{
    struct Case {
        double amplitude;
        int bin;
    };
    for (const Case c :
        {Case {1000, 9}, Case {10000, 1}, Case {32000, 100}, Case {-5000, 255}, Case {300, 37}}) {
        const AudioFFT::Bins cosine = transform(test::cosineBlock(c.amplitude, c.bin));
        // A cosine times itself averages one half over the 512 samples, so amplitude 1000 gives
        // 1000 * 512 / 2 = 256000, here within 10. The sign must survive too: -5000 expects
        // -1280000, and std::abs keeps its tolerance positive.
        EXPECT_NEAR(cosine[size_t(c.bin)], 256.0 * c.amplitude, std::abs(c.amplitude) * 0.01)
            << c.amplitude << " in slot " << c.bin;
        const AudioFFT::Bins sine = transform(test::cosineBlock(c.amplitude, c.bin, true));
        EXPECT_NEAR(sine[size_t(c.bin)], 0.0, std::abs(c.amplitude) * 0.01) << "only the real part is kept";
    }
}

TEST(AudioFFTTest, AConstantCGives512CInSlotZero)
{
    for (int16_t c : {int16_t(1), int16_t(100), int16_t(-32768), int16_t(32767)}) {
        const AudioFFT::Bins out = transform(test::constantBlock(c));
        // In slot 0 every cosine factor is 1, so the result is the plain sum. The lowest sample
        // gives -32768 * 512 = -16777216, which a float still holds exactly.
        EXPECT_FLOAT_EQ(out[0], 512.0f * c) << c;
    }
}

// The double-precision DFT of the real parts: sum of x(n) cos(2 pi k n / 1024).
std::array<double, 1024> referenceDft(const AudioBlock &block)
{
    std::array<double, 1024> out {};
    for (int k = 0; k < 1024; ++k) {
        double sum = 0.0;
        // The zeros after the block add nothing, so the sum stops at its end. The cosine repeats
        // every 1024 steps, so the remainder keeps the angle within one turn: 1023 * 511 = 522753
        // becomes 513.
        for (int n = 0; n < AudioFormat::kBlockSamples; ++n)
            sum += double(block[size_t(n)]) * std::cos(2.0 * M_PI * double((int64_t(k) * n) % 1024) / 1024.0);
        out[size_t(k)] = sum;
    }
    return out;
}

TEST(AudioFFTTest, EveryBinAgreesWithADoubleDftWithinTwo)
{
    // A fixed seed repeats the same noise on every run with the same standard library.
    std::mt19937 random(45);
    auto noise = [&](int spread) {
        AudioBlock b;
        std::uniform_int_distribution<int> d(-spread, spread);
        for (auto &s : b)
            s = int16_t(d(random));
        return b;
    };
    const std::vector<test::AudioBlockCase> cases {
        {"silence", AudioBlock {}},
        {"hiss", noise(30)},
        {"speech level noise", noise(1000)},
        {"cosine in slot 9", test::cosineBlock(2000, 9)},
        {"two tones",
            [] {
                AudioBlock b = test::cosineBlock(1500, 12);
                const AudioBlock o = test::cosineBlock(700, 300, true);
                // The peaks add up to at most about 1500 + 700 = 2200, so the cast back to 16 bits
                // cannot wrap.
                for (size_t i = 0; i < b.size(); ++i)
                    b[i] = int16_t(b[i] + o[i]);
                return b;
            }()},
        {"first click of a track", test::clickTrack(128, 0.05, 2000)[0]},
    };
    for (const auto &c : cases) {
        const AudioFFT::Bins got = transform(c.block);
        const std::array<double, 1024> want = referenceDft(c.block);
        double worst = 0.0;
        for (size_t k = 0; k < 1024; ++k)
            worst = std::max(worst, std::abs(double(got[k]) - want[k]));
        EXPECT_LE(worst, 2.0) << c.name;
    }
}

} // namespace
} // namespace quill
