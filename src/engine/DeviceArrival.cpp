#include "engine/DeviceArrival.h"

#include "core/DeskError.h"
#include "engine/InterfaceSearch.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/PanelLink.h"
#include "platform/model/Clock.h"
#include "platform/model/DeviceNotices.h"
#include "platform/model/DmxPort.h"

#include <QPointer>
#include <QWidget>
#include <exception>
#include <utility>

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
    tmrSearch.setInterval(0);
    connect(&tmrCheck, &QTimer::timeout, this, &DeviceArrival::checkAttachedInterfaces);
    connect(&tmrSettle, &QTimer::timeout, this, &DeviceArrival::arrivalWaitOver);
    connect(&tmrSearch, &QTimer::timeout, this, &DeviceArrival::searchNextInterface);
}

DeviceArrival::~DeviceArrival()
{
    if (listening_)
        deviceNotices().setListener({});
    if (tmrSearch.isActive())
        InterfaceSearch::instance().abandon();
}

void DeviceArrival::start()
{
    knownCount_ = dmxPort().deviceCount();
    DeviceNotices &notices = deviceNotices();
    checkIntervalMs_ = notices.tells() ? kToldCheckIntervalMs : kCheckIntervalMs;
    notices.setListener([this] { deviceNoticed(); });
    listening_ = true;
    tmrCheck.start(checkIntervalMs_);
}

void DeviceArrival::stop()
{
    if (std::exchange(listening_, false))
        deviceNotices().setListener({});
    tmrCheck.stop();
    tmrSettle.stop();
    tmrSearch.stop();
}

void DeviceArrival::deviceNoticed()
{
    // Brought forward once, never put off: a device that keeps telling still gets its
    // look, and the look then goes back to its pace.
    if (tmrCheck.isActive() && tmrCheck.interval() != kNoticeDelayMs)
        tmrCheck.start(kNoticeDelayMs);
}

void DeviceArrival::checkAttachedInterfaces()
{
    // A look brought forward by a notice: the next one at the usual pace.
    if (tmrCheck.isActive() && tmrCheck.interval() != checkIntervalMs_)
        tmrCheck.setInterval(checkIntervalMs_);
    const int32_t count = dmxPort().deviceCount();
    if (count == knownCount_)
        return;
    knownCount_ = count;
    // Nothing stops here: the interfaces that are still there keep their output, and one
    // that was pulled fails on its own and leaves the output alone.
    const int64_t now = clock().elapsedMs();
    if (!tmrSettle.isActive()) {
        firstChangeMs_ = now;
    } else if (now - firstChangeMs_ + kSettleMs > kLongestSettleMs) {
        // A connection that flaps would otherwise put the search off for as long as it
        // flaps: the wait under way ends as it stands.
        return;
    }
    settleDueMs_ = now + kSettleMs;
    tmrSettle.start();
}

void DeviceArrival::arrivalWaitOver()
{
    tmrSettle.stop();
    InterfaceSearch::instance().begin();
    tmrSearch.start();
}

void DeviceArrival::searchNextInterface()
{
    InterfaceSearch &search = InterfaceSearch::instance();
    // A search of the whole bus at once (the panel's command, after a failing interface)
    // has taken this one over and ended it.
    if (!search.active()) {
        tmrSearch.stop();
        return;
    }
    QString description;
    try {
        if (search.step())
            return;
        tmrSearch.stop();
        // The panel carries the captions of the search, as when the operator asks for it.
        search.finish(dynamic_cast<QWidget *>(panelLink()));
        return;
    } catch (const DeskError &e) {
        description = e.description();
    } catch (const std::exception &e) {
        description = QString::fromLocal8Bit(e.what());
    }
    tmrSearch.stop();
    interfaceSearch::reportHardwareError(description);
}

} // namespace quill
