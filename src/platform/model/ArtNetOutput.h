#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace quill {

// The Art-Net kit's results for a successful ArtNetInit; any other result means that
// Art-Net output did not start.
inline constexpr int16_t kArtNetInitStarted = 261;
inline constexpr int16_t kArtNetInitStartedAlready = -16;
inline bool artNetInitSucceeded(int16_t result)
{
    return result == kArtNetInitStarted || result == kArtNetInitStartedAlready;
}

inline constexpr uint16_t kArtNetUdpPort = 6454;
inline constexpr int32_t kArtNetUniverseSlots = 512;
// Transmit slots are 16-bit on the desk's side: 64 universes of 512.
inline constexpr int32_t kArtNetMaxSlots = 32768;
inline constexpr int32_t kArtNetMaxUniverses = kArtNetMaxSlots / kArtNetUniverseSlots;
// How often a universe whose levels have not changed goes out again: Art-Net 4 asks for
// a universe that is not changing at least every 4 s and recommends 0.8 to 1 s. 0 sends
// every universe in use at every flush.
inline constexpr int32_t kArtNetKeepAliveMs = 1000;
inline constexpr int32_t kArtNetLongestKeepAliveMs = 4000;

// Art-Net output with the calls of the kit the desk was written against. The desk hands
// over every channel as a slot counted from 0 across its universes (slot 512 is channel 1
// of desk universe 2) and then flushes; each block of 512 slots goes out as its own
// Art-Net universe, block b as the universe routed to pipe 0 plus b. Calls come one at a
// time, from the GUI thread or the output sender's, under the outputs' device lock
// (engine/model/DmxOutputs.h), and none waits for the network.
class ArtNetOutput {
public:
    virtual ~ArtNetOutput() = default;

    // Starts output to the destination, an IPv4 address in dotted text (a broadcast
    // address such as "2.255.255.255" or a single node). Returns kArtNetInitStarted, or
    // 0 when the text is not such an address or no socket could be opened. Calling it
    // again while running changes the destination.
    virtual int16_t ArtNetInit(const QString &destination) = 0;
    // Routes a transmit pipe to an Art-Net universe (the low byte of the port address).
    virtual void ArtNetSetTxPipeUniverse(int32_t pipe, uint8_t universe) = 0;
    // Sets the slots of the block that goes out as that universe to 0 and stops sending
    // it until a slot of it is set again.
    virtual void ArtNetClearDataBuffer(uint8_t universe) = 0;
    // Stores a level for a slot; levels outside 0..255 are clamped, slots outside
    // 0..32767 are ignored. Nothing is sent yet.
    virtual void ArtNetSetTxData(int32_t slot, int32_t level) = 0;
    // Stores the levels of count slots from firstSlot on (levels[i] for slot firstSlot + i)
    // as ArtNetSetTxData would one after another: how the output step hands over a frame.
    // Each level is clamped into 0..255 before it is stored.
    virtual void ArtNetSetTxDataRange(int32_t firstSlot, const int32_t *levels, int32_t count);
    // Sends one ArtDmx packet per block that has had a slot set; flags is the kit's
    // -1 (send). Returns the number of packets handed to the network.
    virtual int32_t ArtNetReadWrite(int32_t flags) = 0;
    // How long a block whose levels and length are those it last went out with waits
    // before it goes out again, in milliseconds (0: every flush sends every block in use).
    // A changed block always goes out at the next flush.
    virtual void setKeepAliveMs(int32_t) { }
    // The keep-alive it keeps; 0 for an output that sends every block at every flush.
    virtual int32_t keepAlive() const { return 0; }
    // In how many milliseconds a flush of the same levels would next send a block for its
    // keep-alive: 0 when one would go now, -1 when the output cannot tell (no keep-alive,
    // not running, no block in use). A sender that flushes only now and then flushes then.
    virtual int32_t keepAliveDueMs() const { return -1; }
    // Stops output and forgets the stored levels.
    virtual void ArtNetEnd() = 0;

    // Packets that could not be handed to the network since the output was created.
    virtual int64_t failedSends() const = 0;
};

// The Art-Net output in use. Until the program installs the UDP one (UdpArtNetOutput.h)
// this is an output that never starts (ArtNetInit answers 0), so nothing but the program
// sends Art-Net.
ArtNetOutput &artNetOutput();
void installArtNetOutput(std::unique_ptr<ArtNetOutput> output);

} // namespace quill
