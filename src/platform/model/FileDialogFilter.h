#pragma once

#include <QString>

namespace quill {

// The desk writes a file dialog's filter as description and pattern pairs separated by bars,
// "(*.QCF)|*.QCF" or "Pictures|*.bmp;*.ico|All Files|*.*", its patterns separated by
// semicolons; a filter without a bar is a plain pattern. Qt wants "description (patterns)"
// pairs separated by ";;", the patterns separated by blanks. A description that shows its
// patterns in brackets already, as most of the desk's do, is given as it is, so that the
// dialog's "Files of type" reads the patterns once.
QString qtFileDialogFilter(const QString &deskFilter);

} // namespace quill
