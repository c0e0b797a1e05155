// tarquel-test: on-screen
// Figures typed into the priced item grids of the assessment and the receivable
// entry, by keys from the program's own start-up: read with their thousands
// separators, or refused by name where they were typed (no figures, or beyond
// what the bill holds, themselves or as the amount they give) so that the save
// never meets them; and the lines of a package shown in the grid's own form.
// The stored lines are read back.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmCashWalkIn.h"
#include "common/Formats.h"
#include "platform/components/PickListDialog.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "receivables/frmReceivable.h"
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace testsupport;

class TestItemFiguresRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void assessmentFiguresReadOrRefused_data();
    void assessmentFiguresReadOrRefused();
    void packageLinesInTheGridsForm();
    void receivableQuantityRefusedWhereTyped_data();
    void receivableQuantityRefusedWhereTyped();
    void assessmentTakesQuantitiesAsReturnDoes_data();
    void assessmentTakesQuantitiesAsReturnDoes();
};

namespace {

// The assessment opened by Ctrl+A for the patient, `lines` typed into its grid,
// then the requesting doctor and Save by keys. Answers the number saved ("" when
// none was).
QString assess(const QStringList& patient, MessageScript& messages, const std::function<void(frmAssessment*)>& lines)
{
    return assessByKeys(patient, messages, [&](frmAssessment* w) {
        QCOMPARE(w->txtIdnum->text(), patient[0]);
        QCOMPARE(keyTarget(), w->txtEntry);
        lines(w);
        // Shift+Tab leaves the grid for the requesting doctor; what it
        // refuses keeps the editor, which Escape closes.
        typeKeys(QStringLiteral("<Shift+Tab>"));
        if (keyTarget() == w->txtEntry)
            typeKeys(QStringLiteral("<Esc><Shift+Tab>"));
        QCOMPARE(keyTarget(), w->cmdDoctor);
        typeKeys(QStringLiteral("<Shift+Tab>2101<Enter><Alt+S>"));
        // A refused cell keeps Tab in its editor until Escape closes it.
        if (w->SavedNumber().isEmpty() && keyTarget() == w->txtEntry)
            typeKeys(QStringLiteral("<Esc>"));
    });
}

} // namespace

void TestItemFiguresRoad::assessmentFiguresReadOrRefused_data()
{
    QTest::addColumn<QString>("fee");        // a doctor's fee typed in Amount, then Return
    QTest::addColumn<QString>("refusal");    // "" when the fee is read
    QTest::addColumn<QString>("shown");      // the Amount cell after Return (or after the retyped fee)
    QTest::addColumn<QString>("stored");
    QTest::newRow("thousands separated") << "1,500" << "" << "1500.00" << "1500";
    QTest::newRow("separated, with cents") << "12,345.50" << "" << "12345.50" << "12345.5";
    QTest::newRow("letters") << "abc" << "Line 1: \"abc\" cannot be read as an amount: type it in figures, such as 2, 1500 or 1,500.50." << "800.00" << "800";
    QTest::newRow("a comma out of place") << "1,50" << "Line 1: \"1,50\" cannot be read as an amount: type it in figures, such as 2, 1500 or 1,500.50." << "800.00" << "800";
    QTest::newRow("beyond what the bill holds")
        << "99,999,999,999,999"
        << "Line 1: \"99,999,999,999,999\" is too large for an amount: the largest figure taken is 9999999999999.99."
        << "800.00" << "800";
}

void TestItemFiguresRoad::assessmentFiguresReadOrRefused()
{
    QFETCH(QString, fee);
    QFETCH(QString, refusal);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    MessageScript messages;
    const QString number = assess(patient, messages, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        // A doctor's fee: the cursor goes from his code to Amount.
        typeKeys(QStringLiteral("MD<Enter>2101<Enter>"));
        QCOMPARE(g->Col(), 6);
        if (!refusal.isEmpty())
            messages.expect(refusal);
        typeKeys(fee + QStringLiteral("<Enter>"));
        QVERIFY(messages.allConsumed());
        if (!refusal.isEmpty()) {
            // Refused where it was typed, never charged as 0 or as its first
            // figures: the editor stays on it, selected for typing over.
            QCOMPARE(g->Row(), 1);
            QCOMPARE(g->Col(), 6);
            QCOMPARE(keyTarget(), w->txtEntry);
            QCOMPARE(w->txtEntry->selectedText(), fee);
            QVERIFY2(w->txtGross->text().isEmpty() || w->txtGross->text() == QStringLiteral("0.00"),
                     qPrintable(w->txtGross->text()));
            typeKeys(QStringLiteral("800<Enter>"));
        }
        QCOMPARE(g->TextMatrix(1, 6), shown);
        QCOMPARE(w->txtGross->text(), shown);
    });
    QVERIFY2(!number.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(messages.seen().size(), refusal.isEmpty() ? 0 : 1);
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Amount FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ?",
                      { number }),
             QStringList{ QStringLiteral("MD|2101|") + stored });
}

void TestItemFiguresRoad::assessmentTakesQuantitiesAsReturnDoes_data()
{
    // Two dialysis lines entered with the quantity proposed (1), the editor
    // then on the second line's quantity; "<Click>" is a click on the first
    // line's quantity. What is typed last is left for the save.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("refusals");
    QTest::addColumn<QString>("stored");    // item|quantity|amount (in unit prices) of each line; "" for none
    QTest::newRow("Up, then the save") << "4<Up>3" << QStringList() << "HD01|3|3,HD05|4|4";
    QTest::newRow("Up, then Down") << "4<Up>3<Down>" << QStringList() << "HD01|3|3,HD05|4|4";
    QTest::newRow("a click, then the save") << "4<Click>3" << QStringList() << "HD01|3|3,HD05|4|4";
    // Refused by Up and by Shift+Tab, where it was typed; Escape then drops
    // it, and the save takes the lines as they stood.
    QTest::newRow("a quantity erased") << "<Back>" << QStringList{ "Line 2: Input quantity." } << "HD01|1|1,HD05|1|1";
    const QString tooLarge = QStringLiteral("Line 2: The quantity 9999999999999 at the unit price 360 gives an amount "
                                            "too large: the largest figure taken is 9999999999999.99.");
    QTest::newRow("an amount too large") << "9999999999999" << QStringList{ tooLarge } << "HD01|1|1,HD05|1|1";
    QTest::newRow("an amount too large, Up")
        << "9999999999999<Up>" << QStringList{ tooLarge, tooLarge } << "HD01|1|1,HD05|1|1";
}

// A quantity typed into the assessment's grid and left by Up, Down, a click or
// the save itself is taken as Return takes it: the amount follows it, and one
// Return would refuse is refused there, with nothing saved.
void TestItemFiguresRoad::assessmentTakesQuantitiesAsReturnDoes()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, refusals);
    QFETCH(QString, stored);
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    MessageScript messages;
    for (const QString& r : refusals)
        messages.expect(r);
    QMap<QString, double> price;
    const QString number = assess(patient, messages, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Enter>HM<Enter>HD05<Enter>"));
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), 5);
        price[QStringLiteral("HD01")] = g->TextMatrix(1, 4).toDouble();
        price[QStringLiteral("HD05")] = g->TextMatrix(2, 4).toDouble();
        QVERIFY(price[QStringLiteral("HD01")] > 0 && price[QStringLiteral("HD05")] > 0);
        const QStringList parts = typed.split(QStringLiteral("<Click>"));
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                clickAt(g->viewport(), g->viewport()->mapFrom(g, g->CellRect(1, 5).center()));
            typeKeys(parts[i]);
        }
    });
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    if (stored.isEmpty()) {
        QVERIFY(number.isEmpty());
        QCOMPARE(messages.seen().size(), refusals.size() + 1);   // and the question on closing
        return;
    }
    QVERIFY2(!number.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(messages.seen().size(), refusals.size());
    QStringList expected;
    for (const QString& l : stored.split(QLatin1Char(','))) {
        const QStringList f = l.split(QLatin1Char('|'));
        expected << f[0] + "|" + f[1] + "|" + QString::number(f[2].toDouble() * price.value(f[0]));
    }
    QCOMPARE(run.rows("SELECT ItemID, Quantity, Amount FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ? "
                      "ORDER BY ItemID",
                      { number }),
             expected);
}

void TestItemFiguresRoad::packageLinesInTheGridsForm()
{
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = cashInPatient(run);
    QCOMPARE(patient.size(), 2);
    MessageScript messages;
    QStringList prices, amounts;
    const QString number = assess(patient, messages, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        // A service typed by hand beside the lines of a package.
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Enter>"));
        typeKeys(QStringLiteral("PKG-H<Enter>"));
        for (int r = 1; r < g->Rows() && !g->TextMatrix(r, 1).isEmpty(); ++r) {
            prices << g->TextMatrix(r, 4);
            amounts << g->TextMatrix(r, 6);
        }
    });
    QVERIFY2(!number.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(prices.size() >= 3);
    // Every price and amount in one form, two decimals: the package's as the
    // typed line's.
    const QRegularExpression twoDecimals(QStringLiteral("^\\d+\\.\\d\\d$"));
    for (const QString& t : prices + amounts)
        QVERIFY2(twoDecimals.match(t).hasMatch(), qPrintable((prices + amounts).join(QLatin1Char(' '))));
    QVERIFY2(prices.contains(QStringLiteral("1200.00")), qPrintable(prices.join(QLatin1Char(' '))));
    // The package's lines are stored as their figures read.
    QVERIFY(run.rows("SELECT ItemID, Amount FROM Velmora..tbKidneyAssessment WHERE AssessmentNum = ? "
                     "AND ItemID = 'MD220'",
                     { number })
                .contains(QStringLiteral("MD220|1200")));
}

void TestItemFiguresRoad::receivableQuantityRefusedWhereTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    const QString largest = QStringLiteral(": the largest figure taken is 9999999999999.99.");
    // Three figures with two points: no quantity.
    QTest::newRow("two points") << "1.5.2" << "Line 1: \"1.5.2\" cannot be read as a quantity: type it in figures, such as 2, 1500 or 1,500.50.";
    QTest::newRow("fifteen nines") << "999999999999999"
                                   << "Line 1: \"999999999999999\" is too large for a quantity" + largest;
    // (%1 the line's unit price)
    QTest::newRow("an amount too large") << "9999999999"
                                         << "Line 1: The quantity 9999999999 at the unit price %1 gives an amount too "
                                            "large" + largest;
}

void TestItemFiguresRoad::receivableQuantityRefusedWhereTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    DemoRun run;
    QVERIFY(run.main);
    const QStringList patient = lateChargeInPatient(run);
    QCOMPARE(patient.size(), 2);
    ModalScript modal;
    MessageScript messages;
    QString slip;
    modal.then(typedInto<frmReceivable>([&](frmReceivable* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
        QCOMPARE(w->txtIDNum->text(), patient[0]);
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter>"));
        QCOMPARE(g->Col(), 5);
        const QString price = g->TextMatrix(1, 4);
        const QString amount = g->TextMatrix(1, 6);
        const QString total = w->txtGross->text();
        // Refused on the spot, and the line's amount and the total are not
        // made of it.
        messages.expect(refusal.contains(QLatin1String("%1"))
                            ? refusal.arg(Formats::GeneralNumber(Formats::Val(price)))
                            : refusal);
        typeKeys(QStringLiteral("<Back>") + typed + QStringLiteral("<Enter>"));
        QVERIFY(messages.allConsumed());
        QCOMPARE(g->Col(), 5);
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(w->txtEntry->selectedText(), typed);
        QCOMPARE(g->TextMatrix(1, 6), amount);
        QCOMPARE(w->txtGross->text(), total);
        typeKeys(QStringLiteral("2<Enter>"));
        QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("2"));
        QCOMPARE(g->TextMatrix(1, 6), Formats::Amount(2 * Formats::Val(price)));
        messages.expect(QStringLiteral("Record Saved!"));
        typeKeys(QStringLiteral("<Alt+S>"));
        slip = frmReceivable::LastChargeSlip;
    }));
    modal.then(pickReceivablePatient(patient[0]));
    typeKeys(QStringLiteral("<Ctrl+R>"));
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(slip.startsWith(QLatin1Char('C')));
    QCOMPARE(run.rows("SELECT RevenueID, ItemID, Quantity FROM STATION..tbNursePatientCharges WHERE RefNum = ? "
                      "AND IdNum = ?",
                      { slip, patient[0] }),
             QStringList{ "HM|HD01|2" });
}

TARQUEL_ROAD_TEST_MAIN(TestItemFiguresRoad)
#include "tst_itemFiguresRoad.moc"
