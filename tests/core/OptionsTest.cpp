/*
 * Drives the Options window through its boxes, lists and handlers, and checks what arrives in the
 * ini file, in the other windows and in the fake Art-Net, DMX and MIDI devices. openAfresh gives a
 * window that takes its state from the desk and the stored settings, and showPage brings up one
 * page of it. A rule tested on several pages is that showing a stored setting must not act like
 * the user changing it. Answers to dialogs are queued before the step that opens them.
 */
#include "show/Options.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmDmxTiming.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/clsBrevaneDongle.h"
#include "masters/frmTop.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "show/UserModes.h"
#include "support/DeskFixture.h"
#include "support/FakeArtNetOutput.h"
#include "support/FakeDmxPort.h"
#include "support/FakeMidiDevices.h"
#include "support/FileFaults.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTest>

using namespace quill;

class OptionsTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        // The user mode is kept outside the window, so it is reset before and after a test.
        userModes::resetState();
        auto art = std::make_unique<test::FakeArtNetOutput>();
        // Ownership moves to the installed output two steps on, so the plain pointer is taken
        // first. It must not be used once TearDown has replaced the output.
        art_ = art.get();
        installArtNetOutput(std::move(art));
    }
    void TearDown() override
    {
        userModes::resetState();
        installArtNetOutput(nullptr);
        DeskFixture::TearDown();
    }
    QString ini(const char *section, const char *key)
    {
        return IniFile::readString(iniPath(), section, key, "<none>");
    }
    // Gives all ticked entries, not just the first, so that a tick left behind on an old rate is
    // noticed.
    QStringList ticked(Options &o)
    {
        QStringList out;
        for (int i = 0; i < o.List1->count(); ++i)
            if (o.List1->item(i)->checkState() == Qt::Checked)
                out << o.List1->item(i)->text();
        return out;
    }
    // Ticks the new entry without clearing the old one; leaving a single tick is the window's job.
    // The assertion ends this helper alone, not the calling test.
    void pickRate(Options &o, const QString &entry)
    {
        const auto items = o.List1->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        items[0]->setCheckState(Qt::Checked);
        o.applyRefreshRate();
    }
    test::FakeArtNetOutput *art_ = nullptr;
};

TEST_F(OptionsTest, ARateSetsTheOutputClockAndIsTickedWhenTheWindowOpensAgain)
{
    OutputTimer &clock = frmPlayBackManager::instance().HiResTimer1;
    // The clock runs in whole milliseconds, so the odd rates are rounded: 1000 / 27 is 37.04,
    // stored as 37, and 1000 / 30 is 33.3, stored as 33.
    const std::vector<std::pair<QString, int>> rates {
        {"20 Hz", 50}, {"25 Hz", 40}, {"27 Hz", 37}, {"30 Hz", 33}, {"33 Hz", 30}, {"40 Hz", 25}};
    for (const auto &[entry, ms] : rates) {
        SCOPED_TRACE(entry.toStdString());
        Options &o = Options::openAfresh();
        pickRate(o, entry);
        EXPECT_EQ(clock.interval(), ms);
        EXPECT_EQ(ini("Main", "DMX Refresh Rate"), QString::number(ms));
        EXPECT_EQ(ticked(o), QStringList {entry}) << "one entry ticked at a time";
        EXPECT_EQ(ticked(Options::openAfresh()), QStringList {entry});
    }
    // Set on the clock directly, past the window, so the ini file still holds 25. That no entry is
    // ticked shows that the tick follows the running clock and not the stored value.
    clock.setInterval(45);
    EXPECT_TRUE(ticked(Options::openAfresh()).isEmpty()) << "45 ms is none of the rates";
    EXPECT_EQ(ini("Main", "DMX Refresh Rate"), QStringLiteral("25")) << "opening writes nothing";
}

TEST_F(OptionsTest, ThePortIsStoredOnlyInItsRange)
{
    Options &o = Options::openAfresh();
    // The rows run in order on one window: a refused entry leaves the last good value, which is
    // why "9999" still finds 8081. The range is 1 to 9998, and the number is stored, not the typed
    // text, so "0042" becomes 42.
    const std::vector<std::pair<QString, QString>> cases {{"8081", "8081"}, {"9999", "8081"}, {"0", "8081"},
        {"abc", "8081"}, {"-3", "8081"}, {"0042", "42"}, {"9998", "9998"}, {"1", "1"}};
    for (const auto &[typed, stored] : cases) {
        SCOPED_TRACE(typed.toStdString());
        // Changing the text is enough to store it; no button is pressed.
        o.txtPortNumber->setText(typed);
        EXPECT_EQ(ini("Webserver", "Port"), stored);
    }
}

TEST_F(OptionsTest, TheArtNetBoxSwitchesArtNetAndShowingThePageDoesNotStartItAgain)
{
    Options &o = Options::openAfresh();
    o.showPage(Options::HardwarePage);
    EXPECT_FALSE(o.chkEnableArtNet->isChecked());

    {
        // The click switches Art-Net at once and stores the box without the desk's own
        // thread waiting for the disk.
        const test::FileWriters writers(iniPath());
        // Answers the box that announces Art-Net, which the click opens.
        dialogs().ok();
        // Aims near the left edge, where the box's indicator lies, because the middle of a wide
        // check box may be empty space that takes no click.
        QTest::mouseClick(
            o.chkEnableArtNet, Qt::LeftButton, Qt::NoModifier, QPoint(4, o.chkEnableArtNet->height() / 2));
        ASSERT_TRUE(o.chkEnableArtNet->isChecked());
        // The new value must be readable right away, whether or not the background write has
        // reached the disk.
        EXPECT_EQ(ini("ArtNet", "Enabled"), QStringLiteral("True"));
        EXPECT_EQ(art_->destinations, QStringList {"2.255.255.255"});
        EXPECT_TRUE(Main::instance().artNetEnabled());
        EXPECT_EQ(dialogs().messages(), (std::vector<QString> {"ArtNet Output Device Detected and Enabled"}));
        // Waits until the background write is done before the counts are read; otherwise writes()
        // could still be 0. The last check then shows that none of the writing happened on the
        // desk's own thread.
        QTRY_VERIFY_WITH_TIMEOUT(!iniWriteBehind().anyPending(), 5000);
        iniWriteBehind().settle();
        EXPECT_GT(writers.writes(), 0);
        EXPECT_EQ(writers.writesOnThisThread(), 0) << "the click waited for the disk";
    }

    // A fresh window shows the page with Art-Net enabled: the box is set, Art-Net is not
    // started a second time and no message comes.
    Options &again = Options::openAfresh();
    again.showPage(Options::HardwarePage);
    EXPECT_TRUE(again.chkEnableArtNet->isChecked());
    // The fake records a destination for a start, so a size of 1 means that no second start took
    // place.
    EXPECT_EQ(art_->destinations.size(), 1);
    EXPECT_EQ(dialogs().messages().size(), 1u);

    // A real change, unlike showing the page, does act: it stores the setting and ends the output.
    again.chkEnableArtNet->setChecked(false);
    EXPECT_EQ(ini("ArtNet", "Enabled"), QStringLiteral("False"));
    EXPECT_EQ(art_->ends, 1);
    EXPECT_FALSE(Main::instance().artNetEnabled());
}

TEST_F(OptionsTest, ShowingTheDualViewPageOnlyShowsTheStoredSettings)
{
    ASSERT_TRUE(IniFile::writeString(iniPath(), "DualView", "Enabled", "True"));
    ASSERT_TRUE(IniFile::writeString(iniPath(), "InterfaceType", "oneConsole", "True"));
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Kept byte for byte, so that any write caused by setting the boxes shows, even one that
    // changes nothing but the layout.
    const QByteArray before = f.readAll();
    f.close();

    Options &o = Options::openAfresh();
    o.showPage(Options::DualViewPage);
    EXPECT_TRUE(o.chkDualView->isChecked());
    EXPECT_TRUE(o.chkConsoleOne->isChecked());
    // The file is opened anew so that reading starts at the beginning of what is there now.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();

    // The same boxes do write once their state is changed after the page is shown.
    o.chkConsoleOne->setChecked(false);
    EXPECT_EQ(ini("InterfaceType", "oneConsole"), QStringLiteral("False"));
    o.chkDualView->setChecked(false);
    EXPECT_EQ(ini("DualView", "Enabled"), QStringLiteral("False"));
}

TEST_F(OptionsTest, TheStartupShowChangesOnlyTheNextStart)
{
    desk().showFileName = QStringLiteral("Current.QCF");
    desk().currentShowName = QStringLiteral("Current");
    Options &o = Options::openAfresh();
    EXPECT_EQ(o.Text2->text(), QStringLiteral("Current.QCF"));

    // Cancelling the file dialog ends in the same message as choosing a file that does not exist,
    // so both tries need an answer for the box.
    dialogs().cancelFile().ok();
    o.SelectStartup_Click();
    dialogs().file(programPath(QStringLiteral("nowhere/Missing.QCF"))).ok();
    o.SelectStartup_Click();
    EXPECT_EQ(dialogs().messages(), (std::vector<QString> {" File Not Valid", " File Not Valid"}));
    // No ini file at all proves that neither refused choice wrote anything.
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_EQ(dialogs().shown()[0].file.fileName, QStringLiteral("*.QCF"));
    EXPECT_EQ(dialogs().shown()[0].file.defaultExtension, QStringLiteral("QCF"));

    // The file has to exist to be accepted, but an empty one will do, as choosing it does not load
    // it.
    const QString chosen = programPath(QStringLiteral("Gala.QCF"));
    QFile show(chosen);
    ASSERT_TRUE(show.open(QIODevice::WriteOnly));
    show.close();
    // A double click on the start file's box chooses as the button does.
    o.showPage(Options::StartFilePage);
    ASSERT_TRUE(o.Text2->isVisible());
    dialogs().file(chosen);
    QTest::mouseDClick(o.Text2, Qt::LeftButton);
    // The ini file gets the bare file name while the text box shows the full path.
    EXPECT_EQ(ini("StartupConfig", "File"), QStringLiteral("Gala.QCF"));
    EXPECT_EQ(o.Text2->text(), chosen);
    // The choice concerns the next start. If it changed these names, the show now in memory would
    // go under the name of another file.
    EXPECT_EQ(desk().showFileName, QStringLiteral("Current.QCF")) << "the show in memory keeps its name";
    EXPECT_EQ(desk().currentShowName, QStringLiteral("Current"));
}

TEST_F(OptionsTest, ThePasswordPageChangesTheModeUnderThePassword)
{
    Main::instance().passWord = QStringLiteral("quorbelt");
    Options &o = Options::openAfresh();
    EXPECT_EQ(o.pages->currentIndex(), Options::PasswordPage);
    EXPECT_EQ(o.cmbSelectMode->currentText(), userModes::kProgrammerUser);

    dialogs().text(QStringLiteral("wrong")).ok();
    // A wrong password must leave both the mode and the menu entries as they were.
    o.cmbSelectMode_Click(1);
    EXPECT_EQ(Main::instance().userMode, userModes::kProgrammerUser);
    EXPECT_TRUE(Main::instance().menus().removefixture->isEnabled());

    dialogs().text(QStringLiteral("quorbelt"));
    {
        // The mode and the password's stored form land in one write of the file.
        const test::FileWriters writers(iniPath());
        o.cmbSelectMode_Click(1);
        EXPECT_EQ(writers.writes(), 1);
    }
    EXPECT_EQ(Main::instance().userMode, userModes::kUserOnly);
    EXPECT_EQ(ini("Status", "currentMode"), userModes::kUserOnly);
    // A successful change also replaces the password in memory by its stored form, so the file is
    // compared with that and not with the typed text.
    EXPECT_EQ(ini("Status", "theThing"), Main::instance().passWord);
    EXPECT_NE(Main::instance().passWord, QStringLiteral("quorbelt")) << "the password is stored in the clear";
    EXPECT_FALSE(Main::instance().menus().removefixture->isEnabled());
    // The list holds the refusal alone: the accepted change shows no message.
    EXPECT_EQ(dialogs().messages(), (std::vector<QString> {"Password Incorrect, Please try again"}));
}

TEST_F(OptionsTest, TheWebServerBoxStartsTheRemoteOnThePortAndStopsIt)
{
    // Port 0 makes the system pick a free port. The probe closes at the end of the lambda, which
    // frees the number for the remote to listen on.
    const int port = [] {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return int(probe.serverPort());
    }();
    ASSERT_TRUE(IniFile::writeString(iniPath(), "Webserver", "Port", QString::number(port)));
    Options &o = Options::openAfresh();
    o.showPage(Options::RemotePage);
    EXPECT_EQ(o.txtPortNumber->text(), QString::number(port));
    EXPECT_FALSE(o.chkEnableWebServer->isChecked());

    // An empty port box: the stored port is used and shown.
    o.txtPortNumber->clear();
    // Clearing the box did not overwrite the stored port, as an empty text is outside the range.
    // Starting therefore finds the port in the ini file and writes it back into the box.
    o.chkEnableWebServer->click();
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    EXPECT_EQ(ini("Webserver", "Enabled"), QStringLiteral("True"));
    EXPECT_EQ(buttonDesk.getPort(), port);
    EXPECT_EQ(o.txtPortNumber->text(), QString::number(port));
    EXPECT_EQ(o.lblWebAdress->text(), QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_TRUE(buttonDesk.firstLoad) << "the buttons that were on are restored";

    // A fresh window shows the running remote's address; setting the box starts nothing.
    Options &again = Options::openAfresh();
    again.showPage(Options::RemotePage);
    EXPECT_TRUE(again.chkEnableWebServer->isChecked());
    EXPECT_EQ(again.lblWebAdress->text(), QStringLiteral("http://127.0.0.1:%1").arg(port));

    again.chkEnableWebServer->click();
    EXPECT_EQ(ini("Webserver", "Enabled"), QStringLiteral("False"));
    // A port of 0 means that the remote is not listening.
    EXPECT_EQ(buttonDesk.getPort(), 0);
    EXPECT_EQ(again.lblWebAdress->text(), QStringLiteral("REMOTE DISABLED"));
}

TEST_F(OptionsTest, TheMidiPageListsTheInputsAndAChoiceReopensTheDevices)
{
    auto devices = std::make_unique<test::FakeMidiDevices>();
    // Taken before the pointer is moved away, so the test can go on changing the fake. It stays
    // usable until the devices are replaced at the end.
    test::FakeMidiDevices &midi = *devices;
    installMidiDevices(std::move(devices));
    // The control wing is listed as input and as output, since choosing it opens both directions.
    midi.inputs = {QStringLiteral("Keys"), frmTop::kControlWing};
    midi.outputs = {frmTop::kControlWing};
    ASSERT_TRUE(IniFile::writeString(iniPath(), "Midi Input Device", "Device Name", "Keys"));

    Options &o = Options::openAfresh();
    o.showPage(Options::MidiPage);
    QStringList entries;
    // A title and the entry for switching off come before the devices, so index 1 disables MIDI, 2
    // is "Keys" and 3 is the control wing. The picks below rely on this order.
    for (int i = 0; i < o.cmdSelectMidi->count(); ++i)
        entries << o.cmdSelectMidi->itemText(i);
    EXPECT_EQ(
        entries, (QStringList {"Midi In Device List", "Disable MIDI Input", "Keys", frmTop::kControlWing}));
    EXPECT_EQ(o.cmdSelectMidi->currentText(), QStringLiteral("Keys")) << "the stored device is shown";

    o.cmdSelectMidi_ItemPicked(3);
    EXPECT_EQ(ini("Midi Input Device", "Device Name"), frmTop::kControlWing);
    EXPECT_EQ(frmTop::instance().midiInputName(), frmTop::kControlWing);
    EXPECT_TRUE(frmTop::instance().QuillmoraControlWing);

    o.cmdSelectMidi_ItemPicked(1);
    EXPECT_EQ(ini("Midi Input Device", "Device Name"), QStringLiteral("Disable MIDI Input"));
    EXPECT_EQ(frmTop::instance().midiInputName(), QString()) << "MIDI off, the wing's too";
    // Switching the input off must close the output port too.
    EXPECT_EQ(midi.openOutputPort, nullptr);
    // Leaving the page and coming back builds the list again, which shows that the stored choice
    // is found in it.
    o.showPage(Options::PasswordPage);
    o.showPage(Options::MidiPage);
    EXPECT_EQ(o.cmdSelectMidi->currentText(), frmTop::kDisableMidiInput);
    // Chooses the wing again, so that there is a stored device to reopen in the last part of the
    // test.
    o.cmdSelectMidi_ItemPicked(3);

    // A device that cannot be queried ends the list quietly.
    midi.queryFails = true;
    o.showPage(Options::PasswordPage);
    o.showPage(Options::MidiPage);
    // The two fixed entries remain, and a failed query raises no message box.
    EXPECT_EQ(o.cmdSelectMidi->count(), 2);
    EXPECT_TRUE(dialogs().messages().empty());

    // "Detect DMX" opens the MIDI devices again after its search.
    midi.queryFails = false;
    // Emptied so that the entry looked for below can come from finishRedetect and not from an
    // earlier opening.
    midi.log.clear();
    o.finishRedetect();
    EXPECT_TRUE(midi.log.contains(QStringLiteral("open in Quillmora Control Wing")));
    // The ports go before the devices that made them.
    frmTop::instance().closeMIDI();
    installMidiDevices(nullptr);
}

TEST_F(OptionsTest, TheDualViewBoxAndPlaybackOnlySwitchTheTopBarsMode)
{
    Options &o = Options::openAfresh();
    o.showPage(Options::DualViewPage);
    o.chkDualView->setChecked(true);
    EXPECT_TRUE(frmTop::instance().inProgrammingMode());

    Main::instance().passWord = QStringLiteral("quorbelt");
    dialogs().text(QStringLiteral("quorbelt"));
    // Looks the mode up by its text, so the test does not depend on its place in the list.
    o.cmbSelectMode_Click(o.cmbSelectMode->findText(userModes::kPlaybackOnly));
    EXPECT_FALSE(frmTop::instance().inProgrammingMode()) << "Playback Only goes to Playback Mode";
    EXPECT_FALSE(frmTop::instance().cmdProgramingMode->isEnabled());

    // In "Playback Only" the box stores the setting but opens no Programming Mode.
    o.chkDualView->setChecked(false);
    // The box was still ticked from the start of the test and had to be cleared first: setChecked
    // signals nothing when the state stays the same.
    o.chkDualView->setChecked(true);
    EXPECT_EQ(ini("DualView", "Enabled"), QStringLiteral("True"));
    EXPECT_FALSE(frmTop::instance().inProgrammingMode());
}

TEST_F(OptionsTest, DmxTimeWithoutAnInterfaceSaysSoAndOpensNothing)
{
    Options &o = Options::openAfresh();
    o.showPage(Options::HardwarePage);
    dialogs().ok();
    // Button 0 belongs to the hardware page and button 1 to the refresh page. With no interface
    // found, the lookup fails and its error text is put into the message instead of a timing
    // window opening.
    o.cmdSetDMXTiming[0]->click();
    EXPECT_EQ(dialogs().messages(), (std::vector<QString> {" No Hardware Detected:Subscript out of range"}));
    EXPECT_FALSE(frmDmxTiming::instance().isVisible());
    EXPECT_EQ(o.cmdSetDMXTiming[1]->text(), QStringLiteral("DMX time"));
}

TEST_F(OptionsTest, DmxTimeHandsTheTimingWindowTheSelectedInterface)
{
    auto port = std::make_unique<test::FakeDmxPort>();
    test::FakeDmxPort &dmx = *port;
    installDmxPort(std::move(port));
    // Two universes of 512 channels, to go with the two interfaces added below.
    desk().channelCount = 1024;
    for (int i = 0; i < 2; ++i)
        dmx.addInterface().replies[test::bytes({0x08})] = test::bytes({0, 9, 0, 128, 217, 245, 3, 12});
    // Searches for interfaces through the fake port and fills the collection.
    Main::instance().clkBrevaneDmxDongle_Click();
    auto &collection = Main::instance().dmxDongleCollection();
    // Has to stop the test on failure, because collection[1] is read further down.
    ASSERT_EQ(collection.size(), 2u);

    Options &o = Options::openAfresh();
    o.showPage(Options::HardwarePage);
    // Interfaces count from 1 here but from 0 in the collection, so interface 2 is collection[1].
    o.selectInterface(2);
    o.cmdSetDMXTiming[0]->click();
    frmDmxTiming &timing = frmDmxTiming::instance();
    EXPECT_EQ(timing.myActivePort, 2);
    EXPECT_EQ(timing.myInterfaceCls, collection[1].get());
    EXPECT_TRUE(timing.isVisible());

    // The refresh page's button selects the first interface when its page is shown.
    o.showPage(Options::DmxRefreshPage);
    // Interface 2 was selected before, so a 1 here shows that bringing up the refresh page chose
    // the first one anew.
    o.cmdSetDMXTiming[1]->click();
    EXPECT_EQ(frmDmxTiming::instance().myActivePort, 1);
    EXPECT_TRUE(dialogs().messages().empty());
    // The timing window holds a plain pointer to an interface, so it goes before the collection
    // that owns the interfaces, and the fake port goes last.
    frmDmxTiming::unload();
    collection.clear();
    installDmxPort(nullptr);
}
