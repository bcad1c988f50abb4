/*
 * Holds a fixture's levels by position within the fixture instead of by desk channel, so a copy
 * can land on a fixture that starts elsewhere. A copy records the profile slot along with the
 * values, and both pastes go through checkPaste, which compares that slot with the current
 * fixture's before anything is written. Cuelist values are read and written through
 * frmPlayBackManager, while live levels and channel owners sit in DeskState and change only after
 * channelClaims grants the channel. After its writes, a paste takes the fixture out of the preset
 * events on the steps it covered.
 */
#include "layout/FixtureClipboard.h"

#include "core/ChannelClaims.h"
#include "core/DeskError.h"
#include "engine/frmPlayBackManager.h"
#include "platform/model/DialogService.h"
#include "programming/Main.h"
#include "programming/PanelTransport.h"

#include <algorithm>
#include <utility>

namespace quill::layout {

namespace {

const QString kNothingCopied = QStringLiteral("Nothing to paste: copy a fixture's scene or sequence first.");
const QString kOtherProfile
    = QStringLiteral("Nothing pasted: the fixture copied was patched from another profile than this one.");
const QString kStartOnCurrentStep
    = QStringLiteral("Would you like to paste Sequence starting on current step?");

// The channel of a position when it lies on the desk, else 0.
int32_t channelOf(const DeskState &d, int position)
{
    // With a start channel of 101, position 3 is channel 103. A fixture patched across the end of
    // the desk gets 0 for its last positions, and the callers take 0 as "no channel".
    const int32_t c = d.currentFixtureStartChannel + position - 1;
    return (c >= 1 && c <= d.channelCount) ? c : 0;
}

int16_t playbackNumber(const DeskState &d)
{
    return static_cast<int16_t>(d.currentPlayback);
}

// Where step s, position p lies in the sequence clipboard.
size_t sequenceIndex(int32_t step, int position)
{
    // Each step takes a row of 33 entries, so step 2, position 5 is entry 71. Row 0 and column 0
    // stay unused, and the last entry, step 300 at position 32, is 9932 of 9933.
    return static_cast<size_t>(step) * (FixtureClipboard::kPositions + 1) + static_cast<size_t>(position);
}

} // namespace

bool isPanOrTiltAttribute(const QString &attribute)
{
    const QString a = attribute.trimmed();
    // A prefix match, so a name such as "pan fine" counts as well.
    return a.startsWith(u"tilt") || a.startsWith(u"pan");
}

void dropReplacedEvents(EventCollection &events, int32_t fixtureNumber, int32_t firstStep, int32_t lastStep)
{
    // Only the branches that keep an event advance the iterator; erase already returns the next
    // one.
    for (auto it = events.begin(); it != events.end();) {
        clsEvent *e = it->get();
        // Null entries are stepped over and stay in the collection.
        if (!e || e->eventStepNumber < firstStep || e->eventStepNumber > lastStep) {
            ++it;
            continue;
        }
        // The list keeps the form it was stored in (" 1, 3," or "1,3,"): only the pasted
        // fixture's entry goes.
        QString kept;
        bool named = false;
        bool anyFixtureLeft = false;
        for (const QString &entry : e->eventFixtureNumbers.text().split(u',', Qt::SkipEmptyParts)) {
            bool isNumber = false;
            const int number = entry.trimmed().toInt(&isNumber);
            if (isNumber && number == fixtureNumber) {
                named = true;
                continue;
            }
            // The entry goes back untrimmed: taking fixture 1 out of " 1, 3," leaves " 3,".
            kept += entry + u',';
            anyFixtureLeft = anyFixtureLeft || isNumber;
        }
        // An event that doesn't name the fixture stays untouched, even when its list is empty.
        if (!named) {
            ++it;
            continue;
        }
        // Blank or non-numeric entries don't count as fixtures, so they can't keep an event alive.
        if (!anyFixtureLeft) {
            it = events.erase(it);
            continue;
        }
        e->eventFixtureNumbers = kept;
        ++it;
    }
}

int FixtureClipboard::positionsOfCurrentFixture(const DeskState &d)
{
    const int slot = d.currentFixtureProfileSlot;
    // Slots count from 1, and a slot without a loaded profile gives 0 positions, which leaves the
    // copy and paste loops nothing to do.
    if (slot < 1 || slot >= static_cast<int>(d.fixtureProfiles.size()) || !d.fixtureProfiles[slot])
        return 0;
    // A profile of more than 32 channels: its first 32 are copied and pasted.
    return std::clamp<int>(d.fixtureProfiles[slot]->ChannelsUsed, 0, kPositions);
}

int32_t FixtureClipboard::sceneLevel(int position) const
{
    return (position >= 1 && position <= kPositions) ? scene_[static_cast<size_t>(position)] : 0;
}

int32_t FixtureClipboard::sequenceLevel(int step, int position) const
{
    if (step < 1 || step > kSteps || position < 1 || position > kPositions)
        return 0;
    return sequence_[sequenceIndex(step, position)];
}

void FixtureClipboard::copyScene(const DeskState &d)
{
    if (d.currentFixtureProfileSlot < 1)
        return;
    const int positions = positionsOfCurrentFixture(d);
    // Runs over all 32 positions, not just the fixture's own, so levels from an earlier copy of a
    // longer fixture are overwritten with 0.
    for (int p = 1; p <= kPositions; ++p) {
        const int32_t c = p <= positions ? channelOf(d, p) : 0;
        scene_[static_cast<size_t>(p)] = c ? d.dmxLevels[c] : 0;
    }
    copiedProfileSlot_ = d.currentFixtureProfileSlot;
}

void FixtureClipboard::copySequence(const DeskState &d)
{
    if (d.currentFixtureProfileSlot < 1)
        return;
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    const int32_t playback = d.currentPlayback;
    // A cuelist longer than the clipboard: its first 300 steps are copied.
    const int32_t steps = std::clamp<int32_t>(manager.getMaxSteps(playback), 0, kSteps);
    const int positions = positionsOfCurrentFixture(d);
    // Cleared first because the loops below skip positions off the desk and steps past the
    // cuelist's end; old values would otherwise remain there.
    std::fill(sequence_.begin(), sequence_.end(), 0);
    for (int p = 1; p <= positions; ++p) {
        const int32_t c = channelOf(d, p);
        if (!c)
            continue;
        for (int32_t s = 1; s <= steps; ++s)
            sequence_[sequenceIndex(s, p)] = manager.sendChaserValueFromPlayback(c, s, playback);
    }
    copiedProfileSlot_ = d.currentFixtureProfileSlot;
    copiedStepCount_ = steps;
}

FixtureClipboard::Paste FixtureClipboard::checkPaste(const DeskState &d) const
{
    // Tested first and without a message, because pasteScene gives this result a meaning of its
    // own.
    if (d.currentFixtureProfileSlot < 1)
        return Paste::NoFixture;
    // A locked playback's cuelist is never edited, whichever command asks.
    if (!Main::instance().transport().mayEditCurrentPlayback())
        return Paste::Refused;
    if (copiedProfileSlot_ < 1) {
        showMessage(kNothingCopied);
        return Paste::NothingCopied;
    }
    if (copiedProfileSlot_ != d.currentFixtureProfileSlot) {
        showMessage(kOtherProfile);
        return Paste::OtherProfile;
    }
    // Here Pasted only means that the paste may go ahead; nothing has been written yet.
    return Paste::Pasted;
}

FixtureClipboard::Paste FixtureClipboard::pasteScene(DeskState &d, bool withPanTilt)
{
    Main &panel = Main::instance();
    const Paste allowed = checkPaste(d);
    if (allowed == Paste::NoFixture && withPanTilt) {
        // No fixture picked: the playback only enters its current step again.
        panel.transport().StepFoward_Click();
        panel.transport().StepPrevious_Click();
    }
    if (allowed != Paste::Pasted)
        return allowed;
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    // An exception in the loop keeps the channels already written and skips both the event
    // clean-up and the stepping below.
    try {
        const int positions = positionsOfCurrentFixture(d);
        int32_t step = 0;
        bool wrote = false;
        for (int p = 1; p <= positions; ++p) {
            int32_t c = channelOf(d, p);
            if (!c || (!withPanTilt && isPanOrTiltAttribute(std::as_const(d).channelAttribute[c])))
                continue;
            const int32_t v = scene_[static_cast<size_t>(p)];
            // Asked for each channel: the priority check may make another playback current.
            step = manager.thecurrentStep(d.currentPlayback);
            // The cuelist gets the value before the claim is made, so a refused claim holds back
            // only the live output.
            manager.recieveChaserValueData(c, step, v, playbackNumber(d));
            wrote = true;
            // The live level too only where the current playback may take the channel: a
            // locked or higher playback keeps its output.
            if (channelClaims().claim(d, c)) {
                d.dmxLevels[c] = v;
                // playbackNumber is read again after the claim, so the owner is the playback that
                // is current at that point.
                d.channelOwnerPlayback[c] = playbackNumber(d);
            }
        }
        // Without a written channel, step is still 0 and no step was replaced, so the events are
        // left alone.
        if (panel.eventCollection && wrote)
            dropReplacedEvents(*panel.eventCollection, d.currentFixtureNumber, step, step);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error pasting Scene:") + describeError(e));
        return Paste::Failed;
    }
    if (withPanTilt) {
        panel.transport().StepFoward_Click();
        panel.transport().StepPrevious_Click();
    }
    return Paste::Pasted;
}

FixtureClipboard::Paste FixtureClipboard::pasteSequence(DeskState &d, bool withPanTilt)
{
    // Asked only when there is something to paste onto this fixture.
    const Paste allowed = checkPaste(d);
    if (allowed != Paste::Pasted)
        return allowed;
    Main &panel = Main::instance();
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    const DialogAnswer answer = dialogs().messageBox(kStartOnCurrentStep, MsgButtons::YesNo);
    // Any answer but Yes or No ends here, before the first write.
    if (answer != DialogAnswer::Yes && answer != DialogAnswer::No)
        return Paste::Cancelled;
    const bool onCurrentStep = answer == DialogAnswer::Yes;
    try {
        // If the current step is 4 and 3 steps were copied, Yes fills steps 5 to 7 and No fills
        // steps 1 to 3.
        const int32_t offset = onCurrentStep ? manager.returnCurrentStep(playbackNumber(d)) : 0;
        // Taken before the writes, so that the comparison at the end uses the cuelist's old
        // length.
        const int32_t stepsBefore = manager.getMaxSteps(d.currentPlayback);
        const int32_t block = std::clamp<int32_t>(copiedStepCount_, 0, kSteps);
        const int positions = positionsOfCurrentFixture(d);
        for (int p = 1; p <= positions; ++p) {
            int32_t c = channelOf(d, p);
            if (!c)
                continue;
            if (withPanTilt || !isPanOrTiltAttribute(std::as_const(d).channelAttribute[c])) {
                for (int32_t s = 1; s <= block; ++s)
                    manager.recieveChaserValueData(
                        c, s + offset, sequence_[sequenceIndex(s, p)], playbackNumber(d));
            }
            if (channelClaims().claim(d, c))
                d.channelOwnerPlayback[c] = playbackNumber(d);
        }
        // The range matches the steps written above; a block of 0 wrote none, so no event is
        // touched.
        if (panel.eventCollection && block > 0)
            dropReplacedEvents(*panel.eventCollection, d.currentFixtureNumber, offset + 1, offset + block);
        // The pasted steps overwrite those they land on: the cuelist ends at the later of
        // its old end and the paste's, never with empty steps after it.
        if (onCurrentStep)
            manager.setMaxStepsValue(d.currentPlayback, std::max(stepsBefore, offset + block));
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error trying to paste data:") + describeError(e));
        return Paste::Failed;
    }
    return Paste::Pasted;
}

} // namespace quill::layout
