#pragma once

#include "platform/model/MidiOutput.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quill::test {

// Records every short message sent to the MIDI output.
class FakeMidiOutput final : public MidiOutput {
public:
    std::vector<std::array<uint8_t, 3>> messages;
    void sendShortMessage(uint8_t status, uint8_t data1, uint8_t data2) override
    {
        messages.push_back({status, data1, data2});
    }
};

} // namespace quill::test
