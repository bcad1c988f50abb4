/*
 * Checks scripted dialogs, the program's folders, the lookup of stored paths and atomic file
 * writes. Dialog tests queue answers on the fixture's dialogs() and then ask through
 * quill::dialogs(), which has to reach the same script. The file tests work on real files under
 * programFolder().
 */
#include "core/PathHelper.h"
#include "core/SafeFile.h"
#include "platform/model/ProgramFolder.h"
#include "support/CoreDeskFixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest-spi.h>

using namespace quill;

class PlatformServicesTest : public test::CoreDeskFixture { };

TEST_F(PlatformServicesTest, ScriptedDialogsAnswerInOrderAndRecordTexts)
{
    // Each dialog takes the next answer, so the calls below must come in this order and kind:
    // message box, input box, file dialog.
    dialogs().answer(DialogAnswer::Yes).text(QStringLiteral("Spot 1")).cancelFile();
    EXPECT_EQ(quill::dialogs().messageBox(
                  QStringLiteral("Save?"), MsgButtons::YesNoCancel, QStringLiteral("Save File?")),
        DialogAnswer::Yes);
    EXPECT_EQ(quill::dialogs().inputBox(QStringLiteral("Name")), QStringLiteral("Spot 1"));
    EXPECT_EQ(quill::dialogs().openFile({QStringLiteral("Load Show"), {}, {}, {}, {}, false}), std::nullopt);
    ASSERT_EQ(dialogs().shown().size(), 3u);
    EXPECT_EQ(dialogs().shown()[0].title, QStringLiteral("Save File?"));
    EXPECT_EQ(dialogs().shown()[1].title, kProgramTitle); // no title of its own
    // Holds message box texts only, so one entry stands against three dialogs shown.
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {QStringLiteral("Save?")});
}

TEST_F(PlatformServicesTest, AnUnscriptedDialogFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(showMessage(QStringLiteral("Nobody expects this")), "Unscripted message box");
    dialogs().text(QStringLiteral("x"));
    EXPECT_NONFATAL_FAILURE(showMessage(QStringLiteral("Wrong kind")), "script expected a input box");
    // The message box of the wrong kind did not use up the queued text, so the input box still
    // gets it.
    EXPECT_EQ(quill::dialogs().inputBox(QStringLiteral("p")), QStringLiteral("x"));
}

TEST_F(PlatformServicesTest, FirstStartCreatesTheDesksFolders)
{
    QDir root(programFolder());
    for (const QString &f : programSubfolders()) {
        // rmdir removes only an empty folder, so this also needs the fixture to have made each one
        // and left it empty.
        ASSERT_TRUE(root.rmdir(f)) << f.toStdString();
    }
    // A folder already there in another case serves.
    ASSERT_TRUE(root.mkdir(QStringLiteral("Images")));
    ASSERT_TRUE(ensureProgramFolders());
    for (const QString &f : programSubfolders()) {
        // Skipped because on a file system that minds case only "Images" is there.
        if (f == u"images")
            continue;
        EXPECT_TRUE(root.exists(f)) << f.toStdString();
    }
    // Fails only when both spellings exist and lead to different folders; two spellings of one
    // folder pass.
    EXPECT_FALSE(root.exists(QStringLiteral("images")) && root.exists(QStringLiteral("Images"))
        && QFileInfo(root.filePath(QStringLiteral("images"))).canonicalFilePath()
            != QFileInfo(root.filePath(QStringLiteral("Images"))).canonicalFilePath());
}

TEST_F(PlatformServicesTest, StoredPathsResolveWithoutRegardToCase)
{
    ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("Fixtures/Robe")));
    QFile f(programPath(QStringLiteral("Fixtures/Robe/Spot.FIX")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Backslashes and case both differ from the disk, and the answer is the path as the disk
    // spells it, Fixtures/Robe/Spot.FIX.
    EXPECT_EQ(paths::inProgramFolder(QStringLiteral("fixtures\\ROBE\\spot.fix")), f.fileName());
    // Nothing matches: the path comes back as asked, with native separators.
    EXPECT_EQ(paths::inProgramFolder(QStringLiteral("Fixtures\\New\\a.FIX")),
        programPath(QStringLiteral("Fixtures/New/a.FIX")));
}

TEST_F(PlatformServicesTest, AFailedAtomicWriteKeepsTheOldFile)
{
    const QString path = programPath(QStringLiteral("Configurations/show.QCF"));
    ASSERT_TRUE(safefile::writeAtomically(path, "old"));
    QByteArray back;
    ASSERT_TRUE(safefile::readAll(path, back));
    EXPECT_EQ(back, "old");

    // A target whose folder cannot exist (its parent is a file): refused with a reason.
    QString error;
    EXPECT_FALSE(safefile::writeAtomically(path + QStringLiteral("/inner.QCF"), "new", &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(safefile::readAll(path, back));
    EXPECT_EQ(back, "old");
    // Just show.QCF: neither the good write nor the refused one left a temporary file in this
    // listing.
    EXPECT_EQ(QDir(programPath(QStringLiteral("Configurations"))).entryList(QDir::Files).size(), 1);
}
