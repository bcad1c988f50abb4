/*
 * Runs the search for USB DMX interfaces against a fake driver port and checks what it leaves in
 * the windows, the output timer and the driver. The fixture installs the port, tests plug fake
 * interfaces into it, and a click handler opens them from device 0 upwards into one shared
 * collection. The arrival tests drive the same search by hand: a look at the attached devices
 * starts a wait, the end of the wait starts the search, and single steps run until searching() is
 * false. The last tests cover a menu, its windows and searches made beside a sending thread.
 */
#include "engine/InterfaceSearch.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/miscGlobalFunctions.h"
#include "engine/ArtNetControl.h"
#include "engine/DeviceArrival.h"
#include "engine/frmDmxTiming.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/OutputSender.h"
#include "engine/model/clsBrevaneDongle.h"
#include "platform/model/DeviceNotices.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "support/DeskFixture.h"
#include "support/FakeDmxPort.h"

#include <QCoreApplication>
#include <QMenu>
#include <chrono>
#include <functional>
#include <memory>

namespace quill {
namespace {

using test::FakeDmxPort;

// Expected titles come from the same function the windows use, so the window tests prove which
// state and show name arrived. The wording itself is pinned by the literals in
// CarriesVersionAndShowName.
QString caption(bool activated, const QString &show)
{
    return interfaceSearch::finalCaption(
        activated, QUILL_VERSION_MAJOR, QUILL_VERSION_MINOR, QUILL_VERSION_PATCH, show);
}

// Gives each test a new fake port and a desk of two universes. The installed port is owned
// elsewhere, so the fixture keeps a plain pointer to it for plugging in interfaces.
class InterfaceSearchTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        auto port = std::make_unique<FakeDmxPort>();
        // Taken before the move, because the unique_ptr is empty afterwards.
        port_ = port.get();
        installDmxPort(std::move(port));
        // 1024 channels are two universes of 512, so universe 2 is the highest an interface can be
        // given here.
        desk().channelCount = 1024;
        desk().showFileName = QStringLiteral("Club.QCF");
    }
    void TearDown() override
    {
        // The fake is uninstalled before the base tears down, and port_ must not be used from here
        // on.
        installDmxPort(nullptr);
        DeskFixture::TearDown();
    }
    FakeDmxPort &port() { return *port_; }
    // An interface that answers the serial query and names its universe.
    FakeDmxPort::Interface &attach(const QByteArray &serialReply, const QByteArray &universe)
    {
        auto &i = port().addInterface();
        // The key is the single byte 4, the query that asks for the serial. An empty reply stands
        // for an interface that gives none, and the search still takes such an interface.
        i.replies[QByteArray(1, '\x04')] = serialReply;
        // Pads the text with zero bytes to 16: "0002" becomes four digits and twelve zeros.
        i.userArea = universe.leftJustified(16, '\0');
        return i;
    }
    Main &main() { return Main::instance(); }
    OutputTimer &outputTimer() { return frmPlayBackManager::instance().HiResTimer1; }

private:
    // Not owned. Valid from SetUp until another port is installed.
    FakeDmxPort *port_ = nullptr;
};

// Major is followed by a dot, then minor and patch run together: 3, 2, 4 gives 3.24. The show name
// loses its folder and extension, so both "Club.QCF" and the full path give "Club".
TEST(InterfaceSearchCaption, CarriesVersionAndShowName)
{
    EXPECT_EQ(interfaceSearch::finalCaption(true, 3, 2, 4, QStringLiteral("Club.QCF")),
        QStringLiteral("Quillmora Stage Doviziro Controller USB TO DMX Activated 3.24 || Show Name: Club"));
    EXPECT_EQ(interfaceSearch::finalCaption(false, 3, 2, 4, QStringLiteral("C:\\Shows\\Club.QCF")),
        QStringLiteral("Quillmora Stage Doviziro Controller No DMX Output 3.24 || Show Name: Club"));
    // Minor 10 and patch 0 give 1.100. An empty show name keeps the label with its trailing space.
    EXPECT_EQ(interfaceSearch::finalCaption(false, 1, 10, 0, QString()),
        QStringLiteral("Quillmora Stage Doviziro Controller No DMX Output 1.100 || Show Name: "));
}

// The last universe is the channel count divided by 512, and the result stays between 1 and that.
// Universe 5 on 1024 channels becomes 2, universe 3 on 512 becomes 1, and 32768 channels leave 64
// as it is.
TEST(InterfaceSearchUniverse, IsLoweredToTheDesksLastUniverse)
{
    struct Case {
        int32_t universe, channels, expected;
    };
    const Case cases[] = {
        {5, 1024, 2},
        {2, 1024, 2},
        {1, 1024, 1},
        {3, 512, 1},
        {64, 32768, 64},
        {2147483647, 1024, 2},
        {1, 0, 1}, // a desk not sized yet still outputs universe 1
        {0, 1024, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(interfaceSearch::universeOnDesk(c.universe, c.channels), c.expected)
            << c.universe << " on " << c.channels;
}

TEST_F(InterfaceSearchTest, NoInterfaceLeavesAnEmptyCollectionAndTheOutputTimerRunning)
{
    // Stopped first, so that the running timer at the end must be the work of the search.
    outputTimer().stop();
    main().clkBrevaneDmxDongle_Click();
    EXPECT_TRUE(main().dmxDongleCollection().empty());
    EXPECT_FALSE(main().DMXDongle());
    EXPECT_EQ(main().windowTitle(), caption(false, QStringLiteral("Club")));
    EXPECT_EQ(frmPlayBackManager::instance().windowTitle(), caption(false, QStringLiteral("Club")));
    EXPECT_TRUE(outputTimer().isActive());
}

TEST_F(InterfaceSearchTest, TwoInterfacesKeepDeviceOrderWithTheirSerialsAndUniverses)
{
    // Serial bytes are written as decimal numbers one after the other: 0x07 and 0x29 are 7 and 41,
    // which gives "741" and not the 1833 of a two-byte number. The single byte 0xc8 below gives
    // "200".
    auto &first = attach(QByteArray("\x07\x29", 2), "0002");
    auto &second = attach(QByteArray("\xc8", 1), "0005"); // above the desk's two universes
    // Cleared so that the 2048 expected below must have been set by the search.
    main().copyLength() = 0;
    main().clkBrevaneDmxDongle_Click();

    // An ASSERT, because the next lines index the collection and would read past its end if an
    // interface were absent.
    ASSERT_EQ(main().dmxDongleCollection().size(), 2u);
    const clsBrevaneDongle &a = *main().dmxDongleCollection()[0];
    const clsBrevaneDongle &b = *main().dmxDongleCollection()[1];
    // Looks the fake up by the handle the search stored, which ties each place in the collection
    // to its device.
    EXPECT_EQ(port().byHandle(a.myPortNumber), &first);
    EXPECT_EQ(port().byHandle(b.myPortNumber), &second);
    EXPECT_EQ(a.mySerialNumber, QStringLiteral("741"));
    EXPECT_EQ(b.mySerialNumber, QStringLiteral("200"));
    EXPECT_EQ(a.myUniverseNumber, 2);
    EXPECT_EQ(b.myUniverseNumber, 2);
    EXPECT_EQ(second.userArea.left(4), QByteArray("0005")); // the EEPROM is left as it was
    EXPECT_TRUE(main().DMXDongle());
    EXPECT_EQ(main().copyLength(), 2048);
    EXPECT_EQ(main().windowTitle(), caption(true, QStringLiteral("Club")));
    EXPECT_TRUE(outputTimer().isActive());
}

// "0000" reads as zero, "none" is no number and the last area holds nothing but zero bytes. All
// three fall back to universe 1, and the missing serial replies do not keep the interfaces out.
TEST_F(InterfaceSearchTest, UserAreasWithoutAUsableNumberGiveUniverse1)
{
    attach({}, "0000");
    attach({}, "none");
    attach({}, "");
    main().clkBrevaneDmxDongle_Click();
    ASSERT_EQ(main().dmxDongleCollection().size(), 3u);
    for (const auto &d : main().dmxDongleCollection())
        EXPECT_EQ(d->myUniverseNumber, 1);
}

TEST_F(InterfaceSearchTest, AnInterfaceThatFailsToOpenEndsTheSearchAtItsIndex)
{
    attach({}, "1");
    auto &busy = attach({}, "2");
    // The failing device sits between two that would open. A search that skipped it would find two
    // interfaces, one that stops there finds one.
    busy.openStatus = FT_DEVICE_NOT_OPENED;
    auto &third = attach({}, "3");
    main().clkBrevaneDmxDongle_Click();
    ASSERT_EQ(main().dmxDongleCollection().size(), 1u);
    EXPECT_TRUE(third.calls.isEmpty()); // never tried: position n stays device n - 1
    EXPECT_TRUE(outputTimer().isActive());
}

TEST_F(InterfaceSearchTest, ASearchReplacesTheCollectionAndClosesTheOldPorts)
{
    auto &iface = attach({}, "1");
    main().clkBrevaneDmxDongle_Click();
    ASSERT_EQ(main().dmxDongleCollection().size(), 1u);
    // This pointer looks into the collection without owning anything. The next search destroys the
    // object behind it, so it has to be null afterwards.
    main().currentDmxClass() = main().dmxDongleCollection().front().get();
    main().clkBrevaneDmxDongle_Click();
    // Two opens and one close: the old port was closed and the new one is still open.
    EXPECT_EQ(iface.opens, 2);
    EXPECT_EQ(iface.closes, 1);
    EXPECT_EQ(main().dmxDongleCollection().size(), 1u);
    EXPECT_EQ(main().currentDmxClass(), nullptr);
}

// Here the fake has no failing status set. The open is refused because another object already has
// device 0 open, and the search ends at index 0 with nothing collected.
TEST_F(InterfaceSearchTest, AnInterfaceHeldOpenElsewhereEndsTheSearchThere)
{
    attach({}, "1");
    clsBrevaneDongle held;
    ASSERT_EQ(held.openPort(0), FT_OK);
    main().clkBrevaneDmxDongle_Click();
    EXPECT_TRUE(main().dmxDongleCollection().empty());
}

// Unlike the holder in the test before, the timing window gives its port up for the search: its
// handle goes from nonzero to 0, and device 0 lands in the collection.
TEST_F(InterfaceSearchTest, ThePortOfTheTimingWindowDoesNotStopTheSearch)
{
    attach({}, "1");
    frmDmxTiming &w = frmDmxTiming::instance();
    w.myActivePort = 1;
    w.Form_Load(); // no interface given: the window opens device 0 for itself
    ASSERT_NE(w.interfaceCls().myPortNumber, 0);
    main().clkBrevaneDmxDongle_Click();
    EXPECT_EQ(main().dmxDongleCollection().size(), 1u);
    EXPECT_EQ(w.interfaceCls().myPortNumber, 0);
}

// A request only queues the search for the event loop, so nothing is opened before processEvents.
// A second request made while one is pending adds no further search.
TEST_F(InterfaceSearchTest, RequestsAfterTheTickRunOneSearch)
{
    auto &iface = attach({}, "1");
    requestInterfaceSearchAfterTick();
    requestInterfaceSearchAfterTick();
    EXPECT_EQ(iface.opens, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(iface.opens, 1);
    // A second pass through the event loop would run a search left over from the second request.
    QCoreApplication::processEvents();
    EXPECT_EQ(iface.opens, 1);
    // Once it ran, a new request is taken again.
    requestInterfaceSearchAfterTick();
    QCoreApplication::processEvents();
    EXPECT_EQ(iface.opens, 2);
}

// Follows one arrival from start to end: the look notices a changed device count, the wait begins,
// and the old collection stays in use until the wait is over.
TEST_F(InterfaceSearchTest, APluggedInterfaceIsSearchedAfterTheSettleWaitWhileTheOutputRuns)
{
    attach({}, "1");
    main().clkBrevaneDmxDongle_Click();
    DeviceArrival &arrival = DeviceArrival::instance();
    arrival.start();
    EXPECT_EQ(arrival.knownDeviceCount(), 1);
    EXPECT_TRUE(arrival.tmrCheck.isActive());

    arrival.checkAttachedInterfaces(); // nothing changed
    EXPECT_FALSE(arrival.waiting());
    EXPECT_TRUE(outputTimer().isActive());

    // Kept to compare identity: an equal pointer after the look shows that the interface was not
    // closed and opened again.
    clsBrevaneDongle *old = main().dmxDongleCollection().front().get();
    attach({}, "2");
    arrival.checkAttachedInterfaces();
    EXPECT_TRUE(arrival.waiting());
    EXPECT_TRUE(outputTimer().isActive()) << "the output clock runs through the wait";
    ASSERT_EQ(main().dmxDongleCollection().size(), 1u); // not yet searched
    EXPECT_EQ(main().dmxDongleCollection().front().get(), old) << "and the interface keeps its output";

    // Called directly in place of the timer that ends the wait. It makes the search active, while
    // the devices are opened by the steps below.
    arrival.arrivalWaitOver();
    EXPECT_FALSE(arrival.waiting());
    EXPECT_TRUE(arrival.searching());
    EXPECT_TRUE(InterfaceSearch::instance().active());
    int steps = 0;
    // With two devices plugged in, the steps try index 0, index 1 and then index 2, which finds
    // none and ends the search. That makes three.
    while (arrival.searching()) {
        arrival.searchNextInterface();
        EXPECT_TRUE(outputTimer().isActive());
        ++steps;
    }
    EXPECT_EQ(steps, 3) << "one device a step, and the step that finds none";
    ASSERT_EQ(main().dmxDongleCollection().size(), 2u);
    EXPECT_EQ(main().dmxDongleCollection()[1]->myUniverseNumber, 2);
    EXPECT_EQ(main().windowTitle(), caption(true, QStringLiteral("Club")));
}

// Where the system tells of devices, the watch looks soon after each notice and only
// seldom on its own; where it tells nothing, every second.
TEST_F(InterfaceSearchTest, ADeviceNoticeBringsTheLookForwardAndTheLookFindsTheInterface)
{
    // A source that claims to tell of devices and lets the test send the notices itself.
    class ToldNotices final : public DeviceNotices {
    public:
        bool tells() const override { return true; }
        void setListener(std::function<void()> changed) override { changed_ = std::move(changed); }
        void notice()
        {
            // An empty std::function throws when called, and notice() is also called before a
            // listener is set or after the watch has stopped.
            if (changed_)
                changed_();
        }

    private:
        std::function<void()> changed_;
    };
    attach({}, "1");
    main().clkBrevaneDmxDongle_Click();
    DeviceArrival &arrival = DeviceArrival::instance();
    arrival.start();
    EXPECT_EQ(arrival.tmrCheck.interval(), DeviceArrival::kCheckIntervalMs) << "no notices: every second";
    // The interval is chosen at start, from what the installed source says of itself, so the watch
    // is stopped and started around the change of source.
    arrival.stop();

    auto told = std::make_unique<ToldNotices>();
    // Taken before ownership passes to the installer. It must not be used after the source is
    // replaced at the end of the test.
    ToldNotices &notices = *told;
    installDeviceNotices(std::move(told));
    arrival.start();
    EXPECT_EQ(arrival.tmrCheck.interval(), DeviceArrival::kToldCheckIntervalMs);
    attach({}, "2");
    notices.notice();
    EXPECT_EQ(arrival.tmrCheck.interval(), DeviceArrival::kNoticeDelayMs) << "the look brought forward";
    // If a second notice restarted the short timer, the remaining time would jump back up, and a
    // steady burst could hold the look off.
    const int left = arrival.tmrCheck.remainingTime();
    notices.notice(); // the rest of the burst does not put it off
    EXPECT_LE(arrival.tmrCheck.remainingTime(), left);
    arrival.checkAttachedInterfaces(); // the look, as the timer runs it
    EXPECT_TRUE(arrival.waiting()) << "the new interface seen";
    EXPECT_EQ(arrival.knownDeviceCount(), 2);
    EXPECT_EQ(arrival.tmrCheck.interval(), DeviceArrival::kToldCheckIntervalMs) << "then at its own pace";
    arrival.arrivalWaitOver();
    while (arrival.searching())
        arrival.searchNextInterface();
    EXPECT_EQ(main().dmxDongleCollection().size(), 2u);

    arrival.stop();
    notices.notice();
    EXPECT_FALSE(arrival.tmrCheck.isActive()) << "a stopped watch hears nothing";
    installDeviceNotices(nullptr);
}

TEST_F(InterfaceSearchTest, APulledInterfaceDuringTheWaitStartsTheWaitAfresh)
{
    attach({}, "1");
    auto &second = attach({}, "2");
    main().clkBrevaneDmxDongle_Click();
    DeviceArrival &arrival = DeviceArrival::instance();
    arrival.start();
    second.attached = false;
    arrival.checkAttachedInterfaces();
    EXPECT_TRUE(arrival.waiting());
    // The clock is the fixture's own, so the new due time can be compared exactly. The second
    // change comes 1000 ms after the first, and the whole wait counts from there, which gives due
    // + 1000.
    const int64_t due = arrival.settleDueMs();
    clock().advanceMs(1000);
    second.attached = true;
    arrival.checkAttachedInterfaces();
    // The count is back at its value from the start, yet the wait goes on and a search follows,
    // since the interface that was pulled has to be opened anew.
    EXPECT_EQ(arrival.knownDeviceCount(), 2);
    EXPECT_TRUE(arrival.waiting());
    EXPECT_EQ(arrival.settleDueMs(), due + 1000);
    arrival.arrivalWaitOver();
    while (arrival.searching())
        arrival.searchNextInterface();
    EXPECT_EQ(main().dmxDongleCollection().size(), 2u);
}

// Each change moves the due time on, but not past the first change plus kLongestSettleMs. No event
// loop runs here, so the wait does not end by itself between the changes.
TEST_F(InterfaceSearchTest, AFlappingDeviceCannotPutTheSearchOffForEver)
{
    attach({}, "1");
    DeviceArrival &arrival = DeviceArrival::instance();
    arrival.start();
    const int64_t first = clock().elapsedMs();
    for (int change = 0; change < 10; ++change) {
        // The device starts attached, so change 0 pulls it, change 1 plugs it in again, and each
        // look sees a different count.
        port().interface(0).attached = change % 2 == 1;
        arrival.checkAttachedInterfaces();
        EXPECT_TRUE(arrival.waiting());
        EXPECT_LE(arrival.settleDueMs(), first + DeviceArrival::kLongestSettleMs) << "change " << change;
        clock().advanceMs(2000);
    }
}

TEST_F(InterfaceSearchTest, AWholeSearchTakesOverTheStepsOfOneUnderWay)
{
    attach({}, "1");
    attach({}, "2");
    DeviceArrival &arrival = DeviceArrival::instance();
    arrival.arrivalWaitOver();
    // This step opens device 0 and leaves the stepwise search half done.
    arrival.searchNextInterface();
    ASSERT_EQ(main().dmxDongleCollection().size(), 1u);
    main().clkBrevaneDmxDongle_Click();
    EXPECT_EQ(main().dmxDongleCollection().size(), 2u);
    // The step left over from the search that was overtaken finds nothing to do. Device 0 was
    // opened by the first step and by the whole search, device 1 by the whole search alone, so the
    // counts are 2 and 1.
    arrival.searchNextInterface();
    EXPECT_FALSE(arrival.searching());
    EXPECT_EQ(main().dmxDongleCollection().size(), 2u);
    EXPECT_EQ(port().interface(0).opens, 2);
    EXPECT_EQ(port().interface(1).opens, 1);
}

// The fake bus behind a driver that fails outright: once failOpens is set, every open
// throws, as a driver that lost the bus does.
class FailingBus final : public DmxPort {
public:
    // Public, so that a test can plug in interfaces and read their frames while the port is owned
    // by the installer.
    FakeDmxPort bus;
    bool failOpens = false;

    // Still answers when opens fail. The watch therefore sees the new device, and the failure
    // comes in the search itself.
    int32_t deviceCount() override { return bus.deviceCount(); }
    FtStatus open(int32_t deviceIndex, DmxHandle &handle) override
    {
        // Throws where a busy device returns a status. A status ends the search quietly, while
        // this error has to reach the operator.
        if (failOpens)
            throw DeskError(QStringLiteral("The USB bus cannot be read."));
        return bus.open(deviceIndex, handle);
    }
    FtStatus setTimeouts(DmxHandle h, uint32_t r, uint32_t w) override { return bus.setTimeouts(h, r, w); }
    FtStatus write(DmxHandle h, const uint8_t *data, uint32_t count, uint32_t &written) override
    {
        return bus.write(h, data, count, written);
    }
    FtStatus read(DmxHandle h, uint8_t *buffer, uint32_t count, uint32_t &received) override
    {
        return bus.read(h, buffer, count, received);
    }
    FtStatus purge(DmxHandle h, uint32_t mask) override { return bus.purge(h, mask); }
    FtStatus getStatus(DmxHandle h, uint32_t &rx, uint32_t &tx, uint32_t &events) override
    {
        return bus.getStatus(h, rx, tx, events);
    }
    FtStatus close(DmxHandle h) override { return bus.close(h); }
    FtStatus resetDevice(DmxHandle h) override { return bus.resetDevice(h); }
    FtStatus eeUaSize(DmxHandle h, uint32_t &size) override { return bus.eeUaSize(h, size); }
    FtStatus eeUaRead(DmxHandle h, uint8_t *buffer, uint32_t count, uint32_t &received) override
    {
        return bus.eeUaRead(h, buffer, count, received);
    }
    FtStatus eeUaWrite(DmxHandle h, const uint8_t *data, uint32_t count) override
    {
        return bus.eeUaWrite(h, data, count);
    }
};

TEST_F(InterfaceSearchTest, AFailedSearchAfterAnArrivalIsReportedAndTheDeskRunsOnWithItsOutputs)
{
    auto owned = std::make_unique<FailingBus>();
    FailingBus &port = *owned;
    // Replaces the port from the fixture, so attach() is of no use in this test and interfaces are
    // added through port.bus. The local name also hides the fixture's port().
    installDmxPort(std::move(owned));
    auto &first = port.bus.addInterface();
    first.replies[QByteArray(1, '\x04')] = QByteArray(1, '\x01');
    main().clkBrevaneDmxDongle_Click();
    ASSERT_EQ(main().dmxDongleCollection().size(), 1u);
    main().artNetEnabled() = true;
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    manager.show();
    main().show();
    DeviceArrival &arrival = DeviceArrival::instance();
    arrival.start();

    // Runs one output tick by hand and expects exactly one more frame on the first interface and
    // one more Art-Net flush.
    const auto tickSends = [&] {
        const size_t frames = first.frames().size();
        const size_t flushes = fakeArtNet().flushes.size();
        manager.HiResTimer1_Timer();
        EXPECT_EQ(first.frames().size(), frames + 1) << "the interface found before keeps its frames";
        EXPECT_EQ(fakeArtNet().flushes.size(), flushes + 1) << "and Art-Net its flushes";
    };
    port.bus.addInterface();
    // Set after the first search, so the first interface is already open and its writes still pass
    // through.
    port.failOpens = true;
    arrival.checkAttachedInterfaces();
    ASSERT_TRUE(arrival.waiting());
    tickSends();
    arrival.arrivalWaitOver();
    // The answer is prepared before the steps, because the report is shown from within them.
    dialogs().ok();
    while (arrival.searching()) {
        arrival.searchNextInterface();
        tickSends();
    }
    // One message in all: the fixed text with the error's own text joined to it directly.
    EXPECT_EQ(dialogs().messages(),
        std::vector<QString> {
            QStringLiteral("Hardware Please check USB to DMX Interface And Cable. Try Unpluging "
                           "and then Re-Pluging the USB Interface")
            + QStringLiteral("The USB bus cannot be read.")});
    EXPECT_FALSE(InterfaceSearch::instance().active());
    // Reported, not answered by closing the desk: the windows stay and the output goes on.
    EXPECT_TRUE(manager.isVisible());
    EXPECT_TRUE(main().isVisible());
    EXPECT_TRUE(outputTimer().isActive());
    EXPECT_TRUE(arrival.tmrCheck.isActive()) << "the watch goes on looking";
    tickSends();

    // Once the bus answers again, the next change is searched as usual.
    port.failOpens = false;
    port.bus.addInterface();
    arrival.checkAttachedInterfaces();
    arrival.arrivalWaitOver();
    while (arrival.searching())
        arrival.searchNextInterface();
    // The first interface, the one that could not be opened and the one added just now: a later
    // search starts again from device 0 and collects them all.
    EXPECT_EQ(main().dmxDongleCollection().size(), 3u);
}

// A patch dialog as the channel-configuration item sees it.
struct PatchDialog : QWidget {
    int myState = 0;
    // -1 means not shown yet, which differs from both values the state takes.
    int stateWhenShown = -1;
    // Records the state at the moment of showing, since the value is set back before the caller
    // sees it again.
    void showEvent(QShowEvent *) override { stateWhenShown = myState; }
};

TEST_F(InterfaceSearchTest, DmxViewMenuCarriesItsTwoItems)
{
    QMenu advanced(QStringLiteral("Advanced"));
    int patchList = 0, configuration = 0;
    // The callbacks are given in menu order, patch list first. Separate counters show that a
    // trigger runs its own callback and not the other.
    QMenu *view = interfaceSearch::addDmxViewMenu(advanced, {[&] { ++patchList; }, [&] { ++configuration; }});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->title(), QStringLiteral("Dmx View"));
    EXPECT_EQ(advanced.actions().size(), 1);
    EXPECT_EQ(advanced.actions().front()->menu(), view);
    ASSERT_EQ(view->actions().size(), 2);
    EXPECT_EQ(view->actions()[0]->text(), QStringLiteral("Patch List"));
    EXPECT_EQ(view->actions()[1]->text(), QStringLiteral("DMX Channel Configuration"));
    view->actions()[0]->trigger();
    EXPECT_EQ(patchList, 1);
    EXPECT_EQ(configuration, 0);
    view->actions()[1]->trigger();
    EXPECT_EQ(configuration, 1);
}

TEST_F(InterfaceSearchTest, TheItemsOpenTheirWindows)
{
    QWidget patchDetails;
    interfaceSearch::showPatchList(patchDetails);
    EXPECT_TRUE(patchDetails.isVisible());
    EXPECT_TRUE(patchDetails.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    PatchDialog newWhat;
    interfaceSearch::showDmxChannelConfiguration(newWhat);
    EXPECT_TRUE(newWhat.isVisible());
    // The state is 1 while the dialog is being shown and 0 after the call, so it has to be set
    // before the show and put back afterwards.
    EXPECT_EQ(newWhat.stateWhenShown, 1);
    EXPECT_EQ(newWhat.myState, 0);
}

// The output sender's thread keeps sending while the GUI thread searches the interfaces
// again and again and moves Art-Net to another destination: every change lands between two
// frames, and the frames after it carry the levels to the new interfaces and destination.
TEST_F(InterfaceSearchTest, SearchesAndANewArtNetDestinationWhileTheSenderSends)
{
    using namespace std::chrono_literals;
    int32_t channels = 1024;
    tables::redimForMoreUniverses(desk(), channels);
    auto &first = attach(QByteArray("\x07", 1), "0001");
    auto &second = attach(QByteArray("\x08", 1), "0002");
    main().clkBrevaneDmxDongle_Click();
    ASSERT_EQ(main().dmxDongleCollection().size(), 2u);
    // Channels 1 and 513 are slot 1 of universes 1 and 2, so a mixed-up universe would show as a
    // swapped level.
    desk().dmxLevels[1] = 11;
    desk().dmxLevels[513] = 22;
    OutputSender sender(dmxOutputs());
    // Handed over before the start, so that the first frames already have levels to send.
    sender.handOver(desk(), dmxOutputs(), desk().channelCount);
    sender.start(1);
    ASSERT_TRUE(sender.waitForFrames(3, 10s));

    for (int i = 0; i < 5; ++i) {
        main().clkBrevaneDmxDongle_Click();
        // The count is read after the search, so the wait needs a frame finished later. A sender
        // blocked by the search would run into the ten seconds.
        ASSERT_TRUE(sender.waitForFrames(sender.framesSent() + 1, 10s)) << "search " << i;
    }
    EXPECT_EQ(main().dmxDongleCollection().size(), 2u);

    for (const char *destination : {"127.0.0.1", "127.0.0.2"}) {
        miscGlobalFunctions::writeIniString(iniFilePath(), QStringLiteral("ArtNet"),
            QStringLiteral("Destination"), QString::fromLatin1(destination));
        dialogs().ok();
        ASSERT_TRUE(startArtNet());
        sender.handOver(desk(), dmxOutputs(), desk().channelCount);
        // Two more frames, because one may already be under way when the count is read.
        ASSERT_TRUE(sender.waitForFrames(sender.framesSent() + 2, 10s));
    }
    // The thread is stopped before the recorded frames and flushes are read, as it would otherwise
    // still be adding to them.
    sender.stop();

    EXPECT_EQ(
        fakeArtNet().destinations, (QStringList {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.2")}));
    ASSERT_FALSE(fakeArtNet().flushes.empty());
    // Art-Net levels count from 0, so channel 513 is at index 512. In a USB frame slot 1 is byte
    // 3.
    const auto levels = test::FakeArtNetOutput::levels(fakeArtNet().flushes.back(), 1024);
    EXPECT_EQ(levels[0], 11);
    EXPECT_EQ(levels[512], 22);
    ASSERT_FALSE(first.frames().empty());
    ASSERT_FALSE(second.frames().empty());
    EXPECT_EQ(uint8_t(first.frames().back()[3]), 11);
    EXPECT_EQ(uint8_t(second.frames().back()[3]), 22);
}

} // namespace
} // namespace quill
