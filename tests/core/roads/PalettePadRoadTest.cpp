// The control palette's XY pad page and its neighbours as an operator works them in the
// running desk, on each screen: shipped moving heads aimed on the pad (the pointer hidden
// while it aims, back over the marker at the release), a ready-made shape started from its
// picture, shifted again with "Apply Offset" and turned with "Apply Rotation", the shape's
// size changed with the mouse wheel over its sliders; a fader moved while "Create Preset
// From Current Look" is open ticks its channel type, and the preset made holds it; the
// palette, its bottom row, the pad's page and the playback window stand clear of one
// another on the screen.
#include "../../palettes/PadPointer.h"
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/sequenceProperties.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "effects/shapes/model/MovementEngine.h"
#include "engine/frmPlayBackManager.h"
#include "layout/Wheel.h"
#include "masters/frmTop.h"
#include "palettes/JoystickPage.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/PalettePresetButtons.h"
#include "palettes/frmAddPreset.h"
#include "palettes/frmPalettes.h"
#include "palettes/model/PresetFile.h"
#include "palettes/model/clsPalettePreset.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace quill::test {
namespace {

// The shipped head: pan, pan fine, tilt, tilt fine first; twelve channels.
constexpr int kHeadChannels = 12;
constexpr int kSecondHead = 1 + kHeadChannels;
// The shipped par: dimmer, red, green, blue, shutter.
constexpr int kParChannels = 5;

class PalettePadRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        RoadRig::installShipped({"Quillmora RGB Par.FIX", "Quillmora Spot 12.FIX"});
        // The show the presets belong to, with its palette folders as a saved show has them.
        desk().showFileName = QStringLiteral("Road.QCF");
        clsPalettePreset::makePalleteDirectories();
        openDesk();
    }

    static frmPalettes &palette() { return frmPalettes::instance(); }

    // Two heads patched from the library, selected on the layout, the Joystick tab open.
    JoystickPage &padWithTwoHeads()
    {
        rig().patchThroughLibrary(QStringLiteral("Quillmora Spot 12"), 1, 2);
        dialogs().clearRecord();
        RoadRig::selectOnLayout({1, 2});
        frmPalettes &pal = palette();
        click(pal.cmdMisc1);
        EXPECT_EQ(pal.cmdMisc1->themeColor(), frmPalettes::kActiveTab);
        JoystickPage &page = *pal.joystickPage();
        EXPECT_TRUE(page.isVisible());
        EXPECT_EQ(page.pctPosition.size(), 3u) << "a marker for each selected head";
        return page;
    }

    // The pan (p) and tilt (t) of the head from channel `start` in every step of playback n.
    struct Movement {
        std::vector<int> pan;
        std::vector<int> tilt;
    };
    static Movement movementOf(int playback, int start)
    {
        const frmPlayBackControl &p = *frmPlayBackManager::instance().playbackWithNumber(playback);
        Movement m;
        for (int s = 1; s <= p.cuelist().stepCount(); ++s) {
            m.pan.push_back(p.cuelist().level(start, s));
            m.tilt.push_back(p.cuelist().level(start + 2, s));
        }
        return m;
    }

    // How many steps later the same pans come round (the pans are a turned copy); -1 for none.
    static int turnOf(const std::vector<int> &before, const std::vector<int> &after)
    {
        const int n = int(before.size());
        for (int k = 0; k < n && n == int(after.size()); ++k) {
            bool same = true;
            for (int s = 0; s < n && same; ++s)
                same = after[size_t(s)] == before[size_t((s + k) % n)];
            if (same)
                return k;
        }
        return -1;
    }

    static void wheelOver(QWidget *control, int notches)
    {
        const QPoint at = control->rect().center();
        QTest::mouseMove(control, at);
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent turn(QPointF(at), QPointF(control->mapToGlobal(at)), QPoint(),
                QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(control, &turn);
        }
    }
};

TEST_F(PalettePadRoadTest, AimingHidesThePointerAndTheReleaseBringsItBackOverTheMarker)
{
    rig().connectOutputs();
    JoystickPage &page = padWithTwoHeads();
    JoystickPad *pad = page.frmJoystick;

    // Both heads aimed up and to the left, off the centre cross; then the first head's
    // marker grabbed and dragged past the pad's right edge: the head goes to pan 0 and its
    // marker stops at the edge, while the pointer has left the pad.
    const QPoint aim(pad->width() / 4, pad->height() / 4);
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, aim);
    QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, aim);
    const std::vector<int> before = rig().tickAndRead(kSecondHead + 3);
    const JoystickPage::Marker &first = page.pctPosition[1];
    ASSERT_EQ(first.fixture, 1);
    const QPoint grab(first.left / 15 + 8, first.top / 15 + 8);
    ASSERT_EQ(page.markerUnder(grab.x() * 15, grab.y() * 15), 1);
    ASSERT_FALSE(page.isOverCenterCross(grab.x() * 15, grab.y() * 15));
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, grab);
    EXPECT_TRUE(page.pointerHidden());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr) << "the pointer shows while aiming";
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    const QPoint beyond(pad->width() + 40, pad->height() / 2);
    QTest::mouseMove(pad, QPoint(pad->width() - 10, pad->height() / 2));
    QTest::mouseMove(pad, beyond);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor) << "the drag shows the pointer";
    QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, beyond);

    EXPECT_FALSE(page.pointerHidden());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the release left the pointer hidden";
    const JoystickPage::Marker &moved = page.pctPosition[1];
    EXPECT_EQ(moved.left, pad->width() * 15 - 300) << "the marker stands at the pad's right end";
    const QPoint centre = pad->mapToGlobal(QPoint((moved.left + 150) / 15, (moved.top + 150) / 15));
    EXPECT_LE((QCursor::pos() - centre).manhattanLength(), 1)
        << "the pointer is not back over the marker it moved";
    EXPECT_NE(QCursor::pos(), pad->mapToGlobal(beyond));

    // At the interface only the grabbed head moved, to pan 0 and its fine 0.
    const std::vector<int> after = rig().tickAndRead(kSecondHead + 3);
    EXPECT_EQ(after[0], 0) << "pan of head 1";
    EXPECT_EQ(after[1], 0) << "fine pan of head 1";
    for (int c = kSecondHead; c <= kSecondHead + 3; ++c)
        EXPECT_EQ(after[size_t(c - 1)], before[size_t(c - 1)]) << "channel " << c << " of head 2";

    // A press on a free place aims both heads; the pointer goes back over the first marker.
    const QPoint free(pad->width() / 4, 3 * pad->height() / 4);
    ASSERT_EQ(page.markerUnder(free.x() * 15, free.y() * 15), 0);
    QTest::mousePress(pad, Qt::LeftButton, Qt::NoModifier, free);
    QTest::mouseRelease(pad, Qt::LeftButton, Qt::NoModifier, free);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const JoystickPage::Marker &m1 = page.pctPosition[1];
    EXPECT_LE((QCursor::pos() - pad->mapToGlobal(QPoint((m1.left + 150) / 15, (m1.top + 150) / 15)))
                  .manhattanLength(),
        1);
    const int pan16 = padLevel16(free.x(), pad->width());
    const std::vector<int> both = rig().tickAndRead(kSecondHead + 3);
    for (int start : {1, kSecondHead})
        EXPECT_EQ(both[size_t(start - 1)] * 256 + both[size_t(start)], pan16)
            << "pan of the head at " << start;
}

TEST_F(PalettePadRoadTest, AShapePictureStartsItsShapeAndTheShortcutsShiftAndTurnIt)
{
    JoystickPage &page = padWithTwoHeads();
    frmPalettes &pal = palette();
    const char *names[5] = {"Circle", "Figure Eight", "Ballyhoo", "Verticle Line", "Horizontal Line"};
    for (size_t n = 0; n < 5; ++n) {
        ASSERT_NE(page.imgShape[n], nullptr);
        EXPECT_TRUE(page.imgShape[n]->isVisible());
        EXPECT_EQ(page.imgShape[n]->toolTip(), QLatin1String(names[n]));
        EXPECT_EQ(page.lstPrecaluculatedShapes->itemText(int(n) + 1), QLatin1String(names[n]));
    }
    EXPECT_EQ(page.lstApplyOffset->text(), QStringLiteral("Apply Offset"));
    EXPECT_EQ(page.lstApplyRotation->text(), QStringLiteral("Apply Rotation"));
    expectReachable(&pal, QStringLiteral("frmPalettes, Joystick with its shortcuts"));

    // The first picture: the circle runs on the current playback, 20 steps (Total Steps).
    click(page.imgShape[0]);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    EXPECT_EQ(page.lstPrecaluculatedShapes->text(), QStringLiteral("Circle"));
    const int playback = desk().currentPlayback;
    ASSERT_TRUE(frmPlayBackManager::instance().getChaserFlag(playback)) << "the shape does not run";
    ASSERT_EQ(frmPlayBackManager::instance().getMaxSteps(playback), 20);
    const Movement one = movementOf(playback, 1);
    const Movement two = movementOf(playback, kSecondHead);
    EXPECT_GT(
        *std::max_element(one.pan.begin(), one.pan.end()) - *std::min_element(one.pan.begin(), one.pan.end()),
        100)
        << "the circle swings the pan";
    const int apart = turnOf(one.pan, two.pan);
    ASSERT_GE(apart, 0) << "the heads do not run the same circle";
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Joystick-shape")));

    // "Apply Offset" shifts the movement between the heads again, by the generator's Step
    // Offset (5, set with its arrows: the box itself takes no typing).
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    ASSERT_EQ(generator.ShiftTxt->text(), QStringLiteral("1"));
    for (int i = 0; i < 4; ++i)
        generator.UpDown5->up->click();
    ASSERT_EQ(generator.ShiftTxt->text(), QStringLiteral("5"));
    click(page.lstApplyOffset);
    const Movement shiftedOne = movementOf(playback, 1);
    const Movement shiftedTwo = movementOf(playback, kSecondHead);
    const int k1 = turnOf(one.pan, shiftedOne.pan);
    const int k2 = turnOf(two.pan, shiftedTwo.pan);
    ASSERT_GE(k1, 0) << "head 1 runs another movement";
    ASSERT_GE(k2, 0) << "head 2 runs another movement";
    EXPECT_EQ(((k2 - k1) % 20 + 20) % 20, 5) << "the heads were not shifted 5 steps further apart";

    // "Apply Rotation" turns the movement about the middle by the generator's angles (45
    // degrees, one head a group) times the head's number, the first group keeping its own:
    // head 1 as it was, head 2 turned by 90 degrees.
    click(page.lstApplyRotation);
    const Movement turnedOne = movementOf(playback, 1);
    const Movement turnedTwo = movementOf(playback, kSecondHead);
    EXPECT_EQ(turnedOne.pan, shiftedOne.pan) << "the first head is turned";
    const float angle = 45.0f / 180.0f * 3.14159f * 2.0f;
    for (size_t s = 0; s < shiftedTwo.pan.size(); ++s) {
        const int p = shiftedTwo.pan[s];
        const int t = shiftedTwo.tilt[s];
        EXPECT_EQ(turnedTwo.pan[s], std::clamp(shapesteps::rotatePointX(p, t, 128, angle), 0, 255))
            << "step " << s + 1;
        EXPECT_EQ(turnedTwo.tilt[s], std::clamp(shapesteps::rotatePointY(p, t, 128, angle), 0, 255))
            << "step " << s + 1;
    }
    EXPECT_TRUE(frmPlayBackManager::instance().getChaserFlag(playback)) << "the turned shape stopped";
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
}

TEST_F(PalettePadRoadTest, TheMouseWheelOverASizeSliderResizesTheRunningShape)
{
    JoystickPage &page = padWithTwoHeads();
    click(page.imgShape[0]);
    const int playback = desk().currentPlayback;
    ASSERT_TRUE(frmPlayBackManager::instance().getChaserFlag(playback));
    const auto swing = [](const std::vector<int> &v) {
        return *std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end());
    };
    const Movement full = movementOf(playback, 1);
    ASSERT_EQ(page.sizeX->value(), 255);

    // Away from the operator at the top of the range: the slider stays at 255.
    wheelOver(page.sizeX, 1);
    EXPECT_EQ(page.sizeX->value(), 255);
    // Three notches towards the operator: three levels narrower, the pan swing with it.
    wheelOver(page.sizeX, -40);
    EXPECT_EQ(page.sizeX->value(), 215);
    EXPECT_EQ(ShapeGeneratorWin::instance().shapeSizeX, 215);
    EXPECT_FALSE(ShapeGeneratorWin::instance().sizingShape) << "the wheel's drag did not end";
    const Movement narrower = movementOf(playback, 1);
    EXPECT_LT(swing(narrower.pan), swing(full.pan)) << "the pan swing did not shrink";
    // Built again round the heads' present places, the height keeps its swing to a level.
    EXPECT_NEAR(swing(narrower.tilt), swing(full.tilt), 1) << "the width changed the height";

    // The height slider on the pad's right edge likewise.
    wheelOver(page.sizeY, -40);
    EXPECT_EQ(page.sizeY->value(), 215);
    EXPECT_EQ(ShapeGeneratorWin::instance().shapeSizeY, 215);
    EXPECT_LT(swing(movementOf(playback, 1).tilt), swing(full.tilt));
    EXPECT_TRUE(frmPlayBackManager::instance().getChaserFlag(playback));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
}

TEST_F(PalettePadRoadTest, AFaderMovedWhileANewPresetIsMadeTicksItsChannelType)
{
    rig().patchThroughLibrary(QStringLiteral("Quillmora RGB Par"), 1, 2);
    dialogs().clearRecord();
    RoadRig::selectOnLayout({1, 2});
    frmPalettes &pal = palette();
    click(pal.cmdColor);
    ASSERT_TRUE(pal.presetButtons->Image1[0]->isVisible());
    pal.pageArea->ensureWidgetVisible(pal.presetButtons->Image1[0]);
    click(pal.presetButtons->Image1[0]);
    frmAddPreset &dialog = frmAddPreset::instance();
    ASSERT_TRUE(dialog.isVisible()) << "the create button opened no dialog";
    ASSERT_EQ(pal.fadersPage->faderCount(), kParChannels) << "the look is set on the Faders page";
    const auto box = [&dialog](const QString &type) -> QCheckBox * {
        for (size_t i = 1; i < dialog.chkPreset.size(); ++i)
            if (dialog.chkPreset[i]->text() == type)
                return dialog.chkPreset[i];
        return nullptr;
    };
    for (const char *type : {"dimmer", "red", "green", "blue", "shutter"}) {
        ASSERT_NE(box(QLatin1String(type)), nullptr) << type;
        EXPECT_FALSE(box(QLatin1String(type))->isChecked()) << type << " ticked at the opening";
    }

    // Green full and blue typed on the faders: their types are ticked, no other.
    click(pal.fadersPage->fader(3)->LBL255);
    dialogs().text(QStringLiteral("90"));
    click(pal.fadersPage->fader(4)->lblValue);
    EXPECT_TRUE(box(QStringLiteral("green"))->isChecked());
    EXPECT_TRUE(box(QStringLiteral("blue"))->isChecked());
    for (const char *type : {"dimmer", "red", "shutter"})
        EXPECT_FALSE(box(QLatin1String(type))->isChecked()) << type;
    expectReachable(&dialog, QStringLiteral("frmAddPreset after a fader move"));
    saveWindowShot(&dialog, roadShotName(QStringLiteral("frmAddPreset-afterFaderMove")));

    // While the current playback runs the faders hold their channels by hand and tick
    // nothing.
    click(Main::instance().cmdRecordAndAddScene);
    click(Main::instance().BTON);
    ASSERT_TRUE(frmPlayBackManager::instance().getChaserFlag(desk().currentPlayback));
    click(pal.fadersPage->fader(2)->LBL255);
    EXPECT_FALSE(box(QStringLiteral("red"))->isChecked()) << "a running playback's fader ticked its type";

    // The preset made holds the two ticked types of both pars, at their levels.
    click(dialog.txtPresetName);
    QTest::keyClicks(dialog.txtPresetName, QStringLiteral("Sea"));
    click(dialog.cmdCreatePreset);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    ASSERT_FALSE(dialog.isVisible());
    const QString file = programPath(QStringLiteral("Palettes/Road/Color/Sea.USF"));
    const std::optional<presetfile::PresetFile> preset = presetfile::decode(readFile(file));
    ASSERT_TRUE(preset) << "no preset file at " << file.toStdString();
    ASSERT_EQ(preset->records.size(), 4u);
    for (const presetfile::PresetFixtureRecord &r : preset->records) {
        EXPECT_TRUE(r.channelName == u"green" || r.channelName == u"blue") << r.channelName.toStdString();
        EXPECT_EQ(r.value, r.channelName == u"green" ? 255 : 90) << r.channelName.toStdString();
    }
}

TEST_F(PalettePadRoadTest, ThePaletteItsPadAndThePlaybackWindowStandClearOnTheScreen)
{
    JoystickPage &page = padWithTwoHeads();
    frmPalettes &pal = palette();
    QWidget *frame = frameOf(&pal);
    const QSize screen = roadScreenSize();
    // Under the top bar at the left edge, half the screen high and a little under half wide.
    const QMdiArea *work = frmPlayBackManager::instance().workspace();
    EXPECT_EQ(frame->pos(), QPoint(0, 0));
    EXPECT_EQ(work->viewport()->mapTo(&frmPlayBackManager::instance(), QPoint(0, 0)).y(),
        frmTop::instance().geometry().bottom() + 1)
        << "the work area does not start under the top bar";
    EXPECT_NEAR(frame->width(), screen.width() * 0.495, 1.0);
    EXPECT_EQ(frame->height(), screen.height() / 2);

    // The bottom row: 30 twips in from the left, one row to the right edge, the full height.
    const ButtonPlus *row[5] = {pal.Init, pal.release, pal.btnReleaseToInit, pal.LampOn, pal.LampOff};
    EXPECT_EQ(row[0]->x(), 2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(row[i]->geometry().bottom(), pal.height() - 1) << i;
        EXPECT_EQ(row[i]->height(), 34) << "510 twips";
        if (i > 0) {
            EXPECT_EQ(row[i]->x(), row[i - 1]->geometry().right() + 1) << i;
        }
    }
    EXPECT_EQ(row[4]->geometry().right(), pal.width() - 1);

    // The pad's page: the pad square and centred in the palette, nothing of the page below
    // the page area or over the bottom row.
    const JoystickPageLayout &l = page.pageLayout();
    EXPECT_EQ(l.pad.width(), l.pad.height());
    const QRect padOnPalette(page.frmJoystick->mapTo(&pal, QPoint(0, 0)), page.frmJoystick->size());
    EXPECT_LE(std::abs(padOnPalette.center().x() - pal.width() / 2), 2);
    EXPECT_LE(std::abs(padOnPalette.center().y() - pal.height() / 2), 2);
    for (QWidget *w : std::initializer_list<QWidget *> {page.cLockPan, page.cLockTilt, page.frmShapeGenrator,
             page.frmMove, page.command360Flip, page.lstApplyRotation}) {
        const QRect r(w->mapTo(&pal, QPoint(0, 0)), w->size());
        EXPECT_LE(r.bottom(), pal.Init->y() - 1) << qPrintable(w->objectName()) << " reaches the bottom row";
        EXPECT_GE(r.left(), 0) << qPrintable(w->objectName());
        EXPECT_LE(r.right(), pal.width() - 1) << qPrintable(w->objectName());
    }
    EXPECT_FALSE(pal.pageArea->horizontalScrollBar()->isVisible()) << "the pad's page is cut at this screen";
    expectReachable(&pal, QStringLiteral("frmPalettes, Joystick"));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Joystick-pad")));

    // A scene recorded: the playback window shows, clear of the palette.
    click(Main::instance().cmdRecordAndAddScene);
    frmPlayBackControl *p = frmPlayBackManager::instance().playbackWithNumber(desk().currentPlayback);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isVisible());
    // At 1280 pixels the room beside the palette is narrower than the window's design: it
    // takes that room, its scene grid narrower, all of its controls still in it.
    expectReachable(p, QStringLiteral("frmPlayBackControl beside the pad"));
    EXPECT_FALSE(p->geometry().intersects(frame->geometry()))
        << "the playback window covers the palette: " << p->geometry().x() << "," << p->geometry().y() << " "
        << p->geometry().width() << "x" << p->geometry().height();
    EXPECT_TRUE(work->viewport()->rect().contains(p->geometry()))
        << "the playback window leaves the work area";
    saveWindowShot(&frmPlayBackManager::instance(), roadShotName(QStringLiteral("ProgrammingMode-pad")));
}

// A palette narrower than the pad's page (a small second monitor's) scrolls the page
// sideways with HScroll1 rather than cut its frames off.
TEST_F(PalettePadRoadTest, ANarrowPaletteScrollsThePadPageSideways)
{
    JoystickPage &page = padWithTwoHeads();
    frmPalettes &pal = palette();
    QWidget *frame = frameOf(&pal);
    frame->resize(420, frame->height());
    QApplication::processEvents();
    QScrollBar *bar = pal.pageArea->horizontalScrollBar();
    EXPECT_EQ(bar->objectName(), QStringLiteral("HScroll1"));
    ASSERT_TRUE(bar->isVisible()) << "no scroll bar for a page wider than the palette";
    EXPECT_GE(page.width(), page.minimumPageSize().width());
    const JoystickPageLayout &l = page.pageLayout();
    EXPECT_GE(l.frmMove.left(), 0);
    EXPECT_LE(l.frmShapeGenrator.right(), page.width() * 15);
    // Scrolled to its end, the shape frame's right edge shows in the palette.
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    const QRect shapes(
        page.frmShapeGenrator->mapTo(pal.pageArea->viewport(), QPoint(0, 0)), page.frmShapeGenrator->size());
    EXPECT_LE(shapes.right(), pal.pageArea->viewport()->width() - 1);
    EXPECT_GE(shapes.left(), 0);
    // Another page takes the bar away again.
    click(pal.cmdColor);
    EXPECT_FALSE(bar->isVisible());
}

} // namespace
} // namespace quill::test
