#pragma once

#include "core/DeskError.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace quill {

// The stored level of every channel (1..channels) in every step (0..steps) of a cuelist.
// Kept step by step, so that the engine's tick reads one step's levels as one contiguous
// row. Debug builds check every index.
//
// A step takes memory only once a level other than 0 is stored in it (or its row is asked
// for to be written): a step nothing was stored in reads as dark. The tables are sized
// well ahead of the steps a cuelist has, and each of the eight playback windows holds
// them, most of them empty, so that at 64 universes a row of every step would cost 128 KiB
// a step and window for nothing.
class StepLevels {
public:
    StepLevels() = default;
    StepLevels(const StepLevels &other) { *this = other; }
    StepLevels &operator=(const StepLevels &other)
    {
        if (this == &other)
            return *this;
        channels_ = other.channels_;
        steps_ = other.steps_;
        rows_.clear();
        rows_.resize(other.rows_.size());
        for (size_t s = 0; s < rows_.size(); ++s) {
            if (const int32_t *from = other.rows_[s].get()) {
                rows_[s] = std::make_unique<int32_t[]>(rowLength());
                std::copy_n(from, rowLength(), rows_[s].get());
            }
        }
        return *this;
    }
    StepLevels(StepLevels &&) noexcept = default;
    StepLevels &operator=(StepLevels &&) noexcept = default;

    int32_t channels() const { return channels_; }
    int32_t upperStep() const { return steps_; }

    // Steps 0..upperStep for channels 1..channels. The levels are kept while the channel
    // count stays; a new channel count starts every level at 0.
    void resize(int32_t channels, int32_t upperStep)
    {
        channels = std::max(channels, 0);
        upperStep = std::max(upperStep, 0);
        if (channels != channels_)
            rows_.clear();
        rows_.resize(static_cast<size_t>(upperStep) + 1);
        channels_ = channels;
        steps_ = upperStep;
    }

    // A reference to write through: the step takes its memory now, if it had none.
    int32_t &operator()(int32_t channel, int32_t step)
    {
        check(channel, step);
        return writableRow(step)[channel];
    }
    int32_t operator()(int32_t channel, int32_t step) const
    {
        check(channel, step);
        const int32_t *row = rows_[static_cast<size_t>(step)].get();
        return row ? row[channel] : 0;
    }
    // Stores one level; a 0 in a step without memory needs none.
    void set(int32_t channel, int32_t step, int32_t value)
    {
        check(channel, step);
        int32_t *row = rows_[static_cast<size_t>(step)].get();
        if (!row) {
            if (value == 0)
                return;
            row = writableRow(step);
        }
        row[channel] = value;
    }

    // Entries 0..channels of one step; entry 0 is unused. The writable row takes its
    // memory at once; the read-only one of a step without memory is a row of zeros.
    int32_t *row(int32_t step)
    {
        check(1, step);
        return writableRow(step);
    }
    const int32_t *row(int32_t step) const
    {
        check(1, step);
        if (const int32_t *held = rows_[static_cast<size_t>(step)].get())
            return held;
        return zeroRow();
    }

    // The steps whose levels are all 0 give their memory back (they read as dark as before).
    void releaseDarkSteps()
    {
        for (auto &row : rows_) {
            if (row && std::all_of(row.get(), row.get() + rowLength(), [](int32_t v) { return v == 0; }))
                row.reset();
        }
    }

    // Steps that hold memory of their own.
    int32_t heldSteps() const
    {
        return static_cast<int32_t>(
            std::count_if(rows_.begin(), rows_.end(), [](const auto &r) { return r != nullptr; }));
    }

private:
    size_t rowLength() const { return static_cast<size_t>(channels_) + 1; }
    int32_t *writableRow(int32_t step)
    {
        std::unique_ptr<int32_t[]> &row = rows_[static_cast<size_t>(step)];
        if (!row)
            row = std::make_unique<int32_t[]>(rowLength()); // zeros
        return row.get();
    }
    // A row of zeros at least as long as this table's rows. Shared by every table of the
    // desk's sizes; a larger table keeps one of its own.
    const int32_t *zeroRow() const
    {
        // Zero-initialised and never written: it takes no memory of its own.
        static int32_t desk[kSharedZeroChannels + 1];
        if (channels_ <= kSharedZeroChannels)
            return desk;
        if (ownZeros_.size() < rowLength())
            ownZeros_.assign(rowLength(), 0);
        return ownZeros_.data();
    }
    void check([[maybe_unused]] int32_t channel, [[maybe_unused]] int32_t step) const
    {
#ifdef QUILL_CHECKED_TABLES
        if (channel < 0 || channel > channels_ || step < 0 || step > steps_)
            throw RangeError(QStringLiteral("Subscript out of range (channel %1 of 1..%2, step %3 of 0..%4)")
                                 .arg(channel)
                                 .arg(channels_)
                                 .arg(step)
                                 .arg(steps_));
#endif
    }

    // Every channel Art-Net can carry: the desk's 64 universes.
    static constexpr int32_t kSharedZeroChannels = 64 * 512;

    // One row per step, nullptr for a step without memory.
    std::vector<std::unique_ptr<int32_t[]>> rows_;
    mutable std::vector<int32_t> ownZeros_;
    int32_t channels_ = -1;
    int32_t steps_ = -1;
};

} // namespace quill
