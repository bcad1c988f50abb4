// What the USB-DMX driver (clsBrevaneDongle) parses of an interface's answers: the bytes
// pending at open, the serial-number reply, the EEPROM user area with the universe number,
// the DMX timing reply and the queue status. The input scripts one interface: each call the
// driver makes takes its result, and each write the interface's answer, from the input.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "engine/model/clsBrevaneDongle.h"

#include <algorithm>
#include <deque>

namespace quill::fuzz {
namespace {

// The one handle that open gives out; check refuses every other value.
constexpr DmxHandle kHandle = 7;

// Input bytes are used up strictly in the order of the calls, so one more or one fewer call shifts
// the meaning of everything after it. Answers to writes wait in rx_ until read or purged; the
// other results come straight from the input.
class ScriptedInterface final : public DmxPort {
public:
    explicit ScriptedInterface(InputReader &input)
        : in_(input)
    {
    }

    int32_t deviceCount() override { return 1; }
    FtStatus open(int32_t deviceIndex, DmxHandle &handle) override
    {
        // A low nibble of 15 refuses the open: 0x1F fails, 0x10 succeeds. An index other than 0
        // fails without using up a byte, and an exhausted input reads as 0, which opens.
        if (deviceIndex != 0 || (in_.byte() & 0x0F) == 0x0F)
            return FT_DEVICE_NOT_OPENED;
        handle = kHandle;
        open_ = true;
        return FT_OK;
    }
    FtStatus setTimeouts(DmxHandle handle, uint32_t, uint32_t) override { return check(handle); }
    FtStatus write(DmxHandle handle, const uint8_t *, uint32_t count, uint32_t &written) override
    {
        written = 0;
        if (const FtStatus st = check(handle); st != FT_OK)
            return st;
        // The interface's answer to what was written: a length byte and that many bytes.
        const QByteArray answer = in_.take(in_.byte());
        // The bytes 04 01 02 03 04 queue four bytes. A length of zero queues nothing, and a length
        // beyond the end of the input queues what is left.
        rx_.insert(rx_.end(), answer.begin(), answer.end());
        written = count;
        return FT_OK;
    }
    FtStatus read(DmxHandle handle, uint8_t *buffer, uint32_t count, uint32_t &received) override
    {
        received = 0;
        if (const FtStatus st = check(handle); st != FT_OK)
            return st;
        // A short read still succeeds: with 4 bytes queued and 8 asked for, received is 4.
        const auto n = static_cast<uint32_t>(std::min<size_t>(count, rx_.size()));
        std::copy_n(rx_.begin(), n, buffer);
        rx_.erase(rx_.begin(), rx_.begin() + n);
        received = n;
        return FT_OK;
    }
    FtStatus purge(DmxHandle handle, uint32_t mask) override
    {
        if (const FtStatus st = check(handle); st != FT_OK)
            return st;
        // Only the receive side has a queue to clear, since written bytes are not kept.
        if (mask & FT_PURGE_RX)
            rx_.clear();
        return FT_OK;
    }
    FtStatus getStatus(DmxHandle handle, uint32_t &rxQueue, uint32_t &txQueue, uint32_t &eventStatus) override
    {
        if (const FtStatus st = check(handle); st != FT_OK)
            return st;
        // 0xFF is set aside for the failure, which leaves the three outputs untouched; 0x80
        // reports 512 bytes waiting to be sent.
        const uint8_t b = in_.byte();
        if (b == 0xFF)
            return FT_IO_ERROR;
        rxQueue = static_cast<uint32_t>(rx_.size());
        txQueue = uint32_t(b) * 4; // up to 1,020 bytes still queued
        eventStatus = 0;
        return FT_OK;
    }
    FtStatus close(DmxHandle handle) override
    {
        const FtStatus st = check(handle);
        open_ = false;
        return st;
    }
    FtStatus resetDevice(DmxHandle handle) override { return check(handle); }
    FtStatus eeUaSize(DmxHandle handle, uint32_t &size) override
    {
        if (const FtStatus st = check(handle); st != FT_OK)
            return st;
        // Low byte first, so 40 00 00 00 is an area of 64 bytes. All bits set means no EEPROM, and
        // areaSize_ then keeps its former value.
        const uint32_t v = in_.u32();
        if (v == 0xFFFFFFFF)
            return FT_EEPROM_NOT_PRESENT;
        size = v;
        areaSize_ = v;
        return FT_OK;
    }
    FtStatus eeUaRead(DmxHandle handle, uint8_t *buffer, uint32_t count, uint32_t &received) override
    {
        received = 0;
        if (const FtStatus st = check(handle); st != FT_OK)
            return st;
        const uint8_t n = in_.byte();
        if (n == 0xFF)
            return FT_EEPROM_READ_FAILED;
        // Capped at count so that the copy cannot overrun the caller's buffer. Bytes announced
        // beyond the cap stay in the input and feed the next call.
        const QByteArray area = in_.take(std::min<uint32_t>(n, count));
        std::copy(area.begin(), area.end(), buffer);
        received = static_cast<uint32_t>(area.size());
        return FT_OK;
    }
    // Checks the length only and drops the data, so a later eeUaRead does not return it. Until
    // eeUaSize has succeeded the limit is 0, and any non-empty write is refused.
    FtStatus eeUaWrite(DmxHandle handle, const uint8_t *, uint32_t count) override
    {
        if (const FtStatus st = check(handle); st != FT_OK)
            return st;
        return count > areaSize_ ? FT_INVALID_PARAMETER : FT_OK;
    }

private:
    FtStatus check(DmxHandle handle) const { return open_ && handle == kHandle ? FT_OK : FT_INVALID_HANDLE; }

    // Borrowed: the reader must outlive this port.
    InputReader &in_;
    std::deque<uint8_t> rx_;
    uint32_t areaSize_ = 0;
    bool open_ = false;
};

} // namespace

int dongle(const uint8_t *data, size_t size)
{
    prepareOnce();
    InputReader input(data, size);
    auto port = std::make_unique<ScriptedInterface>(input);
    installDmxPort(std::move(port));
    {
        // The inner scope destroys the driver while the scripted port is still installed.
        clsBrevaneDongle d;
        // The result is not looked at: after a refused open, the calls below still run, against a
        // port that rejects every handle.
        d.openPort(0);
        const QString serial = d.dmxReadSerialNumber();
        if (serial.size() > 10)
            fail("dongle", QStringLiteral("a serial number of %1 characters").arg(serial.size()));
        (void)d.getSizeOfUserMemory();
        // The result "-1" is exempt from the universe check; with any other, a universe below 1 is
        // a finding.
        const QString universe = d.readUserMemory();
        if (universe != QLatin1String("-1") && d.myUniverseNumber < 1)
            fail("dongle", QStringLiteral("the user area gave universe %1").arg(d.myUniverseNumber));
        (void)d.writeToUserMemory(universe);
        d.getMyConfigurationSettings();
        (void)d.setMyConfigurationData();
        // The levels stay zero, because the input scripts the interface's side and not what the
        // desk sends.
        std::array<int32_t, clsBrevaneDongle::kSlots> levels {};
        for (int i = 0; i < 4; ++i)
            (void)d.sendDmxData(std::span<const int32_t, clsBrevaneDongle::kSlots>(levels));
        d.purgeData();
        d.closeUSB();
    }
    // The stand-in the desk has until the program installs the real port.
    installDmxPort(nullptr);
    return 0;
}

} // namespace quill::fuzz

QUILL_FUZZ_TARGET(dongle)
