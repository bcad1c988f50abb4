#pragma once

#include "core/Notices.h"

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
// nobody at it: what the road has to say about a missing device or a setting it cannot use
// goes to the status line, and its message boxes wait until the road is through (a
// setting it cannot use takes its default). Failures of a phase are reported and end the
// road; quillmora.ini is never deleted, since it holds the user mode and the password, and
// starting over with defaults would unlock the desk.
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
        // Watches for interfaces plugged in or pulled later on.
        std::function<void()> watchDevices;
        // The top bar's look and its mode switch (true: Programming Mode).
        std::function<void()> switchSoftwareMode;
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
    inline static const QString kHardwareError
        = QStringLiteral("Hardware Please check USB to DMX Interface And Cable. Try Unpluging and then "
                         "Re-Pluging the USB Interface");
    static constexpr int kHardwareDelayMs = 1000;

    explicit StartupRoad(Neighbours neighbours = deskNeighbours(), QObject *parent = nullptr);

    // Steps up to the desk's mode; arms hardwareTimer for the rest. AnotherInstance means
    // the program must end now.
    Outcome run();
    // The interface search, the one-console look, the buttons that were on and Art-Net;
    // the timer's timeout runs it. A failed search is said and the rest still runs
    // (HardwareError); the notices held since run() are shown at the end.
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
    void finishTables();
    void buildWindows();
    void releaseNotices();

    Neighbours n_;
    StartupSettings settings_;
    std::optional<notices::Hold> notices_;
    bool askForShow_ = false; // no start-up show named, or its file is missing
};

} // namespace quill
