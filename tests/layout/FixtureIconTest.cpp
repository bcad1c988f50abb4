#include "layout/FixtureIcon.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"
#include "support/DeskFixture.h"
#include "support/Sanitizers.h"

#include <QFile>
#include <QImage>

#include <malloc.h>
#include <vector>

namespace quill::test {
namespace {

class FixtureIconTest : public DeskFixture {
protected:
    // A small picture file in the program folder.
    QString pictureFile(const QString &name)
    {
        const QString path = programPath(QStringLiteral("images/") + name);
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::white);
        EXPECT_TRUE(img.save(path, "PNG"));
        return path;
    }
    static void expectDesignGeometry(const FixtureIcon &icon)
    {
        for (int k = 0; k < FixtureIcon::kChildCount; ++k) {
            const auto child = static_cast<FixtureIcon::Child>(k);
            const iconControlRecord &r = FixtureIcon::records()[size_t(k)];
            const IconChild &c = icon.child(child);
            EXPECT_EQ(c.Left, r.Left) << r.Name.toStdString();
            EXPECT_EQ(c.Width, r.Width) << r.Name.toStdString();
        }
    }
};

TEST_F(FixtureIconTest, IntensityCaptionIsTheLevelAsAWholePercentage)
{
    const std::vector<std::pair<int32_t, QString>> cases = {{0, "0%"}, {1, "0%"}, {2, "1%"}, {3, "1%"},
        {128, "50%"}, {191, "75%"}, {254, "100%"}, {255, "100%"},
        // Past a channel's range, as a corrupt level would be.
        {256, "100%"}, {300, "118%"}, {-3, "-1%"}};
    FixtureIcon icon;
    EXPECT_EQ(icon.intensityCaption(), "0");
    for (const auto &[level, caption] : cases) {
        icon.changeDimmerValue(level);
        EXPECT_EQ(icon.intensityCaption(), caption) << level;
    }
}

TEST_F(FixtureIconTest, GoboFollowsTheFileAndTheShutter)
{
    const QString gobo = pictureFile(QStringLiteral("gobo1.png"));
    const QString missing = programPath(QStringLiteral("images/none.png"));

    // A missing file clears and hides the picture whatever the shutter.
    for (bool open : {false, true}) {
        FixtureIcon icon;
        icon.setShutterState(open);
        ASSERT_TRUE(icon.changeGobo(missing));
        EXPECT_FALSE(icon.child(FixtureIcon::imgGobo).Visible) << open;
        EXPECT_FALSE(icon.hasGoboPicture()) << open;
        EXPECT_TRUE(icon.goboPicture().isNull());
    }

    // With the shutter closed the picture is loaded but stays hidden until the shutter
    // opens...
    FixtureIcon icon;
    ASSERT_TRUE(icon.changeGobo(gobo));
    EXPECT_FALSE(icon.goboPicture().isNull());
    EXPECT_FALSE(icon.child(FixtureIcon::imgGobo).Visible);
    icon.setShutterState(true);
    EXPECT_TRUE(icon.child(FixtureIcon::imgGobo).Visible);
    // ... and closing it again hides the gobo but keeps the colour patch.
    icon.setShutterState(false);
    EXPECT_FALSE(icon.child(FixtureIcon::imgGobo).Visible);
    EXPECT_TRUE(icon.child(FixtureIcon::lblColor).Visible);

    // ... or until a resize pass, which shows every child.
    FixtureIcon resized;
    ASSERT_TRUE(resized.changeGobo(gobo));
    resized.changesize(2, 2);
    EXPECT_TRUE(resized.child(FixtureIcon::imgGobo).Visible);

    // A file that is no picture fails back to the caller and keeps the old picture.
    const QString bad = programPath(QStringLiteral("images/bad.png"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    EXPECT_FALSE(icon.changeGobo(bad));
    EXPECT_EQ(icon.goboPath(), gobo);
}

TEST_F(FixtureIconTest, UnchangedValuesRequestNoDrawing)
{
    struct CountingHost final : IconHost {
        int repaints = 0;
        bool anyFixturesHiglighted() const override { return false; }
        void iconChanged(const FixtureIcon &, IconPart) override { ++repaints; }
    } host;
    FixtureIcon icon;
    icon.host = &host;
    const int &repaints = host.repaints;
    icon.changeColor(0xFFFFFF); // the colour shown at start
    icon.changeDimmerValue(0);
    icon.changeDimmerValue(0);
    icon.changesize(1, 1);
    EXPECT_EQ(repaints, 1); // only "0" -> "0%"
    EXPECT_EQ(icon.paintRequests, 1u);
    icon.changeColor(0x0000FF);
    EXPECT_EQ(icon.fillColour(), 0x0000FFu);
    EXPECT_EQ(repaints, 2);
    EXPECT_EQ(icon.GetColor(), 0x404040u); // the patch's back colour, not the one shown
}

TEST_F(FixtureIconTest, AnIconKeepsItsOwnStateOnly)
{
    // A pixel show patches thousands of fixtures, each with its icon: the children's places
    // are the design's at the icon's scale, never stored per icon.
    static_assert(sizeof(FixtureIcon) <= 144);
    FixtureIcon icon;
    icon.changesize(2, 2);
    icon.changesize(0.6, 0.6); // too small a font to read keeps the one before
    for (int k = 0; k < FixtureIcon::kChildCount; ++k) {
        const iconControlRecord &r = FixtureIcon::records()[size_t(k)];
        const IconChild c = icon.child(static_cast<FixtureIcon::Child>(k));
        EXPECT_EQ(c.Left, qRound(r.Left * 0.6)) << k;
        EXPECT_EQ(c.Height, qRound(r.Height * 0.6)) << k;
        EXPECT_FLOAT_EQ(c.FontSize, r.FontSize > 0 ? 16.0f : 0.0f) << k;
    }
}

TEST_F(FixtureIconTest, PixelModeIgnoresEveryDisplayOperation)
{
    const QString gobo = pictureFile(QStringLiteral("gobo2.png"));
    FixtureIcon icon;
    icon.placeInMatrixPixelMode();
    EXPECT_TRUE(icon.pixelMode());
    for (FixtureIcon::Child c : {FixtureIcon::lblFixtureName, FixtureIcon::imgFixtureIcon,
             FixtureIcon::imgGobo, FixtureIcon::lblIntensity})
        EXPECT_FALSE(icon.child(c).Visible);
    const uint64_t before = icon.paintRequests;
    icon.changeColor(0x00FF00);
    icon.changeGobo(gobo);
    icon.changeDimmerValue(255);
    icon.setShutterState(true);
    icon.changesize(2, 2);
    EXPECT_EQ(icon.fillColour(), 0xFFFFFFu);
    EXPECT_TRUE(icon.goboPicture().isNull());
    EXPECT_EQ(icon.intensityCaption(), "0");
    EXPECT_FALSE(icon.shutterOpen());
    EXPECT_DOUBLE_EQ(icon.x_size, 1.0);
    EXPECT_EQ(icon.Width, FixtureIcon::kWidth);
    EXPECT_EQ(icon.paintRequests, before);
}

TEST_F(FixtureIconTest, FrameColourIsSetByWhicheverOperationRanLast)
{
    FixtureIcon icon;
    icon.setHighlightMode(true);
    EXPECT_EQ(icon.frameColour(), FixtureIcon::kHighlightColour);
    EXPECT_TRUE(icon.getHighLight());
    icon.isWingHighLight(true);
    EXPECT_EQ(icon.frameColour(), FixtureIcon::kWingHighlightColour);
    icon.setSoloMode(true);
    EXPECT_EQ(icon.frameColour(), FixtureIcon::kSoloColour);
    EXPECT_EQ(icon.controlBackColour(), FixtureIcon::kSoloColour);
    EXPECT_TRUE(icon.soloMode);
    icon.setSoloMode(false);
    EXPECT_EQ(icon.frameColour(), FixtureIcon::kBlack);
    EXPECT_EQ(icon.controlBackColour(), FixtureIcon::kBlack);

    // The frame is already black: switching the highlight off changes nothing, so the
    // highlight state stays what it was.
    icon.setHighlightMode(false);
    EXPECT_TRUE(icon.getHighLight());
    icon.setHighlightMode(true);
    icon.setHighlightMode(false);
    EXPECT_FALSE(icon.getHighLight());
}

TEST_F(FixtureIconTest, WithTheControlWingOnlyTheWingHighlightedIconReadsSelected)
{
    DeskState &d = desk();
    tables::redimForMoreUniverses(d, 512);
    d.fixtureCount = 2;
    fixture &layout = fixture::instance();
    FixtureIcon &a = layout.ensureIcon(1);
    FixtureIcon &b = layout.ensureIcon(2);
    frmTop::instance().QuillmoraControlWing = true;
    layout.Flable[2].isWingHighLight(true);
    layout.Flable[2].isSelected(true);
    layout.Flable[1].isSelected(true);
    (void)a;
    (void)b;
    EXPECT_FALSE(layout.Flable[1].isSelected());
    EXPECT_TRUE(layout.Flable[1].isNewSelected());
    EXPECT_TRUE(layout.Flable[2].isSelected());

    // Without the wing the stored flag counts and isNewSelected is always false.
    frmTop::instance().QuillmoraControlWing = false;
    EXPECT_TRUE(layout.Flable[1].isSelected());
    EXPECT_FALSE(layout.Flable[1].isNewSelected());
}

TEST_F(FixtureIconTest, ResizeScalesTheChildrenWithTheRuleOfTheFactors)
{
    const int32_t margin = static_cast<int32_t>(basic::roundHalfEven(FixtureIcon::screenAspect * 50.0));
    struct Case {
        double fx, fy;
        bool changes;
        float font;
    };
    const std::vector<Case> cases = {
        {1, 1, false, 8}, // the factors of a fresh icon
        {1.2, 1, false, 8}, // one factor equals the stored one
        {0, 0, false, 8}, // a window without height
        {-1, -1, false, 8}, {2, 2, true, 16}, {1.5, 1.5, true, 12}, {0.5, 0.5, true, 8}, // fonts only grow
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fx);
        FixtureIcon icon;
        icon.changesize(c.fx, c.fy);
        const IconChild &frame = icon.child(FixtureIcon::Shape1);
        if (!c.changes) {
            expectDesignGeometry(icon);
            EXPECT_EQ(icon.Width, FixtureIcon::kWidth);
            EXPECT_EQ(icon.Height, FixtureIcon::kHeight);
            EXPECT_EQ(icon.theWidth, 1245);
            continue;
        }
        EXPECT_EQ(frame.Width, static_cast<int32_t>(basic::roundHalfEven(1245 * c.fx)));
        EXPECT_EQ(frame.Height, static_cast<int32_t>(basic::roundHalfEven(915 * c.fx)));
        const IconChild &name = icon.child(FixtureIcon::lblFixtureName);
        EXPECT_EQ(name.Left, static_cast<int32_t>(basic::roundHalfEven(45 * c.fx)));
        EXPECT_EQ(name.Top, static_cast<int32_t>(basic::roundHalfEven(645 * c.fx)));
        EXPECT_FLOAT_EQ(name.FontSize, c.font);
        EXPECT_FLOAT_EQ(icon.child(FixtureIcon::lblIntensity).FontSize, c.font);
        EXPECT_EQ(icon.theWidth, frame.Width);
        EXPECT_EQ(icon.theHeigth, frame.Height);
        EXPECT_EQ(icon.Width, frame.Width + margin);
        EXPECT_EQ(icon.Height, frame.Height + margin);
        for (int k = 0; k < FixtureIcon::kChildCount; ++k)
            EXPECT_TRUE(icon.child(static_cast<FixtureIcon::Child>(k)).Visible) << k;
    }

    // Left and width follow the y factor, top and height the x factor.
    FixtureIcon icon;
    icon.changesize(2, 3);
    EXPECT_EQ(icon.child(FixtureIcon::Shape1).Width, 3735);
    EXPECT_EQ(icon.child(FixtureIcon::Shape1).Height, 1830);

    // Icons of other scales asked in turn each give their own children.
    FixtureIcon design;
    FixtureIcon half;
    half.changesize(0.5, 0.5);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        expectDesignGeometry(design);
        EXPECT_EQ(half.child(FixtureIcon::lblColor).Left, 330);
        EXPECT_EQ(half.child(FixtureIcon::lblColor).Top, 15);
        EXPECT_EQ(icon.child(FixtureIcon::imgGobo).Width, 1395);
        EXPECT_EQ(icon.child(FixtureIcon::imgGobo).Height, 930);
    }
}

// The icons of one profile show one picture: it is read once, its path and pixels are held
// once for every icon, and a file changed since is read again for the icons that load it
// then, while those that showed the old pixels keep them until they load again.
TEST_F(FixtureIconTest, IconsShowingOneFileShareItsPathAndPixels)
{
    const QString file = pictureFile(QStringLiteral("wash.png"));
    FixtureIcon a;
    FixtureIcon b;
    ASSERT_TRUE(a.setFixtureIcon(file));
    ASSERT_TRUE(b.setFixtureIcon(file));
    EXPECT_EQ(a.picturePath, file);
    EXPECT_EQ(QString(b.picturePath), file);
    EXPECT_EQ(a.fixturePicture().constBits(), b.fixturePicture().constBits()) << "one copy of the pixels";
    EXPECT_EQ(a.fixturePicture().pixelColor(0, 0), QColor(Qt::white));

    // The file rewritten with other pixels and another size.
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(file, "PNG"));
    FixtureIcon c;
    ASSERT_TRUE(c.setFixtureIcon(file));
    EXPECT_EQ(c.fixturePicture().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(a.fixturePicture().pixelColor(0, 0), QColor(Qt::white)) << "drawn as it was loaded";
    ASSERT_TRUE(a.setFixtureIcon(file));
    EXPECT_EQ(a.fixturePicture().constBits(), c.fixturePicture().constBits());

    // The gobo of a chase: many icons, one file.
    const QString gobo = pictureFile(QStringLiteral("g7.png"));
    FixtureIcon g1;
    FixtureIcon g2;
    g1.setShutterState(true);
    ASSERT_TRUE(g1.changeGobo(gobo));
    ASSERT_TRUE(g2.changeGobo(gobo));
    EXPECT_EQ(g1.goboPath(), gobo);
    EXPECT_EQ(g1.goboPicture().constBits(), g2.goboPicture().constBits());
    EXPECT_TRUE(g1.child(FixtureIcon::imgGobo).Visible);
    EXPECT_FALSE(g2.child(FixtureIcon::imgGobo).Visible);
    // A copy of an icon (the layout's vector growing) shows the same.
    const FixtureIcon copy = g1;
    EXPECT_EQ(copy.goboPath(), gobo);
    EXPECT_EQ(copy.goboPicture().constBits(), g1.goboPicture().constBits());
    EXPECT_TRUE(copy.isMoving == g1.isMoving && copy.Visible == g1.Visible);
}

// The frame's colour and the control's back colour are kept as which of their few values they
// take: every road through the highlights and the solo mode shows what it showed before.
TEST_F(FixtureIconTest, TheFrameShowsTheColourOfItsLastMode)
{
    using Step = void (*)(FixtureIcon &);
    struct Case {
        const char *name;
        std::vector<Step> steps;
        uint32_t frame;
        uint32_t controlBack;
        bool highlight;
    };
    const Step wing = [](FixtureIcon &i) { i.isWingHighLight(true); };
    const Step unwing = [](FixtureIcon &i) { i.isWingHighLight(false); };
    const Step high = [](FixtureIcon &i) { i.setHighlightMode(true); };
    const Step low = [](FixtureIcon &i) { i.setHighlightMode(false); };
    const Step solo = [](FixtureIcon &i) { i.setSoloMode(true); };
    const Step unsolo = [](FixtureIcon &i) { i.setSoloMode(false); };
    const std::vector<Case> cases {
        {"new", {}, FixtureIcon::kBlack, FixtureIcon::kBlack, false},
        {"wing", {wing}, FixtureIcon::kWingHighlightColour, FixtureIcon::kBlack, false},
        {"wing off", {wing, unwing}, FixtureIcon::kBlack, FixtureIcon::kBlack, false},
        {"highlight", {high}, FixtureIcon::kHighlightColour, FixtureIcon::kBlack, true},
        {"highlight off", {high, low}, FixtureIcon::kBlack, FixtureIcon::kBlack, false},
        {"solo", {solo}, FixtureIcon::kSoloColour, FixtureIcon::kSoloColour, false},
        {"solo then wing", {solo, wing}, FixtureIcon::kWingHighlightColour, FixtureIcon::kSoloColour, false},
        {"solo off", {solo, unsolo}, FixtureIcon::kBlack, FixtureIcon::kBlack, false},
        // Off from black changes no colour, so the highlight flag stays as it was.
        {"highlight over a wing, then off", {wing, high, low}, FixtureIcon::kBlack, FixtureIcon::kBlack,
            false},
        {"highlight off over black keeps the flag", {high, unwing, low}, FixtureIcon::kBlack,
            FixtureIcon::kBlack, true},
        {"highlight twice", {high, high}, FixtureIcon::kHighlightColour, FixtureIcon::kBlack, true},
    };
    for (const Case &c : cases) {
        FixtureIcon icon;
        for (const Step s : c.steps)
            s(icon);
        EXPECT_EQ(icon.frameColour(), c.frame) << c.name;
        EXPECT_EQ(icon.controlBackColour(), c.controlBack) << c.name;
        EXPECT_EQ(icon.getHighLight(), c.highlight) << c.name;
    }
}

// A dimmer show at 16 universes has an icon per fixture: with its name and the profile's
// picture each costs the heap little more than the icon itself.
TEST_F(FixtureIconTest, AShowOfThousandsOfIconsHoldsLittleMoreThanTheIcons)
{
    QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER();
    constexpr int kIcons = 8192;
    const QString file = pictureFile(QStringLiteral("dimmer.png"));
    const auto heap = [] {
        const struct mallinfo2 m = mallinfo2();
        return static_cast<double>(m.uordblks + m.hblkhd);
    };
    std::vector<QString> names;
    names.reserve(kIcons);
    for (int i = 1; i <= kIcons; ++i)
        names.push_back(QStringLiteral("Dimmer %1").arg(i)); // the desk's alias table holds these
    FixtureIcon first;
    ASSERT_TRUE(first.setFixtureIcon(file)); // the picture read once, outside the figure
    const double before = heap();
    std::vector<FixtureIcon> icons(kIcons);
    for (int i = 0; i < kIcons; ++i) {
        icons[size_t(i)].setFixtureName(names[size_t(i)]);
        icons[size_t(i)].toolTip = icons[size_t(i)].myFixtureName;
        ASSERT_TRUE(icons[size_t(i)].setFixtureIcon(file));
    }
    const double perIcon = (heap() - before) / kIcons;
    EXPECT_LE(perIcon, 144.0 + 8.0) << "bytes per icon";
    EXPECT_EQ(icons.back().fixturePicture().constBits(), first.fixturePicture().constBits());
}

} // namespace
} // namespace quill::test
