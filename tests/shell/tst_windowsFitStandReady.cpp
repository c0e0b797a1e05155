// tarquel-test: on-screen
// The windows that stand ready with nothing in the program to open them fit the
// screen of 1366 by 768 and show their texts whole, on the demo data: the
// package builder, the charge slip re-print and slip number windows, the
// request cancellation with its search, the nurse pending requests, the cash
// patients picker with the walk-in entry, the walk-in record update, the
// deletion password, the diet posting and the paid-request window. They are
// opened as a caller would open them, in the running program.
#include "DemoPatient.h"
#include "Keyboard.h"
#include "Session.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "assessment/frmCashPatients.h"
#include "assessment/frmOutpatient.h"
#include "assessment/frmWalkInUpdate.h"
#include "charges/frmBuild_Package.h"
#include "charges/frmChargeSlipVerification.h"
#include "charges/frmReprint.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmCancelList.h"
#include "receivables/frmCancellation.h"
#include "receivables/frmDeletePassword.h"
#include "receivables/frmPendingList.h"
#include "receivables/frmPostDiet.h"
#include "shell/frmMain.h"
#include "workstation/frmFinal.h"
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace testsupport;

// Each slot opens its window through a menu action, the window's own Open or Ask function, or a
// dialog built here and run with ui::ShowModal, and passes only if walk.report returns true for
// the names given.
class TestWindowsFitStandReady : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void packageBuilder();
    void chargeSlipWindows();
    void requestCancellation();
    void pendingRequests();
    void cashPatientsAndWalkIns();
    void deletionPasswordAndDiet();
    void paidRequest();
};

void TestWindowsFitStandReady::packageBuilder()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    ModalScript modal;
    // The step is typed as QDialog and cast, so it relies on the first dialog the menu shows being
    // the package builder.
    modal.then(walk.lookInto<QDialog>([&walk](QDialog* d) {
        // the package codes' pick list of the edit tab
        auto* w = static_cast<frmBuild_Package*>(d);
        w->SSTab1->setCurrentIndex(1);
        ModalScript codes;
        codes.then(walk.lookInto([](QDialog* p) { p->reject(); }));
        // Button 4 of the edit tab opens the codes' pick list, handled by a nested script of its
        // own and rejected after the look.
        w->cmdEditPack[4]->click();
        QCOMPARE(codes.shown(), 1);
        // Hiding the builder ends its modal run, so the menu trigger returns and the report can be
        // made.
        d->hide();
    }));
    run.main->mnuBuildPack->trigger();
    QVERIFY(walk.report({ QStringLiteral("frmBuild_Package") }));
}

void TestWindowsFitStandReady::chargeSlipWindows()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    // An admission with kidney charges, so the number typed into the re-print window is one with
    // charges on file.
    const QString admission = run.scalar(QStringLiteral(
        "SELECT TOP 1 IdNum FROM Velmora..tbKidneyCharges ORDER BY IdNum")).toString();
    // The re-print window is not modal and is looked at directly; only the slip number window
    // after it goes through the script.
    frmReprint::Open();
    frmReprint* w = ui::Forms::get<frmReprint>();
    w->txtIDNum->setFocus();
    typeKeys(admission + QStringLiteral("<Enter>"));
    walk.look(w);
    ModalScript modal;
    modal.then(walk.lookInto([](QDialog* d) { d->reject(); }));
    frmChargeSlipVerification::Open();
    QVERIFY(walk.report({ QStringLiteral("frmReprint"), QStringLiteral("frmChargeSlipVerification") }));
}

void TestWindowsFitStandReady::requestCancellation()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    const QString lastName = run.scalar(QStringLiteral(
        "SELECT TOP 1 m.LastName FROM Velmora..tbKidneyCharges c JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum "
        "WHERE c.PatientType = 'I' AND ISNULL(c.RequestNum, '') <> '' ORDER BY c.ChargeID DESC")).toString();
    ModalScript modal;
    modal.then(walk.lookInto<frmCancelList>([&](frmCancelList* list) {
        list->txtSearch->setFocus();
        // lastName.left(4) keeps at most four letters, so a name of three letters or fewer is
        // typed whole.
        typeKeys(lastName.left(4) + QStringLiteral("<Enter>"));
        walk.look(list);
        list->cmdSelect->click();
    }));
    // The cancel list comes up first, inside this call, and the script's step picks from it; the
    // cancellation window it leads to is then loaded and looked at directly.
    frmCancellation::OpenRequestCancellation();
    QVERIFY(ui::Forms::isLoaded<frmCancellation>());
    walk.look(ui::Forms::get<frmCancellation>());
    QVERIFY(walk.report({ QStringLiteral("frmCancelList"), QStringLiteral("frmCancellation") }));
}

void TestWindowsFitStandReady::pendingRequests()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    // Built here with the main window as parent and run through ui::ShowModal; Search is called by
    // hand so the list is filled before the look, and reject ends the modal run.
    frmPendingList list(run.main);
    ModalScript modal;
    modal.then(walk.lookInto<frmPendingList>([&walk](frmPendingList* w) {
        w->Search();
        walk.look(w);
        w->reject();
    }));
    ui::ShowModal(&list);
    QVERIFY(walk.report({ QStringLiteral("frmPendingList") }));
}

void TestWindowsFitStandReady::cashPatientsAndWalkIns()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    {
        // Each dialog lives in its own block, so it and its script end before the next one is
        // made.
        frmCashPatients picker(run.main);
        ModalScript modal;
        modal.then(walk.lookInto<frmCashPatients>([&walk](frmCashPatients* w) {
            w->txtSearch->setFocus();
            typeKeys(QStringLiteral("D<Enter>"));
            walk.look(w);
            ModalScript entry;
            entry.then(walk.lookInto([](QDialog* d) { d->reject(); }));
            // Add brings up the walk-in entry, which the nested script rejects after the look.
            w->cmdAdd->click();
            // an out-patient's registration by a number that is not one: its
            // picker (an in-patient's admission has none)
            {
                ModalScript picker;
                picker.then(walk.lookInto([](QDialog* d) { d->reject(); }));
                w->cmbPatientType->setCurrentIndex(1);
                w->txtSearch->setFocus();
                // The search box still holds the D typed above; it is cleared so the search reads
                // 0 and not D0.
                w->txtSearch->clear();
                typeKeys(QStringLiteral("0<Enter>"));
                QCOMPARE(picker.shown(), 1);
            }
            w->reject();
        }));
        ui::ShowModal(&picker);
    }
    {
        frmWalkInUpdate update(run.main);
        ModalScript modal;
        modal.then(walk.lookInto<frmWalkInUpdate>([&walk](frmWalkInUpdate* w) {
            w->txtSearch->setFocus();
            typeKeys(QStringLiteral("D<Enter>"));
            walk.look(w);
            w->reject();
        }));
        ui::ShowModal(&update);
    }
    QVERIFY(walk.report({ QStringLiteral("frmCashPatients"), QStringLiteral("frmWalkIn"),
                          QStringLiteral("frmRegisteredOPD"), QStringLiteral("frmWalkInUpdate") }));
}

void TestWindowsFitStandReady::deletionPasswordAndDiet()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    const QString admission = run.scalar(QStringLiteral(
        "SELECT TOP 1 c.IdNum FROM Velmora..tbKidneyCharges c JOIN PATIENT_DATA..tbPatient p ON p.IdNum = c.IdNum "
        "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL ORDER BY c.IdNum")).toString();
    // The workstation is opened first on an open admission with kidney charges, so the two dialogs
    // below run over it.
    QVERIFY(openOnWorkstation(admission));
    {
        // Each dialog gets its own script in its own block, so the reject step of one cannot be
        // taken by the other.
        ModalScript modal;
        modal.then(walk.lookInto([](QDialog* d) { d->reject(); }));
        frmDeletePassword::Ask(1, run.main);
    }
    {
        ModalScript modal;
        modal.then(walk.lookInto([](QDialog* d) { d->reject(); }));
        frmPostDiet::Open(run.main);
    }
    QVERIFY(walk.report({ QStringLiteral("frmDeletePassword"), QStringLiteral("frmPostDiet") }));
}

void TestWindowsFitStandReady::paidRequest()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    const QString cashPatient =
        run.scalar(QStringLiteral("SELECT IdNum FROM BILLING..tbCashCommunication WHERE RefNum = 'OR0250101'")).toString();
    frmOutpatient* w = frmOutpatient::Open(QStringLiteral("C"), cashPatient, QStringLiteral("OR0250101"), true);
    walk.look(w);
    // The main window is looked at again with the paid-request window open in it.
    walk.look(run.main);
    QVERIFY(walk.report({ QStringLiteral("frmOutpatient") }));
}

QTEST_MAIN(TestWindowsFitStandReady)
#include "tst_windowsFitStandReady.moc"
