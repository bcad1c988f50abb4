#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/PlaybackEntrySteps.h"
#include "cuelist/model/PlaybackSequenceSupport.h"
#include "desk/Shortcuts.h"
#include "desk/frmPageSubmasters.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <utility>

namespace quill {
namespace {

bool isMovementCentreAttribute(const QString &attribute)
{
    return attribute == QLatin1String("pan") || attribute == QLatin1String("tilt");
}

} // namespace

// ---- buttons ----

void frmPlayBackControl::cmdRecordScene_Click()
{
    recordScene(false);
}

void frmPlayBackControl::cmdRecordAndAddScene_Click()
{
    if (const QString why = recordAndAddRefusal(); !why.isEmpty()) {
        frmPlayBackManager::instance().reportToOperator(why);
        return;
    }
    recordScene(true);
}

// ---- playback blackout ----

void frmPlayBackControl::clearValues()
{
    try {
        engine_.restOwnedOutput();
        transport->changeDimmerValue(100);
    } catch (const std::exception &e) {
        frmPlayBackManager::instance().reportToOperator(QStringLiteral("clearValues: ") + describeError(e));
    }
}

void frmPlayBackControl::refreshPlaybackStatusOnShortcuts()
{
    if (theSequenceFilename.size() < 6)
        return;
    const qsizetype prefix = (programFolder() + QStringLiteral("\\Sequences\\")).size();
    const QString relative = theSequenceFilename.right(theSequenceFilename.size() - prefix);
    checkActivePlaybacks(relative);
    // The master shortcuts mark it too; a window not loaded yet marks at its load.
    if (Shortcuts::isLoaded())
        Shortcuts::instance().checkActivePlaybacks(relative);
}

// ---- trigger type, priority, release ----

void frmPlayBackControl::setTriggerType(int32_t type)
{
    PlaybackSet::takeTrigger(entry(), type);
}

void frmPlayBackControl::triggerTaken(int32_t type)
{
    // The option shown is the trigger taken, and clicking it once more changes nothing.
    const int32_t option = type == 1 ? 0 : type == 0 ? 1 : type == 2 ? 2 : -1;
    if (option < 0)
        return;
    transport->optMode[size_t(option)]->setChecked(true);
    transport->optMode_Click(option);
}

void frmPlayBackControl::clearsequence()
{
    clearLoadedSequence();
    transport->cmdClear_Click();
    // A released playback starts its next sequence at full.
    transport->changeDimmerValue(100);
    releaseMyChannels();
}

void frmPlayBackControl::releaseMyChannels()
{
    DeskState &d = desk();
    const int16_t me = static_cast<int16_t>(myPlaybackNumber);
    for (int32_t c = 1; c <= d.channelCount; ++c) {
        if (d.channelOwnerPlayback[c] != me)
            continue;
        // A channel the blackout made stand-alone is let go; one that was stand-alone
        // before the blackout stays with its own control.
        if (d.spotlightChannel[c] && d.playbackBlackoutFlag[c] && !cuelist_.spotlightBeforeBlackout(c))
            d.spotlightChannel[c] = false;
        if (!d.spotlightChannel[c]) {
            d.channelOwnerPlayback[c] = 0;
            cuelist_.setInSequence(c, false);
            d.dmxLevels[c] = isMovementCentreAttribute(std::as_const(d).channelAttribute[c]) ? 128 : 0;
        }
    }
    cuelist_.releaseUnmarkedChannels();
    iAmLivePlayback = false;
    alteredPlayback = false;
    livePlaybackName.clear();
    originalHeading = QStringLiteral("Playback : ") + QString::number(myPlaybackNumber);
}

} // namespace quill
