/*
 * Builds the scheduler window, a grid of timed events with a transport panel, pop-up menus and
 * MIDI time code input, as a view over a schedule engine kept outside it. User actions mostly go
 * to the engine's runner or model first, then refreshGrid and refreshLabels copy the result into
 * the widgets; the engine's ticked signal does the same through showTick. In-cell editing is
 * forwarded to the grid editor. Grid rows count from 0 and model rows from 1, so crossings add or
 * subtract one. While time code is on, the window holds the MIDI input that otherwise belongs to
 * the top bar.
 */
#include "scheduler/Scheduler.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/RecordCodec.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/DeskKeyDispatch.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "maintenance/frmMediaPlayer.h"
#include "masters/MIDIEngine.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/MediaModule.h"
#include "platform/VbColour.h"
#include "platform/model/Clock.h"
#include "platform/model/DialogService.h"
#include "platform/model/MidiDevices.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "scheduler/ScheduleGridEditor.h"
#include "scheduler/frmTimeLine.h"
#include "show/DeskComposition.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

namespace quill {

namespace {

// A click in a time editor's text selects the part clicked (the seconds, say), so that the
// digits typed next replace it: a bare cursor in a full part refuses every digit. Owned by
// the editor, so it goes with it.
class SelectClickedSection : public QObject {
public:
    explicit SelectClickedSection(QDateTimeEdit *editor)
        : QObject(editor)
        , editor_(editor)
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The selection waits for a zero timer, so the line edit has handled the release and
        // placed its cursor by the time currentSection() is read. Passing the editor as context
        // cancels the call if the editor is destroyed first.
        if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, editor_, [e = editor_] { e->setSelectedSection(e->currentSection()); });
        // Swallowing the event here would keep the line edit from finishing its own handling of
        // the click.
        return false;
    }

private:
    QDateTimeEdit *editor_;
};

} // namespace

using namespace schedule;

namespace {

// Colour numbers hold red in the low byte, as the reds in refreshLabels (255 and 0x000080) show.
// So 0xC0FFFF is red 255, green 255, blue 192: a pale yellow.
constexpr int32_t kValueColour = 0xC0FFFF;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kGrey = 0x808080;
constexpr int32_t kFrameColour = 0x404040;
constexpr int kFrameWidth = 2535; // twips
// Twips too. It is both the top of the grid and what layoutControls takes off the lower edge to
// get a height.
constexpr int kGridTop = 300;

// The order is that of the model's columns, since refreshGrid copies cells by the same index;
// kColumnShares has to follow it as well.
const char *const kColumnTitles[kColumnCount]
    = {"Event Type", "Event To Execute ", "Trigger", "Day", "Start", "Length", "Playback"};
// Fractions of the grid's width. They add up to 0.99, so in a grid 8000 twips wide the columns
// take about 7920 and leave some 80 over.
const double kColumnShares[kColumnCount] = {0.15, 0.35, 0.1, 0.1, 0.1, 0.095, 0.095};

QLabel *makeLabel(const QString &text, QWidget *parent, int32_t colour, double points, const QString &name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(true);
    l->setFont(f);
    setColours(l, 0, colour);
    l->setAutoFillBackground(false);
    return l;
}

// The QRect is just a carrier for left, top, width and height in twips; it is turned into pixels
// here, so callers must not convert it first.
ButtonPlus *makeButton(const QString &caption, QWidget *parent, const QString &name, const QRect &twipsRect)
{
    auto *b = new ButtonPlus(caption, parent);
    b->setObjectName(name);
    b->setGeometry(
        twips::toPixelsRounded(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()));
    return b;
}

// The button's theme colour, its caption in white where the colour is dark (the stop
// button is black on the black panel).
void setTheme(ButtonPlus *b, uint32_t colour)
{
    // refreshLabels comes through here on each tick, so a button that already has the colour is
    // left alone instead of being restyled.
    if (b->hasThemeColor() && b->themeColor() == int32_t(colour))
        return;
    b->setThemeColor(int32_t(colour));
    const QColor c = fromColourNumber(int32_t(colour));
    // Lightness runs from 0 to 255 as the mean of the strongest and weakest channel. Full red
    // gives 127 and leaves the caption colour as it was; dark red (128) gives 64 and turns the
    // caption white.
    if (c.lightness() < 100)
        b->setThemeTextColor(QColor(255, 255, 255));
}

} // namespace

Scheduler &Scheduler::instance()
{
    return singletonWindow<Scheduler>();
}

bool Scheduler::isLoaded()
{
    // Looks at the window slot itself rather than going through instance(), so the answer depends
    // on what the slot holds at that moment.
    return !windowSlot<Scheduler>().isNull();
}

// Resets the shared engine and hands it back, so that the reset can sit inside the constructor's
// initialiser list, ahead of the other bindings. Members are initialised in the order the header
// declares them, not the order of the list, so scheduleRunning has to stay declared before the
// others that read the engine.
schedule::ScheduleEngine &Scheduler::engineAfresh()
{
    schedule::ScheduleEngine &e = tickEngines().schedule;
    e.startAfresh();
    return e;
}

// Wires the widgets in dependency order: the grid editor exists before the controls that use it as
// a filter, and Form_Load runs last because it fills the grid, the labels and the MIDI menu built
// here. Fixed positions are design twips; the parts that follow the window's size are placed again
// by layoutControls.
Scheduler::Scheduler()
    : scheduleRunning(engineAfresh().runner().scheduleRunning)
    , relativetimego(tickEngines().schedule.runner().relativetimego)
    , myRecordMode(tickEngines().schedule.runner().myRecordMode)
    , currentScheduleFile(tickEngines().schedule.runner().currentScheduleFile)
    , engine_(tickEngines().schedule)
    , model_(engine_.model())
    , port_(engine_.port())
    , runner_(engine_.runner())
{
    setObjectName(QStringLiteral("Scheduler"));
    setWindowTitle(QStringLiteral("Scheduler"));
    // Closing unloads the window; the next one starts afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    setBackColor(this, 0);
    setAutoFillBackground(true);
    resize(twips::toPixelsRounded(kDesignWidth), twips::toPixelsRounded(kDesignHeight));

    ScheduleGrid = new QTableWidget(1, kColumnCount, this);
    ScheduleGrid->setObjectName(QStringLiteral("ScheduleGrid"));
    ScheduleGrid->verticalHeader()->setVisible(false);
    ScheduleGrid->verticalHeader()->setDefaultSectionSize(18);
    // The table's own editing is off because cells are edited by Combo1 and DTPicker1, which are
    // laid over the clicked cell.
    ScheduleGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ScheduleGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ScheduleGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ScheduleGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Drag and drop events arrive at a scroll area's viewport, not at the table, so both the drop
    // flag and the event filter go there. eventFilter compares against the same viewport.
    ScheduleGrid->viewport()->setAcceptDrops(true);
    ScheduleGrid->viewport()->installEventFilter(this);
    // The window is black; the grid keeps a light face of its own.
    ScheduleGrid->setStyleSheet(QStringLiteral(
        "QTableWidget { background-color: white; color: black; gridline-color: rgb(128, 128, 128); }"
        "QHeaderView::section { background-color: rgb(192, 192, 192); color: black; padding: 1px; "
        "border: 1px solid rgb(128, 128, 128); }"));
    for (int c = 0; c < kColumnCount; ++c)
        ScheduleGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromLatin1(kColumnTitles[c])));
    // Qt counts rows from 0 and the model from 1: a click on the top row is passed on as row 1.
    // Columns count from 0 on both sides.
    connect(ScheduleGrid, &QTableWidget::cellClicked, this,
        [this](int row, int column) { ScheduleGrid_Click(row + 1, column); });
    connect(ScheduleGrid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { Editscheduler->popup(ScheduleGrid->viewport()->mapToGlobal(at)); });

    frmButtons = new QFrame(this);
    frmButtons->setObjectName(QStringLiteral("frmButtons"));
    setBackColor(frmButtons, kFrameColour);
    frmButtons->setAutoFillBackground(true);
    frmButtons->resize(twips::toPixelsRounded(kFrameWidth), twips::toPixelsRounded(2610));

    // Created before the buttons because later siblings are stacked on top; made after them, it
    // would cover the transport row. It runs from -30 to 2550, past both edges of the 2535 wide
    // frame, so no strip of frame colour shows beside it.
    auto *shape1 = new QFrame(frmButtons);
    shape1->setObjectName(QStringLiteral("Shape1"));
    setBackColor(shape1, 0);
    shape1->setAutoFillBackground(true);
    shape1->setGeometry(twips::toPixelsRounded(-30, 1170, 2580, 1320));

    Command2[0]
        = makeButton(QStringLiteral("Start"), frmButtons, QStringLiteral("Command2_0"), {30, 1305, 795, 600});
    Command2[1]
        = makeButton(QStringLiteral("Stop"), frmButtons, QStringLiteral("Command2_1"), {885, 1305, 795, 600});
    Pause_button = makeButton(
        QStringLiteral("Pause"), frmButtons, QStringLiteral("Pause_button"), {1740, 1305, 795, 600});
    StepPrevious = makeButton(
        QStringLiteral("<< Step"), frmButtons, QStringLiteral("StepPrevious"), {15, 1920, 900, 450});
    StepFoward = makeButton(QStringLiteral("Step >>"), frmButtons, QStringLiteral("StepFoward"),
        {1650, 1920, 885, 450}); // 900 wide would stand a pixel past the frame
    // 2250 + 285 = 2535, so the button's right edge falls exactly on that of the frame.
    cmdRealTimeRecord = makeButton(
        QStringLiteral("\u25CF"), frmButtons, QStringLiteral("cmdRealTimeRecord"), {2250, 15, 285, 300});
    cmdRealTimeRecord->setToolTip(
        QStringLiteral("Real time Record. This allows the recoding of events in real time."));
    cmdOpenTimeLine = makeButton(
        QStringLiteral("timelIne"), frmButtons, QStringLiteral("cmdOpenTimeLine"), {90, 2385, 2355, 240});
    lblManualTrigger = makeLabel(
        QStringLiteral("Manual GO"), frmButtons, kWhite, 8.25, QStringLiteral("lblManualTrigger"));
    // Between the step buttons, on two lines where one would reach under them.
    lblManualTrigger->setGeometry(twips::toPixelsRounded(930, 1935, 705, 420));
    lblManualTrigger->setAlignment(Qt::AlignCenter);
    lblManualTrigger->setWordWrap(true);
    lblTimeFormat = makeLabel(QStringLiteral("SMPTE 30(Drop-Frame)"), frmButtons, kValueColour, 8.25,
        QStringLiteral("lblTimeFormat"));
    lblTimeFormat->move(twips::toPixelsRounded(270), twips::toPixelsRounded(1020));
    lblTimeFormat->hide();

    // Captions and values are numbered differently. By position, Label2[0] (day) belongs to
    // Label1[1], Label2[3] (system time) to Label1[0], Label2[1] to Label1[2], Label2[2] (status)
    // to Label1[3], and Label2[4] to Label1[4] with its hundredths in Label1[5].
    const char *const captions[5]
        = {"System Day:", "Relative Time:", "Status:", "System Time:", "Media Time:"};
    // The status caption, index 2, is a child of the window and stands above the grid; the other
    // four sit in the button frame.
    for (int i = 0; i < 5; ++i)
        Label2[size_t(i)]
            = makeLabel(QString::fromLatin1(captions[i]), i == 2 ? static_cast<QWidget *>(this) : frmButtons,
                i == 2 ? kGrey : kWhite, 8.25, QStringLiteral("Label2_%1").arg(i));
    Label2[0]->move(twips::toPixelsRounded(90), twips::toPixelsRounded(90));
    Label2[3]->move(twips::toPixelsRounded(90), twips::toPixelsRounded(330));
    Label2[1]->move(twips::toPixelsRounded(90), twips::toPixelsRounded(585));
    Label2[1]->setToolTip(QStringLiteral("Time From the start of 'play'"));
    Label2[4]->move(twips::toPixelsRounded(90), twips::toPixelsRounded(855));
    Label2[2]->move(twips::toPixelsRounded(120), twips::toPixelsRounded(45));

    // Starting texts that hold until Form_Load calls refreshLabels. The order has to match the
    // texts array there, which overwrites these labels by index.
    const char *const values[6]
        = {"24:59:59.99", "Monday", "00:00:00:00", "No Events Active", "00:00", ".00"};
    // Left and top in twips, by the same index as the values. Index 3 is measured from the window,
    // the others from the button frame.
    const int places[6][2] = {{1350, 330}, {1350, 90}, {1350, 585}, {825, 45}, {1350, 855}, {1845, 855}};
    for (int i = 0; i < 6; ++i) {
        QWidget *parent = i == 3 ? static_cast<QWidget *>(this) : frmButtons;
        Label1[size_t(i)] = makeLabel(QString::fromLatin1(values[i]), parent, kValueColour, i == 3 ? 8.25 : 9,
            QStringLiteral("Label1_%1").arg(i));
        Label1[size_t(i)]->move(twips::toPixelsRounded(places[i][0]), twips::toPixelsRounded(places[i][1]));
    }
    Label1[3]->resize(twips::toPixelsRounded(3825), twips::toPixelsRounded(225));
    Label1[1]->setToolTip(QStringLiteral(
        "1 = Sunday, 2 = Monday, 3 = Tuesday, 4 = Wednesday,5 = Thursday, 6 = Friday, 7 = Saturday"));
    // A second name for the same label, not another widget: refreshLabels updates it as Label1[3].
    lblStatus = Label1[3];

    cmdFIle
        = makeButton(QStringLiteral("Exit"), this, QStringLiteral("cmdFIle"), {7830, 600, kFrameWidth, 225});
    cmdFIle->setThemeColor(192);
    QFont fileFont(QStringLiteral("Arial"));
    fileFont.setPointSizeF(8.25);
    fileFont.setBold(true);
    cmdFIle->setFont(fileFont);

    // Has to exist before the two controls below, which install it as their event filter. It keeps
    // a reference to this window, so it must not be used once the window is gone.
    gridEditor = new ScheduleGridEditor(*this, model_, runner_);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setMaxVisibleItems(16);
    Combo1->hide();
    Combo1->installEventFilter(gridEditor);
    // The activated signal comes from a choice by the user, not from code that fills the list or
    // sets its text, so listButtonsForCurrentPage can refill the box without writing into a row.
    connect(Combo1, qOverload<int>(&QComboBox::activated), this, [this](int index) { Combo1_Click(index); });

    DTPicker1 = new QDateTimeEdit(this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    // The year's last two digits carry the hundredths of a second.
    DTPicker1->setDisplayFormat(QStringLiteral("HH:mm:ss.yy"));
    // The date is a carrier for the hundredths: year 2000 shows as .00, and 12:30:05.25 is held as
    // 12:30:05 in the year 2025. Code that reads the control has to take the hundredths from the
    // year, not from the milliseconds.
    DTPicker1->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)));
    DTPicker1->hide();
    DTPicker1->installEventFilter(gridEditor);
    // The clicks land on the line edit inside the picker, so the filter goes on that child rather
    // than on the picker itself.
    if (auto *text = DTPicker1->findChild<QLineEdit *>())
        text->installEventFilter(new SelectClickedSection(DTPicker1));
    for (QWidget *editor : {static_cast<QWidget *>(Combo1), static_cast<QWidget *>(DTPicker1)})
        editor->setStyleSheet(QStringLiteral("background-color: white; color: black;"));
    // Connected after the starting time is set, so that value does not count as a change. Unlike
    // the list's signal, this one also fires when code sets a different time.
    connect(DTPicker1, &QDateTimeEdit::dateTimeChanged, this, [this] { DTPicker1_Change(); });

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();

    // ---- menus ----
    FileClick = new QMenu(QStringLiteral("File"), this);
    FileClick->setObjectName(QStringLiteral("FileClick"));
    openscheduleclick = FileClick->addAction(QStringLiteral("Open Schedule"));
    openscheduleclick->setObjectName(QStringLiteral("openscheduleclick"));
    openscheduleclick->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    savescheduleclick = FileClick->addAction(QStringLiteral("Save Schedule"));
    savescheduleclick->setObjectName(QStringLiteral("savescheduleclick"));
    savescheduleclick->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    exitschedulerclick = FileClick->addAction(QStringLiteral("Exit Scheduler"));
    exitschedulerclick->setObjectName(QStringLiteral("exitschedulerclick"));
    exitschedulerclick->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    midiEnabled = FileClick->addMenu(QStringLiteral("Midi TimeCode Enabled"));
    midiEnabled->setObjectName(QStringLiteral("midiEnabled"));

    Editscheduler = new QMenu(QStringLiteral("Edit"), this);
    Editscheduler->setObjectName(QStringLiteral("Editscheduler"));
    insertevent = Editscheduler->addAction(QStringLiteral("Insert Event"));
    insertevent->setObjectName(QStringLiteral("insertevent"));
    insertevent->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    addeventclick = Editscheduler->addAction(QStringLiteral("Add Event"));
    addeventclick->setObjectName(QStringLiteral("addeventclick"));
    addeventclick->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    removeeventclick = Editscheduler->addAction(QStringLiteral("Remove Event"));
    removeeventclick->setObjectName(QStringLiteral("removeeventclick"));
    // Shown in the menu only: Delete pressed in the window is the panel's blackout key.
    removeeventclick->setShortcut(QKeySequence(Qt::Key_Delete));
    removeeventclick->setShortcutContext(Qt::WidgetShortcut);
    clearSchedulerClick = Editscheduler->addAction(QStringLiteral("Clear Scheduler"));
    clearSchedulerClick->setObjectName(QStringLiteral("clearSchedulerClick"));
    // The menus' Ctrl shortcuts work in the window, though its menus only pop up.
    for (QAction *a :
        {openscheduleclick, savescheduleclick, exitschedulerclick, insertevent, addeventclick}) {
        a->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the window as well as to its menu is what lets its shortcut work
        // while the menu is closed. Remove Event is left out of the loop so that Delete stays with
        // the panel.
        addAction(a);
    }

    connect(openscheduleclick, &QAction::triggered, this, [this] { openscheduleclick_Click(); });
    connect(savescheduleclick, &QAction::triggered, this, [this] { savescheduleclick_Click(); });
    connect(exitschedulerclick, &QAction::triggered, this, [this] { exitschedulerclick_Click(); });
    connect(insertevent, &QAction::triggered, this, [this] { insertevent_Click(); });
    connect(addeventclick, &QAction::triggered, this, [this] { addeventclick_Click(); });
    connect(removeeventclick, &QAction::triggered, this, [this] { removeeventclick_Click(); });
    connect(clearSchedulerClick, &QAction::triggered, this, [this] { clearSchedulerClick_Click(); });

    connect(Command2[0], &QPushButton::clicked, this, [this] { Command2_Click(0); });
    connect(Command2[1], &QPushButton::clicked, this, [this] { Command2_Click(1); });
    connect(Pause_button, &QPushButton::clicked, this, [this] { pauseSchedule(); });
    // Both step buttons make the same call and differ just in the direction: 1 for forward, -1 for
    // back.
    connect(StepFoward, &QPushButton::clicked, this, [this] { callTheTrigger(true, 1); });
    connect(StepPrevious, &QPushButton::clicked, this, [this] { callTheTrigger(true, -1); });
    connect(cmdRealTimeRecord, &QPushButton::clicked, this, [this] { cmdRealTimeRecord_Click(); });
    connect(cmdOpenTimeLine, &QPushButton::clicked, this, [this] { cmdOpenTimeLine_Click(); });
    connect(cmdFIle, &QPushButton::clicked, this, [this] { cmdFIle_Click(); });

    // The engine is not owned by this window. Qt drops the connection when the window is
    // destroyed, so later ticks do not reach it.
    connect(&engine_, &schedule::ScheduleEngine::ticked, this, &Scheduler::showTick);

    // The window's keys are the programming panel's desk keys.
    deskKeys::previewKeysOf(this, deskKeys::Route::Panel);
    Form_Load();
}

Scheduler::~Scheduler()
{
    // The grid editor reads this window's controls from its filter: the editors' last events
    // (the focus leaving them as the window goes) must not reach it once this window is no
    // longer whole.
    for (QObject *editor : {static_cast<QObject *>(Combo1), static_cast<QObject *>(DTPicker1)})
        if (editor)
            editor->removeEventFilter(gridEditor);
    // The MIDI input goes back to the top bar, unless the top bar has gone already (the
    // desk's reset and the program's end drop every window).
    if (timeCodeInput_) {
        // Reached with an input still held when the window is destroyed without closeEvent having
        // run. The input is released before initMidi lets the top bar take it, the same order as
        // in switchTimeCodeOff.
        timeCodeInput_.reset();
        if (!windowSlot<frmTop>().isNull())
            frmTop::instance().initMidi();
    }
}

// Runs at the end of the constructor and again from Clear Scheduler, so it has to work on a window
// already in use: old device entries are taken out of the menu before the devices are listed anew.
void Scheduler::Form_Load()
{
    engine_.setTicking(true);
    // Stays empty when the query below throws, so a desk whose MIDI failed gets the same disabled
    // menu entry as one without devices.
    QStringList devices;
    try {
        devices = MIDIEngine::getMidiInDevices();
    } catch (const DeskError &e) {
        // A desk without MIDI is told on the status line, as at start-up, and only once:
        // a box here would stand in front of every timeline button's show.
        const QString line = frmTop::kMidiUnavailable + e.description();
        if (frmPlayBackManager::instance().statusRemark(MIDIEngine::kStatusTopic) != line)
            MIDIEngine::reportProblem(line);
    }
    for (QAction *a : midiDeviceList)
        midiEnabled->removeAction(a);
    midiDeviceList.clear();
    if (devices.isEmpty()) {
        QAction *none = midiEnabled->addAction(QStringLiteral("No MIDI Devices Found"));
        none->setEnabled(false);
        // Kept in the list like a real device, so that the next Form_Load removes it too.
        midiDeviceList.push_back(none);
    }
    for (int i = 0; i < devices.size(); ++i) {
        QAction *item = midiEnabled->addAction(devices[i]);
        item->setObjectName(QStringLiteral("midiDeviceList_%1").arg(i));
        item->setCheckable(true);
        // The index is captured by value and serves twice: as the position in midiDeviceList and
        // as the device number given to openInput. The entries must therefore stay in the order
        // getMidiInDevices returned them.
        connect(item, &QAction::triggered, this, [this, i] { midiDeviceList_Click(i); });
        midiDeviceList.push_back(item);
    }
    // Taking the current page as already listed keeps the first listButtonsForCurrentPage on that
    // page from resetting a row's playback.
    listedPage_ = frmSequenceShortcuts::instance().currentPage;
    // The runner's clock texts are brought up to date first, because refreshLabels merely copies
    // what the runner's display holds.
    runner_.updateClockTexts();
    refreshGrid();
    refreshLabels();
}

// ---- layout ----

void Scheduler::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

// Works in twips and converts at the end. In a window 12000 wide the frame starts at 12000 - 2535
// - 300 = 9165 and the grid is 12000 - 2535 - 600 = 8865 wide; starting at 120, it ends at 8985,
// which leaves 180 between them.
void Scheduler::layoutControls()
{
    const int w = twips::fromPixels(width());
    const int h = twips::fromPixels(height());
    // This is the lower edge, not the height: with a window 6000 high it is 5400, and the grid
    // from 300 down to there is 5100 high.
    const int gridHeight = int(basic::roundHalfEven(0.9 * h));
    const int frameLeft = w - kFrameWidth - 300;
    const int gridWidth = std::max(w - kFrameWidth - 600, 600);
    ScheduleGrid->setGeometry(
        twips::toPixelsRounded(120, kGridTop, gridWidth, std::max(gridHeight - kGridTop, 300)));
    // The floor of 2640 keeps the lowest button, which ends at 2385 + 240 = 2625, inside the frame
    // when the window is low.
    frmButtons->setGeometry(
        twips::toPixelsRounded(frameLeft, kGridTop, kFrameWidth, std::max(gridHeight - kGridTop, 2640)));
    cmdFIle->move(twips::toPixelsRounded(frameLeft), twips::toPixelsRounded(40));
    for (int c = 0; c < kColumnCount; ++c)
        ScheduleGrid->setColumnWidth(
            c, twips::toPixelsRounded(basic::roundHalfEven(kColumnShares[c] * gridWidth)));
}

// ---- the grid ----

void Scheduler::refreshGrid()
{
    filling_ = true;
    // Surplus grid rows go here together with their items; added rows arrive without items, which
    // is why the loop creates those it finds missing.
    ScheduleGrid->setRowCount(model_.rowCount());
    for (int r = 1; r <= model_.rowCount(); ++r) {
        for (int c = 0; c < kColumnCount; ++c) {
            QTableWidgetItem *item = ScheduleGrid->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                ScheduleGrid->setItem(r - 1, c, item);
            }
            // Unchanged cells are skipped, so a refresh caused by a single edited cell does not
            // rewrite and repaint the whole grid.
            if (item->text() != model_.row(r)[c])
                item->setText(model_.row(r)[c]);
        }
    }
    filling_ = false;
}

void Scheduler::writeCell(int row, int column, const QString &text)
{
    if (!model_.hasRow(row))
        return;
    // The model is written first, so that the refreshGrid fallback below, used when the grid has
    // no item there yet, already finds the new text.
    model_.row(row)[column] = text;
    if (QTableWidgetItem *item = ScheduleGrid->item(row - 1, column))
        item->setText(text);
    else
        refreshGrid();
}

void Scheduler::refreshLabels()
{
    const ScheduleRunner::Display &d = runner_.display();
    // The order is that of Label1: system time, day, relative time, status, media time, media
    // hundredths.
    const QString texts[6] = {d.systemTime, d.day, d.relative, d.status, d.mediaTime, d.mediaHundredths};
    bool changed = false;
    for (size_t i = 0; i < Label1.size(); ++i) {
        if (Label1[i]->text() != texts[i]) {
            Label1[i]->setText(texts[i]);
            Label1[i]->adjustSize();
            changed = true;
        }
    }
    // Shows the time code rate once per chosen device. midiDeviceList_Click raises the flag; the
    // label then waits until the runner knows a rate and some text has changed, and the flag is
    // dropped so later ticks leave the label alone.
    if (changed && showTimeCodeRate && !runner_.timeCode().rate().isEmpty()) {
        lblTimeFormat->setText(runner_.timeCode().rate());
        lblTimeFormat->adjustSize();
        lblTimeFormat->show();
        showTimeCodeRate = false;
    }
    setTheme(Command2[0], d.startColour);
    setTheme(Command2[1], d.stopColour);
    setTheme(Pause_button, d.pauseColour);
    // Red while recording, dark red while not.
    setTheme(cmdRealTimeRecord, runner_.myRecordMode ? 255u : 0x000080u);
    // Rows cannot be clicked while time code is on; midiDeviceList_Click hides the open editors
    // for the same state.
    ScheduleGrid->setEnabled(!runner_.timeCodeOn());
    // The runner's row counts from 1, so row 3 selects grid row 2. A row outside the grid, 0
    // included, leaves the selection as it is, and a row that is already current is not selected
    // again.
    if (runner_.selectedRow >= 1 && runner_.selectedRow <= ScheduleGrid->rowCount()
        && ScheduleGrid->currentRow() != runner_.selectedRow - 1)
        ScheduleGrid->setCurrentCell(runner_.selectedRow - 1, 0);
}

void Scheduler::Scheduletimer_Tick()
{
    engine_.tick();
}

void Scheduler::showTick(bool rowsChanged)
{
    // A differing row count forces a refill even when the signal says the rows did not change,
    // since refreshLabels goes on to select a row by number.
    if (rowsChanged || ScheduleGrid->rowCount() != model_.rowCount())
        refreshGrid();
    refreshLabels();
}

void Scheduler::ScheduleGrid_Click(int row, int column)
{
    gridEditor->ScheduleGrid_Click(row, column);
}

void Scheduler::Combo1_Click(int index)
{
    gridEditor->Combo1_Click(index);
}

void Scheduler::Combo1_LostFocus()
{
    gridEditor->Combo1_LostFocus();
}

void Scheduler::DTPicker1_Change()
{
    gridEditor->DTPicker1_Change();
}

void Scheduler::keepStartShown()
{
    gridEditor->keepStartShown();
}

void Scheduler::DTPicker1_KeyDown(int key)
{
    gridEditor->DTPicker1_KeyDown(key);
}

bool Scheduler::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScheduleGrid->viewport()) {
        // Enter and move events both derive from QDropEvent, so one cast serves them. Both have to
        // be accepted, or the drop would be refused; drags without URLs fall through to the base
        // class.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *e = static_cast<QDropEvent *>(event);
            if (e->mimeData()->hasUrls()) {
                e->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto *e = static_cast<QDropEvent *>(event);
            QStringList paths;
            // Links that are not local files are left out, so the list may be shorter than the
            // drop, or empty.
            for (const QUrl &u : e->mimeData()->urls())
                if (u.isLocalFile())
                    paths << u.toLocalFile();
            dropFiles(paths);
            e->acceptProposedAction();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Scheduler::dropFiles(const QStringList &paths)
{
    if (model_.dropFiles(paths) > 0)
        refreshGrid();
}

// ---- the file ----

QString askForScheduleFile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open Schedule File");
    request.folder = programFolder();
    request.filter = QStringLiteral("(*.QSC)|*.QSC");
    request.defaultExtension = QStringLiteral("*.QSC");
    request.fileName = QStringLiteral("*.QSC");
    const std::optional<QString> chosen = dialogs().openFile(request);
    // A cancelled dialog becomes an empty path, which loadschedule takes as the sign to stop
    // before it touches the current schedule.
    return chosen ? *chosen : QString();
}

void Scheduler::loadschedule(const QString &whichone)
{
    QString path = whichone;
    if (path.isEmpty()) {
        path = askForScheduleFile();
        if (path.isEmpty())
            return;
    }
    desk().sequenceCreated = false;
    // Editors and grid change just when the load succeeds, so a failed one leaves the rows on
    // screen alone. The labels are refreshed either way.
    if (runner_.loadschedule(path)) {
        gridEditor->hideEditors();
        refreshGrid();
    }
    refreshLabels();
}

// Returns true once the file is written and false for a cancelled dialog or a failed write.
// closeEvent relies on this to decide whether the window may go.
bool Scheduler::savescheduleclick_Click()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save Schedule File");
    request.folder = frmSequenceShortcuts::pageFolder(frmSequenceShortcuts::instance().currentPage);
    request.filter = QStringLiteral("(*.QSC)|*.QSC");
    request.defaultExtension = QStringLiteral("*.QSC");
    request.fileName = QStringLiteral("*.QSC");
    request.confirmOverwrite = true;
    const std::optional<QString> chosen = dialogs().saveFile(request);
    if (!chosen || chosen->isEmpty())
        return false;
    QString path = *chosen;
    // A name typed without a suffix gets one: "intro" becomes "intro.QSC", while "intro.qsc" is
    // kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".QSC");
    desk().sequenceCreated = false;
    QString error;
    if (!runner_.saveschedule(path, error)) {
        showMessage(QStringLiteral("Error saving file ") + error);
        return false;
    }
    // The schedule becomes a timeline button of the desk's current page.
    frmSequenceShortcuts &deskWindow = frmSequenceShortcuts::instance();
    // completeBaseName drops the folder and the last suffix alone, so "act.one.QSC" names the
    // button "act.one".
    deskWindow.saveNewButtonPosition(QFileInfo(path).completeBaseName(), false);
    deskWindow.setFlashButton();
    // The page is shown again through its tab only while the desk is on the screen; saved in
    // Programming Mode, the new button is loaded now, so that the desk shows it when it
    // comes back.
    if (deskWindow.isVisible())
        deskWindow.refreshCurrentPage();
    else
        deskWindow.getPageDataForCurrentPage();
    return true;
}

// ---- the transport ----

void Scheduler::Command2_Click(int32_t Index)
{
    // Start (0) and Stop (1) put the editors away before the runner acts, so none is left lying
    // over a cell while the rows are refreshed.
    if (Index == 0 || Index == 1)
        gridEditor->hideEditors();
    runner_.Command2_Click(Index);
    refreshGrid();
    refreshLabels();
    if (frmSequenceShortcuts::instance().isVisible())
        frmSequenceShortcuts::instance().refreshPageOnly();
}

void Scheduler::pauseSchedule()
{
    runner_.pauseSchedule();
    refreshLabels();
}

void Scheduler::callTheTrigger(bool clickArg, int32_t Direction)
{
    runner_.callTheTrigger(clickArg, Direction);
    refreshGrid();
    refreshLabels();
}

void Scheduler::executeEvent(int32_t row)
{
    runner_.executeEvent(row);
    refreshGrid();
    refreshLabels();
}

void Scheduler::cmdRealTimeRecord_Click()
{
    runner_.cmdRealTimeRecord_Click();
    refreshLabels();
}

void Scheduler::setRecordMode(bool on)
{
    // The command is a toggle, so it is called just when the wanted state differs; asking for
    // recording twice would otherwise switch it off again.
    if (on != runner_.myRecordMode)
        cmdRealTimeRecord_Click();
}

void Scheduler::recordEvent(const QString &fileName, const QString &State)
{
    if (!runner_.myRecordMode)
        return;
    runner_.recordEvent(fileName, State);
    refreshGrid();
    // Comes after refreshGrid because a newly recorded row has no grid item until then. topRow
    // counts from 1, hence the subtraction.
    ScheduleGrid->scrollToItem(ScheduleGrid->item(runner_.topRow - 1, 0), QAbstractItemView::PositionAtTop);
}

void Scheduler::cmdOpenTimeLine_Click()
{
    frmTimeLine &timeline = frmTimeLine::instance();
    timeline.show();
    timeline.raise();
}

void Scheduler::cmdFIle_Click()
{
    // The button captioned Exit opens the File menu, of which leaving is one entry. The point is
    // its lower left corner, so the menu drops down beneath it.
    FileClick->popup(cmdFIle->mapToGlobal(QPoint(0, cmdFIle->height())));
}

// ---- the row commands ----

void Scheduler::addeventclick_Click()
{
    model_.addRow();
    gridEditor->hideEditors();
    refreshGrid();
}

void Scheduler::insertevent_Click()
{
    // With no current row Qt returns -1, so the model is given 0; with the third row current it is
    // given 3.
    const int current = ScheduleGrid->currentRow() + 1;
    model_.insertRowBelow(std::max(current, 0));
    gridEditor->hideEditors();
    refreshGrid();
}

void Scheduler::removeeventclick_Click()
{
    const int selected = ScheduleGrid->currentRow() + 1;
    // The model decides whether the row may go. A refusal brings up the message, and the editors
    // are hidden and the grid refilled in both cases.
    if (!model_.removeRow(selected))
        showMessage(QStringLiteral(" First Row cannot be removed"));
    gridEditor->hideEditors();
    refreshGrid();
}

void Scheduler::clearSchedulerClick_Click()
{
    model_.clear();
    gridEditor->hideEditors();
    layoutControls();
    Form_Load();
}

void Scheduler::listButtonsForCurrentPage()
{
    const QStringList items = gridEditor->pageFiles(QStringLiteral("*.qsq"));
    Combo1->clear();
    Combo1->addItems(items);
    Combo1->setEditText(items.isEmpty() ? QString() : items.first());
    // Only another page resets the row's playback: the desk also reloads its page when a
    // schedule is saved onto it, and that must not undo the row's own choice.
    const QString page = frmSequenceShortcuts::instance().currentPage;
    if (page == listedPage_)
        return;
    listedPage_ = page;
    const int row = ScheduleGrid->currentRow() + 1;
    // A sequence button row gets the playback the model finds free for it, other event types get
    // "1". With no current row the number is 0, and hasRow turns it away.
    if (model_.hasRow(row))
        writeCell(row, kColPlayback,
            trimBlanks(model_.row(row)[kColEventType]) == event::kSequenceButton ? model_.freePlayback(row)
                                                                                 : QStringLiteral("1"));
}

// ---- MIDI time code ----

void Scheduler::midiDeviceList_Click(int index)
{
    if (index < 0 || index >= int(midiDeviceList.size()))
        return;
    QAction *item = midiDeviceList[size_t(index)];
    // Choosing the device already in use switches time code off, so the menu item works as a
    // toggle.
    if (timeCodeInput_ && midiTimeCodeDevice == index) {
        switchTimeCodeOff();
        return;
    }
    // One device at a time: another device's item moves the time code over to it.
    if (timeCodeInput_)
        switchTimeCodeOff();
    // The scheduler takes the desk's MIDI input for itself; the top bar gets it back after.
    frmTop::instance().closeMIDI();
    // Has to follow both steps above: switchTimeCodeOff ends by giving the MIDI input back to the
    // top bar, and closeMIDI then takes it away again.
    timeCodeInput_ = midiDevices().openInput(
        index, [this](const MidiMessage &m) { receiveMidi(m); },
        [](int64_t dropped) { MIDIEngine::reportDroppedMessages(dropped); });
    // The checkable item has already ticked itself on the click, so a failed open unticks it and
    // returns the input to the top bar. The runner has not been switched to time code at this
    // point.
    if (!timeCodeInput_) {
        item->setChecked(false);
        frmTop::instance().initMidi();
        miscGlobalFunctions::showStatusText(
            QStringLiteral("The MIDI input \"%1\" could not be opened for time code.").arg(item->text()));
        return;
    }
    // Stored after a successful open, because switchTimeCodeOff uses it to find the item to
    // untick.
    midiTimeCodeDevice = index;
    item->setChecked(true);
    showTimeCodeRate = true;
    Label2[1]->setText(QStringLiteral("MTC/SMPTE:"));
    Label2[1]->setToolTip(QStringLiteral("MIDI TIME CODE"));
    Label2[1]->adjustSize();
    runner_.setTimeCode(true);
    gridEditor->hideEditors();
    refreshLabels();
}

void Scheduler::switchTimeCodeOff()
{
    // The runner and the input are tested separately, so the call does nothing when neither is on;
    // closeEvent depends on that and calls it unconditionally.
    if (runner_.timeCodeOn())
        runner_.setTimeCode(false);
    if (!timeCodeInput_)
        return;
    timeCodeInput_.reset();
    if (midiTimeCodeDevice >= 0 && midiTimeCodeDevice < int(midiDeviceList.size()))
        midiDeviceList[size_t(midiTimeCodeDevice)]->setChecked(false);
    lblTimeFormat->hide();
    Label2[1]->setText(QStringLiteral("Relative Time:"));
    Label2[1]->setToolTip(QStringLiteral("Time From the start of 'play'"));
    Label2[1]->adjustSize();
    frmTop::instance().initMidi();
    refreshLabels();
}

void Scheduler::receiveMidi(const MidiMessage &m)
{
    // On the GUI thread: the input's hand-off delivers each message here in order.
    if (m.status == 0xF1) {
        // In MIDI time code each quarter-frame message carries a small piece of the time and eight
        // make up a whole one, so the runner needs them in the order they came.
        runner_.quarterFrame(m.data1);
        return;
    }
    // Nothing acts on the other messages while the scheduler holds the input.
    Text2->setText(QString::number(MIDIEngine::packShortMessage(m.data2, m.data1, m.status)));
}

// ---- closing ----

void Scheduler::exitschedulerclick_Click()
{
    // Goes through closeEvent, so the question about unsaved changes can still keep the window
    // open.
    close();
}

void Scheduler::closeEvent(QCloseEvent *event)
{
    if (model_.changed) {
        const DialogAnswer answer = dialogs().messageBox(
            QStringLiteral("Changes have been made to the schedule, Would you like to save them?"),
            MsgButtons::YesNoCancel);
        // Yes saves; a save that was cancelled or failed keeps the window and its edits.
        if (answer == DialogAnswer::Cancel || (answer == DialogAnswer::Yes && !savescheduleclick_Click())) {
            // Returns before anything is stopped, so a refused close leaves the engine ticking and
            // time code running.
            event->ignore();
            return;
        }
        // Reached after No as well as after a successful save. The model belongs to the engine and
        // outlives this window, so the mark is cleared here.
        model_.changed = false;
    }
    // Ticking stops first, so no further timed step is driven while the time code input and the
    // media are shut down. Once the event is accepted, the delete-on-close attribute destroys the
    // window.
    engine_.setTicking(false);
    switchTimeCodeOff();
    port_.stopMedia(1);
    port_.stopMedia(2);
    frmMediaPlayer::instance().hide();
    event->accept();
}

} // namespace quill
