#include "maintenance/model/VideoPlayers.h"

#include "core/PathHelper.h"
#include "core/libParsePath.h"

#include <QFileInfo>

namespace quill {
namespace {

// A part of a path as the desk's path parts name them, whichever separators it has.
QString pathPart(const QString &path, int part)
{
    return libParsePath::getPathPart(paths::toStored(path), part);
}

bool isVideoFile(const QString &path)
{
    const QString e = path.right(3).toLower();
    return e == QLatin1String("avi") || e == QLatin1String("mpg") || e == QLatin1String("mp4");
}

void bindAndPlay(MediaPlayerControl &player, const QString &fileName, const QString &theSequence)
{
    player.boundFile = fileName;
    player.boundSequence = theSequence;
    if (QFileInfo(fileName).isFile() && player.URL != fileName) {
        player.URL = fileName;
        if (player.playState() != PlayState::Playing)
            player.play();
    }
}

} // namespace

VideoPlayers::VideoPlayers(MediaPlayerControl &player1, MediaPlayerControl &player2)
    : p1_(player1)
    , p2_(player2)
{
    p1_.Visible = true;
    p2_.Visible = false;
    for (MediaPlayerControl *p : {&p1_, &p2_}) {
        p->openStateChanged = [this, p](OpenState s) { openStateChange(*p, s); };
        p->playStateChanged = [this, p](PlayState s) { playStateChange(*p, s); };
        p->failed = [this, p](const QString &line) {
            if (report)
                report(QStringLiteral("Video: %1: %2").arg(pathPart(p->URL, 6), line));
        };
    }
}

void VideoPlayers::setFileName(const QString &fileName, const QString &theSequence)
{
    if (!p1_.Visible && theSequence != p2_.boundSequence)
        bindAndPlay(p1_, fileName, theSequence);
    if (!p2_.Visible && theSequence != p1_.boundSequence)
        bindAndPlay(p2_, fileName, theSequence);
}

void VideoPlayers::checkIfINeedToStopVideo(const QString &sequenceName)
{
    bool changed = false;
    for (MediaPlayerControl *p : {&p1_, &p2_}) {
        if (sequenceName == pathPart(p->boundSequence, 4)) {
            p->stop();
            p->Visible = false;
            p->URL = QString();
            changed = true;
        }
    }
    if (changed && visibilityChanged)
        visibilityChanged();
}

void VideoPlayers::stopBoth()
{
    for (MediaPlayerControl *p : {&p1_, &p2_}) {
        p->stop();
        p->URL = QString();
    }
}

void VideoPlayers::takeTheAir(MediaPlayerControl &player)
{
    MediaPlayerControl &o = other(player);
    player.Visible = true;
    o.Visible = false;
    o.stop();
    o.URL = QString();
    o.boundSequence.clear();
    if (visibilityChanged)
        visibilityChanged();
}

void VideoPlayers::openStateChange(MediaPlayerControl &player, OpenState state)
{
    if (state == OpenState::MediaOpen && player.playState() == PlayState::Playing)
        takeTheAir(player);
}

void VideoPlayers::playStateChange(MediaPlayerControl &player, PlayState state)
{
    // Qt opens the media before it plays it, where the control played before it reported
    // the media open: a player that is open and starts to play takes the air here too,
    // whichever of the two events comes last.
    if (state == PlayState::Playing && player.openState() == OpenState::MediaOpen && !player.Visible)
        takeTheAir(player);
    WindowEffect effect;
    if (isVideoFile(player.URL)) {
        videoLoaded = true;
        effect.clearCaption = true;
    } else if (player.playState() == PlayState::Playing) {
        // A sound file plays with the window minimised and titled with the file's name.
        effect.caption = pathPart(player.URL, 6);
        effect.minimise = true;
        videoLoaded = false;
    }
    effect.showAndFocus = state == PlayState::Playing;
    if (applyToWindow)
        applyToWindow(effect);
}

} // namespace quill
