// The preset engine's neighbours on the desk: the layout's selection, the programming
// panel and the playbacks.
#include "palettes/PresetDeskLink.h"

#include "core/ChannelClaims.h"
#include "engine/DeskPlaybackSteps.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "palettes/frmPalettes.h"
#include "palettes/model/PalettePanel.h"

namespace quill {
namespace {

// Forwards each request of the preset engine to the window or manager that owns the matter,
// looking it up at the time of the call. It keeps no data of its own, so one object serves all
// callers and no answer here can go stale.
class DeskPresets final : public PresetDesk {
public:
    void selectOnly(const std::vector<int32_t> &fixtures) override
    {
        fixture &layout = fixture::instance();
        // Nothing else in this method deselects, so "only" rests on this press and release in the
        // layout's own handlers. They come before the loop so that they cannot undo its marks.
        layout.Form_MouseDown(1, 0, 0, 0);
        layout.Form_MouseUp(1, 0, 0, 0);
        for (int32_t f : fixtures) {
            // Fixture numbers start at 1 and index the icons directly: with an iconCount() of 5
            // the highest one taken is 4. Numbers out of range are passed over and the rest are
            // still selected.
            if (f < 1 || f > desk().fixtureCount || f >= layout.iconCount())
                continue;
            FixtureIcon &icon = layout.Flable[static_cast<size_t>(f)];
            icon.setBackcolor(layout::kSelectedBackColour);
            icon.isSelected(true);
        }
    }
    void adjustPlayBackValuesInRealTime(int32_t playback, int32_t channel, int32_t value) override
    {
        frmPlayBackManager::instance().adjustPlayBackValuesInRealTime(playback, channel, value);
    }
    PlaybackSteps &playbackSteps() override { return deskPlaybackSteps(); }
    int32_t thecurrentStep(int32_t playback) const override
    {
        return frmPlayBackManager::instance().thecurrentStep(playback);
    }
    bool getRecordPlusLast(int32_t playback) const override
    {
        return frmPlayBackManager::instance().getRecordPlusLast(playback);
    }
    void updatePlaybacksColorMixers(int32_t playback) override
    {
        frmPlayBackManager::instance().updatePlaybacksColorMixers(playback);
    }
    void sendEventToPlayback(int32_t playback, const std::shared_ptr<clsEvent> &event) override
    {
        frmPlayBackManager::instance().sendEventToPlayback(playback, event);
    }
    bool paletteLiveMode() const override
    {
        // Nothing but the palette switches live mode on; a palette not made yet is not live.
        const frmPalettes *palette = frmPalettes::loaded();
        return palette && palette->liveMode;
    }
    void autoRecord() override { palettePanel().autoRecord(); }
};

} // namespace

PresetDesk &deskPresets()
{
    // Made on the first call and kept until the program ends; callers hold a reference and never
    // delete it.
    static DeskPresets link;
    return link;
}

} // namespace quill
