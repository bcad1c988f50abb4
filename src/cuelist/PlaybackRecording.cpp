#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/ChannelClaims.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/libParsePath.h"
#include "cuelist/model/PlaybackSequenceSupport.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/frmPlayBackManager.h"
#include "programming/Main.h"

#include <QLineEdit>
#include <algorithm>
#include <climits>

namespace quill {

namespace {

// The desk's current playback may write the channel; a change to another playback's
// channel may make that owner the current playback (the programming panel's rule).
bool checkPriorities(int32_t channel)
{
    return channelClaims().claim(desk(), channel);
}

bool validChannel(int32_t channel)
{
    return channel >= 1 && channel <= desk().channelCount;
}

bool validStep(int32_t step)
{
    return step >= 0 && step <= seqfile::kMaxSteps;
}

// The highest step every per-step table holds.
int32_t stepTablesUpper(const frmPlayBackControl &p)
{
    return p.cuelist().upperStep();
}

} // namespace

void frmPlayBackControl::growStepTables(int32_t n)
{
    growingStepTables_ = true;
    int32_t size = n;
    reDimForStepCount(0, size);
    growingStepTables_ = false;
}

bool frmPlayBackControl::makeRoomForStep(int32_t step)
{
    if (!validStep(step))
        return false;
    const int32_t channels = desk().channelCount;
    if (step > stepTablesUpper(*this) || cuelist_.levelChannels() != channels
        || cuelist_.channels() != channels || engine_.channels() != channels)
        growStepTables(std::max(cuelist_.stepCount(), step) + 1);
    return step <= stepTablesUpper(*this) && cuelist_.levelChannels() == channels;
}

void frmPlayBackControl::setCurrentStep(int32_t step)
{
    transport::setCurrentStep(entry(), step);
}

void frmPlayBackControl::updateCurrentSceneValues()
{
    if (recordPlusLast)
        return;
    try {
        if (!makeRoomForStep(cuelist_.currentStep()))
            throw DeskError(QStringLiteral("step %1 lies outside the steps 0 to %2")
                                .arg(cuelist_.currentStep())
                                .arg(seqfile::kMaxSteps));
        engine_.takeLiveOutputIntoCurrentStep();
        setFadeTimesFromMainDesk(false);
    } catch (const std::exception &e) {
        frmPlayBackManager::instance().reportToOperator(
            QStringLiteral("Error Updateing Values, UpdateCurrentSceneValues:") + describeError(e));
    }
}

void frmPlayBackControl::setFadeTimesFromMainDesk(bool allSteps)
{
    playbacklevels::takePanelTimes(entry(), allSteps, playbacklevels::panelTimes());
}

void frmPlayBackControl::updateChaserValue(int32_t channel, int32_t step, int32_t value, int32_t playback)
{
    if (playback != myPlaybackNumber)
        return;
    // A channel or step outside the cuelist's range is refused before anything grows.
    if (!validChannel(channel) || !validStep(step))
        return;
    DeskState &d = desk();
    if (checkPriorities(channel)) {
        d.loneChannel[channel] = false;
        d.channelOwnerPlayback[channel] = static_cast<int16_t>(myPlaybackNumber);
        // A step beyond the tables makes the cuelist end at that step (it was the storage
        // that grew, not the cuelist by a step after it).
        if (step > stepTablesUpper(*this))
            cuelist_.setStepCount(step);
        if (!makeRoomForStep(step))
            return;
        cuelist_.setInSequence(channel, true);
        cuelist_.setLevel(channel, step, value);
        if (!theSequenceFilename.isEmpty()) {
            alteredPlayback = true;
            QString stored = theSequenceFilename;
            stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
            livePlaybackName = libParsePath::getPathPart(stored, 4);
        }
    }
    if (step > cuelist_.stepCount()) {
        cuelist_.setStepCount(step + 1);
        growStepTables(step + 2);
    }
}

int32_t frmPlayBackControl::sendChaserValue(int32_t channel, int32_t step, int32_t playback)
{
    if (playback != myPlaybackNumber)
        return 0;
    if (!validChannel(channel) || !validStep(step))
        return 0;
    const bool stored = step <= stepTablesUpper(*this) && channel <= cuelist_.levelChannels();
    const int32_t value = stored ? cuelist_.level(channel, step) : 0;
    if (step >= cuelist_.stepCount()) {
        cuelist_.setStepCount(step);
        growStepTables(step + 1);
    }
    return value;
}

} // namespace quill
