// The laboratory, X-ray and ultrasound request entry: the grid's keys, exams
// found and not found, the duplicate tests, the STAT column and Save.
#include "Session.h"
#include "TestSupport.h"
#include "common/CurrentPatient.h"
#include "common/OrderLine.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "requests/frmRequest.h"
#include "requests/frmSearcher.h"
#include "workstation/frmFinal.h"
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testsupport;

namespace {

// Picks row `row` of a pick list (0: Cancel).
ModalScript::Step pickList(int row)
{
    // Row 0, or a row at or past Rows(), cancels. With Rows() of 3, for example, row 3 cancels.
    // Otherwise the step selects that row and accepts.
    return [row](QDialog* d) -> int {
        auto* p = qobject_cast<components::PickListDialog*>(d);
        if (!p)
            return QDialog::Rejected;
        if (row == 0 || p->grdList->Rows() <= row) {
            p->cmdCancel->click();
            return QDialog::Rejected;
        }
        p->grdList->setRow(row);
        p->cmdSelect->click();
        return QDialog::Accepted;
    };
}

// Picks the ultrasound search's first exam (or cancels), after checking its text.
ModalScript::Step ultraSearch(bool pick, const QString& expectedText)
{
    // Checks that the search box already holds the expected text, the upper-cased typed letters.
    // On a mismatch it rejects without clicking, and the grid checks then fail.
    return [=](QDialog* d) -> int {
        auto* s = qobject_cast<frmSearcher*>(d);
        if (!s)
            return QDialog::Rejected;
        if (s->txtSearchStr->text() != expectedText)
            return QDialog::Rejected;
        if (pick)
            s->cmdSelect->click();
        else
            s->cmdCancel->click();
        return s->result();
    };
}

// Joins columns 1 up to ColCount-1 with '|', leaving out column 0, which holds the row number. A
// blank row reads "||||||", seven empty fields. A found creatinine reads
// "21|CREATININE|1||CHE|N|": code, description, quantity, an empty field, section, stat and
// remarks.
QString rowText(const ui::FlexGrid* g, int row)
{
    QStringList cells;
    for (int c = 1; c < frmRequest::ColCount; ++c)
        cells << g->TextMatrix(row, c);
    return cells.join('|');
}

} // namespace

class TestFrmRequest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void gridKeys_data();
    void gridKeys();
    void examFoundOrNot_data();
    void examFoundOrNot();
    void duplicates();
    void statTakesOnlyYOrN();
    void saveHandsOnlyFoundExamsWithTheEditorsText();
    void closeAndDelete();

private:
    // Replacing m_entry destroys any entry window opened before.
    frmRequest* openEntry(const QString& dept);
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<frmRequest> m_entry;
    frmFinal* f = nullptr;
};

// Laboratory exams carry sections (CHE, HEM), and x-ray exams have a NULL section, which shows as
// an empty field. Ultrasound exams come from a separate table, tbcoultraexam.
void TestFrmRequest::init()
{
    m_db = std::make_unique<TestDb>();
    db::Connection& c = m_db->conn();
    testsupport::exec(c, "INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, Initial) VALUES "
              "('1001','Maria','Reyes','MSR')");
    testsupport::exec(c, "INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('1001','|1|')");
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('000123','Dela Cruz','Juan')");
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('301','C','3S')");
    testsupport::exec(c, "INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, AttendingDr1, Okeylab, Okeyxray, "
              "Okeyultra) VALUES ('24000077','000123','2024-03-01 08:00:00','301','2101',1,1,1)");
    testsupport::exec(c, "INSERT INTO STATION..tbNurseExam (RevenueID, Code, Description, SectionCode, Status, Common) VALUES "
              "('LB','21','CREATININE','CHE','A','Y'), ('LB','1','COMPLETE BLOOD COUNT','HEM','A','Y'), "
              "('LB','22','BLOOD UREA NITROGEN','CHE','A','N'), ('XR','1','CHEST PA',NULL,'A','Y'), "
              "('XR','21','SKULL APL',NULL,'A','N')");
    testsupport::exec(c, "INSERT INTO BUILD_FILE..tbcoultraexam (ultraexamid, ultraexam) VALUES "
              "('1','WHOLE ABDOMEN'), ('2','KIDNEYS, URINARY BLADDER (KUB)'), ('3','KIDNEY DOPPLER')");
    m_session = std::make_unique<Session>(*m_db);
    CurrentPatient::SelectedAdmissionNumber = "24000077";
    CurrentPatient::SelectedHospitalNumber = "000123";
    CurrentPatient::SelectedKind = PatientTypes::Kind::InPatient;
    f = ui::Forms::get<frmFinal>();
    f->Timer1->stop();
    f->LoadPatient();
}

void TestFrmRequest::cleanup()
{
    // The entry window is destroyed before the workstation form is unloaded.
    m_entry.reset();
    ui::Forms::unload<frmFinal>();
    f = nullptr;
    m_session.reset();
    m_db.reset();
}

// txtDept holds the department code that the entry looks exams up in. The window must be active,
// because the key tests send keys to txtEntry and check focus. A null return makes each test's
// QVERIFY fail.
frmRequest* TestFrmRequest::openEntry(const QString& dept)
{
    m_entry = std::make_unique<frmRequest>();
    m_entry->setWindowTitle(dept + " Request Entry");
    m_entry->txtDept->setText(dept);
    m_entry->show();
    m_entry->activateWindow();
    if (!QTest::qWaitForWindowActive(m_entry.get()))
        return nullptr;
    return m_entry.get();
}

// keys are tokens for playKeys: text is typed, and "<...>" names a key. The test expects the
// editor's row and column, the grid's row count and row 1's text. The grid opens with two rows. A
// found code appends an empty row and moves to STAT, column 6. Remarks are stored upper-cased, so
// "fasting" becomes "FASTING".
void TestFrmRequest::gridKeys_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("row1");
    QTest::addColumn<QStringList>("messages");
    const QString creatinine = "21|CREATININE|1||CHE|N|";
    QTest::newRow("opens on CODE of row 1") << QStringList{} << 1 << 1 << 2 << "||||||" << QStringList{};
    QTest::newRow("a found code moves to STAT and adds a row")
        << QStringList{ "21", "<Enter>" } << 1 << 6 << 3 << creatinine << QStringList{};
    QTest::newRow("STAT, then REMARKS, then CODE of the next row")
        << QStringList{ "21", "<Enter>", "Y", "<Enter>", "fasting", "<Enter>" } << 2 << 1 << 3
        << "21|CREATININE|1||CHE|Y|FASTING" << QStringList{};
    QTest::newRow("Home from STAT goes back to CODE")
        << QStringList{ "21", "<Enter>", "<Home>" } << 1 << 1 << 3 << creatinine << QStringList{};
    QTest::newRow("End from CODE goes to STAT")
        << QStringList{ "21", "<Enter>", "<Home>", "<End>" } << 1 << 6 << 3 << creatinine << QStringList{};
    QTest::newRow("Down and Up") << QStringList{ "21", "<Enter>", "<Down>" } << 2 << 6 << 3 << creatinine
                                 << QStringList{};
    QTest::newRow("Up stops at row 1") << QStringList{ "<Up>" } << 1 << 1 << 2 << "||||||" << QStringList{};
    QTest::newRow("Enter on an empty code is refused with the prompt")
        << QStringList{ "<Enter>" } << 1 << 1 << 2 << "||||||"
        << QStringList{ "Type the Examination Code or First Letter(s) of the Examination name then Press the <Enter> Key" };
    // the next entry starts in the code of the last row, where the editor stands
    QTest::newRow("F3 empties row 1") << QStringList{ "21", "<Enter>", "<F3>" } << 2 << 1 << 3 << "||||||"
                                      << QStringList{};
}

void TestFrmRequest::gridKeys()
{
    QFETCH(QStringList, keys);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, rows);
    QFETCH(QString, row1);
    QFETCH(QStringList, messages);
    MessageScript msgs;
    for (const QString& m : messages)
        msgs.expect(m);
    frmRequest* w = openEntry("LB");
    QVERIFY(w);
    // The editor has focus as soon as the entry is active.
    QCOMPARE(QApplication::focusWidget(), w->txtEntry);
    playKeys(w->txtEntry, keys);
    QVERIFY(msgs.allConsumed());
    // The counts must be equal too, so no unexpected message is accepted.
    QCOMPARE(msgs.seen().size(), messages.size());
    QCOMPARE(w->mshflexEntry->Row(), row);
    QCOMPARE(w->mshflexEntry->Col(), col);
    QCOMPARE(w->mshflexEntry->Rows(), rows);
    QCOMPARE(rowText(w->mshflexEntry, 1), row1);
}

void TestFrmRequest::examFoundOrNot_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("typed");
    // The -1 rows expect no dialog at all. An x-ray code that is not found shows a message instead
    // of an empty pick list.
    QTest::addColumn<int>("pick");        // pick list row / search: 1 pick, 0 cancel; -1 nothing opens
    QTest::addColumn<QString>("row1");    // "" fields where nothing was found
    QTest::addColumn<int>("col");         // where the editor stands afterwards
    QTest::newRow("laboratory by code") << "LB" << "21" << -1 << "21|CREATININE|1||CHE|N|" << 6;
    QTest::newRow("laboratory by name letters") << "LB" << "blo" << 1 << "22|BLOOD UREA NITROGEN|1||CHE|N|" << 6;
    QTest::newRow("x-ray by code: no section") << "XR" << "21" << -1 << "21|SKULL APL|1|||N|" << 6;
    // nothing to pick: no empty list, it is said, and the text stays in the
    // editor over the code; the cell takes a code only once it is found, so
    // that every way of leaving it asks again
    QTest::newRow("x-ray nothing found: the text stays") << "XR" << "ZZ" << -1 << "||||||" << 1;
    QTest::newRow("ultrasound code exactly as stored") << "US" << "2" << -1 << "2|KIDNEYS, URINARY BLADDER (KUB)|1|||N|"
                                                       << 6;
    QTest::newRow("ultrasound letters: the search") << "US" << "KID" << 1 << "3|KIDNEY DOPPLER|1|||N|" << 6;
    QTest::newRow("ultrasound search cancelled") << "US" << "KID" << 0 << "||||||" << 1;
}

void TestFrmRequest::examFoundOrNot()
{
    QFETCH(QString, dept);
    QFETCH(QString, typed);
    QFETCH(int, pick);
    QFETCH(QString, row1);
    QFETCH(int, col);
    MessageScript msgs;
    ModalScript modal;
    // A step is queued only when a dialog must open. Ultrasound opens frmSearcher with the
    // upper-cased letters; the others open a pick list.
    if (pick >= 0)
        modal.then(dept == "US" ? ultraSearch(pick == 1, typed.toUpper()) : pickList(pick));
    frmRequest* w = openEntry(dept);
    QVERIFY(w);
    // True only for the "ZZ" x-ray row: no dialog and a blank row 1.
    const bool nothingFound = pick < 0 && row1 == "||||||";
    if (nothingFound)
        msgs.expect(QStringLiteral("Nothing was found for \"%1\"").arg(typed));
    playKeys(w->txtEntry, { typed, "<Enter>" });
    QVERIFY(modal.allConsumed());
    QVERIFY(msgs.allConsumed());
    if (!nothingFound)
        QVERIFY(msgs.seen().isEmpty());
    QCOMPARE(rowText(w->mshflexEntry, 1), row1);
    QCOMPARE(w->mshflexEntry->Col(), col);
    // When the editor is still on the code, it shows the typed text upper-cased ("ZZ", or "KID"
    // after the search is cancelled).
    if (col == 1)
        QCOMPARE(w->txtEntry->text(), typed.toUpper());
}

void TestFrmRequest::duplicates()
{
    // The orders grid holds a laboratory creatinine.
    OrderLine ordered;
    ordered.dept = "LB";
    // Padded as picker codes are; the typed "21" must still be matched to it.
    ordered.code = "  21";
    ordered.description = "CREATININE";
    f->AddOrderLine(ordered);
    MessageScript msgs;
    frmRequest* w = openEntry("LB");
    QVERIFY(w);
    msgs.expect("Line 1: Examination is already in the Orders List!");
    playKeys(w->txtEntry, { "21", "<Enter>" });
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().last().title, QStringLiteral("Message"));
    QCOMPARE(rowText(w->mshflexEntry, 1), QStringLiteral("||||||"));
    QCOMPARE(w->mshflexEntry->Col(), 1);

    // Two rows: the same exam again in row 2 is refused...
    playKeys(w->txtEntry, { "1", "<Enter>", "<Enter>", "<Enter>" });
    QCOMPARE(w->mshflexEntry->Row(), 2);
    msgs.expect("Line 2: Can't Request the Same Examination!");
    // Row 2 stays blank after the refusal, as row 1 did after the orders-grid duplicate.
    playKeys(w->txtEntry, { "1", "<Enter>" });
    QVERIFY(msgs.allConsumed());
    QCOMPARE(rowText(w->mshflexEntry, 2), QStringLiteral("||||||"));
    // ...but Enter again on row 1's own code is no duplicate.
    playKeys(w->txtEntry, { "<Up>" });
    QCOMPARE(w->mshflexEntry->Row(), 1);
    QCOMPARE(w->txtEntry->text(), QStringLiteral("1"));
    const int before = msgs.seen().size();
    playKeys(w->txtEntry, { "<Enter>" });
    QCOMPARE(msgs.seen().size(), before);
    QCOMPARE(rowText(w->mshflexEntry, 1), QStringLiteral("1|COMPLETE BLOOD COUNT|1||HEM|N|"));

    // The x-ray entry accepts the code the laboratory line holds.
    m_entry.reset();
    w = openEntry("XR");
    QVERIFY(w);
    playKeys(w->txtEntry, { "21", "<Enter>" });
    QCOMPARE(msgs.seen().size(), before);
    QCOMPARE(w->mshflexEntry->TextMatrix(1, frmRequest::ColDescription), QStringLiteral("SKULL APL"));
}

void TestFrmRequest::statTakesOnlyYOrN()
{
    MessageScript msgs;
    frmRequest* w = openEntry("LB");
    QVERIFY(w);
    playKeys(w->txtEntry, { "21", "<Enter>" });
    QCOMPARE(w->mshflexEntry->Col(), int(frmRequest::ColStat));
    // After the STAT cell is cleared, "x", "1" and "-" are all refused, and a lower-case "y" is
    // stored upper-case.
    playKeys(w->txtEntry, { "<Back>", "x1-" });
    QCOMPARE(w->txtEntry->text(), QString());
    playKeys(w->txtEntry, { "y" });
    QCOMPARE(w->txtEntry->text(), QStringLiteral("Y"));
    playKeys(w->txtEntry, { "<Enter>" });
    QCOMPARE(w->mshflexEntry->TextMatrix(1, frmRequest::ColStat), QStringLiteral("Y"));
    // Emptied, the priority of a found exam is routine again.
    QCOMPARE(w->mshflexEntry->Col(), int(frmRequest::ColRemarks));
    // The STAT cell is cleared and stored with Enter. An empty priority is stored as "N".
    playKeys(w->txtEntry, { "<Home>", "<Back>", "<Enter>" });
    QCOMPARE(w->mshflexEntry->TextMatrix(1, frmRequest::ColStat), QStringLiteral("N"));
}

void TestFrmRequest::saveHandsOnlyFoundExamsWithTheEditorsText()
{
    OrderLine ticked;
    ticked.dept = "XR";
    ticked.code = "   1";
    ticked.description = "CHEST PA";
    f->AddOrderLine(ticked);
    MessageScript msgs;
    frmRequest* w = openEntry("LB");
    QVERIFY(w);
    // Row 1 found, stat, with remarks typed and not yet stored by a key;
    playKeys(w->txtEntry, { "21", "<Enter>", "Y", "<Enter>", "after dialysis" });
    // row 2 found; row 3 typed and never looked up.
    w->mshflexEntry->setTextMatrix(2, frmRequest::ColCode, "ZZ");
    msgs.expect("No examination was found for ZZ");
    // Read before Save, because the remarks are still only in the editor; their upper-case form
    // shows that the editor upper-cases while typing.
    const QString remarks = w->txtEntry->text();
    // cmdOption[0] saves, hands the found rows to the orders grid and hides the entry.
    w->cmdOption[0]->click();
    QVERIFY(msgs.allConsumed());
    QVERIFY(!w->isVisible());
    QCOMPARE(f->OrderLineCount(), 2);
    const OrderLine o = f->OrderLineAt(2);
    // Eleven cells in order: dept, code, description, quantity, empty, section, stat, remarks, and
    // three empty ones.
    QCOMPARE(o.cells(), (QStringList{ "LB", "21", "CREATININE", "1", "", "CHE", "Y", remarks, "", "", "" }));
    QCOMPARE(remarks, QStringLiteral("AFTER DIALYSIS"));
}

void TestFrmRequest::closeAndDelete()
{
    MessageScript msgs;
    frmRequest* w = openEntry("LB");
    QVERIFY(w);
    // cmdOption[2] deletes. On a grid with no entries it only shows this message.
    msgs.expect("Row cannot be deleted because there are no entries yet.");
    w->cmdOption[2]->click();
    QVERIFY(msgs.allConsumed());
    // Two found exams: 21, then 1 on row 2. Each adds a row, so there are four.
    playKeys(w->txtEntry, { "21", "<Enter>", "<Enter>", "<Enter>", "1", "<Enter>" });
    QCOMPARE(w->mshflexEntry->Rows(), 4);
    w->mshflexEntry->setRow(1);
    msgs.expect("Are you sure to delete the request?", ui::vbYes);
    w->cmdOption[2]->click();
    QVERIFY(msgs.allConsumed());
    // Deleting row 1 shifts the complete blood count up, and column 0 is renumbered, so row 2 now
    // reads "2".
    QCOMPARE(w->mshflexEntry->Rows(), 3);
    QCOMPARE(w->mshflexEntry->TextMatrix(1, frmRequest::ColCode), QStringLiteral("1"));
    QCOMPARE(w->mshflexEntry->TextMatrix(2, 0), QStringLiteral("2"));
    // Close hands over nothing, once the nurse agrees to drop the rows.
    msgs.expect("Are you sure to close this program?", ui::vbOK);
    w->cmdOption[1]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().last().style, int(ui::vbQuestion + ui::vbOKCancel + ui::vbDefaultButton2));
    QVERIFY(!w->isVisible());
    QVERIFY(f->mshflexOrders->IsEmpty());
}

QTEST_MAIN(TestFrmRequest)
#include "tst_frmrequest.moc"
