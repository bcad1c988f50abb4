/*
 * Splits text into fields, edits INI files, reworks names and numbers for display, and copies or
 * trashes files. Both field splitters run the same routine on separate states that outlive the
 * call, so a continuing call depends on the last one made to that splitter. INI values have their
 * line ends blanked before they are stored or queued, and a failed immediate edit ends in a
 * notice, so callers get no result to test. The file routines resolve stored paths before they ask
 * Qt about them.
 */
#include "core/miscGlobalFunctions.h"

#include "core/BasicNumbers.h"
#include "core/IniFile.h"
#include "core/IniWriteBehind.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "cuelist/model/SequenceFile.h"
#include "platform/model/DialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <cmath>
#include <limits>

namespace quill::miscGlobalFunctions {
namespace {

// What a splitter remembers between calls. Neither the text nor the delimiter is kept, so a
// continuing call must pass the same text and a delimiter of the same length.
struct TokenScan {
    int position = 0; // 1-based; 0 = no scan under way
    int delimiterLength = 0;
};

// One state per splitter for the whole program: a scan started inside another needs the other
// splitter, or the outer scan loses its place.
TokenScan scanA;
TokenScan scanB;

// A positive n starts over at the first field and walks to field n; n = 0 returns the field at the
// remembered position. For "a,b" the calls 1, 0, 0 give "a", "b" and an empty text, and the next 0
// starts again at "a".
QString nextToken(TokenScan &scan, const QString &text, int16_t n, const QString &delimiter)
{
    // A text longer than 32767 characters is treated like an empty one: the result is empty and
    // the scan ends.
    const int length = text.size() > std::numeric_limits<int16_t>::max() ? 0 : static_cast<int>(text.size());
    if (length == 0 || (n == 0 && scan.position > length)) {
        scan.position = 0;
        return {};
    }
    if (n > 0 || scan.position == 0) {
        scan.position = 1;
        scan.delimiterLength = static_cast<int>(delimiter.size());
    }
    const int d = scan.delimiterLength;
    QString field;
    int count = 0;
    for (;;) {
        // An empty delimiter never matches: the field runs to the end of the text.
        const qsizetype found = d > 0 ? text.indexOf(delimiter, scan.position - 1, Qt::CaseSensitive) : -1;
        const int end
            = found < 0 ? length + d + 1 : static_cast<int>(found) + 1; // 1-based position of the delimiter
        if (n > 0)
            ++count;
        field = scan.position <= length ? text.mid(scan.position - 1, std::max(0, end - scan.position))
                                        : QString();
        // Without a further delimiter, end lies beyond the text, so this position exceeds length +
        // d. After a trailing delimiter it is just length + 1, which lets "a," still have an empty
        // second field.
        scan.position = end + d;
        if (n == 0 || count >= n)
            break;
        if (scan.position > length + d) {
            // Past the last field: the number asked for does not exist.
            field.clear();
            break;
        }
    }
    return field;
}

QString lineEndsAsBlanks(const QString &text)
{
    QString copy = text;
    copy.replace(u'\r', u' ');
    copy.replace(u'\n', u' ');
    return copy;
}

} // namespace

QString getToken(const QString &text, int16_t n, const QString &delimiter)
{
    return nextToken(scanA, text, n, delimiter);
}

QString getTokenB(const QString &text, int16_t n, const QString &delimiter)
{
    return nextToken(scanB, text, n, delimiter);
}

void resetTokenScans()
{
    scanA = {};
    scanB = {};
}

QString trimControlChars(const QString &text)
{
    // The two indexes close in from both ends and stop when they meet, so a text of nothing but
    // blanks and control characters gives an empty result.
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

QString readIniString(
    const QString &path, const QString &section, const QString &key, const QString &defaultText)
{
    return IniFile::readString(path, section, key, defaultText);
}

void writeIniString(const QString &path, const QString &section, const QString &key, const QString &value)
{
    writeIniStrings(path, section, {{key, value}});
}

void writeIniStrings(
    const QString &path, const QString &section, const std::vector<std::pair<QString, QString>> &keyValues)
{
    QString error;
    // All values go into one edit, so the file is not written once per key.
    const bool written = IniFile::editFile(
        path,
        [&](IniFile &ini) {
            for (const auto &[key, value] : keyValues)
                ini.setValue(section, key, lineEndsAsBlanks(value));
        },
        &error);
    if (!written) {
        QStringList keys;
        for (const auto &kv : keyValues)
            keys << QLatin1Char('"') + kv.first + QLatin1Char('"');
        notices::report(QStringLiteral("The settings could not be saved in %1 ([%2] %3): %4")
                            .arg(safefile::shownPath(path), section, keys.join(QStringLiteral(", ")), error));
    }
}

void writeIniStringBehind(
    const QString &path, const QString &section, const QString &key, const QString &value)
{
    iniWriteBehind().setValue(path, section, key, lineEndsAsBlanks(value));
}

void deleteIniKey(const QString &path, const QString &section, const QString &key)
{
    // The edit used below also serves the write calls, which create a missing file; leaving here
    // keeps a delete from reaching it.
    if (!IniFile::exists(path))
        return;
    QString error;
    if (!IniFile::editFile(
            path, [&](IniFile &ini) { ini.removeKey(section, key); }, &error))
        notices::report(QStringLiteral("The settings could not be saved in %1 ([%2] \"%3\"): %4")
                            .arg(safefile::shownPath(path), section, key, error));
}

void deleteIniSection(const QString &path, const QString &section)
{
    if (!IniFile::exists(path))
        return;
    QString error;
    if (!IniFile::editFile(
            path, [&](IniFile &ini) { ini.removeSection(section); }, &error))
        notices::report(QStringLiteral("The settings could not be saved in %1 ([%2]): %3")
                            .arg(safefile::shownPath(path), section, error));
}

QString replaceAll(
    const QString &text, const QString &findText, const QString &replacement, int compareMode, bool *replaced)
{
    // Set before the early return, so the caller reads false for an empty findText too.
    if (replaced)
        *replaced = false;
    // An empty findText would match at every position and the loop below would never end.
    if (findText.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = compareMode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result = text;
    qsizetype from = 0;
    for (qsizetype p; (p = result.indexOf(findText, from, cs)) >= 0;) {
        result.replace(p, findText.size(), replacement);
        // Continuing behind the inserted text is what ends the loop when the replacement contains
        // findText: "a" to "aa" in "ba" gives "baa" and searches on from 3.
        from = p + replacement.size();
        if (replaced)
            *replaced = true;
    }
    return result;
}

// The caller's string gets the new characters but keeps its outer blanks; only the returned text
// is trimmed, so use the result as the file name.
QString makeSafeFileName(QString &name)
{
    // No replacement yields a character a later one replaces, so the order is free.
    static constexpr char16_t kPairs[][2] = {{u'<', u'{'}, {u'>', u'}'}, {u':', u';'}, {u'/', u'+'},
        {u'\\', u']'}, {u'|', u'!'}, {u'?', u'&'}, {u'*', u'@'}};
    for (const auto &pair : kPairs)
        name.replace(QChar(pair[0]), QChar(pair[1]));
    return trimBlanks(name);
}

QString formatChannelAddress(int32_t channel)
{
    // Whole-number division and remainder toward zero, as the address was always computed.
    const int64_t c = int64_t(channel) - 1;
    // Channel 512 gives "U:1 CH:512" and 513 gives "U:2 CH:1".
    return QStringLiteral("U:%1 CH:%2").arg(c / 512 + 1).arg(c % 512 + 1);
}

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(paths::resolve(path)).isDir();
}

bool recycleFile(const QString &path, QWidget *, bool)
{
    if (path.isEmpty())
        return false;
    // Waiting writes must land before the move, since a later one could put a file back at this
    // path.
    flushPendingWrites(path);
    const QString original = QFileInfo(paths::resolve(path)).absoluteFilePath();
    if (!QFileInfo::exists(original))
        return false;
    // Qt builds the home trash inside the user's data folder but does not create that
    // folder; without it the move lands in "files" below the working folder instead.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString inTrash;
    if (!QFile::moveToTrash(original, &inTrash))
        return false;
    // A trashed file lies in <trash>/files; anywhere else it is no longer where the
    // operator can restore it from, so it goes back and the delete counts as failed.
    const QDir filesDir = QFileInfo(inTrash).dir();
    const QString trashName = QFileInfo(filesDir.absolutePath()).dir().dirName();
    // Accepts folders such as "Trash/files" and ".Trash-1000/files".
    if (filesDir.dirName() == u"files" && trashName.contains(u"Trash"))
        return true;
    QFile::rename(inTrash, original);
    QDir trash(filesDir.absolutePath() + QStringLiteral("/.."));
    trash.remove(QStringLiteral("info/") + QFileInfo(inTrash).fileName() + QStringLiteral(".trashinfo"));
    // rmdir removes empty folders only, so one that holds anything else stays.
    trash.rmdir(QStringLiteral("info"));
    trash.rmdir(QStringLiteral("files"));
    return false;
}

int32_t readSequencePlaybackNumber(const QString &path)
{
    if (path.isEmpty() || path.compare(u"*.QSQ", Qt::CaseInsensitive) == 0)
        return 0;
    const QString file = paths::resolve(path);
    if (!QFileInfo(file).isFile())
        return 0;
    QByteArray bytes;
    QString error;
    if (!safefile::readAll(file, bytes, &error))
        throw DeskError(error);
    // The range test takes the number as stored and only then is it rounded, so 7.6 is
    // playback 8 and 0.3 is 0, as the desk has always read such a file.
    const double number = basic::val(firstRecordPlaybackText(bytes));
    // Both ends of the range are excluded: 0, negative numbers and 8 itself give 1, while 2.5
    // rounds to the even 2.
    return number > 0 && number < 8 ? static_cast<int32_t>(basic::roundHalfEven(number)) : 1;
}

// A quarter turn about centre 10 takes (20, 10) to (10, 20). Both functions need the unrotated x
// and y, so a caller must not overwrite x before it has computed the new y.
int16_t rotatePointX(int16_t x, int16_t y, int16_t centre, float angle)
{
    const double a = angle;
    return basic::cint(centre + (x - centre) * std::cos(a) - (y - centre) * std::sin(a));
}

int16_t rotatePointY(int16_t x, int16_t y, int16_t centre, float angle)
{
    const double a = angle;
    return basic::cint(centre + (x - centre) * std::sin(a) + (y - centre) * std::cos(a));
}

void copyFolderFiles(const QString &sourceFolder, const QString &targetFolder, int16_t &count)
{
    auto withSeparator = [](const QString &folder) {
        return folder.endsWith(u'\\') || folder.endsWith(u'/') ? folder : folder + u'\\';
    };
    const QDir source(paths::resolve(withSeparator(sourceFolder)));
    const QString target = withSeparator(targetFolder);
    // Reset first, so a missing source folder, which yields no names and no message, reports 0.
    count = 0;
    // Ordinary files only: hidden and system files stay behind, as "*.*" leaves them.
    const QStringList names = source.exists() ? source.entryList(QDir::Files, QDir::Name) : QStringList();
    for (const QString &name : names) {
        QByteArray bytes;
        // Through a temporary file, so a failed copy leaves the target's old file whole.
        const bool copied = safefile::readAll(source.filePath(name), bytes)
            && safefile::writeAtomically(target + name, bytes);
        if (copied) {
            // The count stops at 32767 while the copying goes on.
            if (count < std::numeric_limits<int16_t>::max())
                ++count;
        } else {
            dialogs().beep();
            showMessage(QStringLiteral("Error copying file ") + name);
        }
        // Keeps the program responding between files. Other event handlers can run here, so the
        // caller's count must stay alive and the folders may change during the loop; the list of
        // names was taken beforehand.
        QCoreApplication::processEvents();
    }
}

} // namespace quill::miscGlobalFunctions
