/*
 * Shows the desk's preferences on eight pages and carries changes out as they are entered; there
 * is no common OK, and Done closes the window. Values pass through ini and writeIni to the
 * settings file, and many handlers also act on the running desk: its output clock, Art-Net, MIDI
 * or the web server. showPage switches pages and onPageShown loads a page from the settings and
 * live objects, blocking signals where filling a box would otherwise act like the operator's
 * input. Timers finish the slower hardware steps and keep the remote page up to date.
 */
#include "show/Options.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/miscGlobalFunctions.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/WebAccess.h"
#include "engine/ArtNetControl.h"
#include "engine/frmDmxTiming.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/clsBrevaneDongle.h"
#include "maintenance/frmMediaPlayer.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/QrCode.h"
#include "platform/model/DialogService.h"
#include "platform/model/MidiPortNames.h"
#include "platform/model/NetworkAddresses.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/Formontop.h"
#include "show/UserModes.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace quill {
namespace {

using miscGlobalFunctions::readIniString;
using miscGlobalFunctions::writeIniStringBehind;

QString ini(const QString &section, const QString &key, const QString &defaultText)
{
    return readIniString(iniFilePath(), section, key, defaultText);
}

// Written behind: a box ticked or a value entered during the show never holds the output
// for a synced write; what the window and the desk read back is the value just set.
void writeIni(const QString &section, const QString &key, const QString &value)
{
    writeIniStringBehind(iniFilePath(), section, key, value);
}

// The pages compare a stored switch with exactly "True" when they load it, so a "1" or "true" in
// the file would show as off. Switches should be written through here.
QString boolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// Adding a control to the layout makes the page its parent, which is why the builders can create
// controls without one. The stretch at the end takes up the spare height and keeps the controls
// together at the top.
QWidget *pageWith(const QString &heading, const QList<QWidget *> &controls)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(heading, page));
    for (QWidget *c : controls) {
        // The window is narrow: a long explanation wraps instead of running off its edge.
        if (auto *label = qobject_cast<QLabel *>(c))
            label->setWordWrap(true);
        layout->addWidget(c);
    }
    layout->addStretch();
    return page;
}

// Gives back the pointer with its own type, so a control can be made, named and stored in its
// member in one expression.
template<class W> W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

Options &Options::instance()
{
    return singletonWindow<Options>();
}

// instance() makes a window if none exists, so the delete has an object to work on even at the
// first opening. References to an earlier window are invalid after this call. The window is shown
// before it is put on top because setFormOnTop raises and activates a window that is already
// visible; on a hidden one it would set the flag and stop there.
Options &Options::openAfresh()
{
    // Every opening starts from fresh control states and no selected interface.
    delete &instance();
    Options &o = instance();
    o.show();
    Formontop::setFormOnTop(&o, Formontop::kTopmost);
    return o;
}

Options::Options()
{
    setObjectName(QStringLiteral("Options"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    // At 96 dpi, with 15 twips to the pixel, this is 324 by 317 pixels.
    setFixedSize(twips::toPixelsTruncated(4860), twips::toPixelsTruncated(4755));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(p);

    // The two single-shot timers put a pause between touching an interface and detecting again,
    // without blocking the event loop. Starting one that is already running begins its wait anew,
    // so two quick clicks on Detect DMX lead to one detection. The third timer repeats, and runs
    // while the remote page is shown.
    applyTimer.setSingleShot(true);
    applyTimer.setInterval(1000);
    connect(&applyTimer, &QTimer::timeout, this, &Options::finishApply);
    redetectTimer.setSingleShot(true);
    redetectTimer.setInterval(500);
    connect(&redetectTimer, &QTimer::timeout, this, &Options::finishRedetect);
    remoteStateTimer.setInterval(1000);
    connect(&remoteStateTimer, &QTimer::timeout, this, &Options::refreshWebRemoteState);

    // Eight page buttons in two rows of four at the top, one page below them, "Done" at the
    // bottom; the button of the page shown is green.
    pages = named(new QStackedWidget(this), QStringLiteral("pages"));
    struct PageButton {
        const char *name;
        const char *caption;
    };
    // A button's place in this table is cast to Page and used as the index into the stacked pages.
    // The table, the Page values and the addWidget calls below must therefore keep the same order,
    // and the table needs an entry for every element of pageButtons.
    static const PageButton buttons[] = {{"cmdPassword", "Password"}, {"cmdDmxRefresh", "DMXRefresh"},
        {"cmdStartFile", "Start Show"}, {"cmdMidi", "MIDI Settings"}, {"cmdVideoPlayback", "Video Playback"},
        {"cmdHardware", "Hardware"}, {"cmdDualView", "Dual View"}, {"cmdRemote", "Web Server"}};
    auto *buttonRows = new QGridLayout;
    buttonRows->setSpacing(2);
    for (int i = 0; i < int(pageButtons.size()); ++i) {
        auto *b
            = named(new ButtonPlus(QLatin1String(buttons[i].caption), this), QLatin1String(buttons[i].name));
        b->setMenu(nullptr);
        QFont small = b->font();
        small.setPointSizeF(7.5);
        b->setFont(small);
        connect(b, &QPushButton::clicked, this, [this, i] { showPage(static_cast<Page>(i)); });
        // Four buttons to a row: number 5, Hardware, lands in row 5 / 4 = 1 and column 5 % 4 = 1,
        // counted from 0.
        buttonRows->addWidget(b, i / 4, i % 4);
        pageButtons[size_t(i)] = b;
    }
    pages->addWidget(buildPasswordPage());
    pages->addWidget(buildRefreshPage());
    pages->addWidget(buildStartFilePage());
    pages->addWidget(buildMidiPage());
    // An empty page holds the video button's place. Without it the hardware page and those after
    // it would move down by one, and their buttons would show the wrong page.
    pages->addWidget(new QWidget);
    pages->addWidget(buildHardwarePage());
    pages->addWidget(buildDualViewPage());
    pages->addWidget(buildRemotePage());
    cmdDone = named(new QPushButton(QStringLiteral("Done"), this), QStringLiteral("cmdDone"));
    connect(cmdDone, &QPushButton::clicked, this, &QWidget::close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(buttonRows);
    layout->addWidget(pages, 1);
    layout->addWidget(cmdDone);

    // Opening: the current show, the output clock's rate, the user mode, the password page.
    const QString show = desk().showFileName;
    Text2->setText(show);
    Text2->setToolTip(show);
    // The test also guards the division. The rate is rounded back from the interval: 37 ms gives
    // 27.03 and ticks "27 Hz", 33 ms gives 30.3 and ticks "30 Hz". An interval that is not
    // offered, such as 45 ms, gives "22 Hz", matches no entry and leaves the list unticked.
    const int32_t interval = frmPlayBackManager::instance().HiResTimer1.interval();
    if (interval > 0) {
        const QString entry = QStringLiteral("%1 Hz").arg(static_cast<int>(std::lround(1000.0 / interval)));
        QSignalBlocker block(List1);
        for (int i = 0; i < List1->count(); ++i) {
            if (List1->item(i)->text() == entry) {
                List1->item(i)->setCheckState(Qt::Checked);
                List1->setCurrentRow(i);
            }
        }
    }
    {
        QSignalBlocker block(cmbSelectMode);
        cmbSelectMode->setCurrentText(Main::instance().userMode);
    }
    // The first page is set directly and not through showPage: it has nothing for onPageShown to
    // load, and the remote page's timer is not running yet.
    pages->setCurrentIndex(PasswordPage);
    colourPageButtons(PasswordPage);
}

void Options::colourPageButtons(int shown)
{
    // The middle byte of 0x8000 is 128, which gives the green of the page shown; the other buttons
    // get 0.
    constexpr int32_t kShownPage = 0x8000;
    for (int i = 0; i < int(pageButtons.size()); ++i) {
        ButtonPlus *b = pageButtons[size_t(i)];
        b->setThemeColor(i == shown ? kShownPage : 0);
        // Captions in white, to be read on the dark buttons.
        b->setThemeTextColor(Qt::white);
    }
}

Options::~Options()
{
    // The box loses the focus while the window goes, which would enter a destination into
    // a window already half gone.
    txtArtNetDestination->disconnect(this);
}

QWidget *Options::buildPasswordPage()
{
    cmbSelectMode = named(new QComboBox, QStringLiteral("cmbSelectMode"));
    cmbSelectMode->addItems(userModes::modeNames());
    // activated comes from a pick by the operator and not from a selection made in code, so
    // showing the present mode does not run the mode change.
    connect(cmbSelectMode, &QComboBox::activated, this, &Options::cmbSelectMode_Click);
    cmdChangePassword
        = named(new QPushButton(QStringLiteral("Change Password")), QStringLiteral("cmdChangePassword"));
    connect(cmdChangePassword, &QPushButton::clicked, this, &Options::cmdChangePassword_Click);
    lblExplain
        = named(new QLabel(QStringLiteral("In \"User Only\" mode the save option will be disabled. This will "
                                          "eliminate the possibilty for a user to save changes to the "
                                          "configuration or sequences. User mode is recomended where the "
                                          "programer will not be running the software.")),
            QStringLiteral("lblExplain"));
    lblExplain->setWordWrap(true);
    return pageWith(QStringLiteral("Usermode And Password "), {cmbSelectMode, cmdChangePassword, lblExplain});
}

// Pairs the text shown with the clock interval in milliseconds, about 1000 divided by the rate:
// 1000 / 27 is 37.04, stored as 37. The constructor goes the other way and looks for the rounded
// 1000 / interval followed by " Hz". A new entry must round back to its own text, or the window
// will open without a tick on it.
const std::vector<std::pair<QString, int32_t>> &Options::refreshRates()
{
    static const std::vector<std::pair<QString, int32_t>> rates {
        {QStringLiteral("20 Hz"), 50},
        {QStringLiteral("25 Hz"), 40},
        {QStringLiteral("27 Hz"), 37},
        {QStringLiteral("30 Hz"), 33},
        {QStringLiteral("33 Hz"), 30},
        {QStringLiteral("40 Hz"), 25},
    };
    return rates;
}

QWidget *Options::buildRefreshPage()
{
    List1 = named(new QListWidget, QStringLiteral("List1"));
    for (const auto &[entry, ms] : refreshRates()) {
        auto *item = new QListWidgetItem(entry, List1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The two signals work as a pair. A click sets the tick, the change reaches tickOnly, which
    // clears the other rows and makes this one current, and applyRefreshRate then reads the
    // current row. Clicking the box of the ticked row first unticks it, and setting it again here
    // means a click cannot leave the list without a rate.
    connect(List1, &QListWidget::itemChanged, this, &Options::tickOnly);
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        item->setCheckState(Qt::Checked);
        applyRefreshRate();
    });
    // Two buttons share this handler and object name: element 1 is on this page and element 0 on
    // the hardware page, so a lookup by name alone does not tell them apart.
    cmdSetDMXTiming[1]
        = named(new QPushButton(QStringLiteral("DMX time")), QStringLiteral("cmdSetDMXTiming"));
    connect(cmdSetDMXTiming[1], &QPushButton::clicked, this, &Options::cmdSetDMXTiming_Click);
    return pageWith(QStringLiteral("DMX Refresh Rate"), {List1, cmdSetDMXTiming[1]});
}

QWidget *Options::buildStartFilePage()
{
    Text2 = named(new QLineEdit, QStringLiteral("Text2"));
    SelectStartup
        = named(new QPushButton(QStringLiteral("Select Start File")), QStringLiteral("SelectStartup"));
    connect(SelectStartup, &QPushButton::clicked, this, &Options::SelectStartup_Click);
    // Lets eventFilter see a double-click on the box, which opens the file chooser just as the
    // button does.
    Text2->installEventFilter(this);
    return pageWith(QStringLiteral("Startup Show File"), {Text2, SelectStartup});
}

QWidget *Options::buildMidiPage()
{
    cmdSelectMidi = named(new QComboBox, QStringLiteral("cmdSelectMidi"));
    cmdSelectMidi->addItem(QStringLiteral("Midi In Device List"));
    connect(cmdSelectMidi, &QComboBox::activated, this, &Options::cmdSelectMidi_ItemPicked);
    return pageWith(QStringLiteral("MIDI Input Settings"), {cmdSelectMidi});
}

QWidget *Options::buildHardwarePage()
{
    cmdReDetectHardware
        = named(new QPushButton(QStringLiteral("Detect DMX")), QStringLiteral("cmdReDetectHardware"));
    // The interfaces are closed at once, and finishRedetect looks for them half a second later.
    // The collection may hold empty entries, hence the test before each close.
    connect(cmdReDetectHardware, &QPushButton::clicked, this, [this] {
        for (auto &dongle : Main::instance().dmxDongleCollection())
            if (dongle)
                dongle->closeUSB();
        redetectTimer.start();
    });
    cmdHardwareList = named(new QComboBox, QStringLiteral("cmdHardwareList"));
    cmdHardwareList->setPlaceholderText(QStringLiteral("DMX Hardware List"));
    // The list counts from 0 and selectInterface from 1, so row 0 is position 1.
    connect(cmdHardwareList, &QComboBox::activated, this, [this](int index) { selectInterface(index + 1); });
    txtSerialNumber = named(new QLineEdit(QStringLiteral("000000000")), QStringLiteral("txtSerialNumber"));
    txtUniverse = named(new QLineEdit(QStringLiteral("01")), QStringLiteral("txtUniverse"));
    UdUniverse = named(new QSpinBox, QStringLiteral("UdUniverse"));
    // The range is set before the handler is connected. Raising the minimum moves the spin box
    // from its initial 0 to 1, which emits valueChanged, and the handler uses cmdApply, which is
    // not made until further down.
    UdUniverse->setRange(1, 99);
    // The spin box drives the text box and not the other way round; cmdApply_Click reads the text
    // box. Red on the Apply button marks a number not yet written to the interface, and
    // finishApply takes the colour away.
    connect(UdUniverse, &QSpinBox::valueChanged, this, [this](int v) {
        txtUniverse->setText(QString::number(v));
        cmdApply->setStyleSheet(QStringLiteral("color: red"));
    });
    cmdApply = named(new QPushButton(QStringLiteral("Apply Universe Number")), QStringLiteral("cmdApply"));
    connect(cmdApply, &QPushButton::clicked, this, &Options::cmdApply_Click);
    cmdSetDMXTiming[0]
        = named(new QPushButton(QStringLiteral("DMX time")), QStringLiteral("cmdSetDMXTiming"));
    connect(cmdSetDMXTiming[0], &QPushButton::clicked, this, &Options::cmdSetDMXTiming_Click);
    chkEnableArtNet
        = named(new QCheckBox(QStringLiteral("Enable Artnet Output")), QStringLiteral("chkEnableArtNet"));
    // toggled also fires when code sets the box, so onPageShown has to block this signal while it
    // loads the stored state.
    connect(chkEnableArtNet, &QCheckBox::toggled, this, [](bool on) {
        writeIni(QStringLiteral("ArtNet"), QStringLiteral("Enabled"), boolText(on));
        if (on)
            Main::instance().startArtNet();
        else
            Main::instance().stopArtnet();
    });
    // Where Art-Net goes, beside its switch: the desk sends to this address and no other.
    txtArtNetDestination = named(new QLineEdit, QStringLiteral("txtArtNetDestination"));
    txtArtNetDestination->setToolTip(QStringLiteral("Art-Net Destination (IP address)"));
    txtArtNetDestination->setPlaceholderText(kDefaultArtNetDestination);
    // editingFinished comes on Enter and again when the box loses the focus. The second call finds
    // the text equal to the stored destination and returns without restarting the output.
    connect(txtArtNetDestination, &QLineEdit::editingFinished, this, &Options::applyArtNetDestination);
    txtArtNetDestination->installEventFilter(this);

    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(3);
    grid->addWidget(new QLabel(QStringLiteral("Hardware"), page), 0, 0, 1, 3);
    grid->addWidget(cmdReDetectHardware, 1, 0);
    grid->addWidget(cmdHardwareList, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Serial Number"), page), 2, 0);
    grid->addWidget(txtSerialNumber, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Assigned Universe"), page), 3, 0);
    grid->addWidget(txtUniverse, 3, 1);
    grid->addWidget(UdUniverse, 3, 2);
    grid->addWidget(cmdApply, 4, 0, 1, 2);
    grid->addWidget(cmdSetDMXTiming[0], 4, 2);
    grid->addWidget(chkEnableArtNet, 5, 0);
    grid->addWidget(txtArtNetDestination, 5, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    return page;
}

// Handles three outcomes: an unchanged text does nothing, an unusable one is reported and replaced
// by the stored destination, and a good one is stored before a running output is restarted.
// Art-Net that is switched off stays off and has the new destination in the settings for later.
void Options::applyArtNetDestination()
{
    const QString text = txtArtNetDestination->text().trimmed();
    if (text == artNetDestination())
        return;
    // Only an address of four numbers is a place to send to; anything else would make the
    // desk send nowhere or somewhere nobody chose.
    const QHostAddress address(text);
    // A host name does not parse as an address, and an IPv6 address such as "::1" has another
    // protocol, so both are refused here.
    if (text.isEmpty() || address.protocol() != QAbstractSocket::IPv4Protocol) {
        showMessage(QStringLiteral("Not a valid Art-Net destination: ") + text);
        txtArtNetDestination->setText(artNetDestination());
        return;
    }
    writeIni(QStringLiteral("ArtNet"), QStringLiteral("Destination"), address.toString());
    // setText also clears the box's modified mark. closeEvent then does not enter the address a
    // second time, and the next click selects all of it again.
    txtArtNetDestination->setText(address.toString());
    // Running, the output starts over to the new destination.
    if (Main::instance().artNetEnabled()) {
        Main::instance().stopArtnet();
        Main::instance().startArtNet();
    }
}

QWidget *Options::buildDualViewPage()
{
    chkDualView
        = named(new QCheckBox(QStringLiteral("Enable Dual Monitor View")), QStringLiteral("chkDualView"));
    connect(chkDualView, &QCheckBox::toggled, this, [](bool on) {
        writeIni(QStringLiteral("DualView"), QStringLiteral("Enabled"), boolText(on));
        // Programming Mode arranges the windows for one monitor or two. A desk in
        // "Playback Only" stays out of it: the box must not open what the mode shuts.
        if (userModes::programmingModeButtonEnabled())
            frmTop::instance().cmdProgramingMode_Click();
    });
    chkConsoleOne = named(new QCheckBox(QStringLiteral("Console ONE Mode")), QStringLiteral("chkConsoleOne"));
    chkConsoleOne->setToolTip(
        QStringLiteral("Will Have to reboot to take effect. This may change Windows settings for "
                       "your entire computer, Expert Use Only!"));
    connect(chkConsoleOne, &QCheckBox::toggled, this, [](bool on) {
        writeIni(QStringLiteral("InterfaceType"), QStringLiteral("oneConsole"), boolText(on));
    });
    auto *same = new QLabel(QStringLiteral("Both Monitors should be the same resolution for best results."));
    same->setStyleSheet(QStringLiteral("color: #FF8000"));
    return pageWith(QString(),
        {chkDualView,
            new QLabel(QStringLiteral(
                "This Option allows the Playback Screen to be displayed on a second Screen, if "
                "it is available on your current PC.")),
            same, chkConsoleOne});
}

QWidget *Options::buildRemotePage()
{
    chkEnableWebServer
        = named(new QCheckBox(QStringLiteral("Enable Web Server")), QStringLiteral("chkEnableWebServer"));
    // Only the operator's click acts, not a set from the settings.
    connect(chkEnableWebServer, &QCheckBox::clicked, this, &Options::chkEnableWebServer_MouseUp);
    txtPortNumber = named(new QLineEdit(QStringLiteral("8080")), QStringLiteral("txtPortNumber"));
    connect(txtPortNumber, &QLineEdit::textChanged, this, &Options::writePort);
    // Until the server first runs it shows where a phone would reach it (sampleWebAddress).
    lblWebAdress = named(new QLineEdit, QStringLiteral("lblWebAdress"));
    lblWebAdress->setReadOnly(true);
    cmbListen = named(new QComboBox, QStringLiteral("cmbListen"));
    cmbListen->setToolTip(QStringLiteral("Where the web remote listens"));
    connect(cmbListen, &QComboBox::activated, this, &Options::cmbListen_Click);

    auto *server = new QWidget;
    auto *grid = new QGridLayout(server);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(3);
    grid->addWidget(chkEnableWebServer, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Smart Phone/ IPhone / IPad Remote"), server), 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Port Number"), server), 2, 0);
    grid->addWidget(txtPortNumber, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Listen on"), server), 3, 0);
    grid->addWidget(cmbListen, 3, 1);
    auto *explain = new QLabel(
        QStringLiteral("Enable the WebServer then enter the address below into your web browser. If you "
                       "cannot connect enter a different port number and try again."),
        server);
    explain->setWordWrap(true);
    grid->addWidget(explain, 4, 0, 1, 2);
    grid->addWidget(lblWebAdress, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);

    tabRemote = named(new QTabWidget, QStringLiteral("tabRemote"));
    tabRemote->addTab(server, QStringLiteral("Server"));
    tabRemote->addTab(buildRemoteCodesTab(), QStringLiteral("Codes"));
    tabRemote->addTab(buildRemotePhonesTab(), QStringLiteral("Phones"));
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabRemote);
    return page;
}

QWidget *Options::buildRemoteCodesTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    // Builds one group of three grid rows: title and state, the two entry boxes, then the two
    // buttons. The access group starts at row 0 and the view group at row 3, which leaves row 6
    // for the refused requests. The flag also picks the object names, the code the buttons act on
    // and, at the end, the members that receive the widgets.
    const auto codeRows = [&](int row, bool access) {
        const QString prefix = access ? QStringLiteral("AccessCode") : QStringLiteral("ViewCode");
        auto *title = new QLabel(access ? QStringLiteral("Access Code (may press)")
                                        : QStringLiteral("View Code (may look, never press)"),
            tab);
        auto *state = named(new QLabel(tab), QStringLiteral("lbl") + prefix + QStringLiteral("State"));
        state->setWordWrap(true);
        auto *code = named(new QLineEdit(tab), QStringLiteral("txt") + prefix);
        auto *again = named(new QLineEdit(tab), QStringLiteral("txt") + prefix + QStringLiteral("Again"));
        for (QLineEdit *box : {code, again}) {
            box->setEchoMode(QLineEdit::Password);
            // One character more than allowed, on purpose: a code that is too long then reaches
            // cmdSetCode_Click and is refused with a message. A box that stopped at the limit
            // would quietly cut the code, and the operator would not know what had been stored.
            box->setMaxLength(webaccess::kMaxCodeLength + 1);
        }
        code->setPlaceholderText(QStringLiteral("New code"));
        again->setPlaceholderText(QStringLiteral("Again"));
        auto *set = named(new QPushButton(QStringLiteral("Set"), tab), QStringLiteral("cmdSet") + prefix);
        auto *clear
            = named(new QPushButton(QStringLiteral("Clear"), tab), QStringLiteral("cmdClear") + prefix);
        connect(set, &QPushButton::clicked, this, [this, access] { cmdSetCode_Click(access); });
        connect(clear, &QPushButton::clicked, this, [this, access] { cmdClearCode_Click(access); });
        // Enter goes through the button's own click, which does nothing while the button is
        // disabled, so a second code cannot be sent while the first is still being stored.
        connect(again, &QLineEdit::returnPressed, set, &QPushButton::click);
        title->setWordWrap(true);
        grid->addWidget(title, row, 0, 1, 2);
        grid->addWidget(state, row, 2, 1, 2);
        grid->addWidget(code, row + 1, 0, 1, 2);
        grid->addWidget(again, row + 1, 2, 1, 2);
        grid->addWidget(set, row + 2, 0, 1, 2);
        grid->addWidget(clear, row + 2, 2, 1, 2);
        (access ? txtAccessCode : txtViewCode) = code;
        (access ? txtAccessCodeAgain : txtViewCodeAgain) = again;
        (access ? cmdSetAccessCode : cmdSetViewCode) = set;
        (access ? cmdClearAccessCode : cmdClearViewCode) = clear;
        (access ? lblAccessCodeState : lblViewCodeState) = state;
    };
    codeRows(0, true);
    codeRows(3, false);
    lblRefused = named(new QLabel(tab), QStringLiteral("lblRefused"));
    lblRefused->setWordWrap(true);
    grid->addWidget(lblRefused, 6, 0, 1, 4);
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);
    grid->setRowStretch(7, 1);
    return tab;
}

QWidget *Options::buildRemotePhonesTab()
{
    auto *scroll = named(new QScrollArea, QStringLiteral("phoneAddresses"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    phoneList_ = new QWidget;
    auto *layout = new QVBoxLayout(phoneList_);
    layout->setContentsMargins(4, 2, 4, 2);
    lblPhoneNote = named(new QLabel(phoneList_), QStringLiteral("lblPhoneNote"));
    lblPhoneNote->setWordWrap(true);
    layout->addWidget(lblPhoneNote);
    // This stretch has to stay the last item of the layout, because showPhoneAddresses inserts its
    // labels just before the last item.
    layout->addStretch();
    scroll->setWidget(phoneList_);
    return scroll;
}

// Rebuilds the choices from the computer's present addresses and selects the stored one. The text
// written to the settings is kept as each entry's item data, apart from what is shown, so an
// interface name beside an address does not get into the file.
void Options::fillListenList()
{
    const QString stored
        = ini(QStringLiteral("Webserver"), QLatin1String(webaccess::kListenKey), QStringLiteral("All"));
    QStringList mine;
    QSignalBlocker block(cmbListen);
    cmbListen->clear();
    cmbListen->addItem(QStringLiteral("All"), QStringLiteral("All"));
    cmbListen->addItem(QStringLiteral("Local"), QStringLiteral("Local"));
    for (const NetworkAddresses::Address &a : networkAddresses().ipv4Addresses()) {
        cmbListen->addItem(QStringLiteral("%1 (%2)").arg(a.ipv4, a.interfaceName), a.ipv4);
        mine << a.ipv4;
    }
    // The present addresses are passed along so that the stored text can be judged against them. A
    // text that is not understood gets an entry of its own below: the operator sees what is
    // stored, and picking that entry writes the same text back.
    const webaccess::ListenChoice choice = webaccess::parseListen(stored, mine);
    if (!choice.understood) {
        // Shown as it is, and what it gives.
        cmbListen->addItem(QStringLiteral("%1 (this computer only)").arg(stored), stored);
        cmbListen->setCurrentIndex(cmbListen->count() - 1);
        return;
    }
    switch (choice.kind) {
    case webaccess::ListenChoice::Kind::All:
        cmbListen->setCurrentIndex(0);
        break;
    case webaccess::ListenChoice::Kind::Local:
        cmbListen->setCurrentIndex(1);
        break;
    case webaccess::ListenChoice::Kind::Address:
        // Searched by item data, since the visible text also carries the interface name and would
        // not equal the bare address.
        cmbListen->setCurrentIndex(cmbListen->findData(choice.address));
        break;
    }
}

void Options::cmbListen_Click(int index)
{
    if (index < 0)
        return;
    writeIni(QStringLiteral("Webserver"), QLatin1String(webaccess::kListenKey),
        cmbListen->itemData(index).toString());
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    // A server that is running has to restart to listen elsewhere; one that is stopped stays
    // stopped and just has the choice stored. The port is asked for again after the restart
    // because a restart that fails leaves none, and the address line then says the remote is
    // disabled.
    if (buttonDesk.getPort() > 0) {
        buttonDesk.webRemote->restartServer();
        lblWebAdress->setText(buttonDesk.getPort() > 0 ? webAddress() : QStringLiteral("REMOTE DISABLED"));
    }
    // Filled again from the settings, which also removes an entry for a text that was not
    // understood once a proper choice has replaced it.
    fillListenList();
    refreshWebRemoteState();
}

// Checks that both entries agree, then the shortest and longest length allowed. A refusal returns
// before the boxes are cleared, so the operator can correct what they typed.
void Options::cmdSetCode_Click(bool access)
{
    QLineEdit *code = access ? txtAccessCode : txtViewCode;
    QLineEdit *again = access ? txtAccessCodeAgain : txtViewCodeAgain;
    const QString name = access ? QStringLiteral("Access Code") : QStringLiteral("View Code");
    const QString text = code->text();
    if (text != again->text()) {
        showMessage(
            QStringLiteral("The two %1s you typed differ. Type the same code in both boxes.").arg(name));
        return;
    }
    if (text.size() < webaccess::kMinCodeLength) {
        showMessage(
            QStringLiteral("The %1 needs at least %2 characters.").arg(name).arg(webaccess::kMinCodeLength));
        return;
    }
    if (text.size() > webaccess::kMaxCodeLength) {
        showMessage(QStringLiteral("The %1 may have at most %2 characters.")
                        .arg(name)
                        .arg(webaccess::kMaxCodeLength));
        return;
    }
    // From here on the code lives in the local copy alone and is gone from the boxes. The disabled
    // button does two jobs: it prevents a second start, and it tells refreshWebRemoteState to
    // leave "Storing..." standing.
    code->clear();
    again->clear();
    (access ? cmdSetAccessCode : cmdSetViewCode)->setEnabled(false);
    (access ? lblAccessCodeState : lblViewCodeState)->setText(QStringLiteral("Storing..."));
    // The hash takes a moment on a worker thread; the window may be closed by then, and
    // the code is stored all the same.
    QPointer<Options> self(this);
    // The callback holds the guarded pointer and not this, because the window may be deleted and
    // made afresh before the answer arrives.
    frmSequenceShortcuts::instance().webRemote->setWebCode(
        QLatin1String(access ? webaccess::kAccessCodeKey : webaccess::kViewCodeKey), text,
        [self, access](const QString &error) {
            if (self)
                self->codeStored(access, error);
        });
}

// The button is enabled before the refresh, since refreshWebRemoteState passes over the state line
// of a disabled button; the other way round, "Storing..." would stay until a later refresh. The
// refresh reads the settings, so after an error the line shows what is really stored, and the
// message follows.
void Options::codeStored(bool access, const QString &error)
{
    (access ? cmdSetAccessCode : cmdSetViewCode)->setEnabled(true);
    refreshWebRemoteState();
    if (!error.isEmpty())
        showMessage(error);
}

void Options::cmdClearCode_Click(bool access)
{
    frmSequenceShortcuts::instance().webRemote->clearWebCode(
        QLatin1String(access ? webaccess::kAccessCodeKey : webaccess::kViewCodeKey));
    refreshWebRemoteState();
}

// Runs once a second while the remote page is shown, and after each action on that page that can
// change the server or its codes. It reads the stored values and not the entry boxes, so a code
// half typed is not disturbed.
void Options::refreshWebRemoteState()
{
    const QString access
        = ini(QStringLiteral("Webserver"), QLatin1String(webaccess::kAccessCodeKey), QString()).trimmed();
    const QString view
        = ini(QStringLiteral("Webserver"), QLatin1String(webaccess::kViewCodeKey), QString()).trimmed();
    // Tells three cases apart: no value, a value in the form of a code hash, and any other text,
    // which cannot serve as a code. The stored text itself is not displayed. A missing access code
    // beside a view code gets its own wording below, because then phones may look but not press.
    const auto stateOf = [](const QString &value) {
        if (value.isEmpty())
            return QStringLiteral("Not set");
        return webaccess::isCodeHash(value) ? QStringLiteral("Set")
                                            : QStringLiteral("Not a code: set it again");
    };
    // A box still waiting for its hash keeps saying so.
    if (cmdSetAccessCode->isEnabled())
        lblAccessCodeState->setText(access.isEmpty() && !view.isEmpty()
                ? QStringLiteral("Not set: nobody may press")
                : stateOf(access));
    if (cmdSetViewCode->isEnabled())
        lblViewCodeState->setText(stateOf(view));

    const webaccess::WebAccess &rules = frmSequenceShortcuts::instance().webRemote->webAccess();
    // The address and time of the last refusal are added once there has been one; before that
    // there is nothing to name.
    QString refused = QStringLiteral("Requests refused since the start: %1").arg(rules.refusedCount());
    if (rules.refusedCount() > 0)
        refused += QStringLiteral(", the last from %1 at %2")
                       .arg(rules.lastRefusedAddress(),
                           rules.lastRefusedAt().toString(QStringLiteral("HH:mm:ss")));
    lblRefused->setText(refused);
    showPhoneAddresses();
}

void Options::showPhoneAddresses()
{
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    const QHostAddress listen = buttonDesk.webRemote->webListenAddress(false);
    const int32_t running = buttonDesk.getPort();
    // While the server runs its real port is shown; with port 0, meaning stopped, the stored one
    // is used, so the operator can see the address before switching the server on.
    const QString port = running > 0
        ? QString::number(running)
        : ini(QStringLiteral("Webserver"), QStringLiteral("Port"), QStringLiteral("8080"));
    QStringList lines;
    QString note;
    if (listen.isLoopback()) {
        note = QStringLiteral("The remote listens on this computer only: a phone cannot reach it. Choose "
                              "\"All\" or an address under \"Listen on\".");
    } else {
        // Listening on any address lists every IPv4 address of the computer, while listening on a
        // particular one lists that address alone. If the chosen address is no longer present the
        // list stays empty, and the note says so.
        for (const NetworkAddresses::Address &a : networkAddresses().ipv4Addresses())
            if (listen == QHostAddress(QHostAddress::Any) || listen == QHostAddress(a.ipv4))
                lines << QStringLiteral("%1: http://%2:%3/").arg(a.interfaceName, a.ipv4, port);
        if (lines.isEmpty())
            note = QStringLiteral("This computer has no network address a phone could reach.");
        else if (running == 0)
            note = QStringLiteral("Once the web server is enabled, a phone on the same network opens:");
        else
            note = QStringLiteral("A phone on the same network opens:");
    }
    // The codes are drawn again only when what they say has changed.
    const QString shown = note + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    // The refresh timer comes through here every second. Leaving early keeps the labels in place,
    // and with them any address text the operator has just selected to copy.
    if (shown == shownPhoneAddresses_)
        return;
    shownPhoneAddresses_ = shown;
    lblPhoneNote->setText(note);
    // Deleting a label also takes it out of the layout. The two lists are emptied right after, so
    // they do not keep pointers to labels that are gone.
    for (QLabel *l : lblPhoneAddress)
        delete l;
    for (QLabel *l : imgPhoneAddress)
        delete l;
    lblPhoneAddress.clear();
    imgPhoneAddress.clear();
    auto *layout = static_cast<QVBoxLayout *>(phoneList_->layout());
    for (const QString &line : lines) {
        auto *text = new QLabel(line, phoneList_);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto *code = new QLabel(phoneList_);
        // A line reads interface name, colon, address. The code is made from "http" onwards, so a
        // phone scans the bare address without the name.
        code->setPixmap(QPixmap::fromImage(qrCodeImage(line.mid(line.indexOf(QLatin1String("http"))), 3)));
        code->setAlignment(Qt::AlignHCenter);
        // Before the stretch at the end.
        layout->insertWidget(layout->count() - 1, text);
        layout->insertWidget(layout->count() - 1, code);
        lblPhoneAddress.push_back(text);
        imgPhoneAddress.push_back(code);
    }
}

// Stops the refresh timer whichever page comes next; the remote page starts it again in
// onPageShown, so leaving that page ends the polling. Code that changes page should come through
// here, as finishApply does, or the page appears without its values loaded.
void Options::showPage(Page page)
{
    remoteStateTimer.stop();
    colourPageButtons(page);
    if (page == VideoPage) {
        // Its page area stays empty: the monitor for video is chosen in the video window's
        // own chooser, which opens once this click is over. The window is only made here:
        // the chooser shows it on the monitor chosen, and a Cancel leaves no black window
        // standing over the desk.
        pages->setCurrentIndex(page);
        QMetaObject::invokeMethod(
            this, [] { frmMediaPlayer::instance().clkVideoOptions_Click(); }, Qt::QueuedConnection);
        return;
    }
    pages->setCurrentIndex(page);
    onPageShown(page);
}

// Loads the page each time it is shown, so changes made elsewhere since the last visit appear.
// Pages without a case have nothing to load.
void Options::onPageShown(int index)
{
    switch (index) {
    case DmxRefreshPage:
        rebuildInterfaceList();
        break;
    case MidiPage:
        fillMidiDeviceList();
        break;
    case HardwarePage: {
        rebuildInterfaceList();
        txtArtNetDestination->setText(artNetDestination());
        // Setting the box must not start Art-Net a second time.
        QSignalBlocker block(chkEnableArtNet);
        chkEnableArtNet->setChecked(
            ini(QStringLiteral("ArtNet"), QStringLiteral("Enabled"), QStringLiteral("False"))
            == QStringLiteral("True"));
        break;
    }
    case DualViewPage: {
        // Setting the boxes must not rearrange the desk's windows or rewrite the keys.
        QSignalBlocker blockDual(chkDualView);
        QSignalBlocker blockConsole(chkConsoleOne);
        chkDualView->setChecked(
            ini(QStringLiteral("DualView"), QStringLiteral("Enabled"), QStringLiteral("False"))
            == QStringLiteral("True"));
        chkConsoleOne->setChecked(
            ini(QStringLiteral("InterfaceType"), QStringLiteral("oneConsole"), QStringLiteral("False"))
            == QStringLiteral("True"));
        break;
    }
    case RemotePage:
        // The port box comes first because both address functions below read the port from it.
        // Filling it runs writePort, which puts the same number back. Setting the server box needs
        // no blocker: its handler listens to clicked, which a set in code does not emit.
        txtPortNumber->setText(
            ini(QStringLiteral("Webserver"), QStringLiteral("Port"), QStringLiteral("8080")));
        chkEnableWebServer->setChecked(
            ini(QStringLiteral("Webserver"), QStringLiteral("Enabled"), QStringLiteral("False"))
            == QStringLiteral("True"));
        lblWebAdress->setText(chkEnableWebServer->isChecked() ? webAddress() : sampleWebAddress());
        fillListenList();
        refreshWebRemoteState();
        remoteStateTimer.start();
        break;
    default:
        break;
    }
}

// Makes the check boxes behave like radio buttons. A row losing its tick is ignored, and the
// blocker keeps the unticking of the others from calling back into here. The ticked row also
// becomes the current one, which is where applyRefreshRate looks.
void Options::tickOnly(QListWidgetItem *item)
{
    if (item->checkState() != Qt::Checked)
        return;
    QSignalBlocker block(List1);
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i) != item)
            List1->item(i)->setCheckState(Qt::Unchecked);
    List1->setCurrentItem(item);
}

// Finds the interval by the text of the current row and does nothing when no row is current.
void Options::applyRefreshRate()
{
    QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    OutputTimer &clock = frmPlayBackManager::instance().HiResTimer1;
    for (const auto &[entry, ms] : refreshRates())
        if (entry == item->text())
            clock.setInterval(ms);
    // The interval is read back from the clock and stored in milliseconds, not in Hz: choosing "40
    // Hz" writes 25.
    writeIni(QStringLiteral("Main"), QStringLiteral("DMX Refresh Rate"), QString::number(clock.interval()));
}

// Runs at every change of the text: typing 8080 stores 8, 80, 808 and then 8080. A value of 0 or
// less, or of 9999 and above, is not written, so an emptied box leaves the last port in the
// settings.
void Options::writePort(const QString &text)
{
    const double value = basic::val(text);
    if (value > 0 && value < 9999)
        writeIni(QStringLiteral("Webserver"), QStringLiteral("Port"), QString::number(basic::clng(value)));
}

void Options::SelectStartup_Click()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Startup Show File");
    request.folder = programFolder() + QStringLiteral("/Configurations");
    request.filter = QStringLiteral("(*.QCF)|*.QCF");
    request.fileName = QStringLiteral("*.QCF");
    request.defaultExtension = QStringLiteral("QCF");
    // A chooser left without a path ends the same way as a path to a file that does not exist:
    // with the message, and with the box and the setting as they were.
    const auto path = dialogs().openFile(request);
    if (!path || !Main::FileExists(*path)) {
        showMessage(QStringLiteral(" File Not Valid"));
        return;
    }
    // The box and its tooltip show the full path, while the setting receives the file name alone.
    Text2->setText(*path);
    Text2->setToolTip(*path);
    // Only the next start's show changes; the show in memory keeps its own name, so that
    // its next save cannot land on the file just chosen.
    writeIni(QStringLiteral("StartupConfig"), QStringLiteral("File"), QFileInfo(*path).fileName());
}

void Options::cmbSelectMode_Click(int index)
{
    Main &panel = Main::instance();
    // The mode's text is passed and not its index, so the order of the list does not matter here.
    // The way into playback mode goes along as a callback, which leaves it to changeMode whether
    // and when to call it.
    userModes::changeMode(cmbSelectMode->itemText(index), panel.userMode, panel.passWord, iniFilePath(),
        [] { frmTop::instance().cmdPlaybackMode_Click(); });
}

void Options::cmdChangePassword_Click()
{
    userModes::changePassword(Main::instance().passWord, iniFilePath());
}

void Options::rebuildInterfaceList()
{
    cmdHardwareList->clear();
    // An empty entry still gets a row, without text. Leaving it out would shift the rows after it,
    // and a pick would then select the wrong interface.
    for (const auto &dongle : Main::instance().dmxDongleCollection())
        cmdHardwareList->addItem(dongle ? dongle->mySerialNumber : QString());
    if (cmdHardwareList->count() > 0)
        selectInterface(1);
}

// Positions count from 1. A position outside the collection, or one that holds no interface,
// returns before anything is touched, so the earlier selection and the boxes stay. Setting the
// list's index here does not call back, because the list is connected through activated.
void Options::selectInterface(int position)
{
    auto &collection = Main::instance().dmxDongleCollection();
    if (position < 1 || position > static_cast<int>(collection.size()) || !collection[position - 1])
        return;
    cmdHardwareList->setCurrentIndex(position - 1);
    // A plain pointer to an object the collection owns. It must be cleared before the interfaces
    // are detected again, as finishApply and finishRedetect do.
    selected_ = collection[static_cast<size_t>(position - 1)].get();
    selectedPosition_ = position;
    selected_->readUserMemory();
    txtSerialNumber->setText(selected_->mySerialNumber);
    // Written to the text box and not through the spin box, whose handler would turn Apply red
    // although nothing has been edited.
    txtUniverse->setText(QString::number(selected_->myUniverseNumber));
}

void Options::cmdApply_Click()
{
    try {
        QString text = txtUniverse->text().trimmed();
        bool number = false;
        // A number is brought to four digits, so "7" is written as "0007" and "12" as "0012". A
        // text that is not a number is passed on as it was typed.
        const double value = text.toDouble(&number);
        if (number)
            text = QStringLiteral("%1").arg(basic::clng(value), 4, 10, QLatin1Char('0'));
        // After a write that reports success the interface is read again, and finishApply follows
        // a second later by timer. With no interface selected, or a write that gives 0 or less,
        // finishApply runs at once.
        if (selected_ && selected_->writeToUserMemory(text) > 0) {
            selected_->readUserMemory();
            applyTimer.start();
            return;
        }
        finishApply();
    } catch (const DeskError &e) {
        showMessage(QStringLiteral(" Error in DMX Universe Apply: ") + e.description());
    }
}

// Second half of Apply: closes the interface, has the main panel detect again and loads the
// hardware page anew. It runs from a timer as well as from the button, so it catches DeskError
// itself; the handler in cmdApply_Click does not cover the timer's call.
void Options::finishApply()
{
    try {
        if (selected_)
            selected_->closeUSB();
        // Cleared before the detection, so the pointer cannot outlast the interface it points to.
        // The position is kept apart from it.
        selected_ = nullptr;
        Main::instance().clkBrevaneDmxDongle_Click();
        // Rebuilds the list, which selects the first interface if there is one. It also brings the
        // operator back to the hardware page if they moved to another during the wait.
        showPage(HardwarePage);
        // The red on Apply goes when the position still falls within the collection; with no
        // interface found it stays, as a sign that the number has not arrived.
        if (selectedPosition_ >= 1
            && selectedPosition_ <= static_cast<int>(Main::instance().dmxDongleCollection().size()))
            cmdApply->setStyleSheet(QString());
    } catch (const DeskError &e) {
        showMessage(QStringLiteral(" Error in DMX Universe Apply: ") + e.description());
    }
}

// Second half of Detect DMX, run by the timer once the interfaces have been closed. The selection
// is dropped before the detection for the same reason as in finishApply, and MIDI input is set up
// again along with it.
void Options::finishRedetect()
{
    try {
        selected_ = nullptr;
        Main::instance().clkBrevaneDmxDongle_Click();
        frmTop::instance().initMidi();
    } catch (const DeskError &e) {
        showMessage(QStringLiteral("Error detecting Hardware:") + e.description());
    }
}

// The port comes from the box and not from the server, so a caller that has just started the
// server must first put the real port into the box.
QString Options::webAddress() const
{
    return QStringLiteral("http://") + frmSequenceShortcuts::instance().getIP() + QLatin1Char(':')
        + txtPortNumber->text();
}

QString Options::sampleWebAddress() const
{
    // An address of this computer's, never a made-up one an operator would type into a phone
    // in vain; with no network but the loopback there is nothing to show.
    const std::vector<NetworkAddresses::Address> mine = networkAddresses().ipv4Addresses();
    if (mine.empty())
        return QString();
    return QStringLiteral("http://") + mine.front().ipv4 + QLatin1Char(':') + txtPortNumber->text();
}

void Options::chkEnableWebServer_MouseUp()
{
    // clicked arrives after the box has changed, so this is the new state. It is stored whether or
    // not the server then starts.
    const bool on = chkEnableWebServer->isChecked();
    writeIni(QStringLiteral("Webserver"), QStringLiteral("Enabled"), boolText(on));
    frmSequenceShortcuts &buttonDesk = frmSequenceShortcuts::instance();
    if (!on) {
        buttonDesk.StopServer();
        lblWebAdress->setText(QStringLiteral("REMOTE DISABLED"));
        refreshWebRemoteState();
        return;
    }
    // A port box that holds no number starts the server on the stored port.
    int32_t port = basic::clng(basic::val(txtPortNumber->text()));
    buttonDesk.StartServer(port);
    // Shows the port the server reports, which need not be the one asked for. Changing the text
    // also runs writePort, which stores the new port; a 0 from a server that did not start is
    // ignored there, so the stored port survives.
    txtPortNumber->setText(QString::number(buttonDesk.getPort()));
    lblWebAdress->setText(webAddress());
    buttonDesk.startUpSequencesFromIniFile();
    buttonDesk.pressActivePageButton();
    refreshWebRemoteState();
}

// Builds the list in a fixed order: the caption at 0, the entry that disables input at 1, and the
// devices from 2 on, so the first device found is row 0 + 2. If the stored name matches none of
// them the caption stays selected.
void Options::fillMidiDeviceList()
{
    const QString stored = ini(QStringLiteral("Midi Input Device"), QStringLiteral("Device Name"), QString());
    QSignalBlocker block(cmdSelectMidi);
    cmdSelectMidi->clear();
    cmdSelectMidi->addItem(QStringLiteral("Midi In Device List"));
    cmdSelectMidi->addItem(frmTop::kDisableMidiInput);
    QStringList devices;
    try {
        devices = MIDIEngine::getMidiInDevices();
    } catch (const DeskError &) {
        // A device that cannot be queried ends the list; what was listed stays.
    }
    cmdSelectMidi->addItems(devices);
    // The stored device is the one the top bar opens: found by name, whatever client number
    // the system gave it this time.
    if (stored == frmTop::kDisableMidiInput)
        cmdSelectMidi->setCurrentIndex(1);
    else if (const int i = midiPortNames::find(devices, stored); i >= 0)
        cmdSelectMidi->setCurrentIndex(i + 2);
}

void Options::cmdSelectMidi_ItemPicked(int index)
{
    if (index < 1)
        return;
    // The choice is stored before MIDI is closed and set up again, because initMidi goes by the
    // stored name. The caption at row 0 is not a device and was turned away above; the disabling
    // entry is stored like a device name.
    writeIni(
        QStringLiteral("Midi Input Device"), QStringLiteral("Device Name"), cmdSelectMidi->itemText(index));
    frmTop &top = frmTop::instance();
    top.closeMIDI();
    top.initMidi();
}

// The earlier timing window is dropped first, so one left open for another interface is not
// reused. Position 0 means no interface has been selected since this window was made, and ends
// with the message.
void Options::cmdSetDMXTiming_Click()
{
    frmDmxTiming::unload();
    auto &collection = Main::instance().dmxDongleCollection();
    if (selectedPosition_ < 1) {
        showMessage(QStringLiteral(" No Hardware Detected:") + QStringLiteral("Subscript out of range"));
        return;
    }
    frmDmxTiming &timing = frmDmxTiming::instance();
    // Fewer interfaces may be present than when the position was chosen. The timing window then
    // opens without a port or interface from here, instead of reading past the end of the
    // collection.
    if (selectedPosition_ <= static_cast<int>(collection.size())) {
        timing.myActivePort = selectedPosition_;
        timing.myInterfaceCls = collection[static_cast<size_t>(selectedPosition_ - 1)].get();
    }
    timing.show();
}

bool Options::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps the double-click from the box, which would otherwise select a word
    // under the mouse while the chooser opens.
    if (watched == Text2 && event->type() == QEvent::MouseButtonDblClick) {
        SelectStartup_Click();
        return true;
    }
    // The box shows the address in use: a click on it selects the whole address, so that the
    // one typed replaces it rather than landing in its middle. A second click, or any click
    // once typing has begun, places the cursor as usual.
    if (watched == txtArtNetDestination && event->type() == QEvent::MouseButtonPress
        && !txtArtNetDestination->isModified() && !txtArtNetDestination->hasSelectedText()) {
        txtArtNetDestination->setFocus(Qt::MouseFocusReason);
        txtArtNetDestination->selectAll();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Options::closeEvent(QCloseEvent *event)
{
    // "Done" takes a destination typed and not yet entered.
    if (txtArtNetDestination->isModified())
        applyArtNetDestination();
    // Runs after the destination has been dealt with. An address that was refused there does not
    // hold up the closing: its message appears, and the window closes with the stored destination
    // unchanged.
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
    QWidget::closeEvent(event);
}

} // namespace quill
