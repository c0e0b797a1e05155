// tarquel-test: on-screen
// The package builder from the real start-up, by keys: the window opened by its
// menu item (hidden as the program ships it, made visible here), the lines typed
// into the focused editor, and the stored package read back. Every line is what
// its look-up found: a found item's price may be typed, a new code over a
// finished line prices the new item, a code nothing found is refused where it was
// typed; the cursor keeps the window's own rules (the current-cell rule, one
// row-growth switch for both tabs), and a save asks for a quantity not entered.
#include "EntryLineTable.h"
#include "BuilderRoad.h"
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/PackageLineGrid.h"
#include "charges/frmBuild_Package.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "shell/frmMain.h"
#include <QAction>
#include <QHash>
#include <QTest>

using namespace testsupport;
using EntryLineTable::Change;
using EntryLineTable::Leave;

class TestPackageBuilderRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void foundItemPriceIsTyped();
    void userMovesFollowTheCurrentCellRule();
    void invalidCodeWhereTheWindowSaysIt();
    void oneRowGrowthSwitchForBothTabs();
    void saveAsksForAQuantityNotEntered();
    void newCodeOverALoadedLinePricesTheNewItem();
    void escapeDropsWhatWasTyped();
    void addTabLines_data();
    void addTabLines();
    void editTabLines_data();
    void editTabLines();

private:
    // Opens the builder as a user does and works it with `act`, which closes it.
    void inBuilder(const std::function<void(frmBuild_Package*)>& act);
    QStringList stored(const QString& code);
    // A copy of the demo's HMO package (HM HD01, KU SP110, KM MD220) under `code`.
    void copyHmoPackage(const QString& code);
    void linesRow(bool editTab);

    std::unique_ptr<DemoRun> m_run;
    int m_row = 0;
};

namespace {

void clickCell(ui::FlexGrid* grid, int row, int col)
{
    clickAt(grid, grid->CellRect(row, col, true).center());
}

} // namespace

void TestPackageBuilderRoad::initTestCase()
{
    m_run = std::make_unique<DemoRun>();
    QVERIFY(m_run->main);
}

void TestPackageBuilderRoad::cleanupTestCase() { m_run.reset(); }

void TestPackageBuilderRoad::inBuilder(const std::function<void(frmBuild_Package*)>& act)
{
    QVERIFY(!m_run->main->mnuBuildPack->isVisible());
    openBuilderByMenu(*m_run, act);
}

QStringList TestPackageBuilderRoad::stored(const QString& code) { return storedPackage(*m_run, code); }

void TestPackageBuilderRoad::copyHmoPackage(const QString& code) { copyHmoPackageAs(*m_run, code); }

// A package cheaper than its contents: the price of each item found is typed.
void TestPackageBuilderRoad::foundItemPriceIsTyped()
{
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        typeKeys(QStringLiteral("P1<Enter>CHEAP<Enter>HM<Enter>HD01<Enter>"));
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(w->grdTable->Col(), 4);
        QCOMPARE(w->txtEntry->text(), QStringLiteral("3500.00"));
        typeKeys(QStringLiteral("3000<Enter><Enter>TQ<Enter>TQ01<Enter>450<Enter><Enter>"));
        QCOMPARE(builderCells(w->grdTable, 1), (QStringList{ "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", "3000.00", "1",
                                                      "3000.00" }));
        QCOMPARE(w->txtPackageAmount->text(), QStringLiteral("3450.00"));
        msgs.expect(QStringLiteral("Package Successfully Saved"));
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(msgs.allConsumed());
        closeBuilder(msgs);
    });
    QCOMPARE(stored("P1"), (QStringList{ "CHEAP|1|3450.00|HM|HD01|1|3000.00", "CHEAP|1|3450.00|TQ|TQ01|1|450.00" }));
}

// A click on a code, price or amount lands on the line's department; one on
// an empty cell too; one on a quantity stays there.
void TestPackageBuilderRoad::userMovesFollowTheCurrentCellRule()
{
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        typeKeys(QStringLiteral("C1<Enter>CELLS<Enter>HM<Enter>HD01<Enter><Enter>2<Enter>"));
        QCOMPARE(w->grdTable->Row(), 2);
        ui::FlexGrid* g = w->grdTable;
        for (int col : { 2, 4, 6 }) {
            clickCell(g, 1, col);
            QCOMPARE(g->Row(), 1);
            QCOMPARE(g->Col(), 1);
            QCOMPARE(keyTarget(), w->txtEntry);
            QCOMPARE(w->txtEntry->text(), QStringLiteral("HM"));
        }
        clickCell(g, 1, 5);
        QCOMPARE(g->Col(), 5);
        QCOMPARE(w->txtEntry->text(), QStringLiteral("2"));
        clickCell(g, 4, 5);
        QCOMPARE(g->Row(), 4);
        QCOMPARE(g->Col(), 1);
        QCOMPARE(keyTarget(), w->txtEntry);
        QVERIFY(msgs.seen().isEmpty());
        closeBuilder(msgs);
    });
}

// "Invalid Code" on the add tab for an item nothing found, never after "Exam
// already selected." (one refusal, one box); on the edit tab only for a
// doctor, an item code being refused in the look-up's own words. Each names
// its line.
void TestPackageBuilderRoad::invalidCodeWhereTheWindowSaysIt()
{
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        msgs.expect(QStringLiteral("Line 1: Invalid Code"));
        typeKeys(QStringLiteral("I1<Enter>CODES<Enter>HM<Enter>ZZZ<Enter>"));
        QCOMPARE(msgs.texts(), QStringList{ QStringLiteral("Line 1: Invalid Code") });
        QCOMPARE(w->grdTable->Col(), 2);
        QCOMPARE(w->txtEntry->text(), QStringLiteral("ZZZ"));
        msgs.expect(QStringLiteral("Line 2: Exam already selected."));
        typeKeys(QStringLiteral("<Back><Back><Back>HD01<Enter><Enter><Enter>HM<Enter>HD01<Enter>"));
        QVERIFY(msgs.allConsumed());
        QCOMPARE(msgs.texts(), (QStringList{ QStringLiteral("Line 1: Invalid Code"),
                                             QStringLiteral("Line 2: Exam already selected.") }));
        QCOMPARE(w->grdTable->Row(), 2);
        QCOMPARE(w->grdTable->Col(), 2);

        loadOnEditTab(w, QStringLiteral("PKG-H"));
        msgs.expect(QStringLiteral("Nothing was found for \"ZZZ\"."));
        typeKeys(QStringLiteral("<Down><Down><Down>HM<Enter>ZZZ<Enter>"));
        QVERIFY(msgs.allConsumed());
        QCOMPARE(msgs.seen().size(), 3);
        QCOMPARE(w->mshFgEditPackage->Row(), 4);
        QCOMPARE(w->mshFgEditPackage->Col(), 2);
        msgs.expect(QStringLiteral("Line 4: Exam already selected."));
        typeKeys(QStringLiteral("<Back><Back><Back>HD01<Enter>"));
        QVERIFY(msgs.allConsumed());
        QCOMPARE(msgs.seen().size(), 4);
        clickCell(w->mshFgEditPackage, 4, 1);
        QCOMPARE(keyTarget(), w->txtEdit);
        msgs.expect(QStringLiteral("Line 4: Invalid Code"));
        typeKeys(QStringLiteral("MD<Enter>ZZZ<Enter>"));
        QVERIFY(msgs.allConsumed());
        QCOMPARE(msgs.seen().size(), 5);
        // The code refused stays typed: Escape drops it before Exit, which
        // would take it first and be refused.
        typeKeys(QStringLiteral("<Esc>"));
        closeBuilder(msgs);
    });
}

// The first wrap past the last row of either grid stays; the next, on the
// other tab, appends a row.
void TestPackageBuilderRoad::oneRowGrowthSwitchForBothTabs()
{
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        typeKeys(QStringLiteral("M1<Enter>ROWS<Enter>"));
        for (int i = 0; i < 8; ++i)
            typeKeys(QStringLiteral("SM<Enter>100<Enter>"));
        QCOMPARE(w->grdTable->Rows(), 9);
        QCOMPARE(w->grdTable->Row(), 8);
        QCOMPARE(w->grdTable->Col(), 6);
        QCOMPARE(w->txtPackageAmount->text(), QStringLiteral("800.00"));

        loadOnEditTab(w, QStringLiteral("PKG-H"));
        QCOMPARE(w->mshFgEditPackage->Rows(), 5);
        typeKeys(QStringLiteral("<Down><Down><Down>SM<Enter>100<Enter>"));
        QCOMPARE(w->mshFgEditPackage->Rows(), 6);
        QCOMPARE(w->mshFgEditPackage->Row(), 5);
        QCOMPARE(w->mshFgEditPackage->Col(), 1);
        QVERIFY(msgs.seen().isEmpty());
        closeBuilder(msgs);
    });
}

// The quantity's editor left as it opened ("1", not entered): the save asks
// for it; entered, the line is saved.
void TestPackageBuilderRoad::saveAsksForAQuantityNotEntered()
{
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        typeKeys(QStringLiteral("Q1<Enter>QTY<Enter>HM<Enter>HD01<Enter><Enter>"));
        QCOMPARE(w->grdTable->Col(), 5);
        QCOMPARE(w->txtEntry->text(), QStringLiteral("1"));
        QVERIFY(w->grdTable->TextMatrix(1, 6).isEmpty());
        msgs.expect(QStringLiteral("Please enter the quantity for the exam HEMODIALYSIS TREATMENT, 4 HOURS."));
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(msgs.allConsumed());
        QCOMPARE(msgs.seen().size(), 1);
        QCOMPARE(msgs.seen().first().title, QStringLiteral("Assessment"));
        QVERIFY(stored("Q1").isEmpty());
        QCOMPARE(keyTarget(), w->txtEntry);
        typeKeys(QStringLiteral("<Enter>"));
        QCOMPARE(w->txtPackageAmount->text(), QStringLiteral("3500.00"));
        msgs.expect(QStringLiteral("Package Successfully Saved"));
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(msgs.allConsumed());
        closeBuilder(msgs);
    });
    QCOMPARE(stored("Q1"), QStringList{ "QTY|1|3500.00|HM|HD01|1|3500.00" });
}

// "HD01 2 x 3,500 = 7,000" on the edit tab changed to HD02 (4,500): the line
// is HD02's, 2 x 4,500.
void TestPackageBuilderRoad::newCodeOverALoadedLinePricesTheNewItem()
{
    copyHmoPackage(QStringLiteral("N1"));
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        loadOnEditTab(w, QStringLiteral("N1"));
        typeKeys(QStringLiteral("<Enter><Enter><Enter>2<Enter>"));
        ui::FlexGrid* g = w->mshFgEditPackage;
        QCOMPARE(builderCells(g, 1), (QStringList{ "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", "3500.00", "2", "7000.00" }));
        QCOMPARE(g->Row(), 2);
        typeKeys(QStringLiteral("<Up><Enter>HD02<Enter>"));
        QCOMPARE(builderCells(g, 1), (QStringList{ "HD02", "HEMODIALYSIS, ACUTE / EMERGENCY", "4500.00", "2", "9000.00" }));
        QCOMPARE(w->txtEditPackAmount->text(), QStringLiteral("12000.00"));
        msgs.expect(QStringLiteral("Package Successfully Added"));
        typeKeys(QStringLiteral("<Alt+U>"));
        QVERIFY(msgs.allConsumed());
        closeBuilder(msgs);
    });
    QCOMPARE(stored("N1"), (QStringList{ "HMO DIALYSIS PACKAGE|1|12000.00|HM|HD02|2|9000.00",
                                         "HMO DIALYSIS PACKAGE|1|12000.00|KU|SP110|1|1800.00",
                                         "HMO DIALYSIS PACKAGE|1|12000.00|KM|MD220|1|1200.00" }));
}

// A code refused and then Escape: the cell shows its line again, and the
// line is saved as it stood.
void TestPackageBuilderRoad::escapeDropsWhatWasTyped()
{
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        typeKeys(QStringLiteral("X1<Enter>ESCAPE<Enter>HM<Enter>HD01<Enter><Enter>2<Enter><Up><Enter>"));
        QCOMPARE(w->grdTable->Col(), 2);
        msgs.expect(QStringLiteral("Line 1: Invalid Code"));
        typeKeys(QStringLiteral("ZZZ<Enter>"));
        QVERIFY(msgs.allConsumed());
        typeKeys(QStringLiteral("<Esc>"));
        QVERIFY(w->txtEntry->isHidden());
        QCOMPARE(builderCells(w->grdTable, 1), (QStringList{ "HD01", "HEMODIALYSIS TREATMENT, 4 HOURS", "3500.00", "2",
                                                      "7000.00" }));
        clickCell(w->grdTable, 1, 5);
        QCOMPARE(w->grdTable->Col(), 5);
        msgs.expect(QStringLiteral("Package Successfully Saved"));
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY(msgs.allConsumed());
        closeBuilder(msgs);
    });
    QCOMPARE(stored("X1"), QStringList{ "ESCAPE|1|7000.00|HM|HD01|2|7000.00" });
}

void TestPackageBuilderRoad::addTabLines_data() { EntryLineTable::addRows(EntryLineTable::Grid::BuilderAdd); }
void TestPackageBuilderRoad::addTabLines() { linesRow(false); }
void TestPackageBuilderRoad::editTabLines_data() { EntryLineTable::addRows(EntryLineTable::Grid::BuilderEdit); }
void TestPackageBuilderRoad::editTabLines() { linesRow(true); }

namespace {

using EntryLineTable::kErase;

QString line(const QString& dept, const QString& code, double quantity, double amount)
{
    return QStringLiteral("%1|%2|%3|%4").arg(dept, code).arg(quantity).arg(amount);
}

// The lines a builder grid shows: department|code|quantity|amount.
QStringList builderLines(ui::FlexGrid* g)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, 1).isEmpty())
            out << line(g->TextMatrix(r, 1), g->TextMatrix(r, 2), g->TextMatrix(r, 5).toDouble(),
                        g->TextMatrix(r, 6).toDouble());
    return out;
}

// The rows known to fail on today's engine: "add/row" or "edit/row", then why.
QString knownFault(bool editTab)
{
    static const QHash<QString, QString> faults = {
    };
    return faults.value((editTab ? QStringLiteral("edit/") : QStringLiteral("add/"))
                        + QString::fromLatin1(QTest::currentDataTag()));
}

} // namespace

// The add tab: "TQ TQ01" (500) typed on row 1, the change on row 2. The edit
// tab: a copy of the HMO package loaded (HM HD01 3,500, KU SP110 1,800, KM
// MD220 1,200, the package at 5,000), the change on its lines. Then the cell
// left, and the package saved: the lines and the package amount on the
// screen, the focus, and the stored rows agree; a refused change is refused
// where it was typed. A package amount stays until a line changes; a changed
// line makes it the lines' sum.
void TestPackageBuilderRoad::linesRow(bool editTab)
{
    QFETCH(int, leave);
    QFETCH(int, change);
    const auto what = Change(change);
    const QString code = QStringLiteral("%1%2").arg(editTab ? "E" : "A").arg(++m_row);
    if (editTab)
        copyHmoPackage(code);
    const QString pre = editTab ? QString() : code + QStringLiteral("<Enter>TABLE<Enter>TQ<Enter>TQ01<Enter><Enter><Enter>");
    const int row = editTab ? 1 : 2;
    const QString lineLabel = QStringLiteral("Line %1").arg(row);
    // The other lines, and the package amount when the change leaves the
    // lines as they stood.
    const QStringList others = editTab ? QStringList{ line("KU", "SP110", 1, 1800), line("KM", "MD220", 1, 1200) }
                                       : QStringList{ line("TQ", "TQ01", 1, 500) };
    EntryLineTable::Case c;
    // The changed line, and whether the package amount becomes the lines' sum.
    QString changed;
    bool summed = true;
    switch (what) {
    case Change::UnfoundCode:
        c.setup = pre + (editTab ? QStringLiteral("<Enter>") : QStringLiteral("HM<Enter>"));
        c.typed = kErase + QStringLiteral("ZZZ");
        c.refusal = editTab ? QStringLiteral("Nothing was found for \"ZZZ\".") : lineLabel + QStringLiteral(": Invalid Code");
        c.fix = kErase + QStringLiteral("HD02<Enter><Enter><Enter>");
        changed = line("HM", "HD02", 1, 4500);
        break;
    case Change::NewCodeOverFinished:
        c.setup = pre + (editTab ? QStringLiteral("<Enter>") : QStringLiteral("HM<Enter>HD01<Enter><Enter>2<Enter><Up><Enter>"));
        c.typed = kErase + QStringLiteral("HD02");
        changed = editTab ? line("HM", "HD02", 1, 4500) : line("HM", "HD02", 2, 9000);
        break;
    case Change::SameCodeAgain:
        // Over a typed price: the same item entered again keeps it.
        c.setup = pre + (editTab ? QStringLiteral("<Enter><Enter>") : QStringLiteral("HM<Enter>HD01<Enter>")) + kErase
            + QStringLiteral("3000<Enter><Enter><Up><Enter>");
        c.typed = kErase + QStringLiteral("HD01");
        changed = line("HM", "HD01", 1, 3000);
        break;
    case Change::UnchangedDepartment:
        if (editTab) {
            changed = line("HM", "HD01", 1, 3500);
            summed = false;
        } else {
            c.setup = pre + QStringLiteral("HM<Enter>HD01<Enter>") + kErase + QStringLiteral("3000<Enter><Enter><Up>");
            changed = line("HM", "HD01", 1, 3000);
        }
        break;
    case Change::UnchangedDepartmentOfMany:
        // The quantity stays: the department entered as it stands changes nothing.
        c.setup = pre + (editTab ? QStringLiteral("<Enter><Enter><Enter>") : QStringLiteral("HM<Enter>HD01<Enter><Enter>"))
            + kErase + QStringLiteral("3<Enter>");
        c.clickRow = row;
        c.clickCol = 1;
        changed = line("HM", "HD01", 3, 10500);
        break;
    case Change::PackageUnderPK:
        // A package holds no package: refused where it is typed.
        c.setup = pre + (editTab ? QStringLiteral("<Down><Down><Down>") : QString()) + QStringLiteral("PK<Enter>");
        c.typed = QStringLiteral("PKG-A");
        c.refusal = PackageLineGrid::PackageInPackageMessage;
        // The code dropped, the line's department typed anew, an item typed.
        c.fix = QStringLiteral("<Esc><Left><F2>") + kErase + QStringLiteral("HM<Enter>HD05<Enter><Enter><Enter>");
        changed = line("HM", "HD05", 1, 300);
        break;
    case Change::ErasedDepartment:
        // A package stores only its rows with a department: erasing one takes
        // the line out, and the package amount becomes the other lines' sum.
        c.setup = pre + (editTab ? QString() : QStringLiteral("HM<Enter>HD01<Enter><Enter><Enter><Up>"));
        c.typed = kErase;
        break;
    case Change::ErasedCode:
        c.setup = pre + (editTab ? QString() : QStringLiteral("HM<Enter>HD01<Enter><Enter><Enter><Up>"))
            + QStringLiteral("<Enter>");
        c.typed = kErase;
        // An empty code offers the department's items to pick; the add tab
        // says so first.
        c.refusal = editTab ? QString() : lineLabel + QStringLiteral(": Invalid Code");
        c.dialog = QStringLiteral("PickListDialog");
        c.fix = QStringLiteral("HD01<Enter>");
        changed = line("HM", "HD01", 1, 3500);
        summed = !editTab;
        break;
    case Change::ErasedPrice:
    case Change::TooLargePrice:
        c.setup = pre + (editTab ? QStringLiteral("<Enter><Enter>") : QStringLiteral("HM<Enter>HD01<Enter>"));
        c.typed = kErase + (what == Change::TooLargePrice ? QStringLiteral("99999999999999") : QString());
        c.refusal = what == Change::TooLargePrice ? QStringLiteral("too large") : QStringLiteral("price");
        c.fix = kErase + QStringLiteral("3000<Enter><Enter>");
        changed = line("HM", "HD01", 1, 3000);
        break;
    case Change::ErasedQuantity:
    case Change::TooLargeQuantity:
        c.setup = pre + (editTab ? QStringLiteral("<Enter><Enter><Enter>") : QStringLiteral("HM<Enter>HD01<Enter><Enter>"));
        c.typed = kErase + (what == Change::TooLargeQuantity ? QStringLiteral("99999999999") : QString());
        c.refusal = what == Change::TooLargeQuantity ? QStringLiteral("gives an amount too large")
                                                     : QStringLiteral("Input quantity.");
        c.fix = kErase + QStringLiteral("2<Enter>");
        changed = line("HM", "HD01", 2, 7000);
        break;
    case Change::FeeWithoutAmount:
        // On the edit tab, a line added under the loaded ones.
        c.setup = pre + (editTab ? QStringLiteral("<Down><Down><Down>") : QString()) + QStringLiteral("MD<Enter>2101<Enter>");
        c.typed = kErase;
        c.refusal = editTab ? QStringLiteral("Line 4") : lineLabel;
        c.owed = true;
        c.fix = QStringLiteral("1500<Enter><Enter>");
        // A fee line has no quantity: it shows and stores none.
        changed = line("MD", "2101", 0, 1500);
        break;
    case Change::LoadedLineChanged:
        // A medicine typed over the loaded one: looked up in stock, priced.
        c.setup = QStringLiteral("<Down><Down><Enter>");
        c.typed = kErase + QStringLiteral("MD210");
        c.lines = QStringList{ line("HM", "HD01", 1, 3500), line("KU", "SP110", 1, 1800), line("KM", "MD210", 1, 350) };
        c.total = 5650;
        break;
    default:
        QFAIL("the builder takes no such change");
    }
    if (what != Change::LoadedLineChanged) {
        c.lines = others;
        if (editTab && (what == Change::FeeWithoutAmount || what == Change::PackageUnderPK))
            c.lines << line("HM", "HD01", 1, 3500);
        if (!changed.isEmpty())
            c.lines << changed;
        double sum = 0;
        for (const QString& l : c.lines)
            sum += l.section(QLatin1Char('|'), 3).toDouble();
        c.total = summed ? sum : 5000;
    }
    const QString saved = editTab ? QStringLiteral("Package Successfully Added")
                                  : QStringLiteral("Package Successfully Saved");
    EntryLineTable::Findings found;
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        msgs.acceptAll();
        EntryLineTable::Window win;
        win.grid = editTab ? w->mshFgEditPackage : w->grdTable;
        win.editor = editTab ? w->txtEdit : w->txtEntry;
        win.total = editTab ? w->txtEditPackAmount : w->txtPackageAmount;
        win.save = editTab ? w->cmdEditPack[1] : w->cmdPackage[0];
        win.letter = editTab ? QStringLiteral("<Alt+U>") : QStringLiteral("<Alt+S>");
        win.otherLetter = QStringLiteral("<Alt+N>");
        win.otherControl = editTab ? w->txtEditPackName : w->txtPackagename;
        win.shown = [g = win.grid] { return builderLines(g); };
        win.totalText = [](double t) { return QString::number(t, 'f', 2); };
        win.clickTarget = [g = win.grid](int r, int col) {
            return r + 1 < g->Rows() ? QPoint(r + 1, 1) : QPoint(r, col == 1 ? 5 : 1);
        };
        if (editTab)
            loadOnEditTab(w, code);
        EntryLineTable::workRow(c, Leave(leave), win, msgs, saved, found);
        // Closed by its Exit key, agreeing to its question.
        MessageScript agree;
        agree.agreeToAll();
        if (keyTarget() == win.editor)
            typeKeys(QStringLiteral("<Esc>"));
        if (w->isVisible())
            typeKeys(QStringLiteral("<Alt+E>"));
    });
    if (found.isEmpty()) {
        QStringList storedLines;
        for (const QString& l : stored(code))
            storedLines << line(l.section(QLatin1Char('|'), 3, 3), l.section(QLatin1Char('|'), 4, 4),
                                l.section(QLatin1Char('|'), 5, 5).toDouble(), l.section(QLatin1Char('|'), 6, 6).toDouble());
        const QStringList all = stored(code);
        const double amount = all.isEmpty() ? -1 : all.first().section(QLatin1Char('|'), 2, 2).toDouble();
        QStringList expected = c.lines;
        expected.sort();
        storedLines.sort();
        if (storedLines != expected)
            found << QStringLiteral("stored %1, not %2").arg(storedLines.join(QStringLiteral(", ")),
                                                          expected.join(QStringLiteral(", ")));
        if (amount != c.total)
            found << QStringLiteral("stored the package at %1, not %2").arg(amount).arg(c.total);
    }
    ENTRY_TABLE_VERDICT(found, knownFault(editTab));
}

TARQUEL_ROAD_TEST_MAIN(TestPackageBuilderRoad)
#include "tst_packageBuilderRoad.moc"
