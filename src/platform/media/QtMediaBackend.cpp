// The players of the program: Qt Multimedia's QMediaPlayer on the system's back end
// (GStreamer on Debian), with its sound on the default output and its picture on the video
// surface it is given. Decoding and output run on the back end's own threads; what reaches
// the desk are the player's signals on the GUI thread.
#include "platform/media/MediaModuleParts.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>
#include <algorithm>

namespace quill::media {
namespace {

// Fits one QMediaPlayer to the desk's interface: seconds outside are milliseconds inside, and the
// player's media statuses are folded into three open states. Callbacks that are not set are
// skipped.
class QtMediaBackend final : public MediaBackend {
public:
    explicit QtMediaBackend(QObject *videoOutput)
    {
        player_.setAudioOutput(&audio_);
        if (videoOutput)
            player_.setVideoOutput(videoOutput);
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &player_,
            [this](QMediaPlayer::MediaStatus status) { statusChanged(status); });
        QObject::connect(
            &player_, &QMediaPlayer::playbackStateChanged, &player_, [this](QMediaPlayer::PlaybackState) {
                if (playStateChanged)
                    playStateChanged(playState());
            });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
            [this](QMediaPlayer::Error, const QString &text) {
                // A file that cannot be played is not left "playing" nothing.
                player_.stop();
                if (failed)
                    failed(text.isEmpty() ? QStringLiteral("the file cannot be played") : text);
            });
    }
    ~QtMediaBackend() override
    {
        // Nothing reaches the desk from a player being torn down.
        QObject::disconnect(&player_, nullptr, nullptr, nullptr);
        // Members are destroyed in reverse order, audio_ before player_, so playback ends here
        // while its sound output still exists.
        player_.stop();
    }

    // An empty path unloads the player without reporting a failure. A path that is not an existing
    // file, a directory included, is reported through failed before the player ever sees it.
    void setSource(const QString &path) override
    {
        if (!path.isEmpty() && !QFileInfo(path).isFile()) {
            // The earlier file is dropped too, so a later play() cannot start it again.
            player_.setSource(QUrl());
            if (failed)
                failed(QStringLiteral("the file is missing"));
            return;
        }
        player_.setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
    }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    double position() const override { return player_.position() / 1000.0; }
    // The cast cuts to whole milliseconds: 1.2345 s becomes 1234.
    void setPosition(double seconds) override { player_.setPosition(qint64(seconds * 1000)); }
    double duration() const override { return player_.duration() / 1000.0; }
    bool atEnd() const override { return player_.mediaStatus() == QMediaPlayer::EndOfMedia; }
    // The count is the total number of plays, not of repeats. Zero and below become 1, because the
    // player takes -1 as looping without end.
    void setPlayCount(int count) override { player_.setLoops(count > 0 ? count : 1); }
    PlayState playState() const override
    {
        switch (player_.playbackState()) {
        case QMediaPlayer::PlayingState:
            return PlayState::Playing;
        case QMediaPlayer::PausedState:
            return PlayState::Paused;
        case QMediaPlayer::StoppedState:
            break;
        }
        return PlayState::Stopped;
    }
    OpenState openState() const override { return open_; }
    // The player's volume runs from 0 to 1: 35 gives 0.35, and 150 is held at 1.
    void setVolume(int volume) override { audio_.setVolume(float(std::clamp(volume, 0, 100)) / 100.f); }

private:
    void statusChanged(QMediaPlayer::MediaStatus status)
    {
        OpenState s = open_;
        switch (status) {
        case QMediaPlayer::NoMedia:
            s = OpenState::Closed;
            break;
        case QMediaPlayer::LoadingMedia:
            s = OpenState::Opening;
            break;
        case QMediaPlayer::LoadedMedia:
        case QMediaPlayer::BufferingMedia:
        case QMediaPlayer::BufferedMedia:
        case QMediaPlayer::StalledMedia:
        // Reaching the end, like a stall, leaves the media open; atEnd() is what tells the end
        // apart.
        case QMediaPlayer::EndOfMedia:
            s = OpenState::MediaOpen;
            break;
        case QMediaPlayer::InvalidMedia:
            s = OpenState::Closed;
            break;
        }
        // Several statuses share one open state, so a step such as loaded to buffered is no change
        // for the desk.
        if (s == open_)
            return;
        // Stored before the callback runs, so that openState() asked from inside it gives the new
        // state.
        open_ = s;
        if (openStateChanged)
            openStateChanged(s);
    }

    QMediaPlayer player_;
    QAudioOutput audio_;
    OpenState open_ = OpenState::Closed;
};

} // namespace

MediaBackend *makeQtMediaBackend(QObject *videoOutput)
{
    return new QtMediaBackend(videoOutput);
}

QWidget *makeQtVideoSurface(QWidget *parent)
{
    auto *s = new QVideoWidget(parent);
    s->setAspectRatioMode(Qt::IgnoreAspectRatio); // stretched to fit, as designed
    return s;
}

// Returns at once; the answer comes later through known, and on an error known is not called. The
// probe deletes itself in both cases, and as a child of parent it goes with it if neither has
// happened.
void probeQtDuration(QObject *parent, const QString &path, const std::function<void(double)> &known)
{
    auto *probe = new QMediaPlayer(parent);
    QObject::connect(probe, &QMediaPlayer::durationChanged, probe, [probe, known](qint64 ms) {
        // Zero means that the length is not known yet, so the probe stays and waits for the next
        // change.
        if (ms <= 0)
            return;
        known(double(ms) / 1000.0);
        // Deletion is deferred because this runs inside a signal of the probe itself.
        probe->deleteLater();
    });
    QObject::connect(probe, &QMediaPlayer::errorOccurred, probe, [probe] { probe->deleteLater(); });
    probe->setSource(QUrl::fromLocalFile(path));
}

} // namespace quill::media
