#include "masters/frmTop.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/PlaybackWindowEvents.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskKeyDispatch.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "engine/DeviceArrival.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/Light_Editor.h"
#include "layout/fixture.h"
#include "maintenance/frmAutoUpdate.h"
#include "maintenance/frmBackupRestore.h"
#include "masters/TopBarMidi.h"
#include "masters/frmFogControl.h"
#include "masters/frmStrobe.h"
#include "palettes/frmPalettes.h"
#include "platform/DesignFont.h"
#include "platform/DeskMonitors.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/WidgetColours.h"
#include "platform/WrappedCaption.h"
#include "platform/model/Clock.h"
#include "platform/model/DialogService.h"
#include "platform/model/MidiOutput.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "programming/PanelShowManagement.h"
#include "programming/PanelTransport.h"
#include "show/About.h"
#include "show/Options.h"
#include "show/UserModes.h"
#include "show/WindowPlacement.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"
#include "show/model/HelpPages.h"
#include "visualiser/ovixVisualizerForm.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTime>
#include <algorithm>
#include <utility>

namespace quill {
namespace {

// The designed places of the bar, in twips.
constexpr int kFirstRowTop = 60;
constexpr int kPlaybackModeLeft = 100;
constexpr int kRowGap = 40;
constexpr int kStripButtonWidth = 900;
constexpr int kStripGap = 5;
constexpr int kBlackOutWidth = 900;
constexpr int kClockWidth = 990;
constexpr int kClockHeight = 270;
constexpr int kRightMargin = 200;

int whole(double twips)
{
    return static_cast<int>(basic::roundHalfEven(twips));
}

QRect inPixels(const QRect &t)
{
    return {twips::toPixelsRounded(t.x()), twips::toPixelsRounded(t.y()), twips::toPixelsRounded(t.width()),
        twips::toPixelsRounded(t.height())};
}

QRect inTwips(const QRect &p)
{
    return {twips::fromPixels(p.x()), twips::fromPixels(p.y()), twips::fromPixels(p.width()),
        twips::fromPixels(p.height())};
}

// A desk window hosted in the main window's area is shown and hidden with its frame.
void setWindowShown(QWidget *w, bool show)
{
    if (!w)
        return;
    QWidget *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget()) ? w->parentWidget() : w;
    if (show) {
        w->show();
        frame->show();
    } else {
        frame->hide();
    }
}

// The desk's windows the modes arrange are child windows of the main window. Their frames
// keep a title bar to move them by but offer no close, minimise or maximise: only the
// modes bring these windows back, so one closed by its frame would be gone for the show.
template<class W> W &hosted(W &window)
{
    if (!window.parentWidget()) {
        QMdiSubWindow *frame = frmPlayBackManager::instance().workspace()->addSubWindow(
            &window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        frame->setSystemMenu(nullptr);
        refuseClose(*frame);
    }
    return window;
}

frmSequenceShortcuts &hostedButtonDesk()
{
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    buttonDesk.deskLayout->hostInMainWindow();
    return buttonDesk;
}

// The first window of that name that exists, or none; none is created.
QWidget *existingWindow(const QString &name)
{
    for (QWidget *w : windowsNamed(name)) {
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    }
    return nullptr;
}

// A window's place in twips, measured from the main window's inside with the top bar's
// band included: the frame the desk's stored window places are written in.
QRect twipsPlaceOf(QWidget *w)
{
    if (!w)
        return {};
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    if (auto *frame = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        const QPoint origin = manager.workspace()->viewport()->mapTo(&manager, QPoint(0, 0));
        return inTwips(frame->geometry().translated(origin));
    }
    if (w->isWindow())
        return inTwips(w->geometry().translated(-manager.mapToGlobal(QPoint(0, 0))));
    return inTwips(w->geometry());
}

void placeTwips(QWidget *w, const QRect &place)
{
    if (w)
        placeOnScreen(*w, inPixels(place));
}

// The vertical gap the arrangement keeps between windows stacked on one monitor, as a part
// of the screen's height.
constexpr double kStackGap = 0.005;

} // namespace

frmTop &frmTop::instance()
{
    return singletonWindow<frmTop>();
}

frmTop::frmTop()
{
    setObjectName(QStringLiteral("frmTop"));

    cmdPlaybackMode = new QPushButton(QStringLiteral("Playback Mode"), this);
    cmdPlaybackMode->setObjectName(QStringLiteral("cmdPlaybackMode"));
    cmdPlaybackMode->setToolTip(QStringLiteral("Show sceen that shows the programmed buttons"));
    connect(cmdPlaybackMode, &QPushButton::clicked, this, &frmTop::cmdPlaybackMode_Click);
    cmdProgramingMode = new QPushButton(QStringLiteral("Programming Mode"), this);
    cmdProgramingMode->setObjectName(QStringLiteral("cmdProgramingMode"));
    cmdProgramingMode->setToolTip(
        QStringLiteral("Go to screen that allows the programming of a button or live scene manipulation"));
    connect(cmdProgramingMode, &QPushButton::clicked, this, &frmTop::cmdProgramingMode_Click);
    for (QPushButton *b : {cmdPlaybackMode, cmdProgramingMode})
        b->setFont(arial(12, true));
    colourModeButtons(false);

    buildCommandRow();
    buildMenus();
    buildViewMenu();

    txtMidiTimeIn = new QLabel(this);
    txtMidiTimeIn->setObjectName(QStringLiteral("txtMidiTimeIn"));
    txtMidiTimeIn->hide();
    midi_ = new TopBarMidi(
        this, txtMidiTimeIn, [this](const MidiMessage &m) { receive(m); },
        [this] { QuillmoraControlWing = true; });

    for (int i = 0; i < kViewButtons; ++i) {
        auto *b = new QPushButton(i == 0 ? QStringLiteral("View 1") : QString(), this);
        b->setObjectName(QStringLiteral("cmdLayers"));
        b->setProperty("index", i);
        if (i == 0)
            b->setToolTip(QStringLiteral("Layer for Fixture Layout"));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdLayers_Click(i); });
        b->hide();
        cmdLayers[size_t(i)] = b;
    }

    cmdBlackOut = new QPushButton(this);
    cmdBlackOut->setObjectName(QStringLiteral("cmdBlackOut"));
    cmdBlackOut->setToolTip(QStringLiteral("Blackout (Delete key on your keyboard)"));
    cmdBlackOut->setFont(arial(9.75, true));
    setButtonColours(cmdBlackOut, fromColourNumber(int32_t(0xFFFFFF)), Qt::black);
    connect(cmdBlackOut, &QPushButton::clicked, this, &frmTop::cmdBlackOut_Click);

    buildStrip();

    lblDateTime = new QLabel(this);
    lblDateTime->setObjectName(QStringLiteral("lblDateTime"));
    lblDateTime->setFont(arial(11.25, true));
    lblDateTime->setAlignment(Qt::AlignCenter);
    lblDateTime->setAutoFillBackground(true);
    QPalette clock = lblDateTime->palette();
    clock.setColor(QPalette::Window, QColor(64, 64, 64));
    clock.setColor(QPalette::WindowText, Qt::white);
    lblDateTime->setPalette(clock);
    lblDateTime->hide();

    // Key preview: the bar sees every key before its controls do.
    for (QPushButton *child : findChildren<QPushButton *>())
        child->installEventFilter(this);

    Form_Load();
    // A bar made after a mode change still comes up with the mode's switched controls.
    userModes::applyTo(this);
}

frmTop::~frmTop()
{
    closeMIDI();
    MIDIEngine::forgetPending();
    if (MIDIEngine::timeCodeLabel() == txtMidiTimeIn)
        MIDIEngine::setTimeCodeLabel(nullptr);
}

QSize frmTop::sizeHint() const
{
    return {twips::toPixelsRounded(screenWidth_ * 0.995), twips::toPixelsRounded(barHeight_)};
}

void frmTop::paintEvent(QPaintEvent *)
{
    // Black, drawn rather than set in the palette, which the bar's menus would inherit.
    QPainter(this).fillRect(rect(), Qt::black);
}

void frmTop::buildCommandRow()
{
    struct Command {
        const char *caption;
        const char *tip;
        int left;
        int width;
        double points;
        bool bold;
    };
    // By index; left to right they run 0, 2, 5, 1, 3, 4, 7, 6, 8, 9.
    static const Command commands[] = {
        {"", "Close Program", 135, 775, 8.25, true},
        {"Tools", "Tools", 2461, 780, 9.75, true},
        {"New", "New Light Show", 907, 780, 9.75, true},
        {"Load", "Load light show/Configuration from LOCAL file", 3240, 690, 9.75, true},
        {"Save", "Save Current Light Show/Configuration to LOCAL File", 3915, 690, 9.75, true},
        {"Patch", "Patch and add FIxtures", 1684, 780, 9.75, true},
        {"3D", "3D Viewer", 5355, 780, 9.75, true},
        {"BackUp", "Backup Current Show", 4590, 780, 8.25, false},
        {"Settings", "Settings ", 6120, 780, 8.25, false},
        {"Help", "Help Options", 6885, 645, 9.75, true},
    };
    for (int i = 0; i < int(cmdTop.size()); ++i) {
        const Command &c = commands[i];
        auto *b = new QPushButton(QLatin1String(c.caption), this);
        b->setObjectName(QStringLiteral("cmdTop"));
        b->setProperty("index", i);
        b->setProperty("designLeft", c.left);
        b->setProperty("designWidth", c.width);
        b->setToolTip(QLatin1String(c.tip));
        b->setFont(arial(c.points, c.bold));
        if (i == 0) {
            // A face that reads as closing the program.
            b->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
            b->setAccessibleName(QStringLiteral("Close Program"));
        }
        // Settings acts on the press (a push button presses for the left button only), the
        // others on the click.
        if (i == 8)
            connect(b, &QPushButton::pressed, this, [] { Options::openAfresh(); });
        else
            connect(b, &QPushButton::clicked, this, [this, i] { cmdTop_Click(i); });
        cmdTop[size_t(i)] = b;
    }
}

void frmTop::buildMenus()
{
    clkPatchMenu = new QMenu(QStringLiteral("Patch Menu"), this);
    clkPatchMenu->setObjectName(QStringLiteral("clkPatchMenu"));
    clkPatch
        = clkPatchMenu->addAction(QStringLiteral("Load / Patch New Fixture"), this, &frmTop::clkPatch_Click);
    clkPatch->setObjectName(QStringLiteral("clkPatch"));
    clkEditFixture
        = clkPatchMenu->addAction(QStringLiteral("Edit Fixture"), this, &frmTop::clkEditFixture_Click);
    clkEditFixture->setObjectName(QStringLiteral("clkEditFixture"));
    clkCreateNewProfile = clkPatchMenu->addAction(
        QStringLiteral("Create New Fixture Profile"), this, &frmTop::clkCreateNewProfile_Click);
    clkCreateNewProfile->setObjectName(QStringLiteral("clkCreateNewProfile"));

    clkHelp = new QMenu(QStringLiteral("Help Menu"), this);
    clkHelp->setObjectName(QStringLiteral("clkHelp"));
    clkOnlineHelp = clkHelp->addAction(QStringLiteral("Product Website (Requires Internet Connection)"), this,
        [] { help::openProductWebsite(); });
    clkOnlineHelp->setObjectName(QStringLiteral("clkOnlineHelp"));
    clkLocalHelp = clkHelp->addAction(QStringLiteral("Help"), this, [] { help::openLocalHelp(); });
    clkLocalHelp->setObjectName(QStringLiteral("clkLocalHelp"));
    // The update check asks the server of the settings, and says so when none is set.
    clkCheckForUpdate = clkHelp->addAction(
        QStringLiteral("Check For Update"), this, [] { frmAutoUpdate::instance().checkForUpdate(); });
    clkCheckForUpdate->setObjectName(QStringLiteral("clkCheckForUpdate"));
    clkAbout = clkHelp->addAction(QStringLiteral("Credits"), this, [] { About::showBox(); });
    clkAbout->setObjectName(QStringLiteral("clkAbout"));
    // "Credits" stands third, where the operator knows it.
    clkHelp->removeAction(clkAbout);
    clkHelp->insertAction(clkCheckForUpdate, clkAbout);
}

void frmTop::buildStrip()
{
    struct Button {
        QPushButton **button;
        const char *name;
        const char *caption;
        const char *tip;
    };
    const Button buttons[] = {
        {&cmdClealAll, "cmdClealAll", "Clear All", "Keyboard Shortcut is Escape + SHift Button"},
        {&cmdReleasePage, "cmdReleasePage", "Release Page", "Release all buttons on this page"},
        {&cmdCreateButtonGroup, "cmdCreateButtonGroup", "Group Buttons",
            "Create a button group by clicking this button and then drawing the group on the page below. "
            "This "
            "will allow you to create a visual cue list."},
        {&cmdResetPage, "cmdResetPage", "Reset Page",
            "Reset all button positions and delete button groups on this page."},
        {&cmdButtonMode, "cmdButtonMode", "Default Mode",
            "This changes the button mode when pressed, three modes are available. Default, Release always, "
            "and "
            "Stack always."},
        {&cmdButtonWizard, "cmdButtonWizard", "Button Wizard", ""},
        {&cmdMasterPause, "cmdMasterPause", "Master Pause", "Use your Pause/Break key as Keyboard Shortcut."},
    };
    for (size_t i = 0; i < strip_.size(); ++i) {
        auto *b = new WrappedCaption<QPushButton>(QLatin1String(buttons[i].caption), this);
        b->setObjectName(QLatin1String(buttons[i].name));
        b->setToolTip(QLatin1String(buttons[i].tip));
        b->setFont(arial(9, true));
        b->hide();
        *buttons[i].button = b;
        strip_[i] = b;
    }
    connect(cmdClealAll, &QPushButton::clicked, this, &frmTop::cmdClealAll_Click);
    connect(cmdReleasePage, &QPushButton::clicked, this, &frmTop::cmdReleasePage_Click);
    connect(cmdMasterPause, &QPushButton::clicked, this, &frmTop::cmdMasterPause_Click);
    // The page commands act on the page the desk shows.
    connect(cmdCreateButtonGroup, &QPushButton::clicked, this,
        [] { frmSequenceShortcuts::instance().setGroupCreate(false); });
    connect(
        cmdResetPage, &QPushButton::clicked, this, [] { frmSequenceShortcuts::instance().cmdReset_Click(); });
    // The page button mode: the desk's own mode button stays hidden, this one runs it.
    connect(cmdButtonMode, &QPushButton::clicked, this,
        [] { frmSequenceShortcuts::instance().cmdLockorStack_Click(); });
    // The Task window, where the operator chooses the kind of button to make next.
    connect(cmdButtonWizard, &QPushButton::clicked, this,
        [] { frmSequenceShortcuts::instance().releaseAllAndCreateNew(false); });
}

void frmTop::Form_Load()
{
    const QSize screen = primaryMonitorTwips();
    const int W = screen.width();
    screenWidth_ = W;
    const bool oneConsole = miscGlobalFunctions::readIniString(iniFilePath(), QStringLiteral("InterfaceType"),
                                QStringLiteral("oneConsole"), QStringLiteral("False"))
                                .trimmed()
                                .compare(QStringLiteral("True"), Qt::CaseInsensitive)
        == 0;
    barHeight_ = oneConsole ? whole(screen.height() * 0.14) : kDesignHeight;
    const int H = barHeight_;
    // The main window gives the bar the height it asks for.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
    resize(width(), twips::toPixelsRounded(H));

    const int buttonHeight = whole(H * 0.42);
    const int modeWidth = whole(W / 2.0 - 200);
    const int middle = whole(W / 2.0);
    cmdPlaybackMode->setGeometry(inPixels({kPlaybackModeLeft, kFirstRowTop, modeWidth, buttonHeight}));
    cmdProgramingMode->setGeometry(inPixels({middle, kFirstRowTop, modeWidth, buttonHeight}));

    const int secondRow = kFirstRowTop + buttonHeight + kRowGap;
    for (QPushButton *b : cmdTop)
        b->setGeometry(inPixels({b->property("designLeft").toInt(), secondRow,
            b->property("designWidth").toInt(), buttonHeight}));
    cmdBlackOut->setGeometry(
        inPixels({W - kBlackOutWidth - kRightMargin, secondRow, kBlackOutWidth, buttonHeight}));

    viewRow_ = {middle, secondRow, W - middle - kRightMargin, buttonHeight};
    layoutViewButtons();

    lblDateTime->setGeometry(inPixels(
        {W - kClockWidth - kRightMargin, kFirstRowTop + buttonHeight + 100, kClockWidth, kClockHeight}));
    showPlaybackStrip();
}

void frmTop::showPlaybackStrip()
{
    const bool dual = frmSequenceShortcuts::instance().dualViewMode;
    const int top = dual ? 0 : twips::fromPixels(cmdTop[0]->y());
    const int height = whole((dual ? 0.9 : 0.46) * barHeight_);
    const QRect mode = inTwips(cmdProgramingMode->geometry());
    int left = dual ? mode.left() + mode.width() + 400 : mode.left();
    for (QPushButton *b : strip_) {
        b->setGeometry(inPixels({left, top, kStripButtonWidth, height}));
        b->show();
        left += kStripButtonWidth + kStripGap;
    }
}

void frmTop::hidePlaybackStrip()
{
    for (QPushButton *b : strip_)
        b->hide();
}

void frmTop::setGroupButtonText(const QString &text)
{
    cmdCreateButtonGroup->setText(text);
}

void frmTop::popUp(QMenu *menu, const QPushButton *from)
{
    // Under the button that opens it, where the operator's pointer is.
    menu->popup(from->mapToGlobal(QPoint(0, from->height())));
}

void frmTop::cmdTop_Click(int index)
{
    Main &panel = Main::instance();
    switch (index) {
    case 0:
        panel.closeProgram(true, QString());
        break;
    case 1:
        popUp(panel.menus().Prefrences, cmdTop[1]);
        break;
    case 2:
        panel.clearall_Click();
        break;
    case 3:
        dialogs().messageBox(
            QStringLiteral("This function is only meant for loading a show from THIS Computer. "
                           "Use backup to move the show to another computer."),
            MsgButtons::Ok, {}, MsgIcon::Critical);
        panel.showManagement->LOADCONFIG_Click();
        break;
    case 4:
        dialogs().messageBox(QStringLiteral("This function is only meant for saving a show to THIS Computer. "
                                            "Use backup/restore to move this show to another computer."),
            MsgButtons::Ok, {}, MsgIcon::Critical);
        panel.saveConfiguration(true, true, true);
        break;
    case 5:
        popUp(clkPatchMenu, cmdTop[5]);
        break;
    case 6:
        ovixVisualizerForm::openFresh();
        break;
    case 7:
        // Backup to a chosen drive, or a restore from one.
        frmBackupRestore::open();
        break;
    case 9:
        popUp(clkHelp, cmdTop[9]);
        break;
    default:
        // 8 Settings acts on its press.
        break;
    }
}

void frmTop::clkPatch_Click()
{
    Light_Editor &editor = Light_Editor::instance();
    editor.setEnabled(true);
    editor.show();
    editor.raise();
    editor.activateWindow();
    editor.setFocus();
}

void frmTop::clkEditFixture_Click()
{
    clkPatch_Click();
    Light_Editor::instance().Edit_Fixture_Click();
}

void frmTop::clkCreateNewProfile_Click()
{
    clkPatch_Click();
    Light_Editor::instance().clkCreateNewFixtureProfile_Click();
}

void frmTop::cmdBlackOut_Click()
{
    // The label switches the one state; the button shows it as the label's click leaves it.
    Main::instance().transport().lblBlackout_Click();
}

void frmTop::showGrandBlackout(bool on)
{
    if (on)
        setButtonColours(cmdBlackOut, fromColourNumber(int32_t(0x000000)), Qt::white);
    else
        setButtonColours(cmdBlackOut, fromColourNumber(int32_t(0xFFFFFF)), Qt::black);
    cmdBlackOut->setText(on ? QStringLiteral("BLACKOUT") : QString());
    // The group submasters' blackout button shows the same state.
    if (frmPageSubmasters *submasters = windowSlot<frmPageSubmasters>())
        submasters->showBlackout(on);
}

bool frmTop::blackOutShown() const
{
    return cmdBlackOut->text() == u"BLACKOUT";
}

void frmTop::cmdClealAll_Click()
{
    Main::instance().transport().cmdCreateNew_Click(2);
}

void frmTop::cmdReleasePage_Click()
{
    // The page's buttons fade out (locked ones stay), its multi buttons go off and the
    // auto-pilot and timeline buttons stop; the desk then knows what still plays.
    frmSequenceShortcuts::instance().releaseAllAndCreateNew(true);
}

void frmTop::cmdMasterPause_Click()
{
    frmPlayBackManager::instance().masterPause();
}

bool frmTop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->isAutoRepeat() && event->type() == QEvent::KeyRelease)
            break;
        const int16_t code = deskKeys::virtualKeyCode(*key);
        const int16_t shift = deskKeys::shiftBits(*key);
        if (event->type() == QEvent::KeyPress)
            deskKeys::Form_KeyDown(code, shift);
        else
            deskKeys::Form_KeyUp(code, shift);
        // The desk has seen it; the bar's own controls still take their keys.
        break;
    }
    case QEvent::MouseButtonRelease: {
        // The right button on a view button; the left one is its click.
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int index = watched->property("index").toInt();
        if (mouse->button() == Qt::RightButton && watched->objectName() == QLatin1String("cmdLayers")
            && static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint())) {
            cmdLayers_MouseUp(index, Qt::RightButton);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmTop::switchWingButton(const QString &name, bool onState)
{
    if (name != QLatin1String("autogo") || !QuillmoraControlWing)
        return;
    constexpr uint8_t kAutoGoNote = 45;
    midiOutput().sendShortMessage(onState ? 0x90 : 0x80, kAutoGoNote, 64);
}

bool frmTop::getDualMode()
{
    if (deskMonitorList().count() <= 1)
        return false;
    const QString text = miscGlobalFunctions::readIniString(
        iniFilePath(), QStringLiteral("DualView"), QStringLiteral("Enabled"), QStringLiteral("False"));
    bool number = false;
    const double value = text.trimmed().toDouble(&number);
    if (number)
        return value != 0;
    return text.trimmed().compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
}

void frmTop::showWindowsNamed(const QString &name, bool show)
{
    for (QWidget *w : windowsNamed(name))
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            setWindowShown(w, show);
}

uint32_t frmTop::modeButtonColour(const QPushButton *button) const
{
    return button ? button->property("themeColour").toUInt() : 0;
}

void frmTop::setModeButtonColour(QPushButton *button, uint32_t colour)
{
    button->setProperty("themeColour", colour);
    setButtonColours(button, fromColourNumber(int32_t(colour)), Qt::white);
}

void frmTop::colourModeButtons(bool programming)
{
    setModeButtonColour(cmdProgramingMode, programming ? kCurrentModeColour : kOtherModeColour);
    setModeButtonColour(cmdPlaybackMode, programming ? kOtherModeColour : kCurrentModeColour);
}

void frmTop::arrangeProgrammingWindows()
{
    namespace wa = windowArrangement;
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    frmSequenceShortcuts &buttonDesk = hostedButtonDesk();
    frmPageSubmasters &submasters = hosted(frmPageSubmasters::instance());
    QWidget *palette = &controlPalette();
    QWidget *layout = existingWindow(QStringLiteral("fixture"));
    QWidget *panel = existingWindow(QStringLiteral("Main"));

    // The monitors as they are now: dual view only with a second one, the windows sized by
    // the first (one monitor) or the second (dual view), each by its work area so that no
    // panel of the desktop covers them.
    const clsMonitors monitorList = deskMonitorList();
    wa::Input in;
    in.dualView = getDualMode() && monitorList.count() > 1;
    const QSize screen = primaryMonitorTwips();
    in.screenWidth = screen.width();
    in.screenHeight = screen.height();
    const clsMonitor *sizedBy = monitorList.monitor(in.dualView ? 2 : 1);
    in.monitor = inTwips(sizedBy ? sizedBy->work() : monitorList.primaryMonitor().work());
    in.topBarTop = 0;
    in.topBarHeight = twips::fromPixels(height());
    in.mainMaximized = manager.isMaximized();
    in.mainWindow = inTwips(manager.geometry());
    in.mainInnerWidth = twips::fromPixels(manager.width());
    in.deskSized = deskSized_;
    in.deskExpanded = frmSequenceShortcuts::expandedLayoutStored();
    in.desk = twipsPlaceOf(&buttonDesk);
    in.submasters = twipsPlaceOf(&submasters);
    in.palette = twipsPlaceOf(palette);
    in.layout = twipsPlaceOf(layout);
    in.panel = twipsPlaceOf(panel);
    const wa::Result r = wa::arrange(in);

    if (r.resizeMain) {
        manager.showNormal();
        // The main window may reach over every monitor, never past them.
        QRect desktop;
        for (const clsMonitor &m : monitorList.Monitors())
            desktop = desktop.united(m.work());
        // The place is the window's outside; the window system's frame lies around the
        // geometry set here.
        const QRect inner = manager.geometry();
        const QRect outer = manager.frameGeometry();
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
            outer.right() - inner.right(), outer.bottom() - inner.bottom());
        manager.setGeometry(fitInto(inPixels(r.mainWindow), desktop).marginsRemoved(frame));
    }
    if (r.maximizeMain)
        manager.showMaximized();
    buttonDesk.dualViewMode = in.dualView;
    placeTwips(&buttonDesk, r.desk);
    placeTwips(&submasters, r.submasters);
    if (r.deskResized)
        deskSized_ = true;
    if (r.playbackModeButton != wa::Result::Button::Unchanged)
        cmdPlaybackMode->setEnabled(r.playbackModeButton == wa::Result::Button::Enabled);
    if (!in.dualView)
        setWindowShown(&buttonDesk, true);
    placeTwips(palette, r.palette);
    placeTwips(layout, r.layout);
    placeTwips(panel, r.panel);
    if (panel)
        setWindowShown(panel, true);
    if (!in.dualView && panel) {
        // On one monitor the group submasters stand right below the programming panel; a
        // panel that needs more than its share of a small screen would reach over them, so
        // they move below it and neither covers the other.
        const QRect under = twipsPlaceOf(panel);
        QRect place = twipsPlaceOf(&submasters);
        if (place.intersects(under)) {
            place.moveTop(under.top() + under.height() + whole(kStackGap * in.screenHeight));
            placeTwips(&submasters, place);
        }
    }
    if (in.dualView) {
        setWindowShown(&submasters, true);
        setWindowShown(&buttonDesk, true);
        showPlaybackStrip();
    }
}

void frmTop::cmdPlaybackMode_Click()
{
    const bool dual = getDualMode();
    if (!dual) {
        frmSequenceShortcuts &buttonDesk = hostedButtonDesk();
        if (!deskSized_) {
            // The desk's first showing: sized for the monitor as Programming Mode sizes it.
            arrangeProgrammingWindows();
        }
        setWindowShown(&buttonDesk, true);
        QRect place = twipsPlaceOf(&buttonDesk);
        place.moveLeft(0);
        placeTwips(&buttonDesk, place);
        // The desk is the working surface: the group submasters right below it. The
        // programming panel and the fixture list, which the desk would cover, step aside;
        // Programming Mode brings the panel back.
        frmPageSubmasters &submasters = frmPageSubmasters::instance();
        if (submasters.parentWidget()) {
            const QRect deskPlace = twipsPlaceOf(&buttonDesk);
            QRect below = twipsPlaceOf(&submasters);
            below.moveTop(
                deskPlace.top() + deskPlace.height() + whole(kStackGap * primaryMonitorTwips().height()));
            placeTwips(&submasters, below);
        }
        for (const char *name : {"Main", "FixtureList"}) {
            if (QWidget *w = existingWindow(QLatin1String(name)))
                setWindowShown(w, false);
        }
    }
    // Back in Playback Mode the desk's faces catch up with what ran meanwhile, fading
    // sequences marked; before the start-up restore the pages are not loaded yet.
    if (frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance(); buttonDesk.firstLoad)
        buttonDesk.updateCurrentPage();
    for (QPushButton *b : cmdLayers)
        b->hide();
    showPlaybackStrip();
    showWindowsNamed(QStringLiteral("frmPalettes"), false);
    showWindowsNamed(QStringLiteral("fixture"), false);
    colourModeButtons(false);
    programmingShown_ = false;
    programingMode = getDualMode();
    ovixVisualizerForm::stepAsideOfTheMode();
    frmVeskoMatrix::stepAsideOfTheMode(true);
    showTime();
}

void frmTop::unloadViewButtons()
{
    for (int i = 1; i < kViewButtons; ++i)
        cmdLayers[size_t(i)]->hide();
}

void frmTop::cmdProgramingMode_Click()
{
    arrangeProgrammingWindows();
    frmSequenceShortcuts &buttonDesk = hostedButtonDesk();
    if (!buttonDesk.dualViewMode)
        setWindowShown(&buttonDesk, false);
    showWindowsNamed(QStringLiteral("frmPalettes"), true);
    showWindowsNamed(QStringLiteral("fixture"), true);
    colourModeButtons(true);

    DeskState &d = desk();
    if (d.currentPlayback > 0) {
        Slider *dimmer = Main::instance().sldrDimmer;
        QSignalBlocker block(dimmer);
        dimmer->setValueTo(frmPlayBackManager::instance().getDimmerValue(d.currentPlayback));
    }
    unloadViewButtons();
    // Every named view gets its button, the twentieth too: a view without one could not be
    // selected, and its fixtures would be out of reach.
    for (int slot = 1; slot < kViewButtons; ++slot) {
        if (slot <= d.fixtureSlotName.upper()
            && !std::as_const(d).fixtureSlotName[slot].trimmed().isEmpty()) {
            cmdLayers[size_t(slot)]->setText(std::as_const(d).fixtureSlotName[slot]);
            cmdLayers[size_t(slot)]->show();
        }
    }
    layoutViewButtons();
    // The view the operator was on is selected again, so the layout shows it and its button
    // and the wing's view key light.
    if (currentView_ >= 0 && currentView_ < kViewButtons
        && (currentView_ == 0 || !cmdLayers[size_t(currentView_)]->isHidden()))
        cmdLayers_MouseUp(currentView_, Qt::LeftButton);
    Main::instance().returnSequenceNameForCurrentChaser();
    if (!buttonDesk.dualViewMode)
        hidePlaybackStrip();
    cmdLayers[0]->show();
    showWindowsNamed(QStringLiteral("FixtureList"), false);
    // Only a shown playback has a window to place.
    const frmPlayBackManager &manager = frmPlayBackManager::instance();
    for (int32_t i = 1; i < int32_t(manager.playbackWindows.size()); ++i)
        if (frmPlayBackControl *playback = manager.madeWindow(i))
            playback->events->placeBesideThePanel();
    programmingShown_ = true;
    programingMode = true;
    ovixVisualizerForm::stepAsideOfTheMode();
    frmVeskoMatrix::stepAsideOfTheMode(false);
    showTime();
}

void frmTop::switchSoftwareMode()
{
    try {
        userModes::applyTo(this);
        cmdBlackOut->hide();
        frmPageSubmasters &submasters = hosted(frmPageSubmasters::instance());
        setWindowShown(&submasters, true);
        // The strobe controller and the fog panel are loaded by the look, hidden: Space and
        // Insert work them from the first key on.
        frmStrobe::instance();
        frmFogControl::instance();
        for (const char *name : {"BeatDetect", "frmStrobe", "frmFogControl"})
            showWindowsNamed(QLatin1String(name), false);
        // On top of the other child windows of the main window.
        (submasters.parentWidget() ? submasters.parentWidget() : &submasters)->raise();
        if (programmingShown_) {
            showWindowsNamed(QStringLiteral("frmPalettes"), true);
            showWindowsNamed(QStringLiteral("fixture"), true);
        } else if (!getDualMode()) {
            setWindowShown(&hostedButtonDesk(), true);
        }
        colourModeButtons(programmingShown_);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Switching Modes:") + describeError(e));
    }
}

QWidget &frmTop::controlPalette()
{
    frmPalettes &palette = frmPalettes::instance();
    if (!palette.parentWidget()) {
        palette.hostInMainWindow();
        QWidget *frame = palette.parentWidget();
        // Shown once before it is placed: the work area puts a child window where it likes at
        // its first showing.
        palette.show();
        frame->show();
        const QSize screen = primaryMonitorTwips();
        frmTop &top = instance();
        placeTwips(&palette,
            windowArrangement::paletteOpeningPlace(
                screen.width(), screen.height(), 0, twips::fromPixels(top.height())));
        frame->hide();
    }
    return palette;
}

void frmTop::showTime()
{
    if (programingMode) {
        lblDateTime->hide();
        return;
    }
    // The text is only made when the minute changed.
    const QTime time = clock().now().time();
    const int minute = time.hour() * 60 + time.minute();
    if (minute != shownMinute_) {
        shownMinute_ = minute;
        lblDateTime->setText(QLocale::c().toString(time, QStringLiteral("hh:mm AP")));
    }
    if (lblDateTime->isHidden())
        lblDateTime->show();
}

void frmTop::followTime()
{
    bool stale = !lblDateTime->isHidden();
    if (!programingMode) {
        const QTime time = clock().now().time();
        stale = lblDateTime->isHidden() || time.hour() * 60 + time.minute() != shownMinute_;
    }
    if (stale)
        timeDisplay_.markStale();
}

void frmTop::initMidi()
{
    midi_->initMidi();
}

void frmTop::closeMIDI()
{
    midi_->closeMIDI();
}

void frmTop::checkMidiDevices()
{
    midi_->checkMidiDevices();
}

QString frmTop::midiInputName() const
{
    return midi_->midiInputName();
}

void frmTop::followDeviceArrival()
{
    midi_->followDeviceArrival();
}

void frmTop::receive(const MidiMessage &m)
{
    // On the GUI thread: the input hands the messages over one call each, in the order they
    // came. Time code is no key or fader: it only moves the time.
    if (m.status == kQuarterFrame) {
        MIDIEngine::decodeQuarterFrame(m);
        MIDIEngine::showTimeCode();
        return;
    }
    MIDIEngine::setLastMessage(m);
    note = QString::number(m.data1);
    velocity = QString::number(m.data2);
    channel = QString::number(int(m.status) - 143);
    ++midiMessagesReceived;
    emit midiMessage(m.status, m.data1, m.data2);
    MIDIEngine::armGoTimer();
    MIDIEngine::dispatchMidiNote();
}

bool frmTop::recieveMidiNote(const QString &channelText, const QString &noteText, const QString &velocityText)
{
    if (!QuillmoraControlWing || basic::val(channelText) != 1)
        return false;
    const int n = static_cast<int>(basic::val(noteText));
    const bool released = basic::val(velocityText) == 0;
    const auto intoProgrammingMode = [this] {
        if (!programingMode)
            cmdProgramingMode->click();
    };
    if (n == 105 || n == 112) {
        intoProgrammingMode();
        if (!released)
            return false;
        stepView(n == 112);
        return true;
    }
    if (n >= 106 && n <= 111) {
        intoProgrammingMode();
        if (released)
            switchLayers(noteText);
        return false;
    }
    return false;
}

void frmTop::stepView(bool next)
{
    // The views shown in the row: button 0 and the named buttons after it.
    int shown = 1;
    while (shown < kViewButtons && !cmdLayers[size_t(shown)]->isHidden())
        ++shown;
    const int c = currentView_;
    const int target = next ? (c + 1 < shown ? c + 1 : 0) : (c >= 1 ? c - 1 : shown - 1);
    cmdLayers_MouseUp(target, Qt::LeftButton);
}

bool frmTop::switchLayers(const QString &noteText)
{
    const int index = static_cast<int>(basic::val(noteText)) - 106;
    if (index >= 0 && index < kViewButtons)
        cmdLayers_MouseUp(index, Qt::LeftButton);
    return false;
}

} // namespace quill
