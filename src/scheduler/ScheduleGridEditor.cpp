/*
 * Edits the schedule grid in place by laying one shared drop-down list or one time editor over the
 * clicked cell. A click records the cell in currentRow_ and currentColumn_ and prepares the
 * editor; later picks, key presses and focus changes write to that recorded cell through the
 * window's writeCell. An open time editor therefore has to be saved before the recorded cell moves
 * on. While the schedule runs, a click executes the row instead of opening a list. Sequence and
 * media lengths are filled in from the chosen file, the media length by a later callback.
 */
#include "scheduler/ScheduleGridEditor.h"

#include "core/DeskState.h"
#include "core/RecordCodec.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/frmSequenceShortcuts.h"
#include "platform/MediaModule.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "scheduler/Scheduler.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace quill {

using namespace schedule;

// The window becomes the QObject parent and deletes this object with itself. The model and the
// runner are held by reference, so both must outlive it.
ScheduleGridEditor::ScheduleGridEditor(Scheduler &window, ScheduleModel &model, ScheduleRunner &runner)
    : QObject(&window)
    , window_(window)
    , model_(model)
    , runner_(runner)
{
}

void ScheduleGridEditor::hideEditors()
{
    window_.Combo1->hide();
    window_.DTPicker1->hide();
}

// Model rows count from 1 and the grid's from 0, hence row - 1. The cell's rectangle is relative
// to the viewport and is mapped to the window before the editor is placed. A narrow or low cell is
// exceeded rather than squeezing the editor: a cell 40 wide gets an editor 60 wide.
void ScheduleGridEditor::placeOver(QWidget *editor, int row, int column)
{
    const QRect cell
        = window_.ScheduleGrid->visualRect(window_.ScheduleGrid->model()->index(row - 1, column));
    const QPoint at = window_.ScheduleGrid->viewport()->mapTo(&window_, cell.topLeft());
    editor->setGeometry(
        at.x(), at.y(), std::max(cell.width(), 60), std::max(cell.height(), editor->sizeHint().height()));
    editor->raise();
}

// Sets only the list and its edit text; the cell changes when Combo1_Click handles a pick. Most
// callers put an empty item first, so setFirst then shows a blank, while the volume list shows
// "1".
void ScheduleGridEditor::fillCombo(const QStringList &items, bool setFirst)
{
    window_.Combo1->clear();
    window_.Combo1->addItems(items);
    if (setFirst && !items.isEmpty())
        window_.Combo1->setEditText(items.first());
    else
        window_.Combo1->setEditText(QString());
}

// Lists the current page's files as show, page and file name joined by backslashes, for example
// "Gala\1\Blue.qsq". That text is what the cell stores and what writeSequenceLength later resolves
// against the program folder. Without a current show or page the list is empty.
QStringList ScheduleGridEditor::pageFiles(const QString &pattern) const
{
    const QString show = desk().currentShowName;
    const QString page = frmSequenceShortcuts::instance().currentPage;
    QStringList items;
    if (show.isEmpty() || page.isEmpty())
        return items;
    const QDir folder(frmSequenceShortcuts::pageFolder(page));
    for (const QString &f :
        folder.entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase))
        if (!trimBlanks(f).isEmpty())
            items << show + QLatin1Char('\\') + page + QLatin1Char('\\') + f;
    return items;
}

// Saves a time editor left open on another cell, records the clicked cell, executes the row if the
// schedule is running, and then prepares the editor that suits the column.
void ScheduleGridEditor::ScheduleGrid_Click(int row, int column)
{
    try {
        if (!model_.hasRow(row))
            return;
        // A click elsewhere leaves the start-time editor: its cell keeps what it shows.
        if (window_.DTPicker1->isVisible() && (row != currentRow_ || column != currentColumn_))
            keepStartShown();
        // Moved on only after keepStartShown has run, because that writes to the recorded cell;
        // the other way round, the old cell's time would be lost or land in the wrong place.
        currentRow_ = row;
        currentColumn_ = column;
        if (runner_.scheduleRunning) {
            runner_.executeEvent(row);
            window_.refreshGrid();
            window_.refreshLabels();
        }
        const QString type = model_.row(row)[kColEventType];
        // Flips the list, so a second click on the same cell closes it. During a run it does
        // nothing, which leaves the click to execute the row.
        const auto toggleList = [this, row, column] {
            if (runner_.scheduleRunning)
                return;
            placeOver(window_.Combo1, row, column);
            window_.Combo1->setVisible(!window_.Combo1->isVisible());
            if (window_.Combo1->isVisible())
                window_.Combo1->setFocus();
        };
        if (column != kColStart)
            window_.DTPicker1->hide();
        switch (column) {
        case kColEventType: {
            QStringList items {QString()};
            for (const QString &t : eventTypes())
                items << t;
            fillCombo(items, true);
            window_.writeCell(row, kColPlayback, QStringLiteral("1"));
            toggleList();
            break;
        }
        case kColEventToExecute: {
            if (type == event::kSequenceButton || type == event::kMultiButton) {
                const bool multi = type == event::kMultiButton;
                fillCombo(QStringList {QString()}
                        + pageFiles(multi ? QStringLiteral("*.mul") : QStringLiteral("*.qsq")),
                    true);
                // Only blank cells get a default, so a playback or trigger already chosen survives
                // another click here.
                if (trimBlanks(model_.row(row)[kColPlayback]).isEmpty())
                    window_.writeCell(
                        row, kColPlayback, multi ? QStringLiteral("N/A") : model_.freePlayback(row));
                if (trimBlanks(model_.row(row)[kColTrigger]).isEmpty())
                    window_.writeCell(row, kColTrigger, model_.defaultTrigger(row));
                toggleList();
            } else if (type == event::kLoadSchedule || type == event::kStartMediaFile) {
                window_.Combo1->hide();
                FileDialogRequest request;
                request.folder = programFolder();
                const bool media = type == event::kStartMediaFile;
                request.title
                    = media ? QStringLiteral("Select Media File") : QStringLiteral("Select Schedule File");
                request.filter = media
                    ? QStringLiteral(
                        "(*.mp3,*.wav,*.avi,*.mid,*.mpg) Media files|*.mp3;*.mpg;*.avi;*.wav;*.mid|(*.wav) "
                        "WAVE files|*.wav|(*.mp3) MP3 Files|*.mp3|(*.*) All Files|*.*")
                    : QStringLiteral("(*.qsc) Schedule files|*.qsc|");
                request.defaultExtension = media ? QStringLiteral("mp3") : QStringLiteral("QSC");
                const std::optional<QString> chosen = dialogs().openFile(request);
                // A cancelled dialog writes nothing.
                if (!chosen || chosen->isEmpty())
                    return;
                window_.writeCell(row, kColEventToExecute, *chosen);
                if (media) {
                    window_.writeCell(row, kColPlayback, QStringLiteral("1"));
                    probeMediaLength(row, *chosen);
                } else {
                    window_.ScheduleGrid->setToolTip(*chosen);
                }
            } else if (type == event::kSetVolumeLevel) {
                QStringList items;
                for (int i = 1; i <= 100; ++i)
                    items << QString::number(i);
                fillCombo(items, true);
                toggleList();
            } else {
                // The single item is offered but not preset; the edit text stays empty until it is
                // picked.
                fillCombo({kNotApplicable}, false);
                toggleList();
            }
            break;
        }
        case kColTrigger: {
            QStringList items {QString()};
            for (const QString &t : triggerTypes())
                items << t;
            fillCombo(items, true);
            toggleList();
            break;
        }
        case kColDay: {
            QStringList items {QString()};
            for (const QString &d : dayNames())
                items << d;
            fillCombo(items, true);
            toggleList();
            break;
        }
        case kColStart: {
            window_.Combo1->hide();
            const QString t = trimBlanks(model_.row(row)[kColStart]);
            if (!t.isEmpty()) {
                // The fields are cut by position from "HH:mm:ss.nn", and the two digits after the
                // dot ride in the editor's year. "08:15:30.07" gives 8, 15, 30 and 7, shown as 1
                // January 2007, 08:15:30. Unreadable digits become 0 and the clamps keep the date
                // and time valid. An empty cell skips all this, so the editor keeps its previous
                // value.
                const int h = t.left(2).toInt();
                const int m = t.left(5).right(2).toInt();
                const int s = t.right(5).left(2).toInt();
                const int y = t.right(2).toInt();
                // Loading the cell is not an edit; with signals blocked the editor does not
                // announce it as one.
                const QSignalBlocker block(window_.DTPicker1);
                window_.DTPicker1->setDateTime(QDateTime(QDate(2000 + std::clamp(y, 0, 99), 1, 1),
                    QTime(std::clamp(h, 0, 23), std::clamp(m, 0, 59), std::clamp(s, 0, 59))));
            }
            placeOver(window_.DTPicker1, row, column);
            window_.DTPicker1->show();
            window_.DTPicker1->setFocus();
            // A time counted from the run's start is mostly seconds, so the digits typed
            // first go there; a time of day starts with its hour.
            const QString when = trimBlanks(model_.row(row)[kColTrigger]);
            const bool timeOfDay = when == trigger::kSystemTime || when == trigger::kSystemDayTime;
            window_.DTPicker1->setSelectedSection(
                timeOfDay ? QDateTimeEdit::HourSection : QDateTimeEdit::SecondSection);
            break;
        }
        case kColLength:
            hideEditors();
            break;
        case kColPlayback: {
            QStringList items {QString(), kAllPlaybacks};
            for (int i = 1; i <= 100; ++i)
                items << QString::number(i);
            fillCombo(items, true);
            if (!runner_.scheduleRunning) {
                placeOver(window_.Combo1, row, column);
                // Shown rather than flipped, so a repeated click leaves this list open.
                window_.Combo1->show();
                window_.Combo1->setFocus();
            }
            break;
        }
        default:
            break;
        }
    } catch (const std::exception &) {
        // A failing dialog or file ends the click; what was written stays.
    }
}

// Writes the picked item to the recorded cell and fills in what follows from it. The choice is
// stored before the playback and trigger defaults are asked for, so these are worked out for the
// new event type. Picking a sequence button on a row with a blank trigger thus sets type, playback
// and trigger in turn.
void ScheduleGridEditor::Combo1_Click(int index)
{
    if (!model_.hasRow(currentRow_) || index < 0)
        return;
    const QString choice = window_.Combo1->itemText(index);
    if (currentColumn_ == kColEventToExecute
        && model_.row(currentRow_)[kColEventType] == event::kSequenceButton)
        writeSequenceLength(currentRow_, choice);
    window_.writeCell(currentRow_, currentColumn_, choice);
    // A new sequence row plays beside the others, not over the first one's playback.
    if (currentColumn_ == kColEventType && choice == event::kSequenceButton)
        window_.writeCell(currentRow_, kColPlayback, model_.freePlayback(currentRow_));
    // Every event row fires by its Trigger, and only the button rows' Event To Execute
    // gives one: a "Stop All Playbacks" row left without one would never fire.
    if (currentColumn_ == kColEventType && !trimBlanks(choice).isEmpty() && choice != event::kLoop
        && trimBlanks(model_.row(currentRow_)[kColTrigger]).isEmpty())
        window_.writeCell(currentRow_, kColTrigger, model_.defaultTrigger(currentRow_));
    // Hidden, the list has lost the focus.
    window_.Combo1->hide();
    Combo1_LostFocus();
    model_.changed = true;
}

// A loop row's trigger is fixed: whatever was picked for it is overwritten with the loop trigger,
// both after a pick and when the list loses focus.
void ScheduleGridEditor::Combo1_LostFocus()
{
    if (model_.hasRow(currentRow_) && model_.row(currentRow_)[kColEventType] == event::kLoop)
        window_.writeCell(currentRow_, kColTrigger, trigger::kLoop);
}

// Adds up the step times of the chosen sequence and writes the sum as the row's length. If the
// item gives no path or the file cannot be read, the length cell keeps its old text.
void ScheduleGridEditor::writeSequenceLength(int row, const QString &item)
{
    const std::optional<QString> path = sequencePath(programFolder(), item);
    if (!path)
        return;
    const SequenceResult<SequenceFile> file = readSequenceFile(*path);
    if (!file)
        return;
    double total = 0;
    for (const SequenceStep &step : file.value->steps)
        total += double(step.stepTime);
    window_.writeCell(row, kColLength, sequenceLengthText(total));
}

void ScheduleGridEditor::probeMediaLength(int row, const QString &path)
{
    // A player of its own learns the duration: the video window's players may be on air.
    // Without the media module the length stays empty, as for a file that cannot be played.
    QPointer<ScheduleGridEditor> self(this);
    const QString wanted = path;
    mediaModule().probeDuration(&window_, path, [self, row, wanted](double seconds) {
        // The answer may come after the editor is gone, the row is removed or another file is
        // chosen. If a.mp3 is replaced by b.mp3 before its answer arrives, the cell no longer
        // matches and the late length is dropped.
        if (self && self->model_.hasRow(row) && self->model_.row(row)[kColEventToExecute] == wanted)
            self->window_.writeCell(row, kColLength, mediaLengthText(seconds));
    });
}

// Writes the shown time back in the form ScheduleGrid_Click reads, the year's last two digits
// after the dot: 08:15:30 in 2007 becomes "08:15:30.07". The guard matters because eventFilter
// calls this with a delay, when the editor may already be hidden or another column current.
void ScheduleGridEditor::DTPicker1_Change()
{
    if (currentColumn_ != kColStart || !model_.hasRow(currentRow_) || !window_.DTPicker1->isVisible())
        return;
    const QDateTime t = window_.DTPicker1->dateTime();
    window_.writeCell(currentRow_, kColStart,
        t.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('.')
            + QStringLiteral("%1").arg(t.date().year() % 100, 2, 10, QLatin1Char('0')));
    // The edited row may fire again in this run.
    model_.row(currentRow_).fired = false;
}

// DTPicker1_Change clears the fired mark even if the text stays the same. Restoring the mark for
// an unchanged time keeps a row that was merely visited from firing again in the same run.
void ScheduleGridEditor::keepStartShown()
{
    if (currentColumn_ != kColStart || !model_.hasRow(currentRow_) || !window_.DTPicker1->isVisible())
        return;
    const bool fired = model_.row(currentRow_).fired;
    const QString before = model_.row(currentRow_)[kColStart];
    DTPicker1_Change();
    if (model_.row(currentRow_)[kColStart] == before)
        model_.row(currentRow_).fired = fired;
}

void ScheduleGridEditor::DTPicker1_KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // What the editor shows is what the cell keeps, before anything is asked.
        keepStartShown();
        if (dialogs().messageBox(QStringLiteral("Would you like to add a new Row"), MsgButtons::YesNo)
            == DialogAnswer::Yes)
            window_.addeventclick_Click();
        else
            window_.DTPicker1->hide();
        return;
    }
    if (key == Qt::Key_Delete) {
        // The year 2000 stands for 00 after the dot, so the reset reads "00:00:00.00". Signals are
        // not blocked here, as this is an edit.
        window_.DTPicker1->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)));
        return;
    }
    DTPicker1_Change();
}

// Sees only objects it has been installed on. Return, Enter and Delete are consumed, so the time
// editor never handles them itself; everything else goes on to its target.
bool ScheduleGridEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_.Combo1 && event->type() == QEvent::FocusOut)
        Combo1_LostFocus();
    // Leaving the editor keeps the time it shows, also one it opened with and nobody changed.
    if (watched == window_.DTPicker1 && event->type() == QEvent::FocusOut)
        keepStartShown();
    if (watched == window_.DTPicker1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete) {
            DTPicker1_KeyDown(key);
            return true;
        }
        // The filter runs before the editor has processed the key. Waiting for the next pass of
        // the event loop lets DTPicker1_Change read the time with the new digit in it.
        QTimer::singleShot(0, this, [this] { DTPicker1_Change(); });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quill
