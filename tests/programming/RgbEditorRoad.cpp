// The RGB editor as the operator meets it in the running desk, on each screen operators
// work at: two RGB washes patched and selected on the layout, the editor opened from the
// control palette's RGB FX page, colours added with the colour dialog, the chase created
// into the current playback and played out on the USB interface; the profile saved with its
// thumbnail, which the RGB FX page shows as a button; the button run from the palette
// writes the chase without showing the editor.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/clsBrevaneDongle.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"
#include "palettes/PalettePresetButtons.h"
#include "palettes/PresetButtonControls.h"
#include "palettes/frmPalettes.h"
#include "palettes/model/clsPalettePreset.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "programming/frmRGBEditor.h"
#include "programming/model/RgbProfileFile.h"
#include "support/PaletteHands.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QScrollArea>
#include <QTest>

namespace quill::test {
namespace {

// The washes the desk patches: dimmer, pan, tilt, red, green, blue.
constexpr int kRed1 = 4;
constexpr int kGreen1 = 5;
constexpr int kBlue1 = 6;
constexpr int kRed2 = 10;
constexpr int32_t kRed = 255;
constexpr int32_t kGreen = 0xFF00;
constexpr int32_t kBlue = 0xFF0000;

class RgbEditorRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        fakePort().addInterface();
        auto iface = std::make_unique<clsBrevaneDongle>();
        ASSERT_EQ(iface->openPort(0), FT_OK);
        iface->myUniverseNumber = 1;
        Main::instance().dmxDongleCollection().push_back(std::move(iface));
        Main::instance().DMXDongle() = true;
        desk().showFileName = QStringLiteral("Road.QCF");
        clsPalettePreset::makePalleteDirectories();
        openDesk();
        frmTop::instance().cmdProgramingMode_Click();
        QApplication::processEvents();
        patchWashes(1, 2);
        dialogs().clearRecord();
        selectOnLayout({1, 2});
    }
    void TearDown() override
    {
        Main::instance().dmxDongleCollection().clear();
        Main::instance().currentDmxClass() = nullptr;
        DeskRoadFixture::TearDown();
    }

    static void selectOnLayout(std::initializer_list<int> fixtures)
    {
        fixture &layout = fixture::instance();
        bool first = true;
        for (int f : fixtures) {
            const QPoint at = fixture::pixelRect(layout.Flable[static_cast<size_t>(f)]).center();
            if (first)
                clickAt(&layout, at);
            else
                QTest::mouseClick(&layout, Qt::LeftButton, Qt::ControlModifier, at);
            first = false;
        }
        QApplication::processEvents();
    }

    static frmPalettes &palette() { return frmPalettes::instance(); }

    // An entry of the editor's menu bar, clicked where the bar draws it.
    static void clickMenu(frmRGBEditor &editor, QAction *action)
    {
        const QRect r = editor.menuBar->actionGeometry(action);
        ASSERT_FALSE(r.isEmpty()) << action->text().toStdString();
        ASSERT_TRUE(editor.menuBar->rect().contains(r)) << action->text().toStdString() << " is off the bar";
        QTest::mouseMove(editor.menuBar, r.center());
        QTest::mousePress(editor.menuBar, Qt::LeftButton, Qt::NoModifier, r.center());
        QApplication::processEvents();
        QTest::mouseRelease(editor.menuBar, Qt::LeftButton, Qt::NoModifier, r.center());
        QApplication::processEvents();
    }

    static int32_t level(int32_t channel, int32_t step)
    {
        return frmPlayBackManager::instance().sendChaserValueFromPlayback(
            channel, step, desk().currentPlayback);
    }
    static std::vector<int32_t> run(int32_t channel, int32_t steps)
    {
        std::vector<int32_t> out;
        for (int32_t s = 1; s <= steps; ++s)
            out.push_back(level(channel, s));
        return out;
    }

    // Output ticks until the interface carries the levels on the channels, at most limit.
    bool portShows(const std::vector<std::pair<int, int>> &levels, int limit = 400)
    {
        for (int t = 0; t < limit; ++t) {
            frmPlayBackManager::instance().HiResTimer1_Timer();
            const auto frames = fakePort().interface(0).frames();
            if (frames.empty())
                continue;
            const QByteArray &frame = frames.back();
            bool all = true;
            for (const auto &[channel, value] : levels)
                all = all && static_cast<unsigned char>(frame[2 + channel]) == value;
            if (all)
                return true;
        }
        return false;
    }
};

TEST_F(RgbEditorRoadTest, ColoursAddedInTheEditorBecomeAChaseOnTheCurrentPlayback)
{
    frmPalettes &pal = palette();
    click(pal.cmdRGB);
    // The RGB FX page's create-new button opens the editor.
    pressOnPage(pal.presetButtons->Image1[0]);
    ASSERT_TRUE(frmRGBEditor::isLoaded());
    frmRGBEditor &editor = frmRGBEditor::instance();
    ASSERT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("L.E.D. / RGB Editor"));
    EXPECT_EQ(editor.lblSteps->text(), QStringLiteral("12"));

    // Two colours from the colour dialog; a cancelled dialog adds none.
    dialogs().color(kRed).color(kGreen).cancelColor();
    for (int i = 0; i < 3; ++i)
        click(editor.cmdAddColor);
    EXPECT_EQ(editor.colorList, (std::vector<int32_t> {kRed, kGreen}));
    ASSERT_EQ(editor.lblColor.size(), 3u);
    EXPECT_TRUE(editor.lblColor[1]->isVisible());
    EXPECT_EQ(editor.lblColor[1]->y(), 0) << "colour 1 at the top of the list";
    EXPECT_EQ(editor.lblColor[2]->y(), 26);
    EXPECT_EQ(editor.cmdCreateChase->themeColor(), frmRGBEditor::kRed) << "not yet in a chase";
    // The steps fader offers twice the list.
    EXPECT_EQ(editor.hsldrNumberOfSteps->Value(), 4);
    EXPECT_EQ(editor.lblSteps->text(), QStringLiteral("4"));
    expectReachable(&editor, QStringLiteral("frmRGBEditor"));
    saveWindowShot(&editor, roadShotName(QStringLiteral("frmRGBEditor")));

    // The offsets moved by the operator: each wash one step on from the one before.
    editor.hsldrFixtureOffset->setFocus();
    QTest::keyClick(editor.hsldrFixtureOffset, Qt::Key_Right);
    EXPECT_EQ(editor.lblFixtureOffset->text(), QStringLiteral("1"));
    EXPECT_EQ(editor.hsldrFixtureOffset->Max(), 1) << "half the two selected washes";
    editor.hsldrPhaseOffset->setFocus();
    QTest::keyClick(editor.hsldrPhaseOffset, Qt::Key_Right);
    EXPECT_EQ(editor.lblPahseOffsetNumber->text(), QStringLiteral("1"));
    EXPECT_EQ(editor.phaseOffset, 1);

    click(editor.cmdCreateChase);
    EXPECT_EQ(editor.cmdCreateChase->themeColor(), frmRGBEditor::kGreen);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    auto &manager = frmPlayBackManager::instance();
    const int32_t current = desk().currentPlayback;
    EXPECT_EQ(manager.getMaxSteps(current), 4);
    EXPECT_TRUE(manager.getChaserFlag(current)) << "the chase runs";
    // Phase 1: the first wash runs one step ahead of the list, the second one more.
    EXPECT_EQ(run(kRed1, 4), (std::vector<int32_t> {0, 255, 0, 255}));
    EXPECT_EQ(run(kGreen1, 4), (std::vector<int32_t> {255, 0, 255, 0}));
    EXPECT_EQ(run(kBlue1, 4), (std::vector<int32_t> {0, 0, 0, 0}));
    EXPECT_EQ(run(kRed2, 4), (std::vector<int32_t> {255, 0, 255, 0}));
    // The interface carries both colours of the first wash as the chase plays.
    EXPECT_TRUE(portShows({{kRed1, 0}, {kGreen1, 255}})) << "green step on the wire";
    EXPECT_TRUE(portShows({{kRed1, 255}, {kGreen1, 0}})) << "red step on the wire";

    // Removing colour 1 by clicking its label marks the chase as not created again.
    click(editor.lblColor[1]);
    EXPECT_EQ(editor.colorList, (std::vector<int32_t> {kGreen}));
    EXPECT_EQ(editor.cmdCreateChase->themeColor(), frmRGBEditor::kRed);
}

TEST_F(RgbEditorRoadTest, ASavedProfileGetsItsButtonAndRunsFromThePalette)
{
    Main::instance().menus().clkRGBEditor->trigger();
    frmRGBEditor &editor = frmRGBEditor::instance();
    ASSERT_TRUE(editor.isVisible());
    dialogs().color(kRed).color(kGreen).color(kBlue);
    for (int i = 0; i < 3; ++i)
        click(editor.cmdAddColor);

    // Saving asks for the name in the RGB folder; the profile and its thumbnail are written.
    const QString path = programPath(QStringLiteral("RGB/Primaries.QCP"));
    dialogs().file(path);
    clickMenu(editor, editor.clkSaveProfile);
    ASSERT_FALSE(dialogs().shown().empty());
    const auto &save = dialogs().shown().back();
    EXPECT_EQ(save.text, QStringLiteral("Save RGB Profile"));
    EXPECT_EQ(save.file.filter, QStringLiteral("(*.QCP)|*.QCP"));
    EXPECT_EQ(save.file.fileName, QStringLiteral("*.QCP"));
    EXPECT_TRUE(save.file.confirmOverwrite);
    const QByteArray bytes = readFile(path);
    ASSERT_EQ(bytes.size(), 96);
    const rgbprofile::RgbProfile stored = rgbprofile::decodeRgbProfile(bytes);
    EXPECT_EQ(stored.colours, (std::vector<int32_t> {kRed, kGreen, kBlue}));
    EXPECT_EQ(stored.stepCount, 6);
    const QImage thumbnail(programPath(QStringLiteral("images/RGB/Primaries.bmp")));
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.size(), QSize(40, 40));
    EXPECT_EQ(thumbnail.convertToFormat(QImage::Format_RGB32), editor.thumbnailImage());

    // The RGB FX page was built again with the new profile, its thumbnail as the face.
    frmPalettes &pal = palette();
    EXPECT_EQ(pal.cmdRGB->themeColor(), frmPalettes::kActiveTab);
    const int32_t button = buttonOf(QStringLiteral("Primaries"));
    ASSERT_GT(button, 0);
    EXPECT_TRUE(pal.presetButtons->Image1[size_t(button)]->isVisible()) << "the thumbnail shows";

    // The editor is closed and its list cleared; the palette's button runs the profile.
    clickMenu(editor, editor.clkClearProfile);
    EXPECT_TRUE(editor.colorList.empty());
    EXPECT_EQ(editor.hsldrNumberOfSteps->Value(), 0);
    editor.close();
    QApplication::processEvents();
    dialogs().clearRecord();
    pressOnPage(faceOf(buttonOf(QStringLiteral("Primaries"))));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    EXPECT_FALSE(editor.isVisible()) << "running a profile does not show the editor";
    EXPECT_EQ(editor.colorList, (std::vector<int32_t> {kRed, kGreen, kBlue}));
    auto &manager = frmPlayBackManager::instance();
    const int32_t current = desk().currentPlayback;
    EXPECT_EQ(manager.getMaxSteps(current), 6);
    EXPECT_TRUE(manager.getChaserFlag(current));
    EXPECT_EQ(run(kRed1, 6), (std::vector<int32_t> {0, 0, 255, 0, 0, 255}));
    EXPECT_EQ(run(kBlue1, 6), (std::vector<int32_t> {0, 255, 0, 0, 255, 0}));
    EXPECT_TRUE(portShows({{kRed1, 0}, {kGreen1, 255}, {kBlue1, 0}}));

    // Saving the emptied list over the profile empties the file.
    clickMenu(editor, editor.clkClearProfile);
    dialogs().file(path);
    editor.saveRGBShortcut();
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

// A real colour dialog hands the window back to the editor when it closes, and so does the
// save dialog: the editor is activated again after each, which the scripted dialogs alone
// never do.
TEST_F(RgbEditorRoadTest, TheStepsShownAfterTheEditorsOwnDialogsAreTheStepsBuiltAndSaved)
{
    Main::instance().menus().clkRGBEditor->trigger();
    frmRGBEditor &editor = frmRGBEditor::instance();
    ASSERT_TRUE(editor.isVisible());
    const auto backFromDialog = [&editor] {
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&editor, &activate);
        QApplication::processEvents();
    };
    dialogs().color(kRed).color(kGreen).color(kBlue);
    for (int i = 0; i < 3; ++i) {
        click(editor.cmdAddColor);
        backFromDialog();
    }
    EXPECT_EQ(editor.hsldrNumberOfSteps->Value(), 6);
    EXPECT_EQ(editor.lblSteps->text(), QStringLiteral("6"));
    EXPECT_EQ(editor.stepCount, 6);

    const QString path = programPath(QStringLiteral("RGB/Six.QCP"));
    dialogs().file(path);
    clickMenu(editor, editor.clkSaveProfile);
    backFromDialog();
    const rgbprofile::RgbProfile stored = rgbprofile::decodeRgbProfile(readFile(path));
    EXPECT_EQ(stored.colours, (std::vector<int32_t> {kRed, kGreen, kBlue}));
    EXPECT_EQ(stored.stepCount, 6) << "the file holds the steps the editor showed";

    // Fewer steps chosen on the fader stay chosen through the next activation.
    editor.hsldrNumberOfSteps->setFocus();
    QTest::keyClick(editor.hsldrNumberOfSteps, Qt::Key_Left);
    backFromDialog();
    EXPECT_EQ(editor.lblSteps->text(), QStringLiteral("5"));
    click(editor.cmdCreateChase);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    EXPECT_EQ(frmPlayBackManager::instance().getMaxSteps(desk().currentPlayback), 5);
}

TEST_F(RgbEditorRoadTest, TheThumbnailIsTheTopLeftOfTheColourStrip)
{
    // One colour: a stripe 72 pixels thick centred on the top edge fills 36 rows.
    const QImage one = frmRGBEditor::colourStripImage({kBlue}, QSize(65, 40));
    EXPECT_EQ(frmRGBEditor::stripeWidth(1), 72);
    EXPECT_EQ(frmRGBEditor::stripeWidth(10), 7);
    EXPECT_EQ(frmRGBEditor::stripeWidth(16), 4);
    EXPECT_EQ(frmRGBEditor::stripeWidth(0), 1);
    EXPECT_EQ(one.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(one.pixel(52, 35), qRgb(0, 0, 255)) << "to 800 twips in";
    EXPECT_EQ(one.pixel(10, 36), qRgb(0, 0, 0));
    // Ten colours: stripes 7 pixels thick, 56 twips apart, each covering half the last.
    std::vector<int32_t> ten;
    for (int i = 1; i <= 10; ++i)
        ten.push_back(i * 20);
    const QImage strip = frmRGBEditor::colourStripImage(ten, QSize(65, 40));
    EXPECT_EQ(strip, frmRGBEditor::colourStripImage(ten, QSize(65, 40))) << "the same list draws the same";
    EXPECT_EQ(qRed(strip.pixel(5, 0)), 20);
    EXPECT_EQ(qRed(strip.pixel(5, 34)), 200);
    EXPECT_EQ(strip.pixel(5, 39), qRgb(0, 0, 0));
}

} // namespace
} // namespace quill::test
