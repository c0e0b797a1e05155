#pragma once
#include <QString>

namespace db {

// Text as the hospital's server compares it.

// The text for LIKE ... ESCAPE '\' taken literally: its own %, _, [ and \ match
// only themselves (the server reads "[" as the start of a set of characters).
inline QString likeLiteral(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"))
        .replace(QLatin1Char('['), QStringLiteral("\\["));
    return t;
}

// A LIKE ... ESCAPE '\' pattern for the texts that begin with `text`.
inline QString likePrefix(const QString& text) { return likeLiteral(text) + QLatin1Char('%'); }

// The server compares texts without regard to trailing blanks.
inline QString withoutTrailingBlanks(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

} // namespace db
