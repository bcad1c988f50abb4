#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quill {

class DmxOutputs;
struct DeskState;

// The levels of one output tick as they go out: channel c at levels[c - 1], already
// inverted where the channel is, and which outputs were on when the tick made them.
struct OutputFrame {
    std::vector<int32_t> levels;
    int32_t channels = 0;
    // Slots of a universe the USB frames carry (the desk's copy length in levels).
    int32_t copySlots = 512;
    bool usb = false;
    bool artNet = false;
    // Counts the hand-overs, from 1; 0 for a frame never filled.
    uint64_t tick = 0;
    // Which levels the frame holds, as the output step numbers them (OutputStep.h): a frame
    // that already holds the step's levels of now need not copy them again. 0: unknown.
    uint64_t levelsVersion = 0;
};

// Slots 1..512 of one USB frame (slot 0 unused), built for each interface in turn.
using UsbFrameBuffer = std::array<int32_t, 512 + 1>;

// Copies the first channels levels of the desk's tables into frame, inverting the inverted
// channels, with the outputs' switches as they stand. Grows frame only when the desk has
// more channels than it held before.
void captureOutputFrame(const DeskState &d, const DmxOutputs &outputs, int32_t channels, OutputFrame &frame);
// The outputs' switches alone, for a frame whose levels are those of now already.
void captureOutputSwitches(const DmxOutputs &outputs, OutputFrame &frame);

// Sends a frame: one 512-slot frame to every working USB-DMX interface (its universe lowered
// to the desk's last), every channel to Art-Net and its flush. The caller holds the outputs'
// device lock, or is the GUI thread while no sender runs. fromGuiThread: the GUI thread's own
// output step, which names the interface it serves and brackets the walk, so that a failure
// reported inside it is passed on after the tick.
void sendOutputFrame(const OutputFrame &frame, DmxOutputs &outputs, UsbFrameBuffer &usb, bool fromGuiThread);

} // namespace quill
