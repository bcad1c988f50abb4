/*
 * Saves window places to a workspace file and restores them, comparing the bytes with records
 * built here independently of the encoder. Save and load get their path from the scripted file
 * dialog, so each answer is queued before the call that uses it. Places are stored in twips, 15 to
 * the pixel, and a window comes back at the pixel position and size it had. The later tests cover
 * a different screen, damaged files, an empty file and a cancelled dialog.
 */
#include "show/Workspace.h"

#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "platform/TopLevelPlacement.h"
#include "programming/Main.h"
#include "support/DeskFixture.h"

#include "support/TestFiles.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QtEndian>

using namespace quill;
using test::readFile;
using test::writeFile;

namespace {

QByteArray le32(int32_t v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}
// Pads with spaces and, since truncation is on, also cuts longer text, so the result is exactly
// the given width and later fields keep their offsets.
QByteArray fixed(const QByteArray &chars, int width)
{
    return chars.leftJustified(width, ' ', true);
}

// One record spelled field by field.
QByteArray record(int32_t top, int32_t left, int32_t height, int32_t width, const QByteArray &name,
    int32_t number, const QByteArray &show)
{
    // The parts add up to 16 + 50 + 4 + 255 + 4 + 50 = 379 bytes. The name therefore starts at
    // byte 16, the number at 66, the show at 70 and the zeros at 325.
    return le32(top) + le32(left) + le32(height) + le32(width) + fixed(name, 50) + le32(number)
        + fixed(show, 255) + QByteArray(4, '\0') + QByteArray(50, '\0');
}

class WorkspaceFileTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        // Set after the base set-up, because each saved record carries this name.
        desk().showFileName = QStringLiteral("Gig.QCF");
    }
    QString workspacePath() const { return programPath(QStringLiteral("Stage.QWS")); }
};

TEST_F(WorkspaceFileTest, RecordIsWrittenFieldByField)
{
    workspace::WorkspaceRecord r;
    r.Top = 1500;
    r.Left = -300;
    r.Height = 6000;
    r.Width = 9045;
    r.Name = QStringLiteral("frmPalettes");
    r.Number = 1;
    r.Show = QStringLiteral("Gig.QCF");
    const QByteArray bytes = workspace::encodeWorkspace({r});
    ASSERT_EQ(bytes.size(), 379);
    EXPECT_EQ(bytes, record(1500, -300, 6000, 9045, "frmPalettes", 1, "Gig.QCF"));
    EXPECT_EQ(bytes.mid(325), QByteArray(54, '\0'));
}

TEST_F(WorkspaceFileTest, VisibleWindowsAreSavedAndRestoredToTheirPlaces)
{
    Main &panel = Main::instance();
    fixture &layoutWindow = fixture::instance();
    frmPlayBackManager &mainWindow = frmPlayBackManager::instance();
    mainWindow.show();
    mainWindow.move(10, 20);
    panel.show();
    panel.move(100, 40);
    panel.resize(600, 300);
    layoutWindow.show();
    layoutWindow.move(20, 400);
    layoutWindow.resize(500, 200);
    dialogs().file(workspacePath());
    workspace::saveWorkspace();

    const FileDialogRequest &r = dialogs().shown()[0].file;
    EXPECT_EQ(r.title, QStringLiteral("Save Workspace"));
    EXPECT_EQ(r.filter, QStringLiteral("(*.QWS)|*.QWS"));
    EXPECT_EQ(r.defaultExtension, QStringLiteral("*.QWS"));
    EXPECT_EQ(r.fileName, QStringLiteral("Current Workspace"));
    EXPECT_TRUE(r.confirmOverwrite);
    // The main window was moved but not resized, so its place and size are read from the widget.
    // The other two have fixed numbers: Main at x 100, y 40 gives left 1500 and top 600.
    const QPoint mainPlace = mainWindow.pos();
    EXPECT_EQ(readFile(workspacePath()),
        record(mainPlace.y() * 15, mainPlace.x() * 15, mainWindow.height() * 15, mainWindow.width() * 15,
            "frmPlayBackManager", 1, "Gig.QCF")
            + record(600, 1500, 4500, 9000, "Main", 2, "Gig.QCF")
            + record(6000, 300, 3000, 7500, "fixture", 3, "Gig.QCF"));

    // The panel is both hidden and moved, so the load has to show it again as well as place it.
    panel.hide();
    panel.move(0, 0);
    layoutWindow.move(0, 0);
    layoutWindow.resize(100, 100);
    mainWindow.move(300, 300);
    const QPoint mainMoved = mainWindow.pos();
    dialogs().file(workspacePath());
    workspace::loadWorkspace();

    EXPECT_EQ(dialogs().shown()[1].file.title, QStringLiteral("Load Workspace"));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.pos(), QPoint(100, 40));
    EXPECT_EQ(panel.size(), QSize(600, 300));
    EXPECT_EQ(layoutWindow.pos(), QPoint(20, 400));
    EXPECT_EQ(layoutWindow.size(), QSize(500, 200));
    // The main window keeps its place.
    EXPECT_EQ(mainWindow.pos(), mainMoved);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(WorkspaceFileTest, HiddenWindowsAreLeftOutAndAShorterListReplacesTheFileWhole)
{
    // The old file holds two records, 758 bytes. Writing one record over its start without
    // truncating would leave the second behind, which the size check below would catch.
    writeFile(workspacePath(), record(0, 0, 10, 10, "Main", 1, "") + record(0, 0, 10, 10, "fixture", 2, ""));
    Main::instance().show();
    fixture::instance().hide();
    // The name is given without an extension, and the result is read from Stage.QWS, so the save
    // has to add it.
    dialogs().file(programPath(QStringLiteral("Stage")));
    workspace::saveWorkspace();

    const QByteArray bytes = readFile(workspacePath());
    ASSERT_EQ(bytes.size(), 379);
    EXPECT_EQ(bytes.mid(16, 50), fixed("Main", 50));
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 66), 1);
}

TEST_F(WorkspaceFileTest, WindowNotLoadedYetIsLoadedAndPlaced)
{
    writeFile(workspacePath(), record(750, 1500, 3000, 6000, "fixture", 1, "Other.QCF"));
    dialogs().file(workspacePath());
    workspace::loadWorkspace();
    // Asked for after the load in this test, so that the load itself has to bring the window up.
    fixture &layoutWindow = fixture::instance();
    EXPECT_TRUE(layoutWindow.isVisible());
    EXPECT_EQ(layoutWindow.pos(), QPoint(100, 50));
    EXPECT_EQ(layoutWindow.size(), QSize(400, 200));
    // The show named in the file is not acted on.
    EXPECT_EQ(desk().showFileName, QStringLiteral("Gig.QCF"));
}

// A workspace saved on a bigger screen: the window stands whole on this one, and a save
// before it is moved writes the file's place again, for the bigger screen.
TEST_F(WorkspaceFileTest, AWindowBeyondThisScreenStandsOnItAndASaveKeepsTheFilesPlace)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // The left edge lies 300 pixels past the right end of the work area. The top lies 100 pixels
    // above its lower end, so a window 200 high would also reach below it.
    const int32_t left = (work.right() + 300) * 15;
    const int32_t top = (work.bottom() - 100) * 15;
    writeFile(workspacePath(), record(top, left, 3000, 6000, "fixture", 1, "Gig.QCF"));
    dialogs().file(workspacePath());
    workspace::loadWorkspace();
    fixture &layoutWindow = fixture::instance();
    ASSERT_TRUE(layoutWindow.isVisible());
    // The frame is added to the geometry because the title bar and borders must be on the screen
    // too, not just the contents.
    EXPECT_TRUE(work.contains(layoutWindow.geometry().marginsAdded(frameMarginsFor(layoutWindow))))
        << "off the screen at " << layoutWindow.x() << "," << layoutWindow.y();
    EXPECT_EQ(layoutWindow.size(), QSize(400, 200));

    // Saves to a second file, leaving the loaded one alone, and returns the layout window's record
    // in twips as left, top, width and height.
    const auto savedPlace = [this] {
        dialogs().file(programPath(QStringLiteral("Again.QWS")));
        workspace::saveWorkspace();
        std::vector<workspace::WorkspaceRecord> records;
        QString error;
        EXPECT_TRUE(
            workspace::decodeWorkspace(readFile(programPath(QStringLiteral("Again.QWS"))), records, error));
        for (const workspace::WorkspaceRecord &r : records)
            if (r.Name == QStringLiteral("fixture"))
                return QRect(r.Left, r.Top, r.Width, r.Height);
        ADD_FAILURE() << "no record of the layout";
        return QRect();
    };
    // The window now stands elsewhere on this screen, yet the save gives back the numbers from the
    // file.
    EXPECT_EQ(savedPlace(), QRect(left, top, 6000, 3000));
    // Moved by the operator, the window is saved where it stands.
    layoutWindow.move(layoutWindow.pos() - QPoint(10, 10));
    EXPECT_EQ(savedPlace(), QRect(layoutWindow.x() * 15, layoutWindow.y() * 15, 6000, 3000));
}

TEST_F(WorkspaceFileTest, OnlyTheRecordsUpToTheLastNumberAreRestored)
{
    // Both records carry the number 1. The last record's number says how many to restore, so the
    // first is applied and the second, though whole, is passed over.
    writeFile(workspacePath(),
        record(150, 150, 1500, 1500, "Main", 1, "") + record(300, 300, 1500, 1500, "fixture", 1, ""));
    dialogs().file(workspacePath());
    workspace::loadWorkspace();
    EXPECT_TRUE(Main::instance().isVisible());
    EXPECT_FALSE(fixture::instance().isVisible());
}

// Files that are not a workspace as written are refused as a whole: a message, and no
// window moves or opens.
TEST_F(WorkspaceFileTest, DamagedOrForeignFilesAreRefusedAndMoveNothing)
{
    const QByteArray good = record(150, 150, 1500, 1500, "Main", 1, "");
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // Each entry spoils one thing in the same record. A record is 379 bytes, so 378 is one short
    // and 380 one over. A top of 600000 twips is 40000 pixels down, and a height of -15 is minus
    // one pixel.
    const Case cases[] = {
        {"cut short", good.left(378)},
        {"one byte too many", good + QByteArray(1, '\0')},
        {"count beyond the records", record(150, 150, 1500, 1500, "Main", 2, "")},
        {"negative count", record(150, 150, 1500, 1500, "Main", -1, "")},
        {"unknown window", record(150, 150, 1500, 1500, "SomethingElse", 1, "")},
        {"window name with a path", record(150, 150, 1500, 1500, "../Main", 1, "")},
        {"place far off any screen", record(600000, 150, 1500, 1500, "Main", 1, "")},
        {"negative size", record(150, 150, -15, 1500, "Main", 1, "")},
        {"huge size", record(150, 150, 1500, 2000000000, "Main", 1, "")},
    };
    Main &panel = Main::instance();
    panel.hide();
    // A hidden panel at a known place shows whether a refused file had any effect.
    panel.move(5, 5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(workspacePath(), c.bytes);
        // Drops what earlier cases left, so that the count of one message below belongs to this
        // case.
        dialogs().clearRecord();
        // Two answers in the order they are needed: the path for the file dialog, then OK for the
        // error message.
        dialogs().file(workspacePath()).ok();
        workspace::loadWorkspace();
        ASSERT_EQ(dialogs().messages().size(), 1u);
        EXPECT_TRUE(dialogs().messages()[0].startsWith(QStringLiteral("Error loading Workspace ")));
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(panel.pos(), QPoint(5, 5));
    }
}

TEST_F(WorkspaceFileTest, EmptyFileRestoresNothing)
{
    // Zero bytes hold zero records, which counts as a valid workspace and not as a damaged one, so
    // no message is expected.
    writeFile(workspacePath(), QByteArray());
    dialogs().file(workspacePath());
    workspace::loadWorkspace();
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(WorkspaceFileTest, CancelWritesAndRestoresNothing)
{
    Main::instance().show();
    // One cancel for the save and one for the load.
    dialogs().cancelFile().cancelFile();
    workspace::saveWorkspace();
    workspace::loadWorkspace();
    EXPECT_TRUE(QDir(programPath(QString())).entryList({QStringLiteral("*.QWS")}, QDir::Files).isEmpty());
    // The save dialog suggests this name, so a cancel mistaken for acceptance could leave a file
    // of that name in the current folder.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("Current Workspace"))));
}

} // namespace
