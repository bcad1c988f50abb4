#include "engine/InterfaceSearch.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "engine/frmDmxTiming.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "engine/model/PanelLink.h"
#include "engine/model/clsBrevaneDongle.h"
#include "platform/model/DialogService.h"
#include "show/Formontop.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace quill {
namespace {
uint64_t generation = 0;

const QString &hardwareMessage()
{
    static const QString text = QStringLiteral("Hardware Please check USB to DMX Interface And Cable. Try "
                                               "Unpluging and then Re-Pluging the USB Interface");
    return text;
}
} // namespace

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

QString outputCaption(
    bool usbActive, bool artNetOn, int major, int minor, int revision, const QString &showFileName)
{
    if (usbActive || !artNetOn)
        return finalCaption(usbActive, major, minor, revision, showFileName);
    return QStringLiteral("Quillmora Stage Doviziro Controller Art-Net Output ") + QString::number(major)
        + QLatin1Char('.') + QString::number(minor) + QString::number(revision)
        + QStringLiteral(" || Show Name: ") + libParsePath::getPathPart(showFileName, 4);
}

QPointer<QWidget> &captionPanel()
{
    static QPointer<QWidget> panel;
    return panel;
}

QString currentOutputCaption()
{
    const DmxOutputs &outputs = dmxOutputs();
    return outputCaption(outputs.DMXDongle, outputs.artNetEnabled, QUILL_VERSION_MAJOR, QUILL_VERSION_MINOR,
        QUILL_VERSION_PATCH, desk().showFileName);
}

void showOutputCaption()
{
    const QString caption = currentOutputCaption();
    if (QWidget *panel = captionPanel())
        panel->setWindowTitle(caption);
    miscGlobalFunctions::showStatusText(caption);
}

void showOutputCaptionOnPanel()
{
    if (QWidget *panel = captionPanel())
        panel->setWindowTitle(currentOutputCaption());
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

uint64_t collectionGeneration()
{
    return generation;
}

void run(QWidget *panel)
{
    InterfaceSearch &search = InterfaceSearch::instance();
    try {
        search.begin();
        while (search.step()) { }
        search.finish(panel);
    } catch (...) {
        // What was found so far keeps its output; the rest keep theirs until a new search.
        search.abandon();
        throw;
    }
}

void runReportingErrors()
{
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
    reportHardwareError(description);
}

void reportHardwareError(const QString &description)
{
    // The search may have ended between its steps; what it found so far goes on.
    InterfaceSearch::instance().abandon();
    showMessage(hardwareMessage() + description);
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

InterfaceSearch &InterfaceSearch::instance()
{
    static InterfaceSearch search;
    return search;
}

void InterfaceSearch::retire(size_t position)
{
    DmxOutputs &outputs = dmxOutputs();
    const DmxOutputs::DeviceLock devices = outputs.lockDevices();
    auto &collection = outputs.dmxDongleCollection;
    if (position >= collection.size() || !collection[position])
        return;
    if (outputs.currentDmxClass == collection[position].get())
        outputs.currentDmxClass = nullptr;
    collection[position].reset(); // closes its port
    ++generation;
}

bool InterfaceSearch::retireFrom(size_t position)
{
    bool any = false;
    for (size_t p = position; p < dmxOutputs().dmxDongleCollection.size(); ++p) {
        any = any || dmxOutputs().dmxDongleCollection[p] != nullptr;
        retire(p);
    }
    return any;
}

void InterfaceSearch::begin()
{
    // The timing window may hold a port of its own; left open it would end the search at
    // that device and the desk would lose the output of every interface from there on.
    frmDmxTiming::releaseOwnPort();
    active_ = true;
    ++searchNumber_;
    index_ = 0;
    unanswered_.clear();
    channelCount_ = desk().channelCount;
    // The collection is not rebuilt here: until its own step, each interface keeps its output.
    dmxOutputs().currentDmxClass = nullptr;
    ++generation;
}

bool InterfaceSearch::step()
{
    if (!active_)
        return false;
    DmxOutputs &outputs = dmxOutputs();
    const auto position = static_cast<size_t>(index_);
    auto &collection = outputs.dmxDongleCollection;

    // A dialog of this step (the open's own message) lets ticks run, and with them a search
    // an interface asks for: that one then owns the collection.
    const uint64_t mine = searchNumber_;
    auto dongle = std::make_unique<clsBrevaneDongle>();
    int32_t status = dongle->openPort(index_);
    bool inserted = status == FT_OK;
    if (status == FT_DEVICE_NOT_OPENED) {
        // A device opens only once: most likely it is the interface at this place, which
        // lets its port go now (and only now, so that it missed no tick before).
        retire(position);
        status = dongle->openPort(index_);
        // The bus numbers its devices afresh when one comes or goes: an interface of ours
        // further on may hold this index now. Those are searched again anyway.
        if (status == FT_DEVICE_NOT_OPENED && retireFrom(position + 1))
            status = dongle->openPort(index_);
    }
    // An interface that did not answer in time is asked nothing more: each question would
    // cost the desk its time again.
    const bool drained = dongle->answeredInTime();
    if (drained)
        dongle->dmxReadSerialNumber();
    if (dongle->answeredInTime())
        dongle->readUserMemory();
    dongle->myUniverseNumber = interfaceSearch::universeOnDesk(dongle->myUniverseNumber, channelCount_);
    if (searchNumber_ != mine) {
        // Taken over while this device was held here, so that search could not open it:
        // the device goes and the bus is searched once more after the tick.
        requestInterfaceSearchAfterTick();
        return false;
    }
    if (status != FT_OK) {
        // Any device after a failing one stays unsearched: position n is device n - 1.
        active_ = false;
        return false;
    }

    // The output sender walks the collection: it changes between two of its frames.
    DmxOutputs::DeviceLock devices = outputs.lockDevices();
    // A device that opened at once is new on the bus at this index: the interface that had
    // the place moves one on, keeping its output, and is searched again with the next index.
    if (inserted && position < collection.size() && collection[position])
        collection.insert(collection.begin() + static_cast<std::ptrdiff_t>(position), nullptr);
    if (collection.size() <= position)
        collection.resize(position + 1);
    if (dongle->answeredInTime()) {
        collection[position] = std::move(dongle);
        outputs.DMXDongle = true;
        devices.unlock();
    } else {
        devices.unlock();
        // It keeps talking or answers too slowly: its place stays empty, so the next index
        // still finds its own, and the operator hears of it once the search is over. One
        // that would not fall silent on its open has said so itself.
        if (drained)
            unanswered_.push_back(index_ + 1);
    }
    ++index_;
    return true;
}

void InterfaceSearch::abandon()
{
    active_ = false;
}

void InterfaceSearch::finish(QWidget *panel)
{
    active_ = false;
    DmxOutputs &outputs = dmxOutputs();
    // Places past the last device found belonged to devices that are gone.
    {
        const DmxOutputs::DeviceLock devices = outputs.lockDevices();
        retireFrom(static_cast<size_t>(index_));
        outputs.dmxDongleCollection.resize(static_cast<size_t>(index_));
        if (!outputs.anyWorkingInterface())
            outputs.dmxDongleCollection.clear();
    }

    for (size_t n = 1; n <= outputs.dmxDongleCollection.size(); ++n) {
        const QString progress = QStringLiteral("Activating USB to DMX Interface:") + QString::number(n);
        if (panel)
            panel->setWindowTitle(progress);
        miscGlobalFunctions::showStatusText(progress);
    }
    if (outputs.DMXDongle)
        outputs.copyLength = 2048;
    if (panel)
        interfaceSearch::captionPanel() = panel;
    interfaceSearch::showOutputCaption();
    // The search never stops the output clock; it ends with the clock on, whatever had
    // switched it off before.
    if (!outputClock().timer().isActive())
        outputClock().timer().start();

    for (int32_t n : std::exchange(unanswered_, {}))
        showMessage(
            QStringLiteral("USB to DMX Interface %1 did not answer in time and gets no output. ").arg(n)
            + hardwareMessage());
}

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
