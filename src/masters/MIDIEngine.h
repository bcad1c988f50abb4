#pragma once

#include "platform/model/MidiDevices.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QLabel;

namespace quill {

class MidiTimeCodeDecoder;

// The desk's MIDI engine, on the GUI thread: the device lists, the chain of receivers each
// message from the input goes along, the group submasters' GO 10 ms after a message, the
// control wing's LEDs and echo, the repeat filter of the wing's encoder keys and the MIDI
// time code. The driver's thread never runs any of it: the input's hand-off queues the
// messages to the GUI thread in order, bounded whatever the rate (platform/model/MidiHandOff.h),
// and the top bar decodes each there (frmTop::receive) before it calls in here.
namespace MIDIEngine {

// The MIDI input and output port names in the system's order; a port that cannot be queried
// throws DeskError.
QStringList getMidiInDevices();
QStringList getMidiOutDevices();

// A short message packed as the desk stores it: status + data1 x 256 + data2 x 65,536.
uint32_t packShortMessage(int16_t data2, int16_t data1, int16_t status);

// The last message the top bar decoded, exactly as it arrived (the wing's echo sends it back).
void setLastMessage(const MidiMessage &message);
const MidiMessage &lastMessage();

// Offers the message the top bar decoded (frmTop.note, channel, velocity) to the receivers:
// the assignment dialog while it is visible (it may rewrite the channel the others see), the
// desk's wing keys while a control wing is in use, then in turn until one takes it the
// control palette, the desk's MIDI bindings, the group submasters, the programming panel and
// the top bar. With the wing, a channel-1 note 33..95 is then echoed back to it as received,
// taken or not, so the key's LED follows the key. A receiver that fails is reported on the
// status line and the chain goes on with the next one.
void dispatchMidiNote();

// Arms the group submasters' GO for the message just decoded: 10 ms later
// frmPageSubmasters.recieveMidiGO gets that message. Each message keeps its own copy, so a
// press and a release within 10 ms give one GO for the press and nothing for the release.
// One timer serves every armed GO, set for the oldest; at most kMaxPendingGo wait, and one
// more makes the oldest go at once, so a flood of messages costs neither a timer each nor
// memory without end.
void armGoTimer();
constexpr int kMaxPendingGo = 4096;
// The oldest armed message goes to the group submasters' GO. Tests call it by hand in place
// of waiting.
void midiGoTimerProc();
int pendingGoCount();

// The repeat filter of the wing's encoder keys: false (act) when value, as a number, is the
// value of the call before and the counter is above 1, which starts the counter again;
// otherwise true (hold back) and the counter goes up. A run of one key acts on every third
// call. value is a decimal text.
bool filterRepeatedNote(const QString &value);

// One Note On (status 144 + channel) or Note Off (status 128 + channel) while the control
// wing is in use; otherwise nothing. A note outside 0..127 is not sent, and the velocity is
// kept within 0..127: a data byte never has its top bit set.
void sendWingNoteOn(int32_t channel, int32_t note, int32_t velocity);
void sendWingNoteOff(int32_t channel, int32_t note, int32_t velocity);

// MIDI time code: one quarter frame (status 0xF1) into the decoder, then the time shown on
// the time-code label.
MidiTimeCodeDecoder &timeCodeDecoder();
void decodeQuarterFrame(const MidiMessage &message);
void showTimeCode();
// Where the time code is shown: the top bar's hidden label, or the scheduler's while it uses
// time code; null shows it nowhere.
void setTimeCodeLabel(QLabel *label);
QLabel *timeCodeLabel();

// A problem on a MIDI path, said in one line on the status line and never as a box: a fader
// sends dozens of messages a second, and a box per message would bury the desk. Within a
// second of a shown line further lines are held back and counted into the next. The line
// stands beside the show's line (the status line's "MIDI" remark) until clearProblem.
inline const QString kStatusTopic = QStringLiteral("MIDI");
void reportProblem(const QString &text);
// The MIDI input dropped count messages in a flood. Told as "MIDI input overflow: N messages
// dropped" along the same path: the drops of a held-back second are added up and told once
// it is over, by a timer.
void reportDroppedMessages(int64_t count);
// The timer's call: the drops held back, if the second is over. Tests call it by hand.
void reportHeldDrops();
// MIDI is opened afresh: the problem said before goes from the status line, and the next is
// said at once.
void clearProblem();

// The top bar goes (a desk reset, the program's end): armed GOs, held-back problems and drops
// go too.
void forgetPending();

} // namespace MIDIEngine
} // namespace quill
