// The database procedures of the request road (embedded stand-ins).
#include "common/RequestLine.h"
#include "platform/db/DbError.h"
#include "TestSupport.h"
#include <QTest>

using namespace testsupport;

// init builds a fresh TestDb for each case, so every case starts from an empty log book plus the
// seeded rooms, patients and rates.
class TestRequestProcs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void appendStoresOnePendingLine();
    void appendRunsInTheCallersTransaction();
    void appendRefusesABadAmount();
    void pendingCheck_data();
    void pendingCheck();
    void price_data();
    void price();
    void roomCheck_data();
    void roomCheck();
    void cancelTouchesOnlyTheMatchingLine();
    void cancelOfALineNoLongerPending();
    void cancelRefusesABadCall_data();
    void cancelRefusesABadCall();

private:
    std::unique_ptr<TestDb> m_db;
    // Shortcut to the current case's connection. It is valid only between init and cleanup.
    db::Connection& c() { return m_db->conn(); }
    // Stores one request line and returns its LogID. The amount is passed as text so cases can
    // send spoiled values.
    qlonglong append(const QString& code, const QString& dept, const QString& when, const QString& amount = "150");
};

void TestRequestProcs::init()
{
    m_db = std::make_unique<TestDb>();
    // Only room 301 is checked later, through roomCheck's "moved" row, which expects station NS3.
    testsupport::exec(c(), "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('301','B','NS3'),('412','C','NS4')");
    // The in-patient is in room 301, the room that roomCheck and cancelCall rely on.
    testsupport::exec(c(), "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID) VALUES "
                "('24000077','000123','2024-03-01 08:00:00','301')");
    testsupport::exec(c(), "INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate) VALUES "
                "('O24-0005B','000555','2024-03-02 09:00:00')");
    const char* classes[] = { "A", "B", "C", "D", "E" };
    // Amount is 100 + 25*i, so classes A to E cost 100, 125, 150, 175 and 200 for exam 12 at LB,
    // the values price_data expects.
    for (int i = 0; i < 5; ++i)
        testsupport::exec(c(), "INSERT INTO STATION..tbNurseExamRate (RevenueID, Code, RateClass, Amount) VALUES ('LB','12',?,?)",
                    { QString::fromLatin1(classes[i]), 100.0 + 25 * i });
}

void TestRequestProcs::cleanup() { m_db.reset(); }

// The remarks and description contain apostrophes, and appendStoresOnePendingLine checks that both
// come back unchanged.
qlonglong TestRequestProcs::append(const QString& code, const QString& dept, const QString& when, const QString& amount)
{
    RequestLine l;
    l.hospitalNumber = "000123";
    l.admissionNumber = "24000077";
    l.patientKind = "I";
    l.itemCode = code;
    l.amount = amount;
    l.requestDateTime = when;
    l.department = dept;
    l.doctorCode = "D014";
    l.encoder = "1001";
    l.remarks = "pt's own request";
    l.description = "O'Neil panel";
    l.unitCode = "TQ";
    l.statFlag = "N";
    // The LogID column of the procedure's result set identifies the new line.
    db::Recordset rs = testsupport::exec(c(), l.call());
    return rs.Int("LogID");
}

void TestRequestProcs::appendStoresOnePendingLine()
{
    // A leading space in " 150" is accepted and stored as 150, and an empty amount is stored as
    // NULL, as checked at the end.
    const qlonglong first = append("12", "LB", "03/07/2024 02:05:09 PM", " 150");
    const qlonglong second = append("12", "XR", "03/07/2024 02:05:10 PM", "");
    QVERIFY(first > 0);
    QVERIFY(second != first);
    db::Recordset rs = testsupport::exec(c(), "SELECT * FROM STATION..tbNurseLogBook WHERE LogID = ?", { first });
    QVERIFY(!rs.EOF_());
    QCOMPARE(rs.Text("HospNum"), QStringLiteral("000123"));
    QCOMPARE(rs.Text("IdNum"), QStringLiteral("24000077"));
    QCOMPARE(rs.Text("PatientType"), QStringLiteral("I"));
    QCOMPARE(rs.Text("ItemID"), QStringLiteral("12"));
    QCOMPARE(rs.Num("Amount"), 150.0);
    QCOMPARE(rs.Num("Quantity"), 1.0);
    // The 12-hour PM request time is stored in 24-hour form.
    QCOMPARE(rs.Text("RequestDate"), QStringLiteral("2024-03-07 14:05:09"));
    QCOMPARE(rs.Text("RevenueID"), QStringLiteral("LB"));
    QCOMPARE(rs.Text("UserID"), QStringLiteral("1001"));
    QCOMPARE(rs.Text("Remarks"), QStringLiteral("pt's own request"));
    QCOMPARE(rs.Text("Description"), QStringLiteral("O'Neil panel"));
    QCOMPARE(rs.Text("StationID"), QStringLiteral("TQ"));
    // A single space marks a pending line. Other cases set 'P' for processed and 'C' for
    // cancelled.
    QCOMPARE(rs.Text("RecordStatus"), QStringLiteral(" "));
    QVERIFY(testsupport::exec(c(), "SELECT Amount FROM STATION..tbNurseLogBook WHERE LogID = ?", { second }).IsNull("Amount"));
}

// Rolling back removes both lines, which shows the procedure does not commit on its own and runs
// inside the caller's transaction.
void TestRequestProcs::appendRunsInTheCallersTransaction()
{
    c().BeginTrans();
    append("12", "LB", "03/07/2024 02:05:09 PM");
    append("13", "LB", "03/07/2024 02:05:09 PM");
    c().RollbackTrans();
    QCOMPARE(m_db->scalar("SELECT count(*) FROM STATION..tbNurseLogBook").toInt(), 0);
}

void TestRequestProcs::appendRefusesABadAmount()
{
    // The second call uses the default amount, so only its unreadable time causes the refusal. A
    // count of zero shows that neither refusal stored a row.
    QVERIFY_THROWS_EXCEPTION(db::DbError, append("12", "LB", "03/07/2024 02:05:09 PM", "1,50x"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, append("12", "LB", "not a time"));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM STATION..tbNurseLogBook").toInt(), 0);
}

void TestRequestProcs::pendingCheck_data()
{
    QTest::addColumn<QString>("status");   // status the stored line is given
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<bool>("pending");
    QTest::newRow("pending, same exam") << " " << "12" << "LB" << true;
    QTest::newRow("other department") << " " << "12" << "XR" << false;
    QTest::newRow("other exam") << " " << "13" << "LB" << false;
    QTest::newRow("processed") << "P" << "12" << "LB" << false;
    QTest::newRow("cancelled") << "C" << "12" << "LB" << false;
}

void TestRequestProcs::pendingCheck()
{
    QFETCH(QString, status);
    QFETCH(QString, code);
    QFETCH(QString, dept);
    QFETCH(bool, pending);
    // The stored line is always exam 12 at LB. Only the lookup's code and department change, and
    // its status is set afterwards.
    const qlonglong id = append("12", "LB", "03/07/2024 02:05:09 PM");
    testsupport::exec(c(), "UPDATE STATION..tbNurseLogBook SET RecordStatus = ? WHERE LogID = ?", { status, id });
    db::Recordset rs = testsupport::exec(c(), db::SpCall("STATION..Nurse_CheckExamStatus", { "24000077", code, dept }));
    // A row is returned only for a pending line with the same admission, exam and department.
    QCOMPARE(!rs.EOF_(), pending);
    if (pending)
        QCOMPARE(rs.DateTime("Requestdate"), QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)));
}

void TestRequestProcs::price_data()
{
    QTest::addColumn<QString>("rateClass");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QVariant>("amount");
    QTest::newRow("A") << "A" << "12" << QVariant(100.0);
    QTest::newRow("B") << "B" << "12" << QVariant(125.0);
    QTest::newRow("C") << "C" << "12" << QVariant(150.0);
    QTest::newRow("D") << "D" << "12" << QVariant(175.0);
    QTest::newRow("E") << "E" << "12" << QVariant(200.0);
    // A blank class and an exam with no rate both give an empty result, not a zero amount.
    QTest::newRow("blank class") << "" << "12" << QVariant();
    QTest::newRow("exam without price") << "A" << "99" << QVariant();
}

void TestRequestProcs::price()
{
    QFETCH(QString, rateClass);
    QFETCH(QString, code);
    QFETCH(QVariant, amount);
    // Arguments are department, rate class and exam code.
    db::Recordset rs = testsupport::exec(c(), db::SpCall("STATION..Nurse_GetExamAmount", { "LB", rateClass, code }));
    QCOMPARE(rs.EOF_(), amount.isNull());
    if (!amount.isNull())
        QCOMPARE(rs.Num("Amount"), amount.toDouble());
}

void TestRequestProcs::roomCheck_data()
{
    QTest::addColumn<QString>("idnum");
    QTest::addColumn<QString>("hospnum");
    QTest::addColumn<QString>("room");
    // An empty newRoom means the procedure must return no row.
    QTest::addColumn<QString>("newRoom");   // "" = no row
    QTest::addColumn<QString>("station");
    QTest::newRow("same room") << "24000077" << "000123" << "301" << "" << "";
    // The admission's stored room 301 differs from the 205 passed in, so the current room and its
    // station come back.
    QTest::newRow("moved") << "24000077" << "000123" << "205" << "301" << "NS3";
    // The out-patient is only in tbOutPatient, and the unknown admission is in neither table. Both
    // give no row.
    QTest::newRow("out-patient") << "O24-0005B" << "000555" << "OPD" << "" << "";
    QTest::newRow("unknown admission") << "99999999" << "000123" << "205" << "" << "";
}

void TestRequestProcs::roomCheck()
{
    QFETCH(QString, idnum);
    QFETCH(QString, hospnum);
    QFETCH(QString, room);
    QFETCH(QString, newRoom);
    QFETCH(QString, station);
    db::Recordset rs = testsupport::exec(c(), db::SpCall("STATION..Nurse_CheckPatientRoom", { idnum, hospnum, room }));
    QCOMPARE(rs.EOF_(), newRoom.isEmpty());
    if (!newRoom.isEmpty()) {
        QCOMPARE(rs.Text("RoomID"), newRoom);
        QCOMPARE(rs.Text("StationID"), station);
    }
}

// Values are hospital number, admission, item, department LB, request time, " ", cancel time and
// canceller 1002. Each line is matched on its keys and its exact request time.
static db::SpCall cancelCall(const QString& requestTime, const QString& item = "12", const QString& hospnum = "000123")
{
    return db::SpCall("STATION..Nurse_UpdateNurseLogBook",
                      { hospnum, "24000077", item, "LB", requestTime, " ", "03/08/2024 09:00:00 AM", "1002" });
}

// a and b differ only in request time, and other shares b's time but not its item, so only b may
// be cancelled; the Cancelled count is 1.
void TestRequestProcs::cancelTouchesOnlyTheMatchingLine()
{
    const qlonglong a = append("12", "LB", "03/07/2024 02:05:09 PM");
    const qlonglong b = append("12", "LB", "03/07/2024 03:00:00 PM");
    const qlonglong other = append("13", "LB", "03/07/2024 03:00:00 PM");
    QCOMPARE(testsupport::exec(c(), cancelCall("03/07/2024 03:00:00 PM")).Int("Cancelled"), 1);
    QCOMPARE(m_db->scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE LogID = ?", { a }).toString(), " ");
    QCOMPARE(m_db->scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE LogID = ?", { other }).toString(), " ");
    db::Recordset row = testsupport::exec(c(), "SELECT * FROM STATION..tbNurseLogBook WHERE LogID = ?", { b });
    QCOMPARE(row.Text("RecordStatus"), QStringLiteral("C"));
    // The cancel time is stored in 24-hour form, alongside the canceller's code.
    QCOMPARE(row.Text("CancelDate"), QStringLiteral("2024-03-08 09:00:00"));
    QCOMPARE(row.Text("CancelBy"), QStringLiteral("1002"));
    // another patient's hospital number with this admission matches nothing
    QCOMPARE(testsupport::exec(c(), cancelCall("03/07/2024 02:05:09 PM", "12", "000999")).Int("Cancelled"), 0);
    QCOMPARE(m_db->scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE LogID = ?", { a }).toString(), " ");
}

// Only pending lines can be cancelled. A processed line keeps 'P', and the count is 0.
void TestRequestProcs::cancelOfALineNoLongerPending()
{
    const qlonglong a = append("12", "LB", "03/07/2024 02:05:09 PM");
    testsupport::exec(c(), "UPDATE STATION..tbNurseLogBook SET RecordStatus = 'P' WHERE LogID = ?", { a });
    QCOMPARE(testsupport::exec(c(), cancelCall("03/07/2024 02:05:09 PM")).Int("Cancelled"), 0);
    QCOMPARE(m_db->scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook WHERE LogID = ?", { a }).toString(), "P");
}

// Each loop row blanks one of the first five values, the item with two spaces and the rest with an
// empty string, and expects that field's name in the message. The last two rows send nine and
// seven values.
void TestRequestProcs::cancelRefusesABadCall_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("error");
    const QStringList good = { "000123", "24000077", "12", "LB", "03/07/2024 02:05:09 PM", " ",
                               "03/08/2024 09:00:00 AM", "1002" };
    const char* const names[] = { "hospital number", "admission number", "item code", "department", "request time" };
    for (int i = 0; i < 5; ++i) {
        QStringList v = good;
        v[i] = i == 2 ? QStringLiteral("  ") : QString();
        QTest::newRow(names[i]) << v << QStringLiteral("the %1 of the request to cancel is empty").arg(names[i]);
    }
    QTest::newRow("a ninth value") << (QStringList(good) << "41") << "too many arguments";
    QTest::newRow("seven values") << good.mid(0, 7) << "expects parameter #8";
}

void TestRequestProcs::cancelRefusesABadCall()
{
    QFETCH(QStringList, values);
    QFETCH(QString, error);
    // lines an empty key value would otherwise match: every pending one of the admission
    for (const char* code : { "12", "13", "14" })
        append(code, "LB", "03/07/2024 02:05:09 PM");
    try {
        testsupport::exec(c(), db::SpCall("STATION..Nurse_UpdateNurseLogBook", values));
        QFAIL("the call was taken");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().contains(error), qPrintable(e.description()));
    }
    // All three lines are still pending, so a refused call changed nothing.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM STATION..tbNurseLogBook WHERE RecordStatus = ' '").toInt(), 3);
}

QTEST_MAIN(TestRequestProcs)
#include "tst_requestprocs.moc"
