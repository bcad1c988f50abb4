#include "cuelist/frmPlayBackControl.h"

#include "core/DeskState.h"

namespace quill {

void frmPlayBackControl::loadSeqenceIntoMemory(const QString &sequenceName, bool) // STUB
{
    theSequenceFilename = sequenceName;
    desk().currentPlayback = myPlaybackNumber;
}
void frmPlayBackControl::clearLoadedSequence() // STUB
{
    stepCount = 0;
    currentStep = 0;
    setFadeStatus(false);
    theSequenceFilename.clear();
    blackoutReleased = true;
    recordPlusLast = false;
    playbackPriority = 5;
    iAmLivePlayback = false;
    alteredPlayback = false;
}
void frmPlayBackControl::recordScene(bool addscene) { } // STUB
void frmPlayBackControl::loadShortcutsOnFrame() { } // STUB

} // namespace quill
