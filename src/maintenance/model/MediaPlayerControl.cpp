/*
 * Forwards the player operations to a backend that may be absent, and keeps enough state to answer
 * without one. Assigning a path to URL stores it and hands it through load() to the backend;
 * attach() replays the stored path and play count into a new one. Play-state and failure events
 * update playing before they reach the user's callbacks.
 */
#include "maintenance/model/MediaPlayerControl.h"

#include <ostream>

namespace quill {

MediaUrl &MediaUrl::operator=(const QString &path)
{
    value_ = path;
    owner_.load(path);
    return *this;
}

void PrintTo(const MediaUrl &url, std::ostream *os)
{
    *os << '"' << url.value_.toStdString() << '"';
}

MediaPlayerControl::MediaPlayerControl() = default;

void MediaPlayerControl::attach(std::unique_ptr<MediaBackend> backend)
{
    backend_ = std::move(backend);
    if (!backend_)
        return;
    backend_->setPlayCount(playCount_);
    backend_->setVolume(50);
    // The callbacks capture this, which holds because the control owns the backend and cannot be
    // copied.
    backend_->openStateChanged = [this](OpenState s) {
        if (openStateChanged)
            openStateChanged(s);
    };
    backend_->playStateChanged = [this](PlayState s) {
        playing = s == PlayState::Playing;
        if (playStateChanged)
            playStateChanged(s);
    };
    backend_->failed = [this](const QString &line) {
        playing = false;
        if (failed)
            failed(line);
    };
    // Loaded last, so that events raised by the load already find the callbacks above in place.
    if (!URL.isEmpty())
        backend_->setSource(URL);
}

void MediaPlayerControl::load(const QString &path)
{
    if (backend_)
        backend_->setSource(path);
}

void MediaPlayerControl::play()
{
    playing = true;
    ++playRequests;
    if (backend_)
        backend_->play();
}

void MediaPlayerControl::pause()
{
    // playing is left alone here; it turns false when the backend reports a state other than
    // Playing.
    if (backend_)
        backend_->pause();
}

void MediaPlayerControl::stop()
{
    playing = false;
    if (backend_)
        backend_->stop();
}

double MediaPlayerControl::currentPosition() const
{
    return backend_ ? backend_->position() : 0;
}

void MediaPlayerControl::setCurrentPosition(double seconds)
{
    if (backend_)
        backend_->setPosition(seconds);
}

double MediaPlayerControl::duration() const
{
    return backend_ ? backend_->duration() : 0;
}

void MediaPlayerControl::setPlayCount(int count)
{
    playCount_ = count;
    if (backend_)
        backend_->setPlayCount(count);
}

PlayState MediaPlayerControl::playState() const
{
    if (backend_)
        return backend_->playState();
    // Without a backend a pause cannot show: the answer is Playing or Stopped, from the last
    // request.
    return playing ? PlayState::Playing : PlayState::Stopped;
}

OpenState MediaPlayerControl::openState() const
{
    return backend_ ? backend_->openState() : OpenState::Closed;
}

} // namespace quill
