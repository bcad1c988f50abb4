// The desk's side of the web remote: starting and stopping its server with the desk and
// the settings, publishing the show's pages and buttons, and pressing a button for a
// browser.
#include "desk/frmSequenceShortcuts.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/Notices.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskButton.h"
#include "desk/DeskPages.h"
#include "desk/WebRemoteServer.h"
#include "platform/ButtonPlus.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QDir>
#include <cmath>

namespace quill {
namespace {

const QString kSection = QStringLiteral("Webserver");
constexpr int32_t kDefaultPort = 8080;

QString webSetting(const QString &key, const QString &defaultText)
{
    return miscGlobalFunctions::readIniString(iniFilePath(), kSection, key, defaultText);
}

bool webRemoteEnabled()
{
    const QString text = webSetting(QStringLiteral("Enabled"), QStringLiteral("False")).trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double value = text.toDouble(&number);
    return number && value != 0;
}

int32_t publishedType(deskPages::ButtonKind kind)
{
    switch (kind) {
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

// A browser's id as the desk's 16-bit index: the largest whole number not above it.
int16_t idNumber(const QString &text, const char *what)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::floor(value) < INT16_MIN || std::floor(value) > INT16_MAX)
        throw DeskError(QStringLiteral("%1 \"%2\" is no number").arg(QLatin1String(what), text));
    return static_cast<int16_t>(std::floor(value));
}

} // namespace

int32_t frmSequenceShortcuts::getWebServerMode() const
{
    if (!webRemoteEnabled())
        return 0;
    const QString text = webSetting(QStringLiteral("Port"), QString::number(kDefaultPort));
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(value)) {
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

void frmSequenceShortcuts::StartServer(int32_t &port)
{
    if (port == 0)
        port = getWebServerMode();
    if (port == 0)
        return;
    StopServer();
    webServer_ = std::make_unique<WebRemoteServer>(QDir(programFolder()).filePath(QStringLiteral("Web")));
    webServer_->ButtonPressed = [this](const QString &page, const QString &button, const QString &action) {
        webButtonPressed(page, button, action);
    };
    if (!webServer_->StartServer(port)) {
        // Said, not asked: at start-up the desk must come up outputting, not wait on a box.
        notices::report(
            QStringLiteral("Error in clsWebServer.StartServer: port %1 cannot be listened on.").arg(port));
        webServer_.reset();
        return;
    }
    updateWebInterface();
}

void frmSequenceShortcuts::StopServer()
{
    if (webServer_)
        webServer_->StopServer();
    webServer_.reset();
}

QString frmSequenceShortcuts::getIP() const
{
    return webServer_ ? webServer_->getTheIP() : QString();
}

int32_t frmSequenceShortcuts::getPort() const
{
    return webServer_ ? webServer_->getThePort() : 0;
}

void frmSequenceShortcuts::updateWebInterface()
{
    if (!webServer_ || !webRemoteEnabled())
        return;
    try {
        webremote::PublishedPages &pages = webServer_->published();
        pages.ClearPages();
        pages.setPageTitle(desk().currentShowName);
        const QString statusFile = QDir(deskPages::showFolder(desk().currentShowName))
                                       .filePath(QStringLiteral("shortcutsStatus.ini"));
        // The ids are the desk's own indexes: a page's is its tab, a button's its control.
        for (size_t tab = 1; tab < cmdPages.size(); ++tab) {
            const QString page = cmdPages[tab]->toolTip();
            if (page.isEmpty())
                continue;
            webremote::clsPageInfo &published = pages.AddPage(QString::number(tab));
            published.setName(page);
            const std::vector<deskPages::ButtonFile> files
                = deskPages::listButtonFiles(deskPages::pageFolder(desk().currentShowName, page));
            int32_t number = 0;
            for (const deskPages::ButtonFile &file : files) {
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

void frmSequenceShortcuts::setWebButtonState(int32_t index, const QString &state)
{
    if (!webServer_)
        return;
    if (webremote::clsPageInfo *page = webServer_->published().Pages(QString::number(currentPageIndex)))
        if (webremote::clsButtonInfo *button = page->Buttons(QString::number(index)))
            button->setIsOn(deskPages::isOnState(state));
}

void frmSequenceShortcuts::webButtonPressed(const QString &pageId, const QString &buttonId, const QString &)
{
    const int16_t page = idNumber(pageId, "PageID");
    const int16_t button = idNumber(buttonId, "ButtonID");
    // Only what the remote published, and what still lies on the page, is pressed: a
    // press from the network must not open a question on the desk.
    if (page < 1 || size_t(page) >= cmdPages.size() || cmdPages[size_t(page)]->toolTip().isEmpty())
        throw DeskError(QStringLiteral("There is no page %1 on the desk").arg(page));
    const QString pageName = cmdPages[size_t(page)]->toolTip();
    const std::vector<deskPages::ButtonFile> files
        = deskPages::listButtonFiles(deskPages::pageFolder(desk().currentShowName, pageName));
    if (button < 1 || size_t(button) > files.size())
        throw DeskError(QStringLiteral("There is no button %1 on page \"%2\"").arg(button).arg(pageName));
    // Nobody at the desk asked for this press: what it has to say goes to the status line,
    // never into a box that would hold the desk and the browser's answer.
    MessageRedirect toStatusLine([](const QString &text) { miscGlobalFunctions::showStatusText(text); });
    pressButtonOnPage(button, page);
}

void frmSequenceShortcuts::pressButtonOnPage(int16_t button, int16_t page)
{
    if (page != currentPageIndex)
        cmdPages_Click(page);
    if (button < 1 || button > currentPageButtonCount || size_t(button) >= cmdSequence.size())
        return;
    cmdSequence_MouseDown(button, 1, 0, 0, 0);
    cmdSequence_MouseUp(button, 1, 0, 0, 0);
}

} // namespace quill
