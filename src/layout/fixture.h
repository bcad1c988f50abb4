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

    // BEGIN selection members
    // ---- selection and mouse handling ----
    // The press, move and release of the mouse on the window, in twips of the window.
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift + 2 Ctrl + 4 Alt. Other windows
    // clear the selection with a left press and release at (0, 0) without modifiers.
    void Form_MouseDown(int button, int shift, float x, float y);
    void Form_MouseMove(int button, int shift, float x, float y);
    void Form_MouseUp(int button, int shift, float x, float y);

    // " 1, 3," for fixtures 1 and 3 selected; empty when none is.
    QString returnFixtureSelectList() const;
    // The lowest selected fixture; 0 when none.
    int32_t returnFirstFixture() const;
    // The highest fixture whose raw selection flag is set while the control wing is on.
    int32_t returnLastFixture() const;
    int32_t returnSelectCount() const;
    // Leaves the control wing's highlight: every fixture of the raw selection acts again.
    void getOutOfHighLightForPresetSave();
    // The control wing's next and previous keys: the highlight moves through the selection.
    void selectNextFixture();
    void selectPreviousFixture();

    // Back colour of the unselected icons' name labels, as the decimal text quillmora.ini
    // [Fixture Window] "BackColor" holds; 255 (red) marks a selected icon.
    QString fixtureTextBackColor = QStringLiteral("16777215");

    // The factors and shifts that place the stored positions of the plan into the window;
    // the release stores dragged icons back through their inverse.
    struct PlacementScale {
        double scaleX = 1.0;
        double scaleY = 1.0;
        int32_t leftShift = 0; // at most 0
        int32_t topShift = 0; // at least 0
    };
    PlacementScale placementScale() const;

    // The rubber band: outlines drawn in invert mode (the same box drawn twice is gone),
    // kept until the release clears them.
    void drawSelectionBox(float x1, float y1, float x2, float y2);
    void clearSelectionBoxes();
    struct SelectionBox {
        float x1, y1, x2, y2;
        bool operator==(const SelectionBox &) const = default;
    };
    std::vector<SelectionBox> selectionBoxes;

    // Press state: per fixture the press point minus the icon's corner, and whether the
    // icon was really moved by this drag (only those are stored back at the release).
    std::vector<int32_t> dragOffsetX;
    std::vector<int32_t> dragOffsetY;
    std::vector<bool> iconDragged;
    bool bandArmed = false;
    int32_t clickedFixture = 0;
    bool iconHit = false;
    bool bandSelectionHeld = false;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

public:
    // END selection members
};

} // namespace quill
