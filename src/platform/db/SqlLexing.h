#pragma once
#include <QString>

namespace db {

// From the "/*" at `i` to after the "*/" that closes it: the server nests block
// comments, so an inner "/*" needs its own "*/". The end of the text closes
// what is left open.
inline qsizetype afterBlockComment(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    int depth = 0;
    while (i < n) {
        if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
            ++depth;
            i += 2;
        } else if (s[i] == '*' && i + 1 < n && s[i + 1] == '/') {
            i += 2;
            if (--depth == 0)
                break;
        } else {
            ++i;
        }
    }
    return i;
}

} // namespace db
