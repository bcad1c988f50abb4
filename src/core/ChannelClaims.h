#pragma once

#include <cstdint>

namespace quill {

struct DeskState;

// The priority rule where hand programming meets the playbacks: whether the current
// playback may take a channel, and the level an operator sets by hand on a channel it may
// take. One rule for every hand control (the programming panel, the control palette, the
// channel faders and pickers, presets, shapes, the wizard and the RGB editor), kept apart
// from the windows that ask.
//
// A playback may take a channel when its priority (1 to 10) is at least that of the
// channel's owner, a playback without a window counting 0, so a free channel is always
// granted and at equal priority the latest writer wins. Asking about another playback's
// channel while the current playback holds a sequence makes that owner the current
// playback, whatever the answer, so that a hand change goes into the owner's scene.
class ChannelClaims {
public:
    // What the rule asks of the desk's playbacks, by number.
    class Playbacks {
    public:
        // 1 to 10; 0 when no playback has the number.
        virtual int32_t priority(int32_t playback) const = 0;
        // A sequence file is loaded (and the playback does not clear itself after its fade).
        virtual bool holdsSequence(int32_t playback) const = 0;
        virtual bool running(int32_t playback) const = 0;

    protected:
        ~Playbacks() = default;
    };

    struct Decision {
        bool granted = false;
        // The desk's current playback afterwards.
        int32_t currentPlayback = 0;
    };
    // The rule on its own: owner 0 is a free channel.
    static Decision decide(int32_t owner, int32_t ownerPriority, int32_t currentPlayback,
        int32_t currentPriority, bool currentHoldsSequence);

    explicit ChannelClaims(const Playbacks &playbacks)
        : playbacks_(playbacks)
    {
    }

    // Whether the desk's current playback may take the channel (1..channelCount; another
    // number counts as free); it may make the owner the current playback.
    bool claim(DeskState &d, int32_t channel) const;
    // A level set by hand on a channel the claim granted: the live level, the current
    // playback as its owner, and, while that playback runs, the channel held against its
    // fades.
    void setByHand(DeskState &d, int32_t channel, int32_t level) const;
    // The playbacks the rule asks (a test puts back the ones it found).
    const Playbacks &playbacks() const { return playbacks_; }

private:
    const Playbacks &playbacks_;
};

// The desk's rule, over the playbacks the desk binds when it is put together (none before:
// every playback then counts 0 and holds nothing).
ChannelClaims &channelClaims();
// nullptr: back to no playbacks.
void bindChannelClaims(const ChannelClaims::Playbacks *playbacks);

} // namespace quill
