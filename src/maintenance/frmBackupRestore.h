#pragma once

#include "maintenance/model/BackupRunner.h"
#include "platform/model/DriveList.h"

#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace quill {

class BackupJob;
class ButtonPlus;

// "Backup and Restore": which of the two, from the top bar's "BackUp".
class frmBackupRestore : public QWidget {
    Q_OBJECT
public:
    static frmBackupRestore &instance();
    frmBackupRestore();
    // Shows the window, and after it the drive window, above the desk's windows that are
    // kept on top (the 3-D view), which would otherwise hide them where they open.
    static void open();

    ButtonPlus *cmdBackup = nullptr; // "Backup Current Show"
    ButtonPlus *cmdRestore = nullptr; // "Restore Show"

    void cmdBackup_Click();
    void cmdRestore_Click();
};

// The drive (backup) or the backed-up show (restore), then the copy. A drive is any
// mounted volume the operator can write; the backup goes to QuillmoraBackup/<show> at its
// root. In Restore mode OK is armed (blue, "Restore: <show>") only while the folder chosen
// lies directly in a backup folder at a drive's root. The copy runs on a worker with the
// progress window naming each step; the desk plays on meanwhile.
class frmDriveDir : public QWidget {
    Q_OBJECT
public:
    static frmDriveDir &instance();
    static bool isLoaded();
    frmDriveDir();
    ~frmDriveDir() override;

    // "Backup" or "Restore", set by the opener before it shows the window.
    QString myMode;
    QString backupFolderName = QStringLiteral("\\QuillmoraBackup\\");

    std::vector<ButtonPlus *> cmdDrive; // 0 the heading "Select Drive", then one per drive
    QListWidget *Dir1 = nullptr;
    QLabel *lblPath = nullptr;
    ButtonPlus *cmdOK = nullptr;

    // Fills the drive buttons and the captions for myMode.
    void load();
    void cmdDrive_Click(int index);
    void cmdOK_Click();
    void markSelectedDrive(int index);
    // Where the folder list stands; the folder-change step runs for it.
    void setPath(const QString &path);
    QString path() const { return path_; }
    bool armed() const;
    bool busy() const;

    void newBackUpConfiguration(const QString &path);
    void restoreConfiguration();
    // After a restore: what the restored settings switch (Art-Net and its destination) is
    // switched, as the settings window would.
    void applyRestoredSettings();

signals:
    // A backup or restore ended and its answer was shown.
    void workEnded();

protected:
    // Not while a copy runs: it ends first, then the window closes itself.
    void closeEvent(QCloseEvent *event) override;

private:
    void folderChanged();
    void fillFolders();
    void openFolder(QListWidgetItem *item);
    void run(std::function<backup::Outcome(const backup::Progress &)> work,
        std::function<void(const backup::Outcome &)> done);
    QString driveRootOf(const QString &path) const;

    QList<DriveEntry> drives_;
    QString path_;
    std::unique_ptr<BackupJob> job_;
    QString restoredShow_;
};

} // namespace quill
