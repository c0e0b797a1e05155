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
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>

using namespace testsupport;
using EntryLineTable::Change;
using EntryLineTable::Leave;
using EntryLineTable::clickCell;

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
    void paidRequestUnfoundCodeNamedAtSave();
    void refusedFigureLeavesItsCellAsItStood();
    void packageTakenByAClickLaysItsRowsOut();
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

double cellValue(ui::FlexGrid* g, int row, int col) { return Formats::Val(g->TextMatrix(row, col)); }

using EntryLineTable::kErase;

// The list price of HD05 in the class whose HD01 costs `hd01` (the demo's
// rate table, classes A to E).
double hd05For(double hd01)
{
    static const QHash<int, double> byClass = { { 3500, 300 }, { 3700, 320 }, { 3900, 340 }, { 4200, 360 },
                                                { 4500, 380 } };
    return byClass.value(int(hd01), -1);
}

// The cases of a grid whose departments are the unit's ("HM" dialysis, "SM"
// the patient discount, "MD" a doctor's fee typed as the line's amount,
// packages typed by their code). HD01 is priced by the patient's class, HD09
// by the clerk.
EntryLineTable::Case itemGridCase(Change change)
{
    EntryLineTable::Case c;
    const auto hd01 = [](ui::FlexGrid* g) { return cellValue(g, 1, ColPrice); };
    const auto fixed = [](const QStringList& lines, double total) {
        return [=](EntryLineTable::Case& k, ui::FlexGrid*) {
            k.lines = lines;
            k.total = total;
        };
    };
    const QString fee = QStringLiteral("MD<Enter>2101<Enter>");
    const QString quoted = QStringLiteral("HM<Enter>HD09<Enter>100<Enter><Enter>");
    switch (change) {
    case Change::UnfoundCode:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter><Enter>HM<Enter>");
        c.typed = QStringLiteral("ZZZ");
        c.refusal = QStringLiteral("Nothing was found for \"ZZZ\"");
        c.fix = kErase + QStringLiteral("HD05<Enter>");
        break;
    case Change::NewCodeOverFinished:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter><Back>3<Enter>");
        c.clickRow = 1;
        c.clickCol = ColCode;
        c.typed = kErase + QStringLiteral("HD05");
        break;
    case Change::SameCodeAgain:
        // Over a price the clerk typed: the same item entered again keeps it.
        c.setup = quoted;
        c.clickRow = 1;
        c.clickCol = ColCode;
        c.typed = kErase + QStringLiteral("HD09");
        c.priced = fixed({ "HM|HD09|1|100" }, 100);
        return c;
    case Change::UnchangedDepartment:
        c.setup = quoted;
        c.clickRow = 1;
        c.clickCol = ColDept;
        c.priced = fixed({ "HM|HD09|1|100" }, 100);
        return c;
    case Change::UnchangedDepartmentOfMany:
        // The quantity stays: the department entered as it stands changes nothing.
        c.setup = QStringLiteral("HM<Enter>HD01<Enter><Back>3<Enter>");
        c.clickRow = 1;
        c.clickCol = ColDept;
        break;
    case Change::PackageUnderPK:
        // Taken whole: one line at the package's amount.
        c.setup = QStringLiteral("PK<Enter>");
        c.typed = QStringLiteral("PKG-A");
        c.priced = fixed({ "PK|PKG-A|1|6500" }, 6500);
        return c;
    case Change::ErasedDepartment:
    case Change::ErasedCode:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter><Enter>");
        c.clickRow = 1;
        c.clickCol = change == Change::ErasedDepartment ? ColDept : ColCode;
        c.typed = kErase;
        c.refusal = change == Change::ErasedDepartment ? QStringLiteral("Line 1 has no department: type its department.")
                                                       : QStringLiteral("Line 1 has no code: type its code.");
        c.fix = change == Change::ErasedDepartment ? QStringLiteral("HM<Enter>") : QStringLiteral("HD01<Enter>");
        break;
    case Change::ErasedPrice:
    case Change::TooLargePrice:
        c.setup = QStringLiteral("HM<Enter>HD09<Enter>");
        c.typed = kErase + (change == Change::TooLargePrice ? QStringLiteral("99999999999999") : QString());
        c.refusal = change == Change::TooLargePrice ? QStringLiteral("too large") : QStringLiteral("price");
        c.fix = kErase + QStringLiteral("100<Enter><Enter>");
        c.priced = fixed({ "HM|HD09|1|100" }, 100);
        return c;
    case Change::ErasedQuantity:
    case Change::TooLargeQuantity:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter>");
        c.typed = kErase + (change == Change::TooLargeQuantity ? QStringLiteral("9999999999999") : QString());
        c.refusal = change == Change::ErasedQuantity ? QStringLiteral("Line 1: Input quantity.")
                                                     : QStringLiteral("gives an amount too large");
        c.fix = kErase + QStringLiteral("2<Enter>");
        break;
    case Change::ErasedAmount:
    case Change::TooLargeAmount:
    case Change::DiscountAmount:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter><Enter>SM<Enter>");
        if (change == Change::ErasedAmount) {
            c.setup += QStringLiteral("500<Enter>");
            c.clickRow = 2;
            c.clickCol = ColAmount;
        }
        c.typed = kErase
            + (change == Change::TooLargeAmount   ? QStringLiteral("99999999999999")
                   : change == Change::DiscountAmount ? QStringLiteral("5000")
                                                      : QString());
        c.refusal = change == Change::TooLargeAmount   ? QStringLiteral("too large")
            : change == Change::DiscountAmount ? QStringLiteral("is larger than the charges")
                                               : QStringLiteral("Line 2");
        c.fix = kErase + QStringLiteral("500<Enter>");
        break;
    case Change::FeeWithoutAmount:
        c.setup = fee;
        c.typed = kErase;
        c.refusal = QStringLiteral("Line 1");
        c.owed = true;
        c.fix = QStringLiteral("1500<Enter>");
        c.priced = fixed({ "MD|2101|1|1500" }, 1500);
        return c;
    case Change::PackageQuantity:
        // The package's rows: its contents, at the package's amount.
        c.setup = QStringLiteral("PKG-H<Enter>");
        c.clickRow = 1;
        c.clickCol = ColQty;
        c.typed = kErase + QStringLiteral("3");
        c.refusal = QStringLiteral("A package is charged once, with its contents: its quantity stays 1.");
        c.fix = kErase + QStringLiteral("1<Enter>");
        c.priced = fixed({ "HM|HD01|1|3500", "KM|MD220|1|1200", "KU|SP110|1|1800" }, 5000);
        return c;
    case Change::LoadedLineChanged:
        break;
    }
    // The lines priced by HD01's rate for the patient's class.
    const Change ch = change;
    c.priced = [hd01, ch](EntryLineTable::Case& k, ui::FlexGrid* grid) {
        const double p1 = hd01(grid);
        switch (ch) {
        case Change::NewCodeOverFinished:
            k.lines = QStringList{ "HM|HD05|3|" + figureText(3 * hd05For(p1)) };
            k.total = 3 * hd05For(p1);
            break;
        case Change::UnchangedDepartmentOfMany:
            k.lines = QStringList{ "HM|HD01|3|" + figureText(3 * p1) };
            k.total = 3 * p1;
            break;
        case Change::ErasedQuantity:
        case Change::TooLargeQuantity:
            k.lines = QStringList{ "HM|HD01|2|" + figureText(2 * p1) };
            k.total = 2 * p1;
            break;
        case Change::ErasedAmount:
        case Change::TooLargeAmount:
        case Change::DiscountAmount:
            k.lines = QStringList{ "HM|HD01|1|" + figureText(p1), "SM||1|500" };
            k.total = p1 - 500;
            break;
        case Change::UnfoundCode:
            k.lines = QStringList{ "HM|HD01|1|" + figureText(p1), "HM|HD05|1|" + figureText(hd05For(p1)) };
            k.total = p1 + hd05For(p1);
            break;
        default:
            k.lines = QStringList{ "HM|HD01|1|" + figureText(p1) };
            k.total = p1;
            break;
        }
    };
    return c;
}

// The lines on screen: department|code|quantity|amount of each row that has
// a department and an amount.
QStringList shownLines(ui::FlexGrid* g)
{
    QStringList shown;
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->TextMatrix(r, ColDept).isEmpty() || g->TextMatrix(r, ColAmount).isEmpty())
            continue;
        shown << g->TextMatrix(r, ColDept) + "|" + g->TextMatrix(r, ColCode) + "|"
                     + (g->TextMatrix(r, ColQty).isEmpty() ? QStringLiteral("1") : g->TextMatrix(r, ColQty)) + "|"
                     + figureText(cellValue(g, r, ColAmount));
    }
    return shown;
}

// Stored lines as the screen shows them: a fee's line has no quantity to
// show and is charged once.
QStringList asShown(QStringList lines)
{
    for (QString& l : lines) {
        QStringList f = l.split(QLatin1Char('|'));
        if (f.size() == 4 && f[2].isEmpty())
            f[2] = QStringLiteral("1");
        l = f.join(QLatin1Char('|'));
    }
    lines.sort();
    return lines;
}

// The table's view of one of these windows.
EntryLineTable::Window itemWindow(ui::FlexGrid* g, ui::TextBox* editor, ui::TextBox* total, QAbstractButton* save,
                                  QWidget* otherControl, const QString& otherLetter = QString())
{
    EntryLineTable::Window w;
    w.otherControl = otherControl;
    w.otherLetter = otherLetter;
    w.grid = g;
    w.editor = editor;
    w.total = total;
    w.save = save;
    w.letter = QStringLiteral("<Alt+S>");
    w.shown = [g] { return figures(shownLines(g)); };
    w.totalText = [](double t) { return Formats::Amount(t); };
    // The department below, or the name beside when there is no row below.
    w.clickTarget = [g](int row, int) { return row + 1 < g->Rows() ? QPoint(row + 1, ColDept) : QPoint(row, 3); };
    return w;
}

// The rows known to fail on today's engine, by grid: row name, then why.
QString knownFault(const char* grid)
{
    static const QHash<QString, QString> faults = {
    };
    return faults.value(QString::fromLatin1(grid) + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag()));
}

} // namespace

void TestEntryLinesRoad::cleanupTestCase()
{
    s_run.reset();
}

void TestEntryLinesRoad::assessmentLines_data()
{
    EntryLineTable::addRows(EntryLineTable::Grid::Assessment);
}

void TestEntryLinesRoad::assessmentLines()
{
    QFETCH(int, leave);
    QFETCH(int, change);
    DemoRun& run = demo();
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    EntryLineTable::Case c = itemGridCase(Change(change));
    MessageScript messages;
    messages.acceptAll();
    EntryLineTable::Findings found;
    const QString number = assessByKeys(patient, messages, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        QCOMPARE(w->txtIdnum->text(), patient[0]);
        // The requesting doctor first, then back into the grid.
        typeKeys(QStringLiteral("<Shift+Tab><Shift+Tab>2101<Enter><Tab>"));
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 1);
        EntryLineTable::workRow(c, Leave(leave), itemWindow(g, w->txtEntry, w->txtGross, w->cmdSave, w->txtDoctorID),
                                messages, QString(), found);
    });
    // The lines stored, the slip's lines kept for its re-print, and what the
    // unit's list of assessments totals: as the screen showed them.
    if (found.isEmpty()) {
        QStringList expected = c.lines;
        expected.sort();
        const QString order = QStringLiteral(" ORDER BY RevenueID, ItemID");
        const QStringList stored = asShown(figures(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM "
                                                            "Velmora..tbKidneyAssessment WHERE AssessmentNum = ?"
                                                                + order,
                                                            { number })));
        const QStringList slip = asShown(figures(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM "
                                                          "Velmora..tq_AssessmentSlipLine WHERE AssessmentNum = ?"
                                                              + order,
                                                          { number })));
        // A package under PK is stored as the package typed by its code is:
        // its contents, each at its own amount.
        if (Change(change) == Change::PackageUnderPK)
            expected = asShown(figures(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM "
                                                "Velmora..tbHemoPackage WHERE PackageCode = 'PKG-A'")));
        if (number.isEmpty())
            found << QStringLiteral("nothing was saved: ") + messages.texts().join(QStringLiteral(" | "));
        else if (stored != expected || slip != expected)
            found << QStringLiteral("stored %1 and %2, not %3")
                         .arg(stored.join(QStringLiteral(", ")), slip.join(QStringLiteral(", ")),
                              expected.join(QStringLiteral(", ")));
    }
    ENTRY_TABLE_VERDICT(found, knownFault("assessment"));
}

void TestEntryLinesRoad::receivableLines_data()
{
    EntryLineTable::addRows(EntryLineTable::Grid::Receivable);
}

void TestEntryLinesRoad::receivableLines()
{
    QFETCH(int, leave);
    QFETCH(int, change);
    DemoRun& run = demo();
    QVERIFY(run.main);
    const QStringList patient = lateChargeInPatient(run);
    QCOMPARE(patient.size(), 2);
    EntryLineTable::Case c = itemGridCase(Change(change));
    MessageScript messages;
    messages.acceptAll();
    ModalScript modal;
    QString slip;
    EntryLineTable::Findings found;
    frmReceivable::LastChargeSlip.clear();
    modal.then(typedInto<frmReceivable>(
        [&](frmReceivable* w) {
            ui::FlexGrid* g = w->grdTable;
            typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
            QCOMPARE(w->txtIDNum->text(), patient[0]);
            QCOMPARE(keyTarget(), w->txtEntry);
            EntryLineTable::workRow(c, Leave(leave), itemWindow(g, w->txtEntry, w->txtGross, w->cmdSave, w->txtSname,
                                               QStringLiteral("<Alt+L>")),
                                    messages, QStringLiteral("Record Saved!"), found);
            slip = frmReceivable::LastChargeSlip;
            if (w->isVisible()) {
                MessageScript agree;
                agree.agreeToAll();
                clickAt(w->cmdClose, w->cmdClose->rect().center());
            }
        },
        true));
    modal.then(pickReceivablePatient(patient[0]));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    // The patient's charges and his bill: the lines as the screen showed them.
    if (found.isEmpty()) {
        QStringList expected = c.lines;
        expected.sort();
        const QStringList stored = asShown(figures(run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM "
                                                            "STATION..tbNursePatientCharges WHERE RefNum = ? AND "
                                                            "IdNum = ?",
                                                            { slip, patient[0] })));
        const QString billed = Formats::Amount(
            run.scalar("SELECT SUM(Amount) FROM BILLING..tbBillDailyBill WHERE Refnum = ? AND IdNum = ?",
                       { slip, patient[0] })
                .toDouble());
        if (!slip.startsWith(QLatin1Char('C')))
            found << QStringLiteral("nothing was saved: ") + messages.texts().join(QStringLiteral(" | "));
        else if (stored != expected)
            found << QStringLiteral("stored %1, not %2").arg(stored.join(QStringLiteral(", ")),
                                                          expected.join(QStringLiteral(", ")));
        else if (billed != Formats::Amount(c.total))
            found << QStringLiteral("billed %1, not %2").arg(billed, Formats::Amount(c.total));
    }
    ENTRY_TABLE_VERDICT(found, knownFault("receivable"));
}

void TestEntryLinesRoad::paidRequestLines_data()
{
    EntryLineTable::addRows(EntryLineTable::Grid::PaidRequest);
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
    // The unit's exams (the demo's TQ01 500, TQ02 400 at their first rate): the
    // section's code stands in each new line's department, the quantity is
    // typed; a doctor's fee is typed over the section's code, its fee in Amount.
    EntryLineTable::Case c;
    const QString fee = kErase + QStringLiteral("MD<Enter>2101<Enter>");
    const auto fixed = [](const QStringList& lines) {
        return [=](EntryLineTable::Case& k, ui::FlexGrid*) { k.lines = lines; };
    };
    switch (Change(change)) {
    case Change::UnfoundCode:
        c.setup = QStringLiteral("<Enter>");
        c.typed = QStringLiteral("ZZZ");
        c.refusal = QStringLiteral("Line 1: Invalid Code");
        c.fix = kErase + QStringLiteral("TQ01<Enter>1<Enter>");
        c.priced = fixed({ "TQ|TQ01|1|500" });
        break;
    case Change::NewCodeOverFinished:
        c.setup = QStringLiteral("<Enter>TQ01<Enter>3<Enter>");
        c.clickRow = 1;
        c.clickCol = ColCode;
        c.typed = kErase + QStringLiteral("TQ02");
        c.priced = fixed({ "TQ|TQ02|3|1200" });
        break;
    case Change::SameCodeAgain:
    case Change::UnchangedDepartment:
        c.setup = fee + QStringLiteral("1500<Enter>");
        c.clickRow = 1;
        c.clickCol = change == int(Change::SameCodeAgain) ? ColCode : ColDept;
        c.typed = change == int(Change::SameCodeAgain) ? kErase + QStringLiteral("2101") : QString();
        c.priced = fixed({ "MD|2101|1|1500" });
        break;
    case Change::UnchangedDepartmentOfMany:
        c.setup = QStringLiteral("<Enter>TQ01<Enter>3<Enter>");
        c.clickRow = 1;
        c.clickCol = ColDept;
        c.priced = fixed({ "TQ|TQ01|3|1500" });
        break;
    case Change::PackageUnderPK:
        // The paid request has no package department: refused as one.
        c.typed = kErase + QStringLiteral("PK");
        c.refusal = QStringLiteral("Line 1: Invalid Department Code");
        c.fix = kErase + QStringLiteral("TQ<Enter>TQ01<Enter>1<Enter>");
        c.priced = fixed({ "TQ|TQ01|1|500" });
        break;
    case Change::ErasedDepartment:
    case Change::ErasedCode:
        c.setup = QStringLiteral("<Enter>TQ01<Enter>2<Enter>");
        c.clickRow = 1;
        c.clickCol = change == int(Change::ErasedDepartment) ? ColDept : ColCode;
        c.typed = kErase;
        if (change == int(Change::ErasedDepartment)) {
            c.refusal = QStringLiteral("Line 1: Invalid Department Code");
        } else {
            // An empty code offers the section's exams to pick.
            c.refusal = QStringLiteral("Line 1: Invalid Code");
            c.dialog = QStringLiteral("PickListDialog");
        }
        c.fix = change == int(Change::ErasedDepartment) ? QStringLiteral("TQ<Enter>") : QStringLiteral("TQ01<Enter>");
        c.priced = fixed({ "TQ|TQ01|2|1000" });
        break;
    case Change::ErasedQuantity:
    case Change::TooLargeQuantity:
        c.setup = QStringLiteral("<Enter>TQ01<Enter>");
        c.typed = kErase + (change == int(Change::TooLargeQuantity) ? QStringLiteral("9999999999999") : QString());
        c.refusal = change == int(Change::ErasedQuantity) ? QStringLiteral("Line 1: Input quantity.")
                                                          : QStringLiteral("gives an amount too large");
        // The paid request proposes no quantity: erased, nothing was typed.
        c.owed = change == int(Change::ErasedQuantity);
        c.fix = kErase + QStringLiteral("2<Enter>");
        c.priced = fixed({ "TQ|TQ01|2|1000" });
        break;
    case Change::ErasedAmount:
    case Change::TooLargeAmount:
    case Change::FeeWithoutAmount:
        c.setup = fee;
        if (change == int(Change::ErasedAmount)) {
            c.setup += QStringLiteral("1500<Enter>");
            c.clickRow = 1;
            c.clickCol = ColAmount;
        }
        c.typed = kErase + (change == int(Change::TooLargeAmount) ? QStringLiteral("99999999999999") : QString());
        c.refusal = change == int(Change::TooLargeAmount) ? QStringLiteral("too large") : QStringLiteral("Line 1");
        c.owed = change == int(Change::FeeWithoutAmount);
        c.fix = kErase + QStringLiteral("1500<Enter>");
        c.priced = fixed({ "MD|2101|1|1500" });
        break;
    default:
        QFAIL("the paid request takes no such change");
    }
    frmOutpatient* w = frmOutpatient::Open(QStringLiteral("I"), inPatient, QString(), false);
    QVERIFY(w && w->grdTable->isEnabled());
    QVERIFY(waitUntil([w] { return w->isActiveWindow(); }));
    if (keyTarget() != w->txtEntry)
        QVERIFY(tabTo(w->txtEntry));
    ui::FlexGrid* g = w->grdTable;
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), 1);
    MessageScript messages;
    messages.acceptAll();
    EntryLineTable::Findings found;
    EntryLineTable::workRow(c, Leave(leave), itemWindow(g, w->txtEntry, nullptr, w->cmdSave, w->txtDoctorID), messages,
                            QString(), found);
    const auto ended = [] { return !ui::Forms::isLoaded<frmOutpatient>(); };
    if (!ended() && (!found.isEmpty() || !waitUntil(ended, 3000))) {
        if (found.isEmpty())
            found << QStringLiteral("the save did not end the window: ") + messages.texts().join(QStringLiteral(" | "));
        // Closed by its own button, its lines dropped, as a user leaves it.
        MessageScript close;
        close.agreeToAll();
        if (keyTarget() == w->txtEntry)
            typeKeys(QStringLiteral("<Esc>"));
        if (!ended())
            clickAt(w->cmdClose, w->cmdClose->rect().center());
        QVERIFY2(waitUntil(ended), "the paid request did not close");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The request and the charge on the patient's bill, as the screen showed the lines.
    if (found.isEmpty()) {
        const QString slip = run.scalar("SELECT MAX(RefNum) FROM Velmora..tbKidneyReceivableRequest WHERE IdNum = ? "
                                        "AND RefNum LIKE 'C%'",
                                        { inPatient })
                                 .toString();
        QStringList requested;
        for (const QString& l : c.lines)
            requested << l.section(QLatin1Char('|'), 0, 1) + QLatin1Char('|') + l.section(QLatin1Char('|'), 3)
                             + QLatin1Char('|');
        QStringList stored = figures(run.rows("SELECT RevenueID, ItemID, Amount, '' FROM "
                                              "Velmora..tbKidneyReceivableRequest WHERE RefNum = ? AND IdNum = ?",
                                              { slip, inPatient }));
        QStringList billed;
        for (const QString& l : figures(run.rows("SELECT ItemID, Amount FROM BILLING..tbBillDailyBill "
                                                 "WHERE Refnum = ? AND IdNum = ?",
                                                 { slip, inPatient })))
            billed << l;
        QStringList bill;
        for (const QString& l : c.lines)
            bill << l.section(QLatin1Char('|'), 1, 1) + QLatin1Char('|') + l.section(QLatin1Char('|'), 3);
        stored.sort();
        requested.sort();
        billed.sort();
        bill.sort();
        if (stored != requested)
            found << QStringLiteral("requested %1, not %2").arg(stored.join(QStringLiteral(", ")),
                                                             requested.join(QStringLiteral(", ")));
        if (billed != bill)
            found << QStringLiteral("billed %1, not %2").arg(billed.join(QStringLiteral(", ")),
                                                          bill.join(QStringLiteral(", ")));
    }
    ENTRY_TABLE_VERDICT(found, knownFault("paid request"));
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

// A priced line whose code is typed over with one nothing is found for:
// Escape gives back the line as it stood; left by the arrows instead, the
// code stands on the line charging nothing, and the save refuses the line by
// its number, nothing stored at the former item's price.
void TestEntryLinesRoad::assessmentUnfoundCodeRefusedAtSave()
{
    DemoRun& run = demo();
    QVERIFY(run.main);
    MessageScript messages;
    const QString number = assessWith(run, messages, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Enter>"));
        const QString gross = w->txtGross->text();
        const QString amount = g->TextMatrix(1, ColAmount);
        QVERIFY(!gross.isEmpty() && gross != QStringLiteral("0.00"));
        clickCell(g, 1, ColCode);
        messages.expect(QStringLiteral("Nothing was found for \"ZZZ\""));
        typeKeys(QStringLiteral("ZZZ<Enter>"));
        QVERIFY(messages.allConsumed());
        // The line charges nothing now, and neither does the slip.
        QVERIFY(g->TextMatrix(1, ColAmount).isEmpty());
        QCOMPARE(w->txtGross->text(), QStringLiteral("0.00"));
        // Escape: the line as it stood when the editor opened, on screen and
        // in the total.
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(!w->txtEntry->isVisible());
        QCOMPARE(g->TextMatrix(1, ColCode), QStringLiteral("HD01"));
        QCOMPARE(g->TextMatrix(1, ColAmount), amount);
        QCOMPARE(w->txtGross->text(), gross);
        // Typed again and left by the arrows once refused: the code stays on
        // its line, unfound.
        clickCell(g, 1, ColCode);
        messages.expect(QStringLiteral("Nothing was found for \"ZZZ\""));
        typeKeys(QStringLiteral("ZZZ<Enter><Down><Down>"));
        QVERIFY(messages.allConsumed());
        QCOMPARE(g->TextMatrix(1, ColCode), QStringLiteral("ZZZ"));
        QCOMPARE(w->txtGross->text(), QStringLiteral("0.00"));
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
        messages.expect(QStringLiteral("Line 1: Exam already selected."));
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

// A paid request's code nothing was found for (typed after "Exam already
// selected." emptied it) is named at the save as a code nothing was found
// for, never asked a quantity as if its exam were known, and nothing is saved.
void TestEntryLinesRoad::paidRequestUnfoundCodeNamedAtSave()
{
    DemoRun& run = demo();
    QVERIFY(run.main);
    const QString inPatient =
        run.scalar("SELECT IdNum FROM BILLING..tbCashCommunication WHERE RefNum = 'OR0250102'").toString();
    QVERIFY(!inPatient.isEmpty());
    const int before = run.scalar("SELECT COUNT(*) FROM Velmora..tbKidneyReceivableRequest").toInt();
    frmOutpatient* w = frmOutpatient::Open(QStringLiteral("I"), inPatient, QString(), false);
    QVERIFY(w && w->grdTable->isEnabled());
    QVERIFY(waitUntil([w] { return w->isActiveWindow(); }));
    if (keyTarget() != w->txtEntry)
        QVERIFY(tabTo(w->txtEntry));
    MessageScript messages;
    typeKeys(QStringLiteral("<Enter>TQ01<Enter>2<Enter>"));
    // One refusal, one box: the listed exam is refused in the look-up's own
    // words only, the code nothing was found for in "Invalid Code" only.
    messages.expect(QStringLiteral("Line 2: Exam already selected."));
    typeKeys(QStringLiteral("<Enter>TQ01<Enter>"));
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    QCOMPARE(messages.texts(), QStringList{ QStringLiteral("Line 2: Exam already selected.") });
    messages.expect(QStringLiteral("Line 2: Invalid Code"));
    typeKeys(QStringLiteral("2<Enter>"));
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    QCOMPARE(messages.texts(), (QStringList{ QStringLiteral("Line 2: Exam already selected."),
                                             QStringLiteral("Line 2: Invalid Code") }));
    QCOMPARE(w->grdTable->TextMatrix(2, ColCode), QStringLiteral("2"));
    messages.expect(QStringLiteral("Line 2: nothing was found for"));
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    QCOMPARE(w->grdTable->Row(), 2);
    QCOMPARE(keyTarget(), w->txtEntry);
    QCOMPARE(run.scalar("SELECT COUNT(*) FROM Velmora..tbKidneyReceivableRequest").toInt(), before);
    MessageScript close;
    close.agreeToAll();
    typeKeys(QStringLiteral("<Esc>"));
    clickAt(w->cmdClose, w->cmdClose->rect().center());
    QVERIFY(waitUntil([] { return !ui::Forms::isLoaded<frmOutpatient>(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A figure refused where it is typed leaves its cell as it stood, also when
// it was typed other than in plain figures ("05"): the quantity of a package
// under PK stays 1 on the screen, as on its line, and the editor keeps what
// was typed.
void TestEntryLinesRoad::refusedFigureLeavesItsCellAsItStood()
{
    DemoRun& run = demo();
    QVERIFY(run.main);
    MessageScript messages;
    const QString number = assessWith(run, messages, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("PK<Enter>PKG-A<Enter>"));
        QCOMPARE(g->Col(), int(ColQty));
        messages.expect(QStringLiteral("a package is charged once, with its contents"));
        typeKeys(QStringLiteral("05<Enter>"));
        QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), int(ColQty));
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(g->TextMatrix(1, ColQty), QStringLiteral("1"));
        QCOMPARE(g->TextMatrix(1, ColAmount), Formats::Amount(6500));
        QCOMPARE(w->txtGross->text(), Formats::Amount(6500));
        typeKeys(QStringLiteral("<Esc>"));
    });
    QVERIFY(number.isEmpty());
}

// A package typed by its code over a refused department, taken by a click on
// a row above: its rows are laid out and the total is the package's, with no
// error on the way (the row the code was typed on is gone by then), and the
// editor opens where the package left the entry.
void TestEntryLinesRoad::packageTakenByAClickLaysItsRowsOut()
{
    DemoRun& run = demo();
    QVERIFY(run.main);
    MessageScript messages;
    const QString number = assessWith(run, messages, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        QVERIFY(g->Rows() > 6);
        clickCell(g, 6, ColCode);
        typeKeys(QStringLiteral("TQ01"));
        messages.expect(QStringLiteral("Line 6: Item does not exists."));
        typeKeys(QStringLiteral("<Down>"));
        QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        typeKeys(QStringLiteral("PKG-H"));
        clickCell(g, 5, ColCode);
        QVERIFY2(messages.seen().size() == 1, qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(w->txtGross->text(), Formats::Amount(5000));
        QCOMPARE(g->TextMatrix(1, ColCode), QStringLiteral("HD01"));
        // The click that moved with the rows is dropped: the editor opens
        // where the package left the entry, showing that cell.
        QCOMPARE(keyTarget(), w->txtEntry);
        const QRect cell = g->CellRect(g->Row(), g->Col());
        const QRect over(g->mapTo(w->txtEntry->parentWidget(), cell.topLeft()), cell.size());
        QVERIFY2(w->txtEntry->isVisible() && w->txtEntry->geometry().intersects(over),
                 qPrintable(QStringLiteral("cell %1,%2").arg(g->Row()).arg(g->Col())));
        QCOMPARE(w->txtEntry->text(), g->TextMatrix(g->Row(), g->Col()));
        typeKeys(QStringLiteral("<Esc>"));
    });
    QVERIFY(number.isEmpty());
}

TARQUEL_ROAD_TEST_MAIN(TestEntryLinesRoad)
#include "tst_entryLinesRoad.moc"
