// The output step through the output tick: USB-DMX frames on fake interfaces (universe
// per interface, invert), Art-Net by a recording output and by real ArtDmx packets on
// 127.0.0.1, the previous levels, and the USB output taken down from inside the step.
#include "engine/model/OutputStep.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/miscGlobalFunctions.h"
#include "engine/ArtNetControl.h"
#include "engine/InterfaceSearch.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/clsBrevaneDongle.h"
#include "platform/UdpArtNetOutput.h"
#include "platform/model/ArtNetOutput.h"
#include "platform/model/DmxPort.h"
#include "programming/Main.h"
#include "support/DeskFixture.h"
#include "support/FakeArtNetOutput.h"
#include "support/FakeDmxPort.h"

#include <QHostAddress>
#include <QUdpSocket>
#include <map>

namespace quill {
namespace {

// Drives the real output step through the playback manager's timer tick, with the hardware
// replaced by fakes. Tests that need Art-Net install their own output; the USB port is always the
// fake one.
class OutputStepTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        // The raw pointer is taken before the move, because ownership goes to the installed port.
        // port_ is therefore only a view and must not be used after TearDown.
        auto port = std::make_unique<test::FakeDmxPort>();
        port_ = port.get();
        installDmxPort(std::move(port));
    }
    void TearDown() override
    {
        // The interfaces go first, while the fake port they were opened on is still installed.
        // currentDmxClass is a plain pointer that can refer to an entry of the collection, so it
        // is reset in the same breath.
        Main::instance().dmxDongleCollection().clear();
        Main::instance().currentDmxClass() = nullptr;
        DeskFixture::TearDown();
        installDmxPort(nullptr);
        installArtNetOutput(nullptr);
    }

    // Sizes the level tables. Call it before touching levels or invert flags of higher channels,
    // since the tests index these directly by channel number.
    void useChannels(int32_t channels) { tables::redimForMoreUniverses(desk(), channels); }

    // Opens one fake interface per universe given, in that order, as the search would.
    void openInterfaces(const std::vector<int32_t> &universes)
    {
        Main &panel = Main::instance();
        for (size_t i = 0; i < universes.size(); ++i) {
            // The port must know an interface before openPort can find it; the i-th one added here
            // is opened as number i, so a test can use the same index for the port, the collection
            // and its own universe list.
            port_->addInterface();
            auto iface = std::make_unique<clsBrevaneDongle>();
            ASSERT_EQ(iface->openPort(int32_t(i)), FT_OK);
            // The universe is stored as given, even when it is out of range, so that the step
            // itself has to bring it into range.
            iface->myUniverseNumber = universes[i];
            panel.dmxDongleCollection().push_back(std::move(iface));
        }
        panel.DMXDongle() = true;
    }

    // What an interface must receive for desk universe u.
    QByteArray expectedFrame(int32_t universe) const
    {
        // The length is explicit because the header contains a zero byte. Slot s of the universe
        // ends up at index s + 2, so slot 1 is at index 3.
        QByteArray frame("\x02\x00\x02", 3);
        const DeskState &d = desk();
        for (int s = 1; s <= 512; ++s) {
            // Desk channels are 1-based and run on across universes: universe 2, slot 1 is 512 + 1
            // = 513.
            const int c = (universe - 1) * 512 + s;
            int v = d.channelInvert[c] ? 255 - d.dmxLevels[c] : d.dmxLevels[c];
            // A result outside 1 to 255 becomes 0 here, so a level of 510 would be expected dark
            // on USB, whereas the Art-Net tests expect it as 255.
            frame.append(char(v >= 1 && v <= 255 ? v : 0));
        }
        return frame;
    }

    // Returns a reference to an object owned by the installed output; it stays valid until another
    // output, or nullptr, is installed. Art-Net is switched on by the flag alone, without
    // startArtNet.
    test::FakeArtNetOutput &installFakeArtNet()
    {
        auto out = std::make_unique<test::FakeArtNetOutput>();
        auto &ref = *out;
        installArtNetOutput(std::move(out));
        Main::instance().artNetEnabled() = true;
        return ref;
    }

    frmPlayBackManager &manager() { return frmPlayBackManager::instance(); }
    test::FakeDmxPort *port_ = nullptr;
};

TEST(OutputStepUniverse, LoweredToTheHighestUniverseInUse)
{
    struct Case {
        int32_t universe, channels, sent;
    };
    // The upper limit is channels / 512, so 32768 channels allow 64 universes. The lower limit of
    // 1 wins when there are no channels, and INT32_MAX must come down to 2 without overflowing on
    // the way.
    const std::vector<Case> cases = {
        {1, 512, 1},
        {2, 1024, 2},
        {3, 1024, 2},
        {0, 1024, 1},
        {-4, 1024, 1},
        {64, 32768, 64},
        {65, 32768, 64},
        {1, 0, 1},
        {INT32_MAX, 1024, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "universe " << c.universe << " of " << c.channels);
        EXPECT_EQ(OutputStep::universeInUse(c.universe, c.channels), c.sent);
    }
}

TEST_F(OutputStepTest, EveryInterfaceGetsItsUniverseOnEveryTick)
{
    useChannels(1024);
    // Interfaces set to universes 1, 2, 3 (lowered to 2), 0 (raised to 1) and 2 again.
    const std::vector<int32_t> universes {1, 2, 3, 0, 2};
    // The universe each interface is really served with, index for index with the list above.
    const std::vector<int32_t> sent {1, 2, 2, 1, 2};
    openInterfaces(universes);
    DeskState &d = desk();
    d.channelInvert[513] = true; // level 0: goes out as 255 on universe 2
    d.channelInvert[600] = true;
    d.dmxLevels[600] = 55;

    // The levels change on each tick, so a stale frame would not match, and the frame count must
    // grow by exactly one per interface.
    for (int tick = 1; tick <= 3; ++tick) {
        d.dmxLevels[1] = tick * 10;
        d.dmxLevels[512] = 255;
        d.dmxLevels[1024] = 200 + tick;
        manager().HiResTimer1_Timer();
        for (size_t i = 0; i < universes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "tick " << tick << ", interface " << i);
            const auto frames = port_->interface(int(i)).frames();
            ASSERT_EQ(frames.size(), size_t(tick));
            EXPECT_EQ(frames.back(), expectedFrame(sent[i]));
        }
    }
    const auto u1 = port_->interface(0).frames().back();
    const auto u2 = port_->interface(1).frames().back();
    EXPECT_EQ(uint8_t(u1[3]), 30) << "channel 1 unchanged";
    EXPECT_EQ(uint8_t(u2[3]), 255) << "channel 513 inverted";
    // Channel 600 is slot 88 of universe 2, so zero-based 87 after the 3 header bytes; 255 - 55
    // gives 200.
    EXPECT_EQ(uint8_t(u2[3 + 87]), 200) << "channel 600 inverted";
    // Serving the interfaces in turn leaves the current one pointing at the last.
    EXPECT_EQ(Main::instance().currentDmxClass(), Main::instance().dmxDongleCollection().back().get());
}

TEST_F(OutputStepTest, WithoutOutputsOnlyThePreviousLevelsAreKept)
{
    useChannels(1024);
    openInterfaces({1});
    // Cleared after openInterfaces, which sets it. The interface stays open, so the empty frame
    // list shows that the flag alone stops the output.
    Main::instance().DMXDongle() = false;
    auto &artNet = installFakeArtNet();
    Main::instance().artNetEnabled() = false;
    desk().dmxLevels[7] = 99;
    desk().dmxLevels[1024] = 3;
    manager().HiResTimer1_Timer();
    EXPECT_TRUE(port_->interface(0).frames().empty());
    EXPECT_TRUE(artNet.flushes.empty());
    // The copy is made even though nothing was sent.
    EXPECT_EQ(desk().previousDmxLevels, desk().dmxLevels);
}

TEST_F(OutputStepTest, ArtNetGetsEveryChannelThenOneFlush)
{
    struct Case {
        const char *name;
        int32_t level;
        bool invert;
        int32_t sent;
    };
    // Levels beyond a byte come from fades that overshoot; each is sent as the nearest
    // byte, and the channels after it still go out.
    const std::vector<Case> cases = {
        {"plain", 128, false, 128},
        {"inverted", 100, true, 155},
        {"inverted dark", 0, true, 255},
        {"above a byte", 510, false, 255},
        {"below zero", -3, false, 0},
        {"inverted above a byte", 510, true, 0},
        {"inverted below zero", -3, true, 255},
    };
    useChannels(1024);
    auto &artNet = installFakeArtNet();
    DeskState &d = desk();
    std::map<int32_t, int32_t> expected;
    // Steps of 3 from 500 give 500, 503, up to 518, so the cases lie on both sides of the universe
    // boundary at 512. The expected map is keyed by the zero-based slot, hence channel - 1.
    int32_t channel = 500;
    for (const Case &c : cases) {
        d.dmxLevels[channel] = c.level;
        d.channelInvert[channel] = c.invert;
        expected[channel - 1] = c.sent;
        channel += 3;
    }
    d.dmxLevels[1024] = 77;
    // The second tick runs with unchanged levels and must still hand over every channel and flush
    // again.
    manager().HiResTimer1_Timer();
    manager().HiResTimer1_Timer();

    ASSERT_EQ(artNet.flushes.size(), 2u);
    for (const auto &flush : artNet.flushes) {
        EXPECT_EQ(flush.flags, -1);
        ASSERT_EQ(flush.data.size(), 1024u) << "one slot per channel, in order";
        EXPECT_EQ(flush.data.front().first, 0);
        EXPECT_EQ(flush.data.back().first, 1023);
        const auto levels = test::FakeArtNetOutput::levels(flush, 1024);
        channel = 500;
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(levels[size_t(channel - 1)], expected[channel - 1]);
            channel += 3;
        }
        EXPECT_EQ(levels[1023], 77);
        EXPECT_EQ(levels[0], 0);
    }
}

TEST_F(OutputStepTest, AnInterfaceThatKeepsFailingLeavesTheOutputToTheOthers)
{
    useChannels(512);
    openInterfaces({1, 1});
    // Only the status query fails. Frames are still recorded for this interface, which is why its
    // count reaches 26 below.
    port_->interface(0).getStatusResult = FT_IO_ERROR;
    auto &artNet = installFakeArtNet();
    // The interface gives up on its 26th input/output error, inside the step.
    for (int tick = 1; tick <= 26; ++tick)
        manager().HiResTimer1_Timer();

    Main &panel = Main::instance();
    EXPECT_TRUE(panel.DMXDongle()) << "the second interface still works";
    // The entry becomes null instead of being erased, so the other interfaces keep their index and
    // code walking the collection has to skip nulls.
    ASSERT_EQ(panel.dmxDongleCollection().size(), 2u);
    EXPECT_EQ(panel.dmxDongleCollection()[0], nullptr) << "dropped once the step was over";
    EXPECT_NE(panel.currentDmxClass(), nullptr);
    EXPECT_EQ(
        manager().windowTitle(), QStringLiteral("Dmx to USB Interface Disconected, Please Check USB Cable"));
    EXPECT_EQ(port_->interface(1).frames().size(), 26u) << "the second interface is served on that tick";
    EXPECT_EQ(artNet.flushes.size(), 26u) << "Art-Net goes on";
    EXPECT_TRUE(interfaceSearchPending());

    // One more tick shows that the step copes with the null entry and still serves the second
    // interface.
    manager().HiResTimer1_Timer();
    EXPECT_EQ(port_->interface(0).frames().size(), 26u) << "no frame to the failed interface";
    EXPECT_EQ(port_->interface(1).frames().size(), 27u);
}

// ---- Art-Net on the network, received on 127.0.0.1 ----

struct ArtDmx {
    QByteArray bytes;
    int sequence() const { return uint8_t(bytes[12]); }
    // The universe is sent low byte first but the length high byte first. The uint8_t casts keep
    // bytes above 127 from turning negative.
    int universe() const { return uint8_t(bytes[14]) | (uint8_t(bytes[15]) << 8); }
    int length() const { return (uint8_t(bytes[16]) << 8) | uint8_t(bytes[17]); }
    // The levels start at byte 18, so slot 1 is 17 + 1.
    int slot(int s) const { return uint8_t(bytes[17 + s]); } // 1-based
};

// Takes what has already arrived and never waits, so it is called straight after a tick and relies
// on loopback delivery being done by then.
std::vector<ArtDmx> receiveAll(QUdpSocket &socket)
{
    std::vector<ArtDmx> packets;
    while (socket.hasPendingDatagrams()) {
        QByteArray datagram(int(socket.pendingDatagramSize()), '\0');
        socket.readDatagram(datagram.data(), datagram.size());
        packets.push_back({datagram});
    }
    return packets;
}

TEST_F(OutputStepTest, ArtDmxPacketsReachTheLoopbackPerUniverseWhenChangedOrEveryTickWhenAsked)
{
    QUdpSocket receiver;
    // Port 0 lets the system pick a free port, so the bind must come before the output is built
    // with that port number.
    ASSERT_TRUE(receiver.bind(QHostAddress(QHostAddress::LocalHost), 0));
    installArtNetOutput(std::make_unique<UdpArtNetOutput>(receiver.localPort()));
    miscGlobalFunctions::writeIniString(
        iniPath(), QStringLiteral("ArtNet"), QStringLiteral("Destination"), QStringLiteral("127.0.0.1"));

    useChannels(1024);
    DeskState &d = desk();
    d.dmxLevels[1] = 10;
    d.dmxLevels[2] = 510;
    d.dmxLevels[3] = -3;
    d.dmxLevels[4] = 40;
    d.channelInvert[513] = true;
    d.dmxLevels[1024] = 250;

    struct Case {
        const char *keepAlive; // quillmora.ini [ArtNet] "Keep Alive", nullptr: unset
        bool everyTick;
    };
    // The unset case has to run first, because the value written for the second one stays in the
    // ini file.
    for (const Case c : {Case {nullptr, false}, Case {"0", true}}) {
        SCOPED_TRACE(c.keepAlive ? c.keepAlive : "unset");
        if (c.keepAlive)
            miscGlobalFunctions::writeIniString(iniPath(), QStringLiteral("ArtNet"),
                QStringLiteral("Keep Alive"), QString::fromLatin1(c.keepAlive));
        dialogs().ok();
        ASSERT_TRUE(startArtNet());
        // The first pass leaves this channel at 77; back at 0, the fourth tick is a real change
        // again.
        d.dmxLevels[600] = 0;
        // Fresh for each start, so no sequence order is demanded between the two runs.
        std::map<int, int> lastSequence;
        for (int tick = 1; tick <= 4; ++tick) {
            SCOPED_TRACE(testing::Message() << "tick " << tick);
            // The fourth tick moves one channel of desk universe 2.
            if (tick == 4)
                d.dmxLevels[600] = 77;
            manager().HiResTimer1_Timer();
            const auto packets = receiveAll(receiver);
            // Unchanged levels go out again only a keep-alive later (a second), unless
            // the setting asks for every tick.
            const size_t expected = tick == 1 || c.everyTick ? 2 : tick == 4 ? 1 : 0;
            ASSERT_EQ(packets.size(), expected);
            for (const ArtDmx &p : packets) {
                ASSERT_EQ(p.bytes.size(), UdpArtNetOutput::kHeaderSize + 512);
                EXPECT_EQ(p.bytes.left(8), QByteArray("Art-Net\0", 8));
                EXPECT_EQ(uint8_t(p.bytes[8]), 0x00);
                EXPECT_EQ(uint8_t(p.bytes[9]), 0x50);
                EXPECT_EQ(uint8_t(p.bytes[11]), 14);
                EXPECT_EQ(p.length(), 512);
                // A strict increase can be asked for because a universe gets at most four packets
                // per run, too few for the one-byte sequence to wrap from a low start.
                if (lastSequence.count(p.universe())) {
                    EXPECT_GT(p.sequence(), lastSequence[p.universe()]);
                }
                lastSequence[p.universe()] = p.sequence();
            }
            if (expected == 2) {
                EXPECT_EQ(packets[0].universe(), 0);
                EXPECT_EQ(packets[1].universe(), 1);
                EXPECT_EQ(packets[0].slot(1), 10);
                EXPECT_EQ(packets[0].slot(2), 255);
                EXPECT_EQ(packets[0].slot(3), 0);
                EXPECT_EQ(packets[0].slot(4), 40) << "the channels after a bad level still go out";
            }
            // The last packet is desk universe 2 in both cases: after universe 1 when two were
            // sent, or alone on the fourth tick, since channel 600 belongs to it. On the wire it
            // is number 1, counted from zero.
            if (expected > 0) {
                const ArtDmx &second = packets.back();
                EXPECT_EQ(second.universe(), 1);
                EXPECT_EQ(second.slot(1), 255);
                EXPECT_EQ(second.slot(512), 250);
                EXPECT_EQ(second.slot(600 - 512), tick == 4 ? 77 : 0);
            }
        }
        // Stopping must silence the next tick even in the every-tick setting, and it lets the next
        // pass start Art-Net anew with its own settings.
        stopArtNet();
        EXPECT_FALSE(Main::instance().artNetEnabled());
        manager().HiResTimer1_Timer();
        EXPECT_TRUE(receiveAll(receiver).empty());
    }
}

} // namespace
} // namespace quill
