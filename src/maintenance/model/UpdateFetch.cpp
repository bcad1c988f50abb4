/*
 * Judges how much and how long a server may send, and takes in what it sends. FetchGuard names the
 * limit that was passed, and outcomeOf() and refusalReason() carry that to the operator's text. A
 * sink gets begin(), then take() for each chunk, then complete(), or discard() on failure. The
 * setup program is completed first and waits as a partial file; the SignatureBody sharing that
 * SetupDownload then has it renamed or removed.
 */
#include "maintenance/model/UpdateFetch.h"

#include "core/SafeFile.h"

#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sodium.h>
#include <unistd.h>

namespace quill::update {

// The idle time starts at the request, so a server that never sends a byte counts as stalled too.
FetchGuard::FetchGuard(const FetchLimits &limits, int64_t startMs)
    : limits_(limits)
    , startMs_(startMs)
    , lastArrivalMs_(startMs)
{
}

Refusal FetchGuard::announced(int64_t contentLength) const
{
    // A missing length is below 0 and passes here; arrived() still counts the real bytes. A length
    // equal to the limit is accepted.
    return contentLength > limits_.maxBytes ? Refusal::TooLarge : Refusal::None;
}

Refusal FetchGuard::arrived(int64_t bytes, int64_t nowMs)
{
    // Size is judged before time, so a chunk that breaks both limits is reported as TooLarge.
    received_ += bytes;
    if (received_ > limits_.maxBytes)
        return Refusal::TooLarge;
    // A trickle keeps the idle time from running out, never the overall time.
    const Refusal late = check(nowMs);
    // Moved on after the check, so a chunk that comes too late cannot excuse its own delay: with
    // 10 s idle time and the last arrival at 0, bytes at 10000 ms are refused as Stalled. An empty
    // arrival does not restart the idle time.
    if (bytes > 0)
        lastArrivalMs_ = nowMs;
    return late;
}

Refusal FetchGuard::check(int64_t nowMs) const
{
    // The limit that ran out first, however late the check comes.
    const int64_t overallEnd = startMs_ + limits_.overallMs;
    const int64_t idleEnd = lastArrivalMs_ + limits_.idleMs;
    // A limit counts as reached at its exact millisecond, and a tie is TimedOut. With 20 s overall
    // and 10 s idle from 0, a last arrival at 5000 ends as Stalled at 15000, one at 15000 as
    // TimedOut at 20000.
    if (nowMs < std::min(overallEnd, idleEnd))
        return Refusal::None;
    return idleEnd < overallEnd ? Refusal::Stalled : Refusal::TimedOut;
}

int64_t FetchGuard::msToNextCheck(int64_t nowMs) const
{
    const int64_t overall = startMs_ + limits_.overallMs - nowMs;
    const int64_t idle = lastArrivalMs_ + limits_.idleMs - nowMs;
    // Reaches 0 at the same millisecond at which check() starts to refuse. With the same limits, a
    // last arrival at 12000 and now 13000, the overall time leaves 7000 and the idle time 9000, so
    // 7000 is returned.
    return std::max<int64_t>(std::min(overall, idle), 0);
}

FetchResult::Outcome outcomeOf(Refusal refusal)
{
    switch (refusal) {
    case Refusal::TooLarge:
        return FetchResult::Outcome::TooLarge;
    case Refusal::TimedOut:
        return FetchResult::Outcome::TimedOut;
    case Refusal::Stalled:
        return FetchResult::Outcome::Stalled;
    case Refusal::None:
        break;
    }
    return FetchResult::Outcome::Done;
}

QString sizeText(int64_t bytes)
{
    static const char *const units[] = {"KiB", "MiB", "GiB"};
    // Sizes that are not whole KiB stay in bytes, so that nothing is rounded: 1536 reads "1536
    // bytes".
    if (bytes < 1024 || bytes % 1024 != 0)
        return QStringLiteral("%1 bytes").arg(bytes);
    int unit = 0;
    bytes /= 1024;
    // Goes up a unit while the division is exact: 1073741824 becomes 1048576 KiB, 1024 MiB, then 1
    // GiB. The bound on unit keeps the index inside the table, so larger sizes stay in GiB.
    while (unit < 2 && bytes >= 1024 && bytes % 1024 == 0) {
        bytes /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(bytes).arg(QLatin1String(units[unit]));
}

QString refusalReason(const FetchResult &result, const FetchLimits &limits)
{
    using O = FetchResult::Outcome;
    switch (result.outcome) {
    case O::Done:
    case O::Cancelled:
        return {};
    case O::TooLarge:
        return QStringLiteral("it is larger than %1").arg(sizeText(limits.maxBytes));
    case O::TimedOut:
        // Dividing by 1000.0 keeps fractions: 2500 ms reads "2.5 s", 10000 ms "10 s".
        return QStringLiteral("it did not arrive within %1 s").arg(limits.overallMs / 1000.0);
    case O::Stalled:
        return QStringLiteral("nothing arrived for %1 s").arg(limits.idleMs / 1000.0);
    case O::HttpError:
        return result.statusLine;
    case O::NoConnection:
    case O::Broken:
    case O::NotKept:
        return result.reason;
    }
    return result.reason;
}

QString versionRefusedText(const QString &reason)
{
    return QStringLiteral("The update server's version file was not read: %1.").arg(reason);
}

QString MemoryBody::take(const char *data, int64_t size)
{
    bytes.append(data, qsizetype(size));
    return {};
}

QString VersionFileBody::complete()
{
    // A reply that is no version file still returns empty, so the fetch itself counts as kept; the
    // caller has to look at result.problem.
    result = readVersionFile(bytes);
    if (!result.version)
        return {};
    // A copy for the operator to look at; the check itself reads what arrived.
    QSaveFile local(localCopy_);
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failure at
    // any of these steps leaves an older copy as it was. It does not touch result either.
    if (!local.open(QIODevice::WriteOnly) || local.write(bytes) != bytes.size() || !local.commit())
        return {};
    return {};
}

// Defined here so that the header needs no libsodium type.
struct SetupDownload::SignState {
    crypto_sign_state state;
};

SetupDownload::SetupDownload(QString path)
    : path_(std::move(path))
{
}

// Must stay in this file: destroying the unique_ptr needs the complete SignState.
SetupDownload::~SetupDownload() = default;

QString SetupDownload::begin()
{
    if (QString refused = safefile::faultFor(safefile::FileChange::Write, partialPath()); !refused.isEmpty())
        return refused;
    file_.setFileName(partialPath());
    // Unbuffered, so that a full disk fails the write that meets it with the system's reason
    // (a buffered file would only fail at its flush, and a short write says nothing).
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return file_.errorString();
    // Never executable, and readable by the desk's user alone.
    file_.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // From here on the partial file exists, so a failed begin() has to be followed by discard() to
    // remove it.
    if (sodium_init() < 0)
        return QStringLiteral("the signature library cannot start");
    sign_ = std::make_unique<SignState>();
    crypto_sign_init(&sign_->state);
    written_ = 0;
    complete_ = false;
    return {};
}

QString SetupDownload::take(const char *data, int64_t size)
{
    if (!file_.isOpen())
        return QStringLiteral("the file is not open");
    if (QString refused = safefile::faultFor(safefile::FileChange::Write, partialPath()); !refused.isEmpty())
        return refused;
    // A short write is no error yet: the next one meets the full disk and says why.
    for (int64_t done = 0; done < size;) {
        const qint64 n = file_.write(data + done, size - done);
        if (n <= 0)
            return file_.errorString();
        done += n;
    }
    // Fed once the whole chunk is written, so the signature state covers the same bytes, in the
    // same order, as the file.
    crypto_sign_update(&sign_->state, reinterpret_cast<const unsigned char *>(data), size_t(size));
    written_ += size;
    return {};
}

QString SetupDownload::complete()
{
    if (!file_.isOpen())
        return QStringLiteral("the file is not open");
    // On the disk before it can be given its name.
    if (::fsync(file_.handle()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // Closed after the fsync, which needs the open handle. Setting complete_ then lets keep()
    // accept the download.
    file_.close();
    complete_ = true;
    return {};
}

void SetupDownload::discard()
{
    // Can be called repeatedly, and also after a successful keep(): the partial name no longer
    // exists by then, and the file under its final name is not touched.
    file_.close();
    sign_.reset();
    complete_ = false;
    QFile::remove(partialPath());
}

bool SetupDownload::giveName(QString *error) const
{
    // The system's rename, which replaces an older download in one step. Not through the
    // safe-file functions: those also write what the settings' write-behind holds, which
    // belongs to the GUI thread.
    QString reason = safefile::faultFor(safefile::FileChange::Rename, path_);
    if (reason.isEmpty()
        && std::rename(QFile::encodeName(partialPath()).constData(), QFile::encodeName(path_).constData())
            != 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    // Also written on success, which clears an older text in the caller's string.
    if (error)
        *error = reason;
    return reason.isEmpty();
}

Verdict SetupDownload::keep(const QByteArray &signature, const QByteArray &publicKey, QString *error)
{
    Verdict verdict = Verdict::Unreadable;
    // These tests come before the library call, which reads fixed lengths from both pointers. An
    // unfinished download gives Unreadable and leaves error untouched, which tells it apart from a
    // failed rename.
    if (!complete_ || !sign_)
        verdict = Verdict::Unreadable;
    else if (publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        verdict = Verdict::NoKey;
    else if (signature.size() != crypto_sign_BYTES)
        verdict = Verdict::BadSignatureFile;
    else
        verdict = crypto_sign_final_verify(&sign_->state,
                      reinterpret_cast<const unsigned char *>(signature.constData()),
                      reinterpret_cast<const unsigned char *>(publicKey.constData()))
                == 0
            ? Verdict::Valid
            : Verdict::Invalid;
    // The rename is tried for a Valid signature alone; if it fails, the verified file is removed
    // below as well.
    if (verdict == Verdict::Valid && !giveName(error))
        verdict = Verdict::Unreadable;
    if (verdict != Verdict::Valid)
        discard();
    // Finalising uses the state up, so a download can be checked once. A second keep() finds no
    // state and returns Unreadable.
    sign_.reset();
    return verdict;
}

QString SignatureBody::complete()
{
    const std::optional<QByteArray> signature = parseSignature(bytes);
    // A missing key is reported ahead of a malformed signature. Both of these branches discard the
    // download themselves, while keep() does so on its own for anything but Valid.
    if (!publicKey_) {
        verdict = Verdict::NoKey;
        setup_->discard();
    } else if (!signature) {
        verdict = Verdict::BadSignatureFile;
        setup_->discard();
    } else {
        verdict = setup_->keep(*signature, *publicKey_, &keepError);
    }
    // Empty whatever the verdict: the signature's fetch has succeeded, and the caller reads
    // verdict and keepError for the rest.
    return {};
}

void SignatureBody::discard()
{
    MemoryBody::discard();
    setup_->discard();
}

} // namespace quill::update
