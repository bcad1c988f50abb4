#include "cuelist/PlaybackGridPane.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "cuelist/frmCommandViewer.h"
#include "cuelist/frmKeyPad.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "platform/model/Twips.h"

#include <QCursor>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <optional>

namespace quill {
namespace {

void report(const QString &text)
{
    frmPlayBackManager::instance().reportToOperator(text);
}

// Times in the grid: at least two digits before the point, one or two after it.
QString gridTime(float value)
{
    const double rounded = basic::roundHalfEven(double(value) * 100.0) / 100.0;
    QString text = QString::number(std::fabs(rounded), 'f', 2);
    if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.indexOf(QLatin1Char('.')) < 2)
        text.prepend(QLatin1Char('0'));
    return rounded < 0 ? QLatin1Char('-') + text : text;
}

// The number in a grid cell of the current step's row; nothing when the current step has
// no row in the grid or no entry in the tables (the heading row is not a step).
std::optional<double> currentStepCell(const Cuelist &cuelist, const QTableWidget &grid, int32_t column)
{
    const int32_t step = cuelist.currentStep();
    const int32_t upper = cuelist.upperStep();
    if (step < 1 || step > upper)
        return std::nullopt;
    const QTableWidgetItem *item = grid.item(step, column);
    if (!item)
        return std::nullopt;
    return basic::val(item->text());
}

} // namespace

PlaybackGridPane::PlaybackGridPane(frmPlayBackControl &window, QWidget *body)
    : QObject(body)
    , window_(window)
{
    txtSceneName = new QLineEdit(body);
    txtSceneName->setObjectName(QStringLiteral("txtSceneName"));
    txtSceneName->hide();
    msfgSequenceDetail = new QTableWidget(body);
    msfgSequenceDetail->setObjectName(QStringLiteral("msfgSequenceDetail"));
    // The grid's row 0 is its heading and column 0 numbers the steps, as the desk's grid
    // always had them: the table's own headers would only repeat them.
    msfgSequenceDetail->horizontalHeader()->hide();
    msfgSequenceDetail->verticalHeader()->hide();
    msfgSequenceDetail->verticalHeader()->setDefaultSectionSize(twips::toPixelsRounded(285));
    msfgSequenceDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns keep the desk's widths in twips; a small font lets their headings fit.
    QFont gridFont(QStringLiteral("Arial"));
    gridFont.setPointSizeF(7);
    msfgSequenceDetail->setFont(gridFont);
    msfgSequenceDetail->setTextElideMode(Qt::ElideNone);
    msfgSequenceDetail->setWordWrap(true);
    connect(msfgSequenceDetail, &QTableWidget::cellClicked, this, [this] { msfgSequenceDetail_Click(); });
}

void PlaybackGridPane::place(int left, int top, int width, int height)
{
    const auto px = [](int value) { return twips::toPixelsRounded(std::max(0, value)); };
    msfgSequenceDetail->setGeometry(px(left), px(top), px(width), px(height));
}

void PlaybackGridPane::clear()
{
    msfgSequenceDetail->clearContents();
    msfgSequenceDetail->setRowCount(2);
}

QString PlaybackGridPane::commandTypeName(int32_t step) const
{
    return window_.cuelist().commandTypeName(step);
}

void PlaybackGridPane::displaySequenceData()
{
    // Row 0 of the grid is its heading, so that row i shows step i.
    static const char *const headers[] = {"Step", "SceneName", "Fade Up", "Fade Down", "Delay Up",
        "Delay Down", "Next Scene", "Follow Time", "Command"};
    static const int widths[] = {400, 1200, 650, 825, 700, 875, 850, 850, 950}; // twips
    constexpr int kHeadingRowHeight = 420; // twips
    QTableWidget *grid = msfgSequenceDetail;
    try {
        auto cell = [grid](int row, int column, const QString &text) {
            if (QTableWidgetItem *item = grid->item(row, column))
                item->setText(text);
            else
                grid->setItem(row, column, new QTableWidgetItem(text));
        };
        if (grid->rowCount() < 1 || grid->columnCount() < 9 || !grid->item(0, 0)
            || grid->item(0, 0)->text() != QLatin1String("Step")) {
            grid->setColumnCount(9);
            grid->setRowCount(std::max(grid->rowCount(), 1));
            for (int c = 0; c < 9; ++c) {
                cell(0, c, QLatin1String(headers[c]));
                grid->setColumnWidth(c, twips::toPixelsRounded(widths[c]));
            }
            // Two lines for the headings, which wrap at their blanks to fit the widths.
            grid->setRowHeight(0, twips::toPixelsRounded(kHeadingRowHeight));
        }
        // The grid's current row is the end of its row selection.
        const int remembered = grid->currentRow();
        const bool ownTimes = !window_.isMainPlayback || window_.engine().useSequenceFadeTime();
        const int32_t upper = window_.cuelist().upperStep();
        for (int32_t i = 1; i <= window_.cuelist().stepCount(); ++i) {
            if (i > upper)
                throw RangeError(QStringLiteral("Subscript out of range"));
            grid->setRowCount(i + 1);
            const QString number = QString::number(i);
            const QString &name = window_.cuelist().sceneName(i);
            cell(i, 0, number);
            cell(i, 1,
                name.trimmed().isEmpty() ? number : QLatin1Char('[') + number + QStringLiteral("] ") + name);
            if (ownTimes) {
                cell(i, 2, gridTime(window_.cuelist().storedFadeUpTime(i)));
                cell(i, 3, gridTime(window_.cuelist().storedFadeDownTime(i)));
                cell(i, 4, gridTime(window_.cuelist().delayUpTime(i)));
                cell(i, 5, gridTime(window_.cuelist().delayDownTime(i)));
                cell(i, 7, gridTime(window_.cuelist().followTime(i)));
            } else {
                // A main playback on the fade-time slider: the slider's times, no delays.
                cell(i, 2, gridTime(window_.cuelist().fadeUpTime(i)));
                cell(i, 3, gridTime(window_.cuelist().fadeDownTime(i)));
                cell(i, 4, QStringLiteral("0"));
                cell(i, 5, QStringLiteral("0"));
                cell(i, 7, QStringLiteral("0"));
            }
            cell(i, 6, QString::number(window_.cuelist().nextScene(i)));
            cell(i, 8, commandTypeName(i));
        }
        // A selection on the last row is not taken back.
        if (remembered >= 1 && remembered < grid->rowCount() - 1) {
            grid->setCurrentCell(remembered, 0);
            grid->setRangeSelected(QTableWidgetSelectionRange(remembered, 0, remembered, 8), true);
        }
    } catch (const std::exception &e) {
        report(QStringLiteral("Error displaying Sequence Data ") + describeError(e));
    }
}

void PlaybackGridPane::msfgSequenceDetail_Click()
{
    QTableWidget *grid = msfgSequenceDetail;
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    if (row >= 1 && row <= window_.cuelist().stepCount()) {
        if (column >= 2 && column <= 7) {
            txtSceneName->hide();
            frmKeyPad::instance().openFor(QStringLiteral("theGrid"), column, QCursor::pos());
        } else if (column == 1) {
            // The name box lies over the name cell; Enter in it stores the name.
            grid->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, column), true);
            const QTableWidgetItem *item = grid->item(row, column);
            txtSceneName->setText(item ? item->text() : QString());
            const QRect place = grid->visualRect(grid->model()->index(row, column));
            const QPoint topLeft = grid->viewport()->mapTo(txtSceneName->parentWidget(), place.topLeft());
            txtSceneName->setGeometry(
                topLeft.x(), topLeft.y(), grid->columnWidth(column), txtSceneName->height());
            txtSceneName->show();
            txtSceneName->raise();
        } else if (column == 8) {
            frmCommandViewer::openAt(QCursor::pos());
        }
    }
    // The next step advance takes the grid's step.
    window_.engine().stepChosenOnGrid();
}

void PlaybackGridPane::updateTimingValues(int32_t column)
{
    if (column < 2 || column > 7)
        return;
    const std::optional<double> value = currentStepCell(window_.cuelist(), *msfgSequenceDetail, column);
    if (!value)
        return;
    const int32_t s = window_.cuelist().currentStep();
    const auto seconds = static_cast<float>(*value);
    switch (column) {
    case 2:
        window_.cuelist().setFadeUpTime(s, seconds);
        break;
    case 3:
        window_.cuelist().setFadeDownTime(s, seconds);
        break;
    case 4:
        window_.cuelist().setDelayUpTime(s, seconds);
        break;
    case 5:
        window_.cuelist().setDelayDownTime(s, seconds);
        break;
    case 6:
        window_.cuelist().setNextScene(s, basic::clng(*value));
        break;
    default:
        window_.cuelist().setFollowTime(s, seconds);
        break;
    }
}

void PlaybackGridPane::updateValuesForRow(int32_t row)
{
    // Whatever row is named, the row carried over is the current step's.
    (void)row;
    const int32_t s = window_.cuelist().currentStep();
    if (const auto v = currentStepCell(window_.cuelist(), *msfgSequenceDetail, 2)) {
        window_.cuelist().setStoredFadeUpTime(s, static_cast<float>(*v));
        window_.cuelist().setFadeUpTime(s, static_cast<float>(*v));
    }
    if (const auto v = currentStepCell(window_.cuelist(), *msfgSequenceDetail, 3)) {
        window_.cuelist().setStoredFadeDownTime(s, static_cast<float>(*v));
        window_.cuelist().setFadeDownTime(s, static_cast<float>(*v));
    }
    if (const auto v = currentStepCell(window_.cuelist(), *msfgSequenceDetail, 4))
        window_.cuelist().setDelayUpTime(s, static_cast<float>(*v));
    if (const auto v = currentStepCell(window_.cuelist(), *msfgSequenceDetail, 5))
        window_.cuelist().setDelayDownTime(s, static_cast<float>(*v));
    if (const auto v = currentStepCell(window_.cuelist(), *msfgSequenceDetail, 6))
        window_.cuelist().setNextScene(s, basic::clng(*v));
    if (const auto v = currentStepCell(window_.cuelist(), *msfgSequenceDetail, 7))
        window_.cuelist().setFollowTime(s, static_cast<float>(*v));
}

void PlaybackGridPane::editStepCommand()
{
    QTableWidget *grid = msfgSequenceDetail;
    const int row = grid->currentRow() >= 0 ? grid->currentRow() : std::min(1, grid->rowCount() - 1);
    grid->setCurrentCell(row, 8);
    msfgSequenceDetail_Click();
}

void PlaybackGridPane::msfgSequenceDetail_MouseDown()
{
    // Free selection of cells, before the grid's own click handling picks its cells.
    msfgSequenceDetail->setSelectionBehavior(QAbstractItemView::SelectItems);
    msfgSequenceDetail->setSelectionMode(QAbstractItemView::ContiguousSelection);
}

void PlaybackGridPane::txtSceneName_GotFocus()
{
    // Keys typed into the name must not reach the desk's key bindings.
    window_.KeyPreview = false;
}

void PlaybackGridPane::txtSceneName_LostFocus()
{
    window_.KeyPreview = true;
}

void PlaybackGridPane::txtSceneName_KeyUp(int32_t keyCode)
{
    constexpr int32_t kEnter = 13;
    if (keyCode != kEnter)
        return;
    const QString text = txtSceneName->text();
    const int row = msfgSequenceDetail->currentRow();
    const int column = msfgSequenceDetail->currentColumn();
    if (row >= 0 && column >= 0) {
        if (QTableWidgetItem *item = msfgSequenceDetail->item(row, column))
            item->setText(text);
        else
            msfgSequenceDetail->setItem(row, column, new QTableWidgetItem(text));
    }
    Cuelist &cuelist = window_.cuelist();
    if (cuelist.currentStep() >= 0 && cuelist.currentStep() <= cuelist.upperStep())
        cuelist.setSceneName(cuelist.currentStep(), text);
    txtSceneName->hide();
}

} // namespace quill
