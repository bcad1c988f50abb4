#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace quill {

// One block of sound as the desk analyses it: 512 samples, mono, 16-bit, 11,025 a second
// (about 46.4 ms).
struct AudioFormat {
    static constexpr int kSampleRate = 11025;
    static constexpr int kBlockSamples = 512;
};
using AudioBlock = std::array<int16_t, AudioFormat::kBlockSamples>;

// The hand-over of blocks from the capture thread to the GUI thread: a ring of fixed
// blocks with one writer and one reader, no lock and no allocation on either side. When
// the reader falls behind, the writer drops the newest block and counts it, so a flood
// of sound costs memory never and the analysis only the blocks it missed.
class AudioBlockQueue {
public:
    static constexpr size_t kCapacity = 16;

    // Capture thread. False (and one more dropped) when the ring is full.
    bool push(const AudioBlock &block);
    // GUI thread. False when no block is waiting.
    bool pop(AudioBlock &out);
    // Reader: the blocks the writer had to drop since the last call.
    int64_t takeDropped() { return dropped_.exchange(0, std::memory_order_relaxed); }
    // Reader, while the writer is stopped: empties the ring.
    void clear();

private:
    std::array<AudioBlock, kCapacity> blocks_ {};
    std::atomic<size_t> head_ {0}; // next slot the writer fills
    std::atomic<size_t> tail_ {0}; // next slot the reader takes
    std::atomic<int64_t> dropped_ {0};
};

// The computer's sound input. The program installs the Qt Multimedia one
// (QtAudioInput.h); until then, and in tests, one without any device (tests install the
// fake of tests/support). Everything here is called on the GUI thread and returns at once:
// the capture itself runs on a thread of its own and hands its blocks over through an
// AudioBlockQueue.
class AudioInput {
public:
    enum class State {
        Closed,
        Opening, // asked for; the first block has not come yet
        Running, // blocks come
        Failed, // the device refused, went away or broke off; close() it
    };

    virtual ~AudioInput() = default;
    // The input devices' names in the system's order.
    virtual QStringList deviceNames() = 0;
    // Starts capture from device index (0-based) at the desk's format; a device that
    // refuses the format is captured at its own and converted. False when there is no such
    // device; a device that fails later turns the state to Failed. An open device is
    // closed first.
    virtual bool open(int index) = 0;
    virtual State state() const = 0;
    // Why the state is Failed, in the system's words.
    virtual QString failure() const = 0;
    // The oldest completed block not yet read; false when none is waiting.
    virtual bool readBlock(AudioBlock &out) = 0;
    // Blocks dropped because they were not read in time, since the last call.
    virtual int64_t takeDropped() = 0;
    // Stops the capture and waits for its thread; a closed input stays closed.
    virtual void close() = 0;
};

AudioInput &audioInput();
void installAudioInput(std::unique_ptr<AudioInput> input);
std::unique_ptr<AudioInput> makeNullAudioInput();

} // namespace quill
