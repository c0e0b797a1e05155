// The stand-ins of the hospital's procedures read every figure one way: a text
// that is no number ("NaN", "1,500") is refused as such, and a quantity or
// amount beyond the largest figure every save of the program takes, which is
// all their tables keep exactly, is refused as too large; either way nothing is
// stored, in the columns that keep figures as numbers and in those that keep
// them as text alike. Every figure the program takes is stored as given. A
// slip counter takes whole numbers from 0 only.
#include "TestSupport.h"
#include "common/Formats.h"
#include "common/RequestLine.h"
#include "hisdb/procs/ProcText.h"
#include "platform/db/DbError.h"
#include <QHash>
#include <QTest>

using namespace testsupport;

// Tests hisdb::numericOrNull and every procedure that stores figures. Figures up to the program's
// largest are stored as given. Larger ones and texts that are no number are refused with a message
// naming the place and the text, and nothing is stored. The tests also cover the slip counter's
// rules.
class TestProcFigures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_db.reset(); }
    void figuresWithinTheLargestOnly_data();
    void figuresWithinTheLargestOnly();
    void textsThatAreNoNumberAreRefusedAsSuch_data();
    void textsThatAreNoNumberAreRefusedAsSuch();
    void proceduresStoreNothingTooLarge_data();
    void proceduresStoreNothingTooLarge();
    void slipCounterTakesWholeNumbersFromZero_data();
    void slipCounterTakesWholeNumbersFromZero();

private:
    std::unique_ptr<TestDb> m_db;
};

namespace {

// One enumerator per procedure that takes figures. It is passed through the data table as int and
// cast back in the test.
enum Procedure {
    Charge,
    Receivable,
    Request,
    Stock,
    Assessment,
    PaidRequest,
    ChargePrint,
    ORChargePrint,
    PackageLine,
    PackageUpdate,
    LateCharge
};

// The expected start of a DbError description. The tested code follows it with " (position
// 'text')".
const QString kOverflow = QStringLiteral("Arithmetic overflow error converting varchar to data type numeric");
const QString kNoNumber = QStringLiteral("Error converting data type varchar to numeric");

// A good call of the procedure with `figure` as its amount (or its quantity,
// its package amount, its late charge), the table its row goes to and the
// column that keeps the figure.
struct Call {
    db::SpCall call;
    QString table;
    QString column;
};

// Puts `figure` at the named place and defaults elsewhere: 3500 for the amount, 1 for the quantity
// and 8600 for the package amount. It returns the call and its table; callOf fills in the column.
Call callWithoutColumn(Procedure p, const QString& position, const QString& figure)
{
    const bool amount = position == QLatin1String("amount");
    const QString a = amount ? figure : QStringLiteral("3500");
    const QString q = position == QLatin1String("quantity") ? figure : QStringLiteral("1");
    const QString pa = position == QLatin1String("package amount") ? figure : QStringLiteral("8600");
    switch (p) {
    case Charge:
        return { db::SpCall(QStringLiteral("Velmora..spKidney_Append_Charging"),
                            { "H1", "5001", "HD01", a, q, "03/15/2026 02:05:09 PM", "HM", "X", "1001", "HD01 NAME", "I",
                              "D", "301", "TQ", "D1", "C57K", "", "TQ12", "DR. Ramon Villanueva", "" }),
                 QStringLiteral("Velmora..tbKidneyCharges") };
    case Receivable:
        return { db::SpCall(QStringLiteral("STATION..spGlobal_SaveCharges"),
                            { "I", "5001", "H1", "C57K", "HM", "HD01", q, a, "", "1001", "301", "", "" }),
                 QStringLiteral("STATION..tbNursePatientCharges") };
    // The request line goes through RequestLine::call, so its figures are checked in the same
    // values commandText would send.
    case Request: {
        RequestLine l;
        l.hospitalNumber = "H1";
        l.admissionNumber = "5001";
        l.patientKind = "I";
        l.itemCode = "300101";
        l.amount = a;
        l.quantity = q;
        l.requestDateTime = "03/05/2026 10:15:00 AM";
        l.department = "CS";
        l.encoder = "1001";
        l.unitCode = "TQ";
        l.statFlag = "N";
        return { l.call(), QStringLiteral("STATION..tbNurseLogBook") };
    }
    case Stock:
        return { db::SpCall(QStringLiteral("INVENTORY..tq_AppendStockCard"),
                            { "H1", "5001", "300101", "03/15/2026 02:05:09 PM", "C57K", q, a, "1001", "", "199", "301",
                              "PH", "D", "I", "", "HY" }),
                 QStringLiteral("INVENTORY..tq_StockCardMovement") };
    case Assessment:
        return { db::SpCall(QStringLiteral("Velmora..spKidney_Assessment"),
                            { "TQ-1", "DOE, JOHN", "HD01", "HM", q, a, "TQ", "1001", "5001", "H1", "", "", "", "" }),
                 QStringLiteral("Velmora..tbKidneyAssessment") };
    case PaidRequest:
        return { db::SpCall(QStringLiteral("Velmora..spKidney_SaveRequest"),
                            { "5001", "H1", "C57K", "HM", "HD01", a, "", "O", "301", "1001" }),
                 QStringLiteral("Velmora..tbKidneyReceivableRequest") };
    case ChargePrint:
        return { db::SpCall(QStringLiteral("Velmora..spKidney_SaveChargePrint"),
                            { "HD01", a, q, "PK", "HD01 NAME", "DIALYSIS SET", "P1", pa }),
                 QStringLiteral("Velmora..tbKidneyChargePrint") };
    case ORChargePrint:
        return { db::SpCall(QStringLiteral("STATION..sp_Kidney_SaveChargePrint"), { "HMHD01", a, q, "HM", "HD01 NAME" }),
                 QStringLiteral("STATION..tbORChargePrint") };
    case PackageLine:
        return { db::SpCall(QStringLiteral("Velmora..spKidney_BuildPackage"),
                            { "P1", "HD01", "HM", q, a, "1001", "HD01 NAME", "1", "DIALYSIS SET", pa }),
                 QStringLiteral("Velmora..tbHemoPackage") };
    case PackageUpdate:
        return { db::SpCall(QStringLiteral("Velmora..spKidney_UpdatePackage"),
                            { "P1", "HD01", "HM", q, a, "1001", "HD01 NAME", "P1", "1", "DIALYSIS SET", pa }),
                 QStringLiteral("Velmora..tbHemoPackage") };
    case LateCharge:
        // The late charge takes only the admission and the figure, so `figure` is passed whatever
        // the position.
        return { db::SpCall(QStringLiteral("Billing..sp_Pars_UpdateReceivableOtherInfo"), { "5001", figure }),
                 QStringLiteral("BILLING..tbReceivableOtherInfo") };
    }
    // Reached only for a value outside the enumeration; it returns an empty Call.
    return {};
}

Call callOf(Procedure p, const QString& position, const QString& figure)
{
    // Maps each place to the column where the stored figure is read back. An unknown place gives
    // an empty column.
    static const QHash<QString, QString> columns = { { "amount", "Amount" },
                                                     { "quantity", "Quantity" },
                                                     { "package amount", "PackageAmount" },
                                                     { "late charge", "LateCharge" } };
    Call c = callWithoutColumn(p, position, figure);
    c.column = columns.value(position);
    return c;
}

// Which figures each procedure takes.
struct Figures {
    const char* name;
    Procedure p;
    QStringList positions;
};

// Every procedure with the places it takes figures at. The first place also gets the extra rows in
// the data table.
const Figures kProcedures[] = {
    { "charge line", Charge, { "amount", "quantity" } },
    { "receivable charge", Receivable, { "amount", "quantity" } },
    { "request line", Request, { "amount", "quantity" } },
    { "stock movement", Stock, { "amount", "quantity" } },
    { "assessment line", Assessment, { "amount", "quantity" } },
    { "paid request", PaidRequest, { "amount" } },
    { "slip print row", ChargePrint, { "amount", "quantity", "package amount" } },
    { "receivable print row", ORChargePrint, { "amount", "quantity" } },
    { "package line", PackageLine, { "amount", "quantity", "package amount" } },
    { "package line updated", PackageUpdate, { "amount", "quantity", "package amount" } },
    { "late charge", LateCharge, { "late charge" } },
};

} // namespace

void TestProcFigures::init()
{
    m_db = std::make_unique<TestDb>();
    // Seeds HM and HY, the revenue codes the charge and stock calls below use.
    testsupport::exec(m_db->conn(), "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LocationID) VALUES "
                                    "('HM','HEMODIALYSIS',NULL), ('HY','HEMODIALYSIS MEDICINES','199')");
}

void TestProcFigures::figuresWithinTheLargestOnly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    const QString sixteenNines(16, QLatin1Char('9'));
    // The boundary is taken on both sides of zero. Leading zeros count for nothing, so a text of
    // sixteen characters that is 9999999999999 is within.
    QTest::newRow("the program's largest") << "9999999999999.99" << true;
    QTest::newRow("negative, the program's largest") << "-9999999999999.99" << true;
    QTest::newRow("leading zeros") << "0009999999999999" << true;
    QTest::newRow("ten thousand billion") << "10000000000000" << false;
    QTest::newRow("negative, ten thousand billion") << "-10000000000000" << false;
    // Refused though only half a cent above the largest.
    QTest::newRow("half a cent over, kept as .994") << "9999999999999.995" << false;
    QTest::newRow("sixteen figures, kept as .98") << "99999999999999.99" << false;
    QTest::newRow("the bill column's largest") << sixteenNines + ".99" << false;
    QTest::newRow("seventeen figures") << "10000000000000000" << false;
    QTest::newRow("fifteen nines at 350") << "350000000000000000" << false;
    // Exponent forms are read as numbers and judged by value: 1e12 is within and 1e14 is beyond.
    QTest::newRow("exponent form") << "1.0e+26" << false;
    QTest::newRow("exponent form, ten times beyond") << "1e14" << false;
    QTest::newRow("exponent form, within") << "1e12" << true;
    QTest::newRow("twenty nines as rewritten") << "1E+20" << false;
}

void TestProcFigures::figuresWithinTheLargestOnly()
{
    QFETCH(QString, text);
    QFETCH(bool, taken);
    try {
        const QVariant v = hisdb::numericOrNull(text, "amount");
        QVERIFY2(taken, qPrintable(v.toString()));
        QCOMPARE(v.toDouble(), text.toDouble());
    } catch (const db::DbError& e) {
        QVERIFY2(!taken, qPrintable(e.description()));
        QVERIFY2(e.description().startsWith(
                     QStringLiteral("Arithmetic overflow error converting varchar to data type numeric (amount '%1')")
                         .arg(text)),
                 qPrintable(e.description()));
    }
}

void TestProcFigures::proceduresStoreNothingTooLarge_data()
{
    QTest::addColumn<int>("procedure");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("refusal");
    // For each procedure, four rows test its first place only: exponent, written out, negative
    // beyond and half a cent over. Four more test each of its places: ten thousand billion, twenty
    // nines, NaN and grouping commas. A last row puts -inf at the first place.
    for (const Figures& p : kProcedures) {
        const QString first = p.positions.first();
        // addRow takes printf-style arguments, so the place is passed as UTF-8 bytes that `at`
        // keeps alive while the row is added.
        const QByteArray at = first.toUtf8();
        QTest::addRow("%s, %s 1.0e+26", p.name, at.data()) << int(p.p) << first << "1.0e+26" << kOverflow;
        QTest::addRow("%s, %s 3.5E+17 written out", p.name, at.data())
            << int(p.p) << first << "350000000000000000" << kOverflow;
        QTest::addRow("%s, %s below zero beyond", p.name, at.data())
            << int(p.p) << first << "-10000000000000" << kOverflow;
        QTest::addRow("%s, %s half a cent over", p.name, at.data())
            << int(p.p) << first << "9999999999999.995" << kOverflow;
        for (const QString& position : p.positions) {
            const QByteArray pos = position.toUtf8();
            QTest::addRow("%s, %s of ten thousand billion", p.name, pos.data())
                << int(p.p) << position << "10000000000000" << kOverflow;
            QTest::addRow("%s, %s of twenty nines", p.name, pos.data())
                << int(p.p) << position << QString(20, QLatin1Char('9')) << kOverflow;
            QTest::addRow("%s, %s NaN", p.name, pos.data()) << int(p.p) << position << "NaN" << kNoNumber;
            QTest::addRow("%s, %s with grouping commas", p.name, pos.data())
                << int(p.p) << position << "1,500" << kNoNumber;
        }
        QTest::addRow("%s, %s inf", p.name, at.data()) << int(p.p) << first << "-inf" << kNoNumber;
    }
}

void TestProcFigures::proceduresStoreNothingTooLarge()
{
    QFETCH(int, procedure);
    QFETCH(QString, position);
    QFETCH(QString, figure);
    QFETCH(QString, refusal);
    db::Connection& c = m_db->conn();
    // The same procedure and place are used twice: first with the bad figure, which must be
    // refused, then with the largest figure, which must be stored.
    const Call bad = callOf(Procedure(procedure), position, figure);
    const QString count = QStringLiteral("SELECT count(*) FROM ") + bad.table;
    try {
        testsupport::exec(c, bad.call);
        QFAIL("a figure that is none, or beyond the largest, was stored");
    } catch (const db::DbError& e) {
        // The message names the place and quotes the figure exactly as it was passed.
        QVERIFY2(e.description().startsWith(QStringLiteral("%1 (%2 '%3')").arg(refusal, position, figure)),
                 qPrintable(e.description()));
    }
    QCOMPARE(m_db->scalar(count).toInt(), 0);
    // The refused call must not reach the out-patient bill either.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM BILLING..tbBillOPDailyOut").toInt(), 0);
    // The largest figure the program takes is stored as given.
    const QString largest = Formats::Amount(Formats::LargestFigure);
    testsupport::exec(c, callOf(Procedure(procedure), position, largest).call);
    QCOMPARE(m_db->scalar(count).toInt(), 1);
    // bad.column also serves the good call, because the two calls differ only in the figure.
    QCOMPARE(Formats::GeneralNumber(m_db->scalar("SELECT " + bad.column + " FROM " + bad.table).toDouble()), largest);
}

void TestProcFigures::textsThatAreNoNumberAreRefusedAsSuch_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not a number") << "NaN";
    QTest::newRow("not a number, small letters") << "nan";
    QTest::newRow("infinity") << "inf";
    QTest::newRow("below zero, infinity") << "-Infinity";
    QTest::newRow("grouping commas, as a clerk types") << "1,500";
    QTest::newRow("letters") << "abc";
}

// A text that is no number is refused as such, never as a figure too large.
void TestProcFigures::textsThatAreNoNumberAreRefusedAsSuch()
{
    QFETCH(QString, text);
    try {
        hisdb::numericOrNull(text, "amount");
        QFAIL("a text that is no number was read");
    } catch (const db::DbError& e) {
        // The description is compared whole, so it must end right after the quoted text with a
        // period and carry no overflow wording.
        QCOMPARE(e.description(), QStringLiteral("%1 (amount '%2').").arg(kNoNumber, text));
    }
}

void TestProcFigures::slipCounterTakesWholeNumbersFromZero_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("refusal"); // "" when stored
    // Whole numbers from 0 to 9999999999999 are stored. Blank text, fractions, negatives and
    // non-numbers each get their own wording. Numbers beyond the largest get the overflow text,
    // even below zero.
    QTest::newRow("a number") << "57" << "";
    QTest::newRow("zero") << "0" << "";
    QTest::newRow("the largest whole figure") << "9999999999999" << "";
    QTest::newRow("below zero") << "-1" << "is not a whole number from 0";
    QTest::newRow("below zero, beyond") << "-10000000000000" << "Arithmetic overflow";
    QTest::newRow("beyond") << "10000000000000" << "Arithmetic overflow";
    QTest::newRow("a fraction") << "12.5" << "is not a whole number from 0";
    QTest::newRow("none") << " " << "is required";
    QTest::newRow("no number") << "C57K" << "Error converting";
}

// The per-employee slip sequence: what the next Print/Save takes.
void TestProcFigures::slipCounterTakesWholeNumbersFromZero()
{
    QFETCH(QString, number);
    QFETCH(QString, refusal);
    db::Connection& c = m_db->conn();
    // The counter starts at 40, so a refusal shows as the stored value staying 40.
    testsupport::exec(c, "INSERT INTO Velmora..tbHemoChargeSlip (EmployeeID, ChargeSlip) VALUES ('1001', 40)");
    const db::SpCall call(QStringLiteral("Velmora..Update_Chargeslip"), { QStringLiteral("1001"), number });
    const QString stored = QStringLiteral("SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = '1001'");
    try {
        testsupport::exec(c, call);
        QVERIFY2(refusal.isEmpty(), "the counter took it");
        // Compared as 64-bit values, because 9999999999999 does not fit in an int.
        QCOMPARE(m_db->scalar(stored).toLongLong(), number.toLongLong());
    } catch (const db::DbError& e) {
        QVERIFY2(!refusal.isEmpty() && e.description().contains(refusal), qPrintable(e.description()));
        QCOMPARE(m_db->scalar(stored).toLongLong(), qint64(40));
    }
}

QTEST_GUILESS_MAIN(TestProcFigures)
#include "tst_procfigures.moc"
