// The kernel's device events that make the device watch look at what is attached.
#include "platform/model/DeviceNotices.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace quill {
namespace {

// Joins the fields into one message, putting a zero byte after every field including the last, so
// {"ACTION=add"} becomes 11 bytes.
std::string event(std::initializer_list<std::string_view> fields)
{
    std::string out;
    for (std::string_view f : fields) {
        out += f;
        // A string_view carries no terminator, so the zero is added as a character; std::string
        // counts it in its length.
        out += '\0';
    }
    return out;
}

TEST(DeviceNoticesTest, AUsbOrSoundDeviceThatCameOrWentIsANotice)
{
    struct Case {
        const char *what;
        std::string event;
        bool notice;
    };
    // Rows differ in one respect at a time: the action, the subsystem or the framing. The row
    // without a final zero passes the length 39 (9 + 1 + 13 + 1 + 15) because a literal without it
    // would end at its first zero, after "remove@/x".
    const Case cases[] = {
        {"a USB device plugged in",
            event({"add@/devices/pci0000:00/usb1/1-2", "ACTION=add", "DEVPATH=/devices/pci0000:00/usb1/1-2",
                "SUBSYSTEM=usb", "DEVTYPE=usb_device", "SEQNUM=4711"}),
            true},
        {"a USB device pulled", event({"remove@/devices/usb1/1-2", "ACTION=remove", "SUBSYSTEM=usb"}), true},
        {"a driver bound to an interface",
            event({"bind@/devices/usb1/1-2/1-2:1.0", "ACTION=bind", "SUBSYSTEM=usb"}), true},
        {"a MIDI device's sound card", event({"add@/devices/sound/card1", "ACTION=add", "SUBSYSTEM=sound"}),
            true},
        {"the last field without its zero byte", std::string("remove@/x\0ACTION=remove\0SUBSYSTEM=sound", 39),
            true},
        {"a USB device that only changed",
            event({"change@/devices/usb1/1-2", "ACTION=change", "SUBSYSTEM=usb"}), false},
        {"a network device", event({"add@/devices/virtual/net/veth0", "ACTION=add", "SUBSYSTEM=net"}), false},
        {"no subsystem", event({"add@/devices/x", "ACTION=add"}), false},
        {"no action", event({"add@/devices/x", "SUBSYSTEM=usb"}), false},
        {"a look-alike key", event({"add@/x", "XACTION=add", "SUBSYSTEMS=usb"}), false},
        {"nothing at all", std::string(), false},
        {"zero bytes only", std::string(16, '\0'), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isDeviceChangeEvent(c.event), c.notice) << c.what;
}

TEST(DeviceNoticesTest, UntilTheProgramInstallsTheSystemsNoticesNoneCome)
{
    // With nothing installed, deviceNotices() must still return an object that can be called:
    // tells() is false and a listener is accepted.
    installDeviceNotices(nullptr);
    EXPECT_FALSE(deviceNotices().tells());
    deviceNotices().setListener([] { FAIL() << "no notice comes"; });
    // The empty listener replaces the failing one, so it does not stay behind for later tests in
    // the same process.
    deviceNotices().setListener({});
}

} // namespace
} // namespace quill
