#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

class QLineEdit;
class QTableWidget;
class QWidget;

namespace quill {

class frmPlayBackControl;

// The cuelist grid of a playback window with the box that edits a scene name over it. Row
// 0 holds the headings and row i step i: its name, times, next scene and command type. A
// click on a time or the next scene opens the key pad on the grid, on the name the name box
// (Enter stores the name), on the command the step-command editor. Both controls are
// children of the window's body, at the window's places; the window's event filter passes
// their keys, focus and presses on here.
class PlaybackGridPane final : public QObject {
public:
    PlaybackGridPane(frmPlayBackControl &window, QWidget *body);

    QLineEdit *txtSceneName = nullptr;
    QTableWidget *msfgSequenceDetail = nullptr;

    // Refills the grid from the cuelist.
    void displaySequenceData();
    // The grid's click on its selected cell (column 8 opens the step-command editor).
    void msfgSequenceDetail_Click();
    // The step-command editor on the grid's row (its first step when none is chosen).
    void editStepCommand();
    void msfgSequenceDetail_MouseDown();
    // A keypad edit of the grid into the current step's tables: one column (2 fade up,
    // 3 fade down, 4 delay up, 5 delay down, 6 next scene, 7 follow; others change
    // nothing), or the whole row of the current step (the argument is not used: only the
    // current step's row is carried over; an edit in another row is only text until the
    // grid is refilled).
    void updateTimingValues(int32_t column);
    void updateValuesForRow(int32_t row);
    // The type name of the step's command for the grid and the panel; empty for none.
    QString commandTypeName(int32_t step) const;
    void txtSceneName_GotFocus();
    void txtSceneName_LostFocus();
    void txtSceneName_KeyUp(int32_t keyCode);

    // The grid at its place in the window's body, in twips.
    void place(int left, int top, int width, int height);
    // No step shown: the grid as a cuelist without steps has it.
    void clear();

private:
    frmPlayBackControl &window_;
};

} // namespace quill
