// The button groups of the desk: the rectangles on the page with their sliders, names and
// cue frames, drawing, moving and resizing them with the mouse, and the group menu. The
// geometry, numbering and storage are desk/ButtonGroups; this file shows them and calls it.

#include "desk/DeskGroupsPane.h"

#include "desk/frmSequenceShortcuts.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/IniWriteBehind.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskButton.h"
#include "desk/frmPageSubmasters.h"
#include "desk/model/ButtonGroups.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageSettings.h"
#include "desk/model/ShortcutBindings.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/ButtonPlus.h"
#include "platform/DeskMonitors.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace quill {
namespace {

// A group rectangle: a black border 4 pixels wide around a diagonal-cross hatching in the
// group's colour. It lies under the buttons and lets the mouse through to the page, whose
// handlers draw, move and size the groups.
class GroupRectangle : public QWidget {
public:
    explicit GroupRectangle(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColour(int32_t colour)
    {
        colour_ = colour;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QBrush(fromColourNumber(colour_), Qt::DiagCrossPattern));
        p.setPen(QPen(Qt::black, 4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(2, 2, -2, -2));
    }

private:
    int32_t colour_ = 0;
};

// The frame over a group's cue button: a green border 6 pixels wide, drawn over the button
// so that it shows around its face; the clicks go to the button under it.
class CueFrame : public QWidget {
public:
    explicit CueFrame(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(QColor(0, 255, 0), 6));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(3, 3, -3, -3));
    }
};

QRect pixels(double left, double top, double width, double height)
{
    return twips::toPixelsRounded(
        int(std::lround(left)), int(std::lround(top)), int(std::lround(width)), int(std::lround(height)));
}

int32_t groupNumber(const QString &text)
{
    bool ok = false;
    const int32_t n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

constexpr int32_t kLeftButton = 1;
constexpr int32_t kRightButton = 2;

} // namespace

// ---------------------------------------------------------------------------------------
// The controls
// ---------------------------------------------------------------------------------------

DeskGroupsPane::DeskGroupsPane(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

void DeskGroupsPane::createGroupControls()
{
    // A marker under the buttons: every group rectangle is stacked right under it, so a
    // rectangle brought to the front stays behind every button.
    groupShapesTop_ = new QWidget(&desk_);
    groupShapesTop_->setObjectName(QStringLiteral("groupShapesTop"));
    groupShapesTop_->setAttribute(Qt::WA_TransparentForMouseEvents);
    groupShapesTop_->setGeometry(0, 0, 0, 0);
    groupShapesTop_->hide();
    groupShapesTop_->lower();

    shpGroup.assign(size_t(ButtonGroups::kMaxGroups) + 1, nullptr);
    sldrDimmer.assign(size_t(ButtonGroups::kMaxGroups) + 1, nullptr);
    lblMaster.assign(size_t(ButtonGroups::kMaxGroups) + 1, nullptr);
    shpHighLightSequence.assign(size_t(ButtonGroups::kMaxGroups) + 1, nullptr);
    for (int32_t n = 1; n <= ButtonGroups::kMaxGroups; ++n) {
        auto *shape = new GroupRectangle(&desk_);
        shape->setObjectName(QStringLiteral("shpGroup_%1").arg(n));
        shape->hide();
        shape->stackUnder(groupShapesTop_);
        shpGroup[size_t(n)] = shape;

        auto *slider = new Slider(Qt::Horizontal, &desk_);
        slider->setObjectName(QStringLiteral("sldrDimmer_%1").arg(n));
        slider->setMinMax(0, 100);
        slider->setValueTo(100);
        slider->hide();
        QObject::connect(slider, &Slider::Scroll, &desk_, [this, n] { sldrDimmer_Scroll(n); });
        QObject::connect(slider, &Slider::DragEnd, &desk_, [this, n] { sldrDimmer_DragEnd(n); });
        // A click beside the handle or a key steps the slider too; the step is applied after
        // the signal, so the level is taken once it has.
        QObject::connect(slider, &QAbstractSlider::actionTriggered, &desk_, [this, n](int action) {
            if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
                QMetaObject::invokeMethod(
                    &desk_, [this, n] { sldrDimmer_Scroll(n); }, Qt::QueuedConnection);
        });
        sldrDimmer[size_t(n)] = slider;

        auto *label = new QLabel(QStringLiteral("Button Group Master"), &desk_);
        label->setObjectName(QStringLiteral("lblMaster_%1").arg(n));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setAttribute(Qt::WA_TranslucentBackground);
        label->setStyleSheet(QStringLiteral("QLabel { color: white; font: bold 8pt \"Arial\"; }"));
        label->hide();
        lblMaster[size_t(n)] = label;

        auto *cue = new CueFrame(&desk_);
        cue->setObjectName(QStringLiteral("shpHighLightSequence_%1").arg(n));
        cue->hide();
        shpHighLightSequence[size_t(n)] = cue;
    }

    clkButtonGroup = new QMenu(QStringLiteral("clkButtonGroup"), &desk_);
    clkEditGroupColor = clkButtonGroup->addAction(QStringLiteral("Edit Group Color"));
    clkEditGroupName = clkButtonGroup->addAction(QStringLiteral("Edit Group Name "));
    clkDeleteGroup = clkButtonGroup->addAction(QStringLiteral("Delete Group"));
    clkCreateNEwButton = clkButtonGroup->addAction(QStringLiteral("Create New Button"));
    QObject::connect(clkEditGroupColor, &QAction::triggered, &desk_, [this] { clkEditGroupColor_Click(); });
    QObject::connect(clkEditGroupName, &QAction::triggered, &desk_, [this] { clkEditGroupName_Click(); });
    QObject::connect(clkDeleteGroup, &QAction::triggered, &desk_, [this] { deleteGroup(); });
    QObject::connect(
        clkCreateNEwButton, &QAction::triggered, &desk_, [] { frmTop::instance().cmdButtonWizard->click(); });

    // The group handles change the pointer as it passes, buttons held or not.
    desk_.setMouseTracking(true);
}

void DeskGroupsPane::showGroupControls(int32_t n)
{
    const GroupShape &s = groups_.shape(n);
    // Where the group stands on this desk; its cue frame stands over its button already.
    const double dx = s.shiftX;
    const double dy = s.shiftY;
    auto *shape = static_cast<GroupRectangle *>(shpGroup[size_t(n)]);
    shape->setGeometry(pixels(s.left + dx, s.top + dy, s.width, s.height));
    shape->setColour(s.color);
    shape->setVisible(s.visible);
    sldrDimmer[size_t(n)]->setGeometry(pixels(
        s.sliderLeft + dx, s.sliderTop + dy, std::max(0.0, s.sliderWidth), ButtonGroups::kSliderHeight));
    sldrDimmer[size_t(n)]->setVisible(s.visible);
    lblMaster[size_t(n)]->setText(s.caption);
    lblMaster[size_t(n)]->setGeometry(
        pixels(s.labelLeft + dx, s.labelTop + dy, std::max(0.0, s.labelWidth), ButtonGroups::kLabelHeight));
    lblMaster[size_t(n)]->setVisible(s.visible);
    shpHighLightSequence[size_t(n)]->setGeometry(
        pixels(s.cueLeft, s.cueTop, ButtonGroups::kButtonSize, ButtonGroups::kButtonSize));
    shpHighLightSequence[size_t(n)]->setVisible(s.visible && s.cueVisible);
}

void DeskGroupsPane::syncGroupFields()
{
    pageGroupCount = groups_.pageGroupCount();
    groupLoadCount = groups_.groupLoadCount();
}

QString DeskGroupsPane::pageSettingsFile(const QString &page) const
{
    return PageSettings::ofPage(desk().currentShowName, page).path();
}

std::vector<ButtonPlace> DeskGroupsPane::pageButtonPlaces() const
{
    std::vector<ButtonPlace> places;
    places.reserve(size_t(std::max(0, desk_.currentPageButtonCount)));
    for (int32_t i = 1; i <= desk_.currentPageButtonCount && i < int32_t(desk_.cmdSequence.size()); ++i) {
        const QPointF at = desk_.buttonPlace(i);
        places.push_back({desk_.buttonName(i), at.x(), at.y()});
    }
    return places;
}

// ---------------------------------------------------------------------------------------
// Loading, hiding and looking up
// ---------------------------------------------------------------------------------------

void DeskGroupsPane::loadPageGroups(int32_t /*deletingGroup*/)
{
    if (desk_.restoreRunning)
        return;
    auto &submasters = frmPageSubmasters::instance();
    try {
        try {
            groups_.load(pageSettingsFile(desk_.currentPage));
        } catch (...) {
            // The groups read before the damaged one are shown all the same.
            finishLoadingGroups();
            throw;
        }
        finishLoadingGroups();
    } catch (const std::exception &e) {
        showMessage(
            QStringLiteral("Error in Load Page Groups, Press the Reset Positon Button to clear all groups")
            + describeError(e));
    }
    if (pageGroupCount == 0)
        submasters.pageSubmasterCount = 0;
    submasters.showAllSubmasters();
    // Shown with its frame when the main window hosts it.
    submasters.show();
    if (auto *frame = qobject_cast<QMdiSubWindow *>(submasters.parentWidget()))
        frame->show();
}

void DeskGroupsPane::finishLoadingGroups()
{
    auto &submasters = frmPageSubmasters::instance();
    syncGroupFields();
    bringOntoTheDesk();
    for (int32_t n = 1; n <= pageGroupCount; ++n) {
        const GroupShape &s = groups_.shape(n);
        submasters.loadNewSubmaster(n, s.color, s.caption);
        // Each later group in front of the earlier ones, all behind the buttons.
        shpGroup[size_t(n)]->stackUnder(groupShapesTop_);
        showGroupControls(n);
        getGroupSubMaster(QString::number(n));
    }
}

void DeskGroupsPane::bringOntoTheDesk()
{
    groups_.standOnDesk(twips::fromPixels(desk_.width()), twips::fromPixels(desk_.height()),
        deskPages::kBottomStripFromBottom);
}

void DeskGroupsPane::standOnDesk()
{
    bringOntoTheDesk();
    for (int32_t n = 1; n <= pageGroupCount && n < int32_t(shpGroup.size()); ++n)
        showGroupControls(n);
}

void DeskGroupsPane::followCueButtons()
{
    if (!desk_.cueList)
        return;
    for (int32_t n = 1; n <= pageGroupCount && n < int32_t(shpGroup.size()); ++n) {
        const GroupShape &s = groups_.shape(n);
        if (s.cueVisible && s.cueButton >= 1 && s.cueButton < int32_t(desk_.cmdSequence.size()))
            desk_.cueList->placeCueFrame(n, s.cueButton);
    }
}

void DeskGroupsPane::clearPageGroups()
{
    auto &submasters = frmPageSubmasters::instance();
    for (int32_t n = 1; n <= pageGroupCount; ++n) {
        shpGroup[size_t(n)]->hide();
        sldrDimmer[size_t(n)]->hide();
        shpHighLightSequence[size_t(n)]->hide();
        lblMaster[size_t(n)]->hide();
        submasters.unloadNewSubmaster(n);
    }
    groups_.clear();
    syncGroupFields();
}

int32_t DeskGroupsPane::returnGroupAtPoint(double x, double y) const
{
    return groups_.groupAtPoint(x, y);
}

int32_t DeskGroupsPane::returnButtonGroupOnPage(const QString &page, const QString &buttonName) const
{
    return ButtonGroups::storedGroupOfButton(pageSettingsFile(page), buttonName);
}

int32_t DeskGroupsPane::returnGroupOfButtonIndex(int32_t index, const QString &page) const
{
    if (index < 0 || index >= int32_t(desk_.cmdSequence.size()))
        return 0;
    return ButtonGroups::storedGroupOfButton(pageSettingsFile(page), desk_.buttonName(index));
}

int32_t DeskGroupsPane::findGroupOfButton(const QString &buttonName) const
{
    for (const QString &page : desk_.pages) {
        const int32_t g = returnButtonGroupOnPage(page, buttonName);
        if (g > 0)
            return g;
    }
    return 0;
}

int32_t DeskGroupsPane::lowestTopInGroup(const QString &group) const
{
    const int32_t screenHeight = primaryMonitorTwips().height();
    return groups_.lowestTopInGroup(groupNumber(group), pageButtonPlaces(), screenHeight);
}

int32_t DeskGroupsPane::lowestLeftInGroup(const QString &group) const
{
    const int32_t screenWidth = primaryMonitorTwips().width();
    return groups_.lowestLeftInGroup(groupNumber(group), pageButtonPlaces(), screenWidth);
}

// ---------------------------------------------------------------------------------------
// Storing, deleting, regrouping
// ---------------------------------------------------------------------------------------

void DeskGroupsPane::saveButtonGroup(const QString &group, bool askColour, bool askName)
{
    const int32_t g = groupNumber(group);
    if (g <= 0 || g > ButtonGroups::kMaxGroups)
        return;
    const QString file = pageSettingsFile(desk_.currentPage);
    try {
        // The answers first, then the rectangle, colour, name and the buttons' groups in one
        // write: a page never keeps a group whose buttons were not regrouped.
        std::optional<int32_t> colour;
        std::optional<QString> name;
        if (askColour) {
            // Cancelling keeps the colour the group has: nothing is written.
            colour
                = dialogs().chooseColor(groupDialogColour_, QStringLiteral("Please Select Color For Group"));
            if (colour)
                groupDialogColour_ = *colour;
        }
        if (askName) {
            const QString current = lblMaster[size_t(g)]->text();
            const auto answer = dialogs().inputBox(
                QStringLiteral("Please Enter Button Group Name"), QStringLiteral("Group Name"), current);
            if (answer && !answer->isEmpty() && *answer != current)
                name = *answer;
        }
        groups_.storeGroup(file, g, colour, name, pageButtonPlaces());
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error in Save ButtonGroup: ") + describeError(e));
    }
}

void DeskGroupsPane::deleteGroup()
{
    try {
        // The renumbering and the regrouping it needs land in one write, or neither does.
        ButtonGroups::deleteGroup(pageSettingsFile(desk_.currentPage), pointedGroup, pageButtonPlaces());
        clearPageGroups();
        loadPageGroups(0);
        // The deleted group's buttons no longer travel with it.
        desk_.buttonPlaces->standAll();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" error in deleteGroup: ") + describeError(e));
    }
}

void DeskGroupsPane::renumberGroups(int32_t deleted)
{
    ButtonGroups::renumber(pageSettingsFile(desk_.currentPage), deleted);
}

void DeskGroupsPane::regroupButtons()
{
    groups_.regroup(pageSettingsFile(desk_.currentPage), pageButtonPlaces());
}

// ---------------------------------------------------------------------------------------
// The cue highlight and the levels
// ---------------------------------------------------------------------------------------

void DeskGroupsPane::highlightFirstButtonInGroup(int32_t group, int32_t index)
{
    try {
        if (group < 1 || group > pageGroupCount)
            return;
        if (index == 0)
            index
                = groups_.firstButtonInGroup(group, pageButtonPlaces(), pageSettingsFile(desk_.currentPage));
        if (index < 1 || index > desk_.currentPageButtonCount || index >= int32_t(desk_.cmdSequence.size()))
            return;
        desk_.cueList->placeCueFrame(group, index);
        frmPageSubmasters::instance().updateNextSequence(group, desk_.buttonName(index));
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error in HighlightFirstButtonGroup ") + describeError(e));
    }
}

int32_t DeskGroupsPane::getGroupSubMaster(const QString &group)
{
    const int32_t g = groupNumber(group);
    if (g < 1 || g > ButtonGroups::kMaxGroups)
        return 0;
    const int32_t level = ButtonGroups::readSubMaster(pageSettingsFile(desk_.currentPage), g);
    sldrDimmer[size_t(g)]->setValueTo(level);
    const int32_t shown = sldrDimmer[size_t(g)]->Value();
    auto &submasters = frmPageSubmasters::instance();
    if (g < int32_t(submasters.sldrGroupSubMaster.size()))
        submasters.sldrGroupSubMaster[size_t(g)]->setValueTo(shown);
    return shown;
}

void DeskGroupsPane::saveGroupSubMaster(const QString &group)
{
    const int32_t g = groupNumber(group);
    if (g < 1 || g > ButtonGroups::kMaxGroups)
        return;
    ButtonGroups::storeSubMaster(pageSettingsFile(desk_.currentPage), g, sldrDimmer[size_t(g)]->Value());
}

void DeskGroupsPane::sldrDimmer_Scroll(int32_t n)
{
    if (n < 1 || n >= int32_t(sldrDimmer.size()) || !sldrDimmer[size_t(n)])
        return;
    // Once the walk over the pressed buttons has begun, a step that fails is passed over
    // and the rest still runs; before it, a failure is said and ends the handling.
    bool walking = false;
    const auto step = [&](auto &&work) {
        if (!walking) {
            work();
            return;
        }
        try {
            work();
        } catch (const std::exception &) {
        }
    };
    try {
        Slider *dimmer = sldrDimmer[size_t(n)];
        const int32_t v = dimmer->Value();
        auto &manager = frmPlayBackManager::instance();
        // A copy: a playback told its level must not pull entries from under the walk.
        const std::vector<SequenceCollection::Entry> pressed = desk_.shortcutCollection.entries();
        for (const SequenceCollection::Entry &e : pressed) {
            walking = true;
            const clsSequence &b = *e.record;
            step([&] {
                if (basic::val(b.myButtonGroup()) == n && b.myPage() == desk_.currentPage)
                    manager.setDimmerValue(v, b.myPlayback());
            });
            // A member of a running multi button always follows the dimmer of the multi
            // button's own group, whichever dimmer moved.
            step([&] {
                for (const QString &m : desk_.activeMultiNames) {
                    if (m.trimmed() != b.myMulti() || b.myPage() != desk_.currentPage)
                        continue;
                    const int32_t h = findGroupOfButton(m.trimmed());
                    // A group this page does not show has no dimmer to follow.
                    if (h >= 1 && h <= pageGroupCount && h < int32_t(sldrDimmer.size())
                        && sldrDimmer[size_t(h)])
                        manager.setDimmerValue(sldrDimmer[size_t(h)]->Value(), b.myPlayback());
                    break;
                }
            });
        }
        step([&] { saveGroupSubMaster(QString::number(n)); });
        step([&] {
            const int k = basic::cint(v * 2.5);
            setBackColor(dimmer, rgbNumber(k, k, k));
        });
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error in dimming group:") + describeError(e));
    }
}

void DeskGroupsPane::sldrDimmer_DragEnd(int32_t n)
{
    if (n < 1 || n >= int32_t(sldrDimmer.size()) || !sldrDimmer[size_t(n)])
        return;
    // The group's submaster follows; its change puts the level on this dimmer once more.
    auto &submasters = frmPageSubmasters::instance();
    if (n < int32_t(submasters.sldrGroupSubMaster.size()) && submasters.sldrGroupSubMaster[size_t(n)])
        submasters.sldrGroupSubMaster[size_t(n)]->setValueTo(sldrDimmer[size_t(n)]->Value());
    // The drag's levels were written behind; where the hand let go goes to the disk now.
    iniWriteBehind().startWrite(pageSettingsFile(desk_.currentPage));
}

// ---------------------------------------------------------------------------------------
// The group-drawing switch and the group menu
// ---------------------------------------------------------------------------------------

void DeskGroupsPane::setGroupCreate(bool leave)
{
    if (leave || groupCreateMode) {
        groupCreateMode = false;
        groupDrawStarted = false;
        if (desk_.deskLayout->cmdCreateButtonGroup) {
            desk_.deskLayout->cmdCreateButtonGroup->setThemeColor(16512);
            desk_.deskLayout->cmdCreateButtonGroup->setText(QStringLiteral("Create Button Group"));
        }
        frmTop::instance().setGroupButtonText(QStringLiteral("Create Group"));
    } else {
        groupCreateMode = true;
        if (desk_.deskLayout->cmdCreateButtonGroup) {
            desk_.deskLayout->cmdCreateButtonGroup->setThemeColor(4210752);
            desk_.deskLayout->cmdCreateButtonGroup->setText(QStringLiteral("Click on Page to Create Group"));
        }
        frmTop::instance().setGroupButtonText(QStringLiteral("Click on Page"));
    }
}

void DeskGroupsPane::clkEditGroupColor_Click()
{
    saveButtonGroup(QString::number(pointedGroup), true, false);
    clearPageGroups();
    loadPageGroups(0);
}

void DeskGroupsPane::clkEditGroupName_Click()
{
    saveButtonGroup(QString::number(pointedGroup), false, true);
    clearPageGroups();
    loadPageGroups(0);
}

void DeskGroupsPane::popUpGroupMenu(double x, double y)
{
    pointedGroup = groups_.groupShownAt(x, y);
    const bool onGroup = pointedGroup >= 1;
    clkEditGroupColor->setEnabled(onGroup);
    clkEditGroupName->setEnabled(onGroup);
    clkDeleteGroup->setEnabled(onGroup && Main::instance().userMode == QStringLiteral("Programmer/User"));
    clkCreateNEwButton->setEnabled(true);
    // The chosen command runs before the handler goes on, as the mouse-down expects.
    const QPoint at = desk_.mapToGlobal(QPoint(twips::toPixelsRounded(x), twips::toPixelsRounded(y)));
    clkButtonGroup->exec(at);
}

// ---------------------------------------------------------------------------------------
// The group steps of the page background's mouse handlers
// ---------------------------------------------------------------------------------------

namespace {

double gridFactor(int32_t shift)
{
    return shift == 1 ? 0.2 : 0.04;
}

bool mayEditGroups()
{
    const QString &mode = Main::instance().userMode;
    return mode != QStringLiteral("Playback Only") && mode != QStringLiteral("User Only");
}

} // namespace

bool DeskGroupsPane::groupsMouseDown(int32_t button, int32_t shift, double x, double y)
{
    groupLimitShown_ = false;
    if (button == kLeftButton && groupCreateMode) {
        desk_.buttonMoves->snapToGrid(x, y, gridFactor(shift));
        const int32_t n = groups_.startNewGroup(desk_.buttonMoves->snapX, desk_.buttonMoves->snapY);
        if (n == 0) {
            groupLimitShown_ = true;
            dialogs().messageBox(QStringLiteral("Button Group Limit For this page Reached"), MsgButtons::Ok);
            return false;
        }
        syncGroupFields();
        shpGroup[size_t(n)]->stackUnder(groupShapesTop_);
        showGroupControls(n);
        groupDrawStarted = true;
        groupAnchorLeft = desk_.buttonMoves->snapX;
        groupAnchorTop = desk_.buttonMoves->snapY;
    } else if (button == kRightButton && !groupCreateMode) {
        popUpGroupMenu(x, y);
    }

    // The buttons a group drag would carry: the pointer finds the group where it stands, its
    // buttons by the places the page keeps.
    dragMembers.clear();
    pointedGroup = groups_.groupShownAt(x + 50, y + 50);
    if (!groupDrawStarted) {
        const GroupShape &anchor = groups_.shape(pointedGroup);
        groupAnchorLeft = anchor.left;
        groupAnchorTop = anchor.top;
    }
    if (pointedGroup > 0) {
        for (int32_t i = 1; i <= desk_.currentPageButtonCount && i < int32_t(desk_.cmdSequence.size()); ++i) {
            const QPointF at = desk_.buttonPlace(i);
            if (returnGroupAtPoint(at.x(), at.y()) == pointedGroup)
                dragMembers.push_back({at.x(), at.y(), i});
        }
    }
    if (button == kLeftButton && !groupCreateMode)
        enableGroupControls(false);
    return true;
}

void DeskGroupsPane::enableGroupControls(bool enabled)
{
    for (int32_t n = 1; n <= ButtonGroups::kMaxGroups; ++n) {
        sldrDimmer[size_t(n)]->setEnabled(enabled);
        lblMaster[size_t(n)]->setEnabled(enabled);
    }
}

QString DeskGroupsPane::canIResizeAGroup(double x, double y, int32_t button)
{
    if (desk_.buttonMoves->movingButtonIndex > 0)
        return QStringLiteral("0");
    const auto hit = groups_.handleAt(x, y, groupNumber(movingGroup) > 0);
    if (!hit.anyGroupShown)
        return QStringLiteral("0");
    const bool left = button == kLeftButton;
    switch (hit.handle) {
    case ButtonGroups::Handle::Move:
        desk_.setCursor(Qt::SizeAllCursor);
        if (left && groupNumber(movingGroup) == 0)
            movingGroup = QString::number(hit.group);
        break;
    case ButtonGroups::Handle::Width:
        desk_.setCursor(Qt::SizeHorCursor);
        if (left) {
            resizeWidthGroup = QString::number(hit.group);
            resizeHeightGroup = QStringLiteral("0");
        }
        break;
    case ButtonGroups::Handle::Height:
        desk_.setCursor(Qt::SizeVerCursor);
        if (left) {
            resizeHeightGroup = QString::number(hit.group);
            resizeWidthGroup = QStringLiteral("0");
        }
        break;
    case ButtonGroups::Handle::None:
        desk_.setCursor(Qt::ArrowCursor);
        return QStringLiteral("0");
    }
    return QString::number(hit.group);
}

void DeskGroupsPane::groupsMouseMove(int32_t button, int32_t shift, double x, double y)
{
    if (!mayEditGroups())
        return;
    if (groupDrawStarted) {
        groups_.drawTo(pageGroupCount, x, y, groupAnchorLeft, groupAnchorTop);
        showGroupControls(pageGroupCount);
        return;
    }
    canIResizeAGroup(x, y, button);
    if (button != kLeftButton)
        return;
    const int32_t moving = groupNumber(movingGroup);
    const int32_t width = groupNumber(resizeWidthGroup);
    const int32_t height = groupNumber(resizeHeightGroup);
    if (width > 0 && moving == 0) {
        if (groups_.dragWidth(width, x))
            showGroupControls(width);
    } else if (height > 0 && moving == 0) {
        if (groups_.dragHeight(height, y))
            showGroupControls(height);
    } else if (moving > 0) {
        desk_.buttonMoves->snapToGrid(x, y, gridFactor(shift));
        groups_.moveGroup(moving, desk_.buttonMoves->snapX, desk_.buttonMoves->snapY);
        showGroupControls(moving);
        const GroupShape &s = groups_.shape(moving);
        for (const clsCoordinates &m : dragMembers) {
            const double left = m.left + (s.left - groupAnchorLeft);
            const double top = m.tOp + (s.top - groupAnchorTop);
            desk_.moveButton(m.indexx, left, top);
            desk_.buttonMoves->savePosition(desk_.buttonName(m.indexx), top, left);
        }
    }
}

void DeskGroupsPane::groupsMouseUp(int32_t button, int32_t /*shift*/, double /*x*/, double /*y*/)
{
    if (groupCreateMode && groupLimitShown_) {
        // The release of the click that met the limit: the mode stays on, so each further
        // click says it again until the operator switches the mode off.
        groupLimitShown_ = false;
        return;
    }
    if (groupCreateMode) {
        // Only a rectangle started by a left click is a new group; a right click in the
        // mode just leaves it, without asking again for the page's last group.
        if (groupDrawStarted && button == kLeftButton) {
            const int32_t n = pageGroupCount;
            saveButtonGroup(QString::number(n), true, true);
            freeWingGroupStrip(n);
            setGroupCreate(true);
            clearPageGroups();
            loadPageGroups(0);
            highlightFirstButtonInGroup(n, 0);
        } else {
            if (groupDrawStarted) {
                // A drawing no left button finished is no group: the page shows what its
                // file holds.
                clearPageGroups();
                loadPageGroups(0);
            }
            setGroupCreate(true);
        }
    }
    for (QString *edited : {&resizeWidthGroup, &resizeHeightGroup, &movingGroup}) {
        const int32_t g = groupNumber(*edited);
        if (g > 0)
            saveButtonGroup(QString::number(g), false, false);
    }
    if (button == kLeftButton && !groupCreateMode)
        enableGroupControls(true);
    groupCreateMode = false;
    groupDrawStarted = false;
    resizeWidthGroup = QStringLiteral("0");
    resizeHeightGroup = QStringLiteral("0");
    movingGroup = QStringLiteral("0");
}

void DeskGroupsPane::freeWingGroupStrip(int32_t n)
{
    if (!frmTop::instance().QuillmoraControlWing)
        return;
    // The wing's fader strip of the new group (note 48 + 5 (n - 1) on channel 33) belongs to
    // the group from now on: the page's button bound to it loses that binding.
    const QString note = QString::number(48 + 5 * (n - 1));
    const QString show = desk().currentShowName;
    desk_.lastButtonName = miscGlobalFunctions::readIniString(
        deskPages::midiShortcutsFile(show), note + QStringLiteral(",33"), desk_.currentPage, QString());
    shortcutBindings::deleteOldMidiAssignment(
        show, desk_.currentPage, desk_.lastButtonName, note, QStringLiteral("33"));
}

} // namespace quill
