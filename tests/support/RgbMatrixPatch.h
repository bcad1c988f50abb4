#pragma once

#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "fixtures/model/ClsFixture.h"

#include <QString>

namespace quill::test {

// A desk of one universe and fixtures of one red, green, blue profile (channels 1 to 3),
// patched from channel 1 on: the first columns x rows of them cells of the matrix `name`,
// row by row from the top left, and `others` more on the layer "Stage".
inline void patchRgbMatrix(DeskState &d, const QString &name, int columns, int rows, int others = 0)
{
    tables::redimForMoreUniverses(d, 512);
    d.setProfileSlotCount(1);
    d.profile(1).set_redChannel(1);
    d.profile(1).set_greenChannel(2);
    d.profile(1).set_blueChannel(3);
    const int cells = columns * rows;
    for (int f = 1; f <= cells + others; ++f) {
        d.fixtureProfileSlot[f] = 1;
        d.fixtureStartChannel[f] = int16_t(3 * (f - 1) + 1);
        d.fixtureLayer[f] = f <= cells ? name : QStringLiteral("Stage");
        d.fixtureMatrixFlag[f] = QStringLiteral("YesMatrix");
        d.fixtureMatrixX[f] = (f - 1) % columns + 1;
        d.fixtureMatrixY[f] = (f - 1) / columns + 1;
    }
    d.fixtureCount = cells + others;
}

} // namespace quill::test
