#pragma once

#include "cuelist/model/PlaybackEngine.h"

#include <QString>
#include <cstdint>
#include <exception>

// What the playback window's sequence reader, writer, refresh and recording share: the
// claim rules by priority, the registry's answers for the engine and a few small helpers.
// Internal to src/cuelist.
namespace quill {

class frmPlayBackControl;
struct DeskState;

namespace playbackseq {

// The sequence file's preset-event companion: the same path with ".UQF" for extension.
QString companionPath(const QString &sequencePath);

// What the other playbacks hold and their priorities, as the registry of playback windows
// answers for the playback with number me.
class RegistryPlaybacks final : public OtherPlaybacks {
public:
    explicit RegistryPlaybacks(int32_t me)
        : me_(me)
    {
    }
    int32_t levelHeldFor(int32_t channel, bool &stacked) const override;
    int32_t priorityOf(int32_t playback) const override;

private:
    int32_t me_;
};

} // namespace playbackseq
} // namespace quill
