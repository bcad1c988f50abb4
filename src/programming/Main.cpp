#include "programming/Main.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "desk/DeskKeyDispatch.h"
#include "engine/InterfaceSearch.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/OutputSender.h"
#include "engine/model/clsBrevaneDongle.h"
#include "masters/frmFogControl.h"
#include "platform/ButtonPlus.h"
#include "platform/DisplayControls.h"
#include "platform/Slider.h"
#include "platform/model/DialogService.h"
#include "programming/PanelDeskKeys.h"
#include "programming/PanelFixtureCommands.h"
#include "programming/PanelFixtureLayout.h"
#include "programming/PanelLayoutWindow.h"
#include "programming/PanelMenus.h"
#include "programming/PanelPlaybackMirror.h"
#include "programming/PanelRecorder.h"
#include "programming/PanelSelectionNeighbours.h"
#include "programming/PanelShowManagement.h"
#include "programming/PanelStartup.h"
#include "programming/PanelTransport.h"
#include "show/WindowRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quill {

Main &Main::instance()
{
    return singletonWindow<Main>();
}

Main::Main()
{
    menus_ = new PanelMenus(this);
    setObjectName(QStringLiteral("Main"));
    fixtureLayout = new PanelFixtureLayout(*this);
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
    startup = new PanelStartup(*this);
    keys_ = new PanelDeskKeys(*this);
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
#include "engine/ArtNetControl.h"

namespace quill {

void Main::startArtNet()
{
    quill::startArtNet();
}

void Main::stopArtnet()
{
    quill::stopArtNet();
}

void Main::closeProgram(bool click, const QString &startNew)
{
    startup->closeProgram(click, startNew);
}

void Main::endForTheSystem()
{
    startup->endForTheSystem();
}
// END start-up members

// BEGIN fixture layout members
void Main::fixture_layout(int16_t first, bool hideOnly)
{
    fixtureLayout->fixture_layout(first, hideOnly);
}

void Main::refreshLoadedFixtureTypes()
{
    fixtureLayout->refreshLoadedFixtureTypes();
}

void Main::findPanandTilt(int16_t fixtureNumber)
{
    fixtureLayout->findPanandTilt(fixtureNumber);
}

void Main::findIfBeamHasShutter(int16_t fixtureNumber)
{
    fixtureLayout->findIfBeamHasShutter(fixtureNumber);
}

void Main::findifcolormixer(int16_t fixtureNumber)
{
    fixtureLayout->findifcolormixer(fixtureNumber);
}

void Main::getFixtureDimmersandFoggers()
{
    fixtureLayout->getFixtureDimmersandFoggers();
}

void Main::removefixture_Click(const std::vector<int32_t> &fixtures)
{
    fixtureLayout->removefixture_Click(fixtures);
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
