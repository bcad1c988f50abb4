#include "maintenance/frmAutoUpdate.h"

#include "core/IniFile.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "show/WindowRegistry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace quill {
namespace {

// What Qt Network may hold of the download beyond what the desk has written to disk.
constexpr qint64 kReadBuffer = 256 * 1024;
// A signature file is 64 bytes, or 128 digits: anything far larger is not one.
constexpr qint64 kMaxSignatureFile = 4096;

QNetworkRequest freshRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // Always from the server, never a cached copy.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return request;
}

int httpStatus(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

QString statusLine(const QNetworkReply *reply)
{
    return QStringLiteral("HTTP %1 %2")
        .arg(httpStatus(reply))
        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
        .trimmed();
}

} // namespace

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
    // The program ending mid-download keeps no partial file.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        dropPartial();
    }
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
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server;
}

QNetworkAccessManager &frmAutoUpdate::network()
{
    if (!network_)
        network_ = std::make_unique<QNetworkAccessManager>();
    return *network_;
}

void frmAutoUpdate::checkForUpdate()
{
    if (downloading()) {
        show();
        raise();
        emit checkEnded();
        return;
    }
    const QString server = serverAddress();
    const QUrl base(server);
    if (server.isEmpty() || !base.isValid() || base.scheme().isEmpty()) {
        showMessage(server.isEmpty()
                ? update::noServerText()
                : QStringLiteral("The update server's address \"%1\" is not a web address.").arg(server));
        emit checkEnded();
        return;
    }
    // An old version file is never read.
    QFile::remove(QDir(programFolder()).filePath(update::kVersionFileName));
    QNetworkReply *reply
        = network().get(freshRequest(QUrl(server + QLatin1Char('/') + update::kVersionFileName)));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { versionArrived(reply); });
}

void frmAutoUpdate::versionArrived(QNetworkReply *reply)
{
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError && httpStatus(reply) == 0) {
        showMessage(update::noConnectionText());
        emit checkEnded();
        return;
    }
    if (httpStatus(reply) != 200) {
        showMessage(update::badVersionFileText(statusLine(reply)));
        emit checkEnded();
        return;
    }
    // The local copy, as the operator may look at what the server said.
    QSaveFile local(QDir(programFolder()).filePath(update::kVersionFileName));
    if (local.open(QIODevice::WriteOnly) && local.write(body) == body.size())
        local.commit();
    const update::VersionFileResult result = update::readVersionFile(body);
    if (!result.version) {
        showMessage(body.trimmed().isEmpty() ? update::noConnectionText()
                                             : update::badVersionFileText(result.problem));
        emit checkEnded();
        return;
    }
    const update::Version running = runningVersion();
    if (!update::isNewer(*result.version, running)) {
        showMessage(update::noUpdateText(running, *result.version));
        emit checkEnded();
        return;
    }
    if (dialogs().messageBox(update::offerText(*result.version), MsgButtons::YesNo) != DialogAnswer::Yes) {
        emit checkEnded();
        return;
    }
    show();
    raise();
    setupFilePath = QDir(updatesFolder()).filePath(update::kSetupFileName);
    startSetupDownload(QUrl(serverAddress() + QLatin1Char('/') + update::kSetupFileName));
}

void frmAutoUpdate::startSetupDownload(const QUrl &url)
{
    if (!QDir().mkpath(updatesFolder())) {
        endDownload(QStringLiteral("The folder %1 for the update cannot be made.").arg(updatesFolder()));
        return;
    }
    QFile::setPermissions(updatesFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setupUrl_ = url;
    started_ = false;
    bytesReceived = 0;
    expectedBytes = 0;
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setValue(0);
    lblStatus->setText(QStringLiteral("Waiting for the update server..."));
    reply_ = network().get(freshRequest(url));
    reply_->setReadBufferSize(kReadBuffer);
    connect(reply_, &QNetworkReply::readyRead, this, &frmAutoUpdate::dataAvailable);
    connect(reply_, &QNetworkReply::finished, this, &frmAutoUpdate::responseFinished);
}

void frmAutoUpdate::responseStarted()
{
    started_ = true;
    QStringList headers;
    for (const QNetworkReply::RawHeaderPair &h : reply_->rawHeaderPairs())
        headers << QString::fromLatin1(h.first + ": " + h.second);
    lblStatus->setText(statusLine(reply_) + QLatin1Char('\n') + headers.join(QLatin1Char('\n')));
    bool ok = false;
    expectedBytes = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    if (!ok || expectedBytes < 0)
        expectedBytes = 0;
    // The bar counts kilobytes, so that a length past 2 GB still fits its int range.
    ProgressBar1->setRange(
        0, expectedBytes > 0 ? int(std::min<int64_t>(expectedBytes / 1024 + 1, INT32_MAX)) : 0);
    setupFile_ = std::make_unique<QFile>(partialPath());
    // Never executable, and readable by the desk's user alone.
    if (!setupFile_->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    setupFile_->setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

void frmAutoUpdate::dataAvailable()
{
    if (!reply_)
        return;
    if (httpStatus(reply_) != 200) {
        // An error page is not the setup program; its body is dropped and finished reports it.
        reply_->readAll();
        return;
    }
    if (!started_)
        responseStarted();
    const QByteArray chunk = reply_->readAll();
    bytesReceived += chunk.size();
    if (!setupFile_ || !setupFile_->isOpen() || setupFile_->write(chunk) != chunk.size()) {
        const QString reason = setupFile_ ? setupFile_->errorString() : QString();
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
        endDownload(
            QStringLiteral("The setup program cannot be written to %1: %2").arg(partialPath(), reason));
        return;
    }
    if (ProgressBar1->maximum() > 0)
        ProgressBar1->setValue(int(std::min<int64_t>(bytesReceived / 1024, ProgressBar1->maximum())));
    lblStatus->setText(update::progressText(bytesReceived, expectedBytes, locale().decimalPoint().at(0)));
}

void frmAutoUpdate::responseFinished()
{
    QNetworkReply *reply = reply_;
    if (!reply)
        return;
    reply->deleteLater();
    if (httpStatus(reply) != 200 || reply->error() != QNetworkReply::NoError) {
        const QString why
            = httpStatus(reply) != 0 && httpStatus(reply) != 200 ? statusLine(reply) : reply->errorString();
        endDownload(
            QStringLiteral("The setup program could not be downloaded (%1). Nothing was kept.").arg(why));
        return;
    }
    if (!started_)
        responseStarted();
    setupFile_->close();
    if (expectedBytes > 0 && bytesReceived != expectedBytes) {
        endDownload(QStringLiteral("The setup program arrived incomplete (%1 of %2 bytes). Nothing was kept.")
                        .arg(bytesReceived)
                        .arg(expectedBytes));
        return;
    }
    lblStatus->setText(lblStatus->text() + QStringLiteral("\nChecking the signature..."));
    QUrl sigUrl = setupUrl_;
    sigUrl.setPath(setupUrl_.path() + update::kSignatureSuffix);
    reply_ = network().get(freshRequest(sigUrl));
    connect(reply_, &QNetworkReply::finished, this, [this, r = reply_.data()] { signatureArrived(r); });
}

void frmAutoUpdate::signatureArrived(QNetworkReply *reply)
{
    reply->deleteLater();
    const QByteArray body = reply->read(kMaxSignatureFile);
    const std::optional<QByteArray> signature
        = httpStatus(reply) == 200 ? update::parseSignature(body) : std::optional<QByteArray>();
    const std::optional<QByteArray> key = update::parsePublicKey(
        IniFile::readString(iniFilePath(), update::kSettingsSection, update::kPublicKeyKey, {}));
    const update::Verdict verdict = !key ? update::Verdict::NoKey
        : !signature                     ? update::Verdict::BadSignatureFile
                                         : update::verifyFile(partialPath(), *signature, *key);
    if (verdict != update::Verdict::Valid) {
        QString text = update::verificationFailedText();
        if (verdict == update::Verdict::NoKey)
            text += QStringLiteral(
                " (No maker's key is set: PublicKey in the [Update] section of quillmora.ini.)");
        else if (verdict == update::Verdict::BadSignatureFile)
            text += QStringLiteral(" (The server sent no signature.)");
        endDownload(text);
        return;
    }
    QFile::remove(setupFilePath);
    if (!QFile::rename(partialPath(), setupFilePath)) {
        endDownload(QStringLiteral("The verified setup program cannot be kept as %1.").arg(setupFilePath));
        return;
    }
    setupFile_.reset();
    reply_ = nullptr;
    hide();
    showMessage(update::keptText(setupFilePath));
    emit checkEnded();
}

void frmAutoUpdate::dropPartial()
{
    if (setupFile_)
        setupFile_->close();
    setupFile_.reset();
    QFile::remove(partialPath());
}

void frmAutoUpdate::endDownload(const QString &message)
{
    reply_ = nullptr;
    dropPartial();
    hide();
    if (!message.isEmpty())
        showMessage(message);
    emit checkEnded();
}

void frmAutoUpdate::cmdCancel_Click()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    endDownload({});
}

} // namespace quill
