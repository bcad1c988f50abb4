/*
 * Stands in for the Art-Net output by writing down each call instead of sending anything. Levels
 * gather in a pending list until a flush moves them, with its flags, into the flush history, and a
 * helper turns such a flush into a table of levels.
 */
#include "support/FakeArtNetOutput.h"

namespace quill::test {

int16_t FakeArtNetOutput::ArtNetInit(const QString &destination)
{
    destinations << destination;
    // A refused start is still recorded as a destination but does not set running.
    if (artNetInitSucceeded(initResult))
        running = true;
    return initResult;
}

void FakeArtNetOutput::ArtNetSetTxPipeUniverse(int32_t pipe, uint8_t universe)
{
    pipeRoutes.emplace_back(pipe, universe);
}

void FakeArtNetOutput::ArtNetClearDataBuffer(uint8_t universe)
{
    clearedUniverses.push_back(universe);
}

void FakeArtNetOutput::ArtNetSetTxData(int32_t slot, int32_t level)
{
    pending.emplace_back(slot, level);
}

int32_t FakeArtNetOutput::ArtNetReadWrite(int32_t flags)
{
    // As many packets as blocks of 512 slots were touched, as the real output sends.
    std::vector<bool> blocks(kArtNetMaxUniverses, false);
    int32_t packets = 0;
    for (const auto &entry : pending) {
        const int32_t block = entry.first / kArtNetUniverseSlots;
        // Slots 0, 511 and 512 fall in blocks 0, 0 and 1, giving 2 packets. The sign test is
        // needed because -5 / 512 truncates to block 0.
        if (entry.first >= 0 && block < kArtNetMaxUniverses && !blocks[static_cast<size_t>(block)]) {
            blocks[static_cast<size_t>(block)] = true;
            ++packets;
        }
    }
    flushes.push_back({flags, std::move(pending)});
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    pending.clear();
    return running ? packets : 0;
}

void FakeArtNetOutput::ArtNetEnd()
{
    ++ends;
    running = false;
}

std::vector<int32_t> FakeArtNetOutput::levels(const Flush &flush, int32_t count)
{
    std::vector<int32_t> out(static_cast<size_t>(count), 0);
    // Entries are in call order, so a later level for the same slot overwrites the earlier one.
    for (const auto &[slot, level] : flush.data) {
        if (slot >= 0 && slot < count)
            out[static_cast<size_t>(slot)] = level;
    }
    return out;
}

} // namespace quill::test
