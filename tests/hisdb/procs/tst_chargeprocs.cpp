// The database procedures of charge posting (embedded stand-ins): charge lines
// with their dialysis log-book rows and their lines on the patient's bill, the
// list of posted charges and the print rows.
#include "TableRows.h"
#include "TestSupport.h"
#include "platform/db/DbError.h"
#include <QTest>

using namespace testsupport;

// Each test gets a fresh TestDb. The tests check what one charge line writes to the charges table,
// the log book and the patient's bill, which calls are refused, and how the list, the print rows
// and cancellations behave.
class TestChargeProcs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void chargeLineAndItsLogBookRow();
    void oneLogBookRowPerAdmissionAndRequest();
    void stockLineServedFromItsDepartmentsLocation();
    void badChargeLines_data();
    void badChargeLines();
    void listShowsTheUnitsStandingLines();
    void printRows();
    void unitChargesStandOnThePatientsBill_data();
    void unitChargesStandOnThePatientsBill();
    void cancellationsTakeTheirLinesOffTheBill();

private:
    // Builds the 20 values the charge procedures take. The tests change these places: 1 admission,
    // 2 item, 3 amount, 4 quantity, 5 date-time, 6 department, 9 description (item plus " NAME"),
    // 13 unit, 14 doctor code, 15 slip, 17 request number.
    QStringList line(const QString& item, const QString& dept, const QString& amount, const QString& slip,
                     const QString& request, const QString& admission = "5001");
    std::unique_ptr<TestDb> m_db;
    // Valid only between init and cleanup, while m_db holds a database.
    db::Connection& c() { return m_db->conn(); }
};

void TestChargeProcs::init()
{
    // Each test starts from its own database, so rows written by one test never reach another.
    m_db = std::make_unique<TestDb>();
    // Of the three revenue codes only HY has a location, 199, and stock lines on HY come back with
    // it as their LocationID.
    testsupport::exec(c(), "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID) VALUES "
                "('HM','HEMODIALYSIS',NULL), ('HY','HEMODIALYSIS MEDICINES','199'), ('MD','PROFESSIONAL FEE',NULL)");
}

void TestChargeProcs::cleanup()
{
    m_db.reset();
}

QStringList TestChargeProcs::line(const QString& item, const QString& dept, const QString& amount, const QString& slip,
                                  const QString& request, const QString& admission)
{
    return { "H1", admission, item, amount, "1", "03/15/2026 02:05:09 PM", dept, "X", "1001", item + " NAME", "I",
             "D", "301", "TQ", "D1", slip, "", request, "DR. Ramon Villanueva", "" };
}

void TestChargeProcs::chargeLineAndItsLogBookRow()
{
    // The slip is passed with blanks around it, and the stored RefNum shows they are trimmed. The
    // 12-hour time 02:05:09 PM is stored as 24-hour 14:05:09. HM has no location, so LocationID
    // stays NULL.
    db::Recordset id = testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", line("HD01", "HM", "3500", " C57K ", "TQ12")));
    QVERIFY(id.Int("ChargeID") > 0);
    db::Recordset rs = testsupport::exec(c(), "SELECT HospNum, IdNum, ItemID, Amount, TransDate, TransType, StationID, RefNum, "
                                   "RequestNum, DoctorName, PackageCode, LocationID FROM Velmora..tbKidneyCharges");
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.Text("RefNum"), QStringLiteral("C57K"));
    QCOMPARE(rs.Num("Amount"), 3500.0);
    QCOMPARE(rs.Text("TransDate"), QStringLiteral("2026-03-15 14:05:09"));
    QCOMPARE(rs.Text("TransType"), QStringLiteral("D"));
    QCOMPARE(rs.Text("RequestNum"), QStringLiteral("TQ12"));
    QVERIFY(rs.IsNull("PackageCode"));
    QVERIFY(rs.IsNull("LocationID"));
    db::Recordset log = testsupport::exec(c(), "SELECT HospNum, IdNum, RefNum, RequestNum, RecordStatus FROM Velmora..tbvelmoraLogbook");
    QCOMPARE(log.RecordCount(), 1);
    QCOMPARE(log.Text("RequestNum"), QStringLiteral("TQ12"));
    QCOMPARE(log.Text("RefNum"), QStringLiteral("C57K"));
    QVERIFY(!log.IsNull("RecordStatus"));   // '' (never NULL): no result entered yet
    QCOMPARE(log.Text("RecordStatus"), QString());
}

void TestChargeProcs::oneLogBookRowPerAdmissionAndRequest()
{
    // Four charges are posted: two on admission 5001 with request TQ12, one on 5001 with TQ13 and
    // one on 5002 with TQ13. Every call adds a charge row, but the log book gets a row only for
    // each new admission-and-request pair. That gives three rows, in the order the pairs first
    // appear.
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", line("HD01", "HM", "3500", "C57K", "TQ12")));
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", line("PF01", "MD", "1500", "C57K", "TQ12")));
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", line("HD01", "HM", "3500", "C58K", "TQ13")));
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", line("HD01", "HM", "3500", "C59K", "TQ13", "5002")));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt(), 4);
    QCOMPARE(m_db->scalar("SELECT group_concat(IdNum || '/' || RequestNum, ' ') FROM "
                          "(SELECT IdNum, RequestNum FROM Velmora..tbvelmoraLogbook ORDER BY LogID)").toString(),
             QStringLiteral("5001/TQ12 5001/TQ13 5002/TQ13"));
}

void TestChargeProcs::stockLineServedFromItsDepartmentsLocation()
{
    QStringList v = line("MD210", "HY", "700", "C60K", "TQ14");
    // The quantity is set to 2 to show the stock procedure keeps it as given.
    v[4] = "2";
    testsupport::exec(c(), db::SpCall("Velmora..spkidney_Append_LogBook", v));
    db::Recordset rs = testsupport::exec(c(), "SELECT Quantity, LocationID FROM Velmora..tbKidneyCharges");
    QCOMPARE(rs.Num("Quantity"), 2.0);
    QCOMPARE(rs.Text("LocationID"), QStringLiteral("199"));
}

void TestChargeProcs::badChargeLines_data()
{
    // index is the place in line()'s values to overwrite; -1 drops the last value instead, leaving
    // 19 of the 20.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // message is a part the error text must contain, not the whole text; a blank slip and an empty
    // admission are each refused by what is absent.
    QTest::newRow("no slip number") << 15 << " " << "charge slip number";
    QTest::newRow("no admission") << 1 << "" << "admission number";
    QTest::newRow("amount in letters") << 3 << "12x" << "converting data type";
    QTest::newRow("bad date") << 5 << "tomorrow" << "date and/or time";
    QTest::newRow("too few values") << -1 << "" << "expects 20 parameters";
}

void TestChargeProcs::badChargeLines()
{
    QFETCH(int, index);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QStringList v = line("HD01", "HM", "3500", "C57K", "TQ12");
    if (index < 0)
        v.removeLast();
    else
        v[index] = value;
    // Any refusal has to come as db::DbError. Reaching QFAIL means the bad line was accepted.
    try {
        testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", v));
        QFAIL("the line was accepted");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().contains(message), qPrintable(e.description()));
    }
    // A refused line leaves neither a charge row nor a log-book row behind.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbvelmoraLogbook").toInt(), 0);
}

void TestChargeProcs::listShowsTheUnitsStandingLines()
{
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", line("HD01", "HM", "3500", "C57K", "TQ12")));
    testsupport::exec(c(), db::SpCall("Velmora..spkidney_Append_LogBook", line("MD210", "HY", "700", "C57K", "TQ12")));
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", line("PF01", "MD", "1500", "C57K", "TQ12")));
    // A line on the same patient and admission but posted by unit LB, which the TQ list must leave
    // out.
    QStringList other = line("X1", "HM", "100", "C99K", "");
    other[13] = "LB";   // posted by another unit
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", other));
    // The doctor's fee cancelled in full; the medicine in part.
    testsupport::exec(c(), "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, RevenueID, "
                "TransType, StationID, RefNum) VALUES ('H1','5001','PF01',1500,1,'2026-03-16 08:00:00','MD','C','TQ','C57K'),"
                "('H1','5001','MD210',350,1,'2026-03-16 08:00:00','HY','C','TQ','C57K')");
    // The hospital number carries a trailing blank and the lines are still found. Two rows come
    // back. HD01 stands in full; PF01 nets to zero (1500 charged, 1500 cancelled) and is dropped.
    // MD210 shows 700 - 350 = 350, and X1 belongs to another unit.
    db::Recordset rs = testsupport::exec(c(), db::SpCall("Velmora..List_All_KidneyCharges", { "H1 ", "5001", "TQ" }));
    QCOMPARE(rs.RecordCount(), 2);
    // Columns are checked by place as well as by name, so reordering the list's columns fails
    // here.
    QCOMPARE(rs.FieldNames().value(5), QStringLiteral("ChargeSlip"));
    QCOMPARE(rs.FieldNames().value(8), QStringLiteral("LocationID"));
    QCOMPARE(rs.Text("ItemID"), QStringLiteral("HD01"));
    rs.MoveNext();
    QCOMPARE(rs.Text("ItemID"), QStringLiteral("MD210"));
    QCOMPARE(rs.Num("Amount"), 350.0);
    QCOMPARE(rs.Text("LocationID"), QStringLiteral("199"));
}

void TestChargeProcs::printRows()
{
    // The stored row shows the second value goes to Amount and the seventh to PackageCode. The
    // eighth, 6500.00, is the package amount.
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_SaveChargePrint",
                           { "SP110", "1800", "1", "KU", "DIALYZER", "PACKAGE A", "PKG-A", "6500.00" }));
    QCOMPARE(m_db->scalar("SELECT PackageCode || '|' || Amount FROM Velmora..tbKidneyChargePrint").toString(),
             QStringLiteral("PKG-A|1800"));
    // Called with one value instead of eight, the procedure throws rather than storing a partial
    // row.
    QVERIFY_THROWS_EXCEPTION(db::DbError, testsupport::exec(c(), db::SpCall("Velmora..spKidney_SaveChargePrint", { "SP110" })));
}

// Every line of the unit's charge slip stands on the patient's bill: the
// confinement bill of an in-patient, the out-patient bill otherwise; a discount
// lowers it, a doctor's fee is his, a package counts at its own amount.
void TestChargeProcs::unitChargesStandOnThePatientsBill_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("amount");
    // billed holds the one row expected across both bill tables, as pipe-joined columns.
    QTest::addColumn<QString>("billed"); // table|item|quantity|amount|doctor|description
    const QString charge = QStringLiteral("Velmora..spKidney_Append_Charging");
    QTest::newRow("service") << charge << "5001" << "HM" << "HD01" << "3500"
                             << "tbBillDailyBill|HD01|1|3500|D1|HD01 NAME";
    // Only 5001 is put in tbPatient, and a line on this other admission lands on the out-patient
    // table instead.
    QTest::newRow("out-patient's service") << charge << "24000081B" << "HM" << "HD01" << "3500"
                                           << "tbBillOPDailyOut|HD01|1|3500|D1|HD01 NAME";
    // A discount line is billed negative, so 250 becomes -250. The empty item leaves ItemID empty
    // and the description as just " NAME".
    QTest::newRow("discount") << charge << "5001" << "SM" << "" << "250" << "tbBillDailyBill||1|-250|D1| NAME";
    // For an MD line the item code, D007, also becomes the bill's doctor; the other rows keep the
    // line's doctor code D1.
    QTest::newRow("doctor's fee") << charge << "5001" << "MD" << "D007" << "1500"
                                  << "tbBillDailyBill|D007|1|1500|D007|D007 NAME";
    QTest::newRow("package") << charge << "5001" << "PK" << "PKG-A" << "6500"
                             << "tbBillDailyBill|PKG-A|1|6500|D1|PKG-A NAME";
    QTest::newRow("medicine from stock") << "Velmora..spkidney_Append_LogBook" << "5001" << "HY" << "MD210" << "700"
                                         << "tbBillDailyBill|MD210|1|700|D1|MD210 NAME";
}

void TestChargeProcs::unitChargesStandOnThePatientsBill()
{
    QFETCH(QString, procedure);
    QFETCH(QString, admission);
    QFETCH(QString, dept);
    QFETCH(QString, item);
    QFETCH(QString, amount);
    QFETCH(QString, billed);
    testsupport::exec(c(), "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate) VALUES ('5001', 'H1', "
                           "'2026-03-10 08:00:00')");
    testsupport::exec(c(), db::SpCall(procedure, line(item, dept, amount, "C57K", "TQ12", admission)));
    QStringList bill;
    // Both bill tables are read, so a line on the wrong table, or on both, fails the comparison
    // with the one expected row.
    for (const char* table : { "tbBillDailyBill", "tbBillOPDailyOut" })
        for (const QString& r : tableRows(c(), QStringLiteral("SELECT ItemID, Quantity, Amount, ifnull(DoctorID, ''), "
                                                          "Description FROM BILLING..%1 WHERE IdNum = ? AND Refnum = "
                                                          "'C57K'").arg(QLatin1String(table)),
                                           { admission }))
            bill << QLatin1String(table) + QLatin1Char('|') + r;
    QCOMPARE(bill, QStringList{ billed });
}

// A cancelled service or package and a returned medicine come off the bill;
// reversing a package's contents leaves it alone (they were never on it).
void TestChargeProcs::cancellationsTakeTheirLinesOffTheBill()
{
    // As above, 5001 is made an in-patient so every line here is summed on tbBillDailyBill.
    testsupport::exec(c(), "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate) VALUES ('5001', 'H1', "
                           "'2026-03-10 08:00:00')");
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", line("HD01", "HM", "3500", "C57K", "TQ12")));
    QStringList stock = line("MD210", "HY", "700", "C57K", "TQ12");
    stock[4] = "2";
    testsupport::exec(c(), db::SpCall("Velmora..spkidney_Append_LogBook", stock));
    // Before any cancelling the bill stands at 3500 + 700 + 6500 = 10700; the stock line's
    // quantity of 2 does not change its billed 700.
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", line("PKG-A", "PK", "6500", "C57K", "TQ12")));
    const auto standing = [&] {
        return m_db->scalar("SELECT sum(Amount) FROM BILLING..tbBillDailyBill WHERE IdNum = '5001' AND Refnum = 'C57K'")
            .toDouble();
    };
    QCOMPARE(standing(), 10700.0);

    // Posts the same slip again with transaction type 'C'. As the last check shows, each
    // cancellation adds a negative bill row and deletes nothing.
    const auto cancel = [&](const QString& item, const QString& dept, const QString& amount) {
        testsupport::exec(c(), db::SpCall("Velmora..spKidney_UpdateCharging",
                                          { "H1", "5001", item, amount, "1", "03/16/2026 08:00:00 AM", dept, "1002", "I",
                                            "C", "301", "C57K", "" }));
    };
    cancel("HD01", "HM", "3500");
    // 10700 - 3500 = 7200.
    QCOMPARE(standing(), 7200.0);
    // one of the two medicines returned to the unit's stock
    testsupport::exec(c(), db::SpCall("INVENTORY..tq_AppendStockCard", { "H1", "5001", "MD210", "03/16/2026 08:05:00 AM",
                                                                         "C57K", "1", "-350", "1002", "", "199", "301",
                                                                         "PH", "C", "I", "", "HY" }));
    // The return is sent as quantity 1 and amount -350 on HY, and it adds a bill row of -350: 7200
    // - 350 = 6850.
    QCOMPARE(standing(), 6850.0);
    // the package: its stocked contents put back, then its own line cancelled
    testsupport::exec(c(), db::SpCall("INVENTORY..tq_AppendStockCard", { "H1", "5001", "SP110", "03/16/2026 08:10:00 AM",
                                                                         "C57K", "-1", "-1800", "1002", "PRN", "200",
                                                                         "301", "CS", "", "I", "" }));
    // Putting back the package's stocked contents (SP110) adds nothing to the bill, so the total
    // stays 6850.
    QCOMPARE(standing(), 6850.0);
    cancel("PKG-A", "PK", "6500");
    // 6850 - 6500 = 350, the one medicine still standing.
    QCOMPARE(standing(), 350.0);
    // Exactly three negative rows, each with quantity -1, come back in the order the cancellations
    // were made; the package-contents return added none.
    QCOMPARE(tableRows(c(), "SELECT ItemID, Quantity, Amount FROM BILLING..tbBillDailyBill WHERE Amount < 0 ORDER BY LineID"),
             (QStringList{ "HD01|-1|-3500", "MD210|-1|-350", "PKG-A|-1|-6500" }));
}

QTEST_MAIN(TestChargeProcs)
#include "tst_chargeprocs.moc"
