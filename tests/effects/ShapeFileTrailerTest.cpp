// The shape-shift trailer of a movement shape file: read from the last three bytes and
// rewritten in place, every other byte kept; files that are no shape are refused unchanged.
#include "effects/shapes/model/ShapeFileTrailer.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace quill::test {
namespace {

using namespace shapefile;

// A shape of n steps, pan 10 + i and tilt 200 - i, with its trailer.
QByteArray shapeBytes(int16_t n, uint8_t offset, int16_t shiftLast)
{
    // The bytes are put together here and not by encode, so a fault in the encoder cannot hide one
    // in the trailer code.
    QByteArray b;
    const auto put16 = [&b](int16_t v) {
        char le[2];
        // The conversion fixes the byte order whatever the host's own is: 0x0304 becomes 04 03.
        qToLittleEndian(v, le);
        b.append(le, 2);
    };
    put16(n);
    // With n = 0 the loop adds nothing and 5 bytes remain, the count and the trailer.
    for (int16_t i = 1; i <= n; ++i) {
        put16(int16_t(10 + i));
        put16(int16_t(200 - i));
    }
    b.append(char(offset));
    put16(shiftLast);
    return b;
}

TEST(ShapeFileTrailerTest, OnlyTheLastThreeBytesChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Wave.QSH"));
    // 2 + 9 * 4 + 3 = 41 bytes, so the trailer starts at byte 38.
    const QByteArray before = shapeBytes(9, 7, 1);
    ASSERT_EQ(before.size(), 41);
    writeFile(path, before);
    ASSERT_EQ(readTrailerOf(path)->shapeStepOffset, 7);
    ASSERT_EQ(readTrailerOf(path)->shapeShiftLast, 1);

    QString error;
    // Each of the three bytes changes, from 07 01 00 to 0c 04 03, so one left unwritten would
    // show.
    ASSERT_TRUE(rewriteTrailer(path, {12, 0x0304}, &error)) << error.toStdString();
    const QByteArray after = readFile(path);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(38).toHex(), before.left(38).toHex());
    EXPECT_EQ(after.right(3).toHex(), QByteArray("0c0403"));
    EXPECT_EQ(readTrailerOf(path)->shapeStepOffset, 12);
    EXPECT_EQ(readTrailerOf(path)->shapeShiftLast, 0x0304);

    // The empty shape: its whole body is the count and the trailer.
    EXPECT_EQ(withTrailer(shapeBytes(0, 1, 1), {255, -1})->toHex(), QByteArray("0000ffffff"));
}

TEST(ShapeFileTrailerTest, FilesThatAreNoShapeAreRefusedAndKept)
{
    QByteArray negative = shapeBytes(2, 1, 1);
    // The count turns into 0x8002, or -32766, while the length stays the 13 bytes of two steps.
    negative[1] = char(0x80);
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // The three-byte case passes its length because a literal alone would end at its first zero.
    // The next two are one byte off the 17 that three steps need.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"shorter than a shape", QByteArray("\x00\x00\x01", 3)},
        {"a count the length does not give", shapeBytes(3, 1, 1).left(16)},
        {"one byte too many", shapeBytes(3, 1, 1) + 'x'},
        {"a negative count", negative},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("Bad.QSH"));
        writeFile(path, c.bytes);
        QString error;
        EXPECT_FALSE(rewriteTrailer(path, {9, 9}, &error));
        EXPECT_FALSE(error.isEmpty());
        // The whole content is compared, since a refusal after a partial write could still keep
        // the length.
        EXPECT_EQ(readFile(path), c.bytes) << "the file stays as it was";
    }
    QString error;
    EXPECT_FALSE(rewriteTrailer(dir.filePath(QStringLiteral("Missing.QSH")), {1, 1}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ShapeFileTrailerTest, TheOffsetBoxTakesWholeNumbersFromZeroTo255)
{
    // -1 stands for no value and cannot be mistaken for a result, as a uint8_t holds 0 to 255.
    // Blanks around a number are accepted, while 1.5 is refused and not rounded.
    const std::pair<const char *, int> cases[]
        = {{"0", 0}, {"7", 7}, {" 255 ", 255}, {"256", -1}, {"-1", -1}, {"abc", -1}, {"", -1}, {"1.5", -1}};
    for (const auto &[text, expected] : cases) {
        const std::optional<uint8_t> v = offsetFromText(QString::fromLatin1(text));
        EXPECT_EQ(v ? int(*v) : -1, expected) << text;
    }
}

} // namespace
} // namespace quill::test
