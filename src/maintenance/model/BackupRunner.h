#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>

// Backup of one show to a chosen drive and its restore into the program folder, as plain
// file work that runs on a worker thread (maintenance/model/BackupJob.h hands it there).
//
// The backup of show S below a drive root R mirrors the program folder:
//   R/QuillmoraBackup/S/quillmora.ini              the program's settings file
//   R/QuillmoraBackup/S/Sequences/S/...            the show's sequence pages
//   R/QuillmoraBackup/S/Configurations/S.QCF       the show file
//   R/QuillmoraBackup/S/Palettes/S/...             the show's palettes
//   R/QuillmoraBackup/S/Shapes/...                 the shared shapes
//   R/QuillmoraBackup/S/RGB/...                    the shared RGB profiles
//   R/QuillmoraBackup/S/Images/RGB/...             two image folders, and nothing else of
//   R/QuillmoraBackup/S/Images/Fixture Icons/...   Images
// A backup is written into a partial folder beside the old one and takes its place only
// when complete, so a failure half-way, or a kill at any moment, leaves the old backup or
// the new one under the show's name; the next backup clears what a cut-off one left. A
// restore copies exactly these entries back (ordinary files only: no links, no "..", no
// programs, no FIFOs, devices or sockets), stages them in the program folder first and
// then, under a journal on the disk, replaces the show's sequence and palette folders and
// the merged files together: a failure takes every change back, and a restore cut off by a
// kill is finished (or taken back) by the next start or restore.
namespace quill::backup {

inline const QString kBackupFolderName = QStringLiteral("QuillmoraBackup");
// The folders a restore recognises at a drive's root: ours and the two older names.
const QStringList &restorableFolderNames();

// A show name a backup can be named after: not empty, no separator, not "." or "..".
bool isUsableShowName(const QString &name);

// The relative paths a backup of show S holds; trees end in '/'.
QStringList listedEntries(const QString &showName);

// The working texts named as each step starts, the counts as files are copied.
struct Progress {
    std::function<void(const QString &text)> step;
    std::function<void(int done, int total)> files;
};

struct Outcome {
    bool ok = false;
    QString error; // why it failed; what is on disk is as before
    QStringList notes; // what was left out (a missing source folder, a refused entry)
    int filesCopied = 0;
};

// Backs show S of the program folder up below driveRoot.
Outcome backupShow(const QString &programFolder, const QString &driveRoot, const QString &showName,
    const Progress &progress = {});

// Finishes the backups to this backup folder (QuillmoraBackup at a drive's root) that were
// cut off while the new copy took the old one's place, so that the show's folder is there
// again, whole. With clearLitter also removes what cut-off backups left beside the shows'
// folders (the next backup does; the restore window only renames). How many were finished.
int finishInterruptedBackups(const QString &backupFolder, bool clearLitter);

// Whether chosen is a show folder directly inside a recognised backup folder at the root
// of its drive (the mount point that holds it): E:/QuillmoraBackup/Club is,
// E:/Old/QuillmoraBackup/Club and E:/QuillmoraBackup are not.
bool isRestorableShowFolder(const QString &chosen, const QString &driveRoot);

// Restores the backed-up show folder into the program folder. On success the path of the
// restored show file (empty when the backup has none).
Outcome restoreShow(const QString &showFolder, const QString &programFolder, QString *showFile = nullptr,
    const Progress &progress = {});

// The restore's journal in the program folder, and what finishing one left behind did.
QString restoreJournalName();
struct RestoreRecovery {
    enum Kind { None, Completed, Undone, Stuck } outcome = None;
    QString message; // for the operator; empty when there was nothing to finish
};
// Carries a restore the desk was stopped in forward (or takes a failed one back) and clears
// the staging folders cut-off restores left. Run at every start, before the settings are
// read, and first thing in every restore.
RestoreRecovery recoverRestore(const QString &programFolder);

// The texts the operator reads at the end.
QString backupResultText(const Outcome &outcome, const QString &showName);
QString restoreResultText(const Outcome &outcome);

} // namespace quill::backup
