/*
 * Switches the control palette from page to page. Each tab handler lights its tab, names the
 * category to the palette and the preset buttons, and then has another part of the palette fill
 * the page. The plain preset tabs share openCategoryPage; Groups, M FX, RGB, Live and Matrix have
 * sequences of their own. flbPaleteHolder is shared between the pages and keeps its last folder
 * and pattern until a handler sets them again. resetCategoryButtons has to come before the tab is
 * coloured.
 */
#include "palettes/PaletteCategoryPage.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "layout/fixture.h"
#include "palettes/PaletteEffectPages.h"
#include "palettes/PaletteGroupsPage.h"
#include "palettes/PaletteMenus.h"
#include "palettes/PalettePresetButtons.h"
#include "palettes/PalettePresetPage.h"
#include "palettes/PaletteWheelStrip.h"
#include "palettes/PaletteWing.h"
#include "palettes/frmPalettes.h"
#include "palettes/model/PresetPageModel.h"
#include "palettes/model/clsPalettePreset.h"
#include "platform/ButtonPlus.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "show/Formontop.h"

#include <QDir>
#include <QFileInfo>

namespace quill {

PaletteCategoryPage::PaletteCategoryPage(frmPalettes &palette)
    : QObject(&palette)
    , w_(palette)
{
}

// The show's part of the path and folderText are joined as they are, so the separator between them
// must come from one of the two: "Tour" and "/Color" give Palettes/Tour/Color under the program
// folder.
QString PaletteCategoryPage::showPaletteFolder(const QString &folderText) const
{
    const QString show = libParsePath::getPathPart(desk().showFileName, 4);
    return paths::resolve(
        QDir(programFolder()).filePath(QStringLiteral("Palettes/") + show + paths::toNative(folderText)));
}

// Reads the folder with the Path and Pattern of this moment, so both have to be set first; the old
// entries are replaced, not added to.
void PaletteCategoryPage::FileList::refresh()
{
    entries = presetpage::presetFiles(Path, Pattern);
}

// The one tab that passes true for colorPage: if its page fails to open, the operator is offered
// default presets as well as new folders.
void PaletteCategoryPage::cmdColor_Click()
{
    openCategoryPage(w_.cmdColor, QStringLiteral("Color"), true);
}

void PaletteCategoryPage::cmdGobo_Click()
{
    openCategoryPage(w_.cmdGobo, QStringLiteral("Gobo"), false);
}

void PaletteCategoryPage::cmdShutter_Click()
{
    openCategoryPage(w_.cmdShutter, QStringLiteral("Shutter"), false);
}

void PaletteCategoryPage::cmdBeam_Click()
{
    openCategoryPage(w_.cmdBeam, QStringLiteral("Beam"), false);
}

void PaletteCategoryPage::cmdFunction_Click()
{
    openCategoryPage(w_.cmdFunction, QStringLiteral("Function"), false);
}

void PaletteCategoryPage::cmdRotation_Click()
{
    openCategoryPage(w_.cmdRotation, QStringLiteral("Rotation"), false);
}

void PaletteCategoryPage::cmdSpeed_Click()
{
    openCategoryPage(w_.cmdSpeed, QStringLiteral("Speed"), false);
}

void PaletteCategoryPage::cmdPosition_Click()
{
    openCategoryPage(w_.cmdPosition, QStringLiteral("Position"), false);
}

void PaletteCategoryPage::cmdMisc3_Click()
{
    openCategoryPage(w_.cmdMisc3, QStringLiteral("Misc3"), false);
}

// Opens a preset page for tab. The category is made active before the folder is looked at, so on
// failure the tab stays lit and the names stay set. colorPage picks the recovery: a message and
// new folders, or a question followed by folders, default presets and a second try. With mayAsk
// false a missing folder is not treated as an error.
void PaletteCategoryPage::openCategoryPage(
    ButtonPlus *tab, const QString &category, bool colorPage, bool mayAsk)
{
    w_.resetCategoryButtons();
    tab->setThemeColor(frmPalettes::kActiveTab);
    // The engine turns the category into the folder text that showPaletteFolder needs below, so
    // this call comes first.
    const QString folderText = w_.myPaletteCls().setFilenameToLoadPresets(category);
    w_.setPaletteCurrentlyActive(category);
    w_.presetButtons->activePageName = category;
    try {
        flbPaleteHolder.Path = showPaletteFolder(folderText);
        flbPaleteHolder.Pattern = QStringLiteral("*.USF");
        // Without a show there is no folder to hold presets: the page offers the create
        // button alone, and nothing is asked. Nor is anything asked while the desk starts:
        // a box then would hold the start-up until someone is at the desk.
        if (mayAsk && !desk().showFileName.isEmpty() && !QFileInfo(flbPaleteHolder.Path).isDir())
            throw DeskError(QStringLiteral("Path not found"));
        // The display number follows from the tab's own index: tabIndex 3 gives 19. A tab without
        // that property counts as 0 and gives 16.
        w_.wing->turnMidiDisplay(16 + tab->property("tabIndex").toInt());
        w_.presetPage->buildPresetPage();
        w_.fitPagePlane();
    } catch (const std::exception &e) {
        const QString description = describeError(e);
        // This branch makes the folders and stops; the page is not built again until its tab is
        // pressed once more.
        if (!colorPage) {
            showMessage(description + QStringLiteral("  Show file not Found, Regenerating Directories"));
            clsPalettePreset::makePalleteDirectories();
            return;
        }
        const DialogAnswer answer = dialogs().messageBox(
            description + QStringLiteral("  Show file not Found, Trying to Create Directories and Presets"),
            MsgButtons::OkCancel);
        // Default presets need a show to belong to, so without one even OK ends here.
        if (answer != DialogAnswer::Ok || desk().showFileName.isEmpty())
            return;
        clsPalettePreset::makePalleteDirectories();
        // Tries again only when the presets were generated. Should the second try fail too, the
        // question comes back, and Cancel ends the round.
        if (w_.menus->generateDefaultPresets())
            openCategoryPage(tab, category, colorPage);
    }
}

void PaletteCategoryPage::cmdGroups_Click()
{
    w_.myPaletteCls().setFilenameToLoadPresets(QStringLiteral("Groups"));
    w_.setPaletteCurrentlyActive(QStringLiteral("Groups"));
    w_.presetButtons->activePageName = QStringLiteral("Groups");
    // Without a folder text this is the show's palette folder itself, not a category's folder.
    // Pattern keeps what the page before set.
    flbPaleteHolder.Path = showPaletteFolder();
    w_.resetCategoryButtons();
    w_.cmdGroups->setThemeColor(frmPalettes::kActiveTab);
    w_.wing->turnMidiDisplay(24);
    w_.groupsPage->showGroupsPage();
    w_.wheelStrip->showWheelStrip(true);
    w_.fitPagePlane();
}

// The palette is disabled while the page is built, so it takes no clicks halfway through. A new
// early return in here would have to enable it again.
void PaletteCategoryPage::cmdMovements_Click()
{
    w_.setEnabled(false);
    w_.resetCategoryButtons();
    w_.cmdMovements->setThemeColor(frmPalettes::kActiveTab);
    w_.wing->turnMidiDisplay(25);
    // The shape offset boxes know the M FX page by exactly this name.
    w_.myPaletteCls().setFilenameToLoadPresets(QStringLiteral("ShapeShortCuts"));
    // This page goes by two names: "ShapeShortCuts" in the preset engine, "m-fx" in the palette
    // and the preset buttons. A test has to use the name that belongs to the object it asks.
    w_.setPaletteCurrentlyActive(QStringLiteral("m-fx"));
    w_.presetButtons->activePageName = QStringLiteral("m-fx");
    try {
        w_.clearPageControls();
        w_.effectPages->showMovementFxPage();
        // The wheels are set up for the category and tagged before the strip is shown with them.
        w_.wheelStrip->setupWheelsForCategory();
        w_.wheelStrip->updateWheelTags();
        w_.wheelStrip->showWheelStrip(true);
        w_.fitPagePlane();
    } catch (const std::exception &e) {
        showMessage(describeError(e) + QStringLiteral("  Show file not Found"));
    }
    // Stands after the catch, so the palette is enabled again whether the page was built or a
    // message was shown.
    w_.setEnabled(true);
}

// Runs like the M FX page, with the engine's name "RGBProfiles" beside the page name "rgb-fx", but
// shows the wheel strip without setting up its wheels or tags.
void PaletteCategoryPage::cmdRGB_Click()
{
    w_.setEnabled(false);
    w_.resetCategoryButtons();
    w_.cmdRGB->setThemeColor(frmPalettes::kActiveTab);
    w_.wing->turnMidiDisplay(26);
    w_.myPaletteCls().setFilenameToLoadPresets(QStringLiteral("RGBProfiles"));
    w_.setPaletteCurrentlyActive(QStringLiteral("rgb-fx"));
    w_.presetButtons->activePageName = QStringLiteral("rgb-fx");
    try {
        w_.clearPageControls();
        w_.effectPages->showRgbFxPage();
        w_.wheelStrip->showWheelStrip(true);
        w_.fitPagePlane();
    } catch (const std::exception &e) {
        showMessage(describeError(e) + QStringLiteral("  Show file not Found"));
    }
    w_.setEnabled(true);
}

// Sets no folder: flbPaleteHolder still points at the page before while the live playback buttons
// are shown. The wheel strip is switched off.
void PaletteCategoryPage::cmdMisc4_Click()
{
    w_.resetCategoryButtons();
    w_.myPaletteCls().setFilenameToLoadPresets(QStringLiteral("Live"));
    w_.setPaletteCurrentlyActive(QStringLiteral("Live"));
    w_.presetButtons->activePageName = QStringLiteral("Live");
    w_.wing->turnMidiDisplay(31);
    w_.cmdMisc4->setThemeColor(frmPalettes::kActiveTab);
    w_.presetPage->showLivePlaybackButtons();
    w_.wheelStrip->showWheelStrip(false);
    w_.fitPagePlane();
}

void PaletteCategoryPage::cmdMisc2_Click()
{
    // The Matrix page: the presets of the show's palette folder itself, without the wheel
    // strip, under the pixel-matrix window on the matrix the layout shows. The preset
    // engine keeps the category of the page before.
    w_.setPaletteCurrentlyActive(QStringLiteral("Matrix"));
    w_.presetButtons->activePageName = QStringLiteral("Matrix");
    w_.resetCategoryButtons();
    w_.cmdMisc2->setThemeColor(frmPalettes::kActiveTab);
    try {
        flbPaleteHolder.Path = showPaletteFolder();
        flbPaleteHolder.Pattern = QStringLiteral("*.USF");
        // A missing folder counts as an error only while a show is open. The throw skips the
        // display, the page and the matrix window, and the handler below makes the folders.
        if (!desk().showFileName.isEmpty() && !QFileInfo(flbPaleteHolder.Path).isDir())
            throw DeskError(QStringLiteral("Path not found"));
        w_.wing->turnMidiDisplay(29);
        w_.presetPage->buildPresetPage();
        w_.wheelStrip->showWheelStrip(false);
        w_.fitPagePlane();
        frmVeskoMatrix &matrix = frmVeskoMatrix::instance();
        // The matrix is picked from the current fixture layer before the window appears, so it
        // opens on that matrix.
        matrix.pickFirstMatrix(fixture::instance().currentFixtureLayer);
        matrix.show();
        Formontop::setFormOnTop(&matrix, Formontop::kTopmost);
    } catch (const std::exception &e) {
        showMessage(describeError(e) + QStringLiteral("  Show file not Found, Regenerating Directories"));
        clsPalettePreset::makePalleteDirectories();
    }
}

// Any button opens the tab's page; the right button then adds the tab menu on Misc2 and Misc3.
// Another tab returns early and leaves tabToRename as it was.
void PaletteCategoryPage::cmdMisc_MouseDown(ButtonPlus *tab, int button)
{
    if (tab == w_.cmdMisc2)
        cmdMisc2_Click();
    else if (tab == w_.cmdMisc3)
        cmdMisc3_Click();
    else if (tab == w_.cmdMisc4)
        cmdMisc4_Click();
    else
        return;
    // Stored before the menu pops up, so the tab's name is already in place while the menu is
    // open.
    tabToRename = tab->objectName();
    constexpr int kRightButton = 2;
    if (button == kRightButton && (tab == w_.cmdMisc2 || tab == w_.cmdMisc3))
        w_.popUpMenu(w_.menus->clkTabMenu);
}

} // namespace quill
