#pragma once

#include "desk/model/ButtonGroups.h"

#include <QString>
#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QWidget;

namespace quill {

class frmSequenceShortcuts;
class Slider;

// The button groups of a desk page: up to 10 rectangles whose buttons belong to them, each
// with a submaster slider, a name label and a cue frame, drawn, moved and sized with the
// mouse on the page, and the group menu. The model is desk/ButtonGroups.
class DeskGroupsPane {
public:
    explicit DeskGroupsPane(frmSequenceShortcuts &desk);

    int32_t pageGroupCount = 0;
    int32_t groupLoadCount = 0; // groups loaded since the desk opened
    int32_t pointedGroup = 0; // the group under the last mouse-down on the page; the menu's
    bool groupCreateMode = false; // the next left press on the page starts a new group
    bool groupDrawStarted = false; // a new rectangle follows the pointer
    double groupAnchorLeft = 0; // the rectangle's corner when the drawing or drag began
    double groupAnchorTop = 0;
    QString resizeWidthGroup = QStringLiteral("0"); // the group whose right edge is pulled
    QString resizeHeightGroup = QStringLiteral("0"); // the group whose bottom edge is pulled
    QString movingGroup = QStringLiteral("0"); // the group dragged by its corner
    struct clsCoordinates {
        double left = 0;
        double tOp = 0;
        int32_t indexx = 0;
    };
    std::vector<clsCoordinates> dragMembers; // the buttons a group drag carries, as they stood
    void createGroupControls();
    void loadPageGroups(int32_t deletingGroup);
    void clearPageGroups();
    // The first shown group whose rectangle holds the point (twips); 0 when none.
    int32_t returnGroupAtPoint(double x, double y) const;
    void highlightFirstButtonInGroup(int32_t group, int32_t index);
    void regroupButtons();
    // Stores the group's rectangle, asks its colour and name when told, regroups the page.
    void saveButtonGroup(const QString &group, bool askColour, bool askName);
    // Deletes the group of the group menu (pointedGroup) and closes the gap.
    void deleteGroup();
    void renumberGroups(int32_t deleted);
    int32_t getGroupSubMaster(const QString &group);
    void saveGroupSubMaster(const QString &group);
    // The stored group of a button of a page (key "group"), of a control of the current
    // page, and of a name on the first page that has it in a group.
    int32_t returnButtonGroupOnPage(const QString &page, const QString &buttonName) const;
    int32_t returnGroupOfButtonIndex(int32_t index, const QString &page) const;
    int32_t findGroupOfButton(const QString &buttonName) const;
    int32_t lowestTopInGroup(const QString &group) const;
    int32_t lowestLeftInGroup(const QString &group) const;
    void sldrDimmer_Scroll(int32_t n);
    // The top bar's "Group Buttons" (leave false) toggles group drawing; a group drawn
    // (leave true) ends it.
    void setGroupCreate(bool leave);
    // The pointer over a group's handles; with the left button held, the drag it starts.
    QString canIResizeAGroup(double x, double y, int32_t button);
    // The group steps of the page's mouse handlers; the mouse-down's false ends the handler.
    bool groupsMouseDown(int32_t button, int32_t shift, double x, double y);
    void groupsMouseMove(int32_t button, int32_t shift, double x, double y);
    void groupsMouseUp(int32_t button, int32_t shift, double x, double y);
    const ButtonGroups &buttonGroups() const { return groups_; }
    std::vector<QWidget *> shpGroup;
    std::vector<Slider *> sldrDimmer;
    std::vector<QLabel *> lblMaster;
    std::vector<QWidget *> shpHighLightSequence;
    QMenu *clkButtonGroup = nullptr;
    QAction *clkEditGroupColor = nullptr;
    QAction *clkEditGroupName = nullptr;
    QAction *clkDeleteGroup = nullptr;
    QAction *clkCreateNEwButton = nullptr;
    // The operator let go of group dimmer n: the group's submaster in the group submaster
    // window takes its level (and hands it back through adjustCurrentPageGroup).
    void sldrDimmer_DragEnd(int32_t n);
    void showGroupControls(int32_t n);
    // Stands the page's groups on the desk as it is sized: one laid out on a bigger desk,
    // that would reach beyond this one's edge, is brought whole onto it, its stored place
    // kept (its buttons follow it, DeskButtonPlaces). Run with the buttons' own.
    void standOnDesk();
    // The cue frames over their buttons where those stand now.
    void followCueButtons();
    void syncGroupFields();
    ButtonGroups groups_;

private:
    void finishLoadingGroups();
    void bringOntoTheDesk();
    void enableGroupControls(bool enabled);
    void popUpGroupMenu(double x, double y);
    void clkEditGroupColor_Click();
    void clkEditGroupName_Click();
    void freeWingGroupStrip(int32_t n);
    QString pageSettingsFile(const QString &page) const;
    std::vector<ButtonPlace> pageButtonPlaces() const;
    QWidget *groupShapesTop_ = nullptr;
    int32_t groupDialogColour_ = 0; // the colour the picker shows first: the last one chosen
    bool groupLimitShown_ = false; // the press met the page's limit of groups
    frmSequenceShortcuts &desk_;
};

} // namespace quill
