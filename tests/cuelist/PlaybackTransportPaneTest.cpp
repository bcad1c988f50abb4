// The playback window's transport pane through its visible controls: the tap button, the
// trigger options with the beat, the "Use Fadetime" box, and the controls standing on the
// window's body at the places the window has always had them.
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/model/Twips.h"
#include "support/PlaybackFixture.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace quill {
namespace {

// Clicks the transport pane's widgets with the mouse and checks that the widget, the playback's
// entry and the engine or cuelist behind them agree. Each test starts from shown() and reaches the
// pane through the window's transport pointer. Time moves only when a test advances the fixture's
// clock, so the intervals between taps and beats are exact.
class PlaybackTransportPaneTest : public test::PlaybackFixture {
protected:
    // A shown playback of four steps standing on its first, the desk's current one.
    frmPlayBackControl &shown(int32_t number)
    {
        // The desk's channel range is set up before the playback is made on it.
        useChannels(512);
        frmPlayBackControl &p = makePlayback(number, 4);
        p.cuelist().setCurrentStep(1);
        desk().currentPlayback = static_cast<int16_t>(number);
        p.show();
        return p;
    }
    static void click(QWidget *w)
    {
        // A press and release at the widget's centre reaches the handler through the widget's own
        // signals, so a control that is not connected fails here.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
};

// The second tap gives a tempo of 42, which is 60 / 42 = 1.43 seconds a beat. The fader goes to
// 100000 / 42 = 2381, and at 0.0006 seconds a unit that is the same 1.43 seconds on step 1.
TEST_F(PlaybackTransportPaneTest, TappingTheBeatSyncButtonSetsTheFadeToTheTappedTempo)
{
    frmPlayBackControl &p = shown(1);
    PlaybackTransportPane &pane = *p.transport;
    clock().advanceMs(1000);
    click(pane.cmbBeatSync);
    EXPECT_EQ(pane.vsliderFadeTime->Value(), 5000) << "a first tap only starts the clock";
    EXPECT_EQ(p.entry().fadeTimeFader, 5000);

    clock().advanceMs(300);
    click(pane.cmbBeatSync);
    EXPECT_EQ(p.entry().tapTempo.myBpm(), 42);
    EXPECT_EQ(pane.vsliderFadeTime->Value(), 2381);
    EXPECT_EQ(pane.lblBPM->text(), QStringLiteral(" 42"));
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(1), 1.43f);
}

TEST_F(PlaybackTransportPaneTest, TheTriggerOptionsChooseWhichPlaybacksTheBeatsTap)
{
    frmPlayBackControl &p = shown(1);
    PlaybackTransportPane &pane = *p.transport;
    auto &manager = frmPlayBackManager::instance();

    // The button's index is not the reported trigger type: index 0 reads as type 1, index 1 as
    // type 3 and index 2 as type 2.
    click(pane.optMode[2]);
    EXPECT_EQ(p.entry().triggerOption, 2);
    EXPECT_EQ(PlaybackSet::triggerType(p.entry()), 2) << "Audio";
    clock().advanceMs(400);
    manager.theBeat(false);
    EXPECT_EQ(p.entry().tapTempo.lastTapTick(), 400) << "a beat taps an Audio playback";
    EXPECT_EQ(pane.vsliderFadeTime->Value(), 5000);

    click(pane.optMode[1]);
    EXPECT_EQ(PlaybackSet::triggerType(p.entry()), 3) << "Play Trigger";
    EXPECT_FALSE(p.engine().autoAdvance());
    clock().advanceMs(400);
    // The clock already stands at 800 here, so a last tap still at 400 shows that this beat was
    // not taken. The desk's tap that follows at the same time is.
    manager.theBeat(false);
    EXPECT_EQ(p.entry().tapTempo.lastTapTick(), 400) << "a beat passes a Play Trigger playback by";
    manager.theBeat(true);
    EXPECT_EQ(p.entry().tapTempo.lastTapTick(), 800) << "the desk's tap reaches it all the same";

    click(pane.optMode[0]);
    EXPECT_EQ(PlaybackSet::triggerType(p.entry()), 1) << "Auto Trigger";
}

TEST_F(PlaybackTransportPaneTest, TheUseFadetimeBoxChoosesTheStepsOwnTimesOrTheFader)
{
    frmPlayBackControl &p = shown(1);
    PlaybackTransportPane &pane = *p.transport;
    p.cuelist().setStoredFadeUpTime(1, 0.25f);
    // The two clicks only flip the box, so it has to start checked for the first one to choose the
    // fader.
    ASSERT_TRUE(pane.ckForceFadeTime->isChecked());
    click(pane.ckForceFadeTime);
    EXPECT_FALSE(p.engine().useSequenceFadeTime());
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(1), 0.6f) << "the fader's time (1000)";
    click(pane.ckForceFadeTime);
    EXPECT_TRUE(p.engine().useSequenceFadeTime());
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(1), 0.25f) << "the step's own time";
}

TEST_F(PlaybackTransportPaneTest, TheControlsStandOnTheWindowsBodyAtTheirPlaces)
{
    frmPlayBackControl &p = shown(1);
    PlaybackTransportPane &pane = *p.transport;
    QWidget *body = p.widget();
    // Left, top, width and height are given in twips and rounded to pixels one by one, so the
    // expected width is not worked out from rounded edges.
    const auto place = [](int left, int top, int width, int height) {
        return QRect(twips::toPixelsRounded(left), twips::toPixelsRounded(top), twips::toPixelsRounded(width),
            twips::toPixelsRounded(height));
    };
    struct Case {
        const char *name;
        QWidget *control;
        QRect geometry;
    };
    // Buttons in a row are 30 twips apart: cmdGo ends at 60 + 915 = 975 and cmdPause starts at
    // 1005. cmdRecordScene is read from the window, though it stands in the pane's second row.
    const Case cases[] = {
        {"cmdGo", pane.cmdGo, place(60, 60, 915, 450)},
        {"cmdPause", pane.cmdPause, place(1005, 60, 915, 450)},
        {"cmdBack", pane.cmdBack, place(1950, 60, 915, 450)},
        {"cmdFoward", pane.cmdFoward, place(2895, 60, 915, 450)},
        {"cmdClear", pane.cmdClear, place(60, 570, 915, 390)},
        {"cmdBlackOut", pane.cmdBlackOut, place(1005, 570, 915, 390)},
        {"cmdRecordScene", p.cmdRecordScene, place(1950, 570, 915, 390)},
        {"pbFadeIn", pane.pbFadeIn, place(45, 1425, 600, 2340)},
        {"sliderDimmer", pane.sliderDimmer, place(2445, 1425, 675, 2340)},
        {"vsliderFadeTime", pane.vsliderFadeTime, place(3120, 1425, 675, 2340)},
        {"cmbBeatSync", pane.cmbBeatSync, place(2445, 3795, 675, 330)},
        {"lblBPM", pane.lblBPM, place(3120, 3795, 675, 330)},
        {"Shape3", pane.Shape3, place(60, 4170, 3750, 780)},
        {"optMode2", pane.optMode[2], place(2925, 4215, 870, 300)},
        {"chkUseMotionfade", pane.chkUseMotionfade, place(1845, 4560, 1650, 300)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The search by object name also goes into nested widgets, so the parent is checked
        // separately to show that the control stands directly on the body.
        EXPECT_EQ(body->findChild<QWidget *>(QLatin1String(c.name)), c.control);
        EXPECT_EQ(c.control->parentWidget(), body);
        EXPECT_EQ(c.control->geometry(), c.geometry);
    }
    // The window's own handlers reach the same boxes and the same tap button.
    EXPECT_EQ(p.optMode, pane.optMode);
    EXPECT_EQ(p.chkUseMotionfade, pane.chkUseMotionfade);
    EXPECT_EQ(p.cmbBeatSync, pane.cmbBeatSync);
}

} // namespace
} // namespace quill
