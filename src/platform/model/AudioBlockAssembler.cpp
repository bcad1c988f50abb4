/*
 * Turns raw captured bytes into fixed blocks of mono 16-bit samples at the desk's rate. add() cuts
 * the bytes into frames, keeping a split one for the next call; each frame is averaged over its
 * channels, resampled by step_ and rounded into block_, which is queued when full. setFormat()
 * fixes the layout and rate that add() works with, and clears what was left of earlier sound.
 */
#include "platform/model/AudioBlockAssembler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quill {

bool AudioBlockAssembler::setFormat(SampleFormat format, int channels, int sampleRate)
{
    const int bytes = format == SampleFormat::UInt8 ? 1 : format == SampleFormat::Int16 ? 2 : 4;
    // A whole frame must fit partFrame_. A refusal leaves the former format in force.
    if (channels < 1 || sampleRate < 1 || channels * bytes > int(sizeof(partFrame_)))
        return false;
    format_ = format;
    channels_ = channels;
    bytesPerSample_ = bytes;
    frameBytes_ = channels * bytes;
    // Input frames per output sample: 4.0 for a source at four times the desk's rate, 0.5 for one
    // at half of it.
    step_ = double(sampleRate) / double(AudioFormat::kSampleRate);
    reset();
    return true;
}

void AudioBlockAssembler::reset()
{
    phase_ = 0.0;
    previous_ = 0.0f;
    havePrevious_ = false;
    sum_ = 0.0;
    count_ = 0;
    partBytes_ = 0;
    filled_ = 0;
}

// Brings every format to the 16-bit scale; an unsigned byte of 0 gives -32768 and 255 gives 32512.
// Samples are copied out with memcpy because the bytes need not be aligned.
float AudioBlockAssembler::frameValue(const unsigned char *frame) const
{
    float sum = 0.0f;
    for (int c = 0; c < channels_; ++c) {
        const unsigned char *p = frame + c * bytesPerSample_;
        switch (format_) {
        case SampleFormat::UInt8:
            sum += (float(*p) - 128.0f) * 256.0f;
            break;
        case SampleFormat::Int16: {
            int16_t v;
            std::memcpy(&v, p, sizeof v);
            sum += float(v);
            break;
        }
        case SampleFormat::Int32: {
            int32_t v;
            std::memcpy(&v, p, sizeof v);
            sum += float(double(v) / 65536.0);
            break;
        }
        case SampleFormat::Float: {
            float v;
            std::memcpy(&v, p, sizeof v);
            // A NaN or infinity counts as silence; otherwise it would spoil the whole mean.
            sum += std::isfinite(v) ? v * 32767.0f : 0.0f;
            break;
        }
        }
    }
    return sum / float(channels_);
}

void AudioBlockAssembler::put(float value, AudioBlockQueue &queue)
{
    block_[size_t(filled_++)] = int16_t(std::lround(std::clamp(value, -32768.0f, 32767.0f)));
    if (filled_ == AudioFormat::kBlockSamples) {
        queue.push(block_);
        filled_ = 0;
    }
}

void AudioBlockAssembler::add(const char *data, size_t bytes, AudioBlockQueue &queue)
{
    auto frameIn = [&](const unsigned char *frame) {
        const float value = frameValue(frame);
        if (step_ == 1.0) {
            put(value, queue);
            return;
        }
        if (step_ > 1.0) {
            // Down: each output sample is the mean of the frames of its period, which also
            // keeps the hiss above 5.5 kHz from folding down into the bass bands.
            sum_ += value;
            ++count_;
            phase_ += 1.0;
            if (phase_ >= step_) {
                put(float(sum_ / count_), queue);
                sum_ = 0.0;
                count_ = 0;
                // The remainder is kept so that uneven ratios stay true: with step_ 2.5 the
                // samples average 3 frames, then 2, which is 5 frames for 2 samples.
                phase_ -= step_;
            }
            return;
        }
        // Up: linear between neighbouring frames.
        if (!havePrevious_) {
            previous_ = value;
            havePrevious_ = true;
            return;
        }
        // Output samples that fall between the previous frame (0) and this one (1).
        while (phase_ < 1.0) {
            // With step_ 0.5, a previous frame of 100 and a new one of 200, this puts 100 and 150;
            // the 200 opens the next interval.
            put(previous_ + float(phase_) * (value - previous_), queue);
            phase_ += step_;
        }
        phase_ -= 1.0;
        previous_ = value;
    };
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    size_t left = bytes;
    if (partBytes_ > 0) {
        const size_t take = std::min(left, size_t(frameBytes_ - partBytes_));
        std::memcpy(partFrame_ + partBytes_, p, take);
        partBytes_ += int(take);
        p += take;
        left -= take;
        // The frame is still short and the input used up, so it waits for the next call.
        if (partBytes_ < frameBytes_)
            return;
        frameIn(partFrame_);
        partBytes_ = 0;
    }
    while (left >= size_t(frameBytes_)) {
        frameIn(p);
        p += frameBytes_;
        left -= size_t(frameBytes_);
    }
    if (left > 0) {
        std::memcpy(partFrame_, p, left);
        partBytes_ = int(left);
    }
}

} // namespace quill
