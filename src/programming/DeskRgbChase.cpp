#include "programming/DeskRgbChase.h"

#include "engine/DeskPlaybackSteps.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "palettes/model/clsPalettePreset.h"
#include "programming/model/PanelRecording.h"

namespace quill::rgbchase {
namespace {

frmPlayBackManager &manager()
{
    return frmPlayBackManager::instance();
}

class DeskNeighbours final : public RgbChaseDesk {
public:
    bool priorityAllows(int32_t channel, int32_t playback) const override
    {
        // The programming panel's rule, asked for the chase's playback; its move of the
        // current playback to the owner is left out, so that the chase stays on one.
        const DeskState &d = desk();
        const int32_t owner = channel >= 1 && channel <= d.channelCount ? d.channelOwnerPlayback[channel] : 0;
        int32_t found = playback;
        const bool holdsSequence = !manager().getCurrentSequence(playback, found).isEmpty();
        return panelrecording::checkPriority(owner, manager().reportPlayBackPriority(owner), playback,
            manager().reportPlayBackPriority(playback), holdsSequence)
            .granted;
    }
    int32_t storedLevel(int32_t channel, int32_t step, int32_t playback) const override
    {
        const PlaybackSet::Entry *p = playbackSet().withNumber(playback);
        if (!p)
            return 0;
        const Cuelist &c = p->cuelist;
        if (step < 1 || step > c.upperStep() || channel < 1 || channel > c.levelChannels())
            return 0;
        return c.level(channel, step);
    }
    int32_t channelNamed(const QString &name, int32_t f) const override
    {
        return clsPalettePreset::returnAChannelNumberForAChannelName(name, f);
    }
    PlaybackSteps &playbackSteps() override { return deskPlaybackSteps(); }
    void preparePlayback(int32_t playback) override
    {
        // As the first stored level would, a chase makes the window of a playback that has
        // none yet, hidden.
        if (!playbackSet().withNumber(playback) && playback >= 1)
            manager().clkAddPlaybackControl(playback, true, false, false);
    }
    void setCurrentStep(int32_t playback, int32_t step) override
    {
        manager().setCurrentStep(static_cast<int16_t>(playback), step);
    }
    void playLoadedSequence(int32_t playback, bool fadeFrom, bool autoMode, bool fromStack) override
    {
        manager().playLoadedSequence(static_cast<int16_t>(playback), fadeFrom, autoMode, fromStack);
    }
};

} // namespace

RgbChaseDesk &deskRgbChase()
{
    static DeskNeighbours neighbours;
    return neighbours;
}

} // namespace quill::rgbchase
