#pragma once

#include "maintenance/model/UpdateFetch.h"
#include "platform/model/UpdateFetcher.h"

#include <QString>
#include <QUrl>
#include <QWidget>
#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quill {

// The update check and the download of the setup program, from Help > "Check For Update"
// only. The update server is the [Update] Server setting of quillmora.ini (empty in a new
// program folder, so nothing is asked of any server until the operator sets one).
//
// The window only starts the fetches of the update fetcher (platform/model/UpdateFetcher.h) and
// shows their progress and results: the replies are read, bounded, parsed and written on
// the fetcher's own thread, so the output clock never waits for the server or the disk.
// The setup program is written to disk as it arrives into a private folder under a
// partial name, verified against the maker's key (the [Update] PublicKey setting) and only
// then given its name; it is never started: the operator is told where it is.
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
    bool downloading() const { return phase_ == Phase::Setup || phase_ == Phase::Signature; }
    // The most each file may take of size and time.
    update::UpdateLimits limits;

signals:
    void checkEnded();

private:
    enum class Phase { Idle, Version, Setup, Signature };
    QString serverAddress() const;
    void versionArrived(const update::VersionFileBody &body, const update::FetchResult &result);
    void responseStarted(const update::FetchProgress &progress);
    void dataAvailable(const update::FetchProgress &progress);
    void responseFinished(const update::FetchResult &result);
    void signatureArrived(const update::SignatureBody &body, const update::FetchResult &result);
    void endCheck(const QString &message);
    void endDownload(const QString &message);
    void showProgress();
    QString partialPath() const { return setupFilePath + QStringLiteral(".part"); }

    Phase phase_ = Phase::Idle;
    UpdateFetcher::Id fetch_ = 0;
    bool cancelling_ = false;
    QUrl setupUrl_;
    std::shared_ptr<update::SetupDownload> setup_;
};

} // namespace quill
