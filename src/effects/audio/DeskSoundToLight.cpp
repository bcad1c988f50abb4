/*
 * Passes each output of the sound input straight on to its receiver and stores nothing of it. The
 * two members set from outside may still be empty, in which case the spectrum or the scheduler's
 * beat is simply dropped.
 */
#include "effects/audio/DeskSoundToLight.h"

#include "desk/DeskBottomTools.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/audio/model/SoundToMatrixRunner.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"

namespace quill {

namespace {

constexpr int32_t kDeskLampLit = 16711680;
constexpr int32_t kDeskLampOut = 16512;

} // namespace

void DeskSoundToLight::sendAudioDataToPlaybacks(const std::vector<float> &spectrum)
{
    if (matrices)
        matrices->takeBlock(spectrum);
}

void DeskSoundToLight::setFadeTime(int32_t bpm)
{
    frmPlayBackManager::instance().setFadeTime(bpm);
}

void DeskSoundToLight::beat()
{
    // Calling an empty std::function throws, hence the test; the desk gets the beat either way,
    // after the scheduler.
    if (schedulerBeat)
        schedulerBeat();
    frmSequenceShortcuts::instance().recieveBeat();
}

void DeskSoundToLight::showTapLamp(bool lit, const QString &caption)
{
    ButtonPlus *tap = frmSequenceShortcuts::instance().deskLayout->bottomTools->cmdTap;
    if (!tap)
        return;
    tap->setThemeColor(lit ? kDeskLampLit : kDeskLampOut);
    tap->setText(caption);
}

} // namespace quill
