// The playback window as an operator meets it in the desk: every control where a click
// reaches it, the transport driven by clicks on its own buttons and seen at the USB-DMX
// interface, a scene named in the grid and saved from the pop-up menu into the file, the
// tap button's right button, the keys passed to the desk once, and the layout at the two
// screen sizes the desk is used on.
#include "core/DeskState.h"
#include "cuelist/PlaybackGridPane.h"
#include "cuelist/PlaybackMenusPane.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskKeyDispatch.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "desk/sequenceProperties.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "programming/Main.h"
#include "show/DialogConfirm.h"
#include "support/PlaybackFixture.h"
#include "support/WindowChecks.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTest>
#include <iostream>
#include <utility>
#include <vector>

namespace quill::test {
namespace {

constexpr int32_t kPauseLit = rgbNumber(255, 0, 0);
constexpr int32_t kPauseDark = rgbNumber(128, 128, 128);

// Two steps on dimmers 1 and 2, each fading in half a second, one step per GO.
SequenceFile twoSteps()
{
    SequenceFile f;
    f.universeCount = 1;
    f.useSequenceFadeTime = true;
    f.useMotionfade = true;
    f.homePlayback = QStringLiteral("1");
    f.ownedChannels = QByteArray(512, '\0');
    f.ownedChannels[0] = static_cast<char>(255);
    f.ownedChannels[1] = static_cast<char>(255);
    f.fadeFromCurrentFadeDownText = QStringLiteral("0");
    f.triggerText = QStringLiteral("0");
    const std::pair<int, int> levels[] = {{200, 0}, {0, 100}};
    for (const auto &[one, two] : levels) {
        SequenceStep s;
        s.levels = QByteArray(512, '\0');
        s.levels[0] = static_cast<char>(one);
        s.levels[1] = static_cast<char>(two);
        s.sceneName = QString().leftJustified(50, u' ');
        s.fadeUpTime = 0.5f;
        s.fadeDownTime = 0.5f;
        f.steps.push_back(s);
    }
    return f;
}

QString describe(const WindowCheckReport &report)
{
    return QStringLiteral("checked:\n  ") + report.checked.join(QStringLiteral("\n  "))
        + QStringLiteral("\nproblems:\n  ") + report.problems.join(QStringLiteral("\n  "));
}

class PlaybackWindowRoadTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        desk().showFileName = QStringLiteral("Gig.QCF");
        desk().currentShowName = QStringLiteral("Gig");
        QDir().mkpath(programPath(QStringLiteral("Configurations")));
        QDir().mkpath(pageFolder());
        patchChannels(1, 2);
        showDesk(1920, 1080);
    }
    void TearDown() override
    {
        if (sequenceProperties::isLoaded())
            sequenceProperties::instance().close();
        // The panel's desk keys take the unbound keys again, as the panel set them up.
        deskKeys::setFallback(
            [](int16_t keyCode, int16_t shift) { Main::instance().Keyshortcuts(keyCode, shift); }, nullptr);
        OutputFixture::TearDown();
    }

    // The main window at the screen size, maximised as the desk opens it, with playback 1
    // shown in its workspace.
    frmPlayBackControl &showDesk(int width, int height)
    {
        frmPlayBackManager &manager = frmPlayBackManager::instance();
        manager.setGeometry(0, 0, width, height);
        manager.show();
        manager.showPlayback(1);
        if (!manager.playbackWithNumber(1))
            manager.clkAddPlaybackControl(1, false, true, false);
        frmPlayBackControl *p = manager.playbackWithNumber(1);
        p->show();
        QApplication::setActiveWindow(&manager);
        manager.workspace()->setActiveSubWindow(p);
        QApplication::processEvents();
        return *p;
    }
    frmPlayBackControl &playback() { return *frmPlayBackManager::instance().playbackWithNumber(1); }

    // The page the button desk shows, where a desk button's sequence lies.
    static QString pageFolder()
    {
        return deskPages::pageFolder(QStringLiteral("Gig"), QStringLiteral("Page 1"));
    }

    // A desk button's sequence loaded into playback 1.
    QString loadTwoSteps()
    {
        const QString path = QDir(pageFolder()).filePath(QStringLiteral("Two.QSQ"));
        QString error;
        EXPECT_TRUE(writeSequenceFile(path, twoSteps(), &error)) << error.toStdString();
        playback().loadSeqenceIntoMemory(path, 0);
        playback().grid->displaySequenceData();
        // With a show open the group submaster window has become the active one by now;
        // the operator goes on at the playback window.
        QApplication::setActiveWindow(&frmPlayBackManager::instance());
        QApplication::processEvents();
        return path;
    }

    // A click where the operator sees the control: whatever the window shows at the
    // control's centre must be the control itself.
    static void clickOn(QWidget *control, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
        QWidget *top = control->window();
        const QPoint at = control->mapTo(top, control->rect().center());
        QWidget *hit = top->childAt(at);
        ASSERT_EQ(hit, control) << control->objectName().toStdString() << " is covered by "
                                << (hit ? hit->objectName().toStdString() : std::string("nothing"));
        QTest::mouseClick(hit, button, Qt::NoModifier, hit->mapFrom(top, at));
    }

    // A point of the window's own background, clear of every control.
    static QPoint backgroundPoint(frmPlayBackControl &p)
    {
        QWidget *body = p.widget();
        for (int y = body->height() - 1; y > 0; --y)
            for (int x = 1; x < p.frmShorstcuts->x(); ++x)
                if (!body->childAt(QPoint(x, y)))
                    return QPoint(x, y);
        ADD_FAILURE() << "the window shows no background";
        return {};
    }

    static void chooseFromMenu(QMenu *menu, QAction *action)
    {
        ASSERT_TRUE(menu->isVisible()) << menu->title().toStdString();
        const QRect place = menu->actionGeometry(action);
        ASSERT_FALSE(place.isEmpty()) << action->text().toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
    }

    // "Save Changes to current Sequence Cuelist" from the window's menu: the dialog that
    // saves the sequence as a desk button opens for the playback.
    sequenceProperties &openSaveChanges(frmPlayBackControl &p)
    {
        QTest::mouseClick(p.widget(), Qt::RightButton, Qt::NoModifier, backgroundPoint(p));
        chooseFromMenu(p.menus->clkMenu, p.menus->clkSaveChangesToSequence);
        QApplication::processEvents();
        EXPECT_TRUE(sequenceProperties::isLoaded());
        sequenceProperties &dialog = sequenceProperties::instance();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.playback, p.myPlaybackNumber);
        return dialog;
    }
    static void saveAs(sequenceProperties &dialog, const QString &name)
    {
        clickOn(dialog.txtButtonName);
        QTest::keyClick(dialog.txtButtonName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.txtButtonName, name);
        clickOn(dialog.saveButton);
        QApplication::processEvents();
    }
    static int32_t deskButton(const QString &name)
    {
        const frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        for (int32_t i = 1; i <= d.currentPageButtonCount; ++i)
            if (d.buttonName(i) == name)
                return i;
        return 0;
    }

    std::vector<int> afterTicks(int ticks)
    {
        std::vector<int> levels;
        for (int i = 0; i < ticks; ++i)
            levels = tickAndRead(2);
        return levels;
    }
};

// ---- layout ----

TEST_F(PlaybackWindowRoadTest, EveryControlIsReachableAtBothScreenSizes)
{
    loadTwoSteps();
    for (const QSize screen : {QSize(1920, 1080), QSize(1280, 1024)}) {
        SCOPED_TRACE(screen.width());
        frmPlayBackControl &p = showDesk(screen.width(), screen.height());
        const WindowCheckReport report = checkControlsReachable(&p);
        EXPECT_TRUE(report.problems.isEmpty()) << describe(report).toStdString();
        std::cout << "frmPlayBackControl at " << screen.width() << "x" << screen.height() << ", "
                  << describe(report).toStdString() << '\n';
        for (QWidget *control :
            std::initializer_list<QWidget *> {p.transport->cmdGo, p.transport->cmdPause, p.transport->cmdBack,
                p.transport->cmdFoward, p.transport->cmdClear, p.transport->cmdBlackOut, p.cmdRecordScene,
                p.cmdRecordAndAddScene, p.transport->pbFadeIn, p.transport->pbFadeOut, p.transport->pbDelayIn,
                p.transport->pbDelayOut, p.transport->sliderDimmer, p.transport->vsliderFadeTime,
                p.cmbBeatSync, p.optMode[0], p.optMode[1], p.optMode[2], p.transport->ckForceFadeTime,
                p.chkUseMotionfade, p.msfgSequenceDetail, p.VScroll1})
            EXPECT_TRUE(report.checked.join(u'\n').contains(control->objectName()))
                << control->objectName().toStdString() << " was not looked at:\n"
                << describe(report).toStdString();
        // Nothing of the window lies outside the main window's workspace.
        const QRect workspace = frmPlayBackManager::instance().workspace()->viewport()->rect();
        EXPECT_TRUE(workspace.contains(p.geometry())) << p.geometry().width() << "x" << p.geometry().height();
        saveWindowShot(
            &p, QStringLiteral("frmPlayBackControl_%1x%2").arg(screen.width()).arg(screen.height()));
    }
}

// A playback that is not the active one turns dark grey; its captions and cells stay
// readable.
TEST_F(PlaybackWindowRoadTest, AnInactivePlaybackKeepsItsTextsReadable)
{
    loadTwoSteps();
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    manager.clkAddPlaybackControl(2, false, true, false);
    frmPlayBackControl *other = manager.playbackWithNumber(2);
    ASSERT_NE(other, nullptr);
    other->move(0, 340);
    manager.workspace()->setActiveSubWindow(other);
    QApplication::processEvents();
    frmPlayBackControl &p = playback();
    ASSERT_EQ(backColor(&p), 0x404040);
    EXPECT_EQ(p.transport->cmdGo->palette().color(QPalette::ButtonText), QColor(Qt::white));
    EXPECT_EQ(p.msfgSequenceDetail->palette().color(QPalette::Text), QColor(Qt::white));
    EXPECT_EQ(p.transport->cmdPause->palette().color(QPalette::ButtonText), QColor(Qt::black))
        << "on its light grey";
    saveWindowShot(&p, QStringLiteral("frmPlayBackControl_inactive"));
}

TEST_F(PlaybackWindowRoadTest, AResizeStretchesTheGridAndTheShortcutFrame)
{
    frmPlayBackControl &p = playback();
    const QRect goBefore = p.transport->cmdGo->geometry();
    const int gridBefore = p.msfgSequenceDetail->width();
    p.resize(1200, 600);
    QApplication::processEvents();
    EXPECT_EQ(p.transport->cmdGo->geometry(), goBefore) << "the controls on the left keep their places";
    EXPECT_GT(p.msfgSequenceDetail->width(), gridBefore);
    // 100 twips short of the right edge inside the window's frame, the bar along the
    // shortcut frame's right edge.
    const QSize inside = p.contentsRect().size();
    EXPECT_EQ(p.frmShorstcuts->x() + p.frmShorstcuts->width(), inside.width() - 7);
    EXPECT_EQ(p.VScroll1->x() + p.VScroll1->width(), p.frmShorstcuts->width());
    EXPECT_EQ(p.frmShorstcuts->y() + p.frmShorstcuts->height(), inside.height() - 5);
    EXPECT_LT(p.msfgSequenceDetail->y() + p.msfgSequenceDetail->height(), p.frmShorstcuts->y());
    const WindowCheckReport report = checkControlsReachable(&p);
    EXPECT_TRUE(report.problems.isEmpty()) << describe(report).toStdString();
    saveWindowShot(&p, QStringLiteral("frmPlayBackControl_resized"));

    // Made far too small, the window raises nothing.
    p.resize(40, 20);
    QApplication::processEvents();
    EXPECT_TRUE(dialogs().messages().empty());
}

// ---- transport through the window's buttons, seen at the interface ----

TEST_F(PlaybackWindowRoadTest, GoPauseBackAndClearClickedOnTheWindowDriveTheOutput)
{
    loadTwoSteps();
    frmPlayBackControl &p = playback();

    clickOn(p.transport->cmdGo);
    EXPECT_EQ(afterTicks(30), (std::vector<int> {200, 0})) << "GO fades into step 1";
    EXPECT_EQ(p.transport->lblStepNumber->text(), QStringLiteral("1:2"));

    clickOn(p.transport->cmdGo);
    const std::vector<int> halfWay = afterTicks(4);
    ASSERT_GT(halfWay[0], 0);
    ASSERT_LT(halfWay[0], 200);
    clickOn(p.transport->cmdPause);
    EXPECT_EQ(backColor(p.transport->cmdPause), kPauseLit);
    EXPECT_EQ(afterTicks(10), halfWay) << "Pause holds the fade where it is";
    clickOn(p.transport->cmdPause);
    EXPECT_EQ(backColor(p.transport->cmdPause), kPauseDark);
    EXPECT_EQ(afterTicks(30), (std::vector<int> {0, 100})) << "a second Pause lets the fade run on to step 2";

    clickOn(p.transport->cmdBack);
    EXPECT_EQ(afterTicks(30), (std::vector<int> {200, 0})) << "Back returns to step 1";
    EXPECT_EQ(p.cuelist().currentStep(), 1);

    clickOn(p.transport->cmdClear);
    EXPECT_EQ(afterTicks(1), (std::vector<int> {0, 0}));
    EXPECT_EQ(p.transport->lblStepNumber->text(), QStringLiteral("0"));
}

// The pause indicator names the pause: whatever ends it puts the light out, on the window
// and on the panel that mirrors the current playback.
TEST_F(PlaybackWindowRoadTest, PauseGoesOutWhenStopOrGoEndsThePause)
{
    loadTwoSteps();
    frmPlayBackControl &p = playback();
    desk().currentPlayback = 1;
    for (QPushButton *ender : {p.transport->cmdClear, p.transport->cmdGo}) {
        SCOPED_TRACE(ender->text().toStdString());
        clickOn(p.transport->cmdGo);
        clickOn(p.transport->cmdPause);
        ASSERT_EQ(backColor(p.transport->cmdPause), kPauseLit);
        ASSERT_EQ(backColor(Main::instance().cmdPause), kPauseLit);
        clickOn(ender);
        EXPECT_EQ(backColor(p.transport->cmdPause), kPauseDark);
        EXPECT_EQ(backColor(Main::instance().cmdPause), kPauseDark);
    }
}

TEST_F(PlaybackWindowRoadTest, TriggerOptionsAndTheFadeTimeBoxAreTheStateTheyShow)
{
    loadTwoSteps();
    frmPlayBackControl &p = playback();
    clickOn(p.optMode[0]);
    EXPECT_EQ(PlaybackSet::triggerType(p.entry()), 1);
    clickOn(p.optMode[1]);
    EXPECT_EQ(PlaybackSet::triggerType(p.entry()), 3);
    clickOn(p.transport->ckForceFadeTime);
    EXPECT_FALSE(p.transport->ckForceFadeTime->isChecked());
    EXPECT_FALSE(p.getUseSequenceFadetime());
    clickOn(p.transport->ckForceFadeTime);
    EXPECT_TRUE(p.getUseSequenceFadetime());
    clickOn(p.chkUseMotionfade);
    EXPECT_FALSE(p.engine().useMotionfade());
}

// The right button on the tap button holds the playback while pressed and puts one step
// change on the release.
TEST_F(PlaybackWindowRoadTest, TheTapButtonsRightButtonStepsOnTheRelease)
{
    loadTwoSteps();
    frmPlayBackControl &p = playback();
    ASSERT_EQ(p.cuelist().currentStep(), 0);
    QWidget *top = p.window();
    const QPoint at = p.cmbBeatSync->mapTo(top, p.cmbBeatSync->rect().center());
    ASSERT_EQ(top->childAt(at), p.cmbBeatSync);
    QTest::mousePress(p.cmbBeatSync, Qt::RightButton, Qt::NoModifier, p.cmbBeatSync->rect().center());
    EXPECT_EQ(p.engine().timerStatus(), 0);
    QTest::mouseRelease(p.cmbBeatSync, Qt::RightButton, Qt::NoModifier, p.cmbBeatSync->rect().center());
    EXPECT_EQ(p.cuelist().currentStep(), 1);
    EXPECT_FALSE(p.menus->clkMenu->isVisible()) << "a click on a control is not one on the background";
}

// ---- the scene-name box and the pop-up menu ----

TEST_F(PlaybackWindowRoadTest, ASceneNamedInTheGridIsSavedFromThePopUpMenu)
{
    const QString path = loadTwoSteps();
    frmPlayBackControl &p = playback();
    clickOn(p.transport->cmdGo);
    afterTicks(30);
    ASSERT_EQ(p.cuelist().currentStep(), 1);

    QTableWidget *grid = p.msfgSequenceDetail;
    const QRect cell = grid->visualRect(grid->model()->index(1, 1));
    ASSERT_FALSE(cell.isEmpty());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(grid->selectionMode(), QAbstractItemView::ContiguousSelection)
        << "the mouse going down on the grid frees its selection";
    ASSERT_TRUE(p.txtSceneName->isVisible()) << "the name box opens over the name cell";
    clickOn(p.txtSceneName);
    EXPECT_EQ(QApplication::focusWidget(), p.txtSceneName);
    QTest::keyClick(p.txtSceneName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(p.txtSceneName, QStringLiteral("Intro"));
    QTest::keyClick(p.txtSceneName, Qt::Key_Return);
    EXPECT_EQ(p.cuelist().sceneName(1), QStringLiteral("Intro"));
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("Intro"));
    EXPECT_FALSE(p.txtSceneName->isVisible());

    // Saved under its own button's name, which the dialog offers.
    sequenceProperties &dialog = openSaveChanges(p);
    EXPECT_EQ(dialog.txtButtonName->text(), QStringLiteral("Two"));
    clickOn(dialog.saveButton);
    QApplication::processEvents();

    const SequenceResult<SequenceFile> saved = readSequenceFile(path);
    ASSERT_TRUE(saved) << saved.error.toStdString();
    ASSERT_EQ(saved.value->steps.size(), 2u);
    EXPECT_EQ(saved.value->steps[0].sceneName.trimmed(), QStringLiteral("Intro"));
    EXPECT_EQ(saved.value->homePlayback, QStringLiteral("1"));
    EXPECT_EQ(saved.value->triggerText, QStringLiteral("0")) << "the trigger the window shows";
    EXPECT_EQ(static_cast<unsigned char>(saved.value->steps[1].levels[1]), 100);
}

TEST_F(PlaybackWindowRoadTest, TheBackgroundOpensTheMenuAndItsItemsAreConnected)
{
    loadTwoSteps();
    frmPlayBackControl &p = playback();
    QWidget *body = p.widget();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        QTest::mouseClick(body, button, Qt::NoModifier, backgroundPoint(p));
        ASSERT_TRUE(p.menus->clkMenu->isVisible());
        const QStringList expected {"Load Seqence Cuelist", "Clear Current Sequence/ Start New Sequence",
            "Save Changes to current Sequence Cuelist", "Rename/Name Playback Alias", "Hide Playback Control",
            "Exit Program"};
        QStringList captions;
        for (QAction *a : p.menus->clkMenu->actions())
            captions << a->text();
        EXPECT_EQ(captions, expected);
        p.menus->clkMenu->hide();
    }

    // Two items have never done anything on a playback window; every other item is wired.
    const WindowCheckReport report = checkMenuActionsConnected(
        {p.menus->clkMenu, p.menus->clkRemoteMenu, p.frmShorstcuts->clkButtonMenu});
    EXPECT_GE(report.checked.size(), 11) << describe(report).toStdString();
    ASSERT_EQ(report.problems.size(), 2) << describe(report).toStdString();
    EXPECT_TRUE(report.problems[0].contains(QStringLiteral("Rename/Name Playback Alias")));
    EXPECT_TRUE(report.problems[1].contains(QStringLiteral("Exit Program")));

    // "Hide Playback Control" chosen from the menu hides the window.
    QTest::mouseClick(body, Qt::RightButton, Qt::NoModifier, backgroundPoint(p));
    chooseFromMenu(p.menus->clkMenu, p.menus->clkClosePlaybackControl);
    EXPECT_FALSE(p.isVisible());
}

// ---- the shortcut frame ----

// A button per sequence whose home is this playback: reachable on the frame, played by a
// click, its file menu on the right button, and scrolled by the frame's bar.
TEST_F(PlaybackWindowRoadTest, ShortcutButtonsPlayTheirSequenceAndScrollWithTheFrame)
{
    const QString folder = programPath(QStringLiteral("Sequences/Gig/"));
    QDir().mkpath(folder);
    SequenceFile other = twoSteps();
    other.steps[0].levels[0] = static_cast<char>(50);
    other.steps[0].levels[1] = static_cast<char>(60);
    ASSERT_TRUE(writeSequenceFile(folder + QStringLiteral("Other.QSQ"), other));
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(writeSequenceFile(folder + QStringLiteral("S%1.QSQ").arg(i), twoSteps()));
    frmPlayBackControl &p = playback();
    p.loadShortcutsOnFrame();
    ASSERT_EQ(p.shortcutButtons.size(), 11u);
    const WindowCheckReport report = checkControlsReachable(&p);
    EXPECT_TRUE(report.problems.isEmpty()) << describe(report).toStdString();
    EXPECT_TRUE(report.checked.join(u'\n').contains(QStringLiteral("cmdShortcut10")))
        << describe(report).toStdString();
    saveWindowShot(&p, QStringLiteral("frmPlayBackControl_shortcuts"));

    QPushButton *button = p.frmShorstcuts->cmdShortcut(1);
    ASSERT_EQ(button->text(), QStringLiteral("Other"));
    clickOn(button, Qt::RightButton);
    EXPECT_TRUE(p.frmShorstcuts->clkButtonMenu->isVisible());
    EXPECT_EQ(p.frmShorstcuts->shortcutMenuIndex, 1);
    p.frmShorstcuts->clkButtonMenu->hide();

    clickOn(button);
    EXPECT_EQ(afterTicks(40), (std::vector<int> {50, 60})) << "the button's sequence runs on playback 1";

    const int before = p.frmShorstcuts->cmdShortcut(10)->y();
    QScrollBar *bar = p.VScroll1;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - 20));
    EXPECT_GT(bar->value(), 0);
    EXPECT_LT(p.frmShorstcuts->cmdShortcut(10)->y(), before) << "the frame's bar scrolls its buttons";
}

// The operator's whole road with a file: load it from the window's menu, play it, name a
// step, save it back from the same menu.
TEST_F(PlaybackWindowRoadTest, ASequenceLoadedFromTheMenuPlaysAndSavesBackToItsFile)
{
    const QString path = QDir(pageFolder()).filePath(QStringLiteral("Two.QSQ"));
    ASSERT_TRUE(writeSequenceFile(path, twoSteps()));
    frmPlayBackControl &p = playback();
    QWidget *body = p.widget();

    dialogs().file(path).answer(DialogAnswer::No);
    QTest::mouseClick(body, Qt::RightButton, Qt::NoModifier, backgroundPoint(p));
    chooseFromMenu(p.menus->clkMenu, p.menus->clkLoadSeqence);
    EXPECT_EQ(dialogs().pending(), 0u);
    EXPECT_EQ(PlaybackSet::triggerType(p.entry()), 3) << "No chose Play Trigger";
    EXPECT_EQ(p.msfgSequenceDetail->rowCount(), 3) << "the grid shows the two steps";
    clickOn(p.transport->cmdGo);
    EXPECT_EQ(afterTicks(40), (std::vector<int> {200, 0}));

    p.cuelist().setSceneName(2, QStringLiteral("Out"));
    // A file chosen through the dialog is a desk button's file: replacing it is asked.
    sequenceProperties &dialog = openSaveChanges(p);
    dialogs().answer(DialogAnswer::Yes);
    clickOn(dialog.saveButton);
    QApplication::processEvents();
    EXPECT_EQ(dialogs().pending(), 0u);
    const SequenceResult<SequenceFile> saved = readSequenceFile(path);
    ASSERT_TRUE(saved) << saved.error.toStdString();
    EXPECT_EQ(saved.value->steps[1].sceneName.trimmed(), QStringLiteral("Out"));
}

// The menu's save names a new desk button: the sequence goes into the page the button
// desk shows and the button stands on it; the window then plays that file.
TEST_F(PlaybackWindowRoadTest, SaveChangesMakesADeskButtonThroughSequencePropertiesAtBothScreens)
{
    for (const QSize screen : {QSize(1920, 1080), QSize(1280, 1024)}) {
        SCOPED_TRACE(screen.width());
        frmPlayBackControl &p = showDesk(screen.width(), screen.height());
        frmSequenceShortcuts &buttons = frmSequenceShortcuts::instance();
        buttons.setGeometry(0, 0, screen.width(), screen.height() - 180);
        buttons.show();
        loadTwoSteps();
        const QString name = QStringLiteral("Look %1").arg(screen.width());
        sequenceProperties &dialog = openSaveChanges(p);
        saveAs(dialog, name);

        const QString file = QDir(pageFolder()).filePath(name + QStringLiteral(".QSQ"));
        const SequenceResult<SequenceFile> saved = readSequenceFile(file);
        ASSERT_TRUE(saved) << saved.error.toStdString();
        ASSERT_EQ(saved.value->steps.size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>(saved.value->steps[0].levels[0]), 200);
        EXPECT_EQ(saved.value->homePlayback.trimmed(), QStringLiteral("1"));
        EXPECT_GT(deskButton(name), 0) << "the new button is on the page";
        EXPECT_EQ(p.theSequenceFilename, file);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialogs().messages().empty());
    }
}

// "Motionfade" clicked on the window switches the current playback's scene fading and the
// programming panel's "  Fade Scenes" box shows it.
TEST_F(PlaybackWindowRoadTest, MotionfadeReachesThePanelsFadeScenesAtBothScreens)
{
    QCheckBox *fadeScenes = Main::instance().chkFade;
    ASSERT_NE(fadeScenes, nullptr);
    for (const QSize screen : {QSize(1920, 1080), QSize(1280, 1024)}) {
        SCOPED_TRACE(screen.width());
        frmPlayBackControl &p = showDesk(screen.width(), screen.height());
        loadTwoSteps();
        ASSERT_EQ(desk().currentPlayback, 1);
        fadeScenes->setChecked(true);
        ASSERT_TRUE(p.chkUseMotionfade->isChecked());
        clickOn(p.chkUseMotionfade);
        EXPECT_FALSE(p.engine().useMotionfade());
        EXPECT_FALSE(fadeScenes->isChecked());
        clickOn(p.chkUseMotionfade);
        EXPECT_TRUE(p.engine().useMotionfade());
        EXPECT_TRUE(fadeScenes->isChecked());
    }
}

// A cuelist cleared from the window's menu takes the fade time the programming panel's
// fader stands at, whatever its own slider showed.
TEST_F(PlaybackWindowRoadTest, AClearedCuelistTakesThePanelsFadeTimeAtBothScreens)
{
    Slider *panelFader = Main::instance().sldrFadetime;
    for (const auto &[screen, panelValue] : {std::pair {QSize(1920, 1080), 2500}, {QSize(1280, 1024), 400}}) {
        SCOPED_TRACE(screen.width());
        frmPlayBackControl &p = showDesk(screen.width(), screen.height());
        loadTwoSteps();
        {
            // The fader was moved while another playback was the current one.
            const QSignalBlocker hold(panelFader);
            panelFader->setValueTo(panelValue);
        }
        playbacklevels::setFadeTimeFaderFromDesk(p.entry(), 1000);
        ASSERT_EQ(desk().currentPlayback, 1);

        QTest::mouseClick(p.widget(), Qt::RightButton, Qt::NoModifier, backgroundPoint(p));
        chooseFromMenu(p.menus->clkMenu, p.menus->clkStartnewSequence);
        DialogConfirm &question = DialogConfirm::instance();
        ASSERT_TRUE(question.isVisible());
        clickOn(question.OkButton);

        EXPECT_EQ(p.cuelist().stepCount(), 0);
        EXPECT_EQ(p.transport->vsliderFadeTime->Value(), panelValue);
        for (size_t box = 2; box <= 5; ++box)
            EXPECT_EQ(Main::instance().txtfadeTime[box]->text(), QStringLiteral("0")) << box;
    }

    // With no current playback, a clear (a fade-out that ends in one) leaves every other
    // playback's fade time and its sequence's own times alone.
    auto &manager = frmPlayBackManager::instance();
    manager.clkAddPlaybackControl(2, false, false, false);
    frmPlayBackControl &other = *manager.playbackWithNumber(2);
    playbacklevels::setFadeTimeFaderFromDesk(other.entry(), 1000);
    other.setUseSequenceFadetime(true);
    desk().currentPlayback = 0;
    playback().clearsequence();
    EXPECT_EQ(other.transport->vsliderFadeTime->Value(), 1000);
    EXPECT_TRUE(other.getUseSequenceFadetime());
}

// ---- keys ----

TEST_F(PlaybackWindowRoadTest, KeysReachTheDeskOnceExceptWhileANameIsTyped)
{
    std::vector<std::pair<char, int16_t>> keys;
    deskKeys::setFallback([&keys](int16_t code, int16_t) { keys.emplace_back('d', code); },
        [&keys](int16_t code, int16_t) { keys.emplace_back('u', code); });
    loadTwoSteps();
    frmPlayBackControl &p = playback();

    for (QWidget *focus : std::initializer_list<QWidget *> {
             p.transport->cmdGo, p.transport->sliderDimmer, p.msfgSequenceDetail}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        keys.clear();
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key_G);
        EXPECT_EQ(keys, (std::vector<std::pair<char, int16_t>> {{'d', 'G'}, {'u', 'G'}}));
    }

    clickOn(p.transport->cmdGo);
    afterTicks(30);
    QTableWidget *grid = p.msfgSequenceDetail;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
        grid->visualRect(grid->model()->index(1, 1)).center());
    clickOn(p.txtSceneName);
    keys.clear();
    QTest::keyClicks(p.txtSceneName, QStringLiteral("GO"));
    EXPECT_TRUE(keys.empty()) << "keys typed into a name are the name's";
    QTest::keyClick(p.txtSceneName, Qt::Key_Return);
    p.transport->cmdGo->setFocus();
    QTest::keyClick(p.transport->cmdGo, Qt::Key_G);
    EXPECT_EQ(keys.size(), 2u) << "once the box is left, the desk has its keys again";
}

} // namespace
} // namespace quill::test
