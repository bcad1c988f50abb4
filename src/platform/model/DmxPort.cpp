/*
 * Gives callers one DMX port through a slot that starts with a port without devices. That port
 * reports no interfaces and refuses every open, so no handle ever comes from it; its other calls
 * therefore answer as for an invalid handle. Calls that report counts or a size set them to zero
 * as well as failing.
 */
#include "platform/model/DmxPort.h"

#include "platform/model/ServiceSlot.h"

namespace quill {
namespace {

// No interface attached: what every process sees until the program installs the real
// set, so a test that forgot its fake cannot drive a lighting rig on the developer's desk.
class NoDmxPort final : public DmxPort {
public:
    int32_t deviceCount() override { return 0; }
    // Leaves the caller's handle as it was, as the interface promises for a failed open.
    FtStatus open(int32_t, DmxHandle &) override { return FT_DEVICE_NOT_FOUND; }
    FtStatus setTimeouts(DmxHandle, uint32_t, uint32_t) override { return FT_INVALID_HANDLE; }
    FtStatus write(DmxHandle, const uint8_t *, uint32_t, uint32_t &written) override
    {
        // Zeroed even on failure, so a caller that looks at the count before the status finds no
        // bytes taken rather than a stale number.
        written = 0;
        return FT_INVALID_HANDLE;
    }
    FtStatus read(DmxHandle, uint8_t *, uint32_t, uint32_t &received) override
    {
        received = 0;
        return FT_INVALID_HANDLE;
    }
    FtStatus purge(DmxHandle, uint32_t) override { return FT_INVALID_HANDLE; }
    FtStatus getStatus(DmxHandle, uint32_t &rx, uint32_t &tx, uint32_t &events) override
    {
        rx = tx = events = 0;
        return FT_INVALID_HANDLE;
    }
    FtStatus close(DmxHandle) override { return FT_INVALID_HANDLE; }
    FtStatus resetDevice(DmxHandle) override { return FT_INVALID_HANDLE; }
    FtStatus eeUaSize(DmxHandle, uint32_t &size) override
    {
        size = 0;
        return FT_INVALID_HANDLE;
    }
    FtStatus eeUaRead(DmxHandle, uint8_t *, uint32_t, uint32_t &received) override
    {
        received = 0;
        return FT_INVALID_HANDLE;
    }
    FtStatus eeUaWrite(DmxHandle, const uint8_t *, uint32_t) override { return FT_INVALID_HANDLE; }
};

std::unique_ptr<DmxPort> makeNoDmxPort()
{
    return std::make_unique<NoDmxPort>();
}

ServiceSlot<DmxPort> &dmxPortSlot()
{
    // Built on the first call, so code running during static initialisation in another source file
    // can already ask for the port.
    static ServiceSlot<DmxPort> s(&makeNoDmxPort);
    return s;
}

} // namespace

DmxPort &dmxPort()
{
    return dmxPortSlot().get();
}

void installDmxPort(std::unique_ptr<DmxPort> port)
{
    dmxPortSlot().install(std::move(port));
}

} // namespace quill
