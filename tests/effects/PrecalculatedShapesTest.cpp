// The precalculated movement shapes: the menu's table, the degree step, and the points a
// shape gives, pinned as golden values.
#include "effects/shapes/model/PrecalculatedShapes.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

using namespace shapes;

// Pins the order and the exact spelling of the table. The names are lookup keys, so "Verticle
// Line" has to stay as it is written: "Vertical Line" and the lower-case "ballyhoo" find nothing
// here.
TEST(PrecalculatedShapesTest, TheMenuNamesRunTheirGeneratorOperationsExactly)
{
    const char *menu[] = {"Circle", "Figure Eight", "Ballyhoo", "Verticle Line", "Horizontal Line", "Atomic",
        "Wiggle", "PingPong", "Diagonal", "Random"};
    ASSERT_EQ(precalculatedShapes().size(), std::size(menu));
    for (size_t i = 0; i < std::size(menu); ++i)
        EXPECT_STREQ(precalculatedShapes()[i].paletteName, menu[i]);

    const PrecalculatedShape *ballyhoo = findPrecalculatedShape(QStringLiteral("Ballyhoo"));
    // Stops the test on a missing entry, because the lines below read through the pointer.
    ASSERT_TRUE(ballyhoo);
    EXPECT_STREQ(ballyhoo->operation, "makeSine");
    EXPECT_EQ(ballyhoo->panMultiplier, 1);
    EXPECT_EQ(ballyhoo->tiltMultiplier, 2);
    EXPECT_EQ(ballyhoo->panCurve, PanCurve::Sine);
    EXPECT_EQ(findPrecalculatedShape(QStringLiteral("Circle"))->panCurve, PanCurve::Cosine);
    EXPECT_EQ(findPrecalculatedShape(QStringLiteral("Wiggle"))->panCurve, PanCurve::Unchanged);
    for (const char *unknown : {"ballyhoo", "Vertical Line", "Select Shapes", "@Wave", ""})
        EXPECT_EQ(findPrecalculatedShape(QString::fromLatin1(unknown)), nullptr) << unknown;
}

// PingPong takes a third of the steps, rounded: 20 / 3 gives 7 and 16 / 3 gives 5. Random maps a
// chance from 0 up to 1 onto 1 to 24, so 0.0 gives 1, 0.5 gives 13 and 0.99999 gives 24. Passing
// the chances in keeps the result repeatable. Atomic is fixed at 3 and 2.
TEST(PrecalculatedShapesTest, MultipliersOfTheShapesThatDependOnStepsOrChance)
{
    const PrecalculatedShape &pingPong = *findPrecalculatedShape(QStringLiteral("PingPong"));
    EXPECT_EQ(multipliersFor(pingPong, 20).pan, 7);
    EXPECT_EQ(multipliersFor(pingPong, 20).tilt, 7);
    EXPECT_EQ(multipliersFor(pingPong, 16).pan, 5);
    const PrecalculatedShape &random = *findPrecalculatedShape(QStringLiteral("Random"));
    EXPECT_EQ(multipliersFor(random, 20, 0.0, 0.5).pan, 1);
    EXPECT_EQ(multipliersFor(random, 20, 0.0, 0.5).tilt, 13);
    EXPECT_EQ(multipliersFor(random, 20, 0.99999, 0.0).pan, 24);
    const Multipliers atomic = multipliersFor(*findPrecalculatedShape(QStringLiteral("Atomic")), 20);
    EXPECT_EQ(atomic.pan, 3);
    EXPECT_EQ(atomic.tilt, 2);
}

// Halves go to the even number: 360 / 16 = 22.5 becomes 22, while 360 / 48 = 7.5 becomes 8. No
// steps count as 20, hence 18 degrees. At 800 steps 0.45 would round to 0, so the result is held
// at 1.
TEST(PrecalculatedShapesTest, TheDegreeStepRoundsTwiceHalvesToEven)
{
    const std::pair<int32_t, int32_t> cases[]
        = {{20, 18}, {16, 22}, {48, 8}, {7, 51}, {100, 4}, {712, 1}, {713, 1}, {800, 1}, {0, 18}};
    for (const auto &[steps, degrees] : cases)
        EXPECT_EQ(degreeStep(steps), degrees) << steps << " steps";
    // Past the rounding's reach the step stays at one degree: the shape still moves.
    EXPECT_EQ(degreeStep(kMostMovingSteps + 1), 1);
    // The 361st point, at 360 degrees, repeats the first. Writing it would make the movement stand
    // for one step at each turn.
    EXPECT_EQ(writtenSteps(800, 361), 360);
}

TEST(PrecalculatedShapesTest, ACircleOfTwentyStepsGoesRoundItsCentre)
{
    // Size boxes at 255 give an amplitude of 128 about the centre 127/127.
    const std::vector<ShapePoint> circle = shapePoints(20, 128, 128, 1, 1, false, 127, 127);
    // An assertion that ends the test, since the lines below index into the points.
    ASSERT_EQ(circle.size(), 21u) << "0 to 360 degrees in steps of 18";
    // Pan at 0 degrees is 127 - 128 = -1, reflected to 1.
    EXPECT_EQ(circle[0], (ShapePoint {1, 127}));
    EXPECT_EQ(circle[10], (ShapePoint {255, 127})) << "180 degrees";
    EXPECT_EQ(circle[5], (ShapePoint {127, 1})) << "90 degrees: |127 - 128| for the tilt";
    EXPECT_EQ(writtenSteps(20, int32_t(circle.size())), 20);
}

// In the figure eight the pan runs twice as fast as the tilt, so it is back on the centre halfway
// round. Its second point, at 18 degrees, is 127 - 64 x sin 36 = 89 and 127 - 64 x sin 18 = 107.
// The ellipse takes 30 degrees a point with a cosine pan: its second point is 127 - 100 x cos 30 =
// 40 and 127 - 50 x sin 30 = 102.
TEST(PrecalculatedShapesTest, GoldenPointsOfAFigureEightAndAnEllipse)
{
    const std::vector<ShapePoint> eight = {{127, 127}, {89, 107}, {66, 89}, {66, 75}, {89, 66}, {127, 63},
        {165, 66}, {188, 75}, {188, 89}, {165, 107}, {127, 127}, {89, 147}, {66, 165}, {66, 179}, {89, 188},
        {127, 191}, {165, 188}, {188, 179}, {188, 165}, {165, 147}, {127, 127}};
    EXPECT_EQ(shapePoints(20, 64, 64, 2, 1, true, 127, 127), eight);
    const std::vector<ShapePoint> ellipse = {{27, 127}, {40, 102}, {77, 84}, {127, 77}, {177, 84}, {214, 102},
        {227, 127}, {214, 152}, {177, 170}, {127, 177}, {77, 170}, {40, 152}, {27, 127}};
    EXPECT_EQ(shapePoints(12, 100, 50, 1, 1, false, 127, 127), ellipse);
}

TEST(PrecalculatedShapesTest, EdgesOfCentreStepsAndLines)
{
    // Off-centre: clamped at 255 on one side, reflected (never negative) on the other.
    const std::vector<ShapePoint> high = shapePoints(20, 128, 128, 1, 1, false, 200, 127);
    // 200 - 128 = 72 at the start; half a turn on, 200 + 128 = 328 is held at 255.
    EXPECT_EQ(high[0].pan, 72);
    EXPECT_EQ(high[10].pan, 255);
    // 50 - 128 = -78, reflected to 78.
    EXPECT_EQ(shapePoints(20, 128, 128, 1, 1, false, 50, 127)[0].pan, 78);
    // A centre of 0/0 is taken as the middle.
    EXPECT_EQ(shapePoints(20, 10, 10, 1, 1, false, 0, 0)[0], (ShapePoint {117, 127}));

    // 16 steps: 22 degrees, 17 points up to 352 degrees, the 16 steps kept.
    const std::vector<ShapePoint> sixteen = shapePoints(16, 50, 50, 1, 1, true, 127, 127);
    // 22 degrees do not divide 360, so no point closes the turn. The 16 steps written end at 330
    // degrees, and the jump back to the start is 30 degrees instead of 22.
    EXPECT_EQ(sixteen.size(), 17u);
    EXPECT_EQ(writtenSteps(16, 17), 16);
    // 100 steps: 4 degrees give 91 points and the playback is cut to 90 steps.
    EXPECT_EQ(shapePoints(100, 50, 50, 1, 1, true, 127, 127).size(), 91u);
    EXPECT_EQ(writtenSteps(100, 91), 90);
    // A playback of no steps takes 20.
    EXPECT_EQ(shapePoints(0, 50, 50, 1, 1, true, 127, 127).size(), 21u);
    EXPECT_EQ(writtenSteps(0, 21), 20);
    // 800 steps: one degree a point, one turn, the playback cut to 360 steps.
    const std::vector<ShapePoint> turn = shapePoints(800, 50, 50, 1, 1, true, 127, 127);
    ASSERT_EQ(turn.size(), 361u);
    EXPECT_EQ(turn.front(), turn.back());
    // A quarter turn on, the pan is at 127 - 50 = 77, which shows that the shape moves.
    EXPECT_NE(turn.front(), turn[90]);

    // Lines: the multiplier of 0 keeps that axis on the centre.
    for (const ShapePoint &p : shapePoints(20, 100, 100, 1, 0, true, 127, 90))
        EXPECT_EQ(p.tilt, 90);
    // This holds for the sine pan, as sin 0 is 0. A cosine pan with a multiplier of 0 would stand
    // a full amplitude off the centre, since cos 0 is 1.
    for (const ShapePoint &p : shapePoints(20, 100, 100, 0, 1, true, 60, 127))
        EXPECT_EQ(p.pan, 60);
}

} // namespace
} // namespace quill::test

namespace quill::test {
namespace {

// These entries come from a second table with its own lookup. It spells "Vertical Line"
// differently from the palette and gives "Wiggle" a cosine pan where the palette leaves the curve
// unchanged, so a change to one table does not carry over to the other.
TEST(PrecalculatedShapesTest, TheFxToolMenusSetTheirMultipliersKindAndCurve)
{
    using shapes::PanCurve;
    struct Row {
        const char *entry;
        int steps;
        int16_t pan, tilt;
        int32_t mode;
        PanCurve curve;
    };
    // PingPong stands at two step counts because its multiplier follows them: 20 / 3 gives 7 and 4
    // / 3 gives 1. The load mode is 1 for the four wave entries and 0 for the movements.
    const Row rows[] = {
        {"Circle", 20, 1, 1, 0, PanCurve::Cosine},
        {"Figure Eight", 20, 2, 1, 0, PanCurve::Sine},
        {"Vertical Line", 20, 0, 1, 0, PanCurve::Sine},
        {"Horizontal Line", 20, 1, 0, 0, PanCurve::Sine},
        {"Atomic", 20, 3, 2, 0, PanCurve::Sine},
        {"Wiggle", 20, 3, 1, 0, PanCurve::Cosine},
        {"Sine", 20, 1, 2, 0, PanCurve::Sine},
        {"PingPong", 20, 7, 7, 0, PanCurve::Sine},
        {"PingPong", 4, 1, 1, 0, PanCurve::Sine},
        {"Diagonal", 20, 4, 4, 0, PanCurve::Sine},
        {"CoSine Wave", 20, 1, 1, 1, PanCurve::Cosine},
        {"Sine Wave", 20, 1, 1, 1, PanCurve::Sine},
        {"Wave 1", 20, 2, 1, 1, PanCurve::Unchanged},
        {"Wave 2", 20, 3, 1, 1, PanCurve::Unchanged},
    };
    for (const Row &r : rows) {
        const shapes::MenuEffect *e = shapes::findMenuEffect(QLatin1String(r.entry));
        ASSERT_NE(e, nullptr) << r.entry;
        const shapes::Multipliers m = shapes::multipliersFor(*e, r.steps);
        EXPECT_EQ(m.pan, r.pan) << r.entry;
        EXPECT_EQ(m.tilt, r.tilt) << r.entry;
        EXPECT_EQ(e->loadMode, r.mode) << r.entry;
        EXPECT_EQ(e->panCurve, r.curve) << r.entry;
    }
    const shapes::MenuEffect *random = shapes::findMenuEffect(QStringLiteral("Random"));
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(shapes::multipliersFor(*random, 20, 0.0, 0.999).pan, 1);
    EXPECT_EQ(shapes::multipliersFor(*random, 20, 0.0, 0.999).tilt, 24);
    // The multipliers and curve of the palette's Ballyhoo, 1 and 2 on a sine, are found in this
    // menu under "Sine".
    EXPECT_EQ(shapes::findMenuEffect(QStringLiteral("Ballyhoo")), nullptr)
        << "a palette name is no menu entry";
}

} // namespace
} // namespace quill::test
