#pragma once

#include "platform/model/ArtNetOutput.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace quill::test {

// Records what the desk hands to Art-Net, without a network. Levels are kept as given,
// before any clamping, so a test sees exactly what the desk passed.
class FakeArtNetOutput final : public ArtNetOutput {
public:
    struct Flush {
        int32_t flags = 0;
        // (slot, level) in the order they were set since the previous flush.
        std::vector<std::pair<int32_t, int32_t>> data;
    };

    // --- set up by the test ---
    int16_t initResult = kArtNetInitStarted;
    int64_t failedSendCount = 0;

    // --- recorded ---
    QStringList destinations; // every ArtNetInit, in order
    std::vector<std::pair<int32_t, int32_t>> pipeRoutes; // (pipe, universe)
    std::vector<int32_t> clearedUniverses;
    std::vector<std::pair<int32_t, int32_t>> pending; // set since the last flush
    std::vector<Flush> flushes;
    int ends = 0;
    bool running = false;
    int32_t keepAliveMs = -1; // -1: never set

    int16_t ArtNetInit(const QString &destination) override;
    void ArtNetSetTxPipeUniverse(int32_t pipe, uint8_t universe) override;
    void ArtNetClearDataBuffer(uint8_t universe) override;
    void ArtNetSetTxData(int32_t slot, int32_t level) override;
    int32_t ArtNetReadWrite(int32_t flags) override;
    void ArtNetEnd() override;
    void setKeepAliveMs(int32_t ms) override { keepAliveMs = ms; }
    int32_t keepAlive() const override { return keepAliveMs > 0 ? keepAliveMs : 0; }
    int64_t failedSends() const override { return failedSendCount; }

    // The level last set for each slot 0..count-1 in a flush (0 where none was set).
    static std::vector<int32_t> levels(const Flush &flush, int32_t count);
};

} // namespace quill::test
