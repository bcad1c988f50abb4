/*
 * Free functions with no shared state: paths are compared in a lower-case, backslash form, while
 * the text handed back is cut from the caller's own spelling.
 */
#include "desk/model/MasterShortcutPress.h"

#include "core/BasicNumbers.h"
#include "core/libParsePath.h"

namespace quill::masterShortcuts {
namespace {

QString comparable(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\')).toLower();
}

} // namespace

QString referenceOf(const QString &programFolder, const QString &fullPath)
{
    QString prefix = comparable(programFolder);
    while (prefix.endsWith(QLatin1Char('\\')))
        prefix.chop(1);
    // Trailing separators are gone by now, so "C:/Quill/" and "C:/Quill" both give
    // "c:\quill\sequences\".
    prefix += QStringLiteral("\\sequences\\");
    const QString path = comparable(fullPath);
    if (path.size() <= prefix.size() || !path.startsWith(prefix))
        return {};
    QString reference = fullPath.mid(prefix.size());
    return reference.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

int32_t homePlaybackOf(const QString &homePlaybackText)
{
    const double value = basic::val(homePlaybackText);
    // 2.5 gives 2 and 3.5 gives 4; 0, negative values and 32000 fail the test and give 1.
    if (value > 0 && value < 32000)
        return static_cast<int32_t>(basic::roundHalfEven(value));
    return 1;
}

QString captionOf(const QString &reference, int32_t button, bool showNumbers)
{
    const QString trimmed = reference.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Sequence ") + QString::number(button);
    // QString::replace() works in place, hence the copy of the const text.
    QString stored = trimmed;
    const QString name = libParsePath::getPathPart(stored.replace(QLatin1Char('/'), QLatin1Char('\\')), 4);
    return showNumbers ? name + QLatin1Char('-') + QString::number(button) : name;
}

} // namespace quill::masterShortcuts
