#include "effects/SoundToLight.h"

#include "show/WindowRegistry.h"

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

void BeatDetect::ButtonPlus1_Click()
{
    analysisRunning = false;
    bpm = 0.0f;
}

} // namespace quill
