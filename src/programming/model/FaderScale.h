#pragma once

#include "core/BasicNumbers.h"

#include <QString>
#include <cstdint>

namespace quill::faderscale {

// The playbacks' fade-time fader runs from 5000 (slow) down to 10 (fast); a fader value v
// is a fade of 3 x v / 5000 seconds, so 1000 is 0.60 s, 5000 is 3.00 s and 10 is 0.01 s.
inline float fadeSeconds(int32_t value)
{
    return 3.0f * static_cast<float>(value) / 5000.0f;
}

// "0.60 Seconds": the fade time under a fade-time fader.
inline QString secondsLabel(int32_t value)
{
    return QString::number(static_cast<double>(fadeSeconds(value)), 'f', 2) + QStringLiteral(" Seconds");
}

// "100BPM": the tempo at which one such fade lasts one beat (the addend keeps a fade of 0
// from dividing by zero).
inline QString bpmLabel(int32_t value)
{
    const double s = static_cast<double>(fadeSeconds(value));
    return QString::number(static_cast<int64_t>(basic::roundHalfEven(60.0 / (s + 0.001))))
        + QStringLiteral("BPM");
}

// The step-number caption "current:count" takes the small font once the current step
// has four digits.
inline int stepNumberPointSize(const QString &caption)
{
    return caption.section(QLatin1Char(':'), 0, 0).trimmed().toInt() > 999 ? 8 : 10;
}

} // namespace quill::faderscale
