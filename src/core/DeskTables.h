#pragma once

#include "core/DeskState.h"

#include <QString>

// Operations on the desk's tables as a whole: sizing them to a channel count, emptying a
// show, capturing reference positions and the file test. The programming panel's members
// of the same names call these and add what concerns windows.
namespace quill::tables {

// A channel count the desk can be sized to: a positive multiple of 512 within 64 universes.
bool isValidChannelCount(int32_t channels);

// Resizes every per-channel and per-fixture table to 1..channels (keeping what remains).
// Every new entry and the last 512 entries get their defaults: "none", master and
// submaster 100 %. Throws DeskError for a count that is not a positive multiple of 512
// within the desk's 64 universes.
void redimForMoreUniverses(DeskState &d, int32_t channels);

// Empties the show's tables: fixtures and channels from..to (clamped to the tables),
// the profile table back to 25 blank slots, every group, the 3-D objects, the counts.
// With playbackRunning false the master-shortcut and VIV-Evudi lists and the wall
// textures go as well (a running playback keeps using them).
void clearShowTables(DeskState &d, int32_t fromHowMany, int32_t toHowMany, bool playbackRunning);

// Movement area of one fixture back to 0..255 on both axes.
void resetAreaLimitsForFixture(DeskState &d, int32_t fixture);

// Forgets the role channels found for the fixture (pan, tilt, dimmer, shutter, fog...):
// before they are looked for again, or when the fixture's entry is emptied.
void clearFixtureRoleChannels(DeskState &d, int32_t fixture);

// Remembers where every moving head points now (pan and tilt levels).
void setOriginalPostionForAllFixtures(DeskState &d);

// True for an existing file, empty or not; false for folders, missing files and bad paths.
bool fileExists(const QString &path);

} // namespace quill::tables
