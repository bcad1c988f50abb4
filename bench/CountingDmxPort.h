/*
 * Answers the DMX port calls from memory, with no hardware behind them: open hands out a handle,
 * write adds to a running byte total, and close frees the device for another open. Only open and
 * close keep track of devices; the other calls ignore the handle, so a write counts even for a
 * device that was never opened.
 */
#pragma once

#include "platform/model/DmxPort.h"

#include <array>
#include <cstdint>

namespace quill::bench {

// Interfaces that take every write at once and report an empty queue; each opens once,
// as on a bus, until it is closed.
class CountingDmxPort final : public DmxPort {
public:
    static constexpr int32_t kDevices = 64;
    int64_t bytesWritten = 0;
    int32_t deviceCount() override { return kDevices; }
    FtStatus open(int32_t deviceIndex, DmxHandle &handle) override
    {
        // Checked before the cast to size_t, which would turn a negative index into a huge one.
        if (deviceIndex < 0 || deviceIndex >= kDevices)
            return FT_DEVICE_NOT_FOUND;
        if (isOpen_[size_t(deviceIndex)])
            return FT_DEVICE_NOT_OPENED;
        isOpen_[size_t(deviceIndex)] = true;
        // Handles start at 1: device 0 gets handle 1, device 63 gets 64, and close subtracts the
        // one again.
        handle = deviceIndex + 1;
        return FT_OK;
    }
    FtStatus setTimeouts(DmxHandle, uint32_t, uint32_t) override { return FT_OK; }
    FtStatus write(DmxHandle, const uint8_t *, uint32_t count, uint32_t &written) override
    {
        written = count;
        bytesWritten += count;
        return FT_OK;
    }
    FtStatus read(DmxHandle, uint8_t *, uint32_t, uint32_t &received) override
    {
        received = 0;
        return FT_OK;
    }
    FtStatus purge(DmxHandle, uint32_t) override { return FT_OK; }
    FtStatus getStatus(DmxHandle, uint32_t &rx, uint32_t &tx, uint32_t &events) override
    {
        rx = tx = events = 0;
        return FT_OK;
    }
    FtStatus close(DmxHandle handle) override
    {
        // A handle outside 1 to 64 changes nothing and still gets FT_OK.
        if (handle >= 1 && handle <= kDevices)
            isOpen_[size_t(handle - 1)] = false;
        return FT_OK;
    }
    FtStatus resetDevice(DmxHandle) override { return FT_OK; }
    FtStatus eeUaSize(DmxHandle, uint32_t &size) override
    {
        size = 16;
        return FT_OK;
    }
    FtStatus eeUaRead(DmxHandle, uint8_t *, uint32_t, uint32_t &received) override
    {
        received = 0;
        return FT_OK;
    }
    FtStatus eeUaWrite(DmxHandle, const uint8_t *, uint32_t) override { return FT_OK; }

private:
    std::array<bool, kDevices> isOpen_ {};
};

} // namespace quill::bench
