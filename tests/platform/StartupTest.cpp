#include "show/model/Startup.h"
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "platform/model/ProgramFolder.h"
#include "support/DeskFixture.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

using namespace quill;

class StartupTest : public test::DeskFixture { };

TEST_F(StartupTest, AnEmptyProgramFolderComesUpWithTheDesksFoldersAndOneUniverse)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    setProgramFolder(empty.path());
    ASSERT_TRUE(prepareDesk());
    for (const QString &f : programSubfolders())
        EXPECT_TRUE(QDir(empty.path()).exists(f)) << f.toStdString();
    EXPECT_EQ(desk().channelCount, 512);
    EXPECT_EQ(desk().channelAttribute[512], QStringLiteral("none"));
}

TEST_F(StartupTest, AFolderThatCannotBeMadeIsReportedAndTheDeskStillComesUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file where the program folder should be: nothing can be created below it.
    const QString file = QDir(dir.path()).filePath(QStringLiteral("not-a-folder"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    setProgramFolder(file);
    dialogs().ok();
    EXPECT_FALSE(prepareDesk());
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(
        dialogs().messages()[0].startsWith(QStringLiteral("The folders of the desk cannot be created")));
    EXPECT_EQ(desk().channelCount, 512);
}

TEST_F(StartupTest, TheMainWindowShowsAndClosingItEndsTheProgram)
{
    ASSERT_TRUE(prepareDesk());
    auto &window = frmPlayBackManager::instance();
    window.show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_NE(window.workspace(), nullptr);

    // The event loop ends by itself once the window is closed; the guard only keeps a
    // broken build from hanging the suite.
    // Closing asks the quit question; Yes ends the program in order.
    dialogs().answer(DialogAnswer::Yes);
    QTimer::singleShot(0, &window, [&window] { window.close(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("Are you sure you want to quit program and stop all running sequences")});
}
