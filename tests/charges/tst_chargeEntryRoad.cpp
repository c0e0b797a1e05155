// tarquel-test: on-screen
// The charge window's entry grid as a nurse types into it, by keys from the
// program's own start-up: a price changed under the open editor, figures typed
// with thousands separators, that are no figures or that are beyond what the
// bill holds (refused in words, the largest one taken and shown whole), and
// Escape pressed more than once; the saved lines are read back.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QCheckBox>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace testsupport;

class TestChargeEntryRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void discountedPriceShowsInTheOpenEditor();
    void figuresAreRead_data();
    void figuresAreRead();
    void figuresThatAreNoneAreRefused_data();
    void figuresThatAreNoneAreRefused();
    void theLargestFigureIsTakenAndShownWhole();
    void escapesLeaveTheGridAtWork_data();
    void escapesLeaveTheGridAtWork();
    void savesTakeWhatTheEditorHolds_data();
    void savesTakeWhatTheEditorHolds();
    void movesTakeFiguresAsReturnDoes_data();
    void movesTakeFiguresAsReturnDoes();
};

namespace {

// The program on the demo, with the charge window opened by keys for the first
// current in-patient whose account is open.
struct ChargeRun {
    DemoRun run;
    QString admission = run.main ? firstOpenAdmission(run) : QString();
    frmCharge* w = admission.isEmpty() ? nullptr : open();

    frmCharge* open() const
    {
        frmFinal* f = openPatient(admission);
        if (!f || !f->PatientFound() || !pressByKeys(f->cmdNextPatient[WorkstationActions::PostCharges])
            || !ui::Forms::isLoaded<frmCharge>())
            return nullptr;
        return ui::Forms::get<frmCharge>();
    }
    // The lines of the slip last saved: department, item, quantity, amount.
    QStringList saved()
    {
        return run.rows("SELECT RevenueID, ItemID, Quantity, Amount FROM Velmora..tbKidneyCharges WHERE RefNum = ? "
                        "AND IdNum = ? ORDER BY RevenueID, ItemID",
                        { Global::CurrentSlipNumber, admission });
    }
    // How many charge lines the admission has on file.
    int linesOnFile() { return run.scalar("SELECT COUNT(*) FROM Velmora..tbKidneyCharges WHERE IdNum = ?", { admission }).toInt(); }
};

// Presses a save of the charge window as the nurse does: "<Alt+S>" and
// "<Alt+P>" by their letters, "click Save" and "click Print/Save" by the mouse.
void pressSave(frmCharge* w, const QString& how)
{
    if (how.startsWith(QLatin1String("click"))) {
        QPushButton* b = how.endsWith(QLatin1String("Print/Save")) ? w->Command1[5] : w->Command1[0];
        clickAt(b, b->rect().center());
    } else {
        typeKeys(how);
    }
}

// The pick list of a medicine typed by its letters: Return takes the top row.
ModalScript::Step takeTopRow()
{
    return typedInto<components::PickListDialog>([](components::PickListDialog*) { typeKeys(QStringLiteral("<Enter>")); });
}

} // namespace

void TestChargeEntryRoad::discountedPriceShowsInTheOpenEditor()
{
    ChargeRun c;
    QVERIFY(c.w);
    ModalScript modal;
    MessageScript messages;
    ui::FlexGrid* g = c.w->mshflexEntry;
    modal.then(takeTopRow());
    typeKeys(QStringLiteral("HY<Enter>md220<Enter>1<Enter>"));
    QVERIFY(modal.allConsumed());
    // The editor stands on the unit price the look-up proposed.
    QCOMPARE(g->Col(), 5);
    QCOMPARE(keyTarget(), c.w->txtEntry);
    QCOMPARE(c.w->txtEntry->text(), QStringLiteral("1200"));
    // The discounted price, by its letter: the amount and the open editor show it.
    typeKeys(QStringLiteral("<Alt+D>"));
    QVERIFY(c.w->chkDiscounted->isChecked());
    QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("1100"));
    QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("1100"));
    QCOMPARE(c.w->txtEntry->text(), QStringLiteral("1100"));
    // Back in the editor (a click on it where the box took the focus), Return
    // takes the discounted price.
    if (keyTarget() != c.w->txtEntry) {
        QTest::mouseClick(c.w->txtEntry, Qt::LeftButton);
        settle();
    }
    QCOMPARE(keyTarget(), c.w->txtEntry);
    QCOMPARE(c.w->txtEntry->text(), QStringLiteral("1100"));
    typeKeys(QStringLiteral("<Enter><Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(c.saved(), QStringList{ QStringLiteral("HY|MD220|1|1100") });
}

void TestChargeEntryRoad::figuresAreRead_data()
{
    QTest::addColumn<QString>("quantity");   // typed in Quantity, then Return
    QTest::addColumn<QString>("price");      // typed over the proposed unit price, then Return
    QTest::addColumn<QString>("stored");     // quantity|amount saved
    // the unit price of a dialysis is 3900 on the demo, and may only be raised
    QTest::newRow("thousands separated") << "2" << "4,500" << "2|9000";
    QTest::newRow("separated, with cents") << "1" << "4,250.50" << "1|4250.5";
    QTest::newRow("a separated quantity") << "1,000" << "" << "1000|3900000";
}

void TestChargeEntryRoad::figuresAreRead()
{
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, stored);
    ChargeRun c;
    QVERIFY(c.w);
    MessageScript messages;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>") + quantity + QStringLiteral("<Enter>") + price
             + QStringLiteral("<Enter><Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(c.saved(), QStringList{ QStringLiteral("HM|HD01|") + stored });
}

void TestChargeEntryRoad::figuresThatAreNoneAreRefused_data()
{
    QTest::addColumn<int>("col");          // 4 Quantity, 5 Unit Price
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");      // the key that would take it on
    QTest::addColumn<QString>("refusal");
    // Refused naming the line, in full words.
    const QString unread = QStringLiteral("Line 1: \"%1\" cannot be read as %2: type it in figures, such as 2, 1500 or "
                                          "1,500.50.");
    QTest::newRow("two points in the quantity, Return") << 4 << "1.5.2" << "<Enter>"
                                                        << unread.arg("1.5.2", "a quantity");
    QTest::newRow("two points in the quantity, Up") << 4 << "1.5.2" << "<Up>" << unread.arg("1.5.2", "a quantity");
    QTest::newRow("a comma out of place in the price") << 5 << "1,50" << "<Enter>" << unread.arg("1,50", "a unit price");
    QTest::newRow("a fraction for the price") << 5 << "1/2" << "<Enter>" << unread.arg("1/2", "a unit price");
    // Figures beyond what the bill holds, named with the largest figure taken.
    const QString largest = QStringLiteral(": the largest figure taken is 9999999999999.99.");
    const QString fifteenNines(15, QLatin1Char('9'));
    const QString twentyNines(20, QLatin1Char('9'));
    QTest::newRow("fifteen nines in the quantity")
        << 4 << fifteenNines << "<Enter>" << "Line 1: \"" + fifteenNines + "\" is too large for a quantity" + largest;
    QTest::newRow("twenty nines in the quantity, Down")
        << 4 << twentyNines << "<Down>" << "Line 1: \"" + twentyNines + "\" is too large for a quantity" + largest;
    QTest::newRow("twenty nines in the price")
        << 5 << twentyNines << "<Enter>" << "Line 1: \"" + twentyNines + "\" is too large for a unit price" + largest;
    QTest::newRow("a quantity whose amount is too large")
        << 4 << "9999999999" << "<Enter>"
        << "Line 1: The quantity 9999999999 at the unit price 3900 gives an amount too large" + largest;
}

void TestChargeEntryRoad::figuresThatAreNoneAreRefused()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QString, refusal);
    ChargeRun c;
    QVERIFY(c.w);
    MessageScript messages;
    ui::FlexGrid* g = c.w->mshflexEntry;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>"));
    if (col == 5)
        typeKeys(QStringLiteral("1<Enter>"));
    QCOMPARE(g->Col(), col);
    const QString before = g->TextMatrix(1, col);
    messages.expect(refusal);
    typeKeys(typed + key);
    QVERIFY(messages.allConsumed());
    QCOMPARE(messages.seen().value(0).title, QStringLiteral("Input Check"));
    // Refused where it was typed: the editor stays on it, selected for typing
    // over, and the cell keeps what it held.
    QCOMPARE(g->Row(), 1);
    QCOMPARE(g->Col(), col);
    QCOMPARE(keyTarget(), c.w->txtEntry);
    QCOMPARE(c.w->txtEntry->selectedText(), typed);
    QCOMPARE(g->TextMatrix(1, col), before);
    // No figure is shown in exponent form.
    const QRegularExpression exponent(QStringLiteral("\\d[Ee][+-]?\\d"));
    for (int cell = 1; cell <= 7; ++cell)
        QVERIFY2(!g->TextMatrix(1, cell).contains(exponent), qPrintable(g->TextMatrix(1, cell)));
    QVERIFY2(!c.w->txtTotal->text().contains(exponent), qPrintable(c.w->txtTotal->text()));
    // A figure typed over it goes on; the slip holds what was read.
    const QString retyped = col == 4 ? QStringLiteral("3") : QStringLiteral("4000");
    typeKeys(retyped + QStringLiteral("<Enter>"));
    if (col == 4)
        typeKeys(QStringLiteral("<Enter>"));
    const QString quantity = g->TextMatrix(1, 4);
    const QString amount = g->TextMatrix(1, 6);
    QCOMPARE(g->TextMatrix(1, col), retyped);
    typeKeys(QStringLiteral("<Alt+S>"));
    QCOMPARE(messages.seen().size(), 1);
    QCOMPARE(c.saved(), QStringList{ QStringLiteral("HM|HD01|%1|%2").arg(quantity, amount) });
}

void TestChargeEntryRoad::theLargestFigureIsTakenAndShownWhole()
{
    ChargeRun c;
    QVERIFY(c.w);
    MessageScript messages;
    ui::FlexGrid* g = c.w->mshflexEntry;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter>9,999,999,999,999.99<Enter>"));
    const QString largest = QStringLiteral("9999999999999.99");
    QCOMPARE(g->TextMatrix(1, 5), largest);
    QCOMPARE(g->TextMatrix(1, 6), largest);
    // The grand total shows every one of its figures, none cut at the left.
    QCOMPARE(c.w->txtTotal->text(), largest);
    QVERIFY2(c.w->txtTotal->fontMetrics().horizontalAdvance(largest) + 12 <= c.w->txtTotal->width(),
             qPrintable(QString::number(c.w->txtTotal->width())));
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(c.saved(), QStringList{ QStringLiteral("HM|HD01|1|") + largest });
}

void TestChargeEntryRoad::escapesLeaveTheGridAtWork_data()
{
    QTest::addColumn<int>("escapes");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
    QTest::newRow("three") << 3;
}

void TestChargeEntryRoad::escapesLeaveTheGridAtWork()
{
    QFETCH(int, escapes);
    ChargeRun c;
    QVERIFY(c.w);
    MessageScript messages;
    messages.acceptAll(ui::vbCancel);
    ui::FlexGrid* g = c.w->mshflexEntry;
    typeKeys(QStringLiteral("HM<Enter>HD05<Enter>2"));
    QCOMPARE(g->Col(), 4);
    for (int i = 0; i < escapes; ++i)
        typeKeys(QStringLiteral("<Esc>"));
    QVERIFY(c.w->isVisible());
    // The grid still has the keys: a figure opens the editor over the quantity
    // and goes into it, Return takes it.
    QVERIFY2(keyTarget() == g || keyTarget() == c.w->txtEntry,
             qPrintable(keyTarget() ? keyTarget()->objectName() : QStringLiteral("nothing")));
    typeKeys(QStringLiteral("2<Enter>"));
    QCOMPARE(g->TextMatrix(1, 4), QStringLiteral("2"));
    QCOMPARE(g->Col(), 5);
    // F2 after Escape opens the editor again.
    typeKeys(QStringLiteral("<Esc><F2>"));
    QCOMPARE(keyTarget(), c.w->txtEntry);
    typeKeys(QStringLiteral("<Enter>"));
    const QString amount = g->TextMatrix(1, 6);
    QVERIFY(!amount.isEmpty());
    typeKeys(QStringLiteral("<Alt+S>"));
    QCOMPARE(c.saved(), QStringList{ QStringLiteral("HM|HD05|2|") + amount });
}

void TestChargeEntryRoad::savesTakeWhatTheEditorHolds_data()
{
    QTest::addColumn<QString>("typed");      // from the quantity of a dialysis, its unit price 3900 on the demo
    QTest::addColumn<QString>("save");       // the save pressed without leaving the cell (pressSave)
    QTest::addColumn<QStringList>("refusals");
    QTest::addColumn<QString>("stored");     // quantity|amount saved; "" when nothing may be
    const QString twentyNines(20, QLatin1Char('9'));
    const QString largest = QStringLiteral(": the largest figure taken is 9999999999999.99.");
    const QString tooLarge = QStringLiteral("Line 1: \"%1\" is too large for a unit price").arg(twentyNines) + largest;
    QTest::newRow("a quantity, Save") << "3" << "<Alt+S>" << QStringList() << "3|11700";
    QTest::newRow("a quantity, Print/Save") << "3" << "<Alt+P>" << QStringList() << "3|11700";
    QTest::newRow("a quantity, Save clicked") << "3" << "click Save" << QStringList() << "3|11700";
    QTest::newRow("a unit price, Save") << "2<Enter>4500" << "<Alt+S>" << QStringList() << "2|9000";
    QTest::newRow("a unit price, Print/Save") << "2<Enter>4500" << "<Alt+P>" << QStringList() << "2|9000";
    QTest::newRow("a unit price, Print/Save clicked")
        << "2<Enter>4500" << "click Print/Save" << QStringList() << "2|9000";
    // Home from the unit price back to the quantity taken, retyped there.
    QTest::newRow("a quantity typed over the one taken, Save")
        << "2<Enter><Home>5" << "<Alt+S>" << QStringList() << "5|19500";
    QTest::newRow("a quantity of nought") << "0" << "<Alt+S>"
                                          << QStringList{ "Line 1: Quantity should be greater than Zero!" } << "";
    QTest::newRow("a quantity whose amount is too large")
        << "9999999999" << "<Alt+P>" << QStringList{ "Line 1: The quantity 9999999999 at the unit price 3900 gives an amount too large" + largest }
        << "";
    QTest::newRow("a unit price too large") << "1<Enter>" + twentyNines << "<Alt+S>" << QStringList{ tooLarge } << "";
    QTest::newRow("a unit price refused as too large, then Save")
        << "1<Enter>" + twentyNines + "<Enter>" << "<Alt+S>" << QStringList{ tooLarge, tooLarge } << "";
    QTest::newRow("a unit price refused as too large, then Print/Save clicked")
        << "1<Enter>" + twentyNines + "<Enter>" << "click Print/Save" << QStringList{ tooLarge, tooLarge } << "";
    QTest::newRow("a lowered unit price") << "1<Enter>3000" << "<Alt+S>"
                                          << QStringList{ "Line 1: the unit price should not be below the list price of" } << "";
    QTest::newRow("a unit price erased") << "1<Enter><Back>" << "<Alt+P>"
                                         << QStringList{ "Line 1: the unit price should be greater than zero!" } << "";
    // Home three times from the unit price back to the department.
    QTest::newRow("a department that is none") << "2<Enter><Home><Home><Home>ZZ" << "<Alt+S>"
                                                << QStringList{ "Department Code Not Exist!!!" } << "";
    QTest::newRow("a department erased") << "2<Enter><Home><Home><Home><Back>" << "<Alt+S>"
                                         << QStringList{ "Line 1 has no department." } << "";
}

// Save and Print/Save pressed while the cell editor still holds what was typed:
// the quantity or unit price is taken as Return takes it (the amount follows),
// and what Return refuses is refused, named, and nothing is saved or printed.
void TestChargeEntryRoad::savesTakeWhatTheEditorHolds()
{
    QFETCH(QString, typed);
    QFETCH(QString, save);
    QFETCH(QStringList, refusals);
    QFETCH(QString, stored);
    ChargeRun c;
    QVERIFY(c.w);
    ModalScript modal;
    MessageScript messages;
    for (const QString& r : refusals)
        messages.expect(r);
    ui::FlexGrid* g = c.w->mshflexEntry;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>"));
    QCOMPARE(g->Col(), 4);
    typeKeys(typed);
    QCOMPARE(keyTarget(), c.w->txtEntry);
    const int before = c.linesOnFile();
    const QString slipBefore = Global::CurrentSlipNumber;
    const bool print = save.endsWith(QLatin1String("Print/Save")) || save == QLatin1String("<Alt+P>");
    QString printed;
    if (print && !stored.isEmpty())
        modal.then(viewedReport(&printed));
    pressSave(c.w, save);
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed() && messages.seen().size() == refusals.size(),
             qPrintable(messages.texts().join(QLatin1Char('\n'))));
    if (stored.isEmpty()) {
        QCOMPARE(c.linesOnFile(), before);
        QCOMPARE(Global::CurrentSlipNumber, slipBefore);
        // The window keeps the line and the editor stays on the cell.
        QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("HD01"));
        QCOMPARE(keyTarget(), c.w->txtEntry);
        return;
    }
    QCOMPARE(c.saved(), QStringList{ QStringLiteral("HM|HD01|") + stored });
    if (print) {
        const QString amount = QLocale(QLocale::English).toString(stored.section(QLatin1Char('|'), 1).toDouble(), 'f', 2);
        QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("TOTAL\\s+") + QRegularExpression::escape(amount))),
                 qPrintable(printed));
    }
}

void TestChargeEntryRoad::movesTakeFiguresAsReturnDoes_data()
{
    QTest::addColumn<QString>("typed");      // from the quantity of a dialysis, its unit price 3900 on the demo
    QTest::addColumn<QString>("refusal");    // "" when none
    QTest::addColumn<QString>("stored");     // quantity|amount saved; "" when refused
    // A quantity taken appends the second line.
    QTest::newRow("a unit price, Down") << "2<Enter>4500<Down>" << "" << "2|9000";
    QTest::newRow("a unit price, Up on the first line") << "2<Enter>4500<Up>" << "" << "2|9000";
    // Return on the unit price goes on at the second line; Up and End twice
    // come back to the first line's quantity.
    QTest::newRow("a quantity, Down") << "2<Enter><Enter><Up><End><End>5<Down>" << "" << "5|19500";
    QTest::newRow("a lowered unit price, Down")
        << "2<Enter>3000<Down>" << "Line 1: the unit price should not be below the list price of" << "";
    QTest::newRow("a unit price too large, Up")
        << "2<Enter>" + QString(20, QLatin1Char('9')) + "<Up>"
        << "Line 1: \"" + QString(20, QLatin1Char('9')) + "\" is too large for a unit price: the largest figure "
           "taken is 9999999999999.99."
        << "";
}

// Up, Down, Home and End take a typed quantity or unit price through its
// column's check as Return does: the amount follows it, and what Return
// refuses is refused, the editor left on it and the line as it was.
void TestChargeEntryRoad::movesTakeFiguresAsReturnDoes()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    ChargeRun c;
    QVERIFY(c.w);
    MessageScript messages;
    if (!refusal.isEmpty())
        messages.expect(refusal);
    ui::FlexGrid* g = c.w->mshflexEntry;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>") + typed);
    QVERIFY2(messages.allConsumed() && messages.seen().size() == (refusal.isEmpty() ? 0 : 1),
             qPrintable(messages.texts().join(QLatin1Char('\n'))));
    if (stored.isEmpty()) {
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 5);
        QCOMPARE(keyTarget(), c.w->txtEntry);
        QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("3900"));
        QCOMPARE(g->TextMatrix(1, 6), QStringLiteral("7800"));
        return;
    }
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(c.saved(), QStringList{ QStringLiteral("HM|HD01|") + stored });
}

TARQUEL_ROAD_TEST_MAIN(TestChargeEntryRoad)
#include "tst_chargeEntryRoad.moc"
