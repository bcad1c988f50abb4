#pragma once

#include "maintenance/model/UpdateFetch.h"

#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;

namespace quill {

// The update server, reached over HTTP. A fetch always asks the server (never a cache),
// reads the reply as it arrives into its sink, within its limits of size and time, and
// reports its progress and its end on the thread that started it, to a context object:
// once the context is gone nothing more is reported to it. The real one does its work on a
// thread of its own, so that neither the network nor the disk can hold the output clock
// (NetworkUpdateFetcher.h). Until the program installs it, and in every test that does not
// install it against a loopback server, every fetch ends at once with no connection.
class UpdateFetcher {
public:
    using Id = uint64_t;
    struct Handlers {
        std::function<void(const update::FetchProgress &)> progress;
        std::function<void(const update::FetchResult &)> done;
    };

    virtual ~UpdateFetcher() = default;
    // The sink is the fetcher's until done is reported: the caller reads it only then.
    virtual Id fetch(const QUrl &url, const update::FetchLimits &limits,
        std::shared_ptr<update::BodySink> sink, QObject *context, Handlers handlers)
        = 0;
    // Aborts a fetch: its sink discards what it holds and done reports Cancelled (or the
    // end it had already reached).
    virtual void cancel(Id id) = 0;
};

UpdateFetcher &updateFetcher();
void installUpdateFetcher(std::unique_ptr<UpdateFetcher> fetcher);
// The stand-in: no server is ever reached.
std::unique_ptr<UpdateFetcher> makeNoUpdateFetcher();

} // namespace quill
