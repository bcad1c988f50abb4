/*
 * Answers the schedule code's desk calls from plain public fields, so a test can run a schedule
 * with no real desk behind it. Calls that act change those fields, and most of them append a short
 * text to one shared log. A test sets the fields up, drives the code under test, then compares the
 * log, emptying it between steps with takeLog where needed. Boxes and notices collect in lists of
 * their own and leave the log alone.
 */
#pragma once

#include "scheduler/model/SchedulePort.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <set>

namespace quill::test {

// The desk as the runner sees it: playbacks that run, pause and black out, two media players
// the test moves, and a log of every call in order.
class FakeSchedulePort : public schedule::SchedulePort {
public:
    QStringList log;
    QStringList messages;
    QStringList notices;
    int32_t playbacks = 8;
    int32_t current = 1;
    std::set<int32_t> running;
    std::set<int32_t> unmakeable; // playbacks playSequence cannot make
    // Indexed directly by player number with no range check, so a number must stay within 0 to 2.
    bool playing[3] = {false, false, false};
    bool finished[3] = {false, false, false};
    double position[3] = {-1, -1, -1};
    QString file[3];
    bool closed = false;

    int32_t playbackCount() override { return playbacks; }
    int32_t currentPlayback() override { return current; }
    void setCurrentPlayback(int32_t p) override { current = p; }
    bool playSequence(int32_t p, const QString &path) override
    {
        // Refuses before anything changes: no log entry, no running playback, and the count stays
        // as it was.
        if (unmakeable.count(p))
            return false;
        // Playing past the count grows it: with 8 playbacks, playing number 10 makes 10, while
        // playing number 3 leaves 8.
        playbacks = std::max(playbacks, p);
        running.insert(p);
        // Logs the file name without its folder, so expected texts do not depend on where a test
        // keeps its files.
        log << QStringLiteral("play %1 %2").arg(p).arg(QFileInfo(path).fileName());
        return true;
    }
    void stopPlayback(int32_t p) override
    {
        running.erase(p);
        log << QStringLiteral("stop %1").arg(p);
    }
    void togglePlaybackPause(int32_t p) override
    {
        // Paused and never started look alike here, so toggling a stopped playback marks it
        // running. Both directions log "pause".
        if (running.count(p))
            running.erase(p);
        else
            running.insert(p);
        log << QStringLiteral("pause %1").arg(p);
    }
    bool playbackRunning(int32_t p) override { return running.count(p) > 0; }
    void blackOutPlayback(int32_t p, bool restore, bool all) override
    {
        log << QStringLiteral("%1 %2%3").arg(restore ? "restore" : "blackout").arg(p).arg(all ? " all" : "");
    }
    void stopChase(int32_t p) override
    {
        running.erase(p);
        log << QStringLiteral("stopchase %1").arg(p);
    }
    void pressPanelStop() override { log << QStringLiteral("panel stop"); }
    // Looks at the real disk, so a path must exist there to be found.
    bool fileExists(const QString &path) override { return QFileInfo::exists(path); }
    void startMultiButton(const QString &path) override
    {
        log << QStringLiteral("multi %1").arg(QFileInfo(path).fileName());
    }
    void releaseMultiButtons() override { log << QStringLiteral("release multis"); }
    void refreshDeskPage() override { }
    bool mediaPlaying(int p) override { return playing[p]; }
    bool mediaFinished(int p) override { return finished[p]; }
    double mediaPosition(int p) override { return position[p]; }
    void setMediaPosition(int p, double s) override
    {
        position[p] = s;
        log << QStringLiteral("seek %1 %2").arg(p).arg(s);
    }
    void startMedia(int p, const QString &path) override
    {
        playing[p] = true;
        finished[p] = false;
        position[p] = 0;
        file[p] = path;
        log << QStringLiteral("media %1 %2").arg(p).arg(path);
    }
    void pauseMedia(int p) override
    {
        playing[p] = false;
        log << QStringLiteral("media pause %1").arg(p);
    }
    void resumeMedia(int p) override
    {
        playing[p] = true;
        log << QStringLiteral("media resume %1").arg(p);
    }
    // Leaves no log entry, and keeps the position and the finished flag; a test sees the stop only
    // in playing.
    void stopMedia(int p) override { playing[p] = false; }
    bool listening = false;
    bool soundInputListening() override { return listening; }
    void restartSoundInput() override
    {
        listening = true;
        log << QStringLiteral("sound input restart");
    }
    void message(const QString &text) override { messages << text; }
    void notice(const QString &text) override { notices << text; }
    void closeScheduler() override { closed = true; }
    void timeCodeOff() override { log << QStringLiteral("time code off"); }

    // The calls after the stop commands a stop makes (stopchase n..1 and the multis).
    QStringList takeLog()
    {
        QStringList l = log;
        log.clear();
        return l;
    }
};

} // namespace quill::test
