/*
 * Picks USB and sound plug events out of kernel uevent text, and keeps the notice source in a slot
 * whose default tells of nothing and drops its listener.
 */
#include "platform/model/DeviceNotices.h"

#include "platform/model/ServiceSlot.h"

namespace quill {
namespace {

class NoDeviceNotices final : public DeviceNotices {
public:
    bool tells() const override { return false; }
    void setListener(std::function<void()>) override { }
};

std::unique_ptr<DeviceNotices> makeNoDeviceNotices()
{
    return std::make_unique<NoDeviceNotices>();
}

ServiceSlot<DeviceNotices> &deviceNoticesSlot()
{
    static ServiceSlot<DeviceNotices> s(&makeNoDeviceNotices);
    return s;
}

} // namespace

bool isDeviceChangeEvent(std::string_view event)
{
    std::string_view action;
    std::string_view subsystem;
    while (!event.empty()) {
        const size_t end = event.find('\0');
        // With no zero byte left, end is npos and the field takes the rest, so an unterminated
        // last field still counts. A leading "add@/devices/..." matches neither prefix and is
        // passed over.
        const std::string_view field = event.substr(0, end);
        if (field.starts_with("ACTION="))
            action = field.substr(7);
        else if (field.starts_with("SUBSYSTEM="))
            subsystem = field.substr(10);
        // Must come before the step below: npos + 1 wraps to 0, which would remove nothing and
        // loop forever.
        if (end == std::string_view::npos)
            break;
        event.remove_prefix(end + 1);
    }
    const bool device = subsystem == "usb" || subsystem == "sound";
    const bool cameOrWent = action == "add" || action == "remove" || action == "bind" || action == "unbind";
    return device && cameOrWent;
}

DeviceNotices &deviceNotices()
{
    return deviceNoticesSlot().get();
}

void installDeviceNotices(std::unique_ptr<DeviceNotices> notices)
{
    deviceNoticesSlot().install(std::move(notices));
}

} // namespace quill
