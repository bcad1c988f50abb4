#include "show/Shutdown.h"

#include "core/DeskError.h"
#include "core/IniWriteBehind.h"
#include "core/miscGlobalFunctions.h"
#include "desk/frmSequenceShortcuts.h"
#include "platform/model/DialogService.h"
#include "platform/model/PowerControl.h"
#include "show/UserModes.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace quill::shutdown {
namespace {

void call(const std::function<void()> &f)
{
    if (f)
        f();
}

// Asks one save question; Yes runs the save and clears the flag only when it succeeded.
// False when the close must stop here (Cancel, or a save that did not succeed).
bool askToSave(bool &flag, const QString &text, const QString &title, const std::function<bool()> &save)
{
    switch (dialogs().messageBox(text, MsgButtons::YesNoCancel, title, MsgIcon::Question)) {
    case DialogAnswer::Yes:
        if (!save || !save())
            return false;
        flag = false;
        return true;
    case DialogAnswer::No:
        flag = false; // dropped on purpose
        return true;
    default:
        return false;
    }
}

std::function<void()> &programEnd()
{
    static std::function<void()> end;
    return end;
}

} // namespace

void stopDeskWebRemote()
{
    frmSequenceShortcuts::instance().StopServer();
}

void setProgramEnd(std::function<void()> end)
{
    programEnd() = std::move(end);
}

void endProgram()
{
    if (programEnd())
        programEnd()();
    else
        // Not quit(): that first asks every window to close, and the main window's close is
        // itself a road into this close, so the questions came again and the end was refused.
        QCoreApplication::exit(0);
}

Outcome closeProgram(const Request &request, DeskFlags flags, const Actions &actions, const QString &iniPath)
{
    // A second close request while this one waits on its questions (the window's close
    // button pressed again, the top bar's close) must not put them again on top of them.
    // The system's end does not wait for those answers: it ends the loops they wait in.
    static bool closing = false;
    if (closing && !request.fromTheSystem)
        return Outcome::Cancelled;
    const bool wasClosing = closing;
    closing = true;
    const auto reset = qScopeGuard([wasClosing] { closing = wasClosing; });
    try {
        // Written behind: the output goes on while the questions wait, and a close the
        // operator takes back must not have held it for a synced write.
        miscGlobalFunctions::writeIniStringBehind(iniPath, QStringLiteral("Interface"), QStringLiteral("On"),
            flags.dmxDongle ? QStringLiteral("7") : QStringLiteral("0"));

        if (flags.userMode != userModes::kProgrammerUser) {
            flags.showChanged = false;
            flags.sequenceCreated = false;
        }

        // Each question stands for its own work: saving or dropping the show does not
        // answer for the sequence, and a Cancel ends the close before the next question.
        const bool ask = request.click && !request.fromTheSystem;
        bool goOn = true;
        if (flags.showChanged && ask)
            goOn = askToSave(flags.showChanged, kShowQuestion, kShowQuestionTitle, actions.saveShow);
        if (goOn && flags.sequenceCreated && ask) {
            const int32_t playback = flags.currentPlayback;
            goOn = askToSave(flags.sequenceCreated, kSequenceQuestion, kSequenceQuestionTitle,
                [&actions, playback] { return actions.saveSequence && actions.saveSequence(playback); });
        }

        call(actions.savePanelPosition);

        if (!request.fromTheSystem) {
            if (!goOn || flags.showChanged || flags.sequenceCreated)
                return Outcome::Cancelled;

            if (!request.startNew.isEmpty())
                showMessage(kUpdateNotStarted + request.startNew);

            if (dialogs().messageBox(kQuitQuestion, MsgButtons::YesNo, {}, MsgIcon::Question)
                != DialogAnswer::Yes)
                return Outcome::Declined;
        }

        call(actions.stopPlaybacks);
        if (flags.artNetEnabled)
            call(actions.stopArtNet);
        call(actions.closeInterfaces);
        call(actions.stopWebRemote);
        // The last levels written behind land before the program goes.
        iniWriteBehind().flushAll();
        // Only a desk that is the whole console switches its computer off with it.
        if (flags.oneConsole && !request.fromTheSystem)
            powerControl().powerOff();
        call(actions.endProgram);
        return Outcome::Ended;
    } catch (const DeskError &e) {
        showMessage(e.description());
    } catch (const std::exception &e) {
        showMessage(QString::fromLocal8Bit(e.what()));
    }
    return Outcome::Failed;
}

} // namespace quill::shutdown
