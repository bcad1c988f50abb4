#pragma once

#include "effects/audio/model/SoundInputRunner.h"
#include "effects/model/BeatClock.h"

#include <QObject>
#include <QString>
#include <QTimer>

namespace quill {

// The desk's sound input, made once when the desk is put together and running whether or
// not the "Audio Trigger" window exists: the capture polled on the precise timer Timer1
// (30, 20, 15 or 3 ms by the response setting) while it is listened to, the beat emulator
// on HiTime1 (60 ms) otherwise, and the desk's one tempo that taps, heard beats and the
// emulator share. The capture itself runs on its own thread and hands its blocks over
// (platform/model/AudioInput.h); each poll takes what is waiting.
//
// The cadences are the sound input's own, not the output's: the beat test, the tempo's
// sag, the lamps and the emulated beats count polls and emulator ticks, so they keep
// their timers. Each analysed block is handed to the sound-to-matrix effects, which draw
// it on the next output tick (SoundToMatrixRunner.h). The window shows what each poll and
// beat reports and feeds the operator's settings in.
class SoundInput : public QObject {
    Q_OBJECT
public:
    SoundInput(AudioInput &input, SoundToLightDesk &desk);
    ~SoundInput() override;

    SoundInputRunner &runner() { return runner_; }
    const SoundInputRunner &runner() const { return runner_; }
    BeatDetectEngine &engine() { return runner_.engine(); }
    const BeatDetectEngine &engine() const { return runner_.engine(); }
    BeatClock &tempo() { return tempo_; }
    const BeatClock &tempo() const { return tempo_; }
    bool listening() const { return runner_.listening(); }
    // Beats come in from the emulator.
    bool beatsComing() const { return tempo_.emulating() && emulatorTimer_.isActive(); }

    // The poll ("Timer1") and the emulator's tick ("HiTime1").
    QTimer &pollTimer() { return pollTimer_; }
    QTimer &emulatorTimer() { return emulatorTimer_; }

    // Listening starts on the device (0-based); false when it does not open, and nothing
    // runs then.
    bool start(int device);
    // Listening stops and the beat emulator takes over.
    void stop();
    // One poll, and one tick of the emulator, as their timers run them.
    void poll();
    void emulatorTick();
    // A tap: listening stops, the beat goes into the tempo, the emulator runs from it.
    void tap();
    // The tap button held down: the emulator waits for its release.
    void holdEmulator();
    // The emulator on at the present tempo (the tap button let go).
    void startEmulator();
    // "Stop Beat".
    void stopEmulator();
    // The tempo slider.
    void setTempo(int32_t bpm);

signals:
    // A poll that analysed what came; stopped when the device failed and listening ended.
    void polled(const SoundInputRunner::Poll &poll);
    void emulated(const BeatClock::Tick &tick);
    // Listening ended without the operator (the device failed or a poll broke off).
    void stoppedBy(const QString &why);
    // A failure of the emulator's tick.
    void emulatorFailed(const QString &why);

private:
    BeatClock tempo_;
    SoundInputRunner runner_;
    QTimer pollTimer_;
    QTimer emulatorTimer_;
};

} // namespace quill
