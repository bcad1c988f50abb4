#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace quill {

class clsBrevaneDongle;

// What the desk sends its levels to: the open USB-DMX interfaces and the Art-Net switch.
// The interface search fills it, the Art-Net start and stop switch it, the output step
// reads it every tick. Plain data on the GUI thread, no window behind it, with one
// exception: while the output sender runs (OutputSender.h), its thread walks the collection
// and talks to the interfaces and to Art-Net. Therefore the GUI thread changes the
// collection and artNetEnabled only while it holds the device lock, and every exchange with
// a device (the interface driver's calls, the Art-Net output's) is made under it; the
// GUI thread alone writes, so its own reads need no lock. Never hold it across a dialog:
// the sender would skip its frames for as long.
class DmxOutputs {
public:
    using DeviceMutex = std::recursive_timed_mutex;
    using DeviceLock = std::unique_lock<DeviceMutex>;

    // Told, once the output step is no longer walking the interfaces, that an interface
    // kept failing and the USB output was switched off.
    class FailureListener {
    public:
        virtual void interfaceFailed() = 0;

    protected:
        ~FailureListener() = default;
    };

    DmxOutputs();
    ~DmxOutputs();
    DmxOutputs(const DmxOutputs &) = delete;
    DmxOutputs &operator=(const DmxOutputs &) = delete;

    // True while at least one USB-DMX interface is open and the USB output is on.
    bool DMXDongle = false;
    // The open interfaces in the order the search opened them: position n (1-based) is
    // device index n - 1.
    std::vector<std::unique_ptr<clsBrevaneDongle>> dmxDongleCollection;
    // Bytes of the level table copied per universe (512 levels of 4 bytes).
    int32_t copyLength = 2048;
    bool artNetEnabled = false;
    // The interface the output step is serving.
    clsBrevaneDongle *currentDmxClass = nullptr;

    // An interface had more input/output errors than it may (it has marked itself failed):
    // from now on the output step passes it by, while the other interfaces go on; the USB
    // output goes off only when no other is left. The listener hears of it after the output
    // step (deliverInterfaceFailure); a report from outside the step, an interface driven on
    // its own, reaches it straight away, while that interface is still inside its send. A
    // report from the output sender's thread is passed to the GUI thread's event loop.
    void reportInterfaceFailure();
    // The output clock calls this after the tick; the listener hears of a reported failure
    // once.
    void deliverInterfaceFailure();
    bool interfaceFailurePending() const { return failurePending_; }
    // True while an interface may still be inside a call: during the output step and while
    // a report from outside it is being delivered. Dropping the collection must wait then.
    bool interfacesInUse() const { return stepRunning_ || reporting_; }

    // The output step brackets its walk over the interfaces with these.
    void beginStep() { stepRunning_ = true; }
    void endStep() { stepRunning_ = false; }

    // Closes the interfaces that failed and leaves their places empty, so that position n
    // still names device n - 1 until the next search; with no working interface left the
    // collection is emptied. Interfaces a search opened meanwhile stay.
    void dropFailedInterfaces();
    // Whether an interface of the collection works (is there and has not failed).
    bool anyWorkingInterface() const;

    // One listener, the main window; nullptr removes it.
    void setFailureListener(FailureListener *listener) { listener_ = listener; }
    FailureListener *failureListener() const { return listener_; }

    // Back to a new desk: no interface, both outputs off, nothing pending. The listener
    // stays; it goes with its owner.
    void reset();

    // The lock over the devices (above). Recursive: an exchange may run inside a change
    // to the collection on the same thread.
    DeviceLock lockDevices() { return DeviceLock(deviceMutex_); }
    DeviceMutex &deviceMutex() { return deviceMutex_; }

private:
    DeviceMutex deviceMutex_;
    FailureListener *listener_ = nullptr;
    bool failurePending_ = false;
    bool stepRunning_ = false;
    bool reporting_ = false;
};

// The desk's one set of outputs.
DmxOutputs &dmxOutputs();

} // namespace quill
