// The desk's button menu and its commands, the binding entries of the button and page
// menus, the "Bump Button" flag, the page button mode and the control wing's page keys.
// The file work is ButtonCommands'; here the questions are asked and the desk shown again.
#include "desk/DeskButtonMenu.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/IniWriteBehind.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "desk/DeskButton.h"
#include "desk/DeskWebRemote.h"
#include "desk/frmAddTimer.h"
#include "desk/frmAssignKeyboardShortcut.h"
#include "desk/frmSequencePageOptions.h"

#include "desk/frmSequenceShortcuts.h"
#include "desk/model/ButtonCommands.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageSettings.h"
#include "desk/model/ShortcutBindings.h"
#include "desk/sequenceProperties.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "palettes/frmShowPresetData.h"
#include "platform/model/DialogService.h"
#include "platform/model/Trash.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/Formontop.h"
#include "show/UserModes.h"
#include "show/WindowRegistry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace quill {
namespace {

const QString kRenamePromptSequence = QStringLiteral("Please Enter New Name For Sequence Button");
const QString kRenamePromptAutoPilot = QStringLiteral("Please Enter New Name For Auto Pilot Button");
const QString kRenamePromptMulti = QStringLiteral("Please Enter New Name For Multi Sequence Button");
const QString kRenamePromptTimeline = QStringLiteral("Please Enter New Name For Timeline Schedule Button");
const QString kNoPresets = QStringLiteral(" No Presets Embedded Into This Sequence Button ");

// The top bar when it has been made. It makes the desk while it is made itself, so the
// desk only looks for it and never makes it.
frmTop *existingTopBar()
{
    for (QWidget *w : windowsNamed(QStringLiteral("frmTop")))
        if (auto *top = qobject_cast<frmTop *>(w))
            return top;
    return nullptr;
}

// Places a window (hosted in the main window or on its own) with its top-left corner at a
// point of the screen.
void placeAt(QWidget *window, QPoint global)
{
    QWidget *frame = window;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
        frame = sub;
    if (QWidget *parent = frame->parentWidget())
        frame->move(parent->mapFromGlobal(global));
    else
        frame->move(global);
}

} // namespace

bool frmSequenceShortcuts::controlWingEnabled()
{
    const frmTop *top = existingTopBar();
    return top && top->QuillmoraControlWing;
}

DeskButtonMenu::DeskButtonMenu(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

ButtonCommands DeskButtonMenu::buttonCommands() const
{
    return ButtonCommands(desk().currentShowName, trash());
}

void DeskButtonMenu::createButtonCommands()
{
    const auto item = [this](QAction *&action, const char *name, const QString &caption,
                          void (DeskButtonMenu::*handler)()) {
        action = desk_.clkMenu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        QObject::connect(action, &QAction::triggered, &desk_, [this, handler] { (this->*handler)(); });
    };
    item(clkMoveShortcutPage, "clkMoveShortcutPage", QStringLiteral("Move/Copy Button "),
        &DeskButtonMenu::clkMoveShortcutPage_Click);
    item(clkMoveButton, "clkMoveButton", QStringLiteral("Move Button Position"),
        &DeskButtonMenu::clkMoveButton_Click);
    item(cmdEditButton, "cmdEditButton", QStringLiteral("Edit Button Sequence on Playback"),
        &DeskButtonMenu::cmdEditButton_Click);
    item(clkAdjustFadeInFadeOut, "clkAdjustFadeInFadeOut",
        QStringLiteral("Adjust Fade In and Fade Out Times"), &DeskButtonMenu::clkAdjustFadeInFadeOut_Click);
    item(clkKeyboardShortcuts, "clkKeyboardShortcuts", QStringLiteral("Assign/Delete  Keyboard Shortcut"),
        &DeskButtonMenu::clkKeyboardShortcuts_Click);
    item(clkAssignMidiNote, "clkAssignMidiNote", QStringLiteral("Assign/Delete Midi Note."),
        &DeskButtonMenu::clkAssignMidiNote_Click);
    item(clkRenameShortcut, "clkRenameShortcut", QStringLiteral("Rename Button"),
        &DeskButtonMenu::clkRenameShortcut_Click);
    item(clkDeleteShortcut, "clkDeleteShortcut", QStringLiteral("Delete Button"),
        &DeskButtonMenu::clkDeleteShortcut_Click);
    item(clkViewPresetData, "clkViewPresetData", QStringLiteral("Show Embedded Preset Data"),
        &DeskButtonMenu::clkViewPresetData_Click);
    item(clkRefreshButtonSequecne, "clkRefreshButtonSequecne", QStringLiteral("Refresh This Button Sequence"),
        &DeskButtonMenu::clkRefreshButtonSequecne_Click);
    item(clkSetTimer, "clkSetTimer", QStringLiteral("Set To Timer"), &DeskButtonMenu::clkSetTimer_Click);
    item(clkBumpOption, "clkBumpOption", QStringLiteral("Bump Button"), &DeskButtonMenu::clkBumpOption_Click);
    clkBumpOption->setCheckable(true);
    // The menu is set for the button clicked last each time it opens.
    QObject::connect(desk_.clkMenu, &QMenu::aboutToShow, &desk_, [this] { prepareButtonMenu(); });

    desk_.pageTabs->clkAssignKeyboardShortcutPage->setObjectName(
        QStringLiteral("clkAssignKeyboardShortcutPage"));
    desk_.pageTabs->clkAssignMidiShortcutForPage->setObjectName(
        QStringLiteral("clkAssignMidiShortcutForPage"));
    QObject::connect(desk_.pageTabs->clkAssignKeyboardShortcutPage, &QAction::triggered, &desk_,
        [this] { clkAssignKeyboardShortcutPage_Click(); });
    QObject::connect(desk_.pageTabs->clkAssignMidiShortcutForPage, &QAction::triggered, &desk_,
        [this] { clkAssignMidiShortcutForPage_Click(); });

    // The desk's own mode button stays hidden in this layout; the top bar's runs the same
    // command and shows the mode.
    cmdLockorStack = new QPushButton(QStringLiteral("Default Mode"), &desk_);
    cmdLockorStack->setObjectName(QStringLiteral("cmdLockorStack"));
    cmdLockorStack->hide();
    QObject::connect(cmdLockorStack, &QPushButton::clicked, &desk_, [this] { cmdLockorStack_Click(); });
    userModes::applyTo(&desk_);
}

void DeskButtonMenu::prepareButtonMenu()
{
    const QString state = desk_.lastButtonIndex > 0 ? desk_.buttonState(desk_.lastButtonIndex) : QString();
    const bool sequence = state == u"on" || state == u"off";
    const bool multi = state == u"multi on" || state == u"multi off";
    cmdEditButton->setEnabled(sequence || multi);
    cmdEditButton->setText(
        multi ? QStringLiteral("Edit Multi Button") : QStringLiteral("Edit Button Sequence on Playback"));
    clkBumpOption->setEnabled(sequence);
    clkAssignMidiNote->setText(desk_.controlWingEnabled() ? QStringLiteral("Assign/Delete to Control Wing")
                                                          : QStringLiteral("Assign/Delete Midi Note."));
    clkBumpOption->setChecked(
        PageSettings::ofPage(desk().currentShowName, desk_.currentPage).isBump(desk_.lastButtonName));
}

// ---- Move/Copy Button ----

void DeskButtonMenu::clkMoveShortcutPage_Click()
{
    try {
        if (frmSequencePageOptions::isLoaded())
            frmSequencePageOptions::instance().close();
        auto &dialog = frmSequencePageOptions::instance();
        for (const QString &page : desk_.pages)
            dialog.AddPage(page);
        if (desk_.lastButtonIndex <= 0)
            return;
        dialog.txtSequenceName->setText(desk_.lastButtonName);
        dialog.currentPageName = desk_.currentPage;
        dialog.adjustSize();
        const QPointF at = desk_.buttonPlaces->shown(desk_.lastButtonIndex);
        const QPoint global = desk_.mapToGlobal(
            QPoint(twips::toPixelsTruncated(at.x()), twips::toPixelsTruncated(at.y()) + dialog.height()));
        placeAt(&dialog, global);
        dialog.show();
        dialog.raise();
    } catch (const NumericPageKeyError &) {
        showMessage(QStringLiteral("Error Moving Button, Page Name cannot be a numberical value."));
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Moving Button:") + describeError(e));
    }
}

ButtonCommands::Place DeskButtonMenu::newButtonPlace() const
{
    return {
        double(twips::fromPixels(desk_.height())) - 1200, double(twips::fromPixels(desk_.width())) - 1200};
}

void DeskButtonMenu::placeCopiedButton(const QString &targetPage, const QString &)
{
    desk_.pageTabs->pressPageButton(targetPage);
    desk_.webRemote->updateWebInterface();
    desk_.pressActivePageButton();
}

// ---- Move Button Position ----

void DeskButtonMenu::clkMoveButton_Click()
{
    desk_.buttonMoves->liftButton(desk_.lastButtonIndex);
}

// ---- Edit Button Sequence on Playback ----

void DeskButtonMenu::pressForEditing(int32_t index)
{
    // Every pressed button of the page goes, whatever its group, so that the playback the
    // operator edits holds this button's sequence alone.
    desk_.buttonPress->releaseAllOnPage(-1);
    desk_.buttonPress->cmdSequence_MouseUp(index, 1, 0, 0, 0);
}

void DeskButtonMenu::stopHoldTimer()
{
    desk_.buttonMoves->buttonTimer->stop();
    desk_.buttonMoves->holdTicks_ = 0;
    desk_.buttonMoves->heldButton_ = 0;
}

void DeskButtonMenu::cmdEditButton_Click()
{
    // The click below sets the last button anew; the command acts on the one it began with.
    const int32_t index = desk_.lastButtonIndex;
    const QString name = desk_.lastButtonName;
    const QString state = desk_.buttonState(index);
    if (state == u"off") {
        pressForEditing(index);
    } else if (state == u"on") {
        const int32_t playback = desk_.returnPlaybackForButton(name);
        if (playback > 0)
            desk().currentPlayback = playback;
    } else if (state == u"multi off") {
        desk_.buttonPress->cmdSequence_MouseUp(index, 1, 0, 0, 0);
        desk_.currentMultiEditing = name;
    } else if (state == u"multi on") {
        pressForEditing(index);
        desk_.currentMultiEditing = name;
    } else {
        return;
    }
    frmTop::instance().cmdProgramingMode_Click();
    stopHoldTimer();
    if (state == u"off" || state == u"on")
        Main::instance().selectCurrentChaserActiveFixtures();
}

// ---- Adjust Fade In and Fade Out Times ----

void DeskButtonMenu::clkAdjustFadeInFadeOut_Click()
{
    const int32_t index = desk_.lastButtonIndex;
    if (index <= 0 || index >= int32_t(desk_.cmdSequence.size()))
        return;
    const QString state = desk_.buttonState(index);
    if (state == u"off") {
        pressForEditing(index);
        stopHoldTimer();
    } else if (state == u"on") {
        const int32_t playback = desk_.returnPlaybackForButton(desk_.lastButtonName);
        if (playback > 0)
            desk().currentPlayback = playback;
        stopHoldTimer();
    }
    // The dialog opens at the button's lower right corner, cut down to its fade times.
    const DeskButton *b = desk_.cmdSequence[size_t(index)];
    sequenceProperties::instance().showForFadeChange(b->mapToGlobal(QPoint(b->width(), b->height())));
}

// ---- the assignment entries ----

void DeskButtonMenu::openAssignment(const AssignmentRequest &request, const QString &)
{
    try {
        assignmentRequest = request;
        // Closed first, so the dialog starts afresh for what was clicked.
        delete frmAssignKeyboardShortcut::loaded();
        frmAssignKeyboardShortcut &dialog = frmAssignKeyboardShortcut::instance();
        dialog.setParamaters(request.theShortcutName, request.theCurrentPage, request.theCurrentShortcut,
            request.theMyMode, request.latch);
        Formontop::setFormOnTop(&dialog, Formontop::kTopmost);
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
        dialog.setFocus();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Keyboard Shortcut:") + describeError(e));
    }
}

void DeskButtonMenu::clkKeyboardShortcuts_Click()
{
    const ButtonCommands commands = buttonCommands();
    AssignmentRequest r;
    r.theShortcutName = desk_.lastButtonName;
    r.theCurrentPage = desk_.currentPage;
    r.theCurrentShortcut
        = shortcutBindings::keyboardBinding(desk().currentShowName, desk_.currentPage, desk_.lastButtonName);
    r.theMyMode = QStringLiteral("keyboard");
    r.latch = commands.keyboardTrigger(r.theCurrentShortcut, desk_.lastButtonName);
    openAssignment(r, clkKeyboardShortcuts->text());
}

void DeskButtonMenu::clkAssignMidiNote_Click()
{
    const ButtonCommands commands = buttonCommands();
    AssignmentRequest r;
    r.theShortcutName = desk_.lastButtonName;
    r.theCurrentPage = desk_.currentPage;
    r.theCurrentShortcut
        = shortcutBindings::midiBinding(desk().currentShowName, desk_.currentPage, desk_.lastButtonName);
    r.theMyMode = QStringLiteral("midi");
    r.latch = commands.midiTrigger(r.theCurrentShortcut, desk_.lastButtonName);
    openAssignment(r, clkAssignMidiNote->text());
}

void DeskButtonMenu::clkAssignKeyboardShortcutPage_Click()
{
    AssignmentRequest r;
    r.theCurrentPage = desk_.currentPage;
    r.theCurrentShortcut
        = shortcutBindings::keyboardBinding(desk().currentShowName, desk_.currentPage, desk_.currentPage);
    r.theMyMode = QStringLiteral("keyboard");
    openAssignment(r, desk_.pageTabs->clkAssignKeyboardShortcutPage->text());
}

void DeskButtonMenu::clkAssignMidiShortcutForPage_Click()
{
    AssignmentRequest r;
    r.theCurrentPage = desk_.currentPage;
    r.theCurrentShortcut
        = shortcutBindings::midiBinding(desk().currentShowName, desk_.currentPage, desk_.currentPage);
    r.theMyMode = QStringLiteral("midi");
    openAssignment(r, desk_.pageTabs->clkAssignMidiShortcutForPage->text());
}

void DeskButtonMenu::deleteKeyboardShortcut(const QString &name)
{
    try {
        shortcutBindings::deleteKeyboardShortcut(desk().currentShowName, desk_.currentPage, name);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error In Delete keyboard shortcut:") + describeError(e));
    }
}

void DeskButtonMenu::renameButtonAssignment(
    const QString &oldName, const QString &newName, const QString &assignment, const QString &page)
{
    shortcutBindings::renameButtonAssignment(
        desk().currentShowName, desk_.currentPage, oldName, newName, assignment, page);
}

void DeskButtonMenu::renamePageAssignment(
    const QString &oldPage, const QString &newPage, const QString &assignment)
{
    shortcutBindings::renamePageAssignment(desk().currentShowName, oldPage, newPage, assignment);
}

// ---- Rename Button ----

void DeskButtonMenu::clkRenameShortcut_Click()
{
    const QString oldName = desk_.lastButtonName;
    const QString page = desk_.currentPage;
    try {
        const ButtonCommands commands = buttonCommands();
        const ButtonKind kind = commands.kindOf(page, oldName);
        QString prompt;
        switch (kind) {
        case ButtonKind::Sequence:
            prompt = kRenamePromptSequence;
            break;
        case ButtonKind::AutoPilot:
            prompt = kRenamePromptAutoPilot;
            break;
        case ButtonKind::Multi:
            prompt = kRenamePromptMulti;
            break;
        case ButtonKind::Timeline:
            prompt = kRenamePromptTimeline;
            break;
        case ButtonKind::None:
            return;
        }
        const std::optional<QString> answer = dialogs().inputBox(prompt, QString(), oldName);
        if (!answer || answer->isEmpty() || *answer == oldName)
            return;
        const QString newName = *answer;
        // The files and every entry of the button move in one edit, or nothing does.
        const QString refused = commands.renameButton(page, oldName, newName);
        if (!refused.isEmpty())
            throw DeskError(refused);
        if (kind == ButtonKind::Sequence) {
            auto &manager = frmPlayBackManager::instance();
            int32_t playback = 0;
            const QString loaded = desk().currentShowName + QLatin1Char('\\') + page + QLatin1Char('\\')
                + oldName + QStringLiteral(".QSQ");
            if (manager.returnIfFilenameIsLoaded(loaded, playback)) {
                desk().currentPlayback = playback;
                manager.clearSequenceInChaser(static_cast<int16_t>(playback));
            }
        }
        desk_.webRemote->updateWebInterface();
        desk_.pressActivePageButton();
        desk_.groupsPane->regroupButtons();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Renaming Button:") + describeError(e));
    }
}

// ---- Delete Button ----

void DeskButtonMenu::clkDeleteShortcut_Click()
{
    const QString name = desk_.lastButtonName;
    const QString page = desk_.currentPage;
    try {
        const ButtonCommands commands = buttonCommands();
        const ButtonKind kind = commands.kindOf(page, name);
        // A button without a file of its own still has its entries taken away.
        bool remove = kind == ButtonKind::None;
        if (!remove) {
            QString question;
            switch (kind) {
            case ButtonKind::Sequence:
                question = QStringLiteral("Would you like to delete the copy of the shortcut on this page");
                break;
            case ButtonKind::Multi:
                question = QStringLiteral("Would you like delete the copy of this Multi Button on this page");
                break;
            default:
                question = QStringLiteral("Would you like delete the copy of the shortcut on this page");
                break;
            }
            remove = dialogs().messageBox(question, MsgButtons::YesNo) == DialogAnswer::Yes;
        }
        // The file and the button's entries on this page (bindings, place, timers) go in one
        // edit, or nothing does.
        QString error;
        if (remove && !commands.deleteButton(page, name, kind, &error))
            showMessage(error);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Deleting Button: ") + describeError(e));
    }
    desk_.webRemote->updateWebInterface();
    desk_.pressActivePageButton();
}

void DeskButtonMenu::deletePagePosition(const QString &name)
{
    PageSettings::ofPage(desk().currentShowName, desk_.currentPage).deleteButton(name);
}

void DeskButtonMenu::deleteMultiMembers(const QString &mulPath)
{
    buttonCommands().deleteMultiMembers(mulPath);
}

// ---- Show Embedded Preset Data, Refresh, Set To Timer ----

void DeskButtonMenu::clkViewPresetData_Click()
{
    auto &window = frmShowPresetData::instance();
    window.myFilename = desk().currentShowName + QLatin1Char('\\') + desk_.currentPage + QLatin1Char('\\')
        + desk_.lastButtonName;
    if (!window.updateGridData(true)) {
        showMessage(kNoPresets);
        return;
    }
    window.showWindow();
    if (desk_.lastButtonIndex > 0) {
        const QPointF at = desk_.buttonPlaces->shown(desk_.lastButtonIndex);
        int left = twips::toPixelsTruncated(at.x());
        const int frameWidth = window.frameGeometry().width();
        if (left + frameWidth > desk_.width())
            left = desk_.width() - frameWidth;
        placeAt(&window, desk_.mapToGlobal(QPoint(left, twips::toPixelsTruncated(at.y()))));
    }
}

void DeskButtonMenu::clkRefreshButtonSequecne_Click()
{
    frmPlayBackManager::instance().refreshPlaybackUsingSequence(desk_.lastButtonName);
}

void DeskButtonMenu::clkSetTimer_Click()
{
    try {
        if (desk_.lastButtonIndex <= 0 || desk_.lastButtonName.isEmpty())
            return;
        // One dialog at a time: the one still open for another button saves and goes first,
        // unless its time is taken, when it stays to be corrected.
        if (frmAddTimer::isLoaded()) {
            frmAddTimer &open = frmAddTimer::instance();
            if (!open.close())
                return;
        }
        frmAddTimer &dialog = frmAddTimer::instance();
        dialog.update(desk_.currentPage, desk_.lastButtonName);
        dialog.Form_Load();
        dialog.show();
        dialog.raise();
        dialog.activateWindow();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Set To Timer:") + describeError(e));
    }
}

// ---- Bump Button ----

void DeskButtonMenu::clkBumpOption_Click()
{
    // The action has toggled its check mark already.
    try {
        PageSettings::ofPage(desk().currentShowName, desk_.currentPage)
            .setBump(desk_.lastButtonName, clkBumpOption->isChecked());
    } catch (const std::exception &e) {
        // The file keeps the flag it had, and so does the check mark.
        clkBumpOption->setChecked(!clkBumpOption->isChecked());
        showMessage(QStringLiteral("Error in Bump Button: ") + describeError(e));
    }
}

// ---- page button mode ----

void DeskButtonMenu::cmdLockorStack_Click()
{
    desk_.pageButtonMode = ButtonCommands::nextPageButtonMode(desk_.pageButtonMode);
    savePageButtonMode();
    desk_.refreshCurrentPage();
}

void DeskButtonMenu::cmdReset_Click()
{
    if (desk_.currentPage.isEmpty())
        return;
    if (dialogs().messageBox(
            QStringLiteral("Are you sure you want to clean this page. This action will reset "
                           "all button positions and delete button groups."),
            MsgButtons::OkCancel)
        != DialogAnswer::Ok)
        return;
    QFile file(PageSettings::ofPage(desk().currentShowName, desk_.currentPage).path());
    // A level still pending lands first: the reset takes it away with the rest, and a file
    // that stays holds it, as if it had been written at once.
    flushPendingWrites(file.fileName());
    // A page that never had a settings file is clean already; it is shown again all the
    // same. A file that stays (read-only folder, say) is said, not passed over: the
    // operator would otherwise believe the page was reset.
    if (file.exists() && !file.remove()) {
        dialogs().messageBox(QStringLiteral("Reset Page: ") + file.errorString(), MsgButtons::Ok);
        return;
    }
    desk_.refreshCurrentPage();
}

void DeskButtonMenu::savePageButtonMode()
{
    cmdLockorStack->setText(desk_.pageButtonMode + QStringLiteral(" Mode"));
    try {
        PageSettings::ofPage(desk().currentShowName, desk_.currentPage).setButtonMode(desk_.pageButtonMode);
    } catch (const std::exception &e) {
        // The page is shown again from its file, with the mode it kept.
        showMessage(QStringLiteral("Error in Page Button Mode: ") + describeError(e));
    }
}

void DeskButtonMenu::loadPageButtonMode()
{
    const QString mode = PageSettings::ofPage(desk().currentShowName, desk_.currentPage).buttonMode();
    frmSequenceShortcuts::Face off;
    if (mode == u"Release")
        off = frmSequenceShortcuts::Face::OffRelease;
    else if (mode == u"Stack")
        off = frmSequenceShortcuts::Face::OffStack;
    else if (mode == u"Default")
        off = frmSequenceShortcuts::Face::Off;
    else
        return; // an unknown text leaves the mode, the captions and the face as they were
    desk_.pageButtonMode = mode;
    desk_.imgOff = off;
    const QString caption = mode + QStringLiteral(" Mode");
    if (cmdLockorStack)
        cmdLockorStack->setText(caption);
    if (frmTop *top = existingTopBar(); top && top->cmdButtonMode)
        top->cmdButtonMode->setText(caption);
}

// ---- the control wing's page keys ----

} // namespace quill
