// Button timers on the desk as the program opens it on a 1920 x 1080 screen: "Set To Timer"
// chosen from a button's menu, the Add Timer dialog worked through its controls and the
// show's buttonTimers.ini checked; then the output clock's timer check, driven by a manual
// clock, pressing and releasing the button with its levels reaching the USB-DMX interface;
// and the page refreshes that fade-outs ending together cost.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskButton.h"
#include "desk/frmAddTimer.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/ButtonTimers.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageSettings.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/model/Trash.h"
#include "platform/model/Twips.h"
#include "support/FakeTrash.h"
#include "support/PlaybackFixture.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

using namespace quill;
namespace dp = quill::deskPages;

namespace {

// Drives the timer dialog and the desk with simulated mouse and key input, then checks the show's
// timer file, the button faces, the status line and the USB-DMX levels. The tests share one
// fixture: sequences and timer entries are written to disk first, the desk is opened on them, and
// later steps go through the helpers, which settle pending events and file reads after each input.
// The clock moves only when a test sets it, so a timer falls due through a new clock time followed
// by enough output ticks for a check. The last test uses no timers and counts page refreshes while
// buttons fade out.
class AddTimerWindowTest : public test::OutputFixture {
protected:
    const QString show = QStringLiteral("Show");

    void SetUp() override
    {
        OutputFixture::SetUp();
        // The show name has to stand before any sequence or timer file is written or the desk is
        // opened, because the paths used here are built from it.
        desk().currentShowName = show;
        patchChannels(1, 16);
        clock().set(at(5, 19, 0)); // Monday 5 January 2026
    }
    void TearDown() override
    {
        // Closing one popup can leave another active, such as the menu that opened it, so this
        // asks again until none is left. An open popup would otherwise take the next test's mouse
        // input.
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        OutputFixture::TearDown();
    }
    // The day is a day of January 2026. As the 5th is a Monday, at(6, ...) is a Tuesday, which
    // only a daily timer shares with it.
    static QDateTime at(int day, int h, int m, int s = 0)
    {
        return QDateTime(QDate(2026, 1, day), QTime(h, m, s));
    }
    // A one-step look: the channel at the level, the sequence owning it.
    void writeSequence(const QString &page, const QString &name, int channel, int level)
    {
        // An ASSERT inside a helper returns from the helper only. The test itself runs on, with
        // the failure recorded.
        ASSERT_TRUE(writeOneLookSequence(show, page, name, channel, level));
    }
    QString timersFile() const { return ButtonTimers::fileOfShow(show); }
    QString value(const QString &section, const QString &key) const
    {
        // The default is a text no entry holds, so a missing key can be told from a key with an
        // empty value.
        return IniFile::readString(timersFile(), section, key, QStringLiteral("<none>"));
    }
    QStringList sections() const
    {
        IniFile ini;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(IniFile::load(timersFile(), ini));
        return ini.sectionNames();
    }
    QByteArray timerBytes() const
    {
        QFile f(timersFile());
        // A file that cannot be opened reads as empty bytes, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void writeTimers(const QByteArray &text)
    {
        // QFile creates the file but not its folder, and a test may write timers before anything
        // else has made the show's folder.
        QDir().mkpath(dp::showFolder(show));
        QFile f(timersFile());
        // WriteOnly empties an existing file, so the text given here becomes the whole content.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

    frmSequenceShortcuts &openDesk()
    {
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        d.setGeometry(0, 0, 1600, 800);
        d.show();
        settle();
        return d;
    }
    // What the event loop runs next, and the reads of the timer file under way (they run on
    // a worker thread, off the output tick).
    static void settle()
    {
        // Events run first and the schedule is settled last, so that a read started by one of
        // these events is waited for as well.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        frmSequenceShortcuts::instance().buttonTimers->buttonTimerSchedule().settle();
    }
    static void click(QAbstractButton *button)
    {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is not on the screen";
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        // The button is not touched after this point, because a click on Done closes the dialog
        // that holds it.
        settle();
    }
    int buttonIndex(const frmSequenceShortcuts &d, const QString &name) const
    {
        // Buttons count from 1 to the page's count inclusive, which leaves 0 free to mean that the
        // shown page has no button of that name.
        for (int i = 1; i <= d.currentPageButtonCount; ++i)
            if (d.buttonName(i) == name)
                return i;
        return 0;
    }
    DeskButton *button(const frmSequenceShortcuts &d, const QString &name) const
    {
        const int i = buttonIndex(d, name);
        // The index belongs to the page shown at this moment. After a page change or a deletion
        // the button has to be looked up again by name.
        return i > 0 ? d.cmdSequence[size_t(i)] : nullptr;
    }
    void showPage(frmSequenceShortcuts &d, int tab)
    {
        // The tab is a position counted from 1 and not a page number: with the pages P1, P10 and
        // P2, tab 2 shows P10.
        QTest::mouseClick(d.pageTabs->cmdPages[size_t(tab)], Qt::LeftButton);
        settle();
    }
    // A right click on the button, then "Set To Timer" where the menu shows it: the dialog.
    frmAddTimer *openTimerDialog(frmSequenceShortcuts &d, const QString &name)
    {
        DeskButton *b = button(d, name);
        EXPECT_TRUE(b) << name.toStdString() << " is not on the page";
        // The function returns a pointer, so it cannot use ASSERT. It returns null and the
        // caller's ASSERT_TRUE(dialog) ends the test.
        if (!b)
            return nullptr;
        QTest::mouseClick(b, Qt::RightButton, Qt::NoModifier, b->rect().center());
        settle();
        EXPECT_TRUE(d.clkMenu->isVisible()) << "the button menu did not open";
        // The place of the entry is taken from the open menu, so the click lands where an operator
        // would see it. An empty rectangle means the menu does not show the entry.
        const QRect place = d.clkMenu->actionGeometry(d.buttonMenu->clkSetTimer);
        EXPECT_FALSE(place.isEmpty());
        EXPECT_EQ(d.buttonMenu->clkSetTimer->text().trimmed(), QStringLiteral("Set To Timer"));
        QTest::mouseClick(d.clkMenu, Qt::LeftButton, Qt::NoModifier, place.center());
        settle();
        // Asked before instance(), so that a menu click which brought up no dialog is reported as
        // null.
        if (!frmAddTimer::isLoaded())
            return nullptr;
        frmAddTimer &dialog = frmAddTimer::instance();
        EXPECT_TRUE(dialog.isVisible());
        return &dialog;
    }
    // The operator double-clicks the hour of the picker, which selects it, and types the
    // time over it: hour, minute and AM or PM, each section passing on to the next.
    static void typeTime(QTimeEdit *picker, const char *keys)
    {
        ASSERT_TRUE(picker->isVisible());
        auto *edit = picker->findChild<QLineEdit *>();
        ASSERT_TRUE(edit);
        // The point lies 8 pixels from the left edge at half height, which is over the hour, the
        // first section of the text.
        QTest::mouseDClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(8, edit->height() / 2));
        settle();
        // The keys carry no separators: "0815PM" fills 08, then 15, then PM. Both digits of hour
        // and minute are given, so each section is full before the next one starts.
        QTest::keyClicks(picker, QLatin1String(keys));
        settle();
    }
    // Output ticks until channel c of the USB interface shows the level (or a bound).
    // Enough output ticks for the timer check to run (every 26th tick) n times, and what the
    // event loop runs after them.
    // Each check finds the file as the desk last read it: what changed before is read first.
    std::vector<int> runTimerChecks(int n, int channels)
    {
        std::vector<int> out;
        for (int c = 0; c < n; ++c) {
            // This belongs inside the loop: a file changed by the test, or by the check before,
            // must be read before the next check looks at it.
            settle();
            // Any 26 ticks in a row contain exactly one that is a multiple of 26, so each round
            // gives one check wherever the tick count stands. The levels returned are those of the
            // last tick.
            for (int t = 0; t < 26; ++t)
                out = tickAndRead(channels);
        }
        settle();
        return out;
    }
    QString statusLine() const { return frmPlayBackManager::instance().windowTitle(); }
};

TEST_F(AddTimerWindowTest, SetToTimerOpensTheDialogAndItsSaveLeavesTheExactEntries)
{
    writeSequence("Page 1", "Strobe", 3, 200);
    // Wash never gets a timer here. It is the button that must stay without a mark when Strobe
    // gets one.
    writeSequence("Page 1", "Wash", 4, 100);
    frmSequenceShortcuts &d = openDesk();
    frmAddTimer *dialog = openTimerDialog(d, "Strobe");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Add timer to: Strobe"));
    // At 96 dots per inch a pixel is 15 twips, which makes this 439 by 487 pixels.
    EXPECT_EQ(dialog->size(), QSize(twips::toPixelsTruncated(6585), twips::toPixelsTruncated(7305)));
    EXPECT_EQ(dialog->lblOnAt->text(), QStringLiteral("Turn On At:"));
    EXPECT_EQ(dialog->lblOffAT->text(), QStringLiteral("Turn OFF At:"));
    EXPECT_EQ(dialog->cmdAddTimer->text(), QStringLiteral("Done / SaveTimer Settings"));
    EXPECT_EQ(dialog->DTPickerON->time(), QTime(19, 0)) << "a new timer starts at the time now";
    // Top to bottom: Daily, Monday to Saturday, Sunday; each side's days in its own half.
    const int order[] = {0, 2, 3, 4, 5, 6, 7, 1};
    // The boxes are indexed 0 for Daily, 1 for Sunday and 2 to 7 for Monday to Saturday, but
    // Sunday stands last on the screen. The loop therefore walks the order table, and its second
    // round compares box 2 with box 0.
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(dialog->chkDailyOn[size_t(order[k])]->text(), buttonTimers::dayWords().at(order[k]));
        EXPECT_FALSE(dialog->chkDailyOn[size_t(order[k])]->isChecked());
        if (k > 0) {
            // Positions are mapped into the dialog, since y() and x() alone are relative to each
            // box's own parent.
            EXPECT_GT(dialog->chkDailyOn[size_t(order[k])]->mapTo(dialog, QPoint()).y(),
                dialog->chkDailyOn[size_t(order[k - 1])]->mapTo(dialog, QPoint()).y());
        }
        EXPECT_LT(dialog->chkDailyOn[size_t(order[k])]->mapTo(dialog, QPoint()).x(),
            dialog->chkDailyOff[size_t(order[k])]->mapTo(dialog, QPoint()).x());
    }
    const test::WindowCheckReport reach = test::checkControlsReachable(dialog);
    EXPECT_TRUE(reach.problems.isEmpty()) << reach.problems.join(QLatin1Char('\n')).toStdString();

    typeTime(dialog->DTPickerON, "0815PM");
    EXPECT_EQ(dialog->DTPickerON->time(), QTime(20, 15));
    EXPECT_EQ(dialog->DTPickerON->text(), QStringLiteral("08:15 PM"));
    click(dialog->chkDailyOn[0]); // Daily
    click(dialog->chkDailyOn[2]); // Monday: beside Daily it adds nothing
    typeTime(dialog->DTPickeroff, "1100PM");
    EXPECT_EQ(dialog->DTPickeroff->time(), QTime(23, 0));
    click(dialog->chkDailyOff[6]); // Friday
    EXPECT_TRUE(dialog->chkDailyOn[0]->isChecked());
    test::saveWindowShot(dialog, QStringLiteral("frmAddTimer"));

    click(dialog->cmdAddTimer);
    EXPECT_FALSE(frmAddTimer::isLoaded()) << "Done closes the dialog";
    EXPECT_TRUE(dialogs().messages().empty());
    // The order counts in this comparison. Each switching time has a section named by minute and
    // day, and the button has one of its own that points to them. No "08:15 PM,Monday" section may
    // appear, as Daily covers Monday.
    EXPECT_EQ(sections(),
        (QStringList {QStringLiteral("08:15 PM,Daily"), QStringLiteral("Page 1,Strobe"),
            QStringLiteral("11:00 PM,Friday")}));
    EXPECT_EQ(value("08:15 PM,Daily", "PageName"), QStringLiteral("Page 1"));
    EXPECT_EQ(value("08:15 PM,Daily", "Button"), QStringLiteral("Strobe"));
    EXPECT_EQ(value("08:15 PM,Daily", "Status"), QStringLiteral("ON"));
    EXPECT_EQ(value("11:00 PM,Friday", "PageName"), QStringLiteral("Page 1"));
    EXPECT_EQ(value("11:00 PM,Friday", "Button"), QStringLiteral("Strobe"));
    EXPECT_EQ(value("11:00 PM,Friday", "Status"), QStringLiteral("OFF"));
    EXPECT_EQ(value("Page 1,Strobe", "TimeOnDaily"), QStringLiteral("08:15 PM,Daily"));
    EXPECT_EQ(value("Page 1,Strobe", "TimeOnMonday"), QStringLiteral("<none>"));
    EXPECT_EQ(value("Page 1,Strobe", "Active"), QStringLiteral("True"));
    EXPECT_EQ(value("Page 1,Strobe", "TimeOffFriday"), QStringLiteral("11:00 PM,Friday"));
    // The page is shown again: the button with a switch-on time carries the timer mark.
    ASSERT_TRUE(button(d, "Strobe"));
    EXPECT_TRUE(button(d, "Strobe")->faceLayout().timerMark);
    EXPECT_FALSE(button(d, "Wash")->faceLayout().timerMark);
    test::saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-timer-mark"));

    // Opened again it shows what was saved; the close box saves the same again.
    const QByteArray saved = timerBytes();
    // The earlier pointer belonged to the dialog that Done closed, so it is replaced and not used
    // again.
    dialog = openTimerDialog(d, "Strobe");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->chkDailyOn[0]->isChecked());
    EXPECT_FALSE(dialog->chkDailyOn[2]->isChecked());
    EXPECT_EQ(dialog->DTPickerON->time(), QTime(20, 15));
    EXPECT_TRUE(dialog->chkDailyOff[6]->isChecked());
    EXPECT_EQ(dialog->DTPickeroff->time(), QTime(23, 0));
    EXPECT_EQ(timerBytes(), saved) << "opening the dialog changes nothing";
    EXPECT_TRUE(dialog->close());
    settle();
    EXPECT_FALSE(frmAddTimer::isLoaded());
    // Equal bytes mean that saving unchanged settings neither reorders nor doubles an entry.
    EXPECT_EQ(timerBytes(), saved);

    // Every box taken out: the button has no timer left and no mark.
    dialog = openTimerDialog(d, "Strobe");
    ASSERT_TRUE(dialog);
    // A click toggles the box, so clicking the two that were loaded as ticked clears them.
    click(dialog->chkDailyOn[0]);
    click(dialog->chkDailyOff[6]);
    click(dialog->cmdAddTimer);
    // The button's own section has to go together with its two time sections, so nothing at all
    // remains.
    EXPECT_TRUE(sections().isEmpty()) << sections().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(button(d, "Strobe")->faceLayout().timerMark);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(AddTimerWindowTest, TheTimerPressesItsOwnPagesButtonEveryDayThroughTheOutputClock)
{
    writeSequence("Page 1", "Strobe", 4, 90); // the same name on the page that is shown
    writeSequence("Page 2", "Strobe", 3, 200);
    frmSequenceShortcuts &d = openDesk();
    showPage(d, 2);
    ASSERT_EQ(d.currentPage, QStringLiteral("Page 2"));
    frmAddTimer *dialog = openTimerDialog(d, "Strobe");
    ASSERT_TRUE(dialog);
    typeTime(dialog->DTPickerON, "0815PM");
    click(dialog->chkDailyOn[0]);
    typeTime(dialog->DTPickeroff, "0820PM");
    click(dialog->chkDailyOff[0]);
    click(dialog->cmdAddTimer);
    ASSERT_EQ(value("08:15 PM,Daily", "Button"), QStringLiteral("Strobe"));
    ASSERT_EQ(value("08:20 PM,Daily", "Status"), QStringLiteral("OFF"));
    // Back to page 1, so that the check has to change the page itself before it can press the
    // button on page 2.
    showPage(d, 1);

    clock().set(at(5, 20, 14, 30));
    runTimerChecks(2, 4);
    EXPECT_EQ(d.currentPage, QStringLiteral("Page 1")) << "nothing is due before 20:15";

    clock().set(at(5, 20, 15, 0));
    runTimerChecks(1, 4);
    EXPECT_EQ(d.currentPage, QStringLiteral("Page 2")) << "the timer shows its own page";
    const int i = buttonIndex(d, "Strobe");
    ASSERT_GT(i, 0);
    EXPECT_EQ(d.buttonState(i), QStringLiteral("on"));
    EXPECT_EQ(runUntil(3, 200), 200) << "the USB-DMX interface gets the button's level";
    // Reading four channels puts channel 4 last, and that is the channel of the Strobe on page 1.
    EXPECT_EQ(tickAndRead(4).back(), 0) << "page 1's Strobe stays off";
    // The key begins with date and minute. That fits both halves of this test: one press within
    // 20:15, and another at 20:15 on the next day.
    EXPECT_TRUE(d.buttonTimers->lastTimerEventKey().startsWith(QStringLiteral("2026-01-05 20:15")));

    // Released by hand within the minute: the clock does not press it again.
    QTest::mouseClick(d.cmdSequence[size_t(i)], Qt::LeftButton, Qt::NoModifier,
        QPoint(twips::toPixelsRounded(562), twips::toPixelsRounded(562)));
    settle();
    EXPECT_EQ(runUntil(3, 0), 0);
    clock().set(at(5, 20, 15, 40));
    // 20:15:40 is still the minute of the press, so all three checks find the timer due and must
    // leave the released button alone.
    runTimerChecks(3, 3);
    EXPECT_EQ(tickAndRead(3).back(), 0);
    EXPECT_NE(d.buttonState(i), QStringLiteral("on"));

    // The next day at the same minute it is pressed again, and released at 20:20.
    clock().set(at(6, 20, 15, 5));
    runTimerChecks(1, 3);
    EXPECT_EQ(d.buttonState(buttonIndex(d, "Strobe")), QStringLiteral("on"));
    EXPECT_EQ(runUntil(3, 200), 200);
    clock().set(at(6, 20, 20, 0));
    runTimerChecks(1, 3);
    EXPECT_EQ(runUntil(3, 0), 0) << "the switch-off time releases it";
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(AddTimerWindowTest, ATimerOfAMissingPageOrButtonSwitchesNothingAndSaysSoOnceOnTheStatusLine)
{
    writeSequence("Page 1", "Strobe", 3, 200);
    // The first entry names a page the show does not have, the second a page that exists but lacks
    // the button. They lie a minute apart so that each message can be seen by itself.
    writeTimers("[08:15 PM,Daily]\r\nPageName=Gone\r\nButton=Strobe\r\nStatus=ON\r\n"
                "[08:16 PM,Daily]\r\nPageName=Page 1\r\nButton=Nobody\r\nStatus=ON\r\n");
    frmSequenceShortcuts &d = openDesk();
    const QString missingPage = QStringLiteral(
        "Button timer 08:15 PM,Daily: the show has no page \"Gone\"; button \"Strobe\" was not switched.");

    clock().set(at(5, 20, 15, 0));
    runTimerChecks(1, 3);
    EXPECT_EQ(statusLine(), missingPage);
    EXPECT_EQ(d.buttonState(buttonIndex(d, "Strobe")), QStringLiteral("off"))
        << "a button of the same name on the shown page is not switched";
    // The caption is overwritten so that a repeated message would show up as a change.
    frmPlayBackManager::instance().setStatusCaption(QStringLiteral("something else"));
    clock().set(at(5, 20, 15, 30));
    runTimerChecks(5, 3);
    EXPECT_EQ(statusLine(), QStringLiteral("something else")) << "said once, not again every 1.3 s";

    clock().set(at(5, 20, 16, 0));
    runTimerChecks(1, 3);
    EXPECT_EQ(statusLine(),
        QStringLiteral("Button timer: page \"Page 1\" has no button \"Nobody\"; nothing was switched."));
    EXPECT_EQ(tickAndRead(3).back(), 0);

    // A file that cannot be read: said once, however often the clock looks.
    ASSERT_TRUE(QFile::remove(timersFile()));
    // A folder of the same name takes the file's place, which makes opening it as a file fail. The
    // file has to be removed first, or the folder could not be created.
    ASSERT_TRUE(QDir().mkpath(timersFile()));
    runTimerChecks(1, 3);
    EXPECT_TRUE(statusLine().startsWith(QStringLiteral("Button timers: "))) << statusLine().toStdString();
    frmPlayBackManager::instance().setStatusCaption(QStringLiteral("something else"));
    runTimerChecks(4, 3);
    EXPECT_EQ(statusLine(), QStringLiteral("something else"));
    EXPECT_TRUE(QFileInfo(timersFile()).isDir()) << "nothing replaced it";
    EXPECT_TRUE(dialogs().shown().empty()) << "no box from the clock";
}

TEST_F(AddTimerWindowTest, TheDialogRefusesASecondTimerAtTheSameMinuteAndDayAndStaysOpen)
{
    writeSequence("Page 1", "Strobe", 3, 200);
    writeSequence("Page 1", "Wash", 4, 100);
    writeTimers("[08:15 PM,Daily]\r\nPageName=Page 1\r\nButton=Wash\r\nStatus=ON\r\n"
                "[Page 1,Wash]\r\nTimeOnDaily=08:15 PM,Daily\r\nActive=True\r\n");
    const QByteArray before = timerBytes();
    frmSequenceShortcuts &d = openDesk();
    frmAddTimer *dialog = openTimerDialog(d, "Strobe");
    ASSERT_TRUE(dialog);
    typeTime(dialog->DTPickerON, "0815PM");
    click(dialog->chkDailyOn[2]); // Monday, at the minute Wash switches on every day
    const QString refusal = QStringLiteral(
        "Another timer acts at 08:15 PM on Daily already: it turns button \"Wash\" of page \"Page 1\" ON. "
        "Only one timer can act at the same minute and day; choose another time or day.");

    // The answer is set before the click, because the message box comes up and is answered while
    // the click is still being handled.
    dialogs().ok();
    click(dialog->cmdAddTimer);
    // The text names Daily although Monday was chosen: the clash is with Wash's daily entry, which
    // acts on Mondays too.
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {refusal});
    ASSERT_TRUE(frmAddTimer::isLoaded());
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays to choose another time";
    EXPECT_EQ(timerBytes(), before);
    dialogs().ok();
    EXPECT_FALSE(dialog->close()) << "the close box keeps it open too";
    // The list of messages keeps growing through the test: one from Done, one from the close box.
    // The same count further down shows that the accepted save said nothing.
    EXPECT_EQ(dialogs().messages().size(), 2u);
    EXPECT_EQ(timerBytes(), before);

    // The dialog stayed open with Monday still ticked, so only the time is typed again and the
    // entry is saved under "08:16 PM,Monday".
    typeTime(dialog->DTPickerON, "0816PM");
    click(dialog->cmdAddTimer);
    EXPECT_FALSE(frmAddTimer::isLoaded());
    EXPECT_EQ(dialogs().messages().size(), 2u);
    EXPECT_EQ(value("08:15 PM,Daily", "Button"), QStringLiteral("Wash"));
    EXPECT_EQ(value("08:16 PM,Monday", "Button"), QStringLiteral("Strobe"));
    EXPECT_EQ(value("Page 1,Strobe", "TimeOnMonday"), QStringLiteral("08:16 PM,Monday"));
    EXPECT_TRUE(button(d, "Wash")->faceLayout().timerMark);
    EXPECT_TRUE(button(d, "Strobe")->faceLayout().timerMark);
}

TEST_F(AddTimerWindowTest, ABrokenEntryOpensWithOneMessageAndEverythingElseKept)
{
    writeSequence("Page 1", "Strobe", 3, 200);
    // Three cases in one file: a time that does not exist, a valid Monday time of the same button,
    // and a time of another button which must outlast the save.
    writeTimers(
        "[Page 1,Strobe]\r\nTimeOnDaily=25:99 PM,Daily\r\nTimeOnMonday=07:30 AM,Monday\r\nActive=True\r\n"
        "[07:30 AM,Monday]\r\nPageName=Page 1\r\nButton=Strobe\r\nStatus=ON\r\n"
        "[09:00 PM,Daily]\r\nPageName=Page 1\r\nButton=Wash\r\nStatus=OFF\r\n");
    const QByteArray before = timerBytes();
    frmSequenceShortcuts &d = openDesk();
    // Set before the dialog is opened, since the message appears during loading.
    dialogs().ok();
    frmAddTimer *dialog = openTimerDialog(d, "Strobe");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("Error loading timer settings of button \"Strobe\": these entries cannot be read "
                           "and are left out:\n"
                           "TimeOnDaily = \"25:99 PM,Daily\"\n"
                           "The other settings are shown; saving writes the button's timers anew.")});
    EXPECT_EQ(timerBytes(), before) << "nothing deleted";
    EXPECT_FALSE(dialog->chkDailyOn[0]->isChecked());
    EXPECT_TRUE(dialog->chkDailyOn[2]->isChecked());
    // The picker takes its time from the entry that could be read, not from the clock, which
    // stands at 19:00.
    EXPECT_EQ(dialog->DTPickerON->time(), QTime(7, 30));

    click(dialog->cmdAddTimer);
    EXPECT_EQ(dialogs().messages().size(), 1u);
    // Saving writes the button's section anew from the boxes, and Daily was not ticked, so the
    // unreadable entry disappears only now.
    EXPECT_EQ(value("Page 1,Strobe", "TimeOnDaily"), QStringLiteral("<none>"));
    EXPECT_EQ(value("Page 1,Strobe", "TimeOnMonday"), QStringLiteral("07:30 AM,Monday"));
    EXPECT_EQ(value("07:30 AM,Monday", "Button"), QStringLiteral("Strobe"));
    EXPECT_EQ(value("09:00 PM,Daily", "Button"), QStringLiteral("Wash")) << "another button's timer stays";
}

TEST_F(AddTimerWindowTest, ADeletedButtonTakesItsTimersAlong)
{
    // The deletion goes to a folder below the program path and so leaves the desktop's own trash
    // alone.
    installTrash(std::make_unique<test::FakeTrash>(programPath(QStringLiteral("trash"))));
    writeSequence("Page 1", "Strobe", 3, 200);
    writeTimers("[08:15 PM,Daily]\r\nPageName=Page 1\r\nButton=Strobe\r\nStatus=ON\r\n"
                "[Page 1,Strobe]\r\nTimeOnDaily=08:15 PM,Daily\r\nActive=True\r\n"
                "[09:00 PM,Daily]\r\nPageName=Page 1\r\nButton=Wash\r\nStatus=OFF\r\n");
    frmSequenceShortcuts &d = openDesk();
    ASSERT_TRUE(button(d, "Strobe"));
    EXPECT_TRUE(button(d, "Strobe")->faceLayout().timerMark);
    DeskButton *b = button(d, "Strobe");
    QTest::mouseClick(b, Qt::RightButton, Qt::NoModifier, b->rect().center());
    settle();
    ASSERT_TRUE(d.clkMenu->isVisible());
    dialogs().answer(DialogAnswer::Yes);
    QTest::mouseClick(d.clkMenu, Qt::LeftButton, Qt::NoModifier,
        d.clkMenu->actionGeometry(d.buttonMenu->clkDeleteShortcut).center());
    settle();
    // Looked up by name again, because the pointer taken before the deletion may no longer point
    // to a button.
    EXPECT_FALSE(button(d, "Strobe"));
    // A new button of the old name must not be pressed by the old timer.
    EXPECT_EQ(sections(), QStringList {QStringLiteral("09:00 PM,Daily")});
    installTrash(nullptr);
}

TEST_F(AddTimerWindowTest, FadeOutsEndingInOneTickRefreshThePageAtMostTwice)
{
    // One alone refreshes at once and must already find its button off.
    for (const int count : {1, 2, 10}) {
        SCOPED_TRACE(count);
        const QString page = QStringLiteral("P%1").arg(count);
        // Each button has its own channel and level, such as channel 10 at 110 for B10, so a level
        // read back tells which button it came from.
        for (int b = 1; b <= count; ++b)
            writeSequence(page, QStringLiteral("B%1").arg(b), b, 100 + b);
        // In Stack mode a press leaves the other buttons on. Without it the ten could not all be
        // on together, and so could not fade out together.
        PageSettings::ofPage(show, page).setButtonMode(QStringLiteral("Stack"));
    }
    frmSequenceShortcuts &d = openDesk();
    for (const int count : {1, 2, 10}) {
        SCOPED_TRACE(count);
        showPage(d, count == 1 ? 1 : count == 10 ? 2 : 3); // P1, P10, P2
        ASSERT_EQ(d.currentPage, QStringLiteral("P%1").arg(count));
        for (int b = 1; b <= count; ++b) {
            DeskButton *btn = button(d, QStringLiteral("B%1").arg(b));
            ASSERT_TRUE(btn);
            QTest::mouseClick(btn, Qt::LeftButton, Qt::NoModifier, QPoint(20, 60));
            settle();
        }
        for (int b = 1; b <= count; ++b)
            ASSERT_EQ(d.buttonState(buttonIndex(d, QStringLiteral("B%1").arg(b))), QStringLiteral("on"));
        // Channel and level are those of the last button pressed: for ten buttons, channel 10 at
        // 110.
        EXPECT_EQ(runUntil(count, 100 + count), 100 + count);
        clock().advanceMs(2000); // quiet since the last notice

        d.releaseAllOnPage(-1);
        int mostInOneTick = 0;
        int ticksWithRefresh = 0;
        bool allOff = false;
        // The bound is 200 steps of 50 ms, ten seconds on the manual clock, so a fade-out that
        // never ends fails the test and does not hang it.
        for (int t = 0; t < 200 && !allOff; ++t) {
            clock().advanceMs(50);
            // The counter runs on over the whole life of the desk, so only the difference across
            // one tick counts.
            const int32_t before = d.pageRefreshCount();
            tickAndRead(1);
            const int32_t refreshes = d.pageRefreshCount() - before;
            mostInOneTick = std::max(mostInOneTick, int(refreshes));
            ticksWithRefresh += refreshes > 0 ? 1 : 0;
            // Starts true and is cleared by the first button that is not off. The states are read
            // straight after the tick, with no refresh asked for here.
            allOff = true;
            for (int b = 1; b <= count; ++b)
                allOff = allOff
                    && d.buttonState(buttonIndex(d, QStringLiteral("B%1").arg(b))) == QStringLiteral("off");
        }
        EXPECT_TRUE(allOff) << "the faces are off once the fade-outs ended, without another refresh";
        // The limit does not grow with the number of buttons: ten that end together may cost two
        // refreshes, just as two may.
        EXPECT_LE(mostInOneTick, count == 1 ? 1 : 2);
        EXPECT_GE(mostInOneTick, 1);
        EXPECT_EQ(ticksWithRefresh, 1) << "they all ended in one tick";
        EXPECT_EQ(tickAndRead(count).back(), 0);
    }
}

} // namespace
