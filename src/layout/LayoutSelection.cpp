// The fixture layout's selection: the press, move and release of the mouse on the window,
// the selection queries other windows call, the control wing's stepping and the pop-ups the
// press opens.
#include "layout/LayoutSelection.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "desk/DeskKeyDispatch.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "layout/FixtureGroups.h"
#include "layout/FixtureLayout.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "masters/frmStrobe.h"
#include "palettes/frmPalettes.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "programming/PanelFixtureLayout.h"
#include "programming/PanelMenus.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quill {

namespace layout {

namespace {

// Carries a mouse gesture through three steps on the icons in Flable: the press picks icons and
// notes drag offsets, the move drags them or tracks a selection band, and the release stores
// dragged places in the desk state and refreshes the windows that depend on the selection. The
// icons hold the selection; list rows and the current-fixture fields are derived from it, except
// in listselect, where the rows lead. The steps share the band, hit and drag members, so moves and
// releases build on what the press set. Pop-ups go through one replaceable runner slot.
PopupMenuRunner &runnerSlot()
{
    // Empty until a runner is installed, which is what makes runPopupMenu fall back to the menu's
    // own exec.
    static PopupMenuRunner runner;
    return runner;
}

} // namespace

void setPopupMenuRunner(PopupMenuRunner runner)
{
    // Installing an empty runner brings the real menus back, as the slot is tested on every
    // pop-up.
    runnerSlot() = std::move(runner);
}

void runPopupMenu(QMenu &menu, const QPoint &globalPos)
{
    if (runnerSlot())
        runnerSlot()(menu, globalPos);
    else
        menu.exec(globalPos);
}

void openGroupsMenu(const QPoint &globalPos)
{
    Main &panel = Main::instance();
    // Built from the panel's group items each time, so a group made since shows.
    QMenu menu(QStringLiteral("Groups"), &panel);
    menu.setObjectName(QStringLiteral("groupselect"));
    // No group made yet: the menu holds its first item only.
    if (panel.selectgroup.empty())
        panel.fixtureLayout->createGroupMenuItem(0, QStringLiteral("Deselect All Groups "));
    // Item 0 is added even with an empty text; a later item without text is skipped. The menu does
    // not take ownership of actions added this way, so the panel's items outlive this local menu.
    for (size_t g = 0; g < panel.selectgroup.size(); ++g) {
        QAction *item = panel.selectgroup[g];
        if (g == 0 || !item->text().isEmpty())
            menu.addAction(item);
    }
    addGroupCommands(menu);
    runPopupMenu(menu, globalPos);
}

void listselect(bool fromListMouse, int32_t listIndex)
{
    if (!fromListMouse)
        return;
    DeskState &d = desk();
    fixture &window = fixture::instance();
    FixtureList &list = FixtureList::instance();
    // A press and release at the origin reuse the mouse path to drop the old selection. They come
    // before the row is selected, because the press rewrites the rows from the icons and would
    // undo it. The release is needed too: it ends the held state that the press began.
    window.Form_MouseDown(1, 0, 0, 0);
    window.Form_MouseUp(1, 0, 0, 0);
    if (listIndex >= 0)
        list.setRowSelected(listIndex, true);
    const uint32_t back = window.textBackColour();
    const int32_t last = window.lastIconNumber();
    // Row i - 1 belongs to icon i. The walk goes downwards, so the lowest-numbered match is set
    // last and stays current: with rows 2 and 4 selected, fixture 5 is picked first and then
    // fixture 3. A selected row whose text differs from the alias leaves its icon untouched.
    for (int32_t i = last; i >= 1; --i) {
        FixtureIcon &icon = window.Flable[static_cast<size_t>(i)];
        const int row = i - 1;
        if (!list.rowSelected(row)) {
            icon.isSelected(false);
            icon.setBackcolor(back);
            continue;
        }
        // Both sides trimmed: the rows show the alias as it is stored.
        if (std::as_const(d).fixtureAlias[i].trimmed() != list.rowText(row).trimmed())
            continue;
        d.currentFixtureProfileSlot = d.fixtureProfileSlot[i];
        d.currentFixtureNumber = i;
        d.currentFixtureStartChannel = d.fixtureStartChannel[i];
        icon.isSelected(true);
        icon.setBackcolor(kSelectedBackColour);
        if (list.findFixtureMode)
            Main::instance().highLightFixture(i, false);
    }
    frmPalettes::instance().refreshButtons();
}

} // namespace layout

namespace {

// Compared with fixtureMatrixFlag. A fixture carrying this text is not selected by a plain press
// of button 1, and its place is stored without scaling.
constexpr auto kMatrix = u"YesMatrix";

// The handlers work in twips relative to the window, while a menu opens at a screen pixel, so the
// point is converted first and mapped second.
QPoint globalPointOf(const fixture &window, float x, float y)
{
    return window.mapToGlobal(QPoint(twips::toPixelsTruncated(x), twips::toPixelsTruncated(y)));
}

// Sets the current-fixture context from fixture n.
void pickCurrentFixture(DeskState &d, int32_t n)
{
    d.currentFixtureProfileSlot = d.fixtureProfileSlot[n];
    d.currentFixtureStartChannel = d.fixtureStartChannel[n];
    d.currentFixtureNumber = n;
}

} // namespace

// Resets the gesture, updates the icon under the pointer, copies the icon states to the list rows
// and then drops the rest of the selection where nothing protects it. Button 2 opens the fixture
// menu on a selected icon and the Groups menu away from icons. With no fixtures patched nothing
// happens at all.
void fixture::Form_MouseDown(int button, int shift, float x, float y)
{
    DeskState &d = desk();
    try {
        if (d.fixtureCount == 0)
            return;
        // The tables are indexed by fixture number, which starts at 1: 12 fixtures need 13
        // entries, and entry 0 stays unused. The dragged flags are all reset, because the release
        // stores only places moved since this press.
        const size_t tableSize = static_cast<size_t>(d.fixtureCount) + 1;
        dragOffsetX.resize(tableSize, 0);
        dragOffsetY.resize(tableSize, 0);
        iconDragged.assign(tableSize, false);
        frmPalettes::instance().releaseAllHighlight(0);
        holdTicks = 0;
        mouseHeld = true;
        // The drag counts the mirror's ticks: a sleeping mirror ticks again.
        Simulation_timer.wake();
        clickedFixture = 0;
        bandArmed = true;
        FixtureList &list = FixtureList::instance();
        const uint32_t back = textBackColour();

        if (button == 1 || button == 2) {
            const int32_t hit = iconAtPoint(x, y);
            if (hit == 0) {
                // Ends the protection of an earlier band selection, so the clearing loop further
                // down can drop it.
                bandSelectionHeld = false;
                iconHit = false;
            } else {
                FixtureIcon &icon = Flable[static_cast<size_t>(hit)];
                // Button 2 always selects. Button 1 selects an unselected icon unless it is a
                // matrix cell, and takes a selected one out when a modifier is held. A plain press
                // on a selected icon matches no branch, so it stays selected and can be dragged.
                if (button == 2) {
                    icon.isSelected(true);
                    icon.setBackcolor(layout::kSelectedBackColour);
                } else if (!icon.isSelected() && std::as_const(d).fixtureMatrixFlag[hit] != kMatrix) {
                    icon.isSelected(true);
                    icon.isMoving = true;
                } else if (icon.isSelected() && shift >= 1) {
                    icon.isSelected(false);
                    icon.setBackcolor(back);
                }
                const int32_t last = lastIconNumber();
                // Each selected icon keeps its own distance to the pointer, so a group moves
                // without changing shape. A press at x 1500 on an icon with Left 1200 notes 300;
                // moving to x 2000 then puts that icon at 1700.
                for (int32_t i = 1; i <= last; ++i) {
                    FixtureIcon &other = Flable[static_cast<size_t>(i)];
                    if (!other.isSelected())
                        continue;
                    other.isMoving = true;
                    dragOffsetX[static_cast<size_t>(i)] = basic::clng(x - other.Left);
                    dragOffsetY[static_cast<size_t>(i)] = basic::clng(y - other.Top);
                }
                // The press landed on an icon, so the following moves drag and draw no band.
                bandArmed = false;
                iconHit = true;
                clickedFixture = hit;
                if (hit > d.fixtureCount) {
                    dialogs().messageBox(QStringLiteral("Error in group please delete and Re-Create Err:"),
                        MsgButtons::Ok, {}, MsgIcon::Critical);
                    return;
                }
                if (icon.isSelected()) {
                    Main &panel = Main::instance();
                    panel.checkGroupSelected(0);
                    const QString name = icon.myFixtureName.trimmed();
                    // The row is selected and the fixture becomes current only if some channel
                    // carries the icon's name as its label. Further matches repeat the same
                    // assignments.
                    for (int32_t c = 1; c <= d.channelCount; ++c) {
                        if (std::as_const(d).channelFixtureLabel[c].trimmed() != name)
                            continue;
                        list.setRowSelected(hit - 1, true);
                        pickCurrentFixture(d, hit);
                    }
                    if (button == 2) {
                        // The move handler drags marked icons whatever the button, so the marks go
                        // before the menu opens; otherwise a move after it could carry the
                        // selection along.
                        for (int32_t i = 1; i <= last; ++i)
                            Flable[static_cast<size_t>(i)].isMoving = false;
                        Main::PanelMenus &menus = panel.menus();
                        // This is the fixture picked above, or an earlier one if no channel
                        // carried the name, hence the range check before it indexes the matrix
                        // flags.
                        const int32_t current = d.currentFixtureNumber;
                        const bool matrix = current >= 0 && current <= d.fixtureCount
                            && std::as_const(d).fixtureMatrixFlag[current] == kMatrix;
                        menus.clkDeleteMatrix->setVisible(matrix);
                        menus.removefixture->setVisible(!matrix);
                        if (matrix)
                            panel.matrixToDelete = std::as_const(d).fixtureLayer[current];
                        layout::prepareFixturePopup(d, menus, *this);
                        // Modal: the chosen command acts on the selection as it stands now.
                        layout::runPopupMenu(*menus.editfixture, globalPointOf(*this, x, y));
                    }
                }
            }
            // The command of a pop-up may have removed fixtures: bounds are taken afresh.
            const int32_t last = lastIconNumber();
            // Here the rows follow the icons, the reverse of listselect.
            for (int32_t j = 1; j <= last; ++j) {
                if (Flable[static_cast<size_t>(j)].isSelected()) {
                    list.setRowSelected(j - 1, true);
                    if (list.findFixtureMode)
                        Main::instance().highLightFixture(j, false);
                } else {
                    list.setRowSelected(j - 1, false);
                }
            }
            // The band starts with no extent: its fixed corner and the corner last drawn are the
            // same point.
            startx = oldx = x;
            starty = oldy = y;
        }

        // A matrix layer or a held band selection keeps everything selected. Otherwise a press
        // with a modifier on an icon leaves the others alone, a plain press keeps only the clicked
        // fixture, and shift 2 on empty ground keeps them all, so that a band can add to them.
        if (!layerHasMatrix() && !bandSelectionHeld) {
            if (shift != 0 && iconHit)
                return;
            for (int32_t i = lastIconNumber(); i >= 1; --i) {
                FixtureIcon &icon = Flable[static_cast<size_t>(i)];
                if (!icon.isSelected() || i == clickedFixture || shift == 2)
                    continue;
                icon.setBackcolor(back);
                icon.isSelected(false);
                icon.isMoving = false;
                list.setRowSelected(i - 1, false);
            }
        }
        if (!iconHit && button == 2)
            layout::openGroupsMenu(globalPointOf(*this, x, y));
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Fixture Form MouseDown:") + describeError(e));
    }
}

// The press decides which half acts: hitting an icon marks icons as moving and disarms the band,
// while empty ground leaves the band armed.
void fixture::Form_MouseMove(int button, int shift, float x, float y)
{
    DeskState &d = desk();
    try {
        // The mirror adds one to holdTicks per tick while the mouse is held. Dragging starts at
        // the fifth, roughly 0.3 s at 65 ms a tick, so a quick click that slips a little moves
        // nothing.
        const bool mayDrag = holdTicks > 4 && Main::instance().userMode != u"User Only";
        if (mayDrag) {
            // Icons past the offset table have no noted offset and stay put. An empty table gives
            // -1, and the loop does not run.
            const int32_t last
                = std::min<int32_t>(lastIconNumber(), static_cast<int32_t>(dragOffsetX.size()) - 1);
            bool moved = false;
            for (int32_t i = 1; i <= last; ++i) {
                FixtureIcon &icon = Flable[static_cast<size_t>(i)];
                if (!icon.Visible || !icon.isMoving)
                    continue;
                icon.Top = basic::clng(y - dragOffsetY[static_cast<size_t>(i)]);
                icon.Left = basic::clng(x - dragOffsetX[static_cast<size_t>(i)]);
                // The release stores a place only where this flag is set.
                iconDragged[static_cast<size_t>(i)] = true;
                d.showChanged = true;
                moved = true;
            }
            if (moved)
                update();
        }

        if (button == 1 && bandArmed) {
            drawSelectionBox(startx, starty, oldx, oldy);
            drawSelectionBox(startx, starty, x, y);
            oldx = x;
            oldy = y;
            const uint32_t back = textBackColour();
            const float sx = startx, sy = starty;
            int n = 0;
            const int32_t last = lastIconNumber();
            for (int32_t k = 1; k <= last; ++k) {
                FixtureIcon &icon = Flable[static_cast<size_t>(k)];
                if (!icon.Visible)
                    continue;
                // With shift 2 an icon outside the band loses its red label here but stays
                // selected; the release paints the labels from the selection again.
                if (static_cast<uint32_t>(icon.BackColor) != back)
                    icon.setBackcolor(back);
                const float L = static_cast<float>(icon.Left), T = static_cast<float>(icon.Top);
                const float W = static_cast<float>(icon.Width), H = static_cast<float>(icon.Height);
                // The icon's corner relative to the band's start picks the case, and overlap is
                // enough. The first case allows 100 twips of slack: with the start at 1000, 1000
                // and the pointer at 3000, 2500, an icon at Left 950, Top 1200 is inside. One
                // wholly left of and above the start fails the second case, as its far edges do
                // not pass the pointer.
                bool inside = false;
                if (T > sy - 100 && L > sx - 100)
                    inside = T < y && L < x; // right of and below the start
                else if (T < sy && L < sx)
                    inside = T + H > y && L + W > x; // left of and above
                else if (T > sy && L < sx)
                    inside = T < y && L + W > x; // left of and below
                else if (T < sy && L > sx)
                    inside = T + H > y && L < x; // right of and above
                if (inside) {
                    icon.isSelected(true);
                    icon.setBackcolor(layout::kSelectedBackColour);
                    ++n;
                } else if (shift != 2) {
                    icon.isSelected(false);
                    icon.setBackcolor(back);
                }
            }
            // Two or more icons in the band are held together, so the next press on one of them
            // does not drop the rest. Shrinking the band does not take this back; a press on empty
            // ground does.
            if (n > 1)
                bandSelectionHeld = true;
        }
        unsetCursor();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Fixture Form MouseMove:") + describeError(e));
    }
}

// Places are stored first, because setFixturePosition at the end lays the icons out again from the
// stored values. In between, labels, rows and the current fixture are brought in line with the
// selection before the other windows are refreshed from it.
void fixture::Form_MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/)
{
    DeskState &d = desk();
    try {
        holdTicks = 0;
        mouseHeld = false;

        // Only icons this drag really moved are stored: a selected icon on another view,
        // or one that was only clicked, keeps its stored place exactly (a round trip
        // through a scaled placement would make it creep).
        // The same values setFixturePosition placed the icons with.
        setScaleValues();
        const int32_t lastMoving = iconCount() - 1;
        for (int32_t i = 1; i <= lastMoving; ++i) {
            FixtureIcon &icon = Flable[static_cast<size_t>(i)];
            if (!icon.isMoving)
                continue;
            icon.isMoving = false;
            const bool dragged
                = static_cast<size_t>(i) < iconDragged.size() && iconDragged[static_cast<size_t>(i)];
            if (!dragged || i > d.fixtureCount)
                continue;
            // Undoes the placement: with a scale of 0.5 and a left shift of -200, an icon at Left
            // 1500 is stored as 1500 / 0.5 - 200 = 2800. Matrix cells skip the division, and a
            // scale of zero or less stores nothing, which also avoids dividing by zero.
            const double leftShift = std::abs(layoutLeftShift());
            if (std::as_const(d).fixtureMatrixFlag[i] == kMatrix) {
                d.fixtureIconLeft[i] = basic::clng(icon.Left - leftShift);
                d.fixtureIconTop[i] = basic::clng(icon.Top - layoutTopShift() - 50.0);
            } else if (layoutScaleX() > 0 && layoutScaleY() > 0) {
                d.fixtureIconLeft[i] = basic::clng(icon.Left / layoutScaleX() - leftShift);
                d.fixtureIconTop[i] = basic::clng(icon.Top / layoutScaleY() - layoutTopShift() - 50.0);
            }
        }
        std::fill(iconDragged.begin(), iconDragged.end(), false);

        FixtureList &list = FixtureList::instance();
        const uint32_t back = textBackColour();
        bool anySelected = false;
        // Going downwards leaves the lowest-numbered selected fixture current, even if a higher
        // one was clicked. With nothing selected the current fixture stays as it was.
        for (int32_t i = lastIconNumber(); i >= 1; --i) {
            FixtureIcon &icon = Flable[static_cast<size_t>(i)];
            if (icon.isSelected()) {
                anySelected = true;
                icon.setBackcolor(layout::kSelectedBackColour);
                list.setRowSelected(i - 1, true);
                pickCurrentFixture(d, i);
            } else {
                icon.setBackcolor(back);
                icon.setHighlightMode(false);
            }
        }
        frmStrobe::instance().showSelectionCaptions(anySelected);
        picture_.clearSelectionBoxes();
        Main::instance().checkGroupSelected(0);
        frmPalettes::instance().refreshButtons();
        ShapeGeneratorWin &shapes = ShapeGeneratorWin::instance();
        if (shapes.isVisible()) {
            // With two or more rows selected the shape itself is not refreshed, only the channels
            // are collected again.
            if (list.selectedRowCount() < 2)
                shapes.RefreshShape_Click();
            shapes.getCHannelsForSelectedFixtures();
        }
        setFixturePosition();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Fixture Form MouseUp:") + describeError(e));
    }
}

// Fixtures 3 and 7 give " 3, 7,": a space before and a comma after each number, the last one
// included. No selection gives an empty text.
QString fixture::returnFixtureSelectList() const
{
    QString text;
    for (int32_t i = 1; i < iconCount(); ++i) {
        if (Flable[static_cast<size_t>(i)].isSelected())
            text += u' ' + QString::number(i) + u',';
    }
    return text;
}

// Returns 0 for no selection, which is free for this because icons are numbered from 1.
int32_t fixture::returnFirstFixture() const
{
    for (int32_t i = 1; i < iconCount(); ++i) {
        if (Flable[static_cast<size_t>(i)].isSelected())
            return i;
    }
    return 0;
}

// Asks isNewSelected where returnFirstFixture asks isSelected: this is the set that the stepping
// walks through, so the two can disagree while one fixture is highlighted.
int32_t fixture::returnLastFixture() const
{
    for (int32_t i = iconCount() - 1; i >= 1; --i) {
        if (Flable[static_cast<size_t>(i)].isNewSelected())
            return i;
    }
    return 0;
}

int32_t fixture::returnSelectCount() const
{
    int32_t count = 0;
    const int32_t last = lastIconNumber();
    for (int32_t i = 1; i <= last; ++i) {
        if (Flable[static_cast<size_t>(i)].isSelected())
            ++count;
    }
    return count;
}

// Makes the whole stepping set selected again and takes the highlight states off it. Icons outside
// that set are not touched.
void fixture::getOutOfHighLightForPresetSave()
{
    const int32_t last = lastIconNumber();
    for (int32_t i = 1; i <= last; ++i) {
        FixtureIcon &icon = Flable[static_cast<size_t>(i)];
        if (!icon.isNewSelected())
            continue;
        icon.isSelected(true);
        icon.isWingHighLight(false);
        icon.setHighlightMode(false);
        icon.setIsAnyHighLight(false);
    }
}

// Moves the highlight to the next visible icon of the stepping set. With 2, 5 and 9 in the set and
// none highlighted, the search starts at 1 and finds 2; from 2 it starts at 3 and finds 5. From 9
// there is no later one, so the highlight ends and all three act together. If only hidden icons
// remain ahead, nothing changes.
void fixture::selectNextFixture()
{
    const int32_t a = firstWingSelectedFixture();
    const int32_t b = returnLastFixture();
    if (a != 0 && b < a + 1) {
        // The highlight was on the last selected fixture: all of them act again.
        getOutOfHighLightForPresetSave();
        frmPalettes::instance().refreshButtons();
        return;
    }
    const int32_t last = lastIconNumber();
    for (int32_t i = a + 1; i <= last; ++i) {
        FixtureIcon &icon = Flable[static_cast<size_t>(i)];
        if (icon.isNewSelected() && icon.Visible) {
            icon.isWingHighLight(true);
            frmPalettes::instance().releaseAllHighlight(i);
            return;
        }
    }
}

// Mirrors selectNextFixture but does not go past the start: from the first icon of the set, or
// with none highlighted, the search finds nothing and the state stays as it is.
void fixture::selectPreviousFixture()
{
    const int32_t a = firstWingSelectedFixture();
    for (int32_t i = std::min(a - 1, lastIconNumber()); i >= 1; --i) {
        FixtureIcon &icon = Flable[static_cast<size_t>(i)];
        if (icon.isNewSelected() && icon.Visible) {
            icon.isWingHighLight(true);
            frmPalettes::instance().releaseAllHighlight(i);
            return;
        }
    }
}

// Converts pixels to twips, the unit in which the icons' places and the handlers' distances are
// kept.
void fixture::mousePressEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    Form_MouseDown(deskKeys::mouseButtons(event->button()), deskKeys::shiftBits(event->modifiers()),
        static_cast<float>(twips::fromPixels(p.x())), static_cast<float>(twips::fromPixels(p.y())));
}

// Passes the held buttons, as Qt reports no single button for a move event.
void fixture::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    Form_MouseMove(deskKeys::mouseButtons(event->buttons()), deskKeys::shiftBits(event->modifiers()),
        static_cast<float>(twips::fromPixels(p.x())), static_cast<float>(twips::fromPixels(p.y())));
}

void fixture::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF p = event->position();
    Form_MouseUp(deskKeys::mouseButtons(event->button()), deskKeys::shiftBits(event->modifiers()),
        static_cast<float>(twips::fromPixels(p.x())), static_cast<float>(twips::fromPixels(p.y())));
}

} // namespace quill
