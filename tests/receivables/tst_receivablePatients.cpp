// The receivable window's patient: the account check and the header.
#include "receivables/ReceivablePatients.h"
#include "TestSupport.h"
#include <QTest>

using namespace testsupport;
using ReceivablePatients::AccountState;

// Tests the receivable window's patient lookups against a test database seeded once in
// initTestCase with one ward room, two master records, two in-patient admissions and one
// out-patient admission. checkAccount is data-driven: each row pairs an admission with the
// AccountState that CheckAccount must return. header checks LoadHeader for both kinds of patient,
// and IsSenior by hospital number. Every slot reads the shared m_db, so the seeding must come
// first.
Q_DECLARE_METATYPE(ReceivablePatients::AccountState)

class TestReceivablePatients : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void checkAccount_data();
    void checkAccount();
    void header();

private:
    // Shared by every test slot and kept for the whole run.
    std::unique_ptr<TestDb> m_db;
};

void TestReceivablePatients::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    auto& c = m_db->conn();
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES ('S1', 'Ward')");
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('201', 'C', 'S1')");
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, SeniorCitizen) VALUES "
              "('H1', 'Cruz', 'Ana', 'Lim', 1), ('H2', 'Reyes', 'Jose', NULL, 0)");
    // Admissions 1001 and 1002 differ in Latecharges (1, 0), which lines up with the Open and
    // Closed states expected for them below.
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, Latecharges) VALUES "
              "('1001', 'H1', '2026-01-01 08:00:00', '201', 1), ('1002', 'H2', '2026-01-02 08:00:00', '201', 0)");
    // An out-patient admission with a non-numeric number and no room.
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, Latecharges) VALUES "
              "('77B', 'H2', '2026-01-03 08:00:00', 1)");
}

void TestReceivablePatients::checkAccount_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<AccountState>("state");
    QTest::newRow("in-patient open") << "1001" << AccountState::Open;
    QTest::newRow("in-patient closed") << "1002" << AccountState::Closed;
    QTest::newRow("out-patient open") << "77B" << AccountState::Open;
    // Both an unknown admission and an empty one must come back Unverifiable, not Closed.
    QTest::newRow("unknown admission") << "9999" << AccountState::Unverifiable;
    QTest::newRow("no admission") << "" << AccountState::Unverifiable;
}

void TestReceivablePatients::checkAccount()
{
    QFETCH(QString, admission);
    QFETCH(AccountState, state);
    QCOMPARE(ReceivablePatients::CheckAccount(m_db->conn(), admission), state);
}

void TestReceivablePatients::header()
{
    auto in = ReceivablePatients::LoadHeader(m_db->conn(), false, "1001");
    QVERIFY(in);
    QCOMPARE(in->LastName + "|" + in->FirstName + "|" + in->HospNum + "|" + in->RoomClassID + "|" + in->RoomID,
             QStringLiteral("Cruz|Ana|H1|C|201"));
    auto out = ReceivablePatients::LoadHeader(m_db->conn(), true, "77B");
    QVERIFY(out);
    // An out-patient with no room gets RoomClassID "A" and RoomID "OPD", and H2's NULL middle name
    // reads as empty.
    QCOMPARE(out->RoomClassID + "|" + out->RoomID + "|" + out->MiddleName, QStringLiteral("A|OPD|"));
    QVERIFY(!ReceivablePatients::LoadHeader(m_db->conn(), true, "1001"));   // not an out-patient
    QVERIFY(ReceivablePatients::IsSenior(m_db->conn(), "H1"));
    QVERIFY(!ReceivablePatients::IsSenior(m_db->conn(), "H2"));
}

QTEST_MAIN(TestReceivablePatients)
#include "tst_receivablePatients.moc"
