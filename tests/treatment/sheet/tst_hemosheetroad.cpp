// The treatment sheet's road on the demo data: the result-entry list, choosing
// a request, filling and saving the sheet, the request leaving the entry list
// for the inquiry list, the inquiry showing what was saved, an update and the
// printed sheet; and the refusals (no request, a patient not found, a save
// without its keys, a save that fails). With TARQUEL_SHEET_PDF set to a file
// name, the printed sheet is kept there.
#include "Session.h"
#include "TableRows.h"
#include "TestSupport.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/HierFlexGrid.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/frmMain.h"
#include "shell/frmReportviewer.h"
#include "treatment/record/HemoMain.h"
#include "treatment/record/TreatmentRecordSaving.h"
#include "treatment/record/clsSaveTreatmentRecord.h"
#include "treatment/sheet/ReadingGrid.h"
#include "treatment/sheet/frmHemoResultEntry.h"
#include "treatment/sheet/frmHemoSheet.h"
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

using namespace testsupport;

// init and cleanup give every test a fresh copy of the demo database and a new session, so a save
// in one test never reaches another.
class TestHemoSheetRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void mainWindowOpensTheList();
    void listsOfTheTwoModes();
    void selectWithoutARequestOpensNothing();
    void entrySaveInquiryUpdatePrint();
    void cashPatientHeader();
    void patientNotFoundOpensNothing_data();
    void patientNotFoundOpensNothing();
    void storedSheetOpensWhenItsPatientIsGone();
    void saveWithoutItsKeysWritesNothing_data();
    void saveWithoutItsKeysWritesNothing();
    void failedSaveKeepsTheSheetAndPrintsNothing();
    void newSheetIsTodaysWithTheNumberTyped();
    void dialysisNumberBoxOpensWithTheFiles_data();
    void dialysisNumberBoxOpensWithTheFiles();
    void unsavedEntries_data();
    void unsavedEntries();
    void closingAsksWhileEntriesAreUnsaved_data();
    void closingAsksWhileEntriesAreUnsaved();

private:
    // The demo's requests waiting for a result: in-patient, in-patient,
    // out-patient, cash.
    QStringList requestRow(const QString& request);
    // Opens the list in a mode and clicks the patient-list row holding `cell`.
    frmHemoResultEntry* openList(bool entry, const QString& cell);
    // Returns the first data row (from 1, past the caption row) whose cell in `col` equals `text`,
    // or -1 when none does.
    int listRowOf(ui::FlexGrid* grid, int col, const QString& text);
    // The column is spliced into the SQL text, so callers can pass an expression such as
    // "count(*)" to count the request's stored rows instead of reading a field.
    QString stored(const QString& column, const QString& request);
    // Makes the request (its log-book row `req`) the one a new sheet is for.
    static void chooseForEntry(const QStringList& req, const QString& request);
    // m_db is declared first and m_session is built on it; cleanup releases them in the reverse
    // order.
    std::unique_ptr<DemoCopy> m_db;
    std::unique_ptr<Session> m_session;
};

void TestHemoSheetRoad::init()
{
    m_db = std::make_unique<DemoCopy>();
    m_session = std::make_unique<Session>(*m_db);
    Global::DataFolder = m_db->dir();
}

void TestHemoSheetRoad::cleanup()
{
    // The session goes before the database copy it was opened on.
    m_session.reset();
    m_db.reset();
}

QStringList TestHemoSheetRoad::requestRow(const QString& request)
{
    db::Recordset rs = testsupport::exec(m_db->conn(),
        QStringLiteral("SELECT HospNum, IdNum, PatientType, RecordStatus FROM Velmora..tbvelmoraLogbook WHERE RequestNum = ?"),
        { request });
    // An unknown request gives an empty list. Callers reading through value() then get empty
    // strings, while callers indexing req[0] need the request to exist.
    if (rs.EOF_())
        return {};
    // The index order is used throughout: 0 hospital number, 1 id (admission) number, 2 patient
    // type, 3 record status.
    return { rs.Text(0), rs.Text(1), rs.Text(2), rs.Text(3) };
}

int TestHemoSheetRoad::listRowOf(ui::FlexGrid* grid, int col, const QString& text)
{
    for (int r = 1; r < grid->Rows(); ++r)
        if (grid->TextMatrix(r, col) == text)
            return r;
    return -1;
}

frmHemoResultEntry* TestHemoSheetRoad::openList(bool entry, const QString& cell)
{
    // The mode is set before the list is built and clicked, because the list reads it on each
    // click.
    Global::HemoMain->Dialysis(entry);
    auto* list = new frmHemoResultEntry();
    // Tries patient-list columns 1, 2 and 3 in turn and clicks only the first match; when `cell`
    // is in none of them, nothing is clicked. The caller owns the returned list and wraps it in a
    // unique_ptr.
    for (int col : { 1, 2, 3 }) {
        const int row = listRowOf(list->MSHKidneyPatient, col, cell);
        if (row > 0) {
            list->MSHKidneyPatient->setRow(row);
            list->MSHKidneyPatient->setCol(col);
            list->MSHKidneyPatient_Click();
            break;
        }
    }
    return list;
}

// Sets the globals a sheet loads from: entry mode, hospital number, id number, request number and
// patient type. A test that wants inquiry mode resets Dialysis afterwards.
void TestHemoSheetRoad::chooseForEntry(const QStringList& req, const QString& request)
{
    Global::HemoMain->Dialysis(true);
    Global::HemoMain->strGlobalHospnum(req[0]);
    Global::HemoMain->strGlobalIdnum(req[1]);
    Global::HemoMain->strRequestNumber(request);
    Global::HemoMain->strGlobalPatientType(req[2]);
}

QString TestHemoSheetRoad::stored(const QString& column, const QString& request)
{
    return m_db->scalar(QStringLiteral("SELECT %1 FROM Velmora..tbVelmoraResultEntry WHERE RequestNum = ?").arg(column),
                        { request })
        .toString();
}

void TestHemoSheetRoad::mainWindowOpensTheList()
{
    // The main window's link must be set before it is called.
    QVERIFY(frmMain::links().resultEntry);
    ModalScript modal;
    QString title;
    modal.then([&](QDialog* d) {
        title = d->windowTitle();
        // The dialog is rejected at once, because only its title is checked.
        return int(QDialog::Rejected);
    });
    Global::HemoMain->Dialysis(true);
    frmMain::links().resultEntry();
    QCOMPARE(modal.shown(), 1);
    QCOMPARE(title, QStringLiteral("Velmora Patient"));
}

void TestHemoSheetRoad::listsOfTheTwoModes()
{
    const QStringList waiting = requestRow(QStringLiteral("TQ9001"));
    // A blank record status marks a request still waiting for its result; saving it turns the
    // status to "R", as checked further down.
    QCOMPARE(waiting.value(3).trimmed(), QString());

    // result entry: the patient of a waiting request, found by hospital number
    std::unique_ptr<frmHemoResultEntry> entry(openList(true, waiting[0]));
    QCOMPARE(entry->MSHFlexKidneyList->TextMatrix(0, 3), QStringLiteral("REQUEST #"));
    QCOMPARE(entry->MSHFlexKidneyList->TextMatrix(0, 7), QStringLiteral("PATIENT TYPE"));
    // Column 3 of the result list holds the request number and column 7 the patient type, per the
    // captions checked above.
    const int row = listRowOf(entry->MSHFlexKidneyList, 3, QStringLiteral("TQ9001"));
    QVERIFY(row > 0);
    QCOMPARE(entry->MSHFlexKidneyList->TextMatrix(row, 1), waiting[0]);
    QCOMPARE(entry->MSHFlexKidneyList->TextMatrix(row, 2), waiting[1]);
    QCOMPARE(entry->MSHFlexKidneyList->TextMatrix(row, 7), QStringLiteral("I"));
    QVERIFY(!entry->MSHFlexKidneyList->TextMatrix(row, 4).isEmpty());
    // the entered request of the same patient is not an entry
    QCOMPARE(listRowOf(entry->MSHFlexKidneyList, 3, QStringLiteral("TQ9004")), -1);

    // result inquiry: only the entered one
    std::unique_ptr<frmHemoResultEntry> inquiry(openList(false, waiting[0]));
    QVERIFY(listRowOf(inquiry->MSHFlexKidneyList, 3, QStringLiteral("TQ9004")) > 0);
    QCOMPARE(listRowOf(inquiry->MSHFlexKidneyList, 3, QStringLiteral("TQ9001")), -1);

    // the search text narrows by last name; Enter in it and "..." change nothing
    const QString lastName = entry->MSHFlexKidneyList->TextMatrix(row, 4).section(QLatin1Char(','), 0, 0);
    Global::HemoMain->Dialysis(true);   // the list reads the mode at every click
    entry->txtSearch->setText(QStringLiteral("zz-nobody"));
    // Neither Return nor the "..." button filters anything: TQ9001 is still listed afterwards.
    // Only clicking the patient list applies the search text, so "zz-nobody" empties the list and
    // the first three letters of the last name bring the request back.
    QTest::keyClick(entry->txtSearch, Qt::Key_Return);
    QTest::mouseClick(entry->cmdSearch, Qt::LeftButton);
    QVERIFY(listRowOf(entry->MSHFlexKidneyList, 3, QStringLiteral("TQ9001")) > 0);
    entry->MSHKidneyPatient_Click();
    QCOMPARE(entry->MSHFlexKidneyList->DataRowCount(), 0);
    entry->txtSearch->setText(lastName.left(3));
    entry->MSHKidneyPatient_Click();
    QVERIFY(listRowOf(entry->MSHFlexKidneyList, 3, QStringLiteral("TQ9001")) > 0);
}

void TestHemoSheetRoad::selectWithoutARequestOpensNothing()
{
    // A known request number is set in advance; with nothing chosen, the list must leave it as it
    // is and open no sheet.
    Global::HemoMain->strRequestNumber(QStringLiteral("TQ0000"));
    MessageScript messages;
    messages.expect(QStringLiteral("select a request"));
    ModalScript modal;
    modal.then([](QDialog* d) {
        auto* list = qobject_cast<frmHemoResultEntry*>(d);
        list->cmdExit[1]->click();   // nothing clicked yet: the result list is empty
        return list->result();
    });
    Global::HemoMain->Dialysis(true);
    frmHemoResultEntry::ShowList();
    QCOMPARE(modal.shown(), 1);   // the list only: no sheet
    QVERIFY(messages.allConsumed());
    QCOMPARE(Global::HemoMain->strRequestNumber(), QStringLiteral("TQ0000"));
}

void TestHemoSheetRoad::entrySaveInquiryUpdatePrint()
{
    const QStringList req = requestRow(QStringLiteral("TQ9001"));
    QVERIFY(!req.isEmpty());

    // ---- result entry: choose, fill, save ----
    MessageScript messages;
    messages.expect(TreatmentRecordSaving::SavedMessage);
    ModalScript modal;
    QString dialysisNoAtOpen;
    // ISNULL turns a missing number into '' so that the emptiness check below is meaningful.
    const QString fileNumberBefore =
        m_db->scalar("SELECT ISNULL(DialysisNumber, '') FROM Velmora..tbvelmoramasterfile WHERE HospNum = ?", { req[0] })
            .toString();
    modal.then([&](QDialog* d) {
        auto* list = qobject_cast<frmHemoResultEntry*>(d);
        // The patient row is found by hospital number in column 1, then the request's row;
        // double-clicking it opens the sheet as the second dialog.
        list->MSHKidneyPatient->setRow(listRowOf(list->MSHKidneyPatient, 1, req[0]));
        list->MSHKidneyPatient->setCol(1);
        list->MSHKidneyPatient_Click();
        list->MSHFlexKidneyList->setRow(listRowOf(list->MSHFlexKidneyList, 3, QStringLiteral("TQ9001")));
        list->MSHFlexKidneyList_DblClick();
        return list->result();
    });
    modal.then([&](QDialog* d) {
        auto* w = qobject_cast<frmHemoSheet*>(d);
        // Read before anything is typed, and compared with the file's number after the run.
        dialysisNoAtOpen = w->txtPreDialysis[39]->text();
        [&] {
            // Return on a check box or the date picker presses no button: the
            // sheet has no default button to throw the typed sheet away.
            for (QPushButton* b : w->findChildren<QPushButton*>())
                QVERIFY2(!b->isDefault(), qPrintable(b->text()));
            // The spy counts finished() to prove that neither Return below closed the dialog.
            QSignalSpy closed(w, &QDialog::finished);
            QCheckBox* box = w->findChildren<QCheckBox*>().value(0);
            QVERIFY(box);
            QTest::keyClick(box, Qt::Key_Return);
            if (auto* date = w->findChild<ui::DatePicker*>())
                QTest::keyClick(date, Qt::Key_Return);
            QCOMPARE(closed.count(), 0);
            QVERIFY(messages.seen().isEmpty());
            // "&Save" marks a new sheet in entry mode; a stored sheet shows "&Update" instead.
            QCOMPARE(w->cmdDialysis[1]->text(), QStringLiteral("&Save"));
            QCOMPARE(w->txtHospital[0]->text(), req[0]);
            QCOMPARE(w->txtHospital[1]->text(), req[1]);
            QVERIFY(!w->txtName[0]->text().isEmpty());
            QVERIFY(!w->txtHospital[3]->text().isEmpty());
            QCOMPARE(w->SSTab1->currentIndex(), 0);
            // the grids as the load leaves them: captions, row 1 column 0, editors closed
            const QStringList captions = { "TIME", "BFR", "AP", "VP", "TMP", "TIME", "BP", "CR", "RR", "Temp", "TIME", "Event" };
            QStringList shown;
            for (ui::HierFlexGrid* g : { w->flxDialysis, w->flxDialysis1, w->flxDialysis2 }) {
                for (int c = 0; c < g->Cols(); ++c)
                    shown << g->TextMatrix(0, c);
                QCOMPARE(QPoint(g->Row(), g->Col()), QPoint(1, 0));
            }
            QCOMPARE(shown, captions);
            QCOMPARE(w->flxDialysis2->ColWidth(1), 4500);
            // Rows counts the caption row too, so the grids have 4, 10 and 6 reading rows.
            QCOMPARE(QList<int>({ w->flxDialysis->Rows(), w->flxDialysis1->Rows(), w->flxDialysis2->Rows() }),
                     QList<int>({ 5, 11, 7 }));
            for (ui::TextBox* editor : { w->T1, w->T2, w->T3 })
                QVERIFY(editor->isHidden());
            // each grid answers to its own Auto Return box
            w->AutoReturn2->setChecked(false);
            w->flxDialysis2->setRow(2);
            w->flxDialysis2->setCol(1);
            QTest::keyClick(w->flxDialysis2, Qt::Key_Return);
            QCOMPARE(QPoint(w->flxDialysis2->Row(), w->flxDialysis2->Col()), QPoint(3, 1));
            w->AutoReturn2->setChecked(true);
            w->AutoReturn1->setChecked(false);
            QTest::keyClick(w->flxDialysis2, Qt::Key_Return);
            QCOMPARE(QPoint(w->flxDialysis2->Row(), w->flxDialysis2->Col()), QPoint(4, 0));
            w->AutoReturn1->setChecked(true);
            // Back to row 1, column 0, where the load left it, so the typing below fills the first
            // reading row.
            w->flxDialysis2->setRow(1);
            w->flxDialysis2->setCol(0);
        }();
        // The dialysis-number box is typed over, and both the result row and the patient's file
        // later hold "D-0201".
        w->txtPreDialysis[39]->setText(QStringLiteral("D-0201"));
        w->txtPreDialysis[38]->setText(QStringLiteral("M-02"));
        // Stored as text in month/day/year order, "12/10/2026", as checked below.
        w->dtpDate[0]->setValue(QDate(2026, 12, 10));
        static_cast<ui::TextBox*>(w->txtVelmora[0])->setText(QStringLiteral("08:05"));
        // The line break is stored as "\r\n", as the stored PhysiciansOrders value shows.
        static_cast<QPlainTextEdit*>(w->txtVelmora[20])->setPlainText(QStringLiteral("HD 4 hours\nUF 2 L"));
        // Ticking chkArrived[1] is stored as ArrWheelChair "1" with ArrAmbulatory "0".
        w->chkArrived[1]->setChecked(true);
        // the "other" text takes typing only with its box ticked
        [&] { QVERIFY(!w->txtPreDialysis[3]->isEnabled()); }();
        w->chkLOC[4]->setChecked(true);
        [&] { QVERIFY(w->txtPreDialysis[3]->isEnabled()); }();
        w->txtPreDialysis[3]->setText(QStringLiteral("restless"));
        // Text typed beside an unticked box is not kept: NVEText is stored empty and reloads
        // empty.
        w->chkNVE[2]->setChecked(false);
        w->txtPreDialysis[4]->setText(QStringLiteral("not ticked"));
        // the vital-signs grid through its editor: time, BP, Enter across the row
        w->flxDialysis1->setFocus();
        QTest::keyClicks(w->flxDialysis1, QStringLiteral("0"));
        QTest::keyClicks(w->T2, QStringLiteral("9:00"));
        QTest::keyClick(w->T2, Qt::Key_Return);
        QTest::keyClick(w->flxDialysis1, Qt::Key_1);
        QTest::keyClicks(w->T2, QStringLiteral("30/80"));
        // saved with the editor still open: the cell already holds it
        w->cmdDialysis[1]->click();
        // cmdDialysis[0] is Exit, which ends the sheet dialog after the save.
        w->cmdDialysis[0]->click();
        return w->result();
    });
    Global::HemoMain->Dialysis(true);
    frmHemoResultEntry::ShowList();
    QCOMPARE(modal.shown(), 2);
    QVERIFY(modal.allConsumed());
    QVERIFY(messages.allConsumed());
    // the box opened with the number of the patient's file, which the nurse typed over
    QVERIFY(!fileNumberBefore.isEmpty());
    QCOMPARE(dialysisNoAtOpen, fileNumberBefore);

    QCOMPARE(requestRow(QStringLiteral("TQ9001")).value(3), QStringLiteral("R"));
    QCOMPARE(stored("HospNum", "TQ9001"), req[0]);
    QCOMPARE(stored("IdNum", "TQ9001"), req[1]);
    QCOMPARE(stored("PatientType", "TQ9001"), QStringLiteral("I"));
    QCOMPARE(stored("UserId", "TQ9001"), QStringLiteral("1001"));
    QCOMPARE(stored("ResultDate", "TQ9001"), QStringLiteral("12/10/2026"));
    QCOMPARE(stored("DialysisNumber", "TQ9001"), QStringLiteral("D-0201"));
    QCOMPARE(stored("HdStartTime", "TQ9001"), QStringLiteral("08:05"));
    QCOMPARE(stored("PhysiciansOrders", "TQ9001"), QStringLiteral("HD 4 hours\r\nUF 2 L"));
    QCOMPARE(stored("ArrWheelChair", "TQ9001"), QStringLiteral("1"));
    QCOMPARE(stored("ArrAmbulatory", "TQ9001"), QStringLiteral("0"));
    QCOMPARE(stored("LOCText", "TQ9001"), QStringLiteral("restless"));
    QCOMPARE(stored("NVEText", "TQ9001"), QString());
    QCOMPARE(stored("TIMETIME1", "TQ9001"), QStringLiteral("09:00"));
    QCOMPARE(stored("BP1", "TQ9001"), QStringLiteral("130/80"));
    // The save also overwrites the dialysis number in the patient's master file.
    QCOMPARE(m_db->scalar("SELECT DialysisNumber FROM Velmora..tbvelmoramasterfile WHERE HospNum = ?", { req[0] })
                 .toString(),
             QStringLiteral("D-0201"));

    // the request left the entry list and is in the inquiry list
    {
        // The admission number is found in the patient list's column 2 by openList's column
        // search.
        std::unique_ptr<frmHemoResultEntry> entry(openList(true, req[1]));
        QCOMPARE(listRowOf(entry->MSHFlexKidneyList, 3, QStringLiteral("TQ9001")), -1);
        std::unique_ptr<frmHemoResultEntry> inquiry(openList(false, req[1]));
        QVERIFY(listRowOf(inquiry->MSHFlexKidneyList, 3, QStringLiteral("TQ9001")) > 0);
    }

    // ---- result inquiry: exactly what was saved, an update, the print ----
    gTreatmentRecord().Clear();
    MessageScript again;
    // Two saved messages are expected: one for the update and one for printing (cmdDialysis[2]),
    // which saves again before it prints.
    again.expect(TreatmentRecordSaving::SavedMessage).expect(TreatmentRecordSaving::SavedMessage);
    ModalScript inquiry;
    QString reportText, viewerCaption;
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("sheet.pdf"));
    // This time the patient is found by admission number in column 2, and cmdExit[1] opens the
    // highlighted request.
    inquiry.then([&](QDialog* d) {
        auto* list = qobject_cast<frmHemoResultEntry*>(d);
        list->MSHKidneyPatient->setRow(listRowOf(list->MSHKidneyPatient, 2, req[1]));
        list->MSHKidneyPatient->setCol(2);
        list->MSHKidneyPatient_Click();
        list->MSHFlexKidneyList->setRow(listRowOf(list->MSHFlexKidneyList, 3, QStringLiteral("TQ9001")));
        list->cmdExit[1]->click();
        return list->result();
    });
    inquiry.then([&](QDialog* d) {
        auto* w = qobject_cast<frmHemoSheet*>(d);
        [&] {
            QCOMPARE(w->cmdDialysis[1]->text(), QStringLiteral("&Update"));
            QCOMPARE(w->txtPreDialysis[39]->text(), QStringLiteral("D-0201"));
            QCOMPARE(w->txtPreDialysis[38]->text(), QStringLiteral("M-02"));
            QCOMPARE(w->dtpDate[0]->Value().date(), QDate(2026, 12, 10));
            // textOf reads either kind of text widget; the order comes back with the "\r\n" it was
            // stored with.
            QCOMPARE(frmHemoSheet::textOf(w->txtVelmora[20]), QStringLiteral("HD 4 hours\r\nUF 2 L"));
            QVERIFY(w->chkArrived[1]->isChecked());
            QVERIFY(!w->chkArrived[0]->isChecked());
            QVERIFY(w->chkLOC[4]->isChecked());
            QCOMPARE(w->txtPreDialysis[3]->text(), QStringLiteral("restless"));
            QCOMPARE(w->txtPreDialysis[4]->text(), QString());
            QCOMPARE(w->flxDialysis1->TextMatrix(1, 0), QStringLiteral("09:00"));
            QCOMPARE(w->flxDialysis1->TextMatrix(1, 1), QStringLiteral("130/80"));
        }();
        w->txtPreDialysis[13]->setText(QStringLiteral("A. SANTOS"));
        w->cmdDialysis[1]->click();
        w->cmdDialysis[2]->click();
        w->cmdDialysis[0]->click();
        return w->result();
    });
    // The third dialog is the report viewer. If the cast fails, the captured strings stay empty
    // and the checks below fail.
    inquiry.then([&](QDialog* d) {
        auto* v = qobject_cast<frmReportviewer*>(d);
        if (v) {
            viewerCaption = v->windowTitle();
            reportText = v->CRViewer1->text();
            v->CRViewer1->exportPdf(pdf);
        }
        return int(QDialog::Rejected);
    });
    Global::HemoMain->Dialysis(false);
    frmHemoResultEntry::ShowList();
    QCOMPARE(inquiry.shown(), 3);
    QVERIFY(again.allConsumed());
    QCOMPARE(stored("PreDialysisNurse", "TQ9001"), QStringLiteral("A. SANTOS"));
    QCOMPARE(stored("BP1", "TQ9001"), QStringLiteral("130/80"));
    // The update rewrote the existing row and did not add a second one.
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbVelmoraResultEntry WHERE RequestNum = 'TQ9001'").toInt(), 1);
    QCOMPARE(viewerCaption, QStringLiteral("Print ChargeSlip"));
    QVERIFY2(reportText.contains(req[1]) && reportText.contains(QStringLiteral("TQ9001"))
                 && reportText.contains(QStringLiteral("A. SANTOS")) && reportText.contains(QStringLiteral("130/80")),
             qPrintable(reportText));
    // The PDF is copied out only when TARQUEL_SHEET_PDF is set; it lives in a temporary folder
    // that is removed with `out`.
    if (!qEnvironmentVariableIsEmpty("TARQUEL_SHEET_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("TARQUEL_SHEET_PDF"));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A PDF file begins with the bytes "%PDF".
    QVERIFY(file.read(4) == "%PDF");
}

void TestHemoSheetRoad::cashPatientHeader()
{
    // The first cash request in the log book; the test needs at least one.
    db::Recordset rs = testsupport::exec(m_db->conn(),
        "SELECT HospNum, IdNum, RequestNum FROM Velmora..tbvelmoraLogbook WHERE PatientType = 'C'");
    QVERIFY(!rs.EOF_());
    Global::HemoMain->Dialysis(true);
    Global::HemoMain->strGlobalHospnum(rs.Text(0));
    Global::HemoMain->strGlobalIdnum(rs.Text(1));
    Global::HemoMain->strRequestNumber(rs.Text(2));
    Global::HemoMain->strGlobalPatientType(QStringLiteral("C"));
    frmHemoSheet w;
    // Form_Load reports whether the sheet could load. A cash patient's header shows "HEMO" where
    // an out-patient shows "OPD".
    QVERIFY(w.Form_Load());
    QCOMPARE(w.txtHospital[1]->text(), rs.Text(1));
    QCOMPARE(w.txtHospital[3]->text(), QStringLiteral("HEMO"));
    QVERIFY(!w.txtName[0]->text().isEmpty());
}

void TestHemoSheetRoad::patientNotFoundOpensNothing_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("idnum");
    QTest::addColumn<QString>("said");   // the message names what is missing
    // Each patient type looks in its own source, and the message names what was missing. The
    // lower-case row shows that the type must match exactly, with case.
    QTest::newRow("in-patient not admitted") << "I" << "NOSUCH" << "The admission NOSUCH of request TQ0001";
    QTest::newRow("out-patient not registered") << "O" << "NOSUCH" << "out-patient registration NOSUCH";
    QTest::newRow("cash request without communication") << "C" << "T0000" << "cash communication of request TQ0001";
    QTest::newRow("lower-case type") << "i" << "" << "Request TQ0001 has no patient type the sheet knows (\"i\")";
    QTest::newRow("empty type") << "" << "" << "Request TQ0001 has no patient type the sheet knows (\"\")";
}

void TestHemoSheetRoad::patientNotFoundOpensNothing()
{
    QFETCH(QString, type);
    QFETCH(QString, idnum);
    QFETCH(QString, said);
    const QStringList req = requestRow(QStringLiteral("TQ9001"));
    Global::HemoMain->Dialysis(true);
    Global::HemoMain->strGlobalHospnum(req[0]);
    // An empty idnum column keeps the request's real id number, so only the type is wrong.
    Global::HemoMain->strGlobalIdnum(idnum.isEmpty() ? req[1] : idnum);
    Global::HemoMain->strRequestNumber(QStringLiteral("TQ0001"));
    Global::HemoMain->strGlobalPatientType(type);
    MessageScript messages;
    messages.expect(said);
    ModalScript modal;
    frmHemoSheet::ShowSheet();
    // A refused sheet shows no dialog at all, only the message.
    QCOMPARE(modal.shown(), 0);
    QVERIFY(messages.allConsumed());
}

// A stored sheet carries its own keys: when the admission it was saved under
// is gone, the inquiry still opens it, the header empty and the keys its own.
void TestHemoSheetRoad::storedSheetOpensWhenItsPatientIsGone()
{
    const QStringList req = requestRow(QStringLiteral("TQ9004"));
    QVERIFY(!req.isEmpty());
    QVERIFY(!stored(QStringLiteral("RequestNum"), QStringLiteral("TQ9004")).isEmpty());
    // The patient row behind TQ9004's id number is deleted; the stored result row stays.
    testsupport::exec(m_db->conn(), QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), { req[1] });
    Global::HemoMain->Dialysis(false);
    Global::HemoMain->strGlobalHospnum(req[0]);
    Global::HemoMain->strGlobalIdnum(req[1]);
    Global::HemoMain->strRequestNumber(QStringLiteral("TQ9004"));
    Global::HemoMain->strGlobalPatientType(req[2]);
    MessageScript messages;
    ModalScript modal;
    QString name, hosp, adm, button;
    modal.then([&](QDialog* d) {
        auto* w = qobject_cast<frmHemoSheet*>(d);
        name = w->txtName[0]->text();
        hosp = w->txtHospital[0]->text();
        adm = w->txtHospital[1]->text();
        button = w->cmdDialysis[1]->text();
        // Closes the sheet at once; only the values read above matter.
        return QDialog::Rejected;
    });
    frmHemoSheet::ShowSheet();
    QCOMPARE(modal.shown(), 1);
    // No message of any kind may appear; the seen texts are printed if one does.
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(" | ")));
    QCOMPARE(name, QString());
    QCOMPARE(hosp.trimmed(), req[0].trimmed());
    QCOMPARE(adm.trimmed(), req[1].trimmed());
    QCOMPARE(button, QStringLiteral("&Update"));
}

void TestHemoSheetRoad::saveWithoutItsKeysWritesNothing_data()
{
    QTest::addColumn<int>("empty");   // 0 hospital number, 1 admission number, 2 request number
    QTest::newRow("hospital number") << 0;
    QTest::newRow("admission number") << 1;
    QTest::newRow("request number") << 2;
}

void TestHemoSheetRoad::saveWithoutItsKeysWritesNothing()
{
    QFETCH(int, empty);
    const QStringList req = requestRow(QStringLiteral("TQ9002"));
    chooseForEntry(req, QStringLiteral("TQ9002"));
    frmHemoSheet w;
    QVERIFY(w.Form_Load());
    // Two spaces count as an empty key, so the key check works on trimmed text. The request-number
    // case clears the global the sheet reads it from.
    if (empty < 2)
        w.txtHospital[empty]->setText(QStringLiteral("  "));
    else
        Global::HemoMain->strRequestNumber(QString());
    // The master file's row count is taken before the save, to prove the refused save adds no
    // file.
    const int files = m_db->scalar("SELECT count(*) FROM Velmora..tbvelmoramasterfile").toInt();
    MessageScript messages;
    messages.expect(HemoSheet::MissingKeysMessage);
    w.cmdDialysis[1]->click();
    QVERIFY(messages.allConsumed());
    QCOMPARE(messages.seen().size(), 1);
    QCOMPARE(stored("count(*)", "TQ9002").toInt(), 0);
    QCOMPARE(m_db->scalar("SELECT count(*) FROM Velmora..tbvelmoramasterfile").toInt(), files);
}

void TestHemoSheetRoad::failedSaveKeepsTheSheetAndPrintsNothing()
{
    const QStringList req = requestRow(QStringLiteral("TQ9003"));
    // TQ9003 is the demo's out-patient request.
    QCOMPARE(req.value(2), QStringLiteral("O"));
    chooseForEntry(req, QStringLiteral("TQ9003"));
    frmHemoSheet w;
    QVERIFY(w.Form_Load());
    QCOMPARE(w.txtHospital[3]->text(), QStringLiteral("OPD"));
    w.txtPreDialysis[39]->setText(QStringLiteral("D-0999"));
    w.txtPreDialysis[37]->setText(QStringLiteral("typed"));
    const QString fileBefore =
        m_db->scalar("SELECT DialysisNumber FROM Velmora..tbvelmoramasterfile WHERE HospNum = ?", { req[0] }).toString();
    // The trigger aborts every insert into the result-entry table with "disk full", so each
    // attempt to save fails.
    testsupport::exec(m_db->conn(), "CREATE TRIGGER failResult BEFORE INSERT ON Velmora..tbVelmoraResultEntry "
                         "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    MessageScript messages;
    // Two errors are expected: Return on the save button fails once, and the print button fails
    // the same save again.
    messages.expect(TreatmentRecordSaving::SaveErrorPrefix).expect(TreatmentRecordSaving::SaveErrorPrefix);
    ModalScript modal;
    w.show();   // keys reach only a button the user can see
    w.cmdDialysis[1]->setFocus();
    QTest::keyClick(w.cmdDialysis[1], Qt::Key_Return);   // Return on the focused button presses it
    w.cmdDialysis[2]->click();
    QVERIFY(messages.allConsumed());
    for (const ui::Message& m : messages.seen())
        QVERIFY2(m.text.contains(QStringLiteral("disk full")) && !m.text.contains(TreatmentRecordSaving::SavedMessage),
                 qPrintable(m.text));
    QCOMPARE(modal.shown(), 0);   // no report viewer
    QCOMPARE(w.txtPreDialysis[37]->text(), QStringLiteral("typed"));
    QCOMPARE(stored("count(*)", "TQ9003").toInt(), 0);
    // The typed "D-0999" does not reach the patient's file when the save fails.
    QCOMPARE(m_db->scalar("SELECT DialysisNumber FROM Velmora..tbvelmoramasterfile WHERE HospNum = ?", { req[0] })
                 .toString(),
             fileBefore);
    // The request is still waiting: its status stays blank.
    QCOMPARE(requestRow(QStringLiteral("TQ9003")).value(3).trimmed(), QString());
}

void TestHemoSheetRoad::newSheetIsTodaysWithTheNumberTyped()
{
    const QStringList req = requestRow(QStringLiteral("TQ9003"));
    QCOMPARE(req.value(2), QStringLiteral("O"));
    // The patient's file is replaced with one holding a known number, "D-0777".
    testsupport::exec(m_db->conn(), "DELETE FROM Velmora..tbvelmoramasterfile WHERE HospNum = ?", { req[0] });
    testsupport::exec(m_db->conn(), "INSERT INTO Velmora..tbvelmoramasterfile (HospNum, DialysisNumber, filenumber) "
                         "VALUES (?, 'D-0777', '12')",
                         { req[0] });
    chooseForEntry(req, QStringLiteral("TQ9003"));
    frmHemoSheet w;
    QVERIFY(w.Form_Load());
    // the out-patient's own particulars are shown
    const QStringList master = tableRows(m_db->conn(), "SELECT LastName, Sex FROM PATIENT_DATA..tbMaster WHERE HospNum = ?",
                                         { req[0] });
    QCOMPARE(master.size(), 1);
    // tableRows gives each row as its columns joined with '|', so this compares last name and sex
    // in one go.
    QCOMPARE(w.txtName[0]->text() + QLatin1Char('|') + w.txtHospital[5]->text(), master[0].trimmed());
    QVERIFY(!w.txtHospital[6]->text().trimmed().isEmpty());
    QCOMPARE(w.dtpDate[0]->Value().date(), QDate::currentDate());
    // the box opens with the file's number; left so, the file keeps it and the record has it
    QCOMPARE(w.txtPreDialysis[39]->text(), QStringLiteral("D-0777"));
    MessageScript messages;
    messages.expect(TreatmentRecordSaving::SavedMessage);
    w.cmdDialysis[1]->click();
    QVERIFY(messages.allConsumed());
    QCOMPARE(m_db->scalar("SELECT DialysisNumber FROM Velmora..tbvelmoramasterfile WHERE HospNum = ?", { req[0] })
                 .toString(),
             QStringLiteral("D-0777"));
    QCOMPARE(stored("DialysisNumber", "TQ9003"), QStringLiteral("D-0777"));
    // The result date is the day of the save, in MM/dd/yyyy form.
    QCOMPARE(stored("ResultDate", "TQ9003"), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    // A second save of the window's own sheet is stored without a question.
    w.txtPreDialysis[37]->setText(QStringLiteral("second save"));
    messages.expect(TreatmentRecordSaving::SavedMessage);
    w.cmdDialysis[1]->click();
    QVERIFY(messages.allConsumed());
    // Still one row: the second save rewrote the sheet's own row.
    QCOMPARE(stored("count(*)", "TQ9003"), QStringLiteral("1"));
    QCOMPARE(stored("PDEvalNurse", "TQ9003"), QStringLiteral("second save"));
}

void TestHemoSheetRoad::dialysisNumberBoxOpensWithTheFiles_data()
{
    QTest::addColumn<QString>("onFile");   // "-": the patient has no file; "NULL": its number is empty
    QTest::addColumn<QString>("shown");
    QTest::newRow("number on file") << "D-0777" << "D-0777";
    QTest::newRow("empty column") << "NULL" << "";
    QTest::newRow("no file") << "-" << "";
}

void TestHemoSheetRoad::dialysisNumberBoxOpensWithTheFiles()
{
    QFETCH(QString, onFile);
    QFETCH(QString, shown);
    const QStringList req = requestRow(QStringLiteral("TQ9003"));
    testsupport::exec(m_db->conn(), "DELETE FROM Velmora..tbvelmoramasterfile WHERE HospNum = ?", { req[0] });
    // "-" inserts no file row; "NULL" inserts one whose DialysisNumber is NULL, through an invalid
    // QVariant.
    if (onFile != QLatin1String("-"))
        testsupport::exec(m_db->conn(), "INSERT INTO Velmora..tbvelmoramasterfile (HospNum, DialysisNumber, filenumber) "
                                        "VALUES (?, ?, '12')",
                          { req[0], onFile == QLatin1String("NULL") ? QVariant() : QVariant(onFile) });
    chooseForEntry(req, QStringLiteral("TQ9003"));
    frmHemoSheet w;
    QVERIFY(w.Form_Load());
    QCOMPARE(w.txtPreDialysis[39]->text(), shown);
    // A box filled from the file at load does not count as an unsaved entry.
    QVERIFY(!w.hasUnsavedEntries());
}

void TestHemoSheetRoad::unsavedEntries_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("unsaved");
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("a text box") << "text" << true;
    QTest::newRow("the physician's order") << "order" << true;
    QTest::newRow("a check box") << "check" << true;
    QTest::newRow("a reading in an open editor") << "reading" << true;
    QTest::newRow("the date") << "date" << true;
    QTest::newRow("typed and taken back") << "undone" << false;
    QTest::newRow("the last name, typed though never stored") << "name" << true;
}

// What a close would drop: entries that differ from what the sheet loaded or
// last saved, in result entry and in result inquiry alike.
void TestHemoSheetRoad::unsavedEntries()
{
    QFETCH(QString, change);
    QFETCH(bool, unsaved);
    // Each change is tried on a new sheet (TQ9002, entry) and on a stored one (TQ9004, inquiry).
    for (const bool entry : { true, false }) {
        const QString request = entry ? QStringLiteral("TQ9002") : QStringLiteral("TQ9004");
        const QStringList req = requestRow(request);
        QVERIFY(!req.isEmpty());
        chooseForEntry(req, request);
        // Overrides the entry mode that chooseForEntry set, giving the inquiry pass.
        Global::HemoMain->Dialysis(entry);
        frmHemoSheet w;
        QVERIFY(w.Form_Load());
        QVERIFY(!w.hasUnsavedEntries());
        if (change == QLatin1String("text")) {
            w.txtPreDialysis[37]->setText(QStringLiteral("A. SANTOS"));
        } else if (change == QLatin1String("order")) {
            auto* order = static_cast<QPlainTextEdit*>(w.txtVelmora[20]);
            order->moveCursor(QTextCursor::End);
            order->insertPlainText(QStringLiteral("\nrecheck K"));
        } else if (change == QLatin1String("check")) {
            w.chkSleep[2]->toggle();
        } else if (change == QLatin1String("reading")) {
            w.flxDialysis1->setRow(3);
            w.flxDialysis1->setCol(1);
            QTest::keyClick(w.flxDialysis1, Qt::Key_1);
            // An editor still open counts as unsaved even before its text is written to the cell.
            QVERIFY(w.readingGrid(1)->editorOpen());
        } else if (change == QLatin1String("date")) {
            w.dtpDate[0]->setValue(w.dtpDate[0]->Value().date().addDays(-1));
        } else if (change == QLatin1String("undone")) {
            // Typing a different time and then the old one back leaves nothing unsaved, so the
            // comparison is against the loaded values and not against edits made.
            const QString was = w.txtVelmora[0]->property("text").toString();
            static_cast<ui::TextBox*>(w.txtVelmora[0])->setText(QStringLiteral("09:40"));
            static_cast<ui::TextBox*>(w.txtVelmora[0])->setText(was);
        } else if (change == QLatin1String("name")) {
            w.txtName[0]->setText(QStringLiteral("SOMEONE ELSE"));
        }
        QVERIFY2(w.hasUnsavedEntries() == unsaved, entry ? "result entry" : "result inquiry");
        // Rows that expect nothing unsaved have no save to check.
        if (!unsaved)
            continue;
        // Saved, the sheet holds nothing unsaved any more.
        MessageScript messages;
        messages.expect(TreatmentRecordSaving::SavedMessage);
        w.cmdDialysis[1]->click();
        QVERIFY(messages.allConsumed());
        QVERIFY(!w.hasUnsavedEntries());
    }
}

void TestHemoSheetRoad::closingAsksWhileEntriesAreUnsaved_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Exit") << "exit";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close box") << "close";
}

// Exit, Escape and the close box ask before dropping typed entries; Cancel, the
// default button, keeps the sheet open with them, OK closes it without saving.
// A sheet without unsaved entries closes without a question.
void TestHemoSheetRoad::closingAsksWhileEntriesAreUnsaved()
{
    QFETCH(QString, how);
    const QStringList req = requestRow(QStringLiteral("TQ9002"));
    chooseForEntry(req, QStringLiteral("TQ9002"));
    frmHemoSheet w;
    QVERIFY(w.Form_Load());
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Closes the sheet by whichever of the three ways this row names; it is used twice more below.
    const auto closeIt = [&] {
        if (how == QLatin1String("exit")) {
            w.cmdDialysis[0]->click();
        } else if (how == QLatin1String("escape")) {
            w.txtPreDialysis[37]->setFocus();
            QTest::keyClick(w.txtPreDialysis[37], Qt::Key_Escape);
        } else {
            w.close();
        }
    };
    w.txtPreDialysis[37]->setText(QStringLiteral("typed"));
    MessageScript messages;
    // The first question is answered with Cancel.
    messages.expect(HemoSheet::CloseQuestion, ui::vbCancel);
    closeIt();
    QVERIFY(messages.allConsumed());
    // The default-button bits of the style must equal vbDefaultButton2, which makes Cancel, the
    // second button, the default.
    QCOMPARE(messages.seen().value(0).style & 0x300, int(ui::vbDefaultButton2));
    QCOMPARE(messages.seen().value(0).buttons(), int(ui::vbOKCancel));
    QVERIFY(w.isVisible());
    QCOMPARE(w.txtPreDialysis[37]->text(), QStringLiteral("typed"));

    messages.expect(HemoSheet::CloseQuestion, ui::vbOK);
    closeIt();
    QVERIFY(messages.allConsumed());
    // OK closed the sheet, and nothing was written.
    QVERIFY(!w.isVisible());
    QCOMPARE(stored("count(*)", "TQ9002").toInt(), 0);

    // Saved, it closes without asking.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    messages.expect(TreatmentRecordSaving::SavedMessage);
    w.cmdDialysis[1]->click();
    closeIt();
    QVERIFY(messages.allConsumed());
    // Three messages in all: the Cancel question, the OK question and the saved message, with no
    // third question.
    QCOMPARE(messages.seen().size(), 3);
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestHemoSheetRoad)
#include "tst_hemosheetroad.moc"
