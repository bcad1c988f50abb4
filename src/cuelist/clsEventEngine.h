#pragma once

#include "cuelist/model/PlaybackVerbs.h"

#include <QString>
#include <cstdint>
#include <set>
#include <utility>

namespace quill {

// What a step command reaches on the desk: the playbacks, the desk's page and the video
// window's players as the schedule reaches them too (PlaybackVerbs), and its own: a
// playback's load, start and step, the scheduler, a media file for the first player and
// the sound-to-matrix effect. The desk's own windows unless a test hands the executor
// another.
class StepCommandDesk : public virtual PlaybackVerbs {
public:
    virtual void playLoadedSequence(int16_t playback, bool fadeFrom, bool autoMode, bool fromStack) = 0;
    // The dimmer of the first playback with the number; false when none has it.
    virtual bool dimmerOf(int32_t playback, int32_t &dimmer) = 0;
    virtual void clkAddPlaybackControl(
        int32_t forceNumber, bool fromMain, bool makeVisible, bool livePlayback)
        = 0;
    virtual void loadSequenceInDoc(
        int32_t &doc, const QString &sequenceName, bool doNotFadeCurrent, bool crossFade, int32_t dimmer)
        = 0;
    virtual void fadeFromCurrent(int16_t playback, int32_t step) = 0;
    // Loads the schedule (an empty path asks for one), starts it and shows the scheduler.
    virtual void startSchedule(const QString &path) = 0;
    // The first player takes the file, to play when it is started.
    virtual void loadMedia(const QString &path) = 0;
    virtual void startAndLoadMedia(const QString &path, const QString &fromSequence) = 0;
    virtual void startAudioMatrix(
        const QString &matrixName, int32_t frontColor, int32_t backColor, int32_t eqType, int32_t playback)
        = 0;
    virtual void reportToOperator(const QString &text) = 0;
};

// The desk's own windows.
StepCommandDesk &deskStepCommands();

// Carries out the command of a cuelist step ("type,param1,param2,notes"): stop, start,
// pause or load another playback, jump the current playback to a step, start a schedule,
// load or play media, start a sound-to-matrix effect. Each playback owns one; a call
// stands alone, but for the refusals already said.
//
// Paths in commands come from sequence files, so they are taken only below the program
// folder: a relative path is looked for under the Sequences folder (where the show
// folders are) and then under the program folder itself; web addresses and paths that
// lead out of the program folder are refused with a message to the operator, once per
// playback and command text: a cuelist that loops passes the step again and again.
class clsEventEngine {
public:
    clsEventEngine();
    explicit clsEventEngine(StepCommandDesk &desk);

    // theplayback is the calling playback's number, fromSequence its loaded sequence file.
    // A command whose type field is empty or blank does nothing; a type field that is not
    // a number throws DeskError ("Type mismatch") for the step advance to report.
    void readAndExecuteEventString(
        const QString &theString, int32_t theplayback, const QString &fromSequence);

    // The executor's other members: buildEvent answers 0 and the three properties only
    // keep what is written into them; nothing on the desk uses them.
    int32_t buildEvent(const QString &) { return 0; }
    QString activeEventString;
    int32_t currentStepStatus = 0;
    int32_t eventType = 0;

private:
    StepCommandDesk *desk_;
    // (playback, command) of every refusal said so far.
    std::set<std::pair<int32_t, QString>> refusalsSaid_;
};

} // namespace quill
