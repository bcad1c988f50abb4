// A MIDI input flooded at 50,000 messages a second for ten seconds, posted from a driver's
// thread of its own through the input's real hand-off into the desk's whole MIDI chain (the
// top bar, the receivers, the GO timer, the wing's faders), while the desk's output clock
// ticks on its own timer: no tick waits much past its interval, the memory stays where it
// was, the drops are told on the status line at most once a second, and after the flood the
// desk answers the next message at once.
//
// A check that the desk stays up under any input, not a speed target: the bounds are wide
// for a loaded machine. The longest interval and the memory are printed for the record.
#include "desk/frmPageSubmasters.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/OutputClock.h"
#include "masters/MIDIEngine.h"
#include "masters/frmTop.h"
#include "platform/Slider.h"
#include "platform/model/MidiDevices.h"
#include "platform/model/MidiHandOff.h"
#include "support/DeskFixture.h"
#include "support/FakeMidiDevices.h"
#include "support/ManualClock.h"
#include "support/Sanitizers.h"

#include <QEventLoop>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quill::test {
namespace {

using SteadyClock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kTickMs = OutputClock::kDesignIntervalMs;
constexpr int kMessagesPerMs = 50;
constexpr auto kFlood = std::chrono::seconds(10);

// The flood a broken device or a loop between two programs sends: the wing's faders, its
// fade-time knob and the grand master sweeping, its keys pressed and released, pitch wheels
// and clocks.
MidiMessage floodMessage(uint64_t i)
{
    const auto step = uint8_t((i / 8) % 128);
    switch (i % 8) {
    case 0:
        return {0xB0, 1, step}; // the grand master
    case 1:
        return {0xB0, 48, step}; // strip 1's fader
    case 2:
        return {0xB0, 53, uint8_t(127 - step)}; // strip 2's fader
    case 3:
        return {0xB0, 2, step}; // the fade-time knob
    case 4:
        return {0x90, uint8_t(step % 16), 127}; // a button key pressed
    case 5:
        return {0x90, uint8_t(step % 16), 0}; // and released
    case 6:
        return {uint8_t(0xE0 + step % 16), step, step}; // a pitch wheel
    default:
        return {0xF8, 0, 0}; // a timing clock
    }
}

// Every tick of the output clock, last in the tick: when it came, and the desk's time moved
// on with the real one so that the status line's once a second counts real seconds.
class TickRecorder final : public OutputClock::Listener {
public:
    explicit TickRecorder(ManualClock &clock)
        : clock_(clock)
    {
        ticks.reserve(2000);
    }
    void outputTick() override
    {
        const SteadyClock::time_point now = SteadyClock::now();
        if (!ticks.empty())
            clock_.advanceMs(std::chrono::duration_cast<milliseconds>(now - ticks.back()).count());
        ticks.push_back(now);
    }
    std::vector<SteadyClock::time_point> ticks;

private:
    ManualClock &clock_;
};

class MidiFloodTest : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        midi_ = installFakeMidiDevice(frmTop::kControlWing);
        frmTop::instance().initMidi();
        ASSERT_TRUE(frmTop::instance().QuillmoraControlWing);
    }
    void TearDown() override
    {
        outputClock().timer().stop();
        frmTop::instance().closeMIDI();
        DeskFixture::TearDown();
        installMidiDevices(nullptr);
    }
    FakeMidiDevices *midi_ = nullptr;
};

TEST_F(MidiFloodTest, FiftyThousandMessagesASecondForTenSecondsStopNeitherTheOutputNorTheMemory)
{
    QUILL_SKIP_MEMORY_FIGURES_UNDER_SANITIZER();
    // The strips work no group here: the flood is the input's, and a group's fader also
    // stores the page's settings (written behind, a write whose time is the disk's). The
    // grand master and the fade-time knob take every value the flood leaves them.
    frmPageSubmasters &subs = frmPageSubmasters::instance();
    subs.pageSubmasterCount = 0;
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    manager.setStatusCaption(QString());
    int overflowLines = 0;
    QObject::connect(&manager, &QWidget::windowTitleChanged, &manager, [&](const QString &title) {
        if (title.startsWith(QStringLiteral("MIDI input overflow: ")))
            ++overflowLines;
    });
    const int receivedBefore = frmTop::instance().midiMessagesReceived;

    OutputClock &output = outputClock();
    TickRecorder recorder(clock());
    output.addListener(OutputClock::Stage::EveryTick, &recorder);
    output.timer().setInterval(kTickMs);

    MidiHandOff &handOff = midi_->handOff(frmTop::kControlWing);
    QEventLoop loop;
    uint64_t posted = 0;
    const int64_t residentAtStart = residentBytes();
    ASSERT_GT(residentAtStart, 0);
    output.timer().start();
    // The driver posts in steps of a millisecond, as a driver's thread wakes for what came.
    std::thread driver([&] {
        const SteadyClock::time_point start = SteadyClock::now();
        for (auto step = milliseconds(0); step < kFlood; ++step) {
            std::this_thread::sleep_until(start + step);
            for (int k = 0; k < kMessagesPerMs; ++k)
                handOff.post(floodMessage(posted++));
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    driver.join();
    const int64_t residentAtEnd = residentBytes();
    output.removeListener(&recorder);

    std::vector<int64_t> intervals;
    for (size_t i = 1; i < recorder.ticks.size(); ++i)
        intervals.push_back(
            std::chrono::duration_cast<std::chrono::microseconds>(recorder.ticks[i] - recorder.ticks[i - 1])
                .count());
    ASSERT_FALSE(intervals.empty());
    const int64_t longestUs = *std::max_element(intervals.begin(), intervals.end());
    const int64_t growth = residentAtEnd - residentAtStart;
    const int received = frmTop::instance().midiMessagesReceived - receivedBefore;
    std::printf("flood: %llu messages posted, %d handed to the desk, %lld dropped; %zu ticks of %d ms, "
                "longest %.1f ms; resident %.1f MB at the start, %.1f MB at the end (%+.1f MB)\n",
        static_cast<unsigned long long>(posted), received, static_cast<long long>(midi_->droppedMessages),
        intervals.size() + 1, kTickMs, double(longestUs) / 1000.0, double(residentAtStart) / 1e6,
        double(residentAtEnd) / 1e6, double(growth) / 1e6);

    EXPECT_EQ(posted, uint64_t(kMessagesPerMs * (kFlood / milliseconds(1))));
    EXPECT_LT(longestUs, 4 * kTickMs * 1000) << "the output clock kept its interval";
    // A stall would have cost ticks; half of the ten seconds' worth will do on a loaded machine.
    EXPECT_GT(intervals.size(), size_t(kFlood / milliseconds(kTickMs) / 2));
    EXPECT_LT(growth, int64_t(20) * 1000 * 1000) << "the memory stayed where it was";
    EXPECT_LE(MIDIEngine::pendingGoCount(), MIDIEngine::kMaxPendingGo);
    if (midi_->droppedMessages > 0) {
        EXPECT_GE(overflowLines, 1) << "the drops were told";
    }
    EXPECT_LE(overflowLines, 12) << "at most once a second";
    EXPECT_TRUE(dialogs().messages().empty()) << "no box for a flood";

    // The flood is over: what still waits is handed over, and the next message acts at once.
    output.timer().stop();
    while (handOff.waiting() > 0)
        QCoreApplication::processEvents();
    midi_->sendFromDriver(frmTop::kControlWing, {MidiMessage {0xB0, 1, 64}});
    EXPECT_EQ(subs.sldrGrandMaster->Value(), 50);
}

} // namespace
} // namespace quill::test
