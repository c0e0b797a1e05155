// tarquel-test: on-screen
// The assessment's item grid by keys from the program's own start-up, on the
// demo: a doctor's fee never typed is refused by its line, an erased
// department is said where it was typed (no picker of departments at the
// save), and what is typed after the grid's own keys lands in the cell the
// cursor shows.
#include "Keyboard.h"
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/ItemEntryGrid.h"
#include "assessment/frmAssessment.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include <QTest>
#include <memory>

using namespace testsupport;

class TestItemGridKeysRoad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void feeWithNoAmountIsRefusedByItsLine();
    void erasedDepartmentIsSaidWhereTyped();
    void typingAfterTheGridsKeysLandsInTheCellShown();

private:
    // The assessment by keys, the requesting doctor given and the editor back
    // on the first line's department; `work` then types. The number saved.
    QString assess(MessageScript& messages, const std::function<void(frmAssessment*)>& work);
    QStringList stored(const QString& number);
    std::unique_ptr<DemoRun> m_run;
    QStringList m_patient;
};

void TestItemGridKeysRoad::initTestCase()
{
    m_run = std::make_unique<DemoRun>();
    QVERIFY(m_run->main);
    m_patient = cashInPatient(*m_run);
    QCOMPARE(m_patient.size(), 2);
}

void TestItemGridKeysRoad::cleanupTestCase() { m_run.reset(); }

QString TestItemGridKeysRoad::assess(MessageScript& messages, const std::function<void(frmAssessment*)>& work)
{
    return assessByKeys(m_patient, messages, [&](frmAssessment* w) {
        typeKeys(QStringLiteral("<Shift+Tab><Shift+Tab>2101<Enter><Tab>"));
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(w->grdTable->Row(), 1);
        QCOMPARE(w->grdTable->Col(), 1);
        work(w);
    });
}

QStringList TestItemGridKeysRoad::stored(const QString& number)
{
    return m_run->rows("SELECT RevenueID, ItemID, Quantity, Amount FROM Velmora..tbKidneyAssessment WHERE "
                       "AssessmentNum = ? ORDER BY RevenueID, ItemID",
                       { number });
}

// A fee never typed is refused at the save by its line, the editor put on the
// fee; typed, it is saved at what was typed.
void TestItemGridKeysRoad::feeWithNoAmountIsRefusedByItsLine()
{
    MessageScript messages;
    const QString number = assess(messages, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Enter>MD<Enter>2106<Enter>"));
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), int(ItemEntryGrid::ColAmount));
        // Return on the fee left empty: refused there, by its line.
        messages.expect(QStringLiteral("Line 2: the doctor's fee has no amount: type the fee."));
        typeKeys(QStringLiteral("<Enter>"));
        QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), int(ItemEntryGrid::ColAmount));
        messages.expect(QStringLiteral("Line 2: the doctor's fee has no amount: type the fee."));
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(g->Row(), 2);
        QCOMPARE(g->Col(), int(ItemEntryGrid::ColAmount));
        QCOMPARE(keyTarget(), w->txtEntry);
        typeKeys(QStringLiteral("800<Enter><Alt+S>"));
    });
    QVERIFY2(!number.isEmpty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(messages.seen().size(), 2);
    const QStringList lines = stored(number);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.value(1).startsWith(QStringLiteral("MD|2106|")) && lines.value(1).endsWith(QStringLiteral("|800")),
             qPrintable(lines.join(' ')));
}

// A line's department erased and the assessment saved at once: the line is
// named where it was typed, no picker opens; typed again, the line is saved.
void TestItemGridKeysRoad::erasedDepartmentIsSaidWhereTyped()
{
    MessageScript messages;
    const QString number = assess(messages, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Enter>"));
        QCOMPARE(g->Row(), 2);
        typeKeys(QStringLiteral("<Up>"));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 1);
        typeKeys(QStringLiteral("<Back><Back>"));
        QVERIFY(w->txtEntry->text().isEmpty());
        messages.expect(QStringLiteral("Line 1 has no department"));
        typeKeys(QStringLiteral("<Alt+S>"));
        QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 1);
        QCOMPARE(keyTarget(), w->txtEntry);
        typeKeys(QStringLiteral("HM<Enter><Alt+S>"));
    });
    QVERIFY2(!number.isEmpty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(stored(number).size(), 1);
    QVERIFY(stored(number).value(0).startsWith(QStringLiteral("HM|HD01|1|")));
}

// Escape, then the grid's own keys (Up, Up, Right): what is typed next goes
// over the cell the cursor shows, the code, not into the department.
void TestItemGridKeysRoad::typingAfterTheGridsKeysLandsInTheCellShown()
{
    MessageScript messages;
    const QString number = assess(messages, [&](frmAssessment* w) {
        ui::FlexGrid* g = w->grdTable;
        typeKeys(QStringLiteral("HM<Enter>HD01<Enter><Enter>"));
        QCOMPARE(g->Row(), 2);
        typeKeys(QStringLiteral("<Esc><Up><Up><Right>"));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 2);
        typeKeys(QStringLiteral("HD05"));
        QCOMPARE(g->Col(), 2);
        QCOMPARE(keyTarget(), w->txtEntry);
        QCOMPARE(w->txtEntry->text(), QStringLiteral("HD05"));
        QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("HM"));
        typeKeys(QStringLiteral("<Enter><Enter><Alt+S>"));
    });
    QVERIFY2(!number.isEmpty(), qPrintable(messages.texts().join('\n')));
    QVERIFY2(messages.seen().isEmpty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(stored(number).size(), 1);
    QVERIFY(stored(number).value(0).startsWith(QStringLiteral("HM|HD05|1|")));
}

TARQUEL_ROAD_TEST_MAIN(TestItemGridKeysRoad)
#include "tst_itemGridKeysRoad.moc"
