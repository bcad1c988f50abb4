/*
 * Rewrites the desk's bar-separated filters in Qt's form, pair by pair: "Pictures|*.bmp;*.ico|All
 * Files|*.*" becomes "Pictures (*.bmp *.ico);;All Files (*.*)".
 */
#include "platform/model/FileDialogFilter.h"

#include <QStringList>

namespace quill {
namespace {

QString qtPatterns(const QString &patterns)
{
    return patterns.split(u';', Qt::SkipEmptyParts).join(u' ').trimmed();
}

// "(*.QCF)" with the pattern *.QCF: the description ends in its own patterns.
bool showsItsPatterns(const QString &description, const QString &patterns)
{
    const QString d = description.trimmed();
    const qsizetype open = d.lastIndexOf(u'(');
    if (open < 0 || !d.endsWith(u')'))
        return false;
    // For "(*.QCF)" open is 0 and the size 7, so mid(1, 5) gives *.QCF. The bracketed text goes
    // through qtPatterns like the other side, so "(*.bmp;*.ico)" matches too.
    return qtPatterns(d.mid(open + 1, d.size() - open - 2)).compare(patterns, Qt::CaseInsensitive) == 0;
}

} // namespace

QString qtFileDialogFilter(const QString &deskFilter)
{
    if (!deskFilter.contains(u'|'))
        return deskFilter;
    const QStringList parts = deskFilter.split(u'|', Qt::SkipEmptyParts);
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = qtPatterns(parts[i + 1]);
        const QString description = parts[i].trimmed();
        if (showsItsPatterns(description, patterns))
            out << description;
        else if (description.isEmpty())
            out << QStringLiteral("(%1)").arg(patterns);
        else
            out << QStringLiteral("%1 (%2)").arg(description, patterns);
    }
    // An odd count leaves a last part without a partner, which is passed on as it stands: "|*.QCF"
    // splits into one part and gives "*.QCF".
    if (parts.size() % 2)
        out << parts.last();
    return out.join(QStringLiteral(";;"));
}

} // namespace quill
