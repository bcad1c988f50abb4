#include "show/StartupRoad.h"

#include "engine/DeviceArrival.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "core/SafeFile.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/audio/BeatDetect.h"
#include "effects/shapes/dialogFileShapes.h"
#include "engine/ArtNetControl.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "maintenance/frmQuillmoraSplash.h"
#include "maintenance/model/BackupRunner.h"
#include "masters/frmTop.h"
#include "platform/DeskMonitors.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "programming/PanelFixtureLayout.h"
#include "programming/PanelTransport.h"
#include "show/ShowManagement.h"
#include "show/UserModes.h"
#include "show/WindowPlacement.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLockFile>
#include <QMdiArea>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace quill {
namespace {

using miscGlobalFunctions::readIniString;

std::unique_ptr<QLockFile> &instanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

QString ini(const QString &section, const QString &key, const QString &defaultText)
{
    return readIniString(iniFilePath(), section, key, defaultText);
}

bool iniTrue(const QString &section, const QString &key, const QString &defaultText)
{
    return ini(section, key, defaultText) == QStringLiteral("True");
}

// A whole number of a setting between lowest and highest. A text that is no number, or a
// number outside that range, is said once and its default is taken: one value the desk
// cannot use must not keep every later start from coming up, since the file is kept.
int32_t iniWholeNumber(
    const QString &section, const QString &key, const QString &defaultText, int64_t lowest, int64_t highest)
{
    const QString text = ini(section, key, defaultText);
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(value)) {
        // Rounded as the desk's CInt and CLng round: halves to the even neighbour.
        const double whole = basic::roundHalfEven(value);
        if (whole >= double(lowest) && whole <= double(highest))
            return static_cast<int32_t>(whole);
    }
    notices::report(
        QStringLiteral("quillmora.ini [%1] \"%2\" holds \"%3\", which the desk cannot use; it takes "
                       "\"%4\" instead.")
            .arg(section, key, text, defaultText));
    return defaultText.toInt();
}

int16_t iniInt16(const QString &section, const QString &key, const QString &defaultText)
{
    return static_cast<int16_t>(iniWholeNumber(section, key, defaultText, INT16_MIN, INT16_MAX));
}

int32_t iniInt32(const QString &section, const QString &key, const QString &defaultText)
{
    return iniWholeNumber(section, key, defaultText, INT32_MIN, INT32_MAX);
}

void call(const std::function<void()> &f)
{
    if (f)
        f();
}

QString playbackSection(int32_t n)
{
    // The number is written with its leading blank, so two blanks follow the word.
    return QStringLiteral("PlayBack  %1").arg(n);
}

} // namespace

StartupRoad::Neighbours StartupRoad::deskNeighbours()
{
    Neighbours n;
    n.loadTopBar = [] {
        frmTop &top = frmTop::instance();
        auto &manager = frmPlayBackManager::instance();
        if (!top.parentWidget()) {
            QToolBar *bar = manager.addToolBar(QStringLiteral("Top"));
            bar->setObjectName(QStringLiteral("topBar"));
            bar->setMovable(false);
            bar->addWidget(&top);
        }
        top.followDeviceArrival();
    };
    n.openMidi = [] { frmTop::instance().initMidi(); };
    n.status = [](const QString &text) { frmQuillmoraSplash::showStatus(text); };
    n.closeSplash = [] { frmQuillmoraSplash::closeSplash(); };
    n.switchSoftwareMode = [] { frmTop::instance().switchSoftwareMode(); };
    n.makeShapePictures = [] { dialogFileShapes::makeMissingPictures(); };
    n.switchDeskMode = [](bool programming) {
        if (programming)
            frmTop::instance().cmdProgramingMode_Click();
        else
            frmTop::instance().cmdPlaybackMode_Click();
    };
    n.startWebRemote = [] {
        // The desk reads its settings; a port it cannot use is said and its default taken
        // instead of ending the start-up.
        int32_t port = 0;
        frmSequenceShortcuts::instance().StartServer(port);
    };
    n.restoreButtons = [] { frmSequenceShortcuts::instance().startUpSequencesFromIniFile(); };
    n.loadConfiguration = [](const QString &showFile, int16_t action) {
        // The start-up show is named by its file name alone: it lies in Configurations.
        const QString file
            = action == 0 ? paths::inProgramFolder(QStringLiteral("Configurations\\") + showFile) : showFile;
        Main::instance().loadConfiguration(file, action);
    };
    n.addPlaybackControl = [](int32_t number) {
        frmPlayBackManager::instance().clkAddPlaybackControl(number, false, false, false);
    };
    n.stopAllPlaybacks = [] {
        // The panel's stop button, pressed once.
        Main &panel = Main::instance();
        panel.transport().BT_OFf_MouseDown(Qt::LeftButton, 0, 0, 0);
        panel.transport().BT_OFf_MouseUp();
    };
    n.prepareLayout = [](const StartupSettings &settings) {
        fixture &layout = fixture::instance();
        layout.fixtureTextBackColor = QString::number(settings.fixtureTextBackColor);
        layout.setTextForeColor(QString::number(settings.fixtureTextForeColor));
        layout.picture().setBackground(settings.fixtureWindowPicture);
        layout.hostInMainWindow();
    };
    n.rebuildAroundShow = [] { showmanagement::rebuildAroundShow(); };
    n.showLayout = [] {
        fixture &layout = fixture::instance();
        layout.show();
        QWidget &palette = frmTop::controlPalette();
        palette.show();
        palette.parentWidget()->show();
        FixtureList &list = FixtureList::instance();
        if (!list.parentWidget())
            frmPlayBackManager::instance().workspace()->addSubWindow(&list);
        list.reloadWindow();
        list.show();
        layout.Simulation_timer.start();
    };
    n.searchInterfaces = [] { Main::instance().clkBrevaneDmxDongle_Click(); };
    n.checkSoundInput = [] { BeatDetect::reportMissingDevice(); };
    n.watchDevices = [] { DeviceArrival::instance().start(); };
    // Said on the status line: a box at every start would wait for an operator who may not
    // be there, and tells nothing the caption does not.
    n.startArtNet = [] { startArtNet(ArtNetNotice::StatusLine); };
    return n;
}

StartupRoad::StartupRoad(Neighbours neighbours, QObject *parent)
    : QObject(parent)
    , n_(std::move(neighbours))
{
    hardwareTimer.setSingleShot(true);
    hardwareTimer.setInterval(kHardwareDelayMs);
    connect(&hardwareTimer, &QTimer::timeout, this, [this] { runHardwareSteps(); });
}

bool StartupRoad::claimInstanceLock()
{
    auto lock = std::make_unique<QLockFile>(QDir(programFolder()).filePath(QStringLiteral("quillmora.lock")));
    // A lock left by a desk that crashed is taken over; only a live desk keeps it.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        instanceLock() = std::move(lock);
        return true;
    }
    // A program folder where no lock can be written (read-only media) cannot tell; the
    // desk then starts as it always did.
    return lock->error() != QLockFile::LockFailedError;
}

void StartupRoad::releaseInstanceLock()
{
    instanceLock().reset();
}

void StartupRoad::showPanel()
{
    auto &manager = frmPlayBackManager::instance();
    Main &panel = Main::instance();
    if (!panel.parentWidget())
        manager.workspace()->addSubWindow(&panel);
    const QWidget &top = frmTop::instance();
    const QSize screen = primaryMonitorTwips();
    const int width = screen.width();
    const int height = screen.height();
    const QRect palette
        = windowArrangement::paletteOpeningPlace(width, height, 0, twips::fromPixels(top.height()));
    const QRect place = windowArrangement::panelOpeningPlace(width, height, palette);
    panel.show();
    panel.parentWidget()->show();
    // Its share of the screen, or the height its rows need when the share is less (a
    // 1024-pixel screen): squeezed, the time boxes would cut their numbers. The group
    // submasters below step down as Programming Mode arranges them.
    const int frameExtra = panel.parentWidget()->height() - panel.height();
    const int heightPixels
        = std::max(twips::toPixelsRounded(place.height()), panel.minimumSizeHint().height() + frameExtra);
    placeOnScreen(panel,
        {twips::toPixelsRounded(place.x()), twips::toPixelsRounded(place.y()),
            twips::toPixelsRounded(place.width()), heightPixels});
}

StartupRoad::Outcome StartupRoad::run()
{
    if (!claimInstanceLock()) {
        showMessage(kAnotherInstance);
        return Outcome::AnotherInstance;
    }
    // From here to the end of the hardware steps nothing waits for the operator: a box on
    // the way would hold the start-up, and with it the output, until someone pressed OK.
    notices_.emplace();
    messages_.emplace([](const QString &text) { notices::report(text); });
    // A restore the last run was stopped in is finished (or taken back) before anything is
    // read: the settings and the show are then the old ones or the restored ones, whole.
    if (const backup::RestoreRecovery restored = backup::recoverRestore(programFolder());
        !restored.message.isEmpty())
        notices::report(restored.message);
    DeskState &d = desk();
    d.oneConsole
        = iniTrue(QStringLiteral("InterfaceType"), QStringLiteral("oneConsole"), QStringLiteral("False"));
    // Settings that cannot be read are read as missing: every key takes its default, and
    // the file is left as it is.
    if (QFileInfo::exists(iniFilePath())) {
        QByteArray bytes;
        QString error;
        if (!safefile::readAll(iniFilePath(), bytes, &error))
            notices::report(kSettingsUnreadable + error);
        else if (!bytes.trimmed().isEmpty() && IniFile::fromBytes(bytes).sectionNames().isEmpty())
            notices::report(kSettingsUnreadable + QStringLiteral("no section of settings was found in it"));
    }

    // Each phase under its handler; a phase that fails is said and the road goes on, so
    // that the hardware steps always come. The settings stay whatever fails: they hold the
    // user mode and its password.
    Outcome outcome = Outcome::Running;
    const auto guarded = [&outcome](Outcome failure, const QString &context, auto &&phase) {
        try {
            phase();
            return true;
        } catch (const std::exception &e) {
            notices::report(context + describeError(e));
            if (outcome == Outcome::Running)
                outcome = failure;
            return false;
        }
    };
    guarded(Outcome::SettingsError, kSettingsError, [this] {
        call(n_.loadTopBar);
        call(n_.openMidi);
    });
    const bool settingsRead = guarded(Outcome::SettingsError, kSettingsError, [this] {
        readSettings();
        if (n_.prepareLayout)
            n_.prepareLayout(settings_);
    });
    // Tables the settings did not prepare take no show; neither does a show that failed
    // half way leave half of it on the desk.
    if (!settingsRead || !guarded(Outcome::ShowError, kShowError, [this] { loadStartupShow(); })) {
        askForShow_ = false;
        guarded(Outcome::ShowError, kShowError, [this] { startOnEmptyShow(); });
    }
    guarded(Outcome::SettingsError, kSettingsError, [this] { finishTables(); });
    guarded(Outcome::ShowError, kShowError, [this] { buildWindows(); });
    hardwareTimer.start();
    return outcome;
}

void StartupRoad::releaseNotices()
{
    // The redirect goes first: the held notices are shown as boxes now.
    messages_.reset();
    if (notices_) {
        notices_->release();
        notices_.reset();
    }
}

void StartupRoad::status(const QString &text)
{
    if (n_.status)
        n_.status(text);
}

void StartupRoad::readSettings()
{
    DeskState &d = desk();
    Main &panel = Main::instance();
    if (d.profileSlotCount() < DeskState::kClearedProfileSlots)
        d.setProfileSlotCount(DeskState::kClearedProfileSlots);
    panel.hide();
    if (d.channelCount < DeskState::kUniverseSize) {
        int32_t channels = DeskState::kUniverseSize;
        panel.redimForMoreUniverses(channels);
    }
    d.currentPlayback = 1;
    d.showChanged = false;
    d.fixtureCount = 0;
    panel.fixtureLayout->layoutIconCount = 0;
    panel.currentfixture = 1;

    // The start-up show: a name in Configurations. When there is none, or its file is
    // gone, the operator is asked for a show once the desk outputs, and the show chosen
    // then takes the start values a named one takes here.
    const QString startFile = ini(QStringLiteral("StartupConfig"), QStringLiteral("File"), d.showFileName);
    d.showFileName = libParsePath::getPathPart(startFile, 6);
    d.currentShowName = libParsePath::getPathPart(startFile, 4);
    const QString showPath
        = QDir(programFolder()).filePath(QStringLiteral("Configurations/") + d.showFileName);
    askForShow_ = d.showFileName.isEmpty() || !Main::FileExists(showPath);

    status(QStringLiteral(" Initializing Values"));
    status(QStringLiteral("Starting Processes"));
    if (n_.stopAllPlaybacks)
        n_.stopAllPlaybacks();
    for (int slot = 1; slot <= d.profileSlotCount(); ++slot)
        d.profile(slot).taken = false;
    for (int32_t c = 1; c <= d.channelCount; ++c) {
        d.setChannelAttribute(c, QStringLiteral("none"));
        d.channelColorText[c] = QStringLiteral("0");
        d.channelSyncSource[c] = 1;
    }

    status(QStringLiteral("Loading Default Show File"));
    settings_.strobeUseMin
        = iniTrue(QStringLiteral("Strobe"), QStringLiteral("Use Min"), QStringLiteral("False"));
    settings_.strobeChaseIntensity
        = iniTrue(QStringLiteral("Strobe"), QStringLiteral("Chase Intensity"), QStringLiteral("True"));
    settings_.strobeChaseRate
        = iniTrue(QStringLiteral("Strobe"), QStringLiteral("Chase Rate"), QStringLiteral("False"));
    // A picture that is missing is not an error: the fixture window then shows none.
    const QString picture
        = ini(QStringLiteral("Fixture Window"), QStringLiteral("Filename"), QStringLiteral("zor.ico"));
    settings_.fixtureWindowPicture
        = picture.isEmpty() ? QString() : paths::resolve(QStringLiteral("Images\\") + picture);
    settings_.fixtureTextBackColor
        = iniInt32(QStringLiteral("Fixture Window"), QStringLiteral("BackColor"), QStringLiteral("16777215"));
    settings_.fixtureTextForeColor
        = iniInt32(QStringLiteral("Fixture Window"), QStringLiteral("ForeColor"), QStringLiteral("0"));
    settings_.buttonWidth
        = iniInt32(QStringLiteral("Buttons"), QStringLiteral("Width"), QStringLiteral("1800"));
    settings_.buttonHeight
        = iniInt32(QStringLiteral("Buttons"), QStringLiteral("Heigth"), QStringLiteral("465"));
    status(QStringLiteral("Loading DMX Presets"));
}

void StartupRoad::finishTables()
{
    applyStartValues();
    const int16_t rate
        = iniInt16(QStringLiteral("Main"), QStringLiteral("DMX Refresh Rate"), QStringLiteral("50"));
    if (rate > 0 && rate < 100)
        frmPlayBackManager::instance().HiResTimer1.setInterval(rate);
}

void StartupRoad::applyStartValues()
{
    DeskState &d = desk();
    Main &panel = Main::instance();
    for (int32_t f = 1; f <= panel.fixtureLayout->layoutIconCount && f <= d.channelCount; ++f) {
        if (d.fixtureAreaMaxX[f] == 0) {
            d.fixtureAreaMaxX[f] = 255;
            d.fixtureAreaMinX[f] = 0;
            d.fixtureAreaMaxY[f] = 255;
            d.fixtureAreaMinY[f] = 0;
        }
    }
    for (int32_t c = 1; c <= d.channelCount; ++c) {
        if (d.pilotSceneInterval[c] == 0)
            d.pilotSceneInterval[c] = 1;
        d.masterPercent[c] = 100;
    }
}

void StartupRoad::loadStartupShow()
{
    DeskState &d = desk();
    if (askForShow_) {
        // The question waits until the desk outputs (askForStartupShow); until then the
        // desk holds an empty show, which has no name.
        if (!d.showFileName.isEmpty())
            notices::report(kStartupShowMissing.arg(d.showFileName));
        d.showFileName.clear();
        d.currentShowName.clear();
        return;
    }
    loadShow(d.showFileName, 0);
}

bool StartupRoad::loadShow(const QString &file, int16_t action)
{
    DeskState &d = desk();
    if (!n_.loadConfiguration)
        return false;
    d.showLoadOk = false;
    n_.loadConfiguration(file, action);
    if (!d.showLoadOk) {
        // A show that did not load (empty, damaged, none chosen) must never be written
        // over by the empty desk: the desk starts on an unnamed show, and quillmora.ini
        // still names the file for the next start.
        d.showFileName.clear();
        d.currentShowName.clear();
        return false;
    }
    Main::instance().fixtureLayout->layoutIconCount = d.fixtureCount;
    call(n_.rebuildAroundShow);
    return true;
}

void StartupRoad::startOnEmptyShow()
{
    DeskState &d = desk();
    Main &panel = Main::instance();
    // Only the name is certain to go: the tables may not have been sized.
    d.showFileName.clear();
    d.currentShowName.clear();
    d.showChanged = false;
    if (d.channelCount < DeskState::kUniverseSize)
        return;
    panel.clear(1, d.channelCount, false);
    d.fixtureCount = 0;
    panel.fixtureLayout->layoutIconCount = 0;
    call(n_.rebuildAroundShow);
}

void StartupRoad::buildWindows()
{
    status(QStringLiteral("Setting Up Fixture Positions"));
    showPanel();
    Main &panel = Main::instance();

    if (n_.addPlaybackControl) {
        for (int32_t n = 1; n <= 8; ++n)
            n_.addPlaybackControl(n);
        // Further playbacks: the scan ends at the first section without a priority key.
        for (int32_t n = 8;; ++n) {
            const QString section = playbackSection(n);
            if (ini(section, QStringLiteral("PlayBack Priority"), QStringLiteral("nop"))
                == QStringLiteral("nop"))
                break;
            if (ini(section, QStringLiteral("Visible"), QStringLiteral("False")) == QStringLiteral("True"))
                n_.addPlaybackControl(n);
        }
    }

    call(n_.showLayout);
    panel.userMode = userModes::storedMode(iniFilePath());
    panel.passWord = userModes::storedPassword(iniFilePath());
    userModes::applyMode(panel.userMode, false);
    call(n_.makeShapePictures);
    call(n_.switchSoftwareMode);

    panel.setFocus();
    call(n_.closeSplash);
    settings_.startsInProgrammingMode = frmTop::getDualMode();
    if (n_.switchDeskMode)
        n_.switchDeskMode(settings_.startsInProgrammingMode);
    // The button desk's load starts the web remote when it is enabled.
    call(n_.startWebRemote);
}

StartupRoad::Outcome StartupRoad::runHardwareSteps()
{
    hardwareTimer.stop();
    Outcome outcome = Outcome::Running;
    // Each step on its own: what one of them throws is said, and the later ones still run.
    const auto step = [](const QString &context, auto &&work) {
        try {
            work();
        } catch (const std::exception &e) {
            notices::report(context + describeError(e));
        }
    };
    try {
        if (n_.searchInterfaces)
            n_.searchInterfaces();
        if (n_.watchDevices)
            n_.watchDevices();
    } catch (const std::exception &e) {
        // A missing or failing interface is said, and the rest of the road runs on: the
        // output clock and Art-Net still serve the show.
        notices::report(kHardwareError + describeError(e));
        outcome = Outcome::HardwareError;
    }
    step(kHardwareError, [this] { call(n_.checkSoundInput); });
    if (desk().oneConsole) {
        step(kHardwareError, [] {
            // The task bar stays; the main window loses its sizing frame and caption.
            auto &manager = frmPlayBackManager::instance();
            const bool shown = manager.isVisible();
            manager.setWindowFlag(Qt::FramelessWindowHint, true);
            if (shown)
                manager.show();
        });
    }
    // The desk's first button tick presses again what was on, then Art-Net starts, even
    // when a button could not be pressed.
    step(QStringLiteral("The buttons that were on at the last close could not be pressed again: "),
        [this] { call(n_.restoreButtons); });
    step(QStringLiteral("Error setting up ArtNet Drivers: "), [this] {
        if (iniTrue(QStringLiteral("ArtNet"), QStringLiteral("Enabled"), QStringLiteral("False"))
            && n_.startArtNet)
            n_.startArtNet();
    });
    // The search leaves the output clock running; this covers a step that failed while it
    // was held, or before it was ever started.
    OutputTimer &output = frmPlayBackManager::instance().HiResTimer1;
    if (!output.isActive())
        output.start();
    // Everything runs: now what the start-up had to say may wait for the operator, and the
    // operator may be asked for a show.
    releaseNotices();
    if (askForShow_) {
        askForShow_ = false;
        try {
            askForStartupShow();
        } catch (const std::exception &e) {
            showMessage(kShowError + describeError(e));
        }
    }
    return outcome;
}

void StartupRoad::askForStartupShow()
{
    // The chosen show comes up as a named one does: the layout built for it, the start
    // values of its tables, and the windows showing it.
    if (!loadShow(QString(), 1))
        return;
    applyStartValues();
    call(n_.showLayout);
    // The show's windows came up over whatever the desk showed: the mode the desk started in
    // arranges them again, so that in Playback Mode the palette and the layout are put away
    // and do not cover the button desk.
    if (n_.switchDeskMode)
        n_.switchDeskMode(settings_.startsInProgrammingMode);
}

} // namespace quill
