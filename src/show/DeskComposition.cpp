#include "show/DeskComposition.h"

#include "engine/DeskPlaybackSteps.h"
#include "engine/OutputClock.h"
#include "engine/PanelLink.h"
#include "palettes/PresetDeskLink.h"
#include "platform/AudioInput.h"
#include "programming/Main.h"

#include <memory>

namespace quill {
namespace {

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
