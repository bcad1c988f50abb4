// The playback engine's channel pass on tables of its own, without an engine: the walk of
// the middle of a crossfade, sixteen channels at a time, must answer as the walk of one
// channel at a time for any bits in the tables, and the pass of a fade-out writes by its
// own rules.
#include "cuelist/model/ChannelPass.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <vector>

namespace quill::test {
namespace {

using engine::FadePass;
using engine::ScaledLevels;

// The playback the passes run as. Tables gives it every channel at first; a test puts kMe + 1 or 0
// in the owner table for a channel it does not own.
constexpr int32_t kMe = 3;
// Fills the output table before a pass, so that a channel left alone can be told from a written
// one. No expected output in the cases below is 77, and a new case must keep clear of it too.
constexpr int32_t kUntouched = 77;

// The desk's channel tables, 1..channels (slot 0 unused), and a pass over them.
struct Tables {
    // A channel starts owned by kMe, with its fade flag set and its levels, increments and other
    // flags at 0. dimmerOf stays empty, which pass() takes as a master dimmer at full.
    explicit Tables(int32_t channels)
        : channels(channels)
        , free(size_t(channels) + 1)
        , lone(size_t(channels) + 1)
        , spotlight(size_t(channels) + 1)
        , fade(size_t(channels) + 1, 1)
        , fadeOut(size_t(channels) + 1)
        , stacked(size_t(channels) + 1)
        , owner(size_t(channels) + 1, kMe)
        , fixtureOf(size_t(channels) + 1)
        , dmx(size_t(channels) + 1, kUntouched)
        , target(size_t(channels) + 1)
        , running(size_t(channels) + 1)
        , upBy(size_t(channels) + 1)
        , downBy(size_t(channels) + 1)
    {
    }

    // The pass points into these vectors and copies nothing: it writes running and dmx in place,
    // and is good only while this object lives and its vectors are not resized.
    FadePass pass(bool downOpen, bool upOpen, bool downRunning, bool upRunning)
    {
        FadePass p;
        p.channels = channels;
        // The flags are kept as bytes because std::vector<bool> packs its entries into bits and
        // has no array of bool to point at.
        p.free = reinterpret_cast<const bool *>(free.data());
        p.lone = reinterpret_cast<const bool *>(lone.data());
        p.spotlight = reinterpret_cast<const bool *>(spotlight.data());
        p.fade = reinterpret_cast<const bool *>(fade.data());
        p.fadeOut = reinterpret_cast<const bool *>(fadeOut.data());
        p.stacked = reinterpret_cast<const bool *>(stacked.data());
        p.owner = owner.data();
        p.dmx = dmx.data();
        p.running = running.data();
        p.upBy = upBy.data();
        p.downBy = downBy.data();
        p.target = target.data();
        p.me = kMe;
        p.downOpen = downOpen;
        p.upOpen = upOpen;
        p.downRunning = downRunning;
        p.upRunning = upRunning;
        if (!dimmerOf.empty()) {
            p.masterDown = true;
            p.fixtureOf = fixtureOf.data();
            p.dimmerOf = dimmerOf.data();
            // Slot 0 is unused here too: a dimmerOf of five entries means fixtures 1 to 4.
            p.fixtures = int32_t(dimmerOf.size()) - 1;
        }
        return p;
    }

    int32_t channels;
    // Bytes holding 0 or 1, read as bool.
    std::vector<uint8_t> free, lone, spotlight, fade, fadeOut, stacked;
    std::vector<int16_t> owner, fixtureOf, dimmerOf;
    std::vector<int32_t> dmx, target;
    std::vector<float> running, upBy, downBy;
};

// Increments of every kind: ordinary ones, both signs of 0, negative, NaN, infinite, beyond
// a slot, and raw bits.
float anyIncrement(std::mt19937 &random)
{
    // Remainders 6 and 7 both fall to the default, so about a quarter of the increments are
    // ordinary ones, from 0 to 999 / 13, about 76.8.
    switch (random() % 8) {
    case 0:
        return 0.0f;
    case 1:
        return -0.0f;
    case 2:
        return std::numeric_limits<float>::quiet_NaN();
    case 3:
        return std::numeric_limits<float>::infinity();
    case 4:
        return -float(random() % 1000) / 7.0f;
    case 5:
        return std::bit_cast<float>(uint32_t(random()));
    default:
        return float(random() % 1000) / 13.0f;
    }
}

TEST(ChannelPassTest, TheMiddleOfACrossfadeSixteenAtATimeAnswersAsOneByOneForAnyBits)
{
    // A fixed seed gives the same tables on every run, so a failing round can be repeated.
    std::mt19937 random(20261219u);
    // Counts on both sides of a block of sixteen: less than one block (1, 15), whole blocks (16,
    // 48), and blocks with a rest, such as 70 = 4 * 16 + 6, where the last six channels fill no
    // block.
    for (const int32_t channels : {1, 15, 16, 17, 31, 48, 70}) {
        for (const bool masterDown : {false, true}) {
            SCOPED_TRACE(testing::Message()
                << channels << " channels, master dimmer " << (masterDown ? "below full" : "at full"));
            for (int round = 0; round < 20; ++round) {
                Tables t(channels);
                for (int32_t c = 1; c <= channels; ++c) {
                    t.free[size_t(c)] = random() % 8 == 0;
                    t.lone[size_t(c)] = random() % 8 == 0;
                    t.spotlight[size_t(c)] = random() % 8 == 0;
                    t.fade[size_t(c)] = random() % 6 != 0;
                    t.fadeOut[size_t(c)] = random() % 2 == 0;
                    // Three in five channels are the playback's own, so a block of sixteen usually
                    // mixes owned channels with others.
                    const int16_t owners[] = {kMe, kMe, kMe, kMe + 1, 0};
                    t.owner[size_t(c)] = owners[random() % 5];
                    // Nine in ten levels are whole numbers from -20 to 279, past both ends of
                    // 0..255; the rest are raw bits, which can be NaN or infinite.
                    t.running[size_t(c)] = random() % 10 == 0 ? std::bit_cast<float>(uint32_t(random()))
                                                              : float(random() % 300) - 20.0f;
                    t.upBy[size_t(c)] = anyIncrement(random);
                    t.downBy[size_t(c)] = anyIncrement(random);
                    t.fixtureOf[size_t(c)] = int16_t(c % 4 + 1);
                }
                // Filling dimmerOf is what makes pass() hand over the fixture tables. std::min
                // keeps the dimmer channels inside small tables: with 1 channel, fixtures 1 to 3
                // all name channel 1.
                if (masterDown) {
                    // Four fixtures, each with one of the channels as its dimmer channel.
                    t.dimmerOf = {0, 1, int16_t(std::min(channels, 6)), int16_t(std::min(channels, 11)), 0};
                }
                ScaledLevels scaled;
                scaled.fill(0.61f, masterDown ? 0.37f : 1.0f);

                // Copied before either walk runs, since each changes its tables in place; pass()
                // is then called on each object, so neither walk sees the other's results.
                Tables byOne = t;
                engine::fadeChannelsMidCrossfade(t.pass(true, true, true, true), scaled);
                engine::fadeChannels<true>(byOne.pass(true, true, true, true), scaled);
                for (int32_t c = 1; c <= channels; ++c) {
                    // Compared as bits, not as floats: a NaN never equals itself, so equal results
                    // would fail, and 0 equals -0, so a difference in sign would go unseen.
                    ASSERT_EQ(std::bit_cast<uint32_t>(t.running[size_t(c)]),
                        std::bit_cast<uint32_t>(byOne.running[size_t(c)]))
                        << "running level of channel " << c << " in round " << round;
                    ASSERT_EQ(t.dmx[size_t(c)], byOne.dmx[size_t(c)])
                        << "output of channel " << c << " in round " << round;
                }
            }
        }
    }
}

// One channel through the pass of a playback and of a fade-out, at a dimmer factor of 0.5.
TEST(ChannelPassTest, EachPassWritesAChannelByItsRules)
{
    struct Case {
        const char *name;
        bool playing; // false: a fade-out-and-clear runs
        bool downOpen, upOpen, downRunning, upRunning;
        // Increments are taken off the running level: down 2 brings 100 to 98, and up -3 brings it
        // to 103.
        float up, down;
        bool intensity, stacked;
        int16_t owner;
        float runningAfter; // from 100
        int32_t written;
    };
    // Worked from level 100, target 40 and factor 0.5: a playback writes intensity as 98 * 0.5 =
    // 49 while fading and 40 * 0.5 = 20 once run out, while a fade-out writes 98 and 40 as they
    // are. Once the fade has run out the running level stays at 100, and only the output takes the
    // target.
    const Case cases[] = {
        {"going down waits for its delay", true, false, true, true, true, 0.0f, 2.0f, false, false, kMe,
            100.0f, kUntouched},
        {"going up waits for its delay", true, true, false, true, true, -2.0f, 0.0f, false, false, kMe,
            100.0f, kUntouched},
        {"a fade that has run out writes the target", true, true, true, false, false, 0.0f, 2.0f, false,
            false, kMe, 100.0f, 40},
        {"intensity goes out through the dimmer", true, true, true, true, true, 0.0f, 2.0f, true, false, kMe,
            98.0f, 49},
        {"the target of intensity through the dimmer", true, true, true, false, false, 0.0f, 2.0f, true,
            false, kMe, 100.0f, 20},
        {"another playback's channel moves unwritten", true, true, true, true, true, 0.0f, 2.0f, false, false,
            kMe + 1, 98.0f, kUntouched},
        {"a fade-out writes intensity without the dimmer", false, true, true, true, true, 0.0f, 2.0f, true,
            false, kMe, 98.0f, 98},
        {"a fade-out leaves a channel no other playback holds", false, true, true, true, true, 0.0f, 2.0f,
            false, false, kMe, 98.0f, kUntouched},
        {"a fade-out writes a channel another playback holds", false, true, true, true, true, -3.0f, 0.0f,
            false, true, kMe, 103.0f, 103},
        {"a fade-out that has run out writes the target unscaled", false, true, true, false, false, 0.0f,
            2.0f, true, false, kMe, 100.0f, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Tables t(1);
        // The intensity mark goes into the fadeOut table, and stacked marks a channel that another
        // playback holds as well.
        t.fadeOut[1] = c.intensity;
        t.stacked[1] = c.stacked;
        t.owner[1] = c.owner;
        t.running[1] = 100.0f;
        t.upBy[1] = c.up;
        t.downBy[1] = c.down;
        t.target[1] = 40;
        ScaledLevels scaled;
        if (c.playing) {
            scaled.fill(0.5f);
            engine::fadeChannels<true>(t.pass(c.downOpen, c.upOpen, c.downRunning, c.upRunning), scaled);
        } else {
            // The factors are left unfilled here, as the fade-out cases expect levels that no
            // dimmer has scaled.
            engine::fadeChannels<false>(t.pass(c.downOpen, c.upOpen, c.downRunning, c.upRunning), scaled);
        }
        // An exact compare is sound, as 98, 100 and 103 are whole numbers that a float holds
        // exactly.
        EXPECT_EQ(t.running[1], c.runningAfter);
        EXPECT_EQ(t.dmx[1], c.written);
    }
}

} // namespace
} // namespace quill::test
