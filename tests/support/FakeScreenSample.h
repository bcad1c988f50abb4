#pragma once

#include "platform/model/ScreenSample.h"

#include <functional>
#include <vector>

namespace quill::test {

// A screen whose pixels a test makes up: each read asks the function (-1: unreadable) and
// is recorded.
class FakeScreenSample final : public ScreenSample {
public:
    std::function<int32_t(const QPoint &)> pixel = [](const QPoint &) { return -1; };
    std::vector<QPoint> reads;

    int32_t colourAt(const QPoint &global) override
    {
        reads.push_back(global);
        return pixel(global);
    }
};

} // namespace quill::test
