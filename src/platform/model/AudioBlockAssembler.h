#pragma once

#include "platform/model/AudioInput.h"

#include <cstddef>
#include <cstdint>

namespace quill {

// Turns what a sound device delivers into the desk's blocks: interleaved frames of any
// common sample format, channel count and rate in, mono 16-bit 11,025 Hz blocks of 512
// samples out. The channels are averaged; a higher rate is brought
// down to 11,025 by the mean of each output period's frames, a lower one up by linear
// interpolation. A device that takes the desk's own format
// passes through unchanged. Runs on the capture thread and allocates nothing.
class AudioBlockAssembler {
public:
    enum class SampleFormat { UInt8, Int16, Int32, Float };

    // False (and nothing delivered) for a format it cannot read: no channel, no rate.
    bool setFormat(SampleFormat format, int channels, int sampleRate);
    // Bytes in; a trailing part frame is kept for the next call. Each completed block
    // goes to the queue.
    void add(const char *data, size_t bytes, AudioBlockQueue &queue);
    // Forgets any part block and part frame.
    void reset();

private:
    float frameValue(const unsigned char *frame) const;
    void put(float value, AudioBlockQueue &queue);

    SampleFormat format_ = SampleFormat::Int16;
    int channels_ = 1;
    int bytesPerSample_ = 2;
    int frameBytes_ = 2;
    // Source frames per output sample; 1 when the device takes the desk's rate.
    double step_ = 1.0;
    // Position of the next output sample between the previous and the current frame.
    double phase_ = 0.0;
    float previous_ = 0.0f;
    double sum_ = 0.0;
    int count_ = 0;
    bool havePrevious_ = false;
    unsigned char partFrame_[64] {};
    int partBytes_ = 0;
    AudioBlock block_ {};
    int filled_ = 0;
};

} // namespace quill
