#pragma once
#include <QString>

namespace db {

// The pattern of a LIKE ... ESCAPE '\' that matches the texts beginning with
// `text`: every character of it stands for itself, the wildcards "%", "_" and
// "[" included.
inline QString BeginsWithPattern(const QString& text)
{
    QString p;
    p.reserve(text.size() + 2);
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('['))
            p += QLatin1Char('\\');
        p += ch;
    }
    return p + QLatin1Char('%');
}

} // namespace db
