// The windows of request cancellation and of the nurse pending requests on the
// demo data, and the discharge order and discharge windows over a demo patient.
// A request is found, shown read-only and cancelled with its reversal; a pending request is picked, posted under the employee's own slip
// with its own request number and printed. With TARQUEL_DISCHARGE_SCREENSHOTS
// set to a folder every window is saved there.
#include "PageText.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/components/PatientSearch.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/HierFlexGrid.h"
#include "platform/ui/MaskEdBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "receivables/DischargeOrder.h"
#include "receivables/PendingRequests.h"
#include "receivables/frmCancelList.h"
#include "receivables/frmCancellation.h"
#include "receivables/frmDischargeMenu.h"
#include "receivables/frmHBPS.h"
#include "receivables/frmPendingList.h"
#include "shell/Global.h"
#include "shell/frmReportviewer.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

using namespace testsupport;

// Drives the request cancellation list and window, the nurse pending request list, and the
// discharge order and discharge menu windows against the demo data, checking both the widgets and
// the rows the windows write. Each test gets its own DemoCopy and a Session built over it from
// init. Cleanup unloads every loaded form before releasing the session and then the database.
// Tests that expect message boxes or modal dialogs install a MessageScript or ModalScript before
// the click that raises them. They then check that every expected message was consumed, or that
// none was seen. cancellationOpensAsChildWindow steps outside this pairing: it calls cleanup
// itself, runs the program through DemoRun, and calls init again at its end.
class TestDischargeRoadWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void requestFoundAndCancelled();
    void noRequestNoCancel();
    void searchKindsAndKeys();
    void downGoesToTheFirstLine();
    void pendingRequestPostedAndPrinted();
    void pendingListAsksBeforeClosing();
    void pendingListSharesItsLetterS();
    void dischargeWindowsOnDemoPatient();
    void noSharedMnemonics();
    void cancellationOpensAsChildWindow();

private:
    // Created in init and released last in cleanup, after the session built over it.
    std::unique_ptr<DemoCopy> m_db;
    // Built on *m_db, so it has to be reset before m_db is; cleanup keeps that order.
    std::unique_ptr<Session> m_session;
};

void TestDischargeRoadWindows::init()
{
    m_db = std::make_unique<DemoCopy>();
    m_session = std::make_unique<Session>(*m_db);
}

void TestDischargeRoadWindows::cleanup()
{
    // Forms are unloaded first, while the session and database they were loaded against still
    // exist.
    ui::Forms::unloadAll();
    m_session.reset();
    m_db.reset();
}

void TestDischargeRoadWindows::requestFoundAndCancelled()
{
    // Takes the last name on the newest inpatient charge that carries a request number, so the
    // search below is sure to find at least one request.
    const QString lastName = m_db->scalar(
        "SELECT m.LastName FROM Velmora..tbKidneyCharges c JOIN PATIENT_DATA..tbMaster m ON m.HospNum = c.HospNum "
        "WHERE c.PatientType = 'I' AND ifnull(c.RequestNum, '') <> '' ORDER BY c.ChargeID DESC LIMIT 1").toString();
    frmCancelList list;
    QCOMPARE(list.cmbSearch->currentText(), QStringLiteral("Patient"));
    QVERIFY(!list.cmdSelect->isEnabled());
    list.txtSearch->setFocus();
    // Types four lower-case letters, and the next check expects the box to show them upper-cased:
    // "abcd" typed shows "ABCD".
    QTest::keyClicks(list.txtSearch, lastName.left(4).toLower());
    QCOMPARE(list.txtSearch->text(), lastName.left(4).toUpper());
    QTest::keyClick(list.txtSearch, Qt::Key_Return);
    QVERIFY(list.cmdSelect->isEnabled());
    // Column 1 holds the request number that ResultCode returns (downGoesToTheFirstLine compares
    // the two), and it is kept out of sight with a width of zero.
    QCOMPARE(list.grdTable->ColWidth(1), 0);
    saveScreenShot(&list, "TARQUEL_DISCHARGE_SCREENSHOTS", "cancel-list.png");
    list.cmdSelect->click();
    QVERIFY(list.Valid());
    const QString request = list.ResultCode();
    QVERIFY(!request.isEmpty());

    frmCancellation w;
    // The request number is set before Form_Load so the load has a request to fill the window
    // from.
    w.setRequestNum(request);
    w.Form_Load();
    QVERIFY(w.cmdSave->isEnabled());
    QVERIFY(!w.txtSname->text().isEmpty());
    for (ui::TextBox* t : { w.txtRefNum, w.txtExam, w.txtAmount, w.txtAdmNo })
        QVERIFY(t->isReadOnly());
    saveScreenShot(&w, "TARQUEL_DISCHARGE_SCREENSHOTS", "cancellation.png");
    const QString slip = w.txtRefNum->text();
    const double total = w.txtAmount->text().toDouble();
    // No nurse charge rows exist under the slip yet, so the sum checked after saving comes only
    // from this cancellation.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM STATION..tbNursePatientCharges WHERE RefNum = ?", { slip }).toInt(), 0);
    // the button cancels at once, without a question
    MessageScript msgs;
    w.cmdSave->click();
    QVERIFY(msgs.seen().isEmpty());
    // The nurse charges under the slip must sum to the negated total, so a 1500.00 request leaves
    // -1500.00.
    QCOMPARE(m_db->scalar("SELECT sum(Amount) FROM STATION..tbNursePatientCharges WHERE RefNum = ?", { slip }).toDouble(),
             -total);
    // what the charge window had cancelled of it keeps its own cancellation
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE RequestNum = ? AND CancelDate IS NULL",
                          { request }).toInt(),
             m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyCharges d WHERE RequestNum = ? AND EXISTS (SELECT 1 "
                          "FROM Velmora..tbKidneyCharges c WHERE c.TransType = 'C' AND c.IdNum = d.IdNum "
                          "AND c.RefNum = d.RefNum AND c.ItemID = d.ItemID AND c.RevenueID = d.RevenueID)",
                          { request }).toInt());
    // the window closed without the abandon question
    QVERIFY(w.isHidden());
}

void TestDischargeRoadWindows::noRequestNoCancel()
{
    frmCancellation w;
    // A request number absent from the data: the window loads empty and Save stays disabled.
    w.setRequestNum("NO-SUCH");
    w.Form_Load();
    QVERIFY(!w.cmdSave->isEnabled());
    QCOMPARE(w.txtSname->text(), QString());
    w.show();
    MessageScript none;   // empty window: closes without asking
    w.cmdClose->click();
    QVERIFY(none.seen().isEmpty());
}

void TestDischargeRoadWindows::searchKindsAndKeys()
{
    // Any slip with a request number; with search kind 1 it must come back in column 2 of the
    // first grid row.
    const QString slip = m_db->scalar("SELECT RefNum FROM Velmora..tbKidneyCharges WHERE ifnull(RequestNum, '') <> '' "
                                      "LIMIT 1").toString();
    frmCancelList list;
    list.cmbSearch->setCurrentIndex(1);
    // The two leading spaces check that the search still matches when the key is padded.
    list.txtSearch->setText("  " + slip);
    QTest::keyClick(list.txtSearch, Qt::Key_Return);
    QVERIFY(list.cmdSelect->isEnabled());
    QCOMPARE(list.grdTable->TextMatrix(1, 2), slip);
    // nothing found: the list empties and nothing can be chosen
    list.txtSearch->setText("ZZZ-NONE");
    QTest::keyClick(list.txtSearch, Qt::Key_Return);
    QVERIFY(!list.cmdSelect->isEnabled());
    // A double-click and then Close on an empty list both leave Valid false, so a caller sees no
    // choice.
    list.grdTable_DblClick();
    QVERIFY(!list.Valid());
    list.cmdClose->click();
    QVERIFY(!list.Valid());
}

// Down from the search box makes the list's first line current, whichever was
// current before, and goes to the list; Return there chooses that request.
void TestDischargeRoadWindows::downGoesToTheFirstLine()
{
    frmCancelList list;
    list.show();
    list.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    list.cmbSearch->setCurrentIndex(1);
    list.txtSearch->setFocus();
    QTest::keyClick(list.txtSearch, Qt::Key_Return);   // every slip
    QVERIFY2(list.grdTable->Rows() >= 3, "the demo holds at least two requests");
    const QString first = list.grdTable->TextMatrix(1, 1);
    QVERIFY(first != list.grdTable->TextMatrix(2, 1));
    // Row 2 is made current on purpose, so the Down key has to move the current row back to 1
    // rather than keep it.
    list.grdTable->setRow(2);
    list.txtSearch->setFocus();
    QTest::keyClick(list.txtSearch, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(list.grdTable));
    QCOMPARE(list.grdTable->Row(), 1);
    QTest::keyClick(list.grdTable, Qt::Key_Return);
    QVERIFY(list.Valid());
    QCOMPARE(list.ResultCode(), first);
}

void TestDischargeRoadWindows::pendingRequestPostedAndPrinted()
{
    frmPendingList w;
    w.show();
    w.Search();
    QVERIFY(w.grdPendingList->Rows() >= 4);   // three pending requests
    QCOMPARE(w.grdPendingList->ColWidth(5), 0);
    // before a row is chosen nothing is saved, and the window says why
    {
        MessageScript msgs;
        msgs.expect(frmPendingList::NoRequestChosenMessage);
        // cmdPending[0] is the Save and Print button, whose caption pendingListSharesItsLetterS
        // checks.
        w.cmdPending[0]->click();
        QVERIFY(msgs.allConsumed());
    }
    QVERIFY(w.isVisible());
    saveScreenShot(&w, "TARQUEL_DISCHARGE_SCREENSHOTS", "pending-list.png");
    // Row 2 is the second data row after the header row 0; its request number and doctor are read
    // before posting so they can be matched to the saved charge.
    w.grdPendingList->setRow(2);
    const QString request = w.grdPendingList->TextMatrix(2, PendingRequests::cRequestNum);
    const QString doctor = w.grdPendingList->TextMatrix(2, PendingRequests::cDoctorName);
    ModalScript modal;
    QString printed;
    QStringList pages;
    // Every modal dialog the posting raises comes here: the report viewer's text and rendered
    // pages are captured, and the dialog is rejected so the test goes on without user input.
    modal.then([&](QDialog* d) {
        if (auto* v = qobject_cast<frmReportviewer*>(d)) {
            printed = v->CRViewer1->text();
            v->CRViewer1->finishRendering();
            pages = printedPages(*v->CRViewer1->document());
        }
        return int(QDialog::Rejected);
    });
    w.cmdPending[0]->click();
    const QString slip = w.lastSlip();
    QVERIFY(slip.startsWith("C") && slip.endsWith(Global::SlipSuffix));
    QVERIFY2(printed.contains(slip) && printed.contains(request), qPrintable(printed));
    // the form names who posted it, as every other slip does
    const QString poster = m_db->scalar("SELECT FirstName || ' ' || LastName FROM PASSWORD..tbPasswordMaster "
                                        "WHERE EMPLOYEEID = '1001'").toString();
    QVERIFY(!poster.trimmed().isEmpty());
    QVERIFY2(firstMissing(pages, { QStringLiteral("Posted by: ") + poster }).isEmpty(), qPrintable(pages.join("\n")));
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // The charge saved under the new slip must keep the chosen row's request number and doctor,
    // joined here as request|doctor.
    QCOMPARE(m_db->scalar("SELECT RequestNum || '|' || DoctorName FROM Velmora..tbKidneyCharges WHERE RefNum = ?",
                          { slip }).toString(),
             request + "|" + doctor);
    // the print row was read inside the posting's transaction and is gone
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbKidneyChargePrint").toInt(), 0);
    // the printed list shows it now
    frmPendingList printedList;
    // chkView switches the list to printed requests; the posted request must appear in one of its
    // rows from row 1 on.
    printedList.chkView->click();
    bool found = false;
    for (int r = 1; r < printedList.grdPendingList->Rows(); ++r)
        found = found || printedList.grdPendingList->TextMatrix(r, PendingRequests::cRequestNum) == request;
    QVERIFY(found);
}

void TestDischargeRoadWindows::pendingListAsksBeforeClosing()
{
    frmPendingList w;
    w.show();
    MessageScript msgs;
    // Answering No keeps the window open; the second close, answered Yes, hides it.
    msgs.expect("Are you sure you want to Close Nurse Pending Request?", ui::vbNo);
    w.cmdClose->click();
    QVERIFY(w.isVisible());
    msgs.expect("Are you sure you want to Close Nurse Pending Request?", ui::vbYes);
    w.cmdClose->click();
    QVERIFY(msgs.allConsumed());
    QVERIFY(!w.isVisible());
}

// "&Search Patient" and "&Save and Print" share S: each Alt+S moves the focus
// to the next of them, and neither is pressed.
void TestDischargeRoadWindows::pendingListSharesItsLetterS()
{
    frmPendingList w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.cmdPending[0]->text(), QStringLiteral("&Save and Print"));
    w.grdPendingList->setRow(2);   // a request chosen: pressing the button would post it
    QSet<QWidget*> visited;
    MessageScript msgs;
    // Two Alt+S presses must visit both controls sharing S; the set records which got focus, and
    // the message script would catch any press that posted.
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        visited.insert(QApplication::focusWidget());
    }
    QCOMPARE(visited, (QSet<QWidget*>{ w.txtSearch, w.cmdPending[0] }));
    // No message, a visible window and an empty last slip together show that neither control was
    // triggered.
    QVERIFY(msgs.seen().isEmpty());
    QVERIFY(w.isVisible());
    QVERIFY(w.lastSlip().isEmpty());
}

void TestDischargeRoadWindows::dischargeWindowsOnDemoPatient()
{
    // the demo patient whose processing sheet billing has printed
    const QString adm = m_db->scalar("SELECT IdNum FROM Velmora..tbKidneyDischargeNotice WHERE RecordStatus = 'P'").toString();
    const QString hosp = m_db->scalar("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { adm }).toString();
    // The room and admission date passed to the discharge menu below are read from
    // Global::PatientSearch->Admission after this validation.
    QVERIFY(Global::PatientSearch->ValidateAdmission(adm));
    {
        // The order window lives only in this block, so it is destroyed before the discharge menu
        // opens.
        frmHBPS order({ adm, hosp, "PATIENT", "Married", false });
        QVERIFY(!order.Command1[0]->isEnabled());   // printed by billing: locked
        QCOMPARE(order.txtMedDiagnosis->toPlainText(), QStringLiteral("END-STAGE RENAL DISEASE ON MAINTENANCE HEMODIALYSIS"));
        QCOMPARE(DischargeOrder::SheetValues().Idnum, adm);   // the ward's order fills the sheet's values
        saveScreenShot(&order, "TARQUEL_DISCHARGE_SCREENSHOTS", "discharge-order.png");
    }
    const QString room = Global::PatientSearch->Admission.Room.RoomID;
    frmDischargeMenu w(adm, room, Global::PatientSearch->Admission.AdmissionDate);
    // Picks the second result and the first disposition before discharging; the tab switches only
    // take screenshots and return to tab 0 before saving.
    w.optResults[1]->click();
    w.optDisposition[0]->click();
    saveScreenShot(&w, "TARQUEL_DISCHARGE_SCREENSHOTS", "discharge.png");
    w.SSTab1->setTab(1);
    saveScreenShot(&w, "TARQUEL_DISCHARGE_SCREENSHOTS", "room-transfer.png");
    w.SSTab1->setTab(0);
    MessageScript msgs;
    // Both messages are scripted in order: Yes to the discharge question, then the success notice.
    msgs.expect("about to be discharged", ui::vbYes).expect("Patient Successfully Discharged !");
    w.cmdOptions[0]->click();
    QVERIFY(msgs.allConsumed());
    // The discharge is proven by a non-null DcrDate on the patient row.
    QVERIFY(!m_db->scalar("SELECT DcrDate FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", { adm }).isNull());
}

void TestDischargeRoadWindows::noSharedMnemonics()
{
    const QString adm = m_db->scalar("SELECT IdNum FROM Velmora..tbKidneyDischargeNotice WHERE RecordStatus = 'P'").toString();
    // Each window is owned by a unique_ptr, so all are destroyed when the test ends, even when a
    // QVERIFY returns early.
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(new frmCancelList());
    windows.emplace_back(new frmCancellation());
    windows.emplace_back(new frmPendingList());
    // Empty hospital number and other fields are enough here, since only the window's mnemonics
    // are checked.
    windows.emplace_back(new frmHBPS({ adm, "", "", "", false }));
    windows.emplace_back(new frmDischargeMenu(adm, "", QDateTime::currentDateTime()));
    for (const auto& w : windows) {
        w->show();
        // Each window must be exposed before sharedMnemonics reads it, and it is hidden before the
        // next one is shown.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QStringList shared = sharedMnemonics(w.get());
        QVERIFY2(shared.isEmpty(), qPrintable(w->objectName() + ": " + shared.join("; ")));
        w->hide();
    }
}

void TestDischargeRoadWindows::cancellationOpensAsChildWindow()
{
    cleanup();   // the program's own session instead
    DemoRun run;
    // The test goes on only once DemoRun has a main window.
    QVERIFY(run.main);
    ModalScript modal;
    // The list opens as a modal dialog: the handler searches with kind 1 for "C", selects, and
    // returns the dialog's own result as the modal outcome.
    modal.then([](QDialog* d) {
        auto* list = qobject_cast<frmCancelList*>(d);
        list->cmbSearch->setCurrentIndex(1);
        list->txtSearch->setText("C");
        QTest::keyClick(list->txtSearch, Qt::Key_Return);
        list->cmdSelect->click();
        return list->result();
    });
    // The cancellation window is reached through the list; afterwards the form must be loaded and
    // visible with Save enabled.
    frmCancellation::OpenRequestCancellation();
    QVERIFY(ui::Forms::isLoaded<frmCancellation>());
    frmCancellation* w = ui::Forms::get<frmCancellation>();
    QVERIFY(w->isVisible());
    QVERIFY(w->cmdSave->isEnabled());
    MessageScript msgs;
    // Closing a loaded request asks to abandon: No keeps the form loaded, and Yes unloads it.
    msgs.expect("Abandon current entry?", ui::vbNo);
    w->cmdClose->click();
    QVERIFY(ui::Forms::isLoaded<frmCancellation>());
    msgs.expect("Abandon current entry?", ui::vbYes);
    w->cmdClose->click();
    QVERIFY(msgs.allConsumed());
    QVERIFY(!ui::Forms::isLoaded<frmCancellation>());
    // Rebuilds the test's own database and session, so the cleanup that runs after this test finds
    // them as it does after every other test.
    init();
}

QTEST_MAIN(TestDischargeRoadWindows)
#include "tst_dischargeRoadWindows.moc"
