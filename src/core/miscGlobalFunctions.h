#pragma once

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class QWidget;

// The small shared procedures every part of the desk calls. Those that place or reach
// windows are in show/miscGlobalFunctionsWindows.h.
namespace quill::miscGlobalFunctions {

// One key of an INI file (quillmora.ini, the button desk's files): the stored text, or the
// default when the file, section or key is missing; at most 254 characters.
QString readIniString(
    const QString &path, const QString &section, const QString &key, const QString &defaultText);
// Writes the key, creating file and section as needed; each CR and each LF of the value is
// stored as one blank, so a value never spans lines. A failed write is reported as a
// notice naming the file, the key and the system's reason.
void writeIniString(const QString &path, const QString &section, const QString &key, const QString &value);
// Several keys of one section in one edit, each value as writeIniString stores it: one
// synced write, and a file that holds all of them or none.
void writeIniStrings(
    const QString &path, const QString &section, const std::vector<std::pair<QString, QString>> &keyValues);
// The same key written behind (core/IniWriteBehind.h): for what the desk keeps while the
// show runs without the operator asking for a save (a window opened, a strip shown or
// hidden, a preset moved), which must not hold the output for a synced write. It lands
// within the write-behind's delay, before any read of the file, and at the program's end;
// a failed write is reported the same way.
void writeIniStringBehind(
    const QString &path, const QString &section, const QString &key, const QString &value);
// Removes one key (deleteIniKey), or a whole section with every key in it
// (deleteIniSection); a missing file, section or key is no error.
// A failed write is reported as writeIniString reports it.
void deleteIniKey(const QString &path, const QString &section, const QString &key);
void deleteIniSection(const QString &path, const QString &section);

// Field n (1-based) of text split at delimiter; with n = 0 the field after the one
// returned last. Each splitter keeps its own continuation, so two scans can interleave.
QString getToken(const QString &text, int16_t n, const QString &delimiter);
QString getTokenB(const QString &text, int16_t n, const QString &delimiter);

// Every occurrence of findText replaced, left to right; a replacement is never searched
// again. compareMode 0 compares exactly, 1 without regard to case. replaced, when given,
// tells whether anything was replaced. An empty findText replaces nothing.
QString replaceAll(const QString &text, const QString &findText, const QString &replacement,
    int compareMode = 0, bool *replaced = nullptr);

// Replaces the characters a file name may not hold (< > : / \ | ? *) in name itself and
// returns that text without leading and trailing blanks.
QString makeSafeFileName(QString &name);

// The text without characters of code 32 or less at its start and end.
QString trimControlChars(const QString &text);

// "U:<universe> CH:<channel in the universe>" of an absolute channel (1 and up).
QString formatChannelAddress(int32_t channel);

// Copies every ordinary file of source (not folders, not hidden files) into target,
// replacing files of the same name; count receives the number copied. A file that fails
// beeps and says "Error copying file <name>", and the copy goes on.
void copyFolderFiles(const QString &sourceFolder, const QString &targetFolder, int16_t &count);

// Whether the path (stored or native form, any case of its parts) names an existing folder.
bool isFolder(const QString &path);

// Moves the file or folder to the desktop's trash, from where it can be restored. owner and
// silent have no effect here (there is no progress window to own or hide); true when the
// path was moved.
bool recycleFile(const QString &path, QWidget *owner = nullptr, bool silent = false);

// The playback a sequence file (.QSQ) belongs to: a number above 0 and below 8 stored in
// its first record, rounded half to even (so 7.6 gives 8 and 0.3 gives 0), 1 for anything
// else stored there, 0 for an empty path, the bare filter "*.QSQ" or a file that does not
// exist. Throws DeskError when the file cannot be read or is too short to
// hold its first record; the caller reports it.
int32_t readSequencePlaybackNumber(const QString &path);

// The point (x, y) rotated about (centre, centre) by angle radians, each coordinate
// rounded half to even. Throws OverflowError when the result leaves 16 bits.
int16_t rotatePointX(int16_t x, int16_t y, int16_t centre, float angle);
int16_t rotatePointY(int16_t x, int16_t y, int16_t centre, float angle);

// Both splitters back to "no scan under way" (start of the program, reset of the desk).
void resetTokenScans();

} // namespace quill::miscGlobalFunctions
