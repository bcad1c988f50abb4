// The control palette's page rules without a window: where buttons go in the rows, the
// face a caption gives, which presets apply to the selection, the stored button places
// and their file, the drag grid, the slider's percentage, the page's file list and what a
// press does on each page with each mouse button.
#include "palettes/model/PresetPageModel.h"

#include "core/IniWriteBehind.h"
#include "core/miscGlobalFunctions.h"
#include "support/CoreDeskFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <set>

namespace quill::test {
namespace {

using namespace presetpage;

class PresetPageModelTest : public CoreDeskFixture { };

TEST_F(PresetPageModelTest, ButtonsGoBesideTheOneBeforeAndWrapAtTheWindowsRightPart)
{
    struct Case {
        Place previous;
        int width;
        int window;
        Place expected;
    };
    const Case cases[] = {
        // Beside: 150 twips after the previous button's right edge.
        {{203, 1065}, 750, 8415, {1103, 1065}},
        // 7,265 is not past 8,415 - 1,050 = 7,365: still in the row ...
        {{6365, 1065}, 750, 8415, {7265, 1065}},
        // ... 8,165 is: a new row at Left 200, 1,050 lower.
        {{7265, 1065}, 750, 8415, {200, 2115}},
        // Exactly at the limit stays in the row.
        {{6465, 2115}, 750, 8415, {7365, 2115}},
        // A window too narrow for a second button puts every one in a row of its own.
        {{200, 1065}, 750, 1500, {200, 2115}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.previous.left << "," << c.previous.top << " in " << c.window);
        EXPECT_EQ(nextInRow(c.previous, c.width, c.window), c.expected);
    }
    // The first preset: beside the create-new button, or below it on the Color page.
    EXPECT_EQ(firstPresetPlace({203, 1065}, 750, 8415, false), (Place {1103, 1065}));
    EXPECT_EQ(firstPresetPlace({203, 1065}, 750, 8415, true), (Place {200, 2115}));
}

TEST_F(PresetPageModelTest, TheFaceFollowsTheCaption)
{
    const QString images = programPath(QStringLiteral("images"));
    writeFile(images + QStringLiteral("/Gobo3.bmp"), QByteArray("BM"));
    writeFile(images + QStringLiteral("/lamp.ICO"), QByteArray("ico"));
    writeFile(images + QStringLiteral("/Shapes/Circle.bmp"), QByteArray("BM"));
    struct Case {
        const char *caption;
        FaceKind kind;
        int32_t colour;
        bool icon;
        const char *file; // below images, for a picture
    };
    const Case cases[] = {
        {"", FaceKind::Unchanged, 0, false, nullptr},
        // A colour number: a plain field of that colour (16711680 is blue).
        {"16711680", FaceKind::Colour, 16711680, false, nullptr},
        {"255", FaceKind::Colour, 255, false, nullptr},
        // Ends in digits but is no number: the face stays as it was.
        {"Lee 1234", FaceKind::Unchanged, 0, false, nullptr},
        // A picture of the images folder, found without regard to case.
        {"gobo3.BMP", FaceKind::Picture, 0, false, "Gobo3.bmp"},
        {"lamp.ico", FaceKind::Picture, 0, true, "lamp.ICO"},
        // Missing: the picture stays hidden and the label keeps its colours.
        {"missing.bmp", FaceKind::MissingPicture, 0, false, nullptr},
        // A folder in the caption never leads out of the images folder.
        {"..\\..\\Gobo3.bmp", FaceKind::Picture, 0, false, "Gobo3.bmp"},
        // The folders of a caption below the images folder: a shape's preview.
        {"\\Shapes\\Circle.bmp", FaceKind::Picture, 0, false, "Shapes/Circle.bmp"},
        {"..\\..\\Shapes\\Circle.bmp", FaceKind::Picture, 0, false, "Shapes/Circle.bmp"},
        {"Deep Red", FaceKind::Text, 0, false, nullptr},
        {"Preset 1", FaceKind::Text, 0, false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        const Face face = faceOf(QString::fromLatin1(c.caption), images);
        EXPECT_EQ(face.kind, c.kind);
        EXPECT_EQ(face.colour, c.colour);
        EXPECT_EQ(face.icon, c.icon);
        if (c.file)
            EXPECT_EQ(QFileInfo(face.pictureFile).canonicalFilePath(),
                QFileInfo(images + u'/' + QLatin1String(c.file)).canonicalFilePath());
        else
            EXPECT_TRUE(face.pictureFile.isEmpty());
    }
}

TEST_F(PresetPageModelTest, APresetAppliesWhenTheSelectionLiesInItsList)
{
    struct Case {
        const char *list;
        const char *name;
        std::set<int32_t> selected;
        std::set<int32_t> mixers;
        bool applies;
    };
    const Case cases[] = {
        // No selection: nothing applies.
        {" 1, 2,", "Red", {}, {}, false},
        // One selected fixture in the list, one unselected in it: applies.
        {" 1, 2,", "Red", {1}, {}, true},
        // A selected fixture outside the list hides it.
        {" 1, 2,", "Red", {1, 3}, {}, false},
        // A colour number shows for a selected colour mixer, even outside the list ...
        {" 1,", "255", {4}, {4}, true},
        // ... unless the number is black ...
        {" 1,", "0", {4}, {4}, false},
        // ... or is not written as a plain number.
        {" 1,", "0255", {4}, {4}, false},
        // The lowest selected fixture decides last: a mixer below an outsider lets the
        // colour show, an outsider below the mixer hides it.
        {" 9,", "65280", {2, 5}, {2}, true},
        {" 9,", "65280", {2, 5}, {5}, false},
        // The list stops at its first entry outside 1..fixtureCount.
        {" 1, 0, 3,", "Red", {3}, {}, false},
        {" 1, 12, 3,", "Red", {3}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << " / " << c.name);
        Selection s;
        s.fixtureCount = 10;
        s.isSelected = [&c](int32_t f) { return c.selected.count(f) > 0; };
        s.mixesColour = [&c](int32_t f) { return c.mixers.count(f) > 0; };
        EXPECT_EQ(presetApplies(QString::fromLatin1(c.list), QString::fromLatin1(c.name), s), c.applies);
    }
}

TEST_F(PresetPageModelTest, StoredPlacesGoToThePagesFolderAndComeBack)
{
    const QString file = pageSettingsFile(
        programPath(QString()), QStringLiteral("C:\\Shows\\Gig.QCF"), QStringLiteral("Color"));
    EXPECT_EQ(QDir::cleanPath(file),
        QDir::cleanPath(programPath(QStringLiteral("Palettes/Gig/Color/presetPageSetting.ini"))));
    float top = -1;
    float left = -1;
    EXPECT_FALSE(readPresetPosition(file, QStringLiteral("Deep Red"), top, left)) << "nothing stored yet";

    // The category's folder stands before its page shows a button.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    savePresetPosition(file, QStringLiteral("Deep Red"), 1080, 2664);
    ASSERT_TRUE(readPresetPosition(file, QStringLiteral("Deep Red"), top, left));
    EXPECT_EQ(top, 1080);
    EXPECT_EQ(left, 2664);
    // "x" holds the Top and "y" the Left, as the desk has always kept them.
    iniWriteBehind().flushAll();
    const QString text = QString::fromLatin1(readFile(file));
    EXPECT_TRUE(text.contains(QStringLiteral("[Deep Red]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("x=1080"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("y=2664"))) << text.toStdString();

    // One coordinate 0: no stored place; a value that is no number: none either, and the
    // other presets keep theirs.
    writeFile(file, QByteArray("[A]\r\nx=0\r\ny=500\r\n[B]\r\nx=abc\r\ny=500\r\n[C]\r\nx=-72\r\ny=144\r\n"));
    EXPECT_FALSE(readPresetPosition(file, QStringLiteral("A"), top, left));
    EXPECT_FALSE(readPresetPosition(file, QStringLiteral("B"), top, left));
    ASSERT_TRUE(readPresetPosition(file, QStringLiteral("C"), top, left));
    EXPECT_EQ(top, -72);
    EXPECT_EQ(left, 144);
    // Places as a single prints them, seven significant digits at most, and never with an
    // exponent, which a reader of digits would take for another place.
    struct Place {
        float value;
        const char *stored;
    };
    const Place places[] = {
        {1234567.0f, "1234567"},
        {15000000.0f, "15000000"},
        {1234.5678f, "1234.568"},
        {0.000125f, "0.000125"},
        {-30.0f, "-30"},
    };
    for (const Place &p : places) {
        SCOPED_TRACE(p.stored);
        savePresetPosition(file, QStringLiteral("Far"), p.value, 144);
        EXPECT_EQ(miscGlobalFunctions::readIniString(file, QStringLiteral("Far"), QStringLiteral("x"), {}),
            QLatin1String(p.stored));
        ASSERT_TRUE(readPresetPosition(file, QStringLiteral("Far"), top, left));
        EXPECT_FLOAT_EQ(top, QString::fromLatin1(p.stored).toFloat());
    }

    // A name that cannot be a section is never stored.
    savePresetPosition(file, QStringLiteral("Bad]Name"), 100, 100);
    EXPECT_FALSE(QString::fromLatin1(readFile(file)).contains(QStringLiteral("Bad")));

    EXPECT_EQ(QDir::cleanPath(tabNamesFile(programPath(QString()), QStringLiteral("Gig.QCF"))),
        QDir::cleanPath(programPath(QStringLiteral("Palettes/Gig/presets.ini"))));
}

TEST_F(PresetPageModelTest, DragGridPercentageAndFileList)
{
    // 72 twips for 0.05 inch; a remainder of exactly 36 goes up.
    EXPECT_EQ(snapToGrid(0, 0.05), 0);
    EXPECT_EQ(snapToGrid(35, 0.05), 0);
    EXPECT_EQ(snapToGrid(36, 0.05), 72);
    EXPECT_EQ(snapToGrid(1000, 0.05), 1008);
    EXPECT_EQ(snapToGrid(1043, 0.05), 1008);
    EXPECT_EQ(snapToGrid(1043.9, 0.05), 1080) << "rounded to 1044 first: a remainder of 36";

    EXPECT_EQ(percentText(128, 128, 191), QStringLiteral("0%"));
    EXPECT_EQ(percentText(191, 128, 191), QStringLiteral("100%"));
    EXPECT_EQ(percentText(1, 0, 8), QStringLiteral("12%")); // 12.5 to the even 12
    EXPECT_EQ(percentText(3, 0, 8), QStringLiteral("38%")); // 37.5 to the even 38
    EXPECT_EQ(percentText(5, 5, 5), QStringLiteral("100%")) << "a single value divides by nothing";

    const QString folder = programPath(QStringLiteral("Palettes/Gig/Gobo"));
    for (const char *name : {"b.USF", "A.usf", "c.txt", "presetPageSetting.ini", "C.USF"})
        writeFile(folder + u'/' + QLatin1String(name), QByteArray("x"));
    EXPECT_EQ(presetFiles(folder), (QStringList {"A.usf", "b.USF", "C.USF"}));
    EXPECT_EQ(presetFiles(programPath(QStringLiteral("Palettes/Gig/Missing"))), QStringList {});
}

TEST_F(PresetPageModelTest, APressDoesWhatItsPageAndButtonSay)
{
    constexpr int L = 1;
    constexpr int R = 2;
    constexpr int M = 4;
    using S = Step;
    struct Case {
        Page page;
        int index;
        int button;
        std::vector<Step> label;
        std::vector<Step> picture;
    };
    const Case cases[] = {
        // Button 0: the page's create-new action with any button; a right press on its
        // picture opens the page's menu first.
        {Page::Preset, 0, L, {S::AddPreset}, {S::AddPreset}},
        {Page::Preset, 0, R, {S::AddPreset}, {S::PresetMenu, S::AddPreset}},
        {Page::Preset, 0, M, {S::AddPreset}, {S::AddPreset}},
        {Page::Groups, 0, R, {S::CreateGroup}, {S::CreateGroup}},
        {Page::MovementFx, 0, L, {S::ShowShapeGenerator}, {S::ShowShapeGenerator}},
        {Page::MovementFx, 0, R, {S::ShowShapeGenerator}, {S::ShapesMenu, S::ShowShapeGenerator}},
        {Page::RgbFx, 0, R, {S::EditRgbProfile}, {S::RgbMenu, S::EditRgbProfile}},
        {Page::Live, 0, R, {S::SwitchLiveMode}, {S::SwitchLiveMode}},
        // A preset: highlights released and the slider shown by the label, then applied or
        // its menu; the picture applies without slider and opens its menu for the right
        // button only.
        {Page::Preset, 3, L, {S::ReleaseHighlights, S::ShowAdjustSlider, S::ApplyPreset}, {S::ApplyPreset}},
        {Page::Preset, 3, R, {S::ReleaseHighlights, S::ShowAdjustSlider, S::PresetMenu}, {S::PresetMenu}},
        {Page::Preset, 3, M, {S::ReleaseHighlights, S::ShowAdjustSlider, S::PresetMenu}, {}},
        {Page::Groups, 2, L, {S::SelectGroup}, {S::SelectGroup}},
        {Page::Groups, 2, R, {S::GroupsMenu}, {}},
        {Page::MovementFx, 1, L, {S::ApplyShape}, {S::ApplyShape}},
        {Page::MovementFx, 1, M, {S::ShapesMenu}, {}},
        {Page::RgbFx, 1, L, {S::ApplyRgbProfile}, {S::ApplyRgbProfile}},
        {Page::RgbFx, 1, R, {S::RgbMenu}, {S::RgbMenu}},
        // A live playback is cleared by any press on its label, by a left one on its
        // picture.
        {Page::Live, 1, L, {S::ClearLivePlayback}, {S::ClearLivePlayback}},
        {Page::Live, 1, R, {S::ClearLivePlayback}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            testing::Message() << "page " << int(c.page) << " button " << c.index << " mouse " << c.button);
        EXPECT_EQ(labelPressSteps(c.page, c.index, c.button), c.label);
        EXPECT_EQ(picturePressSteps(c.page, c.index, c.button), c.picture);
    }
}

} // namespace
} // namespace quill::test
