#include "maintenance/frmMediaPlayer.h"

#include "core/DeskError.h"
#include "engine/frmPlayBackManager.h"
#include "show/WindowRegistry.h"

#include <QFileInfo>
#include <exception>

namespace quill {

frmMediaPlayer &frmMediaPlayer::instance()
{
    return singletonWindow<frmMediaPlayer>();
}

frmMediaPlayer::frmMediaPlayer()
{
    setObjectName(QStringLiteral("frmMediaPlayer"));
}

void frmMediaPlayer::bindAndPlay(
    MediaPlayerControl &player, const QString &fileName, const QString &theSequence)
{
    player.boundFile = fileName;
    player.boundSequence = theSequence;
    if (QFileInfo(fileName).isFile() && player.URL != fileName) {
        player.URL = fileName;
        if (!player.playing)
            player.play();
    }
}

void frmMediaPlayer::setFileName(const QString &fileName, const QString &theSequence)
{
    try {
        if (!MediaPlayer1.Visible && theSequence != MediaPlayer2.boundSequence)
            bindAndPlay(MediaPlayer1, fileName, theSequence);
        if (!MediaPlayer2.Visible && theSequence != MediaPlayer1.boundSequence)
            bindAndPlay(MediaPlayer2, fileName, theSequence);
    } catch (const std::exception &e) {
        const auto *de = dynamic_cast<const DeskError *>(&e);
        // A step command calls this from inside the output tick.
        frmPlayBackManager::instance().reportToOperator(QStringLiteral("SetFileName MEdiaPlayer: ")
            + (de ? de->description() : QString::fromLocal8Bit(e.what())));
    }
}

} // namespace quill
