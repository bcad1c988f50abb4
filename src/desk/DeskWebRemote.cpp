// The desk's side of the web remote: starting and stopping its server with the desk and
// the settings, publishing the show's pages and buttons, and pressing a button for a
// browser.
#include "desk/DeskWebRemote.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/Notices.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskButton.h"
#include "desk/WebRemoteServer.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "desk/model/WebAccess.h"
#include "platform/ButtonPlus.h"
#include "platform/model/DialogService.h"
#include "platform/model/NetworkAddresses.h"
#include "platform/model/ProgramFolder.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QDir>
#include <cmath>

namespace quill {
namespace {

// The ini section that every setting of the web remote is read from and written to in this file.
const QString kSection = QStringLiteral("Webserver");
constexpr int32_t kDefaultPort = 8080;

QString webSetting(const QString &key, const QString &defaultText)
{
    return miscGlobalFunctions::readIniString(iniFilePath(), kSection, key, defaultText);
}

// "True" in any case, or any number but 0, switches the remote on: "1" and "-1" do, while "0", an
// empty text and "yes" leave it off.
bool webRemoteEnabled()
{
    const QString text = webSetting(QStringLiteral("Enabled"), QStringLiteral("False")).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double value = text.toDouble(&number);
    return number && value != 0;
}

// The number a browser gets for a button's kind. The switch has no default, so a compiler can warn
// when a new kind is added without a number here; None ends at 0, the same as Sequence.
int32_t publishedType(deskPages::ButtonKind kind)
{
    switch (kind) {
    case deskPages::ButtonKind::None: // no button file is of no kind
        break;
    case deskPages::ButtonKind::Sequence:
        return 0;
    case deskPages::ButtonKind::Multi:
        return 1;
    case deskPages::ButtonKind::AutoPilot:
        return 2;
    case deskPages::ButtonKind::Timeline:
        return 3;
    }
    return 0;
}

QStringList addressesOfThisComputer()
{
    QStringList out;
    for (const NetworkAddresses::Address &a : networkAddresses().ipv4Addresses())
        out << a.ipv4;
    return out;
}

// A browser's id as the desk's 16-bit index: the largest whole number not above it.
int16_t idNumber(const QString &text, const char *what)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The range is tested on the rounded-down value, before the cast, because casting a double
    // that does not fit is undefined. "2.7" gives 2, "-0.5" gives -1, "32767.9" still passes as
    // 32767, and "40000" throws.
    if (!ok || !std::isfinite(value) || std::floor(value) < INT16_MIN || std::floor(value) > INT16_MAX)
        throw DeskError(QStringLiteral("%1 \"%2\" is no number").arg(QLatin1String(what), text));
    return static_cast<int16_t>(std::floor(value));
}

} // namespace

DeskWebRemote::DeskWebRemote(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

// Defined here, where WebRemoteServer is a complete type, because the unique_ptr webServer_ needs
// that to delete it.
DeskWebRemote::~DeskWebRemote() = default;

// The port to listen on, or 0 when the remote is switched off; StartServer takes that 0 as the
// order not to start.
int32_t DeskWebRemote::getWebServerMode() const
{
    if (!webRemoteEnabled())
        return 0;
    const QString text = webSetting(QStringLiteral("Port"), QString::number(kDefaultPort));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(value)) {
        // Rounded first, then tested: "65535.4" passes as 65535, while "0.5" rounds to 0 and falls
        // through to the default. Text that is no number and numbers out of range both end in the
        // notice below.
        const double whole = basic::roundHalfEven(value);
        if (whole >= 1 && whole <= 65535)
            return static_cast<int32_t>(whole);
    }
    notices::report(
        QStringLiteral("quillmora.ini [Webserver] \"Port\" holds \"%1\", which the desk cannot use; it takes "
                       "\"%2\" instead.")
            .arg(text)
            .arg(kDefaultPort));
    return kDefaultPort;
}

// The port goes both ways: a 0 is replaced by the port from the settings, and stays 0 when the
// remote is off. Any other number is used as given, without asking the "Enabled" setting here.
void DeskWebRemote::StartServer(int32_t &port)
{
    if (port == 0)
        port = getWebServerMode();
    if (port == 0)
        return;
    // The old server goes first, since a restart asks for the very port it still holds.
    StopServer();
    webServer_ = std::make_unique<WebRemoteServer>(QDir(programFolder()).filePath(QStringLiteral("Web")));
    webServer_->ButtonPressed = [this](const QString &page, const QString &button, const QString &action) {
        webButtonPressed(page, button, action);
    };
    // Called only for its effect: it creates webAccess_ if there is none yet, so that the next
    // line hands over a real object.
    webAccess();
    webServer_->setAccess(webAccess_);
    if (!webServer_->StartServer(port, webListenAddress(true))) {
        // Said, not asked: at start-up the desk must come up outputting, not wait on a box.
        notices::report(
            QStringLiteral("Error in clsWebServer.StartServer: port %1 cannot be listened on.").arg(port));
        // Without a server object getIP gives an empty text, getPort gives 0, and the publishing
        // methods return at once.
        webServer_.reset();
        return;
    }
    applyWebCodes();
    // Publishing needs webServer_, so it comes last; the new server would otherwise have no pages
    // until the next update.
    updateWebInterface();
}

void DeskWebRemote::restartServer()
{
    if (!webServer_ || !webServer_->running())
        return;
    // Copied into a local variable because StartServer takes a reference and destroys this server
    // before it listens again. The listen address and the codes are read anew on the way.
    int32_t port = webServer_->getThePort();
    StartServer(port);
}

// Made at first use and kept when StopServer drops the server, so codes can be set with no server
// running and each new server shares the same object.
webaccess::WebAccess &DeskWebRemote::webAccess()
{
    if (!webAccess_)
        webAccess_ = std::make_shared<webaccess::WebAccess>();
    return *webAccess_;
}

void DeskWebRemote::applyWebCodes()
{
    const webaccess::Codes codes
        = webaccess::Codes::fromSettings(webSetting(QLatin1String(webaccess::kAccessCodeKey), QString()),
            webSetting(QLatin1String(webaccess::kViewCodeKey), QString()));
    // The running server shares this object, so new codes reach it without a restart.
    webAccess().setCodes(codes);
    if (codes.closed() && webServer_)
        miscGlobalFunctions::showStatusText(
            QStringLiteral("The web remote is closed: quillmora.ini [Webserver] \"%1\" holds no code hash. "
                           "Set the %1 again in Preferences, page \"Web Server\".")
                .arg(codes.brokenKey));
}

QHostAddress DeskWebRemote::webListenAddress(bool report) const
{
    const QString value = webSetting(QLatin1String(webaccess::kListenKey), QStringLiteral("All"));
    const webaccess::ListenChoice choice = webaccess::parseListen(value, addressesOfThisComputer());
    if (!choice.understood && report)
        miscGlobalFunctions::showStatusText(
            QStringLiteral("quillmora.ini [Webserver] \"Listen\" holds \"%1\", which is neither \"All\", "
                           "\"Local\" nor an address of this computer: the web remote listens on this "
                           "computer only.")
                .arg(value));
    switch (choice.kind) {
    case webaccess::ListenChoice::Kind::All:
        return QHostAddress(QHostAddress::Any);
    case webaccess::ListenChoice::Kind::Address:
        return QHostAddress(choice.address);
    case webaccess::ListenChoice::Kind::Local:
        // Local leaves the switch and gets the loopback address, which only programs on this
        // computer can reach.
        break;
    }
    return QHostAddress(QHostAddress::LocalHost);
}

// Returns before the code is stored; the outcome comes later through done, with an empty text for
// success and otherwise the message to show. The key must be one of the two code keys: anything
// but the access key is treated as the view key.
void DeskWebRemote::setWebCode(
    const QString &key, const QString &code, std::function<void(const QString &)> done)
{
    const bool access = key == QLatin1String(webaccess::kAccessCodeKey);
    const QString otherKey = QLatin1String(access ? webaccess::kViewCodeKey : webaccess::kAccessCodeKey);
    // The other code is known only as its stored hash, so the comparison is left to the hashing
    // step, which has the new code in plain text.
    const QString other = webSetting(otherKey, QString()).trimmed();
    // The access object lives as long as the desk: the answer comes only while both do.
    webAccess().hashInBackground(
        code, other, [this, key, otherKey, done](const QString &hash, bool sameAsOther) {
            QString error;
            // The order matters: the file is written only when a hash was made and the two codes
            // differ. A failed write fills error itself, and the prefix is then put before it.
            if (hash.isEmpty())
                error = QStringLiteral("The %1 could not be made (out of memory).").arg(key);
            else if (sameAsOther)
                error = QStringLiteral("The %1 must differ from the %2.").arg(key, otherKey);
            else if (!IniFile::writeString(iniFilePath(), kSection, key, hash, &error))
                error = QStringLiteral("quillmora.ini could not be written: ") + error;
            // Only after a successful write, because applyWebCodes reads the codes back from the
            // ini file.
            if (error.isEmpty())
                applyWebCodes();
            if (done)
                done(error);
        });
}

bool DeskWebRemote::clearWebCode(const QString &key)
{
    QString error;
    const bool ok = IniFile::editFile(
        iniFilePath(), [&](IniFile &ini) { ini.removeKey(kSection, key); }, &error);
    if (!ok)
        showMessage(QStringLiteral("quillmora.ini could not be written: ") + error);
    // Runs after a failed edit too, so the codes in force follow what the file holds at that
    // moment.
    applyWebCodes();
    return ok;
}

void DeskWebRemote::StopServer()
{
    if (webServer_)
        webServer_->StopServer();
    webServer_.reset();
}

QString DeskWebRemote::getIP() const
{
    return webServer_ ? webServer_->getTheIP() : QString();
}

int32_t DeskWebRemote::getPort() const
{
    return webServer_ ? webServer_->getThePort() : 0;
}

// Builds the whole published list again from the tabs and the page folders, so pages and buttons
// that are gone disappear from it. Single state changes go through setWebButtonState instead.
void DeskWebRemote::updateWebInterface()
{
    if (!webServer_ || !webRemoteEnabled())
        return;
    try {
        webremote::PublishedPages &pages = webServer_->published();
        pages.ClearPages();
        pages.setPageTitle(desk().currentShowName);
        const QString statusFile = deskPages::statusFile(desk().currentShowName);
        // The ids are the desk's own indexes: a page's is its tab, a button's its control.
        for (size_t tab = 1; tab < desk_.pageTabs->cmdPages.size(); ++tab) {
            const QString page = desk_.pageTabs->cmdPages[tab]->toolTip();
            // A skipped tab still uses up its number: with tab 2 empty, the pages are published as
            // "1" and "3", and webButtonPressed can use the id directly as the tab index.
            if (page.isEmpty())
                continue;
            webremote::clsPageInfo &published = pages.AddPage(QString::number(tab));
            published.setName(page);
            // Read from the folder, because the desk loads the buttons of the shown page only.
            const std::vector<deskPages::ButtonFile> files
                = deskPages::listButtonFiles(deskPages::pageFolder(desk().currentShowName, page));
            int32_t number = 0;
            for (const deskPages::ButtonFile &file : files) {
                // Counted up before use, so the first file is button "1". webButtonPressed checks
                // ids against the same listing.
                webremote::clsButtonInfo &button = published.AddButton(QString::number(++number));
                button.setCaption(file.name);
                button.setButtonType(publishedType(file.kind));
                // A rebuild says what plays: the state each button last recorded, so a
                // phone opened after the restore does not show playing buttons as off.
                button.setIsOn(
                    deskPages::isOnState(IniFile::readString(statusFile, file.name, page, QString())));
            }
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in updateWebInterface:") + describeError(e));
    }
}

// Changes one button of the shown page. Published ids start at 1, so with no page shown (index 0)
// nothing is found and the call does nothing.
void DeskWebRemote::setWebButtonState(int32_t index, const QString &state)
{
    if (!webServer_)
        return;
    if (webremote::clsPageInfo *page = webServer_->published().Pages(QString::number(desk_.currentPageIndex)))
        if (webremote::clsButtonInfo *button = page->Buttons(QString::number(index)))
            button->setIsOn(deskPages::isOnState(state));
}

// The action is not read: each accepted request is one full press. A bad id or a missing page or
// button throws to the caller.
void DeskWebRemote::webButtonPressed(const QString &pageId, const QString &buttonId, const QString &)
{
    const int16_t page = idNumber(pageId, "PageID");
    const int16_t button = idNumber(buttonId, "ButtonID");
    // Only what the remote published, and what still lies on the page, is pressed: a
    // press from the network must not open a question on the desk.
    if (page < 1 || size_t(page) >= desk_.pageTabs->cmdPages.size()
        || desk_.pageTabs->cmdPages[size_t(page)]->toolTip().isEmpty())
        throw DeskError(QStringLiteral("There is no page %1 on the desk").arg(page));
    const QString pageName = desk_.pageTabs->cmdPages[size_t(page)]->toolTip();
    // Listed afresh, so a button whose file went after the last publishing is refused. With 12
    // files, 1 to 12 are accepted.
    const std::vector<deskPages::ButtonFile> files
        = deskPages::listButtonFiles(deskPages::pageFolder(desk().currentShowName, pageName));
    if (button < 1 || size_t(button) > files.size())
        throw DeskError(QStringLiteral("There is no button %1 on page \"%2\"").arg(button).arg(pageName));
    // Nobody at the desk asked for this press: what it has to say goes to the status line,
    // never into a box that would hold the desk and the browser's answer.
    MessageRedirect toStatusLine([](const QString &text) { miscGlobalFunctions::showStatusText(text); });
    // The redirect above lasts until this call returns, so it also covers messages from the page
    // change.
    pressButtonOnPage(button, page);
}

void DeskWebRemote::pressButtonOnPage(int16_t button, int16_t page)
{
    // A page already on show is not loaded again; another one must be shown first, as the press
    // works on the desk's present buttons.
    if (page != desk_.currentPageIndex)
        desk_.pageTabs->cmdPages_Click(page);
    // Tested after the page change, since the count belongs to the page now shown. Index 0 is
    // never pressed, so the vector must reach one past the count of buttons.
    if (button < 1 || button > desk_.currentPageButtonCount || size_t(button) >= desk_.cmdSequence.size())
        return;
    // Down, then up, as a hand at the desk would do it; the two halves are handled by different
    // objects, so both calls are made, in this order.
    desk_.buttonFaces->cmdSequence_MouseDown(button, 1, 0, 0, 0);
    desk_.buttonPress->cmdSequence_MouseUp(button, 1, 0, 0, 0);
}

} // namespace quill
