/*
 * Downloads over HTTP on a thread of its own, streaming each body into a sink the caller supplies.
 * fetch() numbers the request and posts it to the NetworkWorker, which makes one Transfer for it.
 * The Transfer passes each piece of the body by a guard for size and time, then to the sink, and
 * finishes through end(), which reports the result once. Reports return as queued calls on relay_
 * and are matched by id with the handlers in waiting_. The sink is therefore called on the network
 * thread, the handlers on the fetcher's.
 */
#include "platform/NetworkUpdateFetcher.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <map>

namespace quill {
namespace {

using update::FetchResult;
using Outcome = update::FetchResult::Outcome;

// What Qt Network may hold of a reply beyond what the sink has taken.
constexpr qint64 kReadBuffer = 64 * 1024;
// Progress is reported at most this often, or after this much more of the body, whichever
// comes first; the last figure comes with the result.
constexpr qint64 kProgressEveryMs = 100;
constexpr int64_t kProgressEveryBytes = 1024 * 1024;

// Gives 0 while no response has brought a status, because an unset attribute converts to 0.
// Callers use that to tell a failed connection from a server's answer.
int httpStatus(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Trimmed because the reason phrase can be absent, as in HTTP/2: "HTTP 200 " becomes "HTTP 200".
QString statusLine(const QNetworkReply *reply)
{
    return QStringLiteral("HTTP %1 %2")
        .arg(httpStatus(reply))
        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
        .trimmed();
}

// Reports from the network thread to the thread that started the fetches.
struct Reports {
    std::function<void(UpdateFetcher::Id, const update::FetchProgress &)> progress;
    std::function<void(UpdateFetcher::Id, const FetchResult &)> done;
};

// One fetch, on the network thread from its start to its end.
class Transfer final : public QObject {
public:
    // Must run on the network thread, as deadline_ belongs to the thread that creates it. The
    // guard's time 0 is the moment clock_ starts.
    Transfer(UpdateFetcher::Id id, const update::FetchLimits &limits, std::shared_ptr<update::BodySink> sink,
        const Reports &reports, QObject *parent)
        : QObject(parent)
        , id_(id)
        , guard_(limits, 0)
        , sink_(std::move(sink))
        , reports_(reports)
        , buffer_(int(kReadBuffer), Qt::Uninitialized)
    {
        clock_.start();
        deadline_.setSingleShot(true);
        deadline_.setTimerType(Qt::CoarseTimer);
        connect(&deadline_, &QTimer::timeout, this, &Transfer::checkTime);
    }

    void start(QNetworkAccessManager &network, const QUrl &url)
    {
        QNetworkRequest request(url);
        // Always from the server, never a cached copy.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        // A redirect from http to https is followed, one from https down to http is refused.
        request.setAttribute(
            QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        reply_ = network.get(request);
        reply_->setReadBufferSize(kReadBuffer);
        connect(reply_, &QNetworkReply::metaDataChanged, this, &Transfer::headersArrived);
        connect(reply_, &QNetworkReply::readyRead, this, &Transfer::readArrived);
        connect(reply_, &QNetworkReply::finished, this, &Transfer::replyFinished);
        armTimer();
    }

    void cancel() { end(Outcome::Cancelled, {}); }

private:
    int64_t now() const { return clock_.elapsed(); }
    // The extra millisecond puts the timeout past the moment the guard names, not just short of
    // it. The cap keeps a long wait within the int that QTimer takes.
    void armTimer() { deadline_.start(int(std::min<int64_t>(guard_.msToNextCheck(now()) + 1, INT32_MAX))); }

    // A coarse timer may fire a little early, so a check that finds nothing late arms it again.
    void checkTime()
    {
        if (const update::Refusal late = guard_.check(now()); late != update::Refusal::None) {
            end(update::outcomeOf(late), {});
            return;
        }
        armTimer();
    }

    // Once the final response's status is known (not a redirect's).
    bool takeHeaders()
    {
        // The rest runs once, though both headersArrived() and readArrived() call in. Callers test
        // ended_ first, because headersTaken_ stays set after a refusal below and this line would
        // then answer true for a transfer that is over.
        if (headersTaken_)
            return true;
        const int status = httpStatus(reply_);
        // A 302 being followed answers false, and the next response is looked at afresh. If a 3xx
        // is the last response, headersTaken_ stays false and replyFinished() reports HttpError.
        if (status == 0 || (status >= 300 && status < 400))
            return false;
        headersTaken_ = true;
        result_.httpStatus = status;
        result_.statusLine = statusLine(reply_);
        if (status != 200) {
            // An error page is no file of the update: its body is not read at all.
            end(Outcome::HttpError, {});
            return false;
        }
        bool ok = false;
        const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        // 0 stands for a length that is absent or zero; replyFinished() then has nothing to
        // compare the received bytes with.
        result_.expected = ok && length > 0 ? length : 0;
        if (ok && guard_.announced(length) != update::Refusal::None) {
            end(Outcome::TooLarge, {});
            return false;
        }
        if (const QString refused = sink_->begin(); !refused.isEmpty()) {
            end(Outcome::NotKept, refused);
            return false;
        }
        update::FetchProgress first;
        first.first = true;
        QStringList lines {result_.statusLine};
        for (const QNetworkReply::RawHeaderPair &h : reply_->rawHeaderPairs())
            lines << QString::fromLatin1(h.first + ": " + h.second);
        first.headers = lines.join(QLatin1Char('\n'));
        first.expected = result_.expected;
        reports_.progress(id_, first);
        sinceProgress_.start();
        return true;
    }

    void headersArrived()
    {
        if (!ended_)
            takeHeaders();
    }

    void readArrived()
    {
        if (ended_ || !takeHeaders())
            return;
        while (reply_->bytesAvailable() > 0) {
            // Reading makes room in the reply's bounded buffer, which lets Qt receive more. A
            // piece is at most 64 KiB and has to pass the guard before the sink sees it.
            const qint64 n = reply_->read(buffer_.data(), std::min<qint64>(buffer_.size(), guard_.room()));
            if (n <= 0)
                break;
            if (const update::Refusal refusal = guard_.arrived(n, now()); refusal != update::Refusal::None) {
                end(update::outcomeOf(refusal), {});
                return;
            }
            if (const QString refused = sink_->take(buffer_.constData(), n); !refused.isEmpty()) {
                end(Outcome::NotKept, refused);
                return;
            }
        }
        result_.received = guard_.received();
        armTimer();
        // With 600 KiB in after 40 ms nothing is reported; 1100 KiB after 80 ms exceed the 1024
        // KiB step and are reported before the 100 ms are up.
        if (sinceProgress_.elapsed() >= kProgressEveryMs
            || result_.received - reported_ >= kProgressEveryBytes) {
            sinceProgress_.restart();
            reported_ = result_.received;
            reports_.progress(id_, {false, {}, result_.received, result_.expected});
        }
    }

    void replyFinished()
    {
        if (ended_)
            return;
        // Bytes may still be waiting when the reply finishes, even after an error. They are
        // drained first, so a refusal by the guard or the sink is reported ahead of the
        // connection's error.
        if (reply_->error() == QNetworkReply::NoError || httpStatus(reply_) != 0) {
            readArrived();
            if (ended_)
                return;
        }
        if (!headersTaken_) {
            result_.httpStatus = httpStatus(reply_);
            if (result_.httpStatus != 0)
                result_.statusLine = statusLine(reply_);
            end(httpStatus(reply_) == 0 ? Outcome::NoConnection : Outcome::HttpError, reply_->errorString());
            return;
        }
        if (reply_->error() != QNetworkReply::NoError) {
            end(Outcome::Broken, reply_->errorString());
            return;
        }
        // With 1000 bytes announced and 900 received the outcome is Broken and complete() is not
        // called, so the sink never treats a short body as whole.
        if (result_.expected > 0 && guard_.received() != result_.expected) {
            end(Outcome::Broken,
                QStringLiteral("the transfer broke off after %1 of %2 bytes")
                    .arg(guard_.received())
                    .arg(result_.expected));
            return;
        }
        if (const QString refused = sink_->complete(); !refused.isEmpty()) {
            end(Outcome::NotKept, refused);
            return;
        }
        end(Outcome::Done, {});
    }

    // The first outcome wins. ended_ is set and the reply disconnected before abort(), because
    // abort() emits finished() at once and would otherwise lead back into replyFinished().
    void end(Outcome outcome, const QString &reason)
    {
        if (ended_)
            return;
        ended_ = true;
        deadline_.stop();
        if (reply_) {
            reply_->disconnect(this);
            if (reply_->isRunning())
                reply_->abort();
            // Deleted later, not here, since end() can be running inside one of the reply's own
            // signals.
            reply_->deleteLater();
        }
        // Also reached when begin() was never called, as after a 404, so a sink has to accept
        // discard() in that state too.
        if (outcome != Outcome::Done)
            sink_->discard();
        result_.outcome = outcome;
        result_.reason = reason;
        result_.received = guard_.received();
        reports_.done(id_, result_);
        deleteLater();
    }

    UpdateFetcher::Id id_;
    update::FetchGuard guard_;
    std::shared_ptr<update::BodySink> sink_;
    Reports reports_;
    QByteArray buffer_;
    QElapsedTimer clock_;
    QElapsedTimer sinceProgress_;
    QTimer deadline_;
    QPointer<QNetworkReply> reply_;
    FetchResult result_;
    int64_t reported_ = 0;
    bool headersTaken_ = false;
    bool ended_ = false;
};

// Lives on the network thread: the access manager and the transfers under way.
class NetworkWorker final : public QObject {
public:
    void start(UpdateFetcher::Id id, const QUrl &url, const update::FetchLimits &limits,
        std::shared_ptr<update::BodySink> sink, const Reports &reports)
    {
        // Made on the first fetch, not with the worker: the worker is constructed on the fetcher's
        // thread and then moved, while the access manager must be created on the thread that uses
        // it.
        if (!network_)
            network_ = new QNetworkAccessManager(this);
        auto *transfer = new Transfer(id, limits, std::move(sink), reports, this);
        transfers_[id] = transfer;
        // The entry lasts until the object is really deleted, some time after end(). A cancel in
        // between still finds the transfer, and end() ignores it.
        connect(transfer, &QObject::destroyed, this, [this, id] { transfers_.erase(id); });
        transfer->start(*network_, url);
    }
    void cancel(UpdateFetcher::Id id)
    {
        if (const auto it = transfers_.find(id); it != transfers_.end() && it->second)
            it->second->cancel();
    }
    void cancelAll()
    {
        for (const auto &[id, transfer] : std::map(transfers_)) {
            if (transfer)
                transfer->cancel();
        }
    }

private:
    QNetworkAccessManager *network_ = nullptr;
    std::map<UpdateFetcher::Id, QPointer<Transfer>> transfers_;
};

class NetworkUpdateFetcher final : public UpdateFetcher {
public:
    NetworkUpdateFetcher()
    {
        thread_.setObjectName(QStringLiteral("update fetch"));
        worker_ = new NetworkWorker;
        worker_->moveToThread(&thread_);
        QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
        thread_.start();
    }
    // Must not run on the network thread, where the blocking call and wait() would each wait for
    // their own thread.
    ~NetworkUpdateFetcher() override
    {
        // Every fetch under way ends here, its sink discarding what it held.
        QMetaObject::invokeMethod(
            worker_, [w = worker_] { w->cancelAll(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    Id fetch(const QUrl &url, const update::FetchLimits &limits, std::shared_ptr<update::BodySink> sink,
        QObject *context, Handlers handlers) override
    {
        const Id id = ++next_;
        waiting_[id] = {context, std::move(handlers)};
        QMetaObject::invokeMethod(
            worker_,
            [w = worker_, id, url, limits, sink = std::move(sink), reports = reports()] {
                w->start(id, url, limits, sink, reports);
            },
            Qt::QueuedConnection);
        return id;
    }

    // Only posts a request: the entry in waiting_ stays, and the done handler hears Cancelled
    // unless the transfer had already ended another way. An unknown id does nothing.
    void cancel(Id id) override
    {
        QMetaObject::invokeMethod(
            worker_, [w = worker_, id] { w->cancel(id); }, Qt::QueuedConnection);
    }

private:
    struct Waiting {
        QPointer<QObject> context;
        Handlers handlers;
    };

    // The network thread posts to relay_, which lives on the thread that made the fetcher.
    // The fetcher joins the network thread before relay_ goes, and what is still posted to
    // it then goes with it, so nothing reaches a fetcher or a context that is gone.
    Reports reports()
    {
        QObject *relay = &relay_;
        auto *self = this;
        Reports r;
        r.progress = [relay, self](Id id, const update::FetchProgress &p) {
            QMetaObject::invokeMethod(
                relay, [self, id, p] { self->deliverProgress(id, p); }, Qt::QueuedConnection);
        };
        r.done = [relay, self](Id id, const FetchResult &result) {
            QMetaObject::invokeMethod(
                relay, [self, id, result] { self->deliverDone(id, result); }, Qt::QueuedConnection);
        };
        return r;
    }
    void deliverProgress(Id id, const update::FetchProgress &p)
    {
        const auto it = waiting_.find(id);
        if (it != waiting_.end() && it->second.context && it->second.handlers.progress)
            it->second.handlers.progress(p);
    }
    void deliverDone(Id id, const FetchResult &result)
    {
        const auto it = waiting_.find(id);
        if (it == waiting_.end())
            return;
        // Taken out of the map before the handler runs, so a handler that starts another fetch
        // does not find its own finished entry. The entry goes even when its context is gone and
        // no handler is called.
        Waiting w = std::move(it->second);
        waiting_.erase(it);
        if (w.context && w.handlers.done)
            w.handlers.done(result);
    }

    QObject relay_;
    QThread thread_;
    NetworkWorker *worker_ = nullptr;
    std::map<Id, Waiting> waiting_;
    Id next_ = 0;
};

} // namespace

std::unique_ptr<UpdateFetcher> makeNetworkUpdateFetcher()
{
    return std::make_unique<NetworkUpdateFetcher>();
}

} // namespace quill
