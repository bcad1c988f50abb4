// The 3-D visualiser as an operator meets it in the running desk: four moving heads
// patched, "3D" on the top bar, a head placed through the coordinate boxes and the
// up-downs, the window closed: the patch tables and the saved show carry the new place,
// and a reload brings it back. Also: keys typed into a box stay there (Delete does not
// black out the desk), the push follows the output and stops once a failing scene closed
// the window, the room size dialog, and an object inserted from 3dObjects and deleted.
#include "DeskArrangement.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "desk/DeskButton.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/Light_Editor.h"
#include "layout/frmFixtureList.h"
#include "masters/frmTop.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "scheduler/Scheduler.h"
#include "scheduler/model/ScheduleFile.h"
#include "show/DialogConfirm.h"
#include "show/ShowManagement.h"
#include "show/Shutdown.h"
#include "support/PatchHelpers.h"
#include "support/RecordingVisualiser.h"
#include "support/ThreeDsBytes.h"
#include "support/WindowChecks.h"
#include "visualiser/SceneView.h"
#include "visualiser/frmInsertObject.h"
#include "visualiser/frmObjectDeleteStatus.h"
#include "visualiser/model/SceneBuild.h"
#include "visualiser/model/ThreeDsFile.h"
#include "visualiser/ovixVisualizerForm.h"
#include "visualiser/roomSize.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <cmath>

namespace quill::test {
namespace {

// The heads: pan, tilt, dimmer.
constexpr int kHead = 3;

void typeInto(QLineEdit *box, const QString &text)
{
    RoadRig::click(box);
    box->selectAll();
    QTest::keyClicks(box, text);
}

void chooseFromMenuBar(QMenuBar *bar, QMenu *menu, QAction *action)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QApplication::processEvents();
    ASSERT_TRUE(menu->isVisible()) << menu->title().toStdString();
    RoadRig::chooseInOpenMenu(menu, action);
    QApplication::processEvents();
}

// An entry of a submenu of a menu of the bar: the menu opened, the submenu opened, the entry.
void chooseFromSubmenu(QMenuBar *bar, QMenu *menu, QAction *action)
{
    auto *sub = qobject_cast<QMenu *>(action->parent());
    ASSERT_TRUE(sub) << action->text().toStdString();
    chooseFromMenuBar(bar, menu, sub->menuAction());
    if (!sub->isVisible())
        sub->popup(menu->pos() + menu->actionGeometry(sub->menuAction()).topRight());
    QApplication::processEvents();
    RoadRig::chooseInOpenMenu(sub, action);
    QApplication::processEvents();
}

class VisualiserRoadTest : public DeskRoadFixture {
protected:
    void SetUp() override
    {
        openOnRecordingScene();
        patchFixturesOf(
            dialogs(), QStringLiteral("Head"), {"pan", "tilt", "dimmer"}, 1, 4, patch::deskPatchHooks());
        QApplication::processEvents();
        dialogs().clearRecord();
    }
    // The desk opened in Programming Mode on a recording scene, nothing patched.
    void openOnRecordingScene()
    {
        DeskRoadFixture::SetUp();
        // The view's frames are drawn when a case says so, on the test's thread.
        SceneView::setWorkerMode(SceneFrameWorker::Mode::Manual);
        auto fake = std::make_unique<RecordingVisualiser>(programFolder());
        scene = fake.get();
        installVisualiser(std::move(fake));
        openDesk();
        frmTop::instance().cmdProgramingMode_Click();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        ovixVisualizerForm::unloadIfLoaded();
        QApplication::processEvents();
        DeskRoadFixture::TearDown();
        installVisualiser(nullptr);
        SceneView::setWorkerMode(SceneFrameWorker::Mode::Threaded);
    }

    ovixVisualizerForm &open3D()
    {
        RoadRig::click(frmTop::instance().cmdTop[6]);
        QApplication::processEvents();
        EXPECT_TRUE(ovixVisualizerForm::isLoaded());
        ovixVisualizerForm &w = ovixVisualizerForm::instance();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmora 3D Visualizer"));
        return w;
    }
    // The main window as a window manager shows it maximised: below its title bar (as high
    // as openbox's, where the desk's top edge came 36 pixels lower than here), the
    // workspace as much lower.
    static void belowAWindowManagersTitleBar()
    {
        constexpr int kTitleBar = 36;
        frmPlayBackManager &manager = frmPlayBackManager::instance();
        const QRect work = manager.screen()->availableGeometry();
        const QRect belowTheBar = work.adjusted(0, kTitleBar, 0, 0);
        manager.showNormal();
        manager.setGeometry(belowTheBar);
        QApplication::processEvents();
        // The platform moves a window that is not maximised by its own frame: it ends at the
        // screen's edge all the same.
        const QRect shown = manager.geometry();
        manager.resize(work.right() + 1 - shown.left(), work.bottom() + 1 - shown.top());
        QApplication::processEvents();
        ASSERT_GE(manager.geometry().top(), belowTheBar.top());
        ASSERT_EQ(manager.geometry().bottomRight(), work.bottomRight());
    }
    // titleBar: the main window below a window manager's title bar as the case began.
    void viewOpensBelowTheButtonDesk(bool titleBar);
    void modeSwitchLeavesTheModesWindowsUncovered();
    // Head f from the editor's fixture list, as the operator picks it.
    static void chooseFixture(ovixVisualizerForm &w, int f)
    {
        emit w.cmdFixtureList->Dropdown();
        ASSERT_GE(w.cmdFixtureList->itemCount(), f);
        w.cmdFixtureList->pickItem(f);
    }

    RecordingVisualiser *scene = nullptr;
};

TEST_F(VisualiserRoadTest, AHeadMovedWithTheCoordinateBoxesKeepsItsPlaceInTheSavedShow)
{
    ovixVisualizerForm &w = open3D();
    ASSERT_EQ(w.built().added, (std::vector<int16_t> {1, 2, 3, 4}));
    EXPECT_TRUE(frmPlayBackManager::instance().VisualizerVisible());
    chooseFromMenuBar(w.menuBar, w.mnuRoom, w.clkEditMode);
    ASSERT_TRUE(w.frm3DCoordinates->isVisible());
    chooseFixture(w, 2);
    EXPECT_TRUE(w.fixtureEditMode());
    EXPECT_EQ(w.pickedFixture(), 2);
    ASSERT_TRUE(w.coordinateText[0]->isVisible());
    saveWindowShot(&w, roadShotName(QStringLiteral("ovixVisualizerForm")));

    typeInto(w.coordinateText[0], QStringLiteral("3"));
    QTest::keyClick(w.coordinateText[0], Qt::Key_Return);
    typeInto(w.coordinateText[1], QStringLiteral("6.5"));
    QTest::keyClick(w.coordinateText[1], Qt::Key_Return);
    typeInto(w.coordinateText[3], QStringLiteral("10"));
    QTest::keyClick(w.coordinateText[3], Qt::Key_Return);
    RoadRig::click(w.udUp[2]); // z one step of 0.5 up from what the box showed
    EXPECT_FLOAT_EQ(scene->fixtureX(2), 3);
    EXPECT_FLOAT_EQ(scene->fixtureRotX(2), 10.03f);
    const float z = scene->fixtureZ(2);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});

    w.close();
    QApplication::processEvents();
    EXPECT_FALSE(ovixVisualizerForm::isLoaded());
    EXPECT_FALSE(frmPlayBackManager::instance().VisualizerVisible());
    DeskState &d = desk();
    EXPECT_EQ(d.fixtureIconLeft[2], scene::kHalfScreenTwips + 3 * 700 + 5600);
    EXPECT_EQ(d.fixtureSceneHeight[2], 650);
    EXPECT_EQ(d.fixtureSceneRotX[2], 1000);
    EXPECT_EQ(d.fixtureIconTop[2], basic::clng(basic::clng(z * 200.0) + 1600.0));

    d.showFileName = QStringLiteral("Rig3D.QCF");
    d.currentShowName = QStringLiteral("Rig3D");
    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
    const QString file = programPath(QStringLiteral("Configurations/Rig3D.QCF"));
    d.fixtureIconLeft[2] = 0;
    d.fixtureSceneHeight[2] = 0;
    dialogs().clearRecord();
    showmanagement::loadConfiguration(file, 0);
    ASSERT_TRUE(d.showLoadOk);
    EXPECT_EQ(d.fixtureIconLeft[2], scene::kHalfScreenTwips + 3 * 700 + 5600);
    EXPECT_EQ(d.fixtureSceneHeight[2], 650);
    EXPECT_EQ(d.fixtureSceneRotX[2], 1000);

    // Opened again, the head stands where it was left; the window's place was kept.
    EXPECT_FALSE(settings().value(QStringLiteral("Startup"), QStringLiteral("ovixVisualizerForm")).isEmpty());
    open3D();
    EXPECT_FLOAT_EQ(scene->fixtureX(2), 3);
    EXPECT_FLOAT_EQ(scene->fixtureHeight(2), 6.5f);
    EXPECT_FLOAT_EQ(scene->fixtureRotX(2), 10.03f);
}

TEST_F(VisualiserRoadTest, PatchingAndLoadingAShowCloseTheWindowAfterItsReadBack)
{
    open3D();
    scene->setFixtureX(1, -1);
    patchFixturesOf(
        dialogs(), QStringLiteral("Spot"), {"pan", "tilt", "dimmer"}, 13, 1, patch::deskPatchHooks());
    QApplication::processEvents();
    EXPECT_FALSE(ovixVisualizerForm::isLoaded());
    EXPECT_EQ(desk().fixtureIconLeft[1], scene::kHalfScreenTwips - 700 + 5600)
        << "read back before the patch";
    dialogs().clearRecord();

    open3D();
    scene->setFixtureX(1, 2);
    desk().showFileName = QStringLiteral("Patched.QCF");
    desk().currentShowName = QStringLiteral("Patched");
    ASSERT_TRUE(showmanagement::saveConfiguration(false, false, false));
    dialogs().clearRecord();
    showmanagement::loadConfiguration(programPath(QStringLiteral("Configurations/Patched.QCF")), 0);
    EXPECT_FALSE(ovixVisualizerForm::isLoaded());
}

TEST_F(VisualiserRoadTest, KeysTypedIntoABoxStayThereAndABoxWithoutANumberIsRefused)
{
    ovixVisualizerForm &w = open3D();
    chooseFromMenuBar(w.menuBar, w.mnuRoom, w.clkEditMode);
    chooseFixture(w, 1);
    const float x = scene->fixtureX(1);
    RoadRig::click(w.coordinateText[0]);
    QTest::keyClick(w.coordinateText[0], Qt::Key_Delete);
    QTest::keyClick(w.coordinateText[0], Qt::Key_Space);
    EXPECT_FALSE(desk().grandBlackout) << "Delete in a box is the box's";
    typeInto(w.coordinateText[0], QStringLiteral("abc"));
    dialogs().answer(DialogAnswer::Ok);
    QTest::keyClick(w.coordinateText[0], Qt::Key_Return);
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {"Error in Coordinate Text Change: Type mismatch"});
    EXPECT_FLOAT_EQ(scene->fixtureX(1), x) << "refused, not taken as 0";
}

TEST_F(VisualiserRoadTest, ThePushFollowsTheOutputAndStopsOnceAFailingSceneClosedTheWindow)
{
    ovixVisualizerForm &w = open3D();
    ASSERT_TRUE(w.HiResTimer1.isActive());
    EXPECT_EQ(w.HiResTimer1.interval(), 45);
    // The case ticks the push itself: the timer's own ticks would take the change first.
    w.HiResTimer1.stop();
    desk().dmxLevels[1] = 255; // head 1's pan
    RoadRig::runOutput(1); // the listener copies the levels
    scene->log.clear();
    w.HiResTimer1_Timer();
    EXPECT_TRUE(scene->log.contains(QStringLiteral("8 setPan 1 65025")));
    EXPECT_EQ(scene->fixtures().at(1).pan, 65025);

    // A colour mixer whose scene fails: the message, the timer stopped, the window gone.
    DeskState &d = desk();
    d.profile(d.fixtureProfileSlot[1]).setChannel_prop(3, QStringLiteral("red"));
    d.colorMixChannel[1] = true;
    d.channelColorText[3] = QStringLiteral("42");
    ovixVisualizerForm::unloadIfLoaded();
    ovixVisualizerForm &again = open3D();
    QPointer<ovixVisualizerForm> watch(&again);
    scene->failColours = true;
    dialogs().answer(DialogAnswer::Ok);
    again.HiResTimer1_Timer();
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {"Error in 3D visualizer:the scene lost its beams ,try "
                              "Restarting Application to resolve"});
    EXPECT_FALSE(again.HiResTimer1.isActive());
    EXPECT_FALSE(ovixVisualizerForm::isLoaded());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

TEST_F(VisualiserRoadTest, TheRoomSizeDialogSendsTheRoomAndRebuildsTheScene)
{
    ovixVisualizerForm &w = open3D();
    chooseFromMenuBar(w.menuBar, w.mnuRoom, w.roomSizeClick);
    roomSize &room = roomSize::instance();
    ASSERT_TRUE(room.isVisible());
    // A new show never sized its room: the dialog shows the room the scene drew round the
    // rig as patched.
    const scene::RoomBox drawn = scene::SceneRenderer::room(*scene);
    EXPECT_EQ(room.txtroomWidth->text(), QString::number(double(drawn.high.x - drawn.low.x)));
    saveWindowShot(&room, roadShotName(QStringLiteral("roomSize")));
    typeInto(room.txtroomWidth, QStringLiteral("0"));
    dialogs().answer(DialogAnswer::Ok);
    RoadRig::click(room.okButton);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {"The room's width, height and depth must be numbers above 0."});
    typeInto(room.txtroomWidth, QStringLiteral("30"));
    typeInto(room.txtRoomHeigth, QStringLiteral("12"));
    typeInto(room.txtRoomDepth, QStringLiteral("40"));
    desk().showChanged = false;
    RoadRig::click(room.okButton);
    QApplication::processEvents();
    EXPECT_EQ(desk().sceneRoomSize, (std::array<float, 3> {30, 12, 40}));
    EXPECT_TRUE(desk().showChanged);
    EXPECT_FLOAT_EQ(scene->roomWidth(), 30);
    EXPECT_TRUE(ovixVisualizerForm::isLoaded());
}

TEST_F(VisualiserRoadTest, AnObjectInsertedFrom3dObjectsIsSavedWithTheShowAndDeletedWithTheDeleteKey)
{
    ASSERT_TRUE(QDir().mkpath(programFolder() + QStringLiteral("/3dObjects")));
    QFile model(programFolder() + QStringLiteral("/3dObjects/truss.3ds"));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write(threeDsPyramid());
    model.close();
    ovixVisualizerForm &w = open3D();
    chooseFromMenuBar(w.menuBar, w.mnuInsert, w.loadNewObjectClick);
    frmInsertObject &insert = frmInsertObject::instance();
    ASSERT_TRUE(insert.isVisible());
    ASSERT_EQ(insert.fl3dsFilelist->count(), 1);
    QListWidgetItem *item = insert.fl3dsFilelist->item(0);
    QTest::mouseClick(insert.fl3dsFilelist->viewport(), Qt::LeftButton, {},
        insert.fl3dsFilelist->visualItemRect(item).center());
    EXPECT_EQ(scene->objects().count(Visualiser::kPreviewObjectId), 1u) << "the red preview";
    saveWindowShot(&insert, roadShotName(QStringLiteral("frmInsertObject")));

    typeInto(insert.txtScale[0], QStringLiteral("0"));
    dialogs().answer(DialogAnswer::Ok);
    RoadRig::click(insert.CmdInsertCurrentModel);
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {"Please enter a scale above 0 and below 1000 for x, y and z."});
    EXPECT_TRUE(desk().objectList.empty());

    typeInto(insert.txtScale[0], QStringLiteral("50"));
    RoadRig::click(insert.CmdInsertCurrentModel);
    ASSERT_EQ(desk().objectList.size(), 1u);
    EXPECT_EQ(desk().objectList[0].fileNamePath, QStringLiteral("\\3dObjects\\truss.3ds"));
    EXPECT_FLOAT_EQ(desk().objectList[0].ScaleX, 50);
    EXPECT_EQ(scene->objects().count(1), 1u);
    EXPECT_EQ(scene->objects().count(Visualiser::kPreviewObjectId), 0u);

    scene->pickObject(1);
    EXPECT_TRUE(w.objectEditMode());
    EXPECT_EQ(w.pickedObject(), 1);
    w.activateWindow();
    w.sceneView->setFocus();
    dialogs().answer(DialogAnswer::Yes);
    QTest::keyClick(w.sceneView, Qt::Key_Delete);
    EXPECT_EQ(dialogs().messages().back(), QStringLiteral("Are you sure you would like to delete object 1"));
    EXPECT_TRUE(desk().objectList.empty());
    EXPECT_TRUE(scene->objects().empty());
    EXPECT_FALSE(desk().grandBlackout) << "the Delete that deleted the object also blacked the show out";
}

// The entry of the insert dialog's folder list that stands for folder.
QListWidgetItem *folderEntry(const frmInsertObject &insert, const QString &folder)
{
    for (int row = 0; row < insert.dirList->count(); ++row)
        if (insert.dirList->item(row)->data(Qt::UserRole).toString() == folder)
            return insert.dirList->item(row);
    return nullptr;
}

void doubleClickEntry(QListWidget *list, QListWidgetItem *item)
{
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

TEST_F(VisualiserRoadTest, TheInsertDialogBrowsesTheFoldersOf3dObjectsAndNeverLeavesTheProgramFolder)
{
    const QString objects = programFolder() + QStringLiteral("/3dObjects");
    for (const char *file : {"Trusses/Beam.3DS", "Trusses/Box/Cube.3ds", "Set/riser.3ds", "pyramid.3ds"}) {
        const QString path = objects + QLatin1Char('/') + QLatin1String(file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile model(path);
        ASSERT_TRUE(model.open(QIODevice::WriteOnly));
        model.write(threeDsPyramid());
    }
    ovixVisualizerForm &w = open3D();
    chooseFromMenuBar(w.menuBar, w.mnuInsert, w.loadNewObjectClick);
    frmInsertObject &insert = frmInsertObject::instance();
    ASSERT_TRUE(insert.isVisible());
    EXPECT_EQ(insert.dirPath(), objects) << "it opens at 3dObjects";
    const auto files = [&insert] {
        QStringList names;
        for (int row = 0; row < insert.fl3dsFilelist->count(); ++row)
            names << insert.fl3dsFilelist->item(row)->text();
        return names;
    };
    EXPECT_EQ(files(), QStringList {"pyramid.3ds"});

    // Into Trusses: its model, and its own sub-folder offered.
    QListWidgetItem *trusses = folderEntry(insert, objects + QStringLiteral("/Trusses"));
    ASSERT_TRUE(trusses);
    doubleClickEntry(insert.dirList, trusses);
    EXPECT_EQ(insert.dirPath(), objects + QStringLiteral("/Trusses"));
    EXPECT_EQ(files(), QStringList {"Beam.3DS"});
    ASSERT_TRUE(folderEntry(insert, objects + QStringLiteral("/Trusses/Box")));
    EXPECT_FALSE(folderEntry(insert, objects + QStringLiteral("/Set"))) << "only the chosen folder's own";
    saveWindowShot(&insert, roadShotName(QStringLiteral("frmInsertObject-Trusses")));

    // Down into Box, the model inserted from there keeps its path below the program folder.
    doubleClickEntry(insert.dirList, folderEntry(insert, objects + QStringLiteral("/Trusses/Box")));
    ASSERT_EQ(files(), QStringList {"Cube.3ds"});
    QListWidgetItem *cube = insert.fl3dsFilelist->item(0);
    QTest::mouseClick(insert.fl3dsFilelist->viewport(), Qt::LeftButton, {},
        insert.fl3dsFilelist->visualItemRect(cube).center());
    RoadRig::click(insert.CmdInsertCurrentModel);
    ASSERT_EQ(desk().objectList.size(), 1u);
    EXPECT_EQ(desk().objectList[0].fileNamePath, QStringLiteral("\\3dObjects\\Trusses\\Box\\Cube.3ds"));
    EXPECT_EQ(scene->objects().count(1), 1u);

    // Back up by the open folders above: the program folder is the top, nothing above it.
    QListWidgetItem *top = insert.dirList->item(0);
    EXPECT_EQ(top->data(Qt::UserRole).toString(), programFolder());
    doubleClickEntry(insert.dirList, top);
    EXPECT_EQ(insert.dirPath(), programFolder());
    EXPECT_EQ(insert.dirList->item(0)->data(Qt::UserRole).toString(), programFolder());
    EXPECT_TRUE(files().isEmpty());
    for (int row = 0; row < insert.dirList->count(); ++row)
        EXPECT_FALSE(insert.dirList->item(row)->text().contains(QStringLiteral(".."))) << "no way up and out";
    EXPECT_FALSE(insert.setDirPath(programFolder() + QStringLiteral("/..")));
    EXPECT_FALSE(insert.setDirPath(QDir::tempPath()));
    EXPECT_EQ(insert.dirPath(), programFolder()) << "a refused folder changes nothing";
    doubleClickEntry(insert.dirList, folderEntry(insert, objects));
    EXPECT_EQ(files(), QStringList {"pyramid.3ds"});
}

TEST_F(VisualiserRoadTest, DeletingAnObjectShowsTheStatusWindowOffTheCornerUntilTheObjectsAreBack)
{
    ASSERT_TRUE(QDir().mkpath(programFolder() + QStringLiteral("/3dObjects")));
    for (const char *name : {"truss.3ds", "stage.3ds", "booth.3ds"}) {
        QFile model(programFolder() + QStringLiteral("/3dObjects/") + QLatin1String(name));
        ASSERT_TRUE(model.open(QIODevice::WriteOnly));
        model.write(threeDsPyramid());
    }
    for (const char *name : {"truss.3ds", "stage.3ds", "booth.3ds"}) {
        clsThreeDObject o;
        o.fileNamePath = QStringLiteral("\\3dObjects\\") + QLatin1String(name);
        o.objectAlias = o.fileNamePath;
        o.ScaleX = o.ScaleY = o.Scalez = 100;
        desk().objectList.push_back(o);
    }
    ovixVisualizerForm &w = open3D();
    ASSERT_EQ(scene->objects().size(), 3u);
    w.move(200, 150);
    QApplication::processEvents();

    // What stands on the screen while the scene gets its objects back.
    struct Seen {
        bool shown;
        QPoint at;
        QString caption, text;
        bool onTop;
    };
    std::vector<Seen> seen;
    scene->onOperation = [&seen](const QString &line) {
        if (!line.startsWith(QStringLiteral("46 addObject")))
            return;
        const bool shown = frmObjectDeleteStatus::isShown();
        if (!shown) {
            seen.push_back({false, {}, {}, {}, false});
            return;
        }
        frmObjectDeleteStatus &status = frmObjectDeleteStatus::instance();
        if (seen.empty())
            saveWindowShot(&status, roadShotName(QStringLiteral("frmObjectDeleteStatus")));
        seen.push_back({true, status.pos(), status.windowTitle(), status.Label1->text(),
            status.windowFlags().testFlag(Qt::WindowStaysOnTopHint)});
    };
    scene->pickObject(2);
    ASSERT_EQ(w.pickedObject(), 2);
    w.activateWindow();
    w.sceneView->setFocus();
    dialogs().answer(DialogAnswer::Yes);
    QTest::keyClick(w.sceneView, Qt::Key_Delete);
    scene->onOperation = nullptr;

    EXPECT_EQ(dialogs().messages(), std::vector<QString> {"Are you sure you would like to delete object 2"});
    ASSERT_EQ(seen.size(), 2u) << "the two objects left are added again";
    const int offset = twips::toPixelsRounded(200);
    for (const Seen &s : seen) {
        EXPECT_TRUE(s.shown) << "the status window is up while the objects come back";
        EXPECT_EQ(s.at, w.pos() + QPoint(offset, offset)) << "200 twips below and right of the corner";
        EXPECT_EQ(s.caption, QStringLiteral("Object Deleted Processing"));
        EXPECT_EQ(s.text, QStringLiteral("Object Deletion in Progress"));
        EXPECT_TRUE(s.onTop);
    }
    EXPECT_FALSE(frmObjectDeleteStatus::isShown()) << "gone once the objects are back";
    ASSERT_EQ(desk().objectList.size(), 2u);
    EXPECT_EQ(desk().objectList[1].fileNamePath, QStringLiteral("\\3dObjects\\booth.3ds"));
    EXPECT_EQ(scene->objects().size(), 2u);
    EXPECT_EQ(w.pickedObject(), 0);

    // Delete with nothing picked asks about no object and shows no status window.
    seen.clear();
    QTest::keyClick(w.sceneView, Qt::Key_Delete);
    EXPECT_EQ(dialogs().messages().size(), 1u);
    EXPECT_FALSE(frmObjectDeleteStatus::isShown());
    EXPECT_EQ(desk().objectList.size(), 2u);
}

TEST_F(VisualiserRoadTest, TheViewAndTheEditorArePlacedByTheResizeRuleAndNothingIsCutAtAnySize)
{
    ovixVisualizerForm &w = open3D();
    chooseFromMenuBar(w.menuBar, w.mnuRoom, w.clkEditMode);
    chooseFixture(w, 1);
    ASSERT_TRUE(w.coordinateText[3]->isVisible());
    const QRect screen = w.screen()->availableGeometry();
    // The window's outer size, as its stored place measures it. The largest size leaves
    // room for a window manager's frame.
    const auto outer = [&w] {
        const int menu = w.menuBar->height();
        return QSize(twips::fromPixels(w.width()) + 120, twips::fromPixels(w.height() - menu) + 690);
    };
    const auto px = [](int t) { return twips::toPixelsRounded(t); };
    struct Size {
        const char *name;
        QSize size;
        bool folded;
    };
    // Unfolded the editor takes 1,100 pixels at the window's font; beside the palette,
    // where the view opens, it folds.
    const std::vector<Size> sizes {{"unfolded", QSize(1100, 720), false}, {"opened", w.size(), true},
        {"smallest", QSize(w.minimumWidth(), w.heightForWidth(w.minimumWidth())), true},
        {"screen",
            screen.size()
                - QSize(kRoadWindowManagerFrame.left() + kRoadWindowManagerFrame.right(),
                    kRoadWindowManagerFrame.top() + kRoadWindowManagerFrame.bottom()),
            false}};
    for (const Size &s : sizes) {
        SCOPED_TRACE(s.name);
        w.move(screen.topLeft());
        w.resize(s.size);
        QApplication::processEvents();
        ASSERT_EQ(w.size(), s.size);
        const QSize o = outer();
        const int menu = w.menuBar->height();
        const int frameTwips = w.frm3DCoordinates->height() * 15;
        EXPECT_EQ(frameTwips > 1080, s.folded) << "the editor's frame is " << frameTwips << " twips high";
        EXPECT_EQ(w.sceneView->geometry(),
            QRect(0, menu, px(o.width() - 250), px(o.height() - 1825 - (frameTwips - 1080))));
        EXPECT_EQ(w.frm3DCoordinates->y(), menu + px(o.height() - frameTwips - 725));
        EXPECT_LE(w.sceneView->geometry().bottom(), w.frm3DCoordinates->y());
        for (int i = 3; i < 6 && !s.folded; ++i) {
            EXPECT_EQ(w.coordinateText[size_t(i)]->x(), px(o.width() - 3100)) << "box " << i;
            EXPECT_EQ(w.udCoordiantes[size_t(i)]->x(),
                px(o.width() - 3100 + w.coordinateText[0]->width() * 15 + 10))
                << "up-down " << i;
        }
        for (size_t i = 0; i < 6 && s.folded; ++i)
            EXPECT_GT(w.coordinateText[i]->y(), w.cmdFixtureList->geometry().bottom()) << "box " << i;
        const QRect title = w.coordinateText[6]->geometry();
        EXPECT_LE(std::abs(title.center().x() - px(o.width()) / 2), 1) << "the title is centred";
        EXPECT_EQ(w.cmdFixtureList->x(), title.x());
        const WindowCheckReport report = checkControlsReachable(&w);
        EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(screen.contains(w.frameGeometry())) << roadScreenName().toStdString();
        saveWindowShot(&w, roadShotName(QStringLiteral("ovixVisualizerForm-") + QLatin1String(s.name)));

        // Without the editor the view takes its room.
        chooseFromMenuBar(w.menuBar, w.mnuRoom, w.clkEditMode);
        EXPECT_FALSE(w.frm3DCoordinates->isVisible());
        EXPECT_EQ(w.sceneView->geometry(), QRect(0, menu, px(o.width() - 250), px(o.height() - 825)));
        EXPECT_LE(w.sceneView->geometry().bottom(), w.height());
        chooseFromMenuBar(w.menuBar, w.mnuRoom, w.clkEditMode);
        EXPECT_TRUE(w.frm3DCoordinates->isVisible());
    }
}

TEST_F(VisualiserRoadTest, ANewShowAndTheProfileEditorCloseTheWindowAfterItsReadBack)
{
    open3D();
    scene->setFixtureX(2, 1.5f);
    // The profile editor from the top bar's patch menu: the placement is read back first.
    RoadRig::click(frmTop::instance().cmdTop[5]);
    RoadRig::chooseInOpenMenu(frmTop::instance().clkPatchMenu, frmTop::instance().clkEditFixture);
    QApplication::processEvents();
    EXPECT_TRUE(Light_Editor::instance().isVisible());
    EXPECT_FALSE(ovixVisualizerForm::isLoaded());
    EXPECT_FALSE(frmPlayBackManager::instance().VisualizerVisible());
    EXPECT_EQ(desk().fixtureIconLeft[2], scene::kHalfScreenTwips + basic::clng(1.5 * 700) + 5600);
    Light_Editor::instance().close();
    QApplication::processEvents();
    dialogs().clearRecord();

    // "Clear Configuration / Start New Show" from the top bar: read back before the tables
    // are emptied, so the new show has no place of the old rig.
    open3D();
    scene->setFixtureX(3, 4);
    scene->setFixtureHeight(3, 9);
    RoadRig::click(frmTop::instance().cmdTop[2]);
    DialogConfirm &confirm = DialogConfirm::instance();
    ASSERT_EQ(confirm.Dialoglabel->text(), DialogConfirm::kNewShowQuestion);
    dialogs().cancelFile();
    RoadRig::click(confirm.OkButton);
    QApplication::processEvents();
    EXPECT_FALSE(ovixVisualizerForm::isLoaded());
    EXPECT_FALSE(frmPlayBackManager::instance().VisualizerVisible());
    ASSERT_EQ(desk().fixtureCount, 0);
    for (int f = 1; f <= 4; ++f) {
        EXPECT_EQ(desk().fixtureIconLeft[f], 0) << "fixture " << f;
        EXPECT_EQ(desk().fixtureSceneHeight[f], 0) << "fixture " << f;
    }
}

TEST_F(VisualiserRoadTest, RemovingAFixtureRebuildsTheOpenWindowFromTheRigThatIsLeft)
{
    open3D();
    scene->setFixtureX(4, 3);
    RoadRig::selectOnLayout({1});
    dialogs().answer(DialogAnswer::Yes);
    Main::instance().menus().removefixture->trigger();
    QApplication::processEvents();
    ASSERT_EQ(desk().fixtureCount, 3);
    ASSERT_TRUE(ovixVisualizerForm::isLoaded()) << "open before, open after";
    ovixVisualizerForm &w = ovixVisualizerForm::instance();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(frmPlayBackManager::instance().VisualizerVisible());
    EXPECT_EQ(w.built().added, (std::vector<int16_t> {1, 2, 3}));
    // The head that was number 4 is number 3 now, and it kept the place it had in the scene.
    EXPECT_EQ(desk().fixtureIconLeft[3], scene::kHalfScreenTwips + 3 * 700 + 5600);
    EXPECT_FLOAT_EQ(scene->fixtureX(3), 3);
    EXPECT_EQ(scene->fixtures().count(4), 0u);
    w.close();
    QApplication::processEvents();
    EXPECT_EQ(desk().fixtureIconLeft[3], scene::kHalfScreenTwips + 3 * 700 + 5600);
}

// The rig as the operator sees it: four heads hung in a 20 x 10 x 20 room with its wall
// textures, lit and moved by the output.
void hangTheHeads()
{
    DeskState &d = desk();
    ClsFixture &head = d.profile(d.fixtureProfileSlot[1]);
    head.setPanRange(540);
    head.setTiltRange(270);
    head.setBeamAngle(14);
    for (int f = 1; f <= 4; ++f) {
        // x -6, -2, 2, 6 and z -2 in the room, 8 units above the floor.
        d.fixtureIconLeft[f] = scene::kHalfScreenTwips + 700 * (-6 + 4 * (f - 1) + 8);
        d.fixtureIconTop[f] = 200 * (-2 + 8);
        d.fixtureSceneHeight[f] = 800;
    }
    d.sceneRoomSize = {20, 10, 20};
    // The room's texture, the open beam and a truss, as the program folder ships them.
    RoadRig::installShippedFile(QStringLiteral("3dObjects/Wall Textures/Generic.bmp"));
    RoadRig::installShippedFile(QStringLiteral("images/circle.bmp"));
    RoadRig::installShippedFile(QStringLiteral("3dObjects/Truss 4 m.3ds"));
    clsThreeDObject truss;
    truss.fileNamePath = QStringLiteral("\\3dObjects\\Truss 4 m.3ds");
    truss.objectAlias = truss.fileNamePath;
    truss.x = 0;
    truss.Y = 9;
    truss.z = -2;
    truss.ScaleX = 400; // 16 units, across the heads
    truss.ScaleY = truss.Scalez = 100;
    truss.ObjectColor = 0xC0C0C0;
    d.objectList = {truss};
    const QString folder = programFolder();
    QImage boards(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            boards.setPixel(x, y, x % 16 == 0 ? qRgb(40, 30, 20) : qRgb(95 + (y * 5 + x) % 25, 80, 60));
    ASSERT_TRUE(boards.save(folder + QStringLiteral("/3dObjects/Wall Textures/Boards.bmp")));
    d.wallImages().floor = folder + QStringLiteral("/3dObjects/Wall Textures/Boards.bmp");
}

// The heads' pan, tilt and dimmer levels through the output and one push.
void aimTheHeads(ovixVisualizerForm &w, int pan, int tilt)
{
    for (int f = 1; f <= 4; ++f) {
        desk().dmxLevels[kHead * (f - 1) + 1] = pan;
        desk().dmxLevels[kHead * (f - 1) + 2] = tilt;
        desk().dmxLevels[kHead * (f - 1) + 3] = 255;
    }
    RoadRig::runOutput(1);
    w.HiResTimer1_Timer();
    QApplication::processEvents();
}

// The view once the worker finished a frame of the scene as it stands now.
QImage finishedShot(SceneView *view)
{
    view->sceneChanged();
    view->worker().drawPending();
    view->showLatest();
    return view->grab().toImage();
}

std::vector<scene::Point2> beamEnds(const std::vector<scene::DrawPrimitive> &frame)
{
    std::vector<scene::Point2> ends;
    for (const scene::DrawPrimitive &p : frame)
        if (p.kind == scene::DrawPrimitive::Kind::Beam)
            ends.push_back(p.to);
    return ends;
}

TEST_F(VisualiserRoadTest, TheViewDrawsTheRigAndItsBeamsFollowPanAndTilt)
{
    hangTheHeads();
    ovixVisualizerForm &w = open3D();
    SceneView *view = w.sceneView;
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(dialogs().messages().empty()) << dialogs().messages().front().toStdString();
    ASSERT_EQ(scene->objects().count(1), 1u);
    ASSERT_TRUE(scene->objects().at(1).mesh) << "the shipped truss is read as a model";
    EXPECT_EQ(scene->objects().at(1).mesh->faces.size(), 12u);
    // Opened beside the palette: at 1280 x 1024 the room there is 642 pixels wide.
    EXPECT_GE(view->width(), 600);
    EXPECT_GE(view->height(), 400);
    EXPECT_EQ(view->findChildren<QLabel *>().size(), 0);
    // Rendering Properties > Beam Quality > High Detail: the cones get 18 sides.
    chooseFromSubmenu(w.menuBar, w.mnuRendering, w.clkHighBeamQuality);
    EXPECT_TRUE(w.clkHighBeamQuality->isChecked());
    EXPECT_EQ(scene->fixtures().at(1).beamQuality, 18);
    // Room View and Fixture Positions > View Orientation > Isometric Top.
    QAction *isoTop = w.mnuViews->findChild<QAction *>(QStringLiteral("isoTopClick"));
    ASSERT_TRUE(isoTop);
    chooseFromSubmenu(w.menuBar, w.mnuRoom, isoTop);
    EXPECT_EQ(scene->camera(), (std::array<float, 3> {15, 10, 10}));

    aimTheHeads(w, 64, 100);
    EXPECT_EQ(scene->fixtures().at(1).pan, 64 * 255);
    const std::vector<scene::Point2> first = beamEnds(view->frame());
    ASSERT_EQ(first.size(), 4u);
    const QImage shotA = finishedShot(view);
    saveWindowShot(&w, roadShotName(QStringLiteral("ovixVisualizerForm-beams-a")));

    aimTheHeads(w, 170, 190);
    const std::vector<scene::Point2> second = beamEnds(view->frame());
    ASSERT_EQ(second.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_GT(std::hypot(first[i].x - second[i].x, first[i].y - second[i].y), 20) << "beam " << i + 1;
    const QImage shotB = finishedShot(view);
    EXPECT_NE(shotA, shotB);
    saveWindowShot(&w, roadShotName(QStringLiteral("ovixVisualizerForm-beams-b")));

    // Rendering Properties > Shadows > Shadows On: the truss casts its own shape, triangle
    // by triangle, on the floor and into the pools of the beams below it.
    chooseFromSubmenu(w.menuBar, w.mnuRendering, w.clkShadowsOn);
    EXPECT_TRUE(w.clkShadowsOn->isChecked());
    EXPECT_FALSE(w.clkShadowsOff->isChecked());
    const QImage shadowShot = finishedShot(view);
    size_t shadowParts = 0, shadows = 0;
    for (const scene::DrawPrimitive &p : view->frame()) {
        if (p.kind != scene::DrawPrimitive::Kind::Shadow)
            continue;
        ++shadows;
        shadowParts += p.parts.size();
    }
    EXPECT_GE(shadows, 1u);
    EXPECT_GT(shadowParts, shadows) << "a shadow of the truss's triangles, not of one outline";
    EXPECT_NE(shadowShot, shotB);
    saveWindowShot(&w, roadShotName(QStringLiteral("ovixVisualizerForm-shadows")));

    // The dimmers at 0: the heads are drawn, their beams are not.
    for (int f = 1; f <= 4; ++f)
        desk().dmxLevels[kHead * (f - 1) + 3] = 0;
    RoadRig::runOutput(1);
    w.HiResTimer1_Timer();
    EXPECT_TRUE(beamEnds(view->frame()).empty());
}

TEST_F(VisualiserRoadTest, TheViewShowsTheLatestFinishedFrameAndSkipsWhenNoneIsReady)
{
    hangTheHeads();
    ovixVisualizerForm &w = open3D();
    SceneView *view = w.sceneView;
    aimTheHeads(w, 64, 100);
    const QImage first = finishedShot(view);
    ASSERT_TRUE(view->shown());
    EXPECT_EQ(view->shown()->revision, scene->revision());
    EXPECT_EQ(first, view->shown()->image.convertToFormat(first.format()));

    // The heads move and the worker has not finished the frame: the view goes on showing
    // the last finished one, at once.
    const uint64_t drawn = view->worker().framesDrawn();
    aimTheHeads(w, 170, 190);
    view->showLatest();
    EXPECT_EQ(view->grab().toImage(), first);
    EXPECT_LT(view->shown()->revision, scene->revision());

    // They move again before the worker got to it: the copy waiting is replaced, that
    // frame is skipped, and the newest is the one drawn and shown.
    aimTheHeads(w, 30, 220);
    view->sceneChanged();
    EXPECT_TRUE(view->worker().drawPending());
    EXPECT_FALSE(view->worker().drawPending()) << "the replaced copy is never drawn";
    EXPECT_EQ(view->worker().framesDrawn(), drawn + 1);
    QApplication::processEvents(); // the worker's notice shows the frame
    ASSERT_TRUE(view->shown());
    EXPECT_EQ(view->shown()->revision, scene->revision());
    const QImage latest = view->grab().toImage();
    EXPECT_NE(latest, first);
    EXPECT_EQ(latest, view->shown()->image.convertToFormat(latest.format()));
    std::vector<scene::Point2> shownEnds = beamEnds(view->shown()->primitives);
    std::vector<scene::Point2> nowEnds = beamEnds(view->frame());
    ASSERT_EQ(shownEnds.size(), 4u);
    ASSERT_EQ(nowEnds.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(shownEnds[i].x, nowEnds[i].x) << "beam " << i + 1;
        EXPECT_FLOAT_EQ(shownEnds[i].y, nowEnds[i].y) << "beam " << i + 1;
    }
}

// The desk ended with the view open, as the operator ends it: the top bar's close and "Yes"
// end the event loop, and the application's end waits for every thread of Qt's global pool.
// The view's drawing thread is one of them, so the view lets go of it as the loop ends, or
// the desk never ended (its windows gone, the process left waiting).
TEST_F(VisualiserRoadTest, TheDeskEndsWithTheViewOpen)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    SceneView::setWorkerMode(SceneFrameWorker::Mode::Threaded);
    hangTheHeads();
    ovixVisualizerForm &w = open3D();
    ASSERT_TRUE(w.sceneView);
    EXPECT_EQ(pool->maxThreadCount(), threads + 1)
        << "the pool has one thread more while the view holds its own";

    desk().showChanged = false;
    desk().sequenceCreated = false;
    dialogs().clearRecord();
    dialogs().answer(DialogAnswer::Yes);
    QTimer::singleShot(0, [] { RoadRig::click(frmTop::instance().cmdTop[0]); });
    // A close that did not end the loop is reported, not waited for.
    QTimer notEnded;
    notEnded.setSingleShot(true);
    QObject::connect(&notEnded, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    notEnded.start(15000);
    const bool ended = QApplication::exec() == 0;
    EXPECT_TRUE(ended) << "the close and Yes did not end the event loop";
    EXPECT_EQ(dialogs().messages(), (std::vector<QString> {shutdown::kQuitQuestion}));
    EXPECT_TRUE(pool->waitForDone(10000))
        << "a thread of the pool is still held: the desk's end would wait for good";
    EXPECT_EQ(pool->maxThreadCount(), threads);
}

// While the layout stands the view hands its worker only the live values, and the worker's
// own copy draws the frame a whole copy would; levels that did not change hand over and
// draw nothing.
TEST_F(VisualiserRoadTest, TheWorkersCopyFollowsTheLiveValuesAndAStillSceneIsNotDrawnAgain)
{
    hangTheHeads();
    ovixVisualizerForm &w = open3D();
    SceneView *view = w.sceneView;
    aimTheHeads(w, 64, 100);
    finishedShot(view);
    const uint64_t layout = scene->layout();
    aimTheHeads(w, 170, 190);
    EXPECT_EQ(scene->layout(), layout) << "the heads moved: live values only";
    finishedShot(view);
    ASSERT_TRUE(view->shown());
    ASSERT_EQ(view->shown()->revision, scene->revision());
    SceneFrameWorker whole(SceneFrameWorker::Mode::Manual);
    whole.submit(scene->state(), view->shown()->options);
    ASSERT_TRUE(whole.drawPending());
    const std::unique_ptr<SceneFrameWorker::Frame> fromWhole = whole.takeFinished();
    ASSERT_TRUE(fromWhole);
    EXPECT_EQ(view->shown()->image, fromWhole->image) << "the followed copy draws as the whole scene";

    const uint64_t revision = scene->revision();
    const uint64_t drawn = view->worker().framesDrawn();
    aimTheHeads(w, 170, 190);
    view->sceneChanged();
    view->showLatest();
    EXPECT_EQ(scene->revision(), revision);
    EXPECT_FALSE(view->worker().drawPending()) << "nothing handed over";
    EXPECT_EQ(view->worker().framesDrawn(), drawn);
}

// An open view that nothing changes draws nothing: not on the push's ticks, not on its own
// timer, not for a render option chosen as it stands; a level that moves is handed to the
// worker on that very push tick, and the frame shows it.
TEST_F(VisualiserRoadTest, AStillViewDrawsNothingAndALevelThatMovesIsDrawnAtOnce)
{
    hangTheHeads();
    ovixVisualizerForm &w = open3D();
    SceneView *view = w.sceneView;
    aimTheHeads(w, 64, 100);
    finishedShot(view);
    const uint64_t drawn = view->worker().framesDrawn();
    for (int tick = 0; tick < 20; ++tick) {
        RoadRig::runOutput(1);
        w.HiResTimer1_Timer();
        view->showLatest();
    }
    // Rendering Properties > Fog Density > "Low Fog Density", the one in force.
    ASSERT_TRUE(w.clkLowFogDensity->isChecked());
    chooseFromSubmenu(w.menuBar, w.mnuRendering, w.clkLowFogDensity);
    RoadRig::runOutput(1);
    w.HiResTimer1_Timer();
    view->showLatest();
    EXPECT_FALSE(view->worker().drawPending()) << "nothing handed over";
    EXPECT_EQ(view->worker().framesDrawn(), drawn);

    desk().dmxLevels[3] = 128; // the first head's dimmer
    RoadRig::runOutput(1);
    w.HiResTimer1_Timer();
    EXPECT_TRUE(view->worker().drawPending()) << "handed over on the push's tick";
    QApplication::processEvents(); // the worker's notice shows the frame
    ASSERT_TRUE(view->shown());
    EXPECT_EQ(view->shown()->revision, scene->revision());
    EXPECT_EQ(scene->fixtures().at(1).intensity, 58); // 0.45 of 128
    EXPECT_EQ(view->worker().framesDrawn(), drawn + 1);
}

// A new show's rig as it comes from the patch: four moving heads with a shutter of named
// ranges (closed 0..9, open 10..127, strobe 128..255) from channel 1 and an 8 x 8 matrix of
// RGB pixels after them, at the layout's places, no room set.
class VisualiserRigRoadTest : public VisualiserRoadTest {
protected:
    static constexpr int kSpotChannels = 4; // pan tilt dimmer shutter
    static constexpr int kMatrixStart = 1 + 4 * kSpotChannels;
    static int spot(int f) { return 1 + kSpotChannels * (f - 1); }

    void SetUp() override
    {
        openOnRecordingScene();
        ASSERT_EQ(patchFixturesOf(dialogs(), QStringLiteral("Spot"), {"pan", "tilt", "dimmer", "shutter"}, 1,
                      4, patch::deskPatchHooks())
                      .end,
            patch::PatchEnd::Patched);
        DeskState &d = desk();
        ClsFixture &profile = d.profile(d.fixtureProfileSlot[1]);
        profile.setPanRange(540);
        profile.setTiltRange(270);
        const auto range = [&profile](int r, const char *name, int16_t from, int16_t too) {
            profile.setProperties(r, 4 + 1, QString::fromLatin1(name));
            profile.setFrom(r, 4 + 1, from);
            profile.setToo(r, 4 + 1, too);
        };
        range(1, "closed", 0, 9);
        range(2, "open", 10, 127);
        range(3, "strobe slow to fast", 128, 255);
        patchRgbMatrix(QStringLiteral("Wall"), 8, 64, kMatrixStart);
        ASSERT_EQ(d.fixtureCount, 4 + 64);
    }

    // Every head at the pan and tilt levels with its dimmer full and its shutter at the level.
    void aimTheSpots(ovixVisualizerForm &w, int pan, int tilt, int shutter)
    {
        for (int f = 1; f <= 4; ++f) {
            desk().dmxLevels[spot(f)] = pan + 12 * (f - 1); // a fan, so that the beams part
            desk().dmxLevels[spot(f) + 1] = tilt;
            desk().dmxLevels[spot(f) + 2] = 255;
            desk().dmxLevels[spot(f) + 3] = shutter;
        }
        RoadRig::runOutput(1);
        w.HiResTimer1_Timer();
    }
};

// The pixel of the finished frame where the point of the room is seen.
QRgb seenAt(SceneView *view, const QImage &shot, scene::Vec3 at)
{
    scene::ViewOptions o;
    o.width = view->width();
    o.height = view->height();
    const std::optional<scene::Point2> p = scene::SceneRenderer::camera(*SceneView::scene(), o).project(at);
    if (!p || !shot.rect().contains(int(p->x), int(p->y)))
        return 0;
    return shot.pixel(int(p->x), int(p->y));
}

TEST_F(VisualiserRigRoadTest, AFreshlyPatchedRigStandsInsideTheRoomWithBeamsForAnOpenShutterAndLitPixels)
{
    ovixVisualizerForm &w = open3D();
    SceneView *view = w.sceneView;
    aimTheSpots(w, 128, 128, 64); // the shutters in their "open" range
    const scene::RoomBox room = scene::SceneRenderer::room(*scene);
    const auto inside = [&room](float x, float y, float z) {
        return x > room.low.x && x < room.high.x && y > room.low.y && y < room.high.y && z > room.low.z
            && z < room.high.z;
    };
    ASSERT_EQ(scene->fixtures().size(), 4u);
    for (const auto &[id, f] : scene->fixtures()) {
        EXPECT_TRUE(inside(f.place.x, f.place.y, f.place.z))
            << "head " << id << " at " << f.place.x << ", " << f.place.y << ", " << f.place.z;
        EXPECT_LT(f.place.y, room.high.y - 1) << "head " << id << " hangs below the ceiling";
    }
    ASSERT_EQ(scene->pixels().size(), 64u) << "every cell of the matrix is drawn";
    for (const auto &[id, p] : scene->pixels())
        EXPECT_TRUE(inside(p.x, p.y, p.z)) << "pixel " << id;
    EXPECT_EQ(desk().sceneRoomSize, (std::array<float, 3> {0, 0, 0})) << "the show's room is left unset";

    // Open shutters: every head throws a beam with the whole of its intensity (the haze's
    // share of the dimmer), cut where it meets the room.
    for (const auto &[id, f] : scene->fixtures()) {
        EXPECT_GT(f.intensity, 100);
        EXPECT_FLOAT_EQ(scene::SceneRenderer::beamLevel(f), float(f.intensity) / 255) << id;
    }
    EXPECT_EQ(beamEnds(view->frame()).size(), 4u);
    const QImage aimedA = finishedShot(view);
    saveWindowShot(&w, roadShotName(QStringLiteral("ovixVisualizerForm-rig-a")));

    // The matrix lit: its first row red, its last row blue, the rest dark.
    for (int j = 1; j <= 64; ++j) {
        const int c = kMatrixStart + 3 * (j - 1);
        desk().dmxLevels[c] = j <= 8 ? 255 : 0;
        desk().dmxLevels[c + 1] = j > 8 && j <= 16 ? 255 : 0;
        desk().dmxLevels[c + 2] = j > 56 ? 255 : 0;
    }
    aimTheSpots(w, 60, 170, 64);
    const QImage lit = finishedShot(view);
    EXPECT_NE(lit, aimedA);
    saveWindowShot(&w, roadShotName(QStringLiteral("ovixVisualizerForm-rig-b-matrix-lit")));
    const SceneState::Pixel &top = scene->pixels().at(int16_t(4 + 1));
    const SceneState::Pixel &bottom = scene->pixels().at(int16_t(4 + 64));
    EXPECT_EQ(top.colour, 255);
    EXPECT_EQ(scene->pixels().at(int16_t(4 + 9)).colour, 255 * 256);
    EXPECT_EQ(bottom.colour, 255 * 65536);
    EXPECT_EQ(scene->pixels().at(int16_t(4 + 30)).colour, 0);
    EXPECT_GT(top.y, bottom.y) << "the first row on top";
    const QRgb red = seenAt(view, lit, {top.x, top.y, top.z});
    const QRgb blue = seenAt(view, lit, {bottom.x, bottom.y, bottom.z});
    EXPECT_GT(qRed(red), 150);
    EXPECT_GT(qRed(red), qBlue(red) + 60);
    EXPECT_GT(qBlue(blue), 150);
    EXPECT_GT(qBlue(blue), qRed(blue) + 60);

    // Closed shutters: no beams; a strobe lights them.
    aimTheSpots(w, 60, 170, 0);
    EXPECT_TRUE(beamEnds(view->frame()).empty());
    aimTheSpots(w, 60, 170, 200);
    EXPECT_EQ(beamEnds(view->frame()).size(), 4u);
}

TEST_F(VisualiserRoadTest, ATimelineButtonPressLeavesTheViewOpenAboveTheDesk)
{
    hangTheHeads();
    ovixVisualizerForm &w = open3D();
    frmSequenceShortcuts &deskWindow = frmSequenceShortcuts::instance();
    if (desk().currentShowName.isEmpty())
        desk().currentShowName = QStringLiteral("Show");
    if (deskWindow.currentPage.isEmpty())
        deskWindow.currentPage = QStringLiteral("Page 1");
    const QString folder = frmSequenceShortcuts::pageFolder(deskWindow.currentPage);
    QDir().mkpath(folder);
    std::vector<schedule::ScheduleRow> rows(1);
    rows[0][schedule::kColEventType] = schedule::event::kRestartRelativeTime;
    rows[0][schedule::kColTrigger] = schedule::trigger::kRelativeTime;
    rows[0][schedule::kColStart] = schedule::kZeroTime;
    QFile file(QDir(folder).filePath(QStringLiteral("Show.QSC")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(schedule::encodeSchedule(rows));
    file.close();
    deskWindow.saveNewButtonPosition(QStringLiteral("Show"), false);
    deskWindow.loadPageButtons();
    ASSERT_GE(deskWindow.pageTabs->cmdPages.size(), 2u);
    frmTop::instance().cmdPlaybackMode_Click();
    QApplication::processEvents();
    RoadRig::click(deskWindow.pageTabs->cmdPages[1]);
    QApplication::processEvents();
    int index = 0;
    for (int i = 1; i < int(deskWindow.cmdSequence.size()); ++i)
        if (deskWindow.buttonName(i).trimmed() == QStringLiteral("Show"))
            index = i;
    ASSERT_GT(index, 0) << "the timeline button is on the page";
    DeskButton *button = deskWindow.cmdSequence[size_t(index)];
    ASSERT_TRUE(button->isVisible());
    // Which of the two windows kept on top came to the front last: a raise sends its window
    // a z-order change.
    struct RaiseOrder : QObject {
        std::vector<QObject *> raised;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::ZOrderChange)
                raised.push_back(o);
            return false;
        }
    } order;
    w.installEventFilter(&order);
    Scheduler::instance().installEventFilter(&order);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier,
        QPoint(twips::toPixelsRounded(562), twips::toPixelsRounded(200)));
    QApplication::processEvents();
    ASSERT_TRUE(Scheduler::isLoaded());
    EXPECT_TRUE(Scheduler::instance().scheduleRunning);
    ASSERT_TRUE(ovixVisualizerForm::isLoaded()) << "the press closed the 3-D view";
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint) << "kept above the desk";
    Scheduler &scheduler = Scheduler::instance();
    EXPECT_TRUE(scheduler.isVisible());
    ASSERT_FALSE(order.raised.empty());
    EXPECT_EQ(order.raised.back(), &w) << "the scheduler the press opened stands in front of the view";
    // A window manager raises the window it has just mapped and activates it: the view comes
    // to the front again after that.
    scheduler.raise();
    QEvent activated(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&scheduler, &activated);
    QApplication::processEvents();
    EXPECT_EQ(order.raised.back(), &w) << "the window manager's raise of the scheduler stayed";
    // The operator's click on the scheduler later brings it forward and leaves it there.
    scheduler.raise();
    QCoreApplication::sendEvent(&scheduler, &activated);
    QApplication::processEvents();
    EXPECT_EQ(order.raised.back(), &scheduler) << "the view jumped in front of the scheduler clicked";
    scheduler.removeEventFilter(&order);
    w.removeEventFilter(&order);
}

TEST_F(VisualiserRoadTest, AClickOnADrawnHeadPicksItForTheCoordinateBoxes)
{
    hangTheHeads();
    ovixVisualizerForm &w = open3D();
    chooseFromMenuBar(w.menuBar, w.mnuRoom, w.clkEditMode);
    aimTheHeads(w, 128, 128);
    QSignalSpy picked(scene, &Visualiser::fixturePicked);
    // Where head 3 is drawn now and seen: the middle of one of its faces that nothing in
    // front of it (the truss above, a beam) covers.
    const auto whereIsHead3 = [&w] {
        for (const scene::DrawPrimitive &p : w.sceneView->frame()) {
            if (p.fixture != 3 || p.points.size() < 3)
                continue;
            QPointF at;
            for (const scene::Point2 &q : p.points)
                at += QPointF(q.x, q.y) / qreal(p.points.size());
            if (w.sceneView->pickAt(at.toPoint()).fixture == 3)
                return at;
        }
        return QPointF();
    };
    const QPointF at = whereIsHead3();
    ASSERT_FALSE(at.isNull());
    QTest::mouseClick(w.sceneView, Qt::LeftButton, {}, at.toPoint());
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked[0][1].value<int16_t>(), 3);
    EXPECT_EQ(w.pickedFixture(), 3);
    EXPECT_TRUE(w.fixtureEditMode());
    EXPECT_TRUE(w.coordinateText[0]->isVisible());
    EXPECT_EQ(w.coordinateText[0]->text(), QStringLiteral("2.00"));
    EXPECT_EQ(w.coordinateText[1]->text(), QStringLiteral("8.00"));
    // The view marks the picked head red, as the layout marks its icon; the others stay.
    const auto bodyColours = [&w](int16_t f) {
        std::vector<scene::Rgba> colours;
        for (const scene::DrawPrimitive &p : w.sceneView->frame())
            if (p.fixture == f)
                colours.push_back(p.colour);
        return colours;
    };
    const std::vector<scene::Rgba> picked3 = bodyColours(3);
    ASSERT_FALSE(picked3.empty());
    EXPECT_TRUE(std::any_of(
        picked3.begin(), picked3.end(), [](const scene::Rgba &c) { return c.r > 2 * c.g && c.r > 2 * c.b; }));
    for (const scene::Rgba &c : bodyColours(2))
        EXPECT_FALSE(c.r > 2 * c.g && c.r > 2 * c.b);
    // With the editor open the view and every box, caption and up-down stay reachable on
    // the screen, the window inside it.
    const WindowCheckReport report = checkControlsReachable(&w);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(w.screen()->availableGeometry().contains(w.frameGeometry()))
        << roadScreenName().toStdString();
    saveWindowShot(&w, roadShotName(QStringLiteral("ovixVisualizerForm-picked")));

    // A click on the empty floor picks nothing.
    QTest::mouseClick(w.sceneView, Qt::LeftButton, {}, QPoint(8, w.sceneView->height() - 8));
    EXPECT_EQ(picked.size(), 1);
    EXPECT_EQ(w.pickedFixture(), 3);

    // Dragged to the right, head 3 moves along x ("click moves L&R") and is picked where it
    // was left: the boxes and the layout icon follow. (The boxes shown by the pick took
    // room from the view, so the head is drawn elsewhere now.)
    const QPoint from = whereIsHead3().toPoint();
    ASSERT_FALSE(from.isNull());
    QTest::mousePress(w.sceneView, Qt::LeftButton, {}, from);
    QTest::mouseMove(w.sceneView, from + QPoint(30, 0));
    QTest::mouseMove(w.sceneView, from + QPoint(60, 0));
    QTest::mouseRelease(w.sceneView, Qt::LeftButton, {}, from + QPoint(60, 0));
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[1][1].value<int16_t>(), 3);
    const float x = scene->fixtureX(3);
    EXPECT_GT(x, 2.5f);
    EXPECT_FLOAT_EQ(scene->fixtureHeight(3), 8);
    EXPECT_EQ(w.coordinateText[0]->text(), QString::number(double(x), 'f', 2));
    EXPECT_EQ(desk().fixtureIconLeft[3], scene::kHalfScreenTwips + basic::cint(x * 700) + 5600);
    // A right drag turns it about y.
    const QPoint moved = whereIsHead3().toPoint();
    QTest::mousePress(w.sceneView, Qt::RightButton, {}, moved);
    QTest::mouseMove(w.sceneView, moved + QPoint(40, 0));
    QTest::mouseRelease(w.sceneView, Qt::RightButton, {}, moved + QPoint(40, 0));
    EXPECT_FLOAT_EQ(scene->fixtureRotY(3), 20);
    EXPECT_EQ(desk().fixtureSceneRotY[3], 2000);
}

// Where the hosted window stands on the screen, its frame in the workspace included.
QRect onScreen(QWidget *hosted)
{
    QWidget *frame = hosted->parentWidget() ? hosted->parentWidget() : hosted;
    return {frame->mapToGlobal(QPoint(0, 0)), frame->size()};
}

// Where a control stands on the screen.
QRect controlOnScreen(const QWidget *control)
{
    return {control->mapToGlobal(QPoint(0, 0)), control->size()};
}

// Opened from the top bar's "3D" in Programming Mode, the view takes the room beside the
// control palette above the programming panel, kept above the desk: the palette and the
// panel stay whole in sight, the view's frame and title bar on the screen, and its
// coordinate editor, folded to the width there is, works whole.
TEST_F(VisualiserRoadTest, TheViewOpensBesideThePaletteAboveThePanelWithItsEditorWhole)
{
    // The place the window was closed at before it opened beside the palette: over it.
    settings().setValue(QStringLiteral("Startup"), QStringLiteral("ovixVisualizerForm"),
        QStringLiteral("100,100,16500,10800"));
    ovixVisualizerForm &w = open3D();
    QApplication::processEvents();
    const QRect frame = w.geometry().marginsAdded(kRoadWindowManagerFrame);
    const QRect palette = onScreen(&frmPalettes::instance());
    const QRect panel = onScreen(&Main::instance());
    const QRect screen = w.screen()->availableGeometry();
    SCOPED_TRACE(roadScreenName().toStdString());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint) << "kept above the desk";
    EXPECT_TRUE(screen.contains(frame)) << "the frame and its title bar on the screen";
    EXPECT_FALSE(frame.intersects(palette)) << "over the control palette";
    EXPECT_FALSE(frame.intersects(panel)) << "over the programming panel";
    EXPECT_EQ(frame.left(), palette.right() + 1) << "beside the palette";
    EXPECT_EQ(frame.top(), palette.top());
    EXPECT_EQ(frame.bottom(), panel.top() - 1) << "down to the panel";
    EXPECT_GE(w.sceneView->height(), 200) << "the view shows the rig";

    chooseFromMenuBar(w.menuBar, w.mnuRoom, w.clkEditMode);
    chooseFixture(w, 2);
    ASSERT_TRUE(w.coordinateText[5]->isVisible());
    EXPECT_EQ(w.size(), frame.marginsRemoved(kRoadWindowManagerFrame).size()) << "the editor keeps the size";
    const WindowCheckReport report = checkControlsReachable(&w);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_LE(w.sceneView->geometry().bottom(), w.frm3DCoordinates->y()) << "the editor covers the view";
    for (size_t i = 0; i <= 6; ++i)
        EXPECT_TRUE(w.frm3DCoordinates->rect().contains(w.coordinateText[i]->geometry())) << "box " << i;
    // The rotation boxes work where they stand.
    typeInto(w.coordinateText[5], QStringLiteral("30"));
    QTest::keyClick(w.coordinateText[5], Qt::Key_Return);
    RoadRig::click(w.udUp[4]);
    EXPECT_FLOAT_EQ(scene->fixtureRotZ(2), 30);
    EXPECT_FLOAT_EQ(scene->fixtureRotY(2), 5);
    saveWindowShot(&w, roadShotName(QStringLiteral("ovixVisualizerForm-beside-the-palette")));

    // Closed and opened again, it comes back where it was closed.
    const QRect left = w.geometry();
    w.close();
    QApplication::processEvents();
    EXPECT_EQ(open3D().geometry(), left);
}

// In Playback Mode the button desk is the working surface: "3D" opens the view in the room
// the desk leaves below it, beside the group submasters' strips, kept above the desk. The
// desk, its buttons and its bottom strip stay whole in sight and play, the view shows the rig
// and its editor works whole. The place it had beside the palette (over the desk in this
// mode) is not taken; back in Programming Mode it opens beside the palette again.
//
// The page has no group strips, so the view takes the workspace's width. Under a window
// manager the maximised main window stands below its title bar and the room below the desk
// is as much lower: at 1280 x 1024 lower than a view whose editor folds needs, so the view,
// unfolded at that width, stands no higher than its own width asks.
TEST_F(VisualiserRoadTest, InPlaybackModeTheViewOpensBelowTheButtonDeskLeavingItsButtonsUncovered)
{
    viewOpensBelowTheButtonDesk(false);
}

TEST_F(VisualiserRoadTest, InPlaybackModeTheViewFitsBelowTheButtonDeskOfAMainWindowUnderItsTitleBar)
{
    belowAWindowManagersTitleBar();
    viewOpensBelowTheButtonDesk(true);
}

void VisualiserRoadTest::viewOpensBelowTheButtonDesk(bool titleBar)
{
    open3D().close();
    QApplication::processEvents();
    frmSequenceShortcuts &deskWindow = frmSequenceShortcuts::instance();
    desk().currentShowName = QStringLiteral("Show");
    deskWindow.currentPage = QStringLiteral("Page 1");
    for (const QString &name : {QStringLiteral("Intro"), QStringLiteral("Verse")}) {
        ASSERT_TRUE(writeLookSequence(desk().currentShowName, deskWindow.currentPage, name, 3, 255));
        deskWindow.saveNewButtonPosition(name, false);
    }
    deskWindow.loadPageButtons();
    ASSERT_GE(deskWindow.pageTabs->cmdPages.size(), 2u);
    RoadRig::click(frmTop::instance().cmdPlaybackMode);
    QApplication::processEvents();
    RoadRig::click(deskWindow.pageTabs->cmdPages[1]);
    QApplication::processEvents();
    ASSERT_TRUE(deskWindow.isVisible());
    ASSERT_FALSE(frmPalettes::instance().isVisible());

    ovixVisualizerForm &w = open3D();
    QApplication::processEvents();
    SCOPED_TRACE(roadScreenName().toStdString());
    const QRect frame = w.geometry().marginsAdded(kRoadWindowManagerFrame);
    const QRect buttonDesk = onScreen(&deskWindow);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint) << "kept above the desk";
    EXPECT_TRUE(w.screen()->availableGeometry().contains(frame))
        << "the frame and its title bar on the screen";
    EXPECT_FALSE(frame.intersects(buttonDesk)) << "over the button desk";
    EXPECT_EQ(frame.top(), buttonDesk.bottom() + 1) << "right below the desk";
    EXPECT_GE(w.sceneView->height(), 150) << "the view shows the rig";
    int shownButtons = 0;
    for (int i = 1; i <= deskWindow.currentPageButtonCount; ++i) {
        DeskButton *b = deskWindow.cmdSequence[size_t(i)];
        ASSERT_TRUE(b->isVisible());
        ++shownButtons;
        EXPECT_FALSE(frame.intersects(controlOnScreen(b)))
            << deskWindow.buttonName(i).toStdString() << " covered";
    }
    EXPECT_EQ(shownButtons, 2);
    const frmPageSubmasters &submasters = frmPageSubmasters::instance();
    for (const QObject *o : submasters.children()) {
        const auto *control = qobject_cast<const QWidget *>(o);
        if (control && control->isVisible() && !control->isWindow()) {
            EXPECT_FALSE(frame.intersects(controlOnScreen(control)))
                << control->objectName().toStdString() << " covered";
        }
    }

    chooseFromMenuBar(w.menuBar, w.mnuRoom, w.clkEditMode);
    chooseFixture(w, 2);
    ASSERT_TRUE(w.coordinateText[5]->isVisible());
    const WindowCheckReport report = checkControlsReachable(&w);
    EXPECT_TRUE(report.problems.isEmpty()) << report.problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_LE(w.sceneView->geometry().bottom(), w.frm3DCoordinates->y()) << "the editor covers the view";
    EXPECT_GE(w.sceneView->height(), 60) << "the editor leaves the view no room";
    typeInto(w.coordinateText[5], QStringLiteral("30"));
    QTest::keyClick(w.coordinateText[5], Qt::Key_Return);
    EXPECT_FLOAT_EQ(scene->fixtureRotZ(2), 30);
    saveWindowShot(&w, roadShotName(QStringLiteral("ovixVisualizerForm-below-the-button-desk")));

    // Back in Programming Mode the place below the desk is over the panel: beside the palette.
    w.close();
    QApplication::processEvents();
    RoadRig::click(frmTop::instance().cmdProgramingMode);
    QApplication::processEvents();
    ovixVisualizerForm &again = open3D();
    QApplication::processEvents();
    const QRect inProgramming = again.geometry().marginsAdded(kRoadWindowManagerFrame);
    EXPECT_FALSE(inProgramming.intersects(onScreen(&frmPalettes::instance()))) << "over the palette";
    EXPECT_FALSE(inProgramming.intersects(onScreen(&Main::instance()))) << "over the programming panel";
    // The mode's main window maximised again: the place below the desk is over the panel.
    if (!titleBar) {
        EXPECT_EQ(inProgramming.left(), onScreen(&frmPalettes::instance()).right() + 1)
            << "beside the palette";
    }
}

// A place kept from a bigger screen, below that screen's button desk: brought onto this
// screen it would stand over the desk's bottom row, so the view opens below the desk.
TEST_F(VisualiserRoadTest, APlaceKeptFromABiggerScreenLeavesThisScreensButtonDeskUncovered)
{
    // Where the view stood in Playback Mode at 1920 x 1080: (109, 777), 1809 x 278 pixels.
    settings().setValue(QStringLiteral("Startup"), QStringLiteral("ovixVisualizerForm"),
        QStringLiteral("1635,11655,27135,4170"));
    RoadRig::click(frmTop::instance().cmdPlaybackMode);
    QApplication::processEvents();
    frmSequenceShortcuts &deskWindow = frmSequenceShortcuts::instance();
    ASSERT_TRUE(deskWindow.isVisible());
    ovixVisualizerForm &w = open3D();
    QApplication::processEvents();
    SCOPED_TRACE(roadScreenName().toStdString());
    const QRect frame = w.geometry().marginsAdded(kRoadWindowManagerFrame);
    EXPECT_TRUE(w.screen()->availableGeometry().contains(frame));
    EXPECT_FALSE(frame.intersects(onScreen(&deskWindow)))
        << "over the button desk: the frame from " << frame.top() << ", the desk to "
        << onScreen(&deskWindow).bottom();
}

// The view open when the operator switches mode steps aside of the windows the new mode
// shows: opened beside the palette, it leaves the button desk whole in Playback Mode, and
// back in Programming Mode it leaves the palette and the panel whole.
TEST_F(VisualiserRoadTest, AModeSwitchLeavesTheModesWindowsUncoveredByTheOpenView)
{
    modeSwitchLeavesTheModesWindowsUncovered();
}

// The main window below a window manager's title bar: at 1280 x 1024 the room below the
// desk is lower than a view whose editor folds needs.
TEST_F(VisualiserRoadTest, AModeSwitchUnderTheMainWindowsTitleBarLeavesTheModesWindowsUncovered)
{
    belowAWindowManagersTitleBar();
    modeSwitchLeavesTheModesWindowsUncovered();
}

void VisualiserRoadTest::modeSwitchLeavesTheModesWindowsUncovered()
{
    ovixVisualizerForm &w = open3D();
    QApplication::processEvents();
    SCOPED_TRACE(roadScreenName().toStdString());
    RoadRig::click(frmTop::instance().cmdPlaybackMode);
    QApplication::processEvents();
    frmSequenceShortcuts &deskWindow = frmSequenceShortcuts::instance();
    ASSERT_TRUE(deskWindow.isVisible());
    ASSERT_TRUE(w.isVisible());
    const QRect inPlayback = w.geometry().marginsAdded(kRoadWindowManagerFrame);
    EXPECT_FALSE(inPlayback.intersects(onScreen(&deskWindow))) << "over the button desk";
    EXPECT_TRUE(w.screen()->availableGeometry().contains(inPlayback));

    RoadRig::click(frmTop::instance().cmdProgramingMode);
    QApplication::processEvents();
    const QRect inProgramming = w.geometry().marginsAdded(kRoadWindowManagerFrame);
    EXPECT_FALSE(inProgramming.intersects(onScreen(&frmPalettes::instance()))) << "over the palette";
    EXPECT_FALSE(inProgramming.intersects(onScreen(&Main::instance()))) << "over the panel";
}

} // namespace
} // namespace quill::test
