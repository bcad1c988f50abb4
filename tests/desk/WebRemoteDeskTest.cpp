// The web remote on the desk: switched on in the settings window, it publishes the show's
// pages and buttons, and a browser on 127.0.0.1 presses a button of another page; what a
// browser may not press is refused without a question on the desk. Its codes are set and
// cleared in the settings window, where it listens is chosen there from this computer's
// addresses, and each address is shown for a phone as text and QR code.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskButton.h"
#include "desk/DeskWebRemote.h"
#include "desk/WebRemoteServer.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "desk/model/WebAccess.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/model/ProgramFolder.h"
#include "show/Options.h"
#include "support/DeskShowFixture.h"
#include "support/FakeNetworkAddresses.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace quill;
namespace dp = quill::deskPages;

namespace {

// The windows the tests drive are reached through instance(), so what one test leaves running
// would meet the next. The helpers click real widgets and talk to the remote over real sockets,
// and each wait runs the event loop, without which the desk in this same process could not answer.
class WebRemoteDeskTest : public test::DeskShowFixture {
protected:
    // The server stops first, while the show is still there for it, and the settings window closes
    // before the base fixture takes the show down.
    void TearDown() override
    {
        frmSequenceShortcuts::instance().StopServer();
        Options::instance().close();
        DeskShowFixture::TearDown();
    }
    static int freePort()
    {
        // Port 0 lets the system pick an unused port. The probe gives it up when it is destroyed
        // at the return, so the remote can listen there; the tests then compare getPort() with it
        // to be sure the remote got that very port.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }
    // The remote switched on as the operator does it: Settings, "Remote", the port, the box.
    Options &switchRemote(bool on, int port)
    {
        Options &o = Options::instance();
        o.show();
        settle();
        QTest::mouseClick(o.pageButtons[Options::RemotePage], Qt::LeftButton);
        // The port matters just for switching on; callers that switch off pass 0 and the field
        // keeps what it held.
        if (on) {
            o.txtPortNumber->selectAll();
            QTest::keyClicks(o.txtPortNumber, QString::number(port));
        }
        // The click lands 8 pixels from the left edge, on the box itself and not on empty space
        // beside the label. It toggles, so the caller must know the present state: asking for "on"
        // while the remote is already on would switch it off.
        QTest::mouseClick(o.chkEnableWebServer, Qt::LeftButton, Qt::NoModifier,
            QPoint(8, o.chkEnableWebServer->height() / 2));
        settle();
        return o;
    }
    // One request over a real connection; the whole answer.
    static QByteArray exchange(int port, const QByteArray &target, const QByteArray &headers = {})
    {
        QTcpSocket browser;
        browser.connectToHost(QHostAddress::LocalHost, quint16(port));
        QByteArray answer;
        // The answer may arrive in several pieces, so they are gathered while the waits below run
        // the event loop.
        QObject::connect(&browser, &QTcpSocket::readyRead, [&] { answer += browser.readAll(); });
        // Against a closed port this waits the full five seconds before it gives up, and "not
        // connected" then stands in for an answer.
        if (!QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::ConnectedState; }, 5000))
            return "not connected";
        // The extra headers are spliced in before "Connection: close", so each must bring its own
        // line end. That last header makes the server hang up after its answer, and the hang-up is
        // how the end of the answer is recognised.
        browser.write(
            "GET " + target + " HTTP/1.1\r\nHost: desk\r\n" + headers + "Connection: close\r\n\r\n");
        // A new code is checked on a worker thread first.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::UnconnectedState; }, 20000))
            << "the desk closes after its answer";
        return answer;
    }
    // The body of the answer.
    static QByteArray get(int port, const QByteArray &target, const QByteArray &headers = {})
    {
        const QByteArray answer = exchange(port, target, headers);
        // The body starts behind the blank line, 4 bytes after its first "\r\n". "not connected"
        // holds no blank line and is passed on whole, so a test can expect it.
        return answer == "not connected" ? answer : answer.mid(answer.indexOf("\r\n\r\n") + 4);
    }
    // The status line of the answer.
    static QByteArray status(int port, const QByteArray &target, const QByteArray &headers = {})
    {
        const QByteArray answer = exchange(port, target, headers);
        return answer.left(answer.indexOf("\r\n"));
    }
    static QByteArray code(const QByteArray &code)
    {
        // Basic authentication carries "name:password" in Base64. The code travels as the password
        // behind the name "phone", and the closing line end lets exchange() splice the header in.
        return "Authorization: Basic " + QByteArray("phone:" + code).toBase64() + "\r\n";
    }
    // The remote page's tab, clicked on its tab bar.
    static void showTab(Options &o, int tab)
    {
        // Tabs count from 0: the tests find the choice of address on 0, the codes on 1 and the
        // phone addresses on 2.
        QTabBar *bar = o.tabRemote->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        settle();
    }
    // A code typed into both boxes and "Set" clicked; what the state label says once the
    // hash is stored (the boxes are refused at once when the message comes).
    static QString setCode(Options &o, bool access, const QString &code, const QString &again)
    {
        QLineEdit *first = access ? o.txtAccessCode : o.txtViewCode;
        QLineEdit *second = access ? o.txtAccessCodeAgain : o.txtViewCodeAgain;
        QPushButton *set = access ? o.cmdSetAccessCode : o.cmdSetViewCode;
        QLabel *state = access ? o.lblAccessCodeState : o.lblViewCodeState;
        first->clear();
        second->clear();
        QTest::keyClicks(first, code);
        QTest::keyClicks(second, again);
        QTest::mouseClick(set, Qt::LeftButton);
        // A refused code leaves the button enabled, so this returns at once. The message box for a
        // refusal comes up during the click above, so the caller must have queued its answer with
        // dialogs().ok() beforehand.
        EXPECT_TRUE(QTest::qWaitFor([&] { return set->isEnabled(); }, 20000)) << "the hash is stored";
        return state->text();
    }
    // The desk's status line is the title of the playback manager's window.
    static QString statusLine() { return frmPlayBackManager::instance().windowTitle(); }
};

TEST_F(WebRemoteDeskTest, ABrowserSeesTheShowsPagesAndPressesAButtonOfAnotherPage)
{
    // The last two arguments are the channel and its level, which runUntil later looks for in the
    // output: "Fog" brings channel 5 to 60.
    writeSequence("Page 1", "Wash", 3, 200);
    writeSequence("Page 2", "Fog", 5, 60);
    writeSequence("Page 2", "Beam", 6, 90);
    frmSequenceShortcuts &d = openDesk();
    ASSERT_EQ(d.currentPage, "Page 1");
    const int port = freePort();
    Options &o = switchRemote(true, port);
    ASSERT_TRUE(o.chkEnableWebServer->isChecked());
    EXPECT_EQ(IniFile::readString(iniFilePath(), "Webserver", "Enabled", ""), "True");
    ASSERT_EQ(d.getPort(), port);
    EXPECT_EQ(o.lblWebAdress->text(), QStringLiteral("http://127.0.0.1:%1").arg(port));
    test::saveWindowShot(&o, QStringLiteral("Options-remote-on"));

    const QByteArray data = get(port, "/CGI/GETDATA.ASP");
    EXPECT_TRUE(data.startsWith("{  bSuccess: true, aPages: [")) << data.toStdString();
    EXPECT_TRUE(data.contains("{sID: \"1\", sName: \"Page 1\"}"));
    EXPECT_TRUE(data.contains("{sID: \"2\", sName: \"Page 2\"}"));
    // "Fog" was written first, yet "Beam" is button 1: ids follow the order of the names, not of
    // the writing, and count from 1.
    EXPECT_TRUE(data.contains("{sPageID: \"2\", sButtonID: \"1\", sCaption: \"Beam\", bIsOn: false"));
    EXPECT_TRUE(data.contains("{sPageID: \"2\", sButtonID: \"2\", sCaption: \"Fog\", bIsOn: false"));
    EXPECT_TRUE(data.contains("sPageTitle: \"Show\""));

    // Page 1 is still in front on the desk, so this press has to bring page 2 forward before
    // button 2 can mean "Fog".
    const QByteArray pressed = get(port, "/CGI/BUTTONCLICK.ASP?PageID=2&ButtonID=2");
    EXPECT_EQ(d.currentPage, "Page 2") << "the desk shows the page the browser pressed on";
    EXPECT_EQ(d.buttonState(2), "on");
    // A playback number above 0 means the button's sequence is loaded in a playback; 0 stands for
    // none.
    EXPECT_GT(d.returnPlaybackForButton("Fog"), 0);
    EXPECT_TRUE(pressed.contains("sCaption: \"Fog\", bIsOn: true")) << pressed.toStdString();
    EXPECT_EQ(runUntil(5, 60), 60) << "the button's level reaches the USB-DMX interface";
    EXPECT_TRUE(dialogs().messages().empty());
    test::saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-web-press"));

    // Off and on again in the settings: the rebuilt list still shows what plays.
    switchRemote(false, 0);
    switchRemote(true, port);
    ASSERT_EQ(d.getPort(), port);
    // Switching on publishes the pages anew, so the "on" of "Fog" must be taken from the desk's
    // present state and not from the press that came earlier.
    const QByteArray rebuilt = get(port, "/CGI/GETDATA.ASP");
    EXPECT_TRUE(rebuilt.contains("sCaption: \"Fog\", bIsOn: true")) << rebuilt.toStdString();
    EXPECT_TRUE(rebuilt.contains("sCaption: \"Wash\", bIsOn: false"));
}

TEST_F(WebRemoteDeskTest, WhatABrowserMayNotPressIsRefusedWithoutAQuestion)
{
    writeSequence("Page 1", "Wash", 3, 200);
    // Button 1 of the page is a damaged file, button 2 "Wash".
    QFile broken(QDir(dp::pageFolder(show, "Page 1")).filePath("Broken.QSQ"));
    // The file must be there before openDesk() builds the buttons. "Broken" sorts ahead of "Wash",
    // which makes it button 1.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a sequence");
    broken.close();
    frmSequenceShortcuts &d = openDesk();
    const int port = freePort();
    switchRemote(true, port);
    ASSERT_EQ(d.getPort(), port);
    // Counted before the bad requests, so that a page id past the end which made the desk add
    // pages would show up below.
    const int pages = int(d.pageTabs->cmdPages.size());
    // Each query is wrong in one place: an id that is no number, a 0 where ids start at 1, an id
    // past the end (page 1 has two buttons), a huge one, or a missing page. Where the page is at
    // fault the button is 2, so a lenient reading that fell back to page 1 would start "Wash" and
    // fail the check after the loop.
    for (const QByteArray &query : {QByteArray("PageID=abc&ButtonID=2"), QByteArray("PageID=1&ButtonID=x"),
             QByteArray("PageID=0&ButtonID=2"), QByteArray("PageID=7&ButtonID=2"),
             QByteArray("PageID=1&ButtonID=3"), QByteArray("PageID=1&ButtonID=0"),
             QByteArray("PageID=99999999&ButtonID=2"), QByteArray("ButtonID=2")}) {
        SCOPED_TRACE(query.toStdString());
        const QByteArray answer = get(port, "/CGI/BUTTONCLICK.ASP?" + query);
        EXPECT_TRUE(answer.startsWith("{ bSuccess: false, sErrorMsg: \"Internal server error: "))
            << answer.toStdString();
    }
    EXPECT_EQ(d.buttonState(2), "off") << "nothing was pressed";
    EXPECT_EQ(int(d.pageTabs->cmdPages.size()), pages) << "no page was added";
    EXPECT_TRUE(dialogs().messages().empty()) << "no question reached the desk";

    // The damaged button says so on the status line, not in a box on the desk.
    get(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1");
    EXPECT_EQ(d.buttonState(1), "off");
    EXPECT_TRUE(dialogs().messages().empty()) << "the failed press opened no box";

    // ButtonAction has no effect; a fraction is taken down to its whole number.
    get(port, "/CGI/BUTTONCLICK.ASP?PageID=1.9&ButtonID=2&ButtonAction=release");
    // 1.9 becomes page 1; rounded, it would have named page 2 and "Wash" would have stayed off.
    // The word "release" is ignored as well, so the request presses.
    EXPECT_EQ(d.buttonState(2), "on");
}

TEST_F(WebRemoteDeskTest, SwitchedOffTheRemoteStopsAndABadPortFallsBackToTheDefault)
{
    frmSequenceShortcuts &d = openDesk();
    const int port = freePort();
    switchRemote(true, port);
    ASSERT_EQ(d.getPort(), port);
    Options &o = switchRemote(false, 0);
    EXPECT_EQ(o.lblWebAdress->text(), "REMOTE DISABLED");
    EXPECT_EQ(d.getPort(), 0);
    EXPECT_EQ(IniFile::readString(iniFilePath(), "Webserver", "Enabled", ""), "False");
    // Nobody listens on the port any more, so the connection itself fails; an error reply would
    // mean the server still ran.
    EXPECT_EQ(get(port, "/CGI/GETDATA.ASP"), "not connected");
    // The mode is 0 while the remote is disabled and otherwise the port to listen on.
    EXPECT_EQ(d.webRemote->getWebServerMode(), 0);

    // Written straight into the file, past the settings window. The next call must therefore read
    // the file afresh to see both values.
    IniFile::writeString(iniFilePath(), "Webserver", "Enabled", "True");
    IniFile::writeString(iniFilePath(), "Webserver", "Port", "eighty");
    // The answer is queued first, because the message about the port comes up inside the call
    // below.
    dialogs().ok();
    // "eighty" is no number, so the port falls back to 8080, and the message quotes the bad text
    // so that the operator can find it.
    EXPECT_EQ(d.webRemote->getWebServerMode(), 8080);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].contains("\"eighty\"")) << dialogs().messages()[0].toStdString();
}

} // namespace

namespace {

TEST_F(WebRemoteDeskTest, CodesSetInTheSettingsGuardTheRemoteAndARefusedPressChangesNothing)
{
    writeSequence("Page 1", "Wash", 3, 200);
    frmSequenceShortcuts &d = openDesk();
    const int port = freePort();
    Options &o = switchRemote(true, port);
    ASSERT_EQ(d.getPort(), port);
    showTab(o, 1);
    EXPECT_EQ(o.lblAccessCodeState->text(), "Not set");
    EXPECT_EQ(o.txtAccessCode->echoMode(), QLineEdit::Password) << "typed codes show as dots";

    // Refused before anything is stored.
    dialogs().ok().ok();
    // "12" fails on its length alone, as both boxes agree. The next pair is long enough and
    // differs in its last character, so it can fail on the comparison alone.
    setCode(o, true, "12", "12");
    setCode(o, true, "s3cret", "s3cre7");
    ASSERT_EQ(dialogs().messages().size(), 2u);
    EXPECT_EQ(dialogs().messages()[0], "The Access Code needs at least 4 characters.");
    EXPECT_EQ(
        dialogs().messages()[1], "The two Access Codes you typed differ. Type the same code in both boxes.");
    EXPECT_EQ(IniFile::readString(iniFilePath(), "Webserver", "Access Code", "<none>"), "<none>");
    // Emptied so that later counts of messages start from 0.
    dialogs().clearRecord();

    EXPECT_EQ(setCode(o, true, "s3cret", "s3cret"), "Set");
    EXPECT_EQ(setCode(o, false, "look", "look"), "Set");
    const QString stored = IniFile::readString(iniFilePath(), "Webserver", "Access Code", "");
    // The stored text must be recognised as a hash by the same check that decides whether the
    // remote can use it.
    EXPECT_TRUE(webaccess::isCodeHash(stored)) << stored.toStdString();
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    QFile file(iniFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray iniBytes = file.readAll();
    EXPECT_FALSE(iniBytes.contains("s3cret")) << "only the hash is kept";
    // With the equals sign this matches a stored value; the bare word is short enough to turn up
    // in other text.
    EXPECT_FALSE(iniBytes.contains("=look"));
    EXPECT_TRUE(o.txtAccessCode->text().isEmpty()) << "the boxes are emptied";

    // One code for both levels is refused.
    dialogs().ok();
    // The file holds the Access Code as a hash, so the typed code has to be checked against that
    // hash. The refusal leaves the View Code "look" in force, as the requests below show.
    setCode(o, false, "s3cret", "s3cret");
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_EQ(dialogs().messages()[0], "The View Code must differ from the Access Code.");
    dialogs().clearRecord();

    // The status file may or may not exist by now, so both its presence and its content are noted,
    // to be compared after the refused presses.
    const QString statusFile = QDir(dp::showFolder(show)).filePath("shortcutsStatus.ini");
    const bool statusExisted = QFile::exists(statusFile);
    const QString statusBefore = statusExisted ? QString::fromLatin1(test::readFile(statusFile)) : QString();
    // 401 means that no valid code came with the request, 403 that the code is valid but does not
    // allow a press. With codes set, even looking needs one.
    EXPECT_EQ(status(port, "/CGI/GETDATA.ASP"), "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(status(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1"), "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(
        status(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1", code("wrong")), "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(
        status(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1", code("look")), "HTTP/1.1 403 Forbidden");
    EXPECT_TRUE(get(port, "/CGI/GETDATA.ASP", code("look")).contains("sCaption: \"Wash\", bIsOn: false"));
    // Refused: no press, no state, no file written.
    EXPECT_EQ(d.buttonState(1), "off");
    EXPECT_EQ(d.returnPlaybackForButton("Wash"), 0);
    EXPECT_EQ(QFile::exists(statusFile), statusExisted);
    if (statusExisted) {
        EXPECT_EQ(QString::fromLatin1(test::readFile(statusFile)), statusBefore);
    }
    EXPECT_TRUE(dialogs().messages().empty());

    // The same request as the refused ones, now with the Access Code: its success shows that the
    // code and not the query was the reason for the refusals.
    EXPECT_EQ(status(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1", code("s3cret")), "HTTP/1.1 200 OK");
    EXPECT_EQ(d.buttonState(1), "on");
    EXPECT_EQ(runUntil(3, 200), 200) << "the access code's press reaches the USB-DMX interface";

    o.refreshWebRemoteState();
    // The four are the look without a code and the presses with no code, with "wrong" and with
    // "look". The answered look and the press with the Access Code do not count, so another
    // refused request above this line changes the number.
    EXPECT_TRUE(
        o.lblRefused->text().startsWith("Requests refused since the start: 4, the last from 127.0.0.1 at "))
        << o.lblRefused->text().toStdString();
    const test::WindowCheckReport codes = test::checkControlsReachable(&o);
    EXPECT_TRUE(codes.problems.isEmpty()) << codes.problems.join('\n').toStdString();
    test::saveWindowShot(&o, QStringLiteral("Options-remote-codes"));

    // Cleared, the view code is left: it looks, and nobody may press.
    QTest::mouseClick(o.cmdClearAccessCode, Qt::LeftButton);
    // Clearing removes the key altogether; an empty value would read as "" here and not as the
    // default.
    EXPECT_EQ(IniFile::readString(iniFilePath(), "Webserver", "Access Code", "<none>"), "<none>");
    EXPECT_EQ(o.lblAccessCodeState->text(), "Not set: nobody may press");
    test::saveWindowShot(&o, QStringLiteral("Options-remote-view-code-only"));
    // Once cleared, the old Access Code is an unknown code and gets 401, while "look" is still
    // known and gets 403.
    EXPECT_EQ(status(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1", code("s3cret")),
        "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(
        status(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1", code("look")), "HTTP/1.1 403 Forbidden");
    EXPECT_EQ(d.buttonState(1), "on") << "still the one press";
    QTest::mouseClick(o.cmdClearViewCode, Qt::LeftButton);
    EXPECT_EQ(o.lblViewCodeState->text(), "Not set");
    EXPECT_EQ(status(port, "/CGI/GETDATA.ASP"), "HTTP/1.1 200 OK") << "no codes: open to all again";
}

TEST_F(WebRemoteDeskTest, ACodeTypedIntoTheFileByHandClosesTheRemoteAndTheStatusLineSaysWhichToSetAgain)
{
    writeSequence("Page 1", "Wash", 3, 200);
    // Plain text where a hash belongs, put there before the desk opens. It must neither count as a
    // code nor be taken for no code at all, which would leave the remote open.
    IniFile::writeString(iniFilePath(), "Webserver", "View Code", "look");
    frmSequenceShortcuts &d = openDesk();
    const int port = freePort();
    Options &o = switchRemote(true, port);
    ASSERT_EQ(d.getPort(), port);
    EXPECT_EQ(statusLine(),
        "The web remote is closed: quillmora.ini [Webserver] \"View Code\" holds no code hash. Set the View "
        "Code again in Preferences, page \"Web Server\".");
    // Tried without a code and with the very text from the file: even the matching text is
    // refused, since the entry is not a hash.
    for (const QByteArray &headers : {QByteArray(), code("look")}) {
        EXPECT_EQ(status(port, "/", headers), "HTTP/1.1 401 Unauthorized");
        EXPECT_EQ(
            status(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1", headers), "HTTP/1.1 401 Unauthorized");
    }
    EXPECT_EQ(d.buttonState(1), "off");
    showTab(o, 1);
    EXPECT_EQ(o.lblViewCodeState->text(), "Not a code: set it again");
    // Set again in the settings, the remote opens to the code.
    EXPECT_EQ(setCode(o, false, "look", "look"), "Set");
    // The running remote takes the new hash without being switched off and on.
    EXPECT_EQ(status(port, "/CGI/GETDATA.ASP", code("look")), "HTTP/1.1 200 OK");
}

// A QR code's three finder patterns stand in its corners, inside the quiet zone: a code
// drawn upside down, without its margin or scaled wrongly has them elsewhere.
void expectQrCode(const QImage &image)
{
    // The picture is taken to have 3 pixels to a module and a margin of 4 modules on each side; if
    // the drawing changes its scale, these must follow.
    constexpr int kModule = 3;
    constexpr int kQuiet = 4;
    // A failed ASSERT leaves this helper and not the test that called it. It must stand before the
    // pixel reads, which need a valid square picture.
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.width(), image.height());
    // A picture 99 pixels wide gives 99 / 3 - 8 = 25 modules. QR sizes are 17 + 4 x version, so 25
    // is version 2 and the remainder below is 0.
    const int modules = image.width() / kModule - 2 * kQuiet;
    ASSERT_EQ((modules - 17) % 4, 0) << "a QR version's size: " << modules;
    // Reads the middle pixel of a module, counted from inside the margin: module 0 lies at pixel 4
    // x 3 + 1 = 13.
    const auto dark = [&](int mx, int my) {
        return qGray(image.pixel((kQuiet + mx) * kModule + 1, (kQuiet + my) * kModule + 1)) < 128;
    };
    // Top left, top right and bottom left. The bottom right corner has no such pattern, which is
    // what gives away a flipped or turned code.
    for (const auto &[ox, oy] : {std::pair {0, 0}, std::pair {modules - 7, 0}, std::pair {0, modules - 7}}) {
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) {
                // A finder pattern is a dark 7 x 7 frame, a light ring inside it and a dark 3 x 3
                // core: (0, 3) is dark, (1, 3) light and (3, 3) dark.
                const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
                const bool centre = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                EXPECT_EQ(dark(ox + x, oy + y), ring || centre) << ox << "," << oy << " " << x << "," << y;
            }
    }
    EXPECT_EQ(qGray(image.pixel(1, 1)), 255) << "the quiet zone is white";
}

TEST_F(WebRemoteDeskTest, WhereTheRemoteListensIsChosenFromThisComputersAddressesAndShownForPhones)
{
    // Installed before the desk opens, so that the list and the phone page show these two
    // addresses whatever network the computer has.
    installNetworkAddresses(std::make_unique<test::FakeNetworkAddresses>(
        std::vector<NetworkAddresses::Address> {{"eth0", "192.168.50.7"}, {"wlan0", "10.1.2.3"}}));
    frmSequenceShortcuts &d = openDesk();
    const int port = freePort();
    Options &o = switchRemote(true, port);
    ASSERT_EQ(d.getPort(), port);
    QStringList entries;
    for (int i = 0; i < o.cmbListen->count(); ++i)
        entries << o.cmbListen->itemText(i);
    EXPECT_EQ(entries, (QStringList {"All", "Local", "192.168.50.7 (eth0)", "10.1.2.3 (wlan0)"}));
    EXPECT_EQ(o.cmbListen->currentText(), "All");

    showTab(o, 2);
    ASSERT_EQ(o.lblPhoneAddress.size(), 2u);
    EXPECT_EQ(o.lblPhoneAddress[0]->text(), QStringLiteral("eth0: http://192.168.50.7:%1/").arg(port));
    EXPECT_EQ(o.lblPhoneAddress[1]->text(), QStringLiteral("wlan0: http://10.1.2.3:%1/").arg(port));
    ASSERT_EQ(o.imgPhoneAddress.size(), 2u);
    expectQrCode(o.imgPhoneAddress[0]->pixmap().toImage());
    // Two addresses must give two different pictures; the same code drawn twice would pass the
    // pattern check above.
    EXPECT_NE(o.imgPhoneAddress[0]->pixmap().toImage(), o.imgPhoneAddress[1]->pixmap().toImage());
    const test::WindowCheckReport phones = test::checkControlsReachable(&o);
    EXPECT_TRUE(phones.problems.isEmpty()) << phones.problems.join('\n').toStdString();
    test::saveWindowShot(&o, QStringLiteral("Options-remote-phones"));

    // Chosen in the list: stored, and the running remote follows at once.
    showTab(o, 0);
    o.cmbListen->setCurrentIndex(3);
    emit o.cmbListen->activated(3);
    EXPECT_EQ(IniFile::readString(iniFilePath(), "Webserver", "Listen", ""), "10.1.2.3");
    EXPECT_EQ(d.getPort(), port) << "on its port again";
    // Listening on one address leaves that one for phones; eth0 would no longer answer.
    ASSERT_EQ(o.lblPhoneAddress.size(), 1u);
    EXPECT_EQ(o.lblPhoneAddress[0]->text(), QStringLiteral("wlan0: http://10.1.2.3:%1/").arg(port));
    o.cmbListen->setCurrentIndex(1);
    emit o.cmbListen->activated(1);
    EXPECT_EQ(IniFile::readString(iniFilePath(), "Webserver", "Listen", ""), "Local");
    EXPECT_TRUE(o.lblPhoneAddress.empty());
    EXPECT_TRUE(o.lblPhoneNote->text().startsWith("The remote listens on this computer only"));
    // The twelve characters are the start of a successful data reply, enough to tell it from an
    // error or from "not connected".
    EXPECT_EQ(get(port, "/CGI/GETDATA.ASP").left(12), "{  bSuccess:") << "still answering on this computer";

    // A value nobody can listen on: this computer only, and said.
    IniFile::writeString(iniFilePath(), "Webserver", "Listen", "192.168.99.99");
    switchRemote(false, 0);
    switchRemote(true, port);
    ASSERT_EQ(d.getPort(), port);
    EXPECT_EQ(d.getIP(), "127.0.0.1");
    EXPECT_EQ(statusLine(),
        "quillmora.ini [Webserver] \"Listen\" holds \"192.168.99.99\", which is neither \"All\", \"Local\" "
        "nor an "
        "address of this computer: the web remote listens on this computer only.");
    // The list shows the unusable value as an entry of its own, so the setting stays visible and
    // is not passed off as "Local".
    EXPECT_EQ(o.cmbListen->currentText(), "192.168.99.99 (this computer only)");
    // Takes the fake out again, so that later tests do not see its addresses.
    installNetworkAddresses(nullptr);
}

} // namespace
