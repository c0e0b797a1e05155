// tarquel-test: on-screen
// The entry grids of the assessment, the receivable entry and the paid request,
// by keys from the program's own start-up on the demo data, crossed with every
// way a cell is left and every change of a cell that applies to them: the line
// and the total on screen, the rows stored and the bill agree, and a line that
// cannot be charged is refused where it was typed. Beside the table: a code
// nothing was found for refused at the save, naming its line; a new code after
// "Exam already selected." priced anew; and the receivable list's Select that
// waits for a chosen line.
#include "EntryLineTable.h"
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/ExamEntryGrid.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmOutpatient.h"
#include "common/Formats.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmListReceivable.h"
#include "receivables/frmReceivable.h"
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>

using namespace testsupport;
using EntryLineTable::Change;
using EntryLineTable::Leave;

class TestEntryLinesRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase();
    void assessmentLines_data();
    void assessmentLines();
    void receivableLines_data();
    void receivableLines();
    void paidRequestLines_data();
    void paidRequestLines();
    void assessmentUnfoundCodeRefusedAtSave();
    void assessmentNewCodeAfterExamAlreadySelected();
    void receivableListWaitsForAChosenLine();
};

namespace {

// One start of the program for every row: each row works a window of its own.
std::unique_ptr<DemoRun> s_run;
DemoRun& demo()
{
    if (!s_run)
        s_run = std::make_unique<DemoRun>();
    return *s_run;
}

enum { ColDept = 1, ColCode = 2, ColPrice = 4, ColQty = 5, ColAmount = 6 };

QString figureText(double v) { return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))); }

// Rows of department|code|quantity|amount with their figures as numbers.
QStringList figures(const QStringList& rows)
{
    QStringList out;
    for (const QString& r : rows) {
        QStringList f = r.split(QLatin1Char('|'));
        for (int i = 2; i < f.size(); ++i)
            if (!f[i].isEmpty())
                f[i] = figureText(Formats::Val(f[i]));
        out << f.join(QLatin1Char('|'));
    }
    return out;
}

void clickCell(ui::FlexGrid* g, int row, int col)
{
    clickAt(g->viewport(), g->viewport()->mapFrom(g, g->CellRect(row, col).center()));
}

// Leaves the cell being typed the way the row says.
void leaveCell(Leave how, ui::FlexGrid* g)
{
    switch (how) {
    case Leave::Return: typeKeys(QStringLiteral("<Enter>")); break;
    case Leave::Tab: typeKeys(QStringLiteral("<Tab>")); break;
    case Leave::Up: typeKeys(QStringLiteral("<Up>")); break;
    case Leave::Down: typeKeys(QStringLiteral("<Down>")); break;
    case Leave::Click:
        // The department below, or the name beside when there is no row below.
        if (g->Row() + 1 < g->Rows())
            clickCell(g, g->Row() + 1, ColDept);
        else
            clickCell(g, g->Row(), 3);
        break;
    case Leave::SaveAtOnce: typeKeys(QStringLiteral("<Alt+S>")); break;
    }
}

// What a row types and expects. `setup` and `typed` are keys; the typed cell
// is left as the row says. A refused change is refused there with `refusal`,
// then `fix` is typed. `stored` are the lines saved (department|code|quantity|
// amount), `total` what the slip comes to.
struct Case {
    QString setup;
    int clickRow = 0, clickCol = 0;   // a click on a cell after the setup
    QString typed;
    QString refusal;
    QString fix;
    std::function<QStringList(ui::FlexGrid*)> stored;
    std::function<double(ui::FlexGrid*)> total;
};

double cellValue(ui::FlexGrid* g, int row, int col) { return Formats::Val(g->TextMatrix(row, col)); }

// The cases of a grid whose departments are the unit's ("HM" dialysis, "SM"
// the patient discount, packages typed by their code).
Case itemGridCase(Change change)
{
    Case c;
    // The unit price of row 1 as the look-up priced it.
    const auto p1 = [](ui::FlexGrid* g) { return cellValue(g, 1, ColPrice); };
    switch (change) {
    case Change::UnfoundCode:
        c.setup = QStringLiteral("HM<Enter>");
        c.typed = QStringLiteral("ZZZ");
        c.refusal = QStringLiteral("Nothing was found for \"ZZZ\"");
        c.fix = QStringLiteral("<Back><Back><Back>HD01<Enter>");
        c.stored = [=](ui::FlexGrid* g) { return QStringList{ "HM|HD01|1|" + figureText(p1(g)) }; };
        c.total = p1;
        break;
    case Change::NewCodeOverFinished:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter><Back>3<Enter>");
        c.clickRow = 1;
        c.clickCol = ColCode;
        c.typed = QStringLiteral("<Back><Back><Back><Back>HD05");
        c.stored = [=](ui::FlexGrid* g) { return QStringList{ "HM|HD05|3|" + figureText(3 * p1(g)) }; };
        c.total = [=](ui::FlexGrid* g) { return 3 * p1(g); };
        break;
    case Change::ErasedCell:
    case Change::TooLarge:
        // The quantity erased, or one whose amount the bill cannot hold.
        c.setup = QStringLiteral("HM<Enter>HD01<Enter>");
        c.typed = change == Change::ErasedCell ? QStringLiteral("<Back>") : QStringLiteral("<Back>9999999999999");
        c.refusal = change == Change::ErasedCell ? QStringLiteral("Input quantity.")
                                                 : QStringLiteral("gives an amount too large");
        c.fix = QStringLiteral("2<Enter>");
        c.stored = [=](ui::FlexGrid* g) { return QStringList{ "HM|HD01|2|" + figureText(2 * p1(g)) }; };
        c.total = [=](ui::FlexGrid* g) { return 2 * p1(g); };
        break;
    case Change::DiscountOverSlip:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter><Enter>SM<Enter>");
        c.typed = QStringLiteral("5000");
        c.refusal = QStringLiteral("is larger than the charges");
        c.fix = QStringLiteral("500<Enter>");
        c.stored = [=](ui::FlexGrid* g) { return QStringList{ "HM|HD01|1|" + figureText(p1(g)), "SM||1|500" }; };
        c.total = [=](ui::FlexGrid* g) { return p1(g) - 500; };
        break;
    case Change::PackageQuantity:
        // The package's rows: its contents, at the package's amount.
        c.setup = QStringLiteral("PKG-H<Enter>");
        c.clickRow = 1;
        c.clickCol = ColQty;
        c.typed = QStringLiteral("3");
        c.refusal = QStringLiteral("A package is charged once, with its contents: its quantity stays 1.");
        c.stored = [](ui::FlexGrid*) {
            return QStringList{ "HM|HD01|1|3500", "KM|MD220|1|1200", "KU|SP110|1|1800" };
        };
        c.total = [](ui::FlexGrid*) { return 5000.0; };
        break;
    }
    return c;
}

// Works one row in a grid whose editor has the focus on row 1's department:
// the setup, the change typed and left, the refusal where it was typed (then
// the fix), and the line and total on screen. Answers whether the save was
// already pressed (a row left by the save itself).
bool workRow(const Case& c, Leave leave, ui::FlexGrid* g, ui::TextBox* editor, ui::TextBox* total,
             MessageScript& messages)
{
    typeKeys(c.setup);
    if (c.clickRow) {
        clickCell(g, c.clickRow, c.clickCol);
        if (keyTarget() != editor)
            QTest::qFail("the editor did not open on the cell clicked", __FILE__, __LINE__);
    }
    const int row = g->Row(), col = g->Col();
    const QString totalBefore = total ? total->text() : QString();
    typeKeys(c.typed);
    if (!c.refusal.isEmpty())
        messages.expect(c.refusal);
    leaveCell(leave, g);
    if (!c.refusal.isEmpty()) {
        if (!messages.allConsumed()) {
            QTest::qFail(qPrintable(QStringLiteral("not refused where typed: ") + messages.texts().join(QLatin1Char('\n'))),
                         __FILE__, __LINE__);
            return false;
        }
        // Refused where it was typed: the editor stays on the cell, and the
        // total is not made of it.
        if (g->Row() != row || g->Col() != col || keyTarget() != editor)
            QTest::qFail(qPrintable(QStringLiteral("the editor left the refused cell for %1,%2").arg(g->Row()).arg(g->Col())),
                         __FILE__, __LINE__);
        if (total && total->text() != totalBefore)
            QTest::qFail(qPrintable(QStringLiteral("the refused figure reached the total: %1").arg(total->text())),
                         __FILE__, __LINE__);
        typeKeys(c.fix);
        return false;
    }
    return leave == Leave::SaveAtOnce;
}

// The line and the total on screen as the case expects them.
void shownAsExpected(ui::FlexGrid* g, ui::TextBox* total, const QStringList& stored, double expectedTotal)
{
    QStringList shown;
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->TextMatrix(r, ColDept).isEmpty() || g->TextMatrix(r, ColAmount).isEmpty())
            continue;
        shown << g->TextMatrix(r, ColDept) + "|" + g->TextMatrix(r, ColCode) + "|"
                     + (g->TextMatrix(r, ColQty).isEmpty() ? QStringLiteral("1") : g->TextMatrix(r, ColQty)) + "|"
                     + figureText(cellValue(g, r, ColAmount));
    }
    shown.sort();
    QStringList expected = stored;
    expected.sort();
    QCOMPARE(shown, expected);
    if (total)
        QCOMPARE(total->text(), Formats::Amount(expectedTotal));
}

} // namespace

void TestEntryLinesRoad::cleanupTestCase()
{
    s_run.reset();
}

void TestEntryLinesRoad::assessmentLines_data()
{
    EntryLineTable::addRows([](Change) { return true; });
}

void TestEntryLinesRoad::assessmentLines()
{
    QFETCH(int, leave);
    QFETCH(int, change);
    DemoRun& run = demo();
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    const Case c = itemGridCase(Change(change));
    MessageScript messages;
    QStringList stored;
    double total = 0;
    const QString number = assessByKeys(patient, messages, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        QCOMPARE(w->txtIdnum->text(), patient[0]);
        // The requesting doctor first, then back into the grid.
        typeKeys(QStringLiteral("<Shift+Tab><Shift+Tab>2101<Enter><Tab>"));
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 1);
        const bool saving = workRow(c, Leave(leave), g, w->txtEntry, w->txtGross, messages);
        if (QTest::currentTestFailed())
            return;
        stored = c.stored(g);
        total = c.total(g);
        if (!saving) {
            shownAsExpected(g, w->txtGross, stored, total);
            typeKeys(QStringLiteral("<Alt+S>"));
        }
    });
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY2(!number.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    // The lines stored, the slip's lines kept for its re-print, and what the
    // unit's list of assessments totals: as the screen showed them.
    const QString order = QStringLiteral(" ORDER BY RevenueID, ItemID");
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM Velmora..tbKidneyAssessment WHERE "
                      "AssessmentNum = ?" + order, { number }),
             stored);
    QCOMPARE(figures(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM Velmora..tq_AssessmentSlipLine WHERE "
                              "AssessmentNum = ?" + order, { number })),
             stored);
}

void TestEntryLinesRoad::receivableLines_data()
{
    // The receivable entry takes no package.
    EntryLineTable::addRows([](Change c) { return c != Change::PackageQuantity; });
}

void TestEntryLinesRoad::receivableLines()
{
    QFETCH(int, leave);
    QFETCH(int, change);
    DemoRun& run = demo();
    QVERIFY(run.main);
    const QStringList patient = lateChargeInPatient(run);
    QCOMPARE(patient.size(), 2);
    const Case c = itemGridCase(Change(change));
    MessageScript messages;
    ModalScript modal;
    QString slip;
    QStringList stored;
    double total = 0;
    frmReceivable::LastChargeSlip.clear();
    modal.then(typedInto<frmReceivable>([&](frmReceivable* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIDNum->text(), patient[0]);
        QCOMPARE(keyTarget(), w->txtEntry);
        // Saved at once, the lines go with the save's word.
        const bool savedAtOnce = Leave(leave) == Leave::SaveAtOnce && c.refusal.isEmpty();
        if (savedAtOnce)
            messages.expect(QStringLiteral("Record Saved!"));
        const bool saving = workRow(c, Leave(leave), g, w->txtEntry, w->txtGross, messages);
        if (QTest::currentTestFailed())
            return;
        stored = c.stored(g);
        total = c.total(g);
        if (!savedAtOnce)
            messages.expect(QStringLiteral("Record Saved!"));
        if (!saving) {
            shownAsExpected(g, w->txtGross, stored, total);
            typeKeys(QStringLiteral("<Alt+S>"));
        }
        slip = frmReceivable::LastChargeSlip;
    }));
    modal.then(pickReceivablePatient(patient[0]));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(slip.startsWith(QLatin1Char('C')));
    // The patient's charges and his bill: the lines as the screen showed them.
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM STATION..tbNursePatientCharges WHERE RefNum = ? "
                      "AND IdNum = ? ORDER BY RevenueID, ItemID",
                      { slip, patient[0] }),
             stored);
    QCOMPARE(Formats::Amount(run.scalar("SELECT SUM(Amount) FROM BILLING..tbBillDailyBill WHERE Refnum = ? "
                                        "AND IdNum = ?",
                                        { slip, patient[0] })
                                 .toDouble()),
             Formats::Amount(total));
}

void TestEntryLinesRoad::paidRequestLines_data()
{
    // The paid request takes the unit's exams and doctors' fees only.
    EntryLineTable::addRows([](Change c) { return c != Change::PackageQuantity && c != Change::DiscountOverSlip; });
}

void TestEntryLinesRoad::paidRequestLines()
{
    QFETCH(int, leave);
    QFETCH(int, change);
    DemoRun& run = demo();
    QVERIFY(run.main);
    const QString inPatient =
        run.scalar("SELECT IdNum FROM BILLING..tbCashCommunication WHERE RefNum = 'OR0250102'").toString();
    QVERIFY(!inPatient.isEmpty());
    // The unit's exams: the section's code stands in each new line's department.
    Case c = itemGridCase(Change(change));
    c.setup.replace(QStringLiteral("HM<Enter>"), QStringLiteral("<Enter>"));
    c.setup.replace(QStringLiteral("HD01"), QStringLiteral("TQ01"));
    c.typed.replace(QStringLiteral("HD05"), QStringLiteral("TQ02"));
    c.fix.replace(QStringLiteral("HD01"), QStringLiteral("TQ01"));
    // Its quantity is typed: none stands before.
    if (change == int(Change::UnfoundCode)) {
        c.refusal = QStringLiteral("Invalid Code");
        c.fix += QStringLiteral("1<Enter>");
    }
    if (change == int(Change::ErasedCell)) {
        c.setup += QStringLiteral("2<Enter>");
        c.clickRow = 1;
        c.clickCol = ColQty;
    }
    const int quantity = change == int(Change::NewCodeOverFinished) ? 3 : change == int(Change::UnfoundCode) ? 1 : 2;
    const QString code = change == int(Change::NewCodeOverFinished) ? QStringLiteral("TQ02") : QStringLiteral("TQ01");
    frmOutpatient* w = frmOutpatient::Open(QStringLiteral("I"), inPatient, QString(), false);
    QVERIFY(w && w->grdTable->isEnabled());
    QVERIFY(waitUntil([w] { return w->isActiveWindow(); }));
    if (keyTarget() != w->txtEntry)
        QVERIFY(tabTo(w->txtEntry));
    ui::FlexGrid* g = w->grdTable;
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), 1);
    MessageScript messages;
    const bool saving = workRow(c, Leave(leave), g, w->txtEntry, nullptr, messages);
    if (QTest::currentTestFailed()) {
        MessageScript close;
        close.acceptAll(ui::vbYes);
        ui::Forms::unloadAll();
        return;
    }
    // The unit's exams at their first rate (the demo's TQ01 500, TQ02 400), as
    // the paid request prices them.
    const double price = code == QLatin1String("TQ01") ? 500 : 400;
    const QStringList stored{ "TQ|" + code + "|" + QString::number(quantity) + "|" + figureText(quantity * price) };
    if (!saving) {
        shownAsExpected(g, nullptr, stored, 0);
        typeKeys(QStringLiteral("<Alt+S>"));
    }
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(waitUntil([] { return !ui::Forms::isLoaded<frmOutpatient>(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The request and the charge on the patient's bill, as the screen showed the line.
    const QString slip = run.scalar("SELECT MAX(RefNum) FROM Velmora..tbKidneyReceivableRequest WHERE IdNum = ? "
                                    "AND RefNum LIKE 'C%'",
                                    { inPatient })
                             .toString();
    QCOMPARE(figures(run.rows("SELECT RevenueID, ItemID, Amount, '' FROM Velmora..tbKidneyReceivableRequest WHERE "
                              "RefNum = ? AND IdNum = ?",
                              { slip, inPatient })),
             QStringList{ "TQ|" + code + "|" + figureText(quantity * price) + "|" });
    QCOMPARE(figures(run.rows("SELECT 'TQ', ItemID, CAST(Quantity AS INT), Amount FROM BILLING..tbBillDailyBill "
                              "WHERE Refnum = ? AND IdNum = ?",
                              { slip, inPatient })),
             stored);
}

namespace {

// The assessment opened by Ctrl+A for the demo cash in-patient with the
// requesting doctor given, `work` typed into its grid. Answers the number
// saved ("" when none was: the window is then closed by its button).
QString assessWith(DemoRun& run, MessageScript& messages, const std::function<void(frmAssessment*)>& work)
{
    const QStringList patient = cashInPatient(run);
    if (patient.size() != 2) {
        QTest::qFail("no demo cash in-patient", __FILE__, __LINE__);
        return {};
    }
    return assessByKeys(patient, messages, [&](frmAssessment* w) {
        typeKeys(QStringLiteral("<Shift+Tab><Shift+Tab>2101<Enter><Tab>"));
        QCOMPARE(keyTarget(), w->txtEntry);
        work(w);
    });
}

} // namespace

// A priced line whose code is typed over with one nothing is found for, the
// editor then left by Escape and the arrows: the save refuses the line by
// its number, and nothing is stored at the former item's price.
void TestEntryLinesRoad::assessmentUnfoundCodeRefusedAtSave()
{
    DemoRun& run = demo();
    QVERIFY(run.main);
    MessageScript messages;
    const QString number = assessWith(run, messages, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Enter>"));
        QVERIFY(!w->txtGross->text().isEmpty() && w->txtGross->text() != QStringLiteral("0.00"));
        clickCell(g, 1, ColCode);
        messages.expect(QStringLiteral("Nothing was found for \"ZZZ\""));
        typeKeys(QStringLiteral("ZZZ<Enter>"));
        QVERIFY(messages.allConsumed());
        // The line charges nothing now, and neither does the slip.
        QVERIFY(g->TextMatrix(1, ColAmount).isEmpty());
        QCOMPARE(w->txtGross->text(), QStringLiteral("0.00"));
        // Left by the grid's own arrows, what was typed is looked up again.
        messages.expect(QStringLiteral("Nothing was found for \"ZZZ\""));
        typeKeys(QStringLiteral("<Esc><Down><Down>"));
        QVERIFY(messages.allConsumed());
        QCOMPARE(g->TextMatrix(1, ColCode), QStringLiteral("ZZZ"));
        QCOMPARE(g->Row(), 3);
        messages.expect(QStringLiteral("Line 1: nothing was found for the code \"ZZZ\" in department HM."));
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(messages.allConsumed());
        // The editor is put on the line's code to mend it.
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), int(ColCode));
        QCOMPARE(keyTarget(), w->txtEntry);
    });
    QVERIFY(number.isEmpty());
    QVERIFY(messages.allConsumed());
    QCOMPARE(run.scalar("SELECT COUNT(*) FROM Velmora..tbKidneyAssessment WHERE ItemID = 'ZZZ'").toInt(), 0);
}

// "Exam already selected." empties the code of a line of quantity 3; the code
// typed then (a service priced by the clerk, at 0.00) is priced anew: the
// line's amount and the total follow it, and the former item's amount is
// never saved under it.
void TestEntryLinesRoad::assessmentNewCodeAfterExamAlreadySelected()
{
    DemoRun& run = demo();
    QVERIFY(run.main);
    MessageScript messages;
    double hd05 = 0;
    const QString number = assessWith(run, messages, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Back>3<Enter>HM<Enter>HD05<Enter><Enter>"));
        QCOMPARE(g->Row(), 3);
        hd05 = cellValue(g, 2, ColAmount);
        QVERIFY(hd05 > 0);
        clickCell(g, 1, ColCode);
        messages.expect(QStringLiteral("Exam already selected."));
        typeKeys(QStringLiteral("HD05<Enter>"));
        QVERIFY(messages.allConsumed());
        QVERIFY(g->TextMatrix(1, ColCode).isEmpty());
        typeKeys(QStringLiteral("HD09<Enter>"));
        // Priced 0.00 at the line's quantity: nothing, on the line and in the total.
        QCOMPARE(g->TextMatrix(1, ColCode), QStringLiteral("HD09"));
        QCOMPARE(g->TextMatrix(1, ColPrice), QStringLiteral("0.00"));
        QCOMPARE(g->TextMatrix(1, ColQty), QStringLiteral("3"));
        QCOMPARE(g->TextMatrix(1, ColAmount), QStringLiteral("0.00"));
        QCOMPARE(w->txtGross->text(), Formats::Amount(hd05));
        QCOMPARE(g->Col(), int(ColPrice));
        messages.expect(QStringLiteral("Please enter the quantity for the exam DIALYSIS PROCEDURE, AS QUOTED."));
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(messages.allConsumed());
        QVERIFY(w->SavedNumber().isEmpty());
        // The clerk's price: the amount and the total follow it.
        typeKeys(QStringLiteral("<Back>100<Enter>"));
        QCOMPARE(g->TextMatrix(1, ColAmount), QStringLiteral("300.00"));
        QCOMPARE(w->txtGross->text(), Formats::Amount(300 + hd05));
        typeKeys(QStringLiteral("<Alt+S>"));
    });
    QVERIFY2(!number.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM Velmora..tbKidneyAssessment WHERE "
                      "AssessmentNum = ? ORDER BY ItemID",
                      { number }),
             (QStringList{ "HM|HD05|1|" + figureText(hd05), "HM|HD09|3|300" }));
}

// A receivable list just opened has no line chosen: Select, by its key or by
// a click, asks for one, as the charge window's list does, and cancels
// nothing.
void TestEntryLinesRoad::receivableListWaitsForAChosenLine()
{
    DemoRun& run = demo();
    QVERIFY(run.main);
    const QStringList patient = lateChargeInPatient(run, 1);
    QCOMPARE(patient.size(), 2);
    // A charge posted by keys first.
    {
        ModalScript modal;
        MessageScript messages;
        modal.then(typedInto<frmReceivable>([&](frmReceivable* w) {
            typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
            QCOMPARE(w->txtIDNum->text(), patient[0]);
            typeKeys(QStringLiteral("HM<Enter>HD05<Enter><Enter>"));
            messages.expect(QStringLiteral("Record Saved!"));
            typeKeys(QStringLiteral("<Alt+S>"));
        }));
        modal.then(pickReceivablePatient(patient[0]));
        typeKeys(QStringLiteral("<Ctrl+R>"));
        QVERIFY(modal.allConsumed());
        QVERIFY(messages.allConsumed());
    }
    const QString slip = frmReceivable::LastChargeSlip;
    ModalScript modal;
    MessageScript messages;
    messages.expect(QStringLiteral("Choose the charge to cancel in the list first"));
    messages.expect(QStringLiteral("Choose the charge to cancel in the list first"));
    modal.then(typedInto<frmReceivable>([&](frmReceivable* w) {
        typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIDNum->text(), patient[0]);
        typeKeys(QStringLiteral("<Alt+H><Alt+C>"));
    }));
    modal.then(pickReceivablePatient(patient[0]));
    modal.then(typedInto<frmListReceivable>([&](frmListReceivable* l) {
        QVERIFY(l->grdCharges->Rows() > 1);
        QCOMPARE(keyTarget(), l->grdCharges);
        typeKeys(QStringLiteral("<Alt+S>"));
        clickAt(l->cmdCancel, l->cmdCancel->rect().center());
        QVERIFY(messages.allConsumed());
        typeKeys(QStringLiteral("<Esc>"));
    }));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(messages.seen().size(), 2);
    // Nothing was cancelled.
    QCOMPARE(run.rows("SELECT ItemID, Quantity FROM STATION..tbNursePatientCharges WHERE RefNum = ? AND IdNum = ?",
                      { slip, patient[0] }),
             QStringList{ "HD05|1" });
}

TARQUEL_ROAD_TEST_MAIN(TestEntryLinesRoad)
#include "tst_entryLinesRoad.moc"
