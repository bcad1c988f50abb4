// The scheduler as an operator uses it, on the road's screen: opened from the Tools menu,
// three rows made through the grid's editors, saved as a timeline button of the desk's
// page, run on the test clock while the fake USB-DMX interface and Art-Net follow, desk
// actions recorded as rows, the timeline view's bars, and the desk's timeline button that
// runs the schedule again.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskButton.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "scheduler/Scheduler.h"
#include "scheduler/frmTimeLine.h"
#include "support/TestFiles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

namespace quill::test {
namespace {

using namespace schedule;

const QString kShow = QStringLiteral("Show");
const QString kPage = QStringLiteral("Page 1");

class SchedulerRoad : public DeskRoadFixture {
protected:
    void TearDown() override
    {
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        DeskRoadFixture::TearDown();
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    static void clickItem(QMenu *menu, QAction *action)
    {
        ASSERT_TRUE(menu->isVisible()) << menu->title().toStdString() << " is not open";
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        settle();
    }
    // Tools, Advanced, "TimeLine Button Scheduler".
    static void openSchedulerFromTools()
    {
        Main::PanelMenus &m = Main::instance().menus();
        click(frmTop::instance().cmdTop[1]);
        ASSERT_TRUE(m.Prefrences->isVisible());
        QTest::mouseMove(
            m.Prefrences, m.Prefrences->actionGeometry(m.clkAdvancedTools->menuAction()).center());
        m.Prefrences->setActiveAction(m.clkAdvancedTools->menuAction());
        if (!m.clkAdvancedTools->isVisible())
            QTest::keyClick(m.Prefrences, Qt::Key_Right);
        clickItem(m.clkAdvancedTools, m.schedulerclick);
    }
    // The desk's pages read afresh, the first one shown through its tab.
    static void showFirstPage(frmSequenceShortcuts &d)
    {
        d.loadPageButtons();
        settle();
        ASSERT_GT(d.pageTabs->cmdPages.size(), 1u);
        click(d.pageTabs->cmdPages[1]);
        settle();
    }
    static void clickCell(Scheduler &s, int row, int column)
    {
        QTableWidget *g = s.ScheduleGrid;
        g->scrollTo(g->model()->index(row - 1, column));
        QTest::mouseClick(
            g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row - 1, column)).center());
        settle();
    }
    static void choose(QComboBox *combo, const QString &text)
    {
        ASSERT_TRUE(combo->isVisible()) << text.toStdString();
        const int i = combo->findText(text, Qt::MatchExactly);
        ASSERT_GE(i, 0) << text.toStdString();
        combo->showPopup();
        QAbstractItemView *v = combo->view();
        // Onto the item with the arrow keys, then Enter, as in any open list.
        v->setCurrentIndex(v->model()->index(i, 0));
        QTest::keyClick(v, Qt::Key_Return);
        settle();
    }
    // The Start of a row: its editor opened, the seconds raised to the given number.
    static void typeStart(Scheduler &s, int row, int seconds)
    {
        clickCell(s, row, kColStart);
        ASSERT_TRUE(s.DTPicker1->isVisible());
        QTest::keyClick(s.DTPicker1, Qt::Key_Delete);
        s.DTPicker1->setCurrentSection(QDateTimeEdit::SecondSection);
        for (int i = 0; i < seconds; ++i)
            QTest::keyClick(s.DTPicker1, Qt::Key_Up);
        settle();
    }
    void row(
        Scheduler &s, int r, const QString &type, const QString &target, const QString &playback, int seconds)
    {
        clickCell(s, r, kColEventType);
        choose(s.Combo1, type);
        clickCell(s, r, kColEventToExecute);
        choose(s.Combo1, target);
        clickCell(s, r, kColTrigger);
        choose(s.Combo1, trigger::kRelativeTime);
        clickCell(s, r, kColPlayback);
        choose(s.Combo1, playback);
        typeStart(s, r, seconds);
    }
    // The schedule's clock and the output each move on by 71 ms.
    void tick(Scheduler &s)
    {
        clock().advanceMs(ScheduleRunner::kTickMs);
        s.Scheduletimer_Tick();
        RoadRig::runOutput(1);
    }
    int level(int channel) const
    {
        const std::vector<int> usb = const_cast<SchedulerRoad *>(this)->rig().usbLevels({channel});
        return usb.empty() ? -1 : usb[0];
    }
    int artNet(int channel) const
    {
        const std::vector<int> a = const_cast<SchedulerRoad *>(this)->rig().artNetLevels({channel});
        return a.empty() ? -1 : a[0];
    }
    // Ticks until the channel shows the level at both outputs (at most 200); what the
    // interface showed last.
    int runUntil(Scheduler &s, int channel, int wanted)
    {
        for (int t = 0; t < 200; ++t) {
            tick(s);
            if (level(channel) == wanted && artNet(channel) == wanted)
                return wanted;
        }
        return level(channel);
    }
};

TEST_F(SchedulerRoad, MadeSavedRunRecordedAndRunAgainFromTheDesk)
{
    desk().currentShowName = kShow;
    desk().showFileName = kShow + QStringLiteral(".QCF");
    patchChannels(1, 8);
    ASSERT_TRUE(writeLookSequence(kShow, kPage, QStringLiteral("Wash"), 3, 200));
    ASSERT_TRUE(writeLookSequence(kShow, kPage, QStringLiteral("Spot"), 4, 150));
    openDesk();
    rig().connectOutputs();
    dialogs().clearRecord();
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    showFirstPage(d);
    ASSERT_FALSE(HasFatalFailure());

    openSchedulerFromTools();
    ASSERT_FALSE(HasFatalFailure());
    Scheduler &s = Scheduler::instance();
    ASSERT_TRUE(s.isVisible());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(s.frameGeometry())) << "the scheduler lies on the screen";
    EXPECT_TRUE(s.rect().contains(s.frmButtons->geometry())) << "its buttons are not cut off";
    EXPECT_TRUE(s.rect().contains(s.cmdFIle->geometry()));

    // Three rows through the grid's editors.
    row(s, 1, event::kSequenceButton, QStringLiteral("Show\\Page 1\\Wash.QSQ"), QStringLiteral("2"), 1);
    EXPECT_EQ(s.schedule().row(1)[kColStart], QStringLiteral("00:00:01.00"));
    EXPECT_EQ(s.schedule().row(1)[kColLength].trimmed().right(4), QStringLiteral("secs"));
    emit s.ScheduleGrid->customContextMenuRequested(QPoint(10, 10));
    clickItem(s.Editscheduler, s.addeventclick);
    row(s, 2, event::kSequenceButton, QStringLiteral("Show\\Page 1\\Spot.QSQ"), QStringLiteral("3"), 2);
    emit s.ScheduleGrid->customContextMenuRequested(QPoint(10, 10));
    clickItem(s.Editscheduler, s.addeventclick);
    row(s, 3, event::kStopPlayback, kNotApplicable, QStringLiteral("2"), 4);
    saveWindowShot(&s, roadShotName(QStringLiteral("Scheduler_rows")));

    // Saved into the page's folder: a timeline button of the page.
    const QString file = QDir(deskPages::pageFolder(kShow, kPage)).filePath(QStringLiteral("Night.QSC"));
    dialogs().file(file);
    click(s.cmdFIle);
    clickItem(s.FileClick, s.savescheduleclick);
    ASSERT_EQ(readFile(file).size(), 3 * 358);
    EXPECT_FALSE(s.schedule().changed);
    settle();

    // Run: the rows fire on the test clock and the outputs follow.
    click(s.Command2[0]);
    EXPECT_TRUE(s.scheduleRunning);
    EXPECT_EQ(runUntil(s, 3, 200), 200) << "row 1 plays Wash on playback 2";
    EXPECT_EQ(s.lblStatus->text(), QStringLiteral("Event 1 Active"));
    EXPECT_EQ(runUntil(s, 4, 150), 150) << "row 2 plays Spot on playback 3";
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    for (int t = 0; t < 60 && manager.getChaserFlag(2); ++t)
        tick(s);
    EXPECT_FALSE(manager.getChaserFlag(2)) << "row 3 stops playback 2";
    EXPECT_EQ(runUntil(s, 3, 0), 0) << "and its level goes";
    EXPECT_EQ(level(4), 150) << "playback 3 plays on";
    EXPECT_EQ(s.lblStatus->text(), QStringLiteral("Event 3 Active"));
    saveWindowShot(&s, roadShotName(QStringLiteral("Scheduler_running")));
    click(s.Command2[1]);
    EXPECT_EQ(s.lblStatus->text(), QStringLiteral("All Events Stopped"));
    EXPECT_EQ(runUntil(s, 4, 0), 0) << "stop stops every playback";

    // Record: a pause on playback 1 becomes a row below the schedule.
    click(s.cmdRealTimeRecord);
    EXPECT_TRUE(s.myRecordMode);
    desk().currentPlayback = 1;
    frmPlayBackControl *one = frmPlayBackManager::instance().playbackWithNumber(1);
    ASSERT_TRUE(one);
    clock().advanceMs(1500);
    click(one->transport->cmdPause);
    click(one->transport->cmdPause);
    click(s.cmdRealTimeRecord);
    ASSERT_GE(s.ScheduleGrid->rowCount(), 6);
    EXPECT_EQ(s.ScheduleGrid->item(3, kColEventType)->text(), event::kPausePlayback);
    EXPECT_EQ(s.ScheduleGrid->item(3, kColStart)->text(), QStringLiteral("00:00:01.50"));
    EXPECT_EQ(s.ScheduleGrid->item(3, kColPlayback)->text(), QStringLiteral("1"));

    // The timeline's bars: a second is 100 twips.
    dialogs().file(file);
    click(s.cmdOpenTimeLine);
    frmTimeLine &t = frmTimeLine::instance();
    ASSERT_TRUE(t.isVisible());
    ASSERT_EQ(t.cmdTrack().size(), 4u);
    EXPECT_EQ(t.cmdTrack()[1].x(), twips::toPixelsRounded(100));
    EXPECT_EQ(t.cmdTrack()[2].x(), twips::toPixelsRounded(200));
    EXPECT_EQ(t.cmdTrack()[3].x(), twips::toPixelsRounded(400));
    EXPECT_EQ(t.cmdTrack()[1].text(), QStringLiteral("Show\\Page 1\\Wash.QSQ"));
    EXPECT_TRUE(screen.contains(t.frameGeometry()));
    saveWindowShot(&t, roadShotName(QStringLiteral("frmTimeLine")));
    t.close();

    // The desk's timeline button runs the saved schedule.
    // Recorded rows alone ask nothing on closing.
    s.exitschedulerclick_Click();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    d.refreshCurrentPage();
    settle();
    int night = 0;
    for (int i = 1; i <= d.currentPageButtonCount; ++i)
        if (d.buttonName(i) == QStringLiteral("Night"))
            night = i;
    ASSERT_GT(night, 0) << "the saved schedule is a button of the page";
    EXPECT_EQ(d.buttonState(night), QStringLiteral("timeline off"));
    click(d.cmdSequence[size_t(night)]);
    settle();
    Scheduler &again = Scheduler::instance();
    ASSERT_TRUE(again.isVisible());
    EXPECT_TRUE(again.scheduleRunning);
    EXPECT_EQ(again.currentScheduleFile, file);
    EXPECT_EQ(d.buttonState(night), QStringLiteral("timeline on"));
    EXPECT_EQ(runUntil(again, 3, 200), 200);
    saveWindowShot(&d, roadShotName(QStringLiteral("Desk_timeline_on")));
    // Pressed again: the run stops and the scheduler closes.
    click(d.cmdSequence[size_t(night)]);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Scheduler::isLoaded());
    EXPECT_EQ(d.buttonState(night), QStringLiteral("timeline off"));
}

// Opened from Tools and again by the timeline button its Save made, the scheduler stands
// clear of the programming panel's controls and of every button of the desk, and the
// button shows on the page at once.
TEST_F(SchedulerRoad, TheSchedulerStandsClearOfThePanelAndTheDeskAndItsButtonShowsAtOnce)
{
    desk().currentShowName = kShow;
    desk().showFileName = kShow + QStringLiteral(".QCF");
    patchChannels(1, 8);
    ASSERT_TRUE(writeLookSequence(kShow, kPage, QStringLiteral("Wash"), 3, 200));
    openDesk();
    dialogs().clearRecord();
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    showFirstPage(d);
    ASSERT_FALSE(HasFatalFailure());
    // Wash stands in the new-button corner; the schedule's button goes left of it.
    d.saveNewButtonPosition(QStringLiteral("Wash"), true);
    d.refreshCurrentPage();
    settle();

    const auto onScreen = [](const QWidget &w) { return QRect(w.mapToGlobal(QPoint(0, 0)), w.size()); };
    const auto expectClear = [&](Scheduler &s, const char *when) {
        SCOPED_TRACE(when);
        const QRect frame = s.frameGeometry();
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(frame));
        EXPECT_GE(s.height(), twips::toPixelsRounded(Scheduler::kDesignHeight) / 2);
        for (QWidget *control : Main::instance().findChildren<QWidget *>()) {
            if (control->isHidden() || control->width() <= 0 || !control->isVisibleTo(&Main::instance()))
                continue;
            EXPECT_FALSE(frame.intersects(onScreen(*control)))
                << "covers the panel's \"" << control->objectName().toStdString() << "\"";
        }
        for (int i = 1; i <= d.currentPageButtonCount; ++i)
            if (d.cmdSequence[size_t(i)]->isVisible()) {
                EXPECT_FALSE(frame.intersects(onScreen(*d.cmdSequence[size_t(i)])))
                    << "covers the desk's button " << d.buttonName(i).toStdString();
            }
    };

    openSchedulerFromTools();
    ASSERT_FALSE(HasFatalFailure());
    Scheduler &s = Scheduler::instance();
    ASSERT_TRUE(s.isVisible());
    expectClear(s, "opened from Tools");

    row(s, 1, event::kSequenceButton, QStringLiteral("Show\\Page 1\\Wash.QSQ"), QStringLiteral("2"), 1);
    const QString file = QDir(deskPages::pageFolder(kShow, kPage)).filePath(QStringLiteral("Night.QSC"));
    dialogs().file(file);
    click(s.cmdFIle);
    clickItem(s.FileClick, s.savescheduleclick);
    ASSERT_TRUE(QFileInfo::exists(file));
    // Seen on the page at once, no tab clicked.
    int night = 0;
    for (int i = 1; i <= d.currentPageButtonCount; ++i)
        if (d.buttonName(i) == QStringLiteral("Night"))
            night = i;
    ASSERT_GT(night, 0) << "the saved schedule is no button of the page";
    DeskButton *button = d.cmdSequence[size_t(night)];
    ASSERT_TRUE(button->isVisible());
    const QPoint centre = button->mapTo(&d, button->rect().center());
    QWidget *seen = d.childAt(centre);
    EXPECT_TRUE(seen == button || button->isAncestorOf(seen));
    EXPECT_FALSE(s.frameGeometry().intersects(onScreen(*button)));

    // Back in Programming Mode the panel is not covered; a schedule saved there is a
    // button of the page when the desk comes back.
    click(frmTop::instance().cmdProgramingMode);
    settle();
    ASSERT_TRUE(s.isVisible());
    ASSERT_TRUE(Main::instance().isVisible());
    expectClear(s, "in Programming Mode");
    const QString late = QDir(deskPages::pageFolder(kShow, kPage)).filePath(QStringLiteral("Late.QSC"));
    dialogs().file(late);
    click(s.cmdFIle);
    clickItem(s.FileClick, s.savescheduleclick);
    ASSERT_TRUE(QFileInfo::exists(late));
    click(frmTop::instance().cmdPlaybackMode);
    settle();
    int lateButton = 0;
    for (int i = 1; i <= d.currentPageButtonCount; ++i)
        if (d.buttonName(i) == QStringLiteral("Late"))
            lateButton = i;
    ASSERT_GT(lateButton, 0) << "the schedule saved in Programming Mode is no button of the page";
    EXPECT_TRUE(d.cmdSequence[size_t(lateButton)]->isVisible());
    // Night keeps its number: the page lists its buttons by name.
    for (int i = 1; i <= d.currentPageButtonCount; ++i)
        if (d.buttonName(i) == QStringLiteral("Night"))
            night = i;

    // The timeline button opens it again, clear of both.
    s.exitschedulerclick_Click();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    click(d.cmdSequence[size_t(night)]);
    settle();
    Scheduler &again = Scheduler::instance();
    ASSERT_TRUE(again.isVisible());
    expectClear(again, "opened by its timeline button");
    saveWindowShot(&again, roadShotName(QStringLiteral("Scheduler_clear")));
    click(d.cmdSequence[size_t(night)]);
    settle();
}

// The place a window has each time it is shown: a window manager maps the window there,
// and a move or resize that follows the show can be lost to its answer to that mapping.
class ShownPlaces final : public QObject {
public:
    std::vector<QRect> places;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<Scheduler *>(watched))
            places.push_back(static_cast<QWidget *>(watched)->geometry());
        return false;
    }
};

// On a desk that has no page yet, the scheduler opened from Tools comes as wide as the
// screen gives it, its grid's columns whole, and it is shown at that place.
TEST_F(SchedulerRoad, OnADeskWithoutAPageTheSchedulerOpensWideWithItsColumnsWhole)
{
    openDesk();
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    ASSERT_TRUE(d.pageTabs->cmdPages.size() <= 1u || !d.pageTabs->cmdPages[1]->isVisible())
        << "the desk has a page";

    ShownPlaces shown;
    qApp->installEventFilter(&shown);
    openSchedulerFromTools();
    qApp->removeEventFilter(&shown);
    ASSERT_FALSE(HasFatalFailure());
    Scheduler &s = Scheduler::instance();
    ASSERT_TRUE(s.isVisible());
    ASSERT_FALSE(shown.places.empty());
    for (const QRect &place : shown.places)
        EXPECT_EQ(place, s.geometry()) << "shown at " << place.width() << "x" << place.height() << " before "
                                       << "its place of " << s.width() << "x" << s.height();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = s.frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "the scheduler lies on the screen";
    // Wider than the window is drawn, nearly the screen's width.
    EXPECT_GT(s.width(), twips::toPixelsRounded(Scheduler::kDesignWidth));
    EXPECT_GE(frame.width(), screen.width() * 9 / 10)
        << "scheduler " << frame.width() << " px wide on a screen of " << screen.width();
    QHeaderView *header = s.ScheduleGrid->horizontalHeader();
    for (int c = 0; c < kColumnCount; ++c) {
        SCOPED_TRACE(s.ScheduleGrid->horizontalHeaderItem(c)->text().toStdString());
        EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << "the column's title is cut";
        EXPECT_LE(header->sectionViewportPosition(c) + header->sectionSize(c), header->viewport()->width())
            << "the column is cut off";
    }
    EXPECT_EQ(s.ScheduleGrid->horizontalHeaderItem(kColPlayback)->text(), QStringLiteral("Playback"));
    saveWindowShot(&s, roadShotName(QStringLiteral("Scheduler_no_page")));
}

} // namespace
} // namespace quill::test
