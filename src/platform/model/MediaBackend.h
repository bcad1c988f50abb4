#pragma once

#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace quill {

// The media-player control behind each of the video window's players: file, play, pause,
// stop, position, play count, its states and their changes. The program installs Qt
// Multimedia's (platform/QtMediaBackend.h); until then, and in the tests that install
// nothing, a backend that plays nothing and says so; the tests of the players install a
// scripted fake (tests/support/FakeMediaBackend.h).
//
// The states keep the numbers the players' users compare with: play state 3 is playing,
// open state 13 is media open.
enum class PlayState { Undefined = 0, Stopped = 1, Paused = 2, Playing = 3 };
enum class OpenState { Closed = 0, Opening = 9, MediaOpen = 13 };

class MediaBackend {
public:
    virtual ~MediaBackend() = default;
    // An empty path closes the media.
    virtual void setSource(const QString &path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    // Seconds.
    virtual double position() const = 0;
    virtual void setPosition(double seconds) = 0;
    // Seconds; 0 while unknown.
    virtual double duration() const = 0;
    // The media has played to its end (its last loop) and stands there; a new source or
    // play clears it.
    virtual bool atEnd() const = 0;
    // How many times the media plays before it stops.
    virtual void setPlayCount(int count) = 0;
    virtual PlayState playState() const = 0;
    virtual OpenState openState() const = 0;
    // 0..100.
    virtual void setVolume(int volume) = 0;

    // Called on the GUI thread when the states change, and with a line for the operator
    // when the media cannot be played (a missing codec, file or device).
    std::function<void(OpenState)> openStateChanged;
    std::function<void(PlayState)> playStateChanged;
    std::function<void(const QString &)> failed;
};

// A player that never opens a file and stays stopped: what the desk has when no real
// one can be made. What a source given to it means is left to the one that knows why.
class StoppedMediaBackend : public MediaBackend {
public:
    void play() override { }
    void pause() override { }
    void stop() override { }
    double position() const override { return 0; }
    void setPosition(double) override { }
    double duration() const override { return 0; }
    bool atEnd() const override { return false; }
    void setPlayCount(int) override { }
    PlayState playState() const override { return PlayState::Stopped; }
    OpenState openState() const override { return OpenState::Closed; }
    void setVolume(int) override { }
};

// Makes the backend of one player; videoOutput is where it shows the picture (a video
// widget), or null for sound only.
using MediaBackendFactory = std::function<std::unique_ptr<MediaBackend>(QObject *videoOutput)>;
std::unique_ptr<MediaBackend> makeMediaBackend(QObject *videoOutput);
// Installs the factory every player made from now on uses; empty: the one that plays
// nothing.
void installMediaBackends(MediaBackendFactory factory);

} // namespace quill
