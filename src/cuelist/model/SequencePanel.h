#pragma once

#include "palettes/model/clsPalettePreset.h"
#include "programming/model/DeskStepTables.h"

#include <cstdint>
#include <memory>

namespace quill {

// What a playback's sequence and scenes ask of and tell the programming panel, with or
// without a window showing the playback: the panel keeps desk-wide step tables with every
// loaded step's times, mirrors the motion fade, edits the preset events of the sequence
// last loaded. The desk binds its
// panel (show/DeskComposition.cpp); a desk without one (the foundation on its own) keeps
// nothing. GUI thread only.
class SequencePanel {
public:
    // The panel's step tables grow to the longest cuelist of the desk.
    virtual void sizeStepTables() = 0;
    // A loaded step's times, in the playback's column of those tables.
    virtual void takeStepTimes(int32_t playback, int32_t step, const DeskStepTables::StepTimes &times) = 0;
    // The panel's "  Fade Scenes" box follows the playback's motion fade.
    virtual void showMotionFade(bool on) = 0;
    // The panel edits these preset events from now on (the same list the playback holds).
    virtual void editPresetEvents(const std::shared_ptr<EventCollection> &events) = 0;
    // A playback forgot its loaded sequence: the desk's current playback takes the panel's
    // fade time and the panel's delay, hold and next-scene boxes read 0.
    virtual void sequenceCleared() { }

protected:
    ~SequencePanel() = default;
};

// nullptr: no panel.
void bindSequencePanel(SequencePanel *panel);
SequencePanel &sequencePanel();

} // namespace quill
