#pragma once

#include "engine/OutputClock.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;

namespace quill {

class MidiInput;
struct MidiMessage;

// The top bar: its command buttons, the Playback and Programming Mode switch with the view
// buttons, the clock, and the MIDI devices (the chosen input and the control wing's
// output). Its drawing of the status line and its playback tool strip come with the live
// masters.
class frmTop : public QWidget {
    Q_OBJECT
public:
    static frmTop &instance();
    frmTop();
    ~frmTop() override;

    // True while a control wing's output is open; never cleared during the run.
    bool QuillmoraControlWing = false;
    // "autogo" lights (onState) or darkens the wing's Auto GO key; other names do nothing.
    void switchWingButton(const QString &name, bool onState);

    // ---- command buttons ----
    // 0 close, 1 "Tools", 2 "New", 3 "Load", 4 "Save", 5 "Patch", 6 "3D", 7 "BackUp",
    // 8 "Settings", 9 "Help". Patch, 3D, BackUp and Help join with their windows.
    std::array<QPushButton *, 10> cmdTop {};
    void cmdTop_Click(int index);

    // ---- modes and views ----
    QPushButton *cmdPlaybackMode = nullptr;
    QPushButton *cmdProgramingMode = nullptr;
    // View button 0 is the fixed "View 1"; button i (1..10) names fixtureSlotName(i).
    std::array<QPushButton *, 11> cmdLayers {};
    // A view button is lit (kShownViewColour) while its view shows; the others keep the
    // default colour.
    static constexpr uint32_t kViewButtonColour = 0xC0C0C0;
    static constexpr uint32_t kShownViewColour = 0x404000;
    uint32_t viewButtonColour(int index) const;
    void setViewButtonColour(int index, uint32_t colour);
    // The captions of buttons 1.. again from the view names; in Programming Mode the named
    // ones show and the others hide.
    void refreshViewButtons();
    // Every button to the default colour, then buttons 1 and up captioned name lit; an
    // empty name leaves all at the default.
    void changeButtonColors(const QString &name);
    // The first lit button handled as a click: the layout shows that view again.
    void refreshCurrentLayer();
    // A click on view button index: the layout shows its view, the buttons follow.
    void cmdLayers_Click(int index);
    // True in Programming Mode, and in Playback Mode on a dual-view desk (the button desk
    // then has a monitor of its own).
    bool programingMode = false;
    // Whether the last switch was to Programming Mode.
    bool inProgrammingMode() const { return programmingShown_; }
    // More than one monitor and quillmora.ini [DualView] "Enabled" "True".
    static bool getDualMode();
    // Programming Mode: the button desk goes (unless it has a monitor of its own), the
    // control palette and the fixture layout come, the view buttons are rebuilt from the
    // layout's view names and the panel's dimmer follows the current playback.
    void cmdProgramingMode_Click();
    // Playback Mode: the button desk comes, the views, the control palette and the fixture
    // layout go.
    void cmdPlaybackMode_Click();
    // Applies the desk's look: the windows of the mode in force are shown again and the
    // user mode's switched controls set on this bar.
    void switchSoftwareMode();

    // ---- clock ----
    QLabel *lblTime = nullptr;
    // In Playback Mode shows the time of day as "HH:MM AMPM", changed only when the minute
    // changed; hidden in Programming Mode. Every 26th output tick calls it.
    void showTime();

    // ---- MIDI ----
    // The input chosen under quillmora.ini [Midi Input Device] "Device Name" (the control
    // wing's "Quillmora Control Wing" when the name is empty or "Disable MIDI Input") and
    // the wing's output when one is attached. With no input to choose it says "Please
    // select an Input Device"; "Disable MIDI Input" opens no input.
    void initMidi();
    void closeMIDI();
    // The name of the open input, empty when none is open.
    QString midiInputName() const;
    // The last message from the input, decoded: the note (first data byte), the velocity
    // (second data byte) and the channel (status - 143: Note On on MIDI channel n is n,
    // Control Change 32 + n, Note Off n - 16). Set on the GUI thread.
    QString note;
    QString velocity;
    QString channel;
    int32_t midiMessagesReceived = 0;
    // After a device arrives the MIDI devices are opened again, once the interface search
    // of the arrival has run.
    void followDeviceArrival();

    inline static const QString kControlWing = QStringLiteral("Quillmora Control Wing");
    inline static const QString kDisableMidiInput = QStringLiteral("Disable MIDI Input");
    inline static const QString kSelectInputDevice = QStringLiteral("Please select an Input Device");

signals:
    void midiMessage(int32_t status, int32_t data1, int32_t data2);

private:
    void receive(const MidiMessage &m);
    void colourModeButtons(bool programming);
    static void showWindowsNamed(const QString &name, bool show);

    std::unique_ptr<MidiInput> midiIn_;
    bool ownsOutput_ = false; // the installed MIDI output is the wing's, opened here
    bool programmingShown_ = false;
    bool arrivalFollowed_ = false;
    int shownMinute_ = -1; // minute of the day shown on lblTime
    // The clock shows the time on the output clock's slow chores (every 26th tick). Last
    // member: the clock stops calling before anything else of the bar goes.
    ClockChore<frmTop> showTimeChore_ {
        outputClock(), OutputClock::Stage::SlowChores, *this, &frmTop::showTime};
};

// The desk's MIDI engine: the input devices and what the playbacks send to the wing.
namespace MIDIEngine {
// The MIDI input device names in the system's order; a device that cannot be queried
// throws DeskError.
QStringList getMidiInDevices();
// One Note Off (status 128 + channel) while the control wing is in use; otherwise nothing.
void sendWingNoteOff(int32_t channel, int32_t note, int32_t velocity);
} // namespace MIDIEngine

} // namespace quill
