// The control palette's wheel strip and colour picker as the operator meets them: RGB pars
// patched from the shipped profile and selected on the layout, the palette in the main
// window of a desk opened as the start-up road leaves it, on the screen this executable
// runs on. The wheels are dragged, Shift-dragged, double-clicked and typed into, turned
// with the mouse wheel, and the colour picture is clicked; the live levels, the current
// playback's step and the USB interface show what the operator did.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "palettes/PaletteColourPicker.h"
#include "palettes/PaletteWheelStrip.h"
#include "palettes/PictureBox.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "programming/Main.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace quill::test {
namespace {

// The shipped RGB par: dimmer, red, green, blue, shutter.
constexpr int kParChannels = 5;
int redOf(int f)
{
    return 2 + (f - 1) * kParChannels;
}
int greenOf(int f)
{
    return 3 + (f - 1) * kParChannels;
}
int blueOf(int f)
{
    return 4 + (f - 1) * kParChannels;
}

class WheelStripWindowTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        rig().connectUsb();
        openDesk();
        rig().patchShipped(QStringLiteral("Quillmora RGB Par.FIX"), 1, 3);
        ASSERT_EQ(desk().fixtureCount, 3);
        dialogs().clearRecord();
        pal = &frmPalettes::instance();
        ASSERT_TRUE(pal->isVisible()) << "the desk came up without its control palette";
        ASSERT_EQ(pal->wheelStrip->oneWheel.size(), 11u);
    }

    // The Color page, as its page build leaves the window: the tab red, the wheels set up
    // for the page and filled from the selection, the strip shown and the picker drawn.
    void openColorPage()
    {
        pal->resetCategoryButtons();
        pal->cmdColor->setThemeColor(frmPalettes::kActiveTab);
        pal->myPaletteCls().setFilenameToLoadPresets(QStringLiteral("Color"));
        pal->clearPageControls();
        pal->wheelStrip->setupWheelsForCategory();
        pal->wheelStrip->updateWheelTags();
        pal->wheelStrip->showWheelStrip(true);
        pal->colourPicker->drawColorPicker();
        QApplication::processEvents();
    }

    PictureBox *wheel(int i) const { return pal->wheelStrip->oneWheel[size_t(i)]; }

    // A drag with the left button from the middle of the wheel, one pixel a move.
    void dragWheel(int i, int pixelsUp, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        PictureBox *w = wheel(i);
        const QPoint from = w->rect().center();
        QTest::mousePress(w, Qt::LeftButton, modifiers, from);
        const int step = pixelsUp >= 0 ? -1 : 1;
        for (int n = 1; n <= std::abs(pixelsUp); ++n) {
            const QPoint at = from + QPoint(0, step * n);
            QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton,
                Qt::LeftButton, modifiers);
            QApplication::sendEvent(w, &move);
        }
        QTest::mouseRelease(w, Qt::LeftButton, modifiers, from + QPoint(0, step * std::abs(pixelsUp)));
    }

    // Every wheel inside the window, side by side without overlap, above the bottom row,
    // with the page area ending above the strip's band.
    void expectStripFits(const QString &where)
    {
        SCOPED_TRACE(where.toStdString());
        const QRect window = pal->rect();
        for (int i = 0; i < 11; ++i) {
            const QRect r = wheel(i)->geometry();
            EXPECT_TRUE(wheel(i)->isVisible()) << "wheel " << i;
            EXPECT_TRUE(window.contains(r)) << "wheel " << i << " leaves the window";
            EXPECT_LE(r.bottom(), pal->Init->geometry().top()) << "wheel " << i << " covers the bottom row";
            for (int j = i + 1; j < 11; ++j)
                EXPECT_FALSE(r.intersects(wheel(j)->geometry()))
                    << "wheels " << i << " and " << j << " overlap";
        }
        EXPECT_EQ(wheel(0)->x(), 6) << "the first wheel stands 90 twips from the left edge";
        EXPECT_EQ(wheel(0)->size(), QSize(48, 67));
        EXPECT_EQ(wheel(0)->geometry().bottom() + 1, pal->Init->y()) << "the strip sits on the bottom row";
        EXPECT_LE(pal->pageArea->geometry().bottom(), pal->wheelStrip->shpWheelBackground->geometry().top());
        EXPECT_EQ(pal->wheelStrip->shpWheelBackground->width(), pal->width());
        expectReachable(pal, where);
    }

    frmPalettes *pal = nullptr;
};

TEST_F(WheelStripWindowTest, TheStripFitsOnTheColorPageAndInDualViewAndHidesOnTheFaders)
{
    RoadRig::selectOnLayout({1, 2, 3});
    desk().dmxLevels[redOf(3)] = 120;
    openColorPage();
    expectStripFits(QStringLiteral("frmPalettes, Color page"));
    // The wheels show the selection's levels and their types.
    EXPECT_EQ(wheel(0)->tag, QStringLiteral("120")) << "the highest selected par's red";
    EXPECT_EQ(wheel(1)->tag, QStringLiteral("0"));
    EXPECT_TRUE(wheel(3)->tag.isEmpty()) << "no par has a colour wheel";
    EXPECT_TRUE(wheel(9)->tag.isEmpty()) << "no par has pan";
    EXPECT_EQ(pal->wheelStrip->wheelNames.wheelChannelName[0], QStringLiteral("red"));
    // A wheel with a value prints its label dark, one without in white.
    const QImage red = wheel(0)->drawing();
    const QImage colour = wheel(3)->drawing();
    auto hasPixel = [](const QImage &image, QRgb rgb) {
        for (int y = image.height() - 16; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF))
                    return true;
        return false;
    };
    EXPECT_TRUE(hasPixel(red, qRgb(0x40, 0x40, 0x40)));
    EXPECT_TRUE(hasPixel(colour, qRgb(0xFF, 0xFF, 0xFF)));
    saveWindowShot(pal, roadShotName(QStringLiteral("frmPalettes-WheelStrip")));

    // Dual view gives the palette 70% of the second monitor's height: the strip moves with
    // the bottom row.
    QWidget *frame = frameOf(pal);
    const QSize before = frame->size();
    frame->resize(before.width(), roadScreenSize().height() * 7 / 10);
    pal->changeTODualView();
    QApplication::processEvents();
    expectStripFits(QStringLiteral("frmPalettes, Color page in dual view"));
    frame->resize(before);
    QApplication::processEvents();
    expectStripFits(QStringLiteral("frmPalettes, Color page back on one monitor"));

    // The Faders page and the Joystick page have no strip, and their page takes its room.
    click(pal->cmdUser);
    EXPECT_FALSE(wheel(0)->isVisible());
    EXPECT_FALSE(pal->wheelStrip->shpWheelBackground->isVisible());
    EXPECT_EQ(pal->pageArea->geometry().bottom() + 1, pal->Init->y());
    EXPECT_FALSE(pal->colourPicker->pctColorPalette->isVisible());
    openColorPage();
    click(pal->cmdMisc1);
    EXPECT_FALSE(wheel(10)->isVisible());
}

TEST_F(WheelStripWindowTest, DraggingTheRedWheelSetsEveryParAndTheStepAndReachesThePort)
{
    RoadRig::selectOnLayout({1, 2, 3});
    openColorPage();
    ASSERT_EQ(wheel(0)->tag, QStringLiteral("0"));

    dragWheel(0, 20);
    EXPECT_EQ(wheel(0)->tag, QStringLiteral("20"));
    DeskState &d = desk();
    for (int f = 1; f <= 3; ++f) {
        EXPECT_EQ(d.dmxLevels[redOf(f)], 20) << "red of par " << f;
        EXPECT_EQ(d.dmxLevels[greenOf(f)], 0) << "green of par " << f;
        EXPECT_EQ(d.channelOwnerPlayback[redOf(f)], 1);
    }
    EXPECT_EQ(pal->wheelStrip->txtDirectWheelValue->text(), QStringLiteral("20"));

    // Recorded from the panel into playback 1 and played; a drag on the running
    // playback's one step goes into that step and out of the port.
    click(Main::instance().cmdRecordAndAddScene);
    frmPlayBackControl &p = *frmPlayBackManager::instance().playbackWithNumber(1);
    ASSERT_EQ(p.cuelist().stepCount(), 1);
    EXPECT_EQ(p.cuelist().level(redOf(2), 1), 20);
    click(Main::instance().BTON);
    ASSERT_TRUE(frmPlayBackManager::instance().getChaserFlag(1)) << "playback 1 does not run";
    dragWheel(0, -5);
    EXPECT_EQ(wheel(0)->tag, QStringLiteral("15"));
    for (int f = 1; f <= 3; ++f)
        EXPECT_EQ(p.cuelist().level(redOf(f), 1), 15) << "the step's red of par " << f;
    for (int tick = 0; tick < 40; ++tick)
        frmPlayBackManager::instance().HiResTimer1_Timer();
    EXPECT_EQ(rig().tickAndRead({redOf(1), redOf(2), redOf(3)}), (std::vector<int> {15, 15, 15}));

    // Shift held: every further par one more, the wheel itself by one.
    dragWheel(2, 1, Qt::ShiftModifier);
    EXPECT_EQ(wheel(2)->tag, QStringLiteral("1"));
    EXPECT_EQ((std::vector<int> {d.dmxLevels[blueOf(1)], d.dmxLevels[blueOf(2)], d.dmxLevels[blueOf(3)]}),
        (std::vector<int> {2, 3, 4}));
    EXPECT_EQ(p.cuelist().level(blueOf(3), 1), 4);

    // A wheel without a channel of the selection takes no drag.
    const int32_t before = d.dmxLevels[1];
    dragWheel(3, 10);
    EXPECT_TRUE(wheel(3)->tag.isEmpty());
    EXPECT_EQ(d.dmxLevels[1], before);
    saveWindowShot(pal, roadShotName(QStringLiteral("frmPalettes-WheelStrip-dragged")));
}

TEST_F(WheelStripWindowTest, TypedValuesAreKeptInRangeAndTextThatIsNoNumberChangesNothing)
{
    RoadRig::selectOnLayout({1, 2});
    openColorPage();
    DeskState &d = desk();
    struct Case {
        const char *typed;
        const char *shown;
        int level;
    };
    const Case cases[] = {{"300", "255", 255}, {"-5", "0", 0}, {"77", "77", 77}, {"abc", "77", 77}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::mouseDClick(wheel(1), Qt::LeftButton, Qt::NoModifier, wheel(1)->rect().center());
        QLineEdit *box = pal->wheelStrip->txtDirectWheelValue;
        ASSERT_TRUE(box->isVisible()) << "the double-click opened no box";
        EXPECT_EQ(box->size(), QSize(25, 16));
        EXPECT_EQ(box->pos(), wheel(1)->pos() + QPoint(23, 16)) << "350 and 240 twips into the wheel";
        EXPECT_TRUE(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(c.typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(pal->wheelStrip->pendingWheel(), -1);
        EXPECT_EQ(wheel(1)->tag, QLatin1String(c.shown));
        EXPECT_EQ(d.dmxLevels[greenOf(1)], c.level);
        EXPECT_EQ(d.dmxLevels[greenOf(2)], c.level);
    }

    // A double-click on another wheel commits the entry open on the first one.
    QTest::mouseDClick(wheel(0), Qt::LeftButton, Qt::NoModifier, wheel(0)->rect().center());
    QLineEdit *box = pal->wheelStrip->txtDirectWheelValue;
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("99"));
    QTest::mouseDClick(wheel(2), Qt::LeftButton, Qt::NoModifier, wheel(2)->rect().center());
    EXPECT_EQ(wheel(0)->tag, QStringLiteral("99"));
    EXPECT_EQ(d.dmxLevels[redOf(1)], 99);
    EXPECT_EQ(d.dmxLevels[redOf(2)], 99);
    EXPECT_EQ(pal->wheelStrip->pendingWheel(), 2);
    EXPECT_EQ(box->text(), wheel(2)->tag);
    // Showing the strip closes the entry without taking it.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("5"));
    pal->wheelStrip->showWheelStrip(true);
    EXPECT_EQ(pal->wheelStrip->pendingWheel(), -1);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(d.dmxLevels[blueOf(1)], 0);
}

TEST_F(WheelStripWindowTest, TheMouseWheelOverAWheelStepsIt)
{
    RoadRig::selectOnLayout({1, 2});
    openColorPage();
    PictureBox *green = wheel(1);
    const QPoint at = green->rect().center();
    QTest::mouseMove(green, at);
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent turn(QPointF(at), QPointF(green->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(green, &turn);
    }
    EXPECT_EQ(green->tag, QStringLiteral("3"));
    EXPECT_EQ(desk().dmxLevels[greenOf(1)], 3);
    EXPECT_EQ(desk().dmxLevels[greenOf(2)], 3);
    QWheelEvent back(QPointF(at), QPointF(green->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(green, &back);
    EXPECT_EQ(green->tag, QStringLiteral("2"));
    EXPECT_EQ(desk().dmxLevels[greenOf(2)], 2);

    // Off the wheels (the pointer over the bare window) the turn moves no wheel and shows in
    // the caption.
    const QPoint bare(pal->width() - 3, pal->wheelStrip->shpWheelBackground->y() + 2);
    ASSERT_EQ(pal->childAt(bare), pal->wheelStrip->shpWheelBackground);
    QMouseEvent hover(QEvent::MouseMove, QPointF(bare), QPointF(pal->mapToGlobal(bare)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pal, &hover);
    QWheelEvent off(QPointF(at), QPointF(green->mapToGlobal(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(green, &off);
    EXPECT_EQ(green->tag, QStringLiteral("2"));
    EXPECT_EQ(pal->windowTitle(), QStringLiteral("Form Scroll Up"));
}

TEST_F(WheelStripWindowTest, TheColourPictureStandsRightOfTheCreateNewButtonAndCyclesItsPictures)
{
    RoadRig::selectOnLayout({1});
    openColorPage();
    PictureBox *picture = pal->colourPicker->pctColorPalette;
    ASSERT_TRUE(picture->isVisible());
    ASSERT_TRUE(pal->colourPicker->btnChangeColorMode->isVisible());
    // 100 twips right of the create-new label, 50 above it; the mode button 100 right of it.
    EXPECT_EQ(
        picture->mapTo(pal, QPoint(0, 0)), QPoint(70, 68 - pal->pageArea->verticalScrollBar()->value()));
    EXPECT_EQ(picture->width(), (pal->width() * 15 - 2500 + 10 + 7) / 15);
    EXPECT_LE(pal->colourPicker->btnChangeColorMode->mapTo(pal, QPoint(0, 0)).x()
            + pal->colourPicker->btnChangeColorMode->width(),
        pal->width());
    EXPECT_EQ(pal->colourPicker->chkAdustWhite->toolTip(), QStringLiteral("Use White/Amber In Color Mix"));
    expectReachable(pal, QStringLiteral("frmPalettes, Color page with its picker"));
    saveWindowShot(pal, roadShotName(QStringLiteral("frmPalettes-ColourPicker")));

    const char *captions[] = {"RGB", "Rosco", "Lee", "Normal"};
    for (const char *caption : captions) {
        click(pal->colourPicker->btnChangeColorMode);
        EXPECT_EQ(pal->colourPicker->btnChangeColorMode->text(), QLatin1String(caption));
        saveWindowShot(
            pal, roadShotName(QStringLiteral("frmPalettes-ColourPicker-") + QLatin1String(caption)));
    }
    EXPECT_EQ(pal->colourPicker->colorPickerMode, 0);

    // The marker follows the press, kept 3 pixels inside the right and bottom edges.
    double x = 0.5;
    double y = 9999;
    pal->colourPicker->CheckColor(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, picture->height() - 3);
    EXPECT_EQ(pal->colourPicker->Shape1->geometry().center().y(), picture->height() - 3);

    // Another page shows neither picture nor mode button.
    click(pal->cmdUser);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_FALSE(pal->colourPicker->btnChangeColorMode->isVisible());
}

TEST_F(WheelStripWindowTest, AClickOnTheColourPictureColoursTheSelectedParsAndTheDialogsColourToo)
{
    RoadRig::selectOnLayout({1, 2});
    openColorPage();
    PictureBox *picture = pal->colourPicker->pctColorPalette;
    // The plain colours: the first swatch is red, the last black.
    click(pal->colourPicker->btnChangeColorMode);
    ASSERT_EQ(pal->colourPicker->btnChangeColorMode->text(), QStringLiteral("RGB"));
    const double slot = picture->width() / 17.0;
    const QPoint redSwatch(int(slot / 2), picture->height() / 2);
    ASSERT_EQ(picture->point(redSwatch.x(), redSwatch.y()), 255);
    clickAt(picture, redSwatch);
    DeskState &d = desk();
    for (int f = 1; f <= 2; ++f) {
        EXPECT_EQ(d.dmxLevels[redOf(f)], 255) << "red of par " << f;
        EXPECT_EQ(d.dmxLevels[greenOf(f)], 0) << "green of par " << f;
    }
    // Recorded from the panel, the colour is the scene's.
    click(Main::instance().cmdRecordAndAddScene);
    frmPlayBackControl &p = *frmPlayBackManager::instance().playbackWithNumber(1);
    EXPECT_EQ(p.cuelist().level(redOf(1), 1), 255);
    EXPECT_EQ(p.cuelist().level(greenOf(1), 1), 0);
    EXPECT_EQ(d.dmxLevels[redOf(3)], 0) << "the unselected par";
    EXPECT_EQ(pal->colourPicker->Shape1->geometry().center(), redSwatch);
    EXPECT_EQ(
        rig().tickAndRead({redOf(1), greenOf(1), blueOf(1), redOf(2)}), (std::vector<int> {255, 0, 0, 255}));
    // The wheels show the new colour once the page is refreshed for the selection.
    pal->refreshButtons();
    EXPECT_EQ(wheel(0)->tag, QStringLiteral("255"));

    // A drag over the picture keeps picking: the cyan swatch (the eighth).
    const QPoint cyanSwatch(int(slot * 7.5), picture->height() / 2);
    QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, redSwatch);
    QTest::mouseMove(picture, (redSwatch + cyanSwatch) / 2);
    QTest::mouseMove(picture, cyanSwatch);
    QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, cyanSwatch);
    EXPECT_EQ((std::vector<int> {d.dmxLevels[redOf(1)], d.dmxLevels[greenOf(1)], d.dmxLevels[blueOf(1)]}),
        (std::vector<int> {0, 255, 255}));

    // The right button picks nothing.
    QTest::mouseClick(picture, Qt::RightButton, Qt::NoModifier, redSwatch);
    EXPECT_EQ(d.dmxLevels[redOf(1)], 0);

    // A double-click offers the colour dialog: its colour goes to the pars, a cancelled one
    // changes nothing.
    dialogs().color(0x00FF00); // green: red 0 + 256 x 255
    QTest::mouseDClick(picture, Qt::LeftButton, Qt::NoModifier, cyanSwatch);
    EXPECT_EQ((std::vector<int> {d.dmxLevels[redOf(2)], d.dmxLevels[greenOf(2)], d.dmxLevels[blueOf(2)]}),
        (std::vector<int> {0, 255, 0}));
    // A cancelled dialog leaves the levels as they are.
    d.dmxLevels[redOf(2)] = 1;
    d.dmxLevels[greenOf(2)] = 2;
    d.dmxLevels[blueOf(2)] = 3;
    dialogs().cancelColor();
    pal->colourPicker->pctColorPalette_DblClick();
    EXPECT_EQ((std::vector<int> {d.dmxLevels[redOf(2)], d.dmxLevels[greenOf(2)], d.dmxLevels[blueOf(2)]}),
        (std::vector<int> {1, 2, 3}))
        << "a cancelled dialog applied a colour";
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    saveWindowShot(pal, roadShotName(QStringLiteral("frmPalettes-ColourPicker-picked")));
}

} // namespace
} // namespace quill::test
