// tarquel-test: on-screen
// The windows of the main window's menus and toolbar fit the screen of 1366 by
// 768 and show their texts whole, on the demo data: the log-in, the main window
// and its patient list, the result list and the treatment sheet of both modes,
// the period reports, the census, the assessment status, the patient's ledger,
// the discharge notices, the rights settings, the about window and the
// receivable entry with its own windows. Every window is opened the way a user
// opens it; what does not fit is reported by window and control.
#include "Keyboard.h"
#include "Session.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "assessment/frmAssessStatus.h"
#include "platform/components/LoginDialog.h"
#include "platform/components/SettingsPasswordDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmARPatients.h"
#include "receivables/frmClearPatient.h"
#include "receivables/frmDischargeNotice.h"
#include "receivables/frmListReceivable.h"
#include "receivables/frmReceivable.h"
#include "shell/Global.h"
#include "shell/frmAbout.h"
#include "shell/frmCensus.h"
#include "shell/frmLedger.h"
#include "shell/frmMain.h"
#include "shell/frmReport.h"
#include "shell/frmReportRange.h"
#include "shell/frmReportviewer.h"
#include "shell/frmUserRights.h"
#include "treatment/sheet/frmHemoResultEntry.h"
#include "treatment/sheet/frmHemoSheet.h"
#include "workstation/frmSearchPatient.h"
#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidgetItem>

using namespace testsupport;

// Each slot builds its own session, opens its windows the way the menus, toolbar or patient list
// would, lets a FitWalk look at them, and passes only if walk.report returns true for the list of
// window names it is given.
class TestWindowsFitMain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void logIn();
    void mainWindowAndPatientList();
    void resultListAndSheet_data();
    void resultListAndSheet();
    void reportWindows_data();
    void reportWindows();
    void censusAndItsReport();
    void assessmentStatus();
    void patientsLedger();
    void dischargeNotices();
    void rightsSettings();
    void aboutWindow();
    void receivableEntry();
};

namespace {

// The last child window of a kind opened in the main window's area.
template <class W> W* lastChild(frmMain* main)
{
    // Every sub-window is visited in creation order and each match overwrites found, so the last
    // one created wins; with no match the result stays null.
    W* found = nullptr;
    for (QMdiSubWindow* sub : main->MDIArea->subWindowList(QMdiArea::CreationOrder))
        if (auto* w = qobject_cast<W*>(sub->widget()))
            found = w;
    return found;
}

} // namespace

void TestWindowsFitMain::logIn()
{
    // Log-in happens before any demo session exists, so this slot makes its own test database,
    // switches Qt's standard paths into test mode and points Global::DataFolder at the database's
    // folder before frmMain::Start runs.
    TestDb db(true);
    QStandardPaths::setTestModeEnabled(true);
    Global::DataFolder = db.dir();
    FitWalk walk;
    {
        ModalScript modal;
        modal.then(walk.lookInto<components::LoginDialog>([&walk](components::LoginDialog* d) {
            // the database section, opened
            d->cmdDatabase->click();
            walk.look(d);
            // The second click of the same button comes after the look, so the opened section is
            // measured before logging in.
            d->cmdDatabase->click();
            // Qualified with the namespace, since inside this member an unqualified logIn names
            // the slot itself; the helper returns a callable that is applied to the dialog.
            testsupport::logIn(QStringLiteral("1001"), QStringLiteral("nurse123"))(d);
        }));
        // The scripts live in this block, so they end once Start has returned and before the forms
        // are unloaded.
        MessageScript messages;
        QVERIFY(frmMain::Start());
    }
    // No DemoRun owns this session, so the forms Start loaded and the session itself are released
    // here by hand before the report.
    ui::Forms::unloadAll();
    Global::ReleaseSession();
    QVERIFY(walk.report({ QStringLiteral("frmLogin") }));
}

void TestWindowsFitMain::mainWindowAndPatientList()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    // The binding refers to fit's own members, so run, walk and messages live as long as fit, to
    // the end of the slot.
    auto& [run, walk, messages] = fit;
    walk.look(run.main);
    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    walk.look(list);
    // the out-patients, then the previous registrations of a last name
    list->optPatientType[1]->click();
    settle(100);
    walk.look(list);
    list->chkPrevious->click();
    list->txtSearch[0]->setFocus();
    typeKeys(QStringLiteral("M<Enter>"));
    settle(100);
    // At least one match is required, so the last look measures a filled list and not an empty
    // one.
    QVERIFY(list->ListView1->ListItemCount() > 0);
    walk.look(list);
    QVERIFY(walk.report({ QStringLiteral("frmMain"), QStringLiteral("frmSearchPatient") }));
}

void TestWindowsFitMain::resultListAndSheet_data()
{
    QTest::addColumn<bool>("entry");
    QTest::addColumn<bool>("longTexts");
    QTest::newRow("result entry") << true << false;
    QTest::newRow("result inquiry") << false << false;
    // names of the 30 characters their boxes hold, exams of the 45 a catalogue
    // line shows, an encoder's whole name
    QTest::newRow("result entry, texts of their full length") << true << true;
}

void TestWindowsFitMain::resultListAndSheet()
{
    QFETCH(bool, entry);
    QFETCH(bool, longTexts);
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    if (longTexts) {
        // Only patients whose number appears in the logbook get the long names; rtrim lets a
        // logbook number with trailing spaces still match tbMaster.
        exec(run.conn(), "UPDATE PATIENT_DATA..tbMaster SET LastName = 'DELA CRUZ-VILLANUEVA SANTIAGOS', "
                         "FirstName = 'MARIA CONCEPCION ESPERANZA JRS', MiddleName = 'BUENAVENTURA-MAGSAYSAY ROSALES' "
                         "WHERE HospNum IN (SELECT rtrim(HospNum) FROM Velmora..tbvelmoraLogbook)");
        exec(run.conn(), "UPDATE Velmora..tbvelmoraLogbook SET ExamName = "
                         "'HEMODIALYSIS PACKAGE WITH HEPARIN AND ERYTHRO'");
    }
    ModalScript modal;
    modal.then(walk.lookInto<frmHemoResultEntry>([&walk](frmHemoResultEntry* list) {
        list->MSHKidneyPatient->setFocus();
        list->MSHKidneyPatient->setRow(1);
        // The click handler is called after setRow, so the window reacts as it would to a click on
        // the first patient before the look.
        list->MSHKidneyPatient_Click();
        walk.look(list);
        list->MSHFlexKidneyList->setRow(1);
        // With row 1 of the kidney list chosen, cmdExit[1] leads on to the sheet; the untyped
        // second step of the script looks at that next window.
        list->cmdExit[1]->click();
    }));
    modal.then(walk.lookInto());
    (entry ? run.main->mnuResultEntry : run.main->mnuResultInquiry)->trigger();
    QVERIFY(walk.report({ QStringLiteral("frmHemoResultEntry"), QStringLiteral("frmHemoSheet") }));
}

void TestWindowsFitMain::reportWindows_data()
{
    QTest::addColumn<QString>("menu");
    QTest::newRow("audit") << "mnuReportAudit";
    QTest::newRow("monthly") << "mnuReportMonthly";
    QTest::newRow("daily transactions") << "mnuReportDailyTrans";
    QTest::newRow("adjustments") << "mnuReportAdjustment";
}

void TestWindowsFitMain::reportWindows()
{
    QFETCH(QString, menu);
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    // The data column holds the object name of a QAction under the main window, found by findChild
    // and triggered like a menu click.
    run.main->findChild<QAction*>(menu)->trigger();
    QVERIFY(ui::Forms::isLoaded<frmReportRange>());
    frmReportRange* range = ui::Forms::get<frmReportRange>();
    walk.look(range);
    ModalScript modal;
    modal.then(walk.lookInto());
    range->cmdView->click();
    QVERIFY(walk.report({ QStringLiteral("frmReportRange"), QStringLiteral("frmReportviewer") }));
}

void TestWindowsFitMain::censusAndItsReport()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    // The census is opened from the menu twice, once for each of its two options, so both kinds of
    // report are measured.
    for (int kind : { 0, 1 }) {
        run.main->mnuCensus->trigger();
        frmCensus* census = ui::Forms::get<frmCensus>();
        walk.look(census);
        census->optCensus[kind]->click();
        census->cmdView->click();
        settle(100);
        // The report is not modal but a child window of the area; lastChild takes the newest one,
        // which is the report this round opened.
        frmReport* report = lastChild<frmReport>(run.main);
        QVERIFY(report);
        walk.look(report);
        walk.look(run.main);
    }
    QVERIFY(walk.report({ QStringLiteral("frmCensus"), QStringLiteral("frmReport") }));
}

void TestWindowsFitMain::assessmentStatus()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    ModalScript modal;
    modal.then(walk.lookInto<frmAssessStatus>([&walk](frmAssessStatus* w) {
        w->txtEntry->setFocus();
        // F and Enter run a search in the entry box, so the grid has lines before the first look.
        typeKeys(QStringLiteral("F<Enter>"));
        walk.look(w);
        w->chkShowPrevious->click();
        walk.look(w);
        // the list reached by Tab chooses its first line
        w->grdTable->setFocus(Qt::TabFocusReason);
        // With the first line chosen, Print opens the report viewer that the script's second step
        // looks at.
        w->cmdPrint->click();
    }));
    modal.then(walk.lookInto());
    run.main->mnuReportStatus->trigger();
    QVERIFY(walk.report({ QStringLiteral("frmAssessStatus"), QStringLiteral("frmReportviewer") }));
}

void TestWindowsFitMain::patientsLedger()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    list->ListView1->setFocus();
    list->ListView1->setCurrentItem(list->ListView1->ListItem(1));
    // Choosing item 1 and calling the click handler by hand is what enables the ledger menu, which
    // the next check requires before it is triggered.
    list->ListView1_Click();
    QVERIFY(run.main->mnuMLedger->isEnabled());
    run.main->mnuMLedger->trigger();
    frmLedger* ledger = ui::Forms::get<frmLedger>();
    walk.look(ledger);
    ModalScript modal;
    modal.then(walk.lookInto());
    ledger->cmdView->click();
    QVERIFY(walk.report({ QStringLiteral("frmLedger"), QStringLiteral("frmReportviewer") }));
}

void TestWindowsFitMain::dischargeNotices()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    ModalScript modal;
    // Item 1 of the request list is chosen and selected, which leads to the clearance window the
    // second step looks at.
    modal.then(walk.lookInto<frmDischargeNotice>([](frmDischargeNotice* list) {
        list->lvwRequest->setFocus();
        list->lvwRequest->setCurrentItem(list->lvwRequest->ListItem(1));
        list->cmdSelect->click();
    }));
    modal.then(walk.lookInto());
    run.main->mnuDischargeNotice->trigger();
    QVERIFY(walk.report({ QStringLiteral("frmDischargeNotice"), QStringLiteral("frmClearPatient") }));
}

void TestWindowsFitMain::rightsSettings()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    ModalScript modal;
    modal.then(walk.lookInto<components::SettingsPasswordDialog>([](components::SettingsPasswordDialog* d) {
        d->txtSupervisorID->setFocus();
        // Tab moves from the supervisor ID to the password box, so one typed string fills both.
        typeKeys(QStringLiteral("9001<Tab>super123"));
        d->cmdOK->click();
    }));
    modal.then(walk.lookInto<frmUserRights>([&walk](frmUserRights* w) {
        w->txtEmployeeID->setFocus();
        typeKeys(QStringLiteral("1001"));
        w->cmdSearch->click();
        walk.look(w);
        w->grdUsers->setRow(1);
        // The double-click handler is called by hand on row 1, and the second look measures the
        // window as it stands after it.
        w->grdUsers_DblClick();
        walk.look(w);
        w->cmdClose->click();
    }));
    run.main->mnuSettings->trigger();
    QVERIFY(walk.report({ QStringLiteral("frmSettingsPassword"), QStringLiteral("frmUserRights") }));
}

void TestWindowsFitMain::aboutWindow()
{
    // A plain DemoRun with a separate FitWalk: the about window is not run through a modal script,
    // so it is checked visible, looked at and closed directly.
    DemoRun run;
    QVERIFY(run.main);
    FitWalk walk;
    run.main->mnuAbout->trigger();
    frmAbout* about = ui::Forms::get<frmAbout>();
    QVERIFY(about->isVisible());
    walk.look(about);
    about->close();
    QVERIFY(walk.report({ QStringLiteral("frmAbout") }));
}

void TestWindowsFitMain::receivableEntry()
{
    DemoFitWalk fit;
    QVERIFY(fit.run.main);
    auto& [run, walk, messages] = fit;
    // Open admissions are those with no DcrDate and no BillingDate, the same test the insert below
    // uses, so each open account of this name gets the charge.
    const QString lastName = run.scalar(QStringLiteral(
        "SELECT TOP 1 m.LastName FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
        "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL ORDER BY m.LastName")).toString();
    QVERIFY(!lastName.isEmpty());
    // a late charge on each account of that name, for the list of charges
    exec(run.conn(),
         QStringLiteral(
             "INSERT INTO STATION..tbNursePatientCharges (PatientType, IdNum, HospNum, RefNum, RevenueID, ItemID, "
             "Quantity, Amount, UserID, TransType, TransDate) "
             "SELECT 'I', p.IdNum, p.HospNum, 'C7001K', 'HM', 'HD01', 1, 3500, '1001', 'D', ? "
             "FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
             "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND m.LastName = ?"),
         { QDateTime::currentDateTime().addDays(-1), lastName });
    ModalScript modal;
    modal.then(walk.lookInto<frmReceivable>([&](frmReceivable* w) {
        w->optType[1]->click();
        // the charges of no patient yet: the box that says so
        w->cmdListCharges->click();
        // messages has recorded every box since the slot began, so a count of one means this click
        // raised exactly one and nothing before it did.
        QCOMPARE(messages.seen().size(), 1);
        w->txtSname->setFocus();
        // Typing the name with Enter brings up the patient picker, which is taken by the script's
        // next step; the later cmdListCharges brings up the list of charges, taken by the last
        // step.
        typeKeys(lastName + QStringLiteral("<Enter>"));
        walk.look(w);
        {
            // a department by its first letter: the revenue codes' picker
            ModalScript departments;
            // A script of its own for the revenue codes' picker, so the outer script's steps are
            // not used up by it.
            departments.then(walk.lookInto([](QDialog* d) { d->reject(); }));
            w->grdTable->setFocus();
            typeKeys(QStringLiteral("H<Enter>"));
            QCOMPARE(departments.shown(), 1);
            // the picker closed on nothing: the letter typed is dropped, or the
            // next command would take it to the picker again
            typeKeys(QStringLiteral("<Esc>"));
        }
        w->cmdListCharges->click();
        w->cmdClose->click();
    }));
    modal.then(walk.lookInto<frmARPatients>([](frmARPatients* s) {
        s->grdTable->setFocus();
        s->grdTable->setRow(1);
        s->cmdSelect->click();
    }));
    modal.then(walk.lookInto<frmListReceivable>([](frmListReceivable* l) {
        // measured on the account's own charges
        QVERIFY(l->grdCharges->Rows() > 1);
    }));
    // The receivable entry is reached through toolbar button 4, as a user would reach it.
    run.main->ToolbarButton(4)->trigger();
    QVERIFY(walk.report({ QStringLiteral("frmReceivable"), QStringLiteral("frmARPatients"),
                          QStringLiteral("frmListReceivable"), QStringLiteral("frmSearch") }));
}

QTEST_MAIN(TestWindowsFitMain)
#include "tst_windowsFitMain.moc"
