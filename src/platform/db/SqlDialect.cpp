#include "SqlDialect.h"
#include <QRegularExpression>

namespace db {

SqlDialect::SqlDialect(QString mainDatabase) : m_main(std::move(mainDatabase)) {}

// Splits into code and literal segments: literals ('...' with '' inside) are kept as they are.
static QStringList splitLiterals(const QString& sql, QList<bool>* isLiteral)
{
    QStringList out;
    QString cur;
    bool inLit = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!inLit) {
            if (c == '\'') {
                out << cur;
                isLiteral->append(false);
                cur = c;
                inLit = true;
            } else {
                cur += c;
            }
        } else {
            cur += c;
            if (c == '\'') {
                if (i + 1 < sql.size() && sql[i + 1] == '\'') {
                    cur += sql[++i];
                } else {
                    out << cur;
                    isLiteral->append(true);
                    cur.clear();
                    inLit = false;
                }
            }
        }
    }
    out << cur;
    isLiteral->append(inLit);
    return out;
}

QString SqlDialect::rewriteCode(const QString& code, bool* topSeen, QString* topCount) const
{
    QString s = code;
    static const QRegularExpression fnCall(
        QStringLiteral(R"(\b([A-Za-z_][A-Za-z0-9_]*)\.dbo\.([A-Za-z_][A-Za-z0-9_]*)\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    s.replace(fnCall, QStringLiteral("\\1__\\2("));
    static const QRegularExpression dbo(QStringLiteral(R"(\.dbo\.)"), QRegularExpression::CaseInsensitiveOption);
    s.replace(dbo, QStringLiteral(".."));
    // DB..name: the main database becomes `main`
    static const QRegularExpression twoDots(QStringLiteral(R"((\[?)([A-Za-z_][A-Za-z0-9_]*)(\]?)\.\.)"));
    QString result;
    int last = 0;
    auto it = twoDots.globalMatch(s);
    while (it.hasNext()) {
        auto m = it.next();
        result += s.mid(last, m.capturedStart() - last);
        const QString dbName = m.captured(2);
        if (dbName.compare(m_main, Qt::CaseInsensitive) == 0)
            result += QStringLiteral("main.");
        else
            result += dbName + '.';
        last = m.capturedEnd();
    }
    result += s.mid(last);
    s = result;
    static const QRegularExpression isnull(QStringLiteral(R"(\bisnull\s*\()"), QRegularExpression::CaseInsensitiveOption);
    s.replace(isnull, QStringLiteral("ifnull("));
    static const QRegularExpression getdate(QStringLiteral(R"(\bgetdate\s*\(\s*\))"), QRegularExpression::CaseInsensitiveOption);
    s.replace(getdate, QStringLiteral("datetime('now','localtime')"));
    static const QRegularExpression del(QStringLiteral(R"(\bdelete\s+(?!from\b))"), QRegularExpression::CaseInsensitiveOption);
    s.replace(del, QStringLiteral("DELETE FROM "));
    static const QRegularExpression top(QStringLiteral(R"(\bselect\s+top\s+(\d+)\s+)"), QRegularExpression::CaseInsensitiveOption);
    auto tm = top.match(s);
    if (tm.hasMatch()) {
        *topSeen = true;
        *topCount = tm.captured(1);
        s.replace(tm.capturedStart(), tm.capturedLength(), QStringLiteral("SELECT "));
    }
    return s;
}

QString SqlDialect::toSqlite(const QString& sql) const
{
    QList<bool> lit;
    const QStringList parts = splitLiterals(sql, &lit);
    QString out;
    bool topSeen = false;
    QString topCount;
    for (int i = 0; i < parts.size(); ++i)
        out += lit[i] ? parts[i] : rewriteCode(parts[i], &topSeen, &topCount);
    if (topSeen) {
        QString trimmed = out.trimmed();
        if (trimmed.endsWith(';'))
            trimmed.chop(1);
        out = trimmed + QStringLiteral(" LIMIT ") + topCount;
    }
    return out;
}

} // namespace db
