/*
 * Compares test output byte for byte with a stored file, and formats binary data as text fit for
 * such files.
 */
#include "support/Golden.h"

#include <QDir>
#include <QFile>

namespace quill::test {

::testing::AssertionResult matchesGolden(const QString &name, const QByteArray &actual)
{
    const QString dir = qEnvironmentVariable("QUILL_TEST_GOLDEN_DIR");
    if (dir.isEmpty())
        return ::testing::AssertionFailure() << "QUILL_TEST_GOLDEN_DIR is not set";
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    // A golden file that cannot be opened counts as empty, so a new case with output fails and
    // leaves that output in the .actual file.
    QByteArray expected;
    if (f.open(QIODevice::ReadOnly))
        expected = f.readAll();
    if (expected == actual) {
        // A match clears what an earlier failure left behind.
        QFile::remove(path + QStringLiteral(".actual"));
        return ::testing::AssertionSuccess();
    }
    QFile out(path + QStringLiteral(".actual"));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(actual);
    return ::testing::AssertionFailure() << "output differs from " << path.toStdString() << "; see "
                                         << (path + QStringLiteral(".actual")).toStdString();
}

QByteArray hexLines(const QByteArray &bytes)
{
    QByteArray out;
    // Twenty bytes give a line of 16 and a line of 4; no bytes give no line.
    for (qsizetype i = 0; i < bytes.size(); i += 16)
        out += bytes.mid(i, 16).toHex(' ') + '\n';
    return out;
}

} // namespace quill::test
