#include "maintenance/model/BackupRunner.h"

#include "support/FileFaults.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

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

TEST_F(BackupRunnerTest, AFolderTheShowNeverHadIsNoLossButWhatCannotBeCopiedIsNamed)
{
    // No palettes yet: nothing is missing from the backup.
    QDir(in("Palettes/Club")).removeRecursively();
    Outcome out = backupShow(program_, drive_, "Club");
    ASSERT_TRUE(out.ok);
    EXPECT_TRUE(out.notes.isEmpty()) << out.notes.join('\n').toStdString();
    EXPECT_EQ(test::filesBelow(backupOf("Club")).at("Images/RGB/wheel.bmp"), "wheel")
        << "the later steps still ran";
    EXPECT_EQ(backupResultText(out, "Club"), QStringLiteral("Backup was successful."));

    // A FIFO, a socket and a device node are left out, each named for what it is.
    ASSERT_EQ(::mkfifo(QFile::encodeName(in("Shapes/pipe")).constData(), 0600), 0);
    ASSERT_EQ(::mknod(QFile::encodeName(in("RGB/null")).constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(in("images/RGB/sock"));
    ASSERT_LT(size_t(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    out = backupShow(program_, drive_, "Club");
    ::close(sock);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(out.notes,
        QStringList({"Shapes/pipe is a FIFO and was left out", "RGB/null is a device and was left out",
            "images/RGB/sock is a socket and was left out"}));
    EXPECT_TRUE(backupResultText(out, "Club").contains("RGB/null is a device"));
    EXPECT_EQ(test::filesBelow(backupOf("Club")).count("Shapes/pipe"), 0u);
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

// The program folder's tree put back as it was, for the next case of a table.
void resetTree(const QString &folder, const FileTree &tree)
{
    QDir(folder).removeRecursively();
    for (const auto &[path, bytes] : tree)
        writeFile(QDir(folder).filePath(path), bytes);
}

// What a cut-off restore or backup may leave at the top of a folder.
QStringList litterIn(const QString &folder)
{
    return QDir(folder).entryList(
        {".restore-*", ".replaced-*", ".partial-*", ".old-*", ".swap-*", "*.journal*"},
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Runs an operation stopped dead at its first file change, then at its second, and so on
// until it runs through, as kills at every moment would stop it; after each stop found()
// is what the next start finds. How often that was the old copy and how often the new
// one; anything else fails the test.
struct Stops {
    int olds = 0;
    int news = 0;
};
Stops stopAtEachChange(const std::function<void(int change)> &runStoppedAt,
    const std::function<FileTree()> &found, const FileTree &oldTree, const FileTree &newTree)
{
    Stops stops;
    bool ranThrough = false;
    for (int k = 1; !ranThrough && k < 400; ++k) {
        SCOPED_TRACE(testing::Message() << "stopped at change " << k);
        try {
            runStoppedAt(k);
            ranThrough = true;
        } catch (const test::FileFaults::Stopped &) {
        }
        const FileTree now = found();
        if (now == oldTree)
            ++stops.olds;
        else if (now == newTree)
            ++stops.news;
        else
            ADD_FAILURE() << "neither the old copy nor the new one:\n" << test::describeTree(now);
    }
    EXPECT_TRUE(ranThrough);
    return stops;
}

// A restore stopped dead at each of its file changes in turn, as a kill would stop it, with
// the next start's recovery after each: the program folder then holds the old show or the
// restored one, whole, and nothing of the restore beside them. Also when a piece fails to go
// in and the restore is taking itself back when it is stopped.
TEST_F(BackupRunnerTest, ARestoreStoppedAtAnyFileChangeIsFinishedOrTakenBackWholeByTheNextStart)
{
    ASSERT_TRUE(backupShow(program_, drive_, "Club").ok);
    // The show as it is now, changed since the backup in every kind of piece.
    writeFile(in("Sequences/Club/Page1/Intro.QSQ"), "edited since");
    writeFile(in("Sequences/Club/Page9/Added.QSQ"), "added since");
    writeFile(in("Palettes/Club/colours.QPL"), "palette since");
    writeFile(in("quillmora.ini"), "[Startup]\r\nShow=Other\r\n");
    writeFile(in("Configurations/Club.QCF"), "show file since");
    writeFile(in("Shapes/circle.shp"), "circle since");
    const FileTree oldTree = test::filesBelow(program_);
    ASSERT_TRUE(restoreShow(backupOf("Club"), program_).ok);
    const FileTree newTree = test::filesBelow(program_);
    ASSERT_NE(oldTree, newTree);

    for (const bool shapesRefused : {false, true}) {
        SCOPED_TRACE(shapesRefused ? "Shapes refused" : "");
        const Stops stops = stopAtEachChange(
            [&](int k) {
                resetTree(program_, oldTree);
                test::FileFaults faults;
                if (shapesRefused)
                    faults.readOnly(in("Shapes"));
                faults.stopAt(k);
                const Outcome out = restoreShow(backupOf("Club"), program_);
                EXPECT_EQ(out.ok, !shapesRefused) << out.error.toStdString();
            },
            [&] {
                // The next start.
                const RestoreRecovery recovered = recoverRestore(program_);
                EXPECT_NE(recovered.outcome, RestoreRecovery::Stuck) << recovered.message.toStdString();
                EXPECT_TRUE(litterIn(program_).isEmpty()) << litterIn(program_).join(' ').toStdString();
                return test::filesBelow(program_);
            },
            oldTree, newTree);
        EXPECT_GT(stops.olds, 5);
        // Stopped once its journal is written, a restore is finished by the next start
        // (which no longer refuses the shapes).
        EXPECT_GT(stops.news, 3);
    }
}

// What older desks and restores cut off before their journal left in the program folder:
// the staging copy goes, and a piece moved aside whose place is empty goes back to it.
TEST_F(BackupRunnerTest, TheNextStartClearsWhatARestoreWithoutAJournalLeft)
{
    const FileTree before = test::filesBelow(program_);
    writeFile(in(".restore-0123456789ab/Sequences/Club/Page1/Intro.QSQ"), "half a copy");
    // The show's sequences moved aside, the new ones never put in.
    ASSERT_TRUE(QDir().mkpath(in(".replaced-0123456789ab/Sequences")));
    ASSERT_TRUE(QDir().rename(in("Sequences/Club"), in(".replaced-0123456789ab/Sequences/Club")));
    writeFile(in(".replaced-0123456789ab/quillmora.ini"), "an older copy of the settings");
    const RestoreRecovery r = recoverRestore(program_);
    EXPECT_EQ(r.outcome, RestoreRecovery::None);
    EXPECT_EQ(filesBelow(program_), test::describeTree(before));
    EXPECT_TRUE(litterIn(program_).isEmpty());
}

// A backup stopped dead at each of its file changes, on a drive that swaps two folders in one
// step and on one that cannot (two renames): the restore window then finds a whole backup
// under the show's name, the old one or the new one, and the next backup clears the rest.
TEST_F(BackupRunnerTest, ABackupStoppedAtAnyFileChangeLeavesTheOldBackupOrTheNewOneUnderTheShowsName)
{
    ASSERT_TRUE(backupShow(program_, drive_, "Club").ok);
    const FileTree oldBackup = test::filesBelow(backupOf("Club"));
    writeFile(in("Sequences/Club/Page3/New.QSQ"), "new since");
    writeFile(in("Shapes/circle.shp"), "circle since");
    const QString root = QDir(drive_).filePath("QuillmoraBackup");
    const auto resetDrive = [&] {
        resetTree(backupOf("Club"), oldBackup);
        for (const QString &name : litterIn(root)) {
            QDir(QDir(root).filePath(name)).removeRecursively();
            QFile::remove(QDir(root).filePath(name));
        }
    };
    ASSERT_TRUE(backupShow(program_, drive_, "Club").ok);
    const FileTree newBackup = test::filesBelow(backupOf("Club"));
    ASSERT_NE(oldBackup, newBackup);

    for (const bool oneStepSwap : {true, false}) {
        SCOPED_TRACE(oneStepSwap ? "" : "two renames");
        const Stops stops = stopAtEachChange(
            [&](int k) {
                resetDrive();
                int changes = 0;
                safefile::setFaultHook([&](safefile::FileChange change, const QString &) {
                    if (++changes == k)
                        throw test::FileFaults::Stopped();
                    // A FAT stick cannot swap two folders.
                    return change == safefile::FileChange::Exchange && !oneStepSwap
                        ? QStringLiteral("Invalid argument")
                        : QString();
                });
                struct HookOff {
                    ~HookOff() { safefile::setFaultHook(nullptr); }
                } off;
                EXPECT_TRUE(backupShow(program_, drive_, "Club").ok);
            },
            [&] {
                // The restore window, listing the backup folder, finds it whole; the next
                // backup leaves it so and clears the rest.
                finishInterruptedBackups(root, false);
                const FileTree found = test::filesBelow(backupOf("Club"));
                finishInterruptedBackups(root, true);
                EXPECT_EQ(test::filesBelow(backupOf("Club")), found);
                EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                    QStringList {"Club"});
                return found;
            },
            oldBackup, newBackup);
        EXPECT_GT(stops.olds, 5);
        EXPECT_GE(stops.news, 1);
    }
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
