#pragma once

#include "core/ChannelClaims.h"
#include "core/DeskSelection.h"
#include "core/DeskState.h"

#include <map>
#include <set>

namespace quill::test {

// A set of fixture numbers bound as the desk's selection for as long as it stands; the
// selection bound before comes back after. Recording neighbours of the generators inherit
// it, so that a test sets `selected` where it sets the rest of the desk.
class SelectionStand : public DeskSelection {
public:
    std::set<int32_t> selected;

    SelectionStand()
        : before_(bindDeskSelection(this))
    {
    }
    ~SelectionStand() { bindDeskSelection(before_); }
    // A copy binds itself and hands the binding back when it goes (last made, first gone);
    // an assignment takes the fixtures only.
    SelectionStand(const SelectionStand &other)
        : selected(other.selected)
        , before_(bindDeskSelection(this))
    {
    }
    SelectionStand &operator=(const SelectionStand &other)
    {
        selected = other.selected;
        return *this;
    }

    bool isSelected(int32_t f) const override { return selected.count(f) > 0; }

private:
    const DeskSelection *before_;
};

// Playbacks by priority bound under the desk's priority rule for as long as it stands:
// every playback 0 unless set, none running, none holding a sequence. refuse() gives a
// channel to a playback that outranks every other, so that the current playback's claim of
// it fails as it does on the desk.
class ClaimStand final : public ChannelClaims::Playbacks {
public:
    static constexpr int16_t kOutranking = 99;
    std::map<int32_t, int32_t> priorities;

    ClaimStand()
        : before_(channelClaims().playbacks())
    {
        bindChannelClaims(this);
    }
    ~ClaimStand() { bindChannelClaims(&before_); }
    ClaimStand(const ClaimStand &other)
        : priorities(other.priorities)
        , before_(channelClaims().playbacks())
    {
        bindChannelClaims(this);
    }
    ClaimStand &operator=(const ClaimStand &other)
    {
        priorities = other.priorities;
        return *this;
    }

    void refuse(DeskState &d, int32_t channel)
    {
        priorities[kOutranking] = 10;
        d.channelOwnerPlayback[channel] = kOutranking;
    }

    int32_t priority(int32_t playback) const override
    {
        const auto it = priorities.find(playback);
        return it == priorities.end() ? 0 : it->second;
    }
    bool holdsSequence(int32_t) const override { return false; }
    bool running(int32_t) const override { return false; }

private:
    const ChannelClaims::Playbacks &before_;
};

} // namespace quill::test
