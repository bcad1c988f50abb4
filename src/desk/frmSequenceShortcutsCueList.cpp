/*
 * Answers lookups about button groups: the first and next lookups hand the group on to
 * lowestTopInGroup and lowestLeftInGroup, while the others ignore their arguments and give a fixed
 * value or do nothing.
 */
#include "desk/frmSequenceShortcuts.h"

namespace quill {

// Placeholders until the group cue lists land; each returns what an empty group gives.
QString frmSequenceShortcuts::highlightNextButtonInGroup(const QString &)
{
    // A null QString, for which isEmpty() is true as well.
    return QString();
}

QString frmSequenceShortcuts::highlightPreviousButtonInGroup(const QString &)
{
    return QString();
}

void frmSequenceShortcuts::pressGoFromSubmaster(int32_t, int16_t, float, int32_t) { }

int32_t frmSequenceShortcuts::returnFirstButtonInGroup(const QString &group) const
{
    return lowestTopInGroup(group);
}

int32_t frmSequenceShortcuts::returnNextButtonInGroup(const QString &group) const
{
    return lowestLeftInGroup(group);
}

int32_t frmSequenceShortcuts::returnLastColumnInGroup(const QString &) const
{
    return 0;
}

int32_t frmSequenceShortcuts::returnNameCount(const QString &) const
{
    return 1;
}

int32_t frmSequenceShortcuts::returnButtonIndexForName(const QString &) const
{
    return 0;
}

} // namespace quill
