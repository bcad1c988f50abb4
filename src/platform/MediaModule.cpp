/*
 * Loads a shared library on first need and turns its exported functions into calls the rest of the
 * program can make. Each factory goes through load(), which runs its checks once and remembers the
 * outcome, so the function pointers are set whenever it returns true. One MediaModule, built on
 * first use or put in place by setMediaModuleFolder(), serves the whole program.
 */
#include "platform/MediaModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quill {

MediaModule::MediaModule(const QString &folder)
    : folder_(folder)
{
}

QString MediaModule::filePath() const
{
    return QDir(folder_).filePath(QString::fromLatin1(kFileName));
}

bool MediaModule::load()
{
    // After the first attempt the answer is fixed: a file put in place later is not noticed by
    // this object, and error_ keeps its text.
    if (tried_)
        return loaded_;
    tried_ = true;
    const QString path = filePath();
    const QString missing = QStringLiteral("the media module %1 could not be loaded: ").arg(path);
    // An absolute file name: QLibrary then looks nowhere else.
    if (!QFileInfo(path).isFile()) {
        error_ = missing + QStringLiteral("the file is missing");
        return false;
    }
    library_.setFileName(QFileInfo(path).absoluteFilePath());
    if (!library_.load()) {
        error_ = missing + library_.errorString();
        return false;
    }
    // The version is asked before the other symbols are resolved, since their signatures may
    // differ in another build. resolve() gives null for an absent symbol, and that counts as a
    // mismatch.
    const auto version
        = reinterpret_cast<media::ModuleVersionFn>(library_.resolve(media::kModuleVersionSymbol));
    if (!version || version() != media::kMediaModuleVersion) {
        error_ = missing + QStringLiteral("it was built for another version of the desk");
        return false;
    }
    makeSoundCapture_
        = reinterpret_cast<media::MakeSoundCaptureFn>(library_.resolve(media::kMakeSoundCaptureSymbol));
    makeMediaBackend_
        = reinterpret_cast<media::MakeMediaBackendFn>(library_.resolve(media::kMakeMediaBackendSymbol));
    makeVideoSurface_
        = reinterpret_cast<media::MakeVideoSurfaceFn>(library_.resolve(media::kMakeVideoSurfaceSymbol));
    probeDuration_ = reinterpret_cast<media::ProbeDurationFn>(library_.resolve(media::kProbeDurationSymbol));
    if (!makeSoundCapture_ || !makeMediaBackend_ || !makeVideoSurface_ || !probeDuration_) {
        // One absent symbol clears all four, so no pointer stays set while loaded_ is false.
        makeSoundCapture_ = nullptr;
        makeMediaBackend_ = nullptr;
        makeVideoSurface_ = nullptr;
        probeDuration_ = nullptr;
        error_ = missing + QStringLiteral("it lacks the desk's entry points");
        return false;
    }
    loaded_ = true;
    return true;
}

std::unique_ptr<media::SoundCapture> MediaModule::makeSoundCapture()
{
    if (!load())
        return nullptr;
    return std::unique_ptr<media::SoundCapture>(makeSoundCapture_());
}

std::unique_ptr<MediaBackend> MediaModule::makeMediaBackend(QObject *videoOutput)
{
    if (!load())
        return nullptr;
    return std::unique_ptr<MediaBackend>(makeMediaBackend_(videoOutput));
}

QWidget *MediaModule::makeVideoSurface(QWidget *parent)
{
    if (!load())
        return nullptr;
    return makeVideoSurface_(parent);
}

bool MediaModule::probeDuration(
    QObject *parent, const QString &path, const std::function<void(double)> &known)
{
    if (!load())
        return false;
    probeDuration_(parent, path, known);
    return true;
}

namespace {

std::unique_ptr<MediaModule> &programModule()
{
    static std::unique_ptr<MediaModule> m;
    return m;
}

} // namespace

MediaModule &mediaModule()
{
    std::unique_ptr<MediaModule> &m = programModule();
    if (!m)
        m = std::make_unique<MediaModule>(QCoreApplication::applicationDirPath());
    return *m;
}

// Keeps the current object and its load result when folder leads to the same absolute file name.
// Otherwise the object is replaced, so a reference from mediaModule() must not be held across this
// call.
void setMediaModuleFolder(const QString &folder)
{
    std::unique_ptr<MediaModule> &m = programModule();
    if (m
        && QFileInfo(m->filePath()).absoluteFilePath()
            == QFileInfo(MediaModule(folder).filePath()).absoluteFilePath())
        return;
    m = std::make_unique<MediaModule>(folder);
}

} // namespace quill
