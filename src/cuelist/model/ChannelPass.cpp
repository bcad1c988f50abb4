#include "cuelist/model/ChannelPass.h"

#include "core/DeskError.h"
#include "core/DeskState.h"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill::engine {

void subscriptOutOfRange()
{
    throw RangeError(QStringLiteral("Subscript out of range"));
}

void watchMasterDimmer(FadePass &pass, const DeskState &d)
{
    if (d.channelFixtureNumber.upper() < pass.channels)
        subscriptOutOfRange();
    pass.masterDown = true;
    pass.fixtureOf = d.channelFixtureNumber.data();
    pass.dimmerOf = d.fixtureDimmerChannel.data();
    pass.fixtures = std::min<int32_t>(d.fixtureCount, d.fixtureDimmerChannel.upper());
}

// Kept out of line: the loop gets the registers to itself.
template<bool Playing> [[gnu::noinline]] void fadeChannels(const FadePass &p, const ScaledLevels &scaled)
{
    const int32_t channels = p.channels;
    const bool *const free = p.free;
    const bool *const lone = p.lone;
    const bool *const spotlight = p.spotlight;
    const bool *const fade = p.fade;
    const bool *const fadeOut = p.fadeOut;
    const int16_t *const owner = p.owner;
    int32_t *const dmx = p.dmx;
    float *const running = p.running;
    const float *const upBy = p.upBy;
    const float *const downBy = p.downBy;
    const bool *const stacked = p.stacked;
    const int32_t *const target = p.target;
    const int32_t me = p.me;
    const bool downOpen = p.downOpen;
    const bool upOpen = p.upOpen;
    const bool downRunning = p.downRunning;
    const bool upRunning = p.upRunning;

    for (int32_t c = 1; c <= channels; ++c) {
        if (!fade[c] | lone[c] | spotlight[c] | free[c])
            continue;
        const float down = downBy[c];
        bool moving;
        if (down > 0.0f && downOpen) {
            moving = downRunning;
            if (moving)
                running[c] -= down;
        } else if (down == 0.0f && upOpen) {
            moving = upRunning;
            if (moving)
                running[c] += std::fabs(upBy[c]);
        } else {
            // Going down while its delay-down runs, or waiting for the delay-up.
            continue;
        }
        // The running level moves whoever owns the channel; only the owner writes.
        if (owner[c] != me)
            continue;
        if constexpr (Playing) {
            const uint8_t scale = p.scaleOf(c);
            dmx[c] = moving ? scaled.fromRunning(running[c], scale) : scaled.fromStored(target[c], scale);
        } else if (moving) {
            // A channel without a fader level only where another playback holds a level.
            if (fadeOut[c] || stacked[c])
                dmx[c] = scaled.fromRunning(running[c], 0);
        } else {
            dmx[c] = scaled.fromStored(target[c], 0);
        }
    }
}

#if defined(__SSE2__)
namespace {

// Sixteen channels c..c+15 of the middle of a crossfade at once: their running levels move
// by the rules of fadeChannelsMidCrossfade below, and the answer has bit i set where
// channel c + i moved and this playback owns it, so is to be written. A running level
// takes (0 - decrement) going down and (|increment| - 0) going up: x + (0 - d) is x - d and
// i - 0 is i, so the levels come out as one channel at a time makes them, to the last bit.
struct SixteenChannels {
    const bool *free, *lone, *spotlight, *fade;
    const int16_t *owner;
    float *running;
    const float *upBy, *downBy;
    __m128i me;
    // No channel is owned by a number beyond 16 bits.
    uint32_t ownedMask;

    explicit SixteenChannels(const FadePass &p)
        : free(p.free)
        , lone(p.lone)
        , spotlight(p.spotlight)
        , fade(p.fade)
        , owner(p.owner)
        , running(p.running)
        , upBy(p.upBy)
        , downBy(p.downBy)
        , me(_mm_set1_epi16(static_cast<int16_t>(p.me)))
        , ownedMask(p.me >= INT16_MIN && p.me <= INT16_MAX ? 0xFFFFu : 0u)
    {
    }

    uint32_t move(int32_t c) const
    {
        const __m128i zero = _mm_setzero_si128();
        auto bytes = [c](const bool *table) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i *>(table + c));
        };
        // Faded: the fade flag set and none of lone, spotlight and free (0xFF per such channel).
        const __m128i held = _mm_or_si128(_mm_or_si128(bytes(lone), bytes(spotlight)), bytes(free));
        const __m128i faded = _mm_andnot_si128(_mm_cmpeq_epi8(bytes(fade), zero), _mm_cmpeq_epi8(held, zero));
        const auto *ownerAt = reinterpret_cast<const __m128i *>(owner + c);
        const auto owned
            = uint32_t(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(_mm_loadu_si128(ownerAt), me),
                  _mm_cmpeq_epi16(_mm_loadu_si128(ownerAt + 1), me))))
            & ownedMask;

        const __m128 noSign = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
        const __m128 none = _mm_setzero_ps();
        // Four levels from channel c + first, their faded marks in lanes; the bits of those
        // that moved.
        auto moveFour = [&](int32_t first, __m128i lanes) {
            const int32_t at = c + first;
            const __m128 down = _mm_loadu_ps(downBy + at);
            const __m128 up = _mm_and_ps(_mm_loadu_ps(upBy + at), noSign);
            const __m128 r = _mm_loadu_ps(running + at);
            // Going down: a decrement above 0; going up: one of exactly 0. A negative or
            // NaN decrement does not move.
            const __m128 goesDown = _mm_cmpgt_ps(down, none);
            const __m128 moves = _mm_and_ps(_mm_cmpge_ps(down, none), _mm_castsi128_ps(lanes));
            const __m128 next = _mm_add_ps(r, _mm_sub_ps(_mm_andnot_ps(goesDown, up), down));
            _mm_storeu_ps(running + at, _mm_or_ps(_mm_and_ps(moves, next), _mm_andnot_ps(moves, r)));
            return uint32_t(_mm_movemask_ps(moves)) << first;
        };
        // The faded marks widened to one per level.
        const __m128i low = _mm_unpacklo_epi8(faded, faded);
        const __m128i high = _mm_unpackhi_epi8(faded, faded);
        const uint32_t moved = moveFour(0, _mm_unpacklo_epi16(low, low))
            | moveFour(4, _mm_unpackhi_epi16(low, low)) | moveFour(8, _mm_unpacklo_epi16(high, high))
            | moveFour(12, _mm_unpackhi_epi16(high, high));
        return moved & owned;
    }
};

} // namespace
#endif

[[gnu::noinline]] void fadeChannelsMidCrossfade(const FadePass &p, const ScaledLevels &scaled)
{
    const int32_t channels = p.channels;
    const bool *const free = p.free;
    const bool *const lone = p.lone;
    const bool *const spotlight = p.spotlight;
    const bool *const fade = p.fade;
    const int16_t *const owner = p.owner;
    int32_t *const dmx = p.dmx;
    float *const running = p.running;
    const float *const upBy = p.upBy;
    const float *const downBy = p.downBy;
    const int32_t me = p.me;

    int32_t c = 1;
#if defined(__SSE2__)
    // Sixteen channels at a time while sixteen are left; the rest one by one below.
    const SixteenChannels sixteen(p);
    for (; c + 15 <= channels; c += 16) {
        for (uint32_t writes = sixteen.move(c); writes != 0; writes &= writes - 1) {
            const int32_t w = c + std::countr_zero(writes);
            dmx[w] = scaled.fromRunning(running[w], p.scaleOf(w));
        }
    }
#endif
    for (; c <= channels; ++c) {
        if (!fade[c] | lone[c] | spotlight[c] | free[c])
            continue;
        const float down = downBy[c];
        float r;
        if (down > 0.0f)
            r = running[c] - down;
        else if (down == 0.0f)
            r = running[c] + std::fabs(upBy[c]);
        else
            continue;
        running[c] = r;
        if (owner[c] == me)
            dmx[c] = scaled.fromRunning(r, p.scaleOf(c));
    }
}

template void fadeChannels<true>(const FadePass &, const ScaledLevels &);
template void fadeChannels<false>(const FadePass &, const ScaledLevels &);

} // namespace quill::engine
