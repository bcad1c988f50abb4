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
    Main &panel = Main::instance();
    const auto box
        = [&panel](size_t i) { return static_cast<float>(basic::val(panel.txtfadeTime[i]->text())); };
    const float fadeUp = box(0);
    const float fadeDown = box(1);
    const float delayUp = box(2);
    const float delayDown = box(3);
    const float follow = box(4);
    const double next = basic::val(panel.txtfadeTime[5]->text());
    const bool setNext = next > -1 && engine_.timerStatus() == 0;
    const auto nextScene
        = static_cast<int32_t>(std::clamp(basic::roundHalfEven(next), double(INT32_MIN), double(INT32_MAX)));

    const int32_t upper = stepTablesUpper(*this);
    const int32_t first = allSteps ? 0 : cuelist_.currentStep();
    const int32_t last = allSteps ? cuelist_.stepCount() : cuelist_.currentStep();
    const auto writeTimes = [&](int32_t i) {
        cuelist_.setStoredFadeUpTime(i, fadeUp);
        cuelist_.setFadeUpTime(i, fadeUp);
        cuelist_.setStoredFadeDownTime(i, fadeDown);
        cuelist_.setFadeDownTime(i, fadeDown);
        cuelist_.setDelayUpTime(i, delayUp);
        cuelist_.setDelayDownTime(i, delayDown);
        cuelist_.setFollowTime(i, follow);
    };
    for (int32_t i = std::max(first, 0); i <= last; ++i) {
        if (i > cuelist_.stepCount() || i >= upper - 1)
            continue;
        writeTimes(i);
        if (setNext)
            cuelist_.setNextScene(i, nextScene);
        if (cuelist_.sceneName(i).isEmpty())
            cuelist_.setSceneName(i, QStringLiteral("Scene ") + QString::number(i));
        // A step being recorded as a new one gets the same times as the step it follows.
        if (engine_.recordingScene())
            writeTimes(i + 1);
    }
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
