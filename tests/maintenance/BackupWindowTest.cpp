/*
 * Clicks through the backup and restore windows of a desk whose drives are temporary folders, then
 * checks the files, the window's state and the messages. SetUp saves show "Club" and backs it up
 * to the first drive; the tests change the program folder or the drive after that, so a restore
 * has something to undo. Most of them go through openRestore(), a drive button and doubleClick()
 * down to the show's folder, which arms OK. The restore reports its end by a signal, so a test
 * waits for that before it looks at the result.
 */
#include "core/DeskState.h"
#include "core/SafeFile.h"
#include "core/ShowFile.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "maintenance/frmBackupRestore.h"
#include "maintenance/model/BackupRunner.h"
#include "masters/TopBarDesk.h"
#include "palettes/model/clsPalettePreset.h"
#include "platform/ButtonPlus.h"
#include "platform/model/ProgramFolder.h"
#include "show/Progress.h"
#include "support/FileFaults.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QDir>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace quill::test {
namespace {

// Colours hold blue in the high byte and red in the low one, so the 0x0000FF expected of a drive
// button further down is red.
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kGreen = 0x00FF00;

// The restore road from the top bar: BackUp, "Restore Show", the drive, the backed-up
// show's folder by double-clicks, then OK.
class BackupWindowTest : public TopBarDesk {
protected:
    void SetUp() override
    {
        TopBarDesk::SetUp();
        bringUpDesk();
        // The drive buttons count from 1 in this order: cmdDrive[1] is stick_, which gets the
        // backup, and cmdDrive[2] is other_, which has none.
        fakeDrives().drives = {{stick_.path(), QStringLiteral("USB [%1]").arg(stick_.path())},
            {other_.path(), QStringLiteral("CARD [%1]").arg(other_.path())}};
        desk().showFileName = QStringLiteral("Club.QCF");
        desk().currentShowName = QStringLiteral("Club");
        ASSERT_TRUE(showfile::saveShowFile(programPath(QStringLiteral("Configurations/Club.QCF"))));
        writeFile(programPath(QStringLiteral("Sequences/Club/Page1/Intro.QSQ")), "as backed up");
        // The show was made on this desk, so its palette folders are here: the load after
        // the restore opens its Color page without offering them.
        clsPalettePreset::makePalleteDirectories();
        // Comes last because it copies what is on disk: the show file and the page must be written
        // by now to be in the backup the tests restore.
        ASSERT_TRUE(backup::backupShow(programFolder(), stick_.path(), QStringLiteral("Club")).ok);
    }

    // Uses EXPECT rather than ASSERT, since a fatal check returns without a value and this
    // function must return the window.
    frmDriveDir &openRestore()
    {
        click(frmTop::instance().cmdTop[7]);
        click(frmBackupRestore::instance().cmdRestore);
        frmDriveDir &d = frmDriveDir::instance();
        EXPECT_TRUE(d.isVisible());
        return d;
    }
    // Goes one folder down. The list is disabled once a show folder is armed, so going elsewhere
    // from there takes a click on a drive button first. A failed ASSERT leaves only this helper;
    // the test itself runs on.
    static void doubleClick(QListWidget *list, const QString &entry)
    {
        const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString() << " is not in the folder list";
        ASSERT_TRUE(list->isEnabled());
        // The item's rectangle is in viewport coordinates, which is why the clicks go to the
        // viewport and not to the list widget.
        const QPoint at = list->visualItemRect(found[0]).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
    }

    QTemporaryDir stick_;
    QTemporaryDir other_;
};

TEST_F(BackupWindowTest, OkIsArmedOnlyOnAShowFolderInsideTheBackupFolder)
{
    // Same folder names as the real backup but one level deeper, so only the position on the drive
    // can tell the two apart.
    QDir().mkpath(QDir(stick_.path()).filePath(QStringLiteral("Old/QuillmoraBackup/Club")));
    frmDriveDir &d = openRestore();
    const QString guide = QStringLiteral("Find the QuillmoraBackup folder and double click on the show Name");
    EXPECT_EQ(d.windowTitle(), guide);
    click(d.cmdDrive[1]);
    EXPECT_EQ(d.cmdOK->text(), guide);
    EXPECT_EQ(d.cmdOK->themeColor(), kGreen);
    // OK does nothing while not armed.
    click(d.cmdOK);
    EXPECT_TRUE(d.isVisible());

    doubleClick(d.Dir1, QStringLiteral("Old"));
    doubleClick(d.Dir1, QStringLiteral("QuillmoraBackup"));
    doubleClick(d.Dir1, QStringLiteral("Club"));
    EXPECT_FALSE(d.armed()) << "a backup folder that is not at the drive's root";
    // Clicking the drive that is already chosen takes the list back to its root; the next
    // double-click needs that to find the real backup folder.
    click(d.cmdDrive[1]);
    doubleClick(d.Dir1, QStringLiteral("QuillmoraBackup"));
    EXPECT_FALSE(d.armed());
    doubleClick(d.Dir1, QStringLiteral("Club"));
    EXPECT_TRUE(d.armed());
    EXPECT_EQ(d.cmdOK->text(), QStringLiteral("Restore: Club"));
    EXPECT_EQ(d.cmdOK->themeColor(), kBlue);
    EXPECT_FALSE(d.Dir1->isEnabled());
    saveWindowShot(&d, QStringLiteral("frmDriveDir-restore-armed-") + screenName());
    // Another drive leaves the armed state.
    click(d.cmdDrive[2]);
    EXPECT_FALSE(d.armed());
    EXPECT_EQ(d.cmdDrive[2]->themeColor(), kGreen);
    EXPECT_EQ(d.cmdDrive[1]->themeColor(), 0x0000FF);
    d.close();
}

TEST_F(BackupWindowTest, ARestoreBringsTheBackedUpShowBackAndLoadsIt)
{
    // One page edited and one added: the first must get its old bytes back, the second must go,
    // because the show's sequence folder is replaced whole and not merged.
    writeFile(programPath(QStringLiteral("Sequences/Club/Page1/Intro.QSQ")), "changed since");
    writeFile(programPath(QStringLiteral("Sequences/Club/Page2/New.QSQ")), "added since");
    frmDriveDir &d = openRestore();
    click(d.cmdDrive[1]);
    doubleClick(d.Dir1, QStringLiteral("QuillmoraBackup"));
    doubleClick(d.Dir1, QStringLiteral("Club"));
    ASSERT_TRUE(d.armed());
    // The spy has to exist before the click, or a restore that ends quickly would go unrecorded.
    QSignalSpy ended(&d, &frmDriveDir::workEnded);
    click(d.cmdOK);
    // The work may have ended before the wait began (a quick copy, a slow test machine).
    ASSERT_TRUE(!ended.isEmpty() || ended.wait(60000));
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_EQ(readFile(programPath(QStringLiteral("Sequences/Club/Page1/Intro.QSQ"))), "as backed up");
    EXPECT_FALSE(QFile::exists(programPath(QStringLiteral("Sequences/Club/Page2/New.QSQ"))));
    EXPECT_EQ(desk().currentShowName, QStringLiteral("Club"));
    EXPECT_FALSE(Progress::isShown());
    settle();
    EXPECT_FALSE(frmDriveDir::isLoaded()) << "the window closes after the restore";
}

TEST_F(BackupWindowTest, ARestoredShowOutputsArtNetAsItsSettingsSayAndTheSettingsFileIsNotRewritten)
{
    // Backed up with Art-Net on to this machine; switched off since.
    writeFile(iniFilePath(), "[ArtNet]\r\nEnabled=True\r\nDestination=127.0.0.1\r\n");
    ASSERT_TRUE(backup::backupShow(programFolder(), stick_.path(), QStringLiteral("Club")).ok);
    // Changes only the file. The check below makes sure Art-Net is still off in the running desk,
    // so finding it on later can only come from the restore.
    writeFile(iniFilePath(), "[ArtNet]\r\nEnabled=False\r\n");
    ASSERT_FALSE(dmxOutputs().artNetEnabled);
    const QByteArray restoredSettings
        = readFile(QDir(stick_.path()).filePath(QStringLiteral("QuillmoraBackup/Club/quillmora.ini")));

    frmDriveDir &d = openRestore();
    click(d.cmdDrive[1]);
    doubleClick(d.Dir1, QStringLiteral("QuillmoraBackup"));
    doubleClick(d.Dir1, QStringLiteral("Club"));
    QSignalSpy ended(&d, &frmDriveDir::workEnded);
    click(d.cmdOK);
    ASSERT_TRUE(!ended.isEmpty() || ended.wait(60000));
    EXPECT_TRUE(dmxOutputs().artNetEnabled);
    ASSERT_FALSE(fakeArtNet().destinations.isEmpty());
    EXPECT_EQ(fakeArtNet().destinations.back(), QStringLiteral("127.0.0.1"));
    // As restored; only the show's load adds itself as the start-up show.
    EXPECT_EQ(readFile(iniFilePath()).toStdString(),
        restoredSettings.toStdString() + "[StartupConfig]\r\nFile=Club.QCF\r\n");
    // And the levels go out.
    fakeArtNet().flushes.clear();
    // Desk levels count from 1 and the sent ones from 0: 201 set at index 1 is expected at index 0
    // of the packet. The flushes were cleared first so that the last one comes from this tick.
    desk().dmxLevels[1] = 201;
    outputClock().tick();
    ASSERT_FALSE(fakeArtNet().flushes.empty());
    EXPECT_EQ(FakeArtNetOutput::levels(fakeArtNet().flushes.back(), 1)[0], 201);
}

TEST_F(BackupWindowTest, ABackupCutOffWhileItTookTheOldOnesPlaceIsOfferedWhole)
{
    writeFile(programPath(QStringLiteral("Sequences/Club/Page1/Intro.QSQ")), "the second backup");
    const QString target = QDir(stick_.path()).filePath(QStringLiteral("QuillmoraBackup/Club"));
    // On a drive that cannot swap two folders, stopped dead between the two renames.
    bool oldMovedAside = false;
    // Refusing the exchange forces the two renames: the old backup goes to a ".old-" name, then
    // the new one takes the show's name. The flag is set at the first, so the throw comes at the
    // second, before it is carried out.
    safefile::setFaultHook([&](safefile::FileChange change, const QString &path) {
        if (change == safefile::FileChange::Exchange)
            return QStringLiteral("Invalid argument");
        if (change == safefile::FileChange::Rename && QDir::cleanPath(path) == target && oldMovedAside)
            throw FileFaults::Stopped();
        if (change == safefile::FileChange::Rename && path.contains(QStringLiteral("/.old-")))
            oldMovedAside = true;
        return QString();
    });
    EXPECT_THROW(
        backup::backupShow(programFolder(), stick_.path(), QStringLiteral("Club")), FileFaults::Stopped);
    // The hook must be off before the window opens, because putting the backup in place takes the
    // very rename it stops. It also refers to locals of this test.
    safefile::setFaultHook(nullptr);
    ASSERT_FALSE(QFileInfo::exists(target)) << "no folder under the show's name";

    frmDriveDir &d = openRestore();
    click(d.cmdDrive[1]);
    doubleClick(d.Dir1, QStringLiteral("QuillmoraBackup"));
    doubleClick(d.Dir1, QStringLiteral("Club"));
    EXPECT_TRUE(d.armed());
    // This text is only in the newer copy, so the window finished the interrupted swap and did not
    // bring the old backup back.
    EXPECT_EQ(readFile(QDir(target).filePath(QStringLiteral("Sequences/Club/Page1/Intro.QSQ"))),
        "the second backup");
    d.close();
}

TEST_F(BackupWindowTest, ARestoreIntoAReadOnlyProgramFolderSaysWhyAndChangesNothing)
{
    writeFile(programPath(QStringLiteral("Sequences/Club/Page1/Intro.QSQ")), "changed since");
    const FileTree before = filesBelow(programFolder());
    FileFaults faults;
    faults.readOnly(programFolder());
    frmDriveDir &d = openRestore();
    click(d.cmdDrive[1]);
    doubleClick(d.Dir1, QStringLiteral("QuillmoraBackup"));
    doubleClick(d.Dir1, QStringLiteral("Club"));
    QSignalSpy ended(&d, &frmDriveDir::workEnded);
    // The answer is lined up before the click, as the error message comes up while the test is
    // waiting for the work to end.
    dialogs().ok();
    click(d.cmdOK);
    ASSERT_TRUE(!ended.isEmpty() || ended.wait(60000));
    ASSERT_EQ(dialogs().messages().size(), 1u);
    const QString said = dialogs().messages().front();
    EXPECT_TRUE(said.startsWith(QStringLiteral("Error Finding Backup Files : Restore : ")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral(": Permission denied."))) << said.toStdString();
    EXPECT_EQ(filesBelow(programFolder()), before);
}

TEST_F(BackupWindowTest, WithoutASavedShowNothingIsBackedUp)
{
    // Joined to the backup folder's path, an empty show name would give the folder that holds all
    // the shows' backups, so replacing "that show's" backup would replace them all. The backup
    // from SetUp is on the drive to show that it stays.
    desk().currentShowName.clear();
    const FileTree before = filesBelow(stick_.path());
    click(frmTop::instance().cmdTop[7]);
    click(frmBackupRestore::instance().cmdBackup);
    frmDriveDir &d = frmDriveDir::instance();
    dialogs().ok();
    click(d.cmdOK);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("There is no saved show to back up: save the show under a name first.")});
    EXPECT_EQ(filesBelow(stick_.path()), before) << "every backup on the drive is kept";
    d.close();
}

} // namespace
} // namespace quill::test
