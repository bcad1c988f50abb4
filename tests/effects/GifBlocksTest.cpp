// Animated GIFs cut into one-frame GIFs by their blocks.
#include "effects/matrix/model/GifBlocks.h"
#include "support/GifSamples.h"

#include <gtest/gtest.h>

namespace quill::matrix {
namespace {

namespace g = test::gif;

TEST(GifBlocksTest, EachImageBecomesAGifOfItsOwnSizeAtTheOrigin)
{
    // The second image is the telling one: its place (1, 2) and its size 2 x 1 both differ from
    // the 4 x 4 screen.
    const QByteArray file = g::file(4, 4,
        {g::image(0, 0, 4, 4, 0xFF0000), g::image(1, 2, 2, 1, 0x00FF00), g::image(0, 0, 1, 1, 0x0000FF)});
    const gif::Frames f = gif::splitFrames(file);
    EXPECT_TRUE(f.fault.isEmpty()) << f.fault.toStdString();
    ASSERT_EQ(f.frames.size(), 3);
    const QByteArray &second = f.frames[1];
    EXPECT_TRUE(second.startsWith("GIF89a"));
    EXPECT_EQ(second.mid(6, 4), QByteArray::fromHex("02000100")) << "the screen is the frame's 2 x 1";
    EXPECT_EQ(second.right(1), QByteArray::fromHex("3b"));
    // Searching from byte 27 skips the 13 bytes of header and screen descriptor, the 6 of a
    // two-colour table and the 8 of the control block, where a 0x2C would mean nothing.
    const qsizetype descriptor = second.indexOf(char(0x2C), 13 + 6 + 8);
    EXPECT_EQ(second.mid(descriptor + 1, 4), QByteArray::fromHex("00000000")) << "placed at 0, 0";
    EXPECT_TRUE(second.contains(QByteArray::fromHex("21f904000a000000"))) << "with its own control block";
}

TEST(GifBlocksTest, AMarkerInsideCompressedDataAndOtherExtensionsAreNoFrames)
{
    // A zero that ends one block, then the two bytes that open a graphic control block: a plain
    // byte search would take it for a frame.
    const QByteArray marker = QByteArray::fromHex("0021f9");
    QByteArray comment = QByteArray::fromHex("21fe03") + marker + QByteArray(1, 0);
    const QByteArray file = g::file(
        2, 2, {g::image(0, 0, 1, 1, 0xFF0000, false, marker), comment, g::image(0, 0, 2, 2, 0x0000FF)});
    ASSERT_GE(file.count(marker), 3);
    const gif::Frames f = gif::splitFrames(file);
    EXPECT_TRUE(f.fault.isEmpty());
    EXPECT_EQ(f.frames.size(), 2);
}

TEST(GifBlocksTest, DamagedFilesKeepTheFramesBeforeTheFaultAndSayWhy)
{
    const QByteArray good = g::file(2, 2, {g::image(0, 0, 1, 1, 0xFF0000), g::image(0, 0, 1, 1, 0x00FF00)});
    struct Case {
        const char *what;
        QByteArray bytes;
        qsizetype frames;
    };
    QByteArray huge = g::file(2, 2, {g::image(0, 0, 1, 1, 0xFF0000)});
    // Byte 27 is the image separator and the next four hold left and top, so width starts at 32,
    // low byte first.
    huge[13 + 6 + 8 + 5] = char(0xFF); // width 65535 ...
    huge[13 + 6 + 8 + 6] = char(0xFF);
    huge[13 + 6 + 8 + 7] = char(0xFF); // ... by 65535
    huge[13 + 6 + 8 + 8] = char(0xFF);
    // Six bytes off the end take the trailer and the tail of the second image, leaving one frame;
    // 15 bytes end two bytes into the colour table.
    const Case cases[] = {
        {"not a GIF", QByteArray("PNG nothing"), 0},
        {"cut in the second image", good.left(good.size() - 6), 1},
        {"no trailer", good.left(good.size() - 1), 2},
        {"an unknown block", good.left(good.size() - 1) + "X", 2},
        {"a frame too large to hold", huge, 0},
        {"cut in the colour table", good.left(15), 0},
    };
    for (const Case &c : cases) {
        const gif::Frames f = gif::splitFrames(c.bytes);
        EXPECT_EQ(f.frames.size(), c.frames) << c.what;
        // A missing trailer is reported even though both frames came out whole.
        EXPECT_FALSE(f.fault.isEmpty()) << c.what;
    }
}

} // namespace
} // namespace quill::matrix
