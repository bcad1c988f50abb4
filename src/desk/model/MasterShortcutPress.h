#pragma once

#include <QString>
#include <cstdint>

// The rules of the master shortcuts that need no window: the reference a sequence file
// is bound by, the playback a pressed shortcut plays on, and the caption of its button.
namespace quill::masterShortcuts {

// Master shortcut buttons 1..kShortcutCount are bound to entries 2..kShortcutCount + 1 of
// shortcutSequencePath.
inline constexpr int32_t kShortcutCount = 511;

// The reference of a full path: the part after the program's Sequences folder and its
// separator ("MyShow\Intro.QSQ"). A path that does not lie inside that folder has no
// reference (empty): a reference built from it would name some other file. The folder is
// compared without regard to case or separator, as stored paths mix both.
QString referenceOf(const QString &programFolder, const QString &fullPath);

// The playback a sequence plays on from the home-playback text of its first record: the
// value rounded half to even when it lies above 0 and below 32000, else 1.
int32_t homePlaybackOf(const QString &homePlaybackText);

// A button's caption: "Sequence " and its number when unassigned; else the file name of
// its reference without folder and extension, with "-" and the number when the numbers
// are shown.
QString captionOf(const QString &reference, int32_t button, bool showNumbers);

} // namespace quill::masterShortcuts
