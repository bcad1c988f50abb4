#include "programming/Main.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "desk/DeskKeyDispatch.h"
#include "effects/audio/BeatDetect.h"
#include "engine/InterfaceSearch.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/OutputSender.h"
#include "engine/model/clsBrevaneDongle.h"
#include "masters/frmFogControl.h"
#include "masters/frmStrobe.h"
#include "platform/ButtonPlus.h"
#include "platform/DisplayControls.h"
#include "platform/Slider.h"
#include "platform/model/DialogService.h"
#include "programming/PanelDeskKeys.h"
#include "programming/PanelFixtureCommands.h"
#include "programming/PanelLayoutWindow.h"
#include "programming/PanelPlaybackMirror.h"
#include "programming/PanelRecorder.h"
#include "programming/PanelSelectionNeighbours.h"
#include "programming/PanelShowManagement.h"
#include "programming/PanelTransport.h"
#include "show/WidgetTreeFilter.h"
#include "show/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace quill {

Main &Main::instance()
{
    return singletonWindow<Main>();
}

Main::Main()
{
    setObjectName(QStringLiteral("Main"));
    fixtureCommands = new PanelFixtureCommands(*this);
    showManagement = new PanelShowManagement(*this);
    layoutWindow = new PanelLayoutWindow(*this);
    selectionNeighbours = new PanelSelectionNeighbours(*this);
    playbackMirror = new PanelPlaybackMirror(*this);
    recorder_ = new PanelRecorder(*this);
    layOutPanel();
    transport_->connectControls();
    // The panel sees keys before its controls and hands them to the desk; what is typed
    // into its text boxes stays there.
    deskKeys::previewKeysOf(this);
    takeDropsOnControls();
    storePlaceOnDeactivation();
    keys_ = new PanelDeskKeys(*this);
}

bool Main::setBarValue(int index, int32_t value)
{
    return playbackMirror->setBarValue(index, value);
}

void Main::updateSequenceDetails(const QString &text)
{
    playbackMirror->updateSequenceDetails(text);
}

Main::~Main()
{
    // The scene-name box reports losing the focus to a filter that writes into the panel.
    // QWidget's destructor would take the focus after this part of the panel is gone, so it
    // goes here, while the panel is whole.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

void Main::redimForMoreUniverses(int32_t &numberOfChannels)
{
    tables::redimForMoreUniverses(desk(), numberOfChannels);
    // The sender's frames grow here rather than inside the next ticks.
    outputSender().reserve(desk().channelCount);
    frmPlayBackManager::instance().reDimAllPlaybackControls();
    if (frmFogControl::isLoaded())
        frmFogControl::instance().redimFoggers(desk().channelCount);
}

void Main::clear(int32_t fromhowmany, int32_t tohowmany, bool reDimMe)
{
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    const bool running = manager.getChaserFlag(d.currentPlayback);
    if (running)
        showMessage(
            QStringLiteral("Please stop all Playbacks before clearing Configuration. Please Try Again"));
    // A located fixture is given back while the tables still describe it: its hold must
    // not outlast its show, and the next locate must not restore its levels into another.
    highLightFixture(0, true);
    tables::clearShowTables(d, fromhowmany, tohowmany, running);

    if (reDimMe) {
        // No tick may see the tables half resized.
        manager.HiResTimer1.stop();
        int32_t channels = DeskState::kUniverseSize;
        redimForMoreUniverses(channels);
        manager.HiResTimer1.start();
    }
    manager.refreshShortcuts(1, true);
}

void Main::setOriginalPostionForAllFixtures()
{
    tables::setOriginalPostionForAllFixtures(desk());
}

bool Main::FileExists(const QString &fileName)
{
    return tables::fileExists(fileName);
}

void Main::resetAreaLimitsForFixture(int32_t fixture)
{
    tables::resetAreaLimitsForFixture(desk(), fixture);
}

// BEGIN interface search members
void Main::clkBrevaneDmxDongle_Click()
{
    interfaceSearch::run(this);
}
// END interface search members

// BEGIN show management members
void Main::loadConfiguration(const QString &fileName, int16_t Action)
{
    showManagement->loadConfiguration(fileName, Action);
}

bool Main::saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming)
{
    return showManagement->saveConfiguration(askForOverwrite, askForFilename, renaming);
}

void Main::resaveShow(const QString &newConfigName)
{
    showManagement->resaveShow(newConfigName);
}

bool Main::backUpConfiguration(bool showResult)
{
    return showManagement->backUpConfiguration(showResult);
}

void Main::loadTheConfiguration(bool ask, const QString &fileName)
{
    showManagement->loadTheConfiguration(ask, fileName);
}
// END show management members

// BEGIN start-up members
} // namespace quill

// The start-up work's includes stay within this section.
#include "core/RecordCodec.h"
#include "core/libParsePath.h"
#include "engine/ArtNetControl.h"
#include "fixtures/Light_Editor.h"
#include "platform/model/ProgramFolder.h"
#include "programming/PanelMenus.h"
#include "show/Shutdown.h"
#include "show/UserModes.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QApplication>
#include <QChildEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace quill {

void Main::startArtNet()
{
    quill::startArtNet();
}

void Main::stopArtnet()
{
    quill::stopArtNet();
}

void Main::disableSaveMenu(bool enable)
{
    userModes::setGuardedEnabled(enable);
}

bool Main::confirmClose()
{
    return dialogs().messageBox(shutdown::kQuitQuestion, MsgButtons::YesNo, {}, MsgIcon::Question)
        == DialogAnswer::Yes;
}

void Main::closeProgram(bool click, const QString &startNew)
{
    DeskState &d = desk();
    shutdown::Actions actions;
    actions.saveShow = [this] {
        // A show that has no name yet has no file to write: the operator names it, or the
        // close stops with the work kept.
        const bool unnamed = trimBlanks(libParsePath::getPathPart(desk().showFileName, 4)).isEmpty();
        return saveConfiguration(unnamed, unnamed, false);
    };
    // True: a sequence made on the desk has no file yet, so the save asks for its name.
    actions.saveSequence = [](int32_t playback) {
        return frmPlayBackManager::instance().saveTheSequence(int16_t(playback), true);
    };
    actions.stopPlaybacks = [] {
        auto &manager = frmPlayBackManager::instance();
        manager.HiResTimer1.stop();
        for (int32_t i = 1; i <= manager.DocumentCount && i < int32_t(manager.playbackWindows.size()); ++i)
            if (frmPlayBackControl *w = manager.playbackWindows[size_t(i)])
                w->engine().pause();
    };
    actions.savePanelPosition
        = [this] { miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET")); };
    actions.stopArtNet = [this] { stopArtnet(); };
    actions.closeInterfaces = [this] {
        for (auto &dongle : dmxDongleCollection())
            if (dongle)
                dongle->closeUSB();
        DMXDongle() = false;
    };
    actions.endProgram = [] {
        // The live masters keep their settings for the next run, as their unload did.
        if (frmStrobe::isLoaded())
            frmStrobe::instance().Form_Unload();
        if (frmFogControl::isLoaded())
            frmFogControl::instance().Form_Unload();
        // The sound input stops and its settings are kept.
        if (BeatDetect::isLoaded())
            BeatDetect::instance().Form_Unload();
        shutdown::endProgram();
    };
    // Once the end is confirmed, the close requests that come while the program goes (the
    // main window's, the top bar's) belong to the same close: nothing is asked again.
    if (programEnding_)
        return;
    const shutdown::Outcome outcome = shutdown::closeProgram({click, startNew},
        {userMode, d.showChanged, d.sequenceCreated, d.currentPlayback, DMXDongle(), artNetEnabled(),
            d.oneConsole},
        actions, iniFilePath());
    programEnding_ = outcome == shutdown::Outcome::Ended;
}

void Main::Programmende_Click() { }

void Main::dropFiles(const QStringList &paths)
{
    if (paths.size() != 1)
        return;
    try {
        const QString &path = paths.front();
        const QString extension = libParsePath::getPathPart(path, 5).toUpper();
        if (extension == QStringLiteral(".QCF") || extension == QStringLiteral(".QPR")) {
            showMessage(QStringLiteral(" Not Suported Yet"));
        } else if (extension == QStringLiteral(".QSQ")) {
            int32_t playback = desk().currentPlayback;
            auto &manager = frmPlayBackManager::instance();
            manager.loadSequenceInDoc(playback, path, false, false, 0);
            manager.playLoadedSequence(static_cast<int16_t>(desk().currentPlayback), true, true, false);
        } else if (extension == QStringLiteral(".FIX")) {
            Light_Editor &editor = Light_Editor::instance();
            editor.show();
            editor.loadFixtureSub(path);
        }
    } catch (const DeskError &e) {
        showMessage(QStringLiteral("Error Occured: ") + e.description());
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Occured: ") + QString::fromLocal8Bit(e.what()));
    }
}

namespace {

QStringList droppedPaths(const QMimeData &data)
{
    QStringList paths;
    for (const QUrl &url : data.urls())
        paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    return paths;
}

// Files dropped on a control of the panel are the panel's: a text box would otherwise take
// the file's path as text. Other drags (text moved between boxes) stay with the controls.
class DropsOnControls : public WidgetTreeFilter {
public:
    explicit DropsOnControls(Main *panel)
        : WidgetTreeFilter(panel)
        , panel_(panel)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ChildAdded:
            followNewChild(event);
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (watched == panel_ || !insidePanel(watched) || !drag->mimeData()->hasUrls())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (watched == panel_ || !insidePanel(watched) || !drop->mimeData()->hasUrls())
                return false;
            drop->acceptProposedAction();
            panel_->dropFiles(droppedPaths(*drop->mimeData()));
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Not a pop-up made inside the panel after it was watched, which is a window of its own.
    bool insidePanel(QObject *watched) const
    {
        return static_cast<QWidget *>(watched)->window() == panel_->window();
    }

    Main *panel_;
};

} // namespace

void Main::takeDropsOnControls()
{
    new DropsOnControls(this);
}

void Main::storePlaceOnDeactivation()
{
    // The panel lives inside the main window, which hands no activation to its child
    // windows' contents: the panel loses the activation when the focus leaves it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const auto inPanel = [this](const QWidget *w) { return w && (w == this || isAncestorOf(w)); };
        if (inPanel(old) && !inPanel(now) && isVisible())
            miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
    });
}

void Main::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Main::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    dropFiles(droppedPaths(*event->mimeData()));
}

// END start-up members

// BEGIN fixture layout members
} // namespace quill

// The layout's includes stay within this section, which the layout work owns.
#include "layout/FixtureLayout.h"
#include "layout/FixtureRemoval.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"

#include <QAction>
#include <algorithm>

namespace quill {

void Main::fixture_layout(int16_t first, bool hideOnly)
{
    layout::fixture_layout(desk(), fixture::instance(), first, layoutIconCount, hideOnly);
}

void Main::refreshLoadedFixtureTypes()
{
    layout::refreshLoadedFixtureTypes(desk(), layout::iconNamesOf(fixture::instance()));
}

void Main::findlightclass(int16_t fixtureNumber)
{
    layout::findlightclass(desk(), fixtureNumber, layout::iconNamesOf(fixture::instance())(fixtureNumber));
}

void Main::findPanandTilt(int16_t fixtureNumber)
{
    layout::findPanandTilt(desk(), fixtureNumber);
}

void Main::findIfBeamHasShutter(int16_t fixtureNumber)
{
    layout::findIfBeamHasShutter(desk(), fixtureNumber);
}

void Main::findifcolormixer(int16_t fixtureNumber)
{
    layout::findifcolormixer(desk(), fixtureNumber);
}

void Main::getFixtureDimmersandFoggers()
{
    layout::getFixtureDimmersandFoggers(desk());
}

void Main::createGroupMenuItem(int g, const QString &caption)
{
    if (g < 0)
        return;
    // Item i chooses group i; item 0 deselects every group.
    while (static_cast<int>(selectgroup.size()) <= g) {
        const int index = static_cast<int>(selectgroup.size());
        auto *item = new QAction(index == 0 ? QStringLiteral("Deselect All Groups ") : QString(), this);
        item->setObjectName(QStringLiteral("selectgroup"));
        connect(
            item, &QAction::triggered, this, [this, index] { fixtureCommands->selectgroup_Click(index); });
        selectgroup.push_back(item);
    }
    selectgroup[static_cast<size_t>(g)]->setText(caption);
}

void Main::removefixture_Click()
{
    const fixture &window = fixture::instance();
    std::vector<int32_t> selected;
    const int32_t last = window.lastIconNumber();
    for (int32_t i = 1; i <= last; ++i)
        if (window.Flable[static_cast<size_t>(i)].isSelected())
            selected.push_back(i);
    removefixture_Click(selected);
}

void Main::removefixture_Click(const std::vector<int32_t> &fixtures)
{
    layout::removeSelectedFixtures(desk(), fixture::instance(), fixtures);
    // Removed or not, the desk comes back in Programming Mode, with the layout shown.
    frmTop::instance().cmdProgramingMode_Click();
}

void Main::refreshAfterRemoveAFixture()
{
    layout::refreshAfterRemoveAFixture(desk(), fixture::instance());
}
// END fixture layout members

// BEGIN fixture command members
void Main::loadsyncmem()
{
    fixtureCommands->loadsyncmem();
}

void Main::deleteAGroup(int32_t slot)
{
    fixtureCommands->deleteAGroup(slot);
}

void Main::renameAGroup(int32_t slot)
{
    fixtureCommands->renameAGroup(slot);
}

void Main::clkEditFixtureDefinition_Click()
{
    fixtureCommands->clkEditFixtureDefinition_Click();
}

void Main::renamefixture_Click()
{
    fixtureCommands->renamefixture_Click();
}

void Main::removepath_Click()
{
    fixtureCommands->removepath_Click();
}
// END fixture command members

void Main::setMatrixPixelModes()
{
    layoutWindow->setMatrixPixelModes();
}

// BEGIN selection neighbour members
void Main::checkGroupSelected(int32_t index)
{
    selectionNeighbours->checkGroupSelected(index);
}

void Main::highLightFixture(int32_t f, bool releaseOnly)
{
    selectionNeighbours->highLightFixture(f, releaseOnly);
}

void Main::listselect(bool fromListMouse, int32_t listIndex)
{
    selectionNeighbours->listselect(fromListMouse, listIndex);
}

void Main::HideMouse()
{
    selectionNeighbours->HideMouse();
}

void Main::ShowMouse()
{
    selectionNeighbours->ShowMouse();
}
// END selection neighbour members

} // namespace quill
