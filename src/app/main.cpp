// The desk program: one GUI process, one main window that frames the others.
#include "programming/Main.h"
#include "core/DeskState.h"
#include "core/IniWriteBehind.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/OutputClock.h"
#include "engine/model/OutputSender.h"
#include "engine/model/TicksFirst.h"
#include "platform/DeskStyle.h"
#include "platform/DesktopShellOpen.h"
#include "platform/DisplayLoss.h"
#include "platform/DragStart.h"
#include "platform/FtdiDmxPort.h"
#include "platform/NetlinkDeviceNotices.h"
#include "platform/NetworkUpdateFetcher.h"
#include "platform/QtAudioInput.h"
#include "platform/QtDialogService.h"
#include "platform/QtMediaBackend.h"
#include "platform/QtScreenSample.h"
#include "platform/RtMidiDevices.h"
#include "platform/SystemNetworkAddresses.h"
#include "platform/TerminationSignals.h"
#include "platform/TopLevelPlacement.h"
#include "platform/UdpArtNetOutput.h"
#include "platform/model/PowerControl.h"
#include "platform/model/SettingsStore.h"
#include "show/DeskComposition.h"
#include "show/StartupRoad.h"
#include "show/model/Startup.h"

#include <QApplication>
#include <cstring>

int main(int argc, char **argv)
{
    // The desk asks a run of its own for the sound inputs' names (platform/QtAudioInput.h).
    if (argc == 2 && std::strcmp(argv[1], quill::kListSoundInputsArgument) == 0)
        return quill::listSoundInputsMain(argc, argv);
    // A tick the output sender asks for runs between any two of the events waiting, not
    // after all of them (engine/model/TicksFirst.h).
    quill::TicksFirstApplication<QApplication> app(argc, argv);
    quill::TicksFirst::follow(&quill::outputClock());
    QApplication::setApplicationName(QStringLiteral("Quillmora"));
    QApplication::setOrganizationName(QStringLiteral("Quillmora"));
    // Every window the desk opens stands with its frame inside the screen's work area.
    quill::keepTopLevelWindowsOnScreen();
    // Every window's option and check marks stand out from their boxes.
    quill::useDeskStyle();

    // Only the program shows real dialogs, talks to real interfaces, the network and the
    // computer's power, and starts the browser; every test installs fakes.
    quill::installDialogService(quill::makeQtDialogService());
    quill::installDmxPort(quill::makeFtdiDmxPort());
    quill::installArtNetOutput(std::make_unique<quill::UdpArtNetOutput>());
    quill::installPowerControl(quill::makeSystemPowerControl());
    quill::installMidiDevices(quill::makeRtMidiDevices());
    quill::installDeviceNotices(quill::makeNetlinkDeviceNotices());
    quill::installAudioInput(quill::makeQtAudioInput());
    quill::installScreenSample(quill::makeQtScreenSample());
    quill::installDragStart(quill::makeQtDragStart());
    // The web remote is for phones on the venue's network; it listens beyond this computer
    // only when the operator enabled it, where quillmora.ini [Webserver] "Listen" says.
    quill::installNetworkAddresses(quill::makeSystemNetworkAddresses());
    quill::installShellOpen(quill::makeDesktopShellOpen());
    // The update server, only when the operator asks for a check (Help > "Check For Update").
    quill::installUpdateFetcher(quill::makeNetworkUpdateFetcher());
    quill::installMediaBackends(&quill::makeQtMediaBackend);

    // The program folder is the executable's; a first start on an empty one makes the
    // desk's folders and still comes up.
    quill::prepareDesk();
    // The desk put together on the services above: its ports bound and the engines that
    // run without their windows made, before the first window asks for them.
    quill::composeDesk();
    auto &manager = quill::frmPlayBackManager::instance();
    manager.Form_Load();
    // The output clock runs from the moment the main window is up; the start-up road sets
    // its interval and switches it off while it replaces the tables.
    manager.HiResTimer1.start();
    // Frames leave from a thread of their own at fixed instants, whatever the windows are
    // doing; each tick hands it its levels.
    quill::OutputSender &sender = quill::outputSender();
    // Room for the desk's channels as they stand; each resize of the universes reserves anew.
    sender.reserve(quill::desk().channelCount);
    sender.start(manager.HiResTimer1.interval());
    // The computer's end (a shutdown, a logout, a kill) ends the desk in order, without a
    // question. Before the start-up road is through there is no panel to end it yet: the
    // road's own waits are left, and the end follows once it is through. The loop is left
    // even when a step of the end failed: the computer is going either way.
    bool deskUp = false;
    const quill::TerminationSignals systemEnd([&deskUp] {
        if (deskUp)
            quill::Main::instance().endForTheSystem();
        QCoreApplication::exit(0);
    });
    // What every end runs last, however the loop ended.
    const auto endOfTheProgram = [&sender] {
        // Nothing the desk wrote behind stays unwritten, nor a window place kept in memory.
        quill::iniWriteBehind().flushAll();
        quill::settingsStore().sync();
        // The last levels handed over leave before the interfaces and the sockets go.
        sender.stop();
        quill::StartupRoad::releaseInstanceLock();
        // Its thread ends while the application still stands.
        quill::installUpdateFetcher(quill::makeNoUpdateFetcher());
    };
    // The display gone (the X server ended): the platform ends the program from inside its
    // dispatch, and first the desk ends as for the computer's end. The start-up road's waits
    // cannot be left any more, so a desk still on its road only ends its output.
    const quill::DisplayLossEnd displayGone([&deskUp, &endOfTheProgram] {
        if (deskUp)
            quill::Main::instance().endForTheSystem();
        endOfTheProgram();
    });
    quill::StartupRoad road;
    if (road.run() == quill::StartupRoad::Outcome::AnotherInstance) {
        sender.stop();
        return 0;
    }
    deskUp = true;
    int result = 0;
    if (quill::TerminationSignals::requested())
        quill::Main::instance().endForTheSystem();
    else
        result = QApplication::exec();
    endOfTheProgram();
    return result;
}
