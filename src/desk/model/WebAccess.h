#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Who the web remote lets in. Two codes guard it, each kept in quillmora.ini [Webserver]
// only as its libsodium password-hash string: "Access Code" may press buttons, "View Code"
// may only look. With neither set the remote is open to everyone, as it always was.
//
// The check of a code against its hash (argon2id) is slow by design, so it never runs on
// the GUI thread that also ticks the output: a credential seen for the first time is
// checked once on a worker thread while its request waits, and the verdict is remembered
// as a keyed digest compared in constant time. Wrong codes lock their address out for a
// while, so guessing costs a guesser minutes and the desk next to nothing.
namespace quill::webaccess {

enum class Level {
    None, // no valid code
    View, // may see pages, buttons and their states
    Operate, // may press too
};

// Codes as Preferences accepts them, in characters.
inline constexpr int kMinCodeLength = 4;
inline constexpr int kMaxCodeLength = 64;
// A presented code longer than this (bytes) is no code Preferences could have made: it is
// wrong without being checked.
inline constexpr qsizetype kMaxCodeBytes = 4 * kMaxCodeLength;

// Five wrong codes from one address within a minute lock it out for a minute.
inline constexpr int kWrongCodesToLock = 5;
inline constexpr int64_t kWrongCodeWindowMs = 60 * 1000;
inline constexpr int64_t kLockoutMs = 60 * 1000;

// The keys of quillmora.ini [Webserver].
inline constexpr const char *kAccessCodeKey = "Access Code";
inline constexpr const char *kViewCodeKey = "View Code";
inline constexpr const char *kListenKey = "Listen";

// The code of an "Authorization: Basic <base64 of user:code>" header value; the user name
// is ignored. Nothing when the value is no Basic credential (another scheme, base64 that
// does not decode, no colon).
std::optional<QByteArray> basicCode(const QByteArray &authorization);

// Whether the text is a password-hash string libsodium can check a code against (any of
// its limits). A code typed into quillmora.ini by hand is not.
bool isCodeHash(const QString &text);
// The hash string of a code (argon2id, interactive limits). Slow: never on the GUI thread.
QString hashCode(const QString &code);
// What the code lets in: Operate when it is the access code's, View when the view code's.
// An empty hash matches nothing. Slow: never on the GUI thread.
Level checkCode(const QByteArray &code, const QString &accessHash, const QString &viewHash);

// Whether an Origin or Referer header value names the host the request was sent to (its
// Host header): the same host name, and the same port where Host gives one. Host without a
// port was sent to a default port, which a TLS proxy in front may have turned from 80 into
// 443, so either default is taken. "null", an empty host or anything unreadable names no
// host.
bool namesHost(const QByteArray &source, const QByteArray &host);

// quillmora.ini [Webserver] "Listen": "All" (every address, the default when the value is
// empty), "Local" (this computer only) or one IPv4 address of this computer (the four
// numbers of one of addressesOfThisComputer, or 127.0.0.1). Anything else is not
// understood and falls back to this computer only.
struct ListenChoice {
    enum class Kind { All, Local, Address };
    Kind kind = Kind::All;
    QString address; // Kind::Address: the dotted address
    bool understood = true;
};
ListenChoice parseListen(const QString &value, const QStringList &addressesOfThisComputer);

// Wrong codes per address and the lock-outs they earn; the time (milliseconds of a
// monotonic clock) is passed in. Holds at most kMaxAddresses addresses: beyond them the one
// that has been quiet the longest, and is not locked, is forgotten first.
class LockoutTable {
public:
    static constexpr int kMaxAddresses = 4096;

    // One wrong code from the address; the fifth within the window locks it.
    void recordWrong(const QString &address, int64_t nowMs);
    bool locked(const QString &address, int64_t nowMs) const;
    // How long the address stays locked out (0 when it is not).
    int64_t lockedForMs(const QString &address, int64_t nowMs) const;
    int size() const { return int(entries_.size()); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::array<int64_t, kWrongCodesToLock> wrongAt {}; // a ring of the last wrong codes
        int wrongCount = 0; // in the ring, at most kWrongCodesToLock
        int next = 0;
        int64_t lockedUntil = 0;
        int64_t lastWrong = 0;
    };
    void makeRoom(int64_t nowMs);
    QHash<QString, Entry> entries_;
};

// A credential's digest under the run's own random key: what the cache remembers of a
// code, never the code itself.
using Digest = std::array<unsigned char, 32>;

// What a connection has shown: the credential the desk last let it in with. While its
// address is locked out, the same credential on the same connection still gets in, so a
// phone polling on its open connection is not locked out by a guesser behind the same
// address; a guess on any connection is refused unchecked.
struct Standing {
    Digest digest {};
    uint64_t generation = 0;
    bool set = false;
};

// The codes as quillmora.ini holds them.
struct Codes {
    QString accessHash;
    QString viewHash;
    // The key whose value is not a hash string (typed by hand): the remote stays closed.
    QString brokenKey;

    // Reads the two values: empty ones are unset, one that is no hash string closes it.
    static Codes fromSettings(const QString &accessValue, const QString &viewValue);
    bool open() const { return accessHash.isEmpty() && viewHash.isEmpty() && brokenKey.isEmpty(); }
    bool closed() const { return !brokenKey.isEmpty(); }
};

// One request as the access rules see it.
struct Attempt {
    QString peer; // the browser's address
    bool press = false; // "/CGI/BUTTONCLICK.ASP"
    // The Authorization header's value and how many such headers came (two are refused).
    QByteArray authorization;
    int authorizationCount = 0;
    QByteArray host;
    int hostCount = 0;
    // The Origin and Referer values, in any number.
    std::vector<QByteArray> sources;
};

struct Verdict {
    enum class Kind {
        Allow, // answer it, at level
        Refuse, // answer status (401, 403, 429) and do nothing else
        Wait, // its code is being checked: ask again when checksDone() comes
    };
    Kind kind = Kind::Refuse;
    int status = 401;
    Level level = Level::None;
    // 429: how long the lock-out lasts, in whole seconds (at least 1).
    int retryAfterSeconds = 0;
    // Wait: the credential it waits for; pass it back with the next ask.
    std::optional<Digest> awaited;
};

// The access rules of one desk, kept for the whole run so that a remote switched off and on
// again keeps its lock-outs and its count of refusals. Lives on the GUI thread; only the
// checks of new codes and the hashing of a code run on its one worker thread, and their
// results come back to the GUI thread as queued calls.
class WebAccess : public QObject {
    Q_OBJECT
public:
    // At most this many different credentials are checked or waiting to be checked at a
    // time, each address at most one: a request beyond them waits for a check to end.
    static constexpr int kMaxChecks = 4;
    // Wrong credentials remembered, so that the same wrong code is not checked again.
    static constexpr int kWrongRemembered = 64;

    WebAccess();
    ~WebAccess() override;

    // New codes: everything remembered of the old ones is forgotten, and a check still
    // running for them counts for nothing.
    void setCodes(const Codes &codes);
    const Codes &codes() const { return codes_; }

    // The verdict on one request. standing is the connection's (updated when it gets in);
    // awaited is what an earlier Wait for this request returned. Every Refuse is counted.
    Verdict decide(const Attempt &attempt, Standing &standing, const std::optional<Digest> &awaited = {});
    // The same, but a code not yet known is checked on the calling thread and the verdict
    // is final. For requests answered outside the server (ProcessRequest, the fuzz
    // target), never for the server's own.
    Verdict decideNow(const Attempt &attempt, Standing &standing);

    // Refusals since the start, and the last one's address and time of day.
    int64_t refusedCount() const { return refused_; }
    const QString &lastRefusedAddress() const { return lastRefusedAddress_; }
    const QDateTime &lastRefusedAt() const { return lastRefusedAt_; }
    bool locked(const QString &address) const;
    // Checks running or waiting for their worker.
    int checksInFlight() const { return int(checks_.size()); }

    // Hashes a code on the worker thread; done(hash, sameAsOther) runs on this object's
    // thread afterwards, unless this object is gone by then. sameAsOther: the code is also
    // the other code's (otherHash), which would give one code both levels.
    void hashInBackground(
        const QString &code, const QString &otherHash, std::function<void(QString, bool)> done);

signals:
    // A check has ended: requests that waited may ask again.
    void checksDone();

private:
    struct Mailbox;
    struct Check {
        Digest digest {};
        QStringList askedBy; // addresses whose requests wait for it
    };

    Verdict refuse(const QString &peer, int status, int retryAfterSeconds = 0);
    Digest digestOf(const QByteArray &code) const;
    // Level of a remembered credential; nothing when it is not remembered.
    std::optional<Level> remembered(const Digest &digest) const;
    bool rememberedWrong(const Digest &digest) const;
    Check *checkFor(const Digest &digest);
    bool checking(const QString &address) const;
    void startCheck(const QByteArray &code, const Digest &digest, const QString &peer);
    void checked(const Digest &digest, Level level, uint64_t generation);
    void remember(const Digest &digest, Level level);

    Codes codes_;
    uint64_t generation_ = 1;
    std::array<unsigned char, 32> key_ {};
    std::optional<Digest> accessDigest_;
    std::optional<Digest> viewDigest_;
    std::deque<Digest> wrong_;
    std::vector<Check> checks_;
    LockoutTable lockout_;
    int64_t refused_ = 0;
    QString lastRefusedAddress_;
    QDateTime lastRefusedAt_;
    std::shared_ptr<Mailbox> mailbox_;
};

} // namespace quill::webaccess
