// The palette preset file (.USF): records and trailer spelled byte by byte, the file of no
// record, and the reader's refusals.
#include "palettes/model/PresetFile.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace quill::test {
namespace {

using namespace presetfile;

QByteArray padded(const QByteArray &text, int width)
{
    return text + QByteArray(width - text.size(), ' ');
}

QByteArray zeros(int width)
{
    return QByteArray(width, '\0');
}

QByteArray le32(int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray leFloat(quint32 bits)
{
    QByteArray b(4, '\0');
    qToLittleEndian(bits, b.data());
    return b;
}

TEST(PresetFileTest, RecordsAndTrailerAreWrittenFieldByField)
{
    PresetFile p;
    p.records.push_back({QStringLiteral("Spot 1"), 1, 200, 5, {}, QStringLiteral("pan")});
    p.records.push_back({QStringLiteral("Spot 1"), 1, 17, 7, {}, QStringLiteral("tilt")});
    p.records.push_back(
        {QStringLiteral("Par \u00e9"), 3, 255, 40, QStringLiteral("red"), QStringLiteral("color")});
    p.trailer = {QStringLiteral("Warm"), QStringLiteral(" 1, 3,"), QStringLiteral("warm.bmp")};

    const QByteArray record1 = padded("Spot 1", 128) + le32(1) + le32(200) + le32(5) + zeros(128)
        + padded("pan", 128) + zeros(128) + QByteArray(2, '\0');
    const QByteArray record2 = padded("Spot 1", 128) + le32(1) + le32(17) + le32(7) + zeros(128)
        + padded("tilt", 128) + zeros(128) + QByteArray(2, '\0');
    const QByteArray record3 = padded("Par \xe9", 128) + le32(3) + le32(255) + le32(40) + padded("red", 128)
        + padded("color", 128) + zeros(128) + QByteArray(2, '\0');
    const QByteArray trailer = le32(0) + le32(0) + leFloat(0x3F800000) + le32(0) + leFloat(0x462D9C66)
        + padded("Warm", 128) + le32(3) + padded(" 1, 3,", 2500) + padded("warm.bmp", 255) + le32(0);
    ASSERT_EQ(record1.size(), kRecordSize);
    ASSERT_EQ(trailer.size(), kTrailerSize);

    const QByteArray bytes = encode(p);
    EXPECT_EQ(bytes.size(), 3 * kRecordSize + kTrailerSize);
    EXPECT_EQ(bytes.toHex(), (record1 + record2 + record3 + trailer).toHex());
}

TEST(PresetFileTest, TextsSetButEmptyAreBlanksAndOnlyFieldsNeverSetAreZeroBytes)
{
    // A fixture without an alias, a range named but empty, a preset for no fixture and
    // without a picture: every one of them set, so blanks. Only the range of a record
    // that names none and the spare text are zero bytes.
    PresetFile p;
    p.records.push_back({QString(), 4, 9, 31, {}, QString()});
    p.records.push_back({QString(), 4, 9, 32, QString(), QStringLiteral("gobo")});
    p.trailer = {QString(), QString(), QString()};

    const QByteArray blanks128(128, ' ');
    const QByteArray record1 = blanks128 + le32(4) + le32(9) + le32(31) + zeros(128) + blanks128 + zeros(128)
        + QByteArray(2, '\0');
    const QByteArray record2 = blanks128 + le32(4) + le32(9) + le32(32) + blanks128 + padded("gobo", 128)
        + zeros(128) + QByteArray(2, '\0');
    const QByteArray trailer = le32(0) + le32(0) + leFloat(0x3F800000) + le32(0) + leFloat(0x462D9C66)
        + blanks128 + le32(2) + QByteArray(2500, ' ') + QByteArray(255, ' ') + le32(0);
    const QByteArray bytes = encode(p);
    ASSERT_EQ(bytes.size(), 2 * kRecordSize + kTrailerSize);
    EXPECT_EQ(bytes.mid(0, kRecordSize).toHex(' '), record1.toHex(' '));
    EXPECT_EQ(bytes.mid(kRecordSize, kRecordSize).toHex(' '), record2.toHex(' '));
    EXPECT_EQ(bytes.mid(2 * kRecordSize).toHex(' '), trailer.toHex(' '));

    // Read back, the range that was never set is none again, the empty one is empty.
    const std::optional<PresetFile> back = decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->records[0].propertyName);
    EXPECT_EQ(back->records[1].propertyName, QString());
    EXPECT_EQ(encode(*back).toHex(), bytes.toHex()) << "written again byte for byte";
}

TEST(PresetFileTest, APresetOfNoRecordIsAFileOfNoBytes)
{
    PresetFile p;
    p.trailer = {QStringLiteral("Empty"), QStringLiteral(" 1,"), QStringLiteral("Empty")};
    EXPECT_TRUE(encode(p).isEmpty());
}

TEST(PresetFileTest, AFileReadsBackAsWritten)
{
    PresetFile p;
    p.records.push_back({QStringLiteral("Wash"), 2, 128, 12, {}, QStringLiteral("gobo1")});
    p.trailer = {QStringLiteral("Dots"), QStringLiteral(" 2,"), QStringLiteral("255")};
    const std::optional<PresetFile> back = decode(encode(p));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->records.size(), 1u);
    const PresetFixtureRecord &r = back->records.front();
    EXPECT_EQ(r.fixtureName, QStringLiteral("Wash"));
    EXPECT_EQ(r.fixtureNumber, 2);
    EXPECT_EQ(r.value, 128);
    EXPECT_EQ(r.dmxChannel, 12);
    EXPECT_FALSE(r.propertyName) << "a field of zero bytes names no range";
    EXPECT_EQ(r.channelName, QStringLiteral("gobo1"));
    EXPECT_EQ(back->trailer.presetName, QStringLiteral("Dots"));
    EXPECT_EQ(back->trailer.fixtureList, QStringLiteral(" 2,").trimmed());
    EXPECT_EQ(back->trailer.presetVisual, QStringLiteral("255"));
}

TEST(PresetFileTest, ALongFixtureListIsCutAfterAWholeEntry)
{
    QString fixtures;
    for (int n = 100; n < 800; ++n)
        fixtures += QStringLiteral(" %1,").arg(n);
    ASSERT_GT(fixtures.size(), kFixtureListWidth);
    const QString fitted = fittedFixtureList(fixtures);
    EXPECT_LE(fitted.size(), kFixtureListWidth);
    EXPECT_TRUE(fitted.endsWith(QLatin1Char(',')));
    EXPECT_TRUE(fixtures.startsWith(fitted));

    PresetFile p;
    p.records.push_back({QStringLiteral("A"), 1, 1, 1, {}, QStringLiteral("pan")});
    p.trailer.fixtureList = fixtures;
    const QByteArray bytes = encode(p);
    EXPECT_EQ(bytes.mid(kRecordSize + 152, kFixtureListWidth), padded(fitted.toLatin1(), kFixtureListWidth));
}

TEST(PresetFileTest, ATooLongListLosesItsRepeatsBeforeAnyFixture)
{
    // A generated preset lists a fixture once per channel type found on it: 450 fixtures
    // with two colour wheels make 900 entries, too many for the field; without the
    // repeats every fixture still fits.
    QString twice;
    for (int n = 1; n <= 450; ++n)
        twice += QStringLiteral(" %1, %1,").arg(n);
    ASSERT_GT(twice.size(), kFixtureListWidth);
    EXPECT_TRUE(fixtureListFits(twice));
    QString once;
    for (int n = 1; n <= 450; ++n)
        once += QStringLiteral(" %1,").arg(n);
    EXPECT_EQ(fittedFixtureList(twice), once);

    // A list that fits keeps its repeats, as written.
    EXPECT_EQ(fittedFixtureList(QStringLiteral(" 1, 1,")), QStringLiteral(" 1, 1,"));
    EXPECT_TRUE(fixtureListFits(QStringLiteral(" 1, 1,")));

    // Six hundred different fixtures do not fit whatever is dropped.
    QString many;
    for (int n = 100; n < 700; ++n)
        many += QStringLiteral(" %1,").arg(n);
    EXPECT_FALSE(fixtureListFits(many));
}

TEST(PresetFileTest, FilesThatCannotHoldTheirRecordsAreRefused)
{
    PresetFile p;
    p.records.push_back({QStringLiteral("A"), 1, 1, 1, {}, QStringLiteral("pan")});
    QByteArray tooMany = encode(p);
    qToLittleEndian(int32_t(2), tooMany.data() + kRecordSize + 148);
    QByteArray negative = encode(p);
    qToLittleEndian(int32_t(-1), negative.data() + kRecordSize + 148);
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"shorter than the trailer", QByteArray(kTrailerSize - 1, ' ')},
        {"more records than it holds", tooMany},
        {"a negative count", negative},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(decode(c.bytes, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // The trailer alone, with a count of 0, is a valid preset of no record.
    const std::optional<PresetFile> trailerOnly = decode(encode(p).mid(kRecordSize).replace(148, 4, le32(0)));
    ASSERT_TRUE(trailerOnly);
    EXPECT_TRUE(trailerOnly->records.empty());
}

} // namespace
} // namespace quill::test
