#pragma once

#include "core/DisplayRefresh.h"
#include "engine/model/OutputClock.h"
#include "masters/MIDIEngine.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace quill {

class MidiInput;
struct MidiMessage;
class TopBarMidi;

// The top bar across the top of the main window. First row: the Playback and Programming
// Mode buttons. Second row: the ten commands for the show and the program, then, from the
// middle of the screen, the view buttons of the fixture layout in Programming Mode or the
// Playback Mode tool strip that works the button desk; the clock at the right. It also
// opens the MIDI devices (the chosen input and the control wing's output). Places are
// designed in twips for the screen the desk opens on.
class frmTop : public QWidget {
    Q_OBJECT
public:
    static frmTop &instance();
    frmTop();
    ~frmTop() override;

    // The bar's design height and the height of its buttons, in twips.
    static constexpr int kDesignHeight = 1245;
    int heightTwips() const { return barHeight_; }
    QSize sizeHint() const override;
    // Lays the bar out for the primary screen: both rows, the view row, the blackout
    // button, the clock and the tool strip. Runs when the bar loads.
    void Form_Load();

    // True while a control wing's output is open; never cleared during the run.
    bool QuillmoraControlWing = false;
    // "autogo" lights (onState) or darkens the wing's Auto GO key; other names do nothing.
    void switchWingButton(const QString &name, bool onState);

    // ---- command buttons ----
    // 0 close, 1 "Tools", 2 "New", 3 "Load", 4 "Save", 5 "Patch", 6 "3D", 7 "BackUp",
    // 8 "Settings" (on the press of the left button), 9 "Help".
    std::array<QPushButton *, 10> cmdTop {};
    void cmdTop_Click(int index);

    // The pop-up menus of "Patch" and "Help".
    QMenu *clkPatchMenu = nullptr;
    QAction *clkPatch = nullptr; // "Load / Patch New Fixture"
    QAction *clkEditFixture = nullptr;
    QAction *clkCreateNewProfile = nullptr;
    QMenu *clkHelp = nullptr;
    QAction *clkOnlineHelp = nullptr;
    QAction *clkLocalHelp = nullptr;
    QAction *clkAbout = nullptr;
    QAction *clkCheckForUpdate = nullptr;
    // The profile editor comes up enabled, on top and with the focus; the patch road starts
    // from its library panel.
    void clkPatch_Click();
    void clkEditFixture_Click();
    void clkCreateNewProfile_Click();

    // ---- blackout ----
    // White with no caption while off, black with "BLACKOUT" while on. The state is the
    // desk's one grand blackout (Main.returnGrandBlackoutState): the click switches it
    // through the programming panel's label, and the button shows whatever switched it
    // (the grand master's fade-out, the panel's label). The look hides it; the panel's
    // Delete key clicks it.
    QPushButton *cmdBlackOut = nullptr;
    void cmdBlackOut_Click();
    void showGrandBlackout(bool on);
    bool blackOutShown() const;

    // ---- Playback Mode tool strip ----
    QPushButton *cmdClealAll = nullptr;
    QPushButton *cmdReleasePage = nullptr;
    QPushButton *cmdCreateButtonGroup = nullptr;
    QPushButton *cmdResetPage = nullptr;
    QPushButton *cmdButtonMode = nullptr;
    QPushButton *cmdButtonWizard = nullptr;
    QPushButton *cmdMasterPause = nullptr;
    void cmdClealAll_Click();
    void cmdReleasePage_Click();
    void cmdMasterPause_Click();
    // The desk sets the group button's caption while the operator draws a group.
    void setGroupButtonText(const QString &text);

    // ---- modes and views ----
    QPushButton *cmdPlaybackMode = nullptr;
    QPushButton *cmdProgramingMode = nullptr;
    // The mode buttons' colours: the current mode's, the other one's.
    static constexpr uint32_t kCurrentModeColour = 0x404000;
    static constexpr uint32_t kOtherModeColour = 0x808080;
    uint32_t modeButtonColour(const QPushButton *button) const;
    // View button 0 is the fixed "View 1"; button i (1..20) names fixtureSlotName(i).
    // Programming Mode rebuilds the row from all twenty names.
    static constexpr int kViewButtons = 21;
    // The row holds eleven buttons a line: view 1 and ten named views. While a view of the
    // slots 11..20 is named the row's height takes two lines of half height, the second
    // for buttons 11..20, so that every caption stays readable at 1280 pixels.
    static constexpr int kViewsPerLine = 11;
    int viewLines() const { return viewLines_; }
    std::array<QPushButton *, kViewButtons> cmdLayers {};
    // A view button is lit (kShownViewColour) while its view shows; the others keep the
    // default colour.
    static constexpr uint32_t kViewButtonColour = 0xC0C0C0;
    static constexpr uint32_t kShownViewColour = 0x404000;
    uint32_t viewButtonColour(int index) const;
    void setViewButtonColour(int index, uint32_t colour);
    // The captions of buttons 1.. again from the view names; in Programming Mode the named
    // ones of the row show and the others hide.
    void refreshViewButtons();
    // Every button to the default colour, then buttons 1 and up captioned name lit; an
    // empty name leaves all at the default.
    void changeButtonColors(const QString &name);
    // The first lit button handled as a click: the layout shows that view again.
    void refreshCurrentLayer();
    // The wing's six view keys (notes 106..111): the key of the selected view lit (Note On,
    // velocity 127), the others dark (Note Off, velocity 0). A view beyond the sixth darkens
    // all six; no other key of the wing is touched.
    void lightViewKeys(int note);
    static constexpr int kFirstViewKey = 106;
    static constexpr int kViewKeys = 6;
    // A click on view button index: the layout shows its view, the buttons follow.
    void cmdLayers_Click(int index);
    // The release of a mouse button on view button index: the view is selected, and the
    // right button opens the view menu on it (a matrix's view has none).
    void cmdLayers_MouseUp(int index, Qt::MouseButton button);
    // The view menu of the view buttons.
    QMenu *ClkLayerMenu = nullptr;
    QAction *clkAddLayer = nullptr; // "Add View"
    QAction *clkRenameLayer = nullptr; // "Rename View"
    QAction *clkDeleterLayer = nullptr; // "Delete View"
    // A new view in the first free slot, selected at once.
    void clkAddLayer_Click();
    // The view the menu was opened on gets the name the operator types; a name another view
    // has ("View 1" and the matrices' views too, blanks and case aside) is refused with a
    // message, since views are told apart by their names and their fixtures would merge.
    void clkRenameLayer_Click();
    // The view the menu was opened on goes; its fixtures move to "View 1" and the later
    // views move down one slot.
    void clkDeleterLayer_Click();
    // Whether the layout shows a pixel matrix's own view.
    bool isMatrixView() const;
    int currentViewIndex() const { return currentView_; }
    // True in Programming Mode, and in Playback Mode on a dual-view desk (the button desk
    // then has a monitor of its own).
    bool programingMode = false;
    // Whether the last switch was to Programming Mode.
    bool inProgrammingMode() const { return programmingShown_; }
    // More than one monitor and quillmora.ini [DualView] "Enabled" "True".
    static bool getDualMode();
    // Programming Mode: the windows are arranged for the monitors, the button desk goes
    // (unless it has a monitor of its own), the control palette and the fixture layout
    // come, the view buttons are rebuilt from the layout's view names and the panel's
    // dimmer follows the current playback.
    void cmdProgramingMode_Click();
    // Playback Mode: the button desk comes, the views, the control palette and the fixture
    // layout go, the tool strip shows.
    void cmdPlaybackMode_Click();
    // Applies the desk's look: the group submasters come up on top, the blackout button
    // and the auxiliary windows go, and the windows of the mode in force are shown again
    // with the user mode's switched controls.
    void switchSoftwareMode();
    // The control palette, a borderless child window of the main window; the first call
    // hosts it there, at the place it opens at, under this bar.
    static QWidget &controlPalette();

    // ---- clock ----
    QLabel *lblDateTime = nullptr;
    // In Playback Mode shows the time of day as "HH:MM AMPM", changed only when the minute
    // changed; hidden in Programming Mode. Every 26th output tick asks for it, and the
    // display refresh runs it once the tick is over.
    void showTime();

    // ---- MIDI ----
    // The input chosen under quillmora.ini [Midi Input Device] "Device Name" (the control
    // wing's "Quillmora Control Wing" when the name is empty) and the wing's output when one
    // is attached, both found by name as platform/model/MidiPortNames.h matches them: ALSA's
    // "Client:Port 20:0" names whatever their client number, or a Windows device name.
    // "Disable MIDI Input" opens nothing, the wing neither. An input that is not attached
    // opens nothing and says nothing. When the devices cannot be listed at all (a computer
    // without a MIDI system) the status line says "MIDI is unavailable: " and why, and the
    // desk runs on without MIDI; an input that cannot be opened is said there too. No box
    // either way. The name stored back is the port's without its numbers.
    void initMidi();
    void closeMIDI();
    // The device watch's look (DeviceArrival::tmrCheck, soon after the system tells of a
    // device and every 10 seconds, or every second where it tells nothing; once
    // followDeviceArrival has run): when the system's MIDI ports changed, an input or wing
    // that went is closed and one that came (back) is opened, each with a line on the
    // status line. Nothing is touched while the ports stay as they were.
    void checkMidiDevices();
    // The name of the open input, empty when none is open.
    QString midiInputName() const;
    // The last message from the input, decoded: the note (first data byte), the velocity
    // (second data byte) and the channel (status - 143: Note On on MIDI channel n is n,
    // Control Change 32 + n, Note Off n - 16). Set on the GUI thread.
    QString note;
    QString velocity;
    QString channel;
    int32_t midiMessagesReceived = 0;
    // Hidden: the MIDI time code as the engine last decoded it ("hh:mm:ss.ff").
    QLabel *txtMidiTimeIn = nullptr;
    // The top bar's own wing keys, last of the MIDI receivers (channel, note and velocity
    // as decimal texts): notes 105 and 112 step to the previous and next view, 106 to 111
    // select view buttons 0 to 5, each on its release (velocity 0); their press only
    // brings the desk into Programming Mode. Only with the control wing, on channel 1.
    bool recieveMidiNote(const QString &channel, const QString &note, const QString &velocity);
    // The next (or the previous) view of the row, round from the last to the first.
    void stepView(bool next);
    // The view button note - 106 is selected; always false.
    bool switchLayers(const QString &note);
    // After a device arrives the MIDI devices are opened again, once the interface search
    // of the arrival has run; and the device watch's check looks at the MIDI ports too.
    void followDeviceArrival();

    inline static const QString kControlWing = QStringLiteral("Quillmora Control Wing");
    inline static const QString kDisableMidiInput = QStringLiteral("Disable MIDI Input");
    inline static const QString kSelectInputDevice = QStringLiteral("Please select an Input Device");
    // The status line's word when the computer has no MIDI system at all, before the reason.
    inline static const QString kMidiUnavailable = QStringLiteral("MIDI is unavailable: ");
    static constexpr uint8_t kQuarterFrame = 0xF1;

signals:
    void midiMessage(int32_t status, int32_t data1, int32_t data2);

protected:
    // Key preview: every key on the bar's controls goes to the desk's keys first (the bar
    // itself takes no focus), and the right button on a view button.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildCommandRow();
    void buildStrip();
    void buildMenus();
    void buildViewMenu();
    void receive(const MidiMessage &m);
    void colourModeButtons(bool programming);
    void setModeButtonColour(QPushButton *button, uint32_t colour);
    void showPlaybackStrip();
    void hidePlaybackStrip();
    void arrangeProgrammingWindows();
    void unloadViewButtons();
    // The view buttons' places in the view row (viewRow_): one line, or two while a view of
    // the slots 11..20 is named.
    void layoutViewButtons();
    // Whether another view than slot own has the name (trimmed, without regard to case).
    bool viewNameTaken(const QString &name, int own) const;
    void popUp(QMenu *menu, const QPushButton *from);
    static void showWindowsNamed(const QString &name, bool show);

    std::array<QPushButton *, 7> strip_ {};
    // The MIDI ports the bar opens.
    TopBarMidi *midi_ = nullptr;
    int barHeight_ = kDesignHeight; // twips
    int screenWidth_ = 0; // twips, as the bar was laid out
    bool programmingShown_ = false;
    bool deskSized_ = false; // the arrangement has sized the button desk once
    int currentView_ = 0;
    QRect viewRow_; // twips: from the middle of the screen to the right margin, second row
    int viewLines_ = 1;
    int menuView_ = 0; // the view button the view menu was opened on
    int shownMinute_ = -1; // minute of the day shown on lblDateTime
    // The slow chore of the output clock (every 26th tick): only compares the minute and
    // the mode with what the label shows; the text is made by the display refresh.
    void followTime();
    RefreshedDisplay<frmTop> timeDisplay_ {displayRefresh(), *this, &frmTop::showTime};
    // Last member: the clock stops calling before anything else of the bar goes.
    ClockChore<frmTop> showTimeChore_ {
        outputClock(), OutputClock::Stage::SlowChores, *this, &frmTop::followTime};
};

} // namespace quill
