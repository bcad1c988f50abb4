#pragma once

#include "core/DeskState.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace quill {
class fixture;
}

// Removing patched fixtures from the show: their channels become free, the fixtures above
// each removed one move down a number so that fixtures stay numbered 1..fixtureCount, the
// group member lists follow the new numbers, profiles no channel uses any more are dropped,
// the layout is rebuilt and the show is saved. DMX addresses of the others do not change.
//
// Fixtures are named by number and removed from the highest number down, so the numbers
// the caller gave stay valid through the batch even where aliases repeat or are empty.
namespace quill::layout {

// The "Remove Currently Selected Fixture(s)" command on the given fixtures. Refuses with
// fewer than two patched fixtures; otherwise asks, and on Yes removes the fixtures (numbers
// outside 1..fixtureCount and repeats are ignored) and rebuilds once, also when none was
// left to remove. The question names the last fixture of the list. True on Yes.
bool removeSelectedFixtures(DeskState &d, fixture &window, const std::vector<int32_t> &fixtures);

// Removes fixture r without the rebuild: frees its channels, clears and closes the gap in
// the per-fixture tables, renumbers the groups and drops the layout's highest icon. A
// number outside 1..fixtureCount removes nothing. Leaves the live mirror stopped.
void removeAFixture(DeskState &d, fixture &window, int32_t r);

// The rebuild after a batch of removals: layout icons and classification, profile
// compaction, fixture types, the save of the show, and the live mirror on again.
void refreshAfterRemoveAFixture(DeskState &d, fixture &window);
// Removes the fixtures (valid numbers, each once), highest number first so that the lower
// numbers stay valid, then rebuilds. A failure is reported; the removals done stay done and
// the rebuild still runs, so the layout, the mirror and the saved show match the tables.
void removeFixturesAndRebuild(DeskState &d, fixture &window, std::vector<int32_t> numbers);

// One group member list ("n,n,n,") after fixture r is removed: r leaves the list, higher
// members go down by one, order and form are kept. Tokens that are not numbers stay.
QString renumberMembers(const QString &members, int32_t r);

// Drops, in place, every profile marked taken that no patched channel uses (slot 25 is
// never dropped); nothing is dropped while no channel is patched at all.
void dropUnusedProfiles(DeskState &d);

} // namespace quill::layout
