// Receivable charges without their window: the slip draw, the save of stock and
// service lines, the cancellation, the deletion password and the diet order.
#include "hisdb/EmbeddedDatabases.h"
#include "receivables/DeletionPassword.h"
#include "receivables/DietPosting.h"
#include "receivables/ReceivableSaving.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/DrugMaster.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "platform/reports/ReportPainter.h"
#include "platform/reports/ReportRenderer.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/StoredProcs.h"
#include "shell/frmLedger.h"
#include "ConcurrentSaves.h"
#include "PageText.h"
#include "TestSupport.h"
#include <QMap>
#include <QScopeGuard>
#include <QTest>
#include <mutex>

using namespace testsupport;
using Receivables::Line;
using Receivables::PostedLine;

// Registers the Line list type so that saveRefused_data can carry whole lists of lines in a QTest
// data column.
Q_DECLARE_METATYPE(QList<Receivables::Line>)

class TestReceivableSaving : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void slipSkipsNumbersAlreadyUsed();
    void slipDrawStopsAfterItsBound();
    void saveWritesStockAndServiceLines();
    void groupedFiguresGoOnAsRead();
    void saveRefused_data();
    void saveRefused();
    void aFailingLineLeavesNothingWritten();
    void stockReturnedOnceAndServiceCancelled();
    void slipCarriesTheSavesParticulars();
    void ledgerShowsTheReceivablesStanding();
    void printedLedgerHoldsTheReceivablesMedicine_data();
    void printedLedgerHoldsTheReceivablesMedicine();
    void cancellationRefused_data();
    void cancellationRefused();
    void twoConnectionsSavingAtOnceDrawDistinctSlips();
    void deletionPassword_data();
    void deletionPassword();
    void deletionPasswordFromAPrintedHash();
    void deletionPasswordUnsetRefusesAll();
    void dietOrder();
    void servicePrice_data();
    void servicePrice();

private:
    static Receivables::Account account(const QString& adm = QStringLiteral("24000077"));
    static QList<Line> mixedLines();
    // Reads the stored charge slip counter. init sets it to 1234, so a successful draw of C1234K
    // leaves it at 1235, and a refused or rolled-back save leaves it at 1234.
    qint64 counter() { return m_db->scalar("SELECT ChargeSlip FROM Velmora..tbKidneyChargeSlip").toLongLong(); }
    // Returns the first column of the query as an int. The tests use it for COUNT(*) checks before
    // and after a save or cancellation.
    int count(const QString& sql, const QVariantList& p = {}) { return m_db->scalar(sql, p).toInt(); }
    QList<PostedLine> listed(const QString& adm);
    QString renderOpened();

    // A fresh test database is built in init and dropped in cleanup, so every test starts from the
    // same seeded rows and the same counter.
    std::unique_ptr<TestDb> m_db;
    // Attached to m_db's connection in init, so it must be released before m_db; cleanup keeps
    // that order.
    std::unique_ptr<components::DrugMaster> m_drugs;
};

void TestReceivableSaving::init()
{
    m_db = std::make_unique<TestDb>();
    m_drugs = std::make_unique<components::DrugMaster>();
    // The drug master is bound to this test's connection. Every save and cancel below receives it
    // together with the same connection.
    m_drugs->attach(&m_db->conn());
    auto& c = m_db->conn();
    // Seeds two stock locations, 155 and 156, with different inventory types.
    // saveWritesStockAndServiceLines expects the movement drawn from 155 to come out with stock
    // type CS.
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvLocation (LocationID, InventoryType) VALUES "
              "('155', 'C'), ('156', 'P')");
    // The only item in the inventory master. The stock line in mixedLines and the stock-only tests
    // use it.
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName) VALUES ('SY10', 'Syringe 10 cc')");
    // Fixes the starting slip number. The first slip drawn with suffix "K" is then C1234K, and the
    // expected counter values in the tests follow from 1234.
    testsupport::exec(c, "UPDATE Velmora..tbKidneyChargeSlip SET ChargeSlip = 1234");
}

void TestReceivableSaving::cleanup()
{
    // Drops the drug master before the database whose connection it is attached to.
    m_drugs.reset();
    m_db.reset();
}

Receivables::Account TestReceivableSaving::account(const QString& adm)
{
    // The default admission is 24000077. The tests expect "I" on service charges, room 2101 and
    // poster 1001 on the printed slip, and 000123 as the hospital number written beside the
    // admission.
    return { "000123", adm, "I", "2101", "1001" };
}

QList<Line> TestReceivableSaving::mixedLines()
{
    // Two service lines (LB and MD), one stock line at location 155, one fully empty line and one
    // line whose first field is blanks only. The save lists three posted lines for this mix and
    // writes four print rows: the empty line is skipped, while the blanks-only line is printed.
    return {
        { "LB", "CBC", "Complete blood count", "1", "250.00", "" },
        { "MD", "D07", "(PF) DR. Reyes, Jose", "1", "500.00", "" },
        { "HY", "SY10", "Syringe 10 cc", "2", "30.00", "155" },
        { "", "", "", "", "0.00", "" },
        { "   ", "X", "", "1", "5.00", "" },   // blanks only: checked, never written
    };
}

QList<PostedLine> TestReceivableSaving::listed(const QString& adm)
{
    QList<PostedLine> out;
    // Calls spHemo_ShowRecievable for the admission and fills one PostedLine per row. The columns
    // are taken by position, and column 2 goes into the last field, so a change in the procedure's
    // column order changes every field read here.
    db::Recordset rs = testsupport::exec(m_db->conn(), db::SpCall("spHemo_ShowRecievable", { adm }));
    for (; !rs.EOF_(); rs.MoveNext())
        out << PostedLine{ rs.Text(0), rs.Text(1), rs.Text(3), rs.Text(5), rs.Text(6), rs.Text(7), rs.Text(2) };
    return out;
}

void TestReceivableSaving::slipSkipsNumbersAlreadyUsed()
{
    QStringList asked;
    // The callback answers whether a candidate number is already in use. Only C1234K answers yes,
    // so the draw asks C1234K, then C1235K, and returns the second.
    const QString slip = Receivables::NewChargeSlip(m_db->conn(), "K", [&](const QString& s) {
        asked << s;
        return s == QLatin1String("C1234K");
    });
    QCOMPARE(slip, QStringLiteral("C1235K"));
    QCOMPARE(asked, (QStringList{ "C1234K", "C1235K" }));
    // The counter ends at 1236, one past the number taken, not at the first free candidate.
    QCOMPARE(counter(), 1236);
}

void TestReceivableSaving::slipDrawStopsAfterItsBound()
{
    // Every number answers "in use": the save stops with a message and writes nothing.
    int asked = 0;
    QString slip, error;
    // The in-use callback returns true on every call, so no candidate is ever free. The save must
    // give up with an error instead of looping.
    QVERIFY(!Receivables::SaveReceivable(m_db->conn(), *m_drugs, mixedLines(), account("123B"), "K",
                                         [&](const QString&) { return ++asked > 0; }, true, &slip, &error));
    QVERIFY2(error.contains(QStringLiteral("No unused charge slip number")), qPrintable(error));
    // The draw asks one more time than the bound before stopping. A change to
    // Module1::kMaxRefusedSlipNumbers moves this count with it.
    QCOMPARE(asked, Module1::kMaxRefusedSlipNumbers + 1);
    // The counter stays at 1234 and no charge row exists, so the failed draw leaves nothing
    // behind.
    QCOMPARE(counter(), 1234);
    QCOMPARE(count("SELECT COUNT(*) FROM STATION..tbNursePatientCharges"), 0);
}

void TestReceivableSaving::saveWritesStockAndServiceLines()
{
    QString slip, error, printed;
    // Empty in-use callback, with printing on. The last lambda runs inside the save with the drawn
    // slip and reads the print rows in PrintID order while they still exist.
    QVERIFY2(Receivables::SaveReceivable(m_db->conn(), *m_drugs, mixedLines(), account("123B"), "K", {}, true, &slip,
                                         &error,
                                         [&](const QString&) {
                                             printed = m_db->scalar("SELECT group_concat(ItemKey, ',') FROM (SELECT "
                                                                    "ItemKey FROM STATION..tbORChargePrint ORDER BY "
                                                                    "PrintID)").toString();
                                         }),
             qPrintable(error));
    // First draw from the seeded counter: C1234K, and the counter moves to 1235.
    QCOMPARE(slip, QStringLiteral("C1234K"));
    QCOMPARE(counter(), 1235);

    // service and doctor's fee: request, charge and cash mark each
    QCOMPARE(count("SELECT COUNT(*) FROM Velmora..tbKidneyReceivableRequest WHERE RefNum = ?", { slip }), 2);
    // One cash-update row flagged Y for each of the two service lines on this slip.
    QCOMPARE(count("SELECT COUNT(*) FROM BILLING..tbBillCashUpdate WHERE RefNum = ? AND Flag = 'Y'", { slip }), 2);
    // Ordered by ChargeID, so the charges come out in the order the lines were given. Quantity and
    // amount are stored as reals, which is why they read as 1.0 and 250.0.
    QCOMPARE(m_db->scalar("SELECT group_concat(ChargeType || RevenueID || ':' || Quantity || ':' || Amount || ':' || "
                          "PatientType, ',') FROM (SELECT * FROM STATION..tbNursePatientCharges ORDER BY ChargeID)")
                 .toString(),
             QStringLiteral("DLB:1.0:250.0:I,PMD:1.0:500.0:I"));
    // the stock line: one movement only, typed by its location, out-patient by
    // its number, under its line's department
    QCOMPARE(m_db->scalar("SELECT ItemID || ':' || Quantity || ':' || Amount || ':' || StockType || ':' || PatientType "
                          "|| ':' || TransType || ':' || RevenueID FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ?",
                          { slip })
                 .toString(),
             QStringLiteral("SY10:2.0:30.0:CS:O:D:HY"));
    // One other-info row is written for the admission 123B used in this save.
    QCOMPARE(count("SELECT COUNT(*) FROM BILLING..tbReceivableOtherInfo WHERE IdNum = '123B'"), 1);
    // print rows of this slip, one per line with a department (blanks included),
    // read within the save and gone after it
    QCOMPARE(printed, QStringLiteral("LBCBC,MDD07,HYSY10,   X"));
    // The table is empty after the save returns, so the print rows exist only while the print
    // callback runs.
    QCOMPARE(count("SELECT COUNT(*) FROM STATION..tbORChargePrint"), 0);
}

void TestReceivableSaving::saveRefused_data()
{
    // Each row gives a line list and the exact message the save must return. No row writes
    // anything.
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QString>("message");
    // Both an empty list and a list of empty or blanks-only lines give NothingToSave. A department
    // of blanks counts as empty here, as it does in mixedLines.
    QTest::newRow("no line") << QList<Line>{} << Receivables::NothingToSave;
    QTest::newRow("only empty lines") << QList<Line>{ { "", "", "", "", "", "" }, { "  ", "A", "", "1", "5", "" } }
                                      << Receivables::NothingToSave;
    // A line priced 0.00 is refused. The message names the line's code, K1.
    QTest::newRow("unpriced line") << QList<Line>{ { "LB", "CBC", "", "1", "250", "" }, { "XR", "K1", "", "1", "0.00", "" } }
                                   << QStringLiteral("Enter the quantity for the exam K1.");
    QTest::newRow("quantity with two points")
        << QList<Line>{ { "LB", "CBC", "", "1", "250", "" }, { "XR", "K1", "", "1.5.2", "2700", "" } }
        << QStringLiteral("Line 2: \"1.5.2\" cannot be read as a quantity: type it in figures, such as 2, 1500 or 1,500.50.");
    // Twenty-seven digits go beyond the largest accepted figure, 9999999999999.99, so the amount
    // is refused by size, not by form.
    QTest::newRow("an amount of 1.0e+26 in figures")
        << QList<Line>{ { "LB", "CBC", "", "1", "250", "" },
                        { "XR", "K1", "", "1", "100000000000000000000000000", "" } }
        << QStringLiteral("Line 2: \"100000000000000000000000000\" is too large for an amount: the largest figure "
                          "taken is 9999999999999.99.");
    // Location 199 is not seeded, yet the expected message is about the quantity's size.
    QTest::newRow("a stock quantity of twenty nines")
        << QList<Line>{ { "HY", "SY10", "", "99999999999999999999", "2700", "199" } }
        << QStringLiteral("Line 1: \"99999999999999999999\" is too large for a quantity: the largest figure taken "
                          "is 9999999999999.99.");
}

void TestReceivableSaving::saveRefused()
{
    QFETCH(QList<Line>, lines);
    QFETCH(QString, message);
    // The slip is pre-filled so the test can prove a refused save leaves the slip out-parameter
    // untouched. The unchanged counter shows no number was drawn.
    QString slip = "untouched", error;
    QVERIFY(!Receivables::SaveReceivable(m_db->conn(), *m_drugs, lines, account(), "K", {}, true, &slip, &error));
    QCOMPARE(error, message);
    QCOMPARE(slip, QStringLiteral("untouched"));
    QCOMPARE(counter(), 1234);
}

void TestReceivableSaving::aFailingLineLeavesNothingWritten()
{
    QList<Line> lines = mixedLines();
    lines[2].ItemCode = "";   // the stock card refuses a movement without item
    QString slip, error;
    // Uses the default admission, 24000077.
    QVERIFY(!Receivables::SaveReceivable(m_db->conn(), *m_drugs, lines, account(), "K", {}, true, &slip, &error));
    QVERIFY(error.contains("item code"));
    // The counter, charges, requests and print rows are all back to their starting counts. The
    // service lines before the failing stock line were undone with it.
    QCOMPARE(counter(), 1234);
    QCOMPARE(count("SELECT COUNT(*) FROM STATION..tbNursePatientCharges"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM Velmora..tbKidneyReceivableRequest"), 0);
    QCOMPARE(count("SELECT COUNT(*) FROM STATION..tbORChargePrint"), 0);
}

void TestReceivableSaving::stockReturnedOnceAndServiceCancelled()
{
    QString slip, error;
    // Printing is off, so no print callback runs. The listed lines are the two services and the
    // stock line; the blanks-only line is not among them.
    QVERIFY(Receivables::SaveReceivable(m_db->conn(), *m_drugs, mixedLines(), account(), "K", {}, false, &slip, &error));
    QList<PostedLine> lines = listed("24000077");
    QCOMPARE(lines.size(), 3);
    // The stock line is the only posted line with a location.
    const auto stock = std::find_if(lines.begin(), lines.end(), [](const PostedLine& l) { return !l.LocationID.isEmpty(); });
    QVERIFY(stock != lines.end());
    QCOMPARE(stock->ItemCode, QStringLiteral("SY10"));
    QCOMPARE(stock->Department, QStringLiteral("HY"));

    // returned under the department it was charged to
    QVERIFY2(Receivables::CancelCharge(m_db->conn(), *m_drugs, *stock, account(), "I", &error), qPrintable(error));
    // The return is a negative movement of type C, mirroring the charge: quantity 2 becomes -2 and
    // amount 30 becomes -30, with the same stock type and department HY.
    QCOMPARE(m_db->scalar("SELECT Quantity || ':' || Amount || ':' || StockType || ':' || TransType || ':' || RevenueID "
                          "FROM INVENTORY..tq_StockCardMovement WHERE TransType = 'C'")
                 .toString(),
             QStringLiteral("-2.0:-30.0:CS:C:HY"));
    // The original movement and the return sum to zero for SY10.
    QCOMPARE(m_db->scalar("SELECT SUM(Quantity) FROM INVENTORY..tq_StockCardMovement WHERE ItemID = 'SY10'").toDouble(), 0.0);
    // the same line again (a second click, or a list not yet reloaded) is refused
    QVERIFY(!Receivables::CancelCharge(m_db->conn(), *m_drugs, *stock, account(), "I", &error));
    // The second attempt is refused with NothingLeftMessage and adds no second return row.
    QCOMPARE(error, Receivables::NothingLeftMessage);
    QCOMPARE(count("SELECT COUNT(*) FROM INVENTORY..tq_StockCardMovement WHERE TransType = 'C'"), 1);

    // After its return the stock line no longer appears in the list, leaving the two service
    // lines.
    lines = listed("24000077");
    QCOMPARE(lines.size(), 2);
    // This relies on the procedure listing CBC first among the remaining lines.
    const PostedLine service = lines.first();
    QCOMPARE(service.ItemCode, QStringLiteral("CBC"));
    QVERIFY2(Receivables::CancelCharge(m_db->conn(), *m_drugs, service, account(), "I", &error), qPrintable(error));
    // A service cancellation writes a charge row of type C with the positive amount and quantity,
    // tied to the posted line by its LineRef. The list then drops to one line.
    QCOMPARE(m_db->scalar("SELECT Amount || ':' || Quantity || ':' || PatientType || ':' || LineRef FROM "
                          "STATION..tbNursePatientCharges WHERE TransType = 'C'")
                 .toString(),
             QStringLiteral("250.0:1.0:I:") + service.LineRef);
    QCOMPARE(listed("24000077").size(), 1);
}

QString TestReceivableSaving::renderOpened()
{
    // Returns an empty string when nothing was opened. A rendered report is reset afterwards, so
    // the next opening, in this test or the next, starts from no report.
    if (!Module1::CurrentReport)
        return QString();
    const QString text = reports::documentText(*reports::renderReport(Module1::CurrentReport));
    Module1::CurrentReport.reset();
    return text;
}

// The Save/Print slip is headed by the day, the room and who posted it, as the
// charges stored under its number hold them.
// Figures typed with grouping commas are taken by the save's check and go on as
// read: the request, the charge, the stock movement and the print rows hold them.
void TestReceivableSaving::groupedFiguresGoOnAsRead()
{
    // The typed figures carry grouping commas: amount 1,500.00, quantity 1,200 and amount 3,600.
    const QList<Line> lines = { { "LB", "CBC", "Complete blood count", "1", "1,500.00", "" },
                                { "HY", "SY10", "Syringe 10 cc", "1,200", "3,600", "155" } };
    QString slip, error, printed;
    QVERIFY2(Receivables::SaveReceivable(m_db->conn(), *m_drugs, lines, account("123B"), "K", {}, true, &slip, &error,
                                         [&](const QString&) {
                                             printed = m_db->scalar("SELECT group_concat(ItemKey || ':' || Quantity "
                                                                    "|| ':' || Amount, ',') FROM (SELECT * FROM "
                                                                    "STATION..tbORChargePrint ORDER BY PrintID)")
                                                           .toString();
                                         }),
             qPrintable(error));
    // The request stores 1,500.00 as the number 1500, and the charge and stock rows below also
    // hold the figures with the commas dropped.
    QCOMPARE(m_db->scalar("SELECT Amount FROM Velmora..tbKidneyReceivableRequest WHERE RefNum = ?", { slip })
                 .toDouble(), 1500.0);
    QCOMPARE(m_db->scalar("SELECT Quantity || ':' || Amount FROM STATION..tbNursePatientCharges WHERE RefNum = ?",
                          { slip }).toString(), QStringLiteral("1.0:1500.0"));
    QCOMPARE(m_db->scalar("SELECT Quantity || ':' || Amount FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ?",
                          { slip }).toString(), QStringLiteral("1200.0:3600.0"));
    // The print rows keep the typed text without its commas. "1,500.00" becomes 1500.00 and
    // "3,600" becomes 3600, with no decimals added.
    QCOMPARE(printed, QStringLiteral("LBCBC:1:1500.00,HYSY10:1200:3600"));
}

void TestReceivableSaving::slipCarriesTheSavesParticulars()
{
    // The report file is looked up under the folder named by this variable, so the test stops
    // early when it is unset.
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    // The report opening reads Global::DbConnection and the encoder provider. The scope guard
    // clears both and any open report even when a QVERIFY returns early.
    Global::DbConnection = &m_db->conn();
    StoredProcs::setEncoderProvider([] { return QStringLiteral("1001"); });
    const auto restore = qScopeGuard([] {
        Global::DbConnection = nullptr;
        Module1::CurrentReport.reset();
        StoredProcs::setEncoderProvider({});
    });
    // The second pass saves the stock line alone. With no service charges under the slip, the
    // header must still show the day, the room and the poster.
    for (const bool stockOnly : { false, true }) {
        QList<Line> lines = mixedLines();
        if (stockOnly)
            lines = { lines[2] };
        QString slip, error, printError, text;
        QVERIFY2(Receivables::SaveReceivable(m_db->conn(), *m_drugs, lines, account(), "K", {}, true, &slip, &error,
                                             [&](const QString& drawn) {
                                                 // The slip report is opened inside the print
                                                 // callback, while the save's rows are still in
                                                 // place. The slip drawn by the save is passed in the
                                                 // title and as the number, with the admission.
                                                 printError = Module1::OpenAndReadReport(
                                                     Module1::ReportPath("Chargeslip_formatted.RPT"),
                                                     { "Velmora Slip No.: " + drawn, drawn, "24000077", "TQ" });
                                                 text = renderOpened();
                                             }),
                 qPrintable(error));
        QVERIFY2(printError.isEmpty(), qPrintable(printError));
        // Today's date must appear in MM/dd/yyyy form.
        QVERIFY2(text.contains(QDate::currentDate().toString("MM/dd/yyyy")), qPrintable(text));
        QVERIFY2(text.contains("Room: 2101"), qPrintable(text));
        QVERIFY2(text.contains("Posted by: 1001"), qPrintable(text));
        QVERIFY2(text.contains(slip), qPrintable(text));
    }
}

// The receivables are charged to the patient's account: his ledger lists them,
// and a cancelled one no longer counts.
void TestReceivableSaving::ledgerShowsTheReceivablesStanding()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    Global::DbConnection = &m_db->conn();
    const auto restore = qScopeGuard([] { Global::DbConnection = nullptr; Module1::CurrentReport.reset(); });
    // Three services totalling 1800 + 1800 + 3500 = 7100, each shown with grouping commas in the
    // ledger.
    const QList<Line> services = { { "LB", "CBC", "Complete blood count", "1", "1800.00", "" },
                                   { "LB", "FBS", "Fasting blood sugar", "1", "1800.00", "" },
                                   { "MD", "D07", "(PF) DR. Reyes, Jose", "1", "3500.00", "" } };
    QString slip, error;
    QVERIFY2(Receivables::SaveReceivable(m_db->conn(), *m_drugs, services, account(), "K", {}, false, &slip, &error),
             qPrintable(error));
    // Reopens and renders the ledger on each call, so the second reading sees the cancellation.
    const auto ledger = [&] {
        Module1::OpenReportOnDatabase(Module1::ReportPath("StatementOfAccountPatientsLedgerByDepartment.rpt"), "BILLING",
                                      frmLedger::StatementParameters("24000077", {}, "Address", "Clerk"));
        return renderOpened();
    };
    QString text = ledger();
    for (const char* shown : { "1,800.00", "3,500.00", "7,100.00" })
        QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral(" not in:\n") + text));
    QVERIFY2(text.contains(slip), qPrintable(text));

    const QList<PostedLine> posted = listed("24000077");
    const auto fbs = std::find_if(posted.begin(), posted.end(), [](const PostedLine& l) { return l.ItemCode == "FBS"; });
    QVERIFY(fbs != posted.end());
    // Cancelling the 1800 FBS line brings the total from 7100 to 5300, and 7100 must no longer
    // appear.
    QVERIFY2(Receivables::CancelCharge(m_db->conn(), *m_drugs, *fbs, account(), "I", &error), qPrintable(error));
    text = ledger();
    QVERIFY2(text.contains("5,300.00") && !text.contains("7,100.00"), qPrintable(text));
}

void TestReceivableSaving::printedLedgerHoldsTheReceivablesMedicine_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("totalLabel"); // the line that totals the hospital bill
    // Each row names a report file and the label printed before its bill total.
    QTest::newRow("ledger by department") << "StatementOfAccountPatientsLedgerByDepartment.rpt" << "TOTAL CHARGES";
    QTest::newRow("complete statement") << "SOACompleteDetailed.rpt" << "TOTAL HOSPITAL BILL";
}

// A receivable's medicine is charged to the patient's account with its service:
// the printed ledger lists both under the slip beside the earlier bill, and once
// both are cancelled the account stands where it stood before the slip.
void TestReceivableSaving::printedLedgerHoldsTheReceivablesMedicine()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    // The pages are read through pdftotext, so the test is skipped rather than failed when the
    // tool is absent.
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QFETCH(QString, file);
    QFETCH(QString, totalLabel);
    Global::DbConnection = &m_db->conn();
    const auto restore = qScopeGuard([] { Global::DbConnection = nullptr; Module1::CurrentReport.reset(); });
    // An earlier bill of 1000 on another slip, C100K. It must still print, and it is the total
    // left once the receivable is cancelled.
    testsupport::exec(m_db->conn(), "INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum, RevenueID, ItemID, Description, "
                                    "Quantity, Amount, TransDate) VALUES ('24000077', 'C100K', 'RB', 'RB1', "
                                    "'ROOM AND BOARD', 1, 1000, '2026-02-02 08:00:00')");
    // The stock line's 350.00 is the amount for both units. The expected total is therefore 1000 +
    // 1800 + 350 = 3150, not 1000 + 1800 + 2 × 350.
    const QList<Line> lines = { { "LB", "CBC", "Complete blood count", "1", "1800.00", "" },
                                { "HY", "SY10", "Syringe 10 cc", "2", "350.00", "155" } };
    QString slip, error;
    QVERIFY2(Receivables::SaveReceivable(m_db->conn(), *m_drugs, lines, account(), "K", {}, false, &slip, &error),
             qPrintable(error));
    const auto printed = [&] {
        const QVariantList params = frmLedger::StatementParameters("24000077", {}, "Address", "Clerk");
        Module1::OpenReportOnDatabase(Module1::ReportPath(file), "BILLING", params);
        // The complete statement gets its bill and fee parts from two subreports, each opened with
        // the statement's first parameter and an empty second one.
        if (file == QLatin1String("SOACompleteDetailed.rpt")) {
            Module1::OpenSubreport("HospitalBill", { params.value(0), QString() });
            Module1::OpenSubreport("MedicalFee", { params.value(0), QString() });
        }
        const QStringList pages = printedPages(*reports::renderReport(Module1::CurrentReport));
        Module1::CurrentReport.reset();
        return pages;
    };
    QStringList pages = printed();
    QString missing = firstMissing(pages, { "ROOM AND BOARD", slip, "Syringe 10 cc", "350.00", "1,800.00",
                                            totalLabel + " 3,150.00" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral(" not printed:\n") + pages.join('\n')));

    // Cancels every listed line, service and stock alike. Each cancellation must succeed, and the
    // list ends empty.
    for (const PostedLine& l : listed("24000077"))
        QVERIFY2(Receivables::CancelCharge(m_db->conn(), *m_drugs, l, account(), "I", &error), qPrintable(error));
    QVERIFY(listed("24000077").isEmpty());
    pages = printed();
    // each cancellation is its own line, taking its charge off the bill
    missing = firstMissing(pages, { "-350.00", "-1,800.00", totalLabel + " 1,000.00" });
    QVERIFY2(missing.isEmpty(), qPrintable(missing + QStringLiteral(" not printed:\n") + pages.join('\n')));
}

void TestReceivableSaving::cancellationRefused_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("slip");
    QTest::addColumn<QString>("message");
    // NOPE was never posted, so it is not found on C1234K.
    QTest::newRow("never posted") << "NOPE" << "C1234K" << Receivables::NotFoundMessage;
    // CBC was posted, but on C1234K, so looking for it on C9999K also ends in NotFoundMessage.
    QTest::newRow("other slip") << "CBC" << "C9999K" << Receivables::NotFoundMessage;
    // ZERO is saved with 100 and then cancelled by a row inserted directly, so nothing is left to
    // cancel.
    QTest::newRow("already zero") << "ZERO" << "C1234K" << Receivables::NothingLeftMessage;
}

void TestReceivableSaving::cancellationRefused()
{
    QFETCH(QString, item);
    QFETCH(QString, slip);
    QFETCH(QString, message);
    QString drawn, error;
    QList<Line> lines = mixedLines();
    // An extra line with the code ZERO is added to mixedLines for the already-zero case.
    lines << Line{ "LB", "ZERO", "", "1", "100", "" };
    QVERIFY(Receivables::SaveReceivable(m_db->conn(), *m_drugs, lines, account(), "K", {}, false, &drawn, &error));
    // Writes a cancelling row of type C for ZERO on C1234K, the slip this save draws from the
    // seeded counter, without going through CancelCharge.
    testsupport::exec(m_db->conn(), "INSERT INTO STATION..tbNursePatientCharges (IdNum, HospNum, RefNum, RevenueID, ItemID, "
                         "Quantity, Amount, TransType, TransDate) VALUES ('24000077', '000123', 'C1234K', 'LB', "
                         "'ZERO', 1, 100, 'C', '2026-01-01 10:00:00')");
    // Taken after both writes, so the comparison below shows the refusal added no row.
    const int before = count("SELECT COUNT(*) FROM STATION..tbNursePatientCharges");
    // A hand-built posted line carrying only the slip, code, quantity and amount. The refusal must
    // come from what is stored under that slip and code.
    const PostedLine line{ "", slip, item, "1", "100", "" };
    QVERIFY(!Receivables::CancelCharge(m_db->conn(), *m_drugs, line, account(), "I", &error));
    QCOMPARE(error, message);
    QCOMPARE(count("SELECT COUNT(*) FROM STATION..tbNursePatientCharges"), before);
}

void TestReceivableSaving::twoConnectionsSavingAtOnceDrawDistinctSlips()
{
    // Thirty saves in all, fifteen on each connection, so the counter must end at 1234 + 30 =
    // 1264.
    const int perSide = 15;
    auto other = m_db->openAnother();
    std::mutex printedLock;
    // Written from both connections' callbacks, hence the mutex taken before each write.
    QMap<QString, int> printed;   // slip: the print rows it read
    const testsupport::ConcurrentSaves saves = testsupport::saveFromTwoConnections(
        m_db->conn(), *other, perSide, [&](db::Connection& conn, QString* slip, QString* error) {
            // Each side builds and attaches its own drug master to its own connection rather than
            // sharing the test's.
            components::DrugMaster drugs;   // each workstation its own
            drugs.attach(&conn);
            return Receivables::SaveReceivable(conn, drugs, mixedLines(), account(), "K", {}, true, slip, error,
                                               [&](const QString& s) {
                                                   // Counts every print row visible on this connection,
                                                   // not just this slip's. A count of exactly 4
                                                   // therefore shows no other slip's rows were visible
                                                   // during the print.
                                                   const int rows = testsupport::exec(conn, "SELECT COUNT(*) FROM "
                                                                                      "STATION..tbORChargePrint")
                                                                        .Value(0).toInt();
                                                   std::lock_guard<std::mutex> lock(printedLock);
                                                   printed[s] = rows;
                                               });
        });
    QVERIFY2(saves.Errors.isEmpty(), qPrintable(saves.Errors));
    const QSet<QString>& all = saves.Numbers;
    // Thirty distinct numbers: no slip was drawn twice across the connections.
    QCOMPARE(all.size(), 2 * perSide);
    QCOMPARE(counter(), 1234 + 2 * perSide);
    // each slip read its own four print rows and no other slip's
    QCOMPARE(printed.size(), 2 * perSide);
    // mixedLines gives four print rows, so every slip must have seen exactly its own four.
    for (const QString& s : all)
        QCOMPARE(printed.value(s), 4);
    QCOMPARE(count("SELECT COUNT(*) FROM STATION..tbORChargePrint"), 0);
}

void TestReceivableSaving::deletionPassword_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("accepted");
    // The check ignores case: Kelp7, KELP7 and kelp7 all pass.
    QTest::newRow("as set") << "Kelp7" << true;
    QTest::newRow("upper case") << "KELP7" << true;
    QTest::newRow("lower case") << "kelp7" << true;
    // Blanks are not trimmed, so a leading or trailing space is refused, as are the empty entry
    // and a near miss.
    QTest::newRow("leading blank") << " KELP7" << false;
    QTest::newRow("trailing blank") << "KELP7 " << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("other") << "KELP8" << false;
}

void TestReceivableSaving::deletionPassword()
{
    QFETCH(QString, entry);
    QFETCH(bool, accepted);
    hisdb::setDeletionPassword(m_db->conn(), "Kelp7");
    // The stored value must not contain the upper-cased password in plain text.
    QVERIFY(!m_db->scalar("SELECT DeletionPasswordHash FROM Velmora..tq_UnitSettings").toString().contains("KELP7"));
    QCOMPARE(DeletionPassword::Check(m_db->conn(), entry), accepted);
}

void TestReceivableSaving::deletionPasswordFromAPrintedHash()
{
    // the hospital stores the hash the program prints, as the README tells
    testsupport::exec(m_db->conn(), "UPDATE Velmora..tq_UnitSettings SET DeletionPasswordHash = ?",
                      { DeletionPassword::Hash("Kelp7") });
    QVERIFY(DeletionPassword::Check(m_db->conn(), "KELP7"));
    QVERIFY(!DeletionPassword::Check(m_db->conn(), "KELP8"));
}

void TestReceivableSaving::deletionPasswordUnsetRefusesAll()
{
    // init sets no password, so every entry, the empty one included, is refused.
    QVERIFY(!DeletionPassword::Check(m_db->conn(), ""));
    QVERIFY(!DeletionPassword::Check(m_db->conn(), "ANYTHING"));
}

void TestReceivableSaving::dietOrder()
{
    // The diet code starts empty, so the first Save is refused with InvalidDietMessage. The
    // extra-meal flag is false.
    DietPosting::Order order{ "24000077", "000123", "", QDateTime(QDate(2026, 3, 4), QTime(14, 5)), "low salt",
                              "Maria Reyes", false };
    QString error;
    QVERIFY(!DietPosting::Save(m_db->conn(), order, &error));
    QCOMPARE(error, DietPosting::InvalidDietMessage);

    order.DietCode = "LS";
    QVERIFY2(DietPosting::Save(m_db->conn(), order, &error), qPrintable(error));
    // The order time is stored as yyyy-MM-dd hh:mm:ss, and a false extra-meal flag is stored as
    // empty text.
    QCOMPARE(m_db->scalar("SELECT DietCode || '|' || OrderDate || '|' || Remarks || '|' || OrderedBy || '|' || "
                          "ExtraMeal FROM STATION..tbNurseDiet")
                 .toString(),
             QStringLiteral("LS|2026-03-04 14:05:00|low salt|Maria Reyes|"));

    order.HospitalNumber = "";   // refused by the station: nothing stays written
    QVERIFY(!DietPosting::Save(m_db->conn(), order, &error));
    QVERIFY(error.contains("hospital number"));
    // The earlier row stays, and the refused order adds none, so the count stays at 1.
    QCOMPARE(count("SELECT COUNT(*) FROM STATION..tbNurseDiet"), 1);
}

void TestReceivableSaving::servicePrice_data()
{
    QTest::addColumn<QString>("rateClass");
    QTest::addColumn<QString>("client");
    QTest::addColumn<double>("price");
    // The price is the item rate of the class letter, so class A takes RateA, 100. An unknown
    // class gives 0.
    QTest::newRow("class A") << "A" << "QVRH" << 100.0;
    // Blanks around the class are trimmed: " E " takes RateE, 500.
    QTest::newRow("class E, blanks around") << " E " << "QVRH" << 500.0;
    QTest::newRow("unknown class") << "Z" << "QVRH" << 0.0;
    // For client VRT the price is RateH, 80, whatever the class. Blanks around the client are
    // trimmed as well.
    QTest::newRow("VRT, class A") << "A" << "VRT" << 80.0;
    QTest::newRow("VRT, unknown class") << "Z" << " VRT " << 80.0;
}

void TestReceivableSaving::servicePrice()
{
    QFETCH(QString, rateClass);
    QFETCH(QString, client);
    QFETCH(double, price);
    components::CodeSearchOtherRevenue item;
    // Distinct rates per class let each data row show which rate was picked.
    item.RateA = 100, item.RateB = 200, item.RateC = 300, item.RateD = 400, item.RateE = 500, item.RateH = 80;
    QCOMPARE(Receivables::ServicePrice(item, rateClass, client), price);
}

QTEST_MAIN(TestReceivableSaving)
#include "tst_receivableSaving.moc"
