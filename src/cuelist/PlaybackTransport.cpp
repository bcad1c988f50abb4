/*
 * Runs the playback window's record buttons, output clearing, shortcut marking, trigger choice and
 * release. Most methods hand the work to the engine, the transport pane or functions on the
 * playback's entry. A refused recording or an exception while clearing becomes a report to the
 * operator.
 */
#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/PlaybackEntryRelease.h"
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
        // If this throws, the dimmer reset below is skipped and the dimmer stays where it was.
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
    // With a program folder of 8 characters the prefix is 19 long, so a 24-character filename
    // keeps its last 5.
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
    // Type 1 selects option 0 and type 0 option 1; a type outside 0 to 2 changes nothing.
    if (option < 0)
        return;
    // Checking the button in code emits toggled, which stores triggerOption, but not clicked. The
    // handler is therefore called by hand, and afterwards, because it derives autoAdvance from
    // triggerOption.
    transport->optMode[size_t(option)]->setChecked(true);
    transport->optMode_Click(option);
}

void frmPlayBackControl::clearsequence()
{
    playbackentry::releaseSequence(entry());
}

void frmPlayBackControl::releaseMyChannels()
{
    playbackentry::releaseChannels(entry());
}

} // namespace quill
