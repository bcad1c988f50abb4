/*
 * Turns the patch and the fixture profiles into two flat lists, colour mixers and fine pan/tilt
 * pairs, and keeps them until their inputs change. Each access goes through refresh, which
 * compares the desk with a snapshot and calls make only on a difference. make writes the snapshot
 * and both lists together, and unchanged must read the snapshot in exactly the layout make wrote.
 * The lists are rebuilt in place, so a reference handed out earlier shows the new contents.
 */
#include "cuelist/FixtureRoleLists.h"

#include <algorithm>
#include <cstring>

namespace quill {

namespace {

// The per-fixture tables the lists are made from, in the order of the snapshot.
std::array<const Table<int16_t> *, 6> patchTables(const DeskState &d)
{
    return {&d.fixtureStartChannel, &d.fixtureProfileSlot, &d.fixturePanChannel, &d.fixturePanFineChannel,
        &d.fixtureTiltChannel, &d.fixtureTiltFineChannel};
}

// Fixtures 1..n of a table, or fewer when the table is shorter.
int32_t rows(const Table<int16_t> &t, int32_t n)
{
    // n must not be negative, since clamp needs its bounds in order; callers raise it to 0 first.
    // With n = 10 and an upper bound of 8 this gives 8.
    return std::clamp<int32_t>(std::min(n, t.upper()), 0, n);
}

} // namespace

FixtureRoleLists &fixtureRoleLists()
{
    static FixtureRoleLists lists;
    return lists;
}

void FixtureRoleLists::refresh(const DeskState &d)
{
    if (!madeOnce_ || !unchanged(d))
        make(d);
}

bool FixtureRoleLists::unchanged(const DeskState &d) const
{
    if (d.fixtureCount != fixtures_ || d.fixtureProfiles.size() != profiles_.size())
        return false;
    const int32_t n = std::max<int32_t>(fixtures_, 0);
    size_t at = 0;
    for (const Table<int16_t> *t : patchTables(d)) {
        // The snapshot holds, per table, its row count and then that many values: rows 5 and 9 are
        // stored as 2, 5, 9. Counts are compared before values, which keeps the offset on the next
        // table's count and the memcmp inside the snapshot.
        const int32_t r = rows(*t, n);
        // A table that grew or shrank under the count changes how many rows the lists saw.
        if (patch_[at] != r)
            return false;
        ++at;
        if (r > 0 && std::memcmp(t->data() + 1, patch_.data() + at, size_t(r) * sizeof(int16_t)) != 0)
            return false;
        at += size_t(r);
    }
    for (size_t slot = 0; slot < profiles_.size(); ++slot) {
        const ClsFixture *p = d.fixtureProfiles[slot].get();
        // The revision catches a profile edited in place, where the pointer stays the same. The
        // remembered pointer is only compared, never dereferenced.
        if (p != profiles_[slot].profile || (p && p->revision() != profiles_[slot].revision))
            return false;
    }
    return true;
}

void FixtureRoleLists::make(const DeskState &d)
{
    ++made_;
    madeOnce_ = true;
    fixtures_ = d.fixtureCount;
    const int32_t n = std::max<int32_t>(fixtures_, 0);
    patch_.clear();
    for (const Table<int16_t> *t : patchTables(d)) {
        const int32_t r = rows(*t, n);
        patch_.push_back(static_cast<int16_t>(r));
        patch_.insert(patch_.end(), t->data() + 1, t->data() + 1 + r);
    }
    profiles_.clear();
    for (const FixtureProfilePtr &p : d.fixtureProfiles)
        profiles_.push_back({p.get(), p ? p->revision() : 0});

    mixers_.clear();
    const int32_t lastSlot = static_cast<int32_t>(d.fixtureProfiles.size()) - 1;
    const int32_t listed = std::min(rows(d.fixtureStartChannel, n), rows(d.fixtureProfileSlot, n));
    bool ended = false;
    for (int32_t f = 1; f <= listed; ++f) {
        // Profile channels count from 1 within the fixture, hence the minus one: start channel 101
        // with red on 1 gives 100 + 1 = 101.
        const int32_t base = d.fixtureStartChannel.data()[f] - 1;
        const int32_t slot = d.fixtureProfileSlot.data()[f];
        if (slot < 0 || slot > lastSlot) {
            mixers_.push_back({Mixer::Kind::End, 0, 0, 0});
            ended = true;
            break;
        }
        const ClsFixture *profile = d.fixtureProfiles[size_t(slot)].get();
        // An empty slot skips just this fixture, while a slot number outside the table ends the
        // whole list.
        if (!profile)
            continue;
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
                // A zero first channel marks the set as absent; the other two are not tested.
                if (set[0] != 0)
                    mixers_.push_back({Mixer::Kind::RgbMulti, base + set[0], base + set[1], base + set[2]});
            }
        }
        if (profile->cmyFixture())
            mixers_.push_back({Mixer::Kind::Cmy, base + profile->cyanChannel(), base + profile->magentaChannel(),
                base + profile->YellowChannel()});
    }
    // Fixtures past a table's end end the chore there, as a slot outside the table does.
    if (!ended && listed < n)
        mixers_.push_back({Mixer::Kind::End, 0, 0, 0});

    fines_.clear();
    // The shortest of the four tables limits this walk. Profile slots play no part, so fixtures
    // behind an End entry can still be listed here.
    const int32_t fineRows = std::min({rows(d.fixturePanChannel, n), rows(d.fixturePanFineChannel, n),
        rows(d.fixtureTiltChannel, n), rows(d.fixtureTiltFineChannel, n)});
    for (int32_t f = 1; f <= fineRows; ++f) {
        const int32_t panFine = d.fixturePanFineChannel.data()[f];
        const int32_t tiltFine = d.fixtureTiltFineChannel.data()[f];
        if (panFine == 0 || tiltFine == 0)
            continue;
        fines_.push_back({panFine, tiltFine, d.fixturePanChannel.data()[f], d.fixtureTiltChannel.data()[f]});
    }
}

} // namespace quill
