/*
 * Works out when fog starts and stops, and writes the resulting levels to the fog and fan
 * channels. FogTimer changes just its own state and returns Events; the caller has to carry a hit
 * or release over to FogChannels, which shares no state with it. Timed fog alternates between
 * burst and pause in tick(), with timedFogOn_ telling the two phases apart.
 */
#include "masters/model/FogTimer.h"

#include "core/DeskState.h"

#include <algorithm>
#include <cstdlib>

namespace quill {

FogTimer::FogTimer(int64_t nowMs)
    : myNextTime_(nowMs)
{
}

// During a burst the due time set here does not last: the end of the burst sets it again from the
// new pause.
void FogTimer::frequencyChanged(int32_t position, int64_t nowMs)
{
    progressMaximum_ = position;
    myFrequency = position;
    myNextTime_ = nowMs;
}

// Neither pressing nor releasing the button touches the timer's state, so timed fog keeps its
// schedule.
FogTimer::Events FogTimer::pressFog()
{
    fogButtonColour_ = kRed;
    return {true, false};
}

FogTimer::Events FogTimer::releaseFog()
{
    fogButtonColour_ = kOrange;
    return {false, true};
}

FogTimer::Events FogTimer::switchTimedFog(int64_t nowMs)
{
    Events e;
    if (timerRunning_) {
        timerRunning_ = false;
        switchColour_ = kRed;
        switchCaption_ = QStringLiteral("Enable Timed Fog / Haze");
        myNextTime_ = nowMs;
        fogOffTime_ = nowMs;
        // Timed fog off means no fog from the timer: a burst under way ends here, so the
        // machine does not go on fogging until someone presses the button.
        if (timedFogOn_) {
            timedFogOn_ = false;
            fogButtonColour_ = kOrange;
            e.release = true;
        }
        return e;
    }
    timerRunning_ = true;
    switchCaption_ = QStringLiteral("Disable Timed Fog / Haze");
    switchColour_ = kGreen;
    progressMaximum_ = myFrequency;
    myNextTime_ = nowMs;
    return e;
}

FogTimer::Events FogTimer::tick(int64_t nowMs)
{
    Events e;
    if (!timerRunning_)
        return e;
    const int64_t now = secondOf(nowMs);
    // Whole seconds are compared: a burst due at 10,200 ms does not start at 10,700 but does at
    // 11,200.
    if (!timedFogOn_ && now > secondOf(myNextTime_)) {
        e.hit = true;
        myNextTime_ = nowMs + int64_t(myFrequency) * 1000;
        fogOffTime_ = nowMs + int64_t(myDuration) * 1000;
        timedFogOn_ = true;
        fogButtonColour_ = kRed;
    }
    if (timedFogOn_ && now > secondOf(fogOffTime_)) {
        e.release = true;
        timedFogOn_ = false;
        // Replaces the time set at the start of the burst, so the pause is counted from its end.
        myNextTime_ = nowMs + int64_t(myFrequency) * 1000;
        fogButtonColour_ = kOrange;
    }
    int64_t remaining = 0;
    if (timedFogOn_) {
        // Raised for a long burst, never lowered here.
        progressMaximum_ = std::max(progressMaximum_, myDuration);
        remaining = secondOf(fogOffTime_) - now;
    } else {
        progressMaximum_ = myFrequency;
        remaining = secondOf(myNextTime_) - now;
    }
    // A remainder outside the bar's range leaves the bar where it stood.
    if (remaining >= 0 && remaining <= progressMaximum_)
        progressValue_ = static_cast<int32_t>(std::llabs(remaining));
    return e;
}

QString FogTimer::minutesText(int32_t seconds)
{
    const double minutes = seconds / 60.0;
    QString text = QString::number(minutes, 'f', 2);
    // Pads to two digits before the point: 750 seconds is already "12.50" and stays so.
    if (text.indexOf(QLatin1Char('.')) < 2)
        text.prepend(QLatin1Char('0'));
    return text;
}

void FogChannels::hit(DeskState &d, int32_t fogValue, int32_t fanValue)
{
    if (foggers.upper() < d.channelCount)
        foggers.resize(d.channelCount);
    const int32_t fixtures = std::min<int32_t>(d.fixtureCount, d.fixtureFogChannel.upper());
    for (int32_t f = 1; f <= fixtures; ++f) {
        const int32_t ch = d.fixtureFogChannel[f];
        if (ch <= 0 || ch > d.channelCount)
            continue;
        foggers[ch] = 0;
        d.dmxLevels[ch] = fogValue;
        d.loneChannel[ch] = true;
    }
    // Runs after the fog channels, so a channel used for both ends up with the fan level.
    for (int32_t f = 1; f <= fixtures; ++f) {
        const int32_t ch = d.fixtureHazeFanChannel[f];
        if (ch <= 0 || ch > d.channelCount)
            continue;
        foggers[ch] = 0;
        d.dmxLevels[ch] = fanValue;
        d.loneChannel[ch] = true;
    }
}

void FogChannels::release(DeskState &d)
{
    // A release may come before any hit, so the table is grown here too before it is read.
    if (foggers.upper() < d.channelCount)
        foggers.resize(d.channelCount);
    const int32_t fixtures = std::min<int32_t>(d.fixtureCount, d.fixtureFogChannel.upper());
    // Both kinds of channel are released alike, so one loop serves the two tables.
    for (const Table<int16_t> *role : {&d.fixtureFogChannel, &d.fixtureHazeFanChannel}) {
        for (int32_t f = 1; f <= fixtures; ++f) {
            const int32_t ch = (*role)[f];
            if (ch <= 0 || ch > d.channelCount)
                continue;
            d.dmxLevels[ch] = foggers[ch];
            d.loneChannel[ch] = false;
        }
    }
}

} // namespace quill
