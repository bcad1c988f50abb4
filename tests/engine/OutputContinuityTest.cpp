// The output never stops while interfaces come, go, flap or babble: the desk's own output
// clock, interface search and device watch over the fake bus and the recording Art-Net,
// on the manual clock, one output tick at a time.
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "engine/DeviceArrival.h"
#include "engine/InterfaceSearch.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/clsBrevaneDongle.h"
#include "programming/Main.h"
#include "support/DeskFixture.h"
#include "support/FakeArtNetOutput.h"
#include "support/FakeDmxPort.h"

#include <QCoreApplication>
#include <functional>
#include <limits>
#include <utility>

namespace quill {
namespace {

using test::FakeDmxPort;

constexpr int64_t kTickMs = 50;

class OutputContinuityTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        int32_t channels = 1024;
        tables::redimForMoreUniverses(desk(), channels);
        fakePort().setClock(&clock());
        Main::instance().artNetEnabled() = true;
        // The watch's waits end on the manual clock here (tick()), never on the real one.
        DeviceArrival &arrival = DeviceArrival::instance();
        arrival.tmrSettle.setInterval(std::numeric_limits<int>::max());
    }

    // An interface that answers the serial query and names its universe.
    FakeDmxPort::Interface &attach(int serialByte, const QByteArray &universe)
    {
        auto &i = fakePort().addInterface();
        i.replies[QByteArray(1, '\x04')] = QByteArray(1, char(serialByte));
        i.userArea = universe.leftJustified(16, '\0');
        return i;
    }
    size_t framesOf(int n) { return fakePort().interface(n).frames().size(); }
    size_t flushes() { return fakeArtNet().flushes.size(); }
    frmPlayBackManager &manager() { return frmPlayBackManager::instance(); }

    // One output tick of the desk's time: the clock moves on, the output clock ticks, then
    // what the event loop runs before the next tick: the watch's look at the bus once a
    // second, the end of its settle wait when due, one step of its search, and a search an
    // interface asked for after the tick.
    void tick()
    {
        clock().advanceMs(kTickMs);
        manager().HiResTimer1_Timer();
        DeviceArrival &arrival = DeviceArrival::instance();
        // The searches' reads take time on the same clock: the looks are counted from the last.
        if (clock().elapsedMs() - lastCheckMs_ >= DeviceArrival::kCheckIntervalMs) {
            lastCheckMs_ = clock().elapsedMs();
            arrival.checkAttachedInterfaces();
        }
        if (arrival.waiting() && clock().elapsedMs() >= arrival.settleDueMs())
            arrival.arrivalWaitOver();
        if (arrival.searching())
            arrival.searchNextInterface();
        if (interfaceSearchPending()) {
            QCoreApplication::sendPostedEvents();
            ASSERT_FALSE(interfaceSearchPending());
        }
    }

    // Ticks for ms, each tick checking that the second interface (device 1 of the bus as
    // first attached) got one frame and Art-Net one flush; what changes on the bus is done
    // by busAt at the desk time given.
    void runFor(int64_t ms, const std::function<void(int64_t)> &busAt = {})
    {
        for (int64_t t = 0; t < ms; t += kTickMs) {
            if (busAt)
                busAt(t);
            const size_t second = framesOf(1);
            const size_t artNet = flushes();
            tick();
            ASSERT_EQ(framesOf(1), second + 1) << "at " << clock().elapsedMs() << " ms";
            ASSERT_EQ(flushes(), artNet + 1) << "at " << clock().elapsedMs() << " ms";
            ASSERT_TRUE(manager().HiResTimer1.isActive());
        }
    }
    // The device of the bus at each place of the collection (-1: an empty place).
    static std::vector<int> placesByDevice(FakeDmxPort &bus)
    {
        std::vector<int> out;
        for (const auto &d : Main::instance().dmxDongleCollection()) {
            int device = -1;
            for (int n = 0; d && n < bus.interfaceCount(); ++n)
                if (bus.byHandle(d->myPortNumber) == &bus.interface(n))
                    device = n;
            out.push_back(device);
        }
        return out;
    }
    std::vector<int> placesByDevice() { return placesByDevice(fakePort()); }

    int64_t lastCheckMs_ = 0;
};

TEST_F(OutputContinuityTest, AnInterfaceVanishingComingBackAndFlappingLeavesTheRestTheirFrameEveryTick)
{
    attach(11, "1");
    attach(22, "2");
    Main::instance().clkBrevaneDmxDongle_Click();
    ASSERT_EQ(placesByDevice(), (std::vector<int> {0, 1}));
    DeviceArrival &arrival = DeviceArrival::instance();
    arrival.start();
    arrival.tmrCheck.stop(); // tick() looks at the bus on the manual clock

    // Pulled: it fails on its own and leaves the output; the searches find the other one.
    fakePort().unplug(0);
    const size_t framesBeforePulled = framesOf(0);
    runFor(10000);
    EXPECT_EQ(placesByDevice(), (std::vector<int> {1}));
    EXPECT_EQ(Main::instance().dmxDongleCollection()[0]->myUniverseNumber, 2);
    EXPECT_EQ(framesOf(0), framesBeforePulled);

    // Back: it is found after the settle wait, in its old place, and gets its frames again.
    fakePort().plugIn(0);
    runFor(10000);
    EXPECT_EQ(placesByDevice(), (std::vector<int> {0, 1}));
    size_t first = framesOf(0);
    runFor(1000);
    EXPECT_EQ(framesOf(0), first + 20);

    // Flapping every 2 s for 30 s.
    runFor(30000, [&](int64_t t) {
        if (t % 4000 == 0)
            fakePort().unplug(0);
        else if (t % 4000 == 2000)
            fakePort().plugIn(0);
    });

    // Once it stays, it is searched within the longest settle wait and served every tick.
    fakePort().plugIn(0);
    runFor(DeviceArrival::kLongestSettleMs + 2000);
    EXPECT_EQ(placesByDevice(), (std::vector<int> {0, 1}));
    first = framesOf(0);
    runFor(1000);
    EXPECT_EQ(framesOf(0), first + 20);
    EXPECT_TRUE(dialogs().shown().empty());
}

TEST_F(OutputContinuityTest, ABabblingOrSlowInterfaceCostsOneTickAtMostAndIsSkipped)
{
    struct Case {
        const char *what;
        std::function<void(FakeDmxPort::Interface &)> make;
        QString message;
    };
    const QString unanswered = QStringLiteral(
        "USB to DMX Interface 1 did not answer in time and gets no output. Hardware Please check USB to "
        "DMX Interface And Cable. Try Unpluging and then Re-Pluging the USB Interface");
    const Case cases[] = {
        {"keeps sending from the start",
            [](FakeDmxPort::Interface &i) {
                i.babbling = true;
                i.readDelayMs = 5;
            },
            QStringLiteral("Open Failed purging data, Please try again")},
        {"answers its serial query without end",
            [](FakeDmxPort::Interface &i) {
                i.replies[QByteArray(1, '\x04')] = QByteArray(4000, '\x07');
                i.readDelayMs = 5;
            },
            unanswered},
        {"reads its user area too slowly", [](FakeDmxPort::Interface &i) { i.userAreaDelayMs = 500; },
            unanswered},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dmxOutputs().reset();
        Main::instance().artNetEnabled() = true;
        auto port = std::make_unique<FakeDmxPort>();
        FakeDmxPort &bus = *port;
        installDmxPort(std::move(port));
        bus.setClock(&clock());
        auto &odd = bus.addInterface();
        odd.replies[QByteArray(1, '\x04')] = QByteArray(1, '\x05');
        c.make(odd);
        auto &good = bus.addInterface();
        good.replies[QByteArray(1, '\x04')] = QByteArray(1, '\x09');
        good.userArea = QByteArray("2").leftJustified(16, '\0');

        // While its message waits the output clock goes on ticking.
        size_t flushesWhileShown = 0;
        dialogs().clearRecord();
        dialogs().ok();
        dialogs().whileShowing([&](const test::ScriptedDialogService::Shown &) {
            const size_t before = flushes();
            for (int i = 0; i < 3; ++i)
                manager().HiResTimer1_Timer();
            flushesWhileShown += flushes() - before;
        });

        InterfaceSearch &search = InterfaceSearch::instance();
        search.begin();
        int64_t start = clock().elapsedMs();
        ASSERT_TRUE(search.step());
        EXPECT_LE(clock().elapsedMs() - start, kTickMs) << "the odd interface";
        start = clock().elapsedMs();
        ASSERT_TRUE(search.step());
        EXPECT_LE(clock().elapsedMs() - start, kTickMs) << "a good interface";
        EXPECT_FALSE(search.step());
        search.finish(nullptr);
        dialogs().whileShowing({});

        EXPECT_EQ(dialogs().messages(), std::vector<QString> {c.message});
        EXPECT_EQ(flushesWhileShown, 3u);
        EXPECT_FALSE(odd.isOpen) << "closed, not served";
        EXPECT_EQ(placesByDevice(bus), (std::vector<int> {-1, 1})) << "position n is still device n - 1";
        EXPECT_EQ(Main::instance().dmxDongleCollection()[1]->myUniverseNumber, 2);
        EXPECT_EQ(Main::instance().dmxDongleCollection()[1]->mySerialNumber, QStringLiteral("9"));
        EXPECT_TRUE(Main::instance().DMXDongle());
        const size_t frames = good.frames().size();
        manager().HiResTimer1_Timer();
        EXPECT_EQ(good.frames().size(), frames + 1);
        EXPECT_TRUE(odd.frames().empty());
    }
    dmxOutputs().reset();
}

// A search the desk runs from inside a dialog of a search step (the ticks of a modal
// dialog, an interface that failed meanwhile) takes the collection over; the step gives
// way and the bus is searched once more, so no device is lost to the one the step held.
TEST_F(OutputContinuityTest, ASearchFromADialogOfAStepTakesOverAndTheStepGivesWay)
{
    auto &odd = fakePort().addInterface();
    odd.babbling = true;
    odd.readDelayMs = 5;
    attach(9, "2");
    dialogs().ok().ok(); // the babbling one's open, in each search that reaches it
    bool nested = false;
    dialogs().whileShowing([&](const test::ScriptedDialogService::Shown &) {
        manager().HiResTimer1_Timer();
        if (!std::exchange(nested, true))
            Main::instance().clkBrevaneDmxDongle_Click();
    });

    Main::instance().clkBrevaneDmxDongle_Click();
    ASSERT_TRUE(interfaceSearchPending()) << "the step that gave way asks for a search";
    QCoreApplication::sendPostedEvents();
    dialogs().whileShowing({});

    EXPECT_EQ(dialogs().messages(),
        std::vector<QString>(2, QStringLiteral("Open Failed purging data, Please try again")));
    EXPECT_EQ(placesByDevice(), (std::vector<int> {-1, 1}));
    EXPECT_FALSE(odd.isOpen);
    EXPECT_FALSE(InterfaceSearch::instance().active());
}

} // namespace
} // namespace quill
