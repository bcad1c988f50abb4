#include "cuelist/PlaybackScenesShown.h"

#include "cuelist/PlaybackGridPane.h"
#include "cuelist/frmPlayBackControl.h"

namespace quill {

void PlaybackScenesShown::sceneTaken()
{
    window_.showFadetimeOnMain();
}

void PlaybackScenesShown::sceneRecorded(bool added)
{
    if (added && window_.cuelist().stepCount() < 2 && !window_.Visible())
        window_.show();
    // The grid shows the scene just made or written over.
    window_.grid->displaySequenceData();
}

void PlaybackScenesShown::stepsChanged()
{
    window_.grid->displaySequenceData();
}

void PlaybackScenesShown::sequenceCleared()
{
    window_.grid->clear();
}

} // namespace quill
