/*
 * Runs the update as a chain of fetches, one at a time. checkForUpdate asks for the version file,
 * versionArrived compares it and puts the question, startSetupDownload fetches the setup program,
 * responseFinished asks for its signature and signatureArrived acts on the verdict. phase_ says
 * which fetch is under way and fetch_ holds its id for cancelling; a callback that ends a fetch
 * clears fetch_ first. A chain that stops early goes through endCheck, or through endDownload once
 * the download was asked for, and both signal checkEnded.
 */
#include "maintenance/frmAutoUpdate.h"

#include "core/IniFile.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quill {

using update::FetchResult;
using Outcome = update::FetchResult::Outcome;

frmAutoUpdate &frmAutoUpdate::instance()
{
    return singletonWindow<frmAutoUpdate>();
}

frmAutoUpdate::frmAutoUpdate()
{
    setObjectName(QStringLiteral("frmAutoUpdate"));
    setWindowTitle(QStringLiteral("Auto Update"));
    // No close box: during a download only Cancel or the end of the download closes it.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips::toPixelsRounded(5400), twips::toPixelsRounded(1800));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(ProgressBar1);
    layout->addWidget(lblStatus, 1);
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAutoUpdate::cmdCancel_Click);
}

frmAutoUpdate::~frmAutoUpdate()
{
    // The program ending mid-download keeps no partial file: the fetcher's sink removes it.
    if (fetch_ != 0)
        updateFetcher().cancel(fetch_);
}

update::Version frmAutoUpdate::runningVersion()
{
    return {QUILL_VERSION_MAJOR, QUILL_VERSION_MINOR, QUILL_VERSION_PATCH};
}

QString frmAutoUpdate::updatesFolder()
{
    return QDir(programFolder()).filePath(QStringLiteral("Updates"));
}

QString frmAutoUpdate::serverAddress() const
{
    QString server
        = IniFile::readString(iniFilePath(), update::kSettingsSection, update::kServerKey, {}).trimmed();
    // Callers add the file name with a slash of their own, so "host/files//" has to come back as
    // "host/files".
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server;
}

void frmAutoUpdate::checkForUpdate()
{
    if (downloading()) {
        show();
        raise();
        emit checkEnded();
        return;
    }
    if (phase_ == Phase::Version)
        return; // the check under way answers
    const QString server = serverAddress();
    const QUrl base(server);
    // Text without a scheme, such as "host/files", still parses as a valid relative QUrl, so the
    // scheme is tested on its own.
    if (server.isEmpty() || !base.isValid() || base.scheme().isEmpty()) {
        showMessage(server.isEmpty()
                ? update::noServerText()
                : QStringLiteral("The update server's address \"%1\" is not a web address.").arg(server));
        emit checkEnded();
        return;
    }
    // An old version file is never read.
    const QString local = QDir(programFolder()).filePath(update::kVersionFileName);
    QFile::remove(local);
    // The fetcher and the callback share the body, so the parsed result is still there for
    // versionArrived after this method has returned.
    auto body = std::make_shared<update::VersionFileBody>(local);
    phase_ = Phase::Version;
    fetch_ = updateFetcher().fetch(QUrl(server + QLatin1Char('/') + update::kVersionFileName), limits.version,
        body, this, {{}, [this, body](const FetchResult &r) { versionArrived(*body, r); }});
}

void frmAutoUpdate::versionArrived(const update::VersionFileBody &body, const FetchResult &result)
{
    fetch_ = 0;
    phase_ = Phase::Idle;
    switch (result.outcome) {
    case Outcome::Done:
        break;
    case Outcome::NoConnection:
        endCheck(update::noConnectionText());
        return;
    case Outcome::HttpError:
        endCheck(update::badVersionFileText(result.statusLine));
        return;
    case Outcome::Cancelled:
        endCheck({});
        return;
    default:
        endCheck(update::versionRefusedText(update::refusalReason(result, limits.version)));
        return;
    }
    // The fetch can succeed and still bring no version. A body of nothing but white space is
    // reported like a missing connection, any other with what the parser found wrong.
    if (!body.result.version) {
        endCheck(body.bytes.trimmed().isEmpty() ? update::noConnectionText()
                                                : update::badVersionFileText(body.result.problem));
        return;
    }
    const update::Version running = runningVersion();
    if (!update::isNewer(*body.result.version, running)) {
        endCheck(update::noUpdateText(running, *body.result.version));
        return;
    }
    if (dialogs().messageBox(update::offerText(*body.result.version), MsgButtons::YesNo)
        != DialogAnswer::Yes) {
        endCheck({});
        return;
    }
    show();
    raise();
    // Set before the download starts: SetupDownload is given this path and partialPath() is built
    // from it.
    setupFilePath = QDir(updatesFolder()).filePath(update::kSetupFileName);
    startSetupDownload(QUrl(serverAddress() + QLatin1Char('/') + update::kSetupFileName));
}

void frmAutoUpdate::startSetupDownload(const QUrl &url)
{
    if (!QDir().mkpath(updatesFolder())) {
        endDownload(QStringLiteral("The folder %1 for the update cannot be made.").arg(updatesFolder()));
        return;
    }
    // Applied on every download, so a folder that already existed gets the same rights. On Unix
    // the execute right is what lets the owner enter a folder.
    QFile::setPermissions(updatesFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setupUrl_ = url;
    cancelling_ = false;
    bytesReceived = 0;
    expectedBytes = 0;
    // A range of 0 to 0 makes Qt show a busy bar, which stays until responseStarted learns a
    // length.
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    lblStatus->setText(QStringLiteral("Waiting for the update server..."));
    setup_ = std::make_shared<update::SetupDownload>(setupFilePath);
    phase_ = Phase::Setup;
    fetch_ = updateFetcher().fetch(url, limits.setup, setup_, this,
        {[this](const update::FetchProgress &p) { dataAvailable(p); },
            [this](const FetchResult &r) { responseFinished(r); }});
}

// Takes the headers from the first report and sets the bar's scale. The added 1 keeps the maximum
// above zero for a known length under a kilobyte: 500 bytes give 500 / 1024 + 1 = 1, where 0 would
// tell showProgress that the length is unknown.
void frmAutoUpdate::responseStarted(const update::FetchProgress &progress)
{
    lblStatus->setText(progress.headers);
    expectedBytes = progress.expected;
    // The bar counts kilobytes, so that a length past 2 GB still fits its int range.
    ProgressBar1->setRange(
        0, expectedBytes > 0 ? int(std::min<int64_t>(expectedBytes / 1024 + 1, INT32_MAX)) : 0);
}

void frmAutoUpdate::dataAvailable(const update::FetchProgress &progress)
{
    if (cancelling_)
        return;
    if (progress.first) {
        responseStarted(progress);
        return;
    }
    bytesReceived = progress.received;
    showProgress();
}

void frmAutoUpdate::showProgress()
{
    // A maximum of 0 means the length is unknown: the busy bar is left alone and only the text
    // counts up.
    if (ProgressBar1->maximum() > 0)
        ProgressBar1->setValue(int(std::min<int64_t>(bytesReceived / 1024, ProgressBar1->maximum())));
    lblStatus->setText(update::progressText(bytesReceived, expectedBytes, locale().decimalPoint().at(0)));
}

void frmAutoUpdate::responseFinished(const FetchResult &result)
{
    fetch_ = 0;
    // Both are tested, since the file may have arrived whole just before the cancel took hold; the
    // outcome then is Done, yet the download was given up.
    if (cancelling_ || result.outcome == Outcome::Cancelled) {
        endDownload({});
        return;
    }
    bytesReceived = result.received;
    const auto notDownloaded = [](const QString &why) {
        return QStringLiteral("The setup program could not be downloaded (%1). Nothing was kept.").arg(why);
    };
    switch (result.outcome) {
    case Outcome::Done:
        break;
    case Outcome::NotKept:
        endDownload(QStringLiteral("The setup program cannot be written to %1: %2")
                        .arg(QDir::toNativeSeparators(partialPath()), result.reason));
        return;
    case Outcome::Broken:
        // Only an announced length can show a shortfall: 3000 of 8000 bytes gives the incomplete
        // text, while an expected of 0 falls through to the fetcher's own reason.
        if (result.expected > 0 && result.received != result.expected) {
            endDownload(
                QStringLiteral("The setup program arrived incomplete (%1 of %2 bytes). Nothing was kept.")
                    .arg(result.received)
                    .arg(result.expected));
            return;
        }
        endDownload(notDownloaded(result.reason));
        return;
    default:
        endDownload(notDownloaded(update::refusalReason(result, limits.setup)));
        return;
    }
    showProgress();
    lblStatus->setText(lblStatus->text() + QStringLiteral("\nChecking the signature..."));
    // The suffix goes on the path, not on the whole address, so that a query would stay behind the
    // file name.
    QUrl sigUrl = setupUrl_;
    sigUrl.setPath(setupUrl_.path() + update::kSignatureSuffix);
    auto body = std::make_shared<update::SignatureBody>(setup_,
        update::parsePublicKey(
            IniFile::readString(iniFilePath(), update::kSettingsSection, update::kPublicKeyKey, {})));
    // downloading() stays true in this phase, so Cancel still works and checkForUpdate starts no
    // second download.
    phase_ = Phase::Signature;
    fetch_ = updateFetcher().fetch(sigUrl, limits.signature, body, this,
        {{}, [this, body](const FetchResult &r) { signatureArrived(*body, r); }});
}

void frmAutoUpdate::signatureArrived(const update::SignatureBody &body, const FetchResult &result)
{
    fetch_ = 0;
    if (cancelling_ || result.outcome == Outcome::Cancelled) {
        // Cancel came after the download was whole and kept: the desk stays as it was.
        if (result.ok() && body.verdict == update::Verdict::Valid)
            QFile::remove(setupFilePath);
        endDownload({});
        return;
    }
    // The verdict is settled in steps, later ones overruling earlier: what the body found, then a
    // failed fetch, then a missing key. An HTTP error leaves why empty, which the switch below
    // words as no signature having been sent.
    update::Verdict verdict = body.verdict;
    QString why;
    if (result.outcome != Outcome::Done) {
        verdict = update::Verdict::BadSignatureFile;
        if (result.outcome == Outcome::TooLarge)
            why = QStringLiteral(" (The server's signature file is larger than %1: it is not one.)")
                      .arg(update::sizeText(limits.signature.maxBytes));
        else if (result.outcome != Outcome::HttpError)
            why = QStringLiteral(" (The server's signature was refused: %1.)")
                      .arg(update::refusalReason(result, limits.signature));
    }
    // Without the maker's key no signature could have been checked, whatever the server sent.
    if (!update::parsePublicKey(
            IniFile::readString(iniFilePath(), update::kSettingsSection, update::kPublicKeyKey, {})))
        verdict = update::Verdict::NoKey;
    switch (verdict) {
    case update::Verdict::Valid:
        setup_.reset();
        phase_ = Phase::Idle;
        hide();
        showMessage(update::keptText(setupFilePath));
        emit checkEnded();
        return;
    case update::Verdict::NoKey:
        endDownload(update::verificationFailedText()
            + QStringLiteral(
                " (No maker's key is set: PublicKey in the [Update] section of quillmora.ini.)"));
        return;
    case update::Verdict::BadSignatureFile:
        endDownload(update::verificationFailedText()
            + (why.isEmpty() ? QStringLiteral(" (The server sent no signature.)") : why));
        return;
    case update::Verdict::Unreadable:
        endDownload(QStringLiteral("The verified setup program cannot be kept as %1: %2")
                        .arg(QDir::toNativeSeparators(setupFilePath), body.keepError));
        return;
    case update::Verdict::Invalid:
        break;
    }
    endDownload(update::verificationFailedText());
}

// The state is idle before the message is shown, and checkEnded comes last. An empty message ends
// the check silently.
void frmAutoUpdate::endCheck(const QString &message)
{
    fetch_ = 0;
    phase_ = Phase::Idle;
    if (!message.isEmpty())
        showMessage(message);
    emit checkEnded();
}

// Ends a download without a kept setup program. The path is tested first because partialPath() of
// an empty path would be ".part", a name in the current folder. The window is hidden before
// endCheck shows the message.
void frmAutoUpdate::endDownload(const QString &message)
{
    // The fetcher's sink has already removed its partial file; this one is for a download
    // that never reached it.
    if (!setupFilePath.isEmpty())
        QFile::remove(partialPath());
    setup_.reset();
    cancelling_ = false;
    hide();
    endCheck(message);
}

// With no fetch running no callback will come, so the download is ended right here. Otherwise
// cancelling_ is set before cancel() is called, so that the callback that follows,
// responseFinished or signatureArrived, sees it and does the ending.
void frmAutoUpdate::cmdCancel_Click()
{
    if (fetch_ == 0 || !downloading()) {
        endDownload({});
        return;
    }
    // The window closes at once; the check ends when the fetcher has dropped what it held.
    cancelling_ = true;
    hide();
    updateFetcher().cancel(fetch_);
}

} // namespace quill
