#pragma once

#include <cstdint>
#include <memory>

namespace quill {

// Status codes of the FTDI D2XX library, kept with their values so that the interface
// driver can test the very results it was written against (0 = success, 1 and 2 = no
// device at that index, 4 = input/output error).
enum FtStatus : int32_t {
    FT_OK = 0,
    FT_INVALID_HANDLE = 1,
    FT_DEVICE_NOT_FOUND = 2,
    FT_DEVICE_NOT_OPENED = 3,
    FT_IO_ERROR = 4,
    FT_INSUFFICIENT_RESOURCES = 5,
    FT_INVALID_PARAMETER = 6,
    FT_EEPROM_READ_FAILED = 11,
    FT_EEPROM_WRITE_FAILED = 12,
    FT_EEPROM_NOT_PRESENT = 14,
    FT_EEPROM_NOT_PROGRAMMED = 15,
    FT_INVALID_ARGS = 16,
    FT_NOT_SUPPORTED = 17,
    FT_OTHER_ERROR = 18,
};

// Purge masks, combined with |.
inline constexpr uint32_t FT_PURGE_RX = 1;
inline constexpr uint32_t FT_PURGE_TX = 2;

// A port handle as the driver stores it; 0 means "no port". Every call but open takes
// one, and a call with 0 or a closed handle fails with FT_INVALID_HANDLE rather than
// reaching a device.
using DmxHandle = int32_t;

// The USB-DMX interfaces attached to this computer, reached through the calls of the
// D2XX library. Devices are numbered from 0 in the order the bus lists them. Calls come
// one at a time, from the GUI thread or the output sender's, under the outputs' device lock
// (engine/model/DmxOutputs.h); deviceCount alone may come at any time from the GUI thread, and
// shares nothing with the other calls. A read waits at most for the read time-out set on
// its port, a write only hands the bytes over.
class DmxPort {
public:
    virtual ~DmxPort() = default;

    // How many interfaces are attached now (open ones included); 0 when the bus
    // cannot be reached.
    virtual int32_t deviceCount() = 0;

    // FT_Open. On success handle is set to a non-zero value; on failure it is left as
    // it was. A device that is already open answers FT_DEVICE_NOT_OPENED.
    virtual FtStatus open(int32_t deviceIndex, DmxHandle &handle) = 0;
    // FT_SetTimeouts, in milliseconds.
    virtual FtStatus setTimeouts(DmxHandle handle, uint32_t readTimeoutMs, uint32_t writeTimeoutMs) = 0;
    // FT_Write: written gets the number of bytes taken.
    virtual FtStatus write(DmxHandle handle, const uint8_t *data, uint32_t count, uint32_t &written) = 0;
    // FT_Read: waits until count bytes came or the read time-out ran out; received gets
    // the number delivered, 0 when the interface stayed silent.
    virtual FtStatus read(DmxHandle handle, uint8_t *buffer, uint32_t count, uint32_t &received) = 0;
    // FT_Purge with FT_PURGE_RX and/or FT_PURGE_TX.
    virtual FtStatus purge(DmxHandle handle, uint32_t mask) = 0;
    // FT_GetStatus: bytes waiting to be read, bytes not yet sent, event flags.
    virtual FtStatus getStatus(DmxHandle handle, uint32_t &rxQueue, uint32_t &txQueue, uint32_t &eventStatus)
        = 0;
    // FT_Close: the handle is released even when the device has gone.
    virtual FtStatus close(DmxHandle handle) = 0;
    // FT_ResetDevice.
    virtual FtStatus resetDevice(DmxHandle handle) = 0;
    // FT_EE_UASize: bytes in the EEPROM's user area.
    virtual FtStatus eeUaSize(DmxHandle handle, uint32_t &size) = 0;
    // FT_EE_UARead: reads min(count, user-area size) bytes from the start of the area.
    virtual FtStatus eeUaRead(DmxHandle handle, uint8_t *buffer, uint32_t count, uint32_t &received) = 0;
    // FT_EE_UAWrite: writes count bytes at the start of the area; more than the area
    // holds is refused with FT_INVALID_PARAMETER and nothing is written.
    virtual FtStatus eeUaWrite(DmxHandle handle, const uint8_t *data, uint32_t count) = 0;
};

// The interfaces in use. Until the program installs the libftdi one (FtdiDmxPort.h), this
// is an empty set (no device, every open fails with FT_DEVICE_NOT_FOUND), so that nothing
// but the program itself, or a test with its fake, ever talks to a real interface.
DmxPort &dmxPort();
void installDmxPort(std::unique_ptr<DmxPort> port);

} // namespace quill
