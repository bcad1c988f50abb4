// The button desk driven through its controls: the page tabs, a page's buttons on the
// grid and from their stored places, the faces of playing buttons, the page commands
// through the tabs and the page menu, and a button held, carried and dropped onto another
// one, which swaps the two and stores both places.
#include "desk/frmSequenceShortcuts.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskButton.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageSettings.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "support/FileFaults.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace quill;
namespace dp = quill::deskPages;

namespace {

// Runs the desk window against pages made as real folders and files, and checks tabs, button
// places, faces and the settings written back. Most of the pages hold files that merely have the
// right extension, which is enough for listing and placing; writeSequence makes one that a
// playback can load. The files and stored places have to exist before openDesk, because the
// window's load reads them and shows the first page. Places are checked in twips, at 15 to the
// pixel, and in the settings files "x" is the distance from the top and "y" the one from the left.
class DeskWindowTest : public test::PlaybackFixture {
protected:
    const QString show = QStringLiteral("Show");

    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // Set after the base's setup and before any desk is opened: the desk finds its pages under
        // this name, and without a name it has none.
        desk().currentShowName = show;
    }
    void TearDown() override
    {
        // A test that stops halfway can leave a menu open, which would catch the next test's
        // clicks. Closing one popup can make another the active one, so it is asked for again each
        // time.
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        PlaybackFixture::TearDown();
    }
    // A one-step sequence the playbacks can load.
    void writeSequence(const QString &page, const QString &name)
    {
        SequenceFile f;
        f.homePlayback = QStringLiteral("0");
        f.triggerText = QStringLiteral("1");
        // One byte for each of the 512 channels, all zero: the sequence loads but owns no channel
        // and sends no level.
        f.ownedChannels = QByteArray(512, '\0');
        SequenceStep st;
        st.levels = QByteArray(512, '\0');
        f.steps.push_back(st);
        // The page's folder may not exist yet, and writing the file into it would then fail.
        QDir().mkpath(dp::pageFolder(show, page));
        ASSERT_TRUE(writeSequenceFile(QDir(dp::pageFolder(show, page)).filePath(name + ".QSQ"), f));
    }
    // Makes a file whose extension gives it a button but whose content is no sequence. Pressing
    // such a button ends in a message, so tests that play one use writeSequence.
    void touch(const QString &page, const QString &file)
    {
        test::writeFile(QDir(dp::pageFolder(show, page)).filePath(file), "x");
    }
    // The desk as the operator finds it: 14,025 twips wide, so that 11 buttons make a row.
    frmSequenceShortcuts &openDesk()
    {
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        // 14,025 twips at 15 to the pixel are 935 pixels. The size is set before the window shows,
        // because the first page is put on the grid during its load.
        d.setGeometry(0, 0, 14025 / 15, 700);
        d.show();
        settle();
        return d;
    }
    static void settle()
    {
        // The second call delivers events that were posted while the first ones were handled, so
        // the checks after it see the finished layout.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    static void click(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
    {
        // A click sent by code does not need the control to be on the screen, so a hidden one
        // fails here instead of being pressed as no operator could.
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString() << " is not on the screen";
        QTest::mouseClick(w, button, Qt::NoModifier, w->rect().center());
        settle();
    }
    // Picks an entry of the open menu by its text and clicks it on the screen. The command runs
    // inside that click, so the answers to its dialogs have to be queued before this call.
    static void choose(const QString &text)
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "no menu opened";
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == text)
                chosen = a;
        ASSERT_TRUE(chosen) << text.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(chosen).center());
        settle();
    }
    // Buttons count from 1, since index 0 of the pool is the template and belongs to no page.
    static QStringList names(const frmSequenceShortcuts &d)
    {
        QStringList n;
        for (int i = 1; i <= d.currentPageButtonCount; ++i)
            n << d.buttonName(i);
        return n;
    }
    // A button's place in twips of the desk; the control on the screen stands on the
    // nearest pixel.
    static QPoint shownAt(const frmSequenceShortcuts &d, int i)
    {
        // The desk keeps places in twips with more precision than the screen has, so the control
        // is compared with the rounded pixel and the twips are returned. A place of 30/585 stands
        // at pixel 2/39.
        const QPointF at = d.buttonPlace(i);
        const QPoint p = d.cmdSequence[size_t(i)]->pos();
        EXPECT_EQ(p, QPoint(twips::toPixelsRounded(at.x()), twips::toPixelsRounded(at.y())))
            << "button " << i;
        return at.toPoint();
    }
    QString settingsFile(const QString &page) const { return PageSettings::ofPage(show, page).path(); }
};

TEST_F(DeskWindowTest, TheTabsNameThePagesAndAClickShowsThePageOnTheGrid)
{
    // One file for each kind of button, and a .UQF file that must not get one: six files give five
    // buttons.
    for (const char *f : {"b.QSQ", "Intro.QSQ", "Chase.QTO", "All.MUL", "Show.QSC", "Intro.UQF"})
        touch("Kinds", QLatin1String(f));
    // Two digits keep the order of the names equal to the numbers, so button n is the file Bn in
    // the places checked below.
    for (int i = 1; i <= 22; ++i)
        touch("Rows", QStringLiteral("B%1.QSQ").arg(i, 2, 10, QLatin1Char('0')));
    ASSERT_TRUE(IniFile::writeString(dp::keyboardShortcutsFile(show), "Rows", "Rows", "G"));
    // B05 was stored at 0/0, which is no place: it goes on the grid.
    ASSERT_TRUE(IniFile::writeString(settingsFile("Rows"), "B05", "x", "0"));
    ASSERT_TRUE(IniFile::writeString(settingsFile("Rows"), "B05", "y", "0"));
    // B12 has a place of its own.
    ASSERT_TRUE(IniFile::writeString(settingsFile("Rows"), "B12", "x", " 5000"));
    ASSERT_TRUE(IniFile::writeString(settingsFile("Rows"), "B12", "y", " 6000"));

    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(d.pageTabs->cmdPages.size(), 3u);
    EXPECT_EQ(d.pageTabs->cmdPages[0]->text(), "Add New Page");
    EXPECT_EQ(d.pageTabs->cmdPages[1]->text(), "Kinds()");
    EXPECT_EQ(d.pageTabs->cmdPages[2]->text(), "Rows(G)");
    // The tab at index 2 stands at 45 + 2 * 1395 = 2835 twips, which is exactly 189 pixels, so no
    // rounding enters the check.
    EXPECT_EQ(twips::fromPixels(d.pageTabs->cmdPages[2]->x()), 45 + 2 * 1395);
    EXPECT_GE(d.cmdSequence.size(), 301u) << "the pool of 300 and the template";
    EXPECT_EQ(d.currentPage, "Kinds") << "the window's load shows the first page";

    click(d.pageTabs->cmdPages[1]);
    EXPECT_EQ(d.currentPage, "Kinds");
    EXPECT_EQ(d.currentPageIndex, 1);
    EXPECT_EQ(d.pageTabs->cmdPages[1]->themeColor(), 65280);
    EXPECT_EQ(d.pageTabs->cmdPages[2]->themeColor(), 4210752);
    // The kinds follow one another as .QSQ, .QTO, .MUL and .QSC, and names are sorted within a
    // kind. "b" before "Intro" shows that case is ignored, as capitals would otherwise come first.
    EXPECT_EQ(names(d), (QStringList {"b", "Intro", "Chase", "All", "Show"}));
    EXPECT_EQ(d.buttonState(1), "off");
    EXPECT_EQ(d.buttonState(3), "auto off");
    EXPECT_EQ(d.buttonState(4), "multi off");
    EXPECT_EQ(d.buttonState(5), "timeline off");
    EXPECT_EQ(d.cmdSequence[3]->face(), frmSequenceShortcuts::Face::AutoOff);
    // The page has five buttons, so the sixth control of the pool must stay hidden.
    EXPECT_FALSE(d.cmdSequence[6]->isVisible());
    test::saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-kinds"));

    // The page not shown yet is placed on the grid of the desk as it stands now.
    click(d.pageTabs->cmdPages[2]);
    ASSERT_EQ(d.currentPage, "Rows");
    ASSERT_EQ(d.currentPageButtonCount, 22);
    for (int i = 1; i <= 22; ++i)
        EXPECT_TRUE(d.cmdSequence[size_t(i)]->isVisible()) << i;
    EXPECT_EQ(shownAt(d, 1), QPoint(30, 585));
    EXPECT_EQ(shownAt(d, 5), QPoint(30 + 4 * 1155, 585)) << "0/0 counts as no place";
    // The tenth button is nine steps of 1155 to the right: 30 + 9 * 1155 = 10425.
    EXPECT_EQ(shownAt(d, 10), QPoint(10425, 585));
    // Buttons 11 and 22 each open a new row, one step of 1155 further down: 585, 1740, 2895. The
    // row changes with the button's index, so B12, which stands elsewhere, still counts.
    EXPECT_EQ(shownAt(d, 11), QPoint(30, 1740)) << "11 a row at 14,025 twips";
    EXPECT_EQ(shownAt(d, 12), QPoint(6000, 5000)) << "its own place (x is the top)";
    // The left edge follows on from the button before it, 6000 + 1155 = 7155, but the top is that
    // of the grid's row and not B12's 5000.
    EXPECT_EQ(shownAt(d, 13), QPoint(6000 + 1155, 1740)) << "after a placed button, beside it";
    EXPECT_EQ(shownAt(d, 22), QPoint(30, 2895));
    EXPECT_EQ(IniFile::readString(settingsFile("Rows"), "B22", "x", ""), "2895") << "grid places are stored";
    EXPECT_EQ(IniFile::readString(settingsFile("Rows"), "B22", "y", ""), "30");
    // B05's useless 0 has been replaced by its grid place, 30 + 4 * 1155 = 4650, so the next load
    // finds a real one.
    EXPECT_EQ(IniFile::readString(settingsFile("Rows"), "B05", "y", ""), "4650");
    const test::WindowCheckReport report = test::checkControlsReachable(&d);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join('\n').toStdString();
    test::saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-rows"));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(DeskWindowTest, AButtonPlacedFarOffAnyScreenIsReportedAndThePageStillShows)
{
    for (const char *f : {"A.QSQ", "B.QSQ", "C.QSQ"})
        touch("Far", QLatin1String(f));
    // A group as large as the damaged place, so that the group's first button is looked for
    // among places as far out as B's.
    PageSettings settings = PageSettings::ofPage(show, "Far");
    settings.writeGroupPlace(1, 0, 0, 1e31, 1e31);
    ASSERT_TRUE(IniFile::writeString(settingsFile("Far"), "B", "x", "1e30"));
    ASSERT_TRUE(IniFile::writeString(settingsFile("Far"), "B", "y", "-1e30"));
    // The place is reported during the window's load, so the answer has to be queued before the
    // desk opens.
    dialogs().ok();

    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(d.currentPage, "Far");
    ASSERT_EQ(d.currentPageButtonCount, 3);
    // B's "y" is just as far out, yet there is a single message: the first value that overflows
    // ends the work on that button's place.
    EXPECT_EQ(dialogs().messages(),
        (std::vector<QString> {
            QStringLiteral("Error in savePosition:Overflow ([B] \"x\" of pageSetting.ini: \"1e30\")")}));
    EXPECT_EQ(shownAt(d, 1), QPoint(30, 585));
    // A comes before the damaged button and C after it, so both being visible shows that the load
    // went on to the end of the page.
    EXPECT_TRUE(d.cmdSequence[1]->isVisible());
    EXPECT_TRUE(d.cmdSequence[3]->isVisible());
    EXPECT_EQ(IniFile::readString(settingsFile("Far"), "B", "x", ""), "1e30")
        << "the damaged place stays as it was";
}

TEST_F(DeskWindowTest, APageOfMoreThan300ButtonsAndAPageNamedWithADotBothShow)
{
    // 305 is five more than the pool holds at the start, so the last buttons need controls made
    // while the page loads. Three digits keep S305 the last name.
    for (int i = 1; i <= 305; ++i)
        touch("Big", QStringLiteral("S%1.QSQ").arg(i, 3, 10, QLatin1Char('0')));
    touch("Show.1", "Intro.QSQ");
    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(d.pageTabs->cmdPages.size(), 3u);
    // The tab's text also carries the keyboard key, so the bare name of the page is taken from the
    // tooltip. The dot must not cut it short.
    EXPECT_EQ(d.pageTabs->cmdPages[2]->toolTip(), "Show.1");
    EXPECT_EQ(d.currentPageButtonCount, 305);
    EXPECT_EQ(d.buttonName(305), "S305");
    EXPECT_TRUE(d.cmdSequence[305]->isVisible());

    click(d.pageTabs->cmdPages[2]);
    EXPECT_EQ(d.currentPage, "Show.1");
    EXPECT_EQ(names(d), QStringList {"Intro"});
    EXPECT_FALSE(d.cmdSequence[2]->isVisible()) << "the big page's buttons are hidden";
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(DeskWindowTest, PlayingButtonsShowOnAndLockedAndAreRecorded)
{
    writeSequence("P", "Intro");
    writeSequence("P", "Wash");
    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(d.currentPage, "P");
    frmPlayBackControl &pb = makePlayback(3, 1);
    // The playback is tied to the button by the path of its sequence: show folder, page folder and
    // file name. No click is involved, so the desk has to find out by itself that Intro plays.
    pb.theSequenceFilename = QDir(programFolder()).filePath("Sequences/Show/P/Intro.QSQ");
    auto &manager = frmPlayBackManager::instance();
    manager.setTimerStatus(3, false);
    // Confirms that the call above left playback 3 running. The same call with the same arguments
    // stops it further down, so its effect depends on the state the playback is in.
    ASSERT_TRUE(manager.getChaserFlag(3));
    EXPECT_EQ(d.returnPlaybackForButton("Intro"), 3);
    EXPECT_EQ(d.returnPlaybackForButton("intro"), 0) << "the case of the name counts";

    d.refreshPageOnly();
    EXPECT_EQ(d.buttonState(1), "on");
    EXPECT_EQ(d.cmdSequence[1]->face(), frmSequenceShortcuts::Face::On);
    EXPECT_EQ(d.buttonState(2), "off");
    const QString status = QDir(dp::showFolder(show)).filePath("shortcutsStatus.ini");
    EXPECT_EQ(IniFile::readString(status, "Intro", "P", ""), "on");
    EXPECT_EQ(IniFile::readString(status, "Wash", "P", "<none>"), "<none>") << "an off button is not written";
    // The refresh makes the entry too, not just a press, so a sequence started elsewhere can be
    // handled like a pressed one.
    ASSERT_TRUE(d.shortcutCollection.contains("Intro"));
    EXPECT_EQ(d.shortcutCollection.item("Intro")->myIndex(), 1);
    EXPECT_EQ(d.shortcutCollection.item("Intro")->myPage(), "P");

    manager.setPlaybackPriority(3, 10, true);
    d.refreshPageOnly();
    EXPECT_EQ(d.cmdSequence[1]->face(), frmSequenceShortcuts::Face::OnLocked);
    test::saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-playing"));

    manager.setTimerStatus(3, false);
    d.refreshPageOnly();
    EXPECT_EQ(d.buttonState(1), "off");
    EXPECT_EQ(d.cmdSequence[1]->face(), frmSequenceShortcuts::Face::Off);
    // Unlike Wash, Intro had been recorded as on, so going off is written over that entry.
    EXPECT_EQ(IniFile::readString(status, "Intro", "P", ""), "off");
}

// A desk whose show has no name yet keeps no pages: "Add New Page" says to save the show
// and makes no folder among the shows.
TEST_F(DeskWindowTest, AddNewPageBeforeTheShowIsSavedSaysToSaveItAndMakesNoFolder)
{
    // Cleared before the desk opens, so the load finds no show and makes no page tabs.
    desk().currentShowName.clear();
    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(d.pageTabs->cmdPages.size(), 1u);
    const QDir sequences(QDir(programFolder()).filePath(QStringLiteral("Sequences")));
    // The folder's content is compared before and after, so a new folder under any name would be
    // noticed.
    const QStringList before = sequences.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    dialogs().ok();
    click(d.pageTabs->cmdPages[0]);
    // One dialog in all means that the message took the place of the question for a name and did
    // not follow it.
    ASSERT_EQ(dialogs().shown().size(), 1u) << "no name is asked for";
    EXPECT_EQ(
        dialogs().messages().back(), "Save the show first (the top bar's Save): its pages are kept with it.");
    EXPECT_EQ(sequences.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(d.pageTabs->cmdPages.size(), 1u);
}

TEST_F(DeskWindowTest, TheTabsAndThePageMenuMakeRenameDuplicateAndDeletePages)
{
    touch("Intro", "Go.QSQ");
    const QString keys = dp::keyboardShortcutsFile(show);
    // The file keeps each key twice, as button to key and as key to button, both under the page's
    // name. Renaming or deleting a page has to treat the two alike.
    ASSERT_TRUE(IniFile::writeString(keys, "Go", "Intro", "a"));
    ASSERT_TRUE(IniFile::writeString(keys, "a", "Intro", "Go"));
    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(d.pageTabs->cmdPages.size(), 2u);

    // The name holds two characters that are replaced before the folder is made: the dot becomes a
    // comma and the slash an ampersand.
    dialogs().text("Act.2/Finale");
    click(d.pageTabs->cmdPages[0]);
    EXPECT_EQ(dialogs().shown().back().text, "Please Enter Name for New Page");
    EXPECT_TRUE(QDir(dp::pageFolder(show, "Act,2&Finale")).exists());
    // The new page sorts before Intro and takes tab 1. Intro moves to tab 2, which the clicks
    // below depend on, while the desk still shows it.
    ASSERT_EQ(d.pageTabs->cmdPages.size(), 3u);
    EXPECT_EQ(d.pageTabs->cmdPages[1]->toolTip(), "Act,2&Finale");
    EXPECT_EQ(d.currentPage, "Intro") << "the shown page stays";
    // A cancelled question must leave things as they are, so the tab count stays at 3.
    dialogs().cancelInput();
    click(d.pageTabs->cmdPages[0]);
    EXPECT_EQ(d.pageTabs->cmdPages.size(), 3u);

    // Rename Intro through its tab's menu.
    click(d.pageTabs->cmdPages[2], Qt::RightButton);
    dialogs().text("Opening");
    choose("Rename Page");
    EXPECT_EQ(dialogs().shown().back().text, "Please Enter New Name For Page");
    EXPECT_FALSE(QDir(dp::pageFolder(show, "Intro")).exists());
    EXPECT_TRUE(QFile::exists(QDir(dp::pageFolder(show, "Opening")).filePath("Go.QSQ")));
    EXPECT_EQ(d.currentPage, "Opening");
    EXPECT_EQ(IniFile::readString(keys, "a", "Opening", ""), "Go") << "the key follows the page";
    EXPECT_EQ(IniFile::readString(keys, "Go", "Opening", ""), "a");
    EXPECT_EQ(names(d), QStringList {"Go"});
    {
        // A disk that takes no more writes: the rename is refused whole and says why.
        test::FileFaults faults;
        faults.fullDisk();
        click(d.pageTabs->cmdPages[2], Qt::RightButton);
        // Two answers are queued because two dialogs follow: the question for the name and then
        // the message about the failure.
        dialogs().text("Finale").ok();
        choose("Rename Page");
    }
    EXPECT_TRUE(dialogs().messages().back().startsWith("Error Renameing Page: Path/File access error ("))
        << dialogs().messages().back().toStdString();
    EXPECT_TRUE(dialogs().messages().back().contains("No space left on device"));
    // Folder, key and shown page are checked one by one, since a rename stopped halfway could
    // leave the folder under one name and its key under the other.
    EXPECT_TRUE(QFile::exists(QDir(dp::pageFolder(show, "Opening")).filePath("Go.QSQ")));
    EXPECT_FALSE(QDir(dp::pageFolder(show, "Finale")).exists());
    EXPECT_EQ(IniFile::readString(keys, "a", "Opening", ""), "Go") << "the key stays with the page";
    EXPECT_EQ(d.currentPage, "Opening");

    click(d.pageTabs->cmdPages[2], Qt::RightButton);
    choose("Duplicate Page");
    EXPECT_TRUE(QFile::exists(QDir(dp::pageFolder(show, "Opening Copy")).filePath("Go.QSQ")));
    ASSERT_EQ(d.pageTabs->cmdPages.size(), 4u);
    // "Opening Copy" exists from the first duplicate, so the second one has no free name and must
    // end in a message.
    click(d.pageTabs->cmdPages[2], Qt::RightButton);
    dialogs().ok();
    choose("Duplicate Page");
    EXPECT_TRUE(dialogs().messages().back().startsWith("Error Duplicating Page:"));

    click(d.pageTabs->cmdPages[2], Qt::RightButton);
    // Deleting asks first, and the Yes has to be waiting when the entry is chosen.
    dialogs().answer(DialogAnswer::Yes);
    choose("Delete Page");
    EXPECT_EQ(dialogs().messages().back(),
        "Are you sure you Would like to DELETE the current Page. THIS WILL DELETE ALL SEQUECES ON THIS PAGE "
        "FOREVER!!!");
    EXPECT_FALSE(QDir(dp::pageFolder(show, "Opening")).exists());
    EXPECT_EQ(IniFile::readString(keys, "a", "Opening", "<none>"), "<none>");
    // Left are the adding tab, "Act,2&Finale" and "Opening Copy". The shown page is gone, so the
    // desk falls back to tab 1.
    ASSERT_EQ(d.pageTabs->cmdPages.size(), 3u);
    EXPECT_EQ(d.currentPage, "Act,2&Finale") << "tab 1 is shown";
    test::saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-pages"));
}

TEST_F(DeskWindowTest, AButtonHeldCarriedAndDroppedOnAnotherSwapsThemAndStoresBoth)
{
    touch("P", "A.QSQ");
    touch("P", "B.QSQ");
    // B stands where the pointer's snapping can reach: on multiples of 58 twips.
    ASSERT_TRUE(IniFile::writeString(settingsFile("P"), "B", "x", " 1740"));
    ASSERT_TRUE(IniFile::writeString(settingsFile("P"), "B", "y", " 2320"));
    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(names(d), (QStringList {"A", "B"}));
    EXPECT_EQ(shownAt(d, 1), QPoint(30, 585));
    EXPECT_EQ(shownAt(d, 2), QPoint(2320, 1740));

    DeskButton *a = d.cmdSequence[1];
    QTest::mousePress(a, Qt::LeftButton, Qt::NoModifier, a->rect().center());
    // The button's hold timer is called by hand, so the test does not depend on real time. The
    // fourth call is the one that goes past three ticks.
    for (int tick = 0; tick < 4; ++tick)
        d.buttonMoves->buttonTimer_Timer();
    EXPECT_EQ(d.buttonMoves->movingButtonIndex, 1) << "held for more than three ticks, the button is lifted";
    QTest::mouseRelease(a, Qt::LeftButton, Qt::NoModifier, a->rect().center());
    EXPECT_EQ(d.buttonMoves->movingButtonIndex, 1) << "letting go of the hold does not drop it";

    // 2320 / 15 is cut to 154 pixels, or 2310 twips, which is short of 2320. One more pixel gives
    // 2325, and that snaps back to 2320; 1740 / 15 is exactly 116.
    const QPoint target(2320 / 15 + 1, 1740 / 15);
    QTest::mouseMove(&d, target);
    settle();
    EXPECT_EQ(shownAt(d, 1), QPoint(2320, 1740)) << "the button follows the pointer, snapped";
    // The drop is a click of its own on the desk, after the release that ended the hold.
    QTest::mouseClick(&d, Qt::LeftButton, Qt::NoModifier, target);
    settle();
    EXPECT_EQ(d.buttonMoves->movingButtonIndex, 0);
    EXPECT_EQ(shownAt(d, 1), QPoint(2320, 1740));
    EXPECT_EQ(shownAt(d, 2), QPoint(30, 585)) << "B takes A's old place";
    // A's new place has its top, 1740, under "x" and its left edge, 2320, under "y"; B's entries
    // take A's former 585 and 30 in the same way.
    EXPECT_EQ(IniFile::readString(settingsFile("P"), "A", "x", ""), "1740");
    EXPECT_EQ(IniFile::readString(settingsFile("P"), "A", "y", ""), "2320");
    EXPECT_EQ(IniFile::readString(settingsFile("P"), "B", "x", ""), "585");
    EXPECT_EQ(IniFile::readString(settingsFile("P"), "B", "y", ""), "30");
    test::saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-swapped"));

    // Loaded again, both stand where they were dropped.
    click(d.pageTabs->cmdPages[1]);
    EXPECT_EQ(shownAt(d, 1), QPoint(2320, 1740));
    EXPECT_EQ(shownAt(d, 2), QPoint(30, 585));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(DeskWindowTest, ALeftClickOnAButtonWhoseFileIsNoSequenceSaysSoAndLeavesItOff)
{
    touch("P", "A.QSQ");
    frmSequenceShortcuts &d = openDesk();
    dialogs().ok();
    // The file holds a single "x", so the load fails on its content although the file exists and
    // has its button.
    click(d.cmdSequence[1]);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith("Sequence Not Recognized"))
        << dialogs().messages()[0].toStdString();
    // The name of the pressed button is kept even though nothing plays, while its state and the
    // collection stay as they were before the click.
    EXPECT_EQ(d.lastButtonName, "A");
    EXPECT_EQ(d.buttonState(1), "off");
    EXPECT_FALSE(d.shortcutCollection.contains("A"));
}

} // namespace
