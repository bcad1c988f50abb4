// The button desk's triggering: the one click every input presses a button with, the
// press and release of sequence buttons, the lock, the page releases and the start-up
// restore from the show's shortcutsStatus.ini.
#include "desk/DeskButtonPress.h"

#include "desk/frmSequenceShortcuts.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/PathHelper.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskButton.h"
#include "desk/DeskMultiButtons.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmStartWizard.h"
#include "desk/model/ButtonPress.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageSettings.h"
#include "engine/frmPlayBackManager.h"
#include "maintenance/frmMediaPlayer.h"
#include "platform/ButtonPlus.h"
#include "platform/model/DialogService.h"
#include "programming/Main.h"
#include "scheduler/Scheduler.h"
#include "visualiser/ovixVisualizerForm.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QTimer>

namespace quill {

namespace {

QString statusFilePath()
{
    return deskPages::statusFile(desk().currentShowName);
}

// The sequence file of a button of the current page as the playback manager names it,
// below the Sequences folder.
QString relativeSequenceName(const QString &page, const QString &name)
{
    return desk().currentShowName + QLatin1Char('\\') + page + QLatin1Char('\\') + name.trimmed()
        + QStringLiteral(".QSQ");
}

} // namespace

DeskButtonPress::DeskButtonPress(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

void DeskButtonPress::forgetPressed(const QString &sequenceFile)
{
    std::erase_if(desk_.pressedButtons,
        [&](const frmSequenceShortcuts::PressedButton &b) { return b.sequenceFile == sequenceFile; });
}

void DeskButtonPress::cmdSequence_MouseUp(int32_t index, int32_t button, int32_t shift, double x, double y)
{
    using buttonPress::Action;
    desk_.buttonMoves->buttonTimer->stop();
    desk_.buttonMoves->holdTicks_ = 0;
    desk_.buttonMoves->heldButton_ = 0;
    try {
        if (index < 0 || index >= int32_t(desk_.cmdSequence.size()))
            throw DeskError(QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        const QString name = desk_.buttonName(index);
        desk_.lastButtonName = name;
        desk_.lastButtonIndex = index;
        buttonPress::Click click;
        click.pageMode = desk_.pageButtonMode;
        click.state = desk_.buttonState(index);
        click.index = index;
        click.button = button;
        click.x = x;
        click.y = y;
        click.playback = index > 0 ? desk_.returnPlaybackForButton(name) : 0;
        click.moving = desk_.buttonMoves->movingButtonIndex != 0;
        const buttonPress::Decision d = buttonPress::decide(click);
        desk_.theCurrentY = d.currentY;
        switch (d.action) {
        case Action::None:
            break;
        case Action::OpenMenu:
            desk_.clkMenu->popup(QCursor::pos());
            break;
        case Action::SceneList:
            // A button whose playback has gone has no scenes to offer; an old list would
            // step another playback.
            if (click.playback > 0) {
                desk().currentPlayback = click.playback;
                desk_.buttonFaces->fillSceneList(click.playback);
                desk_.buttonFaces->showSceneList(index);
            }
            break;
        case Action::ToggleLock:
            toggleButtonLock(index, click.playback);
            break;
        case Action::Press:
        case Action::Release:
            pressSequenceButton(index, d.stack ? 1 : 0, shift);
            desk_.buttonFaces->hideSceneList();
            break;
        case Action::ReleasePage:
            releaseAllAndCreateNew(true);
            break;
        case Action::NewButton:
            releaseAllAndCreateNew(false);
            break;
        case Action::StartAutoPilot:
            desk_.frmAutoPilot->startAutoPilotButton(index);
            break;
        case Action::StopAutoPilot:
            desk_.frmAutoPilot->stopAutoPilotButton(index);
            break;
        case Action::MultiOn:
            desk_.multiPane->multiButtonOn(index, d.stack);
            break;
        case Action::MultiOff:
            desk_.multiPane->multiButtonOff(index);
            break;
        case Action::TimelineOn:
            // Also from the start-up's restore: a schedule that ran at the last close runs again.
            startTimelineButton(index);
            break;
        case Action::TimelineOff:
            stopTimelineButton();
            break;
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error in Sequence Button Event. Error Description:") + describeError(e));
    }
}

void DeskButtonPress::startTimelineButton(int32_t index)
{
    releaseAllOnPage(-1);
    Main::instance().schedulerclick_Click();
    Scheduler &scheduler = Scheduler::instance();
    // The button's file, whatever the case of its extension.
    const QString name = desk_.buttonName(index).trimmed();
    QString path = QDir(desk_.pageFolder(desk_.currentPage)).filePath(name + QStringLiteral(".QSC"));
    for (const deskPages::ButtonFile &f : deskPages::listButtonFiles(desk_.pageFolder(desk_.currentPage)))
        if (f.kind == deskPages::ButtonKind::Timeline && f.name == name)
            path = QDir(desk_.pageFolder(desk_.currentPage)).filePath(f.fileName);
    scheduler.loadschedule(path);
    scheduler.Command2_Click(0);
    // The scheduler opens where Playback Mode puts the 3-D view, below the desk. An operator
    // who opened the view watches the timed show in it: the view stays in front, and a
    // click on the scheduler brings that forward.
    ovixVisualizerForm::stayInFrontOf(scheduler);
    desk_.refreshPageOnly();
}

void DeskButtonPress::stopTimelineButton()
{
    if (Scheduler::isLoaded()) {
        Scheduler &scheduler = Scheduler::instance();
        scheduler.Command2_Click(1);
        scheduler.exitschedulerclick_Click();
    }
    desk_.refreshPageOnly();
}

void DeskButtonPress::pressSequenceButton(int32_t index, int32_t stackFlag, int32_t crossFade)
{
    try {
        // While the Auto Pilot wizard collects, every press becomes a step.
        desk_.multiPane->recordPressInList(index, stackFlag);
        const QString state = desk_.buttonState(index);
        const QString name = desk_.buttonName(index).trimmed();
        auto &manager = frmPlayBackManager::instance();
        if (state == QStringLiteral("off")) {
            // A button whose sequence has gone stays off: it must not take over whatever
            // the last press loaded.
            const QString file
                = QDir(desk_.pageFolder(desk_.currentPage)).filePath(name + QStringLiteral(".QSQ"));
            if (!QFileInfo::exists(file)) {
                showMessage(QStringLiteral("The sequence of button \"%1\" is missing: %2").arg(name, file));
                return;
            }
            if (stackFlag != 1) {
                desk_.multiPane->releaseAllMultiOnPage(index, false);
                releaseAllOnPage(index);
            }
            auto record = std::make_shared<clsSequence>();
            const QPointF at = desk_.buttonPlace(index);
            const int32_t group = desk_.groupsPane->returnGroupAtPoint(at.x(), at.y());
            record->setMyPage(desk_.currentPage);
            record->setTheName(name);
            record->setMyButtonGroup(QString::number(group));
            record->setMyIndex(index);
            int32_t playback = 0;
            if (!executecmdSequence(index, playback, crossFade, getSequenceGroupLevel(*record)))
                return;
            desk_.setButtonStatus(index, QStringLiteral("on"));
            record->setMyPlayback(playback);
            record->setCurrentX(float(at.x()));
            record->setCurrentY(float(at.y()));
            desk_.groupsPane->highlightFirstButtonInGroup(group, index);
            frmPageSubmasters::instance().setGroupsCurrrentSequence(group, name);
            // A name registered from another page keeps its first record.
            desk_.lightWingGroupStrip(record, name);
            forgetPressed(relativeSequenceName(desk_.currentPage, name));
            desk_.pressedButtons.push_back({relativeSequenceName(desk_.currentPage, name), playback});
            desk_.setButtonFaceMark(index);
            desk_.buttonFaces->drawButtonFace(index, false, QString());
        } else if (state == QStringLiteral("on")) {
            int32_t playback = 0;
            manager.returnIfFilenameIsLoaded(relativeSequenceName(desk_.currentPage, name), playback);
            desk().currentPlayback = playback;
            if (playback > 0 && manager.reportPlayBackPriority(playback) >= 10) {
                desk_.buttonMoves->holdTicks_ = 0;
                desk_.buttonMoves->heldButton_ = 0;
                desk_.buttonMoves->buttonTimer->stop();
                showMessage(QStringLiteral("Button is Locked Please Unlock to Release"));
                return;
            }
            if (playback > 0) {
                manager.fadeOutSequence(int16_t(playback));
                manager.setPlaybackPriority(playback, 5, false);
                manager.hidePlayback(playback);
            }
            desk_.shortcutCollection.remove(name);
            forgetPressed(relativeSequenceName(desk_.currentPage, name));
            // No video can play before the video window is loaded: asking loads nothing.
            if (frmMediaPlayer::isLoaded())
                frmMediaPlayer::instance().checkIfINeedToStopVideo(name);
            desk_.buttonFaces->drawButtonFace(index, true, QString());
        }
    } catch (const std::exception &e) {
        showMessage(describeError(e) + QStringLiteral(" cmdSequence"));
    }
}

bool DeskButtonPress::executecmdSequence(int32_t index, int32_t &playback, int32_t crossFade, int32_t level)
{
    playback = 0;
    const QString file = QDir(desk_.pageFolder(desk_.currentPage))
                             .filePath(desk_.buttonName(index).trimmed() + QStringLiteral(".QSQ"));
    if (!QFileInfo::exists(file))
        return false;
    auto &manager = frmPlayBackManager::instance();
    int32_t doc = 0;
    const int32_t got = manager.loadSequenceInDoc(doc, file, false, crossFade == 1, level);
    // A file the playback could not read (it has said why) leaves the button off: the
    // playback set tells what the playback holds now.
    const PlaybackSet::Entry *holder = got > 0 ? playbackSet().withNumber(got) : nullptr;
    if (!holder
        || paths::toStored(holder->sequenceFile).compare(paths::toStored(file), Qt::CaseInsensitive) != 0)
        return false;
    lastLoadedPlayback = got;
    desk().currentPlayback = got;
    playback = got;
    // Playbacks started from the desk run without a window of their own.
    manager.hidePlayback(got);
    desk_.setFocus();
    return true;
}

int32_t DeskButtonPress::getSequenceGroupLevel(const clsSequence &record) const
{
    try {
        const int32_t group = record.myButtonGroup().toInt();
        if (group <= 0)
            return 100;
        return PageSettings::ofPage(desk().currentShowName, record.myPage()).groupSubMaster(group);
    } catch (const std::exception &e) {
        showMessage(describeError(e));
        return 0;
    }
}

void DeskButtonPress::releaseAllOnPage(int32_t callingIndex)
{
    auto &manager = frmPlayBackManager::instance();
    QPointF at(0, 0);
    if (callingIndex > 0)
        at = desk_.buttonPlace(callingIndex);
    const int32_t callingGroup = desk_.groupsPane->returnGroupAtPoint(at.x(), at.y());
    const PageSettings settings = PageSettings::ofPage(desk().currentShowName, desk_.currentPage);
    for (int32_t i = 1; i <= desk_.currentPageButtonCount && i < int32_t(desk_.cmdSequence.size()); ++i) {
        // One bad button must not keep the rest of the page playing.
        try {
            if (desk_.buttonState(i) != QStringLiteral("on"))
                continue;
            const QString name = desk_.buttonName(i);
            const int32_t pb = desk_.returnPlaybackForButton(name);
            if (pb <= 0 || manager.reportPlayBackPriority(pb) == 10)
                continue;
            if (callingIndex != -1 && settings.buttonGroup(name) != callingGroup)
                continue;
            desk_.shortcutCollection.remove(name.trimmed());
            forgetPressed(relativeSequenceName(desk_.currentPage, name));
            manager.fadeOutSequence(int16_t(pb));
            desk_.buttonFaces->drawButtonFace(i, true, QString());
        } catch (const std::exception &) {
            continue;
        }
    }
}

void DeskButtonPress::releaseAllAndCreateNew(bool release)
{
    if (!release) {
        desk_.currentMultiEditing.clear();
        frmStartWizard::openTask();
        return;
    }
    desk_.multiPane->releaseAllMultiOnPage(0, true);
    releaseAllOnPage(-1);
    desk_.frmAutoPilot->stopAutoPilot();
    stopTimelineButtons();
}

bool DeskButtonPress::isButtonLocked(int32_t index) const
{
    const int32_t pb = desk_.returnPlaybackForButton(desk_.buttonName(index));
    return pb > 0 && frmPlayBackManager::instance().reportPlayBackPriority(pb) == 10;
}

bool DeskButtonPress::isButtonAudioTriggered(int32_t index) const
{
    const int32_t pb = desk_.returnPlaybackForButton(desk_.buttonName(index));
    return pb > 0 && frmPlayBackManager::instance().returnChaseType(pb) == 2;
}

void DeskButtonPress::toggleButtonLock(int32_t index, int32_t playback)
{
    if (playback <= 0)
        return;
    const bool lock = !isButtonLocked(index);
    frmPlayBackManager::instance().setPlaybackPriority(playback, lock ? 10 : 5, true);
    desk_.setButtonFaceMark(index);
    desk_.buttonFaces->drawButtonFace(index, false, QString());
    setButtonLocked(lock, index);
}

void DeskButtonPress::setButtonLocked(bool locked, int32_t index)
{
    deskPages::storeStatus(desk().currentShowName, desk_.buttonName(index), QStringLiteral("Locked"),
        locked ? QStringLiteral("True") : QStringLiteral("False"));
}

void DeskButtonPress::colourPageTabs()
{
    for (size_t i = 1; i < desk_.pageTabs->cmdPages.size(); ++i) {
        bool playing = false;
        for (const SequenceCollection::Entry &e : desk_.shortcutCollection.entries())
            playing = playing || e.record->myPage().trimmed() == desk_.pageTabs->cmdPages[i]->toolTip();
        desk_.pageTabs->cmdPages[i]->setThemeColor(
            playing ? frmSequenceShortcuts::kShownTabColour : frmSequenceShortcuts::kTabColour);
    }
}

void DeskButtonPress::stopTimelineButtons()
{
    for (int32_t i = 1; i <= desk_.currentPageButtonCount && i < int32_t(desk_.cmdSequence.size()); ++i)
        if (desk_.buttonState(i) == QStringLiteral("timeline on"))
            cmdSequence_MouseUp(i, 1, 0, 501, 0);
}

namespace {

// The pages the status file records some button of as on: only those have anything to
// restore. Page names are matched as the file's keys are, trimmed and without regard to case.
QSet<QString> pagesRecordedOn(const IniFile &status)
{
    QSet<QString> pages;
    for (const QString &button : status.sectionNames()) {
        for (const QString &page : status.keys(button)) {
            const QString state
                = status.value(button, page).value_or(QString()).left(IniFile::kMaxValueLength);
            if (deskPages::isOnState(state))
                pages.insert(page.trimmed().toCaseFolded());
        }
    }
    return pages;
}

IniFile readStatus(const QString &path)
{
    IniFile status;
    // An unreadable file restores nothing, as a missing one does.
    if (!IniFile::load(path, status))
        return IniFile();
    return status;
}

} // namespace

void DeskButtonPress::startUpSequencesFromIniFile()
{
    const QString statusFile = statusFilePath();
    try {
        desk_.loadPageButtons();
        // The file is read once, and again only after a press, which may have written it
        // (a release page switches its other buttons off).
        IniFile status = readStatus(statusFile);
        QSet<QString> recordedOn = pagesRecordedOn(status);
        for (int32_t tab = 1; tab < int32_t(desk_.pageTabs->cmdPages.size()); ++tab) {
            // A page is read from its folder only when it has a button to press again, or
            // a sequence of it already plays (its record belongs in shortcutCollection): a
            // desk of hundreds of pages starts as fast as one of a few.
            const QString tabPage = desk_.pageTabs->cmdPages[size_t(tab)]->toolTip();
            if (!recordedOn.contains(tabPage.trimmed().toCaseFolded())
                && !desk_.pageHasLoadedSequence(tabPage))
                continue;
            // Each page is loaded hidden, without its groups: the walk needs only the
            // buttons' names and states.
            desk_.restoreRunning = true;
            desk_.pageTabs->cmdPages_Click(tab);
            const QString page = desk_.currentPage;
            for (int32_t i = 1; i <= desk_.currentPageButtonCount; ++i) {
                const QString name = desk_.buttonName(i);
                const QString recorded
                    = status.value(name, page).value_or(QString()).left(IniFile::kMaxValueLength);
                const QString locked = status.value(name, QStringLiteral("Locked"))
                                           .value_or(QStringLiteral("False"))
                                           .left(IniFile::kMaxValueLength);
                if (locked != QStringLiteral("True") && locked != QStringLiteral("False"))
                    throw DeskError(
                        QStringLiteral("Type mismatch (\"Locked\" of %1: \"%2\")").arg(name, locked));
                const QString now = desk_.buttonState(i);
                bool pressed = false;
                if (recorded == QStringLiteral("on")) {
                    if (now == QStringLiteral("on"))
                        continue;
                    cmdSequence_MouseUp(i, 1, 0, 0, 700);
                    if (locked == QStringLiteral("True") && desk_.buttonState(i) == QStringLiteral("on"))
                        cmdSequence_MouseUp(i, 1, 0, 1000, 1000);
                    pressed = true;
                } else if (recorded == QStringLiteral("multi on") || recorded == QStringLiteral("auto on")
                    || recorded == QStringLiteral("timeline on")) {
                    // A second click would switch a button that already runs off again.
                    if (!deskPages::isOnState(now)) {
                        cmdSequence_MouseUp(i, 1, 0, 0, 700);
                        pressed = true;
                    }
                }
                if (pressed) {
                    status = readStatus(statusFile);
                    recordedOn = pagesRecordedOn(status);
                }
            }
        }
        desk_.restoreRunning = false;
        desk_.firstLoad = true;
        // The desk shows its first page after the walk.
        if (desk_.pageTabs->cmdPages.size() > 1)
            desk_.pageTabs->cmdPages_Click(1);
    } catch (const std::exception &e) {
        desk_.restoreRunning = false;
        showMessage(QStringLiteral("StartupSequence: ") + describeError(e));
    }
}

} // namespace quill
