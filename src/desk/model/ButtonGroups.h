#pragma once

#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quill {

class IniFile;

// A desk button as the groups see it: its name, which is also its section in the page's
// "pageSetting.ini", and the top-left corner of its control in twips.
struct ButtonPlace {
    QString name;
    double left = 0;
    double top = 0;
};

// One group rectangle of a page with the controls that travel with it: the submaster slider
// along its bottom edge, the name label under the slider and the frame over its cue button.
// All places in twips of the desk's client area. A hidden rectangle keeps its size, place,
// colour and caption, so a new group drawn with it starts from the size it had last.
struct GroupShape {
    double left = 0;
    double top = 0;
    double width = 3300;
    double height = 1650;
    int32_t color = 0; // red + 256 x green + 65536 x blue
    bool visible = false;
    // How far the rectangle stands from its stored place on a desk smaller than the one it
    // was laid out on: brought whole onto the desk, its buttons with it. The stored place
    // (left, top) stays until the operator moves the group.
    double shiftX = 0;
    double shiftY = 0;

    double sliderLeft = 0;
    double sliderTop = 0;
    double sliderWidth = 2910;
    double labelLeft = 0;
    double labelTop = 0;
    double labelWidth = 2895;
    QString caption = QStringLiteral("Button Group Master");

    double cueLeft = 0;
    double cueTop = 0;
    bool cueVisible = false;
    int32_t cueButton = 0; // control index of the group's cue button; 0 = none
};

// The button groups of the shown desk page and their storage in the page's
// "pageSetting.ini": one section per group, named by its number ("1".."10"), with the keys
// "top", "left", "width", "height", "color", "name" and "SubMaster"; each button's own
// section holds the number of its group under "group". Numbers are dense: a group is
// present when top + left + width + height is above 0, and the first number that is not
// present ends the page's groups.
//
// A button may be named like a group ("3"): it then shares the section with group 3. The
// two never share a key, so every group operation here touches the group's own keys and
// leaves a button's "x", "y", "group" and "bump" where they are.
//
// No widget: the desk window shows these rectangles and calls these operations. Reading
// operations throw DeskError ("Type mismatch ...") for a stored number that is no number;
// the window reports it with its own message.
class ButtonGroups {
public:
    static constexpr int32_t kMaxGroups = 10;
    static constexpr double kSliderHeight = 360;
    static constexpr double kLabelHeight = 210;
    static constexpr double kButtonSize = 1125; // the template button, also the cue frame
    // The keys of a group's section; nothing else of the section is the group's.
    static const std::array<const char *, 7> kGroupKeys;

    // ---- the shown groups ----
    // 0 is the hidden template; 1..10 the groups of the page.
    GroupShape &shape(int32_t n);
    const GroupShape &shape(int32_t n) const;
    int32_t pageGroupCount() const { return pageGroupCount_; }
    // Groups loaded since the desk opened; the cue table follows the page once above 0.
    int32_t groupLoadCount() const { return groupLoadCount_; }

    // Reads the page's groups into shapes 1..n and shows them, with their controls laid out
    // below them. On a number that cannot be read it throws; the groups read before stay
    // shown and counted. The caller hides the old groups first (clear).
    void load(const QString &pageFile);
    void load(const IniFile &pageSettings);
    // Hides groups 1..count with their controls and cue frames; the count becomes 0 and
    // every cue is forgotten. Sizes, places, colours and captions stay.
    void clear();

    // The lowest group 1..10 whose rectangle is visible and holds the point
    // (left <= x < left + width, top <= y < top + height); 0 when none. Stored places: the
    // buttons' places as the page keeps them.
    int32_t groupAtPoint(double x, double y) const;
    // The same for a point of the desk as it is shown (the pointer): each rectangle where
    // it stands.
    int32_t groupShownAt(double x, double y) const;

    // ---- the desk the page is shown on ----
    // Brings every shown group whole onto a desk of that size (twips), its dimmer and name
    // below it included, the way a button is (deskPages::placeOnDesk); a group that fits
    // stands at its stored place. One brought in stands above the desk's bottom strip
    // (clearBelow twips high) where it fits there: brought down onto the strip, the strip's
    // controls would cover its dimmer.
    void standOnDesk(double deskWidth, double deskHeight, double clearBelow = 0);
    // Where a button stored at (left, top) stands, brought along with the group its
    // top-left corner lies in (the group a drag of the group carries it with).
    QPointF shownWithItsGroup(double left, double top) const;
    // The stored place for a button put at a point of the desk as it is shown: inside a
    // group standing away from its stored place, the same place in the group's stored
    // rectangle, so that the button belongs to the group and stands where it was put.
    QPointF storedForShown(double x, double y) const;

    // ---- the file ----
    // Every write reads the file once and saves it once; a file that cannot be read or saved
    // throws DeskError naming it and the reason, and stays as it was.
    //
    // A group edit in one write: the rectangle of shape n, its colour and name when given,
    // and every button's group from the shown rectangles (as regroup).
    void storeGroup(const QString &pageFile, int32_t n, std::optional<int32_t> colour,
        const std::optional<QString> &name, const std::vector<ButtonPlace> &buttons) const;
    // The stored level of group n, 100 when none is stored or the text is no number, kept
    // within the slider's 0..100.
    static int32_t readSubMaster(const QString &pageFile, int32_t n);
    // Written behind (core/IniWriteBehind.h): a dragged dimmer gives a value per pixel, and
    // only the latest reaches the file, at most 300 ms later or when the drag ends. Every
    // operation here reads the file through the file edge, which lands it first. A failed
    // write is a notice, not a throw.
    static void storeSubMaster(const QString &pageFile, int32_t n, int32_t level);
    // The stored "group" of the button's section, 0 when missing or below 1.
    static int32_t storedGroupOfButton(const QString &pageFile, const QString &buttonName);
    // Closes the gap a deleted group leaves: every later group moves one number down with its
    // rectangle, colour and name (an unnamed one gets "none"); the levels stay with their
    // numbers, and the last number loses its group keys (its level too). Its section goes
    // only when nothing else is left in it.
    static void renumber(const QString &pageFile, int32_t deleted);
    static void renumber(IniFile &pageSettings, int32_t deleted);
    // Delete Group in one write: the renumbering, then every button's group from the
    // rectangles the page has after it.
    static void deleteGroup(
        const QString &pageFile, int32_t deleted, const std::vector<ButtonPlace> &buttons);
    // Writes "group" of every button from the shown rectangles, taking a point 10 twips
    // inside the button's top-left corner. buttons[k] is control k + 1.
    void regroup(const QString &pageFile, const std::vector<ButtonPlace> &buttons) const;

    // ---- the cue highlight ----
    // The smallest top (left) among the buttons whose top-left corner lies in group g, as a
    // whole number of twips; none gives the fallback.
    int32_t lowestTopInGroup(int32_t g, const std::vector<ButtonPlace> &buttons, int32_t fallback) const;
    int32_t lowestLeftInGroup(int32_t g, const std::vector<ButtonPlace> &buttons, int32_t fallback) const;
    // The control index of the group's first button: stored in group g, at the group's
    // lowest top and lowest left both; 0 when no button is both.
    int32_t firstButtonInGroup(
        int32_t g, const std::vector<ButtonPlace> &buttons, const QString &pageFile) const;
    // Puts group g's cue frame over the button at (left, top) and remembers its index.
    // Nothing for a group that is not shown.
    bool setCue(int32_t g, int32_t index, double left, double top);

    // ---- editing with the mouse ----
    // The grid the desk snaps to: the nearest multiple of round(factor x 1440) twips (58 for
    // 0.04, 288 for 0.2); exactly half a step goes up.
    static double snapToGrid(double c, double factor);
    // A new group at the (snapped) point with the size its rectangle had last: its number,
    // or 0 when the page has its 10 groups already.
    int32_t startNewGroup(double left, double top);
    // The rectangle being drawn follows the pointer, never smaller than a button + 30.
    void drawTo(int32_t n, double x, double y, double anchorLeft, double anchorTop);

    enum class Handle { None, Move, Width, Height };
    struct HandleHit {
        int32_t group = 0; // 0 with Handle::None: the default pointer
        Handle handle = Handle::None;
        bool anyGroupShown = false; // with none the pointer is left as it is
    };
    // The handle under the pointer: the top-left corner (moves the group), the right edge
    // (its width), the bottom edge (its height), in group order, strict bounds, each group
    // where it stands. While a group drag runs only the move handles are tried. The width
    // and height drags follow the pointer from where the group stands too.
    HandleHit handleAt(double x, double y, bool groupDragRunning) const;
    // The right edge follows x while the group stays wider than 1100 twips.
    bool dragWidth(int32_t n, double x);
    // The bottom edge follows y while it stays more than 100 twips below the top.
    bool dragHeight(int32_t n, double y);
    // The group's corner to the (snapped) point, its slider and label with it, its cue frame
    // hidden; the caller moves the carried buttons by the same distance. The point is where
    // the operator puts the group on this desk, so it becomes its stored place.
    void moveGroup(int32_t n, double left, double top);

private:
    // The lowest shown group holding the point, each at its stored place or where it stands.
    int32_t groupHolding(double x, double y, bool shown) const;
    void layOutLoaded(int32_t n);
    void setRectangle(IniFile &ini, int32_t n) const;
    void regroupIn(IniFile &ini, const std::vector<ButtonPlace> &buttons) const;
    std::array<GroupShape, kMaxGroups + 1> shapes_ {};
    int32_t pageGroupCount_ = 0;
    int32_t groupLoadCount_ = 0;
};

} // namespace quill
