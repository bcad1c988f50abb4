/*
 * Makes the frames of two colour effects from a list of colour stops. One function fills a whole
 * store in a single call; the other draws one step into a picture and keeps its place in the
 * caller's offset, so it is called once per frame.
 */
#include "effects/matrix/model/ColourFrames.h"

#include "core/BasicNumbers.h"

#include <cstdlib>
#include <utility>

namespace quill::matrix {

std::shared_ptr<ClsMatrix> buildColourStepFrames(
    const std::vector<int32_t> &colours, int32_t width, int32_t height, int32_t offset, double spacing)
{
    auto store = std::make_shared<ClsMatrix>();
    const int64_t cells = int64_t(width) * height;
    const int32_t count = int32_t(colours.size());
    if (offset < 1 || cells <= 0 || cells > 32767 || count > 2 * cells || count < 1)
        return store;
    // Table T is 1-based; index 0 is never picked once the offset is 1 or more.
    std::vector<int32_t> table(size_t(2 * cells) + 1, 0);
    for (int32_t i = 0; i < count; ++i)
        table[size_t(i) + 1] = colours[size_t(i)];
    int32_t ci = 0;
    int32_t run = 0;
    // Runs through entries 1 to count - 1 and then back to 1, so the last colour is used only when
    // it is the sole one: three colours give 1, 2, 1, 2.
    const auto advance = [&] { ci = ci < count - 1 ? ci + 1 : 1; };
    // Never below 1, or the repainting loop would not move on: 0.4 rounds to 0 and becomes 1, and
    // 2.5 rounds to 2.
    const int32_t every = spacing > 0 ? std::max<int32_t>(1, int32_t(basic::roundHalfEven(spacing))) : 1;
    const int32_t wh = int32_t(cells);
    for (int32_t d = 0; d <= wh; ++d) {
        if (offset == 1)
            advance();
        auto frame = std::make_shared<ClsColours>();
        for (int32_t j = 0; j <= wh; ++j) {
            if (offset != 1) {
                if (run < offset) {
                    ++run;
                    advance();
                } else {
                    // This cell repeats the colour before it. With four colours and offset 3 the
                    // entries run 1, 2, 3, 3, 1, 2, 2, 3.
                    run = 1;
                }
            }
            frame->SetColor(j, table[size_t(ci)]);
        }
        if (spacing > 0)
            for (int32_t j = 0; j <= wh; j += every)
                frame->SetColor(j, table[size_t(ci)]);
        store->SetFrame(d, frame);
    }
    return store;
}

int32_t stepCircleGradient(Raster &picture, std::vector<GradientPointer> &pointers,
    std::vector<GradientPointer> &circlePointers, int32_t &circleOffset)
{
    const int32_t m = int32_t(pointers.size()) - 1;
    if (m < 1 || circlePointers.size() != pointers.size())
        return 0;
    // The offset counts down and wraps: with m = 3 it goes 0, 2, 1, 0. One left over from a longer
    // list is cut to m, which turns the positions no more than 0 does.
    int32_t &k = circleOffset;
    if (k == 0)
        k = m;
    if (k > m)
        k = m;
    else
        k -= 1;
    // The first two entries trade places for the step (with one stop the second is the
    // spare pointer) and are put back after it.
    std::swap(pointers[0], pointers[1]);
    for (int32_t i = 1; i <= m; ++i) {
        circlePointers[size_t(i) - 1].colour = pointers[size_t(i) - 1].colour;
        // With m = 3 and k = 2, stops 1, 2 and 3 hand their positions to places 3, 1 and 2.
        int32_t c = std::abs(i + k);
        if (c > m)
            c = std::abs(m - c);
        if (c >= 1)
            circlePointers[size_t(c) - 1].position = pointers[size_t(i) - 1].position;
    }
    std::swap(pointers[0], pointers[1]);
    drawGradient(picture, circlePointers, GradientStyle::Circular, 0, 0, 0);
    return m;
}

} // namespace quill::matrix
