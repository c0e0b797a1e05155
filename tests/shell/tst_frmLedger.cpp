// The patient's-ledger window: the patient it loads, the statement values, both
// statements with the patient's own rows, and the workstation's admission left
// as it was.
#include "Session.h"
#include "TestSupport.h"
#include "../workstation/WorkstationFixture.h"
#include "common/CurrentPatient.h"
#include "platform/components/PatientSearch.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/frmLedger.h"
#include "shell/frmMain.h"
#include "shell/frmReportviewer.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace testsupport;
using Kind = PatientTypes::Kind;

namespace {

// What one press of View produced: the viewer's caption, its text, the current value of each
// report parameter in order, and how many modal dialogs came up (0 if none).
struct Shown {
    QString caption;
    QString text;
    QVariantList params;
    int viewers = 0;
};

// Presses View and keeps what the viewer showed.
Shown view(frmLedger* w)
{
    // The script's single step handles the first modal dialog. It records a frmReportviewer's
    // caption, text and parameters, then returns Rejected so the dialog ends without waiting for
    // the user.
    Shown out;
    ModalScript modal;
    modal.then([&out](QDialog* d) {
        if (auto* v = qobject_cast<frmReportviewer*>(d)) {
            out.caption = v->windowTitle();
            out.text = v->CRViewer1->text();
            for (const auto& p : v->CRViewer1->reportSource()->parameterFields())
                out.params << p->currentValue();
        }
        return int(QDialog::Rejected);
    });
    w->cmdView->click();
    // Taken after the click, so it counts every modal dialog the View press brought up.
    out.viewers = modal.shown();
    return out;
}

} // namespace

// Every test uses the same seeded database and one Session, both created once in initTestCase and
// released in cleanupTestCase.
class TestFrmLedger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void patientInfo_data();
    void patientInfo();
    void statementParameters();
    void loadsAnInPatient_data();
    void loadsAnInPatient();
    void loadsAnOutPatient();
    void notFoundFillsNothing();
    void admissionNumberIsReadOnly();
    void ledgerByDepartment();
    void completeStatement();
    void workstationAdmissionUnchanged();
    void patientCodeKeys();
    void escClosesWithoutPrinting();
    void openedFromTheMainWindow();

private:
    frmLedger* openLedger(const QString& admission, Kind kind);
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

void TestFrmLedger::initTestCase()
{
    // The statements are report files read from the Reports folder that CTest names through this
    // variable.
    QVERIFY2(!qEnvironmentVariableIsEmpty("TARQUEL_REPORTS_DIR"), "run through CTest, which names the Reports folder");
    m_db = std::make_unique<TestDb>();
    db::Connection& c = m_db->conn();
    // The extra rows add the hospital's name and address, patient H7 with only a street address
    // and the open admission 5010, and three charges on the discharged admission 5002. LAB 750
    // plus PHARMACY 420 gives the 1,170.00 hospital bill, and adding the 1,800 professional fee
    // gives the 2,970.00 total the statements are checked for.
    fixture::seedWorkstation(c);
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbhospitalInfo (company, Address1) VALUES ('Velmora General Hospital', "
              "'12 Riverside Avenue, Velmora')");
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, HouseStreet, "
              "AccountNum) VALUES ('H7','Lim','Rosa','Tan','F','1960-01-01','7 Bonifacio St','H7')");
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, AttendingDr1, "
              "AccountNum) VALUES ('5010','H7','2025-11-02 21:05:00',NULL,NULL,'301','D1','H7')");
    // the discharged admission of H1 has its own bill
    testsupport::exec(c, "INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum, RevenueID, Description, Amount, TransDate) VALUES "
              "('5002','C90K','LB','CHEST PANEL',750,'2025-06-02 08:00:00'),"
              "('5002','C91K','PH','CEFTRIAXONE 1 G',420,'2025-06-03 08:00:00'),"
              "('5002','PF9','MD','PROFESSIONAL FEE',1800,'2025-06-04 08:00:00')");
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName) VALUES ('LB','LABORATORY'), ('PH','PHARMACY')");
    // The Session is created after all the seed rows are in.
    m_session = std::make_unique<Session>(*m_db);
}

void TestFrmLedger::cleanupTestCase()
{
    m_session.reset();
    m_db.reset();
}

void TestFrmLedger::init()
{
    // Set before every test. ledgerByDepartment expects parameter 2 of the statement to equal this
    // value.
    Global::HospitalAddress = QStringLiteral("12 Riverside Avenue, Velmora");
}

void TestFrmLedger::cleanup()
{
    // The workstation and the patient list are unloaded as well, because
    // workstationAdmissionUnchanged and openedFromTheMainWindow load them.
    ui::Forms::unload<frmLedger>();
    ui::Forms::unload<frmFinal>();
    ui::Forms::unload<frmSearchPatient>();
}

frmLedger* TestFrmLedger::openLedger(const QString& admission, Kind kind)
{
    // The form from an earlier call is unloaded first, and the selection is set before Forms::get
    // loads a new one, so the new ledger loads the admission and kind given here.
    ui::Forms::unload<frmLedger>();
    CurrentPatient::SelectedAdmissionNumber = admission;
    CurrentPatient::SelectedKind = kind;
    return ui::Forms::get<frmLedger>();
}

void TestFrmLedger::patientInfo_data()
{
    QTest::addColumn<QString>("hospital");
    QTest::addColumn<QString>("admission");
    // The 13 values follow PatientInfo's field order exactly as patientInfo lists them, from
    // AccountNum to billTime.
    QTest::addColumn<QStringList>("expected"); // the 13 values, in the struct's order

    QTest::newRow("in-patient, discharged")
        << "H1" << "5002"
        << QStringList{ "H1", "Dela Cruz, Juan Santos", "12 Mabini St, San Roque Velmora, Riverside", "", "H1",
                        "06/01/2025", "06/05/2025", "205", "0.00", "09:00AM", "02:15PM", "06/05/2025", "01:00PM" };
    // The hospital number padded with blanks still finds the patient.
    QTest::newRow("in-patient, admitted, company account")
        << " H1 " << "5001"
        << QStringList{ "A5001", "Dela Cruz, Juan Santos", "12 Mabini St, San Roque Velmora, Riverside", "ACME Corp",
                        "H1", "01/10/2026", "", "301", "0.00", "08:30AM", "", "", "" };
    // no town or province: the address is the street alone, without a trailing blank
    QTest::newRow("no second address line")
        << "H7" << "5010"
        << QStringList{ "H7", "Lim, Rosa Tan", "7 Bonifacio St", "", "H7", "11/02/2025", "", "301", "0.00", "09:05PM",
                        "", "", "" };
    QTest::newRow("out-patient")
        << "H3" << "7001B"
        << QStringList{ "H3", "Reyes, Ana Lim", "8 Rizal Ave, Poblacion Velmora, Riverside", "Riverside Mills", "H3",
                        "01/14/2026", "", "OPD", "0.00", "07:45AM", "", "", "" };
    // Admission 5001 belongs to H1, not H3, so the hospital number and admission must match: every
    // one of the 13 values comes back empty.
    QTest::newRow("another patient's number")
        << "H3" << "5001" << QStringList{ "", "", "", "", "", "", "", "", "", "", "", "", "" };
}

void TestFrmLedger::patientInfo()
{
    QFETCH(QString, hospital);
    QFETCH(QString, admission);
    QFETCH(QStringList, expected);
    const frmLedger::PatientInfo p = frmLedger::ReadPatientInfo(m_db->conn(), hospital, admission);
    const QStringList got{ p.AccountNum, p.PatientName, p.Address, p.Company, p.HospNum, p.AdmDate, p.DcrDate,
                           p.RoomID, p.RoomRate, p.AdmTime, p.DcrTime, p.BillDate, p.billTime };
    QCOMPARE(got, expected);
}

void TestFrmLedger::statementParameters()
{
    frmLedger::PatientInfo p;
    p.AccountNum = "A1";
    p.PatientName = "N";
    p.Address = "AD";
    p.Company = "C";
    p.HospNum = "H";
    p.AdmDate = "AD1";
    p.DcrDate = "DD1";
    p.RoomID = "R";
    p.RoomRate = "RR";
    p.AdmTime = "AT";
    p.DcrTime = "DT";
    p.BillDate = "BD";
    p.billTime = "BT";
    // The 16 values come in this order: the admission trimmed of blanks, AccountNum, the address
    // argument (not p.Address), PatientName, p.Address, Company, HospNum, AdmDate, DcrDate,
    // RoomID, RoomRate, AdmTime, DcrTime, the preparer's name at index 13, then BillDate and
    // billTime. ledgerByDepartment and loadsAnOutPatient read indices 0, 2, 3 and 13 by this
    // order.
    QCOMPARE(frmLedger::StatementParameters(" 5002 ", p, "ADDR", "Maria Reyes"),
             (QVariantList{ "5002", "A1", "ADDR", "N", "AD", "C", "H", "AD1", "DD1", "R", "RR", "AT", "DT", "Maria Reyes",
                            "BD", "BT" }));
}

void TestFrmLedger::loadsAnInPatient_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("admissionTime");
    QTest::addColumn<QString>("dischargeTime");
    QTest::newRow("discharged") << "5002" << "09:00AM" << "02:15PM";
    QTest::newRow("not discharged") << "5001" << "08:30AM" << "";
}

void TestFrmLedger::loadsAnInPatient()
{
    QFETCH(QString, admission);
    QFETCH(QString, admissionTime);
    QFETCH(QString, dischargeTime);
    frmLedger* w = openLedger(admission, Kind::InPatient);
    QCOMPARE(w->windowTitle(), QStringLiteral("Patient's Ledger"));
    QCOMPARE(w->cmbPatientCode->currentText(), QStringLiteral("Inpatient"));
    QVERIFY(w->optMode[0]->isChecked());
    QCOMPARE(w->txtIDNum->text(), admission);
    QCOMPARE(w->AdmissionNumber, admission);
    QCOMPARE(w->txtHospNum->text(), QStringLiteral("H1"));
    QCOMPARE(w->txtLastName->text(), QStringLiteral("Dela Cruz"));
    QCOMPARE(w->txtFirstName->text().trimmed(), QStringLiteral("Juan"));
    QCOMPARE(w->txtMiddleName->text(), QStringLiteral("Santos"));
    // the statement shows the admission's own times
    const Shown v = view(w);
    QVERIFY2(v.text.contains(admissionTime), qPrintable(v.text));
    // Only the discharged admission has a discharge time to look for.
    if (!dischargeTime.isEmpty())
        QVERIFY2(v.text.contains(dischargeTime), qPrintable(v.text));
}

void TestFrmLedger::loadsAnOutPatient()
{
    frmLedger* w = openLedger("7001B", Kind::OutPatient);
    QCOMPARE(w->txtIDNum->text(), QStringLiteral("7001B"));
    QCOMPARE(w->AdmissionNumber, QStringLiteral("7001B"));
    QCOMPARE(w->txtHospNum->text(), QStringLiteral("H3"));
    QCOMPARE(w->txtLastName->text(), QStringLiteral("Reyes"));
    // the statement reads the out-patient's own registration and bill
    const Shown s = view(w);
    // By StatementParameters' order, index 0 is the admission number and index 3 is the patient's
    // name.
    QCOMPARE(s.params.value(0).toString(), QStringLiteral("7001B"));
    QCOMPARE(s.params.value(3).toString(), QStringLiteral("Reyes, Ana Lim"));
    QVERIFY2(s.text.contains("07:45AM"), qPrintable(s.text));
    QVERIFY2(s.text.contains("TOTAL CHARGES") && s.text.contains("300.00"), qPrintable(s.text));
}

void TestFrmLedger::notFoundFillsNothing()
{
    MessageScript msgs;
    frmLedger* w = openLedger("8888", Kind::InPatient);
    // An unknown admission number shows no message; the fields are simply left empty.
    QVERIFY(msgs.seen().isEmpty());
    QCOMPARE(w->txtIDNum->text(), QString());
    QCOMPARE(w->AdmissionNumber, QString());
    QCOMPARE(w->txtLastName->text(), QString());
    // View prints with empty patient values
    const Shown s = view(w);
    // View still brings up exactly one viewer. Its first parameter, the admission number, is
    // empty, and the statement prints the no-charges text.
    QCOMPARE(s.viewers, 1);
    QCOMPARE(s.params.value(0).toString(), QString());
    QVERIFY2(s.text.contains("Nothing has been charged to this account."), qPrintable(s.text));
}

// The statement is the loaded admission's: its number cannot be typed over.
void TestFrmLedger::admissionNumberIsReadOnly()
{
    frmLedger* w = openLedger("5002", Kind::InPatient);
    w->show();
    w->txtIDNum->setFocus();
    // Typing into the read-only box must leave the loaded admission number as it is.
    QTest::keyClicks(w->txtIDNum, "5001");
    QCOMPARE(w->txtIDNum->text(), QStringLiteral("5002"));
    QVERIFY(w->txtIDNum->isReadOnly() && w->txtHospNum->isReadOnly() && w->txtLastName->isReadOnly());
}

void TestFrmLedger::ledgerByDepartment()
{
    frmLedger* w = openLedger("5002", Kind::InPatient);
    // The QPointer lets QTRY_VERIFY at the end wait until the ledger has been deleted after its
    // report was shown.
    QPointer<frmLedger> alive(w);
    const Shown s = view(w);
    QCOMPARE(s.viewers, 1);
    QCOMPARE(s.caption, QStringLiteral("Patient Ledger"));
    // Sixteen parameters, as in statementParameters.
    QCOMPARE(s.params.size(), 16);
    QCOMPARE(s.params.value(0).toString(), QStringLiteral("5002"));
    QCOMPARE(s.params.value(2).toString(), Global::HospitalAddress);
    QCOMPARE(s.params.value(13).toString(), QStringLiteral("Maria Reyes"));
    for (const char* t : { "Velmora General Hospital", "PATIENT'S LEDGER", "Dela Cruz, Juan Santos", "LABORATORY",
                           "CHEST PANEL", "PHARMACY", "CEFTRIAXONE 1 G", "PROFESSIONAL FEES", "2,970.00",
                           "06/01/2025 09:00AM", "06/05/2025 02:15PM", "Prepared by Maria Reyes" })
        QVERIFY2(s.text.contains(QString::fromLatin1(t)), qPrintable(QString::fromLatin1(t) + " not in\n" + s.text));
    // the other admission's rows stay out
    QVERIFY(!s.text.contains("1,500.00") && !s.text.contains("X-RAY"));
    // the window closes once the report was shown
    QTRY_VERIFY(!alive);
}

void TestFrmLedger::completeStatement()
{
    frmLedger* w = openLedger("5002", Kind::InPatient);
    // optMode[1] selects the complete statement of account. Its totals are 750 + 420 = 1,170.00
    // for the hospital bill and 1,170 + 1,800 = 2,970.00 due.
    w->optMode[1]->setChecked(true);
    const Shown s = view(w);
    QCOMPARE(s.caption, QStringLiteral("Patient Ledger"));
    for (const char* t : { "STATEMENT OF ACCOUNT", "HOSPITAL BILL", "CEFTRIAXONE 1 G", "TOTAL HOSPITAL BILL", "1,170.00",
                           "PROFESSIONAL FEES", "1,800.00", "TOTAL AMOUNT DUE, ACCOUNT H1", "2,970.00" })
        QVERIFY2(s.text.contains(QString::fromLatin1(t)), qPrintable(QString::fromLatin1(t) + " not in\n" + s.text));
}

// The ledger of another admission, printed while the workstation is open, leaves
// the workstation's patient record and header on its own admission.
void TestFrmLedger::workstationAdmissionUnchanged()
{
    CurrentPatient::SelectedAdmissionNumber = "5001";
    CurrentPatient::SelectedHospitalNumber = "H1";
    CurrentPatient::SelectedKind = Kind::InPatient;
    frmFinal* f = ui::Forms::get<frmFinal>();
    // The workstation's timer is stopped and its handler called directly, so the workstation loads
    // admission 5001 at once and the timer cannot run it again during the test.
    f->Timer1->stop();
    f->Timer1_Timer();
    QCOMPARE(Global::PatientSearch->Admission.IDNumber, QStringLiteral("5001"));

    // Admission 5002 is the discharged one. The checks that follow need PatientSearch to stay on
    // 5001 with no discharge date, which the ledger's own loading of 5002 must not change.
    frmLedger* w = openLedger("5002", Kind::InPatient);
    QCOMPARE(w->txtIDNum->text(), QStringLiteral("5002"));
    view(w);
    QCOMPARE(Global::PatientSearch->Admission.IDNumber, QStringLiteral("5001"));
    QVERIFY(!Global::PatientSearch->Admission.dischargeDate.isValid());
    QCOMPARE(f->txtId->text(), QStringLiteral("5001"));
    // an order's account check still reads the workstation's open admission
    QVERIFY(!f->AccountClosed());
}

void TestFrmLedger::patientCodeKeys()
{
    frmLedger* w = openLedger("5002", Kind::InPatient);
    w->show();
    // The window must be active before keyClick, or the keys may not reach the combo box.
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->cmbPatientCode->setFocus();
    // A letter key picks the matching patient code and moves the focus to the admission box. The
    // focus is put back on the combo box before the second key.
    QTest::keyClick(w->cmbPatientCode, Qt::Key_O);
    QCOMPARE(w->cmbPatientCode->currentText(), QStringLiteral("Outpatient"));
    QVERIFY(w->txtIDNum->hasFocus());
    w->cmbPatientCode->setFocus();
    QTest::keyClick(w->cmbPatientCode, Qt::Key_I);
    QCOMPARE(w->cmbPatientCode->currentText(), QStringLiteral("Inpatient"));
    QVERIFY(w->txtIDNum->hasFocus());
    // the choice changes neither the patient nor the statement
    QCOMPARE(w->txtIDNum->text(), QStringLiteral("5002"));
}

void TestFrmLedger::escClosesWithoutPrinting()
{
    frmLedger* w = openLedger("5002", Kind::InPatient);
    QPointer<frmLedger> alive(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    ModalScript modal;
    // Escape closes the ledger, and modal.shown() then proves that no viewer came up.
    QTest::keyClick(w, Qt::Key_Escape);
    QTRY_VERIFY(!alive);
    QCOMPARE(modal.shown(), 0);
}

void TestFrmLedger::openedFromTheMainWindow()
{
    // The main window's ledger link must be set. Calling it loads and shows the ledger for the
    // admission selected just before.
    QVERIFY(frmMain::links().ledger);
    CurrentPatient::SelectedAdmissionNumber = "5002";
    CurrentPatient::SelectedKind = Kind::InPatient;
    frmMain::links().ledger();
    QVERIFY(ui::Forms::isLoaded<frmLedger>());
    frmLedger* w = ui::Forms::get<frmLedger>();
    QVERIFY(w->isVisible());
    QCOMPARE(w->txtIDNum->text(), QStringLiteral("5002"));
}

QTEST_MAIN(TestFrmLedger)
#include "tst_frmLedger.moc"
