// The desk's top-level windows as a window manager frames them, on the road's screen: each
// opened through the controls the operator uses stands with its whole frame (title bar,
// close button, borders) inside the screen's work area, and opens there again after the
// operator left it half off the screen. The offscreen platform frames no window as a
// desktop does; the road's stand-in frame is a desktop's title bar and borders.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskButton.h"
#include "desk/frmAddTimer.h"
#include "desk/frmAssignKeyboardShortcut.h"
#include "desk/frmAutoPilotWizard.h"
#include "desk/frmMultiWizard.h"
#include "desk/frmSequencePageOptions.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/frmStartWizard.h"
#include "desk/model/DeskPages.h"
#include "desk/sequenceProperties.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/frmPatchList.h"
#include "masters/MasterFader.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/TopLevelPlacement.h"
#include "platform/model/Twips.h"
#include "platform/model/WindowFrame.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "programming/frmSequenceWizard.h"
#include "show/About.h"
#include "show/Dialog.h"
#include "show/DialogConfirm.h"
#include "show/Options.h"
#include "show/Progress.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <optional>

namespace quill::test {
namespace {

// Tools on the top bar, then the sub-menu's item.
void chooseFromTools(QMenu *sub, QAction *item)
{
    Main::PanelMenus &m = Main::instance().menus();
    RoadRig::click(frmTop::instance().cmdTop[1]);
    ASSERT_TRUE(m.Prefrences->isVisible()) << "Tools opens the Advanced menu";
    RoadRig::chooseInOpenMenu(openSubMenu(m.Prefrences, sub), item);
    QApplication::processEvents();
}

// A recorded look on playback 1, the current playback, as the panel's save finds it.
void recordLook()
{
    frmPlayBackControl *p = frmPlayBackManager::instance().playbackWithNumber(1);
    ASSERT_NE(p, nullptr);
    p->cuelist().setStepCount(1);
    int32_t steps = 2;
    p->reDimForStepCount(0, steps);
    for (int32_t c = 1; c <= 2; ++c) {
        desk().channelOwnerPlayback[c] = static_cast<int16_t>(p->myPlaybackNumber);
        p->cuelist().setInSequence(c, true);
    }
    p->cuelist().setLevel(1, 1, 255);
    p->cuelist().setLevel(2, 1, 128);
    desk().currentPlayback = 1;
    desk().sequenceCreated = true;
}

// "Button Wizard" on the top bar's strip, in Playback Mode.
void openTask()
{
    frmTop &top = frmTop::instance();
    if (top.programingMode)
        RoadRig::click(top.cmdPlaybackMode);
    QApplication::processEvents();
    RoadRig::click(top.cmdButtonWizard);
}

// Task, the kind of button chosen, Next.
void startWizard(int kind)
{
    openTask();
    frmStartWizard &task = frmStartWizard::instance();
    // A click on the kind's picture chooses it.
    QLabel *pictures[] = {task.imgOn, task.imgMulti, task.imgAuto};
    RoadRig::click(pictures[kind]);
    RoadRig::click(task.cmdStart);
    QApplication::processEvents();
}

// A look saved as a button in the desk's bottom-right corner, where a new button lands and
// a dialog opened at the button's corner would run past the screen; the desk in Playback
// Mode on its page.
frmSequenceShortcuts &buttonInTheCorner()
{
    frmTop &top = frmTop::instance();
    if (top.programingMode)
        RoadRig::click(top.cmdPlaybackMode);
    frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
    const QString show = QStringLiteral("Show");
    const QString page = QStringLiteral("Page 1");
    desk().currentShowName = show;
    EXPECT_TRUE(writeLookSequence(show, page, QStringLiteral("Corner"), 3, 200));
    const QString settings
        = QDir(deskPages::pageFolder(show, page)).filePath(QStringLiteral("pageSetting.ini"));
    // The desk keeps a button's top as "x" and its left as "y", in twips.
    EXPECT_TRUE(IniFile::writeString(settings, QStringLiteral("Corner"), QStringLiteral("x"),
        QString::number(twips::fromPixels(d.height()) - 1200)));
    EXPECT_TRUE(IniFile::writeString(settings, QStringLiteral("Corner"), QStringLiteral("y"),
        QString::number(twips::fromPixels(d.width()) - 1200)));
    d.loadPageButtons();
    QApplication::processEvents();
    if (d.pageTabs->cmdPages.size() > 1)
        RoadRig::click(d.pageTabs->cmdPages[1]);
    return d;
}

// A right click on the corner button, then the item of its menu.
void chooseFromButtonMenu(frmSequenceShortcuts &d, QAction *item)
{
    DeskButton *corner = nullptr;
    for (int i = 1; i <= d.currentPageButtonCount; ++i)
        if (d.buttonName(i) == QLatin1String("Corner"))
            corner = d.cmdSequence[size_t(i)];
    ASSERT_NE(corner, nullptr);
    RoadRig::click(corner, Qt::RightButton);
    ASSERT_TRUE(d.clkMenu->isVisible()) << "the button menu did not open";
    RoadRig::chooseInOpenMenu(d.clkMenu, item);
    QApplication::processEvents();
}

struct FramedWindow {
    const char *name;
    std::function<QWidget *()> open;
    // The answer to the question its close asks, if it asks one.
    std::optional<DialogAnswer> closeAnswer = std::nullopt;
};

const std::vector<FramedWindow> &framedWindows()
{
    static const std::vector<FramedWindow> windows {
        {"GrandMaster",
            [] {
                Main::PanelMenus &m = Main::instance().menus();
                chooseFromTools(m.clkLiveMasters, m.clkMasterDimmer);
                return static_cast<QWidget *>(&MasterFader::instance());
            },
            DialogAnswer::Yes},
        {"PatchList",
            [] {
                Main::PanelMenus &m = Main::instance().menus();
                chooseFromTools(m.clkDMXView, m.clkPatchList);
                return static_cast<QWidget *>(&frmPatchDetails::instance());
            }},
        {"Preferences",
            [] {
                // "Settings" acts on its press.
                RoadRig::click(frmTop::instance().cmdTop[8]);
                return static_cast<QWidget *>(&Options::instance());
            }},
        {"SequenceProperties",
            [] {
                recordLook();
                RoadRig::click(Main::instance().cmdSaveChanges);
                return static_cast<QWidget *>(&sequenceProperties::instance());
            }},
        {"Credits",
            [] {
                frmTop &top = frmTop::instance();
                RoadRig::click(top.cmdTop[9]);
                RoadRig::chooseInOpenMenu(top.clkHelp, top.clkAbout);
                return static_cast<QWidget *>(&About::instance());
            }},
        {"Task",
            [] {
                openTask();
                return static_cast<QWidget *>(&frmStartWizard::instance());
            }},
        {"SequenceWizard",
            [] {
                startWizard(0);
                return static_cast<QWidget *>(&frmSequenceWizard::instance());
            }},
        {"MultiWizard",
            [] {
                startWizard(1);
                return static_cast<QWidget *>(&frmMultiWizard::instance());
            }},
        {"AutoPilotWizard",
            [] {
                startWizard(2);
                return static_cast<QWidget *>(&frmAutoPilotWizard::instance());
            }},
        {"AdjustFades",
            [] {
                frmSequenceShortcuts &d = buttonInTheCorner();
                chooseFromButtonMenu(d, d.buttonMenu->clkAdjustFadeInFadeOut);
                return static_cast<QWidget *>(&sequenceProperties::instance());
            }},
        {"AddTimer",
            [] {
                frmSequenceShortcuts &d = buttonInTheCorner();
                chooseFromButtonMenu(d, d.buttonMenu->clkSetTimer);
                return static_cast<QWidget *>(&frmAddTimer::instance());
            }},
        {"MoveCopyButton",
            [] {
                frmSequenceShortcuts &d = buttonInTheCorner();
                chooseFromButtonMenu(d, d.buttonMenu->clkMoveShortcutPage);
                return static_cast<QWidget *>(&frmSequencePageOptions::instance());
            }},
        {"AssignKey",
            [] {
                frmSequenceShortcuts &d = buttonInTheCorner();
                chooseFromButtonMenu(d, d.buttonMenu->clkKeyboardShortcuts);
                return static_cast<QWidget *>(&frmAssignKeyboardShortcut::instance());
            }},
        {"AdvancedFxTool",
            [] {
                Main::PanelMenus &m = Main::instance().menus();
                chooseFromTools(m.clkAdvancedTools, m.shapegenmenu);
                return static_cast<QWidget *>(&ShapeGeneratorWin::instance());
            }},
        {"ClearSequenceQuestion",
            [] {
                Main::instance().menus().clearsequence->trigger();
                return static_cast<QWidget *>(&DialogConfirm::instance());
            }},
        {"RenameFixture",
            [] {
                DeskState &d = desk();
                d.currentFixtureNumber = 1;
                d.currentFixtureStartChannel = d.fixtureStartChannel[1];
                d.currentFixtureProfileSlot = d.fixtureProfileSlot[1];
                // The fixture pop-up's "Rename Fixture".
                Main::instance().renamefixture_Click();
                return static_cast<QWidget *>(&Dialog::instance());
            }},
        {"Progress",
            [] {
                Progress &progress = Progress::instance();
                progress.start(QStringLiteral("Loading Wash(s)"), 10);
                return static_cast<QWidget *>(&progress);
            }},
    };
    return windows;
}

class WindowFrames : public DeskRoadFixture, public ::testing::WithParamInterface<size_t> {
protected:
    // Problems of a window's place: its frame as the window manager would draw it, and its
    // frame as the platform draws it, each inside the work area.
    static QStringList frameProblems(QWidget *w)
    {
        QStringList problems;
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        const QMargins frame = frameMarginsFor(*w);
        const QRect framed = w->geometry().marginsAdded(frame);
        if (!frameInsideWorkArea(w->geometry(), work, frame))
            problems << QStringLiteral("its framed place %1,%2 %3x%4 is off the work area %5,%6 %7x%8")
                            .arg(framed.x())
                            .arg(framed.y())
                            .arg(framed.width())
                            .arg(framed.height())
                            .arg(work.x())
                            .arg(work.y())
                            .arg(work.width())
                            .arg(work.height());
        if (!work.contains(w->frameGeometry()))
            problems << QStringLiteral("the platform's frame %1,%2 %3x%4 is off the work area")
                            .arg(w->frameGeometry().x())
                            .arg(w->frameGeometry().y())
                            .arg(w->frameGeometry().width())
                            .arg(w->frameGeometry().height());
        return problems;
    }
};

TEST_P(WindowFrames, TheWindowOpensWithItsWholeFrameOnTheWorkArea)
{
    openDesk();
    patchWashes(1, 2);
    ASSERT_TRUE(standInFrame()) << "the road stands in for a window manager's frame";
    const FramedWindow &entry = framedWindows()[GetParam()];
    QWidget *w = entry.open();
    ASSERT_NE(w, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(w->isVisible()) << entry.name << " did not open";
    ASSERT_TRUE(w->isWindow());
    EXPECT_EQ(frameMarginsFor(*w), *standInFrame()) << "a decorated window";
    const QStringList first = frameProblems(w);
    EXPECT_TRUE(first.isEmpty()) << entry.name << ": " << first.join(QStringLiteral("; ")).toStdString();
    saveWindowShot(w, roadShotName(QStringLiteral("WindowFrames-") + QLatin1String(entry.name)));

    // The operator drags it up and left until its title bar is above the screen, and closes
    // it; the next opening puts it back where its frame is seen whole.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    w->setGeometry(QRect(work.topLeft() - QPoint(80, 60), w->size()));
    if (entry.closeAnswer)
        dialogs().answer(*entry.closeAnswer);
    w->close();
    QApplication::processEvents();
    // (Some windows are made afresh at each opening.)
    w = entry.open();
    QApplication::processEvents();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible()) << entry.name << " did not open again";
    const QStringList second = frameProblems(w);
    EXPECT_TRUE(second.isEmpty()) << entry.name
                                  << " reopened: " << second.join(QStringLiteral("; ")).toStdString();
    dialogs().clearRecord();
}

INSTANTIATE_TEST_SUITE_P(EveryFramedWindow, WindowFrames, ::testing::Range<size_t>(0, framedWindows().size()),
    [](const ::testing::TestParamInfo<size_t> &info) {
        return std::string(framedWindows()[info.param].name);
    });

} // namespace
} // namespace quill::test
