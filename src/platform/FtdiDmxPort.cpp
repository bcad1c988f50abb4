// The USB-DMX interfaces through libftdi1 (1.5 on Debian 12), standing in for the D2XX
// library the driver was written against. Where the two differ:
// - Reads: libftdi returns as soon as the chip's latency timer flushes a packet, so read()
//   polls until its bytes came or the port's read time-out ran out. The timer is set to
//   2 ms (the chip's default is 16): the driver gives a reply a few milliseconds, so that
//   a search never holds the output clock for long.
// - Writes are submitted without waiting, as D2XX queues them in its driver; the bytes of
//   the transfer still in flight are the transmit queue that getStatus() reports. A
//   transfer that fails (cable pulled) makes getStatus() answer FT_IO_ERROR until a later
//   transfer gets through.
// - The receive queue counts only what libftdi has already fetched from the chip; the
//   chip's own buffer cannot be seen without reading it.
// - The EEPROM user area is placed as on the 128-byte layout of the FT232R and FT232BM/AM
//   (the chips USB-DMX interfaces carry): from the end of the last string descriptor to
//   the checksum word at 0x7E. Other chips answer FT_NOT_SUPPORTED. A write keeps every
//   other byte, recomputes the checksum and is refused when the image read back did not
//   carry a valid checksum, so a layout we misread is never written over. The place of
//   the area has to be checked against an interface programmed through D2XX.
#include "platform/FtdiDmxPort.h"

#include "platform/model/FtdiUsbIds.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace quill {
namespace {

constexpr int kImageSize = 128; // the layout the user area is placed in
constexpr int kChecksumOffset = kImageSize - 2;
constexpr int kMaxEepromBytes = 256; // libftdi's largest image
constexpr unsigned char kLatencyMs = 2; // the chip holds received bytes back at most this long

struct FtdiDevice {
    ftdi_context *ctx = nullptr;
    uint32_t readTimeoutMs = 0; // 0: a read takes what is there and returns
    std::vector<uint8_t> pendingBytes; // owned by the transfer in flight
    ftdi_transfer_control *pending = nullptr;
    bool ioError = false;
};

uint16_t imageChecksum(const uint8_t *image)
{
    uint16_t sum = 0xAAAA;
    for (int i = 0; i < kChecksumOffset; i += 2) {
        sum ^= static_cast<uint16_t>(image[i] | (image[i + 1] << 8));
        sum = static_cast<uint16_t>((sum << 1) | (sum >> 15));
    }
    return sum;
}

// The devices of a libftdi list that are interfaces of ours, in the list's (bus) order. The
// ids are the table the shipped udev rule names, so the driver never opens a chip the rule
// leaves to root.
std::vector<libusb_device *> dmxInterfaces(ftdi_device_list *list)
{
    std::vector<libusb_device *> found;
    for (ftdi_device_list *entry = list; entry; entry = entry->next) {
        libusb_device_descriptor descriptor {};
        if (libusb_get_device_descriptor(entry->dev, &descriptor) == 0
            && isFtdiDmxInterface(descriptor.idVendor, descriptor.idProduct))
            found.push_back(entry->dev);
    }
    return found;
}

// Where the user area lies in a 128-byte image: [begin, end).
struct UserArea {
    int begin = 0;
    int end = 0;
    int size() const { return end > begin ? end - begin : 0; }
};

class FtdiDmxPort final : public DmxPort {
public:
    ~FtdiDmxPort() override
    {
        while (!devices_.empty())
            close(devices_.begin()->first);
        if (countCtx_)
            ftdi_free(countCtx_);
    }

    int32_t deviceCount() override
    {
        // The device-arrival check counts every second: one context serves every count, as
        // a new one would start and end libusb (its threads, its netlink socket and a walk
        // of the device tree) each time, which wakes an idle desk for nothing.
        if (!countCtx_)
            countCtx_ = ftdi_new();
        if (!countCtx_)
            return 0; // no USB access at all
        ftdi_device_list *list = nullptr;
        // Vendor and product 0: every id libftdi knows as FTDI's own.
        const int found = ftdi_usb_find_all(countCtx_, &list, 0, 0);
        const auto count = found > 0 ? static_cast<int32_t>(dmxInterfaces(list).size()) : 0;
        ftdi_list_free(&list);
        return count;
    }

    FtStatus open(int32_t deviceIndex, DmxHandle &handle) override
    {
        if (deviceIndex < 0)
            return FT_DEVICE_NOT_FOUND;
        ftdi_context *ctx = ftdi_new();
        if (!ctx)
            return FT_DEVICE_NOT_FOUND;
        // The device must be opened in the context that listed it: its libusb handle
        // belongs to that context, which therefore lives as long as the port.
        ftdi_device_list *list = nullptr;
        const int found = ftdi_usb_find_all(ctx, &list, 0, 0);
        const std::vector<libusb_device *> interfaces
            = found > 0 ? dmxInterfaces(list) : std::vector<libusb_device *> {};
        if (static_cast<size_t>(deviceIndex) >= interfaces.size()) {
            ftdi_list_free(&list);
            ftdi_free(ctx);
            return FT_DEVICE_NOT_FOUND;
        }
        const int rc = ftdi_usb_open_dev(ctx, interfaces[static_cast<size_t>(deviceIndex)]);
        ftdi_list_free(&list);
        if (rc < 0) {
            // Held by another program or by an earlier open of ours, or no permission.
            ftdi_free(ctx);
            return FT_DEVICE_NOT_OPENED;
        }
        // A chip that refuses keeps its own latency; the replies then simply come later.
        (void)ftdi_set_latency_timer(ctx, kLatencyMs);
        const DmxHandle h = nextHandle_++;
        devices_[h].ctx = ctx;
        handle = h;
        return FT_OK;
    }

    FtStatus setTimeouts(DmxHandle handle, uint32_t readTimeoutMs, uint32_t writeTimeoutMs) override
    {
        FtdiDevice *d = device(handle);
        if (!d)
            return FT_INVALID_HANDLE;
        d->readTimeoutMs = readTimeoutMs;
        d->ctx->usb_read_timeout = static_cast<int>(std::min<uint32_t>(readTimeoutMs, 60000));
        d->ctx->usb_write_timeout = static_cast<int>(std::min<uint32_t>(writeTimeoutMs, 60000));
        return FT_OK;
    }

    FtStatus write(DmxHandle handle, const uint8_t *data, uint32_t count, uint32_t &written) override
    {
        written = 0;
        FtdiDevice *d = device(handle);
        if (!d)
            return FT_INVALID_HANDLE;
        if (count == 0)
            return FT_OK;
        if (!data)
            return FT_INVALID_PARAMETER;
        // One transfer in flight at a time; the frame path checks the queue first and
        // never gets here while one is, so only the short commands may wait, at most for
        // the write time-out.
        finishPending(*d);
        d->pendingBytes.assign(data, data + count);
        d->pending = ftdi_write_data_submit(d->ctx, d->pendingBytes.data(), static_cast<int>(count));
        if (!d->pending) {
            d->ioError = true;
            return FT_IO_ERROR;
        }
        written = count;
        return FT_OK;
    }

    FtStatus read(DmxHandle handle, uint8_t *buffer, uint32_t count, uint32_t &received) override
    {
        received = 0;
        FtdiDevice *d = device(handle);
        if (!d)
            return FT_INVALID_HANDLE;
        if (count == 0)
            return FT_OK;
        if (!buffer)
            return FT_INVALID_PARAMETER;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(d->readTimeoutMs);
        for (;;) {
            const int n = ftdi_read_data(d->ctx, buffer + received, static_cast<int>(count - received));
            if (n < 0) {
                d->ioError = true;
                return FT_IO_ERROR;
            }
            received += static_cast<uint32_t>(n);
            if (received >= count || std::chrono::steady_clock::now() >= deadline)
                return FT_OK;
            // Each empty read already waited for the chip's latency timer; this only keeps
            // a chip set to a short latency from spinning the bus.
            if (n == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    FtStatus purge(DmxHandle handle, uint32_t mask) override
    {
        FtdiDevice *d = device(handle);
        if (!d)
            return FT_INVALID_HANDLE;
        if (mask & FT_PURGE_TX)
            finishPending(*d);
        int rc = 0;
        if ((mask & FT_PURGE_RX) && (mask & FT_PURGE_TX))
            rc = ftdi_tcioflush(d->ctx);
        else if (mask & FT_PURGE_RX)
            rc = ftdi_tciflush(d->ctx);
        else if (mask & FT_PURGE_TX)
            rc = ftdi_tcoflush(d->ctx);
        return rc < 0 ? FT_IO_ERROR : FT_OK;
    }

    FtStatus getStatus(DmxHandle handle, uint32_t &rxQueue, uint32_t &txQueue, uint32_t &eventStatus) override
    {
        rxQueue = txQueue = eventStatus = 0;
        FtdiDevice *d = device(handle);
        if (!d)
            return FT_INVALID_HANDLE;
        pollPending(*d);
        rxQueue = d->ctx->readbuffer_remaining;
        if (d->pending)
            txQueue = static_cast<uint32_t>(d->pending->size - d->pending->offset);
        return d->ioError ? FT_IO_ERROR : FT_OK;
    }

    FtStatus close(DmxHandle handle) override
    {
        auto it = devices_.find(handle);
        if (it == devices_.end())
            return FT_INVALID_HANDLE;
        finishPending(it->second);
        ftdi_usb_close(it->second.ctx);
        ftdi_free(it->second.ctx);
        devices_.erase(it);
        return FT_OK;
    }

    FtStatus resetDevice(DmxHandle handle) override
    {
        FtdiDevice *d = device(handle);
        if (!d)
            return FT_INVALID_HANDLE;
        finishPending(*d);
        if (ftdi_usb_reset(d->ctx) < 0)
            return FT_IO_ERROR;
        d->ioError = false;
        return FT_OK;
    }

    FtStatus eeUaSize(DmxHandle handle, uint32_t &size) override
    {
        size = 0;
        std::array<uint8_t, kMaxEepromBytes> image {};
        UserArea area;
        const FtStatus st = readImage(handle, image, area);
        if (st == FT_OK)
            size = static_cast<uint32_t>(area.size());
        return st;
    }

    FtStatus eeUaRead(DmxHandle handle, uint8_t *buffer, uint32_t count, uint32_t &received) override
    {
        received = 0;
        if (!buffer && count > 0)
            return FT_INVALID_PARAMETER;
        std::array<uint8_t, kMaxEepromBytes> image {};
        UserArea area;
        const FtStatus st = readImage(handle, image, area);
        if (st != FT_OK)
            return st;
        received = std::min<uint32_t>(count, static_cast<uint32_t>(area.size()));
        std::copy_n(image.begin() + area.begin, received, buffer);
        return FT_OK;
    }

    FtStatus eeUaWrite(DmxHandle handle, const uint8_t *data, uint32_t count) override
    {
        if (!data && count > 0)
            return FT_INVALID_PARAMETER;
        std::array<uint8_t, kMaxEepromBytes> image {};
        UserArea area;
        const FtStatus st = readImage(handle, image, area);
        if (st != FT_OK)
            return st;
        if (count > static_cast<uint32_t>(area.size()))
            return FT_INVALID_PARAMETER;
        const uint16_t stored
            = static_cast<uint16_t>(image[kChecksumOffset] | (image[kChecksumOffset + 1] << 8));
        if (stored != imageChecksum(image.data()))
            return FT_EEPROM_WRITE_FAILED;
        std::copy_n(data, count, image.begin() + area.begin);
        const uint16_t sum = imageChecksum(image.data());
        image[kChecksumOffset] = static_cast<uint8_t>(sum & 0xFF);
        image[kChecksumOffset + 1] = static_cast<uint8_t>(sum >> 8);
        ftdi_context *ctx = device(handle)->ctx;
        int chipSize = 0;
        if (ftdi_get_eeprom_value(ctx, CHIP_SIZE, &chipSize) < 0 || chipSize < kImageSize
            || chipSize > kMaxEepromBytes)
            return FT_EEPROM_WRITE_FAILED;
        if (ftdi_set_eeprom_buf(ctx, image.data(), chipSize) < 0)
            return FT_EEPROM_WRITE_FAILED;
        return ftdi_write_eeprom(ctx) < 0 ? FT_EEPROM_WRITE_FAILED : FT_OK;
    }

private:
    FtdiDevice *device(DmxHandle handle)
    {
        auto it = devices_.find(handle);
        return it == devices_.end() ? nullptr : &it->second;
    }

    // Lets libusb complete the transfer in flight if it is done, without waiting.
    static void pollPending(FtdiDevice &d)
    {
        if (!d.pending)
            return;
        timeval zero {0, 0};
        libusb_handle_events_timeout_completed(d.ctx->usb_ctx, &zero, &d.pending->completed);
        if (d.pending->completed)
            finishPending(d);
    }

    // Waits for the transfer in flight (bounded by the write time-out) and notes a failure.
    static void finishPending(FtdiDevice &d)
    {
        if (!d.pending)
            return;
        const int rc = ftdi_transfer_data_done(d.pending); // frees the transfer
        d.pending = nullptr;
        d.ioError = rc < 0 || rc < static_cast<int>(d.pendingBytes.size());
    }

    // Reads the EEPROM image and finds its user area.
    FtStatus readImage(DmxHandle handle, std::array<uint8_t, kMaxEepromBytes> &image, UserArea &area)
    {
        FtdiDevice *d = device(handle);
        if (!d)
            return FT_INVALID_HANDLE;
        finishPending(*d);
        const ftdi_chip_type type = d->ctx->type;
        if (type != TYPE_AM && type != TYPE_BM && type != TYPE_R)
            return FT_NOT_SUPPORTED;
        // Marks the context's image as belonging to this device, which libftdi asks for
        // before it writes one back; the values it sets are replaced by the read below.
        if (ftdi_eeprom_initdefaults(d->ctx, nullptr, nullptr, nullptr) < 0)
            return FT_EEPROM_READ_FAILED;
        if (ftdi_read_eeprom(d->ctx) < 0)
            return FT_EEPROM_READ_FAILED;
        int chipSize = 0;
        if (ftdi_get_eeprom_value(d->ctx, CHIP_SIZE, &chipSize) < 0 || chipSize < kImageSize)
            return FT_EEPROM_NOT_PROGRAMMED; // blank: libftdi cannot size it
        if (ftdi_get_eeprom_buf(d->ctx, image.data(), kMaxEepromBytes) < 0)
            return FT_EEPROM_READ_FAILED;
        // The string descriptors' places: offset (with bit 7 set) and length in bytes, at
        // 0x0E/0x0F (manufacturer), 0x10/0x11 (product), 0x12/0x13 (serial number).
        area.begin = type == TYPE_R ? 0x18 : 0x14;
        for (int at = 0x0E; at <= 0x12; at += 2) {
            const int offset = image[at] & 0x7F;
            const int length = image[at + 1];
            if (length > 0)
                area.begin = std::max(area.begin, offset + length);
        }
        area.begin += area.begin & 1;
        area.end = kChecksumOffset;
        if (area.begin > area.end)
            area.begin = area.end;
        return FT_OK;
    }

    std::map<DmxHandle, FtdiDevice> devices_;
    DmxHandle nextHandle_ = 1;
    ftdi_context *countCtx_ = nullptr; // lists the interfaces for deviceCount()
};

} // namespace

std::unique_ptr<DmxPort> makeFtdiDmxPort()
{
    return std::make_unique<FtdiDmxPort>();
}

} // namespace quill
