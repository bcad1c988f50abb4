#include "programming/PanelMenus.h"
#include "programming/PanelFixtureLayout.h"
#include "programming/PanelLayoutWindow.h"
#include "programming/PanelRecorder.h"
#include "programming/PanelStartup.h"
#include "programming/PanelTransport.h"

#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/miscGlobalFunctions.h"
#include "desk/Shortcuts.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/audio/BeatDetect.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "engine/InterfaceSearch.h"
#include "engine/frmDmxOutDisplay.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/NewWhat.h"
#include "fixtures/frmPatchList.h"
#include "layout/FixtureLayout.h"
#include "layout/fixture.h"
#include "masters/Submaster.h"
#include "masters/frmStrobe.h"
#include "masters/frmTop.h"
#include "palettes/frmShowPresetData.h"
#include "platform/ButtonPlus.h"
#include "platform/DeskMonitors.h"
#include "platform/TopLevelPlacement.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/frmRGBEditor.h"
#include "scheduler/Scheduler.h"
#include "scheduler/SchedulerPlacement.h"
#include "scheduler/frmTimeLine.h"
#include "show/Formontop.h"
#include "show/UserModes.h"
#include "show/miscGlobalFunctionsWindows.h"
#include "show/model/HelpPages.h"
#include "visualiser/ovixVisualizerForm.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <cmath>

namespace quill {
namespace {

// A tool window the menu opens comes back also when the operator minimised it, and in
// front of the desk.
void showOnTop(QWidget &window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    Formontop::setFormOnTop(&window, Formontop::kTopmost);
}

using miscGlobalFunctions::recordWindowOpened;

} // namespace

Main::PanelMenus::PanelMenus(Main *panel)
    : QObject(panel)
    , panel_(panel)
{
    setObjectName(QStringLiteral("PanelMenus"));
    fileMenu = new QMenu(QStringLiteral("File"), panel);
    fileMenu->setObjectName(QStringLiteral("mnuFile"));
    editMenu = new QMenu(QStringLiteral("Edit"), panel);
    editMenu->setObjectName(QStringLiteral("mnuEdit"));
    Prefrences = new QMenu(QStringLiteral("Advanced"), panel);
    Prefrences->setObjectName(QStringLiteral("Prefrences"));
    editfixture = new QMenu(QStringLiteral("Edit Current Fixture"), panel);
    editfixture->setObjectName(QStringLiteral("editfixture"));

    clearall = add(
        fileMenu, QStringLiteral("clearall"), QStringLiteral("Clear Configuration / Start New Show"), false);
    connect(clearall, &QAction::triggered, panel, [panel] { panel->clearall_Click(); });
    clearsequence = add(
        fileMenu, QStringLiteral("clearsequence"), QStringLiteral("Clear Sequence / New Sequence "), false);
    connect(clearsequence, &QAction::triggered, panel, [panel] { panel->clearsequence_Click(); });
    STOREall = add(fileMenu, QStringLiteral("STOREall"), QStringLiteral("Save Configuration"), false);
    // Asks for the file name, and before writing over a show, without renaming.
    connect(STOREall, &QAction::triggered, panel, [panel] { panel->saveConfiguration(true, true, false); });
    SaveSeq = add(fileMenu, QStringLiteral("SaveSeq"), QStringLiteral("Save Sequence"));
    connect(SaveSeq, &QAction::triggered, panel, [panel] { panel->recorder().SaveSeq_Click(); });
    clkBackupConfig = add(
        fileMenu, QStringLiteral("clkBackupConfig"), QStringLiteral("Backup Current configuration"), false);
    // False: the backup's closing message is shown.
    connect(clkBackupConfig, &QAction::triggered, panel, [panel] { panel->backUpConfiguration(false); });
    Programmende = add(fileMenu, QStringLiteral("Programmende"), QStringLiteral("Quit"));
    connect(Programmende, &QAction::triggered, panel, [panel] { panel->startup->Programmende_Click(); });

    buildSceneCommands();
    clkShowPresetData
        = add(editMenu, QStringLiteral("clkShowPresetData"), QStringLiteral("Show Embeded Preset Data"));
    // The current playback's preset events; a playback without any says so instead of
    // opening an empty grid.
    connect(clkShowPresetData, &QAction::triggered, panel, [] {
        frmShowPresetData &grid = frmShowPresetData::instance();
        if (grid.updateGridData(false))
            grid.showWindow();
        else
            showMessage(QStringLiteral("The current playback holds no preset events."));
    });

    buildAdvancedMenu();

    layout::addFixtureCommands(*editfixture, *panel);
    clkChangeTextBackColor
        = add(editfixture, QStringLiteral("clkChangeTextBackColor"), QStringLiteral("Change Text BackColor"));
    clkChangeTextColor
        = add(editfixture, QStringLiteral("clkChangeTextColor"), QStringLiteral("Change Text Color"), false);
    removefixture = add(
        editfixture, QStringLiteral("removefixture"), QStringLiteral("Remove Currently Selected Fixture(s)"));
    clkDeleteMatrix
        = add(editfixture, QStringLiteral("clkDeleteMatrix"), QStringLiteral("Remove This MATRIX"));
    connect(clkChangeTextBackColor, &QAction::triggered, panel,
        [panel] { panel->layoutWindow->clkChangeTextBackColor_Click(); });
    connect(
        removefixture, &QAction::triggered, panel, [panel] { panel->fixtureLayout->removefixture_Click(); });
    connect(clkDeleteMatrix, &QAction::triggered, panel,
        [panel] { panel->layoutWindow->ClkDeleteMatrix_Click(); });
    connect(
        clkChangeTextColor, &QAction::triggered, panel, [] { fixture::instance().changeTextColor_Click(); });
    // The start-up hides it for good: the strobe settings live in the strobe window.
    clkViewStrobeSettings
        = add(editfixture, QStringLiteral("clkViewStrobeSettings"), QStringLiteral("Strobe Settings"), false);
    connect(clkViewStrobeSettings, &QAction::triggered, panel, [] {
        frmStrobe &strobe = frmStrobe::instance();
        strobe.show();
        Formontop::setFormOnTop(&strobe, Formontop::kTopmost);
    });

    buildChannelMenu();

    // Files come from the file manager; the panel takes one at a time.
    panel->setAcceptDrops(true);
    userModes::applyTo(panel);
}

void Main::PanelMenus::buildSceneCommands()
{
    struct Command {
        QAction *&action;
        const char *name;
        const char *caption;
        QKeySequence key;
        void (PanelRecorder::*handler)();
    };
    const Command commands[] = {
        {copyscene, "copyscene", "Copy Scene", QKeySequence(Qt::CTRL | Qt::Key_C),
            &PanelRecorder::copyscene_Click},
        {pastescene, "pastescene", "Paste Scene", QKeySequence(Qt::CTRL | Qt::Key_V),
            &PanelRecorder::pastescene_Click},
        {insertscene, "insertscene", "Insert Scene", QKeySequence(Qt::CTRL | Qt::Key_I),
            &PanelRecorder::insertscene_Click},
        {clkInsertBlackoutScene, "clkInsertBlackoutScene", "Insert Blackout Scene", QKeySequence(),
            &PanelRecorder::clkInsertBlackoutScene_Click},
        {removescene, "removescene", "Remove Scene", QKeySequence(Qt::Key_Delete),
            &PanelRecorder::removescene_Click},
    };
    for (const Command &c : commands) {
        c.action = add(editMenu, QLatin1String(c.name), QLatin1String(c.caption));
        c.action->setShortcut(c.key);
        connect(c.action, &QAction::triggered, panel_,
            [panel = panel_, handler = c.handler] { (panel->recorder().*handler)(); });
    }
    // Ctrl+C, Ctrl+V and Ctrl+I act whenever the panel has the focus, the menu popped up or
    // not. Del removes a scene only from the open menu: on the panel it stays the desk's
    // blackout key, so that a key meant to darken the stage never deletes a scene.
    for (QAction *a : {copyscene, pastescene, insertscene}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        panel_->addAction(a);
    }
    removescene->setShortcutContext(Qt::WidgetShortcut);
}

void Main::PanelMenus::buildAdvancedMenu()
{
    clkshowPlaybacks = Prefrences->addMenu(QStringLiteral("Show Loaded Playbacks"));
    clkshowPlaybacks->setObjectName(QStringLiteral("clkshowPlaybacks"));
    clkshowPlaybacks->menuAction()->setVisible(false);

    clkDMXView = Prefrences->addMenu(QStringLiteral("Dmx View"));
    clkDMXView->setObjectName(QStringLiteral("clkDMXView"));
    clkViewDmxOutWindow
        = add(clkDMXView, QStringLiteral("clkViewDmxOutWindow"), QStringLiteral("Dmx Output Window"));
    dmxChannelConfigurationClick = add(clkDMXView, QStringLiteral("dmxChannelConfigurationClick"),
        QStringLiteral("DMX Channel Configuration"));
    clkPatchList = add(clkDMXView, QStringLiteral("clkPatchList"), QStringLiteral("Patch List"));
    clkFixtureList = add(clkDMXView, QStringLiteral("clkFixtureList"), QStringLiteral("Fixture List"));

    clkRGBMatrix = Prefrences->addMenu(QStringLiteral("RGB and Matrix"));
    clkRGBMatrix->setObjectName(QStringLiteral("clkRGBMatrix"));
    clkRGBEditor = add(clkRGBMatrix, QStringLiteral("clkRGBEditor"), QStringLiteral("L.E.D. / RGB Editor"));
    clkViewVeskoPixel
        = add(clkRGBMatrix, QStringLiteral("clkViewVeskoPixel"), QStringLiteral("Vesko Matrix "));

    clkAdvancedTools = Prefrences->addMenu(QStringLiteral("Advanced Tools"));
    clkAdvancedTools->setObjectName(QStringLiteral("clkAdvancedTools"));
    shapegenmenu = add(clkAdvancedTools, QStringLiteral("shapegenmenu"), QStringLiteral("Advanced FX Tool"));
    schedulerclick = add(
        clkAdvancedTools, QStringLiteral("schedulerclick"), QStringLiteral("TimeLine Button Scheduler"));

    clkLiveMasters = Prefrences->addMenu(QStringLiteral("Live Masters"));
    clkLiveMasters->setObjectName(QStringLiteral("clkLiveMasters"));
    clkMasterDimmer = add(clkLiveMasters, QStringLiteral("clkMasterDimmer"), QStringLiteral("Master Dimmer"));
    clkPlaybackSubmasters
        = add(clkLiveMasters, QStringLiteral("clkPlaybackSubmasters"), QStringLiteral("Playback Submasters"));
    clkFogController
        = add(clkLiveMasters, QStringLiteral("clkFogController"), QStringLiteral("Fog Controller"));
    clkAudioTrigger = add(clkLiveMasters, QStringLiteral("clkAudioTrigger"), QStringLiteral("Audio Trigger"));
    connect(clkAudioTrigger, &QAction::triggered, panel_, [this] { showAudioTrigger(); });
    connect(clkMasterDimmer, &QAction::triggered, panel_,
        [panel = panel_] { panel->transport().lblMaster_Click(); });
    connect(clkPlaybackSubmasters, &QAction::triggered, panel_, [this] { showSubmasterPanel(); });
    connect(clkFogController, &QAction::triggered, panel_,
        [panel = panel_] { panel->transport().showFogWindow(); });

    ovixVisualizer = add(Prefrences, QStringLiteral("ovixVisualizer"),
        QStringLiteral("Ovix Visualizer  / Offline Visualizer"), false);
    clkTimeLineEditor
        = add(Prefrences, QStringLiteral("clkTimeLineEditor"), QStringLiteral("TimeLine Editor"), false);
    // The same help pages as the top bar's help menu, for an operator who is programming.
    clkPanelHelp = add(Prefrences, QStringLiteral("clkPanelHelp"), QStringLiteral("Help"));
    connect(clkPanelHelp, &QAction::triggered, panel_, [] { help::openLocalHelp(); });

    connect(Prefrences, &QMenu::aboutToShow, panel_, [panel = panel_] { panel->Prefrences_Click(); });
    connect(schedulerclick, &QAction::triggered, panel_, [panel = panel_] { panel->schedulerclick_Click(); });
    connect(
        clkViewDmxOutWindow, &QAction::triggered, panel_, [] { showOnTop(frmDmxOutDisplay::instance()); });
    connect(clkPatchList, &QAction::triggered, panel_,
        [] { interfaceSearch::showPatchList(frmPatchDetails::instance()); });
    connect(clkFixtureList, &QAction::triggered, panel_,
        [panel = panel_] { panel->transport().showFixtureListWindow(); });
    connect(dmxChannelConfigurationClick, &QAction::triggered, panel_,
        [] { interfaceSearch::showDmxChannelConfiguration(NewWhat::instance()); });
    connect(shapegenmenu, &QAction::triggered, panel_, [] { showOnTop(ShapeGeneratorWin::instance()); });
    connect(clkRGBEditor, &QAction::triggered, panel_, [] { frmRGBEditor::instance().showOnTop(); });
    connect(clkViewVeskoPixel, &QAction::triggered, panel_, [] { showOnTop(frmVeskoMatrix::instance()); });
    connect(ovixVisualizer, &QAction::triggered, ovixVisualizer, [] { ovixVisualizerForm::openFresh(); });
    connect(clkTimeLineEditor, &QAction::triggered, panel_, [] { showOnTop(frmTimeLine::instance()); });
}

void Main::PanelMenus::refreshLoadedPlaybacks(const std::vector<QString> &loadedPlaybacks)
{
    for (size_t i = 1; i <= loadedPlaybacks.size(); ++i) {
        const QString &caption = loadedPlaybacks[i - 1];
        if (clkShowthePlayback.size() <= i) {
            QAction *item = add(clkshowPlaybacks, QStringLiteral("clkShowthePlayback"), caption);
            // Item i shows playback window i.
            connect(item, &QAction::triggered, panel_,
                [i] { frmPlayBackManager::instance().showPlayback(static_cast<int32_t>(i)); });
            clkShowthePlayback.push_back(item);
        }
        clkShowthePlayback[i]->setText(caption);
        // The list is not emptied here: a caption already in it is not added twice, and the
        // selector's own drop-down clears it before it asks for this refresh.
        if (!playbackSelector)
            continue;
        bool listed = false;
        for (int k = 1; k <= playbackSelector->itemCount() && !listed; ++k)
            listed = playbackSelector->itemKey(k) == caption;
        if (!listed)
            playbackSelector->addListItem(caption, caption);
    }
}

Main::PanelMenus::TwipsRect Main::PanelMenus::schedulerPlacement(
    int32_t deskTop, int32_t deskHeight, int32_t panelLeft, int32_t screenWidth, int32_t screenHeight)
{
    TwipsRect r;
    r.top = deskTop + deskHeight;
    r.left = panelLeft;
    r.width = screenWidth - 100;
    r.height = static_cast<int32_t>(std::lround(0.23 * screenHeight));
    return r;
}

QAction *Main::PanelMenus::add(QMenu *menu, const QString &name, const QString &caption, bool visible)
{
    // Parented to the panel, so the user modes find the guarded ones among its children.
    auto *a = new QAction(caption, panel_);
    a->setObjectName(name);
    a->setVisible(visible);
    menu->addAction(a);
    return a;
}

void Main::PanelMenus::showAudioTrigger()
{
    BeatDetect &window = BeatDetect::instance();
    window.showWindow();
    Formontop::setFormOnTop(&window, Formontop::kTopmost);
    recordWindowOpened(QStringLiteral("AudioTrigger"));
}

void Main::PanelMenus::showSubmasterPanel()
{
    Submaster::instance().openWindow();
    recordWindowOpened(QStringLiteral("subMaster"));
}

void Main::PanelMenus::showMasterShortcuts()
{
    Shortcuts &window = Shortcuts::instance();
    window.show();
    Formontop::setFormOnTop(&window, Formontop::kTopmost);
    recordWindowOpened(QStringLiteral("Shortcuts"));
}

// BEGIN panel recording members
void Main::Prefrences_Click()
{
    try {
        // The captions of the shown playback windows, in the order of their numbers.
        transport_->updateLoadedPlaybackCollection();
        std::vector<QString> loaded;
        for (const PanelTransport::LoadedPlayback &e : transport_->loadedPlaybacks)
            loaded.push_back(e.caption);
        menus().refreshLoadedPlaybacks(loaded);
    } catch (const std::exception &e) {
        showMessage(QString::fromLocal8Bit(e.what()));
    }
}

namespace {

void keepNewButtonAreaInSight(QWidget &window, const frmSequenceShortcuts &deskWindow)
{
    // A schedule saved from the window becomes a button in the desk's "New Button Area": a
    // window standing over that corner would hide the button it just made. It ends short of
    // the corner instead, unless it would be too narrow to work in.
    const QLabel *area = deskWindow.deskLayout->lblNewButton;
    if (!area || !deskWindow.isVisible())
        return;
    const QRect corner(area->mapToGlobal(QPoint(0, 0)), area->size());
    // The frame the window manager puts around it, known before the window is shown.
    const QMargins frame = frameMarginsFor(window);
    const QPoint origin = window.parentWidget() ? window.parentWidget()->mapToGlobal(QPoint(0, 0)) : QPoint();
    const QRect placed = window.geometry().marginsAdded(frame).translated(origin);
    if (!placed.intersects(corner))
        return;
    constexpr int kGap = 8; // pixels
    const int width = corner.left() - kGap - placed.left() - frame.left() - frame.right();
    if (width >= twips::toPixelsRounded(Scheduler::kDesignWidth) / 2)
        window.resize(width, window.height());
}

} // namespace

void Main::schedulerclick_Click()
{
    frmTop::instance().cmdPlaybackMode_Click();
    Scheduler &scheduler = Scheduler::instance();
    // The desk and the panel stand in the main window's area, the scheduler on the screen:
    // their places are taken on the screen.
    const QRect deskFrame = screenFrameOf(frmSequenceShortcuts::instance());
    const QRect panelFrame = screenFrameOf(*this);
    const QRect screenRect = primaryMonitorRect();
    const PanelMenus::TwipsRect r = PanelMenus::schedulerPlacement(twips::fromPixels(deskFrame.y()),
        twips::fromPixels(deskFrame.height()), twips::fromPixels(panelFrame.x()),
        twips::fromPixels(screenRect.width()), twips::fromPixels(screenRect.height()));
    // Top, Left and Height are the windows' outer measures, frames included.
    scheduler.move(twips::toPixelsTruncated(r.left), twips::toPixelsTruncated(r.top));
    scheduler.resize(twips::toPixelsTruncated(r.width), twips::toPixelsTruncated(r.height));
    // Below a desk that fills the screen it would lie off the screen: the whole frame
    // goes inside the work area.
    placeTopLevelWindow(scheduler);
    keepSchedulerClearOfPanel(scheduler, panelFrame);
    keepNewButtonAreaInSight(scheduler, frmSequenceShortcuts::instance());
    // Placed before it is shown: a window manager maps the window at the size it has when
    // shown (and again when the stay-on-top flag changes on a shown window), and its reply
    // to that mapping can undo a resize made in between.
    Formontop::setFormOnTop(&scheduler, Formontop::kTopmost);
    scheduler.show();
    scheduler.raise();
    scheduler.activateWindow();
}

// END panel recording members

} // namespace quill
