// tarquel-test: on-screen
// The windows of the nurse's workstation fit the screen of 1366 by 768 and show
// their texts whole, on the demo data: the workstation with every tab, the
// remarks, the department exam pickers, the request entries and their searches,
// the pharmacy and central-supply entries with their pick lists, the processing
// sheet, the discharge and room transfer, the diagnosis-code search, the
// statement of account and the nursing reports, the assessment with its own
// windows, and the charge window with its pick lists, package picker and
// package breakdown. Every window is opened the way a nurse opens it.
#include "DemoPatient.h"
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "assessment/frmAssessment.h"
#include "charges/frmCharge.h"
#include "charges/frmListPackage.h"
#include "charges/frmListPackageCharges.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "requests/ExamPicker.h"
#include "results/ResultsPages.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "requests/frmSearcher.h"
#include "requests/SupplyEntryForm.h"
#include "receivables/frmDischargeMenu.h"
#include "receivables/frmHBPS.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QLabel>
#include <QPrintDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testsupport;

class TestWindowsFitWorkstation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workstationAndItsWindows();
    void examPickersAndRequestEntries();
    void supplyEntriesAndTheirPickLists_data();
    void supplyEntriesAndTheirPickLists();
    void assessmentFromTheWorkstation();
    void chargeWindow();
    void packageBreakdown();
    void nursesRequestsOfTheirFullLength();

private:
    // An in-patient of the demo with posted charges, and the same open on the workstation.
    QString inPatient(DemoRun& run);
    frmFinal* openInPatient(DemoRun& run);
};

namespace {

int lineOf(ui::CheckList* list, const QString& text)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i).contains(text, Qt::CaseInsensitive))
            return i;
    return -1;
}

// The main window active again, as it is once a dialog has closed.
bool activate(QWidget* w)
{
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

void tick(ui::CheckList* list, int index)
{
    list->setFocus();
    list->setListIndex(index);
    list->setSelected(index, true);
}

} // namespace

QString TestWindowsFitWorkstation::inPatient(DemoRun& run)
{
    return run.scalar(QStringLiteral(
        "SELECT TOP 1 c.IdNum FROM Velmora..tbKidneyCharges c JOIN PATIENT_DATA..tbPatient p ON p.IdNum = c.IdNum "
        "JOIN PATIENT_DATA..tbpatient2 q ON q.Idnum = p.IdNum WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL "
        "AND q.OkeyPH = 1 AND q.OkeyCS = 1 ORDER BY c.IdNum")).toString();
}

frmFinal* TestWindowsFitWorkstation::openInPatient(DemoRun& run)
{
    frmFinal* f = openOnWorkstation(inPatient(run));
    if (f) {
        run.main->activateWindow();
        settle(100);
    }
    return f;
}

void TestWindowsFitWorkstation::workstationAndItsWindows()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    frmFinal* f = openInPatient(run);
    QVERIFY(f);
    walk.look(f);
    walk.look(run.main);

    // an x-ray exam ticked: its remarks
    {
        ModalScript modal;
        modal.then(walk.lookInto<frmRemarks>([](frmRemarks* r) { r->Command1->click(); }));
        tick(f->lstListXray, 0);
    }
    walk.look(f);
    // the request sent: the nurses' pending requests list it with the second it
    // was sent at and its sender's whole name
    QVERIFY(pressByKeys(f->cmdSave));
    settle(100);
    walk.look(f);
    // the function keys' windows: discharge and transfer, processing sheet,
    // diagnosis codes, statement of account
    f->tabSSTab1->setTab(frmFinal::TabRequests);
    QVERIFY(activate(run.main));
    f->cmdSave->setFocus();
    for (const char* key : { "<F8>", "<F9>", "<F10>", "<F11>" }) {
        const bool codes = QLatin1String(key) == QLatin1String("<F10>");
        ModalScript modal;
        modal.then(walk.lookInto([codes](QDialog*) {
            if (codes)
                typeKeys(QStringLiteral("RENAL"));
        }));
        QVERIFY(activate(run.main));
        typeKeys(QString::fromLatin1(key));
        QCOMPARE(modal.shown(), 1);
    }
    // a laboratory result viewed from the results tab (its printing declined)
    f->tabSSTab1->setTab(frmFinal::TabResults);
    f->tabSSTab2->setTab(ResultsPages::PageLab);
    settle(100);
    {
        ui::FlexGrid* lab = f->Results->mshflexLab;
        QVERIFY(lab->Rows() > 1);
        const QRect cell = lab->visualRect(lab->model()->index(0, 1));
        QTest::mouseClick(lab->viewport(), Qt::LeftButton, {}, cell.center());
        ModalScript modal;
        modal.then([](QDialog* d) {
            if (!qobject_cast<QPrintDialog*>(d))
                QTest::qFail("the print dialog was expected first", __FILE__, __LINE__);
            return int(QDialog::Rejected);
        });
        modal.then(walk.lookInto());
        f->Results->cmdLabView->click();
        QCOMPARE(modal.shown(), 2);
    }
    // the nursing reports of the activity tab
    f->tabSSTab1->setTab(frmFinal::TabActivity);
    for (int i = 0; i < f->lblReports.size(); ++i) {
        ModalScript modal;
        modal.then(walk.lookInto());
        f->lblReports_Click(i);
    }
    QVERIFY(walk.report({ QStringLiteral("frmFinal"), QStringLiteral("frmRemarks"), QStringLiteral("frmDischargeMenu"),
                          QStringLiteral("frmHBPS"), QStringLiteral("frmSearchICD"), QStringLiteral("frmReportviewer"),
                          QStringLiteral("frmLabResultViewer") }));
}

void TestWindowsFitWorkstation::examPickersAndRequestEntries()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    frmFinal* f = openInPatient(run);
    QVERIFY(f);

    // every department of "Other Departments": its picker, an exam ticked in it
    for (int i = 0; i < f->lstListOthers->ListCount(); ++i) {
        ModalScript modal;
        modal.then(walk.lookInto<ExamPicker>([&walk](ExamPicker* p) {
            ModalScript remarks;
            remarks.then(walk.lookInto<frmRemarks>([](frmRemarks* r) { r->Command1->click(); }));
            if (p->List->ListCount() > 0)
                tick(p->List, 0);
            walk.look(p);
            p->ExitButton->click();
        }));
        tick(f->lstListOthers, i);
    }
    // the request entries: laboratory and x-ray look names up in a pick list,
    // ultrasound in its own search
    for (QPushButton* more : { f->cmdLabMore, f->cmdXrayMore, f->cmdUltraMore }) {
        ModalScript modal;
        const bool ultrasound = more == f->cmdUltraMore;
        modal.then(walk.lookInto<frmRequest>([&walk, ultrasound](frmRequest* w) {
            ModalScript search;
            search.then(walk.lookInto([](QDialog* d) { d->reject(); }));
            w->txtEntry->setFocus();
            typeKeys(ultrasound ? QStringLiteral("KID<Enter>") : QStringLiteral("C<Enter>"));
            QCOMPARE(search.shown(), 1);
            walk.look(w);
            // the search closed on nothing: what was typed is dropped, or
            // closing would take it to the search again
            typeKeys(QStringLiteral("<Esc>"));
            w->cmdOption[1]->click();
        }));
        more->click();
        QCOMPARE(modal.shown(), 1);
    }
    QVERIFY(walk.report({ QStringLiteral("frmRemarks"), QStringLiteral("frmAudio"), QStringLiteral("frmHeart"),
                          QStringLiteral("frmNuclear"), QStringLiteral("frmPTFile"), QStringLiteral("frmRTfile"),
                          QStringLiteral("frmCTfile"), QStringLiteral("frmRequest"), QStringLiteral("frmSearcher") }));
}

void TestWindowsFitWorkstation::supplyEntriesAndTheirPickLists_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("freeLine");   // keys of a line typed after the picked one
    QTest::newRow("pharmacy") << "<F6>" << "frmPHEntry" << "PARA" << "";
    // the demo's longest medicine, beside the empty remarks
    QTest::newRow("pharmacy, a long description") << "<F6>" << "frmPHEntry" << "EPO" << "";
    // a free line ("00") of the 35 characters its description takes and the 30
    // of its remarks
    QTest::newRow("pharmacy, texts of their full length")
        << "<F6>" << "frmPHEntry" << ""
        << "00<Enter>HEPARIN SODIUM 5,000 IU/ML 5ML VIAL<Enter>";
    QTest::newRow("central supply") << "<F7>" << "frmCSREntry" << "SYR" << "";
}

void TestWindowsFitWorkstation::supplyEntriesAndTheirPickLists()
{
    QFETCH(QString, key);
    QFETCH(QString, window);
    QFETCH(QString, letters);
    QFETCH(QString, freeLine);
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    frmFinal* f = openInPatient(run);
    QVERIFY(f);
    QVERIFY(activate(run.main));
    f->cmdSave->setFocus();
    ModalScript modal;
    modal.then(walk.lookInto<SupplyEntryForm>([&](SupplyEntryForm* w) {
        ModalScript pick;
        pick.then(walk.lookInto([](QDialog* d) { typeKeys(QStringLiteral("<Enter>")); d->accept(); }));
        w->txtEntry->setFocus();
        if (freeLine.isEmpty()) {
            typeKeys(letters + QStringLiteral("<Enter>"));
            QCOMPARE(pick.shown(), 1);
        } else {
            typeKeys(freeLine);
            QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QStringLiteral("HEPARIN SODIUM 5,000 IU/ML 5ML VIAL"));
            // the rest of the line as the nurse completes it
            typeKeys(QStringLiteral("<Esc>"));
            w->mshflexEntry->setTextMatrix(1, 3, QStringLiteral("5000 IU"));
            w->mshflexEntry->setTextMatrix(1, 4, QStringLiteral("2"));
            w->mshflexEntry->setTextMatrix(1, 6, QStringLiteral("GIVE AT THE START OF DIALYSIS."));
            settle(100);
        }
        walk.look(w);
        w->cmdMedOption[1]->click();
    }));
    typeKeys(key);
    QCOMPARE(modal.shown(), 1);
    QVERIFY(walk.report({ window }));
}

void TestWindowsFitWorkstation::assessmentFromTheWorkstation()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    frmFinal* f = openInPatient(run);
    QVERIFY(f);
    ModalScript modal;
    modal.then(walk.lookInto<frmAssessment>([&walk](frmAssessment* w) {
        // the patient search on the name, then the doctor's pick list
        {
            ModalScript search;
            search.then(walk.lookInto([](QDialog* d) { d->reject(); }));
            w->cmdSearch->click();
        }
        {
            ModalScript doctors;
            doctors.then(walk.lookInto([](QDialog* d) { d->reject(); }));
            w->txtDoctor->setText(QStringLiteral("S"));
            w->cmdDoctor->click();
        }
        walk.look(w);
        w->cmdClose->click();
    }));
    f->cmdNextPatient[4]->click();
    QCOMPARE(modal.shown(), 1);
    QVERIFY(walk.report({ QStringLiteral("frmAssessment") }));
}

void TestWindowsFitWorkstation::chargeWindow()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    frmFinal* f = openInPatient(run);
    QVERIFY(f);
    f->cmdNextPatient[5]->click();
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    frmCharge* w = ui::Forms::get<frmCharge>();
    settle(100);
    walk.look(w);
    // the entry box stands on the first cell of the maximised window's grid
    {
        const QRect cell = w->mshflexEntry->visualRect(w->mshflexEntry->model()->index(0, 0));
        const QRect shown(w->mshflexEntry->viewport()->mapTo(w->txtEntry->parentWidget(), cell.topLeft()), cell.size());
        QVERIFY2(w->txtEntry->isVisible() && shown.contains(w->txtEntry->geometry().center()),
                 qPrintable(QStringLiteral("the entry box at %1,%2 is off its cell at %3,%4")
                                .arg(w->txtEntry->x()).arg(w->txtEntry->y()).arg(shown.x()).arg(shown.y())));
    }
    // a treatment by its code, a medicine by its name from the pick list
    w->mshflexEntry->setFocus();
    settle();
    {
        ModalScript pick;
        pick.then(walk.lookInto([](QDialog*) { typeKeys(QStringLiteral("<Down><Enter>")); }));
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>HY<Enter>HEP<Enter>"));
        QCOMPARE(pick.shown(), 1);
    }
    // a service of another department by the first letters of its name
    {
        ModalScript listing;
        listing.then(walk.lookInto([](QDialog* d) { d->reject(); }));
        w->mshflexEntry->setFocus();
        typeKeys(QStringLiteral("1<Enter><Enter>XR<Enter>C<Enter>"));
        QCOMPARE(listing.shown(), 1);
        // the listing closed on nothing: the letter typed is dropped, or the
        // next command would take it to the listing again
        typeKeys(QStringLiteral("<Esc>"));
    }
    // the doctor's pick list
    {
        ModalScript doctors;
        doctors.then(walk.lookInto([](QDialog* d) { d->reject(); }));
        w->txtDoctor->setText(QStringLiteral("S"));
        w->cmdDoctor->click();
    }
    // the admission packages
    {
        ModalScript packages;
        packages.then(walk.lookInto<frmListPackage>([&walk](frmListPackage* p) {
            p->mshflexPackage->setRow(1);
            p->mshflexPackage_Click();
            walk.look(p);
            p->cmdOption[0]->click();
        }));
        w->btnHemoPckge->click();
        QCOMPARE(packages.shown(), 1);
    }
    walk.look(w);
    // the posted charges listed
    w->Command1[3]->click();
    walk.look(w);
    walk.look(run.main);
    QVERIFY(walk.report({ QStringLiteral("frmCharge"), QStringLiteral("frmListPackage") }));
}

void TestWindowsFitWorkstation::packageBreakdown()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    const QString admission = run.scalar(QStringLiteral(
        "SELECT TOP 1 c.IdNum FROM Velmora..tbKidneyCharges c JOIN PATIENT_DATA..tbOutPatient o ON o.IdNum = c.IdNum "
        "WHERE c.RevenueID = 'PK' AND o.DcrDate IS NULL AND o.BillingDate IS NULL ORDER BY c.IdNum"))
                                .toString();
    QVERIFY(!admission.isEmpty());
    ui::Forms::get<frmSearchPatient>()->optPatientType[1]->click();
    frmFinal* f = openOnWorkstation(admission);
    QVERIFY(f);
    f->cmdNextPatient[5]->click();
    frmCharge* w = ui::Forms::get<frmCharge>();
    w->Command1[3]->click();
    int row = 0;
    for (int r = 1; r < w->mshflexList->Rows() && !row; ++r)
        if (w->mshflexList->TextMatrix(r, 1).trimmed() == QLatin1String("PK"))
            row = r;
    QVERIFY(row > 0);
    walk.look(w);
    ModalScript modal;
    modal.then(walk.lookInto());
    w->mshflexList->setRow(row);
    w->mshflexList->scrollTo(w->mshflexList->model()->index(row - 1, 0));
    const QRect cell = w->mshflexList->visualRect(w->mshflexList->model()->index(row - 1, 1));
    QTest::mouseClick(w->mshflexList->viewport(), Qt::RightButton, {}, cell.center());
    QCOMPARE(modal.shown(), 1);
    QVERIFY(walk.report({ QStringLiteral("frmCharge"), QStringLiteral("frmListPackageCharges") }));
}

// The nurse's lists with requests of the full length their columns hold: a
// medicine's description of the 35 characters the pharmacy entry takes, its
// sender's whole name, while the patient has nothing processed yet.
void TestWindowsFitWorkstation::nursesRequestsOfTheirFullLength()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    const QString admission = inPatient(run);
    exec(run.conn(), "UPDATE PASSWORD..tbPasswordMaster SET FirstName = 'MARIA CONCEPCION', "
                     "LastName = 'DELA CRUZ-VILLANUEVA' WHERE EMPLOYEEID = '1001'");
    exec(run.conn(), "DELETE FROM STATION..tbNurseLogBook WHERE IdNum = ?", { admission });
    for (const char* line : { "HEPARIN SODIUM 5,000 IU/ML 5ML VIAL", "EPOETIN ALFA 4,000 IU/0.4ML PREFILL",
                              "IRON SUCROSE 20MG/ML 5ML AMPULE IV" })
        exec(run.conn(),
             "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, PatientType, ItemID, Description, Quantity, "
             "RequestDate, RevenueID, RecordStatus, UserID) SELECT HospNum, IdNum, 'I', 'PH0001', ?, 10, "
             "'2026-12-13 10:40:15', 'PH', ' ', '1001' FROM PATIENT_DATA..tbPatient WHERE IdNum = ?",
             { QString::fromLatin1(line), admission });
    frmFinal* f = openInPatient(run);
    QVERIFY(f);
    f->tabSSTab1->setTab(frmFinal::TabActivity);
    settle(100);
    QVERIFY(f->mshflexProcessed[1]->Rows() > 3);
    walk.look(f);
    QVERIFY(walk.report({ QStringLiteral("frmFinal") }));
}

QTEST_MAIN(TestWindowsFitWorkstation)
#include "tst_windowsFitWorkstation.moc"
