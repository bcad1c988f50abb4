#include "platform/QtMediaBackend.h"

#include "platform/MediaModule.h"

#include <QWidget>

namespace quill {
namespace {

// Stands in for the players when the media module cannot be loaded: every file it is
// given fails with the reason, which the video window puts on the status line as it does
// a file that cannot be played.
class UnavailableMediaBackend final : public StoppedMediaBackend {
public:
    explicit UnavailableMediaBackend(QString why)
        : why_(std::move(why))
    {
    }
    void setSource(const QString &path) override
    {
        if (!path.isEmpty() && failed)
            failed(why_);
    }

private:
    QString why_;
};

} // namespace

std::unique_ptr<MediaBackend> makeQtMediaBackend(QObject *videoOutput)
{
    MediaModule &module = mediaModule();
    if (std::unique_ptr<MediaBackend> backend = module.makeMediaBackend(videoOutput))
        return backend;
    return std::make_unique<UnavailableMediaBackend>(QStringLiteral("no video or sound: ") + module.error());
}

QWidget *makeVideoSurface(QWidget *parent)
{
    if (QWidget *surface = mediaModule().makeVideoSurface(parent))
        return surface;
    return new QWidget(parent);
}

} // namespace quill
