#include "desk/GroupCueList.h"

#include "core/BasicNumbers.h"

#include <algorithm>
#include <utility>

namespace quill {

namespace {

int32_t wholeTwips(double v)
{
    return static_cast<int32_t>(basic::roundHalfEven(v));
}

} // namespace

GroupCueList::GroupCueList(std::vector<CueListButton> buttons)
    : buttons_(std::move(buttons))
{
}

const CueListButton *GroupCueList::at(int32_t index) const
{
    if (index < 1 || index > count())
        return nullptr;
    return &buttons_[size_t(index - 1)];
}

QString GroupCueList::nameOf(int32_t index) const
{
    const CueListButton *b = at(index);
    return b ? b->name : QString();
}

int32_t GroupCueList::lastColumn(int32_t group) const
{
    int32_t last = 0;
    bool found = false;
    for (const CueListButton &b : buttons_) {
        if (b.group != group)
            continue;
        if (!found || wholeTwips(b.left) > last)
            last = wholeTwips(b.left);
        found = true;
    }
    return last;
}

GroupCueList::Step GroupCueList::next(
    int32_t group, int32_t highlight, int32_t lastStepped, int32_t nextRowLeft) const
{
    Step s;
    s.highlight = at(highlight) ? highlight : 0;
    s.lastStepped = lastStepped;
    int32_t result = 0;

    // The button right of the highlighted one in its row. A group without a highlight
    // takes its first member in load order, then looks right of that one.
    for (int32_t i = 1; i <= count(); ++i) {
        const CueListButton &b = buttons_[size_t(i - 1)];
        if (b.group != group)
            continue;
        if (s.highlight == 0) {
            s.highlight = i;
            s.lastStepped = i;
            result = i;
            continue;
        }
        if (i == s.highlight)
            continue;
        const CueListButton &cur = *at(s.highlight);
        const int32_t d = wholeTwips(b.left - cur.left);
        if (b.top == cur.top && b.width <= d && d < 1.1 * b.width) {
            s.lastStepped = i;
            result = i;
            break;
        }
    }

    // Else the start of the next row: at most a tenth of a button below this one.
    if (result == 0 && s.highlight != 0) {
        const CueListButton &cur = *at(s.highlight);
        for (int32_t i = 1; i <= count(); ++i) {
            const CueListButton &b = buttons_[size_t(i - 1)];
            if (b.group != group)
                continue;
            if (b.top >= cur.top + cur.height && b.top <= cur.top + 1.1 * cur.height
                && wholeTwips(b.left) == nextRowLeft) {
                s.lastStepped = i;
                result = i;
                break;
            }
        }
    }

    if (result != 0) {
        s.outcome = Outcome::Moved;
        s.highlight = result;
        s.name = nameOf(result);
        return s;
    }
    // On the group's last button: round to the first once the group has been stepped.
    s.highlight = at(highlight) ? highlight : 0;
    s.outcome = s.lastStepped == 0 ? Outcome::Stayed : Outcome::Wrap;
    return s;
}

GroupCueList::Step GroupCueList::previous(int32_t group, int32_t highlight, int32_t lastStepped) const
{
    Step s;
    s.highlight = at(highlight) ? highlight : 0;
    s.lastStepped = lastStepped;
    int32_t result = 0;

    for (int32_t i = 1; i <= count(); ++i) {
        const CueListButton &b = buttons_[size_t(i - 1)];
        if (b.group != group)
            continue;
        if (s.highlight == 0) {
            s.highlight = i;
            s.lastStepped = i;
            result = i;
            continue;
        }
        if (i == s.highlight)
            continue;
        const CueListButton &cur = *at(s.highlight);
        const int32_t d = wholeTwips(cur.left - b.left);
        if (b.top == cur.top && b.width <= d && d < 2 * b.width) {
            s.lastStepped = i;
            result = i;
            break;
        }
    }

    // Else the end of the previous row: at most a fifth of a button above this one.
    if (result == 0 && s.highlight != 0) {
        const CueListButton &cur = *at(s.highlight);
        const int32_t lastLeft = lastColumn(group);
        for (int32_t i = 1; i <= count(); ++i) {
            const CueListButton &b = buttons_[size_t(i - 1)];
            if (b.group != group)
                continue;
            if (b.top >= cur.top - 1.2 * cur.height && b.top <= cur.top - cur.height
                && wholeTwips(b.left) == lastLeft) {
                s.lastStepped = i;
                result = i;
                break;
            }
        }
    }

    if (result != 0) {
        s.outcome = Outcome::Moved;
        s.highlight = result;
        s.name = nameOf(result);
        return s;
    }
    // At the group's first button there is no wrap: the answer is the button reached last.
    s.highlight = at(highlight) ? highlight : 0;
    s.outcome = Outcome::Stayed;
    s.name = nameOf(s.lastStepped);
    return s;
}

} // namespace quill
