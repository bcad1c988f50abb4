#include "engine/DeviceArrival.h"

#include "engine/DmxOutputs.h"
#include "engine/InterfaceSearch.h"
#include "engine/OutputClock.h"
#include "engine/frmPlayBackManager.h"
#include "platform/DmxPort.h"

#include <QPointer>

namespace quill {

DeviceArrival &DeviceArrival::instance()
{
    static QPointer<DeviceArrival> watch;
    if (!watch)
        watch = new DeviceArrival(&frmPlayBackManager::instance());
    return *watch;
}

DeviceArrival::DeviceArrival(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("deviceArrival"));
    tmrCheck.setInterval(kCheckIntervalMs);
    tmrSettle.setInterval(kSettleMs);
    tmrSettle.setSingleShot(true);
    connect(&tmrCheck, &QTimer::timeout, this, &DeviceArrival::checkAttachedInterfaces);
    connect(&tmrSettle, &QTimer::timeout, this, &DeviceArrival::arrivalWaitOver);
}

void DeviceArrival::start()
{
    knownCount_ = dmxPort().deviceCount();
    tmrCheck.start();
}

void DeviceArrival::stop()
{
    tmrCheck.stop();
    tmrSettle.stop();
}

void DeviceArrival::checkAttachedInterfaces()
{
    const int32_t count = dmxPort().deviceCount();
    if (count == knownCount_)
        return;
    knownCount_ = count;
    outputClock().timer().stop();
    // The output step must not serve an interface the coming search will drop.
    dmxOutputs().currentDmxClass = nullptr;
    tmrSettle.start();
}

void DeviceArrival::arrivalWaitOver()
{
    tmrSettle.stop();
    interfaceSearch::runReportingErrors();
}

} // namespace quill
