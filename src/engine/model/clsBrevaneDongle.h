#pragma once

#include "core/Table.h"
#include "engine/model/DmxTiming.h"
#include "platform/model/DmxPort.h"

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <span>

namespace quill {

// One attached USB-DMX interface: it outputs one DMX512 universe and keeps its universe
// number in the user area of its FTDI EEPROM and its DMX timing in itself. It talks to the
// interface through dmxPort(), each exchange under the outputs' device lock (DmxOutputs.h):
// the output frame (no read at all) goes from the output step or from the output sender's
// thread, everything else from the GUI thread, and the lock keeps the two from meeting on
// the port. No dialog is shown while the lock is held. The exchanges that read (the drain
// of an open, the serial query, the user-area and timing reads) each get kExchangeBudgetMs
// on the desk's clock, with every read's time-out cut to fit: an interface that keeps
// talking or answers slowly costs the desk that long, never the byte limits times a read.
class clsBrevaneDongle {
public:
    static constexpr int kSlots = 512;
    static constexpr int kFrameSize = 3 + kSlots; // 0x02, count low, count high, levels
    // Pending bytes dropped when a port is opened; more means the interface is streaming
    // and the open is reported as failed.
    static constexpr int kOpenDrainLimit = 5001;
    // Each of the two loops of the timing read stops here.
    static constexpr int kConfigurationReadLimit = 3001;
    // The serial-number reply has no length of its own; an interface that keeps talking
    // must not hold the desk, and the first ten digits come from the first bytes anyway.
    static constexpr int kSerialReplyLimit = 256;
    // More I/O errors than this stop the output and have the interfaces searched again.
    static constexpr int kIoErrorLimit = 25;
    static constexpr int kUserAreaReadSize = 16;
    // The time one exchange may take, in ms: well under the shortest output tick (25 ms),
    // and what an interface has to start its answer to a query.
    static constexpr int64_t kExchangeBudgetMs = 20;
    // A pause this long (ms) within a reply ends it: the bytes of one reply come together.
    static constexpr int64_t kReplyGapMs = 5;

    clsBrevaneDongle();
    ~clsBrevaneDongle();
    clsBrevaneDongle(const clsBrevaneDongle &) = delete;
    clsBrevaneDongle &operator=(const clsBrevaneDongle &) = delete;

    // ---- timing configuration (µs unless noted) ----
    int32_t myInterByteDelay = 0;
    // Read from the interface and written back unchanged; shown nowhere.
    int32_t myRepeatDataTime = 0;
    // The interface ignores the stored values and uses the DMX standard timing.
    bool doNotUseConfigData = false;
    int32_t myBreakTime = 0;
    int32_t myMarkAfterBreak = 0;
    int32_t myBreakToBreakTime = 0;
    int32_t myStartCode = 0; // 0..255

    // At most 10 characters: the decimal numbers of the reply's bytes, run together.
    QString mySerialNumber;
    // The 1-based universe this interface outputs; 0 until it is read.
    int32_t myUniverseNumber = 0;
    // The D2XX handle of the open port; 0 = no port.
    DmxHandle myPortNumber = 0;
    // True after an open that delivered a handle, false after a close.
    bool dongleEnabled = false;

    // One output frame: levels[0] is slot 1. A level outside 1..255 goes out as 0. Returns
    // the write's status, 0 when nothing was sent (no port, or the interface still has 512
    // bytes or more queued: that frame is dropped rather than queued). Never blocks and
    // never shows a dialog: it runs inside the output tick. From the 26th I/O error of
    // this interface on, it reports the failure to dmxOutputs(), which switches the USB
    // output off; the desk searches the interfaces again once the send is over.
    int32_t sendDmxData(std::span<const int32_t, kSlots> levels);
    // The same with slots1to512 pointing at slot 1 of 512 levels (the output step's frame
    // buffer); nullptr sends nothing.
    int32_t sendDmxData(const int32_t *slots1to512);
    // The same with a 1-based table of at least 512 entries (slot s at index s).
    int32_t sendDmxData(const Table<int32_t> &levels);

    // Queries the serial number, stores it in mySerialNumber and returns it (empty when
    // the interface does not answer).
    QString dmxReadSerialNumber();
    // Opens the device with that 0-based index and initialises it; returns FT_Open's
    // status (0 = opened). A failed open keeps the handle and flag the object had.
    int32_t openPort(int32_t index);
    // Bytes in the EEPROM's user area, -1 when the query fails.
    int32_t getSizeOfUserMemory();
    // The universe number from the EEPROM user area as text: "1" when it holds no positive
    // number, "-1" when the read fails (myUniverseNumber then stays as it was).
    QString readUserMemory();
    // Writes text into the user area and returns its length; 0 when it is empty or longer
    // than the area, -1 when the write fails. The rest of the first 16 bytes is cleared in
    // the same write, so what an earlier, longer text left there cannot become part of the
    // number read back.
    int32_t writeToUserMemory(const QString &text);
    // Closes the port (when there is one); the object can be opened again.
    void Class_Terminate();
    void closeUSB();
    // Reads the timing configuration into the properties (opening device 0 first when the
    // object has no port). An interface that does not answer reads as the DMX standard.
    void getMyConfigurationSettings();
    // Writes the timing configuration from the properties. Returns false, sending nothing,
    // when a value does not fit its byte of the command.
    bool setMyConfigurationData();
    // Empties the receive queue when it holds more than one frame's worth of bytes.
    void purgeData();

    // False once the drain of the last open, the serial query or the user-area read since
    // ran out of its time or byte limit: the interface keeps talking or answers too slowly
    // and what was read from it cannot be trusted. An open starts it afresh.
    bool answeredInTime() const { return answeredInTime_; }
    // True once this interface reported more input/output errors than it may: the output
    // step passes it by until a search replaces it.
    bool outputFailed() const { return outputFailed_.load(std::memory_order_relaxed); }

    // The timing properties as one value set, and back.
    dmxTiming::Values timingValues() const;
    void setTimingValues(const dmxTiming::Values &values);

private:
    void readConfigurationReply();
    class ReadWindow;
    // One byte read with the port's time-out; false when none came.
    bool readByte(uint8_t &byte);
    // One byte read within window; false when none came or the window's time is up.
    bool readByte(uint8_t &byte, ReadWindow &window);
    // Reads and drops bytes until the interface is silent; false when more than limit came
    // or it did not fall silent within the exchange's time.
    bool drainInput(int limit);
    uint32_t writeBytes(const uint8_t *data, uint32_t count, FtStatus *status = nullptr);

    // Bytes the last read or write moved.
    uint32_t lastByteCount = 0;
    // FT_IO_ERROR results seen by sendDmxData, for the life of the object.
    int32_t ioErrorCount = 0;
    bool answeredInTime_ = true;
    // Set by the send, on whichever thread sends; read by the GUI thread without the lock.
    std::atomic<bool> outputFailed_ = false;
    // Built in place each tick: the output step must not allocate.
    std::array<uint8_t, kFrameSize> frame_ {};
};

} // namespace quill
