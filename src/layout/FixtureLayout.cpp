#include "layout/FixtureLayout.h"

#include "core/PathHelper.h"
#include "layout/fixture.h"
#include "platform/DialogService.h"

namespace quill::layout {

IconNameSource iconNamesOf(const fixture &window)
{
    return [&window](int32_t f) {
        if (f >= 1 && f < window.iconCount())
            return window.Flable[static_cast<size_t>(f)].myFixtureName.trimmed();
        return aliasIconName(desk(), f);
    };
}

void fixture_layout(DeskState &d, fixture &window, int32_t first, int32_t iconCount, bool hideOnly)
{
    bool pastFirstLookup = false;
    for (int32_t n = first; n <= first + iconCount - 1; ++n) {
        try {
            if (n < 1 || n > d.fixtureAlias.upper())
                throw RangeError(QStringLiteral("Subscript out of range (fixture %1)").arg(n));
            FixtureIcon &icon = window.ensureIcon(n);
            if (hideOnly) {
                icon.Visible = false;
                continue;
            }
            icon.setFixtureName(d.fixtureAlias[n].trimmed());
            const bool matrixCell = d.fixtureMatrixFlag[n] == u"YesMatrix";
            if (!matrixCell) {
                icon.Top = n + 100; // provisional: setFixturePosition gives the real place
                icon.Visible = true;
            }
            findlightclass(d, n, icon.myFixtureName);
            findifcolormixer(d, n);
            findIfBeamHasShutter(d, n);
            findPanandTilt(d, n);
            pastFirstLookup = true;
            const int slot = d.fixtureProfileSlot[n];
            if (slot >= 1 && slot <= d.profileSlotCount())
                icon.hasDimmer = d.profile(slot).dimmmerChannel() > 0;
            if (!matrixCell) {
                // The picture of the first loaded profile that carries the fixture's type.
                for (int32_t c = 1; c <= d.channelCount; ++c) {
                    if (d.channelFixtureType[c].isEmpty()
                        || d.channelFixtureLabel[c].trimmed() != icon.myFixtureName.trimmed())
                        continue;
                    const int slotCount = std::min<int>(d.profileCount, d.profileSlotCount());
                    for (int j = 1; j <= slotCount; ++j) {
                        if (d.profile(j).Name.trimmed() == d.channelFixtureType[c].trimmed()) {
                            icon.picturePath = paths::inProgramFolder(
                                QStringLiteral("images/") + paths::toNative(d.profile(j).iconpath));
                            break;
                        }
                    }
                }
            }
        } catch (const DeskError &e) {
            if (hideOnly || !pastFirstLookup) {
                showMessage(QStringLiteral("Fixture Layout:") + e.description());
                return;
            }
        }
    }
    if (!hideOnly) {
        for (int32_t i = 1; i <= d.fixtureCount && i < window.iconCount(); ++i)
            if (d.fixtureMatrixFlag[i] == u"YesMatrix")
                window.Flable[static_cast<size_t>(i)].matrixForm = true;
    }
}

} // namespace quill::layout
