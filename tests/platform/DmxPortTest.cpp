// The USB-DMX interface calls: the fake set the driver's tests stand on, and the libftdi
// set on a machine without an interface.
#include "platform/model/DmxPort.h"
#include "platform/FtdiDmxPort.h"
#include "support/FakeDmxPort.h"

#include <functional>
#include <gtest/gtest.h>

using namespace quill;
using test::FakeDmxPort;

namespace {

// Takes uint8_t so that values above 127, such as 0xAA, can be listed without a narrowing error;
// each is cast to char for the QByteArray.
QByteArray bytes(std::initializer_list<uint8_t> list)
{
    QByteArray out;
    for (uint8_t b : list)
        out.append(char(b));
    return out;
}

FtStatus writeBytes(DmxPort &port, DmxHandle h, const QByteArray &data, uint32_t *written = nullptr)
{
    // The count starts at 0, so a port that fails without setting it reads as having taken
    // nothing.
    uint32_t n = 0;
    const FtStatus st
        = port.write(h, reinterpret_cast<const uint8_t *>(data.constData()), uint32_t(data.size()), n);
    // Copied whatever the status was, so a test can check the count of a failed write too.
    if (written)
        *written = n;
    return st;
}

// Reads one byte at a time until the interface falls silent, as the driver does.
QByteArray drain(DmxPort &port, DmxHandle h)
{
    QByteArray out;
    // The bound ends the loop on an interface that answers every read, which would otherwise never
    // fall silent.
    for (int guard = 0; guard < 10000; ++guard) {
        uint8_t b = 0;
        uint32_t n = 0;
        // An error ends the loop just like silence does, so the result alone does not tell the two
        // apart.
        if (port.read(h, &b, 1, n) != FT_OK || n == 0)
            break;
        out.append(char(b));
    }
    return out;
}

// Every call that takes a handle, each answering its status.
const std::vector<std::pair<const char *, std::function<FtStatus(DmxPort &, DmxHandle)>>> &handleCalls()
{
    // Built on the first call and shared afterwards. The names label failures, but "close" is also
    // compared in the unplug test, which skips that entry; under another name it would run there,
    // answer FT_OK where an error is expected, and release the handle too early.
    static const std::vector<std::pair<const char *, std::function<FtStatus(DmxPort &, DmxHandle)>>> calls = {
        {"setTimeouts", [](DmxPort &p, DmxHandle h) { return p.setTimeouts(h, 100, 100); }},
        {"write", [](DmxPort &p, DmxHandle h) { return writeBytes(p, h, bytes({0})); }},
        {"read",
            [](DmxPort &p, DmxHandle h) {
                uint8_t b;
                uint32_t n;
                return p.read(h, &b, 1, n);
            }},
        {"purge", [](DmxPort &p, DmxHandle h) { return p.purge(h, FT_PURGE_RX | FT_PURGE_TX); }},
        {"getStatus",
            [](DmxPort &p, DmxHandle h) {
                uint32_t rx, tx, ev;
                return p.getStatus(h, rx, tx, ev);
            }},
        {"resetDevice", [](DmxPort &p, DmxHandle h) { return p.resetDevice(h); }},
        {"eeUaSize",
            [](DmxPort &p, DmxHandle h) {
                uint32_t s;
                return p.eeUaSize(h, s);
            }},
        {"eeUaRead",
            [](DmxPort &p, DmxHandle h) {
                uint8_t buf[16];
                uint32_t n;
                return p.eeUaRead(h, buf, 16, n);
            }},
        {"eeUaWrite",
            [](DmxPort &p, DmxHandle h) {
                const uint8_t d[] = {'1'};
                return p.eeUaWrite(h, d, 1);
            }},
        {"close", [](DmxPort &p, DmxHandle h) { return p.close(h); }},
    };
    return calls;
}

TEST(FakeDmxPortTest, OpensByIndexOnceAndReleasesOnClose)
{
    FakeDmxPort port;
    port.addInterface();
    port.addInterface();
    EXPECT_EQ(port.deviceCount(), 2);

    DmxHandle h0 = 0, h1 = 0, again = 0;
    ASSERT_EQ(port.open(0, h0), FT_OK);
    ASSERT_EQ(port.open(1, h1), FT_OK);
    EXPECT_NE(h0, 0);
    EXPECT_NE(h1, 0);
    EXPECT_NE(h0, h1);
    // The handle leads back to the interface of the index it was opened with, not merely to some
    // open one.
    EXPECT_EQ(port.byHandle(h1), &port.interface(1));

    // A device still held open cannot be opened again; an index past the last is no device.
    DmxHandle untouched = 77;
    EXPECT_EQ(port.open(0, untouched), FT_DEVICE_NOT_OPENED);
    EXPECT_EQ(port.open(2, untouched), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(port.open(-1, untouched), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(untouched, 77) << "a failed open leaves the handle as it was";

    // The first close releases the device, so the second finds the same handle no longer valid.
    EXPECT_EQ(port.close(h0), FT_OK);
    EXPECT_EQ(port.close(h0), FT_INVALID_HANDLE);
    ASSERT_EQ(port.open(0, again), FT_OK);
    EXPECT_NE(again, h0) << "a stale handle must not reach the reopened device";
    // Index 0 was tried three times, but the attempt while it was held open failed and is not
    // counted. Likewise the refused second close leaves closes at 1.
    EXPECT_EQ(port.interface(0).opens, 2);
    EXPECT_EQ(port.interface(0).closes, 1);
}

TEST(FakeDmxPortTest, RecordsEveryWriteAndPicksOutTheFrames)
{
    FakeDmxPort port;
    auto &dev = port.addInterface();
    DmxHandle h = 0;
    ASSERT_EQ(port.open(0, h), FT_OK);
    ASSERT_EQ(port.setTimeouts(h, 100, 100), FT_OK);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(writeBytes(port, h, bytes({0x00})), FT_OK);
    ASSERT_EQ(port.purge(h, FT_PURGE_RX | FT_PURGE_TX), FT_OK);

    // Three leading bytes and 512 slots make the 515 bytes checked below. Slot values are the slot
    // number modulo 256, so slot 255 holds 255 and slots 256 and 512 hold 0.
    QByteArray frame = bytes({0x02, 0x00, 0x02});
    for (int s = 1; s <= 512; ++s)
        frame.append(char(s % 256));
    uint32_t written = 0;
    ASSERT_EQ(writeBytes(port, h, frame, &written), FT_OK);
    EXPECT_EQ(written, 515u);

    EXPECT_EQ(dev.readTimeoutMs, 100u);
    EXPECT_EQ(dev.writeTimeoutMs, 100u);
    // Ten single zero bytes and the frame; the purge is not a write.
    ASSERT_EQ(dev.writes.size(), 11u);
    EXPECT_EQ(dev.writes.front(), bytes({0x00}));
    // The one-byte writes are left out, so only the 515-byte write counts as a frame.
    ASSERT_EQ(dev.frames().size(), 1u);
    EXPECT_EQ(dev.frames()[0], frame);
    // Both queues are purged in one call, so there is a single entry holding the two flags
    // combined.
    EXPECT_EQ(dev.purges, std::vector<uint32_t> {3});
    // The log keeps the order of the calls: open at 0, time-outs at 1, the ten one-byte writes at
    // 2 to 11, which puts the purge at 12 and the frame at 13.
    EXPECT_EQ(dev.calls.mid(0, 3), (QStringList {"open", "timeouts 100 100", "write 1"}));
    EXPECT_EQ(dev.calls.mid(12, 2), (QStringList {"purge 3", "write 515"}));
}

TEST(FakeDmxPortTest, RepliesFollowTheirQueryAndSurviveTheDrainBeforeIt)
{
    FakeDmxPort port;
    auto &dev = port.addInterface();
    dev.send(bytes({0xAA, 0xBB})); // left over from before
    // A reply is keyed by the exact bytes of a write and is queued when that write arrives. The
    // 256 zeros below have no entry, so they bring no answer.
    dev.replies[bytes({0x04})] = bytes({7, 41, 200});
    dev.replies[bytes({0x08})] = bytes({0, 0, 0, 128, 0, 0, 0, 20});
    DmxHandle h = 0;
    ASSERT_EQ(port.open(0, h), FT_OK);

    uint32_t rx = 0, tx = 0, ev = 0;
    ASSERT_EQ(port.getStatus(h, rx, tx, ev), FT_OK);
    EXPECT_EQ(rx, 2u);

    // The serial-number query: zeros, a purge of both queues, then 0x04.
    ASSERT_EQ(writeBytes(port, h, QByteArray(256, '\0')), FT_OK);
    // The purge has to stand between the zeros and the query: without it the drain would begin
    // with 0xAA 0xBB, and after the query it would throw the reply away.
    ASSERT_EQ(port.purge(h, FT_PURGE_RX | FT_PURGE_TX), FT_OK);
    ASSERT_EQ(writeBytes(port, h, bytes({0x04})), FT_OK);
    EXPECT_EQ(drain(port, h), bytes({7, 41, 200}));

    // The timing query: pending input dropped first, then 0x08 and its reply.
    dev.send(bytes({1, 2, 3}));
    // Draining first keeps these three bytes from being read as the start of the timing reply.
    EXPECT_EQ(drain(port, h), bytes({1, 2, 3}));
    ASSERT_EQ(writeBytes(port, h, bytes({0x08})), FT_OK);
    EXPECT_EQ(drain(port, h), bytes({0, 0, 0, 128, 0, 0, 0, 20}));
    EXPECT_EQ(drain(port, h), QByteArray()) << "a silent interface reads no byte";

    // A longer read takes what is there.
    dev.send(bytes({5, 6}));
    uint8_t buf[4] = {};
    // Four bytes are asked for and two are waiting: the read still answers FT_OK, so a caller must
    // go by the count and not by the status.
    uint32_t n = 0;
    ASSERT_EQ(port.read(h, buf, 4, n), FT_OK);
    EXPECT_EQ(n, 2u);
}

TEST(FakeDmxPortTest, FailureSwitchesGiveTheStatusTheDriverTestsFor)
{
    // Both references are used after the second interface was added, so the fake has to keep its
    // interfaces in place as it grows.
    FakeDmxPort port;
    auto &busy = port.addInterface();
    auto &dev = port.addInterface();
    busy.openStatus = FT_DEVICE_NOT_OPENED;
    DmxHandle h = 0;
    EXPECT_EQ(port.open(0, h), FT_DEVICE_NOT_OPENED);
    EXPECT_EQ(h, 0);
    ASSERT_EQ(port.open(1, h), FT_OK);

    // Input/output errors on the status call, with the queue amounts still reported.
    dev.getStatusResult = FT_IO_ERROR;
    dev.txQueue = 512;
    uint32_t rx = 0, tx = 0, ev = 0;
    EXPECT_EQ(port.getStatus(h, rx, tx, ev), FT_IO_ERROR);
    EXPECT_EQ(tx, 512u);
    dev.getStatusResult = FT_OK;
    EXPECT_EQ(port.getStatus(h, rx, tx, ev), FT_OK);

    // A failing write takes nothing.
    dev.writeStatus = FT_IO_ERROR;
    // Starting at 99 shows that the count really is reported as 0 and not just left alone.
    uint32_t written = 99;
    EXPECT_EQ(writeBytes(port, h, bytes({0x02}), &written), FT_IO_ERROR);
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(dev.writes.empty());
    EXPECT_EQ(dev.failedWrites, 1);
    dev.writeStatus = FT_OK;

    // Pulling the cable: every call on the handle fails, the bus renumbers, close releases.
    dev.attached = false;
    // Only the detached interface leaves the count; the busy one is still attached although it
    // cannot be opened.
    EXPECT_EQ(port.deviceCount(), 1);
    for (const auto &[name, call] : handleCalls()) {
        if (std::string(name) == "close")
            continue;
        EXPECT_EQ(call(port, h), FT_IO_ERROR) << name;
    }
    // Close is the exception among the handle calls: it succeeds on a pulled device, so a caller
    // can always let go of its handle.
    EXPECT_EQ(port.close(h), FT_OK);
    DmxHandle h2 = 0;
    // With one interface left, the only index is 0, so index 1 is now past the end.
    EXPECT_EQ(port.open(1, h2), FT_DEVICE_NOT_FOUND);
}

TEST(FakeDmxPortTest, AnUnpluggedDeviceComesBackUnderANewHandleWhileTheOldOneStaysDead)
{
    FakeDmxPort port;
    port.addInterface();
    auto &dev = port.addInterface();
    DmxHandle old = 0;
    ASSERT_EQ(port.open(1, old), FT_OK);
    port.unplug(1);
    EXPECT_EQ(port.deviceCount(), 1);
    // The old handle is tried both while the device is away and after it is back, since plugging
    // in must not revive it.
    uint32_t rx = 0, tx = 0, ev = 0;
    EXPECT_EQ(port.getStatus(old, rx, tx, ev), FT_IO_ERROR);

    port.plugIn(1);
    EXPECT_EQ(port.deviceCount(), 2);
    EXPECT_EQ(port.getStatus(old, rx, tx, ev), FT_IO_ERROR) << "a handle from before the pull";
    DmxHandle fresh = 0;
    ASSERT_EQ(port.open(1, fresh), FT_OK);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(port.getStatus(fresh, rx, tx, ev), FT_OK);
    // Closing the dead handle leaves the device open under the new one.
    EXPECT_EQ(port.close(old), FT_OK);
    // The handles share one device, so closing the old one must not clear the open state that
    // belongs to the new one; the refused open below shows the same from outside.
    EXPECT_TRUE(dev.isOpen);
    DmxHandle again = 0;
    EXPECT_EQ(port.open(1, again), FT_DEVICE_NOT_OPENED);
}

TEST(FakeDmxPortTest, ReadsSpendTheirTimeOnTheTestClock)
{
    test::ManualClock clock;
    FakeDmxPort port;
    port.setClock(&clock);
    auto &dev = port.addInterface();
    DmxHandle h = 0;
    ASSERT_EQ(port.open(0, h), FT_OK);
    // The read time-out (30) differs from the write time-out (100), so the clock shows which of
    // them a read waits for.
    ASSERT_EQ(port.setTimeouts(h, 30, 100), FT_OK);
    uint8_t byte = 0;
    uint32_t n = 0;

    // A silent interface makes the read wait its time-out.
    ASSERT_EQ(port.read(h, &byte, 1, n), FT_OK);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(clock.elapsedMs(), 30);

    // A babbling one answers every read, each after its delay, and tells of a full queue.
    dev.babbling = true;
    dev.readDelayMs = 5;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(port.read(h, &byte, 1, n), FT_OK);
        EXPECT_EQ(n, 1u);
        EXPECT_EQ(byte, dev.babbleByte);
    }
    // 30 ms from the silent read and 3 x 5 ms from the babbling ones.
    EXPECT_EQ(clock.elapsedMs(), 45);
    uint32_t rx = 0, tx = 0, ev = 0;
    ASSERT_EQ(port.getStatus(h, rx, tx, ev), FT_OK);
    // More is reported waiting than a whole 515-byte frame, although only single bytes were read.
    EXPECT_GT(rx, 515u);
    // The silent read counts as well: one that timed out and three that were answered.
    EXPECT_EQ(dev.reads, 4);

    // A user-area read slower than the time-out fails once that ran out.
    uint8_t area[16] = {};
    dev.userAreaDelayMs = 10;
    EXPECT_EQ(port.eeUaRead(h, area, 16, n), FT_OK);
    EXPECT_EQ(clock.elapsedMs(), 55);
    dev.userAreaDelayMs = 500;
    EXPECT_EQ(port.eeUaRead(h, area, 16, n), FT_EEPROM_READ_FAILED);
    // The area read costs the smaller of its delay and the read time-out: 10 ms took the clock
    // from 45 to 55, and of the 500 ms only 30 pass, giving 85.
    EXPECT_EQ(clock.elapsedMs(), 85);
}

TEST(FakeDmxPortTest, UserAreaHoldsWhatWasWrittenWithinItsSize)
{
    FakeDmxPort port;
    auto &dev = port.addInterface();
    // Larger than the 16 bytes read below, so the size call and the read give different numbers.
    dev.userArea = QByteArray("0003            ", 16) + QByteArray(4, 'x'); // 20 bytes
    DmxHandle h = 0;
    ASSERT_EQ(port.open(0, h), FT_OK);

    uint32_t size = 0;
    ASSERT_EQ(port.eeUaSize(h, size), FT_OK);
    EXPECT_EQ(size, 20u);
    uint8_t buf[16] = {};
    uint32_t n = 0;
    ASSERT_EQ(port.eeUaRead(h, buf, 16, n), FT_OK);
    EXPECT_EQ(n, 16u);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(buf), 16), QByteArray("0003            ", 16));

    const uint8_t universe[] = {'0', '0', '1', '2'};
    // Writes start at the front of the area and replace only their own length: the four digits
    // change and the spaces behind them stay.
    ASSERT_EQ(port.eeUaWrite(h, universe, 4), FT_OK);
    EXPECT_EQ(dev.userArea.left(6), QByteArray("0012  "));
    // One byte more than the area's 20, the smallest write that must be refused.
    const QByteArray tooLong(21, '9');
    EXPECT_EQ(
        port.eeUaWrite(h, reinterpret_cast<const uint8_t *>(tooLong.constData()), 21), FT_INVALID_PARAMETER);
    EXPECT_EQ(dev.userArea.left(4), QByteArray("0012")) << "a refused write changes nothing";

    // A small area reads only what it holds.
    dev.userArea = QByteArray("5", 1);
    ASSERT_EQ(port.eeUaRead(h, buf, 16, n), FT_OK);
    EXPECT_EQ(n, 1u);

    // One switch fails all three user-area calls, and each hands back the status set here, the
    // write included.
    dev.eepromStatus = FT_EEPROM_READ_FAILED;
    EXPECT_EQ(port.eeUaSize(h, size), FT_EEPROM_READ_FAILED);
    EXPECT_EQ(port.eeUaRead(h, buf, 16, n), FT_EEPROM_READ_FAILED);
    // The count was 1 from the read before, so 0 shows that a failed read resets it.
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(port.eeUaWrite(h, universe, 4), FT_EEPROM_READ_FAILED);
}

// Both sets: no handle (0) or a handle that was never handed out reaches no device.
TEST(DmxPortTest, CallsWithoutAnOpenPortFailWithInvalidHandle)
{
    // The fake has a device attached but not opened, so the calls are refused for their handle and
    // not for want of a device.
    FakeDmxPort fake;
    fake.addInterface();
    std::unique_ptr<DmxPort> ftdi = makeFtdiDmxPort();
    // The cast gives both list entries the same pointer type, which the loop's initializer list
    // needs to deduce its element type.
    for (DmxPort *port : {static_cast<DmxPort *>(&fake), ftdi.get()}) {
        for (DmxHandle h : {DmxHandle(0), DmxHandle(12345)}) {
            for (const auto &[name, call] : handleCalls()) {
                EXPECT_EQ(call(*port, h), FT_INVALID_HANDLE) << name << " with handle " << h;
            }
        }
    }
    // Refused calls are not logged either, which shows that none of them got as far as the device.
    EXPECT_TRUE(fake.interface(0).calls.isEmpty());
}

TEST(DmxPortTest, LibftdiWithoutAnInterfaceCountsNoneAndOpenFails)
{
    std::unique_ptr<DmxPort> port = makeFtdiDmxPort();
    // Taken from the machine at run time, so the checks on out-of-range indexes hold with any
    // number of interfaces attached.
    const int32_t count = port->deviceCount();
    ASSERT_GE(count, 0);
    // One past the last attached interface is no device, whatever is plugged in here.
    DmxHandle h = 0;
    EXPECT_EQ(port->open(count, h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(port->open(-1, h), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(h, 0);
    // Skips only after the index checks above have run; the rest would try to open index 0, which
    // may be a real interface here.
    if (count > 0)
        GTEST_SKIP() << count << " interface(s) attached; the no-device case needs none";
    EXPECT_EQ(count, 0);
    EXPECT_EQ(port->open(0, h), FT_DEVICE_NOT_FOUND);
}

TEST(DmxPortTest, NoInterfaceReachableUntilTheProgramInstallsOne)
{
    // Clears whatever an earlier test installed. dmxPort() still returns a port then, one that
    // counts no devices.
    installDmxPort(nullptr);
    DmxHandle h = 0;
    EXPECT_EQ(dmxPort().deviceCount(), 0);
    EXPECT_EQ(dmxPort().open(0, h), FT_DEVICE_NOT_FOUND);

    auto fake = std::make_unique<FakeDmxPort>();
    fake->addInterface();
    // Ownership moves to the installed port, so the local pointer is empty from here on and the
    // test goes through dmxPort().
    installDmxPort(std::move(fake));
    EXPECT_EQ(dmxPort().deviceCount(), 1);
    EXPECT_EQ(dmxPort().open(0, h), FT_OK);
    // Takes the fake out again, so later tests in this process do not find its interface.
    installDmxPort(nullptr);
}

} // namespace
