#pragma once

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace quill::test {

// Compares text with tests/golden/<name>; on a mismatch writes <name>.actual beside it
// for review and fails.
::testing::AssertionResult matchesGolden(const QString &name, const QByteArray &actual);

// Hex dump, sixteen bytes a line, for readable golden files of binary records.
QByteArray hexLines(const QByteArray &bytes);

} // namespace quill::test
