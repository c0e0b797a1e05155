// The summary of medicines of the workstation's chart: the grid corrected cell by
// cell through its floating editor, saved as a whole in one transaction (or not
// at all), confirmed, and printed only after a successful save.
#include "ChartFixture.h"
#include "Session.h"
#include "TestSupport.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "results/SummaryOfMedicines.h"
#include "shell/Global.h"
#include "shell/frmReportviewer.h"
#include "treatment/record/HemoMain.h"
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>

using namespace testsupport;
using Kind = PatientTypes::Kind;
using SummaryOfMedicines::Line;

namespace {

// The stored procedure refuses the line of this drug (after the delete and the
// lines before it have run).
db::ProcFn refusing(const QString& drug)
{
    // Keeps a copy of the registered procedure so the override can still run it for every other
    // line.
    const db::ProcFn real = *db::ProcRegistry::instance().find("Velmora..spKidney_SaveSummaryMeds");
    return [real, drug](db::Connection& c, const QStringList& args) {
        // The drug name is the third argument, so the refusal hits only the chosen drug's line.
        if (args.value(2) == drug)
            throw db::DbError("String or binary data would be truncated.");
        // Lines before the refused one go through the real procedure, so a later rollback has
        // something to undo.
        return real(c, args);
    };
}

} // namespace

class TestChartSummaryMeds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void oneLineThroughTheDialysisComponent();
    void savedAsAWholeWithoutEmptyLines();
    void failedSaveKeepsTheSavedSummary();
    void typingReplacesTheCellAndEnterMovesOn();
    void aLongStoredValueIsNotCut();
    void enterMoves_data();
    void enterMoves();
    void drugNameIsSkipped();
    void escapeBringsBackTheCell();
    void arrowsAtTheEdges();
    void backspace();
    void rightClickOnTheHeader();
    void saveButtonConfirms();
    void saveButtonReportsAFailure();
    void printSavesThenShowsTheReport();
    void printAfterAFailedSaveShowsNothing();

private:
    QStringList saved(const QString& admission) const;
    frmFinal* openSummary();
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<Session> m_session;
};

void TestChartSummaryMeds::initTestCase()
{
    m_db = std::make_unique<TestDb>();
    fixture::seedChart(m_db->conn());
    m_session = std::make_unique<Session>(*m_db);
}

// Empties the table before each test, so saved() sees only what that test wrote.
void TestChartSummaryMeds::init() { testsupport::exec(m_db->conn(), "DELETE FROM Velmora..tbhemosummarymeds"); }
void TestChartSummaryMeds::cleanup() { ui::Forms::unload<frmFinal>(); }

// The saved lines of an admission, "row|date|drug|dosage|freq|drug date", in line order.
QStringList TestChartSummaryMeds::saved(const QString& admission) const
{
    // ORDER BY rowid returns the lines in the order they were inserted.
    db::Recordset rs = testsupport::exec(m_db->conn(),
        "SELECT RowNum || '|' || DateOrdered || '|' || DrugName || '|' || Dosage || '|' || Freq || '|' || DrugDate AS l "
        "FROM Velmora..tbhemosummarymeds WHERE IdNum = ? ORDER BY rowid",
        { admission });
    QStringList l;
    for (; !rs.EOF_(); rs.MoveNext())
        l << rs.Text("l");
    return l;
}

void TestChartSummaryMeds::oneLineThroughTheDialysisComponent()
{
    // The row number keeps its leading blank as given; a blank admission number is refused with
    // DbError.
    Global::HemoMain->SaveSummaryMeds("5001", "01/10/2026", "EPOETIN", "4000 IU", "weekly", "01/11/2026", " 1");
    QCOMPARE(saved("5001"), QStringList({ " 1|01/10/2026|EPOETIN|4000 IU|weekly|01/11/2026" }));
    QVERIFY_THROWS_EXCEPTION(db::DbError, Global::HemoMain->SaveSummaryMeds("  ", "", "X", "", "", "", " 1"));
}

void TestChartSummaryMeds::savedAsAWholeWithoutEmptyLines()
{
    QString error;
    // An earlier summary is saved first, so the next save shows that the old line is replaced
    // rather than added to.
    QVERIFY(SummaryOfMedicines::Save(m_db->conn(), *Global::HemoMain, "5001",
                                     { { "d", "OLD", "", "", "", " 1" } }, &error));
    const QList<Line> lines = {
        { "01/10/2026", "EPOETIN", "4000 IU", "weekly", "01/10/2026", " 1" },
        { "", "  ", "", "", "", " 2" },   // no medicine on this line
        { "01/11/2026", "IRON", "100 mg", "daily", "", " 3" },
    };
    QVERIFY(SummaryOfMedicines::Save(m_db->conn(), *Global::HemoMain, "5001", lines, &error));
    // No transaction is left open after a successful save.
    QVERIFY(!m_db->conn().InTransaction());
    // The line with a blank drug is not written, and the others keep their row numbers " 1" and "
    // 3" rather than being renumbered.
    QCOMPARE(saved("5001"), QStringList({ " 1|01/10/2026|EPOETIN|4000 IU|weekly|01/10/2026", " 3|01/11/2026|IRON|100 mg|daily|" }));
}

void TestChartSummaryMeds::failedSaveKeepsTheSavedSummary()
{
    QString error;
    QVERIFY(SummaryOfMedicines::Save(m_db->conn(), *Global::HemoMain, "5001", { { "d", "KEPT", "", "", "", " 1" } },
                                     &error));
    // The override lasts until `failing` goes out of scope at the end of the test.
    fixture::ProcOverride failing("Velmora..spKidney_SaveSummaryMeds", refusing("IRON"));
    // EPOETIN is written first and IRON then refused; Save returns false with the procedure's
    // message in error.
    QVERIFY(!SummaryOfMedicines::Save(m_db->conn(), *Global::HemoMain, "5001",
                                      { { "d", "EPOETIN", "", "", "", " 1" }, { "d", "IRON", "", "", "", " 2" } }, &error));
    QCOMPARE(error, QStringLiteral("String or binary data would be truncated."));
    QVERIFY(!m_db->conn().InTransaction());
    // The whole save was rolled back, so the summary saved before it is untouched.
    QCOMPARE(saved("5001"), QStringList({ " 1|d|KEPT|||" }));
}

frmFinal* TestChartSummaryMeds::openSummary()
{
    frmFinal* f = fixture::openWorkstation("5001", "H1", Kind::InPatient);
    // Shown and made active so the grid and its editor T1 can take keyboard focus during the key
    // clicks.
    f->show();
    QApplication::setActiveWindow(f);
    f->tabSSTab1->setTab(frmFinal::TabSummaryOfMedicines);
    return f;
}

void TestChartSummaryMeds::aLongStoredValueIsNotCut()
{
    frmFinal* f = openSummary();
    ui::FlexGrid* g = f->flxSummary;
    const QString stored = QStringLiteral("EVERY OTHER DAY AFTER DIALYSIS");
    g->setTextMatrix(1, 5, stored);
    g->setRow(1);
    g->setCol(5);
    // F2 opens the editor on the cell's whole text.
    QTest::keyClick(g, Qt::Key_F2);
    QVERIFY(!f->T1->isHidden());
    QCOMPARE(f->T1->text(), stored);
    QTest::keyClick(f->T1, Qt::Key_Return);
    // Return writes back all 30 characters.
    QCOMPARE(g->TextMatrix(1, 5), stored);
}

void TestChartSummaryMeds::typingReplacesTheCellAndEnterMovesOn()
{
    frmFinal* f = openSummary();
    ui::FlexGrid* g = f->flxSummary;
    QCOMPARE(g->Rows(), 3);   // the admission's two medicines (the cancelled one left out)
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("4000 IU"));
    g->setRow(1);
    g->setCol(4);
    // A typed character replaces the cell's text and opens the editor with the caret after it.
    QTest::keyClick(g, '5');
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("5"));
    QVERIFY(!f->T1->isHidden());
    QCOMPARE(f->T1->text(), QStringLiteral("5"));
    QCOMPARE(f->T1->cursorPosition(), 1);
    QTest::keyClicks(f->T1, "00 IU");
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("500 IU"));   // the cell follows the editor
    QTest::keyClick(f->T1, Qt::Key_Return);
    QVERIFY(f->T1->isHidden());
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("500 IU"));
    QCOMPARE(g->Col(), 5);   // on to the frequency
    QCOMPARE(g->Row(), 1);
}

void TestChartSummaryMeds::enterMoves_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toCol");
    // Enter from column 2 lands on 4 because column 3, the drug name, is skipped; from column 6 it
    // wraps to column 2 of the next line; on the grid's last line it stays put, and in every case
    // the editor stays hidden.
    QTest::newRow("date ordered skips the drug name") << 1 << 2 << 1 << 4;
    QTest::newRow("dosage to frequency") << 1 << 4 << 1 << 5;
    QTest::newRow("last column to the next line's date") << 1 << 6 << 2 << 2;
    QTest::newRow("last cell stays") << 2 << 6 << 2 << 6;
}

void TestChartSummaryMeds::enterMoves()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, toRow);
    QFETCH(int, toCol);
    frmFinal* f = openSummary();
    f->flxSummary->setRow(row);
    f->flxSummary->setCol(col);
    QTest::keyClick(f->flxSummary, Qt::Key_Return);
    QCOMPARE(f->flxSummary->Row(), toRow);
    QCOMPARE(f->flxSummary->Col(), toCol);
    QVERIFY(f->T1->isHidden());
}

void TestChartSummaryMeds::drugNameIsSkipped()
{
    frmFinal* f = openSummary();
    f->flxSummary->setRow(2);
    f->flxSummary->setCol(3);
    // Asking for column 3 lands on column 4, and Tag takes the text of the cell landed on.
    QCOMPARE(f->flxSummary->Col(), 4);
    QCOMPARE(f->flxSummary->Tag, f->flxSummary->TextMatrix(2, 4));
}

void TestChartSummaryMeds::escapeBringsBackTheCell()
{
    frmFinal* f = openSummary();
    ui::FlexGrid* g = f->flxSummary;
    g->setRow(1);
    g->setCol(5);
    const QString before = g->TextMatrix(1, 5);
    // 'x' replaces the cell, "yz" extends it, and Escape puts back the text from before 'x' in
    // both cell and editor while the editor stays open.
    QTest::keyClick(g, 'x');
    QTest::keyClicks(f->T1, "yz");
    QTest::keyClick(f->T1, Qt::Key_Escape);
    QCOMPARE(f->T1->text(), before);
    QCOMPARE(g->TextMatrix(1, 5), before);
    QVERIFY(!f->T1->isHidden());
}

void TestChartSummaryMeds::arrowsAtTheEdges()
{
    frmFinal* f = openSummary();
    ui::FlexGrid* g = f->flxSummary;
    g->setRow(1);
    g->setCol(6);
    QTest::keyClick(g, Qt::Key_F2);
    QVERIFY(!f->T1->isHidden());
    QTest::keyClick(f->T1, Qt::Key_Right);   // caret at the end of the last column
    // Right at the end of column 6 wraps to column 1 of the next line, not column 2 as Enter does,
    // and closes the editor.
    QCOMPARE(g->Row(), 2);
    QCOMPARE(g->Col(), 1);
    QVERIFY(f->T1->isHidden());
    g->setCol(2);
    QTest::keyClick(g, Qt::Key_F2);
    f->T1->setCursorPosition(0);
    QTest::keyClick(f->T1, Qt::Key_Left);    // caret at the start of column 2
    // Left with the caret at the start moves back one column on the same line.
    QCOMPARE(g->Col(), 1);
    QCOMPARE(g->Row(), 2);
}

void TestChartSummaryMeds::backspace()
{
    frmFinal* f = openSummary();
    ui::FlexGrid* g = f->flxSummary;
    g->setRow(1);
    g->setCol(5);
    g->setText(QString());
    QTest::keyClick(g, Qt::Key_Backspace);   // nothing to take away: nothing happens
    QVERIFY(f->T1->isHidden());
    QCOMPARE(g->TextMatrix(1, 5), QString());
    g->setText("daily");
    // On "daily", Backspace removes the last character and opens the editor on what is left.
    QTest::keyClick(g, Qt::Key_Backspace);
    QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("dail"));
    QVERIFY(!f->T1->isHidden());
    QCOMPARE(f->T1->text(), QStringLiteral("dail"));
    f->T1->setCursorPosition(2);
    QTest::keyClick(f->T1, Qt::Key_Backspace);   // in the middle: cell and editor agree
    QCOMPARE(f->T1->text(), QStringLiteral("dil"));
    QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("dil"));
}

void TestChartSummaryMeds::rightClickOnTheHeader()
{
    frmFinal* f = openSummary();
    ui::FlexGrid* g = f->flxSummary;
    g->setRow(2);
    g->setCol(4);
    QTest::keyClick(g, Qt::Key_F2);
    QVERIFY(!f->T1->isHidden());
    QHeaderView* header = g->horizontalHeader();
    const QPoint frequency(header->sectionViewportPosition(4) + 5, header->height() / 2);   // column 5
    // A right click on the header closes the editor and moves the selection to that column.
    QTest::mouseClick(header->viewport(), Qt::RightButton, {}, frequency);
    QVERIFY(f->T1->isHidden());
    QCOMPARE(g->Col(), 5);
    QCOMPARE(g->Row(), 1);   // the header row takes the first line
}

void TestChartSummaryMeds::saveButtonConfirms()
{
    frmFinal* f = openSummary();
    f->flxSummary->setTextMatrix(1, 5, "every session");
    MessageScript msgs;
    // This confirmation must appear, and with the title "Message".
    msgs.expect(SummaryOfMedicines::SavedMessage);
    f->cmdSummary[1]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().first().title, QStringLiteral("Message"));
    const QStringList lines = saved("5001");
    QCOMPARE(lines.size(), 2);
    // Line " 1" carries the grid's drug and dosage with the edited frequency.
    QVERIFY(lines[0].startsWith(" 1|") && lines[0].contains("|EPOETIN ALFA 4000 IU|4000 IU|every session|"));
    QVERIFY(lines[1].startsWith(" 2|"));
    // the tab shows the saved lines when it comes back
    f->tabSSTab1->setTab(frmFinal::TabRequests);
    f->tabSSTab1->setTab(frmFinal::TabSummaryOfMedicines);
    // After a save the dialysis component reports a saved summary, and the tab shows the saved
    // lines.
    QVERIFY(Global::HemoMain->blnCheckSummary());
    QCOMPARE(f->flxSummary->TextMatrix(1, 5), QStringLiteral("every session"));
    QCOMPARE(f->flxSummary->TextMatrix(2, 4), QStringLiteral("100 mg"));
    // an edit not yet saved is still there when it comes back
    f->flxSummary->setTextMatrix(2, 4, "not saved");
    f->tabSSTab1->setTab(frmFinal::TabRequests);
    f->tabSSTab1->setTab(frmFinal::TabSummaryOfMedicines);
    // Coming back to the tab keeps an unsaved edit instead of replacing it with the saved lines.
    QCOMPARE(f->flxSummary->TextMatrix(2, 4), QStringLiteral("not saved"));
    // saving twice leaves the second set only
    msgs.expect(SummaryOfMedicines::SavedMessage);
    f->cmdSummary[1]->click();
    // The second save replaces the two lines rather than adding two more.
    QCOMPARE(saved("5001").size(), 2);
}

void TestChartSummaryMeds::saveButtonReportsAFailure()
{
    QString error;
    // A summary saved beforehand, which the failed save must leave alone.
    QVERIFY(SummaryOfMedicines::Save(m_db->conn(), *Global::HemoMain, "5001", { { "d", "KEPT", "", "", "", " 1" } },
                                     &error));
    frmFinal* f = openSummary();
    f->flxSummary->setTextMatrix(1, 3, "EPOETIN");
    // Three tabs put IRON in column 3 of a new line, which the override then refuses.
    f->flxSummary->AddItem("\t\t\tIRON");
    fixture::ProcOverride failing("Velmora..spKidney_SaveSummaryMeds", refusing("IRON"));
    MessageScript msgs;
    // The message is the fixed prefix, two blanks and the procedure's error.
    msgs.expect("Error While Saving Summary of Medicines  String or binary data would be truncated.");
    f->cmdSummary[1]->click();
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().size(), 1);   // no confirmation
    QCOMPARE(saved("5001"), QStringList({ " 1|d|KEPT|||" }));
    QCOMPARE(f->flxSummary->TextMatrix(1, 3), QStringLiteral("EPOETIN"));   // the grid keeps the corrections
}

void TestChartSummaryMeds::printSavesThenShowsTheReport()
{
    frmFinal* f = openSummary();
    // The folder and the PDF in it are removed when `out` goes out of scope.
    QTemporaryDir out;
    const QString pdf = out.filePath("summary.pdf");
    QString caption, shown;
    ModalScript modal;
    // Runs when the report viewer is shown modally: it records the caption and the rendered text,
    // exports a PDF and closes the viewer with Rejected; any other dialog is simply rejected.
    modal.then([&](QDialog* d) {
        auto* v = qobject_cast<frmReportviewer*>(d);
        if (!v)
            return int(QDialog::Rejected);
        caption = v->windowTitle();
        v->CRViewer1->finishRendering();
        shown = v->CRViewer1->text();
        v->CRViewer1->exportPdf(pdf);
        return int(QDialog::Rejected);
    });
    MessageScript msgs;
    f->cmdSummary[2]->click();
    QCOMPARE(modal.shown(), 1);
    // Printing saves without the confirmation that the save button shows.
    QVERIFY(msgs.seen().isEmpty());
    QCOMPARE(caption, QStringLiteral("Summary of Medicines"));
    // The two grid lines were saved before the report was shown.
    QCOMPARE(saved("5001").size(), 2);
    QVERIFY(shown.contains("SUMMARY OF MEDICINES"));
    QVERIFY(shown.contains("EPOETIN ALFA 4000 IU"));
    QVERIFY(shown.contains("IRON SUCROSE 100 MG"));
    QVERIFY(shown.contains(f->txtPatient->text()));
    QVERIFY(shown.contains("Ramon T. Villanueva"));
    QVERIFY(QFileInfo(pdf).size() > 0);
}

void TestChartSummaryMeds::printAfterAFailedSaveShowsNothing()
{
    frmFinal* f = openSummary();
    fixture::ProcOverride failing("Velmora..spKidney_SaveSummaryMeds", refusing("IRON SUCROSE 100 MG"));
    ModalScript modal;
    MessageScript msgs;
    // The expected text ends after the prefix and its two blanks.
    msgs.expect("Error While Saving Summary of Medicines  ");
    f->cmdSummary[2]->click();
    QVERIFY(msgs.allConsumed());
    // After a failed save the report is not shown.
    QCOMPARE(modal.shown(), 0);
    // init emptied the table and the failed save was rolled back, so nothing is stored.
    QVERIFY(saved("5001").isEmpty());
}

QTEST_MAIN(TestChartSummaryMeds)
#include "tst_chartSummaryMeds.moc"
