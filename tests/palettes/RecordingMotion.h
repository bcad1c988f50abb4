#pragma once

#include "palettes/PaletteMotion.h"
#include "support/DeskPortStands.h"

#include <QString>
#include <set>
#include <tuple>
#include <vector>

namespace quill::test {

// The control palette's neighbours as a recorder: the selection is a set, the priority
// rule asks the claims' playbacks, and every call to a playback or the panel is counted or
// kept.
class RecordingMotion final : public palettemotion::MotionDesk, public SelectionStand {
public:
    ClaimStand claims;
    bool running = false;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> adjusted; // playback, channel, value
    std::vector<std::pair<int32_t, int32_t>> moved; // increment, channel
    std::vector<QString> aliases;
    int32_t autoRecords = 0;
    int32_t mixerRefreshes = 0;
    int32_t swatchRefreshes = 0;
    int32_t centreX = 127;
    int32_t centreY = 127;

    void adjustPlayBackValuesInRealTime(int32_t playback, int32_t channel, int32_t value) override
    {
        adjusted.emplace_back(playback, channel, value);
    }
    bool getChaserFlag(int32_t) const override { return running; }
    void movePanAndTilt(int32_t increment, int32_t channel) override
    {
        moved.emplace_back(increment, channel);
    }
    void returnXYCenter(int32_t, int32_t, int32_t &x, int32_t &y) const override
    {
        x = centreX;
        y = centreY;
    }
    void setPlaybackAlias(const QString &name, int32_t &, const QString &) override
    {
        aliases.push_back(name);
    }
    void updatePlaybacksColorMixers(int32_t) override { ++mixerRefreshes; }
    void updateColorMixerChannels() override { ++swatchRefreshes; }
    void autoRecord() override { ++autoRecords; }
    void highlightOnly(int32_t, bool) override { }
};

} // namespace quill::test
