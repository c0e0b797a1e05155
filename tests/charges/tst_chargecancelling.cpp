// Cancelling a posted charge without the window: what each kind of line writes,
// the two refusals, a package reversed as it was posted, and one transaction
// for the checks and the writes.
#include "TestSupport.h"
#include "charges/ChargeCancelling.h"
#include "charges/ChargeSaving.h"
#include "platform/components/DrugMaster.h"
#include "platform/db/Connection.h"
#include "platform/db/SpCall.h"
#include "treatment/record/HemoMain.h"
#include <QTest>

using namespace testsupport;
using namespace ChargeCancelling;

// Exercises ChargeCancelling against a fresh test database for each test. Each test posts a slip
// through ChargeSaving and reads a line back through the listing procedure the window uses. It
// then calls Check and CancelCharge and inspects the charge table, the stock card and the package
// content table directly. The fixtures share one connection, a DrugMaster and a HemoMain attached
// to it, and a record-status function built from that HemoMain. A second connection opened on the
// same database plays another workstation.
class TestChargeCancelling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void kindOfALine_data();
    void kindOfALine();
    void serviceLine();
    void stockLineReturnsUnderItsOriginalStockType();
    void packageLineReversesWhatWasPosted();
    void sameItemTwiceOnASlip();
    void stockItemUnderTwoDepartments();
    void refusals_data();
    void refusals();
    void verificationWithoutRowOrAmountGoesOn();
    void failureAtTheCancelStatementLeavesNothing();
    void secondWorkstationFindsNothingLeft();

private:
    // Posts one slip of `lines` (department, item, quantity, amount, location);
    // answers the slip number.
    QString post(const QList<QStringList>& lines);
    // Answers an empty PostedCharge when the slip has no standing line of that item, so the tests
    // read an empty SlipNumber as gone from the list.
    PostedCharge listed(const QString& slip, const QString& item);
    CancelContext context() const;
    RecordStatusFn status();
    // Reads the first column of a single-row query as an int; a null or empty result reads as 0.
    int count(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params).toInt(); }
    // Owns the connection that the next two members are attached to, so it must outlive them.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<components::DrugMaster> m_drugs;
    std::unique_ptr<HemoMain> m_hemo;
};

// Runs before every test function and every data row, so each one starts on its own database
// seeded below.
void TestChargeCancelling::init()
{
    m_db = std::make_unique<TestDb>();
    m_drugs = std::make_unique<components::DrugMaster>();
    m_drugs->attach(&m_db->conn());
    m_hemo = std::make_unique<HemoMain>();
    m_hemo->SQLConnection(&m_db->conn());
    db::Connection& c = m_db->conn();
    // Location 199 is of type P and location 200 of type C; the stock test later changes 200 to P
    // after posting.
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvLocation (LocationID, InventoryType) VALUES "
              "('199','P'), ('200','C')");
    // Only KM and KU are tied to a location (199 and 200); HM, PK and LB carry none.
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID, KidneyActive) VALUES "
              "('KM','Medicines','199','Y'), ('KU','Supplies','200','Y'), ('HM','Dialysis',NULL,'Y'), "
              "('PK','Packages',NULL,'Y'), ('LB','Laboratory',NULL,'Y')");
    // S110 carries InventoryCode CS, the stock type that the stock-card assertions expect on its
    // movements.
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, InventoryCode) VALUES ('S110','Dialyzer','CS')");
    // Package P1 holds one stock item under KU (2 at 150.5) and one service under HM (1 at 2000),
    // with the package amount 3000 repeated on each row.
    testsupport::exec(c, "INSERT INTO Velmora..tbHemoPackage (PackageCode, PackageName, PackageAmount, RevenueID, ItemID, "
              "ItemDescription, Quantity, Amount) VALUES "
              "('P1','Dialysis set','3000','KU','S110','Dialyzer','2','150.5'), "
              "('P1','Dialysis set','3000','HM','HD01','Treatment','1','2000')");
}

void TestChargeCancelling::cleanup()
{
    // Released before m_db because both were handed a pointer to its connection.
    m_hemo.reset();
    m_drugs.reset();
    m_db.reset();
}

CancelContext TestChargeCancelling::context() const
{
    CancelContext ctx;
    ctx.HospitalNumber = "H0001";
    ctx.AdmissionNumber = "1001";
    // Room 301 and ChargeRoom 301-B differ so tests can tell which one each cancel writes: the
    // service cancel row carries 301-B, the stock return 301.
    ctx.Room = "301";
    ctx.ChargeRoom = "301-B";
    ctx.UnitCode = "TQ";
    ctx.DoctorID = "D01";
    ctx.DoctorName = "DR. ANA CRUZ";
    // The canceller is 1002 while post() saves as 1001, so a UserID of 1002 on a cancel row shows
    // that the cancel wrote it.
    ctx.EmployeeCode = "1002";
    ctx.PatientType = "I";
    // Matches the seeded PK revenue code, the department that KindOf treats as a package when the
    // line has no location.
    ctx.PackageDepartment = "PK";
    ctx.SlipSuffix = "K";
    return ctx;
}

RecordStatusFn TestChargeCancelling::status()
{
    // Captures this, so the function is usable only while m_hemo lives; Recordstatus is read only
    // after CheckRecordstatus has run for the given admission and slip.
    return [this](const QString& admission, const QString& slip) {
        m_hemo->CheckRecordstatus(admission, slip);
        return m_hemo->Recordstatus();
    };
}

QString TestChargeCancelling::post(const QList<QStringList>& lines)
{
    QVector<ChargeSaving::ChargeLine> grid;
    for (const QStringList& l : lines) {
        ChargeSaving::ChargeLine g;
        // Rows are numbered from 1 in the order the lines are given.
        g.Row = grid.size() + 1;
        g.DepartmentCode = l[0];
        g.ItemCode = l[1];
        g.Description = l[1] + " description";
        g.Quantity = l[2];
        g.Amount = l[3];
        // value(4) gives an empty string for four-element lines, so those lines have no location.
        g.LocationID = l.value(4);
        grid << g;
    }
    // Starts from the cancel context so the slip carries the same patient, rooms and unit, then
    // saves as employee 1001.
    ChargeSaving::SlipContext ctx = context();
    ctx.EmployeeCode = "1001";
    ChargeSaving::SlipResult r;
    QString error;
    // A failed save only warns; the slip number returned is then whatever was left in r, which is
    // why one test checks it is not empty.
    if (!ChargeSaving::SaveChargeSlip(m_db->conn(), *m_drugs, grid, ctx, &r, &error))
        qWarning("%s", qPrintable(error));
    return r.SlipNumber;
}

// The line as the window's list shows it.
PostedCharge TestChargeCancelling::listed(const QString& slip, const QString& item)
{
    // Same procedure and the same patient, admission and unit as the window's list, so a line
    // cancelled in full no longer appears here.
    db::Recordset rs = testsupport::exec(m_db->conn(),
        db::SpCall("Velmora..List_All_KidneyCharges", { "H0001", "1001", "TQ" }));
    // The first row that matches both slip and item wins.
    for (; !rs.EOF_(); rs.MoveNext())
        if (rs.Text("ChargeSlip") == slip && rs.Text("ItemID") == item)
            return { rs.Text("RevenueID"), rs.Text("ItemID"), rs.Text("Quantity"), rs.Text("Amount"),
                     rs.Text("ChargeSlip"), rs.Text("LocationID") };
    return {};
}

void TestChargeCancelling::kindOfALine_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("kind");
    // A non-blank location makes a stock line whatever the department; without one, the department
    // must equal the package code exactly to make a package, and anything else is a service.
    QTest::newRow("service") << "HM" << "" << int(LineKind::Service);
    QTest::newRow("stock") << "KU" << "200" << int(LineKind::Stock);
    QTest::newRow("package") << "PK" << "" << int(LineKind::Package);
    QTest::newRow("package department with a location") << "PK" << "200" << int(LineKind::Stock);
    // A whitespace-only location counts as no location.
    QTest::newRow("blank location") << "KU" << "   " << int(LineKind::Service);
    // The department is not trimmed: 'PK ' does not equal 'PK'.
    QTest::newRow("package code with a trailing blank") << "PK " << "" << int(LineKind::Service);
}

void TestChargeCancelling::kindOfALine()
{
    QFETCH(QString, dept);
    QFETCH(QString, location);
    QFETCH(int, kind);
    PostedCharge l;
    l.DepartmentCode = dept;
    l.LocationID = location;
    // The second argument is the package department that KindOf compares against.
    QCOMPARE(int(KindOf(l, "PK")), kind);
}

void TestChargeCancelling::serviceLine()
{
    // 250.50 is listed back as 250.5, and the cancel row below carries that listed value.
    const QString slip = post({ { "HM", "HD01", "1", "3500" }, { "LB", "L7", "2", "250.50" } });
    PostedCharge line = listed(slip, "L7");
    QCOMPARE(line.Amount, QString("250.5"));
    QString error;
    Refusal refused;
    QVERIFY2(CancelCharge(m_db->conn(), *m_drugs, line, context(), status(), &refused, &error), qPrintable(error));
    // one cancel line with the listed values, the charge room and the canceller
    QCOMPARE(m_db->scalar("SELECT Amount || '/' || Quantity || '/' || RevenueID || '/' || UserID || '/' || PatientType "
                          "|| '/' || RoomID FROM Velmora..tbKidneyCharges WHERE TransType = 'C'").toString(),
             QString("250.5/2.0/LB/1002/I/301-B"));
    // A service cancel touches no stock card.
    QCOMPARE(count("SELECT count(*) FROM INVENTORY..tq_StockCardMovement"), 0);
    // gone from the list, its neighbour still there; nothing left to cancel
    QCOMPARE(listed(slip, "L7").SlipNumber, QString());
    QCOMPARE(listed(slip, "HD01").Amount, QString("3500"));
    // The third argument is the admission number; once the line is cancelled in full, Check
    // refuses it as NothingLeft.
    QCOMPARE(int(Check(m_db->conn(), line, "1001", status())), int(Refusal::NothingLeft));
}

void TestChargeCancelling::stockLineReturnsUnderItsOriginalStockType()
{
    const QString slip = post({ { "KU", "S110", "2", "25", "200" } });
    // The posting itself writes an issue movement, tagged CS, that the return has to match.
    QCOMPARE(m_db->scalar("SELECT StockType FROM INVENTORY..tq_StockCardMovement").toString(), QString("CS"));
    // the location's type changes after the posting: the return follows the issue
    testsupport::exec(m_db->conn(), "UPDATE INVENTORY..tbInvLocation SET InventoryType = 'P' WHERE LocationID = '200'");
    const PostedCharge line = listed(slip, "S110");
    QCOMPARE(line.LocationID, QString("200"));
    CancelContext ctx = context();
    ctx.PatientType = "O";
    QString error;
    // A null refusal pointer is accepted; only the error text is read here.
    QVERIFY2(CancelCharge(m_db->conn(), *m_drugs, line, ctx, status(), nullptr, &error), qPrintable(error));
    // The return keeps the quantity 2 positive but negates the amount (25 becomes -25.0), takes
    // PatientType O from the cancel context and Room 301 rather than ChargeRoom, and points Refnum
    // at the slip.
    QCOMPARE(m_db->scalar("SELECT Quantity || '/' || Amount || '/' || StockType || '/' || TransType || '/' || "
                          "PatientType || '/' || RoomID || '/' || Refnum FROM INVENTORY..tq_StockCardMovement "
                          "WHERE TransType = 'C'").toString(),
             QString("2.0/-25.0/CS/C/O/301/") + slip);
    // a stock line is returned through the stock card only
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE TransType = 'C'"), 0);
    QCOMPARE(listed(slip, "S110").SlipNumber, QString());
    QCOMPARE(int(Check(m_db->conn(), line, "1001", status())), int(Refusal::NothingLeft));
}

void TestChargeCancelling::packageLineReversesWhatWasPosted()
{
    const QString slip = post({ { "PK", "P1", "1", "3000" }, { "LB", "L7", "1", "100" } });
    // the package changes after it was posted
    db::Connection& c = m_db->conn();
    // Raising S110 to 9 and adding L8 after posting shows that the reversal reads what was posted,
    // since neither 9 nor L8 appears in the results below.
    testsupport::exec(c, "UPDATE Velmora..tbHemoPackage SET Quantity = '9' WHERE ItemID = 'S110'");
    testsupport::exec(c, "INSERT INTO Velmora..tbHemoPackage (PackageCode, RevenueID, ItemID, Quantity, Amount) "
              "VALUES ('P1','LB','L8','1','99')");
    const PostedCharge line = listed(slip, "P1");
    QCOMPARE(line.Amount, QString("3000"));
    // the patient list set otherwise meanwhile: the contents keep the slip's kind
    CancelContext ctx = context();
    ctx.PatientType = "O";
    QString error;
    QVERIFY2(CancelCharge(c, *m_drugs, line, ctx, status(), nullptr, &error), qPrintable(error));
    QCOMPARE(m_db->scalar("SELECT group_concat(DISTINCT PatientType) FROM Velmora..tbKidneyPackageContent").toString(),
             QString("I"));
    QCOMPARE(m_db->scalar("SELECT group_concat(DISTINCT PatientType) FROM INVENTORY..tq_StockCardMovement").toString(),
             QString("I"));
    // its contents come back exactly as posted, under the slip and the package
    QCOMPARE(m_db->scalar("SELECT group_concat(Quantity || '/' || Amount || '/' || PackageID, ',') FROM "
                          "INVENTORY..tq_StockCardMovement ORDER BY StockcardID").toString(),
             QString("2.0/150.5/P1,-2.0/-150.5/P1"));
    // The KU item went to the stock card and the HM service to the content table; each gets a
    // negated twin, so 2/150.5 pairs with -2/-150.5 and 1/2000 with -1/-2000.
    QCOMPARE(m_db->scalar("SELECT group_concat(ItemID || ':' || Quantity || ':' || Amount, ',') FROM "
                          "Velmora..tbKidneyPackageContent ORDER BY ContentID").toString(),
             QString("HD01:1.0:2000.0,HD01:-1.0:-2000.0"));
    // then the package line itself; the slip's other line stays
    QCOMPARE(m_db->scalar("SELECT ItemID || '/' || Amount FROM Velmora..tbKidneyCharges WHERE TransType = 'C'")
                 .toString(), QString("P1/3000.0"));
    QCOMPARE(listed(slip, "L7").Amount, QString("100"));
}

void TestChargeCancelling::sameItemTwiceOnASlip()
{
    // a package's line beside the same service typed by hand
    const QString slip = post({ { "HM", "HD01", "1", "3500" }, { "HM", "HD01", "1", "3500" } });
    // Collects the amount of every line standing for the admission, in listing order.
    auto standing = [&] {
        QStringList out;
        db::Recordset rs = testsupport::exec(m_db->conn(),
            db::SpCall("Velmora..List_All_KidneyCharges", { "H0001", "1001", "TQ" }));
        for (; !rs.EOF_(); rs.MoveNext())
            out << rs.Text("Amount");
        return out;
    };
    QCOMPARE(standing(), QStringList({ "3500", "3500" }));
    QString error;
    QVERIFY2(CancelCharge(m_db->conn(), *m_drugs, listed(slip, "HD01"), context(), status(), nullptr, &error),
             qPrintable(error));
    // one of the two is left, and can still be cancelled
    QCOMPARE(standing(), QStringList({ "3500" }));
    const PostedCharge second = listed(slip, "HD01");
    // After one 3500 line is cancelled, the other identical line still passes the check, so one
    // cancel does not use up both.
    QCOMPARE(int(Check(m_db->conn(), second, "1001", status())), int(Refusal::None));
    QVERIFY2(CancelCharge(m_db->conn(), *m_drugs, second, context(), status(), nullptr, &error), qPrintable(error));
    QCOMPARE(standing(), QStringList());
    QCOMPARE(int(Check(m_db->conn(), second, "1001", status())), int(Refusal::NothingLeft));
}

void TestChargeCancelling::stockItemUnderTwoDepartments()
{
    db::Connection& c = m_db->conn();
    // Adds a second department on location 199, the same location as KM.
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID, KidneyActive) "
                         "VALUES ('HY','Unit medicines','199','Y')");
    // S110 is posted under two departments on one slip: HY for 2 at 700 and KM for 1 at 350.
    const QString slip = post({ { "HY", "S110", "2", "700", "199" }, { "KM", "S110", "1", "350", "199" } });
    QVERIFY(!slip.isEmpty());
    // department -> amount standing, as the list shows the slip's lines
    auto standing = [&] {
        QStringList out;
        db::Recordset rs = testsupport::exec(c, db::SpCall("Velmora..List_All_KidneyCharges", { "H0001", "1001", "TQ" }));
        for (; !rs.EOF_(); rs.MoveNext())
            out << rs.Text("RevenueID") + "=" + rs.Text("Amount");
        return out;
    };
    auto line = [&](const QString& dept) {
        // Every line built here has quantity 1 and amount 350; only the department varies.
        return PostedCharge{ dept, "S110", "1", "350", slip, "199" };
    };
    QCOMPARE(standing(), QStringList({ "HY=700", "KM=350" }));
    QString error;
    QVERIFY2(CancelCharge(c, *m_drugs, line("KM"), context(), status(), nullptr, &error), qPrintable(error));
    // The return movement records the department of the cancelled line, KM.
    QCOMPARE(m_db->scalar("SELECT RevenueID FROM INVENTORY..tq_StockCardMovement WHERE TransType = 'C'").toString(),
             QString("KM"));
    // the other department's line stands whole and can still be cancelled
    QCOMPARE(standing(), QStringList({ "HY=700" }));
    QCOMPARE(int(Check(c, line("KM"), "1001", status())), int(Refusal::NothingLeft));
    QCOMPARE(int(Check(c, line("HY"), "1001", status())), int(Refusal::None));
    // A return kept before movements carried a department counts against the
    // slip's item in any department.
    testsupport::exec(c, "INSERT INTO INVENTORY..tq_StockCardMovement (IdNum, ItemID, Refnum, Quantity, Amount, "
                         "LocationID, TransType) VALUES ('1001', 'S110', ?, 2, -700, '199', 'C')",
                      { slip });
    // The inserted return has no RevenueID and an amount of -700, the whole HY line, so HY drops
    // off the list and is refused too.
    QCOMPARE(standing(), QStringList());
    QCOMPARE(int(Check(c, line("HY"), "1001", status())), int(Refusal::NothingLeft));
}

void TestChargeCancelling::refusals_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("cancelled");
    QTest::addColumn<int>("refusal");
    // ResultEntered wins even when the line is also cancelled in full.
    QTest::newRow("result entered") << "R" << "" << int(Refusal::ResultEntered);
    QTest::newRow("result entered, also cancelled") << "R" << "100" << int(Refusal::ResultEntered);
    // Refused once the cancelled amount reaches the line's 100, and at 150 above it as well; 40
    // leaves 60 standing and passes.
    QTest::newRow("already cancelled") << "" << "100" << int(Refusal::NothingLeft);
    QTest::newRow("cancelled beyond its amount") << "" << "150" << int(Refusal::NothingLeft);
    // A status other than R does not refuse the line.
    QTest::newRow("other status") << "P" << "" << int(Refusal::None);
    QTest::newRow("part cancelled") << "" << "40" << int(Refusal::None);
}

void TestChargeCancelling::refusals()
{
    QFETCH(QString, status);
    QFETCH(QString, cancelled);
    QFETCH(int, refusal);
    // The slip's dialysis is its request in the log book: its status speaks for every line of the slip.
    const QString slip = post({ { "LB", "L7", "1", "100" }, { "HM", "HD01", "1", "3500" } });
    db::Connection& c = m_db->conn();
    // The blank status of the cancel-only rows is written to the log book as well.
    testsupport::exec(c, "UPDATE Velmora..tbvelmoraLogbook SET RecordStatus = ? WHERE RefNum = ?", { status, slip });
    // Seeds an earlier cancel row of the given amount for L7 on the slip.
    if (!cancelled.isEmpty())
        testsupport::exec(c, "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, "
                  "RevenueID, TransType, StationID, RefNum) VALUES ('H0001','1001','L7',?,1,'2026-01-01 10:00:00',"
                  "'LB','C','TQ',?)",
                  { cancelled.toDouble(), slip });
    PostedCharge line{ "LB", "L7", "1", "100", slip, "" };
    // this-> is needed because the fetched QString named status hides the member function.
    QCOMPARE(int(Check(c, line, "1001", this->status())), refusal);
    const int before = count("SELECT count(*) FROM Velmora..tbKidneyCharges");
    Refusal refused;
    QString error;
    // CancelCharge succeeds only when Check passes, reports the same refusal and sets error to
    // that refusal's message, and the same holds when the refusal is None.
    QCOMPARE(CancelCharge(c, *m_drugs, line, context(), this->status(), &refused, &error),
             refusal == int(Refusal::None));
    QCOMPARE(int(refused), refusal);
    QCOMPARE(error, RefusalMessage(Refusal(refusal)));
    // A success adds exactly one cancel row, and a refusal adds none.
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCharges"), before + (refusal == int(Refusal::None)));
}

void TestChargeCancelling::verificationWithoutRowOrAmountGoesOn()
{
    // no such line posted: the verification answers no row
    PostedCharge line{ "LB", "NOPE", "1", "100", "C77K", "" };
    // Check treats a missing row as nothing to refuse.
    QCOMPARE(int(Check(m_db->conn(), line, "1001", status())), int(Refusal::None));
    // the cancel statement itself refuses a line that was never posted
    QString error;
    Refusal refused;
    // The failure comes from the cancel write, not from a refusal, so refused stays None and the
    // error mentions no charge.
    QVERIFY(!CancelCharge(m_db->conn(), *m_drugs, line, context(), status(), &refused, &error));
    QCOMPARE(int(refused), int(Refusal::None));
    QVERIFY2(error.contains("no charge"), qPrintable(error));
}

void TestChargeCancelling::failureAtTheCancelStatementLeavesNothing()
{
    const QString slip = post({ { "PK", "P1", "1", "3000" } });
    db::Connection& c = m_db->conn();
    // The temporary trigger aborts any cancel-row insert on this connection, so the package line's
    // own cancel is the step that fails.
    testsupport::exec(c, "CREATE TEMP TRIGGER refuse_cancel BEFORE INSERT ON main.tbKidneyCharges WHEN NEW.TransType = 'C' "
              "BEGIN SELECT RAISE(ABORT, 'cancel line refused'); END");
    const int stock = count("SELECT count(*) FROM INVENTORY..tq_StockCardMovement");
    const int content = count("SELECT count(*) FROM Velmora..tbKidneyPackageContent");
    QString error;
    Refusal refused;
    QVERIFY(!CancelCharge(c, *m_drugs, listed(slip, "P1"), context(), status(), &refused, &error));
    QVERIFY2(error.contains("cancel line refused"), qPrintable(error));
    // The transaction is closed after the failure, not left open for the next caller.
    QVERIFY(!c.InTransaction());
    // the package's contents, reversed before the failing statement, are not
    QCOMPARE(count("SELECT count(*) FROM INVENTORY..tq_StockCardMovement"), stock);
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyPackageContent"), content);
    // The package line still stands at its full amount.
    QCOMPARE(listed(slip, "P1").Amount, QString("3000"));
}

void TestChargeCancelling::secondWorkstationFindsNothingLeft()
{
    const QString slip = post({ { "KU", "S110", "1", "90", "200" } });
    const PostedCharge line = listed(slip, "S110");
    // both workstations listed the line and passed the checks
    std::unique_ptr<db::Connection> other = m_db->openAnother();
    components::DrugMaster otherDrugs;
    otherDrugs.attach(other.get());
    QCOMPARE(int(Check(m_db->conn(), line, "1001", status())), int(Refusal::None));
    // An empty status function is accepted here and by CancelCharge below.
    QCOMPARE(int(Check(*other, line, "1001", {})), int(Refusal::None));
    QString error;
    QVERIFY2(CancelCharge(*other, otherDrugs, line, context(), {}, nullptr, &error), qPrintable(error));
    Refusal refused;
    // The earlier Check passed, yet this cancel comes after the other workstation's and is refused
    // as NothingLeft.
    QVERIFY(!CancelCharge(m_db->conn(), *m_drugs, line, context(), status(), &refused, &error));
    QCOMPARE(int(refused), int(Refusal::NothingLeft));
    // the stock came back once
    QCOMPARE(count("SELECT count(*) FROM INVENTORY..tq_StockCardMovement WHERE TransType = 'C'"), 1);
}

// Builds main and runs each private slot with init and cleanup around it, once per data row for
// the data-driven ones.
QTEST_MAIN(TestChargeCancelling)
#include "tst_chargecancelling.moc"
