#pragma once

#include "platform/model/DmxPort.h"
#include "support/ManualClock.h"

#include <QByteArray>
#include <QStringList>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace quill::test {

// Bytes written as numbers, as the interfaces' exchanges are given.
inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}

// A set of USB-DMX interfaces in memory. Each interface records what the desk sends it,
// answers reads from a script and keeps a user area; switches make it fail the way a
// real one does (busy on open, input/output errors, a pulled cable).
class FakeDmxPort final : public DmxPort {
public:
    struct Interface {
        // --- set up by the test ---
        // Bytes readable at once, as if the interface had sent them already.
        std::deque<uint8_t> input;
        // A write equal to a key makes its reply readable after it (the interface
        // answering a query); a purge before the query therefore does not lose it.
        std::map<QByteArray, QByteArray> replies;
        // The EEPROM user area; its size is the size eeUaSize() reports.
        QByteArray userArea = QByteArray(16, '\0');
        FtStatus openStatus = FT_OK; // anything else: open() fails with it
        FtStatus writeStatus = FT_OK; // anything else: write() takes nothing and fails with it
        FtStatus getStatusResult = FT_OK; // what getStatus() answers (queues are still filled)
        FtStatus eepromStatus = FT_OK; // anything else: the user-area calls fail with it
        uint32_t txQueue = 0; // bytes getStatus() reports as not yet sent
        uint32_t eventStatus = 0;
        bool attached = true; // false: gone from the bus, calls on its handle fail with FT_IO_ERROR
        // Every read delivers babbleByte at once, however much was read before: an
        // interface that never falls silent.
        bool babbling = false;
        uint8_t babbleByte = 7;
        // Time on the fake's clock (setClock) that each read delivering bytes takes. A read
        // that delivers none always takes the port's read time-out, as a real one waits it.
        int64_t readDelayMs = 0;
        // Time on the fake's clock that each user-area read takes; one longer than the
        // port's read time-out fails with FT_EEPROM_READ_FAILED once that ran out.
        int64_t userAreaDelayMs = 0;

        // --- recorded ---
        std::vector<QByteArray> writes; // every write taken, in order
        std::vector<uint32_t> purges; // masks
        QStringList calls; // "open", "timeouts 100 100", "write 515", "read 1", "purge 3", ...
        uint32_t readTimeoutMs = 0;
        uint32_t writeTimeoutMs = 0;
        int failedWrites = 0;
        int opens = 0;
        int closes = 0;
        int resets = 0;
        int reads = 0; // read() calls on an open handle
        bool isOpen = false;

        // Writes of 515 bytes that start 0x02 0x00 0x02: the output frames.
        std::vector<QByteArray> frames() const;
        // Queues bytes as sent by the interface.
        void send(const QByteArray &bytes);
    };

    // Adds an interface at the end of the bus; the reference stays valid for the life
    // of the fake.
    Interface &addInterface();
    // The n-th interface added (0-based), attached or not.
    Interface &interface(int n) { return *interfaces_.at(static_cast<size_t>(n)); }
    int interfaceCount() const { return static_cast<int>(interfaces_.size()); }
    // The interface a handle belongs to, or nullptr for 0 or a closed handle.
    Interface *byHandle(DmxHandle handle);
    // The clock the reads' waits are counted on (none: reads take no time). Not owned.
    void setClock(ManualClock *clock) { clock_ = clock; }
    // Pulls the n-th interface's cable (calls on its handle fail from now on) or plugs it
    // back in (it can be opened again; a handle from before stays dead, as on the bus).
    void unplug(int n);
    void plugIn(int n);

    int32_t deviceCount() override;
    FtStatus open(int32_t deviceIndex, DmxHandle &handle) override;
    FtStatus setTimeouts(DmxHandle handle, uint32_t readTimeoutMs, uint32_t writeTimeoutMs) override;
    FtStatus write(DmxHandle handle, const uint8_t *data, uint32_t count, uint32_t &written) override;
    FtStatus read(DmxHandle handle, uint8_t *buffer, uint32_t count, uint32_t &received) override;
    FtStatus purge(DmxHandle handle, uint32_t mask) override;
    FtStatus getStatus(
        DmxHandle handle, uint32_t &rxQueue, uint32_t &txQueue, uint32_t &eventStatus) override;
    FtStatus close(DmxHandle handle) override;
    FtStatus resetDevice(DmxHandle handle) override;
    FtStatus eeUaSize(DmxHandle handle, uint32_t &size) override;
    FtStatus eeUaRead(DmxHandle handle, uint8_t *buffer, uint32_t count, uint32_t &received) override;
    FtStatus eeUaWrite(DmxHandle handle, const uint8_t *data, uint32_t count) override;

private:
    // The interface of an open handle and the status a call on it gets: FT_OK, or
    // FT_INVALID_HANDLE / FT_IO_ERROR with iface set as far as it is known.
    FtStatus lookUp(DmxHandle handle, Interface *&iface);

    std::vector<std::unique_ptr<Interface>> interfaces_;
    // Spends ms on the fake's clock.
    void wait(int64_t ms);

    std::map<DmxHandle, Interface *> handles_;
    // Handles of a device that was pulled out since they were opened.
    std::set<DmxHandle> deadHandles_;
    DmxHandle nextHandle_ = 0x100;
    ManualClock *clock_ = nullptr;
};

} // namespace quill::test
