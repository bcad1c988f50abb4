#pragma once

#include <QString>
#include <cstdint>

namespace quill::libParsePath {

// One part of a stored path ("\" separators, as the desk keeps paths; callers convert):
//    1 drive ("C:")                       2 folder with its final "\"   -2 without it
//    3 drive and folder with final "\"   -3 without it
//    4 base name    5 extension with "."   -5 without it    6 file name
//    7 drive, folder and base name        any other number: empty text
// The folder starts at the first "\", so a relative path loses the name before it; a
// "." at the start of a file name does not begin an extension (".QSQ" is a base name).
QString getPathPart(const QString &path, int32_t part);

} // namespace quill::libParsePath
