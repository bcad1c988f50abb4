/*
 * Answers fetches without a network: each one ends in a NoConnection result queued to the
 * context's event loop. The slot starts with this fetcher's maker until installUpdateFetcher
 * passes it another.
 */
#include "platform/model/UpdateFetcher.h"

#include "platform/model/ServiceSlot.h"

#include <QMetaObject>
#include <QObject>

namespace quill {
namespace {

class NoUpdateFetcher final : public UpdateFetcher {
public:
    // With a context on the calling thread, the id is returned before done runs; a context
    // destroyed first drops the queued call, so neither discard nor done happens.
    Id fetch(const QUrl &, const update::FetchLimits &, std::shared_ptr<update::BodySink> sink,
        QObject *context, Handlers handlers) override
    {
        // Reported from the event loop, as a real fetch would be.
        QMetaObject::invokeMethod(
            context,
            [sink = std::move(sink), done = std::move(handlers.done)] {
                // Comes before done, because from then on the caller may read the sink.
                sink->discard();
                update::FetchResult result;
                result.outcome = update::FetchResult::Outcome::NoConnection;
                result.reason = QStringLiteral("no network is installed");
                if (done)
                    done(result);
            },
            Qt::QueuedConnection);
        return ++next_;
    }
    // The outcome is fixed once fetch has queued it, so a cancelled fetch still reports
    // NoConnection.
    void cancel(Id) override { }

private:
    Id next_ = 0;
};

ServiceSlot<UpdateFetcher> &slot()
{
    static ServiceSlot<UpdateFetcher> s(&makeNoUpdateFetcher);
    return s;
}

} // namespace

UpdateFetcher &updateFetcher()
{
    return slot().get();
}

void installUpdateFetcher(std::unique_ptr<UpdateFetcher> fetcher)
{
    slot().install(std::move(fetcher));
}

std::unique_ptr<UpdateFetcher> makeNoUpdateFetcher()
{
    return std::make_unique<NoUpdateFetcher>();
}

} // namespace quill
