// tarquel-test: on-screen
// The paid-request window on the running program, by keys: a receipt whose
// number is longer than the cashier's usual ones is shown whole and its lines
// are processed under that number, once; opened again on the same receipt it
// has nothing left to process.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/frmOutpatient.h"
#include "hisdb/DemoCashReceipts.h"
#include "platform/db/Contract.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestPaidRequestRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void longReceiptProcessedUnderItsWholeNumber_data();
    void longReceiptProcessedUnderItsWholeNumber();
};

void TestPaidRequestRoad::longReceiptProcessedUnderItsWholeNumber_data()
{
    QTest::addColumn<QString>("receipt");
    QTest::newRow("14 characters") << "OR202612130001";
    QTest::newRow("20 characters") << "OR-2026-12-13-000001";
}

void TestPaidRequestRoad::longReceiptProcessedUnderItsWholeNumber()
{
    QFETCH(QString, receipt);
    QString patient;
    // The cashier's receipt for the demo out-patient of the usual receipt.
    DemoRun run([&](db::Connection& c) {
        db::Recordset rs = exec(c, "SELECT HospNum, IdNum FROM BILLING..tbCashCommunication WHERE RefNum = 'OR0250101'");
        patient = rs.Text("IdNum");
        const db::contract::HospitalSide cashier;
        hisdb::addCashReceipt(c, receipt, QStringLiteral("DEMO, PATIENT"), rs.Value("HospNum"), patient,
                              QDateTime::currentDateTime(),
                              { { "TQ", "TQ01", "DIALYSIS CHAIR FEE", 500, 1 },
                                { "TQ", "TQ02", "NURSING CARE, DIALYSIS", 400, 2 } });
    });
    QVERIFY(run.main);
    QVERIFY(!patient.isEmpty());
    frmOutpatient* w = frmOutpatient::Open("C", patient, receipt, true);
    QVERIFY(waitUntil([w] { return keyTarget() == w->cmdSave; }));
    // the receipt whole, as wide as its box shows it
    QCOMPARE(w->txtORNum->text(), receipt);
    QVERIFY(w->txtORNum->fontMetrics().horizontalAdvance(receipt) < w->txtORNum->width() - 8);
    QCOMPARE(w->grdTable->TextMatrix(2, 2), QStringLiteral("TQ02"));

    // Return on the focused Save processes the receipt's lines, with no word
    MessageScript none;
    typeKeys(QStringLiteral("<Enter>"));
    QVERIFY(waitUntil([] { return !ui::Forms::isLoaded<frmOutpatient>(); }));
    QCOMPARE(run.rows("SELECT RefNum, RevenueID, ItemID FROM Velmora..tbKidneyReceivableRequest WHERE IdNum = ? "
                      "AND RefNum LIKE 'OR%' AND RefNum <> 'OR0250101' AND RefNum <> 'OR0250102' ORDER BY ItemID",
                      { patient }),
             (QStringList{ receipt + "|TQ|TQ01", receipt + "|TQ|TQ02" }));
    QCOMPARE(run.rows("SELECT RefNum, ItemID, Flag FROM BILLING..tbBillCashUpdate WHERE RefNum LIKE 'OR%' "
                      "AND RefNum NOT IN ('OR0250101', 'OR0250102', 'OR0250103') ORDER BY ItemID"),
             (QStringList{ receipt + "|TQ01|Y", receipt + "|TQ02|Y" }));

    // Opened again on the same receipt: its lines are processed, none loads again
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = frmOutpatient::Open("C", patient, receipt, true);
    QVERIFY(w->grdTable->isEnabled());
    QVERIFY(w->grdTable->TextMatrix(1, 2).isEmpty());
    MessageScript close;
    close.acceptAll(ui::vbYes);
    ui::Forms::unloadAll();
}

TARQUEL_ROAD_TEST_MAIN(TestPaidRequestRoad)
#include "tst_paidRequestRoad.moc"
