// The charge posting window as the workstation opens it: legend, requesting
// doctor, senior banner, the list of posted charges, F3, the blinking picture,
// and the window opened for two patients in turn.
#include "../workstation/WorkstationFixture.h"
#include "ChargeWindow.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "common/CurrentPatient.h"
#include "common/GridEntry.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/frmReportviewer.h"
#include "platform/reports/ReportViewer.h"
#include "workstation/frmFinal.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace testsupport;
using Kind = PatientTypes::Kind;

// Test class for the charge posting window. One database and one session are made in initTestCase
// and shared by every slot, so rows a slot writes stay for the slots after it unless the slot
// removes them. reprintLeavesOutWhatWasCancelled removes its rows through a scope guard. cleanup
// runs after each slot and unloads both windows, so every slot opens its charge window afresh.
class TestFrmCharge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void opensWithLegendDoctorAndAFreshGrid();
    void samePatientAgainKeepsTheEntry();
    void anotherPatientWithLinesEnteredAsksFirst();
    void anotherPatientWithoutLinesStartsAfresh();
    void closedAccountOpensNothing();
    void admissionWithoutRoomClassOpensNothing();
    void seniorCitizenBanner();
    void doctorCodeZeroAllowsAFreeName();
    void doctorByCodeAndThroughTheSearch();
    void listOfPostedCharges();
    void emptyListHidesItsButtons();
    void reprintOfTheSelectedSlip();
    void reprintLeavesOutWhatWasCancelled();
    void f3DeletesTheCurrentRow();
    void grandTotal();
    void blinkingPicture();
    void postChargesNeedsItsRight();
    void ignoreDeletesTheLineAndRenumbers();
    void stockLocationOfADepartment();
    void departmentsOfTheFirstTenLabelsOnly();
    void exitAsksFirst();
    void typedLinesAreKeptByDefault_data();
    void typedLinesAreKeptByDefault();
    void mnemonicsAreUnique();

private:
    frmFinal* workstation(const QString& admission, const QString& hospital, Kind kind);
    frmCharge* openCharges(const QString& admission, const QString& hospital, Kind kind);
    void typeLine(frmCharge* w);
    // Owns the seeded database for the whole run. m_session is built on it, so it is reset before
    // this in cleanupTestCase.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

// The seeded charges for admission 5001 are: slip C101K with HEMODIALYSIS at 3500 and HEPARIN at
// 700 (quantity 2); slip C102K with EPOETIN, debited and then credited by a 'C' row; and an X-ray
// line from station LB. The list and reprint tests below count on exactly these rows.
void TestFrmCharge::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    db::Connection& c = m_db->conn();
    fixture::seedWorkstation(c);
    testsupport::seedChargeDepartments(c);
    // Clearance of the unit's charges for the admissions charged here.
    testsupport::exec(c, "UPDATE PATIENT_DATA..tbpatient2 SET OkeyHM = 1");
    // Admission 5010 gets its clearance row here, before any patient row exists for it.
    // admissionWithoutRoomClassOpensNothing adds the patient later.
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbpatient2 (Idnum, OkeyHM) VALUES ('5010',1)");
    // H3 (admission 7001B) is the senior citizen whose banner the tests expect. H1 is not, so its
    // banner stays hidden.
    testsupport::exec(c, "UPDATE PATIENT_DATA..tbMaster SET SeniorCitizen = 1 WHERE HospNum = 'H3'");
    testsupport::exec(c, "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, RevenueID, "
              "Description, TransType, StationID, RefNum, RequestNum, LocationID) VALUES "
              "('H1','5001','HD01',3500,1,'2026-01-10 09:00:00','HM','HEMODIALYSIS','D','TQ','C101K','TQ1',NULL),"
              "('H1','5001','MD210',700,2,'2026-01-10 09:00:00','HY','HEPARIN','D','TQ','C101K','TQ1','199'),"
              "('H1','5001','MD220',1200,1,'2026-01-10 09:05:00','HY','EPOETIN','D','TQ','C102K','TQ2','199'),"
              "('H1','5001','MD220',1200,1,'2026-01-10 10:00:00','HY','EPOETIN','C','TQ','C102K','TQ2','199'),"
              "('H1','5001','XR1',500,1,'2026-01-10 09:00:00','XR','CHEST','D','LB','X1','',NULL)");
    // The session lives over every slot, so a slot must not end it.
    m_session = std::make_unique<Session>(*m_db);
}

void TestFrmCharge::cleanupTestCase()
{
    // The session goes first because it is built on the database.
    m_session.reset();
    m_db.reset();
}

// The charge window is unloaded before the workstation it was opened from. The rights string is
// put back to '|1|3|10' after every slot because postChargesNeedsItsRight narrows it to '|1|10'.
// The token 3 is the only difference, so right 3 is the one whose absence refuses Post Charges.
void TestFrmCharge::cleanup()
{
    ui::Forms::unload<frmCharge>();
    ui::Forms::unload<frmFinal>();
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|3|10' WHERE EmployeeID = '1001'");
}

frmFinal* TestFrmCharge::workstation(const QString& admission, const QString& hospital, Kind kind)
{
    return openWorkstation(admission, hospital, kind);
}

// Tests read a null return as the window refusing to open, as for a closed account, an incomplete
// admission or a missing right. A repeat call for the same patient returns the window already
// open.
frmCharge* TestFrmCharge::openCharges(const QString& admission, const QString& hospital, Kind kind)
{
    return openChargeWindow(admission, hospital, kind);
}

void TestFrmCharge::typeLine(frmCharge* w)
{
    ui::FlexGrid* g = w->mshflexEntry;
    standLine(w, 1, { "HM", "HD01", "HEMODIALYSIS", "1", "3500" });
    w->AddRow(1);
}

// A fresh window holds a header and one empty line numbered " 1", with a leading space. It has 11
// columns, column 9 is hidden at width 0, and the cursor is in column 1. The doctor's code and
// name are copied from the workstation, and the name box stays locked until code 0 is entered.
// Only HM and HY have labels here, and a department without a label, such as XR, is refused.
void TestFrmCharge::opensWithLegendDoctorAndAFreshGrid()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("POST CHARGES"));
    QCOMPARE(w->lblDepartment[0]->text(), QStringLiteral("HM - HEMODIALYSIS"));
    QCOMPARE(w->lblDepartment[1]->text(), QStringLiteral("HY - HEMODIALYSIS MEDICINES"));
    QCOMPARE(w->lblDepartment[4]->text(), QString());
    QCOMPARE(w->lblDeptCode->text(), QStringLiteral("TQ"));
    QVERIFY(w->CheckDepartment("HY"));
    QVERIFY(!w->CheckDepartment("XR"));
    QCOMPARE(w->txtDoctorID->text(), ui::Forms::get<frmFinal>()->Copies.AttendingDoctorCode.toString());
    QCOMPARE(w->txtDoctor->text(), ui::Forms::get<frmFinal>()->txtDoctor1->text());
    QVERIFY(!w->txtDoctor->isEnabled());
    QCOMPARE(w->mshflexEntry->Rows(), 2);
    QCOMPARE(w->mshflexEntry->Cols(), 11);
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 0), QStringLiteral(" 1"));
    QCOMPARE(w->mshflexEntry->Col(), 1);
    QCOMPARE(w->mshflexEntry->ColWidth(9), 0);
    QVERIFY(!w->cmdOption[0]->isEnabled());
    QVERIFY(!w->fmSenior->isVisibleTo(w));
    QCOMPARE(w->lblMessage->text(), QStringLiteral("Type the Charging Code..(See Department Codes for the list)"));
    QCOMPARE(w->Patient().AdmissionNumber, QStringLiteral("5001"));
}

void TestFrmCharge::samePatientAgainKeepsTheEntry()
{
    // The typed line and the doctor code D3 must survive a second opening for the same admission,
    // with no question asked.
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    typeLine(w);
    w->txtDoctorID->setText("D3");
    MessageScript none;
    QCOMPARE(openCharges("5001", "H1", Kind::InPatient), w);
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QStringLiteral("HD01"));
    QCOMPARE(w->txtDoctorID->text(), QStringLiteral("D3"));
    QVERIFY(none.seen().isEmpty());
}

void TestFrmCharge::anotherPatientWithLinesEnteredAsksFirst()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    typeLine(w);
    // The posted list is loaded as well, so the No and Yes answers can be seen to keep or clear
    // it.
    w->Get_Charges();
    QVERIFY(w->mshflexList->Rows() > 1);
    {
        MessageScript msgs;
        msgs.expect("have not been saved", ui::vbNo);
        openCharges("7001B", "H3", Kind::OutPatient);
        QVERIFY(msgs.allConsumed());
    }
    // No: everything stays with the first patient.
    QCOMPARE(w->Patient().AdmissionNumber, QStringLiteral("5001"));
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QStringLiteral("HD01"));
    QVERIFY(w->mshflexList->Rows() > 1);
    {
        // Yes drops the typed line and the loaded list. The window then serves 7001B with one
        // empty line, a header-only list and a total of "0". The doctor is taken again from the
        // workstation.
        MessageScript msgs;
        msgs.expect("have not been saved", ui::vbYes);
        openCharges("7001B", "H3", Kind::OutPatient);
        QVERIFY(msgs.allConsumed());
    }
    QCOMPARE(w->Patient().AdmissionNumber, QStringLiteral("7001B"));
    QCOMPARE(w->Patient().HospitalNumber, QStringLiteral("H3"));
    QCOMPARE(w->mshflexEntry->Rows(), 2);
    for (int c = 1; c < 11; ++c)
        QVERIFY(w->mshflexEntry->TextMatrix(1, c).isEmpty());
    QCOMPARE(w->mshflexList->Rows(), 1);
    QCOMPARE(w->txtTotal->text(), QStringLiteral("0"));
    QVERIFY(w->fmSenior->isVisibleTo(w));   // H3 is a senior citizen
    QCOMPARE(w->txtDoctor->text(), ui::Forms::get<frmFinal>()->txtDoctor1->text());
}

void TestFrmCharge::anotherPatientWithoutLinesStartsAfresh()
{
    // Nothing is typed here, so switching to another patient asks nothing. The switch still clears
    // state that belonged to the earlier patient.
    frmCharge* w = openCharges("7001B", "H3", Kind::OutPatient);
    QVERIFY(w->fmSenior->isVisibleTo(w));
    MessageScript none;
    openCharges("5001", "H1", Kind::InPatient);
    QVERIFY(none.seen().isEmpty());
    QVERIFY(!w->fmSenior->isVisibleTo(w));   // the banner was the earlier patient's
    QCOMPARE(w->Patient().HospitalNumber, QStringLiteral("H1"));
}

void TestFrmCharge::closedAccountOpensNothing()
{
    // The refusal shows under the title "Message" with the exclamation icon, and no window is
    // returned.
    MessageScript msgs;
    msgs.expect("The patient's account has already been closed");
    QVERIFY(!openCharges("5003", "H2", Kind::InPatient));
    QCOMPARE(msgs.seen().value(0).title, QStringLiteral("Message"));
    QCOMPARE(msgs.seen().value(0).icon(), int(ui::vbExclamation));
}

void TestFrmCharge::admissionWithoutRoomClassOpensNothing()
{
    // A patient whose admission row has a NULL RoomID. The window refuses it and reports the
    // admission as incomplete.
    testsupport::exec(m_db->conn(), "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('H7','Lopez','Rita')");
    testsupport::exec(m_db->conn(), "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID) "
                         "VALUES ('5010','H7','2026-01-12 10:00:00',NULL)");
    // (its clearance row is made with the fixture)
    MessageScript msgs;
    // Every message box is answered, and only the joined texts are searched. Other messages may
    // therefore come before or after the incomplete-records one.
    msgs.acceptAll();
    QVERIFY(!openCharges("5010", "H7", Kind::InPatient));
    QVERIFY(msgs.texts().join('|').contains("Patient Has Incomplete Admission Records!"));
}

void TestFrmCharge::seniorCitizenBanner()
{
    frmCharge* w = openCharges("7001B", "H3", Kind::OutPatient);
    QVERIFY(w->fmSenior->isVisibleTo(w));
    QCOMPARE(w->Label5->text(), QStringLiteral("Senior Citizen"));
}

void TestFrmCharge::doctorCodeZeroAllowsAFreeName()
{
    // Code 0 unlocks the name box for a name typed freely. ModalScript counts zero dialogs, so no
    // doctor search opens.
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    ModalScript noDialog;
    w->txtDoctorID->setText("0");
    QTest::keyClick(w->txtDoctorID, Qt::Key_Return);
    QVERIFY(w->txtDoctor->isEnabled());
    QCOMPARE(noDialog.shown(), 0);
}

void TestFrmCharge::doctorByCodeAndThroughTheSearch()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    // Return on code D2 fills the name from the doctor table without a dialog.
    w->txtDoctorID->setText("D2");
    QTest::keyClick(w->txtDoctorID, Qt::Key_Return);
    QCOMPARE(w->txtDoctor->text(), QStringLiteral("DR. Carmela Santiago"));
    QCOMPARE(w->txtDoctorID->text(), QStringLiteral("D2"));

    ModalScript modal;
    // The scripted search types "VILL", selects the list's row 1 and presses Select. The expected
    // name and code D1 are those of the doctor on that row.
    modal.then([](QDialog* d) {
        auto* dlg = static_cast<components::PickListDialog*>(d);
        dlg->txtSearch->setText("VILL");
        dlg->grdList->setRow(1);
        dlg->cmdSelect->click();
        return int(QDialog::Accepted);
    });
    w->txtDoctor->clear();
    w->cmdDoctor->click();
    QCOMPARE(w->txtDoctor->text(), QStringLiteral("DR. Villanueva,Ramon Tolentino"));
    QCOMPARE(w->txtDoctorID->text(), QStringLiteral("D1"));

    // Again on the doctor the boxes show: the list opens on his last name.
    QString searched;
    // The second search is rejected, so the code D1 chosen before must stay. The expected search
    // text "VILLANUEVA" is the shown name "DR. Villanueva,Ramon Tolentino" up to its comma,
    // without "DR. ", in capitals.
    modal.then([&](QDialog* d) {
        searched = static_cast<components::PickListDialog*>(d)->txtSearch->text();
        return int(QDialog::Rejected);
    });
    w->cmdDoctor->click();
    QVERIFY(modal.allConsumed());
    QCOMPARE(searched, QStringLiteral("VILLANUEVA"));
    QCOMPARE(w->txtDoctorID->text(), QStringLiteral("D1"));

    // Nothing to pick for a name typed freely: no empty list, and both boxes stay.
    w->txtDoctorID->setText("0");
    w->txtDoctor->setText("ZZZ");
    MessageScript nothing;
    nothing.expect("Nothing was found for \"ZZZ\".");
    w->cmdDoctor->click();
    QVERIFY(nothing.allConsumed());
    QCOMPARE(w->txtDoctorID->text(), QStringLiteral("0"));
    QCOMPARE(w->txtDoctor->text(), QStringLiteral("ZZZ"));
}

void TestFrmCharge::listOfPostedCharges()
{
    // Three rows means a header plus HEMODIALYSIS and HEPARIN of slip C101K. Column 4 holds the
    // quantity 2, column 6 the slip number and column 9 the stock location, which is 199 for
    // HEPARIN and empty for the service whose location is NULL. The first line is selected and the
    // reprint button enabled.
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    QTest::keyClick(w->Command1[3], Qt::Key_Return);   // Return on the focused button presses it
    ui::FlexGrid* l = w->mshflexList;
    // The unit's two lines still standing; the cancelled one and another unit's are not listed.
    QCOMPARE(l->Rows(), 3);
    QCOMPARE(l->TextMatrix(1, 1), QStringLiteral("HM"));
    QCOMPARE(l->TextMatrix(2, 2), QStringLiteral("MD210"));
    QCOMPARE(l->TextMatrix(2, 4), QStringLiteral("2"));
    QCOMPARE(l->TextMatrix(2, 6), QStringLiteral("C101K"));
    QCOMPARE(l->TextMatrix(2, 9), QStringLiteral("199"));
    QCOMPARE(l->TextMatrix(1, 9), QString());
    QCOMPARE(l->TextMatrix(0, 6), QStringLiteral("ChargeSlip #"));
    QCOMPARE(l->Row(), 1);
    QVERIFY(w->cmdOption[0]->isEnabled());
    QVERIFY(!w->txtMessage->isVisibleTo(w));
}

void TestFrmCharge::emptyListHidesItsButtons()
{
    // No charges are seeded for 7001B, so the list shows its message and hides both option
    // buttons. A click on the list brings the reprint button back.
    frmCharge* w = openCharges("7001B", "H3", Kind::OutPatient);
    w->Get_Charges();
    QVERIFY(w->txtMessage->isVisibleTo(w));
    QCOMPARE(w->txtMessage->text(), QStringLiteral("No Charges Entered........"));
    QVERIFY(!w->cmdOption[0]->isVisibleTo(w));
    QVERIFY(!w->cmdOption[1]->isVisibleTo(w));
    emit w->mshflexList->Click();
    QVERIFY(w->cmdOption[0]->isVisibleTo(w));
}

void TestFrmCharge::reprintOfTheSelectedSlip()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    w->Get_Charges();
    // Row 2 is HEPARIN of slip C101K, and the reprint prints the whole slip. Worked total: 3500
    // for HEMODIALYSIS plus 700 for HEPARIN gives 4,200.00. EPOETIN belongs to C102K and must not
    // appear.
    w->mshflexList->setRow(2);
    ModalScript modal;
    QString caption, shown;
    // The viewer is read and then rejected, so no report stays open. A dialog of another type is
    // rejected without being read.
    modal.then([&](QDialog* d) {
        auto* v = qobject_cast<frmReportviewer*>(d);
        if (!v)
            return int(QDialog::Rejected);
        caption = v->windowTitle();
        shown = v->CRViewer1->text();
        return int(QDialog::Rejected);
    });
    w->cmdOption[0]->click();
    QCOMPARE(modal.shown(), 1);
    QCOMPARE(caption, QStringLiteral("RE-Print ChargeSlip"));
    QVERIFY2(shown.contains(QStringLiteral("Velmora Slip No.: C101K")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("HEPARIN")));
    QVERIFY(shown.contains(QStringLiteral("HEMODIALYSIS")));
    QVERIFY(!shown.contains(QStringLiteral("EPOETIN")));   // another slip
    QVERIFY(shown.contains(QStringLiteral("4,200.00")));   // the slip's total
}

void TestFrmCharge::reprintLeavesOutWhatWasCancelled()
{
    db::Connection& c = m_db->conn();
    // Slip C103K has HEMODIALYSIS at 3500 and CATHETER CARE at 300, the latter debited and then
    // credited. The reprint must show 3,500.00, not 3500 + 300 = 3,800.00.
    testsupport::exec(c, "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, RevenueID, "
              "Description, TransType, StationID, RefNum, RequestNum, LocationID) VALUES "
              "('H1','5001','HD01',3500,1,'2026-01-11 09:00:00','HM','HEMODIALYSIS','D','TQ','C103K','TQ3',NULL),"
              "('H1','5001','HD05',300,1,'2026-01-11 09:00:00','HM','CATHETER CARE','D','TQ','C103K','TQ3',NULL),"
              "('H1','5001','HD05',300,1,'2026-01-11 10:00:00','HM','CATHETER CARE','C','TQ','C103K','TQ3',NULL)");
    // Runs when the slot ends, even after a failed check, so the shared database keeps only the
    // rows from initTestCase.
    auto cleanUp = qScopeGuard([&c] { testsupport::exec(c, "DELETE FROM Velmora..tbKidneyCharges WHERE RefNum = 'C103K'"); });
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    w->Get_Charges();
    int row = 0;
    // The slip column is trimmed before comparing. If several lines hold C103K, the last one is
    // selected, and any of them prints the same slip.
    for (int r = 1; r < w->mshflexList->Rows(); ++r)
        if (w->mshflexList->TextMatrix(r, 6).trimmed() == QLatin1String("C103K"))
            row = r;
    QVERIFY(row > 0);
    w->mshflexList->setRow(row);
    ModalScript modal;
    QString shown;
    modal.then([&](QDialog* d) {
        if (auto* v = qobject_cast<frmReportviewer*>(d))
            shown = v->CRViewer1->text();
        return int(QDialog::Rejected);
    });
    w->cmdOption[0]->click();
    QCOMPARE(modal.shown(), 1);
    // What stands after the cancellation: the cancelled line and its amount are gone.
    QVERIFY2(shown.contains(QStringLiteral("Velmora Slip No.: C103K")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("HEMODIALYSIS")), qPrintable(shown));
    QVERIFY2(!shown.contains(QStringLiteral("CATHETER CARE")), qPrintable(shown));
    QVERIFY2(shown.contains(QStringLiteral("3,500.00")) && !shown.contains(QStringLiteral("3,800.00")),
             qPrintable(shown));
}

void TestFrmCharge::f3DeletesTheCurrentRow()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    typeLine(w);
    ui::FlexGrid* g = w->mshflexEntry;
    QCOMPARE(g->Rows(), 3);
    standLine(w, 2, { "HY", "MD210", "HEPARIN", "1", "350", "199" });
    g->setRow(2);
    QTest::keyClick(w->txtEntry, Qt::Key_F3);
    // the line is gone; the next entry goes on an empty line, not over line 1
    QCOMPARE(g->Rows(), 3);
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("HM"));
    QVERIFY(g->TextMatrix(2, 1).isEmpty());
    QCOMPARE(g->Row(), 2);
    QCOMPARE(g->Col(), 1);
    g->setRow(1);
    // The second F3 is pressed in the doctor code box, not the grid editor, and still empties the
    // grid's current row 1.
    QTest::keyClick(w->txtDoctorID, Qt::Key_F3);   // from any control of the window
    QCOMPARE(g->Rows(), 3);
    QVERIFY(g->TextMatrix(1, 1).isEmpty());
}

void TestFrmCharge::grandTotal()
{
    // Worked total: 3500 from typeLine plus 12.5 from row 2 gives 3512.50.
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    typeLine(w);
    standLine(w, 2, { "HM", "HD02", "HEMODIALYSIS", "1", "12.5" });
    QCOMPARE(w->txtTotal->text(), QStringLiteral("3512.50"));
    // A code nothing found charges nothing; a discount is taken off.
    w->mshflexEntry->setRows(4);
    w->Line(3).setDepartment("HM", EntryLine::Kind::Service);
    w->Line(3).setTypedCode("ZZ");
    w->ShowLine(3);
    QCOMPARE(w->txtTotal->text(), QStringLiteral("3512.50"));
    // A discount line of 500 is subtracted: 3512.50 − 500 = 3012.50.
    w->Line(3) = EntryLine("SM", EntryLine::Kind::Discount);
    w->Line(3).setDiscount("PATIENT DISCOUNT ");
    w->Line(3).setAmount(500);
    w->ShowLine(3);
    QCOMPARE(w->txtTotal->text(), QStringLiteral("3012.50"));
}

void TestFrmCharge::blinkingPicture()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    // The timer ticks every 500 ms. Each tick swaps the picture: the first call shows image 1 and
    // the second shows image 0 again.
    QCOMPARE(w->Timer1->interval(), 500);
    QVERIFY(w->Timer1->isActive());
    w->Timer1_Timer();
    QCOMPARE(w->Picture1->pixmap().toImage(), w->ImageList1[1].toImage());
    w->Timer1_Timer();
    QCOMPARE(w->Picture1->pixmap().toImage(), w->ImageList1[0].toImage());
}

void TestFrmCharge::postChargesNeedsItsRight()
{
    // Drops right 3 from the poster's rights. cleanup restores it after the slot.
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1|10' WHERE EmployeeID = '1001'");
    MessageScript msgs;
    msgs.expect("Sorry you don't have access right to Post Charges!");
    QVERIFY(!openCharges("5001", "H1", Kind::InPatient));
    QVERIFY(msgs.allConsumed());
}

void TestFrmCharge::ignoreDeletesTheLineAndRenumbers()
{
    // Rows are: header, HD01, HD02, empty, giving 4.
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    typeLine(w);
    ui::FlexGrid* g = w->mshflexEntry;
    standLine(w, 2, { "HM", "HD02", "HEMODIALYSIS", "1", "3500" });
    w->AddRow(2);
    QCOMPARE(g->Rows(), 4);
    // Ignore on row 1 empties it but keeps the row. On row 2 it removes the row, so the empty line
    // moves up and is renumbered " 2".
    g->setRow(1);
    w->Command1[1]->click();   // row 1 is emptied and kept
    QCOMPARE(g->Rows(), 4);
    g->setRow(2);
    w->Command1[1]->click();
    QCOMPARE(g->Rows(), 3);
    QCOMPARE(g->TextMatrix(2, 0), QStringLiteral(" 2"));
}

void TestFrmCharge::stockLocationOfADepartment()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    // Cleared first, so the 199 seen afterwards can only come from this call. The padded " HY " is
    // still matched as a department.
    Global::StockLocationID.clear();
    QVERIFY(w->Check_LocationID(" HY "));
    QCOMPARE(Global::StockLocationID, QStringLiteral("199"));
    // A false return leaves StockLocationID as the last true call set it, for an unknown code as
    // well.
    QVERIFY(!w->Check_LocationID("HM"));   // a service department keeps the last location
    QVERIFY(!w->Check_LocationID("QQ"));
    QCOMPARE(Global::StockLocationID, QStringLiteral("199"));
}

void TestFrmCharge::departmentsOfTheFirstTenLabelsOnly()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    // Only labels 0 through 9 are searched. OX placed in label 9 is found, while RM placed in
    // label 10 is not.
    w->lblDepartment[9]->setText("OX - OXYGEN");
    w->lblDepartment[10]->setText("RM - ROOM");
    QVERIFY(w->CheckDepartment("OX"));
    QVERIFY(!w->CheckDepartment("RM"));
    QVERIFY(!w->CheckDepartment("hm"));   // exactly, case included
    QVERIFY(!w->CheckDepartment("HM "));
}

void TestFrmCharge::exitAsksFirst()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    {
        MessageScript msgs;
        msgs.expect("Are you sure to close this program?", ui::vbCancel);
        // The question offers OK and Cancel. Cancel keeps the window, and processEvents lets any
        // pending close run before the check that it is still loaded.
        w->Command1[2]->click();
        QCOMPARE(msgs.seen().value(0).buttons(), int(ui::vbOKCancel));
    }
    QCoreApplication::processEvents();
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    MessageScript msgs;
    msgs.expect("Are you sure to close this program?", ui::vbOK);
    w->Command1[2]->click();
    QVERIFY(!ui::Forms::isLoaded<frmCharge>());
    QVERIFY(ui::Forms::isLoaded<frmFinal>());   // only the window closes
}

// A line typed and not saved (or a code in the editor): Exit's question has
// Cancel the default and the close box asks it too; with nothing typed the
// close box closes at once.
void TestFrmCharge::typedLinesAreKeptByDefault_data()
{
    QTest::addColumn<QString>("typed");   // "", "line", "editor"
    QTest::addColumn<QString>("way");     // "Exit", "close box"
    QTest::newRow("nothing, Exit") << "" << "Exit";
    QTest::newRow("nothing, close box") << "" << "close box";
    QTest::newRow("a line, Exit") << "line" << "Exit";
    QTest::newRow("a line, close box") << "line" << "close box";
    QTest::newRow("a code in the editor, close box") << "editor" << "close box";
}

void TestFrmCharge::typedLinesAreKeptByDefault()
{
    QFETCH(QString, typed);
    QFETCH(QString, way);
    // QPointer turns null once the window is deleted, which is how the closed cases are detected.
    QPointer<frmCharge> w = openCharges("5001", "H1", Kind::InPatient);
    w->show();
    if (typed == QLatin1String("line"))
        typeLine(w);
    else if (typed == QLatin1String("editor"))
        w->txtEntry->setText(QStringLiteral("HM"));
    QCOMPARE(w->hasUnsavedEntries(), !typed.isEmpty());
    // The question is asked when Exit is pressed or anything was typed. With nothing typed, the
    // close box closes at once.
    const bool asks = way == QLatin1String("Exit") || !typed.isEmpty();
    MessageScript msgs;
    if (asks)
        msgs.expect("Are you sure to close this program?", ui::vbCancel);
    if (way == QLatin1String("Exit"))
        w->Command1[2]->click();
    else
        w->close();
    // Deletes windows queued for deletion now, so a window that closed is already null in the
    // check below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().size(), asks ? 1 : 0);
    if (!asks) {
        QVERIFY(!w);   // gone: the next opening makes it afresh
        return;
    }
    // With anything typed, vbDefaultButton2 is added and makes Cancel the default answer. For
    // "nothing, Exit" the style is only vbQuestion + vbOKCancel.
    QCOMPARE(msgs.seen().first().style,
             int(ui::vbQuestion + ui::vbOKCancel + (typed.isEmpty() ? 0 : int(ui::vbDefaultButton2))));
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->hasUnsavedEntries(), !typed.isEmpty());
}

void TestFrmCharge::mnemonicsAreUnique()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    QStringList seen;
    // Takes the first '&' of a text when a character other than '&' follows it, since "&&" prints
    // a literal ampersand. The letter is compared in capitals, so "&a" and "&A" clash.
    auto take = [&seen](const QString& text) {
        const int i = text.indexOf(QLatin1Char('&'));
        if (i >= 0 && i + 1 < text.size() && text.at(i + 1) != QLatin1Char('&')) {
            const QString m = text.mid(i + 1, 1).toUpper();
            QVERIFY2(!seen.contains(m), qPrintable(QStringLiteral("mnemonic %1 twice (%2)").arg(m, text)));
            seen << m;
        }
    };
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        take(b->text());
    // Labels count only when they have a buddy, because only then does their mnemonic move focus.
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->buddy())
            take(l->text());
    QVERIFY(seen.size() >= 8);
}

// Builds main to run the slots in their declared order. Rows that slots add stay in the shared
// database for the later slots.
QTEST_MAIN(TestFrmCharge)
#include "tst_frmCharge.moc"
