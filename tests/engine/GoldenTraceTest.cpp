// Playback scenarios end to end, pinned as golden frame traces: a sequence file written
// with the sequence codec, loaded and started through the main window, run by the output
// clock's tick, and every level the USB-DMX interfaces and Art-Net received on every tick
// compared with tests/golden/engine/. The desk is driven only through the operations an
// operator or another window uses, so the traces hold whatever the engine looks like inside.
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/frmPageSubmasters.h"
#include "engine/ArtNetControl.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/PatchFixtures.h"
#include "platform/Slider.h"
#include "platform/UdpArtNetOutput.h"
#include "platform/model/ArtNetOutput.h"
#include "platform/model/DmxPort.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "support/FakeArtNetOutput.h"
#include "support/FakeDmxPort.h"
#include "support/FrameTraceRecorder.h"
#include "support/Golden.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QUdpSocket>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quill::test {
namespace {

const QString kLoopback = QStringLiteral("127.0.0.1");

// The Art-Net lines of a trace, as text gtest prints readably on a mismatch.
std::vector<std::string> artNetLines(const QByteArray &trace)
{
    std::vector<std::string> lines;
    for (const QByteArray &line : trace.split('\n')) {
        if (line.contains(" artnet "))
            lines.push_back(line.toStdString());
    }
    return lines;
}

// One step of a sequence written for a case. Times in seconds; at the desk's 50 ms tick
// every time used here is a whole number of ticks (0.05 s = 1 tick).
struct TraceStep {
    std::vector<std::pair<int, int>> levels {}; // (channel, level); channels not named are 0
    float fadeUp = 0.1f;
    float fadeDown = 0.1f;
    float delayUp = 0;
    float delayDown = 0;
    float follow = 0;
    bool waitForGo = false;
};

struct TraceSequence {
    int universes = 1;
    std::vector<TraceStep> steps {};
    // The sequence starts and fades out with a fade from the current output.
    bool fadeFromCurrent = false;
    float fadeFromCurrentUp = 0;
    QString fadeFromCurrentDown {};
};

class GoldenTraceTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        QDir().mkpath(programFolder() + QStringLiteral("/Sequences/Traces"));
        auto port = std::make_unique<FakeDmxPort>();
        port_ = port.get();
        installDmxPort(std::move(port));
        // Art-Net goes nowhere but to this machine, even from a fake.
        miscGlobalFunctions::writeIniString(
            iniFilePath(), QStringLiteral("ArtNet"), QStringLiteral("Destination"), kLoopback);
    }

    void TearDown() override
    {
        PlaybackFixture::TearDown();
        installDmxPort(nullptr);
        installArtNetOutput(nullptr);
    }

    // The outputs of a case: one USB-DMX interface per universe, found by the operator's
    // interface search, and Art-Net started as the desk starts it, to the Art-Net fake
    // unless the case installed an output of its own.
    void connectOutputs(int universes, bool artNetFake = true)
    {
        useChannels(universes * 512);
        for (int u = 1; u <= universes; ++u)
            port_->addInterface().userArea = QByteArray::number(u).leftJustified(16, '\0');
        Main::instance().clkBrevaneDmxDongle_Click();
        // The search starts the output clock; the case ticks it by hand.
        frmPlayBackManager::instance().HiResTimer1.stop();
        if (artNetFake) {
            auto artNet = std::make_unique<FakeArtNetOutput>();
            artNet_ = artNet.get();
            installArtNetOutput(std::move(artNet));
        }
        dialogs().ok();
        ASSERT_TRUE(startArtNet());
    }

    void startTrace(const QString &title, int slotCount, int universes)
    {
        trace_.emplace(title, slotCount);
        for (int u = 1; u <= universes; ++u)
            trace_->watchUsb(port_->interface(u - 1), u);
        if (artNet_)
            trace_->watchArtNet(*artNet_);
    }

    // n output ticks, each traced.
    void tick(int n = 1)
    {
        auto &manager = frmPlayBackManager::instance();
        // A tick of the running clock would slip into the trace unnumbered.
        EXPECT_FALSE(manager.HiResTimer1.isActive());
        for (int i = 0; i < n; ++i) {
            manager.HiResTimer1_Timer();
            trace_->capture();
            if (afterTick_)
                afterTick_(*trace_);
        }
    }

    void note(const QString &text) { trace_->note(text); }

    ::testing::AssertionResult matchesTrace(const QString &name)
    {
        return matchesGolden(QStringLiteral("engine/") + name + QStringLiteral(".trace"), trace_->text());
    }

    // Fixtures patched through the patch dialog's own operation, on universe 1.
    void patch(const QString &profile, const QStringList &attributes, int start, int count)
    {
        const patch::PatchResult r
            = patchFixturesOf(dialogs(), profile, attributes, start, count, patch::deskPatchHooks());
        ASSERT_EQ(r.end, patch::PatchEnd::Patched) << profile.toStdString();
    }

    QString writeSequence(const QString &name, const TraceSequence &sequence)
    {
        SequenceFile f;
        f.universeCount = sequence.universes;
        f.useSequenceFadeTime = true;
        f.useMotionfade = true;
        f.homePlayback = QStringLiteral("0");
        f.triggerText = QStringLiteral("1"); // Auto Trigger
        f.ownedChannels = QByteArray(sequence.universes * 512, '\0');
        f.fadeFromCurrentScene = sequence.fadeFromCurrent;
        f.fadeFromCurrentFadeUpTime = sequence.fadeFromCurrentUp;
        f.fadeFromCurrentFadeDownText = sequence.fadeFromCurrentDown;
        for (const TraceStep &in : sequence.steps) {
            SequenceStep s;
            s.levels = QByteArray(sequence.universes * 512, '\0');
            for (const auto &[channel, level] : in.levels)
                s.levels[channel - 1] = char(level);
            s.fadeUpTime = in.fadeUp;
            s.fadeDownTime = in.fadeDown;
            s.delayUpTime = in.delayUp;
            s.delayDownTime = in.delayDown;
            s.followTime = in.follow;
            s.waitForGo = in.waitForGo;
            f.steps.push_back(s);
        }
        const QString path
            = programFolder() + QStringLiteral("/Sequences/Traces/") + name + QStringLiteral(".QSQ");
        EXPECT_TRUE(writeSequenceFile(path, f));
        return path;
    }

    // A hidden playback with this number, as the desk reserves one.
    frmPlayBackControl &playback(int32_t number)
    {
        auto &manager = frmPlayBackManager::instance();
        if (!manager.playbackWithNumber(number))
            manager.clkAddPlaybackControl(number, false, false, false);
        frmPlayBackControl *p = manager.playbackWithNumber(number);
        EXPECT_NE(p, nullptr);
        return *p;
    }

    // Loads the file into the playback and starts it, as a desk button or the panel does:
    // the start fades from the current output (a cut, unless the file asks for a timed
    // fade) and plays at the given dimmer.
    void load(int32_t number, const QString &path, int32_t dimmer = 100)
    {
        playback(number);
        int32_t doc = number;
        ASSERT_EQ(frmPlayBackManager::instance().loadSequenceInDoc(doc, path, false, false, dimmer), number);
    }

    // Case (a), also played with the real Art-Net sender.
    void playTwoStepCrossfade()
    {
        patch(QStringLiteral("Dimmer"), {QStringLiteral("dimmer")}, 1, 8);
        // Step 1 leaves with a 4-tick fade-down and an 8-tick fade-up; step 2 comes back
        // in 2 ticks either way. Channel 3 holds 100 in both steps.
        const QString path = writeSequence(QStringLiteral("Crossfade"),
            {.steps = {
                 {.levels = {{1, 200}, {3, 100}}, .fadeUp = 0.4f, .fadeDown = 0.2f},
                 {.levels = {{2, 255}, {3, 100}}, .fadeUp = 0.1f, .fadeDown = 0.1f},
             }});
        startTrace(QStringLiteral("two-step crossfade"), 4, 1);
        note(QStringLiteral("Crossfade loaded into playback 1 and started"));
        load(1, path);
        tick(16);
    }

    FakeDmxPort *port_ = nullptr;
    FakeArtNetOutput *artNet_ = nullptr;
    std::optional<FrameTraceRecorder> trace_;
    // Runs after each traced tick: a case that receives real packets adds their lines.
    std::function<void(FrameTraceRecorder &)> afterTick_;
};

// (a) The load cuts from the dark stage to step 1 on the first tick; the crossfade to
// step 2 moves channel 1 down in 4 ticks (50 a tick) and channel 2 up in 8 (31.875 a
// tick, written as its whole part: 1f 3f 5f 7f ...), channel 3 stays; step 2 is current
// on the tick the slower fade ends, and the cuelist wraps back to step 1 in 2 ticks.
TEST_F(GoldenTraceTest, TwoStepCrossfade)
{
    connectOutputs(1);
    playTwoStepCrossfade();
    EXPECT_TRUE(matchesTrace(QStringLiteral("crossfade")));
}

// (b) Step 1 holds for its follow time (2 ticks), then channel 1 waits 1 tick of
// delay-down and fades down in 4, channel 2 waits 5 ticks of delay-up and fades up in
// 2. Step 2 waits for GO: the output holds until GO, then it fades on to step 3.
TEST_F(GoldenTraceTest, DelayAndFollow)
{
    connectOutputs(1);
    patch(QStringLiteral("Dimmer"), {QStringLiteral("dimmer")}, 1, 8);
    const QString path = writeSequence(QStringLiteral("Timed"),
        {.steps = {
             {.levels = {{1, 255}, {3, 60}},
                 .fadeUp = 0.1f,
                 .fadeDown = 0.2f,
                 .delayUp = 0.25f,
                 .delayDown = 0.05f,
                 .follow = 0.1f},
             {.levels = {{2, 200}, {3, 60}}, .fadeUp = 0.1f, .fadeDown = 0.1f, .waitForGo = true},
             {.levels = {{1, 100}, {2, 100}}, .fadeUp = 0.1f, .fadeDown = 0.1f},
         }});
    startTrace(QStringLiteral("delay and follow"), 4, 1);
    note(QStringLiteral("Timed loaded into playback 1 and started"));
    load(1, path);
    tick(13);
    note(QStringLiteral("GO on playback 1"));
    playback(1).cmdGo_Click();
    tick(4);
    EXPECT_TRUE(matchesTrace(QStringLiteral("delay-and-follow")));
}

// (c) Playback 1 holds channels 1 and 3. Playback 2, of the same priority, takes channels
// 1 and 2 and fades in from the live output (its file asks for a 2-tick fade from the
// current output). Faded out, it borrows its current step, fills the slot after its last
// step with what the other playbacks hold (channel 1 at 200, nothing for channel 2) and
// fades there in 4 ticks, without its dimmer. Then it clears and puts what it owned to
// rest: channel 1 goes dark too, since playback 1 gave it up when playback 2 took it.
TEST_F(GoldenTraceTest, FadeOutWithABorrowedStep)
{
    connectOutputs(1);
    patch(QStringLiteral("Dimmer"), {QStringLiteral("dimmer")}, 1, 8);
    const QString background
        = writeSequence(QStringLiteral("Background"), {.steps = {{.levels = {{1, 200}, {3, 80}}}}});
    const QString scene = writeSequence(QStringLiteral("Scene"),
        {.steps = {{.levels = {{1, 100}, {2, 255}}}},
            .fadeFromCurrent = true,
            .fadeFromCurrentUp = 0.1f,
            .fadeFromCurrentDown = QStringLiteral("0.2")});
    startTrace(QStringLiteral("fade out with a borrowed step"), 4, 1);
    note(QStringLiteral("Background loaded into playback 1 and started"));
    load(1, background);
    tick(2);
    note(QStringLiteral("Scene loaded into playback 2: a fade from the current output"));
    load(2, scene);
    tick(4);
    note(QStringLiteral("playback 2 fades out"));
    frmPlayBackManager::instance().fadeOutSequence(2);
    tick(7);
    EXPECT_TRUE(matchesTrace(QStringLiteral("fade-out-borrowed-step")));
}

// (d) Playback 2 at priority 8 holds channels 2 and 3 and 514; playback 1 at priority 3,
// loaded after it, takes only the channels nobody holds. Both chase, at their own speeds,
// and each channel follows its owner alone, on both universes.
TEST_F(GoldenTraceTest, TwoPlaybacksAtDifferentPriorities)
{
    connectOutputs(2);
    patch(QStringLiteral("Dimmer"), {QStringLiteral("dimmer")}, 1, 8);
    patchChannels(513, 520);
    const QString high = writeSequence(QStringLiteral("High"),
        {.universes = 2,
            .steps = {
                {.levels = {{2, 40}, {3, 240}, {514, 40}}, .fadeUp = 0.1f, .fadeDown = 0.1f},
                {.levels = {{2, 240}, {3, 40}, {514, 240}}, .fadeUp = 0.1f, .fadeDown = 0.1f},
            }});
    const QString low = writeSequence(QStringLiteral("Low"),
        {.universes = 2,
            .steps = {
                {.levels = {{1, 200}, {2, 200}, {3, 200}, {4, 200}, {513, 200}, {514, 200}},
                    .fadeUp = 0.2f,
                    .fadeDown = 0.2f},
                {.levels = {{1, 0}, {2, 0}, {3, 0}, {4, 100}, {513, 0}, {514, 0}},
                    .fadeUp = 0.2f,
                    .fadeDown = 0.2f},
            }});
    auto &manager = frmPlayBackManager::instance();
    playback(1);
    playback(2);
    manager.setPlaybackPriority(1, 3, false);
    manager.setPlaybackPriority(2, 8, false);
    startTrace(QStringLiteral("two playbacks at different priorities"), 4, 2);
    note(QStringLiteral("High loaded into playback 2 (priority 8), then Low into playback 1 (priority 3)"));
    load(2, high);
    load(1, low);
    tick(10);
    EXPECT_TRUE(matchesTrace(QStringLiteral("two-priorities")));
}

// (e) A moving light (dimmer, pan, tilt) and an RGB par without a dimmer. At a playback
// dimmer of 50 % the dimmer and the par's colours are written at half, the pan and tilt
// unscaled; the grand master at 40 rescales the owned intensity channels at once (0.2 of
// the running level), and back at 100 the playback runs at its own 50 % again. Paused,
// the playback no longer writes, yet the grand master still rescales its dimmer channel
// and the colours of the par (a fixture without a dimmer) at once.
TEST_F(GoldenTraceTest, PlaybackDimmerAndGrandMaster)
{
    connectOutputs(1);
    patch(QStringLiteral("Spot"), {QStringLiteral("dimmer"), QStringLiteral("pan"), QStringLiteral("tilt")},
        1, 1);
    patch(QStringLiteral("Par"), {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")}, 4,
        1);
    const QString path = writeSequence(QStringLiteral("Look"),
        {.steps = {
             {.levels = {{1, 200}, {2, 100}, {3, 50}, {4, 255}, {6, 100}}, .fadeUp = 0.2f, .fadeDown = 0.2f},
             {.levels = {{1, 100}, {2, 200}, {3, 50}, {5, 200}, {6, 100}}, .fadeUp = 0.2f, .fadeDown = 0.2f},
         }});
    startTrace(QStringLiteral("playback dimmer and grand master"), 6, 1);
    note(QStringLiteral("Look loaded into playback 1 and started"));
    load(1, path);
    tick(1);
    note(QStringLiteral("playback 1's dimmer to 50"));
    playback(1).transport->sliderDimmer->scrollTo(50);
    tick(4);
    note(QStringLiteral("grand master to 40"));
    frmPageSubmasters::instance().sldrGrandMaster->scrollTo(40);
    tick(4);
    note(QStringLiteral("grand master to 100"));
    frmPageSubmasters::instance().sldrGrandMaster->scrollTo(100);
    tick(4);
    note(QStringLiteral("playback 1 paused on step 2, then the grand master to 50"));
    playback(1).transport->cmdPause_Click();
    tick(1);
    frmPageSubmasters::instance().sldrGrandMaster->scrollTo(50);
    tick(2);
    EXPECT_TRUE(matchesTrace(QStringLiteral("dimmer-and-grand-master")));
}

// (f) Two pars of four channels (dimmer, red, green, blue), all lit by playback 1. A
// playback at priority 10 whose sequence uses 2 of the first par's channels (50 %) takes
// that whole par, so its unused colours go dark; of the second par it uses 1 channel
// (25 %) and takes only that one.
TEST_F(GoldenTraceTest, PriorityTenTakesOverAFixture)
{
    connectOutputs(1);
    patch(QStringLiteral("Par"),
        {QStringLiteral("dimmer"), QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue")}, 1,
        2);
    const QString wash = writeSequence(QStringLiteral("Wash"),
        {.steps = {{.levels
             = {{1, 0x11}, {2, 0x22}, {3, 0x33}, {4, 0x44}, {5, 0x55}, {6, 0x66}, {7, 0x77}, {8, 0x88}}}}});
    const QString accent = writeSequence(QStringLiteral("Accent"),
        {.steps = {
             {.levels = {{1, 255}, {2, 255}, {5, 255}}, .fadeUp = 0.1f, .fadeDown = 0.1f},
             {.levels = {{1, 128}, {2, 0}, {5, 128}}, .fadeUp = 0.1f, .fadeDown = 0.1f},
         }});
    startTrace(QStringLiteral("priority-10 takeover"), 8, 1);
    note(QStringLiteral("Wash loaded into playback 1 and started"));
    load(1, wash);
    tick(2);
    note(QStringLiteral("playback 2 set to priority 10, Accent loaded into it and started"));
    playback(2);
    frmPlayBackManager::instance().setPlaybackPriority(2, 10, false);
    load(2, accent);
    tick(6);
    EXPECT_TRUE(matchesTrace(QStringLiteral("priority-10-takeover")));
}

// (g) A three-step chase of dimmers that loops: each step fades in 2 ticks, the middle
// one holds 2 ticks before it leaves, and channel 4 stays at 60 throughout. The cuelist without its
// window plays the same chase to the same Art-Net frames (PlaybackSetTest).
TEST_F(GoldenTraceTest, ThreeStepChaseLoops)
{
    connectOutputs(1);
    patch(QStringLiteral("Dimmer"), {QStringLiteral("dimmer")}, 1, 8);
    const QString path = writeSequence(QStringLiteral("Chase"),
        {.steps = {
             {.levels = {{1, 255}, {4, 60}}},
             {.levels = {{2, 255}, {4, 60}}, .follow = 0.1f},
             {.levels = {{3, 200}, {4, 60}}},
         }});
    startTrace(QStringLiteral("three-step chase"), 4, 1);
    note(QStringLiteral("Chase loaded into playback 1 and started"));
    load(1, path);
    tick(20);
    EXPECT_TRUE(matchesTrace(QStringLiteral("chase")));
}

// Case (a) again with the real Art-Net sender to 127.0.0.1: the ArtDmx packets a receiver
// on this machine gets carry, tick by tick, the levels of the golden trace's Art-Net
// lines. The receiver binds a port of its own, so that parallel test runs never meet on
// the Art-Net port. The comparison is made here rather than through a golden file of its
// own, so that the fake's trace and the wire can never be pinned apart.
TEST_F(GoldenTraceTest, TwoStepCrossfadeReachesALoopbackReceiverOverArtNet)
{
    QUdpSocket receiver;
    ASSERT_TRUE(receiver.bind(QHostAddress(kLoopback), 0));
    installArtNetOutput(std::make_unique<UdpArtNetOutput>(receiver.localPort()));
    connectOutputs(1, false);
    afterTick_ = [&receiver](FrameTraceRecorder &trace) {
        // The output step sends one packet per universe and tick; wait for it, but never
        // for long should it be lost (the trace then says so).
        if (!receiver.hasPendingDatagrams() && !receiver.waitForReadyRead(1000)) {
            trace.addNothing("artnet", 0);
            return;
        }
        while (receiver.hasPendingDatagrams()) {
            QByteArray d(receiver.pendingDatagramSize(), '\0');
            receiver.readDatagram(d.data(), d.size());
            if (d.size() < UdpArtNetOutput::kHeaderSize || !d.startsWith(QByteArray("Art-Net\0", 8)))
                continue;
            const int portAddress = uint8_t(d[15]) << 8 | uint8_t(d[14]);
            const int length = std::min<int>(
                uint8_t(d[16]) << 8 | uint8_t(d[17]), int(d.size()) - UdpArtNetOutput::kHeaderSize);
            // Pipe 0 goes to Art-Net universe 0: the desk's universe 1.
            trace.addLevels("artnet", portAddress + 1,
                reinterpret_cast<const uint8_t *>(d.constData()) + UdpArtNetOutput::kHeaderSize, length);
        }
    };
    playTwoStepCrossfade();

    QFile golden(QDir(qEnvironmentVariable("QUILL_TEST_GOLDEN_DIR"))
                     .filePath(QStringLiteral("engine/crossfade.trace")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    const std::vector<std::string> expected = artNetLines(golden.readAll());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(artNetLines(trace_->text()), expected);
}

} // namespace
} // namespace quill::test
