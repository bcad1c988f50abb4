#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

namespace quill {

// Notices USB-DMX interfaces being plugged in or pulled: a periodic look at how many are
// attached. On a change the output timer goes off, the desk waits for the interface to
// settle and then searches the interfaces again, which starts the output timer again.
// Both waits are timers, so the desk stays responsive meanwhile.
class DeviceArrival : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckIntervalMs = 1000;
    static constexpr int kSettleMs = 4000;

    // The one watch, kept by the main window (created on first use).
    static DeviceArrival &instance();

    explicit DeviceArrival(QObject *parent = nullptr);

    // Takes the present count as the known one and starts the periodic check.
    void start();
    void stop();

    // One check: a count different from the known one stops the output and (re)starts the
    // settle wait; a further change during the wait starts it afresh.
    void checkAttachedInterfaces();
    // The settle wait is over: the interfaces are searched again.
    void arrivalWaitOver();

    bool waiting() const { return tmrSettle.isActive(); }
    int32_t knownDeviceCount() const { return knownCount_; }

    QTimer tmrCheck;
    QTimer tmrSettle;

private:
    int32_t knownCount_ = 0;
};

} // namespace quill
