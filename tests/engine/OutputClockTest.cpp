// The output clock without a window: the order of one tick (engines, output step,
// listeners, notices), the slow chores, errors in the chores, and an interface that keeps
// failing; then the output step on its own over fake interfaces and a recording Art-Net.
// Widget-free: runs under a QCoreApplication.
#include "engine/model/OutputClock.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputFrame.h"
#include "engine/model/OutputStep.h"
#include "engine/model/clsBrevaneDongle.h"
#include "support/CoreDeskFixture.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace quill {
namespace {

using Stage = OutputClock::Stage;

// What happened during the ticks, one entry per event, with what the outputs had
// received by then.
struct Log {
    std::vector<std::string> events;
    void add(const std::string &e) { events.push_back(e); }
};

// Runs whatever the test puts in onTick and does nothing while that is empty.
class FakeEngines final : public OutputClock::Engine {
public:
    std::function<void()> onTick;
    void runTick() override
    {
        if (onTick)
            onTick();
    }
};

class FakeListener final : public OutputClock::Listener {
public:
    std::function<void()> onTick;
    int ticks = 0;
    void outputTick() override
    {
        // Counted before the callback, so a tick whose callback throws is still counted.
        ++ticks;
        if (onTick)
            onTick();
    }
};

// Stands where the main window would, and lets a test look at the outputs at the moment the
// failure is told.
class FakeFailureListener final : public DmxOutputs::FailureListener {
public:
    std::function<void()> onFailure;
    int failures = 0;
    void interfaceFailed() override
    {
        ++failures;
        if (onFailure)
            onFailure();
    }
};

class OutputClockTest : public test::CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        int32_t channels = 1024;
        // Sizes the tables for two universes, so channels up to 1024 can be written by the tests.
        tables::redimForMoreUniverses(desk(), channels);
        clock_.addEngine(&engines_);
    }
    void TearDown() override
    {
        // The outputs outlive the test, while the listeners are locals of it. Clearing here covers
        // a test that returned early from a failed ASSERT.
        outputs_.setFailureListener(nullptr);
        CoreDeskFixture::TearDown();
    }

    // Opens one fake interface per universe given, in that order, as the search would.
    void openInterfaces(const std::vector<int32_t> &universes)
    {
        // Device indexes start at 0, so this helper expects a fake port without interfaces.
        for (size_t i = 0; i < universes.size(); ++i) {
            fakePort().addInterface();
            auto iface = std::make_unique<clsBrevaneDongle>();
            // A failed ASSERT leaves this helper but not the calling test, which then goes on with
            // fewer interfaces.
            ASSERT_EQ(iface->openPort(int32_t(i)), FT_OK);
            iface->myUniverseNumber = universes[i];
            outputs_.dmxDongleCollection.push_back(std::move(iface));
        }
        outputs_.DMXDongle = true;
    }
    size_t framesOf(int interface) { return fakePort().interface(interface).frames().size(); }
    // Ticks by direct call, without timer or event loop, so notices raised on the way stay queued
    // until the test processes events.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            clock_.tick();
    }

    // The desk's own outputs: the interfaces report their failures there.
    DmxOutputs &outputs_ = dmxOutputs();
    // Declared after outputs_, because members are initialised in this order and the clock needs
    // the reference bound.
    OutputClock clock_ {outputs_};
    FakeEngines engines_;
};

TEST_F(OutputClockTest, OneTickRunsEnginesOutputListenersThenNotices)
{
    openInterfaces({1});
    outputs_.artNetEnabled = true;
    Log log;
    // Reads the counts when an event is logged. "usb 0" at the engines and "usb 1" at the first
    // follower place the output step between the two.
    auto sent = [&] {
        return " usb " + std::to_string(framesOf(0)) + " artnet "
            + std::to_string(fakeArtNet().flushes.size());
    };
    engines_.onTick = [&] {
        log.add("engines" + sent());
        // Written by the engine during the tick and expected in that same tick's frame, which
        // shows that engines run before the levels are taken.
        desk().dmxLevels[1] = 77;
    };
    // Registered out of order: the stage decides, then the order of registration.
    FakeListener everyTick, slow, follow, matrix, follow2;
    everyTick.onTick = [&] {
        log.add("every tick" + sent());
        // Reported from inside the tick on each tick, which gives the repeated notice needed
        // further down.
        clock_.reportToOperator(QStringLiteral("Something to tell"));
    };
    slow.onTick = [&] { log.add("slow chores"); };
    follow.onTick = [&] { log.add("follow output" + sent()); };
    follow2.onTick = [&] { log.add("follow output 2"); };
    matrix.onTick = [&] { log.add("pixel matrix"); };
    clock_.addListener(Stage::EveryTick, &everyTick);
    clock_.addListener(Stage::SlowChores, &slow);
    clock_.addListener(Stage::FollowOutput, &follow);
    clock_.addListener(Stage::PixelMatrix, &matrix);
    clock_.addListener(Stage::FollowOutput, &follow2);
    EXPECT_EQ(clock_.listenerCount(), 5u);

    clock_.tick();
    // "slow chores" is absent although its listener is registered, since a first tick is far from
    // the 26th.
    const std::vector<std::string> expected {"engines usb 0 artnet 0", "follow output usb 1 artnet 1",
        "follow output 2", "pixel matrix", "every tick usb 1 artnet 1"};
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(fakePort().interface(0).frames().back().at(3), char(77)) << "the engine's level went out";
    // The level just sent is kept as the previous one, for the comparison on the next tick.
    EXPECT_EQ(desk().previousDmxLevels[1], 77);

    // No dialog inside the tick: the notice waits for the event loop.
    EXPECT_TRUE(dialogs().shown().empty());
    EXPECT_EQ(clock_.queuedNotices(), QStringList {QStringLiteral("Something to tell")});
    // The answer is prepared before the event loop runs, because that is where the dialog appears.
    dialogs().ok();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {QStringLiteral("Something to tell")});

    // The same failure on the following ticks is not told again while it repeats.
    ticks(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs().messages().size(), 1u);

    // Outside a tick a notice is shown at once.
    dialogs().ok();
    // With no tick running there is nothing to hold up, so the dialog comes within the call and
    // needs no event loop.
    clock_.reportToOperator(QStringLiteral("Now"));
    EXPECT_EQ(dialogs().messages().back(), QStringLiteral("Now"));
}

TEST_F(OutputClockTest, EnginesRunInTheOrderTheyRegisteredAndChangesWaitForTheNextTick)
{
    Log log;
    FakeEngines second, third, late;
    engines_.onTick = [&] { log.add("first"); };
    second.onTick = [&] {
        log.add("second");
        // An engine that fails: the next one still runs, and the operator hears of it.
        throw DeskError(QStringLiteral("broken"));
    };
    third.onTick = [&] {
        log.add("third");
        // Registered and removed inside the tick: only from the next tick on.
        clock_.addEngine(&late);
        // The second engine has already run when it is removed, and the new one does not run until
        // the following tick, so this tick logs first, second, third.
        clock_.removeEngine(&second);
    };
    late.onTick = [&] { log.add("late"); };
    clock_.addEngine(&second);
    clock_.addEngine(&third);
    clock_.addEngine(&second); // once only
    // The fixture's engine, second and third. The repeated registration adds nothing.
    EXPECT_EQ(clock_.engineCount(), 3u);

    dialogs().ok();
    clock_.tick();
    EXPECT_EQ(log.events, (std::vector<std::string> {"first", "second", "third"}));
    // Still three: one engine left and one came, so the members are now first, third and late.
    EXPECT_EQ(clock_.engineCount(), 3u);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {QStringLiteral("broken")});

    log.events.clear();
    // Replaced so that the second tick changes no registrations.
    third.onTick = [&] { log.add("third"); };
    clock_.tick();
    EXPECT_EQ(log.events, (std::vector<std::string> {"first", "third", "late"}));
    clock_.removeEngine(&third);
    clock_.removeEngine(&late);
    EXPECT_EQ(clock_.engineCount(), 1u);
}

// The chores depend on a count of ticks and not on elapsed time. The count rises to 26, the chores
// run and it goes back to 0.
TEST_F(OutputClockTest, SlowChoresRunOnEvery26thTickWhateverTheInterval)
{
    FakeListener slow, every;
    clock_.addListener(Stage::SlowChores, &slow);
    clock_.addListener(Stage::EveryTick, &every);
    EXPECT_EQ(clock_.timer().timerType(), Qt::PreciseTimer);
    EXPECT_EQ(clock_.timer().interval(), OutputClock::kDesignIntervalMs);

    ticks(25);
    EXPECT_EQ(slow.ticks, 0);
    EXPECT_EQ(clock_.choreTickCount(), 25);
    clock_.tick();
    EXPECT_EQ(slow.ticks, 1);
    EXPECT_EQ(clock_.choreTickCount(), 0);

    // A new refresh rate at run time: the count simply goes on.
    ticks(10);
    clock_.timer().setInterval(25);
    EXPECT_EQ(clock_.timer().interval(), 25);
    // Ten ticks before the new interval and fifteen after it make 25, so the chores are due on the
    // next one. A count restarted by the change would need ten more.
    ticks(15);
    EXPECT_EQ(slow.ticks, 1);
    clock_.tick();
    EXPECT_EQ(slow.ticks, 2);
    // All ticks together: 25 + 1 + 10 + 15 + 1 = 52.
    EXPECT_EQ(every.ticks, 52);
}

TEST_F(OutputClockTest, AnErrorInTheChoresEndsThatTicksChoresOnly)
{
    struct Case {
        const char *name;
        Stage failing;
        int ticksBefore; // ticks run before the failing one
        int choreCountAfter; // the count once the failing tick is over
    };
    // A failing matrix comes before the count; failing slow chores leave it unreset,
    // so the chores come again on the next tick.
    const std::vector<Case> cases {
        {"pixel matrix", Stage::PixelMatrix, 3, 3},
        {"slow chores", Stage::SlowChores, 25, 26},
        {"every tick", Stage::EveryTick, 3, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A clock of its own for each case, so the chore count starts at 0 and no listener is
        // carried over.
        OutputClock clock(outputs_);
        FakeListener failing, first, matrixAfter, slowAfter, everyAfter;
        bool fail = false;
        failing.onTick = [&] {
            if (fail)
                throw DeskError(QStringLiteral("Overflow"));
        };
        clock.addListener(Stage::FollowOutput, &first);
        // Registered before the listeners of the same stage, so that in its own stage the failure
        // comes first and the one after it is skipped.
        clock.addListener(c.failing, &failing);
        clock.addListener(Stage::PixelMatrix, &matrixAfter);
        clock.addListener(Stage::SlowChores, &slowAfter);
        clock.addListener(Stage::EveryTick, &everyAfter);
        for (int i = 0; i < c.ticksBefore; ++i)
            clock.tick();
        const int everyBefore = everyAfter.ticks;

        fail = true;
        clock.tick();
        fail = false;
        // Following the output lies outside the chores, so this listener gets the failing tick as
        // well.
        EXPECT_EQ(first.ticks, c.ticksBefore + 1) << "what comes before the chores still runs";
        EXPECT_EQ(everyAfter.ticks, everyBefore) << "the rest of that tick's chores is skipped";
        EXPECT_EQ(clock.choreTickCount(), c.choreCountAfter);
        // The fixed prefix stands before the error's text, whichever of the three stages failed.
        EXPECT_EQ(clock.queuedNotices(), QStringList {QStringLiteral(" Error Updating Matrix:Overflow")});
        EXPECT_TRUE(dialogs().shown().empty());

        clock.tick();
        EXPECT_EQ(everyAfter.ticks, everyBefore + 1) << "the next tick starts afresh";
        // The count was left at 26, which is still enough to bring the chores on the next tick.
        // That tick runs the listener skipped before and sets the count to 0.
        if (c.failing == Stage::SlowChores) {
            EXPECT_EQ(slowAfter.ticks, 1) << "the chores come again on the next tick";
            EXPECT_EQ(clock.choreTickCount(), 0);
        }
        dialogs().ok();
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs().messages().back(), QStringLiteral(" Error Updating Matrix:Overflow"));
        // The dialog record is shared by the cases, and the next one expects it empty after its
        // failing tick.
        dialogs().clearRecord();
    }
}

// A follower's error is dropped without a notice, and the chores behind it run in the same tick.
// An error in the chores themselves is reported and ends them.
TEST_F(OutputClockTest, AnErrorWhileFollowingTheOutputIsSilentAndSkipsNoChore)
{
    FakeListener follow, every;
    follow.onTick = [] { throw DeskError(QStringLiteral("Subscript out of range")); };
    clock_.addListener(Stage::FollowOutput, &follow);
    clock_.addListener(Stage::EveryTick, &every);
    ticks(2);
    EXPECT_EQ(every.ticks, 2);
    EXPECT_TRUE(clock_.queuedNotices().isEmpty());
}

TEST_F(OutputClockTest, AFailingInterfaceLeavesTheOutputAfterTheTickWhileTheOthersGoOn)
{
    openInterfaces({1, 2});
    outputs_.artNetEnabled = true;
    // The status query fails while writing still works, so each tick adds an error to this
    // interface and its frames are still recorded.
    fakePort().interface(0).getStatusResult = FT_IO_ERROR;
    FakeFailureListener reaction;
    outputs_.setFailureListener(&reaction);
    reaction.onFailure = [&] {
        // What the main window does: nothing walks the interfaces any more, so it goes.
        EXPECT_FALSE(outputs_.interfacesInUse());
        outputs_.dropFailedInterfaces();
    };
    FakeListener every;
    bool heardDuringTick = false;
    // Looks on each tick whether the reaction has already come. On the 26th it must not have, as
    // the interfaces are still in use while the tick runs.
    every.onTick = [&] { heardDuringTick = heardDuringTick || reaction.failures > 0; };
    clock_.addListener(Stage::EveryTick, &every);

    ticks(25);
    EXPECT_EQ(reaction.failures, 0) << "25 errors are borne";
    EXPECT_EQ(framesOf(1), 25u);

    // The 26th error in a row is one more than is borne, so the interface is dropped once this
    // tick is over.
    clock_.tick();
    EXPECT_FALSE(heardDuringTick) << "the listeners of the tick run before the reaction";
    EXPECT_EQ(reaction.failures, 1);
    EXPECT_TRUE(outputs_.DMXDongle) << "the other interface still works";
    ASSERT_EQ(outputs_.dmxDongleCollection.size(), 2u) << "position n still names device n - 1";
    // The dropped interface leaves a null in its place, so code that walks the collection has to
    // allow for empty entries.
    EXPECT_EQ(outputs_.dmxDongleCollection[0], nullptr);
    EXPECT_NE(outputs_.dmxDongleCollection[1], nullptr);
    EXPECT_EQ(framesOf(0), 26u) << "the failing interface's frame of that tick still went out";
    EXPECT_EQ(framesOf(1), 26u) << "the interface after it is served on that tick too";
    EXPECT_EQ(fakeArtNet().flushes.size(), 26u) << "Art-Net goes on";

    clock_.tick();
    EXPECT_EQ(reaction.failures, 1);
    // Device 0 stays at the 26 frames it had when it was dropped, while device 1 and Art-Net reach
    // 27.
    EXPECT_EQ(framesOf(0), 26u);
    EXPECT_EQ(framesOf(1), 27u);
    EXPECT_EQ(fakeArtNet().flushes.size(), 27u);

    // Once the last working interface fails too, the USB output goes off.
    fakePort().interface(1).getStatusResult = FT_IO_ERROR;
    // The second interface is borne for 25 errors too and goes on the 26th. Art-Net has then
    // flushed 27 + 26 = 53 times.
    ticks(26);
    EXPECT_EQ(reaction.failures, 2);
    EXPECT_FALSE(outputs_.DMXDongle);
    // With no working interface left, the collection is emptied instead of keeping two nulls, and
    // the pointer to the current interface is cleared with it.
    EXPECT_TRUE(outputs_.dmxDongleCollection.empty());
    EXPECT_EQ(outputs_.currentDmxClass, nullptr);
    EXPECT_EQ(fakeArtNet().flushes.size(), 53u);
    outputs_.setFailureListener(nullptr);
}

TEST_F(OutputClockTest, AFailureReportedOutsideTheStepIsHeardAtOnce)
{
    FakeFailureListener reaction;
    outputs_.setFailureListener(&reaction);
    bool inUse = false;
    // Remembers whether the interfaces are in use while the listener runs. Here they are, so a
    // listener must not drop them, unlike in the reaction after a tick.
    reaction.onFailure = [&] { inUse = outputs_.interfacesInUse(); };
    outputs_.DMXDongle = true;
    outputs_.reportInterfaceFailure();
    EXPECT_EQ(reaction.failures, 1);
    EXPECT_TRUE(inUse) << "the reporting interface is still inside its send";
    // No working interface is in the collection, so the switch that was set above goes off with
    // the report.
    EXPECT_FALSE(outputs_.DMXDongle);
    EXPECT_FALSE(outputs_.interfacesInUse());
    outputs_.setFailureListener(nullptr);
}

TEST_F(OutputClockTest, ListenersComeAndGoBetweenTicks)
{
    FakeListener late;
    int lateTicksInTick = -1;
    FakeListener adder;
    adder.onTick = [&] {
        // Adds the listener on the first tick and not again, as the value is no longer negative
        // afterwards.
        if (lateTicksInTick < 0) {
            clock_.addListener(Stage::EveryTick, &late);
            lateTicksInTick = late.ticks;
        }
    };
    // FollowOutput comes before EveryTick, so the new listener joins a stage that has not run yet
    // in this tick. It is still not called until the next one.
    clock_.addListener(Stage::FollowOutput, &adder);
    clock_.tick();
    EXPECT_EQ(late.ticks, 0) << "added during a tick, heard from the next one";
    clock_.tick();
    EXPECT_EQ(late.ticks, 1);

    {
        struct Owner {
            int calls = 0;
            void chore() { ++calls; }
        } owner;
        // Registers with the clock when built and leaves it when destroyed. It is declared after
        // its owner, so it is gone before the object it calls.
        ClockChore<Owner> chore(clock_, Stage::EveryTick, owner, &Owner::chore);
        clock_.tick();
        EXPECT_EQ(owner.calls, 1);
        // The adder, the late listener and the chore.
        EXPECT_EQ(clock_.listenerCount(), 3u);
    }
    EXPECT_EQ(clock_.listenerCount(), 2u) << "a chore goes with its owner";
    clock_.removeListener(&late);
    clock_.tick();
    // One call before the block and one inside it. The tick after the removal adds none.
    EXPECT_EQ(late.ticks, 2);
}

TEST(OutputTimerTest, TheTimerBeneathTicksOnlyWhileSwitchedOnAndNotHeld)
{
    // Each case: the operations in order ('+' start, '-' stop, 'h' hold, 'r' release),
    // then the switch and whether the timer beneath ticks.
    struct Case {
        const char *ops;
        bool on;
        bool ticking;
    };
    // The switch and the hold are independent: "h+" is on but does not tick until released. A hold
    // is a flag and not a count, so one release ends two holds in "+hh r", and an extra release in
    // "+rr" changes nothing.
    const Case cases[] = {
        {"", false, false},
        {"+", true, true},
        {"+-", false, false},
        {"h+", true, false},
        {"+h", true, false},
        {"+hr", true, true},
        {"h+-r", false, false},
        {"hr", false, false},
        {"+hh r", true, true},
        {"+rr", true, true},
    };
    for (const Case &c : cases) {
        OutputTimer timer;
        // A minute, so that no timeout falls due while the cases run.
        timer.setInterval(60000);
        for (const char *op = c.ops; *op; ++op) {
            switch (*op) {
            case '+':
                timer.start();
                break;
            case '-':
                timer.stop();
                break;
            case 'h':
                timer.setHeld(true);
                break;
            case 'r':
                timer.setHeld(false);
                break;
            // Passes over the blank in "+hh r".
            default:
                break;
            }
        }
        // isActive() tells what was asked for with start and stop, even while held. ticking()
        // tells whether the timer beneath really runs.
        EXPECT_EQ(timer.isActive(), c.on) << c.ops;
        EXPECT_EQ(timer.ticking(), c.ticking) << c.ops;
        EXPECT_EQ(timer.interval(), 60000) << c.ops;
        EXPECT_EQ(timer.timerType(), Qt::PreciseTimer);
    }
}

TEST_F(OutputClockTest, TheTimerDrivesTheTickAndTheResetStopsIt)
{
    FakeListener every;
    clock_.addListener(Stage::EveryTick, &every);
    clock_.timer().setInterval(25);
    clock_.timer().start();
    // What the event loop does when the interval is up.
    ASSERT_TRUE(QMetaObject::invokeMethod(&clock_.timer(), "timeout"));
    EXPECT_EQ(every.ticks, 1);
    // Brings the chore count to 4, so the 0 expected after the reset is a real change.
    ticks(3);
    clock_.reset();
    EXPECT_FALSE(clock_.timer().isActive());
    EXPECT_EQ(clock_.timer().interval(), OutputClock::kDesignIntervalMs);
    EXPECT_EQ(clock_.choreTickCount(), 0);
    EXPECT_EQ(clock_.listenerCount(), 1u) << "listeners go with their owners, not with the reset";
}

// ---- the output step on its own ----

class OutputStepUnitTest : public OutputClockTest { };

TEST_F(OutputStepUnitTest, SendsWhatEachOutputIsSetUpFor)
{
    struct Case {
        const char *name;
        // The case with universes 2 and 1 shows that an interface's universe decides which
        // channels it sends, not its place in the collection.
        std::vector<int32_t> universes; // the interfaces, in order
        bool usbOn;
        bool artNet;
    };
    const std::vector<Case> cases {
        {"no interface, nothing on", {}, true, false},
        {"two interfaces on universes 2 and 1", {2, 1}, true, false},
        {"two interfaces, USB switched off", {1, 2}, false, false},
        {"Art-Net only", {}, false, true},
        {"both", {1, 2}, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        outputs_.reset();
        test::FakeDmxPort &port = fakePort();
        // The fake port keeps the interfaces of earlier cases, so this case's devices start at the
        // present count. The third case, for instance, opens devices 2 and 3.
        const int first = port.interfaceCount();
        for (size_t i = 0; i < c.universes.size(); ++i) {
            port.addInterface();
            auto iface = std::make_unique<clsBrevaneDongle>();
            ASSERT_EQ(iface->openPort(int32_t(first + i)), FT_OK);
            iface->myUniverseNumber = c.universes[i];
            outputs_.dmxDongleCollection.push_back(std::move(iface));
        }
        outputs_.DMXDongle = c.usbOn;
        outputs_.artNetEnabled = c.artNet;
        const size_t flushesBefore = fakeArtNet().flushes.size();

        DeskState &d = desk();
        for (int ch = 1; ch <= 1024; ++ch) {
            // Levels stay within 0 to 255 and every fifth channel is inverted. Channel 5 holds 35
            // and goes out as 220, channel 6 holds 42 and goes out as it is.
            d.dmxLevels[ch] = (ch * 7) % 256;
            d.channelInvert[ch] = ch % 5 == 0;
        }
        OutputStep step;
        step.run(d, outputs_);

        for (size_t i = 0; i < c.universes.size(); ++i) {
            const auto frames = port.interface(first + int(i)).frames();
            if (!c.usbOn) {
                EXPECT_TRUE(frames.empty());
                continue;
            }
            ASSERT_EQ(frames.size(), 1u);
            // Universe 2 starts after channel 512, so its slot 1 is channel 513. In the frame,
            // slot s is byte 2 + s.
            const int base = (c.universes[i] - 1) * 512;
            // Steps of 37 reach inverted and plain channels alike, since 37 is no multiple of 5.
            for (int s = 1; s <= 512; s += 37) {
                const int ch = base + s;
                const int v = d.channelInvert[ch] ? 255 - d.dmxLevels[ch] : d.dmxLevels[ch];
                EXPECT_EQ(uint8_t(frames[0].at(2 + s)), v) << "slot " << s;
            }
        }
        // The step leaves this pointer at the interface it served last.
        if (c.usbOn && !c.universes.empty()) {
            EXPECT_EQ(outputs_.currentDmxClass, outputs_.dmxDongleCollection.back().get());
        }
        ASSERT_EQ(fakeArtNet().flushes.size(), flushesBefore + (c.artNet ? 1 : 0));
        if (c.artNet) {
            const auto levels = test::FakeArtNetOutput::levels(fakeArtNet().flushes.back(), 1024);
            EXPECT_EQ(levels[4], 255 - d.dmxLevels[5]) << "channel 5 inverted";
            EXPECT_EQ(levels[5], d.dmxLevels[6]);
            EXPECT_EQ(levels[1019], 255 - d.dmxLevels[1020]) << "channel 1020 inverted";
            EXPECT_EQ(levels[1023], d.dmxLevels[1024]);
        }
        // The levels are kept as the desk holds them, without the inversion that was sent.
        EXPECT_EQ(d.previousDmxLevels, d.dmxLevels);
    }
}

TEST_F(OutputStepUnitTest, InvertFlagsActOnTheirOwnUniverseOnly)
{
    openInterfaces({1, 2});
    DeskState &d = desk();
    // 255 less 0 is 255. If the flag were taken by slot instead of by channel, universe 1 would
    // send 255 in slot 1 as well.
    d.channelInvert[513] = true; // universe 2, slot 1, level 0
    d.dmxLevels[1] = 0;
    d.dmxLevels[600] = 55;
    d.channelInvert[600] = true;
    OutputStep step;
    step.run(d, outputs_);
    const QByteArray u1 = fakePort().interface(0).frames().back();
    const QByteArray u2 = fakePort().interface(1).frames().back();
    EXPECT_EQ(uint8_t(u1[3]), 0) << "channel 1 unchanged";
    EXPECT_EQ(uint8_t(u2[3]), 255) << "channel 513 inverted";
    // Channel 600 is slot 88 of universe 2, thus byte 2 + 88 = 90, and 255 - 55 is 200.
    EXPECT_EQ(uint8_t(u2[3 + 87]), 200) << "channel 600 inverted";
    EXPECT_EQ(d.dmxLevels[513], 0) << "the live level itself stays";
    // The buffer holds the universe sent last, here the second, and its slots are indexed from 1.
    EXPECT_EQ(step.usbFrameBuffer()[1], 255);
}

TEST_F(OutputStepUnitTest, AFrameCarriesEveryLevelInvertedWhereItsChannelIs)
{
    // Whatever the invert flags (none, only the last channel, some), each channel of the
    // frame is its live level, or 255 less it, held inside the level's range, where the
    // channel is inverted; levels out of the byte's range included.
    enum class Inverted { None, LastOnly, EveryFifth };
    // Values around the limit of the range: 255 less INT32_MIN + 256 is exactly INT32_MAX, while
    // INT32_MIN + 255 goes one beyond it and has to be held at the limit. A level of 510 inverts
    // to -255 and stays so, as this frame is not cut to bytes.
    const int32_t extremes[]
        = {INT32_MIN, INT32_MIN + 255, INT32_MIN + 256, -5, 0, 1, 254, 255, 510, INT32_MAX};
    DeskState &d = desk();
    const int32_t channels = 1024;
    for (const Inverted inverted : {Inverted::None, Inverted::LastOnly, Inverted::EveryFifth}) {
        SCOPED_TRACE(int(inverted));
        for (int32_t c = 1; c <= channels; ++c) {
            d.dmxLevels[c] = c <= 10 ? extremes[c - 1] : (c * 7) % 300;
            // The first ten channels are inverted as well, so each extreme is seen both inverted
            // and plain over the three passes.
            d.channelInvert[c] = inverted == Inverted::EveryFifth
                ? c % 5 == 0 || c <= 10
                : inverted == Inverted::LastOnly && c == channels;
        }
        OutputFrame frame;
        captureOutputFrame(d, outputs_, channels, frame);
        ASSERT_EQ(frame.channels, channels);
        for (int32_t c = 1; c <= channels; ++c) {
            // 64 bits wide, so the subtraction for the expected value cannot overflow before it is
            // clamped.
            const int64_t level = d.dmxLevels[c];
            const int64_t expected
                = d.channelInvert[c] ? std::clamp<int64_t>(255 - level, INT32_MIN, INT32_MAX) : level;
            // The frame counts from 0 and the desk from 1.
            ASSERT_EQ(frame.levels[size_t(c - 1)], expected) << "channel " << c;
        }
    }
}

TEST_F(OutputStepUnitTest, EveryTickSendsAFrameAndOnlyAChangeMakesNewLevels)
{
    // One tick per entry: what changed on the desk before it (nothing, a level, an invert
    // flag, the channel count, a level set back to what it was), and whether the step
    // counts new levels. Every tick still sends a frame to the interface and to Art-Net,
    // with the levels of now.
    enum class Change { None, Level, LevelBack, Invert, Channels };
    struct Tick {
        Change change;
        bool newLevels;
    };
    // Setting a level back counts as new, because the comparison is with the tick before and not
    // with the start.
    const std::vector<Tick> script {
        {Change::None, true}, // the first tick: nothing was sent before
        {Change::None, false},
        {Change::None, false},
        {Change::Level, true},
        {Change::None, false},
        {Change::LevelBack, true},
        {Change::None, false},
        {Change::Invert, true},
        {Change::None, false},
        {Change::Channels, true},
        {Change::None, false},
    };
    openInterfaces({1, 2});
    outputs_.artNetEnabled = true;
    DeskState &d = desk();
    d.dmxLevels[3] = 30;
    d.dmxLevels[515] = 50;
    OutputStep step;
    // Read before the first tick, so that this tick must already show a new version.
    uint64_t version = step.levelsVersion();
    for (size_t i = 0; i < script.size(); ++i) {
        SCOPED_TRACE("tick " + std::to_string(i));
        switch (script[i].change) {
        case Change::None:
            break;
        case Change::Level:
            d.dmxLevels[515] = 51;
            break;
        case Change::LevelBack:
            d.dmxLevels[515] = 50;
            break;
        case Change::Invert:
            // Channel 3 holds 30, so it goes out as 225 from here on.
            d.channelInvert[3] = !d.channelInvert[3];
            break;
        case Change::Channels:
            // Only the count shrinks and the levels stay as they are. The step still has to count
            // this as new, since the Art-Net data is now 512 long and the second interface changes
            // universe.
            d.channelCount = 512;
            break;
        }
        const size_t usbBefore = framesOf(0), flushesBefore = fakeArtNet().flushes.size();
        step.run(d, outputs_);
        // The version moves exactly on the ticks marked in the script, while the frame counts
        // below rise on all of them.
        EXPECT_EQ(step.levelsVersion() != version, script[i].newLevels);
        version = step.levelsVersion();
        ASSERT_EQ(framesOf(0), usbBefore + 1) << "a frame every tick";
        ASSERT_EQ(fakeArtNet().flushes.size(), flushesBefore + 1);
        const QByteArray u1 = fakePort().interface(0).frames().back();
        const QByteArray u2 = fakePort().interface(1).frames().back();
        const int32_t shown3 = d.channelInvert[3] ? 255 - 30 : 30;
        EXPECT_EQ(uint8_t(u1[2 + 3]), shown3);
        const auto artNet = test::FakeArtNetOutput::levels(fakeArtNet().flushes.back(), d.channelCount);
        EXPECT_EQ(fakeArtNet().flushes.back().data.size(), size_t(d.channelCount)) << "every channel";
        EXPECT_EQ(artNet[2], shown3);
        if (d.channelCount >= 515) {
            EXPECT_EQ(uint8_t(u2[2 + 3]), d.dmxLevels[515]);
            EXPECT_EQ(artNet[514], d.dmxLevels[515]);
        } else {
            // Universe 2 is no longer in use: that interface is lowered to universe 1.
            EXPECT_EQ(uint8_t(u2[2 + 3]), shown3);
        }
        EXPECT_EQ(d.previousDmxLevels, d.dmxLevels);
    }
}

TEST_F(OutputStepUnitTest, AChangeAfterIdleTicksGoesOutAtTheNextTick)
{
    // What an operator does on a desk that sat idle: a fader, a key, a MIDI message or a
    // playback start all end as a level in the tables before the next tick.
    openInterfaces({1});
    outputs_.artNetEnabled = true;
    DeskState &d = desk();
    d.dmxLevels[7] = 100;
    // Idle ticks with unchanged levels, so that a step which stopped looking for changes after a
    // while would show up below.
    ticks(30);
    const size_t usbBefore = framesOf(0), flushesBefore = fakeArtNet().flushes.size();
    EXPECT_EQ(uint8_t(fakePort().interface(0).frames().back()[2 + 7]), 100);

    // One change comes from an engine within the tick and one from outside it, and the same frame
    // has to carry both.
    engines_.onTick = [&] { d.dmxLevels[8] = 200; }; // a playback that starts in the tick
    d.dmxLevels[7] = 101; // a fader moved between ticks
    clock_.tick();
    ASSERT_EQ(framesOf(0), usbBefore + 1);
    ASSERT_EQ(fakeArtNet().flushes.size(), flushesBefore + 1);
    const QByteArray usb = fakePort().interface(0).frames().back();
    EXPECT_EQ(uint8_t(usb[2 + 7]), 101);
    EXPECT_EQ(uint8_t(usb[2 + 8]), 200);
    // Eight channels are enough to reach channels 7 and 8, at indexes 6 and 7.
    const auto artNet = test::FakeArtNetOutput::levels(fakeArtNet().flushes.back(), 8);
    EXPECT_EQ(artNet[6], 101);
    EXPECT_EQ(artNet[7], 200);
    // The callback refers to locals of this test, while the engine is a member of the fixture and
    // lives longer.
    engines_.onTick = nullptr;
}

} // namespace
} // namespace quill
