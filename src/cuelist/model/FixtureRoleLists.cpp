/*
 * Answers each request for the colour mixer or fine channel list from a cached copy, and rebuilds
 * that copy only when its sources really differ. A request goes through Snapshot::same, which
 * looks at write stamps first and at contents only when a stamp moved. On a mismatch makeMixers or
 * makeFines takes a new snapshot and then walks the fixtures. Callers get a reference to the
 * shared vector, so a later rebuild replaces what they are looking at.
 */
#include "cuelist/model/FixtureRoleLists.h"

#include <algorithm>
#include <cstring>

namespace quill {

namespace {

// Fixtures 1..n of a table, or fewer when the table is shorter.
int32_t tableRows(const Table<int16_t> &t, int32_t n)
{
    // n must not be negative, since it is the upper bound of the clamp. With n = 10, a table with
    // upper 6 gives 6 rows and an unsized one with upper -1 gives 0.
    return std::clamp<int32_t>(std::min(n, t.upper()), 0, n);
}

} // namespace

FixtureRoleLists &fixtureRoleLists()
{
    static FixtureRoleLists lists;
    return lists;
}

// Not const: when contents prove equal despite a new stamp, the new stamp is adopted here, so the
// next call skips the compare. On false the snapshot is stale and the caller must rebuild.
bool FixtureRoleLists::Snapshot::same(
    const DeskState &d, const Tables &tables, uint64_t &compared, uint64_t &profilesCompared)
{
    if (!made || d.fixtureCount != fixtures)
        return false;
    bool written = false;
    for (size_t t = 0; t < tables.size(); ++t)
        written = written || tables[t]->writeStamp() != stamps[t];
    if (written) {
        ++compared;
        if (!sameRows(tables))
            return false;
        for (size_t t = 0; t < tables.size(); ++t)
            stamps[t] = tables[t]->writeStamp();
    }
    if (!profiles)
        return true;
    // Both values are read before the slots are compared, and these same values are stored
    // afterwards, so a change made in between still shows as a difference next time.
    const uint64_t slotsNow = d.fixtureProfiles.writeStamp();
    const uint64_t latestNow = ClsFixture::latestRevision();
    if (slotsNow == slotsStamp && latestNow == latestRevision)
        return true;
    ++profilesCompared;
    if (!sameProfiles(d))
        return false;
    slotsStamp = slotsNow;
    latestRevision = latestNow;
    return true;
}

bool FixtureRoleLists::Snapshot::sameProfiles(const DeskState &d) const
{
    if (d.fixtureProfiles.size() != profileSlots.size())
        return false;
    for (size_t slot = 0; slot < profileSlots.size(); ++slot) {
        const ClsFixture *p = d.fixtureProfiles[slot].get();
        // The remembered pointer is only compared, never dereferenced, so it may outlive its
        // profile; the revision is read from the desk's current object.
        if (p != profileSlots[slot].profile || (p && p->revision() != profileSlots[slot].revision))
            return false;
    }
    return true;
}

bool FixtureRoleLists::Snapshot::sameRows(const Tables &tables) const
{
    const int32_t n = std::max<int32_t>(fixtures, 0);
    // Walks rows in the layout take() wrote. With three fixtures and full tables the counts sit at
    // 0 and 4, and the entries at 1..3 and 5..7. A count is stored even for an empty table, so
    // rows[at] exists for both.
    size_t at = 0;
    for (const Table<int16_t> *t : tables) {
        const int32_t r = tableRows(*t, n);
        // A table that grew or shrank under the count changes how many rows the list saw.
        if (rows[at] != r)
            return false;
        ++at;
        // Entry 0 belongs to no fixture and is left out, here as in take().
        if (r > 0 && std::memcmp(t->data() + 1, rows.data() + at, size_t(r) * sizeof(int16_t)) != 0)
            return false;
        at += size_t(r);
    }
    return true;
}

void FixtureRoleLists::Snapshot::take(const DeskState &d, const Tables &tables, bool withProfiles)
{
    made = true;
    profiles = withProfiles;
    fixtures = d.fixtureCount;
    const int32_t n = std::max<int32_t>(fixtures, 0);
    rows.clear();
    for (size_t t = 0; t < tables.size(); ++t)
        stamps[t] = tables[t]->writeStamp();
    for (const Table<int16_t> *t : tables) {
        const int32_t r = tableRows(*t, n);
        rows.push_back(static_cast<int16_t>(r));
        // A desk without fixtures may hold tables never sized, whose data is no array.
        if (r > 0)
            rows.insert(rows.end(), t->data() + 1, t->data() + 1 + r);
    }
    profileSlots.clear();
    // Read before the slots: a profile that changes after this is then looked at again.
    slotsStamp = d.fixtureProfiles.writeStamp();
    latestRevision = ClsFixture::latestRevision();
    if (withProfiles) {
        // An empty slot is remembered as null with revision 0, so a profile placed there later
        // counts as a change.
        for (const FixtureProfilePtr &p : d.fixtureProfiles)
            profileSlots.push_back({p.get(), p ? p->revision() : 0});
    }
}

void FixtureRoleLists::makeMixers(const DeskState &d)
{
    ++made_;
    // Taken before the walk, so a list cut short by a bad slot still has a full snapshot and is
    // not rebuilt on every request.
    mixersFrom_.take(d, mixerTables(d), true);
    mixers_.clear();
    const int32_t n = std::max<int32_t>(d.fixtureCount, 0);
    const int32_t lastSlot = static_cast<int32_t>(d.fixtureProfiles.size()) - 1;
    const int32_t listed = std::min(tableRows(d.fixtureStartChannel, n), tableRows(d.fixtureProfileSlot, n));
    for (int32_t f = 1; f <= listed; ++f) {
        // Start channels and role channels both count from 1: start 11 with red channel 3 gives 10
        // + 3 = 13.
        const int32_t base = d.fixtureStartChannel.data()[f] - 1;
        const int32_t slot = d.fixtureProfileSlot.data()[f];
        if (slot < 0 || slot > lastSlot) {
            mixers_.push_back({Mixer::Kind::End, 0, 0, 0});
            return;
        }
        const ClsFixture *profile = d.fixtureProfiles[size_t(slot)].get();
        // An empty slot skips just this fixture, while a slot number outside the table ends the
        // list.
        if (!profile)
            continue;
        // The roles are not exclusive. A profile with several adds an entry for each, and where
        // they share channels the later entry's colour text stands.
        if (profile->rgbFixture())
            mixers_.push_back({Mixer::Kind::Rgb, base + profile->redChannel(), base + profile->greenChannel(),
                base + profile->blueChannel()});
        if (profile->rgbMulti()) {
            const std::array<std::array<int32_t, 3>, 3> sets {{
                {profile->redChannel1(), profile->greenChannel1(), profile->blueChannel1()},
                {profile->redChannel2(), profile->greenChannel2(), profile->blueChannel2()},
                {profile->redChannel3(), profile->greenChannel3(), profile->blueChannel3()},
            }};
            for (const auto &set : sets) {
                // Red alone decides whether a set is present; green and blue are not tested.
                if (set[0] != 0)
                    mixers_.push_back({Mixer::Kind::RgbMulti, base + set[0], base + set[1], base + set[2]});
            }
        }
        if (profile->cmyFixture())
            mixers_.push_back({Mixer::Kind::Cmy, base + profile->cyanChannel(),
                base + profile->magentaChannel(), base + profile->YellowChannel()});
    }
    // Fixtures past a table's end end the chore there, as a slot outside the table does.
    if (listed < n)
        mixers_.push_back({Mixer::Kind::End, 0, 0, 0});
}

void FixtureRoleLists::makeFines(const DeskState &d)
{
    ++made_;
    // The coarse channels are not part of this snapshot because followFineChannels reads them from
    // the desk by fixture number at each use.
    finesFrom_.take(d, fineTables(d), false);
    fines_.clear();
    const int32_t n = std::max<int32_t>(d.fixtureCount, 0);
    const int32_t fineRows
        = std::min(tableRows(d.fixturePanFineChannel, n), tableRows(d.fixtureTiltFineChannel, n));
    for (int32_t f = 1; f <= fineRows; ++f) {
        const int32_t panFine = d.fixturePanFineChannel.data()[f];
        const int32_t tiltFine = d.fixtureTiltFineChannel.data()[f];
        // Both are needed: pan fine 20 with tilt fine 0 lists nothing.
        if (panFine != 0 && tiltFine != 0)
            fines_.push_back({f, panFine, tiltFine});
    }
}

} // namespace quill
