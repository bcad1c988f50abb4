#pragma once

#include <QByteArray>
#include <QString>

namespace quill::test {

// Writes the bytes to the path, making its folder first; a failure fails the test.
void writeFile(const QString &path, const QByteArray &bytes);
// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);

} // namespace quill::test
