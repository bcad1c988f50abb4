#pragma once

// Reading a show's fixtures for its presets, shared by the preset engine and the default
// presets: a damaged show (counts beyond the tables, empty profile slots) finds nothing.
#include "core/DeskState.h"
#include "fixtures/model/ClsFixture.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace quill::presetfixtures {

// The per-fixture tables are sized by the channel count; a fixture count beyond them
// (a damaged show) is never indexed.
inline int32_t fixturesInTables(const DeskState &d)
{
    return std::min<int32_t>(d.fixtureCount, d.fixtureStartChannel.upper());
}

// The fixture's profile, or none (an unpatched number, an empty slot): nothing is found in it.
inline const ClsFixture *profileOf(const DeskState &d, int32_t fixture)
{
    if (fixture < 1 || fixture > fixturesInTables(d))
        return nullptr;
    const int slot = d.fixtureProfileSlot[fixture];
    if (slot < 1 || slot > d.profileSlotCount())
        return nullptr;
    return d.fixtureProfiles[size_t(slot)].get();
}

inline int32_t startChannelOf(const DeskState &d, int32_t fixture)
{
    return fixture >= 1 && fixture <= d.fixtureStartChannel.upper() ? d.fixtureStartChannel[fixture] : 0;
}

// A fixture's entry in a preset's fixture list.
inline QString listEntry(int32_t fixture)
{
    return QLatin1Char(' ') + QString::number(fixture) + QLatin1Char(',');
}

} // namespace quill::presetfixtures
