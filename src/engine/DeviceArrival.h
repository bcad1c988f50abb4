#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>

namespace quill {

// Notices USB-DMX interfaces being plugged in or pulled: a look at how many are attached,
// soon after the system tells of a device that came or went (DeviceNotices.h), and at
// its own pace besides; where the system tells nothing, every second. On a change the
// desk waits for the interface to settle and then searches the interfaces again, one
// device per turn of the event loop. The output clock, Art-Net and the interfaces not
// being searched run on all the while: only the interface of the device index being
// searched leaves the output, for its own step. Both waits are timers, so the desk stays
// responsive meanwhile. The MIDI ports are looked at on the same look (tmrCheck).
class DeviceArrival : public QObject {
    Q_OBJECT
public:
    // The look's pace where the system tells of no device.
    static constexpr int kCheckIntervalMs = 1000;
    // Where it does: a look that catches what no notice tells (a MIDI port another program
    // opens) and notices that were lost, without waking an idle desk every second.
    static constexpr int kToldCheckIntervalMs = 10000;
    // A plug-in comes as a burst of notices: one look once it is over.
    static constexpr int kNoticeDelayMs = 250;
    static constexpr int kSettleMs = 4000;
    // A device that keeps coming and going restarts the settle wait with each change, but
    // the search comes at the latest this long after the first change of the wait.
    static constexpr int kLongestSettleMs = 12000;

    // The one watch, kept by the main window (created on first use).
    static DeviceArrival &instance();

    explicit DeviceArrival(QObject *parent = nullptr);
    // A search this watch was stepping through ends where it is.
    ~DeviceArrival() override;

    // Takes the present count as the known one and starts the periodic check, and
    // listens to the system's device notices.
    void start();
    void stop();
    // The system told of a device that came or went: the look comes within
    // kNoticeDelayMs (while the watch runs).
    void deviceNoticed();
    // The look's pace now (kCheckIntervalMs or kToldCheckIntervalMs).
    int checkIntervalMs() const { return checkIntervalMs_; }

    // One check: a count different from the known one (re)starts the settle wait, within
    // kLongestSettleMs of the first change.
    void checkAttachedInterfaces();
    // The settle wait is over: a search of the interfaces begins.
    void arrivalWaitOver();
    // One step of that search (the handler of tmrSearch); the last one writes the captions.
    void searchNextInterface();

    bool waiting() const { return tmrSettle.isActive(); }
    // When the present settle wait ends, on the desk's clock (ms).
    int64_t settleDueMs() const { return settleDueMs_; }
    // A search begun by this watch is under way.
    bool searching() const { return tmrSearch.isActive(); }
    int32_t knownDeviceCount() const { return knownCount_; }

    QTimer tmrCheck;
    QTimer tmrSettle;
    // Zero interval: the next device is searched once the events waiting (the output
    // clock's tick among them) have had their turn.
    QTimer tmrSearch;

private:
    int checkIntervalMs_ = kCheckIntervalMs;
    bool listening_ = false;
    int32_t knownCount_ = 0;
    // When the first change of the present settle wait was seen (the desk's clock, ms).
    int64_t firstChangeMs_ = 0;
    int64_t settleDueMs_ = 0;
};

} // namespace quill
