// Playback Mode as an operator runs a show, on the road's screen: the top bar's Release Page,
// Clear All and Master Pause on the desk's buttons (read at the fake USB-DMX interface and
// at Art-Net), the button desk lying in the main window without a caption bar that could
// move, minimise or close it, a first page made and a first button saved onto it and seen
// where it lands, page tabs whose names hold "&", the wing light of a button outside any
// group, the box after a patch over the progress window, where playback windows stand in
// Programming Mode, and that a playback gets its window only once it runs.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/SafeFile.h"
#include "cuelist/PlaybackTransportPane.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskButton.h"
#include "desk/DeskButtonMenu.h"
#include "desk/DeskButtonMoves.h"
#include "desk/DeskGroupsPane.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/ButtonGroups.h"
#include "desk/model/DeskPages.h"
#include "desk/model/MultiButtons.h"
#include "desk/model/NewButtonPlace.h"
#include "desk/model/PageSettings.h"
#include "desk/model/SequenceListFile.h"
#include "desk/model/clsSequence.h"
#include "desk/sequenceProperties.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/OutputClock.h"
#include "engine/model/OutputSender.h"
#include "engine/model/TicksFirst.h"
#include "layout/fixture.h"
#include "masters/MIDIEngine.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/QtDialogService.h"
#include "platform/Slider.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/DialogConfirm.h"
#include "show/Progress.h"
#include "show/Shutdown.h"
#include "support/FakeMidiDevices.h"
#include "support/FakeMidiOutput.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <thread>

namespace quill::test {
namespace {

namespace dp = deskPages;

const QString kShow = QStringLiteral("Show");
const QString kPage = QStringLiteral("Page 1");

int px(double twipsValue)
{
    return twips::toPixelsRounded(twipsValue);
}

class PlaybackMode : public DeskRoadFixture {
protected:
    void TearDown() override
    {
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        if (midi_) {
            frmTop::instance().closeMIDI();
            installMidiDevices(nullptr);
        }
        DeskRoadFixture::TearDown();
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    // A Save from the top bar, under savedAs, while a fade runs and the disk takes 300 ms
    // over held.
    // The operator's save, as operatorSaves does it, while the looks fade on a disk that
    // takes 300 ms over held; in Programming Mode, the looks' playback shown.
    void saveDuringAFade(const QString &held, const std::function<void(frmPlayBackControl &)> &operatorSaves);
    void saveShowDuringAFade(const QString &savedAs, const QString &held);

    // The output as the running desk drives it while it lives: the sender's thread and the
    // clock's own timer, every 2 ms.
    struct DrivenOutput {
        DrivenOutput()
        {
            outputClock().timer().setInterval(2);
            outputClock().timer().start();
            outputSender().start(2);
        }
        ~DrivenOutput()
        {
            outputSender().stop();
            outputClock().timer().stop();
        }
        DrivenOutput(const DrivenOutput &) = delete;
        DrivenOutput &operator=(const DrivenOutput &) = delete;
    };
    // The desk's events until done() holds, at most 20 s; whether it holds.
    template<class Done> static bool pumpUntil(const Done &done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    }

    // The show as a loaded show leaves the desk: named, its channels patched, its outputs on.
    void nameShow()
    {
        desk().currentShowName = kShow;
        desk().showFileName = kShow + QStringLiteral(".QCF");
        patchChannels(1, 8);
    }
    static void writeLook(const QString &name, int channel, int level, const QString &page = kPage)
    {
        ASSERT_TRUE(writeLookSequence(kShow, page, name, channel, level));
    }
    // "Looks" on the page: a cuelist of one step per level, each on channel 3 alone, on
    // the trigger given; shape sets what else each step and the file carry.
    template<class Shape>
    static void writeLooks(const char *trigger, std::initializer_list<int> levels, const Shape &shape)
    {
        SequenceFile f;
        f.homePlayback = QStringLiteral("0");
        f.triggerText = QLatin1String(trigger);
        f.ownedChannels = QByteArray(512, '\0');
        f.ownedChannels[2] = 1;
        for (int level : levels) {
            SequenceStep st;
            st.levels = QByteArray(512, '\0');
            st.levels[2] = char(level);
            f.steps.push_back(st);
        }
        shape(f);
        const QString folder = dp::pageFolder(kShow, kPage);
        QDir().mkpath(folder);
        ASSERT_TRUE(writeSequenceFile(QDir(folder).filePath(QStringLiteral("Looks.QSQ")), f));
    }
    // "Looks" on Play Trigger: 200, then 40 on channel 3, each fading in over the seconds.
    static void writeFadingLooks(float seconds)
    {
        writeLooks("0", {200, 40}, [seconds](SequenceFile &f) {
            f.useSequenceFadeTime = true;
            f.useMotionfade = true;
            for (SequenceStep &st : f.steps)
                st.fadeUpTime = st.fadeDownTime = seconds;
        });
    }
    // The playback the "Looks" button loaded, or nullptr.
    static frmPlayBackControl *looksPlayback()
    {
        for (frmPlayBackControl *w : frmPlayBackManager::instance().playbackWindows)
            if (w && w->returnCurrentSequence(true).endsWith(QStringLiteral("Looks.QSQ")))
                return w;
        return nullptr;
    }
    // A multi button as the Multi wizard saves it.
    static void writeMulti(const QString &name, std::initializer_list<const char *> members)
    {
        SequenceCollection list;
        for (const char *member : members) {
            auto m = std::make_shared<clsSequence>();
            m->setTheName(QString::fromLatin1(member));
            m->setMyPage(kPage);
            list.append(m);
        }
        QString error;
        ASSERT_TRUE(multiButtons::writeList(
            QDir(dp::pageFolder(kShow, kPage)).filePath(name + QStringLiteral(".MUL")), list, false, &error))
            << error.toStdString();
    }
    // An auto-pilot button as the Auto Pilot wizard saves it: each step a minute, releasing.
    static void writeAutoPilot(const QString &name, std::initializer_list<const char *> steps)
    {
        std::vector<seqlist::SequenceListRecord> records;
        for (const char *step : steps) {
            seqlist::SequenceListRecord r;
            r.name = QString::fromLatin1(step);
            r.page = kPage;
            r.releaseActive = true;
            r.timeBool = true;
            r.theTime = 1;
            records.push_back(r);
        }
        QFile f(QDir(dp::pageFolder(kShow, kPage)).filePath(name + QStringLiteral(".QTO")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(seqlist::encodeSequenceList(records));
    }

    // The desk opened, the show loaded and Playback Mode chosen on the top bar; the page's
    // tab clicked. Art-Net and the USB-DMX interface on, or Art-Net alone.
    frmSequenceShortcuts &openPlaybackMode(bool withUsb = true)
    {
        openDesk();
        nameShow();
        if (withUsb)
            rig().connectOutputs();
        else
            rig().connectArtNet();
        dialogs().clearRecord(); // the box of Art-Net switched on
        click(frmTop::instance().cmdPlaybackMode);
        settle();
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        // What the show's load does for the desk.
        d.loadPageButtons();
        settle();
        if (d.pageTabs->cmdPages.size() > 1)
            click(d.pageTabs->cmdPages[1]);
        settle();
        return d;
    }

    // What the mouse meets at a playback window's title bar and at its GO: the window and
    // its button, no other window over them.
    static void expectTitleAndGoInReach(frmPlayBackControl &w)
    {
        auto &manager = frmPlayBackManager::instance();
        const QPoint title(w.width() / 2, w.contentsMargins().top() / 2);
        EXPECT_EQ(manager.childAt(w.mapTo(&manager, title)), &w) << "its title bar is covered";
        QPushButton *go = w.transport->cmdGo;
        EXPECT_EQ(manager.childAt(go->mapTo(&manager, go->rect().center())), go) << "its GO is covered";
    }

    // A playback window in Programming Mode clear of the control palette and the
    // programming panel, whole in the main window's area, its last row on the screen.
    static void expectClearOfPaletteAndPanelAndWhole(const frmPlayBackControl &w)
    {
        auto &manager = frmPlayBackManager::instance();
        const QRect room = manager.workspace()->viewport()->rect();
        EXPECT_FALSE(w.geometry().intersects(frameOf(&frmTop::controlPalette())->geometry()))
            << "over the control palette";
        EXPECT_FALSE(w.geometry().intersects(frameOf(&Main::instance())->geometry()))
            << "over the programming panel";
        EXPECT_TRUE(room.contains(w.geometry())) << "cut off by the main window's area";
        const QRect screen = QRect(QPoint(0, 0), roadScreenSize());
        const QPoint bottom = w.mapToGlobal(QPoint(0, w.height() - 1));
        EXPECT_LT(bottom.y(), screen.bottom() + 1) << "its last row is below the screen";
    }

    // Every playback window shown in Programming Mode but those of shownBefore: clear of
    // the control palette and the programming panel, whole in the main window's area, its
    // last row on the screen and no window over it. The number of windows checked.
    static int expectShownPlaybacksClearAndWhole(const std::vector<int32_t> &shownBefore)
    {
        auto &manager = frmPlayBackManager::instance();
        EXPECT_TRUE(frameOf(&frmTop::controlPalette())->isVisible());
        int checked = 0;
        for (frmPlayBackControl *w : manager.playbackWindows) {
            if (!w || !w->isVisible()
                || std::find(shownBefore.begin(), shownBefore.end(), w->myPlaybackNumber)
                    != shownBefore.end())
                continue;
            SCOPED_TRACE(w->myPlaybackNumber);
            ++checked;
            expectClearOfPaletteAndPanelAndWhole(*w);
            // No window the mode shows stands over it (the fixture layout it is placed over).
            const QList<QMdiSubWindow *> order = manager.workspace()->subWindowList(QMdiArea::StackingOrder);
            for (qsizetype i = order.indexOf(w) + 1; i < order.size(); ++i)
                if (order[i]->isVisible() && order[i]->geometry().intersects(w->geometry()))
                    ADD_FAILURE() << "covered by "
                                  << (order[i]->widget() ? order[i]->widget()->objectName()
                                                         : order[i]->objectName())
                                         .toStdString();
        }
        return checked;
    }

    static int indexOf(const frmSequenceShortcuts &d, const QString &name)
    {
        for (int i = 1; i <= d.currentPageButtonCount; ++i)
            if (d.buttonName(i) == name)
                return i;
        ADD_FAILURE() << "no button " << name.toStdString();
        return 0;
    }
    // A click low on the button's face (a press that stacks on what plays), or in its
    // lower-right corner (the lock).
    static void press(frmSequenceShortcuts &d, const QString &name)
    {
        DeskButton *b = d.cmdSequence[size_t(indexOf(d, name))];
        clickAt(b, QPoint(px(562), px(600)));
        settle();
    }
    static void lock(frmSequenceShortcuts &d, const QString &name)
    {
        DeskButton *b = d.cmdSequence[size_t(indexOf(d, name))];
        clickAt(b, QPoint(px(1000), px(1000)));
        settle();
    }

    // Output ticks until the channel shows the level at the interface and at Art-Net (at
    // most 400); the level the interface showed last.
    int runUntil(int channel, int level)
    {
        int seen = -1;
        for (int t = 0; t < 400; ++t) {
            RoadRig::runOutput(1);
            const std::vector<int> usb = rig().usbLevels({channel});
            const std::vector<int> art = rig().artNetLevels({channel});
            seen = usb.empty() ? -1 : usb[0];
            if (seen == level && !art.empty() && art[0] == level)
                return seen;
        }
        return seen;
    }
    int artNet(int channel) const
    {
        const std::vector<int> art = const_cast<PlaybackMode *>(this)->rig().artNetLevels({channel});
        return art.empty() ? -1 : art[0];
    }
    // Ticks until the released buttons' fades are through and their faces are off.
    void finishFades(frmSequenceShortcuts &d)
    {
        for (int t = 0; t < 100; ++t) {
            RoadRig::runOutput(1);
            d.checkDoneWithFadeDelay();
        }
        d.refreshPageOnly();
    }

    // Group 1, "Washes", on the page as the desk of the next bigger screen (a 1920 x 1080
    // screen's desk of 1910 x 675 pixels for a 1280 x 1024 screen, a 2560 x 1440 screen's
    // for a 1920 x 1080 one) lays it out near its right and bottom edges: its right edge 450
    // twips, its name 105 twips in. Its rectangle in twips.
    static QRect layOutGroupOfABiggerScreen()
    {
        const QSize bigger = roadScreenSize().width() >= 1920 ? QSize(2560, 1440) : QSize(1920, 1080);
        const QSize bigDesk(
            twips::fromPixels(int(bigger.width() * 0.995)), twips::fromPixels(int(bigger.height() * 0.625)));
        const QRect group(bigDesk.width() - 6150, bigDesk.height() - 4125, 5700, 3600);
        const QString file = PageSettings::ofPage(kShow, kPage).path();
        IniFile ini;
        IniFile::load(file, ini);
        ini.setValue(QStringLiteral("1"), QStringLiteral("top"), QString::number(group.top()));
        ini.setValue(QStringLiteral("1"), QStringLiteral("left"), QString::number(group.left()));
        ini.setValue(QStringLiteral("1"), QStringLiteral("width"), QString::number(group.width()));
        ini.setValue(QStringLiteral("1"), QStringLiteral("height"), QString::number(group.height()));
        ini.setValue(QStringLiteral("1"), QStringLiteral("color"), QString::number(255));
        ini.setValue(QStringLiteral("1"), QStringLiteral("name"), QStringLiteral("Washes"));
        EXPECT_TRUE(IniFile::save(file, ini));
        return group;
    }

    FakeMidiDevices *midi_ = nullptr;
};

// ---- Release Page, Clear All, Master Pause ----

TEST_F(PlaybackMode, ReleasePageFadesThePagesButtonsOutAndLeavesTheLockedOne)
{
    nameShow();
    writeLook(QStringLiteral("Wash"), 3, 200);
    writeLook(QStringLiteral("Spot"), 4, 150);
    writeLook(QStringLiteral("Haze"), 5, 100);
    writeMulti(QStringLiteral("Mood"), {"Haze"});
    frmSequenceShortcuts &d = openPlaybackMode();

    press(d, QStringLiteral("Wash"));
    press(d, QStringLiteral("Spot"));
    lock(d, QStringLiteral("Spot"));
    press(d, QStringLiteral("Mood"));
    ASSERT_EQ(runUntil(3, 200), 200);
    ASSERT_EQ(runUntil(4, 150), 150);
    ASSERT_EQ(runUntil(5, 100), 100) << "the multi plays its member";
    ASSERT_EQ(d.buttonState(indexOf(d, QStringLiteral("Mood"))), QStringLiteral("multi on"));

    click(frmTop::instance().cmdReleasePage);

    EXPECT_EQ(runUntil(3, 0), 0) << "the page's button fades out at the interface and at Art-Net";
    EXPECT_EQ(runUntil(5, 0), 0) << "the multi's member goes with it";
    EXPECT_EQ(rig().usbLevels({4}), std::vector<int> {150}) << "the locked button plays on";
    EXPECT_EQ(artNet(4), 150);
    finishFades(d);
    EXPECT_EQ(d.buttonState(indexOf(d, QStringLiteral("Wash"))), QStringLiteral("off"));
    EXPECT_EQ(d.buttonState(indexOf(d, QStringLiteral("Mood"))), QStringLiteral("multi off"));
    EXPECT_FALSE(d.shortcutCollection.contains(QStringLiteral("Wash")));
    EXPECT_TRUE(d.shortcutCollection.contains(QStringLiteral("Spot"))) << "the desk still knows what plays";
    EXPECT_TRUE(d.multiButtons.isEmpty());
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackMode, ClearAllStopsTheRunningAutoPilotWithEverythingElse)
{
    nameShow();
    writeLook(QStringLiteral("Wash"), 3, 200);
    writeLook(QStringLiteral("Spot"), 4, 150);
    writeAutoPilot(QStringLiteral("Tour"), {"Wash", "Spot"});
    frmSequenceShortcuts &d = openPlaybackMode();

    press(d, QStringLiteral("Tour"));
    ASSERT_EQ(d.frmAutoPilot->autoPilotButtonName, QStringLiteral("Tour"));
    ASSERT_EQ(runUntil(3, 200), 200) << "the first step plays at once";

    click(frmTop::instance().cmdClealAll);
    EXPECT_TRUE(d.frmAutoPilot->autoPilotButtonName.isEmpty()) << "the desk reset stops the auto-pilot";
    EXPECT_EQ(d.buttonState(indexOf(d, QStringLiteral("Tour"))), QStringLiteral("auto off"));
    EXPECT_EQ(runUntil(3, 0), 0);

    // A minute on, the list's next step would have pressed Spot.
    clock().advanceMs(61000);
    d.frmAutoPilot->tmrLapse_Timer();
    settle();
    RoadRig::runOutput(50);
    EXPECT_EQ(rig().usbLevels({4}), std::vector<int> {0}) << "a stopped auto-pilot presses nothing";
    EXPECT_EQ(artNet(4), 0);
    EXPECT_FALSE(d.shortcutCollection.contains(QStringLiteral("Spot")));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackMode, MasterPausePausesWhatRunsAndNeverStartsAStoppedPlayback)
{
    nameShow();
    writeLook(QStringLiteral("Wash"), 3, 200);
    writeLook(QStringLiteral("Spot"), 4, 150);
    frmSequenceShortcuts &d = openPlaybackMode();
    press(d, QStringLiteral("Wash"));
    press(d, QStringLiteral("Spot"));
    auto &manager = frmPlayBackManager::instance();
    frmPlayBackControl *wash = manager.playbackWithNumber(d.returnPlaybackForButton(QStringLiteral("Wash")));
    frmPlayBackControl *spot = manager.playbackWithNumber(d.returnPlaybackForButton(QStringLiteral("Spot")));
    ASSERT_TRUE(wash && spot && wash != spot);
    // The operator stops Spot with its playback window's Pause.
    manager.showPlayback(spot->myPlaybackNumber);
    settle();
    click(spot->transport->cmdPause);
    ASSERT_TRUE(wash->getTimerStatus());
    ASSERT_FALSE(spot->getTimerStatus());
    std::vector<frmPlayBackControl *> stopped;
    for (int32_t n = 1; n <= manager.DocumentCount; ++n)
        if (frmPlayBackControl *p = manager.playbackWithNumber(n); p && !p->getTimerStatus())
            stopped.push_back(p);
    ASSERT_GE(stopped.size(), 2u) << "Spot and the empty playbacks stand stopped";

    QPushButton *pause = frmTop::instance().cmdMasterPause;
    click(pause);
    EXPECT_FALSE(wash->getTimerStatus()) << "the running playback is paused";
    for (frmPlayBackControl *p : stopped)
        EXPECT_FALSE(p->getTimerStatus()) << "playback " << p->myPlaybackNumber << " was started";

    click(pause);
    EXPECT_TRUE(wash->getTimerStatus()) << "the paused playback runs on";
    for (frmPlayBackControl *p : stopped)
        EXPECT_FALSE(p->getTimerStatus()) << "playback " << p->myPlaybackNumber << " was started";
    EXPECT_EQ(runUntil(3, 200), 200);
    EXPECT_TRUE(dialogs().messages().empty());
}

// ---- the desk in the main window ----

TEST_F(PlaybackMode, TheDeskHasNoCaptionBarAndCannotBeMovedMinimisedOrClosed)
{
    nameShow();
    writeLook(QStringLiteral("Wash"), 3, 200);
    frmSequenceShortcuts &d = openPlaybackMode();
    auto *frame = qobject_cast<QMdiSubWindow *>(frameOf(&d));
    ASSERT_NE(frame, nullptr) << "the desk lies in the main window";
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(frame->systemMenu(), nullptr) << "no control box";
    EXPECT_EQ(d.size(), frame->size()) << "no caption bar and no border around the desk";
    const QRect place = frame->geometry();

    // A drag along the desk's top edge moves nothing.
    const QPoint top(frame->width() / 2, 2);
    QTest::mousePress(frame, Qt::LeftButton, Qt::NoModifier, top);
    QTest::mouseMove(frame, top + QPoint(120, 80));
    QTest::mouseRelease(frame, Qt::LeftButton, Qt::NoModifier, top + QPoint(120, 80));
    settle();
    EXPECT_EQ(frame->geometry(), place);

    // The work area's keys for its child windows close and minimise nothing.
    QTest::keyClick(frame, Qt::Key_F4, Qt::ControlModifier);
    frmPlayBackManager::instance().workspace()->closeActiveSubWindow();
    EXPECT_FALSE(frame->close());
    settle();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(frame->geometry(), place);
    // And the desk still plays.
    press(d, QStringLiteral("Wash"));
    EXPECT_EQ(runUntil(3, 200), 200);
    saveWindowShot(&frmPlayBackManager::instance(), roadShotName(QStringLiteral("PlaybackMode-desk")));
}

TEST_F(PlaybackMode, TheGroupSubmastersCannotBeClosedFromTheirFrame)
{
    openPlaybackMode();
    frmPageSubmasters &subs = frmPageSubmasters::instance();
    auto *frame = qobject_cast<QMdiSubWindow *>(frameOf(&subs));
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowCloseButtonHint)) << "a close button on its frame";
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(frame->systemMenu(), nullptr);

    // Where the close button would stand, and the work area's keys.
    clickAt(frame, QPoint(frame->width() - 8, 8));
    frmPlayBackManager::instance().workspace()->setActiveSubWindow(frame);
    QTest::keyClick(frame, Qt::Key_F4, Qt::ControlModifier);
    frmPlayBackManager::instance().workspace()->closeActiveSubWindow();
    EXPECT_FALSE(frame->close());
    settle();
    EXPECT_TRUE(subs.isVisible());
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(PlaybackMode, APlaybackFirstShownInPlaybackModeStandsClearOfThePaletteInProgrammingMode)
{
    nameShow();
    writeLook(QStringLiteral("Wash"), 3, 200);
    frmSequenceShortcuts &d = openPlaybackMode();
    auto &manager = frmPlayBackManager::instance();
    std::vector<int32_t> shownBefore;
    for (int32_t n = 1; n < int32_t(manager.playbackWindows.size()); ++n)
        if (frmPlayBackControl *w = manager.playbackWindows[size_t(n)]; w && w->isVisible())
            shownBefore.push_back(w->myPlaybackNumber);
    press(d, QStringLiteral("Wash"));
    ASSERT_EQ(runUntil(3, 200), 200);

    click(frmTop::instance().cmdProgramingMode);
    settle();
    EXPECT_GT(expectShownPlaybacksClearAndWhole(shownBefore), 0)
        << "the button played on no playback window of its own";
    // A click into the control palette, then into the fixture layout, makes each the
    // active window: the playback windows stay in front of the layout.
    for (QWidget *window : {&frmTop::controlPalette(), static_cast<QWidget *>(&fixture::instance())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        manager.workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(frameOf(window)));
        settle();
        EXPECT_GT(expectShownPlaybacksClearAndWhole(shownBefore), 0);
    }
    saveWindowShot(&manager, roadShotName(QStringLiteral("ProgrammingMode-after-desk-playback")));
}

// Two buttons played in Playback Mode, each on a playback window of its own: Programming
// Mode places both beside the panel, one a head below the other, each title bar and GO in
// reach of the mouse.
TEST_F(PlaybackMode, TwoPlaybacksFirstShownInPlaybackModeStandOneAHeadBelowTheOther)
{
    nameShow();
    writeLook(QStringLiteral("Wash"), 3, 200);
    writeLook(QStringLiteral("Spots"), 4, 150);
    frmSequenceShortcuts &d = openPlaybackMode();
    auto &manager = frmPlayBackManager::instance();
    press(d, QStringLiteral("Wash"));
    press(d, QStringLiteral("Spots"));
    ASSERT_EQ(runUntil(4, 150), 150);
    click(frmTop::instance().cmdProgramingMode);
    settle();
    std::vector<frmPlayBackControl *> shown;
    for (frmPlayBackControl *w : manager.playbackWindows) {
        if (w && w->isVisible())
            shown.push_back(w);
    }
    ASSERT_EQ(shown.size(), 2u) << "each button played on a playback window of its own";
    EXPECT_NE(shown[0]->pos(), shown[1]->pos());
    for (frmPlayBackControl *w : shown) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        expectClearOfPaletteAndPanelAndWhole(*w);
        expectTitleAndGoInReach(*w);
    }
    // The first placed takes the column's top: nothing unplaced kept it from there.
    EXPECT_EQ(std::min(shown[0]->y(), shown[1]->y()), 0);
}

// "Yes" to the quit ends the program with the buttons' states as they stand: the button
// that played stays recorded on, so the next start plays it again, as the desk was when it
// was switched off.
TEST_F(PlaybackMode, TheQuitKeepsAPlayingButtonRecordedOnForTheNextStart)
{
    nameShow();
    writeLook(QStringLiteral("Looks"), 3, 200);
    frmSequenceShortcuts &d = openPlaybackMode();
    press(d, QStringLiteral("Looks"));
    ASSERT_EQ(runUntil(3, 200), 200);
    desk().showChanged = false;
    desk().sequenceCreated = false;

    bool ended = false;
    shutdown::setProgramEnd([&ended] { ended = true; });
    dialogs().clearRecord();
    dialogs().answer(DialogAnswer::Yes);
    click(frmTop::instance().cmdTop[0]);
    settle();
    shutdown::setProgramEnd({});
    EXPECT_EQ(dialogs().messages(), (std::vector<QString> {shutdown::kQuitQuestion}));
    ASSERT_TRUE(ended) << "Yes did not end the program";
    const QString status
        = QFileInfo(dp::pageFolder(kShow, kPage)).dir().filePath(QStringLiteral("shortcutsStatus.ini"));
    EXPECT_EQ(IniFile::readString(status, QStringLiteral("Looks"), kPage, QString()), QStringLiteral("on"));
}

// A playback window placed in Programming Mode beside the panel stays under the button
// desk and the group submasters when Playback Mode comes back: no edge of it shows beside
// them.
TEST_F(PlaybackMode, BackInPlaybackModeNoPlaybackWindowShowsBesideTheDesk)
{
    nameShow();
    writeLook(QStringLiteral("Wash"), 3, 200);
    frmSequenceShortcuts &d = openPlaybackMode();
    press(d, QStringLiteral("Wash"));
    ASSERT_EQ(runUntil(3, 200), 200);
    click(frmTop::instance().cmdProgramingMode);
    settle();
    click(frmTop::instance().cmdPlaybackMode);
    settle();
    RoadRig::runOutput(2);
    settle();

    auto &manager = frmPlayBackManager::instance();
    const QRect room = manager.workspace()->viewport()->rect();
    const QList<QMdiSubWindow *> order = manager.workspace()->subWindowList(QMdiArea::StackingOrder);
    int checked = 0;
    for (frmPlayBackControl *w : manager.playbackWindows) {
        if (!w || !w->isVisible())
            continue;
        SCOPED_TRACE(w->myPlaybackNumber);
        ++checked;
        QRegion seen = QRegion(w->geometry()) & room;
        for (qsizetype i = order.indexOf(w) + 1; i < order.size(); ++i)
            if (order[i]->isVisible())
                seen -= order[i]->geometry();
        const QRect r = seen.boundingRect();
        EXPECT_TRUE(seen.isEmpty()) << "shows at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                    << r.height();
    }
    EXPECT_GT(checked, 0) << "the button played on no playback window";
    saveWindowShot(&manager, roadShotName(QStringLiteral("PlaybackMode-after-programming")));
}

// The start-up's playbacks have no window until one is needed: a button pressed on the desk
// plays on one of them, whose window the next tick makes and shows with the playback's
// caption and step; the others still have none.
TEST_F(PlaybackMode, AButtonsPlaybackGetsItsWindowWhenItRunsAndTheOthersHaveNone)
{
    nameShow();
    writeLook(QStringLiteral("Wash"), 3, 200);
    frmSequenceShortcuts &d = openPlaybackMode();
    auto &manager = frmPlayBackManager::instance();
    ASSERT_GE(manager.DocumentCount, 8);
    const auto windowsMade = [&manager] {
        std::vector<int32_t> made;
        for (int32_t i = 1; i <= manager.DocumentCount; ++i)
            if (const frmPlayBackControl *w = manager.madeWindow(i))
                made.push_back(w->myPlaybackNumber);
        return made;
    };
    const std::vector<int32_t> before = windowsMade();
    EXPECT_TRUE(before.empty()) << "a playback neither shown nor running has no window";

    press(d, QStringLiteral("Wash"));
    ASSERT_EQ(runUntil(3, 200), 200);
    const std::vector<int32_t> after = windowsMade();
    ASSERT_EQ(after.size(), before.size() + 1) << "the playing one's window, no other";
    int32_t played = 0;
    for (const int32_t n : after)
        if (std::find(before.begin(), before.end(), n) == before.end())
            played = n;
    const frmPlayBackControl *w = manager.playbackWithNumber(played);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    const PlaybackSet::Entry &p = w->entry();
    EXPECT_EQ(w->Caption(), p.caption);
    EXPECT_TRUE(p.caption.contains(QStringLiteral("Wash")));
    EXPECT_EQ(w->transport->lblStepNumber->text(),
        QStringLiteral("%1:%2").arg(p.cuelist.currentStep()).arg(p.cuelist.stepCount()));
}

// The output as the running desk drives it: the sender's thread and the clock's own timer,
// Art-Net on. The desk with nothing playing rests; the operator's click on a button ends the
// rest before the press is handled, and the look is on stage within the ticks of its fade.
TEST_F(PlaybackMode, APressOnAnIdleRestingDeskPlaysItsButtonAtOnce)
{
    nameShow();
    writeLook(QStringLiteral("Wash"), 3, 200);
    // Art-Net alone: an interface in output wants a frame every instant, and the sender
    // never rests then.
    frmSequenceShortcuts &d = openPlaybackMode(false);
    OutputClock &clock = outputClock();
    OutputSender &sender = outputSender();
    const DrivenOutput driven;
    ASSERT_TRUE(pumpUntil([&] { return clock.resting(); }))
        << "the idle desk never rested: the sender " << (sender.resting() ? "rests" : "is awake") << ", "
        << (clock.workWaiting() ? "work waits" : "no work waits");
    EXPECT_TRUE(sender.resting());
    EXPECT_GT(clock.timer().span(), 1);

    const uint64_t wokenBefore = clock.restsEndedByEvents();
    press(d, QStringLiteral("Wash"));
    EXPECT_GT(clock.restsEndedByEvents(), wokenBefore) << "the click did not end the rest";
    ASSERT_TRUE(pumpUntil([&] { return desk().dmxLevels[3] == 200; })) << "the look never reached the stage";
    // The button's one step on Auto Trigger: its playback runs on, holding the look.
    EXPECT_TRUE(pumpUntil([&] { return clock.resting(); })) << "the look held on stage keeps the clock awake";
    EXPECT_EQ(desk().dmxLevels[3], 200);
    sender.stop();
    EXPECT_EQ(artNet(3), 200) << "and left on Art-Net";
}

// The operator's Save while a fade runs, on a disk that takes 300 ms over one file (a USB
// stick, a network folder): the fade goes on, tick by tick, while the file is written, and
// the save still counts. held is the file the disk takes its time over.
void PlaybackMode::saveDuringAFade(
    const QString &held, const std::function<void(frmPlayBackControl &)> &operatorSaves)
{
    nameShow();
    PlaybackMode::writeFadingLooks(3.0f);
    frmSequenceShortcuts &d = openPlaybackMode(false);
    OutputSender &sender = outputSender();
    TicksFirst::follow(&outputClock());
    const struct Unfollow {
        ~Unfollow() { TicksFirst::follow(nullptr); }
    } unfollow;
    press(d, QStringLiteral("Looks"));
    frmPlayBackControl *const shown = PlaybackMode::looksPlayback();
    ASSERT_NE(shown, nullptr) << "the button loaded no playback";
    const DrivenOutput driven;
    ASSERT_TRUE(pumpUntil([] { return desk().dmxLevels[3] == 200; }))
        << "the first look never reached the stage";
    click(frmTop::instance().cmdProgramingMode);
    settle();
    ASSERT_TRUE(shown->isVisible());
    click(shown->transport->cmdGo);
    ASSERT_TRUE(pumpUntil([] { return desk().dmxLevels[3] < 190; }))
        << "the fade to the second look never began";

    std::atomic<bool> wasHeld {false};
    safefile::setFaultHook([&](safefile::FileChange change, const QString &path) {
        if (change == safefile::FileChange::Write && QDir::cleanPath(path) == QDir::cleanPath(held)) {
            wasHeld = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return QString();
    });
    const struct HookOff {
        ~HookOff() { safefile::setFaultHook(nullptr); }
    } hookOff;
    const int levelBefore = desk().dmxLevels[3];
    operatorSaves(*shown);
    // Nothing between the click and here but the save: what ticked, ticked inside it.
    const int levelAfter = desk().dmxLevels[3];
    ASSERT_TRUE(wasHeld) << "the save never wrote " << qPrintable(held);
    // 300 ms of a 3 s fade over 160 levels: about 16 levels.
    EXPECT_GE(levelBefore - levelAfter, 5) << "the fade stood still while the disk took " << qPrintable(held);
    EXPECT_GT(levelAfter, 40) << "the fade ended before the save did";
    sender.stop();
}

void PlaybackMode::saveShowDuringAFade(const QString &savedAs, const QString &held)
{
    saveDuringAFade(held, [this, &savedAs](frmPlayBackControl &) {
        desk().showChanged = true;
        dialogs().ok();
        dialogs().file(savedAs);
        click(frmTop::instance().cmdTop[4]);
    });
    EXPECT_FALSE(desk().showChanged) << "the save did not count";
}

TEST_F(PlaybackMode, ASaveDuringAFadeLeavesTheOutputTickingWhileTheDiskTakesTheShow)
{
    const QString show = programPath(QStringLiteral("Configurations/") + kShow + QStringLiteral(".QCF"));
    saveShowDuringAFade(show, show);
}

// The fading playback saved again as its button from the programming panel: the fade goes
// on while the disk takes its sequence.
TEST_F(PlaybackMode, APlaybackSavedAsItsButtonDuringItsFadeFadesOnWhileTheDiskTakesIt)
{
    const QString sequence = QDir(deskPages::pageFolder(kShow, kPage)).filePath(QStringLiteral("Looks.QSQ"));
    saveDuringAFade(sequence, [](frmPlayBackControl &looks) {
        desk().currentPlayback = looks.myPlaybackNumber;
        click(Main::instance().cmdSaveChanges);
        ASSERT_TRUE(sequenceProperties::isLoaded());
        sequenceProperties &dialog = sequenceProperties::instance();
        ASSERT_TRUE(dialog.isVisible());
        dialog.txtButtonName->setText(QStringLiteral("Looks"));
        click(dialog.saveButton);
    });
    EXPECT_FALSE(sequenceProperties::instance().isVisible()) << "the save was refused";
    const SequenceResult<SequenceFile> saved = readSequenceFile(sequence);
    ASSERT_TRUE(saved) << qPrintable(saved.error);
    EXPECT_EQ(saved.value->steps.size(), 2u);
}

// Saved under a new name, the show's sequences and presets are copied into folders of that
// name, a synced write per file: the fade goes on through the copies too.
TEST_F(PlaybackMode, ASaveUnderANewNameCopiesTheShowsFoldersWhileTheFadeGoesOn)
{
    const QString copy
        = QDir(deskPages::pageFolder(QStringLiteral("Renamed"), kPage)).filePath(QStringLiteral("Looks.QSQ"));
    // A named show has its palette folders (a load or its first save makes them).
    ASSERT_TRUE(QDir().mkpath(programPath(QStringLiteral("Palettes/") + kShow)));
    saveShowDuringAFade(programPath(QStringLiteral("Configurations/Renamed.QCF")), copy);
    EXPECT_EQ(desk().showFileName, QStringLiteral("Renamed.QCF"));
    QByteArray copied, original;
    ASSERT_TRUE(safefile::readAll(copy, copied)) << "the sequence was not copied";
    ASSERT_TRUE(safefile::readAll(
        QDir(deskPages::pageFolder(kShow, kPage)).filePath(QStringLiteral("Looks.QSQ")), original));
    EXPECT_EQ(copied, original);
}

// The page renamed through its tab's menu while one of its buttons plays: the playback holds
// its file in the renamed folder and the button still knows it as its own.
TEST_F(PlaybackMode, APageRenamedWhileItsButtonPlaysTakesThePlaybacksFileAlong)
{
    nameShow();
    writeFadingLooks(0.5f);
    frmSequenceShortcuts &d = openPlaybackMode(false);
    press(d, QStringLiteral("Looks"));
    frmPlayBackControl *const shown = looksPlayback();
    ASSERT_NE(shown, nullptr) << "the button loaded no playback";
    ASSERT_EQ(d.pressedButtons.size(), 1u);

    ButtonPlus *tab = nullptr;
    for (ButtonPlus *t : d.pageTabs->cmdPages)
        if (t && t->toolTip() == kPage)
            tab = t;
    ASSERT_NE(tab, nullptr);
    clickAt(tab, tab->rect().center(), Qt::RightButton);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "the tab opened no menu";
    QAction *rename = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("Rename Page"))
            rename = a;
    ASSERT_NE(rename, nullptr);
    dialogs().text(QStringLiteral("Act 1"));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(rename).center());
    settle();
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("Please Enter New Name For Page"));

    const QString moved
        = QDir(deskPages::pageFolder(kShow, QStringLiteral("Act 1"))).filePath(QStringLiteral("Looks.QSQ"));
    ASSERT_TRUE(QFile::exists(moved));
    EXPECT_EQ(QDir::cleanPath(shown->returnCurrentSequence(true)), QDir::cleanPath(moved))
        << "the playback holds a file in a folder that is gone";
    ASSERT_EQ(d.pressedButtons.size(), 1u);
    EXPECT_EQ(d.pressedButtons[0].sequenceFile, kShow + QStringLiteral("\\Act 1\\Looks.QSQ"))
        << "the button no longer knows its playback";
}

// A cuelist of looks on Play Trigger: the button fades in the first and it holds on stage
// while the desk rests; the operator's click on the playback's GO ends the rest and the
// second look fades in (through levels between the two), then holds in its turn.
TEST_F(PlaybackMode, AHeldLookLetsTheDeskRestAndItsGoFadesInTheNextLook)
{
    nameShow();
    writeFadingLooks(0.5f);
    frmSequenceShortcuts &d = openPlaybackMode(false);
    OutputClock &clock = outputClock();
    OutputSender &sender = outputSender();
    press(d, QStringLiteral("Looks"));
    frmPlayBackControl *const shown = looksPlayback();
    ASSERT_NE(shown, nullptr) << "the button loaded no playback";
    const DrivenOutput driven;
    ASSERT_TRUE(pumpUntil([&] { return desk().dmxLevels[3] == 200; }))
        << "the first look never reached the stage";
    // Its window, where its GO is: shown in Programming Mode once it has run.
    click(frmTop::instance().cmdProgramingMode);
    settle();
    ASSERT_TRUE(shown->isVisible());
    ASSERT_TRUE(pumpUntil([&] { return clock.resting(); }))
        << "the held look keeps the clock awake: " << (clock.workWaiting() ? "work waits" : "no work waits");

    const uint64_t wokenBefore = clock.restsEndedByEvents();
    click(shown->transport->cmdGo);
    EXPECT_GT(clock.restsEndedByEvents(), wokenBefore) << "the click on GO did not end the rest";
    std::vector<int> seen;
    ASSERT_TRUE(pumpUntil([&] {
        if (seen.empty() || seen.back() != desk().dmxLevels[3])
            seen.push_back(desk().dmxLevels[3]);
        return desk().dmxLevels[3] == 40;
    })) << "the second look never reached the stage";
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](int level) { return level > 40 && level < 200; }))
        << "the second look cut in instead of fading";
    EXPECT_TRUE(pumpUntil([&] { return clock.resting(); })) << "the second look held keeps the clock awake";
    sender.stop();
    EXPECT_EQ(artNet(3), 40) << "and left on Art-Net";
}

// A button pressed in Playback Mode loads into a playback whose window is hidden (as the
// start-up's restore of the buttons left on does): Programming Mode shows the window with
// its cuelist's steps in the grid and its step counter.
TEST_F(PlaybackMode, APlaybackLoadedWhileHiddenShowsItsStepsInProgrammingMode)
{
    nameShow();
    writeLooks("1", {100, 150, 200}, [](SequenceFile &f) {
        for (SequenceStep &st : f.steps)
            st.followTime = 60;
    });
    frmSequenceShortcuts &d = openPlaybackMode();
    auto &manager = frmPlayBackManager::instance();
    press(d, QStringLiteral("Looks"));
    ASSERT_EQ(runUntil(3, 100), 100);
    frmPlayBackControl *const shown = looksPlayback();
    ASSERT_NE(shown, nullptr) << "the button loaded no playback";
    // The step the operator moves on to while the desk shows only its buttons.
    manager.StepFoward(shown->myPlaybackNumber);
    ASSERT_EQ(runUntil(3, 150), 150);

    click(frmTop::instance().cmdProgramingMode);
    settle();
    ASSERT_TRUE(shown->isVisible());
    const QTableWidget *grid = shown->msfgSequenceDetail;
    ASSERT_EQ(grid->rowCount(), 4) << "the grid shows no row per step";
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        ASSERT_NE(grid->item(step, 0), nullptr);
        EXPECT_EQ(grid->item(step, 0)->text(), QString::number(step));
    }
    const QLabel *counter = shown->findChild<QLabel *>(QStringLiteral("lblStepNumber"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(), QStringLiteral("2:3"));
    EXPECT_EQ(shown->cuelist().currentStep(), 2);
    saveWindowShot(&manager, roadShotName(QStringLiteral("ProgrammingMode-playback-loaded-hidden")));
}

// "New" in Programming Mode after a show: the new show's playback window, shown for the
// first time, stands clear of the panel and the palette, whole on the screen.
TEST_F(PlaybackMode, TheNewShowsPlaybackWindowStandsClearOfThePanelAndThePaletteOnTheScreen)
{
    openDesk();
    nameShow();
    click(frmTop::instance().cmdProgramingMode);
    settle();
    auto &manager = frmPlayBackManager::instance();
    std::vector<int32_t> shownBefore;
    for (frmPlayBackControl *w : manager.playbackWindows)
        if (w && w->isVisible())
            shownBefore.push_back(w->myPlaybackNumber);
    dialogs().clearRecord();
    dialogs().file(programPath(QStringLiteral("Configurations/Second.QCF")));
    click(frmTop::instance().cmdTop[2]);
    settle();
    DialogConfirm &confirm = DialogConfirm::instance();
    ASSERT_TRUE(confirm.isVisible());
    click(confirm.OkButton);
    settle();
    ASSERT_EQ(desk().currentShowName, QStringLiteral("Second"));
    ASSERT_TRUE(frmTop::instance().programingMode);
    EXPECT_GT(expectShownPlaybacksClearAndWhole(shownBefore), 0) << "the new show shows no playback window";
    saveWindowShot(&manager, roadShotName(QStringLiteral("ProgrammingMode-after-new")));
}

// ---- a first page and a first button ----

TEST_F(PlaybackMode, AFirstPageIsMadeAndANewButtonIsSeenWhereItLands)
{
    openDesk();
    nameShow();
    rig().connectOutputs();
    dialogs().clearRecord(); // the box of Art-Net switched on
    frmTop &top = frmTop::instance();
    click(top.cmdPlaybackMode);
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    settle();
    ASSERT_EQ(d.pageTabs->cmdPages.size(), 1u) << "a new show has no page: only \"Add New Page\"";
    EXPECT_EQ(d.pageTabs->cmdPages[0]->text(), QStringLiteral("Add New Page"));

    dialogs().text(kPage);
    click(d.pageTabs->cmdPages[0]);
    ASSERT_EQ(d.pageTabs->cmdPages.size(), 2u);
    click(d.pageTabs->cmdPages[1]);
    EXPECT_EQ(d.currentPage, kPage);
    saveWindowShot(frameOf(&d), roadShotName(QStringLiteral("PlaybackMode-before-new-button")));

    // A look on playback 1, saved from the programming panel as a button.
    click(top.cmdProgramingMode);
    auto &manager = frmPlayBackManager::instance();
    frmPlayBackControl *p = manager.playbackWithNumber(1);
    ASSERT_NE(p, nullptr);
    p->cuelist().setStepCount(1);
    int32_t steps = 2;
    p->reDimForStepCount(0, steps);
    own(*p, 1, 2);
    setLevels(*p, 1, {{1, 255}, {2, 128}});
    desk().currentPlayback = 1;
    desk().sequenceCreated = true;
    click(Main::instance().cmdSaveChanges);
    ASSERT_TRUE(sequenceProperties::isLoaded());
    sequenceProperties &dialog = sequenceProperties::instance();
    ASSERT_TRUE(dialog.isVisible());
    click(dialog.saveButton);
    settle();
    if (top.programingMode)
        click(top.cmdPlaybackMode);
    settle();

    const int i = indexOf(d, QStringLiteral("Sequence  1"));
    ASSERT_GT(i, 0);
    DeskButton *b = d.cmdSequence[size_t(i)];
    ASSERT_TRUE(b->isVisible());
    // It lands in the new-button corner, and nothing of the corner covers it.
    const QRect corner = d.deskLayout->lblNewButton->geometry();
    const QRect button(b->mapTo(&d, QPoint(0, 0)), b->size());
    EXPECT_TRUE(corner.intersects(button)) << "the new button lands in the corner";
    EXPECT_TRUE(d.deskLayout->lblNewButton->isVisible());
    const auto seenAt = [&d, b](const QPoint &at) {
        QWidget *w = d.childAt(at);
        return w == b || b->isAncestorOf(w);
    };
    for (const QPoint &at :
        {button.center(), button.topLeft() + QPoint(3, 3), button.bottomRight() - QPoint(3, 3)})
        EXPECT_TRUE(seenAt(at)) << "the button is covered at " << at.x() << "," << at.y() << " by "
                                << (d.childAt(at) ? d.childAt(at)->objectName().toStdString() : "nothing");
    // While the corner flashes for it, too.
    ASSERT_TRUE(d.flashButton);
    for (int flash = 0; flash < 2; ++flash) {
        d.frmAutoPilot->tmrLapse_Timer();
        settle();
        EXPECT_TRUE(seenAt(button.center())) << "flash " << flash;
    }
    saveWindowShot(frameOf(&d), roadShotName(QStringLiteral("PlaybackMode-after-new-button")));
    // Every button of the page is seen where it stands.
    for (int k = 1; k <= d.currentPageButtonCount; ++k) {
        DeskButton *other = d.cmdSequence[size_t(k)];
        const QPoint centre = other->mapTo(&d, other->rect().center());
        QWidget *w = d.childAt(centre);
        EXPECT_TRUE(w == other || other->isAncestorOf(w)) << d.buttonName(k).toStdString();
    }

    // And it plays.
    press(d, QStringLiteral("Sequence  1"));
    EXPECT_EQ(runUntil(1, 255), 255);
    EXPECT_TRUE(
        QFile::exists(QDir(dp::pageFolder(kShow, kPage)).filePath(QStringLiteral("Sequence  1.QSQ"))));
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackMode, ThreeNewButtonsSavedInTurnAreAllSeenAndEachPlays)
{
    openDesk();
    nameShow();
    rig().connectOutputs();
    dialogs().clearRecord();
    frmTop &top = frmTop::instance();
    click(top.cmdPlaybackMode);
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    settle();
    dialogs().text(kPage);
    click(d.pageTabs->cmdPages[0]);
    click(d.pageTabs->cmdPages[1]);

    const QStringList names {QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")};
    auto &manager = frmPlayBackManager::instance();
    for (int n = 0; n < names.size(); ++n) {
        // Channel n + 1 at full on playback 1, saved from the panel as a button of its name.
        click(top.cmdProgramingMode);
        frmPlayBackControl *p = manager.playbackWithNumber(1);
        ASSERT_NE(p, nullptr);
        p->cuelist().setStepCount(1);
        int32_t steps = 2;
        p->reDimForStepCount(0, steps);
        own(*p, n + 1, n + 1);
        setLevels(*p, 1, {{n + 1, 255}});
        desk().currentPlayback = 1;
        desk().sequenceCreated = true;
        click(Main::instance().cmdSaveChanges);
        ASSERT_TRUE(sequenceProperties::isLoaded());
        sequenceProperties &dialog = sequenceProperties::instance();
        dialog.txtButtonName->setText(names[n]);
        click(dialog.saveButton);
        settle();
        if (top.programingMode)
            click(top.cmdPlaybackMode);
        settle();
    }

    std::vector<QRect> places;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const int i = indexOf(d, name);
        ASSERT_GT(i, 0);
        DeskButton *b = d.cmdSequence[size_t(i)];
        ASSERT_TRUE(b->isVisible());
        const QRect button(b->mapTo(&d, QPoint(0, 0)), b->size());
        EXPECT_TRUE(d.rect().contains(button)) << "off the desk";
        for (const QRect &other : places)
            EXPECT_FALSE(button.intersects(other)) << "lands on an earlier new button";
        places.push_back(button);
        for (const QPoint &at :
            {button.center(), button.topLeft() + QPoint(3, 3), button.bottomRight() - QPoint(3, 3)}) {
            QWidget *w = d.childAt(at);
            EXPECT_TRUE(w == b || b->isAncestorOf(w)) << "covered at " << at.x() << "," << at.y();
        }
    }
    EXPECT_TRUE(d.deskLayout->lblNewButton->geometry().intersects(places.front()))
        << "the first lands in the corner";
    saveWindowShot(frameOf(&d), roadShotName(QStringLiteral("PlaybackMode-three-new-buttons")));

    // Each one plays its own look.
    for (int n = 0; n < names.size(); ++n) {
        SCOPED_TRACE(names[n].toStdString());
        press(d, names[n]);
        EXPECT_EQ(runUntil(n + 1, 255), 255);
    }
}

// ---- a page laid out on a bigger screen ----

// A group laid out near the right and bottom edges of the desk of a bigger screen (a
// 1920 x 1080 screen's desk of 1910 x 675 pixels for a 1280 x 1024 screen, a 2560 x 1440
// screen's for a 1920 x 1080 one) with two buttons in it. On the desk of the screen that
// loads it the group stands whole, its dimmer and name with it, its buttons inside it as
// they were laid out and uncovered; a pressed one is its cue. Its stored place stays until
// the operator moves the group, so the big screen shows the layout as it was.
TEST_F(PlaybackMode, AGroupLaidOutAtTheEdgeOfABigScreenStandsWholeOnTheDeskWithItsButtons)
{
    nameShow();
    writeLook(QStringLiteral("Warm"), 3, 200);
    writeLook(QStringLiteral("Cold"), 4, 150);
    const QRect group = layOutGroupOfABiggerScreen();
    ASSERT_FALSE(HasFatalFailure());
    const QString file = PageSettings::ofPage(kShow, kPage).path();
    const QPoint warmPlace = group.topLeft() + QPoint(300, 300);
    PageSettings::ofPage(kShow, kPage)
        .writeButtonPosition(QStringLiteral("Warm"), warmPlace.y(), warmPlace.x(), 1);
    PageSettings::ofPage(kShow, kPage)
        .writeButtonPosition(QStringLiteral("Cold"), warmPlace.y(), warmPlace.x() + 1200, 1);
    frmSequenceShortcuts &d = openPlaybackMode();
    const QRect storedPlace(px(group.left()), px(group.top()), px(group.width()), px(group.height()));
    QWidget *area = d.groupsPane->shpGroup[1];
    ASSERT_TRUE(area->isVisible());
    const QRect shown = area->geometry();
    EXPECT_TRUE(d.rect().contains(shown)) << "off the desk at " << shown.x() << "," << shown.y();
    EXPECT_EQ(shown.size(), storedPlace.size());
    EXPECT_FALSE(d.rect().contains(storedPlace)) << "the stored place lies off this screen's desk";
    EXPECT_LE(d.rect().right() - shown.right(), 1) << "brought in just far enough";
    // The dimmer along the group's bottom edge and the name under it, on the desk too.
    for (QWidget *control : {static_cast<QWidget *>(d.groupsPane->sldrDimmer[1]),
             static_cast<QWidget *>(d.groupsPane->lblMaster[1])}) {
        ASSERT_TRUE(control->isVisible());
        EXPECT_TRUE(d.rect().contains(control->geometry())) << control->objectName().toStdString();
        EXPECT_LE(std::abs(control->x() - (shown.x() + px(450))), 1) << control->objectName().toStdString();
    }
    EXPECT_LE(std::abs(d.groupsPane->sldrDimmer[1]->y() - (shown.bottom() + 1 - px(150))), 1);
    // Brought in, it stands above the desk's bottom strip, whose controls would cover its
    // dimmer: the dimmer is reached along its whole length.
    Slider *dimmer = d.groupsPane->sldrDimmer[1];
    EXPECT_LE(d.groupsPane->lblMaster[1]->geometry().bottom(), d.height() - px(850));
    for (const QPoint &at :
        {dimmer->geometry().center(), QPoint(dimmer->x() + 4, dimmer->geometry().center().y()),
            QPoint(dimmer->geometry().right() - 4, dimmer->geometry().center().y())}) {
        EXPECT_EQ(d.childAt(at), dimmer) << "the group's dimmer is covered at " << at.x() << "," << at.y();
    }
    DeskButton *warm = d.cmdSequence[size_t(indexOf(d, QStringLiteral("Warm")))];
    DeskButton *cold = d.cmdSequence[size_t(indexOf(d, QStringLiteral("Cold")))];
    for (DeskButton *b : {warm, cold}) {
        ASSERT_TRUE(b->isVisible());
        EXPECT_TRUE(shown.contains(b->geometry())) << "outside its group at " << b->x() << "," << b->y();
        const QWidget *at = d.childAt(b->geometry().center());
        EXPECT_TRUE(at == b || b->isAncestorOf(at)) << "covered";
    }
    EXPECT_EQ(warm->pos() - shown.topLeft(), QPoint(px(300), px(300))) << "laid out in the group as it was";
    EXPECT_EQ(cold->x() - warm->x(), px(1200));
    saveWindowShot(frameOf(&d), roadShotName(QStringLiteral("PlaybackMode-group-from-a-bigger-screen")));

    // Pressed, a button plays and is its group's cue, the cue frame over it where it stands.
    press(d, QStringLiteral("Warm"));
    EXPECT_EQ(runUntil(3, 200), 200);
    QWidget *cue = d.groupsPane->shpHighLightSequence[1];
    EXPECT_TRUE(cue->isVisible());
    EXPECT_LE((cue->pos() - warm->pos()).manhattanLength(), 2) << "the cue frame is not over the button";

    // Shown again by its tab, the group stands where it stood; nothing moved in the file.
    click(d.pageTabs->cmdPages[1]);
    settle();
    EXPECT_EQ(d.groupsPane->shpGroup[1]->geometry(), shown);
    IniFile ini;
    IniFile::load(file, ini);
    EXPECT_EQ(ini.value(QStringLiteral("1"), QStringLiteral("left")).value_or(QString()),
        QString::number(group.left()));
    EXPECT_EQ(ini.value(QStringLiteral("1"), QStringLiteral("top")).value_or(QString()),
        QString::number(group.top()));
    double top = 0;
    double left = 0;
    ASSERT_TRUE(PageSettings::ofPage(kShow, kPage).readButtonPosition(QStringLiteral("Warm"), top, left));
    EXPECT_EQ(QPointF(left, top), QPointF(warmPlace));
}

// A button moved with "Move Button Position" and dropped inside a group brought onto this
// screen's desk from its stored place beyond the edge joins the group where the operator
// sees it: it stands where it was dropped, inside the group, and plays as the group's cue.
// The page keeps the group's stored place and stores the button inside that rectangle, so
// the bigger screen shows it in the group too.
TEST_F(PlaybackMode, AButtonDroppedIntoAGroupBroughtOntoTheDeskJoinsItWhereItIsShown)
{
    nameShow();
    writeLook(QStringLiteral("Warm"), 3, 200);
    writeLook(QStringLiteral("Solo"), 5, 120);
    const QRect group = layOutGroupOfABiggerScreen();
    ASSERT_FALSE(HasFatalFailure());
    const QPoint warmPlace = group.topLeft() + QPoint(300, 300);
    PageSettings::ofPage(kShow, kPage)
        .writeButtonPosition(QStringLiteral("Warm"), warmPlace.y(), warmPlace.x(), 1);
    frmSequenceShortcuts &d = openPlaybackMode();
    const QRect shown = d.groupsPane->shpGroup[1]->geometry();
    ASSERT_TRUE(d.rect().contains(shown));
    ASSERT_FALSE(shown.contains(QPoint(px(group.left()), px(group.top())))) << "the group is not brought in";
    DeskButton *solo = d.cmdSequence[size_t(indexOf(d, QStringLiteral("Solo")))];
    ASSERT_FALSE(shown.intersects(solo->geometry())) << "the button starts outside the group";

    // Lifted from its menu, carried into the group below Warm and dropped there.
    QTest::mouseClick(solo, Qt::RightButton, Qt::NoModifier, solo->rect().center());
    settle();
    ASSERT_TRUE(d.clkMenu->isVisible()) << "the button menu did not open";
    const QRect item = d.clkMenu->actionGeometry(d.buttonMenu->clkMoveButton);
    ASSERT_FALSE(item.isEmpty());
    QTest::mouseClick(d.clkMenu, Qt::LeftButton, Qt::NoModifier, item.center());
    settle();
    const QPoint target = shown.topLeft() + QPoint(px(300), px(1700));
    QTest::mouseMove(&d, target);
    settle();
    QTest::mouseClick(&d, Qt::LeftButton, Qt::NoModifier, target);
    settle();
    ASSERT_EQ(d.buttonMoves->movingButtonIndex, 0) << "not dropped";
    EXPECT_LE((solo->pos() - target).manhattanLength(), 8) << "not where it was dropped";
    EXPECT_TRUE(shown.contains(solo->geometry())) << "outside the group at " << solo->x() << "," << solo->y();
    const QWidget *at = d.childAt(solo->geometry().center());
    EXPECT_TRUE(at == solo || solo->isAncestorOf(at)) << "covered";
    EXPECT_EQ(
        ButtonGroups::storedGroupOfButton(PageSettings::ofPage(kShow, kPage).path(), QStringLiteral("Solo")),
        1)
        << "the page does not keep it in the group";
    double top = 0;
    double left = 0;
    ASSERT_TRUE(PageSettings::ofPage(kShow, kPage).readButtonPosition(QStringLiteral("Solo"), top, left));
    EXPECT_TRUE(QRectF(group).contains(QPointF(left, top)))
        << "stored at " << left << "," << top << ", outside the group's stored rectangle";

    // Pressed, it plays and is the group's cue where it stands.
    press(d, QStringLiteral("Solo"));
    EXPECT_EQ(runUntil(5, 120), 120);
    QWidget *cue = d.groupsPane->shpHighLightSequence[1];
    EXPECT_TRUE(cue->isVisible());
    EXPECT_LE((cue->pos() - solo->pos()).manhattanLength(), 2) << "the cue frame is not over the button";

    // Shown again by its tab it stands in the group; the group's stored place is kept.
    const QPoint dropped = solo->pos();
    click(d.pageTabs->cmdPages[1]);
    settle();
    EXPECT_EQ(d.groupsPane->shpGroup[1]->geometry(), shown);
    EXPECT_EQ(solo->pos(), dropped);
    EXPECT_EQ(IniFile::readString(PageSettings::ofPage(kShow, kPage).path(), QStringLiteral("1"),
                  QStringLiteral("left"), QString()),
        QString::number(group.left()));
    EXPECT_TRUE(dialogs().messages().empty());
}

// Places are stored in twips of the desk they were laid out on. A button saved in the
// new-button corner of a 1920 x 1080 screen's desk stands whole on the desk of the screen
// that loads it and plays at a click; its stored place stays, so the big screen shows the
// layout as it was, until the operator moves the button. A new button saved on the smaller
// desk does not land under it.
TEST_F(PlaybackMode, AButtonSavedInTheCornerOfABigScreenStandsOnTheDeskPlaysAndKeepsItsPlace)
{
    nameShow();
    writeLook(QStringLiteral("Far"), 3, 200);
    writeLook(QStringLiteral("Beside"), 4, 150);
    // The corner of the desk of a 1920 x 1080 screen (1910 x 675 pixels), as its save stores it,
    // and the place its next new button takes, left of it.
    const QPoint far
        = dp::newButtonPlace(QSize(twips::fromPixels(1910), twips::fromPixels(675)), {}, dp::kButtonSize);
    PageSettings::ofPage(kShow, kPage).writeButtonPosition(QStringLiteral("Far"), far.y(), far.x(), 0);
    PageSettings::ofPage(kShow, kPage)
        .writeButtonPosition(QStringLiteral("Beside"), far.y(), far.x() - 1200, 0);
    frmSequenceShortcuts &d = openPlaybackMode();
    const QRect storedPlace(px(far.x()), px(far.y()), px(dp::kButtonSize), px(dp::kButtonSize));
    if (roadScreenSize().width() == 1920)
        EXPECT_EQ(dp::newButtonPlace(QSize(twips::fromPixels(d.width()), twips::fromPixels(d.height())), {},
                      dp::kButtonSize),
            far)
            << "the place is this desk's own new-button corner";
    else
        EXPECT_FALSE(d.rect().contains(storedPlace)) << "the stored place is off this screen's desk";

    const auto expectWholeAndUncovered = [&d](DeskButton *b) {
        ASSERT_TRUE(b->isVisible());
        const QRect button(b->mapTo(&d, QPoint(0, 0)), b->size());
        EXPECT_TRUE(d.rect().contains(button)) << "off the desk at " << button.x() << "," << button.y();
        const QRect screen(QPoint(0, 0), roadScreenSize());
        EXPECT_TRUE(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << "off the screen";
        for (const QPoint &at :
            {button.center(), button.topLeft() + QPoint(3, 3), button.bottomRight() - QPoint(3, 3)}) {
            QWidget *w = d.childAt(at);
            EXPECT_TRUE(w == b || b->isAncestorOf(w)) << "covered at " << at.x() << "," << at.y();
        }
    };
    const auto stored = [] {
        double top = 0;
        double left = 0;
        EXPECT_TRUE(PageSettings::ofPage(kShow, kPage).readButtonPosition(QStringLiteral("Far"), top, left));
        return QPoint(int(left), int(top));
    };
    DeskButton *b = d.cmdSequence[size_t(indexOf(d, QStringLiteral("Far")))];
    DeskButton *beside = d.cmdSequence[size_t(indexOf(d, QStringLiteral("Beside")))];
    expectWholeAndUncovered(b);
    expectWholeAndUncovered(beside);
    EXPECT_FALSE(QRect(b->pos(), b->size()).intersects(QRect(beside->pos(), beside->size())))
        << "two buttons brought in from beyond the edge stand side by side";
    if (d.rect().contains(storedPlace)) {
        EXPECT_EQ(QRect(b->mapTo(&d, QPoint(0, 0)), b->size()), storedPlace) << "a place on the desk is kept";
    }
    saveWindowShot(frameOf(&d), roadShotName(QStringLiteral("PlaybackMode-button-from-a-bigger-screen")));
    press(d, QStringLiteral("Far"));
    EXPECT_EQ(runUntil(3, 200), 200) << "the button plays where it stands";
    press(d, QStringLiteral("Beside"));
    EXPECT_EQ(runUntil(4, 150), 150);
    EXPECT_EQ(stored(), far) << "showing it moved nothing in the page's settings";

    // Shown again by its tab, it stands where it stood.
    const QPoint shown = b->pos();
    click(d.pageTabs->cmdPages[1]);
    settle();
    b = d.cmdSequence[size_t(indexOf(d, QStringLiteral("Far")))];
    EXPECT_EQ(b->pos(), shown);
    EXPECT_EQ(stored(), far);

    // A new button saved from the panel on this desk lands beside it, not under it.
    frmTop &top = frmTop::instance();
    click(top.cmdProgramingMode);
    frmPlayBackControl *p = frmPlayBackManager::instance().playbackWithNumber(1);
    ASSERT_NE(p, nullptr);
    p->cuelist().setStepCount(1);
    int32_t steps = 2;
    p->reDimForStepCount(0, steps);
    own(*p, 5, 5);
    setLevels(*p, 1, {{5, 255}});
    desk().currentPlayback = 1;
    desk().sequenceCreated = true;
    click(Main::instance().cmdSaveChanges);
    ASSERT_TRUE(sequenceProperties::isLoaded());
    sequenceProperties &dialog = sequenceProperties::instance();
    dialog.txtButtonName->setText(QStringLiteral("Near"));
    click(dialog.saveButton);
    settle();
    if (top.programingMode)
        click(top.cmdPlaybackMode);
    settle();
    b = d.cmdSequence[size_t(indexOf(d, QStringLiteral("Far")))];
    DeskButton *near = d.cmdSequence[size_t(indexOf(d, QStringLiteral("Near")))];
    expectWholeAndUncovered(b);
    expectWholeAndUncovered(near);
    beside = d.cmdSequence[size_t(indexOf(d, QStringLiteral("Beside")))];
    for (DeskButton *other : {b, beside})
        EXPECT_FALSE(QRect(other->pos(), other->size()).intersects(QRect(near->pos(), near->size())));

    // The operator moves it: held, carried and dropped, the new place is stored.
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    for (int tick = 0; tick < 4; ++tick)
        d.buttonMoves->buttonTimer_Timer();
    ASSERT_EQ(d.buttonMoves->movingButtonIndex, indexOf(d, QStringLiteral("Far")));
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
    const QPoint target(2320 / 15 + 1, 1740 / 15);
    QTest::mouseMove(&d, target);
    settle();
    QTest::mouseClick(&d, Qt::LeftButton, Qt::NoModifier, target);
    settle();
    EXPECT_EQ(d.buttonMoves->movingButtonIndex, 0);
    EXPECT_EQ(stored(), QPoint(2320, 1740));
    EXPECT_EQ(b->pos(), QPoint(px(2320), px(1740)));
}

// ---- page tabs and the wing ----

// ---- Rec+ while a button plays ----

// A chase pressed on the desk is the current playback: Rec+ on the panel or on the
// playback's window while it runs would write the fade half-way over its next scene, and
// says so instead; paused on its last scene, Rec+ adds the look as a new scene.
TEST_F(PlaybackMode, RecPlusWhileAButtonsChaseRunsSaysWhyAndRecordsIntoItOncePaused)
{
    const QString file = QDir(dp::pageFolder(kShow, kPage)).filePath(QStringLiteral("Chase.QSQ"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    SequenceFile chase;
    chase.homePlayback = QStringLiteral("0");
    chase.triggerText = QStringLiteral("1");
    chase.ownedChannels = QByteArray(512, '\0');
    chase.ownedChannels[2] = char(255);
    for (int s = 1; s <= 2; ++s) {
        SequenceStep step;
        step.levels = QByteArray(512, '\0');
        step.levels[2] = char(100 * s);
        step.sceneName = QStringLiteral("Scene %1").arg(s);
        step.fadeUpTime = step.fadeDownTime = 1;
        step.followTime = 1;
        chase.steps.push_back(step);
    }
    ASSERT_TRUE(writeSequenceFile(file, chase));
    const QByteArray stored = readFile(file);

    frmSequenceShortcuts &d = openPlaybackMode();
    press(d, QStringLiteral("Chase"));
    auto &manager = frmPlayBackManager::instance();
    const int32_t n = desk().currentPlayback;
    ASSERT_GT(n, 0);
    ASSERT_TRUE(manager.getChaserFlag(n)) << "the chase runs";
    RoadRig::runOutput(5);
    click(frmTop::instance().cmdProgramingMode);
    settle();
    ASSERT_EQ(desk().currentPlayback, n);

    Main &panel = Main::instance();
    frmPlayBackControl &p = *manager.playbackWithNumber(n);
    for (QWidget *recPlus : {static_cast<QWidget *>(panel.cmdRecordAndAddScene),
             static_cast<QWidget *>(p.cmdRecordAndAddScene)}) {
        SCOPED_TRACE(
            recPlus->objectName().toStdString() + " of " + recPlus->window()->objectName().toStdString());
        dialogs().clearRecord();
        dialogs().ok();
        if (recPlus == p.cmdRecordAndAddScene)
            p.show();
        click(recPlus);
        ASSERT_EQ(dialogs().messages().size(), 1u) << "Rec+ said nothing";
        const QString said = dialogs().messages().front();
        EXPECT_TRUE(said.startsWith(QStringLiteral("\"Chase\" is running its chase of 2 steps")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("Pause the playback first")));
        EXPECT_FALSE(said.contains(QStringLiteral("scene 3"))) << "names a scene the chase has not";
        EXPECT_EQ(manager.getMaxSteps(n), 2);
        EXPECT_EQ(p.cuelist().level(3, 1), 100);
        EXPECT_EQ(p.cuelist().level(3, 2), 200);
        EXPECT_TRUE(manager.getChaserFlag(n)) << "the chase stops for nothing";
    }
    EXPECT_EQ(readFile(file), stored);

    // Paused, and stepped on to its last scene: Rec+ adds the look on stage after it.
    click(panel.cmdPause);
    settle();
    ASSERT_FALSE(manager.getChaserFlag(n));
    if (p.cuelist().currentStep() != 2)
        click(panel.StepFoward);
    RoadRig::runOutput(40);
    ASSERT_EQ(p.cuelist().currentStep(), 2);
    const int live = desk().dmxLevels[3];
    dialogs().clearRecord();
    click(panel.cmdRecordAndAddScene);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    ASSERT_EQ(manager.getMaxSteps(n), 3);
    EXPECT_EQ(p.cuelist().level(3, 3), live);
    EXPECT_EQ(p.cuelist().level(3, 2), 200) << "the scene shown keeps its look";
    EXPECT_EQ(p.msfgSequenceDetail->rowCount(), 4) << "the grid shows the new scene";
}

TEST_F(PlaybackMode, APageNamedWithAnAmpersandShowsItAsTyped)
{
    openDesk();
    nameShow();
    rig().connectOutputs();
    dialogs().clearRecord(); // the box of Art-Net switched on
    click(frmTop::instance().cmdPlaybackMode);
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    settle();
    ASSERT_EQ(d.pageTabs->cmdPages.size(), 1u);
    dialogs().text(QStringLiteral("Rock & Roll"));
    click(d.pageTabs->cmdPages[0]);
    ASSERT_EQ(d.pageTabs->cmdPages.size(), 2u);
    ButtonPlus *tab = d.pageTabs->cmdPages[1];
    EXPECT_TRUE(tab->text().startsWith(QStringLiteral("Rock && Roll"))) << "doubled: no shortcut marker";
    EXPECT_TRUE(QKeySequence::mnemonic(tab->text()).isEmpty()) << "no Alt shortcut taken from the name";
    EXPECT_EQ(tab->toolTip(), QStringLiteral("Rock & Roll"));
    saveWindowShot(frameOf(&d), roadShotName(QStringLiteral("PlaybackMode-ampersand-tab")));

    // The page's own key finds it by its name as typed.
    writeLook(QStringLiteral("Wash"), 3, 200, QStringLiteral("Rock & Roll"));
    d.loadPageButtons();
    settle();
    d.pageTabs->pressPageButton(QStringLiteral("Rock & Roll"));
    settle();
    EXPECT_EQ(d.currentPage, QStringLiteral("Rock & Roll"));
    press(d, QStringLiteral("Wash"));
    EXPECT_EQ(runUntil(3, 200), 200);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PlaybackMode, APressedButtonOutsideAnyGroupLightsTheWingsKey)
{
    auto devices = std::make_unique<FakeMidiDevices>();
    midi_ = devices.get();
    midi_->inputs = {frmTop::kControlWing};
    midi_->outputs = {frmTop::kControlWing};
    installMidiDevices(std::move(devices));
    nameShow();
    writeLook(QStringLiteral("Wash"), 3, 200);
    frmSequenceShortcuts &d = openPlaybackMode();
    frmTop::instance().initMidi();
    ASSERT_TRUE(frmTop::instance().QuillmoraControlWing);
    ASSERT_NE(midi_->openOutputPort, nullptr);
    auto &sent = midi_->openOutputPort->messages;
    sent.clear();

    press(d, QStringLiteral("Wash"));
    // The group lights go out on the wing's second channel, as every group strip's does.
    const std::array<uint8_t, 3> lit {0x91, 47, 127};
    QStringList said;
    for (const auto &m : sent)
        said << QStringLiteral("%1 %2 %3").arg(m[0], 0, 16).arg(m[1]).arg(m[2]);
    EXPECT_NE(std::find(sent.begin(), sent.end(), lit), sent.end())
        << "note 47 lights for the button; sent: " << said.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(runUntil(3, 200), 200);
    EXPECT_TRUE(dialogs().messages().empty());
}

// ---- boxes over the progress window ----

// The operator at a desk with real message boxes: every box the dialog service opens is
// looked at where it stands and answered, "No" where it offers it, else OK.
class BoxOperator : public QObject {
public:
    struct Seen {
        QString text;
        QPointer<QWidget> owner;
        bool staysOnTop = false;
        bool progressShown = false;
    };

    BoxOperator()
    {
        poll_.setInterval(0);
        connect(&poll_, &QTimer::timeout, this, &BoxOperator::look);
        poll_.start();
    }
    std::vector<Seen> seen;

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || answered_.contains(box))
            return;
        answered_ << box;
        seen.push_back({box->text(), box->parentWidget(),
            box->windowFlags().testFlag(Qt::WindowStaysOnTopHint), Progress::isShown()});
        QAbstractButton *answer = box->button(QMessageBox::No);
        if (!answer)
            answer = box->button(QMessageBox::Ok);
        if (!answer)
            return;
        QTest::mouseClick(answer, Qt::LeftButton, Qt::NoModifier, answer->rect().center());
    }
    QTimer poll_;
    QList<QPointer<QMessageBox>> answered_;
};

TEST_F(PlaybackMode, TheBoxAfterAPatchOpensOverTheProgressWindowAndItsOwner)
{
    openDesk();
    RoadRig::installShipped({"Quillmora RGB Par.FIX"});
    const std::unique_ptr<DialogService> onScreen = makeQtDialogService();
    dialogs().showOnScreenWith(onScreen.get());
    BoxOperator operatorAtTheDesk;
    rig().patchThroughLibrary(QStringLiteral("Quillmora RGB Par"), 1, 2, false);
    dialogs().showOnScreenWith(nullptr);
    ASSERT_FALSE(operatorAtTheDesk.seen.empty());
    const BoxOperator::Seen *loaded = nullptr;
    for (const BoxOperator::Seen &s : operatorAtTheDesk.seen)
        if (s.text.endsWith(QStringLiteral("loaded")))
            loaded = &s;
    ASSERT_NE(loaded, nullptr) << "no \"... loaded\" box";
    EXPECT_TRUE(loaded->progressShown) << "the box came while the progress window stood";
    EXPECT_TRUE(loaded->staysOnTop) << "so it stands on top as the progress window does";
    ASSERT_TRUE(loaded->owner) << "the box belongs to a window";
    EXPECT_EQ(loaded->owner->objectName(), QStringLiteral("NewWhat")) << "the patch dialog raised it";
    EXPECT_EQ(desk().fixtureCount, 2);
}

// "NEW Playback" pressed three times in Programming Mode: each new playback window stands
// where the operator can use it, none on another, its title bar and its GO button in sight
// above the windows shown after it, clear of the palette and the panel, whole on the screen.
TEST_F(PlaybackMode, ThreeNewPlaybacksPressedInTurnEachKeepTheirTitleAndGoInSight)
{
    openDesk();
    nameShow();
    click(frmTop::instance().cmdProgramingMode);
    settle();
    auto &manager = frmPlayBackManager::instance();
    std::vector<frmPlayBackControl *> shown;
    // "NEW Playback" on the panel: the playback window it showed.
    const auto pressNew = [&manager, &shown]() -> frmPlayBackControl * {
        click(Main::instance().cmdCreateNew[0]);
        settle();
        const size_t before = shown.size();
        for (frmPlayBackControl *w : manager.playbackWindows) {
            if (w && w->isVisible() && std::find(shown.begin(), shown.end(), w) == shown.end())
                shown.push_back(w);
        }
        EXPECT_EQ(shown.size(), before + 1) << "NEW Playback showed no new playback window";
        return shown.size() > before ? shown.back() : nullptr;
    };
    // Usable where it stands, on no other window, its GO where the mouse meets it.
    const auto expectUsable = [&manager, &shown](frmPlayBackControl &w) {
        SCOPED_TRACE(w.windowTitle().toStdString());
        expectClearOfPaletteAndPanelAndWhole(w);
        for (const frmPlayBackControl *other : shown) {
            if (other != &w) {
                EXPECT_NE(w.pos(), other->pos()) << "on " << other->windowTitle().toStdString();
            }
        }
        QPushButton *go = w.transport->cmdGo;
        EXPECT_EQ(manager.childAt(go->mapTo(&manager, go->rect().center())), go) << "its GO is covered";
    };
    for (int press = 1; press <= 3; ++press)
        ASSERT_NE(pressNew(), nullptr) << "press " << press;
    for (frmPlayBackControl *w : shown) {
        expectUsable(*w);
        const QPoint title(w->width() / 2, w->contentsMargins().top() / 2);
        EXPECT_EQ(manager.childAt(w->mapTo(&manager, title)), w)
            << w->windowTitle().toStdString() << ": its title bar is covered";
    }
    saveWindowShot(&manager, roadShotName(QStringLiteral("ProgrammingMode-three-new-playbacks")));

    // The operator drags the first window by its title bar; neither a change of mode nor
    // the windows shown after it move it from there.
    frmPlayBackControl &dragged = *shown.front();
    const QPoint cascaded = dragged.pos();
    dragBy(dragged, QPoint(dragged.width() / 2, dragged.contentsMargins().top() / 2), QPoint(0, 40));
    const QPoint given = dragged.pos();
    ASSERT_EQ(given, cascaded + QPoint(0, 40)) << "the drag did not move the window";
    click(frmTop::instance().cmdPlaybackMode);
    settle();
    click(frmTop::instance().cmdProgramingMode);
    settle();

    // Two more than the room beside the palette holds heads for: the cascade starts again
    // from the top, never onto another window, and the newest is on top to be used.
    for (int press = 4; press <= 5; ++press) {
        frmPlayBackControl *newest = pressNew();
        ASSERT_NE(newest, nullptr) << "press " << press;
        expectUsable(*newest);
    }
    EXPECT_EQ(dragged.pos(), given) << "the place the operator gave it";
}

// The first show's road: four heads patched, Programming Mode, the first look recorded with
// "Rec+" and a second playback made with "NEW Playback". Each window they show stands where
// the operator uses it (its title bar and GO in reach) and leaves every head's icon to the
// mouse, so the heads of the next look are picked with no window to drag aside first.
TEST_F(PlaybackMode, TheFirstPlaybackWindowsLeaveEveryPatchedHeadToTheMouse)
{
    RoadRig::installShipped({"Quillmora Spot 12.FIX"});
    openDesk();
    rig().patchThroughLibrary(QStringLiteral("Quillmora Spot 12"), 1, 4);
    dialogs().clearRecord();
    click(frmTop::instance().cmdProgramingMode);
    settle();
    auto &manager = frmPlayBackManager::instance();
    fixture &layout = fixture::instance();
    ASSERT_EQ(layout.lastIconNumber(), 4);
    const auto iconCentre
        = [&layout](int n) { return fixture::pixelRect(layout.Flable[size_t(n)]).center(); };
    std::vector<frmPlayBackControl *> shown;
    const auto showsOneMore = [&manager, &shown] {
        const size_t before = shown.size();
        for (frmPlayBackControl *w : manager.playbackWindows) {
            if (w && w->isVisible() && std::find(shown.begin(), shown.end(), w) == shown.end())
                shown.push_back(w);
        }
        return shown.size() == before + 1;
    };
    const auto nameOf = [](const QWidget *w) {
        for (; w; w = w->parentWidget())
            if (!w->objectName().isEmpty())
                return w->objectName().toStdString();
        return std::string("nothing");
    };
    const auto expectHeadsAndWindowsInReach = [&] {
        for (int n = 1; n <= 4; ++n) {
            QWidget *met = manager.childAt(layout.mapTo(&manager, iconCentre(n)));
            EXPECT_TRUE(met == &layout || layout.isAncestorOf(met))
                << "head " << n << "'s icon is covered by " << nameOf(met);
        }
        for (frmPlayBackControl *w : shown) {
            SCOPED_TRACE(w->windowTitle().toStdString());
            expectClearOfPaletteAndPanelAndWhole(*w);
            expectTitleAndGoInReach(*w);
        }
    };

    RoadRig::selectOnLayout({1, 2});
    click(Main::instance().cmdRecordAndAddScene);
    settle();
    ASSERT_TRUE(showsOneMore()) << "the first Rec+ showed no playback window";
    {
        SCOPED_TRACE("after the first Rec+");
        expectHeadsAndWindowsInReach();
    }
    click(Main::instance().cmdCreateNew[0]);
    settle();
    ASSERT_TRUE(showsOneMore()) << "NEW Playback showed no playback window";
    {
        SCOPED_TRACE("after NEW Playback");
        expectHeadsAndWindowsInReach();
    }
    saveWindowShot(&manager, roadShotName(QStringLiteral("ProgrammingMode-first-show-playbacks")));

    // The next look's heads, picked on the layout where the windows stand (a click on the
    // third head, Ctrl and a click on the fourth).
    RoadRig::selectOnLayout({3, 4});
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(layout.Flable[size_t(n)].isSelected(), n >= 3) << "head " << n;
}

} // namespace
} // namespace quill::test
