// The database procedures of charge posting (embedded stand-ins): charge lines
// with their dialysis log-book rows, the list of posted charges and the print
// rows.
#include "TestSupport.h"
#include "platform/db/DbError.h"
#include <QTest>

using namespace testsupport;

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

private:
    QStringList line(const QString& item, const QString& dept, const QString& amount, const QString& slip,
                     const QString& request, const QString& admission = "5001");
    std::unique_ptr<TestDb> m_db;
    db::Connection& c() { return m_db->conn(); }
};

void TestChargeProcs::init()
{
    m_db = std::make_unique<TestDb>();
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
    v[4] = "2";
    testsupport::exec(c(), db::SpCall("Velmora..spkidney_Append_LogBook", v));
    db::Recordset rs = testsupport::exec(c(), "SELECT Quantity, LocationID FROM Velmora..tbKidneyCharges");
    QCOMPARE(rs.Num("Quantity"), 2.0);
    QCOMPARE(rs.Text("LocationID"), QStringLiteral("199"));
}

void TestChargeProcs::badChargeLines_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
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
    try {
        testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", v));
        QFAIL("the line was accepted");
    } catch (const db::DbError& e) {
        QVERIFY2(e.description().contains(message), qPrintable(e.description()));
    }
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbvelmoraLogbook").toInt(), 0);
}

void TestChargeProcs::listShowsTheUnitsStandingLines()
{
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", line("HD01", "HM", "3500", "C57K", "TQ12")));
    testsupport::exec(c(), db::SpCall("Velmora..spkidney_Append_LogBook", line("MD210", "HY", "700", "C57K", "TQ12")));
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", line("PF01", "MD", "1500", "C57K", "TQ12")));
    QStringList other = line("X1", "HM", "100", "C99K", "");
    other[13] = "LB";   // posted by another unit
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_Append_Charging", other));
    // The doctor's fee cancelled in full; the medicine in part.
    testsupport::exec(c(), "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, RevenueID, "
                "TransType, StationID, RefNum) VALUES ('H1','5001','PF01',1500,1,'2026-03-16 08:00:00','MD','C','TQ','C57K'),"
                "('H1','5001','MD210',350,1,'2026-03-16 08:00:00','HY','C','TQ','C57K')");
    db::Recordset rs = testsupport::exec(c(), db::SpCall("Velmora..List_All_KidneyCharges", { "H1 ", "5001", "TQ" }));
    QCOMPARE(rs.RecordCount(), 2);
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
    testsupport::exec(c(), db::SpCall("Velmora..spKidney_SaveChargePrint",
                           { "SP110", "1800", "1", "KU", "DIALYZER", "PACKAGE A", "PKG-A", "6500.00" }));
    QCOMPARE(m_db->scalar("SELECT PackageCode || '|' || Amount FROM Velmora..tbKidneyChargePrint").toString(),
             QStringLiteral("PKG-A|1800"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, testsupport::exec(c(), db::SpCall("Velmora..spKidney_SaveChargePrint", { "SP110" })));
}

QTEST_MAIN(TestChargeProcs)
#include "tst_chargeprocs.moc"
