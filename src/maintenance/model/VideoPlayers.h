#pragma once

#include "maintenance/model/MediaPlayerControl.h"

#include <QString>
#include <functional>

namespace quill {

// The video window's two players and their alternation: a new file goes into the hidden
// player; once that one has the media open and plays it, it is shown and the other is
// stopped, hidden, emptied and unbound. The player on air keeps playing until the next
// file plays in the other, and it is never the one being loaded. The reactions to the
// players' events apply whoever started a player: the window's setFileName, the step
// commands or the scheduler.
//
// A fresh pair shows player 1 and keeps player 2 hidden, so the first request finds a
// free player.
class VideoPlayers {
public:
    VideoPlayers(MediaPlayerControl &player1, MediaPlayerControl &player2);

    // What the window does after a player's state changed.
    struct WindowEffect {
        bool clearCaption = false;
        QString caption; // set when not empty
        bool minimise = false;
        bool showAndFocus = false;
    };
    std::function<void(const WindowEffect &)> applyToWindow;
    // Which player is shown changed.
    std::function<void()> visibilityChanged;
    // A player could not play its media: the line for the operator.
    std::function<void(const QString &)> report;

    // Binds the hidden player that is free for the sequence and plays the file in it, when
    // the file exists and the player does not hold it yet.
    void setFileName(const QString &fileName, const QString &theSequence);
    // Stops, hides and empties the player bound to the sequence of that base name (the
    // binding stays).
    void checkIfINeedToStopVideo(const QString &sequenceName);
    // Both players stopped and emptied.
    void stopBoth();

    // The last play-state change of either player saw a video file (avi, mpg, mp4).
    bool videoLoaded = false;

    // The players' events, as the backends report them.
    void openStateChange(MediaPlayerControl &player, OpenState state);
    void playStateChange(MediaPlayerControl &player, PlayState state);

private:
    MediaPlayerControl &other(MediaPlayerControl &p) { return &p == &p1_ ? p2_ : p1_; }
    void takeTheAir(MediaPlayerControl &player);

    MediaPlayerControl &p1_;
    MediaPlayerControl &p2_;
};

} // namespace quill
