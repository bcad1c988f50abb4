#pragma once

#include <QString>

namespace quill::matrix {

// A file dropped onto one of the matrix editor's picture libraries: copied into the
// library folder under its own name, replacing a library file of that name in one rename,
// so that whenever the desk stops the folder holds the old picture or the new one whole,
// never neither. What a drop cut off by a kill left beside it is cleared by the next drop.
// Empty when the copy is in place; otherwise the system's reason, and the folder is as
// it was.
QString dropIntoLibrary(const QString &file, const QString &folder);

} // namespace quill::matrix
