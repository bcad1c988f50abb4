#pragma once

#include "desk/model/SequenceCollection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace quill {

class clsSequence;
class frmSequenceShortcuts;

// Multi and auto-pilot buttons on the desk: the lists the wizards build from the buttons
// pressed meanwhile, their files on the current page, and a multi button switched on and
// off: its members played on playbacks and released again.
class DeskMultiButtons {
public:
    explicit DeskMultiButtons(frmSequenceShortcuts &desk);

    // The members of the multi being saved, or of the multi button loaded last.
    SequenceCollection multiCollection;
    // The multi button whose members multiCollection holds after a load.
    QString currentMultiName;
    // The steps the Auto Pilot wizard collects from the buttons pressed meanwhile.
    SequenceCollection autoPilotCollection;
    // True while the Auto Pilot wizard collects steps: every button press is appended.
    bool collectingAutoPilot = false;
    // The lines of the list the wizards build: one per member or step, as the list was
    // last built or saved.
    QStringList stepListLines;
    // The interval a collected step gets, as the desk's auto-pilot unit buttons and boxes
    // hold it: the wizard mirrors its own onto them. The chosen unit is the button whose
    // theme colour is 255.
    int32_t autoPilotTimeColour = 255;
    int32_t autoPilotBeatsColour = 0;
    QString autoPilotTimeText = QStringLiteral("1"); // minutes
    QString autoPilotBeatsText = QStringLiteral("32"); // beats

    // The pressed buttons saved as a multi button of the current page under the name
    // (with ".MUL"); with nothing pressed the Multi wizard closes with a message. True
    // when the file was written.
    bool saveMultiButtonClicked(const QString &theNameSent);
    // multiCollection := the records of the desk's pressed buttons (the same records), in
    // order.
    void copyPressedToMultiCollection();
    void addToMultiCollection(const std::shared_ptr<clsSequence> &theSequence);
    void setMultiCollectionToNothing();
    // Writes multiCollection as the current page's file theName (with ".MUL"); hidden
    // True marks every record a hidden member. A failure is told and gives false.
    bool saveMultiButton(const QString &theName, bool isNewHiddenMultiType);
    // Writes autoPilotCollection as the current page's file theFilename (with ".QTO") and
    // reloads the page; overWrite false flashes the new-button area. False when it failed.
    bool saveAutoVIVEvudi(const QString &theFilename, bool overWrite);
    // multiCollection from a multi file: withName a full path (or theIndex 0 or less),
    // else button theIndex of the current page.
    void loadMultiButton(int32_t theIndex, const QString &withName);
    // True starts collecting steps afresh; false stops, keeping what was collected.
    void createNewAutoPilot(bool on);
    // While steps are collected, the pressed button becomes a step (stackFlag 0 releases
    // the page, 1 stacks) with the desk's present unit and interval. After "Insert Event"
    // the press goes into the auto-pilot list after its selected line instead.
    void recordPressInList(int32_t index, int32_t stackFlag);
    // Starts (turnOn) or stops the members now in multiCollection; index is not read.
    void executeMulti(int32_t index, bool turnOn);
    // Switches off the page's running multi buttons: all, or those of the calling
    // button's group (CallingIndex 0: those in no group).
    void releaseAllMultiOnPage(int32_t CallingIndex, bool all);
    // Every running multi button of the page off, then the page reloaded.
    void clearMultiCollection();
    // The "New Button Area" flashes for the button just made (the desk's last button).
    void setFlashButton();
    // The click on a multi button: on (stacked or after its group) or off.
    void multiButtonOn(int32_t index, bool stack);
    void multiButtonOff(int32_t index);

private:
    // The level of group g's dimmer on the shown page; 100 without one.
    int32_t multiMemberLevel(int32_t group) const;
    QString listFilePath(const QString &fileName) const;

    frmSequenceShortcuts &desk_;
};

} // namespace quill
