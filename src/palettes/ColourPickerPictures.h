#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>

// The four pictures of the control palette's colour picker, drawn by the desk itself at
// the size the picker shows them: a continuous field of hues (left to right) and
// lightness (white at the top, the pure hue across the middle, black at the bottom), and
// strips of seventeen plain colours, Rosco filter shades and Lee filter shades, the filter
// strips with the filter numbers in a white band under the swatches.
namespace quill::colourpicker {

enum Mode : int32_t { Normal = 0, Rgb = 1, Rosco = 2, Lee = 3 };
inline constexpr int kModes = 4;
inline constexpr int kSwatches = 17;

// The design sizes of the pictures in pixels (the picker stretches them to its box).
QSize designSize(int32_t mode);

// The mode button's caption for the picture shown ("Normal", "RGB", "Rosco", "Lee") and
// the mode after a click on it (the fourth returns to the first).
QString modeCaption(int32_t mode);
int32_t nextMode(int32_t mode);

// The swatches left to right as 0xRRGGBB, and the filter numbers of the Rosco and Lee
// strips.
const std::array<uint32_t, kSwatches> &rgbSwatches();
const std::array<uint32_t, kSwatches> &filterSwatches();
const std::array<const char *, kSwatches> &roscoLabels();
const std::array<const char *, kSwatches> &leeLabels();
// The strips' near-black ground.
inline constexpr uint32_t kStripGround = 0x0A0B0C;

// The picture of the mode at the size given; an empty size gives an empty picture.
QImage picture(int32_t mode, QSize size);

} // namespace quill::colourpicker
