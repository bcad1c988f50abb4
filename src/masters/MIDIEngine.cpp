#include "masters/MIDIEngine.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "desk/frmAssignKeyboardShortcut.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "masters/frmTop.h"
#include "masters/model/MidiTimeCode.h"
#include "palettes/frmPalettes.h"
#include "platform/model/Clock.h"
#include "platform/model/MidiOutput.h"
#include "programming/Main.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>
#include <vector>

namespace quill {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A GO waiting for its 10 ms: the message as it came, decoded only when it goes.
struct ArmedGo {
    MidiMessage message;
    SteadyClock::time_point due;
};

// The armed GOs, oldest first, in a ring made once.
class ArmedGos {
public:
    ArmedGos()
        : ring_(size_t(MIDIEngine::kMaxPendingGo))
    {
    }
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == ring_.size(); }
    size_t size() const { return count_; }
    const ArmedGo &front() const { return ring_[head_]; }
    void push(const ArmedGo &go)
    {
        ring_[(head_ + count_) % ring_.size()] = go;
        ++count_;
    }
    ArmedGo pop()
    {
        const ArmedGo go = ring_[head_];
        head_ = (head_ + 1) % ring_.size();
        --count_;
        return go;
    }
    void clear() { head_ = count_ = 0; }

private:
    std::vector<ArmedGo> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
};

// All of it on the GUI thread.
struct EngineState {
    MidiMessage last;
    ArmedGos pendingGo;
    QPointer<QLabel> timeCodeLabel;
    MidiTimeCodeDecoder timeCode;
    bool problemShown = false;
    int64_t problemShownAt = 0; // Clock::elapsedMs
    int problemsHeld = 0;
    int64_t dropsHeld = 0;
};

EngineState &state()
{
    static EngineState s;
    return s;
}

void deliverDueGos();

// The engine's timers, made on first use on the GUI thread. Never destroyed: at the
// program's exit they would go after the application object whose event loop runs them.
QTimer *goTimer_ = nullptr;
QTimer *heldDropsTimer_ = nullptr;

QTimer &singleShotTimer(QTimer *&timer, void (*call)())
{
    if (!timer) {
        timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, call);
    }
    return *timer;
}

QTimer &goTimer()
{
    return singleShotTimer(goTimer_, &deliverDueGos);
}

QTimer &heldDropsTimer()
{
    return singleShotTimer(heldDropsTimer_, &MIDIEngine::reportHeldDrops);
}

constexpr int kGoDelayMs = 10;
constexpr int64_t kProblemGapMs = 1000;

QString describe(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DeskError &e) {
        return e.description();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// One receiver of the chain; a failure is told on the status line and counts as not taken,
// so one broken receiver never silences the ones after it.
template<class F> bool offer(const char *context, F &&receiver)
{
    try {
        return receiver();
    } catch (...) {
        MIDIEngine::reportProblem(QLatin1String(context) + describe(std::current_exception()));
        return false;
    }
}

} // namespace

QStringList MIDIEngine::getMidiInDevices()
{
    return midiDevices().inputNames();
}

QStringList MIDIEngine::getMidiOutDevices()
{
    return midiDevices().outputNames();
}

uint32_t MIDIEngine::packShortMessage(int16_t data2, int16_t data1, int16_t status)
{
    return uint32_t(uint16_t(data2)) * 65536u + uint32_t(uint16_t(data1)) * 256u + uint32_t(uint16_t(status));
}

void MIDIEngine::setLastMessage(const MidiMessage &message)
{
    state().last = message;
}

const MidiMessage &MIDIEngine::lastMessage()
{
    return state().last;
}

void MIDIEngine::dispatchMidiNote()
{
    frmTop &top = frmTop::instance();
    // Copies: a receiver that reopens MIDI must not change what the later receivers are
    // offered; the assignment dialog alone may rewrite the channel for them.
    QString note = top.note;
    QString channel = top.channel;
    QString velocity = top.velocity;
    const MidiMessage received = state().last;

    if (frmAssignKeyboardShortcut *dialog = frmAssignKeyboardShortcut::loaded();
        dialog && dialog->isVisible())
        offer("Error in the shortcut assignment's MIDI: ", [&] {
            dialog->recieveMidi(note, channel, velocity);
            return false;
        });
    // The wing's desk roles come in addition to the chain, never in place of it.
    if (top.QuillmoraControlWing)
        offer("Error in the desk's control wing: ",
            [&] { return frmSequenceShortcuts::instance().recieveMidiForWing(note, channel, velocity); });

    [&] {
        if (frmPalettes *palette = frmPalettes::loaded())
            if (offer("Error in the control palette's MIDI: ",
                    [&] { return palette->recieveMidiNote(channel, note, velocity); }))
                return;
        if (offer("Error in the desk's MIDI shortcuts: ",
                [&] { return frmSequenceShortcuts::instance().recieveMidiNote(note, channel, velocity); }))
            return;
        if (offer("Error Recieveing MIDI Note:",
                [&] { return frmPageSubmasters::instance().recieveMidiNote(note, channel, velocity); }))
            return;
        if (offer("Error in the programming panel's MIDI: ",
                [&] { return Main::instance().recieveMidiNote(note, channel, velocity); }))
            return;
        offer("Error in the top bar's MIDI: ", [&] { return top.recieveMidiNote(channel, note, velocity); });
    }();

    // The wing's own key comes back to it as it was sent, so its LED follows the key: lit
    // with the key's velocity while held, dark on its release with velocity 0.
    const auto n = basic::val(note);
    if (top.QuillmoraControlWing && basic::val(channel) == 1 && n > 32 && n < 96)
        midiOutput().sendShortMessage(received.status, received.data1, received.data2);
}

namespace {

void deliverGo(const MidiMessage &m)
{
    const QString note = QString::number(m.data1);
    const QString channel = QString::number(int(m.status) - 143);
    const QString velocity = QString::number(m.data2);
    offer("Error in the group GO from MIDI: ",
        [&] { return frmPageSubmasters::instance().recieveMidiGO(note, channel, velocity); });
}

void armGoTimerForOldest()
{
    const ArmedGos &pending = state().pendingGo;
    if (pending.empty())
        return;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(pending.front().due - SteadyClock::now());
    goTimer().start(std::max<std::chrono::milliseconds>(left, std::chrono::milliseconds(0)));
}

void deliverDueGos()
{
    // A GO may run an event loop (a dialog) in which more are armed and delivered: the ring
    // is looked at afresh for each one.
    ArmedGos &pending = state().pendingGo;
    while (!pending.empty() && pending.front().due <= SteadyClock::now())
        deliverGo(pending.pop().message);
    armGoTimerForOldest();
}

} // namespace

void MIDIEngine::armGoTimer()
{
    ArmedGos &pending = state().pendingGo;
    // A loop: the GO may run an event loop (a dialog) in which more are armed.
    while (pending.full())
        deliverGo(pending.pop().message);
    pending.push({state().last, SteadyClock::now() + std::chrono::milliseconds(kGoDelayMs)});
    if (!goTimer().isActive())
        armGoTimerForOldest();
}

void MIDIEngine::midiGoTimerProc()
{
    ArmedGos &pending = state().pendingGo;
    if (pending.empty())
        return;
    deliverGo(pending.pop().message);
}

int MIDIEngine::pendingGoCount()
{
    return static_cast<int>(state().pendingGo.size());
}

bool MIDIEngine::filterRepeatedNote(const QString &value)
{
    DeskState &d = desk();
    const auto key = static_cast<int32_t>(basic::val(value));
    const bool act = key == d.repeatFilterLast && d.repeatFilterCount > 1;
    d.repeatFilterLast = key;
    if (act) {
        d.repeatFilterCount = 0;
        return false;
    }
    ++d.repeatFilterCount;
    return true;
}

void MIDIEngine::sendWingNoteOn(int32_t channel, int32_t note, int32_t velocity)
{
    if (!frmTop::instance().QuillmoraControlWing)
        return;
    if (note < 0 || note > 127)
        return;
    midiOutput().sendShortMessage(static_cast<uint8_t>(0x90 + (channel & 0x0F)), static_cast<uint8_t>(note),
        static_cast<uint8_t>(std::clamp(velocity, 0, 127)));
}

void MIDIEngine::sendWingNoteOff(int32_t channel, int32_t note, int32_t velocity)
{
    if (!frmTop::instance().QuillmoraControlWing)
        return;
    if (note < 0 || note > 127)
        return;
    midiOutput().sendShortMessage(static_cast<uint8_t>(0x80 + (channel & 0x0F)), static_cast<uint8_t>(note),
        static_cast<uint8_t>(std::clamp(velocity, 0, 127)));
}

MidiTimeCodeDecoder &MIDIEngine::timeCodeDecoder()
{
    return state().timeCode;
}

void MIDIEngine::decodeQuarterFrame(const MidiMessage &message)
{
    state().timeCode.decodeQuarterFrame(message.data1);
}

void MIDIEngine::showTimeCode()
{
    if (QLabel *label = state().timeCodeLabel)
        label->setText(state().timeCode.timeText());
}

void MIDIEngine::setTimeCodeLabel(QLabel *label)
{
    state().timeCodeLabel = label;
}

QLabel *MIDIEngine::timeCodeLabel()
{
    return state().timeCodeLabel;
}

void MIDIEngine::reportProblem(const QString &text)
{
    EngineState &s = state();
    const int64_t now = clock().elapsedMs();
    if (s.problemShown && now - s.problemShownAt < kProblemGapMs) {
        ++s.problemsHeld;
        return;
    }
    QString line = text;
    if (s.problemsHeld > 0)
        line += QStringLiteral(" (and %1 more)").arg(s.problemsHeld);
    s.problemShown = true;
    s.problemShownAt = now;
    s.problemsHeld = 0;
    miscGlobalFunctions::showStatusRemark(kStatusTopic, line);
}

void MIDIEngine::clearProblem()
{
    EngineState &s = state();
    s.problemShown = false;
    s.problemsHeld = 0;
    miscGlobalFunctions::showStatusRemark(kStatusTopic, QString());
}

void MIDIEngine::reportDroppedMessages(int64_t count)
{
    if (count <= 0)
        return;
    state().dropsHeld += count;
    reportHeldDrops();
}

void MIDIEngine::reportHeldDrops()
{
    EngineState &s = state();
    if (s.dropsHeld == 0)
        return;
    const int64_t since = clock().elapsedMs() - s.problemShownAt;
    if (s.problemShown && since < kProblemGapMs) {
        // Added up until the second is over, then told in one line.
        if (!heldDropsTimer().isActive())
            heldDropsTimer().start(int(kProblemGapMs - since));
        return;
    }
    const int64_t n = std::exchange(s.dropsHeld, 0);
    reportProblem(n == 1 ? QStringLiteral("MIDI input overflow: 1 message dropped")
                         : QStringLiteral("MIDI input overflow: %1 messages dropped").arg(n));
}

void MIDIEngine::forgetPending()
{
    EngineState &s = state();
    s.pendingGo.clear();
    s.problemShown = false;
    s.problemsHeld = 0;
    s.dropsHeld = 0;
    for (QTimer *timer : {goTimer_, heldDropsTimer_})
        if (timer)
            timer->stop();
}

} // namespace quill
