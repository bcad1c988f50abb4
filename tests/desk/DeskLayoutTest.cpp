// The button desk's layout as the program opens it, on the screen the executable is given
// (1920 x 1080 or 1280 x 1024): the desk under the top bar in Playback Mode, the size icon
// expanding and shrinking it with a click (kept in quillmora.ini and used at the next
// arrangement), the bottom strip hidden and shown by its icon, the "New Button Area"
// corner, the user modes that lock the icons, the top bar's "Group Buttons" switch and the
// background picture of the program folder. Nothing sticks out of the screen or is covered.
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskBottomTools.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/audio/BeatDetect.h"
#include "masters/TopBarDesk.h"
#include "platform/ButtonPlus.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "support/FileFaults.h"
#include "support/PlaybackFixture.h"

#include "core/DeskState.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskButton.h"
#include "desk/model/DeskPages.h"
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace quill::test {
namespace {

class DeskLayoutTest : public TopBarDesk {
protected:
    frmSequenceShortcuts &openPlaybackMode()
    {
        bringUpDesk();
        frmTop &top = frmTop::instance();
        click(top.cmdPlaybackMode);
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        EXPECT_TRUE(onScreen(&d)) << "Playback Mode shows the desk";
        return d;
    }
    static QString ini(const QString &section)
    {
        return IniFile::readString(iniFilePath(), section, QStringLiteral("value"), QStringLiteral("<none>"));
    }
    // The desk's frame inside the main window's work area, and the main window on the screen.
    void expectWhollyOnScreen(frmSequenceShortcuts &d)
    {
        frmPlayBackManager &m = frmPlayBackManager::instance();
        const QRect area(QPoint(0, 0), m.workspace()->viewport()->size());
        EXPECT_TRUE(area.contains(frameOf(&d)->geometry()))
            << "desk frame " << frameOf(&d)->geometry().width() << "x" << frameOf(&d)->geometry().height()
            << " area " << area.width() << "x" << area.height();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QRect deskOnScreen(d.mapToGlobal(QPoint(0, 0)), d.size());
        EXPECT_TRUE(screen.contains(deskOnScreen));
        const WindowCheckReport r = checkControlsReachable(&d);
        EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join('\n').toStdString();
        for (QWidget *w : std::initializer_list<QWidget *> {d.deskLayout->cmdSizeUpDown,
                 d.deskLayout->lblNewButton, d.deskLayout->bottomTools->cmdShowHideBottom}) {
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            EXPECT_TRUE(d.rect().contains(w->geometry())) << w->objectName().toStdString() << " sticks out";
        }
        if (d.deskLayout->bottomTools->frmTapSync->isVisible()) {
            EXPECT_TRUE(d.rect().contains(d.deskLayout->bottomTools->frmTapSync->geometry()));
            EXPECT_TRUE(d.rect().contains(d.deskLayout->bottomTools->autoDMXShape->geometry()));
            // The auto-pilot strip beside the size icon, clear of it and of the corner.
            EXPECT_TRUE(d.frmAutoPilot->isVisible());
            EXPECT_TRUE(d.rect().contains(d.frmAutoPilot->geometry()));
            EXPECT_FALSE(d.frmAutoPilot->geometry().intersects(d.deskLayout->cmdSizeUpDown->geometry()));
            EXPECT_FALSE(d.frmAutoPilot->geometry().intersects(d.deskLayout->lblNewButton->geometry()));
        }
    }
    static int heightTwips(QWidget *w) { return twips::fromPixels(frameOf(w)->height()); }
    // A page whose one button "Look" lights channel 1, pressed while the main window holds
    // the operator's focus, as on the stage: the playback the button plays on.
    int32_t pressLook(frmSequenceShortcuts &d)
    {
        desk().currentShowName = QStringLiteral("Show");
        EXPECT_TRUE(writeLookSequence(
            QStringLiteral("Show"), QStringLiteral("Page 1"), QStringLiteral("Look"), 1, 200));
        d.loadPageButtons();
        settle();
        frmPlayBackManager::instance().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frmPlayBackManager::instance()));
        click(d.pageTabs->cmdPages[1]);
        EXPECT_EQ(d.buttonName(1), "Look");
        QTest::mouseClick(d.cmdSequence[1], Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
        settle();
        return d.returnPlaybackForButton(QStringLiteral("Look"));
    }
};

TEST_F(DeskLayoutTest, TheSizeIconExpandsAndShrinksTheDeskAndTheNextArrangementKeepsIt)
{
    frmSequenceShortcuts &d = openPlaybackMode();
    const int H = screenHeightTwips();
    EXPECT_NEAR(heightTwips(&d), 0.625 * H, 30) << "a first run without the settings: the normal height";
    EXPECT_TRUE(d.deskLayout->bottomTools->frmTapSync->isVisible()) << "and the bottom strip shown";
    expectWhollyOnScreen(d);
    // The icons where the operator looks for them.
    EXPECT_EQ(d.deskLayout->lblNewButton->geometry().bottomRight(), d.rect().bottomRight());
    EXPECT_EQ(d.deskLayout->lblNewButton->text(), "New Button Area");
    EXPECT_NEAR(d.deskLayout->cmdSizeUpDown->geometry().center().x(), d.width() / 2, 1);
    EXPECT_EQ(d.deskLayout->cmdSizeUpDown->geometry().bottom(), d.rect().bottom());
    saveWindowShot(
        &frmPlayBackManager::instance(), QStringLiteral("frmSequenceShortcuts-normal-") + screenName());

    click(d.deskLayout->cmdSizeUpDown);
    settle();
    EXPECT_EQ(ini("expandShortcutWindow"), "True");
    EXPECT_GT(heightTwips(&d), 0.7 * H) << "expanded";
    EXPECT_LE(heightTwips(&d), 0.84 * H + 15);
    expectWhollyOnScreen(d);
    EXPECT_EQ(d.deskLayout->lblNewButton->geometry().bottomRight(), d.rect().bottomRight())
        << "the corner follows the desk";
    EXPECT_EQ(d.deskLayout->bottomTools->frmTapSync->geometry().bottom() + 1, d.height() - px(850) + px(795));
    saveWindowShot(
        &frmPlayBackManager::instance(), QStringLiteral("frmSequenceShortcuts-expanded-") + screenName());

    // Programming Mode and back arrange the desk again; it keeps the expanded height.
    click(frmTop::instance().cmdProgramingMode);
    click(frmTop::instance().cmdPlaybackMode);
    EXPECT_GT(heightTwips(&d), 0.7 * H) << "the arrangement uses the stored layout";

    click(d.deskLayout->cmdSizeUpDown);
    settle();
    EXPECT_EQ(ini("expandShortcutWindow"), "False");
    EXPECT_NEAR(heightTwips(&d), 0.625 * H, 30);
    expectWhollyOnScreen(d);
}

TEST_F(DeskLayoutTest, TheStripIconHidesTheBottomToolsForGoodAndTheUserModesLockTheIcons)
{
    frmSequenceShortcuts &d = openPlaybackMode();
    ASSERT_TRUE(d.deskLayout->bottomTools->frmTapSync->isVisible());
    EXPECT_EQ(d.deskLayout->bottomTools->cmdTap->text(), "Tap Sync");
    EXPECT_TRUE(d.deskLayout->bottomTools->optAll[1]->isChecked()) << "\"Audio Only\" is chosen at start";
    EXPECT_EQ(d.deskLayout->bottomTools->cmdSettings->text(), "Trigger Settings");
    EXPECT_EQ(d.deskLayout->bottomTools->cmdShowHideBottom->x(), px(4100)) << "right after the strip";
    EXPECT_TRUE(d.frmAutoPilot->cmdStart->isVisible()) << "the auto-pilot strip is one of the bottom tools";
    EXPECT_TRUE(d.frmAutoPilot->lstSequences->isVisible());

    {
        // The click stores the choice without the desk's own thread waiting for the disk.
        const test::FileWriters writers(iniFilePath());
        click(d.deskLayout->bottomTools->cmdShowHideBottom);
        EXPECT_FALSE(d.deskLayout->bottomTools->frmTapSync->isVisible());
        EXPECT_FALSE(d.deskLayout->bottomTools->autoDMXShape->isVisible());
        EXPECT_FALSE(d.frmAutoPilot->isVisible());
        EXPECT_EQ(d.deskLayout->bottomTools->cmdShowHideBottom->x(), 0);
        EXPECT_EQ(ini("HideBottomTools"), "True");
        QTRY_VERIFY_WITH_TIMEOUT(!iniWriteBehind().anyPending(), 5000);
        iniWriteBehind().settle();
        EXPECT_GT(writers.writes(), 0);
        EXPECT_EQ(writers.writesOnThisThread(), 0) << "the click waited for the disk";
    }
    // A resize keeps it hidden.
    frameOf(&d)->resize(frameOf(&d)->width() - 40, frameOf(&d)->height() - 30);
    settle();
    EXPECT_FALSE(d.deskLayout->bottomTools->frmTapSync->isVisible());
    EXPECT_EQ(d.deskLayout->bottomTools->cmdShowHideBottom->x(), 0);
    expectWhollyOnScreen(d);
    saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-stripHidden-") + screenName());

    click(d.deskLayout->bottomTools->cmdShowHideBottom);
    EXPECT_TRUE(d.deskLayout->bottomTools->frmTapSync->isVisible());
    EXPECT_EQ(ini("HideBottomTools"), "False");

    // An operator who may only play the show cannot change the layout.
    for (const char *mode : {"Playback Only", "User Only"}) {
        Main::instance().userMode = QString::fromLatin1(mode);
        const int before = heightTwips(&d);
        click(d.deskLayout->cmdSizeUpDown);
        click(d.deskLayout->bottomTools->cmdShowHideBottom);
        EXPECT_EQ(heightTwips(&d), before) << mode;
        EXPECT_TRUE(d.deskLayout->bottomTools->frmTapSync->isVisible()) << mode;
        EXPECT_EQ(ini("expandShortcutWindow"), "<none>") << mode;
    }
    Main::instance().userMode = QStringLiteral("Programmer/User");

    // Tap Sync taps the tempo; the trigger settings open the Audio Trigger window.
    click(d.deskLayout->bottomTools->cmdTap);
    EXPECT_EQ(d.deskLayout->bottomTools->cmdTap->text(), "120 BPM") << "a first tap keeps the tempo";
    EXPECT_EQ(d.deskLayout->bottomTools->cmdTap->themeColor(), 16711680) << "lit with the beat";
    click(d.deskLayout->bottomTools->cmdSettings);
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_TRUE(BeatDetect::instance().isVisible());
    EXPECT_EQ(d.deskLayout->bottomTools->cmdSettings->text(), "Press to Hide");
    click(d.deskLayout->bottomTools->cmdSettings);
    EXPECT_FALSE(BeatDetect::instance().isVisible());
    EXPECT_EQ(d.deskLayout->bottomTools->cmdSettings->text(), "Trigger Settings");
}

TEST_F(DeskLayoutTest, GroupButtonsOnTheTopBarSwitchesGroupDrawingOnAndOff)
{
    frmSequenceShortcuts &d = openPlaybackMode();
    frmTop &top = frmTop::instance();
    click(top.cmdCreateButtonGroup);
    EXPECT_TRUE(d.groupsPane->groupCreateMode);
    EXPECT_EQ(top.cmdCreateButtonGroup->text(), "Click on Page");
    EXPECT_EQ(d.deskLayout->cmdCreateButtonGroup->text(), "Click on Page to Create Group");
    EXPECT_EQ(d.deskLayout->cmdCreateButtonGroup->themeColor(), 4210752);
    click(top.cmdCreateButtonGroup);
    EXPECT_FALSE(d.groupsPane->groupCreateMode);
    EXPECT_FALSE(d.groupsPane->groupDrawStarted);
    EXPECT_EQ(top.cmdCreateButtonGroup->text(), "Create Group");
    EXPECT_EQ(d.deskLayout->cmdCreateButtonGroup->text(), "Create Button Group");
    EXPECT_EQ(d.deskLayout->cmdCreateButtonGroup->themeColor(), 16512);
    EXPECT_FALSE(d.deskLayout->cmdCreateButtonGroup->isVisible())
        << "the desk's own group button stays hidden";
}

TEST_F(DeskLayoutTest, APlaybackStartedFromTheDeskRunsBehindItAndCoversNoButton)
{
    frmSequenceShortcuts &d = openPlaybackMode();
    const int32_t pb = pressLook(d);
    ASSERT_GT(pb, 0);
    frmPlayBackManager &m = frmPlayBackManager::instance();
    for (int t = 0; t < 5; ++t)
        m.HiResTimer1_Timer();
    settle();
    frmPlayBackControl *playback = m.playbackWithNumber(pb);
    ASSERT_TRUE(playback);
    EXPECT_TRUE(playback->Visible()) << "a running playback is shown by the ticks";
    const QList<QMdiSubWindow *> stack = m.workspace()->subWindowList(QMdiArea::StackingOrder);
    const auto place = [&](QWidget *w) { return stack.indexOf(qobject_cast<QMdiSubWindow *>(frameOf(w))); };
    ASSERT_GE(place(&d), 0);
    ASSERT_GE(place(playback), 0);
    EXPECT_LT(place(playback), place(&d)) << "behind the desk";
    // The operator then works on the group submasters: the playback stays behind the desk.
    frmPageSubmasters &subs = frmPageSubmasters::instance();
    ASSERT_TRUE(subs.isVisible());
    QTest::mouseClick(&subs, Qt::LeftButton, Qt::NoModifier, QPoint(subs.width() - 20, subs.height() / 2));
    settle();
    const QList<QMdiSubWindow *> after = m.workspace()->subWindowList(QMdiArea::StackingOrder);
    EXPECT_LT(after.indexOf(qobject_cast<QMdiSubWindow *>(frameOf(playback))),
        after.indexOf(qobject_cast<QMdiSubWindow *>(frameOf(&d))))
        << "still behind the desk once another window is worked in";
    saveWindowShot(&m, QStringLiteral("desk-with-a-running-playback"));
}

// A playback the ticks bring up behind the desk is not chosen by coming up: the playback
// the operator chose since stays the current one, the one the panel records and saves.
TEST_F(DeskLayoutTest, APlaybackTheTicksBringUpLeavesThePlaybackTheOperatorChoseCurrent)
{
    frmSequenceShortcuts &d = openPlaybackMode();
    frmPlayBackManager &m = frmPlayBackManager::instance();
    // The ticks come when the test gives them.
    m.HiResTimer1.stop();
    const int32_t pb = pressLook(d);
    ASSERT_GT(pb, 0);
    ASSERT_FALSE(m.playbackWithNumber(pb)->Visible());

    // Before the next tick the operator clicks into another playback's window.
    const int32_t chosen = pb == 2 ? 3 : 2;
    frmPlayBackControl *other = m.playbackWithNumber(chosen);
    ASSERT_TRUE(other);
    other->show();
    settle();
    QTest::mouseClick(
        other, Qt::LeftButton, Qt::NoModifier, QPoint(other->width() / 2, other->height() - 10));
    settle();
    ASSERT_EQ(desk().currentPlayback, chosen);

    for (int t = 0; t < 5; ++t)
        m.HiResTimer1_Timer();
    settle();
    EXPECT_TRUE(m.playbackWithNumber(pb)->Visible()) << "the running playback is shown";
    EXPECT_EQ(desk().currentPlayback, chosen) << "and the operator's playback stays current";
    EXPECT_EQ(m.workspace()->activeSubWindow(), other) << "and active";
}

TEST_F(DeskLayoutTest, TheProgramFoldersBackgroundPictureLiesUnderTheButtons)
{
    frmSequenceShortcuts &d = openPlaybackMode();
    EXPECT_FALSE(d.backgroundOverride);
    auto picture = [](Qt::GlobalColor c) {
        QImage image(600, 600, QImage::Format_RGB32);
        image.fill(c);
        return image;
    };
    const QPoint inside(px(60), d.height() / 2);
    ASSERT_TRUE(picture(Qt::red).save(QDir(programFolder()).filePath("background.bmp")));
    d.deskLayout->loadBackImage();
    EXPECT_TRUE(d.backgroundOverride);
    QColor seen = d.grab().toImage().pixelColor(inside);
    EXPECT_GT(seen.red(), 200);
    EXPECT_LT(seen.blue(), 60);

    ASSERT_TRUE(picture(Qt::blue).save(QDir(programFolder()).filePath("background.jpg")));
    d.deskLayout->loadBackImage();
    seen = d.grab().toImage().pixelColor(inside);
    EXPECT_GT(seen.blue(), 200) << "background.jpg wins over background.bmp";
    EXPECT_LT(seen.red(), 60);
    saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-background-") + screenName());
}

} // namespace
} // namespace quill::test
