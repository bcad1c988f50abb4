// The MIDI input's hand-off from the driver's thread to the GUI thread: every message of a
// burst arrives, in order, on the GUI thread, one call each; nothing arrives after the
// hand-off is gone.
#include "platform/MidiHandOff.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace quill::test {
namespace {

TEST(MidiHandOffTest, ABurstFromAnotherThreadArrivesWholeInOrderOnTheGuiThread)
{
    QThread *gui = QThread::currentThread();
    std::vector<int> received;
    bool allOnGui = true;
    MidiHandOff handOff([&](const MidiMessage &m) {
        allOnGui = allOnGui && QThread::currentThread() == gui;
        received.push_back(m.data1 * 128 + m.data2);
    });
    constexpr int kMessages = 1000;
    // Key presses and releases as fast as a driver delivers them.
    std::thread driver([&] {
        for (int i = 0; i < kMessages; ++i)
            handOff.post(MidiMessage {0x90, uint8_t(i / 128), uint8_t(i % 128)});
    });
    driver.join();
    EXPECT_TRUE(received.empty()) << "nothing runs on the driver's thread";
    QCoreApplication::processEvents();
    ASSERT_EQ(received.size(), size_t(kMessages));
    for (int i = 0; i < kMessages; ++i)
        ASSERT_EQ(received[size_t(i)], i);
    EXPECT_TRUE(allOnGui);
}

TEST(MidiHandOffTest, MessagesStillOnTheirWayWhenTheInputClosesAreDropped)
{
    int received = 0;
    auto handOff = std::make_unique<MidiHandOff>([&](const MidiMessage &) { ++received; });
    std::thread driver([&] { handOff->post(MidiMessage {0x90, 60, 100}); });
    driver.join();
    handOff.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(received, 0);
}

} // namespace
} // namespace quill::test
