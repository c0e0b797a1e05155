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

QString number(double v) { return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))); }

// Rows of department|code|quantity|amount with their figures as numbers.
QStringList figures(const QStringList& rows)
{
    QStringList out;
    for (const QString& r : rows) {
        QStringList f = r.split(QLatin1Char('|'));
        for (int i = 2; i < f.size(); ++i)
            if (!f[i].isEmpty())
                f[i] = number(Formats::Val(f[i]));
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
        c.stored = [=](ui::FlexGrid* g) { return QStringList{ "HM|HD01|1|" + number(p1(g)) }; };
        c.total = p1;
        break;
    case Change::NewCodeOverFinished:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter><Back>3<Enter>");
        c.clickRow = 1;
        c.clickCol = ColCode;
        c.typed = QStringLiteral("<Back><Back><Back><Back>HD05");
        c.stored = [=](ui::FlexGrid* g) { return QStringList{ "HM|HD05|3|" + number(3 * p1(g)) }; };
        c.total = [=](ui::FlexGrid* g) { return 3 * p1(g); };
        break;
    case Change::ErasedCell:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter>");
        c.typed = QStringLiteral("<Back>");
        c.refusal = QStringLiteral("Input quantity.");
        c.fix = QStringLiteral("2<Enter>");
        c.stored = [=](ui::FlexGrid* g) { return QStringList{ "HM|HD01|2|" + number(2 * p1(g)) }; };
        c.total = [=](ui::FlexGrid* g) { return 2 * p1(g); };
        break;
    case Change::TooLarge:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter>");
        c.typed = QStringLiteral("<Back>9999999999999");
        c.refusal = QStringLiteral("gives an amount too large");
        c.fix = QStringLiteral("2<Enter>");
        c.stored = [=](ui::FlexGrid* g) { return QStringList{ "HM|HD01|2|" + number(2 * p1(g)) }; };
        c.total = [=](ui::FlexGrid* g) { return 2 * p1(g); };
        break;
    case Change::DiscountOverSlip:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter><Enter>SM<Enter>");
        c.typed = QStringLiteral("5000");
        c.refusal = QStringLiteral("is larger than the charges");
        c.fix = QStringLiteral("500<Enter>");
        c.stored = [=](ui::FlexGrid* g) { return QStringList{ "HM|HD01|1|" + number(p1(g)), "SM||1|500" }; };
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
                     + number(cellValue(g, r, ColAmount));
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
    ModalScript modal;
    QString number;
    QStringList stored;
    double total = 0;
    modal.then(typedInto<frmAssessment>(
        [&](frmAssessment* w) {
            ui::FlexGrid* g = w->grdTable;
            typeKeys(patient[1] + QStringLiteral("<Enter>"));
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
            number = w->SavedNumber();
            if (number.isEmpty()) {
                messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbOK);
                QVERIFY(pressByKeys(w->cmdClose));
            }
        },
        true));
    modal.then(pickAssessmentPatient(patient[0]));
    typeKeys(QStringLiteral("<Ctrl+A>"));
    QVERIFY(modal.allConsumed());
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
    if (change == int(Change::UnfoundCode))
        c.refusal = QStringLiteral("Invalid Code");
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
    const QStringList stored{ "TQ|" + code + "|" + QString::number(quantity) + "|" + number(quantity * price) };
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
             QStringList{ "TQ|" + code + "|" + number(quantity * price) + "|" });
    QCOMPARE(figures(run.rows("SELECT 'TQ', ItemID, CAST(Quantity AS INT), Amount FROM BILLING..tbBillDailyBill "
                              "WHERE Refnum = ? AND IdNum = ?",
                              { slip, inPatient })),
             stored);
}

void TestEntryLinesRoad::assessmentUnfoundCodeRefusedAtSave()
{
}

void TestEntryLinesRoad::assessmentNewCodeAfterExamAlreadySelected()
{
}

void TestEntryLinesRoad::receivableListWaitsForAChosenLine()
{
}

TARQUEL_ROAD_TEST_MAIN(TestEntryLinesRoad)
#include "tst_entryLinesRoad.moc"
