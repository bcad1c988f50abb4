/*
 * Exercises clsBrevaneDongle from open to close: the opening sequence, DMX frames, the serial
 * number, the user area and the timing settings. DongleTest installs a fake port for the whole
 * program, and a test adds interfaces to it, scripts their replies, failures or delays, and then
 * compares the bytes, purges and calls they recorded. UnrulyPort wraps such a fake where a test
 * needs endless input or a refused user area write. The tests about time limits attach the desk's
 * clock to the fake, so that delays are measured on that clock. One test goes through Main
 * instead, to follow an output failure into the queued interface search.
 */
#include "engine/model/clsBrevaneDongle.h"
#include "core/DeskState.h"
#include "engine/InterfaceSearch.h"
#include "engine/frmPlayBackManager.h"
#include "programming/Main.h"
#include "support/DeskFixture.h"
#include "support/FakeDmxPort.h"

#include <QCoreApplication>
#include <array>
#include <functional>
#include <string>

namespace quill {
namespace {

using test::bytes;
using test::FakeDmxPort;

// An interface that keeps talking, and one whose user area takes no write: what the
// plain fake cannot be told to do. Everything else goes to the fake.
class UnrulyPort final : public DmxPort {
public:
    // Keeps only a reference: the wrapped fake must outlive this port, and the fixture owns it.
    explicit UnrulyPort(FakeDmxPort &inner)
        : inner_(inner)
    {
    }
    bool chatter = false; // every read delivers a byte
    bool refuseUaWrite = false;

    int32_t deviceCount() override { return inner_.deviceCount(); }
    FtStatus open(int32_t i, DmxHandle &h) override { return inner_.open(i, h); }
    FtStatus setTimeouts(DmxHandle h, uint32_t r, uint32_t w) override { return inner_.setTimeouts(h, r, w); }
    FtStatus write(DmxHandle h, const uint8_t *d, uint32_t c, uint32_t &n) override
    {
        return inner_.write(h, d, c, n);
    }
    FtStatus read(DmxHandle h, uint8_t *b, uint32_t c, uint32_t &n) override
    {
        // Chatter needs a handle the fake knows; with any other handle the call falls through to
        // the fake and gets its answer. A chattering read fills the whole buffer asked for with
        // 7s, so it never comes back short.
        if (chatter && inner_.byHandle(h)) {
            ++reads;
            std::fill_n(b, c, uint8_t {7});
            n = c;
            return FT_OK;
        }
        return inner_.read(h, b, c, n);
    }
    FtStatus purge(DmxHandle h, uint32_t m) override { return inner_.purge(h, m); }
    FtStatus getStatus(DmxHandle h, uint32_t &rx, uint32_t &tx, uint32_t &e) override
    {
        const FtStatus st = inner_.getStatus(h, rx, tx, e);
        // Set after the inner call, which writes rx itself. The queue then looks filled however
        // much has been read, so a caller that waits for it to empty needs a limit of its own.
        if (chatter)
            rx = 4096;
        return st;
    }
    FtStatus close(DmxHandle h) override { return inner_.close(h); }
    FtStatus resetDevice(DmxHandle h) override { return inner_.resetDevice(h); }
    FtStatus eeUaSize(DmxHandle h, uint32_t &s) override { return inner_.eeUaSize(h, s); }
    FtStatus eeUaRead(DmxHandle h, uint8_t *b, uint32_t c, uint32_t &n) override
    {
        return inner_.eeUaRead(h, b, c, n);
    }
    FtStatus eeUaWrite(DmxHandle h, const uint8_t *d, uint32_t c) override
    {
        // Only the write is refused. The size query still reaches the fake, so a test can tell a
        // failed write from one that was never tried.
        return refuseUaWrite ? FT_EEPROM_WRITE_FAILED : inner_.eeUaWrite(h, d, c);
    }

    // Counts chattering reads only; those passed on to the fake are not included.
    int reads = 0;

private:
    FakeDmxPort &inner_;
};

class DongleTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        auto port = std::make_unique<FakeDmxPort>();
        // Ownership moves to the installed port on the next line, so the raw pointer is taken
        // first. It is good only until another port is installed.
        port_ = port.get();
        installDmxPort(std::move(port));
    }
    void TearDown() override
    {
        // Takes the test's port out while unrulyInner_ is still alive, since an installed wrapper
        // refers to it.
        installDmxPort(nullptr);
        DeskFixture::TearDown();
    }
    // Replaces the fake with the unruly wrapper around a fresh one.
    UnrulyPort &installUnruly()
    {
        // The fixture keeps the inner fake because the wrapper does not own it. port_ is pointed
        // at the new fake, so interfaces must be added after this call; those added earlier belong
        // to the fake being replaced.
        unrulyInner_ = std::make_unique<FakeDmxPort>();
        auto port = std::make_unique<UnrulyPort>(*unrulyInner_);
        UnrulyPort &ref = *port;
        port_ = unrulyInner_.get();
        installDmxPort(std::move(port));
        return ref;
    }
    FakeDmxPort &port() { return *port_; }

private:
    FakeDmxPort *port_ = nullptr;
    std::unique_ptr<FakeDmxPort> unrulyInner_;
};

TEST_F(DongleTest, OpeningInitialisesTheInterfaceAndDropsWhatItHadPending)
{
    auto &iface = port().addInterface();
    // Sent before the open, so this input is already waiting when the port is opened and has to be
    // gone afterwards.
    iface.send(bytes({1, 2, 3}));
    clsBrevaneDongle d;
    EXPECT_EQ(d.openPort(0), FT_OK);
    EXPECT_NE(d.myPortNumber, 0);
    EXPECT_TRUE(d.dongleEnabled);
    EXPECT_EQ(iface.readTimeoutMs, 100u);
    EXPECT_EQ(iface.writeTimeoutMs, 100u);
    // The opening writes ten separate single zero bytes, not one block of ten.
    ASSERT_EQ(iface.writes.size(), 10u);
    for (const QByteArray &w : iface.writes)
        EXPECT_EQ(w, bytes({0}));
    // Mask 3 is the receive bit 1 and the transmit bit 2 together: one purge empties both queues.
    EXPECT_EQ(iface.purges, std::vector<uint32_t>({3}));
    EXPECT_TRUE(iface.input.empty());
    EXPECT_EQ(iface.calls.first(), QStringLiteral("open"));
    // The time-outs come straight after the open, so they already bound the writes and reads that
    // follow.
    EXPECT_EQ(iface.calls.at(1), QStringLiteral("timeouts 100 100"));
}

TEST_F(DongleTest, AFailedOpenKeepsWhatTheObjectHad)
{
    auto &iface = port().addInterface();
    clsBrevaneDongle d;
    // Only device 0 exists, so index 1 is not found and the new object stays without a port.
    EXPECT_EQ(d.openPort(1), FT_DEVICE_NOT_FOUND);
    EXPECT_EQ(d.myPortNumber, 0);
    EXPECT_FALSE(d.dongleEnabled);

    ASSERT_EQ(d.openPort(0), FT_OK);
    // The handle is remembered to show that a failed second open neither clears nor replaces it.
    const DmxHandle held = d.myPortNumber;
    // Opening the device again fails; the object goes on with its port.
    EXPECT_EQ(d.openPort(0), FT_DEVICE_NOT_OPENED);
    EXPECT_EQ(d.myPortNumber, held);
    EXPECT_TRUE(d.dongleEnabled);
    EXPECT_EQ(iface.opens, 1);
}

TEST_F(DongleTest, AnInterfaceThatKeepsSendingFailsTheOpenWithItsMessage)
{
    UnrulyPort &unruly = installUnruly();
    port().addInterface();
    unruly.chatter = true;
    dialogs().ok();
    clsBrevaneDongle d;
    EXPECT_EQ(d.openPort(0), FT_OK); // the open itself worked
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString>({QStringLiteral("Open Failed purging data, Please try again")}));
    // Chattering reads take no time on the desk's clock, so it is the count that ends the drain
    // here: the limit, plus the one read that goes past it.
    EXPECT_EQ(unruly.reads, clsBrevaneDongle::kOpenDrainLimit + 1);
    // The receive queue was emptied after the drain gave up.
    EXPECT_EQ(port().interface(0).purges, std::vector<uint32_t>({3, 1}));
}

TEST_F(DongleTest, FramesGoOutByteForByteWithLevelsOutside1To255AsZero)
{
    auto &iface = port().addInterface();
    clsBrevaneDongle d;
    ASSERT_EQ(d.openPort(0), FT_OK);
    std::array<int32_t, 512> levels {};
    // Levels out of range become 0; they are neither clamped nor cut to a byte. 300 would
    // otherwise go out as 255 or as 44.
    const std::pair<int, int32_t> set[]
        = {{0, 1}, {1, 255}, {2, 256}, {3, 300}, {4, -5}, {5, 128}, {511, 77}};
    for (auto [slot, level] : set)
        levels[static_cast<size_t>(slot)] = level;
    EXPECT_EQ(d.sendDmxData(levels), FT_OK);

    ASSERT_EQ(iface.frames().size(), 1u);
    // Three header bytes come before the 512 levels, so index 0 lands in byte 3, index 511 in byte
    // 514, and a frame is 515 bytes long. Indexes 2, 3 and 4 keep the zero fill because 256, 300
    // and -5 are out of range.
    QByteArray expected = bytes({0x02, 0x00, 0x02});
    expected.append(QByteArray(512, '\0'));
    expected[3 + 0] = char(1);
    expected[3 + 1] = char(255);
    expected[3 + 5] = char(128);
    expected[3 + 511] = char(77);
    EXPECT_EQ(iface.frames().front(), expected);

    // The output step's buffer (slot 1 first) and a 1-based table give the same frame.
    d.sendDmxData(levels.data());
    Table<int32_t> table(512);
    // The table counts from 1, so slot s takes the array's element s - 1.
    for (int s = 1; s <= 512; ++s)
        table[s] = levels[static_cast<size_t>(s - 1)];
    d.sendDmxData(table);
    ASSERT_EQ(iface.frames().size(), 3u);
    EXPECT_EQ(iface.frames()[1], expected);
    EXPECT_EQ(iface.frames()[2], expected);
}

TEST_F(DongleTest, FramesAreNotSentWithoutAPortOrToAFullQueue)
{
    auto &iface = port().addInterface();
    std::array<int32_t, 512> levels {};
    clsBrevaneDongle d;
    // A skipped frame returns 0, which is also the value of FT_OK. The status alone does not tell
    // the two apart, so the test looks at the recorded calls and frames as well.
    EXPECT_EQ(d.sendDmxData(levels), 0);
    EXPECT_TRUE(iface.calls.isEmpty()); // no call reaches the library at all

    ASSERT_EQ(d.openPort(0), FT_OK);
    // The limit is 512 bytes still waiting to go out: at 512 the frame is dropped, at 511 it is
    // sent.
    iface.txQueue = 512;
    EXPECT_EQ(d.sendDmxData(levels), 0);
    EXPECT_TRUE(iface.frames().empty());
    iface.txQueue = 511;
    EXPECT_EQ(d.sendDmxData(levels), FT_OK);
    EXPECT_EQ(iface.frames().size(), 1u);

    iface.writeStatus = FT_IO_ERROR;
    EXPECT_EQ(d.sendDmxData(levels), FT_IO_ERROR); // the write's own status
}

TEST_F(DongleTest, The26thIoErrorStopsTheOutputAndQueuesOneSearch)
{
    desk().channelCount = 512;
    auto &iface = port().addInterface();
    Main &main = Main::instance();
    // Going through Main's own command puts the object into the collection that the search later
    // rebuilds.
    main.clkBrevaneDmxDongle_Click();
    ASSERT_EQ(main.dmxDongleCollection().size(), 1u);
    ASSERT_TRUE(main.DMXDongle());
    clsBrevaneDongle &d = *main.dmxDongleCollection().front();
    std::array<int32_t, 512> levels {};

    // Errors need not come one after the other.
    for (int i = 1; i <= 25; ++i) {
        // Each round is one failed status query and one good one. The good one does not set the
        // error count back, so after 25 rounds the count stands at 25, one short of the stop.
        iface.getStatusResult = FT_IO_ERROR;
        d.sendDmxData(levels);
        iface.getStatusResult = FT_OK;
        d.sendDmxData(levels);
    }
    EXPECT_TRUE(main.DMXDongle());
    EXPECT_FALSE(interfaceSearchPending());

    iface.getStatusResult = FT_IO_ERROR;
    d.sendDmxData(levels);
    EXPECT_FALSE(main.DMXDongle());
    EXPECT_EQ(frmPlayBackManager::instance().windowTitle(),
        QStringLiteral("Dmx to USB Interface Disconected, Please Check USB Cable"));
    EXPECT_TRUE(interfaceSearchPending());
    // Nothing was searched inside the tick: the object the step is serving is still there.
    EXPECT_EQ(main.dmxDongleCollection().front().get(), &d);
    // Still one open: the search is only queued. Running it here would replace the object whose
    // sendDmxData is still on the stack.
    EXPECT_EQ(iface.opens, 1);
    // The frame of that tick still went out; later errors ask for nothing more.
    EXPECT_EQ(iface.frames().size(), 51u);
    d.sendDmxData(levels);
    d.sendDmxData(levels);

    // The queued search runs here, closing the old port and opening the interface again. The
    // object behind d may be gone from now on, so only main and iface are used below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(interfaceSearchPending());
    EXPECT_EQ(iface.opens, 2);
    EXPECT_EQ(iface.closes, 1);
    EXPECT_TRUE(main.DMXDongle());
    EXPECT_EQ(main.dmxDongleCollection().size(), 1u);
    EXPECT_TRUE(frmPlayBackManager::instance().HiResTimer1.isActive());
    // A second pass finds nothing more to do: the two errors after the stop queued no further
    // search.
    QCoreApplication::processEvents();
    EXPECT_EQ(iface.opens, 2);
}

TEST_F(DongleTest, SerialNumberIsTheReplysBytesInDecimalCutTo10Characters)
{
    struct Case {
        QByteArray reply;
        QString serial;
    };
    // Each byte is written in decimal without padding and the results are joined: 7, 41, 200 give
    // 741200. Four times 255 would be 12 digits and loses the last two, a zero byte still gives
    // its 0, and no reply gives an empty text.
    const Case cases[] = {
        {bytes({7, 41, 200}), QStringLiteral("741200")},
        {bytes({255, 255, 255, 255}), QStringLiteral("2552552552")},
        {bytes({0, 1}), QStringLiteral("01")},
        {QByteArray(), QString()},
    };
    for (const Case &c : cases) {
        auto &iface = port().addInterface();
        // The interfaces add up over the loop, so the newest one has the last index.
        const int n = port().interfaceCount() - 1;
        iface.replies[bytes({0x04})] = c.reply;
        iface.send(bytes({9, 9})); // stale input the purge must drop
        clsBrevaneDongle d;
        ASSERT_EQ(d.openPort(n), FT_OK);
        // Input that arrives after the open must be dropped by the query itself; left in place,
        // these two bytes would put 99 in front of the serial number.
        iface.send(bytes({9, 9}));
        // Forgets what the open wrote and purged, so the two writes and the one purge below belong
        // to the query alone.
        iface.writes.clear();
        iface.purges.clear();
        EXPECT_EQ(d.dmxReadSerialNumber(), c.serial);
        EXPECT_EQ(d.mySerialNumber, c.serial);
        ASSERT_EQ(iface.writes.size(), 2u);
        // The order matters to the check: 256 zero bytes go out first, then the one-byte command
        // that the scripted reply answers.
        EXPECT_EQ(iface.writes[0], QByteArray(256, '\0'));
        EXPECT_EQ(iface.writes[1], bytes({0x04}));
        EXPECT_EQ(iface.purges, std::vector<uint32_t>({3}));
    }
}

TEST_F(DongleTest, AnInterfaceThatNeverFallsSilentStillEndsTheSerialQuery)
{
    UnrulyPort &unruly = installUnruly();
    port().addInterface();
    clsBrevaneDongle d;
    ASSERT_EQ(d.openPort(0), FT_OK);
    // Switched on only after the open, so the open succeeds without a message and the read count
    // covers the query alone.
    unruly.chatter = true;
    EXPECT_EQ(d.dmxReadSerialNumber(), QStringLiteral("7777777777"));
    EXPECT_EQ(unruly.reads, clsBrevaneDongle::kSerialReplyLimit);
}

// Each exchange that reads is bounded in time on the desk's clock, whatever the interface
// does: one that keeps talking is cut off within the exchange's time (it once cost the desk
// 5,001 reads at 5 ms a byte), a silent one costs one short wait, and the port's read
// time-out is back to 100 ms after.
TEST_F(DongleTest, EveryExchangeThatReadsEndsWithinItsTime)
{
    // With the clock attached, the delays set below move the desk's clock, which is the one the
    // exchanges are held to.
    port().setClock(&clock());
    struct Case {
        const char *what;
        bool opensFirst;
        int64_t exchanges; // the timing read drops what is pending, then reads the reply
        bool marksTheInterface;
        std::function<void(clsBrevaneDongle &, int)> exchange;
    };
    // The drain happens inside openPort, so that case must start with a closed object; the other
    // two need an open port first. The timing read is allowed two budgets, one for each of its
    // exchanges, and its effect on answeredInTime() is not checked.
    const Case cases[] = {
        {"the drain of an open", false, 1, true, [](clsBrevaneDongle &d, int n) { d.openPort(n); }},
        {"the serial query", true, 1, true, [](clsBrevaneDongle &d, int) { d.dmxReadSerialNumber(); }},
        {"the timing read", true, 2, false, [](clsBrevaneDongle &d, int) { d.getMyConfigurationSettings(); }},
    };
    const int64_t budget = clsBrevaneDongle::kExchangeBudgetMs;
    for (const Case &c : cases) {
        for (const bool babbling : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (babbling ? ", babbling" : ", silent"));
            // A new interface and a new object for each run, so neither a slow mark nor leftover
            // input reaches the next one.
            auto &iface = port().addInterface();
            const int n = port().interfaceCount() - 1;
            clsBrevaneDongle d;
            if (c.opensFirst) {
                ASSERT_EQ(d.openPort(n), FT_OK);
            }
            iface.babbling = babbling;
            iface.readDelayMs = 5;
            // Only a babbling open shows a message, so only that run prepares an answer for it.
            if (babbling && !c.opensFirst)
                dialogs().ok(); // "Open Failed purging data, Please try again"
            const int readsBefore = iface.reads;
            const int64_t start = clock().elapsedMs();
            c.exchange(d, n);
            const int64_t spent = clock().elapsedMs() - start;
            EXPECT_LE(spent, c.exchanges * budget);
            if (babbling) {
                // A babbling interface uses up at least one budget, which shows that time ends the
                // exchange. At 5 ms a read, the number of reads cannot exceed the allowed time
                // divided by 5.
                EXPECT_GE(spent, budget);
                EXPECT_LE(iface.reads - readsBefore, c.exchanges * budget / iface.readDelayMs);
            }
            if (c.marksTheInterface) {
                EXPECT_EQ(d.answeredInTime(), !babbling);
            }
            // The usual time-out must be in force again after the exchange, whichever way it
            // ended, because later reads on the port depend on it.
            EXPECT_EQ(iface.readTimeoutMs, 100u);
        }
    }
}

TEST_F(DongleTest, AUserAreaReadThatTakesTheExchangesTimeMarksTheInterfaceSlow)
{
    port().setClock(&clock());
    auto &iface = port().addInterface();
    iface.userArea = QByteArray("3").leftJustified(16, '\0');
    clsBrevaneDongle d;
    ASSERT_EQ(d.openPort(0), FT_OK);
    iface.userAreaDelayMs = 2;
    EXPECT_EQ(d.readUserMemory(), QStringLiteral("3"));
    EXPECT_TRUE(d.answeredInTime());
    // A read that succeeds is never a slow interface, however long its transfers took
    // together: the port's time-out bounds each of them.
    iface.userAreaDelayMs = clsBrevaneDongle::kExchangeBudgetMs;
    EXPECT_EQ(d.readUserMemory(), QStringLiteral("3"));
    EXPECT_TRUE(d.answeredInTime());

    // Far longer than the budget, so the read fails. The call must still return within the budget,
    // mark the interface slow and keep universe 3 from the earlier read.
    iface.userAreaDelayMs = 5000;
    const int64_t start = clock().elapsedMs();
    EXPECT_EQ(d.readUserMemory(), QStringLiteral("-1"));
    EXPECT_LE(clock().elapsedMs() - start, clsBrevaneDongle::kExchangeBudgetMs);
    EXPECT_FALSE(d.answeredInTime());
    EXPECT_EQ(d.myUniverseNumber, 3);
    EXPECT_EQ(iface.readTimeoutMs, 100u);

    // A new open starts the interface afresh.
    d.closeUSB();
    iface.userAreaDelayMs = 0;
    ASSERT_EQ(d.openPort(0), FT_OK);
    EXPECT_TRUE(d.answeredInTime());
}

TEST_F(DongleTest, UniverseNumberComesFromTheLeadingNumberOfTheUserArea)
{
    struct Case {
        QByteArray area;
        QString text;
        int32_t universe;
    };
    // Leading blanks and zeros are skipped, reading stops at the first character that is not part
    // of the number, and a fraction is rounded, so 2.6 gives 3. No number, or one below 1, gives
    // universe 1, and one too large is held at the 32-bit maximum. The text returned is the
    // resulting number, not the stored characters.
    const Case cases[] = {
        {QByteArray("0003            "), QStringLiteral("3"), 3},
        {QByteArray("  12abc").leftJustified(16, '\0'), QStringLiteral("12"), 12},
        {QByteArray("2.6").leftJustified(16, '\0'), QStringLiteral("3"), 3},
        {QByteArray("ABCD").leftJustified(16, '\0'), QStringLiteral("1"), 1},
        {QByteArray("0000").leftJustified(16, '\0'), QStringLiteral("1"), 1},
        {QByteArray("-4").leftJustified(16, '\0'), QStringLiteral("1"), 1},
        {QByteArray(16, '\0'), QStringLiteral("1"), 1}, {QByteArray(16, '\xff'), QStringLiteral("1"), 1},
        {QByteArray("9999999999999999"), QStringLiteral("2147483647"), 2147483647},
        {QByteArray("7"), QStringLiteral("7"), 7}, // a user area shorter than 16 bytes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.area.toStdString());
        auto &iface = port().addInterface();
        iface.userArea = c.area;
        clsBrevaneDongle d;
        ASSERT_EQ(d.openPort(port().interfaceCount() - 1), FT_OK);
        EXPECT_EQ(d.readUserMemory(), c.text);
        EXPECT_EQ(d.myUniverseNumber, c.universe);
    }
}

TEST_F(DongleTest, AFailedUserAreaReadLeavesTheUniverseAsItWas)
{
    auto &iface = port().addInterface();
    // Set before the open, which succeeds all the same: opening does not depend on the user area.
    iface.eepromStatus = FT_EEPROM_READ_FAILED;
    clsBrevaneDongle d;
    ASSERT_EQ(d.openPort(0), FT_OK);
    // 4 differs from the 1 that an unusable text gives, so a fallback to 1 would show up here.
    d.myUniverseNumber = 4;
    EXPECT_EQ(d.readUserMemory(), QStringLiteral("-1"));
    EXPECT_EQ(d.myUniverseNumber, 4);
    EXPECT_EQ(d.getSizeOfUserMemory(), -1);
}

TEST_F(DongleTest, WritingTheUniverseClearsWhatALongerTextLeftBehind)
{
    auto &iface = port().addInterface();
    iface.userArea = QByteArray("1234567890123456");
    clsBrevaneDongle d;
    ASSERT_EQ(d.openPort(0), FT_OK);
    EXPECT_EQ(d.getSizeOfUserMemory(), 16);
    // Returns the length of the text, 4, although all 16 bytes of the area are rewritten. Without
    // the zero fill the area would hold 0002567890123456 and read back as the 32-bit maximum
    // instead of 2.
    EXPECT_EQ(d.writeToUserMemory(QStringLiteral("0002")), 4);
    EXPECT_EQ(iface.userArea, QByteArray("0002").leftJustified(16, '\0'));
    EXPECT_EQ(d.readUserMemory(), QStringLiteral("2"));
}

TEST_F(DongleTest, UserAreaWritesThatCannotBeMade)
{
    UnrulyPort &unruly = installUnruly();
    auto &small = port().addInterface();
    // This interface's area is only 4 bytes long, so five characters do not fit.
    small.userArea = QByteArray("0001");
    clsBrevaneDongle d;
    ASSERT_EQ(d.openPort(0), FT_OK);

    EXPECT_EQ(d.writeToUserMemory(QStringLiteral("12345")), 0); // longer than the area
    EXPECT_EQ(d.writeToUserMemory(QString()), 0);
    // Both refusals happen before the port is asked to write, so the old content survives whole.
    EXPECT_TRUE(small.calls.filter(QStringLiteral("uawrite")).isEmpty());
    EXPECT_EQ(small.userArea, QByteArray("0001"));

    EXPECT_EQ(d.writeToUserMemory(QStringLiteral("9")), 1);
    // The zero fill follows the size the interface reports, here 4 bytes rather than 16.
    EXPECT_EQ(small.userArea, QByteArray("9\0\0\0", 4));

    // The return value tells the two failures apart: -1 when the port refused the write, 0 when no
    // write was tried. The refusal is still on for the last call, so its 0 shows that it stopped
    // at the size query.
    unruly.refuseUaWrite = true;
    EXPECT_EQ(d.writeToUserMemory(QStringLiteral("3")), -1);
    small.eepromStatus = FT_EEPROM_NOT_PRESENT; // the size query fails: nothing is written
    EXPECT_EQ(d.writeToUserMemory(QStringLiteral("3")), 0);
}

TEST_F(DongleTest, ClosingReleasesThePortOnceAndTheObjectCanOpenAgain)
{
    auto &iface = port().addInterface();
    {
        clsBrevaneDongle d;
        ASSERT_EQ(d.openPort(0), FT_OK);
        d.closeUSB();
        EXPECT_EQ(d.myPortNumber, 0);
        EXPECT_FALSE(d.dongleEnabled);
        EXPECT_FALSE(iface.isOpen);
        // The port is already released, so this second clean-up must not close it again.
        d.Class_Terminate();
        EXPECT_EQ(iface.closes, 1);
        // Left open on purpose: the end of the block destroys the object, and that accounts for
        // the second close.
        ASSERT_EQ(d.openPort(0), FT_OK);
    }
    // Destroying an object closes its port.
    EXPECT_EQ(iface.closes, 2);
    EXPECT_FALSE(iface.isOpen);
}

TEST_F(DongleTest, TimingIsReadAfterPendingInputIsDropped)
{
    auto &iface = port().addInterface();
    // The first byte, 0, leaves the settings in use, and the second is the start code. The repeat
    // time 3 and the delay 20 are taken as they stand, while the other times are converted. The
    // trailing 99 and 98 show up in none of the values checked.
    iface.replies[bytes({0x08})] = bytes({0, 9, 0, 128, 217, 245, 3, 20, 99, 98});
    clsBrevaneDongle d;
    ASSERT_EQ(d.openPort(0), FT_OK);
    // Had these bytes been read as the start of the reply, the start code would be 1 instead of 9.
    iface.send(bytes({1, 1, 1})); // must not be taken for the reply
    d.getMyConfigurationSettings();
    EXPECT_FALSE(d.doNotUseConfigData);
    EXPECT_EQ(d.myStartCode, 9);
    EXPECT_EQ(d.myBreakToBreakTime, 1460);
    EXPECT_EQ(d.myBreakTime, 100);
    EXPECT_EQ(d.myMarkAfterBreak, 0);
    EXPECT_EQ(d.myRepeatDataTime, 3);
    EXPECT_EQ(d.myInterByteDelay, 20);
    EXPECT_EQ(iface.writes.back(), bytes({0x08}));
}

TEST_F(DongleTest, TimingOfASilentOrShortReplyAndWithoutAPort)
{
    auto &iface = port().addInterface();
    iface.replies[bytes({0x08})] = bytes({255, 7});
    clsBrevaneDongle d;
    // An old value that the short reply does not cover; it must not survive the read, and becomes
    // 176 below.
    d.myBreakTime = 300;
    // No port yet: device 0 is opened first.
    d.getMyConfigurationSettings();
    EXPECT_NE(d.myPortNumber, 0);
    EXPECT_EQ(iface.opens, 1);
    EXPECT_TRUE(d.doNotUseConfigData);
    EXPECT_EQ(d.myStartCode, 7);
    // Two bytes arrived: 255 sets the flag and 7 is the start code. The remaining values are what
    // the conversion gives for bytes that never came.
    EXPECT_EQ(d.timingValues(), (dmxTiming::Values {true, 7, 1204, 176, 20, 0, 0}));

    // With no reply at all the object goes back to the default values rather than keeping those of
    // the last read.
    iface.replies.clear();
    d.getMyConfigurationSettings();
    EXPECT_EQ(d.timingValues(), dmxTiming::Values {});
}

TEST_F(DongleTest, TimingWriteSendsTheElevenBytesOrNothing)
{
    auto &iface = port().addInterface();
    clsBrevaneDongle d;
    ASSERT_EQ(d.openPort(0), FT_OK);
    d.setTimingValues({true, 0, 1462, 100, 0, 5, 20});
    iface.writes.clear();
    EXPECT_TRUE(d.setMyConfigurationData());
    ASSERT_EQ(iface.writes.size(), 1u);
    // The flag goes out as 255. A break-to-break time of 1462 is sent as 129, where the reading
    // test gets 1460 from 128: one step of the byte is two units of time.
    EXPECT_EQ(iface.writes[0], bytes({0x09, 255, 0, 0, 129, 217, 245, 5, 20, 0x00, 0x20}));

    d.myStartCode = 300;
    EXPECT_FALSE(d.setMyConfigurationData());
    // The start code is made valid again, so the second refusal can only come from the time of
    // 1000. The single recorded write shows that neither refused set sent anything.
    d.myStartCode = 0;
    d.myBreakToBreakTime = 1000;
    EXPECT_FALSE(d.setMyConfigurationData());
    EXPECT_EQ(iface.writes.size(), 1u);
}

TEST_F(DongleTest, PurgeEmptiesTheReceiveQueueOnlyAboveOneFrame)
{
    auto &iface = port().addInterface();
    clsBrevaneDongle d;
    ASSERT_EQ(d.openPort(0), FT_OK);
    iface.purges.clear();
    // 515 bytes is exactly one frame, 3 header bytes and 512 levels, and is left alone. The next
    // byte makes 516 and triggers the purge, with mask 1 for the receive queue only.
    iface.send(QByteArray(515, 'x'));
    d.purgeData();
    EXPECT_TRUE(iface.purges.empty());
    iface.send(bytes({1}));
    d.purgeData();
    EXPECT_EQ(iface.purges, std::vector<uint32_t>({1}));
    EXPECT_TRUE(iface.input.empty());
}

} // namespace
} // namespace quill
