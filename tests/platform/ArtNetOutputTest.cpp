// Art-Net output: what arrives at a receiver on 127.0.0.1. No case sends anywhere else.
#include "platform/UdpArtNetOutput.h"
#include "support/FakeArtNetOutput.h"

#include <QHostAddress>
#include <QUdpSocket>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <vector>

using namespace quill;

namespace {

// Drives the UDP output against a real socket on the loopback interface and checks the bytes that
// arrive. The fixture binds a receiver first, then builds the output with that receiver's port and
// a clock the test moves by hand. A typical case sets slot levels, flushes with ArtNetReadWrite,
// waits for as many packets as the flush reported and compares their header and slots. Some cases
// then make sure nothing further comes. The last case leaves the fixture aside and goes through
// the globally installed output with a fake in its place.
const QString kLoopback = QStringLiteral("127.0.0.1");

// One received datagram, read by byte offset. The accessors check no bounds, so a test confirms
// the packet count, and where needed the size, before calling them. Each byte is cast to uint8_t
// because a plain char may be signed, and level 200 would then read as -56.
struct ArtDmx {
    QByteArray raw;
    int sequence() const { return uint8_t(raw[12]); }
    // Low byte first: bytes 4 and 1 give 1 << 8 | 4 = 260.
    int portAddress() const { return uint8_t(raw[15]) << 8 | uint8_t(raw[14]); }
    // High byte first, the opposite of the port address: bytes 0x02 and 0x00 give 512.
    int length() const { return uint8_t(raw[16]) << 8 | uint8_t(raw[17]); }
    int slot(int s) const { return uint8_t(raw[UdpArtNetOutput::kHeaderSize + s]); }
};

class ArtNetOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port. The bind has to come before the output is
        // built, since localPort() has no usable value until then.
        ASSERT_TRUE(receiver_.bind(QHostAddress(kLoopback), 0));
        // The lambda reads nowMs_ at each call, so a test moves the output's time by assigning the
        // member, without sleeping.
        output_ = std::make_unique<UdpArtNetOutput>(receiver_.localPort(), [this] { return nowMs_; });
        ASSERT_EQ(output_->ArtNetInit(kLoopback), kArtNetInitStarted);
        output_->ArtNetSetTxPipeUniverse(0, 0);
        output_->ArtNetClearDataBuffer(0);
    }

    // Every packet that arrives until count came or a second passed without one.
    std::vector<ArtDmx> receive(size_t count)
    {
        std::vector<ArtDmx> got;
        while (got.size() < count) {
            // The second of waiting applies to each wait, not to the whole call. Running out of
            // time returns what came so far, so callers compare the size themselves. With a count
            // of 0 the loop is never entered.
            if (!receiver_.hasPendingDatagrams() && !receiver_.waitForReadyRead(1000))
                break;
            // Drains everything already queued, so the result can hold more than count packets.
            // The exact size checks in the tests then catch a surplus packet.
            while (receiver_.hasPendingDatagrams()) {
                // Sized to the waiting datagram, because readDatagram discards whatever does not
                // fit the buffer.
                QByteArray d(receiver_.pendingDatagramSize(), '\0');
                receiver_.readDatagram(d.data(), d.size());
                got.push_back({d});
            }
        }
        return got;
    }

    // True when nothing more arrives; only used after a flush that sent nothing, which
    // returns at once, so the short wait is the only one.
    bool silent() { return !receiver_.hasPendingDatagrams() && !receiver_.waitForReadyRead(50); }

    // Desk universes count from 1 while slots form one flat range from 0: desk universe 3 starts
    // at slot 2 * 512 = 1024. Every slot is written, so the universe goes out at full length even
    // at level 0.
    void setUniverse(int deskUniverse, int level)
    {
        for (int s = 0; s < kArtNetUniverseSlots; ++s)
            output_->ArtNetSetTxData((deskUniverse - 1) * kArtNetUniverseSlots + s, level);
    }

    // Port addresses of the packets of one flush, in the order they arrived.
    std::vector<int> flushAddresses()
    {
        // The flush's own return value says how many packets to wait for. A flush that reports 0
        // reads nothing here, which is why a test that wants proof of silence calls silent() as
        // well.
        const int sent = output_->ArtNetReadWrite(-1);
        std::vector<int> addresses;
        for (const ArtDmx &p : receive(size_t(sent)))
            addresses.push_back(p.portAddress());
        EXPECT_EQ(int(addresses.size()), sent);
        return addresses;
    }

    QUdpSocket receiver_;
    // Starts well above 0 and stands still until a test changes it.
    int64_t nowMs_ = 100000;
    // Declared last and so destroyed first, while the clock value its lambda reads still exists.
    std::unique_ptr<UdpArtNetOutput> output_;
};

TEST_F(ArtNetOutputTest, PacketCarriesTheArtDmxHeaderAtItsOffsets)
{
    // Zeroing the whole universe first puts all 512 slots in use; the two levels set next mark
    // both ends of the block.
    setUniverse(1, 0);
    output_->ArtNetSetTxData(0, 17);
    output_->ArtNetSetTxData(511, 200);
    ASSERT_EQ(output_->ArtNetReadWrite(-1), 1);
    const auto got = receive(1);
    ASSERT_EQ(got.size(), 1u);
    const QByteArray &p = got[0].raw;
    ASSERT_EQ(p.size(), 18 + 512);
    // The size is passed explicitly because the identifier's closing zero byte is part of it;
    // without the size the array would end after 7 bytes.
    EXPECT_EQ(p.left(8), QByteArray("Art-Net\0", 8));
    EXPECT_EQ(uint8_t(p[8]), 0x00) << "OpCode low byte first";
    EXPECT_EQ(uint8_t(p[9]), 0x50);
    EXPECT_EQ(uint8_t(p[10]), 0) << "ProtVer high byte first";
    EXPECT_EQ(uint8_t(p[11]), 14);
    EXPECT_EQ(uint8_t(p[12]), 1) << "first sequence number";
    EXPECT_EQ(uint8_t(p[13]), 0) << "Physical";
    EXPECT_EQ(uint8_t(p[14]), 0) << "SubUni";
    EXPECT_EQ(uint8_t(p[15]), 0) << "Net";
    EXPECT_EQ(uint8_t(p[16]), 0x02) << "Length high byte first";
    EXPECT_EQ(uint8_t(p[17]), 0x00);
    EXPECT_EQ(got[0].slot(0), 17);
    EXPECT_EQ(got[0].slot(1), 0);
    EXPECT_EQ(got[0].slot(511), 200);
    EXPECT_EQ(output_->failedSends(), 0);
}

TEST_F(ArtNetOutputTest, DeskUniverseGoesOutOneLowerWithNetAndSubUniSplit)
{
    struct Case {
        int pipeZeroUniverse;
        int deskUniverse;
        int portAddress;
    };
    // The expected address is the pipe's base plus the desk universe minus 1. For the last case
    // 250 + 11 - 1 = 260, or 0x104: SubUni 4, Net 1.
    const Case cases[] = {
        {0, 1, 0}, {0, 2, 1}, {0, 17, 16}, // SubUni carries the sub-net in its high nibble
        {0, 64, 63}, // the last desk universe
        {250, 11, 260}, // crosses into Net 1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            testing::Message() << "pipe 0 at " << c.pipeZeroUniverse << ", desk universe " << c.deskUniverse);
        // Ending the output drops the levels of the case before. Otherwise that universe would
        // still be in use and the flush would report more than one packet.
        output_->ArtNetEnd();
        ASSERT_EQ(output_->ArtNetInit(kLoopback), kArtNetInitStarted);
        output_->ArtNetSetTxPipeUniverse(0, uint8_t(c.pipeZeroUniverse));
        setUniverse(c.deskUniverse, 9);
        ASSERT_EQ(output_->ArtNetReadWrite(-1), 1);
        const auto got = receive(1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].portAddress(), c.portAddress);
        EXPECT_EQ(uint8_t(got[0].raw[14]), c.portAddress & 0xFF);
        EXPECT_EQ(uint8_t(got[0].raw[15]), c.portAddress >> 8);
        EXPECT_EQ(got[0].slot(0), 9);
    }
}

TEST_F(ArtNetOutputTest, OnePacketPerUniverseInUseInOrder)
{
    // Set in reverse on purpose: the packets must follow the address order, not the order of the
    // calls.
    setUniverse(3, 30);
    setUniverse(1, 10);
    ASSERT_EQ(output_->ArtNetReadWrite(-1), 2);
    const auto got = receive(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].portAddress(), 0);
    EXPECT_EQ(got[0].slot(5), 10);
    EXPECT_EQ(got[1].portAddress(), 2);
    EXPECT_EQ(got[1].slot(5), 30);
    EXPECT_TRUE(silent()) << "universe 2 was never set and must not go out";
}

TEST_F(ArtNetOutputTest, SixteenUniversesOfOneFlushArriveWholeAndInOrder)
{
    // Every slot of every universe tells where it belongs, so a packet that carries
    // another universe's data, a part of one or the data of the flush before shows.
    constexpr int kUniverses = 16;
    // Flush 1, universe 2, slot 3 gives 101 + 14 + 3 = 118. With 3 flushes and 16 universes no two
    // blocks share a level at the same slot, so a swapped or stale block differs in every slot.
    auto levelOf
        = [](int flush, int universe, int slot) { return (flush * 101 + universe * 7 + slot) % 256; };
    for (int flush = 0; flush < 3; ++flush) {
        SCOPED_TRACE(testing::Message() << "flush " << flush);
        for (int u = 0; u < kUniverses; ++u) {
            for (int s = 0; s < kArtNetUniverseSlots; ++s)
                output_->ArtNetSetTxData(u * kArtNetUniverseSlots + s, levelOf(flush, u, s));
        }
        ASSERT_EQ(output_->ArtNetReadWrite(-1), kUniverses);
        const auto got = receive(kUniverses);
        ASSERT_EQ(int(got.size()), kUniverses);
        for (int u = 0; u < kUniverses; ++u) {
            const ArtDmx &p = got[size_t(u)];
            ASSERT_EQ(p.raw.size(), UdpArtNetOutput::kHeaderSize + kArtNetUniverseSlots) << "universe " << u;
            EXPECT_EQ(p.portAddress(), u);
            // Each universe goes out in each flush, so all of them stand at the same number.
            EXPECT_EQ(p.sequence(), flush + 1) << "universe " << u;
            EXPECT_EQ(p.length(), kArtNetUniverseSlots);
            // Mismatches are counted, so a bad packet reports one number and not up to 512
            // separate failures.
            int wrong = 0;
            for (int s = 0; s < kArtNetUniverseSlots; ++s)
                wrong += p.slot(s) == levelOf(flush, u, s) ? 0 : 1;
            EXPECT_EQ(wrong, 0) << "slots of universe " << u << " that carry another level";
        }
        EXPECT_TRUE(silent());
    }
    EXPECT_EQ(output_->failedSends(), 0);
    EXPECT_EQ(output_->sentPackets(), 3 * kUniverses);
}

TEST_F(ArtNetOutputTest, SequenceRisesPerUniverseAndWrapsPast255ToOne)
{
    std::vector<int> first, second;
    // Set once and never changed, yet sent in all 300 flushes: without a call to setKeepAliveMs an
    // unchanged universe still goes out at every flush.
    setUniverse(1, 1);
    for (int flush = 0; flush < 300; ++flush) {
        if (flush == 10)
            setUniverse(2, 2); // starts its own count
        const size_t expected = flush >= 10 ? 2 : 1;
        ASSERT_EQ(output_->ArtNetReadWrite(-1), int(expected));
        const auto got = receive(expected);
        ASSERT_EQ(got.size(), expected) << "flush " << flush;
        first.push_back(got[0].sequence());
        // Packets arrive in address order, so the second one belongs to desk universe 2.
        if (expected == 2)
            second.push_back(got[1].sequence());
    }
    for (size_t i = 0; i < first.size(); ++i) {
        // Flush 254 gives 254 % 255 + 1 = 255 and flush 255 gives 1.
        ASSERT_EQ(first[i], int(i % 255) + 1) << "flush " << i;
    }
    EXPECT_EQ(first[254], 255);
    EXPECT_EQ(first[255], 1) << "0 is never sent";
    // 290 packets, enough for this universe to wrap as well, ten flushes after the first one.
    for (size_t i = 0; i < second.size(); ++i) {
        ASSERT_EQ(second[i], int(i % 255) + 1) << "flush " << i + 10;
    }
}

TEST_F(ArtNetOutputTest, LevelsOutsideAByteAreClampedAndTheOutputGoesOn)
{
    struct Case {
        int level;
        int sent;
    };
    // The values tell clamping from cutting off the high bits: cut to a byte, 256 would become 0,
    // 510 would become 254 and -5 would become 251.
    const Case cases[]
        = {{-5, 0}, {INT_MIN, 0}, {0, 0}, {1, 1}, {255, 255}, {256, 255}, {510, 255}, {INT_MAX, 255}};
    for (int i = 0; i < int(std::size(cases)); ++i)
        output_->ArtNetSetTxData(i, cases[i].level);
    // Slots beyond the desk's 16-bit range are dropped, not written elsewhere.
    output_->ArtNetSetTxData(-1, 99);
    // The first index past the end; the last valid slot is one lower.
    output_->ArtNetSetTxData(kArtNetMaxSlots, 99);
    // A single packet also shows that the two dropped slots put no other universe in use.
    ASSERT_EQ(output_->ArtNetReadWrite(-1), 1);
    const auto got = receive(1);
    ASSERT_EQ(got.size(), 1u);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(got[0].slot(i), cases[i].sent) << "level " << cases[i].level;
    }
}

TEST_F(ArtNetOutputTest, LengthIsTheSlotsInUseRoundedUpToEven)
{
    struct Case {
        int highestSlot;
        int length;
    };
    // Slots count from 0, so highest slot 2 means three slots in use, padded to 4, while highest
    // slot 3 already makes an even 4.
    const Case cases[] = {{0, 2}, {1, 2}, {2, 4}, {3, 4}, {510, 512}, {511, 512}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "highest slot " << c.highestSlot);
        // Without the clear, the 77 of the previous case would remain and fail the check for zeros
        // below.
        output_->ArtNetClearDataBuffer(0);
        output_->ArtNetSetTxData(c.highestSlot, 77);
        ASSERT_EQ(output_->ArtNetReadWrite(-1), 1);
        const auto got = receive(1);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].length(), c.length);
        ASSERT_EQ(got[0].raw.size(), UdpArtNetOutput::kHeaderSize + c.length);
        EXPECT_EQ(got[0].slot(c.highestSlot), 77);
        // Everything else in the packet was cleared, the padding slot included.
        for (int s = 0; s < c.length; ++s) {
            if (s != c.highestSlot) {
                EXPECT_EQ(got[0].slot(s), 0) << "slot " << s;
            }
        }
    }
}

TEST_F(ArtNetOutputTest, ClearAndEndStopWhatTheyCover)
{
    setUniverse(1, 50);
    setUniverse(2, 60);
    output_->ArtNetClearDataBuffer(1); // Art-Net universe 1 is desk universe 2
    ASSERT_EQ(output_->ArtNetReadWrite(-1), 1);
    auto got = receive(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].portAddress(), 0);
    EXPECT_TRUE(silent());

    // Universe 1 still holds level 50 here, so the silence that follows comes from the end and not
    // from an empty buffer.
    output_->ArtNetEnd();
    EXPECT_FALSE(output_->isRunning());
    EXPECT_EQ(output_->ArtNetReadWrite(-1), 0);
    EXPECT_TRUE(silent());

    // A new start sends only what is set after it.
    ASSERT_EQ(output_->ArtNetInit(kLoopback), kArtNetInitStarted);
    output_->ArtNetSetTxData(kArtNetUniverseSlots + 3, 8);
    // One packet, not two: desk universe 1, in use until the end, did not survive it.
    ASSERT_EQ(output_->ArtNetReadWrite(-1), 1);
    got = receive(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].portAddress(), 1);
    EXPECT_EQ(got[0].slot(3), 8);
    EXPECT_EQ(got[0].slot(0), 0) << "levels from before the end are gone";
}

// Sends the same levels twice, once through the range call and once slot by slot, and requires
// identical packets. The single calls serve as the reference, so the test needs no expected bytes
// of its own.
TEST_F(ArtNetOutputTest, ARangeSendsWhatItsSlotsSetOneByOneSend)
{
    struct Case {
        const char *name;
        int firstSlot;
        int count;
    };
    // The levels start at firstSlot, not at slot 0. With first slot -3 the first three levels fall
    // away and slot 0 takes levels[3].
    const Case cases[] = {
        {"a whole desk of 16 universes", 0, 16 * kArtNetUniverseSlots},
        {"part of a universe", 5, 3},
        {"across a universe's end, its tail in use", 510, 5},
        {"from before slot 0", -3, 10},
        {"past the last slot", kArtNetMaxSlots - 4, 10},
        {"every slot", 0, kArtNetMaxSlots},
        {"empty", 7, 0},
    };
    // Levels beyond a byte and beyond 16 bits among them, clamped alike.
    const int32_t beyond[] = {300, -8, 40000, -40000, INT_MAX, INT_MIN};
    std::vector<int32_t> levels(size_t(kArtNetMaxSlots) + 16);
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i] = i % 5 == 3 ? beyond[i % std::size(beyond)] : int32_t(i * 37 % 256);
    auto clearAll = [&] {
        for (int u = 0; u < kArtNetMaxUniverses; ++u)
            output_->ArtNetClearDataBuffer(uint8_t(u));
    };
    // The packets of one flush, their sequence numbers left out.
    auto flush = [&] {
        const int sent = output_->ArtNetReadWrite(-1);
        std::vector<QByteArray> packets;
        for (ArtDmx &p : receive(size_t(sent))) {
            // The second flush of a case carries later sequence numbers, which would make equal
            // packets compare as different.
            p.raw[12] = 0;
            packets.push_back(p.raw);
        }
        EXPECT_EQ(int(packets.size()), sent);
        return packets;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearAll();
        output_->ArtNetSetTxDataRange(c.firstSlot, levels.data(), c.count);
        const std::vector<QByteArray> ranged = flush();
        clearAll();
        for (int i = 0; i < c.count; ++i)
            output_->ArtNetSetTxData(c.firstSlot + i, std::clamp(levels[size_t(i)], 0, 255));
        const std::vector<QByteArray> single = flush();
        EXPECT_EQ(ranged, single);
    }
}

TEST_F(ArtNetOutputTest, AnUnchangedUniverseWaitsForTheKeepAliveAChangedOneGoesAtOnce)
{
    using Addresses = std::vector<int>;
    // From here on time matters: the test moves nowMs_ in small steps, and the expected results
    // follow from when each universe last went out.
    output_->setKeepAliveMs(1000);
    setUniverse(1, 10);
    setUniverse(2, 20);
    setUniverse(3, 30);
    EXPECT_EQ(flushAddresses(), (Addresses {0, 1, 2})) << "the first flush sends everything";
    nowMs_ += 25;
    EXPECT_EQ(flushAddresses(), Addresses {}) << "nothing changed";
    EXPECT_TRUE(silent());

    // The same level set again is no change; another level is, in its universe alone.
    setUniverse(1, 10);
    output_->ArtNetSetTxData(kArtNetUniverseSlots + 7, 21);
    nowMs_ += 25;
    EXPECT_EQ(flushAddresses(), Addresses {1});
    // A longer block is a change though its new slot is 0.
    output_->ArtNetSetTxData(2 * kArtNetUniverseSlots + 511, 30);
    output_->ArtNetClearDataBuffer(2);
    output_->ArtNetSetTxData(2 * kArtNetUniverseSlots + 2, 0);
    nowMs_ += 25;
    // Done by hand and not through flushAddresses, because the length and the slots are needed
    // too.
    const auto got = [&] {
        const int sent = output_->ArtNetReadWrite(-1);
        return receive(size_t(sent));
    }();
    ASSERT_EQ(got.size(), 1u) << "a cleared and refilled universe goes out";
    EXPECT_EQ(got[0].portAddress(), 2);
    EXPECT_EQ(got[0].length(), 4);
    EXPECT_EQ(got[0].slot(0), 0);

    // Universe 1 went out at 100,000 ms and has not changed since: it goes again one
    // keep-alive later, the others one keep-alive after their own last packet. The output
    // tells when the soonest of them is due, for a sender that flushes only then.
    EXPECT_EQ(output_->keepAliveDueMs(), 1000 - 75);
    nowMs_ = 100000 + 999;
    EXPECT_EQ(output_->keepAliveDueMs(), 1);
    EXPECT_EQ(flushAddresses(), Addresses {});
    nowMs_ = 100000 + 1000;
    EXPECT_EQ(output_->keepAliveDueMs(), 0);
    EXPECT_EQ(flushAddresses(), Addresses {0});
    EXPECT_EQ(output_->keepAliveDueMs(), 50) << "universe 2's, 50 ms on";
    nowMs_ = 100000 + 1050;
    EXPECT_EQ(flushAddresses(), Addresses {1});
    nowMs_ = 100000 + 1075;
    EXPECT_EQ(flushAddresses(), Addresses {2});
    // Universe 1 is again the soonest: sent at 101,000, due at 102,000, and now is 101,075.
    EXPECT_EQ(output_->keepAliveDueMs(), 1000 - 75);

    // A new destination, or a new start, has seen nothing: everything goes at once.
    nowMs_ += 10;
    // Init without an end before it keeps the levels, so all three universes go out without being
    // set again.
    ASSERT_EQ(output_->ArtNetInit(kLoopback), kArtNetInitStarted);
    EXPECT_EQ(flushAddresses(), (Addresses {0, 1, 2}));
    // 0 sends every universe in use at every flush.
    output_->setKeepAliveMs(0);
    EXPECT_EQ(flushAddresses(), (Addresses {0, 1, 2}));
    EXPECT_EQ(flushAddresses(), (Addresses {0, 1, 2}));
    EXPECT_EQ(output_->keepAliveDueMs(), -1) << "no keep-alive to tell";
    // Turned back on before the end, so that the -1 below comes from the stopped output and not
    // from a keep-alive of 0.
    output_->setKeepAliveMs(1000);
    output_->ArtNetEnd();
    EXPECT_EQ(output_->keepAliveDueMs(), -1) << "not running";
}

TEST_F(ArtNetOutputTest, InitRefusesAnythingButAnIPv4Address)
{
    // Aimed at the fixture's receiver, so a packet sent in spite of the refusal would be noticed
    // by silent().
    UdpArtNetOutput other(receiver_.localPort());
    // The list includes a last octet beyond 255, a valid IPv6 address and a host name, which is
    // refused and not looked up.
    for (const char *text : {"", "   ", "not an address", "2.255.255.256", "::1", "localhost"}) {
        EXPECT_EQ(other.ArtNetInit(QString::fromLatin1(text)), 0) << text;
        EXPECT_FALSE(artNetInitSucceeded(other.ArtNetInit(QString::fromLatin1(text))));
    }
    other.ArtNetSetTxData(0, 1);
    EXPECT_EQ(other.ArtNetReadWrite(-1), 0);
    EXPECT_TRUE(silent());
}

TEST_F(ArtNetOutputTest, AFailedSendIsCountedNotThrown)
{
    // Port 0 cannot be sent to: every datagram fails at once, locally.
    UdpArtNetOutput unreachable(0);
    // A packet that did not go is offered again at the next flush, though unchanged.
    unreachable.setKeepAliveMs(kArtNetKeepAliveMs);
    ASSERT_EQ(unreachable.ArtNetInit(kLoopback), kArtNetInitStarted);
    for (int s = 0; s < 3 * kArtNetUniverseSlots; ++s)
        unreachable.ArtNetSetTxData(s, 1);
    EXPECT_EQ(unreachable.ArtNetReadWrite(-1), 0);
    EXPECT_EQ(unreachable.ArtNetReadWrite(-1), 0);
    // Three universes refused in each of two flushes. Had the first refusal counted as sent, the
    // second flush would have added nothing and the total would be 3.
    EXPECT_EQ(unreachable.failedSends(), 6);
    EXPECT_EQ(unreachable.keepAliveDueMs(), 0) << "refused packets are due at once";
    EXPECT_EQ(unreachable.sentPackets(), 0);
    EXPECT_FALSE(unreachable.lastSendError().isEmpty());
}

// Uses plain TEST because it works on the global output, which the fixture never touches. With
// nullptr installed, artNetOutput() can still be called, but Init returns 0 and a flush sends
// nothing.
TEST(ArtNetOutputService, NothingStartsUntilTheProgramInstallsAnOutput)
{
    installArtNetOutput(nullptr);
    EXPECT_EQ(artNetOutput().ArtNetInit(kLoopback), 0);
    EXPECT_EQ(artNetOutput().ArtNetReadWrite(-1), 0);

    auto fake = std::make_unique<test::FakeArtNetOutput>();
    // Taken before the move, as the unique_ptr is empty afterwards. It must not be used once
    // another output is installed.
    test::FakeArtNetOutput *f = fake.get();
    installArtNetOutput(std::move(fake));
    EXPECT_TRUE(artNetInitSucceeded(artNetOutput().ArtNetInit(kLoopback)));
    artNetOutput().ArtNetSetTxData(513, -4); // recorded as given
    artNetOutput().ArtNetSetTxData(0, 12);
    EXPECT_EQ(artNetOutput().ArtNetReadWrite(-1), 2);
    ASSERT_EQ(f->flushes.size(), 1u);
    EXPECT_EQ(f->flushes[0].flags, -1);
    // 514 levels, just enough to include slot 513.
    const auto levels = test::FakeArtNetOutput::levels(f->flushes[0], 514);
    EXPECT_EQ(levels[0], 12);
    EXPECT_EQ(levels[513], -4);
    EXPECT_TRUE(f->pending.empty());
    // A range reaches an output as its slots one by one, each clamped into a byte.
    const int32_t range[] = {300, 7, -2};
    artNetOutput().ArtNetSetTxDataRange(40, range, 3);
    const std::vector<std::pair<int32_t, int32_t>> oneByOne {{40, 255}, {41, 7}, {42, 0}};
    EXPECT_EQ(f->pending, oneByOne);
    // Takes the fake out again, so that later tests in the same process do not find it installed.
    installArtNetOutput(nullptr);
}

} // namespace
