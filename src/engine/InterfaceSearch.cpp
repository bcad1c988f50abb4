#include "engine/InterfaceSearch.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "engine/DmxOutputs.h"
#include "engine/OutputClock.h"
#include "engine/PanelLink.h"
#include "engine/clsBrevaneDongle.h"
#include "engine/frmDmxTiming.h"
#include "engine/frmPlayBackManager.h"
#include "platform/DialogService.h"
#include "show/Formontop.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace quill {
namespace interfaceSearch {

QString finalCaption(bool activated, int major, int minor, int revision, const QString &showFileName)
{
    const QString head = activated
        ? QStringLiteral("Quillmora Stage Doviziro Controller USB TO DMX Activated ")
        : QStringLiteral("Quillmora Stage Doviziro Controller No DMX Output ");
    return head + QString::number(major) + QLatin1Char('.') + QString::number(minor)
        + QString::number(revision) + QStringLiteral(" || Show Name: ")
        + libParsePath::getPathPart(showFileName, 4);
}

int32_t universeOnDesk(int32_t universe, int32_t channelCount)
{
    const int32_t last = channelCount / DeskState::kUniverseSize;
    if (static_cast<int64_t>(universe) * DeskState::kUniverseSize > channelCount)
        universe = last;
    // A desk not yet sized has no last universe; the first one is what the output step
    // would send such an interface anyway.
    return std::max<int32_t>(universe, 1);
}

namespace {
uint64_t generation = 0;
} // namespace

uint64_t collectionGeneration()
{
    return generation;
}

void run(QWidget *panel)
{
    QTimer &outputTimer = outputClock().timer();
    outputTimer.stop();
    DmxOutputs &outputs = dmxOutputs();

    // The timing window may hold a port of its own; left open it would end the search at
    // that device and the desk would lose the output of every interface from there on.
    frmDmxTiming::releaseOwnPort();
    // The objects go with the old collection; nothing may keep pointing at them.
    outputs.currentDmxClass = nullptr;
    outputs.dmxDongleCollection.clear();
    ++generation;

    const int32_t channelCount = desk().channelCount;
    for (;;) {
        auto dongle = std::make_unique<clsBrevaneDongle>();
        const auto index = static_cast<int32_t>(outputs.dmxDongleCollection.size());
        const int32_t status = dongle->openPort(index);
        dongle->dmxReadSerialNumber();
        dongle->readUserMemory();
        dongle->myUniverseNumber = universeOnDesk(dongle->myUniverseNumber, channelCount);
        if (status != FT_OK)
            break; // any device after a failing one stays unsearched: position n is device n - 1
        outputs.DMXDongle = true;
        outputs.dmxDongleCollection.push_back(std::move(dongle));
    }

    for (size_t n = 1; n <= outputs.dmxDongleCollection.size(); ++n) {
        const QString progress = QStringLiteral("Activating USB to DMX Interface:") + QString::number(n);
        if (panel)
            panel->setWindowTitle(progress);
        miscGlobalFunctions::showStatusText(progress);
    }
    if (outputs.DMXDongle)
        outputs.copyLength = 2048;
    const QString caption = finalCaption(outputs.DMXDongle, QUILL_VERSION_MAJOR, QUILL_VERSION_MINOR,
        QUILL_VERSION_PATCH, desk().showFileName);
    if (panel)
        panel->setWindowTitle(caption);
    miscGlobalFunctions::showStatusText(caption);

    outputTimer.start();
}

void runReportingErrors()
{
    static const QString hardware
        = QStringLiteral("Hardware Please check USB to DMX Interface And Cable. Try "
                         "Unpluging and then Re-Pluging the USB Interface");
    QString description;
    try {
        if (PanelLink *p = panelLink())
            p->searchInterfaces();
        else
            run(nullptr);
        return;
    } catch (const DeskError &e) {
        description = e.description();
    } catch (const std::exception &e) {
        description = QString::fromLocal8Bit(e.what());
    }
    showMessage(hardware + description);
    // Without this every playback would stand still until the next search succeeded.
    outputClock().timer().start();
}

QMenu *addDmxViewMenu(QMenu &advanced, const DmxViewMenuHandlers &handlers)
{
    QMenu *view = advanced.addMenu(QStringLiteral("Dmx View"));
    view->setObjectName(QStringLiteral("dmxView"));
    QAction *patchList = view->addAction(QStringLiteral("Patch List"));
    patchList->setObjectName(QStringLiteral("clkPatchList"));
    QAction *configuration = view->addAction(QStringLiteral("DMX Channel Configuration"));
    configuration->setObjectName(QStringLiteral("dmxChannelConfigurationClick"));
    if (handlers.clkPatchList)
        QObject::connect(patchList, &QAction::triggered, patchList, [h = handlers.clkPatchList] { h(); });
    if (handlers.dmxChannelConfigurationClick)
        QObject::connect(configuration, &QAction::triggered, configuration,
            [h = handlers.dmxChannelConfigurationClick] { h(); });
    return view;
}

void showPatchList(QWidget &frmPatchDetails)
{
    frmPatchDetails.show();
    Formontop::setFormOnTop(&frmPatchDetails, Formontop::kTopmost);
}

} // namespace interfaceSearch

namespace {
// The request waiting for its turn; it hangs off the main window, so a desk that is
// dropped takes an unrun request with it.
QPointer<QObject> &pendingRequest()
{
    static QPointer<QObject> p;
    return p;
}
} // namespace

void requestInterfaceSearchAfterTick()
{
    if (pendingRequest())
        return;
    auto *request = new QObject(&frmPlayBackManager::instance());
    pendingRequest() = request;
    QTimer::singleShot(0, request, [request] {
        pendingRequest() = nullptr;
        request->deleteLater();
        interfaceSearch::runReportingErrors();
    });
}

bool interfaceSearchPending()
{
    return !pendingRequest().isNull();
}

} // namespace quill
