#include "programming/Main.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "desk/DeskKeyDispatch.h"
#include "effects/audio/BeatDetect.h"
#include "engine/InterfaceSearch.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/OutputSender.h"
#include "engine/model/clsBrevaneDongle.h"
#include "layout/FixtureClipboard.h"
#include "masters/frmFogControl.h"
#include "masters/frmStrobe.h"
#include "platform/ButtonPlus.h"
#include "platform/DisplayControls.h"
#include "platform/Slider.h"
#include "platform/model/DialogService.h"
#include "programming/PanelDeskKeys.h"
#include "programming/PanelRecorder.h"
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
    : fixtureClipboard_(std::make_unique<layout::FixtureClipboard>())
{
    setObjectName(QStringLiteral("Main"));
    createPlaybackMirror();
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

void Main::createPlaybackMirror()
{
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    for (size_t i = 0; i < pBar.size(); ++i) {
        // The transition bars follow a running fade many times a second.
        pBar[i] = new DisplayBar(this);
        pBar[i]->setObjectName(QStringLiteral("pBar%1").arg(i));
        pBar[i]->setRange(0, 100);
        pBar[i]->setValue(0);
    }
    static const char *const designTexts[] = {"1.0", "1.0", "0", "0", "0", "0"};
    for (size_t i = 0; i < txtfadeTime.size(); ++i) {
        txtfadeTime[i] = new QLineEdit(QLatin1String(designTexts[i]), this);
        txtfadeTime[i]->setObjectName(QStringLiteral("txtfadeTime%1").arg(i));
    }
    stepNumber = new StepNumberLabel(QStringLiteral("0"), this);
    stepNumber->setObjectName(QStringLiteral("stepNumber"));
    QFont stepFont(QStringLiteral("Arial"), 12);
    stepFont.setBold(true);
    stepNumber->setFont(stepFont);
    txtSequenceDetails = new QLineEdit(this);
    txtSequenceDetails->setObjectName(QStringLiteral("txtSequenceDetails"));
    BT_OFf = button("BT_OFf", QStringLiteral("STOP"));
    BTON = button("BTON", QStringLiteral("PLAY"));
    cmdPause = button("cmdPause", QStringLiteral("PAUSE"));
    cmdSaveChanges = button("cmdSaveChanges", QStringLiteral("Save"));
    StepFoward = button("StepFoward", QStringLiteral(">>"));
    StepPrevious = button("StepPrevious", QStringLiteral("<<"));
    bt_store = button("bt_store", QStringLiteral("Store"));
    cmdRecordAndAddScene = button("cmdRecordAndAddScene", QStringLiteral("Rec+"));
    cmdSceneList = new ButtonPlus(QStringLiteral("Scene List"), this);
    cmdSceneList->setObjectName(QStringLiteral("cmdSceneList"));
    cmdEdit = button("cmdEdit", QStringLiteral("Edit"));
    cmdShowProperties = button("cmdShowProperties", QStringLiteral("CMD"));
    cmdAutoFollow = new ButtonPlus(QStringLiteral("Auto GO"), this);
    cmdAutoFollow->setObjectName(QStringLiteral("cmdAutoFollow"));
    cmdCreateNew[0] = button("cmdCreateNew0", QStringLiteral("NEW Playback"));
    cmdCreateNew[1] = button("cmdCreateNew1", QStringLiteral("Clear Current PB"));
    cmdBlackOut = new ButtonPlus(QStringLiteral("BlackOut"), this);
    cmdBlackOut->setObjectName(QStringLiteral("cmdBlackOut"));
    cmdAllPlaybacks = button("cmdAllPlaybacks", QString());
    sldrDimmer = new Slider(Qt::Horizontal, this);
    sldrDimmer->setObjectName(QStringLiteral("sldrDimmer"));
    sldrDimmer->setMinMax(0, 100);
    sldrDimmer->setValueTo(100);
    sldrFadetime = new Slider(Qt::Horizontal, this);
    sldrFadetime->setObjectName(QStringLiteral("sldrFadetime"));
    sldrFadetime->setMinMax(5000, 10);
    sldrFadetime->setValueTo(1000);
    sldrFadetime->setToolTip(QStringLiteral("Fadetime for current playback"));
    lblSpeed = new QLabel(QStringLiteral("Playback Fadetime / Fade Speed"), this);
    lblSpeed->setObjectName(QStringLiteral("lblSpeed"));
    lblFadeTime = new QLabel(faderscale::secondsLabel(sldrFadetime->Value()), this);
    lblFadeTime->setObjectName(QStringLiteral("lblFadeTime"));
    lblBPM = new QLabel(faderscale::bpmLabel(sldrFadetime->Value()), this);
    lblBPM->setObjectName(QStringLiteral("lblBPM"));
}

bool Main::setBarValue(int index, int32_t value)
{
    // The bars follow the running transition many times a second: painted with the
    // panel, not each on its own.
    return setBarValueDeferred(pBar.at(static_cast<size_t>(index)), value);
}

void Main::updateSequenceDetails(const QString &text)
{
    // The desk shows a step's name: what was typed is that step's name from now on.
    typedSceneName.reset();
    txtSequenceDetails->setText(text);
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
} // namespace quill

// The show management's includes stay within this section, which that work owns.
#include "core/DeskError.h"
#include "show/ShowBackup.h"
#include "show/ShowManagement.h"
#include "show/Workspace.h"

#include <new>

namespace quill {

void Main::loadConfiguration(const QString &fileName, int16_t Action)
{
    showmanagement::loadConfiguration(fileName, Action);
}

bool Main::saveConfiguration(bool askForOverwrite, bool askForFilename, bool renaming)
{
    return showmanagement::saveConfiguration(askForOverwrite, askForFilename, renaming);
}

void Main::resaveShow(const QString &newConfigName)
{
    showmanagement::resaveShow(newConfigName);
}

bool Main::backUpConfiguration(bool showResult)
{
    return showbackup::backUpConfiguration(showResult);
}

void Main::loadTheConfiguration(bool ask, const QString &fileName)
{
    showmanagement::loadTheConfiguration(ask, fileName);
}

void Main::LOADCONFIG_Click()
{
    // Whatever the rebuild lets through is told here, alone, and the panel stays usable.
    try {
        loadTheConfiguration(true, QString());
    } catch (const DeskError &e) {
        showMessage(e.description());
    } catch (const std::bad_alloc &) {
        showMessage(QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        showMessage(QString::fromLocal8Bit(e.what()));
    }
}

void Main::saveWorkspace()
{
    workspace::saveWorkspace();
}

void Main::loadWorkspace()
{
    workspace::loadWorkspace();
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
        connect(item, &QAction::triggered, this, [this, index] { selectgroup_Click(index); });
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

} // namespace quill
