#include "engine/DeskPlaybackSteps.h"

#include "engine/frmPlayBackManager.h"

namespace quill {
namespace {

class ManagerSteps final : public PlaybackSteps {
public:
    int32_t getMaxSteps(int32_t n) const override { return manager().getMaxSteps(n); }
    void setMaxStepsValue(int32_t n, int32_t steps) override { manager().setMaxStepsValue(n, steps); }
    bool getChaserFlag(int32_t n) const override { return manager().getChaserFlag(n); }
    void recieveChaserValueData(int32_t channel, int32_t step, int32_t value, int32_t n) override
    {
        // Playback numbers are 16-bit in the manager's tables; a wider one names none.
        if (n < INT16_MIN || n > INT16_MAX)
            return;
        manager().recieveChaserValueData(channel, step, value, static_cast<int16_t>(n));
    }
    int32_t sendChaserValueFromPlayback(int32_t channel, int32_t step, int32_t n) override
    {
        return manager().sendChaserValueFromPlayback(channel, step, n);
    }

private:
    static frmPlayBackManager &manager() { return frmPlayBackManager::instance(); }
};

} // namespace

PlaybackSteps &deskPlaybackSteps()
{
    static ManagerSteps steps;
    return steps;
}

} // namespace quill
