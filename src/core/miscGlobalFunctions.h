#pragma once

#include <QString>
#include <cstdint>

// The small shared procedures every window of the desk calls.
namespace quill::miscGlobalFunctions {

// Field n (1-based) of text split at delimiter; with n = 0 the field after the one
// returned last. Each splitter keeps its own continuation, so two scans can interleave.
QString getToken(const QString &text, int16_t n, const QString &delimiter);
QString getTokenB(const QString &text, int16_t n, const QString &delimiter);

// The text without characters of code 32 or less at its start and end.
QString trimControlChars(const QString &text);

// Both splitters back to "no scan under way" (start of the program, reset of the desk).
void resetTokenScans();

} // namespace quill::miscGlobalFunctions
