/*
 * Builds and runs the dialog for the on and off times of one desk button, as two matching halves
 * with a time picker and a column of day boxes. A caller takes the window from instance(), names
 * the button with update() and then calls Form_Load(), which fills the halves from the show's
 * timer file. The Done button and the close box both go through saveTimerSettings(): a conflict
 * stops there, the other outcomes lead on to finish(), which refreshes the desk and unloads. The
 * pointer in slot() is shared state, filled by instance() and emptied by unload().
 */
#include "desk/frmAddTimer.h"

#include "core/DeskState.h"
#include "desk/frmSequenceShortcuts.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "platform/model/Clock.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace quill {
namespace {

constexpr int kWidthTwips = 6585;
constexpr int kHeightTwips = 7305;
// Colour numbers hold red in the lowest byte, then green, then blue: 0x8000 is green 128, 0xC0 is
// red 192, and 65280 (255 x 256) is full green.
constexpr int32_t kBackColour = 0x404040;
constexpr int32_t kOnColour = 0x8000; // green
constexpr int32_t kOffColour = 0xC0; // red
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kGreenTheme = 65280;

// The boxes top to bottom: Daily, Monday to Saturday, then Sunday.
constexpr std::array<int, buttonTimers::kDayCount> kShownOrder {0, 2, 3, 4, 5, 6, 7, 1};

// Holds the one open dialog. The QPointer turns null by itself when the widget is deleted, so a
// stale address is never handed out.
QPointer<frmAddTimer> &slot()
{
    static QPointer<frmAddTimer> window;
    return window;
}

QTimeEdit *makePicker(QWidget *parent, const QString &name)
{
    auto *picker = new QTimeEdit(parent);
    picker->setObjectName(name);
    // "hh:mm tt": the 12-hour clock with the English AM and PM the file is written with.
    picker->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    // With this format 13:05 reads "01:05 PM"; seconds are not shown and cannot be edited here.
    picker->setDisplayFormat(QStringLiteral("hh:mm AP"));
    QFont f = picker->font();
    f.setPointSizeF(12);
    picker->setFont(f);
    return picker;
}

QLabel *makeHeading(QWidget *parent, const QString &name, const QString &caption, int32_t colour)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(12);
    f.setBold(true);
    label->setFont(f);
    setColours(label, colour, kWhite);
    label->setMinimumHeight(twips::toPixelsTruncated(420));
    return label;
}

// Builds one side's day boxes and hands them back through boxes, indexed by day number and not by
// place on screen. Loading and saving rely on that index matching the days array of a TimerSide.
QGroupBox *makeDays(QWidget *parent, const QString &frameName, const QString &boxName, int32_t checkedColour,
    std::array<QPushButton *, buttonTimers::kDayCount> &boxes)
{
    auto *frame = new QGroupBox(QStringLiteral("Days"), parent);
    frame->setObjectName(frameName);
    setColours(frame, kBackColour, kWhite);
    // A checked day must be told apart across the room: it takes its side's colour.
    frame->setStyleSheet(
        QStringLiteral("QPushButton { background-color: #5a5a5a; color: white; border: 1px solid "
                       "#202020; border-radius: 3px; padding: 2px; }"
                       "QPushButton:checked { background-color: %1; border: 2px solid white; }")
            .arg(fromColourNumber(checkedColour).name()));
    auto *column = new QVBoxLayout(frame);
    column->setSpacing(2);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(14.25);
    for (int i = 0; i < buttonTimers::kDayCount; ++i) {
        auto *box = new QPushButton(buttonTimers::dayWords().at(i), frame);
        box->setObjectName(QStringLiteral("%1_%2").arg(boxName).arg(i));
        box->setCheckable(true);
        box->setFont(f);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        boxes[size_t(i)] = box;
    }
    // The layout alone sets the visible order: Sunday, index 1, is placed last while boxes[1]
    // stays Sunday.
    for (int i : kShownOrder)
        column->addWidget(boxes[size_t(i)]);
    return frame;
}

} // namespace

// Makes the dialog on first use or after the last one was unloaded. It is not yet tied to a
// button: update() and Form_Load() have to follow, in that order.
frmAddTimer &frmAddTimer::instance()
{
    if (!slot()) {
        slot() = new frmAddTimer();
        registerWindow(slot());
    }
    return *slot();
}

// False from the moment unload() empties the slot, even though the old widget is deleted a little
// later.
bool frmAddTimer::isLoaded()
{
    return !slot().isNull();
}

frmAddTimer::frmAddTimer()
{
    setObjectName(QStringLiteral("frmAddTimer"));
    setWindowFlags(
        Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips::toPixelsTruncated(kWidthTwips), twips::toPixelsTruncated(kHeightTwips));
    setBackColor(this, kBackColour);

    lblOnAt = makeHeading(this, QStringLiteral("lblOnAt"), QStringLiteral("Turn On At:"), kOnColour);
    DTPickerON = makePicker(this, QStringLiteral("DTPickerON"));
    fraDaysOn
        = makeDays(this, QStringLiteral("fraDaysOn"), QStringLiteral("chkDailyOn"), kOnColour, chkDailyOn);
    lblOffAT = makeHeading(this, QStringLiteral("lblOffAT"), QStringLiteral("Turn OFF At:"), kOffColour);
    DTPickeroff = makePicker(this, QStringLiteral("DTPickeroff"));
    fraDaysOff = makeDays(
        this, QStringLiteral("fraDaysOff"), QStringLiteral("chkDailyOff"), kOffColour, chkDailyOff);
    cmdAddTimer = new ButtonPlus(QStringLiteral("Done / SaveTimer Settings"), this);
    cmdAddTimer->setObjectName(QStringLiteral("cmdAddTimer"));
    cmdAddTimer->setThemeColor(kGreenTheme);
    cmdAddTimer->setMinimumHeight(twips::toPixelsTruncated(600));

    auto *rows = new QVBoxLayout(this);
    auto *halves = new QHBoxLayout;
    // Both halves come from the same loop and have equal stretch, so they keep the same width and
    // their rows line up.
    for (auto [heading, picker, frame] :
        {std::tuple {lblOnAt, DTPickerON, fraDaysOn}, std::tuple {lblOffAT, DTPickeroff, fraDaysOff}}) {
        auto *half = new QVBoxLayout;
        half->addWidget(heading);
        half->addWidget(picker);
        half->addWidget(frame, 1);
        halves->addLayout(half, 1);
    }
    rows->addLayout(halves, 1);
    rows->addWidget(cmdAddTimer);

    // Both pickers begin at the present minute with the seconds dropped, for example 14:37:52
    // becomes 14:37. The clock is read once so that the two cannot differ.
    const QTime start = clock().now().time();
    DTPickerON->setTime(QTime(start.hour(), start.minute()));
    DTPickeroff->setTime(QTime(start.hour(), start.minute()));

    connect(cmdAddTimer, &QPushButton::clicked, this, &frmAddTimer::cmdAddTimer_Click);
}

frmAddTimer::~frmAddTimer() = default;

// This name hides QWidget::update() in the class, so a repaint has to be asked for as
// QWidget::update().
void frmAddTimer::update(const QString &page, const QString &button)
{
    timerPage = page;
    timerButton = button;
}

void frmAddTimer::Form_Load()
{
    setWindowTitle(QStringLiteral(" Add timer to: ") + timerButton);
    loadTimerSettings();
}

// Worked out at each call, so loading and saving each use the show that is current at that moment.
QString frmAddTimer::timersFile() const
{
    return ButtonTimers::fileOfShow(desk().currentShowName);
}

// Without a show or a button, or when the file cannot be read, the boxes and pickers keep what
// they show.
void frmAddTimer::loadTimerSettings()
{
    if (desk().currentShowName.isEmpty() || timerButton.isEmpty())
        return;
    const ButtonTimers::Loaded loaded = ButtonTimers(timersFile()).load(timerPage, timerButton);
    if (!loaded.fileError.isEmpty()) {
        showMessage(QStringLiteral("Error loading timer settings: %1\nThe file is left as it is.")
                        .arg(loaded.fileError));
        return;
    }
    const auto show = [](const TimerSide &side, std::array<QPushButton *, buttonTimers::kDayCount> &boxes,
                          QTimeEdit *picker) {
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->setChecked(side.days[i]);
        // A side for which any() is false keeps the picker's present time, so an unset timer
        // starts from now and not from a stored time.
        if (side.any())
            picker->setTime(side.time);
    };
    show(loaded.settings.on, chkDailyOn, DTPickerON);
    show(loaded.settings.off, chkDailyOff, DTPickeroff);
    // Reported after the readable settings are on screen. Both texts go in through one arg() call,
    // so a button name that itself contains "%2" is not taken for a placeholder.
    if (!loaded.brokenEntries.isEmpty()) {
        showMessage(
            QStringLiteral("Error loading timer settings of button \"%1\": these entries cannot be read "
                           "and are left out:\n%2\nThe other settings are shown; saving writes the "
                           "button's timers anew.")
                .arg(timerButton, loaded.brokenEntries.join(QLatin1Char('\n'))));
    }
}

// The times are copied even when no day is checked; whether a side counts is told by its days, not
// by its time.
ButtonTimerSettings frmAddTimer::shownSettings() const
{
    ButtonTimerSettings s;
    for (size_t i = 0; i < chkDailyOn.size(); ++i) {
        s.on.days[i] = chkDailyOn[i]->isChecked();
        s.off.days[i] = chkDailyOff[i]->isChecked();
    }
    s.on.time = DTPickerON->time();
    s.off.time = DTPickeroff->time();
    return s;
}

// Checks for conflicts before writing, so a refused time leaves the file untouched. With no button
// or show there is nothing to write, and Saved is returned so that the dialog can still close.
frmAddTimer::SaveOutcome frmAddTimer::saveTimerSettings()
{
    if (timerButton.isEmpty() || desk().currentShowName.isEmpty())
        return SaveOutcome::Saved;
    const ButtonTimers timers(timersFile());
    const ButtonTimerSettings settings = shownSettings();
    const std::vector<ButtonTimers::Conflict> clash = timers.conflicts(timerPage, timerButton, settings);
    if (!clash.empty()) {
        // One message is enough: the first conflict is named, and a further one shows up at the
        // next attempt.
        showMessage(ButtonTimers::conflictText(clash.front()));
        return SaveOutcome::Conflict;
    }
    const QString error = timers.save(timerPage, timerButton, settings);
    if (!error.isEmpty()) {
        showMessage(QStringLiteral("Error saving timer settings: ") + error);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

// A Failed save closes the dialog as well, after its message; Conflict alone keeps it open.
void frmAddTimer::cmdAddTimer_Click()
{
    if (saveTimerSettings() == SaveOutcome::Conflict)
        return;
    finish();
}

void frmAddTimer::closeEvent(QCloseEvent *event)
{
    // Once unload() has begun, a further close request is let through without saving or finishing
    // a second time.
    if (unloading_) {
        event->accept();
        return;
    }
    // The close box saves too; only a taken minute keeps the dialog open, so that the
    // operator can choose another time instead of losing what was set.
    if (saveTimerSettings() == SaveOutcome::Conflict) {
        event->ignore();
        return;
    }
    event->accept();
    finish();
}

// The marks are forgotten before the page is refreshed; in the other order the page would be drawn
// from the old marks.
void frmAddTimer::finish()
{
    auto &shortcuts = frmSequenceShortcuts::instance();
    shortcuts.buttonTimers->forgetTimerMarks();
    shortcuts.refreshCurrentPage();
    unload();
}

void frmAddTimer::unload()
{
    // Set before hiding, so that a close event arriving before the deletion finds the flag.
    unloading_ = true;
    hide();
    // The next "Set To Timer" makes a fresh dialog even before this one is deleted.
    if (slot() == this)
        slot() = nullptr;
    // Deletion waits for the event loop because this runs inside the Done button's click or the
    // window's own close event, and both still use the object on return.
    deleteLater();
}

} // namespace quill
