#pragma once

#include <QRect>
#include <array>
#include <optional>

namespace quill::scene {

// Where the visualiser window puts its view and its coordinate editor when it is resized.
// Everything is in twips. The window's width and height are its outer size, borders,
// caption and menu included, as the window's stored place measures it; the view's place
// is in the area below the menu, the editor's controls in the editor's frame.
//
// The view takes the window's width less 250 and its height less 825, or less 1825 while
// the editor is shown; the editor's frame stands at the window's height less its own
// height less 725, as wide as the window. The rotation boxes (3 to 5) stand 3,100 twips
// from the window's right edge, each with its up-down 10 twips after the box; the position
// boxes (0 to 2) keep their place at the left. The title box is centred, the fixture list
// button below it at the same left.
//
// Each box's caption stands before the box, right-aligned to it: after the box, where the
// rotation captions would follow their up-downs, they would run past the window's edge.
//
// Narrower than that (unfoldedWidth) the editor folds, so that the window fits beside the
// control palette: the title and the fixture list below it go above the boxes, the rotation
// boxes stand right after the position boxes, and where two columns do not fit either, below
// them in one column. The frame grows by the rows that takes, and the view gives it the room.
struct CoordinateEditorSizes {
    int captionWidth = 2700; // the widest caption, as the window's font draws it
    int boxWidth = 900;
    int upDownWidth = 255;
    int rowHeight = 315; // at most kTallestEditorRow
    int listHeight = 420;
    int maxTitleWidth = 4800;
    int minTitleWidth = 2400;
};

struct VisualiserLayout {
    // None when the window is 500 twips wide or less, or 1,500 tall or less: the view then
    // keeps the size it had.
    std::optional<QRect> view;
    bool folded = false;
    QRect frame;
    std::array<QRect, 6> boxes {};
    std::array<QRect, 6> captions {};
    std::array<QRect, 6> upDowns {};
    QRect title;
    QRect fixtureList;
};

inline constexpr int kEditorFrameHeight = 1080;
// The three rows of boxes fill the frame at this height.
inline constexpr int kTallestEditorRow = 330;
inline constexpr int kViewWidthLess = 250;
inline constexpr int kViewHeightLess = 825;
inline constexpr int kViewHeightLessWithEditor = 1825;
inline constexpr int kFrameBottomLess = 725;
inline constexpr int kRotationBoxesFromRight = 3100;
inline constexpr int kUpDownGap = 10;
// What the window's outer size has beyond the area below its menu, at 96 DPI: two borders
// of 4 pixels, a caption and a menu of 19 pixels each.
inline constexpr int kOuterWidthBeyondClient = 120;
inline constexpr int kOuterHeightBeyondClient = 690;

VisualiserLayout layOutVisualiser(
    int windowWidth, int windowHeight, bool editorShown, const CoordinateEditorSizes &sizes = {});

// The narrowest outer width at which the editor stands unfolded.
int unfoldedWidth(const CoordinateEditorSizes &sizes = {});
// The narrowest outer width at which no control of the editor covers another: folded into
// one column.
int narrowestVisualiserWidth(const CoordinateEditorSizes &sizes = {});
// The view's height left at the lowest outer height below.
inline constexpr int kLeastViewHeight = 300;
// The lowest outer height at which the narrowest window, its editor shown in one column,
// leaves the view kLeastViewHeight: any wider window leaves it more.
int lowestVisualiserHeight(const CoordinateEditorSizes &sizes = {});
// The lowest outer height at which a window of this outer width leaves the view
// kLeastViewHeight above its editor, as the editor stands at that width: a wide window,
// its editor unfolded, fits in a room too low for a folded one.
int lowestVisualiserHeight(int windowWidth, const CoordinateEditorSizes &sizes = {});

} // namespace quill::scene
