#pragma once
#include <QFont>

namespace ui {

// The windows' Arial at a point size, bold or not.
inline QFont arial(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace ui
