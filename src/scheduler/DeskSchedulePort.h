#pragma once

#include "cuelist/DeskPlaybackVerbs.h"
#include "scheduler/model/SchedulePort.h"

namespace quill {

// The schedule runner's desk: the playbacks and players as every automatic caller drives
// them (DeskPlaybackVerbs), the programming panel's stop, the button desk's multi buttons,
// the sound input and the scheduler window, each through the operation the desk's own
// windows call.
class DeskSchedulePort final : public schedule::SchedulePort, public DeskPlaybackVerbs {
public:
    void stopChase(int32_t playback) override;
    void pressPanelStop() override;
    bool fileExists(const QString &path) override;
    void startMultiButton(const QString &path) override;
    void releaseMultiButtons() override;
    bool soundInputListening() override;
    void restartSoundInput() override;
    void message(const QString &text) override;
    void notice(const QString &text) override;
    void closeScheduler() override;
    void timeCodeOff() override;
};

} // namespace quill
