#include "engine/model/clsBrevaneDongle.h"

#include "core/BasicNumbers.h"
#include "engine/model/DmxOutputs.h"
#include "platform/model/Clock.h"
#include "platform/model/DialogService.h"

#include <algorithm>
#include <limits>

namespace quill {
namespace {

constexpr uint32_t kTimeoutMs = 100;
constexpr uint32_t kPurgeBoth = FT_PURGE_RX | FT_PURGE_TX;
constexpr uint8_t kSerialCommand = 0x04;
constexpr int kSerialPreambleSize = 256;
constexpr int kSerialLength = 10;
constexpr int kInitialiseBytes = 10;
constexpr uint32_t kFullTransmitQueue = 512;
constexpr uint32_t kPurgeThreshold = 515;

inline uint8_t slotByte(int32_t level)
{
    return level >= 1 && level <= 255 ? static_cast<uint8_t>(level) : 0;
}

} // namespace

// The reads of one exchange share one time budget on the desk's clock. The first read
// waits at most firstWaitMs for the interface to start (its answer to a query), each further
// one at most kReplyGapMs (the bytes of one reply come together), and none longer than what
// is left of the budget: a silent interface ends the exchange after one short wait, and one
// that keeps talking is cut off when the budget is spent. The port's own time-out comes
// back after.
class clsBrevaneDongle::ReadWindow {
public:
    ReadWindow(DmxHandle port, int64_t firstWaitMs)
        : port_(port)
        , deadline_(clock().elapsedMs() + kExchangeBudgetMs)
        , nextWaitMs_(firstWaitMs)
    {
    }
    ~ReadWindow()
    {
        if (timeoutMs_ != kTimeoutMs)
            dmxPort().setTimeouts(port_, kTimeoutMs, kTimeoutMs);
    }
    ReadWindow(const ReadWindow &) = delete;
    ReadWindow &operator=(const ReadWindow &) = delete;

    // Whether another read may start now; sets its time-out.
    bool admit()
    {
        const int64_t left = deadline_ - clock().elapsedMs();
        if (left <= 0) {
            expired_ = true;
            return false;
        }
        const auto wait = static_cast<uint32_t>(std::min(left, nextWaitMs_));
        nextWaitMs_ = kReplyGapMs;
        if (wait != timeoutMs_) {
            timeoutMs_ = wait;
            dmxPort().setTimeouts(port_, timeoutMs_, kTimeoutMs);
        }
        return true;
    }
    // The time ran out before the interface fell silent.
    bool expired() const { return expired_; }

private:
    DmxHandle port_;
    int64_t deadline_;
    int64_t nextWaitMs_;
    uint32_t timeoutMs_ = kTimeoutMs;
    bool expired_ = false;
};

clsBrevaneDongle::clsBrevaneDongle()
{
    frame_[0] = 0x02;
    frame_[1] = kSlots & 0xFF; // the count, low byte first
    frame_[2] = kSlots >> 8;
}

clsBrevaneDongle::~clsBrevaneDongle()
{
    Class_Terminate();
}

uint32_t clsBrevaneDongle::writeBytes(const uint8_t *data, uint32_t count, FtStatus *status)
{
    uint32_t written = 0;
    const FtStatus st = dmxPort().write(myPortNumber, data, count, written);
    lastByteCount = written;
    if (status)
        *status = st;
    return written;
}

bool clsBrevaneDongle::readByte(uint8_t &byte)
{
    uint32_t received = 0;
    const FtStatus st = dmxPort().read(myPortNumber, &byte, 1, received);
    lastByteCount = received;
    return st == FT_OK && received == 1;
}

bool clsBrevaneDongle::readByte(uint8_t &byte, ReadWindow &window)
{
    return window.admit() && readByte(byte);
}

bool clsBrevaneDongle::drainInput(int limit)
{
    // Nothing is expected after the purge: a short wait tells a silent interface.
    ReadWindow window(myPortNumber, kReplyGapMs);
    uint8_t byte = 0;
    int taken = 0;
    while (readByte(byte, window)) {
        if (++taken > limit)
            return false;
    }
    return !window.expired();
}

int32_t clsBrevaneDongle::sendDmxData(std::span<const int32_t, kSlots> levels)
{
    const auto devices = dmxOutputs().lockDevices();
    if (myPortNumber == 0)
        return 0;
    for (int s = 0; s < kSlots; ++s)
        frame_[3 + static_cast<size_t>(s)] = slotByte(levels[static_cast<size_t>(s)]);

    uint32_t rx = 0, tx = 0, events = 0;
    if (dmxPort().getStatus(myPortNumber, rx, tx, events) == FT_IO_ERROR) {
        ++ioErrorCount;
        // The desk passes this interface by from now on and searches the interfaces again;
        // that replaces the object, so it is left to the desk for after the send.
        if (ioErrorCount > kIoErrorLimit && !outputFailed()) {
            outputFailed_.store(true, std::memory_order_relaxed);
            dmxOutputs().reportInterfaceFailure();
        }
    }
    if (tx >= kFullTransmitQueue)
        return 0;
    FtStatus st = FT_OK;
    writeBytes(frame_.data(), kFrameSize, &st);
    return st;
}

int32_t clsBrevaneDongle::sendDmxData(const int32_t *slots1to512)
{
    if (!slots1to512)
        return 0;
    return sendDmxData(std::span<const int32_t, kSlots>(slots1to512, kSlots));
}

int32_t clsBrevaneDongle::sendDmxData(const Table<int32_t> &levels)
{
    if (levels.upper() < kSlots)
        return 0;
    return sendDmxData(std::span<const int32_t, kSlots>(levels.data() + 1, kSlots));
}

QString clsBrevaneDongle::dmxReadSerialNumber()
{
    const auto devices = dmxOutputs().lockDevices();
    const std::array<uint8_t, kSerialPreambleSize> zeros {};
    writeBytes(zeros.data(), kSerialPreambleSize);
    dmxPort().purge(myPortNumber, kPurgeBoth);
    writeBytes(&kSerialCommand, 1);

    QString digits;
    uint8_t byte = 0;
    int taken = 0;
    bool cutOff = false;
    {
        ReadWindow window(myPortNumber, kExchangeBudgetMs);
        while (readByte(byte, window)) {
            digits += QString::number(byte);
            if (++taken >= kSerialReplyLimit) {
                cutOff = true;
                break;
            }
        }
        cutOff = cutOff || window.expired();
    }
    if (cutOff) {
        // The rest would otherwise be read as the answer to the next query.
        dmxPort().purge(myPortNumber, FT_PURGE_RX);
        answeredInTime_ = false;
    }
    mySerialNumber = digits.left(kSerialLength);
    return mySerialNumber;
}

int32_t clsBrevaneDongle::openPort(int32_t index)
{
    FtStatus status = FT_OK;
    bool drainFailed = false;
    {
        const auto devices = dmxOutputs().lockDevices();
        DmxHandle handle = 0;
        status = dmxPort().open(index, handle);
        if (status == FT_OK && handle != 0) {
            myPortNumber = handle;
            dongleEnabled = true;
            answeredInTime_ = true;
        }
        if (myPortNumber == 0)
            return status; // nothing to initialise: every call would fail on handle 0

        dmxPort().setTimeouts(myPortNumber, kTimeoutMs, kTimeoutMs);
        const uint8_t zero = 0;
        for (int i = 0; i < kInitialiseBytes; ++i)
            writeBytes(&zero, 1);
        dmxPort().purge(myPortNumber, kPurgeBoth);
        if (!drainInput(kOpenDrainLimit)) {
            answeredInTime_ = false;
            purgeData();
            drainFailed = true;
        }
    }
    // Outside the lock: the frames go on while the operator reads it.
    if (drainFailed)
        showMessage(QStringLiteral("Open Failed purging data, Please try again"));
    return status;
}

int32_t clsBrevaneDongle::getSizeOfUserMemory()
{
    const auto devices = dmxOutputs().lockDevices();
    uint32_t size = 0;
    if (dmxPort().eeUaSize(myPortNumber, size) != FT_OK)
        return -1;
    return static_cast<int32_t>(std::min<uint32_t>(size, std::numeric_limits<int32_t>::max()));
}

QString clsBrevaneDongle::readUserMemory()
{
    const auto devices = dmxOutputs().lockDevices();
    std::array<uint8_t, kUserAreaReadSize> area {};
    uint32_t received = 0;
    // One call, its transfers each cut short at the exchange's time. Only a read that failed
    // after taking all of it marks the interface too slow to be served: a healthy EEPROM
    // read is many small transfers and may well take longer in all than one exchange, and
    // skipping a working interface for that would leave its universe dark.
    FtStatus status = FT_OK;
    {
        ReadWindow window(myPortNumber, kExchangeBudgetMs);
        const int64_t start = clock().elapsedMs();
        window.admit();
        status = dmxPort().eeUaRead(myPortNumber, area.data(), kUserAreaReadSize, received);
        if (status != FT_OK && clock().elapsedMs() - start >= kExchangeBudgetMs)
            answeredInTime_ = false;
    }
    if (status != FT_OK)
        return QStringLiteral("-1");
    received = std::min<uint32_t>(received, kUserAreaReadSize);
    const QString text
        = QString::fromLatin1(reinterpret_cast<const char *>(area.data()), static_cast<qsizetype>(received));
    double number = basic::val(text);
    if (!(number > 0)) {
        myUniverseNumber = 1;
        return QStringLiteral("1");
    }
    // Sixteen digits can name more universes than a 32-bit number holds; the search lowers
    // any universe above the desk's last one anyway.
    number = std::min(number, static_cast<double>(std::numeric_limits<int32_t>::max()));
    myUniverseNumber = std::max<int32_t>(1, basic::clng(number));
    return QString::number(myUniverseNumber);
}

int32_t clsBrevaneDongle::writeToUserMemory(const QString &text)
{
    const auto devices = dmxOutputs().lockDevices();
    const int32_t size = getSizeOfUserMemory();
    const QByteArray bytes = text.toLatin1();
    const auto length = static_cast<int32_t>(bytes.size());
    if (length == 0 || size < length)
        return 0;
    QByteArray record = bytes;
    const int32_t cleared = std::min(size, static_cast<int32_t>(kUserAreaReadSize));
    if (record.size() < cleared)
        record.append(QByteArray(cleared - record.size(), '\0'));
    if (dmxPort().eeUaWrite(myPortNumber, reinterpret_cast<const uint8_t *>(record.constData()),
            static_cast<uint32_t>(record.size()))
        != FT_OK)
        return -1;
    return length;
}

void clsBrevaneDongle::Class_Terminate()
{
    const auto devices = dmxOutputs().lockDevices();
    if (myPortNumber != 0)
        dmxPort().close(myPortNumber);
    dongleEnabled = false;
    myPortNumber = 0;
}

void clsBrevaneDongle::closeUSB()
{
    Class_Terminate();
}

void clsBrevaneDongle::getMyConfigurationSettings()
{
    if (myPortNumber <= 0)
        openPort(0);
    readConfigurationReply();
}

void clsBrevaneDongle::readConfigurationReply()
{
    const auto devices = dmxOutputs().lockDevices();
    uint8_t byte = 0;
    {
        ReadWindow pending(myPortNumber, kReplyGapMs);
        for (int i = 0; i < kConfigurationReadLimit && readByte(byte, pending); ++i) { }
    }
    const uint8_t command = dmxTiming::kReadCommand;
    writeBytes(&command, 1);
    dmxTiming::ReplyRecord reply {};
    ReadWindow window(myPortNumber, kExchangeBudgetMs);
    for (int i = 0; i < kConfigurationReadLimit && readByte(byte, window); ++i) {
        if (static_cast<size_t>(i) < reply.size())
            reply[static_cast<size_t>(i)] = byte;
    }
    setTimingValues(dmxTiming::decode(reply));
}

bool clsBrevaneDongle::setMyConfigurationData()
{
    const auto devices = dmxOutputs().lockDevices();
    const auto record = dmxTiming::encode(timingValues());
    if (!record)
        return false;
    writeBytes(record->data(), static_cast<uint32_t>(record->size()));
    return true;
}

void clsBrevaneDongle::purgeData()
{
    const auto devices = dmxOutputs().lockDevices();
    uint32_t rx = 0, tx = 0, events = 0;
    dmxPort().getStatus(myPortNumber, rx, tx, events);
    if (rx > kPurgeThreshold)
        dmxPort().purge(myPortNumber, FT_PURGE_RX);
}

dmxTiming::Values clsBrevaneDongle::timingValues() const
{
    dmxTiming::Values v;
    v.doNotUseConfigData = doNotUseConfigData;
    v.startCode = myStartCode;
    v.breakToBreakTime = myBreakToBreakTime;
    v.breakTime = myBreakTime;
    v.markAfterBreak = myMarkAfterBreak;
    v.repeatDataTime = myRepeatDataTime;
    v.interByteDelay = myInterByteDelay;
    return v;
}

void clsBrevaneDongle::setTimingValues(const dmxTiming::Values &v)
{
    doNotUseConfigData = v.doNotUseConfigData;
    myStartCode = v.startCode;
    myBreakToBreakTime = v.breakToBreakTime;
    myBreakTime = v.breakTime;
    myMarkAfterBreak = v.markAfterBreak;
    myRepeatDataTime = v.repeatDataTime;
    myInterByteDelay = v.interByteDelay;
}

} // namespace quill
