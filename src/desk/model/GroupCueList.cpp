#include "desk/model/GroupCueList.h"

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

int32_t GroupCueList::alongRow(int32_t group, Step &s, int32_t direction, double widths) const
{
    int32_t result = 0;
    for (int32_t i = 1; i <= count(); ++i) {
        const CueListButton &b = buttons_[size_t(i - 1)];
        if (b.group != group)
            continue;
        // A group without a highlight takes its first member in load order, then looks
        // along the row from that one.
        if (s.highlight == 0) {
            s.highlight = i;
            s.lastStepped = i;
            result = i;
            continue;
        }
        if (i == s.highlight)
            continue;
        const CueListButton &cur = *at(s.highlight);
        const int32_t d = wholeTwips(direction * (b.left - cur.left));
        if (b.top == cur.top && b.width <= d && d < widths * b.width) {
            s.lastStepped = i;
            return i;
        }
    }
    return result;
}

int32_t GroupCueList::rowBeside(int32_t group, Step &s, double from, double to, int32_t left) const
{
    const CueListButton &cur = *at(s.highlight);
    for (int32_t i = 1; i <= count(); ++i) {
        const CueListButton &b = buttons_[size_t(i - 1)];
        if (b.group != group)
            continue;
        if (b.top >= cur.top + from * cur.height && b.top <= cur.top + to * cur.height
            && wholeTwips(b.left) == left) {
            s.lastStepped = i;
            return i;
        }
    }
    return 0;
}

GroupCueList::Step GroupCueList::next(
    int32_t group, int32_t highlight, int32_t lastStepped, int32_t nextRowLeft) const
{
    Step s;
    s.highlight = at(highlight) ? highlight : 0;
    s.lastStepped = lastStepped;
    // The button right of the highlighted one, with a gap below a tenth of a button; else the
    // start of the next row, at most a tenth of a button below this one.
    int32_t result = alongRow(group, s, 1, 1.1);
    if (result == 0 && s.highlight != 0)
        result = rowBeside(group, s, 1.0, 1.1, nextRowLeft);
    if (result != 0)
        return moved(s, result);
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
    // The button left of the highlighted one, with a gap below a whole button; else the end
    // of the previous row, at most a fifth of a button above this one.
    int32_t result = alongRow(group, s, -1, 2.0);
    if (result == 0 && s.highlight != 0)
        result = rowBeside(group, s, -1.2, -1.0, lastColumn(group));
    if (result != 0)
        return moved(s, result);
    // At the group's first button there is no wrap: the answer is the button reached last.
    s.highlight = at(highlight) ? highlight : 0;
    s.outcome = Outcome::Stayed;
    s.name = nameOf(s.lastStepped);
    return s;
}

GroupCueList::Step GroupCueList::moved(Step s, int32_t to) const
{
    s.outcome = Outcome::Moved;
    s.highlight = to;
    s.name = nameOf(to);
    return s;
}

} // namespace quill
