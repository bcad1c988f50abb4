// The pop-up menus of the control palette's pages and the commands behind them.
#include "palettes/PaletteMenus.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/IniWriteBehind.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "core/SafeFile.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/sequenceProperties.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "palettes/PaletteButton.h"
#include "palettes/PaletteCategoryPage.h"
#include "palettes/PaletteEffectPages.h"
#include "palettes/PaletteGroupsPage.h"
#include "palettes/PalettePresetButtons.h"
#include "palettes/PalettePresetPage.h"
#include "palettes/frmAddPreset.h"
#include "palettes/frmPalettes.h"
#include "palettes/frmShowPresetData.h"
#include "palettes/model/PalettePanel.h"
#include "palettes/model/PresetFile.h"
#include "platform/ButtonPlus.h"
#include "platform/NamedMenuItem.h"
#include "platform/Slider.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "show/Formontop.h"
#include "show/frmWorkingDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

namespace quill {
namespace {

// The dialog writes into the palette's category and reopens the page of its category.
frmAddPreset &addPresetDialog(frmPalettes &palette)
{
    // frmAddPreset is one shared instance, so the engine and the page opener are set again before
    // each use here. The opener holds a reference to the palette, which has to be alive whenever
    // the dialog calls it.
    frmAddPreset &dialog = frmAddPreset::instance();
    dialog.setPaletteEngine(&palette.myPaletteCls());
    dialog.setPageOpener([&palette](const QString &page) {
        // Page names are matched exactly, in lower case, and an unknown name opens nothing. Apart
        // from position they are the words clkAddPreset_Click passes as family, so keep the two
        // lists in step.
        if (page == u"position")
            palette.categoryPage->cmdPosition_Click();
        else if (page == u"color")
            palette.categoryPage->cmdColor_Click();
        else if (page == u"gobo")
            palette.categoryPage->cmdGobo_Click();
        else if (page == u"beam")
            palette.categoryPage->cmdBeam_Click();
        else if (page == u"rotation")
            palette.categoryPage->cmdRotation_Click();
        else if (page == u"shutter")
            palette.categoryPage->cmdShutter_Click();
        else if (page == u"function")
            palette.categoryPage->cmdFunction_Click();
    });
    return dialog;
}

} // namespace

// Builds the four menus and ties each entry to its command with this controller as receiver, so Qt
// drops the connections when the controller goes. The preset and group commands learn what was
// clicked from presetButtons, whose menuButtonIndex and menuPresetFile have to be set before an
// entry is chosen.
PaletteMenus::PaletteMenus(frmPalettes &palette)
    : QObject(&palette)
    , w_(palette)
{
    clkPresetMenuButton = new QMenu(QStringLiteral("Preset Menu Button"), &w_);
    clkPresetMenuButton->setObjectName(QStringLiteral("clkPresetMenuButton"));
    clkDeletePreset = addNamedItem(clkPresetMenuButton, "clkDeletePreset", QStringLiteral("Delete Preset"));
    clkPresetCurrentLook = addNamedItem(
        clkPresetMenuButton, "clkPresetCurrentLook", QStringLiteral("Re-Save Preset USING Current Look"));
    clkChangePresetrepresetation = addNamedItem(clkPresetMenuButton, "clkChangePresetrepresetation",
        QStringLiteral("Change/Edit  Preset Representation"));
    clkCreateButtonFromPreset = addNamedItem(
        clkPresetMenuButton, "clkCreateButtonFromPreset", QStringLiteral("Create Button From This Preset"));
    clkMovePresetPosition
        = addNamedItem(clkPresetMenuButton, "clkMovePresetPosition", QStringLiteral("Move Preset Position"));
    clkResetPresetPositions = addNamedItem(
        clkPresetMenuButton, "clkResetPresetPositions", QStringLiteral("Reset Preset Button Positions"));
    clkRegenPresets = addNamedItem(clkPresetMenuButton, "clkRegenPresets",
        QStringLiteral("Auto Regenerate All Presets from Fixture Profile Information"));
    clkPresetMenuButton->addSeparator();
    clkShowPresetDataList
        = addNamedItem(clkPresetMenuButton, "clkShowPresetDataList", QStringLiteral("Show Preset Data List"));
    clkShowPresetDataList->setCheckable(true);
    updateSequences = addNamedItem(clkPresetMenuButton, "updateSequences",
        QStringLiteral("Re-Create all assigned Sequences With updated Palete Preset information"));
    connect(clkDeletePreset, &QAction::triggered, this, &PaletteMenus::clkDeletePreset_Click);
    connect(clkPresetCurrentLook, &QAction::triggered, this, &PaletteMenus::clkPresetCurrentLook_Click);
    connect(clkChangePresetrepresetation, &QAction::triggered, this,
        &PaletteMenus::clkChangePresetrepresetation_Click);
    connect(
        clkCreateButtonFromPreset, &QAction::triggered, this, &PaletteMenus::clkCreateButtonFromPreset_Click);
    connect(clkMovePresetPosition, &QAction::triggered, this, &PaletteMenus::clkMovePresetPosition_Click);
    connect(clkResetPresetPositions, &QAction::triggered, this, &PaletteMenus::clkResetPresetPositions_Click);
    connect(clkRegenPresets, &QAction::triggered, this, &PaletteMenus::clkCreatePalettesFiles_Click);
    // The entry keeps its tick itself: the command reads it as it was before the choice.
    connect(clkShowPresetDataList, &QAction::triggered, this, [this] {
        // Qt flips a checkable action before it emits triggered. An unticked entry arrives here
        // ticked; this line unticks it, and the command then opens the window and ticks it.
        // setChecked does not emit triggered, so the lambda is not entered again.
        clkShowPresetDataList->setChecked(!clkShowPresetDataList->isChecked());
        clkShowPresetDataList_Click();
    });
    connect(updateSequences, &QAction::triggered, this, &PaletteMenus::updateSequences_Click);

    clkGroups = new QMenu(QStringLiteral("Groups Menu"), &w_);
    clkGroups->setObjectName(QStringLiteral("clkGroups"));
    clkDeleteGroup = addNamedItem(clkGroups, "clkDeleteGroup", QStringLiteral("Delete Group"));
    clkRenameGroup = addNamedItem(clkGroups, "clkRenameGroup", QStringLiteral("Rename Group"));
    clkCreateGroupFromSelectedFixtures = addNamedItem(clkGroups, "clkCreateGroupFromSelectedFixtures",
        QStringLiteral("Create Group From Selected Fixtures"));
    connect(clkDeleteGroup, &QAction::triggered, this, &PaletteMenus::clkDeleteGroup_Click);
    connect(clkRenameGroup, &QAction::triggered, this, &PaletteMenus::clkRenameGroup_Click);
    connect(clkCreateGroupFromSelectedFixtures, &QAction::triggered, this,
        &PaletteMenus::clkCreateGroupFromSelectedFixtures_Click);

    clkTabMenu = new QMenu(QStringLiteral("Tab Menu"), &w_);
    clkTabMenu->setObjectName(QStringLiteral("clkTabMenu"));
    clkRenameTab = addNamedItem(clkTabMenu, "clkRenameTab", QStringLiteral("Rename Tab"));
    connect(clkRenameTab, &QAction::triggered, this, &PaletteMenus::clkRenameTab_Click);

    clkFixtureList = new QMenu(QStringLiteral("FixturList"), &w_);
    clkFixtureList->setObjectName(QStringLiteral("clkFixtureList"));
    QAction *all = addNamedItem(clkFixtureList, "clkFixture", QStringLiteral("Fixture List"));
    connect(all, &QAction::triggered, this, [this] { clkFixture_Click(0); });
}

// While the operator's tab is still active this settles category, family and button count; then it
// switches to the Faders page and opens the dialog with the saved values. Anything that depends on
// the active tab has to be read before cmdUser_Click.
void PaletteMenus::clkAddPreset_Click()
{
    frmAddPreset &dialog = addPresetDialog(w_);
    dialog.unloadDialog();
    clsPalettePreset &engine = w_.myPaletteCls();
    bool panAndTilt = false;
    QString family;
    // The cmdMisc1 tab counts as Position too. Only this branch sets the category itself; in the
    // other, currentTypeName stays what it was, and family stays empty when none of the six tabs
    // is active.
    if (w_.tabActive(w_.cmdMisc1) || w_.tabActive(w_.cmdPosition)) {
        engine.currentTypeName = QStringLiteral("Position");
        panAndTilt = true;
        w_.categoryPage->cmdPosition_Click();
    } else {
        const std::pair<ButtonPlus *, const char *> families[]
            = {{w_.cmdColor, "color"}, {w_.cmdGobo, "gobo"}, {w_.cmdBeam, "beam"},
                {w_.cmdRotation, "rotation"}, {w_.cmdShutter, "shutter"}, {w_.cmdFunction, "function"}};
        for (const auto &[tab, mode] : families) {
            if (w_.tabActive(tab)) {
                family = QLatin1String(mode);
                break;
            }
        }
    }
    const int32_t count = w_.presetButtons->presetButtonCount();
    const QString category = engine.currentTypeName;
    // The look is set on the Faders page while the dialog is open; the preset still goes
    // to the category the operator came from.
    w_.cmdUser_Click();
    engine.currentTypeName = category;
    // Inside an MDI area the sub-window around the palette is the outer frame, so its lower edge
    // is measured; otherwise the palette's own. The edge is taken in global pixels and handed over
    // in twips.
    QWidget *frame = qobject_cast<QMdiSubWindow *>(w_.parentWidget()) ? w_.parentWidget() : &w_;
    const int bottom = twips::fromPixels(frame->mapToGlobal(QPoint(0, frame->height())).y());
    dialog.openAddPreset(category, panAndTilt, family, count, bottom);
}

void PaletteMenus::clkCreatePalettesFiles_Click()
{
    const DialogAnswer answer = dialogs().messageBox(
        QStringLiteral(
            " Press 'Yes' to DELETE All current presets And regenrate presets from curretly loaded "
            "Fixture Profiles. To ONLY REFRESH Current Presets Press 'No' "),
        MsgButtons::YesNoCancel, kProgramTitle);
    createPalletes(answer == DialogAnswer::Yes ? QStringLiteral("6")
            : answer == DialogAnswer::No       ? QStringLiteral("7")
                                               : QStringLiteral("2"));
}

// Takes the answer as digits, in step with clkCreatePalettesFiles_Click: 2 does nothing, 6 (Yes)
// regenerates with the flag set, and other values, such as 7 (No), regenerate with it unset. Text
// that is not a number becomes 0 and so regenerates as well.
void PaletteMenus::createPalletes(const QString &answer)
{
    const int value = answer.trimmed().toInt();
    if (value == 2)
        return;
    frmWorkingDialog &working = frmWorkingDialog::instance();
    working.showWorking(QStringLiteral("Working....... Please Wait"));
    Formontop::setFormOnTop(&working, Formontop::kTopmost);
    w_.categoryPage->flbPaleteHolder.Path.clear();
    w_.myPaletteCls().regenerateDefaultPresets(value == 6);
    // The operator ends on the Color page, whichever page was open before; the working window goes
    // only after that.
    w_.categoryPage->cmdColor_Click();
    working.unload();
}

bool PaletteMenus::generateDefaultPresets()
{
    clsPalettePreset &engine = w_.myPaletteCls();
    engine.addPropertiesToCollection();
    return engine.createPaletteFiles();
}

void PaletteMenus::clkDeletePreset_Click()
{
    // The tests below run in order and stop at the first that does not hold: the file exists, the
    // operator agrees, the move to the trash fails. A missing file or a refusal therefore passes
    // without a message.
    const QString file = paths::resolve(w_.presetButtons->menuPresetFile);
    // The trash keeps the file for the operator; the desk asks first, as the desktop's
    // delete would.
    if (QFileInfo(file).isFile()
        && dialogs().messageBox(QStringLiteral("Would you like to delete the Preset file?\n\n")
                   + QDir::toNativeSeparators(file),
               MsgButtons::OkCancel)
            == DialogAnswer::Ok
        && !miscGlobalFunctions::recycleFile(file, &w_, false))
        showMessage(QStringLiteral("The Preset file could not be moved to the trash: ")
            + QDir::toNativeSeparators(file));
    // The page is rebuilt on every path, after a refusal too. The Movements tab has a page builder
    // of its own.
    if (w_.tabActive(w_.cmdMovements))
        w_.effectPages->showMovementFxPage();
    else
        w_.presetPage->buildPresetPage();
}

// Fills the dialog for new presets with an existing name and marks it as a re-save through
// resavedPreset. Unlike clkChangePresetrepresetation_Click it does not run the preset, so the look
// on the desk stays the one to be saved.
void PaletteMenus::clkPresetCurrentLook_Click()
{
    frmAddPreset &dialog = addPresetDialog(w_);
    dialog.showDialog();
    const QString name = libParsePath::getPathPart(paths::toStored(w_.presetButtons->menuPresetFile), 4);
    dialog.txtPresetName->setText(name);
    dialog.txtDisplayRepresentation->setText(name);
    dialog.cmdCreatePreset->setText(QStringLiteral("Save Changes"));
    dialog.resavedPreset = name;
    QString preset = name;
    QStringList channels;
    w_.myPaletteCls().returnCheckBoxCollection(preset, channels);
    for (const QString &channel : channels)
        dialog.checkPresetChkIfFound(channel);
}

// Uses the same dialog as the re-save, but executePreset first brings up the preset's own look, so
// that saving again does not replace it with whatever was on the desk. The box to tick comes from
// the current category, not from the preset's channels.
void PaletteMenus::clkChangePresetrepresetation_Click()
{
    frmAddPreset &dialog = addPresetDialog(w_);
    dialog.showDialog();
    QString name = libParsePath::getPathPart(paths::toStored(w_.presetButtons->menuPresetFile), 4);
    dialog.txtPresetName->setText(name);
    dialog.txtDisplayRepresentation->setText(name);
    int32_t noOverride = -1;
    bool noWhiteAmber = false;
    w_.myPaletteCls().executePreset(name, noOverride, noWhiteAmber);
    dialog.cmdCreatePreset->setText(QStringLiteral("Save Changes"));
    dialog.resavedPreset = name;
    const QString category = w_.myPaletteCls().currentTypeName.trimmed().toLower();
    // The loop starts at 1, so entry 0 is not looked at. Captions are compared trimmed and in
    // lower case.
    for (size_t i = 1; i < dialog.chkPreset.size(); ++i)
        if (dialog.chkPreset[i]->text().trimmed().toLower() == category)
            dialog.chkPreset[i]->setChecked(true);
}

namespace {

// The first playback that holds nothing of the operator's: not running, no sequence loaded,
// no scene recorded, neither live nor altered. 0 when every playback holds something.
int32_t firstEmptyPlayback(const frmPlayBackManager &manager)
{
    // i is a position in the list, not a playback number. The two can differ, so the tests and the
    // result use p->number, and the first match in list order wins even if a later one has a lower
    // number.
    for (int32_t i = 1; i <= manager.DocumentCount; ++i) {
        const PlaybackSet::Entry *p = manager.playbackAt(i);
        if (!p || p->number <= 0)
            continue;
        const int32_t n = p->number;
        int32_t loadedIn = n;
        if (!manager.getChaserFlag(n) && manager.getMaxSteps(n) == 0
            && manager.getCurrentSequence(n, loadedIn).isEmpty() && manager.getPlaybackAlias(n) == u"No")
            return n;
    }
    return 0;
}

} // namespace

void PaletteMenus::clkCreateButtonFromPreset_Click()
{
    // The preset becomes the one look of a playback that holds nothing yet, which the save
    // dialog then names and puts on the desk's page. A playback with the operator's scenes
    // or a sequence is never cleared for it: with none empty, a new playback takes it.
    auto &manager = frmPlayBackManager::instance();
    int32_t playback = firstEmptyPlayback(manager);
    if (playback == 0) {
        // Numbers may have gaps, so the count is only a first guess. With a DocumentCount of 4 and
        // playbacks 1, 2, 5 and 6, the search starts at 5, finds 5 and 6 in use and settles on 7.
        playback = manager.DocumentCount + 1;
        while (playbackSet().withNumber(playback))
            ++playback;
        manager.clkAddPlaybackControl(playback, false, true, false);
        // Success is tested by looking the number up. The current playback has not been switched
        // yet, so leaving here keeps the operator's playback current.
        if (!playbackSet().withNumber(playback)) {
            showMessage(
                QStringLiteral("No playback could be opened for the new button: nothing was changed."));
            return;
        }
    }
    // The order matters: the playback becomes current first, so that the simulated left press
    // works on it; it is cleared before the press, and pressRecord comes after, when the preset's
    // look is there to record.
    desk().currentPlayback = playback;
    manager.clearSequenceInChaser(static_cast<int16_t>(playback));
    PageMouse left;
    left.button = 1;
    w_.presetButtons->imgProperty_MouseDown(w_.presetButtons->menuButtonIndex, left);
    manager.pressRecord(static_cast<int16_t>(playback), true);
    sequenceProperties::instance().showFor(desk().currentPlayback);
}

// Only arms the move: it remembers the button's index in movingPresetIndex and calls
// enablePresetButtons(false). No place changes here.
void PaletteMenus::clkMovePresetPosition_Click()
{
    w_.presetButtons->movingPresetIndex = w_.presetButtons->menuButtonIndex;
    w_.presetPage->enablePresetButtons(false);
}

void PaletteMenus::clkResetPresetPositions_Click()
{
    const QString file
        = presetpage::pageSettingsFile(programFolder(), desk().showFileName, w_.paletteCurrentlyActive);
    // A place let go a moment ago may still wait to be written: it lands first, so that it
    // is reset with the rest and cannot come back after the file has gone.
    flushPendingWrites(file);
    // Tested after the flush, because a first move that was still pending gets its file only then.
    // Without a file there is nothing to reset, and the operator is not asked.
    if (!QFileInfo(file).isFile())
        return;
    if (dialogs().messageBox(
            QStringLiteral("Are you sure you want to Reset the Preset Button Positions. This "
                           "action will reset all button positions."),
            MsgButtons::OkCancel)
        != DialogAnswer::Ok)
        return;
    QString why;
    if (!safefile::removeFile(file, &why)) {
        showMessage(QStringLiteral("The preset button positions could not be reset: ") + why);
        return;
    }
    w_.refreshButtons();
}

// A toggle that needs the tick as it was before the choice; the constructor's lambda sees to that.
// Any other caller must not flip the tick beforehand.
void PaletteMenus::clkShowPresetDataList_Click()
{
    if (clkShowPresetDataList->isChecked()) {
        clkShowPresetDataList->setChecked(false);
        if (frmShowPresetData::isLoaded())
            frmShowPresetData::instance().hide();
        return;
    }
    clkShowPresetDataList->setChecked(true);
    frmShowPresetData &grid = frmShowPresetData::instance();
    grid.showWindow();
    grid.dataChanged = true;
    grid.updateGridData(false);
}

void PaletteMenus::updateSequences_Click()
{
    palettePanel().clkRefreshSequences_Click();
}

// On the Groups page a button's index is the group number, so menuButtonIndex goes straight to the
// panel. The page is built again afterwards, or the deleted group's button would stay.
void PaletteMenus::clkDeleteGroup_Click()
{
    palettePanel().deleteAGroup(w_.presetButtons->menuButtonIndex);
    w_.groupsPage->showGroupsPage();
}

void PaletteMenus::clkRenameGroup_Click()
{
    palettePanel().renameAGroup(w_.presetButtons->menuButtonIndex);
    w_.groupsPage->showGroupsPage();
}

void PaletteMenus::clkCreateGroupFromSelectedFixtures_Click()
{
    fixture::instance().creategroup_Click();
    w_.categoryPage->cmdGroups_Click();
}

void PaletteMenus::clkRenameTab_Click()
{
    const std::optional<QString> answer = dialogs().inputBox(
        QStringLiteral("Please enter name for Current TAB"), QStringLiteral("Rename Tab"));
    // Cancel gives no value and an empty entry an empty one; both leave the caption and the stored
    // name as they are.
    if (!answer || answer->isEmpty())
        return;
    // tabToRename holds an object name, not a caption. The caption changes with each rename while
    // the object name stays, which is why it also serves as the key in the ini file.
    for (ButtonPlus *tab : w_.tabs_)
        if (tab->objectName() == w_.categoryPage->tabToRename)
            tab->setText(*answer);
    w_.layoutCategoryButtons();
    miscGlobalFunctions::writeIniString(presetpage::tabNamesFile(programFolder(), desk().showFileName),
        QStringLiteral("Presets"), w_.categoryPage->tabToRename, *answer);
}

// The layout's rows are deselected first, so the new choice replaces the old one instead of adding
// to it. The panel's index is one lower: entry 0, the one the menu offers, reaches listselect as
// -1.
void PaletteMenus::clkFixture_Click(int32_t index)
{
    FixtureList &list = FixtureList::instance();
    for (int row = 0; row < list.rowCount(); ++row)
        list.setRowSelected(row, false);
    palettePanel().listselect(true, index - 1);
}

} // namespace quill
