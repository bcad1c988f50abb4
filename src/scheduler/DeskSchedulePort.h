#pragma once

#include "scheduler/model/SchedulePort.h"

namespace quill {

// The schedule runner's desk: the playback manager's load, play, stop, pause and blackout,
// the programming panel's stop, the button desk's multi buttons and page faces, and the
// video window's two players, each through the operation the desk's own windows call.
class DeskSchedulePort final : public schedule::SchedulePort {
public:
    int32_t playbackCount() override;
    int32_t currentPlayback() override;
    void setCurrentPlayback(int32_t playback) override;
    bool playSequence(int32_t playback, const QString &path) override;
    void stopPlayback(int32_t playback) override;
    void togglePlaybackPause(int32_t playback) override;
    bool playbackRunning(int32_t playback) override;
    void blackOutPlayback(int32_t playback, bool restore, bool all) override;
    void stopChase(int32_t playback) override;
    void pressPanelStop() override;
    bool fileExists(const QString &path) override;
    void startMultiButton(const QString &path) override;
    void releaseMultiButtons() override;
    void refreshDeskPage() override;
    bool mediaPlaying(int player) override;
    bool mediaFinished(int player) override;
    double mediaPosition(int player) override;
    void setMediaPosition(int player, double seconds) override;
    void startMedia(int player, const QString &path) override;
    void pauseMedia(int player) override;
    void resumeMedia(int player) override;
    void stopMedia(int player) override;
    bool soundInputListening() override;
    void restartSoundInput() override;
    void message(const QString &text) override;
    void notice(const QString &text) override;
    void closeScheduler() override;
    void timeCodeOff() override;
};

} // namespace quill
