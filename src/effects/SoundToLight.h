#pragma once

#include "effects/audio/BeatDetect.h"
#include "effects/audio/model/SoundToMatrixEngine.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace quill {

// A playback's sound-to-matrix effect in the running desk: which matrix it draws on (its
// cells from the patch), its effect (modes 9 to 16 draw), its colours, and whether it
// runs. Each block of the sound input's spectrum moves its bands and draws the matrix's
// red, green and blue levels into the live levels, with the Audio Trigger's sensitivity.
class clsSoundToMatrix {
public:
    // The matrix is looked up in the patch as it is named.
    void setMatixName(const QString &name);
    const QString &myMatixName() const { return engine_.matrixName(); }
    void setMode(int32_t themode) { engine_.setMode(themode); }
    int32_t mode() const { return engine_.mode(); }
    void setFrontColor(int32_t colour) { engine_.setFrontColor(colour); }
    int32_t frontColor() const { return engine_.frontColor(); }
    void setBackColor(int32_t colour) { engine_.setBackColor(colour); }
    int32_t BackColor() const { return engine_.backColor(); }
    void setMyPlayback(int32_t thePlayback) { playback_ = thePlayback; }
    int32_t myPlayback() const { return playback_; }
    bool isActive() const { return active_; }
    // Going off from on darkens the matrix's colour channels that no playback holds.
    void setActive(bool on);
    // One block of the spectrum: drawn while the effect is on.
    void recieveAudioData(const std::vector<float> &theData);
    const SoundToMatrixEngine &engine() const { return engine_; }

private:
    SoundToMatrixEngine engine_;
    int32_t playback_ = 0;
    bool active_ = false;
};

} // namespace quill
