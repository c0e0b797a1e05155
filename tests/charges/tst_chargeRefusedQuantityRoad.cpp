// tarquel-test: on-screen
// A refused quantity holds the charge slip back only while it stands in the
// editor: dropped by Escape, its line removed, or another quantity taken, the
// Save and Print/Save buttons come back, and the save stores and bills what
// the screen shows. By keys from the program's own start-up, on the demo.
#include "ChargeRoad.h"
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "charges/frmCharge.h"
#include "platform/format/Formats.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include <QDebug>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <memory>

using namespace testsupport;

class TestChargeRefusedQuantityRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void savesComeBackOnceTheRefusedQuantityIsGone_data();
    void savesComeBackOnceTheRefusedQuantityIsGone();
    void aRefusedQuantityOnABlankLine_data();
    void aRefusedQuantityOnABlankLine();

private:
    std::unique_ptr<DemoRun> m_run;
    QString m_admission;
    frmCharge* w = nullptr;

    bool savesEnabled() const { return w->Command1[0]->isEnabled() && w->Command1[5]->isEnabled(); }
    bool savesDisabled() const { return !w->Command1[0]->isEnabled() && !w->Command1[5]->isEnabled(); }
    bool editingAt(int row, int col) const;
};

void TestChargeRefusedQuantityRoad::initTestCase() { startOnFirstOpenPatient(m_run, m_admission); }

void TestChargeRefusedQuantityRoad::cleanupTestCase() { m_run.reset(); }

void TestChargeRefusedQuantityRoad::init() { openFreshChargeByKeys(w); }

bool TestChargeRefusedQuantityRoad::editingAt(int row, int col) const
{
    ui::FlexGrid* g = w->mshflexEntry;
    if (g->Row() != row || g->Col() != col || keyTarget() != w->txtEntry || !w->txtEntry->isVisible()) {
        qWarning() << "at" << g->Row() << g->Col() << "keys to"
                   << (keyTarget() ? keyTarget()->objectName() : QStringLiteral("nothing"));
        return false;
    }
    return true;
}

void TestChargeRefusedQuantityRoad::savesComeBackOnceTheRefusedQuantityIsGone_data()
{
    QTest::addColumn<QString>("line");      // the lines typed, the editor left on a quantity
    QTest::addColumn<int>("row");           // ... of this row
    QTest::addColumn<QString>("refused");   // typed there and refused by Return ("" the too large one)
    QTest::addColumn<QString>("said");      // the refusal's words
    QTest::addColumn<QString>("out");       // the keys that put the refused figure away
    QTest::addColumn<QStringList>("lines");   // department|item|quantity saved, the amount at the rate

    const QString one = QStringLiteral("HM<Enter>HD01<Enter>2<Enter><Left>");
    const QString two = QStringLiteral("HM<Enter>HD01<Enter>2<Enter><Enter>HM<Enter>HD05<Enter>");
    const QString zero1 = QStringLiteral("Line 1: Quantity should be greater than Zero!");
    const QString zero2 = QStringLiteral("Line 2: Quantity should be greater than Zero!");
    QTest::newRow("a zero over a quantity taken, Escape")
        << one << 1 << "0" << zero1 << "<Esc>" << QStringList{ "HM|HD01|2" };
    QTest::newRow("a zero on a new line, Escape")
        << two << 2 << "0" << zero2 << "<Esc>" << QStringList{ "HM|HD01|2", "HM|HD05|1" };
    QTest::newRow("figures that cannot be read, Escape")
        << one << 1 << "1.5.2" << "\"1.5.2\" cannot be read as a quantity" << "<Esc>" << QStringList{ "HM|HD01|2" };
    QTest::newRow("an amount too large, Escape")
        << one << 1 << "" << "gives an amount too large" << "<Esc>" << QStringList{ "HM|HD01|2" };
    QTest::newRow("the refused line removed by F3")
        << two << 2 << "0" << zero2 << "<F3>" << QStringList{ "HM|HD01|2" };
    QTest::newRow("the refused line dropped, then removed by Ignore")
        << two << 2 << "0" << zero2 << "<Esc><Alt+I>" << QStringList{ "HM|HD01|2" };
    QTest::newRow("another quantity taken")
        << one << 1 << "0" << zero1 << "3<Enter>" << QStringList{ "HM|HD01|3" };
}

// While the refused figure stands in the editor, Save and Print/Save stay
// disabled and Alt+S saves nothing; once it is gone they are back, and Alt+S
// stores and bills the lines the screen shows.
void TestChargeRefusedQuantityRoad::savesComeBackOnceTheRefusedQuantityIsGone()
{
    QFETCH(QString, line);
    QFETCH(int, row);
    QFETCH(QString, refused);
    QFETCH(QString, said);
    QFETCH(QString, out);
    QFETCH(QStringList, lines);
    MessageScript messages;
    messages.acceptAll();
    const QString slip = Global::CurrentSlipNumber;
    typeKeys(line);
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(editingAt(row, 4));
    QVERIFY(savesEnabled());
    if (refused.isEmpty()) {
        // A quantity readable on its own whose amount the bill cannot hold.
        const double rate = chargeRateOf(*m_run, w, QStringLiteral("HM"), QStringLiteral("HD01"));
        QVERIFY(rate > 2);
        refused = QString::number(qint64(std::floor(Formats::LargestFigure / rate * 2)));
    }
    typeKeys(refused + QStringLiteral("<Enter>"));
    QVERIFY2(messages.seen().size() == 1 && messages.seen().first().text.contains(said),
             qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(editingAt(row, 4));
    QVERIFY(savesDisabled());
    // Still standing: the save's letter saves nothing.
    typeKeys(QStringLiteral("<Alt+S>"));
    QCOMPARE(Global::CurrentSlipNumber, slip);
    QVERIFY(savesDisabled());
    const qsizetype heard = messages.seen().size();

    typeKeys(out);
    QVERIFY2(messages.seen().size() == heard, qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(savesEnabled());
    QStringList expected;
    QStringList bill;
    double total = 0;
    for (const QString& l : lines) {
        const QStringList p = l.split(QLatin1Char('|'));
        const double amount = p[2].toDouble() * chargeRateOf(*m_run, w, p[0], p[1]);
        expected << QStringLiteral("%1|%2").arg(l).arg(amount);
        bill << QStringLiteral("%1|%2").arg(p[1]).arg(amount);
        total += amount;
    }
    QCOMPARE(shownChargeLines(w), expected);
    QCOMPARE(w->txtTotal->text(), QString::number(total, 'f', 2));
    typeKeys(QStringLiteral("<Alt+S>"));
    QVERIFY2(messages.seen().size() == heard, qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(Global::CurrentSlipNumber != slip);
    QCOMPARE(storedChargeLines(*m_run, m_admission), expected);
    QCOMPARE(billedChargeLines(*m_run, m_admission), bill);
}

void TestChargeRefusedQuantityRoad::aRefusedQuantityOnABlankLine_data()
{
    QTest::addColumn<QString>("typed");   // over the blank line's quantity, refused by Return
    QTest::addColumn<QString>("out");     // the keys that leave it, on to the line's department
    QTest::newRow("a zero, dropped by Escape") << "0" << "<Esc><Enter><Left><Left>";
    QTest::newRow("nothing, passed by the arrows") << "" << "<Left><Left>";
}

// A quantity refused on a line not begun: once the editor has left it (the
// zero dropped, or the empty cell passed), the blank line holds nothing back
// and the slip saves the line typed over it.
void TestChargeRefusedQuantityRoad::aRefusedQuantityOnABlankLine()
{
    QFETCH(QString, typed);
    QFETCH(QString, out);
    MessageScript messages;
    messages.acceptAll();
    const QString slip = Global::CurrentSlipNumber;
    typeKeys(QStringLiteral("<Right><Right>"));
    QVERIFY(editingAt(1, 4));
    typeKeys(typed + QStringLiteral("<Enter>"));
    QVERIFY2(messages.seen().size() == 1
                 && messages.seen().first().text == QStringLiteral("Line 1: Quantity should be greater than Zero!"),
             qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(editingAt(1, 4));
    QVERIFY(savesDisabled());
    typeKeys(out);
    QVERIFY(editingAt(1, 1));
    QVERIFY(savesEnabled());
    QCOMPARE(shownChargeLines(w), QStringList());
    typeKeys(QStringLiteral("HM<Enter>"));
    QVERIFY(editingAt(1, 2));
    typeKeys(QStringLiteral("HD01<Enter>2<Enter><Alt+S>"));
    QVERIFY2(messages.seen().size() == 1, qPrintable(messages.texts().join(QLatin1Char('\n'))));
    QVERIFY(Global::CurrentSlipNumber != slip);
    const double amount = 2 * chargeRateOf(*m_run, w, QStringLiteral("HM"), QStringLiteral("HD01"));
    QCOMPARE(storedChargeLines(*m_run, m_admission), QStringList{ QStringLiteral("HM|HD01|2|%1").arg(amount) });
    QCOMPARE(billedChargeLines(*m_run, m_admission), QStringList{ QStringLiteral("HD01|%1").arg(amount) });
}

TARQUEL_ROAD_TEST_MAIN(TestChargeRefusedQuantityRoad)
#include "tst_chargeRefusedQuantityRoad.moc"
