#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace quill {

// Word from the system that a device may have been plugged in or pulled (a USB device, a
// sound or MIDI device). The device watch then looks at once at what is attached, instead
// of looking every second for a change that hardly ever comes. The program installs the
// kernel's notices (NetlinkDeviceNotices.h); until then, and where the system tells
// nothing, there are none and the watch keeps looking at its own pace.
class DeviceNotices {
public:
    virtual ~DeviceNotices() = default;
    // Whether notices come at all.
    virtual bool tells() const = 0;
    // changed runs on the GUI thread for each notice (a plug-in comes as a burst of
    // them); an empty function stops them.
    virtual void setListener(std::function<void()> changed) = 0;
};

// Whether one kernel uevent ("action@devpath", then KEY=value fields, each ended by a zero
// byte) tells of a USB or sound device that was added, removed, bound or unbound.
bool isDeviceChangeEvent(std::string_view event);

DeviceNotices &deviceNotices();
void installDeviceNotices(std::unique_ptr<DeviceNotices> notices);

} // namespace quill
