// The workstation window: loading, the patient header, tabs, keys, account
// checks and closing.
#include "Session.h"
#include "TestSupport.h"
#include "WorkstationFixture.h"
#include "WorkstationOpening.h"
#include "common/CurrentPatient.h"
#include "common/ExamCatalogueLine.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/ProcRegistry.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "requests/ExamPicker.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "shell/Module1.h"
#include "shell/frmReportviewer.h"
#include "shell/frmSearch.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/ICDCodeSearch.h"
#include "platform/reports/ReportViewer.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include "treatment/record/HemoMain.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTextCursor>
#include <QTextEdit>
#include <QCheckBox>

using namespace testsupport;
using Kind = PatientTypes::Kind;

namespace {

// A department's exam picker, left at once by its Exit.
int leavePicker(QDialog* d)
{
    // Any dialog other than an ExamPicker is rejected without being touched. For the picker, Exit
    // is clicked and whatever result Exit set is passed back to the modal runner.
    auto* p = qobject_cast<ExamPicker*>(d);
    if (!p)
        return QDialog::Rejected;
    p->ExitButton->click();
    return p->result();
}

// Everything a load fills: the header boxes and the workstation's copies.
QMap<QString, QString> snapshot(frmFinal* f)
{
    QMap<QString, QString> s;
    // Only text boxes whose object name starts with "txt" are taken, each keyed by that name. The
    // workstation's copies follow under their own names. The bill total goes through
    // QString::number, so 1500.0 is stored as "1500".
    for (ui::TextBox* t : f->findChildren<ui::TextBox*>())
        if (t->objectName().startsWith("txt"))
            s.insert(t->objectName(), t->text());
    s.insert("AttendingDoctorCode", f->Copies.AttendingDoctorCode.toString());
    s.insert("RateClass", f->Copies.RateClass);
    s.insert("PatientAddress", f->Copies.PatientAddress);
    s.insert("PatientAdmissionDate", f->Copies.PatientAdmissionDate);
    s.insert("PatientDischargeDate", f->Copies.PatientDischargeDate);
    s.insert("PatientRoom", f->Copies.PatientRoom);
    s.insert("AccountCompany", f->Copies.AccountCompany);
    s.insert("HospitalBillTotal", QString::number(f->Copies.HospitalBillTotal));
    s.insert("PatientAccountNumber", f->PatientAccountNumber);
    s.insert("AdmissionTime", f->AdmissionTimeText());
    s.insert("DischargeTime", f->DischargeTimeText());
    return s;
}


// A click on a line's check box, as the nurse ticks it: one Click of the list.
void tickByMouse(ui::CheckList* l, int index)
{
    // The window must be on screen for the viewport to have geometry. Scrolling the line into view
    // keeps the centre of its check rectangle inside the viewport, so the click reaches the line's
    // box.
    l->window()->show();
    l->scrollToItem(l->item(index));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->checkRect(index).center());
}

// Returns the first line whose text ends with the given suffix, or -1 when none does; e.g. "CT"
// finds the CT Scan line of the other-departments list.
int indexOfLine(const ui::CheckList* l, const QString& endsWith)
{
    for (int i = 0; i < l->ListCount(); ++i)
        if (l->List(i).endsWith(endsWith))
            return i;
    return -1;
}

} // namespace

// Every case opens the workstation through open(). init restores nurse 1001's rights first, and
// cleanup unloads both forms, so each case starts from a newly loaded frmFinal.
class TestFrmFinal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void loadingOrder();
    void header_data();
    void header();
    void copies_data();
    void copies();
    void noValueSurvivesTheNextPatient_data();
    void noValueSurvivesTheNextPatient();
    void patientNotFound_data();
    void patientNotFound();
    void patientIsCurrentBeforeTheTabs();
    void resultsTabNeedsTheRight();
    void tabsReload();
    void functionKeyF5ReloadsTheSamePatient();
    void outPatientAccountIsHisVisit_data();
    void outPatientAccountIsHisVisit();
    void otherDepartmentRefusals();
    void outPatientOrdersACommonExam_data();
    void outPatientOrdersACommonExam();
    void searchButtons_data();
    void searchButtons();
    void summaryNumbersOnlyItsLines();
    void statementOfAccount();
    void statementOfTheSecondPatient();
    void diagnosisCodeSearch();
    void clinicalTextIsAppendedInItsFont();
    void exitAnsweredNo();
    void keyboard_data();
    void keyboard();
    void noSharedMnemonicsOnAnyTab();
    void exitShowsThePatientListReset();
    void unsavedEntriesAreKeptByDefault_data();
    void unsavedEntriesAreKeptByDefault();

private:
    frmFinal* open(const QString& admission, const QString& hospital, Kind kind, bool tick = true);
    void closeWorkstation();
    // m_db owns the seeded database. m_session is declared after it, so it is destroyed first and
    // never outlives the database it was built on.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

void TestFrmFinal::initTestCase()
{
    // The database is created and seeded before the session is made on it.
    m_db = std::make_unique<TestDb>();
    fixture::seedWorkstation(m_db->conn());
    m_session = std::make_unique<Session>(*m_db);
}

void TestFrmFinal::init()
{
    // resultsTabNeedsTheRight and searchButtons rewrite these rights, so they are put back before
    // every case.
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|3|10' WHERE EmployeeID = '1001'");
}

void TestFrmFinal::cleanup()
{
    // Both the workstation and the patient list are unloaded, so no case sees a window left by the
    // one before.
    ui::Forms::unload<frmFinal>();
    ui::Forms::unload<frmSearchPatient>();
}

frmFinal* TestFrmFinal::open(const QString& admission, const QString& hospital, Kind kind, bool tick)
{
    return fixture::openWorkstation(admission, hospital, kind, tick);
}

void TestFrmFinal::loadingOrder()
{
    // Cleared first, so the check below proves that opening the window sets it again.
    CurrentPatient::ReloadXrayResults = false;
    // tick false leaves Timer1 running, so the state before the header load can be checked.
    frmFinal* f = open("5001", "H1", Kind::InPatient, false);
    // before the first tick: numbers copied, bill read, timer armed, flags set
    QCOMPARE(f->txtId->text(), QStringLiteral("5001"));
    QCOMPARE(f->txtPno->text(), QStringLiteral("H1"));
    // Until the header is loaded the name box holds a single space, not an empty string.
    QCOMPARE(f->txtPatient->text(), QStringLiteral(" "));
    QCOMPARE(f->Copies.HospitalBillTotal, 1500.0);
    QVERIFY(f->Timer1->isActive());
    QCOMPARE(f->Timer1->interval(), 1);
    QVERIFY(CurrentPatient::ReloadXrayResults && CurrentPatient::ReloadClinicalSummary && f->ReloadCTResults
            && f->ReloadPTResults && CurrentPatient::ReloadPulmoResults);
    QVERIFY(!f->fraCommonExams->isEnabled());   // nothing may be ordered before the header
    // the one-shot tick loads the header and stops the timer
    QTRY_VERIFY(!f->Timer1->isActive());
    QCOMPARE(f->txtPatient->text(), QStringLiteral("Dela Cruz ,Juan Santos"));
    QVERIFY(f->fraCommonExams->isEnabled());
    QVERIFY(f->cmdSave->isEnabled());
    QVERIFY(f->cmdNextPatient[5]->isEnabled()); // the actions answer once the patient is known
    QCOMPARE(f->tabSSTab2->Tab(), 0);
}

void TestFrmFinal::header_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("hospital");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");

    // Each row is named after the box it checks. All in-patient rows open 5001 for H1.
    auto in = [](const char* box, const QString& v) {
        QTest::addRow("in-patient %s", box) << "5001" << "H1" << int(Kind::InPatient) << box << v;
    };
    in("txtPatient", "Dela Cruz ,Juan Santos");
    in("txtDoctor1", "Ramon T. Villanueva");
    in("txtDoctor2", "Carmela A. Santiago");
    // An in-patient's missing third doctor shows a single space, while the out-patient rows below
    // expect an empty string.
    in("txtDoctor3", " ");
    in("txtId", "5001");
    in("txtPno", "H1");
    in("txtDateAdmitted", "01/10/2026");
    in("txtRoom", "301");
    in("txtDob", "02/03/1950");
    in("txtSex", "M");
    in("txtStatus", "Married");
    in("txtAge", "75");
    in("txtBT", "O+");
    in("txtDiagnosis", "End stage renal disease");
    in("txtBp", " ");
    in("txtAdiet", "Renal diet");
    in("txtADMDiagnosis", "End stage renal disease");
    in("txtChiefComplaints", "Dyspnoea");
    in("txtImpression", "Fluid overload");
    in("txtMannerOfAdmission", "Wheelchair");

    auto out = [](const char* box, const QString& v) {
        QTest::addRow("out-patient %s", box) << "7001B" << "H3" << int(Kind::OutPatient) << box << v;
    };
    out("txtPatient", "Reyes ,Ana Lim");
    out("txtDoctor1", "Arturo Mendoza");
    out("txtDoctor2", "Ramon T. Villanueva");
    out("txtDoctor3", "");
    out("txtId", "7001B");
    out("txtRoom", "OPD");
    out("txtDateAdmitted", "01/14/2026");
    out("txtDob", "11/30/1975");
    out("txtStatus", "Single");
    // The visit row's stored age of 50 is shown.
    out("txtAge", "50");   // at the visit
    out("txtBT", "");
    out("txtDiagnosis", " ");
    out("txtAdiet", "");
    out("txtBp", "140/90");
    out("txtATemp", "36.8");
    out("txtAWt", "61");
    out("txtChiefComplaints", "Scheduled hemodialysis");
    out("txtMannerOfAdmission", "Ambulatory");
    out("txtImpression", "");

    // a missing patient master: the admission is found, its account number stays
    QTest::addRow("no master: name") << "5009" << "H6" << int(Kind::InPatient) << "txtPatient" << " , ";
    // With no master row the name is blank but the admission still supplies its room.
    QTest::addRow("no master: room") << "5009" << "H6" << int(Kind::InPatient) << "txtRoom" << "205";
}

void TestFrmFinal::header()
{
    QFETCH(QString, admission);
    QFETCH(QString, hospital);
    QFETCH(int, kind);
    QFETCH(QString, box);
    QFETCH(QString, value);
    frmFinal* f = open(admission, hospital, Kind(kind));
    // The box is looked up by its object name, which is the data's box column; a misspelt name
    // fails at the QVERIFY rather than comparing against nothing.
    auto* t = f->findChild<ui::TextBox*>(box);
    QVERIFY(t);
    QCOMPARE(t->text(), value);
}

void TestFrmFinal::copies_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("hospital");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    auto in = [](const char* n, const QString& v) {
        QTest::addRow("in-patient %s", n) << "5001" << "H1" << int(Kind::InPatient) << n << v;
    };
    in("AttendingDoctorCode", "D1");
    in("RateClass", "C");
    in("PatientAddress", "12 Mabini St, San Roque, Velmora, Riverside");
    in("PatientAdmissionDate", "01/10/2026");
    in("PatientDischargeDate", "");
    in("PatientRoom", "301");
    in("AccountCompany", "ACME Corp");
    // 1000 + 500 from the daily bill; the 2000 doctor's fee is not part of this total.
    in("HospitalBillTotal", "1500");
    in("PatientAccountNumber", "H1");
    in("AdmissionTime", "08:30AM");
    in("DischargeTime", "");
    auto out = [](const char* n, const QString& v) {
        QTest::addRow("out-patient %s", n) << "7001B" << "H3" << int(Kind::OutPatient) << n << v;
    };
    out("AttendingDoctorCode", "D3");
    // The out-patient visit has no room, and its rate class comes out as "A".
    out("RateClass", "A");
    out("PatientAddress", "8 Rizal Ave, Poblacion, Velmora, Riverside");
    out("PatientAdmissionDate", "01/14/2026");
    out("PatientDischargeDate", "");
    out("PatientRoom", "OPD");
    out("AccountCompany", "Riverside Mills");
    out("HospitalBillTotal", "300");
    out("PatientAccountNumber", "H3");
    out("AdmissionTime", "07:45AM");
    // 5009's master is missing, yet the account number still comes from the admission's own
    // AccountNum, H6.
    QTest::addRow("no master keeps the admission's account")
        << "5009" << "H6" << int(Kind::InPatient) << "PatientAccountNumber" << "H6";
    QTest::addRow("a discharged admission's dates")
        << "5002" << "H1" << int(Kind::InPatient) << "PatientDischargeDate" << "06/05/2025";
    // 5002's DcrDate of 14:15 is shown in twelve-hour form as 02:15PM.
    QTest::addRow("a discharged admission's discharge time")
        << "5002" << "H1" << int(Kind::InPatient) << "DischargeTime" << "02:15PM";
}

void TestFrmFinal::copies()
{
    QFETCH(QString, admission);
    QFETCH(QString, hospital);
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, value);
    frmFinal* f = open(admission, hospital, Kind(kind));
    QCOMPARE(snapshot(f).value(name), value);
}

void TestFrmFinal::noValueSurvivesTheNextPatient_data()
{
    QTest::addColumn<QString>("firstAdmission");
    QTest::addColumn<QString>("firstHospital");
    QTest::addColumn<int>("firstKind");
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("hospital");
    QTest::addColumn<int>("kind");
    QTest::newRow("in-patient, then out-patient") << "5001" << "H1" << int(Kind::InPatient) << "7001B" << "H3"
                                                  << int(Kind::OutPatient);
    QTest::newRow("out-patient, then in-patient") << "7001B" << "H3" << int(Kind::OutPatient) << "5003" << "H2"
                                                  << int(Kind::InPatient);
    QTest::newRow("billed in-patient, then one without a bill")
        << "5001" << "H1" << int(Kind::InPatient) << "5003" << "H2" << int(Kind::InPatient);
    QTest::newRow("discharged, then current") << "5002" << "H1" << int(Kind::InPatient) << "5001" << "H1"
                                              << int(Kind::InPatient);
}

void TestFrmFinal::noValueSurvivesTheNextPatient()
{
    QFETCH(QString, firstAdmission);
    QFETCH(QString, firstHospital);
    QFETCH(int, firstKind);
    QFETCH(QString, admission);
    QFETCH(QString, hospital);
    QFETCH(int, kind);
    // Held for the whole case, so message boxes raised by any of the three loads are answered by
    // the script.
    MessageScript msgs;
    // The second patient is first loaded alone, then the other patient is loaded, then the second
    // patient again. Every value from the lone load must reappear unchanged. The first != alone
    // check keeps a row from passing only because both patients look the same.
    const QMap<QString, QString> alone = snapshot(open(admission, hospital, Kind(kind)));
    const QMap<QString, QString> first = snapshot(open(firstAdmission, firstHospital, Kind(firstKind)));
    QVERIFY(first != alone);
    const QMap<QString, QString> after = snapshot(open(admission, hospital, Kind(kind)));
    for (auto it = alone.cbegin(); it != alone.cend(); ++it)
        QCOMPARE(after.value(it.key()), it.value());
}

void TestFrmFinal::patientNotFound_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("hospital");
    QTest::addColumn<int>("kind");
    QTest::newRow("in-patient") << "5999" << "H1" << int(Kind::InPatient);
    QTest::newRow("out-patient") << "7999B" << "H3" << int(Kind::OutPatient);
    // 7001B exists but belongs to H3, so asking for it under H4 must fail like an unknown number.
    QTest::newRow("out-patient of another hospital number") << "7001B" << "H4" << int(Kind::OutPatient);
}

void TestFrmFinal::patientNotFound()
{
    QFETCH(QString, admission);
    QFETCH(QString, hospital);
    QFETCH(int, kind);
    // A real patient is loaded first, so the blanks checked afterwards prove the failed load
    // cleared what was there.
    open("5001", "H1", Kind::InPatient);
    MessageScript msgs;
    msgs.expect("could not be found");
    frmFinal* f = open(admission, hospital, Kind(kind));
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().first().icon(), int(ui::vbExclamation));
    QCOMPARE(f->txtPatient->text(), QStringLiteral(" "));
    QCOMPARE(f->txtRoom->text(), QStringLiteral(" "));
    QCOMPARE(f->Copies.RateClass, QString());
    QCOMPARE(f->Copies.AccountCompany, QString());
    QCOMPARE(f->Copies.HospitalBillTotal, 0.0);
    QVERIFY(!f->fraCommonExams->isEnabled());
    QVERIFY(!f->cmdSave->isEnabled());
    // Every one of the action buttons 1 through 6 must be disabled after a failed load.
    for (int i = 1; i <= 6; ++i)
        QVERIFY(!f->cmdNextPatient[i]->isEnabled());
}

// The tabs loaded with the window read the patient component: it must already
// hold the new patient, not the one opened before.
void TestFrmFinal::patientIsCurrentBeforeTheTabs()
{
    open("5001", "H1", Kind::InPatient);
    QCOMPARE(Global::PatientSearch->Admission.IDNumber, QStringLiteral("5001"));
    // Opened without the tick: the patient component must already hold the new admission before
    // the header load runs.
    open("5003", "H2", Kind::InPatient, false);
    QCOMPARE(Global::PatientSearch->Admission.IDNumber, QStringLiteral("5003"));
    open("7001B", "H3", Kind::OutPatient, false);
    // An out-patient is kept in the out-patient class of the component, not in Admission.
    QCOMPARE(Global::PatientSearch->PatientClass.clsOutPatient.IDNumber, QStringLiteral("7001B"));
}

void TestFrmFinal::resultsTabNeedsTheRight()
{
    // Right 10 is taken away, so opening the results tab must be refused.
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|3' WHERE EmployeeID = '1001'");
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    {
        MessageScript msgs;
        msgs.expect("Sorry you don't have access right to View Results!");
        f->tabSSTab1->setTab(frmFinal::TabResults);
        QVERIFY(msgs.allConsumed());
        QCOMPARE(msgs.seen().size(), 1);
        QCOMPARE(msgs.seen().first().title, QStringLiteral("Message"));
        QCOMPARE(msgs.seen().first().icon(), int(ui::vbInformation));
        // The refusal sends the tab back to requests, and the X-ray reload flag stays set because
        // nothing was loaded.
        QCOMPARE(f->tabSSTab1->Tab(), int(frmFinal::TabRequests));
        QVERIFY(CurrentPatient::ReloadXrayResults);
    }
    // Right 10 on its own is enough.
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|10' WHERE EmployeeID = '1001'");
    MessageScript none;
    // Cleared, so the "XR" checked below must have been set by opening the tab.
    CurrentPatient::RadiologySection.clear();
    f->tabSSTab1->setTab(frmFinal::TabResults);
    QCOMPARE(f->tabSSTab1->Tab(), int(frmFinal::TabResults));
    QVERIFY(!CurrentPatient::ReloadXrayResults);
    QCOMPARE(CurrentPatient::RadiologySection, QStringLiteral("XR"));
}

void TestFrmFinal::tabsReload()
{
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    QVERIFY(CurrentPatient::ReloadClinicalSummary);
    f->tabSSTab1->setTab(frmFinal::TabClinicalSummary);
    QVERIFY(!CurrentPatient::ReloadClinicalSummary);
    f->tabSSTab1->setTab(frmFinal::TabSummaryOfMedicines);
    // the admission's medicines, cancelled requests left out, numbered
    QCOMPARE(f->flxSummary->Rows(), 3);
    QCOMPARE(f->flxSummary->TextMatrix(1, 3), QStringLiteral("EPOETIN ALFA 4000 IU"));
    QCOMPARE(f->flxSummary->TextMatrix(1, 0), QStringLiteral(" 1"));
    QCOMPARE(f->flxSummary->TextMatrix(2, 0), QStringLiteral(" 2"));
    // a saved summary wins over the medicines
    testsupport::exec(m_db->conn(), "INSERT INTO Velmora..tbhemosummarymeds (IdNum, DateOrdered, DrugName, Dosage, Freq, "
                         "DrugDate, RowNum) VALUES ('5001','01/10/2026','EPOETIN','4000 IU','weekly','01/10/2026',' 1')");
    // Switching away and back makes the tab load again and pick up the inserted summary.
    f->tabSSTab1->setTab(frmFinal::TabRequests);
    f->tabSSTab1->setTab(frmFinal::TabSummaryOfMedicines);
    QCOMPARE(f->flxSummary->Rows(), 2);
    QCOMPARE(f->flxSummary->TextMatrix(1, 3), QStringLiteral("EPOETIN"));
    // Deleted at once, so later cases see no saved summary.
    testsupport::exec(m_db->conn(), "DELETE FROM Velmora..tbhemosummarymeds");
    QVERIFY(f->cmdSaveVitalSign->isEnabled());
    // The vital-sign save is enabled only for the in-patient.
    QVERIFY(!open("7001B", "H3", Kind::OutPatient)->cmdSaveVitalSign->isEnabled());
}

void TestFrmFinal::functionKeyF5ReloadsTheSamePatient()
{
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    QVERIFY(!f->Timer1->isActive());
    // The status box is changed and another row chosen, so F5 must reload 5001 from the database,
    // not from the current selection, bringing "Married" back.
    f->txtStatus->setText("changed");
    CurrentPatient::SelectedAdmissionNumber = QStringLiteral("5003");   // another row chosen meanwhile
    f->show();
    // The key goes to a child box; the window still has to handle F5.
    QTest::keyClick(f->txtStatus, Qt::Key_F5);   // the window sees keys meant for its controls
    QVERIFY(f->Timer1->isActive());
    QTRY_VERIFY(!f->Timer1->isActive());
    QCOMPARE(f->txtId->text(), QStringLiteral("5001"));
    QCOMPARE(f->txtStatus->text(), QStringLiteral("Married"));
    // F9 opens the discharge order over the same patient and reloads nothing
    ModalScript modal;
    QString shown;
    // Records which dialog opened and rejects it, so nothing of the discharge order is saved.
    modal.then([&shown](QDialog* d) {
        shown = d->objectName();
        return int(QDialog::Rejected);
    });
    int k = ui::vbKeyF9;
    f->Form_KeyDown(k, 0);
    QCOMPARE(shown, QStringLiteral("frmHBPS"));
    // The timer staying stopped shows that F9 started no header load.
    QVERIFY(!f->Timer1->isActive());
}

void TestFrmFinal::outPatientAccountIsHisVisit_data()
{
    QTest::addColumn<QString>("loadedBefore");
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("hospital");
    QTest::addColumn<bool>("closed");
    // 5003 is closed while the visit 7001B is open; in the second row 5001 is open while the visit
    // 7003B is closed.
    QTest::newRow("open visit after a closed admission") << "5003" << "7001B" << "H3" << false;
    QTest::newRow("closed visit after an open admission") << "5001" << "7003B" << "H5" << true;
}

void TestFrmFinal::outPatientAccountIsHisVisit()
{
    QFETCH(QString, loadedBefore);
    QFETCH(QString, admission);
    QFETCH(QString, hospital);
    QFETCH(bool, closed);
    frmFinal* f = open(admission, hospital, Kind::OutPatient);
    // Another admission is loaded into the shared patient component. The closed-account answer
    // must still follow the workstation's own visit.
    QVERIFY(Global::PatientSearch->ValidateAdmission(loadedBefore));   // another window loads an admission
    QCOMPARE(f->AccountClosed(), closed);
    // the other-departments list asks the same question
    const int ct = indexOfLine(f->lstListOthers, "CT");
    QVERIFY(ct >= 0);
    MessageScript msgs;
    // A closed account gives the message and no picker; an open one opens the picker, which
    // leavePicker leaves at once.
    if (closed)
        msgs.expect("The patient's account has already been closed . ");
    ModalScript modal;
    if (!closed)
        modal.then(leavePicker);
    tickByMouse(f->lstListOthers, ct);
    QVERIFY(msgs.allConsumed());
    QVERIFY(modal.allConsumed());
    QCOMPARE(msgs.seen().size(), closed ? 1 : 0);
    // refused, or the picker opened and its Exit took the tick back
    QCOMPARE(f->lstListOthers->SelCount(), 0);
}

void TestFrmFinal::outPatientOrdersACommonExam_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("column");   // the clearance column of the list
    QTest::addColumn<bool>("cleared");
    QTest::newRow("laboratory") << "lstListLaboratory" << "Okeylab" << true;
    QTest::newRow("x-ray") << "lstListXray" << "Okeyxray" << true;
    QTest::newRow("ultrasound") << "lstListUltra" << "Okeyultra" << true;
    QTest::newRow("visit on cash basis") << "lstListXray" << "Okeyxray" << false;
}

void TestFrmFinal::outPatientOrdersACommonExam()
{
    QFETCH(QString, list);
    QFETCH(QString, column);
    QFETCH(bool, cleared);
    // Sets only the tested column of 7001B's tbpatient2 row, bound as 1 or 0.
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE PATIENT_DATA..tbpatient2 SET %1 = ? WHERE Idnum = '7001B'").arg(column),
                         { cleared ? 1 : 0 });
    frmFinal* f = open("7001B", "H3", Kind::OutPatient);
    ui::CheckList* l = f->CatalogueList(list);
    QVERIFY(l && l->ListCount() > 0);
    MessageScript msgs;
    ModalScript modal;
    if (cleared)
        modal.then([](QDialog* d) { d->accept(); return int(QDialog::Accepted); });
    else
        msgs.expect("The patient's account has been placed under cash basis by the Billing Officer.");
    tickByMouse(l, 0);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(modal.shown(), cleared ? 1 : 0);
    // One order line and one ticked line only when the account is cleared; the cash-basis refusal
    // adds neither.
    QCOMPARE(f->OrderLineCount(), cleared ? 1 : 0);
    QCOMPARE(l->SelCount(), cleared ? 1 : 0);
    // Sets the column back to 1 for every tbpatient2 row, as the fixture seeded them.
    testsupport::exec(m_db->conn(), QStringLiteral("UPDATE PATIENT_DATA..tbpatient2 SET %1 = 1").arg(column));
}

void TestFrmFinal::otherDepartmentRefusals()
{
    frmFinal* f = open("5001", "H1", Kind::InPatient);   // OkeyCT is off, OkeyPT on
    // The CT line is refused because 5001's OkeyCT is 0.
    const int ct = indexOfLine(f->lstListOthers, "CT");
    MessageScript msgs;
    msgs.expect("The patient's account has been placed under cash basis for ( CT Scan Charges ) by the Billing "
                "Officer. Please refer to Billing Department for further instructions.");
    tickByMouse(f->lstListOthers, ct);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(f->lstListOthers->SelCount(), 0);   // taken back, no order line
    QVERIFY(f->mshflexOrders->IsEmpty());
    // a department the account may be charged for: its picker opens, and its Exit
    // takes the tick back
    const int pt = indexOfLine(f->lstListOthers, "PT");
    {
        ModalScript modal;
        // No message is expected for PT: 5001's OkeyPT is 1, so the picker opens.
        modal.then(leavePicker);
        tickByMouse(f->lstListOthers, pt);
        QVERIFY(modal.allConsumed());
    }
    QCOMPARE(f->lstListOthers->SelCount(), 0);
    // an unknown department changes nothing but the tick
    const int dn = indexOfLine(f->lstListOthers, "DN");
    // No modal is scripted here, and the tick stays set.
    tickByMouse(f->lstListOthers, dn);
    QCOMPARE(f->lstListOthers->SelCount(), 1);
    // The only message seen in the whole case is the one CT refusal.
    QCOMPARE(msgs.seen().size(), 1);
}

void TestFrmFinal::searchButtons_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("rights");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    // Rights '|3' lack right 1, and the rights refusal comes even though 5003's account is closed.
    // With '|1' the closed account is what refuses.
    QTest::newRow("no right, even on a closed account")
        << "5003" << "|3" << "cmdLabMore" << "Sorry you don't have access right to Request Laboratory Exams!";
    QTest::newRow("closed account") << "5003" << "|1" << "cmdXrayMore" << "The patient's account has already been closed . ";
    QTest::newRow("open account: nothing to refuse") << "5001" << "|1" << "cmdUltraMore" << "";
}

void TestFrmFinal::searchButtons()
{
    QFETCH(QString, admission);
    QFETCH(QString, rights);
    QFETCH(QString, button);
    QFETCH(QString, message);
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseUserRights SET EmployeeRights = ? WHERE EmployeeID = '1001'", { rights });
    // The hospital number follows the admission: H2 for 5003, H1 otherwise.
    frmFinal* f = open(admission, admission == "5003" ? "H2" : "H1", Kind::InPatient);
    MessageScript msgs;
    if (!message.isEmpty())
        msgs.expect(message);
    // The button and its frame are enabled by hand, so the click reaches the handler whatever the
    // load left enabled.
    f->findChild<QPushButton*>(button)->setEnabled(true);
    f->fraCommonExams->setEnabled(true);
    // nothing refused: the request entry opens with the department's caption and code
    QString opened;
    ModalScript modal;
    if (message.isEmpty())
        modal.then([&opened](QDialog* d) {
            // The form's name, its caption and the department code in its txtDept box are joined
            // with spaces and compared below.
            opened = d->objectName() + ' ' + d->windowTitle() + ' ' + d->findChild<QLineEdit*>("txtDept")->text();
            return int(QDialog::Rejected);
        });
    f->findChild<QPushButton*>(button)->click();
    QVERIFY(msgs.allConsumed());
    QVERIFY(modal.allConsumed());
    QCOMPARE(opened, message.isEmpty() ? QStringLiteral("frmRequest Ultrasound Request Entry US") : QString());
    QCOMPARE(msgs.seen().size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty())
        QCOMPARE(msgs.seen().first().title, QStringLiteral("Message"));
}

// More lines counted than the grid holds: numbers go only to lines that exist.
void TestFrmFinal::summaryNumbersOnlyItsLines()
{
    // The registered summary procedure is copied, so it can be put back after the replacement.
    const db::ProcFn* own = db::ProcRegistry::instance().find("Velmora..spKidney_LoadupdatedSummary");
    QVERIFY(own);
    const db::ProcFn saved = *own;
    testsupport::exec(m_db->conn(), "INSERT INTO Velmora..tbhemosummarymeds (IdNum, DrugName, RowNum) VALUES "
                         "('5001','A',' 1'), ('5001','B',' 2'), ('5001','C',' 3')");
    // a summary procedure that returns fewer lines than were counted
    db::ProcRegistry::instance().add("Velmora..spKidney_LoadupdatedSummary", [](db::Connection& c, const QStringList&) {
        return testsupport::exec(c, "SELECT IdNum, DrugName FROM Velmora..tbhemosummarymeds WHERE DrugName = 'A'");
    });
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    f->tabSSTab1->setTab(frmFinal::TabSummaryOfMedicines);
    // Restored right after the load, before any comparison can end the case early.
    db::ProcRegistry::instance().add("Velmora..spKidney_LoadupdatedSummary", saved);
    testsupport::exec(m_db->conn(), "DELETE FROM Velmora..tbhemosummarymeds");
    QCOMPARE(Global::HemoMain->CountSummary(), 3);
    // The count says 3, but the grid holds the header and the one returned line; numbering stops
    // at " 1".
    QCOMPARE(f->flxSummary->Rows(), 2);
    QCOMPARE(f->flxSummary->TextMatrix(1, 0), QStringLiteral(" 1"));
}

namespace {

// Shows the statement with F11 and hands back what its viewer showed and the
// values its parameters received.
struct Shown {
    QString caption;
    QString text;
    QMap<QString, QVariant> params;
};

Shown pressF11(frmFinal* f)
{
    // The handler reads the caption, the viewer text and every report parameter's current value
    // from the report viewer, then rejects the dialog.
    Shown out;
    ModalScript modal;
    modal.then([&out](QDialog* d) {
        if (auto* v = qobject_cast<frmReportviewer*>(d)) {
            out.caption = v->windowTitle();
            out.text = v->CRViewer1->text();
            for (const auto& p : v->CRViewer1->reportSource()->parameterFields())
                out.params.insert(p->name(), p->currentValue());
        }
        return int(QDialog::Rejected);
    });
    int k = ui::vbKeyF11;
    f->Form_KeyDown(k, 0);
    // The failure is recorded when the viewer did not open exactly once.
    if (modal.shown() != 1)
        QTest::qFail("the statement was not shown", __FILE__, __LINE__);
    return out;
}

} // namespace

void TestFrmFinal::statementOfAccount()
{
    // The statement must pass this address on unchanged as its HospitalAddress parameter.
    Global::HospitalAddress = QStringLiteral("12 Riverside Avenue, Velmora");
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    const Shown s = pressF11(f);
    QCOMPARE(s.caption, QStringLiteral("StatementOfAccountPatientsLedger"));
    QCOMPARE(s.params.value("IdNum").toString(), QStringLiteral("5001"));
    QCOMPARE(s.params.value("HospitalAddress").toString(), Global::HospitalAddress);
    QCOMPARE(s.params.value("PatientName").toString(), QStringLiteral("Dela Cruz ,Juan Santos"));
    QCOMPARE(s.params.value("AccountCompany").toString(), QStringLiteral("ACME Corp"));
    QCOMPARE(s.params.value("Room").toString(), QStringLiteral("301"));
    QCOMPARE(s.params.value("Remarks").toString(), QString());
    QCOMPARE(s.params.value("AdmissionTime").toString(), QStringLiteral("08:30AM"));
    QCOMPARE(s.params.value("DischargeTime").toString(), QString());
    // 1500 hospital bill plus D1's 2000 fee give the 3,500.00 due that the text must contain.
    QCOMPARE(s.params.value("HospitalBillTotal").toDouble(), 1500.0);
    for (const char* t : { "STATEMENT OF ACCOUNT", "Dela Cruz ,Juan Santos", "12 Mabini St, San Roque, Velmora, Riverside",
                           "TOTAL HOSPITAL BILL", "1,500.00", "Ramon Villanueva", "2,000.00", "TOTAL AMOUNT DUE",
                           "3,500.00", "01/10/2026 08:30AM" })
        QVERIFY2(s.text.contains(QString::fromLatin1(t)), t);
    // No report is left current after the viewer is closed.
    QVERIFY(!Module1::CurrentReport);
}

void TestFrmFinal::statementOfTheSecondPatient()
{
    // 5001's statement is shown first, so 1,500.00 must not reappear in the out-patient's
    // statement.
    pressF11(open("5001", "H1", Kind::InPatient));
    const Shown s = pressF11(open("7001B", "H3", Kind::OutPatient));
    QCOMPARE(s.params.value("HospitalBillTotal").toDouble(), 300.0);
    QCOMPARE(s.params.value("Room").toString(), QStringLiteral("OPD"));
    QCOMPARE(s.params.value("AdmissionTime").toString(), QStringLiteral("07:45AM"));
    QVERIFY(s.text.contains(QStringLiteral("Reyes ,Ana Lim")));
    QVERIFY(s.text.contains(QStringLiteral("No professional fees.")));
    QVERIFY(!s.text.contains(QStringLiteral("1,500.00")));
}

void TestFrmFinal::diagnosisCodeSearch()
{
    testsupport::exec(m_db->conn(), "INSERT INTO BUILD_FILE..tbCoICD10 (ICDCode, Description) VALUES "
                         "('N18.6','End stage renal disease'), ('Z99.2','Dependence on renal dialysis')");
    // A fresh code search is made on the current user's connection, so it reads the two codes
    // inserted above.
    Global::ICDSearch = std::make_unique<components::ICDCodeSearch>();
    Global::ICDSearch->ActiveConnection(&Global::CurrentUser->SQLConnection());
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    QStringList listed;
    ModalScript modal;
    modal.then([&listed](QDialog* d) {
        auto* s = qobject_cast<frmSearch*>(d);
        if (!s)
            return int(QDialog::Rejected);
        for (int r = 1; r < s->grdDispWindow->Rows(); ++r)
            listed << s->grdDispWindow->TextMatrix(r, 2);
        // Row 0 is the header, so row 2 is the second listed code; sorted by description that is
        // N18.6.
        s->grdDispWindow->setRow(2);
        s->cmdSelect->click();
        return s->result();
    });
    int k = ui::vbKeyF10;
    f->Form_KeyDown(k, 0);
    QCOMPARE(modal.shown(), 1);
    QCOMPARE(listed, (QStringList{ "Z99.2", "N18.6" }));   // by description
    QCOMPARE(Global::ICDSearch->ICDCode(), QStringLiteral("N18.6"));
    QCOMPARE(Global::ICDSearch->ICDDescription(), QStringLiteral("End stage renal disease"));
    QCOMPARE(f->txtId->text(), QStringLiteral("5001"));   // the window takes nothing from it
    testsupport::exec(m_db->conn(), "DELETE FROM BUILD_FILE..tbCoICD10");
}

void TestFrmFinal::clinicalTextIsAppendedInItsFont()
{
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    f->rtbClinical->clear();
    // Colours carry red in the low byte: 0x000000FF must read back as QColor(255,0,0) and
    // 0x00FF0000 as QColor(0,0,255).
    Module1::AppendClinicalText("NAME: ", 10, "Arial", 0x000000FF, false, false);            // red
    Module1::AppendClinicalText("Dela Cruz", 9, "Courier New", 0x00FF0000, true, false);     // blue, italic
    QCOMPARE(f->rtbClinical->toPlainText(), QStringLiteral("NAME: Dela Cruz"));
    auto formatAt = [f](int pos) {
        QTextCursor c(f->rtbClinical->document());
        // A cursor's charFormat is that of the character before it, so pos + 1 reads the character
        // at pos.
        c.setPosition(pos + 1);
        return c.charFormat();
    };
    QCOMPARE(formatAt(0).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(formatAt(0).fontPointSize(), 10.0);
    QVERIFY(!formatAt(0).fontItalic());
    QCOMPARE(formatAt(7).foreground().color(), QColor(0, 0, 255));
    QCOMPARE(formatAt(7).fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    QVERIFY(formatAt(7).fontItalic());
    // before the selection
    QTextCursor c = f->rtbClinical->textCursor();
    // Selects positions 6 to 15, "Dela Cruz". The appended text goes in before the selection and
    // keeps it, giving "NAME: Mr. Dela Cruz".
    c.setPosition(6);
    c.setPosition(15, QTextCursor::KeepAnchor);
    f->rtbClinical->setTextCursor(c);
    Module1::AppendClinicalText("Mr. ", 9, "Arial", 0, false, true);
    QCOMPARE(f->rtbClinical->toPlainText(), QStringLiteral("NAME: Mr. Dela Cruz"));
}

void TestFrmFinal::keyboard_data()
{
    QTest::addColumn<int>("tab");          // the tab on show when the key comes
    QTest::addColumn<QString>("focus");    // the control that has the focus ("" keeps it)
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("message");  // the message the key leads to, "" none
    QTest::addColumn<int>("tabAfter");
    // On the requests tab Alt+S saves, and with nothing entered that gives "No data to be saved!".
    QTest::newRow("Alt+S on the requests tab presses Save") << int(frmFinal::TabRequests) << "" << int(Qt::Key_S)
                                                            << int(Qt::AltModifier) << "No data to be saved!"
                                                            << int(frmFinal::TabRequests);
    QTest::newRow("Alt+S on another tab shows the requests tab") << int(frmFinal::TabProfile) << "" << int(Qt::Key_S)
                                                                 << int(Qt::AltModifier) << "" << int(frmFinal::TabRequests);
    // the vital signs' own Save wins over the tab caption while its tab is on show
    QTest::newRow("Alt+S on the vital signs tab saves the reading")
        << int(frmFinal::TabVitalSigns) << "" << int(Qt::Key_S) << int(Qt::AltModifier)
        << "Can't Save Incomplete Vital Signs" << int(frmFinal::TabVitalSigns);
    QTest::newRow("Return on Save") << int(frmFinal::TabRequests) << "cmdSave" << int(Qt::Key_Return) << 0
                                    << "No data to be saved!" << int(frmFinal::TabRequests);
    QTest::newRow("Enter on the exit button") << int(frmFinal::TabRequests) << "cmdExit" << int(Qt::Key_Enter)
                                              << int(Qt::KeypadModifier) << "Do you want to Exit?"
                                              << int(frmFinal::TabRequests);
    // cmdView(1) is the object name of the activity tab's exit button.
    QTest::newRow("Return on the tracking tab's exit button") << int(frmFinal::TabActivity) << "cmdView(1)" << int(Qt::Key_Return) << 0
                                       << "Do you want to Exit?" << int(frmFinal::TabActivity);
}

void TestFrmFinal::keyboard()
{
    QFETCH(int, tab);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, message);
    QFETCH(int, tabAfter);
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    // A fixed size lays the tabs out, so focus and mnemonics act as on screen.
    f->resize(1200, 800);
    f->show();
    QVERIFY(QTest::qWaitForWindowActive(f));
    // the work starts in the first catalogue, not in a header box
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->lstListLaboratory));
    f->tabSSTab1->setTab(tab);
    if (!focus.isEmpty()) {
        auto* w = f->findChild<QWidget*>(focus);
        QVERIFY(w);
        w->setFocus();
    }
    MessageScript msgs;
    if (!message.isEmpty())
        msgs.expect(message, ui::vbNo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().size(), message.isEmpty() ? 0 : 1);
    QCOMPARE(f->tabSSTab1->Tab(), tabAfter);
}

void TestFrmFinal::noSharedMnemonicsOnAnyTab()
{
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    f->resize(1200, 800);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    for (int tab = 0; tab < f->tabSSTab1->Tabs(); ++tab) {
        MessageScript msgs;
        // Accepts any message a tab raises when shown, so every tab is reached.
        msgs.acceptAll();
        f->tabSSTab1->setTab(tab);
        const QStringList shared = sharedMnemonics(f);
        QVERIFY2(shared.isEmpty(), qPrintable(f->tabSSTab1->TabCaption(tab) + ": " + shared.join("; ")));
    }
}

void TestFrmFinal::exitAnsweredNo()
{
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    MessageScript msgs;
    msgs.expect("Do you want to Exit?", ui::vbNo);
    f->cmdExit_Click();
    QVERIFY(msgs.allConsumed());
    // A plain exit asks Yes/No with no second-button default, unlike the unsaved-entries case.
    QCOMPARE(msgs.seen().first().style, int(ui::vbQuestion + ui::vbYesNo));
    QCOMPARE(msgs.seen().first().title, QStringLiteral("Message"));
    QVERIFY(ui::Forms::isLoaded<frmFinal>());
    QCOMPARE(f->txtId->text(), QStringLiteral("5001"));
}

void TestFrmFinal::exitShowsThePatientListReset()
{
    // The list row is selected and clicked and a search text typed, so the reset after Exit has
    // something to undo.
    frmSearchPatient* list = ui::Forms::get<frmSearchPatient>();
    list->ListView1->setCurrentItem(list->ListView1->topLevelItem(0));
    list->ListView1_Click();
    list->txtSearch[0]->setText("Dela");
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    MessageScript msgs;
    msgs.expect("Do you want to Exit?", ui::vbYes);
    f->cmdExit_Click();
    QVERIFY(!ui::Forms::isLoaded<frmFinal>());
    QVERIFY(list->isVisible());
    QVERIFY(!list->Frame3->isEnabled());
    QVERIFY(!list->Image2->isVisible());
    QCOMPARE(list->txtSearch[0]->text(), QString());
    // Exit resets the list's controls but keeps its two rows.
    QCOMPARE(list->ListView1->ListItemCount(), 2);   // the rows stay
    // Flushes deferred deletions, so the unloaded workstation is gone before the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the nurse typed and has not saved: Exit asks with No the default, the
// close box asks the same (and nothing while nothing is unsaved); No keeps the
// window and the entries.
void TestFrmFinal::unsavedEntriesAreKeptByDefault_data()
{
    QTest::addColumn<QString>("typed");   // "", "order", "reading", "summary"
    QTest::addColumn<QString>("way");     // "Exit", "close box"
    QTest::newRow("nothing, close box") << "" << "close box";
    QTest::newRow("an order line, Exit") << "order" << "Exit";
    QTest::newRow("an order line, close box") << "order" << "close box";
    QTest::newRow("a blood pressure, Exit") << "reading" << "Exit";
    QTest::newRow("a blood pressure, close box") << "reading" << "close box";
    QTest::newRow("a corrected medicine, close box") << "summary" << "close box";
}

void TestFrmFinal::unsavedEntriesAreKeptByDefault()
{
    QFETCH(QString, typed);
    QFETCH(QString, way);
    frmFinal* f = open("5001", "H1", Kind::InPatient);
    f->show();
    if (typed == QLatin1String("order")) {
        // One line from the first laboratory catalogue entry counts as an unsaved order.
        f->AddOrderLine(OrderLine::fromCatalogue(f->lstListLaboratory->List(0), "lstListLaboratory", 0, " 250", "N", ""));
    } else if (typed == QLatin1String("reading")) {
        f->mskBloodP->setText(QStringLiteral("140/90"));
    } else if (typed == QLatin1String("summary")) {
        // Loading the summary alone is not an unsaved change. The grid is given a line when empty,
        // then its medicine column is edited.
        f->LoadSummaryOfMedicines();
        QVERIFY(!f->hasUnsavedEntries());
        if (f->flxSummary->Rows() < 2)
            f->flxSummary->setRows(2);
        f->flxSummary->setTextMatrix(1, 3, QStringLiteral("FUROSEMIDE 40 MG"));
    }
    QCOMPARE(f->hasUnsavedEntries(), !typed.isEmpty());
    MessageScript msgs;
    if (!typed.isEmpty())
        msgs.expect("Do you want to Exit?", ui::vbNo);
    if (way == QLatin1String("Exit"))
        f->cmdExit_Click();
    else
        f->close();
    // Closing may delete the window later; the flush makes that happen before isLoaded is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(msgs.allConsumed());
    if (typed.isEmpty()) {
        QVERIFY(msgs.seen().isEmpty());
        QVERIFY(!ui::Forms::isLoaded<frmFinal>());
        return;
    }
    // With entries unsaved the question makes No, the second button, the default.
    QCOMPARE(msgs.seen().first().style, int(ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2));
    QVERIFY(ui::Forms::isLoaded<frmFinal>());
    QVERIFY(f->hasUnsavedEntries());
}

QTEST_MAIN(TestFrmFinal)
#include "tst_frmFinal.moc"
