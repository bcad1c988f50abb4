#pragma once

#include "cuelist/model/PlaybackSteps.h"
#include "palettes/model/clsPalettePreset.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quill {

// What the preset engine asks of the rest of the desk when it applies a preset or replays
// one into a step: the layout's selection to set, the programming panel's recording, the
// playbacks and the control palette's live mode. Which fixtures are selected and whether a
// channel may be taken it asks of deskSelection() and channelClaims(), as every generator. The engine stays
// free of windows; the desk's own (PresetDeskLink.cpp) reaches the windows, tests put a recording one in its
// place. Everything is called on the GUI thread.
class PresetDesk {
public:
    virtual ~PresetDesk() = default;

    // The layout's selection becomes exactly these fixtures, as a click on an empty spot
    // and then a click on each of them would leave it.
    virtual void selectOnly(const std::vector<int32_t> &fixtures) = 0;
    // The playback takes over the channel's live level (its running level, and while it
    // runs every step).
    virtual void adjustPlayBackValuesInRealTime(int32_t playback, int32_t channel, int32_t value) = 0;
    // The playbacks' steps presets are replayed into.
    virtual PlaybackSteps &playbackSteps() = 0;
    virtual int32_t thecurrentStep(int32_t playback) const = 0;
    virtual bool getRecordPlusLast(int32_t playback) const = 0;
    virtual void updatePlaybacksColorMixers(int32_t playback) = 0;
    virtual void sendEventToPlayback(int32_t playback, const std::shared_ptr<clsEvent> &event) = 0;
    // The control palette programs a live playback.
    virtual bool paletteLiveMode() const = 0;
    // The programming panel folds the live look into the current step.
    virtual void autoRecord() = 0;
};

// The desk's neighbours, provided by the desk library once it is linked; before that (the
// foundation on its own) a desk without windows: nothing is selected, every priority check
// passes, there is no playback.
using PresetDeskProvider = PresetDesk &(*)();
void setPresetDeskProvider(PresetDeskProvider provider);
PresetDesk &presetDesk();

} // namespace quill
