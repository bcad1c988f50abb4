/*
 * Makes a run of matrix frames from one picture: an optional zoom-in, the rotation, then an
 * optional zoom-out. Each frame passes through the same stages: the source is cropped or turned
 * into the working picture, that is stretched onto a canvas of three by three matrix sizes, and a
 * window of one matrix size is read off it as the frame. One frame counter runs through the three
 * parts, so the scroll carries on from one to the next.
 */
#include "effects/matrix/model/PictureFrames.h"

#include "core/BasicNumbers.h"
#include "effects/matrix/model/ModRotateImage.h"

#include <algorithm>
#include <array>
#include <numbers>

namespace quill::matrix {
namespace {

struct Offset {
    double x;
    double y;
};

bool movesLeft(ScrollDirection d)
{
    return d == ScrollDirection::Left || d == ScrollDirection::UpLeft || d == ScrollDirection::DownLeft;
}
bool movesRight(ScrollDirection d)
{
    return d == ScrollDirection::Right || d == ScrollDirection::UpRight || d == ScrollDirection::DownRight;
}
bool movesUp(ScrollDirection d)
{
    return d == ScrollDirection::Up || d == ScrollDirection::UpLeft || d == ScrollDirection::UpRight;
}
bool movesDown(ScrollDirection d)
{
    return d == ScrollDirection::Down || d == ScrollDirection::DownLeft || d == ScrollDirection::DownRight;
}

// The generator's pictures, made once per generation and reused for every frame.
class Animator {
public:
    Animator(int32_t width, int32_t height, const PictureOptions &options)
        : w_(width)
        , h_(height)
        , options_(options)
        , offset_ {double(width), double(height)}
    {
        frames_->setWidth(int16_t(width));
        frames_->setHeight(int16_t(height));
    }

    std::shared_ptr<ClsMatrix> frames() const { return frames_; }

    void zoomCrop(const Raster &source, int32_t factor)
    {
        const int32_t ws = source.width();
        const int32_t hs = source.height();
        working_.resize(ws, hs, options_.background);
        // Half the crop's size, so the crop stays centred: width 100 at factor 3 gives 16, and
        // columns 34 to 65 fill the full width. The factor must be at least 1.
        const int32_t hw = (ws / factor) / 2;
        const int32_t hh = (hs / factor) / 2;
        // The least size of 1 keeps a strong zoom on a small picture from giving an empty crop,
        // which the stretch would refuse.
        working_.stretchFrom(
            source, ws / 2 - hw, hs / 2 - hh, std::max(1, 2 * hw), std::max(1, 2 * hh), 0, 0, ws, hs);
    }

    // The working picture into the middle cell only (zoom runs) or into all nine.
    void fillCanvas(bool allCells)
    {
        canvas_.resize(3 * w_, 3 * h_, options_.background);
        // The middle cell comes first, so a zoom frame can stop after one stretch.
        static constexpr std::array<std::array<int32_t, 2>, 9> kOrder {
            {{1, 1}, {2, 1}, {0, 1}, {1, 0}, {1, 2}, {2, 2}, {0, 2}, {0, 0}, {2, 0}}};
        for (const auto &[i, j] : kOrder) {
            canvas_.stretchFrom(working_, 0, 0, working_.width(), working_.height(), i * w_, j * h_, w_, h_);
            if (!allCells)
                break;
        }
    }

    void scroll(double p)
    {
        // The window travels against the picture's movement. At width 8 a move to the left takes x
        // from 0 over 8, the middle cell, to 16; a move to the right runs from 16 back to 0.
        const ScrollDirection d = options_.direction;
        if (movesLeft(d))
            offset_.x = 2.0 * w_ * p;
        else if (movesRight(d))
            offset_.x = 2.0 * w_ - 2.0 * w_ * p;
        if (movesUp(d))
            offset_.y = 2.0 * h_ * p;
        else if (movesDown(d))
            offset_.y = 2.0 * h_ - 2.0 * h_ * p;
    }

    void sampleWindow()
    {
        const int32_t x = int32_t(basic::roundHalfEven(offset_.x));
        const int32_t y = int32_t(basic::roundHalfEven(offset_.y));
        auto frame = std::make_shared<ClsColours>();
        for (int32_t cx = 0; cx < w_; ++cx)
            for (int32_t cy = 0; cy < h_; ++cy)
                frame->SetColor(cy * w_ + cx, canvas_.pixel(x + cx, y + cy));
        // Appends: the count before the call is the new frame's index.
        frames_->SetFrame(frames_->Count(), frame);
    }

    Raster &working() { return working_; }

private:
    int32_t w_;
    int32_t h_;
    // Held by reference, so the options must outlive the animator.
    const PictureOptions &options_;
    Offset offset_;
    Raster working_;
    Raster canvas_;
    std::shared_ptr<ClsMatrix> frames_ = std::make_shared<ClsMatrix>();
};

} // namespace

PictureAnimation buildPictureFrames(Raster &source, int32_t width, int32_t height,
    const PictureOptions &options, const std::function<void(Raster &)> &betweenFrames)
{
    Animator animator(width, height, options);
    // The result shares the animator's store, so frames added later appear in it, and a run broken
    // off still returns those made so far.
    PictureAnimation result {animator.frames(), true};
    if (width <= 0 || height <= 0 || source.isEmpty())
        return result;
    const int32_t n = std::max(0, options.rotationFrames);
    const int32_t z = std::max(0, options.zoomFrames);
    const int32_t total = n + (options.zoomIn ? z : 0) + (options.zoomOut ? z : 0);
    int32_t k = 0;
    const auto zoomFrame = [&](int32_t factor) {
        // A lone zoom frame has no span to scroll over, so with a direction set the run ends as
        // failed.
        if (total - 1 <= 0 && options.direction != ScrollDirection::None)
            return false;
        animator.zoomCrop(source, factor);
        animator.fillCanvas(false);
        // Divided by total - 1, so a run of zoom frames alone scrolls from 0 to 1 inclusive.
        animator.scroll(total > 1 ? double(k) / (total - 1) : 0);
        animator.sampleWindow();
        ++k;
        return true;
    };
    // Starts at the tightest crop and ends at factor 1; the zoom-out runs the other way.
    if (options.zoomIn)
        for (int32_t m = z; m >= 1; --m)
            if (!zoomFrame(m))
                return {result.frames, false};
    for (int32_t l = 0; l < n; ++l) {
        // The end angle is not reached: 0 to 360 in 4 frames gives 0, 90, 180 and 270, so a looped
        // full turn does not show one position twice.
        const float angle = float(options.rotationStartAngle
            + double((options.rotationEndAngle - options.rotationStartAngle) * l) / n);
        Raster &working = animator.working();
        // Cleared for each frame, so corners the turned picture leaves open show the background
        // and not the frame before.
        working.resize(source.width(), source.height(), options.background);
        // Copied directly, since the rotation would leave the last column and row as background.
        if (angle == 0) {
            working.copyFrom(source, 0, 0, 0, 0, source.width(), source.height());
        } else {
            const Fixed4 radians = Fixed4::fromDouble(angle * std::numbers::pi / 180);
            rotateImage(working, radians, int32_t(basic::roundHalfEven(source.width() / 2.0)),
                int32_t(basic::roundHalfEven(source.height() / 2.0)), source, kRotationKeyColour,
                Fixed4::fromWhole(1), Fixed4::fromWhole(1));
        }
        animator.fillCanvas(true);
        // Divided by total, so 1 is not reached. With nine equal cells, 1 would show the same
        // window as 0 and a loop would stand still for a frame. Total is at least n, so it is not
        // 0 here.
        animator.scroll(double(k) / total);
        // The canvas is already filled, so a change the callback makes to the source shows from
        // the next frame on, the zoom-out included.
        if (betweenFrames)
            betweenFrames(source);
        animator.sampleWindow();
        ++k;
    }
    if (options.zoomOut)
        for (int32_t m = 1; m <= z; ++m)
            if (!zoomFrame(m))
                return {result.frames, false};
    return result;
}

} // namespace quill::matrix
