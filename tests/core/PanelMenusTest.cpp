/*
 * Drives the desk panel's drop handling and menu commands and checks what they show, record or
 * open. Dropped names go either straight to dropFiles or through drag and drop events sent to the
 * panel, and the recorded dialog messages tell whether the extension was acted on. The menu tests
 * trigger actions and then look at the visible windows, the ini file and the pending writes.
 * Dialog answers are given with ok() before the step that raises the dialog.
 */
#include "programming/PanelMenus.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "fixtures/Light_Editor.h"
#include "programming/Main.h"
#include "programming/PanelStartup.h"
#include "show/DialogConfirm.h"
#include "support/DeskFixture.h"
#include "support/FileFaults.h"

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace quill;

class PanelMenusTest : public test::DeskFixture { };

TEST_F(PanelMenusTest, DroppedFilesAreActedOnByTheirExtension)
{
    // An empty messages list means that the drop passes without a dialog, as it does for two
    // files, no file, .txt and a name without extension.
    struct Case {
        QStringList files;
        std::vector<QString> messages;
    };
    const std::vector<Case> cases {
        {{"a.QCF", "b.QCF"}, {}},
        {{}, {}},
        {{"show.qcf"}, {" Not Suported Yet"}},
        {{"Show.QCF"}, {" Not Suported Yet"}},
        {{"scene.Qpr"}, {" Not Suported Yet"}},
        {{"notes.txt"}, {}},
        {{"noextension"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.files.join(u',').toStdString());
        dialogs().clearRecord();
        // One answer for each expected message, given before the drop raises it.
        for (size_t i = 0; i < c.messages.size(); ++i)
            dialogs().ok();
        QStringList paths;
        for (const QString &f : c.files)
            paths << programPath(f);
        Main::instance().startup->dropFiles(paths);
        EXPECT_EQ(dialogs().messages(), c.messages);
    }
}

TEST_F(PanelMenusTest, ADropEventFromTheFileManagerReachesTheSameRoad)
{
    Main &panel = Main::instance();
    EXPECT_TRUE(panel.acceptDrops());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(programPath(QStringLiteral("Gala.QCF")))});
    // The enter event is sent first and has to be accepted, as Qt delivers a drop only to a widget
    // that accepted the drag.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    dialogs().ok();
    QCoreApplication::sendEvent(&panel, &drop);
    EXPECT_EQ(dialogs().messages(), (std::vector<QString> {" Not Suported Yet"}));

    // Two files in one drop: nothing.
    dialogs().clearRecord();
    // The events refer to the same QMimeData object by pointer, so the new URL list has to be in
    // place before the second drop is sent.
    data.setUrls({QUrl::fromLocalFile(programPath(QStringLiteral("a.QCF"))),
        QUrl::fromLocalFile(programPath(QStringLiteral("b.QCF")))});
    QDropEvent two(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&panel, &two);
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(PanelMenusTest, AProfileFileOpensTheProfileEditor)
{
    // The name is a bare pattern and not a real file: the extension .FIX alone decides that the
    // editor opens.
    Main::instance().startup->dropFiles({QStringLiteral("*.FIX")});
    EXPECT_TRUE(Light_Editor::instance().isVisible());
}

// The menu's window commands mark their windows opened in quillmora.ini; opening one during
// the show leaves the synced write to the write-behind's thread.
TEST_F(PanelMenusTest, WindowCommandsRecordThatTheirWindowWasOpened)
{
    auto &menus = Main::instance().menus();
    {
        const test::FileWriters writers(iniPath());
        for (QAction *item : {menus.clkAudioTrigger, menus.clkPlaybackSubmasters, menus.clkFogController,
                 menus.clkFixtureList})
            item->trigger();
        menus.showMasterShortcuts();
        // Still pending right after the commands return: the keys were queued, not written within
        // the call.
        EXPECT_TRUE(iniWriteBehind().hasPending(iniPath()));
        // The write-behind's own timer hands the keys to its thread.
        QTRY_VERIFY_WITH_TIMEOUT(!iniWriteBehind().anyPending(), 5000);
        iniWriteBehind().settle();
        EXPECT_GT(writers.writes(), 0);
        EXPECT_EQ(writers.writesOnThisThread(), 0) << "opening a window waited for the disk";
    }
    for (const char *key : {"AudioTrigger", "subMaster", "frmFogControl", "fixtureList", "Shortcuts"})
        EXPECT_EQ(IniFile::readString(iniPath(), "Windows", key, "<none>"), QStringLiteral("True")) << key;
    EXPECT_FALSE(menus.clkViewStrobeSettings->isVisible());
    EXPECT_EQ(menus.removefixture->text(), QStringLiteral("Remove Currently Selected Fixture(s)"));
}

TEST_F(PanelMenusTest, TheNewShowCommandAsksThroughTheConfirmation)
{
    // The trigger only brings up the question; the test gives no answer, so the show itself stays
    // out of the check.
    Main::instance().menus().clearall->trigger();
    const DialogConfirm &confirm = DialogConfirm::instance();
    EXPECT_TRUE(confirm.isVisible());
    EXPECT_EQ(confirm.Dialoglabel->text(), DialogConfirm::kNewShowQuestion);
}
