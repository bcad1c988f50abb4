#include "core/SafeFile.h"

#include "core/IniWriteBehind.h"
#include "core/PathHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quill::safefile {
namespace {

FaultHook &faultHook()
{
    static FaultHook hook;
    return hook;
}

// The hook's refusal of a change, written to error; false when there is none.
bool refused(FileChange change, const QString &path, QString *error)
{
    const FaultHook &hook = faultHook();
    if (!hook)
        return false;
    const QString reason = hook(change, path);
    if (reason.isEmpty())
        return false;
    if (error)
        *error = reason;
    return true;
}

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

void setFaultHook(FaultHook hook)
{
    faultHook() = std::move(hook);
}

QString faultFor(FileChange change, const QString &path)
{
    const FaultHook &hook = faultHook();
    return hook ? hook(change, path) : QString();
}

namespace {

// maxBytes below 0 reads the whole file.
bool readUpTo(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *error)
{
    flushPendingWrites(path);
    QFile f(paths::resolve(path));
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    bytes = maxBytes < 0 ? f.readAll() : f.read(maxBytes);
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace

bool readAll(const QString &path, QByteArray &bytes, QString *error)
{
    return readUpTo(path, -1, bytes, error);
}

bool readPrefix(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *error)
{
    return readUpTo(path, std::max<qint64>(maxBytes, 0), bytes, error);
}

bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString file = paths::resolve(path);
    flushPendingWrites(file);
    if (refused(FileChange::Write, file, error))
        return false;
    // Unbuffered, so that each write reaches the system and a full disk fails the write
    // that meets it with the system's reason; a buffered file would only fail its final
    // flush, and the reason would be lost in the commit.
    QSaveFile f(file);
    const auto fail = [&] {
        // The reason first: cancelling the write replaces it with its own.
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // A short write is no error yet: the next one meets the full disk and says why.
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = f.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return fail();
        done += written;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool writeSynced(const QString &path, const QByteArray &bytes, QString *error)
{
    flushPendingWrites(path);
    if (refused(FileChange::Write, path, error))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = f.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            if (error)
                *error = f.errorString();
            return false;
        }
        done += written;
    }
    if (::fsync(f.handle()) != 0) {
        if (error)
            *error = systemReason(errno);
        return false;
    }
    return true;
}

bool renameFile(const QString &from, const QString &to, bool replace, QString *error)
{
    flushPendingWrites(from);
    flushPendingWrites(to);
    if (refused(FileChange::Rename, to, error))
        return false;
    if (!replace) {
        // Qt's rename refuses an existing target, which is what is wanted here.
        QFile f(from);
        if (!f.rename(to)) {
            if (error)
                *error = f.errorString();
            return false;
        }
        return true;
    }
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        if (error)
            *error = systemReason(errno);
        return false;
    }
    return true;
}

bool copyFile(const QString &from, const QString &to, QString *error)
{
    flushPendingWrites(from);
    flushPendingWrites(to);
    if (refused(FileChange::Write, to, error))
        return false;
    QFile f(from);
    if (!f.copy(to)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool removeFile(const QString &path, QString *error)
{
    flushPendingWrites(path);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    if (refused(FileChange::Remove, path, error))
        return false;
    QFile f(path);
    if (!f.remove()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

void syncFolder(const QString &folder)
{
    // Where the system cannot, the names reach the disk with its next flush all the same.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

QString shownPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QDir::toNativeSeparators(QFileInfo(paths::resolve(path)).absoluteFilePath());
}

} // namespace quill::safefile
