// The live masters as an operator works them in the running desk: the grand master opened
// from the programming panel's "Master", its fader and its timed fade over washes played
// by playback 1, out of the USB-DMX interface and Art-Net; the grand blackout from the
// panel, the top bar and the Delete key; the playback submaster panel's faders, GO and
// menu; Strobe All held on the Space key; and the fog panel's button, the Insert key and
// timed fog on the test clock, across midnight.
#include "DeskArrangement.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "layout/Wheel.h"
#include "layout/fixture.h"
#include "masters/MasterFader.h"
#include "masters/Submaster.h"
#include "masters/fogController.h"
#include "masters/frmFogControl.h"
#include "masters/frmStrobe.h"
#include "masters/frmTop.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "programming/PanelTransport.h"
#include "support/PatchHelpers.h"
#include "support/SliderHands.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <set>

namespace quill::test {
namespace {

class LiveMastersRoadTest : public DeskRoadFixture {
protected:
    void TearDown() override
    {
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        DeskRoadFixture::TearDown();
    }

    void writeIni(const QString &section, const QString &key, const QString &value)
    {
        miscGlobalFunctions::writeIniString(iniPath(), section, key, value);
    }

    // The same levels out of both outputs after an output tick.
    void expectOut(std::initializer_list<int> channels, const std::vector<int> &expected, const char *what)
    {
        RoadRig::runOutput(2);
        EXPECT_EQ(rig().usbLevels(channels), expected) << what << ", the USB-DMX interface";
        EXPECT_EQ(rig().artNetLevels(channels), expected) << what << ", Art-Net";
    }

    // Playback 1 with a look of the washes of channels 1-12 in its one step, started from
    // the panel: a cue that waits for GO once it is up (its output stands), or a running
    // chase whose step holds for ten minutes (it writes its channels every tick).
    enum class Look { Cue, Running };
    frmPlayBackControl &playWashLook(Look look = Look::Cue)
    {
        frmPlayBackControl &p = *frmPlayBackManager::instance().playbackWithNumber(1);
        p.cuelist().setStepCount(1);
        int32_t rows = 2;
        p.reDimForStepCount(0, rows);
        // Fixture 1: dimmer, pan, tilt, red, green, blue; fixture 2 from channel 7.
        setLevels(p, 1, {{1, 200}, {2, 128}, {3, 64}, {4, 255}, {5, 10}, {7, 201}, {8, 30}, {10, 90}});
        own(p, 1, 12);
        if (look == Look::Cue)
            p.cuelist().setWaitForGo(1, true);
        else
            p.cuelist().setStepTime(1, 600);
        desk().currentPlayback = 1;
        click(Main::instance().BTON);
        RoadRig::runOutput(80);
        EXPECT_EQ(p.cuelist().currentStep(), 1);
        EXPECT_EQ(frmPlayBackManager::instance().getChaserFlag(1), look == Look::Running);
        return p;
    }

    // ---- the operator's hand on a fader ----
    static void send(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent e(
            type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // A vertical fader's thumb taken with the mouse and pushed past its top (up) or bottom.
    static void dragToEnd(Slider *fader, bool up)
    {
        QWidget *window = fader->window();
        if (QApplication::activeWindow() != window) {
            window->activateWindow();
            (void)QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 1000);
        }
        const QPoint from = sliderHandle(fader).center();
        const QPoint to(from.x(), up ? -40 : fader->height() + 40);
        send(fader, QEvent::MouseButtonPress, from, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            send(fader, QEvent::MouseMove, from + (to - from) * i / 4, Qt::LeftButton);
        send(fader, QEvent::MouseButtonRelease, to, Qt::NoButton);
        QApplication::processEvents();
    }
    // A click on the groove below (or above) the thumb: one page down (or up).
    static void clickGroove(Slider *fader, bool below)
    {
        const QRect thumb = sliderHandle(fader);
        const QPoint at(thumb.center().x(), below ? thumb.bottom() + 4 : thumb.top() - 4);
        clickAt(fader, at);
    }

    // Tools on the top bar, then Live Masters and the item.
    static void chooseLiveMaster(QAction *item)
    {
        Main::PanelMenus &m = Main::instance().menus();
        click(frmTop::instance().cmdTop[1]);
        ASSERT_TRUE(m.Prefrences->isVisible()) << "Tools opens the Advanced menu";
        chooseInOpenMenu(openSubMenu(m.Prefrences, m.clkLiveMasters), item);
        QApplication::processEvents();
    }

    static MasterFader &openGrandMaster()
    {
        Main &panel = Main::instance();
        EXPECT_TRUE(panel.lblMaster->isVisible()) << "the panel shows no Master";
        click(panel.lblMaster);
        MasterFader &gm = MasterFader::instance();
        EXPECT_TRUE(gm.isVisible());
        // The operator's first click into it makes it the active window.
        clickAt(&gm, QPoint(4, gm.height() - 4));
        return gm;
    }
};

// ---------------------------------------------------------------- the grand master

TEST_F(LiveMastersRoadTest, TheGrandMasterScalesOnlyTheDimmersOutOfBothOutputs)
{
    openDesk();
    patchWashes(1, 2);
    rig().connectOutputs();
    playWashLook();
    const auto channels = {1, 2, 3, 4, 5, 7, 8, 10};
    expectOut(channels, {200, 128, 64, 255, 10, 201, 30, 90}, "the look");

    MasterFader &gm = openGrandMaster();
    expectReachable(&gm, QStringLiteral("MasterFader"));
    saveWindowShot(&gm, roadShotName(QStringLiteral("MasterFader")));
    EXPECT_EQ(gm.sldrDimmer->Value(), 100);
    EXPECT_EQ(gm.cmdFadeOut->text(), QStringLiteral("Fade Out"));
    EXPECT_EQ(gm.Combo1->currentText(), QStringLiteral("dimmer"));
    expectOut(channels, {200, 128, 64, 255, 10, 201, 30, 90}, "at 100");

    // Five clicks on the groove below the thumb: a page of 10 each, to 50.
    for (int i = 0; i < 5; ++i)
        clickGroove(gm.sldrDimmer, true);
    ASSERT_EQ(gm.sldrDimmer->Value(), 50);
    // The dimmers at exactly half (201 x 0.5 = 100.5, halves to even); pan, tilt and the
    // colours as the playback left them.
    expectOut(channels, {100, 128, 64, 255, 10, 100, 30, 90}, "at 50");

    dragToEnd(gm.sldrDimmer, false);
    ASSERT_EQ(gm.sldrDimmer->Value(), 0);
    EXPECT_EQ(gm.cmdFadeOut->text(), QStringLiteral("Fade Up"));
    expectOut(channels, {0, 128, 64, 255, 10, 0, 30, 90}, "at 0");
    EXPECT_FALSE(Main::instance().returnGrandBlackoutState()) << "the fader alone is no blackout";

    // Clicking elsewhere and back makes the window active again; the master's own output
    // is no base level: the top gives the look back.
    clickAt(&Main::instance(), QPoint(2, 2));
    clickAt(&gm, QPoint(4, gm.height() - 4));
    dragToEnd(gm.sldrDimmer, true);
    ASSERT_EQ(gm.sldrDimmer->Value(), 100);
    EXPECT_EQ(gm.cmdFadeOut->text(), QStringLiteral("Fade Out"));
    expectOut(channels, {200, 128, 64, 255, 10, 201, 30, 90}, "back at 100");
}

TEST_F(LiveMastersRoadTest, ARunningChaseStaysUnderTheGrandMasterTickByTick)
{
    openDesk();
    patchWashes(1, 2);
    rig().connectOutputs();
    // A chase of two steps that crossfade for ever, 200 and 51, over the dimmers of both
    // washes and the red of the first, with the pan standing at 128. The red is no dimmer
    // channel: it carries the chase's own level tick by tick, the level the dimmers show
    // with the grand master at full.
    frmPlayBackControl &p = *frmPlayBackManager::instance().playbackWithNumber(1);
    p.cuelist().setStepCount(2);
    int32_t rows = 3;
    p.reDimForStepCount(0, rows);
    setLevels(p, 1, {{1, 200}, {2, 128}, {4, 200}, {7, 200}});
    setLevels(p, 2, {{1, 51}, {2, 128}, {4, 51}, {7, 51}});
    setFadeTimes(p, 0.5f, 0.5f);
    own(p, 1, 12);
    desk().currentPlayback = 1;
    click(Main::instance().BTON);
    ASSERT_TRUE(frmPlayBackManager::instance().getChaserFlag(1));

    // Output ticks on the test clock, each read at the interface and on Art-Net: the
    // dimmers at the fader's share of the red, the pan as it stands.
    auto follow = [&](int ticks, int fader, const char *what) {
        std::set<int> redLevels;
        for (int t = 0; t < ticks; ++t) {
            SCOPED_TRACE(testing::Message() << what << ", tick " << t);
            clock().advanceMs(50);
            RoadRig::runOutput(1);
            const std::vector<int> usb = rig().usbLevels({1, 2, 4, 7});
            ASSERT_EQ(usb.size(), 4u);
            EXPECT_EQ(rig().artNetLevels({1, 2, 4, 7}), usb) << "Art-Net and the interface agree";
            const int red = usb[2];
            const int dimmed = static_cast<int>(basic::roundHalfEven(red * fader / 100.0));
            EXPECT_EQ(usb[0], dimmed) << "dimmer 1 against the chase's level " << red;
            EXPECT_EQ(usb[3], dimmed) << "dimmer 2 against the chase's level " << red;
            EXPECT_EQ(usb[1], 128) << "the pan";
            redLevels.insert(red);
        }
        // Over a whole cycle both fades ran: the chase passed through its levels.
        if (ticks >= 40) {
            EXPECT_TRUE(redLevels.count(200) && redLevels.count(51)) << what;
            EXPECT_GT(redLevels.size(), 8u) << what << ": the chase did not fade";
        }
    };
    follow(60, 100, "at full");

    MasterFader &gm = openGrandMaster();
    for (int i = 0; i < 5; ++i)
        clickGroove(gm.sldrDimmer, true);
    ASSERT_EQ(gm.sldrDimmer->Value(), 50);
    follow(60, 50, "at 50");

    dragToEnd(gm.sldrDimmer, true);
    ASSERT_EQ(gm.sldrDimmer->Value(), 100);
    follow(60, 100, "back at 100");

    // The timed fade-out over the running chase, 0.20 s: the dimmers follow the fader down
    // tick by tick, and at the bottom the grand blackout darkens the playback.
    gm.dtSeconds->setValue(0);
    gm.dtHundredths->setValue(20);
    click(gm.cmdFadeOut);
    gm.FadeOutTimer.stop(); // the ticks come from the test
    for (int fader : {75, 50, 25}) {
        gm.FadeOutTimer_Timer();
        ASSERT_EQ(gm.sldrDimmer->Value(), fader);
        follow(1, fader, "the fade-out");
    }
    gm.FadeOutTimer_Timer();
    ASSERT_EQ(gm.sldrDimmer->Value(), 0);
    ASSERT_TRUE(Main::instance().returnGrandBlackoutState());
    for (int t = 0; t < 30; ++t) {
        clock().advanceMs(50);
        RoadRig::runOutput(1);
        ASSERT_EQ(rig().usbLevels({1, 4, 7}), (std::vector<int> {0, 0, 0})) << "blacked out, tick " << t;
    }
    // Fade Up ends the blackout; the chase comes back under the fader as it climbs.
    click(gm.cmdFadeOut);
    EXPECT_FALSE(Main::instance().returnGrandBlackoutState());
    gm.FadeOutTimer.stop();
    for (int fader : {25, 50, 75, 100}) {
        gm.FadeOutTimer_Timer();
        ASSERT_EQ(gm.sldrDimmer->Value(), fader);
        follow(fader == 100 ? 60 : 1, fader, "the fade up");
    }
}

TEST_F(LiveMastersRoadTest, AHandLevelOnThePaletteFadersGoesOutUnderTheGrandMasterAndIsRecordedAsSet)
{
    RoadRig::installShipped({"Quillmora RGB Par.FIX"});
    openDesk();
    rig().patchThroughLibrary(QStringLiteral("Quillmora RGB Par"), 1, 2);
    rig().connectOutputs();
    RoadRig::selectOnLayout({1, 2});
    frmPalettes &pal = frmPalettes::instance();
    click(pal.cmdUser);
    ASSERT_EQ(pal.fadersPage->faderCount(), 5);
    ASSERT_EQ(pal.fadersPage->fader(1)->channelName, QStringLiteral("dimmer"));
    ASSERT_EQ(pal.fadersPage->fader(2)->channelName, QStringLiteral("red"));

    MasterFader &gm = openGrandMaster();
    for (int i = 0; i < 5; ++i)
        clickGroove(gm.sldrDimmer, true);
    ASSERT_EQ(gm.sldrDimmer->Value(), 50);

    // Typed values on the dimmer and the red fader of fixture 1; fixture 2's same channels
    // follow. The dimmers go out under the master, the red as set.
    dialogs().text(QStringLiteral("200"));
    click(pal.fadersPage->fader(1)->lblValue);
    dialogs().text(QStringLiteral("200"));
    click(pal.fadersPage->fader(2)->lblValue);
    const auto channels = {1, 2, 6, 7};
    expectOut(channels, {100, 200, 100, 200}, "hand levels at 50");

    // The fader rescales from the hand level, never from the dimmed output.
    clickAt(&gm, QPoint(4, gm.height() - 4));
    clickGroove(gm.sldrDimmer, true);
    ASSERT_EQ(gm.sldrDimmer->Value(), 40);
    expectOut(channels, {80, 200, 80, 200}, "hand levels at 40");
    dragToEnd(gm.sldrDimmer, true);
    ASSERT_EQ(gm.sldrDimmer->Value(), 100);
    expectOut(channels, {200, 200, 200, 200}, "hand levels back at 100");

    // Recorded from the panel: the step holds the levels as they were set.
    click(Main::instance().cmdRecordAndAddScene);
    frmPlayBackControl &p = *frmPlayBackManager::instance().playbackWithNumber(1);
    ASSERT_GE(p.cuelist().stepCount(), 1);
    for (const int c : channels)
        EXPECT_EQ(p.cuelist().level(c, 1), 200) << "recorded channel " << c;
}

TEST_F(LiveMastersRoadTest, ATimedFadeOutStepsEveryTickIntoTheGrandBlackoutAndFadesUpOutOfIt)
{
    openDesk();
    patchWashes(1, 2);
    rig().connectOutputs();
    playWashLook();
    MasterFader &gm = openGrandMaster();

    // A fade time of 0.20 s, typed into its two boxes: four ticks of 50 ms, 25 a tick.
    for (auto [box, text] : {std::pair {gm.dtSeconds, "0"}, std::pair {gm.dtHundredths, "20"}}) {
        click(box);
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Tab);
    }
    EXPECT_EQ(miscGlobalFunctions::readIniString(
                  iniPath(), QStringLiteral("MasterTime"), QStringLiteral("MiliSecond"), QString()),
        QStringLiteral("20"));

    click(gm.cmdFadeOut);
    EXPECT_EQ(gm.cmdFadeOut->text(), QStringLiteral("Cancel"));
    ASSERT_TRUE(gm.FadeOutTimer.isActive());
    EXPECT_EQ(gm.FadeOutTimer.interval(), 50);
    // The ticks come from the test, one at a time.
    gm.FadeOutTimer.stop();
    struct Tick {
        int fader;
        std::vector<int> out; // dimmer 1, red 1, dimmer 2
    };
    // 150 x 0.75 = 150.75 gives 151; at the bottom the grand blackout darkens the playback,
    // its colours too.
    const Tick ticks[] = {{75, {150, 255, 151}}, {50, {100, 255, 100}}, {25, {50, 255, 50}}, {0, {0, 0, 0}}};
    for (const Tick &t : ticks) {
        SCOPED_TRACE(t.fader);
        clock().advanceMs(50);
        gm.FadeOutTimer_Timer();
        EXPECT_EQ(gm.sldrDimmer->Value(), t.fader);
        expectOut({1, 4, 7}, t.out, "the fade-out");
    }
    // At the bottom: the grand blackout, one state that every switch of it shows.
    EXPECT_FALSE(gm.FadeOutTimer.isActive());
    EXPECT_EQ(gm.cmdFadeOut->text(), QStringLiteral("Fade Up"));
    EXPECT_TRUE(Main::instance().returnGrandBlackoutState());
    EXPECT_TRUE(desk().grandBlackout);
    EXPECT_TRUE(frmTop::instance().blackOutShown());
    saveWindowShot(&gm, roadShotName(QStringLiteral("MasterFader-faded")));

    // Fade Up: the blackout ends at once and the fader climbs back.
    click(gm.cmdFadeOut);
    EXPECT_FALSE(Main::instance().returnGrandBlackoutState());
    EXPECT_FALSE(frmTop::instance().blackOutShown());
    gm.FadeOutTimer.stop();
    for (int expected : {25, 50, 75, 100}) {
        clock().advanceMs(50);
        gm.FadeOutTimer_Timer();
        EXPECT_EQ(gm.sldrDimmer->Value(), expected);
    }
    gm.FadeOutTimer_Timer(); // past the top: the fade ends
    EXPECT_FALSE(gm.FadeOutTimer.isActive());
    expectOut({1, 4, 7}, {200, 255, 201}, "faded up");
}

TEST_F(LiveMastersRoadTest, ClosingTheGrandMasterGivesTheDimmersBackAsItsQuestionSays)
{
    openDesk();
    patchWashes(1, 2);
    rig().connectOutputs();
    playWashLook();
    MasterFader &gm = openGrandMaster();
    for (int i = 0; i < 5; ++i)
        clickGroove(gm.sldrDimmer, true);
    expectOut({1, 7}, {100, 100}, "at 50");

    // No: the window stays and so do the levels.
    dialogs().clearRecord();
    dialogs().answer(DialogAnswer::No);
    gm.close();
    EXPECT_TRUE(gm.isVisible());
    expectOut({1, 7}, {100, 100}, "kept open");
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {MasterFader::kCloseQuestion});

    // Yes: the dimmers back to their previous state, the window away.
    dialogs().answer(DialogAnswer::Yes);
    gm.close();
    EXPECT_FALSE(gm.isVisible());
    expectOut({1, 7}, {200, 201}, "closed");
    // Opened again it starts at the top.
    click(Main::instance().lblMaster);
    EXPECT_EQ(gm.sldrDimmer->Value(), 100);
    EXPECT_EQ(gm.cmdFadeOut->text(), QStringLiteral("Fade Out"));
}

TEST_F(LiveMastersRoadTest, TheGrandBlackoutIsOneStateForThePanelTheTopBarAndTheDeleteKey)
{
    openDesk();
    patchWashes(1, 2);
    rig().connectOutputs();
    playWashLook();
    Main &panel = Main::instance();
    frmTop &top = frmTop::instance();

    click(panel.transport().lblBlackout);
    EXPECT_TRUE(panel.returnGrandBlackoutState());
    EXPECT_TRUE(top.blackOutShown()) << "the top bar shows the panel's blackout";
    expectOut({1, 7}, {0, 0}, "blacked out");
    // The Delete key (the top bar's button) ends the same blackout.
    clickAt(&fixture::instance(), QPoint(fixture::instance().width() - 5, fixture::instance().height() - 5));
    QTest::keyClick(&fixture::instance(), Qt::Key_Delete);
    EXPECT_FALSE(panel.returnGrandBlackoutState());
    EXPECT_FALSE(top.blackOutShown());
    expectOut({1, 7}, {200, 201}, "released");
    // And the top bar's press starts it, which the panel's label then ends.
    top.cmdBlackOut->click();
    EXPECT_TRUE(panel.returnGrandBlackoutState());
    click(panel.transport().lblBlackout);
    EXPECT_FALSE(panel.returnGrandBlackoutState());
    EXPECT_FALSE(top.blackOutShown());
}

// ---------------------------------------------------------------- the submaster panel

TEST_F(LiveMastersRoadTest, ASubmasterFaderDimsItsPlaybackStopsItAtZeroAndRestartsIt)
{
    openDesk();
    patchWashes(1, 2);
    rig().connectOutputs();
    frmPlayBackControl &p = playWashLook(Look::Running);
    chooseLiveMaster(Main::instance().menus().clkPlaybackSubmasters);
    Submaster &panel = Submaster::instance();
    ASSERT_TRUE(panel.isVisible());
    expectReachable(&panel, QStringLiteral("Submaster"));
    saveWindowShot(&panel, roadShotName(QStringLiteral("Submaster")));
    Submaster::FaderColumn *c = panel.column(1);
    ASSERT_NE(c, nullptr) << "no column for playback 1";
    EXPECT_EQ(c->Label1->text(), QStringLiteral("1"));
    EXPECT_EQ(c->Chmastelabel->text(), QStringLiteral("100%"));
    EXPECT_EQ(panel.faderColumns().size(), 8u) << "a column for each of the eight playbacks";

    // Five pages down: the playback's dimmer at 50, out of both outputs.
    for (int i = 0; i < 5; ++i)
        clickGroove(c->VSlider1, true);
    ASSERT_EQ(c->VSlider1->Value(), 50);
    EXPECT_EQ(c->Chmastelabel->text(), QStringLiteral("50 %"));
    EXPECT_FLOAT_EQ(p.engine().dimmerFactor(), 0.5f);
    expectOut({1, 4, 7}, {100, 255, 100}, "playback 1 at 50");

    // To the bottom: the playback stops.
    dragToEnd(c->VSlider1, false);
    EXPECT_EQ(c->VSlider1->Value(), 0);
    EXPECT_FALSE(frmPlayBackManager::instance().getChaserFlag(1)) << "the fader at 0 did not stop it";
    // Up again: it starts again, at the fader's level.
    dragToEnd(c->VSlider1, true);
    EXPECT_EQ(c->VSlider1->Value(), 100);
    EXPECT_TRUE(frmPlayBackManager::instance().getChaserFlag(1)) << "raising the fader did not restart it";
    RoadRig::runOutput(40);
    expectOut({1, 4, 7}, {200, 255, 201}, "restarted at 100");

    // A playback the operator stopped is not started by its fader.
    click(Main::instance().BT_OFf);
    ASSERT_FALSE(frmPlayBackManager::instance().getChaserFlag(1));
    clickGroove(c->VSlider1, true);
    EXPECT_FALSE(frmPlayBackManager::instance().getChaserFlag(1));
    // GO! starts it.
    click(c->cmdGo);
    EXPECT_TRUE(frmPlayBackManager::instance().getChaserFlag(1));

    // Menu: the playback's own menu.
    click(c->cmdPlayPause);
    QApplication::processEvents();
    EXPECT_NE(qobject_cast<QMenu *>(QApplication::activePopupWidget()), nullptr) << "no playback menu";
}

// ---------------------------------------------------------------- Strobe All

TEST_F(LiveMastersRoadTest, SpaceHeldStrobesAllButPriorityTenAndGivesBackExactlyWhatItChanged)
{
    openDesk();
    // Fixtures of dimmer, strobe rate, strobe intensity, red: channels 1-4, 5-8, 9-12. A
    // profile with a strobe channel makes its dimmer a strobe intensity channel too.
    patchFixturesOf(dialogs(), QStringLiteral("Strober"),
        {"dimmer", "strobe rate", "strobe intensity", "red"}, 1, 3, patch::deskPatchHooks());
    QApplication::processEvents();
    rig().connectOutputs();
    auto &manager = frmPlayBackManager::instance();
    frmPlayBackControl &p1 = *manager.playbackWithNumber(1);
    frmPlayBackControl &p2 = *manager.playbackWithNumber(2);
    own(p1, 1, 8);
    own(p2, 9, 12);
    p2.playbackPriority = 10;
    DeskState &d = desk();
    const int32_t before[] = {0, 180, 7, 9, 40, 170, 0, 12, 55, 160, 3, 4, 66};
    for (int ch = 1; ch <= 12; ++ch)
        d.dmxLevels[ch] = before[ch];
    d.loneChannel[6] = true; // held already by the programmer
    frmStrobe &strobe = frmStrobe::instance();
    const int intensity = strobe.intensity->Value();
    const int rateLevel = StrobeAll::scaledRate(d, 2, strobe.rate->Value());

    fixture &layout = fixture::instance();
    clickAt(&layout, QPoint(layout.width() - 5, layout.height() - 5));
    dialogs().clearRecord();
    QTest::keyPress(&layout, Qt::Key_Space);
    ASSERT_TRUE(strobe.engine().isOn());
    expectOut({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
        {intensity, rateLevel, intensity, 40, intensity, rateLevel, intensity, 55, 160, 3, 4, 66},
        "strobing, playback 2 (priority 10) left alone");
    EXPECT_TRUE(d.loneChannel[2]);
    EXPECT_FALSE(d.loneChannel[10]);
    // A playback writes one of the channels that do not strobe meanwhile: it keeps that.
    d.dmxLevels[4] = 99;

    QTest::keyRelease(&layout, Qt::Key_Space);
    EXPECT_FALSE(strobe.engine().isOn());
    expectOut({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {180, 7, 9, 99, 170, 0, 12, 55, 160, 3, 4, 66},
        "after Strobe All");
    EXPECT_FALSE(d.loneChannel[2]) << "freed for the playbacks";
    EXPECT_TRUE(d.loneChannel[6]) << "the hold it found stays";
    EXPECT_TRUE(dialogs().messages().empty());
}

// ---------------------------------------------------------------- fog and haze

TEST_F(LiveMastersRoadTest, TheFogButtonAndTheInsertKeyFogWhileHeld)
{
    // The fog panel's settings of the last run: output 200, 3 s bursts every 20 s.
    writeIni(frmFogControl::kSection, QStringLiteral("Output"), QStringLiteral("200"));
    writeIni(frmFogControl::kSection, QStringLiteral("Duration"), QStringLiteral("3"));
    writeIni(frmFogControl::kSection, QStringLiteral("Frequency"), QStringLiteral("20"));
    openDesk();
    patchWashes(1, 1);
    patchFixturesOf(dialogs(), QStringLiteral("Fogger"), {"fog", "haze fan"}, 20, 1, patch::deskPatchHooks());
    QApplication::processEvents();
    rig().connectOutputs();

    chooseLiveMaster(Main::instance().menus().clkFogController);
    frmFogControl &fog = frmFogControl::instance();
    ASSERT_TRUE(fog.isVisible());
    fogController &control = *fog.fogController1;
    expectReachable(&fog, QStringLiteral("frmFogControl"));
    saveWindowShot(frameOf(&fog), roadShotName(QStringLiteral("frmFogControl")));
    EXPECT_EQ(control.sldrFogIntensity->Value(), 200);
    EXPECT_EQ(control.sldrFoggerDuration->Value(), 3);
    EXPECT_EQ(control.sldrFreQuency->Value(), 20);
    // The fan fader: a page up from 0.
    clickGroove(control.sldrFanSpeed, false);
    const int fan = control.sldrFanSpeed->Value();
    ASSERT_GT(fan, 0);

    // The button fogs while it is held.
    QTest::mousePress(control.cmdFogIt, Qt::LeftButton, Qt::NoModifier, control.cmdFogIt->rect().center());
    expectOut({20, 21}, {200, fan}, "the fog button held");
    EXPECT_TRUE(desk().loneChannel[20]) << "held against the playbacks";
    QTest::mouseRelease(control.cmdFogIt, Qt::LeftButton, Qt::NoModifier, control.cmdFogIt->rect().center());
    expectOut({20, 21}, {0, 0}, "let go");
    EXPECT_FALSE(desk().loneChannel[20]);

    // The Insert key, on the layout, the same.
    fixture &layout = fixture::instance();
    clickAt(&layout, QPoint(layout.width() - 5, layout.height() - 5));
    dialogs().clearRecord();
    QTest::keyPress(&layout, Qt::Key_Insert);
    expectOut({20, 21}, {200, fan}, "Insert held");
    QTest::keyRelease(&layout, Qt::Key_Insert);
    expectOut({20, 21}, {0, 0}, "Insert let go");
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(LiveMastersRoadTest, TimedFogBurstsOnTheTestClockAcrossMidnightAndStopsMidBurst)
{
    writeIni(frmFogControl::kSection, QStringLiteral("Output"), QStringLiteral("200"));
    writeIni(frmFogControl::kSection, QStringLiteral("Duration"), QStringLiteral("3"));
    writeIni(frmFogControl::kSection, QStringLiteral("Frequency"), QStringLiteral("20"));
    openDesk();
    patchFixturesOf(dialogs(), QStringLiteral("Fogger"), {"fog", "haze fan"}, 20, 1, patch::deskPatchHooks());
    QApplication::processEvents();
    rig().connectOutputs();
    chooseLiveMaster(Main::instance().menus().clkFogController);
    fogController &control = *frmFogControl::instance().fogController1;

    // Two seconds before midnight the operator switches timed fog on.
    clock().set(QDateTime(QDate(2026, 1, 5), QTime(23, 59, 58)));
    click(control.cmdEnableFogTimer);
    ASSERT_TRUE(control.fogTimer.isActive());
    EXPECT_EQ(control.fogTimer.interval(), 500);
    control.fogTimer.stop(); // the ticks come from the test
    // The fog channel at each 500 ms tick: the burst at the first tick of the next second,
    // on until the first tick of a second past its start plus 3 s (four seconds of fog),
    // then the pause of 20 s from its end and the next burst.
    std::vector<int> levels;
    std::vector<int> progress;
    QDateTime burstEnd;
    for (int t = 0; t < 60; ++t) {
        clock().advanceMs(500);
        control.fogTimer_Timer();
        RoadRig::runOutput(1);
        const int level = rig().usbLevels({20}).front();
        if (!levels.empty() && levels.back() == 200 && level == 0 && burstEnd.isNull())
            burstEnd = clock().now();
        levels.push_back(level);
        progress.push_back(control.prgNextFogStatus->value());
    }
    const std::vector<int> firstBurst(levels.begin(), levels.begin() + 10);
    EXPECT_EQ(firstBurst, (std::vector<int> {0, 200, 200, 200, 200, 200, 200, 200, 200, 0}))
        << "the burst began before midnight and ends after it";
    ASSERT_TRUE(burstEnd.isValid());
    EXPECT_EQ(burstEnd.date(), QDate(2026, 1, 6));
    EXPECT_EQ(burstEnd.time(), QTime(0, 0, 3));
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 200), 16) << "two bursts in 30 s";
    EXPECT_EQ(levels[50], 0) << "the pause";
    EXPECT_EQ(levels[51], 200) << "the second burst, 20 s after the end of the first";
    // The bar counts the pause down in seconds.
    EXPECT_EQ(control.prgNextFogStatus->maximum(), 20);
    EXPECT_GT(progress[12], progress[30]);
    EXPECT_GT(progress[30], progress[48]);
    EXPECT_EQ(rig().artNetLevels({20}), std::vector<int> {levels.back()});
    saveWindowShot(frameOf(&frmFogControl::instance()), roadShotName(QStringLiteral("frmFogControl-timed")));

    // Switched off during a burst: the burst ends and the channel rests.
    for (int guard = 0; rig().usbLevels({20}).front() != 200 && guard < 100; ++guard) {
        clock().advanceMs(500);
        control.fogTimer_Timer();
        RoadRig::runOutput(1);
    }
    click(control.cmdEnableFogTimer);
    EXPECT_FALSE(control.fogTimer.isActive());
    expectOut({20}, {0}, "timed fog switched off mid-burst");
    EXPECT_FALSE(desk().loneChannel[20]);
    clock().advanceMs(30000);
    control.fogTimer_Timer();
    expectOut({20}, {0}, "no burst after it is off");
}

} // namespace
} // namespace quill::test
