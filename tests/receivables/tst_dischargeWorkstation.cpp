// The discharge windows of the workstation on the small hospital: the
// processing-sheet button refuses a closed account, F9 opens the order on it
// all the same; the discharge order is
// saved, made final (locked at once and at every later opening) and checked box
// by box; F8's discharge refuses what billing has not released, needs one
// result and one disposition, and both the discharge and the room transfer
// show a refusal and keep the window.
#include "../workstation/WorkstationFixture.h"
#include "Session.h"
#include "TestSupport.h"
#include "common/CurrentPatient.h"
#include "platform/components/PatientSearch.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TextBox.h"
#include "receivables/Discharging.h"
#include "receivables/DischargeOrder.h"
#include "receivables/frmDischargeMenu.h"
#include "receivables/frmHBPS.h"
#include "requests/frmRemarks.h"
#include "shell/frmReportviewer.h"
#include "platform/reports/ReportViewer.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

using namespace testsupport;
using PatientTypes::Kind;

namespace {
// The question frmHBPS asks after Save and after Final Printing. Answered with vbOK, the window
// closes as Accepted. Answered with vbCancel, the window stays open, but the notice has already
// been written and locked by then.
const QString kClose = QStringLiteral("Are you sure to close this program?");
// The patient given to each frmHBPS opened for admission 5001, hospital number H1. Its last field
// is false here; outPatientFinalFillsTheSheetFromTheWindow passes true, and that window then takes
// its bill-up-to date from the visit.
const DischargeOrder::Patient kJuan{ "5001", "H1", "DELA CRUZ, JUAN SANTOS", "Married", false };
}

// init gives each slot its own seeded TestDb and Session, and cleanup drops them. Rows one test
// writes to tbKidneyDischargeNotice, tbPatient or tbRoomTransfer therefore never reach the next
// test.
class TestDischargeWorkstation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void processingSheetButtonGatesTheAccountF9DoesNot_data();
    void processingSheetButtonGatesTheAccountF9DoesNot();
    void f8OpensTheDischargeWindow();

    void orderPrefilledFromTheStay();
    void orderSavedThenFinalLocksAtOnce();
    void finalNeedsBillUpTo();
    void wrongDateKeepsTheWindow_data();
    void wrongDateKeepsTheWindow();
    void timeBoxesTakeTimeKeysOnly();
    void outPatientFinalFillsTheSheetFromTheWindow();
    void sheetParametersMatchWithoutCase();

    void dischargeChecks_data();
    void dischargeChecks();
    void choicesAreResetOnEveryOpening();
    void autopsiedGoesWithDied();
    void roomTransfer_data();
    void roomTransfer();

private:
    // Loads frmFinal on the given admission and returns it with its header already filled and its
    // timer stopped.
    frmFinal* open(const QString& admission, const QString& hospital);
    QString notice(const QString& field)
    {
        // The column name is spliced into the SQL text, so only the plain column names used by
        // these tests belong here. The row is always patient 5001's notice.
        return m_db->scalar(QStringLiteral("SELECT %1 FROM Velmora..tbKidneyDischargeNotice WHERE IdNum = '5001'")
                                .arg(field)).toString();
    }
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

// The fixture seeds the workstation data first, and the Session is built over that database
// afterwards.
void TestDischargeWorkstation::init()
{
    m_db = std::make_unique<TestDb>();
    fixture::seedWorkstation(m_db->conn());
    m_session = std::make_unique<Session>(*m_db);
}

void TestDischargeWorkstation::cleanup()
{
    // ui::Forms keeps the frmFinal outside the test's own objects, so it is unloaded before the
    // database it read from goes away.
    ui::Forms::unload<frmFinal>();
    // The Session was built over *m_db, so it is released before the database.
    m_session.reset();
    m_db.reset();
}

frmFinal* TestDischargeWorkstation::open(const QString& admission, const QString& hospital)
{
    // Unloading first makes the next get build a new form, which reads the CurrentPatient fields
    // set just below rather than an earlier test's patient.
    ui::Forms::unload<frmFinal>();
    CurrentPatient::SelectedAdmissionNumber = admission;
    CurrentPatient::SelectedHospitalNumber = hospital;
    // Every case here opens the workstation as an in-patient, whatever account is chosen.
    CurrentPatient::SelectedKind = Kind::InPatient;
    frmFinal* f = ui::Forms::get<frmFinal>();
    // The timer is stopped and its handler is run once by hand. This loads the header at once, and
    // the timer cannot fire again on its own. roomTransfer relies on this: Timer1 is active
    // afterwards only if the window restarted it.
    f->Timer1->stop();
    f->Timer1_Timer();
    return f;
}

// ---- the workstation's entries ----

void TestDischargeWorkstation::processingSheetButtonGatesTheAccountF9DoesNot_data()
{
    QTest::addColumn<QString>("admission");
    QTest::addColumn<QString>("hospital");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("opens");
    // 5001/H1 is an open account and 5003/H2 a closed one. Only the closed account through the
    // button expects the refusal and no window; F9 opens frmHBPS even then.
    QTest::newRow("open account, button") << "5001" << "H1" << false << true;
    QTest::newRow("open account, F9") << "5001" << "H1" << true << true;
    QTest::newRow("closed account, button") << "5003" << "H2" << false << false;
    QTest::newRow("closed account, F9") << "5003" << "H2" << true << true;
}

void TestDischargeWorkstation::processingSheetButtonGatesTheAccountF9DoesNot()
{
    QFETCH(QString, admission);
    QFETCH(QString, hospital);
    QFETCH(bool, byKey);
    QFETCH(bool, opens);
    frmFinal* f = open(admission, hospital);
    MessageScript msgs;
    // The closed-account text is expected only when no window should open, so allConsumed fails if
    // the button lets a closed account through silently.
    if (!opens)
        msgs.expect("account has already been closed");
    ModalScript modal;
    QString shown;
    // Records the object name of the first modal dialog and rejects it at once. shown stays empty
    // when nothing opens.
    modal.then([&shown](QDialog* d) {
        shown = d->objectName();
        return int(QDialog::Rejected);
    });
    if (byKey) {
        int key = ui::vbKeyF9;
        f->Form_KeyDown(key, 0);
    } else {
        // The processing-sheet button is reached through its WorkstationActions index in the
        // cmdNextPatient array.
        f->cmdNextPatient[WorkstationActions::ProcessingSheet]->click();
    }
    // frmHBPS is the window both entries are expected to open.
    QCOMPARE(shown, opens ? QStringLiteral("frmHBPS") : QString());
    QVERIFY(msgs.allConsumed());
}

void TestDischargeWorkstation::f8OpensTheDischargeWindow()
{
    frmFinal* f = open("5001", "H1");
    ModalScript modal;
    QString date, time, room;
    // Reads the three boxes the window was filled with, then rejects it so the test goes on.
    modal.then([&](QDialog* d) {
        auto* w = qobject_cast<frmDischargeMenu*>(d);
        date = w->txtADMDate->text();
        time = w->txtADMTime->text();
        room = w->txtOldRoom->text();
        return int(QDialog::Rejected);
    });
    int key = ui::vbKeyF8;
    f->Form_KeyDown(key, 0);
    // These are the seeded stay of 5001: admitted 01/10/2026 at 08:30:00 AM in room 301.
    QCOMPARE(date, QStringLiteral("01/10/2026"));
    QCOMPARE(time, QStringLiteral("08:30:00 AM"));
    QCOMPARE(room, QStringLiteral("301"));
}

// ---- the discharge order ----

void TestDischargeWorkstation::orderPrefilledFromTheStay()
{
    // With no notice saved yet, bill-up-to and order time come from the stay, the order date is
    // left at DischargeOrder::EmptyDate, and Save and Final are both enabled.
    frmHBPS w(kJuan);
    QCOMPARE(w.dtpBill->Text(), QStringLiteral("01/10/2026"));
    QCOMPARE(w.dtpOrderTime->Text(), QStringLiteral("08:30:00 AM"));
    QCOMPARE(w.dtpOrder->Text(), DischargeOrder::EmptyDate);
    QVERIFY(w.Command1[0]->isEnabled() && w.Command1[1]->isEnabled());
    // typed letters become capitals
    QTest::keyClicks(w.txtMedDiagnosis, "esrd");
    // The typed lower-case "esrd" is stored as "ESRD" in the box.
    QCOMPARE(w.txtMedDiagnosis->toPlainText(), QStringLiteral("ESRD"));
}

void TestDischargeWorkstation::orderSavedThenFinalLocksAtOnce()
{
    {
        // Each block destroys its window before the next opens, so the reopening shows what was
        // read back from the database, not the same object.
        frmHBPS w(kJuan);
        w.dtpOrder->setText("01/14/2026");
        // A 12-hour time: 10:30 PM on 01/14/2026 is stored below as 2026-01-14 22:30:00 (10 + 12
        // hours).
        w.dtpOrderTime->setText("10:30 PM");
        w.txtMedDiagnosis->setPlainText("END-STAGE RENAL DISEASE");
        w.txtRemarks->setPlainText("Wife's consent on file");
        MessageScript msgs;
        msgs.expect(kClose, ui::vbOK);
        w.Command1[0]->click();
        QVERIFY(msgs.allConsumed());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    // Save leaves the notice with status S; Final later turns it to F.
    QCOMPARE(notice("RecordStatus"), QStringLiteral("S"));
    QCOMPARE(notice("OrderedDate"), QStringLiteral("2026-01-14 22:30:00"));
    QCOMPARE(notice("Remarks"), QStringLiteral("Wife's consent on file"));
    {
        frmHBPS w(kJuan);
        // The reopened window reads status S and refills the date and diagnosis that were saved.
        QCOMPARE(w.NoticeStatus(), QStringLiteral("S"));
        QCOMPARE(w.dtpOrder->Text(), QStringLiteral("01/14/2026"));
        QCOMPARE(w.txtMedDiagnosis->toPlainText(), QStringLiteral("END-STAGE RENAL DISEASE"));
        // Final Printing, then Cancel at the close question: locked already
        MessageScript msgs;
        // Cancel is answered at the close question, yet the checks below show the record already
        // at F and both buttons disabled. Locking happens before the question, not after it.
        msgs.expect(kClose, ui::vbCancel);
        w.Command1[1]->click();
        QVERIFY(msgs.allConsumed());
        QCOMPARE(notice("RecordStatus"), QStringLiteral("F"));
        QVERIFY(!w.Command1[0]->isEnabled());
        QVERIFY(!w.Command1[1]->isEnabled());
        // Final also fills the shared DischargeOrder::SheetValues with this notice's id and date
        // for the processing sheet.
        QCOMPARE(DischargeOrder::SheetValues().Idnum, QStringLiteral("5001"));
        QCOMPARE(DischargeOrder::SheetValues().NoticeDate, QStringLiteral("01/14/2026"));
    }
    frmHBPS again(kJuan);
    QVERIFY(!again.Command1[0]->isEnabled());
    QVERIFY(!again.Command1[1]->isEnabled());
    // A window opened on a final notice starts locked: Save and Final are off, and only the close
    // button, index 2, stays on.
    QVERIFY(again.Command1[2]->isEnabled());
}

void TestDischargeWorkstation::finalNeedsBillUpTo()
{
    frmHBPS w(kJuan);
    // Setting the mask clears the bill-up-to text. Final then stops with BillUpToRequired before
    // any row is written.
    w.dtpBill->setMask("##/##/####");   // emptied
    MessageScript msgs;
    msgs.expect(DischargeOrder::BillUpToRequired);
    w.Command1[1]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyDischargeNotice").toInt(), 0);
    // result() is still Rejected because the window never closed; wrongDateKeepsTheWindow uses the
    // same check.
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

void TestDischargeWorkstation::wrongDateKeepsTheWindow_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("message");
    // Month 13, day 45 cannot be a date. Even the close button, index 2, checks the order date and
    // quotes the text with an example.
    QTest::newRow("close with impossible order date") << "13/45/2002" << "" << 2
                                                      << "Invalid ORDER DATE -> 13/45/2002 e.g (01/18/2002)";
    // 02/30/2026 does not exist. Save, index 0, refuses it while the order date is left at its
    // prefilled empty value; the message has no space before the date.
    QTest::newRow("save with wrong operation date, no order date") << "" << "02/30/2026" << 0
                                                                   << "Invalid OPERATION DATE02/30/2026";
}

void TestDischargeWorkstation::wrongDateKeepsTheWindow()
{
    QFETCH(QString, order);
    QFETCH(QString, operation);
    QFETCH(int, button);
    QFETCH(QString, message);
    frmHBPS w(kJuan);
    // Only non-empty values are typed, so the other box keeps what the window prefilled.
    if (!order.isEmpty())
        w.dtpOrder->setText(order);
    if (!operation.isEmpty())
        w.dtpOperation->setText(operation);
    MessageScript msgs;
    msgs.expect(message);
    w.Command1[button]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(w.result(), int(QDialog::Rejected));
    // A refused save or close writes no notice.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyDischargeNotice").toInt(), 0);
}

void TestDischargeWorkstation::timeBoxesTakeTimeKeysOnly()
{
    frmHBPS w(kJuan);
    // The box is cleared first so the typed keys alone make up its text.
    w.dtpOperTime->clear();
    MessageScript msgs;
    msgs.expect(DischargeOrder::InvalidTimeMessage);
    // The dot is refused once with InvalidTimeMessage and dropped. Digits, the colon, the space
    // and the letters of "pm" all go through, which leaves "10:30 pm".
    QTest::keyClicks(w.dtpOperTime, "10:3.0 pm");
    QVERIFY(msgs.allConsumed());
    QCOMPARE(w.dtpOperTime->text(), QStringLiteral("10:30 pm"));
}

void TestDischargeWorkstation::outPatientFinalFillsTheSheetFromTheWindow()
{
    // The fifth field true takes the bill-up-to date from the visit, 01/14/2026, instead of an
    // admission.
    frmHBPS w({ "7001B", "H3", "REYES, ANA LIM", "Single", true });
    QCOMPARE(w.dtpBill->Text(), QStringLiteral("01/14/2026"));   // the visit's date
    w.txtMedicalFees->setPlainText("DR. MENDOZA  800.00");
    w.txtRemarks->setPlainText("FOR FOLLOW-UP");
    MessageScript msgs;
    msgs.expect(kClose, ui::vbOK);
    // Final with OK fills the sheet from what is in the window, not from a saved order.
    w.Command1[1]->click();
    QVERIFY(msgs.allConsumed());
    const DischargeOrder::ProcessingSheetValues& v = DischargeOrder::SheetValues();
    QCOMPARE(v.Doctor1, QStringLiteral("DR. MENDOZA  800.00"));
    // "REYES, ANA LIM" yields the surname before the comma, in mixed case: "Reyes".
    QCOMPARE(v.Lastname, QStringLiteral("Reyes"));
    QCOMPARE(v.Idnum, QStringLiteral("7001B"));
    QCOMPARE(v.Billupto, QStringLiteral("01/14/2026"));
    // The window's remarks are also handed to frmRemarks::RequestRemarks.
    QCOMPARE(frmRemarks::RequestRemarks, QStringLiteral("FOR FOLLOW-UP"));
    QCOMPARE(m_db->scalar("SELECT RecordStatus FROM Velmora..tbKidneyDischargeNotice WHERE IdNum = '7001B'").toString(),
             QStringLiteral("F"));
    // the processing sheet prints these values
    ModalScript modal;
    QString printed, caption;
    // Takes the text and title of the report viewer if one opens; any other dialog is only
    // rejected.
    modal.then([&](QDialog* d) {
        if (auto* v = qobject_cast<frmReportviewer*>(d)) {
            printed = v->CRViewer1->text();
            caption = v->windowTitle();
        }
        return int(QDialog::Rejected);
    });
    // Prints from the values Final stored, so it needs no further input.
    w.PrintProcessingSheet();
    QCOMPARE(caption, QStringLiteral("PATIENT'S LEDGER"));
    QVERIFY2(printed.contains("Reyes") && printed.contains("DR. MENDOZA") && printed.contains("7001B"),
             qPrintable(printed));
}

void TestDischargeWorkstation::sheetParametersMatchWithoutCase()
{
    DischargeOrder::ProcessingSheetValues v;
    v.Lastname = "REYES";
    // The sheet hands over 22 name/value pairs.
    const auto params = DischargeOrder::SheetParameters(v, "1001");
    QCOMPARE(params.size(), 22);
    int matched = 0;
    for (const auto& [name, value] : params)
        if (name.compare("LASTNAME", Qt::CaseInsensitive) == 0) {
            ++matched;
            QCOMPARE(value, QStringLiteral("REYES"));
        }
    QCOMPARE(matched, 1);
}

// ---- discharge ----

void TestDischargeWorkstation::dischargeChecks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("discharged");
    // A notice row for 5001 with the given status; %1 is filled per row.
    const QString notice = "INSERT INTO Velmora..tbKidneyDischargeNotice (IdNum, HospNum, NoticeDate, RecordStatus) "
                           "VALUES ('5001', 'H1', '2026-01-14 08:00:00', '%1');";
    // Marks every nurse logbook entry P. Rows without this line still have a pending request.
    const QString served = "UPDATE STATION..tbNurseLogBook SET RecordStatus = 'P';";
    QTest::newRow("no discharge order") << served << true << Discharging::NoOrderMessage << false;
    QTest::newRow("notice not printed") << notice.arg("F") + served << true << Discharging::NotPrintedMessage << false;
    // The printed status is matched case-sensitively: "p" is refused like "F".
    QTest::newRow("lower-case p is not printed") << notice.arg("p") + served << true << Discharging::NotPrintedMessage
                                                 << false;
    QTest::newRow("a pending request") << notice.arg("P") << true << Discharging::PendingMessage << false;
    // All checks on the order pass, but no result or disposition is chosen, so the window asks for
    // them.
    QTest::newRow("no result or disposition") << notice.arg("P") + served << false << Discharging::ChooseMessage
                                              << false;
    // The order is printed and nothing is pending, but tbPatient already has a DcrDate. The
    // confirmation is still asked before the refusal.
    QTest::newRow("already discharged elsewhere")
        << notice.arg("P") + served + "UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-01-15 09:00:00' "
                                      "WHERE IdNum = '5001';"
        << true << "could not be discharged" << false;
    QTest::newRow("discharged") << notice.arg("P") + served << true << "Patient Successfully Discharged !" << true;
}

void TestDischargeWorkstation::dischargeChecks()
{
    QFETCH(QString, setup);
    QFETCH(bool, choose);
    QFETCH(QString, message);
    QFETCH(bool, discharged);
    // The setup is split on ';' and each statement is run separately. SkipEmptyParts drops the
    // empty piece after the trailing semicolon. A semicolon inside a literal would split it
    // wrongly, and none of the rows has one.
    for (const QString& sql : setup.split(';', Qt::SkipEmptyParts))
        testsupport::exec(m_db->conn(), sql);
    Global::PatientSearch->ValidateAdmission("5001");
    // Admission 5001, old room 301, and the stay's start of 10 Jan 2026 08:30.
    frmDischargeMenu w("5001", "301", QDateTime(QDate(2026, 1, 10), QTime(8, 30)));
    if (choose) {
        // Result index 1 and disposition index 0 give codes "2" and "1", as autopsiedGoesWithDied
        // shows with "21".
        w.optResults[1]->click();
        w.optDisposition[0]->click();
    }
    MessageScript msgs;
    // The confirmation comes only after every check on the order and requests has passed. Only the
    // success row and the already-discharged row reach it.
    const bool asks = message == "Patient Successfully Discharged !" || message == "could not be discharged";
    if (asks)
        msgs.expect("The Patient is about to be discharged. Do you want to proceed?", ui::vbYes);
    msgs.expect(message);
    // cmdOptions[0] is the discharge button.
    w.cmdOptions[0]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(w.result(), int(discharged ? QDialog::Accepted : QDialog::Rejected));
    if (discharged) {
        // Expected value "211001": result 2, disposition 1 and DischargedBy 1001, then today's
        // date as DcrDate.
        QCOMPARE(m_db->scalar("SELECT DcrResult || DcrDisposition || DischargedBy || ':' || substr(DcrDate, 1, 10) "
                              "FROM PATIENT_DATA..tbPatient WHERE IdNum = '5001'").toString(),
                 "211001:" + QDate::currentDate().toString("yyyy-MM-dd"));
    }
}

void TestDischargeWorkstation::choicesAreResetOnEveryOpening()
{
    {
        frmDischargeMenu w("5001", "301", QDateTime(QDate(2026, 1, 10), QTime(8, 30)));
        w.optResults[0]->click();
        w.optDisposition[1]->click();
        // Result index 0 and disposition index 1 give "1" and "2".
        QCOMPARE(w.ResultCode() + w.DispositionCode(), QStringLiteral("12"));
    }
    frmDischargeMenu w("5001", "301", QDateTime(QDate(2026, 1, 10), QTime(8, 30)));
    // A new window starts with no choice and with today's date, whatever the last window held.
    QCOMPARE(w.ResultCode(), QString());
    QCOMPARE(w.DispositionCode(), QString());
    QCOMPARE(w.dischargeDate()->Value().date(), QDate::currentDate());
    // a date outside the stay stays as set, for the save to refuse
    w.dischargeDate()->setValue(QDate(2026, 1, 9));
    QCOMPARE(w.dischargeDate()->Value().date(), QDate(2026, 1, 9));
}

void TestDischargeWorkstation::autopsiedGoesWithDied()
{
    frmDischargeMenu w("5001", "301", QDateTime(QDate(2026, 1, 10), QTime(8, 30)));
    // Choosing Autopsied checks result index 3, "Died", by itself.
    w.optDisposition[3]->click();   // Autopsied
    QVERIFY(w.optResults[3]->isChecked());
    w.optDisposition[0]->click();   // Discharged
    // Moving the disposition away from Autopsied clears the forced result instead of keeping it.
    QCOMPARE(w.ResultCode(), QString());
    // with "Discharged" a result can still be chosen
    w.optResults[1]->click();
    QCOMPARE(w.ResultCode() + w.DispositionCode(), QStringLiteral("21"));
    // "Died" does not go with "Discharged": the disposition is to be chosen again
    w.optResults[3]->click();
    // Choosing Died clears the "Discharged" disposition. That leaves result 4 and an empty
    // disposition, shown as "4|".
    QCOMPARE(w.ResultCode() + "|" + w.DispositionCode(), QStringLiteral("4|"));
}

void TestDischargeWorkstation::roomTransfer_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("moved");
    // A blank room is refused before any lookup.
    QTest::newRow("blank") << "" << "" << "Can't Save a Blank New Room" << false;
    QTest::newRow("unknown room") << "" << "999" << "Room 999 is not found." << false;
    // Three spaces are not treated as blank: they are looked up and not found.
    QTest::newRow("only blanks is not blank") << "" << "   " << "is not found" << false;
    // Room 205 exists, but 5001 already has a DcrDate, so the move is refused after the question.
    QTest::newRow("patient already discharged")
        << "UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-01-15 09:00:00' WHERE IdNum = '5001'" << "205"
        << "could not be transferred to Room 205" << false;
    QTest::newRow("moved") << "" << "205" << "Patient Successfully Transfered to 205" << true;
}

void TestDischargeWorkstation::roomTransfer()
{
    QFETCH(QString, setup);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, moved);
    if (!setup.isEmpty())
        testsupport::exec(m_db->conn(), setup);
    // frmFinal is opened first, with its timer stopped, so the last check can see whether the
    // transfer restarted it.
    frmFinal* f = open("5001", "H1");
    frmDischargeMenu w("5001", "301", QDateTime(QDate(2026, 1, 10), QTime(8, 30)));
    QCOMPARE(w.txtOldRoom->text(), QStringLiteral("301"));
    // Return is pressed only on 205. That fills the new room's station, "Third floor south", from
    // the seeded room.
    QTest::keyClicks(w.txtNewRoom, typed);
    if (typed == "205") {
        QTest::keyClick(w.txtNewRoom, Qt::Key_Return);
        QCOMPARE(w.txtNewStation->text(), QStringLiteral("Third floor south"));
    }
    MessageScript msgs;
    if (typed == "205")
        msgs.expect("Are you sure you want to Transfer this patient  to Room 205", ui::vbYes);
    msgs.expect(message);
    // cmdTransfer[0] is the transfer button.
    w.cmdTransfer[0]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(w.result(), int(moved ? QDialog::Accepted : QDialog::Rejected));
    // On a refusal the room stays 301 and no transfer row is written; a move writes exactly one.
    QCOMPARE(m_db->scalar("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = '5001'").toString(),
             moved ? QStringLiteral("205") : QStringLiteral("301"));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM PATIENT_DATA..tbRoomTransfer").toInt(), moved ? 1 : 0);
    // the workstation reloads its header after a move
    QCOMPARE(f->Timer1->isActive(), moved);
}

QTEST_MAIN(TestDischargeWorkstation)
#include "tst_dischargeWorkstation.moc"
