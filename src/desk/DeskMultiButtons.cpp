// Multi and auto-pilot buttons on the desk: the lists the wizards build from the buttons
// pressed meanwhile, their files on the current page, and a multi button switched on and
// off: its members played on playbacks and released again.
#include "desk/DeskMultiButtons.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskButton.h"
#include "desk/frmMultiWizard.h"
#include "desk/frmPageSubmasters.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/ButtonCommands.h"
#include "desk/model/MultiButtons.h"
#include "desk/model/PageSettings.h"
#include "engine/frmPlayBackManager.h"
#include "platform/Slider.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace quill {

namespace {

QString baseNameOf(const QString &fileName)
{
    // Drops the folder and the last extension alone: "a.b.c" gives "a.b".
    return QFileInfo(fileName).completeBaseName();
}

void removeName(QStringList &names, const QString &name)
{
    // Blanks around the names and upper or lower case do not count, and every match goes, so a
    // name listed twice is cleared at once.
    names.removeIf(
        [&](const QString &n) { return n.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0; });
}

bool holdsName(const QStringList &names, const QString &name)
{
    // Compares just as removeName does; if the two differed, a multi button could be listed twice
    // or stay listed after its release.
    return std::any_of(names.begin(), names.end(),
        [&](const QString &n) { return n.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0; });
}

} // namespace

DeskMultiButtons::DeskMultiButtons(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

// ---- building lists ----

bool DeskMultiButtons::saveMultiButtonClicked(const QString &theNameSent)
{
    // Both lists are emptied before the check for pressed buttons, so a refused attempt leaves no
    // steps of an earlier one behind.
    stepListLines.clear();
    desk_.activeMultiNames.clear();
    copyPressedToMultiCollection();
    if (desk_.shortcutCollection.isEmpty()) {
        frmMultiWizard::unload();
        showMessage(QStringLiteral("Try Again. Please Select one or More buttons to create a Multi Button"));
        return false;
    }
    // saveMultiButton has told the operator about its failure already, so nothing is shown here.
    if (!saveMultiButton(theNameSent, false))
        return false;
    desk_.refreshCurrentPage();
    return true;
}

void DeskMultiButtons::copyPressedToMultiCollection()
{
    // The collection is replaced, but the names are added to stepListLines as it stands; the
    // caller must have cleared that list first.
    multiCollection.clear();
    for (const SequenceCollection::Entry &e : desk_.shortcutCollection.entries()) {
        multiCollection.append(e.record);
        stepListLines << e.record->theName();
    }
}

void DeskMultiButtons::addToMultiCollection(const std::shared_ptr<clsSequence> &theSequence)
{
    if (theSequence)
        multiCollection.append(theSequence);
}

void DeskMultiButtons::setMultiCollectionToNothing()
{
    multiCollection.clear();
}

// Switching on starts with empty lists. Switching off just stops the recording and keeps the
// steps, so that saveAutoVIVEvudi can still write them.
void DeskMultiButtons::createNewAutoPilot(bool on)
{
    collectingAutoPilot = on;
    if (!on)
        return;
    stepListLines.clear();
    autoPilotCollection.clear();
}

// stackFlag is 0 for a press that releases the page first and 1 for one that stacks; other values
// record nothing. While the auto-pilot pane reports pressing(), no press is recorded in either
// mode.
void DeskMultiButtons::recordPressInList(int32_t index, int32_t stackFlag)
{
    if (desk_.frmAutoPilot->pressing())
        return;
    // Insert mode comes before collecting: the press goes to the pane and is not added to
    // autoPilotCollection too.
    if (desk_.frmAutoPilot->autoPilotInsertMode && (stackFlag == 0 || stackFlag == 1)) {
        desk_.frmAutoPilot->insertAutoPilotEvent(index);
        return;
    }
    if (!collectingAutoPilot || (stackFlag != 0 && stackFlag != 1))
        return;
    auto step = std::make_shared<clsSequence>();
    step->setTheName(desk_.buttonName(index).trimmed());
    step->setMyPage(desk_.currentPage);
    // The colour is the switch here: 255 makes the step wait in beats, any other value in time.
    // The unused one of the two texts is not read.
    if (autoPilotBeatsColour == 255) {
        step->setBeatBool(true);
        step->setTheBeat(float(basic::val(autoPilotBeatsText)));
    } else {
        step->setTimeBool(true);
        step->setTheTime(float(basic::val(autoPilotTimeText)));
    }
    // The upper part of a button releases the page first; the lower part stacks.
    step->setReleaseActive(stackFlag == 0);
    // Steps are numbered from 1: the count is taken before the step is added, so the first step
    // gets 1.
    step->setMyIndex(autoPilotCollection.count() + 1);
    autoPilotCollection.append(step);
    // Built last, because the line is made from the finished step.
    stepListLines << multiButtons::listLine(*step);
}

// ---- the files ----

QString DeskMultiButtons::listFilePath(const QString &fileName) const
{
    QString error;
    const QString safe = multiButtons::safeButtonName(baseNameOf(fileName), &error);
    // A name that safeButtonName would change is refused, not corrected, so the button never ends
    // up under a name the operator did not type.
    if (safe.isEmpty() || safe != baseNameOf(fileName))
        throw DeskError(error.isEmpty() ? ButtonCommands::unsafeNameText(fileName) : error);
    const QString folder = desk_.currentPageFolder();
    if (folder.isEmpty())
        throw DeskError(QStringLiteral("No show is open to hold the button."));
    return QDir(folder).filePath(fileName);
}

// Writes multiCollection as it stands, so the list must be filled first. Failures are shown here
// and come back as false; the page is not refreshed, which is left to the caller.
bool DeskMultiButtons::saveMultiButton(const QString &theName, bool isNewHiddenMultiType)
{
    try {
        const QString path = listFilePath(theName);
        QString error;
        if (!multiButtons::writeList(path, multiCollection, isNewHiddenMultiType, &error))
            throw DeskError(error);
        desk().sequenceCreated = false;
        desk_.saveNewButtonPosition(baseNameOf(theName), false);
        // The flash comes last, so a list that could not be written or placed does not flash.
        setFlashButton();
        return true;
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("The Multi Button was not saved: ") + describeError(e));
        return false;
    }
}

// Works like saveMultiButton, but writes the recorded auto-pilot steps and refreshes the page
// itself.
bool DeskMultiButtons::saveAutoVIVEvudi(const QString &theFilename, bool overWrite)
{
    try {
        const QString path = listFilePath(theFilename);
        QString error;
        if (!multiButtons::writeList(path, autoPilotCollection, false, &error))
            throw DeskError(error);
        desk().sequenceCreated = false;
        desk_.saveNewButtonPosition(baseNameOf(theFilename), false);
        // An overwritten button does not flash.
        if (!overWrite)
            setFlashButton();
        desk_.refreshCurrentPage();
        return true;
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("The Auto Pilot Button was not saved: ") + describeError(e));
        return false;
    }
}

// Fills multiCollection and currentMultiName, which executeMulti works from. A given withName is
// read as the path; otherwise the button at theIndex on the current page is used. Failures are
// thrown.
void DeskMultiButtons::loadMultiButton(int32_t theIndex, const QString &withName)
{
    QString path = withName;
    QString name;
    if (!withName.isEmpty() || theIndex <= 0) {
        name = baseNameOf(withName);
    } else {
        name = desk_.buttonName(theIndex).trimmed();
        // Checked before the name becomes part of a path.
        if (!ButtonCommands::isSafeName(name))
            throw DeskError(ButtonCommands::unsafeNameText(name));
        path = desk_.buttonMenu->buttonCommands().buttonFile(desk_.currentPage, name, ButtonKind::Multi);
    }
    QString error;
    // The reader reports nothing itself: its callers tell what they were doing.
    if (!multiButtons::readList(path, multiCollection, &error))
        throw DeskError(error);
    // Set after the read has succeeded, so a failed load leaves the earlier name in place.
    currentMultiName = name;
}

void DeskMultiButtons::setFlashButton()
{
    desk_.flashButton = true;
    // Looks for the desk's last button by name, from 1 up. If the page does not hold it,
    // lastButtonIndex keeps its old value although flashButton is set.
    for (int32_t i = 1; i <= desk_.currentPageButtonCount && i < int32_t(desk_.cmdSequence.size()); ++i) {
        if (desk_.buttonName(i) == desk_.lastButtonName) {
            desk_.lastButtonIndex = i;
            break;
        }
    }
    // The check timer runs the flash.
    desk_.frmAutoPilot->updateLapseTimer();
}

// ---- multi buttons played ----

int32_t DeskMultiButtons::multiMemberLevel(int32_t group) const
{
    // A group has a dimmer when its number is from 1 up to the page's group count and its slider
    // exists. The tests run in this order so that the list is not read past its end.
    const bool hasDimmer = group > 0 && group <= desk_.groupsPane->pageGroupCount
        && size_t(group) < desk_.groupsPane->sldrDimmer.size() && desk_.groupsPane->sldrDimmer[size_t(group)];
    // Without a dimmer, memberLevel is told of 0 groups and a level of 100.
    return multiButtons::memberLevel(group, hasDimmer ? desk_.groupsPane->pageGroupCount : 0,
        hasDimmer ? desk_.groupsPane->sldrDimmer[size_t(group)]->Value() : 100);
}

// Plays or releases the members in multiCollection under currentMultiName, so loadMultiButton must
// have run for the button just before. The index is not used.
void DeskMultiButtons::executeMulti(int32_t /*index*/, bool turnOn)
{
    auto &manager = frmPlayBackManager::instance();
    const QString show = desk().currentShowName;
    const QString sequences = paths::inProgramFolder(QStringLiteral("Sequences"));
    if (!turnOn) {
        for (const SequenceCollection::Entry &e : multiCollection.entries()) {
            // Members that are not loaded are passed over, so switching off works for a multi
            // button of which just some members started.
            int32_t p = 0;
            if (!manager.returnIfFilenameIsLoaded(multiButtons::memberRelativeFile(show, *e.record), p)
                || p <= 0)
                continue;
            // Locked members go too: the multi button itself was switched off.
            manager.fadeOutSequence(int16_t(p));
            manager.hidePlayback(p);
            desk_.shortcutCollection.remove(e.record->theName().trimmed());
        }
        removeName(desk_.activeMultiNames, currentMultiName);
        return;
    }

    // Declared outside the try because the strip is named after it. It holds the group of the last
    // member reached, even one without a sequence, and stays 0 if none was reached.
    int32_t g = 0;
    QStringList missing;
    try {
        const int32_t multiGroup = desk_.groupsPane->findGroupOfButton(currentMultiName);
        for (const SequenceCollection::Entry &e : multiCollection.entries()) {
            const std::shared_ptr<clsSequence> &member = e.record;
            const QString name = member->theName().trimmed();
            const QString full = multiButtons::memberFullFile(sequences, show, *member);
            int32_t p = 0;
            // The answer is not tested, as a member need not be loaded yet: p starts at 0 and goes
            // to loadSequenceInDoc as the lookup leaves it.
            manager.returnIfFilenameIsLoaded(multiButtons::memberRelativeFile(show, *member), p);
            // The group of the multi button counts first; a member's own group is looked up when
            // the multi button is in none.
            g = multiButtons::memberGroup(
                multiGroup, multiGroup > 0 ? 0 : desk_.groupsPane->findGroupOfButton(name));
            // A member whose sequence has gone is passed over: it must not take over
            // whatever a playback last loaded.
            if (!QFileInfo::exists(full)) {
                missing << name;
                continue;
            }
            const int32_t playback = manager.loadSequenceInDoc(p, full, false, false, multiMemberLevel(g));
            if (playback <= 0) {
                missing << name;
                continue;
            }
            // Started from the desk, the member plays without a window of its own.
            manager.hidePlayback(playback);
            // The record is filled in before lightWingGroupStrip receives it.
            member->setMyPlayback(playback);
            member->setMyMulti(currentMultiName);
            member->setMyButtonGroup(QString::number(g));
            member->setIsRunning(true);
            member->setMyPage(desk_.currentPage);
            desk_.lightWingGroupStrip(member, name);
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Execute Multi: One of the Sequence did not finish Fading Out ")
            + describeError(e));
    }
    // The button shows "multi on" whatever happened: so it is listed as running, and its
    // next click stops the members that did start.
    if (!holdsName(desk_.activeMultiNames, currentMultiName))
        desk_.activeMultiNames << currentMultiName;
    // The strip of the last member's group on the group submasters names the multi button
    // as the group's current sequence.
    frmPageSubmasters::instance().setGroupsCurrrentSequence(g, currentMultiName);
    // The names are gathered and told in one message after all members have been tried, so a
    // missing one does not hold up the rest.
    if (!missing.isEmpty())
        showMessage(QStringLiteral("Multi Button \"%1\": these members have no sequence to play: %2")
                        .arg(currentMultiName, missing.join(QStringLiteral(", "))));
}

// Fades out the multi buttons that are on: the whole page with all, otherwise those in the calling
// button's group. It loads each button's list in turn, so multiCollection and currentMultiName are
// overwritten; callers must load their own button afterwards.
void DeskMultiButtons::releaseAllMultiOnPage(int32_t CallingIndex, bool all)
{
    auto &manager = frmPlayBackManager::instance();
    const QString show = desk().currentShowName;
    QPointF at(0, 0);
    // Without a valid calling button the point stays at 0, 0; with all set, the group found there
    // is not used.
    if (CallingIndex > 0 && CallingIndex < int32_t(desk_.cmdSequence.size()))
        at = desk_.buttonPlace(CallingIndex);
    const int32_t callingGroup = desk_.groupsPane->returnGroupAtPoint(at.x(), at.y());
    for (int32_t i = 1; i <= desk_.currentPageButtonCount && i < int32_t(desk_.cmdSequence.size()); ++i) {
        // A button that fails is passed over; the rest of the page still goes.
        try {
            // The same text that multiButtonOn sets; both must change together.
            if (desk_.buttonState(i) != QStringLiteral("multi on"))
                continue;
            if (!all && desk_.groupsPane->returnGroupOfButtonIndex(i, desk_.currentPage) != callingGroup)
                continue;
            loadMultiButton(i, QString());
            for (const SequenceCollection::Entry &e : multiCollection.entries()) {
                int32_t p = 0;
                if (!manager.returnIfFilenameIsLoaded(multiButtons::memberRelativeFile(show, *e.record), p)
                    || p <= 0)
                    continue;
                // A member of priority 10 or more plays on, unlike in executeMulti, where the
                // button itself was switched off. The multi button is still shown as off.
                if (manager.reportPlayBackPriority(p) >= 10)
                    continue;
                manager.setPlaybackPriority(p, 5, false);
                manager.fadeOutSequence(int16_t(p));
                desk_.shortcutCollection.remove(e.record->theName().trimmed());
            }
            currentMultiName = desk_.buttonName(i);
            removeName(desk_.activeMultiNames, currentMultiName);
            // Reached after the list was read and its members handled; if that throws, the button
            // keeps its "multi on" state.
            desk_.setFace(i, frmSequenceShortcuts::Face::MultiOff);
            desk_.setButtonStatus(i, QStringLiteral("multi off"));
            desk_.buttonFaces->drawButtonFace(i, false, QString());
        } catch (const std::exception &) {
            continue;
        }
    }
}

// Releases every multi button on the page, whatever its group. The collection itself is not
// emptied: it keeps the list loaded last.
void DeskMultiButtons::clearMultiCollection()
{
    releaseAllMultiOnPage(0, true);
    desk_.refreshCurrentPage();
}

void DeskMultiButtons::multiButtonOn(int32_t index, bool stack)
{
    if (stack) {
        recordPressInList(index, 1);
    } else {
        // The release comes before the button is marked and loaded: it would otherwise find this
        // button "multi on" and release it as well, and it would replace the list to be played.
        releaseAllMultiOnPage(index, false);
        desk_.releaseAllOnPage(index);
        recordPressInList(index, 0);
    }
    desk_.setFace(index, frmSequenceShortcuts::Face::MultiOn);
    desk_.setButtonStatus(index, QStringLiteral("multi on"));
    desk_.buttonFaces->drawButtonFace(index, false, QString());
    try {
        loadMultiButton(index, QString());
    } catch (...) {
        // An unreadable file starts nothing: the button stays off.
        desk_.setFace(index, frmSequenceShortcuts::Face::MultiOff);
        desk_.setButtonStatus(index, QStringLiteral("multi off"));
        desk_.buttonFaces->drawButtonFace(index, false, QString());
        // Thrown on once the button is shown as off, so the caller learns that nothing was
        // started.
        throw;
    }
    executeMulti(1, true);
    desk_.refreshPageOnly();
}

void DeskMultiButtons::multiButtonOff(int32_t index)
{
    desk_.setFace(index, frmSequenceShortcuts::Face::MultiOff);
    desk_.setButtonStatus(index, QStringLiteral("multi off"));
    desk_.buttonFaces->drawButtonFace(index, false, QString());
    // Read again from the file, because multiCollection may hold another button's members by now.
    loadMultiButton(index, QString());
    executeMulti(1, false);
    desk_.refreshPageOnly();
}

} // namespace quill
