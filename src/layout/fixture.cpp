#include "layout/fixture.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/WindowRegistry.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace quill {

namespace {
constexpr double kTwipsPerPixel = 15.0;
constexpr int kMirrorIntervalMs = 65;
} // namespace

fixture &fixture::instance()
{
    return singletonWindow<fixture>();
}

fixture::fixture()
{
    setObjectName(QStringLiteral("fixture"));
    setWindowTitle(QStringLiteral(" Fixture Layout"));
    Flable.resize(1);
    Flable[0].Top = 1185;
    Flable[0].Left = 1365;
    Simulation_timer.setInterval(kMirrorIntervalMs);
}

fixture::~fixture() = default;

FixtureIcon &fixture::ensureIcon(int32_t n)
{
    if (n >= iconCount()) {
        const size_t from = Flable.size();
        Flable.resize(static_cast<size_t>(n) + 1);
        for (size_t i = from; i < Flable.size(); ++i)
            Flable[i].anyFixturesHiglighted = [this] { return anyFixturesHiglighted(); };
    }
    return Flable[static_cast<size_t>(n)];
}

int32_t fixture::iconAtPoint(float x, float y) const
{
    const int32_t last = std::min<int32_t>(desk().fixtureCount, iconCount() - 1);
    for (int32_t n = last; n >= 1; --n) {
        const FixtureIcon &icon = Flable[static_cast<size_t>(n)];
        if (icon.Visible && icon.Left <= x && x <= icon.Left + icon.Width && icon.Top <= y
            && y <= icon.Top + icon.Height)
            return n;
    }
    return 0;
}

int32_t fixture::firstWingSelectedFixture() const
{
    const int32_t last = std::min<int32_t>(desk().fixtureCount, iconCount() - 1);
    for (int32_t n = 1; n <= last; ++n) {
        const FixtureIcon &icon = Flable[static_cast<size_t>(n)];
        if (icon.isWingHighLight() && icon.isSelected())
            return n;
    }
    return 0;
}

bool fixture::anyFixturesHiglighted() const
{
    const int32_t last = std::min<int32_t>(desk().fixtureCount, iconCount() - 1);
    for (int32_t n = 1; n <= last; ++n) {
        if (Flable[static_cast<size_t>(n)].isWingHighLight())
            return true;
    }
    return false;
}

double fixture::widthTwips() const
{
    return width() * kTwipsPerPixel;
}

double fixture::heightTwips() const
{
    return height() * kTwipsPerPixel;
}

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

void fixture::drawMatrixCell(int32_t x, int32_t y, uint32_t colour)
{
    QImage &image = pctMatrix.image;
    const QSize size(static_cast<int>(pctMatrix.Width / kTwipsPerPixel),
        static_cast<int>(pctMatrix.Height / kTwipsPerPixel));
    if (image.size() != size) {
        image = QImage(size, QImage::Format_RGB32);
        image.fill(QColor(0x40, 0x40, 0x40));
    }
    if (image.isNull())
        return;
    const double left = (matrixCellWidth + 45.0) * x / kTwipsPerPixel;
    const double top = (matrixCellHeight + 45.0) * y / kTwipsPerPixel;
    const QRect cell(static_cast<int>(left), static_cast<int>(top),
        std::max(1, static_cast<int>(matrixCellWidth / kTwipsPerPixel)),
        std::max(1, static_cast<int>(matrixCellHeight / kTwipsPerPixel)));
    const QRect clipped = cell.intersected(image.rect());
    if (clipped.isEmpty())
        return;
    // Windows colours are &HBBGGRR.
    const QRgb rgb = qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
        static_cast<int>((colour >> 16) & 0xFF));
    for (int row = clipped.top(); row <= clipped.bottom(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        std::fill(line + clipped.left(), line + clipped.right() + 1, rgb);
    }
    update();
}

void fixture::setFixturePosition()
{
    DeskState &d = desk();
    if (currentFixtureLayer.isEmpty())
        currentFixtureLayer = QStringLiteral("View 1");
    const int32_t count = d.fixtureCount;
    if (iconCount() != count + 1)
        return;

    // Scale values over every fixture whatever its view: the plan only ever shrinks.
    int32_t topShift = 0, bottom = 0, leftShift = 0, right = 0;
    for (int32_t i = 1; i <= count; ++i) {
        const int32_t top = d.fixtureIconTop[i];
        const int32_t left = d.fixtureIconLeft[i];
        if (top < 0)
            topShift = std::max(topShift, -top);
        bottom = std::max(bottom, top + 1500);
        leftShift = std::min(leftShift, left - 100);
        right = std::max(right, left + 4000);
    }
    const double h = heightTwips();
    const double w = widthTwips();
    const double scaleY = (h >= topShift + bottom || topShift + bottom == 0) ? 1.0 : h / (topShift + bottom);
    const double scaleX
        = (w >= std::abs(leftShift) + right || right == 0) ? 1.0 : w / (std::abs(leftShift) + right);

    for (int32_t i = 1; i <= count; ++i) {
        FixtureIcon &icon = Flable[static_cast<size_t>(i)];
        const QString &view = d.fixtureView[i];
        const bool belongs = view == currentFixtureLayer
            || (view.isEmpty() && currentFixtureLayer == u"View 1") || view.size() > 20;
        if (!belongs || d.fixtureMatrixFlag[i] == u"YesMatrix") {
            icon.Visible = false;
            continue;
        }
        icon.Left = static_cast<int32_t>(
            basic::roundHalfEven(scaleX * (std::abs(leftShift) + d.fixtureIconLeft[i])));
        icon.Top = static_cast<int32_t>(basic::roundHalfEven(scaleY * (d.fixtureIconTop[i] + topShift + 50)));
        icon.Visible = true;
    }
}

} // namespace quill
