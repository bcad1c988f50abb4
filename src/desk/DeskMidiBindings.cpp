// The desk's MIDI bindings: the MIDI engine offers each message here; the show's
// MIDIShortcuts.ini, read afresh for every message, says which button, page or group
// command of the current page it works.
#include "desk/DeskMidiBindings.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "desk/frmAssignKeyboardShortcut.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/ShortcutBindings.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/model/DialogService.h"

#include <QCheckBox>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <array>

namespace quill {
namespace {

// A message bound to a button clicks it in the stacking zone: the page's other buttons
// play on.
constexpr double kMidiClickY = 600;
// On a wing's channel 1 these notes, 48 to 83 in steps of 5, count as faders: recieveMidiNote
// moves them to channel 33 before it looks for a binding.
constexpr std::array<int, 8> kWingFaderNotes {48, 53, 58, 63, 68, 73, 78, 83};

// The comparison is exact, so a state spelled any other way counts as off. "multi on" is the text
// that DeskMultiButtons sets.
bool isRunning(const QString &state)
{
    return state == u"on" || state == u"multi on" || state == u"auto on" || state == u"timeline on";
}

int32_t number(const QString &text)
{
    // Numbers beyond a thousand million either way become 0, because casting a double that does
    // not fit int32_t is undefined. Fractions are cut towards zero.
    const double v = basic::val(text);
    return v > 1e9 || v < -1e9 ? 0 : int32_t(v);
}

} // namespace

DeskMidiBindings::DeskMidiBindings(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

void DeskMidiBindings::reportMidiError(const QString &text)
{
    // The text is kept after later messages succeed, so the same failure stays silent until a
    // different one has been shown in between.
    if (text == lastMidiError_)
        return;
    lastMidiError_ = text;
    showMessage(text);
}

// Settles the channel, looks the binding up, then offers its value to three takers in turn: the
// page's buttons, the playback of that button and the group commands. The result is true when a
// page or button was clicked or a group command took the message; setting a playback's level alone
// leaves it false.
bool DeskMidiBindings::recieveMidiNote(
    const QString &note, const QString &channelIn, const QString &velocityIn)
{
    bool result = false;
    try {
        QString channel
            = shortcutBindings::normaliseChannel(note, channelIn, velocityIn, desk_.wing->wingShiftHeld);
        int32_t velocity = number(velocityIn);
        const bool wing = frmSequenceShortcuts::controlWingEnabled();
        const int32_t n = number(note);
        if (wing && channel == u"1"
            && std::find(kWingFaderNotes.begin(), kWingFaderNotes.end(), n) != kWingFaderNotes.end()) {
            // The velocity becomes a plain on or off: note 53 on channel 1 with velocity 64 goes
            // on as channel 33 with 127. The key below is built afterwards, so the binding must be
            // stored under channel 33.
            channel = QStringLiteral("33");
            velocity = velocity > 0 ? 127 : 0;
        }
        const QString key = shortcutBindings::bindingKey(note, channel);
        const shortcutBindings::MidiLookup m
            = shortcutBindings::midiLookup(desk().currentShowName, desk_.currentPage, key);
        if (m.channel != channel)
            return false;
        // A binding without a value stands for a page. The page names count from 0 and the tabs
        // from 1, so pages[0] belongs to tab 1, and the loop stops at the shorter of the two
        // lists.
        if (m.value.isEmpty()) {
            if (m.pageName.isEmpty())
                return false;
            for (int32_t i = 1;
                 i <= int32_t(desk_.pages.size()) && i < int32_t(desk_.pageTabs->cmdPages.size()); ++i) {
                if (desk_.pages[size_t(i - 1)] == m.pageName) {
                    desk_.pageTabs->cmdPages_Click(i);
                    return true;
                }
            }
            return false;
        }
        const bool wingKey = wing && n <= 15;
        for (int32_t i = 1; i <= desk_.currentPageButtonCount; ++i) {
            if (desk_.buttonName(i) != m.value)
                continue;
            const bool running = isRunning(desk_.buttonState(i));
            // An ordinary key starts a stopped button above velocity 1 and stops a running one at
            // 0: 100 starts it, another 100 changes nothing, 0 stops it. A wing key clicks on each
            // press whatever the state, and with trigger "0" on its release as well.
            const bool click = wingKey ? (velocity > 1 || m.trigger == u"0")
                                       : ((velocity > 1 && !running) || (velocity == 0 && running));
            if (click) {
                desk_.buttonPress->cmdSequence_MouseUp(i, 1, 0, 0, kMidiClickY);
                result = true;
            } else {
                // A message that clicks nothing ends the count for a held button, so the timer
                // cannot go on with a hold that is over.
                desk_.buttonMoves->holdTicks_ = 0;
                desk_.buttonMoves->heldButton_ = 0;
                desk_.buttonMoves->buttonTimer->stop();
            }
            break;
        }
        // This is asked after the click, when the button may have gained or lost its playback.
        // Velocity 64 gives 50.39, so level 50. Wing keys leave the level as it is.
        const int32_t playback = desk_.returnPlaybackForButton(m.value);
        if (playback != 0 && !wingKey)
            frmPlayBackManager::instance().setDimmerValue(
                int32_t(basic::roundHalfEven(velocity * 100.0 / 127.0)), playback);
        if (runGroupCommand(m.value, velocity))
            result = true;
    } catch (const std::exception &e) {
        // A click made before the failure still counts, as result keeps its value.
        reportMidiError(QStringLiteral("Error Recieveing MIDI Command:") + describeError(e));
    }
    return result;
}

// Takes commands of the form "Sub,3": a name, a comma and a group number. Text without a comma is
// a plain button name and is refused.
bool DeskMidiBindings::runGroupCommand(const QString &command, int32_t velocity)
{
    const QString name = command.section(QLatin1Char(','), 0, 0);
    if (!command.contains(QLatin1Char(',')))
        return false;
    const int32_t g = number(command.section(QLatin1Char(','), 1, 1));
    // Adding 1 before scaling and taking 1 off afterwards keeps both ends exact: 0 gives 0.79,
    // rounded to 1, so 0; 127 gives 100.79, rounded to 101, so 100.
    const int32_t fader = int32_t(basic::roundHalfEven((velocity + 1) * 100.0 / 127.0)) - 1;
    // Gives null for a number outside the list, and for slot 0; the callers then move nothing but
    // still report the command as taken.
    const auto groupFader = [g]() -> Slider * {
        frmPageSubmasters &subs = frmPageSubmasters::instance();
        return g >= 1 && g < int32_t(subs.sldrGroupSubMaster.size()) ? subs.sldrGroupSubMaster[size_t(g)]
                                                                     : nullptr;
    };
    if (name == u"Sub") {
        if (Slider *s = groupFader())
            s->setValueTo(fader);
        return true;
    }
    if (name == u"GrandMMAASSTTEERR") {
        frmPageSubmasters::instance().sldrGrandMaster->setValueTo(fader);
        return true;
    }
    static const QSet<QString> rising {QStringLiteral("BumpP"), QStringLiteral("BlackOOUUTT"),
        QStringLiteral("GO"), QStringLiteral("Fwd"), QStringLiteral("Bwd")};
    if (!rising.contains(name))
        return false;
    // One level serves all these commands. At level 100 a value must reach 104 to act; 98 is
    // ignored and leaves the level alone, while 90 lowers it to 90, after which 94 acts.
    if (velocity <= midiCommandLevel + 3) {
        if (velocity < midiCommandLevel - 3)
            midiCommandLevel = velocity;
        return false;
    }
    if (name == u"BumpP") {
        if (Slider *s = groupFader())
            s->setValueTo(fader);
        return true;
    }
    frmPageSubmasters &subs = frmPageSubmasters::instance();
    if (name == u"BlackOOUUTT") {
        subs.cmdBlackOut_Click();
    } else if (name == u"GO") {
        subs.cmdGo_MouseDown(g, 1);
    } else if (name == u"Fwd") {
        // Raising the level before the step keeps a steady or slightly wavering value from
        // stepping again. Press and release are sent together as one whole click.
        midiCommandLevel = velocity;
        subs.cmdNextSequence_MouseDown(g, 1);
        subs.cmdNextSequence_MouseUp(g, 1);
    } else {
        midiCommandLevel = velocity;
        subs.CmdPreviousSequence_MouseDown(g, 1);
        subs.CmdPreviousSequence_MouseUp(g, 1);
    }
    return true;
}

void DeskMidiBindings::midiAssign(
    const QString &presentShortcut, const QString &name, const QString &channel, const QString &note)
{
    try {
        QString present = presentShortcut;
        // With the control wing on, the shortcut stored for the button replaces the one the caller
        // passed.
        if (frmSequenceShortcuts::controlWingEnabled())
            present = desk_.getMyKeyboardShortcut(0, name);
        const frmAssignKeyboardShortcut *dialog = frmAssignKeyboardShortcut::loaded();
        // Without a loaded assignment dialog the binding is stored as latching.
        const bool latch = !dialog || dialog->latchChecked();
        shortcutBindings::midiAssign(
            desk().currentShowName, desk_.currentPage, present, name, channel, note, latch);
        // An empty name bound the page itself, so the page buttons are loaded again; otherwise the
        // current page's data is enough.
        if (name.isEmpty())
            desk_.loadPageButtons();
        else
            desk_.getPageDataForCurrentPage();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in midiAssign:") + describeError(e));
    }
}

void DeskMidiBindings::deleteOldMidiAssignment(
    const QString &note, const QString &channel, bool wholeSections)
{
    // Errors are not caught here, unlike in midiAssign, so they reach the caller.
    shortcutBindings::deleteOldMidiAssignment(
        desk().currentShowName, desk_.currentPage, desk_.lastButtonName, note, channel, wholeSections);
}

QString DeskMidiBindings::returnIfMidiIsAssigned(const QString &bindingKey)
{
    try {
        return shortcutBindings::returnIfMidiIsAssigned(
            desk().currentShowName, desk_.currentPage, bindingKey);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Returning Midi Shortcut") + describeError(e));
        // After a failure the caller gets an empty string, once the message has been shown.
        return QString();
    }
}

} // namespace quill
