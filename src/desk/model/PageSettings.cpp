/*
 * Reads and edits one page's ini file by one of two routes, chosen by whether held_ is set. Reads
 * pass through read(), with readNumber() on top for numbers, and writes through edit(), so these
 * two choose between the copy in memory and the file. Without hold() an edit goes to the file and
 * throws when it fails; after hold() it only marks changed_, and commit() saves and reports
 * failure by its result. The static overloads that take an IniFile change just that object and
 * leave saving to the caller.
 */
#include "desk/model/PageSettings.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "core/PathHelper.h"
#include "core/SafeFile.h"
#include "core/miscGlobalFunctions.h"
#include "platform/model/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <utility>

namespace quill {
namespace {

const QString kX = QStringLiteral("x");
const QString kY = QStringLiteral("y");
const QString kGroup = QStringLiteral("group");
const QString kBump = QStringLiteral("bump");
const QString kModeSection = QStringLiteral("ReleaseorStack");
const QString kSubMaster = QStringLiteral("SubMaster");

} // namespace

PageSettings::PageSettings(QString path)
    : path_(std::move(path))
{
}

void PageSettings::hold()
{
    held_ = std::make_shared<IniFile>();
    // When the file cannot be loaded held_ goes back to null, so later reads and writes go to the
    // file one by one.
    if (!IniFile::load(path_, *held_))
        held_.reset();
    changed_ = false;
}

bool PageSettings::commit(QString *error)
{
    // Nothing held or nothing edited counts as success, and the file is not touched. The copy
    // stays held after a save, so later edits gather in it again and need another commit().
    if (!held_ || !changed_)
        return true;
    changed_ = false;
    QString reason;
    if (IniFile::save(path_, *held_, &reason))
        return true;
    if (error)
        *error = notSavedText(path_, reason);
    return false;
}

void PageSettings::setOne(const QString &section, const QString &key, const QString &value)
{
    edit([&](IniFile &ini) { ini.setValue(section, key, value); });
}

template<class Edit> void PageSettings::edit(Edit &&change)
{
    if (held_) {
        change(*held_);
        // Set without comparing values, so storing the value already there still makes commit()
        // save.
        changed_ = true;
        return;
    }
    QString error;
    if (!IniFile::editFile(path_, change, &error))
        throw DeskError(notSavedText(path_, error));
}

QString PageSettings::notSavedText(const QString &path, const QString &reason)
{
    return QStringLiteral("%1 could not be saved: %2").arg(safefile::shownPath(path), reason);
}

PageSettings PageSettings::ofPage(const QString &show, const QString &page)
{
    return PageSettings(
        QDir(programFolder()).filePath(QStringLiteral("Sequences/%1/%2/%3").arg(show, page, fileName())));
}

QString PageSettings::numberText(double v)
{
    // Passing through float drops the digits single precision cannot hold: 1234.56789 is written
    // as " 1234.568".
    const QString digits = QString::number(static_cast<float>(v), 'g', 7);
    return v >= 0 ? QLatin1Char(' ') + digits : digits;
}

QString PageSettings::groupSection(int32_t group)
{
    return QString::number(group);
}

QString PageSettings::read(const QString &section, const QString &key, const QString &defaultText) const
{
    if (held_)
        return held_->value(section, key).value_or(defaultText).left(IniFile::kMaxValueLength);
    return miscGlobalFunctions::readIniString(path_, section, key, defaultText);
}

double PageSettings::readNumber(const QString &section, const QString &key, const QString &defaultText) const
{
    const QString text = read(section, key, defaultText).trimmed();
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok)
        throw DeskError(QStringLiteral("Type mismatch ([%1] \"%2\" of %3: \"%4\")")
                            .arg(section, key, QFileInfo(path_).fileName(), text));
    return v;
}

void PageSettings::removeKeys(const QString &section, std::initializer_list<const char *> keys)
{
    // With no file there is nothing to delete, so edit() is not run at all. A held copy is edited
    // whether or not the file exists.
    if (!held_ && !IniFile::exists(path_))
        return;
    edit([&](IniFile &ini) {
        for (const char *key : keys)
            ini.removeKey(section, QLatin1String(key));
        if (!ini.sectionHasKeys(section))
            ini.removeSection(section);
    });
}

bool PageSettings::readButtonPosition(const QString &name, double &top, double &left) const
{
    // Both are read before the test, so a bad text in either throws. A single zero is a real
    // place: x = 0 with y = 300 is returned, and only 0 with 0 means no place.
    const double y = readNumber(name, kY);
    const double x = readNumber(name, kX);
    if (x == 0 && y == 0)
        return false;
    // A place no screen can show is a damaged file, refused as a text that is no number is.
    for (const auto &[key, v] : {std::pair {kX, x}, std::pair {kY, y}}) {
        // Negated because each comparison with NaN is false: a plain "greater than" test would let
        // NaN through. The limit is 32767 * 15 = 491505 twips on both sides of zero, so 491505
        // passes and 491506 throws, with top and left still unchanged.
        if (!(std::fabs(v) <= kFarthestPlaceTwips))
            throw DeskError(
                QStringLiteral("Overflow ([%1] \"%2\" of %3: \"%4\")")
                    .arg(name, key, QFileInfo(path_).fileName(), read(name, key, QString()).trimmed()));
    }
    top = x;
    left = y;
    return true;
}

void PageSettings::writeButtonPosition(const QString &name, double top, double left, int32_t group)
{
    edit([&](IniFile &ini) { writeButtonPosition(ini, name, top, left, group); });
}

void PageSettings::writeButtonPosition(
    IniFile &ini, const QString &name, double top, double left, int32_t group)
{
    ini.setValue(name, kX, numberText(top));
    ini.setValue(name, kY, numberText(left));
    ini.setValue(name, kGroup, numberText(group));
}

int32_t PageSettings::buttonGroup(const QString &name) const
{
    const double g = readNumber(name, kGroup);
    // Zero, negative and NaN values fail the test and give 0 without reaching clng().
    return g > 0 ? basic::clng(g) : 0;
}

void PageSettings::writeButtonGroup(const QString &name, int32_t group)
{
    setOne(name, kGroup, numberText(group));
}

bool PageSettings::isBump(const QString &name) const
{
    return read(name, kBump, QStringLiteral("False")).trimmed() == QStringLiteral("True");
}

void PageSettings::setBump(const QString &name, bool bump)
{
    setOne(name, kBump, bump ? QStringLiteral("True") : QStringLiteral("False"));
}

void PageSettings::deleteButton(const QString &name)
{
    removeKeys(name, {"x", "y", "group", "bump"});
}

void PageSettings::deleteButton(IniFile &ini, const QString &name)
{
    // These must stay the same keys as the literals in the overload above, or one of the two would
    // leave part of a button behind.
    for (const QString &key : {kX, kY, kGroup, kBump})
        ini.removeKey(name, key);
    if (!ini.sectionHasKeys(name))
        ini.removeSection(name);
}

void PageSettings::copyButton(const QString &from, const QString &to)
{
    edit([&](IniFile &ini) { copyButton(ini, from, to); });
}

void PageSettings::copyButton(IniFile &ini, const QString &from, const QString &to)
{
    for (const QString &key : {kX, kY, kGroup, kBump}) {
        // A key the source lacks is skipped, not cleared: a target that already has group 2 keeps
        // it when the source has no group.
        if (const auto v = ini.value(from, key))
            ini.setValue(to, key, *v);
    }
}

QString PageSettings::buttonMode() const
{
    return read(kModeSection, QStringLiteral("value"), QStringLiteral("Default")).trimmed();
}

void PageSettings::setButtonMode(const QString &mode)
{
    setOne(kModeSection, QStringLiteral("value"), mode);
}

PageSettings::Group PageSettings::readGroup(int32_t group) const
{
    const QString s = groupSection(group);
    Group g;
    g.top = readNumber(s, QStringLiteral("top"));
    g.left = readNumber(s, QStringLiteral("left"));
    g.width = readNumber(s, QStringLiteral("width"));
    g.height = readNumber(s, QStringLiteral("height"));
    // The colour is read leniently: a text that does not start with a number gives black.
    g.color = basic::clng(basic::val(read(s, QStringLiteral("color"), QStringLiteral("0"))));
    g.name = read(s, QStringLiteral("name"), QString());
    return g;
}

void PageSettings::writeGroupPlace(int32_t group, double top, double left, double width, double height)
{
    const QString s = groupSection(group);
    // One edit instead of four setOne() calls, which without a held copy would each go to the
    // file.
    edit([&](IniFile &ini) {
        ini.setValue(s, QStringLiteral("top"), numberText(top));
        ini.setValue(s, QStringLiteral("left"), numberText(left));
        ini.setValue(s, QStringLiteral("width"), numberText(width));
        ini.setValue(s, QStringLiteral("height"), numberText(height));
    });
}

void PageSettings::writeGroupColor(int32_t group, int32_t color)
{
    setOne(groupSection(group), QStringLiteral("color"), numberText(color));
}

void PageSettings::writeGroupName(int32_t group, const QString &name)
{
    setOne(groupSection(group), QStringLiteral("name"), name);
}

int32_t PageSettings::groupSubMaster(int32_t group) const
{
    return basic::clng(readNumber(groupSection(group), kSubMaster, QStringLiteral("100")));
}

void PageSettings::setGroupSubMaster(int32_t group, int32_t level)
{
    setOne(groupSection(group), kSubMaster, numberText(level));
}

void PageSettings::deleteGroup(int32_t group, bool keepLevel)
{
    // With keepLevel a stored SubMaster stays, so removeKeys() still finds a key and keeps the
    // section, and groupSubMaster() goes on returning that level instead of 100.
    if (keepLevel)
        removeKeys(groupSection(group), {"top", "left", "width", "height", "color", "name"});
    else
        removeKeys(groupSection(group), {"top", "left", "width", "height", "color", "name", "SubMaster"});
}

bool PageSettings::deleteFile()
{
    // A pending level lands first and goes with the file, as if it had been written at once.
    flushPendingWrites(path_);
    // The held copy is left alone: after hold() reads still answer from memory, and a commit()
    // with changes saves to this path again.
    const QString file = paths::resolve(path_);
    return !QFileInfo::exists(file) || QFile::remove(file);
}

bool PageSettings::exists() const
{
    return IniFile::exists(path_);
}

} // namespace quill
