/*
 * Shows a list of preset events in a table, lets them be edited, deleted and cleared, and offers
 * to save the result. updateGridData picks the list and passes it to bindTo, which settles the
 * save question for the previous list, hands the new one to the palette panel and blanks the rows;
 * fillGrid then writes them. Grid row r stands for events_[r - 1] throughout, row 0 being the
 * headings. Typed text reaches an event through cellEdited, keys and clicks through eventFilter.
 * Code that writes cells blocks the table's signals and sets filling_, so that its own writes are
 * not taken for typing.
 */
#include "palettes/frmShowPresetData.h"

#include "core/DeskState.h"
#include "core/RecordCodec.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/PlaybackSequenceSupport.h"
#include "engine/frmPlayBackManager.h"
#include "palettes/model/PalettePanel.h"
#include "palettes/model/PresetEventFile.h"
#include "platform/DeskMonitors.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

namespace quill {
namespace {

const QString kSaveQuestion = QStringLiteral("Would you like to save changes to Sequence Preset Data");
const QString kCannotDelete = QStringLiteral("Cannot delete event ");
const QString kSequenceNotRecognized = QStringLiteral("Sequence Not Recognized ");

// The headings of columns 0..11; column 12 stays empty.
const QStringList &headings()
{
    static const QStringList h
        = {QStringLiteral("Event #"), QStringLiteral("Preset Name"), QStringLiteral("Preset Type "),
            QStringLiteral("Step #"), QStringLiteral("Speed"), QStringLiteral("Offset"),
            QStringLiteral("Direction"), QStringLiteral("CenterX"), QStringLiteral("CenterY"),
            QStringLiteral("SizeX"), QStringLiteral("SizeY"), QStringLiteral("Fixtures Selelected")};
    return h;
}

// The number fields of columns 3..10, in column order.
int32_t *numberField(clsEvent &e, int column)
{
    // Returns a pointer so that one table of columns serves both cellText, which reads the field,
    // and cellEdited, which writes it. Columns that hold text or labels give null, and callers
    // test for that.
    switch (column) {
    case frmShowPresetData::kStepColumn:
        return &e.eventStepNumber;
    case frmShowPresetData::kSpeedColumn:
        return &e.shapeSpeed;
    case frmShowPresetData::kOffsetColumn:
        return &e.shapeOffset;
    case frmShowPresetData::kDirectionColumn:
        return &e.shapeDirection;
    case frmShowPresetData::kCenterXColumn:
        return &e.xCenter;
    case frmShowPresetData::kCenterYColumn:
        return &e.yCenter;
    case frmShowPresetData::kSizeXColumn:
        return &e.theXSize;
    case frmShowPresetData::kSizeYColumn:
        return &e.theYSize;
    default:
        return nullptr;
    }
}

QString cellText(const clsEvent &e, int column)
{
    if (column == frmShowPresetData::kNameColumn)
        return e.eventName;
    if (column == frmShowPresetData::kTypeColumn)
        return e.eventType;
    if (column == frmShowPresetData::kFixturesColumn)
        return e.eventFixtureNumbers;
    // The cast only lets the read share numberField with the writer; nothing is changed through
    // it. The label column and the empty last one have no field and give an empty text.
    const int32_t *v = numberField(const_cast<clsEvent &>(e), column);
    return v ? QString::number(*v) : QString();
}

// A whole number as typed: digits with an optional sign, blanks around allowed.
std::optional<int32_t> wholeNumber(const QString &text)
{
    // toInt also fails on an empty text, on "1.5" and on numbers beyond 32 bits, so these all come
    // back as no value instead of as 0.
    bool ok = false;
    const int32_t v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int32_t>(v) : std::nullopt;
}

// A fixture list as typed: whole fixture numbers above 0, each followed by a comma.
bool isFixtureList(const QString &text)
{
    // The closing comma is required: "1,2," is accepted and "1,2" is not. Once that comma is cut
    // off, any empty entry fails toInt, which refuses "," as well as "1,,2,".
    const QString t = trimBlanks(text);
    if (t.isEmpty() || !t.endsWith(QLatin1Char(',')))
        return false;
    const QStringList entries = t.left(t.size() - 1).split(QLatin1Char(','));
    for (const QString &entry : entries) {
        bool ok = false;
        const int n = entry.trimmed().toInt(&ok);
        if (!ok || n < 1)
            return false;
    }
    return true;
}

} // namespace

frmShowPresetData &frmShowPresetData::instance()
{
    return singletonWindow<frmShowPresetData>();
}

bool frmShowPresetData::isLoaded()
{
    // Looks at the window's slot without going through instance(), so that asking does not itself
    // call for a window.
    return !windowSlot<frmShowPresetData>().isNull();
}

frmShowPresetData::frmShowPresetData()
{
    setObjectName(QStringLiteral("frmShowPresetData"));
    setWindowTitle(QStringLiteral("Edit Preset Data For Current Sequence"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mnuEdit = menuBar->addMenu(QStringLiteral("Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    clkClearCurrentStep = mnuEdit->addAction(QStringLiteral("Clear Event Data for Current Step"));
    clkClearCurrentStep->setObjectName(QStringLiteral("clkClearCurrentStep"));
    mnuEdit->addSeparator();
    clkClearAllSteps = mnuEdit->addAction(QStringLiteral("Clear Event Data for All Steps"));
    clkClearAllSteps->setObjectName(QStringLiteral("clkClearAllSteps"));
    connect(clkClearCurrentStep, &QAction::triggered, this, &frmShowPresetData::clkClearCurrentStep_Click);
    connect(clkClearAllSteps, &QAction::triggered, this, &frmShowPresetData::clkClearAllSteps_Click);

    // Two rows: the headings and one blank event row, which is what an empty list shows. Row 0 has
    // to exist before fillGrid writes the headings into it.
    msfgShowStepProperties = new QTableWidget(2, kColumnCount, this);
    msfgShowStepProperties->setObjectName(QStringLiteral("msfgShowStepProperties"));
    // The first row and column are the grid's own headings, as cells.
    msfgShowStepProperties->horizontalHeader()->hide();
    msfgShowStepProperties->verticalHeader()->hide();
    msfgShowStepProperties->setSelectionMode(QAbstractItemView::SingleSelection);
    msfgShowStepProperties->setEditTriggers(QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Both objects are watched because key presses arrive at the table itself, while mouse
    // releases arrive at its viewport.
    msfgShowStepProperties->installEventFilter(this);
    msfgShowStepProperties->viewport()->installEventFilter(this);
    // itemChanged is emitted for changes made by code as well as for typing, which is why the
    // methods that write cells block signals around their work.
    connect(msfgShowStepProperties, &QTableWidget::itemChanged, this, &frmShowPresetData::cellEdited);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(
        twips::toPixelsTruncated(100), 0, twips::toPixelsTruncated(100), twips::toPixelsTruncated(100));
    rows->setMenuBar(menuBar);
    rows->addWidget(msfgShowStepProperties);
    resize(twips::toPixelsTruncated(12000), twips::toPixelsTruncated(3000));
    clearGrid();
    updateCaption();
}

frmShowPresetData::~frmShowPresetData() = default;

bool frmShowPresetData::updateGridData(bool loadFromSequence)
{
    auto &manager = frmPlayBackManager::instance();
    if (loadFromSequence) {
        // With no name to load, the grid and its binding stay as they are and only the answer is
        // worked out, from the list already bound.
        if (myFilename.isEmpty())
            return events_ && !events_->empty();
        // Openers name the sequence with the desk's "\\" separators.
        const QString relative = QString(myFilename).replace(u'\\', u'/');
        const QString sequence
            = QDir(programFolder())
                  .filePath(QStringLiteral("Sequences/") + relative + QStringLiteral(".USF"));
        const QString companion = playbackseq::companionPath(sequence);
        QString error;
        std::optional<EventCollection> read = presetevents::readFile(companion, &error);
        // A companion that cannot be read is reported, and an empty list is bound in its place.
        // The grid then comes up blank and the result is false.
        if (!read)
            manager.reportToOperator(kSequenceNotRecognized + error);
        // The palette class and events_ share this one collection, so edits in the grid show in
        // both.
        thePaletteClass.myEventCollection
            = std::make_shared<EventCollection>(read ? std::move(*read) : EventCollection {});
        // Steps of a sequence that is not loaded are not known here: they are kept as read.
        bindTo(0, thePaletteClass.myEventCollection, companion, std::numeric_limits<int32_t>::max());
    } else {
        const int32_t current = desk().currentPlayback;
        // The playback may be missing or may have no list yet. A fresh empty list stands in for
        // it, so that events_ is never null and the rest of the class can use it unchecked.
        PlaybackSet::Entry *playback = playbackSet().withNumber(current);
        std::shared_ptr<EventCollection> list = playback ? playbackentry::presetEvents(*playback) : nullptr;
        if (!list)
            list = std::make_shared<EventCollection>();
        // Without a sequence file the name stays empty, and askToSave then asks nothing, as there
        // is no file to write to.
        const QString file = playback && !playback->sequenceFile.isEmpty()
            ? playbackseq::companionPath(playback->sequenceFile)
            : QString();
        // The step count passed here is 0 because askToSave asks the manager for the current one
        // whenever a playback is bound. stepCount_ counts only for lists without a playback.
        bindTo(current, list, file, 0);
    }
    fillGrid();
    return !events_->empty();
}

// The file argument must not refer to myFilename itself: askToSave empties that member before the
// new name is assigned from the argument. Binding the same list and file again skips the question
// and leaves dataChanged as it was.
void frmShowPresetData::bindTo(
    int32_t playback, std::shared_ptr<EventCollection> events, const QString &file, int32_t stepCount)
{
    // Another list than the one shown: what was changed in that one is offered for its own
    // file first.
    if (events != events_ || file != myFilename)
        askToSave();
    boundPlayback_ = playback;
    events_ = std::move(events);
    myFilename = file;
    stepCount_ = stepCount;
    palettePanel().setEventCollection(events_);
    clearGrid();
    updateCaption();
}

void frmShowPresetData::clearGrid()
{
    // Only the table widget's own signals are blocked. Its model still informs the view, so the
    // cleared cells are repainted.
    const QSignalBlocker block(msfgShowStepProperties);
    filling_ = true;
    for (int r = 1; r < msfgShowStepProperties->rowCount(); ++r)
        for (int c = 0; c < kColumnCount; ++c)
            if (QTableWidgetItem *item = msfgShowStepProperties->item(r, c)) {
                item->setText(QString());
                item->setData(Qt::BackgroundRole, QVariant());
                item->setData(Qt::ForegroundRole, QVariant());
            }
    filling_ = false;
}

// Cells are made on first use and their flags are set only then. Row 0, the label column and the
// empty last column become headings that can be neither selected nor edited. The table owns the
// item once setItem has taken it.
void frmShowPresetData::writeCell(int row, int column, const QString &text)
{
    QTableWidgetItem *item = msfgShowStepProperties->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        const bool heading = row == 0 || column == kLabelColumn || column > kFixturesColumn;
        item->setFlags(
            heading ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        if (heading)
            item->setBackground(palette().button());
        msfgShowStepProperties->setItem(row, column, item);
    }
    // An unchanged text is not written again, which spares the model a change notice for each
    // untouched cell on every refill.
    if (item->text() != text)
        item->setText(text);
}

// Rewrites the whole grid from events_. Rows past the last event are dropped by setRowCount, but
// an empty list touches no event row, so a caller that may have emptied the list has to run
// clearGrid first, as bindTo and keyPressedInGrid do.
void frmShowPresetData::fillGrid()
{
    const QSignalBlocker block(msfgShowStepProperties);
    filling_ = true;
    const int n = int(events_->size());
    // An empty list keeps the rows the grid had, cleared.
    if (n >= 1)
        msfgShowStepProperties->setRowCount(n + 1);
    // The corner cell tells whether the headings were written before. They are set up once,
    // together with the column widths, so widths the operator has dragged survive later refills.
    const QTableWidgetItem *corner = msfgShowStepProperties->item(0, 0);
    if (!corner || corner->text() != headings().front()) {
        for (int c = 0; c < headings().size(); ++c)
            writeCell(0, c, headings()[c]);
        writeCell(0, kColumnCount - 1, QString());
        msfgShowStepProperties->setColumnWidth(kNameColumn, twips::toPixelsTruncated(2200));
        msfgShowStepProperties->setColumnWidth(kTypeColumn, twips::toPixelsTruncated(1400));
        msfgShowStepProperties->setColumnWidth(kStepColumn, twips::toPixelsTruncated(800));
    }
    for (int i = 1; i <= n; ++i) {
        const clsEvent &e = *(*events_)[size_t(i - 1)];
        // After the loop this holds the list of the last event, which the width below is measured
        // from: 40 characters ask for 75 * 40 = 3000 twips.
        lastFixtureList_ = e.eventFixtureNumbers;
        writeCell(i, kLabelColumn, QStringLiteral("Event ") + QString::number(i));
        for (int c = kNameColumn; c <= kFixturesColumn; ++c)
            writeCell(i, c, cellText(e, c));
        writeCell(i, kColumnCount - 1, QString());
        // Has to follow the writing of the name, because the colour is worked out from the cell's
        // text.
        paintNameCell(i);
    }
    // The fixture column grows for the longest list seen; it never narrows.
    const int wanted = twips::toPixelsTruncated(75.0 * lastFixtureList_.size());
    if (msfgShowStepProperties->columnWidth(kFixturesColumn) < wanted)
        msfgShowStepProperties->setColumnWidth(kFixturesColumn, wanted);
    filling_ = false;
}

// Relies on fillGrid having blocked the table's signals, since setting a colour counts as an item
// change too. Both colours are reset first, so that a cell renamed from a number to a word loses
// its old colour.
void frmShowPresetData::paintNameCell(int row)
{
    QTableWidgetItem *item = msfgShowStepProperties->item(row, kNameColumn);
    if (!item)
        return;
    const QString text = item->text();
    item->setData(Qt::BackgroundRole, QVariant());
    item->setData(Qt::ForegroundRole, QVariant());
    if (text.isEmpty())
        return;
    // A colour preset is named by its colour number: its cell shows that colour.
    const QChar first = text.size() >= 4 ? text.at(text.size() - 4) : text.at(0);
    // A quick test on the fourth character from the end, or the first one of a shorter text. It
    // only sorts out plain names; toInt below decides whether the whole text is a number.
    if (!first.isDigit())
        return;
    bool ok = false;
    const int32_t colour = text.trimmed().toInt(&ok);
    if (!ok)
        return;
    // Red is in the lowest byte: 255 gives pure red, 65280 green and 16711680 blue. Text and
    // background get the same colour, so the number itself cannot be read in the cell.
    const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    item->setBackground(c);
    item->setForeground(c);
}

// Returns an empty text when the edit may be taken over, otherwise the message for the operator.
// It changes nothing itself. cellEdited relies on it to let only valid whole numbers through to
// the number columns.
QString frmShowPresetData::refuseEdit(int column, const QString &text) const
{
    if (column == kNameColumn || column == kTypeColumn)
        return {};
    if (column == kFixturesColumn)
        return isFixtureList(text)
            ? QString()
            : QStringLiteral(
                "\"%1\" is not a list of fixture numbers, each followed by a comma; the event keeps "
                "its fixtures.")
                  .arg(text);
    const std::optional<int32_t> v = wholeNumber(text);
    const QString heading = trimBlanks(headings()[column]);
    if (column == kStepColumn) {
        // The upper limit is known only for a bound playback. With 8 steps a typed 9 is refused as
        // outside "from 1 to 8"; for a list read from a file the same 9 is accepted, because only
        // the lower limit applies.
        const int32_t steps
            = boundPlayback_ > 0 ? frmPlayBackManager::instance().getMaxSteps(boundPlayback_) : 0;
        const bool fits = v && *v >= 1 && (steps < 1 || *v <= steps);
        if (fits)
            return {};
        const QString range
            = steps >= 1 ? QStringLiteral("from 1 to %1").arg(steps) : QStringLiteral("from 1 on");
        return QStringLiteral(
            "\"%1\" is not a step of this sequence: the step number is a whole number %2. The "
            "event stays on its step.")
            .arg(text, range);
    }
    return v ? QString()
             : QStringLiteral("\"%1\" is not a whole number: %2 stays as it was.").arg(text, heading);
}

// Runs after the table has already taken the new text, so a refused edit has to be put back from
// the event, which still holds the old value.
void frmShowPresetData::cellEdited(QTableWidgetItem *item)
{
    if (filling_ || !item)
        return;
    const int row = item->row();
    const int column = item->column();
    // Blank rows below the headings are editable cells too when the list is empty; text typed
    // there belongs to no event and is not stored.
    if (row < 1 || row > int(events_->size()) || column < kNameColumn || column > kFixturesColumn)
        return;
    clsEvent &e = *(*events_)[size_t(row - 1)];
    const QString text = item->text();
    const QString refusal = refuseEdit(column, text);
    if (!refusal.isEmpty()) {
        {
            // The inner block ends before the message is shown, so by then the cell agrees with
            // the event again and filling_ no longer holds back refreshes.
            const QSignalBlocker block(msfgShowStepProperties);
            filling_ = true;
            item->setText(cellText(e, column));
            filling_ = false;
        }
        showMessage(refusal);
        return;
    }
    // The event is changed in place, so whoever shares the list sees the new value at once, before
    // any save. Names and types lose surrounding blanks, while a fixture list is kept exactly as
    // typed.
    if (column == kNameColumn)
        e.eventName = trimBlanks(text);
    else if (column == kTypeColumn)
        e.eventType = trimBlanks(text);
    else if (column == kFixturesColumn)
        e.eventFixtureNumbers = text;
    else if (int32_t *field = numberField(e, column))
        *field = *wholeNumber(text);
    dataChanged = true;
    // The refill shows the trimmed text, recolours the name cell and widens the fixture column if
    // needed.
    fillGrid();
}

void frmShowPresetData::jumpToStep()
{
    // The current row is -1 when no cell is current, and 0 on the headings; both end here without
    // a message, as does a list that has no playback to move.
    const int row = msfgShowStepProperties->currentRow();
    if (boundPlayback_ < 1 || row < 1 || row > int(events_->size()))
        return;
    auto &manager = frmPlayBackManager::instance();
    const int32_t step = (*events_)[size_t(row - 1)]->eventStepNumber;
    const int32_t steps = manager.getMaxSteps(boundPlayback_);
    // An event can carry a step the sequence does not have, for instance when steps were removed
    // after it was stored. The manager is called only for a step within 1 and the present maximum.
    if (step < 1 || step > steps) {
        showMessage(QStringLiteral(
            "Step %1 is not a step of this sequence (1 to %2); the playback stays on its step.")
                        .arg(step)
                        .arg(steps));
        return;
    }
    manager.setCurrentStep(static_cast<int16_t>(boundPlayback_), step);
}

// Takes the event out of the list only. The grid still shows it until keyPressedInGrid redraws,
// which eventFilter calls right afterwards.
void frmShowPresetData::deleteCurrentEvent()
{
    const int row = msfgShowStepProperties->currentRow();
    if (row < 1 || row > int(events_->size())) {
        showMessage(kCannotDelete + QStringLiteral("Row %1 holds no event").arg(row));
        return;
    }
    events_->erase(events_->begin() + (row - 1));
}

// The common refresh after a key or a menu command. Clearing comes before filling because an
// emptied list leaves its rows standing: after the only event is deleted, row 1 remains and must
// be blank.
void frmShowPresetData::keyPressedInGrid()
{
    palettePanel().setEventCollection(events_);
    dataChanged = true;
    clearGrid();
    fillGrid();
}

bool frmShowPresetData::eventFilter(QObject *watched, QEvent *event)
{
    // Keys of a cell's editor that it passes on (Enter, which commits the cell only after
    // the key) are the editor's, not the grid's: a refresh then would undo the typing.
    const QWidget *focus = QApplication::focusWidget();
    const bool editing = focus && msfgShowStepProperties->viewport()->isAncestorOf(focus);
    if (watched == msfgShowStepProperties && event->type() == QEvent::KeyPress && !editing) {
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            deleteCurrentEvent();
            keyPressedInGrid();
            // Delete is used up here, so the table does not treat it as a key that opens a cell
            // editor. Other keys go on to the table after the refresh.
            return true;
        }
        keyPressedInGrid();
    } else if (watched == msfgShowStepProperties->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // Done on release because the press has by then made the clicked cell the current one,
        // which is where jumpToStep takes its row from.
        jumpToStep();
    }
    return QWidget::eventFilter(watched, event);
}

void frmShowPresetData::changeEvent(QEvent *event)
{
    // The list is shared with its playback: events recorded since show up when the
    // operator comes back to the window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !filling_)
        fillGrid();
    QWidget::changeEvent(event);
}

void frmShowPresetData::clkClearCurrentStep_Click()
{
    int32_t step = 0;
    // A bound playback decides by its current step, whatever row is selected. A list from a file
    // has no current step, so the step of the selected event is used instead.
    if (boundPlayback_ > 0)
        step = frmPlayBackManager::instance().returnCurrentStep(static_cast<int16_t>(boundPlayback_));
    else if (const int row = msfgShowStepProperties->currentRow(); row >= 1 && row <= int(events_->size()))
        step = (*events_)[size_t(row - 1)]->eventStepNumber;
    // Goes from the end to the front, so that erasing an entry shifts only those already looked
    // at. The index runs from size to 1 because an unsigned counter could not fall below 0 to end
    // the loop.
    for (size_t i = events_->size(); i >= 1; --i)
        if ((*events_)[i - 1]->eventStepNumber == step)
            events_->erase(events_->begin() + std::ptrdiff_t(i - 1));
    keyPressedInGrid();
}

void frmShowPresetData::clkClearAllSteps_Click()
{
    // The list is emptied in place, not replaced, because the playback and the palette panel may
    // hold the same collection and have to see it empty.
    while (!events_->empty())
        events_->pop_back();
    keyPressedInGrid();
}

void frmShowPresetData::updateCaption()
{
    // Works on a copy, as replace changes the string it is called on. Only the last extension
    // goes: "Sequences\Main.v2.UQF" becomes "Main.v2".
    const QString name = QFileInfo(QString(myFilename).replace(u'\\', u'/')).completeBaseName();
    setWindowTitle(QStringLiteral("View Preset Data for ") + name + QStringLiteral(" Sequence"));
}

// The window is shown first because the size of its frame is known only once the system has
// decorated it.
void frmShowPresetData::showWindow()
{
    show();
    // Under the programming panel, as wide as it, with the frame inside the screen.
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // How far the frame reaches beyond the content on each side. Taking this off the work area
    // allows the rest to deal with content rectangles, which is what setGeometry expects.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
        frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const QRect available = workAreaOfMonitorUnder(frame) - margins;
    const QWidget *panel = palettePanel().panelWindow();
    QRect place(QPoint(available.left() + 20, available.top() + 20), size());
    if (panel && panel->isVisible()) {
        const QPoint panelTopLeft = panel->mapToGlobal(QPoint(0, 0));
        place = QRect(panelTopLeft.x(), panelTopLeft.y() + panel->height() + twips::toPixelsTruncated(300),
            std::max(panel->width(), twips::toPixelsTruncated(9000)), height());
    }
    // The size is cut down before the position is clamped. Otherwise a window larger than the
    // screen would give std::clamp an upper bound below the lower one, which is undefined.
    place.setWidth(std::min(place.width(), available.width()));
    place.setHeight(std::min(place.height(), available.height()));
    // The + 1 is there because QRect::right() is left + width - 1. With an area from 0 to 1919 and
    // a width of 900, the largest left edge is 1919 - 900 + 1 = 1020.
    place.moveLeft(std::clamp(place.left(), available.left(), available.right() - place.width() + 1));
    place.moveTop(std::clamp(place.top(), available.top(), available.bottom() - place.height() + 1));
    setGeometry(place);
    Formontop::setFormOnTop(this, Formontop::kTopmost);
}

// Whatever the answer, the name and the changed mark are dropped, so the same changes are not
// asked about twice. Answering No skips only the file: the edits stay in the list in memory. A
// caller that goes on using the window has to set a new name, as bindTo does.
void frmShowPresetData::askToSave()
{
    if (!myFilename.isEmpty() && dataChanged) {
        if (dialogs().messageBox(kSaveQuestion, MsgButtons::YesNo) == DialogAnswer::Yes) {
            const int32_t steps = boundPlayback_ > 0
                ? frmPlayBackManager::instance().getMaxSteps(boundPlayback_)
                : stepCount_;
            palettePanel().saveAsFixtureData(myFilename, *events_, steps);
        }
    }
    myFilename.clear();
    dataChanged = false;
}

void frmShowPresetData::closeEvent(QCloseEvent *event)
{
    askToSave();
    // The name was emptied by askToSave, so the caption has to be renewed.
    updateCaption();
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
    event->accept();
}

} // namespace quill
