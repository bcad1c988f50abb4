#pragma once

#include <QString>
#include <cstdint>

namespace quill {

// Carries out the command of a cuelist step ("type,param1,param2,notes"): stop, start,
// pause or load another playback, jump the current playback to a step, start a schedule,
// load or play media, start a sound-to-matrix effect. Each playback owns one.
class clsEventEngine {
public:
    void readAndExecuteEventString(
        const QString &eventString, int32_t fromPlayback, const QString &fromSequence);
};

} // namespace quill
