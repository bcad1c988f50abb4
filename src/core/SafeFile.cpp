#include "core/SafeFile.h"

#include "core/PathHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace quill::safefile {

namespace {

// maxBytes below 0 reads the whole file.
bool readUpTo(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *error)
{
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
    // Unbuffered, so that each write reaches the system and a full disk fails the write
    // that meets it with the system's reason; a buffered file would only fail its final
    // flush, and the reason would be lost in the commit.
    QSaveFile f(paths::resolve(path));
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

QString shownPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QDir::toNativeSeparators(QFileInfo(paths::resolve(path)).absoluteFilePath());
}

} // namespace quill::safefile
