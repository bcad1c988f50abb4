// A show backed up on one desk and restored on another through BackUp, "Backup and
// Restore", "Restore Show": its playback windows stand whole on this desk's screen.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "core/ShowFile.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskButton.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/PageSettings.h"
#include "engine/frmPlayBackManager.h"
#include "maintenance/frmBackupRestore.h"
#include "maintenance/model/BackupRunner.h"
#include "masters/frmTop.h"
#include "palettes/model/clsPalettePreset.h"
#include "platform/ButtonPlus.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "support/FakeDriveList.h"
#include "support/TestFiles.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace quill::test {
namespace {

const QString kShow = QStringLiteral("Show");
const QString kPage = QStringLiteral("Page 1");

class RestoredShow : public DeskRoadFixture {
protected:
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    // Every playback window shown stands whole in the main window's workspace and on the
    // screen, its caption bar and its last row of controls in reach. The number checked.
    static int expectShownPlaybacksWhole()
    {
        auto &manager = frmPlayBackManager::instance();
        const QRect room = manager.workspace()->viewport()->rect();
        const QRect screen(QPoint(0, 0), roadScreenSize());
        int checked = 0;
        for (frmPlayBackControl *w : manager.playbackWindows) {
            if (!w || !w->isVisible())
                continue;
            SCOPED_TRACE(w->myPlaybackNumber);
            ++checked;
            const QRect g = w->geometry();
            EXPECT_TRUE(room.contains(g)) << "beyond the workspace at " << g.x() << "," << g.y() << " "
                                          << g.width() << "x" << g.height();
            EXPECT_TRUE(screen.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()))) << "off the screen";
        }
        return checked;
    }
};

// The show backed up, then restored from the stick over the desk that made it: the restore
// loads the show while the workspace is full, and the buttons played on its page show their
// playbacks' windows, first in Playback Mode, then in Programming Mode.
TEST_F(RestoredShow, PlaybackWindowsOfARestoredShowStandWholeOnTheScreen)
{
    openDesk();
    desk().currentShowName = kShow;
    desk().showFileName = kShow + QStringLiteral(".QCF");
    patchChannels(1, 8);
    ASSERT_TRUE(writeLookSequence(kShow, kPage, QStringLiteral("Rainbow"), 3, 200));
    ASSERT_TRUE(writeLookSequence(kShow, kPage, QStringLiteral("Circle"), 4, 200));
    ASSERT_TRUE(showfile::saveShowFile(programPath(QStringLiteral("Configurations/Show.QCF"))));
    clsPalettePreset::makePalleteDirectories();
    QTemporaryDir stick;
    ASSERT_TRUE(backup::backupShow(programFolder(), stick.path(), kShow).ok);
    fakeDrives().drives = {{stick.path(), QStringLiteral("USB [%1]").arg(stick.path())}};
    click(frmTop::instance().cmdTop[7]);
    click(frmBackupRestore::instance().cmdRestore);
    frmDriveDir &d = frmDriveDir::instance();
    click(d.cmdDrive[1]);
    for (const QString &entry : {QStringLiteral("QuillmoraBackup"), kShow}) {
        const QList<QListWidgetItem *> found = d.Dir1->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        const QPoint at = d.Dir1->visualItemRect(found[0]).center();
        QTest::mouseClick(d.Dir1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(d.Dir1->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }
    ASSERT_TRUE(d.armed());
    QSignalSpy ended(&d, &frmDriveDir::workEnded);
    click(d.cmdOK);
    ASSERT_TRUE(!ended.isEmpty() || ended.wait(60000));
    settle();
    ASSERT_EQ(desk().currentShowName, kShow);
    click(frmTop::instance().cmdProgramingMode);
    settle();
    click(frmTop::instance().cmdPlaybackMode);
    settle();
    frmSequenceShortcuts &s = frmSequenceShortcuts::instance();
    if (s.pageTabs->cmdPages.size() > 1)
        click(s.pageTabs->cmdPages[1]);
    settle();
    for (int i = 1; i <= s.currentPageButtonCount; ++i) {
        clickAt(s.cmdSequence[size_t(i)], QPoint(twips::toPixelsRounded(562), twips::toPixelsRounded(600)));
        settle();
    }
    RoadRig::runOutput(20);
    settle();
    EXPECT_EQ(expectShownPlaybacksWhole(), 2) << "each button played shows its playback's window";
    // In Playback Mode the button desk and the group submasters stand over them: no strip of
    // a playback window shows beside them.
    auto &manager = frmPlayBackManager::instance();
    const QList<QMdiSubWindow *> order = manager.workspace()->subWindowList(QMdiArea::StackingOrder);
    for (frmPlayBackControl *w : manager.playbackWindows) {
        if (!w || !w->isVisible())
            continue;
        QRegion seen(w->geometry());
        for (qsizetype i = order.indexOf(w) + 1; i < order.size(); ++i)
            if (order[i]->isVisible())
                seen -= order[i]->geometry();
        const QRect r = seen.boundingRect();
        EXPECT_TRUE(seen.isEmpty()) << "playback " << w->myPlaybackNumber << " shows at " << r.x() << ","
                                    << r.y() << " " << r.width() << "x" << r.height();
    }
    saveWindowShot(
        &frmPlayBackManager::instance(), roadShotName(QStringLiteral("PlaybackMode-after-restore")));
    click(frmTop::instance().cmdProgramingMode);
    settle();
    EXPECT_EQ(expectShownPlaybacksWhole(), 2);
    saveWindowShot(
        &frmPlayBackManager::instance(), roadShotName(QStringLiteral("ProgrammingMode-after-restore")));
}

} // namespace
} // namespace quill::test
