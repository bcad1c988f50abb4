#include "palettes/PictureBox.h"

#include "platform/VbColour.h"

#include "support/Sanitizers.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>
#include <malloc.h>
#include <memory>
#include <vector>

namespace quill::test {
namespace {

QImage checkered(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgb(200, 30, 30) : qRgb(20, 20, 200));
    return image;
}

QImage onScreen(QWidget *box)
{
    return box->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

double heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// A box with a picture: cleared, the drawing is the picture; printing and painting on it
// leave the picture as it was, and clearing brings it back.
TEST(PictureBox, ClearedItsDrawingIsThePictureAndPaintingLeavesThePicture)
{
    QWidget window;
    auto *box = new PictureBox(&window);
    box->setBackColour(0xFFFFFF);
    const QImage picture = checkered(QSize(40, 30));
    box->setPicture(picture);
    window.show();
    EXPECT_EQ(box->size(), picture.size());
    EXPECT_EQ(box->drawing(), picture);
    EXPECT_EQ(onScreen(box), picture);
    EXPECT_EQ(box->point(1, 1), toColourNumber(QColor(picture.pixel(1, 1))));

    box->print(2, 2, QStringLiteral("88"), 0x00FF00);
    {
        QPainter p(&box->drawing());
        p.fillRect(30, 20, 5, 5, Qt::yellow);
    }
    EXPECT_EQ(box->picture(), picture) << "the picture is not drawn on";
    EXPECT_EQ(box->point(31, 21), toColourNumber(QColor(Qt::yellow)));
    EXPECT_EQ(onScreen(box), box->drawing());
    EXPECT_NE(box->drawing(), picture);

    box->cls();
    EXPECT_EQ(box->drawing(), picture);
    EXPECT_EQ(onScreen(box), picture);
    EXPECT_EQ(box->point(31, 21), toColourNumber(QColor(picture.pixel(31, 21))));
    EXPECT_EQ(box->point(40, 0), -1) << "outside the drawing";
}

// A box without a picture clears to its back colour at its own size; what was printed on
// it goes with a resize or a new back colour, as a fresh drawing of the new size.
TEST(PictureBox, WithoutAPictureItClearsToItsBackColourAtItsSize)
{
    QWidget window;
    auto *box = new PictureBox(&window);
    box->resize(50, 20);
    box->setBackColour(0x0000FF);
    window.show();
    EXPECT_EQ(box->point(10, 10), 0x0000FF);
    EXPECT_EQ(box->point(49, 19), 0x0000FF);
    EXPECT_EQ(box->point(50, 19), -1);
    QImage red(50, 20, QImage::Format_RGB32);
    red.fill(fromColourNumber(0x0000FF));
    EXPECT_EQ(onScreen(box), red);
    ASSERT_EQ(box->drawing().size(), QSize(50, 20));
    EXPECT_EQ(box->drawing(), red);

    box->print(0, 0, QStringLiteral("Group"), 0xFFFFFF);
    EXPECT_NE(onScreen(box), red);
    EXPECT_EQ(onScreen(box), box->drawing());

    box->resize(60, 25);
    EXPECT_EQ(box->point(59, 24), 0x0000FF);
    EXPECT_EQ(box->drawing().size(), QSize(60, 25));
    QImage bigger(60, 25, QImage::Format_RGB32);
    bigger.fill(fromColourNumber(0x0000FF));
    EXPECT_EQ(onScreen(box), bigger) << "the print went with the old drawing";

    box->setBackColour(0x00FF00);
    bigger.fill(fromColourNumber(0x00FF00));
    EXPECT_EQ(onScreen(box), bigger);
    EXPECT_EQ(box->point(0, 0), 0x00FF00);

    box->resize(0, 10);
    EXPECT_TRUE(box->drawing().isNull());
    EXPECT_EQ(box->point(0, 0), -1);
}

// Boxes nobody has drawn on hold no drawing of their own: the group strips' name plates and
// the colour picker held a picture-sized surface each, drawn or not.
TEST(PictureBox, BoxesNobodyDrewOnHoldNoDrawing)
{
    QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER();
    constexpr int kBoxes = 40;
    const QSize size(200, 150); // 120 kB a surface
    const QImage picture = checkered(size);
    QWidget window;
    window.resize(1000, 1000);
    std::vector<PictureBox *> plain, pictured;
    auto *warm = new PictureBox(&window);
    warm->resize(size);
    warm->show();
    window.show();
    window.grab();
    const double before = heapInUse();
    for (int i = 0; i < kBoxes; ++i) {
        auto *a = new PictureBox(&window);
        a->setBackColour(0xFFFFFF);
        a->resize(size);
        a->show();
        plain.push_back(a);
        auto *b = new PictureBox(&window);
        b->setPicture(picture);
        b->show();
        pictured.push_back(b);
    }
    window.grab();
    const double perBox = (heapInUse() - before) / (2 * kBoxes);
    EXPECT_LT(perBox, 4000.0) << "bytes of heap per box";
    std::printf("heap per box: %.0f bytes\n", perBox);
    // Drawn on, a box has its own surface.
    EXPECT_EQ(plain.front()->point(5, 5), 0xFFFFFF);
    EXPECT_EQ(pictured.front()->drawing(), picture);
}

} // namespace
} // namespace quill::test
