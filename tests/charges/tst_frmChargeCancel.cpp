// The charge posting window's cancellation of a posted line (double click or
// "Cancel Charges") and its Print/Save, which prints the slip just saved and
// nothing of another slip.
#include "../workstation/WorkstationFixture.h"
#include "ChargeWindow.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "common/CurrentPatient.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/frmReportviewer.h"
#include "workstation/frmFinal.h"
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testsupport;
using Kind = PatientTypes::Kind;

class TestFrmChargeCancel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void cancelButtonCancelsTheChosenLine();
    void doubleClickReturnsAStockLine();
    void answeringNoWritesNothing();
    void refusedLines_data();
    void refusedLines();
    void outPatientLine();
    void emptyListDoesNothing();
    void printSaveShowsItsOwnSlip();
    void printSaveWithoutASlipOfItsOwnPrintsNothing();
    void failedCancelKeepsTheList();

private:
    frmCharge* openCharges(const QString& admission, const QString& hospital, Kind kind);
    int listRowOf(frmCharge* w, const QString& item);
    int count(const QString& sql, const QVariantList& params = {}) { return m_db->scalar(sql, params).toInt(); }
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

// One database and session serve every test; the database is seeded here once, while init and
// cleanup reset only the tables that the tests write.
void TestFrmChargeCancel::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    db::Connection& c = m_db->conn();
    fixture::seedWorkstation(c);
    // HY is the medicine revenue: it carries items, searches inventory and is tied to location
    // 199, where a cancelled medicine's stock is returned in doubleClickReturnsAStockLine.
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, WithItems, SearchInventory, LocationID, "
              "KidneyActive) VALUES ('HM','HEMODIALYSIS','N',0,NULL,'Y'), ('HY','HEMODIALYSIS MEDICINES','Y',1,'199','Y'), "
              "('PK','PACKAGES','N',0,NULL,'Y')");
    testsupport::exec(c, "INSERT INTO INVENTORY..tbInvLocation (LocationID, InventoryType) VALUES ('199','P')");
    testsupport::exec(c, "UPDATE PATIENT_DATA..tbpatient2 SET OkeyHM = 1");
    // Employee 1001's slip series starts at 700, which is why printSaveShowsItsOwnSlip expects
    // slip C700K; printSaveWithoutASlipOfItsOwnPrintsNothing moves this series to another employee
    // and then moves it back.
    testsupport::exec(c, "INSERT INTO Velmora..tbHemoChargeSlip (EmployeeID, ChargeSlip) VALUES ('1001', 700)");
    m_session = std::make_unique<Session>(*m_db);
}

void TestFrmChargeCancel::cleanupTestCase()
{
    // The session is built on the database, so it is released first.
    m_session.reset();
    m_db.reset();
}

void TestFrmChargeCancel::init()
{
    // The posted lines of each test: a service and a medicine under C101K, a
    // service of the out-patient under C201K.
    db::Connection& c = m_db->conn();
    // C101K has two lines, so its list shows a header and two rows (Rows() == 3). C201K has one
    // line, so its list has two rows.
    testsupport::exec(c, "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, RevenueID, "
              "Description, TransType, StationID, RefNum, RequestNum, LocationID) VALUES "
              "('H1','5001','HD01',3500,1,'2026-01-10 09:00:00','HM','HEMODIALYSIS','D','TQ','C101K','TQ1',NULL),"
              "('H1','5001','MD210',700,2,'2026-01-10 09:00:00','HY','HEPARIN','D','TQ','C101K','TQ1','199'),"
              "('H3','7001B','HD01',3500,1,'2026-01-14 09:00:00','HM','HEMODIALYSIS','D','TQ','C201K','TQ2',NULL)");
    // RecordStatus starts blank; refusedLines sets it to 'R' to stand for a result already
    // entered.
    testsupport::exec(c, "INSERT INTO Velmora..tbvelmoraLogbook (HospNum, IdNum, RefNum, RequestNum, RecordStatus) VALUES "
              "('H1','5001','C101K','TQ1',''), ('H3','7001B','C201K','TQ2','')");
}

void TestFrmChargeCancel::cleanup()
{
    // Unloading the forms makes each test open a fresh window instead of reusing the previous
    // test's grid and current row.
    ui::Forms::unload<frmCharge>();
    ui::Forms::unload<frmFinal>();
    db::Connection& c = m_db->conn();
    // These are the tables a cancel or a Print/Save writes. tbHemoChargeSlip is not listed, so a
    // test that changes it must restore it itself.
    for (const char* t : { "Velmora..tbKidneyCharges", "Velmora..tbvelmoraLogbook", "INVENTORY..tq_StockCardMovement",
                           "Velmora..tbKidneyChargePrint" })
        testsupport::exec(c, QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

frmCharge* TestFrmChargeCancel::openCharges(const QString& admission, const QString& hospital, Kind kind)
{
    // The result may be null, so the click is guarded and each test runs QVERIFY on the window
    // before using it.
    frmCharge* w = openChargeWindow(admission, hospital, kind);
    if (w)
        w->Command1[3]->click();   // the admission's posted charges
    return w;
}

// Return on the list's line `row`: the clerk's choice of it.
static void chooseLine(frmCharge* w, int row)
{
    // Setting the row alone does not count as a choice on row 1, as the first test shows; the
    // Return key that follows is what picks the line.
    w->mshflexList->setRow(row);
    int key = ui::vbKeyReturn;
    emit w->mshflexList->KeyDown(key, 0);
}

int TestFrmChargeCancel::listRowOf(frmCharge* w, const QString& item)
{
    // Row 0 is the header and column 2 holds the item code. A result of 0 therefore means the item
    // is not listed, and doubleClickReturnsAStockLine relies on that after a cancel.
    for (int r = 1; r < w->mshflexList->Rows(); ++r)
        if (w->mshflexList->TextMatrix(r, 2) == item)
            return r;
    return 0;
}

void TestFrmChargeCancel::cancelButtonCancelsTheChosenLine()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    QVERIFY(w);
    QCOMPARE(w->mshflexList->Rows(), 3);
    QCOMPARE(w->mshflexList->Row(), 1);   // right after listing: the first line, not chosen
    {
        MessageScript msgs;
        msgs.expect("Choose the charge to cancel in the list first");
        // cmdOption[1] is Cancel Charges. With no line chosen it only asks for a choice, and the
        // count below confirms that nothing was written.
        w->cmdOption[1]->click();
        QVERIFY(msgs.allConsumed());
    }
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE TransType = 'C'"), 0);
    // The window keeps row 1 current, and this call makes it a real choice.
    chooseLine(w, 1);
    {
        MessageScript msgs;
        msgs.expect("Are you sure you want to Cancel this Charge?", ui::vbYes);
        w->cmdOption[1]->click();
        QVERIFY(msgs.allConsumed());
        QVERIFY(msgs.seen().first().style & ui::vbDefaultButton2);   // No unless Yes is chosen
    }
    // The cancel row copies item, amount, quantity and slip from the chosen line. It adds the
    // patient type, the room and the signed-in user, which come from the seeded workstation.
    QCOMPARE(m_db->scalar("SELECT ItemID || '/' || Amount || '/' || Quantity || '/' || PatientType || '/' || RoomID "
                          "|| '/' || UserID || '/' || RefNum FROM Velmora..tbKidneyCharges WHERE TransType = 'C'")
                 .toString(),
             QString("HD01/3500.0/1.0/I/301/1001/C101K"));
    // the list is read again: the medicine is left, current and offered
    QCOMPARE(w->mshflexList->Rows(), 2);
    QCOMPARE(w->mshflexList->TextMatrix(1, 2), QString("MD210"));
    QCOMPARE(w->mshflexList->Row(), 1);
    QVERIFY(w->cmdOption[1]->isEnabled());
}

void TestFrmChargeCancel::doubleClickReturnsAStockLine()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    QVERIFY(w);
    // The row is looked up by item code, so the test does not depend on the order of the listed
    // rows.
    const int row = listRowOf(w, "MD210");
    QVERIFY(row > 0);
    w->mshflexList->setRow(row);
    MessageScript msgs;
    msgs.expect("Are you sure you want to Cancel this Charge?", ui::vbYes);
    // A double click goes through the same confirmation as the button.
    emit w->mshflexList->DblClick();
    // the stock goes back to its location, at the listed quantity, the amount negated
    QCOMPARE(m_db->scalar("SELECT ItemID || '/' || Quantity || '/' || Amount || '/' || LocationID || '/' || TransType "
                          "|| '/' || StockType || '/' || PatientType FROM INVENTORY..tq_StockCardMovement").toString(),
             QString("MD210/2.0/-700.0/199/C/PH/I"));
    // A medicine's cancel is written as a stock movement back to location 199. It writes no
    // TransType 'C' charge line, unlike the service's cancel in the first test.
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE TransType = 'C'"), 0);
    // Once the list is read again, only the service is left, on row 1.
    QCOMPARE(listRowOf(w, "MD210"), 0);
    QCOMPARE(listRowOf(w, "HD01"), 1);
}

void TestFrmChargeCancel::answeringNoWritesNothing()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    QVERIFY(w);
    // Row 2 becomes current without Return; the confirmation is still asked for.
    w->mshflexList->setRow(2);
    MessageScript msgs;
    msgs.expect("Are you sure you want to Cancel this Charge?", ui::vbNo);
    w->cmdOption[1]->click();
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE TransType = 'C'"), 0);
    QCOMPARE(count("SELECT count(*) FROM INVENTORY..tq_StockCardMovement"), 0);
    // A reload would reset the current row to 1, as the first test shows, so keeping row 2 proves
    // the list was not read again.
    QCOMPARE(w->mshflexList->Row(), 2);   // not read again
}

void TestFrmChargeCancel::refusedLines_data()
{
    // setup is SQL run after the list is read; message is the refusal expected when Cancel is
    // clicked afterwards.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::newRow("result entered") << "UPDATE Velmora..tbvelmoraLogbook SET RecordStatus = 'R' WHERE RefNum = 'C101K'"
                                    << "You have already entered a result for this charge!";
    // A cancel movement of -700 already stands against the 700 medicine line, so what is left of
    // it is zero.
    QTest::newRow("nothing left") << "INSERT INTO INVENTORY..tq_StockCardMovement (HospNum, IdNum, ItemID, Refnum, Quantity, "
                                     "Amount, LocationID, TransType) VALUES ('H1','5001','MD210','C101K',2,-700,'199','C')"
                                  << "The Total Amount is already Zero!";
    // a discount of 4,000.00 on the slip: without the medicine it would stand
    // above the 3,500.00 left (the slip a credit)
    QTest::newRow("the slip's discount would exceed what stands")
        << "INSERT INTO Velmora..tbKidneyCharges (HospNum, IdNum, ItemID, Amount, Quantity, TransDate, RevenueID, "
           "Description, TransType, StationID, RefNum, RequestNum) VALUES ('H1','5001','',4000,1,"
           "'2026-01-10 09:00:00','SM','PATIENT DISCOUNT','D','TQ','C101K','TQ1')"
        << "cancel the slip's discount first";
}

void TestFrmChargeCancel::refusedLines()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    QVERIFY(w);
    const int row = listRowOf(w, "MD210");
    QVERIFY(row > 0);
    w->mshflexList->setRow(row);
    testsupport::exec(m_db->conn(), setup);   // after the list was read: another workstation's work
    // The count is taken after setup, because the "nothing left" row adds a movement of its own.
    const int movements = count("SELECT count(*) FROM INVENTORY..tq_StockCardMovement");
    MessageScript msgs;
    msgs.expect(message);
    w->cmdOption[1]->click();
    QVERIFY(msgs.allConsumed());
    // Every refusal uses the title "Message", whichever rule refused the line.
    QCOMPARE(msgs.seen().value(0).title, QString("Message"));
    // A refusal writes neither a stock movement nor a cancel line.
    QCOMPARE(count("SELECT count(*) FROM INVENTORY..tq_StockCardMovement"), movements);
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE TransType = 'C'"), 0);
}

void TestFrmChargeCancel::outPatientLine()
{
    // The out-patient admission 7001B has one posted line.
    frmCharge* w = openCharges("7001B", "H3", Kind::OutPatient);
    QVERIFY(w);
    QCOMPARE(w->mshflexList->Rows(), 2);
    chooseLine(w, 1);
    MessageScript msgs;
    msgs.expect("Are you sure you want to Cancel this Charge?", ui::vbYes);
    w->cmdOption[1]->click();
    // For an out-patient, the cancel line carries patient type O and the room OPD/ER instead of a
    // room number.
    QCOMPARE(m_db->scalar("SELECT PatientType || '/' || RoomID FROM Velmora..tbKidneyCharges WHERE TransType = 'C'")
                 .toString(), QString("O/OPD/ER"));
    // nothing left: the list says so and hides its buttons
    QVERIFY(w->txtMessage->isVisibleTo(w));
    QVERIFY(!w->cmdOption[1]->isVisibleTo(w));
}

void TestFrmChargeCancel::emptyListDoesNothing()
{
    // This removes the only out-patient line, so the list holds just its header row.
    testsupport::exec(m_db->conn(), "DELETE FROM Velmora..tbKidneyCharges WHERE IdNum = '7001B'");
    frmCharge* w = openCharges("7001B", "H3", Kind::OutPatient);
    QVERIFY(w);
    QCOMPARE(w->mshflexList->Rows(), 1);
    MessageScript msgs;   // no message expected: any would fail the test
    ModalScript modal;
    // On an empty list, CancelCharge returns false, and the double click and cmdOption[0] also do
    // nothing. No message or dialog appears, and the two C101K lines stay.
    QVERIFY(!w->CancelCharge());
    emit w->mshflexList->DblClick();
    w->cmdOption[0]->click();
    QCOMPARE(msgs.seen().size(), 0);
    QCOMPARE(modal.shown(), 0);
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCharges"), 2);
}

void TestFrmChargeCancel::printSaveShowsItsOwnSlip()
{
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    QVERIFY(w);
    // Each entry fills a line through standLine with its first five cells, so the sixth, the
    // amount, is dropped. An empty entry stands a blank last line.
    auto enter = [w](const QList<QStringList>& lines) {
        for (int r = 0; r < lines.size(); ++r)
            standLine(w, r + 1, lines[r].mid(0, 5));
    };
    // another slip saved first, by Save, for the same patient
    enter({ { "HM", "HD05", "CATHETER CARE", "1", "300", "300" }, {} });
    // Command1[0] is Save, and Global::CurrentSlipNumber then holds the number of the slip it
    // wrote.
    w->Command1[0]->click();
    const QString other = Global::CurrentSlipNumber;
    QVERIFY(!other.isEmpty());

    enter({ { "HM", "HD01", "HEMODIALYSIS TREATMENT", "1", "3500", "3500" },
            { "HY", "MD210", "HEPARIN SODIUM", "2", "350", "700", "199" }, {} });
    // The PDF is written into the test database's own directory.
    const QString pdf = QDir(m_db->dir()).filePath("slip.pdf");
    QString caption, shown;
    ModalScript modal;
    // The handler records the viewer's caption and text, exports its PDF and rejects it to close
    // it. Any other dialog is rejected untouched.
    modal.then([&](QDialog* d) {
        auto* v = qobject_cast<frmReportviewer*>(d);
        if (!v)
            return int(QDialog::Rejected);
        caption = v->windowTitle();
        shown = v->CRViewer1->text();
        v->CRViewer1->exportPdf(pdf);
        return int(QDialog::Rejected);
    });
    // Command1[5] is Print/Save. It saves the second slip and shows it in one modal viewer.
    w->Command1[5]->click();
    QCOMPARE(modal.shown(), 1);
    const QString slip = Global::CurrentSlipNumber;
    QCOMPARE(slip, QString("C700K"));   // the employee's own series
    QCOMPARE(caption, QString("Print ChargeSlip"));
    QVERIFY2(shown.contains("Velmora Slip No.: C700K"), qPrintable(shown));
    // the slip's own lines were read while they stood alone; none are left behind
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyChargePrint"), 0);
    // The checks before this point run without a PDF reader; only the text checks after it need
    // one.
    if (pdfReaderMissing())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains("HEMODIALYSIS TREATMENT") && text.contains("HEPARIN SODIUM"), qPrintable(text));
    // 4,200.00 is 3,500.00 for the treatment plus 2 × 350 = 700 for the heparin, the two lines of
    // this slip alone.
    QVERIFY2(text.contains("4,200.00"), qPrintable(text));
    // The first slip's line and its number must not appear on this slip.
    QVERIFY2(!text.contains("CATHETER CARE") && !text.contains(other), qPrintable(text));
    QVERIFY2(text.contains("Dela Cruz"), qPrintable(text));
}

void TestFrmChargeCancel::printSaveWithoutASlipOfItsOwnPrintsNothing()
{
    // another employee's series is no series of the signed-in one's
    testsupport::exec(m_db->conn(), "UPDATE Velmora..tbHemoChargeSlip SET EmployeeID = '2002' WHERE EmployeeID = '1001'");
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    QVERIFY(w);
    standLine(w, 1, { "HM", "HD02", "HEMODIALYSIS", "1", "4500" });
    ModalScript modal;
    {
        MessageScript msgs;
        // The refusal is matched on this fragment of its text.
        msgs.expect("has no charge slip series");
        w->Command1[5]->click();
        QVERIFY(msgs.allConsumed());
    }
    // The series is restored before the checks, so a failing QCOMPARE cannot leave it moved for
    // the tests that follow.
    testsupport::exec(m_db->conn(), "UPDATE Velmora..tbHemoChargeSlip SET EmployeeID = '1001' WHERE EmployeeID = '2002'");
    QCOMPARE(modal.shown(), 0);
    // A refused Print/Save saves nothing and keeps the typed line in the grid.
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE ItemID = 'HD02'"), 0);
    QCOMPARE(w->mshflexEntry->TextMatrix(1, 2), QString("HD02"));   // the entry is kept
}

void TestFrmChargeCancel::failedCancelKeepsTheList()
{
    // This temporary trigger aborts any insert of a cancel line, which makes the cancel's write
    // fail after the clerk has confirmed.
    testsupport::exec(m_db->conn(), "CREATE TEMP TRIGGER refuse_cancel BEFORE INSERT ON main.tbKidneyCharges "
                         "WHEN NEW.TransType = 'C' BEGIN SELECT RAISE(ABORT, 'cancel line refused'); END");
    frmCharge* w = openCharges("5001", "H1", Kind::InPatient);
    QVERIFY(w);
    chooseLine(w, 1);
    {
        MessageScript msgs;
        // The second expected message is the trigger's own error text, shown after Yes.
        msgs.expect("Are you sure you want to Cancel this Charge?", ui::vbYes).expect("cancel line refused");
        QVERIFY(!w->CancelCharge());
        QVERIFY(msgs.allConsumed());
    }
    // The trigger is dropped so that later tests can write cancel lines.
    testsupport::exec(m_db->conn(), "DROP TRIGGER refuse_cancel");
    // The failed cancel leaves the list as it was and does not read it again.
    QCOMPARE(w->mshflexList->Rows(), 3);
    QCOMPARE(count("SELECT count(*) FROM Velmora..tbKidneyCharges WHERE TransType = 'C'"), 0);
}

QTEST_MAIN(TestFrmChargeCancel)
#include "tst_frmChargeCancel.moc"
