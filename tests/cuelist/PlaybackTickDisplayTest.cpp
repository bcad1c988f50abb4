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

#include <QCoreApplication>
#include <QEvent>
#include <QProgressBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace quill::test {
namespace {

// Counts the paint events a control receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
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
    QSignalSpy barMoves(panel.pBar[0], &QProgressBar::valueChanged);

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
    QSignalSpy barMoves(Main::instance().pBar[1], &QProgressBar::valueChanged);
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

TEST_F(PlaybackTickDisplayTest, ADeferredBarPaintsWithItsWindowNotOnTheSpot)
{
    Main &panel = Main::instance();
    panel.show();
    QCoreApplication::processEvents();
    QProgressBar *bar = panel.pBar[2];
    bar->setRange(0, 100);
    PaintCounter paints(bar);

    bar->setValue(30);
    const int onTheSpot = paints.paints;
    EXPECT_GE(onTheSpot, 1) << "a plain setValue paints at once";

    EXPECT_TRUE(setBarValueDeferred(bar, 60));
    EXPECT_EQ(bar->value(), 60);
    EXPECT_EQ(paints.paints, onTheSpot);
    EXPECT_TRUE(setBarValueDeferred(bar, 70));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.paints, onTheSpot + 1) << "two values, one paint";

    EXPECT_FALSE(setBarValueDeferred(bar, 101)) << "a bar refuses a value above its maximum";
    EXPECT_EQ(bar->value(), 70);
    EXPECT_TRUE(setBarValueDeferred(bar, 70));
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.paints, onTheSpot + 1) << "the same value costs nothing";
}

TEST_F(PlaybackTickDisplayTest, ThePanelsBarsMakeNoTextForTheValuesTheyAreGiven)
{
    // The bars follow a running transition: a text nobody sees is never made.
    Main &panel = Main::instance();
    panel.show();
    QCoreApplication::processEvents();
    for (QProgressBar *bar : panel.pBar) {
        SCOPED_TRACE(bar->objectName().toStdString());
        ASSERT_NE(dynamic_cast<DisplayBar *>(bar), nullptr);
        EXPECT_FALSE(bar->isTextVisible());
        bar->setRange(0, 80);
        EXPECT_TRUE(setBarValueDeferred(bar, 20));
        EXPECT_EQ(bar->value(), 20);
        EXPECT_EQ(bar->text(), QString());
    }
    // A display bar whose text is shown makes it as any bar does.
    DisplayBar shown;
    QProgressBar plain;
    for (QProgressBar *bar : {static_cast<QProgressBar *>(&shown), &plain}) {
        bar->setRange(0, 80);
        bar->setValue(20);
    }
    EXPECT_EQ(shown.text(), plain.text());
}

} // namespace
} // namespace quill::test
