#pragma once

#include "platform/model/MediaBackend.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

namespace quill {

class MediaPlayerControl;

// The file a player holds. Assigning a path loads it into the player (as setting the
// control's URL did), so that every part that drives a player directly, the step commands
// and the scheduler, goes through the backend; it reads as the path.
class MediaUrl {
public:
    explicit MediaUrl(MediaPlayerControl &owner)
        : owner_(owner)
    {
    }
    MediaUrl(const MediaUrl &) = delete;
    MediaUrl &operator=(const MediaUrl &) = delete;
    MediaUrl &operator=(const QString &path);
    operator const QString &() const { return value_; }
    const QString &toString() const { return value_; }
    bool isEmpty() const { return value_.isEmpty(); }
    friend bool operator==(const MediaUrl &url, const QString &path) { return url.value_ == path; }
    friend void PrintTo(const MediaUrl &url, std::ostream *os);

private:
    MediaPlayerControl &owner_;
    QString value_;
};

// One of the video window's two players: the file it holds, the sequence it was handed
// for, whether it is the one shown, and the player operations its users call. The
// playing itself is the backend's; a player without one plays nothing.
class MediaPlayerControl {
public:
    MediaPlayerControl();
    MediaPlayerControl(const MediaPlayerControl &) = delete;
    MediaPlayerControl &operator=(const MediaPlayerControl &) = delete;

    MediaUrl URL {*this}; // the media file the player holds
    QString boundFile; // the file and the sequence the player was handed for
    QString boundSequence;
    // A shown player is in use on the window; a hidden one is free for a sequence.
    bool Visible = false;
    // Play was asked for and no stop since (or the backend says it plays).
    bool playing = false;
    int32_t playRequests = 0;

    void play();
    void pause();
    void stop();
    // Seconds.
    double currentPosition() const;
    void setCurrentPosition(double seconds);
    double duration() const;
    // The file has played to its end; false without a backend.
    bool atEnd() const;
    int playCount() const { return playCount_; }
    void setPlayCount(int count);
    PlayState playState() const;
    OpenState openState() const;

    // The player's own events, whoever started it.
    std::function<void(OpenState)> openStateChanged;
    std::function<void(PlayState)> playStateChanged;
    std::function<void(const QString &)> failed;

    // Takes the backend that plays for it; the file it holds is loaded into it.
    void attach(std::unique_ptr<MediaBackend> backend);
    MediaBackend *backend() const { return backend_.get(); }

private:
    friend class MediaUrl;
    void load(const QString &path);

    std::unique_ptr<MediaBackend> backend_;
    int playCount_ = 999;
};

} // namespace quill
