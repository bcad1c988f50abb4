#pragma once

#include "core/IniFile.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace quill {

// A page's "pageSetting.ini", the one place where the layout of a desk page lives: the
// buttons' places, groups and bump flags, the page's button mode, and the groups'
// rectangles, colours, names and submaster levels. Every edit goes to the file at once;
// nothing is kept between operations.
//
//   [<button name>]  x = top, y = left (twips; "x" is the top, not the horizontal),
//                    group = the group holding its top-left corner (0 none), bump = True|False
//   [ReleaseorStack] value = Default | Release | Stack
//   [<group 1..10>]  top, left, width, height (twips), color (r + 256 g + 65536 b), name,
//                    SubMaster (0..100, missing 100)
//
// A button named like a group number ("3") shares the section with that group. Their keys
// differ, so each deletion removes only its own keys and the section goes only when
// nothing is left in it: deleting the button keeps the group and the other way round.
//
// Every write goes to the file at once and throws DeskError naming the file and the
// system's reason when it cannot be saved; the file then stays as it was.
//
// Numbers are written as the desk always wrote them, with one blank before a non-negative
// number (" 1155"); readers ignore the blanks. A text that is no number where a number is
// read throws DeskError ("Type mismatch"), for the reading operation to report.
class PageSettings {
public:
    explicit PageSettings(QString path);
    // The settings file of a page of a show, below the program folder.
    static PageSettings ofPage(const QString &show, const QString &page);
    static QString fileName() { return QStringLiteral("pageSetting.ini"); }
    const QString &path() const { return path_; }

    // From hold() on, reads and writes go to a copy of the file held in memory, which
    // commit() saves in one write: a page load that reads and stores 300 places reads the
    // file once and writes it at most once. Without hold() every call goes to the file.
    void hold();
    // Saves what changed since hold(); false with the file and reason in error when it
    // could not.
    bool commit(QString *error = nullptr);

    // ---- buttons ----
    // The farthest a button can stand from the desk's corner: X11 keeps window
    // coordinates in 16 bits, so no screen shows a control beyond 32,767 pixels.
    static constexpr double kFarthestPlaceTwips = 32767.0 * 15;
    // A stored place: false when "x" and "y" are both 0 (or missing), the values then
    // untouched; otherwise top = "x" and left = "y". A place farther out than
    // kFarthestPlaceTwips (or one that is no finite number) throws DeskError ("Overflow").
    bool readButtonPosition(const QString &name, double &top, double &left) const;
    // "x" = top, "y" = left and "group" in one write.
    void writeButtonPosition(const QString &name, double top, double left, int32_t group);
    static void writeButtonPosition(
        IniFile &ini, const QString &name, double top, double left, int32_t group);
    // "group": 0 when missing or not above 0.
    int32_t buttonGroup(const QString &name) const;
    void writeButtonGroup(const QString &name, int32_t group);
    bool isBump(const QString &name) const;
    void setBump(const QString &name, bool bump);
    // The button's own keys go ("x", "y", "group", "bump"); the section too when nothing else
    // is in it.
    void deleteButton(const QString &name);
    // The button's keys copied under a new name (Rename Button); the old ones stay.
    void copyButton(const QString &from, const QString &to);
    // The same two on a copy of the file held in memory, for an edit that saves several
    // files together.
    static void deleteButton(IniFile &ini, const QString &name);
    static void copyButton(IniFile &ini, const QString &from, const QString &to);

    // ---- the page's button mode ----
    // "Default" when missing; any other stored text as it is.
    QString buttonMode() const;
    void setButtonMode(const QString &mode);

    // ---- groups ----
    struct Group {
        double top = 0;
        double left = 0;
        double width = 0;
        double height = 0;
        int32_t color = 0;
        QString name;
        // A group counts when its four numbers add up to more than 0.
        bool present() const { return top + left + width + height > 0; }
    };
    Group readGroup(int32_t group) const;
    void writeGroupPlace(int32_t group, double top, double left, double width, double height);
    void writeGroupColor(int32_t group, int32_t color);
    void writeGroupName(int32_t group, const QString &name);
    // "SubMaster": 100 when missing.
    int32_t groupSubMaster(int32_t group) const;
    void setGroupSubMaster(int32_t group, int32_t level);
    // The group's own keys go (the rectangle, colour, name, and SubMaster unless keepLevel);
    // the section too when nothing else is in it.
    void deleteGroup(int32_t group, bool keepLevel = false);

    // ---- the whole file ----
    // Reset Page: the file goes; a missing file counts as done.
    bool deleteFile();
    bool exists() const;

    // One number as the desk writes it: a blank before a non-negative value, at most seven
    // significant digits (" 1155", "-30", " 2.5").
    static QString numberText(double v);
    static QString groupSection(int32_t group);

private:
    double readNumber(
        const QString &section, const QString &key, const QString &defaultText = QStringLiteral("0")) const;
    QString read(const QString &section, const QString &key, const QString &defaultText) const;
    void removeKeys(const QString &section, std::initializer_list<const char *> keys);

    template<class Edit> void edit(Edit &&change);
    static QString notSavedText(const QString &path, const QString &reason);
    void setOne(const QString &section, const QString &key, const QString &value);

    QString path_;
    std::shared_ptr<IniFile> held_;
    bool changed_ = false;
};

} // namespace quill
