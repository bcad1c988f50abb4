/*
 * Gives callers one shared PlaybackSteps object that answers reads with zero or false and drops
 * writes, so code without playbacks can call it without a null check.
 */
#include "cuelist/PlaybackSteps.h"

namespace quill {
namespace {

class NoPlaybacks final : public PlaybackSteps {
public:
    int32_t getMaxSteps(int32_t) const override { return 0; }
    void setMaxStepsValue(int32_t, int32_t) override { }
    bool getChaserFlag(int32_t) const override { return false; }
    void recieveChaserValueData(int32_t, int32_t, int32_t, int32_t) override { }
    int32_t sendChaserValueFromPlayback(int32_t, int32_t, int32_t) override { return 0; }
};

} // namespace

PlaybackSteps &noPlaybackSteps()
{
    static NoPlaybacks none;
    return none;
}

} // namespace quill
