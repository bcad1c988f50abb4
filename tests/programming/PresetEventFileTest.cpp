// The preset-event companion file (.UQF): its records byte by byte, the fixture-list and
// step limits of the writer, and the reader's refusals of damaged files.
#include "palettes/model/PresetEventFile.h"

#include "core/RecordCodec.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace quill::test {
namespace {

using namespace presetevents;

std::shared_ptr<clsEvent> event(
    const QString &type, const QString &fixtures, const QString &name, int32_t step)
{
    auto e = std::make_shared<clsEvent>();
    e->eventType = type;
    e->eventFixtureNumbers = fixtures;
    e->eventName = name;
    e->eventStepNumber = step;
    return e;
}

QByteArray padded(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

QByteArray le32(int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// One record spelled field by field.
QByteArray record(const QByteArray &type, const QByteArray &fixtures, const QByteArray &name, int32_t step,
    int32_t count, const QByteArray &shape)
{
    return padded(type, 32) + padded(fixtures, 1024) + padded(name, 128) + le32(step) + le32(count)
        + padded(shape, 128) + padded("1", 64) + QByteArray(32, '\0');
}

TEST(PresetEventFileTest, RecordsAreWrittenFieldByFieldBackToBack)
{
    auto colour = event(QStringLiteral("Color"), QStringLiteral(" 1, 3,"), QStringLiteral("Deep Blue"), 2);
    auto shape = event(QStringLiteral("shapes"), QStringLiteral("4,5,"), QStringLiteral("Circle"), 1);
    shape->xCenter = 120;
    shape->yCenter = 80;
    shape->shapeOffset = 10;
    shape->shapeDirection = 1;
    shape->shapeSpeed = 50;
    shape->theXSize = 30;
    shape->theYSize = 30;
    shape->shortcutLeft = 1200;
    shape->shortcutTop = 450;
    auto moved = event(QStringLiteral("Gobo"), QStringLiteral("2,"), QStringLiteral("Caf\u00e9"), 3);
    moved->xCenter = -5;
    moved->shortcutLeft = 0.5f;
    moved->shortcutTop = 0.1f;

    const EncodeResult out = encode({colour, shape, moved}, 5);
    // The event keeps its fixture list without the blanks around it; the file has it with
    // the blank before it that every fixture list of the desk's files starts with.
    const QByteArray expected = record("Color", " 1, 3,", "Deep Blue", 2, 3, "0,0,0,0,0,0,0,0,0,")
        + record("shapes", " 4,5,", "Circle", 1, 3, "120,80,10,1,50,30,30,1200,450,")
        + record("Gobo", " 2,", "Caf\xe9", 3, 3, "-5,0,0,0,0,0,0,0.5,0.1,");
    EXPECT_EQ(out.bytes.size(), 3 * kRecordSize);
    EXPECT_EQ(out.bytes.toHex(), expected.toHex());
    EXPECT_TRUE(out.shortenedEvents.empty());
}

TEST(PresetEventFileTest, StepsPastTheEndGoOnTheLastStepAndWithoutStepsOnZero)
{
    struct Case {
        int32_t stepCount;
        int32_t eventStep;
        int32_t stored;
    };
    const Case cases[]
        = {{10, 12, 10}, {10, 10, 10}, {8, 3, 3}, {8, 0, 0}, {0, 12, 0}, {0, 1, 0}, {8, -2, -2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stepCount << " steps, event on " << c.eventStep);
        const QByteArray bytes = encode({event("Color", "1,", "Red", c.eventStep)}, c.stepCount).bytes;
        EXPECT_EQ(ByteReader(bytes, kStepOffset).i32(), c.stored);
    }
}

TEST(PresetEventFileTest, ALongFixtureListIsCutAfterAWholeNumberAndTold)
{
    // 340 entries of " nn," (4 characters) and more: the 1,024th character falls inside
    // the 256th number, which must not be stored as a shorter, other fixture number.
    QString fixtures;
    for (int i = 10; i < 350; ++i)
        fixtures += QStringLiteral(" %1,").arg(i);
    ASSERT_GT(fixtures.size(), kFixturesWidth);
    const QString fitted = fittedFixtureList(fixtures);
    EXPECT_LE(fitted.size(), kFixturesWidth);
    EXPECT_TRUE(fitted.endsWith(QLatin1Char(',')));
    EXPECT_TRUE(fixtures.startsWith(fitted));
    EXPECT_EQ(fixtures.mid(fitted.size(), 1), QStringLiteral(" ")) << "the cut lies between two numbers";

    const EncodeResult out = encode({event("Color", fixtures, "Wide", 1)}, 1);
    EXPECT_EQ(out.shortenedEvents, std::vector<QString> {QStringLiteral("Wide")});
    const QByteArray field = out.bytes.mid(kFixturesOffset, kFixturesWidth);
    // The event holds its list without the leading blank; the file has it with that blank,
    // and that list is what is cut.
    EXPECT_EQ(
        field, padded(fittedFixtureList(QLatin1Char(' ') + fixtures.trimmed()).toLatin1(), kFixturesWidth));

    // Exactly the width: kept whole; no comma at all within the width: nothing is stored.
    const QString exact = QString(kFixturesWidth - 1, u'1') + QLatin1Char(',');
    EXPECT_EQ(fittedFixtureList(exact), exact);
    EXPECT_EQ(fittedFixtureList(QString(kFixturesWidth + 5, u'7')), QString());
}

TEST(PresetEventFileTest, AnEmptyListIsAnEmptyFileAndReadsBackEmpty)
{
    EXPECT_TRUE(encode({}, 4).bytes.isEmpty());
    const std::optional<EventCollection> back = decode(QByteArray());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->empty());
}

TEST(PresetEventFileTest, EventsReadBackAsWritten)
{
    auto e = event(QStringLiteral("Color"), QStringLiteral(" 1, 3,"), QStringLiteral("Caf\u00e9 Blue"), 4);
    e->xCenter = -5;
    e->yCenter = 200;
    e->shapeSpeed = 7;
    e->theYSize = 40;
    e->shortcutLeft = 1200;
    e->shortcutTop = 12.25f;
    e->fixtureOffset = 9;
    e->eventChannelName = QStringLiteral("pan");
    const std::optional<EventCollection> back = decode(encode({e}, 6).bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    const clsEvent &r = *back->front();
    EXPECT_EQ(r.eventType, QStringLiteral("Color"));
    EXPECT_EQ(r.eventFixtureNumbers, QStringLiteral("1, 3,")) << "the reader trims the blanks around it";
    EXPECT_EQ(r.eventName, QStringLiteral("Caf\u00e9 Blue"));
    EXPECT_EQ(r.eventStepNumber, 4);
    EXPECT_EQ(r.xCenter, -5);
    EXPECT_EQ(r.yCenter, 200);
    EXPECT_EQ(r.shapeSpeed, 7);
    EXPECT_EQ(r.theYSize, 40);
    EXPECT_FLOAT_EQ(r.shortcutLeft, 1200.0f);
    EXPECT_FLOAT_EQ(r.shortcutTop, 12.25f);
    EXPECT_EQ(r.fixtureOffset, 0) << "not stored";
    EXPECT_TRUE(r.eventChannelName.isEmpty());
}

TEST(PresetEventFileTest, TheFirstRecordsCountDecidesAndInvalidRecordsAreSkipped)
{
    // Five records of which the first announces three: only the first three are read.
    QByteArray five;
    for (int i = 1; i <= 5; ++i)
        five += record(
            "Color", QByteArray::number(i) + ",", "P" + QByteArray::number(i), i, i == 1 ? 3 : 5, "");
    std::optional<EventCollection> back = decode(five);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    EXPECT_EQ(back->at(2)->eventName, QStringLiteral("P3"));

    // A record whose flag is blank still counts toward the announced number.
    QByteArray blankFlag = record("Color", "1,", "A", 1, 2, "") + record("Color", "2,", "B", 1, 2, "");
    blankFlag.replace(kRecordSize + kFlagOffset, 1, " ");
    back = decode(blankFlag);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ(back->front()->eventName, QStringLiteral("A"));

    // Announcing more records than the file holds: the whole records it does hold, and
    // nothing made of the partial one at its end.
    const QByteArray cut
        = record("Color", "1,", "A", 1, 4, "") + record("Color", "2,", "B", 1, 4, "").left(700);
    back = decode(cut);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 1u);
}

TEST(PresetEventFileTest, DamagedFilesAreRefusedWithAReason)
{
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    QByteArray negative = record("Color", "1,", "A", 1, -1, "");
    const Case cases[] = {
        {"shorter than a record", QByteArray(100, 'x')},
        {"a negative count", negative},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(decode(c.bytes, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
} // namespace quill::test
