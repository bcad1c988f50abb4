#include "desk/model/WebAccess.h"

#include "platform/model/Clock.h"

#include <QMetaObject>
#include <QThreadPool>
#include <QUrl>
#include <algorithm>
#include <mutex>
#include <sodium.h>

namespace quill::webaccess {
namespace {

bool sodiumReady()
{
    // Safe to call from any thread and as often as needed; only the first call works.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// One thread: a check takes the hash's memory (64 MiB at the interactive limits), and
// checks one after another keep the desk's memory and cores its own.
QThreadPool &worker()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        p->setObjectName(QStringLiteral("web remote code checks"));
        return p;
    }();
    return *pool;
}

bool isDecimalByte(const QString &part)
{
    if (part.isEmpty() || part.size() > 3)
        return false;
    for (QChar c : part)
        if (c < u'0' || c > u'9')
            return false;
    // "010" is no way to write an address of this computer.
    if (part.size() > 1 && part[0] == u'0')
        return false;
    return part.toInt() <= 255;
}

bool isDottedAddress(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    return parts.size() == 4 && std::all_of(parts.begin(), parts.end(), isDecimalByte);
}

struct Authority {
    QString host;
    int port = -1; // -1: none given
    bool ok = false;
};

// "host", "host:port", "[v6]" or "[v6]:port", as a Host header carries it.
Authority parseAuthority(const QByteArray &value)
{
    Authority a;
    const QString text = QString::fromLatin1(value.trimmed());
    if (text.isEmpty())
        return a;
    QString port;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return a;
        a.host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return a;
            port = rest.mid(1);
        }
    } else {
        const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
        a.host = colon < 0 ? text : text.left(colon);
        if (colon >= 0)
            port = text.mid(colon + 1);
    }
    if (a.host.isEmpty())
        return a;
    if (!port.isEmpty() || text.endsWith(QLatin1Char(':'))) {
        bool number = false;
        a.port = port.toInt(&number);
        if (!number || a.port < 1 || a.port > 65535)
            return a;
    }
    a.host = a.host.toLower();
    a.ok = true;
    return a;
}

} // namespace

std::optional<QByteArray> basicCode(const QByteArray &authorization)
{
    const QByteArray value = authorization.trimmed();
    const qsizetype blank = value.indexOf(' ');
    if (blank < 0 || value.left(blank).toLower() != "basic")
        return std::nullopt;
    const QByteArray encoded = value.mid(blank + 1).trimmed();
    if (encoded.isEmpty())
        return std::nullopt;
    const QByteArray::FromBase64Result decoded
        = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const qsizetype colon = decoded.decoded.indexOf(':');
    if (colon < 0)
        return std::nullopt;
    return decoded.decoded.mid(colon + 1);
}

bool isCodeHash(const QString &text)
{
    if (!sodiumReady() || text.isEmpty() || text.size() >= int(crypto_pwhash_STRBYTES))
        return false;
    const QByteArray bytes = text.toLatin1();
    // -1: not a hash string of an algorithm libsodium knows; 0 or 1: one it can check.
    return crypto_pwhash_str_needs_rehash(
               bytes.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        >= 0;
}

QString hashCode(const QString &code)
{
    if (!sodiumReady())
        return {};
    const QByteArray bytes = code.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {}; // out of memory
    return QString::fromLatin1(out);
}

Level checkCode(const QByteArray &code, const QString &accessHash, const QString &viewHash)
{
    if (!sodiumReady() || code.size() > kMaxCodeBytes)
        return Level::None;
    const auto matches = [&](const QString &hash) {
        if (!isCodeHash(hash))
            return false;
        const QByteArray h = hash.toLatin1();
        return crypto_pwhash_str_verify(
                   h.constData(), code.constData(), static_cast<unsigned long long>(code.size()))
            == 0;
    };
    if (matches(accessHash))
        return Level::Operate;
    if (matches(viewHash))
        return Level::View;
    return Level::None;
}

bool namesHost(const QByteArray &source, const QByteArray &host)
{
    const Authority to = parseAuthority(host);
    if (!to.ok)
        return false;
    const QUrl url(QString::fromLatin1(source.trimmed()), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == u"http" ? 80 : scheme == u"https" ? 443 : -1;
    const int port = url.port(defaultPort);
    if (url.host().toLower() != to.host)
        return false;
    if (to.port >= 0)
        return port == to.port;
    return port == 80 || port == 443;
}

ListenChoice parseListen(const QString &value, const QStringList &addressesOfThisComputer)
{
    ListenChoice choice;
    const QString text = value.trimmed();
    if (text.isEmpty() || text.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0)
        return choice;
    choice.kind = ListenChoice::Kind::Local;
    if (text.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0 || text == u"127.0.0.1")
        return choice;
    if (isDottedAddress(text) && addressesOfThisComputer.contains(text)) {
        choice.kind = ListenChoice::Kind::Address;
        choice.address = text;
        return choice;
    }
    choice.understood = false;
    return choice;
}

void LockoutTable::recordWrong(const QString &address, int64_t nowMs)
{
    if (!entries_.contains(address) && entries_.size() >= kMaxAddresses)
        makeRoom(nowMs);
    Entry &e = entries_[address];
    if (e.lockedUntil > nowMs)
        return;
    e.lastWrong = nowMs;
    e.wrongAt[size_t(e.next)] = nowMs;
    e.next = (e.next + 1) % kWrongCodesToLock;
    e.wrongCount = std::min(e.wrongCount + 1, kWrongCodesToLock);
    // The ring holds the last five: the oldest of them is where the next one goes.
    const int64_t oldest = e.wrongAt[size_t(e.next)];
    if (e.wrongCount == kWrongCodesToLock && nowMs - oldest < kWrongCodeWindowMs) {
        e.lockedUntil = nowMs + kLockoutMs;
        // A new start once the lock-out is over.
        e.wrongCount = 0;
    }
}

bool LockoutTable::locked(const QString &address, int64_t nowMs) const
{
    return lockedForMs(address, nowMs) > 0;
}

int64_t LockoutTable::lockedForMs(const QString &address, int64_t nowMs) const
{
    const auto it = entries_.constFind(address);
    return it == entries_.constEnd() ? 0 : std::max<int64_t>(0, it->lockedUntil - nowMs);
}

void LockoutTable::makeRoom(int64_t nowMs)
{
    // What has long been quiet and is not locked goes first; a lock-out is kept while it
    // lasts, unless every address is locked.
    auto victim = entries_.end();
    bool victimLocked = true;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        const bool isLocked = it->lockedUntil > nowMs;
        if (victim == entries_.end() || (victimLocked && !isLocked)
            || (isLocked == victimLocked && it->lastWrong < victim->lastWrong)) {
            victim = it;
            victimLocked = isLocked;
        }
    }
    if (victim != entries_.end())
        entries_.erase(victim);
}

Codes Codes::fromSettings(const QString &accessValue, const QString &viewValue)
{
    Codes c;
    const QString access = accessValue.trimmed();
    const QString view = viewValue.trimmed();
    if (!access.isEmpty() && !isCodeHash(access))
        c.brokenKey = QLatin1String(kAccessCodeKey);
    else if (!view.isEmpty() && !isCodeHash(view))
        c.brokenKey = QLatin1String(kViewCodeKey);
    if (c.closed())
        return c;
    c.accessHash = access;
    c.viewHash = view;
    return c;
}

// Where a worker's result goes: the access object while it lives. The worker posts under
// the lock, and the destructor clears the owner under it, so a post never reaches an
// object being destroyed; a posted call whose object is gone is dropped by Qt.
struct WebAccess::Mailbox {
    std::mutex mutex;
    WebAccess *owner = nullptr;

    // call(WebAccess &) runs on the owner's thread.
    template<class F> void post(F call)
    {
        const std::lock_guard lock(mutex);
        if (WebAccess *target = owner)
            QMetaObject::invokeMethod(
                target, [target, call = std::move(call)] { call(*target); }, Qt::QueuedConnection);
    }
};

WebAccess::WebAccess()
    : mailbox_(std::make_shared<Mailbox>())
{
    mailbox_->owner = this;
    if (sodiumReady())
        randombytes_buf(key_.data(), key_.size());
}

WebAccess::~WebAccess()
{
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->owner = nullptr;
    sodium_memzero(key_.data(), key_.size());
}

void WebAccess::setCodes(const Codes &codes)
{
    codes_ = codes;
    ++generation_;
    accessDigest_.reset();
    viewDigest_.reset();
    wrong_.clear();
    // Checks of the old codes still end, but their verdicts are dropped (checked()); what
    // waited for them asks again now.
    checks_.clear();
    emit checksDone();
}

Digest WebAccess::digestOf(const QByteArray &code) const
{
    Digest d {};
    crypto_generichash(d.data(), d.size(), reinterpret_cast<const unsigned char *>(code.constData()),
        static_cast<unsigned long long>(code.size()), key_.data(), key_.size());
    return d;
}

std::optional<Level> WebAccess::remembered(const Digest &digest) const
{
    // Both are compared every time, in constant time, whichever matches.
    const bool access
        = accessDigest_ && sodium_memcmp(accessDigest_->data(), digest.data(), digest.size()) == 0;
    const bool view = viewDigest_ && sodium_memcmp(viewDigest_->data(), digest.data(), digest.size()) == 0;
    if (access)
        return Level::Operate;
    if (view)
        return Level::View;
    return std::nullopt;
}

bool WebAccess::rememberedWrong(const Digest &digest) const
{
    bool found = false;
    for (const Digest &w : wrong_)
        found |= sodium_memcmp(w.data(), digest.data(), digest.size()) == 0;
    return found;
}

WebAccess::Check *WebAccess::checkFor(const Digest &digest)
{
    for (Check &c : checks_)
        if (sodium_memcmp(c.digest.data(), digest.data(), digest.size()) == 0)
            return &c;
    return nullptr;
}

bool WebAccess::checking(const QString &address) const
{
    return std::any_of(
        checks_.begin(), checks_.end(), [&](const Check &c) { return c.askedBy.contains(address); });
}

bool WebAccess::locked(const QString &address) const
{
    return lockout_.locked(address, clock().elapsedMs());
}

Verdict WebAccess::refuse(const QString &peer, int status, int retryAfterSeconds)
{
    ++refused_;
    lastRefusedAddress_ = peer;
    lastRefusedAt_ = clock().now();
    Verdict v;
    v.kind = Verdict::Kind::Refuse;
    v.status = status;
    v.retryAfterSeconds = retryAfterSeconds;
    return v;
}

Verdict WebAccess::decide(const Attempt &attempt, Standing &standing, const std::optional<Digest> &awaited)
{
    const int64_t now = clock().elapsedMs();
    // A page of another site must not press through a browser that reaches the desk, or
    // that remembers its code: with codes or without.
    if (attempt.press) {
        for (const QByteArray &source : attempt.sources)
            if (!source.trimmed().isEmpty() && (attempt.hostCount != 1 || !namesHost(source, attempt.host)))
                return refuse(attempt.peer, 403);
    }
    if (codes_.open()) {
        Verdict v;
        v.kind = Verdict::Kind::Allow;
        v.level = Level::Operate;
        return v;
    }
    if (codes_.closed())
        return refuse(attempt.peer, 401);

    const std::optional<QByteArray> code
        = attempt.authorizationCount == 1 ? basicCode(attempt.authorization) : std::nullopt;
    const bool hasCode = code && !code->isEmpty();
    const bool overlong = hasCode && code->size() > kMaxCodeBytes;
    const std::optional<Digest> digest = hasCode && !overlong ? std::optional(digestOf(*code)) : std::nullopt;

    // A request that waited for the check of its own code gets that check's verdict, even
    // when the lock-out came meanwhile; it was counted when the check ended.
    const bool waitedForIt
        = digest && awaited && sodium_memcmp(awaited->data(), digest->data(), digest->size()) == 0;
    if (!waitedForIt && lockout_.locked(attempt.peer, now)) {
        const bool sameStanding = digest && standing.set && standing.generation == generation_
            && sodium_memcmp(standing.digest.data(), digest->data(), digest->size()) == 0;
        if (!sameStanding) {
            const int64_t left = lockout_.lockedForMs(attempt.peer, now);
            return refuse(attempt.peer, 429, int(std::max<int64_t>(1, (left + 999) / 1000)));
        }
    }
    if (!hasCode)
        return refuse(attempt.peer, 401);
    if (overlong) {
        lockout_.recordWrong(attempt.peer, now);
        return refuse(attempt.peer, 401);
    }
    if (const std::optional<Level> level = remembered(*digest)) {
        standing = {*digest, generation_, true};
        if (attempt.press && *level != Level::Operate)
            return refuse(attempt.peer, 403);
        Verdict v;
        v.kind = Verdict::Kind::Allow;
        v.level = *level;
        return v;
    }
    if (rememberedWrong(*digest)) {
        if (!waitedForIt)
            lockout_.recordWrong(attempt.peer, now);
        return refuse(attempt.peer, 401);
    }
    Verdict wait;
    wait.kind = Verdict::Kind::Wait;
    wait.awaited = digest;
    if (Check *running = checkFor(*digest)) {
        if (!running->askedBy.contains(attempt.peer))
            running->askedBy.append(attempt.peer);
        return wait;
    }
    // Otherwise it waits its turn, which comes when a check ends.
    if (int(checks_.size()) < kMaxChecks && !checking(attempt.peer))
        startCheck(*code, *digest, attempt.peer);
    return wait;
}

Verdict WebAccess::decideNow(const Attempt &attempt, Standing &standing)
{
    Verdict v = decide(attempt, standing);
    if (v.kind != Verdict::Kind::Wait)
        return v;
    const std::optional<QByteArray> code = basicCode(attempt.authorization);
    const Digest digest = *v.awaited;
    const Level level = code ? checkCode(*code, codes_.accessHash, codes_.viewHash) : Level::None;
    // As a check on the worker would end, the one started for it (if any) included.
    QStringList askedBy {attempt.peer};
    if (Check *running = checkFor(digest)) {
        askedBy = running->askedBy;
        checks_.erase(checks_.begin() + (running - checks_.data()));
    }
    if (level == Level::None)
        for (const QString &address : askedBy)
            lockout_.recordWrong(address, clock().elapsedMs());
    remember(digest, level);
    return decide(attempt, standing, digest);
}

void WebAccess::startCheck(const QByteArray &code, const Digest &digest, const QString &peer)
{
    checks_.push_back({digest, {peer}});
    worker().start([mailbox = mailbox_, code, access = codes_.accessHash, view = codes_.viewHash, digest,
                       generation = generation_] {
        const Level level = checkCode(code, access, view);
        mailbox->post(
            [digest, level, generation](WebAccess &owner) { owner.checked(digest, level, generation); });
    });
}

void WebAccess::checked(const Digest &digest, Level level, uint64_t generation)
{
    if (generation == generation_) {
        if (Check *c = checkFor(digest)) {
            // Counted here, for every address that asked, even when its connection has gone:
            // a guesser that hangs up before the answer still pays.
            if (level == Level::None)
                for (const QString &address : c->askedBy)
                    lockout_.recordWrong(address, clock().elapsedMs());
            checks_.erase(checks_.begin() + (c - checks_.data()));
            remember(digest, level);
        }
    }
    emit checksDone();
}

void WebAccess::remember(const Digest &digest, Level level)
{
    switch (level) {
    case Level::Operate:
        accessDigest_ = digest;
        break;
    case Level::View:
        viewDigest_ = digest;
        break;
    case Level::None:
        wrong_.push_back(digest);
        if (int(wrong_.size()) > kWrongRemembered)
            wrong_.pop_front();
        break;
    }
}

void WebAccess::hashInBackground(
    const QString &code, const QString &otherHash, std::function<void(QString, bool)> done)
{
    worker().start([mailbox = mailbox_, code, otherHash, done = std::move(done)] {
        const QString hash = hashCode(code);
        const QByteArray bytes = code.toUtf8();
        const bool same = !otherHash.isEmpty() && checkCode(bytes, otherHash, QString()) == Level::Operate;
        mailbox->post([done, hash, same](WebAccess &) { done(hash, same); });
    });
}

} // namespace quill::webaccess
