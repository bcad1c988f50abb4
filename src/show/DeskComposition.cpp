#include "show/DeskComposition.h"

#include "engine/DeskPlaybackSteps.h"
#include "engine/OutputClock.h"
#include "platform/AudioInput.h"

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

void composeDesk()
{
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
