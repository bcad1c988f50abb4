// The scheduler window through its controls: the layout and its resize rule, the grid's
// editors and their defaults, the row commands, saving as a desk button, the close question,
// MIDI time code on a device of its own, and the timeline view.
#include "scheduler/Scheduler.h"
#include "scheduler/frmTimeLine.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "maintenance/frmMediaPlayer.h"
#include "masters/frmStrobe.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "support/DeskFixture.h"
#include "support/FakeMediaBackend.h"
#include "support/FakeMidiDevices.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>

namespace quill::test {
namespace {

using namespace schedule;

class SchedulerWindowTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        desk().currentShowName = QStringLiteral("Show");
        desk().showFileName = QStringLiteral("Show.QCF");
        QDir().mkpath(deskPages::pageFolder(QStringLiteral("Show"), QStringLiteral("Page 1")));
        frmSequenceShortcuts::instance().currentPage = QStringLiteral("Page 1");
    }
    void TearDown() override
    {
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        installMidiDevices(nullptr);
        DeskFixture::TearDown();
    }

    Scheduler &open()
    {
        Scheduler &s = Scheduler::instance();
        s.resize(1200, 240);
        s.show();
        QCoreApplication::processEvents();
        return s;
    }
    // A schedule of "Look n" sequence buttons starting at these times, opened in the
    // timeline from the scheduler's button as the operator opens it.
    frmTimeLine &openTimeline(const QString &name, const std::vector<const char *> &starts)
    {
        const QString path = programPath(QStringLiteral("Sequences/Show/Page 1/") + name);
        std::vector<ScheduleRow> rows(starts.size());
        for (size_t i = 0; i < starts.size(); ++i) {
            rows[i][kColEventType] = event::kSequenceButton;
            rows[i][kColEventToExecute] = QStringLiteral("Show\\Page 1\\Look %1.qsq").arg(i + 1);
            rows[i][kColStart] = QString::fromLatin1(starts[i]);
        }
        writeFile(path, encodeSchedule(rows));
        Scheduler &s = open();
        dialogs().file(path);
        QTest::mouseClick(s.cmdOpenTimeLine, Qt::LeftButton);
        return frmTimeLine::instance();
    }
    static void clickCell(Scheduler &s, int row, int column)
    {
        QTableWidget *g = s.ScheduleGrid;
        const QRect r = g->visualRect(g->model()->index(row - 1, column));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Picks the item with that text in the open item list.
    static void choose(QComboBox *combo, const QString &text)
    {
        ASSERT_TRUE(combo->isVisible());
        const int i = combo->findText(text, Qt::MatchExactly);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->showPopup();
        QAbstractItemView *v = combo->view();
        // Onto the item with the arrow keys, then Enter, as in any open list.
        v->setCurrentIndex(v->model()->index(i, 0));
        QTest::keyClick(v, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static QString cell(const Scheduler &s, int row, int column)
    {
        const QTableWidgetItem *item = s.ScheduleGrid->item(row - 1, column);
        return item ? item->text() : QString();
    }
    static void chooseInMenu(QMenu *menu, QAction *action)
    {
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        QCoreApplication::processEvents();
    }
};

TEST_F(SchedulerWindowTest, OpensWithItsControlsWhereTheResizeRulePutsThem)
{
    Scheduler &s = open();
    // A window 12,000 twips wide: the button frame's left edge at 9,165, the grid 8,865 wide
    // and its Event To Execute column 3,103.
    s.resize(twips::toPixelsRounded(12000), twips::toPixelsRounded(3600));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.frmButtons->x(), twips::toPixelsRounded(9165));
    EXPECT_EQ(s.ScheduleGrid->width(), twips::toPixelsRounded(8865));
    EXPECT_EQ(s.ScheduleGrid->columnWidth(kColEventToExecute), twips::toPixelsRounded(3103));
    EXPECT_EQ(s.ScheduleGrid->horizontalHeaderItem(1)->text(), QStringLiteral("Event To Execute "));
    EXPECT_EQ(s.lblStatus->text(), QStringLiteral("No Events Active"));
    EXPECT_EQ(s.Label1[1]->text(), QStringLiteral("Monday"));
    EXPECT_FALSE(s.Combo1->isVisible());
    EXPECT_FALSE(s.DTPicker1->isVisible());
    // Every control of the button frame inside it.
    for (QWidget *w : s.frmButtons->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isVisibleTo(&s) && w->objectName() != QStringLiteral("Shape1")) {
            EXPECT_TRUE(s.frmButtons->rect().contains(w->geometry()))
                << w->metaObject()->className() << " " << w->objectName().toStdString() << " at " << w->x()
                << "," << w->y() << " " << w->width() << "x" << w->height() << " in " << s.frmButtons->width()
                << "x" << s.frmButtons->height();
        }
    }
    saveWindowShot(&s, QStringLiteral("Scheduler"));
}

TEST_F(SchedulerWindowTest, GridEditorsWriteCellsAndTheirDefaults)
{
    writeFile(
        deskPages::pageFolder(QStringLiteral("Show"), QStringLiteral("Page 1")) + QStringLiteral("/Wash.qsq"),
        "x");
    Scheduler &s = open();
    clickCell(s, 1, kColEventType);
    EXPECT_EQ(cell(s, 1, kColPlayback), QStringLiteral("1"));
    choose(s.Combo1, event::kSequenceButton);
    EXPECT_EQ(cell(s, 1, kColEventType), event::kSequenceButton);
    EXPECT_FALSE(s.Combo1->isVisible());
    EXPECT_TRUE(s.schedule().changed);
    clickCell(s, 1, kColEventToExecute);
    EXPECT_EQ(cell(s, 1, kColTrigger), trigger::kRelativeTime);
    choose(s.Combo1, QStringLiteral("Show\\Page 1\\Wash.qsq"));
    EXPECT_EQ(cell(s, 1, kColEventToExecute), QStringLiteral("Show\\Page 1\\Wash.qsq"));
    // The start-time editor: the seconds raised by one.
    clickCell(s, 1, kColStart);
    ASSERT_TRUE(s.DTPicker1->isVisible());
    EXPECT_FALSE(s.Combo1->isVisible());
    s.DTPicker1->setCurrentSection(QDateTimeEdit::SecondSection);
    QTest::keyClick(s.DTPicker1, Qt::Key_Up);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(s, 1, kColStart), QStringLiteral("00:00:01.00"));
    // Delete: back to zero.
    QTest::keyClick(s.DTPicker1, Qt::Key_Delete);
    EXPECT_EQ(cell(s, 1, kColStart), kZeroTime);
    // Enter asks for a new row.
    dialogs().answer(DialogAnswer::Yes);
    QTest::keyClick(s.DTPicker1, Qt::Key_Return);
    EXPECT_EQ(dialogs().messages().back(), QStringLiteral("Would you like to add a new Row"));
    ASSERT_EQ(s.ScheduleGrid->rowCount(), 2);
    // A Loop row's trigger is Loop as soon as the list loses the focus.
    clickCell(s, 2, kColEventType);
    choose(s.Combo1, event::kLoop);
    clickCell(s, 2, kColTrigger);
    choose(s.Combo1, trigger::kManual);
    clickCell(s, 2, kColDay);
    s.Combo1->clearFocus();
    s.ScheduleGrid->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(s, 2, kColTrigger), trigger::kLoop);
    // Two clicks on the Trigger column show the list and hide it again.
    s.Combo1->hide();
    clickCell(s, 2, kColTrigger);
    EXPECT_TRUE(s.Combo1->isVisible());
    clickCell(s, 2, kColTrigger);
    EXPECT_FALSE(s.Combo1->isVisible());
    saveWindowShot(&s, QStringLiteral("Scheduler_editors"));
}

TEST_F(SchedulerWindowTest, CancelledMediaDialogWritesNothing)
{
    Scheduler &s = open();
    clickCell(s, 1, kColEventType);
    choose(s.Combo1, event::kStartMediaFile);
    dialogs().cancelFile();
    clickCell(s, 1, kColEventToExecute);
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("Select Media File"));
    EXPECT_EQ(cell(s, 1, kColEventToExecute), QString());
}

TEST_F(SchedulerWindowTest, RowCommandsOfTheEditMenu)
{
    Scheduler &s = open();
    QTest::mouseClick(s.ScheduleGrid->viewport(), Qt::RightButton, {},
        s.ScheduleGrid->visualRect(s.ScheduleGrid->model()->index(0, 0)).center());
    QTest::mouseRelease(s.ScheduleGrid->viewport(), Qt::RightButton);
    // The context menu comes from the grid's own request.
    emit s.ScheduleGrid->customContextMenuRequested(QPoint(10, 30));
    chooseInMenu(s.Editscheduler, s.addeventclick);
    EXPECT_EQ(s.ScheduleGrid->rowCount(), 2);
    s.ScheduleGrid->setCurrentCell(0, 0);
    dialogs().ok();
    emit s.ScheduleGrid->customContextMenuRequested(QPoint(10, 30));
    chooseInMenu(s.Editscheduler, s.removeeventclick);
    EXPECT_EQ(dialogs().messages().back(), QStringLiteral(" First Row cannot be removed"));
    EXPECT_EQ(s.ScheduleGrid->rowCount(), 2);
    s.ScheduleGrid->setCurrentCell(1, 0);
    emit s.ScheduleGrid->customContextMenuRequested(QPoint(10, 30));
    chooseInMenu(s.Editscheduler, s.removeeventclick);
    EXPECT_EQ(s.ScheduleGrid->rowCount(), 1);
}

TEST_F(SchedulerWindowTest, SavingMakesATimelineButtonOfThePage)
{
    Scheduler &s = open();
    clickCell(s, 1, kColEventType);
    choose(s.Combo1, event::kStopAllPlaybacks);
    const QString path = deskPages::pageFolder(QStringLiteral("Show"), QStringLiteral("Page 1"))
        + QStringLiteral("/Night.QSC");
    dialogs().file(path);
    QTest::mouseClick(s.cmdFIle, Qt::LeftButton);
    chooseInMenu(s.FileClick, s.savescheduleclick);
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("Save Schedule File"));
    EXPECT_EQ(readFile(path).size(), 358);
    EXPECT_FALSE(s.schedule().changed);
    bool listed = false;
    for (const deskPages::ButtonFile &f :
        deskPages::listButtonFiles(deskPages::pageFolder(QStringLiteral("Show"), QStringLiteral("Page 1"))))
        listed = listed || (f.kind == deskPages::ButtonKind::Timeline && f.name == QStringLiteral("Night"));
    EXPECT_TRUE(listed);
}

TEST_F(SchedulerWindowTest, YesToSavingThenACancelledSaveKeepsTheWindowOpen)
{
    QPointer<Scheduler> s = &open();
    clickCell(*s, 1, kColEventType);
    choose(s->Combo1, event::kStopPlayback);
    dialogs().answer(DialogAnswer::Yes).cancelFile();
    QTest::mouseClick(s->cmdFIle, Qt::LeftButton);
    chooseInMenu(s->FileClick, s->exitschedulerclick);
    EXPECT_EQ(dialogs().messages().back(),
        QStringLiteral("Changes have been made to the schedule, Would you like to save them?"));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->isVisible());
    // No closes it without a file, and the next window starts empty.
    dialogs().answer(DialogAnswer::No);
    s->exitschedulerclick_Click();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(s);
    EXPECT_TRUE(Scheduler::instance().schedule().row(1).blank());
}

TEST_F(SchedulerWindowTest, TimeCodeHoldsOneDeviceAndGivesTheInputBack)
{
    auto devices = std::make_unique<FakeMidiDevices>();
    FakeMidiDevices &midi = *devices;
    midi.inputs = {QStringLiteral("Clock Source"), QStringLiteral("Keys")};
    installMidiDevices(std::move(devices));
    Scheduler &s = open();
    ASSERT_EQ(s.midiDeviceList.size(), 2u);
    QTest::mouseClick(s.cmdFIle, Qt::LeftButton);
    s.FileClick->popup(s.cmdFIle->mapToGlobal(QPoint(0, 0)));
    s.midiDeviceList[0]->trigger();
    EXPECT_TRUE(s.midiDeviceList[0]->isChecked());
    EXPECT_EQ(midi.openInputs(), 1);
    EXPECT_FALSE(s.ScheduleGrid->isEnabled());
    EXPECT_EQ(s.Label2[1]->text(), QStringLiteral("MTC/SMPTE:"));
    // A break, then a whole code of 01:02:03 frame 04 at 25 frames.
    midi.send(QStringLiteral("Clock Source"), 0xF1, 0x30, 0);
    const int pieces[8] = {4, 0, 3, 0, 2, 0, 1, 1 << 1};
    for (int p = 0; p < 8; ++p)
        midi.send(QStringLiteral("Clock Source"), 0xF1, uint8_t(p << 4 | pieces[p]), 0);
    s.Scheduletimer_Tick();
    EXPECT_EQ(s.Label1[2]->text(), QStringLiteral("01:02:03.04"));
    EXPECT_TRUE(s.lblTimeFormat->isVisible());
    EXPECT_EQ(s.lblTimeFormat->text(), QStringLiteral("SMPTE 25"));
    // A note is not the desk's while the scheduler holds the input.
    const int before = frmTop::instance().midiMessagesReceived;
    midi.send(QStringLiteral("Clock Source"), 0x90, 60, 100);
    EXPECT_EQ(frmTop::instance().midiMessagesReceived, before);
    // Another device moves the time code over: still one open.
    s.midiDeviceList[1]->trigger();
    EXPECT_EQ(midi.openInputs(), 1);
    EXPECT_FALSE(s.midiDeviceList[0]->isChecked());
    EXPECT_TRUE(s.midiDeviceList[1]->isChecked());
    // Stop ends it, and the grid can be edited again.
    QTest::mouseClick(s.Command2[1], Qt::LeftButton);
    EXPECT_FALSE(s.runner().timeCodeOn());
    EXPECT_TRUE(s.ScheduleGrid->isEnabled());
    EXPECT_FALSE(s.midiDeviceList[1]->isChecked());
    EXPECT_EQ(s.Label2[1]->text(), QStringLiteral("Relative Time:"));
}

// The media rows against the video window's players: the first file starts in player 1 and
// shows the window, the player's position reaches the media-time clock, and the playlist's
// next file follows when the first has played to its end.
TEST_F(SchedulerWindowTest, MediaRowsFollowThePlayersPositionAndTheirEnd)
{
    FakeMediaBackends backends;
    const QString first = programPath(QStringLiteral("Media/a.mp3"));
    const QString second = programPath(QStringLiteral("Media/b.mp3"));
    writeFile(first, "sound");
    writeFile(second, "sound");
    const QString path = programPath(QStringLiteral("Sequences/Show/Page 1/Songs.QSC"));
    std::vector<ScheduleRow> rows(2);
    rows[0][kColEventType] = event::kStartMediaFile;
    rows[0][kColEventToExecute] = first;
    rows[0][kColTrigger] = trigger::kRelativeTime;
    rows[0][kColStart] = kZeroTime;
    rows[1][kColEventType] = event::kStartMediaFile;
    rows[1][kColEventToExecute] = second;
    rows[1][kColTrigger] = trigger::kMediaPlaylist;
    writeFile(path, encodeSchedule(rows));
    Scheduler &s = open();
    s.loadschedule(path);
    QTest::mouseClick(s.Command2[0], Qt::LeftButton);
    ASSERT_TRUE(s.scheduleRunning);
    s.Scheduletimer_Tick();

    frmMediaPlayer &video = frmMediaPlayer::instance();
    ASSERT_EQ(backends.made.size(), 2u);
    FakeMediaBackend &one = *backends.made[0];
    EXPECT_EQ(one.source, first);
    EXPECT_TRUE(one.calls.contains(QStringLiteral("play")));
    EXPECT_EQ(one.playCount, 1) << "a schedule's file plays once";
    EXPECT_TRUE(video.isVisible());
    EXPECT_EQ(s.runner().scheduleMediaPlayer, 1);
    one.mediaOpens(90);
    one.startsPlaying();
    one.positionSeconds = 65.25;
    clock().advanceMs(71);
    s.Scheduletimer_Tick();
    EXPECT_EQ(s.Label1[4]->text(), QStringLiteral("01:05"));
    EXPECT_EQ(backends.made[0]->source, first) << "the playlist waits for the end";

    one.playsToTheEnd();
    clock().advanceMs(71);
    s.Scheduletimer_Tick();
    EXPECT_EQ(one.source, second) << "the next file goes to the idle player";
    EXPECT_EQ(s.schedule().row(2)[kColEventType], event::kStartMediaFile);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(SchedulerWindowTest, TimelineDrawsTheRowsAsBars)
{
    frmTimeLine &t = openTimeline(
        QStringLiteral("Bars.QSC"), {"00:00:00.00", "00:00:10.00", "00:00:25.00", "00:03:00.00"});
    ASSERT_TRUE(t.isVisible());
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("Open Schedule File"));
    ASSERT_EQ(t.cmdTrack().size(), 5u);
    EXPECT_EQ(t.cmdTrack()[1].x(), 0);
    EXPECT_EQ(t.cmdTrack()[2].x(), twips::toPixelsRounded(1000));
    EXPECT_EQ(t.cmdTrack()[3].x(), twips::toPixelsRounded(2500));
    EXPECT_EQ(t.cmdTrack()[2].width(), twips::toPixelsRounded(2000));
    EXPECT_EQ(t.cmdTrack()[4].text(), QStringLiteral("Show\\Page 1\\Look 4.qsq"));
    // The bar three minutes in lies past the window: the track scrolls to it.
    EXPECT_GT(t.cmdTrack()[4].geometry().right(), t.track->viewport()->width());
    const QRect far = t.cmdTrack()[4].geometry();
    t.track->ensureVisible(far.center().x(), far.center().y(), far.width() / 2 + 50, far.height() / 2 + 50);
    EXPECT_GT(t.track->horizontalScrollBar()->value(), 0);
    saveWindowShot(&t, QStringLiteral("frmTimeLine"));
}

// The painted bars look as boxed labels did, a later row's bar lies over an earlier one's,
// and the tooltip names the bar under the pointer.
TEST_F(SchedulerWindowTest, TimelineBarsLookAsBoxedLabelsAndOverlapInRowOrder)
{
    frmTimeLine &t
        = openTimeline(QStringLiteral("Overlap.QSC"), {"00:00:01.00", "00:00:11.00", "00:00:40.00"});
    ASSERT_TRUE(t.isVisible());
    ASSERT_EQ(t.cmdTrack().size(), 4u);
    const QImage track = t.Frame1->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The label each bar used to be, drawn alone.
    const auto label = [&](const TimelineBar &bar) {
        QLabel l(bar.text());
        QFont font = t.Frame1->font();
        l.setFont(font);
        l.setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        setColours(&l, 0, 0xFFFFFF);
        l.setAutoFillBackground(true);
        l.setFrameShape(QFrame::Box);
        l.resize(bar.geometry().size());
        return l.grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // The third bar stands alone: every pixel of it as its label's.
    const TimelineBar &alone = t.cmdTrack()[3];
    EXPECT_EQ(track.copy(alone.geometry()), label(alone));
    // The second lies over the first from its left edge on: there it is whole, and of the
    // first only the part before it shows, as the first label's own pixels.
    const TimelineBar &first = t.cmdTrack()[1];
    const TimelineBar &second = t.cmdTrack()[2];
    ASSERT_GT(first.geometry().right(), second.x());
    EXPECT_EQ(track.copy(second.geometry()), label(second));
    const QRect before(first.x(), first.geometry().y(), second.x() - first.x(), first.geometry().height());
    EXPECT_EQ(track.copy(before), label(first).copy(before.translated(-first.x(), -first.geometry().y())));

    // Where they overlap, the tooltip is the later bar's; before it, the earlier one's.
    EXPECT_EQ(t.Frame1->barAt(second.geometry().center()), 2);
    EXPECT_EQ(t.Frame1->barAt(QPoint(first.x() + 2, first.geometry().center().y())), 1);
    EXPECT_EQ(t.Frame1->barAt(QPoint(alone.geometry().right() + 5, alone.geometry().center().y())), -1);
    const QPoint over = second.geometry().center();
    QHelpEvent help(QEvent::ToolTip, over, t.Frame1->mapToGlobal(over));
    QApplication::sendEvent(t.Frame1, &help);
    EXPECT_EQ(QToolTip::text(), second.text());
}

} // namespace
} // namespace quill::test

namespace quill::test {
namespace {

class SchedulerDeskTest : public PlaybackFixture { };

TEST_F(SchedulerDeskTest, StopAllPlaybacksClickedDuringARunStopsEveryPlaybackOfTheDesk)
{
    std::vector<frmPlayBackControl *> playbacks;
    for (int32_t n = 1; n <= 12; ++n) {
        frmPlayBackControl &p = makePlayback(n, 2);
        p.show();
        p.engine().resume();
        p.playbackPriority = n == 11 ? 10 : 5;
        playbacks.push_back(&p);
    }
    Scheduler &s = Scheduler::instance();
    s.resize(1200, 240);
    s.show();
    QCoreApplication::processEvents();
    QTableWidget *g = s.ScheduleGrid;
    QTest::mouseClick(
        g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, kColEventType)).center());
    ASSERT_TRUE(s.Combo1->isVisible());
    s.Combo1->showPopup();
    s.Combo1->view()->setCurrentIndex(
        s.Combo1->view()->model()->index(s.Combo1->findText(event::kStopAllPlaybacks), 0));
    QTest::keyClick(s.Combo1->view(), Qt::Key_Return);
    ASSERT_EQ(s.schedule().row(1)[kColEventType], event::kStopAllPlaybacks);
    // Manual: only the click on the row during the run carries it out.
    s.Combo1->hide();
    QTest::mouseClick(s.Command2[0], Qt::LeftButton);
    ASSERT_TRUE(s.scheduleRunning);
    for (frmPlayBackControl *p : playbacks)
        ASSERT_TRUE(p->getTimerStatus());
    QTest::mouseClick(
        g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(0, kColDay)).center());
    for (int32_t n = 1; n <= 12; ++n)
        EXPECT_EQ(playbacks[size_t(n - 1)]->getTimerStatus(), n == 11) << "playback " << n;
    EXPECT_EQ(desk().currentPlayback, 12);
    EXPECT_EQ(s.lblStatus->text(), QStringLiteral("Event 1 Active"));
}

} // namespace
} // namespace quill::test

namespace quill::test {
namespace {

TEST_F(SchedulerDeskTest, TheWindowsKeysAreTheProgrammingPanelsDeskKeys)
{
    Main::instance();
    Scheduler &s = Scheduler::instance();
    s.show();
    s.ScheduleGrid->setFocus();
    QCoreApplication::processEvents();
    QTest::keyPress(s.ScheduleGrid, Qt::Key_Space);
    EXPECT_TRUE(frmStrobe::instance().StrobeButton[1]->isDown()) << "Space strikes the strobe";
    QTest::keyRelease(s.ScheduleGrid, Qt::Key_Space);
    EXPECT_FALSE(frmStrobe::instance().StrobeButton[1]->isDown());
    // Delete goes to the panel (its blackout), not to the Edit menu's Remove Event.
    s.addeventclick_Click();
    s.ScheduleGrid->setCurrentCell(1, 0);
    QTest::keyClick(s.ScheduleGrid, Qt::Key_Delete);
    EXPECT_EQ(s.ScheduleGrid->rowCount(), 2);
}

} // namespace
} // namespace quill::test
