#include "layout/FixtureLayout.h"

#include "core/PathHelper.h"
#include "layout/fixture.h"
#include "platform/model/DialogService.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace quill::layout {

namespace {
// The window's repainting stays suspended while the icons are built, whatever ends it.
class SuspendedDrawing {
public:
    explicit SuspendedDrawing(QWidget &w)
        : w_(w)
        , was_(w.updatesEnabled())
    {
        w_.setUpdatesEnabled(false);
    }
    ~SuspendedDrawing()
    {
        w_.setUpdatesEnabled(was_);
        if (was_)
            w_.update();
    }
    SuspendedDrawing(const SuspendedDrawing &) = delete;
    SuspendedDrawing &operator=(const SuspendedDrawing &) = delete;

private:
    QWidget &w_;
    bool was_;
};

} // namespace

IconNameSource iconNamesOf(const fixture &window)
{
    return [&window](int32_t f) {
        if (f >= 1 && f < window.iconCount())
            return window.Flable[static_cast<size_t>(f)].myFixtureName.trimmed();
        return aliasIconName(desk(), f);
    };
}

void setMatrixPixelModes(DeskState &d, fixture &window)
{
    for (int32_t i = 1; i <= d.fixtureCount && i < window.iconCount(); ++i) {
        if (std::as_const(d).fixtureMatrixFlag[i] == u"YesMatrix") {
            FixtureIcon &icon = window.Flable[static_cast<size_t>(i)];
            icon.placeInMatrixPixelMode();
            icon.matrixForm = true;
        }
    }
}

void fixture_layout(DeskState &d, fixture &window, int32_t first, int32_t iconCount, bool hideOnly)
{
    SuspendedDrawing suspended(window);
    bool pastFirstLookup = false;
    const uint32_t nameBack = window.textBackColour();
    // Once the first fixture has reached its picture lookup, a failing step is skipped
    // and the build goes on; before that (and when only hiding) it ends the build.
    auto step = [&](auto &&body) {
        if (!pastFirstLookup || hideOnly) {
            body();
            return;
        }
        try {
            body();
        } catch (const DeskError &) {
        }
    };
    try {
        // Made where the first fixture's class is looked up, so that a table it cannot read
        // fails that step as the lookup would.
        std::optional<ChannelLabelIndex> labels;
        // Icons are large: a whole show's are made in one place instead of moved at every growth.
        if (first >= 1 && iconCount > 0)
            window.Flable.reserve(static_cast<size_t>(first) + static_cast<size_t>(iconCount));
        for (int32_t n = first; n <= first + iconCount - 1; ++n) {
            if (n < 1 || n > d.fixtureAlias.upper())
                throw RangeError(QStringLiteral("Subscript out of range (fixture %1)").arg(n));
            FixtureIcon &icon = window.ensureIcon(n);
            if (hideOnly) {
                icon.Visible = false;
                continue;
            }
            bool matrixCell = false;
            step([&] {
                icon.setFixtureName(std::as_const(d).fixtureAlias[n].trimmed());
                icon.toolTip = icon.myFixtureName;
                icon.setBackcolor(nameBack);
            });
            step([&] {
                matrixCell = std::as_const(d).fixtureMatrixFlag[n] == u"YesMatrix";
                if (!matrixCell) {
                    icon.Top = n + 100; // provisional: setFixturePosition gives the real place
                    icon.Visible = true;
                }
            });
            step([&] {
                if (!labels)
                    labels.emplace(d);
                findlightclass(d, n, icon.myFixtureName, *labels);
            });
            step([&] { findifcolormixer(d, n); });
            step([&] { findIfBeamHasShutter(d, n); });
            step([&] { findPanandTilt(d, n); });
            pastFirstLookup = true;
            step([&] {
                const int slot = d.fixtureProfileSlot[n];
                if (slot >= 1 && slot <= d.profileSlotCount())
                    icon.hasDimmer = d.profile(slot).dimmmerChannel() > 0;
            });
            if (matrixCell)
                continue;
            // The picture of the first loaded profile that carries the fixture's type, for
            // every channel labelled with its name; each gives the same picture, which is
            // read once.
            const ChannelLabelIndex::Entry *labelled
                = labels ? labels->find(icon.myFixtureName.trimmed()) : nullptr;
            if (!labelled)
                continue;
            QStringList loaded;
            for (const int slot : labelled->pictureSlots) {
                step([&] {
                    const QString path
                        = paths::inProgramFolder(QStringLiteral("images\\") + d.profile(slot).iconpath);
                    if (!loaded.contains(path)) {
                        loaded.push_back(path);
                        if (!icon.setFixtureIcon(path))
                            throw DeskError(QStringLiteral("Invalid picture"));
                    }
                });
            }
        }
    } catch (const DeskError &e) {
        showMessage(QStringLiteral("Fixture Layout:") + e.description());
        return;
    }
    if (!hideOnly)
        setMatrixPixelModes(d, window);
}

} // namespace quill::layout
