/*
 * Runs a schedule against the desk. On each tick the rows are tested from the top, and a row whose
 * trigger is met is carried out through the port and marked fired, which keeps it from firing
 * again until the flags are cleared. The relative time is the tick count less a stored start tick,
 * so starting, stepping and recording all work by moving that start. The timer flag holds back the
 * whole tick, while the relative-time and time-code flags choose which rows are tested. An event
 * may restart the run or replace the rows during a scan, and the restart flag then ends that scan.
 */
#include "scheduler/model/ScheduleRunner.h"

#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "engine/model/TicksWhileWaiting.h"
#include "platform/model/Clock.h"
#include "platform/model/ProgramFolder.h"

#include <QFileInfo>
#include <QStringList>
#include <cmath>

namespace quill::schedule {

namespace {

const QString kTypeMismatch = QStringLiteral("Type mismatch");

// Seconds from one second of the day to another: negative while the second is still to come.
int32_t secondsFrom(int32_t from, int32_t to)
{
    return to - from;
}

} // namespace

ScheduleRunner::ScheduleRunner(ScheduleModel &model, SchedulePort &port, const Clock &clock)
    : model_(model)
    , port_(port)
    , clock_(clock)
{
    // The display holds a time and a day before the first tick comes.
    updateClockTexts();
}

uint32_t ScheduleRunner::tickCount() const
{
    // The monotonic count as the 32-bit tick of the system: it wraps, and differences are
    // taken modulo 2^32.
    return static_cast<uint32_t>(static_cast<uint64_t>(clock_.elapsedMs()));
}

uint32_t ScheduleRunner::elapsed() const
{
    // Unsigned subtraction carries the difference across a wrap: a start tick of 4294967000 and a
    // count of 704 give 296 + 704 = 1000 ms.
    return tickCount() - relativeStartTick_;
}

// ---- the file ----

bool ScheduleRunner::loadschedule(const QString &path)
{
    // tick() does nothing while this is false, so no row is tested during the load or behind the
    // message box. Each way out turns it on again.
    timerOn_ = false;
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        timerOn_ = true;
        return false;
    }
    QByteArray bytes;
    QString error;
    // Nothing past the largest schedule is read: a bigger file is refused by its size.
    const qint64 limit = qint64(layout::kMaxRows + 1) * layout::kRecordSize;
    // Decoded into a list of its own, so a file that cannot be read leaves the model, the current
    // file name and the selection as they were.
    std::vector<ScheduleRow> rows;
    const bool read = safefile::readPrefix(path, limit, bytes, &error);
    if (!read || !decodeSchedule(bytes, rows, error)) {
        port_.message(QStringLiteral("The schedule file %1 cannot be loaded: %2")
                          .arg(safefile::shownPath(path), error));
        timerOn_ = true;
        return false;
    }
    currentScheduleFile = path;
    model_.replaceRows(std::move(rows));
    model_.changed = false;
    // The title row counts as selected, so a step forward from here reaches row 1.
    selectedRow = 0;
    topRow = 1;
    display_.mediaTime = QStringLiteral("00:00");
    display_.mediaHundredths = QStringLiteral(".00");
    timerOn_ = true;
    return true;
}

bool ScheduleRunner::saveschedule(const QString &path, QString &error)
{
    // A grid of one empty row is an empty schedule: 0 bytes.
    std::vector<ScheduleRow> rows = model_.rows();
    if (rows.size() == 1 && rows.front().blank())
        rows.clear();
    QByteArray bytes;
    try {
        // The bytes are complete before the file is touched, so a row that cannot be encoded
        // leaves the stored schedule alone.
        bytes = encodeSchedule(rows);
    } catch (const FormatError &e) {
        error = e.description();
        return false;
    }
    if (!writeAtomicallyTicking(path, bytes, &error))
        return false;
    // Cleared only after the write succeeded; a failed save leaves the schedule marked as changed.
    model_.changed = false;
    return true;
}

// ---- the transport ----

void ScheduleRunner::Command2_Click(int32_t index)
{
    if (index == 0) {
        // startRun() has already told the operator why it failed, so neither the notice nor the
        // sound input follows.
        if (!startRun())
            return;
        // A row that waits for a Start it does not have would be skipped without a word.
        const std::vector<int> missing = model_.rowsWithoutStart();
        if (!missing.empty()) {
            QStringList numbers;
            for (int r : missing)
                numbers << QString::number(r);
            port_.notice(missing.size() == 1
                    ? QStringLiteral("Schedule row %1 has no Start and will not fire").arg(numbers.front())
                    : QStringLiteral("Schedule rows %1 have no Start and will not fire")
                          .arg(numbers.join(QStringLiteral(", "))));
        }
        // The show's sound starts afresh with its run, so that beats and sound effects follow
        // it from the first row; a sound input nobody listens to is not opened unasked.
        if (port_.soundInputListening())
            port_.restartSoundInput();
    } else if (index == 1) {
        stopRun();
    }
}

// Starts the relative clock at 0 and takes over the converted Start times. The fired flags are
// left alone: a caller that wants each row to fire again clears them first, as stopRun() and the
// restart and load events do.
bool ScheduleRunner::startRun()
{
    // Every Start is converted before anything changes, so a start that fails leaves the run
    // as it was.
    std::vector<double> times(size_t(model_.rowCount()));
    for (int r = 1; r <= model_.rowCount(); ++r) {
        const MsResult ms = startToMs(model_.row(r)[kColStart]);
        if (!ms.ok) {
            timerOn_ = false;
            port_.message(
                QStringLiteral("Error starting or stopping schedule, please check format and try again ")
                + kTypeMismatch);
            timerOn_ = true;
            return false;
        }
        // A Start of five characters or fewer is not converted, and the row keeps the milliseconds
        // it had, which are 0 for a new row.
        times[size_t(r - 1)] = ms.converted ? ms.ms : model_.row(r).startMs;
    }
    // The click toggles, so with recording on it only switches it off and does not move the
    // relative clock.
    if (myRecordMode)
        cmdRealTimeRecord_Click();
    // Kept apart from the relative start tick, which steps and the daily wrap move; Loop rows
    // measure the age of the run from here.
    scheduleStartMs_ = clock_.elapsedMs();
    display_.stopColour = kBlack;
    display_.startColour = kGreen;
    scheduleRunning = true;
    display_.status = QStringLiteral("No Events Active");
    relativetimego = true;
    for (int r = 1; r <= model_.rowCount(); ++r)
        model_.row(r).startMs = times[size_t(r - 1)];
    relativeStartTick_ = tickCount();
    // Tells a scan in progress in tick() to end, because its remaining rows belong to the run
    // before this one.
    restarted_ = true;
    return true;
}

// Brings the desk and the run back to rest: recording and time code off, both media players, the
// playbacks and the multi buttons stopped, and the fired flags cleared so that the next start
// begins from the first row.
void ScheduleRunner::stopRun()
{
    if (myRecordMode)
        cmdRealTimeRecord_Click();
    scheduleStartMs_ = clock_.elapsedMs();
    display_.stopColour = kBlack;
    display_.startColour = kRed;
    myRecordMode = false;
    if (timeCodeOn_) {
        // The flag goes off before the port hands the MIDI input back, so MIDI Time rows are no
        // longer tested by then.
        setTimeCode(false);
        port_.timeCodeOff();
    }
    recordTrigger = trigger::kRelativeTime;
    relativetimego = false;
    display_.relative = kZeroTime;
    display_.mediaTime = QStringLiteral("00:00");
    display_.mediaHundredths = QStringLiteral(".00");
    display_.status = QStringLiteral("All Events Stopped");
    port_.stopMedia(1);
    port_.stopMedia(2);
    model_.clearFired();
    // Every playback the desk has, from the highest number down, each through the panel's
    // stop of the current playback.
    const int32_t current = port_.currentPlayback();
    for (int32_t n = port_.playbackCount(); n >= 1; --n)
        port_.stopChase(n);
    port_.releaseMultiButtons();
    // Stopping each playback made it the current one, so the operator's choice is put back
    // afterwards.
    port_.setCurrentPlayback(current);
    myRecordMode = false;
    relativeStartTick_ = 0;
    scheduleRunning = false;
    restarted_ = true;
}

// The first call pauses and the next resumes, told apart by the timer flag. Only playbacks and
// players found running are paused and remembered, so resuming does not start one that stood still
// before.
void ScheduleRunner::pauseSchedule()
{
    const int32_t count = std::max(port_.playbackCount(), 0);
    // Indexed by playback number with slot 0 unused: 4 playbacks need 5 slots.
    if (pausedPlaybacks.size() < size_t(count) + 1)
        pausedPlaybacks.resize(size_t(count) + 1, false);
    if (timerOn_) {
        display_.pauseColour = kRed;
        display_.startColour = kLightGrey;
        display_.stopColour = kLightGrey;
        timerOn_ = false;
        for (int32_t a = 1; a <= count; ++a) {
            if (port_.playbackRunning(a)) {
                port_.togglePlaybackPause(a);
                pausedPlaybacks[size_t(a)] = true;
            }
        }
        for (int p = 1; p <= 2; ++p) {
            if (port_.mediaPlaying(p)) {
                port_.pauseMedia(p);
                mediaPlayerPaused_[p - 1] = true;
            }
        }
        return;
    }
    display_.pauseColour = kOrange;
    display_.startColour = kGreen;
    display_.stopColour = kRed;
    timerOn_ = true;
    // Goes by the remembered flags and not by the present playback count. The port call is a
    // toggle, so each flag is cleared with it; a second toggle would pause the playback again.
    for (size_t a = 1; a < pausedPlaybacks.size(); ++a) {
        if (pausedPlaybacks[a]) {
            port_.togglePlaybackPause(int32_t(a));
            pausedPlaybacks[a] = false;
        }
    }
    for (int p = 1; p <= 2; ++p) {
        if (mediaPlayerPaused_[p - 1]) {
            port_.resumeMedia(p);
            mediaPlayerPaused_[p - 1] = false;
        }
    }
}

// Steps from the selected row by direction and carries out the row reached in the way its trigger
// asks. System Time and MIDI Time rows are left to their own clocks and do nothing here.
void ScheduleRunner::callTheTrigger(bool clickArg, int32_t direction)
{
    // Beats fire no rows.
    if (!clickArg)
        return;
    const int32_t s = selectedRow;
    int32_t t = 1;
    // A step past the end goes to row 1: with 5 rows and row 5 selected, 5 + 1 is not below 6 and
    // t stays 1.
    if (s + direction < model_.rowCount() + 1) {
        t = s + direction;
        if (t > 0) {
            // The row stepped to and the one after it may have fired before; cleared, both can
            // fire again.
            model_.row(t).fired = false;
            if (model_.hasRow(t + 1))
                model_.row(t + 1).fired = false;
        }
    }
    if (t < 1) {
        // Stepping back from the first row reaches the title row: nothing to carry out.
        return;
    }
    if (trimBlanks(model_.row(t)[kColEventType]) == event::kRestartRelativeTime)
        t = 1;
    const QString trig = trimBlanks(model_.row(t)[kColTrigger]);
    if (trig == trigger::kRelativeTime) {
        // With the clock running, the step moves the clock and leaves the firing to tick(). At
        // tick 100000 a Start of 30000 ms puts the start tick at 70000, so the elapsed time is
        // 30000 and an unfired row is due at the next tick. The selection moves only when the row
        // is carried out.
        if (relativetimego)
            relativeStartTick_ = tickCount() - static_cast<uint32_t>(std::llround(model_.row(t).startMs));
        else
            executeEvent(t);
    } else if (trig == trigger::kManual || trig == trigger::kMediaPlaylist
        || trig == trigger::kSystemDayTime) {
        executeEvent(t);
    } else if (trig == trigger::kMediaTime) {
        // The step seeks the player to the row's Start; testRow() fires the row once the position
        // has come that far.
        if (scheduleMediaPlayer == 1 || scheduleMediaPlayer == 2) {
            if (const std::optional<int32_t> seconds = startToSeconds(model_.row(t)[kColStart]))
                port_.setMediaPosition(scheduleMediaPlayer, *seconds);
        }
    }
}

double ScheduleRunner::mediaMs() const
{
    // Keeps a missing position negative, so that no Media Time row takes it for a time reached.
    return mediaPositionSeconds_ < 0 ? -1 : mediaPositionSeconds_ * 1000.0;
}

// Decides whether row r is due and fires it. MIDI Time rows depend on time code alone, the other
// triggers only on relativeRows, so either clock can run without the other.
void ScheduleRunner::testRow(int32_t r, int32_t timeOfDay, int32_t weekday, bool relativeRows)
{
    // A Load Schedule event replaces the rows while fire() runs, so this reference and the trigger
    // text must not be read after that call.
    ScheduleRow &row = model_.row(r);
    const QString &trig = row[kColTrigger];
    const bool hasStart = !trimBlanks(row[kColStart]).isEmpty();
    if (trig == trigger::kMidiTime) {
        if (row.fired || !timeCodeOn_)
            return;
        // The Start's hundredths are the frame; time and frame compare as one number.
        const std::optional<int32_t> at = startToTimeOfDay(row[kColStart]);
        bool ok = false;
        const int32_t frame = trimBlanks(row[kColStart]).right(2).toInt(&ok);
        if (!at || !ok)
            return;
        // A Start of 01:00:10.12 is 3610 seconds and frame 12, compared as 361012. The row fires
        // at the first tick whose code is that or later, so a skipped frame does not lose it.
        const int64_t code
            = (int64_t(decoder_.hours()) * 3600 + decoder_.minutes() * 60 + decoder_.seconds()) * 100
            + decoder_.frames();
        if (code >= int64_t(*at) * 100 + frame)
            fire(r);
        return;
    }
    if (!relativeRows)
        return;
    if (trig == trigger::kRelativeTime) {
        // Compared with >= because ticks seldom land on the exact millisecond. The check for a
        // Start matters: an empty one has 0 ms and would fire at once.
        if (hasStart && !row.fired && double(elapsed()) >= row.startMs)
            fire(r);
    } else if (trig == trigger::kSystemDayTime || trig == trigger::kSystemTime) {
        if (!hasStart || row.fired)
            return;
        // A Start that is no time of day never fires, and the rows after it still do.
        const std::optional<int32_t> at = startToTimeOfDay(row[kColStart]);
        // A Start of 20:00:00 is second 72000: at 71990 the difference is -10 and the row waits,
        // at 72005 it is 5 and the row fires. A time already past today when the run starts is
        // therefore due on the first tick.
        if (!at || secondsFrom(*at, timeOfDay) < 0)
            return;
        // A Day cell that names no weekday gives 0, which matches none of the numbers 1 to 7.
        if (trig == trigger::kSystemDayTime && weekdayNumber(trimBlanks(row[kColDay])) != weekday)
            return;
        fire(r);
    } else if (trig == trigger::kLoop) {
        if (uint64_t(clock_.elapsedMs() - scheduleStartMs_) > uint64_t(kDayMs)) {
            // stopRun() comes first because it clears the fired flags, which startRun() does not.
            stopRun();
            startRun();
        }
    } else if (trig == trigger::kMediaPlaylist) {
        // Checked on fired rows too. The flag then stays set until an unfired playlist row further
        // on takes it, or until a media file is started.
        if ((scheduleMediaPlayer == 1 || scheduleMediaPlayer == 2)
            && port_.mediaFinished(scheduleMediaPlayer))
            playlistAdvance = true;
        if (!row.fired && playlistAdvance) {
            playlistAdvance = false;
            fire(r);
        }
    } else if (trig == trigger::kMediaTime) {
        if (row.fired || (scheduleMediaPlayer != 1 && scheduleMediaPlayer != 2))
            return;
        // The first row has no row above to wait for.
        if (r > 1 && !model_.row(r - 1).fired)
            return;
        const double at = mediaMs();
        if (at < 0 || at < row.startMs)
            return;
        // True when exactly one player runs. Other events wait for that, while a Start Media File
        // row may also fire when neither plays.
        const bool one = port_.mediaPlaying(1) != port_.mediaPlaying(2);
        if (trimBlanks(row[kColEventType]) == event::kStartMediaFile || one)
            fire(r);
    }
}

void ScheduleRunner::fire(int32_t r)
{
    executeEvent(r);
}

void ScheduleRunner::tick()
{
    if (!timerOn_)
        return;
    // With neither clock on, no row is tested; a recording then only moves the displayed time.
    const bool scan = relativetimego || timeCodeOn_;
    if (scan) {
        const QTime now = clock_.now().time();
        const int32_t timeOfDay = now.isValid() ? now.msecsSinceStartOfDay() / 1000 : 0;
        const int32_t weekday = weekdayOf(clock_.now().date().dayOfWeek());
        // Read once before the scan, so the Media Time rows of one tick are compared with the same
        // position.
        if (scheduleMediaPlayer == 1 || scheduleMediaPlayer == 2)
            mediaPositionSeconds_ = port_.mediaPosition(scheduleMediaPlayer);
        // Cleared here, so a start or stop made between two ticks does not cut this scan short.
        restarted_ = false;
        const bool relativeRows = relativetimego;
        for (int32_t r = 1; r <= model_.rowCount(); ++r) {
            testRow(r, timeOfDay, weekday, relativeRows);
            // A row's own event restarted or replaced the run, or closed the window: the
            // rows as they stood are not tested further in this tick.
            if (restarted_ || !timerOn_)
                break;
        }
        if (!timerOn_)
            return;
        updateRelativeClock();
        // When a full kDayMs has passed, the clock returns to 0 and the rows may fire again, so a
        // schedule left running repeats.
        if (relativetimego && elapsed() >= kDayMs) {
            relativeStartTick_ = tickCount();
            model_.clearFired();
        }
    } else if (myRecordMode) {
        updateRelativeClock();
    }
    updateClockTexts();
}

void ScheduleRunner::updateClockTexts()
{
    const QDateTime now = clock_.now();
    // The hundredths come from the tick count and not from the wall clock: a count of 1234567
    // gives "567" and then "56".
    const QString tick = QString::number(tickCount()).right(3).left(2);
    display_.systemTime
        = QStringLiteral(" ") + now.time().toString(QStringLiteral("hh:mm:ss")) + QLatin1Char('.') + tick;
    display_.day = weekdayName(weekdayOf(now.date().dayOfWeek()));
}

void ScheduleRunner::updateRelativeClock()
{
    if (timeCodeOn_)
        display_.relative = decoder_.timeText();
    else
        display_.relative = msToText(elapsed());
    updateMediaDisplay();
}

void ScheduleRunner::updateMediaDisplay()
{
    if (scheduleMediaPlayer != 1 && scheduleMediaPlayer != 2)
        return;
    const double pos = port_.mediaPosition(scheduleMediaPlayer);
    mediaPositionSeconds_ = pos;
    // Written as a negation so that NaN is refused as well; converting NaN or infinity to an
    // integer below would be undefined.
    if (!(pos >= 0) || !std::isfinite(pos))
        return;
    // A position of 75.25 s gives 75 / 60 = 1 minute, 15 seconds and 25 hundredths, shown as
    // "01:15" and ".25".
    const auto minutes = int64_t(std::nearbyint(pos)) / 60;
    const auto seconds = int64_t(std::nearbyint(pos - 60.0 * double(minutes)));
    const auto hundredths = int64_t(std::floor((pos - std::floor(pos)) * 100.0));
    // A position that rounds to 0 seconds leaves the texts as they were.
    if (minutes >= 1 || seconds >= 1) {
        display_.mediaTime = QStringLiteral("%1:%2")
                                 .arg(minutes, 2, 10, QLatin1Char('0'))
                                 .arg(seconds, 2, 10, QLatin1Char('0'));
        display_.mediaHundredths = QStringLiteral(".%1").arg(hundredths, 2, 10, QLatin1Char('0'));
    }
}

void ScheduleRunner::writeStatus(int32_t a)
{
    display_.status = QStringLiteral("Event ") + QString::number(a) + QStringLiteral(" Active");
}

// Unlike a failed load or start, this leaves the timer off: the run is over and its window closes.
void ScheduleRunner::failExecution(const QString &description)
{
    // The timer stops before the box, so that no row fires again behind it.
    timerOn_ = false;
    relativetimego = false;
    port_.message(QStringLiteral("Execute Event:  Problem found in schedule") + description);
    port_.closeScheduler();
}

// Carries out one row whether or not it has fired, so a step can repeat it; the check for fired
// rows is made in testRow(). The Playback cell is settled first and the event type then chooses
// the work. A branch that leaves the row unfired has it tried again while its trigger holds.
void ScheduleRunner::executeEvent(int32_t r)
{
    const int32_t a = r >= 1 ? r : 1;
    if (!model_.hasRow(a)) {
        failExecution(QStringLiteral("Subscript out of range"));
        return;
    }
    topRow = a;
    ScheduleRow &row = model_.row(a);
    // The playback target.
    const QString &playbackText = row[kColPlayback];
    const QString t = trimBlanks(playbackText);
    if (playbackText == kAllPlaybacks) {
        eventPlayback = port_.currentPlayback();
        eventAllPlaybacks = true;
    } else if (t.isEmpty() || t == QStringLiteral("All Chasers") || t == QStringLiteral("N/A")) {
        // These texts mean playback 1 as the target, without making it the current one at this
        // point.
        eventPlayback = 1;
        eventAllPlaybacks = false;
    } else {
        bool ok = false;
        const double v = t.toDouble(&ok);
        // The bound keeps the conversion below within range. Rounding goes to the nearest whole
        // number, with halves to the even one by default, so "2.5" is playback 2.
        if (!ok || !std::isfinite(v) || std::abs(v) > 32767) {
            failExecution(kTypeMismatch);
            return;
        }
        eventPlayback = int32_t(std::nearbyint(v));
        port_.setCurrentPlayback(eventPlayback);
        eventAllPlaybacks = false;
    }
    // Type and target are copies, because a Load Schedule event replaces the rows and the row
    // reference is dead from then on.
    const QString type = trimBlanks(row[kColEventType]);
    const QString target = trimBlanks(row[kColEventToExecute]);
    bool select = true;
    const auto everyPlayback = [this](auto &&each) {
        for (int32_t n = port_.playbackCount(); n >= 1; --n)
            each(n);
    };
    if (type == event::kSequenceButton || type == event::kMultiButton) {
        const std::optional<QString> path = sequencePath(programFolder(), target);
        if (!path && !target.isEmpty() && !row.reported) {
            // A path that leaves the Sequences folder is not followed.
            port_.notice(QStringLiteral("Schedule row %1: \"%2\" is not a file of the Sequences folder")
                             .arg(a)
                             .arg(target));
            row.reported = true;
        }
        if (!path || !port_.fileExists(*path)) {
            // Marked as fired although nothing was played; otherwise the file would be looked for
            // again on each tick.
            row.fired = true;
        } else if (type == event::kMultiButton) {
            port_.startMultiButton(*path);
            row.fired = true;
            writeStatus(a);
        } else {
            const int32_t playback = eventAllPlaybacks ? port_.currentPlayback() : eventPlayback;
            port_.setCurrentPlayback(playback);
            if (playback >= 1 && port_.playSequence(playback, *path)) {
                row.fired = true;
                writeStatus(a);
            } else if (!row.reported) {
                // Left unfired, so that the cue is not lost: it plays once the playback can
                // be made. Said once.
                port_.notice(
                    QStringLiteral("Schedule row %1: playback %2 could not be made").arg(a).arg(playback));
                row.reported = true;
            }
        }
    } else if (type == event::kStartMediaFile) {
        const bool one = port_.mediaPlaying(1);
        const bool two = port_.mediaPlaying(2);
        // With both players busy the row stays unfired and waits for one to come free. Player 1 is
        // taken unless it is playing.
        if (!(one && two)) {
            const int player = one ? 2 : 1;
            const std::optional<QString> path = localFilePath(target);
            if (path)
                port_.startMedia(player, *path);
            else if (!row.reported)
                port_.notice(
                    QStringLiteral("Schedule row %1: \"%2\" is not a local media file").arg(a).arg(target));
            row.reported = !path.has_value();
            // Media Time rows, playlist rows and steps follow this player from now on. The advance
            // flag is dropped with it, since it belonged to the file before.
            scheduleMediaPlayer = player;
            playlistAdvance = false;
            row.fired = true;
            writeStatus(a);
        }
    } else if (type == event::kStopPlayback) {
        if (eventAllPlaybacks)
            everyPlayback([this](int32_t n) { port_.stopPlayback(n); });
        else
            port_.stopPlayback(eventPlayback);
        row.fired = true;
        writeStatus(a);
    } else if (type == event::kPausePlayback) {
        if (eventAllPlaybacks)
            everyPlayback([this](int32_t n) { port_.togglePlaybackPause(n); });
        else
            port_.togglePlaybackPause(eventPlayback);
        row.fired = true;
        writeStatus(a);
    } else if (type == event::kBlackoutPlayback || type == event::kRestoreBlackout) {
        port_.blackOutPlayback(
            eventAllPlaybacks ? 1 : eventPlayback, type == event::kRestoreBlackout, eventAllPlaybacks);
        row.fired = true;
        writeStatus(a);
    } else if (type == event::kStopAllPlaybacks) {
        // Every playback the desk has, ending with the last as the current one.
        for (int32_t n = 1; n <= port_.playbackCount(); ++n) {
            port_.setCurrentPlayback(n);
            port_.stopChase(n);
        }
        row.fired = true;
        writeStatus(a);
    } else if (type == event::kPauseAllPlaybacks || type == event::kPauseAllChasers) {
        port_.pressPanelStop();
        row.fired = true;
        writeStatus(a);
    } else if (type == event::kRestartRelativeTime) {
        relativetimego = false;
        // Cleared before the start because startRun() keeps the flags. This row is not marked
        // either, so it comes round again: a Relative Time row at 60000 ms makes the rows above it
        // repeat each minute.
        model_.clearFired();
        startRun();
        writeStatus(a);
        select = false;
    } else if (type == event::kLoadSchedule) {
        const std::optional<QString> path = localFilePath(target);
        if (path)
            loadschedule(*path);
        // Runs whether or not the load succeeded; after a failed load the schedule still in the
        // model starts again from its beginning.
        stopRun();
        relativetimego = false;
        model_.clearFired();
        startRun();
        writeStatus(a);
        select = false;
    } else if (type == event::kSetVolumeLevel) {
        row.fired = true;
    }
    // The restart and load events keep the selection as it is, which after a load is the title
    // row.
    if (select)
        selectedRow = a;
    port_.refreshDeskPage();
}

// ---- recording ----

void ScheduleRunner::cmdRealTimeRecord_Click()
{
    if (myRecordMode) {
        myRecordMode = false;
        return;
    }
    myRecordMode = true;
    // Recorded times count from this click. It is the same clock a run uses, so starting a
    // recording sets that clock back to 0 as well.
    relativeStartTick_ = tickCount();
    updateRelativeClock();
}

void ScheduleRunner::recordEvent(const QString &fileName, const QString &state)
{
    if (!myRecordMode)
        return;
    // Recorded rows alone do not ask to be saved.
    const bool changed = model_.changed;
    // The time as the clock shows it at this moment.
    const QString at = timeCodeOn_ ? decoder_.timeText() : msToText(elapsed());
    // After a load the last row is the schedule's last event: recording goes below it.
    if (!model_.row(model_.rowCount()).blank())
        model_.addRow();
    // Taken after the row may have been added, since growing the list can move its rows; for the
    // same reason it is not used after the addRow() below.
    ScheduleRow &row = model_.row(model_.rowCount());
    QString type;
    QString file = fileName;
    if (state == QStringLiteral("Sequence") || state == event::kSequenceButton) {
        type = event::kSequenceButton;
    } else if (state == event::kStopPlayback || state == event::kPausePlayback
        || state == event::kBlackoutPlayback || state == event::kRestoreBlackout) {
        type = state;
    } else if (state == event::kStrobeAll || state == event::kStrobeAllOff) {
        type = state;
        // Strobe events act on no file, so the name handed in is not recorded.
        file.clear();
    }
    if (!type.isEmpty()) {
        row[kColEventType] = type;
        row[kColEventToExecute] = file;
        row[kColTrigger] = recordTrigger;
        row[kColStart] = at;
        row[kColPlayback] = QString::number(port_.currentPlayback());
    }
    // Leaves an empty row at the end for the next event to fill: two events recorded into an empty
    // schedule give rows 1 and 2 and an empty row 3.
    model_.addRow();
    model_.changed = changed;
    topRow = model_.rowCount();
}

// ---- MIDI time code ----

void ScheduleRunner::setTimeCode(bool on)
{
    // The rows are about to be measured by another clock, so what fired under the old one may fire
    // again.
    model_.clearFired();
    timeCodeOn_ = on;
    if (on) {
        // A fresh decoder drops whatever was collected before time code was switched on.
        decoder_ = MidiTimeCodeDecoder();
        display_.relative = decoder_.timeText();
    } else {
        display_.relative = relativetimego ? msToText(elapsed()) : kZeroTime;
    }
}

void ScheduleRunner::quarterFrame(uint8_t dataByte)
{
    // Decoded even with time code off; only the display and the row tests depend on the flag.
    decoder_.decodeQuarterFrame(dataByte);
    if (timeCodeOn_)
        display_.relative = decoder_.timeText();
}

} // namespace quill::schedule
