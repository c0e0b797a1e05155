// tarquel-test: on-screen
// The charge window's entry grid by keys from the program's own start-up, on
// the demo: every key that leaves a cell takes what was typed through its
// column's step first, the next key lands where the focus shows, and what the
// screen shows is what the save stores and bills.
#include "ChargeRoad.h"
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QCheckBox>
#include <QDialog>
#include <QDebug>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace testsupport;

class TestChargeGridKeysRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void tabTakesTheCellThrough_data();
    void tabTakesTheCellThrough();
    void discountGoesFromItsDepartmentToItsAmountAndOn();
    void feeWithNoAmountIsRefused_data();
    void feeWithNoAmountIsRefused();
    void feeTypedTooHighIsLowered();
    void priceBelowTheListNamesThePrice();
    void discountedPriceSwitchGivesTheKeysBack();
    void messagesNameTheLineByItsLabel();
    void aClickOffersTheCellWhole();
    void everyClickOffersTheCellWhole_data();
    void everyClickOffersTheCellWhole();
    void aLetterTakesTheCellFirst_data();
    void aLetterTakesTheCellFirst();
    void aRefusedCellStopsTheLetter();
    void discountAmountOpensEmpty();
    void closingTakesTheCellFirst();
    void aStepsPickListTakesNothingTwice_data();
    void aStepsPickListTakesNothingTwice();

private:
    std::unique_ptr<DemoRun> m_run;
    QString m_admission;
    frmCharge* w = nullptr;

    double rateOf(const QString& dept, const QString& code);
    QStringList stored();
    QStringList billed();
    // department|item|quantity|amount of every line the grid shows.
    QStringList shown() const;
    // The keys go to the editor laid over the grid's cell (row, col).
    bool editingAt(int row, int col) const;
};

void TestChargeGridKeysRoad::initTestCase() { startOnFirstOpenPatient(m_run, m_admission); }

void TestChargeGridKeysRoad::cleanupTestCase() { m_run.reset(); }

// Each case on a fresh charge window, opened by keys from the workstation.
void TestChargeGridKeysRoad::init() { openFreshChargeByKeys(w); }

double TestChargeGridKeysRoad::rateOf(const QString& dept, const QString& code)
{
    return chargeRateOf(*m_run, w, dept, code);
}

QStringList TestChargeGridKeysRoad::stored() { return storedChargeLines(*m_run, m_admission); }

QStringList TestChargeGridKeysRoad::billed() { return billedChargeLines(*m_run, m_admission); }

QStringList TestChargeGridKeysRoad::shown() const { return shownChargeLines(w); }

bool TestChargeGridKeysRoad::editingAt(int row, int col) const
{
    ui::FlexGrid* g = w->mshflexEntry;
    if (g->Row() != row || g->Col() != col || keyTarget() != w->txtEntry || !w->txtEntry->isVisible()) {
        qWarning() << "at" << g->Row() << g->Col() << "keys to"
                   << (keyTarget() ? keyTarget()->objectName() : QStringLiteral("nothing"));
        return false;
    }
    return true;
}

void TestChargeGridKeysRoad::tabTakesTheCellThrough_data()
{
    QTest::addColumn<QString>("keys");    // ending in the key that leaves the cell
    QTest::addColumn<QString>("code");    // the HM item the line charges
    QTest::addColumn<double>("quantity");
    QTest::newRow("a quantity, Tab") << "HM<Enter>HD01<Enter>2<Tab>" << "HD01" << 2.0;
    QTest::newRow("a quantity, Shift+Tab") << "HM<Enter>HD01<Enter>3<Backtab>" << "HD01" << 3.0;
    QTest::newRow("a code left by Tab") << "HM<Enter>HD05<Tab>" << "HD05" << 1.0;
    QTest::newRow("a new code over a finished line, Tab")
        << "HM<Enter>HD01<Enter>1<Enter><Enter><Up><End>HD05<Tab>" << "HD05" << 1.0;
}

// Tab and Shift+Tab take the typed cell through its step as Return does: the
// line and the Grand Total show it at once, the focus goes to a control that
// shows it and takes the next key, and the save charges what was shown.
void TestChargeGridKeysRoad::tabTakesTheCellThrough()
{
    QFETCH(QString, keys);
    QFETCH(QString, code);
    QFETCH(double, quantity);
    MessageScript messages;
    typeKeys(keys);
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    const double amount = quantity * rateOf("HM", code);
    const QStringList line{ QStringLiteral("HM|%1|%2|%3").arg(code).arg(quantity).arg(amount) };
    QCOMPARE(shown(), line);
    QCOMPARE(w->txtTotal->text(), QString::number(amount, 'f', 2));
    // The focus went where it shows: a control of the window that has it;
    // forwards, the Save button, which the next key (Return) presses.
    QWidget* at = keyTarget();
    QVERIFY(at && at != w->txtEntry && at->isVisible() && at->hasFocus() && at->window() == w->window());
    if (keys.endsWith(QLatin1String("<Tab>"))) {
        QCOMPARE(at, w->Command1[0]);
        typeKeys(QStringLiteral("<Enter>"));
    } else {
        typeKeys(QStringLiteral("<Alt+S>"));
    }
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(stored(), line);
    QCOMPARE(billed(), QStringList{ QStringLiteral("%1|%2").arg(code).arg(amount) });
}

// "SM" and Return go straight to the discount's amount; its amount taken, the
// entry goes on at the next line's department, where the next code lands.
void TestChargeGridKeysRoad::discountGoesFromItsDepartmentToItsAmountAndOn()
{
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    const double chair = rateOf("TQ", "TQ01");
    const double dialysis = rateOf("HM", "HD01");
    typeKeys(QStringLiteral("TQ<Enter>TQ01<Enter>1<Enter><Enter>SM<Enter>"));
    QVERIFY(g->Col() >= 4);
    QVERIFY(editingAt(2, g->Col()));
    typeKeys(QStringLiteral("500<Enter>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(editingAt(3, 1));
    QCOMPARE(w->txtTotal->text(), QString::number(chair - 500, 'f', 2));
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter><Enter>"));
    QCOMPARE(w->txtTotal->text(), QString::number(chair - 500 + dialysis, 'f', 2));
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(stored(), (QStringList{ QStringLiteral("HM|HD01|1|%1").arg(dialysis), QStringLiteral("SM||1|500"),
                                     QStringLiteral("TQ|TQ01|1|%1").arg(chair) }));
}

void TestChargeGridKeysRoad::feeWithNoAmountIsRefused_data()
{
    QTest::addColumn<QString>("leave");   // the key that leaves the fee untyped
    QTest::newRow("Return") << "<Enter>";
    QTest::newRow("Save at once") << "<Alt+S>";
}

// A doctor's fee never typed is no fee to bill at 0.00: refused where it is
// typed and at the save, naming its line, the editor put on the fee; typed,
// it is billed at what was typed.
void TestChargeGridKeysRoad::feeWithNoAmountIsRefused()
{
    QFETCH(QString, leave);
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    messages.acceptAll();
    const QString slip = Global::CurrentSlipNumber;
    // The doctor found, Return passes his quantity (1) and stops at the fee.
    typeKeys(QStringLiteral("MD<Enter>2106<Enter><Enter>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(g->TextMatrix(1, 2), QStringLiteral("2106"));
    QVERIFY(editingAt(1, 5));
    typeKeys(leave);
    QVERIFY2(messages.seen().size() == 1
                 && messages.seen().first().text == QStringLiteral("Line 1: the doctor's fee has no amount: type the fee."),
             qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(Global::CurrentSlipNumber, slip);
    QVERIFY(editingAt(1, 5));
    typeKeys(QStringLiteral("800<Enter><Alt+S>"));
    QVERIFY2(messages.seen().size() == 1, qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(Global::CurrentSlipNumber != slip);
    QCOMPARE(stored(), QStringList{ QStringLiteral("MD|2106|1|800") });
    QCOMPARE(billed(), QStringList{ QStringLiteral("2106|800") });
}

// A fee has no list price: one typed too high is lowered by typing it again.
void TestChargeGridKeysRoad::feeTypedTooHighIsLowered()
{
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    typeKeys(QStringLiteral("MD<Enter>2106<Enter><Enter>15000<Enter>"));
    QVERIFY(editingAt(2, 1));
    QCOMPARE(g->TextMatrix(1, 6).toDouble(), 15000.0);
    typeKeys(QStringLiteral("<Up><End><End><End>"));
    QVERIFY(editingAt(1, 5));
    typeKeys(QStringLiteral("1500<Enter>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(g->TextMatrix(1, 6).toDouble(), 1500.0);
    QCOMPARE(w->txtTotal->text(), QStringLiteral("1500.00"));
    typeKeys(QStringLiteral("<Alt+S>"));
    QCOMPARE(stored(), QStringList{ QStringLiteral("MD|2106|1|1500") });
}

// A service's price may be raised, and lowered back to its list price, never
// below it: the refusal names the price and its line.
void TestChargeGridKeysRoad::priceBelowTheListNamesThePrice()
{
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    messages.acceptAll();
    const double rate = rateOf("HM", "HD01");
    QVERIFY(rate > 1);
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter>") + QString::number(rate + 100) + QStringLiteral("<Enter>"));
    typeKeys(QStringLiteral("<Up><End><End><End>"));
    QVERIFY(editingAt(1, 5));
    typeKeys(QStringLiteral("1<Enter>"));
    QVERIFY2(messages.seen().size() == 1, qPrintable(messages.texts().join(QLatin1Char('\n'))));
    const QString said = messages.seen().first().text;
    QVERIFY2(said.startsWith(QStringLiteral("Line 1: the unit price")) && !said.contains(QStringLiteral("Quantity")),
             qPrintable(said));
    QVERIFY(editingAt(1, 5));
    typeKeys(QString::number(rate) + QStringLiteral("<Enter>"));
    QCOMPARE(messages.seen().size(), 1);
    QCOMPARE(g->TextMatrix(1, 6).toDouble(), rate);
}

// Alt+D switches the discounted price; the entry goes on where it was, and
// Return there goes on with the line.
void TestChargeGridKeysRoad::discountedPriceSwitchGivesTheKeysBack()
{
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>2"));
    typeKeys(QStringLiteral("<Alt+D>"));
    QVERIFY(w->chkDiscounted->isChecked());
    QVERIFY(editingAt(1, 4));
    // The quantity typed before the switch was taken.
    QCOMPARE(g->TextMatrix(1, 4).toDouble(), 2.0);
    typeKeys(QStringLiteral("<Enter>"));
    QVERIFY(editingAt(1, 5));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
}

// The line a message names is the label its row shows, also on the rows
// added under a package's lines (after a discount).
void TestChargeGridKeysRoad::messagesNameTheLineByItsLabel()
{
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    messages.acceptAll();
    typeKeys(QStringLiteral("PKG-A<Enter>SM<Enter>500<Enter>"));
    const int row = g->Row();
    QVERIFY(row > 2);
    QVERIFY(editingAt(row, 1));
    typeKeys(QStringLiteral("MD<Enter>2106<Enter><Enter><Enter>"));
    QVERIFY(!messages.seen().isEmpty());
    const QString label = g->TextMatrix(row, 0).trimmed();
    QCOMPARE(messages.seen().last().text,
             QStringLiteral("Line %1: the doctor's fee has no amount: type the fee.").arg(label));
    QCOMPARE(label, QString::number(row));
}

// A click on a figure offers it whole, as the keys do: what is typed next
// replaces it, and the save charges what the line then shows.
void TestChargeGridKeysRoad::aClickOffersTheCellWhole()
{
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>2<Enter>"));
    clickAt(g->viewport(), g->viewport()->mapFrom(g, g->CellRect(1, 4, true).center()));
    QVERIFY(editingAt(1, 4));
    QCOMPARE(w->txtEntry->selectedText(), QStringLiteral("2"));
    typeKeys(QStringLiteral("3<Enter><Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    const double amount = 3 * rateOf("HM", "HD01");
    QCOMPARE(stored(), QStringList{ QStringLiteral("HM|HD01|3|%1").arg(amount) });
}


void TestChargeGridKeysRoad::everyClickOffersTheCellWhole_data()
{
    QTest::addColumn<QString>("keys");   // the line, the editor left elsewhere
    QTest::addColumn<int>("col");        // the cell clicked
    QTest::addColumn<QString>("typed");  // typed over it after the clicks
    QTest::addColumn<QString>("line");   // department|item|quantity|amount saved
    QTest::newRow("a code") << "HM<Enter>HD01<Enter>2<Enter>" << 2 << "HD05<Enter>" << "HM|HD05|2|%1";
    QTest::newRow("a quantity") << "HM<Enter>HD01<Enter>2<Enter>" << 4 << "3<Enter>" << "HM|HD01|3|%1";
    QTest::newRow("a doctor's fee") << "MD<Enter>2106<Enter><Enter>150<Enter>" << 5 << "200<Enter>"
                                    << "MD|2106|1|200";
}

// A code or a figure clicked again and again is offered whole each time: what
// is typed next replaces it, never goes into it (a fee of 150 clicked twice
// and typed 200 is 200, not 150,200).
void TestChargeGridKeysRoad::everyClickOffersTheCellWhole()
{
    QFETCH(QString, keys);
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, line);
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    typeKeys(keys);
    const QString before = g->TextMatrix(1, col);
    QVERIFY(!before.isEmpty());
    for (int click = 1; click <= 3; ++click) {
        clickAt(g->viewport(), g->viewport()->mapFrom(g, g->CellRect(1, col, true).center()));
        QVERIFY2(editingAt(1, col), qPrintable(QStringLiteral("click %1").arg(click)));
        QCOMPARE(w->txtEntry->selectedText(), before);
    }
    typeKeys(typed);
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    const QStringList parts = line.split(QLatin1Char('|'));
    const double amount = parts[0] == QLatin1String("MD") ? parts[3].toDouble()
                                                          : parts[2].toDouble() * rateOf(parts[0], parts[1]);
    QCOMPARE(stored(), QStringList{ QString(line).arg(amount) });
}

void TestChargeGridKeysRoad::aLetterTakesTheCellFirst_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<bool>("opensAWindow");   // closed at once, nothing chosen
    QTest::newRow("the requesting doctor's letter") << "<Alt+Q>" << false;
    QTest::newRow("the package button's letter") << "<Alt+H>" << true;
    QTest::newRow("a menu's shortcut (the assessment)") << "<Ctrl+A>" << true;
}

// An access letter that acts without the keys leaving the editor (a box's
// label, a button opening its window) takes the typed quantity first: the
// line and the Grand Total show it at once, and the save bills what they
// showed.
void TestChargeGridKeysRoad::aLetterTakesTheCellFirst()
{
    QFETCH(QString, letter);
    QFETCH(bool, opensAWindow);
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    ModalScript modal;
    if (opensAWindow)
        modal.then([](QDialog*) { return int(QDialog::Rejected); });
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>3") + letter);
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    const double amount = 3 * rateOf("HM", "HD01");
    const QStringList line{ QStringLiteral("HM|HD01|3|%1").arg(amount) };
    QCOMPARE(g->TextMatrix(1, 4).toDouble(), 3.0);
    QCOMPARE(shown(), line);
    QCOMPARE(w->txtTotal->text(), QString::number(amount, 'f', 2));
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(stored(), line);
    QCOMPARE(billed(), QStringList{ QStringLiteral("HD01|%1").arg(amount) });
}

// A letter over a cell its step refuses does nothing: the refusal names the
// line, the editor keeps the typed text and the keys, and no window opens.
void TestChargeGridKeysRoad::aRefusedCellStopsTheLetter()
{
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    ModalScript modal;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>1<Enter>1"));
    QVERIFY(editingAt(1, 5));
    messages.expect(QStringLiteral("Line 1: the unit price should not be below the list price"));
    typeKeys(QStringLiteral("<Alt+H>"));
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(modal.shown(), 0);
    QVERIFY(editingAt(1, 5));
    QCOMPARE(g->TextMatrix(1, 5).toDouble(), rateOf("HM", "HD01"));
}

// "SM" and Return open the discount's amount empty: a hurried Return there is
// refused by its line, never taken as a discount of 1.00.
void TestChargeGridKeysRoad::discountAmountOpensEmpty()
{
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    const double chair = rateOf("TQ", "TQ01");
    typeKeys(QStringLiteral("TQ<Enter>TQ01<Enter>1<Enter><Enter>SM<Enter>"));
    const int col = g->Col();
    QCOMPARE(col, 6);
    QVERIFY(editingAt(2, col));
    QCOMPARE(w->txtEntry->text(), QString());
    messages.expect(QStringLiteral("Line 2: the discount has no amount."));
    typeKeys(QStringLiteral("<Enter>"));
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(editingAt(2, col));
    QCOMPARE(w->txtTotal->text(), QString::number(chair, 'f', 2));
    typeKeys(QStringLiteral("100<Enter><Alt+S>"));
    QCOMPARE(messages.seen().size(), 1);
    QCOMPARE(stored(), (QStringList{ QStringLiteral("SM||1|100"), QStringLiteral("TQ|TQ01|1|%1").arg(chair) }));
}

// The window closing takes the typed cell first: kept by Cancel, the line
// shows what was typed and the save bills it. A cell its step refuses keeps
// the window open without the close question.
void TestChargeGridKeysRoad::closingTakesTheCellFirst()
{
    ui::FlexGrid* g = w->mshflexEntry;
    MessageScript messages;
    typeKeys(QStringLiteral("HM<Enter>HD01<Enter>3"));
    messages.expect(QStringLiteral("Are you sure to close this program?"), ui::vbCancel);
    w->close();
    settle();
    QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    const double amount = 3 * rateOf("HM", "HD01");
    QCOMPARE(shown(), QStringList{ QStringLiteral("HM|HD01|3|%1").arg(amount) });
    QCOMPARE(w->txtTotal->text(), QString::number(amount, 'f', 2));
    typeKeys(QStringLiteral("<Enter>1"));
    QVERIFY(editingAt(1, 5));
    messages.expect(QStringLiteral("Line 1: the unit price should not be below the list price"));
    w->close();
    settle();
    QVERIFY2(messages.allConsumed() && messages.seen().size() == 2,
             qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(ui::Forms::isLoaded<frmCharge>());
    QVERIFY(editingAt(1, 5));
    QCOMPARE(g->TextMatrix(1, 5).toDouble(), rateOf("HM", "HD01"));
    typeKeys(QStringLiteral("<Esc><Alt+S>"));
    QCOMPARE(stored(), QStringList{ QStringLiteral("HM|HD01|3|%1").arg(amount) });
}

void TestChargeGridKeysRoad::aStepsPickListTakesNothingTwice_data()
{
    QTest::addColumn<bool>("click");   // Save clicked, else its letter
    QTest::newRow("the save's letter") << false;
    QTest::newRow("Save clicked") << true;
}

// A letter typed as a service's code and the save asked for: the step's list
// of the department opens once (its own focus takes nothing again), and
// closed on nothing, the save does not run and the editor keeps the letter.
void TestChargeGridKeysRoad::aStepsPickListTakesNothingTwice()
{
    QFETCH(bool, click);
    MessageScript messages;
    ModalScript modal;
    modal.then(typedInto([](QDialog*) { typeKeys(QStringLiteral("<Esc>")); }));
    const QString slip = Global::CurrentSlipNumber;
    typeKeys(QStringLiteral("XR<Enter>C"));
    if (click)
        clickAt(w->Command1[0], w->Command1[0]->rect().center());
    else
        typeKeys(QStringLiteral("<Alt+S>"));
    QCOMPARE(modal.shown(), 1);
    QVERIFY(modal.allConsumed());
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QCOMPARE(Global::CurrentSlipNumber, slip);
    QVERIFY(editingAt(1, 2));
    QCOMPARE(w->txtEntry->text(), QStringLiteral("C"));
    // Dropped, or closing the window would take it to the list again.
    typeKeys(QStringLiteral("<Esc>"));
}

TARQUEL_ROAD_TEST_MAIN(TestChargeGridKeysRoad)
#include "tst_chargeGridKeysRoad.moc"
