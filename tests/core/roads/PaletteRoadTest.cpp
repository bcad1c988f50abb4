// The control palette as an operator sets a look by hand in the running desk: RGB pars of
// the shipped profile patched from the library, selected on the layout, set on the
// palette's Faders page (Full, a typed value, the property picker, the mouse wheel),
// recorded into playback 1 from the panel, released, and played back out of the USB-DMX
// interface and Art-Net; shipped moving heads aimed on the Joystick page's XY pad, recorded
// and played the same way, then released and initialised from the bottom row.
#include "../../palettes/PadPointer.h"
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "core/Notices.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskKeyDispatch.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "engine/ArtNetControl.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/clsBrevaneDongle.h"
#include "layout/Wheel.h"
#include "layout/fixture.h"
#include "layout/frmProperties.h"
#include "palettes/JoystickPage.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

namespace quill::test {
namespace {

class PaletteRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        RoadRig::installShipped({"Quillmora RGB Par.FIX", "Quillmora Spot 12.FIX"});
        openDesk();
    }

    // count pars of the shipped RGB par from channel start, through the profile editor's
    // library and the patch dialog.
    void patchShippedPars(int start, int count)
    {
        rig().patchThroughLibrary(QStringLiteral("Quillmora RGB Par"), start, count);
    }

    static frmPalettes &palette() { return frmPalettes::instance(); }
};

TEST_F(PaletteRoadTest, ALookSetOnTheFadersIsRecordedIntoPlaybackOneAndPlayedOut)
{
    patchShippedPars(1, 4);
    rig().connectOutputs();
    frmPalettes &pal = palette();
    ASSERT_TRUE(pal.isVisible()) << "the desk came up without its control palette";
    ASSERT_TRUE(frameOf(&pal)->isVisible());
    RoadRig::selectOnLayout({1, 2, 3, 4});

    click(pal.cmdUser);
    EXPECT_EQ(pal.cmdUser->themeColor(), frmPalettes::kActiveTab);
    // One set of faders for the one type, standing for fixture 1.
    ASSERT_EQ(pal.fadersPage->faderCount(), 5);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(pal.fadersPage->fader(k)->myFixtureNumber, 1);
        EXPECT_EQ(pal.fadersPage->fader(k)->myChannelNumber, k);
        EXPECT_TRUE(pal.fadersPage->fader(k)->isVisible());
    }
    EXPECT_EQ(pal.fadersPage->fader(1)->channelName, QStringLiteral("dimmer"));
    EXPECT_EQ(pal.fadersPage->fader(2)->channelName, QStringLiteral("red"));
    EXPECT_EQ(pal.fadersPage->fader(5)->channelName, QStringLiteral("shutter"));
    expectReachable(&pal, QStringLiteral("frmPalettes, Faders"));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Faders-empty")));

    // Intensity: "Full" on the dimmer fader.
    click(pal.fadersPage->fader(1)->LBL255);
    // Red: a typed value on the red fader.
    dialogs().text(QStringLiteral("200"));
    click(pal.fadersPage->fader(2)->lblValue);
    // The shutter: "open" from the property picker.
    click(pal.fadersPage->fader(5)->ButtonPlus1);
    frmProperties *picker = frmProperties::loaded();
    ASSERT_NE(picker, nullptr) << "the property button opened no picker";
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("shutter"));
    ASSERT_GE(picker->cellCount(), 3);
    EXPECT_EQ(picker->cells()[2].label->text(), QStringLiteral("open"));
    expectReachable(picker, QStringLiteral("frmProperties"));
    saveWindowShot(picker, roadShotName(QStringLiteral("frmProperties")));
    click(picker->cells()[2].label);
    EXPECT_EQ(frmProperties::loaded(), nullptr) << "the pick did not close the picker";

    DeskState &d = desk();
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(d.dmxLevels[1 + 5 * f], 255) << "dimmer of fixture " << f + 1;
        EXPECT_EQ(d.dmxLevels[2 + 5 * f], 200) << "red of fixture " << f + 1;
        EXPECT_EQ(d.dmxLevels[5 + 5 * f], 8) << "shutter of fixture " << f + 1;
        EXPECT_EQ(d.channelOwnerPlayback[1 + 5 * f], 1);
    }
    EXPECT_EQ(pal.fadersPage->fader(2)->lblValue->text(), QStringLiteral("200"));
    EXPECT_EQ(pal.fadersPage->fader(2)->lblPercentage->text(), QStringLiteral("78%"));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Faders")));
    saveWindowShot(&frmPlayBackManager::instance(), roadShotName(QStringLiteral("ProgrammingMode-palette")));

    // Recorded from the panel into playback 1: the scene holds the look.
    Main &panel = Main::instance();
    click(panel.cmdRecordAndAddScene);
    frmPlayBackControl &p = *frmPlayBackManager::instance().playbackWithNumber(1);
    ASSERT_GE(p.cuelist().stepCount(), 1);
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(p.cuelist().level(1 + 5 * f, 1), 255) << "recorded dimmer of fixture " << f + 1;
        EXPECT_EQ(p.cuelist().level(2 + 5 * f, 1), 200) << "recorded red of fixture " << f + 1;
        EXPECT_EQ(p.cuelist().level(5 + 5 * f, 1), 8) << "recorded shutter of fixture " << f + 1;
    }
    click(panel.BTON);
    EXPECT_TRUE(frmPlayBackManager::instance().getChaserFlag(1)) << "playback 1 does not run";
    RoadRig::runOutput(80);

    const std::vector<int> expected {
        255, 200, 0, 0, 8, 255, 200, 0, 0, 8, 255, 200, 0, 0, 8, 255, 200, 0, 0, 8};
    const auto channels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    EXPECT_EQ(rig().usbLevels(channels), expected) << "the USB-DMX interface";
    EXPECT_EQ(rig().artNetLevels(channels), expected) << "Art-Net";
    // The faders followed the output once the tick was over.
    EXPECT_EQ(pal.fadersPage->fader(1)->myValue(), 255);
    EXPECT_EQ(pal.fadersPage->fader(1)->lblValue->text(), QStringLiteral("255"));
}

TEST_F(PaletteRoadTest, TheMouseWheelOverAFaderMovesItAndTheSameChannelOfTheOthers)
{
    patchShippedPars(1, 2);
    RoadRig::selectOnLayout({1, 2});
    frmPalettes &pal = palette();
    click(pal.cmdUser);
    ASSERT_EQ(pal.fadersPage->faderCount(), 5);
    Wheel &green = *pal.fadersPage->fader(3);
    QWidget *jog = green.frmFader;
    const QPoint at = jog->rect().center();
    QTest::mouseMove(jog, at);
    ASSERT_EQ(pal.fadersPage->lastTouchedFader(), 3) << "moving over the fader did not make it the wheel's";
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent turn(QPointF(at), QPointF(jog->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(jog, &turn);
    }
    EXPECT_EQ(green.myValue(), 3);
    EXPECT_EQ(desk().dmxLevels[3], 3);
    EXPECT_EQ(desk().dmxLevels[8], 3) << "the green of fixture 2 did not follow";
    QWheelEvent back(QPointF(at), QPointF(jog->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(jog, &back);
    EXPECT_EQ(desk().dmxLevels[3], 2);
    EXPECT_EQ(desk().dmxLevels[8], 2);
}

TEST_F(PaletteRoadTest, AKeyOnThePaletteReachesTheDeskOnce)
{
    std::vector<int16_t> downs, ups;
    deskKeys::setFallback([&downs](int16_t key, int16_t) { downs.push_back(key); },
        [&ups](int16_t key, int16_t) { ups.push_back(key); });
    patchShippedPars(1, 1);
    RoadRig::selectOnLayout({1});
    frmPalettes &pal = palette();
    click(pal.cmdUser);
    // Beside the faders, above the window's lowest fifth, where a click offers the fixture
    // list instead.
    clickAt(pal.pagePlane, QPoint(pal.pagePlane->width() - 5, pal.pagePlane->height() / 2));
    ASSERT_TRUE(pal.hasFocus()) << "a click on the palette did not give it the keys";
    QTest::keyClick(&pal, Qt::Key_F5);
    deskKeys::setFallback({}, {});
    EXPECT_EQ(downs, std::vector<int16_t> {0x74});
    EXPECT_EQ(ups, std::vector<int16_t> {0x74});
}

TEST_F(PaletteRoadTest, TheMatrixTabShowsItsPageUnderThePixelMatrixWindow)
{
    frmPalettes &pal = palette();
    expectReachable(&pal, QStringLiteral("frmPalettes"));
    EXPECT_EQ(pal.cmdColor->themeColor(), frmPalettes::kActiveTab) << "the palette opens on the Color page";
    click(pal.cmdUser);
    dialogs().clearRecord();
    click(pal.cmdMisc2);
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_EQ(pal.cmdMisc2->themeColor(), frmPalettes::kActiveTab);
    EXPECT_EQ(pal.cmdUser->themeColor(), frmPalettes::kTabColour);
    EXPECT_EQ(pal.getpaletteCurrentlyActive(), QStringLiteral("Matrix"));
    EXPECT_EQ(pal.fadersPage->faderCount(), 0) << "the Faders page is gone";
    frmVeskoMatrix *matrix = frmVeskoMatrix::loaded();
    ASSERT_NE(matrix, nullptr);
    EXPECT_TRUE(matrix->isVisible());
    // No matrix patched: the list is empty and the editor opens on its Image pane at 10 x 10.
    EXPECT_EQ(matrix->cmboMatrixList->text(), QStringLiteral("Select Matrix Here"));
    EXPECT_EQ(matrix->cmdImage->themeColor(), frmVeskoMatrix::kLit);
    EXPECT_EQ(matrix->txtX->text(), QStringLiteral("10"));
    expectReachable(matrix, QStringLiteral("frmVeskoMatrix"));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes")));
    saveWindowShot(matrix, roadShotName(QStringLiteral("frmVeskoMatrix")));
    click(pal.cmdColor);
    EXPECT_FALSE(matrix->isVisible()) << "the window goes with its page";
}

// The shipped head: pan, pan fine, tilt, tilt fine first; its 6th channel the dimmer
// ("full on" 255), its 7th the shutter ("open" 8..15); twelve channels.
constexpr int kHeadChannels = 12;
constexpr int kSecondHead = 1 + kHeadChannels;
constexpr int kHeadDimmer = 5; // from the head's first channel
constexpr int kHeadShutter = 6;

TEST_F(PaletteRoadTest, HeadsAimedOnTheJoystickPageArePlayedOutAndReleasedToTheCentre)
{
    rig().patchThroughLibrary(QStringLiteral("Quillmora Spot 12"), 1, 2);
    rig().connectOutputs();
    dialogs().clearRecord(); // the patch's and Art-Net's notices
    RoadRig::selectOnLayout({1, 2});
    frmPalettes &pal = palette();
    JoystickPage *page = pal.joystickPage();
    ASSERT_NE(page, nullptr) << "the palette came up without its XY pad page";

    click(pal.cmdMisc1);
    int red = 0;
    for (ButtonPlus *tab : pal.tabs())
        red += tab->themeColor() == frmPalettes::kActiveTab ? 1 : 0;
    EXPECT_EQ(red, 1);
    EXPECT_EQ(pal.cmdMisc1->themeColor(), frmPalettes::kActiveTab);
    EXPECT_EQ(pal.getpaletteCurrentlyActive(), QStringLiteral("Joystick Shape"));
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(pal.fadersPage->faderCount(), 0) << "the Faders page is gone";
    ASSERT_EQ(page->pctPosition.size(), 3u) << "a marker for each selected head";
    expectReachable(&pal, QStringLiteral("frmPalettes, Joystick"));

    // From a free place of the pad to a point up and to the left of its middle: both heads
    // follow.
    JoystickPad *pad = page->frmJoystick;
    const QPoint from(3 * pad->width() / 4, 3 * pad->height() / 4);
    const QPoint to(pad->width() / 3, pad->height() / 3);
    ASSERT_EQ(page->markerUnder(from.x() * 15, from.y() * 15), 0);
    ASSERT_FALSE(page->isOverCenterCross(from.x() * 15, from.y() * 15));
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(pad, (from + to) / 2);
    QTest::mouseMove(pad, to);
    QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, to);
    const int pan16 = padLevel16(to.x(), pad->width());
    const int tilt16 = padLevel16(to.y(), pad->height());
    ASSERT_GT(pan16, 32768);
    ASSERT_GT(tilt16, 32768);

    // Recorded from the panel into playback 1, and played.
    Main &panel = Main::instance();
    click(panel.cmdRecordAndAddScene);
    frmPlayBackControl &p = *frmPlayBackManager::instance().playbackWithNumber(1);
    ASSERT_GE(p.cuelist().stepCount(), 1);
    EXPECT_EQ(p.cuelist().level(1, 1), pan16 >> 8) << "the recorded pan";
    EXPECT_EQ(p.cuelist().level(2, 1), pan16 & 255) << "the recorded fine pan";
    click(panel.BTON);
    EXPECT_TRUE(frmPlayBackManager::instance().getChaserFlag(1)) << "playback 1 does not run";
    RoadRig::runOutput(80);
    const auto channels = {1, 2, 3, 4, kSecondHead, kSecondHead + 1, kSecondHead + 2, kSecondHead + 3};
    const std::vector<int> aimed {pan16 >> 8, pan16 & 255, tilt16 >> 8, tilt16 & 255, pan16 >> 8, pan16 & 255,
        tilt16 >> 8, tilt16 & 255};
    EXPECT_EQ(rig().usbLevels(channels), aimed) << "the USB-DMX interface";
    EXPECT_EQ(rig().artNetLevels(channels), aimed) << "Art-Net";
    // The markers stand where the heads point.
    EXPECT_EQ(page->pctPosition[1].left, palettemotion::markerLeft(pan16 >> 8, pad->width() * 15));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Joystick")));

    // "Release Fixture": pan and tilt centred at the port, every other channel off, and
    // the running playback no longer writes them.
    desk().dmxLevels[1 + kHeadDimmer] = 90;
    click(pal.release);
    RoadRig::runOutput(10);
    EXPECT_EQ(rig().usbLevels(channels), (std::vector<int> {128, 0, 128, 0, 128, 0, 128, 0}));
    EXPECT_EQ(rig().usbLevels({1 + kHeadDimmer}), std::vector<int> {0});
    EXPECT_EQ(desk().channelOwnerPlayback[1], 0);

    // "Initialize All Selected Fixtures": dimmers full and shutters open at the port.
    click(pal.Init);
    RoadRig::runOutput(10);
    EXPECT_EQ(rig().usbLevels(
                  {1 + kHeadDimmer, 1 + kHeadShutter, kSecondHead + kHeadDimmer, kSecondHead + kHeadShutter}),
        (std::vector<int> {255, 15, 255, 15}));
    EXPECT_EQ(desk().channelOwnerPlayback[1 + kHeadDimmer], desk().currentPlayback);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});

    // Back on the Faders page the pad's page goes and one tab is red again.
    click(pal.cmdUser);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(pal.cmdMisc1->themeColor(), frmPalettes::kTabColour);
    EXPECT_EQ(pal.fadersPage->faderCount(), kHeadChannels);
}

} // namespace
} // namespace quill::test
