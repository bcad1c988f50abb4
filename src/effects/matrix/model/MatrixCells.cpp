/*
 * Reads the patch's fixture tables, numbered from 1 to the fixture count, into what the editor's
 * frames work with. Membership and the list of names go by flag and layer together, while the size
 * goes by the layer alone. Members come back with 0-based cells and absolute channels, so those
 * who use them need not look at a profile again.
 */
#include "effects/matrix/model/MatrixCells.h"

#include "fixtures/model/ClsFixture.h"

#include <QStringList>
#include <algorithm>

namespace quill::matrix {

std::vector<MatrixFixture> matrixFixtures(const DeskState &d, const QString &name)
{
    std::vector<MatrixFixture> members;
    for (int32_t j = 1; j <= d.fixtureCount; ++j) {
        if (d.fixtureMatrixFlag[j] != kMatrixFlag || d.fixtureLayer[j] != name)
            continue;
        MatrixFixture m;
        m.fixture = j;
        m.column = d.fixtureMatrixX[j] - 1;
        m.row = d.fixtureMatrixY[j] - 1;
        // A slot outside the table, or one with no profile, leaves the member in the list with its
        // channels at 0: it has a cell but no colour.
        const int32_t slot = d.fixtureProfileSlot[j];
        const ClsFixture *profile
            = slot >= 0 && slot <= d.profileSlotCount() ? d.fixtureProfiles[size_t(slot)].get() : nullptr;
        const int32_t base = d.fixtureStartChannel[j] - 1;
        // Roles count from 1 within the fixture: start channel 17 makes the base 16, and role 3
        // becomes channel 19. A start channel of 0 gives 0 for every role.
        const auto channel = [&](int32_t role) { return role > 0 && base >= 0 ? base + role : 0; };
        if (profile) {
            m.red = channel(profile->redChannel());
            m.green = channel(profile->greenChannel());
            m.blue = channel(profile->blueChannel());
            m.gated = profile->dimmmerChannel() > 0 || profile->shutterChannel() > 0;
        }
        members.push_back(m);
    }
    return members;
}

QStringList matrixNames(const DeskState &d)
{
    QStringList names;
    for (int32_t j = 1; j <= d.fixtureCount; ++j)
        if (d.fixtureMatrixFlag[j] == kMatrixFlag && !names.contains(d.fixtureLayer[j]))
            names << d.fixtureLayer[j];
    return names;
}

MatrixSize findMatrixSize(const DeskState &d, const QString &name)
{
    MatrixSize size;
    for (int32_t j = 1; j <= d.fixtureCount; ++j) {
        if (d.fixtureLayer[j] != name)
            continue;
        size.width = std::max(size.width, d.fixtureMatrixX[j]);
        size.height = std::max(size.height, d.fixtureMatrixY[j]);
    }
    return size;
}

bool acceptableMatrixSize(int32_t width, int32_t height)
{
    // The product is taken in 64 bits, since 65536 x 65536 would overflow 32 bits.
    return width > 0 && height > 0 && int64_t(width) * height <= kMostCells;
}

} // namespace quill::matrix
