/*
 * Runs the sound input on two timers, one polling the capture and one ticking the beat emulator.
 * Both timer functions read the clock, let the runner do the work and pass its result on as a
 * signal. Starting, stopping and tapping switch the runner and the timers together, so the two
 * must be changed in step. Exceptions are caught in the timer functions and become messages, since
 * they must not escape into Qt's event loop.
 */
#include "effects/audio/model/SoundInput.h"

#include "core/DeskError.h"
#include "effects/audio/model/AudioTriggerSettings.h"
#include "platform/model/Clock.h"

#include <exception>

namespace quill {

SoundInput::SoundInput(AudioInput &input, SoundToLightDesk &desk)
    : runner_(input, tempo_, desk)
{
    pollTimer_.setObjectName(QStringLiteral("Timer1"));
    pollTimer_.setTimerType(Qt::PreciseTimer);
    pollTimer_.setInterval(AudioTriggerSettings::kDesignPollMs);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { poll(); });
    emulatorTimer_.setObjectName(QStringLiteral("HiTime1"));
    emulatorTimer_.setTimerType(Qt::PreciseTimer);
    emulatorTimer_.setInterval(BeatClock::kTickMs);
    connect(&emulatorTimer_, &QTimer::timeout, this, [this] { emulatorTick(); });
}

SoundInput::~SoundInput()
{
    // The input is only referenced, so it must outlive this object.
    runner_.input().close();
}

bool SoundInput::start(int device)
{
    // The emulator's timer stays stopped even when the device does not open.
    emulatorTimer_.stop();
    if (!runner_.start(device))
        return false;
    pollTimer_.start();
    return true;
}

void SoundInput::stop()
{
    pollTimer_.stop();
    runner_.doStop(clock().elapsedMs());
    emulatorTimer_.start();
}

void SoundInput::poll()
{
    try {
        const SoundInputRunner::Poll p = runner_.pollTick(clock().elapsedMs());
        // The runner has already closed the device; stop() swaps the timers, and the failure text
        // survives it.
        if (p.stopped) {
            // The device went away or broke off: the beats go on from the emulator.
            stop();
            emit stoppedBy(QStringLiteral("Audio Trigger: the sound input stopped (") + runner_.failure()
                + QStringLiteral("); the beat emulator gives the beats."));
            return;
        }
        emit polled(p);
    } catch (const std::exception &e) {
        stop();
        emit stoppedBy(QStringLiteral("Audio Trigger: ") + describeError(e));
    }
}

void SoundInput::emulatorTick()
{
    try {
        emit emulated(runner_.emulatorTick(clock().elapsedMs()));
    } catch (const std::exception &e) {
        // A beat comes every few hundred milliseconds: a failure is said, never waited on.
        emit emulatorFailed(QStringLiteral("Beat: ") + describeError(e));
    }
}

void SoundInput::tap()
{
    // Starting a running QTimer restarts it, so the next emulator tick comes a full interval after
    // the tap.
    pollTimer_.stop();
    runner_.tap(clock().elapsedMs());
    emulatorTimer_.start();
}

void SoundInput::holdEmulator()
{
    tempo_.stopEmulating();
    emulatorTimer_.stop();
}

void SoundInput::startEmulator()
{
    tempo_.startEmulating(clock().elapsedMs());
    // A running timer is left alone so that its next tick is not put off.
    if (!emulatorTimer_.isActive() && !runner_.listening())
        emulatorTimer_.start();
}

void SoundInput::stopEmulator()
{
    tempo_.stopEmulating();
    emulatorTimer_.stop();
}

void SoundInput::setTempo(int32_t bpm)
{
    runner_.setTempo(bpm, clock().elapsedMs());
    if (!runner_.listening())
        emulatorTimer_.start();
}

} // namespace quill
