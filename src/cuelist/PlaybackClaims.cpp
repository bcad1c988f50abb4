#include "cuelist/model/PlaybackSequenceSupport.h"

#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryClaims.h"
#include "engine/frmPlayBackManager.h"
#include "programming/Main.h"

namespace quill {

namespace playbackseq {

QString companionPath(const QString &sequencePath)
{
    return PlaybackSet::companionPath(sequencePath);
}

} // namespace playbackseq

namespace {

// What the refresh told the operator; the channels a file gave are then held under the
// grand blackout.
void finishRefresh(frmPlayBackControl &playback, bool fromFile, const QStringList &told)
{
    for (const QString &text : told)
        frmPlayBackManager::instance().reportToOperator(text);
    if (fromFile)
        playback.blackOutMyControlledShutters(
            true, Main::instance().returnGrandBlackoutState(), false, false);
}

playbackentry::PriorityOf registryPriorities()
{
    return [](int32_t owner) { return frmPlayBackManager::instance().reportPlayBackPriority(owner); };
}

} // namespace

void frmPlayBackControl::refreshPlaybackChannels()
{
    QStringList told;
    const bool fromFile = playbackentry::refreshChannels(entry(), registryPriorities(), &told);
    finishRefresh(*this, fromFile, told);
}

void frmPlayBackControl::newRefreshPlaybackChannels()
{
    playbackentry::refreshFromMemory(entry());
}

void frmPlayBackControl::oldrefreshPlaybackChannels()
{
    QStringList told;
    const bool fromFile = playbackentry::refreshFromFile(entry(), registryPriorities(), &told);
    finishRefresh(*this, fromFile, told);
}

} // namespace quill
