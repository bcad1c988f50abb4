// The control palette's M FX and RGB FX pages as the operator meets them in the running
// desk, on each screen operators work at: two RGB moving washes patched and selected on
// the layout, saved shapes in the program folder's Shapes folder shown as buttons with
// their previews; a press lays the shape into the current playback and the USB interface
// carries the movement after the output ticks; a press with Shift appends; the offset
// box's up arrow writes the new offset into the shape file and lays the shape again; the
// right press opens the Shapes Menu, whose command puts the shape file in the trash after
// asking. The RGB FX page shows its profiles with their previews and pictures.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "core/Notices.h"
#include "cuelist/frmPlayBackControl.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "effects/shapes/model/ShapeFile.h"
#include "effects/shapes/model/ShapeSteps.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/clsBrevaneDongle.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"
#include "palettes/JoystickPage.h"
#include "palettes/PaletteAdjustSlider.h"
#include "palettes/PaletteMotion.h"
#include "palettes/PalettePadShapes.h"
#include "palettes/PalettePresetButtons.h"
#include "palettes/PresetButtonControls.h"
#include "palettes/frmPalettes.h"
#include "palettes/model/clsPalettePreset.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "programming/frmRGBEditor.h"
#include "support/PaletteHands.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <set>
#include <tuple>

namespace quill::test {
namespace {

// The washes the desk patches: dimmer, pan, tilt, red, green, blue.
constexpr int kWashChannels = 6;
// Channel numbers count from 1, so a frame read from the interface is indexed with the channel
// less 1. Six channels to a wash put the second one's pan at 2 + 6 = 8 and its tilt at 3 + 6 = 9.
// These sums hold only while SetUp patches the two washes back to back from channel 1.
constexpr int kPan1 = 2;
constexpr int kTilt1 = 3;
constexpr int kPan2 = kPan1 + kWashChannels;
constexpr int kTilt2 = kTilt1 + kWashChannels;

// A circle of eight points around the middle, and a short up-and-down wave.
shapefile::ShapeFile circle()
{
    // Point i lies at an angle of i x 45 degrees, 40 levels from the middle 127. Point 0 is (167,
    // 127), point 1 is (155, 155) because 40 x 0.707 rounds to 28, and point 2 is (127, 167). Pan
    // and tilt therefore stay between 87 and 167, the limits the output test relies on.
    shapefile::ShapeFile s;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        s.steps.push_back({int16_t(127 + qRound(40 * std::cos(a))), int16_t(127 + qRound(40 * std::sin(a)))});
    }
    // The offset of 2 differs from the wave's 1, so a test can tell from the offset boxes which of
    // the two files was read last.
    s.shapeStepOffset = 2;
    s.shapeShiftLast = 1;
    return s;
}

shapefile::ShapeFile wave()
{
    // Pan swings only 10 levels either side of 127 and tilt 20. With four steps against the
    // circle's eight, the step count alone shows whether the wave replaced the circle (4) or was
    // appended to it (12).
    shapefile::ShapeFile s;
    s.steps = {{127, 107}, {137, 127}, {127, 147}, {117, 127}};
    s.shapeStepOffset = 1;
    s.shapeShiftLast = 1;
    return s;
}

// A small picture as a preview of the page's folder.
void writePreview(const QString &path, QRgb colour)
{
    // The page looks for its previews as BMP files under images, in a folder named like the
    // shapes' or profiles' own folder. QImage does not create folders when it saves, so the path
    // is made first. A failed ASSERT here leaves this helper alone; the calling test goes on with
    // the failure recorded.
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(image.save(path, "BMP"));
}

class EffectPagesRoadTest : public DeskRoadFixture {
protected:
    // The order matters: the environment is redirected and the shape files are written before the
    // desk opens, and the heads are selected only once they are patched. Tests that add or damage
    // files do so before they click the page's tab, because that click builds the buttons.
    void SetUp() override
    {
        DeskRoadFixture::SetUp();
        // The trash the Shapes Menu moves files into lies in this test's own folder.
        home_ = std::make_unique<EnvironmentOverride>("HOME", trash_.path());
        // On desktops that follow the freedesktop rules XDG_DATA_HOME takes precedence over HOME
        // when the trash is located, so overriding HOME alone would not be enough where the
        // variable is set. Trashed files then land in data/Trash/files below this folder, which is
        // where the delete test looks for them.
        data_
            = std::make_unique<EnvironmentOverride>("XDG_DATA_HOME", trash_.filePath(QStringLiteral("data")));
        rig().connectUsb();

        ASSERT_TRUE(QDir().mkpath(programPath(QStringLiteral("Shapes"))));
        QString error;
        ASSERT_TRUE(shapefile::writeShapeFile(circlePath(), circle(), &error)) << error.toStdString();
        ASSERT_TRUE(shapefile::writeShapeFile(wavePath(), wave(), &error)) << error.toStdString();
        // Circle has its preview picture; Wave has none.
        writePreview(programPath(QStringLiteral("images/Shapes/Circle.bmp")), qRgb(0, 160, 0));

        desk().showFileName = QStringLiteral("Road.QCF");
        clsPalettePreset::makePalleteDirectories();
        openDesk();
        frmTop::instance().cmdProgramingMode_Click();
        QApplication::processEvents();
        // Both washes must be patched before the selection below, and in this order, since the
        // channel constants count on wash 2 following wash 1 directly.
        patchWashes(1, 2);
        // Whatever opening the desk and patching had to say is dropped here, so a test that
        // expects an empty message list judges only its own actions.
        dialogs().clearRecord();
        RoadRig::selectOnLayout({1, 2});
        // Where the operator has the heads pointing: the stored path is laid around it.
        for (int c : {kPan1, kTilt1, kPan2, kTilt2})
            desk().dmxLevels[c] = 127;
    }
    void TearDown() override
    {
        // The runner installed by choose() captures this fixture and writes into its members. Left
        // in place it would outlive the fixture, and the next pop-up would write through a
        // dangling pointer.
        layout::setPopupMenuRunner(nullptr);
        DeskRoadFixture::TearDown();
        // The overrides are released only after the base class has taken the desk down, so
        // anything done while closing still sees the redirected folders. They go in the reverse
        // order of their creation.
        data_.reset();
        home_.reset();
    }

    QString circlePath() const { return programPath(QStringLiteral("Shapes/Circle.QSH")); }
    QString wavePath() const { return programPath(QStringLiteral("Shapes/Wave.QSH")); }

    static frmPalettes &palette() { return frmPalettes::instance(); }

    // The next pop-up chooses its entry of that object name; the menu's name lands in opened.
    void choose(const QString &entryName)
    {
        // The runner works later, inside the press that opens the menu, so it holds its own copy
        // of the entry name. choose() must therefore be called before the press. The runner stays
        // installed for later pop-ups until another choose() replaces it or TearDown removes it.
        layout::setPopupMenuRunner([this, entryName](QMenu &menu, const QPoint &at) {
            opened = menu.objectName();
            openedTitle = menu.title();
            // Name, title and entries are noted before anything is picked, so a test can check the
            // menu's contents whether or not an entry is found. The list is emptied first because
            // the same fixture may open several menus in one test.
            openedEntries.clear();
            for (QAction *a : menu.actions())
                openedEntries << a->text();
            menu.popup(at);
            saveWindowShot(&menu, roadShotName(QStringLiteral("frmPalettes-") + menu.objectName()));
            QAction *entry = nullptr;
            for (QAction *a : menu.actions())
                if (a->objectName() == entryName)
                    entry = a;
            // With no entry of that name the menu is hidden again and no command runs. The menu
            // was opened with popup(), which returns at once, so nothing else would close it.
            if (!entry) {
                menu.hide();
                return;
            }
            chooseInOpenMenu(&menu, entry);
            QApplication::processEvents();
        });
    }

    static int32_t level(int32_t channel, int32_t step)
    {
        // Reads what the playback holds for a step, not what the interface is sending at the
        // moment. The playback is looked up at each call, so after a handover to another playback
        // the same helper reads the new one.
        return frmPlayBackManager::instance().sendChaserValueFromPlayback(
            channel, step, desk().currentPlayback);
    }
    // One channel through steps first..last of the current playback, sorted: the shape's
    // levels whatever step shift the fixtures got.
    static std::vector<int32_t> sortedLevels(int32_t channel, int32_t first, int32_t last)
    {
        // Steps count from 1 and both ends are included. Sorting gives up the order on purpose:
        // heads start on different steps of the same shape, so their lists are rotations of each
        // other and become equal once sorted.
        std::vector<int32_t> out;
        for (int32_t s = first; s <= last; ++s)
            out.push_back(level(channel, s));
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<int32_t> sortedShape(const shapefile::ShapeFile &shape, bool pan)
    {
        // The counterpart to sortedLevels(), taken from the file's points. For the circle's pan it
        // gives 87, 99, 99, 127, 127, 155, 155, 167. Comparing sorted lists also checks how often
        // a level occurs, so a point laid twice in place of another is noticed.
        std::vector<int32_t> out;
        for (const shapefile::ShapeStep &p : shape.steps)
            out.push_back(pan ? p.pan : p.tilt);
        std::sort(out.begin(), out.end());
        return out;
    }

    // The up arrow of the offset box's up-down, clicked where it is drawn.
    static void clickOffsetUp(OffsetUpDown *arrows)
    {
        // The arrow's place comes from the widget's own style, so the click lands on it whatever
        // style the tests run under. Both step directions are marked enabled in the option, as the
        // query describes a spin box that can move either way. An empty rectangle would leave no
        // point to click and ends the helper.
        QStyleOptionSpinBox option;
        option.initFrom(arrows);
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        const QRect up
            = arrows->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, arrows);
        ASSERT_FALSE(up.isEmpty()) << "the up-down draws no up arrow";
        QTest::mouseClick(arrows, Qt::LeftButton, Qt::NoModifier, up.center());
        QApplication::processEvents();
    }

    // Every button shown lies inside the page's width, where the scroll area shows it.
    static void expectButtonsInside(const QString &page)
    {
        frmPalettes &pal = palette();
        // The width is measured at the scroll area's viewport but the height further down at the
        // page plane: a page may be taller than the view and scroll, yet must not run out
        // sideways.
        const int width = pal.pageArea->viewport()->width();
        int shown = 0;
        for (int32_t i = 0; i <= pal.presetButtons->presetButtonUpper(); ++i) {
            // The upper number is inclusive and slots below it may be unloaded, so each is asked
            // before its widgets are used.
            if (!pal.presetButtons->presetButtonLoaded(i))
                continue;
            for (QWidget *w : {static_cast<QWidget *>(pal.presetButtons->imgProperty[size_t(i)]),
                     static_cast<QWidget *>(pal.presetButtons->Image1[size_t(i)]),
                     static_cast<QWidget *>(pal.presetButtons->shapeHighLight[size_t(i)])}) {
                // Visibility is asked relative to the page plane. A picture and its caption share
                // one place and one of them is hidden, and a hidden widget's geometry says nothing
                // about the page.
                if (!w->isVisibleTo(pal.pagePlane))
                    continue;
                ++shown;
                const QRect r = w->geometry();
                EXPECT_GE(r.left(), 0) << qPrintable(page) << " button " << i;
                // QRect::right() is the last pixel inside the rectangle, left + width - 1, so a
                // button flush with the edge of a 400 pixel view has 399 there. The same holds for
                // bottom().
                EXPECT_LE(r.right(), width - 1) << qPrintable(page) << " button " << i;
                EXPECT_LE(r.bottom(), pal.pagePlane->height() - 1) << qPrintable(page) << " button " << i;
            }
        }
        // Without this count a page with no visible button would pass, since the loop would have
        // compared nothing.
        EXPECT_GT(shown, 0) << qPrintable(page) << ": no button shown";
        const QRect work = frmPlayBackManager::instance().workspace()->rect();
        const QRect frame(frameOf(&pal)->pos(), frameOf(&pal)->size());
        EXPECT_TRUE(work.contains(frame)) << qPrintable(page) << ": the palette leaves the work area";
    }

    // Declared ahead of the overrides that point into it, so it is destroyed after them; the
    // folder is deleted when this member goes.
    QTemporaryDir trash_;
    std::unique_ptr<EnvironmentOverride> home_;
    std::unique_ptr<EnvironmentOverride> data_;
    QString opened;
    QString openedTitle;
    QStringList openedEntries;
};

TEST_F(EffectPagesRoadTest, TheMFxPageShowsTheSavedShapesWithTheirPreviews)
{
    frmPalettes &pal = palette();
    // The click on the tab builds the page from the program folder as it stands at that moment.
    click(pal.cmdMovements);
    EXPECT_EQ(pal.cmdMovements->themeColor(), frmPalettes::kActiveTab);
    EXPECT_EQ(pal.myPaletteCls().currentTypeName, QStringLiteral("ShapeShortCuts"));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});

    // The create button first, then the shapes in the order of their names.
    EXPECT_EQ(pal.presetButtons->imgProperty[0]->caption(), QStringLiteral("Create New Shape"));
    // Slot 0 keeps its caption but hides the label: the create button is shown through its
    // picture, which is also what the test presses at the end.
    EXPECT_FALSE(pal.presetButtons->imgProperty[0]->isVisibleTo(&pal));
    ASSERT_TRUE(pal.presetButtons->Image1[0]->isVisible());
    EXPECT_EQ(
        pal.presetButtons->Image1[0]->toolTip(), QStringLiteral("Create New Shape in current catagory"));
    ASSERT_EQ(pal.presetButtons->presetButtonUpper(), 2);
    struct Button {
        const char *tag;
        bool picture;
    };
    // The page numbers its saved shapes from 1 because slot 0 is the create button, hence the i -
    // 1 when this table is read. Circle has a preview and Wave has none, so one pass covers both
    // ways a button is drawn.
    const Button buttons[] = {{"Circle", true}, {"Wave", false}};
    for (int32_t i = 1; i <= 2; ++i) {
        const Button &b = buttons[i - 1];
        SCOPED_TRACE(b.tag);
        const PresetLabel *label = pal.presetButtons->imgProperty[size_t(i)];
        const QString tag = QLatin1String(b.tag);
        EXPECT_EQ(label->Tag, tag);
        EXPECT_EQ(label->toolTip(), QStringLiteral("\\Shapes\\") + tag);
        EXPECT_EQ(pal.presetButtons->Image1[size_t(i)]->toolTip(), QStringLiteral("\\Shapes\\") + tag);
        EXPECT_EQ(label->caption(), QStringLiteral("\\Shapes\\") + tag + QStringLiteral(".bmp"));
        EXPECT_TRUE(pal.presetButtons->shapeHighLight[size_t(i)]->isVisible());
        // Exactly one of picture and label is visible on a button. The caption still names the
        // .bmp in both cases, so the text alone does not tell whether the picture was found.
        EXPECT_EQ(pal.presetButtons->Image1[size_t(i)]->isVisible(), b.picture);
        EXPECT_EQ(label->isVisible(), !b.picture);
        if (!b.picture) {
            // No preview: the caption, white on black.
            EXPECT_EQ(label->foreColour(), 0xFFFFFF);
            EXPECT_EQ(label->backColour(), 0);
        }
        // The picture 25 twips up and left of the label, the frame 50.
        EXPECT_EQ(pal.presetButtons->Image1[size_t(i)]->Left(), label->Left() - 25);
        EXPECT_EQ(pal.presetButtons->Image1[size_t(i)]->Top(), label->Top() - 25);
        EXPECT_EQ(pal.presetButtons->shapeHighLight[size_t(i)]->Left(), label->Left() - 50);
        EXPECT_EQ(pal.presetButtons->shapeHighLight[size_t(i)]->Top(), label->Top() - 50);
    }
    expectButtonsInside(QStringLiteral("M FX"));
    expectReachable(&pal, QStringLiteral("frmPalettes, M FX"));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-MFX")));

    // The create button opens the shape generator.
    pressOnPage(pal.presetButtons->Image1[0]);
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    ASSERT_TRUE(generator.isVisible()) << "the create button opened no shape generator";
    expectReachable(&generator, QStringLiteral("ShapeGeneratorWin"));
    saveWindowShot(&generator, roadShotName(QStringLiteral("ShapeGeneratorWin")));
    generator.hide();
}

TEST_F(EffectPagesRoadTest, AShapeButtonLaysTheShapeIntoTheCurrentPlaybackAndRunsIt)
{
    frmPalettes &pal = palette();
    click(pal.cmdMovements);
    const int32_t circleButton = buttonOf(QStringLiteral("Circle"));
    const int32_t waveButton = buttonOf(QStringLiteral("Wave"));
    ASSERT_GT(circleButton, 0);
    ASSERT_GT(waveButton, 0);
    auto &manager = frmPlayBackManager::instance();
    DeskState &d = desk();
    // Noted before the press, so the checks below also show that the shape went into the playback
    // that was current at that time and not into another one.
    const int32_t current = d.currentPlayback;

    pressOnPage(faceOf(circleButton));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    // Must hold before the levels are read: sortedLevels() asks for steps 1 to 8, and the
    // comparison means nothing if the playback has another length. The levels equal the file's
    // points without any shift because SetUp left all four channels at 127, the shape's own
    // middle.
    ASSERT_EQ(manager.getMaxSteps(current), 8) << "the playback is the shape";
    // Every head runs the whole circle around where it pointed, each from its own step.
    for (int c : {kPan1, kPan2})
        EXPECT_EQ(sortedLevels(c, 1, 8), sortedShape(circle(), true)) << "pan channel " << c;
    for (int c : {kTilt1, kTilt2})
        EXPECT_EQ(sortedLevels(c, 1, 8), sortedShape(circle(), false)) << "tilt channel " << c;
    EXPECT_EQ(d.shapeStepOffset, 2) << "the file's offset";
    EXPECT_EQ(ShapeGeneratorWin::instance().ShiftTxt->text(), QStringLiteral("2"));
    EXPECT_EQ(pal.joystickPage()->txtStepShift->text(), QStringLiteral("2"));
    EXPECT_EQ(pal.joystickPage()->lstPrecaluculatedShapes->text(), QStringLiteral("@Circle"));
    EXPECT_TRUE(manager.getChaserFlag(current)) << "the shape runs";

    // The event names the shape and the selected fixtures.
    const std::shared_ptr<EventCollection> events = manager.getMyEventCollection(current);
    ASSERT_TRUE(events);
    ASSERT_FALSE(events->empty());
    const clsEvent &event = *events->back();
    EXPECT_EQ(event.eventName, QStringLiteral("@Circle"));
    EXPECT_EQ(event.eventType, QStringLiteral("m-fx"));
    EXPECT_EQ(event.eventFixtureNumbers, QStringLiteral("1,2,"));
    EXPECT_EQ(event.eventStepNumber, 1);

    // The offset box under the shape's picture shows the file's offset.
    ASSERT_GE(pal.adjustSlider->txtOffsetValue.size(), 2u);
    QLineEdit *box = pal.adjustSlider->txtOffsetValue[1];
    OffsetUpDown *arrows = pal.adjustSlider->udOffset[1];
    ASSERT_TRUE(box->isVisible());
    ASSERT_TRUE(arrows->isVisible());
    EXPECT_EQ(box->text(), QStringLiteral("2"));
    EXPECT_EQ(box->maxLength(), 3);
    EXPECT_EQ(arrows->Tag, QString::number(circleButton));
    const PresetPicture *picture = pal.presetButtons->Image1[size_t(circleButton)];
    // Fifteen twips make a pixel here, so 650 twips are 43.3 pixels and 100 twips are 6.7. The
    // tolerance of one pixel takes in rounding either way.
    EXPECT_NEAR(box->y() - picture->y(), 650 / 15.0, 1) << "650 twips below the picture's top";
    EXPECT_NEAR(box->x() - picture->x(), 100 / 15.0, 1) << "100 twips right of its left";
    EXPECT_LE(box->geometry().right(), pal.pageArea->viewport()->width() - 1);
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-MFX-pressed")));

    // The USB interface carries the heads' movement: the output goes round the circle.
    std::set<std::pair<int, int>> seen;
    std::set<std::pair<int, int>> points;
    // The expected points are read from the playback, not from circle(), so the pairs are those
    // laid for this very head.
    for (int32_t s = 1; s <= 8; ++s)
        points.insert({level(kPan1, s), level(kTilt1, s)});
    int onPoints = 0;
    for (int tick = 0; tick < 400; ++tick) {
        // The frame is read as far as the highest channel in use, and channel n stands at index n
        // - 1. The output may also stand between two steps, so a point off the shape is no
        // failure; it is enough that some ticks hit one exactly.
        const std::vector<int> frame = rig().tickAndRead(kTilt2);
        ASSERT_FALSE(frame.empty());
        const std::pair<int, int> at {frame[kPan1 - 1], frame[kTilt1 - 1]};
        seen.insert(at);
        onPoints += points.count(at) > 0 ? 1 : 0;
        // The bounds are 127 - 40 and 127 + 40, the circle's outermost pan levels. Values on the
        // way between two steps must stay inside them too.
        EXPECT_GE(at.first, 87);
        EXPECT_LE(at.first, 167);
    }
    EXPECT_GE(seen.size(), 4u) << "the pan and tilt at the interface did not move";
    EXPECT_GT(onPoints, 0) << "the output never stood on a point of the shape";

    // With Shift the wave follows the circle.
    pressOnPage(faceOf(waveButton), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    ASSERT_EQ(manager.getMaxSteps(current), 12) << "appended after the circle's eight steps";
    // The step shift runs over the whole sequence now: circle and wave together.
    for (const bool pan : {true, false}) {
        // After appending, a head's first eight steps need not be the circle: its starting step is
        // shifted through all twelve, so wave points can turn up there. Hence the two shapes are
        // merged and compared with steps 1 to 12 as a whole, not each with its own range.
        std::vector<int32_t> both = sortedShape(circle(), pan);
        const std::vector<int32_t> added = sortedShape(wave(), pan);
        both.insert(both.end(), added.begin(), added.end());
        std::sort(both.begin(), both.end());
        EXPECT_EQ(sortedLevels(pan ? kPan1 : kTilt1, 1, 12), both) << (pan ? "pan" : "tilt");
    }
    EXPECT_EQ(pal.adjustSlider->txtOffsetValue[1]->text(), QStringLiteral("1"))
        << "the box moved to the wave";
    // The same box and up-down serve the newly pressed shape, so the Tag must change with the
    // text. Otherwise the arrow would go on pointing to the circle's button.
    EXPECT_EQ(pal.adjustSlider->udOffset[1]->Tag, QString::number(waveButton));
    EXPECT_EQ(pal.joystickPage()->lstPrecaluculatedShapes->text(), QStringLiteral("@Wave"));
}

TEST_F(EffectPagesRoadTest, TheOffsetUpArrowWritesTheOffsetIntoTheShapeFile)
{
    frmPalettes &pal = palette();
    click(pal.cmdMovements);
    const int32_t circleButton = buttonOf(QStringLiteral("Circle"));
    ASSERT_GT(circleButton, 0);
    pressOnPage(faceOf(circleButton));
    ASSERT_GE(pal.adjustSlider->udOffset.size(), 2u);
    const QByteArray before = readFile(circlePath());
    // Two bytes come first, then four for each step (pan and tilt at two bytes each), then three
    // at the end. Eight steps give 2 + 32 + 3 = 37. The comparisons below cut the file at byte 34
    // = 2 + 32, so they depend on this length.
    ASSERT_EQ(before.size(), 37) << "eight steps: 2 + 8 x 4 + 3 bytes";

    clickOffsetUp(pal.adjustSlider->udOffset[1]);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    EXPECT_EQ(pal.adjustSlider->txtOffsetValue[1]->text(), QStringLiteral("3"));
    const QByteArray after = readFile(circlePath());
    ASSERT_EQ(after.size(), before.size()) << "the file keeps its length";
    EXPECT_EQ(after.left(34).toHex(), before.left(34).toHex()) << "bytes 1..34 are kept";
    // The last three bytes are the offset in one byte, raised from 2 to 3, and then the two-byte
    // integer 1 with its low byte first, the shapeShiftLast that circle() sets. Only the offset
    // differs from the file before the click.
    EXPECT_EQ(after.right(3).toHex(), QByteArray("030100"))
        << "bytes 35..37: the offset and the last Integer";
    // The shape is laid again from step 1 with the new offset.
    auto &manager = frmPlayBackManager::instance();
    // Still eight steps, not sixteen: the arrow replaces the laid shape and does not append to it
    // as a press with Shift does.
    EXPECT_EQ(manager.getMaxSteps(desk().currentPlayback), 8);
    EXPECT_EQ(desk().shapeStepOffset, 3);
    EXPECT_EQ(ShapeGeneratorWin::instance().ShiftTxt->text(), QStringLiteral("3"));
    EXPECT_TRUE(manager.getChaserFlag(desk().currentPlayback));

    // A file that is no shape (a byte cut off) is left as it is, and the operator is told.
    writeFile(circlePath(), after.left(after.size() - 1));
    dialogs().ok();
    clickOffsetUp(pal.adjustSlider->udOffset[1]);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages().front().startsWith(QStringLiteral("Error in Shape Offset: ")))
        << dialogs().messages().front().toStdString();
    // The truncated bytes must come back exactly. A write that failed halfway or padded the file
    // would show up here.
    EXPECT_EQ(readFile(circlePath()), after.left(after.size() - 1));
}

TEST_F(EffectPagesRoadTest, ADamagedShapeFileIsRefusedWithoutAStepWritten)
{
    // Bytes that are no shape file: neither an offset nor a step is taken from them.
    writeFile(wavePath(), QByteArray("not a shape at all"));
    frmPalettes &pal = palette();
    click(pal.cmdMovements);
    const int32_t waveButton = buttonOf(QStringLiteral("Wave"));
    ASSERT_GT(waveButton, 0);
    auto &manager = frmPlayBackManager::instance();
    const int32_t current = desk().currentPlayback;
    const int32_t stepsBefore = manager.getMaxSteps(current);
    // Two answers are queued because the press reports twice: once where the offset is read for
    // the box, and once where the generator loads the steps. The order of the messages is checked
    // as well.
    dialogs().ok().ok();
    pressOnPage(faceOf(waveButton));
    const std::vector<QString> said = dialogs().messages();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("Error in LoadShape: "))) << said[0].toStdString();
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("Shape Generator:Wave.QSH: "))) << said[1].toStdString();
    // The count is compared with the one taken before the press, so the test does not depend on
    // how many steps a fresh playback has.
    EXPECT_EQ(manager.getMaxSteps(current), stepsBefore) << "no step written";
    EXPECT_FALSE(manager.getChaserFlag(current)) << "nothing started";
    EXPECT_EQ(readFile(wavePath()), QByteArray("not a shape at all"));
    ASSERT_GE(pal.adjustSlider->txtOffsetValue.size(), 2u);
    EXPECT_FALSE(pal.adjustSlider->txtOffsetValue[1]->isVisible())
        << "the box of a refused file stays hidden";
    EXPECT_FALSE(pal.adjustSlider->udOffset[1]->isVisible());
}

TEST_F(EffectPagesRoadTest, TheShapesMenuMovesAShapeFileToTheTrashAfterAsking)
{
    frmPalettes &pal = palette();
    click(pal.cmdMovements);
    const int32_t waveButton = buttonOf(QStringLiteral("Wave"));
    ASSERT_GT(waveButton, 0);
    auto &manager = frmPlayBackManager::instance();
    const int32_t stepsBefore = manager.getMaxSteps(desk().currentPlayback);

    // The right press opens the menu and lays no shape.
    choose(QStringLiteral("clkDeleteShapeShortcut"));
    dialogs().answer(DialogAnswer::Cancel);
    pressOnPage(faceOf(waveButton), Qt::RightButton);
    EXPECT_EQ(opened, QStringLiteral("clkShapes"));
    EXPECT_EQ(openedTitle, QStringLiteral("Shapes Menu"));
    EXPECT_EQ(openedEntries, QStringList {QStringLiteral("Delete Shape Shortcut")});
    EXPECT_EQ(manager.getMaxSteps(desk().currentPlayback), stepsBefore);
    // Exactly one message shows that the press did nothing but ask; a right press that also laid
    // the shape could have reported more. The step count above checks the same from the playback's
    // side.
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_EQ(dialogs().messages().front(),
        QStringLiteral("Move the shape file to the trash?\n\n") + QDir::toNativeSeparators(wavePath()));
    EXPECT_TRUE(QFile::exists(wavePath())) << "cancelled: the file stays";

    choose(QStringLiteral("clkDeleteShapeShortcut"));
    dialogs().ok();
    // The button number is looked up again instead of reusing the one from the top of the test,
    // because it counts only as long as the page has not been rebuilt.
    pressOnPage(faceOf(buttonOf(QStringLiteral("Wave"))), Qt::RightButton);
    EXPECT_FALSE(QFile::exists(wavePath()));
    EXPECT_TRUE(QFile::exists(trash_.filePath(QStringLiteral("data/Trash/files/Wave.QSH"))));
    // The rebuilt page ends at slot 1: the create button at 0 and Circle at 1.
    EXPECT_EQ(pal.presetButtons->presetButtonUpper(), 1) << "the page was built again";
    EXPECT_EQ(pal.presetButtons->imgProperty[1]->Tag, QStringLiteral("Circle"));
}

TEST_F(EffectPagesRoadTest, ShapesPastTheRightEdgeStartANewRow)
{
    // The number is padded to two digits, so sorting by name keeps Sweep 02 ahead of Sweep 10.
    // With Circle and Wave the folder then holds 26 shapes, the upper number expected below. The
    // files must exist before the tab is clicked.
    for (int i = 1; i <= 24; ++i)
        ASSERT_TRUE(shapefile::writeShapeFile(
            programPath(QStringLiteral("Shapes/Sweep %1.QSH").arg(i, 2, 10, QLatin1Char('0'))), wave()));
    frmPalettes &pal = palette();
    click(pal.cmdMovements);
    ASSERT_EQ(pal.presetButtons->presetButtonUpper(), 26);
    // A new button starts at this edge at the latest, 1050 twips before the right end of the page.
    // The comparison below is strict, so a button that would start exactly on the edge still joins
    // the row.
    const int edge = pal.presetButtons->pageWidthTwips() - 1050;
    int rows = 1;
    for (int32_t i = 1; i <= pal.presetButtons->presetButtonUpper(); ++i) {
        const PresetLabel *previous = pal.presetButtons->imgProperty[size_t(i - 1)];
        const PresetLabel *label = pal.presetButtons->imgProperty[size_t(i)];
        // Each place follows from the button before it, beginning with the create button in slot
        // 0, so that one takes part in the first row. At 900 twips a button, one at 200 is
        // followed by one at 1100; past the edge the next goes back to 200 and down by 1050.
        const int beside = previous->Left() + previous->Width() + 150;
        SCOPED_TRACE(testing::Message() << "button " << i);
        if (beside > edge) {
            EXPECT_EQ(label->Left(), 200);
            EXPECT_EQ(label->Top(), previous->Top() + 1050);
            ++rows;
        } else {
            EXPECT_EQ(label->Left(), beside);
            EXPECT_EQ(label->Top(), previous->Top());
        }
    }
    // Makes sure the branch for a new row was really taken. On a page wide enough for all buttons
    // the loop would pass without testing a single break.
    EXPECT_GE(rows, 2) << "26 buttons 900 twips apart fill more than one row";
    expectButtonsInside(QStringLiteral("M FX, many shapes"));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-MFX-rows")));
}

TEST_F(EffectPagesRoadTest, TheRgbFxPageShowsTheProfilesWithTheirPictures)
{
    ASSERT_TRUE(QDir().mkpath(programPath(QStringLiteral("RGB"))));
    // Rainbow is written before Fire, yet Fire is expected on button 1: the page goes by name, not
    // by the order in which files appear. The content matters only when a button is pressed, and
    // these bytes are enough to list a profile.
    writeFile(programPath(QStringLiteral("RGB/Rainbow.QCP")), QByteArray("profile"));
    writeFile(programPath(QStringLiteral("RGB/Fire.QCP")), QByteArray("profile"));
    writePreview(programPath(QStringLiteral("images/RGB/Fire.bmp")), qRgb(220, 60, 0));
    frmPalettes &pal = palette();
    click(pal.cmdRGB);
    EXPECT_EQ(pal.cmdRGB->themeColor(), frmPalettes::kActiveTab);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    EXPECT_EQ(pal.presetButtons->imgProperty[0]->caption(), QStringLiteral("Create New  RGB-EFX"));
    ASSERT_TRUE(pal.presetButtons->Image1[0]->isVisible());
    EXPECT_EQ(pal.presetButtons->Image1[0]->toolTip(), QStringLiteral("Create NEW RGB-EFX"));
    ASSERT_EQ(pal.presetButtons->presetButtonUpper(), 2);
    const char *tags[] = {"Fire", "Rainbow"};
    for (int32_t i = 1; i <= 2; ++i) {
        const QString tag = QLatin1String(tags[i - 1]);
        SCOPED_TRACE(tags[i - 1]);
        const PresetLabel *label = pal.presetButtons->imgProperty[size_t(i)];
        EXPECT_EQ(label->Tag, tag);
        EXPECT_EQ(label->toolTip(), QStringLiteral("\\RGB\\") + tag);
        EXPECT_EQ(pal.presetButtons->Image1[size_t(i)]->toolTip(), QStringLiteral("\\RGB\\") + tag);
        EXPECT_EQ(label->caption(), QStringLiteral("\\RGB\\") + tag + QStringLiteral(".bmp"));
        EXPECT_TRUE(pal.presetButtons->shapeHighLight[size_t(i)]->isVisible());
    }
    EXPECT_TRUE(pal.presetButtons->Image1[1]->isVisible()) << "Fire's picture from images\\RGB";
    EXPECT_FALSE(pal.presetButtons->imgProperty[1]->isVisible());
    EXPECT_FALSE(pal.presetButtons->Image1[2]->isVisible()) << "Rainbow has no picture";
    EXPECT_TRUE(pal.presetButtons->imgProperty[2]->isVisible());
    EXPECT_EQ(pal.presetButtons->imgProperty[2]->foreColour(), 0xFFFFFF);
    EXPECT_EQ(pal.presetButtons->imgProperty[2]->backColour(), 0);
    expectButtonsInside(QStringLiteral("RGB FX"));
    expectReachable(&pal, QStringLiteral("frmPalettes, RGB FX"));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-RGBFX")));

    // A press runs the profile through the RGB editor without showing it; these files hold
    // no colour, so no step is written and nothing is said.
    pressOnPage(faceOf(1));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    // The press must have loaded the editor, since it is the editor that runs the profile.
    // isLoaded() is asked first because calling instance() might itself bring the form into being
    // and hide that the press had not.
    ASSERT_TRUE(frmRGBEditor::isLoaded());
    EXPECT_FALSE(frmRGBEditor::instance().isVisible());

    // The right press opens the RGB Menu.
    dialogs().clearRecord();
    choose(QString());
    pressOnPage(faceOf(2), Qt::RightButton);
    EXPECT_EQ(opened, QStringLiteral("clkRGBMenu"));
    EXPECT_EQ(openedTitle, QStringLiteral("RGB Menu"));
    EXPECT_EQ(openedEntries,
        (QStringList {QStringLiteral("Delete RGB Profile"), QStringLiteral("Edit RGB Profile"),
            QStringLiteral("View RGD Editor")}));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});

    // Its editing commands and the create button show the editor.
    for (const char *entry : {"clkEditRGBProfile", "clkShowRGBEditor"}) {
        // The editor is hidden before each command, so finding it visible afterwards proves that
        // this command showed it and not the round before.
        frmRGBEditor::instance().hide();
        dialogs().clearRecord();
        choose(QLatin1String(entry));
        pressOnPage(faceOf(2), Qt::RightButton);
        EXPECT_EQ(dialogs().messages(), std::vector<QString> {}) << entry;
        EXPECT_TRUE(frmRGBEditor::instance().isVisible()) << entry;
    }
    frmRGBEditor::instance().hide();
    dialogs().clearRecord();
    pressOnPage(pal.presetButtons->Image1[0]);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    EXPECT_TRUE(frmRGBEditor::instance().isVisible());
    frmRGBEditor::instance().hide();

    // "Delete RGB Profile" moves the profile to the trash after asking, and the page is
    // built again without it.
    dialogs().clearRecord();
    dialogs().ok();
    choose(QStringLiteral("clkDeleteRGBProfile"));
    // Button 2 is Rainbow. Once it is gone the upper number drops to 1 and Fire keeps its slot, so
    // numbers past the removed button must not be used any longer.
    pressOnPage(faceOf(2), Qt::RightButton);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral("Move the RGB profile to the trash?\n\n")
            + QDir::toNativeSeparators(programPath(QStringLiteral("RGB/Rainbow.QCP")))});
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("RGB/Rainbow.QCP"))));
    ASSERT_EQ(pal.presetButtons->presetButtonUpper(), 1);
    EXPECT_EQ(pal.presetButtons->imgProperty[1]->Tag, QStringLiteral("Fire"));
}

TEST_F(EffectPagesRoadTest, ThePadPagesShapeMenuListsTheTenReadyMadeShapes)
{
    frmPalettes &pal = palette();
    click(pal.cmdMisc1);
    JoystickPage *page = pal.joystickPage();
    ASSERT_NE(page, nullptr);
    ButtonPlus *menu = page->lstPrecaluculatedShapes;
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->text(), QStringLiteral("Select Shapes"));
    QStringList names;
    // The menu's items count from 1 up to and including itemCount(). Key and text are the same for
    // each, so a shape can be found by the name the operator reads; the names below are compared
    // letter by letter as the menu spells them.
    for (int i = 1; i <= menu->itemCount(); ++i) {
        EXPECT_EQ(menu->itemKey(i), menu->itemText(i));
        names << menu->itemText(i);
    }
    EXPECT_EQ(names,
        (QStringList {QStringLiteral("Circle"), QStringLiteral("Figure Eight"), QStringLiteral("Ballyhoo"),
            QStringLiteral("Verticle Line"), QStringLiteral("Horizontal Line"), QStringLiteral("Atomic"),
            QStringLiteral("Wiggle"), QStringLiteral("PingPong"), QStringLiteral("Diagonal"),
            QStringLiteral("Random")}));
    EXPECT_TRUE(page->txtStepShift->isVisible());
    EXPECT_EQ(page->txtStepShift->text(), QStringLiteral("1"));
    // The boxes of the shape frame with their labels, their first numbers and up-downs.
    const std::tuple<QLabel *, QLineEdit *, OffsetUpDown *, const char *, const char *> boxes[]
        = {{page->lblTotalSteps, page->txtTotalSteps, page->udTotalSteps, "Total Steps", "20"},
            {page->lblStepShift, page->txtStepShift, page->udStepShift, "Step Shift", "1"},
            {page->lblFixtureOffset, page->txtFixtureOffset, page->udFixtureOffset, "Fixture Offset", "1"}};
    for (const auto &[label, box, arrows, caption, text] : boxes) {
        EXPECT_TRUE(label->isVisible()) << caption;
        EXPECT_EQ(label->text(), QLatin1String(caption));
        EXPECT_EQ(box->text(), QLatin1String(text)) << caption;
        EXPECT_TRUE(arrows->isVisible()) << caption;
        EXPECT_EQ(arrows->value(), QString::fromLatin1(text).toInt()) << caption;
        // Side by side in the shape frame, above the 360 flip, nothing over another.
        EXPECT_LE(label->geometry().right(), box->geometry().left()) << caption;
        EXPECT_LE(box->geometry().right(), arrows->geometry().left()) << caption;
        EXPECT_LE(arrows->geometry().right(), page->frmShapeGenrator->width() - 1) << caption;
        EXPECT_LE(arrows->geometry().bottom(), page->command360Flip->geometry().top()) << caption;
    }
    EXPECT_LE(page->txtTotalSteps->geometry().bottom(), page->txtStepShift->geometry().top());
    EXPECT_LE(page->txtStepShift->geometry().bottom(), page->txtFixtureOffset->geometry().top());
    EXPECT_LE(page->command360Flip->geometry().bottom(), page->frmShapeGenrator->height() - 1);
    expectReachable(&pal, QStringLiteral("frmPalettes, Joystick"));
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Joystick-shapes")));
    // Filled again, the menu keeps one list and one answer per pick.
    pal.padShapes->fillPrecalculatedShapeMenu();
    EXPECT_EQ(menu->itemCount(), 10);
    // Item 3 is Ballyhoo, as items count from 1. Both washes are selected by SetUp, so the pick
    // lays a shape and does not end in a message.
    menu->pickItem(3);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    EXPECT_EQ(menu->text(), QStringLiteral("Ballyhoo"));
    const std::shared_ptr<EventCollection> events
        = frmPlayBackManager::instance().getMyEventCollection(desk().currentPlayback);
    ASSERT_TRUE(events);
    EXPECT_EQ(std::count_if(events->begin(), events->end(),
                  [](const auto &e) { return e->eventType == QLatin1String("shapes"); }),
        1)
        << "one pick, one shapes event";
}

// The Joystick page's ready-made shapes as the operator uses them: a shape picked from the
// "Select Shapes" menu runs on the current playback as a chase and the interface carries
// the heads round it; the width slider rebuilds it smaller; the Total Steps box rebuilds
// it with other steps and refuses a count that is none.
class PadShapesRoadTest : public EffectPagesRoadTest {
protected:
    // The base class has to finish first: it opens the desk, patches and selects the heads. Then
    // the Joystick page is brought up, so each test starts with the shape controls on screen.
    void SetUp() override
    {
        EffectPagesRoadTest::SetUp();
        click(palette().cmdMisc1);
        page = palette().joystickPage();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isVisible());
    }

    // The shape chosen in the menu the button opens, with a click on its entry.
    void pickShape(const QString &name)
    {
        ButtonPlus *menu = page->lstPrecaluculatedShapes;
        bool offered = false;
        int tries = 0;
        // The click on the button can be held inside the menu's own event loop until the menu
        // closes, so the entry cannot be picked after it. The timer runs in that loop and does the
        // picking. Unlike choose(), this drives the real pop-up and not the replaced runner.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!open) {
                // At 5 ms a try, 400 tries give the menu about two seconds to appear before the
                // poll gives up. The test then fails on the offered flag and does not poll on.
                if (++tries > 400)
                    poll.stop();
                return;
            }
            // Stopped before the screenshot and the click, as both may process events and would
            // otherwise let the timer call in again while the first call is still at work.
            poll.stop();
            saveWindowShot(open, roadShotName(QStringLiteral("frmPalettes-lstPrecaluculatedShapes")));
            for (QAction *a : open->actions()) {
                if (a->text() == name) {
                    offered = true;
                    chooseInOpenMenu(open, a);
                    return;
                }
            }
            // If the name is not in the list the menu must still be closed, or the click that
            // opened it might not return.
            open->close();
        });
        poll.start();
        click(menu);
        // Covers the case where no menu came up at all. The callback refers to local variables of
        // this function, so it must not be left running.
        poll.stop();
        QApplication::processEvents();
        ASSERT_TRUE(offered) << name.toStdString() << " was not offered";
    }

    // The "shapes" event of the current playback (none: nullptr).
    static std::shared_ptr<clsEvent> shapesEvent()
    {
        // The helper copes with a playback that has no event collection and returns null then, so
        // callers assert before they look inside. If several shapes events exist, the last one is
        // returned.
        const std::shared_ptr<EventCollection> events
            = frmPlayBackManager::instance().getMyEventCollection(desk().currentPlayback);
        std::shared_ptr<clsEvent> found;
        for (const auto &e : events ? *events : EventCollection {})
            if (e->eventType == QLatin1String("shapes"))
                found = e;
        return found;
    }

    // One channel over the current playback's steps.
    static std::vector<int32_t> stepLevels(int32_t channel)
    {
        // The length is asked of the playback, so the list follows a rebuild with another step
        // count. A playback without steps gives an empty list.
        std::vector<int32_t> out;
        for (int32_t s = 1; s <= frmPlayBackManager::instance().getMaxSteps(desk().currentPlayback); ++s)
            out.push_back(level(channel, s));
        return out;
    }
    static int32_t span(const std::vector<int32_t> &levels)
    {
        // For an empty list minmax_element returns the end twice, which must not be dereferenced;
        // hence the early 0. The span is the full swing, not the radius: levels from 87 to 167
        // give 80.
        if (levels.empty())
            return 0;
        const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
        return *high - *low;
    }

    // A drag of the slider's handle by the operator to the value's place on the groove.
    static void dragSlider(Slider *slider, int value)
    {
        const bool horizontal = slider->orientation() == Qt::Horizontal;
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->value();
        option.sliderValue = slider->value();
        // As QSlider draws itself: a vertical slider has its minimum at the bottom.
        option.upsideDown = horizontal ? slider->invertedAppearance() : !slider->invertedAppearance();
        const QRect handle
            = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        ASSERT_FALSE(handle.isEmpty());
        // The handle's leading edge travels only the slider's length less the handle's own, and
        // half a handle is added to reach its centre. For example, with a range of 0 to 255, a
        // slider 210 pixels wide and a 10 pixel handle, value 64 lies at 64 x 200 / 255 = 50, so
        // the pointer goes to 55.
        const int length = horizontal ? slider->width() - handle.width() : slider->height() - handle.height();
        const int along = QStyle::sliderPositionFromValue(
                              slider->minimum(), slider->maximum(), value, length, option.upsideDown)
            + (horizontal ? handle.width() : handle.height()) / 2;
        const QPoint from = handle.center();
        const QPoint to = horizontal ? QPoint(along, from.y()) : QPoint(from.x(), along);
        // Press, a move halfway, the move to the target, then the release, with events processed
        // between them, as a hand would do it. The checks stand before the release because sizing
        // is meant to last only as long as the handle is held.
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(slider, (from + to) / 2);
        QApplication::processEvents();
        QTest::mouseMove(slider, to);
        QApplication::processEvents();
        EXPECT_EQ(slider->value(), value) << "the handle is not where the drag went";
        EXPECT_TRUE(ShapeGeneratorWin::instance().sizingShape) << "the drag counts as sizing";
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
        QApplication::processEvents();
    }

    static void typeInto(QLineEdit *box, const QString &text)
    {
        // Selecting the old text lets the first key replace it. The keys go in one by one, so the
        // box passes through intermediate values: typing 12 shows 1 first, and whatever listens to
        // text changes sees both.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QApplication::processEvents();
    }

    JoystickPage *page = nullptr;
};

TEST_F(PadShapesRoadTest, APickedShapeRunsAsAChaseAndTheWidthSliderRebuildsIt)
{
    auto &manager = frmPlayBackManager::instance();
    DeskState &d = desk();
    dialogs().clearRecord();
    pickShape(QStringLiteral("Circle"));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    // Read after the pick, so the checks follow the playback the shape was laid into.
    const int32_t current = d.currentPlayback;
    EXPECT_EQ(page->lstPrecaluculatedShapes->text(), QStringLiteral("Circle"))
        << "the caption names the shape";
    ASSERT_EQ(manager.getMaxSteps(current), 20) << "Total Steps";
    EXPECT_TRUE(manager.getChaserFlag(current)) << "the shape runs";
    EXPECT_EQ(manager.returnChaseType(current), 1) << "Auto Trigger";
    // The whole swing (sizes 255) for both heads, on pan and on tilt.
    for (int c : {kPan1, kTilt1, kPan2, kTilt2})
        EXPECT_GE(span(stepLevels(c)), 200) << "channel " << c;
    const std::shared_ptr<clsEvent> event = shapesEvent();
    ASSERT_TRUE(event) << "no shapes event on the playback";
    EXPECT_EQ(event->eventName, QStringLiteral("Circle"));
    EXPECT_EQ(event->eventStepNumber, 1);
    EXPECT_EQ(event->eventFixtureNumbers, QStringLiteral("1,2,"));
    EXPECT_EQ(event->fixtureOffset, 1) << "the step shift";
    EXPECT_EQ(event->theXSize, 255);
    EXPECT_EQ(event->theYSize, 255);

    // The interface carries both heads round the circle, tick by tick of the test clock.
    std::set<int> pans;
    std::set<int> tilts;
    // Time passes only by the test clock: 300 ticks of 25 ms are 7.5 seconds. The sets keep
    // distinct levels in order, so the last element less the first is the range the head really
    // covered.
    for (int tick = 0; tick < 300; ++tick) {
        clock().advanceMs(25);
        const std::vector<int> frame = rig().tickAndRead(kTilt2);
        ASSERT_FALSE(frame.empty());
        pans.insert(frame[kPan1 - 1]);
        tilts.insert(frame[kTilt2 - 1]);
    }
    EXPECT_GE(pans.size(), 8u) << "the first head's pan did not go round";
    EXPECT_GE(tilts.size(), 8u) << "the second head's tilt did not go round";
    EXPECT_GE(*pans.rbegin() - *pans.begin(), 150);
    saveWindowShot(&palette(), roadShotName(QStringLiteral("frmPalettes-Joystick-Circle")));

    // The width slider to a quarter: the running shape is built again, narrower, in place.
    const std::vector<int32_t> tiltBefore = stepLevels(kTilt1);
    dragSlider(page->sizeX, 64);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    // The expected width is what the slider reports after the drag, not the 64 asked for, and all
    // later limits are derived from it. The limit of 100 makes sure the drag did take hold.
    const int width = page->sizeX->Value();
    ASSERT_LT(width, 100) << "the drag did not move the slider";
    EXPECT_FALSE(ShapeGeneratorWin::instance().sizingShape) << "the release ends the sizing";
    EXPECT_EQ(ShapeGeneratorWin::instance().shapeSizeX, width);
    EXPECT_TRUE(manager.getChaserFlag(d.currentPlayback)) << "still running";
    ASSERT_EQ(manager.getMaxSteps(d.currentPlayback), 20);
    for (int c : {kPan1, kPan2}) {
        // The span of the laid steps has to match the slider within two levels, room for rounding
        // on either side. With 64 that means a swing of 62 to 66. Tilt is checked separately
        // below, because narrowing pan must leave the height alone.
        EXPECT_LE(span(stepLevels(c)), width + 2) << "pan channel " << c;
        EXPECT_GE(span(stepLevels(c)), width - 2) << "pan channel " << c;
    }
    EXPECT_GE(span(stepLevels(kTilt1)), 200) << "the height stays";
    EXPECT_EQ(shapesEvent()->theXSize, width);
    // The playback's steps may be right while the output still runs the earlier ones, so the
    // narrower swing is measured at the interface too. At least four levels are required, as a
    // head standing still would meet the width limit as well.
    std::set<int> narrow;
    for (int tick = 0; tick < 200; ++tick) {
        clock().advanceMs(25);
        narrow.insert(rig().tickAndRead(kTilt2)[kPan1 - 1]);
    }
    EXPECT_LE(*narrow.rbegin() - *narrow.begin(), width + 2) << "the interface still swings wide";
    EXPECT_GE(narrow.size(), 4u) << "the narrow shape does not move";
    (void)tiltBefore;
}

TEST_F(PadShapesRoadTest, TotalStepsRebuildsTheShapeAndRefusesACountThatIsNone)
{
    auto &manager = frmPlayBackManager::instance();
    DeskState &d = desk();
    pickShape(QStringLiteral("Figure Eight"));
    ASSERT_EQ(manager.getMaxSteps(d.currentPlayback), 20);

    // Typed key by key, so the box holds 1 before it holds 12. Only the final state is checked:
    // twelve steps in the playback, in the generator and in the up-down.
    typeInto(page->txtTotalSteps, QStringLiteral("12"));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    EXPECT_EQ(manager.getMaxSteps(d.currentPlayback), 12);
    EXPECT_EQ(ShapeGeneratorWin::instance().shapeSteps, 12);
    EXPECT_TRUE(manager.getChaserFlag(d.currentPlayback)) << "the rebuilt shape runs";
    EXPECT_EQ(page->udTotalSteps->value(), 12) << "the up-down follows the box";
    for (int c : {kPan1, kTilt1})
        EXPECT_GE(span(stepLevels(c)), 150) << "channel " << c;

    // A count that is none changes nothing and says so; no step is written with 0.
    const std::vector<int32_t> pans = stepLevels(kPan1);
    const std::vector<int32_t> tilts = stepLevels(kTilt2);
    const auto refused = [](const QString &text) {
        return QStringLiteral(
            "Total Steps is a whole number from 1 to 712, not \"%1\": the shape is left as it "
            "is.")
            .arg(text);
    };
    dialogs().clearRecord();
    dialogs().ok();
    typeInto(page->txtTotalSteps, QStringLiteral("0"));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {refused(QStringLiteral("0"))});
    // These go in with setText(), which changes the box once and so brings one message each. Typed
    // by key, 713 would pass through the valid counts 7 and 71 and rebuild the shape on the way.
    // 713 is the first number above the allowed 712.
    for (const char *text : {"-3", "abc", "12.5", "713"}) {
        dialogs().clearRecord();
        dialogs().ok();
        page->txtTotalSteps->setText(QLatin1String(text));
        EXPECT_EQ(dialogs().messages(), std::vector<QString> {refused(QLatin1String(text))}) << text;
    }
    dialogs().clearRecord();
    page->txtTotalSteps->clear(); // the operator retyping: no answer yet
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    EXPECT_EQ(manager.getMaxSteps(d.currentPlayback), 12);
    EXPECT_EQ(stepLevels(kPan1), pans);
    EXPECT_EQ(stepLevels(kTilt2), tilts);
    EXPECT_TRUE(manager.getChaserFlag(d.currentPlayback));

    // The up arrow beside the box steps it from what it shows.
    page->txtTotalSteps->setText(QStringLiteral("12"));
    clickOffsetUp(page->udTotalSteps);
    EXPECT_EQ(page->txtTotalSteps->text(), QStringLiteral("13"));
    EXPECT_EQ(manager.getMaxSteps(d.currentPlayback), 13);
}

TEST_F(PadShapesRoadTest, StepShiftAndFixtureOffsetMoveTheSecondHeadAlongTheShape)
{
    auto &manager = frmPlayBackManager::instance();
    DeskState &d = desk();
    pickShape(QStringLiteral("Circle"));
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();

    // How many steps the second head runs ahead of the first on pan and tilt together:
    // the rotation r with head2(s) = head1(s + r); -1 when there is none.
    const auto lead = [] {
        // All four lists have the same length, since they are read from one playback. Trying
        // rotations from 0 upwards yields the smallest that fits, and pan and tilt have to fit
        // with the same one, so heads that are only alike on one axis do not count.
        const std::vector<int32_t> p1 = stepLevels(kPan1);
        const std::vector<int32_t> t1 = stepLevels(kTilt1);
        const std::vector<int32_t> p2 = stepLevels(kPan2);
        const std::vector<int32_t> t2 = stepLevels(kTilt2);
        const int n = int(p1.size());
        for (int r = 0; r < n; ++r) {
            bool all = true;
            for (int s = 0; s < n && all; ++s)
                all = p2[size_t(s)] == p1[size_t((s + r) % n)] && t2[size_t(s)] == t1[size_t((s + r) % n)];
            if (all)
                return r;
        }
        return -1;
    };
    // steps, step shift, fixture offset: the second head's lead.
    struct Row {
        const char *steps;
        const char *shift;
        const char *offset;
        int lead;
    };
    // With 12 steps and shift 3 the second head's step 1 is the first head's step 4, and its step
    // 12 wraps round to step 3. In the last row the fixture offset of 2 puts both heads on the
    // same step, so the lead is 0 although the shift is 5.
    const Row rows[] = {{"20", "1", "1", 1}, {"20", "5", "1", 5}, {"12", "3", "1", 3}, {"20", "5", "2", 0}};
    for (const Row &row : rows) {
        page->txtFixtureOffset->setText(QLatin1String(row.offset));
        page->txtTotalSteps->setText(QLatin1String(row.steps));
        // The shift is entered last, and the checks wait until all three boxes are set: the states
        // in between mix this row's numbers with those of the row before.
        typeInto(page->txtStepShift, QLatin1String(row.shift));
        EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
        EXPECT_EQ(generator.ShiftTxt->text(), QLatin1String(row.shift));
        EXPECT_EQ(generator.Offsettxt->text(), QLatin1String(row.offset));
        ASSERT_EQ(manager.getMaxSteps(d.currentPlayback), QString::fromLatin1(row.steps).toInt());
        EXPECT_EQ(lead(), row.lead) << row.steps << " steps, shift " << row.shift << ", offset "
                                    << row.offset;
        // The event's fixtureOffset holds the step shift, not the number from the Fixture Offset
        // box. Rows in which the two differ, such as shift 5 with offset 1, would show a mix-up.
        EXPECT_EQ(shapesEvent()->fixtureOffset, QString::fromLatin1(row.shift).toInt());
        EXPECT_TRUE(manager.getChaserFlag(d.currentPlayback));
    }
    // The up-downs step their boxes.
    clickOffsetUp(page->udStepShift);
    EXPECT_EQ(page->txtStepShift->text(), QStringLiteral("6"));
    EXPECT_EQ(generator.ShiftTxt->text(), QStringLiteral("6"));
    clickOffsetUp(page->udFixtureOffset);
    EXPECT_EQ(page->txtFixtureOffset->text(), QStringLiteral("3"));
    EXPECT_EQ(generator.Offsettxt->text(), QStringLiteral("3"));
}

TEST_F(PadShapesRoadTest, TheWatchdogEndsASizingWhoseReleaseNeverCame)
{
    frmPalettes &pal = palette();
    EXPECT_FALSE(pal.padShapes->tmrRelease.isActive()) << "no drag: nothing to watch";
    EXPECT_EQ(pal.padShapes->tmrRelease.interval(), 250);
    pickShape(QStringLiteral("Wiggle"));
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    // A press on the handle and a move; the release is lost.
    page->sizeY->dragStart();
    EXPECT_TRUE(generator.sizingShape);
    EXPECT_TRUE(pal.padShapes->tmrRelease.isActive());
    page->sizeY->scrollTo(100);
    EXPECT_EQ(generator.shapeSizeY, 100);
    // The timer's routine is called by hand and the time comes from the test clock, so nothing
    // here waits for the real 250 ms interval. What counts is the time since the last change:
    // after 100 ms the sizing goes on, after 200 ms it is ended.
    clock().advanceMs(100);
    pal.padShapes->tmrRelease_Timer();
    EXPECT_TRUE(generator.sizingShape) << "0.1 s after the last change";
    clock().advanceMs(100);
    pal.padShapes->tmrRelease_Timer();
    EXPECT_FALSE(generator.sizingShape) << "0.2 s after the last change";
    EXPECT_FALSE(pal.padShapes->tmrRelease.isActive()) << "the drag is over: the watchdog rests";

    // A stopped playback: moving the slider changes nothing but the slider.
    frmPlayBackManager::instance().stopLoadedSequence(static_cast<int16_t>(desk().currentPlayback));
    ASSERT_FALSE(frmPlayBackManager::instance().getChaserFlag(desk().currentPlayback));
    page->sizeY->scrollTo(200);
    EXPECT_EQ(generator.shapeSizeY, 100);
}

TEST_F(PadShapesRoadTest, DraggingTheCentreCrossMovesTheRunningShapeAndPlusCentresIt)
{
    frmPalettes &pal = palette();
    ShapeGeneratorWin &generator = ShapeGeneratorWin::instance();
    pickShape(QStringLiteral("Circle"));
    // Both sizes are cut to 100, about 50 levels either side of the centre. At full size a shape
    // moved off the middle would run into 0 or 255, and the midpoint of its levels would no longer
    // be its centre.
    dragSlider(page->sizeX, 100);
    dragSlider(page->sizeY, 100);
    const auto middle = [](int32_t channel) {
        // The midpoint of the lowest and highest level, rounded down, which is one reason for the
        // tolerance of 2 in the comparisons. It needs at least one step, as there is nothing to
        // dereference in an empty list.
        const std::vector<int32_t> levels = stepLevels(channel);
        const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
        return (*low + *high) / 2;
    };

    // A right drag from the cross to the left and down: pan up, tilt down.
    JoystickPad *pad = page->frmJoystick;
    // The cross is kept in twips and the mouse works in pixels, so 15 twips are divided out here
    // and multiplied in again below.
    const QPoint from(page->centerImage.center().x() / 15, page->centerImage.center().y() / 15);
    const QPoint to(pad->width() / 4, 3 * pad->height() / 4);
    // The pointer's place is turned into twips and reduced by 150 before it goes to
    // centreOfCross() with the pad's size. On a pad 200 pixels wide the target is pixel 50, which
    // hands in 50 x 15 - 150 = 600 out of 3000.
    const int32_t wantX = palettemotion::centreOfCross(to.x() * 15 - 150, pad->width() * 15);
    const int32_t wantY = palettemotion::centreOfCross(to.y() * 15 - 150, pad->height() * 15);
    // Guards the test itself: the target must lie well away from the middle 127 on both axes, or a
    // centre that never moved could pass. Pan runs against the pad, so going left raises it.
    ASSERT_GT(wantX, 170);
    ASSERT_LT(wantY, 90);
    QTest::mousePress(pad, Qt::RightButton, Qt::NoModifier, from);
    EXPECT_TRUE(generator.movingCenter);
    QTest::mouseMove(pad, (from + to) / 2);
    QApplication::processEvents();
    QTest::mouseMove(pad, to);
    QApplication::processEvents();
    EXPECT_EQ(pad->cursor().shape(), Qt::SizeAllCursor);
    QTest::mouseRelease(pad, Qt::RightButton, Qt::NoModifier, to);
    QApplication::processEvents();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    EXPECT_FALSE(generator.movingCenter);
    // Generator and page each keep a flag for the move, and both have to fall with the release.
    EXPECT_FALSE(page->movingCenter);
    EXPECT_EQ(pad->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(pal.padShapes->shapeCentreX, wantX);
    EXPECT_EQ(pal.padShapes->shapeCentreY, wantY);
    EXPECT_NEAR(page->centerImage.center().x(), to.x() * 15, 20) << "the cross follows the pointer";
    EXPECT_NEAR(page->centerImage.center().y(), to.y() * 15, 20);
    // Both heads now circle around the new centre, as small as the sliders say.
    for (const int c : {kPan1, kPan2})
        EXPECT_NEAR(middle(c), wantX, 2) << "pan channel " << c;
    for (const int c : {kTilt1, kTilt2})
        EXPECT_NEAR(middle(c), wantY, 2) << "tilt channel " << c;
    EXPECT_LE(span(stepLevels(kPan1)), 102);
    ASSERT_TRUE(shapesEvent());
    EXPECT_EQ(shapesEvent()->xCenter, wantX);
    EXPECT_EQ(shapesEvent()->yCenter, wantY);
    saveWindowShot(&pal, roadShotName(QStringLiteral("frmPalettes-Joystick-centre-moved")));

    // "+" puts the centre back in the middle and the running shape with it.
    click(page->lstCenter);
    for (const int c : {kPan1, kTilt1})
        EXPECT_NEAR(middle(c), 127, 2) << "channel " << c;
    EXPECT_NEAR(page->centerImage.center().x(), pad->width() * 15 / 2, 20);

    // A right press whose release never comes: the watchdog ends the centre move.
    QTest::mousePress(pad, Qt::RightButton, Qt::NoModifier, from);
    ASSERT_TRUE(page->movingCenter);
    EXPECT_TRUE(pal.padShapes->tmrRelease.isActive());
    clock().advanceMs(100);
    pal.padShapes->tmrRelease_Timer();
    EXPECT_TRUE(generator.movingCenter) << "0.1 s after the press";
    clock().advanceMs(100);
    pal.padShapes->tmrRelease_Timer();
    EXPECT_FALSE(generator.movingCenter) << "0.2 s after the press";
    EXPECT_FALSE(page->movingCenter);
    EXPECT_FALSE(pal.padShapes->tmrRelease.isActive());
    // The release arrives after the watchdog has already ended the move. Sending it also leaves no
    // mouse button held down for what follows.
    QTest::mouseRelease(pad, Qt::RightButton, Qt::NoModifier, from);
}

TEST_F(PadShapesRoadTest, InLiveModeThePickRunsOnTheLivePlayback)
{
    auto &manager = frmPlayBackManager::instance();
    DeskState &d = desk();
    frmPalettes &pal = palette();
    // Live mode hands over only once some playback holds steps.
    pickShape(QStringLiteral("Circle"));
    ASSERT_EQ(manager.getMaxSteps(d.currentPlayback), 20);

    // Live mode on from the LIVE! page, then the next shape from the Joystick page.
    click(pal.cmdMisc4);
    pressOnPage(pal.presetButtons->Image1[0]);
    ASSERT_TRUE(pal.liveMode);
    // Back to the Joystick page, since the LIVE! page has replaced it and pickShape() needs the
    // menu button on screen.
    click(pal.cmdMisc1);
    dialogs().clearRecord();
    pickShape(QStringLiteral("Diagonal"));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    // Read only after the pick, as laying a shape in live mode can make another playback the
    // current one. shapesEvent() and stepLevels() follow the current playback too, so the checks
    // below look at the live one.
    const int32_t live = d.currentPlayback;
    frmPlayBackControl *window = manager.playbackWithNumber(live);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->iAmLivePlayback) << "the shape did not go to a live playback";
    EXPECT_EQ(manager.getPlaybackAlias(live), QStringLiteral("Diagonal"));
    EXPECT_TRUE(manager.getChaserFlag(live));
    EXPECT_EQ(manager.getMaxSteps(live), 20);
    ASSERT_TRUE(shapesEvent());
    EXPECT_EQ(shapesEvent()->eventName, QStringLiteral("Diagonal"));
    // The diagonal swings pan and tilt together.
    EXPECT_GE(span(stepLevels(kPan1)), 150);
    EXPECT_GE(span(stepLevels(kTilt1)), 150);
}

TEST_F(PadShapesRoadTest, WithNoFixtureSelectedAPickSaysSoAndChangesNothing)
{
    auto &manager = frmPlayBackManager::instance();
    DeskState &d = desk();
    // Taken before the selection is dropped, so the final comparison shows that the refused pick
    // neither added nor removed steps.
    const int32_t steps = manager.getMaxSteps(d.currentPlayback);
    clickAt(&fixture::instance(), QPoint(0, 0)); // a click beside the icons drops the selection
    // The premise of the test: were the first wash still selected, the pick would lay a shape and
    // the failures below would point to the wrong cause.
    ASSERT_FALSE(fixture::instance().Flable[1].isSelected());
    dialogs().clearRecord();
    dialogs().ok();
    pickShape(QStringLiteral("Circle"));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {shapesteps::kNoFixturesSelected});
    // The button goes on showing its opening text. A caption naming Circle would tell the operator
    // that a shape is running when none was laid.
    EXPECT_EQ(page->lstPrecaluculatedShapes->text(), QStringLiteral("Select Shapes"));
    EXPECT_EQ(manager.getMaxSteps(d.currentPlayback), steps);
    EXPECT_FALSE(manager.getChaserFlag(d.currentPlayback));
}

} // namespace
} // namespace quill::test
