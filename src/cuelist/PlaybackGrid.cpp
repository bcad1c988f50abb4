// The cuelist grid of a playback window: filling it and its clicks.
#include "cuelist/frmPlayBackControl.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "cuelist/SequenceFile.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "programming/Main.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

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

} // namespace

void frmPlayBackControl::displaySequenceData()
{
    // Row 0 of the grid is its heading, so that row i shows step i.
    static const char *const headers[] = {"Step", "SceneName", "Fade Up", "Fade Down", "Delay Up",
        "Delay Down", "Next Scene", "Follow Time", "Command"};
    static const int widths[] = {400, 1200, 650, 825, 700, 875, 850, 850, 950}; // twips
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
                grid->setColumnWidth(c, widths[c] / 15);
            }
        }
        const int remembered = grid->currentRow();
        const bool ownTimes = !isMainPlayback || useSequenceFadeTime;
        const int32_t steps = std::min({stepCount, stepSceneNames.upper(), stepFadeUpTimes.upper(),
            activeFadeUpTimes.upper(), stepNextScene.upper(), stepCommands.upper()});
        for (int32_t i = 1; i <= steps; ++i) {
            grid->setRowCount(i + 1);
            const QString number = QString::number(i);
            const QString &name = stepSceneNames[i];
            cell(i, 0, number);
            cell(i, 1,
                name.trimmed().isEmpty() ? number : QLatin1Char('[') + number + QStringLiteral("] ") + name);
            if (ownTimes) {
                cell(i, 2, gridTime(stepFadeUpTimes[i]));
                cell(i, 3, gridTime(stepFadeDownTimes[i]));
                cell(i, 4, gridTime(stepDelayUpTimes[i]));
                cell(i, 5, gridTime(stepDelayDownTimes[i]));
                cell(i, 7, gridTime(stepFollowTimes[i]));
            } else {
                cell(i, 2, gridTime(activeFadeUpTimes[i]));
                cell(i, 3, gridTime(activeFadeDownTimes[i]));
                cell(i, 4, QStringLiteral("0"));
                cell(i, 5, QStringLiteral("0"));
                cell(i, 7, QStringLiteral("0"));
            }
            cell(i, 6, QString::number(stepNextScene[i]));
            cell(i, 8, commandTypeName(i));
        }
        if (remembered >= 0 && remembered < grid->rowCount() - 1) {
            grid->setCurrentCell(remembered, 0);
            grid->setRangeSelected(QTableWidgetSelectionRange(remembered, 0, remembered, 8), true);
        }
    } catch (const std::exception &e) {
        report(QStringLiteral("Error displaying Sequence Data ") + describeError(e));
    }
}

void frmPlayBackControl::msfgSequenceDetail_Click()
{
    // The keypad (frmKeyPad, target "theGrid") opens for columns 2 to 7 and the
    // step-command editor (frmCommandViewer) for column 8 once they exist.
    const int row = msfgSequenceDetail->currentRow();
    const int column = msfgSequenceDetail->currentColumn();
    if (row >= 1 && row <= stepCount) {
        if (column >= 2 && column <= 7) {
            txtSceneName->hide();
        } else if (column == 1) {
            const QTableWidgetItem *item = msfgSequenceDetail->item(row, column);
            txtSceneName->setText(item ? item->text() : QString());
            txtSceneName->show();
        }
    }
    gridStepPending = true;
}

} // namespace quill
