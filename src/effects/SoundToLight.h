#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace quill {

// The audio-trigger window's beat detector. What the playbacks use of it: its present
// tempo and the start of the audio input for a sound-to-matrix effect. The audio input
// and the analysis come with sound-to-light.
class BeatDetect : public QWidget {
    Q_OBJECT
public:
    static BeatDetect &instance();
    BeatDetect();

    float bpm = 0.0f;
    float getBpm() const { return bpm; }
    bool analysisRunning = false;
    // Starts the audio input when its analysis is not running.
    void startForMatrix();
    // "Stop Beat": the audio input and the beat it detects stop.
    void ButtonPlus1_Click();
    int32_t startCount() const { return startCount_; }

private:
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
