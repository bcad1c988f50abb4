#pragma once

#include "engine/model/OutputClock.h"
#include "layout/FixtureIcon.h"
#include "layout/LayoutPicture.h"
#include "layout/model/MirrorPlan.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

class QMenu;
class QAction;

namespace quill {

// The live level mirror's timer. Its switch is what the window, the start-up road and the
// show load turn on and off (start, stop, isActive). While it is on, the QTimer beneath it
// ticks only as long as there is something to show: a pass that found no level moved lets
// it sleep, and the output tick wakes it when a level moves again, so an idle desk is not
// woken for its layout.
class MirrorTimer {
public:
    void start()
    {
        on_ = true;
        ticker_.start();
    }
    void stop()
    {
        on_ = false;
        ticker_.stop();
    }
    bool isActive() const { return on_; }
    void setInterval(int ms) { ticker_.setInterval(ms); }
    int interval() const { return ticker_.interval(); }
    // On, and not ticking until woken.
    bool asleep() const { return on_ && !ticker_.isActive(); }
    void sleep() { ticker_.stop(); }
    void wake()
    {
        if (asleep())
            ticker_.start();
    }
    QTimer &ticker() { return ticker_; }

private:
    QTimer ticker_;
    bool on_ = false;
};

// The fixture layout window: the stage plan the icons of the patch are placed on, one
// view at a time, or the picture of a pixel matrix. A borderless child of the main window,
// background &H404040. The icons are drawn models (FixtureIcon), painted by the window;
// positions are twips (15 to a pixel).
class fixture : public QWidget, public IconHost {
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
    // Back colour of the names of unselected icons, decimal text of a Windows colour
    // (quillmora.ini [Fixture Window] "BackColor"; the start-up sets it).
    QString fixtureTextBackColor = QStringLiteral("16777215");
    // Fore colour of the icons' names, decimal text of a Windows colour
    // (quillmora.ini [Fixture Window] "ForeColor"; the start-up sets it).
    QString fixtureTextForeColor = QStringLiteral("0");
    // Takes colour (decimal text of a Windows colour) as the names' fore colour and draws
    // every name in it.
    void setTextForeColor(const QString &colour);

    // The highest fixture number that has an icon (fixtures 1..fixtureCount).
    int32_t lastIconNumber() const;
    // The name labels' back colour of unselected icons, from fixtureTextBackColor (white
    // when the text is no number).
    uint32_t textBackColour() const;
    // The highest fixture number whose icon shows and whose rectangle holds the point
    // (edges included); 0 when none.
    int32_t iconAtPoint(float x, float y) const;
    // The lowest fixture number whose icon is wing-highlighted and selected; 0 when none.
    int32_t firstWingSelectedFixture() const;
    // True when any icon of fixtures 1..fixtureCount is wing-highlighted.
    bool anyFixturesHiglighted() const override;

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
    MirrorTimer Simulation_timer;

    // The icon of fixture n, created hidden when the array does not reach it yet.
    FixtureIcon &ensureIcon(int32_t n);
    int32_t iconCount() const { return static_cast<int32_t>(Flable.size()); }

    // The window's size in twips (15 twips a pixel).
    double widthTwips() const;
    double heightTwips() const;

    // The scale and shift from stored icon places to the window, over every fixture
    // whatever its view; the factors only ever shrink the plan. A window without height or
    // width keeps the factor 1, so the drag's inverse never divides by zero.
    void setScaleValues();
    float layoutScaleX() const { return layoutScaleX_; }
    float layoutScaleY() const { return layoutScaleY_; }
    int32_t layoutLeftShift() const { return layoutLeftShift_; }
    int32_t layoutTopShift() const { return layoutTopShift_; }
    // Places, sizes and shows the icons of the shown view, hides the others and shows the
    // matrix picture of a matrix view. Does nothing while the icon array does not hold
    // exactly fixtureCount + 1 elements (during a patch); an error ends it silently.
    void setFixturePosition();
    // Shows the named view or matrix layer; a matrix layer selects exactly its cells.
    void changeFixtureLayer(const QString &layer);
    // Every icon takes its profile's picture again (after a profile was saved).
    void refreshIcons();
    // "Change Text BackColor": the name labels' back colour from the colour dialog; red
    // (the selection's colour) and black are refused and fall back to white.
    void changeTextBackground_Click();
    void changeTextColor_Click();
    // The rubber band's box (LayoutPicture::drawSelectionBox).
    void drawSelectionBox(float x1, float y1, float x2, float y2)
    {
        picture_.drawSelectionBox(x1, y1, x2, y2);
    }
    // What the window shows: the icons' picture, the background behind them and the
    // rubber band.
    LayoutPicture &picture() { return picture_; }
    const LayoutPicture &picture() const { return picture_; }

    // ---- the window's events (the Qt events call these) ----
    // The mirror timer by the patch, "On Top", the first view button lit, the place.
    void Form_Load();
    void Form_Unload();
    void Form_Activate();
    void Form_Deactivate();
    // Opens the fixture details of the icon under the last mouse-down.
    void Form_DblClick();
    // Keys go to the desk's key dispatch unchanged (VB key code, shift bits 1/2/4).
    void Form_KeyDown(int16_t keyCode, int16_t shift);
    void Form_KeyUp(int16_t keyCode, int16_t shift);
    // A press on the matrix picture: the right button (2) opens the "Matrix" menu.
    void pctMatrix_MouseDown(int16_t button);
    bool keepOnTop() const { return keepOnTop_; }

    // The "Matrix" pop-up and its items.
    QMenu *clkMatrix = nullptr;
    QAction *clkEditMatrix = nullptr;
    QAction *clkDeleteMatrixLayer = nullptr;
    void clkEditMatrix_Click();
    void clkDeleteMatrixLayer_Click();
    // "Create Group From Selected Fixtures": a named group of the selected fixtures.
    void creategroup_Click();

    // Where an icon lies in the window, pixels.
    static QRect pixelRect(const FixtureIcon &icon);
    // Hosts the window in the main window's workspace as a borderless child window.
    void hostInMainWindow();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QWidget *frameWidget();
    // Load's place: below the top bar, on the right half of the screen, half its height.
    void placeWindow();
    void placeMatrixPicture();
    // The matrix picture is a child control of its own, so a press on it reaches it and
    // not the window, and it paints over the icons.
    void syncMatrixView();
    void updateMatrixView(const QRect &pixels);
    QWidget *matrixView_ = nullptr;

    float layoutScaleX_ = 1;
    float layoutScaleY_ = 1;
    int32_t layoutLeftShift_ = 0;
    int32_t layoutTopShift_ = 0;
    bool keepOnTop_ = false;
    bool loaded_ = false;
    LayoutPicture picture_ {*this, Flable};

public:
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

public:
    // One tick of the live level mirror (Simulation_timer): the icons take the intensity,
    // colour, gobo and shutter of the channels whose levels moved since the last tick, the
    // shown matrix's cells and the colour mixers are painted from the colour texts, and
    // layoutDrawnLevels becomes a copy of dmxLevels. Reads levels, never writes one.
    void Simulation_timer_Timer();
    // Each fixture's channels, roles and ranges as the mirror reads them; made again by the
    // mirror itself for a fixture whose patch or profile changed.
    layout::MirrorPlan mirrorPlan;
    // Whether the mirror's timer has anything to show: the window is shown and neither it
    // nor the window it stands in is minimised. A hidden layout costs no tick; the first
    // tick after it shows again draws every level that moved meanwhile.
    bool mirrorShows() const;

    // While one lives, the icons' repaints are gathered and drawn in one paint event of the
    // window when it ends (the mirror's tick changes many icons at once).
    class PaintBatch {
    public:
        explicit PaintBatch(fixture &window);
        ~PaintBatch();
        PaintBatch(const PaintBatch &) = delete;
        PaintBatch &operator=(const PaintBatch &) = delete;

    private:
        fixture &window_;
    };
    // The output tick's look at the mirror while it sleeps: it wakes it when a level moved
    // since the mirror's last pass and the layout shows.
    void wakeMirrorIfMoved();
    // The timer's handler (tests call it where the event loop would): a pass while the
    // layout shows; the timer sleeps after a pass that found nothing moved and while the
    // layout is hidden.
    void mirrorTimerFired();

private:
    void iconChanged(const FixtureIcon &icon, IconPart part) override { picture_.iconChanged(icon, part); }
    // The write stamps of the live and the drawn levels, and the channel count, when the
    // tick last found nothing moved: while all three stand, nothing has, and the tick
    // compares nothing.
    std::tuple<uint64_t, uint64_t, int32_t> stillStamps_ {};
    ClockChore<fixture> mirrorWake_ {
        outputClock(), OutputClock::Stage::FollowOutput, *this, &fixture::wakeMirrorIfMoved};

public:
    // END mirror members
};

} // namespace quill
