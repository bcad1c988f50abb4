#pragma once

#include <QFont>

namespace quill {

// The windows' design type face: Arial at the point size their designs give.
inline QFont arial(double points, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace quill
