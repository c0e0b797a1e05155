// The rules of the central-supply and pharmacy entries without their windows:
// quantities, amounts, rows that may not be saved, the request lines and the
// save in one transaction.
#include "requests/SupplyRequests.h"
#include "TestSupport.h"
#include <QTest>

using namespace testsupport;
using SupplyRequests::Kind;
using SupplyRequests::Row;

// Registers Row with the meta-type system so it can be a column of the QTest data tables, as
// requestLines_data needs.
Q_DECLARE_METATYPE(Row)

class TestSupplyRequests : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void quantity_data();
    void quantity();
    void amount_data();
    void amount();
    void incompleteRowsAreNamed();
    void requestLines_data();
    void requestLines();
    void finishedRowsAreSavedInOneTransaction();
    void aFailureStoresNothing();
    void aFigureTooLargeStoresNothing_data();
    void aFigureTooLargeStoresNothing();

private:
    // Six fixed values given to every line and save; requestLines finds them at positions 0, 1, 2,
    // 10, 12 and 15 of a line, and the stored DoctorID of the save test is the fourth, "2101".
    static RequestSaving::Context context() { return { "000123", "24000077", "O", "2101", "1001", "TQ" }; }
};

// Each row types a quantity and gives the text it must be stored as, or "" when ParseQuantity must
// refuse it. Blanks and surplus zeros go, a lone point takes a zero ("0.5", "4"), and grouping
// commas are taken only in groups of three, so "1,500" is 1500 while "1,50" is refused. Zero,
// signs, exponents, fractions and any stray character are refused.
void TestSupplyRequests::quantity_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");   // "" refused
    QTest::newRow("whole") << "3" << "3";
    QTest::newRow("decimal") << "2.5" << "2.5";
    QTest::newRow("leading zeros and trailing zeros") << "02.50" << "2.5";
    QTest::newRow("point first") << ".5" << "0.5";
    QTest::newRow("point last") << "4." << "4";
    QTest::newRow("blanks around") << " 3 " << "3";
    QTest::newRow("thousands separated") << "1,500" << "1500";
    QTest::newRow("a comma out of place") << "1,50" << "";
    QTest::newRow("zero") << "0" << "";
    QTest::newRow("zero decimal") << "0.00" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("fraction") << "1/2" << "";
    QTest::newRow("two points") << "2..5" << "";
    QTest::newRow("digits then junk") << "3/" << "";
    QTest::newRow("sign") << "-1" << "";
    QTest::newRow("exponent") << "1e3" << "";
    QTest::newRow("letters") << "TID" << "";
}

void TestSupplyRequests::quantity()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // A refused text gives an empty optional; an accepted one is written back by QuantityText, so
    // "02.50" reads as 2.5 and prints "2.5".
    const std::optional<double> q = SupplyRequests::ParseQuantity(typed);
    QCOMPARE(q.has_value(), !stored.isEmpty());
    if (q)
        QCOMPARE(SupplyRequests::QuantityText(*q), stored);
}

// AmountText multiplies the price by the typed quantity and prints the product, or the price alone
// while the quantity is empty or refused. The product prints without binary noise: 0.1 times 3 is
// 0.30000000000000004 as a double yet must print "0.3", and 1800 times 1000 prints "1800000", not
// an exponent form.
void TestSupplyRequests::amount_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::newRow("12.5 x 3") << 12.5 << "3" << "37.5";
    QTest::newRow("12.5 x 2") << 12.5 << "2" << "25";
    QTest::newRow("15 x 2.5") << 15.0 << "2.5" << "37.5";
    QTest::newRow("no quantity yet: the price") << 350.0 << "" << "350";
    QTest::newRow("no valid quantity: the price") << 350.0 << "1/2" << "350";
    QTest::newRow("no float noise") << 0.1 << "3" << "0.3";
    QTest::newRow("generic or free item") << 0.0 << "4" << "0";
    QTest::newRow("large") << 1800.0 << "1000" << "1800000";
}

void TestSupplyRequests::amount()
{
    QFETCH(double, price);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QCOMPARE(SupplyRequests::AmountText(price, quantity), amount);
}

// Row numbers in the answers count from 1. The empty last row is never named; a row with letters
// but no item found is named for both kinds, and a missing dosage counts only for pharmacy, which
// adds rows 1 and 4.
void TestSupplyRequests::incompleteRowsAreNamed()
{
    const QList<Row> rows = {
        { "300101", "SYRINGE", "", "3", "37.5", "", "" },       // finished
        { "ALC", "", "", "", "", "", "" },                      // letters typed, nothing picked
        { "", "", "", "", "", "", "" },                         // the empty last row
        { "400101", "PARACETAMOL", "", "2", "11", "", "0" },    // a medicine without dosage
        { "12", "", "OD", "2", "0", "", "0" },                  // a code nothing was found for, figures typed
    };
    QCOMPARE(SupplyRequests::IncompleteRows(rows, Kind::CentralSupply), (QList<int>{ 2, 5 }));
    QCOMPARE(SupplyRequests::IncompleteRows(rows, Kind::Pharmacy), (QList<int>{ 1, 2, 4, 5 }));
    // The message covers only the row numbers passed in, so row 1 is absent. A row is named by its
    // name, or by its code when no name was found; row 5 has a dosage, quantity and amount, so its
    // line ends straight after the not-found clause.
    const QString m = SupplyRequests::IncompleteMessage(rows, { 2, 4, 5 }, Kind::Pharmacy);
    QVERIFY2(m.contains("Row 2 (ALC): nothing was found for its code; no dosage, quantity, amount"), qPrintable(m));
    QVERIFY2(m.contains("Row 5 (12): nothing was found for its code\n"), qPrintable(m));
    QVERIFY2(m.contains("Row 4 (PARACETAMOL): no dosage"), qPrintable(m));
    QVERIFY(!m.contains("Row 1"));
    // A generic flag left alone is no entry.
    QVERIFY(!SupplyRequests::HasEntries({ "", "", "", "", "", "", "1" }));
}

// The expected list holds ten of the eighteen values by position: item, amount, quantity, dosage,
// a blank, the department code, remarks, description, a flag that is N for central supply and Y
// for pharmacy, and the generic flag. Central supply always stores generic "0"; pharmacy stores
// the flag trimmed, and a blank flag stays "". Grouping commas are dropped from typed figures
// while decimals stay as typed, "45,000.00" going on as "45000.00".
void TestSupplyRequests::requestLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Row>("row");
    QTest::addColumn<QStringList>("expected");   // values 4 to 8, 10, 14, 15, 17, 18
    QTest::newRow("central supply: no dosage, not stat, flag 0")
        << int(Kind::CentralSupply) << Row{ "300101", "SYRINGE, DISPOSABLE 10 ML", "", "3", "37.5", "BEDSIDE", "" }
        << QStringList{ "300101", "37.5", "3", "", " ", "CS", "BEDSIDE", "SYRINGE, DISPOSABLE 10 ML", "N", "0" };
    QTest::newRow("pharmacy stock item")
        << int(Kind::Pharmacy) << Row{ "400101", "PARACETAMOL 500 MG TABLET", "TID", "3", "16.5", "", "0" }
        << QStringList{ "400101", "16.5", "3", "TID", " ", "PH", "", "PARACETAMOL 500 MG TABLET", "Y", "0" };
    QTest::newRow("pharmacy generic entry, flag trimmed")
        << int(Kind::Pharmacy) << Row{ "500101", "PARACETAMOL(ANALGESIC)", "PRN", "1", "0", "", " 1 " }
        << QStringList{ "500101", "0", "1", "PRN", " ", "PH", "", "PARACETAMOL(ANALGESIC)", "Y", "1" };
    QTest::newRow("pharmacy free item, apostrophe kept")
        << int(Kind::Pharmacy) << Row{ "00", "PATIENT'S OWN INSULIN", "OD", "1", "0", "", "" }
        << QStringList{ "00", "0", "1", "OD", " ", "PH", "", "PATIENT'S OWN INSULIN", "Y", "" };
    // figures typed with grouping commas go on as read
    QTest::newRow("central supply, grouped figures")
        << int(Kind::CentralSupply) << Row{ "300101", "SYRINGE, DISPOSABLE 10 ML", "", "1,200", "45,000.00", "", "" }
        << QStringList{ "300101", "45000.00", "1200", "", " ", "CS", "", "SYRINGE, DISPOSABLE 10 ML", "N", "0" };
}

void TestSupplyRequests::requestLines()
{
    QFETCH(int, kind);
    QFETCH(Row, row);
    QFETCH(QStringList, expected);
    // The time stamp is fixed so its text can be compared: it is written month first with a
    // 12-hour clock, 14:05:09 becoming "02:05:09 PM".
    const QStringList v = SupplyRequests::LineFromRow(row, Kind(kind), context(),
                                                      QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9)))
                              .values();
    QCOMPARE(v.size(), 18);
    QCOMPARE((QStringList{ v[3], v[4], v[5], v[6], v[7], v[9], v[13], v[14], v[16], v[17] }), expected);
    // The context values land at positions 0, 1, 2, 10, 12 and 15, the stamp at 8 and another
    // single blank at 11.
    QCOMPARE((QStringList{ v[0], v[1], v[2], v[8], v[10], v[11], v[12], v[15] }),
             (QStringList{ "000123", "24000077", "O", "03/07/2024 02:05:09 PM", "2101", " ", "1001", "TQ" }));
}

// With recording on, the connection keeps each statement it runs. Two finished rows and the empty
// last row give four statements: BEGIN, one stored call per finished row, and COMMIT. The first
// call carries the context's first three values, then item, amount, quantity and dosage.
void TestSupplyRequests::finishedRowsAreSavedInOneTransaction()
{
    TestDb t;
    t.conn().setRecording(true);
    const QList<Row> rows = { { "300101", "SYRINGE", "", "3", "37.5", "", "" },
                              { "300102", "IV CANNULA G18", "", "1", "45", "FOR ACCESS", "" },
                              { "", "", "", "", "", "", "" } };
    QString error;
    QVERIFY(SupplyRequests::Save(t.conn(), rows, Kind::CentralSupply, context(), &error));
    const QStringList log = t.conn().statementLog();
    QCOMPARE(log.size(), 4);
    QVERIFY(log.first().startsWith("BEGIN"));
    QVERIFY(log[1].startsWith("Velmora..spKidney_AppendKidneyLogBook '000123','24000077','O','300101','37.5','3',''"));
    QCOMPARE(log.last(), QStringLiteral("COMMIT"));
    db::Recordset rs = testsupport::exec(t.conn(),
        "SELECT ItemID, Quantity, Amount, RevenueID, Stat, IsGeneric, DoctorID FROM STATION..tbNurseLogBook ORDER BY LogID");
    QStringList stored;
    for (; !rs.EOF_(); rs.MoveNext())
        stored << QStringList{ rs.Text("ItemID"), rs.Text("Quantity"), rs.Text("Amount"), rs.Text("RevenueID"),
                               rs.Text("Stat"), rs.Text("IsGeneric"), rs.Text("DoctorID") }
                      .join(':');
    // Stored rows keep the figures as typed, the code CS, Stat N, generic 0 and the context's
    // "2101" as DoctorID.
    QCOMPARE(stored, (QStringList{ "300101:3:37.5:CS:N:0:2101", "300102:1:45:CS:N:0:2101" }));
}

void TestSupplyRequests::aFailureStoresNothing()
{
    TestDb t;
    // A temporary trigger in SQLite syntax aborts the insert of the second row only; the first row
    // is inserted before it.
    testsupport::exec(t.conn(), "CREATE TEMP TRIGGER refuse_second BEFORE INSERT ON STATION.tbNurseLogBook "
                     "WHEN NEW.ItemID = '400102' BEGIN SELECT RAISE(ABORT, 'log book refused the line'); END");
    const QList<Row> rows = { { "400101", "PARACETAMOL", "TID", "3", "16.5", "", "0" },
                              { "400102", "AMLODIPINE", "OD", "1", "12", "", "0" },
                              { "400104", "FUROSEMIDE", "BID", "2", "16", "", "0" } };
    QString error;
    // Save answers false with the trigger's text in the error, leaves no transaction open, and the
    // log book holds no rows, so the first row's insert was undone as well.
    QVERIFY(!SupplyRequests::Save(t.conn(), rows, Kind::Pharmacy, context(), &error));
    QVERIFY2(error.contains("log book refused the line"), qPrintable(error));
    QVERIFY(!t.conn().InTransaction());
    QCOMPARE(t.scalar("SELECT count(*) FROM STATION..tbNurseLogBook").toInt(), 0);
}

void TestSupplyRequests::aFigureTooLargeStoresNothing_data()
{
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("an amount of 1.0e+26 in figures")
        << "1" << "100000000000000000000000000"
        << "Line 2: \"100000000000000000000000000\" is too large for an amount: the largest figure taken is "
           "9999999999999.99.";
    QTest::newRow("a quantity of twenty nines")
        << "99999999999999999999" << "12"
        << "Line 2: \"99999999999999999999\" is too large for a quantity: the largest figure taken is "
           "9999999999999.99.";
}

void TestSupplyRequests::aFigureTooLargeStoresNothing()
{
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    TestDb t;
    const QList<Row> rows = { { "400101", "PARACETAMOL", "TID", "3", "16.5", "", "0" },
                              { "400102", "AMLODIPINE", "OD", quantity, amount, "", "0" } };
    QString error;
    QVERIFY(!SupplyRequests::Save(t.conn(), rows, Kind::Pharmacy, context(), &error));
    QCOMPARE(error, message);
    QVERIFY(!t.conn().InTransaction());
    QCOMPARE(t.scalar("SELECT count(*) FROM STATION..tbNurseLogBook").toInt(), 0);
}

QTEST_MAIN(TestSupplyRequests)
#include "tst_supplyrequests.moc"
