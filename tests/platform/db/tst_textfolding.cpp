// Names compared as the hospital's server compares them: every letter without
// regard to case, on the embedded databases, in every name search, with the
// name's index still serving the search.
#include "TestSupport.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerText.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/TextFolding.h"
#include <QScopeGuard>
#include <QTest>
#include <sqlite3.h>

using testsupport::TestDb;

// One TestDb, made once in initTestCase, serves every test function. nameSearches writes each
// renamed row back, so later data rows see the demo data again.
class TestTextFolding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void nameSearches_data();
    void nameSearches();
    void equalityAndOrderFoldEveryLetter();
    void patternsOtherThanAPrefix_data();
    void patternsOtherThanAPrefix();
    void prefixSearchKeepsTheIndex_data();
    void prefixSearchKeepsTheIndex();

private:
    std::unique_ptr<TestDb> m_db;
};

namespace {

// The name column of each search, and one row's key in the demo data.
struct Search {
    const char* name;
    const char* table;
    // The column that picks one row (the lowest by ORDER BY) and that the rename and its undo both
    // match on.
    const char* key;
    const char* column;
};
// nameSearches_data crosses each entry with each name: 5 searches by 11 names give 55 data rows.
const Search kSearches[] = {
    { "patient list", "PATIENT_DATA..tbMaster", "HospNum", "LastName" },
    { "walk-in search", "PATIENT_DATA..tbWalkIn", "HospNum", "LastName" },
    { "cash patient search", "CLINICAL_AREA..tbPTCashPatient", "HospNum", "LastName" },
    { "assessment status", "Velmora..tbKidneyAssessment", "AssessLineID", "PatientName" },
    { "doctor code search", "BUILD_FILE..tbCoDoctor", "DoctorID", "LastName" },
};

} // namespace

void TestTextFolding::initTestCase() { m_db = std::make_unique<TestDb>(true); }

void TestTextFolding::nameSearches_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("found");
    struct Name {
        const char* stored;
        const char* typed;
        bool found;
    };
    // A row is found when the stored name starts with the typed text, ignoring case. For example,
    // "peña-o'dell" by "PEÑA-O'" hits because the hyphen and apostrophe match themselves. "PENA"
    // by "peña" misses because ñ is not n, and "ÉLAN" by "el" misses because É is not E.
    const Name names[] = {
        { "PEÑA-O'DELL", "peña", true },   { "PEÑA-O'DELL", "PEÑA", true },  { "peña-o'dell", "PEÑA-O'", true },
        { "JOSÉ", "josé", true },          { "josé", "JOSÉ", true },         { "MÜLLER", "mü", true },
        { "müller", "MÜLLER", true },      { "Ñuñez", "ÑUÑ", true },
        // accents are letters of their own, as on the server
        { "PENA", "peña", false },         { "ÉLAN", "el", false },          { "PEÑA", "peñx", false },
    };
    // Each row is named like "patient list: PEÑA-O'DELL by peña", so a failure shows the search,
    // the stored name and the typed text.
    for (const Search& s : kSearches)
        for (const Name& n : names)
            QTest::addRow("%s: %s by %s", s.name, n.stored, n.typed)
                << QString::fromLatin1(s.table) << QString::fromLatin1(s.key) << QString::fromLatin1(s.column)
                << QString::fromUtf8(n.stored) << QString::fromUtf8(n.typed) << n.found;
}

// The search's own form: the name column LIKE the typed prefix, escaped.
void TestTextFolding::nameSearches()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, found);
    db::Connection& c = m_db->conn();
    // TOP 1 with ORDER BY on the key picks the lowest key, so every data row for one table renames
    // the same record. An empty table fails here, before anything is written.
    const QVariant row = m_db->scalar(QStringLiteral("SELECT TOP 1 %1 FROM %2 ORDER BY %1").arg(key, table));
    QVERIFY2(row.isValid(), "the demo has a row to name");
    // The record's name before the rename, kept so the guard can write it back.
    const QVariant before = m_db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, key),
                                         { row });
    const QString rename = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, key);
    testsupport::exec(c, rename, { stored, row });
    // The guard runs when the function returns, including the early return of a failed QCOMPARE,
    // so a failing row still leaves the demo name in place.
    auto restore = qScopeGuard([&] { testsupport::exec(c, rename, { before, row }); });
    QStringList hits;
    // (as the hospital's procedures run it)
    db::Recordset rs = testsupport::exec(c, QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIKE ? ESCAPE '\\' ORDER BY %3")
                                                .arg(key, table, column),
                                         { db::likePrefix(typed) });
    // Collects every key the search returns. Only the renamed row's key is looked for, so other
    // rows that share the prefix do not change the result.
    for (; !rs.EOF_(); rs.MoveNext())
        hits << rs.Value(0).toString();
    QCOMPARE(hits.contains(row.toString()), found);
}

namespace {
// The rows of `sql` run on the connection's own handle, one text a row.
QStringList rawRows(db::Connection& c, const char* sql)
{
    QStringList rows;
    // Goes to sqlite3_prepare_v2 on the connection's handle instead of through Execute, so the SQL
    // reaches SQLite exactly as written.
    sqlite3_stmt* st = nullptr;
    // A statement that fails to prepare yields the single row "error", which then shows in the
    // QCOMPARE's output.
    if (sqlite3_prepare_v2(static_cast<sqlite3*>(c.sqliteHandle()), sql, -1, &st, nullptr) != SQLITE_OK)
        return { QStringLiteral("error") };
    while (sqlite3_step(st) == SQLITE_ROW)
        rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return rows;
}
} // namespace

// The key and name columns' collation, and UPPER and LOWER, for every letter.
void TestTextFolding::equalityAndOrderFoldEveryLetter()
{
    db::Connection& c = m_db->conn();
    // rawRows keeps only column 0, so this compares just the first result (1); the second
    // expression is checked on its own below.
    QCOMPARE(rawRows(c, "SELECT 'PEÑA-O''DELL' = 'peña-o''dell' COLLATE NOCASE, 'PEÑA' = 'PENA' COLLATE NOCASE"),
             QStringList{ "1" });
    // NOCASE must still tell Ñ from N, so this comparison gives 0.
    QCOMPARE(rawRows(c, "SELECT 'PEÑA' = 'PENA' COLLATE NOCASE"), QStringList{ "0" });
    // "ñ" with its capital, after "n"; the shorter first
    QCOMPARE(rawRows(c, "SELECT n FROM (SELECT 'peñb' AS n UNION ALL SELECT 'PEÑA' UNION ALL SELECT 'PENZ' "
                        "UNION ALL SELECT 'peña2') ORDER BY n COLLATE NOCASE"),
             (QStringList{ "PENZ", "PEÑA", "peña2", "peñb" }));
    // Goes through Execute with the parameters bound in order: the first ? gets "peña josé" and
    // the second gets "MÜLLER".
    db::Recordset rs = c.Execute(QStringLiteral("SELECT UPPER(?) AS u, LOWER(?) AS l"),
                                 { QStringLiteral("peña josé"), QStringLiteral("MÜLLER") });
    QCOMPARE(rs.Value(QStringLiteral("u")).toString(), QStringLiteral("PEÑA JOSÉ"));
    QCOMPARE(rs.Value(QStringLiteral("l")).toString(), QStringLiteral("müller"));
    // foldedCase must lower every capital, including Ÿ to ÿ, while the hyphen, apostrophe and
    // space pass through unchanged.
    QCOMPARE(db::foldedCase(QStringLiteral("PEÑA-O'DELL Ÿ")), QStringLiteral("peña-o'dell ÿ"));
}

void TestTextFolding::patternsOtherThanAPrefix_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("matches");
    // The backslash is the escape character, so "\%" and "\_" in a pattern stand for a literal
    // percent and underscore.
    const QString like = QStringLiteral("SELECT CASE WHEN ? LIKE ? ESCAPE '\\' THEN 1 ELSE 0 END");
    // This one has no ESCAPE clause, and its rows use no backslash.
    const QString notLike = QStringLiteral("SELECT CASE WHEN ? NOT LIKE ? THEN 1 ELSE 0 END");
    QTest::newRow("inside") << like << "DELA PEÑA" << "%peña%" << true;
    QTest::newRow("one letter") << like << "PEÑA" << "pe_a" << true;
    // In C++ this is the pattern 50\%%: a literal "50%" followed by anything, so "500 OFF" below
    // does not match.
    QTest::newRow("escaped percent") << like << "50% OFF" << "50\\%%" << true;
    QTest::newRow("escaped percent, not there") << like << "500 OFF" << "50\\%%" << false;
    QTest::newRow("whole text") << like << "JOSÉ" << "josé" << true;
    QTest::newRow("whole text, longer") << like << "JOSÉS" << "josé" << false;
    QTest::newRow("not like") << notLike << "MÜLLER" << "mü%" << false;
    QTest::newRow("not like, other") << notLike << "MILLER" << "mü%" << true;
    // ASCII on both sides, matched on the bytes themselves
    QTest::newRow("ascii ending") << like << "C20001k" << "%K" << true;
    QTest::newRow("ascii ending, not there") << like << "C20001" << "%K" << false;
    QTest::newRow("ascii one letter") << like << "OR0250" << "or_250" << true;
    QTest::newRow("ascii escaped underscore") << like << "A_B" << "a\\_b" << true;
    QTest::newRow("ascii escaped underscore, not there") << like << "AXB" << "a\\_b" << false;
    // An empty value matches "%" because the percent sign matches zero characters.
    QTest::newRow("ascii anything") << like << "" << "%" << true;
    // a concatenation ahead of LIKE is the operand, as SQL reads it
    QTest::newRow("joined name") << QStringLiteral("SELECT CASE WHEN (? + ', ' + 'José') LIKE ? THEN 1 ELSE 0 END")
                                 << "PEÑA" << "peña, jo%" << true;
    QTest::newRow("a CASE") << QStringLiteral("SELECT CASE WHEN CASE WHEN 1 = 1 THEN ? ELSE 'x' END LIKE ? THEN 1 "
                                              "ELSE 0 END")
                            << "MÜLLER" << "mü%" << true;
}

void TestTextFolding::patternsOtherThanAPrefix()
{
    QFETCH(QString, sql);
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QFETCH(bool, matches);
    // The value and the pattern are bound in that order to the two parameters. Column 0 is 1 on a
    // match and 0 otherwise.
    QCOMPARE(m_db->conn().Execute(sql, { value, pattern }).Value(0).toInt(), matches ? 1 : 0);
}

void TestTextFolding::prefixSearchKeepsTheIndex_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("index");
    QTest::newRow("patient list") << QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster m "
                                                    "WHERE m.LastName LIKE ? ESCAPE '\\' ORDER BY m.LastName")
                                  << QStringLiteral("ixMaster_");
    QTest::newRow("assessment status") << QStringLiteral("SELECT AssessmentNum FROM Velmora..tbKidneyAssessment "
                                                         "WHERE PatientName LIKE ? ESCAPE '\\'")
                                       << QStringLiteral("ixKidneyAssessment_Name");
    QTest::newRow("doctor by code or name") << QStringLiteral("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor "
                                                              "WHERE DoctorID LIKE ? ESCAPE '\\' OR LastName LIKE ? "
                                                              "ESCAPE '\\'")
                                            << QStringLiteral("ixDoctor_LastName");
}

// The plan of the rewritten search names the name's index.
void TestTextFolding::prefixSearchKeepsTheIndex()
{
    QFETCH(QString, sql);
    QFETCH(QString, index);
    db::Connection& c = m_db->conn();
    // The plan is taken of the text the connection would actually run, not of the SQL the search
    // is written in.
    const QString rewritten = c.translate(sql);
    auto* h = static_cast<sqlite3*>(c.sqliteHandle());
    QVERIFY(h);
    QString plan;
    sqlite3_stmt* st = nullptr;
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + rewritten).toUtf8();
    QCOMPARE(sqlite3_prepare_v2(h, text.constData(), -1, &st, nullptr), SQLITE_OK);
    // Binds "PEÑ%" to each parameter, so both LIKEs of the doctor query get the same prefix.
    // SQLITE_STATIC is enough because the literal lives as long as the program.
    for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i)
        sqlite3_bind_text(st, i, "PEÑ%", -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW)
        plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + QLatin1Char('\n');
    sqlite3_finalize(st);
    // Passes only if the expected index is named and there is no full scan of alias m, an alias
    // only the patient list query uses. A failure prints the rewritten SQL and the plan.
    QVERIFY2(plan.contains(index) && !plan.contains(QLatin1String("SCAN m\n")), qPrintable(rewritten + "\n" + plan));
}

// Runs the test functions under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestTextFolding)
#include "tst_textfolding.moc"
