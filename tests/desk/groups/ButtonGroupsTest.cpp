/*
 * Checks how button groups are read from a page's settings file, changed in memory or on disk, and
 * found again from a point. Apart from the drawing test, which needs no page, a test writes a
 * small page file, loads it into a ButtonGroups or hands its path to a static function, then
 * compares shapes, hit results or the keys left in the file. Two kinds of state meet here: the
 * shapes an object holds after load, and the file, which renumber and deleteGroup change without
 * any object, so those tests load afresh to see the result. Positions are in twips, and groups are
 * numbered from 1, with 0 for no group.
 */
#include "desk/model/ButtonGroups.h"
#include "core/DeskError.h"
#include "core/IniFile.h"
#include "support/CoreDeskFixture.h"
#include "support/FileFaults.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

using namespace quill;

namespace {

class ButtonGroupsTest : public test::CoreDeskFixture {
protected:
    QString page() const { return programPath(QStringLiteral("Sequences/Show/Page 1/pageSetting.ini")); }
    void put(const QByteArray &text) { test::writeFile(page(), text); }
    QString value(const QString &section, const QString &key) const
    {
        return IniFile::readString(page(), section, key, QStringLiteral("<none>"));
    }
    // Parses the bytes on the disk and asks for keys, not for a header, so a group counts as gone
    // once its section holds no key.
    bool hasSection(const QString &section) const
    {
        return IniFile::fromBytes(test::readFile(page())).sectionHasKeys(section);
    }
    // Builds one group's section with top before left, the reverse of the left, top order that
    // ButtonPlace and the point functions take. Whatever is passed as extra lands in the same
    // section and must bring its own line ends.
    static QByteArray group(int n, int top, int left, int width, int height, const char *extra = "")
    {
        // The extra text is filled in last, so a percent sign with a digit in it would not be
        // taken for a marker by the numbers before it.
        return QStringLiteral("[%1]\r\ntop=%2\r\nleft=%3\r\nwidth=%4\r\nheight=%5\r\n%6")
            .arg(n)
            .arg(top)
            .arg(left)
            .arg(width)
            .arg(height)
            .arg(QLatin1String(extra))
            .toLatin1();
    }
};

struct LoadCase {
    const char *what;
    QByteArray file;
    // Also the highest number expected to be visible, as groups are numbered without gaps.
    int32_t count;
    // Looked at, like the name, when count is above 0; rows that load no group leave it at 0.
    int32_t colourOfFirst;
    QString nameOfFirst;
};

} // namespace

TEST_F(ButtonGroupsTest, LoadingTakesDenseNumbersAndStopsAtTheFirstAbsentGroup)
{
    // The rows fix where the list ends: a missing section, or one whose four numbers sum to 0,
    // ends it even if a good group follows. With groups 1 and 3 in the file the count is 1.
    // Colours are read leniently, "16711680abc" giving 16711680 and "red" giving 0, whereas a
    // rectangle number that cannot be read is an error, tested further down.
    const std::vector<LoadCase> cases = {
        {"no file", "", 0, 0, ""},
        {"three groups in order",
            group(1, 600, 30, 3300, 1650, "color=255\r\nname=Front\r\n") + group(2, 3000, 30, 3300, 1650)
                + group(3, 600, 4000, 2000, 2000),
            3, 255, "Front"},
        {"a gap hides the later groups", group(1, 600, 30, 3300, 1650) + group(3, 600, 4000, 2000, 2000), 1,
            0, ""},
        {"numbers summing to 0 end the list", group(1, 0, 0, 0, 0) + group(2, 600, 30, 3300, 1650), 0, 0, ""},
        {"a section of blanks and values with blanks",
            "[ 1 ]\r\ntop= 600\r\nleft= 30\r\nwidth= 3300\r\nheight= 1650\r\ncolor= 65280\r\n", 1, 65280, ""},
        {"colour not beginning with a number is black", group(1, 600, 30, 3300, 1650, "color=red\r\n"), 1, 0,
            ""},
        {"colour read up to its first non-digit", group(1, 600, 30, 3300, 1650, "color=16711680abc\r\n"), 1,
            16711680, ""},
        {"a button named like a group is no group", "[1]\r\nx=600\r\ny=30\r\ngroup=0\r\n", 0, 0, ""},
        {"an eleventh section is never read",
            [] {
                // Eleven valid sections in a row, so the count of 10 comes from the limit and not
                // from a gap or an empty rectangle.
                QByteArray all;
                for (int n = 1; n <= 11; ++n)
                    all += group(n, 600 * n, 30, 1200, 1200);
                return all;
            }(),
            10, 0, ""},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the "no file" row would depend on what an earlier row left behind; an empty
        // text means that no file is written at all.
        QFile::remove(page());
        if (!c.file.isEmpty())
            put(c.file);
        ButtonGroups groups;
        groups.load(page());
        EXPECT_EQ(groups.pageGroupCount(), c.count);
        // Goes through every number up to the limit, so a group shown beyond the count would be
        // caught too.
        for (int n = 1; n <= ButtonGroups::kMaxGroups; ++n)
            EXPECT_EQ(groups.shape(n).visible, n <= c.count) << n;
        if (c.count > 0) {
            EXPECT_EQ(groups.shape(1).color, c.colourOfFirst);
            EXPECT_EQ(groups.shape(1).caption, c.nameOfFirst);
        }
    }
}

// With top 600, left 30, width 3300 and height 1650 the slider comes to top 2100, left 480 and
// width 2500, and the label to top 2460. The cue frame gets its place on loading but stays hidden
// until a cue is set.
TEST_F(ButtonGroupsTest, LoadLaysTheSliderLabelAndCueFrameOutUnderTheGroup)
{
    put(group(1, 600, 30, 3300, 1650, "name=Front\r\n"));
    ButtonGroups groups;
    groups.load(page());
    const GroupShape &s = groups.shape(1);
    EXPECT_EQ(s.sliderTop, 600 + 1650 - 150);
    EXPECT_EQ(s.sliderLeft, 30 + 450);
    EXPECT_EQ(s.sliderWidth, 3300 - 800);
    EXPECT_EQ(s.labelTop, s.sliderTop + 360);
    EXPECT_EQ(s.labelLeft, s.sliderLeft);
    EXPECT_EQ(s.labelWidth, 3300 - 800);
    EXPECT_EQ(s.cueTop, 550);
    EXPECT_EQ(s.cueLeft, 40);
    EXPECT_FALSE(s.cueVisible);
    EXPECT_EQ(s.caption, QStringLiteral("Front"));
}

// Group 1 is complete and group 2 has "abc" as its top. The error leaves load after group 1 has
// been counted and shown, so a caller that catches it still has a usable page of one group.
TEST_F(ButtonGroupsTest, AStoredNumberThatIsNoNumberStopsTheLoadKeepingTheGroupsBefore)
{
    put(group(1, 600, 30, 3300, 1650) + "[2]\r\ntop=abc\r\nleft=30\r\nwidth=3300\r\nheight=1650\r\n");
    ButtonGroups groups;
    try {
        groups.load(page());
        // FAIL returns from the test, so the checks after the try block run once the error has
        // been caught.
        FAIL() << "no error";
    } catch (const DeskError &e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Type mismatch")))
            << e.description().toStdString();
    }
    EXPECT_EQ(groups.pageGroupCount(), 1);
    EXPECT_TRUE(groups.shape(1).visible);
}

// Clearing resets visibility, count and cue, while the rectangle stays in the shape. Code that
// reads a shape must therefore look at visible first: width 2000 is still there for a group that
// is no longer on the page.
TEST_F(ButtonGroupsTest, ClearHidesTheGroupsAndForgetsTheCuesButKeepsTheirShapes)
{
    put(group(1, 600, 30, 3300, 1650) + group(2, 3000, 30, 2000, 1800));
    ButtonGroups groups;
    groups.load(page());
    groups.setCue(2, 4, 100, 3100);
    groups.clear();
    EXPECT_EQ(groups.pageGroupCount(), 0);
    EXPECT_FALSE(groups.shape(2).visible);
    EXPECT_FALSE(groups.shape(2).cueVisible);
    EXPECT_EQ(groups.shape(2).cueButton, 0);
    EXPECT_EQ(groups.shape(2).width, 2000);
    // The point lies inside the kept rectangle of group 2 (30 to 2030 across, 3000 to 4800 down),
    // so the 0 shows that hidden groups are passed over.
    EXPECT_EQ(groups.groupAtPoint(100, 3100), 0);
}

// Left and top edges belong to the group, right and bottom edges do not. Group 1 spans 30 up to
// 3330 and 600 up to 2250, so (3329.9, 2249.9) is in and x 3330 is out. At (1500, 1500) both
// groups match and the lower number wins.
TEST_F(ButtonGroupsTest, APointBelongsToTheLowestShownGroupHoldingIt)
{
    put(group(1, 600, 30, 3300, 1650) + group(2, 1000, 1000, 3000, 3000));
    ButtonGroups groups;
    groups.load(page());
    struct Case {
        double x, y;
        int32_t group;
    };
    for (const Case &c : std::vector<Case> {{30, 600, 1}, {3329.9, 2249.9, 1}, {3330, 600, 0}, {30, 2250, 0},
             {29.9, 600, 0}, {1500, 1500, 1}, {3500, 1500, 2}, {3999, 3999, 2}, {4000, 3999, 0}}) {
        EXPECT_EQ(groups.groupAtPoint(c.x, c.y), c.group) << c.x << "," << c.y;
    }
}

// Old group 3 becomes 2 and old 4 becomes 3, taking rectangle, colour and name along. SubMaster
// does not travel: numbers 2 and 3 keep 20 and 30, and the 40 goes away with section 4.
TEST_F(ButtonGroupsTest, DeletingAGroupMovesTheLaterOnesDownAndKeepsEachNumbersLevel)
{
    put(group(1, 600, 30, 1500, 1500, "color=1\r\nname=A\r\nSubMaster=10\r\n")
        + group(2, 600, 2000, 1500, 1500, "color=2\r\nname=B\r\nSubMaster=20\r\n")
        + group(3, 600, 4000, 1500, 1500, "color=3\r\nSubMaster=30\r\n")
        + group(4, 600, 6000, 1500, 1500, "color=4\r\nname=D\r\nSubMaster=40\r\n"));
    ButtonGroups::renumber(page(), 2);

    EXPECT_EQ(value("1", "name"), QStringLiteral("A"));
    EXPECT_EQ(value("2", "left"), QStringLiteral("4000"));
    EXPECT_EQ(value("2", "color"), QStringLiteral("3"));
    EXPECT_EQ(value("2", "name"), QStringLiteral("none")) << "an unnamed group is named none on the way";
    EXPECT_EQ(value("3", "left"), QStringLiteral("6000"));
    EXPECT_EQ(value("3", "name"), QStringLiteral("D"));
    EXPECT_EQ(value("2", "SubMaster"), QStringLiteral("20")) << "the level stays with its number";
    EXPECT_EQ(value("3", "SubMaster"), QStringLiteral("30"));
    EXPECT_FALSE(hasSection(QStringLiteral("4")));

    ButtonGroups groups;
    groups.load(page());
    EXPECT_EQ(groups.pageGroupCount(), 3);
}

TEST_F(ButtonGroupsTest, DeletingTheOnlyGroupLeavesAPageWithoutGroups)
{
    // The group's section carries a level as well, which has to go with the rectangle, or section
    // 1 would still have a key. The page's mode section must survive the deletion.
    put("[ReleaseorStack]\r\nvalue=Stack\r\n" + group(1, 600, 30, 1500, 1500, "SubMaster=70\r\n"));
    ButtonGroups::renumber(page(), 1);
    EXPECT_FALSE(hasSection(QStringLiteral("1")));
    EXPECT_EQ(value("ReleaseorStack", "value"), QStringLiteral("Stack"));
    ButtonGroups groups;
    groups.load(page());
    EXPECT_EQ(groups.pageGroupCount(), 0);
}

// A button named "3" and group 3 share section "3": renumbering takes the group's keys away
// and leaves the button's place, group and bump flag.
TEST_F(ButtonGroupsTest, RenumberingLeavesTheKeysOfAButtonNamedLikeAGroup)
{
    // The file ends with a second, empty [2] header, so the renumbering also has to cope with a
    // section name that occurs twice.
    put(group(1, 600, 30, 1500, 1500) + group(2, 600, 2000, 1500, 1500)
        + group(3, 600, 4000, 1500, 1500, "SubMaster=30\r\nx=2700\r\ny=4100\r\ngroup=3\r\nbump=True\r\n")
        + "[2]\r\n");
    ButtonGroups::renumber(page(), 1);

    EXPECT_EQ(value("3", "x"), QStringLiteral("2700"));
    EXPECT_EQ(value("3", "y"), QStringLiteral("4100"));
    // renumber does not touch membership, so this still says 3 although two groups remain.
    // deleteGroup renumbers and regroups together.
    EXPECT_EQ(value("3", "group"), QStringLiteral("3"));
    EXPECT_EQ(value("3", "bump"), QStringLiteral("True"));
    for (const char *key : ButtonGroups::kGroupKeys)
        EXPECT_EQ(value("3", QLatin1String(key)), QStringLiteral("<none>")) << key;
    EXPECT_EQ(value("2", "left"), QStringLiteral("4000"));

    // Section 3 still exists with the button's keys, but without a rectangle it does not count as
    // a group.
    ButtonGroups groups;
    groups.load(page());
    EXPECT_EQ(groups.pageGroupCount(), 2);
}

// Delete Group renumbers and regroups in one write. The last group's section had its
// rectangle written twice (by hand, or by an older desk): both lines go, or the group would
// come back as a copy of the one moved down into its number.
TEST_F(ButtonGroupsTest, DeleteGroupRemovesAKeyWrittenTwiceWholeAndRegroupsInTheSameWrite)
{
    put(group(1, 600, 30, 1500, 1500) + group(2, 600, 2000, 1500, 1500)
        + group(3, 600, 4000, 1500, 1500, "top=600\r\nleft=4000\r\nname=Back\r\n")
        + "[Front]\r\nx=700\r\ny=4100\r\ngroup=3\r\n[Side]\r\nx=700\r\ny=2100\r\ngroup=2\r\n");
    // A ButtonPlace takes name, left, top, while the file stores a button's top as x and its left
    // as y. Front is therefore {4100, 700} here and x=700, y=4100 above.
    const std::vector<ButtonPlace> buttons
        = {{QStringLiteral("Front"), 4100, 700}, {QStringLiteral("Side"), 2100, 700}};
    ButtonGroups::deleteGroup(page(), 2, buttons);

    ButtonGroups groups;
    groups.load(page());
    EXPECT_EQ(groups.pageGroupCount(), 2);
    EXPECT_FALSE(hasSection(QStringLiteral("3")));
    EXPECT_EQ(value("2", "left"), QStringLiteral("4000"));
    EXPECT_EQ(value("2", "name"), QStringLiteral("Back"));
    // Front lay in old group 3, which is number 2 after the deletion. Side lay in the deleted
    // group, and no remaining rectangle covers left 2100, so it gets 0.
    EXPECT_EQ(value("Front", "group"), QStringLiteral("2")) << "regrouped against the renumbered page";
    EXPECT_EQ(value("Side", "group"), QStringLiteral("0"));
}

// Both ways of changing a page, deleting a group and storing one, must throw on a full disk and
// leave the file byte for byte as it was.
TEST_F(ButtonGroupsTest, AGroupEditThatCannotBeSavedNamesTheFileAndChangesNothing)
{
    const QByteArray before = group(1, 600, 30, 1500, 1500) + group(2, 600, 2000, 1500, 1500)
        + "[Side]\r\nx=700\r\ny=2100\r\ngroup=2\r\n";
    put(before);
    const std::vector<ButtonPlace> buttons = {{QStringLiteral("Side"), 2100, 700}};
    // Stays in force to the end of the test, so storeGroup below meets the full disk too; loading
    // still works, as it reads.
    test::FileFaults faults;
    faults.fullDisk();
    try {
        ButtonGroups::deleteGroup(page(), 1, buttons);
        // Records the failure without leaving the test, so storeGroup is tried even if deleteGroup
        // kept silent.
        ADD_FAILURE() << "the full disk was not said";
    } catch (const DeskError &e) {
        EXPECT_EQ(e.description(),
            QDir::toNativeSeparators(page())
                + QStringLiteral(" could not be saved: No space left on device"));
    }
    ButtonGroups groups;
    groups.load(page());
    // shape gives access to the object's own data, so this changes the group in memory alone;
    // storeGroup is what would bring it to the file.
    groups.shape(1).width = 4000;
    EXPECT_THROW(groups.storeGroup(page(), 1, 255, QStringLiteral("Wash"), buttons), DeskError);
    EXPECT_EQ(test::readFile(page()), before);
}

TEST_F(ButtonGroupsTest, RegroupWritesEveryButtonsGroupFromTheShownRectangles)
{
    // Group 1 covers 30 to 3330 by 600 to 2250, group 2 covers 2000 to 5300 by 600 to 3900, and
    // the two overlap. The second [3] header holds a button's key, so one name serves a group and
    // a button.
    put(group(1, 600, 30, 3300, 1650) + group(2, 600, 2000, 3300, 3300)
        + group(3, 5000, 5000, 2000, 2000, "name=Back\r\n") + "[3]\r\nx=1\r\n");
    ButtonGroups groups;
    groups.load(page());
    const std::vector<ButtonPlace> buttons = {
        {QStringLiteral("Intro"), 100, 700}, // group 1
        {QStringLiteral("Both"), 2100, 700}, // in 1 and 2: the lower number
        {QStringLiteral("Edge"), 1990, 3000}, // 10 twips in lands in group 2
        {QStringLiteral("Outside"), 9000, 9000},
        {QStringLiteral("3"), 5100, 5100}, // a button named like group 3, inside it
    };
    groups.regroup(page(), buttons);
    EXPECT_EQ(value("Intro", "group"), QStringLiteral("1"));
    EXPECT_EQ(value("Both", "group"), QStringLiteral("1"));
    // Left 1990 is short of group 2's edge at 2000; the tested point lies 10 twips further in, and
    // 1990 + 10 = 2000 is just inside.
    EXPECT_EQ(value("Edge", "group"), QStringLiteral("2"));
    EXPECT_EQ(value("Outside", "group"), QStringLiteral("0"));
    EXPECT_EQ(value("3", "group"), QStringLiteral("3"));
    // Writing the button's group key into the shared section must leave the group's own keys
    // alone.
    EXPECT_EQ(value("3", "name"), QStringLiteral("Back"));
    EXPECT_EQ(ButtonGroups::storedGroupOfButton(page(), QStringLiteral("Edge")), 2);
    EXPECT_EQ(ButtonGroups::storedGroupOfButton(page(), QStringLiteral("Outside")), 0);
    // A button without a section reads as being in no group, the same answer as a stored 0.
    EXPECT_EQ(ButtonGroups::storedGroupOfButton(page(), QStringLiteral("Nobody")), 0);
}

// A level that is missing, unreadable or above the range reads as 100, so a damaged entry leaves
// the group at full. A membership key is stricter: a negative number means no group and a leading
// blank is accepted, but a word throws.
TEST_F(ButtonGroupsTest, StoredLevelsAndGroupKeysAreReadAsTheDeskReadsThem)
{
    put("[1]\r\nSubMaster=55\r\n[2]\r\nSubMaster=abc\r\n[3]\r\nSubMaster=140\r\n"
        "[a]\r\ngroup=-2\r\n[b]\r\ngroup= 4\r\n[c]\r\ngroup=four\r\n");
    EXPECT_EQ(ButtonGroups::readSubMaster(page(), 1), 55);
    EXPECT_EQ(ButtonGroups::readSubMaster(page(), 2), 100);
    EXPECT_EQ(ButtonGroups::readSubMaster(page(), 3), 100);
    EXPECT_EQ(ButtonGroups::readSubMaster(page(), 4), 100);
    EXPECT_EQ(ButtonGroups::storedGroupOfButton(page(), QStringLiteral("a")), 0);
    EXPECT_EQ(ButtonGroups::storedGroupOfButton(page(), QStringLiteral("b")), 4);
    EXPECT_THROW(ButtonGroups::storedGroupOfButton(page(), QStringLiteral("c")), DeskError);
    ButtonGroups::storeSubMaster(page(), 2, 35);
    EXPECT_EQ(ButtonGroups::readSubMaster(page(), 2), 35);
}

// The lowest top and the lowest left are found separately, and the cue is the button that has
// both. In group 1 both belong to B, so the answer is 2, its place in the list counted from 1. In
// group 2 they are 5100 from D and 100 from C; no button stands at that corner, so the answer is
// 0.
TEST_F(ButtonGroupsTest, TheCueIsTheButtonAtTheGroupsLowestTopAndLowestLeft)
{
    put(group(1, 600, 30, 5000, 3000) + group(2, 5000, 30, 5000, 3000)
        + "[A]\r\ngroup=1\r\n[B]\r\ngroup=1\r\n[C]\r\ngroup=2\r\n[D]\r\ngroup=2\r\n");
    ButtonGroups groups;
    groups.load(page());
    const std::vector<ButtonPlace> buttons = {
        {QStringLiteral("A"), 1200, 700}, {QStringLiteral("B"), 100, 700}, // top-left of group 1
        {QStringLiteral("C"), 100, 6000}, // leftmost of group 2, not topmost
        {QStringLiteral("D"), 1200, 5100}, // topmost of group 2, not leftmost
    };
    EXPECT_EQ(groups.firstButtonInGroup(1, buttons, page()), 2);
    EXPECT_EQ(groups.firstButtonInGroup(2, buttons, page()), 0);
    EXPECT_EQ(groups.firstButtonInGroup(3, buttons, page()), 0);
    // The last argument is what comes back for a group without buttons. It takes no part in the
    // minimum, or -1 would win here.
    EXPECT_EQ(groups.lowestTopInGroup(2, buttons, -1), 5100);
    EXPECT_EQ(groups.lowestLeftInGroup(2, buttons, -1), 100);
    EXPECT_EQ(groups.lowestLeftInGroup(3, buttons, 28800), 28800);
}

TEST_F(ButtonGroupsTest, DrawingSnapsGrowsAndStopsAtTenGroups)
{
    struct Snap {
        double c, factor, snapped;
    };
    // The rows show a step of 58 for 0.04 and of 288 for 0.2, with halves going up: 29 is half of
    // 58 and becomes 58, and 1008 / 288 = 3.5 becomes 4 x 288 = 1152, while 1000 goes down to 864.
    for (const Snap &s : std::vector<Snap> {{0, 0.04, 0}, {28, 0.04, 0}, {29, 0.04, 58}, {87, 0.04, 116},
             {143, 0.2, 0}, {144, 0.2, 288}, {1000, 0.2, 864}, {1008, 0.2, 1152}})
        EXPECT_EQ(ButtonGroups::snapToGrid(s.c, s.factor), s.snapped) << s.c << " " << s.factor;

    ButtonGroups groups;
    const int32_t n = groups.startNewGroup(580, 1160);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(groups.shape(1).width, 3300) << "a first rectangle has the template's size";
    EXPECT_EQ(groups.shape(1).height, 1650);
    // The last two arguments repeat the starting corner, and the size is measured from there to
    // the pointer. A width of 1155 is refused and 1156, tried next, is taken.
    groups.drawTo(1, 580 + 1155, 1160 + 1155, 580, 1160);
    EXPECT_EQ(groups.shape(1).width, 3300) << "not wider than a button + 30: unchanged";
    groups.drawTo(1, 580 + 1156, 1160 + 4000, 580, 1160);
    EXPECT_EQ(groups.shape(1).width, 1156);
    EXPECT_EQ(groups.shape(1).height, 4000);
    for (int k = 2; k <= 10; ++k)
        EXPECT_EQ(groups.startNewGroup(0, 0), k);
    // 0 means that no group was made. A caller has to test for it before using the result as a
    // group number.
    EXPECT_EQ(groups.startNewGroup(0, 0), 0);
    EXPECT_EQ(groups.pageGroupCount(), 10);
}

TEST_F(ButtonGroupsTest, HandlesAtTheCornerTheRightEdgeAndTheBottomEdge)
{
    put(group(1, 1000, 1000, 3000, 2000));
    ButtonGroups groups;
    // Asked before anything is loaded, so the flag tells a page without groups from a pointer that
    // merely misses the handles.
    ButtonGroups::HandleHit none = groups.handleAt(1100, 1100, false);
    EXPECT_FALSE(none.anyGroupShown);
    groups.load(page());
    using H = ButtonGroups::Handle;
    struct Case {
        double x, y;
        bool dragging;
        H handle;
    };
    // For a group from (1000, 1000) to (4000, 3000), the corner handle lies strictly between 0 and
    // 200 twips in from the top-left. The edge handles reach less than 100 to either side, so 3901
    // hits and 3900 does not. At (3901, 3099), close to both edges, Width is the answer. During a
    // drag the width handle is not offered, while the corner still is.
    for (const Case &c : std::vector<Case> {{1100, 1100, false, H::Move}, {1000, 1100, false, H::None},
             {1199, 1199, false, H::Move}, {1200, 1100, false, H::None}, {4050, 2000, false, H::Width},
             {3900, 1001, false, H::None}, {3901, 3099, false, H::Width}, {2000, 3050, false, H::Height},
             {2000, 2901, false, H::Height}, {4050, 2000, true, H::None}, {1100, 1100, true, H::Move}}) {
        const auto hit = groups.handleAt(c.x, c.y, c.dragging);
        EXPECT_EQ(hit.handle, c.handle) << c.x << "," << c.y;
        EXPECT_TRUE(hit.anyGroupShown);
    }

    // Takes the pointer's x, not a width: 2100 - 1000 = 1100 is refused and one twip more is
    // accepted. dragHeight does the same with y, where 100 is refused and 101 accepted.
    EXPECT_FALSE(groups.dragWidth(1, 1000 + 1100)) << "1100 twips wide or less is refused";
    EXPECT_TRUE(groups.dragWidth(1, 1000 + 1101));
    EXPECT_EQ(groups.shape(1).width, 1101);
    // A width drag makes slider and label 1000 narrower than the group, where load makes them 800
    // narrower.
    EXPECT_EQ(groups.shape(1).sliderWidth, 101);
    EXPECT_EQ(groups.shape(1).labelWidth, 101);
    EXPECT_FALSE(groups.dragHeight(1, 1100));
    EXPECT_TRUE(groups.dragHeight(1, 1101));
    EXPECT_EQ(groups.shape(1).height, 101);
    EXPECT_EQ(groups.shape(1).sliderTop, 1000 + 101 - 150);

    groups.setCue(1, 1, 1000, 1000);
    // The half twip is dropped, as stored places are whole numbers. The slider moves along with
    // the group, and the cue set just before ends up hidden, so it has to be set again after a
    // move.
    groups.moveGroup(1, 2320.5, 1740);
    EXPECT_EQ(groups.shape(1).left, 2320);
    EXPECT_EQ(groups.shape(1).top, 1740);
    EXPECT_EQ(groups.shape(1).sliderLeft, 2320 + 450);
    EXPECT_FALSE(groups.shape(1).cueVisible);
}

// A group laid out at the right and bottom edges of a 1920 desk (28,650 x 10,125 twips) on a
// 1280 desk (19,095 x 9,600): it stands whole on the desk, its dimmer and name under it
// included, and one that fits stays put. Its stored place answers for the buttons' stored
// places; the pointer finds it, its handles and its drags where it stands; moving it makes
// the new place its stored one.
TEST_F(ButtonGroupsTest, AGroupBeyondASmallerDesksEdgeStandsWholeOnItAndTheMouseFindsItThere)
{
    put(group(1, 6000, 22500, 5700, 3600) + group(2, 600, 300, 3300, 1650));
    ButtonGroups g;
    g.load(page());
    // The stored place needs 22500 + 5700 = 28200 across, more than 19095, so the group is shifted
    // by -9105. Down, 6000 + 3600 + 420 = 10020 exceeds 9600, which gives a shift of -420.
    g.standOnDesk(19095, 9600);
    // A reference, so the checks below see what each later standOnDesk call does to the shift.
    const GroupShape &far = g.shape(1);
    EXPECT_DOUBLE_EQ(far.left + far.shiftX, 19095 - 5700) << "at the right edge";
    EXPECT_DOUBLE_EQ(far.top + far.shiftY, 9600 - 3600 - 420) << "its dimmer and name above the bottom edge";
    // Brought in, it stands clear of the desk's bottom strip where it fits above it; one
    // that fits where it is stored stays there, strip or not.
    g.standOnDesk(19095, 9600, 850);
    EXPECT_DOUBLE_EQ(far.left + far.shiftX, 19095 - 5700);
    EXPECT_DOUBLE_EQ(far.top + far.shiftY, 9600 - 850 - 3600 - 420) << "above the bottom strip";
    // The shift is worked out afresh from the stored place and not added to the former one, so a
    // desk large enough brings it back to 0.
    g.standOnDesk(28650, 10125, 850);
    EXPECT_DOUBLE_EQ(far.shiftX, 0);
    EXPECT_DOUBLE_EQ(far.shiftY, 0) << "laid out over the strip on its own desk, it stays";
    // Above the strip there would be 4500 - 850 - 420 = 3230 twips, less than the height of 3600.
    // The strip is then ignored and the group stands at top 480.
    g.standOnDesk(19095, 4500, 850);
    EXPECT_DOUBLE_EQ(far.top + far.shiftY, 4500 - 3600 - 420) << "too high for the room above the strip";
    g.standOnDesk(19095, 9600);
    EXPECT_DOUBLE_EQ(far.left, 22500) << "the stored place stays";
    EXPECT_DOUBLE_EQ(g.shape(2).shiftX, 0);
    EXPECT_DOUBLE_EQ(g.shape(2).shiftY, 0);

    // The stored frame for the buttons' stored places, the shown one for the pointer.
    EXPECT_EQ(g.groupAtPoint(22800, 6300), 1);
    EXPECT_EQ(g.groupShownAt(22800, 6300), 0);
    // Taken as plain numbers before the drags, so the expected values below do not move with the
    // group.
    const double left = far.left + far.shiftX;
    const double top = far.top + far.shiftY;
    EXPECT_EQ(g.groupShownAt(left + 300, top + 300), 1);
    const QPointF button = g.shownWithItsGroup(22800, 6300);
    EXPECT_EQ(button, QPointF(left + 300, top + 300)) << "a button travels with its group";
    EXPECT_EQ(g.shownWithItsGroup(900, 900), QPointF(900, 900)) << "one outside any group stays";

    EXPECT_EQ(g.handleAt(left + 100, top + 100, false).handle, ButtonGroups::Handle::Move);
    EXPECT_EQ(g.handleAt(left + 5700, top + 1000, false).handle, ButtonGroups::Handle::Width);
    EXPECT_EQ(g.handleAt(left + 1000, top + 3600, false).handle, ButtonGroups::Handle::Height);
    EXPECT_EQ(g.handleAt(22600, 6100, false).handle, ButtonGroups::Handle::None) << "where it is stored";
    // Measured from the stored left, the pointer at 17395 would give a negative width; measured
    // from the shown left of 13395 it gives 4000.
    ASSERT_TRUE(g.dragWidth(1, left + 4000));
    EXPECT_DOUBLE_EQ(g.shape(1).width, 4000) << "the right edge follows the pointer from where it stands";
    ASSERT_TRUE(g.dragHeight(1, top + 3000));
    EXPECT_DOUBLE_EQ(g.shape(1).height, 3000);

    g.moveGroup(1, 12000, 5000);
    EXPECT_EQ(g.shape(1).left, 12000);
    EXPECT_EQ(g.shape(1).top, 5000);
    // Stored and shown place agree after the move, so both lookups find the group at the same
    // point.
    EXPECT_EQ(g.groupShownAt(12100, 5100), 1);
    EXPECT_EQ(g.groupAtPoint(12100, 5100), 1) << "moved, the place is its stored one";
}

// A button put at a point of the 1280 desk: inside the group brought onto it, it is stored
// at the same place in the group's stored rectangle, so it belongs to the group and stands
// where it was put; elsewhere, and in a group that stands where it is stored, the point is
// its stored place.
TEST_F(ButtonGroupsTest, AButtonPutIntoABroughtInGroupIsStoredInsideTheGroupsStoredRectangle)
{
    put(group(1, 6000, 22500, 5700, 3600) + group(2, 600, 300, 3300, 1650));
    ButtonGroups g;
    g.load(page());
    g.standOnDesk(19095, 9600, 850);
    const GroupShape &far = g.shape(1);
    const QPointF shown(far.left + far.shiftX, far.top + far.shiftY);
    // If the group were not shifted, shown and stored places would be equal and the table below
    // would prove nothing.
    ASSERT_NE(shown, QPointF(far.left, far.top));
    // The shift here is -9105 across and -1270 down, so the group is shown at (13395, 4730). A
    // point 300 in from that corner is stored 300 in from (22500, 6000). The right edge is
    // outside, as in the other point tests, so a point exactly 5700 across stays as it is.
    const struct {
        const char *where;
        QPointF put;
        QPointF stored;
        int32_t group;
    } cases[] {
        {"inside the brought-in group", shown + QPointF(300, 300), QPointF(22800, 6300), 1},
        {"at its top-left corner", shown, QPointF(22500, 6000), 1},
        {"just right of it", shown + QPointF(5700, 300), shown + QPointF(5700, 300), 0},
        {"inside the group at its stored place", QPointF(900, 900), QPointF(900, 900), 2},
        {"outside every group", QPointF(4500, 900), QPointF(4500, 900), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        const QPointF stored = g.storedForShown(c.put.x(), c.put.y());
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(g.groupAtPoint(stored.x(), stored.y()), c.group) << "the group its stored place lies in";
        // The way back: showing the stored place must return the very point where the button was
        // put, or it would jump when the page is next laid out.
        EXPECT_EQ(g.shownWithItsGroup(stored.x(), stored.y()), c.put) << "stands where it was put";
    }
}
