#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reads and writes at the file edge. A write goes to a temporary file beside
// the target and is renamed over it only when complete, so a failed or interrupted save
// never leaves a half-written file and the old one stays as it was.
namespace quill::safefile {

// False with a description in error when the file cannot be read.
bool readAll(const QString &path, QByteArray &bytes, QString *error = nullptr);
// The same for at most the first maxBytes bytes: for a format whose reader ignores what lies
// behind its records, so that an oversized file is not loaded whole.
bool readPrefix(const QString &path, qint64 maxBytes, QByteArray &bytes, QString *error = nullptr);
// False with a description in error when the file cannot be written; the old file, if
// any, is then untouched.
bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The file as a message names it: absolute, in the system's own form.
QString shownPath(const QString &path);

} // namespace quill::safefile
