/*
 * Holds a desk page's button groups as rectangles in twips and keeps them in step with the page's
 * ini file. Each rectangle has a stored place (left, top) and a shift to where it stands on the
 * present desk: load sets the first and zeroes the second, standOnDesk then works out the shift,
 * pointer lookups add it, and file and membership work leaves it out. An edit reads the page into
 * an IniFile, changes that in memory and writes it once, so a throw on the way leaves the file
 * alone. Submaster levels go through the write-behind queue instead.
 */
#include "desk/model/ButtonGroups.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "core/PathHelper.h"
#include "core/SafeFile.h"
#include "core/miscGlobalFunctions.h"
#include "desk/model/NewButtonPlace.h"
#include "engine/model/TicksWhileWaiting.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

namespace quill {

const std::array<const char *, 7> ButtonGroups::kGroupKeys
    = {"top", "left", "width", "height", "color", "name", "SubMaster"};

namespace {

QString section(int32_t n)
{
    return QString::number(n);
}

// Positions and sizes go out as the text of a single-precision value (whole twips in
// practice: "1155").
QString numberText(double v)
{
    // Narrowing drops the noise of double arithmetic: 1155.00001 becomes exactly 1155 and is
    // written as "1155".
    const float f = static_cast<float>(v);
    // Whole values take the integer path because seven significant digits would turn 12345678 into
    // "1.234568e+07". The 1e9 bound also keeps the cast within qint64.
    if (std::isfinite(f) && f == std::trunc(f) && std::fabs(f) < 1e9f)
        return QString::number(static_cast<qint64>(f));
    return QString::number(f, 'g', 7);
}

// A stored number of a group or button. A missing key is 0; any other text that is not a
// number is a damaged file, which the operation reports.
double storedNumber(const IniFile &ini, const QString &sec, const char *key)
{
    const auto v = ini.value(sec, QLatin1String(key));
    if (!v)
        return 0;
    bool ok = false;
    const double d = v->trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw DeskError(
            QStringLiteral("Type mismatch (\"%1\" of [%2]: \"%3\")").arg(QLatin1String(key), sec, *v));
    return d;
}

// "color" is read leniently: the number the text begins with, 0 when it begins with none.
int32_t storedColour(const IniFile &ini, const QString &sec)
{
    const double c = basic::val(ini.value(sec, QStringLiteral("color")).value_or(QStringLiteral("0")));
    // The range is tested before the cast because converting an out-of-range double to int32_t is
    // undefined. Written as a negation, the test turns away NaN too.
    if (!(c >= std::numeric_limits<int32_t>::min() && c <= std::numeric_limits<int32_t>::max()))
        return 0;
    return static_cast<int32_t>(basic::roundHalfEven(c));
}

// A section without the four keys sums to 0 and counts as absent, while a group at 0, 0 still
// counts through its width and height.
bool present(double top, double left, double width, double height)
{
    return top + left + width + height > 0;
}

IniFile readPage(const QString &pageFile)
{
    // A level still waiting in the write-behind queue has to reach the file first, or the page
    // read here would hold the older one.
    flushPendingWrites(pageFile);
    QByteArray bytes;
    const QString file = paths::resolve(pageFile);
    // A page with no file yet is parsed from empty bytes, so it reads as a page without groups.
    if (QFileInfo::exists(file))
        safefile::readAll(file, bytes);
    return IniFile::fromBytes(bytes);
}

// The file an edit starts from. One that is there but cannot be read is never replaced by
// what the edit would make of an empty page.
IniFile readPageForEdit(const QString &pageFile)
{
    IniFile ini;
    QString error;
    if (!IniFile::load(pageFile, ini, &error))
        throw DeskError(QStringLiteral("%1 could not be read: %2").arg(safefile::shownPath(pageFile), error));
    return ini;
}

// A failed write names the file and the system's reason; the file stays as it was.
void writePage(const QString &pageFile, const IniFile &ini)
{
    QString error;
    if (!writeAtomicallyTicking(paths::resolve(pageFile), ini.toBytes(), &error))
        throw DeskError(
            QStringLiteral("%1 could not be saved: %2").arg(safefile::shownPath(pageFile), error));
}

// Saturated: a place from outside the page's reader must not make the comparison undefined.
int32_t wholeTwips(double v)
{
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    // The negated comparison also sends NaN to the lowest value, so the cast below sees only
    // numbers that fit.
    if (!(v >= lowest))
        return std::numeric_limits<int32_t>::min();
    if (v >= highest)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(basic::roundHalfEven(v));
}

} // namespace

GroupShape &ButtonGroups::shape(int32_t n)
{
    // at() throws std::out_of_range for a number outside 0..10. A negative n becomes a huge size_t
    // and is caught the same way.
    return shapes_.at(static_cast<size_t>(n));
}

const GroupShape &ButtonGroups::shape(int32_t n) const
{
    return shapes_.at(static_cast<size_t>(n));
}

// Derives the controls from the stored rectangle. With top 1000 and height 1650 the slider stands
// at 2500 and the label at 2860, so both reach below the bottom edge at 2650. The shift is zeroed
// here, so standOnDesk has to run after a load, not before it.
void ButtonGroups::layOutLoaded(int32_t n)
{
    GroupShape &s = shape(n);
    s.sliderTop = s.top + s.height - 150;
    s.sliderLeft = s.left + 450;
    s.sliderWidth = s.width - 800;
    s.labelWidth = s.width - 800;
    s.labelTop = s.sliderTop + kSliderHeight;
    s.labelLeft = s.sliderLeft;
    s.cueTop = s.top - 50;
    s.cueLeft = s.left + 10;
    s.shiftX = 0;
    s.shiftY = 0;
}

void ButtonGroups::load(const QString &pageFile)
{
    load(readPage(pageFile));
}

void ButtonGroups::load(const IniFile &ini)
{
    for (int32_t n = 1; n <= kMaxGroups; ++n) {
        const QString sec = section(n);
        // Everything that can throw for a bad number is read before the shape is touched, so a
        // damaged section leaves shape n and the count as they were.
        const double top = storedNumber(ini, sec, "top");
        const double left = storedNumber(ini, sec, "left");
        const double width = storedNumber(ini, sec, "width");
        const double height = storedNumber(ini, sec, "height");
        const int32_t colour = storedColour(ini, sec);
        // When group 1 is absent the loop ends without setting pageGroupCount_, and an earlier
        // count would stay. That is why clear has to come first.
        if (!present(top, left, width, height))
            break;
        GroupShape &s = shape(n);
        s.top = top;
        s.left = left;
        s.width = width;
        s.height = height;
        s.color = colour;
        s.caption = ini.value(sec, QStringLiteral("name")).value_or(QString()).left(IniFile::kMaxValueLength);
        layOutLoaded(n);
        s.visible = true;
        pageGroupCount_ = n;
        ++groupLoadCount_;
    }
}

void ButtonGroups::clear()
{
    for (int32_t n = 1; n <= pageGroupCount_; ++n) {
        shape(n).visible = false;
        shape(n).cueVisible = false;
    }
    // Reset only after the loop above, which uses the count as its bound.
    pageGroupCount_ = 0;
    for (GroupShape &s : shapes_)
        s.cueButton = 0;
}

int32_t ButtonGroups::groupAtPoint(double x, double y) const
{
    return groupHolding(x, y, false);
}

int32_t ButtonGroups::groupShownAt(double x, double y) const
{
    return groupHolding(x, y, true);
}

// The far edges are exclusive, so touching groups never share a point: one at left 1000 with width
// 3300 ends just before 4300, where the next may begin. Where rectangles overlap, the lower number
// wins. Hidden shapes are skipped by their flag, not by the count.
int32_t ButtonGroups::groupHolding(double x, double y, bool shown) const
{
    for (int32_t n = 1; n <= kMaxGroups; ++n) {
        const GroupShape &s = shape(n);
        const double left = s.left + (shown ? s.shiftX : 0);
        const double top = s.top + (shown ? s.shiftY : 0);
        if (s.visible && left <= x && x < left + s.width && top <= y && y < top + s.height)
            return n;
    }
    return 0;
}

void ButtonGroups::standOnDesk(double deskWidth, double deskHeight, double clearBelow)
{
    for (int32_t n = 1; n <= pageGroupCount_; ++n) {
        GroupShape &s = shape(n);
        // The dimmer and the name hang below the rectangle; they come onto the desk too.
        const QSizeF extent(s.width, std::max(s.top + s.height, s.labelTop + kLabelHeight) - s.top);
        // For a loaded group of height 1650 the extent is 2070 high: the label starts 210 below
        // the bottom edge and is 210 high itself.
        const QPointF stored(s.left, s.top);
        QPointF at = deskPages::placeOnDesk(stored, QSizeF(deskWidth, deskHeight), extent);
        const double aboveTheStrip = deskHeight - clearBelow;
        // Only a group that had to be moved is placed a second time, and again from its stored
        // place. With a desk 9000 high and a strip of 1000, a moved group ending at 9000 is placed
        // anew on a desk 8000 high; one whose stored place already reaches into the strip stays
        // there.
        if (at != stored && at.y() + extent.height() > aboveTheStrip && extent.height() <= aboveTheStrip)
            at = deskPages::placeOnDesk(stored, QSizeF(deskWidth, aboveTheStrip), extent);
        // Taken from the stored place each time, so calling this again for another desk size does
        // not add up shifts.
        s.shiftX = at.x() - s.left;
        s.shiftY = at.y() - s.top;
    }
}

QPointF ButtonGroups::shownWithItsGroup(double left, double top) const
{
    // The lookup uses the stored rectangle because the button's place is a stored one too. A
    // button at left 9100 in a group shifted by -2000 stands at 7100.
    const int32_t g = groupAtPoint(left, top);
    if (g == 0)
        return {left, top};
    return {left + shape(g).shiftX, top + shape(g).shiftY};
}

QPointF ButtonGroups::storedForShown(double x, double y) const
{
    // The way back from shownWithItsGroup, so the lookup uses the rectangles where they stand: a
    // point at 7100 in a group shifted by -2000 is stored as 9100. Where shown groups overlap, the
    // lowest number's shift is taken.
    const int32_t g = groupShownAt(x, y);
    if (g == 0)
        return {x, y};
    return {x - shape(g).shiftX, y - shape(g).shiftY};
}

// Writes the stored place without the shift, so saving on a small desk does not alter the layout
// made for a larger one.
void ButtonGroups::setRectangle(IniFile &ini, int32_t n) const
{
    const GroupShape &s = shape(n);
    ini.setValue(section(n), QStringLiteral("top"), numberText(s.top));
    ini.setValue(section(n), QStringLiteral("left"), numberText(s.left));
    ini.setValue(section(n), QStringLiteral("width"), numberText(s.width));
    ini.setValue(section(n), QStringLiteral("height"), numberText(s.height));
}

// Shape n must already have its new rectangle, since both the stored numbers and the buttons'
// groups are taken from the shapes. A colour or name that is not given leaves its key in the file
// untouched.
void ButtonGroups::storeGroup(const QString &pageFile, int32_t n, std::optional<int32_t> colour,
    const std::optional<QString> &name, const std::vector<ButtonPlace> &buttons) const
{
    if (n < 1 || n > kMaxGroups)
        return;
    IniFile ini = readPageForEdit(pageFile);
    setRectangle(ini, n);
    if (colour)
        ini.setValue(section(n), QStringLiteral("color"), QString::number(*colour));
    if (name)
        ini.setValue(section(n), QStringLiteral("name"), *name);
    regroupIn(ini, buttons);
    writePage(pageFile, ini);
}

int32_t ButtonGroups::readSubMaster(const QString &pageFile, int32_t n)
{
    const QString text = miscGlobalFunctions::readIniString(
        pageFile, section(n), QStringLiteral("SubMaster"), QStringLiteral("100"));
    bool ok = false;
    const double level = text.trimmed().toDouble(&ok);
    // Text that is no number gives full level, while a number out of range is clamped: "150" gives
    // 100 and "-5" gives 0.
    if (!ok || !std::isfinite(level))
        return 100;
    return static_cast<int32_t>(basic::roundHalfEven(std::clamp(level, 0.0, 100.0)));
}

void ButtonGroups::storeSubMaster(const QString &pageFile, int32_t n, int32_t level)
{
    iniWriteBehind().setValue(pageFile, section(n), QStringLiteral("SubMaster"), QString::number(level));
}

int32_t ButtonGroups::storedGroupOfButton(const QString &pageFile, const QString &buttonName)
{
    const IniFile ini = readPage(pageFile);
    const double g = storedNumber(ini, buttonName, "group");
    // The test comes before the rounding, so 0.7 gives 0 and not 1. The result is not limited to
    // kMaxGroups; check it before passing it to shape, which throws beyond 10.
    if (!(g >= 1) || g > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(basic::roundHalfEven(g));
}

void ButtonGroups::renumber(const QString &pageFile, int32_t deleted)
{
    if (deleted < 1 || deleted > kMaxGroups)
        return;
    IniFile ini = readPageForEdit(pageFile);
    renumber(ini, deleted);
    writePage(pageFile, ini);
}

void ButtonGroups::renumber(IniFile &ini, int32_t deleted)
{
    if (deleted < 1 || deleted > kMaxGroups)
        return;
    // Stays at 11 only if section 11 holds a group as well and has been moved down to 10;
    // otherwise the loop sets it to the last number in use.
    int32_t vacated = kMaxGroups + 1;
    // Ascending order matters: each section is read before the next round overwrites it. Deleting
    // 2 of 4 groups copies 3 to 2 and 4 to 3, finds 5 absent and vacates 4. Deleting the last
    // group copies nothing and vacates its own number.
    for (int32_t k = deleted + 1; k <= kMaxGroups + 1; ++k) {
        const QString from = section(k);
        const double top = storedNumber(ini, from, "top");
        const double left = storedNumber(ini, from, "left");
        const double width = storedNumber(ini, from, "width");
        const double height = storedNumber(ini, from, "height");
        if (!present(top, left, width, height)) {
            vacated = k - 1;
            break;
        }
        const QString to = section(k - 1);
        ini.setValue(to, QStringLiteral("top"), numberText(top));
        ini.setValue(to, QStringLiteral("left"), numberText(left));
        ini.setValue(to, QStringLiteral("width"), numberText(width));
        ini.setValue(to, QStringLiteral("height"), numberText(height));
        ini.setValue(to, QStringLiteral("color"), QString::number(storedColour(ini, from)));
        // The name is written even when the moved group has none, or the target section would keep
        // the name of the group that held that number before.
        ini.setValue(to, QStringLiteral("name"),
            ini.value(from, QStringLiteral("name")).value_or(QStringLiteral("none")));
    }
    // Only the group's keys, each of them whole however often it is written: a button of
    // the same name keeps its place, group and bump.
    const QString last = section(vacated);
    for (const char *key : kGroupKeys)
        ini.removeKey(last, QLatin1String(key));
    if (!ini.sectionHasKeys(last))
        ini.removeSection(last);
}

void ButtonGroups::deleteGroup(
    const QString &pageFile, int32_t deleted, const std::vector<ButtonPlace> &buttons)
{
    if (deleted < 1 || deleted > kMaxGroups)
        return;
    // The numbering, the rectangles it leaves and the buttons' groups in one write: a page
    // is never stored with its groups renumbered and its buttons still in the old ones.
    IniFile ini = readPageForEdit(pageFile);
    renumber(ini, deleted);
    // The shown shapes still have the old numbering, so a fresh object is loaded from the
    // renumbered settings and decides each button's group. Should the load throw, nothing has been
    // written yet.
    ButtonGroups left;
    left.load(ini);
    left.regroupIn(ini, buttons);
    writePage(pageFile, ini);
}

void ButtonGroups::regroup(const QString &pageFile, const std::vector<ButtonPlace> &buttons) const
{
    if (buttons.empty())
        return;
    IniFile ini = readPageForEdit(pageFile);
    regroupIn(ini, buttons);
    writePage(pageFile, ini);
}

// A button outside the groups gets "0", which clears an old membership. The 10 twips let a button
// slightly off the edge count as inside: at left 995 it is tested at 1005 and belongs to a group
// starting at 1000.
void ButtonGroups::regroupIn(IniFile &ini, const std::vector<ButtonPlace> &buttons) const
{
    for (const ButtonPlace &b : buttons)
        ini.setValue(b.name, QStringLiteral("group"), QString::number(groupAtPoint(b.left + 10, b.top + 10)));
}

int32_t ButtonGroups::lowestTopInGroup(
    int32_t g, const std::vector<ButtonPlace> &buttons, int32_t fallback) const
{
    int32_t lowest = fallback;
    bool found = false;
    for (const ButtonPlace &b : buttons) {
        // The first match replaces the fallback whatever its size: with fallback 0 and tops 2400
        // and 1200 the result is 1200. The corner itself is tested here, without the 10 twips
        // regroupIn adds.
        if (groupAtPoint(b.left, b.top) == g && (!found || wholeTwips(b.top) < lowest)) {
            lowest = wholeTwips(b.top);
            found = true;
        }
    }
    return lowest;
}

int32_t ButtonGroups::lowestLeftInGroup(
    int32_t g, const std::vector<ButtonPlace> &buttons, int32_t fallback) const
{
    int32_t lowest = fallback;
    bool found = false;
    for (const ButtonPlace &b : buttons) {
        if (groupAtPoint(b.left, b.top) == g && (!found || wholeTwips(b.left) < lowest)) {
            lowest = wholeTwips(b.left);
            found = true;
        }
    }
    return lowest;
}

// The lowest top and lowest left may come from different buttons. With buttons at left 1000, top
// 2000 and left 3000, top 1200, the corner sought is 1000, 1200; neither stands there and the
// result is 0.
int32_t ButtonGroups::firstButtonInGroup(
    int32_t g, const std::vector<ButtonPlace> &buttons, const QString &pageFile) const
{
    if (g < 1 || g > pageGroupCount_)
        return 0;
    constexpr int32_t none = std::numeric_limits<int32_t>::max();
    const int32_t t = lowestTopInGroup(g, buttons, none);
    const int32_t l = lowestLeftInGroup(g, buttons, none);
    if (t == none || l == none)
        return 0;
    const IniFile ini = readPage(pageFile);
    for (size_t k = 0; k < buttons.size(); ++k) {
        const ButtonPlace &b = buttons[k];
        if (wholeTwips(b.top) != t || wholeTwips(b.left) != l)
            continue;
        const double stored = storedNumber(ini, b.name, "group");
        // Lying at the right corner is not enough, the file must also name this group. Control
        // indexes start at 1, hence k + 1.
        if (stored >= 1 && static_cast<int32_t>(basic::roundHalfEven(stored)) == g)
            return static_cast<int32_t>(k) + 1;
    }
    return 0;
}

bool ButtonGroups::setCue(int32_t g, int32_t index, double left, double top)
{
    // A refused call leaves the shape's earlier cue as it was.
    if (g < 1 || g > pageGroupCount_)
        return false;
    GroupShape &s = shape(g);
    s.cueLeft = left;
    s.cueTop = top;
    s.cueButton = index;
    s.cueVisible = true;
    return true;
}

double ButtonGroups::snapToGrid(double c, double factor)
{
    const double step = basic::roundHalfEven(factor * 1440);
    // Guards the division below. With factor 0.04 the step is 58, and 1000 / 58 + 0.5 = 17.74
    // floors to 17, giving 986.
    if (step <= 0)
        return c;
    return std::floor(c / step + 0.5) * step;
}

int32_t ButtonGroups::startNewGroup(double left, double top)
{
    if (pageGroupCount_ >= kMaxGroups)
        return 0;
    const int32_t n = ++pageGroupCount_;
    // Only the corner, shift and visibility are set. The slider and label keep their old places
    // until another operation, such as moveGroup or a load, lays them out.
    GroupShape &s = shape(n);
    s.left = left;
    s.top = top;
    s.shiftX = 0;
    s.shiftY = 0;
    s.visible = true;
    return n;
}

void ButtonGroups::drawTo(int32_t n, double x, double y, double anchorLeft, double anchorTop)
{
    GroupShape &s = shape(n);
    // Width and height are judged separately, and a distance of 1155 or less leaves that side at
    // its last size. A pointer left of or above the anchor therefore changes nothing on that side.
    if (x - anchorLeft > kButtonSize + 30)
        s.width = x - anchorLeft;
    if (y - anchorTop > kButtonSize + 30)
        s.height = y - anchorTop;
}

ButtonGroups::HandleHit ButtonGroups::handleAt(double x, double y, bool groupDragRunning) const
{
    HandleHit hit;
    for (int32_t n = 1; n <= kMaxGroups; ++n) {
        const GroupShape &s = shape(n);
        if (!s.visible)
            continue;
        hit.anyGroupShown = true;
        const double l = s.left + s.shiftX, t = s.top + s.shiftY, w = s.width, h = s.height;
        // The order of the tests settles overlaps within a group. For a group at 1000, 1000 sized
        // 3300 x 1650, the right band spans x 4200 to 4400 and the bottom band y 2550 to 2750;
        // where they cross, the width handle wins because it is tried first.
        if (l < x && x < l + 200 && t < y && y < t + 200)
            return {n, Handle::Move, true};
        if (groupDragRunning)
            continue;
        if (l + w - 100 < x && x < l + w + 100 && t < y && y < t + h + 100)
            return {n, Handle::Width, true};
        if (t + h - 100 < y && y < t + h + 100 && l < x && x < l + w + 100)
            return {n, Handle::Height, true};
    }
    return hit;
}

bool ButtonGroups::dragWidth(int32_t n, double x)
{
    GroupShape &s = shape(n);
    const double w = x - (s.left + s.shiftX);
    // The second condition is the stricter one: it needs w above 1100, which keeps the slider
    // wider than 100. The width is measured from where the group stands, so a shifted group still
    // follows the pointer.
    if (!(w > 100 && w - 1000 > 100))
        return false;
    s.width = w;
    s.sliderWidth = w - 1000;
    s.labelWidth = s.sliderWidth;
    return true;
}

bool ButtonGroups::dragHeight(int32_t n, double y)
{
    GroupShape &s = shape(n);
    const double top = s.top + s.shiftY;
    const double h = y - top;
    if (!(h > 100 && top + s.height - 150 > 100))
        return false;
    s.height = h;
    // The height is measured from the shown top, but the slider is placed from the stored top,
    // because the control places are kept without the shift.
    s.sliderTop = s.top + h - 150;
    s.labelLeft = s.sliderLeft;
    s.labelTop = s.sliderTop + kSliderHeight;
    return true;
}

void ButtonGroups::moveGroup(int32_t n, double left, double top)
{
    GroupShape &s = shape(n);
    s.left = basic::roundHalfEven(left);
    s.top = basic::roundHalfEven(top);
    // The given point is where the group now stands, so a shift left over would be added to it a
    // second time.
    s.shiftX = 0;
    s.shiftY = 0;
    s.sliderTop = s.top + s.height - 150;
    s.sliderLeft = s.left + 450;
    s.labelLeft = s.sliderLeft;
    s.labelTop = s.sliderTop + kSliderHeight;
    s.cueVisible = false;
}

} // namespace quill
