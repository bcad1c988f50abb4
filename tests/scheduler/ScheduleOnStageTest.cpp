// Schedules played against the desk's output: the rows' blackouts and restores, a Start
// typed into the grid and left with Enter, the desk's buttons after a schedule stopped every
// playback, and a timeline button on a desk without MIDI. Each is driven through the
// scheduler's and the desk's controls and read at the fake USB-DMX interface.
#include "scheduler/Scheduler.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskButton.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "effects/audio/BeatDetect.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "support/DeskShowFixture.h"
#include "support/FakeMidiDevices.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

namespace quill::test {
namespace {

using namespace schedule;

class ScheduleOnStageTest : public DeskShowFixture {
protected:
    void SetUp() override
    {
        DeskShowFixture::SetUp();
        desk().showFileName = show + QStringLiteral(".QCF");
        // One fixture over channels 1..8 without a shutter: a blackout darkens its channels.
        DeskState &d = desk();
        d.fixtureCount = 1;
        d.profile(1).ChannelsUsed = 8;
        d.fixtureProfileSlot[1] = 1;
        d.fixtureStartChannel[1] = 1;
        d.fixtureShutterChannel[1] = 0;
    }
    void TearDown() override
    {
        DeskShowFixture::TearDown();
        installMidiDevices(nullptr);
    }

    QString schedulePath(const QString &name) const
    {
        return QDir(deskPages::pageFolder(show, QStringLiteral("Page 1")))
            .filePath(name + QStringLiteral(".QSC"));
    }
    static ScheduleRow row(
        const QString &type, const QString &what, const QString &start, const QString &playback)
    {
        ScheduleRow r;
        r[kColEventType] = type;
        r[kColEventToExecute] = what;
        r[kColTrigger] = trigger::kRelativeTime;
        r[kColStart] = start;
        r[kColPlayback] = playback;
        return r;
    }
    Scheduler &openScheduler()
    {
        Scheduler &s = Scheduler::instance();
        s.resize(1200, 240);
        s.show();
        settle();
        return s;
    }
    // The operator's Open Schedule, then the run's start button.
    void openAndStart(Scheduler &s, const QString &path)
    {
        dialogs().file(path);
        QTest::mouseClick(s.cmdFIle, Qt::LeftButton);
        ASSERT_TRUE(s.FileClick->isVisible());
        QTest::mouseClick(
            s.FileClick, Qt::LeftButton, {}, s.FileClick->actionGeometry(s.openscheduleclick).center());
        settle();
        QTest::mouseClick(s.Command2[0], Qt::LeftButton);
        ASSERT_TRUE(s.scheduleRunning);
    }
    // The schedule's clock moves on by ms and its timer ticks.
    void scheduleAfter(Scheduler &s, int ms)
    {
        clock().advanceMs(ms);
        s.Scheduletimer_Tick();
    }
    static void clickCell(Scheduler &s, int r, int column)
    {
        QTableWidget *g = s.ScheduleGrid;
        QTest::mouseClick(
            g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r - 1, column)).center());
    }
    static void choose(QComboBox *combo, const QString &text)
    {
        ASSERT_TRUE(combo->isVisible());
        const int i = combo->findText(text, Qt::MatchExactly);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->showPopup();
        combo->view()->setCurrentIndex(combo->view()->model()->index(i, 0));
        QTest::keyClick(combo->view(), Qt::Key_Return);
        settle();
    }
    static QStringList statusRemarks()
    {
        return frmPlayBackManager::instance().windowTitle().split(QStringLiteral(" || "));
    }
    static QString cell(const Scheduler &s, int r, int column) { return s.schedule().row(r)[column]; }
    // Presses the page's button of that name and lets its level reach the interface.
    int pressAndRun(frmSequenceShortcuts &d, const QString &name, int channel, int level)
    {
        clickAt(d, buttonIndex(d, name), 562, 562);
        return runUntil(channel, level);
    }
};

// A "Blackout Playback" row closes the playback's output and "Restore Blackout" opens it
// again, for the playback by its number and for all playbacks.
TEST_F(ScheduleOnStageTest, BlackoutRowsCloseThePlaybacksOutputAndRestoreRowsReopenIt)
{
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "All Playbacks" : "by number");
        writeSequence(QStringLiteral("Page 1"), QStringLiteral("Wash"), 3, 200);
        frmSequenceShortcuts &d = openDesk();
        ASSERT_EQ(pressAndRun(d, QStringLiteral("Wash"), 3, 200), 200);
        const int pb = d.returnPlaybackForButton(QStringLiteral("Wash"));
        ASSERT_GT(pb, 0);
        const QString playback = all ? kAllPlaybacks : QString::number(pb);
        const QString path = schedulePath(QStringLiteral("Dark"));
        writeFile(path,
            encodeSchedule({row(event::kBlackoutPlayback, kNotApplicable, kZeroTime, playback),
                row(event::kRestoreBlackout, kNotApplicable, QStringLiteral("00:00:02.00"), playback)}));
        Scheduler &s = openScheduler();
        openAndStart(s, path);

        scheduleAfter(s, 71);
        EXPECT_EQ(s.lblStatus->text(), QStringLiteral("Event 1 Active"));
        EXPECT_EQ(runUntil(3, 0), 0) << "Blackout Playback darkens the playback";
        EXPECT_EQ(tickAndRead(3).back(), 0) << "and it stays dark";
        EXPECT_FALSE(frmPlayBackManager::instance().reportBlackoutStatus(pb));

        scheduleAfter(s, 2000);
        EXPECT_EQ(s.lblStatus->text(), QStringLiteral("Event 2 Active"));
        EXPECT_EQ(runUntil(3, 200), 200) << "Restore Blackout brings it back";
        EXPECT_TRUE(frmPlayBackManager::instance().reportBlackoutStatus(pb));
        EXPECT_TRUE(dialogs().messages().empty());
        QTest::mouseClick(s.Command2[1], Qt::LeftButton);
        s.close();
        settle();
    }
}

// The playback's own B/O pressed while recording makes the rows of what was pressed, and
// the recorded schedule plays them back as that.
TEST_F(ScheduleOnStageTest, ARecordedBlackoutPressPlaysBackAsWhatWasPressed)
{
    writeSequence(QStringLiteral("Page 1"), QStringLiteral("Wash"), 3, 200);
    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(pressAndRun(d, QStringLiteral("Wash"), 3, 200), 200);
    frmPlayBackControl *p = frmPlayBackManager::instance().playbackWithNumber(
        d.returnPlaybackForButton(QStringLiteral("Wash")));
    ASSERT_NE(p, nullptr);
    Scheduler &s = openScheduler();
    QTest::mouseClick(s.cmdRealTimeRecord, Qt::LeftButton);
    ASSERT_TRUE(s.myRecordMode);
    clock().advanceMs(1000);
    QTest::mouseClick(p->transport->cmdBlackOut, Qt::LeftButton);
    ASSERT_EQ(runUntil(3, 0), 0) << "the press darkens";
    clock().advanceMs(1000);
    QTest::mouseClick(p->transport->cmdBlackOut, Qt::LeftButton);
    ASSERT_EQ(runUntil(3, 200), 200) << "the second brings it back";
    EXPECT_EQ(cell(s, 1, kColEventType), event::kBlackoutPlayback);
    EXPECT_EQ(cell(s, 1, kColStart), QStringLiteral("00:00:01.00"));
    EXPECT_EQ(cell(s, 2, kColEventType), event::kRestoreBlackout);
    EXPECT_EQ(cell(s, 2, kColStart), QStringLiteral("00:00:02.00"));

    QTest::mouseClick(s.Command2[0], Qt::LeftButton);
    ASSERT_TRUE(s.scheduleRunning);
    scheduleAfter(s, 1000);
    EXPECT_EQ(runUntil(3, 0), 0) << "the first row darkens as the press did";
    scheduleAfter(s, 1000);
    EXPECT_EQ(runUntil(3, 200), 200) << "the second brings it back";
}

// A Start left as the editor shows it, typed or untouched, is kept and fires; a second
// sequence row plays beside the first; a row without a Start is said when the run starts.
// The operator clicks the seconds of the Start editor and types them: the click picks the
// seconds, the digits replace them and Enter keeps them.
TEST_F(ScheduleOnStageTest, SecondsClickedInTheStartEditorAndTypedAreKept)
{
    writeSequence(QStringLiteral("Page 1"), QStringLiteral("Wash"), 3, 200);
    openDesk();
    Scheduler &s = openScheduler();
    clickCell(s, 1, kColEventType);
    choose(s.Combo1, event::kSequenceButton);
    clickCell(s, 1, kColStart);
    ASSERT_TRUE(s.DTPicker1->isVisible());
    auto *text = s.DTPicker1->findChild<QLineEdit *>();
    ASSERT_NE(text, nullptr);
    // Between the two digits of the seconds in "00:00:00.00".
    const QFontMetrics fm(text->font());
    const int x = text->contentsMargins().left() + text->textMargins().left() + 2
        + fm.horizontalAdvance(QStringLiteral("00:00:0"));
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
    settle();
    EXPECT_EQ(s.DTPicker1->currentSection(), QDateTimeEdit::SecondSection);
    QTest::keyClicks(s.DTPicker1, QStringLiteral("10"));
    dialogs().answer(DialogAnswer::No);
    QTest::keyClick(s.DTPicker1, Qt::Key_Return);
    EXPECT_EQ(cell(s, 1, kColStart), QStringLiteral("00:00:10.00"));
}

// The fault: the editor opened on the hours, so "10" typed for a row meant to fire 10 s into
// the run started it ten hours in.
TEST_F(ScheduleOnStageTest, DigitsTypedIntoAFreshStartAreSecondsOfARunAndHoursOfAClockTime)
{
    writeSequence(QStringLiteral("Page 1"), QStringLiteral("Wash"), 3, 200);
    openDesk();
    Scheduler &s = openScheduler();
    const struct {
        int row;
        const QString &trigger;
        const char *kept;
    } cases[] = {
        {1, trigger::kRelativeTime, "00:00:10.00"},
        // The editor over an empty Start shows the row above's time: the hours are typed over it.
        {2, trigger::kSystemTime, "10:00:10.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trigger.toStdString());
        clickCell(s, c.row, kColEventType);
        choose(s.Combo1, event::kStopAllPlaybacks);
        clickCell(s, c.row, kColTrigger);
        choose(s.Combo1, c.trigger);
        clickCell(s, c.row, kColStart);
        ASSERT_TRUE(s.DTPicker1->isVisible());
        QTest::keyClicks(s.DTPicker1, QStringLiteral("10"));
        dialogs().answer(c.row == 1 ? DialogAnswer::Yes : DialogAnswer::No);
        QTest::keyClick(s.DTPicker1, Qt::Key_Return);
        EXPECT_EQ(cell(s, c.row, kColStart), QLatin1String(c.kept));
    }
}

TEST_F(ScheduleOnStageTest, AStartTypedAndLeftWithEnterIsKeptAndFires)
{
    writeSequence(QStringLiteral("Page 1"), QStringLiteral("Wash"), 3, 200);
    writeSequence(QStringLiteral("Page 1"), QStringLiteral("Spot"), 4, 150);
    frmSequenceShortcuts &d = openDesk();
    Scheduler &s = openScheduler();
    const auto sequenceRow = [&](int r, const QString &name) {
        clickCell(s, r, kColEventType);
        choose(s.Combo1, event::kSequenceButton);
        clickCell(s, r, kColEventToExecute);
        choose(s.Combo1, show + QStringLiteral("\\Page 1\\") + name + QStringLiteral(".QSQ"));
    };
    sequenceRow(1, QStringLiteral("Wash"));
    // Untouched 00:00:00.00 and Enter: kept, and Yes adds the next row.
    clickCell(s, 1, kColStart);
    ASSERT_TRUE(s.DTPicker1->isVisible());
    dialogs().answer(DialogAnswer::Yes);
    QTest::keyClick(s.DTPicker1, Qt::Key_Return);
    EXPECT_EQ(cell(s, 1, kColStart), kZeroTime);
    EXPECT_EQ(dialogs().messages().back(), QStringLiteral("Would you like to add a new Row"));
    ASSERT_EQ(s.schedule().rowCount(), 2);
    sequenceRow(2, QStringLiteral("Spot"));
    EXPECT_EQ(cell(s, 1, kColPlayback), QStringLiteral("1"));
    EXPECT_EQ(cell(s, 2, kColPlayback), QStringLiteral("2"))
        << "the second sequence row plays beside the first";
    // Typed 3 seconds and Enter, No: kept, and the editor goes.
    clickCell(s, 2, kColStart);
    s.DTPicker1->setSelectedSection(QDateTimeEdit::SecondSection);
    QTest::keyClicks(s.DTPicker1, QStringLiteral("03"));
    dialogs().answer(DialogAnswer::No);
    QTest::keyClick(s.DTPicker1, Qt::Key_Return);
    EXPECT_FALSE(s.DTPicker1->isVisible());
    EXPECT_EQ(cell(s, 2, kColStart), QStringLiteral("00:00:03.00"));
    // A third row left without a Start.
    s.addeventclick_Click();
    clickCell(s, 3, kColEventType);
    choose(s.Combo1, event::kStopPlayback);
    s.Combo1->hide();
    clickCell(s, 3, kColTrigger);
    choose(s.Combo1, trigger::kRelativeTime);

    QTest::mouseClick(s.Command2[0], Qt::LeftButton);
    ASSERT_TRUE(s.scheduleRunning);
    EXPECT_TRUE(statusRemarks().contains(QStringLiteral("Schedule row 3 has no Start and will not fire")))
        << statusRemarks().join(QStringLiteral(" || ")).toStdString();
    scheduleAfter(s, 71);
    EXPECT_EQ(runUntil(3, 200), 200) << "row 1 fires at once";
    EXPECT_NE(tickAndRead(4).back(), 150) << "row 2 waits for its 3 seconds";
    scheduleAfter(s, 3000);
    EXPECT_EQ(runUntil(4, 150), 150) << "row 2 fires at 3 seconds";
    EXPECT_EQ(tickAndRead(3)[2], 200) << "beside row 1, not over it";
    (void)d;

    // Over an empty cell the editor shows the last time; leaving it for another cell keeps
    // that time too.
    QTest::mouseClick(s.Command2[1], Qt::LeftButton);
    s.addeventclick_Click();
    clickCell(s, 4, kColStart);
    ASSERT_TRUE(s.DTPicker1->isVisible());
    EXPECT_EQ(cell(s, 4, kColStart), QString());
    clickCell(s, 4, kColDay);
    EXPECT_EQ(cell(s, 4, kColStart), QStringLiteral("00:00:03.00"));
}

// A "Stop All Playbacks" row given its type and Start alone fires at its time: the type's
// pick gives it the Trigger a button row gets from its Event To Execute.
TEST_F(ScheduleOnStageTest, AStopAllRowGivenItsTypeAndStartAloneFiresAtItsTime)
{
    writeSequence(QStringLiteral("Page 1"), QStringLiteral("Wash"), 3, 200);
    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(pressAndRun(d, QStringLiteral("Wash"), 3, 200), 200);
    Scheduler &s = openScheduler();
    clickCell(s, 1, kColEventType);
    choose(s.Combo1, event::kStopAllPlaybacks);
    EXPECT_EQ(cell(s, 1, kColTrigger), trigger::kRelativeTime);
    clickCell(s, 1, kColStart);
    s.DTPicker1->setSelectedSection(QDateTimeEdit::SecondSection);
    QTest::keyClicks(s.DTPicker1, QStringLiteral("02"));
    dialogs().answer(DialogAnswer::No);
    QTest::keyClick(s.DTPicker1, Qt::Key_Return);
    ASSERT_EQ(cell(s, 1, kColStart), QStringLiteral("00:00:02.00"));

    QTest::mouseClick(s.Command2[0], Qt::LeftButton);
    ASSERT_TRUE(s.scheduleRunning);
    scheduleAfter(s, 71);
    EXPECT_EQ(tickAndRead(3)[2], 200) << "the button plays on until the row's time";
    scheduleAfter(s, 2000);
    EXPECT_EQ(s.lblStatus->text(), QStringLiteral("Event 1 Active"));
    EXPECT_EQ(runUntil(3, 0), 0) << "the row stops the button's playback at 2 seconds";
}

// After a schedule's "Stop All Playbacks" the desk's buttons play again.
TEST_F(ScheduleOnStageTest, DeskButtonsPlayAfterAScheduleStoppedAllPlaybacks)
{
    writeSequence(QStringLiteral("Page 1"), QStringLiteral("Wash"), 3, 200);
    writeSequence(QStringLiteral("Page 1"), QStringLiteral("Spot"), 4, 150);
    // The desk's eight playbacks stand ready, as after start-up.
    for (int32_t n = 1; n <= 8; ++n)
        frmPlayBackManager::instance().clkAddPlaybackControl(n, false, false, false);
    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(pressAndRun(d, QStringLiteral("Wash"), 3, 200), 200);
    const QString path = schedulePath(QStringLiteral("Stop"));
    writeFile(path,
        encodeSchedule({row(event::kSequenceButton, show + QStringLiteral("\\Page 1\\Spot.QSQ"), kZeroTime,
                            QStringLiteral("2")),
            row(event::kStopAllPlaybacks, kNotApplicable, QStringLiteral("00:00:01.00"), QString())}));
    Scheduler &s = openScheduler();
    openAndStart(s, path);
    scheduleAfter(s, 71);
    ASSERT_EQ(runUntil(4, 150), 150) << "the schedule's own sequence plays";
    scheduleAfter(s, 1000);
    ASSERT_EQ(s.lblStatus->text(), QStringLiteral("Event 2 Active"));
    EXPECT_EQ(runUntil(3, 0), 0) << "the row stops the button's playback";
    EXPECT_EQ(runUntil(4, 0), 0) << "and the schedule's";

    EXPECT_NE(d.buttonState(buttonIndex(d, QStringLiteral("Wash"))), QStringLiteral("on"))
        << "a stopped button does not stay lit";

    EXPECT_EQ(pressAndRun(d, QStringLiteral("Spot"), 4, 150), 150) << "another button plays";
    EXPECT_EQ(pressAndRun(d, QStringLiteral("Wash"), 3, 200), 200)
        << "and one press plays the stopped one again";
    EXPECT_TRUE(dialogs().messages().empty());
}

// A desk without MIDI: the timeline button opens the scheduler and starts its schedule with
// no box, and the status line says it once, however often the button is pressed.
TEST_F(ScheduleOnStageTest, ATimelineButtonOnADeskWithoutMidiStartsItsScheduleWithNoBox)
{
    auto devices = std::make_unique<FakeMidiDevices>();
    devices->queryFails = true;
    installMidiDevices(std::move(devices));
    writeSequence(QStringLiteral("Page 1"), QStringLiteral("Wash"), 3, 200);
    writeFile(schedulePath(QStringLiteral("Night")),
        encodeSchedule({row(event::kSequenceButton, show + QStringLiteral("\\Page 1\\Wash.QSQ"), kZeroTime,
            QStringLiteral("1"))}));
    frmSequenceShortcuts &d = openDesk();
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        clickAt(d, buttonIndex(d, QStringLiteral("Night")), 562, 562);
        settle();
        ASSERT_TRUE(Scheduler::isLoaded());
        Scheduler &s = Scheduler::instance();
        EXPECT_TRUE(s.isVisible());
        EXPECT_TRUE(s.scheduleRunning);
        s.Scheduletimer_Tick();
        EXPECT_EQ(runUntil(3, 200), 200) << "the schedule's row plays";
        EXPECT_TRUE(dialogs().messages().empty());
        EXPECT_EQ(statusRemarks().filter(frmTop::kMidiUnavailable).size(), 1);
        // Cleared, the grid still says nothing in a box.
        s.clearSchedulerClick_Click();
        EXPECT_TRUE(dialogs().messages().empty());
        clickAt(d, buttonIndex(d, QStringLiteral("Night")), 562, 562);
        settle();
        runUntil(3, 0);
    }
}

} // namespace
} // namespace quill::test

namespace quill::test {
namespace {

// The panel's "TimeLine Button Scheduler" opens the window clear of the desk's "New Button
// Area", so that the timeline button a save makes there is seen.
TEST_F(ScheduleOnStageTest, TheSchedulerOpensClearOfTheNewButtonAreaAndItsSavedButtonIsSeen)
{
    frmSequenceShortcuts &d = openDesk();
    Main::instance().menus().schedulerclick->trigger();
    settle();
    ASSERT_TRUE(Scheduler::isLoaded());
    Scheduler &s = Scheduler::instance();
    ASSERT_TRUE(s.isVisible());
    const auto globalFrame = [](const QWidget &w) {
        const QPoint origin = w.parentWidget() ? w.parentWidget()->mapToGlobal(QPoint(0, 0)) : QPoint();
        return w.frameGeometry().translated(origin);
    };
    const auto globalRect = [](const QWidget &w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); };
    EXPECT_FALSE(globalFrame(s).intersects(globalRect(*d.deskLayout->lblNewButton)))
        << "scheduler " << globalFrame(s).x() << "," << globalFrame(s).y() << " " << globalFrame(s).width()
        << "x" << globalFrame(s).height() << "; area at " << globalRect(*d.deskLayout->lblNewButton).x()
        << "," << globalRect(*d.deskLayout->lblNewButton).y();
    EXPECT_GE(s.width(), twips::toPixelsRounded(Scheduler::kDesignWidth) / 2);

    s.addeventclick_Click();
    dialogs().file(schedulePath(QStringLiteral("Night")));
    QTest::mouseClick(s.cmdFIle, Qt::LeftButton);
    QTest::mouseClick(
        s.FileClick, Qt::LeftButton, {}, s.FileClick->actionGeometry(s.savescheduleclick).center());
    settle();
    const int i = buttonIndex(d, QStringLiteral("Night"));
    QWidget *button = d.cmdSequence[size_t(i)];
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(globalFrame(s).intersects(globalRect(*button))) << "the new timeline button is not covered";
    saveWindowShot(&s, QStringLiteral("Scheduler-beside-new-button-area"));
}

} // namespace
} // namespace quill::test

namespace quill::test {
namespace {

// A run started while the sound is listened to restarts the sound input: the Audio Trigger
// window shown, the device closed and opened again, listening on; nobody listening, the
// start opens nothing.
TEST_F(ScheduleOnStageTest, StartingARunRestartsTheSoundInputThatIsListenedTo)
{
    Scheduler &s = openScheduler();
    QTest::mouseClick(s.Command2[0], Qt::LeftButton);
    EXPECT_TRUE(fakeAudio().opened.empty()) << "no sound input opened unasked";
    QTest::mouseClick(s.Command2[1], Qt::LeftButton);

    BeatDetect &audio = BeatDetect::instance();
    audio.showWindow();
    settle();
    QTest::mouseClick(audio.StartButton, Qt::LeftButton);
    ASSERT_TRUE(audio.listening());
    audio.hideWindow();
    const size_t openings = fakeAudio().opened.size();
    const int closes = fakeAudio().closes;

    QTest::mouseClick(s.Command2[0], Qt::LeftButton);
    ASSERT_TRUE(s.scheduleRunning);
    EXPECT_EQ(fakeAudio().opened.size(), openings + 1) << "opened again";
    EXPECT_GT(fakeAudio().closes, closes) << "after it was closed";
    EXPECT_EQ(fakeAudio().opened.back(), fakeAudio().opened.front()) << "on the same device";
    EXPECT_TRUE(audio.listening());
    // Its frame in the main window, put away before, is shown again.
    const QWidget *frame
        = qobject_cast<QMdiSubWindow *>(audio.parentWidget()) ? audio.parentWidget() : &audio;
    EXPECT_FALSE(frame->isHidden()) << "the Audio Trigger window is shown";
    EXPECT_TRUE(dialogs().messages().empty());
}

} // namespace
} // namespace quill::test
