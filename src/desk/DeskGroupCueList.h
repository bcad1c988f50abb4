#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace quill {

class frmSequenceShortcuts;

// A button group played as a cue list from its strip of the group submasters and from the
// control wing: next and previous move the group's highlight through its buttons in reading
// order (by their places and sizes), GO plays the highlighted button or steps its running
// sequence (desk/GroupCueList).
class DeskGroupCueList {
public:
    explicit DeskGroupCueList(frmSequenceShortcuts &desk);

    // Next and previous return the name of the button now highlighted, or an empty text (also for a
    // group the page does not have). They report nothing themselves: a page whose settings
    // hold a "group" that is no number throws DeskError, for the strip to say.
    QString highlightNextButtonInGroup(const QString &group);
    QString highlightPreviousButtonInGroup(const QString &group);
    // GO of a group: crossFade (the click's Shift) and the override time (seconds) come from
    // the strip's crossfade time; the manual-crossfade flag is not used.
    void pressGoFromSubmaster(int32_t group, int16_t crossFade, float overrideTime, int32_t manualCrossfade);
    // The smallest top (left) of the buttons whose corner lies in the group's rectangle, the
    // screen's height (width) in twips when none; the largest left of the group's stored
    // members, 0 when none.
    int32_t returnFirstButtonInGroup(const QString &group) const;
    int32_t returnNextButtonInGroup(const QString &group) const;
    int32_t returnLastColumnInGroup(const QString &group) const;
    // 1 + how many buttons of the page carry the name; the last button that does, 0 none.
    // Names compare exactly: case and blanks count.
    int32_t returnNameCount(const QString &name) const;
    int32_t returnButtonIndexForName(const QString &name) const;
    // The highlighted button of a group of the page, its next cue (control index; 0 none,
    // also for a group the page does not have). It is where the group's cue frame stands.
    int32_t groupHighlightIndex(int32_t group) const;
    // Per group number: the button the last next or previous reached, 0 before the first
    // step. Kept for the whole run, across pages: it decides whether next wraps round and
    // what previous answers at the first button.
    std::vector<int32_t> groupLastStepIndex;
    // Makes the button the group's highlighted cue: the frame 5 twips in from its corner,
    // the button and then the frame in front.
    void placeCueFrame(int32_t group, int32_t index);

private:
    // The group of a step on the page (0 when the page has no such group), with a place
    // for its last step.
    int32_t stepGroup(const QString &group);
    frmSequenceShortcuts &desk_;
};

} // namespace quill
