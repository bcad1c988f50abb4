/*
 * Carries sound blocks from one writer thread to one reader thread through a ring, and keeps the
 * process's sound input in a slot built with the deviceless one. push stores only head_, while pop
 * and clear store only tail_, so neither side needs a lock.
 */
#include "platform/model/AudioInput.h"

#include "platform/model/ServiceSlot.h"

namespace quill {

bool AudioBlockQueue::push(const AudioBlock &block)
{
    const size_t head = head_.load(std::memory_order_relaxed);
    const size_t next = (head + 1) % kCapacity;
    // One slot stays free so that equal indices mean empty: of 16 slots 15 hold blocks, and with
    // tail 0 and head 15 the next index wraps to 0 and the block is refused.
    if (next == tail_.load(std::memory_order_acquire)) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    blocks_[head] = block;
    // Released after the copy, so a reader that sees the new head also sees the whole block.
    head_.store(next, std::memory_order_release);
    return true;
}

bool AudioBlockQueue::pop(AudioBlock &out)
{
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire))
        return false;
    out = blocks_[tail];
    tail_.store((tail + 1) % kCapacity, std::memory_order_release);
    return true;
}

void AudioBlockQueue::clear()
{
    tail_.store(head_.load(std::memory_order_acquire), std::memory_order_release);
    dropped_.store(0, std::memory_order_relaxed);
}

namespace {

class NullAudioInput final : public AudioInput {
public:
    QStringList deviceNames() override { return {}; }
    bool open(int) override { return false; }
    State state() const override { return State::Closed; }
    QString failure() const override { return {}; }
    bool readBlock(AudioBlock &) override { return false; }
    int64_t takeDropped() override { return 0; }
    void close() override { }
};

ServiceSlot<AudioInput> &inputSlot()
{
    static ServiceSlot<AudioInput> s(&makeNullAudioInput);
    return s;
}

} // namespace

AudioInput &audioInput()
{
    return inputSlot().get();
}

void installAudioInput(std::unique_ptr<AudioInput> input)
{
    inputSlot().install(std::move(input));
}

std::unique_ptr<AudioInput> makeNullAudioInput()
{
    return std::make_unique<NullAudioInput>();
}

} // namespace quill
