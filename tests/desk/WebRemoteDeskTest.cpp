// The web remote on the desk: switched on in the settings window, it publishes the show's
// pages and buttons, and a browser on 127.0.0.1 presses a button of another page; what a
// browser may not press is refused without a question on the desk.
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "cuelist/SequenceFile.h"
#include "desk/DeskButton.h"
#include "desk/DeskPages.h"
#include "desk/WebRemoteServer.h"
#include "desk/frmSequenceShortcuts.h"
#include "platform/ButtonPlus.h"
#include "platform/ProgramFolder.h"
#include "show/Options.h"
#include "support/DeskShowFixture.h"
#include "support/PlaybackFixture.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace quill;
namespace dp = quill::deskPages;

namespace {

class WebRemoteDeskTest : public test::DeskShowFixture {
protected:
    void TearDown() override
    {
        frmSequenceShortcuts::instance().StopServer();
        Options::instance().close();
        DeskShowFixture::TearDown();
    }
    static int freePort()
    {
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
        if (on) {
            o.txtPortNumber->selectAll();
            QTest::keyClicks(o.txtPortNumber, QString::number(port));
        }
        QTest::mouseClick(o.chkEnableWebServer, Qt::LeftButton, Qt::NoModifier,
            QPoint(8, o.chkEnableWebServer->height() / 2));
        settle();
        return o;
    }
    // One request over a real connection; the body of the answer.
    static QByteArray get(int port, const QByteArray &target)
    {
        QTcpSocket browser;
        browser.connectToHost(QHostAddress::LocalHost, quint16(port));
        QByteArray answer;
        QObject::connect(&browser, &QTcpSocket::readyRead, [&] { answer += browser.readAll(); });
        if (!QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::ConnectedState; }, 5000))
            return "not connected";
        browser.write("GET " + target + " HTTP/1.1\r\nHost: desk\r\nConnection: close\r\n\r\n");
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::UnconnectedState; }, 5000))
            << "the desk closes after its answer";
        return answer.mid(answer.indexOf("\r\n\r\n") + 4);
    }
};

TEST_F(WebRemoteDeskTest, ABrowserSeesTheShowsPagesAndPressesAButtonOfAnotherPage)
{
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
    EXPECT_TRUE(data.contains("{sPageID: \"2\", sButtonID: \"1\", sCaption: \"Beam\", bIsOn: false"));
    EXPECT_TRUE(data.contains("{sPageID: \"2\", sButtonID: \"2\", sCaption: \"Fog\", bIsOn: false"));
    EXPECT_TRUE(data.contains("sPageTitle: \"Show\""));

    const QByteArray pressed = get(port, "/CGI/BUTTONCLICK.ASP?PageID=2&ButtonID=2");
    EXPECT_EQ(d.currentPage, "Page 2") << "the desk shows the page the browser pressed on";
    EXPECT_EQ(d.buttonState(2), "on");
    EXPECT_GT(d.returnPlaybackForButton("Fog"), 0);
    EXPECT_TRUE(pressed.contains("sCaption: \"Fog\", bIsOn: true")) << pressed.toStdString();
    EXPECT_EQ(runUntil(5, 60), 60) << "the button's level reaches the USB-DMX interface";
    EXPECT_TRUE(dialogs().messages().empty());
    test::saveWindowShot(&d, QStringLiteral("frmSequenceShortcuts-web-press"));

    // Off and on again in the settings: the rebuilt list still shows what plays.
    switchRemote(false, 0);
    switchRemote(true, port);
    ASSERT_EQ(d.getPort(), port);
    const QByteArray rebuilt = get(port, "/CGI/GETDATA.ASP");
    EXPECT_TRUE(rebuilt.contains("sCaption: \"Fog\", bIsOn: true")) << rebuilt.toStdString();
    EXPECT_TRUE(rebuilt.contains("sCaption: \"Wash\", bIsOn: false"));
}

TEST_F(WebRemoteDeskTest, WhatABrowserMayNotPressIsRefusedWithoutAQuestion)
{
    writeSequence("Page 1", "Wash", 3, 200);
    // Button 1 of the page is a damaged file, button 2 "Wash".
    QFile broken(QDir(dp::pageFolder(show, "Page 1")).filePath("Broken.QSQ"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a sequence");
    broken.close();
    frmSequenceShortcuts &d = openDesk();
    const int port = freePort();
    switchRemote(true, port);
    ASSERT_EQ(d.getPort(), port);
    const int pages = int(d.cmdPages.size());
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
    EXPECT_EQ(int(d.cmdPages.size()), pages) << "no page was added";
    EXPECT_TRUE(dialogs().messages().empty()) << "no question reached the desk";

    // The damaged button says so on the status line, not in a box on the desk.
    get(port, "/CGI/BUTTONCLICK.ASP?PageID=1&ButtonID=1");
    EXPECT_EQ(d.buttonState(1), "off");
    EXPECT_TRUE(dialogs().messages().empty()) << "the failed press opened no box";

    // ButtonAction has no effect; a fraction is taken down to its whole number.
    get(port, "/CGI/BUTTONCLICK.ASP?PageID=1.9&ButtonID=2&ButtonAction=release");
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
    EXPECT_EQ(get(port, "/CGI/GETDATA.ASP"), "not connected");
    EXPECT_EQ(d.getWebServerMode(), 0);

    IniFile::writeString(iniFilePath(), "Webserver", "Enabled", "True");
    IniFile::writeString(iniFilePath(), "Webserver", "Port", "eighty");
    dialogs().ok();
    EXPECT_EQ(d.getWebServerMode(), 8080);
    ASSERT_EQ(dialogs().messages().size(), 1u);
    EXPECT_TRUE(dialogs().messages()[0].contains("\"eighty\"")) << dialogs().messages()[0].toStdString();
}

} // namespace
