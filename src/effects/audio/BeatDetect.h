#pragma once

#include "effects/audio/DeskSoundToLight.h"
#include "effects/audio/model/AudioTriggerSettings.h"
#include "effects/audio/model/SoundInput.h"
#include "effects/model/BeatClock.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;

namespace quill {

class ButtonPlus;
class Slider;

// The "Audio Trigger" window: the operator's panel for the sound input and the beat
// detector, a borderless child window of the main window that exists once for the run.
// It shows the state of the desk's sound input (SoundInput, which runs on its own timers
// whether or not this window exists) and feeds it the operator's controls and settings.
// Its settings live in quillmora.ini [Audio Trigger]; its keys go to the button desk.
class BeatDetect : public QWidget {
    Q_OBJECT
public:
    static BeatDetect &instance();
    static bool isLoaded();
    BeatDetect();
    ~BeatDetect() override;

    static constexpr int kDesignWidth = 3810; // twips
    static constexpr int kDesignHeight = 3270;
    // The button colours the window and the desk read back.
    static constexpr int32_t kLampLit = 16711680;
    static constexpr int32_t kLampPressed = 4194304;
    static constexpr int32_t kRunning = 65280;
    static constexpr int32_t kStopped = 255;
    static constexpr int32_t kSkipIdle = 4210752;

    QLabel *Label3 = nullptr; // "Beat Detect"
    Slider *Slider1 = nullptr; // threshold
    std::array<QLabel *, 6> Label1 {}; // 0 "Threshold", 3 "Frequency", 4 threshold / 100, 5 Hz
    ButtonPlus *txtClip = nullptr;
    QProgressBar *volBar = nullptr;
    ButtonPlus *cmdBPM = nullptr;
    ButtonPlus *ButtonPlus1 = nullptr; // "Stop Beat"
    Slider *Slider2 = nullptr; // the band's first slot, hidden
    Slider *rangeSlider = nullptr; // its width, hidden
    QLabel *rangeLabel = nullptr;
    QComboBox *Combo1 = nullptr; // the skip box, hidden
    std::array<ButtonPlus *, 5> cmdSkip {};
    ButtonPlus *StartButton = nullptr;
    ButtonPlus *cmdPreferences = nullptr; // "Settings"
    ButtonPlus *DevicesBox = nullptr;
    Slider *hsldrTempo = nullptr;
    QLabel *Label4 = nullptr; // "Tempo"
    Slider *Sensitivity = nullptr;
    QLabel *Label2 = nullptr; // "Volume Sensitiviy"
    // The sound input's poll and its beat emulator's tick (the desk's sound input owns them).
    QTimer &Timer1;
    QTimer &HiTime1;

    // The settings menu and its items, in the order of AudioTriggerSettings' tables.
    QMenu *clkMenu = nullptr;
    std::array<QAction *, 4> responseItems {};
    std::array<QAction *, 3> triggerTypeItems {};
    QAction *autoAdjust = nullptr;
    QAction *manualAdjust = nullptr;
    std::array<QAction *, 8> styleItems {};

    // The present tempo, for the playbacks.
    float getBpm() const { return input_.tempo().currentBpm(); }
    const BeatClock &beatClock() const { return input_.tempo(); }
    // The sound is listened to (the capture runs).
    bool listening() const { return input_.listening(); }
    // Beats come in from the emulator.
    bool beatsComing() const { return input_.beatsComing(); }
    const SoundInputRunner &runner() const { return input_.runner(); }
    // The sound input's exits into the desk.
    DeskSoundToLight &deskLink();

    // The device list, with the device saved in quillmora.ini chosen when it is listed.
    void InitDevices();
    // A device picked in the device box (1-based item): its caption, saved.
    void DevicesBox_ItemPicked(int index);
    // Starts the capture when it is off, else stops it.
    void StartButton_Click();
    // A sound-to-matrix effect starts: the capture unless it runs.
    void startForMatrix();
    // The capture stops and the beat emulator takes over.
    void DoStop();
    // The poll, and the beat emulator's tick.
    void Timer1_Timer();
    void HiTime1_Timer();
    // A tap (also the End key and the desk's "Tap Sync").
    void cmdBPM_Click();
    // The mouse on the tap button: held down it is dark blue and the emulator is off; let
    // go, the lamp is out and the emulator on again (the click that follows is the tap).
    void cmdBPM_MouseDown();
    void cmdBPM_MouseUp();
    // At start-up, before the window is ever made: a computer without a sound input says
    // so on the status line.
    static void reportMissingDevice();
    // The emulator on at the present tempo, as after a tap.
    void startEmulator();
    // "Stop Beat": the emulator off.
    void ButtonPlus1_Click();
    void hsldrTempo_Scroll();
    void cmdSkip_Click(int index);
    // The menu items' clicks (indexes into AudioTriggerSettings' tables).
    void responseClick(int index);
    void triggerTypeClick(int index);
    void thresholdClick(bool automatic);
    void musicStyleClick(int index);
    // Pops up the settings menu at the mouse.
    void cmdPreferences_Click();
    // The four menu settings, and with everything the sliders and the device too.
    void saveSettings(bool everything);
    // The window is put away: a running capture stops (and the window stays), every
    // setting is saved, its place kept.
    void Form_Unload();
    // Its place as it loads: a quarter of the screen wide less 100 twips, 0.21 of it
    // high, centred, its top with the strobe controller's.
    void placeWindow();
    const AudioTriggerSettings &settings() const { return settings_; }
    // Shown on top (its frame too, inside the main window), with its left at left pixels
    // of the main window's work area when given, and clear of the window `avoid` (the
    // button desk, which an operator's click would raise over it): below it where there is
    // room, else above it. Hidden; and whether it is shown.
    void showWindow(std::optional<int> left = std::nullopt, const QWidget *avoid = nullptr);
    void hideWindow();
    bool isShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *frame();
    void layoutControls();
    void buildControls();
    void buildMenu();
    void loadSettings();
    void showStopped();
    void showRunning();
    void showThresholdLabel();
    void showBandLabels();
    void showLamp(bool lit);
    void checkOnly(QAction *item, const std::vector<QAction *> &group);
    // Every control but the title and the timers takes its design place scaled to the
    // window's size.
    struct Placed {
        QWidget *control;
        QRect design; // twips
    };
    void place(QWidget *control, int left, int top, int width, int height);

    // What a poll, a beat and a stop of the sound input show here.
    void showPoll(const SoundInputRunner::Poll &p);
    void showEmulated(const BeatClock::Tick &t);

    SoundInput &input_;
    AudioTriggerSettings settings_;
    std::vector<Placed> placed_;
};

} // namespace quill
