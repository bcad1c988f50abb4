#include "cuelist/model/PlaybackSteps.h"

namespace quill {

int32_t PlaybackSteps::returnCurrentStep(int32_t) const
{
    // The same 0 also means a playback before its first step, so callers cannot tell the two
    // apart.
    return 0;
}

void PlaybackSteps::pressRecord(int32_t, bool) { }
void PlaybackSteps::setSceneStringLong(int32_t, const QString &, int32_t) { }

QString PlaybackSteps::sceneString(int32_t, int32_t) const
{
    return {};
}

void PlaybackSteps::updateDisplayData(int32_t) { }
void PlaybackSteps::SendMefadeTimeFromMain(int32_t, bool) { }
void PlaybackSteps::playLoadedSequence(int32_t) { }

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
    // Built on the first call and kept until exit, so the returned reference stays valid; it holds
    // no state for callers to disturb.
    static NoPlaybacks none;
    return none;
}

} // namespace quill
