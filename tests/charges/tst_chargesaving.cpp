// Pricing of charge lines and the saving of a charge slip, without the window:
// the rows a slip leaves in the unit, stock and billing tables, one transaction
// per save, numbers drawn once, package contents posted and reversed exactly.
#include "TestSupport.h"
#include "charges/ChargePricing.h"
#include "charges/ChargeSaving.h"
#include "platform/components/DrugMaster.h"
#include "platform/db/Connection.h"
#include "receivables/ReceivableSaving.h"
#include "shell/Module1.h"
#include <QSet>
#include <QTest>
#include <thread>

using namespace testsupport;
using namespace ChargeSaving;

// Qt Test calls init before and cleanup after every slot, so each case below starts on a fresh
// TestDb with the same seeded locations and departments, and a _data slot feeds its same-named
// slot one row at a time. The cases drive ChargeSaving and ChargePricing directly, then read back
// the rows a save leaves in the unit, stock, billing and print tables and the counters it
// advances.
class TestChargeSaving : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void serviceRateByClass_data();
    void serviceRateByClass();
    void stockPrice_data();
    void stockPrice();
    void lineAmount_data();
    void lineAmount();
    void ipdPriceFlag();
    void savedSlipRowsAcrossTheDatabases();
    void dialysisSlipWaitsForItsSheet_data();
    void dialysisSlipWaitsForItsSheet();
    void usedNumbersAreSkipped();
    void incompleteLineRefusesTheSave();
    void unreadableFigureRefusesTheSave_data();
    void unreadableFigureRefusesTheSave();
    void groupedFiguresGoOnAsRead();
    void noCompleteLineIsBlank();
    void noPatientNoSave_data();
    void noPatientNoSave();
    void aFailureAtTheLastWriteLeavesNothing();
    void missingCounterRowWritesNothing_data();
    void missingCounterRowWritesNothing();
    void employeeSequence();
    void employeeWithoutSequenceIsRefused();
    void printRowsStayWithTheirSlip();
    void stockTypeFollowsTheLocation_data();
    void stockTypeFollowsTheLocation();
    void packagePostedAndReversedExactly();
    void packageTakesTheMastersAmountOnly_data();
    void packageTakesTheMastersAmountOnly();
    void packageTypedByItsCodeIsOnePackageLine_data();
    void packageTypedByItsCodeIsOnePackageLine();
    void packageTypedByItsCodeIsPostedAsTheSectionPostsIt();
    void packageContentsTakeTheKindOfTheAdmissionNumber_data();
    void packageContentsTakeTheKindOfTheAdmissionNumber();
    void twoConnectionsDrawDistinctNumbers();
    void twoConnectionsPostingAtOnce();
    void oneSlipCounterWithReceivables();
    void employeeSeriesSkipsTheUnitsOwnSlips();

private:
    // Builds the patient and unit that a slip is posted for. Tests copy it and change only the
    // field under test.
    SlipContext context() const;
    // Package P1 (heparin, which is kept in stock, and a CBC) stored, and its
    // line on a slip.
    ChargeLine packageP1(db::Connection& c) const;
    // Builds one grid line. A blank item gives a blank description, which is how the wholly blank
    // third line of savedSlipRowsAcrossTheDatabases looks.
    ChargeLine line(int row, const QString& dept, const QString& item, const QString& qty, const QString& amount,
                    const QString& location = {}) const;
    // Recreated in init and dropped in cleanup, so no rows or counter values pass from one test to
    // the next.
    std::unique_ptr<TestDb> m_db;
    // Attached to m_db's connection and handed to every save and reversal made on it.
    std::unique_ptr<components::DrugMaster> m_drugs;
};

void TestChargeSaving::init()
{
    // A new database for each test, so the counters start where the checks expect. The unit's slip
    // counter offers 1 (the first slip is C1K) and its request counter offers 0 (the first request
    // is TQ0).
    m_db = std::make_unique<TestDb>();
    m_drugs = std::make_unique<components::DrugMaster>();
    // The drug master works through this connection. twoConnectionsDrawDistinctNumbers attaches a
    // second master to a second connection in the same way.
    m_drugs->attach(&m_db->conn());
    db::Connection& c = m_db->conn();
    // Location 200 is of type C and 199 of type P. A stock line from 200 is moved as CS; one from
    // 199, or from a location not listed here, is moved as PH (see stockTypeFollowsTheLocation).
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvLocation (LocationID, InventoryType) VALUES "
              "('199','P'), ('200','C')");
    // The departments the slips use, all marked KidneyActive. KM and KU name their stock
    // locations, TQ is the unit code of context() and PK is its package department.
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID, KidneyActive) VALUES "
              "('KM','Medicines','199','Y'), ('KU','Supplies','200','Y'), ('TQ','Dialysis',NULL,'Y'), "
              "('PK','Packages',NULL,'Y'), ('LB','Laboratory',NULL,'Y')");
}

void TestChargeSaving::cleanup()
{
    // The drug master was attached to m_db's connection, so it is released before the database
    // that owns that connection.
    m_drugs.reset();
    m_db.reset();
}

SlipContext TestChargeSaving::context() const
{
    SlipContext ctx;
    ctx.HospitalNumber = "H0001";
    ctx.AdmissionNumber = "1001";
    ctx.Room = "301";
    // The unit code prefixes request numbers, so the first save on a fresh database is given TQ0.
    ctx.UnitCode = "TQ";
    ctx.DoctorID = "D01";
    ctx.DoctorName = "DR. ANA CRUZ";
    // Written to the logbook as UserID. It also picks this employee's row of tbHemoChargeSlip when
    // EmployeeSequence is set.
    ctx.EmployeeCode = "1001";
    ctx.PatientType = "I";
    ctx.PackageDepartment = "PK";
    // A slip number is C, then the counter value, then this suffix: counter 1 gives C1K.
    ctx.SlipSuffix = "K";
    return ctx;
}

ChargeLine TestChargeSaving::packageP1(db::Connection& c) const
{
    // M100 is a stock item with inventory code PH. The package's other content, L7, has no master
    // row here and is kept as a package content row rather than a stock movement.
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, InventoryCode) VALUES ('M100','Heparin','PH')");
    // Both rows repeat the package header amount, 3000. Per item, heparin is quantity 2 at 150.5
    // and the CBC is 1 at 300. A package line's amount is checked against the header, and the
    // contents are posted from these rows.
    testsupport::exec(c, "INSERT INTO Velmora..tbHemoPackage (PackageCode, PackageName, PackageAmount, RevenueID, ItemID, "
              "ItemDescription, Quantity, Amount) VALUES "
              "('P1','Dialysis set','3000','KM','M100','Heparin','2','150.5'), "
              "('P1','Dialysis set','3000','LB','L7','CBC','1','300')");
    // The package line itself: department PK, item P1, at the master's 3000. PackageCode and
    // PackageName mark it as a package.
    ChargeLine pack = line(1, "PK", "P1", "1", "3000");
    pack.PackageCode = "P1";
    pack.PackageName = "Dialysis set";
    return pack;
}

ChargeLine TestChargeSaving::line(int row, const QString& dept, const QString& item, const QString& qty,
                                  const QString& amount, const QString& location) const
{
    ChargeLine l;
    l.Row = row;
    l.DepartmentCode = dept;
    l.ItemCode = item;
    l.Description = item.isEmpty() ? QString() : item + " description";
    l.Quantity = qty;
    l.Amount = amount;
    l.LocationID = location;
    return l;
}

void TestChargeSaving::serviceRateByClass_data()
{
    QTest::addColumn<QString>("rateClass");
    QTest::addColumn<bool>("known");
    QTest::addColumn<double>("rate");
    // Classes A to E pick rates[0] to rates[4]. Class C given with blanks around it still gets 30,
    // so the class is trimmed before the look-up.
    QTest::newRow("A") << "A" << true << 10.0;
    QTest::newRow("C with blanks") << " C " << true << 30.0;
    QTest::newRow("E") << "E" << true << 50.0;
    // An empty, unknown or lower-case class gives no rate at all (an empty optional), not a zero
    // rate. The comparison of classes is case-sensitive.
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("F") << "F" << false << 0.0;
    QTest::newRow("lower case") << "a" << false << 0.0;
}

void TestChargeSaving::serviceRateByClass()
{
    QFETCH(QString, rateClass);
    QFETCH(bool, known);
    QFETCH(double, rate);
    // Five rates, one for each class from A to E.
    const double rates[5] = { 10, 20, 30, 40, 50 };
    const auto r = ChargePricing::ServiceRate(rateClass, rates);
    // has_value tells a known class from an unknown one, and the rate is read only when the class
    // is known.
    QCOMPARE(r.has_value(), known);
    if (known)
        QCOMPARE(*r, rate);
}

void TestChargeSaving::stockPrice_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("discounted");
    QTest::addColumn<double>("price");
    // 15 is the in-patient price and 12.5 the other price. Only flag Y without the discount gives
    // 15; flag N, or any discount, gives 12.5.
    QTest::newRow("in-patient price") << "Y" << false << 15.0;
    QTest::newRow("flag N") << "N" << false << 12.5;
    QTest::newRow("discounted in-patient") << "Y" << true << 12.5;
    QTest::newRow("discounted out-patient") << "N" << true << 12.5;
}

void TestChargeSaving::stockPrice()
{
    QFETCH(QString, flag);
    QFETCH(bool, discounted);
    QFETCH(double, price);
    QCOMPARE(ChargePricing::StockSellingPrice(15, 12.5, flag, discounted), price);
}

void TestChargeSaving::lineAmount_data()
{
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<double>("visa");
    QTest::addColumn<double>("amount");
    // The amount is quantity times price, e.g. 2 x 12.5 = 25. A zero price gives zero.
    QTest::newRow("plain") << 2.0 << 12.5 << "LB" << 0.0 << 25.0;
    QTest::newRow("no price") << 3.0 << 0.0 << "LB" << 0.0 << 0.0;
    QTest::newRow("unit line, no VISA") << 2.0 << 100.0 << "TQ" << 0.0 << 200.0;
    // VISA is added once to the line, not per unit: 2 x 100 + 10 = 210, on a line of the unit's
    // own department TQ.
    QTest::newRow("unit line with VISA") << 2.0 << 100.0 << "TQ" << 10.0 << 210.0;
    // The same figures on an LB line leave VISA out: 2 x 100 = 200.
    QTest::newRow("VISA only on the unit's lines") << 2.0 << 100.0 << "LB" << 10.0 << 200.0;
}

void TestChargeSaving::lineAmount()
{
    QFETCH(double, qty);
    QFETCH(double, price);
    QFETCH(QString, dept);
    QFETCH(double, visa);
    QFETCH(double, amount);
    // The last argument is the unit's department, the only one whose lines take VISA.
    QCOMPARE(ChargePricing::LineAmount(qty, price, dept, visa, "TQ"), amount);
}

void TestChargeSaving::ipdPriceFlag()
{
    // This admission row for 1001 is what makes its flag Y.
    testsupport::exec(m_db->conn(), "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate) VALUES ('1001','H0001','2026-01-01')");
    QCOMPARE(ChargePricing::GetIPDPriceFlag(m_db->conn(), "1001"), QString("Y"));
    // OP-77 has no patient row, so its flag is N.
    QCOMPARE(ChargePricing::GetIPDPriceFlag(m_db->conn(), "OP-77"), QString("N"));
    // a quote in the number is a value, not SQL
    QCOMPARE(ChargePricing::GetIPDPriceFlag(m_db->conn(), "1001' OR '1'='1"), QString("N"));
}

void TestChargeSaving::savedSlipRowsAcrossTheDatabases()
{
    const QVector<ChargeLine> lines = { line(1, "KM", "M100", "2", "25", "199"), line(2, "LB", "L7", "1", "2.50"),
                                        line(3, "", "", "", "") };
    SlipResult r;
    QString error;
    SlipContext ctx = context();
    QString printed;
    // The save calls this with the slip number once the print rows are written. It captures them
    // here because they are deleted once it returns.
    ctx.ReadPrintRows = [&](const QString&) {
        printed = m_db->scalar("SELECT group_concat(ItemID || ':' || Amount, ',') FROM "
                               "(SELECT ItemID, Amount FROM Velmora..tbKidneyChargePrint ORDER BY PrintID)").toString();
    };
    // On failure the save returns false and fills error, which QVERIFY2 prints.
    QVERIFY2(SaveChargeSlip(m_db->conn(), *m_drugs, lines, ctx, &r, &error), qPrintable(error));
    // The unit's counter offers 1 on a fresh database, so this first slip is C1K.
    QCOMPARE(r.SlipNumber, QString("C1K"));
    // Both lines share one request number: TQ plus the request counter, which starts at 0.
    QCOMPARE(r.RequestNumber, QString("TQ0"));
    QCOMPARE(r.LinesPosted, 2);
    // the unit's charge lines, both under the slip and the one request number
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE RefNum='C1K' AND RequestNum='TQ0'")
                 .toInt(), 2);
    // The typed 2.50 is stored as the number 2.5.
    QCOMPARE(m_db->scalar("SELECT Amount FROM Velmora..tbKidneyCharges WHERE ItemID='L7'").toDouble(), 2.5);
    // the stock movement of the medicine, at its numeric values
    QCOMPARE(m_db->scalar("SELECT Quantity || '/' || Amount || '/' || StockType FROM INVENTORY..tq_StockCardMovement "
                          "WHERE Refnum='C1K' AND ItemID='M100'").toString(), QString("2.0/25.0/PH"));
    // the printed lines keep the cells' text, and are gone once the slip was read
    QCOMPARE(printed, QString("M100:25,L7:2.50"));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyChargePrint").toInt(), 0);
    // a slip without a dialysis is no dialysis request: nothing waits for a treatment sheet
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbvelmoraLogbook WHERE RequestNum='TQ0'").toInt(), 0);
    // the slip number is now in stock use: the billing check sees it
    QVERIFY(Module1::RefNumExists(m_db->conn(), "C1K"));
}

void TestChargeSaving::dialysisSlipWaitsForItsSheet_data()
{
    QTest::addColumn<QString>("patientType");
    QTest::addColumn<QStringList>("lines");   // department:item, a package as PK:code
    QTest::addColumn<QString>("logged");      // "" when no request waits
    // HD01 appears twice, and KM:M100 is no dialysis. The logbook names each dialysis once, in the
    // order first typed, joined by a comma and a space.
    QTest::newRow("dialysis services among stock")
        << "I" << QStringList{ "HM:HD01", "KM:M100", "HM:HD05", "HM:HD01" }
        << "I|HD01 description, HD05 description|1001|C1K";
    // The logbook row keeps the context's patient type, O here.
    QTest::newRow("out-patient's dialysis") << "O" << QStringList{ "HM:HD02" } << "O|HD02 description|1001|C1K";
    // A package whose master rows hold an HM item counts as a dialysis, and the logbook names the
    // package line's own description.
    QTest::newRow("package holding a dialysis") << "I" << QStringList{ "PK:P2" } << "I|P2 description|1001|C1K";
    // P3 holds only a laboratory item, so no request is logged.
    QTest::newRow("package without one") << "I" << QStringList{ "PK:P3" } << "";
    QTest::newRow("laboratory and medicine") << "I" << QStringList{ "LB:L7", "KM:M100" } << "";
}

void TestChargeSaving::dialysisSlipWaitsForItsSheet()
{
    QFETCH(QString, patientType);
    QFETCH(QStringList, lines);
    QFETCH(QString, logged);
    db::Connection& c = m_db->conn();
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID, KidneyActive) "
                         "VALUES ('HM','Hemodialysis',NULL,'Y')");
    // Replaces any settings row with one whose HemoPackageId is PK, the code the package lines
    // below use.
    testsupport::exec(c, "DELETE FROM Velmora..tbKidneySettings");
    testsupport::exec(c, "INSERT INTO Velmora..tbKidneySettings (HemoPackageId) VALUES ('PK')");
    // P2 holds an HM item and P3 only a laboratory item. Their header amounts, 6500 and 500, are
    // the only amounts a save accepts for them.
    testsupport::exec(c, "INSERT INTO Velmora..tbHemoPackage (PackageCode, PackageName, PackageAmount, RevenueID, ItemID, "
                         "ItemDescription, Quantity, Amount) VALUES "
                         "('P2','Dialysis set','6500','HM','HD01','Hemodialysis','1','3500'), "
                         "('P3','Laboratory set','500','LB','L7','CBC','1','300')");
    QVector<ChargeLine> grid;
    for (const QString& l : lines) {
        // Entry n becomes line n at quantity 1 and amount 100. Medicines (KM) get location 199;
        // every other line gets none.
        ChargeLine g = line(int(grid.size()) + 1, l.section(':', 0, 0), l.section(':', 1), "1", "100",
                            l.startsWith("KM") ? "199" : "");
        // A package line takes its code and name from its item and description. Its amount is
        // replaced by the master's, because the save refuses any other amount for a package.
        if (g.DepartmentCode == "PK") {
            g.PackageCode = g.ItemCode;
            g.PackageName = g.Description;
            // at the master's amount, as every road bills a package
            g.Amount = g.ItemCode == "P2" ? "6500" : "500";
        }
        grid << g;
    }
    SlipContext ctx = context();
    ctx.PatientType = patientType;
    SlipResult r;
    QString error;
    QVERIFY2(SaveChargeSlip(c, *m_drugs, grid, ctx, &r, &error), qPrintable(error));
    // Reads the open logbook row (RecordStatus empty) for this slip's request and admission. The
    // text is empty when no row was written.
    const QString row = m_db->scalar("SELECT PatientType || '|' || ExamName || '|' || UserID || '|' || RefNum "
                                     "FROM Velmora..tbvelmoraLogbook WHERE RequestNum = ? AND IdNum = '1001' "
                                     "AND RecordStatus = ''",
                                     { r.RequestNumber })
                            .toString();
    QCOMPARE(row, logged);
    // At most one logbook row per slip: one when a dialysis is present, none otherwise.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbvelmoraLogbook").toInt(), logged.isEmpty() ? 0 : 1);
    if (!logged.isEmpty())
        QVERIFY(m_db->scalar("SELECT count(*) FROM Velmora..tbvelmoraLogbook WHERE TransDate IS NOT NULL").toInt() == 1);
}

void TestChargeSaving::usedNumbersAreSkipped()
{
    db::Connection& c = m_db->conn();
    // The unit's counter now offers 57.
    testsupport::exec(c, "UPDATE Velmora..tbKidneyChargeSlip SET ChargeSlip = 57");
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvStockcard (ItemID, Refnum) VALUES ('X','C57K')");
    testsupport::exec(c, "INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum) VALUES ('9','C58K')");
    SlipResult r;
    QString error;
    QVERIFY2(SaveChargeSlip(c, *m_drugs, { line(1, "LB", "L7", "1", "10") }, context(), &r, &error), qPrintable(error));
    // C57K is already on a stock card and C58K on a daily bill, so both numbers are passed over
    // and the slip gets 59.
    QCOMPARE(r.SlipNumber, QString("C59K"));
    // The counter keeps the next free number, 60, not the last one used.
    QCOMPARE(m_db->scalar("SELECT ChargeSlip FROM Velmora..tbKidneyChargeSlip").toInt(), 60);
    // The request counter moves once per save, from 0 to 1.
    QCOMPARE(m_db->scalar("SELECT Labnum FROM Velmora..tbKidneyChargeSlip").toInt(), 1);
}

void TestChargeSaving::incompleteLineRefusesTheSave()
{
    const QVector<ChargeLine> lines = { line(1, "LB", "L7", "1", "10"), line(2, "", "L8", "1", "10"),
                                        line(3, "LB", "L9", "1", "10") };
    QString error;
    QVERIFY(!SaveChargeSlip(m_db->conn(), *m_drugs, lines, context(), nullptr, &error));
    QVERIFY2(error.contains("Line 2"), qPrintable(error));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt(), 0);
    // Still 1: a refused save draws no number.
    QCOMPARE(m_db->scalar("SELECT ChargeSlip FROM Velmora..tbKidneyChargeSlip").toInt(), 1);
}

void TestChargeSaving::unreadableFigureRefusesTheSave_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("named");   // what the refusal names
    // A quantity or amount that is not a plain number is refused. The message quotes the cell as
    // typed and names its row.
    QTest::newRow("two points in the quantity") << "1.5.2" << "10" << "Line 2: \"1.5.2\" cannot be read as a quantity";
    QTest::newRow("letters for the amount") << "1" << "abc" << "Line 2: \"abc\" cannot be read as an amount";
    QTest::newRow("a fraction for the quantity") << "1/2" << "10" << "Line 2: \"1/2\" cannot be read as a quantity";
    // Figures beyond what the bill holds.
    QTest::newRow("an amount of 1.0e+26 in figures")
        << "1" << "100000000000000000000000000"
        << "Line 2: \"100000000000000000000000000\" is too large for an amount: the largest figure taken is "
           "9999999999999.99.";
    // Fifteen nines are too large for a quantity. Only the start of the message is fixed here, so
    // it may go on after this text.
    QTest::newRow("a quantity of fifteen nines") << "999999999999999" << "10"
                                                 << "Line 2: \"999999999999999\" is too large for a quantity";
}

void TestChargeSaving::unreadableFigureRefusesTheSave()
{
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, named);
    const QVector<ChargeLine> lines = { line(1, "LB", "L7", "1", "10"), line(2, "LB", "L8", quantity, amount) };
    QString error;
    QVERIFY(!SaveChargeSlip(m_db->conn(), *m_drugs, lines, context(), nullptr, &error));
    // startsWith rather than equality, because only the start of each message is fixed.
    QVERIFY2(error.startsWith(named), qPrintable(error));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT ChargeSlip FROM Velmora..tbKidneyChargeSlip").toInt(), 1);
}

// Figures typed with grouping commas are taken by the save's check and go on as
// read: the charge lines, the stock movement and the print rows hold them.
void TestChargeSaving::groupedFiguresGoOnAsRead()
{
    // 1,500 is read as 1500 and 3,000.50 as 3000.5.
    const QVector<ChargeLine> lines = { line(1, "KM", "M100", "1,500", "3,000.50", "199"),
                                        line(2, "LB", "L7", "1", "1,500") };
    SlipContext ctx = context();
    QString printed;
    ctx.ReadPrintRows = [&](const QString&) {
        printed = m_db->scalar("SELECT group_concat(ItemID || ':' || Quantity || ':' || Amount, ',') FROM "
                               "(SELECT ItemID, Quantity, Amount FROM Velmora..tbKidneyChargePrint ORDER BY PrintID)")
                      .toString();
    };
    QString error;
    QVERIFY2(SaveChargeSlip(m_db->conn(), *m_drugs, lines, ctx, nullptr, &error), qPrintable(error));
    // The charge lines hold numbers: quantity 1500.0 and amount 3000.5 for M100, ordered here by
    // item.
    QCOMPARE(m_db->scalar("SELECT group_concat(ItemID || ':' || Quantity || ':' || Amount, ',') FROM (SELECT ItemID, "
                          "Quantity, Amount FROM Velmora..tbKidneyCharges ORDER BY ItemID)").toString(),
             QString("L7:1.0:1500.0,M100:1500.0:3000.5"));
    QCOMPARE(m_db->scalar("SELECT Quantity || '/' || Amount FROM INVENTORY..tq_StockCardMovement WHERE ItemID='M100'")
                 .toString(), QString("1500.0/3000.5"));
    // The print rows drop the grouping commas but otherwise keep the text as typed, so the
    // trailing zero of 3000.50 stays.
    QCOMPARE(printed, QString("M100:1500:3000.50,L7:1:1500"));
}

void TestChargeSaving::noCompleteLineIsBlank()
{
    QString error;
    // A grid holding only a blank line is refused as blank.
    QVERIFY(!SaveChargeSlip(m_db->conn(), *m_drugs, { line(1, "", "", "", "") }, context(), nullptr, &error));
    QVERIFY2(error.contains("Blank Charge"), qPrintable(error));
    // a single complete line is not blank
    QVERIFY2(SaveChargeSlip(m_db->conn(), *m_drugs, { line(1, "LB", "L7", "1", "10") }, context(), nullptr, &error),
             qPrintable(error));
}

void TestChargeSaving::noPatientNoSave_data()
{
    QTest::addColumn<QString>("hospitalNumber");
    QTest::addColumn<QString>("admissionNumber");
    QTest::newRow("no patient") << "" << "";
    // An admission number of blanks only counts as none.
    QTest::newRow("no admission") << "H0001" << "  ";
    QTest::newRow("no hospital number") << "" << "1001";
}

void TestChargeSaving::noPatientNoSave()
{
    QFETCH(QString, hospitalNumber);
    QFETCH(QString, admissionNumber);
    SlipContext ctx = context();
    ctx.HospitalNumber = hospitalNumber;
    ctx.AdmissionNumber = admissionNumber;
    QString error;
    QVERIFY(!SaveChargeSlip(m_db->conn(), *m_drugs, { line(1, "KM", "MD1", "1", "10", "199") }, ctx, nullptr, &error));
    QVERIFY2(error.contains("No patient"), qPrintable(error));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT count(*) FROM INVENTORY..tbInvStockcard").toInt(), 0);
    // The refused save drew no slip number.
    QCOMPARE(m_db->scalar("SELECT ChargeSlip FROM Velmora..tbKidneyChargeSlip").toInt(), 1);
}

void TestChargeSaving::aFailureAtTheLastWriteLeavesNothing()
{
    db::Connection& c = m_db->conn();
    // A temporary trigger aborts the insert of L9's print row. Everything the save wrote before
    // that point has to be undone with it.
    testsupport::exec(c, "CREATE TEMP TRIGGER refuse_print BEFORE INSERT ON main.tbKidneyChargePrint "
              "WHEN NEW.ItemID = 'L9' BEGIN SELECT RAISE(ABORT, 'print row refused'); END");
    // The stock line M100 comes before the refused L9, so its charge and stock writes are among
    // those that must be undone.
    const QVector<ChargeLine> lines = { line(1, "KM", "M100", "2", "25", "199"), line(2, "LB", "L9", "1", "10") };
    QString error;
    QVERIFY(!SaveChargeSlip(c, *m_drugs, lines, context(), nullptr, &error));
    QVERIFY2(error.contains("print row refused"), qPrintable(error));
    // The failed save leaves no transaction open on the connection.
    QVERIFY(!c.InTransaction());
    for (const char* sql : { "SELECT count(*) FROM Velmora..tbKidneyCharges", "SELECT count(*) FROM INVENTORY..tbInvStockcard",
                             "SELECT count(*) FROM Velmora..tbKidneyChargePrint",
                             "SELECT count(*) FROM Velmora..tbvelmoraLogbook" })
        QCOMPARE(m_db->scalar(sql).toInt(), 0);
    // Both counters are back at their start values, 1 and 0, so drawing the numbers belongs to the
    // rolled-back work.
    QCOMPARE(m_db->scalar("SELECT ChargeSlip FROM Velmora..tbKidneyChargeSlip").toInt(), 1);
    QCOMPARE(m_db->scalar("SELECT Labnum FROM Velmora..tbKidneyChargeSlip").toInt(), 0);
}

void TestChargeSaving::missingCounterRowWritesNothing_data()
{
    QTest::addColumn<QString>("removal");
    // The single counter row holds both the slip counter (ChargeSlip) and the request counter
    // (Labnum), so deleting it removes both.
    QTest::newRow("charge slip and request number") << "DELETE FROM Velmora..tbKidneyChargeSlip";
}

void TestChargeSaving::missingCounterRowWritesNothing()
{
    QFETCH(QString, removal);
    testsupport::exec(m_db->conn(), removal);
    QString error;
    QVERIFY(!SaveChargeSlip(m_db->conn(), *m_drugs, { line(1, "LB", "L7", "1", "10") }, context(), nullptr, &error));
    // The save reports the counter's missing row rather than creating one.
    QVERIFY2(error.contains("no row"), qPrintable(error));
    for (const char* sql : { "SELECT count(*) FROM Velmora..tbKidneyCharges", "SELECT count(*) FROM Velmora..tbKidneyChargePrint",
                             "SELECT count(*) FROM Velmora..tbvelmoraLogbook" })
        QCOMPARE(m_db->scalar(sql).toInt(), 0);
    // The counter row was not recreated by the failed save.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyChargeSlip").toInt(), 0);
}

void TestChargeSaving::employeeSequence()
{
    db::Connection& c = m_db->conn();
    // Employee 1001, the context's EmployeeCode, has its own series offering 500. The series of
    // 2002 must not move.
    testsupport::exec(c, "INSERT INTO Velmora..tbHemoChargeSlip (EmployeeID, ChargeSlip) VALUES ('1001', 500), ('2002', 900)");
    // C500K is already taken on an out-patient daily bill, so 500 is skipped.
    testsupport::exec(c, "INSERT INTO BILLING..tbBillOPDailyOut (IdNum, Refnum) VALUES ('9','C500K')");
    SlipContext ctx = context();
    ctx.EmployeeSequence = true;
    SlipResult r;
    QString error;
    QVERIFY2(SaveChargeSlip(c, *m_drugs, { line(1, "LB", "L7", "1", "10") }, ctx, &r, &error), qPrintable(error));
    // 500 was taken, so the slip is C501K.
    QCOMPARE(r.SlipNumber, QString("C501K"));
    QCOMPARE(m_db->scalar("SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID='2002'").toInt(), 900);
    // A save on an employee series leaves the unit's counter at 1.
    QCOMPARE(m_db->scalar("SELECT ChargeSlip FROM Velmora..tbKidneyChargeSlip").toInt(), 1);
}

void TestChargeSaving::employeeWithoutSequenceIsRefused()
{
    SlipContext ctx = context();
    ctx.EmployeeSequence = true;
    QString error;
    // EmployeeSequence is set, but 1001 has no row in tbHemoChargeSlip. The save is refused, the
    // message names the employee, and no charge row is written.
    QVERIFY(!SaveChargeSlip(m_db->conn(), *m_drugs, { line(1, "LB", "L7", "1", "10") }, ctx, nullptr, &error));
    QVERIFY2(error.contains("1001"), qPrintable(error));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt(), 0);
}

void TestChargeSaving::printRowsStayWithTheirSlip()
{
    // rows another workstation left behind are not printed on this slip
    testsupport::exec(m_db->conn(), "INSERT INTO Velmora..tbKidneyChargePrint (ItemID, Amount, Quantity) "
                                    "VALUES ('OLD', '1', '1')");
    // Each read records the slip number it was called with and the item IDs in the print table at
    // that moment.
    QStringList read;
    SlipContext ctx = context();
    ctx.ReadPrintRows = [&](const QString& slip) {
        read << slip + ":" + m_db->scalar("SELECT group_concat(ItemID, ',') FROM Velmora..tbKidneyChargePrint")
                                 .toString();
    };
    QString error;
    QVERIFY(SaveChargeSlip(m_db->conn(), *m_drugs, { line(1, "LB", "L7", "1", "10") }, ctx, nullptr, &error));
    QVERIFY(SaveChargeSlip(m_db->conn(), *m_drugs, { line(1, "LB", "L8", "1", "20") }, ctx, nullptr, &error));
    // Each read saw only its own slip's line; the left-over OLD row was not in the table.
    QCOMPARE(read, QStringList({ "C1K:L7", "C2K:L8" }));
    // No print row remains afterwards, the left-over one included.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyChargePrint").toInt(), 0);
}

void TestChargeSaving::stockTypeFollowsTheLocation_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("type");
    // Location 200 is of type C in init, which gives the stock type CS.
    QTest::newRow("central supply") << "200" << "CS";
    QTest::newRow("pharmacy") << "199" << "PH";
    // 999 has no location row and falls back to PH, the same type 199 (type P) gives.
    QTest::newRow("unknown location") << "999" << "PH";
}

void TestChargeSaving::stockTypeFollowsTheLocation()
{
    QFETCH(QString, location);
    QFETCH(QString, type);
    QString error;
    QVERIFY2(SaveChargeSlip(m_db->conn(), *m_drugs, { line(1, "KU", "S1", "1", "5", location) }, context(), nullptr,
                            &error), qPrintable(error));
    QCOMPARE(m_db->scalar("SELECT StockType FROM INVENTORY..tq_StockCardMovement").toString(), type);
}

// The grid's lines, one a line: "dept:item:amount", a package's line with
// "@code:package amount" after it (its contents carry the package's columns).
namespace {
// Parses one grid line per string. "HM:HD01:3500.00@PKG-H:5000.00" gives department HM, item HD01,
// amount 3500.00, package code PKG-H, name "PKG-H PACKAGE" and package amount 5000.00. Every line
// has quantity 1, and rows are numbered from 1 in order.
QVector<ChargeLine> gridLines(const QStringList& rows)
{
    QVector<ChargeLine> out;
    for (const QString& r : rows) {
        ChargeLine l;
        l.Row = int(out.size()) + 1;
        // The line is everything before @; with no @, section returns the whole string.
        const QString line = r.section('@', 0, 0);
        l.DepartmentCode = line.section(':', 0, 0);
        l.ItemCode = line.section(':', 1, 1);
        // An empty item gives the description " NAME", as the SM line of the first case shows.
        l.Description = l.ItemCode + " NAME";
        l.Quantity = "1";
        l.Amount = line.section(':', 2, 2);
        if (r.contains('@')) {
            l.PackageCode = r.section('@', 1).section(':', 0, 0);
            l.PackageName = l.PackageCode + " PACKAGE";
            // An empty field after the colon, as in "@PKG-X:", leaves PackageAmount empty.
            l.PackageAmount = r.section('@', 1).section(':', 1, 1);
        }
        out << l;
    }
    return out;
}
} // namespace

void TestChargeSaving::packageTypedByItsCodeIsOnePackageLine_data()
{
    QTest::addColumn<QString>("packageDept");
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QStringList>("posted");   // row|dept|item|description|quantity|amount|package code
    QTest::addColumn<double>("total");
    // TQ01 stays at row 1. The three PKG-H lines become one PK line at row 2, their first row,
    // priced at the package amount 5000 and carrying no package code. The SM line keeps row 5.
    // Total: 500 + 5000 + 200 = 5300.
    QTest::newRow("at its package amount, in the place of its first line")
        << "PK" << QStringList{ "TQ:TQ01:500", "HM:HD01:3500.00@PKG-H:5000.00", "KU:SP110:1800.00@PKG-H:5000.00",
                                "KM:MD220:1200.00@PKG-H:5000.00", "SM::200" }
        << QStringList{ "1|TQ|TQ01|TQ01 NAME|1|500|", "2|PK|PKG-H|PKG-H PACKAGE|1|5000|", "5|SM|| NAME|1|200|" }
        << 5300.0;
    // The package amount is empty on one line and 0 on the other, so the package line is priced at
    // the sum of its lines: 3500 + 1800 = 5300.
    QTest::newRow("without a package amount, at the sum of its lines")
        << "PK" << QStringList{ "HM:HD01:3500@PKG-X:", "KU:SP110:1800@PKG-X:0" }
        << QStringList{ "1|PK|PKG-X|PKG-X PACKAGE|1|5300|" } << 5300.0;
    // A line already in the package department keeps its own item, description and package code.
    QTest::newRow("a package line of the section stays as entered")
        << "PK" << QStringList{ "PK:PKG-A:6500@PKG-A:6500" } << QStringList{ "1|PK|PKG-A|PKG-A NAME|1|6500|PKG-A" }
        << 6500.0;
    // PKG-H is placed at row 1 from its first line, and its later line is dropped. PKG-A, whose
    // one line is row 2, is placed there. Total: 5000 + 6500 = 11500.
    QTest::newRow("two packages, each once")
        << "PK" << QStringList{ "HM:HD01:3500@PKG-H:5000", "HM:HD01:3500@PKG-A:6500", "KU:SP110:1800@PKG-H:5000" }
        << QStringList{ "1|PK|PKG-H|PKG-H PACKAGE|1|5000|", "2|PK|PKG-A|PKG-A PACKAGE|1|6500|" } << 11500.0;
    // With no package department the lines are posted as typed, with their package codes kept. The
    // total is their own amounts, 3500 + 1800 = 5300, not the package amount of 5000.
    QTest::newRow("no package department: the lines as entered")
        << "" << QStringList{ "HM:HD01:3500@PKG-H:5000", "KU:SP110:1800@PKG-H:5000" }
        << QStringList{ "1|HM|HD01|HD01 NAME|1|3500|PKG-H", "2|KU|SP110|SP110 NAME|1|1800|PKG-H" } << 5300.0;
}

void TestChargeSaving::packageTypedByItsCodeIsOnePackageLine()
{
    QFETCH(QString, packageDept);
    QFETCH(QStringList, grid);
    QFETCH(QStringList, posted);
    QFETCH(double, total);
    QStringList got;
    // Each posted line is flattened into the format of the data rows, so the amount text is
    // compared as PostedLines sets it: 5000 rather than the typed 5000.00.
    for (const ChargeLine& l : PostedLines(gridLines(grid), packageDept))
        got << QStringList{ QString::number(l.Row), l.DepartmentCode, l.ItemCode, l.Description, l.Quantity, l.Amount,
                            l.PackageCode }.join('|');
    QCOMPARE(got, posted);
    // With the same package department, SlipTotal equals the sum of the posted lines' amounts in
    // each data row.
    QCOMPARE(SlipTotal(gridLines(grid), packageDept), total);
}

// A package typed by its code leaves the rows the package section leaves: one
// charge line and print row at the package amount, its contents moved from the
// stock and kept under the package, nothing charged at the contents' prices.
void TestChargeSaving::packageTypedByItsCodeIsPostedAsTheSectionPostsIt()
{
    db::Connection& c = m_db->conn();
    // Stores P1 in the package master. The line it returns is not used here; pk is built below
    // with the description Dialysis set.
    packageP1(c);
    // Lists a slip's charge lines, then its stock movements, then its package content rows, then
    // its out-patient bill rows, each row as one text.
    const auto rowsOf = [&](const QString& slip) {
        QStringList out;
        for (const char* sql :
             { "SELECT RevenueID || '|' || ItemID || '|' || Amount || '|' || ifnull(PackageCode, '') "
               "FROM Velmora..tbKidneyCharges WHERE RefNum = ? ORDER BY ChargeID",
               "SELECT 'stock|' || ItemID || '|' || Quantity || '|' || PackageID FROM INVENTORY..tq_StockCardMovement "
               "WHERE Refnum = ? ORDER BY StockcardID",
               "SELECT 'content|' || ItemID || '|' || Amount FROM Velmora..tbKidneyPackageContent WHERE RefNum = ?",
               "SELECT 'bill|' || ItemID || '|' || Amount FROM BILLING..tbBillOPDailyOut WHERE Refnum = ?" })
            for (db::Recordset rs = testsupport::exec(c, sql, { slip }); !rs.EOF_(); rs.MoveNext())
                out << rs.Text(0);
        return out;
    };
    const auto printRows = [&] {
        return testsupport::exec(c, "SELECT group_concat(RevenueID || '|' || ItemID || '|' || Amount || '|' || "
                                    "ifnull(PackageCode, ''), ',') FROM Velmora..tbKidneyChargePrint").Text(0);
    };
    SlipContext ctx = context();
    QString section, typed;
    // The first save posts P1 the way the package section does, as a single PK line.
    ctx.ReadPrintRows = [&](const QString&) { section = printRows(); };
    ChargeLine pk = line(1, "PK", "P1", "1", "3000");
    pk.Description = "Dialysis set";
    SlipResult bySection, byCode;
    QString error;
    QVERIFY2(SaveChargeSlip(c, *m_drugs, { pk }, ctx, &bySection, &error), qPrintable(error));
    // The second save posts P1's contents as typed under its code, each marked with package P1 at
    // 3000, and its print rows are captured separately.
    ctx.ReadPrintRows = [&](const QString&) { typed = printRows(); };
    // The typed amounts 301 and 300 reach neither the charge line nor the bill row, which carry
    // the package's 3000.
    QVector<ChargeLine> contents = gridLines({ "KM:M100:301@P1:3000", "LB:L7:300@P1:3000" });
    // M100 comes from location 199 at quantity 2, the quantity P1's master row gives it.
    contents[0].LocationID = "199";
    contents[0].Quantity = "2";
    for (ChargeLine& l : contents)
        l.PackageName = "Dialysis set";
    QVERIFY2(SaveChargeSlip(c, *m_drugs, contents, ctx, &byCode, &error), qPrintable(error));
    // Both saves leave the same rows, each under its own slip number.
    QCOMPARE(rowsOf(byCode.SlipNumber), rowsOf(bySection.SlipNumber));
    // One PK charge line at 3000, heparin moved out of stock at 2 under P1, the CBC kept as a
    // content row at 300, and one bill row at 3000.
    QCOMPARE(rowsOf(byCode.SlipNumber),
             (QStringList{ "PK|P1|3000.0|", "stock|M100|2.0|P1", "content|L7|300.0", "bill|P1|3000.0" }));
    QCOMPARE(typed, section);
    // One print row, with the package amount written as text.
    QCOMPARE(typed, QStringLiteral("PK|P1|3000|"));
}

void TestChargeSaving::packageTakesTheMastersAmountOnly_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("refusal");   // "" when saved
    QTest::newRow("the master's amount") << "P1" << "3000" << "";
    // A grouped 3,000.00 reads as the master's 3000, so the line is saved.
    QTest::newRow("the master's amount, grouped") << "P1" << "3,000.00" << "";
    // The refusal gives both amounts in grouped form with two decimals.
    QTest::newRow("another amount") << "P1" << "1500"
                                    << "Line 1: the package P1 is 3,000.00 in the package master, not 1,500.00.";
    // A package code with no master row is refused outright.
    QTest::newRow("no package of the master") << "P9" << "1500"
                                              << "Line 1: \"P9\" is no package of the package master.";
}

// Whatever amount the save is handed, a package is billed at the master's: a
// different one is refused before anything is drawn or written.
void TestChargeSaving::packageTakesTheMastersAmountOnly()
{
    QFETCH(QString, item);
    QFETCH(QString, amount);
    QFETCH(QString, refusal);
    db::Connection& c = m_db->conn();
    ChargeLine pack = packageP1(c);
    pack.ItemCode = item;
    pack.PackageCode = item;
    pack.Amount = amount;
    // The counter value before the save, used to show that a refused save draws no number.
    const qint64 counter = m_db->scalar("SELECT ChargeSlip FROM Velmora..tbKidneyChargeSlip").toLongLong();
    SlipResult r;
    QString error;
    // The save succeeds exactly when no refusal is expected, and error must equal the expected
    // text, which is empty on success.
    QCOMPARE(SaveChargeSlip(c, *m_drugs, { pack }, context(), &r, &error), refusal.isEmpty());
    QCOMPARE(error, refusal);
    if (refusal.isEmpty()) {
        // The charge line and the bill row both carry 3000, including when the amount was given
        // grouped.
        QCOMPARE(m_db->scalar("SELECT Amount FROM Velmora..tbKidneyCharges WHERE RefNum = ?", { r.SlipNumber })
                     .toDouble(), 3000.0);
        QCOMPARE(m_db->scalar("SELECT Amount FROM BILLING..tbBillOPDailyOut WHERE Refnum = ?", { r.SlipNumber })
                     .toDouble(), 3000.0);
        return;
    }
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT count(*) FROM INVENTORY..tq_StockCardMovement").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT ChargeSlip FROM Velmora..tbKidneyChargeSlip").toLongLong(), counter);
}

void TestChargeSaving::packagePostedAndReversedExactly()
{
    db::Connection& c = m_db->conn();
    ChargeLine pack = packageP1(c);
    SlipResult r;
    QString error;
    QVERIFY2(SaveChargeSlip(c, *m_drugs, { pack }, context(), &r, &error), qPrintable(error));
    // the package line carries the price; its contents are marked stock and content rows
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges").toInt(), 1);
    // Heparin's stock movement is marked with package P1 and the remark PRN.
    QCOMPARE(m_db->scalar("SELECT PackageID || '/' || Remarks FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ?",
                          { r.SlipNumber }).toString(), QString("P1/PRN"));
    // the hospital's stock card carries the package mark too
    QCOMPARE(m_db->scalar("SELECT PackageID FROM INVENTORY..tbInvStockcard WHERE Refnum = ?", { r.SlipNumber }).toString(),
             QString("P1"));
    // The CBC, which is not a stock item, is kept as a content row for an in-patient.
    QCOMPARE(m_db->scalar("SELECT ItemID || '/' || PatientType FROM Velmora..tbKidneyPackageContent").toString(),
             QString("L7/I"));
    // the package changes afterwards; the reversal follows what was posted
    testsupport::exec(c, "UPDATE Velmora..tbHemoPackage SET Quantity = '5' WHERE ItemID = 'M100'");
    // Raises heparin to 5 and adds an L8 row after posting, so a reversal read from the master
    // would differ from the posted rows.
    testsupport::exec(c, "INSERT INTO Velmora..tbHemoPackage (PackageCode, RevenueID, ItemID, Quantity, Amount) "
              "VALUES ('P1','LB','L8','1','99')");
    // Reverses the contents of package P1 posted on this slip.
    CancelPackageItems(c, *m_drugs, r.SlipNumber, "P1", context());
    // Exactly the posted heparin is reversed, at -2 and -150.5 with stock type PH, not at the
    // master's new quantity of 5.
    QCOMPARE(m_db->scalar("SELECT Quantity || '/' || Amount || '/' || StockType FROM INVENTORY..tq_StockCardMovement "
                          "WHERE Quantity < 0").toString(), QString("-2.0/-150.5/PH"));
    QCOMPARE(m_db->scalar("SELECT sum(Quantity) FROM INVENTORY..tq_StockCardMovement WHERE PackageID='P1'").toDouble(), 0.0);
    // The CBC's content row is matched by a -1 row; L8, added to the master later, is not
    // reversed.
    QCOMPARE(m_db->scalar("SELECT group_concat(ItemID || ':' || Quantity, ',') FROM Velmora..tbKidneyPackageContent")
                 .toString(), QString("L7:1.0,L7:-1.0"));
    // a second reversal finds nothing left to reverse
    CancelPackageItems(c, *m_drugs, r.SlipNumber, "P1", context());
    // The second reversal adds no rows. Two content rows and two stock movements remain: the
    // posting and its reversal.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyPackageContent").toInt(), 2);
    QCOMPARE(m_db->scalar("SELECT count(*) FROM INVENTORY..tq_StockCardMovement").toInt(), 2);
}

void TestChargeSaving::packageContentsTakeTheKindOfTheAdmissionNumber_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("listKind");   // the kind chosen in the patient list
    QTest::addColumn<QString>("kind");       // the kind the contents are booked for
    // All digits, so the contents are booked as in-patient although the list was on out-patients.
    QTest::newRow("digits, list on out-patients") << "1001" << "O" << "I";
    // Letters in the number make the contents out-patient although the list was on in-patients.
    QTest::newRow("letters, list on in-patients") << "OPD-1001" << "I" << "O";
    // A single letter is enough to make the kind O.
    QTest::newRow("digits and a letter") << "1001A" << "I" << "O";
}

void TestChargeSaving::packageContentsTakeTheKindOfTheAdmissionNumber()
{
    QFETCH(QString, admission);
    QFETCH(QString, listKind);
    QFETCH(QString, kind);
    db::Connection& c = m_db->conn();
    ChargeLine pack = packageP1(c);
    SlipContext ctx = context();
    ctx.AdmissionNumber = admission;
    ctx.PatientType = listKind;
    QString error;
    QVERIFY2(SaveChargeSlip(c, *m_drugs, { pack }, ctx, nullptr, &error), qPrintable(error));
    // The content row and the stock movement both take that kind.
    QCOMPARE(m_db->scalar("SELECT group_concat(PatientType) FROM Velmora..tbKidneyPackageContent").toString(), kind);
    QCOMPARE(m_db->scalar("SELECT group_concat(PatientType) FROM INVENTORY..tq_StockCardMovement").toString(), kind);
}

void TestChargeSaving::twoConnectionsDrawDistinctNumbers()
{
    // A second connection to the same database, given its own drug master.
    std::unique_ptr<db::Connection> other = m_db->openAnother();
    components::DrugMaster otherDrugs;
    otherDrugs.attach(other.get());
    QStringList slips, requests;
    // The two connections save in turn, five times each.
    for (int i = 0; i < 5; ++i) {
        SlipResult a, b;
        QString error;
        QVERIFY2(SaveChargeSlip(m_db->conn(), *m_drugs, { line(1, "LB", "L7", "1", "10") }, context(), &a, &error),
                 qPrintable(error));
        QVERIFY2(SaveChargeSlip(*other, otherDrugs, { line(1, "LB", "L8", "1", "10") }, context(), &b, &error),
                 qPrintable(error));
        slips << a.SlipNumber << b.SlipNumber;
        requests << a.RequestNumber << b.RequestNumber;
    }
    slips.removeDuplicates();
    requests.removeDuplicates();
    // Ten saves give ten distinct slip numbers and ten distinct request numbers.
    QCOMPARE(slips.size(), 10);
    QCOMPARE(requests.size(), 10);
}

void TestChargeSaving::twoConnectionsPostingAtOnce()
{
    // Two threads post 12 slips each at the same time, each thread on its own connection.
    const int perSide = 12;
    std::unique_ptr<db::Connection> other = m_db->openAnother();
    QStringList slips[2], requests[2], printed[2];
    QString errors[2];
    // Each thread builds its own drug master on its connection and writes only its own entry of
    // slips, requests, printed and errors, so the threads never write the same variable.
    auto post = [&](db::Connection* conn, int side) {
        components::DrugMaster drugs;
        drugs.attach(conn);
        SlipContext ctx = context();
        // Reads the print table on the thread's own connection while its save is under way, and
        // records which items that slip printed.
        ctx.ReadPrintRows = [&printed, conn, side](const QString& slip) {
            db::Recordset rs = testsupport::exec(*conn, "SELECT ItemID FROM Velmora..tbKidneyChargePrint ORDER BY PrintID");
            QStringList items;
            for (; !rs.EOF_(); rs.MoveNext())
                items << rs.Text("ItemID");
            printed[side] << slip + ":" + items.join(',');
        };
        for (int i = 0; i < perSide; ++i) {
            SlipResult r;
            QString error;
            const QVector<ChargeLine> lines = { line(1, "KM", "M100", "1", "25", "199"),
                                                line(2, "LB", side ? "L8" : "L7", "1", "10") };
            if (SaveChargeSlip(*conn, drugs, lines, ctx, &r, &error)) {
                slips[side] << r.SlipNumber;
                requests[side] << r.RequestNumber;
            } else {
                errors[side] = error;
            }
        }
    };
    std::thread a(post, &m_db->conn(), 0);
    std::thread b(post, other.get(), 1);
    a.join();
    b.join();
    // Any refused save on either side fails the test and shows its message.
    QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable(errors[0] + " / " + errors[1]));
    const QSet<QString> allSlips = QSet<QString>(slips[0].begin(), slips[0].end()) + QSet<QString>(slips[1].begin(), slips[1].end());
    const QSet<QString> allRequests =
        QSet<QString>(requests[0].begin(), requests[0].end()) + QSet<QString>(requests[1].begin(), requests[1].end());
    // 24 saves give 24 distinct slip numbers and 24 distinct request numbers.
    QCOMPARE(allSlips.size(), 2 * perSide);
    QCOMPARE(allRequests.size(), 2 * perSide);
    // every slip holds its own two lines, one request number, its own print rows
    for (const QString& slip : allSlips) {
        // Each slip holds exactly its own two lines under a single request number.
        QCOMPARE(m_db->scalar("SELECT count(DISTINCT RequestNum) || '/' || count(*) FROM Velmora..tbKidneyCharges "
                              "WHERE RefNum = ?", { slip }).toString(), QString("1/2"));
    }
    // Each side read 12 print lists, each for one of its own slips: M100 and then its own lab
    // item, never the other side's.
    for (int side = 0; side < 2; ++side) {
        QCOMPARE(printed[side].size(), perSide);
        for (const QString& p : printed[side])
            QVERIFY2(p.endsWith(side ? ":M100,L8" : ":M100,L7") && slips[side].contains(p.section(':', 0, 0)), qPrintable(p));
    }
    // The counter ends at 25, the next free number after 24 slips starting from 1.
    QCOMPARE(m_db->scalar("SELECT ChargeSlip FROM Velmora..tbKidneyChargeSlip").toInt(), 1 + 2 * perSide);
}

void TestChargeSaving::oneSlipCounterWithReceivables()
{
    db::Connection& c = m_db->conn();
    // a receivable posted first takes the unit's next slip number ...
    QString receivable, error;
    // A receivable account for the same patient and admission as context().
    const Receivables::Account account{ "H0001", "1001", "I", "301", "1001" };
    // A receivable with suffix K draws its number from the same counter as the charge slips.
    QVERIFY2(Receivables::SaveReceivable(c, *m_drugs, { Receivables::Line{ "LB", "L9", "CBC", "1", "300", "" } },
                                         account, "K", {}, false, &receivable, &error),
             qPrintable(error));
    // ... and charge slips after it never hand that number out again
    QStringList slips;
    for (int i = 0; i < 3; ++i) {
        SlipResult r;
        QVERIFY2(SaveChargeSlip(c, *m_drugs, { line(1, "LB", "L7", "1", "10") }, context(), &r, &error),
                 qPrintable(error));
        slips << r.SlipNumber;
    }
    // The receivable took the first number, C1K.
    QCOMPARE(receivable, QString("C1K"));
    // The charge slips continue from 2.
    QCOMPARE(slips, QStringList({ "C2K", "C3K", "C4K" }));
}

void TestChargeSaving::employeeSeriesSkipsTheUnitsOwnSlips()
{
    db::Connection& c = m_db->conn();
    // the unit's counter has posted C5K (service lines only: in no billing or
    // stock table); the employee's own series reaches 5 afterwards
    testsupport::exec(c, "UPDATE Velmora..tbKidneyChargeSlip SET ChargeSlip = 5");
    QString error;
    // The unit's counter was set to 5, so this laboratory-only save gets C5K.
    QVERIFY2(SaveChargeSlip(c, *m_drugs, { line(1, "LB", "L7", "1", "10") }, context(), nullptr, &error),
             qPrintable(error));
    // Employee 1001's series now offers 5, a number the unit's C5K already uses.
    testsupport::exec(c, "INSERT INTO Velmora..tbHemoChargeSlip (EmployeeID, ChargeSlip) VALUES ('1001', 5)");
    SlipContext ctx = context();
    ctx.EmployeeSequence = true;
    SlipResult r;
    QVERIFY2(SaveChargeSlip(c, *m_drugs, { line(1, "LB", "L8", "1", "20") }, ctx, &r, &error), qPrintable(error));
    // 5 is passed over because C5K is in the unit's charge lines, even though it is in no billing
    // or stock table.
    QCOMPARE(r.SlipNumber, QString("C6K"));
    // C5K still holds only the unit's L7; the employee's L8 went under C6K.
    QCOMPARE(m_db->scalar("SELECT group_concat(ItemID, ',') FROM Velmora..tbKidneyCharges WHERE RefNum = 'C5K'")
                 .toString(), QString("L7"));
}

// Generates the test program's main, which runs every private slot of TestChargeSaving.
QTEST_MAIN(TestChargeSaving)
#include "tst_chargesaving.moc"
