// The MIDI input's hand-off from the driver's thread to the GUI thread: every message of a
// burst arrives, in order, on the GUI thread, one call each, a few per turn of the event loop
// with the loop's other events in between; a flood is bounded (continuous values merged once
// many wait, the rest dropped and counted); nothing arrives after the hand-off is gone.
#include "platform/model/MidiHandOff.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace quill {

// Where a test fails: the status byte in hex, the data bytes in decimal.
void PrintTo(const MidiMessage &m, std::ostream *os)
{
    *os << std::hex << int(m.status) << ' ' << std::dec << int(m.data1) << ' ' << int(m.data2);
}

namespace test {
namespace {

using Messages = std::vector<MidiMessage>;

void postFromDriver(MidiHandOff &handOff, const Messages &messages)
{
    std::thread driver([&] {
        for (const MidiMessage &m : messages)
            handOff.post(m);
    });
    driver.join();
}

// The turns of the GUI thread, one at a time (a turn posted during a turn waits for the next
// call), until nothing waits.
int runTurns(const MidiHandOff &handOff)
{
    int turns = 0;
    while (handOff.waiting() > 0) {
        QCoreApplication::sendPostedEvents();
        ++turns;
    }
    return turns;
}

Messages notes(int count, uint8_t status = 0x90)
{
    Messages m;
    for (int i = 0; i < count; ++i)
        m.push_back({status, uint8_t((i / 128) % 128), uint8_t(i % 128)});
    return m;
}

TEST(MidiHandOffTest, ABurstFromAnotherThreadArrivesWholeInOrderOnTheGuiThread)
{
    QThread *gui = QThread::currentThread();
    Messages received;
    bool allOnGui = true;
    int64_t dropped = 0;
    MidiHandOff handOff(
        [&](const MidiMessage &m) {
            allOnGui = allOnGui && QThread::currentThread() == gui;
            received.push_back(m);
        },
        [&](int64_t count) { dropped += count; });
    // Key presses and releases as fast as a driver delivers them.
    const Messages burst = notes(1000);
    postFromDriver(handOff, burst);
    EXPECT_TRUE(received.empty()) << "nothing runs on the driver's thread";
    runTurns(handOff);
    EXPECT_EQ(received, burst);
    EXPECT_TRUE(allOnGui);
    EXPECT_EQ(dropped, 0);
}

TEST(MidiHandOffTest, EachTurnHandsOverAFewMessagesAndTheLoopsOtherEventsComeBetween)
{
    struct Case {
        const char *name;
        MidiHandOff::Limits limits;
        std::vector<int> afterEachTurn; // messages received so far
    };
    const std::vector<Case> cases {
        {"TenAtATime", {64, 1000, 10, std::chrono::seconds(10)}, {10, 20, 25}},
        // A turn whose time is up after its first message ends there.
        {"TimeUpAfterEachMessage", {64, 1000, 1000, std::chrono::microseconds(0)}, {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> log; // a message's number, or -1 for the loop's other event
        QObject other;
        MidiHandOff handOff([&](const MidiMessage &m) { log.push_back(m.data2); }, {}, c.limits);
        const int count = c.afterEachTurn.back();
        postFromDriver(handOff, notes(count));
        // Posted after the flood's turn: it runs after that turn, not after the whole flood.
        QMetaObject::invokeMethod(
            &other, [&] { log.push_back(-1); }, Qt::QueuedConnection);
        for (const int expected : c.afterEachTurn) {
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(std::count_if(log.begin(), log.end(), [](int n) { return n >= 0; }), expected);
        }
        EXPECT_EQ(handOff.waiting(), 0);
        ASSERT_EQ(log.size(), size_t(count) + 1);
        EXPECT_EQ(log[size_t(c.afterEachTurn.front())], -1);
        std::erase(log, -1);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(log[size_t(i)], i);
    }
}

TEST(MidiHandOffTest, PastTheBoundMessagesAreDroppedAndTheDropsToldOnTheGuiThread)
{
    QThread *gui = QThread::currentThread();
    Messages received;
    std::vector<int64_t> told;
    bool toldOnGui = true;
    MidiHandOff handOff([&](const MidiMessage &m) { received.push_back(m); },
        [&](int64_t count) {
            toldOnGui = toldOnGui && QThread::currentThread() == gui;
            told.push_back(count);
        },
        {8, 1000, 3, std::chrono::seconds(10)});
    const Messages flood = notes(20);
    postFromDriver(handOff, flood);
    EXPECT_EQ(handOff.waiting(), 8);
    EXPECT_GE(runTurns(handOff), 3) << "three messages a turn";
    EXPECT_EQ(received, Messages(flood.begin(), flood.begin() + 8)) << "the oldest are kept, in order";
    EXPECT_EQ(told, std::vector<int64_t>({12})) << "told once, in the turn after the drops";
    EXPECT_TRUE(toldOnGui);

    // With room again nothing more is dropped or told.
    received.clear();
    postFromDriver(handOff, notes(5));
    runTurns(handOff);
    EXPECT_EQ(received, notes(5));
    EXPECT_EQ(told.size(), 1u);
}

TEST(MidiHandOffTest, OnceManyWaitAContinuousValueReplacesItsOwnStillWaiting)
{
    // Four waiting start the merging; sixteen fill the queue.
    const MidiHandOff::Limits limits {16, 4, 1000, std::chrono::seconds(10)};
    const MidiMessage n1 {0x90, 1, 100}, n2 {0x90, 2, 100}, n3 {0x90, 3, 100}, n4 {0x90, 4, 100};
    const Messages four {n1, n2, n3, n4};
    const auto after4 = [&](Messages m) {
        m.insert(m.begin(), four.begin(), four.end());
        return m;
    };
    struct Case {
        const char *name;
        Messages posted;
        Messages received;
    };
    const std::vector<Case> cases {
        {"BelowTheMarkEveryValueKeepsItsPlace", {{0xB0, 7, 1}, {0xB0, 7, 2}, {0xB0, 7, 3}},
            {{0xB0, 7, 1}, {0xB0, 7, 2}, {0xB0, 7, 3}}},
        {"AControllerTakesTheFirstPlaceWithTheNewestValue",
            after4({{0xB0, 7, 10}, {0xB0, 7, 20}, {0x90, 5, 100}, {0xB0, 7, 30}}),
            after4({{0xB0, 7, 30}, {0x90, 5, 100}})},
        {"OtherChannelsAndControllersAreTheirOwn",
            after4({{0xB0, 7, 10}, {0xB1, 7, 11}, {0xB0, 8, 12}, {0xB1, 7, 21}, {0xB0, 8, 22}}),
            after4({{0xB0, 7, 10}, {0xB1, 7, 21}, {0xB0, 8, 22}})},
        {"PitchWheelBothBytes", after4({{0xE3, 0, 64}, {0xE3, 127, 127}, {0xE4, 1, 1}}),
            after4({{0xE3, 127, 127}, {0xE4, 1, 1}})},
        {"KeyAndChannelPressure",
            after4({{0xA0, 60, 1}, {0xD0, 5, 0}, {0xA0, 61, 2}, {0xA0, 60, 3}, {0xD0, 6, 0}}),
            after4({{0xA0, 60, 3}, {0xD0, 6, 0}, {0xA0, 61, 2}})},
        {"NotesProgramsAndClocksKeepEveryMessage",
            after4({{0x90, 60, 100}, {0x90, 60, 100}, {0x80, 60, 0}, {0x80, 60, 0}, {0xC0, 3, 0},
                {0xC0, 3, 0}, {0xF8, 0, 0}, {0xF8, 0, 0}}),
            after4({{0x90, 60, 100}, {0x90, 60, 100}, {0x80, 60, 0}, {0x80, 60, 0}, {0xC0, 3, 0},
                {0xC0, 3, 0}, {0xF8, 0, 0}, {0xF8, 0, 0}})},
        // All notes off, all sound off and the like are events in their place.
        {"ChannelModeControllersAreNeverMerged",
            after4({{0xB0, 123, 0}, {0x90, 9, 100}, {0xB0, 123, 0}, {0xB0, 120, 0}, {0xB0, 120, 0}}),
            after4({{0xB0, 123, 0}, {0x90, 9, 100}, {0xB0, 123, 0}, {0xB0, 120, 0}, {0xB0, 120, 0}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Messages received;
        MidiHandOff handOff([&](const MidiMessage &m) { received.push_back(m); }, {}, limits);
        postFromDriver(handOff, c.posted);
        runTurns(handOff);
        EXPECT_EQ(received, c.received);
    }
}

TEST(MidiHandOffTest, AValueAlreadyHandedOverIsNotReplacedAndAFullQueueStillMerges)
{
    Messages received;
    int64_t dropped = 0;
    MidiHandOff handOff([&](const MidiMessage &m) { received.push_back(m); },
        [&](int64_t count) { dropped += count; }, {4, 1, 1, std::chrono::seconds(10)});
    // Full: two notes, a controller and a note; from one waiting on, values merge.
    postFromDriver(handOff, {{0x90, 1, 1}, {0x90, 2, 1}, {0xB0, 7, 10}, {0x90, 3, 1}});
    // The controller's newer value still finds room in its place; the note finds none.
    postFromDriver(handOff, {{0xB0, 7, 20}, {0x90, 4, 1}});
    QCoreApplication::sendPostedEvents(); // note 1
    QCoreApplication::sendPostedEvents(); // note 2
    QCoreApplication::sendPostedEvents(); // the controller at 20
    // Handed over: the next value queues anew, behind note 3, though one still waits.
    postFromDriver(handOff, {{0xB0, 7, 30}});
    runTurns(handOff);
    EXPECT_EQ(received, Messages({{0x90, 1, 1}, {0x90, 2, 1}, {0xB0, 7, 20}, {0x90, 3, 1}, {0xB0, 7, 30}}));
    EXPECT_EQ(dropped, 1);
}

TEST(MidiHandOffTest, NothingArrivesAfterTheHandOffIsGone)
{
    struct Case {
        const char *name;
        int closeOn; // the receiver closes the input at this call; 0: the test closes it first
    };
    for (const Case &c : {Case {"MessagesStillOnTheirWayWhenTheInputCloses", 0},
             Case {"AReceiverThatClosesTheInputMidTurn", 3}}) {
        SCOPED_TRACE(c.name);
        int received = 0;
        int told = 0;
        std::unique_ptr<MidiHandOff> handOff;
        handOff = std::make_unique<MidiHandOff>(
            [&](const MidiMessage &) {
                if (++received == c.closeOn)
                    handOff.reset();
            },
            [&](int64_t) { ++told; }, MidiHandOff::Limits {5, 100, 100, std::chrono::seconds(10)});
        postFromDriver(*handOff, notes(8)); // three of them dropped
        if (c.closeOn == 0)
            handOff.reset();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(received, c.closeOn);
        EXPECT_EQ(told, 0) << "not even the drops";
    }
}

} // namespace
} // namespace test
} // namespace quill
