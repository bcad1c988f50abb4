#pragma once

#include "platform/model/MediaBackend.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace quill::test {

// A media player that plays when the test says so: it records what it was asked, and the
// test moves it on (the media opens, it starts playing, it reaches the end, it fails) and
// sees the events a real player would send.
class FakeMediaBackend final : public MediaBackend {
public:
    QStringList calls; // "source <path>", "play", "pause", "stop", "position <s>"
    QString source;
    double positionSeconds = 0;
    double durationSeconds = 0;
    int playCount = 0;
    int volume = -1;

    void setSource(const QString &path) override
    {
        calls << QStringLiteral("source ") + path;
        source = path;
        positionSeconds = 0;
        setOpen(path.isEmpty() ? OpenState::Closed : OpenState::Opening);
        setPlay(PlayState::Stopped);
    }
    void play() override { calls << QStringLiteral("play"); }
    void pause() override
    {
        calls << QStringLiteral("pause");
        setPlay(PlayState::Paused);
    }
    void stop() override
    {
        calls << QStringLiteral("stop");
        setPlay(PlayState::Stopped);
    }
    double position() const override { return positionSeconds; }
    void setPosition(double s) override
    {
        calls << QStringLiteral("position %1").arg(s);
        positionSeconds = s;
    }
    double duration() const override { return durationSeconds; }
    bool atEnd() const override { return ended_; }
    void setPlayCount(int count) override { playCount = count; }
    PlayState playState() const override { return play_; }
    OpenState openState() const override { return open_; }
    void setVolume(int v) override { volume = v; }

    // What the media does next.
    void mediaOpens(double seconds = 10)
    {
        durationSeconds = seconds;
        setOpen(OpenState::MediaOpen);
    }
    void startsPlaying()
    {
        ended_ = false;
        setPlay(PlayState::Playing);
    }
    // The file plays out: the position at its end, the player stopped there.
    void playsToTheEnd()
    {
        positionSeconds = durationSeconds;
        ended_ = true;
        setPlay(PlayState::Stopped);
    }
    void fails(const QString &line)
    {
        setPlay(PlayState::Stopped);
        if (failed)
            failed(line);
    }

private:
    void setOpen(OpenState s)
    {
        if (open_ == s)
            return;
        open_ = s;
        if (openStateChanged)
            openStateChanged(s);
    }
    void setPlay(PlayState s)
    {
        if (play_ == s)
            return;
        play_ = s;
        if (playStateChanged)
            playStateChanged(s);
    }
    PlayState play_ = PlayState::Undefined;
    bool ended_ = false;
    OpenState open_ = OpenState::Closed;
};

// Installs a factory of fake players for the life of the object; made holds each one in
// the order the players were made.
class FakeMediaBackends {
public:
    FakeMediaBackends()
    {
        installMediaBackends([this](QObject *) {
            auto b = std::make_unique<FakeMediaBackend>();
            made.push_back(b.get());
            return b;
        });
    }
    ~FakeMediaBackends() { installMediaBackends({}); }
    FakeMediaBackends(const FakeMediaBackends &) = delete;
    FakeMediaBackends &operator=(const FakeMediaBackends &) = delete;
    std::vector<FakeMediaBackend *> made;
};

} // namespace quill::test
