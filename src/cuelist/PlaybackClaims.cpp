/*
 * Connects a playback window to the shared channel refresh: the window passes its entry, a
 * callback that asks the playback manager for an owner's priority, and a list for messages. Those
 * messages reach the operator only after the refresh has returned, in list order.
 */
#include "cuelist/model/PlaybackSequenceSupport.h"

#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryClaims.h"
#include "engine/frmPlayBackManager.h"

namespace quill {

namespace playbackseq {

QString companionPath(const QString &sequencePath)
{
    return PlaybackSet::companionPath(sequencePath);
}

} // namespace playbackseq

namespace {

// What the refresh told the operator.
void finishRefresh(const QStringList &told)
{
    for (const QString &text : told)
        frmPlayBackManager::instance().reportToOperator(text);
}

playbackentry::PriorityOf registryPriorities()
{
    return [](int32_t owner) { return frmPlayBackManager::instance().reportPlayBackPriority(owner); };
}

} // namespace

void frmPlayBackControl::refreshPlaybackChannels()
{
    QStringList told;
    playbackentry::refreshChannels(entry(), registryPriorities(), &told);
    finishRefresh(told);
}

} // namespace quill
