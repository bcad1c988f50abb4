#include "layout/fixture.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/WindowRegistry.h"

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
