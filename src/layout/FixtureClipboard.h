#pragma once

#include "core/DeskState.h"
#include "palettes/model/clsPalettePreset.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// Copy and paste of one fixture's look (its live levels) or of its part of the current
// playback's cuelist, onto a fixture patched from the same profile. The current fixture is
// the one picked last on the layout (currentFixtureProfileSlot, currentFixtureStartChannel,
// currentFixtureNumber); channel position p is absolute channel start + p - 1.
namespace quill::layout {

// True for the channels the "w/o Pan&Tilt" pastes leave alone: the attribute, blanks
// trimmed, begins with "pan" or "tilt", in lower case exactly as a profile names them.
bool isPanOrTiltAttribute(const QString &attribute);

// The preset events a paste of one fixture into steps firstStep..lastStep replaces: that
// fixture leaves the fixture list of each event on those steps, and an event left with no
// fixture goes. Events of other steps, and the other fixtures of an event, stay.
void dropReplacedEvents(EventCollection &events, int32_t fixtureNumber, int32_t firstStep, int32_t lastStep);

// The clipboards of the programming panel, kept for the whole run and never saved. One
// profile slot serves both: a paste goes only onto a fixture of the profile copied last.
class FixtureClipboard {
public:
    static constexpr int kPositions = 32; // channel positions a clipboard holds
    static constexpr int kSteps = 300; // steps the sequence clipboard holds

    // "Copy Fixture Scene": the current fixture's live levels. Nothing without a fixture.
    void copyScene(const DeskState &d);
    // "Copy Fixture Sequence": the current fixture's values in every step of the current
    // playback (at most kSteps). Nothing without a fixture.
    void copySequence(const DeskState &d);

    // What a paste did; every outcome but Pasted leaves the cuelist and the output as
    // they were (Failed keeps what was written before the error, and says so).
    enum class Paste { NoFixture, Refused, NothingCopied, OtherProfile, Cancelled, Pasted, Failed };

    // "Paste Fixture Scene" (withPanTilt) and "Paste Fixture Scene w/o Pan&Tilt": each
    // channel's copied level goes into the current step of the current playback and, where
    // the priority check grants the channel, onto the output with the current playback as
    // its owner. The plain paste then steps the playback forward and back, so that it
    // enters its current step again; with no fixture picked it only does that.
    Paste pasteScene(DeskState &d, bool withPanTilt);
    // "Paste Fixture Sequence" (withPanTilt) and "Paste Fixture Sequence w/o Pan/Tilt": asks
    // whether to start on the current step; the copied steps go into the current playback
    // from the step after the current one (Yes) or from step 1 (No). The output is not
    // touched. Answered Yes, the cuelist then ends where the paste or its old end does,
    // whichever is later.
    Paste pasteSequence(DeskState &d, bool withPanTilt);

    int32_t copiedProfileSlot() const { return copiedProfileSlot_; }
    int32_t copiedStepCount() const { return copiedStepCount_; }
    int32_t sceneLevel(int position) const;
    int32_t sequenceLevel(int step, int position) const;

private:
    // The channel positions of the current fixture the clipboards hold (0 without one).
    static int positionsOfCurrentFixture(const DeskState &d);
    // The paste may go ahead: a fixture is picked, the current playback may be edited and
    // the copy is of the fixture's profile; otherwise the operator is told why not.
    Paste checkPaste(const DeskState &d) const;

    std::array<int32_t, kPositions + 1> scene_ {};
    // Step s (1..kSteps), position p (1..kPositions) at s * (kPositions + 1) + p.
    std::vector<int32_t> sequence_ = std::vector<int32_t>((kSteps + 1) * (kPositions + 1), 0);
    int32_t copiedProfileSlot_ = 0;
    int32_t copiedStepCount_ = 0;
};

} // namespace quill::layout
