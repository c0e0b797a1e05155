#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

// Rewrites the SQL Server forms the program writes into SQLite's, for the embedded
// backend only. The text is read as tokens: string literals ('...' with '' inside,
// N'...'), comments (-- and /* */, nested as the server nests them) and quoted
// identifiers ("..." and [...]) pass through untouched (the marks of a nested
// comment are broken up, as SQLite does not nest them).
//   DB..name          -> DB.name  (the main database's name -> main.name)
//   DB.dbo.name       -> DB.name
//   DB.dbo.fn(        -> DB__fn(  (a function registered on the connection)
//   N'text'           -> 'text'
//   ISNULL(           -> ifnull(
//   GETDATE()         -> datetime('now','localtime')
//   LEN(x)            -> length(rtrim(x))
//   SUBSTRING(        -> substr(      LEFT(x, n) -> substr(x, 1, n)
//   YEAR/MONTH/DAY(x) -> the part of the date as a number
//   DATEADD(part, n, d) / DATEDIFF(part, a, b) -> tq_dateadd / tq_datediff, which
//                        the embedded connection registers (the server's rules)
//   CAST(x AS type), CONVERT(type, x[, style]) -> SQLite's types; dates and times
//                        by date() / datetime(), a date in a text style by strftime()
//   'a' + x           -> 'a' || x  (a chain of + with a text literal, a text
//                        function or a text conversion in it is a concatenation;
//                        a literal that reads as a number, as in Qty + '1', is not
//                        taken for a text)
//   DELETE table      -> DELETE FROM table
//   SELECT TOP n ...  -> SELECT ... LIMIT n, for the SELECT the TOP belongs to: a
//                        subquery keeps its own limit, and a branch of a UNION
//                        with a TOP becomes a limited subquery of its own
class SqlDialect {
public:
    explicit SqlDialect(QString mainDatabase = QStringLiteral("Velmora"));
    QString toSqlite(const QString& sql) const;
    const QString& mainDatabase() const { return m_main; }

    // The server's DATEADD and DATEDIFF on date texts, as registered on the embedded
    // connection: DATEADD clamps to the month's last day, DATEDIFF counts the
    // boundaries of the part crossed. A null or unreadable date gives null.
    static QVariant dateAdd(const QString& part, const QVariant& number, const QVariant& date);
    static QVariant dateDiff(const QString& part, const QVariant& from, const QVariant& to);

    // The forms of `sql` (as the program writes it) that the hospital's server does
    // not know: SQLite's own functions (ifnull, substr, strftime, ...), the ||
    // operator, LIMIT, rowid, RETURNING, INSERT OR ..., PRAGMA and the like. Each as
    // the text found; empty when the text is the server's dialect.
    static QStringList serverDialectFaults(const QString& sql);

    // Whether the text is a date (with or without its time) that the server reads
    // by the log-in's language (its DATEFORMAT): every form with separators but
    // ISO 8601's with the T ("2026-12-13T08:30:00"); "20261213" reads the same in
    // every language.
    static bool isLanguageDependentDate(const QString& text);
    // The string literals of `sql` that are such dates.
    static QStringList languageDependentDates(const QString& sql);

    // The table an INSERT writes and the columns it names (none named: an empty
    // list). False when `sql` is not an INSERT.
    static bool insertTarget(const QString& sql, QString* table, QStringList* columns);

    // What the statement does to each object it names whose own name (the last
    // part of "DB..name") begins with `prefix`, as the server's rights count it:
    // "SELECT" for one read (in a FROM or JOIN, and the target of an UPDATE or
    // DELETE whose WHERE or new values read its columns), "INSERT", "UPDATE",
    // "DELETE", "EXECUTE" (after EXEC, or a name that begins the text, which the
    // server runs as a procedure), and "" where the statement does not say (as
    // after TRUNCATE TABLE or MERGE). The object as written, in the order met.
    struct ObjectUse {
        QString object;
        QString right;
        bool operator==(const ObjectUse&) const = default;
    };
    static QList<ObjectUse> objectUses(const QString& sql, const QString& prefix);

private:
    QString m_main;
};

} // namespace db
