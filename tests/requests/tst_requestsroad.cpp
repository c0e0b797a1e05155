// The ordering road of the department pickers and the ultrasound search on the
// demo data, for an in-patient and an out-patient: the department is ticked in
// the workstation, an exam is ticked in its picker with Stat and remarks, the
// orders grid is saved and the request stands in the log book. With
// TARQUEL_REQUESTS_SCREENSHOTS set to a folder, the windows are saved there.
#include "Session.h"
#include "TestSupport.h"
#include "common/CurrentPatient.h"
#include "common/OrderLine.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "requests/ExamPicker.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "requests/frmSearcher.h"
#include "workstation/frmFinal.h"
#include "workstation/frmSearchPatient.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

// Saves an image of the widget only when TARQUEL_REQUESTS_SCREENSHOTS names a folder; otherwise it
// returns at once and the tests run without images. The 200 ms wait lets pending events such as
// paints run before the grab, and a failed save fails the running test through QVERIFY.
void shoot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("TARQUEL_REQUESTS_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QTest::qWait(200);
    QVERIFY(screenShot(w).save(QDir(dir).filePath(name), "PNG"));
}

// Answers the index of the first entry whose text starts with the prefix, scanning from 0, or -1
// when none does; with "Heart Station" entries at 2 and 5 it answers 2.
int indexOf(ui::CheckList* list, const QString& start)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i).startsWith(start))
            return i;
    return -1;
}

} // namespace

class TestRequestsRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pickerOrderIsSaved_data();
    void pickerOrderIsSaved();
    void ultrasoundSearchOnTheDemoMaster();
    void requestEntryOrderIsSaved_data();
    void requestEntryOrderIsSaved();

private:
    // Opens the workstation on the first demo in- or out-patient with an open
    // account; answers his admission number.
    QString openPatient(DemoCopy& demo, bool inPatient);
};

QString TestRequestsRoad::openPatient(DemoCopy& demo, bool inPatient)
{
    // The in-patient must still be in a room with both OkeyHS and Okeyultra equal to 1, while the
    // out-patient needs only an open visit of type 'O'; both queries take the lowest IdNum.
    const QString sql = inPatient
        ? "SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND BillingDate IS NULL "
          "AND RoomID IS NOT NULL AND OkeyHS = 1 AND Okeyultra = 1 ORDER BY IdNum"
        : "SELECT IdNum, HospNum FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL AND BillingDate IS NULL "
          "AND PatientType = 'O' ORDER BY IdNum";
    db::Recordset p = testsupport::exec(demo.conn(), sql);
    // No matching patient gives an empty string, which each caller's QVERIFY turns into a failure.
    if (p.EOF_())
        return QString();
    // The three CurrentPatient fields are filled before the form is fetched, shown and loaded.
    CurrentPatient::SelectedAdmissionNumber = p.Text("IdNum");
    CurrentPatient::SelectedHospitalNumber = p.Text("HospNum");
    CurrentPatient::SelectedKind = inPatient ? PatientTypes::Kind::InPatient : PatientTypes::Kind::OutPatient;
    frmFinal* f = ui::Forms::get<frmFinal>();
    // Timer1 is stopped before the form is shown, so it cannot fire while the test drives the
    // form.
    f->Timer1->stop();
    f->resize(1280, 800);
    f->show();
    f->LoadPatient();
    // An admission number comes back only when LoadPatient found the patient.
    return f->PatientFound() ? p.Text("IdNum") : QString();
}

// Two rows, one per kind of patient; requestEntryOrderIsSaved_data reuses them.
void TestRequestsRoad::pickerOrderIsSaved_data()
{
    QTest::addColumn<bool>("inPatient");
    QTest::newRow("in-patient") << true;
    QTest::newRow("out-patient") << false;
}

void TestRequestsRoad::pickerOrderIsSaved()
{
    QFETCH(bool, inPatient);
    DemoCopy demo;
    Session session(demo);
    const QString admission = openPatient(demo, inPatient);
    QVERIFY(!admission.isEmpty());
    frmFinal* f = ui::Forms::get<frmFinal>();
    MessageScript msgs;
    ModalScript modal;
    QString exam;
    // Ticking Heart Station opens the exam picker as a modal dialog, so its handler is queued
    // before the tick; a dialog of any other class is rejected, and the order checks after the
    // tick then fail.
    modal.then([&](QDialog* d) -> int {
        auto* picker = qobject_cast<ExamPicker*>(d);
        if (!picker)
            return QDialog::Rejected;
        picker->show();
        // Queued inside the picker's handler and before the exam is ticked, so it is in place when
        // ticking the exam opens the remarks dialog; the option and text given here are what the
        // log book check reads back as Stat 'Y' and Remarks 'before the run'.
        modal.then([](QDialog* r) -> int {
            auto* rem = qobject_cast<frmRemarks*>(r);
            if (!rem)
                return QDialog::Rejected;
            rem->Option1[1]->click();
            rem->txtRemarks->setText(QStringLiteral("before the run"));
            rem->Command1->click();
            return rem->result();
        });
        const int i = indexOf(picker->List, "12-lead");
        // The full list text is kept; after saving, its last four characters, trimmed, must equal
        // the stored ItemID, so a text ending in " 123" gives "123".
        exam = picker->List->List(i);
        // Both the list index and the selected flag are set, as a click would set them.
        picker->List->setListIndex(i);
        picker->List->setSelected(i, true);
        shoot(picker, inPatient ? "picker-inpatient.png" : "picker-outpatient.png");
        picker->ExitButton->click();
        return picker->result();
    });
    const int hs = indexOf(f->lstListOthers, "Heart Station");
    QVERIFY(hs >= 0);
    f->lstListOthers->setListIndex(hs);
    f->lstListOthers->setSelected(hs, true);
    QVERIFY(modal.allConsumed());
    QVERIFY(msgs.seen().isEmpty());
    QCOMPARE(f->OrderLineCount(), 1);
    QVERIFY(!f->OrderLineAt(1).amount.trimmed().isEmpty());
    shoot(f, inPatient ? "orders-inpatient.png" : "orders-outpatient.png");

    // From here every message box is accepted, so confirmations during the save do not stop it;
    // the empty grid afterwards shows the orders left it.
    msgs.acceptAll();
    f->cmdSave->click();
    QVERIFY(f->mshflexOrders->IsEmpty());
    db::Recordset saved = testsupport::exec(demo.conn(),
        "SELECT PatientType, ItemID, Stat, Remarks, RecordStatus FROM STATION..tbNurseLogBook "
        "WHERE IdNum = ? AND RevenueID = 'HS'", { admission });
    QVERIFY(!saved.EOF_());
    QCOMPARE(saved.Text("PatientType"), inPatient ? QStringLiteral("I") : QStringLiteral("O"));
    QCOMPARE(saved.Text("ItemID").trimmed(), exam.right(4).trimmed());
    QCOMPARE(saved.Text("Stat"), QStringLiteral("Y"));
    QCOMPARE(saved.Text("Remarks"), QStringLiteral("before the run"));
    // An unprocessed log book line keeps a RecordStatus of one blank.
    QCOMPARE(saved.Text("RecordStatus"), QStringLiteral(" "));
    // The workstation is unloaded so the next data row opens its own.
    ui::Forms::unload<frmFinal>();
}

// The search takes its query from the static SearcherQuery, set before the window is built;
// selecting fills the static result name and code, here a name starting KIDNEYS and code "2".
void TestRequestsRoad::ultrasoundSearchOnTheDemoMaster()
{
    DemoCopy demo;
    Session session(demo);
    frmSearcher::SearcherQuery = QStringLiteral("KID");
    frmSearcher s;
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QVERIFY(s.grdDispWindow->Rows() > 1);
    shoot(&s, "ultrasound-search.png");
    s.cmdSelect->click();
    QVERIFY(frmSearcher::SearcherResultName.startsWith(QStringLiteral("KIDNEYS")));
    QCOMPARE(frmSearcher::SearcherResultCode, QStringLiteral("2"));
}

void TestRequestsRoad::requestEntryOrderIsSaved_data() { pickerOrderIsSaved_data(); }

// The same road through the typed request entry: a second modal handler answers the ultrasound
// search, and remarks typed in lower case come back upper case on the order line.
void TestRequestsRoad::requestEntryOrderIsSaved()
{
    QFETCH(bool, inPatient);
    DemoCopy demo;
    Session session(demo);
    const QString admission = openPatient(demo, inPatient);
    QVERIFY(!admission.isEmpty());
    frmFinal* f = ui::Forms::get<frmFinal>();
    {
        // The patient list turned to the other kind of patient changes nothing
        // for the patient open in the workstation.
        MessageScript any;
        any.acceptAll();
        // The option index follows the open patient, 1 for an in-patient and 0 for an out-patient;
        // the block's own MessageScript accepts whatever boxes the switch raises and ends with the
        // block, so msgs below starts with nothing seen.
        ui::Forms::get<frmSearchPatient>()->optPatientType[inPatient ? 1 : 0]->click();
    }

    MessageScript msgs;
    ModalScript modal;
    modal.then([&](QDialog* d) -> int {
        auto* entry = qobject_cast<frmRequest*>(d);
        if (!entry)
            return QDialog::Rejected;
        entry->show();
        entry->activateWindow();
        // A window that never becomes active is rejected, so typed keys cannot go astray; the
        // order line count check then fails.
        if (!QTest::qWaitForWindowActive(entry))
            return QDialog::Rejected;
        // Letters of a name open the ultrasound search on them; its first exam is picked.
        modal.then([](QDialog* s) -> int {
            auto* search = qobject_cast<frmSearcher*>(s);
            if (!search)
                return QDialog::Rejected;
            search->show();
            shoot(search, "request-search.png");
            search->cmdSelect->click();
            return search->result();
        });
        // Return after "KID" opens the search dialog answered by the handler queued above; the
        // entry is then activated again and focus must be back in txtEntry before more is typed.
        QTest::keyClicks(entry->txtEntry, "KID");
        QTest::keyClick(entry->txtEntry, Qt::Key_Return);
        entry->activateWindow();   // back from the search window
        if (!QTest::qWaitForWindowActive(entry) || QApplication::focusWidget() != entry->txtEntry)
            return QDialog::Rejected;
        // "y" with Return answers the entry's next prompt and the remarks follow; the order line
        // later shows Stat 'Y' and the remarks upper-cased.
        QTest::keyClicks(entry->txtEntry, "y");
        QTest::keyClick(entry->txtEntry, Qt::Key_Return);
        QTest::keyClicks(entry->txtEntry, "left arm fistula");
        shoot(entry, inPatient ? "request-entry-inpatient.png" : "request-entry-outpatient.png");
        // cmdOption[0] closes the entry, and its result is handed back for the dialog.
        entry->cmdOption[0]->click();
        return entry->result();
    });
    // cmdUltraMore opens the request entry as the first queued dialog.
    f->cmdUltraMore->click();
    QVERIFY(modal.allConsumed());
    QVERIFY(msgs.seen().isEmpty());
    QCOMPARE(f->OrderLineCount(), 1);
    const OrderLine line = f->OrderLineAt(1);
    QCOMPARE(line.dept, QStringLiteral("US"));
    QCOMPARE(line.stat, QStringLiteral("Y"));
    QCOMPARE(line.remarks, QStringLiteral("LEFT ARM FISTULA"));

    msgs.acceptAll();
    f->cmdSave->click();
    QVERIFY(f->mshflexOrders->IsEmpty());
    // Only the unprocessed line of the ultrasound department is read; its ItemID must equal the
    // code on the order line taken before the save.
    db::Recordset saved = testsupport::exec(demo.conn(),
        "SELECT PatientType, ItemID, Stat, Remarks, Description FROM STATION..tbNurseLogBook "
        "WHERE IdNum = ? AND RevenueID = 'US' AND RecordStatus = ' '", { admission });
    QVERIFY(!saved.EOF_());
    QCOMPARE(saved.Text("PatientType"), inPatient ? QStringLiteral("I") : QStringLiteral("O"));
    QCOMPARE(saved.Text("ItemID"), line.code);
    QVERIFY(saved.Text("Description").startsWith(QStringLiteral("KIDNEY")));
    QCOMPARE(saved.Text("Stat"), QStringLiteral("Y"));
    ui::Forms::unload<frmFinal>();
}

QTEST_MAIN(TestRequestsRoad)
#include "tst_requestsroad.moc"
