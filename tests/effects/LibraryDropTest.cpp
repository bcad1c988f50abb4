/*
 * Copies picture files into a library folder below a temporary directory and checks both the
 * answer and what the folder holds afterwards. dropIntoLibrary() answers with an empty string on
 * success and with the reason otherwise, so the tests compare that text directly. The picture's
 * content is read back, and the folder's listing must show that picture and nothing else, whether
 * the drop succeeded or was refused.
 */
#include "effects/matrix/model/LibraryDrop.h"

#include "support/FileFaults.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quill::matrix {
namespace {

class LibraryDropTest : public ::testing::Test {
protected:
    QString at(const QString &relative) const { return QDir(base_.path()).filePath(relative); }
    QStringList library() const
    {
        // Hidden entries are listed because a partial copy has a name starting with a dot and
        // would otherwise go unnoticed.
        return QDir(at("images/MatrixImages"))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    QTemporaryDir base_;
};

TEST_F(LibraryDropTest, ADropReplacesThePictureOfItsNameAndClearsWhatACutOffDropLeft)
{
    test::writeFile(at("images/MatrixImages/pic.gif"), "the old picture");
    // A drop the desk was killed in the middle of.
    test::writeFile(at("images/MatrixImages/.pic.gif.saving-0a1b2c"), "half a pic");
    test::writeFile(at("dropped/pic.gif"), "the new picture");
    EXPECT_EQ(dropIntoLibrary(at("dropped/pic.gif"), at("images/MatrixImages")), QString());
    EXPECT_EQ(test::readFile(at("images/MatrixImages/pic.gif")), "the new picture");
    EXPECT_EQ(library(), QStringList {"pic.gif"});
    // Into a library not made yet.
    EXPECT_EQ(dropIntoLibrary(at("dropped/pic.gif"), at("images/MatrixGIFs")), QString());
    EXPECT_EQ(test::readFile(at("images/MatrixGIFs/pic.gif")), "the new picture");
}

TEST_F(LibraryDropTest, ARefusedDropSaysWhyAndKeepsTheOldPicture)
{
    // Written once for all the cases: each must leave it as it was, so the next one starts from
    // the same library.
    test::writeFile(at("images/MatrixImages/pic.gif"), "the old picture");
    test::writeFile(at("dropped/pic.gif"), "the new picture");
    QDir().mkpath(at("dropped/folder.gif"));
    const struct {
        const char *what;
        const char *file;
        bool fullDisk;
        bool readOnly;
        const char *reason;
    } cases[] = {
        {"a full disk", "dropped/pic.gif", true, false, "No space left on device"},
        {"a read-only library", "dropped/pic.gif", false, true, "Permission denied"},
        {"a folder dropped", "dropped/folder.gif", false, false, "Path/File access error"},
        {"a file gone meanwhile", "dropped/gone.gif", false, false, "Path/File access error"},
    };
    for (const auto &c : cases) {
        // Made anew for each case and destroyed at its end, before the next case sets its own
        // faults.
        test::FileFaults faults;
        if (c.fullDisk)
            faults.fullDisk();
        if (c.readOnly)
            faults.readOnly(at("images/MatrixImages"));
        EXPECT_EQ(dropIntoLibrary(at(c.file), at("images/MatrixImages")), QString::fromUtf8(c.reason))
            << c.what;
        EXPECT_EQ(test::readFile(at("images/MatrixImages/pic.gif")), "the old picture") << c.what;
        EXPECT_EQ(library(), QStringList {"pic.gif"}) << c.what;
    }
}

} // namespace
} // namespace quill::matrix
