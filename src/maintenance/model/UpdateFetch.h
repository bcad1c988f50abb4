#pragma once

#include "maintenance/model/UpdateCheck.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

// What the update check takes from its server, and how much of it. The network layer
// (platform/model/UpdateFetcher.h) reads each reply as it arrives and hands the bytes to a sink
// below; a FetchGuard tells it when a reply has grown past its size or its time. Whatever
// a server sends, the desk holds at most one file's limit in memory (the version file, the
// signature) or on disk under a partial name (the setup program), and the setup program
// gets its name only once it is whole and its signature verified.
//
// The sinks run on the network layer's thread, never on the thread of the output clock;
// the caller reads them once the fetch has reported that it is over.
namespace quill::update {

struct FetchLimits {
    int64_t maxBytes = 0; // the body is refused as soon as it passes this
    int overallMs = 0; // from the request to the last byte, however the bytes trickle
    int idleMs = 0; // between the request or one arrival and the next
};

// The version file is three short lines: 16 KiB is far beyond any real one.
inline constexpr FetchLimits kVersionFileLimits {16 * 1024, 20 * 1000, 10 * 1000};
// An Ed25519 signature: 64 raw bytes, or their 128 hexadecimal digits with a line end.
inline constexpr int64_t kMaxSignatureBytes = 2 * 64 + 32;
inline constexpr FetchLimits kSignatureLimits {kMaxSignatureBytes, 20 * 1000, 10 * 1000};
// Several times any setup program the maker ships; an hour for a slow line, but never
// half a minute without a byte.
inline constexpr FetchLimits kSetupLimits {1024LL * 1024 * 1024, 60 * 60 * 1000, 30 * 1000};

struct UpdateLimits {
    FetchLimits version = kVersionFileLimits;
    FetchLimits signature = kSignatureLimits;
    FetchLimits setup = kSetupLimits;
};

enum class Refusal {
    None,
    TooLarge, // the announced length or the bytes received passed the limit
    TimedOut, // the overall time ran out
    Stalled, // nothing arrived for the idle time
};

// The size and time a fetch may still take. Times are milliseconds on any steady clock,
// passed in by the caller; the first is the moment of the request.
class FetchGuard {
public:
    FetchGuard(const FetchLimits &limits, int64_t startMs);

    // The response's "Content-Length" (below 0: none): a length past the limit is refused
    // before a byte of the body is read.
    Refusal announced(int64_t contentLength) const;
    // Bytes arrived at nowMs.
    Refusal arrived(int64_t bytes, int64_t nowMs);
    // Whether the time has run out at nowMs, and in how many milliseconds it next may.
    Refusal check(int64_t nowMs) const;
    int64_t msToNextCheck(int64_t nowMs) const;

    int64_t received() const { return received_; }
    // The most the next read may take: one byte past the limit, so that passing it shows.
    int64_t room() const { return std::max<int64_t>(limits_.maxBytes - received_, 0) + 1; }
    const FetchLimits &limits() const { return limits_; }

private:
    FetchLimits limits_;
    int64_t startMs_;
    int64_t lastArrivalMs_;
    int64_t received_ = 0;
};

// How a fetch ended.
struct FetchResult {
    enum class Outcome {
        Done, // status 200, the whole body within its limits, and the sink kept it
        NoConnection, // no answer from the server at all
        HttpError, // the server answered with another status than 200
        Broken, // the transfer broke off or delivered less than it announced
        TooLarge,
        TimedOut,
        Stalled,
        NotKept, // the sink could not keep the body (the disk refused it)
        Cancelled,
    };
    Outcome outcome = Outcome::NoConnection;
    int httpStatus = 0;
    QString statusLine; // "HTTP 404 Not Found", once the server answered
    QString reason; // the system's or the network layer's own text
    int64_t received = 0;
    int64_t expected = 0; // the announced length, 0 when none
    bool ok() const { return outcome == Outcome::Done; }
};

// Progress of a body as it arrives; the first report carries the response's header block.
struct FetchProgress {
    bool first = false;
    QString headers; // the status line, then one "Name: value" line per header
    int64_t received = 0;
    int64_t expected = 0;
};

// The outcome of a refusal for the limit the guard named.
FetchResult::Outcome outcomeOf(Refusal refusal);

// Why a fetch brought nothing, as the end of the operator's sentence: "it is larger than
// 16 KiB", "nothing arrived for 10 s", the status line, the system's own text. Empty for
// Done and Cancelled.
QString refusalReason(const FetchResult &result, const FetchLimits &limits);
// "160 bytes", "16 KiB", "1 GiB": a limit as the operator reads it.
QString sizeText(int64_t bytes);
// The version file fetched but refused: "The update server's version file was not read: "
// and the reason.
QString versionRefusedText(const QString &reason);

// Where the body of a fetch goes, chunk by chunk as it arrives. Called on the network
// layer's thread, one call at a time.
class BodySink {
public:
    virtual ~BodySink() = default;
    // The response is 200 and its body begins (also for an empty body).
    virtual QString begin() { return {}; }
    // A chunk: empty when kept, else the system's reason it cannot be.
    virtual QString take(const char *data, int64_t size) = 0;
    // The whole body has arrived within its limits: the last work on it, off the GUI thread.
    virtual QString complete() { return {}; }
    // The fetch failed or was cancelled: nothing of it may stay.
    virtual void discard() { }
};

// A small body kept in memory; its guard keeps it within its limit.
class MemoryBody : public BodySink {
public:
    QString take(const char *data, int64_t size) override;
    void discard() override { bytes.clear(); }
    QByteArray bytes;
};

// The version file: read when it is whole, and kept as the program folder's copy only
// when it is one (a server's error page or a flood of bytes never lands there).
class VersionFileBody : public MemoryBody {
public:
    explicit VersionFileBody(QString localCopy)
        : localCopy_(std::move(localCopy))
    {
    }
    QString complete() override;
    VersionFileResult result;

private:
    QString localCopy_;
};

// The setup program, written to disk as it arrives under a partial name beside its own, and
// its signature state fed as it goes, so that the check at the end needs no second read.
class SetupDownload : public BodySink {
public:
    explicit SetupDownload(QString path);
    ~SetupDownload() override;

    QString begin() override;
    QString take(const char *data, int64_t size) override;
    QString complete() override;
    void discard() override;

    // Once complete: checks the signature and, when it is the maker's, gives the file its
    // name (replacing an older one). Anything but Valid removes the partial file; an error
    // of the rename comes back in error with Unreadable.
    Verdict keep(const QByteArray &signature, const QByteArray &publicKey, QString *error);

    const QString &path() const { return path_; }
    QString partialPath() const { return path_ + QStringLiteral(".part"); }
    int64_t written() const { return written_; }

private:
    struct SignState;
    bool giveName(QString *error) const;
    QString path_;
    QFile file_;
    std::unique_ptr<SignState> sign_;
    int64_t written_ = 0;
    bool complete_ = false;
};

// The setup program's signature: when it has arrived, the setup download is checked and kept
// or removed; when the signature fetch fails, the setup download is removed.
class SignatureBody : public MemoryBody {
public:
    SignatureBody(std::shared_ptr<SetupDownload> setup, std::optional<QByteArray> publicKey)
        : setup_(std::move(setup))
        , publicKey_(std::move(publicKey))
    {
    }
    QString complete() override;
    void discard() override;

    Verdict verdict = Verdict::BadSignatureFile;
    QString keepError; // why a verified download could not be given its name

private:
    std::shared_ptr<SetupDownload> setup_;
    std::optional<QByteArray> publicKey_;
};

} // namespace quill::update
