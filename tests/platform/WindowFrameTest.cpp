// The placement rule of the desk's top-level windows: the whole frame inside the work area.
#include "platform/model/WindowFrame.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace quill {
namespace {

// A window manager's frame: borders of 4 pixels and a title bar of 24.
const QMargins kFrame(4, 28, 4, 4);

struct Case {
    const char *what;
    QRect wanted;
    QRect workArea;
    QSize minimum;
    QRect expected;
};

class WindowFrameRule : public ::testing::TestWithParam<Case> { };

TEST_P(WindowFrameRule, TheFrameEndsInsideTheWorkArea)
{
    const Case &c = GetParam();
    const QRect place = placeInsideWorkArea(c.wanted, c.workArea, kFrame, c.minimum);
    EXPECT_EQ(place, c.expected) << c.what;
    if (c.minimum.width() <= c.workArea.width() - 8 && c.minimum.height() <= c.workArea.height() - 32) {
        EXPECT_TRUE(frameInsideWorkArea(place, c.workArea, kFrame)) << c.what;
    }
    // The title bar's corner is always on the work area.
    EXPECT_TRUE(c.workArea.contains(place.marginsAdded(kFrame).topLeft())) << c.what;
}

// The two screens the desk is used at, each with a panel of 32 pixels along its top, as
// the desktop's available geometry reports them.
const QRect k1920(0, 32, 1920, 1048);
const QRect k1280(0, 32, 1280, 992);

INSTANTIATE_TEST_SUITE_P(Screens, WindowFrameRule,
    ::testing::Values(
        // A window at the screen's corner, as an unplaced window stood: its title bar was
        // above the screen.
        Case {"corner 1920", {0, 0, 600, 400}, k1920, {}, {4, 60, 600, 400}},
        Case {"corner 1280", {0, 0, 600, 400}, k1280, {}, {4, 60, 600, 400}},
        // One that fits stays where it is.
        Case {"fits 1920", {300, 200, 600, 400}, k1920, {}, {300, 200, 600, 400}},
        Case {"fits 1280", {300, 200, 600, 400}, k1280, {}, {300, 200, 600, 400}},
        // Past the right and bottom edges: moved in by as little as it takes.
        Case {"bottom right 1920", {1700, 900, 600, 400}, k1920, {}, {1316, 676, 600, 400}},
        Case {"bottom right 1280", {1000, 900, 600, 400}, k1280, {}, {676, 620, 600, 400}},
        // Larger than the work area: made to fit, frame and all.
        Case {"too large 1920", {0, 0, 2000, 1200}, k1920, {}, {4, 60, 1912, 1016}},
        Case {"too large 1280", {100, 100, 1400, 1100}, k1280, {}, {4, 60, 1272, 960}},
        // One that cannot be made that small keeps its title bar's corner on the screen.
        Case {"minimum wider than 1280", {200, 300, 1400, 500}, k1280, {1400, 500}, {4, 300, 1400, 500}},
        // A second monitor's work area on the right.
        Case {"second monitor", {1900, -20, 500, 300}, QRect(1920, 0, 1280, 1024), {}, {1924, 28, 500, 300}}),
    [](const ::testing::TestParamInfo<Case> &info) {
        std::string name;
        for (const char *p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(WindowFrame, WithoutAWorkAreaTheWantedPlaceStands)
{
    EXPECT_EQ(placeInsideWorkArea({10, 10, 100, 100}, QRect(), kFrame), QRect(10, 10, 100, 100));
}

TEST(WindowFrame, AFramelessWindowUsesTheWholeWorkArea)
{
    EXPECT_EQ(placeInsideWorkArea({-10, 0, 300, 200}, k1920, QMargins()), QRect(0, 32, 300, 200));
    EXPECT_TRUE(frameInsideWorkArea({0, 32, 1920, 1048}, k1920, QMargins()));
    EXPECT_FALSE(frameInsideWorkArea({0, 32, 1920, 1048}, k1920, kFrame));
}

} // namespace
} // namespace quill
