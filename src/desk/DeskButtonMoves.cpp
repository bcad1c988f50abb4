// Moving the desk's buttons: a long hold or the button menu lifts a button, it follows the
// pointer, snapped to the grid, until a left click on the page drops it; the places are
// stored in the page's settings.
#include "desk/DeskButtonMoves.h"

#include "desk/frmSequenceShortcuts.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/DeskAutoPilotPane.h"
#include "desk/DeskBottomTools.h"
#include "desk/DeskButton.h"
#include "desk/DeskGroupsPane.h"
#include "desk/DeskKeyDispatch.h"
#include "desk/DeskMidiBindings.h"
#include "desk/DeskMultiButtons.h"
#include "desk/DeskWebRemote.h"
#include "desk/WebRemoteServer.h"
#include "desk/frmPageSubmasters.h"
#include "desk/model/ButtonGroups.h"
#include "desk/model/PageSettings.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/model/Clock.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "scheduler/Scheduler.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace quill {

DeskButtonMoves::DeskButtonMoves(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

void DeskButtonMoves::buttonTimer_Timer()
{
    if (heldButton_ <= 0)
        return;
    if (++holdTicks_ <= 3)
        return;
    const int32_t index = heldButton_;
    buttonTimer->stop();
    holdTicks_ = 0;
    heldButton_ = 0;
    desk_.lastButtonName = desk_.buttonName(index);
    desk_.lastButtonIndex = index;
    holdLifted_ = true;
    liftButton(index);
}

void DeskButtonMoves::liftButton(int32_t index)
{
    if (index < 1 || index > desk_.currentPageButtonCount)
        return;
    movingButtonIndex = index;
    const QPointF at = desk_.buttonPlace(index);
    moveStartTop = basic::clng(at.y());
    moveStartLeft = basic::clng(at.x());
    desk_.cmdSequence[size_t(index)]->raise();
    // Every button and the tabs switch off until the drop, so that the page under the
    // pointer gets its moves and the drop.
    for (int32_t i = 0; i <= desk_.currentPageButtonCount; ++i)
        desk_.cmdSequence[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    desk_.pageTabs->frmPages->setEnabled(false);
    desk_.setCursor(Qt::BlankCursor);
}

void DeskButtonMoves::snapToGrid(double x, double y, double factor)
{
    const double g = basic::roundHalfEven(factor * 1440);
    if (g <= 0) {
        snapX = x;
        snapY = y;
        return;
    }
    const auto snap = [g](double v) { return std::floor(basic::roundHalfEven(v) / g + 0.5) * g; };
    snapX = snap(x);
    snapY = snap(y);
}

void DeskButtonMoves::Form_MouseDown(int32_t button, int32_t shift, double x, double y)
{
    try {
        // Starting a group, the group menu and collecting what a group drag carries.
        desk_.groupsPane->groupsMouseDown(button, shift, x, y);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error in Form MouseDown:") + describeError(e));
    }
}

void DeskButtonMoves::Form_MouseMove(int32_t button, int32_t shift, double x, double y)
{
    try {
        const QString mode = Main::instance().userMode;
        if (movingButtonIndex > 0 && mode != QStringLiteral("Playback Only")
            && mode != QStringLiteral("User Only")) {
            snapToGrid(x, y, shift == 1 ? 0.2 : 0.04);
            // The pointer is on the desk as shown: over a group brought onto a smaller desk
            // the button joins it where the operator sees it, its place kept in the group's
            // stored rectangle.
            const ButtonGroups &groups = desk_.groupsPane->buttonGroups();
            const QPointF place
                = groups.storedForShown(basic::roundHalfEven(snapX), basic::roundHalfEven(snapY));
            desk_.moveButton(movingButtonIndex, place.x(), place.y());
            const int32_t g = groups.groupShownAt(x, y);
            if (g > 0 && hasLeftNeighbour(movingButtonIndex))
                desk_.groupsPane->highlightFirstButtonInGroup(g, movingButtonIndex);
            else if (g > 0 && g < int32_t(desk_.groupsPane->shpHighLightSequence.size()))
                desk_.groupsPane->shpHighLightSequence[size_t(g)]->hide();
        }
        // Drawing a group, its handles and its drags.
        desk_.groupsPane->groupsMouseMove(button, shift, x, y);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("MouseMove:") + describeError(e));
    }
}

void DeskButtonMoves::Form_MouseUp(int32_t button, int32_t shift, double x, double y)
{
    try {
        if (movingButtonIndex > 0 && button == 1) {
            const int32_t lifted = movingButtonIndex;
            const int32_t other = buttonAtSamePlace(lifted);
            if (other > 0) {
                desk_.moveButton(other, moveStartLeft, moveStartTop);
                savePosition(desk_.buttonName(other), moveStartTop, moveStartLeft);
            }
            desk_.lastButtonIndex = lifted;
            desk_.lastButtonName = desk_.buttonName(lifted);
            savePosition();
            for (int32_t i = 0; i <= desk_.currentPageButtonCount; ++i)
                desk_.cmdSequence[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            desk_.pageTabs->frmPages->setEnabled(true);
            const QPointF at = desk_.buttonPlaces->shown(lifted);
            QCursor::setPos(
                desk_.mapToGlobal(QPoint(twips::toPixelsRounded(at.x()), twips::toPixelsRounded(at.y()))));
            desk_.unsetCursor();
            desk_.groupsPane->regroupButtons();
            movingButtonIndex = 0;
            holdLifted_ = false;
        }
        // The end of a group drawing, a resized or moved group stored, the modes ended.
        desk_.groupsPane->groupsMouseUp(button, shift, x, y);
        if (desk_.flashButton) {
            // Any click on the page ends the new button's flash.
            desk_.flashButton = false;
            desk_.frmAutoPilot->updateLapseTimer();
            if (desk_.deskLayout->lblNewButton)
                desk_.deskLayout->lblNewButton->setAutoFillBackground(false);
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Form::MouseUp:") + describeError(e));
    }
}

void DeskButtonMoves::reportPositionError(const QString &text)
{
    if (text == positionErrorShown_)
        return;
    positionErrorShown_ = text;
    showMessage(QStringLiteral("Error in savePosition:") + text);
}

void DeskButtonMoves::savePosition(const QString &name, double top, double left)
{
    try {
        PageSettings::ofPage(desk().currentShowName, desk_.currentPage)
            .writeButtonPosition(name, top, left, desk_.groupsPane->returnGroupAtPoint(left, top));
        positionErrorShown_.clear();
        desk_.webRemote->updateWebInterface();
    } catch (const std::exception &e) {
        // The desk shows the place until the page loads again.
        reportPositionError(describeError(e));
    }
}

void DeskButtonMoves::savePosition()
{
    try {
        const QPointF at = desk_.buttonPlace(desk_.lastButtonIndex);
        const int32_t group = desk_.groupsPane->returnGroupAtPoint(at.x(), at.y());
        if (desk_.loadingSettings_) {
            desk_.loadingSettings_->writeButtonPosition(desk_.lastButtonName, at.y(), at.x(), group);
        } else {
            PageSettings::ofPage(desk().currentShowName, desk_.currentPage)
                .writeButtonPosition(desk_.lastButtonName, at.y(), at.x(), group);
            positionErrorShown_.clear();
        }
    } catch (const std::exception &e) {
        reportPositionError(describeError(e));
    }
}

bool DeskButtonMoves::readButtonPosition(const QString &name, double &top, double &left) const
{
    if (desk_.loadingSettings_)
        return desk_.loadingSettings_->readButtonPosition(name, top, left);
    return PageSettings::ofPage(desk().currentShowName, desk_.currentPage)
        .readButtonPosition(name, top, left);
}

bool DeskButtonMoves::hasLeftNeighbour(int32_t index) const
{
    const QPointF me = desk_.buttonPlace(index);
    for (int32_t i = 1; i <= desk_.currentPageButtonCount; ++i) {
        if (i == index)
            continue;
        const QPointF o = desk_.buttonPlace(i);
        const double dx = me.x() - o.x();
        if (dx > 1150 && dx < 1161 && (o.y() == me.y() || me.y() - o.y() == 696))
            return true;
    }
    return false;
}

int32_t DeskButtonMoves::buttonAtSamePlace(int32_t index) const
{
    // Where the buttons stand: one shown on the desk's edge is the one the drop lands on.
    const QPointF me = desk_.buttonPlaces->shown(index);
    for (int32_t i = 1; i <= desk_.currentPageButtonCount; ++i)
        if (i != index && desk_.buttonPlaces->shown(i) == me)
            return i;
    return 0;
}

} // namespace quill
