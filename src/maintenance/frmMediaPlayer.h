#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

namespace quill {

// The video window with its two media players. What the desk uses of it here: the file
// each player holds, the sequence it plays for, and the requests to load and play; the
// pictures and the sound (a player with its video surface) come with the media window,
// which then plays what these requests name.
class frmMediaPlayer : public QWidget {
    Q_OBJECT
public:
    static frmMediaPlayer &instance();
    frmMediaPlayer();

    struct MediaPlayerControl {
        QString URL; // the media file the player holds
        QString boundFile; // the file and the sequence the player was handed for
        QString boundSequence;
        // A shown player is in use on the window; a hidden one is free for a sequence.
        bool Visible = false;
        bool playing = false;
        int32_t playRequests = 0;
        void play()
        {
            playing = true;
            ++playRequests;
        }
    };
    MediaPlayerControl MediaPlayer1;
    MediaPlayerControl MediaPlayer2;

    // Hands the file to a free player, bound to the sequence that plays it, and plays it
    // when it exists: the first player unless the sequence is bound to the second, then
    // the second unless the sequence is bound to the first.
    void setFileName(const QString &fileName, const QString &theSequence);

private:
    static void bindAndPlay(MediaPlayerControl &player, const QString &fileName, const QString &theSequence);
};

} // namespace quill
