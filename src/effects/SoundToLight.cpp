#include "effects/SoundToLight.h"

#include "core/DeskState.h"
#include "platform/Slider.h"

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
    const Slider *sensitivity = BeatDetect::instance().Sensitivity;
    engine_.receive(
        theData, SoundToMatrixEngine::divisor(sensitivity->Value(), sensitivity->Max()), desk().dmxLevels);
}

} // namespace quill
