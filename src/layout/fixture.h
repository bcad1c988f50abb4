#pragma once

#include "layout/FixtureIcon.h"

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

namespace quill {

// The fixture layout window: the stage plan the icons of the patch are placed on. This
// holds what the patch and the fixture-type detection rely on (the icons, the shown view,
// the mirror timer, the window's width) and the placement of the icons of the shown view.
class fixture : public QWidget {
    Q_OBJECT
public:
    static fixture &instance();
    fixture();
    ~fixture() override;

    // Element 0 is the template and never shows; element i is the icon of fixture i.
    std::vector<FixtureIcon> Flable;
    // The view or matrix layer shown; empty counts as "View 1".
    QString currentFixtureLayer;
    // Ticks of the mirror timer counted while the mouse is held (a drag starts after four),
    // and whether it is held.
    int32_t holdTicks = 0;
    bool mouseHeld = false;
    // Per fixture number: the shutter state the mirror last gave the icon (entry 0 unused).
    std::vector<bool> shutterShown;
    // The point of the last mouse-down and the previous corner of the rubber band, twips.
    float startx = 0, starty = 0;
    float oldx = 0, oldy = 0;

    // The highest fixture number whose icon shows and whose rectangle holds the point
    // (edges included); 0 when none.
    int32_t iconAtPoint(float x, float y) const;
    // The lowest fixture number whose icon is wing-highlighted and selected; 0 when none.
    int32_t firstWingSelectedFixture() const;
    // True when any icon of fixtures 1..fixtureCount is wing-highlighted.
    bool anyFixturesHiglighted() const;

    // The picture the cells of the shown pixel matrix are drawn into: place and size in
    // twips in the window, and its pixels (one pixel per 15 twips).
    struct MatrixPicture {
        bool Visible = false;
        int32_t Left = 0;
        int32_t Top = 0;
        int32_t Width = 0;
        int32_t Height = 0;
        QImage image;
    };
    MatrixPicture pctMatrix;
    // One cell of the matrix picture, twips.
    int32_t matrixCellWidth = 0;
    int32_t matrixCellHeight = 0;
    // The largest cell column and row of the matrix named layer; (0, 0) when none.
    std::pair<int32_t, int32_t> getMatrixSize(const QString &layer) const;
    // True when some matrix cell belongs to the shown layer.
    bool layerHasMatrix() const;
    // Fills cell (x, y), counted from 0, of the matrix picture with a Windows colour.
    void drawMatrixCell(int32_t x, int32_t y, uint32_t colour);
    // 65 ms: paints the live levels onto the icons.
    QTimer Simulation_timer;

    // The icon of fixture n, created hidden when the array does not reach it yet.
    FixtureIcon &ensureIcon(int32_t n);
    int32_t iconCount() const { return static_cast<int32_t>(Flable.size()); }

    // The window's size in twips (15 twips a pixel).
    double widthTwips() const;
    double heightTwips() const;

    // Places and shows the icons of the shown view from the stored places, scaled so that
    // the plan fits; hides the others. Does nothing while the icon array does not hold
    // exactly fixtureCount + 1 elements (during a patch).
    void setFixturePosition();

    // BEGIN mirror members
private:
    // The mirror's failure report. A failure is never shown from inside the tick: it is
    // shown after it, once for as long as it repeats tick after tick (a failure that a
    // tick no longer meets is over, and is reported again should it come back).
    struct MirrorReport {
        QString failure; // the first failure of the tick in progress
        QString shown; // the text of the box posted
        bool failedLastTick = false;
        bool posted = false; // a box is waiting to be shown or is open
    };
    MirrorReport mirrorReport_;
    void showMirrorFailure();
    // Ties Simulation_timer to the tick as the window is built.
    bool connectMirrorTimer();
    bool mirrorTimerConnected_ = connectMirrorTimer();

public:
    // One tick of the live level mirror (Simulation_timer): the icons take the intensity,
    // colour, gobo and shutter of the channels whose levels moved since the last tick, the
    // shown matrix's cells and the colour mixers are painted from the colour texts, and
    // layoutDrawnLevels becomes a copy of dmxLevels. Reads levels, never writes one.
    void Simulation_timer_Timer();
    // END mirror members
};

} // namespace quill
