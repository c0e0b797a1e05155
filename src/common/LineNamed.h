#pragma once
#include <QString>

// A refusal about one line of a grid names the line first, by the label the
// grid shows for it ("Line 2: Invalid Code"), so that the user knows which
// line to mend whichever key, click or save brought the refusal.
inline QString LineNamed(int lineNo, const QString& words)
{
    return QStringLiteral("Line %1: ").arg(lineNo) + words;
}
