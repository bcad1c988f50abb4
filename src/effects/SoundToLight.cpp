#include "effects/SoundToLight.h"

#include "core/DeskState.h"
#include "show/DeskComposition.h"

namespace quill {

void clsSoundToMatrix::setMatixName(const QString &name)
{
    engine_.setMatrix(name, desk());
}

void clsSoundToMatrix::setActive(bool on)
{
    if (active_ && !on)
        engine_.clear(desk());
    active_ = on;
}

void clsSoundToMatrix::recieveAudioData(const std::vector<float> &theData)
{
    if (!active_)
        return;
    // The sensitivity the operator set on the sound input, whether or not its window is made.
    const int32_t sensitivity = tickEngines().soundInput.engine().sensitivity();
    engine_.receive(theData, SoundToMatrixEngine::divisor(sensitivity, BeatDetectEngine::kMaxSensitivity),
        desk().dmxLevels);
}

} // namespace quill
