#include "desk/frmSequenceShortcuts.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "desk/WebRemoteServer.h"
#include "engine/frmPlayBackManager.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QDir>
#include <QFileInfo>

namespace quill {

frmSequenceShortcuts &frmSequenceShortcuts::instance()
{
    return singletonWindow<frmSequenceShortcuts>();
}

frmSequenceShortcuts::frmSequenceShortcuts()
{
    setObjectName(QStringLiteral("frmSequenceShortcuts"));
}

frmSequenceShortcuts::~frmSequenceShortcuts() = default;

QString frmSequenceShortcuts::pageFolder(const QString &page)
{
    return QDir(programFolder())
        .filePath(QStringLiteral("Sequences/%1/%2").arg(desk().currentShowName, page));
}

QString frmSequenceShortcuts::currentPageFolder()
{
    if (desk().currentShowName.trimmed().isEmpty())
        return {};
    if (currentPage.isEmpty())
        loadPageButtons();
    if (currentPage.isEmpty())
        return {};
    const QString folder = pageFolder(currentPage);
    QDir().mkpath(folder);
    return folder;
}

void frmSequenceShortcuts::loadPageButtons()
{
    pages.clear();
    const QString show = desk().currentShowName;
    if (show.trimmed().isEmpty()) {
        currentPage.clear();
        currentPageButtons.clear();
        return;
    }
    QDir showDir(QDir(programFolder()).filePath(QStringLiteral("Sequences/") + show));
    const auto listPages = [&showDir] {
        return showDir.exists()
            ? showDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)
            : QStringList();
    };
    QStringList folders = listPages();
    if (folders.isEmpty() && showDir.mkpath(QStringLiteral("Page 1"))) {
        // A desk whose buttons lay in the show folder itself moves onto its first page;
        // the files also stay where they were.
        int16_t copied = 0;
        miscGlobalFunctions::copyFolderFiles(
            showDir.absolutePath(), showDir.filePath(QStringLiteral("Page 1")), copied);
        folders = listPages();
    }
    pages = folders;
    if (!pages.contains(currentPage))
        currentPage = pages.value(0);
}

void frmSequenceShortcuts::pressActivePageButton()
{
    currentPageButtons.clear();
    if (!currentPage.isEmpty()) {
        // Sequence buttons by name, then auto-pilot, multi and timeline buttons.
        QDir page(pageFolder(currentPage));
        for (const char *pattern : {"*.QSQ", "*.QTO", "*.MUL", "*.QSC"})
            currentPageButtons << page.entryList(
                {QLatin1String(pattern)}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    }
    refreshPage();
}

void frmSequenceShortcuts::startUpSequencesFromIniFile()
{
    const QString statusFile
        = QDir(programFolder())
              .filePath(QStringLiteral("Sequences/%1/shortcutsStatus.ini").arg(desk().currentShowName));
    try {
        loadPageButtons();
        auto &manager = frmPlayBackManager::instance();
        for (const QString &page : QStringList(pages)) {
            restoreRunning = true;
            currentPage = page;
            pressActivePageButton();
            for (const QString &file : QStringList(currentPageButtons)) {
                const QString name = QFileInfo(file).completeBaseName();
                const QString state = miscGlobalFunctions::readIniString(statusFile, name, page, QString());
                const QString locked = miscGlobalFunctions::readIniString(
                    statusFile, name, QStringLiteral("Locked"), QStringLiteral("False"));
                if (locked != QStringLiteral("True") && locked != QStringLiteral("False"))
                    throw DeskError(
                        QStringLiteral("Type mismatch (\"Locked\" of %1: \"%2\")").arg(name, locked));
                if (state != QStringLiteral("on")
                    || QFileInfo(file).suffix().toUpper() != QStringLiteral("QSQ"))
                    continue;
                const QString path = QDir(pageFolder(page)).filePath(file);
                int32_t playing = 0;
                if (manager.returnIfFilenameIsRunning(
                        desk().currentShowName + QLatin1Char('\\') + page + QLatin1Char('\\') + file,
                        playing))
                    continue;
                int32_t playback = 0;
                manager.loadSequenceInDoc(playback, path, false, false, 0);
                if (locked == QStringLiteral("True") && playback > 0)
                    manager.setPlaybackPriority(playback, 10, true);
            }
        }
        restoreRunning = false;
        firstLoad = true;
        // The desk shows its first page after the walk.
        currentPage = pages.value(0);
        pressActivePageButton();
    } catch (const std::exception &e) {
        restoreRunning = false;
        showMessage(QStringLiteral("StartupSequence: ") + describeError(e));
    }
}

void frmSequenceShortcuts::StartServer(int32_t &port)
{
    if (port == 0) {
        const QString ini = iniFilePath();
        const bool enabled = miscGlobalFunctions::readIniString(ini, QStringLiteral("Webserver"),
                                 QStringLiteral("Enabled"), QStringLiteral("False"))
            == QStringLiteral("True");
        port = enabled ? basic::clng(basic::val(miscGlobalFunctions::readIniString(
                   ini, QStringLiteral("Webserver"), QStringLiteral("Port"), QStringLiteral("8080"))))
                       : 0;
        if (port == 0)
            return;
    }
    StopServer();
    webServer_ = std::make_unique<WebRemoteServer>(QDir(programFolder()).filePath(QStringLiteral("Web")));
    if (!webServer_->StartServer(port))
        webServer_.reset();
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

void frmSequenceShortcuts::doneWithFade(bool byPass)
{
    const int64_t now = clock().elapsedMs();
    const bool tooSoon = lastDoneWithFadeMs_ >= 0 && now - lastDoneWithFadeMs_ < 800;
    lastDoneWithFadeMs_ = now;
    if (tooSoon && !byPass) {
        refreshPending_ = true;
        return;
    }
    refreshPage();
}

void frmSequenceShortcuts::checkDoneWithFadeDelay()
{
    if (!refreshPending_)
        return;
    refreshPending_ = false;
    refreshPage();
}

void frmSequenceShortcuts::refreshPageOnly()
{
    refreshPage();
}

void frmSequenceShortcuts::updateFadeOutText(const QString &sequenceFile, int32_t percent)
{
    const QString key = libParsePath::getPathPart(sequenceFile, 6);
    if (percent >= 100)
        fadeOutPercent_.remove(key);
    else
        fadeOutPercent_.insert(key, percent);
}

void frmSequenceShortcuts::refreshCurrentlyPlaying()
{
    const auto &manager = frmPlayBackManager::instance();
    for (PressedButton &b : pressedButtons) {
        int32_t n = 0;
        b.playback = manager.returnIfFilenameIsLoaded(b.sequenceFile, n) ? n : 0;
    }
    refreshPage();
}

void frmSequenceShortcuts::removeAllButtonCollections()
{
    pressedButtons.clear();
    multiButtons.clear();
    autoPilotButtons.clear();
    refreshPage();
}

void frmSequenceShortcuts::refreshPage()
{
    // The running-button marks of the page are redrawn here once the page has buttons.
    ++pageRefreshCount_;
}

} // namespace quill
