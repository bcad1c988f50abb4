#pragma once

#include <QString>
#include <functional>

namespace quill::shutdown {

inline const QString kShowQuestion = QStringLiteral("Changes were made, Do you want to save changes");
inline const QString kShowQuestionTitle = QStringLiteral("Save Show/Configuration File?");
inline const QString kSequenceQuestion
    = QStringLiteral("A Sequence was created, Do you want to save sequence?");
inline const QString kSequenceQuestionTitle = QStringLiteral("Save File?");
inline const QString kQuitQuestion
    = QStringLiteral("Are you sure you want to quit program and stop all running sequences");
// No downloaded setup program is ever started by the desk (there is no verified update
// download); the close then goes on as a normal one.
inline const QString kUpdateNotStarted = QStringLiteral(
    "The downloaded software update was not started. Please run it yourself after the program has closed: ");

// The button desk's web remote stops (frmSequenceShortcuts.StopServer).
void stopDeskWebRemote();

// What the close needs of the rest of the desk. Saves report whether they succeeded; a
// save that failed or was cancelled keeps its flag and stops the close.
struct Actions {
    std::function<bool()> saveShow; // Main.saveConfiguration without questions
    std::function<bool(int32_t playback)> saveSequence; // frmPlayBackManager.saveTheSequence
    std::function<void()> savePanelPosition;
    // The orderly end, in this order; each may be empty while its subsystem is missing.
    std::function<void()> stopPlaybacks;
    std::function<void()> stopArtNet; // only called while Art-Net is on
    std::function<void()> closeInterfaces;
    std::function<void()> stopWebRemote = &stopDeskWebRemote;
    std::function<void()> endProgram;
};

struct Request {
    bool click = true; // the save questions may be asked (every caller passes True)
    QString startNew; // a downloaded setup program, empty for a normal close
    // The computer's own end (its shutdown, the operator's logout, a kill): no one is
    // there to answer, and the computer goes whatever the desk says. Nothing is asked and
    // nothing the operator did not save is saved; the rest of the orderly end runs, so the
    // levels written behind and the live masters' settings are kept. The desk never
    // switches the computer off for it.
    bool fromTheSystem = false;
};

// The desk state the close reads and clears.
struct DeskFlags {
    QString userMode;
    bool &showChanged;
    bool &sequenceCreated;
    int32_t currentPlayback = 1;
    bool dmxDongle = false; // an interface is open
    bool artNetEnabled = false;
    bool oneConsole = false;
};

enum class Outcome {
    Ended, // the program was ended in order
    Cancelled, // a save question was cancelled, a save failed, or another close is asking already
    Declined, // No to the quit question
    Failed, // an error was reported
};

// The whole close: [Interface] "On", the save questions (only in "Programmer/User"), the
// panel's place, the quit question, and on Yes the orderly end; in one-console mode the
// computer is then switched off through the power interface. The system's end skips the
// questions and the switch-off, and runs even while an operator's close is asking.
Outcome closeProgram(const Request &request, DeskFlags flags, const Actions &actions, const QString &iniPath);

// How the process ends once the close is confirmed: the application's event loop is left.
// Tests put their own in; an empty one goes back to that.
void setProgramEnd(std::function<void()> end);
void endProgram();

} // namespace quill::shutdown
