// The cuelist grid of a playback window: filling it and its clicks.
#include "cuelist/frmPlayBackControl.h"

#include "cuelist/frmCommandViewer.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "cuelist/frmKeyPad.h"
#include "cuelist/model/SequenceFile.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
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
std::optional<double> currentStepCell(const frmPlayBackControl &p, int32_t column)
{
    const int32_t step = p.cuelist().currentStep();
    const int32_t upper = p.cuelist().upperStep();
    if (step < 1 || step > upper)
        return std::nullopt;
    const QTableWidgetItem *item = p.msfgSequenceDetail->item(step, column);
    if (!item)
        return std::nullopt;
    return basic::val(item->text());
}

} // namespace

void frmPlayBackControl::displaySequenceData()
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
        const bool ownTimes = !isMainPlayback || engine_.useSequenceFadeTime();
        const int32_t upper = cuelist_.upperStep();
        for (int32_t i = 1; i <= cuelist_.stepCount(); ++i) {
            if (i > upper)
                throw RangeError(QStringLiteral("Subscript out of range"));
            grid->setRowCount(i + 1);
            const QString number = QString::number(i);
            const QString &name = cuelist_.sceneName(i);
            cell(i, 0, number);
            cell(i, 1,
                name.trimmed().isEmpty() ? number : QLatin1Char('[') + number + QStringLiteral("] ") + name);
            if (ownTimes) {
                cell(i, 2, gridTime(cuelist_.storedFadeUpTime(i)));
                cell(i, 3, gridTime(cuelist_.storedFadeDownTime(i)));
                cell(i, 4, gridTime(cuelist_.delayUpTime(i)));
                cell(i, 5, gridTime(cuelist_.delayDownTime(i)));
                cell(i, 7, gridTime(cuelist_.followTime(i)));
            } else {
                // A main playback on the fade-time slider: the slider's times, no delays.
                cell(i, 2, gridTime(cuelist_.fadeUpTime(i)));
                cell(i, 3, gridTime(cuelist_.fadeDownTime(i)));
                cell(i, 4, QStringLiteral("0"));
                cell(i, 5, QStringLiteral("0"));
                cell(i, 7, QStringLiteral("0"));
            }
            cell(i, 6, QString::number(cuelist_.nextScene(i)));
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

void frmPlayBackControl::msfgSequenceDetail_Click()
{
    QTableWidget *grid = msfgSequenceDetail;
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    if (row >= 1 && row <= cuelist_.stepCount()) {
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
    engine_.stepChosenOnGrid();
}

void frmPlayBackControl::updateTimingValues(int32_t column)
{
    if (column < 2 || column > 7)
        return;
    const std::optional<double> value = currentStepCell(*this, column);
    if (!value)
        return;
    const int32_t s = cuelist_.currentStep();
    const auto seconds = static_cast<float>(*value);
    switch (column) {
    case 2:
        cuelist_.setFadeUpTime(s, seconds);
        break;
    case 3:
        cuelist_.setFadeDownTime(s, seconds);
        break;
    case 4:
        cuelist_.setDelayUpTime(s, seconds);
        break;
    case 5:
        cuelist_.setDelayDownTime(s, seconds);
        break;
    case 6:
        cuelist_.setNextScene(s, basic::clng(*value));
        break;
    default:
        cuelist_.setFollowTime(s, seconds);
        break;
    }
}

void frmPlayBackControl::updateValuesForRow(int32_t row)
{
    // Whatever row is named, the row carried over is the current step's.
    (void)row;
    const int32_t s = cuelist_.currentStep();
    if (const auto v = currentStepCell(*this, 2)) {
        cuelist_.setStoredFadeUpTime(s, static_cast<float>(*v));
        cuelist_.setFadeUpTime(s, static_cast<float>(*v));
    }
    if (const auto v = currentStepCell(*this, 3)) {
        cuelist_.setStoredFadeDownTime(s, static_cast<float>(*v));
        cuelist_.setFadeDownTime(s, static_cast<float>(*v));
    }
    if (const auto v = currentStepCell(*this, 4))
        cuelist_.setDelayUpTime(s, static_cast<float>(*v));
    if (const auto v = currentStepCell(*this, 5))
        cuelist_.setDelayDownTime(s, static_cast<float>(*v));
    if (const auto v = currentStepCell(*this, 6))
        cuelist_.setNextScene(s, basic::clng(*v));
    if (const auto v = currentStepCell(*this, 7))
        cuelist_.setFollowTime(s, static_cast<float>(*v));
}

} // namespace quill
