#include "platform/model/MediaBackend.h"

namespace quill {
namespace {

// Holds what it was told and plays nothing: no file ever opens, so the players' users see
// a player that stays stopped.
class SilentMediaBackend final : public StoppedMediaBackend {
public:
    void setSource(const QString &path) override { source_ = path; }

private:
    QString source_;
};

MediaBackendFactory &factory()
{
    static MediaBackendFactory f;
    return f;
}

} // namespace

std::unique_ptr<MediaBackend> makeMediaBackend(QObject *videoOutput)
{
    if (factory())
        return factory()(videoOutput);
    return std::make_unique<SilentMediaBackend>();
}

void installMediaBackends(MediaBackendFactory f)
{
    factory() = std::move(f);
}

} // namespace quill
