#include "effects/SoundToLight.h"

#include "core/WindowRegistry.h"

namespace quill {

BeatDetect &BeatDetect::instance()
{
    return singletonWindow<BeatDetect>();
}

BeatDetect::BeatDetect()
{
    setObjectName(QStringLiteral("BeatDetect"));
}

void BeatDetect::startForMatrix()
{
    if (analysisRunning)
        return;
    analysisRunning = true;
    ++startCount_;
}

} // namespace quill
