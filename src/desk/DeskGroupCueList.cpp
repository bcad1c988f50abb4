// A button group played as a cue list from the group submasters and the control wing: the
// highlight stepped through the group's buttons by their places (desk/GroupCueList), GO on
// the highlighted button, the position queries the highlighting uses, and the lookups of
// buttons by name.
#include "desk/DeskGroupCueList.h"

#include "desk/frmSequenceShortcuts.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "desk/DeskButton.h"
#include "desk/model/GroupCueList.h"
#include "desk/model/PageSettings.h"
#include "engine/frmPlayBackManager.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"

#include <QTimer>
#include <algorithm>

namespace quill {

namespace {

int32_t groupOf(const QString &text)
{
    const double g = basic::val(text);
    return g >= 1 && g <= 1000 ? static_cast<int32_t>(basic::roundHalfEven(g)) : 0;
}

// The page's buttons as the cue list steps through them: places and sizes in twips, each
// with the group the page's settings store for it. The settings are read once.
std::vector<CueListButton> cueListButtons(const frmSequenceShortcuts &d)
{
    PageSettings settings = PageSettings::ofPage(desk().currentShowName, d.currentPage);
    settings.hold();
    std::vector<CueListButton> buttons;
    const int32_t count = std::min<int32_t>(d.currentPageButtonCount, int32_t(d.cmdSequence.size()) - 1);
    buttons.reserve(size_t(std::max(0, count)));
    for (int32_t i = 1; i <= count; ++i) {
        const DeskButton *b = d.cmdSequence[size_t(i)];
        const QPointF at = d.buttonPlace(i);
        const QString name = d.buttonName(i);
        buttons.push_back({name, at.x(), at.y(), double(twips::fromPixels(b->width())),
            double(twips::fromPixels(b->height())), settings.buttonGroup(name)});
    }
    return buttons;
}

} // namespace

DeskGroupCueList::DeskGroupCueList(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

int32_t DeskGroupCueList::groupHighlightIndex(int32_t group) const
{
    if (group < 1 || group > desk_.groupsPane->pageGroupCount || group > ButtonGroups::kMaxGroups)
        return 0;
    const int32_t index = desk_.groupsPane->groups_.shape(group).cueButton;
    return index >= 1 && index <= desk_.currentPageButtonCount && index < int32_t(desk_.cmdSequence.size())
        ? index
        : 0;
}

void DeskGroupCueList::placeCueFrame(int32_t group, int32_t index)
{
    if (group < 1 || group > desk_.groupsPane->pageGroupCount || index < 1
        || index >= int32_t(desk_.cmdSequence.size()))
        return;
    QWidget *cue = desk_.groupsPane->shpHighLightSequence[size_t(group)];
    cue->hide();
    // Over the button where it stands: on a smaller desk that may not be its stored place.
    const QPointF at = desk_.buttonPlaces->shown(index);
    desk_.groupsPane->groups_.setCue(group, index, at.x() + 5, at.y() + 5);
    desk_.groupsPane->syncGroupFields();
    desk_.cmdSequence[size_t(index)]->raise();
    desk_.groupsPane->showGroupControls(group);
    cue->raise();
}

int32_t DeskGroupCueList::stepGroup(const QString &group)
{
    const int32_t g = groupOf(group);
    if (g < 1 || g > desk_.groupsPane->pageGroupCount)
        return 0;
    if (int32_t(groupLastStepIndex.size()) <= g)
        groupLastStepIndex.resize(size_t(ButtonGroups::kMaxGroups) + 1, 0);
    return g;
}

QString DeskGroupCueList::highlightNextButtonInGroup(const QString &group)
{
    const int32_t g = stepGroup(group);
    if (g == 0)
        return QString();
    const GroupCueList list(cueListButtons(desk_));
    const GroupCueList::Step step
        = list.next(g, groupHighlightIndex(g), groupLastStepIndex[size_t(g)], returnNextButtonInGroup(group));
    switch (step.outcome) {
    case GroupCueList::Outcome::Moved:
        groupLastStepIndex[size_t(g)] = step.lastStepped;
        placeCueFrame(g, step.highlight);
        return step.name;
    case GroupCueList::Outcome::Stayed:
        return QString();
    case GroupCueList::Outcome::Wrap:
        break;
    }
    // Round to the group's first button, which the group's strip then shows as its next.
    desk_.groupsPane->highlightFirstButtonInGroup(g, 0);
    const int32_t first = groupHighlightIndex(g);
    if (first > 0)
        groupLastStepIndex[size_t(g)] = first;
    return first > 0 ? desk_.buttonName(first) : QString();
}

QString DeskGroupCueList::highlightPreviousButtonInGroup(const QString &group)
{
    const int32_t g = stepGroup(group);
    if (g == 0)
        return QString();
    const GroupCueList list(cueListButtons(desk_));
    const GroupCueList::Step step = list.previous(g, groupHighlightIndex(g), groupLastStepIndex[size_t(g)]);
    if (step.outcome != GroupCueList::Outcome::Moved)
        return step.name;
    groupLastStepIndex[size_t(g)] = step.lastStepped;
    placeCueFrame(g, step.highlight);
    return step.name;
}

void DeskGroupCueList::pressGoFromSubmaster(
    int32_t group, int16_t crossFade, float overrideTime, int32_t /*manualCrossfade*/)
{
    try {
        const int32_t i = groupHighlightIndex(group);
        if (i < 1)
            return;
        auto &manager = frmPlayBackManager::instance();
        const QString state = desk_.buttonState(i);
        if (state == QStringLiteral("off") || state == QStringLiteral("multi off")
            || state == QStringLiteral("auto off")) {
            // The press every input makes: a left click in the button's corner, so the page's
            // button mode and the group's release apply as to the operator's own click.
            desk_.buttonPress->cmdSequence_MouseUp(i, 1, crossFade, 0, 0);
            // A multi or auto-pilot button, or a press that started nothing, has no playback
            // of its own to time.
            const int32_t playback = desk_.returnPlaybackForButton(desk_.buttonName(i));
            if (playback > 0 && overrideTime > 0 && crossFade > 0)
                manager.setCurrentCrossfadeTime(playback, overrideTime);
            else if (playback > 0)
                manager.setoverRideCrossFadeTimes(playback, false);
            // The made-up click must not turn into a hold that lifts the button.
            desk_.buttonMoves->holdTicks_ = 0;
            desk_.buttonMoves->buttonTimer->stop();
            return;
        }
        // A playing button: its sequence goes on to its next step in the group's time.
        const int32_t playback = desk_.returnPlaybackForButton(desk_.buttonName(i));
        if (playback < 1 || manager.getMaxSteps(playback) < 2)
            return;
        const int32_t next = manager.theNextStep(playback);
        manager.fadeFromCurrentOverride(int16_t(playback), next, overrideTime);
        manager.setoverRideCrossFadeTimes(playback, overrideTime > 0);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in pressGoFromSubmaster") + describeError(e));
    }
}

int32_t DeskGroupCueList::returnFirstButtonInGroup(const QString &group) const
{
    return desk_.groupsPane->lowestTopInGroup(group);
}

int32_t DeskGroupCueList::returnNextButtonInGroup(const QString &group) const
{
    return desk_.groupsPane->lowestLeftInGroup(group);
}

int32_t DeskGroupCueList::returnLastColumnInGroup(const QString &group) const
{
    const int32_t g = groupOf(group);
    if (g < 1)
        return 0;
    return GroupCueList(cueListButtons(desk_)).lastColumn(g);
}

int32_t DeskGroupCueList::returnNameCount(const QString &name) const
{
    int32_t count = 1;
    for (int32_t i = 1; i <= desk_.currentPageButtonCount && i < int32_t(desk_.cmdSequence.size()); ++i)
        if (desk_.buttonName(i) == name)
            ++count;
    return count;
}

int32_t DeskGroupCueList::returnButtonIndexForName(const QString &name) const
{
    int32_t found = 0;
    for (int32_t i = 1; i <= desk_.currentPageButtonCount && i < int32_t(desk_.cmdSequence.size()); ++i)
        if (desk_.buttonName(i) == name)
            found = i;
    return found;
}

} // namespace quill
