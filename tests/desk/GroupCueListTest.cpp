// A group's buttons stepped as a cue list: next and previous found by the buttons' places,
// with the gaps each direction accepts, rows by exactly equal tops, the wrap of next once
// the group has been stepped, and previous standing still at the group's first button.
#include "desk/model/GroupCueList.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace quill;

namespace {

constexpr double W = 1125; // a desk button, square
constexpr double kStep = W + 30; // the desk's standard spacing: a 30-twip gap

struct B {
    const char *name;
    double left;
    double top;
    int32_t group = 1;
};

std::vector<CueListButton> page(std::initializer_list<B> buttons)
{
    std::vector<CueListButton> out;
    for (const B &b : buttons)
        out.push_back({QString::fromLatin1(b.name), b.left, b.top, W, W, b.group});
    return out;
}

enum class Dir { Next, Previous };
using Outcome = GroupCueList::Outcome;

struct StepCase {
    const char *what;
    std::vector<CueListButton> buttons;
    Dir dir;
    int32_t highlight; // before
    int32_t lastStepped; // before
    Outcome outcome;
    int32_t highlightAfter;
    int32_t lastSteppedAfter;
    const char *name; // the answer
    int32_t nextRowLeft = 1000; // where the group's rows start
    int32_t group = 1;
};

// One row of three at the standard spacing, starting at left 1000, top 1000.
const auto kRow = page({{"A", 1000, 1000}, {"B", 1000 + kStep, 1000}, {"C", 1000 + 2 * kStep, 1000}});
// Two rows: A B on top, C D one button and the standard gap below.
const auto kRows = page({{"A", 1000, 1000}, {"B", 1000 + kStep, 1000}, {"C", 1000, 1000 + kStep},
    {"D", 1000 + kStep, 1000 + kStep}});

const std::vector<StepCase> kCases = {
    // Standard spacing: left to right with next, right to left with previous.
    {"next along a row", kRow, Dir::Next, 1, 0, Outcome::Moved, 2, 2, "B"},
    {"next to the row's end", kRow, Dir::Next, 2, 2, Outcome::Moved, 3, 3, "C"},
    {"previous along a row", kRow, Dir::Previous, 3, 3, Outcome::Moved, 2, 2, "B"},
    {"previous to the row's start", kRow, Dir::Previous, 2, 2, Outcome::Moved, 1, 1, "A"},

    // Half a button of gap: previous crosses it, next does not.
    {"next stops at a gap of half a button", page({{"A", 1000, 1000}, {"B", 1000 + W + W / 2, 1000}}),
        Dir::Next, 1, 0, Outcome::Stayed, 1, 0, ""},
    {"next at a half-button gap wraps once stepped", page({{"A", 1000, 1000}, {"B", 1000 + W + W / 2, 1000}}),
        Dir::Next, 1, 1, Outcome::Wrap, 1, 1, ""},
    {"next at a half-button gap goes on to the next row",
        page({{"A", 1000, 1000}, {"B", 1000 + W + W / 2, 1000}, {"C", 1000, 1000 + kStep}}), Dir::Next, 1, 1,
        Outcome::Moved, 3, 3, "C"},
    {"previous crosses a gap of half a button", page({{"A", 1000, 1000}, {"B", 1000 + W + W / 2, 1000}}),
        Dir::Previous, 2, 2, Outcome::Moved, 1, 1, "A"},
    // A whole button of gap stops both.
    {"next stops at a whole-button gap", page({{"A", 1000, 1000}, {"B", 1000 + 2 * W, 1000}}), Dir::Next, 1,
        0, Outcome::Stayed, 1, 0, ""},
    {"previous stops at a whole-button gap", page({{"A", 1000, 1000}, {"B", 1000 + 2 * W, 1000}}),
        Dir::Previous, 2, 0, Outcome::Stayed, 2, 0, ""},
    {"a gap just under a tenth of a button still steps",
        page({{"A", 1000, 1000}, {"B", 1000 + W + 112, 1000}}), Dir::Next, 1, 0, Outcome::Moved, 2, 2, "B"},
    {"a gap of a tenth of a button does not", page({{"A", 1000, 1000}, {"B", 1000 + W + 113, 1000}}),
        Dir::Next, 1, 0, Outcome::Stayed, 1, 0, ""},

    // The group's end: next wraps only after a step, previous never moves.
    {"next at the last button before any step", kRow, Dir::Next, 3, 0, Outcome::Stayed, 3, 0, ""},
    {"next at the last button after a step wraps", kRow, Dir::Next, 3, 3, Outcome::Wrap, 3, 3, ""},
    {"previous at the first button before any step", kRow, Dir::Previous, 1, 0, Outcome::Stayed, 1, 0, ""},
    {"previous at the first button answers the last stepped", kRow, Dir::Previous, 1, 3, Outcome::Stayed, 1,
        3, "C"},

    // Rows: exactly equal tops; the next row at most a tenth, the previous a fifth above.
    {"a one-twip difference is another row", page({{"A", 1000, 1000}, {"B", 1000 + kStep, 1001}}), Dir::Next,
        1, 0, Outcome::Stayed, 1, 0, ""},
    {"previous over a one-twip difference", page({{"A", 1000, 1000}, {"B", 1000 + kStep, 1001}}),
        Dir::Previous, 2, 0, Outcome::Stayed, 2, 0, ""},
    {"next from a row's end to the next row's start", kRows, Dir::Next, 2, 2, Outcome::Moved, 3, 3, "C"},
    {"previous from a row's start to the row above's end", kRows, Dir::Previous, 3, 3, Outcome::Moved, 2, 2,
        "B"},
    {"next row more than a tenth of a button below",
        page({{"A", 1000, 1000}, {"B", 1000, 1000 + W * 1.1 + 1}}), Dir::Next, 1, 0, Outcome::Stayed, 1, 0,
        ""},
    {"next row exactly a tenth of a button below", page({{"A", 1000, 1000}, {"B", 1000, 1000 + W * 1.1}}),
        Dir::Next, 1, 0, Outcome::Moved, 2, 2, "B"},
    {"previous row a fifth of a button above", page({{"A", 1000, 1000}, {"B", 1000, 1000 + W * 1.2}}),
        Dir::Previous, 2, 0, Outcome::Moved, 1, 1, "A"},
    {"previous row more than a fifth above", page({{"A", 1000, 1000}, {"B", 1000, 1000 + W * 1.2 + 1}}),
        Dir::Previous, 2, 0, Outcome::Stayed, 2, 0, ""},
    {"the next row must start at the group's first column",
        page({{"A", 1000, 1000}, {"B", 1000 + kStep, 1000 + kStep}}), Dir::Next, 1, 0, Outcome::Stayed, 1, 0,
        ""},

    // No highlight yet: the first member in load order, or the one right of it.
    {"no highlight: the first member", page({{"X", 1000, 1000, 2}, {"A", 5000, 3000}, {"B", 1000, 6000}}),
        Dir::Next, 0, 0, Outcome::Moved, 2, 2, "A"},
    {"no highlight: the first member's right neighbour",
        page({{"X", 1000, 1000, 2}, {"A", 5000, 3000}, {"B", 5000 + kStep, 3000}}), Dir::Next, 0, 0,
        Outcome::Moved, 3, 3, "B"},
    {"no highlight and no member", page({{"X", 1000, 1000, 2}}), Dir::Next, 0, 0, Outcome::Stayed, 0, 0, ""},
    {"no highlight, no member, stepped before (another page)", page({{"X", 1000, 1000, 2}}), Dir::Next, 0, 4,
        Outcome::Wrap, 0, 4, ""},

    // Another group's button between members is no step.
    {"other groups' buttons are skipped",
        page({{"A", 1000, 1000}, {"X", 1000 + kStep, 1000, 2}, {"B", 1000 + 2 * kStep, 1000}}), Dir::Next, 1,
        0, Outcome::Stayed, 1, 0, ""},
    {"group 2 steps its own buttons",
        page({{"A", 1000, 1000}, {"X", 1000 + kStep, 1000, 2}, {"Y", 1000 + 2 * kStep, 1000, 2}}), Dir::Next,
        2, 0, Outcome::Moved, 3, 3, "Y", 1000 + int32_t(kStep), 2},
};

TEST(GroupCueListTest, StepsByPlaceThroughTheGroupsButtons)
{
    for (const StepCase &c : kCases) {
        SCOPED_TRACE(c.what);
        const GroupCueList list(c.buttons);
        const GroupCueList::Step s = c.dir == Dir::Next
            ? list.next(c.group, c.highlight, c.lastStepped, c.nextRowLeft)
            : list.previous(c.group, c.highlight, c.lastStepped);
        EXPECT_EQ(s.outcome, c.outcome);
        EXPECT_EQ(s.highlight, c.highlightAfter);
        EXPECT_EQ(s.lastStepped, c.lastSteppedAfter);
        EXPECT_EQ(s.name, QString::fromLatin1(c.name));
    }
}

TEST(GroupCueListTest, AWalkThroughTwoRowsAndBackEndsWhereItBegan)
{
    const GroupCueList list(kRows);
    int32_t highlight = 1;
    int32_t last = 0;
    QStringList forward;
    for (int k = 0; k < 4; ++k) {
        const auto s = list.next(1, highlight, last, 1000);
        if (s.outcome != Outcome::Moved) {
            forward << QStringLiteral("<wrap>");
            break;
        }
        highlight = s.highlight;
        last = s.lastStepped;
        forward << s.name;
    }
    EXPECT_EQ(forward, (QStringList {"B", "C", "D", "<wrap>"}));
    QStringList back;
    for (int k = 0; k < 4; ++k) {
        const auto s = list.previous(1, highlight, last);
        back << s.name;
        highlight = s.highlight;
        last = s.lastStepped;
    }
    EXPECT_EQ(back, (QStringList {"C", "B", "A", "A"})) << "previous stays at the first button";
}

TEST(GroupCueListTest, TheLastColumnIsTheLargestLeftOfTheStoredMembers)
{
    EXPECT_EQ(GroupCueList(kRows).lastColumn(1), 1000 + int32_t(kStep));
    EXPECT_EQ(GroupCueList(page({{"A", 1000, 1000}, {"X", 9000, 1000, 2}})).lastColumn(1), 1000);
    EXPECT_EQ(GroupCueList(page({{"X", 9000, 1000, 2}})).lastColumn(1), 0);
    EXPECT_EQ(GroupCueList({}).lastColumn(1), 0);
}

TEST(GroupCueListTest, AHighlightThatNoButtonHasCountsAsNone)
{
    const GroupCueList list(kRow);
    const auto s = list.next(1, 17, 0, 1000);
    EXPECT_EQ(s.outcome, Outcome::Moved);
    EXPECT_EQ(s.name, QStringLiteral("B")) << "the first member, then its right neighbour";
    EXPECT_EQ(list.previous(1, -3, 0).name, QStringLiteral("A"));
}

} // namespace
