#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quill {

// One frame of a pixel-matrix animation: a colour per cell (red + green x 256 + blue x
// 65536), cell y x Width + x of a matrix Width cells across. The frame grows to the
// highest cell written; cells never written read black.
class ClsColours {
public:
    // Empties the frame: every cell reads 0.
    void Clean();
    // A negative index is the caller's error: DeskError, nothing changed.
    void SetColor(int32_t index, int32_t colour);
    // 0 beyond the highest cell written; DeskError for a negative index.
    int32_t GetColor(int32_t index) const;
    // The highest cell written, -1 for an empty frame.
    int32_t highestIndex() const { return static_cast<int32_t>(colours_.size()) - 1; }
    // Two frames of the same cells in the same colours.
    bool operator==(const ClsColours &other) const = default;

private:
    std::vector<int32_t> colours_;
};

using FramePtr = std::shared_ptr<ClsColours>;

// A frame store: the frames of an animation in order, with the matrix size. The store
// shares its frames: a frame held by two stores (or by its maker) is one frame, and a
// change through one holder shows in all. A size change drops (and empties) every frame.
class ClsMatrix {
public:
    int16_t Width() const { return width_; }
    int16_t Height() const { return height_; }
    void setWidth(int16_t width);
    void setHeight(int16_t height);
    // Highest frame index + 1, the gaps of frames written out of order counted.
    int32_t Count() const { return static_cast<int32_t>(frames_.size()); }
    // Empties every frame held (also for its other holders) and drops them.
    void Clean();
    // Grows to index, the new slots without a frame; DeskError for a negative index.
    void SetFrame(int32_t index, FramePtr frame);
    // None below 0, beyond the last frame and for a slot that was skipped: callers read
    // none as a black frame.
    FramePtr GetFrame(int32_t index) const;

private:
    int16_t width_ = 0;
    int16_t height_ = 0;
    std::vector<FramePtr> frames_;
};

} // namespace quill
