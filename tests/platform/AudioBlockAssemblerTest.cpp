// What a sound device delivers turned into the desk's blocks: the desk's own format passes
// through sample for sample, other rates, channel counts and sample formats arrive as the
// same tone in mono 16-bit 11,025 Hz blocks, frames split across reads are kept, and a
// full hand-over queue drops and counts rather than waits.
#include "platform/model/AudioBlockAssembler.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace quill {
namespace {

// seconds of a 440 Hz tone at amplitude 0.5 of full scale, interleaved, in the format.
std::vector<char> tone(AudioBlockAssembler::SampleFormat f, int channels, int rate, double seconds)
{
    std::vector<char> out;
    const int frames = int(seconds * rate);
    for (int i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2.0 * M_PI * 440.0 * i / rate);
        for (int c = 0; c < channels; ++c) {
            char bytes[4];
            size_t n = 0;
            switch (f) {
            case AudioBlockAssembler::SampleFormat::UInt8:
                bytes[0] = char(uint8_t(std::lround(128 + v * 127)));
                n = 1;
                break;
            case AudioBlockAssembler::SampleFormat::Int16: {
                const auto s = int16_t(std::lround(v * 32767));
                std::memcpy(bytes, &s, 2);
                n = 2;
                break;
            }
            case AudioBlockAssembler::SampleFormat::Int32: {
                const auto s = int32_t(std::lround(v * 2147483647.0));
                std::memcpy(bytes, &s, 4);
                n = 4;
                break;
            }
            case AudioBlockAssembler::SampleFormat::Float: {
                const auto s = float(v);
                std::memcpy(bytes, &s, 4);
                n = 4;
                break;
            }
            }
            out.insert(out.end(), bytes, bytes + n);
        }
    }
    return out;
}

TEST(AudioBlockAssemblerTest, EveryFormatArrivesAsTheSameToneInDeskBlocks)
{
    using F = AudioBlockAssembler::SampleFormat;
    struct Case {
        const char *name;
        F format;
        int channels;
        int rate;
    };
    for (const Case c : {Case {"the desk's own", F::Int16, 1, 11025}, Case {"CD stereo", F::Int16, 2, 44100},
             Case {"PipeWire float", F::Float, 2, 48000}, Case {"32-bit", F::Int32, 1, 22050},
             Case {"8-bit telephone", F::UInt8, 1, 8000}}) {
        AudioBlockAssembler a;
        ASSERT_TRUE(a.setFormat(c.format, c.channels, c.rate)) << c.name;
        AudioBlockQueue q;
        const std::vector<char> bytes = tone(c.format, c.channels, c.rate, 0.5);
        // Delivered in uneven reads, split inside frames.
        for (size_t at = 0; at < bytes.size(); at += 777)
            a.add(bytes.data() + at, std::min<size_t>(777, bytes.size() - at), q);
        std::vector<AudioBlock> blocks;
        AudioBlock b;
        while (q.pop(b))
            blocks.push_back(b);
        // Half a second is 5,512 samples: ten whole blocks.
        EXPECT_NEAR(double(blocks.size()), 10.0, 1.0) << c.name;
        ASSERT_GE(blocks.size(), 4u) << c.name;
        // The tone: 440 Hz at 11,025 Hz crosses zero 2 x 440 x 512 / 11025 = 40.9 times a
        // block, at about half of full scale.
        const AudioBlock &mid = blocks[3];
        int crossings = 0;
        int peak = 0;
        for (size_t i = 1; i < mid.size(); ++i) {
            crossings += (mid[i - 1] < 0) != (mid[i] < 0);
            peak = std::max(peak, std::abs(int(mid[i])));
        }
        EXPECT_NEAR(crossings, 41, 2) << c.name;
        EXPECT_NEAR(peak, 16383, 1200) << c.name;
    }
}

TEST(AudioBlockAssemblerTest, TheDesksFormatPassesThroughAndAFullQueueDropsAndCounts)
{
    AudioBlockAssembler a;
    ASSERT_TRUE(a.setFormat(AudioBlockAssembler::SampleFormat::Int16, 1, 11025));
    std::vector<int16_t> samples(512 * 20);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(i % 3000);
    AudioBlockQueue q;
    a.add(reinterpret_cast<const char *>(samples.data()), samples.size() * 2, q);
    AudioBlock b;
    ASSERT_TRUE(q.pop(b));
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[511], 511);
    // The ring holds one block less than its size; the rest of the twenty were dropped.
    int held = 1;
    while (q.pop(b))
        ++held;
    EXPECT_EQ(held, int(AudioBlockQueue::kCapacity) - 1);
    EXPECT_EQ(q.takeDropped(), 20 - held);
    EXPECT_EQ(q.takeDropped(), 0);

    EXPECT_FALSE(a.setFormat(AudioBlockAssembler::SampleFormat::Int16, 0, 11025));
    EXPECT_FALSE(a.setFormat(AudioBlockAssembler::SampleFormat::Float, 2, 0));
}

} // namespace
} // namespace quill
