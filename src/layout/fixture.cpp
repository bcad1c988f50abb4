/*
 * Lays out the fixture icons and the pixel matrix picture in the layout window, and decides when
 * the level mirror's timer sleeps or wakes. A change of view runs through changeFixtureLayer: it
 * stores the name, setFixturePosition scales the stored places to the window and places icons or
 * the matrix picture, and the cell size is then taken from that picture. drawMatrixCell later
 * relies on that cell size. The timer and the output tick share one comparison of live and drawn
 * levels. Fixture numbers start at 1.
 */
#include "layout/fixture.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"

#include <QColor>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace quill {

namespace {
// Three pixels at 15 twips each. drawMatrixCell steps from cell to cell with the same 45, so both
// have to change together.
constexpr int32_t kMatrixGap = 45; // twips between matrix cells
constexpr int32_t kMinimumCell = twips::kPerPixel; // one pixel: a cell never gets a negative size

// Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
int32_t wholeTwips(double v)
{
    return static_cast<int32_t>(basic::roundHalfEven(v));
}

} // namespace

fixture &fixture::instance()
{
    return singletonWindow<fixture>();
}

QRect fixture::pixelRect(const FixtureIcon &icon)
{
    return layout::iconPixelRect(icon);
}

// n must not be negative. With 3 elements and n = 5 the array grows to 6, and elements 3 to 5 get
// this window as host. Growth may move the array, so references taken earlier do not survive a
// call that grows it.
FixtureIcon &fixture::ensureIcon(int32_t n)
{
    if (n >= iconCount()) {
        const size_t from = Flable.size();
        Flable.resize(static_cast<size_t>(n) + 1);
        for (size_t i = from; i < Flable.size(); ++i)
            Flable[i].host = this;
    }
    return Flable[static_cast<size_t>(n)];
}

fixture::PaintBatch::PaintBatch(fixture &window)
    : window_(window)
{
    window_.picture_.beginBatch();
}

// Ending the batch in the destructor closes it also when an exception leaves the scope.
fixture::PaintBatch::~PaintBatch()
{
    window_.picture_.endBatch();
}

// Qt still counts a minimised window as visible, so isVisible alone is not enough: the walk up the
// parents also finds a minimised child frame or main window.
bool fixture::mirrorShows() const
{
    if (!isVisible())
        return false;
    const QWidget *w = this;
    for (; w; w = w->parentWidget()) {
        if (w->isMinimized())
            return false;
    }
    return true;
}

namespace {
// Whether a level moved since the mirror's last pass: the first difference ends the look.
bool levelsMovedSinceDrawn(const DeskState &d)
{
    // The smallest of the three bounds keeps the comparison inside both arrays while their sizes
    // differ.
    const int32_t channels = std::min({d.channelCount, d.dmxLevels.upper(), d.layoutDrawnLevels.upper()});
    if (channels <= 0)
        return false;
    // Channels count from 1, so entry 0 is left out on both sides.
    const int32_t *levels = d.dmxLevels.data() + 1;
    return !std::equal(levels, levels + channels, d.layoutDrawnLevels.data() + 1);
}
} // namespace

void fixture::mirrorTimerFired()
{
    // A hidden layout is caught up when it shows again (showEvent), and the output tick
    // wakes the timer once it shows and something moves.
    if (!mirrorShows()) {
        Simulation_timer.sleep();
        return;
    }
    // Has to be asked before the pass: the pass makes the drawn levels equal to the live ones, and
    // afterwards nothing would seem to have moved.
    const bool moved = levelsMovedSinceDrawn(desk());
    Simulation_timer_Timer();
    // A held mouse counts the ticks of a drag, moving or not; changes a pass had no time
    // for are drawn by the next.
    if (!moved && !mouseHeld && !picture_.waiting())
        Simulation_timer.sleep();
}

void fixture::wakeMirrorIfMoved()
{
    // Stands before the early return, so the picture hears of the tick while the timer is awake or
    // the layout is hidden too.
    picture_.outputTicked();
    // A hidden layout is caught up when it shows again: while it is hidden the levels are
    // not even compared, which at 64 universes would be every channel on every tick of a
    // fade.
    if (!Simulation_timer.asleep() || !mirrorShows())
        return;
    const DeskState &d = desk();
    const std::tuple stamps {d.dmxLevels.writeStamp(), d.layoutDrawnLevels.writeStamp(), d.channelCount};
    if (stamps == stillStamps_)
        return;
    if (!levelsMovedSinceDrawn(d)) {
        // Remembered only after a comparison that found no difference. If the next tick meets the
        // same three values it stops at the test above; a new stamp or channel count leads to a
        // full comparison again.
        stillStamps_ = stamps;
        return;
    }
    Simulation_timer.wake();
}

// The smaller of patch and array, less the template at element 0: 10 fixtures with 8 elements give
// 7. An empty array gives -1, so loops from 1 do not run.
int32_t fixture::lastIconNumber() const
{
    return std::min<int32_t>(desk().fixtureCount, iconCount() - 1);
}

uint32_t fixture::textBackColour() const
{
    bool ok = false;
    const qlonglong v = fixtureTextBackColor.trimmed().toLongLong(&ok);
    // Keeps the 24 colour bits: "255" gives 0x0000FF, and "-1" gives 0xFFFFFF.
    return ok ? static_cast<uint32_t>(v) & 0xFFFFFFu : 0xFFFFFFu;
}

int32_t fixture::iconAtPoint(float x, float y) const
{
    const int32_t last = lastIconNumber();
    // Counts down so that the higher number wins where icons overlap: with fixtures 3 and 7 under
    // the point the answer is 7.
    for (int32_t n = last; n >= 1; --n) {
        const FixtureIcon &icon = Flable[static_cast<size_t>(n)];
        if (icon.Visible && icon.Left <= x && x <= icon.Left + icon.Width && icon.Top <= y
            && y <= icon.Top + icon.Height)
            return n;
    }
    return 0;
}

// Does not look at Visible, so a fixture on a view that is not shown can be the answer too.
int32_t fixture::firstWingSelectedFixture() const
{
    const int32_t last = lastIconNumber();
    for (int32_t n = 1; n <= last; ++n) {
        const FixtureIcon &icon = Flable[static_cast<size_t>(n)];
        if (icon.isWingHighLight() && icon.isSelected())
            return n;
    }
    return 0;
}

bool fixture::anyFixturesHiglighted() const
{
    const int32_t last = lastIconNumber();
    for (int32_t n = 1; n <= last; ++n) {
        if (Flable[static_cast<size_t>(n)].isWingHighLight())
            return true;
    }
    return false;
}

double fixture::widthTwips() const
{
    return twips::fromPixels(width());
}

double fixture::heightTwips() const
{
    return twips::fromPixels(height());
}

// The two maxima are independent: cells (4, 1) and (1, 3) give (4, 3), though no cell need lie in
// that corner.
std::pair<int32_t, int32_t> fixture::getMatrixSize(const QString &layer) const
{
    const DeskState &d = desk();
    int32_t width = 0, height = 0;
    for (int32_t i = 1; i <= d.fixtureCount; ++i) {
        if (d.fixtureLayer[i] != layer)
            continue;
        width = std::max(width, d.fixtureMatrixX[i]);
        height = std::max(height, d.fixtureMatrixY[i]);
    }
    return {width, height};
}

bool fixture::layerHasMatrix() const
{
    const DeskState &d = desk();
    for (int32_t i = 1; i <= d.fixtureCount; ++i) {
        if (d.fixtureMatrixFlag[i] == u"YesMatrix" && d.fixtureLayer[i] == currentFixtureLayer)
            return true;
    }
    return false;
}

// Example: stored tops of -200 and 4300 give a shift of 200 and a bottom of 5800, so the plan is
// 6000 twips tall. A window 3000 twips high then gets the factor 0.5, one of 6000 or more keeps 1.
void fixture::setScaleValues()
{
    const DeskState &d = desk();
    int32_t topShift = 0, bottom = 0, leftShift = 0, right = 0;
    for (int32_t i = 1; i <= d.fixtureCount; ++i) {
        const int32_t top = d.fixtureIconTop[i];
        const int32_t left = d.fixtureIconLeft[i];
        if (top < 0)
            topShift = std::max(topShift, -top);
        bottom = std::max(bottom, top + 1500);
        // Kept at zero or below, unlike the top shift, so readers take its absolute value. A left
        // of 50 gives -50, which moves that icon to 100 before scaling.
        leftShift = std::min(leftShift, left - 100);
        right = std::max(right, left + 4000);
    }
    layoutTopShift_ = topShift;
    layoutLeftShift_ = leftShift;
    const double h = heightTwips();
    const double w = widthTwips();
    const double tall = static_cast<double>(topShift) + bottom;
    const double wide = std::abs(static_cast<double>(leftShift)) + right;
    // A window that has no height or width yet (hidden, minimised) would give a factor
    // of 0, and the drag's write-back divides by it: such a window keeps the factor 1.
    layoutScaleY_ = (h <= 0 || h >= tall) ? 1.0f : static_cast<float>(h / tall);
    layoutScaleX_ = (w <= 0 || w >= wide) ? 1.0f : static_cast<float>(w / wide);
}

// Two thirds of the window, centred: a window 9000 twips wide gives a width of 6000 and a left of
// 1500. The child control is synchronised last because it takes its geometry from these fields.
void fixture::placeMatrixPicture()
{
    const double w = widthTwips();
    const double h = heightTwips();
    pctMatrix.Width = wholeTwips(w / 1.5);
    pctMatrix.Height = wholeTwips(h / 1.5);
    pctMatrix.Top = wholeTwips(h / 2 - pctMatrix.Height / 2.0);
    pctMatrix.Left = wholeTwips(w / 2 - pctMatrix.Width / 2.0);
    pctMatrix.Visible = true;
    syncMatrixView();
}

void fixture::setFixturePosition()
{
    DeskState &d = desk();
    if (currentFixtureLayer.isEmpty())
        currentFixtureLayer = QStringLiteral("View 1");
    try {
        const int32_t count = d.fixtureCount;
        // One entry more than there are fixtures, as entry 0 is unused. Existing states stay; new
        // ones start as false.
        if (count > 0)
            shutterShown.resize(static_cast<size_t>(count) + 1, false);
        // Must run before the loop, which places the icons with these factors and shifts.
        setScaleValues();
        // With slot 0 the commands that need a picked fixture, such as renamePickedFixture, return
        // without doing anything.
        if (frmPlayBackManager::instance().getChaserFlag(d.currentPlayback))
            d.currentFixtureProfileSlot = 0;
        // The height alone sets the icon size, in both directions: 7680 twips (512 pixels) give 1,
        // 3840 give 0.5. Without a height the factor is 0 and the icons keep their size.
        const float f = static_cast<float>(heightTwips() / 7680.0);

        for (int32_t i = 1; i <= count; ++i) {
            // A patch builds the icons before it raises the count: nothing is placed then.
            if (iconCount() != count + 1)
                break;
            FixtureIcon &icon = Flable[static_cast<size_t>(i)];
            const QString &view = std::as_const(d).fixtureView[i];
            // A fixture without a view belongs to "View 1", and one whose view text is longer than
            // 20 characters shows on whichever view is current.
            const bool belongs = view == currentFixtureLayer
                || (view.isEmpty() && currentFixtureLayer == u"View 1") || view.size() > 20;
            if (!belongs) {
                icon.Visible = false;
                continue;
            }
            if (std::as_const(d).fixtureMatrixFlag[i] == u"YesMatrix") {
                icon.Visible = false;
                // The first cell met places the picture; the test spares the remaining cells the
                // same work.
                if (!pctMatrix.Visible)
                    placeMatrixPicture();
                continue;
            }
            if (f > 0)
                icon.changesize(f, f);
            // With a factor of 0.5, a left shift of -200 and a stored left of 300 the icon lands
            // at 0.5 * (200 + 300) = 250.
            icon.Left = wholeTwips(static_cast<double>(layoutScaleX_)
                * (std::abs(static_cast<double>(layoutLeftShift_)) + d.fixtureIconLeft[i]));
            icon.Top = wholeTwips(static_cast<double>(layoutScaleY_)
                * (static_cast<double>(d.fixtureIconTop[i]) + layoutTopShift_ + 50));
            icon.Visible = true;
        }
    } catch (const std::exception &) {
        // A placement that fails leaves the icons placed so far where they are.
    }
    update();
}

void fixture::changeFixtureLayer(const QString &layer)
{
    DeskState &d = desk();
    // Cleared first, because setFixturePosition places the picture only while it is not visible.
    pctMatrix.Visible = false;
    syncMatrixView();
    currentFixtureLayer = layer;
    frmTop::instance().changeButtonColors(layer);
    setFixturePosition();
    // (0, 0) for a layer without a matrix: the division is skipped and the previous cell size
    // stays.
    const auto [w, h] = getMatrixSize(layer);
    if (w > 0 && h > 0) {
        // Cells with 45-twip gaps fill the picture; a matrix too fine for the picture
        // still gets cells of one pixel rather than negative sizes.
        matrixCellWidth
            = std::max(kMinimumCell, wholeTwips(static_cast<double>(pctMatrix.Width) / w - kMatrixGap));
        // A picture 6000 twips high with 8 rows gives 750 - 45 = 705 for a cell.
        matrixCellHeight
            = std::max(kMinimumCell, wholeTwips(static_cast<double>(pctMatrix.Height) / h - kMatrixGap));
    }
    // An ordinary view skips this block, so changing between such views leaves the selection
    // alone.
    if (layerHasMatrix()) {
        const uint32_t back = textBackColour();
        const int32_t last = std::min<int32_t>(d.fixtureCount, iconCount() - 1);
        for (int32_t i = 1; i <= last; ++i) {
            FixtureIcon &icon = Flable[static_cast<size_t>(i)];
            if (std::as_const(d).fixtureMatrixFlag[i] != u"YesMatrix") {
                icon.isSelected(false);
                icon.setBackcolor(back);
            } else {
                icon.isSelected(std::as_const(d).fixtureLayer[i] == layer);
            }
        }
    }
    update();
}

void fixture::drawMatrixCell(int32_t x, int32_t y, uint32_t colour)
{
    QImage &image = pctMatrix.image;
    // Truncated just as syncMatrixView does it; with different rounding the two would keep
    // replacing each other's image and lose the cells drawn.
    const QSize size(twips::toPixelsTruncated(pctMatrix.Width), twips::toPixelsTruncated(pctMatrix.Height));
    if (image.size() != size) {
        image = QImage(size, QImage::Format_RGB32);
        image.fill(QColor(0x40, 0x40, 0x40));
    }
    if (image.isNull() || matrixCellWidth <= 0 || matrixCellHeight <= 0 || x < 0 || y < 0)
        return;
    // Multiplied before it is truncated, so the error does not add up: with cells of 560, column 3
    // starts at 1815 twips, pixel 121, where three steps of 40 whole pixels would give 120.
    const int left = twips::toPixelsTruncated((matrixCellWidth + 45.0) * x);
    const int top = twips::toPixelsTruncated((matrixCellHeight + 45.0) * y);
    const QRect cell(left, top, std::max(1, twips::toPixelsTruncated(matrixCellWidth)),
        std::max(1, twips::toPixelsTruncated(matrixCellHeight)));
    // Keeps the raw writes below inside the image when the cell lies partly or wholly outside it.
    const QRect clipped = cell.intersected(image.rect());
    if (clipped.isEmpty())
        return;
    // Windows colours are &HBBGGRR.
    const QRgb rgb = qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
        static_cast<int>((colour >> 16) & 0xFF));
    for (int row = clipped.top(); row <= clipped.bottom(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        // QRect::right() is the last pixel inside the cell, hence the + 1 for the end of the fill.
        std::fill(line + clipped.left(), line + clipped.right() + 1, rgb);
    }
    updateMatrixView(clipped);
}

} // namespace quill
