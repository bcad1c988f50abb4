#pragma once

#include "engine/model/OutputFrame.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quill {

class clsBrevaneDongle;
class DmxOutputs;
class OutputSender;
struct DeskState;

// The DMX output step: once per output tick it sends the live levels to every USB-DMX
// interface (one universe each) and to Art-Net, then remembers them as the previous
// levels. It runs on the GUI thread inside the tick and allocates nothing: one frame
// buffer serves every interface in turn. While a sender runs, the step hands it a copy of
// the levels instead, and the sender's thread sends them at its own instants.
//
// Every tick sends a frame, moved or not: receivers may count on one every interval. What
// a tick where nothing moved leaves out is the copy: the step compares the levels, the
// invert flags and the channel count with those of the last tick (one block comparison)
// and numbers each new set of them (levelsVersion); a frame that holds the levels of that
// number already goes out as it is.
class OutputStep {
public:
    static constexpr int32_t kUniverseSlots = 512;

    // The universe an interface set to universe actually sends while channelCount
    // channels are in use: lowered to the highest universe in use, and at least 1.
    static int32_t universeInUse(int32_t universe, int32_t channelCount);

    // One step over the desk's tables and outputs. An interface that reports a failure
    // inside it is passed by from then on; the interfaces after it are still served.
    void run(DeskState &d, DmxOutputs &outputs);

    // Slots 1..512 of the frame last built on the GUI thread (slot 0 unused).
    const UsbFrameBuffer &usbFrameBuffer() const { return usbFrameBuffer_; }

    // The sender the levels go to while it runs; nullptr (the default): the step sends.
    void setSender(OutputSender *sender) { sender_ = sender; }
    OutputSender *sender() const { return sender_; }

    // The number of the levels the last step sent: it goes up by one on every step whose
    // levels, invert flags or channel count differ from the step before; 0 before any.
    uint64_t levelsVersion() const { return levelsVersion_; }

private:
    // Whether the levels to send differ from the last step's; remembers them when they do.
    bool levelsMoved(const DeskState &d, int32_t channels);

    OutputSender *sender_ = nullptr;
    uint64_t levelsVersion_ = 0;
    // The step's own frame holds the levels of this number.
    uint64_t frameVersion_ = 0;
    // The live levels and invert flags of channels 1..lastChannels_ at the last step.
    std::vector<int32_t> lastLevels_;
    std::vector<char> lastInvert_;
    int32_t lastChannels_ = -1;
    // The write stamps of the level and invert tables at the last compare: while neither
    // table was written since, nothing moved and nothing is compared.
    uint64_t levelsStamp_ = 0;
    uint64_t invertStamp_ = 0;
    // The levels of the tick, as the step sends them itself.
    OutputFrame frame_;
    UsbFrameBuffer usbFrameBuffer_ {};
};

// Hands one 512-slot frame (slots 1..512) to an interface.
void sendFrame(clsBrevaneDongle &interface, const int32_t *slots1to512);

} // namespace quill
