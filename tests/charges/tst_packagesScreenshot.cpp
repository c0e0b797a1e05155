// The package and slip windows through the real program on the demo data: the
// admission package picker over the charge window (its lines counted in the
// total), the breakdown of a posted package, the package builder from the
// main window's menu, the slip re-print and the slip number window. With
// TARQUEL_PACKAGES_SCREENSHOTS set to a folder (run under xvfb-run), each is
// saved there as an image.
#include "DemoPatient.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmBuild_Package.h"
#include "charges/frmChargeSlipVerification.h"
#include "charges/frmCharge.h"
#include "charges/frmListPackage.h"
#include "charges/frmListPackageCharges.h"
#include "charges/frmReprint.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "workstation/frmFinal.h"
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace testsupport;

// Each slot starts its own DemoRun, so no slot depends on windows or rows left by another.
class TestPackagesScreenshot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pickerOverTheChargeWindow();
    void breakdownOfAPostedPackage();
    void builderFromTheMenu();
    void reprintAndSlipNumber();

private:
    // Shown before the shot so the window is laid out; saveScreenShot is given the folder
    // variable's name and is expected to succeed whether or not that variable is set.
    static void shoot(QWidget* w, const QString& name)
    {
        w->show();
        QVERIFY(saveScreenShot(w, "TARQUEL_PACKAGES_SCREENSHOTS", name));
    }
};

void TestPackagesScreenshot::pickerOverTheChargeWindow()
{
    DemoRun run;
    QVERIFY(run.main);
    // The first admission by IdNum that is neither discharged nor billed and has a charge of
    // TransType 'D'; LIMIT 1 with ORDER BY makes every run pick the same patient.
    const QString admission = run.scalar("SELECT c.IdNum FROM Velmora..tbKidneyCharges c "
                                         "JOIN PATIENT_DATA..tbPatient p ON p.IdNum = c.IdNum "
                                         "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND c.TransType = 'D' "
                                         "ORDER BY c.IdNum LIMIT 1").toString();
    frmFinal* f = openOnWorkstation(admission);
    QVERIFY(f);
    // This workstation button is expected to open the charge window, which is then taken from the
    // loaded forms.
    f->cmdNextPatient[5]->click();
    frmCharge* w = ui::Forms::get<frmCharge>();

    // The handler runs on the next modal dialog: it selects row 1 and clicks it as a user would,
    // takes the shot, presses cmdOption[1], and returns the dialog's result as the modal's
    // outcome.
    ModalScript modal;
    modal.then([](QDialog* d) {
        auto* p = qobject_cast<frmListPackage*>(d);
        p->mshflexPackage->setRow(1);
        p->mshflexPackage_Click();
        shoot(p, QStringLiteral("package-picker.png"));
        p->cmdOption[1]->click();
        return p->result();
    });
    // The package button opens the picker modally; shown() counts the dialogs the script handled,
    // and exactly one is expected.
    w->btnHemoPckge->click();
    QCOMPARE(modal.shown(), 1);
    // the first admission kit: seven of its nine items are ticked
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QStringLiteral("SP110"));
    QCOMPARE(w->mshflexEntry->TextMatrix(7, 2), QStringLiteral("TQ02"));
    QCOMPARE(w->txtTotal->text(), QStringLiteral("4070.00"));
    // After the copy, the cursor is expected on the grid's last row, in column 1.
    QCOMPARE(w->mshflexEntry->Row(), w->mshflexEntry->Rows() - 1);
    QCOMPARE(w->mshflexEntry->Col(), 1);

    // A package posted to the patient before: the right button on its line in
    // the list of posted charges breaks it down; the left button does not.
    db::Connection& c = *Global::DbConnection;
    // The patient's HospNum is read so the two inserted rows belong to the admission being
    // charged.
    const QString hosp = run.scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { admission }).toString();
    // A package line under revenue PK with slip C77K, and below it one content row that shares the
    // slip and the package code, so the breakdown has HD01 to list.
    testsupport::exec(c, "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, RevenueID, "
              "UserID, Description, PatientType, TransType, StationID, RefNum) VALUES "
              "(?, ?, 'PKG-H', 5000, 1, '2026-01-05 09:00:00', 'PK', '1001', 'HMO DIALYSIS PACKAGE', 'I', 'D', 'TQ', "
              "'C77K')", { hosp, admission });
    testsupport::exec(c, "INSERT INTO Velmora..tbKidneyPackageContent (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, "
              "RevenueID, RefNum, PackageCode, Description) VALUES (?, ?, 'HD01', 3500, 1, '2026-01-05 09:00:00', "
              "'HM', 'C77K', 'PKG-H', 'HEMODIALYSIS TREATMENT, 4 HOURS')", { hosp, admission });
    // After this click the list of posted charges must hold the new line, because the scan below
    // looks for it.
    w->Command1[3]->click();
    int packageRow = 0;
    // Column 6 holds the slip number; the last row that carries C77K is kept.
    for (int r = 1; r < w->mshflexList->Rows(); ++r)
        if (w->mshflexList->TextMatrix(r, 6) == QLatin1String("C77K"))
            packageRow = r;
    QVERIFY(packageRow > 0);
    w->mshflexList->setRow(packageRow);
    // The model is indexed with packageRow - 1, one less than the grid row, to reach the cell of
    // the package line at column 1.
    const QRect cell = w->mshflexList->visualRect(w->mshflexList->model()->index(packageRow - 1, 1));
    ModalScript breakdown;
    QString shown;
    breakdown.then([&](QDialog* d) {
        auto* b = qobject_cast<frmListPackageCharges*>(d);
        shown = b->lblExam->text() + "|" + b->txtRefNum->text() + "|" + b->grdExams->TextMatrix(1, 1);
        return int(QDialog::Rejected);
    });
    // A left click on the line must not open the breakdown.
    QTest::mouseClick(w->mshflexList->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(breakdown.shown(), 0);
    // The line is selected again before the right click, so the breakdown reads this line.
    w->mshflexList->setRow(packageRow);
    QTest::mouseClick(w->mshflexList->viewport(), Qt::RightButton, {}, cell.center());
    QCOMPARE(breakdown.shown(), 1);
    // Expected: code, "- " and description as the title, the slip in its box, and HD01 as the
    // first content row.
    QCOMPARE(shown, QStringLiteral("PKG-H- HMO DIALYSIS PACKAGE|C77K|HD01"));
}

void TestPackagesScreenshot::breakdownOfAPostedPackage()
{
    DemoRun run;
    QVERIFY(run.main);
    // The IdNum and slip of the first package charge by ChargeID, taken from the same row by the
    // same ordering.
    const QString idNum = run.scalar("SELECT IdNum FROM Velmora..tbKidneyCharges WHERE RevenueID = 'PK' "
                                     "ORDER BY ChargeID LIMIT 1").toString();
    const QString slip = run.scalar("SELECT RefNum FROM Velmora..tbKidneyCharges WHERE RevenueID = 'PK' "
                                    "ORDER BY ChargeID LIMIT 1").toString();
    // The hand-built line marks itself as a package by revenue PK, so the program's package
    // revenue must be PK.
    QCOMPARE(Global::HemoPackageId, QStringLiteral("PK"));
    // the charge window's list of posted charges, as it lists a package line
    ui::FlexGrid list;
    list.setCols(10);
    list.setRows(2);
    list.setTextMatrix(1, 1, "PK");
    list.setTextMatrix(1, 2, "PKG-A");
    list.setTextMatrix(1, 3, "HEMODIALYSIS PACKAGE A");
    list.setTextMatrix(1, 6, slip);
    list.setRow(1);
    ModalScript modal;
    int items = 0;
    modal.then([&](QDialog* d) {
        auto* b = qobject_cast<frmListPackageCharges*>(d);
        items = b->grdExams->Rows() - 1;
        shoot(b, QStringLiteral("package-breakdown.png"));
        return int(QDialog::Rejected);
    });
    // True when the breakdown opened; the handler counted its rows without the header, and the
    // demo package has five items.
    QVERIFY(frmListPackageCharges::OpenForLine(list, 2, idNum, run.main));
    QCOMPARE(items, 5);
}

void TestPackagesScreenshot::builderFromTheMenu()
{
    DemoRun run;
    QVERIFY(run.main);
    ModalScript modal;
    QStringList mnemonics;
    // Mnemonic clashes are collected on the first tab and again after the package is loaded on the
    // second, so a clash on either tab fails the test.
    modal.then([&](QDialog* d) {
        auto* b = qobject_cast<frmBuild_Package*>(d);
        b->show();
        mnemonics = sharedMnemonics(b);
        b->SSTab1->setCurrentIndex(1);
        QTest::keyClicks(b->txtEditPack, "pkg-a");
        QTest::keyClick(b->txtEditPack, Qt::Key_Return);
        shoot(b, QStringLiteral("package-builder.png"));
        mnemonics += sharedMnemonics(b);
        return int(QDialog::Rejected);
    });
    run.main->mnuBuildPack->trigger();
    QCOMPARE(modal.shown(), 1);
    // Any clash fails the test, and the clashes found are printed joined by "; ".
    QVERIFY2(mnemonics.isEmpty(), qPrintable(mnemonics.join("; ")));
}

void TestPackagesScreenshot::reprintAndSlipNumber()
{
    DemoRun run;
    QVERIFY(run.main);
    // Any patient who has a unit charge; the earliest ChargeID is used.
    const QString admission = run.scalar("SELECT c.IdNum FROM Velmora..tbKidneyCharges c "
                                         "JOIN PATIENT_DATA..tbPatient p ON p.IdNum = c.IdNum "
                                         "ORDER BY c.ChargeID LIMIT 1").toString();
    // The reprint window opens without a modal loop, so it is driven directly; Return on the typed
    // IdNum must fill the grid with at least one row.
    frmReprint::Open();
    frmReprint* r = ui::Forms::get<frmReprint>();
    QVERIFY(sharedMnemonics(r).isEmpty());
    QTest::keyClicks(r->txtIDNum, admission);
    QTest::keyClick(r->txtIDNum, Qt::Key_Return);
    QVERIFY(r->grdTable->Rows() > 1);
    // The shot is taken of the main window rather than of the reprint form alone.
    QVERIFY(saveScreenShot(run.main, "TARQUEL_PACKAGES_SCREENSHOTS", QStringLiteral("slip-reprint.png")));

    ModalScript modal;
    modal.then([](QDialog* d) {
        auto* s = qobject_cast<frmChargeSlipVerification*>(d);
        shoot(s, QStringLiteral("slip-number.png"));
        return int(QDialog::Rejected);
    });
    // The slip number window is modal; its handler takes the shot and rejects it, so nothing is
    // saved.
    frmChargeSlipVerification::Open();
    QCOMPARE(modal.shown(), 1);
}

QTEST_MAIN(TestPackagesScreenshot)
#include "tst_packagesScreenshot.moc"
