// The movement shape file (.QSH): its bytes field by field, read back as written, and every
// file that is not a whole shape refused with a reason instead of read half way.
#include "effects/shapes/model/ShapeFile.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quill::test {
namespace {

using namespace shapefile;

// The levels 200 and 255 lie above what a signed byte holds, and 258 is 0x0102, whose two bytes
// differ, so a swapped byte order or a lost high byte shows in the result.
ShapeFile threeSteps()
{
    ShapeFile s;
    s.steps = {{127, 0}, {255, 127}, {1, 200}};
    s.shapeStepOffset = 7;
    s.shapeShiftLast = 258;
    return s;
}

TEST(ShapeFileTest, TheBytesFieldByField)
{
    const std::optional<QByteArray> bytes = encode(threeSteps());
    ASSERT_TRUE(bytes);
    // Three steps take 17 bytes: 2 for the count, 3 times 4 for the steps and 3 for the trailer.
    EXPECT_EQ(bytes->size(), fileSize(3));
    const QByteArray expected = QByteArray::fromHex("0300" // count 3
                                                    "7f000000" // step 1: pan 127, tilt 0
                                                    "ff007f00" // step 2: pan 255, tilt 127
                                                    "0100c800" // step 3: pan 1, tilt 200
                                                    "07" // shapeStepOffset
                                                    "0201"); // shapeShiftLast 258
    EXPECT_EQ(bytes->toHex(), expected.toHex());

    // Decoding starts from the bytes written out by hand, not from the encoder's output, so a
    // mistake made alike in both directions cannot cancel out.
    const std::optional<ShapeFile> back = decode(expected);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->steps, threeSteps().steps);
    EXPECT_EQ(back->shapeStepOffset, 7);
    EXPECT_EQ(back->shapeShiftLast, 258);

    // A playback without steps saves as a count and the trailer.
    ShapeFile empty;
    empty.shapeStepOffset = 1;
    empty.shapeShiftLast = -1;
    // -1 is stored as ffff in two's complement; the 5 bytes here are the smallest whole shape.
    EXPECT_EQ(encode(empty)->toHex(), QByteArray("000001ffff"));
    EXPECT_TRUE(decode(QByteArray::fromHex("000001ffff"))->steps.empty());
}

TEST(ShapeFileTest, FilesThatAreNoWholeShapeAreRefused)
{
    const QByteArray good = *encode(threeSteps());
    QByteArray negative = good;
    // Byte 1 is the high byte of the little-endian count, so 03 80 reads as 0x8003, which is
    // -32765 as a signed 16-bit number.
    negative[1] = char(0x80);
    QByteArray highPan = good;
    highPan[2] = char(0x00);
    highPan[3] = char(0x01); // pan 256
    QByteArray negativeTilt = good;
    // Bytes 4 and 5 are the tilt of step 1; ffff reads as -1 while the pan before it stays 127.
    negativeTilt[4] = char(0xff);
    negativeTilt[5] = char(0xff);
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *reason;
        bool lengthFault; // the trailer's rewrite refuses it as well
    };
    // The text fails by its length too: its first two letters, 0x74 and 0x68, read as a count of
    // 26740, far more steps than 28 bytes can hold.
    const Case cases[] = {
        {"nothing", QByteArray(), "0 bytes long, too short", true},
        {"shorter than an empty shape", QByteArray::fromHex("00000000"), "4 bytes long, too short", true},
        {"truncated", good.left(good.size() - 1), "16 bytes long, which does not fit its 3 steps", true},
        {"a byte too many", good + '\0', "18 bytes long, which does not fit its 3 steps", true},
        {"a negative count", negative, "does not fit its -32765 steps", true},
        {"text", QByteArray("this is no shape file at all"), "does not fit", true},
        {"a pan above 255", highPan, "Step 1 of the shape file holds pan 256", false},
        {"a negative tilt", negativeTilt, "Step 1 of the shape file holds pan 127 and tilt -1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(decode(c.bytes, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        // The levels play no part in checkedStepCount, so the last two cases, whose length fits,
        // still give a count there.
        EXPECT_EQ(checkedStepCount(c.bytes).has_value(), !c.lengthFault);
    }

    // The writer refuses what the reader would refuse.
    ShapeFile wrong = threeSteps();
    wrong.steps[1].tilt = 300;
    QString error;
    EXPECT_FALSE(encode(wrong, &error));
    EXPECT_EQ(error, QStringLiteral("Step 2 of the shape holds pan 255 and tilt 300, outside 0..255"));
    ShapeFile tooLong;
    tooLong.steps.resize(size_t(kMaxSteps) + 1);
    EXPECT_FALSE(encode(tooLong, &error));
    EXPECT_TRUE(error.contains(QLatin1String("32768 steps")));
}

TEST(ShapeFileTest, AShapeSavedOverALongerOneIsExactlyItsOwnLength)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shapes/Circle.QSH"));
    writeFile(path, QByteArray(500, 'x'));
    ShapeFile shape;
    // 24 steps make 2 + 24 * 4 + 3 = 101 bytes. Pan runs from 0 to 230 and tilt from 255 down to
    // 25, so the writer accepts each level, and old bytes left behind would show in the size.
    for (int16_t i = 0; i < 24; ++i)
        shape.steps.push_back({int16_t(i * 10), int16_t(255 - i * 10)});
    QString error;
    ASSERT_TRUE(writeShapeFile(path, shape, &error)) << error.toStdString();
    EXPECT_EQ(readFile(path).size(), 101);
    const std::optional<ShapeFile> back = readShapeFile(path, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->steps, shape.steps);

    EXPECT_FALSE(readShapeFile(dir.filePath(QStringLiteral("Shapes/Missing.QSH")), &error));
    EXPECT_FALSE(error.isEmpty());
    // A shape the writer refuses leaves the file that was there.
    shape.steps[0].pan = -5;
    EXPECT_FALSE(writeShapeFile(path, shape));
    EXPECT_EQ(readFile(path).size(), 101);
}

} // namespace
} // namespace quill::test
