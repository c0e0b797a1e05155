// The charge window on the demo data, through the real start-up: a patient is
// opened on the workstation, "Post Charges" shows the charge window with the
// unit's departments; keys typed in the entry grid go through its editor, a
// package is poured in, and the admission's posted charges are listed; the lines
// are saved as one slip and a line of it is cancelled from the list. With
// TARQUEL_CHARGES_SCREENSHOTS set to a folder (run under xvfb-run), the screen
// is saved there as charges.png, charges-saved.png and charges-cancelled.png.
#include "DemoPatient.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/clsBuildPack.h"
#include "charges/frmCharge.h"
#include "common/GridEntry.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "treatment/record/HemoMain.h"
#include "shell/frmMain.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

using namespace testsupport;

class TestChargesScreenshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void demoPatientPostCharges();

};

void TestChargesScreenshot::demoPatientPostCharges()
{
    DemoRun run;
    QVERIFY(run.main);
    DemoRun& db = run;

    // An in-patient with charges posted by the unit.
    const QString admission = db.scalar("SELECT c.IdNum FROM Velmora..tbKidneyCharges c "
                                        "JOIN PATIENT_DATA..tbPatient p ON p.IdNum = c.IdNum "
                                        "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND c.TransType = 'D' "
                                        "ORDER BY c.IdNum LIMIT 1").toString();
    QVERIFY(!admission.isEmpty());
    frmFinal* f = openOnWorkstation(admission);
    QVERIFY(f);
    QVERIFY(f->PatientFound());

    QVERIFY(f->cmdNextPatient[5]->isEnabled());
    f->cmdNextPatient[5]->click();
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    frmCharge* w = ui::Forms::get<frmCharge>();
    QCOMPARE(w->windowTitle(), QStringLiteral("POST CHARGES"));
    QCOMPARE(w->lblDepartment[0]->text(), QStringLiteral("HM - HEMODIALYSIS"));
    // Every department of the legend is one the window accepts (labels 0 to 9).
    QVERIFY(w->lblDepartment[10]->text().isEmpty());
    QVERIFY(w->CheckDepartment(QStringLiteral("SM")) && w->CheckDepartment(QStringLiteral("TQ")));
    QVERIFY(w->lblDepartment[5]->text().startsWith(QStringLiteral("PK - ")));
    QCOMPARE(w->Patient().AdmissionNumber, admission);
    QVERIFY(!w->txtDoctor->text().isEmpty());

    // Typed keys go through the floating editor: upper-cased, then to the item code.
    QTest::keyClicks(w->txtEntry, QStringLiteral("hm"));
    QCOMPARE(w->txtEntry->text(), QStringLiteral("HM"));
    QTest::keyClick(w->txtEntry, Qt::Key_Return);
    QCOMPARE(w->mshflexEntry->Col(), 2);
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 1), QStringLiteral("HM"));
    QTest::keyClicks(w->txtEntry, QStringLiteral("hd01"));
    QTest::keyClick(w->txtEntry, Qt::Key_Return);
    QCOMPARE(w->mshflexEntry->Col(), 4);
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QStringLiteral("HD01"));

    // The look-up priced it at quantity 1. A stored package poured in after
    // it: its one package line, its contents listed under it.
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 3), QStringLiteral("HEMODIALYSIS TREATMENT, 4 HOURS"));
    const double dialysis = w->mshflexEntry->TextMatrix(1, 6).toDouble();
    QVERIFY(dialysis > 0);
    QVERIFY(Global::HemoMain->IsPackageCode(QStringLiteral("PKG-A")));
    const int first = w->mshflexEntry->Rows() - 1;
    BuildPack().LoadPackage(QStringLiteral("PKG-A"));
    w->StandPackage(first);
    w->Entry().Renumber();
    QCOMPARE(w->mshflexEntry->Rows(), 9);
    // The package counts at its package amount, not at its contents' prices.
    QCOMPARE(w->txtTotal->text(), QString::number(dialysis + 6500, 'f', 2));

    w->Command1[3]->click();
    QVERIFY(w->mshflexList->Rows() > 1);
    QVERIFY(saveScreenShot(run.main, "TARQUEL_CHARGES_SCREENSHOTS", QStringLiteral("charges.png")));

    // Save: one slip of the typed line and the package's one line (its contents
    // leave the stock with it), a fresh entry, the slip in the list.
    const int listed = w->mshflexList->Rows();
    QTest::keyClick(w->Command1[0], Qt::Key_Return);
    const QString slip = Global::CurrentSlipNumber;
    QVERIFY(slip.startsWith(QLatin1Char('C')));
    QCOMPARE(db.scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE RefNum = ? AND IdNum = ?",
                       { slip, admission }).toInt(), 2);
    QCOMPARE(db.scalar("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = ?", { slip }).toInt(), 4);
    QCOMPARE(w->mshflexEntry->Rows(), 2);
    QCOMPARE(w->txtTotal->text(), QStringLiteral("0.00"));
    w->Command1[3]->click();
    QCOMPARE(w->mshflexList->Rows(), listed + 2);
    int treatment = 0;
    for (int r = 1; r < w->mshflexList->Rows(); ++r)
        if (w->mshflexList->TextMatrix(r, 6) == slip && w->mshflexList->TextMatrix(r, 2) == QLatin1String("HD01"))
            treatment = r;
    QVERIFY(treatment > 0);
    w->mshflexList->setRow(treatment);
    int key = ui::vbKeyReturn;
    emit w->mshflexList->KeyDown(key, 0);   // the line chosen
    QVERIFY(saveScreenShot(run.main, "TARQUEL_CHARGES_SCREENSHOTS", QStringLiteral("charges-saved.png")));

    // Cancel the slip's treatment line: confirmed, written, gone from the list.
    {
        MessageScript msgs;
        msgs.expect(QStringLiteral("Are you sure you want to Cancel this Charge?"), ui::vbYes);
        w->cmdOption[1]->click();
        QVERIFY(msgs.allConsumed());
    }
    QCOMPARE(w->mshflexList->Rows(), listed + 1);
    QCOMPARE(db.scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE RefNum = ? AND TransType = 'C'", { slip })
                 .toInt(), 1);
    QVERIFY(saveScreenShot(run.main, "TARQUEL_CHARGES_SCREENSHOTS", QStringLiteral("charges-cancelled.png")));
}

QTEST_MAIN(TestChargesScreenshot)
#include "tst_chargesScreenshot.moc"
