// The settings window's Art-Net destination, as the operator sets it: the top bar's
// "Settings", the "Hardware" page, the address typed into the box beside the Art-Net
// switch and entered. Nothing here sends anywhere but 127.0.0.1.
#include "DeskArrangement.h"
#include "maintenance/ChooserHands.h"
#include "maintenance/frmMediaPlayer.h"

#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/miscGlobalFunctions.h"
#include "engine/ArtNetControl.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/UdpArtNetOutput.h"
#include "platform/model/ArtNetOutput.h"
#include "platform/model/ProgramFolder.h"
#include "show/Options.h"
#include "support/FakeNetworkAddresses.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QUdpSocket>

namespace quill::test {
namespace {

// Drives the settings window through its own widgets and then compares what the operator would see
// with what was stored and sent. Each test calls openDesk() first, then openHardwarePage(), which
// hands back the open settings window. Addresses go in through the box, are read back from the ini
// file, and are checked against the destinations the fake Art-Net output recorded. One test swaps
// that fake for a real UDP sender.
class SettingsRoadTest : public DeskRoadFixture {
protected:
    // The top bar's "Settings" (it acts on the press), then the "Hardware" page button.
    Options &openHardwarePage()
    {
        QPushButton *settings = frmTop::instance().cmdTop[8];
        QTest::mousePress(settings, Qt::LeftButton, Qt::NoModifier, settings->rect().center());
        QTest::mouseRelease(settings, Qt::LeftButton, Qt::NoModifier, settings->rect().center());
        QApplication::processEvents();
        Options &o = Options::instance();
        // A non-fatal check, because googletest's ASSERT macros need a function that returns void.
        // If the window is not visible the helper still returns it, and the test goes on.
        EXPECT_TRUE(o.isVisible());
        click(o.pageButtons[Options::HardwarePage]);
        return o;
    }
    // Selecting and deleting first makes the result independent of where the click put the cursor.
    // An empty text therefore enters an empty box: nothing is typed, and Return is pressed on what
    // is left.
    static void typeInto(QLineEdit *box, const QString &text)
    {
        click(box);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Reads the ini file and not the box, so a test can tell an address that was kept from one
    // that is only displayed. The last argument is a text no test expects, so it cannot be taken
    // for an address.
    QString storedDestination() const
    {
        return miscGlobalFunctions::readIniString(
            iniFilePath(), QStringLiteral("ArtNet"), QStringLiteral("Destination"), QStringLiteral("(none)"));
    }
};

TEST_F(SettingsRoadTest, TheHardwarePageShowsTheDestinationBesideTheArtNetSwitch)
{
    openDesk();
    Options &o = openHardwarePage();
    EXPECT_EQ(o.txtArtNetDestination->text(), kDefaultArtNetDestination);
    // Beside the switch: on its row, to its right.
    const QRect box(o.txtArtNetDestination->mapTo(&o, QPoint(0, 0)), o.txtArtNetDestination->size());
    // Both rectangles are mapped to the window, since a widget's own position counts from its
    // parent and the two need not share one.
    const QRect check(o.chkEnableArtNet->mapTo(&o, QPoint(0, 0)), o.chkEnableArtNet->size());
    EXPECT_GT(box.left(), check.left());
    // On the same row means the centres are less than one box height apart: with a box 20 high,
    // centres at 110 and 100 pass, centres at 130 and 100 do not.
    EXPECT_LT(std::abs(box.center().y() - check.center().y()), box.height());
    expectReachable(&o, QStringLiteral("Options, Hardware"));
    saveWindowShot(&o, roadShotName(QStringLiteral("Options-Hardware")));
}

TEST_F(SettingsRoadTest, EveryPageButtonShowsItsPageWithEveryControlReachable)
{
    openDesk();
    Options &o = openHardwarePage();
    // The position in this list is the page number. It picks the button, is compared with
    // Options::VideoPage and must equal the index of the page shown, so the order has to follow
    // the window's own.
    const QStringList captions {QStringLiteral("Password"), QStringLiteral("DMXRefresh"),
        QStringLiteral("Start Show"), QStringLiteral("MIDI Settings"), QStringLiteral("Video Playback"),
        QStringLiteral("Hardware"), QStringLiteral("Dual View"), QStringLiteral("Web Server")};
    for (int page = 0; page < captions.size(); ++page) {
        SCOPED_TRACE(captions[page].toStdString());
        ButtonPlus *button = o.pageButtons[static_cast<size_t>(page)];
        EXPECT_EQ(button->text(), captions[page]);
        bool chooserShown = false;
        if (page == Options::VideoPage) {
            // The video window's monitor chooser opens; the operator closes it unchanged.
            whenChooserOpens([&](frmMonitor &chooser) {
                chooserShown = true;
                clickOn(chooser.cmdAction[1]);
            });
        }
        click(button);
        if (page == Options::VideoPage) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(chooserShown) << "Video Playback opened no monitor chooser";
            EXPECT_TRUE(frmMediaPlayer::isLoaded());
        }
        EXPECT_EQ(o.pages->currentIndex(), page);
        // Exactly one button may carry the colour 0x8000. With page 5 shown, button 5 has it and
        // the other seven have 0, so a mark left behind on the page before is caught too.
        for (int other = 0; other < captions.size(); ++other)
            EXPECT_EQ(o.pageButtons[static_cast<size_t>(other)]->themeColor(), other == page ? 0x8000 : 0);
        expectReachable(&o, QStringLiteral("Options, ") + captions[page]);
        saveWindowShot(&o, roadShotName(QStringLiteral("Options-") + QString::number(page)));
    }
}

TEST_F(SettingsRoadTest, VideoPlaybackShowsTheVideoWindowOnlyOnTheMonitorChosen)
{
    openDesk();
    Options &o = openHardwarePage();
    // Cancel: the window is made, but nothing stands over the desk.
    whenChooserOpens([&](frmMonitor &chooser) { clickOn(chooser.cmdAction[1]); });
    click(o.pageButtons[Options::VideoPage]);
    QCoreApplication::processEvents();
    // Loaded and visible are checked apart: the window has to exist after Cancel, and still not be
    // on the screen.
    ASSERT_TRUE(frmMediaPlayer::isLoaded());
    EXPECT_FALSE(frmMediaPlayer::instance().isVisible()) << "Cancel left the video window showing";

    // A monitor chosen: the window shows there.
    whenChooserOpens([&](frmMonitor &chooser) {
        clickOn(chooser.cmdMonitor[0]);
        clickOn(chooser.cmdAction[0]);
    });
    click(o.pageButtons[Options::VideoPage]);
    QCoreApplication::processEvents();
    frmMediaPlayer &video = frmMediaPlayer::instance();
    EXPECT_TRUE(video.isVisible());
    EXPECT_TRUE(video.screen()->geometry().contains(video.geometry().center()));
}

TEST_F(SettingsRoadTest, TheWebServerPageShowsOnlyAnAddressOfThisComputer)
{
    openDesk();
    Options &o = openHardwarePage();
    click(o.pageButtons[Options::RemotePage]);
    EXPECT_FALSE(o.chkEnableWebServer->isChecked());
    EXPECT_EQ(o.lblWebAdress->text(), QString()) << "only the loopback: no address to offer";

    // The list of addresses changes while the page is open. The page is then left and entered
    // again, so its label is written from the new list.
    installNetworkAddresses(std::make_unique<FakeNetworkAddresses>(
        std::vector<NetworkAddresses::Address> {{QStringLiteral("eth0"), QStringLiteral("10.20.30.40")}}));
    click(o.pageButtons[Options::HardwarePage]);
    click(o.pageButtons[Options::RemotePage]);
    EXPECT_EQ(o.lblWebAdress->text(), QStringLiteral("http://10.20.30.40:8080"));
    // Takes the fake list out again, so that its address does not outlast this test.
    installNetworkAddresses(nullptr);
}

TEST_F(SettingsRoadTest, ADestinationTypedAndEnteredIsWhereTheArtNetOutputSends)
{
    openDesk();
    Options &o = openHardwarePage();
    typeInto(o.txtArtNetDestination, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(storedDestination(), QStringLiteral("127.0.0.1"));

    dialogs().answer(DialogAnswer::Ok); // "ArtNet Output Device Detected and Enabled"
    click(o.chkEnableArtNet);
    ASSERT_TRUE(o.chkEnableArtNet->isChecked());
    // Guards the next line, as back() on an empty list is undefined.
    ASSERT_FALSE(fakeArtNet().destinations.isEmpty());
    EXPECT_EQ(fakeArtNet().destinations.back(), QStringLiteral("127.0.0.1"));

    // A new destination entered while Art-Net runs takes the output there at once.
    dialogs().answer(DialogAnswer::Ok);
    typeInto(o.txtArtNetDestination, QStringLiteral("127.0.0.2"));
    EXPECT_EQ(storedDestination(), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(fakeArtNet().destinations.back(), QStringLiteral("127.0.0.2"));
    // Changing the destination must not leave the output stopped, so the running state is checked
    // as well as the address.
    EXPECT_TRUE(fakeArtNet().running);
}

// The destination box holds the address in use; an operator clicks into it anywhere and
// types the new address: the click selects the old one whole, so the typed one replaces it.
TEST_F(SettingsRoadTest, AnAddressTypedAfterAClickAnywhereInTheBoxReplacesTheOldOne)
{
    openDesk();
    Options &o = openHardwarePage();
    QLineEdit *box = o.txtArtNetDestination;
    ASSERT_EQ(box->text(), kDefaultArtNetDestination);
    const QFontMetrics metrics(box->font());
    const int textWidth = metrics.horizontalAdvance(box->text());
    struct Case {
        const char *where;
        int x;
    };
    // The places are measured with the box's own font. If the digit is 7 pixels wide, the second
    // click lands at x = 9, just past it. The last one lands 4 pixels inside the right edge.
    for (const Case c : {Case {"in the middle of the address", textWidth / 2},
             Case {"after its first digit", metrics.horizontalAdvance(QStringLiteral("2")) + 2},
             Case {"right of the address", box->width() - 4}}) {
        SCOPED_TRACE(c.where);
        // Without focus, the click in each pass is a first click again. A further click in a box
        // that already has focus places the cursor, as the end of this test shows.
        box->clearFocus();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(c.x, box->height() / 2));
        QTest::keyClicks(box, QStringLiteral("127.0.0.1"));
        QTest::keyClick(box, Qt::Key_Return);
        // The text after the check is evaluated only when the check fails, so back() is not
        // reached while the list is empty.
        EXPECT_TRUE(dialogs().messages().empty()) << dialogs().messages().back().toStdString();
        EXPECT_EQ(storedDestination(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(box->text(), QStringLiteral("127.0.0.1"));
        dialogs().clearRecord();
        // Gives the next pass an old address to replace.
        box->setText(kDefaultArtNetDestination);
    }
    // A second click places the cursor: the last digit typed over.
    const QPoint end(box->width() - 4, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, end);
    QTest::keyClicks(box, QStringLiteral("127.0.0.1"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::mouseClick(box, Qt::LeftButton, {}, end);
    QTest::mouseClick(box, Qt::LeftButton, {}, end);
    // Removes only the final 1, and the 2 typed next completes the new address. Had the second
    // click selected everything again, this key would have emptied the box and a lone 2 would have
    // been entered.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("2"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(storedDestination(), QStringLiteral("127.0.0.2"));
}

TEST_F(SettingsRoadTest, TheCaptionStillNamesArtNetAfterTheFirstSave)
{
    openDesk();
    Options &o = openHardwarePage();
    typeInto(o.txtArtNetDestination, QStringLiteral("127.0.0.1"));
    dialogs().answer(DialogAnswer::Ok); // "ArtNet Output Device Detected and Enabled"
    click(o.chkEnableArtNet);
    frmPlayBackManager &main = frmPlayBackManager::instance();
    // Fatal, because the check after the save proves nothing unless the caption named Art-Net
    // before it.
    ASSERT_TRUE(main.windowTitle().contains(QStringLiteral("Art-Net Output")))
        << main.windowTitle().toStdString();

    // The top bar's Save: its note, then the new show's name.
    dialogs().answer(DialogAnswer::Ok);
    dialogs().file(QDir(programFolder()).filePath(QStringLiteral("Configurations/Gala.QCF")));
    click(frmTop::instance().cmdTop[4]);
    QCoreApplication::processEvents();
    ASSERT_EQ(desk().showFileName, QStringLiteral("Gala.QCF"));
    EXPECT_TRUE(main.windowTitle().contains(QStringLiteral("Art-Net Output")))
        << main.windowTitle().toStdString();
    EXPECT_TRUE(main.windowTitle().contains(QStringLiteral("Show Name: Gala")))
        << main.windowTitle().toStdString();
}

TEST_F(SettingsRoadTest, WhatIsNoAddressIsRefusedAndTheDestinationStays)
{
    openDesk();
    Options &o = openHardwarePage();
    typeInto(o.txtArtNetDestination, QStringLiteral("127.0.0.1"));
    // A word, a part above 255, an IPv6 address and an empty entry. The valid address entered
    // beforehand is what the ini file and the box must still hold after each.
    for (const char *typed : {"stage", "300.1.1.1", "::1", ""}) {
        SCOPED_TRACE(typed);
        dialogs().answer(DialogAnswer::Ok);
        typeInto(o.txtArtNetDestination, QString::fromLatin1(typed));
        EXPECT_EQ(dialogs().messages().back(), QStringLiteral("Not a valid Art-Net destination: ") + typed);
        EXPECT_EQ(storedDestination(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(o.txtArtNetDestination->text(), QStringLiteral("127.0.0.1"));
    }
}

TEST_F(SettingsRoadTest, TheLevelsOfATickArriveAtTheEnteredDestination)
{
    QUdpSocket receiver;
    // Port 0 lets the system pick a free port. The sender is then given that number, so the test
    // does not depend on a fixed port being free.
    ASSERT_TRUE(receiver.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    // Installed before the switch is clicked, so that the levels leave through a real socket.
    installArtNetOutput(std::make_unique<UdpArtNetOutput>(receiver.localPort()));
    openDesk();
    Options &o = openHardwarePage();
    typeInto(o.txtArtNetDestination, QStringLiteral("127.0.0.1"));
    dialogs().answer(DialogAnswer::Ok);
    click(o.chkEnableArtNet);
    ASSERT_TRUE(o.chkEnableArtNet->isChecked());

    desk().dmxLevels[1] = 200;
    desk().dmxLevels[3] = 17;
    // Calls the timer's handler directly, so one tick happens now and not when the timer is due.
    frmPlayBackManager::instance().HiResTimer1_Timer();
    // Looks for a waiting datagram first, because waitForReadyRead waits for a new arrival and the
    // packet may already be there.
    ASSERT_TRUE(receiver.hasPendingDatagrams() || receiver.waitForReadyRead(1000));
    QByteArray packet(receiver.pendingDatagramSize(), '\0');
    receiver.readDatagram(packet.data(), packet.size());
    ASSERT_GT(packet.size(), UdpArtNetOutput::kHeaderSize + 3);
    // The length is given so that the zero byte after the name is compared too. Without it the
    // expected text would end at 7 bytes.
    EXPECT_EQ(packet.left(8), QByteArray("Art-Net\0", 8));
    // Channel n stands at header size + n - 1, so channel 1 is at offset 0 and channel 3 at offset
    // 2. The cast matters where char is signed: 200 would otherwise read as -56.
    EXPECT_EQ(uint8_t(packet[UdpArtNetOutput::kHeaderSize + 0]), 200);
    EXPECT_EQ(uint8_t(packet[UdpArtNetOutput::kHeaderSize + 2]), 17);

    click(o.chkEnableArtNet); // off again before the socket goes
    installArtNetOutput(nullptr);
}

} // namespace
} // namespace quill::test
