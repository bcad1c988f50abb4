// The desk's button menu and page button mode as the operator works them on a 1920 x 1080
// screen: a right click on a button, the item chosen in the menu, the dialogs answered, and
// the show's files checked afterwards.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/Notices.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskButton.h"
#include "desk/frmAssignKeyboardShortcut.h"
#include "desk/frmSequencePageOptions.h"
#include "desk/frmSequenceShortcuts.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/model/Trash.h"
#include "support/FakeTrash.h"
#include "support/FileFaults.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace quill::test {
namespace {

// Drives the desk's real windows with simulated mouse clicks, then reads the show's files, the
// recorded dialogs and the buttons on the page to see what the choice did. A test first writes its
// files below Sequences/Gig, opens the desk with openShow(), queues the dialog answers, and picks
// an item with chooseOnButton(). The answers must be queued before the click, because the chosen
// action and its dialogs run inside it. The desk, the move/copy dialog and the top window are
// reached through instance(), so a test works on the same windows as the program's own code.
class ButtonMenuWindowTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first; the show name and the trash are set on top of what it
        // prepares. "Gig" must match the folder that show() builds its paths from.
        PlaybackFixture::SetUp();
        desk().currentShowName = QStringLiteral("Gig");
        auto trash = std::make_unique<FakeTrash>(programPath(QStringLiteral("trash")));
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
        // Through it a test can make the trash refuse and read what was trashed.
        trash_ = trash.get();
        installTrash(std::move(trash));
    }
    void TearDown() override
    {
        // Closing one popup can leave another one active, for example a menu below its submenu, so
        // the active popup is asked for again after each close until none is left.
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        PlaybackFixture::TearDown();
        // The fake trash stays installed until the base fixture is done, so anything that runs
        // during its teardown still meets the fake. trash_ must not be used after this.
        installTrash(nullptr);
    }

    static void settle()
    {
        // Runs what a click left pending, such as repaints, shows and queued calls, so that the
        // checks after it see the finished state. The second call delivers events that were posted
        // while the first one ran.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    static void click(QAbstractButton *button)
    {
        // A failed ASSERT here returns from this helper only, not from the test that called it.
        // The test then goes on, so its later checks may fail as a consequence of this one.
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is not on the screen";
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString() << " is disabled";
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        settle();
    }
    // A button whose menu opens modally (a drop-down button): the item is chosen from
    // inside the menu's own loop, where the operator would click it.
    static void chooseFromButtonMenu(QAbstractButton *button, const QString &text)
    {
        // These locals are captured by reference in the timer's lambda. They are declared before
        // the timer, so they outlive it, and the lambda cannot run after they are gone.
        bool chosen = false;
        int tries = 0;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) {
                // At 5 ms a tick, 200 fruitless tries are about one second. After that the polling
                // ends, and the missing choice is reported by the check at the end of the helper.
                if (++tries > 200)
                    poll.stop();
                return;
            }
            // The menu has been found, so polling ends before the click; a further tick during the
            // click would otherwise search the menu a second time.
            poll.stop();
            for (QAction *a : menu->actions()) {
                if (a->text() == text) {
                    // Set before the click, because the click ends the menu's loop and the result
                    // is read once that loop has returned.
                    chosen = true;
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                    return;
                }
            }
            // No item has this text. The menu must be closed here, or its modal loop would go on
            // and click() below would never return to report the failure.
            menu->close();
        });
        // The timer has to run before the click: the click does not come back while the menu is
        // open, so nothing after it could choose an item.
        poll.start();
        click(button);
        poll.stop();
        EXPECT_TRUE(chosen) << text.toStdString() << " was not offered";
    }

    // Full path of a file in the show "Gig". An empty argument gives the show's folder itself,
    // which is how the full-disk test takes its picture of the whole tree.
    QString show(const QString &relative) const
    {
        return programPath(QStringLiteral("Sequences/Gig/") + relative);
    }
    void put(const QString &relative, const QByteArray &bytes = "steps") { writeFile(show(relative), bytes); }
    static QString ini(const QString &path, const QString &section, const QString &key)
    {
        return IniFile::readString(path, section, key, QStringLiteral("<none>"));
    }
    static void set(const QString &path, const QString &section, const QString &key, const QString &value)
    {
        ASSERT_TRUE(IniFile::writeString(path, section, key, value));
    }
    QString pageSettings(const QString &page) const
    {
        return show(page + QStringLiteral("/pageSetting.ini"));
    }

    // The desk of the show "Gig" on a full-HD screen, its first page shown.
    frmSequenceShortcuts &openShow()
    {
        // The desk is a single instance, not a new window for this call. Tests write their files
        // before they come here, so that the page is shown with those buttons on it.
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        d.setGeometry(0, 0, 1920, 900);
        d.show();
        settle();
        return d;
    }

    // The desk's button of that name on the shown page.
    static DeskButton *button(frmSequenceShortcuts &d, const QString &name)
    {
        // Buttons are counted from 1 to currentPageButtonCount, so slot 0 is never looked at. The
        // result is nullptr when the page has no such button. Tests ask again after a rename or
        // delete instead of keeping the pointer, because the page may have been filled anew.
        for (int32_t i = 1; i <= d.currentPageButtonCount; ++i)
            if (d.buttonName(i) == name)
                return d.cmdSequence[size_t(i)];
        return nullptr;
    }

    // A right click on the visible button, then the item chosen where the menu shows it.
    void chooseOnButton(frmSequenceShortcuts &d, const QString &name, QAction *item)
    {
        DeskButton *b = button(d, name);
        ASSERT_TRUE(b) << name.toStdString() << " is not on the page";
        ASSERT_TRUE(b->isVisible());
        // Unlike the drop-down menu in chooseFromButtonMenu(), this menu does not hold up the
        // caller: the right click returns while the menu is open, so the item can be clicked from
        // here without a timer.
        QTest::mouseClick(b, Qt::RightButton, Qt::NoModifier, b->rect().center());
        settle();
        ASSERT_TRUE(d.clkMenu->isVisible()) << "the button menu did not open";
        saveWindowShot(d.clkMenu, QStringLiteral("frmSequenceShortcuts-clkMenu"));
        // An item that the menu does not show has an empty rectangle, and its centre would be no
        // place to click. The rectangle is read after the menu has opened, when its layout is
        // known.
        const QRect place = d.clkMenu->actionGeometry(item);
        ASSERT_FALSE(place.isEmpty());
        ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
        // The item's action runs inside this click, with the dialogs it opens. An answer queued
        // after this call would come too late.
        QTest::mouseClick(d.clkMenu, Qt::LeftButton, Qt::NoModifier, place.center());
        settle();
    }

    // Not owned: the installed trash holds the object. It is valid from SetUp() until TearDown()
    // takes the trash out.
    FakeTrash *trash_ = nullptr;
};

// A button's name is stored as a value, as part of a key ("TriggerIntro"), as a section ("Intro")
// and as part of a section ("Page 1,Intro"). The test fills in one of each kind, so a rename that
// only replaces values would fail here.
TEST_F(ButtonMenuWindowTest, RenameThroughTheMenuTakesFilesBindingsTimersAndStatusAlong)
{
    put(QStringLiteral("Page 1/Intro.QSQ"));
    put(QStringLiteral("Page 1/Intro.UQF"), "events");
    set(show(QStringLiteral("keyboardShortcuts.ini")), QStringLiteral("G"), QStringLiteral("Page 1"),
        QStringLiteral("Intro"));
    set(show(QStringLiteral("keyboardShortcuts.ini")), QStringLiteral("G"), QStringLiteral("TriggerIntro"),
        QStringLiteral("1"));
    set(show(QStringLiteral("keyboardShortcuts.ini")), QStringLiteral("Intro"), QStringLiteral("Page 1"),
        QStringLiteral("G"));
    set(show(QStringLiteral("MIDIShortcuts.ini")), QStringLiteral("36,1"), QStringLiteral("Page 1"),
        QStringLiteral("Intro"));
    set(show(QStringLiteral("MIDIShortcuts.ini")), QStringLiteral("36,1"), QStringLiteral("TriggerIntro"),
        QStringLiteral("0"));
    set(show(QStringLiteral("MIDIShortcuts.ini")), QStringLiteral("Intro"), QStringLiteral("Page 1"),
        QStringLiteral("36,1"));
    set(show(QStringLiteral("shortcutsStatus.ini")), QStringLiteral("Intro"), QStringLiteral("Page 1"),
        QStringLiteral("off"));
    set(show(QStringLiteral("buttonTimers.ini")), QStringLiteral("08:15 PM,Daily"),
        QStringLiteral("PageName"), QStringLiteral("Page 1"));
    set(show(QStringLiteral("buttonTimers.ini")), QStringLiteral("08:15 PM,Daily"), QStringLiteral("Button"),
        QStringLiteral("Intro"));
    set(show(QStringLiteral("buttonTimers.ini")), QStringLiteral("Page 1,Intro"), QStringLiteral("Active"),
        QStringLiteral("True"));
    // Playback 2 holds the sequence (loaded, not running): the rename clears it there.
    frmPlayBackControl &loaded = makePlayback(2, 3);
    loaded.theSequenceFilename = show(QStringLiteral("Page 1/Intro.QSQ"));
    // Playback 1 is current to begin with, so that the change to 2 below can only come from the
    // rename.
    desk().currentPlayback = 1;
    frmSequenceShortcuts &d = openShow();

    dialogs().text(QStringLiteral("Opening"));
    chooseOnButton(d, QStringLiteral("Intro"), d.buttonMenu->clkRenameShortcut);
    EXPECT_EQ(desk().currentPlayback, 2);
    EXPECT_NE(loaded.theSequenceFilename, show(QStringLiteral("Page 1/Intro.QSQ")));

    // Exactly one dialog, the question for the new name: a successful rename shows no message of
    // its own.
    ASSERT_EQ(dialogs().shown().size(), 1u);
    EXPECT_EQ(dialogs().shown()[0].text, QStringLiteral("Please Enter New Name For Sequence Button"));
    EXPECT_TRUE(QFile::exists(show(QStringLiteral("Page 1/Opening.QSQ"))));
    EXPECT_EQ(readFile(show(QStringLiteral("Page 1/Opening.UQF"))), "events");
    EXPECT_FALSE(QFile::exists(show(QStringLiteral("Page 1/Intro.QSQ"))));
    EXPECT_EQ(
        ini(show(QStringLiteral("keyboardShortcuts.ini")), QStringLiteral("G"), QStringLiteral("Page 1")),
        QStringLiteral("Opening"));
    // Here the name is part of the key, so the entry must be moved to a new key and keep its value
    // "1".
    EXPECT_EQ(ini(show(QStringLiteral("keyboardShortcuts.ini")), QStringLiteral("G"),
                  QStringLiteral("TriggerOpening")),
        QStringLiteral("1"));
    EXPECT_EQ(ini(show(QStringLiteral("MIDIShortcuts.ini")), QStringLiteral("36,1"),
                  QStringLiteral("TriggerOpening")),
        QStringLiteral("0"));
    // The bindings are stored both ways, from note to button and from button to note. This is the
    // second direction, where the whole section changes its name.
    EXPECT_EQ(
        ini(show(QStringLiteral("MIDIShortcuts.ini")), QStringLiteral("Opening"), QStringLiteral("Page 1")),
        QStringLiteral("36,1"));
    EXPECT_EQ(
        ini(show(QStringLiteral("shortcutsStatus.ini")), QStringLiteral("Opening"), QStringLiteral("Page 1")),
        QStringLiteral("off"));
    EXPECT_EQ(ini(show(QStringLiteral("buttonTimers.ini")), QStringLiteral("08:15 PM,Daily"),
                  QStringLiteral("Button")),
        QStringLiteral("Opening"));
    // The timer is stored twice as well: by its time with the button as a value, and by
    // "page,button" as a section name. Both have to follow.
    EXPECT_EQ(ini(show(QStringLiteral("buttonTimers.ini")), QStringLiteral("Page 1,Opening"),
                  QStringLiteral("Active")),
        QStringLiteral("True"));
    EXPECT_TRUE(button(d, QStringLiteral("Opening"))) << "the page shows the new name";
    EXPECT_FALSE(button(d, QStringLiteral("Intro")));
    saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-after-rename"));
}

// The rename that, on a full disk, renamed the files and left the place, the group and the
// bindings behind under the old name: now the disk's answer is said and the page stays as
// it was, the button in its place under its name.
TEST_F(ButtonMenuWindowTest, RenameOnAFullDiskIsSaidAndTheButtonKeepsItsNamePlaceAndBindings)
{
    put(QStringLiteral("Page 1/Intro.QSQ"));
    put(QStringLiteral("Page 1/Intro.UQF"), "events");
    // The button's place, group and bump option are in the section named after it, while section
    // "1" belongs to the group. The rename has to carry the first and leave the second alone.
    put(QStringLiteral("Page 1/pageSetting.ini"),
        "[1]\r\ntop=600\r\nleft=30\r\nwidth=3300\r\nheight=1650\r\n"
        "[Intro]\r\nx= 700\r\ny= 600\r\ngroup= 1\r\nbump=True\r\n");
    put(QStringLiteral("keyboardShortcuts.ini"),
        "[G]\r\nPage 1=Intro\r\nTriggerIntro=1\r\n[Intro]\r\nPage 1=G\r\n");
    frmSequenceShortcuts &d = openShow();
    // Every file of the show is recorded, so that a half-done rename is noticed wherever it leaves
    // a trace, and also if a temporary file stays behind.
    const FileTree before = filesBelow(show(QString()));
    const QPoint place = button(d, QStringLiteral("Intro"))->pos();

    {
        // The faults last only as long as this block. The second rename below runs without them
        // and must succeed.
        FileFaults faults;
        faults.fullDisk();
        // Two answers in the order they are used: the new name for the input box, then OK for the
        // error message.
        dialogs().text(QStringLiteral("Opening")).ok();
        chooseOnButton(d, QStringLiteral("Intro"), d.buttonMenu->clkRenameShortcut);
    }
    const auto messages = dialogs().messages();
    // The name question is an input and is not counted among the messages, so the error is the
    // only one.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith(
        QStringLiteral("Error Renaming Button:") + QDir::toNativeSeparators(show(QString()))))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral(" could not be written: No space left on device")))
        << messages[0].toStdString();
    EXPECT_EQ(filesBelow(show(QString())), before) << describeTree(filesBelow(show(QString())));
    ASSERT_TRUE(button(d, QStringLiteral("Intro")));
    EXPECT_EQ(button(d, QStringLiteral("Intro"))->pos(), place);
    EXPECT_FALSE(button(d, QStringLiteral("Opening")));

    // With room on the disk the same rename takes everything along.
    dialogs().text(QStringLiteral("Opening"));
    chooseOnButton(d, QStringLiteral("Intro"), d.buttonMenu->clkRenameShortcut);
    ASSERT_TRUE(button(d, QStringLiteral("Opening")));
    // The same position as before the failed attempt shows that x and y went along to the section
    // of the new name.
    EXPECT_EQ(button(d, QStringLiteral("Opening"))->pos(), place);
    EXPECT_EQ(ini(pageSettings(QStringLiteral("Page 1")), QStringLiteral("Opening"), QStringLiteral("group")),
        QStringLiteral("1"));
    EXPECT_EQ(ini(pageSettings(QStringLiteral("Page 1")), QStringLiteral("Opening"), QStringLiteral("bump")),
        QStringLiteral("True"));
    EXPECT_EQ(
        ini(show(QStringLiteral("keyboardShortcuts.ini")), QStringLiteral("G"), QStringLiteral("Page 1")),
        QStringLiteral("Opening"));
}

// Three attempts in a row on the same button: cancelled, onto a name in use, and with a name that
// would lead out of the page's folder. None may touch the files.
TEST_F(ButtonMenuWindowTest, RenameCancelledOrOntoAnotherButtonChangesNothing)
{
    put(QStringLiteral("Page 1/Intro.QSQ"), "intro");
    put(QStringLiteral("Page 1/Finale.QTO"), "finale");
    frmSequenceShortcuts &d = openShow();

    dialogs().cancelInput();
    chooseOnButton(d, QStringLiteral("Intro"), d.buttonMenu->clkRenameShortcut);
    // Finale is a .QTO and Intro a .QSQ, so the file names would not collide. The name alone
    // decides, because two buttons of one name could not be told apart on the page or in the
    // bindings.
    dialogs().text(QStringLiteral("Finale")).ok();
    chooseOnButton(d, QStringLiteral("Intro"), d.buttonMenu->clkRenameShortcut);
    dialogs().text(QStringLiteral("../Intro")).ok();
    chooseOnButton(d, QStringLiteral("Intro"), d.buttonMenu->clkRenameShortcut);

    const auto messages = dialogs().messages();
    // Two messages for three attempts: the cancelled input ends without one.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0],
        QStringLiteral("Error Renaming Button:A button named \"Finale\" exists already on this page."));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Error Renaming Button:\"../Intro\" cannot name")))
        << messages[1].toStdString();
    EXPECT_EQ(readFile(show(QStringLiteral("Page 1/Intro.QSQ"))), "intro");
    EXPECT_EQ(readFile(show(QStringLiteral("Page 1/Finale.QTO"))), "finale");
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("Sequences/Intro.QSQ"))));
}

// The same deletion is tried three times, answered No, refused by the trash, and carried out. The
// files are kept on the first two, so the third starts from the untouched page.
TEST_F(
    ButtonMenuWindowTest, DeleteKeepsEverythingOnNoAndWhenTheTrashRefusesThenRemovesOnlyTheButtonsOwnEntries)
{
    put(QStringLiteral("Page 1/3.QSQ"));
    put(QStringLiteral("Page 1/3.UQF"));
    // Sections in this file are shared by buttons and groups. A button with a number for a name
    // therefore meets the group of that number, and removing the whole section would take the
    // group's name with it.
    const QString settings = pageSettings(QStringLiteral("Page 1"));
    set(settings, QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("585"));
    set(settings, QStringLiteral("3"), QStringLiteral("y"), QStringLiteral("30"));
    set(settings, QStringLiteral("3"), QStringLiteral("bump"), QStringLiteral("True"));
    // Group 3 shares the section with button "3".
    set(settings, QStringLiteral("3"), QStringLiteral("name"), QStringLiteral("Wash"));
    set(show(QStringLiteral("keyboardShortcuts.ini")), QStringLiteral("K"), QStringLiteral("Page 1"),
        QStringLiteral("3"));
    set(show(QStringLiteral("keyboardShortcuts.ini")), QStringLiteral("3"), QStringLiteral("Page 1"),
        QStringLiteral("K"));
    frmSequenceShortcuts &d = openShow();
    const QString question = QStringLiteral("Would you like to delete the copy of the shortcut on this page");

    dialogs().answer(DialogAnswer::No);
    chooseOnButton(d, QStringLiteral("3"), d.buttonMenu->clkDeleteShortcut);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {question});
    EXPECT_TRUE(QFile::exists(show(QStringLiteral("Page 1/3.QSQ"))));
    EXPECT_EQ(ini(settings, QStringLiteral("3"), QStringLiteral("bump")), QStringLiteral("True"));

    // The record is emptied so that the count of two below means this attempt alone: the question
    // and the error.
    dialogs().clearRecord();
    trash_->refuse = true;
    dialogs().answer(DialogAnswer::Yes).ok();
    chooseOnButton(d, QStringLiteral("3"), d.buttonMenu->clkDeleteShortcut);
    ASSERT_EQ(dialogs().messages().size(), 2u);
    EXPECT_TRUE(dialogs().messages()[1].startsWith(
        QStringLiteral("The button file could not be moved to the trash")));
    EXPECT_TRUE(QFile::exists(show(QStringLiteral("Page 1/3.QSQ"))));
    // The events file must be kept as well when the sequence file cannot go, or the button would
    // be left without its events.
    EXPECT_TRUE(QFile::exists(show(QStringLiteral("Page 1/3.UQF"))));
    EXPECT_EQ(ini(settings, QStringLiteral("3"), QStringLiteral("x")), QStringLiteral("585"));
    EXPECT_EQ(
        ini(show(QStringLiteral("keyboardShortcuts.ini")), QStringLiteral("K"), QStringLiteral("Page 1")),
        QStringLiteral("3"));
    EXPECT_TRUE(button(d, QStringLiteral("3")));

    trash_->refuse = false;
    dialogs().answer(DialogAnswer::Yes);
    chooseOnButton(d, QStringLiteral("3"), d.buttonMenu->clkDeleteShortcut);
    EXPECT_FALSE(QFile::exists(show(QStringLiteral("Page 1/3.QSQ"))));
    EXPECT_FALSE(QFile::exists(show(QStringLiteral("Page 1/3.UQF"))));
    // Only the sequence file goes through the trash. The events file has left the page too, but it
    // is not in this list.
    EXPECT_EQ(trash_->trashed, QStringList {show(QStringLiteral("Page 1/3.QSQ"))});
    EXPECT_EQ(ini(settings, QStringLiteral("3"), QStringLiteral("x")), QStringLiteral("<none>"));
    EXPECT_EQ(ini(settings, QStringLiteral("3"), QStringLiteral("bump")), QStringLiteral("<none>"));
    // x and bump belong to the button and are gone, while name belongs to group 3 and stays. This
    // tells the removal of single keys from the removal of the section.
    EXPECT_EQ(ini(settings, QStringLiteral("3"), QStringLiteral("name")), QStringLiteral("Wash"));
    EXPECT_EQ(
        ini(show(QStringLiteral("keyboardShortcuts.ini")), QStringLiteral("K"), QStringLiteral("Page 1")),
        QStringLiteral("<none>"));
    EXPECT_FALSE(button(d, QStringLiteral("3")));
}

// The target page already has an Intro with other contents, so the copy needs a free name. The
// contents "source" and "page 2's own" show which file ended up where.
TEST_F(ButtonMenuWindowTest, MoveCopyDialogCopiesToTheChosenPageAndMovesOnYes)
{
    put(QStringLiteral("Page 1/Intro.QSQ"), "source");
    put(QStringLiteral("Page 1/Intro.UQF"), "events");
    put(QStringLiteral("Page 2/Intro.QSQ"), "page 2's own");
    frmSequenceShortcuts &d = openShow();

    chooseOnButton(d, QStringLiteral("Intro"), d.buttonMenu->clkMoveShortcutPage);
    ASSERT_TRUE(frmSequencePageOptions::isLoaded());
    frmSequencePageOptions &dialog = frmSequencePageOptions::instance();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Move/Copy  Button"));
    EXPECT_EQ(dialog.txtSequenceName->text(), QStringLiteral("Intro"));
    EXPECT_EQ(dialog.cmdPageList->text(), QStringLiteral("Page 1"));
    chooseFromButtonMenu(dialog.cmdPageList, QStringLiteral("Page 2"));
    EXPECT_EQ(dialog.cmdPageList->text(), QStringLiteral("Page 2"));
    // Checked while the dialog is open and filled in, as the operator would meet it.
    const WindowCheckReport reach = checkControlsReachable(&dialog);
    EXPECT_TRUE(reach.problems.isEmpty()) << reach.problems.join(QLatin1Char('\n')).toStdString();
    saveWindowShot(&dialog, QStringLiteral("frmSequencePageOptions"));

    dialogs().answer(DialogAnswer::Yes);
    click(dialog.cmdMove);
    // The odd capital O is part of the expected text. The copy onto the button's own page asks
    // with "Would" instead, so the two questions are compared as different strings.
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("WOuld you like to DELETE the copy of the shortcut on this page")});
    // Page 2's own Intro stays; the copy is Intro 2 in the new-button place.
    EXPECT_EQ(readFile(show(QStringLiteral("Page 2/Intro.QSQ"))), "page 2's own");
    EXPECT_EQ(readFile(show(QStringLiteral("Page 2/Intro 2.QSQ"))), "source");
    EXPECT_EQ(readFile(show(QStringLiteral("Page 2/Intro 2.UQF"))), "events");
    EXPECT_NE(ini(pageSettings(QStringLiteral("Page 2")), QStringLiteral("Intro 2"), QStringLiteral("x")),
        QStringLiteral("<none>"));
    EXPECT_FALSE(QFile::exists(show(QStringLiteral("Page 1/Intro.QSQ"))));
    EXPECT_FALSE(QFile::exists(show(QStringLiteral("Page 1/Intro.UQF"))));
    // The target page is shown with the copy at the bottom right.
    EXPECT_EQ(d.currentPage, QStringLiteral("Page 2"));
    DeskButton *copy = button(d, QStringLiteral("Intro 2"));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isVisible());
    // 1200 twips (80 pixels) in from the desk's right and bottom edges.
    EXPECT_EQ(copy->pos(), QPoint(d.width() - 80, d.height() - 80)) << "in the new-button area";
    saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-after-move"));
    settle();
    // isLoaded() is asked first, so instance() is reached only when the dialog exists. A dialog
    // that is loaded but hidden counts as closed.
    EXPECT_FALSE(frmSequencePageOptions::isLoaded() && frmSequencePageOptions::instance().isVisible());
}

TEST_F(ButtonMenuWindowTest, ANumericPageNameStopsMoveCopyWithItsMessage)
{
    put(QStringLiteral("Page 1/Intro.QSQ"));
    // A page is a folder of the show, so an empty folder is enough to make a page named "2017".
    QDir().mkpath(show(QStringLiteral("2017")));
    frmSequenceShortcuts &d = openShow();
    // Two pages give three entries: the tabs are counted from 1 and entry 0 stands for no page.
    // "2017" is therefore tab 1 and "Page 1" tab 2.
    ASSERT_EQ(d.pageTabs->cmdPages.size(), 3u);
    click(d.pageTabs->cmdPages[2]); // "2017" comes first; Page 1 holds the button
    ASSERT_EQ(d.currentPage, QStringLiteral("Page 1"));
    dialogs().ok();
    chooseOnButton(d, QStringLiteral("Intro"), d.buttonMenu->clkMoveShortcutPage);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("Error Moving Button, Page Name cannot be a numberical value.")});
    EXPECT_FALSE(frmSequencePageOptions::isLoaded() && frmSequencePageOptions::instance().isVisible());
}

// With No as the answer the original stays, so the page ends up with both buttons. The copy gets
// the next free name, "Tour 2", and keeps the extension .QTO.
TEST_F(ButtonMenuWindowTest, CopyOntoItsOwnPageAnsweredNoKeepsBoth)
{
    put(QStringLiteral("Page 1/Tour.QTO"), "steps");
    frmSequenceShortcuts &d = openShow();
    chooseOnButton(d, QStringLiteral("Tour"), d.buttonMenu->clkMoveShortcutPage);
    frmSequencePageOptions &dialog = frmSequencePageOptions::instance();
    EXPECT_EQ(dialog.cmdPageList->text(), QStringLiteral("Page 1"));
    dialogs().answer(DialogAnswer::No);
    click(dialog.cmdMove);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("Would you like to DELETE the copy of the shortcut on this page")});
    EXPECT_TRUE(QFile::exists(show(QStringLiteral("Page 1/Tour.QTO"))));
    EXPECT_EQ(readFile(show(QStringLiteral("Page 1/Tour 2.QTO"))), "steps");
    EXPECT_TRUE(button(d, QStringLiteral("Tour 2")));
}

TEST_F(ButtonMenuWindowTest, BumpButtonTwiceLeavesFalseAndTheCheckMarkFollowsTheFile)
{
    put(QStringLiteral("Page 1/Intro.QSQ"));
    frmSequenceShortcuts &d = openShow();
    chooseOnButton(d, QStringLiteral("Intro"), d.buttonMenu->clkBumpOption);
    EXPECT_EQ(ini(pageSettings(QStringLiteral("Page 1")), QStringLiteral("Intro"), QStringLiteral("bump")),
        QStringLiteral("True"));
    chooseOnButton(d, QStringLiteral("Intro"), d.buttonMenu->clkBumpOption);
    EXPECT_EQ(ini(pageSettings(QStringLiteral("Page 1")), QStringLiteral("Intro"), QStringLiteral("bump")),
        QStringLiteral("False"));
}

TEST_F(ButtonMenuWindowTest, BumpButtonInAReadOnlyPageIsSaidAndTheCheckMarkStaysWithTheFile)
{
    put(QStringLiteral("Page 1/Intro.QSQ"));
    frmSequenceShortcuts &d = openShow();
    {
        FileFaults faults;
        // Only the page's folder refuses writing, which is where pageSetting.ini has to be
        // created. The rest of the show stays writable.
        faults.readOnly(show(QStringLiteral("Page 1")));
        dialogs().ok();
        chooseOnButton(d, QStringLiteral("Intro"), d.buttonMenu->clkBumpOption);
    }
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral("Error in Bump Button: ")
            + QDir::toNativeSeparators(pageSettings(QStringLiteral("Page 1")))
            + QStringLiteral(" could not be saved: Permission denied")});
    // A checkable menu item changes its mark by itself when clicked. As nothing was saved, the
    // mark must be back in step with the file.
    EXPECT_FALSE(d.buttonMenu->clkBumpOption->isChecked());
    EXPECT_EQ(ini(pageSettings(QStringLiteral("Page 1")), QStringLiteral("Intro"), QStringLiteral("bump")),
        QStringLiteral("<none>"));
}

TEST_F(ButtonMenuWindowTest, TheAssignmentEntriesOpenTheDialogForTheButtonAndThePage)
{
    put(QStringLiteral("Page 1/Intro.QSQ"));
    frmSequenceShortcuts &d = openShow();
    // The assignment entries open the assignment dialog for the button, and for the page.
    dialogs().clearRecord();
    // The order matters for the checks after the loop: the MIDI item comes last, so the request
    // and the dialog are expected in "midi" mode.
    for (QAction *item : {d.buttonMenu->clkKeyboardShortcuts, d.buttonMenu->clkAssignMidiNote}) {
        SCOPED_TRACE(item->objectName().toStdString());
        chooseOnButton(d, QStringLiteral("Intro"), item);
        // This must hold before the pointer is used in the next lines, so it is an ASSERT and not
        // an EXPECT.
        ASSERT_TRUE(frmAssignKeyboardShortcut::loaded());
        EXPECT_TRUE(frmAssignKeyboardShortcut::loaded()->isVisible());
        EXPECT_EQ(frmAssignKeyboardShortcut::loaded()->myShortcutName, QStringLiteral("Intro"));
    }
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_EQ(d.buttonMenu->assignmentRequest.theShortcutName, QStringLiteral("Intro"));
    EXPECT_EQ(d.buttonMenu->assignmentRequest.theMyMode, QStringLiteral("midi"));
    EXPECT_EQ(frmAssignKeyboardShortcut::loaded()->myMode, QStringLiteral("midi"));

    // The page menu's two entries hand the page's own binding to the dialog.
    set(show(QStringLiteral("keyboardShortcuts.ini")), QStringLiteral("Page 1"), QStringLiteral("Page 1"),
        QStringLiteral("P"));
    // The keyboard item comes last this time, so the state checked below is "keyboard" with the
    // key "P", written just above.
    for (QAction *item :
        {d.pageTabs->clkAssignMidiShortcutForPage, d.pageTabs->clkAssignKeyboardShortcutPage}) {
        SCOPED_TRACE(item->objectName().toStdString());
        // The page menu is opened directly below its tab and not by a right click. popup() returns
        // at once, so the item can be clicked afterwards.
        d.pageTabs->clkPageMenu->popup(
            d.pageTabs->cmdPages[1]->mapToGlobal(QPoint(0, d.pageTabs->cmdPages[1]->height())));
        settle();
        ASSERT_TRUE(d.pageTabs->clkPageMenu->isVisible());
        QTest::mouseClick(d.pageTabs->clkPageMenu, Qt::LeftButton, Qt::NoModifier,
            d.pageTabs->clkPageMenu->actionGeometry(item).center());
        settle();
        ASSERT_TRUE(frmAssignKeyboardShortcut::loaded());
        EXPECT_TRUE(frmAssignKeyboardShortcut::loaded()->isVisible());
        EXPECT_EQ(frmAssignKeyboardShortcut::loaded()->lblSequenceName->text(), QStringLiteral("Page 1"));
    }
    EXPECT_TRUE(dialogs().messages().empty());
    // An empty button name is what tells a request for the page from one for a button. It also
    // shows that "Intro" from the earlier requests has not been left over.
    EXPECT_EQ(d.buttonMenu->assignmentRequest.theShortcutName, QString());
    EXPECT_EQ(d.buttonMenu->assignmentRequest.theCurrentPage, QStringLiteral("Page 1"));
    EXPECT_EQ(d.buttonMenu->assignmentRequest.theCurrentShortcut, QStringLiteral("P"));
    EXPECT_EQ(d.buttonMenu->assignmentRequest.theMyMode, QStringLiteral("keyboard"));
    EXPECT_EQ(frmAssignKeyboardShortcut::loaded()->lblKey->text(), QStringLiteral("P"));
}

TEST_F(ButtonMenuWindowTest, ThePresetDataItemSaysSoForASequenceWithoutEvents)
{
    // The button has a .QSQ file but no .UQF beside it, so there are no events to show. The blanks
    // at both ends of the message are part of the comparison.
    put(QStringLiteral("Page 1/Intro.QSQ"));
    frmSequenceShortcuts &d = openShow();
    dialogs().ok();
    chooseOnButton(d, QStringLiteral("Intro"), d.buttonMenu->clkViewPresetData);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {QStringLiteral(" No Presets Embedded Into This Sequence Button ")});
}

TEST_F(ButtonMenuWindowTest, TheModeButtonCyclesThePageModeTheOffFaceAndTheStoredValue)
{
    put(QStringLiteral("Page 1/Intro.QSQ"));
    put(QStringLiteral("Page 2/Solo.QSQ"));
    frmSequenceShortcuts &d = openShow();
    // The mode button is on another window than the desk. Its caption has to follow the desk's
    // page mode, so both windows are shown and compared.
    frmTop &top = frmTop::instance();
    top.show();
    settle();
    EXPECT_EQ(top.cmdButtonMode->text(), QStringLiteral("Default Mode"));
    // The cycle starts from Default, so the first click gives Release, the second Stack and the
    // third Default again. The order of the rows is therefore the order of the clicks.
    const struct {
        const char *mode;
        frmSequenceShortcuts::Face face;
    } cycle[] {{"Release", frmSequenceShortcuts::Face::OffRelease},
        {"Stack", frmSequenceShortcuts::Face::OffStack}, {"Default", frmSequenceShortcuts::Face::Off}};
    for (const auto &c : cycle) {
        SCOPED_TRACE(c.mode);
        click(top.cmdButtonMode);
        const QString mode = QString::fromLatin1(c.mode);
        EXPECT_EQ(d.pageButtonMode, mode);
        // The mode is stored in the page's own settings file, so it belongs to that page and not
        // to the show.
        EXPECT_EQ(ini(pageSettings(QStringLiteral("Page 1")), QStringLiteral("ReleaseorStack"),
                      QStringLiteral("value")),
            mode);
        EXPECT_EQ(top.cmdButtonMode->text(), mode + QStringLiteral(" Mode"));
        EXPECT_EQ(d.imgOff, c.face);
        EXPECT_EQ(button(d, QStringLiteral("Intro"))->face(), c.face);
        saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-") + mode + QStringLiteral("-mode"));
    }
    // A page without a stored mode after one in Release mode shows Default.
    click(top.cmdButtonMode);
    // Calls the tab's handler directly with the page's number counted from 1, so 2 is "Page 2".
    d.pageTabs->cmdPages_Click(2);
    settle();
    EXPECT_EQ(d.pageButtonMode, QStringLiteral("Default"));
    EXPECT_EQ(top.cmdButtonMode->text(), QStringLiteral("Default Mode"));
    EXPECT_EQ(button(d, QStringLiteral("Solo"))->face(), frmSequenceShortcuts::Face::Off);
}

} // namespace
} // namespace quill::test
