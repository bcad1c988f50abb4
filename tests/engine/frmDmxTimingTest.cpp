/*
 * Drives the DMX timing window against a fake port and checks both the numbers in its boxes and
 * the exact bytes sent to the interface. Each case attaches fake interfaces with a scripted reply
 * to the read command, lets the main window search for them, and opens the timing window on one
 * position of the collection found. Clicks and steps then go through the window, and the writes
 * recorded by the fake are filtered down to the timing commands and compared. Replies must be in
 * place before the window opens, because opening reads the interface. The script does not follow
 * what was sent, so a case that needs the interface to have taken a change sets the new reply
 * itself.
 */
#include "engine/frmDmxTiming.h"
#include "core/DeskState.h"
#include "engine/model/clsBrevaneDongle.h"
#include "programming/Main.h"
#include "support/DeskFixture.h"
#include "support/FakeDmxPort.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace quill {
namespace {

using test::bytes;
using test::FakeDmxPort;

// The whole read command is this one byte. It doubles as the key under which an interface's reply
// is scripted.
const QByteArray kRead = bytes({0x08});

// The timing commands (0x09) an interface was sent, in order.
std::vector<QByteArray> timingWrites(const FakeDmxPort::Interface &i)
{
    std::vector<QByteArray> out;
    // Other commands land in the same record, so both the length of 11 and the leading 0x09 are
    // tested; reads of one byte drop out here.
    for (const QByteArray &w : i.writes)
        if (w.size() == 11 && w.at(0) == '\x09')
            out.push_back(w);
    return out;
}

class DmxTimingWindowTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        auto port = std::make_unique<FakeDmxPort>();
        // Ownership moves to the installed port on the next line, so the plain pointer for the
        // tests has to be taken first.
        port_ = port.get();
        installDmxPort(std::move(port));
        desk().channelCount = 1024;
    }
    void TearDown() override
    {
        // Removes the fake, which port_ does not own, before the desk is torn down; port() must
        // not be used after this.
        installDmxPort(nullptr);
        DeskFixture::TearDown();
    }
    FakeDmxPort &port() { return *port_; }
    // An interface whose own timing is start code 9, break-to-break 1460, break 100,
    // mark after break 0, repeat 3, inter-byte delay 12; flag as given.
    FakeDmxPort::Interface &attach(bool standardFlag = false)
    {
        auto &i = port().addInterface();
        // Times travel as steps of 2 us from the standard set. Break-to-break 128 is 1204 + 2 *
        // 128 = 1460. In the break and mark bytes values above 128 count down from 255: 217 is -38
        // steps, 176 - 76 = 100, and 245 is -10 steps, 20 - 20 = 0.
        i.replies[kRead] = bytes({standardFlag ? 255 : 0, 9, 0, 128, 217, 245, 3, 12});
        return i;
    }
    // The window opened on position n of a searched collection.
    frmDmxTiming &openOn(int position)
    {
        // The search fills the collection that is indexed below, so interfaces must be attached
        // before openOn() is called. Unloading then makes instance() build a fresh window, and
        // position and interface are set before show(). Positions count from 1, the collection
        // from 0.
        Main::instance().clkBrevaneDmxDongle_Click();
        frmDmxTiming::unload();
        frmDmxTiming &w = frmDmxTiming::instance();
        w.myActivePort = position;
        w.myInterfaceCls = Main::instance().dmxDongleCollection().at(static_cast<size_t>(position - 1)).get();
        w.show();
        return w;
    }
    static QStringList boxes(const frmDmxTiming &w)
    {
        // The order matches the lists own and standard below. The repeat count has no box, so it
        // can be checked only in the bytes sent.
        return {w.txtStartCode->text(), w.txtBreakToBreak->text(), w.txtBreakTime->text(),
            w.txtMarkAfterBreak->text(), w.txtInterByteDelay->text()};
    }
    const QStringList own {"9", "1460", "100", "0", "12"};
    const QStringList standard {"0", "1204", "176", "20", "0"};
    // The interface's own values with the flag byte as given.
    const QByteArray ownWith0 = bytes({0x09, 0, 9, 0, 128, 217, 245, 3, 12, 0, 0x20});
    // Layout: command, flag, start code, two bytes of break-to-break, break, mark after break,
    // repeat, inter-byte delay, then 0 and 0x20. The cases patch single bytes by these positions.
    const QByteArray ownWith255 = bytes({0x09, 255, 9, 0, 128, 217, 245, 3, 12, 0, 0x20});

private:
    FakeDmxPort *port_ = nullptr;
};

TEST_F(DmxTimingWindowTest, OpeningShowsTheInterfacesTiming)
{
    auto &iface = attach();
    frmDmxTiming &w = openOn(1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("DMX512 Timing "));
    EXPECT_EQ(boxes(w), own);
    EXPECT_FALSE(w.chkUseDefaults->isChecked());
    // Read twice, nothing written.
    EXPECT_EQ(std::count(iface.writes.begin(), iface.writes.end(), kRead), 2);
    EXPECT_TRUE(timingWrites(iface).empty());
    EXPECT_EQ(w.chkSetNewDefauts->toolTip(),
        QStringLiteral(
            "This helps problems seen with lower cost dmx devices that do not conform to the DMX standard"));
}

TEST_F(DmxTimingWindowTest, AnInterfaceOnStandardTimingShowsTheStandardSetAndKeepsItsOwn)
{
    auto &iface = attach(true);
    frmDmxTiming &w = openOn(1);
    EXPECT_TRUE(w.chkUseDefaults->isChecked());
    EXPECT_EQ(boxes(w), standard);
    // The boxes show the standard set, yet the bytes carry the interface's own times beside flag
    // 255. Sending the shown numbers would lose the timing to return to.
    EXPECT_EQ(timingWrites(iface), std::vector<QByteArray>({ownWith255}));
}

TEST_F(DmxTimingWindowTest, ThePositionInTheCollectionNamesTheDevice)
{
    auto &first = attach();
    auto &second = attach();
    // A short reply of flag and start code is enough here, as 44 marks the second interface.
    second.replies[kRead] = bytes({0, 44});
    frmDmxTiming &w = openOn(2);
    EXPECT_EQ(w.txtStartCode->text(), QStringLiteral("44"));
    // No read at all on the first interface also shows that the search itself does not read the
    // timing.
    EXPECT_EQ(std::count(first.writes.begin(), first.writes.end(), kRead), 0);
    EXPECT_EQ(std::count(second.writes.begin(), second.writes.end(), kRead), 2);
}

TEST_F(DmxTimingWindowTest, StandardBoxSendsTheFlagAndBackWithTheInterfacesOwnValues)
{
    auto &iface = attach();
    frmDmxTiming &w = openOn(1);
    // Cleared beforehand, so that the check after the click shows the standard box leaves this one
    // alone.
    w.chkSetNewDefauts->setChecked(false);

    iface.replies[kRead] = bytes({255, 9, 0, 128, 217, 245, 3, 12}); // the interface now keeps the flag
    QTest::mouseClick(w.chkUseDefaults, Qt::LeftButton);
    EXPECT_TRUE(w.chkUseDefaults->isChecked());
    EXPECT_FALSE(w.chkSetNewDefauts->isChecked());
    EXPECT_EQ(boxes(w), standard);
    // How many times the command goes out is left open, but each one must be the same. The check
    // after the loop keeps an empty list from passing.
    for (const QByteArray &sent : timingWrites(iface))
        EXPECT_EQ(sent, ownWith255);
    EXPECT_FALSE(timingWrites(iface).empty());

    iface.writes.clear();
    // The scripted reply drops the flag before the click, as the window reads the interface again
    // and would otherwise find it still on standard timing.
    iface.replies[kRead] = bytes({0, 9, 0, 128, 217, 245, 3, 12});
    QTest::mouseClick(w.chkUseDefaults, Qt::LeftButton);
    EXPECT_FALSE(w.chkUseDefaults->isChecked());
    EXPECT_EQ(timingWrites(iface), std::vector<QByteArray>({ownWith0}));
    EXPECT_EQ(boxes(w), own);
}

TEST_F(DmxTimingWindowTest, FactoryBoxSendsTheFactorySetAndClearsTheStandardBox)
{
    auto &iface = attach(true);
    frmDmxTiming &w = openOn(1);
    ASSERT_TRUE(w.chkUseDefaults->isChecked());
    // Opening on flag 255 has already sent one timing command, which must not be counted with the
    // click's.
    iface.writes.clear();
    QTest::mouseClick(w.chkSetNewDefauts, Qt::LeftButton);
    EXPECT_TRUE(w.chkSetNewDefauts->isChecked());
    EXPECT_FALSE(w.chkUseDefaults->isChecked());
    // The factory set differs from the standard one in the inter-byte delay alone, 20 in place of
    // 0. Its times equal the standard base, so their bytes are all 0; the repeat byte is 3.
    EXPECT_EQ(boxes(w), QStringList({"0", "1204", "176", "20", "20"}));
    EXPECT_EQ(
        timingWrites(iface), std::vector<QByteArray>({bytes({0x09, 0, 0, 0, 0, 0, 0, 3, 20, 0, 0x20})}));

    // Unchecking it does nothing.
    iface.writes.clear();
    QTest::mouseClick(w.chkSetNewDefauts, Qt::LeftButton);
    EXPECT_TRUE(iface.writes.empty());
}

TEST_F(DmxTimingWindowTest, UpDownsStepTheShownNumberWithinTheirRangeAndSendIt)
{
    auto &iface = attach();
    iface.replies[kRead] = QByteArray(); // a silent interface reads as the standard set
    frmDmxTiming &w = openOn(1);
    ASSERT_EQ(boxes(w), standard);

    // Break-to-break moves by 2, the unit of its byte: 1206 is one step above 1204 and goes out as
    // 0, 1. The repeat byte is 0 here, since the silent interface gave none.
    w.udBreaktoBreak->stepUp();
    EXPECT_EQ(w.txtBreakToBreak->text(), QStringLiteral("1206"));
    EXPECT_EQ(w.interfaceCls().myBreakToBreakTime, 1206);
    EXPECT_EQ(timingWrites(iface).back(), bytes({0x09, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x20}));

    struct Step {
        UpDown *upDown;
        QLineEdit *box;
        bool up;
        QString shown;
    };
    // The start code knows just its two ends: up from 0 gives 255, down gives 0, and a further
    // step in the same direction stays. The other boxes shown here move by 1. Rows build on each
    // other, so their order matters.
    const Step steps[] = {
        {w.udStartCode, w.txtStartCode, true, "255"},
        {w.udStartCode, w.txtStartCode, true, "255"},
        {w.udStartCode, w.txtStartCode, false, "0"},
        {w.udStartCode, w.txtStartCode, false, "0"},
        {w.udBreakTime, w.txtBreakTime, true, "177"},
        {w.udMarkAfterBreak, w.txtMarkAfterBreak, false, "19"},
        {w.udInterByteDelay, w.txtInterByteDelay, true, "1"},
    };
    for (const Step &s : steps) {
        s.up ? s.upDown->stepUp() : s.upDown->stepDown();
        EXPECT_EQ(s.box->text(), s.shown) << s.upDown->objectName().toStdString();
    }
    // Order of the values: flag, start code, break-to-break, break, mark after break, repeat,
    // inter-byte delay. The 1206 comes from the step before the table.
    EXPECT_EQ(w.interfaceCls().timingValues(), (dmxTiming::Values {false, 0, 1206, 177, 19, 0, 1}));

    // A typed number steps from itself, held inside the range.
    w.txtInterByteDelay->setText(QStringLiteral("75"));
    // 75 less one step is 74, above the upper end, so the box falls to 40.
    w.udInterByteDelay->stepDown();
    EXPECT_EQ(w.txtInterByteDelay->text(), QStringLiteral("40"));
}

TEST_F(DmxTimingWindowTest, AChangeWhileOnStandardTimingWritesTwiceAndLeavesTheStandardBox)
{
    auto &iface = attach(true);
    frmDmxTiming &w = openOn(1);
    ASSERT_TRUE(w.chkUseDefaults->isChecked());
    iface.replies[kRead] = bytes({0, 9, 0, 128, 217, 245, 3, 12});
    iface.writes.clear();
    // Already at the lower end, the number stays 0, but the step still counts as a change and is
    // sent.
    w.udStartCode->stepDown(); // the box showed the standard 0
    const auto sent = timingWrites(iface);
    ASSERT_GE(sent.size(), 2u);
    // Both commands carry the new start code 0 in place of the interface's 9 and its own times
    // after it, not the standard ones on show. They differ in the flag: 255 first, then 0.
    EXPECT_EQ(sent.front(), ownWith255.left(2) + bytes({0}) + ownWith255.mid(3));
    EXPECT_EQ(sent.at(1), ownWith0.left(2) + bytes({0}) + ownWith0.mid(3));
    EXPECT_FALSE(w.chkUseDefaults->isChecked());
}

TEST_F(DmxTimingWindowTest, ABreakToBreakTheInterfaceCannotTakeIsNotSent)
{
    auto &iface = attach();
    frmDmxTiming &w = openOn(1);
    iface.writes.clear();
    w.txtBreakToBreak->setText(QStringLiteral("1000"));
    w.udBreaktoBreak->stepUp();
    EXPECT_TRUE(timingWrites(iface).empty());
    // Far beyond 32 bits, so a plain conversion of the box's text to an integer fails; the window
    // must get through that both by a step and by a direct call of the change handler.
    w.txtStartCode->setText(QStringLiteral("99999999999999"));
    w.udBreaktoBreak->stepUp(); // still refused; the huge number does not upset the window
    w.udStartCode_Change();
    EXPECT_TRUE(timingWrites(iface).empty());
}

TEST_F(DmxTimingWindowTest, ATimeBelowZeroTheInterfaceReportsIsNotWrittenBack)
{
    // Break byte 129 reads as -126 steps, -76 us: sent back as it was read, the lowest such
    // times would share byte 128 with 432 us.
    auto &iface = port().addInterface();
    iface.replies[kRead] = bytes({0, 9, 0, 128, 129, 245, 3, 12});
    frmDmxTiming &w = openOn(1);
    EXPECT_EQ(w.txtBreakTime->text(), QStringLiteral("-76"));
    iface.writes.clear();
    // A change of one box sends all values together, so the break time of -76 holds back the new
    // start code as well.
    w.udStartCode->stepUp();
    EXPECT_TRUE(timingWrites(iface).empty()) << "the interface keeps the timing it has";

    // Stepped into its range, the break time goes out with the rest.
    w.udBreakTime->stepUp();
    ASSERT_EQ(timingWrites(iface).size(), 1u);
    // The step lifts -76 to the lower end of the range, 0. As a byte that is 255 - 176 / 2 = 167.
    EXPECT_EQ(timingWrites(iface).front().at(5), char(167)) << "break 0 us";
}

TEST_F(DmxTimingWindowTest, TheWindowSurvivesASearchThatDropsItsInterface)
{
    attach();
    frmDmxTiming &w = openOn(1);
    // The second search rebuilds the collection that owned the interface object while the window
    // is still open on it.
    Main::instance().clkBrevaneDmxDongle_Click();
    // The old object is gone: the window works on one of its own without a port.
    clsBrevaneDongle &now = w.interfaceCls();
    EXPECT_EQ(w.myInterfaceCls, nullptr);
    EXPECT_EQ(now.myPortNumber, 0);
    // No expectation follows: the step only has to get through without a port to send on.
    w.udStartCode->stepUp();
}

} // namespace
} // namespace quill
