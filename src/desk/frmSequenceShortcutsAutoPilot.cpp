// The desk's auto-pilot: an auto-pilot button (a .QTO file of its page) clicks the buttons
// of its list one after the other, each step lasting its minutes or its beats. The list
// and the decisions are desk/AutoPilot; here the desk starts and stops it, clicks the
// steps' buttons through the one click every input uses, and counts the beats.
#include "desk/frmSequenceShortcuts.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskButton.h"
#include "desk/DeskPages.h"
#include "desk/SequenceListFile.h"
#include "platform/ButtonPlus.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/VbColour.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace quill {

namespace {

constexpr int32_t kChosen = 255; // the theme colour of the chosen unit and of a running Start
constexpr int32_t kFlashDark = 0x404040;
constexpr int32_t kFlashYellow = 0x00FFFF;

QString statusFilePath()
{
    return QDir(deskPages::showFolder(desk().currentShowName))
        .filePath(QStringLiteral("shortcutsStatus.ini"));
}

} // namespace

void frmSequenceShortcuts::createAutoPilotControls()
{
    tmrLapse = new QTimer(this);
    tmrLapse->setInterval(AutoPilot::kCheckPeriodMs);
    connect(tmrLapse, &QTimer::timeout, this, [this] { tmrLapse_Timer(); });

    // The strip's controls stay hidden in this desk: they mirror the auto-pilot's state.
    cmdTime = new ButtonPlus(QStringLiteral("Time"), this);
    cmdTime->setObjectName(QStringLiteral("cmdTime"));
    cmdBeats = new ButtonPlus(QStringLiteral("Beats"), this);
    cmdBeats->setObjectName(QStringLiteral("cmdBeats"));
    cmdStart = new ButtonPlus(QStringLiteral("Start"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    lstSequences = new QListWidget(this);
    lstSequences->setObjectName(QStringLiteral("lstSequences"));
    connect(cmdTime, &QPushButton::clicked, this, [this] { cmdTime_Click(); });
    connect(cmdBeats, &QPushButton::clicked, this, [this] { cmdBeats_Click(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    for (QWidget *w : std::initializer_list<QWidget *> {cmdTime, cmdBeats, cmdStart, lstSequences})
        w->hide();
    showAutoPilotState();
}

void frmSequenceShortcuts::showAutoPilotState()
{
    cmdTime->setThemeColor(autoPilot.timeChosen() ? kChosen : 0);
    cmdBeats->setThemeColor(autoPilot.beatsChosen() ? kChosen : 0);
    cmdStart->setThemeColor(autoPilot.running() ? kChosen : 0);
    cmdStart->setText(autoPilot.running() ? QStringLiteral("Stop") : QStringLiteral("Start"));
}

void frmSequenceShortcuts::showAutoPilotList()
{
    lstSequences->clear();
    for (const QString &line : autoPilot.listLines())
        lstSequences->addItem(line);
}

void frmSequenceShortcuts::toggleAutoPilotUnit()
{
    autoPilot.toggleAutoPilotUnit();
    showAutoPilotState();
}

void frmSequenceShortcuts::selectAutoPilotUnit(bool isTime)
{
    autoPilot.selectAutoPilotUnit(isTime);
    showAutoPilotState();
}

void frmSequenceShortcuts::updateLapseTimer()
{
    const bool needed = autoPilot.running() || flashButton;
    tmrLapse->setInterval(autoPilot.checkPeriodMs());
    if (needed && !tmrLapse->isActive())
        tmrLapse->start();
    else if (!needed)
        tmrLapse->stop();
}

void frmSequenceShortcuts::cmdStart_Click()
{
    if (autoPilot.running()) {
        autoPilot.stop();
        autoPilotButtonName.clear();
        autoPilotPage.clear();
    } else {
        autoPilot.start(clock().elapsedMs());
        lastTimerReport_.clear();
    }
    showAutoPilotState();
    updateLapseTimer();
}

void frmSequenceShortcuts::stopAutoPilot()
{
    if (autoPilotButtonName.isEmpty() && !autoPilot.running())
        return;
    const QString name = autoPilotButtonName;
    const QString page = autoPilotPage;
    for (int32_t i = 1; i <= currentPageButtonCount && i < int32_t(cmdSequence.size()); ++i) {
        if (!name.isEmpty() && buttonName(i) == name && buttonState(i) == QStringLiteral("auto on")) {
            cmdSequence[size_t(i)]->tag = QStringLiteral("auto off");
            setFace(i, Face::AutoOff);
            drawButtonFace(i, false, QString());
        }
    }
    // The status file follows, so that the next start does not bring back an auto-pilot
    // that another one (or a page release) had stopped.
    if (!name.isEmpty() && !page.isEmpty())
        miscGlobalFunctions::writeIniString(statusFilePath(), name, page, QStringLiteral("auto off"));
    if (autoPilot.running())
        cmdStart_Click();
    autoPilotButtonName.clear();
    autoPilotPage.clear();
}

void frmSequenceShortcuts::loadAutoPilotFile(int32_t index)
{
    const QString file
        = QDir(pageFolder(currentPage)).filePath(buttonName(index).trimmed() + QStringLiteral(".QTO"));
    QByteArray bytes;
    QFile f(file);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw DeskError(QStringLiteral("Path/File access error (%1: %2)").arg(file, f.errorString()));
        bytes = f.readAll();
    }
    autoPilot.setList(seqlist::decodeSequenceList(bytes));
    showAutoPilotList();
    if (autoPilot.running())
        autoPilot.stop();
    cmdStart_Click();
}

void frmSequenceShortcuts::startAutoPilotButton(int32_t index)
{
    stopAutoPilot();
    setFace(index, Face::AutoOn);
    drawButtonFace(index, false, QString());
    setButtonStatus(index, QStringLiteral("auto on"));
    loadAutoPilotFile(index);
    autoPilot.autoPilotIndex = 0;
    autoPilotButtonName = buttonName(index);
    autoPilotPage = currentPage;
    autoPilotNextStep(0);
}

void frmSequenceShortcuts::stopAutoPilotButton(int32_t index)
{
    setFace(index, Face::AutoOff);
    drawButtonFace(index, false, QString());
    setButtonStatus(index, QStringLiteral("auto off"));
    autoPilotButtonName.clear();
    autoPilotPage.clear();
    lstSequences->clear();
    autoPilot.autoPilotCollection.clear();
    if (autoPilot.running())
        cmdStart_Click();
}

void frmSequenceShortcuts::autoPilotNextStep(int32_t position)
{
    const clsSequence *found = autoPilot.beginStep(position);
    if (found) {
        // The click below may load another page into the desk; the step works on a copy.
        const clsSequence item = *found;
        const QString page = item.myPage().trimmed();
        for (int32_t tab = 1; tab < int32_t(cmdPages.size()); ++tab) {
            if (cmdPages[size_t(tab)]->toolTip() == page
                && cmdPages[size_t(tab)]->themeColor() != kShownTabColour) {
                cmdPages_Click(tab);
                break;
            }
        }
        const QString name = item.theName().trimmed();
        for (int32_t i = 1; i <= currentPageButtonCount && i < int32_t(cmdSequence.size()); ++i) {
            if (buttonName(i) != name)
                continue;
            autoPilot.takeItemLength(item);
            showAutoPilotState();
            // The release zone at the button's top, the stacking zone below it.
            cmdSequence_MouseUp(i, 1, 0, 0, item.releaseActive() ? 0 : 501);
            autoPilot.stepClicked(item.releaseActive(), clock().elapsedMs());
            break;
        }
    }
    selectAutoPilotLine(autoPilot.autoPilotIndex);
    // A step ends any press-and-hold on a button.
    holdTicks_ = 0;
    heldButton_ = 0;
    buttonTimer->stop();
}

void frmSequenceShortcuts::selectAutoPilotLine(int32_t position)
{
    if (position >= 1 && lstSequences->count() >= position)
        lstSequences->setCurrentRow(position - 1);
}

void frmSequenceShortcuts::reportTimerError(const QString &text)
{
    // Once on the status line: the next tick must not pile the same failure up again.
    if (text == lastTimerReport_)
        return;
    lastTimerReport_ = text;
    miscGlobalFunctions::showStatusText(text);
}

void frmSequenceShortcuts::tmrLapse_Timer()
{
    const int64_t now = clock().elapsedMs();
    {
        MessageRedirect toStatusLine([this](const QString &text) { reportTimerError(text); });
        try {
            if (autoPilot.stepDue(now, !autoPilotButtonName.isEmpty()))
                autoPilotNextStep(0);
        } catch (const std::exception &e) {
            reportTimerError(QStringLiteral("Auto Pilot: ") + describeError(e));
        }
    }
    if (flashButton && lblNewButton && now > flashToggleTime + 100) {
        flashToggleTime = now;
        lblNewButton->setAutoFillBackground(true);
        setBackColor(lblNewButton, backColor(lblNewButton) == kFlashDark ? kFlashYellow : kFlashDark);
    }
}

void frmSequenceShortcuts::recieveBeat()
{
    if (autoPilot.recieveBeat()) {
        tmrLapse->setInterval(autoPilot.checkPeriodMs());
        if (!autoPilotButtonName.isEmpty()) {
            MessageRedirect toStatusLine([this](const QString &text) { reportTimerError(text); });
            try {
                autoPilotNextStep(0);
            } catch (const std::exception &e) {
                reportTimerError(QStringLiteral("Auto Pilot: ") + describeError(e));
            }
        }
    }
    cmdBeats->setText(QStringLiteral("Beats:") + QString::number(autoPilot.beatCount));
}

} // namespace quill
