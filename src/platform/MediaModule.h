#pragma once

#include "platform/MediaModuleApi.h"

#include <QLibrary>
#include <QString>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace quill {

// Loads the media module (platform/MediaModuleApi.h) and hands out what it makes. The
// module is looked for in one folder only, the program's own (beside the executable),
// never on a path that came from outside; it is loaded the first time something real is
// asked for and stays loaded to the program's end (what it made lives on its code).
//
// When the module is missing or refuses to load, nothing here throws or crashes: each
// factory answers with nothing, and error() says why in a line for the operator.
// GUI thread only.
class MediaModule {
public:
    static constexpr const char *kFileName = "libquillmora_media.so";

    // The module in folder.
    explicit MediaModule(const QString &folder);

    // Loads the module if it is not loaded yet; false when it cannot be (error() says why).
    // A failed attempt is not repeated.
    bool load();
    bool isLoaded() const { return loaded_; }
    // Why the module could not be loaded; empty while it has not failed.
    QString error() const { return error_; }
    QString filePath() const;

    // Each loads the module first; null (or nothing done) when it cannot be loaded.
    std::unique_ptr<media::SoundCapture> makeSoundCapture();
    std::unique_ptr<MediaBackend> makeMediaBackend(QObject *videoOutput);
    QWidget *makeVideoSurface(QWidget *parent);
    // See media::ProbeDurationFn; false when the module cannot be loaded.
    bool probeDuration(QObject *parent, const QString &path, const std::function<void(double)> &known);

private:
    QString folder_;
    QLibrary library_;
    bool tried_ = false;
    bool loaded_ = false;
    QString error_;
    media::MakeSoundCaptureFn makeSoundCapture_ = nullptr;
    media::MakeMediaBackendFn makeMediaBackend_ = nullptr;
    media::MakeVideoSurfaceFn makeVideoSurface_ = nullptr;
    media::ProbeDurationFn probeDuration_ = nullptr;
};

// The program's module: the one beside the executable (QCoreApplication's folder), or in
// the folder a test set.
MediaModule &mediaModule();
// Tests: the module of folder from now on, loaded afresh on first use (the module itself,
// once loaded into the process, stays).
void setMediaModuleFolder(const QString &folder);

} // namespace quill
