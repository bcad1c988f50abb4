#pragma once

#include "cuelist/model/PlaybackEntryRecording.h"

namespace quill {

class frmPlayBackControl;

// What a playback window shows of its entry's scenes as they are recorded: the step
// labels and the panel's time boxes, the grid; a hidden window comes up with its first
// added scene. Made with the window, and told by the scene operations through the entry.
class PlaybackScenesShown final : public PlaybackSceneView {
public:
    explicit PlaybackScenesShown(frmPlayBackControl &window)
        : window_(window)
    {
    }

    void sceneTaken() override;
    void sceneRecorded(bool added) override;
    void stepsChanged() override;
    void sequenceCleared() override;

private:
    frmPlayBackControl &window_;
};

} // namespace quill
