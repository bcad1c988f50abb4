// The programming panel as an operator works it in the running desk: the panel in the main
// window at a full-HD and an SXGA screen, its buttons clicked, its boxes typed into, its
// menus popped up from the controls that open them and their items clicked, keys pressed
// on it and on the layout, files dropped on it, and the desk quit from each road.
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskKeyDispatch.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "engine/frmDmxOutDisplay.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/Light_Editor.h"
#include "fixtures/NewWhat.h"
#include "fixtures/frmPatchList.h"
#include "layout/fixture.h"
#include "masters/MasterFader.h"
#include "masters/Submaster.h"
#include "masters/frmFogControl.h"
#include "masters/frmStrobe.h"
#include "masters/frmTop.h"
#include "platform/Slider.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "programming/frmRGBEditor.h"
#include "scheduler/Scheduler.h"
#include "scheduler/frmTimeLine.h"
#include "show/About.h"
#include "show/DialogConfirm.h"
#include "show/Progress.h"
#include "show/Shutdown.h"
#include "show/frmWorkingDialog.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"
#include "support/WindowChecks.h"
#include "visualiser/ovixVisualizerForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

namespace quill::test {
namespace {

// The panel across the top of the main window's work area, as high as it was designed
// (1725 twips), on a main window filling a screen of the given size.
void openDeskAt(QSize screen)
{
    // The work area is measured further down, so the main window gets its size and is shown first.
    // With the order reversed, the panel's frame would take its width from a window not yet laid
    // out.
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    manager.setGeometry(QRect(QPoint(0, 0), screen));
    manager.show();
    Main &panel = Main::instance();
    // The panel is a single shared instance, and a test may open the desk more than once, as the
    // quitting test does for each road. A panel that already has a frame keeps it and is only
    // placed again.
    if (!panel.parentWidget())
        manager.workspace()->addSubWindow(&panel, Qt::FramelessWindowHint);
    QWidget *frame = panel.parentWidget();
    // 115 pixels is the designed 1725 twips at 15 twips to the pixel. The width follows the
    // viewport, so the two screen sizes give panels of different widths.
    frame->setGeometry(0, 0, manager.workspace()->viewport()->width(), 115);
    frame->show();
    panel.show();
    // Focus moves and key presses need an active window, and the events queued by the show calls
    // have to run before controls have their final places. Clicks aimed at a control's centre
    // depend on both.
    QApplication::setActiveWindow(&manager);
    QCoreApplication::processEvents();
}

QString report(const WindowCheckReport &r)
{
    // The checked controls are listed as well as the problems, so a failure about too few controls
    // also shows which ones were found.
    return QStringLiteral("problems:\n  ") + r.problems.join(QStringLiteral("\n  "))
        + QStringLiteral("\nchecked:\n  ") + r.checked.join(QStringLiteral("\n  "));
}

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// Clicks the item of an open menu where the operator sees it.
void clickItem(QMenu *menu, QAction *action)
{
    // A failed ASSERT leaves this helper and not the test that called it, so the caller carries on
    // with its own checks after the failure is recorded.
    ASSERT_TRUE(menu->isVisible()) << menu->title().toStdString() << " is not open";
    // A hidden item, or one that belongs to another menu, has no rectangle here. The validity
    // check stops such an item from passing as a click at a meaningless point, which trigger()
    // would not notice.
    const QRect r = menu->actionGeometry(action);
    ASSERT_TRUE(r.isValid()) << action->text().toStdString() << " is not in " << menu->title().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, r.center());
}

// Opens a sub-menu of an open menu as the operator does: onto its item, then the arrow
// key that opens it at once (the mouse alone opens it after the menu's delay).
class PanelOperatorRoadTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        // Reaching the end of the program adds one to a counter instead, so a test can quit the
        // desk and go on to check how often the end was reached. The callback holds this fixture's
        // address and must be taken out before the fixture goes.
        shutdown::setProgramEnd([this] { ++ends_; });
    }
    void TearDown() override
    {
        // Menus can be open inside one another, and closing the top one uncovers the next, so the
        // loop asks again until none is left. An open popup would catch the mouse and keys meant
        // for the following test.
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
        // The key callbacks a test installs refer to its local variables, which are gone by now.
        // They are emptied before the base class takes the desk down, as is the end callback that
        // points at this fixture.
        deskKeys::setFallback({}, {});
        shutdown::setProgramEnd({});
        OutputFixture::TearDown();
    }
    static Main &panel() { return Main::instance(); }
    static Main::PanelMenus &menus() { return Main::instance().menus(); }

    // Three RGB pars with a dimmer, channels 1-4, 5-8 and 9-12.
    void patchPars(int count = 3)
    {
        patchFixturesOf(dialogs(), QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, count,
            patch::deskPatchHooks());
    }
    // A channel fader's level: written when the priority check lets the current playback
    // take the channel.
    static void setByHand(int32_t channel, int32_t level)
    {
        // The check is handed a copy, and both writes index with that copy. When the check
        // refuses, neither the level nor the owner changes, so the two stay in step.
        int32_t c = channel;
        if (panel().checkPriorities(c)) {
            desk().dmxLevels[c] = level;
            desk().channelOwnerPlayback[c] = desk().currentPlayback;
        }
    }

    // Counts the times the desk reached its end. A test that quits more than once has to set it
    // back to 0 itself.
    int ends_ = 0;
};

// ---------------------------------------------------------------- layout

class PanelAtScreenSize : public PanelOperatorRoadTest, public ::testing::WithParamInterface<QSize> { };

TEST_P(PanelAtScreenSize, EveryControlIsReachableAndEveryMenuItemIsConnected)
{
    const QSize screen = GetParam();
    openDeskAt(screen);
    const WindowCheckReport controls = checkControlsReachable(&panel());
    EXPECT_TRUE(controls.problems.isEmpty()) << report(controls).toStdString();
    // A check that found no controls would report no problems either. The lower bound of 30 keeps
    // an empty or half-built panel from passing.
    EXPECT_GE(controls.checked.size(), 30) << report(controls).toStdString();
    const WindowCheckReport items = checkMenuActionsConnected(
        {menus().fileMenu, menus().editMenu, menus().Prefrences, menus().editfixture});
    EXPECT_TRUE(items.problems.isEmpty()) << report(items).toStdString();
    // The screen size is part of the picture's name, for example panel-in-desk-1920x1080, so the
    // second run does not overwrite the first one's picture.
    saveWindowShot(&frmPlayBackManager::instance(),
        QStringLiteral("panel-in-desk-%1x%2").arg(screen.width()).arg(screen.height()));
    saveWindowShot(&panel(), QStringLiteral("panel-%1x%2").arg(screen.width()).arg(screen.height()));
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelAtScreenSize, ::testing::Values(QSize(1920, 1080), QSize(1280, 1024)),
    [](const ::testing::TestParamInfo<QSize> &info) {
        // The text becomes the end of the test's name, where GoogleTest takes only letters, digits
        // and underscores, and each must differ. 1920 by 1080 gives 1920x1080.
        return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
    });

TEST_F(PanelOperatorRoadTest, ThePleaseWaitProgressAndAboutBoxesShowTheirTextsWhole)
{
    frmWorkingDialog &wait = frmWorkingDialog::instance();
    wait.showWorking(frmWorkingDialog::kDefaultText);
    EXPECT_TRUE(frmWorkingDialog::isShown());
    EXPECT_EQ(wait.Label1->text(), QStringLiteral("Working....... Please Wait."));
    saveWindowShot(&wait, QStringLiteral("frmWorkingDialog"));
    wait.unload();
    EXPECT_FALSE(frmWorkingDialog::isShown());

    Progress &progress = Progress::instance();
    EXPECT_EQ(progress.Label1->text(), Progress::kDefaultText);
    // The caption and the bar's maximum are set here; the value of 24 out of 48 then leaves the
    // bar half full for the reachability check and the picture.
    progress.start(QStringLiteral("Loading Par(s)"), 48);
    progress.setValue(24);
    const WindowCheckReport bar = checkControlsReachable(&progress);
    EXPECT_TRUE(bar.problems.isEmpty()) << report(bar).toStdString();
    saveWindowShot(&progress, QStringLiteral("Progress"));
    progress.unload();
    // Asking for the instance after unload() gives one with the default text, not the "Loading
    // Par(s)" set above, so a caption from one job does not show up in the next.
    EXPECT_EQ(Progress::instance().Label1->text(), Progress::kDefaultText) << "the next one starts afresh";

    About::showBox();
    About &about = About::instance();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quillmora"));
    EXPECT_TRUE(about.lblVersion->text().startsWith(QStringLiteral("Version ")));
    const WindowCheckReport box = checkControlsReachable(&about);
    EXPECT_TRUE(box.problems.isEmpty()) << report(box).toStdString();
    saveWindowShot(&about, QStringLiteral("About"));
    click(about.cmdOk);
    // The question goes to the class, not to the reference taken above, since the click may have
    // ended that window's life.
    EXPECT_FALSE(About::isShown()) << "Close takes the box away";
}

// ---------------------------------------------------------------- recording

TEST_F(PanelOperatorRoadTest, TwoScenesRecordedWithThePanelsButtonsAndNamedInItsBox)
{
    patchPars();
    openDeskAt({1920, 1080});
    // The playback starts with no steps and is made current before any level is set. Levels set by
    // hand are then owned by playback 1, and the two recordings bring it from 0 to 2 steps.
    makePlayback(1, 0);
    desk().currentPlayback = 1;

    // Each group of four is one par in the order dimmer, red, green, blue. Warm is dimmer 255 with
    // red 255; cool is dimmer 128 with blue 255, so half brightness comes from the dimmer and not
    // from the colour.
    const std::vector<int> warm {255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0};
    const std::vector<int> cool {128, 0, 0, 255, 128, 0, 0, 255, 128, 0, 0, 255};
    // The list counts from 0 and the desk's channels from 1, so entry 4, the second par's dimmer,
    // goes to channel 5.
    for (size_t i = 0; i < warm.size(); ++i)
        setByHand(int32_t(i) + 1, warm[i]);
    click(panel().cmdRecordAndAddScene);
    for (size_t i = 0; i < cool.size(); ++i)
        setByHand(int32_t(i) + 1, cool[i]);
    click(panel().cmdRecordAndAddScene);

    frmPlayBackControl &p = *frmPlayBackManager::instance().playbackWithNumber(1);
    ASSERT_EQ(p.cuelist().stepCount(), 2);
    for (int c = 1; c <= 12; ++c) {
        // Channels and steps both count from 1 in the cuelist, hence c - 1 for the list. Scene 1
        // is read after scene 2 was recorded, which also shows that the second recording left the
        // first alone.
        EXPECT_EQ(p.cuelist().level(c, 1), warm[size_t(c - 1)]) << "scene 1, channel " << c;
        EXPECT_EQ(p.cuelist().level(c, 2), cool[size_t(c - 1)]) << "scene 2, channel " << c;
    }
    EXPECT_TRUE(desk().sequenceCreated);

    // The name typed into the scene box, ended with Enter, names the current scene.
    QLineEdit *name = panel().txtSequenceDetails;
    // Selecting the old text first makes the typing replace it; otherwise the name would be added
    // to whatever the box already held.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Blue wash"));
    QTest::keyClick(name, Qt::Key_Return);
    // The step is read from the cuelist, so the check follows whichever scene is current after
    // recording. The name is trimmed before comparing, so blanks around it do not matter.
    const int32_t current = p.cuelist().currentStep();
    EXPECT_EQ(p.cuelist().sceneName(current).trimmed(), QStringLiteral("Blue wash"));
}

// ---------------------------------------------------------------- menus

TEST_F(PanelOperatorRoadTest, EditSceneOpensTheEditMenuWhoseItemsEditTheCurrentCuelist)
{
    openDeskAt({1920, 1080});
    patchChannels(1, 4);
    frmPlayBackControl &p = makePlayback(1, 2);
    desk().currentPlayback = 1;
    QMenu *edit = menus().editMenu;

    struct Case {
        QAction *item;
        int stepsAfter;
    };
    // The rows depend on their order, each starting from the steps the one before left: 2 after
    // copy, 3 after insert, still 3 after paste, 4 with the blackout scene, 3 after remove. Paste
    // needs the earlier copy and adds no step. Moving a row means working out the counts again.
    const Case cases[] = {
        {menus().copyscene, 2},
        {menus().insertscene, 3},
        {menus().pastescene, 3},
        {menus().clkInsertBlackoutScene, 4},
        {menus().removescene, 3},
    };
    for (const Case &c : cases) {
        // Clicking an item closes the menu, so it is opened anew from its button for each row.
        click(panel().cmdEdit);
        clickItem(edit, c.item);
        EXPECT_EQ(p.cuelist().stepCount(), c.stepsAfter) << c.item->text().toStdString();
    }

    // The preset-event grid opens on a playback with events; this one has none and says so.
    dialogs().ok();
    // The reply to the message is queued before the click, because the message box is answered
    // while the click is still being handled.
    click(panel().cmdEdit);
    clickItem(edit, menus().clkShowPresetData);
    EXPECT_EQ(dialogs().messages().back(), QStringLiteral("The current playback holds no preset events."));
}

TEST_F(PanelOperatorRoadTest, TheTopBarsToolsOpensTheAdvancedMenuWhoseItemsOpenTheirWindows)
{
    openDeskAt({1920, 1080});
    makePlayback(1, 1);
    frmPlayBackManager::instance().showPlayback(1);
    frmTop &top = frmTop::instance();
    top.show();
    Main::PanelMenus &m = menus();

    // Each row names the sub-menu to open, the item to click in it and a test for the window that
    // should appear. An empty notice means that no message is expected and no reply gets queued.
    struct Case {
        QMenu *sub;
        QAction *item;
        std::function<bool()> opened;
        QString notice; // the one line of a command whose window comes later
    };
    // Where a row asks isLoaded() first, the && stops there for a window that was not opened, and
    // instance() is not called for it.
    const Case cases[] = {
        {m.clkDMXView, m.clkViewDmxOutWindow, [] { return frmDmxOutDisplay::instance().isVisible(); }, {}},
        {m.clkDMXView, m.dmxChannelConfigurationClick,
            [] {
                // The same window class also serves as the patch dialog, so being visible is not
                // enough. The title tells that it opened as the channel configuration.
                return NewWhat::isLoaded() && NewWhat::instance().isVisible()
                    && NewWhat::instance().windowTitle() == QStringLiteral("Dmx Configuration");
            },
            {}},
        {m.clkDMXView, m.clkPatchList, [] { return frmPatchDetails::instance().isVisible(); }, {}},
        {m.clkRGBMatrix, m.clkRGBEditor,
            [] { return frmRGBEditor::isLoaded() && frmRGBEditor::instance().isVisible(); }, {}},
        {m.clkRGBMatrix, m.clkViewVeskoPixel, [] { return frmVeskoMatrix::instance().isVisible(); }, {}},
        {m.clkAdvancedTools, m.shapegenmenu, [] { return ShapeGeneratorWin::instance().isVisible(); }, {}},
        {m.clkAdvancedTools, m.schedulerclick, [] { return Scheduler::instance().isVisible(); }, {}},
        {m.clkLiveMasters, m.clkMasterDimmer,
            [] { return MasterFader::isLoaded() && MasterFader::instance().isVisible(); }, {}},
        {m.clkLiveMasters, m.clkPlaybackSubmasters, [] { return Submaster::instance().isVisible(); }, {}},
        {m.clkLiveMasters, m.clkFogController,
            [] { return frmFogControl::isLoaded() && frmFogControl::instance().isVisible(); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        // The record is emptied for each row, so messages left from an earlier command cannot
        // satisfy or spoil this one's check.
        dialogs().clearRecord();
        if (!c.notice.isEmpty())
            dialogs().ok();
        // Entry 1 of the top bar is Tools; entry 0 is the close button that the quitting test
        // clicks.
        click(top.cmdTop[1]);
        ASSERT_TRUE(m.Prefrences->isVisible()) << "Tools opens the Advanced menu";
        clickItem(openSubMenu(m.Prefrences, c.sub), c.item);
        if (c.opened) {
            EXPECT_TRUE(c.opened());
        }
        if (!c.notice.isEmpty()) {
            EXPECT_EQ(dialogs().messages(), std::vector<QString> {c.notice});
        }
        // What is still open is closed before the next row, since an open popup would take the
        // coming click on the top bar for itself.
        for (QWidget *popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
    }

    // The hidden items the operator never sees still answer when something triggers them.
    dialogs().cancelFile();
    // These items are hidden and have no place to click, so they are triggered directly. A cancel
    // is queued beforehand because a file question comes up along the way, and the test has no
    // schedule to offer.
    m.ovixVisualizer->trigger();
    EXPECT_TRUE(ovixVisualizerForm::isLoaded() && ovixVisualizerForm::instance().isVisible());
    ovixVisualizerForm::unloadIfLoaded();
    m.clkTimeLineEditor->trigger();
    EXPECT_TRUE(dialogs().messages().empty());
    // The timeline view opens and asks for its schedule.
    EXPECT_TRUE(frmTimeLine::instance().isVisible());
    // A file dialog is kept in shown() but not in messages(), which is how messages() can be empty
    // above while this entry exists.
    EXPECT_EQ(dialogs().shown().back().text, QStringLiteral("Open Schedule File"));
    // The playback was shown at the start, so it is hidden first. Its being visible at the end can
    // then be put down to the menu item.
    frmPlayBackManager::instance().hidePlayback(1);
    // The entries are indexed by playback number, so reaching playback 1 at index 1 takes a list
    // of at least two. Without the ASSERT a shorter list would be read past its end.
    ASSERT_GE(m.clkShowthePlayback.size(), 2u) << "opening the menu listed playback 1";
    m.clkShowthePlayback[1]->trigger();
    EXPECT_TRUE(frmPlayBackManager::instance().playbackWithNumber(1)->isVisible());
}

TEST_F(PanelOperatorRoadTest, TheFileAndFixtureMenusCommandsDoWhatTheySay)
{
    openDeskAt({1920, 1080});
    makePlayback(1, 1);
    desk().currentPlayback = 1;
    Main::PanelMenus &m = menus();

    // The file menu's items are hidden but for two; the desk reaches the others from the top
    // bar and the playback windows, which trigger them.
    m.clearsequence->trigger();
    // The trigger returns while the question is still on the screen, which lets the test read its
    // texts. It is then hidden without an answer, so nothing is cleared.
    EXPECT_TRUE(DialogConfirm::instance().isVisible());
    EXPECT_EQ(DialogConfirm::instance().Dialoglabel->text(), DialogConfirm::kClearPlaybackQuestion);
    EXPECT_EQ(DialogConfirm::instance().windowTitle(), QStringLiteral("Playback 1"));
    DialogConfirm::instance().hide();

    dialogs().cancelFile();
    m.STOREall->trigger();
    // back() on an empty list is undefined, so the test stops here if no dialog came up.
    ASSERT_FALSE(dialogs().shown().empty());
    EXPECT_EQ(dialogs().shown().back().kind, ScriptedDialogService::Kind::SaveFile);

    // Quit on the panel's own file menu does nothing: the desk quits through the top bar.
    dialogs().clearRecord();
    // popup() returns at once, where exec() would wait for a choice and the click on the next line
    // would not be reached.
    m.fileMenu->popup(panel().mapToGlobal(QPoint(0, 0)));
    clickItem(m.fileMenu, m.Programmende);
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(ends_, 0);

    // The fixture menu, as the layout pops it up.
    m.editfixture->popup(fixture::instance().mapToGlobal(QPoint(10, 10)));
    dialogs().cancelColor();
    m.clkChangeTextColor->trigger(); // hidden; a cancelled colour keeps the old one
    EXPECT_EQ(fixture::instance().fixtureTextForeColor, QStringLiteral("0"));
    // The colour is kept as decimal text, so 0x0000FF is expected as "255", both in the layout's
    // field and in the settings file.
    dialogs().color(0x0000FF);
    m.clkChangeTextColor->trigger();
    EXPECT_EQ(fixture::instance().fixtureTextForeColor, QString::number(0x0000FF));
    // The default is an empty string, so a key that was not written fails the comparison instead
    // of matching by chance.
    EXPECT_EQ(miscGlobalFunctions::readIniString(
                  iniPath(), QStringLiteral("Fixture Window"), QStringLiteral("ForeColor"), QString()),
        QString::number(0x0000FF));
    m.editfixture->close();
    m.clkViewStrobeSettings->trigger(); // hidden for good by the start-up
    EXPECT_TRUE(frmStrobe::instance().isVisible());
}

TEST_F(PanelOperatorRoadTest, AnotherWindowBecomingActiveStoresThePanelsPlace)
{
    openDeskAt({1920, 1080});
    // The panel has to hold the focus first; otherwise making another window active would not be a
    // change away from it.
    panel().txtfadeTime[0]->setFocus();
    // Nothing is stored yet at this point, which ties the value found below to the change of
    // window and not to opening the desk.
    EXPECT_TRUE(settings().value(QStringLiteral("Startup"), QStringLiteral("Main")).isEmpty());
    QLineEdit other;
    other.show();
    QApplication::setActiveWindow(&other);
    other.setFocus();
    const QWidget *frame = panel().parentWidget();
    // The place is that of the frame around the panel, not of the panel inside it, and is stored
    // in twips at 15 to the pixel. A frame 115 pixels high ends the text with 1725.
    EXPECT_EQ(settings().value(QStringLiteral("Startup"), QStringLiteral("Main")).toStdString(),
        QStringLiteral("%1,%2,%3,%4")
            .arg(frame->x() * 15)
            .arg(frame->y() * 15)
            .arg(frame->width() * 15)
            .arg(frame->height() * 15)
            .toStdString());
}

// ---------------------------------------------------------------- keys

TEST_F(PanelOperatorRoadTest, AKeyReachesTheDeskOnceFromThePanelItsControlsAndTheLayout)
{
    openDeskAt({1920, 1080});
    int downs = 0;
    int ups = 0;
    std::vector<int16_t> codes;
    // The callbacks write to this test's locals by reference; TearDown removes them. Downs and ups
    // are counted apart, so a press without its release would show.
    deskKeys::setFallback(
        [&](int16_t code, int16_t) {
            ++downs;
            codes.push_back(code);
        },
        [&](int16_t, int16_t) { ++ups; });

    fixture &layout = fixture::instance();
    layout.show();
    // Qt passes a key that a control ignores on to its parent. A key on a button could therefore
    // be seen by the button and again by the panel, and the count of 1 rules that out. Text boxes
    // expect 0 because they keep their keys.
    struct Case {
        const char *where;
        QWidget *target;
        int reaches; // times the desk sees the key down and up
    };
    const Case cases[] = {
        {"the panel", &panel(), 1},
        {"a button of the panel", panel().cmdEdit, 1},
        {"a check box of the panel", panel().chkFade, 1},
        {"the panel's dimmer", panel().sldrDimmer, 1},
        {"the layout", &layout, 1},
        {"the panel's scene-name box", panel().txtSequenceDetails, 0},
        {"a time box of the panel", panel().txtfadeTime[0], 0},
    };
    for (const Case &c : cases) {
        downs = ups = 0;
        codes.clear();
        c.target->setFocus();
        // One keyClick is a press and a release, so a target that passes the key on raises both
        // counters by one.
        QTest::keyClick(c.target, Qt::Key_F5);
        EXPECT_EQ(downs, c.reaches) << c.where;
        EXPECT_EQ(ups, c.reaches) << c.where;
        if (c.reaches) {
            // The desk works with Windows virtual-key codes, in which F5 is 0x74; Qt's own Key_F5
            // has a different value, so the code must have been translated on the way.
            EXPECT_EQ(codes, std::vector<int16_t> {0x74}) << c.where << ": F5's key code";
        }
    }
    // What is typed into a box is the box's text.
    panel().txtfadeTime[5]->clear();
    QTest::keyClicks(panel().txtfadeTime[5], QStringLiteral("12"));
    EXPECT_EQ(panel().txtfadeTime[5]->text(), QStringLiteral("12"));
}

// ---------------------------------------------------------------- drops

// What the file manager sends a control a file is dragged onto and let go over: the drag
// entering it, then the drop.
void dropOn(QWidget *target, const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    // The events hold only a pointer to this data. It lives on the stack until both have been
    // handled, which works because sendEvent returns after delivery.
    QMimeData data;
    data.setUrls(urls);
    // A line edit normally inserts the text of a drop. Giving the paths as text too makes the
    // checks for an unchanged box meaningful.
    data.setText(paths.join(u'\n'));
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // The drop is sent whether or not the control accepted the drag before it, so the control's
    // drop handling is exercised either way.
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

TEST_F(PanelOperatorRoadTest, AProfileDroppedOnATextBoxOpensThePatchRoadAndLeavesTheBoxAlone)
{
    openDeskAt({1920, 1080});
    // A one-channel profile written by the profile editor.
    Light_Editor &editor = Light_Editor::instance();
    editor.show();
    editor.New_fixture_Click();
    editor.txtFields[0]->setText(QStringLiteral("1"));
    editor.txtFields[1]->setText(QStringLiteral("One"));
    // The grid takes ownership of the new item, so the test does not delete it.
    editor.LoadLightGrid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("dimmer")));
    const QString profile = programPath(QStringLiteral("Fixtures/One.FIX"));
    // The path is queued before saving, as the save asks for a file name and takes this one as the
    // answer.
    dialogs().file(profile);
    editor.Save_Fixture_Click();
    // The editor was opened to write the profile. It is hidden again, and the patch dialog is
    // checked to be away, so that finding both visible later shows the drop opened them.
    editor.hide();
    ASSERT_FALSE(NewWhat::isLoaded() && NewWhat::instance().isVisible());

    QLineEdit *box = panel().txtSequenceDetails;
    box->setText(QStringLiteral("Intro"));
    dropOn(box, {profile});
    EXPECT_EQ(box->text(), QStringLiteral("Intro")) << "the file's path is not pasted";
    EXPECT_TRUE(Light_Editor::instance().isVisible()) << "the profile editor opens with the profile";
    EXPECT_TRUE(NewWhat::isLoaded() && NewWhat::instance().isVisible()) << "and the patch dialog with it";

    // A show file dropped on a time box: its answer, and the box keeps its text.
    QLineEdit *time = panel().txtfadeTime[0];
    // The text is remembered instead of assumed, since the time box may start with any value.
    const QString before = time->text();
    dialogs().ok();
    // The test writes no such file; what is dropped is just its path, and the answer is a message.
    // The reply to it was queued beforehand.
    dropOn(time, {programPath(QStringLiteral("Configurations/gala.qcf"))});
    EXPECT_EQ(dialogs().messages().back(), QStringLiteral(" Not Suported Yet"));
    EXPECT_EQ(time->text(), before);

    // Two files at once: nothing, not even on a box.
    dialogs().clearRecord();
    // With the record cleared first, an empty list afterwards speaks for this drop alone and not
    // for the show file's message.
    dropOn(box, {profile, profile});
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(box->text(), QStringLiteral("Intro"));
}

// ---------------------------------------------------------------- quitting

TEST_F(PanelOperatorRoadTest, QuittingWithChangesAsksEachQuestionOnceWhicheverRoadQuits)
{
    struct Road {
        const char *name;
        std::function<void()> quit;
    };
    const Road roads[] = {
        {"the main window's close", [] { frmPlayBackManager::instance().close(); }},
        {"the top bar's close button", [] { click(frmTop::instance().cmdTop[0]); }},
    };
    // Both roads run within one test, so the desk is started over, the counter set to 0 and the
    // record cleared each time. Otherwise the second road would inherit the first one's finished
    // quit.
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        startDeskOver();
        openDeskAt({1920, 1080});
        makePlayback(1, 1);
        frmTop::instance().show();
        ends_ = 0;
        dialogs().clearRecord();
        // The two flags stand for unsaved work in the show and in the sequence, and lead to the
        // first two questions. The queued answers are used in the order the questions come.
        desk().showChanged = true;
        desk().sequenceCreated = true;
        panel().userMode = QStringLiteral("Programmer/User");
        // No to both saves, Yes to the quit question.
        dialogs().answer(DialogAnswer::No).answer(DialogAnswer::No).answer(DialogAnswer::Yes);
        road.quit();
        // What comes after the end: the main window is asked to close once more.
        frmPlayBackManager::instance().close();
        // Events still waiting are run before the counts are read, so a late second question or a
        // second end would be caught.
        QCoreApplication::processEvents();
        // The whole list is compared, so order and number both count: a question repeated by the
        // extra close would make it four entries long and fail.
        EXPECT_EQ(dialogs().messages(),
            (std::vector<QString> {
                shutdown::kShowQuestion, shutdown::kSequenceQuestion, shutdown::kQuitQuestion}));
        EXPECT_EQ(ends_, 1);
    }
}

// ---------------------------------------------------------------- patch progress

TEST_F(PanelOperatorRoadTest, APatchOfTwelveFixturesShowsItsProgressAndTakesItAwayAtTheEnd)
{
    struct Seen {
        bool shown = false;
        QString caption;
        int maximum = 0;
        int value = 0;
    } seen;
    patch::PatchHooks hooks = patch::deskPatchHooks();
    // The original step is copied out before the hook is replaced. Calling hooks.buildLayout from
    // inside the new one would make it call itself without end.
    const auto build = hooks.buildLayout;
    hooks.buildLayout = [&seen, build](int32_t first, int32_t count) {
        // Whether the window is shown is asked before instance() is used, because instance() can
        // make a fresh window and would hide the fact that none was up.
        seen.shown = Progress::isShown();
        if (seen.shown) {
            seen.caption = Progress::instance().Label1->text();
            seen.maximum = Progress::instance().ProgressBar1->maximum();
            seen.value = Progress::instance().ProgressBar1->value();
        }
        // The original step still runs after the values are noted, so the layout is built as in a
        // normal patch.
        build(first, count);
    };
    const patch::PatchResult result
        = patchFixturesOf(dialogs(), QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 12, hooks);
    EXPECT_EQ(result.count, 12);
    EXPECT_TRUE(seen.shown) << "the progress window is up while the fixtures go in";
    EXPECT_EQ(seen.caption, QStringLiteral("Loading Par(s)"));
    // Twelve fixtures of four channels make 48. The value is already 48 when the layout step
    // begins, so the channels are written before the icons are built.
    EXPECT_EQ(seen.maximum, 48) << "the bar runs over the batch's channels";
    EXPECT_EQ(seen.value, 48) << "every channel written";
    EXPECT_FALSE(Progress::isShown()) << "the patch takes it away at its end";
}

} // namespace
} // namespace quill::test
