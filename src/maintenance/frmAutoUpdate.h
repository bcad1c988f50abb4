#pragma once

#include "maintenance/model/UpdateCheck.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <memory>

class QFile;
class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;

namespace quill {

// The update check and the download of the setup program, from Help > "Check For Update"
// only. The update server is the [Update] Server setting of quillmora.ini (empty in a new
// program folder, so nothing is asked of any server until the operator sets one).
//
// Everything is asynchronous on the GUI thread: the version fetch and the download arrive
// as Qt Network's reply events between the other events, so the output clock never waits
// for the server. The setup program is written to disk chunk by chunk into a private
// folder under a partial name, verified against the maker's key (the [Update] PublicKey
// setting) and only then given its name; it is never started: the operator is told where
// it is.
class frmAutoUpdate : public QWidget {
    Q_OBJECT
public:
    static frmAutoUpdate &instance();
    frmAutoUpdate();
    ~frmAutoUpdate() override;

    QProgressBar *ProgressBar1 = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *cmdCancel = nullptr;

    // One check: fetches the version file, compares, asks, and on Yes starts the download.
    // Returns at once; checkEnded is signalled when the check or its download is over.
    void checkForUpdate();
    // The download into setupFilePath (its partial name until verified).
    void startSetupDownload(const QUrl &url);
    void cmdCancel_Click();

    // The version the desk compares with.
    static update::Version runningVersion();
    // The folder the verified setup program is kept in: Updates in the program folder,
    // readable by the desk's user alone.
    static QString updatesFolder();

    QString setupFilePath;
    int64_t expectedBytes = 0;
    int64_t bytesReceived = 0;
    bool downloading() const { return !reply_.isNull(); }

signals:
    void checkEnded();

private:
    QString serverAddress() const;
    QNetworkAccessManager &network();
    void versionArrived(QNetworkReply *reply);
    void responseStarted();
    void dataAvailable();
    void responseFinished();
    void signatureArrived(QNetworkReply *reply);
    void endDownload(const QString &message);
    void dropPartial();
    QString partialPath() const { return setupFilePath + QStringLiteral(".part"); }

    std::unique_ptr<QNetworkAccessManager> network_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QFile> setupFile_;
    QUrl setupUrl_;
    bool started_ = false;
};

} // namespace quill
