#include "show/DeskComposition.h"

#include "core/ChannelClaims.h"
#include "engine/DeskPlaybackSteps.h"
#include "engine/OutputClock.h"
#include "engine/PanelLink.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutIconSelection.h"
#include "palettes/PresetDeskLink.h"
#include "platform/AudioInput.h"
#include "programming/Main.h"

#include <memory>

namespace quill {
namespace {

// The playbacks as the priority rule sees them: the playback manager's by number.
struct DeskClaimPlaybacks final : ChannelClaims::Playbacks {
    int32_t priority(int32_t playback) const override
    {
        return frmPlayBackManager::instance().reportPlayBackPriority(playback);
    }
    bool holdsSequence(int32_t playback) const override
    {
        int32_t found = playback;
        return !frmPlayBackManager::instance().getCurrentSequence(playback, found).isEmpty();
    }
    bool running(int32_t playback) const override { return frmPlayBackManager::instance().getChaserFlag(playback); }
};

std::unique_ptr<TickEngines> &engines()
{
    static std::unique_ptr<TickEngines> e;
    return e;
}

} // namespace

TickEngines::TickEngines()
    : soundInput(audioInput(), soundToLight)
    , matrixMirror(outputClock(), deskPlaybackSteps())
    , schedule(schedulePort)
{
}

void bindDeskPorts()
{
    // Every preset engine reaches the desk's selection, priorities and playbacks here, and
    // the output side the panel (its close, the current playback's state, the interface
    // search after a failure).
    setPresetDeskProvider(&deskPresets);
    setPanelProvider([]() -> PanelLink & { return Main::instance(); });
    // Every generator and window asks the layout's icons which fixtures are selected.
    bindDeskSelection(&layout::layoutIconSelection());
    // Every hand control asks the one priority rule, over the desk's playbacks.
    static const DeskClaimPlaybacks playbacks;
    bindChannelClaims(&playbacks);
}

void composeDesk()
{
    bindDeskPorts();
    if (!engines())
        engines() = std::make_unique<TickEngines>();
}

TickEngines &tickEngines()
{
    composeDesk();
    return *engines();
}

void dropTickEngines()
{
    engines().reset();
}

} // namespace quill
