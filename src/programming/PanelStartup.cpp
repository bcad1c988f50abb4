#include "programming/PanelStartup.h"

#include "core/DeskState.h"
#include "core/RecordCodec.h"
#include "core/libParsePath.h"
#include "effects/audio/BeatDetect.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/clsBrevaneDongle.h"
#include "fixtures/Light_Editor.h"
#include "masters/frmFogControl.h"
#include "masters/frmStrobe.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "show/ShowManagement.h"
#include "show/Shutdown.h"
#include "show/UserModes.h"
#include "show/WidgetTreeFilter.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace quill {

namespace {

QStringList droppedPaths(const QMimeData &data)
{
    QStringList paths;
    for (const QUrl &url : data.urls())
        paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    return paths;
}

// Files dropped on the panel or on a control of it are the panel's: a text box would
// otherwise take the file's path as text. Other drags (text moved between boxes) stay with
// the controls.
class DropsOnControls : public WidgetTreeFilter {
public:
    DropsOnControls(Main *panel, PanelStartup &startup)
        : WidgetTreeFilter(panel)
        , panel_(panel)
        , startup_(startup)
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
            if (watched == panel_) {
                // The panel itself takes a drag of files on entering; it moves as Qt moves it.
                if (event->type() != QEvent::DragEnter)
                    return false;
                if (drag->mimeData()->hasUrls())
                    drag->acceptProposedAction();
                return true;
            }
            if (!insidePanel(watched) || !drag->mimeData()->hasUrls())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            if (watched != panel_ && (!insidePanel(watched) || !drop->mimeData()->hasUrls()))
                return false;
            drop->acceptProposedAction();
            startup_.dropFiles(droppedPaths(*drop->mimeData()));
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
    PanelStartup &startup_;
};

} // namespace

PanelStartup::PanelStartup(Main &panel)
    : QObject(&panel)
    , panel_(panel)
{
    new DropsOnControls(&panel, *this);
    storePlaceOnDeactivation();
}

void PanelStartup::disableSaveMenu(bool enable)
{
    userModes::setGuardedEnabled(enable);
}

bool PanelStartup::confirmClose()
{
    return dialogs().messageBox(shutdown::kQuitQuestion, MsgButtons::YesNo, {}, MsgIcon::Question)
        == DialogAnswer::Yes;
}

void PanelStartup::closeProgram(bool click, const QString &startNew)
{
    close({click, startNew});
}

void PanelStartup::endForTheSystem()
{
    shutdown::Request request;
    request.fromTheSystem = true;
    close(request);
}

void PanelStartup::close(const shutdown::Request &request)
{
    DeskState &d = desk();
    Main &panel = panel_;
    shutdown::Actions actions;
    actions.saveShow = [&panel] {
        // A show that has no name yet has no file to write: the operator names it, or the
        // close stops with the work kept.
        const bool unnamed = !showmanagement::showHasName();
        return panel.saveConfiguration(unnamed, unnamed, false);
    };
    // True: a sequence made on the desk has no file yet, so the save asks for its name.
    actions.saveSequence = [](int32_t playback) {
        return frmPlayBackManager::instance().saveTheSequence(int16_t(playback), true);
    };
    actions.stopPlaybacks = [] {
        auto &manager = frmPlayBackManager::instance();
        manager.HiResTimer1.stop();
        playbackSet().forEach([](PlaybackSet::Entry &p) { p.engine.pause(); });
    };
    actions.savePanelPosition
        = [&panel] { miscGlobalFunctions::saveRestoreFormPosition(&panel, QStringLiteral("SET")); };
    actions.stopArtNet = [&panel] { panel.stopArtnet(); };
    actions.closeInterfaces = [&panel] {
        for (auto &dongle : panel.dmxDongleCollection())
            if (dongle)
                dongle->closeUSB();
        panel.DMXDongle() = false;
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
    const shutdown::Outcome outcome = shutdown::closeProgram(request,
        {panel.userMode, d.showChanged, d.sequenceCreated, d.currentPlayback, panel.DMXDongle(),
            panel.artNetEnabled(), d.oneConsole},
        actions, iniFilePath());
    programEnding_ = outcome == shutdown::Outcome::Ended;
}

// "Quit" on the panel's file menu ends nothing by itself: the program ends only through the
// panel's close, which asks whether to save and stops the output first; the item is kept
// because the restart road calls it after the visualiser's restart.
void PanelStartup::Programmende_Click() { }

void PanelStartup::dropFiles(const QStringList &paths)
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

void PanelStartup::storePlaceOnDeactivation()
{
    // The panel lives inside the main window, which hands no activation to its child
    // windows' contents: the panel loses the activation when the focus leaves it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        const auto inPanel
            = [this](const QWidget *w) { return w && (w == &panel_ || panel_.isAncestorOf(w)); };
        if (inPanel(old) && !inPanel(now) && panel_.isVisible())
            miscGlobalFunctions::saveRestoreFormPosition(&panel_, QStringLiteral("SET"));
    });
}

} // namespace quill
