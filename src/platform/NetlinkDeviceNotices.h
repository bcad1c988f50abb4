#pragma once

#include "platform/model/DeviceNotices.h"

#include <memory>

namespace quill {

// The kernel's device events (the netlink uevents udev itself listens to), read on the GUI
// thread: a USB or sound device added, removed, bound or unbound is a notice. Where the
// socket cannot be had (no netlink in a container), it tells nothing. Only the program
// installs it.
std::unique_ptr<DeviceNotices> makeNetlinkDeviceNotices();

} // namespace quill
