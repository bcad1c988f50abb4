#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Whole-file reads and writes at the file edge. A write goes to a temporary file beside
// the target (".<name>.saving-XXXXXX"), flushed to the disk, and is renamed over it only
// when complete, so a failed or interrupted save never leaves a half-written file and the
// old one stays as it was; what a save cut off by a kill left is cleared by the next save
// into that folder. Every failure carries the system's reason. Each function first
// writes what the write-behind (core/IniWriteBehind.h) still holds for the files it touches,
// so that nothing is read past a pending value nor replaced before it lands.
namespace quill::safefile {

// False with a description in error when the file cannot be read.
bool readAll(const QString &path, QByteArray &bytes, QString *error = nullptr);
// The same for at most the first maxBytes bytes: for a format whose reader ignores what lies
// behind its records, so that an oversized file is not loaded whole.
bool readPrefix(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *error = nullptr);
// readAll without first writing what the write-behind holds for the file: only for a read
// of keys the held values do not change (IniFile::readString, which reads those from the
// write-behind). The file is the old one or the new one whole, as writes replace it.
bool readAsItStands(const QString &path, QByteArray &bytes, QString *error = nullptr);
// False with a description in error when the file cannot be written; the old file, if
// any, is then untouched.
bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Writes the file in place and flushes it to the disk before it returns. Only for a file
// that nobody reads under its own name until it is complete: the staged copy of an edit,
// which a journal names so that a copy cut off half-way is found and removed.
bool writeSynced(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// Renames a file. With replace an existing target is replaced in one step (the system's
// rename); without, an existing target refuses the rename and both files stay.
bool renameFile(const QString &from, const QString &to, bool replace, QString *error = nullptr);
// Swaps two names in one step (both must exist); false where the file system cannot, and
// then nothing changed. Asked of the fault hook as an exchange of b.
bool exchangePaths(const QString &a, const QString &b, QString *error = nullptr);
// Copies an ordinary file to a new name, with its permissions; an existing target refuses
// the copy, and a copy that fails half-way is removed. With sync the copy is flushed to the
// disk before it returns. Asked of the fault hook as a write of the target.
bool copyFile(const QString &from, const QString &to, QString *error = nullptr, bool sync = false);
// Replaces to with a copy of the ordinary file from the way writeAtomically replaces a
// file: to is the old file or the whole copy, whenever the process stops.
bool replaceWithCopy(const QString &from, const QString &to, QString *error = nullptr);
// Deletes a file; a file that is not there counts as deleted.
bool removeFile(const QString &path, QString *error = nullptr);
// Removes the temporary files of saves into the folder that were cut off (the process
// killed before its rename); never one a save of this process is writing. How many went.
int clearStaleTemporaries(const QString &folder);
// Flushes everything written to the file system that holds path to the disk: one call
// after many staged copies, in place of one flush per file.
void syncFileSystem(const QString &path);
// Flushes a folder's entries (names created, renamed or removed in it) to the disk.
void syncFolder(const QString &folder);

// The file as a message names it: absolute, in the system's own form.
QString shownPath(const QString &path);

// What the file system refuses, for the tests of a full disk and of a read-only folder
// (which a test run as root cannot make for real) and for the kill test, which ends its
// process at a chosen file change. The hook is asked before each change these functions
// make, with the file it touches; a non-empty answer is the system's reason, and the change
// fails with it. The program installs none.
enum class FileChange { Write, Rename, Remove, Exchange };
using FaultHook = std::function<QString(FileChange change, const QString &path)>;
void setFaultHook(FaultHook hook);
// The hook's answer for a change that other file code makes itself (a download written as
// it arrives): empty when none is installed or it lets the change through.
QString faultFor(FileChange change, const QString &path);

} // namespace quill::safefile
