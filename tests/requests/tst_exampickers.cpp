// The department exam pickers: ticking an exam of another department into the
// workstation's orders grid, with the pending check, the remarks and the price.
#include "Session.h"
#include "TestSupport.h"
#include "common/CurrentPatient.h"
#include "common/OrderLine.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "requests/ExamPicker.h"
#include "requests/frmAudio.h"
#include "requests/frmHeart.h"
#include "requests/frmPTFile.h"
#include "requests/frmRemarks.h"
#include "workstation/frmFinal.h"
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

// Admission number shared by the seeded patient row, the selected patient and every log-book
// insert, so the pending checks find those rows for this admission.
const QString kAdmission = QStringLiteral("24000077");

// Builds a scripted answer for the priority-and-remarks dialog that opens when an exam is ticked.
// A different dialog is rejected without being worked. Option1[1] is the stat choice, and Command1
// closes the dialog. The dialog's own result is returned, so the tick goes on as if a nurse had
// answered.
ModalScript::Step remarks(bool stat, const QString& text)
{
    return [=](QDialog* d) -> int {
        auto* r = qobject_cast<frmRemarks*>(d);
        if (!r)
            return QDialog::Rejected;
        if (stat)
            r->Option1[1]->click();
        r->txtRemarks->setText(text);
        r->Command1->click();
        return r->result();
    };
}

// Returns the first line whose text begins with `description`, or -1 when none does. A -1 then
// fails the QVERIFY in clickTick instead of clicking a wrong line.
int indexOf(ui::CheckList* list, const QString& description)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i).startsWith(description))
            return i;
    return -1;
}

// The nurse clicks a line's check box.
void clickTick(ui::CheckList* list, int index)
{
    // On a -1 from indexOf this records the failure and returns from the helper before anything is
    // clicked.
    QVERIFY(index >= 0);
    // Scrolls first so that the line's check rectangle lies inside the viewport; a click outside
    // the visible area would not reach the line.
    list->scrollToItem(list->item(index));
    // Clicks the centre of the check box, not the text, so the tick toggles as it does under a
    // mouse and the list's click handling runs.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->checkRect(index).center());
}

} // namespace

// init builds a fresh database, session and workstation form for each test, and cleanup drops
// them, so no tick, order line or log-book row carries over to the next test.
class TestExamPickers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void tickedExamsReachTheOrdersGrid_data();
    void tickedExamsReachTheOrdersGrid();
    void untickTakesTheLineOut();
    void pendingExamIsRefused_data();
    void pendingExamIsRefused();
    void rehabilitationPendingCountsOnlyItsOwnDepartment();
    void rehabilitationReadsTheRequestLogBook();
    void pendingOnALaterClickTakesTheOrderOut();
    void anExamAlreadyOrderedIsNotAddedTwice();
    void exitUnticksTheDepartmentAndKeepsTheTicks();
    void departmentOnCashBasisOpensNoPicker();
    void doubleClickOnAnOrderUnticksThePickerLine();

private:
    // Ticks the department `name` in the workstation's other-departments list; the
    // picker it opens is handed to `inPicker`, which works it, then leaves by Exit.
    void openPicker(const QString& name, const std::function<void(ExamPicker*)>& inPicker, ModalScript& modal);
    // Orders the electrocardiogram through the heart-station picker; answers the picker.
    ExamPicker* orderElectrocardiogram(ModalScript& modal);
    // Seeded test database that the session and every insert in the tests use.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
    // Workstation form from ui::Forms; the tests read its other-departments list and orders grid.
    frmFinal* f = nullptr;
};

// Seeds one in-patient in room 301, whose room class C selects the C rates. OkeyCT is 0 while
// every other department flag is 1; this keeps CT Scan closed, which
// departmentOnCashBasisOpensNoPicker relies on. Heart station exam 1 has both a C and an A rate,
// so the price shows which class is used. Audiometry has no rate row. A laboratory exam with code
// 3 exists only to clash with rehabilitation's gait training.
void TestExamPickers::init()
{
    m_db = std::make_unique<TestDb>();
    db::Connection& c = m_db->conn();
    testsupport::exec(c, "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, Initial) VALUES "
              "('1001','Maria','Reyes','MSR')");
    testsupport::exec(c, "INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('1001','|1|')");
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('000123','Dela Cruz','Juan')");
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('301','C','3S')");
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, AttendingDr1, Okeylab, Okeyxray, "
              "Okeyultra, OkeyAU, OkeyCT, OkeyHS, OkeyNU, OkeyPT, OkeyRTS) VALUES "
              "('24000077','000123','2024-03-01 08:00:00','301','2101',1,1,1,1,0,1,1,1,1)");
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbpatient2 (Idnum, Okeylab, Okeyxray, Okeyultra) VALUES ('24000077',1,1,1)");
    testsupport::exec(c, "INSERT INTO STATION..tbNurseDepartment (RevenueID, ItemName, IsOther) VALUES "
              "('HS','Heart Station',1), ('AU','Audiometry',1), ('PT','Rehabilitation',1), ('CT','CT Scan',1), "
              "('NU','Nuclear Medicine',1), ('PA','Pulmonary',1)");
    testsupport::exec(c, "INSERT INTO STATION..tbNurseExam (RevenueID, Code, Description, Status, Common) VALUES "
              "('HS','1','12-LEAD ELECTROCARDIOGRAM','A','N'), ('HS','2','2D ECHOCARDIOGRAPHY','A','N'), "
              "('AU','1','PURE TONE AUDIOMETRY','A','N'), ('PT','3','GAIT TRAINING','A','N'), "
              "('PT','4','HOT MOIST PACK','A','N'), ('CT','1','CRANIAL CT SCAN','A','N'), "
              "('LB','3','PLATELET COUNT','A','N'), ('NU','1','RENAL SCAN','A','N'), ('PA','2','ARTERIAL BLOOD GAS','A','N')");
    testsupport::exec(c, "INSERT INTO STATION..tbNurseExamRate (RevenueID, Code, RateClass, Amount) VALUES "
              "('HS','1','C',400), ('HS','1','A',300), ('HS','2','C',4500), ('PT','3','C',400), ('AU','1','C',800), "
              "('NU','1','C',7500), ('PA','2','C',1500.5), ('CT','1','C',4500)");
    // The session is built only after seeding, on the same database.
    m_session = std::make_unique<Session>(*m_db);
    // The selected-patient globals have to be set before LoadPatient, which loads this admission.
    CurrentPatient::SelectedAdmissionNumber = kAdmission;
    CurrentPatient::SelectedHospitalNumber = "000123";
    CurrentPatient::SelectedKind = PatientTypes::Kind::InPatient;
    // A shared form instance; cleanup unloads it so that the next test gets a new one.
    f = ui::Forms::get<frmFinal>();
    // Stops the form's timer so that it does not fire while the test drives the form.
    f->Timer1->stop();
    f->resize(1200, 800);
    // Shown and sized so that the lists have real geometry for the mouse clicks in clickTick.
    f->show();
    f->LoadPatient();
    // Checks the precondition for every expected price: room 301 gives rate class C.
    QCOMPARE(f->Copies.RateClass, QStringLiteral("C"));
}

// Tears down in the reverse order of init. The form goes before the session and the database it
// was loaded from.
void TestExamPickers::cleanup()
{
    ui::Forms::unload<frmFinal>();
    f = nullptr;
    m_session.reset();
    m_db.reset();
}

// Queues the picker step before the click, because ticking the department opens the picker during
// the click. The step works the picker through `inPicker`, then always clicks Exit. `inPicker` is
// captured by reference, so the step must run inside this call.
void TestExamPickers::openPicker(const QString& name, const std::function<void(ExamPicker*)>& inPicker,
                                 ModalScript& modal)
{
    modal.then([&inPicker](QDialog* d) -> int {
        auto* p = qobject_cast<ExamPicker*>(d);
        if (!p)
            return QDialog::Rejected;
        // Shown inside the step so that clicks on its list land on laid-out items.
        p->show();
        inPicker(p);
        // Every picker step ends with Exit. Its result is the step's answer, so the department
        // tick in the workstation list completes.
        p->ExitButton->click();
        return p->result();
    });
    // Finds the department by the prefix of its line in the workstation's other-departments list.
    const int i = indexOf(f->lstListOthers, name);
    QVERIFY(i >= 0);
    clickTick(f->lstListOthers, i);
}

// Queues one routine answer with empty remarks for the tick, then ticks the 12-lead line. The
// picker pointer is captured inside the step and is still usable after Exit, because Exit hides
// the picker and does not unload it (exitUnticksTheDepartmentAndKeepsTheTicks checks this).
ExamPicker* TestExamPickers::orderElectrocardiogram(ModalScript& modal)
{
    ExamPicker* picker = nullptr;
    openPicker("Heart Station", [&](ExamPicker* p) {
        picker = p;
        modal.then(remarks(false, ""));
        clickTick(p->List, indexOf(p->List, "12-lead"));
    }, modal);
    return picker;
}

// Each row gives a department line and an exam prefix, the priority to answer, and the expected
// dept code, amount and picker list name. Amounts carry a leading blank, as in " 400". Audiometry
// has no rate row, so its amount is empty. The 1500.5 row checks that the fraction is kept. The CT
// row passes only because the test opens CT first.
void TestExamPickers::tickedExamsReachTheOrdersGrid_data()
{
    QTest::addColumn<QString>("department");   // line of the other-departments list
    QTest::addColumn<QString>("exam");
    QTest::addColumn<bool>("stat");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("list");
    QTest::newRow("heart station, priced for class C") << "Heart Station" << "12-lead" << true << "HS" << " 400"
                                                       << "lstListHS";
    QTest::newRow("heart station, routine") << "Heart Station" << "12-lead" << false << "HS" << " 400" << "lstListHS";
    // Audiometry has no price here, but keeps the priority like every picker.
    QTest::newRow("audiometry keeps stat") << "Audiometry" << "Pure tone" << true << "AU" << "" << "lstListAudio";
    QTest::newRow("rehabilitation") << "Rehabilitation" << "Gait training" << true << "PT" << " 400" << "lstListPT";
    QTest::newRow("nuclear medicine") << "Nuclear Medicine" << "Renal scan" << true << "NU" << " 7500"
                                      << "lstListNuclear";
    QTest::newRow("pulmonary, a price with a fraction") << "Pulmonary" << "Arterial" << false << "PA" << " 1500.5"
                                                        << "lstListRTS";
    QTest::newRow("CT scan, once cleared") << "CT Scan" << "Cranial" << true << "CT" << " 4500" << "lstListCT";
}

// Ticks one exam of one department and compares every field of the single order line it produces
// with the picker line and the seeded rates.
void TestExamPickers::tickedExamsReachTheOrdersGrid()
{
    QFETCH(QString, department);
    QFETCH(QString, exam);
    QFETCH(bool, stat);
    QFETCH(QString, dept);
    QFETCH(QString, amount);
    QFETCH(QString, list);
    // Sets OkeyCT so that the CT Scan row opens a picker. For the other departments the flag is
    // already 1.
    testsupport::exec(m_db->conn(), "UPDATE PATIENT_DATA..tbPatient SET OkeyCT = 1");
    MessageScript msgs;
    ModalScript modal;
    QString line;
    openPicker(department, [&](ExamPicker* p) {
        QCOMPARE(p->List->objectName(), list);
        // The remarks have leading and trailing blanks, so the comparison below shows that they
        // reach the order line untrimmed.
        modal.then(remarks(stat, " after dialysis "));
        const int i = indexOf(p->List, exam);
        // Takes the line text before ticking. The code and description are cut from this
        // fixed-width text: four characters from position 53, and the first 45 characters.
        line = p->List->List(i);
        clickTick(p->List, i);
        // Searches again after the tick, so the check holds even if the tick changed the line's
        // position.
        QVERIFY(p->List->Selected(indexOf(p->List, exam)));
    }, modal);
    QVERIFY(modal.allConsumed());
    // Order lines count from grid row 1; row 0 is not an order.
    QCOMPARE(f->OrderLineCount(), 1);
    const OrderLine o = f->OrderLineAt(1);
    QCOMPARE(o.dept, dept);
    QCOMPARE(o.code, line.mid(53, 4));
    QCOMPARE(o.description, line.left(45));
    QCOMPARE(o.qty, QStringLiteral("1"));
    QCOMPARE(o.amount, amount);
    // Picker orders carry no section, unlike laboratory entries.
    QCOMPARE(o.section, QString());
    // The stat radio answer arrives as "Y" or "N".
    QCOMPARE(o.stat, stat ? QStringLiteral("Y") : QStringLiteral("N"));
    QCOMPARE(o.remarks, QStringLiteral(" after dialysis "));
    QCOMPARE(o.list, list);
    QCOMPARE(o.string, line);
    // A normal tick raises no message box for any department in the table.
    QVERIFY(msgs.seen().isEmpty());
}

// Three remarks answers are queued for the three ticks that add a line. Unticks open no dialog, so
// none of the answers is used by them.
void TestExamPickers::untickTakesTheLineOut()
{
    MessageScript msgs;
    ModalScript modal;
    openPicker("Heart Station", [&](ExamPicker* p) {
        modal.then(remarks(false, "a")).then(remarks(false, "b")).then(remarks(true, "c"));
        clickTick(p->List, indexOf(p->List, "12-lead"));
        clickTick(p->List, indexOf(p->List, "2d echo"));
        QCOMPARE(f->OrderLineCount(), 2);
        // Unticking one of two removes exactly its row.
        clickTick(p->List, indexOf(p->List, "12-lead"));
        QCOMPARE(f->OrderLineCount(), 1);
        // The surviving line kept its own remarks "b", so the untick removed the 12-lead row and
        // not simply the last one.
        QCOMPARE(f->OrderLineAt(1).remarks, QStringLiteral("b"));
        // Unticking the only one empties row 1; the next tick fills it again.
        clickTick(p->List, indexOf(p->List, "2d echo"));
        // With no order left the grid keeps two rows: row 0 and one blank row 1. Only columns from
        // 1 up are checked to be empty.
        QCOMPARE(f->mshflexOrders->Rows(), 2);
        for (int c = 1; c < OrderLine::ColumnCount; ++c)
            QVERIFY(f->mshflexOrders->TextMatrix(1, c).isEmpty());
        clickTick(p->List, indexOf(p->List, "12-lead"));
        QCOMPARE(f->mshflexOrders->Rows(), 2);
        // The remarks "c" come from the third answer, so the re-tick refilled row 1 instead of
        // adding row 2.
        QCOMPARE(f->OrderLineAt(1).remarks, QStringLiteral("c"));
    }, modal);
    QVERIFY(modal.allConsumed());
}

// Two ways of finding a pending exam: heart station and rehabilitation. The codes match the seeded
// exams, and the department code is bound into the log-book row.
void TestExamPickers::pendingExamIsRefused_data()
{
    QTest::addColumn<QString>("department");
    QTest::addColumn<QString>("exam");
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("code");
    QTest::newRow("heart station: the status procedure") << "Heart Station" << "2d echo" << "HS" << "2";
    QTest::newRow("rehabilitation: the request log book") << "Rehabilitation" << "Hot moist" << "PT" << "4";
}

void TestExamPickers::pendingExamIsRefused()
{
    QFETCH(QString, department);
    QFETCH(QString, exam);
    QFETCH(QString, dept);
    QFETCH(QString, code);
    // A log-book row whose RecordStatus is a single blank counts as pending. It is the filter that
    // the rehabilitation query uses.
    testsupport::exec(m_db->conn(), "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, ItemID, RequestDate, RevenueID, "
                         "RecordStatus) VALUES ('000123', ?, ?, '2024-03-07 14:05:09', ?, ' ')",
                         { kAdmission, code, dept });
    MessageScript msgs;
    // expect is given a fragment of the message; the full text is compared after the picker
    // closes.
    msgs.expect("The same exam had been requested at...");
    // No step is queued, because a refused tick must not open the remarks dialog.
    ModalScript modal;   // no remarks dialog
    QString line;
    openPicker(department, [&](ExamPicker* p) {
        const int i = indexOf(p->List, exam);
        line = p->List->List(i);
        clickTick(p->List, i);
        // The refused line is unticked again, and its text is unchanged.
        QVERIFY(!p->List->Selected(indexOf(p->List, exam)));
        QCOMPARE(p->List->List(indexOf(p->List, exam)), line);
    }, modal);
    QVERIFY(msgs.allConsumed());
    // The stored request time 2024-03-07 14:05:09 is shown as "03/07/2024 2:05:09 PM": month and
    // day with leading zeros, 12-hour clock without one.
    QCOMPARE(msgs.seen().first().text,
             QStringLiteral("The same exam had been requested at...03/07/2024 2:05:09 PM   and it is Pending..."));
    QCOMPARE(msgs.seen().first().title, QStringLiteral("Message "));
    // No order line was added for the refused exam.
    QVERIFY(f->mshflexOrders->IsEmpty());
}

// An exam that was accepted and then found pending on a later click loses both its tick and its
// order line.
void TestExamPickers::pendingOnALaterClickTakesTheOrderOut()
{
    MessageScript msgs;
    ModalScript modal;
    openPicker("Heart Station", [&](ExamPicker* p) {
        modal.then(remarks(false, ""));
        const int i = indexOf(p->List, "2d echo");
        clickTick(p->List, i);
        QCOMPARE(f->OrderLineCount(), 1);
        // Sent meanwhile from another workstation: pending now.
        testsupport::exec(m_db->conn(), "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, ItemID, RequestDate, RevenueID, "
                             "RecordStatus) VALUES ('000123', ?, '2', '2024-03-07 14:05:09', 'HS', ' ')",
                             { kAdmission });
        msgs.expect("The same exam had been requested at...");
        // The nurse moves onto the ticked line again: its click runs once more.
        p->List->setListIndex(-1);
        p->List->setListIndex(i);
        QVERIFY(!p->List->Selected(i));
    }, modal);
    QVERIFY(msgs.allConsumed());
    QVERIFY(f->mshflexOrders->IsEmpty());
}

// The laboratory log-book row has ItemID 3, the same as gait training. The test passes only if the
// pending check also matches on RevenueID.
void TestExamPickers::rehabilitationPendingCountsOnlyItsOwnDepartment()
{
    // A laboratory exam with the same code is pending; the rehabilitation exam is not.
    testsupport::exec(m_db->conn(), "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, ItemID, RequestDate, RevenueID, "
                         "RecordStatus) VALUES ('000123', ?, '3', '2024-03-07 14:05:09', 'LB', ' ')",
                         { kAdmission });
    MessageScript msgs;
    ModalScript modal;
    openPicker("Rehabilitation", [&](ExamPicker* p) {
        modal.then(remarks(false, ""));
        clickTick(p->List, indexOf(p->List, "Gait training"));
    }, modal);
    QVERIFY(msgs.seen().isEmpty());
    QCOMPARE(f->OrderLineCount(), 1);
    // Compared after trimming, because order codes are stored padded (as in "  21" elsewhere).
    QCOMPARE(f->OrderLineAt(1).code.trimmed(), QStringLiteral("3"));
}

// Recording is switched on around the tick only, so the log holds only the statements that this
// click runs.
void TestExamPickers::rehabilitationReadsTheRequestLogBook()
{
    // The server is asked the log book's pending lines of this admission and
    // exam, every value bound; the status procedure is not called for it.
    MessageScript msgs;
    ModalScript modal;
    QStringList log;
    openPicker("Rehabilitation", [&](ExamPicker* p) {
        modal.then(remarks(false, ""));
        m_db->conn().setRecording(true);
        clickTick(p->List, indexOf(p->List, "Gait training"));
        m_db->conn().setRecording(false);
        log = m_db->conn().statementLog();
    }, modal);
    QVERIFY(modal.allConsumed());
    QCOMPARE(f->OrderLineCount(), 1);
    QVERIFY2(log.filter(QStringLiteral("Nurse_CheckExamStatus"), Qt::CaseInsensitive).isEmpty(),
             qPrintable(log.join(QLatin1Char('\n'))));
    // Exactly one read of the log book is allowed. Its text must end with the placeholder query
    // for admission, item and department, so all three values are bound and none is written into
    // the SQL.
    const QStringList read = log.filter(QStringLiteral("tbNurseLogBook"), Qt::CaseInsensitive);
    QCOMPARE(read.size(), 1);
    QVERIFY2(read.first().endsWith(QStringLiteral("tbNurseLogBook where idnum = ? and ItemID = ? "
                                                  "and RecordStatus = ' ' and RevenueID = ?")),
             qPrintable(read.first()));
}

// Running the click again on an already-ticked exam that is not pending must not add a second
// line. Only one remarks answer is queued, and allConsumed shows that it was used.
void TestExamPickers::anExamAlreadyOrderedIsNotAddedTwice()
{
    MessageScript msgs;
    ModalScript modal;
    openPicker("Heart Station", [&](ExamPicker* p) {
        modal.then(remarks(false, ""));
        const int i = indexOf(p->List, "12-lead");
        clickTick(p->List, i);
        // The nurse moves onto the ticked line again: its click runs once more.
        p->List->setListIndex(-1);
        p->List->setListIndex(i);
    }, modal);
    QVERIFY(modal.allConsumed());
    QCOMPARE(f->OrderLineCount(), 1);
}

// After Exit the department line in the workstation list is unticked and the picker is hidden.
// Reopening gives the same instance with the 12-lead tick still set, and the department box shows
// the department line's text. The second opening ticks nothing, so there is still one order line.
void TestExamPickers::exitUnticksTheDepartmentAndKeepsTheTicks()
{
    MessageScript msgs;
    ModalScript modal;
    ExamPicker* picker = orderElectrocardiogram(modal);
    const int i = indexOf(f->lstListOthers, "Heart Station");
    QVERIFY(!f->lstListOthers->Selected(i));
    QVERIFY(!picker->isVisible());
    // The picker was hidden, not unloaded: the next opening shows the same ticks.
    openPicker("Heart Station", [&](ExamPicker* p) {
        QCOMPARE(p, picker);
        QVERIFY(p->List->Selected(indexOf(p->List, "12-lead")));
        QCOMPARE(p->DeptBox->text(), f->lstListOthers->List(i));
    }, modal);
    QCOMPARE(f->OrderLineCount(), 1);
}

// CT Scan has OkeyCT 0 from init. Ticking it shows a message naming the department's charges and
// the Billing Officer, opens no dialog at all, and leaves the department unticked.
void TestExamPickers::departmentOnCashBasisOpensNoPicker()
{
    MessageScript msgs;
    msgs.expect("for ( CT Scan Charges ) by the Billing Officer.");
    ModalScript modal;   // no picker
    const int i = indexOf(f->lstListOthers, "CT Scan");
    clickTick(f->lstListOthers, i);
    QVERIFY(msgs.allConsumed());
    QCOMPARE(modal.shown(), 0);
    QVERIFY(!f->lstListOthers->Selected(indexOf(f->lstListOthers, "CT Scan")));
}

// Double-clicking order row 1 removes that order and unticks the matching line in the hidden
// picker, so the two stay in step.
void TestExamPickers::doubleClickOnAnOrderUnticksThePickerLine()
{
    MessageScript msgs;
    ModalScript modal;
    ExamPicker* picker = orderElectrocardiogram(modal);
    f->mshflexOrders->setRow(1);
    f->mshflexOrders_DblClick();
    QVERIFY(f->mshflexOrders->IsEmpty());
    QVERIFY(!picker->List->Selected(indexOf(picker->List, "12-lead")));
}

QTEST_MAIN(TestExamPickers)
#include "tst_exampickers.moc"
