#pragma once

#include "desk/model/SequenceCollection.h"

#include <QString>
#include <cstdint>

namespace quill {

class frmSequenceShortcuts;

// What a press of a desk button does: the one entry every trigger of the desk goes
// through (the button's mouse-up), sequence buttons switched on and released, timeline
// buttons, the page-wide releases, the lock, and the restore of the pressed buttons at
// start.
class DeskButtonPress {
public:
    explicit DeskButtonPress(frmSequenceShortcuts &desk);

    // The click of a desk button (mouse button, modifiers, point in the button, twips).
    void cmdSequence_MouseUp(int32_t index, int32_t button, int32_t shift, double x, double y);
    // Every page in turn: the sequence buttons recorded "on" for that page in the show's
    // shortcutsStatus.ini are pressed again (loaded into a free playback and started, at
    // priority 10 when recorded "Locked"), unless their sequence already runs. A failure
    // says "StartupSequence: " and its description and ends the walk. Multi, auto-pilot
    // and timeline buttons come back with the desk's triggering.
    void startUpSequencesFromIniFile();
    // An "off" sequence button goes on: with stackFlag 1 on top of what plays, otherwise
    // after the playing buttons of its group are released; its sequence is loaded into a
    // free playback at its group's level. An "on" button is released (fades out) unless it
    // is locked. crossFade 1 fades the new playback in from the current scene.
    void pressSequenceButton(int32_t index, int32_t stackFlag, int32_t crossFade);
    // A timeline button pressed while off: the page released, the scheduler opened below
    // the desk, the button's schedule loaded and run. Pressed while on: the run stopped
    // and the scheduler closed.
    void startTimelineButton(int32_t index);
    void stopTimelineButton();
    // Loads the button's sequence into a free playback, hidden; playback ends as its
    // number. False (playback 0, the reason told) when the sequence file is missing or
    // no playback took it.
    bool executecmdSequence(int32_t index, int32_t &playback, int32_t crossFade, int32_t level);
    // The group's level ("SubMaster" of the group in the page's settings, 100 missing).
    int32_t getSequenceGroupLevel(const clsSequence &record) const;
    // Releases the playing, unlocked "on" buttons of the calling button's group (-1 every
    // group, 0 the ungrouped ones). A button that fails is passed over.
    void releaseAllOnPage(int32_t callingIndex);
    // True: every button of the page goes (multi, sequence, auto-pilot, timeline).
    // False: a new button is made.
    void releaseAllAndCreateNew(bool release);
    // Locked: the button's playback runs at priority 10.
    bool isButtonLocked(int32_t index) const;
    bool isButtonAudioTriggered(int32_t index) const;
    void toggleButtonLock(int32_t index, int32_t playback);
    void setButtonLocked(bool locked, int32_t index);
    // Tabs with a pressed button of their page show green.
    void colourPageTabs();
    // Turns every running timeline button of the page off through its click.
    void stopTimelineButtons();
    // The playback the last successful load went to.
    int32_t lastLoadedPlayback = 0;
    void forgetPressed(const QString &sequenceFile);

private:
    frmSequenceShortcuts &desk_;
};

} // namespace quill
