/*
 * Checks on a real temporary folder how files are saved and copied, including what stays behind
 * when that goes wrong. The tests compare the folder's full listing, hidden names included, with
 * the one expected, so a forgotten temporary file shows up as an extra name. Error texts are
 * compared with the system's own text for the error code.
 */
#include "core/SafeFile.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>

namespace quill::safefile {
namespace {

// Hidden is needed because the temporary names begin with a dot; sorting by name gives a fixed
// order to compare.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

QString reasonOf(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

TEST(SafeFile, ASaveCutOffBeforeItsRenameIsClearedByTheNextSaveIntoThatFolder)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath("Circle.QSH");
    ASSERT_TRUE(writeAtomically(file, "old"));
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // What a kill between the write and the rename leaves, beside the operator's own files
    // whose names only look like a temporary one.
    test::writeFile(QDir(dir.path()).filePath(".Circle.QSH.saving-1a2b3c"), "cut off");
    // The next save of Circle.QSH clears this one as well, though it belongs to another target.
    // Both cleared names have a leading dot and six hexadecimal digits after .saving-, while
    // "toolong" has seven characters and stays.
    test::writeFile(QDir(dir.path()).filePath(".Square.QSH.saving-ffffff"), "cut off too");
    test::writeFile(QDir(dir.path()).filePath("Circle.QSH.backup"), "the operator's");
    test::writeFile(QDir(dir.path()).filePath("Circle.QSH.saving-1a2b3c"), "not hidden: the operator's");
    test::writeFile(QDir(dir.path()).filePath(".Circle.QSH.saving-toolong"), "the operator's");

    QString error;
    ASSERT_TRUE(writeAtomically(file, "new", &error)) << error.toStdString();
    EXPECT_EQ(test::readFile(file), "new");
    EXPECT_EQ(namesIn(dir.path()),
        QStringList(
            {".Circle.QSH.saving-toolong", "Circle.QSH", "Circle.QSH.backup", "Circle.QSH.saving-1a2b3c"}));
    // The mask looks at group read, other read and group write; of these just group read was set
    // on the old file, so the new one must show that alone.
    EXPECT_EQ(QFile::permissions(file) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup),
        QFile::Permissions(QFile::ReadGroup))
        << "the file keeps its mode";
}

TEST(SafeFile, EveryRefusedCopyNamesTheSystemsReasonAndLeavesNoPartialCopy)
{
    QTemporaryDir dir;
    const QString source = QDir(dir.path()).filePath("source");
    const QString taken = QDir(dir.path()).filePath("taken");
    const QString fifo = QDir(dir.path()).filePath("fifo");
    test::writeFile(source, "bytes");
    test::writeFile(taken, "already there");
    // Opening a FIFO for reading normally waits for a writer, so a copy that tried it could hang
    // the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char *what;
        QString from;
        QString to;
        int code;
    } cases[] = {
        {"an existing target", source, taken, EEXIST},
        {"a missing source", QDir(dir.path()).filePath("missing"), QDir(dir.path()).filePath("a"), ENOENT},
        {"a missing folder", source, QDir(dir.path()).filePath("no/such/b"), ENOENT},
        {"a folder", dir.path(), QDir(dir.path()).filePath("c"), EISDIR},
        {"a FIFO", fifo, QDir(dir.path()).filePath("d"), EINVAL},
    };
    const QStringList before = namesIn(dir.path());
    for (const auto &c : cases) {
        for (bool replacing : {false, true}) {
            QString error;
            const bool ok
                = replacing ? replaceWithCopy(c.from, c.to, &error) : copyFile(c.from, c.to, &error);
            if (replacing && c.code == EEXIST) {
                // Replacing an existing file is what replaceWithCopy is for.
                EXPECT_TRUE(ok) << error.toStdString();
                // The replaced file keeps its name, so the listing in before stays right for the
                // remaining cases.
                EXPECT_EQ(test::readFile(taken), "bytes");
                continue;
            }
            EXPECT_FALSE(ok) << c.what;
            EXPECT_EQ(error, reasonOf(c.code)) << c.what << (replacing ? " (replacing)" : "");
            EXPECT_EQ(namesIn(dir.path()), before) << c.what;
        }
    }
    ASSERT_TRUE(copyFile(source, QDir(dir.path()).filePath("copy"), nullptr, true));
    EXPECT_EQ(test::readFile(QDir(dir.path()).filePath("copy")), "bytes");
}

} // namespace
} // namespace quill::safefile
