// The dialect layer: SQL Server text as the program writes it, the SQLite text it
// becomes, and what that text gives on the embedded backend.
#include "TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlDialect.h"
#include <QTemporaryDir>
#include <QTest>

// Each *_data slot fills a table of rows, and the slot of the same name without the suffix runs
// once per row; initTestCase runs before them all, so every row that runs its SQL finds both
// tables holding their three rows.
class TestSqlDialect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void rewrite_data();
    void rewrite();
    void valuesStayInTheirOrder();
    void dateAdd_data();
    void dateAdd();
    void dateDiff_data();
    void dateDiff();
    void objectUses_data();
    void objectUses();

private:
    // Holds both database files for the run; declared before m_conn, it is destroyed after it, so
    // the connection is closed before the directory and its files are removed.
    QTemporaryDir m_dir;
    // One connection shared by all slots: the counts and values the rows expect rest on the data
    // initTestCase left, so no slot may change those rows.
    std::unique_ptr<db::Connection> m_conn;
};

// Fills STATION.t with (1,n1), (2,n2), (3,n3) and main.k with (10,k1), (20,k2), (30,k3); the
// expected results below are worked from these, e.g. count(*) of t gives 3 and max(a) of k gives
// 30.
void TestSqlDialect::initTestCase()
{
    // Without a usable temporary directory the file paths below would point nowhere, so the run
    // stops here.
    QVERIFY(m_dir.isValid());
    // The map pairs the attach name STATION with its own file, so STATION.t and main.k live in two
    // separate files, as two databases do on the server.
    m_conn = db::Connection::openSqlite(m_dir.filePath(QStringLiteral("Velmora.db")),
                                        { { QStringLiteral("STATION"), m_dir.filePath(QStringLiteral("STATION.db")) } });
    // Tables are made in the SQLite form of names, while the rows under test write the server
    // forms STATION..t and velmora..k.
    testsupport::exec(*m_conn, QStringLiteral("CREATE TABLE STATION.t (a INTEGER, b TEXT)"));
    testsupport::exec(*m_conn, QStringLiteral("CREATE TABLE main.k (a INTEGER, b TEXT)"));
    // i runs 1 to 3, giving a = i and b = n<i> in t and a = 10·i and b = k<i> in k.
    for (int i = 1; i <= 3; ++i) {
        testsupport::exec(*m_conn, QStringLiteral("INSERT INTO STATION.t (a, b) VALUES (?, ?)"), { i, QStringLiteral("n%1").arg(i) });
        testsupport::exec(*m_conn, QStringLiteral("INSERT INTO main.k (a, b) VALUES (?, ?)"), { i * 10, QStringLiteral("k%1").arg(i) });
    }
}

// Each row gives the server text, the exact text toSqlite must return for it, and the first value
// of the first row when the server text is run.
void TestSqlDialect::rewrite_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QVariant>("result"); // first column of the first row; invalid: not run

    // A default QVariant is invalid, which rewrite reads as compare the text only; it marks rows
    // that need a bound value, change rows, call a function the tables lack or read the clock.
    const QVariant notRun;
    // names and the forms that were there before
    QTest::newRow("two dots") << "SELECT count(*) FROM STATION..t" << "SELECT count(*) FROM STATION.t" << QVariant(3);
    // The database name matches whatever its case, and the dialect's own database becomes main.
    QTest::newRow("main database, any case") << "SELECT max(a) FROM velmora..k" << "SELECT max(a) FROM main.k"
                                             << QVariant(30);
    // The dbo schema between two names is dropped.
    QTest::newRow("dbo") << "SELECT min(a) FROM STATION.dbo.t" << "SELECT min(a) FROM STATION.t" << QVariant(1);
    // Brackets around the database name stay; only the second dot goes.
    QTest::newRow("bracketed database") << "SELECT count(*) FROM [STATION]..t" << "SELECT count(*) FROM [STATION].t"
                                        << QVariant(3);
    // A function in another database becomes one name joined by two underscores.
    QTest::newRow("function") << "SELECT BILLING.dbo.fnTotal(1)" << "SELECT BILLING__fnTotal(1)" << notRun;
    // The result 'x' shows ifnull falls back to its second argument as ISNULL does.
    QTest::newRow("isnull") << "SELECT ISNULL(NULL, 'x')" << "SELECT ifnull(NULL, 'x')" << QVariant("x");
    // A DELETE without FROM gains one; the next row shows a DELETE that has FROM is left as it is.
    QTest::newRow("delete") << "DELETE STATION..t WHERE a = 99" << "DELETE FROM STATION.t WHERE a = 99" << notRun;
    QTest::newRow("delete from kept") << "delete from t" << "delete from t" << notRun;

    // literals, comments and quoted identifiers pass through
    QTest::newRow("literal untouched") << "SELECT 'STATION..x isnull( getdate() TOP 1'"
                                       << "SELECT 'STATION..x isnull( getdate() TOP 1'"
                                       << QVariant("STATION..x isnull( getdate() TOP 1");
    // The doubled apostrophe stays inside the literal; were it taken as the literal's end,
    // STATION..x and the -- after it would be rewritten or read as a comment.
    QTest::newRow("doubled apostrophe") << "SELECT 'it''s STATION..x -- not a comment'"
                                        << "SELECT 'it''s STATION..x -- not a comment'"
                                        << QVariant("it's STATION..x -- not a comment");
    // The N prefix goes and the literal's text, doubled apostrophe included, stays.
    QTest::newRow("N literal") << "SELECT N'O''Brien ñ'" << "SELECT 'O''Brien ñ'" << QVariant("O'Brien ñ");
    // An apostrophe inside a line comment must not open a literal, or STATION..t on the next line
    // would be read as quoted text and keep its two dots.
    QTest::newRow("apostrophe in a line comment")
        << "SELECT count(*) -- the unit's rows\nFROM STATION..t WHERE b <> 'x'"
        << "SELECT count(*) -- the unit's rows\nFROM STATION.t WHERE b <> 'x'" << QVariant(3);
    // The same holds inside a block comment.
    QTest::newRow("apostrophe in a block comment") << "SELECT /* it's */ count(*) FROM STATION..t"
                                                   << "SELECT /* it's */ count(*) FROM STATION.t" << QVariant(3);
    // Comment text is kept even when it holds ISNULL, DELETE or names with two dots.
    QTest::newRow("comment text untouched") << "SELECT 1 /* STATION..x isnull( DELETE t */"
                                            << "SELECT 1 /* STATION..x isnull( DELETE t */" << QVariant(1);
    QTest::newRow("nested block comment") << "SELECT 2 /* a /* b */ STATION..x */"
                                          << "SELECT 2 /* a / * b * / STATION..x */" << QVariant(2);
    // The TOP in a line comment adds no LIMIT.
    QTest::newRow("TOP in a comment") << "SELECT count(*) FROM STATION..t -- SELECT TOP 1\n"
                                      << "SELECT count(*) FROM STATION.t -- SELECT TOP 1\n" << QVariant(3);
    // A bracketed identifier passes whole, its parentheses and dots included.
    QTest::newRow("bracketed identifier") << "SELECT b AS [isnull(a..b)] FROM STATION..t WHERE a = 2"
                                          << "SELECT b AS [isnull(a..b)] FROM STATION.t WHERE a = 2" << QVariant("n2");
    // The apostrophe inside a double-quoted identifier must not start a literal.
    QTest::newRow("double-quoted identifier") << "SELECT \"b\" AS \"it's\" FROM STATION..t WHERE a = 3"
                                              << "SELECT \"b\" AS \"it's\" FROM STATION.t WHERE a = 3"
                                              << QVariant("n3");

    // TOP belongs to its own SELECT
    QTest::newRow("top") << "select top 1 a from STATION..t order by a desc"
                         << "select a from STATION.t order by a desc LIMIT 1" << QVariant(3);
    // TOP (n) loses its parentheses, DISTINCT stays before the columns, and the LIMIT goes before
    // the trailing semicolon.
    QTest::newRow("top (n) and distinct") << "SELECT DISTINCT TOP (2) a FROM STATION..t ORDER BY a;"
                                          << "SELECT DISTINCT a FROM STATION.t ORDER BY a LIMIT 2;" << QVariant(1);
    // The LIMIT goes before the trailing line comment; placed after it, it would be commented out.
    QTest::newRow("top before a trailing comment") << "SELECT TOP 1 b FROM STATION..t ORDER BY a -- last\n"
                                                   << "SELECT b FROM STATION.t ORDER BY a LIMIT 1 -- last\n"
                                                   << QVariant("n1");
    // The LIMIT closes the subquery inside its parentheses, not the outer statement.
    QTest::newRow("top in a subquery") << "SELECT count(*) FROM (SELECT TOP 2 a FROM STATION..t ORDER BY a) x"
                                       << "SELECT count(*) FROM (SELECT a FROM STATION.t ORDER BY a LIMIT 2) x"
                                       << QVariant(2);
    // Only the subquery gets LIMIT 1, giving 3, and only a = 3 is >= 3, so the count is 1.
    QTest::newRow("top in a scalar subquery")
        << "SELECT count(*) FROM STATION..t WHERE a >= (SELECT TOP 1 a FROM STATION..t ORDER BY a DESC)"
        << "SELECT count(*) FROM STATION.t WHERE a >= (SELECT a FROM STATION.t ORDER BY a DESC LIMIT 1)" << QVariant(1);
    // The outer TOP becomes a LIMIT after the outer ORDER BY; the subquery without TOP gains
    // nothing, and the first of b ordered by a descending is n3.
    QTest::newRow("top outside, none inside")
        << "SELECT TOP 3 b FROM STATION..t WHERE a IN (SELECT a FROM STATION..t) ORDER BY a DESC"
        << "SELECT b FROM STATION.t WHERE a IN (SELECT a FROM STATION.t) ORDER BY a DESC LIMIT 3" << QVariant("n3");
    // SQLite takes LIMIT only at the end of a whole compound select, so each branch with its own
    // TOP is wrapped as SELECT * FROM (… LIMIT n); 1 row plus 2 rows gives 3.
    QTest::newRow("top in each branch of a union")
        << "SELECT count(*) FROM (SELECT TOP 1 a FROM STATION..t UNION ALL SELECT TOP 2 a FROM velmora..k) u"
        << "SELECT count(*) FROM (SELECT * FROM (SELECT a FROM STATION.t LIMIT 1) UNION ALL SELECT * FROM (SELECT a "
           "FROM main.k LIMIT 2)) u"
        << QVariant(3);
    // The ORDER BY after the last branch orders the whole union and stays outside; only the branch
    // with TOP 1 is wrapped, so 1, 2, 3 and 10 in descending order begin with 10.
    QTest::newRow("top in one branch, order of the whole union")
        << "SELECT a FROM STATION..t UNION SELECT TOP 1 a FROM velmora..k ORDER BY a DESC"
        << "SELECT a FROM STATION.t UNION SELECT * FROM (SELECT a FROM main.k LIMIT 1) ORDER BY a DESC" << QVariant(10);

    // functions, conversions and concatenation of the report queries
    QTest::newRow("concatenation") << "SELECT b + ', ' + b FROM STATION..t WHERE a = 1"
                                   << "SELECT b || ', ' || b FROM STATION.t WHERE a = 1" << QVariant("n1, n1");
    // + becomes || when an operand is text, here a text literal inside a call.
    QTest::newRow("concatenation in a call") << "SELECT upper('dr. ' + b) FROM STATION..t WHERE a = 2"
                                             << "SELECT upper('dr. ' || b) FROM STATION.t WHERE a = 2"
                                             << QVariant("DR. N2");
    // A text function's result also makes + a concatenation: N2 followed by n2.
    QTest::newRow("concatenation with a text function") << "SELECT upper(b) + b FROM STATION..t WHERE a = 2"
                                                        << "SELECT upper(b) || b FROM STATION.t WHERE a = 2"
                                                        << QVariant("N2n2");
    // A parenthesized group that is text counts as text for the + after it.
    QTest::newRow("concatenation of a group") << "SELECT ('<' + b) + '>' FROM STATION..t WHERE a = 3"
                                              << "SELECT ('<' || b) || '>' FROM STATION.t WHERE a = 3"
                                              << QVariant("<n3>");
    // In SQLite, || with NULL gives NULL, as the server's + does here, so ifnull returns '-'.
    QTest::newRow("null in a concatenation") << "SELECT ISNULL(' ' + NULL + '.', '-')"
                                             << "SELECT ifnull(' ' || NULL || '.', '-')" << QVariant("-");
    // LIKE becomes a call of tq_like; the pattern '%2' matches only n2, giving 1.
    QTest::newRow("LIKE with a suffix") << "SELECT count(*) FROM STATION..t WHERE b LIKE '%' + '2'"
                                        << "SELECT count(*) FROM STATION.t WHERE tq_like(b, '%' || '2')"
                                        << QVariant(1);
    // parameters numbered, as the pattern stands three times
    QTest::newRow("LIKE a parameter, escaped") << "SELECT count(*) FROM STATION..t WHERE a = ? AND b LIKE ? ESCAPE '\\'"
                                               << "SELECT count(*) FROM STATION.t WHERE a = ?1 AND (b COLLATE NOCASE >= "
                                                  "tq_likefrom(?2, '\\') AND b COLLATE NOCASE < tq_liketo(?2, '\\') "
                                                  "AND tq_like(b, ?2, '\\'))"
                                               << notRun;
    // With only numbers on both sides, + stays: 2 + 1 + 2 = 5.
    QTest::newRow("numbers still add") << "SELECT a + 1 + a FROM STATION..t WHERE a = 2"
                                       << "SELECT a + 1 + a FROM STATION.t WHERE a = 2" << QVariant(5);
    // A quoted number does not make + a concatenation; SQLite reads '1' as a number, giving 3.
    QTest::newRow("a number in quotes still adds") << "SELECT a + '1' FROM STATION..t WHERE a = 2"
                                                   << "SELECT a + '1' FROM STATION.t WHERE a = 2" << QVariant(3);
    // varchar(10) becomes a cut to 10 characters of the text, and the literal turns + into ||.
    QTest::newRow("number converted to text") << "SELECT 'No. ' + CAST(a AS varchar(10)) FROM STATION..t WHERE a = 3"
                                              << "SELECT 'No. ' || substr(CAST(a AS TEXT), 1, 10) FROM STATION.t "
                                                 "WHERE a = 3"
                                              << QVariant("No. 3");
    // Spaces inside the call are allowed; not run, since the result follows the clock.
    QTest::newRow("getdate") << "SELECT getdate ( )" << "SELECT datetime('now','localtime')" << notRun;
    // Casting to date keeps only the date part, as does CONVERT(date, …) below, even with a T
    // before the time.
    QTest::newRow("cast as date") << "SELECT CAST('2026-02-03 10:11:12' AS date)"
                                  << "SELECT date('2026-02-03 10:11:12')" << QVariant("2026-02-03");
    QTest::newRow("convert to date") << "SELECT CONVERT(date, '2026-02-03T10:11:12')"
                                     << "SELECT date('2026-02-03T10:11:12')" << QVariant("2026-02-03");
    // CAST to INTEGER drops the fraction of 12.7, giving 12.
    QTest::newRow("cast as int") << "SELECT CAST(12.7 AS int)" << "SELECT CAST(12.7 AS INTEGER)" << QVariant(12);
    // The expected value is a double, so rewrite compares it as a number, not as text.
    QTest::newRow("convert to money") << "SELECT CONVERT(money, '12.50')" << "SELECT CAST('12.50' AS REAL)"
                                      << QVariant(12.5);
    // Style 101 maps to the format %m/%d/%Y, cut to the 10 of varchar(10).
    QTest::newRow("convert in style 101") << "SELECT CONVERT(varchar(10), '2026-02-03 10:00:00', 101)"
                                          << "SELECT substr(strftime('%m/%d/%Y', '2026-02-03 10:00:00'), 1, 10)"
                                          << QVariant("02/03/2026");
    // Style 112 maps to %Y%m%d, cut to the 8 of char(8).
    QTest::newRow("convert in style 112") << "SELECT CONVERT(char(8), '2026-02-03', 112)"
                                          << "SELECT substr(strftime('%Y%m%d', '2026-02-03'), 1, 8)"
                                          << QVariant("20260203");
    // With max there is no length, so no substr is added.
    QTest::newRow("convert to varchar(max)") << "SELECT CONVERT(nvarchar(max), 5) + 'x'"
                                             << "SELECT CAST(5 AS TEXT) || 'x'" << QVariant("5x");
    // Boundaries crossed are counted: from late 30 January to early 2 February, three midnights
    // are passed, giving 3.
    QTest::newRow("datediff") << "SELECT DATEDIFF(day, '2026-01-30 23:00', '2026-02-02 01:00')"
                              << "SELECT tq_datediff('day', '2026-01-30 23:00', '2026-02-02 01:00')" << QVariant(3);
    // The short part mm becomes month; 31 January plus a month is clamped to 28 February, and a
    // time part is added.
    QTest::newRow("dateadd") << "SELECT DATEADD(mm, 1, '2026-01-31')" << "SELECT tq_dateadd('month', 1, '2026-01-31')"
                             << QVariant("2026-02-28 00:00:00");
    // A lone bound value keeps its plain ?; numbering is only added where a value stands more than
    // once.
    QTest::newRow("dateadd on a bound value") << "SELECT DATEADD(dd, -1, ?)" << "SELECT tq_dateadd('day', -1, ?)"
                                              << notRun;
    // 2026·10000 + 2·100 + 3 = 20260203.
    QTest::newRow("year month day") << "SELECT YEAR('2026-02-03') * 10000 + MONTH('2026-02-03') * 100 + DAY('2026-02-03')"
                                    << "SELECT CAST(strftime('%Y', '2026-02-03') AS INTEGER) * 10000 + "
                                       "CAST(strftime('%m', '2026-02-03') AS INTEGER) * 100 + "
                                       "CAST(strftime('%d', '2026-02-03') AS INTEGER)"
                                    << QVariant(20260203);
    // LEN ignores trailing blanks, so 'ab  ' gives 2.
    QTest::newRow("len ignores trailing blanks") << "SELECT LEN('ab  ')" << "SELECT length(rtrim('ab  '))"
                                                 << QVariant(2);
    // RIGHT(s, n) becomes substr(s, -(n)); bc, a and ef join to bcaef.
    QTest::newRow("substring, left, right") << "SELECT SUBSTRING('abcdef', 2, 2) + LEFT('abcdef', 1) + RIGHT('abcdef', 2)"
                                            << "SELECT substr('abcdef', 2, 2) || substr('abcdef', 1, 1) || "
                                               "substr('abcdef', -(2))"
                                            << QVariant("bcaef");
    // No row of k matches a of 1 to 3, yet LEFT JOIN keeps all 3 rows of t.
    QTest::newRow("LEFT JOIN is not LEFT()") << "SELECT count(*) FROM STATION..t x LEFT JOIN velmora..k y ON y.a = x.a"
                                             << "SELECT count(*) FROM STATION.t x LEFT JOIN main.k y ON y.a = x.a"
                                             << QVariant(3);
}

// The text is checked first, then the server text is run, so both the written rewrite and its
// result on the backend are tested.
void TestSqlDialect::rewrite()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(QVariant, result);
    // A fresh dialect for each row; the name given is the one velmora..k matches, whatever its
    // case.
    QCOMPARE(db::SqlDialect(QStringLiteral("Velmora")).toSqlite(in), out);
    if (!result.isValid())
        return;
    db::Recordset rs;
    try {
        // The server text in, not out, is run, so the connection must make the same rewrite
        // itself.
        rs = testsupport::exec(*m_conn, in);
    } catch (const db::DbError& e) {
        // QFAIL inside the catch ends the slot with the backend's description instead of letting
        // the exception escape.
        QFAIL(qPrintable(e.description()));
    }
    // EOF_ true would mean the statement gave no row to compare.
    QVERIFY(!rs.EOF_());
    // A double is compared as a number, so 12.5 need not be written the same way; all else as
    // text, e.g. integer 3 and QVariant(3) both give "3".
    if (result.typeId() == QMetaType::Double)
        QCOMPARE(rs.Value(0).toDouble(), result.toDouble());
    else
        QCOMPARE(rs.Value(0).toString(), result.toString());
}

// The values '!', 1 and 'n2' must reach the first, second and third ? in order: a > 1 and b <> n2
// leave only a = 3, giving <n3!.
void TestSqlDialect::valuesStayInTheirOrder()
{
    // The rewrites move no bound value: TOP becomes a LIMIT with its number, not a value.
    db::Recordset rs = testsupport::exec(*m_conn,
        QStringLiteral("SELECT TOP 1 '<' + b + ? FROM STATION..t WHERE a > ? AND b <> ? ORDER BY a"),
        { QStringLiteral("!"), 1, QStringLiteral("n2") });
    QCOMPARE(rs.Value(0).toString(), QStringLiteral("<n3!"));
}

// Part names come long or short (yy, wk, hh, d), the number may be text, and a null or unreadable
// date gives a null result.
void TestSqlDialect::dateAdd_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("day") << "day" << QVariant(1) << QVariant("2026-12-31") << QVariant("2027-01-01 00:00:00");
    // 31 January plus one month clamps to 28 February and keeps 08:30.
    QTest::newRow("month clamps") << "month" << QVariant(1) << QVariant("2026-01-31 08:30:00")
                                  << QVariant("2026-02-28 08:30:00");
    // 29 February 2024 plus a year has no 29th in 2025, so it becomes the 28th.
    QTest::newRow("leap year") << "yy" << QVariant(1) << QVariant("2024-02-29") << QVariant("2025-02-28 00:00:00");
    // A T before the time and milliseconds are read; the result has neither.
    QTest::newRow("week back") << "wk" << QVariant(-1) << QVariant("2026-03-05T10:00:00.000")
                               << QVariant("2026-02-26 10:00:00");
    QTest::newRow("hour over midnight") << "hh" << QVariant(3) << QVariant("2026-03-05 22:15:00")
                                        << QVariant("2026-03-06 01:15:00");
    // The text "2" is read as the number 2.
    QTest::newRow("a number as text") << "d" << QVariant("2") << QVariant("2026-03-05") << QVariant("2026-03-07 00:00:00");
    QTest::newRow("null date") << "day" << QVariant(1) << QVariant() << QVariant();
    QTest::newRow("unreadable date") << "day" << QVariant(1) << QVariant("yesterday") << QVariant();
}

// Nullness is compared first, so a null result against a date fails even when both would print as
// empty text.
void TestSqlDialect::dateAdd()
{
    QFETCH(QString, part);
    QFETCH(QVariant, number);
    QFETCH(QVariant, date);
    QFETCH(QVariant, expected);
    const QVariant got = db::SqlDialect::dateAdd(part, number, date);
    QCOMPARE(got.isNull(), expected.isNull());
    if (!expected.isNull())
        QCOMPARE(got.toString(), expected.toString());
}

void TestSqlDialect::dateDiff_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<qint64>("expected");
    // The server counts the boundaries crossed, not whole periods.
    QTest::newRow("day over midnight") << "day" << "2026-03-05 23:59:00" << "2026-03-06 00:01:00" << qint64(1);
    // A to before from counts negative: 6 March back to 1 March is -5.
    QTest::newRow("day back") << "dd" << "2026-03-06" << "2026-03-01" << qint64(-5);
    // One day apart, but one month boundary is crossed, so 1.
    QTest::newRow("month") << "month" << "2026-01-31" << "2026-02-01" << qint64(1);
    QTest::newRow("year") << "year" << "2025-12-31" << "2026-01-01" << qint64(1);
    // Short part qq: 31 March to 1 April crosses from one quarter to the next.
    QTest::newRow("quarter") << "qq" << "2026-03-31" << "2026-04-01" << qint64(1);
    // Weeks begin on Sunday: Saturday to Sunday crosses one boundary, while Sunday 8 March to
    // Saturday 14 March crosses none.
    QTest::newRow("week from Saturday to Sunday") << "week" << "2026-03-07" << "2026-03-08" << qint64(1);
    QTest::newRow("week within") << "week" << "2026-03-08" << "2026-03-14" << qint64(0);
    QTest::newRow("hour") << "hour" << "2026-03-05 10:59:00" << "2026-03-05 11:00:00" << qint64(1);
    // 61 seconds apart, but minutes 10:01 and 10:02 are both entered, so 2.
    QTest::newRow("minute") << "mi" << "2026-03-05 10:00:59" << "2026-03-05 10:02:00" << qint64(2);
    // dates the hospital stored as text in its other forms
    QTest::newRow("short US date") << "day" << "3/5/2026" << "2026-03-08" << qint64(3);
    // 10:30 AM to 13:00 enters hours 11, 12 and 13, giving 3.
    QTest::newRow("US date and time") << "hour" << "03/05/2026 10:30:00 AM" << "2026-03-05 13:00:00" << qint64(3);
    // 12:10 PM is ten past noon and 1:00 PM is 13:00, with no leading zero and no seconds, so 50.
    QTest::newRow("US afternoon") << "minute" << "03/05/2026 12:10:00 PM" << "03/05/2026 1:00 PM" << qint64(50);
}

void TestSqlDialect::dateDiff()
{
    QFETCH(QString, part);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(qint64, expected);
    QCOMPARE(db::SqlDialect::dateDiff(part, from, to).toLongLong(), expected);
}

// Only names starting with the prefix tq_ are listed; brackets are dropped and the name is
// otherwise kept as written.
void TestSqlDialect::objectUses_data()
{
    // "object right" for each use, in the order met
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("uses");
    // STATION..tbNurse does not start with the prefix, so it is not listed.
    QTest::newRow("read, other tables apart")
        << "SELECT s.RefNum FROM Velmora..tq_Slip s JOIN STATION..tbNurse n ON n.RefNum = s.RefNum"
        << QStringList{ "Velmora..tq_Slip SELECT" };
    // Keyword case does not matter, and the dbo form of a name is listed as written.
    QTest::newRow("read in a list and a union")
        << "Select a From BILLING..tbBill, Velmora..tq_Slip Where a = ? Union All Select b From Velmora.dbo.tq_Pack"
        << QStringList{ "Velmora..tq_Slip SELECT", "Velmora.dbo.tq_Pack SELECT" };
    // A name without a database is listed too, here from a nested subquery.
    QTest::newRow("insert from a read")
        << "INSERT INTO Velmora..tq_Slip (RefNum) SELECT RefNum FROM (SELECT RefNum FROM tq_Pack) p"
        << QStringList{ "Velmora..tq_Slip INSERT", "tq_Pack SELECT" };
    // INSERT without INTO still writes, and the brackets around both parts go.
    QTest::newRow("insert without INTO") << "INSERT [Velmora]..[tq_Slip] (RefNum) VALUES (?)"
                                         << QStringList{ "Velmora..tq_Slip INSERT" };
    // SET of given values alone reads nothing, so there is only UPDATE.
    QTest::newRow("update of given values") << "UPDATE Velmora..tq_Set SET Hash = ?, Code = 'TQ'"
                                            << QStringList{ "Velmora..tq_Set UPDATE" };
    // A WHERE reads the table it updates, so SELECT follows UPDATE.
    QTest::newRow("update where") << "UPDATE INVENTORY..tq_Move SET PackageID = ? WHERE StockcardID = ?"
                                  << QStringList{ "INVENTORY..tq_Move UPDATE", "INVENTORY..tq_Move SELECT" };
    // A column on the right of SET reads its own table, as does a WHERE.
    QTest::newRow("update from its own value") << "UPDATE tq_Move SET Quantity = Quantity - ?, At = GETDATE()"
                                               << QStringList{ "tq_Move UPDATE", "tq_Move SELECT" };
    // The alias m is updated, resolved to the table in FROM; that FROM is met first, so SELECT
    // comes before UPDATE.
    QTest::newRow("update of an alias") << "UPDATE m SET PackageID = NULL FROM INVENTORY..tq_Move AS m"
                                        << QStringList{ "INVENTORY..tq_Move SELECT", "INVENTORY..tq_Move UPDATE" };
    QTest::newRow("delete all") << "DELETE FROM Velmora..tq_Slip" << QStringList{ "Velmora..tq_Slip DELETE" };
    // In the order met: the deletion, the subquery's read, then the WHERE's read of the same
    // table.
    QTest::newRow("delete where, without FROM")
        << "DELETE Velmora..tq_Slip WHERE RefNum IN (SELECT RefNum FROM Velmora..tq_Pack)"
        << QStringList{ "Velmora..tq_Slip DELETE", "Velmora..tq_Pack SELECT", "Velmora..tq_Slip SELECT" };
    QTest::newRow("procedure") << "EXEC INVENTORY..tq_Append ?, ?" << QStringList{ "INVENTORY..tq_Append EXECUTE" };
    // A bare name as the whole statement is taken as a procedure call.
    QTest::newRow("procedure by its name") << "INVENTORY..tq_Append" << QStringList{ "INVENTORY..tq_Append EXECUTE" };
    // TRUNCATE gives an empty right, so the entry ends with the space.
    QTest::newRow("emptied, which the text does not say")
        << "TRUNCATE TABLE Velmora..tq_Slip" << QStringList{ "Velmora..tq_Slip " };
    // A name inside a literal or a comment is no use, and t lacks the prefix.
    QTest::newRow("names in texts and comments are none")
        << "SELECT 'Velmora..tq_Slip' AS n FROM t -- DELETE FROM tq_Slip" << QStringList{};
}

// Each use becomes object and right joined by a space, so the lists compare in the order found.
void TestSqlDialect::objectUses()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, uses);
    QStringList found;
    for (const db::SqlDialect::ObjectUse& u : db::SqlDialect::objectUses(sql, QStringLiteral("tq_")))
        found << u.object + QLatin1Char(' ') + u.right;
    QCOMPARE(found, uses);
}

// Builds main; the slots run in the order declared, after initTestCase.
QTEST_MAIN(TestSqlDialect)
#include "tst_sqldialect.moc"
