// The demo requests of the unit.
#include "TestSupport.h"
#include <QTest>

using namespace testsupport;

// Checks that the data of a TestDb built with true has nurse log-book requests at station TQ in
// each of the three record statuses. It also checks that every request belongs to an admission
// that has no discharge or billing date and is priced at the exam rate for its room's class, and
// that each request's process and result dates fit its status. Each slot opens its own TestDb and
// asserts on single counts returned by scalar queries, so the slots share no state.
class TestDemoRequests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyKindIsPresent();
    void requestsBelongToOpenAdmissionsAndArePriced();
    void statusesCarryTheirDates();
};

void TestDemoRequests::everyKindIsPresent()
{
    TestDb t(true);
    // Each status (blank, P and R) needs at least two rows at station TQ. QVERIFY2 passes the
    // status as the failure message, so a blank status prints as a single space.
    for (const char* status : { " ", "P", "R" })
        QVERIFY2(t.scalar("SELECT count(*) FROM STATION..tbNurseLogBook WHERE RecordStatus = ? AND StationID = 'TQ'",
                          { QString::fromLatin1(status) }).toInt() >= 2,
                 status);
    // one patient has all three kinds, so his tracking tab shows every list
    QVERIFY(t.scalar("SELECT count(*) FROM (SELECT IdNum FROM STATION..tbNurseLogBook GROUP BY IdNum "
                     "HAVING count(DISTINCT RecordStatus) = 3)").toInt() >= 1);
}

void TestDemoRequests::requestsBelongToOpenAdmissionsAndArePriced()
{
    TestDb t(true);
    // The left join leaves p.IdNum null when no admission matches both IdNum and HospNum. Such
    // requests, and those of admissions with a discharge or billing date, are counted, and the
    // count must be zero.
    QCOMPARE(t.scalar("SELECT count(*) FROM STATION..tbNurseLogBook l LEFT JOIN PATIENT_DATA..tbPatient p "
                      "ON p.IdNum = l.IdNum AND p.HospNum = l.HospNum "
                      "WHERE p.IdNum IS NULL OR p.DcrDate IS NOT NULL OR p.BillingDate IS NOT NULL").toInt(), 0);
    // the amount is the exam's price for the class of the patient's room
    QCOMPARE(t.scalar("SELECT count(*) FROM STATION..tbNurseLogBook l "
                      "JOIN PATIENT_DATA..tbPatient p ON p.IdNum = l.IdNum "
                      "JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
                      "LEFT JOIN STATION..tbNurseExamRate x ON x.RevenueID = l.RevenueID AND x.Code = l.ItemID "
                      "AND x.RateClass = r.RoomClassID WHERE x.Amount IS NULL OR x.Amount <> l.Amount").toInt(), 0);
}

void TestDemoRequests::statusesCarryTheirDates()
{
    TestDb t(true);
    // The rules are: blank means no dates yet, P means processed but not resulted, and R means
    // both dates with the result not before the process. Any row processed before it was requested
    // also fails. For example, an R row whose ResultDate is a day before its ProcessDate is
    // counted and fails the test.
    QCOMPARE(t.scalar("SELECT count(*) FROM STATION..tbNurseLogBook WHERE "
                      "(RecordStatus = ' ' AND (ProcessDate IS NOT NULL OR ResultDate IS NOT NULL)) OR "
                      "(RecordStatus = 'P' AND (ProcessDate IS NULL OR ResultDate IS NOT NULL)) OR "
                      "(RecordStatus = 'R' AND (ProcessDate IS NULL OR ResultDate IS NULL OR ResultDate < ProcessDate)) OR "
                      "ProcessDate < RequestDate").toInt(), 0);
}

// QTEST_MAIN supplies main(), which runs the private slots in the order they are declared.
QTEST_MAIN(TestDemoRequests)
#include "tst_demorequests.moc"
