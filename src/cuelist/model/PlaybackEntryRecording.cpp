/*
 * Records the desk's present output into a playback's cuelist, over the current step or into the
 * following one, and also sizes the step tables and sets step commands. Recording runs through one
 * helper that settles the step, makes room for it, copies the panel times and the levels of the
 * owned channels, and then informs the views. An added scene advances before its levels are
 * stored, a plain one afterwards. When the step limit stops a recording, the operator is told and
 * false is returned.
 */
#include "cuelist/model/PlaybackEntryRecording.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/model/PlaybackEntryScenes.h"
#include "cuelist/model/PlaybackLevels.h"
#include "cuelist/model/PlaybackTransportOps.h"
#include "cuelist/model/SequenceFile.h"
#include "cuelist/model/SequencePanel.h"
#include "engine/model/OutputClock.h"

#include <QFileInfo>

namespace quill::playbackentry {

namespace {

using Entry = PlaybackSet::Entry;

// The step advance with its neighbours: by the window while one shows the playback.
void advance(Entry &p, int32_t keepLevels)
{
    if (p.transportView)
        p.transportView->advanceStep(keepLevels);
    else
        transport::advanceStep(p, keepLevels);
}

// sizing: the tables are being sized for an empty cuelist, whose recorded output makes
// no step of it.
bool record(Entry &p, bool addScene, bool sizing)
{
    DeskState &d = desk();
    Cuelist &cuelist = p.cuelist;
    PlaybackEngine &engine = p.engine;
    // Refused before any recording state is set, so nothing has to be undone. Only the last step
    // matters here: from an earlier one, adding a scene moves on to a step that already exists and
    // needs no new count.
    if (addScene && cuelist.currentStep() >= cuelist.stepCount()
        && cuelist.stepCount() >= seqfile::kMaxSteps) {
        outputClock().reportToOperator(
            QStringLiteral("No step can be added: a cuelist holds at most %1 steps").arg(seqfile::kMaxSteps));
        return false;
    }
    if (addScene) {
        engine.beginSceneRecording();
        d.sequenceCreated = true;
        p.recordPlusLast = true;
    }
    // Step 0 means that no step is selected yet, so a plain recording starts at step 1 and takes
    // that step's trigger.
    if (!addScene && cuelist.currentStep() == 0) {
        cuelist.setCurrentStep(1);
        PlaybackSet::takeTrigger(p, 1);
    }
    // Recorded over a cuelist without steps, the scene becomes its first: counted, it is
    // shown in the grid, played, and kept by a save, and a Rec+ after it adds the second.
    if (!addScene && !sizing && cuelist.stepCount() == 0 && cuelist.currentStep() == 1) {
        cuelist.setStepCount(1);
        sequencePanel().sizeStepTables();
    }
    if (addScene) {
        // From step 2 of 4 the recording goes over step 3 and the count stays. From step 4 of 4
        // the count becomes 5 and the tables are asked for 6. This has to precede the advance,
        // which needs the new step to exist.
        if (cuelist.currentStep() >= cuelist.stepCount()) {
            cuelist.setStepCount(cuelist.stepCount() + 1);
            growStepTables(p, cuelist.stepCount() + 1);
            sequencePanel().sizeStepTables();
        }
        engine.beginSceneRecording();
        advance(p, 1);
    }
    // Checked after the advance, since only now is the step to be written known. A failure here
    // has to end the scene recording begun above.
    if (!makeRoomForStep(p, cuelist.currentStep())) {
        outputClock().reportToOperator(
            QStringLiteral("Step %1 cannot be recorded: a cuelist holds the steps 0 to %2")
                .arg(cuelist.currentStep())
                .arg(seqfile::kMaxSteps));
        engine.endSceneRecording();
        return false;
    }
    playbacklevels::takePanelTimes(p, false, playbacklevels::panelTimes());
    const auto me = static_cast<int16_t>(p.number);
    // Only channels this playback owns are copied; for the others the step keeps the levels it
    // had.
    for (int32_t c = 1; c <= d.channelCount; ++c)
        if (d.channelOwnerPlayback[c] == me)
            cuelist.setLevel(c, cuelist.currentStep(), d.dmxLevels[c]);
    // A name already given survives recording over the scene; only an unnamed step 3 becomes
    // "Scene 3".
    if (cuelist.sceneName(cuelist.currentStep()).isEmpty())
        cuelist.setSceneName(
            cuelist.currentStep(), QStringLiteral("Scene ") + QString::number(cuelist.currentStep()));
    if (!engine.recordingScene()) {
        transport::showOnPanel(p);
        if (p.sceneView)
            p.sceneView->sceneTaken();
    }
    if (cuelist.currentStep() < cuelist.stepCount())
        engine.endSceneRecording();
    if (!addScene)
        advance(p, 0);
    p.presets.myPlayback = p.number;
    // The first scene added to a playback shows it.
    if (!p.transportView && addScene && cuelist.stepCount() < 2)
        playbackTransportDesk().makeWindow(p);
    if (p.sceneView)
        p.sceneView->sceneRecorded(addScene);
    return true;
}

} // namespace

bool recordScene(Entry &p, bool addScene)
{
    return record(p, addScene, false);
}

// An empty result means that Rec+ may go ahead. The function changes nothing; the caller has to
// ask it before recording.
QString recordAndAddRefusal(const Entry &p)
{
    const Cuelist &cuelist = p.cuelist;
    if (!p.engine.running() || cuelist.stepCount() < 2)
        return {};
    const QString &file = p.sequenceFile;
    const QString name = file.isEmpty() ? QStringLiteral("Playback %1").arg(p.number)
                                        : QStringLiteral("\"%1\"").arg(QFileInfo(file).completeBaseName());
    // On its last scene Rec+ adds a scene: the chase has no scene after the last to name.
    const int32_t steps = cuelist.stepCount();
    // In a chase of 6 steps, being on step 3 gives "over scene 4", and being on step 6 gives "as a
    // new scene after scene 6".
    const QString where = cuelist.currentStep() >= steps
        ? QStringLiteral("as a new scene after scene %1").arg(steps)
        : QStringLiteral("over scene %1").arg(cuelist.currentStep() + 1);
    return QStringLiteral(
        "%1 is running its chase of %2 steps: Rec+ would record the fade between two scenes "
        "%3. Pause the playback first; Rec+ then records the look into the scene "
        "after the one shown, or adds it after the last.")
        .arg(name)
        .arg(steps)
        .arg(where);
}

// Raises the caller's number by 5, even when the tables cannot grow, but asks for growth by the
// number as it came in: 10 comes back as 15 while the tables are asked for 10. An empty cuelist
// then has the present output recorded at its current step without that being counted as a step.
void sizeForSteps(Entry &p, int32_t &n)
{
    n += 5;
    if (!growStepTables(p, n - 5))
        return;
    if (p.cuelist.stepCount() == 0)
        record(p, false, true);
}

void setStepCount(Entry &p, int32_t steps)
{
    // The count is set first because sizeForSteps looks at it: only a new count of 0 leads to the
    // recording for an empty cuelist. The 5 added there stays in the local copy and does not reach
    // the cuelist.
    p.cuelist.setStepCount(steps);
    sizeForSteps(p, steps);
}

void setStepCommand(Entry &p, const QString &command, int32_t step)
{
    Cuelist &cuelist = p.cuelist;
    const auto require = [&cuelist](int32_t s) {
        if (s < 0 || s > cuelist.upperStep())
            throw RangeError(QStringLiteral("Subscript out of range"));
    };
    if (step != 0) {
        // One step past the end is accepted: with 4 steps, a command for step 5 is stored if the
        // tables reach that far, and one for step 6 is ignored without an error. A negative step
        // passes this test and throws in the next line.
        if (step <= cuelist.stepCount() + 1) {
            require(step);
            cuelist.setCommand(step, command);
        }
    } else {
        // Step 0 stands for the current step. When there is none yet, a scene is added first so
        // that the command has a step to belong to.
        if (cuelist.currentStep() == 0)
            record(p, true, false);
        require(cuelist.currentStep());
        cuelist.setCommand(cuelist.currentStep(), command);
    }
    // Reached even when the step was ignored, but not after a throw.
    desk().currentPlayback = p.number;
}

} // namespace quill::playbackentry
