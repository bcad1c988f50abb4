#pragma once

#include "effects/BeatClock.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class QTimer;

namespace quill {

// The audio-trigger window's beat detector. What the desk uses of it: its present tempo,
// the tap (the tap button, the desk's "Tap Sync" and the End key) and the beat emulator
// that repeats beats at the tapped tempo, and the start of the audio input for a
// sound-to-matrix effect. The audio input and the analysis come with sound-to-light; a beat
// it hears goes the way of an emulated one (beatFired).
class BeatDetect : public QWidget {
    Q_OBJECT
public:
    static BeatDetect &instance();
    BeatDetect();

    float getBpm() const { return beats_.currentBpm(); }
    bool analysisRunning = false;
    // Starts the audio input when its analysis is not running.
    void startForMatrix();
    // "Stop Beat": the audio input stops, and the beat emulator; the tempo stays.
    void ButtonPlus1_Click();
    int32_t startCount() const { return startCount_; }

    // A tap: the tempo is measured from the taps and the emulator gives beats at it.
    void cmdBPM_Click();
    // The emulator on at the present tempo, as after a tap.
    void startEmulator();
    // Beats come in: the emulator runs.
    bool beatsComing() const { return beats_.emulating(); }
    const BeatClock &beatClock() const { return beats_; }
    // The beat emulator's timer (every BeatClock::kTickMs while it runs) and its tick.
    QTimer *HiTime1 = nullptr;
    void HiTime1_Timer();
    // A beat fired: the playbacks take the tempo for their fade times, the desk's tap
    // button lights and shows it, the desk's auto-pilot counts the beat.
    void beatFired();

private:
    // The desk's tap button lit or out, with the tempo as its caption.
    void showOnDesk(bool lit);
    BeatClock beats_;
    int32_t startCount_ = 0;
};

// A playback's sound-to-matrix effect: which matrix it draws on, its effect (modes 9 to
// 16 draw), its colours, and whether it runs. The drawing comes with the pixel matrix.
class clsSoundToMatrix {
public:
    QString myMatixName;
    int32_t frontColor = 0;
    int32_t BackColor = 0;
    bool isActive = false;
    void setMode(int32_t themode) { mode_ = themode; }
    int32_t mode() const { return mode_; }
    void setMyPlayback(int32_t thePlayback) { playback_ = thePlayback; }
    int32_t myPlayback() const { return playback_; }
    // One block of audio spectrum values; the latest is kept for the matrix to draw.
    void recieveAudioData(const std::vector<float> &theData) { lastData_ = theData; }
    const std::vector<float> &lastAudioData() const { return lastData_; }

private:
    int32_t mode_ = 0;
    int32_t playback_ = 0;
    std::vector<float> lastData_;
};

} // namespace quill
