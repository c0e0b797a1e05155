// The procedures behind the dialysis result list (embedded stand-ins): which
// patients and requests each mode lists, the search, and bad values.
#include "TestSupport.h"
#include "platform/db/DbError.h"
#include "treatment/sheet/DialysisResultList.h"
#include <QTest>

using namespace testsupport;

// Each test function runs against a fresh database that init builds, so rows written by one test
// never reach another.
class TestResultListProcs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void patientsOfEachMode_data();
    void patientsOfEachMode();
    void requestsByClickedCell_data();
    void requestsByClickedCell();
    void searchTextIsAPrefixTakenLiterally();
    void badModeIsRefused();

private:
    QStringList column(const db::SpCall& call, int col);
    // Created anew by init before every test function and released by cleanup, so each test starts
    // from the same rows.
    std::unique_ptr<TestDb> m_db;
};

void TestResultListProcs::init()
{
    m_db = std::make_unique<TestDb>();
    db::Connection& c = m_db->conn();
    // Three patients. The apostrophe in O'BRIEN is doubled inside the SQL literal, and SANTOS has
    // a NULL middle name, so name formatting meets both cases.
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES "
              "('000123','DELA CRUZ','JUAN','P'), ('000555','O''BRIEN','ANA','M'), ('000777','SANTOS','LEA',NULL)");
    // The record statuses cover 'R', a blank and NULL. TQ1 and TQ4 are both 'R', but only TQ1 gets
    // a stored sheet below, which is what separates the two in inquiry mode.
    testsupport::exec(c, "INSERT INTO Velmora..tbvelmoraLogbook (HospNum, IdNum, RequestNum, RecordStatus, PatientType, ExamName, "
              "TransDate, UserID) VALUES "
              "('000123','24000077','TQ1','R','I','HEMODIALYSIS','2026-12-01 08:00:00','1001'), "
              "('000123','24000077','TQ2',' ','I','HEMODIALYSIS','2026-12-03 08:00:00','1001'), "
              "('000555','O26-0001B','TQ3',NULL,'O','HEMODIALYSIS','2026-12-02 08:00:00','1002'), "
              "('000777','T0004','TQ4','R','C','HEMODIALYSIS','2026-12-02 09:00:00','1002')");
    // TQ1 has its stored sheet; TQ4 is marked entered but its sheet is missing
    testsupport::exec(c, "INSERT INTO Velmora..tbVelmoraResultEntry (HospNum, IdNum, RequestNum, UserId) "
              "VALUES ('000123','24000077','TQ1','1003')");
}

void TestResultListProcs::cleanup() { m_db.reset(); }

// Walks every row of the call's recordset until EOF and collects the text of column col in the
// order the procedure returns it. A call with no rows gives an empty list.
QStringList TestResultListProcs::column(const db::SpCall& call, int col)
{
    QStringList out;
    for (db::Recordset rs = testsupport::exec(m_db->conn(), call); !rs.EOF_(); rs.MoveNext())
        out << rs.Text(col);
    return out;
}

void TestResultListProcs::patientsOfEachMode_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<QStringList>("admissions");
    // Entry lists the patients whose requests are not 'R' (TQ2 blank, TQ3 NULL). Inquiry lists
    // only 24000077, because TQ4 is 'R' but has no stored sheet.
    QTest::newRow("result entry") << true << QStringList{ "24000077", "O26-0001B" };
    QTest::newRow("result inquiry") << false << QStringList{ "24000077" };
}

void TestResultListProcs::patientsOfEachMode()
{
    QFETCH(bool, entry);
    QFETCH(QStringList, admissions);
    // Column 1 of the patient list holds the admission number.
    QCOMPARE(column(DialysisResultList::PatientListCall(entry), 1), admissions);
}

void TestResultListProcs::requestsByClickedCell_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QStringList>("requests");
    // A clicked cell may hold a hospital number, an admission number or a "LAST, FIRST MIDDLE"
    // name. In entry mode 000123 yields only TQ2, since TQ1 is already 'R'.
    QTest::newRow("entry, hospital number") << true << "000123" << QStringList{ "TQ2" };
    QTest::newRow("entry, admission number") << true << "O26-0001B" << QStringList{ "TQ3" };
    QTest::newRow("entry, patient name with an apostrophe") << true << "O'BRIEN, ANA M" << QStringList{ "TQ3" };
    QTest::newRow("inquiry, hospital number") << false << "000123" << QStringList{ "TQ1" };
    QTest::newRow("inquiry, marked but not stored") << false << "000777" << QStringList{};
    QTest::newRow("a cell of no patient") << true << "IN-PATIENT" << QStringList{};
}

void TestResultListProcs::requestsByClickedCell()
{
    QFETCH(bool, entry);
    QFETCH(QString, cell);
    QFETCH(QStringList, requests);
    // The search text is left empty, so only the clicked cell narrows the requests. Column 2 is
    // the request number.
    QCOMPARE(column(DialysisResultList::RequestSearchCall(entry, QString(), cell), 2), requests);
}

void TestResultListProcs::searchTextIsAPrefixTakenLiterally()
{
    // The lower-case prefix "dela" still finds DELA CRUZ in this data.
    db::Recordset rs = testsupport::exec(m_db->conn(), DialysisResultList::RequestSearchCall(false, QStringLiteral("dela"),
                                                                                   QStringLiteral("24000077")));
    QVERIFY(!rs.EOF_());
    QCOMPARE(rs.Text(2), QStringLiteral("TQ1"));
    QCOMPARE(rs.Text(3), QStringLiteral("DELA CRUZ, JUAN P"));
    QCOMPARE(rs.Text(6), QStringLiteral("I"));
    QCOMPARE(rs.Text(7), QStringLiteral("1003"));   // the stored sheet's encoder
    // "%" finds nothing, so it is not taken as a wildcard. "O'B" finds TQ3, so the quote is
    // matched as an ordinary character.
    QCOMPARE(column(DialysisResultList::RequestSearchCall(false, QStringLiteral("%"), QStringLiteral("000123")), 2),
             QStringList());
    QCOMPARE(column(DialysisResultList::RequestSearchCall(true, QStringLiteral("O'B"), QStringLiteral("000555")), 2),
             QStringList{ "TQ3" });
}

void TestResultListProcs::badModeIsRefused()
{
    // ListProc is given "2" as its only value, and the procedure's refusal reaches the caller as
    // db::DbError.
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             testsupport::exec(m_db->conn(), db::SpCall(DialysisResultList::ListProc, { QStringLiteral("2") })));
    // SearchProc given an empty first value and "1" is refused the same way.
    QVERIFY_THROWS_EXCEPTION(db::DbError, testsupport::exec(m_db->conn(), db::SpCall(DialysisResultList::SearchProc,
                                                                           { QString(), QStringLiteral("1") })));
}

QTEST_MAIN(TestResultListProcs)
#include "tst_resultlistprocs.moc"
