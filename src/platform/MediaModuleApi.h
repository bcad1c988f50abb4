#pragma once

// What the media module (libquillmora_media.so, src/platform/media/) and the desk share.
//
// Qt Multimedia and what it pulls in (PulseAudio, libsndfile and its codecs) cost the desk
// memory from the first instant whether or not a show ever plays a video or listens to
// sound, so the desk does not link them: the module holds the real sound capture, media
// players and video surfaces, and platform/MediaModule loads it the first time one is
// asked for. The module links Qt alone; everything it shares with the desk is declared
// here and in platform/model/MediaBackend.h, as classes whose members are all pure or inline, so
// neither side carries a copy of the other's code or globals. Both sides are built from
// the same sources; kMediaModuleVersion still refuses a module left over from another
// build.

#include "platform/model/MediaBackend.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>

class QObject;
class QWidget;

namespace quill::media {

inline constexpr int kMediaModuleVersion = 1;

// How the capture thread hands over what the device delivers. The desk turns it into its
// blocks (platform/model/AudioBlockAssembler.h); the module only reads the device.
enum class SampleFormat { UInt8, Int16, Int32, Float };

// The desk's side of one capture, called on the module's capture thread.
class CaptureSink {
public:
    // The format the device was opened at; false when the desk cannot read it (the
    // capture then stops and fails).
    virtual bool setFormat(SampleFormat format, int channels, int sampleRate) = 0;
    // Bytes in that format, whole frames or not.
    virtual void deliver(const char *data, size_t bytes) = 0;
    // The device refused, went away or broke off, in the system's words.
    virtual void fail(const QString &why) = 0;

protected:
    ~CaptureSink() = default;
};

// The computer's sound inputs, read on a thread of the module's own. GUI thread only.
class SoundCapture {
public:
    virtual ~SoundCapture() = default;
    // The input devices' names in the system's order.
    virtual QStringList deviceNames() = 0;
    // Starts the capture of device index (0-based), at sampleRate mono 16-bit when the
    // device offers it, else at its own format; what comes goes to sink until close().
    // False when there is no such device.
    virtual bool open(int index, int sampleRate, CaptureSink &sink) = 0;
    // Stops the capture and waits for its thread; the sink is not called after it returns.
    virtual void close() = 0;
};

// The module's exports, extern "C" so that the desk finds them by these names.
extern "C" {
using ModuleVersionFn = int (*)();
// A new sound input; the caller owns it.
using MakeSoundCaptureFn = SoundCapture *(*)();
// A new media player showing its picture on videoOutput (a surface made by the module),
// or sound only when null; the caller owns it.
using MakeMediaBackendFn = MediaBackend *(*)(QObject *videoOutput);
// A video surface, a child of parent, that stretches the picture to fill it.
using MakeVideoSurfaceFn = QWidget *(*)(QWidget *parent);
// Learns the duration of the media file at path with a player of its own, a child of
// parent, and calls known with the seconds once; the player goes away by itself after
// that or when the file cannot be played (then known is never called).
using ProbeDurationFn
    = void (*)(QObject *parent, const QString &path, const std::function<void(double)> &known);
}
inline constexpr const char *kModuleVersionSymbol = "quill_media_module_version";
inline constexpr const char *kMakeSoundCaptureSymbol = "quill_media_make_sound_capture";
inline constexpr const char *kMakeMediaBackendSymbol = "quill_media_make_backend";
inline constexpr const char *kMakeVideoSurfaceSymbol = "quill_media_make_video_surface";
inline constexpr const char *kProbeDurationSymbol = "quill_media_probe_duration";

} // namespace quill::media
