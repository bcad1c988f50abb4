// Step, scene and file operations of the playback window that the main window forwards
// by number. They do what the desk needs of them now; the finished cuelist window takes
// each over where its comment says it does less.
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

// The channels every per-channel table of the playback and the desk holds.
int32_t channelsHeld(const frmPlayBackControl &p)
{
    const DeskState &d = desk();
    return std::min({d.channelCount, p.stepLevels.channels(), p.runningLevels.upper(),
        p.channelInSequence.upper(), d.channelOwnerPlayback.upper()});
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

void frmPlayBackControl::clkCopyScene_Click()
{
    DeskState &d = desk();
    if (currentStep < 0 || currentStep > stepLevels.upperStep())
        throw RangeError(QStringLiteral("Subscript out of range"));
    const int32_t channels = std::min({d.channelCount, stepLevels.channels(), d.sceneClipboard.upper()});
    for (int32_t ch = 1; ch <= channels; ++ch)
        d.sceneClipboard[ch] = stepLevels(ch, currentStep);
    auto &manager = frmPlayBackManager::instance();
    manager.sceneMemoryBelongsToPlayBackNumber = myPlaybackNumber;
    manager.sceneCopiedFrom = currentStep;
}

void frmPlayBackControl::clkPasteScene_Click()
{
    try {
        DeskState &d = desk();
        const int32_t channels = std::min(d.channelCount, d.sceneClipboard.upper());
        for (int32_t ch = 1; ch <= channels; ++ch) {
            if (currentStep == 0)
                currentStep = 1;
            updateChaserValue(ch, currentStep, d.sceneClipboard[ch], myPlaybackNumber);
        }
        auto &manager = frmPlayBackManager::instance();
        manager.returnFadeTimes(static_cast<int16_t>(manager.sceneMemoryBelongsToPlayBackNumber),
            manager.sceneCopiedFrom, myPlaybackNumber);
        currentStep = std::max(currentStep - 1, 0);
        cmdFoward_Click();
    } catch (const std::exception &e) {
        report(QStringLiteral("Error Pasting Scene: ") + describeError(e));
    }
}

void frmPlayBackControl::insertscene(bool, bool blackoutScene)
{
    // Every caller inserts at the current step; the preset events of the moved steps follow
    // them once the programming panel's preset engine exists (changeMyStepNumber).
    DeskState &d = desk();
    const int32_t oldCount = stepCount;
    ++stepCount;
    int32_t n = oldCount + 2;
    reDimForStepCount(0, n);
    if (currentStep < 0 || currentStep > stepLevels.upperStep())
        throw RangeError(QStringLiteral("Subscript out of range"));

    const int32_t channels
        = std::min({channelsHeld(*this), d.sceneClipboard.upper(), d.channelAttribute.upper()});
    for (int32_t ch = 1; ch <= channels; ++ch) {
        const QString &attribute = d.channelAttribute[ch];
        if (attribute == QLatin1String("none"))
            continue;
        if (!blackoutScene) {
            d.sceneClipboard[ch] = basic::clng(runningLevels[ch]);
        } else if (attribute.startsWith(QLatin1String("red")) || attribute.startsWith(QLatin1String("blue"))
            || attribute.startsWith(QLatin1String("green")) || attribute == QLatin1String("dimmer")) {
            d.sceneClipboard[ch] = 0;
        } else {
            d.sceneClipboard[ch] = stepLevels(ch, currentStep);
        }
    }

    const int32_t levelsUpTo = std::min(channels, stepLevels.channels());
    for (int32_t k = std::min(oldCount, stepLevels.upperStep() - 1); k >= std::max(currentStep, 0); --k) {
        for (int32_t ch = 1; ch <= levelsUpTo; ++ch)
            stepLevels(ch, k + 1) = stepLevels(ch, k);
        activeFadeUpTimes[k + 1] = activeFadeUpTimes[k];
        activeFadeDownTimes[k + 1] = activeFadeDownTimes[k];
        stepDelayUpTimes[k + 1] = stepDelayUpTimes[k];
        stepDelayDownTimes[k + 1] = stepDelayDownTimes[k];
        stepFollowTimes[k + 1] = stepFollowTimes[k];
        stepSceneNames[k + 1] = stepSceneNames[k];
        stepCommands[k + 1] = stepCommands[k];
        stepNextScene[k + 1] = stepNextScene[k];
        stepWaitForGo[k + 1] = stepWaitForGo[k];
    }
    clkPasteScene_Click();
}

void frmPlayBackControl::clkDeleteScene_Click()
{
    // The preset events of the deleted step go, and those of the later steps follow them,
    // once the programming panel's preset engine exists (removeEventIfInCurrentStep).
    if (stepCount <= 0 || currentStep < 1 || currentStep > stepCount)
        return;
    const DeskState &d = desk();
    const int32_t channels = channelsHeld(*this);
    const int32_t last = std::min(stepCount, stepLevels.upperStep());
    for (int32_t i = currentStep; i < last; ++i) {
        for (int32_t ch = 1; ch <= channels; ++ch) {
            stepLevels(ch, i) = stepLevels(ch, i + 1);
            if (d.channelOwnerPlayback[ch] == myPlaybackNumber)
                stepLevels(ch, i + 1) = 0;
        }
        // Every field of a step moves with its levels, so that a command or a name stays
        // with the scene it was written for.
        activeFadeUpTimes[i] = activeFadeUpTimes[i + 1];
        activeFadeDownTimes[i] = activeFadeDownTimes[i + 1];
        stepFadeUpTimes[i] = stepFadeUpTimes[i + 1];
        stepFadeDownTimes[i] = stepFadeDownTimes[i + 1];
        stepDelayUpTimes[i] = stepDelayUpTimes[i + 1];
        stepDelayDownTimes[i] = stepDelayDownTimes[i + 1];
        stepFollowTimes[i] = stepFollowTimes[i + 1];
        stepWaitForGo[i] = stepWaitForGo[i + 1];
        stepSceneNames[i] = stepSceneNames[i + 1];
        stepNextScene[i] = stepNextScene[i + 1];
        stepCommands[i] = stepCommands[i + 1];
    }
    --stepCount;
    displaySequenceData();
    cmdBack_Click();
}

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

void frmPlayBackControl::showMenu()
{
    // The window's remote menu (clkRemoteMenu) pops up here once the window's menus exist;
    // nothing is shown until then.
}

} // namespace quill
