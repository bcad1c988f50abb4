#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace quill {

// A desk button as a group's cue list sees it: its name, its control's place and size in
// twips and the group the page's settings store for it ("group", 0 none).
struct CueListButton {
    QString name;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    int32_t group = 0;
};

// One step through a group's buttons as a cue list, in reading order: left to right along
// a row (buttons whose tops are exactly equal), then the next row down. Buttons are found
// by geometry, not by a stored order, so a group keeps working however its buttons were
// dragged about. The thresholds differ on purpose: forward accepts a gap to the right of
// less than a tenth of a button and a next row at most a tenth of a button below; back
// accepts a gap of less than a whole button and a previous row at most a fifth above.
//
// No widget: the desk gives the page's buttons (control 1 first) and shows the result.
class GroupCueList {
public:
    explicit GroupCueList(std::vector<CueListButton> buttons);

    enum class Outcome {
        Moved, // highlight is the button stepped to
        Stayed, // nothing to step to; the highlight stays where it was
        Wrap, // forward ran off the group's end after an earlier step: the caller puts the
              // highlight back on the group's first button
    };
    struct Step {
        Outcome outcome = Outcome::Stayed;
        int32_t highlight = 0; // the highlighted control index afterwards, 0 none
        int32_t lastStepped = 0; // the button the last step reached, 0 none yet
        QString name; // what the step answers: the highlighted name, or on Stayed going
                      // back the last-stepped button's name (empty before any step)
    };

    // highlight and lastStepped as the group holds them now (control indexes, 0 none);
    // nextRowLeft is where every row of the group starts (the smallest left of the buttons
    // inside the group's rectangle).
    Step next(int32_t group, int32_t highlight, int32_t lastStepped, int32_t nextRowLeft) const;
    Step previous(int32_t group, int32_t highlight, int32_t lastStepped) const;

    // The largest left of the group's stored members, as whole twips; 0 when none.
    int32_t lastColumn(int32_t group) const;

    int32_t count() const { return int32_t(buttons_.size()); }
    QString nameOf(int32_t index) const;

private:
    const CueListButton *at(int32_t index) const;
    // A member in the highlighted button's row, direction x (its left - the highlight's) at
    // least its width and below widths x its width; it becomes the last stepped. Without a
    // highlight the group's first member is taken first.
    int32_t alongRow(int32_t group, Step &s, int32_t direction, double widths) const;
    // A member whose top lies from..to highlight heights off the highlight's top (both
    // inclusive) and whose left is the given column; it becomes the last stepped.
    int32_t rowBeside(int32_t group, Step &s, double from, double to, int32_t left) const;
    Step moved(Step s, int32_t to) const;
    std::vector<CueListButton> buttons_;
};

} // namespace quill
