// What the output tick shows: a running playback's transition sliders and the panel's
// bars are set by the display refresh in the event loop, never inside the tick; a
// refresh shows only what changed; a step change inside the tick is not undone by the
// values of the transition before it.
#include "core/DeskState.h"
#include "core/DisplayRefresh.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "platform/DisplayControls.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "support/PlaybackFixture.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPalette>
#include <QProgressBar>
#include <QRegion>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace quill::test {
namespace {

// Counts the paint events a control receives, and what they painted.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

class PlaybackTickDisplayTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        patchChannels(1, 2);
    }
    // Playback 1, current, on a 40-tick crossfade (2 s at 50 ms) from step 1 to step 2 of
    // two channels, running as GO leaves it; its window and the panel are on the screen.
    frmPlayBackControl &runningCrossfade()
    {
        frmPlayBackControl &p = makePlayback(1, 2);
        desk().currentPlayback = 1;
        own(p, 1, 2);
        setLevels(p, 1, {{1, 0}, {2, 255}});
        setLevels(p, 2, {{1, 255}, {2, 0}});
        setFadeTimes(p, 2.0f, 2.0f);
        p.cuelist().setCurrentStep(1);
        p.cuelist().setNextStep(2);
        p.engine().restartTransition();
        p.calculateStepFadeValues();
        p.transport->updateProgressBars();
        p.engine().resume();
        p.show();
        Main::instance().show();
        QCoreApplication::processEvents();
        return p;
    }
    static void outputTicks(int n)
    {
        for (int i = 0; i < n; ++i)
            frmPlayBackManager::instance().HiResTimer1_Timer();
    }
    // What the event loop does between ticks: the display refresh, then Qt's painting.
    static void eventLoop()
    {
        showDisplays();
        QCoreApplication::processEvents();
    }
};

TEST_F(PlaybackTickDisplayTest, TheFadeSlidersAndPanelBarsCatchUpInTheEventLoopNotInTheTick)
{
    frmPlayBackControl &p = runningCrossfade();
    Main &panel = Main::instance();
    ASSERT_EQ(p.transport->pbFadeIn->Max(), 40);
    ASSERT_EQ(panel.pBar[0]->maximum(), 41);
    PaintCounter barPaints(panel.pBar[0]);
    QSignalSpy sliderMoves(p.transport->pbFadeIn, &Slider::ValueChanged);
    QSignalSpy barMoves(panel.pBar[0], &DisplayBar::valueChanged);

    outputTicks(5);
    EXPECT_EQ(desk().dmxLevels[1], 31) << "the levels go out on every tick";
    EXPECT_EQ(p.transport->pbFadeIn->Value(), 0) << "the tick leaves the slider alone";
    EXPECT_EQ(panel.pBar[0]->value(), 0);
    EXPECT_EQ(barPaints.paints, 0);
    EXPECT_TRUE(displayRefresh().active());

    eventLoop();
    EXPECT_EQ(p.transport->pbFadeIn->Value(), 5);
    EXPECT_EQ(p.transport->pbFadeOut->Value(), 5);
    EXPECT_EQ(panel.pBar[0]->value(), 5);
    EXPECT_EQ(panel.pBar[1]->value(), 5);
    EXPECT_EQ(sliderMoves.count(), 1) << "five ticks, one change shown";
    EXPECT_EQ(barMoves.count(), 1);
    EXPECT_EQ(barPaints.paints, 1) << "painted once, in the event loop";

    outputTicks(1);
    EXPECT_EQ(barPaints.paints, 1);
    eventLoop();
    EXPECT_EQ(p.transport->pbFadeIn->Value(), 6);
    EXPECT_EQ(barPaints.paints, 2);
}

TEST_F(PlaybackTickDisplayTest, ATickThatChangesNothingShownTouchesNoControl)
{
    frmPlayBackControl &p = runningCrossfade();
    // Counts that ran out show the end of their sliders on every tick until the
    // transition is over.
    p.engine().markRunOut(Transition::FadeDown);
    p.cuelist().setFadeUpTime(1, 100.0f);
    outputTicks(1);
    eventLoop();
    ASSERT_EQ(p.transport->pbFadeOut->Value(), p.transport->pbFadeOut->Max());
    QSignalSpy fadeOutMoves(p.transport->pbFadeOut, &Slider::ValueChanged);
    QSignalSpy barMoves(Main::instance().pBar[1], &DisplayBar::valueChanged);
    PaintCounter sliderPaints(p.transport->pbFadeOut);

    for (int i = 0; i < 4; ++i) {
        outputTicks(1);
        eventLoop();
    }
    EXPECT_EQ(fadeOutMoves.count(), 0);
    EXPECT_EQ(barMoves.count(), 0);
    EXPECT_EQ(sliderPaints.paints, 0);
    EXPECT_EQ(p.transport->pbFadeIn->Value(), 5) << "the fade that moves is still shown";

    // With nothing running, the refresh stops waking the desk.
    p.engine().pause();
    outputTicks(1);
    eventLoop();
    eventLoop();
    EXPECT_FALSE(displayRefresh().active());
}

TEST_F(PlaybackTickDisplayTest, APlaybackCoveredWholeShowsItsSlidersWhenItComesIntoView)
{
    // A playback running behind another window: its sliders cost no widget work while
    // nothing of them can be seen, the panel's bars still follow every refresh, and the
    // window shows the latest counts as it comes into view.
    frmPlayBackControl &p = runningCrossfade();
    Main &panel = Main::instance();
    p.window()->show();
    QWidget cover(p.parentWidget());
    cover.setAutoFillBackground(true);
    cover.setGeometry(p.geometry());
    cover.show();
    cover.raise();
    QCoreApplication::processEvents();
    Slider *fadeIn = p.transport->pbFadeIn;
    ASSERT_TRUE(fadeIn->isVisible());
    ASSERT_TRUE(fadeIn->visibleRegion().isEmpty());
    PaintCounter sliderPaints(fadeIn);
    QSignalSpy sliderMoves(fadeIn, &Slider::ValueChanged);

    outputTicks(5);
    eventLoop();
    outputTicks(2);
    eventLoop();
    EXPECT_EQ(fadeIn->Value(), 7);
    EXPECT_EQ(p.transport->pbFadeOut->Value(), 7);
    EXPECT_EQ(panel.pBar[0]->value(), 7);
    EXPECT_EQ(panel.pBar[1]->value(), 7);
    EXPECT_EQ(sliderMoves.count(), 0);
    EXPECT_EQ(sliderPaints.paints, 0);

    cover.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(fadeIn->value(), 7);
    EXPECT_EQ(p.transport->pbFadeOut->value(), 7);
    EXPECT_GE(sliderPaints.paints, 1);
    EXPECT_EQ(sliderMoves.count(), 1);
    EXPECT_EQ(panel.pBar[0]->value(), 7);

    outputTicks(1);
    eventLoop();
    EXPECT_EQ(fadeIn->value(), 8) << "seen again, the slider takes each count at once";
    EXPECT_EQ(panel.pBar[0]->value(), 8);
}

TEST_F(PlaybackTickDisplayTest, AStepChangeInsideTheTickIsNotUndoneByTheTransitionBefore)
{
    frmPlayBackControl &p = runningCrossfade();
    outputTicks(39);
    eventLoop();
    ASSERT_EQ(p.transport->pbFadeIn->Value(), 39);
    // The 40th tick ends the transition: the step advance starts the next one at 0.
    outputTicks(1);
    ASSERT_EQ(p.cuelist().currentStep(), 2);
    EXPECT_EQ(p.transport->pbFadeIn->Value(), 0);
    eventLoop();
    EXPECT_EQ(p.transport->pbFadeIn->Value(), 0) << "the last count of the old transition is not shown";
    EXPECT_EQ(Main::instance().pBar[0]->value(), 0);
    outputTicks(3);
    eventLoop();
    EXPECT_EQ(p.transport->pbFadeIn->Value(), 3);
}

TEST_F(PlaybackTickDisplayTest, TheHoldBarIsTheCurrentPlaybacksAtTheTimeOfTheRefresh)
{
    frmPlayBackControl &p = runningCrossfade();
    p.cuelist().setFollowTime(1, 1.0f); // 20 ticks
    p.engine().restartTransition();
    p.calculateStepFadeValues();
    Main &panel = Main::instance();
    outputTicks(4);
    eventLoop();
    EXPECT_EQ(panel.pBar[4]->value(), 20);

    outputTicks(4);
    makePlayback(2, 1);
    desk().currentPlayback = 2;
    eventLoop();
    EXPECT_EQ(panel.pBar[4]->value(), 20) << "playback 1 is no longer current";
}

TEST_F(PlaybackTickDisplayTest, ADisplayBarPaintsWithItsWindowNotOnTheSpot)
{
    Main &panel = Main::instance();
    panel.show();
    QCoreApplication::processEvents();
    DisplayBar *bar = panel.pBar[2];
    bar->setRange(0, 100);
    QCoreApplication::processEvents();
    PaintCounter paints(bar);
    // The bar it stands in for paints on the spot at every value.
    QProgressBar plain(&panel);
    plain.show();
    QCoreApplication::processEvents();
    PaintCounter plainPaints(&plain);
    plain.setValue(30);
    EXPECT_GE(plainPaints.paints, 1) << "a plain QProgressBar paints at once";

    QSignalSpy moves(bar, &DisplayBar::valueChanged);
    EXPECT_TRUE(bar->setValue(60));
    EXPECT_EQ(bar->value(), 60);
    EXPECT_EQ(paints.paints, 0);
    EXPECT_TRUE(bar->setValue(70));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.paints, 1) << "two values, one paint";
    EXPECT_EQ(moves.count(), 2);

    EXPECT_FALSE(bar->setValue(101)) << "a bar refuses a value above its maximum";
    EXPECT_FALSE(bar->setValue(-1)) << "and one below its minimum";
    EXPECT_EQ(bar->value(), 70);
    EXPECT_TRUE(bar->setValue(70));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.paints, 1) << "the same value costs nothing";
    EXPECT_EQ(moves.count(), 2);
}

TEST_F(PlaybackTickDisplayTest, ThePanelsBarsAreDisplayBarsThatMakeNoTextForTheirValues)
{
    // The bars follow a running transition: a text nobody sees is never made, and a value
    // is painted with the panel.
    Main &panel = Main::instance();
    panel.show();
    QCoreApplication::processEvents();
    for (DisplayBar *bar : panel.pBar) {
        SCOPED_TRACE(bar->objectName().toStdString());
        EXPECT_EQ(bar->height(), 6);
        bar->setRange(0, 80);
        QCoreApplication::processEvents();
        PaintCounter paints(bar);
        EXPECT_TRUE(bar->setValue(20));
        EXPECT_EQ(bar->value(), 20);
        EXPECT_EQ(paints.paints, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(paints.paints, 1);
    }
}

TEST_F(PlaybackTickDisplayTest, AScreenReaderSeesADisplayBarAsAReadOnlyProgressBarWithItsValue)
{
    DisplayBar bar;
    bar.setRange(0, 41);
    bar.setValue(17);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&bar);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ProgressBar);
    QAccessibleValueInterface *value = face->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 17);
    EXPECT_EQ(value->minimumValue().toInt(), 0);
    EXPECT_EQ(value->maximumValue().toInt(), 41);
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("17"));
    value->setCurrentValue(30);
    EXPECT_EQ(bar.value(), 17) << "a progress bar is read only";
    bar.setValue(25);
    bar.setMaximum(50);
    EXPECT_EQ(value->currentValue().toInt(), 25);
    EXPECT_EQ(value->maximumValue().toInt(), 50);
}

TEST_F(PlaybackTickDisplayTest, ADisplayBarTakesItsRangeAsQProgressBarDoes)
{
    struct Case {
        const char *what;
        int minimum, maximum, valueBefore;
        int wantMinimum, wantMaximum, wantValue;
    };
    const Case cases[] = {
        {"a wider range keeps the value", 0, 200, 40, 0, 200, 40},
        {"a range that ends below the value empties the bar", 0, 30, 40, 0, 30, -1},
        {"a range that starts above the value empties the bar", 50, 80, 40, 50, 80, 49},
        {"the value one below the minimum stays", 41, 90, 40, 41, 90, 40},
        {"a maximum below the minimum is the minimum", 10, 5, 40, 10, 10, 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DisplayBar bar;
        QProgressBar plain;
        for (auto *b : {static_cast<QWidget *>(&bar), static_cast<QWidget *>(&plain)})
            b->resize(100, 6);
        bar.setValue(c.valueBefore);
        plain.setValue(c.valueBefore);
        QSignalSpy moves(&bar, &DisplayBar::valueChanged);
        bar.setRange(c.minimum, c.maximum);
        plain.setRange(c.minimum, c.maximum);
        EXPECT_EQ(bar.minimum(), c.wantMinimum);
        EXPECT_EQ(bar.maximum(), c.wantMaximum);
        EXPECT_EQ(bar.value(), c.wantValue);
        EXPECT_EQ(moves.count(), 0) << "a range emits no value";
        EXPECT_EQ(bar.value(), plain.value());
        EXPECT_EQ(bar.maximum(), plain.maximum());
    }
    // setMaximum and setMinimum keep the other end where they can, as QProgressBar's.
    DisplayBar bar;
    bar.setRange(10, 20);
    bar.setMaximum(5);
    EXPECT_EQ(bar.minimum(), 5);
    EXPECT_EQ(bar.maximum(), 5);
    bar.setMinimum(8);
    EXPECT_EQ(bar.minimum(), 8);
    EXPECT_EQ(bar.maximum(), 8);
}

// Bars of the panel's size (as wide as its column, 6 pixels high) and others.
struct BarCase {
    int width, height, minimum, maximum, value;
};
constexpr BarCase kBarCases[] = {
    {120, 6, 0, 100, -1}, // never set: empty
    {120, 6, 0, 100, 0},
    {120, 6, 0, 41, 17},
    {120, 6, 0, 41, 41},
    {57, 6, 0, 7, 3},
    {200, 23, 0, 100, 64}, // the bar's own height
    {120, 6, 5, 10, 8},
};

// Gives both bars the case's size, range and value and compares their pixels.
void expectBarsAlike(DisplayBar &bar, QProgressBar &plain, const BarCase &c)
{
    for (auto *b : {static_cast<QWidget *>(&bar), static_cast<QWidget *>(&plain)})
        b->resize(c.width, c.height);
    bar.setRange(c.minimum, c.maximum);
    plain.setRange(c.minimum, c.maximum);
    if (c.value >= c.minimum) {
        bar.setValue(c.value);
        plain.setValue(c.value);
    } else {
        // A range below the value empties the bar, as reset() does.
        bar.setRange(c.minimum - 2, c.minimum - 1);
        bar.setRange(c.minimum, c.maximum);
        plain.reset();
    }
    ASSERT_EQ(bar.value(), plain.value());
    const QImage ours = bar.grab().toImage();
    const QImage theirs = plain.grab().toImage();
    ASSERT_EQ(ours.size(), theirs.size());
    EXPECT_TRUE(ours == theirs) << "the pixels differ";
}

std::string describe(const BarCase &c)
{
    return (testing::Message() << c.width << " x " << c.height << ", " << c.value << " of " << c.minimum
                               << ".." << c.maximum)
        .GetString();
}

TEST_F(PlaybackTickDisplayTest, ADisplayBarLooksAsAQProgressBarWithoutItsText)
{
    for (const BarCase &c : kBarCases) {
        SCOPED_TRACE(describe(c));
        DisplayBar bar;
        QProgressBar plain;
        plain.setTextVisible(false);
        expectBarsAlike(bar, plain, c);
        EXPECT_EQ(bar.sizeHint(), plain.sizeHint());
        EXPECT_EQ(bar.minimumSizeHint(), plain.minimumSizeHint());
        EXPECT_EQ(bar.sizePolicy(), plain.sizePolicy());
    }
}

TEST_F(PlaybackTickDisplayTest, AnOpaqueDisplayBarLooksAsAnOpaqueQProgressBarEachTimeItShowsALook)
{
    // Filled with its own background, the bar draws each look once and copies it after:
    // the copy, a look shown again and a look in another colour are the style's pixels.
    // A busy bar (an empty range) is drawn by the style each time.
    std::vector<BarCase> cases(std::begin(kBarCases), std::end(kBarCases));
    cases.push_back({120, 6, 0, 0, 0});
    DisplayBar bar;
    QProgressBar plain;
    plain.setTextVisible(false);
    for (QColor back : {QColor(0x40, 0x40, 0x40), QColor(0x10, 0x60, 0x20)}) {
        for (auto *b : {static_cast<QWidget *>(&bar), static_cast<QWidget *>(&plain)}) {
            QPalette pal = b->palette();
            pal.setColor(QPalette::Window, back);
            b->setPalette(pal);
            b->setAutoFillBackground(true);
        }
        for (int round = 0; round < 2; ++round) {
            for (const BarCase &c : cases) {
                SCOPED_TRACE(
                    back.name().toStdString() + " round " + std::to_string(round) + ", " + describe(c));
                expectBarsAlike(bar, plain, c);
            }
        }
    }
}

TEST_F(PlaybackTickDisplayTest, APanelBarThatMovesIsRepaintedAloneAndLooksAsOverThePanel)
{
    runningCrossfade();
    Main &panel = Main::instance();
    DisplayBar *bar = panel.pBar[0];
    PaintCounter panelPaints(&panel);
    PaintCounter barPaints(bar);
    outputTicks(5);
    eventLoop();
    ASSERT_EQ(bar->value(), 5);
    EXPECT_EQ(barPaints.paints, 1);
    EXPECT_FALSE(panelPaints.painted.intersects(bar->geometry()))
        << "nothing of the panel behind the bar is painted again";

    // What the bar shows is what it showed when the panel was painted behind it.
    const QRect place = bar->geometry();
    const QImage opaque = panel.grab(place).toImage();
    bar->setAutoFillBackground(false);
    const QImage overThePanel = panel.grab(place).toImage();
    bar->setAutoFillBackground(true);
    ASSERT_EQ(opaque.size(), overThePanel.size());
    EXPECT_TRUE(opaque == overThePanel) << "the pixels differ";
}

} // namespace
} // namespace quill::test
