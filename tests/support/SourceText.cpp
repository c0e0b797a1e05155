/*
 * Scans C++ text one character at a time for string literals, skipping comments and reading past
 * char literals, and records the line each literal begins on, joining adjacent ones. statementsOf
 * keeps only the SQL statements among them, and programSources walks src/ to supply the file
 * texts.
 */
#include "SourceText.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace testsupport {

QList<SourceLiteral> literalsOf(const QString& src)
{
    QList<SourceLiteral> out;
    int line = 1;
    bool joinNext = false; // only blanks and comments since the last literal
    const int n = int(src.size());
    for (int i = 0; i < n;) {
        const QChar c = src[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            // A line comment stops before its newline, so the next pass through the loop counts
            // that line.
            while (i < n && src[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            const int close = src.indexOf(QLatin1String("*/"), i + 2);
            const int to = close < 0 ? n : close + 2;
            // Newlines inside a block comment still advance the count; an unclosed comment runs to
            // the end of the text.
            line += int(src.mid(i, to - i).count(QLatin1Char('\n')));
            i = to;
        } else if (c == 'R' && i + 1 < n && src[i + 1] == '"' && (i == 0 || !src[i - 1].isLetterOrNumber())) {
            const int open = src.indexOf(QLatin1Char('('), i + 2);
            // The closing sequence is ')', then the delimiter written between R" and '(', then
            // '"'; for R"x(...)x" it is )x".
            const QString closing = QLatin1Char(')') + src.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const int close = src.indexOf(closing, open);
            const int to = close < 0 ? n : close + int(closing.size());
            const QString text = src.mid(open + 1, close - open - 1);
            if (joinNext)
                out.last().sql += text;
            else
                out << SourceLiteral{ line, text };
            // The line advances only after the literal is recorded, so the literal keeps the line
            // it began on.
            line += int(src.mid(i, to - i).count(QLatin1Char('\n')));
            i = to;
            joinNext = true;
            // Skipping the reset at the bottom of the loop leaves joinNext set, so a literal that
            // follows after only blanks and comments joins this one.
            continue;
        } else if (c == '"' || c == '\'') {
            QString text;
            int j = i + 1;
            // The scan stops at the matching quote or at a newline. Only \n and \t are translated;
            // any other escaped character is kept as written, so \" gives a quote.
            for (; j < n && src[j] != c && src[j] != '\n'; ++j) {
                if (src[j] == '\\' && j + 1 < n) {
                    ++j;
                    text += src[j] == 'n' ? QChar('\n') : src[j] == 't' ? QChar('\t') : src[j];
                } else {
                    text += src[j];
                }
            }
            i = j + 1;
            // A char literal is consumed but not recorded and falls through to clear joinNext, so
            // "a" 'b' "c" gives two literals.
            if (c == '"') {
                if (joinNext)
                    out.last().sql += text;
                else
                    out << SourceLiteral{ line, text };
                joinNext = true;
                continue;
            }
        } else {
            ++i;
        }
        // Comments reach this line with c being '/', so they leave a chain of adjacent literals
        // unbroken.
        if (!c.isSpace() && c != '/')
            joinNext = false;
    }
    return out;
}

QList<SourceLiteral> statementsOf(const QString& source)
{
    static const QRegularExpression statement(QStringLiteral(R"(^\s*(select|insert|update|delete|with)\b)"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression placeholder(QStringLiteral(R"(%\d)"));
    QList<SourceLiteral> out;
    for (SourceLiteral s : literalsOf(source)) {
        if (!statement.match(s.sql).hasMatch())
            continue;
        // Each % followed by one digit becomes x, so "DELETE FROM %1" reads as "DELETE FROM x".
        s.sql.replace(placeholder, QStringLiteral("x"));
        out << s;
    }
    return out;
}

QString sourceRoot()
{
    // the report files' folder (set by CTest) stands beside src/
    return QDir(qEnvironmentVariable("TARQUEL_REPORTS_DIR")).absoluteFilePath(QStringLiteral("../src"));
}

QList<SourceFile> programSources()
{
    QList<SourceFile> out;
    const QDir root(sourceRoot());
    QDirIterator it(root.path(), { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = root.relativeFilePath(path);
        if (rel.startsWith(QLatin1String("hisdb/")) || rel.startsWith(QLatin1String("platform/db/")))
            continue;
        QFile f(path);
        // An unreadable file still appears in the list, with a null text.
        out << SourceFile{ rel, f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString() };
    }
    return out;
}

} // namespace testsupport
