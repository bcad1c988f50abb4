// The RGB profile file (.QCP) byte by byte: the records a save writes, what the reader
// takes from a file, the bounds of what it lets through to the editor, and the faults of
// the old reader and writer it must not have (a record count that outgrows the file, an
// empty save that kept the old profile, a step count or list no playback can hold).
#include "programming/model/RgbProfileFile.h"
#include "core/RecordCodec.h"
#include "support/CoreDeskFixture.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace quill::test {
namespace {

using rgbprofile::RgbProfile;

// The tests share no state of their own: each one builds its profile and picks its own path
// through programPath. The fixture is needed for those paths, while the encode and decode calls
// work on plain bytes.
class RgbProfileFileTest : public CoreDeskFixture { };

// Uses the program's own ByteWriter, so expected bytes built from it cannot prove the byte order
// by themselves. The first test pins that separately with a hex literal.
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
    // 12 bytes and five 4-byte integers make 32 bytes a record. The offsets in the tests below
    // count on that: the second record starts at 32, its colour at 44 and its step count at 48.
    return QByteArray(12, '\0') + i32(colour) + i32(steps) + i32(phase) + i32(fixtureOffset) + i32(n);
}

TEST_F(RgbProfileFileTest, ThreeColoursWithSixStepsArePinnedFieldByField)
{
    RgbProfile p;
    // The values differ so that a mix-up shows: each colour has its own byte pattern, and steps 6,
    // phase 2, fixture offset 1 and count 3 cannot be swapped unnoticed.
    p.colours = {255, 33023, 0xFF0000};
    p.stepCount = 6;
    p.phaseOffset = 2;
    p.fixtureOffset = 1;
    const QByteArray bytes = rgbprofile::encodeRgbProfile(p);
    ASSERT_EQ(bytes.size(), 96);
    // There is no header. The settings and the count are repeated in every record, and only the
    // colour changes from one to the next.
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
    // The count comes from the first record, but the step count comes from the last record read: 5
    // in the two-record case, not 4. In the short record, 12 of the 14 bytes fill the leading
    // block and two reach the colour, giving 0x0101, so the step count behind them reads as 0.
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
        // Decoding only limits the count to the data present. It does not judge the values, which
        // is left to checkRgbProfile.
        const RgbProfile p = rgbprofile::decodeRgbProfile(c.bytes);
        EXPECT_EQ(p.colours, c.colours);
        EXPECT_EQ(p.stepCount, c.steps);
    }
}

// n records of the same settings, the colours 1..n.
QByteArray records(int32_t n, int32_t steps, int32_t phase, int32_t fixtureOffset)
{
    QByteArray out;
    // The cast comes before the multiplication, so the size is worked out in qsizetype and not in
    // 32 bits.
    out.reserve(qsizetype(n) * rgbprofile::kRecordSize);
    for (int32_t i = 1; i <= n; ++i)
        out += record(i, steps, phase, fixtureOffset, n);
    return out;
}

TEST_F(RgbProfileFileTest, AProfileBeyondWhatTheEditorCanHoldIsRefusedWhole)
{
    constexpr int32_t huge = std::numeric_limits<int32_t>::max();
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *refusal; // nullptr: read
        // Compared only when the file is read; the 0 in the refused cases is a filler.
        size_t colours;
    };
    // Limits are tested in pairs, the last accepted value and the first refused one. For colours,
    // twice 16383 is 32766 and fits in 32767, while twice 16384 is 32768 and does not. In the
    // damaged file, left(20) cuts only the second record: 12 leading bytes, the colour and a whole
    // step count of -1.
    const Case cases[] = {
        {"no colour at all", record(10, 4, 0, 0, 0), nullptr, 0},
        {"a step count of 0, as an emptied editor holds", records(2, 0, 0, 0), nullptr, 2},
        {"the most steps a playback keeps", records(2, 32767, 0, 0), nullptr, 2},
        {"one step more", records(2, 32768, 0, 0),
            "The RGB profile's number of steps is 32768, outside 0 to 32767", 0},
        {"a huge step count", records(1, huge, 0, 0),
            "The RGB profile's number of steps is 2147483647, outside 0 to 32767", 0},
        {"a negative step count", records(1, -12, 0, 0),
            "The RGB profile's number of steps is -12, outside 0 to 32767", 0},
        {"the largest offsets", records(3, 6, 32767, 32767), nullptr, 3},
        {"a negative phase offset", records(3, 6, -1, 0),
            "The RGB profile's phase offset is -1, outside 0 to 32767", 0},
        {"a negative fixture offset", records(3, 6, 0, -2),
            "The RGB profile's fixture offset is -2, outside 0 to 32767", 0},
        {"a huge phase offset", records(3, 6, huge, 0),
            "The RGB profile's phase offset is 2147483647, outside 0 to 32767", 0},
        {"a fixture offset past 16 bits", records(3, 6, 0, 32768),
            "The RGB profile's fixture offset is 32768, outside 0 to 32767", 0},
        {"the longest list: twice it is the most steps", records(16383, 6, 0, 0), nullptr, 16383},
        {"one colour more", records(16384, 6, 0, 0),
            "The RGB profile holds more than the 16383 colours a chase can take", 0},
        {"a list far past it, with a count to match", records(40000, 6, 0, 0),
            "The RGB profile holds more than the 16383 colours a chase can take", 0},
        // Cut in the second record's step count: the rest reads as 0, within bounds.
        {"a truncated file", records(3, 6, 2, 1).left(32 + 18), nullptr, 2},
        // The settings are the last record's: a damaged one decides.
        {"a truncated file whose last record is damaged",
            record(1, 6, 0, 0, 2) + record(2, -1, 0, 0, 2).left(20),
            "The RGB profile's number of steps is -1, outside 0 to 32767", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = programPath(QStringLiteral("RGB/Case.QCP"));
        writeFile(path, c.bytes);
        QString error;
        const std::optional<RgbProfile> read = rgbprofile::readRgbProfileFile(path, &error);
        if (c.refusal) {
            EXPECT_FALSE(read.has_value());
            EXPECT_EQ(error, QLatin1String(c.refusal));
            // The same bytes must also fail the check when decoded directly, which ties the file
            // reader's refusal to the rule in checkRgbProfile.
            EXPECT_FALSE(rgbprofile::checkRgbProfile(rgbprofile::decodeRgbProfile(c.bytes)));
        } else {
            // ASSERT and not EXPECT, because the next lines dereference the optional. A failure
            // here ends the whole test, so later cases do not run.
            ASSERT_TRUE(read.has_value()) << error.toStdString();
            EXPECT_EQ(read->colours.size(), c.colours);
            EXPECT_TRUE(rgbprofile::checkRgbProfile(*read));
        }
    }
}

TEST_F(RgbProfileFileTest, TheDeskWritesNoProfileItWouldNotRead)
{
    const QString path = programPath(QStringLiteral("RGB/Kept.QCP"));
    RgbProfile p;
    p.colours = {1, 2};
    p.stepCount = 4;
    ASSERT_TRUE(rgbprofile::writeRgbProfileFile(path, p));
    const QByteArray kept = readFile(path);
    // Each change breaks one limit: steps, an offset, or the length of the list.
    for (const auto &change : std::vector<std::function<void(RgbProfile &)>> {
             [](RgbProfile &q) { q.stepCount = 40000; },
             [](RgbProfile &q) { q.phaseOffset = -1; },
             [](RgbProfile &q) { q.colours.assign(16384, 255); },
         }) {
        // A fresh copy each round, so that one broken value does not carry over and cause the next
        // refusal.
        RgbProfile bad = p;
        change(bad);
        QString error;
        EXPECT_FALSE(rgbprofile::writeRgbProfileFile(path, bad, &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("The RGB profile"))) << error.toStdString();
        // Checked after every refusal, so a writer that emptied or replaced the file before
        // checking the profile would fail here.
        EXPECT_EQ(readFile(path), kept) << "the old profile stays";
    }
}

TEST_F(RgbProfileFileTest, SavingAnEmptyListEmptiesTheProfile)
{
    const QString path = programPath(QStringLiteral("RGB/Fade.QCP"));
    RgbProfile p;
    p.colours = {1, 2, 3, 4};
    p.stepCount = 8;
    ASSERT_TRUE(rgbprofile::writeRgbProfileFile(path, p));
    // Four colours of 32 bytes each. This makes sure there are old records to lose before the
    // empty save.
    ASSERT_EQ(QFileInfo(path).size(), 128);
    p.colours.clear();
    ASSERT_TRUE(rgbprofile::writeRgbProfileFile(path, p));
    EXPECT_EQ(QFileInfo(path).size(), 0) << "the old records are gone";
    // An empty file is a valid profile without colours, not a read error. The step count of 8 is
    // not kept, since settings are stored only inside colour records.
    EXPECT_EQ(rgbprofile::readRgbProfileFile(path)->colours, std::vector<int32_t> {});
}

} // namespace
} // namespace quill::test
