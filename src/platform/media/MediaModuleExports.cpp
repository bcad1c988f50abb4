// The media module's entry points: the only names it exports (the module is built with
// hidden visibility), found by platform/MediaModule.cpp.
#include "platform/media/MediaModuleParts.h"

#include <QtGlobal>
#include <type_traits>

using namespace quill::media;

// Each one is checked against the type the desk calls it through.
extern "C" {

Q_DECL_EXPORT int quill_media_module_version()
{
    return kMediaModuleVersion;
}

Q_DECL_EXPORT SoundCapture *quill_media_make_sound_capture()
{
    return makeQtSoundCapture();
}

Q_DECL_EXPORT quill::MediaBackend *quill_media_make_backend(QObject *videoOutput)
{
    return makeQtMediaBackend(videoOutput);
}

Q_DECL_EXPORT QWidget *quill_media_make_video_surface(QWidget *parent)
{
    return makeQtVideoSurface(parent);
}

Q_DECL_EXPORT void quill_media_probe_duration(
    QObject *parent, const QString &path, const std::function<void(double)> &known)
{
    probeQtDuration(parent, path, known);
}
}

static_assert(std::is_same_v<decltype(&quill_media_module_version), ModuleVersionFn>);
static_assert(std::is_same_v<decltype(&quill_media_make_sound_capture), MakeSoundCaptureFn>);
static_assert(std::is_same_v<decltype(&quill_media_make_backend), MakeMediaBackendFn>);
static_assert(std::is_same_v<decltype(&quill_media_make_video_surface), MakeVideoSurfaceFn>);
static_assert(std::is_same_v<decltype(&quill_media_probe_duration), ProbeDurationFn>);
