#include "show/ShowBackup.h"

#include "core/DeskState.h"
#include "core/IniWriteBehind.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "show/frmWorkingDialog.h"

#include <QDir>
#include <QFileInfo>

namespace quill::showbackup {

namespace {

bool copyFile(const QString &source, const QString &target, QString &error)
{
    QByteArray bytes;
    const QString from = paths::resolve(source);
    if (!QFileInfo(from).isFile()) {
        error = QStringLiteral("File not found");
        return false;
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        error = QStringLiteral("Path not found");
        return false;
    }
    return safefile::readAll(from, bytes, &error) && safefile::writeAtomically(target, bytes, &error);
}

} // namespace

QString confinedPath(const QString &root, const QString &storedRelative)
{
    const QString relative = paths::toNative(trimBlanks(storedRelative));
    // A drive letter or an absolute path names a place outside any folder of the desk.
    if (relative.isEmpty() || relative.startsWith(u'/') || relative.contains(u':'))
        return {};
    const QString base = QDir::cleanPath(root);
    QString path = QDir::cleanPath(base + u'/' + relative);
    if (!path.startsWith(base + u'/'))
        return {};
    return path;
}

namespace {

// The copy itself; what it has to say comes back in said (empty: nothing).
bool copyShowIntoBackup(bool showResult, QString &said)
{
    // The backup holds the levels the desk shows, not the ones before the last drag.
    iniWriteBehind().flushAll();
    const DeskState &d = desk();
    const QDir program(programFolder());
    const QString backupRoot = program.filePath(QStringLiteral("Backup"));
    const QString showFolder = confinedPath(backupRoot, d.currentShowName);
    // The show's name comes from its file name; one that is no plain folder name has no
    // backup folder of its own.
    if (showFolder.isEmpty() || QFileInfo(showFolder).absolutePath() != QDir::cleanPath(backupRoot)) {
        said = QStringLiteral("Error during back up process. ") + QStringLiteral("Bad file name or number ")
            + d.currentShowName;
        return false;
    }
    const QString backupSequences = showFolder + QStringLiteral("/Sequences");
    const QString backupConfigurations = showFolder + QStringLiteral("/Configurations");
    QDir().mkpath(backupSequences);
    QDir().mkpath(backupConfigurations);

    // The show file and the settings come first; without them the backup is worthless.
    const QString showFile = program.filePath(QStringLiteral("Configurations/") + d.showFileName);
    QString error;
    const bool showCopied = !d.showFileName.isEmpty()
        && copyFile(showFile, backupConfigurations + u'/' + QFileInfo(d.showFileName).fileName(), error);
    if (!showCopied || !copyFile(iniFilePath(), showFolder + QStringLiteral("/quillmora.ini"), error)) {
        if (error.isEmpty())
            error = QStringLiteral("File not found");
        said = QStringLiteral("Error during back up process. ") + error + u' '
            + paths::toStored(showCopied ? iniFilePath() : showFile);
        return false;
    }

    const QString sequencesRoot = program.filePath(QStringLiteral("Sequences"));
    const QString configurationsRoot = program.filePath(QStringLiteral("Configurations"));
    QStringList failed;
    auto copyListed = [&](const QString &stored, const QString &sourceRoot, const QString &targetRoot) {
        if (trimBlanks(stored).isEmpty())
            return;
        const QString source = confinedPath(sourceRoot, stored);
        const QString target = confinedPath(targetRoot, stored);
        QString why;
        if (source.isEmpty() || target.isEmpty() || !copyFile(source, target, why)) {
            const QString line = trimBlanks(stored);
            if (!failed.contains(line))
                failed.append(line);
        }
    };
    for (int i = 1; i <= d.channelCount; ++i) {
        copyListed(d.shortcutSequencePath[i], sequencesRoot, backupSequences);
        copyListed(d.pilotConfigPath[i], configurationsRoot, backupConfigurations);
    }

    if (!failed.isEmpty()) {
        said = QStringLiteral("Backup was not complete. These files could not be copied: ")
            + failed.join(QStringLiteral(", "));
        return false;
    }
    if (!showResult)
        said = QStringLiteral("Backup was successful.  Refer to help file to restore back ups.");
    return true;
}

} // namespace

bool backUpConfiguration(bool showResult)
{
    QString said;
    bool copied = false;
    {
        // The please-wait box stands while the files are copied and goes before the answer,
        // which it would cover.
        const frmWorkingDialog::UpWhile box(frmWorkingDialog::kDefaultText);
        copied = copyShowIntoBackup(showResult, said);
    }
    if (!said.isEmpty())
        showMessage(said);
    return copied;
}

} // namespace quill::showbackup
