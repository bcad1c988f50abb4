/*
 * Simulates a bus of USB-DMX interfaces in memory. open() gives out a handle, and the other calls
 * on it go through lookUp(), except close(), which must also work on a pulled device. A call whose
 * handle is known is logged before its status is checked, so failed attempts appear in the log
 * too. Input comes from send(), directly or as the scripted reply to a write, and read() drains
 * it. Time passes only in read() and eeUaRead(), on the clock if one is set.
 */
#include "support/FakeDmxPort.h"

#include <algorithm>

namespace quill::test {

std::vector<QByteArray> FakeDmxPort::Interface::frames() const
{
    // The length is given because the second byte is zero: taken as a C string, the header would
    // end after its first byte.
    static const QByteArray head("\x02\x00\x02", 3);
    std::vector<QByteArray> out;
    for (const QByteArray &w : writes) {
        if (w.size() == 515 && w.startsWith(head))
            out.push_back(w);
    }
    return out;
}

void FakeDmxPort::Interface::send(const QByteArray &bytes)
{
    for (char c : bytes)
        input.push_back(static_cast<uint8_t>(c));
}

FakeDmxPort::Interface &FakeDmxPort::addInterface()
{
    // Held by pointer, so the references given out and the pointers in handles_ survive growth of
    // the vector.
    interfaces_.push_back(std::make_unique<Interface>());
    return *interfaces_.back();
}

FakeDmxPort::Interface *FakeDmxPort::byHandle(DmxHandle handle)
{
    auto it = handles_.find(handle);
    return it == handles_.end() ? nullptr : it->second;
}

void FakeDmxPort::unplug(int n)
{
    Interface &i = interface(n);
    i.attached = false;
    // A handle of the pulled device stays dead even once it is back, and the device,
    // plugged in again, opens afresh.
    for (const auto &[handle, owner] : handles_) {
        // Closed handles have left handles_ already, so deadHandles_ only gains handles that
        // close() can still remove.
        if (owner == &i)
            deadHandles_.insert(handle);
    }
    i.isOpen = false;
    i.input.clear();
}

void FakeDmxPort::plugIn(int n)
{
    interface(n).attached = true;
}

void FakeDmxPort::wait(int64_t ms)
{
    if (clock_ && ms > 0)
        clock_->advanceMs(ms);
}

FtStatus FakeDmxPort::lookUp(DmxHandle handle, Interface *&iface)
{
    iface = byHandle(handle);
    if (!iface)
        return FT_INVALID_HANDLE;
    // The attached flag alone would revive an old handle after plugIn(); deadHandles_ alone would
    // miss a test that clears the flag without unplug().
    return iface->attached && !deadHandles_.contains(handle) ? FT_OK : FT_IO_ERROR;
}

int32_t FakeDmxPort::deviceCount()
{
    return static_cast<int32_t>(
        std::count_if(interfaces_.begin(), interfaces_.end(), [](const auto &i) { return i->attached; }));
}

FtStatus FakeDmxPort::open(int32_t deviceIndex, DmxHandle &handle)
{
    // Indices count the attached interfaces only, as the bus numbers them.
    Interface *target = nullptr;
    int n = 0;
    for (const auto &i : interfaces_) {
        if (!i->attached)
            continue;
        // With the first of three interfaces unplugged, index 0 opens the second and index 2 finds
        // nothing. A negative index never matches.
        if (n++ == deviceIndex) {
            target = i.get();
            break;
        }
    }
    if (!target)
        return FT_DEVICE_NOT_FOUND;
    target->calls << QStringLiteral("open");
    if (target->openStatus != FT_OK)
        return target->openStatus;
    // One open handle per interface: a second open() fails until close() or unplug() clears
    // isOpen.
    if (target->isOpen)
        return FT_DEVICE_NOT_OPENED;
    target->isOpen = true;
    ++target->opens;
    // Numbers are not reused, so a new handle cannot match one still in deadHandles_.
    handle = nextHandle_++;
    handles_[handle] = target;
    return FT_OK;
}

FtStatus FakeDmxPort::setTimeouts(DmxHandle handle, uint32_t readTimeoutMs, uint32_t writeTimeoutMs)
{
    Interface *i = nullptr;
    const FtStatus st = lookUp(handle, i);
    if (i)
        i->calls << QStringLiteral("timeouts %1 %2").arg(readTimeoutMs).arg(writeTimeoutMs);
    if (st != FT_OK)
        return st;
    i->readTimeoutMs = readTimeoutMs;
    i->writeTimeoutMs = writeTimeoutMs;
    return FT_OK;
}

FtStatus FakeDmxPort::write(DmxHandle handle, const uint8_t *data, uint32_t count, uint32_t &written)
{
    written = 0;
    Interface *i = nullptr;
    FtStatus st = lookUp(handle, i);
    if (i)
        i->calls << QStringLiteral("write %1").arg(count);
    if (st == FT_OK && i->writeStatus != FT_OK)
        st = i->writeStatus;
    // Counts scripted failures and writes to a pulled device, but not unknown handles, which have
    // no interface to count on.
    if (st != FT_OK) {
        if (i)
            ++i->failedWrites;
        return st;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(count));
    i->writes.push_back(bytes);
    written = count;
    // The whole write must equal the key. The entry stays, so the same query is answered each
    // time, behind any input still queued.
    auto reply = i->replies.find(bytes);
    if (reply != i->replies.end())
        i->send(reply->second);
    return FT_OK;
}

FtStatus FakeDmxPort::read(DmxHandle handle, uint8_t *buffer, uint32_t count, uint32_t &received)
{
    received = 0;
    Interface *i = nullptr;
    const FtStatus st = lookUp(handle, i);
    if (i)
        i->calls << QStringLiteral("read %1").arg(count);
    if (st != FT_OK)
        return st;
    ++i->reads;
    // Filling the whole buffer keeps the loop below from running, so queued input stays untouched.
    if (i->babbling) {
        std::fill_n(buffer, count, i->babbleByte);
        received = count;
    }
    while (received < count && !i->input.empty()) {
        buffer[received++] = i->input.front();
        i->input.pop_front();
    }
    // A short read does not wait for the rest: asked for 5 bytes with 3 queued, it returns 3 and
    // costs readDelayMs, not the time-out.
    wait(received > 0 ? i->readDelayMs : static_cast<int64_t>(i->readTimeoutMs));
    return FT_OK;
}

FtStatus FakeDmxPort::purge(DmxHandle handle, uint32_t mask)
{
    Interface *i = nullptr;
    const FtStatus st = lookUp(handle, i);
    if (i)
        i->calls << QStringLiteral("purge %1").arg(mask);
    if (st != FT_OK)
        return st;
    i->purges.push_back(mask);
    if (mask & FT_PURGE_RX)
        i->input.clear();
    if (mask & FT_PURGE_TX)
        i->txQueue = 0;
    return FT_OK;
}

FtStatus FakeDmxPort::getStatus(DmxHandle handle, uint32_t &rxQueue, uint32_t &txQueue, uint32_t &eventStatus)
{
    rxQueue = txQueue = eventStatus = 0;
    Interface *i = nullptr;
    const FtStatus st = lookUp(handle, i);
    if (i)
        i->calls << QStringLiteral("status");
    if (st != FT_OK)
        return st;
    // A fixed count, so neither reading nor purging makes a babbling interface look silent.
    rxQueue = i->babbling ? 4096u : static_cast<uint32_t>(i->input.size());
    txQueue = i->txQueue;
    eventStatus = i->eventStatus;
    return i->getStatusResult;
}

FtStatus FakeDmxPort::close(DmxHandle handle)
{
    // lookUp() would report an I/O error for a pulled device, whose handle must still be released.
    // If 0x100 was pulled and the device reopened as 0x101, closing 0x100 leaves isOpen set.
    Interface *i = byHandle(handle);
    if (!i)
        return FT_INVALID_HANDLE;
    i->calls << QStringLiteral("close");
    // The handle goes even when the cable was pulled, as the library releases it then too.
    handles_.erase(handle);
    ++i->closes;
    // The handle of a device pulled since: the device may be open again under a new one.
    if (deadHandles_.erase(handle) == 0)
        i->isOpen = false;
    return FT_OK;
}

FtStatus FakeDmxPort::resetDevice(DmxHandle handle)
{
    Interface *i = nullptr;
    const FtStatus st = lookUp(handle, i);
    if (i)
        i->calls << QStringLiteral("reset");
    if (st != FT_OK)
        return st;
    // The handle, time-outs and user area survive a reset; only the queues are emptied.
    ++i->resets;
    i->input.clear();
    i->txQueue = 0;
    return FT_OK;
}

FtStatus FakeDmxPort::eeUaSize(DmxHandle handle, uint32_t &size)
{
    size = 0;
    Interface *i = nullptr;
    FtStatus st = lookUp(handle, i);
    if (i)
        i->calls << QStringLiteral("uasize");
    if (st == FT_OK)
        st = i->eepromStatus;
    if (st != FT_OK)
        return st;
    size = static_cast<uint32_t>(i->userArea.size());
    return FT_OK;
}

FtStatus FakeDmxPort::eeUaRead(DmxHandle handle, uint8_t *buffer, uint32_t count, uint32_t &received)
{
    received = 0;
    Interface *i = nullptr;
    FtStatus st = lookUp(handle, i);
    if (i)
        i->calls << QStringLiteral("uaread %1").arg(count);
    if (st == FT_OK)
        st = i->eepromStatus;
    if (st != FT_OK)
        return st;
    // A read that would take longer than the port's read time-out fails when it runs out.
    if (i->userAreaDelayMs > int64_t(i->readTimeoutMs)) {
        // With a delay of 300 and a time-out of 100, the clock moves 100 and the read fails; a
        // delay of exactly 100 still succeeds.
        wait(i->readTimeoutMs);
        return FT_EEPROM_READ_FAILED;
    }
    wait(i->userAreaDelayMs);
    // Asking for 64 bytes of a 16-byte area yields 16 and FT_OK.
    received = std::min(count, static_cast<uint32_t>(i->userArea.size()));
    std::copy_n(i->userArea.constData(), received, buffer);
    return FT_OK;
}

FtStatus FakeDmxPort::eeUaWrite(DmxHandle handle, const uint8_t *data, uint32_t count)
{
    Interface *i = nullptr;
    FtStatus st = lookUp(handle, i);
    if (i)
        i->calls << QStringLiteral("uawrite %1").arg(count);
    if (st == FT_OK)
        st = i->eepromStatus;
    if (st != FT_OK)
        return st;
    // Too long a write is refused whole; a shorter one replaces only the first bytes and leaves
    // the area's size alone.
    if (count > static_cast<uint32_t>(i->userArea.size()))
        return FT_INVALID_PARAMETER;
    std::copy_n(data, count, i->userArea.data());
    return FT_OK;
}

} // namespace quill::test
