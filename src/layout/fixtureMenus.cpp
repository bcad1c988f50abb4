// The layout window's commands: its "Matrix" pop-up, the pictures again, the name
// labels' colour, moving fixtures to another view, the fixture details of an icon.
#include "layout/fixture.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/miscGlobalFunctions.h"
#include "effects/matrix/frmMatrixAddressing.h"
#include "fixtures/Light_Editor.h"
#include "fixtures/frmFixtureProperties.h"
#include "layout/FixtureGroups.h"
#include "layout/FixtureLayout.h"
#include "layout/FixtureRemoval.h"
#include "masters/frmTop.h"
#include "platform/DeskMonitors.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "programming/PanelFixtureCommands.h"
#include "programming/PanelLayoutWindow.h"
#include "programming/PanelMenus.h"
#include "show/Dialog.h"
#include "show/Formontop.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace quill {

namespace {
constexpr int32_t kSelectionColour = 255; // pure red marks a selected icon's name
constexpr int32_t kWhite = 16777215;

// The picture file of a profile, in the program folder's images folder.
QString profilePicturePath(const ClsFixture &profile)
{
    return paths::inProgramFolder(QStringLiteral("images\\") + profile.iconpath);
}
} // namespace

// popup() does not wait for a choice; the item chosen runs its own handler later.
void fixture::pctMatrix_MouseDown(int16_t button)
{
    if (button == 2)
        clkMatrix->popup(QCursor::pos());
}

void fixture::clkEditMatrix_Click()
{
    frmMatrixAddressing &w = frmMatrixAddressing::instance();
    // Set before the window shows, so it opens for the layer now in the layout.
    w.setMatrixName(currentFixtureLayer);
    w.show();
    Formontop::setFormOnTop(&w, Formontop::kTopmost);
}

void fixture::clkDeleteMatrixLayer_Click()
{
    Main &panel = Main::instance();
    // The click handler takes no argument, so the name travels in this field and has to be set
    // before the call.
    panel.matrixToDelete = currentFixtureLayer;
    panel.layoutWindow->ClkDeleteMatrix_Click();
    frmTop::instance().refreshCurrentLayer();
}

void fixture::creategroup_Click()
{
    layout::createGroup(desk(), *this);
}

// Takes the pictures in order of fixture number, leaving out the template at element 0. The first
// picture that fails ends the loop: icons before it have their new picture, those after it keep
// the old one.
void fixture::refreshIcons()
{
    DeskState &d = desk();
    try {
        for (int32_t i = 1; i < iconCount(); ++i) {
            const int slot = d.fixtureProfileSlot[i];
            // A fixture without a loaded profile has no picture to take.
            if (slot < 1 || slot > d.profileSlotCount())
                continue;
            // Thrown so that a failure ends in the handler below, with one message box instead of
            // one for each icon.
            if (!Flable[static_cast<size_t>(i)].setFixtureIcon(profilePicturePath(d.profile(slot))))
                throw DeskError(QStringLiteral("Invalid picture"));
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error showing new Icon:") + describeError(e));
    }
    // Also reached after a failure, so the pictures already taken are painted.
    update();
}

void fixture::changeTextBackground_Click()
{
    DeskState &d = desk();
    // Text that is no number reads as 0, so the dialog then starts from black.
    const int32_t current = fixtureTextBackColor.trimmed().toInt();
    const std::optional<int32_t> chosen = dialogs().chooseColor(current);
    // A cancelled dialog leaves the colour as it was.
    if (!chosen)
        return;
    const int32_t colour = *chosen;
    // Provisional: a refused colour is replaced by white at the end of the method.
    fixtureTextBackColor = QString::number(colour);
    // An accepted colour is stored in the ini file and given to the icons. A refused one does
    // neither: only the text in memory falls back to white.
    if (colour != kSelectionColour && colour != 0) {
        // Written behind, as every choice kept while the show runs.
        miscGlobalFunctions::writeIniStringBehind(iniFilePath(), QStringLiteral("Fixture Window"),
            QStringLiteral("BackColor"), fixtureTextBackColor);
        const int32_t last = std::min<int32_t>(d.fixtureCount, iconCount() - 1);
        for (int32_t i = 1; i <= last; ++i)
            Flable[static_cast<size_t>(i)].setBackcolor(static_cast<uint32_t>(colour));
        return;
    }
    // Only red is explained to the user; black is refused without a message.
    if (colour == kSelectionColour)
        showMessage(QStringLiteral("Sorry this is a reserved color"));
    fixtureTextBackColor = QString::number(kWhite);
}

// The text is kept as given, while the picture gets its number; text that is no number gives
// colour 0.
void fixture::setTextForeColor(const QString &colour)
{
    fixtureTextForeColor = colour;
    picture_.setNameColour(fromColourNumber(colour.trimmed().toInt()));
}

void fixture::changeTextColor_Click()
{
    const std::optional<int32_t> chosen = dialogs().chooseColor(fixtureTextForeColor.trimmed().toInt());
    if (!chosen)
        return;
    // Goes first, as the line written to the ini file is the text it stores. No colour is refused
    // here, unlike for the background.
    setTextForeColor(QString::number(*chosen));
    miscGlobalFunctions::writeIniStringBehind(
        iniFilePath(), QStringLiteral("Fixture Window"), QStringLiteral("ForeColor"), fixtureTextForeColor);
}

} // namespace quill

namespace quill::layout {

// Opens the dialog and returns without waiting for an answer. It needs a picked fixture, that is a
// profile slot above 0 and a start channel within 1 to channelCount, and does nothing otherwise.
void renamePickedFixture(DeskState &d)
{
    const int32_t start = d.currentFixtureStartChannel;
    if (d.currentFixtureProfileSlot <= 0 || start < 1 || start > d.channelCount)
        return;
    // The name is kept by start channel, not by fixture number.
    const QString oldName = std::as_const(d).channelFixtureLabel[start];
    dialogMode = oldName;
    // The old name and the channel are left in these globals before the dialog opens, since this
    // function has ended by the time the user answers.
    editedShortcutIndex = start;
    Dialog &dialog = Dialog::instance();
    dialog.Text1->setText(oldName);
    // With the whole name selected, the first key typed replaces it.
    dialog.Text1->selectAll();
    dialog.show();
    dialog.activateWindow();
    dialog.Text1->setFocus();
}

void editFixtureDefinition(DeskState &d)
{
    try {
        const int32_t n = d.currentFixtureNumber;
        // A number outside the patch gives slot 0, which the range test below turns into no
        // profile.
        const int slot = (n >= 1 && n <= d.fixtureCount) ? d.fixtureProfileSlot[n] : 0;
        // An empty slot gives the editor an empty profile.
        FixtureProfilePtr profile
            = (slot >= 1 && slot <= d.profileSlotCount()) ? d.fixtureProfiles[slot] : nullptr;
        // Covers both an invalid slot and a valid slot that holds no profile.
        if (!profile)
            profile = std::make_shared<ClsFixture>();
        Light_Editor &editor = Light_Editor::instance();
        editor.show();
        // The editor is handed the pointer held by the desk's slot, not a copy of the profile made
        // here.
        editor.loadClass25IntoMe(profile);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error in Edit Fixture: ") + describeError(e));
    }
}

// Builds the fixed part of the fixture menu. Object names are set on entries and submenus because
// later code looks them up by name: prepareFixturePopup finds "spotlightModeClick" and
// "clkChangeLayer" that way, so a rename has to be made in both places.
void addFixtureCommands(QMenu &popup, Main &panel)
{
    // Parented to the panel, as the panel's own entries are, so the user modes find them.
    auto entry = [&panel](QMenu &menu, const QString &name, const QString &caption,
                     void (PanelFixtureCommands::*handler)()) {
        auto *action = new QAction(caption, &panel);
        action->setObjectName(name);
        menu.addAction(action);
        // The menus are made while the panel is still being made, before its fixture
        // commands exist: the entry finds them when it is chosen.
        QObject::connect(action, &QAction::triggered, &panel,
            [handler] { (Main::instance().fixtureCommands->*handler)(); });
        // Returned so that a caller can go on setting it up, as the solo entry does with
        // setCheckable.
        return action;
    };
    auto submenu = [&popup](const QString &name, const QString &caption) {
        QMenu *menu = popup.addMenu(caption);
        menu->setObjectName(name);
        return menu;
    };
    // Checkable because prepareFixturePopup sets its mark from the state of the picked fixture.
    entry(popup, QStringLiteral("spotlightModeClick"), QStringLiteral("SOLO/Spotlight Mode"),
        &PanelFixtureCommands::spotlightModeClick_Click)
        ->setCheckable(true);
    QMenu *copy = submenu(QStringLiteral("clkCopy"), QStringLiteral("Copy"));
    entry(*copy, QStringLiteral("copyfixturescene"), QStringLiteral("Copy Fixture Scene"),
        &PanelFixtureCommands::copyfixturescene_Click);
    entry(*copy, QStringLiteral("copyfixturesequence"), QStringLiteral("Copy Fixture Sequence"),
        &PanelFixtureCommands::copyfixturesequence_Click);
    QMenu *paste = submenu(QStringLiteral("clkPaste"), QStringLiteral("Paste"));
    entry(*paste, QStringLiteral("pastefixturescene"), QStringLiteral("Paste Fixture Scene"),
        &PanelFixtureCommands::pastefixturescene_Click);
    // The doubled ampersand shows as one "&"; a single one would mark a shortcut key.
    entry(*paste, QStringLiteral("pastefixscenewopanandtilt"),
        QStringLiteral("Paste Fixture Scene w/o Pan&&Tilt"),
        &PanelFixtureCommands::pastefixscenewopanandtilt_Click);
    entry(*paste, QStringLiteral("pastefixturesequence"), QStringLiteral("Paste Fixture Sequence"),
        &PanelFixtureCommands::pastefixturesequence_Click);
    entry(*paste, QStringLiteral("pastefixseqwopanandtilt"),
        QStringLiteral("Paste Fixture Sequence w/o Pan/Tilt"),
        &PanelFixtureCommands::pastefixseqwopanandtilt_Click);
    entry(popup, QStringLiteral("renamefixture"), QStringLiteral("Rename Fixture"),
        &PanelFixtureCommands::renamefixture_Click);
    entry(popup, QStringLiteral("clkeditFixtureproperties"), QStringLiteral("View/Edit Start Channel"),
        &PanelFixtureCommands::clkeditFixtureproperties_Click);
    entry(popup, QStringLiteral("clkEditFixtureDefinition"), QStringLiteral("Edit Fixture Definition"),
        &PanelFixtureCommands::clkEditFixtureDefinition_Click);
    // Holds only the fixed "View 1" here, as item 0 with index 0. prepareFixturePopup keeps that
    // item and makes the others anew.
    QMenu *views = submenu(QStringLiteral("clkChangeLayer"), QStringLiteral("Change Fixture View/Layer"));
    QAction *first = views->addAction(QStringLiteral("View 1"));
    first->setObjectName(QStringLiteral("clkLayerList"));
    first->setProperty("index", 0);
    QObject::connect(
        first, &QAction::triggered, &panel, [&panel] { panel.layoutWindow->clkLayerList_Click(0); });
}

// Brings the menu up to date with the picked fixture and the views. Without a picked fixture it
// returns early and the marks and view items stay as they were.
void prepareFixturePopup(DeskState &d, Main::PanelMenus &menus, const fixture &window)
{
    QMenu &popup = *menus.editfixture;
    if (d.currentFixtureProfileSlot <= 0)
        return;
    // The solo mark: every channel of the fixture is in stand-alone mode.
    for (QAction *a : popup.actions())
        if (a->objectName() == u"spotlightModeClick")
            a->setChecked(fixtureInSpotlight(d));
    QMenu *views = popup.findChild<QMenu *>(QStringLiteral("clkChangeLayer"), Qt::FindDirectChildrenOnly);
    if (!views)
        return;
    // Items 1 and up are the layout's views as they are now.
    const QList<QAction *> items = views->actions();
    // Starts at 1 to keep the fixed "View 1". Deleting an action also takes it out of the menu;
    // the loop is not disturbed, as it walks a separate list.
    for (int i = 1; i < items.size(); ++i)
        delete items[i];
    const QString shown = window.currentFixtureLayer.trimmed();
    const int32_t n = d.currentFixtureNumber;
    // Tells whether the picked fixture stands on the shown view. With "Front" shown, the "Front"
    // item is ticked for a fixture whose view is "Front", and no item is ticked for a fixture of
    // another view.
    const bool onShownView = shown.isEmpty() || shown == u"View 1"
        || (n >= 1 && n <= d.fixtureCount && std::as_const(d).fixtureView[n].trimmed() == shown);
    const int32_t lastView = std::min<int32_t>(d.channelCount, d.fixtureSlotName.upper());
    for (int32_t j = 1; j <= lastView; ++j) {
        // Unnamed slots get no item, so the menu position and the slot number can differ: names in
        // slots 1 and 4 make items 1 and 2 with the indexes 1 and 4.
        if (std::as_const(d).fixtureSlotName[j].isEmpty())
            continue;
        QAction *item = views->addAction(std::as_const(d).fixtureSlotName[j]);
        item->setObjectName(QStringLiteral("clkLayerList"));
        item->setProperty("index", j);
        item->setCheckable(true);
        item->setChecked(onShownView && std::as_const(d).fixtureSlotName[j] == shown);
        // The slot number is captured by value, because the item is chosen long after this loop
        // has ended.
        const auto index = static_cast<int16_t>(j);
        QObject::connect(item, &QAction::triggered, &popup,
            [index] { Main::instance().layoutWindow->clkLayerList_Click(index); });
    }
}

// True only when the whole fixture is in the mode: with start channel 10 and 5 channels used, 10
// to 14 must all be set, and one clear channel gives false. A missing profile, or a range that
// leaves the desk's channels, gives false as well.
bool fixtureInSpotlight(const DeskState &d)
{
    const int slot = d.currentFixtureProfileSlot;
    if (slot < 1 || slot >= static_cast<int>(d.fixtureProfiles.size()) || !d.fixtureProfiles[slot])
        return false;
    const int32_t start = d.currentFixtureStartChannel;
    const int32_t used = d.fixtureProfiles[slot]->ChannelsUsed;
    if (used < 1 || start < 1 || start + used - 1 > d.channelCount)
        return false;
    for (int32_t c = start; c < start + used; ++c)
        if (!d.spotlightChannel[c])
            return false;
    return true;
}

// Returns the new state, and false also when there is no profile to work on. A fixture that is
// partly in the mode goes wholly into it first: with channels 10 to 12 of 10 to 14 set, the first
// call sets all five and the next clears them.
bool toggleSpotlight(DeskState &d)
{
    const int slot = d.currentFixtureProfileSlot;
    if (slot < 1 || slot >= static_cast<int>(d.fixtureProfiles.size()) || !d.fixtureProfiles[slot])
        return false;
    // Out of stand-alone mode when the whole fixture is in it, else all of it into it.
    const bool on = !fixtureInSpotlight(d);
    const int32_t start = d.currentFixtureStartChannel;
    const int32_t last = std::min<int32_t>(start + d.fixtureProfiles[slot]->ChannelsUsed - 1, d.channelCount);
    for (int32_t c = std::max<int32_t>(start, 1); c <= last; ++c) {
        // Both flags get the same value, so they agree for the channels of this fixture.
        d.loneChannel[c] = on;
        d.spotlightChannel[c] = on;
    }
    return on;
}

// Fills the dialog's fields, shows it, moves it beside the layout and lets it display the fields
// last. The name is looked up by the current start channel and the rest by the current fixture
// number, so both must describe the same fixture.
void showFixtureDetails(DeskState &d, fixture &window)
{
    const int32_t n = d.currentFixtureNumber;
    if (n < 1 || n > d.fixtureCount)
        return;
    frmFixtureProperties &details = frmFixtureProperties::instance();
    const int32_t start = d.currentFixtureStartChannel;
    details.myFixtureName = QStringLiteral("Fixture Name: ")
        + ((start >= 1 && start <= d.channelCount) ? std::as_const(d).channelFixtureLabel[start] : QString());
    const int slot = d.fixtureProfileSlot[n];
    // Without a loaded profile the dialog gets an empty profile name and 0 channels.
    const bool hasProfile = slot >= 1 && slot <= d.profileSlotCount();
    details.myFixtureProfileClass
        = QStringLiteral("Profile Definition: ") + (hasProfile ? d.profile(slot).Name : QString());
    details.myFixtureNumber = n;
    details.myStartChannel = d.fixtureStartChannel[n];
    details.myChannelUsed = QString::number(hasProfile ? d.profile(slot).ChannelsUsed : 0);
    // Its top level with the icon, its right edge at the layout's left edge; the dialog is a
    // window of its own, so the place is the screen's. It stays on the screen, whole.
    // Shown first: only a shown window knows the size of its frame.
    details.show();
    // The icon array may be shorter than the patch; the dialog then stays where it opened.
    if (n < window.iconCount()) {
        const QPoint layoutCorner = window.mapToGlobal(QPoint(0, 0));
        // A layout whose left edge is at 960 and a dialog 400 pixels wide give x = 560; at 300 the
        // result would be -100, which the clamping below brings back onto the screen.
        QPoint place(layoutCorner.x() - details.frameGeometry().width(),
            layoutCorner.y() + twips::toPixelsTruncated(window.Flable[static_cast<size_t>(n)].Top));
        const QRect room = workAreaOfMonitorUnder(window.frameGeometry());
        const QSize outer = details.frameGeometry().size();
        // std::clamp needs a lower bound that is not above the upper one. The inner max ensures
        // that for a dialog wider than the work area, which then starts at its left edge.
        place.setX(std::clamp(place.x(), room.left(), std::max(room.left(), room.right() - outer.width())));
        place.setY(std::clamp(place.y(), room.top(), std::max(room.top(), room.bottom() - outer.height())));
        details.move(place);
    }
    details.showDetails();
}

// Gives the selected fixtures the named view and returns whether one was moved. The layout is
// refreshed and placed again in either case.
bool moveSelectedFixturesToView(DeskState &d, fixture &window, const QString &view)
{
    bool isMatrix = false;
    for (int32_t i = 1; i <= d.fixtureCount; ++i) {
        // A name that some fixture carries as its layer counts as a matrix, and ordinary icons
        // cannot be moved there.
        if (std::as_const(d).fixtureLayer[i] == view) {
            isMatrix = true;
            break;
        }
    }
    bool moved = false;
    const int32_t last = window.lastIconNumber();
    for (int32_t i = 1; i <= last; ++i) {
        if (!window.Flable[static_cast<size_t>(i)].isSelected())
            continue;
        if (isMatrix) {
            // Tested inside the loop, so the message appears once, and only when something is
            // selected. As the answer is the same for all fixtures, nothing has been moved by
            // then.
            showMessage(QStringLiteral("Cannot Place on Matrix View"));
            break;
        }
        d.fixtureView[i] = view;
        moved = true;
    }
    // The views are part of the show: a move must not be lost at close.
    if (moved)
        d.showChanged = true;
    frmTop::instance().refreshCurrentLayer();
    // With "View 1" shown no view button is lit; the shown view is placed again anyway so
    // the moved icons leave it or join it.
    window.setFixturePosition();
    return moved;
}

// Returns true only when the fixtures were removed: no cells, a patch of fewer than two fixtures
// or an answer other than Yes leave the patch as it is.
bool removeMatrix(DeskState &d, fixture &window, const QString &matrixName)
{
    // Gathered before the question is asked, so a name without cells brings up no dialog. The
    // numbers are in rising order.
    std::vector<int32_t> cells;
    for (int32_t i = 1; i <= d.fixtureCount; ++i)
        if (std::as_const(d).fixtureLayer[i] == matrixName
            && std::as_const(d).fixtureMatrixFlag[i] == u"YesMatrix")
            cells.push_back(i);
    if (cells.empty())
        return false;
    if (d.fixtureCount < 2) {
        showMessage(QStringLiteral("Cannot Remove Last Fixture, Use 'Create new Show/Configuration"));
        return false;
    }
    if (dialogs().messageBox(
            QStringLiteral("ARE YOU SURE YOU WANT TO REMOVE CURRENT MATRIX: ") + matrixName.trimmed(),
            MsgButtons::YesNo)
        != DialogAnswer::Yes)
        return false;
    // The list is moved away and must not be used after this line.
    removeFixturesAndRebuild(d, window, std::move(cells));
    const QString name = matrixName.trimmed();
    // The count is read afresh, as the removal changed the patch. This pass compares trimmed names
    // and ignores the matrix flag, so it also frees a fixture whose layer reads "Wall " when
    // "Wall" was removed, or one that carried the layer without being a cell.
    for (int32_t i = 1; i <= d.fixtureCount; ++i) {
        if (std::as_const(d).fixtureLayer[i].trimmed() == name) {
            d.fixtureMatrixFlag[i].clear();
            d.fixtureLayer[i].clear();
            d.fixtureMatrixX[i] = 0;
            d.fixtureMatrixY[i] = 0;
        }
    }
    return true;
}

} // namespace quill::layout
