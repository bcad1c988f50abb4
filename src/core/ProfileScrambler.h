#pragma once

#include <QString>

namespace quill::miscGlobalFunctions {

// Scrambles or restores the attribute and range names of a "Version2" profile file; any
// other tag (case-sensitive) returns the text unchanged. Applying it twice with the same
// tag gives back the original text, so one call serves reading and writing. Blanks are
// never produced and never changed, which keeps the file's blank padding and trimming
// meaningful.
QString scrambleText(const QString &text, const QString &versionTag);

} // namespace quill::miscGlobalFunctions
