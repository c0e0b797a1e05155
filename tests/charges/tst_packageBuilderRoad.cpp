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
#include "charges/frmBuild_Package.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "shell/frmMain.h"
#include <QAction>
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

// "Invalid Code" on the add tab for an item nothing found and after "Exam
// already selected."; on the edit tab only for a doctor, an item code being
// refused in the look-up's own words.
void TestPackageBuilderRoad::invalidCodeWhereTheWindowSaysIt()
{
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        msgs.expect(QStringLiteral("Invalid Code"));
        typeKeys(QStringLiteral("I1<Enter>CODES<Enter>HM<Enter>ZZZ<Enter>"));
        QCOMPARE(msgs.texts(), QStringList{ QStringLiteral("Invalid Code") });
        QCOMPARE(w->grdTable->Col(), 2);
        QCOMPARE(w->txtEntry->text(), QStringLiteral("ZZZ"));
        msgs.expect(QStringLiteral("Exam already selected.")).expect(QStringLiteral("Invalid Code"));
        typeKeys(QStringLiteral("<Back><Back><Back>HD01<Enter><Enter><Enter>HM<Enter>HD01<Enter>"));
        QVERIFY(msgs.allConsumed());
        QCOMPARE(msgs.seen().size(), 3);
        QCOMPARE(w->grdTable->Row(), 2);
        QCOMPARE(w->grdTable->Col(), 2);

        loadOnEditTab(w, QStringLiteral("PKG-H"));
        msgs.expect(QStringLiteral("Nothing was found for \"ZZZ\"."));
        typeKeys(QStringLiteral("<Down><Down><Down>HM<Enter>ZZZ<Enter>"));
        QVERIFY(msgs.allConsumed());
        QCOMPARE(msgs.seen().size(), 4);
        QCOMPARE(w->mshFgEditPackage->Row(), 4);
        QCOMPARE(w->mshFgEditPackage->Col(), 2);
        msgs.expect(QStringLiteral("Exam already selected."));
        typeKeys(QStringLiteral("<Back><Back><Back>HD01<Enter>"));
        QVERIFY(msgs.allConsumed());
        QCOMPARE(msgs.seen().size(), 5);
        clickCell(w->mshFgEditPackage, 4, 1);
        QCOMPARE(keyTarget(), w->txtEdit);
        msgs.expect(QStringLiteral("Invalid Code"));
        typeKeys(QStringLiteral("MD<Enter>ZZZ<Enter>"));
        QVERIFY(msgs.allConsumed());
        QCOMPARE(msgs.seen().size(), 6);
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
        msgs.expect(QStringLiteral("Invalid Code"));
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

// A discount and a package are no lines of a package: the builder takes
// neither, so those changes do not apply.
static bool appliesToBuilder(Change c)
{
    return c != Change::DiscountOverSlip && c != Change::PackageQuantity;
}

void TestPackageBuilderRoad::addTabLines_data() { EntryLineTable::addRows(appliesToBuilder); }
void TestPackageBuilderRoad::addTabLines() { linesRow(false); }
void TestPackageBuilderRoad::editTabLines_data() { EntryLineTable::addRows(appliesToBuilder); }
void TestPackageBuilderRoad::editTabLines() { linesRow(true); }

// The add tab: "TQ TQ01" (500) and "HM HD01" x 2 typed, the cursor back on the
// second line's code. The edit tab: the HMO package loaded, the cursor on its
// first line's code (HM HD01 x 1). Then the change, the cell left, and the
// package saved: the line and the total on the screen, and the stored rows,
// agree; a refused change is refused where it was typed, and by the save.
void TestPackageBuilderRoad::linesRow(bool editTab)
{
    QFETCH(int, leave);
    QFETCH(int, change);
    const auto how = Leave(leave);
    const auto what = Change(change);
    const QString code = QStringLiteral("%1%2").arg(editTab ? "E" : "A").arg(++m_row);
    if (editTab)
        copyHmoPackage(code);
    const QStringList before = stored(code);
    const QString saveKey = editTab ? QStringLiteral("<Alt+U>") : QStringLiteral("<Alt+S>");
    const QString saved = editTab ? QStringLiteral("Package Successfully Added")
                                  : QStringLiteral("Package Successfully Saved");
    const int row = editTab ? 1 : 2;
    const int quantity = editTab ? 1 : 2;
    QString refusal;
    switch (what) {
    case Change::UnfoundCode:
        refusal = editTab ? QStringLiteral("Nothing was found for \"ZZZ\".") : QStringLiteral("Invalid Code");
        break;
    case Change::ErasedCell:
        refusal = QStringLiteral("Input quantity.");
        break;
    case Change::TooLarge:
        refusal = QStringLiteral("gives an amount too large");
        break;
    default:
        break;
    }
    QString totalShown;
    inBuilder([&](frmBuild_Package* w) {
        MessageScript msgs;
        ui::FlexGrid* g = editTab ? w->mshFgEditPackage : w->grdTable;
        ui::TextBox* editor = editTab ? w->txtEdit : w->txtEntry;
        ui::TextBox* total = editTab ? w->txtEditPackAmount : w->txtPackageAmount;
        if (editTab) {
            loadOnEditTab(w, code);
            typeKeys(QStringLiteral("<Enter>"));
        } else {
            typeKeys(code + QStringLiteral("<Enter>TABLE<Enter>TQ<Enter>TQ01<Enter><Enter><Enter>"
                                           "HM<Enter>HD01<Enter><Enter>2<Enter><Up><Enter>"));
        }
        QCOMPARE(g->Row(), row);
        QCOMPARE(g->Col(), 2);
        QCOMPARE(editor->text(), QStringLiteral("HD01"));
        QVERIFY(msgs.seen().isEmpty());

        int col = 2;
        QString typed;
        switch (what) {
        case Change::NewCodeOverFinished: typed = QStringLiteral("HD02"); break;
        case Change::UnfoundCode: typed = QStringLiteral("ZZZ"); break;
        case Change::ErasedCell: col = 5; break;
        case Change::TooLarge: col = 5; typed = QStringLiteral("99999999999"); break;
        default: break;
        }
        if (col == 5) {
            typeKeys(QStringLiteral("<Enter><Enter>"));
            QCOMPARE(g->Col(), 5);
            if (typed.isEmpty())
                typeKeys(QStringLiteral("<Back>"));
        }
        typeKeys(typed);
        if (!refusal.isEmpty())
            msgs.expect(refusal);
        else if (how == Leave::SaveAtOnce)
            msgs.expect(saved);
        switch (how) {
        case Leave::Return: typeKeys(QStringLiteral("<Enter>")); break;
        case Leave::Tab: typeKeys(QStringLiteral("<Tab>")); break;
        case Leave::Up: typeKeys(QStringLiteral("<Up>")); break;
        case Leave::Down: typeKeys(QStringLiteral("<Down>")); break;
        case Leave::Click: clickCell(g, row == 1 ? 2 : 1, 1); break;
        case Leave::SaveAtOnce: typeKeys(saveKey); break;
        }
        // said on the spot, before any save
        QVERIFY2(msgs.allConsumed(), qPrintable(msgs.texts().join('\n')));
        QCOMPARE(msgs.seen().size(), refusal.isEmpty() && how != Leave::SaveAtOnce ? 0 : 1);
        if (!refusal.isEmpty()) {
            // the editor stays on what was typed
            QCOMPARE(g->Row(), row);
            QCOMPARE(g->Col(), col);
            QCOMPARE(keyTarget(), editor);
            QCOMPARE(editor->text(), typed);
            if (how != Leave::SaveAtOnce) {
                msgs.expect(refusal);
                typeKeys(saveKey);
                QVERIFY(msgs.allConsumed());
            }
        } else if (how != Leave::SaveAtOnce) {
            const double amount = 4500.0 * quantity;
            QCOMPARE(builderCells(g, row), (QStringList{ "HD02", "HEMODIALYSIS, ACUTE / EMERGENCY", "4500.00",
                                                  QString::number(quantity), QString::number(amount, 'f', 2) }));
            QCOMPARE(total->text(), editTab ? QStringLiteral("7500.00") : QStringLiteral("9500.00"));
            msgs.expect(saved);
            typeKeys(saveKey);
            QVERIFY(msgs.allConsumed());
        }
        totalShown = total->text();
        closeBuilder(msgs);
    });
    if (!refusal.isEmpty()) {
        QCOMPARE(stored(code), before);
        return;
    }
    QCOMPARE(totalShown, editTab ? QStringLiteral("7500.00") : QStringLiteral("9500.00"));
    if (editTab)
        QCOMPARE(stored(code), (QStringList{ "HMO DIALYSIS PACKAGE|1|7500.00|HM|HD02|1|4500.00",
                                             "HMO DIALYSIS PACKAGE|1|7500.00|KU|SP110|1|1800.00",
                                             "HMO DIALYSIS PACKAGE|1|7500.00|KM|MD220|1|1200.00" }));
    else
        QCOMPARE(stored(code), (QStringList{ "TABLE|1|9500.00|TQ|TQ01|1|500.00", "TABLE|1|9500.00|HM|HD02|2|9000.00" }));
}

TARQUEL_ROAD_TEST_MAIN(TestPackageBuilderRoad)
#include "tst_packageBuilderRoad.moc"
