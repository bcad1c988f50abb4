#include "platform/Slider.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

using quill::Slider;

namespace {

// A fader that tells where its knob is drawn, so the test grabs it where an operator would.
class ProbeSlider : public Slider {
public:
    using Slider::Slider;
    QRect handleRect() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    }
};

void moveHeld(QWidget *w, QPoint to)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

struct DragCase {
    int32_t min;
    int32_t max;
    int32_t start;
};

} // namespace

// Every fader of the desk acts on its Scroll event by reading Value(): during a real drag
// each Scroll must see the knob's new place, and the drag's last place must be acted on.
TEST(Slider, ScrollDuringAMouseDragReadsTheKnobsNewPlace)
{
    // A plain 0..100 fader and the fade-time fader that runs from 5000 down to 10.
    for (const DragCase c : {DragCase {0, 100, 0}, DragCase {5000, 10, 1000}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        QWidget window;
        window.resize(420, 80);
        auto *slider = new ProbeSlider(Qt::Horizontal, &window);
        slider->setGeometry(10, 20, 400, 30);
        slider->setMinMax(c.min, c.max);
        slider->setValueTo(c.start);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        std::vector<int32_t> seenOnScroll;
        std::vector<int32_t> seenOnChange;
        QObject::connect(slider, &Slider::Scroll, [&] { seenOnScroll.push_back(slider->Value()); });
        QObject::connect(slider, &Slider::ValueChanged, [&](int32_t v) { seenOnChange.push_back(v); });

        const QPoint grab = slider->handleRect().center();
        QTest::mousePress(slider, Qt::LeftButton, {}, grab);
        for (int dx : {40, 90, 150})
            moveHeld(slider, grab + QPoint(dx, 0));
        ASSERT_FALSE(seenOnScroll.empty());
        // What each Scroll read is where the fader then stood, never the place before.
        EXPECT_EQ(seenOnScroll.back(), slider->Value());
        EXPECT_EQ(seenOnScroll.back(), slider->value());
        EXPECT_NE(seenOnScroll.back(), c.start);
        for (size_t i = 1; i < seenOnScroll.size(); ++i)
            EXPECT_NE(seenOnScroll[i], seenOnScroll[i - 1]) << "a Scroll read the previous place";
        EXPECT_EQ(seenOnScroll, seenOnChange);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, grab + QPoint(150, 0));
        EXPECT_EQ(slider->Value(), seenOnScroll.back());
    }
}

// A display's value on a fader that other windows cover whole waits in the fader, without
// its repaint or its ValueChanged, and reaches the screen with it as the fader comes into
// view; a fader that can be seen takes it at once. A new range clamps a waiting value as
// it clamps one taken.
TEST(Slider, ACoveredFaderShowsItsValueWhenItComesIntoView)
{
    QWidget window;
    window.resize(200, 200);
    auto *slider = new ProbeSlider(Qt::Vertical, &window);
    slider->setGeometry(10, 10, 30, 150);
    slider->setMinMax(0, 40);
    auto *cover = new QWidget(&window);
    cover->setAutoFillBackground(true);
    cover->setGeometry(0, 0, 100, 180);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    ASSERT_TRUE(slider->visibleRegion().isEmpty());

    int paints = 0;
    struct PaintCount final : QObject {
        int &n;
        explicit PaintCount(int &count)
            : n(count)
        {
        }
        bool eventFilter(QObject *, QEvent *e) override
        {
            n += e->type() == QEvent::Paint;
            return false;
        }
    } counter(paints);
    slider->installEventFilter(&counter);
    std::vector<int32_t> changes;
    QObject::connect(slider, &Slider::ValueChanged, [&](int32_t v) { changes.push_back(v); });

    EXPECT_FALSE(slider->showValue(5));
    EXPECT_FALSE(slider->showValue(7));
    QApplication::processEvents();
    EXPECT_EQ(slider->Value(), 7) << "the value waiting is the fader's";
    EXPECT_EQ(slider->value(), 0);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(paints, 0);

    cover->hide();
    QApplication::processEvents();
    EXPECT_EQ(slider->value(), 7);
    EXPECT_EQ(slider->sliderPosition(), 7) << "the knob is painted where the value is";
    EXPECT_EQ(changes, std::vector<int32_t> {7});
    EXPECT_GE(paints, 1);

    EXPECT_TRUE(slider->showValue(9));
    EXPECT_EQ(slider->value(), 9);
    EXPECT_EQ(changes, (std::vector<int32_t> {7, 9}));

    // Covered again: the fader finds it out within a second of values at a display's
    // refresh, and takes each value until then.
    cover->show();
    QApplication::processEvents();
    changes.clear();
    int32_t value = 30;
    while (slider->showValue(value) && value < 60)
        ++value;
    EXPECT_LE(value, 30 + 25);
    EXPECT_EQ(slider->Value(), value);
    EXPECT_EQ(int32_t(changes.size()), value - 30);
    slider->setMinMax(0, 20);
    EXPECT_EQ(slider->value(), 20);
    EXPECT_EQ(slider->Value(), 20);
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes.back(), 20);
    EXPECT_EQ(changes[changes.size() - 2], value) << "taken before the range clamps it";
}
