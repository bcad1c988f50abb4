#include "core/SafeFile.h"

#include "core/IniWriteBehind.h"
#include "core/PathHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>
#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quill::safefile {
namespace {

// The hook is set on the test's thread while the desk's writers may be asking it on
// theirs: each asks for the hook as it stands and keeps it alive while it runs.
struct HookSlot {
    std::mutex lock;
    std::shared_ptr<const FaultHook> hook;
};

HookSlot &hookSlot()
{
    static HookSlot slot;
    return slot;
}

std::shared_ptr<const FaultHook> currentHook()
{
    HookSlot &slot = hookSlot();
    const std::lock_guard<std::mutex> held(slot.lock);
    return slot.hook;
}

// The hook's refusal of a change, written to error; false when there is none.
bool refused(FileChange change, const QString &path, QString *error)
{
    const std::shared_ptr<const FaultHook> hook = currentHook();
    if (!hook)
        return false;
    const QString reason = (*hook)(change, path);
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
    std::shared_ptr<const FaultHook> next
        = hook ? std::make_shared<const FaultHook>(std::move(hook)) : nullptr;
    HookSlot &slot = hookSlot();
    const std::lock_guard<std::mutex> held(slot.lock);
    slot.hook.swap(next);
}

QString faultFor(FileChange change, const QString &path)
{
    const std::shared_ptr<const FaultHook> hook = currentHook();
    return hook ? (*hook)(change, path) : QString();
}

namespace {

// maxBytes below 0 reads the whole file.
bool readUpTo(
    const QString &path, qint64 maxBytes, QByteArray &bytes, QString *error, bool landPending = true)
{
    if (landPending)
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

bool readAsItStands(const QString &path, QByteArray &bytes, QString *error)
{
    return readUpTo(path, -1, bytes, error, false);
}

namespace {

// The temporary files this process is writing; a stale one of an earlier run is any other.
struct InFlight {
    std::mutex lock;
    QSet<QString> paths;
};
InFlight &inFlight()
{
    static InFlight f;
    return f;
}

// ".<name>.saving-XXXXXX" beside the target: hidden from the desk's listings, which look
// for the file types they know, and named so that what a kill left can be told from any
// file of the operator's.
const QString kSavingMark = QStringLiteral(".saving-");

bool writeAll(int fd, const char *data, qint64 size, int &code)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A short write is no error yet: the next one meets the full disk and says why.
            code = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// A new file of that name, refused when one exists. The descriptor, or -1 with errno set.
int createExclusive(const QString &path, mode_t mode)
{
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

// Copies what is left to read of in into out: 0, or the errno that stopped it.
int copyContents(int in, int out)
{
    std::vector<char> buffer(size_t(256) * 1024);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        int code = 0;
        if (!writeAll(out, buffer.data(), n, code))
            return code;
    }
}

// The file to copy from. Not blocking: a FIFO would wait for a writer; it is then refused
// as no ordinary file.
int openSource(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

int clearStaleTemporaries(const QString &folder)
{
    QDir dir(folder);
    const QStringList stale = dir.entryList({QStringLiteral(".*") + kSavingMark + QStringLiteral("??????")},
        QDir::Files | QDir::Hidden | QDir::System);
    int cleared = 0;
    for (const QString &name : stale) {
        const QString path = dir.filePath(name);
        {
            InFlight &f = inFlight();
            const std::lock_guard guard(f.lock);
            if (f.paths.contains(path))
                continue;
        }
        if (QFile::remove(path))
            ++cleared;
    }
    return cleared;
}

namespace {

// Writes a temporary file beside the target with fill, flushes it and renames it over the
// target. fill returns 0, or the errno that stopped it.
bool replaceThroughTemporary(QString file, const std::function<int(int fd)> &fill, QString *error)
{
    // A link is written through: the file it names is replaced, the link stays.
    if (const QFileInfo info(file); info.isSymLink() && !info.symLinkTarget().isEmpty())
        file = info.symLinkTarget();
    const QFileInfo target(file);
    if (target.isDir()) {
        // Said before anything is written, in the words the desk has always used.
        if (error)
            *error = QStringLiteral("Filename refers to a directory");
        return false;
    }
    const QString folder = target.absolutePath();
    // What an earlier save into this folder left when it was cut off goes now.
    clearStaleTemporaries(folder);
    struct stat old { };
    const bool existed = ::stat(QFile::encodeName(file).constData(), &old) == 0;
    const mode_t mode = existed ? (old.st_mode & 07777) : 0666;
    QString temp;
    int fd = -1;
    int code = 0;
    InFlight &flight = inFlight();
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = folder + QStringLiteral("/.") + target.fileName() + kSavingMark
            + QUuid::createUuid().toString(QUuid::Id128).left(6);
        {
            const std::lock_guard guard(flight.lock);
            flight.paths.insert(temp);
        }
        fd = createExclusive(temp, mode);
        if (fd < 0) {
            code = errno;
            const std::lock_guard guard(flight.lock);
            flight.paths.remove(temp);
            if (code != EEXIST)
                break;
        }
    }
    if (fd < 0) {
        if (error)
            *error = systemReason(code);
        return false;
    }
    const auto done = [&](int failure) {
        if (fd >= 0)
            ::close(fd);
        if (failure != 0) {
            ::unlink(QFile::encodeName(temp).constData());
            if (error)
                *error = systemReason(failure);
        }
        const std::lock_guard guard(flight.lock);
        flight.paths.remove(temp);
        return failure == 0;
    };
    // The mode the file had, whatever the umask made of the new one.
    if (existed)
        ::fchmod(fd, mode);
    if (const int failed = fill(fd); failed != 0)
        return done(failed);
    if (::fsync(fd) != 0)
        return done(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return done(errno);
    // The folder is not flushed here: a save on the GUI thread waits for one flush, not two;
    // the journals that must survive a power cut flush their folders themselves.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(file).constData()) != 0)
        return done(errno);
    return done(0);
}

} // namespace

bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString file = paths::resolve(path);
    flushPendingWrites(file);
    if (refused(FileChange::Write, file, error))
        return false;
    return replaceThroughTemporary(
        file,
        [&](int fd) {
            int code = 0;
            return writeAll(fd, bytes.constData(), bytes.size(), code) ? 0 : code;
        },
        error);
}

bool replaceWithCopy(const QString &from, const QString &to, QString *error)
{
    flushPendingWrites(from);
    flushPendingWrites(to);
    if (refused(FileChange::Write, to, error))
        return false;
    const int in = openSource(from);
    if (in < 0) {
        if (error)
            *error = systemReason(errno);
        return false;
    }
    struct stat st { };
    const bool statted = ::fstat(in, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        const int code = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(in);
        if (error)
            *error = systemReason(code);
        return false;
    }
    const bool ok = replaceThroughTemporary(
        to, [&](int out) { return copyContents(in, out); }, error);
    ::close(in);
    return ok;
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

bool exchangePaths(const QString &a, const QString &b, QString *error)
{
    if (refused(FileChange::Exchange, b, error))
        return false;
    if (::renameat2(AT_FDCWD, QFile::encodeName(a).constData(), AT_FDCWD, QFile::encodeName(b).constData(),
            RENAME_EXCHANGE)
        != 0) {
        if (error)
            *error = systemReason(errno);
        return false;
    }
    return true;
}

bool copyFile(const QString &from, const QString &to, QString *error, bool sync)
{
    flushPendingWrites(from);
    flushPendingWrites(to);
    if (refused(FileChange::Write, to, error))
        return false;
    const auto fail = [&](int code) {
        if (error)
            *error = systemReason(code);
        return false;
    };
    const int in = openSource(from);
    if (in < 0)
        return fail(errno);
    struct stat st { };
    const bool statted = ::fstat(in, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        // Only an ordinary file is copied: a folder, a FIFO or a device is refused.
        const int code = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(in);
        return fail(code);
    }
    const int out = createExclusive(to, st.st_mode & 0777);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        return fail(code);
    }
    // Whatever stops the copy, the half-written copy goes and the reason stays.
    const auto abandon = [&](int code) {
        ::close(in);
        ::close(out);
        ::unlink(QFile::encodeName(to).constData());
        return fail(code);
    };
    if (const int code = copyContents(in, out); code != 0)
        return abandon(code);
    ::fchmod(out, st.st_mode & 0777);
    if (sync && ::fsync(out) != 0)
        return abandon(errno);
    ::close(in);
    if (::close(out) != 0) {
        const int code = errno;
        ::unlink(QFile::encodeName(to).constData());
        return fail(code);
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

void syncFileSystem(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::syncfs(fd);
    ::close(fd);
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
