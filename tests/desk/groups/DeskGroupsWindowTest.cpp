// The button groups on the desk, driven with the mouse where the operator works them: the
// top bar's "Group Buttons", a rectangle drawn on the page, its corner dragged, its edges
// pulled, the group menu from a right click; the page's "pageSetting.ini" tells what the
// desk stored.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "core/SafeFile.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/ButtonGroups.h"
#include "masters/frmTop.h"
#include "platform/Slider.h"
#include "platform/model/Twips.h"
#include "support/DeskFixture.h"
#include "support/FileFaults.h"
#include "support/SliderHands.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include "platform/ButtonPlus.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <set>

namespace quill::test {
namespace {

class DeskGroupsWindowTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        // The top bar first, with the desk it makes, as the program opens them; the show
        // comes after.
        frmTop::instance();
        desk().currentShowName = QStringLiteral("Show");
    }

    QString pageFile() const { return programPath(QStringLiteral("Sequences/Show/Page 1/pageSetting.ini")); }
    QString stored(const QString &section, const QString &key) const
    {
        return IniFile::readString(pageFile(), section, key, QStringLiteral("<none>")).trimmed();
    }
    double storedNumber(const QString &section, const QString &key) const
    {
        return stored(section, key).toDouble();
    }
    // What lies on the disk, read past the desk's file edge, so that reading it lands
    // nothing the desk still holds.
    QString onDisk(const QString &section, const QString &key) const
    {
        return IniFile::fromBytes(readFile(pageFile()))
            .value(section, key)
            .value_or(QStringLiteral("<none>"));
    }

    // Counts the saves of the page's settings file for the life of the object.
    struct PageWrites {
        explicit PageWrites(const QString &file)
        {
            safefile::setFaultHook([this, file](safefile::FileChange change, const QString &path) {
                if (change == safefile::FileChange::Write && QDir::cleanPath(path) == QDir::cleanPath(file))
                    ++count;
                return QString();
            });
        }
        ~PageWrites() { safefile::setFaultHook(nullptr); }
        PageWrites(const PageWrites &) = delete;
        PageWrites &operator=(const PageWrites &) = delete;
        int count = 0;
    };

    // A page of four sequence buttons at stored places (top, left in twips).
    void makePage(const QByteArray &extra = {})
    {
        QByteArray settings;
        struct B {
            const char *name;
            int top, left;
        };
        for (const B &b :
            {B {"A", 1740, 1160}, B {"B", 1740, 2900}, B {"C", 3480, 1160}, B {"D", 2900, 6380}}) {
            writeFile(
                programPath(QStringLiteral("Sequences/Show/Page 1/%1.QSQ").arg(QLatin1String(b.name))), {});
            settings += QStringLiteral("[%1]\r\nx=%2\r\ny=%3\r\n")
                            .arg(QLatin1String(b.name))
                            .arg(b.top)
                            .arg(b.left)
                            .toLatin1();
        }
        writeFile(pageFile(), settings + extra);
    }

    frmSequenceShortcuts &bringUpDesk()
    {
        frmTop &top = frmTop::instance();
        top.show();
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        d.setGeometry(0, top.height() + 30, screen.width(), screen.height() - top.height() - 120);
        d.show();
        settle();
        // The show's pages, and its first page shown through its tab.
        d.loadPageButtons();
        settle();
        if (d.pageTabs->cmdPages.size() > 1)
            QTest::mouseClick(d.pageTabs->cmdPages[1], Qt::LeftButton);
        settle();
        dialogs().clearRecord();
        return d;
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }

    static QPoint px(double left, double top)
    {
        return {twips::toPixelsRounded(left), twips::toPixelsRounded(top)};
    }

    // A press, moves with the button held and a release on the page, in twips.
    static void drag(QWidget *page, QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(page, button, Qt::NoModifier, px(from.x(), from.y()));
        // The first move a pixel away, while the pointer is still on the handle it pressed.
        for (int step = 0; step <= 4; ++step) {
            const QPointF at = step == 0 ? from + QPointF(15, 15) : from + (to - from) * (step / 4.0);
            QMouseEvent move(QEvent::MouseMove, QPointF(px(at.x(), at.y())),
                page->mapToGlobal(QPointF(px(at.x(), at.y()))), Qt::NoButton, button, Qt::NoModifier);
            QApplication::sendEvent(page, &move);
        }
        QTest::mouseRelease(page, button, Qt::NoModifier, px(to.x(), to.y()));
        settle();
    }

    QPointF buttonAt(frmSequenceShortcuts &d, const QString &name)
    {
        for (int32_t i = 1; i <= d.currentPageButtonCount; ++i)
            if (d.buttonName(i) == name)
                return d.buttonPlace(i);
        ADD_FAILURE() << name.toStdString() << " is not on the page";
        return {};
    }

    // A right click on the page at the point (twips), and the item chosen from the group
    // menu it opens, from inside the menu's own loop; the enabled items are noted.
    bool rightClickAndChoose(
        QWidget *page, QPointF at, const QString &text, QStringList *enabledItems = nullptr)
    {
        bool chosen = false;
        int tries = 0;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) {
                if (++tries > 400)
                    poll.stop();
                return;
            }
            poll.stop();
            for (QAction *a : menu->actions()) {
                if (enabledItems && a->isEnabled())
                    enabledItems->append(a->text());
            }
            for (QAction *a : menu->actions()) {
                if (a->text() == text && a->isEnabled()) {
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                    return;
                }
            }
            menu->close();
        });
        poll.start();
        QTest::mouseClick(page, Qt::RightButton, Qt::NoModifier, px(at.x(), at.y()));
        poll.stop();
        settle();
        return chosen;
    }
};

TEST_F(DeskGroupsWindowTest, AGroupDrawnMovedAndResizedWithTheMouseRegroupsItsButtons)
{
    makePage();
    frmSequenceShortcuts &d = bringUpDesk();
    frmTop &top = frmTop::instance();
    ASSERT_EQ(d.currentPageButtonCount, 4);

    // Draw: the top bar's button, then a rectangle from above-left of A to below C.
    QTest::mouseClick(top.cmdCreateButtonGroup, Qt::LeftButton);
    EXPECT_EQ(top.cmdCreateButtonGroup->text(), QStringLiteral("Click on Page"));
    EXPECT_TRUE(d.groupsPane->groupCreateMode);
    dialogs().color(255).text(QStringLiteral("Front"));
    drag(&d, {1000, 1500}, {4500, 5000});
    ASSERT_EQ(dialogs().pending(), 0u);
    ASSERT_EQ(dialogs().shown().size(), 2u);
    EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Please Select Color For Group"));
    EXPECT_EQ(dialogs().shown()[1].text, QStringLiteral("Please Enter Button Group Name"));
    EXPECT_EQ(dialogs().shown()[1].title, QStringLiteral("Group Name"));
    EXPECT_FALSE(d.groupsPane->groupCreateMode);
    EXPECT_EQ(top.cmdCreateButtonGroup->text(), QStringLiteral("Create Group"));

    ASSERT_EQ(d.groupsPane->pageGroupCount, 1);
    const double left = storedNumber("1", "left"), groupTop = storedNumber("1", "top");
    EXPECT_EQ(left, ButtonGroups::snapToGrid(twips::fromPixels(px(1000, 1500).x()), 0.04));
    EXPECT_EQ(groupTop, ButtonGroups::snapToGrid(twips::fromPixels(px(1000, 1500).y()), 0.04));
    EXPECT_GT(storedNumber("1", "width"), 3000);
    EXPECT_EQ(stored("1", "color"), QStringLiteral("255"));
    EXPECT_EQ(stored("1", "name"), QStringLiteral("Front"));
    EXPECT_EQ(stored("A", "group"), QStringLiteral("1"));
    EXPECT_EQ(stored("B", "group"), QStringLiteral("1"));
    EXPECT_EQ(stored("C", "group"), QStringLiteral("1"));
    EXPECT_EQ(stored("D", "group"), QStringLiteral("0"));
    EXPECT_TRUE(d.groupsPane->shpGroup[1]->isVisible());
    EXPECT_TRUE(d.groupsPane->sldrDimmer[1]->isVisible());
    EXPECT_EQ(d.groupsPane->lblMaster[1]->text(), QStringLiteral("Front"));
    EXPECT_TRUE(d.groupsPane->shpHighLightSequence[1]->isVisible()) << "A, top-left of the group, is its cue";
    EXPECT_EQ(d.cueList->groupHighlightIndex(1), 1);
    saveWindowShot(&d, QStringLiteral("desk-group-drawn-1920x1080"));

    // Move: the corner handle carries the group and its three buttons.
    const QPointF a0 = buttonAt(d, "A"), c0 = buttonAt(d, "C");
    drag(&d, {left + 100, groupTop + 100}, {left + 100 + 1160, groupTop + 100 + 580});
    const double movedLeft = storedNumber("1", "left"), movedTop = storedNumber("1", "top");
    EXPECT_GT(movedLeft, left + 1000);
    EXPECT_GT(movedTop, groupTop + 400);
    const QPointF a1 = buttonAt(d, "A"), c1 = buttonAt(d, "C");
    EXPECT_DOUBLE_EQ(a1.x() - a0.x(), movedLeft - left);
    EXPECT_DOUBLE_EQ(c1.y() - c0.y(), movedTop - groupTop);
    EXPECT_EQ(storedNumber("A", "y"), a1.x()) << "the carried button's left is stored";
    EXPECT_EQ(storedNumber("C", "x"), c1.y()) << "the carried button's top is stored";
    EXPECT_EQ(stored("A", "group"), QStringLiteral("1"));
    EXPECT_EQ(stored("D", "group"), QStringLiteral("0"));

    // Width: the right edge pulled past D takes D into the group.
    const double width = storedNumber("1", "width"), height = storedNumber("1", "height");
    const QPointF dAt = buttonAt(d, "D");
    drag(&d, {movedLeft + width, movedTop + height / 2}, {dAt.x() + 2000, movedTop + height / 2});
    EXPECT_EQ(storedNumber("1", "width"), twips::fromPixels(px(dAt.x() + 2000, 0).x()) - movedLeft);
    EXPECT_EQ(stored("D", "group"), QStringLiteral("1"));
    EXPECT_EQ(
        d.groupsPane->sldrDimmer[1]->width(), twips::toPixelsRounded(storedNumber("1", "width") - 1000));

    // Height: the bottom edge pulled up above C leaves C out.
    const QPointF cAt = buttonAt(d, "C");
    drag(&d, {movedLeft + 400, movedTop + height}, {movedLeft + 400, cAt.y() - 100});
    EXPECT_LT(storedNumber("1", "top") + storedNumber("1", "height"), cAt.y());
    EXPECT_EQ(stored("C", "group"), QStringLiteral("0"));
    EXPECT_EQ(stored("A", "group"), QStringLiteral("1"));
    saveWindowShot(&d, QStringLiteral("desk-group-moved-resized-1920x1080"));
}

TEST_F(DeskGroupsWindowTest, TheEleventhGroupOfAPageIsRefusedWithTheLimitMessage)
{
    QByteArray ten;
    for (int n = 1; n <= 10; ++n)
        ten += QStringLiteral(
            "[%1]\r\ntop=%2\r\nleft=%3\r\nwidth=2400\r\nheight=1600\r\ncolor=%4\r\nname=G%1\r\n")
                   .arg(n)
                   .arg(7000 + (n - 1) / 5 * 1800)
                   .arg(300 + (n - 1) % 5 * 2600)
                   .arg(n * 2000)
                   .toLatin1();
    makePage(ten);
    frmSequenceShortcuts &d = bringUpDesk();
    ASSERT_EQ(d.groupsPane->pageGroupCount, 10);
    EXPECT_EQ(frmPageSubmasters::instance().pageSubmasterCount, 10);
    const QByteArray before = readFile(pageFile());

    QTest::mouseClick(frmTop::instance().cmdCreateButtonGroup, Qt::LeftButton);
    dialogs().ok().ok();
    QTest::mouseClick(&d, Qt::LeftButton, Qt::NoModifier, px(20000, 1500));
    settle();
    EXPECT_TRUE(d.groupsPane->groupCreateMode) << "the mode stays on";
    QTest::mouseClick(&d, Qt::LeftButton, Qt::NoModifier, px(21000, 1500));
    settle();
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {QStringLiteral("Button Group Limit For this page Reached"),
            QStringLiteral("Button Group Limit For this page Reached")}));
    EXPECT_EQ(d.groupsPane->pageGroupCount, 10);
    EXPECT_EQ(readFile(pageFile()), before) << "nothing stored";
    QTest::mouseClick(frmTop::instance().cmdCreateButtonGroup, Qt::LeftButton);
    EXPECT_FALSE(d.groupsPane->groupCreateMode);
    saveWindowShot(&d, QStringLiteral("desk-ten-groups-1920x1080"));
    saveWindowShot(&frmPageSubmasters::instance(), QStringLiteral("group-submasters-ten-1920x1080"));
}

TEST_F(DeskGroupsWindowTest, TheGroupMenuRenamesRecoloursAndDeletesTheGroupUnderThePointer)
{
    makePage("[1]\r\ntop=1500\r\nleft=1000\r\nwidth=3500\r\nheight=3500\r\nname=Front\r\nSubMaster=40\r\n"
             "[2]\r\ntop=1500\r\nleft=6000\r\nwidth=2400\r\nheight=2000\r\nname=Back\r\nSubMaster=70\r\n");
    frmSequenceShortcuts &d = bringUpDesk();
    ASSERT_EQ(d.groupsPane->pageGroupCount, 2);
    EXPECT_EQ(d.groupsPane->sldrDimmer[1]->Value(), 40);

    // Outside every group only "Create New Button" is offered.
    QStringList offered;
    EXPECT_FALSE(rightClickAndChoose(&d, {15000, 9000}, QStringLiteral("none"), &offered));
    EXPECT_EQ(offered, QStringList {QStringLiteral("Create New Button")});

    offered.clear();
    dialogs().text(QStringLiteral("Stage Left"));
    EXPECT_TRUE(rightClickAndChoose(&d, {2000, 2000}, QStringLiteral("Edit Group Name "), &offered));
    EXPECT_EQ(offered,
        (QStringList {QStringLiteral("Edit Group Color"), QStringLiteral("Edit Group Name "),
            QStringLiteral("Delete Group"), QStringLiteral("Create New Button")}));
    EXPECT_EQ(stored("1", "name"), QStringLiteral("Stage Left"));
    EXPECT_EQ(d.groupsPane->lblMaster[1]->text(), QStringLiteral("Stage Left"));

    // Cancelling the colour changes nothing.
    dialogs().cancelColor();
    EXPECT_TRUE(rightClickAndChoose(&d, {2000, 2000}, QStringLiteral("Edit Group Color")));
    EXPECT_EQ(stored("1", "color"), QStringLiteral("<none>"));

    EXPECT_TRUE(rightClickAndChoose(&d, {2000, 2000}, QStringLiteral("Delete Group")));
    EXPECT_EQ(d.groupsPane->pageGroupCount, 1);
    EXPECT_EQ(stored("1", "name"), QStringLiteral("Back"));
    EXPECT_EQ(stored("1", "SubMaster"), QStringLiteral("40")) << "the level stays with number 1";
    EXPECT_EQ(stored("2", "left"), QStringLiteral("<none>"));
    EXPECT_EQ(stored("D", "group"), QStringLiteral("1"));
    EXPECT_EQ(stored("A", "group"), QStringLiteral("0"));
    EXPECT_EQ(d.groupsPane->lblMaster[1]->text(), QStringLiteral("Back"));
    EXPECT_FALSE(d.groupsPane->shpGroup[2]->isVisible());
    EXPECT_TRUE(dialogs().messages().empty());
    saveWindowShot(&d, QStringLiteral("desk-group-menu-1920x1080"));
}

// Group 2's rectangle was written twice in its section. Delete Group on a full disk says so
// and keeps the page as it was; then, with room again, deleting group 1 takes every line of
// the last number away, so no copy of group 2 comes back under its old number.
TEST_F(DeskGroupsWindowTest, DeleteGroupSaysAFullDiskAndTakesAKeyWrittenTwiceWhole)
{
    makePage("[1]\r\ntop=1500\r\nleft=1000\r\nwidth=3500\r\nheight=3500\r\nname=Front\r\n"
             "[2]\r\ntop=1500\r\nleft=6000\r\nwidth=2400\r\nheight=2000\r\nname=Back\r\n"
             "top=1500\r\nleft=6000\r\n");
    frmSequenceShortcuts &d = bringUpDesk();
    ASSERT_EQ(d.groupsPane->pageGroupCount, 2);
    const QByteArray before = readFile(pageFile());
    {
        FileFaults faults;
        faults.fullDisk();
        dialogs().ok();
        EXPECT_TRUE(rightClickAndChoose(&d, {2000, 2000}, QStringLiteral("Delete Group")));
    }
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral(" error in deleteGroup: ") + QDir::toNativeSeparators(pageFile())
            + QStringLiteral(" could not be saved: No space left on device")});
    EXPECT_EQ(readFile(pageFile()), before);
    EXPECT_EQ(d.groupsPane->pageGroupCount, 2);

    EXPECT_TRUE(rightClickAndChoose(&d, {2000, 2000}, QStringLiteral("Delete Group")));
    EXPECT_EQ(d.groupsPane->pageGroupCount, 1);
    EXPECT_EQ(stored("2", "top"), QStringLiteral("<none>"));
    EXPECT_EQ(stored("2", "left"), QStringLiteral("<none>"));
    EXPECT_EQ(stored("D", "group"), QStringLiteral("1"));
    // Loaded again from the file, the page still has the one group.
    QTest::mouseClick(d.pageTabs->cmdPages[1], Qt::LeftButton);
    settle();
    EXPECT_EQ(d.groupsPane->pageGroupCount, 1);
    EXPECT_EQ(d.groupsPane->lblMaster[1]->text(), QStringLiteral("Back"));
}

TEST_F(DeskGroupsWindowTest, ResetPageAfterOkPutsTheButtonsOnTheGridAndForgetsGroupsAndMode)
{
    makePage(QByteArrayLiteral("[1]\r\ntop=1500\r\nleft=900\r\nwidth=3000\r\nheight=2500\r\nname=Wash\r\n"
                               "[2]\r\ntop=3300\r\nleft=900\r\nwidth=3000\r\nheight=1500\r\nname=Spots\r\n"
                               "[ReleaseorStack]\r\nvalue=Stack\r\n"));
    frmSequenceShortcuts &d = bringUpDesk();
    ASSERT_EQ(d.groupsPane->pageGroupCount, 2);
    ASSERT_EQ(d.pageButtonMode, QStringLiteral("Stack"));
    const QPointF stackedA = buttonAt(d, QStringLiteral("A"));
    const QByteArray before = readFile(pageFile());
    const QString question = QStringLiteral(
        "Are you sure you want to clean this page. This action will reset all button positions and delete "
        "button groups.");

    // Cancel keeps everything.
    dialogs().answer(DialogAnswer::Cancel);
    QTest::mouseClick(frmTop::instance().cmdResetPage, Qt::LeftButton);
    settle();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {question});
    EXPECT_EQ(readFile(pageFile()), before);
    EXPECT_EQ(d.groupsPane->pageGroupCount, 2);

    dialogs().clearRecord();
    dialogs().ok();
    QTest::mouseClick(frmTop::instance().cmdResetPage, Qt::LeftButton);
    settle();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {question});
    EXPECT_EQ(d.groupsPane->pageGroupCount, 0);
    EXPECT_EQ(d.pageButtonMode, QStringLiteral("Default"));
    EXPECT_EQ(stored(QStringLiteral("1"), QStringLiteral("top")), QStringLiteral("<none>"));
    EXPECT_EQ(stored(QStringLiteral("ReleaseorStack"), QStringLiteral("value")), QStringLiteral("<none>"));
    // The buttons stand on the grid now, and the loader stored those places; the files stay.
    const QPointF gridA = buttonAt(d, QStringLiteral("A"));
    EXPECT_NE(gridA, stackedA);
    EXPECT_DOUBLE_EQ(storedNumber(QStringLiteral("A"), QStringLiteral("y")), gridA.x());
    EXPECT_TRUE(QFile::exists(programPath(QStringLiteral("Sequences/Show/Page 1/A.QSQ"))));
    saveWindowShot(&d, QStringLiteral("desk-reset-page-1920x1080"));
}

TEST_F(DeskGroupsWindowTest, TheGroupSliderSetsTheLevelStoredForItsNumber)
{
    makePage("[1]\r\ntop=1500\r\nleft=1000\r\nwidth=3500\r\nheight=3500\r\n");
    frmSequenceShortcuts &d = bringUpDesk();
    Slider *slider = d.groupsPane->sldrDimmer[1];
    ASSERT_TRUE(slider->isVisible());
    EXPECT_EQ(slider->Value(), 100);
    EXPECT_EQ(frmPageSubmasters::instance().sldrGroupSubMaster[1]->Value(), 100);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_PageDown);
    settle();
    EXPECT_LT(slider->Value(), 100);
    EXPECT_EQ(stored("1", "SubMaster"), QString::number(slider->Value()));
}

TEST_F(DeskGroupsWindowTest, ADamagedGroupNumberIsReportedAndTheGroupsBeforeItStay)
{
    makePage("[1]\r\ntop=1500\r\nleft=1000\r\nwidth=3500\r\nheight=3500\r\n"
             "[2]\r\ntop=abc\r\nleft=6000\r\nwidth=2400\r\nheight=2000\r\n");
    dialogs().ok();
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    d.show();
    d.loadPageButtons();
    QTest::mouseClick(d.pageTabs->cmdPages.at(1), Qt::LeftButton);
    settle();
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(
        QStringLiteral("Error in Load Page Groups, Press the Reset Positon Button to clear all groups")))
        << dialogs().messages()[0].toStdString();
    EXPECT_TRUE(dialogs().messages()[0].contains(QStringLiteral("Type mismatch")));
    EXPECT_EQ(d.groupsPane->pageGroupCount, 1);
    EXPECT_TRUE(d.groupsPane->shpGroup[1]->isVisible());
}

// A drag of the group dimmer gives about a hundred levels; the page's settings file is saved
// once, when the hand lets go (twice at most, should the write-behind timer come first),
// and then holds where the dimmer stopped.
TEST_F(DeskGroupsWindowTest, ADraggedGroupDimmerSavesThePageOnceAndTheFileHoldsTheLastLevel)
{
    makePage("[1]\r\ntop=1500\r\nleft=1000\r\nwidth=3500\r\nheight=3500\r\nSubMaster=100\r\n");
    frmSequenceShortcuts &d = bringUpDesk();
    Slider *slider = d.groupsPane->sldrDimmer[1];
    ASSERT_TRUE(slider->isVisible());
    ASSERT_EQ(slider->Value(), 100);
    std::set<int> levels;
    QObject::connect(slider, &Slider::Scroll, slider, [&] { levels.insert(slider->Value()); });

    PageWrites writes(pageFile());
    dragSliderTo(slider, 0);
    // Letting go hands the level to the write-behind's thread; its write is waited for here.
    iniWriteBehind().settle();
    EXPECT_GE(levels.size(), 90u) << "the drag went through about a hundred levels";
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_GE(writes.count, 1);
    EXPECT_LE(writes.count, 2);
    EXPECT_EQ(onDisk("1", "SubMaster"), QStringLiteral("0")) << "letting go stores the level";
    EXPECT_EQ(frmPageSubmasters::instance().sldrGroupSubMaster[1]->Value(), 0);

    // A table of levels through the dimmer's Scroll, as the group submaster fader and the
    // wing give them, with no drag end: nothing is saved until the timer runs, which
    // then saves the last of them once.
    const int before = writes.count;
    for (int v = 1; v <= 100; ++v)
        slider->scrollTo(v * 37 % 101);
    EXPECT_EQ(writes.count, before);
    EXPECT_EQ(onDisk("1", "SubMaster"), QStringLiteral("0"));
    ASSERT_TRUE(iniWriteBehind().timerArmed());
    iniWriteBehind().timerFired();
    iniWriteBehind().settle();
    EXPECT_EQ(writes.count, before + 1);
    EXPECT_EQ(onDisk("1", "SubMaster"), QStringLiteral("64")) << "the last of the table, 3700 mod 101";
    slider->scrollTo(37);
    iniWriteBehind().timerFired();
    iniWriteBehind().settle();
    EXPECT_EQ(onDisk("1", "SubMaster"), QStringLiteral("37"));
    EXPECT_TRUE(dialogs().messages().empty());
}

// A level not yet saved is what the desk reads back: the group's level, the press engine's
// read of it and the page loaded again.
TEST_F(DeskGroupsWindowTest, ALevelNotYetSavedIsWhatTheDeskReadsBack)
{
    makePage("[1]\r\ntop=1500\r\nleft=1000\r\nwidth=3500\r\nheight=3500\r\nSubMaster=90\r\n");
    frmSequenceShortcuts &d = bringUpDesk();
    Slider *slider = d.groupsPane->sldrDimmer[1];
    for (const int level : {70, 35, 12}) {
        SCOPED_TRACE(level);
        slider->scrollTo(level);
        ASSERT_TRUE(iniWriteBehind().hasPending(pageFile()));
        EXPECT_EQ(ButtonGroups::readSubMaster(pageFile(), 1), level);
        slider->scrollTo(level + 1);
        EXPECT_EQ(d.groupsPane->getGroupSubMaster(QStringLiteral("1")), level + 1);
        slider->scrollTo(level);
    }
    // Held back, then the page shown again from its file through its tab.
    ASSERT_TRUE(iniWriteBehind().hasPending(pageFile()));
    QTest::mouseClick(d.pageTabs->cmdPages[1], Qt::LeftButton);
    settle();
    EXPECT_FALSE(iniWriteBehind().hasPending(pageFile()));
    EXPECT_EQ(onDisk("1", "SubMaster"), QStringLiteral("12"));
    EXPECT_EQ(d.groupsPane->sldrDimmer[1]->Value(), 12);
    EXPECT_EQ(frmPageSubmasters::instance().sldrGroupSubMaster[1]->Value(), 12);
}

// A group deleted right after a dimmer moved: the level lands before the renumbering, so
// each number keeps its own level and the vacated number gets none back afterwards.
TEST_F(DeskGroupsWindowTest, AGroupDeletedRightAfterADimmerMovedLeavesEachLevelWithItsNumber)
{
    struct Case {
        int dragged;
        int level;
        int deleted;
        QPointF inside; // a point of the deleted group, clear of buttons, handles and slider
        std::vector<QString> expected; // "SubMaster" of 1, 2 and 3 afterwards
    };
    const QPointF in1 {3500, 3100}, in2 {8500, 2000}, in3 {3500, 5800};
    const std::vector<Case> cases = {
        {3, 55, 1, in1, {"10", "20", "<none>"}},
        {1, 44, 2, in2, {"44", "20", "<none>"}},
        {2, 66, 3, in3, {"10", "66", "<none>"}},
        {2, 66, 1, in1, {"10", "66", "<none>"}},
    };
    const QByteArray groups
        = "[1]\r\ntop=1500\r\nleft=1000\r\nwidth=3500\r\nheight=2000\r\nname=One\r\nSubMaster=10\r\n"
          "[2]\r\ntop=1500\r\nleft=6000\r\nwidth=3500\r\nheight=2000\r\nname=Two\r\nSubMaster=20\r\n"
          "[3]\r\ntop=5000\r\nleft=1000\r\nwidth=3500\r\nheight=2000\r\nname=Three\r\nSubMaster=30\r\n";
    frmSequenceShortcuts *d = nullptr;
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("group %1 to %2, group %3 deleted")
                         .arg(c.dragged)
                         .arg(c.level)
                         .arg(c.deleted)
                         .toStdString());
        makePage(groups);
        if (!d) {
            d = &bringUpDesk();
        } else {
            QTest::mouseClick(d->pageTabs->cmdPages[1], Qt::LeftButton);
            settle();
        }
        ASSERT_EQ(d->groupsPane->pageGroupCount, 3);
        for (int v = 100; v >= c.level; --v)
            d->groupsPane->sldrDimmer[size_t(c.dragged)]->scrollTo(v);
        ASSERT_TRUE(iniWriteBehind().hasPending(pageFile()));
        ASSERT_TRUE(rightClickAndChoose(d, c.inside, QStringLiteral("Delete Group")));
        ASSERT_EQ(d->groupsPane->pageGroupCount, 2);
        // Whatever the timer still finds afterwards, nothing stale comes back.
        iniWriteBehind().timerFired();
        iniWriteBehind().settle();
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(onDisk(QString::number(n), "SubMaster"), c.expected[size_t(n - 1)]) << "group " << n;
        for (int n = 1; n <= 2; ++n)
            EXPECT_EQ(d->groupsPane->sldrDimmer[size_t(n)]->Value(), c.expected[size_t(n - 1)].toInt())
                << "dimmer " << n;
    }
    EXPECT_TRUE(dialogs().messages().empty());
}

// On a full disk the level still follows the hand and the operator is told once, not once a
// drag; the file stays as it was.
TEST_F(DeskGroupsWindowTest, AGroupLevelThatCannotBeSavedIsToldOnce)
{
    makePage("[1]\r\ntop=1500\r\nleft=1000\r\nwidth=3500\r\nheight=3500\r\nSubMaster=100\r\n");
    frmSequenceShortcuts &d = bringUpDesk();
    Slider *slider = d.groupsPane->sldrDimmer[1];
    const QByteArray before = readFile(pageFile());
    {
        FileFaults faults;
        faults.fullDisk();
        dialogs().ok();
        dragSliderTo(slider, 30);
        EXPECT_EQ(slider->Value(), 30);
        dragSliderTo(slider, 60);
        EXPECT_EQ(slider->Value(), 60);
        iniWriteBehind().flushAll();
    }
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral(
            "The settings could not be saved in %1 ([1] \"SubMaster\"): No space left on device")
                                  .arg(QDir::toNativeSeparators(pageFile()))});
    EXPECT_EQ(readFile(pageFile()), before);
    // Room again: the next drag is stored.
    dragSliderTo(slider, 45);
    iniWriteBehind().settle();
    EXPECT_EQ(onDisk("1", "SubMaster"), QString::number(slider->Value()));
}

} // namespace
} // namespace quill::test
