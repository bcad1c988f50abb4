// Every window of the desk, opened as the running desk opens it, on the road's screen:
// every control can be clicked, every menu item does something, and the window stands on
// the screen (a window in the main window's area inside that area). Each writes its picture.
#include "DeskArrangement.h"

#include "core/DeskState.h"
#include "cuelist/frmCommandViewer.h"
#include "cuelist/frmKeyPad.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmDmxOutDisplay.h"
#include "engine/frmDmxTiming.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/Light_Editor.h"
#include "fixtures/NewWhat.h"
#include "fixtures/frmFixtureProperties.h"
#include "fixtures/frmPatchList.h"
#include "layout/FixtureLayout.h"
#include "layout/Wheel.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "layout/frmProperties.h"
#include "masters/MasterFader.h"
#include "masters/Submaster.h"
#include "masters/frmFogControl.h"
#include "masters/frmStrobe.h"
#include "masters/frmTop.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "platform/TopLevelPlacement.h"
#include "platform/model/WindowFrame.h"
#include "programming/Main.h"
#include "programming/PROPTYPE.h"
#include "programming/PanelMenus.h"
#include "programming/frmRGBEditor.h"
#include "show/Options.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>

namespace quill::test {
namespace {

// The frame the operator sees of a window: its child-window frame in the main window's
// area, or the window itself.
// What stands where the operator can see all of it: a child window inside the main
// window's area, a top-level window inside the screen.
QStringList placeProblems(QWidget *w)
{
    QStringList problems;
    QWidget *frame = frameOf(w);
    if (!frame->isVisible()) {
        problems << QStringLiteral("not shown");
        return problems;
    }
    if (frame != w) {
        const QWidget *area = frame->parentWidget();
        if (!area->rect().contains(frame->geometry()))
            problems << QStringLiteral("its frame %1,%2 %3x%4 is cut off by the main window's area %5x%6")
                            .arg(frame->x())
                            .arg(frame->y())
                            .arg(frame->width())
                            .arg(frame->height())
                            .arg(area->width())
                            .arg(area->height());
        if (frame->height() < 40 || frame->width() < 40)
            problems
                << QStringLiteral("its frame is collapsed to %1x%2").arg(frame->width()).arg(frame->height());
    } else if (w->isWindow()) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        if (!screen.contains(w->frameGeometry()))
            problems << QStringLiteral("it stands at %1,%2 %3x%4, off the screen %5x%6")
                            .arg(w->frameGeometry().x())
                            .arg(w->frameGeometry().y())
                            .arg(w->frameGeometry().width())
                            .arg(w->frameGeometry().height())
                            .arg(screen.width())
                            .arg(screen.height());
        // As a window manager frames it: the title bar and borders inside the work area too.
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        const QMargins frame = frameMarginsFor(*w);
        if (!w->isMaximized() && !frameInsideWorkArea(w->geometry(), work, frame)) {
            const QRect framed = w->geometry().marginsAdded(frame);
            problems << QStringLiteral(
                "framed by a window manager it stands at %1,%2 %3x%4, off the work area")
                            .arg(framed.x())
                            .arg(framed.y())
                            .arg(framed.width())
                            .arg(framed.height());
        }
    }
    return problems;
}

struct DeskWindow {
    const char *name;
    // Opens the window as the desk does and returns it.
    std::function<QWidget *()> open;
    // The window's own menus (pop-ups and menu bar), checked for handlers.
    std::function<QList<QMenu *>()> menus;
};

QList<QMenu *> menusOf(QWidget *w)
{
    QList<QMenu *> menus;
    for (QMenu *m : w->findChildren<QMenu *>(Qt::FindDirectChildrenOnly))
        menus << m;
    if (auto *bar = w->findChild<QMenuBar *>())
        for (QAction *a : bar->actions())
            if (a->menu() && !menus.contains(a->menu()))
                menus << a->menu();
    return menus;
}

const std::vector<DeskWindow> &deskWindows()
{
    static const std::vector<DeskWindow> windows {
        {"frmPlayBackManager", [] { return static_cast<QWidget *>(&frmPlayBackManager::instance()); }, {}},
        {"frmTop", [] { return static_cast<QWidget *>(&frmTop::instance()); }, {}},
        {"Main", [] { return static_cast<QWidget *>(&Main::instance()); }, {}},
        {"frmPlayBackControl",
            [] {
                QWidget *playback = frmPlayBackManager::instance().playbackWithNumber(1);
                playback->show();
                frameOf(playback)->show();
                return playback;
            },
            {}},
        {"fixture", [] { return static_cast<QWidget *>(&fixture::instance()); },
            [] { return menusOf(&fixture::instance()); }},
        {"frmPalettes", [] { return static_cast<QWidget *>(&frmPalettes::instance()); }, {}},
        {"frmProperties",
            [] {
                // From the property button of a fader of the first wash on the Faders page.
                fixture::instance().Flable[1].isSelected(true);
                frmPalettes &palette = frmPalettes::instance();
                palette.cmdUser_Click();
                QPushButton *button = palette.fadersPage->fader(1)->ButtonPlus1;
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
                return static_cast<QWidget *>(frmProperties::loaded());
            },
            {}},
        {"PROPTYPE",
            [] {
                // From the channel label of a fader of the first wash on the Faders page.
                fixture::instance().Flable[1].isSelected(true);
                frmPalettes &palette = frmPalettes::instance();
                palette.cmdUser_Click();
                QWidget *label = palette.fadersPage->fader(1)->lblChannel;
                QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, label->rect().center());
                return static_cast<QWidget *>(&PROPTYPE::instance());
            },
            {}},
        {"FixtureList",
            [] {
                // Programming Mode puts it away; Tools > "Dmx View" > "Fixture List".
                showFixtureListFromTools();
                return static_cast<QWidget *>(&FixtureList::instance());
            },
            {}},
        {"frmSequenceShortcuts",
            [] {
                frmTop::instance().cmdPlaybackMode_Click();
                return static_cast<QWidget *>(&frmSequenceShortcuts::instance());
            },
            {}},
        {"NewWhat",
            [] {
                // The fixture details' start address: the dialog on the fixture's channels.
                NewWhat &dialog = NewWhat::instance();
                dialog.setStartEnd(1, 7, 1);
                dialog.myState = 1;
                dialog.displayChannelBoxes();
                dialog.show();
                return static_cast<QWidget *>(&dialog);
            },
            {}},
        {"frmPatchDetails",
            [] {
                Main::instance().menus().clkPatchList->trigger();
                return static_cast<QWidget *>(&frmPatchDetails::instance());
            },
            [] { return menusOf(&frmPatchDetails::instance()); }},
        {"frmFixtureProperties",
            [] {
                DeskState &d = desk();
                d.currentFixtureNumber = 2;
                d.currentFixtureStartChannel = d.fixtureStartChannel[2];
                d.currentFixtureProfileSlot = d.fixtureProfileSlot[2];
                layout::showFixtureDetails(d, fixture::instance());
                return static_cast<QWidget *>(&frmFixtureProperties::instance());
            },
            {}},
        {"Light_Editor",
            [] {
                Light_Editor &editor = Light_Editor::instance();
                editor.show();
                return static_cast<QWidget *>(&editor);
            },
            [] { return menusOf(&Light_Editor::instance()); }},
        {"Options",
            [] {
                Options &o = Options::openAfresh();
                o.showPage(Options::HardwarePage);
                return static_cast<QWidget *>(&o);
            },
            {}},
        {"frmDmxTiming",
            [] {
                frmDmxTiming &timing = frmDmxTiming::instance();
                timing.show();
                return static_cast<QWidget *>(&timing);
            },
            {}},
        {"frmDmxOutDisplay",
            [] {
                Main::instance().menus().clkViewDmxOutWindow->trigger();
                return static_cast<QWidget *>(&frmDmxOutDisplay::instance());
            },
            {}},
        {"frmKeyPad",
            [] {
                frmKeyPad &pad = frmKeyPad::instance();
                pad.openFor(QStringLiteral("theGrid"), 2, QPoint(600, 400));
                return static_cast<QWidget *>(&pad);
            },
            {}},
        {"frmCommandViewer",
            [] { return static_cast<QWidget *>(&frmCommandViewer::openAt(QPoint(600, 400))); }, {}},
        {"frmPageSubmasters",
            [] {
                frmPageSubmasters &subs = frmPageSubmasters::instance();
                subs.show();
                return static_cast<QWidget *>(&subs);
            },
            {}},
        {"MasterFader",
            [] {
                // The programming panel's "Master".
                Main &panel = Main::instance();
                QTest::mouseClick(
                    panel.lblMaster, Qt::LeftButton, Qt::NoModifier, panel.lblMaster->rect().center());
                return static_cast<QWidget *>(&MasterFader::instance());
            },
            {}},
        {"Submaster",
            [] {
                Main::instance().menus().clkPlaybackSubmasters->trigger();
                return static_cast<QWidget *>(&Submaster::instance());
            },
            [] { return menusOf(&Submaster::instance()); }},
        {"frmFogControl",
            [] {
                Main::instance().menus().clkFogController->trigger();
                return static_cast<QWidget *>(&frmFogControl::instance());
            },
            {}},
        {"frmRGBEditor",
            [] {
                // The panel's "L.E.D. / RGB Editor".
                Main::instance().menus().clkRGBEditor->trigger();
                return static_cast<QWidget *>(&frmRGBEditor::instance());
            },
            [] { return menusOf(&frmRGBEditor::instance()); }},
        {"frmStrobe",
            [] {
                // The look keeps it hidden (Space works it); shown here for its check only.
                frmStrobe &strobe = frmStrobe::instance();
                strobe.show();
                frameOf(&strobe)->show();
                return static_cast<QWidget *>(&strobe);
            },
            {}},
    };
    return windows;
}

// Windows the other parts of the road lay out while this check is written; their problems
// are printed, not failed, until they are laid out. A window that passes is said, so that
// it leaves this list.
const QStringList kKnownUnfinished {};

class DeskWindowsReachable : public DeskRoadFixture, public ::testing::WithParamInterface<size_t> { };

TEST_P(DeskWindowsReachable, EveryControlCanBeReachedAndTheWindowStandsOnTheScreen)
{
    openDesk();
    patchWashes(1, 4);
    const DeskWindow &entry = deskWindows()[GetParam()];
    const QString name = QString::fromLatin1(entry.name);
    QWidget *w = entry.open();
    ASSERT_NE(w, nullptr) << entry.name;
    QApplication::processEvents();

    QStringList problems = placeProblems(w);
    const WindowCheckReport controls = checkControlsReachable(w);
    problems << controls.problems;
    WindowCheckReport menus;
    if (entry.menus)
        menus = checkMenuActionsConnected(entry.menus());
    problems << menus.problems;
    saveWindowShot(frameOf(w), roadShotName(name));

    std::printf("%s on %s: %d controls and %d menu items checked\n", entry.name, qPrintable(roadScreenName()),
        static_cast<int>(controls.checked.size()), static_cast<int>(menus.checked.size()));
    const QString report = name + QStringLiteral(":\n  ") + problems.join(QStringLiteral("\n  "))
        + QStringLiteral("\nchecked:\n  ") + (controls.checked + menus.checked).join(QStringLiteral("\n  "));
    if (kKnownUnfinished.contains(name)) {
        if (problems.isEmpty())
            std::printf("%s passes now: take it off the known list\n", entry.name);
        else
            std::printf("KNOWN, not yet laid out: %s\n", qPrintable(report));
        return;
    }
    EXPECT_TRUE(problems.isEmpty()) << report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, DeskWindowsReachable, ::testing::Range<size_t>(0, deskWindows().size()),
    [](const ::testing::TestParamInfo<size_t> &info) { return std::string(deskWindows()[info.param].name); });

} // namespace
} // namespace quill::test
