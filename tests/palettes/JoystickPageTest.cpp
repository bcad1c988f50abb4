// The XY pad page as the operator meets it: two moving heads patched from the shipped
// profile and selected on the layout, the page in a child window of the main window on a
// 1920 x 1080 screen. A drag on the pad aims the heads and the USB interface carries their
// 16-bit pan and tilt after the next output tick; the markers follow the output; a held
// nudge arrow steps the fine channels tick by tick of the test clock; the locks, the step
// and fan buttons and the 360 flip act through their buttons.
#include "DeskArrangement.h"
#include "PadPointer.h"

#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "palettes/JoystickPage.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace quill::test {
namespace {

// The shipped head: pan, pan fine, tilt, tilt fine first, twelve channels, 540 degrees.
constexpr int kHeadChannels = 12;
constexpr int kSecondHead = 1 + kHeadChannels;

class JoystickPageTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        // One USB interface serving universe 1.
        rig().connectUsb();
        openDesk();
        rig().patchShipped(QStringLiteral("Quillmora Spot 12.FIX"), 1, 2);
        ASSERT_EQ(desk().fixtureCount, 2);
        dialogs().clearRecord(); // the patch's own questions and notice

        // The page where the control palette stands in Programming Mode: under the top
        // bar at the left of the main window.
        page = new JoystickPage(desk());
        host = frmPlayBackManager::instance().workspace()->addSubWindow(page);
        host->setWindowTitle(QStringLiteral("Control Palette"));
        host->setGeometry(0, 0, 1180, 640);
        host->show();
        frmPlayBackManager::instance().workspace()->setActiveSubWindow(host);
        QApplication::processEvents();

        // The operator selects both heads on the layout.
        RoadRig::selectOnLayout({1, 2});
        fixture &layout = fixture::instance();
        ASSERT_TRUE(layout.Flable[1].isSelected());
        ASSERT_TRUE(layout.Flable[2].isSelected());
        page->showForSelection();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        delete host;
        DeskRoadFixture::TearDown();
    }

    // The 16-bit pan and tilt of the head from `start` in a frame.
    static std::pair<int, int> panTilt(const std::vector<int> &frame, int start)
    {
        const size_t i = size_t(start - 1);
        return {frame[i] * 256 + frame[i + 1], frame[i + 2] * 256 + frame[i + 3]};
    }

    static int expected16(int p, int pixels) { return padLevel16(p, pixels); }

    // A point of the pad on neither the centre cross nor a marker, where a press aims
    // every selected head.
    QPoint freePoint() const
    {
        const JoystickPad *pad = page->frmJoystick;
        const int w = pad->width();
        const int h = pad->height();
        for (const QPoint p : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                 QPoint(3 * w / 4, 3 * h / 4)}) {
            bool onMarker = false;
            for (size_t i = 1; i < page->pctPosition.size(); ++i) {
                const JoystickPage::Marker &m = page->pctPosition[i];
                onMarker = onMarker
                    || (std::abs(p.x() * 15 - m.left - 150) < 400
                        && std::abs(p.y() * 15 - m.top - 150) < 400);
            }
            if (!onMarker && !page->isOverCenterCross(p.x() * 15, p.y() * 15))
                return p;
        }
        ADD_FAILURE() << "no free point on the pad";
        return QPoint(w / 4, h / 4);
    }

    void drag(QPoint from, QPoint to)
    {
        JoystickPad *pad = page->frmJoystick;
        QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(pad, (from + to) / 2);
        QTest::mouseMove(pad, to);
        QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, to);
    }

    JoystickPage *page = nullptr;
    QMdiSubWindow *host = nullptr;
};

TEST_F(JoystickPageTest, DragOnThePadAimsBothHeadsInSixteenBits)
{
    JoystickPad *pad = page->frmJoystick;
    ASSERT_EQ(page->pctPosition.size(), 3u) << "a marker for each selected head";
    const QPoint centre(pad->width() / 2, pad->height() / 2);
    // From an empty place of the pad to its middle: both heads follow.
    drag(freePoint(), centre);
    auto frame = rig().tickAndRead(kSecondHead + 3);
    ASSERT_FALSE(frame.empty());
    const auto mid
        = std::make_pair(expected16(centre.x(), pad->width()), expected16(centre.y(), pad->height()));
    EXPECT_EQ(panTilt(frame, 1), mid);
    EXPECT_EQ(panTilt(frame, kSecondHead), mid);
    EXPECT_EQ(page->lblPan->text(),
        QString::number(mid.first >> 8) + QStringLiteral(" :PAN: ") + QString::number(mid.first));
    EXPECT_EQ(desk().channelOwnerPlayback[1], desk().currentPlayback);

    // The markers stand where the heads point now.
    const int padW = pad->width() * 15;
    EXPECT_EQ(page->pctPosition[1].left, palettemotion::markerLeft(frame[0], padW));
    EXPECT_EQ(page->pctPosition[2].left, palettemotion::markerLeft(frame[kSecondHead - 1], padW));

    // Grabbing a marker moves its head alone (the two markers lie on each other: the
    // first one is grabbed), up to the top left.
    const JoystickPage::Marker &first = page->pctPosition[1];
    const QPoint onMarker(first.left / 15 + 5, first.top / 15 + 5);
    const QPoint topLeft(12, 14);
    drag(onMarker, topLeft);
    frame = rig().tickAndRead(kSecondHead + 3);
    EXPECT_EQ(panTilt(frame, kSecondHead), mid) << "the other head stays";
    EXPECT_EQ(panTilt(frame, 1),
        std::make_pair(expected16(topLeft.x(), pad->width()), expected16(topLeft.y(), pad->height())));
    EXPECT_GT(frame[0], 240) << "near the top left: pan and tilt near 255";
    EXPECT_GT(frame[2], 240);
    EXPECT_EQ(page->draggedFixture, 0) << "the release lets the marker go";
    EXPECT_EQ(page->toolTipAt(page->pctPosition[1].left + 100, page->pctPosition[1].top + 100),
        QStringLiteral(
            "Click here to move this fixture, or away from here to move all selected fixtures to the new "
            "position."));
    const QPoint free = freePoint();
    EXPECT_EQ(page->toolTipAt(free.x() * 15, free.y() * 15),
        QStringLiteral("Right Click On Cross to Move the Movements Center"));
    EXPECT_TRUE(page->lblFixtureName->text().startsWith(desk().fixtureAlias[1]));

    // The marker shows how its head is held: by hand while a chase runs, solo in
    // stand-alone mode (which wins).
    desk().loneChannel[kSecondHead] = true;
    rig().tickAndRead(4);
    EXPECT_EQ(page->pctPosition[2].picture, JoystickPage::MarkerPicture::Held);
    desk().spotlightChannel[kSecondHead] = true;
    rig().tickAndRead(4);
    EXPECT_EQ(page->pctPosition[2].picture, JoystickPage::MarkerPicture::Solo);
    desk().spotlightChannel[kSecondHead] = false;
    desk().loneChannel[kSecondHead] = false;
    rig().tickAndRead(4);
    EXPECT_EQ(page->pctPosition[2].picture, JoystickPage::MarkerPicture::Normal);

    // Hovering over a marker highlights its head alone on the layout; off every marker none.
    fixture &layout = fixture::instance();
    const JoystickPage::Marker &hovered = page->pctPosition[1];
    QTest::mouseMove(pad, QPoint(hovered.left / 15 + 5, hovered.top / 15 + 5));
    EXPECT_TRUE(layout.Flable[1].getHighLight());
    EXPECT_FALSE(layout.Flable[2].getHighLight());
    QTest::mouseMove(pad, freePoint());
    EXPECT_FALSE(layout.Flable[1].getHighLight());
    EXPECT_FALSE(layout.Flable[2].getHighLight());

    // Ticks without a change redraw nothing.
    const uint64_t redraws = page->markerRedraws();
    rig().tickAndRead(4);
    rig().tickAndRead(4);
    EXPECT_EQ(page->markerRedraws(), redraws);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(JoystickPageTest, HeldArrowNudgesTheFineChannelsTickByTick)
{
    JoystickPad *pad = page->frmJoystick;
    const QPoint centre(pad->width() / 2, pad->height() / 2);
    drag(freePoint(), centre);
    const int start = expected16(centre.x(), pad->width());
    ASSERT_EQ(panTilt(rig().tickAndRead(kSecondHead + 3), 1).first, start);

    // The step "32", then cLeft held for eight ticks of 50 ms: the fine pan climbs by 32 a
    // tick and carries into the coarse pan.
    QTest::mouseClick(page->c1, Qt::LeftButton);
    EXPECT_EQ(page->nudgeStep(), 32);
    EXPECT_EQ(page->c1->themeColor(), JoystickPage::kChosen);
    EXPECT_EQ(page->c255->themeColor(), JoystickPage::kNotChosen);
    QTest::mousePress(page->cLeft, Qt::LeftButton);
    EXPECT_EQ(page->cLeft->themeColor(), JoystickPage::kArrowHeld);
    ASSERT_TRUE(page->moveTimer.isActive());
    EXPECT_EQ(page->moveTimer.interval(), 50);
    const int fine0 = start & 255;
    int expectedCoarse = start >> 8;
    int expectedFine = fine0;
    for (int t = 0; t < 8; ++t) {
        clock().advanceMs(50);
        page->moveTimer_Tick();
        if (expectedFine + 32 > 255) {
            ++expectedCoarse;
            expectedFine = 0;
        } else {
            expectedFine += 32;
        }
    }
    QTest::mouseRelease(page->cLeft, Qt::LeftButton);
    EXPECT_EQ(page->cLeft->themeColor(), JoystickPage::kArrowRest);
    EXPECT_FALSE(page->moveTimer.isActive());
    const auto frame = rig().tickAndRead(kSecondHead + 3);
    EXPECT_EQ(panTilt(frame, 1).first, expectedCoarse * 256 + expectedFine);
    EXPECT_EQ(panTilt(frame, kSecondHead).first, expectedCoarse * 256 + expectedFine);
    EXPECT_EQ(panTilt(frame, 1).second, expected16(centre.y(), pad->height())) << "tilt stays";
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(JoystickPageTest, LocksStepsFanAndFlipActThroughTheirButtons)
{
    JoystickPad *pad = page->frmJoystick;
    const QPoint centre(pad->width() / 2, pad->height() / 2);
    drag(freePoint(), centre);
    const auto before = panTilt(rig().tickAndRead(kSecondHead + 3), 1);

    // Pan locked: a drag moves tilt alone, and the pan read-out stays.
    QTest::mouseClick(page->cLockPan, Qt::LeftButton);
    EXPECT_EQ(page->cLockPan->text(), QStringLiteral("Locked"));
    EXPECT_EQ(page->cLockPan->themeColor(), JoystickPage::kLocked);
    const QString panText = page->lblPan->text();
    const QPoint low(pad->width() - 20, pad->height() - 20);
    drag(freePoint(), low);
    auto frame = rig().tickAndRead(kSecondHead + 3);
    EXPECT_EQ(panTilt(frame, 1).first, before.first);
    EXPECT_EQ(panTilt(frame, 1).second, expected16(low.y(), pad->height()));
    EXPECT_EQ(page->lblPan->text(), panText);
    QTest::mouseClick(page->cLockPan, Qt::LeftButton);
    EXPECT_EQ(page->cLockPan->text(), QStringLiteral("Unlocked"));
    EXPECT_EQ(page->cLockPan->themeColor(), JoystickPage::kUnlocked);

    // "128" gives a step of 127; exactly one step button is green.
    QTest::mouseClick(page->c128, Qt::LeftButton);
    EXPECT_EQ(page->nudgeStep(), 127);
    int green = 0;
    for (ButtonPlus *b : {page->c1, page->c128, page->c255})
        green += b->themeColor() == JoystickPage::kChosen ? 1 : 0;
    EXPECT_EQ(green, 1);

    // Four clicks of the fan button come back to "Fan Off".
    QStringList captions;
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(page->FanButton, Qt::LeftButton);
        captions << page->FanButton->text();
        EXPECT_EQ(page->FanButton->themeColor(), i < 3 ? JoystickPage::kFanOn : JoystickPage::kFanOff);
    }
    EXPECT_EQ(captions, (QStringList {"Fan Center", "Fan Start", "Fan End", "Fan Off"}));

    // The shipped head turns 540 degrees: the flip takes a head aimed past 360 one turn
    // back, exactly.
    ASSERT_EQ(desk().profile(desk().fixtureProfileSlot[1]).panRange(), 540);
    drag(freePoint(), QPoint(12, centre.y()));
    frame = rig().tickAndRead(kSecondHead + 3);
    const int aimed = panTilt(frame, 1).first;
    ASSERT_GT(aimed * 540, 360 * 65535);
    QTest::mouseClick(page->command360Flip, Qt::LeftButton);
    frame = rig().tickAndRead(kSecondHead + 3);
    EXPECT_EQ(panTilt(frame, 1).first, aimed - 43690);
    EXPECT_EQ(panTilt(frame, kSecondHead).first, aimed - 43690);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(JoystickPageTest, PageIsLaidOutReachableAndPictured)
{
    const JoystickPageLayout &l = page->pageLayout();
    EXPECT_EQ(l.pad.width(), l.pad.height());
    EXPECT_GE(l.frmMove.left(), 0);
    EXPECT_LE(l.frmShapeGenrator.right(), page->width() * 15);
    EXPECT_LE(l.cLockPan.bottom(), page->height() * 15);
    EXPECT_EQ(page->frmMove->width(), 90) << "1,350 twips";
    EXPECT_EQ(page->cUp->size(), QSize(32, 28));
    expectReachable(host, QStringLiteral("XY pad page"));
    // The picture shows the heads apart: one aimed up and left, its marker grabbed to the
    // middle-right afterwards.
    JoystickPad *pad = page->frmJoystick;
    drag(freePoint(), QPoint(pad->width() / 3, pad->height() / 3));
    rig().tickAndRead(4);
    const JoystickPage::Marker &first = page->pctPosition[1];
    drag(QPoint(first.left / 15 + 5, first.top / 15 + 5), QPoint(2 * pad->width() / 3, pad->height() / 2));
    rig().tickAndRead(4);
    EXPECT_NE(page->pctPosition[1].left, page->pctPosition[2].left);
    const QString shot = saveWindowShot(host, roadShotName(QStringLiteral("joystick-page")));
    EXPECT_FALSE(shot.isEmpty());
}

// The palette's release, init and lamp commands with the desk's own neighbours: the
// layout's selection, the panel's priority check and the playbacks.
TEST_F(JoystickPageTest, ReleaseAndInitReachTheInterface)
{
    drag(freePoint(), QPoint(12, 14));
    DeskState &d = desk();
    // The shipped head: its 6th channel the dimmer ("full on" 255), its 7th the shutter
    // ("open" 8..15).
    constexpr int kDimmer = 5; // from the head's first channel
    constexpr int kShutter = 6;
    d.dmxLevels[1 + kDimmer] = 90;
    d.dmxLevels[1 + kShutter] = 200;
    palettemotion::releaseSelectedChannels(d, palettemotion::deskMotion());
    auto frame = rig().tickAndRead(kSecondHead + kHeadChannels - 1);
    for (int start : {1, kSecondHead}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(panTilt(frame, start), std::make_pair(128 * 256, 128 * 256));
        EXPECT_EQ(frame[size_t(start + kDimmer - 1)], 0);
        EXPECT_EQ(frame[size_t(start + kShutter - 1)], 0);
        EXPECT_EQ(d.channelOwnerPlayback[start], 0);
    }

    palettemotion::initClick(d, palettemotion::deskMotion());
    frame = rig().tickAndRead(kSecondHead + kHeadChannels - 1);
    for (int start : {1, kSecondHead}) {
        SCOPED_TRACE(start);
        EXPECT_EQ(frame[size_t(start + kDimmer - 1)], 255) << "dimmer full";
        EXPECT_EQ(frame[size_t(start + kShutter - 1)], 15) << "shutter open";
        EXPECT_EQ(panTilt(frame, start), std::make_pair(128 * 256, 128 * 256));
        EXPECT_EQ(d.channelOwnerPlayback[start + kDimmer], d.currentPlayback);
    }
    // The shipped head has no lamp ranges: lamp on changes nothing.
    palettemotion::setLampProperty(d, palettemotion::deskMotion(), palettemotion::kLampOn);
    EXPECT_EQ(rig().tickAndRead(kSecondHead + kHeadChannels - 1), frame);
    EXPECT_TRUE(dialogs().messages().empty());
}

// The page's own layout: the pad's side for the window, limited by its height.
TEST_F(JoystickPageTest, PadSideFollowsTheWindow)
{
    EXPECT_EQ(joystickPadSide(9504, 7680, 300), 5032);
    const JoystickPageLayout l = layoutJoystickPage(14000, 7680, 1200, 240, 1755);
    EXPECT_EQ(l.padSide, 5032);
    EXPECT_EQ(l.pad.topLeft(), QPoint(7000 - 2516, 3840 - 2516));
    EXPECT_EQ(l.sizeX, QRect(l.pad.left(), l.pad.top() + 5032, 5032, 300));
    EXPECT_EQ(l.sizeY, QRect(l.pad.left() + 5032, l.pad.top(), 300, 5032));
    EXPECT_EQ(l.frmMove.right() + 1, l.pad.left()) << "the nudge frame against the pad's left side";
    EXPECT_EQ(l.frmShapeGenrator.left(), l.pad.left() + 5032 + 300);
    EXPECT_EQ(l.cLockPan.top(), l.lblPan.bottom() + 1);
    // In the palette, whose page starts 900 twips down and ends above the 510-twip bottom
    // row: the pad stays centred in the window, so it stands 424 twips into the page.
    const JoystickPageLayout framed = layoutJoystickPage(14000, 7680, 1200, 240, 1755, 900, 7680 - 900 - 510);
    EXPECT_EQ(framed.padSide, 5032);
    EXPECT_EQ(framed.pad.topLeft(), QPoint(7000 - 2516, 3840 - 2516 - 900));
    // A shorter page brings the pad down to what leaves its read-outs and locks in it.
    const JoystickPageLayout shortPage = layoutJoystickPage(14000, 7680, 1200, 240, 1755, 900, 6000);
    EXPECT_LE(shortPage.cLockPan.bottom(), 6000);
    EXPECT_GE(shortPage.pad.top(), 0);
    // A narrow window keeps the side frames inside it.
    const JoystickPageLayout narrow = layoutJoystickPage(9504, 7680, 1200, 240, 1755);
    EXPECT_GE(narrow.frmMove.left(), 0);
    EXPECT_LE(narrow.frmShapeGenrator.right(), 9504);
}

} // namespace
} // namespace quill::test
