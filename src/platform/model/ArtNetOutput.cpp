#include "platform/model/ArtNetOutput.h"

#include "platform/model/ServiceSlot.h"

#include <algorithm>

namespace quill {

void ArtNetOutput::ArtNetSetTxDataRange(int32_t firstSlot, const int32_t *levels, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        ArtNetSetTxData(firstSlot + i, std::clamp(levels[i], 0, 255));
}

namespace {

// Never starts: what every process has until the program installs the UDP output, so
// that a test cannot reach the network by forgetting its fake.
class NoArtNetOutput final : public ArtNetOutput {
public:
    int16_t ArtNetInit(const QString &) override { return 0; }
    void ArtNetSetTxPipeUniverse(int32_t, uint8_t) override { }
    void ArtNetClearDataBuffer(uint8_t) override { }
    void ArtNetSetTxData(int32_t, int32_t) override { }
    int32_t ArtNetReadWrite(int32_t) override { return 0; }
    void ArtNetEnd() override { }
    int64_t failedSends() const override { return 0; }
};

std::unique_ptr<ArtNetOutput> makeNoArtNetOutput()
{
    return std::make_unique<NoArtNetOutput>();
}

ServiceSlot<ArtNetOutput> &artNetSlot()
{
    static ServiceSlot<ArtNetOutput> s(&makeNoArtNetOutput);
    return s;
}

} // namespace

ArtNetOutput &artNetOutput()
{
    return artNetSlot().get();
}

void installArtNetOutput(std::unique_ptr<ArtNetOutput> output)
{
    artNetSlot().install(std::move(output));
}

} // namespace quill
