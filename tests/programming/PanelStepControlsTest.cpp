// The programming panel's controls of the current playback as an operator works them in
// the desk at full HD: the dimmer and fade-time faders dragged with the mouse, the step
// buttons clicked, a step time typed on the keypad its box opens, the scene named in its
// box, and a fixture picked on the layout with the right button put into solo. Each is
// checked at the desk's tables, the playback's cuelist or the fake USB-DMX interface.
#include "core/DeskState.h"
#include "cuelist/frmKeyPad.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "programming/PanelDeskKeys.h"
#include "programming/PanelMenus.h"
#include "programming/model/FaderScale.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"
#include "support/WindowChecks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace quill::test {
namespace {

// ---------------------------------------------------------------- tables

TEST(PanelFaderScale, FadeTimeLabelsAndStepNumberFont)
{
    struct Case {
        int32_t value;
        const char *seconds;
        const char *bpm;
    };
    for (const Case &c : {Case {1000, "0.60 Seconds", "100BPM"}, Case {5000, "3.00 Seconds", "20BPM"},
             Case {10, "0.01 Seconds", "8571BPM"}, Case {2500, "1.50 Seconds", "40BPM"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(faderscale::secondsLabel(c.value), QLatin1String(c.seconds));
        EXPECT_EQ(faderscale::bpmLabel(c.value), QLatin1String(c.bpm));
    }
    EXPECT_EQ(faderscale::stepNumberPointSize(QStringLiteral("1000:1200")), 8);
    EXPECT_EQ(faderscale::stepNumberPointSize(QStringLiteral("999:1200")), 10);
    EXPECT_EQ(faderscale::stepNumberPointSize(QStringLiteral("0")), 10);
}

// ---------------------------------------------------------------- the operator's road

// Where the fader draws its knob, as its style places it.
QRect knobOf(const Slider &s)
{
    QStyleOptionSlider o;
    o.initFrom(&s);
    o.subControls = QStyle::SC_None;
    o.activeSubControls = QStyle::SC_None;
    o.orientation = s.orientation();
    o.maximum = s.maximum();
    o.minimum = s.minimum();
    o.tickPosition = s.tickPosition();
    o.tickInterval = s.tickInterval();
    o.upsideDown = s.orientation() == Qt::Horizontal
        ? (s.invertedAppearance() != (o.direction == Qt::RightToLeft))
        : (!s.invertedAppearance());
    o.direction = Qt::LeftToRight;
    o.sliderPosition = s.sliderPosition();
    o.sliderValue = s.value();
    o.singleStep = s.singleStep();
    o.pageStep = s.pageStep();
    return s.style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, &s);
}

void moveHeld(QWidget *w, QPoint to)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(to), w->mapToGlobal(QPointF(to)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

class PanelStepControlsTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        // Three pars, channels 1-4, 5-8, 9-12.
        patchFixturesOf(dialogs(), QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 3,
            patch::deskPatchHooks());
        frmPlayBackManager &manager = frmPlayBackManager::instance();
        manager.setGeometry(0, 0, 1920, 1080);
        manager.show();
        Main &panel = Main::instance();
        if (!panel.parentWidget())
            manager.workspace()->addSubWindow(&panel, Qt::FramelessWindowHint);
        panel.parentWidget()->setGeometry(0, 0, manager.workspace()->viewport()->width(), 115);
        panel.parentWidget()->show();
        panel.show();
        QApplication::setActiveWindow(&manager);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        layout::setPopupMenuRunner(nullptr);
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        frmKeyPad::instance().hide();
        OutputFixture::TearDown();
    }
    static Main &panel() { return Main::instance(); }

    // Playback 1, current, with two recorded scenes: the pars' dimmers at 200, then at 100.
    frmPlayBackControl &twoScenes() { return scenes({200, 100}); }
    frmPlayBackControl &scenes(std::initializer_list<int32_t> dimmerLevels)
    {
        makePlayback(1, 0);
        desk().currentPlayback = 1;
        for (int32_t level : dimmerLevels) {
            for (int32_t c = 1; c <= 12; ++c) {
                int32_t checked = c;
                if (panel().checkPriorities(checked)) {
                    desk().dmxLevels[c] = (c - 1) % 4 == 0 ? level : 50;
                    desk().channelOwnerPlayback[c] = 1;
                }
            }
            click(panel().cmdRecordAndAddScene);
        }
        return *frmPlayBackManager::instance().playbackWithNumber(1);
    }

    // A drag of the fader's knob by each step in turn, with `each` run after every move.
    template<class Each> static void drag(Slider &s, std::initializer_list<int> steps, Each each)
    {
        const QPoint grab = knobOf(s).center();
        QTest::mousePress(&s, Qt::LeftButton, {}, grab);
        int dx = 0;
        for (int step : steps) {
            dx += step;
            moveHeld(&s, grab + QPoint(dx, 0));
            each();
        }
        QTest::mouseRelease(&s, Qt::LeftButton, {}, grab + QPoint(dx, 0));
    }
};

TEST_F(PanelStepControlsTest, DraggingThePanelsDimmerScalesTheRunningPlaybackAtTheInterface)
{
    frmPlayBackControl &p = scenes({200});
    p.transport->cmdGo->click();
    for (int t = 0; t < 3; ++t)
        tickAndRead(12);
    Slider &dimmer = *panel().sldrDimmer;
    ASSERT_TRUE(dimmer.isVisible());
    std::vector<int32_t> seen;
    drag(dimmer, {-20, -40, -60}, [&] {
        // Every place of the drag reaches the playback at once, the last one too.
        EXPECT_EQ(p.getDimmerValue(), dimmer.value());
        seen.push_back(dimmer.value());
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_LT(seen.back(), 100);
    EXPECT_EQ(p.getDimmerValue(), seen.back());
    EXPECT_EQ(panel().lblPlaybackDimmer->text(), QStringLiteral("Playback Dimmer: %1%").arg(seen.back()));
    std::vector<int> frame;
    for (int t = 0; t < 3; ++t)
        frame = tickAndRead(12);
    ASSERT_EQ(frame.size(), 12u);
    EXPECT_NEAR(frame[0], 200 * seen.back() / 100.0, 1.0) << "the par's dimmer through the panel's dimmer";
    EXPECT_EQ(frame[1], 50) << "a colour channel is no intensity";
}

TEST_F(PanelStepControlsTest, DraggingTheFadeTimeFaderSetsTheStepTimesAndTicksTheOverrideOnlyWhileRunning)
{
    frmPlayBackControl &p = twoScenes();
    Slider &fade = *panel().sldrFadetime;
    ASSERT_EQ(fade.Value(), 1000);
    EXPECT_EQ(panel().lblFadeTime->text(), QStringLiteral("0.60 Seconds"));
    EXPECT_EQ(panel().lblBPM->text(), QStringLiteral("100BPM"));

    // Stopped: the fader sets the current step's times and leaves "FADETIME Overide" alone.
    ASSERT_FALSE(frmPlayBackManager::instance().getChaserFlag(1));
    bool heldThroughout = true;
    drag(fade, {-30, -30}, [&] { heldThroughout = heldThroughout && panel().mouseDownOnFade; });
    EXPECT_TRUE(heldThroughout);
    EXPECT_FALSE(panel().mouseDownOnFade) << "released";
    EXPECT_FALSE(panel().chkUseFadetime->isChecked());
    const int32_t v = fade.Value();
    ASSERT_GT(v, 1000) << "the fader runs slow to the left";
    const float seconds = float(qRound(faderscale::fadeSeconds(v) * 100.0f)) / 100.0f;
    EXPECT_EQ(panel().lblFadeTime->text(), faderscale::secondsLabel(v));
    EXPECT_EQ(panel().lblBPM->text(), faderscale::bpmLabel(v));
    EXPECT_FLOAT_EQ(p.cuelist().fadeUpTime(p.cuelist().currentStep()), seconds);
    EXPECT_EQ(panel().txtfadeTime[0]->text().toFloat(), seconds);
    EXPECT_EQ(panel().txtfadeTime[1]->text().toFloat(), seconds);

    // Running: taking the fader ticks the override.
    p.transport->cmdGo->click();
    ASSERT_TRUE(frmPlayBackManager::instance().getChaserFlag(1));
    drag(fade, {40}, [] {});
    EXPECT_TRUE(panel().chkUseFadetime->isChecked());

    // Set by the wing or the matrix: the fader moves, the playback follows, the box is ticked.
    panel().chkUseFadetime->setChecked(false);
    panel().setFadeTimeSlider(5000);
    EXPECT_EQ(fade.Value(), 5000);
    EXPECT_EQ(panel().lblFadeTime->text(), QStringLiteral("3.00 Seconds"));
    EXPECT_EQ(p.transport->vsliderFadeTime->Value(), 5000)
        << "the current playback's fade-time fader follows";
    EXPECT_TRUE(panel().chkUseFadetime->isChecked());
    EXPECT_FALSE(panel().mouseDownOnFade);
    saveWindowShot(&panel(), QStringLiteral("panel-step-controls"));
}

TEST_F(PanelStepControlsTest, StepButtonsAndTheStepNumberFollowTheCurrentPlayback)
{
    frmPlayBackControl &p = twoScenes();
    auto &manager = frmPlayBackManager::instance();
    const int32_t start = manager.thecurrentStep(1);
    click(panel().StepFoward);
    const int32_t next = manager.thecurrentStep(1);
    EXPECT_NE(next, start);
    EXPECT_TRUE(panel().stepNumber->text().startsWith(QString::number(next) + QLatin1Char(':')))
        << panel().stepNumber->text().toStdString();
    click(panel().StepPrevious);
    EXPECT_EQ(manager.thecurrentStep(1), start == 0 ? 1 : start);
    EXPECT_EQ(panel().stepNumber->font().pointSize(), 10);
    panel().stepNumber->setText(QStringLiteral("1000:1200"));
    EXPECT_EQ(panel().stepNumber->font().pointSize(), 8);
    EXPECT_TRUE(panel().stepNumber->font().bold());

    // A playback number with no window yet: the button makes the playback and steps it.
    desk().currentPlayback = 7;
    ASSERT_EQ(manager.playbackWithNumber(7), nullptr);
    click(panel().StepFoward);
    EXPECT_NE(manager.playbackWithNumber(7), nullptr);
    (void)p;
}

TEST_F(PanelStepControlsTest, AStepTimeTypedOnTheKeypadItsBoxOpensAndASceneNamedInItsBox)
{
    frmPlayBackControl &p = twoScenes();
    QLineEdit *hold = panel().txtfadeTime[4];
    ASSERT_TRUE(hold->isVisible());
    click(hold);
    frmKeyPad &pad = frmKeyPad::instance();
    ASSERT_TRUE(pad.isVisible()) << "a click on a step-time box opens the keypad";
    EXPECT_EQ(pad.textBoxName, QStringLiteral("txtfadeTime"));
    EXPECT_EQ(pad.theTxtIndex, 4);
    // In the box's column.
    const int boxCentre = hold->mapToGlobal(hold->rect().center()).x();
    EXPECT_LE(pad.frameGeometry().left(), boxCentre);
    EXPECT_GE(pad.frameGeometry().right(), boxCentre);
    click(pad.cmdButton[1]); // 2
    click(pad.cmdButton[10]); // .
    click(pad.cmdButton[4]); // 5
    click(pad.cmdEnter);
    EXPECT_FALSE(pad.isVisible());
    EXPECT_EQ(hold->text(), QStringLiteral("2.5"));
    const int32_t step = p.cuelist().currentStep();
    ASSERT_GE(step, 1);
    EXPECT_FLOAT_EQ(p.cuelist().followTime(step), 2.5f)
        << "the keypad hands the panel's times to the playback";

    // The scene name typed into its box names the current scene; while it is being edited
    // the desk keys are not taken.
    QLineEdit *name = panel().txtSequenceDetails;
    click(name);
    EXPECT_TRUE(panel().keys().textEditActive);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Amber"));
    EXPECT_EQ(p.cuelist().sceneName(step).trimmed(), QStringLiteral("Amber"));
    panel().txtfadeTime[5]->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(panel().keys().textEditActive) << "the focus went elsewhere";
}

TEST_F(PanelStepControlsTest, SoloFromTheFixturePopupHoldsTheFixtureAgainstTheRunningPlayback)
{
    frmPlayBackControl &p = twoScenes();
    fixture &layoutWindow = fixture::instance();
    layoutWindow.show();
    QCoreApplication::processEvents();
    // The layout's pop-up shown as the desk shows it, but without its modal loop, so the
    // test clicks its item where the operator sees it.
    // The pop-up as the desk shows it, its item clicked where the operator sees it.
    QMenu *shown = nullptr;
    layout::setPopupMenuRunner([&shown](QMenu &menu, const QPoint &at) {
        menu.popup(at);
        shown = &menu;
        for (QAction *a : menu.actions())
            if (a->objectName() == u"spotlightModeClick")
                QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(a).center());
        QApplication::processEvents();
    });
    const FixtureIcon &icon = layoutWindow.Flable[2];
    const QPoint at((icon.Left + icon.Width / 2) / 15, (icon.Top + icon.Height / 2) / 15);
    const auto pickSolo = [&] {
        shown = nullptr;
        QTest::mouseClick(&layoutWindow, Qt::LeftButton, {}, at);
        QTest::mouseClick(&layoutWindow, Qt::RightButton, {}, at);
        QApplication::processEvents();
        ASSERT_EQ(shown, panel().menus().editfixture) << "the right button on a fixture opens its pop-up";
    };
    pickSolo();
    DeskState &d = desk();
    ASSERT_EQ(d.currentFixtureNumber, 2);
    for (int32_t c = 5; c <= 8; ++c) {
        EXPECT_TRUE(d.spotlightChannel[c]) << c;
        EXPECT_TRUE(d.loneChannel[c]) << c;
    }
    EXPECT_FALSE(d.spotlightChannel[4]);
    EXPECT_TRUE(layoutWindow.Flable[2].soloMode);

    // Held at 30 by hand, the fixture keeps it while the playback fades its scenes.
    d.dmxLevels[5] = 30;
    p.transport->cmdGo->click();
    std::vector<int> frame;
    for (int t = 0; t < 5; ++t)
        frame = tickAndRead(12);
    ASSERT_EQ(frame.size(), 12u);
    EXPECT_EQ(frame[4], 30) << "the solo fixture's dimmer";
    EXPECT_NE(frame[0], 0) << "the other pars play";

    // Part of it out of solo: the next pick puts all of it back in; the one after takes it out.
    d.spotlightChannel[6] = false;
    pickSolo();
    EXPECT_TRUE(d.spotlightChannel[6]);
    pickSolo();
    for (int32_t c = 5; c <= 8; ++c) {
        EXPECT_FALSE(d.spotlightChannel[c]) << c;
        EXPECT_FALSE(d.loneChannel[c]) << c;
    }
    EXPECT_FALSE(layoutWindow.Flable[2].soloMode);
}

} // namespace
} // namespace quill::test
