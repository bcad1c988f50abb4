// The output sender over fake interfaces and a recording Art-Net. Its schedule stepped by
// hand, instant by instant: which tick each frame carries when the ticks come on time, late,
// declined or twice, with the repeats and skips it counts. Then its thread: frames that
// repeat the last levels when no tick came, a hand-over that never tears, start, stop and
// join, the last levels leaving on stop, an interface failing on the sender's thread, and
// the output clock ticking at the sender's request. Then the rest of an idle desk: stepped
// by hand, and on the thread with the clock's timer taking the ticks over and giving them
// back, a stop, an interface, the switch and the interval while it rests. Then the clock's
// own rest while nothing has work: its span, the slow chores, the event that ends it. Every wait is for a
// frame or a tick the sender reports, never a sleep; the fakes are read only once the sender has stopped.
// Widget-free: runs under a QCoreApplication.
#include "engine/model/OutputSender.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputClock.h"
#include "engine/model/TicksFirst.h"
#include "engine/model/TicksWhileWaiting.h"
#include "engine/model/clsBrevaneDongle.h"
#include "support/CoreDeskFixture.h"
#include "support/Sanitizers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <malloc.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quill {
namespace {

using namespace std::chrono_literals;
using test::FakeArtNetOutput;

// Long enough for a loaded machine, and never reached when the sender works.
constexpr auto kPatience = 10s;

class CountingFailureListener final : public DmxOutputs::FailureListener {
public:
    int failures = 0;
    void interfaceFailed() override { ++failures; }
};

// The GUI thread's side of the schedule as a test plays it: counts the ticks asked for.
class CountingTickRequests final : public OutputSender::TickRequests {
public:
    int asked = 0;
    void tickWanted() override { ++asked; }
};

// A clock's side that ticks on its own timer while nothing is asked, as the output clock does.
class TimerTickRequests final : public OutputSender::TickRequests {
public:
    int asked = 0;
    void tickWanted() override { ++asked; }
    bool ticksUnasked() const override { return true; }
};

// Engines that stand still or move: moving, each tick raises the level of channel 1 by one,
// and every level they wrote is one the frames must carry.
class IdleOrMovingEngines final : public OutputClock::Engine {
public:
    bool moving = false;
    int ticks = 0;
    int32_t level = 0;
    void runTick() override
    {
        ++ticks;
        if (moving)
            desk().dmxLevels[1] = ++level;
    }
};

// Engines that count their ticks, each writing its number as the level of channel 1.
class CountingEngines final : public OutputClock::Engine {
public:
    int ticks = 0;
    // Ticks inside waits, and carry-outs of what they kept.
    int waitTicks = 0;
    int carriedOut = 0;
    void runTick() override { desk().dmxLevels[1] = ++ticks; }
    void runTickInWait() override
    {
        ++waitTicks;
        runTick();
    }
    void carryOutWait() override { ++carriedOut; }
};

class OutputSenderTest : public test::CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        int32_t channels = 1024;
        tables::redimForMoreUniverses(desk(), channels);
        clock_.setSender(&sender_);
        // Each tick gives the sender the timer's interval: frames every millisecond.
        clock_.timer().setInterval(1);
    }
    void TearDown() override
    {
        sender_.stop();
        outputs_.setFailureListener(nullptr);
        CoreDeskFixture::TearDown();
    }

    void openInterfaces(const std::vector<int32_t> &universes)
    {
        for (size_t i = 0; i < universes.size(); ++i) {
            fakePort().addInterface();
            auto iface = std::make_unique<clsBrevaneDongle>();
            ASSERT_EQ(iface->openPort(int32_t(i)), FT_OK);
            iface->myUniverseNumber = universes[i];
            outputs_.dmxDongleCollection.push_back(std::move(iface));
        }
        outputs_.DMXDongle = true;
    }
    void setAll(int32_t level)
    {
        for (int32_t c = 1; c <= desk().channelCount; ++c)
            desk().dmxLevels[c] = level;
    }
    // Waits, handling the GUI thread's events, until the engines have ticked at least n
    // times; false when they never did.
    bool waitForTicks(const CountingEngines &engines, int n)
    {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (engines.ticks < n && std::chrono::steady_clock::now() < until)
            QCoreApplication::processEvents();
        return engines.ticks >= n;
    }
    // Waits, without handling an event, until the sender has asked the clock for a tick;
    // false when it never did.
    bool waitUntilAsked()
    {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (!clock_.tickMayBeAsked() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return clock_.tickMayBeAsked();
    }
    // Handles the GUI thread's events until done() holds; false when it never did.
    template<class Done> bool pumpUntil(Done done)
    {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (!done() && std::chrono::steady_clock::now() < until)
            QCoreApplication::processEvents();
        return done();
    }
    // The sender started at 1 ms over the clock's timer at 1 ms with Art-Net on, the desk
    // idle: once the sender rests. Its keep-alive wakes are an hour apart unless the test
    // sets a keep-alive of its own, so every frame that leaves while it rests is a wake
    // a hand-over or the stop made.
    void restIdle(IdleOrMovingEngines &engines, int32_t keepAliveMs = 3600000)
    {
        clock_.addEngine(&engines);
        outputs_.artNetEnabled = true;
        fakeArtNet().keepAliveMs = keepAliveMs;
        sender_.setRestWakeMs(3600000);
        clock_.timer().start();
        sender_.start(1);
        ASSERT_TRUE(pumpUntil([&] { return sender_.rests() >= 1; })) << "the idle sender never rested";
        ASSERT_TRUE(sender_.resting());
        ASSERT_TRUE(sender_.sendingSideResting());
    }
    // Channel 1 of every Art-Net frame sent; read once the sender has stopped.
    std::vector<int32_t> channelOneSent()
    {
        std::vector<int32_t> sent;
        for (const FakeArtNetOutput::Flush &f : fakeArtNet().flushes)
            sent.push_back(FakeArtNetOutput::levels(f, 1)[0]);
        return sent;
    }
    // Waits for n frames more than were sent so far.
    void waitForMoreFrames(uint64_t n)
    {
        ASSERT_TRUE(sender_.waitForFrames(sender_.framesSent() + n, kPatience)) << "the sender sent no frame";
    }

    DmxOutputs &outputs_ = dmxOutputs();
    OutputSender sender_ {outputs_};
    OutputClock clock_ {outputs_};
};

// ---- the schedule, stepped by hand ----

TEST_F(OutputSenderTest, EachFrameCarriesTheTickAskedForAtTheInstantBefore)
{
    // One letter per instant, for what the GUI thread did in the interval before it:
    // 't' handed a tick over, '.' nothing yet (the tick asked for is late), 'd' declined
    // it (the clock switched off), 'T' handed over two ticks (one nobody asked for).
    // Each tick hands over its own number as the level of channel 1; the frames list the
    // levels that went out, instant by instant.
    struct Case {
        const char *name;
        std::string script;
        std::vector<int32_t> frames;
        uint64_t repeated;
        uint64_t skipped;
        int asked; // ticks asked for, the first one at the start among them
    };
    const std::vector<Case> cases {
        {"every tick on time", "tttttttt", {1, 2, 3, 4, 5, 6, 7, 8}, 0, 0, 9},
        {"one tick late", "tt.ttt", {1, 2, 2, 3, 4, 5}, 1, 0, 6},
        {"a tick held three intervals", "t...ttt", {1, 1, 1, 1, 2, 3, 4}, 3, 0, 5},
        {"two late ticks apart", "t.tt.t", {1, 1, 2, 3, 3, 4}, 2, 0, 5},
        {"nothing before the first tick", "..ttt", {1, 2, 3}, 0, 0, 4},
        {"a declined tick is asked again", "tdtt", {1, 1, 2, 3}, 1, 0, 5},
        {"a tick nobody asked for", "ttTt", {1, 2, 4, 5}, 0, 1, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OutputSender sender(outputs_);
        CountingTickRequests requests;
        sender.setTickRequests(&requests);
        outputs_.artNetEnabled = true;
        fakeArtNet().flushes.clear();
        int32_t tick = 0;
        const auto handOver = [&] {
            desk().dmxLevels[1] = ++tick;
            sender.handOver(desk(), outputs_, desk().channelCount);
        };

        sender.askFirstTick();
        for (const char step : c.script) {
            const int askedBefore = requests.asked;
            if (step == 't' || step == 'T')
                handOver();
            if (step == 'T')
                handOver();
            if (step == 'd')
                sender.tickDeclined();
            sender.runInstant();
            if (step == '.') {
                EXPECT_EQ(requests.asked, askedBefore) << "no second tick while one is late";
            }
        }

        std::vector<int32_t> sent;
        for (const FakeArtNetOutput::Flush &f : fakeArtNet().flushes)
            sent.push_back(FakeArtNetOutput::levels(f, 1)[0]);
        EXPECT_EQ(sent, c.frames);
        EXPECT_EQ(sender.framesSent(), c.frames.size());
        EXPECT_EQ(sender.framesRepeated(), c.repeated);
        EXPECT_EQ(sender.ticksSkipped(), c.skipped);
        EXPECT_EQ(requests.asked, c.asked);
        EXPECT_EQ(sender.framesDropped(), 0u);
    }
}

TEST_F(OutputSenderTest, AHandOverOfUnchangedLevelsSendsTheLevelsOfItsOwnTick)
{
    // The output step numbers each new set of levels and hands the number over with them;
    // a frame of the three that holds that number is sent without a copy. Whatever the
    // frames went through meanwhile, each instant sends the levels of the tick it carries.
    // One entry per instant: the level of channel 1 at each tick handed over before it.
    struct Case {
        const char *name;
        std::vector<std::vector<int32_t>> instants;
        std::vector<int32_t> frames;
    };
    const std::vector<Case> cases {
        {"idle, then a change", {{5}, {5}, {5}, {5}, {5}, {9}, {9}, {9}}, {5, 5, 5, 5, 5, 9, 9, 9}},
        {"a change and an idle tick in one interval", {{5}, {5}, {5}, {9, 9}, {9}}, {5, 5, 5, 9, 9}},
        {"a change taken back in one interval", {{5}, {5}, {5}, {9, 5}, {5}, {5}}, {5, 5, 5, 5, 5, 5}},
        {"a late tick between idle ones", {{5}, {5}, {}, {7}, {}, {7}, {5}}, {5, 5, 5, 7, 7, 7, 5}},
        {"changes every tick", {{1}, {2}, {3}, {4, 5}, {6}}, {1, 2, 3, 5, 6}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OutputSender sender(outputs_);
        outputs_.artNetEnabled = true;
        fakeArtNet().flushes.clear();
        uint64_t version = 0;
        int32_t last = -1;
        for (const std::vector<int32_t> &ticks : c.instants) {
            for (const int32_t level : ticks) {
                if (level != last)
                    ++version;
                last = level;
                // The other channels stand still: only the number tells the sender anything.
                desk().dmxLevels[1] = level;
                sender.handOver(desk(), outputs_, desk().channelCount, version);
            }
            sender.runInstant();
        }
        std::vector<int32_t> sent;
        for (const FakeArtNetOutput::Flush &f : fakeArtNet().flushes)
            sent.push_back(FakeArtNetOutput::levels(f, 1)[0]);
        EXPECT_EQ(sent, c.frames);
    }
}

TEST_F(OutputSenderTest, AChangeAfterIdleTicksLeavesWithTheNextTick)
{
    outputs_.artNetEnabled = true;
    openInterfaces({1});
    // No instant comes within the test: the only frame is the one the stop sends, with the
    // levels of the last tick handed over.
    sender_.start(60000);
    desk().dmxLevels[4] = 44;
    for (int i = 0; i < 10; ++i)
        clock_.tick();
    desk().dmxLevels[4] = 45;
    desk().dmxLevels[900] = 90;
    clock_.tick();
    sender_.stop();
    EXPECT_EQ(sender_.lastTickSent(), sender_.handOvers());
    ASSERT_EQ(fakeArtNet().flushes.size(), 1u);
    const auto levels = FakeArtNetOutput::levels(fakeArtNet().flushes.back(), 1024);
    EXPECT_EQ(levels[3], 45);
    EXPECT_EQ(levels[899], 90);
    ASSERT_FALSE(fakePort().interface(0).frames().empty());
    EXPECT_EQ(uint8_t(fakePort().interface(0).frames().back()[2 + 4]), 45);
}

TEST_F(OutputSenderTest, OneTickIsAskedForAtATimeAndAStartAsksAfresh)
{
    CountingTickRequests requests;
    sender_.setTickRequests(&requests);
    sender_.askFirstTick();
    sender_.askFirstTick();
    EXPECT_EQ(requests.asked, 1) << "one tick outstanding at a time";
    sender_.handOver(desk(), outputs_, desk().channelCount);
    EXPECT_EQ(requests.asked, 1) << "a hand-over asks nothing itself: the next instant does";
    sender_.runInstant();
    EXPECT_EQ(requests.asked, 2);
    sender_.runInstant(); // the tick asked for is late
    EXPECT_EQ(sender_.framesSent(), 2u);
    EXPECT_EQ(sender_.framesRepeated(), 1u);

    // A new start forgets the tick that never came, asks for its first and counts afresh;
    // the levels the earlier frames carried are not sent again.
    sender_.start(60000);
    sender_.stop();
    EXPECT_EQ(requests.asked, 3);
    EXPECT_EQ(sender_.framesSent(), 0u);
    EXPECT_EQ(sender_.framesRepeated(), 0u);
}

// ---- the rest of an idle desk, stepped by hand ----

TEST_F(OutputSenderTest, AnUnchangedDeskRestsAndAChangeWakesIt)
{
    // One token per step. Upper case: hand over, then an instant (or, resting, a wake);
    // lower case: a hand-over alone (the clock's timer ticking while the sender rests);
    // '.': an instant or a wake with no hand-over. 'C' changes the level of channel 1
    // (one more), 'S' keeps it, 'I' keeps it and opens an interface.
    struct Case {
        const char *name;
        std::string script;
        std::vector<int32_t> frames; // channel 1 of each frame sent, in order
        int asked; // ticks asked for, the first one at the start among them
        uint64_t rests;
        uint64_t restWakes;
        uint64_t skipped;
        bool restingAtEnd;
        bool timerTicks = true; // the one asked has a timer of its own
        int32_t keepAliveMs = 1000;
        size_t interfaceFrames = 0; // frames the interface opened by 'I' got
        bool quietAtEnd = false;
    };
    const std::vector<Case> cases {
        {"busy: never rests", "CCCCCCCC", {1, 2, 3, 4, 5, 6, 7, 8}, 9, 0, 0, 0, false},
        {"rests on the fifth unchanged hand-over", "CSSSSSS..", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 5, 1, 4, 0,
            true},
        // The change leaves at the wake; the next instant repeats nothing and asks.
        {"a change wakes it", "CSSSSssC.CC", {1, 1, 1, 1, 1, 2, 3, 4}, 8, 1, 0, 0, false},
        {"rests again after a change", "CSSSSCSSSSS", {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}, 5 + 3, 2, 1, 0,
            true},
        // Rest handed over and ended again before the sender saw it: it never rests.
        {"a rest ended before any instant", "CSSSsC", {1, 1, 1, 1, 2}, 6, 0, 0, 1, false},
        // An interface needs a frame every instant: the sender wakes for each and, the
        // levels standing still, is quiet: it asks for no tick until a change.
        {"an interface ends it and the sender is quiet", "CSSSSISSSSSS", std::vector<int32_t>(12, 1), 8, 1, 0,
            0, false, true, 1000, 7, true},
        {"a change ends the quiet", "CISSSSSCC", {1, 1, 1, 1, 1, 1, 1, 2, 3}, 8, 0, 0, 0, false, true, 1000,
            8},
        {"no timer to tick: never rests", "CSSSSSSS", std::vector<int32_t>(8, 1), 9, 0, 0, 0, false, false},
        {"no keep-alive: quiet, never rests", "CSSSSSSS", std::vector<int32_t>(8, 1), 5, 0, 0, 0, false, true,
            0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OutputSender sender(outputs_);
        TimerTickRequests timerRequests;
        CountingTickRequests askedOnly;
        if (c.timerTicks)
            sender.setTickRequests(&timerRequests);
        else
            sender.setTickRequests(&askedOnly);
        outputs_.artNetEnabled = true;
        fakeArtNet().keepAliveMs = c.keepAliveMs;
        fakeArtNet().flushes.clear();
        uint64_t version = 0;
        int32_t level = 0;
        // An interface of an earlier case is opened again for this one.
        const size_t interfaceFramesBefore
            = fakePort().interfaceCount() > 0 ? fakePort().interface(0).frames().size() : 0;

        sender.askFirstTick();
        for (const char step : c.script) {
            const char kind = char(std::toupper(static_cast<unsigned char>(step)));
            if (kind == 'I')
                openInterfaces({1});
            if (kind == 'C') {
                ++level;
                ++version;
            }
            if (step != '.') {
                desk().dmxLevels[1] = level;
                sender.handOver(desk(), outputs_, desk().channelCount, version);
            }
            if (step == '.' || std::isupper(static_cast<unsigned char>(step)))
                sender.runInstant();
        }

        EXPECT_EQ(channelOneSent(), c.frames);
        EXPECT_EQ(timerRequests.asked + askedOnly.asked, c.asked);
        EXPECT_EQ(sender.rests(), c.rests);
        EXPECT_EQ(sender.restWakes(), c.restWakes);
        EXPECT_EQ(sender.framesRepeated(), 0u) << "a rest repeats no frame";
        EXPECT_EQ(sender.ticksSkipped(), c.skipped);
        EXPECT_EQ(sender.resting(), c.restingAtEnd);
        EXPECT_EQ(sender.sendingSideResting(), c.restingAtEnd);
        EXPECT_EQ(sender.quiet(), c.quietAtEnd);
        if (!outputs_.dmxDongleCollection.empty()) {
            EXPECT_EQ(fakePort().interface(0).frames().size() - interfaceFramesBefore, c.interfaceFrames)
                << "every frame from the interface on";
            outputs_.dmxDongleCollection.clear();
            outputs_.DMXDongle = false;
        }
    }
}

// ---- the thread ----

TEST_F(OutputSenderTest, RepeatsTheLastLevelsWhileNoTickComes)
{
    outputs_.artNetEnabled = true;
    sender_.start(1);
    desk().dmxLevels[1] = 40;
    desk().dmxLevels[600] = 77;
    clock_.tick();
    waitForMoreFrames(6);
    sender_.stop();

    const auto &flushes = fakeArtNet().flushes;
    ASSERT_GE(flushes.size(), 6u);
    for (const FakeArtNetOutput::Flush &f : flushes) {
        const auto levels = FakeArtNetOutput::levels(f, 1024);
        EXPECT_EQ(levels[0], 40);
        EXPECT_EQ(levels[599], 77);
        EXPECT_EQ(f.data.size(), 1024u) << "every channel of the tick, every frame";
    }
    EXPECT_EQ(sender_.framesRepeated(), sender_.framesSent() - 1) << "one tick, one fresh frame";
    EXPECT_EQ(sender_.lastTickSent(), 1u);
    EXPECT_EQ(desk().previousDmxLevels[600], 77) << "the tick still keeps the previous levels";
}

TEST_F(OutputSenderTest, AFrameCarriesTheLevelsOfOneTick)
{
    // The ticks come as fast as the test can make them, so that many a hand-over meets a
    // frame being read: each frame must still hold one tick's levels in every channel.
    outputs_.artNetEnabled = true;
    openInterfaces({1, 2});
    sender_.start(1);
    int32_t level = 0;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (sender_.framesSent() < 200 && std::chrono::steady_clock::now() < until) {
        level = (level + 1) % 256;
        setAll(level);
        clock_.tick();
    }
    sender_.stop();
    ASSERT_GE(sender_.framesSent(), 200u);

    std::set<int32_t> seen;
    for (const FakeArtNetOutput::Flush &f : fakeArtNet().flushes) {
        const auto levels = FakeArtNetOutput::levels(f, 1024);
        const std::set<int32_t> inFrame(levels.begin(), levels.end());
        ASSERT_EQ(inFrame.size(), 1u) << "a frame mixed the levels of two ticks";
        seen.insert(*inFrame.begin());
    }
    EXPECT_GT(seen.size(), 10u) << "the frames followed the ticks";
    for (int i = 0; i < 2; ++i) {
        for (const QByteArray &frame : fakePort().interface(i).frames()) {
            const std::set<char> inFrame(frame.begin() + 3, frame.end());
            ASSERT_EQ(inFrame.size(), 1u) << "interface " << i << " got a torn frame";
        }
    }
}

// Universes added while the sender runs: every frame after it carries all the desk's channels
// of one tick. Reserved when the universes are sized, the frames the sender or the exchange
// holds take the buffers made for them as they come round, so the ticks allocate nothing;
// unreserved, each hand-over grows its own frame as before.
TEST_F(OutputSenderTest, UniversesAddedWhileRunningLeaveInEveryFrameAfter)
{
    for (const bool reserved : {true, false}) {
        SCOPED_TRACE(reserved ? "reserved when sized" : "grown at the hand-overs");
        fakeArtNet().flushes.clear();
        int32_t channels = 1024;
        tables::redimForMoreUniverses(desk(), channels);
        OutputSender sender(outputs_);
        clock_.setSender(&sender);
        sender.reserve(1024);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(sender.frameCapacity(i), 1024u);
        EXPECT_EQ(sender.waitingCapacity(), 0u) << "stopped, the frames grow at once";
        outputs_.artNetEnabled = true;
        sender.start(1);
        int32_t level = 1;
        setAll(level);
        clock_.tick();
        ASSERT_TRUE(sender.waitForFrames(2, kPatience));

        channels = 4096;
        tables::redimForMoreUniverses(desk(), channels);
        if (reserved) {
            sender.reserve(channels);
            const int grownAtOnce = int(sender.frameCapacity(0) >= 4096u)
                + int(sender.frameCapacity(1) >= 4096u) + int(sender.frameCapacity(2) >= 4096u);
            EXPECT_EQ(grownAtOnce, 1) << "only the GUI thread's own frame";
            EXPECT_EQ(sender.waitingCapacity(), 2u * 4096u);
        }
        const uint64_t before = sender.framesSent();
        for (int k = 0; k < 6; ++k) {
            setAll(++level);
            clock_.tick();
            ASSERT_TRUE(sender.waitForFrames(sender.framesSent() + 1, kPatience));
        }
        // A frame the sender had in hand at a tick's hand-over leaves with the tick before;
        // two instants more and the last tick's levels are sent whatever the timing was.
        ASSERT_TRUE(sender.waitForFrames(sender.framesSent() + 2, kPatience));
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(sender.frameCapacity(i), 4096u) << "frame " << i;
        if (reserved) {
            EXPECT_EQ(sender.waitingCapacity(), 2u * 1024u) << "the frames took the buffers made for them";
            sender.reserve(channels);
            EXPECT_EQ(sender.waitingCapacity(), 0u) << "the old buffers given back outside the tick";
        }
        sender.stop();
        clock_.setSender(&sender_);
        const auto &flushes = fakeArtNet().flushes;
        ASSERT_GT(flushes.size(), before);
        size_t wide = 0;
        for (const FakeArtNetOutput::Flush &f : flushes) {
            if (f.data.size() < 4096u)
                continue;
            ++wide;
            const auto levels = FakeArtNetOutput::levels(f, 4096);
            const std::set<int32_t> inFrame(levels.begin(), levels.end());
            ASSERT_EQ(inFrame.size(), 1u) << "a frame mixed two ticks or missed the new universes";
        }
        EXPECT_GE(wide, 6u);
        EXPECT_EQ(FakeArtNetOutput::levels(flushes.back(), 4096)[4095], level);
    }
}

// The frames hold the desk's channels, not every channel Art-Net could carry: a desk of one
// universe keeps three frames of 512 levels (the program once reserved 64 universes' worth).
TEST_F(OutputSenderTest, TheFramesHoldWhatTheDeskHasAndGrowWithIt)
{
    QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER();
    const auto heap = [] {
        const struct mallinfo2 m = mallinfo2();
        return static_cast<double>(m.uordblks + m.hblkhd);
    };
    const struct Case {
        int32_t channels;
        double atMost; // bytes
    } cases[] = {{512, 3 * 512 * 4 + 1024}, {16 * 512, 3 * 16 * 512 * 4 + 1024}};
    for (const Case &c : cases) {
        const double before = heap();
        {
            auto sender = std::make_unique<OutputSender>(outputs_);
            const double made = heap();
            sender->reserve(c.channels);
            EXPECT_LE(heap() - made, c.atMost) << c.channels;
            EXPECT_GE(heap() - made, 3.0 * c.channels * 4) << c.channels;
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(sender->frameCapacity(i), size_t(c.channels));
        }
        EXPECT_LE(heap() - before, 1024) << "given back with the sender";
    }
}

TEST_F(OutputSenderTest, SendsEachInterfaceItsUniverseInverted)
{
    openInterfaces({1, 2, 3}); // the third is lowered to universe 2
    desk().channelInvert[513] = true;
    desk().dmxLevels[2] = 9;
    desk().dmxLevels[514] = 21;
    sender_.start(1);
    clock_.tick();
    waitForMoreFrames(2);
    sender_.stop();
    for (int i = 0; i < 3; ++i)
        ASSERT_FALSE(fakePort().interface(i).frames().empty()) << "interface " << i;
    const QByteArray u1 = fakePort().interface(0).frames().back();
    const QByteArray u2 = fakePort().interface(1).frames().back();
    EXPECT_EQ(uint8_t(u1[3 + 1]), 9);
    EXPECT_EQ(uint8_t(u2[3]), 255) << "channel 513 inverted";
    EXPECT_EQ(uint8_t(u2[3 + 1]), 21);
    EXPECT_EQ(fakePort().interface(2).frames().back(), u2);
    EXPECT_EQ(desk().dmxLevels[513], 0) << "the live level itself stays";
}

TEST_F(OutputSenderTest, StopSendsTheLastLevelsHandedOverAndJoins)
{
    outputs_.artNetEnabled = true;
    // An interval no test waits for: the only frame is the one stop sends.
    sender_.start(60000);
    EXPECT_TRUE(sender_.running());
    sender_.start(1); // running already: no second thread, the interval stays
    EXPECT_EQ(sender_.intervalMs(), 60000);
    setAll(0); // blackout, as a desk that ends would hand over
    desk().dmxLevels[5] = 1;
    clock_.timer().setInterval(60000);
    clock_.tick();
    sender_.stop();
    EXPECT_FALSE(sender_.running());
    ASSERT_EQ(fakeArtNet().flushes.size(), 1u);
    EXPECT_EQ(FakeArtNetOutput::levels(fakeArtNet().flushes[0], 6)[4], 1);

    // Stopped twice, started again: what the last run sent is not sent again, and the
    // next tick's levels go out at the new instants.
    sender_.stop();
    sender_.start(1);
    desk().dmxLevels[5] = 2;
    clock_.timer().setInterval(1);
    clock_.tick();
    waitForMoreFrames(2);
    sender_.stop();
    for (size_t i = 1; i < fakeArtNet().flushes.size(); ++i)
        EXPECT_EQ(FakeArtNetOutput::levels(fakeArtNet().flushes[i], 6)[4], 2) << "frame " << i;
}

TEST_F(OutputSenderTest, TheTickSetsTheIntervalAndSendsNothingItselfWhileTheSenderRuns)
{
    outputs_.artNetEnabled = true;
    sender_.start(60000);
    clock_.timer().setInterval(25);
    clock_.tick();
    EXPECT_EQ(sender_.intervalMs(), 25);
    // The sender's next instant is a minute away: the tick alone sent nothing.
    const DmxOutputs::DeviceLock devices = outputs_.lockDevices();
    EXPECT_TRUE(fakeArtNet().flushes.empty());
}

TEST_F(OutputSenderTest, WithoutASenderTheTickSendsAtOnce)
{
    outputs_.artNetEnabled = true;
    desk().dmxLevels[3] = 33;
    clock_.tick();
    ASSERT_EQ(fakeArtNet().flushes.size(), 1u);
    EXPECT_EQ(FakeArtNetOutput::levels(fakeArtNet().flushes[0], 3)[2], 33);
    EXPECT_EQ(sender_.framesSent(), 0u);
}

TEST_F(OutputSenderTest, AFrameWaitsNoLongerThanHalfAnIntervalForTheDevices)
{
    outputs_.artNetEnabled = true;
    sender_.start(2);
    clock_.tick();
    waitForMoreFrames(1);
    {
        // The GUI thread inside a long exchange with a device: the sender gives the frame
        // up instead of waiting on.
        const DmxOutputs::DeviceLock devices = outputs_.lockDevices();
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (sender_.framesDropped() == 0 && std::chrono::steady_clock::now() < until) { }
    }
    EXPECT_GT(sender_.framesDropped(), 0u);
    waitForMoreFrames(2); // and goes on once the devices are free
    sender_.stop();
}

TEST_F(OutputSenderTest, AnInterfaceFailingOnTheSendersThreadIsReportedOnTheGuiThread)
{
    CountingFailureListener listener;
    outputs_.setFailureListener(&listener);
    openInterfaces({1, 2});
    fakePort().interface(0).getStatusResult = FT_IO_ERROR;
    sender_.start(1);
    clock_.tick();
    // More than the 25 errors an interface may have.
    waitForMoreFrames(clsBrevaneDongle::kIoErrorLimit + 3);
    EXPECT_TRUE(outputs_.dmxDongleCollection[0]->outputFailed());
    EXPECT_EQ(listener.failures, 0) << "not on the sender's thread";
    const size_t before = [&] {
        const DmxOutputs::DeviceLock devices = outputs_.lockDevices();
        return fakePort().interface(1).frames().size();
    }();
    waitForMoreFrames(2);
    sender_.stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.failures, 1);
    EXPECT_TRUE(outputs_.DMXDongle) << "the other interface still works";
    EXPECT_GT(fakePort().interface(1).frames().size(), before) << "and still gets its frames";
}

TEST_F(OutputSenderTest, WhileTheSenderRunsTheClockTicksAtItsRequestAndNotAtTheTimer)
{
    CountingEngines engines;
    clock_.addEngine(&engines);
    outputs_.artNetEnabled = true;
    clock_.timer().setInterval(60000);
    clock_.timer().start();

    // The first tick is asked for at the start; the first instant is a minute away.
    sender_.start(60000);
    EXPECT_TRUE(clock_.drivenBySender());
    ASSERT_TRUE(waitForTicks(engines, 1)) << "the tick asked for never ran";
    EXPECT_EQ(sender_.handOvers(), 1u);
    EXPECT_TRUE(clock_.timer().isActive()) << "the switch stays on";
    EXPECT_FALSE(clock_.timer().ticking()) << "the GUI thread is woken by the sender alone";
    // A timeout already on its way keeps the switch only.
    ASSERT_TRUE(QMetaObject::invokeMethod(&clock_.timer(), "timeout"));
    EXPECT_EQ(engines.ticks, 1);
    sender_.stop();
    EXPECT_FALSE(clock_.drivenBySender());
    ASSERT_EQ(fakeArtNet().flushes.size(), 1u) << "the tick's levels left on stop";
    EXPECT_EQ(FakeArtNetOutput::levels(fakeArtNet().flushes[0], 1)[0], 1);

    // Without the sender the timer ticks again.
    EXPECT_TRUE(clock_.timer().ticking());
    ASSERT_TRUE(QMetaObject::invokeMethod(&clock_.timer(), "timeout"));
    EXPECT_EQ(engines.ticks, 2);
    clock_.removeEngine(&engines);
}

TEST_F(OutputSenderTest, TheClocksOwnTimerSleepsWhileTheSenderDrivesAndTicksAgainOnceItStops)
{
    clock_.timer().setInterval(60000);
    clock_.timer().start();
    EXPECT_TRUE(clock_.timer().ticking()) << "no sender yet: the timer ticks itself";

    sender_.start(60000);
    ASSERT_TRUE(clock_.drivenBySender());
    EXPECT_FALSE(clock_.timer().ticking());
    // Switched off and on around a search, and given a new rate, while the sender drives:
    // the switch and the interval follow, the timer beneath goes on sleeping.
    clock_.timer().stop();
    EXPECT_FALSE(clock_.timer().isActive());
    clock_.timer().start();
    clock_.timer().setInterval(40000);
    EXPECT_TRUE(clock_.timer().isActive());
    EXPECT_FALSE(clock_.timer().ticking());
    sender_.stop();
    EXPECT_TRUE(clock_.timer().ticking()) << "the desk keeps its tick without the sender";
    EXPECT_EQ(clock_.timer().interval(), 40000);

    // Switched off while the sender ran: it stays off after the sender stops, and ticks
    // once it is switched on again.
    sender_.start(60000);
    clock_.timer().stop();
    sender_.stop();
    EXPECT_FALSE(clock_.timer().isActive());
    EXPECT_FALSE(clock_.timer().ticking());
    clock_.timer().start();
    EXPECT_TRUE(clock_.timer().ticking());

    // A sender that asks some other clock drives nothing here: the timer keeps ticking.
    CountingTickRequests elsewhere;
    sender_.setTickRequests(&elsewhere);
    sender_.start(60000);
    EXPECT_FALSE(clock_.drivenBySender());
    EXPECT_TRUE(clock_.timer().ticking());
    sender_.stop();
    EXPECT_GE(elsewhere.asked, 1);
}

TEST_F(OutputSenderTest, TicksAskedForWhileTheClockIsOffAreDeclinedAndAskedAgain)
{
    CountingEngines engines;
    clock_.addEngine(&engines);
    outputs_.artNetEnabled = true;
    clock_.timer().stop(); // as around an interface search
    // Levels handed over before the start go out at every instant meanwhile.
    sender_.handOver(desk(), outputs_, desk().channelCount);
    sender_.start(1);
    // The requests of those instants come and are declined; none runs a tick.
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (sender_.framesSent() < 5 && std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents();
    EXPECT_EQ(engines.ticks, 0);
    EXPECT_EQ(sender_.handOvers(), 1u);

    // Switched on again, the next instant's request is answered: nothing was left waiting.
    clock_.timer().start();
    ASSERT_TRUE(waitForTicks(engines, 3));
    sender_.stop();
    EXPECT_EQ(sender_.lastTickSent(), sender_.handOvers()) << "the last tick's levels went out";
    clock_.removeEngine(&engines);
}

// An object of the GUI thread that writes down, for each event it gets, how many ticks the
// engines had run by then; onEach runs inside the handling of each, before it is written.
class TickWitness final : public QObject {
public:
    explicit TickWitness(const CountingEngines &engines)
        : engines_(engines)
    {
    }
    std::vector<int> seen;
    // The engines' carry-outs of a wait's work when it was handled.
    std::vector<int> carried;
    std::function<void()> onEach;
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        carried.push_back(engines_.carriedOut);
        if (onEach)
            onEach();
        seen.push_back(engines_.ticks);
        return true;
    }

private:
    const CountingEngines &engines_;
};

TEST_F(OutputSenderTest, ATickAskedForRunsBetweenTheEventsWaitingAndNeverInsideOne)
{
    CountingEngines engines;
    clock_.addEngine(&engines);
    outputs_.artNetEnabled = true;
    clock_.timer().setInterval(60000);
    clock_.timer().start();
    TicksFirst::follow(&clock_);
    struct Unfollow {
        ~Unfollow() { TicksFirst::follow(nullptr); }
    } unfollow;

    // Three events wait on the GUI thread, as the windows' events of a mode switch do, and
    // the loop hands them out. The first, inside its own handling, starts the sender, whose
    // first tick is asked at once, and hands an event on: inside a handler no tick runs.
    // Between the first and the second the tick goes ahead.
    QEventLoop loop;
    TickWitness outer(engines);
    TickWitness inner(engines);
    outer.onEach = [&] {
        if (outer.seen.size() == 2)
            loop.quit();
        if (!outer.seen.empty())
            return;
        sender_.start(60000);
        ASSERT_TRUE(waitUntilAsked()) << "the sender asked for no tick";
        QEvent handedOn(QEvent::User);
        QCoreApplication::sendEvent(&inner, &handedOn);
        // An event delivered on another thread leaves the tick to the GUI thread.
        std::thread([&] {
            QObject elsewhere;
            QEvent there(QEvent::User);
            QCoreApplication::sendEvent(&elsewhere, &there);
        }).join();
    };
    for (int i = 0; i < 3; ++i)
        QCoreApplication::postEvent(&outer, new QEvent(QEvent::User));
    loop.exec();
    EXPECT_EQ(inner.seen, std::vector<int>({0}));
    EXPECT_EQ(outer.seen, std::vector<int>({0, 1, 1}));
    EXPECT_EQ(sender_.handOvers(), 1u);
    EXPECT_FALSE(clock_.tickMayBeAsked());
    // The socket's wake that the loop saw before the tick ran ahead still comes; it finds
    // the request answered.
    auto *socket = clock_.findChild<QSocketNotifier *>();
    ASSERT_NE(socket, nullptr);
    QEvent wake(QEvent::SockAct);
    QCoreApplication::sendEvent(socket, &wake);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(engines.ticks, 1) << "a tick the sender never asked for";
    EXPECT_EQ(sender_.handOvers(), 1u);

    // An event sent from code outside every loop, as the start-up's in main() are, runs
    // no tick; the request waits for its socket.
    sender_.stop();
    TickWitness outside(engines);
    sender_.start(60000);
    ASSERT_TRUE(waitUntilAsked());
    QEvent sent(QEvent::User);
    QCoreApplication::sendEvent(&outside, &sent);
    EXPECT_EQ(outside.seen, std::vector<int>({1}));
    ASSERT_TRUE(waitForTicks(engines, 2));
    sender_.stop();
    clock_.removeEngine(&engines);
}

// ---- the rest of an idle desk, on the thread ----

TEST_F(OutputSenderTest, AnIdleDeskRestsOnTheClocksTimerAndEveryChangeLeaves)
{
    // Idle and moving by turns, as fast as the clock goes: each idle spell lets the sender
    // rest and the timer tick, each first moving tick wakes it, and every level the engines
    // wrote leaves in order: none is lost at a hand-over between the two ways of ticking.
    IdleOrMovingEngines engines;
    restIdle(engines);
    constexpr int kSpells = 8;
    for (int spell = 0; spell < kSpells; ++spell) {
        // Resting: the timer ticks, the sender sleeps through its ticks and asks for none.
        EXPECT_FALSE(clock_.drivenBySender());
        EXPECT_TRUE(clock_.timer().ticking());
        const uint64_t framesResting = sender_.framesSent();
        const int ticksResting = engines.ticks;
        ASSERT_TRUE(pumpUntil([&] { return engines.ticks >= ticksResting + 10; }));
        EXPECT_EQ(sender_.framesSent(), framesResting) << "a resting sender woke for an unchanged tick";

        engines.moving = true;
        const int moveFrom = engines.ticks;
        ASSERT_TRUE(pumpUntil([&] { return engines.ticks > moveFrom; }));
        // The tick that woke the sender gave it the ticks back before it ended.
        EXPECT_FALSE(sender_.resting());
        EXPECT_TRUE(clock_.drivenBySender());
        EXPECT_FALSE(clock_.timer().ticking()) << "the GUI thread would wake twice an interval";
        ASSERT_TRUE(pumpUntil([&] { return engines.ticks >= moveFrom + 10; }));
        EXPECT_TRUE(clock_.drivenBySender());
        engines.moving = false;
        const uint64_t restsBefore = sender_.rests();
        ASSERT_TRUE(pumpUntil([&] { return sender_.rests() > restsBefore; })) << "spell " << spell;
    }
    sender_.stop();
    EXPECT_EQ(sender_.rests(), uint64_t(kSpells + 1));

    std::vector<int32_t> changes;
    for (const int32_t level : channelOneSent()) {
        if (changes.empty() || changes.back() != level)
            changes.push_back(level);
    }
    std::vector<int32_t> written(size_t(engines.level) + 1);
    for (size_t i = 0; i < written.size(); ++i)
        written[i] = int32_t(i);
    EXPECT_EQ(changes, written) << "every level written left, in order";
    EXPECT_EQ(sender_.lastTickSent(), sender_.handOvers());
    clock_.removeEngine(&engines);
}

TEST_F(OutputSenderTest, AStopWhileRestingSendsTheLastLevelsOnce)
{
    IdleOrMovingEngines engines;
    desk().dmxLevels[5] = 50;
    restIdle(engines);
    // Blackout on exit: the last tick hands it over, and the stop follows at once. The
    // resting sender's next wake is an hour away: the stop itself must wake it.
    clock_.timer().stop();
    setAll(0);
    clock_.tick();
    sender_.stop();
    EXPECT_FALSE(sender_.running());
    const auto &flushes = fakeArtNet().flushes;
    ASSERT_FALSE(flushes.empty());
    EXPECT_EQ(FakeArtNetOutput::levels(flushes.back(), 5)[4], 0);
    const auto blackouts = std::count_if(flushes.begin(), flushes.end(),
        [](const FakeArtNetOutput::Flush &f) { return FakeArtNetOutput::levels(f, 5)[4] == 0; });
    EXPECT_EQ(blackouts, 1) << "the blackout left once";
    EXPECT_EQ(sender_.lastTickSent(), sender_.handOvers());

    // Stopped while resting with only unchanged ticks since: they still leave on the stop.
    fakeArtNet().flushes.clear();
    desk().dmxLevels[5] = 60;
    clock_.timer().start();
    sender_.start(1);
    ASSERT_TRUE(pumpUntil([&] { return sender_.rests() >= 1; }));
    const int ticks = engines.ticks;
    ASSERT_TRUE(pumpUntil([&] { return engines.ticks >= ticks + 3; }));
    sender_.stop();
    ASSERT_FALSE(fakeArtNet().flushes.empty());
    EXPECT_EQ(FakeArtNetOutput::levels(fakeArtNet().flushes.back(), 5)[4], 60);
    EXPECT_EQ(sender_.lastTickSent(), sender_.handOvers());
    EXPECT_TRUE(clock_.timer().ticking()) << "the clock ticks itself once the sender is gone";
    clock_.removeEngine(&engines);
}

TEST_F(OutputSenderTest, AnInterfaceArrivingWhileRestingGetsAFrameEveryInstant)
{
    IdleOrMovingEngines engines;
    restIdle(engines);
    {
        // As the interface search adds it.
        const DmxOutputs::DeviceLock devices = outputs_.lockDevices();
        openInterfaces({1});
    }
    // The next tick hands the switch over and wakes the sender.
    ASSERT_TRUE(pumpUntil([&] { return !sender_.resting(); }));
    // The levels still stand still: once the sender has sent them a few times it is quiet,
    // sending at every instant while the ticks come from the clock's own timer.
    ASSERT_TRUE(pumpUntil([&] { return sender_.quiet(); }));
    EXPECT_FALSE(clock_.drivenBySender());
    EXPECT_TRUE(clock_.timer().ticking());
    size_t frames = 0;
    {
        const DmxOutputs::DeviceLock devices = outputs_.lockDevices();
        frames = fakePort().interface(0).frames().size();
    }
    const int ticks = engines.ticks;
    ASSERT_TRUE(pumpUntil([&] { return engines.ticks >= ticks + 20; }));
    EXPECT_EQ(sender_.rests(), 1u) << "no rest while an interface is in output";
    EXPECT_TRUE(sender_.quiet());
    sender_.stop();
    EXPECT_GE(fakePort().interface(0).frames().size(), frames + 3);
    clock_.removeEngine(&engines);
}

TEST_F(OutputSenderTest, WhileRestingTheKeepAliveStillGoesAndTheSwitchAndIntervalFollow)
{
    // A keep-alive of 8 ms: the resting sender sends the levels every 2 ms for it.
    IdleOrMovingEngines engines;
    desk().dmxLevels[1] = 7;
    restIdle(engines, 8);

    // Switched off around a table rebuild: no tick, the rest goes on, Art-Net still gets
    // its keep-alive frames, none of them counted as a repeat.
    clock_.timer().stop();
    EXPECT_FALSE(clock_.timer().ticking());
    // A wake may be between its count and its frame: one frame more than the wakes.
    const uint64_t frames = sender_.framesSent();
    const uint64_t wakes = sender_.restWakes();
    const uint64_t repeated = sender_.framesRepeated(); // late ticks before the rest, if any
    ASSERT_TRUE(sender_.waitForFrames(frames + 4, kPatience));
    EXPECT_GE(sender_.restWakes(), wakes + 3);
    EXPECT_TRUE(sender_.resting());
    EXPECT_EQ(sender_.framesRepeated(), repeated);

    // A new interval while resting: the timer takes it and ticks at it, and each tick tells
    // the sender.
    clock_.timer().setInterval(2);
    desk().dmxLevels[1] = 99; // the rebuilt tables
    clock_.timer().start();
    EXPECT_TRUE(clock_.timer().ticking()) << "resting, the timer is not held";
    ASSERT_TRUE(pumpUntil([&] { return clock_.drivenBySender(); })) << "the change never woke the sender";
    EXPECT_EQ(sender_.intervalMs(), 2);
    EXPECT_FALSE(clock_.timer().ticking());
    EXPECT_EQ(clock_.timer().interval(), 2);
    // And the sender's instants ask for the ticks again.
    const int ticks = engines.ticks;
    ASSERT_TRUE(pumpUntil([&] { return engines.ticks >= ticks + 3; }));
    sender_.stop();
    const std::vector<int32_t> sent = channelOneSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), 99);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), 7) >= 3, true)
        << "the keep-alive frames carried the levels";
    clock_.removeEngine(&engines);
}

TEST_F(OutputSenderTest, ARestingSenderSleepsUntilTheKeepAliveIsDueWhereTheOutputTellsIt)
{
    struct Case {
        const char *name;
        int wakePeriodMs;
        int32_t keepAliveDueMs;
        int restMs;
    };
    const Case cases[] = {
        {"due in 925 ms: no wake before it", 250, 925, 925},
        {"due within the wake period", 250, 40, 40},
        {"a long keep-alive", 250, 4000, 4000},
        {"cannot tell", 250, -1, 250},
        {"due now (a refused universe): the wake period, no spin", 250, 0, 250},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OutputSender::restMs(c.wakePeriodMs, c.keepAliveDueMs), c.restMs);
    }
}

TEST_F(OutputSenderTest, AnOutputThatStartedOverGetsTheLevelsAtOnceFromARestingSender)
{
    IdleOrMovingEngines engines;
    desk().dmxLevels[1] = 42;
    restIdle(engines);
    const uint64_t frames = sender_.framesSent();
    const uint64_t wakes = sender_.restWakes();
    fakeArtNet().flushes.clear();
    // No keep-alive for an hour: only the restart's wake can send.
    sender_.outputsRestarted();
    ASSERT_TRUE(sender_.waitForFrames(frames + 1, kPatience)) << "the new destination got nothing";
    EXPECT_EQ(sender_.restWakes(), wakes + 1);
    EXPECT_TRUE(sender_.resting()) << "nothing changed: the sender rests on";
    sender_.stop();
    const std::vector<int32_t> sent = channelOneSent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), 42);
    clock_.removeEngine(&engines);
}

TEST_F(OutputSenderTest, WithoutAKeepAliveArtNetKeepsTheSenderAwakeAndQuiet)
{
    IdleOrMovingEngines engines;
    clock_.addEngine(&engines);
    outputs_.artNetEnabled = true; // and the keep-alive never set: every tick goes out
    clock_.timer().start();
    sender_.start(1);
    ASSERT_TRUE(pumpUntil([&] { return engines.ticks >= 20 && sender_.quiet(); }));
    const uint64_t frames = sender_.framesSent();
    waitForMoreFrames(5);
    EXPECT_EQ(sender_.rests(), 0u);
    EXPECT_FALSE(clock_.drivenBySender()) << "the levels stand still: the clock's own timer ticks";
    sender_.stop();
    EXPECT_GE(sender_.framesSent(), frames + 5);
    clock_.removeEngine(&engines);
}

// ---- the clock's rest, while nothing has work ----

// Engines that tell whether they have work.
class QuietEngines final : public OutputClock::Engine {
public:
    bool busy = false;
    int ticks = 0;
    void runTick() override { ++ticks; }
    bool hasWork() const override { return busy; }
};

// A listener of one stage that counts its turns and may keep work for later.
class CountingListener final : public OutputClock::Listener {
public:
    bool busy = false;
    int turns = 0;
    void outputTick() override { ++turns; }
    bool hasWork() const override { return busy; }
};

// Records whether the clock still rested when an event reached it, and may give the
// engines work as the operator's press would.
class EventWitness final : public QObject {
public:
    explicit EventWitness(const OutputClock &clock)
        : clock_(clock)
    {
    }
    std::vector<bool> restingWhenHandled;
    QuietEngines *givesWorkTo = nullptr;
    bool event(QEvent *e) override
    {
        restingWhenHandled.push_back(clock_.resting());
        if (givesWorkTo)
            givesWorkTo->busy = true;
        return QObject::event(e);
    }

private:
    const OutputClock &clock_;
};

class OutputClockRestTest : public OutputSenderTest {
protected:
    void TearDown() override
    {
        sender_.stop();
        clock_.removeListener(&chores_);
        clock_.removeListener(&follow_);
        clock_.removeEngine(&engines_);
        OutputSenderTest::TearDown();
    }
    // The idle desk of restIdle with engines that can tell they have nothing to do, a slow
    // chore and a listener that follows every tick; returns once the sender rests.
    void startIdle()
    {
        clock_.addEngine(&engines_);
        clock_.addListener(OutputClock::Stage::SlowChores, &chores_);
        clock_.addListener(OutputClock::Stage::FollowOutput, &follow_);
        outputs_.artNetEnabled = true;
        fakeArtNet().keepAliveMs = 3600000;
        sender_.setRestWakeMs(3600000);
        clock_.timer().start();
        sender_.start(1);
        ASSERT_TRUE(pumpUntil([&] { return sender_.rests() >= 1; })) << "the idle sender never rested";
    }
    void pumpTicks(int n)
    {
        const int until = engines_.ticks + n;
        ASSERT_TRUE(pumpUntil([&] { return engines_.ticks >= until; }));
    }

    QuietEngines engines_;
    CountingListener chores_;
    CountingListener follow_;
};

TEST_F(OutputClockRestTest, AnIdleDeskRestsUntilItsSlowChoresWhichKeepTheirTicks)
{
    startIdle();
    ASSERT_TRUE(pumpUntil([&] { return clock_.resting(); })) << "an idle desk never rested";
    EXPECT_EQ(clock_.rests(), 1u);
    EXPECT_EQ(clock_.timer().interval(), 1) << "the desk's tick stays what it was";
    EXPECT_EQ(clock_.timer().span(), OutputClock::kSlowChoreTicks + 1 - clock_.choreTickCount())
        << "the first span ends where the slow chores are due";

    // Every tick of the rest is a slow chores' tick: one a span, and the span is the
    // chores' whole count from then on. The sender sleeps through them all.
    const uint64_t frames = sender_.framesSent();
    const int ticks = engines_.ticks;
    const int chores = chores_.turns;
    pumpTicks(6);
    EXPECT_TRUE(clock_.resting());
    EXPECT_EQ(chores_.turns - chores, engines_.ticks - ticks);
    EXPECT_EQ(follow_.turns, engines_.ticks) << "every tick that runs runs whole";
    EXPECT_EQ(clock_.timer().span(), OutputClock::kSlowChoreTicks + 1);
    EXPECT_EQ(clock_.choreTickCount(), 0);
    EXPECT_EQ(sender_.framesSent(), frames) << "nothing changed, nothing was sent";
    EXPECT_EQ(clock_.restsEndedByEvents(), 0u);
}

TEST_F(OutputClockRestTest, TheFirstEventEndsTheRestBeforeItIsHandledAndWhatOnlyPaintsDoesNot)
{
    startIdle();
    ASSERT_TRUE(pumpUntil([&] { return clock_.resting(); }));
    EventWitness witness(clock_);

    // What only paints leaves the rest alone.
    for (const QEvent::Type only : {QEvent::UpdateRequest, QEvent::Paint, QEvent::LayoutRequest}) {
        QEvent paintOnly(only);
        QCoreApplication::sendEvent(&witness, &paintOnly);
    }
    EXPECT_TRUE(clock_.resting());
    EXPECT_EQ(witness.restingWhenHandled, std::vector<bool>(3, true));

    // Anything else (a press, a MIDI message's queued call, a socket) ends it before it
    // is handled, and the ticks come every interval from there.
    witness.restingWhenHandled.clear();
    QCoreApplication::postEvent(&witness, new QEvent(QEvent::User));
    ASSERT_TRUE(pumpUntil([&] { return !witness.restingWhenHandled.empty(); }));
    EXPECT_EQ(witness.restingWhenHandled, std::vector<bool> {false});
    EXPECT_FALSE(clock_.resting());
    EXPECT_EQ(clock_.restsEndedByEvents(), 1u);
    EXPECT_EQ(clock_.timer().span(), 1);
    EXPECT_TRUE(clock_.timer().ticking());

    // Still nothing to do: the clock rests again after its idle ticks.
    const int ticks = engines_.ticks;
    ASSERT_TRUE(pumpUntil([&] { return clock_.resting(); }));
    EXPECT_GE(engines_.ticks - ticks, OutputClock::kIdleTicksBeforeRest);
    EXPECT_EQ(clock_.rests(), 2u);
}

TEST_F(OutputClockRestTest, TheEventThatEndsARestIsFollowedByATickAtOnce)
{
    startIdle();
    ASSERT_TRUE(pumpUntil([&] { return clock_.resting(); }));
    // A minute's tick: only the tick after the wake can come now.
    clock_.timer().setInterval(60000);
    EventWitness press(clock_);
    press.givesWorkTo = &engines_;
    const int ticks = engines_.ticks;
    QCoreApplication::postEvent(&press, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(engines_.ticks, ticks + 1) << "the press waited for the next interval";
    EXPECT_FALSE(clock_.resting());
    EXPECT_TRUE(clock_.timer().ticking());
}

TEST_F(OutputClockRestTest, AnEngineOrAListenerWithWorkKeepsEveryTick)
{
    struct Case {
        const char *what;
        bool engineBusy;
        bool listenerBusy;
    };
    for (const Case c :
        {Case {"an engine with work", true, false}, Case {"a listener with work", false, true}}) {
        SCOPED_TRACE(c.what);
        engines_.busy = c.engineBusy;
        follow_.busy = c.listenerBusy;
        if (!sender_.running())
            startIdle();
        pumpTicks(60);
        EXPECT_FALSE(clock_.resting());
        EXPECT_EQ(clock_.rests(), 0u);
        EXPECT_EQ(clock_.timer().span(), 1);
        EXPECT_TRUE(sender_.resting()) << "the levels stand still: only the work keeps the ticks";
    }

    // With nothing to do it rests; a press that gives an engine work ends the rest and the
    // ticks stay every interval while the work lasts.
    engines_.busy = false;
    follow_.busy = false;
    ASSERT_TRUE(pumpUntil([&] { return clock_.resting(); }));
    EventWitness press(clock_);
    press.givesWorkTo = &engines_;
    QCoreApplication::postEvent(&press, new QEvent(QEvent::User));
    ASSERT_TRUE(pumpUntil([&] { return engines_.busy; }));
    pumpTicks(60);
    EXPECT_FALSE(clock_.resting());
    EXPECT_EQ(clock_.rests(), 1u);
}

TEST_F(OutputClockRestTest, WithoutARunningSenderTheClockNeverRests)
{
    // The tests' desk: no sender, each tick sends itself (and Art-Net's keep-alive with it).
    clock_.setSender(nullptr);
    clock_.addEngine(&engines_);
    outputs_.artNetEnabled = true;
    clock_.timer().start();
    pumpTicks(40);
    EXPECT_FALSE(clock_.resting());
    // A sender stopped: the same.
    clock_.setSender(&sender_);
    pumpTicks(40);
    EXPECT_FALSE(clock_.resting());
}

TEST_F(OutputClockRestTest, AnIdleDeskWithAnInterfaceRestsWhileTheInterfaceGetsAFrameEveryInstant)
{
    // An interface in output needs a frame every instant, so the sender never sleeps; but
    // nothing has work, so the GUI thread need not tick.
    openInterfaces({1});
    clock_.addEngine(&engines_);
    clock_.addListener(OutputClock::Stage::FollowOutput, &follow_);
    clock_.timer().start();
    sender_.start(1);
    // The sender's thread writes to the interface under the device lock.
    const auto framesSoFar = [&] {
        const DmxOutputs::DeviceLock devices = outputs_.lockDevices();
        return fakePort().interface(0).frames();
    };
    ASSERT_TRUE(pumpUntil([&] { return clock_.resting(); })) << "an idle desk with an interface never rested";
    EXPECT_TRUE(sender_.quiet());
    EXPECT_EQ(sender_.rests(), 0u) << "the sender itself never sleeps beside an interface";
    const size_t frames = framesSoFar().size();
    const int ticks = engines_.ticks;
    ASSERT_TRUE(pumpUntil([&] { return framesSoFar().size() >= frames + 80; }));
    // A span is 26 instants: a handful of ticks at most, against 80 frames.
    EXPECT_LE(engines_.ticks - ticks, 10) << "the GUI thread ticked though nothing had work";
    EXPECT_TRUE(clock_.resting());

    // A press that changes a level ends the rest; the level leaves at the next instant and
    // from then on the sender asks for the ticks again.
    EventWitness press(clock_);
    press.givesWorkTo = &engines_;
    QCoreApplication::postEvent(&press, new QEvent(QEvent::User));
    ASSERT_TRUE(pumpUntil([&] { return engines_.busy; }));
    desk().dmxLevels[1] = 77;
    ASSERT_TRUE(pumpUntil([&] {
        const std::vector<QByteArray> sent = framesSoFar();
        return !sent.empty() && uint8_t(sent.back().at(3)) == 77;
    })) << "the change never reached the interface";
    // Levels that go on changing keep the sender asking: four unchanged ticks would make it
    // quiet again, a window a slow machine's pumping can miss.
    int level = 77;
    ASSERT_TRUE(pumpUntil([&] {
        level = level % 200 + 1;
        desk().dmxLevels[1] = level;
        return clock_.drivenBySender();
    }));
    EXPECT_FALSE(sender_.quiet());
    EXPECT_FALSE(clock_.resting());
}

// Slow work the GUI thread waits for (a show's synced save) runs on a thread of its own
// while the wait runs the ticks: the sender's asked ones while it drives them, the clock's
// own timer's once it has stopped. An exception of the work comes back to the waiter.
TEST_F(OutputSenderTest, AWaitForSlowWorkKeepsTheTicksComingAndHandsBackItsException)
{
    CountingEngines engines;
    clock_.addEngine(&engines);
    outputs_.artNetEnabled = true;
    clock_.timer().start();
    TicksFirst::follow(&clock_);
    struct Unfollow {
        ~Unfollow() { TicksFirst::follow(nullptr); }
    } unfollow;
    const auto slowWork = [] {
        std::thread::id ran;
        waitTicking([&ran] {
            ran = std::this_thread::get_id();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        });
        return ran;
    };

    sender_.start(1);
    ASSERT_TRUE(waitUntilAsked()) << "the sender asked for no tick";
    int before = engines.ticks;
    uint64_t handedBefore = sender_.handOvers();
    EXPECT_NE(slowWork(), std::this_thread::get_id()) << "the work ran on the waiting thread";
    EXPECT_GE(engines.ticks - before, 20) << "the sender's ticks stood still through the wait";
    EXPECT_GE(sender_.handOvers() - handedBefore, 20u);

    sender_.stop();
    before = engines.ticks;
    slowWork();
    EXPECT_GE(engines.ticks - before, 20) << "the clock's own ticks stood still through the wait";

    EXPECT_THROW(waitTicking([] { throw std::runtime_error("the disk is gone"); }), std::runtime_error);
}

// A wait's ticks move the levels and nothing else: the windows that follow the output
// wait for the first tick after it, and what the engines kept is carried out once the
// event that waited is over, ahead of the next event, never inside the one that waited.
TEST_F(OutputSenderTest, AWaitsTicksMoveOnlyTheLevelsAndWhatTheyKeptComesBeforeTheNextEvent)
{
    CountingEngines engines;
    CountingListener follow;
    clock_.addEngine(&engines);
    clock_.addListener(OutputClock::Stage::FollowOutput, &follow);
    outputs_.artNetEnabled = true;
    clock_.timer().start();
    TicksFirst::follow(&clock_);
    const auto unfollow = qScopeGuard([&] {
        TicksFirst::follow(nullptr);
        clock_.removeListener(&follow);
    });
    sender_.start(1);
    ASSERT_TRUE(waitUntilAsked()) << "the sender asked for no tick";

    QEventLoop loop;
    TickWitness saver(engines);
    TickWitness inside(engines);
    TickWitness next(engines);
    int waitTicks = 0;
    int followed = -1;
    saver.onEach = [&] {
        const int ticksBefore = engines.waitTicks;
        const int turnsBefore = follow.turns;
        waitTicking([] { std::this_thread::sleep_for(200ms); });
        waitTicks = engines.waitTicks - ticksBefore;
        followed = follow.turns - turnsBefore;
        QEvent handedOn(QEvent::User);
        QCoreApplication::sendEvent(&inside, &handedOn);
    };
    next.onEach = [&] { loop.quit(); };
    QCoreApplication::postEvent(&saver, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&next, new QEvent(QEvent::User));
    loop.exec();

    EXPECT_GE(waitTicks, 20) << "the levels stood still through the wait";
    EXPECT_EQ(followed, 0) << "a window followed the output inside the wait";
    EXPECT_EQ(saver.carried, std::vector<int>({0}));
    EXPECT_EQ(inside.carried, std::vector<int>({0})) << "carried out inside the event that waited";
    EXPECT_EQ(next.carried, std::vector<int>({1})) << "the next event came before what the wait kept";
    const int turns = follow.turns;
    EXPECT_TRUE(pumpUntil([&] { return follow.turns > turns; })) << "the windows never followed again";
    EXPECT_EQ(engines.carriedOut, 1);
    sender_.stop();
}

} // namespace
} // namespace quill
