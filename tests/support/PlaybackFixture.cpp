#include "support/PlaybackFixture.h"

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "engine/frmPlayBackManager.h"

namespace quill::test {

void PlaybackFixture::SetUp()
{
    DeskFixture::SetUp();
    useChannels(512);
    setTickInterval(50);
}

void PlaybackFixture::useChannels(int32_t channels)
{
    tables::redimForMoreUniverses(desk(), channels);
}

void PlaybackFixture::patchChannels(
    int32_t first, int32_t last, const QString &attribute, bool fade, bool fadeOut)
{
    DeskState &d = desk();
    for (int32_t c = first; c <= last; ++c) {
        d.channelAttribute[c] = attribute;
        d.channelFade[c] = fade;
        d.channelFadeOut[c] = fadeOut;
    }
}

frmPlayBackControl &PlaybackFixture::makePlayback(int32_t number, int32_t steps)
{
    auto &manager = frmPlayBackManager::instance();
    manager.clkAddPlaybackControl(number, false, false, false);
    frmPlayBackControl *p = manager.playbackWithNumber(number);
    EXPECT_NE(p, nullptr);
    p->stepCount = steps;
    int32_t n = steps + 1;
    p->reDimForStepCount(0, n);
    return *p;
}

void PlaybackFixture::setLevels(
    frmPlayBackControl &p, int32_t step, std::initializer_list<std::pair<int32_t, int32_t>> levels)
{
    for (const auto &[channel, level] : levels)
        p.stepLevels(channel, step) = level;
}

void PlaybackFixture::own(frmPlayBackControl &p, int32_t first, int32_t last)
{
    for (int32_t c = first; c <= last; ++c) {
        desk().channelOwnerPlayback[c] = static_cast<int16_t>(p.myPlaybackNumber);
        p.channelInSequence[c] = true;
    }
}

void PlaybackFixture::setFadeTimes(frmPlayBackControl &p, float up, float down)
{
    for (int32_t s = 0; s <= p.stepFadeUpTimes.upper(); ++s) {
        p.stepFadeUpTimes[s] = p.activeFadeUpTimes[s] = up;
        p.stepFadeDownTimes[s] = p.activeFadeDownTimes[s] = down;
    }
}

void PlaybackFixture::setTickInterval(int32_t ms)
{
    frmPlayBackManager::instance().HiResTimer1.setInterval(ms);
}

void PlaybackFixture::tick(frmPlayBackControl &p, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        p.tmrPlayBackEvent_Timer();
}

} // namespace quill::test
