// The RGB profile file (.QCP) byte by byte: the records a save writes, what the reader
// takes from a file, and the faults of the old reader and writer it must not have (a record
// count that outgrows the file, an empty save that kept the old profile).
#include "programming/RgbProfileFile.h"
#include "core/RecordCodec.h"
#include "support/CoreDeskFixture.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace quill::test {
namespace {

using rgbprofile::RgbProfile;

class RgbProfileFileTest : public CoreDeskFixture { };

QByteArray i32(int32_t v)
{
    ByteWriter w;
    w.putI32(v);
    return w.take();
}

// One record as the layout spells it: 12 zero bytes, then colour, steps, phase, fixture
// offset and the number of colours.
QByteArray record(int32_t colour, int32_t steps, int32_t phase, int32_t fixtureOffset, int32_t n)
{
    return QByteArray(12, '\0') + i32(colour) + i32(steps) + i32(phase) + i32(fixtureOffset) + i32(n);
}

TEST_F(RgbProfileFileTest, ThreeColoursWithSixStepsArePinnedFieldByField)
{
    RgbProfile p;
    p.colours = {255, 33023, 0xFF0000};
    p.stepCount = 6;
    p.phaseOffset = 2;
    p.fixtureOffset = 1;
    const QByteArray bytes = rgbprofile::encodeRgbProfile(p);
    ASSERT_EQ(bytes.size(), 96);
    EXPECT_EQ(bytes, record(255, 6, 2, 1, 3) + record(33023, 6, 2, 1, 3) + record(0xFF0000, 6, 2, 1, 3));
    // The second record's colour, 33023, little-endian at offset 32 + 12.
    EXPECT_EQ(bytes.mid(44, 4), QByteArray::fromHex("ff800000"));
    EXPECT_EQ(bytes.mid(32, 12), QByteArray(12, '\0'));

    const QString path = programPath(QStringLiteral("RGB/Three.QCP"));
    QString error;
    ASSERT_TRUE(rgbprofile::writeRgbProfileFile(path, p, &error)) << error.toStdString();
    EXPECT_EQ(readFile(path), bytes);
    EXPECT_EQ(rgbprofile::readRgbProfileFile(path), p);
}

TEST_F(RgbProfileFileTest, TheReaderTakesTheFirstRecordsCountAndNoMoreThanTheFileHolds)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        std::vector<int32_t> colours;
        int32_t steps;
    };
    const Case cases[] = {
        {"an empty file", {}, {}, 0},
        {"bytes behind the records are ignored", record(10, 4, 0, 0, 1) + record(20, 9, 0, 0, 1), {10}, 4},
        {"a count beyond the file is cut to the records there",
            record(10, 4, 0, 0, 1000000) + record(20, 5, 0, 0, 1000000), {10, 20}, 5},
        {"a negative count reads nothing", record(10, 4, 0, 0, -3), {}, 0},
        {"a short last record reads as zeros", record(10, 4, 0, 0, 2) + QByteArray(14, '\x01'), {10, 0x0101},
            0},
        {"a file shorter than a record", QByteArray(10, '\0'), {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RgbProfile p = rgbprofile::decodeRgbProfile(c.bytes);
        EXPECT_EQ(p.colours, c.colours);
        EXPECT_EQ(p.stepCount, c.steps);
    }
}

TEST_F(RgbProfileFileTest, SavingAnEmptyListEmptiesTheProfile)
{
    const QString path = programPath(QStringLiteral("RGB/Fade.QCP"));
    RgbProfile p;
    p.colours = {1, 2, 3, 4};
    p.stepCount = 8;
    ASSERT_TRUE(rgbprofile::writeRgbProfileFile(path, p));
    ASSERT_EQ(QFileInfo(path).size(), 128);
    p.colours.clear();
    ASSERT_TRUE(rgbprofile::writeRgbProfileFile(path, p));
    EXPECT_EQ(QFileInfo(path).size(), 0) << "the old records are gone";
    EXPECT_EQ(rgbprofile::readRgbProfileFile(path)->colours, std::vector<int32_t> {});
}

} // namespace
} // namespace quill::test
