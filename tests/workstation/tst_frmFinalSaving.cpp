// Saving the workstation's orders as requests, the tracking lists and the
// cancellation of a pending request.
#include "Session.h"
#include "TableRows.h"
#include "TestSupport.h"
#include "common/CurrentPatient.h"
#include "common/OrderLine.h"
#include "platform/ui/CheckList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "requests/frmAudio.h"
#include "requests/frmCTfile.h"
#include "requests/frmHeart.h"
#include "requests/frmNuclear.h"
#include "requests/frmPTFile.h"
#include "requests/frmRTfile.h"
#include "shell/Global.h"
#include "workstation/RequestSaving.h"
#include "workstation/RequestTracking.h"
#include "workstation/frmFinal.h"
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include "platform/db/BusyWait.h"
#include "platform/ui/BusyFeedback.h"
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace testsupport;

// Unlike the orders tests, each test here builds a new database in init and drops it in cleanup,
// because tests write requests, add triggers and rename tables.
class TestFrmFinalSaving : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void emptyGridSavesNothing();
    void threeOrdersAreSavedInRowOrder();
    void quantityIsOneAndApostrophesAreKept();
    void anErrorAtTheThirdKeepsTheOrders();
    void aFailureAfterTheCommitSendsNothingTwice();
    void theGridShowsItsFirstColumnAfterASave();
    void aSaveKeepsTheHeartStationPickerLoaded();
    void aBusyDatabaseIsSaidAndNothingTypedIsLost();
    void roomTransferKeepsTheOrdersAndReloadsTheHeader();
    void trackingListsAfterASave();
    void cancellingAPendingRequest();
    void cancellingNeedsAYes();
    void aRequestNoLongerPendingIsNotCancelled();
    void otherListsOnlyReload();

private:
    // Returns the grid row that AddOrderLine wrote.
    int order(ui::CheckList* list, const QString& name, int index, const QString& remarks = QString());
    // Returns one string per log-book row, oldest LogID first, with the eleven selected columns
    // joined by '|'. For example, "XR|1|1|250||Chest pa| |1001|TQ|I|2101" reads as department,
    // item, quantity, amount, remarks, description, status, user, station, patient type and
    // doctor.
    QStringList stored();
    QStringList column(int grid, int col);
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
    frmFinal* f = nullptr;
};

void TestFrmFinalSaving::init()
{
    m_db = std::make_unique<TestDb>();
    db::Connection& c = m_db->conn();
    // '1001' is the user on every request saved here. '1002' is the requester of the row seeded in
    // trackingListsAfterASave, shown there as "Jose Cruz".
    testsupport::exec(c, "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, Initial) VALUES "
              "('1001','Maria','Reyes','MSR'), ('1002','Jose','Cruz','JLC')");
    // Room 301 belongs to station 3S. The transfer message in
    // roomTransferKeepsTheOrdersAndReloadsTheHeader names that pair.
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('301','B','3S'), ('205','A','2N')");
    // The patient is in room 301, the same room txtRoom is given below, so an ordinary save finds
    // no transfer.
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, Okeylab, Okeyxray, Okeyultra) "
              "VALUES ('24000077','000123','2024-03-01 08:00:00','301',1,1,1)");
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbpatient2 (Idnum, Okeylab, Okeyxray, Okeyultra) VALUES ('24000077',1,1,1)");
    testsupport::exec(c, "INSERT INTO STATION..tbNurseExam (RevenueID, Code, Description, SectionCode, Status, Common) VALUES "
              "('LB','1','COMPLETE BLOOD COUNT','HEM','A','Y'), ('LB','21','CREATININE','CHE','A','Y'), "
              "('XR','1','CHEST PA',NULL,'A','Y'), ('US','12','WHOLE ABDOMEN',NULL,'A','Y')");
    m_session = std::make_unique<Session>(*m_db);
    // Set before the form is fetched, so the form loads for this admission.
    CurrentPatient::SelectedAdmissionNumber = "24000077";
    CurrentPatient::SelectedHospitalNumber = "000123";
    CurrentPatient::SelectedKind = PatientTypes::Kind::InPatient;
    f = ui::Forms::get<frmFinal>();
    f->Timer1->stop();
    f->txtRoom->setText("301");
    // This code shows up as DoctorID, the last field of each stored row.
    f->Copies.AttendingDoctorCode = QStringLiteral("2101");
}

void TestFrmFinalSaving::cleanup()
{
    // The form is unloaded before the session and database it works with are released.
    ui::Forms::unload<frmFinal>();
    f = nullptr;
    m_session.reset();
    m_db.reset();
}

// Orders line `index` of a catalogue list the way its tick leaves it: ticked,
// with its order line in the grid.
int TestFrmFinalSaving::order(ui::CheckList* list, const QString& name, int index, const QString& remarks)
{
    // Ticks the line without a tick handler, then adds it with amount " 250", which is stored as
    // 250.
    list->item(index)->setCheckState(Qt::Checked);
    return f->AddOrderLine(OrderLine::fromCatalogue(list->List(index), name, index, " 250", "N", remarks));
}

QStringList TestFrmFinalSaving::stored()
{
    return tableRows(m_db->conn(),
                     "SELECT RevenueID, ItemID, Quantity, Amount, Remarks, Description, RecordStatus, UserID, "
                     "StationID, PatientType, DoctorID FROM STATION..tbNurseLogBook ORDER BY LogID");
}

// Reads one column of tracking grid 0, 1 or 2 from row 1 down, leaving out header row 0.
QStringList TestFrmFinalSaving::column(int grid, int col)
{
    QStringList out;
    ui::FlexGrid* g = f->mshflexProcessed[grid];
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TextMatrix(r, col);
    return out;
}

void TestFrmFinalSaving::emptyGridSavesNothing()
{
    // expect names the message the save must show, and allConsumed checks that it was shown.
    MessageScript msgs;
    msgs.expect("No data to be saved!");
    f->txtRoom->setText("205"); // a room check would refuse: it must not run
    f->cmdSave_Click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().first().title, QStringLiteral("Tarquel"));
    QVERIFY(stored().isEmpty());
}

// Three orders from three lists are saved with statement recording on, to see how they reach the
// database.
void TestFrmFinalSaving::threeOrdersAreSavedInRowOrder()
{
    order(f->lstListXray, "lstListXray", 0);
    order(f->lstListLaboratory, "lstListLaboratory", 1);
    order(f->lstListUltra, "lstListUltra", 0);
    m_db->conn().setRecording(true);
    MessageScript msgs;
    f->cmdSave_Click();
    const QStringList log = m_db->conn().statementLog();
    m_db->conn().setRecording(false);
    QStringList calls;
    // Keeps BEGIN, COMMIT and the log-book procedure calls, each cut short. Five entries mean one
    // BEGIN, three calls and one COMMIT, so the three requests go in within one transaction.
    for (const QString& s : log)
        if (s.startsWith("Velmora..spKidney_AppendKidneyLogBook") || s.startsWith("BEGIN") || s.startsWith("COMMIT"))
            calls << s.left(s.startsWith("Velmora") ? 60 : 6);
    QCOMPARE(calls.size(), 5);
    QVERIFY(calls.first().startsWith("BEGIN"));
    QVERIFY(calls.last().startsWith("COMMIT"));
    // Rows follow grid order, not catalogue order. Each has quantity 1, and amount 250 from "
    // 250".
    QCOMPARE(stored(), (QStringList{
                           "XR|1|1|250||Chest pa| |1001|TQ|I|2101",
                           "LB|21|1|250||Creatinine| |1001|TQ|I|2101",
                           "US|12|1|250||Whole abdomen| |1001|TQ|I|2101",
                       }));
    // the tab is reset: no order, no tick
    QVERIFY(f->mshflexOrders->IsEmpty());
    QCOMPARE(f->mshflexOrders->Rows(), 2);
    // After the save, no line of the three lists is ticked.
    QCOMPARE(f->lstListXray->SelCount() + f->lstListLaboratory->SelCount() + f->lstListUltra->SelCount(), 0);
}

// Two typed laboratory lines: the first has quantity " 3 " and remarks, the second has both empty.
void TestFrmFinalSaving::quantityIsOneAndApostrophesAreKept()
{
    OrderLine typed;
    typed.dept = "LB";
    typed.code = "21";
    typed.description = "Creatinine (patient's own kit)";
    typed.qty = " 3 ";
    typed.amount = "";
    typed.stat = "Y";
    typed.remarks = "ask O'Neil's lab";
    f->AddOrderLine(typed, 8);
    typed.qty = "";
    typed.remarks.clear();
    f->AddOrderLine(typed, 8);
    MessageScript msgs;
    f->cmdSave_Click();
    // Both rows store quantity 1 whatever quantity was typed. Apostrophes in description and
    // remarks arrive unchanged, and the empty amount stays empty.
    QCOMPARE(stored(), (QStringList{
                           "LB|21|1||ask O'Neil's lab|Creatinine (patient's own kit)| |1001|TQ|I|2101",
                           "LB|21|1|||Creatinine (patient's own kit)| |1001|TQ|I|2101",
                       }));
}

void TestFrmFinalSaving::anErrorAtTheThirdKeepsTheOrders()
{
    // The two laboratory orders come first, so the X-ray insert that is refused is the third of
    // three.
    order(f->lstListLaboratory, "lstListLaboratory", 0);
    order(f->lstListLaboratory, "lstListLaboratory", 1);
    order(f->lstListXray, "lstListXray", 0);
    // The trigger aborts any X-ray insert with its own text, and the error message repeats that
    // text after "Error While Saving Request  ".
    testsupport::exec(m_db->conn(), "CREATE TEMP TRIGGER refuse_xray BEFORE INSERT ON STATION.tbNurseLogBook "
                         "WHEN NEW.RevenueID = 'XR' BEGIN SELECT RAISE(ABORT, 'x-ray is not taking requests'); END");
    {
        MessageScript msgs;
        msgs.expect("Error While Saving Request  x-ray is not taking requests");
        f->cmdSave_Click();
        QVERIFY(msgs.allConsumed());
    }
    // The two laboratory rows written before the failure do not stay, no transaction is left open,
    // and all three orders keep their rows and ticks.
    QVERIFY(stored().isEmpty());
    QVERIFY(!m_db->conn().InTransaction());
    QCOMPARE(f->OrderLineCount(), 3);
    QCOMPARE(f->lstListLaboratory->SelCount(), 2);
    QCOMPARE(f->lstListXray->SelCount(), 1);

    // once the department takes requests again, the same orders go through
    testsupport::exec(m_db->conn(), "DROP TRIGGER refuse_xray");
    MessageScript msgs;
    f->cmdSave_Click();
    QCOMPARE(stored().size(), 3);
    QVERIFY(f->mshflexOrders->IsEmpty());
}

void TestFrmFinalSaving::aFailureAfterTheCommitSendsNothingTwice()
{
    order(f->lstListLaboratory, "lstListLaboratory", 0);
    order(f->lstListXray, "lstListXray", 0);
    // the bill total is read only once the requests are committed
    testsupport::exec(m_db->conn(), "ALTER TABLE BILLING.tbBillDailyBill RENAME TO tbBillDailyBill_away");
    {
        MessageScript msgs;
        // The message reports a save whose display could not be refreshed, and never a save error.
        msgs.expect(RequestSaving::SavedButNotRefreshedPrefix);
        f->cmdSave_Click();
        QVERIFY(msgs.allConsumed());
        QVERIFY(!msgs.texts().join('\n').contains(RequestSaving::SaveErrorPrefix));
    }
    // Both requests stay stored and the tab is cleared, so a second Save finds nothing to send and
    // stores nothing more.
    QCOMPARE(stored().size(), 2);
    QVERIFY(f->mshflexOrders->IsEmpty());
    QCOMPARE(f->lstListLaboratory->SelCount() + f->lstListXray->SelCount(), 0);
    // a second Save has nothing to send
    MessageScript msgs;
    msgs.expect(RequestSaving::NoDataMessage);
    f->cmdSave_Click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(stored().size(), 2);
}

void TestFrmFinalSaving::theGridShowsItsFirstColumnAfterASave()
{
    // The form is shown at a fixed size so the grid gets a horizontal scroll range. QTRY_VERIFY
    // waits until the layout gives it one.
    f->resize(900, 600);
    f->show();
    order(f->lstListLaboratory, "lstListLaboratory", 0);
    QScrollBar* h = f->mshflexOrders->horizontalScrollBar();
    QTRY_VERIFY(h->maximum() > 0);
    h->setValue(h->maximum());   // the nurse scrolled to the remarks
    MessageScript msgs;
    f->cmdSave_Click();
    QCOMPARE(stored().size(), 1);
    // After the save, the scroll bar is back at its start and column 0 is the leftmost visible
    // column.
    QCOMPARE(h->value(), h->minimum());
    QCOMPARE(f->mshflexOrders->columnAt(0), 0);
}

// A save lets go of the department pickers but the heart station's: that one
// stays loaded, its list read anew by the initialisation, nothing in it ticked.
void TestFrmFinalSaving::aSaveKeepsTheHeartStationPickerLoaded()
{
    // Two heart-station exams and one rehabilitation exam are added, and Form_Initialize(false)
    // reloads the lists to take them in.
    testsupport::exec(m_db->conn(), "INSERT INTO STATION..tbNurseExam (RevenueID, Code, Description, Status) VALUES "
                                    "('HS','5','ECG 12 LEADS','A'), ('HS','6','HOLTER MONITORING','A'), "
                                    "('PT','7','GAIT TRAINING','A')");
    f->Form_Initialize(false);
    frmHeart* heart = ui::Forms::get<frmHeart>();
    QCOMPARE(heart->lstListHS->ListCount(), 2);
    // Each QPointer turns null when its form is destroyed, which later shows which pickers the
    // save let go.
    const QPointer<frmHeart> keptHeart = heart;
    const QPointer<frmPTFile> pt = ui::Forms::get<frmPTFile>();
    const QPointer<frmCTfile> ct = ui::Forms::get<frmCTfile>();
    const QPointer<frmRTfile> rt = ui::Forms::get<frmRTfile>();
    const QPointer<frmAudio> audio = ui::Forms::get<frmAudio>();
    const QPointer<frmNuclear> nuclear = ui::Forms::get<frmNuclear>();
    order(heart->lstListHS, "lstListHS", 1);
    order(pt->lstListPT, "lstListPT", 0);
    QCOMPARE(heart->lstListHS->SelCount(), 1);
    MessageScript msgs;
    f->cmdSave_Click();
    // A successful save shows no message at all. If one does appear, its text is printed with the
    // failure.
    QVERIFY2(msgs.seen().isEmpty(), qPrintable(msgs.texts().join('\n')));
    QCOMPARE(stored().size(), 2);
    QVERIFY(!keptHeart.isNull());
    // The same heart-station form is still the loaded one, with its two lines and no tick.
    QCOMPARE(ui::Forms::get<frmHeart>(), keptHeart.data());
    QCOMPARE(keptHeart->lstListHS->ListCount(), 2);
    QCOMPARE(keptHeart->lstListHS->SelCount(), 0);
    // All five other pickers were destroyed.
    QVERIFY(pt.isNull() && ct.isNull() && rt.isNull() && audio.isNull() && nuclear.isNull());
    // loaded again, hidden, by the initialisation
    QVERIFY(ui::Forms::isLoaded<frmPTFile>());
    // The newly loaded rehabilitation form lists its one line, unticked.
    QCOMPARE(ui::Forms::get<frmPTFile>()->lstListPT->ListCount(), 1);
    QCOMPARE(ui::Forms::get<frmPTFile>()->lstListPT->SelCount(), 0);
}

void TestFrmFinalSaving::aBusyDatabaseIsSaidAndNothingTypedIsLost()
{
    QMainWindow main;   // the program's frame, whose status bar takes the note
    main.show();
    order(f->lstListLaboratory, "lstListLaboratory", 0, "fasting");
    order(f->lstListXray, "lstListXray", 0);
    // another workstation's save holds the database
    std::unique_ptr<db::Connection> other = m_db->openAnother();
    // The other connection's open transaction holds a write on tbCoRoom until it is rolled back.
    other->BeginTrans();
    testsupport::exec(*other, "UPDATE BUILD_FILE..tbCoRoom SET StationID = StationID");
    // A command timeout of 1 makes the save give up soon instead of waiting on the held database.
    m_db->conn().setCommandTimeout(1);
    QStringList during;
    // setBusyObserver returns the observer it replaces. Taking that observer out with nullptr lets
    // the test wrap it and put it back afterwards.
    db::BusyObserver shown = db::setBusyObserver(nullptr);
    QVERIFY(shown);   // the windows' feedback is installed
    // The wrapper calls the windows' own feedback first, then records whether it was waiting, the
    // cursor shape and the status-bar text.
    db::setBusyObserver([&](bool waiting) {
        shown(waiting);
        const QCursor* c = QApplication::overrideCursor();
        during << QStringLiteral("%1|%2|%3").arg(waiting ? "waiting" : "done",
                                                 c && c->shape() == Qt::WaitCursor ? "hourglass" : "arrow",
                                                 main.statusBar()->currentMessage());
    });
    {
        MessageScript msgs;
        msgs.expect("Error While Saving Request  The database is busy with another workstation's work. Please try again. ");
        f->cmdSave_Click();
        QVERIFY(msgs.allConsumed());
    }
    db::setBusyObserver(shown);
    // While waiting, the hourglass and BusyNote show. Once done, the arrow returns and the status
    // bar is empty.
    QCOMPARE(during, (QStringList{ QStringLiteral("waiting|hourglass|") + QString::fromLatin1(ui::BusyNote),
                                   QStringLiteral("done|arrow|") }));
    // No override cursor is left set after the wait.
    QVERIFY(!QApplication::overrideCursor());
    // nothing typed is lost: the orders and their ticks wait for the next Save
    QCOMPARE(f->OrderLineCount(), 2);
    QCOMPARE(f->OrderLineAt(1).remarks, QStringLiteral("fasting"));
    QCOMPARE(f->lstListLaboratory->SelCount() + f->lstListXray->SelCount(), 2);
    QVERIFY(stored().isEmpty());
    // Rolling back the other transaction frees the database, so the same orders then save.
    other->RollbackTrans();
    MessageScript msgs;
    f->cmdSave_Click();
    QCOMPARE(stored().size(), 2);
}

void TestFrmFinalSaving::roomTransferKeepsTheOrdersAndReloadsTheHeader()
{
    // Room 205 differs from the patient's room, 301.
    f->txtRoom->setText("205");
    order(f->lstListLaboratory, "lstListLaboratory", 0, "fasting");
    {
        MessageScript msgs;
        // The save shows an OK-only message naming the new room and its station, stores nothing
        // and sets PatientTransferred.
        msgs.expect("Patient is transfered to room 301  -3S");
        f->cmdSave_Click();
        QVERIFY(msgs.allConsumed());
        QCOMPARE(msgs.seen().first().style, int(ui::vbOKOnly));
    }
    QVERIFY(stored().isEmpty());
    QVERIFY(f->PatientTransferred);
    // the nurse's orders and their ticks wait for the next Save, under the
    // header of the room the patient is in now
    QCOMPARE(f->OrderLineCount(), 1);
    QCOMPARE(f->OrderLineAt(1).remarks, QStringLiteral("fasting"));
    QCOMPARE(f->lstListLaboratory->SelCount(), 1);
    // txtRoom now shows 301, so the next Save goes through and clears the flag.
    QCOMPARE(f->txtRoom->text(), QStringLiteral("301"));
    MessageScript msgs;
    f->cmdSave_Click();
    QVERIFY(!f->PatientTransferred);
    QCOMPARE(stored().size(), 1);
    QVERIFY(f->mshflexOrders->IsEmpty());
}

void TestFrmFinalSaving::trackingListsAfterASave()
{
    // A request with status 'P' and a process date, made by user '1002'.
    testsupport::exec(m_db->conn(),
        "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, ItemID, Quantity, RequestDate, RevenueID, UserID, "
        "Description, RecordStatus, ProcessDate, ProcessBy) VALUES ('000123','24000077','22',1,'2024-03-01 09:00:00',"
        "'LB','1002','Blood urea nitrogen','P','2024-03-01 10:00:00','R. MEDINA, RMT')");
    // After loading, only grid 0 holds a row; grids 1 and 2 are empty and disabled.
    f->LoadRequestStatus();
    QVERIFY(f->mshflexProcessed[0]->isEnabled());
    QVERIFY(!f->mshflexProcessed[1]->isEnabled());
    QVERIFY(!f->mshflexProcessed[2]->isEnabled());
    QCOMPARE(column(0, RequestTracking::Description), QStringList{ "Blood urea nitrogen" });
    // '2024-03-01 10:00:00' shows as "03/01/2024 10:00:00 AM", and user 1002 shows as first and
    // last name.
    QCOMPARE(column(0, RequestTracking::ProcessTime), QStringList{ "03/01/2024 10:00:00 AM" });
    QCOMPARE(column(0, RequestTracking::RequestedBy), QStringList{ "Jose Cruz" });

    // After the save, these two new requests appear in grid 1 in grid row order, with the code
    // stripped of its catalogue blanks ("1") and quantity 1.
    order(f->lstListXray, "lstListXray", 0);
    order(f->lstListLaboratory, "lstListLaboratory", 0);
    MessageScript msgs;
    f->cmdSave_Click();
    QVERIFY(f->mshflexProcessed[1]->isEnabled());
    QCOMPARE(column(1, RequestTracking::Description), (QStringList{ "Chest pa", "Complete blood count" }));
    QCOMPARE(column(1, RequestTracking::Dept), (QStringList{ "XR", "LB" }));
    QCOMPARE(column(1, RequestTracking::Code), (QStringList{ "1", "1" }));
    QCOMPARE(column(1, RequestTracking::Qty), (QStringList{ "1", "1" }));
    QCOMPARE(column(1, RequestTracking::RequestedBy), (QStringList{ "Maria Reyes", "Maria Reyes" }));
    // The processed request stays in grid 0.
    QCOMPARE(column(0, RequestTracking::Description), QStringList{ "Blood urea nitrogen" });
}

void TestFrmFinalSaving::cancellingAPendingRequest()
{
    // Three requests are saved, then the second pending row (Complete blood count) is cancelled.
    order(f->lstListXray, "lstListXray", 0);
    order(f->lstListLaboratory, "lstListLaboratory", 0);
    order(f->lstListLaboratory, "lstListLaboratory", 1);
    {
        MessageScript msgs;
        f->cmdSave_Click();
    }
    ui::FlexGrid* pending = f->mshflexProcessed[1];
    // Rows is 4: the header plus the three requests, in save order.
    QCOMPARE(pending->Rows(), 4);
    QCOMPARE(pending->TextMatrix(2, RequestTracking::Description), QStringLiteral("Complete blood count"));
    // The request time is read from the grid. It appears both in the question and in the procedure
    // call.
    const QString when = pending->TextMatrix(2, RequestTracking::RequestTime);
    pending->setRow(2);
    MessageScript msgs;
    msgs.expect("Cancel the request for Complete blood count of " + when + "?", ui::vbYes);
    m_db->conn().setRecording(true);
    // Emitting DblClick runs the grid's handler just as a double-click would.
    emit pending->DblClick();
    const QStringList log = m_db->conn().statementLog();
    m_db->conn().setRecording(false);
    QVERIFY(msgs.allConsumed());
    // a cancellation is answered No unless Yes is chosen
    QCOMPARE(msgs.seen().first().style, int(ui::vbQuestion + ui::vbYesNo + ui::vbDefaultButton2));
    // the hospital's procedure takes eight values, on every backend
    const QStringList calls = log.filter("Nurse_UpdateNurseLogBook");
    // There is exactly one call. It carries hospital number, admission number, item, department,
    // request time and a blank, with user '1001' last.
    QCOMPARE(calls.size(), 1);
    QVERIFY2(calls.first().contains("'000123','24000077','1','LB','" + when + "',' ','"), qPrintable(calls.first()));
    QVERIFY2(calls.first().endsWith("','1001'"), qPrintable(calls.first()));
    db::Recordset rs = testsupport::exec(m_db->conn(), "SELECT RecordStatus, CancelBy, ItemID, RevenueID FROM STATION..tbNurseLogBook "
                                            "WHERE RevenueID = 'LB' AND ItemID = '1'");
    // The row becomes 'C' with CancelBy 1001, while the other two keep status ' '.
    QCOMPARE(rs.Text("RecordStatus"), QStringLiteral("C"));
    QCOMPARE(rs.Text("CancelBy"), QStringLiteral("1001"));
    QCOMPARE(rs.Text("RevenueID") + rs.Text("ItemID"), QStringLiteral("LB1"));
    QCOMPARE(m_db->scalar("SELECT count(*) FROM STATION..tbNurseLogBook WHERE RecordStatus = ' '").toInt(), 2);
    // the lists are reloaded: the cancelled request has left the pending list
    QCOMPARE(column(1, RequestTracking::Description), (QStringList{ "Chest pa", "Creatinine" }));
}

void TestFrmFinalSaving::cancellingNeedsAYes()
{
    // One X-ray request is saved before the extra row is inserted.
    order(f->lstListXray, "lstListXray", 0);
    {
        MessageScript msgs;
        f->cmdSave_Click();
    }
    // a request arriving meanwhile shows once the lists are reloaded
    testsupport::exec(m_db->conn(), "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, ItemID, RequestDate, RevenueID, "
                         "Description) VALUES ('000123','24000077','12','2024-03-01 09:00:00','US','Whole abdomen')");
    MessageScript msgs;
    msgs.expect("Cancel the request for Chest pa of ", ui::vbNo);
    f->mshflexProcessed[1]->setRow(1);
    emit f->mshflexProcessed[1]->DblClick();
    // After the No answer, both rows keep status ' '.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM STATION..tbNurseLogBook WHERE RecordStatus = ' '").toInt(), 2);
    // Rows is 3 (header plus two), which shows the lists were reloaded even though nothing was
    // cancelled.
    QCOMPARE(f->mshflexProcessed[1]->Rows(), 3);
}

void TestFrmFinalSaving::aRequestNoLongerPendingIsNotCancelled()
{
    order(f->lstListXray, "lstListXray", 0);
    {
        MessageScript msgs;
        f->cmdSave_Click();
    }
    // x-ray takes the request while the list still shows it pending
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseLogBook SET RecordStatus = 'P', ProcessDate = '2024-03-01 10:00:00'");
    MessageScript msgs;
    msgs.expect("Cancel the request for Chest pa", ui::vbYes);
    // After Yes, the call changes nothing and NothingCancelledMessage is shown.
    msgs.expect(RequestTracking::NothingCancelledMessage);
    f->mshflexProcessed[1]->setRow(1);
    emit f->mshflexProcessed[1]->DblClick();
    QVERIFY(msgs.allConsumed());
    // The status stays 'P'. The reloaded lists move the request to grid 0 and leave grid 1 empty
    // and disabled.
    QCOMPARE(m_db->scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook").toString(), QStringLiteral("P"));
    QVERIFY(!f->mshflexProcessed[1]->isEnabled());
    QCOMPARE(column(0, RequestTracking::Description), QStringList{ "Chest pa" });
}

void TestFrmFinalSaving::otherListsOnlyReload()
{
    order(f->lstListXray, "lstListXray", 0);
    {
        MessageScript msgs;
        f->cmdSave_Click();
    }
    testsupport::exec(m_db->conn(), "UPDATE STATION..tbNurseLogBook SET RecordStatus = 'R', ProcessDate = '2024-03-01 10:00:00', "
                         "ResultDate = '2024-03-01 11:00:00', ResultBy = 'C. ROXAS, MD'");
    MessageScript msgs; // no question on these lists
    // A double-click on grid 0 only reloads the lists: grid 2 now shows the result, grid 1 is
    // empty, and the status stays 'R'.
    emit f->mshflexProcessed[0]->DblClick();
    QCOMPARE(column(2, RequestTracking::ResultBy), QStringList{ "C. ROXAS, MD" });
    QVERIFY(f->mshflexProcessed[2]->isEnabled());
    QVERIFY(f->mshflexProcessed[1]->IsEmpty());
    QCOMPARE(m_db->scalar("SELECT RecordStatus FROM STATION..tbNurseLogBook").toString(), QStringLiteral("R"));
}

QTEST_MAIN(TestFrmFinalSaving)
#include "tst_frmFinalSaving.moc"
