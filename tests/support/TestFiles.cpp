/*
 * Writes, reads and snapshots files for tests. A snapshot takes each file through readFile, so one
 * that cannot be opened stands in the tree with empty bytes, just as an empty file does.
 */
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace quill::test {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT returns from this function only; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

FileTree filesBelow(const QString &folder)
{
    FileTree files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = readFile(path);
    }
    return files;
}

std::string describeTree(const FileTree &tree)
{
    std::string out;
    for (const auto &[path, bytes] : tree) {
        QByteArray start = bytes.left(80);
        // Keeps each file on one line: a, CR, LF, b comes out as "a |b".
        start.replace('\r', ' ').replace('\n', '|');
        out += path.toStdString() + ": " + start.toStdString() + "\n";
    }
    return out;
}

} // namespace quill::test
