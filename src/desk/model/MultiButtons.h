#pragma once

#include "desk/model/SequenceCollection.h"

#include <QString>
#include <cstdint>

// Multi and auto-pilot buttons without a window: the lists the desk builds and plays kept
// as their .MUL and .QTO files (through the one SequenceListRecord codec), the names an
// operator may give them, the sequence files a multi's members play, and the level a
// member starts at.
namespace quill::multiButtons {

inline constexpr const char *kMultiExtension = ".MUL";
inline constexpr const char *kAutoPilotExtension = ".QTO";

// Writes the list as the file at path, one record per entry in list order, through a
// temporary file renamed over the old one: a failed save leaves the old file as it was.
// hidden marks every record as a hidden member (kind 99); otherwise every record is of
// kind 0, whatever the entries hold. False with the reason in error.
bool writeList(const QString &path, const SequenceCollection &list, bool hidden, QString *error);

// The entries of the file at path in file order, names and pages without their fill
// blanks; a trailing part record is not read. A missing file is an empty list. False with
// the reason when the file exists but cannot be read (list then empty).
bool readList(const QString &path, SequenceCollection &list, QString *error);

// The step list's line of an entry: its trimmed name, "  Release: ", "True" or "False".
QString listLine(const clsSequence &entry);

// The name an operator typed made a file name (the characters files cannot hold replaced,
// blanks trimmed); empty when what is left is blank or would leave the page folder, with
// the reason in error.
QString safeButtonName(const QString &typed, QString *error);

// The sequence file a member plays, below the Sequences folder and as a full path. A
// hidden member (blank page) lies in the show's folder itself.
QString memberRelativeFile(const QString &show, const clsSequence &member);
QString memberFullFile(const QString &sequencesFolder, const QString &show, const clsSequence &member);

// The group a member plays in: the multi button's own group wins; the member's own
// counts only when the multi button has none.
int32_t memberGroup(int32_t multiGroup, int32_t memberOwnGroup);

// The level a member starts at: its group dimmer's, or 100 when the group has no dimmer
// (no group, or one the shown page does not have).
int32_t memberLevel(int32_t group, int32_t shownGroups, int32_t dimmerValue);

} // namespace quill::multiButtons
