// The preset event record: a plain record whose fixture list is kept without the blanks
// around it, and what of it survives the companion file.
#include "palettes/model/PresetEventFile.h"
#include "palettes/model/clsPalettePreset.h"

#include <gtest/gtest.h>

namespace quill::test {
namespace {

// C++ leaves plain number and bool members indeterminate unless the record initialises them, so
// this pins the zero and false defaults that a half-filled event relies on.
TEST(clsEventTest, ANewEventHoldsNothing)
{
    const clsEvent e;
    EXPECT_TRUE(e.eventType.isEmpty());
    EXPECT_TRUE(e.eventName.isEmpty());
    EXPECT_TRUE(e.eventFixtureNumbers.isEmpty());
    EXPECT_TRUE(e.eventChannelName.isEmpty());
    for (const int32_t v : {e.eventStepNumber, e.xCenter, e.yCenter, e.shapeOffset, e.shapeDirection,
             e.shapeSpeed, e.theXSize, e.theYSize, e.fixtureOffset})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(e.shortcutLeft, 0.0f);
    EXPECT_EQ(e.shortcutTop, 0.0f);
    EXPECT_FALSE(e.justDelete);
}

TEST(clsEventTest, TheFixtureListIsKeptWithoutTheBlanksAroundIt)
{
    struct Case {
        const char *stored;
        const char *kept;
    };
    const Case cases[] = {
        {" 3,4, ", "3,4,"},
        {"   ", ""},
        {" 1, 3,", "1, 3,"}, // the blanks inside stay: readers split at the commas
        {"5", "5"},
    };
    // Trimming touches just the two ends: " 3,4, " becomes "3,4," with its trailing comma kept,
    // and a list of blanks becomes empty.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        clsEvent e;
        e.eventFixtureNumbers = QString::fromLatin1(c.stored);
        EXPECT_EQ(e.eventFixtureNumbers.text(), QString::fromLatin1(c.kept));
        // A list made from the layout's selection and the same list read back compare equal.
        clsEvent other;
        // This record gets the already trimmed text, so equality shows that the comparison uses
        // the kept form and not the text as it was assigned.
        other.eventFixtureNumbers = QString::fromLatin1(c.kept);
        EXPECT_TRUE(e.eventFixtureNumbers == other.eventFixtureNumbers);
    }
}

TEST(clsEventTest, TheCompanionFileKeepsEveryMemberButThreeWithinItsFields)
{
    auto e = std::make_shared<clsEvent>();
    e->eventType = QStringLiteral("shapes");
    e->eventName = QStringLiteral("Circle");
    // The outer blanks go at this assignment, before encoding, so the list read back is "3, 4,
    // 7,".
    e->eventFixtureNumbers = QStringLiteral(" 3, 4, 7, ");
    e->eventStepNumber = 2;
    e->xCenter = 120;
    e->yCenter = 80;
    e->shapeOffset = 3;
    e->shapeDirection = 1;
    e->shapeSpeed = 50;
    e->theXSize = 200;
    e->theYSize = 100;
    e->shortcutLeft = 1200.5f;
    e->shortcutTop = 450;
    // The channel name, the fixture offset and the delete flag get values that differ from their
    // defaults. Finding the defaults again after decoding then proves that the file does not carry
    // them.
    e->eventChannelName = QStringLiteral("pan");
    e->fixtureOffset = 4;
    e->justDelete = true;
    const std::optional<EventCollection> back = presetevents::decode(presetevents::encode({e}, 5).bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    const clsEvent &r = *back->front();
    EXPECT_EQ(r.eventType, e->eventType);
    EXPECT_EQ(r.eventName, e->eventName);
    EXPECT_EQ(r.eventFixtureNumbers.text(), QStringLiteral("3, 4, 7,"));
    EXPECT_EQ(r.eventStepNumber, 2);
    EXPECT_EQ(r.xCenter, 120);
    EXPECT_EQ(r.yCenter, 80);
    EXPECT_EQ(r.shapeOffset, 3);
    EXPECT_EQ(r.shapeDirection, 1);
    EXPECT_EQ(r.shapeSpeed, 50);
    EXPECT_EQ(r.theXSize, 200);
    EXPECT_EQ(r.theYSize, 100);
    // The half is exact in binary floating point, so rounding to a whole number on the way would
    // show here.
    EXPECT_FLOAT_EQ(r.shortcutLeft, 1200.5f);
    EXPECT_FLOAT_EQ(r.shortcutTop, 450.0f);
    EXPECT_TRUE(r.eventChannelName.isEmpty());
    EXPECT_EQ(r.fixtureOffset, 0);
    EXPECT_FALSE(r.justDelete);
}

TEST(clsEventTest, AnEmptyEventListIsAFileOfNoBytes)
{
    // An empty list writes no header either, so the size is zero whatever count a reader might
    // expect.
    EXPECT_EQ(presetevents::encode({}, 10).bytes.size(), 0);
}

} // namespace
} // namespace quill::test
