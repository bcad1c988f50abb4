// The pixel matrix's frame generators: Color Step and the Circle Effect from the colour
// stops, scrolling text windows over a drawn message with title case, and the picture
// animation's zoom runs, rotation frames and scroll directions.
#include "effects/matrix/model/ColourFrames.h"
#include "effects/matrix/model/PictureFrames.h"
#include "effects/matrix/model/TextFrames.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace quill::matrix {
namespace {

// The cells of a frame as text: "1 2 2 3".
QString cells(const ClsMatrix &store, int32_t frame, int32_t count)
{
    // A missing frame reads as -1 in each cell, so a wrong frame shows up as a text mismatch such
    // as "-1 -1" instead of a null dereference. The caller passes the cell count, which has to be
    // width times height of the matrix for a complete frame.
    QStringList out;
    const FramePtr f = store.GetFrame(frame);
    for (int32_t j = 0; j < count; ++j)
        out << QString::number(f ? f->GetColor(j) : -1);
    return out.join(QLatin1Char(' '));
}

TEST(ColourStepTest, FramesStepThroughTheStopsByOffsetAndSpacing)
{
    // Three stops 1, 2, 3 and the spare pointer's colour 0, on a 2 x 2 matrix.
    const std::vector<int32_t> colours {1, 2, 3, 0};
    // Each text in frames is one whole frame in the format of cells(), and its place in the list
    // is the frame number.
    struct Case {
        int32_t offset;
        double spacing;
        QStringList frames;
    };
    // In the second case each colour fills two cells, giving the cycle 1 1 2 2 3 3. Frame 0 reads
    // four cells from index 1 (1 2 2 3), frame 1 from index 0 (1 1 2 2), and frame 2 wraps to
    // index 5 (3 1 1 2), so the pattern moves one cell on per frame. The spare colour 0 appears in
    // none of the rows.
    const Case cases[] = {
        {1, 1, {"1 1 1 1", "2 2 2 2", "3 3 3 3", "1 1 1 1", "2 2 2 2"}},
        {2, 0, {"1 2 2 3", "1 1 2 2", "3 1 1 2", "3 3 1 1", "2 3 3 1"}},
        {2, 2, {"3 2 3 3", "3 1 3 2", "2 1 2 2", "2 3 2 1", "1 3 1 1"}},
    };
    for (const Case &c : cases) {
        const auto store = buildColourStepFrames(colours, 2, 2, c.offset, c.spacing);
        // The fatal assertion has to come first, because the loop below indexes both the store and
        // the five expected texts. All three cases make five frames, although there are only three
        // colours.
        ASSERT_EQ(store->Count(), 5) << c.offset;
        for (int32_t d = 0; d < 5; ++d)
            EXPECT_EQ(cells(*store, d, 4), c.frames[d]) << "offset " << c.offset << " spacing " << c.spacing;
    }
}

// A refusal is an empty store rather than a null pointer, so callers can read Count() straight
// away. The refused inputs are offset 0, nine colours plus the spare one, and 200 x 200 = 40,000
// cells. The last line is the contrast: a spacing of 0.2 is raised, not refused.
TEST(ColourStepTest, AnOffsetBelowOneTooManyColoursOrTooManyCellsMakeNoFrame)
{
    EXPECT_EQ(buildColourStepFrames({1, 2, 3, 0}, 2, 2, 0, 1)->Count(), 0) << "the default offset 0";
    EXPECT_EQ(buildColourStepFrames({1, 2, 3, 4, 5, 6, 7, 8, 9, 0}, 2, 2, 1, 1)->Count(), 0);
    EXPECT_EQ(buildColourStepFrames({1, 0}, 200, 200, 1, 1)->Count(), 0);
    EXPECT_EQ(buildColourStepFrames({1, 2, 0}, 2, 2, 1, 0.2)->Count(), 5) << "a spacing below 1 counts as 1";
}

TEST(CircleEffectTest, EachStepMovesEveryColourOneRingOutwardAndTheOutermostToTheCentre)
{
    const int32_t a = 255, b = 65280, c = 16711680;
    // The entry at position -1 closes the list and is not a colour to turn, which is why each step
    // reports 3 for four entries.
    std::vector<GradientPointer> stops {{a, 0}, {b, 50}, {c, 100}, {0, -1}};
    std::vector<GradientPointer> circle(stops.size());
    // Kept outside the loop together with circle, because successive calls on the same stop list
    // must give different rings. The stops start as a outside, b in the middle and c at the
    // centre; the first step makes that b, c, a, and the fourth step repeats the first.
    int32_t offset = 0;
    Raster picture(20, 20);
    // (outer, middle, centre) per step.
    const std::vector<std::array<int32_t, 3>> expected {{b, c, a}, {c, a, b}, {a, b, c}, {b, c, a}};
    for (const auto &rings : expected) {
        EXPECT_EQ(stepCircleGradient(picture, stops, circle, offset), 3);
        // Slots are chosen by position, not by list order: 0 is the outer ring, 50 the middle and
        // 100 the centre. The result therefore doesn't depend on how the step arranges its work
        // list.
        std::array<int32_t, 3> got {};
        for (size_t i = 0; i < 3; ++i)
            got[circle[i].position == 0 ? 0 : circle[i].position == 50 ? 1 : 2] = circle[i].colour;
        EXPECT_EQ(got, rings);
        EXPECT_EQ(picture.pixel(10, 10), rings[2]) << "the centre of the drawing";
    }
    EXPECT_EQ(stops[0].colour, a) << "the stop list is put back after each step";

    std::vector<GradientPointer> none {{0, -1}};
    std::vector<GradientPointer> noCircle(1);
    EXPECT_EQ(stepCircleGradient(picture, none, noCircle, offset), 0) << "no stop: nothing to turn";
}

// A work picture for an 8 x 8 matrix and a message 20 pixels wide: the message is white
// on black in columns 8..27 of the middle third.
Raster message20()
{
    // Black is the background here, so a cell counts as lit when it differs from 0. The blank
    // columns 0..7 are one matrix width, which is what lets the text scroll in from outside the
    // view.
    Raster work(textWorkWidth(8, 20), textWorkHeight(8), 0);
    for (int32_t x = 8; x < 28; ++x)
        for (int32_t y = 8; y < 16; ++y)
            work.setPixel(x, y, 0xFFFFFF);
    return work;
}

// Looks at row 3 only, at index 3 * 8 + column of the row-by-row cells. That is enough because the
// message fills the full height, but it holds only for a matrix 8 wide. The frame must exist,
// since the pointer is not checked.
bool columnLit(const ClsMatrix &store, int32_t frame, int32_t column)
{
    return store.GetFrame(frame)->GetColor(3 * 8 + column) == 0xFFFFFF;
}

// The 64 cells are the whole 8 x 8 frame, so false means a completely blank one. Like columnLit,
// it needs an existing frame.
bool anyLit(const ClsMatrix &store, int32_t frame)
{
    for (int32_t c = 0; c < 64; ++c)
        if (store.GetFrame(frame)->GetColor(c) != 0)
            return true;
    return false;
}

TEST(TextFramesTest, LeftScrollsTwentyNineFramesThroughAnEightWideMatrix)
{
    // Frame f shows work columns f to f + 7. Frame 1 covers 1..8 and has text only in its last
    // cell, frame 27 covers 27..34 and has it only in its first, and frame 28 starts just past the
    // text. Starts 0 to 28 make 8 + 20 + 1 = 29 frames.
    const auto store = buildTextFrames(message20(), 8, 8, TextDirection::Left, false);
    ASSERT_EQ(store->Count(), 29);
    EXPECT_EQ(store->Width(), 8);
    EXPECT_FALSE(anyLit(*store, 0)) << "frame 0 shows the background only";
    EXPECT_TRUE(columnLit(*store, 1, 7)) << "the text enters at the right edge";
    EXPECT_FALSE(columnLit(*store, 1, 6));
    EXPECT_TRUE(columnLit(*store, 27, 0)) << "its last column at the left edge";
    EXPECT_FALSE(anyLit(*store, 28)) << "and gone at frame 28";
}

TEST(TextFramesTest, SwingGoesBackAndVerticalReadsTheFirstColumnsOfTheMessage)
{
    // A swing plays the 29 frames forward and then backward, 58 in all. Both runs include the
    // turning frame, so 28 and 29 are equal, and the last frame matches the first.
    const auto right = buildTextFrames(message20(), 8, 8, TextDirection::Right, true);
    ASSERT_EQ(right->Count(), 58);
    EXPECT_FALSE(anyLit(*right, 28)) << "right ends where left starts";
    EXPECT_EQ(*right->GetFrame(0), *right->GetFrame(57));
    const auto left = buildTextFrames(message20(), 8, 8, TextDirection::Left, true);
    ASSERT_EQ(left->Count(), 58);
    EXPECT_EQ(*left->GetFrame(28), *left->GetFrame(29)) << "the turn repeats the last frame once";

    // Width 4 and height 10 put the text's corner at (4, 10), one matrix width in and one matrix
    // height down. The message is 6 wide but the matrix only 4, and a vertical run does not move
    // sideways, so cell 0 stays on work column 4.
    Raster tall(textWorkWidth(4, 6), textWorkHeight(10), 0);
    tall.setPixel(4, 10, 0xFFFFFF); // top-left of the text line with offset 0
    const auto up = buildTextFrames(tall, 4, 10, TextDirection::Up, true);
    ASSERT_EQ(up->Count(), 21) << "no swing when vertical";
    EXPECT_EQ(up->GetFrame(10)->GetColor(0), 0xFFFFFF) << "the middle third at frame 2H/2";
    // Down begins at row 20 and up at row 0, and both pass row 10 in frame 10. That is why the
    // same pixel lights cell 0 halfway through either run.
    const auto down = buildTextFrames(tall, 4, 10, TextDirection::Down, false);
    EXPECT_EQ(down->GetFrame(10)->GetColor(0), 0xFFFFFF);
    EXPECT_EQ(down->GetFrame(0)->GetColor(0), 0) << "down starts from the bottom third";
}

TEST(TextFramesTest, CaseConversionsAndTitleCaseOnWholeWords)
{
    struct Case {
        QString in;
        TextCase choice;
        QString out;
    };
    // Proper drops outer blanks, joins inner runs into one, and lowers a word before raising its
    // first letter (VAPOR becomes Vapor). Small words such as "el" and "de" stay low even at the
    // start, "xii" becomes a capital numeral, and "xiv" is handled as an ordinary word.
    const Case cases[] = {
        {"  el   barco de  VAPOR  ", TextCase::Proper, "el Barco de Vapor"},
        {"capitulo xii de la obra", TextCase::Proper, "Capitulo XII de la Obra"},
        {"tomo xiv", TextCase::Proper, "Tomo Xiv"},
        {"i am", TextCase::Proper, "I Am"},
        {"o s tra n", TextCase::Proper, "O S Tra N"}, // pieces of listed words are no small words
        {"   ", TextCase::Proper, ""},
        {"Hola", TextCase::Upper, "HOLA"},
        {"Hola", TextCase::Lower, "hola"},
        {"Hola", TextCase::AsTyped, "Hola"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(convertCase(c.in, c.choice), c.out) << c.in.toStdString();
    // The two word tests treat case differently: a capital "I" is no numeral here, while " De " is
    // recognised despite its capital and the blanks around it.
    EXPECT_TRUE(IsRomanic("viii"));
    EXPECT_FALSE(IsRomanic("I"));
    EXPECT_TRUE(IsPreposition(" De ", false));
    EXPECT_FALSE(IsPreposition("", true));
}

// A 4 x 2 source: left half red, right half blue.
Raster halves()
{
    Raster r(4, 2, 255);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 2; x < 4; ++x)
            r.setPixel(x, y, 16711680);
    return r;
}

TEST(PictureFramesTest, TheDefaultsMakeTenFramesOfTheWholeSourceStretched)
{
    // Reducing 4 x 2 to 2 x 1 gives each cell a 2 x 2 block of one colour, so the exact values can
    // be compared without any blend across the edge.
    Raster source = halves();
    const PictureAnimation a = buildPictureFrames(source, 2, 1, PictureOptions {});
    ASSERT_TRUE(a.complete);
    ASSERT_EQ(a.frames->Count(), 10);
    for (int32_t k = 0; k < 10; ++k)
        EXPECT_EQ(cells(*a.frames, k, 2), "255 16711680") << k;
}

TEST(PictureFramesTest, ZoomRunsFrameTheRotationRunAndTheirFactorsCount)
{
    Raster source(16, 16, 0);
    source.setPixel(7, 7, 255); // a dot at the middle grows with the zoom
    PictureOptions o;
    o.zoomIn = o.zoomOut = true;
    o.zoomFrames = 8;
    o.rotationFrames = 10;
    // The runs follow one another: zoom-in is frames 0..7, rotation 8..17 and zoom-out 18..25. The
    // first and last frames are thus the two most enlarged ones.
    const PictureAnimation a = buildPictureFrames(source, 16, 16, o);
    ASSERT_EQ(a.frames->Count(), 26) << "8 zoom-in, 10 rotation, 8 zoom-out";
    // Counts exact matches with the dot's colour over all 16 x 16 cells, so the count is the dot's
    // area: 8 x 8 = 64 at factor 8.
    const auto lit = [&](int32_t frame) {
        int32_t n = 0;
        for (int32_t c = 0; c < 256; ++c)
            n += a.frames->GetFrame(frame)->GetColor(c) == 255;
        return n;
    };
    EXPECT_EQ(lit(0), 64) << "enlarged 8 times: the dot is 8 x 8";
    EXPECT_EQ(lit(7), 1) << "factor 1: the whole picture";
    EXPECT_EQ(lit(25), 64);
}

TEST(PictureFramesTest, ALeftScrollMovesOneCellAFrameAndTheCycleCloses)
{
    Raster source = halves();
    PictureOptions o;
    o.direction = ScrollDirection::Left;
    o.rotationFrames = 4; // 2 x W, as the direction buttons set it
    // The picture wraps around, so on two cells the pattern repeats every second frame. A fifth
    // frame would equal frame 0, and the loop runs on without a jump.
    const PictureAnimation a = buildPictureFrames(source, 2, 1, o);
    ASSERT_EQ(a.frames->Count(), 4);
    EXPECT_EQ(cells(*a.frames, 0, 2), "255 16711680");
    EXPECT_EQ(cells(*a.frames, 1, 2), "16711680 255");
    EXPECT_EQ(cells(*a.frames, 2, 2), "255 16711680");
    EXPECT_EQ(cells(*a.frames, 3, 2), "16711680 255");
}

TEST(PictureFramesTest, MagentaIsTransparentWhenTurnedOnlyAndOneZoomFrameWithADirectionStops)
{
    // The whole source has the key colour, so a turned frame has nothing to draw and only the
    // background is left. An unturned frame copies the key colour like any other.
    Raster source(5, 5, kRotationKeyColour);
    PictureOptions o;
    o.background = 255;
    o.rotationFrames = 2;
    o.rotationStartAngle = 0;
    o.rotationEndAngle = 360;
    const PictureAnimation a = buildPictureFrames(source, 1, 1, o);
    ASSERT_EQ(a.frames->Count(), 2);
    EXPECT_EQ(a.frames->GetFrame(0)->GetColor(0), kRotationKeyColour) << "angle 0 copies";
    EXPECT_EQ(a.frames->GetFrame(1)->GetColor(0), 255) << "turned, the background shows";

    PictureOptions one;
    one.rotationFrames = 0;
    one.zoomIn = true;
    one.zoomFrames = 1;
    one.direction = ScrollDirection::Up;
    // The refusal is reported by complete being false, with an empty but usable frame store, so a
    // caller has to look at the flag as well as the frames.
    const PictureAnimation stopped = buildPictureFrames(source, 2, 2, one);
    EXPECT_FALSE(stopped.complete);
    EXPECT_EQ(stopped.frames->Count(), 0);
}

} // namespace
} // namespace quill::matrix
