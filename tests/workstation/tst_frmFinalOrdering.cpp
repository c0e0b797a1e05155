// Ordering a common exam by ticking it in the workstation's catalogue lists.
#include "Session.h"
#include "TestSupport.h"
#include "common/CurrentPatient.h"
#include "common/OrderLine.h"
#include "common/RequestLine.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "requests/frmRemarks.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

// Expected text when the patient record's Okeylab is 0. gatesInTheirOrder compares it exactly, so
// the wording and spacing must match what the form shows.
const QString kRecordCash = "The patient's account has been placed under cash basis by the Billing Officer. "
                            "Please refer to Billing Department for further instructions.";
// Expected text when the admission has a BillingDate. The spelling, the space before the full stop
// and the trailing dots are all part of the exact comparison.
const QString kClosed = "The patient's account has already been closed . If you have charges to make, notify the "
                        "Billing staff immediateley for further instructions.....";
// Builds the admission-level cash-basis text around a department name. For example,
// admissionCash("Laboratory") gives "...cash basis for ( Laboratory Charges ) by the Billing
// Officer...", and the spaces inside the parentheses are part of the expected text.
QString admissionCash(const QString& charges)
{
    return "The patient's account has been placed under cash basis for ( " + charges
        + " Charges ) by the Billing Officer. Please refer to Billing Department for further instructions.";
}

// Answers the remarks dialog: Stat or routine, and the remarks typed.
ModalScript::Step remarks(bool stat, const QString& text)
{
    // Captures stat and text by value, so the step stays valid after remarks returns and
    // ModalScript later runs it on whichever dialog opens.
    return [=](QDialog* d) -> int {
        auto* r = qobject_cast<frmRemarks*>(d);
        // A dialog that is not frmRemarks is left unfilled and reported as Rejected.
        if (!r)
            return QDialog::Rejected;
        if (stat)
            r->Option1[1]->click();
        r->txtRemarks->setText(text);
        // Command1 closes the dialog, and its result becomes the modal's exit code.
        r->Command1->click();
        return r->result();
    };
}

} // namespace

// Qt Test runs every slot as a case, with init before and cleanup after each one, so every case
// starts from a freshly seeded database, session and loaded frmFinal.
class TestFrmFinalOrdering : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void gatesInTheirOrder_data();
    void gatesInTheirOrder();
    void clearanceIsReadForEveryTick();
    void untickAlwaysWithdrawsTheOrder_data();
    void untickAlwaysWithdrawsTheOrder();
    void pendingExamIsRefused();
    void remarksAndStatGoIntoTheOrder();
    void priceFollowsTheRateClass_data();
    void priceFollowsTheRateClass();
    void anExamAlreadyOrderedIsNotAddedTwice();
    void anOrderedExamThatBecamePendingLeavesTheGrid();
    void xrayAndUltrasoundLines();
    void orderedTickedSavedAndCancelled();
    void aRoomTransferKeepsTheOrdersAtTheNewRoomsPrice();

private:
    // Clicks one line's check box the way a nurse would; the index comes from indexOf.
    void tick(ui::CheckList* list, int index, bool on);
    int indexOf(ui::CheckList* list, const QString& description);
    // A request of this admission already pending (sent from another workstation).
    void pendingRequest(const QString& code, const QString& dept, const QString& when);
    // Owned here. cleanup resets m_session before m_db, because the Session was built on *m_db.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
    // Obtained from ui::Forms and released with Forms::unload, not deleted here.
    frmFinal* f = nullptr;
};

void TestFrmFinalOrdering::init()
{
    // A new TestDb per case, so rows inserted or changed by one case never reach the next.
    m_db = std::make_unique<TestDb>();
    db::Connection& c = m_db->conn();
    testsupport::exec(c, "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, Initial) VALUES "
              "('1001','Maria','Reyes','MSR')");
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('000123','Dela Cruz','Juan')");
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('301','B','3S')");
    // Admission 24000077 lies in room 301 (rate class B) with Okeylab, Okeyxray and Okeyultra set
    // to 1 in both tbPatient and tbpatient2. Every tick therefore passes all clearance gates
    // unless a case changes these rows.
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, AttendingDr1, Okeylab, Okeyxray, "
              "Okeyultra) VALUES ('24000077','000123','2024-03-01 08:00:00','301','2101',1,1,1)");
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbpatient2 (Idnum, Okeylab, Okeyxray, Okeyultra) VALUES ('24000077',1,1,1)");
    // Four common, active exams, one or two per list. WHOLE ABDOMEN (US 12) gets no rate row
    // below, which the "no price for the exam" case relies on.
    testsupport::exec(c, "INSERT INTO STATION..tbNurseExam (RevenueID, Code, Description, SectionCode, Status, Common) VALUES "
              "('LB','1','COMPLETE BLOOD COUNT','HEM','A','Y'), ('LB','21','CREATININE','CHE','A','Y'), "
              "('XR','1','CHEST PA',NULL,'A','Y'), ('US','12','WHOLE ABDOMEN',NULL,'A','Y')");
    // One amount per rate class A to E. For example, k = 1 gives class 'B' and 220, the price room
    // 301 yields.
    const double base[] = { 200, 220, 250, 280, 320 };
    for (int k = 0; k < 5; ++k)
        for (const char* exam : { "LB|1", "LB|21", "XR|1" }) {
            const QStringList e = QString::fromLatin1(exam).split('|');
            testsupport::exec(c, "INSERT INTO STATION..tbNurseExamRate (RevenueID, Code, RateClass, Amount) VALUES (?,?,?,?)",
                      { e[0], e[1], QString(QChar('A' + k)), base[k] });
        }
    m_session = std::make_unique<Session>(*m_db);
    // These statics choose the admission the form loads, so they are set before Forms::get and
    // LoadPatient.
    CurrentPatient::SelectedAdmissionNumber = "24000077";
    CurrentPatient::SelectedHospitalNumber = "000123";
    CurrentPatient::SelectedKind = PatientTypes::Kind::InPatient;
    f = ui::Forms::get<frmFinal>();
    // Stopping Timer1 keeps timer events out of the case's own sequence of clicks and checks.
    f->Timer1->stop();
    f->resize(1200, 800);
    // The form is sized and shown so tick's isVisible check passes and checkRect has real geometry
    // to click on.
    f->show();
    f->LoadPatient();
    // Room 301 confirms that LoadPatient read the seeded admission before any case starts.
    QCOMPARE(f->txtRoom->text(), QStringLiteral("301"));
}

void TestFrmFinalOrdering::cleanup()
{
    // The form is unloaded before the session and database it was loaded from are destroyed.
    ui::Forms::unload<frmFinal>();
    f = nullptr;
    m_session.reset();
    m_db.reset();
}

// The nurse clicks the line's check box.
void TestFrmFinalOrdering::tick(ui::CheckList* list, int index, bool on)
{
    // Requires the line to be in the opposite state first, so a click that changes nothing fails
    // here instead of passing unnoticed.
    QVERIFY(list->isEnabled() && list->isVisible());
    QCOMPARE(list->Selected(index), !on);
    // Scrolls first so the centre of checkRect lies inside the viewport when the mouse click
    // lands.
    list->scrollToItem(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->checkRect(index).center());
}

int TestFrmFinalOrdering::indexOf(ui::CheckList* list, const QString& description)
{
    // Matches by prefix because the lines show mixed-case descriptions ("Creatinine" for the
    // stored "CREATININE") and may carry more text after them. It returns -1 when no line matches.
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i).startsWith(description))
            return i;
    return -1;
}

void TestFrmFinalOrdering::pendingRequest(const QString& code, const QString& dept, const QString& when)
{
    // The request is written through RequestLine::call. It lands in STATION..tbNurseLogBook, as
    // the later UPDATE of its RevenueID in pendingExamIsRefused shows.
    RequestLine l;
    l.hospitalNumber = "000123";
    l.admissionNumber = "24000077";
    l.itemCode = code;
    l.department = dept;
    l.requestDateTime = when;
    testsupport::exec(m_db->conn(), l.call());
}

// Each row opens one more gate than the row before while keeping every later gate shut. Only the
// first failing gate may speak, which fixes the order: record present, record not cash, account
// open, admission not cash.
void TestFrmFinalOrdering::gatesInTheirOrder_data()
{
    QTest::addColumn<QVariant>("record");      // patient record's Okeylab; invalid: no record row
    QTest::addColumn<bool>("closed");          // the admission is billed
    QTest::addColumn<int>("admissionFlag");    // the admission's Okeylab
    QTest::addColumn<QString>("message");
    // no record is told as what is missing, not as cash basis
    QTest::newRow("no patient record, everything refused")
        << QVariant() << true << 0 << WorkstationActions::NoClearanceRecordMessage("24000077");
    QTest::newRow("record on cash basis") << QVariant(0) << true << 0 << kRecordCash;
    QTest::newRow("closed account next") << QVariant(1) << true << 0 << kClosed;
    QTest::newRow("admission on cash basis last") << QVariant(1) << false << 0 << admissionCash("Laboratory");
}

void TestFrmFinalOrdering::gatesInTheirOrder()
{
    QFETCH(QVariant, record);
    QFETCH(bool, closed);
    QFETCH(int, admissionFlag);
    QFETCH(QString, message);
    db::Connection& c = m_db->conn();
    // An invalid record deletes the tbpatient2 row outright rather than setting a flag.
    if (record.isValid())
        testsupport::exec(c, "UPDATE PATIENT_DATA..tbpatient2 SET Okeylab = ?", { record });
    else
        testsupport::exec(c, "DELETE FROM PATIENT_DATA..tbpatient2");
    // A BillingDate marks the admission as closed; NULL leaves it open.
    testsupport::exec(c, "UPDATE PATIENT_DATA..tbPatient SET Okeylab = ?, BillingDate = ?",
              { admissionFlag, closed ? QVariant("2024-03-05 10:00:00") : QVariant() });

    MessageScript msgs;
    msgs.expect(message);
    ModalScript modal; // no remarks dialog may open
    const int i = indexOf(f->lstListLaboratory, "Creatinine");
    // The line's text is taken before the click, so the check after the refusal shows the line was
    // neither renamed nor moved.
    const QString line = f->lstListLaboratory->List(i);
    tick(f->lstListLaboratory, i, true);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().size(), 1);
    QCOMPARE(msgs.seen().first().text, message);
    QCOMPARE(msgs.seen().first().title, QStringLiteral("Message"));
    // Clearance refusals use the exclamation style under the title "Message". The pending-exam
    // refusal differs on both counts.
    QCOMPARE(msgs.seen().first().style, int(ui::vbExclamation));
    QVERIFY(f->mshflexOrders->IsEmpty());
    const int now = indexOf(f->lstListLaboratory, "Creatinine");
    QCOMPARE(f->lstListLaboratory->List(now), line);
    // a refused tick is taken back: the list shows no order that does not exist
    QVERIFY(!f->lstListLaboratory->Selected(now));
    QCOMPARE(f->lstListLaboratory->SelCount(), 0);
}

// Clearance is read again at every tick, not once at load. A tick that passes with the seeded rows
// is followed by one refused after tbpatient2 is deleted, and ChargesAllowed follows the latest
// check.
void TestFrmFinalOrdering::clearanceIsReadForEveryTick()
{
    // The laboratory is cleared, so its tick passes...
    MessageScript msgs;
    ModalScript modal;
    // Only one remarks answer is queued. The refused X-ray tick must not open the dialog.
    modal.then(remarks(false, ""));
    tick(f->lstListLaboratory, indexOf(f->lstListLaboratory, "Creatinine"), true);
    QCOMPARE(f->OrderLineCount(), 1);
    QVERIFY(f->ChargesAllowed);
    // ...but the patient record goes away before the X-ray tick: not cleared,
    // and told that the record is missing.
    testsupport::exec(m_db->conn(), "DELETE FROM PATIENT_DATA..tbpatient2");
    msgs.expect(WorkstationActions::NoClearanceRecordMessage("24000077"));
    tick(f->lstListXray, 0, true);
    QVERIFY(msgs.allConsumed());
    QVERIFY(!f->ChargesAllowed);
    QCOMPARE(f->OrderLineCount(), 1);
}

void TestFrmFinalOrdering::untickAlwaysWithdrawsTheOrder_data()
{
    // Each change is applied after two lines are ordered; the empty string means no change.
    QTest::addColumn<QString>("change");
    QTest::newRow("open account") << "";
    QTest::newRow("record now on cash basis") << "UPDATE PATIENT_DATA..tbpatient2 SET Okeylab = 0";
    QTest::newRow("account now closed") << "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2024-03-05 10:00:00'";
    QTest::newRow("admission now on cash basis") << "UPDATE PATIENT_DATA..tbPatient SET Okeylab = 0";
}

void TestFrmFinalOrdering::untickAlwaysWithdrawsTheOrder()
{
    QFETCH(QString, change);
    MessageScript msgs;
    ModalScript modal;
    // One remarks answer for each of the two accepted ticks.
    modal.then(remarks(false, "")).then(remarks(false, ""));
    const int cbc = indexOf(f->lstListLaboratory, "Complete blood count");
    tick(f->lstListLaboratory, cbc, true);
    tick(f->lstListLaboratory, indexOf(f->lstListLaboratory, "Creatinine"), true);
    QCOMPARE(f->OrderLineCount(), 2);
    if (!change.isEmpty())
        testsupport::exec(m_db->conn(), change);

    tick(f->lstListLaboratory, cbc, false); // no message: withdrawing needs no clearance
    QCOMPARE(msgs.seen().size(), 0);
    QCOMPARE(f->OrderLineCount(), 1);
    QVERIFY(f->OrderLineAt(1).description.startsWith("Creatinine"));
    // and so Save sends only what is still ticked
    testsupport::exec(m_db->conn(), "UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL, Okeylab = 1");
    f->cmdSave_Click();
    QCOMPARE(m_db->scalar("SELECT group_concat(ItemID) FROM STATION..tbNurseLogBook").toString(), QStringLiteral("21"));
}

void TestFrmFinalOrdering::pendingExamIsRefused()
{
    // The request time is given with a zero-padded hour; the expected message shows it as "2:05:09
    // PM".
    pendingRequest("21", "LB", "03/07/2024 02:05:09 PM");

    MessageScript msgs;
    msgs.expect("The same exam had been requested at...03/07/2024 2:05:09 PM   and it is Pending...");
    ModalScript modal;
    const int i = indexOf(f->lstListLaboratory, "Creatinine");
    tick(f->lstListLaboratory, i, true);
    QVERIFY(msgs.allConsumed());
    // This message's title carries a trailing space and uses plain OK style, unlike the clearance
    // messages.
    QCOMPARE(msgs.seen().first().title, QStringLiteral("Message "));
    QCOMPARE(msgs.seen().first().style, int(ui::vbOKOnly));
    QCOMPARE(modal.shown(), 0);
    QVERIFY(f->mshflexOrders->IsEmpty());
    QVERIFY(!f->lstListLaboratory->Selected(indexOf(f->lstListLaboratory, "Creatinine")));
    // the same exam pending in another department is no reason to refuse
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseLogBook SET RevenueID = 'XR'");
    modal.then(remarks(false, ""));
    tick(f->lstListLaboratory, i, true);
    QCOMPARE(f->OrderLineCount(), 1);
}

void TestFrmFinalOrdering::remarksAndStatGoIntoTheOrder()
{
    MessageScript msgs;
    ModalScript modal;
    // The first dialog answers Stat with remarks padded by spaces; the second answers routine.
    modal.then(remarks(true, " after dialysis ")).then(remarks(false, "patient's own request"));
    const int cbc = indexOf(f->lstListLaboratory, "Complete blood count");
    tick(f->lstListLaboratory, cbc, true);
    tick(f->lstListXray, 0, true);
    QCOMPARE(modal.shown(), 2);
    const OrderLine lab = f->OrderLineAt(1);
    QCOMPARE(lab.dept, QStringLiteral("LB"));
    // The order line holds the code right-aligned to width four ("   1"), not the stored "1".
    QCOMPARE(lab.code, QStringLiteral("   1"));
    QCOMPARE(lab.qty, QStringLiteral("1"));
    QCOMPARE(lab.section, QStringLiteral("HEM"));
    QCOMPARE(lab.stat, QStringLiteral("Y"));
    // The order line keeps the spaces, but the saved row below expects "after dialysis" trimmed.
    QCOMPARE(lab.remarks, QStringLiteral(" after dialysis "));
    QCOMPARE(lab.list, QStringLiteral("lstListLaboratory"));
    QCOMPARE(lab.string, f->lstListLaboratory->List(cbc));
    // The list position is kept as a string, alongside the list's name and the line's text.
    QCOMPARE(lab.listIndex, QString::number(cbc));
    const OrderLine xray = f->OrderLineAt(2);
    QCOMPARE(xray.stat, QStringLiteral("N"));
    QCOMPARE(xray.remarks, QStringLiteral("patient's own request"));

    f->cmdSave_Click();
    QCOMPARE(m_db->scalar("SELECT Stat || '|' || Remarks FROM STATION..tbNurseLogBook WHERE RevenueID = 'LB'").toString(),
             QStringLiteral("Y|after dialysis"));
    QCOMPARE(m_db->scalar("SELECT Stat || '|' || Remarks FROM STATION..tbNurseLogBook WHERE RevenueID = 'XR'").toString(),
             QStringLiteral("N|patient's own request"));
}

void TestFrmFinalOrdering::priceFollowsTheRateClass_data()
{
    QTest::addColumn<QString>("rateClass");
    QTest::addColumn<QString>("exam");
    QTest::addColumn<QString>("amount");
    // Order-line amounts carry a leading space, such as " 220" for class B.
    QTest::newRow("A") << "A" << "Creatinine" << " 200";
    QTest::newRow("B") << "B" << "Creatinine" << " 220";
    QTest::newRow("C") << "C" << "Creatinine" << " 250";
    QTest::newRow("D") << "D" << "Creatinine" << " 280";
    QTest::newRow("E") << "E" << "Creatinine" << " 320";
    // With no rate row, the line's amount is empty and the saved Amount is NULL.
    QTest::newRow("no price for the exam") << "B" << "Whole abdomen" << "";
}

void TestFrmFinalOrdering::priceFollowsTheRateClass()
{
    QFETCH(QString, rateClass);
    QFETCH(QString, exam);
    QFETCH(QString, amount);
    // Setting RateClass directly overrides the class B that room 301 gave at load.
    f->Copies.RateClass = rateClass;
    MessageScript msgs;
    ModalScript modal;
    modal.then(remarks(false, ""));
    ui::CheckList* list = exam == "Creatinine" ? f->lstListLaboratory : f->lstListUltra;
    tick(list, indexOf(list, exam), true);
    QCOMPARE(f->OrderLineCount(), 1);
    QCOMPARE(f->OrderLineAt(1).amount, amount);
    f->cmdSave_Click();
    const QVariant stored = m_db->scalar("SELECT Amount FROM STATION..tbNurseLogBook");
    // Amount is NULL exactly when the order line's amount was empty.
    QCOMPARE(stored.isNull(), amount.isEmpty());
    if (!amount.isEmpty())
        QCOMPARE(stored.toDouble(), amount.toDouble());
}

void TestFrmFinalOrdering::anExamAlreadyOrderedIsNotAddedTwice()
{
    MessageScript msgs;
    ModalScript modal;
    modal.then(remarks(false, ""));
    const int i = indexOf(f->lstListLaboratory, "Creatinine");
    tick(f->lstListLaboratory, i, true);
    QCOMPARE(f->OrderLineCount(), 1);
    // a click on the ticked line again (the user moved away and back)
    f->lstListLaboratory->setListIndex(indexOf(f->lstListLaboratory, "Complete blood count"));
    f->lstListLaboratory->setListIndex(i);
    QCOMPARE(modal.shown(), 1);
    QCOMPARE(msgs.seen().size(), 0);
    QCOMPARE(f->OrderLineCount(), 1);
    QVERIFY(f->lstListLaboratory->Selected(i));
}

void TestFrmFinalOrdering::anOrderedExamThatBecamePendingLeavesTheGrid()
{
    MessageScript msgs;
    ModalScript modal;
    modal.then(remarks(false, "")).then(remarks(false, ""));
    const int cbc = indexOf(f->lstListLaboratory, "Complete blood count");
    const int crea = indexOf(f->lstListLaboratory, "Creatinine");
    tick(f->lstListLaboratory, cbc, true);
    tick(f->lstListLaboratory, crea, true);
    QCOMPARE(f->OrderLineCount(), 2);
    // another workstation sends the creatinine meanwhile
    pendingRequest("21", "LB", "03/07/2024 02:05:09 PM");
    msgs.expect("The same exam had been requested at...03/07/2024 2:05:09 PM");
    // Returning to a ticked line re-runs the pending check. Creatinine is now pending, so its line
    // is withdrawn and unticked while the complete blood count stays.
    f->lstListLaboratory->setListIndex(cbc);
    f->lstListLaboratory->setListIndex(crea);   // the nurse comes back to the ticked line
    QVERIFY(msgs.allConsumed());
    QCOMPARE(f->OrderLineCount(), 1);
    QVERIFY(f->OrderLineAt(1).description.startsWith("Complete blood count"));
    QVERIFY(!f->lstListLaboratory->Selected(indexOf(f->lstListLaboratory, "Creatinine")));
    QVERIFY(f->lstListLaboratory->Selected(indexOf(f->lstListLaboratory, "Complete blood count")));
    // Save sends the complete blood count only
    f->cmdSave_Click();
    // The WHERE clause leaves out the request row inserted by pendingRequest, so only rows written
    // by Save are concatenated.
    QCOMPARE(m_db->scalar("SELECT group_concat(ItemID) FROM STATION..tbNurseLogBook WHERE ItemID <> '21' OR "
                          "RequestDate <> '2024-03-07 14:05:09'").toString(), QStringLiteral("1"));
}

void TestFrmFinalOrdering::xrayAndUltrasoundLines()
{
    // A pending ultrasound request refuses the ultrasound tick, so the X-ray tick alone makes an
    // order line.
    pendingRequest("12", "US", "03/07/2024 08:00:00 AM");
    MessageScript msgs;
    msgs.expect("The same exam had been requested at...03/07/2024 8:00:00 AM");
    ModalScript modal;
    // A single remarks answer, for the X-ray tick; the refused ultrasound tick opens no dialog.
    modal.then(remarks(false, ""));
    tick(f->lstListXray, 0, true);
    tick(f->lstListUltra, 0, true);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(f->OrderLineCount(), 1);
    const OrderLine xray = f->OrderLineAt(1);
    QCOMPARE(xray.dept, QStringLiteral("XR"));
    QCOMPARE(xray.code, QStringLiteral("   1"));
    QCOMPARE(xray.section, QString());
    // 220 is the class B X-ray rate from room 301; X-ray exams have no section.
    QCOMPARE(xray.amount, QStringLiteral(" 220"));
    QCOMPARE(xray.list, QStringLiteral("lstListXray"));
}

// The nurse's road on one patient: tick, save, see it pending, cancel it.
void TestFrmFinalOrdering::orderedTickedSavedAndCancelled()
{
    MessageScript msgs;
    ModalScript modal;
    modal.then(remarks(false, "")).then(remarks(true, "urgent"));
    tick(f->lstListLaboratory, indexOf(f->lstListLaboratory, "Creatinine"), true);
    tick(f->lstListXray, 0, true);
    f->cmdSave_Click();
    QVERIFY(f->mshflexOrders->IsEmpty());
    // mshflexProcessed[1] lists saved, pending requests. Three rows means a header row plus the
    // two saved exams.
    ui::FlexGrid* pending = f->mshflexProcessed[1];
    QCOMPARE(pending->Rows(), 3);
    QCOMPARE(pending->TextMatrix(2, 1), QStringLiteral("Chest pa"));
    pending->setRow(2);
    // Answering Yes to the cancel question removes Chest pa from the grid. In the log, the XR
    // row's RecordStatus becomes 'C' while the LB row's stays as saved.
    msgs.expect("Cancel the request for Chest pa of ", ui::vbYes);
    emit pending->DblClick();
    QCOMPARE(pending->Rows(), 2);
    QCOMPARE(pending->TextMatrix(1, 1), QStringLiteral("Creatinine"));
    QCOMPARE(m_db->scalar("SELECT group_concat(RevenueID || RecordStatus, ',') FROM (SELECT * FROM "
                          "STATION..tbNurseLogBook ORDER BY LogID)").toString(),
             QStringLiteral("LB ,XRC"));
}

void TestFrmFinalOrdering::aRoomTransferKeepsTheOrdersAtTheNewRoomsPrice()
{
    // Room 404 is class E on station 4N, the target of the transfer below.
    testsupport::exec(m_db->conn(), "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('404','E','4N')");
    MessageScript msgs;
    ModalScript modal;
    modal.then(remarks(false, "")).then(remarks(false, ""));
    tick(f->lstListLaboratory, indexOf(f->lstListLaboratory, "Creatinine"), true);
    tick(f->lstListXray, indexOf(f->lstListXray, "Chest pa"), true);
    // Before the transfer, lines are priced at class B (220).
    QCOMPARE(f->OrderLineAt(1).amount, QStringLiteral(" 220"));
    // moved from the B room to an E room while the nurse ordered
    testsupport::exec(m_db->conn(), "UPDATE PATIENT_DATA..tbPatient SET RoomID = '404'");
    // Save notices the room change, reports room and station, and writes nothing to the log book.
    msgs.expect("Patient is transfered to room 404  -4N");
    f->cmdSave_Click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(m_db->scalar("SELECT count(*) FROM STATION..tbNurseLogBook").toInt(), 0);
    // the header shows the new room at once, and the orders stay, priced for it
    QCOMPARE(f->txtRoom->text(), QStringLiteral("404"));
    // After the refused save, the form holds the new room's class E, and both ticked lines are
    // repriced to 320.
    QCOMPARE(f->Copies.RateClass, QStringLiteral("E"));
    QCOMPARE(f->OrderLineCount(), 2);
    QCOMPARE(f->OrderLineAt(1).amount, QStringLiteral(" 320"));
    QCOMPARE(f->OrderLineAt(2).amount, QStringLiteral(" 320"));
    QCOMPARE(f->lstListLaboratory->SelCount() + f->lstListXray->SelCount(), 2);
    // The second save raises no new message (one seen in total) and logs both orders at the class
    // E price.
    f->cmdSave_Click();
    QCOMPARE(msgs.seen().size(), 1);
    QCOMPARE(m_db->scalar("SELECT count(*) FROM STATION..tbNurseLogBook WHERE Amount = 320").toInt(), 2);
}

// QTEST_MAIN supplies main and runs the slots. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(TestFrmFinalOrdering)
#include "tst_frmFinalOrdering.moc"
