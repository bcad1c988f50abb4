#include "programming/DeskRgbChase.h"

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
    bool isSelected(int32_t f) const override
    {
        const fixture &layout = fixture::instance();
        return f >= 1 && f < layout.iconCount() && layout.Flable[size_t(f)].isSelected();
    }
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
        const frmPlayBackControl *w = manager().playbackWithNumber(playback);
        if (!w)
            return 0;
        const Cuelist &c = w->cuelist();
        if (step < 1 || step > c.upperStep() || channel < 1 || channel > c.levelChannels())
            return 0;
        return c.level(channel, step);
    }
    int32_t getMaxSteps(int32_t playback) const override { return manager().getMaxSteps(playback); }
    bool getChaserFlag(int32_t playback) const override { return manager().getChaserFlag(playback); }
    int32_t channelNamed(const QString &name, int32_t f) const override
    {
        return clsPalettePreset::returnAChannelNumberForAChannelName(name, f);
    }
    void setMaxStepsValue(int32_t playback, int32_t steps) override
    {
        // A chase on a playback that has no window yet makes it, hidden, as the first
        // stored level would.
        if (!manager().playbackWithNumber(playback) && playback >= 1)
            manager().clkAddPlaybackControl(playback, true, false, false);
        manager().setMaxStepsValue(playback, steps);
    }
    void recieveChaserValueData(int32_t channel, int32_t step, int32_t level, int32_t playback) override
    {
        // The playback's own priority check may make the channel's owner current; the
        // chase, and the operator, stay on the playback the chase was built for.
        DeskState &d = desk();
        const int32_t keep = d.currentPlayback;
        d.currentPlayback = playback;
        manager().recieveChaserValueData(channel, step, level, static_cast<int16_t>(playback));
        d.currentPlayback = keep;
    }
    void SendMefadeTimeFromMain(int32_t playback, bool allSteps) override
    {
        manager().SendMefadeTimeFromMain(playback, allSteps ? -1 : 0);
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
