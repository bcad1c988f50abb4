#include "maintenance/model/BackupRunner.h"

#include "support/FileFaults.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quill::backup {
namespace {

using test::FileTree;
// The tree as text, one file a line, so that a difference reads as one.
std::string filesBelow(const QString &folder)
{
    return test::describeTree(test::filesBelow(folder));
}
using test::writeFile;

// A program folder with show "Club" and everything a backup must leave out beside it, and
// a drive root to back up to.
class BackupRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program_ = QDir(base_.path()).filePath(QStringLiteral("program"));
        drive_ = QDir(base_.path()).filePath(QStringLiteral("drive"));
        QDir().mkpath(drive_);
        const std::map<QString, QByteArray> files = {
            {"quillmora.ini", "[Startup]\r\nShow=Club\r\n"},
            {"Sequences/Club/Page1/Intro.QSQ", QByteArray(300, 'a')},
            {"Sequences/Club/Page2/Outro.QSQ", QByteArray(200, 'b')},
            {"Sequences/Other/Page1/x.QSQ", "other show"},
            {"Configurations/Club.QCF", QByteArray(1000, 'c')},
            {"Configurations/Other.QCF", "other show file"},
            {"Palettes/Club/colours.QPL", "palette"},
            {"Shapes/circle.shp", "circle"},
            {"RGB/led.rgb", "rgb"},
            {"images/RGB/wheel.bmp", "wheel"}, // the program folder spells it in lower case
            {"images/Fixture Icons/par.bmp", "par"},
            {"images/Backgrounds/stage.jpg", "not backed up"},
            {"Fixtures/par.QFX", "profile"},
            {"Web/index.html", "web page"},
        };
        for (const auto &[path, bytes] : files)
            writeFile(in(path), bytes);
    }
    QString in(const QString &relative) const { return QDir(program_).filePath(relative); }
    QString backupOf(const QString &show) const
    {
        return QDir(drive_).filePath(QStringLiteral("QuillmoraBackup/") + show);
    }

    QTemporaryDir base_;
    QString program_;
    QString drive_;
};

TEST_F(BackupRunnerTest, TheBackupTreeMirrorsTheShowsPartOfTheProgramFolder)
{
    QStringList steps;
    int lastDone = 0, lastTotal = 0;
    const Outcome out = backupShow(program_, drive_, QStringLiteral("Club"),
        {[&](const QString &t) { steps << t; },
            [&](int done, int total) {
                lastDone = done;
                lastTotal = total;
            }});
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_TRUE(out.notes.isEmpty()) << out.notes.join('\n').toStdString();
    const FileTree expected = {
        {"quillmora.ini", "[Startup]\r\nShow=Club\r\n"},
        {"Sequences/Club/Page1/Intro.QSQ", QByteArray(300, 'a')},
        {"Sequences/Club/Page2/Outro.QSQ", QByteArray(200, 'b')},
        {"Configurations/Club.QCF", QByteArray(1000, 'c')},
        {"Palettes/Club/colours.QPL", "palette"},
        {"Shapes/circle.shp", "circle"},
        {"RGB/led.rgb", "rgb"},
        {"Images/RGB/wheel.bmp", "wheel"},
        {"Images/Fixture Icons/par.bmp", "par"},
    };
    EXPECT_EQ(filesBelow(backupOf("Club")), test::describeTree(expected));
    EXPECT_EQ(QDir(QDir(drive_).filePath("QuillmoraBackup"))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList {"Club"})
        << "no partial folder left beside it";
    EXPECT_EQ(steps,
        QStringList({" Deleting Existing Backup Please Wait...", "Backing up Sequence files Please Wait...",
            "Backing up Palettes Files Please Wait...", "Backing up Images Files Please Wait..."}));
    EXPECT_EQ(out.filesCopied, 9);
    EXPECT_EQ(lastDone, 9);
    EXPECT_EQ(lastTotal, 9);
    EXPECT_EQ(backupResultText(out, "Club"), QStringLiteral("Backup was successful."));
}

TEST_F(BackupRunnerTest, ASecondBackupReplacesOnlyThatShowsFolder)
{
    ASSERT_TRUE(backupShow(program_, drive_, "Club").ok);
    ASSERT_TRUE(backupShow(program_, drive_, "Other").ok);
    const std::string other = filesBelow(backupOf("Other"));
    QFile::remove(in("Sequences/Club/Page2/Outro.QSQ"));
    writeFile(in("Sequences/Club/Page3/New.QSQ"), "new");
    ASSERT_TRUE(backupShow(program_, drive_, "Club").ok);
    const FileTree club = test::filesBelow(backupOf("Club"));
    EXPECT_EQ(club.count("Sequences/Club/Page2/Outro.QSQ"), 0u) << "only the second backup's files";
    EXPECT_EQ(club.at("Sequences/Club/Page3/New.QSQ"), "new");
    EXPECT_EQ(filesBelow(backupOf("Other")), other);
}

TEST_F(BackupRunnerTest, AShowWithoutPalettesIsBackedUpAndTheGapNamed)
{
    QDir(in("Palettes/Club")).removeRecursively();
    const Outcome out = backupShow(program_, drive_, "Club");
    ASSERT_TRUE(out.ok);
    ASSERT_EQ(out.notes.size(), 1);
    EXPECT_TRUE(out.notes[0].contains("Palettes")) << out.notes[0].toStdString();
    EXPECT_EQ(test::filesBelow(backupOf("Club")).at("Images/RGB/wheel.bmp"), "wheel")
        << "the later steps still ran";
    EXPECT_NE(backupResultText(out, "Club"), QStringLiteral("Backup was successful."));
}

TEST_F(BackupRunnerTest, AFailureHalfWayLeavesTheOldBackup)
{
    ASSERT_TRUE(backupShow(program_, drive_, "Club").ok);
    const std::string before = filesBelow(QDir(drive_).filePath("QuillmoraBackup"));
    writeFile(in("Shapes/square.shp"), "square");
    {
        test::FileFaults faults;
        faults.fullDisk(4);
        const Outcome out = backupShow(program_, drive_, "Club");
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.error.contains("No space left on device")) << out.error.toStdString();
        EXPECT_TRUE(backupResultText(out, "Club").startsWith("The backup failed: "));
    }
    EXPECT_EQ(filesBelow(QDir(drive_).filePath("QuillmoraBackup")), before)
        << "old backup whole, no partial copy";
}

TEST_F(BackupRunnerTest, NamesThatWouldReachOtherBackupsAreRefused)
{
    ASSERT_TRUE(backupShow(program_, drive_, "Other").ok);
    const std::string before = filesBelow(drive_);
    for (const char *name : {"", " ", ".", "..", "a/b", "..\\x", "Club/../Other"}) {
        const Outcome out = backupShow(program_, drive_, QString::fromUtf8(name));
        EXPECT_FALSE(out.ok) << name;
        EXPECT_EQ(filesBelow(drive_), before) << name;
    }
    EXPECT_TRUE(isUsableShowName("Club.2012"));
}

TEST_F(BackupRunnerTest, ARestoreMergesTheBackupBackByteForByte)
{
    ASSERT_TRUE(backupShow(program_, drive_, "Club").ok);
    const FileTree original = test::filesBelow(program_);
    // The show changed since: a page edited, a page added, the settings changed.
    writeFile(in("Sequences/Club/Page1/Intro.QSQ"), "edited");
    writeFile(in("Sequences/Club/Page9/Added.QSQ"), "added since");
    writeFile(in("quillmora.ini"), "[Startup]\r\nShow=Other\r\n");
    writeFile(in("Shapes/extra.shp"), "a shape of another show");
    QString showFile;
    const Outcome out = restoreShow(backupOf("Club"), program_, &showFile);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_TRUE(out.notes.isEmpty()) << out.notes.join('\n').toStdString();
    EXPECT_EQ(showFile, in("Configurations/Club.QCF"));
    FileTree expected = original;
    // The shared folders are merged, the show's sequence folder replaced whole.
    expected["Shapes/extra.shp"] = "a shape of another show";
    EXPECT_EQ(filesBelow(program_), test::describeTree(expected));
}

TEST_F(BackupRunnerTest, AHostileBackupRestoresNothingOutsideTheListedEntries)
{
    ASSERT_TRUE(backupShow(program_, drive_, "Club").ok);
    const QString b = backupOf("Club");
    QTemporaryDir elsewhere;
    writeFile(QDir(elsewhere.path()).filePath("secret"), "outside");
    QFile::link(QDir(elsewhere.path()).filePath("secret"), QDir(b).filePath("Shapes/link.shp"));
    QDir(QDir(b).filePath("Palettes/Club")).removeRecursively();
    QFile::link(elsewhere.path(), QDir(b).filePath("Palettes/Club"));
    writeFile(QDir(b).filePath("RGB/tool"), "plain text but marked executable");
    QFile::setPermissions(
        QDir(b).filePath("RGB/tool"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(QDir(b).filePath("RGB/setup.exe"), QByteArray("MZ\x90\x00", 4) + "program");
    writeFile(QDir(b).filePath("Shapes/elf.shp"),
        QByteArray("\x7f"
                   "ELF")
            + "binary");
    writeFile(QDir(b).filePath("Web/index.html"), "replaced web page");
    writeFile(QDir(b).filePath("quillmora"), "replaced program");
    writeFile(QDir(b).filePath("Fixtures/par.QFX"), "replaced profile");
    writeFile(QDir(b).filePath("Images/Backgrounds/stage.jpg"), "replaced image");

    const std::string before = filesBelow(program_);
    const Outcome out = restoreShow(b, program_);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(filesBelow(program_), before);
    const QString notes = out.notes.join('\n');
    for (const char *named : {"Shapes/link.shp", "Palettes/Club", "RGB/tool", "RGB/setup.exe",
             "Shapes/elf.shp", "Web", "quillmora", "Fixtures"})
        EXPECT_TRUE(notes.contains(QLatin1String(named))) << named << " not named in:\n"
                                                          << notes.toStdString();
    EXPECT_EQ(test::readFile(QDir(elsewhere.path()).filePath("secret")), "outside");
}

TEST_F(BackupRunnerTest, AFailedRestoreLeavesTheShowAsItWas)
{
    ASSERT_TRUE(backupShow(program_, drive_, "Club").ok);
    writeFile(in("Sequences/Club/Page1/Intro.QSQ"), "the show as it is now");
    writeFile(in("quillmora.ini"), "now");
    const std::string before = filesBelow(program_);
    {
        // Every change inside Shapes fails: the sequences and settings were already
        // replaced by then, and go back.
        test::FileFaults faults;
        faults.readOnly(in("Shapes"));
        const Outcome out = restoreShow(backupOf("Club"), program_);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.error.contains("Permission denied")) << out.error.toStdString();
        EXPECT_TRUE(restoreResultText(out).startsWith("Error Finding Backup Files : Restore : "));
    }
    EXPECT_EQ(filesBelow(program_), before);

    // A folder where the backup has a file fails the same way, before anything is lost.
    QFile::remove(in("Shapes/circle.shp"));
    QDir().mkpath(in("Shapes/circle.shp"));
    const std::string withFolder = filesBelow(program_);
    EXPECT_FALSE(restoreShow(backupOf("Club"), program_).ok);
    EXPECT_EQ(filesBelow(program_), withFolder);
    EXPECT_TRUE(QFileInfo(in("Shapes/circle.shp")).isDir());
}

TEST(BackupFolders, OnlyAShowFolderDirectlyInABackupFolderAtTheDrivesRootIsRestorable)
{
    QTemporaryDir drive;
    for (const char *f : {"QuillmoraBackup/Club", "VeskoBackup/Old", "OrvelleDMXBackup/Older",
             "Old/QuillmoraBackup/Club", "QuillmoraBackup/Club.2012", "Elsewhere/Club"})
        QDir().mkpath(QDir(drive.path()).filePath(f));
    const struct {
        const char *chosen;
        bool restorable;
    } cases[] = {
        {"QuillmoraBackup/Club", true},
        {"VeskoBackup/Old", true},
        {"OrvelleDMXBackup/Older", true},
        {"QuillmoraBackup/Club.2012", true},
        {"QuillmoraBackup", false},
        {"", false},
        {"Old/QuillmoraBackup/Club", false},
        {"Elsewhere/Club", false},
        {"QuillmoraBackup/Missing", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isRestorableShowFolder(QDir(drive.path()).filePath(c.chosen), drive.path()), c.restorable)
            << c.chosen;
}

} // namespace
} // namespace quill::backup
