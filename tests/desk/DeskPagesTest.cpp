// The button desk's pages as folders and files, without a window: which files become
// buttons in which order, the grid, the page settings file (with the section a button and
// a group share), and the page commands with the key and MIDI bindings that follow them.
#include "desk/model/DeskPages.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "desk/model/ButtonTimers.h"
#include "desk/model/PageEditJournal.h"
#include "desk/model/PageSettings.h"
#include "desk/model/ShortcutBindings.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Trash.h"
#include "support/CoreDeskFixture.h"
#include "support/FileFaults.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

using namespace quill;
namespace dp = quill::deskPages;

namespace {

// Runs the page functions against real folders and files of a show called Show, then reads the
// files back to see what a page command left behind. A test builds its pages with touch and writes
// bindings with set, calls a function of deskPages or PageSettings, and compares the result
// through value, a listing or a snapshot of the show's file tree. Key and MIDI bindings are stored
// in two directions, button to key and key to button, so the tests that move or delete them look
// at both sides. The tests on refused or cut-off writes add FileFaults, which acts while its
// object lives, so it sits in an inner block and the checks on recovery or a retry come after that
// block.
class DeskPagesTest : public test::CoreDeskFixture {
protected:
    const QString show = QStringLiteral("Show");
    QString page(const QString &p) const { return dp::pageFolder(show, p); }
    // The content is a mere "x", since the page functions tested with these files go by the file
    // name. Pages filled this way need no mkpath first, while tests that write only settings make
    // the folder themselves.
    void touch(const QString &p, const QString &file) { test::writeFile(QDir(page(p)).filePath(file), "x"); }
    QString keys() const { return dp::keyboardShortcutsFile(show); }
    QString notes() const { return dp::midiShortcutsFile(show); }
    QString value(const QString &file, const QString &section, const QString &key) const
    {
        return IniFile::readString(file, section, key, QStringLiteral("<none>"));
    }
    // A failed ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling test
    // runs on with the entry missing.
    void set(const QString &file, const QString &section, const QString &key, const QString &v)
    {
        ASSERT_TRUE(IniFile::writeString(file, section, key, v));
    }
};

TEST_F(DeskPagesTest, APageListsItsSequenceButtonsFirstThenAutoPilotMultiAndTimelineButtons)
{
    // Nine files, six buttons: the .UQF, the .bak and pageSetting.ini drop out. Chase.QSQ.bak
    // shows that the last extension counts, not a .QSQ somewhere in the name.
    for (const char *f : {"b.QSQ", "Intro.qsq", "Intro.UQF", "Chase.QTO", "All.MUL", "Show.QSC",
             "Chase.QSQ.bak", ".hidden.QSQ", "pageSetting.ini"})
        touch(QStringLiteral("P"), QLatin1String(f));
    const auto buttons = dp::listButtonFiles(page(QStringLiteral("P")));
    QStringList names;
    for (const auto &b : buttons)
        names << b.name;
    EXPECT_EQ(names, (QStringList {".hidden", "b", "Intro", "Chase", "All", "Show"}))
        << "hidden files are buttons too; the .UQF companion is not; case does not matter";
    // This has to be an ASSERT, because the next lines index up to buttons[5] and would read past
    // the end of a shorter list.
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_EQ(buttons[3].kind, dp::ButtonKind::AutoPilot);
    EXPECT_EQ(buttons[4].kind, dp::ButtonKind::Multi);
    EXPECT_EQ(buttons[5].kind, dp::ButtonKind::Timeline);

    dp::ButtonKind kind {};
    // The .MUL is written before the .QTO, so neither the order of creation nor the alphabet can
    // explain why AutoPilot wins below.
    touch(QStringLiteral("P"), QStringLiteral("Twice.MUL"));
    touch(QStringLiteral("P"), QStringLiteral("Twice.QTO"));
    ASSERT_TRUE(dp::findButtonKind(page(QStringLiteral("P")), QStringLiteral("Twice"), kind));
    EXPECT_EQ(kind, dp::ButtonKind::AutoPilot) << ".QSQ, .QTO, .MUL, .QSC: the first found wins";
    EXPECT_FALSE(dp::findButtonKind(page(QStringLiteral("P")), QStringLiteral("None"), kind));
}

TEST_F(DeskPagesTest, AShowWithoutPagesGetsPageOneWithCopiesOfItsFiles)
{
    // The sequence lies loose in the show folder, in no page. Loading the pages is what creates
    // Page 1, so loadPageFolders writes to the disk as well as reading it.
    test::writeFile(QDir(dp::showFolder(show)).filePath("Intro.QSQ"), "seq");
    const QStringList pages = dp::loadPageFolders(show);
    EXPECT_EQ(pages, QStringList {"Page 1"});
    EXPECT_TRUE(QFile::exists(QDir(page("Page 1")).filePath("Intro.QSQ")));
    EXPECT_TRUE(QFile::exists(QDir(dp::showFolder(show)).filePath("Intro.QSQ"))) << "the original stays";

    QDir().mkpath(page("Show.1"));
    QDir().mkpath(page("page 10"));
    // Pages sort without regard to case: by character code "page 10" would come after "Show.1", as
    // small letters follow capitals. Page 1 is not filled again or doubled now that pages exist.
    EXPECT_EQ(dp::loadPageFolders(show), (QStringList {"Page 1", "page 10", "Show.1"}))
        << "a page named Show.1 keeps its whole name";
}

TEST_F(DeskPagesTest, TheGridPutsTenButtonsInTheFirstRowAndElevenInEachLaterOne)
{
    struct Width {
        double twips;
        int32_t perRow;
    };
    // The expected counts fit width / 1125 - 1, rounded. 14025 gives 11.47 and so 11; 3937.5 gives
    // exactly 2.5, which goes to the even 2 and not to 3; 1687.5 gives 0.5, which goes to 0 and is
    // raised to the minimum of 1.
    for (const Width w : {Width {14025, 11}, Width {28656, 24}, Width {1687.5, 1}, Width {1200, 1},
             Width {0, 1}, Width {3937.5, 2}})
        EXPECT_EQ(dp::buttonsPerRow(w.twips), w.perRow) << w.twips << " twips (halves to even, at least 1)";

    dp::GridPlacer grid;
    double left = dp::kTemplateLeft;
    // One place more than there are buttons, so that the index is the button number; places[0]
    // stays unused.
    std::vector<dp::GridPlacer::Place> places(23);
    for (int i = 1; i <= 22; ++i) {
        // Each call needs the left edge of the button before it, so the buttons must be placed in
        // order from 1, with the result handed on to the next call.
        places[size_t(i)] = grid.place(i, 11, left);
        left = places[size_t(i)].left;
    }
    EXPECT_EQ(places[1].left, 30);
    EXPECT_EQ(places[1].top, 585);
    EXPECT_EQ(places[2].left, 1185);
    // Buttons are 1155 twips apart both ways: button 10 lies at 30 + 9 * 1155 = 10425. Button 11
    // already starts the second row at 585 + 1155 = 1740, and that row holds 11 to 21, so button
    // 22 opens the third at 2895.
    EXPECT_EQ(places[10].left, 10425);
    EXPECT_EQ(places[10].top, 585);
    EXPECT_EQ(places[11].left, 30);
    EXPECT_EQ(places[11].top, 1740);
    EXPECT_EQ(places[21].top, 1740);
    EXPECT_EQ(places[22].left, 30);
    EXPECT_EQ(places[22].top, 2895);
}

TEST_F(DeskPagesTest, ThePageSettingsStoreTopUnderXAndLeftUnderY)
{
    QDir().mkpath(page("P"));
    PageSettings s = PageSettings::ofPage(show, "P");
    double top = -1;
    double left = -1;
    EXPECT_FALSE(s.readButtonPosition("Intro", top, left)) << "no file: no place";
    // The arguments are top, left and group. The top 1740 lands under the key x and the left 30
    // under y, so code that reads the file directly must swap them as well.
    s.writeButtonPosition("Intro", 1740, 30, 0);
    ASSERT_TRUE(s.readButtonPosition("Intro", top, left));
    EXPECT_EQ(top, 1740);
    EXPECT_EQ(left, 30);
    EXPECT_TRUE(test::readFile(s.path()).contains("[Intro]\r\nx= 1740\r\ny= 30\r\ngroup= 0\r\n"))
        << "one blank before a number:\n"
        << test::readFile(s.path()).toStdString();

    s.writeButtonPosition("Zero", 0, 0, 0);
    // Both start at 7, a value the file does not hold, to show that a read returning false leaves
    // the caller's variables alone.
    top = left = 7;
    EXPECT_FALSE(s.readButtonPosition("Zero", top, left)) << "0/0 is no place";
    EXPECT_EQ(top, 7);

    set(s.path(), "Bad", "x", "abc");
    EXPECT_THROW(s.readButtonPosition("Bad", top, left), DeskError) << "a text that is no number is an error";
    EXPECT_EQ(s.buttonMode(), "Default");
    s.setButtonMode("Stack");
    EXPECT_EQ(s.buttonMode(), "Stack");
    EXPECT_FALSE(s.isBump("Intro"));
    s.setBump("Intro", true);
    EXPECT_TRUE(s.isBump("Intro"));
    // Nothing has been stored for group 1 yet, so this is the default: a group without a submaster
    // entry stands at 100.
    EXPECT_EQ(s.groupSubMaster(1), 100);
    set(s.path(), " 1", "color", "12x");
    // "12x" is read as 12 here, whereas a position of "abc" throws above: a damaged colour does
    // not stop a group from being read, a damaged place does stop the button's.
    EXPECT_EQ(s.readGroup(1).color, 12) << "the colour is read leniently; a section ' 1' is group 1";
}

TEST_F(DeskPagesTest, APlaceNoScreenCanShowIsRefusedAsADamagedNumber)
{
    QDir().mkpath(page("P"));
    const PageSettings s = PageSettings::ofPage(show, "P");
    // The limit itself is accepted and one more is refused, on either side of zero. The last rows
    // hold texts that parse as floating-point values yet are no place; nan compares false with
    // every bound, so a check that only asks whether a value is too large would let it through.
    const struct {
        const char *x;
        const char *y;
        bool refused;
    } cases[] = {
        {"491505", "-491505", false}, // the farthest a screen reaches
        {"491506", "30", true},
        {"30", "-491506", true},
        {"1e30", "30", true},
        {"-3.4e38", "30", true},
        {"30", "inf", true},
        {"nan", "30", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.x) + " / " + c.y);
        set(s.path(), "B", "x", QString::fromLatin1(c.x));
        set(s.path(), "B", "y", QString::fromLatin1(c.y));
        double top = 7;
        double left = 7;
        if (!c.refused) {
            ASSERT_TRUE(s.readButtonPosition("B", top, left));
            // The text under x comes back as top and the one under y as left, the same swap as
            // when writing.
            EXPECT_EQ(top, 491505);
            EXPECT_EQ(left, -491505);
            continue;
        }
        try {
            s.readButtonPosition("B", top, left);
            ADD_FAILURE() << "read as a place";
        } catch (const DeskError &e) {
            // In the refused rows the good side is "30", so an x other than "30" is the bad one.
            // For {"30", "inf"} the message must name y and quote "inf", exactly as it stands in
            // the file.
            const bool xBad = QString::fromLatin1(c.x) != "30";
            EXPECT_EQ(e.description(),
                QStringLiteral("Overflow ([B] \"%1\" of pageSetting.ini: \"%2\")")
                    .arg(xBad ? "x" : "y", QString::fromLatin1(xBad ? c.x : c.y)));
        }
        // This holds for the rows with a good x and a bad y too: top must not become 30 before y
        // has been checked, or the caller would be left with half a place.
        EXPECT_EQ(top, 7) << "the values stay untouched";
        EXPECT_EQ(left, 7);
    }
}

TEST_F(DeskPagesTest, DeletingButtonThreeKeepsGroupThreeAndTheOtherWayRound)
{
    QDir().mkpath(page("P"));
    PageSettings s = PageSettings::ofPage(show, "P");
    s.writeGroupPlace(3, 600, 30, 3300, 1650);
    s.writeGroupName(3, "Wash");
    s.setGroupSubMaster(3, 40);
    // A button may be named "3", and its entries then lie in the section [3] together with those
    // of group 3. Deleting one of them must therefore remove its own keys and not the section.
    s.writeButtonPosition("3", 1740, 30, 3);
    s.setBump("3", true);

    s.deleteButton("3");
    double top = 0;
    double left = 0;
    EXPECT_FALSE(s.readButtonPosition("3", top, left));
    EXPECT_FALSE(s.isBump("3"));
    const PageSettings::Group g = s.readGroup(3);
    EXPECT_TRUE(g.present()) << "the group's rectangle stays";
    EXPECT_EQ(g.width, 3300);
    EXPECT_EQ(g.name, "Wash");
    EXPECT_EQ(s.groupSubMaster(3), 40);

    s.writeButtonPosition("3", 1740, 30, 3);
    s.deleteGroup(3);
    EXPECT_FALSE(s.readGroup(3).present());
    EXPECT_EQ(s.groupSubMaster(3), 100);
    ASSERT_TRUE(s.readButtonPosition("3", top, left)) << "the button's place stays";
    EXPECT_EQ(top, 1740);
    // Deleting a group does not touch the buttons that belonged to it: this one still names group
    // 3, which is no longer present, so readers of buttonGroup must cope with that.
    EXPECT_EQ(s.buttonGroup("3"), 3);

    s.deleteButton("3");
    // Only now that button and group are both deleted are no keys left, and the heading [3] goes
    // with the last of them.
    EXPECT_FALSE(test::readFile(s.path()).contains("[3]")) << "an empty section goes";
}

TEST_F(DeskPagesTest, TypedPageNamesStayInsideTheShowFolder)
{
    // Dots become commas, and slashes of both kinds become "&". A typed "../x" thus turns into the
    // plain folder name ",,&x", which cannot lead out of the show folder.
    EXPECT_EQ(dp::pageNameFromTyped("Show.1/Intro"), "Show,1&Intro");
    EXPECT_EQ(dp::pageNameFromTyped("../../etc"), ",,&,,&etc");
    EXPECT_EQ(dp::pageNameFromTyped("a\\b"), "a&b");
    EXPECT_EQ(dp::pageNameFromTyped("  "), "");
    dp::createPage(show, dp::pageNameFromTyped("../x"));
    EXPECT_TRUE(QDir(page(",,&x")).exists());
    EXPECT_THROW(dp::createPage(show, ",,&x"), DeskError) << "a page that exists is not made again";
}

TEST_F(DeskPagesTest, RenamingAPageTakesItsBindingsAndItsButtonsBindingsAlong)
{
    touch("Intro", "Go.QSQ");
    touch("Intro", "Fade.QSQ");
    QDir().mkpath(page("Other"));
    // The page on the key G, its button Go on the key "a" (latch) on this page and on
    // "b" on the page Other; Fade on the space bar and on MIDI note 36 channel 1.
    set(keys(), "Intro", "Intro", "G");
    set(keys(), "G", "PageName", "Intro");
    set(keys(), "Go", "Intro", "a");
    set(keys(), "a", "Intro", "Go");
    set(keys(), "a", "TriggerGo", "1");
    set(keys(), "Go", "Other", "b");
    set(keys(), "b", "Other", "Go");
    set(keys(), "Fade", "Intro", "spaceBar");
    set(keys(), "spaceBar", "Intro", "Fade");
    set(notes(), "Fade", "Intro", "36,1");
    set(notes(), "36,1", "Intro", "Fade");
    set(notes(), "36,1", "TriggerFade", "0");
    // Go is on, and a timer switches it.
    set(dp::statusFile(show), "Go", "Intro", "on");
    set(ButtonTimers::fileOfShow(show), "Intro,Go", "Active", "True");

    // A taken name is reported by returning false, not by an exception as in createPage, and
    // nothing has been moved by then. "other" clashes with "Other" even where the file system
    // would tell them apart.
    EXPECT_FALSE(dp::renamePage(show, "Intro", "other", {"Go", "Fade"})) << "a taken name, any case";
    EXPECT_TRUE(QDir(page("Intro")).exists());

    // The caller passes the names of the page's buttons, and it is for these that the bindings are
    // carried over.
    ASSERT_TRUE(dp::renamePage(show, "Intro", "Act 1", {"Go", "Fade"}));
    EXPECT_FALSE(QDir(page("Intro")).exists());
    EXPECT_TRUE(QFile::exists(QDir(page("Act 1")).filePath("Go.QSQ")));
    EXPECT_EQ(dp::pageShortcut(show, "Act 1"), "G");
    EXPECT_EQ(value(keys(), "G", "PageName"), "Act 1");
    EXPECT_EQ(value(keys(), "Intro", "Intro"), "<none>");
    EXPECT_EQ(value(keys(), "Go", "Act 1"), "a");
    EXPECT_EQ(value(keys(), "a", "Act 1"), "Go");
    // TriggerGo is stored under the key and the button's name without a page, so it must survive
    // the removal of the old page's entries from the same section.
    EXPECT_EQ(value(keys(), "a", "TriggerGo"), "1");
    EXPECT_EQ(value(keys(), "Go", "Intro"), "<none>");
    EXPECT_EQ(value(keys(), "a", "Intro"), "<none>");
    EXPECT_EQ(value(keys(), "Go", "Other"), "b") << "other pages keep theirs";
    EXPECT_EQ(value(keys(), "b", "Other"), "Go");
    EXPECT_EQ(value(keys(), "spaceBar", "Act 1"), "Fade");
    EXPECT_EQ(value(notes(), "Fade", "Act 1"), "36,1");
    EXPECT_EQ(value(notes(), "36,1", "Act 1"), "Fade");
    EXPECT_EQ(value(notes(), "36,1", "TriggerFade"), "0") << "the MIDI trigger mode stays too";
    EXPECT_EQ(value(notes(), "36,1", "Intro"), "<none>");
    EXPECT_EQ(value(dp::statusFile(show), "Go", "Act 1"), "on") << "the button shows on under the new name";
    EXPECT_EQ(value(dp::statusFile(show), "Go", "Intro"), "<none>");
    // The timer's section is named page,button, so a rename has to change the section name itself.
    // activeButtons gives the names in lower case, hence "go" for Go.
    EXPECT_EQ(ButtonTimers(ButtonTimers::fileOfShow(show)).activeButtons("Act 1"), QSet<QString> {"go"});
    EXPECT_TRUE(ButtonTimers(ButtonTimers::fileOfShow(show)).activeButtons("Intro").isEmpty());
}

// The folder and the binding files are one edit: a disk that takes no more writes leaves
// the page under its old name with its keys and notes, and the rename goes through once
// the disk takes it.
TEST_F(DeskPagesTest, ARenameTheDiskRefusesLeavesThePageAndItsBindingsAsTheyWere)
{
    touch("Intro", "Go.QSQ");
    set(keys(), "Intro", "Intro", "G");
    set(keys(), "G", "PageName", "Intro");
    set(keys(), "Go", "Intro", "a");
    set(keys(), "a", "Intro", "Go");
    set(notes(), "Go", "Intro", "36,1");
    set(notes(), "36,1", "Intro", "Go");
    {
        test::FileFaults faults;
        faults.fullDisk();
        try {
            dp::renamePage(show, "Intro", "Act 1", {"Go"});
            ADD_FAILURE() << "a rename the disk refused counted as made";
        } catch (const DeskError &e) {
            // The system's own reason has to reach the operator in the error text, not just the
            // fact that the rename failed.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("No space left on device")))
                << e.what();
        }
    }
    EXPECT_TRUE(QFile::exists(QDir(page("Intro")).filePath("Go.QSQ")));
    EXPECT_FALSE(QDir(page("Act 1")).exists());
    EXPECT_EQ(value(keys(), "G", "PageName"), "Intro");
    EXPECT_EQ(value(keys(), "a", "Intro"), "Go");
    EXPECT_EQ(value(notes(), "36,1", "Intro"), "Go");
    // No journal may stay behind after a rename that was rolled back, or the next page load would
    // find an edit to recover that is already undone.
    EXPECT_FALSE(QFile::exists(QDir(dp::showFolder(show)).filePath(PageEditJournal::fileName())));

    ASSERT_TRUE(dp::renamePage(show, "Intro", "Act 1", {"Go"}));
    EXPECT_TRUE(QFile::exists(QDir(page("Act 1")).filePath("Go.QSQ")));
    EXPECT_EQ(value(keys(), "G", "PageName"), "Act 1");
    EXPECT_EQ(value(keys(), "a", "Act 1"), "Go");
    EXPECT_EQ(value(notes(), "36,1", "Act 1"), "Go");
    EXPECT_EQ(value(notes(), "36,1", "Intro"), "<none>");
}

// Killed at any file change of a rename, the desk's next page load finishes or undoes it:
// the page and its bindings are all under the old name or all under the new one.
TEST_F(DeskPagesTest, ARenameCutOffAtAnyFileChangeIsWholeOnceTheNextLoadRecovers)
{
    // The whole show folder is removed first, so nothing from the round before, such as a journal
    // or a half-moved page, can affect the next comparison.
    const auto givePage = [this] {
        QDir(dp::showFolder(show)).removeRecursively();
        touch("Intro", "Go.QSQ");
        touch("Intro", "Fade.QSQ");
        set(keys(), "Intro", "Intro", "G");
        set(keys(), "G", "PageName", "Intro");
        set(keys(), "Go", "Intro", "a");
        set(keys(), "a", "Intro", "Go");
        set(notes(), "Fade", "Intro", "36,1");
        set(notes(), "36,1", "Intro", "Fade");
    };
    givePage();
    ASSERT_TRUE(dp::renamePage(show, "Intro", "Act 1", {"Go", "Fade"}));
    // The result of an undisturbed rename, kept as the only other state allowed besides the tree
    // before the rename.
    const test::FileTree renamed = test::filesBelow(dp::showFolder(show));
    // Each round stops the rename one file change later. If a rename took 7 changes, rounds 1 to 7
    // would be cut off and round 8 would run to its end and leave the loop, so no step is missed
    // when the number of changes grows.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        givePage();
        const test::FileTree before = test::filesBelow(dp::showFolder(show));
        bool stopped = false;
        {
            test::FileFaults faults;
            faults.stopAt(n);
            try {
                dp::renamePage(show, "Intro", "Act 1", {"Go", "Fade"});
            } catch (const test::FileFaults::Stopped &) {
                stopped = true;
            }
        }
        // Recovery runs with the fault gone, as on a fresh start. The outcome is only required not
        // to be Stuck, because it depends on how far the rename came, and the last round has
        // nothing cut off at all.
        EXPECT_NE(
            PageEditJournal::recover(dp::showFolder(show), trash()).outcome, PageEditJournal::Outcome::Stuck);
        const test::FileTree after = test::filesBelow(dp::showFolder(show));
        EXPECT_TRUE(after == before || after == renamed) << test::describeTree(after);
        if (!stopped)
            break;
        // Ends the test if the rename never gets through, which would otherwise loop without end.
        ASSERT_LT(n, 40);
    }
}

// Killed at any file change of a duplicate, the desk shows the show's pages as they were or
// with the whole copy, never a copy of some of the buttons; the next load clears what the
// copy left.
TEST_F(DeskPagesTest, ADuplicateCutOffAtAnyFileChangeShowsNoHalfCopy)
{
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        QDir(dp::showFolder(show)).removeRecursively();
        for (const char *button : {"A.QSQ", "B.QSQ", "C.QSQ"})
            touch("Intro", QLatin1String(button));
        bool stopped = false;
        {
            test::FileFaults faults;
            faults.stopAt(n);
            try {
                dp::duplicatePage(show, "Intro");
            } catch (const test::FileFaults::Stopped &) {
                stopped = true;
            }
        }
        // No separate recovery call here: loading the pages must itself clear away what a cut-off
        // copy left.
        const QStringList pages = dp::loadPageFolders(show);
        if (pages.contains("Intro Copy")) {
            EXPECT_EQ(dp::listButtonFiles(page("Intro Copy")).size(), 3u);
        }
        EXPECT_TRUE(pages == QStringList {"Intro"} || pages == (QStringList {"Intro", "Intro Copy"}))
            << pages.join(", ").toStdString();
        // Reads the folder directly, hidden entries included, so that a leftover working folder is
        // found even if loadPageFolders does not list it as a page.
        EXPECT_EQ(
            QDir(dp::showFolder(show)).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden), pages)
            << "the load leaves no folder of a copy cut off";
        if (!stopped) {
            // The round that was not stopped must have made the copy; without this check a
            // duplicate that did nothing would pass the whole test.
            EXPECT_EQ(pages, (QStringList {"Intro", "Intro Copy"}));
            break;
        }
        ASSERT_LT(n, 40);
    }
}

TEST_F(DeskPagesTest, AOneLetterPageLeavesNoBindingsBehindWhenRenamed)
{
    touch("A", "Go.QSQ");
    set(keys(), "Go", "A", "k");
    set(keys(), "k", "A", "Go");
    // Pages and keys both name sections in the binding file, so a page called A looks just like a
    // key there. The old entries must still go from both directions.
    ASSERT_TRUE(dp::renamePage(show, "A", "B", {"Go"}));
    EXPECT_EQ(value(keys(), "Go", "A"), "<none>");
    EXPECT_EQ(value(keys(), "k", "A"), "<none>");
    EXPECT_EQ(value(keys(), "k", "B"), "Go");
}

TEST_F(DeskPagesTest, DuplicateCopiesTheFilesAndDeleteTakesTheBindingsOfThatPageOnly)
{
    touch("Intro", "Go.QSQ");
    // The place lives in the page's settings file, not in the .QSQ, so reading it from the copy
    // proves that the settings were duplicated too.
    PageSettings::ofPage(show, "Intro").writeButtonPosition("Go", 1740, 30, 0);
    EXPECT_EQ(dp::duplicatePage(show, "Intro"), "Intro Copy");
    double top = 0;
    double left = 0;
    EXPECT_TRUE(PageSettings::ofPage(show, "Intro Copy").readButtonPosition("Go", top, left));
    EXPECT_TRUE(QFile::exists(QDir(page("Intro Copy")).filePath("Go.QSQ")));
    EXPECT_THROW(dp::duplicatePage(show, "Intro"), DeskError) << "Intro Copy exists";
    {
        // A copy the disk cuts off half-way leaves no page of half the buttons.
        touch("Outro", "A.QSQ");
        touch("Outro", "B.QSQ");
        touch("Outro", "C.QSQ");
        test::FileFaults faults;
        faults.fullDisk(1);
        EXPECT_THROW(dp::duplicatePage(show, "Outro"), DeskError);
    }
    EXPECT_FALSE(QDir(page("Outro Copy")).exists());
    EXPECT_EQ(dp::duplicatePage(show, "Outro"), "Outro Copy") << "and the next try makes the whole copy";
    EXPECT_EQ(dp::listButtonFiles(page("Outro Copy")).size(), 3u);

    set(keys(), "Go", "Intro", "a");
    set(keys(), "a", "Intro", "Go");
    set(keys(), "a", "TriggerGo", "1");
    set(keys(), "Go", "Intro Copy", "b");
    set(notes(), "Go", "Intro", "40,2");
    set(notes(), "40,2", "Intro", "Go");
    set(notes(), "40,2", "Intro Copy", "Go");
    {
        // A binding file the disk refuses keeps the page whole, bindings and buttons.
        const test::FileTree before = test::filesBelow(dp::showFolder(show));
        test::FileFaults faults;
        faults.fullDisk();
        // Compared with a snapshot of the whole tree, so a button file removed before the bindings
        // were written would show up as a difference.
        EXPECT_THROW(dp::deletePage(show, "Intro", {"Go"}), DeskError);
        faults.clear();
        EXPECT_EQ(test::filesBelow(dp::showFolder(show)), before)
            << test::describeTree(test::filesBelow(dp::showFolder(show)));
    }
    dp::deletePage(show, "Intro", {"Go"});
    EXPECT_FALSE(QDir(page("Intro")).exists());
    EXPECT_EQ(value(keys(), "Go", "Intro"), "<none>");
    EXPECT_EQ(value(keys(), "a", "Intro"), "<none>");
    // The trigger mode names no page, but Intro was the only page using the key "a" for Go, so it
    // is removed with the binding.
    EXPECT_EQ(value(keys(), "a", "TriggerGo"), "<none>");
    EXPECT_EQ(value(notes(), "Go", "Intro"), "<none>");
    EXPECT_EQ(value(notes(), "40,2", "Intro"), "<none>");
    EXPECT_EQ(value(keys(), "Go", "Intro Copy"), "b");
    // The note 40,2 is bound on both pages. Deleting Intro takes only its own entry out of that
    // section and leaves the one for Intro Copy.
    EXPECT_EQ(value(notes(), "40,2", "Intro Copy"), "Go");
    EXPECT_THROW(dp::deletePage(show, "Intro", {}), DeskError) << "a missing page";

    dp::deleteAllPages(show, {"Intro Copy"});
    EXPECT_FALSE(QDir(page("Intro Copy")).exists());
    EXPECT_FALSE(QFile::exists(keys())) << "the show's desk files go too";
    // The show has no pages now, so this load makes Page 1 again, as it does for a new show.
    EXPECT_EQ(dp::loadPageFolders(show), QStringList {"Page 1"});
}

} // namespace
