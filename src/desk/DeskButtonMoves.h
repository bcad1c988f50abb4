#pragma once

#include <QString>
#include <cstdint>

class QTimer;

namespace quill {

class frmSequenceShortcuts;

// Moving the desk's buttons: a long hold or the button menu lifts a button, it follows the
// pointer, snapped to the grid, until a left click on the page drops it; the places are
// stored in the page's settings. The page background's mouse handlers are here.
class DeskButtonMoves {
public:
    explicit DeskButtonMoves(frmSequenceShortcuts &desk);

    // The hold timer (100 ms): a button held down for more than three ticks is lifted to
    // be moved.
    void buttonTimer_Timer();
    QTimer *buttonTimer = nullptr;
    int32_t movingButtonIndex = 0; // the lifted button; 0 when none is
    int32_t moveStartTop = 0;
    int32_t moveStartLeft = 0;
    double snapX = 0;
    double snapY = 0;
    // Lifts the button to be moved ("Move Button Position", a long hold): it follows the
    // pointer until a left click on the page drops it.
    void liftButton(int32_t index);
    // The page background's mouse handlers (x, y in twips of the desk).
    void Form_MouseDown(int32_t button, int32_t shift, double x, double y);
    void Form_MouseMove(int32_t button, int32_t shift, double x, double y);
    void Form_MouseUp(int32_t button, int32_t shift, double x, double y);
    // Stores the place and the group there in the page's settings; with an empty name
    // the selected button's present place.
    void savePosition(const QString &name, double top, double left);
    void savePosition();
    bool readButtonPosition(const QString &name, double &top, double &left) const;
    bool hasLeftNeighbour(int32_t index) const;
    int32_t buttonAtSamePlace(int32_t index) const;
    // Nearest multiples of round(factor x 1440), halves up.
    void snapToGrid(double x, double y, double factor);

    // The hold detection the button's press starts and every click stops.
    bool holdLifted_ = false; // the press that lifted a button still holds it
    int32_t holdTicks_ = 0;
    int32_t heldButton_ = 0;
    // A place that could not be stored is said once, not at every step of a drag.
    void reportPositionError(const QString &text);

private:
    // The text said last, until a place is stored again.
    QString positionErrorShown_;
    frmSequenceShortcuts &desk_;
};

} // namespace quill
