#pragma once

#include "desk/model/ButtonCommands.h"

#include <QString>
#include <cstdint>

class QAction;
class QPushButton;

namespace quill {

class frmSequenceShortcuts;

// The button menu (a right click on a desk button) and its commands on the button clicked
// last, the page tabs' binding commands, and the page button mode with its reset.
class DeskButtonMenu {
public:
    explicit DeskButtonMenu(frmSequenceShortcuts &desk);

    // The page button mode of the page's settings ("Default", "Release", "Stack").
    void loadPageButtonMode();
    // The file work of the commands on the current show's folder.
    ButtonCommands buttonCommands() const;
    // The button menu clkMenu, in its order; it is set for the button clicked last
    // (lastButtonName, lastButtonIndex) each time it opens.
    QAction *clkMoveShortcutPage = nullptr;
    QAction *clkMoveButton = nullptr;
    QAction *cmdEditButton = nullptr;
    QAction *clkAdjustFadeInFadeOut = nullptr;
    QAction *clkKeyboardShortcuts = nullptr;
    QAction *clkAssignMidiNote = nullptr;
    QAction *clkRenameShortcut = nullptr;
    QAction *clkDeleteShortcut = nullptr;
    QAction *clkViewPresetData = nullptr;
    QAction *clkRefreshButtonSequecne = nullptr;
    QAction *clkSetTimer = nullptr;
    QAction *clkBumpOption = nullptr;
    void clkMoveShortcutPage_Click();
    void clkMoveButton_Click();
    void cmdEditButton_Click();
    void clkAdjustFadeInFadeOut_Click();
    void clkKeyboardShortcuts_Click();
    void clkAssignMidiNote_Click();
    void clkRenameShortcut_Click();
    void clkDeleteShortcut_Click();
    void clkViewPresetData_Click();
    void clkRefreshButtonSequecne_Click();
    void clkSetTimer_Click();
    void clkBumpOption_Click();
    void clkAssignKeyboardShortcutPage_Click();
    void clkAssignMidiShortcutForPage_Click();
    // What the assignment dialog is opened with: the button (empty for a page), the page,
    // its binding now, "keyboard" or "midi", and the trigger mode stored for it.
    struct AssignmentRequest {
        QString theShortcutName;
        QString theCurrentPage;
        QString theCurrentShortcut;
        QString theMyMode;
        QString latch;
    };
    AssignmentRequest assignmentRequest;
    // Opens the assignment dialog afresh for the request (the group submasters' MIDI menu
    // too).
    void openAssignment(const AssignmentRequest &request, const QString &command);
    // The new-button place at the bottom right of the desk, 1200 twips in from its edges:
    // where a copy or a new button is stored on its page.
    ButtonCommands::Place newButtonPlace() const;
    // After a copy, which stored it in the new-button place: the target page is shown with
    // it, then the active page again.
    void placeCopiedButton(const QString &targetPage, const QString &targetName);
    // The key binding of a button on the current page, both ways (or, given a key, of the
    // button bound to it).
    void deleteKeyboardShortcut(const QString &name);
    void renameButtonAssignment(
        const QString &oldName, const QString &newName, const QString &assignment, const QString &page);
    void renamePageAssignment(const QString &oldPage, const QString &newPage, const QString &assignment);
    void deletePagePosition(const QString &name);
    void deleteMultiMembers(const QString &mulPath);
    // The page button mode: the hidden desk button and the top bar's cmdButtonMode run
    // cmdLockorStack_Click, Default -> Release -> Stack -> Default, stored at once.
    QPushButton *cmdLockorStack = nullptr;
    void cmdLockorStack_Click();
    void savePageButtonMode();
    // Reset Page (the top bar's cmdResetPage): after the operator's OK the page's
    // pageSetting.ini goes, so its buttons fall back onto the grid and its groups, bump
    // flags and button mode are gone. The button files themselves are untouched.
    void cmdReset_Click();
    // Helpers of the edit and adjust commands: every pressed button of the page released, then the button
    // clicked; the hold timer stopped with its counters cleared.
    void pressForEditing(int32_t index);
    void stopHoldTimer();
    // The button menu's items and the mode button.
    void createButtonCommands();

private:
    void prepareButtonMenu();
    frmSequenceShortcuts &desk_;
};

} // namespace quill
