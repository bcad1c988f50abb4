#include "masters/model/GrandMaster.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "cuelist/model/PlaybackEngine.h"

#include <algorithm>

namespace quill {
namespace {

int32_t dmxLevel(double level)
{
    return static_cast<int32_t>(std::clamp(basic::roundHalfEven(level), 0.0, 255.0));
}

} // namespace

void GrandMaster::sizeTo(int32_t channels)
{
    if (myValuemem_.upper() != channels)
        myValuemem_.resize(channels);
    if (written_.upper() != channels)
        written_.resize(channels, -1);
}

void GrandMaster::setMyValuemem(int32_t value, int32_t channel, const DeskState &d)
{
    sizeTo(d.channelCount);
    if (channel >= 1 && channel <= d.channelCount)
        myValuemem_[channel] = value;
}

int32_t GrandMaster::myValuemem(int32_t channel) const
{
    return channel >= 1 && channel <= myValuemem_.upper() ? myValuemem_[channel] : 0;
}

double GrandMaster::factorOf(int32_t owner, const Playbacks &playbacks) const
{
    // A channel no playback owns is dimmed by the grand master alone.
    if (owner <= 0)
        return 1.0;
    return playbacks.levelFactor(owner).value_or(1.0);
}

void GrandMaster::takeBaseLevel(int32_t c, double master, const DeskState &d, const Playbacks &playbacks)
{
    const int32_t out = d.dmxLevels[c];
    // The output still holds what the grand master dimmed: the base level stands.
    if (written_[c] >= 0 && written_[c] == out)
        return;
    const int32_t owner = d.channelOwnerPlayback[c];
    const std::optional<double> g = owner > 0 ? playbacks.levelFactor(owner) : std::nullopt;
    if (!g) {
        myValuemem_[c] = out;
        return;
    }
    // A playback put out its level times its dimmer, and a fixture's dimmer channel times
    // the fader as well; at a factor of 0 the output tells nothing of the level.
    const double factor = *g * master;
    if (factor <= 0)
        return;
    myValuemem_[c] = dmxLevel(out / factor);
}

void GrandMaster::takeBaseLevels(const DeskState &d, const Playbacks &playbacks)
{
    if (fadedToZero_)
        return;
    sizeTo(d.channelCount);
    // The playbacks keep the fixtures' dimmer channels under the fader: what they put out
    // there is scaled by it once, and taken back out here, on the channels the engine
    // itself counts as dimmer channels.
    const double s = double(static_cast<float>(position_) / 100.0f);
    for (int32_t c = 1; c <= d.channelCount; ++c) {
        const bool dimmed = position_ < kFull && PlaybackEngine::isFixtureDimmerChannel(d, c);
        takeBaseLevel(c, dimmed ? s : 1.0, d, playbacks);
    }
}

bool GrandMaster::holdsHandLevels(int32_t channel, const DeskState &d) const
{
    return position_ < kFull && channel >= 1 && channel <= d.channelCount
        && PlaybackEngine::isFixtureDimmerChannel(d, channel);
}

void GrandMaster::undimOwnOutput(int32_t channel, DeskState &d) const
{
    if (!holdsHandLevels(channel, d) || channel > written_.upper() || channel > myValuemem_.upper())
        return;
    if (written_[channel] >= 0 && written_[channel] == d.dmxLevels[channel])
        d.dmxLevels[channel] = myValuemem_[channel];
}

void GrandMaster::holdHandLevel(int32_t channel, DeskState &d)
{
    if (!holdsHandLevels(channel, d))
        return;
    sizeTo(d.channelCount);
    const float s = static_cast<float>(position_) / 100.0f;
    myValuemem_[channel] = d.dmxLevels[channel];
    const int32_t level = dmxLevel(myValuemem_[channel] * double(s));
    d.dmxLevels[channel] = level;
    // The dimmed output is the grand master's own: never taken back for a base level.
    written_[channel] = level;
}

void GrandMaster::applyFader(DeskState &d, const Playbacks &playbacks)
{
    const float s = static_cast<float>(position_) / 100.0f;
    sizeTo(d.channelCount);
    const int32_t fixtures = std::min<int32_t>(d.fixtureCount, d.fixtureDimmerChannel.upper());
    for (int32_t f = 1; f <= fixtures; ++f) {
        const int32_t ch = d.fixtureDimmerChannel[f];
        if (ch <= 0 || ch > d.channelCount)
            continue;
        const double g = factorOf(d.channelOwnerPlayback[ch], playbacks);
        const int32_t level = dmxLevel(g * myValuemem_[ch] * double(s));
        d.dmxLevels[ch] = level;
        written_[ch] = level;
    }
}

void GrandMaster::setPosition(int32_t position, DeskState &d, const Playbacks &playbacks)
{
    position_ = std::clamp(position, 0, kFull);
    if (position_ == 0) {
        caption_ = Caption::FadeUp;
        timerRunning_ = false;
        fadedToZero_ = true;
    } else if (position_ == kFull) {
        caption_ = Caption::FadeOut;
        timerRunning_ = false;
        fadedToZero_ = false;
    }
    applyFader(d, playbacks);
}

void GrandMaster::faderChanged(int32_t position, DeskState &d, const Playbacks &playbacks)
{
    setPosition(position, d, playbacks);
}

void GrandMaster::dragEnd()
{
    faderDragging_ = false;
    masterLevel_ = static_cast<float>(position_);
}

void GrandMaster::setFadeTime(int32_t seconds, int32_t hundredths)
{
    seconds_ = std::clamp(seconds, 0, 59);
    hundredths_ = std::clamp(hundredths, 0, 99);
    stepPending_ = true;
}

GrandMaster::Outcome GrandMaster::clickFadeButton(bool blackoutOn, DeskState &d, const Playbacks &playbacks)
{
    Outcome out;
    stepPending_ = true;
    switch (caption_) {
    case Caption::FadeOut:
        fadeDirection_ = 0;
        timerRunning_ = true;
        caption_ = Caption::Cancel;
        break;
    case Caption::Cancel: {
        timerRunning_ = false;
        // A fader already at the top raises no change: nothing is written.
        if (position_ != kFull) {
            setPosition(kFull, d, playbacks);
            out.faderMoved = true;
        }
        masterLevel_ = static_cast<float>(position_);
        caption_ = Caption::FadeOut;
        break;
    }
    case Caption::FadeUp:
        if (blackoutOn)
            out.blackout = false;
        fadeDirection_ = 1;
        timerRunning_ = true;
        break;
    }
    return out;
}

GrandMaster::Outcome GrandMaster::fadeTick(bool blackoutOn, DeskState &d, const Playbacks &playbacks)
{
    Outcome out;
    if (!timerRunning_)
        return out;
    if (stepPending_) {
        // 100 over the number of 50 ms ticks in the fade time; a time of 0 cuts.
        const float ticks = 20.0f * static_cast<float>(seconds_) + 0.2f * static_cast<float>(hundredths_);
        fadeStep_ = ticks > 0 ? 100.0f / ticks : 100.0f;
        stepPending_ = false;
    }
    if (faderDragging_)
        return out;
    // The fader was moved by other means than a drag: the fade goes on from there.
    if (position_ != static_cast<int32_t>(basic::roundHalfEven(masterLevel_)))
        masterLevel_ = static_cast<float>(position_);
    if (fadeDirection_ == 0) {
        masterLevel_ -= fadeStep_;
        if (masterLevel_ <= 1.0f) {
            masterLevel_ = 0;
            timerRunning_ = false;
            if (!blackoutOn)
                out.blackout = true;
        }
    } else {
        masterLevel_ += fadeStep_;
        if (masterLevel_ > 100.0f) {
            masterLevel_ = 100.0f;
            timerRunning_ = false;
        }
    }
    const auto shown = static_cast<int32_t>(basic::roundHalfEven(masterLevel_));
    if (shown != position_) {
        setPosition(shown, d, playbacks);
        out.faderMoved = true;
    }
    return out;
}

void GrandMaster::reopen()
{
    position_ = kFull;
    masterLevel_ = static_cast<float>(kFull);
    caption_ = Caption::FadeOut;
    timerRunning_ = false;
    faderDragging_ = false;
}

void GrandMaster::restoreDimmedChannels(DeskState &d, const Playbacks &playbacks)
{
    sizeTo(d.channelCount);
    const int32_t fixtures = std::min<int32_t>(d.fixtureCount, d.fixtureDimmerChannel.upper());
    for (int32_t f = 1; f <= fixtures; ++f) {
        const int32_t ch = d.fixtureDimmerChannel[f];
        if (ch <= 0 || ch > d.channelCount)
            continue;
        // A channel written since (a playback, the operator) keeps what was written.
        if (written_[ch] < 0 || written_[ch] != d.dmxLevels[ch])
            continue;
        const int32_t level = dmxLevel(factorOf(d.channelOwnerPlayback[ch], playbacks) * myValuemem_[ch]);
        d.dmxLevels[ch] = level;
        written_[ch] = level;
    }
    reopen();
}

} // namespace quill
