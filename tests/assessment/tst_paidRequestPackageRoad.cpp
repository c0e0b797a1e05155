// tarquel-test: on-screen
// A package on the paid request, on the running program: a receipt that paid
// for a package is processed at the package's own amount, and the screen, the
// request, the bill and the printed slip all show that amount; a package
// charged to the account at another amount prints what was billed; a receipt
// holding a package more than once is said when it is opened, with what the
// clerk can do, and nothing is written.
#include "Keyboard.h"
#include "PageText.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/PaidRequests.h"
#include "assessment/frmOutpatient.h"
#include "hisdb/DemoCashReceipts.h"
#include "platform/components/CurrentUser.h"
#include "platform/db/Contract.h"
#include "platform/reports/ReportRenderer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include <QLocale>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

namespace {

const QString kReceipt = QStringLiteral("OR7790001");

// The demo out-patient of the usual receipt, with a receipt of his own that
// paid for the package `code` `quantity` times at `amount`.
QString addPackageReceipt(db::Connection& c, double quantity, double amount, const char* code = "PKG-A")
{
    db::Recordset rs = exec(c, "SELECT HospNum, IdNum FROM BILLING..tbCashCommunication WHERE RefNum = 'OR0250101'");
    const QString patient = rs.Text("IdNum");
    const db::contract::HospitalSide cashier;
    hisdb::addCashReceipt(c, kReceipt, QStringLiteral("DEMO, PATIENT"), rs.Value("HospNum"), patient,
                          QDateTime::currentDateTime(),
                          { { "PK", QString::fromLatin1(code), QStringLiteral("PACKAGE AS THE CASHIER NAMED IT"),
                              amount / quantity, quantity } });
    return patient;
}

QString printedText(const reports::Document& doc) { return printedPages(doc).join(QLatin1Char('\n')); }

} // namespace

class TestPaidRequestPackageRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void receiptOfAPackageShowsAndPrintsWhatIsStored_data();
    void receiptOfAPackageShowsAndPrintsWhatIsStored();
    void packageChargedAtAnotherAmountPrintsWhatIsBilled();
    void receiptOfAPackageThriceIsSaidWhenOpened();
};

void TestPaidRequestPackageRoad::receiptOfAPackageShowsAndPrintsWhatIsStored_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("stored");   // the master's amount
    QTest::addColumn<QString>("name");     // the master's name
    // the receipt says 5,000.00, under the cashier's own words
    QTest::newRow("package A of the price list") << "PKG-A" << "6500" << "HEMODIALYSIS PACKAGE A";
    QTest::newRow("package D made in the builder") << "PKG-D" << "7500" << "HEMODIALYSIS PACKAGE D";
}

// The receipt's figure is not the package's: the package's is processed,
// shown and printed.
void TestPaidRequestPackageRoad::receiptOfAPackageShowsAndPrintsWhatIsStored()
{
    QFETCH(QString, code);
    QFETCH(QString, stored);
    QFETCH(QString, name);
    QString patient;
    const QByteArray codeText = code.toLatin1();
    DemoRun run([&](db::Connection& c) { patient = addPackageReceipt(c, 1, 5000, codeText.constData()); });
    QVERIFY(run.main);
    PrinterStandIn printer;
    frmOutpatient* w = frmOutpatient::Open("C", patient, kReceipt, true);
    QVERIFY(waitUntil([w] { return keyTarget() == w->cmdSave; }));
    // the screen shows the package at the amount it is processed at
    QCOMPARE(w->grdTable->TextMatrix(1, 2), code);
    QCOMPARE(w->grdTable->TextMatrix(1, 3), name);
    QCOMPARE(w->grdTable->TextMatrix(1, 6), stored + QStringLiteral(".00"));

    MessageScript none;
    QVERIFY(QMetaObject::invokeMethod(w, "SaveAndPrint"));
    QVERIFY(none.allConsumed());
    QVERIFY(!ui::Forms::isLoaded<frmOutpatient>());
    QCOMPARE(run.rows("SELECT ItemID, Amount FROM Velmora..tbKidneyReceivableRequest WHERE RefNum = ?", { kReceipt }),
             QStringList{ code + QLatin1Char('|') + stored });
    QCOMPARE(printer.prints, 1);
    QVERIFY(printer.printed);
    const QString page = printedText(*printer.printed);
    const QString money = QLocale(QLocale::English).toString(stored.toDouble(), 'f', 2);
    QVERIFY2(page.contains(code + QLatin1Char(' ')) && page.contains(money) && page.contains(name),
             qPrintable(page));
    QVERIFY2(!page.contains(QStringLiteral("CASHIER NAMED")), qPrintable(page));
    QVERIFY2(!page.contains(QStringLiteral("5,000.00")), qPrintable(page));
}

// Charged to the account, a package line handed 100.00 is billed at the
// package's 6,500.00: the slip printed in the save says so too.
void TestPaidRequestPackageRoad::packageChargedAtAnotherAmountPrintsWhatIsBilled()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList in = cashInPatient(run);
    QVERIFY(!in.isEmpty());
    PaidRequests::Patient p;
    p.AdmissionNumber = in[0];
    p.HospitalNumber = run.scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { in[0] }).toString();
    p.Room = run.scalar("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { in[0] }).toString();
    const QString employee = Global::CurrentUser->EmployeeCode();
    QString number, slipError, error;
    PaidRequests::Refusal refusal;
    std::shared_ptr<const reports::Document> slip;
    const PaidRequests::SlipReader read = [&](const QString& n) {
        const QString e = Module1::OpenAndReadFormulaReport(
            Module1::ReportPath(QStringLiteral("ChargeSlip.rpt")), QStringLiteral("REPORTS"),
            { { QStringLiteral("TITLE"), QStringLiteral("CC. NO. ") + n }, { QStringLiteral("USERID"), employee } });
        if (e.isEmpty())
            slip = reports::renderReport(Module1::CurrentReport);
        return e;
    };
    QVERIFY2(PaidRequests::SaveAndPrint(Global::Session(), p,
                                        { { 1, "PK", "PKG-A", "HEMODIALYSIS PACKAGE A", "100.00", "1", "100.00" } },
                                        Global::SlipSuffix, Global::SectionCode, employee, read, &number, &slipError,
                                        &refusal, &error),
             qPrintable(error + refusal.Text));
    Module1::CurrentReport.reset();
    QVERIFY2(slipError.isEmpty(), qPrintable(slipError));
    QCOMPARE(run.rows("SELECT ItemID, Amount FROM STATION..tbNursePatientCharges WHERE RefNum = ?", { number }),
             QStringList{ "PKG-A|6500" });
    QVERIFY(slip);
    const QString page = printedText(*slip);
    QVERIFY2(page.contains(QStringLiteral("6,500.00")), qPrintable(page));
    QVERIFY2(!page.contains(QStringLiteral("100.00")), qPrintable(page));
}

// A package is charged once on a slip, and the receipt is the slip: the clerk
// is told on opening which line stops it and what to do; Save says it again
// and writes nothing.
void TestPaidRequestPackageRoad::receiptOfAPackageThriceIsSaidWhenOpened()
{
    QString patient;
    DemoRun run([&](db::Connection& c) { patient = addPackageReceipt(c, 3, 19500); });
    QVERIFY(run.main);
    const QString said = PaidRequests::ReceiptPackageMessage(1, kReceipt, QStringLiteral("PKG-A"), QStringLiteral("3"));
    QVERIFY(said.startsWith(QStringLiteral("Line 1 of the official receipt OR7790001 holds the package PKG-A at "
                                           "quantity 3")));
    QVERIFY(said.contains(QStringLiteral("Have the cashier cancel it")));
    MessageScript messages;
    messages.expect(said);
    frmOutpatient* w = frmOutpatient::Open("C", patient, kReceipt, true);
    QVERIFY(messages.allConsumed());
    QVERIFY(waitUntil([w] { return keyTarget() == w->cmdSave; }));
    messages.expect(said);
    typeKeys(QStringLiteral("<Enter>"));
    QVERIFY(messages.allConsumed());
    for (const auto& m : messages.seen())
        QVERIFY2(!m.text.contains(QStringLiteral("Error while processing")), qPrintable(m.text));
    QVERIFY(ui::Forms::isLoaded<frmOutpatient>());
    QCOMPARE(run.scalar("SELECT count(*) FROM Velmora..tbKidneyReceivableRequest WHERE RefNum = ?", { kReceipt })
                 .toInt(),
             0);
    QCOMPARE(run.scalar("SELECT count(*) FROM BILLING..tbBillCashUpdate WHERE RefNum = ?", { kReceipt }).toInt(), 0);
    MessageScript close;
    close.acceptAll(ui::vbYes);
    ui::Forms::unloadAll();
}

TARQUEL_ROAD_TEST_MAIN(TestPaidRequestPackageRoad)
#include "tst_paidRequestPackageRoad.moc"
