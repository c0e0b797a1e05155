// The report queries are written in the hospital server's dialect: no SQLite-only
// form is left in them, and on the embedded databases the server forms give what
// the SQLite forms they replaced gave, row by row, on the demo data.
#include "TestSupport.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace testsupport;

// Checks that report queries avoid SQLite-only syntax and that server-dialect SQL returns the same
// rows as the SQLite SQL it replaced. One demo database is opened in initTestCase and released in
// cleanupTestCase, so every data row of the comparison runs on the same connection. The dialect
// check parses each *.rpt file as JSON and gathers its query and lookup texts through
// collectQueries. It then blanks their string literals and searches for SQLite-only forms. The
// comparison runs both forms of each data row and matches them cell by cell as text.
class TestReportQueries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_db = std::make_unique<TestDb>(true); }
    void cleanupTestCase() { m_db.reset(); }
    void queriesUseTheServerDialect();
    void serverFormsGiveWhatTheSqliteFormsGave_data();
    void serverFormsGiveWhatTheSqliteFormsGave();

private:
    std::unique_ptr<TestDb> m_db;
};

// Every "query" and "lookup" text of a definition, sub-reports included.
static void collectQueries(const QJsonValue& v, QStringList* out)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // A matching key's value is taken as query text and not searched further; any other
            // key is descended into, which reaches nested sub-report objects.
            if (it.key() == QLatin1String("query") || it.key() == QLatin1String("lookup")) {
                if (it.value().isString()) {
                    *out << it.value().toString();
                } else {
                    // A query stored as an array of lines is joined with newlines; a value that is
                    // neither string nor array yields an empty array and so adds an empty text.
                    QStringList lines;
                    for (const QJsonValue& l : it.value().toArray())
                        lines << l.toString();
                    *out << lines.join('\n');
                }
            } else {
                collectQueries(it.value(), out);
            }
        }
    } else if (v.isArray()) {
        for (const QJsonValue& e : v.toArray())
            collectQueries(e, out);
    }
}

void TestReportQueries::queriesUseTheServerDialect()
{
    const QDir dir(qEnvironmentVariable("TARQUEL_REPORTS_DIR"));
    const QStringList files = dir.entryList({ QStringLiteral("*.rpt") }, QDir::Files);
    // Fewer than seven definitions means the directory was not found or is incomplete, so the loop
    // below would prove nothing.
    QVERIFY(files.size() >= 7);
    // Matches a quoted SQL literal with doubled quotes as escapes, so 'it''s' is one match.
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    // Word boundaries keep server forms clear: in GETDATE() the "date" follows a letter, and in
    // CONVERT(date, ...) no parenthesis follows, so neither matches date\s*\(.
    static const QRegularExpression sqliteOnly(
        QStringLiteral(R"(\|\||\bifnull\s*\(|\bLIMIT\b|\bjulianday\b|\bstrftime\b|\bdate\s*\(|\bdatetime\s*\(|\bsubstr\s*\(|\btrim\s*\()"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& f : files) {
        QFile file(dir.filePath(f));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList queries;
        collectQueries(QJsonDocument::fromJson(file.readAll()).object(), &queries);
        // A definition with no query at all fails here rather than passing the dialect check
        // vacuously.
        QVERIFY2(!queries.isEmpty(), qPrintable(f));
        for (QString q : queries) {
            // Literals are blanked first, so a word such as LIMIT inside a quoted string is not
            // reported.
            q.replace(literal, QStringLiteral("''"));
            const auto m = sqliteOnly.match(q);
            QVERIFY2(!m.hasMatch(), qPrintable(QStringLiteral("%1: %2").arg(f, m.captured())));
        }
    }
}

void TestReportQueries::serverFormsGiveWhatTheSqliteFormsGave_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("sqlite");
    QTest::newRow("census name and days in")
        << "SELECT m.LastName + ', ' + m.FirstName + coalesce(' ' + SUBSTRING(m.MiddleName, 1, 1) + '.', ''), "
           "DATEDIFF(day, p.AdmDate, GETDATE()), coalesce(upper('DR. ' + d.FirstName + ' ' + d.LastName), p.AttendingDr1) "
           "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
           "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = p.AttendingDr1 ORDER BY p.IdNum"
        << "SELECT m.LastName || ', ' || m.FirstName || coalesce(' ' || substr(m.MiddleName, 1, 1) || '.', ''), "
           "CAST(julianday(date('now', 'localtime')) - julianday(date(p.AdmDate)) AS INTEGER), "
           "coalesce(upper('DR. ' || d.FirstName || ' ' || d.LastName), p.AttendingDr1) "
           "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
           "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = p.AttendingDr1 ORDER BY p.IdNum";
    // TOP 1 and LIMIT 1 both take the first poster after ordering by TransDate, with ChargeID
    // breaking ties, so both forms pick the same row.
    QTest::newRow("day of a charge, first poster of a slip")
        << "SELECT CONVERT(date, c.TransDate), (SELECT TOP 1 d.UserID FROM Velmora..tbKidneyCharges d "
           "WHERE d.RefNum = c.RefNum ORDER BY d.TransDate, d.ChargeID), 'OTHER (' + c.RevenueID + ')' "
           "FROM Velmora..tbKidneyCharges c WHERE c.RefNum LIKE '%' + 'K' ORDER BY c.ChargeID"
        << "SELECT date(c.TransDate), (SELECT d.UserID FROM Velmora..tbKidneyCharges d "
           "WHERE d.RefNum = c.RefNum ORDER BY d.TransDate, d.ChargeID LIMIT 1), 'OTHER (' || c.RevenueID || ')' "
           "FROM Velmora..tbKidneyCharges c WHERE c.RefNum LIKE '%' || 'K' ORDER BY c.ChargeID";
    QTest::newRow("day of a request")
        << "SELECT CONVERT(date, l.RequestDate), ISNULL(l.RevenueID, '') FROM STATION..tbNurseLogBook l ORDER BY l.LogID"
        << "SELECT date(l.RequestDate), ifnull(l.RevenueID, '') FROM STATION..tbNurseLogBook l ORDER BY l.LogID";
}

void TestReportQueries::serverFormsGiveWhatTheSqliteFormsGave()
{
    QFETCH(QString, server);
    QFETCH(QString, sqlite);
    const db::Recordset a = testsupport::exec(m_db->conn(), server);
    const db::Recordset b = testsupport::exec(m_db->conn(), sqlite);
    // An empty result would make the row-by-row comparison pass trivially.
    QVERIFY(a.RecordCount() > 0);
    QCOMPARE(a.RecordCount(), b.RecordCount());
    // The column count comes from the server form only; cells are compared through toString, so
    // values that print alike count as equal.
    for (int r = 0; r < a.RecordCount(); ++r)
        for (int c = 0; c < a.FieldCount(); ++c)
            QCOMPARE(a.at(r, c).toString(), b.at(r, c).toString());
}

QTEST_MAIN(TestReportQueries)
#include "tst_reportqueries.moc"
