#pragma once

#include <QColor>

namespace quill {

// The desk's style: the platform's own, except that the mark of a chosen option button or
// a ticked check box always stands out from the box it sits in. The style paints that
// mark in the palette's text colour on its base colour; the desk's dark windows give
// their captions white text and leave the box white, which drew the mark pale grey on
// white. Where the text colour of an enabled box is too close to the box, the mark takes
// black or white, whichever stands further from the box.
//
// From the first call on, the application draws with it; later calls do nothing.
void useDeskStyle();

// The contrast ratio of two colours from their relative luminance (sRGB): 1 for equal
// colours up to 21 for black against white.
double contrastRatio(const QColor &a, const QColor &b);

// The least ratio a text colour keeps against the box for the mark to be drawn in it.
// The style shades the mark and lays it over the box part-transparent, which costs
// contrast; from 4.5:1 what is drawn still keeps 3:1, the least a mark that shows a
// state needs to be seen at a glance.
inline constexpr double kMarkColourContrast = 4.5;
inline constexpr double kShownMarkContrast = 3.0;

} // namespace quill
