/*
 * Runs the show backup against a desk with one small show and looks at the copies, the messages
 * and the return value. The fixture writes a show file Gig.QCF and its ini entry, and some tests
 * add sequence and pilot files whose paths are listed in the desk state. Copies belong below
 * Backup/Gig in the same folders as in the program folder. The last test checks confinedPath
 * alone, which turns a stored path into one below a root or into an empty string.
 */
#include "show/ShowBackup.h"

#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "programming/Main.h"
#include "support/DeskFixture.h"

#include "support/TestFiles.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace quill;
using test::readFile;
using test::writeFile;

namespace {

const QString kSuccess = QStringLiteral("Backup was successful.  Refer to help file to restore back ups.");

class ShowBackupTest : public test::DeskFixture {
protected:
    // The base setup comes first, since the lines below use its desk and program folder. The show
    // name Gig becomes the folder below Backup, while the file name Gig.QCF is looked up in
    // Configurations.
    void SetUp() override
    {
        DeskFixture::SetUp();
        int32_t c = DeskState::kUniverseSize;
        Main::instance().redimForMoreUniverses(c);
        desk().showFileName = QStringLiteral("Gig.QCF");
        desk().currentShowName = QStringLiteral("Gig");
        writeFile(programPath(QStringLiteral("Configurations/Gig.QCF")), QByteArray("show"));
        miscGlobalFunctions::writeIniString(
            iniPath(), QStringLiteral("StartupConfig"), QStringLiteral("File"), QStringLiteral("Gig.QCF"));
    }
    QString backup(const QString &relative) const
    {
        return programPath(QStringLiteral("Backup/Gig/") + relative);
    }
    // Every file below the folder, relative to it.
    static QStringList filesBelow(const QString &folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(folder).relativeFilePath(it.next()));
        // QDirIterator gives no fixed order, so the list is sorted before it is compared.
        files.sort();
        return files;
    }
};

TEST_F(ShowBackupTest, ShowWithoutListedFilesBacksUpTheShowFileAndTheSettings)
{
    // With false the success is announced, so one answer is needed; the later test's call with
    // true succeeds without a message.
    dialogs().ok();
    EXPECT_TRUE(showbackup::backUpConfiguration(false));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {kSuccess});
    EXPECT_EQ(filesBelow(programPath(QStringLiteral("Backup"))),
        (QStringList {QStringLiteral("Gig/Configurations/Gig.QCF"), QStringLiteral("Gig/quillmora.ini")}));
    EXPECT_EQ(readFile(backup(QStringLiteral("Configurations/Gig.QCF"))), QByteArray("show"));
}

TEST_F(ShowBackupTest, ListedSequencesAndConfigurationsAreCopiedWithTheirWholeFolderChain)
{
    DeskState &d = desk();
    // Blanks at the ends are cut and backslashes become folder separators: this entry is read from
    // Sequences/Gig/Page 1/Intro/Chase.QSQ and copied to the same chain below Backup/Gig.
    d.shortcutSequencePath[4] = QStringLiteral(" Gig\\Page 1\\Intro\\Chase.QSQ ");
    d.shortcutSequencePath[9] = QStringLiteral("Gig\\Page 2\\Outro.QSQ");
    // Pilot entries are looked up in Configurations, not in Sequences.
    d.pilotConfigPath[2] = QStringLiteral("Wash.DPC");
    writeFile(programPath(QStringLiteral("Sequences/Gig/Page 1/Intro/Chase.QSQ")), QByteArray("chase"));
    writeFile(programPath(QStringLiteral("Sequences/Gig/Page 2/Outro.QSQ")), QByteArray("outro"));
    writeFile(programPath(QStringLiteral("Configurations/Wash.DPC")), QByteArray("wash"));

    EXPECT_TRUE(showbackup::backUpConfiguration(true));
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_EQ(readFile(backup(QStringLiteral("Sequences/Gig/Page 1/Intro/Chase.QSQ"))), QByteArray("chase"));
    EXPECT_EQ(readFile(backup(QStringLiteral("Sequences/Gig/Page 2/Outro.QSQ"))), QByteArray("outro"));
    EXPECT_EQ(readFile(backup(QStringLiteral("Configurations/Wash.DPC"))), QByteArray("wash"));
}

// Paths from the show file that would leave the backup (or read from outside the desk's
// folders) are not copied; they and missing files are reported instead of the success.
TEST_F(ShowBackupTest, PathsThatLeaveTheBackupAndMissingFilesAreReported)
{
    QTemporaryDir outside;
    writeFile(QDir(outside.path()).filePath(QStringLiteral("secret.txt")), QByteArray("secret"));
    DeskState &d = desk();
    // From Backup/Gig/Sequences three steps up lead to the program folder, so followed literally
    // this entry would write escape.QSQ there; that is why the test looks for that path below.
    d.shortcutSequencePath[1] = QStringLiteral("..\\..\\..\\escape.QSQ");
    d.shortcutSequencePath[2] = QDir(outside.path()).filePath(QStringLiteral("secret.txt"));
    d.shortcutSequencePath[3] = QStringLiteral("Gig\\Page 1\\Missing.QSQ");
    d.pilotConfigPath[1] = QStringLiteral("..\\quillmora.ini");
    d.pilotConfigPath[2] = QStringLiteral("C:\\Windows\\win.ini");
    dialogs().ok();

    // The bad entries make the result false, but the show file and the settings are still copied,
    // as the listing below shows.
    EXPECT_FALSE(showbackup::backUpConfiguration(false));
    ASSERT_EQ(dialogs().messages().size(), 1u);
    const QString report = dialogs().messages()[0];
    EXPECT_TRUE(
        report.startsWith(QStringLiteral("Backup was not complete. These files could not be copied: ")));
    for (const QString &listed : {QStringLiteral("escape.QSQ"), QStringLiteral("secret.txt"),
             QStringLiteral("Missing.QSQ"), QStringLiteral("..\\quillmora.ini"), QStringLiteral("win.ini")})
        EXPECT_TRUE(report.contains(listed)) << listed.toStdString();
    // Nothing was written beside the show's backup folder or outside the program folder.
    EXPECT_EQ(filesBelow(programPath(QStringLiteral("Backup"))),
        (QStringList {QStringLiteral("Gig/Configurations/Gig.QCF"), QStringLiteral("Gig/quillmora.ini")}));
    EXPECT_FALSE(QFileInfo::exists(programPath(QStringLiteral("escape.QSQ"))));
    EXPECT_EQ(filesBelow(outside.path()), QStringList {QStringLiteral("secret.txt")});
}

TEST_F(ShowBackupTest, MissingShowFileStopsTheBackupWithItsMessage)
{
    // The listed sequence exists, so an empty Backup folder shows that a missing show file ends
    // the run without leaving any copy.
    QFile::remove(programPath(QStringLiteral("Configurations/Gig.QCF")));
    desk().shortcutSequencePath[1] = QStringLiteral("Gig\\Page 1\\Chase.QSQ");
    writeFile(programPath(QStringLiteral("Sequences/Gig/Page 1/Chase.QSQ")), QByteArray("chase"));
    dialogs().ok();

    EXPECT_FALSE(showbackup::backUpConfiguration(false));
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Error during back up process. ")));
    EXPECT_TRUE(dialogs().messages()[0].contains(QStringLiteral("Gig.QCF")));
    EXPECT_TRUE(filesBelow(programPath(QStringLiteral("Backup"))).isEmpty());
}

TEST_F(ShowBackupTest, ShowNameThatIsNoFolderNameGetsNoBackup)
{
    // Backup/.. would be the program folder itself, so such a name cannot serve as the backup's
    // folder.
    desk().currentShowName = QStringLiteral("..");
    dialogs().ok();
    EXPECT_FALSE(showbackup::backUpConfiguration(false));
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Error during back up process. ")));
    EXPECT_TRUE(filesBelow(programPath(QStringLiteral("Backup"))).isEmpty());
}

TEST(ConfinedPathTest, StaysBelowItsRoot)
{
    const QString root = QStringLiteral("/desk/Backup/Gig/Sequences");
    struct Case {
        const char *stored;
        const char *expected;
    };
    // Only the end result counts: Gig\..\Other steps back inside the root and is accepted, while
    // Gig\..\.. goes one above it and is refused. The root itself (a dot or blanks) is refused
    // too, since a file has to lie below it. Absolute paths and drive letters give an empty
    // result.
    const Case cases[] = {
        {"Gig\\Page 1\\Chase.QSQ", "/desk/Backup/Gig/Sequences/Gig/Page 1/Chase.QSQ"},
        {"  Chase.QSQ  ", "/desk/Backup/Gig/Sequences/Chase.QSQ"},
        {"Gig\\..\\Other\\Chase.QSQ", "/desk/Backup/Gig/Sequences/Other/Chase.QSQ"},
        {"..\\Chase.QSQ", ""},
        {"Gig\\..\\..\\Chase.QSQ", ""},
        {"/etc/passwd", ""},
        {"\\etc\\passwd", ""},
        {"C:\\Chase.QSQ", ""},
        {"..", ""},
        {".", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(showbackup::confinedPath(root, QString::fromUtf8(c.stored)), QString::fromUtf8(c.expected))
            << c.stored;
}

} // namespace
