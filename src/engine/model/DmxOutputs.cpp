#include "engine/model/DmxOutputs.h"

#include "engine/model/OutputSender.h"
#include "engine/model/clsBrevaneDongle.h"
#include "platform/model/DmxPort.h"

#include <QCoreApplication>

#include <algorithm>

namespace quill {

DmxOutputs::DmxOutputs() = default;
DmxOutputs::~DmxOutputs() = default;

void DmxOutputs::reportInterfaceFailure()
{
    if (OutputSender::onSenderThread()) {
        // Everything the report does belongs to the GUI thread; the interface has marked
        // itself failed already, so the sender passes it by meanwhile.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [this] { reportInterfaceFailure(); }, Qt::QueuedConnection);
        return;
    }
    if (!anyWorkingInterface())
        DMXDongle = false;
    if (failurePending_)
        return; // the listener has not heard of the first report yet; once is enough
    failurePending_ = true;
    if (stepRunning_)
        return;
    reporting_ = true;
    deliverInterfaceFailure();
    reporting_ = false;
}

void DmxOutputs::deliverInterfaceFailure()
{
    if (!failurePending_)
        return;
    failurePending_ = false;
    if (listener_)
        listener_->interfaceFailed();
}

bool DmxOutputs::anyWorkingInterface() const
{
    return std::any_of(dmxDongleCollection.begin(), dmxDongleCollection.end(),
        [](const auto &d) { return d && !d->outputFailed(); });
}

void DmxOutputs::dropFailedInterfaces()
{
    const DeviceLock devices = lockDevices();
    for (auto &d : dmxDongleCollection) {
        if (d && d->outputFailed()) {
            if (currentDmxClass == d.get())
                currentDmxClass = nullptr;
            d.reset();
        }
    }
    if (!anyWorkingInterface()) {
        currentDmxClass = nullptr;
        dmxDongleCollection.clear();
    }
}

void DmxOutputs::reset()
{
    const DeviceLock devices = lockDevices();
    currentDmxClass = nullptr;
    dmxDongleCollection.clear();
    DMXDongle = false;
    copyLength = 2048;
    artNetEnabled = false;
    failurePending_ = false;
    stepRunning_ = false;
    reporting_ = false;
}

DmxOutputs &dmxOutputs()
{
    // The port comes first so that it is still there when the interfaces close at exit.
    (void)dmxPort();
    static DmxOutputs outputs;
    return outputs;
}

} // namespace quill
