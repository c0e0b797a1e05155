// tarquel-test: on-screen
// The charge window's lines by keys from the program's own start-up, on the
// demo: every way a cell is left crossed with every change of a cell, and the
// faults the clerks met. Each line is what its look-up found: the screen's
// line and Grand Total, the stored charge lines and the patient's bill agree,
// and a line that cannot be charged is refused where it is typed.
#include "EntryLineTable.h"
#include "ChargeRoad.h"
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "platform/reports/ReportViewer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "shell/frmReportviewer.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QPushButton>
#include <QHash>
#include <QTest>
#include <memory>

using namespace testsupport;
using EntryLineTable::Change;
using EntryLineTable::Leave;

class TestChargeLinesRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void linesAgreeHoweverACellIsLeft_data();
    void linesAgreeHoweverACellIsLeft();
    void codeNothingFoundIsNeverCharged_data();
    void codeNothingFoundIsNeverCharged();
    void newCodeOverAFinishedLineIsPricedAnew_data();
    void newCodeOverAFinishedLineIsPricedAnew();
    void discountNeverMakesACredit();
    void packageIsChargedOnceWithItsContents();
    void totalFollowsAQuantityTakenByAMove_data();
    void totalFollowsAQuantityTakenByAMove();
    void anEntryRowStaysUnderAPackage_data();
    void anEntryRowStaysUnderAPackage();
    void cancelWaitsForAChosenLine();
    void reprintWaitsForAChosenLine();
    void aFigureOnAnEmptyLineSaysWhy();
    void rightStaysOnTheCellsShown();

private:
    std::unique_ptr<DemoRun> m_run;
    QString m_admission;
    frmCharge* w = nullptr;

    // The price of a service for the patient's class, as the look-up prices it.
    double rateOf(const QString& dept, const QString& code);
    // The lines the slip last saved: department|item|quantity|amount, and the
    // bill's lines of that slip: item|amount.
    QStringList stored();
    QStringList billed();
    int linesOnFile();
    // What the grid shows of its lines: department|item|quantity|amount.
    QStringList shown() const;
    void clickCell(int row, int col);
};

void TestChargeLinesRoad::initTestCase() { startOnFirstOpenPatient(m_run, m_admission); }

void TestChargeLinesRoad::cleanupTestCase() { m_run.reset(); }

// Every row starts on a fresh charge window, opened by keys from the
// workstation (the earlier one closed, its lines discarded).
void TestChargeLinesRoad::init() { openFreshChargeByKeys(w); }

double TestChargeLinesRoad::rateOf(const QString& dept, const QString& code)
{
    return chargeRateOf(*m_run, w, dept, code);
}

QStringList TestChargeLinesRoad::stored() { return storedChargeLines(*m_run, m_admission); }

QStringList TestChargeLinesRoad::billed() { return billedChargeLines(*m_run, m_admission); }

int TestChargeLinesRoad::linesOnFile()
{
    return m_run->scalar("SELECT COUNT(*) FROM Velmora..tbKidneyCharges WHERE IdNum = ?", { m_admission }).toInt();
}

QStringList TestChargeLinesRoad::shown() const { return shownChargeLines(w); }

void TestChargeLinesRoad::clickCell(int row, int col)
{
    ui::FlexGrid* g = w->mshflexEntry;
    const QRect cell = g->visualRect(g->model()->index(row - 1, col - 1));
    clickAt(g->viewport(), cell.center());
}

void TestChargeLinesRoad::linesAgreeHoweverACellIsLeft_data()
{
    EntryLineTable::addRows(EntryLineTable::Grid::Charge);
}

namespace {

using EntryLineTable::kErase;

QString line(const QString& dept, const QString& code, double quantity, double amount)
{
    return QStringLiteral("%1|%2|%3|%4").arg(dept, code).arg(quantity).arg(amount);
}

// The rows known to fail on today's engine: row name, then why.
const QHash<QString, QString>& knownFaults()
{
    static const QHash<QString, QString> faults = {};
    return faults;
}

} // namespace

// A change typed into a cell and left by each way there is. A change the line
// takes is priced, shown, totalled, stored and billed alike, and the focus
// shows where the next key lands; one it cannot take is refused there, said
// on the spot, and nothing is charged until it is typed right.
void TestChargeLinesRoad::linesAgreeHoweverACellIsLeft()
{
    QFETCH(int, leave);
    QFETCH(int, change);
    const Leave how = Leave(leave);
    MessageScript messages;
    messages.acceptAll();
    const QString slipBefore = Global::CurrentSlipNumber;
    const double hd01 = rateOf("HM", "HD01"), hd05 = rateOf("HM", "HD05"), tq01 = rateOf("TQ", "TQ01");
    // A fee: the doctor's code, its quantity 1 as it stands, the fee as the unit price.
    const QString fee = QStringLiteral("MD<Enter>2106<Enter><Enter>");
    EntryLineTable::Case c;
    switch (Change(change)) {
    case Change::UnfoundCode:
        c.setup = QStringLiteral("HM<Enter>");
        c.typed = QStringLiteral("ZZZ");
        c.refusal = QStringLiteral("Nothing was found for \"ZZZ\".");
        c.fix = kErase + QStringLiteral("HD05<Enter>");
        c.lines = QStringList{ line("HM", "HD05", 1, hd05) };
        c.total = hd05;
        break;
    case Change::NewCodeOverFinished:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>");
        c.clickRow = 1;
        c.clickCol = 2;
        c.typed = kErase + QStringLiteral("HD05");
        c.lines = QStringList{ line("HM", "HD05", 1, hd05) };
        c.total = hd05;
        break;
    case Change::SameCodeAgain:
        // Over a typed fee: the doctor entered again keeps it.
        c.setup = fee + kErase + QStringLiteral("1500<Enter>");
        c.clickRow = 1;
        c.clickCol = 2;
        c.typed = kErase + QStringLiteral("2106");
        c.lines = QStringList{ line("MD", "2106", 1, 1500) };
        c.total = 1500;
        break;
    case Change::UnchangedDepartment:
        c.setup = fee + kErase + QStringLiteral("1500<Enter>");
        c.clickRow = 1;
        c.clickCol = 1;
        c.lines = QStringList{ line("MD", "2106", 1, 1500) };
        c.total = 1500;
        break;
    case Change::UnchangedDepartmentOfMany:
        // The quantity stays: the department entered as it stands changes nothing.
        c.setup = QStringLiteral("HM<Enter>HD01<Enter>3<Enter><Enter>");
        c.clickRow = 1;
        c.clickCol = 1;
        c.lines = QStringList{ line("HM", "HD01", 3, 3 * hd01) };
        c.total = 3 * hd01;
        break;
    case Change::PackageUnderPK:
        c.setup = QStringLiteral("PK<Enter>");
        c.typed = QStringLiteral("PKG-A");
        c.lines = QStringList{ line("PK", "PKG-A", 1, 6500) };
        c.total = 6500;
        break;
    case Change::ErasedDepartment:
    case Change::ErasedCode:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>");
        c.clickRow = 1;
        c.clickCol = change == int(Change::ErasedDepartment) ? 1 : 2;
        c.typed = kErase;
        if (change == int(Change::ErasedDepartment)) {
            c.refusal = QStringLiteral("Line 1 has no department.");
        } else {
            // Return on an empty code offers the department's items to pick.
            c.refusal = QStringLiteral("Line 1 has no item: type its code and press Enter.");
            c.onReturn = true;
            c.returnDialog = QStringLiteral("PickListDialog");
        }
        c.fix = change == int(Change::ErasedDepartment) ? QStringLiteral("HM<Enter>") : QStringLiteral("HD01<Enter>");
        c.lines = QStringList{ line("HM", "HD01", 1, hd01) };
        c.total = hd01;
        break;
    case Change::ErasedPrice:
    case Change::TooLargePrice:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter>1<Enter>");
        c.typed = kErase + (change == int(Change::TooLargePrice) ? QStringLiteral("99999999999999") : QString());
        c.refusal = change == int(Change::TooLargePrice) ? QStringLiteral("too large") : QStringLiteral("price");
        c.fix = kErase + QStringLiteral("%1<Enter>").arg(hd01);
        c.lines = QStringList{ line("HM", "HD01", 1, hd01) };
        c.total = hd01;
        break;
    case Change::ErasedQuantity:
    case Change::TooLargeQuantity:
        c.setup = QStringLiteral("HM<Enter>HD01<Enter>");
        c.typed = kErase + (change == int(Change::TooLargeQuantity) ? QStringLiteral("9999999999") : QString());
        c.refusal = change == int(Change::TooLargeQuantity) ? QStringLiteral("gives an amount too large")
                                                            : QStringLiteral("Quantity should be greater than Zero!");
        c.fix = kErase + QStringLiteral("2<Enter>");
        c.lines = QStringList{ line("HM", "HD01", 2, 2 * hd01) };
        c.total = 2 * hd01;
        break;
    case Change::ErasedAmount:
    case Change::TooLargeAmount:
    case Change::DiscountAmount:
        c.setup = QStringLiteral("TQ<Enter>TQ01<Enter>1<Enter><Enter>SM<Enter>");
        if (change == int(Change::ErasedAmount)) {
            c.setup += QStringLiteral("500<Enter>");
            c.clickRow = 2;
            c.clickCol = 6;
        }
        c.typed = kErase
            + (change == int(Change::TooLargeAmount)   ? QStringLiteral("99999999999999")
                   : change == int(Change::DiscountAmount) ? QStringLiteral("5000")
                                                           : QString());
        c.refusal = change == int(Change::TooLargeAmount)   ? QStringLiteral("too large")
            : change == int(Change::DiscountAmount) ? QStringLiteral("Line 2: The discount of 5000.00 is larger than the charges of")
                                                    : QStringLiteral("Line 2");
        c.fix = kErase + QStringLiteral("500<Enter>");
        c.lines = QStringList{ line("SM", "", 1, 500), line("TQ", "TQ01", 1, tq01) };
        c.total = tq01 - 500;
        break;
    case Change::FeeWithoutAmount:
        c.setup = fee;
        c.typed = kErase;
        c.refusal = QStringLiteral("Line 1");
        c.fix = QStringLiteral("1500<Enter>");
        c.lines = QStringList{ line("MD", "2106", 1, 1500) };
        c.total = 1500;
        break;
    case Change::PackageQuantity:
        c.setup = QStringLiteral("PK<Enter>PKG-A<Enter>");
        c.typed = kErase + QStringLiteral("3");
        c.refusal = QStringLiteral("A package is charged once, with its contents: its quantity stays 1.");
        c.fix = kErase + QStringLiteral("1<Enter>");
        c.lines = QStringList{ line("PK", "PKG-A", 1, 6500) };
        c.total = 6500;
        break;
    case Change::LoadedLineChanged:
        QFAIL("the charge window loads no lines to change");
    }
    EntryLineTable::Window win;
    win.grid = w->mshflexEntry;
    win.editor = w->txtEntry;
    win.total = w->txtTotal;
    win.save = w->Command1[0];
    win.letter = QStringLiteral("<Alt+S>");
    win.otherLetter = QStringLiteral("<Alt+Q>");
    win.otherControl = w->txtDoctorID;
    win.shown = [this] { return shown(); };
    win.totalText = [](double t) { return QString::number(t, 'f', 2); };
    // A package taken lists its contents below it, where no click lands
    // (they take no typing): the click goes to its own quantity.
    const bool package = change == int(Change::PackageUnderPK);
    win.clickTarget = [g = w->mshflexEntry, package](int row, int col) {
        if (package)
            return QPoint(row, 4);
        return row + 1 < g->Rows() ? QPoint(row + 1, 1) : QPoint(row, col == 1 ? 2 : 1);
    };
    EntryLineTable::Findings found;
    EntryLineTable::workRow(c, how, win, messages, QString(), found);
    // Saved: what the screen showed is stored, and the bill holds each line
    // (a discount taken off).
    if (found.isEmpty()) {
        const QStringList lines = stored();
        QStringList expected = c.lines;
        expected.sort();
        if (Global::CurrentSlipNumber == slipBefore)
            found << QStringLiteral("nothing was saved");
        else if (lines != expected)
            found << QStringLiteral("stored %1, not %2").arg(lines.join(QStringLiteral(", ")),
                                                          expected.join(QStringLiteral(", ")));
        QStringList bill;
        for (const QString& l : expected)
            bill << QStringLiteral("%1|%2").arg(l.section(QLatin1Char('|'), 1, 1))
                        .arg((l.startsWith(QLatin1String("SM|")) ? -1 : 1) * l.section(QLatin1Char('|'), 3).toDouble());
        bill.sort();
        QStringList onBill = billed();
        onBill.sort();
        if (onBill != bill)
            found << QStringLiteral("billed %1, not %2").arg(onBill.join(QStringLiteral(", ")),
                                                          bill.join(QStringLiteral(", ")));
    }
    ENTRY_TABLE_VERDICT(found, knownFaults().value(QString::fromLatin1(QTest::currentDataTag())));
}

void TestChargeLinesRoad::codeNothingFoundIsNeverCharged_data()
{
    QTest::addColumn<QString>("keys");       // typed from the fresh entry
    QTest::addColumn<QString>("refusal");    // said where the code was typed
    QTest::newRow("a doctor nothing found, then a fee") << "MD<Enter>R<Enter>100<Enter>" << "Nothing was found for \"R\".";
    QTest::newRow("a service nothing found, then a quantity") << "HM<Enter>ZZZ<Enter>1<Enter>"
                                                              << "Nothing was found for \"ZZZ\".";
}

// A code no look-up found is never charged: refused where it is typed (the
// editor stays on it, what is typed next goes there), and the save names the
// line that has no item.
void TestChargeLinesRoad::codeNothingFoundIsNeverCharged()
{
    QFETCH(QString, keys);
    QFETCH(QString, refusal);
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    messages.acceptAll();
    const int before = linesOnFile();
    const QString onBill = "SELECT COUNT(*) FROM BILLING..tbBillDailyBill WHERE IdNum = ?";
    const int billBefore = m_run->scalar(onBill, { m_admission }).toInt();
    typeKeys(keys);
    QVERIFY2(messages.seen().size() >= 1 && messages.seen().first().text == refusal,
             qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), 2);
    QCOMPARE(g->TextMatrix(1, 6), QString());
    QCOMPARE(w->txtTotal->text(), QStringLiteral("0.00"));
    // Escape drops the code typed; the save names the line without an item.
    typeKeys(QStringLiteral("<Esc><Alt+S>"));
    QVERIFY2(messages.seen().last().text.startsWith(QStringLiteral("Line 1 has no item")),
             qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(linesOnFile(), before);
    QCOMPARE(m_run->scalar(onBill, { m_admission }).toInt(), billBefore);
}

// A price typed on a line with nothing entered yet is refused with words,
// never with an empty box, and the total stays the first line's.
void TestChargeLinesRoad::aFigureOnAnEmptyLineSaysWhy()
{
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    messages.acceptAll();
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>2<Enter>"));
    QCOMPARE(g->Col(), 5);
    const QString total = w->txtTotal->text();
    typeKeys(QStringLiteral("<Down>50000<Enter>"));
    QCOMPARE(g->Row(), 2);
    QVERIFY2(!messages.seen().isEmpty()
                 && messages.seen().last().text
                        == QStringLiteral("Line 2 has no item yet: type its department and code first."),
             qPrintable(messages.texts().join(QLatin1Char('|'))));
    QCOMPARE(g->TextMatrix(2, 6), QString());
    QCOMPARE(w->txtTotal->text(), total);
}

// Right along a line stops at its last cell shown: the stock location beside
// the amount is never shown, so the keys never go there unseen.
void TestChargeLinesRoad::rightStaysOnTheCellsShown()
{
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>"));
    QCOMPARE(g->Col(), 4);
    typeKeys(QStringLiteral("<Right><Right><Right>"));
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), 5);
    QCOMPARE(keyTarget(), w->txtEntry);
    QVERIFY(w->txtEntry->isVisible() && w->txtEntry->width() > 2);
    typeKeys(QStringLiteral("<End>"));
    QCOMPARE(g->Col(), 5);
    QVERIFY(messages.seen().isEmpty());
}

void TestChargeLinesRoad::newCodeOverAFinishedLineIsPricedAnew_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("a dialysis changed to catheter care") << "HM" << "HD01" << "HD05";
    QTest::newRow("one test changed to another") << "LB" << "21" << "24";
}

// A new code typed over a finished line prices the new item: the line shows
// its price and amount, and that is stored and billed.
void TestChargeLinesRoad::newCodeOverAFinishedLineIsPricedAnew()
{
    QFETCH(QString, dept);
    QFETCH(QString, first);
    QFETCH(QString, second);
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    typeKeys(dept + QStringLiteral("<Enter>") + first + QStringLiteral("<Enter>1<Enter><Enter>"));
    QCOMPARE(g->TextMatrix(1, 6).toDouble(), rateOf(dept, first));
    typeKeys(QStringLiteral("<Up><End>") + second + QStringLiteral("<Enter>"));
    const double price = rateOf(dept, second);
    QVERIFY(price != rateOf(dept, first));
    QCOMPARE(g->TextMatrix(1, 2), second);
    QCOMPARE(g->TextMatrix(1, 5).toDouble(), price);
    QCOMPARE(g->TextMatrix(1, 6).toDouble(), price);
    QCOMPARE(w->txtTotal->text(), QString::number(price, 'f', 2));
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(stored(), QStringList{ QStringLiteral("%1|%2|1|%3").arg(dept, second).arg(price) });
    QCOMPARE(billed(), QStringList{ QStringLiteral("%1|%2").arg(second).arg(price) });
}

// A discount never turns a slip into a credit: refused where typed and at the
// save; one within the slip is stored with quantity 1.
void TestChargeLinesRoad::discountNeverMakesACredit()
{
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    const double chair = rateOf("TQ", "TQ01");
    const int before = linesOnFile();
    typeKeys(QStringLiteral("TQ<Enter>TQ01<Enter>1<Enter><Enter>SM<Enter>"));
    const int col = g->Col();
    messages.expect(QStringLiteral("is larger than the charges of"));
    typeKeys(QStringLiteral("5000<Enter>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(g->Row(), 2);
    QCOMPARE(g->Col(), col);
    QCOMPARE(w->txtTotal->text(), QString::number(chair, 'f', 2));
    messages.expect(QStringLiteral("is larger than the charges of"));
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(linesOnFile(), before);
    typeKeys(QStringLiteral("500<Enter>"));
    QCOMPARE(w->txtTotal->text(), QString::number(chair - 500, 'f', 2));
    typeKeys(QStringLiteral("<Alt+S>"));
    QCOMPARE(messages.seen().size(), 2);
    QCOMPARE(stored(), (QStringList{ QStringLiteral("SM||1|500"), QStringLiteral("TQ|TQ01|1|%1").arg(chair) }));
}

// A package and its contents agree: its quantity stays 1 (refused where
// typed), and it is billed once at its amount with its contents posted once.
void TestChargeLinesRoad::packageIsChargedOnceWithItsContents()
{
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    typeKeys(QStringLiteral("PK<Enter>PKG-A<Enter>"));
    const QString once = QStringLiteral("A package is charged once, with its contents: its quantity stays 1.");
    messages.expect(once);
    typeKeys(QStringLiteral("3<Enter>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(g->Col(), 4);
    messages.expect(once);
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY(messages.allConsumed());
    QCOMPARE(g->Col(), 4);
    typeKeys(QStringLiteral("1<Enter><Alt+S>"));
    QCOMPARE(messages.seen().size(), 2);
    QCOMPARE(stored(), QStringList{ QStringLiteral("PK|PKG-A|1|6500") });
    QCOMPARE(billed(), QStringList{ QStringLiteral("PKG-A|6500") });
    QCOMPARE(m_run->rows("SELECT ItemID, CAST(SUM(Quantity) AS INT) FROM INVENTORY..tq_StockCardMovement WHERE "
                         "Refnum = ? AND PackageID = 'PKG-A' GROUP BY ItemID ORDER BY ItemID",
                         { Global::CurrentSlipNumber }),
             (QStringList{ "MD210|1", "SP110|1", "SP120|1", "SP130|2" }));
}

void TestChargeLinesRoad::totalFollowsAQuantityTakenByAMove_data()
{
    QTest::addColumn<QString>("move");
    QTest::newRow("Up") << "<Up>";
    QTest::newRow("Down") << "<Down>";
    QTest::newRow("a click") << "click";
}

// The Grand Total follows a quantity however it is taken.
void TestChargeLinesRoad::totalFollowsAQuantityTakenByAMove()
{
    QFETCH(QString, move);
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    const double dialysis = rateOf("HM", "HD01");
    const double care = rateOf("HM", "HD05");
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>2<Enter><Enter>HM<Enter>HD05<Enter>25"));
    QCOMPARE(g->Row(), 2);
    QCOMPARE(g->Col(), 4);
    if (move == QLatin1String("click"))
        clickCell(1, 1);
    else
        typeKeys(move);
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(g->TextMatrix(2, 6).toDouble(), 25 * care);
    QCOMPARE(w->txtTotal->text(), QString::number(2 * dialysis + 25 * care, 'f', 2));
}

void TestChargeLinesRoad::anEntryRowStaysUnderAPackage_data()
{
    QTest::addColumn<QString>("removal");
    QTest::newRow("F3") << "<F3>";
    QTest::newRow("Ignore") << "<Alt+I>";
}

// F3 or Ignore on the empty entry row under a package typed by its code
// leaves an entry row to type the next line into.
void TestChargeLinesRoad::anEntryRowStaysUnderAPackage()
{
    QFETCH(QString, removal);
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    messages.expect(QStringLiteral("You have selected HEMODIALYSIS PACKAGE A"));
    typeKeys(QStringLiteral("PKG-A<Enter>"));
    QVERIFY(messages.allConsumed());
    const int rows = g->Rows();
    QCOMPARE(g->Row(), rows - 1);
    typeKeys(removal);
    QCOMPARE(g->Rows(), rows);
    QCOMPARE(g->Row(), rows - 1);
    QCOMPARE(g->Col(), 1);
    QCOMPARE(keyTarget(), w->txtEntry);
    typeKeys(QStringLiteral("HM<Enter>HD05<Enter>1<Enter><Enter><Alt+S>"));
    QVERIFY2(messages.seen().size() == 1, qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(stored(), (QStringList{ QStringLiteral("HM|HD05|1|%1").arg(rateOf("HM", "HD05")),
                                     QStringLiteral("PK|PKG-A|1|6500") }));
}

// Cancelling waits for a line the clerk chose: the list just read, "Cancel
// Charges" clicked asks for one and cancels nothing.
void TestChargeLinesRoad::cancelWaitsForAChosenLine()
{
    MessageScript messages;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter><Alt+S>"));
    const QString slip = Global::CurrentSlipNumber;
    typeKeys(QStringLiteral("<Alt+L>"));
    QVERIFY(w->mshflexList->Rows() > 1);
    messages.expect(QStringLiteral("Choose the charge to cancel in the list first"));
    clickAt(w->cmdOption[1], w->cmdOption[1]->rect().center());
    QVERIFY(messages.allConsumed());
    QCOMPARE(keyTarget(), w->mshflexList);
    QCOMPARE(m_run->rows("SELECT TransType, ItemID FROM Velmora..tbKidneyCharges WHERE RefNum = ?", { slip }),
             QStringList{ "D|HD01" });
}

// Re-print waits for a line the clerk chose, as a cancel does: with the list
// just read by Alt+L, and again after a cancel has read it anew, Alt+N asks for
// a line and prints nothing; a line chosen by keys has its own slip printed.
void TestChargeLinesRoad::reprintWaitsForAChosenLine()
{
    MessageScript messages;
    ModalScript modal;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter><Alt+S>"));
    const QString first = Global::CurrentSlipNumber;
    typeKeys(QStringLiteral("HM<Enter>HD05<Enter>1<Enter><Enter><Alt+S>"));
    const QString second = Global::CurrentSlipNumber;
    QVERIFY(first != second);
    ui::FlexGrid* list = w->mshflexList;
    // The list's line of `item` on `slip`, made current by the arrow keys.
    const auto chooseByKeys = [&](const QString& item, const QString& slip) {
        if (!tabTo(list))
            return false;
        typeKeys(QStringLiteral("<Ctrl+Home>"));
        while (!(list->TextMatrix(list->Row(), 2) == item && list->TextMatrix(list->Row(), 6) == slip)
               && list->Row() < list->Rows() - 1)
            typeKeys(QStringLiteral("<Down>"));
        return list->TextMatrix(list->Row(), 2) == item && list->TextMatrix(list->Row(), 6) == slip;
    };
    const QString notChosen = QStringLiteral("Choose a charge of the slip to re-print in the list first");

    typeKeys(QStringLiteral("<Alt+L>"));
    QVERIFY(list->Rows() > 2);
    messages.expect(notChosen);
    typeKeys(QStringLiteral("<Alt+N>"));
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(modal.shown(), 0);
    QCOMPARE(keyTarget(), list);

    // the first slip's line cancelled: the list is read again
    QVERIFY(chooseByKeys(QStringLiteral("HD01"), first));
    messages.expect(QStringLiteral("Are you sure you want to Cancel this Charge?"), ui::vbYes);
    QVERIFY(pressByKeys(w->cmdOption[1]));
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    messages.expect(notChosen);
    typeKeys(QStringLiteral("<Alt+N>"));
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(modal.shown(), 0);

    // the second slip's line chosen: its slip is printed
    QVERIFY(chooseByKeys(QStringLiteral("HD05"), second));
    QString printed;
    modal.then([&](QDialog* d) {
        if (auto* v = qobject_cast<frmReportviewer*>(d))
            printed = v->windowTitle() + QLatin1Char('\n') + v->CRViewer1->text();
        return int(QDialog::Rejected);
    });
    typeKeys(QStringLiteral("<Alt+N>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(printed.contains(second) && !printed.contains(first), qPrintable(printed));
}

TARQUEL_ROAD_TEST_MAIN(TestChargeLinesRoad)
#include "tst_chargeLinesRoad.moc"
