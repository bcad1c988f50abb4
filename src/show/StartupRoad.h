#pragma once

#include "core/Notices.h"
#include "platform/model/DialogService.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

namespace quill {

// What the start-up reads for windows that take it up when they are built: the strobe
// chase, the fixture window's look and the desk's button size.
struct StartupSettings {
    bool strobeUseMin = false;
    bool strobeChaseIntensity = true;
    bool strobeChaseRate = false;
    QString fixtureWindowPicture; // a file in Images, empty for none
    int32_t fixtureTextBackColor = 16777215;
    int32_t fixtureTextForeColor = 0;
    int32_t buttonWidth = 1800; // twips
    int32_t buttonHeight = 465;
    bool startsInProgrammingMode = false; // dual view on a desktop of two monitors
};

// The start-up road of the programming panel, in its order: settings, the one-instance
// check, the tables, the start-up show, the output clock, the playback windows, the user
// mode, and one second later the interface search and Art-Net. A desk may start with
// nobody at it, and it must come up outputting whatever it finds: from the instance check
// to the end of the hardware steps nothing waits for the operator. What the road has to
// say (a missing device, a setting it cannot use, a start-up show that does not load or
// is missing, a step that failed) goes to the status line at once, and its message boxes
// come once the output runs; a setting it cannot use takes its default, a show that does
// not load leaves the desk on an empty, unnamed show, and a failed step is said while the
// later ones still run. The question for a start-up show, when none is named or its file
// is gone, also waits until then. Neither quillmora.ini nor a show file is deleted or
// written by a failure: the settings hold the user mode and the password, and starting
// over with defaults would unlock the desk.
class StartupRoad : public QObject {
    Q_OBJECT
public:
    // The operations of other subsystems the road calls; deskNeighbours() gives the real
    // ones, tests may replace single entries to see what was asked.
    struct Neighbours {
        // The main window loads the top bar before the panel's road: the bar takes its
        // place and opens the MIDI devices.
        std::function<void()> loadTopBar;
        std::function<void()> openMidi; // frmTop.initMidi
        // The splash window's status label; closing it at the end of the windows.
        std::function<void(const QString &text)> status;
        std::function<void()> closeSplash;
        std::function<void(const QString &showFile, int16_t action)> loadConfiguration;
        std::function<void()> stopAllPlaybacks;
        // The fixture layout: its window placed with the picture and name colour read
        // from the settings, its icons built for the start-up show, and at the end the
        // window and the fixture list shown with the live mirror running.
        std::function<void(const StartupSettings &settings)> prepareLayout;
        std::function<void()> rebuildAroundShow;
        std::function<void()> showLayout;
        std::function<void(int32_t number)> addPlaybackControl;
        std::function<void()> searchInterfaces;
        // The sound input looked for: a computer without one says so on the status line.
        std::function<void()> checkSoundInput;
        // Watches for interfaces plugged in or pulled later on.
        std::function<void()> watchDevices;
        // The top bar's look and its mode switch (true: Programming Mode).
        std::function<void()> switchSoftwareMode;
        // The shape files' preview pictures drawn when the first one is missing.
        std::function<void()> makeShapePictures;
        std::function<void(bool programming)> switchDeskMode;
        // The button desk: its web remote (started from the stored port when enabled) and,
        // after the interface search, the buttons that were on at the last close.
        std::function<void()> startWebRemote;
        std::function<void()> restoreButtons;
        std::function<void()> startArtNet;
    };
    static Neighbours deskNeighbours();

    enum class Outcome { Running, AnotherInstance, SettingsError, ShowError, HardwareError };

    inline static const QString kAnotherInstance = QStringLiteral(
        "Another instance of Quillmora is Already running, please close it first to open this program.");
    inline static const QString kSettingsError
        = QStringLiteral("There was an error loading your settings, quillmora.ini was kept as it is. Try "
                         "starting application again. ");
    inline static const QString kShowError
        = QStringLiteral("There was an error loading your default configuration file, quillmora.ini was kept "
                         "as it is. Try to start "
                         "application again. ");
    inline static const QString kSettingsUnreadable
        = QStringLiteral("quillmora.ini could not be read; the desk starts with its default settings: ");
    // The start-up show quillmora.ini names is not in Configurations (%1: its file name).
    inline static const QString kStartupShowMissing = QStringLiteral(
        "The start-up show \"%1\" is not in Configurations; the desk starts with an empty show.");
    inline static const QString kHardwareError
        = QStringLiteral("Hardware Please check USB to DMX Interface And Cable. Try Unpluging and then "
                         "Re-Pluging the USB Interface");
    static constexpr int kHardwareDelayMs = 1000;

    explicit StartupRoad(Neighbours neighbours = deskNeighbours(), QObject *parent = nullptr);

    // Steps up to the desk's mode; arms hardwareTimer for the rest, whatever failed.
    // AnotherInstance means the program must end now; otherwise the outcome names the
    // first phase that failed (said, and the road went on), or Running.
    Outcome run();
    // The interface search, the one-console look, the buttons that were on and Art-Net;
    // the timer's timeout runs it. Each step that fails is said and the rest still run
    // (a failed search gives HardwareError), and the output clock runs at the end. Then
    // the notices held since run() are shown, and the operator is asked for a start-up
    // show when none could be loaded by its name.
    Outcome runHardwareSteps();

    // Single shot, one second after run(), so the panel paints before the search holds the
    // output clock; the GUI thread is never blocked waiting for it.
    QTimer hardwareTimer;
    const StartupSettings &settings() const { return settings_; }

    // The lock that tells a second start that the desk runs (quillmora.lock in the program
    // folder); kept until the process ends or releaseInstanceLock.
    static bool claimInstanceLock();
    static void releaseInstanceLock();

    // Shows the programming panel where the start-up opens it: right under the control
    // palette, across the screen, 0.12 of the screen high.
    static void showPanel();

private:
    void status(const QString &text);
    void readSettings();
    void loadStartupShow();
    // Loads a show (action as loadConfiguration takes it) and builds the desk around it;
    // false, and the desk on an unnamed show, when none loaded.
    bool loadShow(const QString &file, int16_t action);
    void startOnEmptyShow();
    void finishTables();
    void applyStartValues();
    void buildWindows();
    void releaseNotices();
    void askForStartupShow();

    Neighbours n_;
    StartupSettings settings_;
    std::optional<notices::Hold> notices_;
    // The OK messages of the steps become held notices for as long as the notices are held.
    std::optional<MessageRedirect> messages_;
    bool askForShow_ = false; // no start-up show named, or its file is missing
};

} // namespace quill
