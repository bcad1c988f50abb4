#include "support/FakeDmxPort.h"

#include <algorithm>

namespace quill::test {

std::vector<QByteArray> FakeDmxPort::Interface::frames() const
{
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
    interfaces_.push_back(std::make_unique<Interface>());
    return *interfaces_.back();
}

FakeDmxPort::Interface *FakeDmxPort::byHandle(DmxHandle handle)
{
    auto it = handles_.find(handle);
    return it == handles_.end() ? nullptr : it->second;
}

FtStatus FakeDmxPort::lookUp(DmxHandle handle, Interface *&iface)
{
    iface = byHandle(handle);
    if (!iface)
        return FT_INVALID_HANDLE;
    return iface->attached ? FT_OK : FT_IO_ERROR;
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
    if (target->isOpen)
        return FT_DEVICE_NOT_OPENED;
    target->isOpen = true;
    ++target->opens;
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
    if (st != FT_OK) {
        if (i)
            ++i->failedWrites;
        return st;
    }
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(count));
    i->writes.push_back(bytes);
    written = count;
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
    // An interface with nothing to say is silent at once: the fake has no time-out to wait.
    while (received < count && !i->input.empty()) {
        buffer[received++] = i->input.front();
        i->input.pop_front();
    }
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
    rxQueue = static_cast<uint32_t>(i->input.size());
    txQueue = i->txQueue;
    eventStatus = i->eventStatus;
    return i->getStatusResult;
}

FtStatus FakeDmxPort::close(DmxHandle handle)
{
    Interface *i = byHandle(handle);
    if (!i)
        return FT_INVALID_HANDLE;
    i->calls << QStringLiteral("close");
    // The handle goes even when the cable was pulled, as the library releases it then too.
    handles_.erase(handle);
    i->isOpen = false;
    ++i->closes;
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
    if (count > static_cast<uint32_t>(i->userArea.size()))
        return FT_INVALID_PARAMETER;
    std::copy_n(data, count, i->userArea.data());
    return FT_OK;
}

} // namespace quill::test
