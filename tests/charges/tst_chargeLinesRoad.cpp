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
    void leaveBy(Leave how, int clickRow, int clickCol);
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

void TestChargeLinesRoad::leaveBy(Leave how, int clickRow, int clickCol)
{
    switch (how) {
    case Leave::Return: typeKeys(QStringLiteral("<Enter>")); break;
    case Leave::Tab: typeKeys(QStringLiteral("<Tab>")); break;
    case Leave::Up: typeKeys(QStringLiteral("<Up>")); break;
    case Leave::Down: typeKeys(QStringLiteral("<Down>")); break;
    case Leave::Click: clickCell(clickRow, clickCol); break;
    case Leave::SaveAtOnce: typeKeys(QStringLiteral("<Alt+S>")); break;
    }
}

void TestChargeLinesRoad::linesAgreeHoweverACellIsLeft_data()
{
    // Every change applies to the charge grid: it takes discounts and packages.
    EntryLineTable::addRows([](Change) { return true; });
}

// A change typed into a cell and left by each way there is. A change the line
// takes is priced, shown, totalled, stored and billed alike; one it cannot
// take is refused there, said on the spot, and nothing is charged until it is
// typed right.
void TestChargeLinesRoad::linesAgreeHoweverACellIsLeft()
{
    QFETCH(int, leave);
    QFETCH(int, change);
    const Leave how = Leave(leave);
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    messages.acceptAll();
    const int before = linesOnFile();
    const QString slipBefore = Global::CurrentSlipNumber;
    // The refusal said where the line was typed, and what then makes it right.
    QString refusal;
    QString retyped;
    int row = 1;
    int col = 0;
    switch (Change(change)) {
    case Change::UnfoundCode:
        typeKeys(QStringLiteral("HM<Enter>ZZZ"));
        refusal = QStringLiteral("Nothing was found for \"ZZZ\".");
        retyped = QStringLiteral("HD05<Enter>");
        col = 2;
        break;
    case Change::NewCodeOverFinished:
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>"));
        QCOMPARE(g->Row(), 2);
        typeKeys(QStringLiteral("<Up><End>"));
        QCOMPARE(g->Col(), 2);
        typeKeys(QStringLiteral("HD05"));
        col = 2;
        break;
    case Change::ErasedCell:
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Back>"));
        refusal = QStringLiteral("Quantity should be greater than Zero!");
        retyped = QStringLiteral("2<Enter>");
        col = 4;
        break;
    case Change::TooLarge:
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter>9999999999"));
        refusal = QStringLiteral("gives an amount too large");
        retyped = QStringLiteral("2<Enter>");
        col = 4;
        break;
    case Change::DiscountOverSlip:
        typeKeys(QStringLiteral("TQ<Enter>TQ01<Enter>1<Enter><Enter>SM<Enter>"));
        row = 2;
        col = g->Col();
        typeKeys(QStringLiteral("5000"));
        refusal = QStringLiteral("Line 2: The discount of 5000.00 is larger than the charges of");
        retyped = QStringLiteral("500<Enter>");
        break;
    case Change::PackageQuantity:
        typeKeys(QStringLiteral("PK<Enter>PKG-A<Enter>"));
        QCOMPARE(g->Col(), 4);
        typeKeys(QStringLiteral("3"));
        refusal = QStringLiteral("A package is charged once, with its contents: its quantity stays 1.");
        retyped = QStringLiteral("1<Enter>");
        col = 4;
        break;
    }
    QCOMPARE(g->Row(), row);
    QCOMPARE(g->Col(), col);
    QCOMPARE(keyTarget(), w->txtEntry);
    // A click goes to the department of the line below.
    leaveBy(how, row + 1 < g->Rows() ? row + 1 : row, row + 1 < g->Rows() ? 1 : (col == 1 ? 2 : 1));
    // Tab takes the cell through its step as Return does, then leaves the
    // grid for the next control, which shows the focus.
    const bool savedWithTyped = how == Leave::SaveAtOnce;
    if (how == Leave::Tab && refusal.isEmpty()) {
        QVERIFY(keyTarget() != w->txtEntry && keyTarget()->hasFocus() && keyTarget()->isVisible());
        QCOMPARE(g->Row(), row);
        QCOMPARE(g->Col(), col);
    }

    if (!refusal.isEmpty()) {
        QVERIFY2(!messages.seen().isEmpty() && messages.seen().first().text.contains(refusal),
                 qPrintable(messages.texts().join(QLatin1Char('\n'))));
        // Said where it was typed: the editor stays on the cell, nothing charged.
        QCOMPARE(g->Row(), row);
        QCOMPARE(g->Col(), col);
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(linesOnFile(), before);
        QCOMPARE(Global::CurrentSlipNumber, slipBefore);
        // Typed right, the line is taken.
        const int said = int(messages.seen().size());
        typeKeys(retyped);
        QVERIFY2(messages.seen().size() == said, qPrintable(messages.texts().join(QLatin1Char('\n'))));
    } else {
        QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    }

    // What the screen shows is what is stored and billed, the Grand Total
    // their sum (a discount taken off).
    const QStringList screen = shown();
    double total = 0;
    for (const QString& l : screen)
        total += (l.startsWith(QLatin1String("SM|")) ? -1 : 1) * l.section(QLatin1Char('|'), 3).toDouble();
    if (!savedWithTyped || !refusal.isEmpty()) {
        QCOMPARE(w->txtTotal->text(), QString::number(total, 'f', 2));
        for (int r = 1; r < g->Rows(); ++r)
            if (!g->TextMatrix(r, 1).isEmpty() && g->TextMatrix(r, 1) != QLatin1String("SM") && !w->PackageContentRow(r))
                QCOMPARE(g->TextMatrix(r, 6).toDouble(), g->TextMatrix(r, 4).toDouble() * g->TextMatrix(r, 5).toDouble());
    }
    const bool savedAlready = savedWithTyped && refusal.isEmpty();
    if (!savedAlready) {
        const int said = int(messages.seen().size());
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY2(messages.seen().size() == said, qPrintable(messages.texts().join(QLatin1Char('\n'))));
    }
    QVERIFY(Global::CurrentSlipNumber != slipBefore);
    const QStringList lines = stored();
    if (!savedAlready)
        QCOMPARE(lines, screen);
    QStringList bill;
    for (const QString& l : lines)
        bill << QStringLiteral("%1|%2").arg(l.section(QLatin1Char('|'), 1, 1))
                    .arg((l.startsWith(QLatin1String("SM|")) ? -1 : 1) * l.section(QLatin1Char('|'), 3).toDouble());
    bill.sort();
    QStringList onBill = billed();
    onBill.sort();
    QCOMPARE(onBill, bill);
    // The changed line as the look-up prices it.
    switch (Change(change)) {
    case Change::UnfoundCode:
    case Change::NewCodeOverFinished:
        QCOMPARE(lines, QStringList{ QStringLiteral("HM|HD05|1|%1").arg(rateOf("HM", "HD05")) });
        break;
    case Change::ErasedCell:
    case Change::TooLarge:
        QCOMPARE(lines, QStringList{ QStringLiteral("HM|HD01|2|%1").arg(2 * rateOf("HM", "HD01")) });
        break;
    case Change::DiscountOverSlip:
        QCOMPARE(lines, (QStringList{ QStringLiteral("SM||1|500"),
                                      QStringLiteral("TQ|TQ01|1|%1").arg(rateOf("TQ", "TQ01")) }));
        break;
    case Change::PackageQuantity:
        QCOMPARE(lines, QStringList{ QStringLiteral("PK|PKG-A|1|6500") });
        break;
    }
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
