#pragma once

#include "core/Table.h"
#include "fixtures/model/ClsFixture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quill {

// The show's profile slots (index 0 unused): which profile object each slot holds.
//
// Reading a slot never writes it, also through a desk that is not const: the per-tick
// readers look up profiles all the time. A slot is written only through set() or slot(),
// and every write, resize or assignment changes the write stamp (as a table's does, from a
// range of its own), so that what was worked out from the slots is known to stand while
// the stamp stays. What a profile object holds is told by its revision
// (ClsFixture::revision and ClsFixture::latestRevision), not by this stamp.
class ProfileSlots {
public:
    ProfileSlots() = default;
    ProfileSlots(const ProfileSlots &o)
        : slots_(o.slots_)
    {
    }
    ProfileSlots &operator=(const ProfileSlots &o)
    {
        if (this != &o) {
            slots_ = o.slots_;
            stamp_ = detail::freshTableStamp();
        }
        return *this;
    }
    ProfileSlots(ProfileSlots &&o) noexcept
        : slots_(std::move(o.slots_))
    {
        o.slots_.clear();
        o.stamp_ = detail::freshTableStamp();
    }
    ProfileSlots &operator=(ProfileSlots &&o) noexcept
    {
        if (this != &o) {
            slots_ = std::move(o.slots_);
            o.slots_.clear();
            stamp_ = detail::freshTableStamp();
            o.stamp_ = detail::freshTableStamp();
        }
        return *this;
    }

    uint64_t writeStamp() const { return stamp_; }

    size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    const FixtureProfilePtr &operator[](size_t i) const { return slots_[i]; }
    std::vector<FixtureProfilePtr>::const_iterator begin() const { return slots_.begin(); }
    std::vector<FixtureProfilePtr>::const_iterator end() const { return slots_.end(); }

    void set(size_t i, FixtureProfilePtr p)
    {
        ++stamp_;
        slots_[i] = std::move(p);
    }
    // For a writer that works on the slot in place: the stamp changes whether it writes or
    // not, as with a table's element.
    FixtureProfilePtr &slot(size_t i)
    {
        ++stamp_;
        return slots_[i];
    }
    void resize(size_t n)
    {
        slots_.resize(n);
        stamp_ = detail::freshTableStamp();
    }
    void assign(size_t n, const FixtureProfilePtr &p)
    {
        slots_.assign(n, p);
        stamp_ = detail::freshTableStamp();
    }
    // Slot i goes and the slots after it move down one; an empty slot comes in at the end.
    void removeSlot(size_t i)
    {
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
        slots_.push_back(nullptr);
        ++stamp_;
    }

    bool operator==(const ProfileSlots &o) const { return slots_ == o.slots_; }

private:
    std::vector<FixtureProfilePtr> slots_;
    uint64_t stamp_ = detail::freshTableStamp();
};

} // namespace quill
