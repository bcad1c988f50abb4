#pragma once

#include "platform/model/AudioInput.h"
#include "platform/model/Clock.h"

#include <deque>
#include <vector>

namespace quill::test {

// A sound input that plays the blocks a test gives it on the test's clock: block n of a
// capture becomes readable once n + 1 blocks' time (512 samples at 11,025 a second) has
// passed since the open, as a device's would. It can refuse to open and fail mid-capture.
class FakeAudioInput final : public AudioInput {
public:
    static constexpr double kBlockMs = 1000.0 * AudioFormat::kBlockSamples / AudioFormat::kSampleRate;

    QStringList devices {QStringLiteral("Fake Microphone"), QStringLiteral("Fake Line In")};
    bool refuseOpen = false;
    std::vector<int> opened; // device indexes, in the order opened
    int closes = 0;

    // Blocks the capture will deliver, in order.
    void feed(const AudioBlock &block) { pending_.push_back(block); }
    void feed(const std::vector<AudioBlock> &blocks)
    {
        pending_.insert(pending_.end(), blocks.begin(), blocks.end());
    }
    void fail(const QString &why)
    {
        state_ = State::Failed;
        failure_ = why;
    }
    size_t waiting() const { return pending_.size(); }

    QStringList deviceNames() override { return devices; }
    bool open(int index) override
    {
        close();
        if (refuseOpen || index < 0 || index >= devices.size())
            return false;
        opened.push_back(index);
        state_ = State::Opening;
        openedAtMs_ = clock().elapsedMs();
        delivered_ = 0;
        return true;
    }
    State state() const override { return state_; }
    QString failure() const override { return failure_; }
    bool readBlock(AudioBlock &out) override
    {
        if ((state_ != State::Opening && state_ != State::Running) || pending_.empty())
            return false;
        const double due = double(openedAtMs_) + double(delivered_ + 1) * kBlockMs;
        if (double(clock().elapsedMs()) < due)
            return false;
        out = pending_.front();
        pending_.pop_front();
        ++delivered_;
        state_ = State::Running;
        return true;
    }
    int64_t takeDropped() override { return 0; }
    void close() override
    {
        if (state_ != State::Closed)
            ++closes;
        state_ = State::Closed;
    }

private:
    std::deque<AudioBlock> pending_;
    State state_ = State::Closed;
    QString failure_;
    int64_t openedAtMs_ = 0;
    int64_t delivered_ = 0;
};

} // namespace quill::test
