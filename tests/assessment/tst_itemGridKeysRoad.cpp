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
#include "common/Formats.h"
#include "platform/ui/MsgBox.h"
#include "receivables/frmReceivable.h"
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
    void unchangedDepartmentKeepsTheQuantity_data();
    void unchangedDepartmentKeepsTheQuantity();
    void packageQuantityRefusedWhereTyped_data();
    void packageQuantityRefusedWhereTyped();

private:
    // The assessment by keys, the requesting doctor given and the editor back
    // on the first line's department; `work` then types. The number saved.
    QString assess(MessageScript& messages, const std::function<void(frmAssessment*)>& work);
    QStringList stored(const QString& number);
    // The item grid of the assessment (receivable false) or of the receivable
    // entry by keys, the editor on the first line's department; `work` types,
    // then saves and answers what it saved: the lines stored, department|item|
    // quantity|amount. Nothing saved: the window is closed.
    struct Grid {
        ui::FlexGrid* grid;
        ui::TextBox* editor;
        ui::TextBox* total;
    };
    QStringList inItemGrid(bool receivable, MessageScript& messages, const std::function<void(const Grid&)>& work);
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

QStringList TestItemGridKeysRoad::inItemGrid(bool receivable, MessageScript& messages,
                                             const std::function<void(const Grid&)>& work)
{
    if (!receivable) {
        const QString number = assess(messages, [&](frmAssessment* w) {
            work({ w->grdTable, w->txtEntry, w->txtGross });
            typeKeys(QStringLiteral("<Alt+S>"));
        });
        return number.isEmpty() ? QStringList() : stored(number);
    }
    const QStringList patient = lateChargeInPatient(*m_run);
    if (patient.size() != 2)
        return {};
    ModalScript modal;
    QString slip;
    frmReceivable::LastChargeSlip.clear();
    modal.then(typedInto<frmReceivable>(
        [&](frmReceivable* w) {
            typeKeys(QStringLiteral("<Alt+I><Alt+L>") + patient[1] + QStringLiteral("<Enter>"));
            QCOMPARE(w->txtIDNum->text(), patient[0]);
            QCOMPARE(keyTarget(), w->txtEntry);
            work({ w->grdTable, w->txtEntry, w->txtGross });
            messages.expect(QStringLiteral("Record Saved!"));
            typeKeys(QStringLiteral("<Alt+S>"));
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
    if (!modal.allConsumed() || slip.isEmpty())
        return {};
    return m_run->rows("SELECT RevenueID, ItemID, CAST(Quantity AS FLOAT), CAST(Amount AS FLOAT) FROM "
                       "STATION..tbNursePatientCharges WHERE RefNum = ? AND IdNum = ? ORDER BY RevenueID, ItemID",
                       { slip, patient[0] });
}

void TestItemGridKeysRoad::unchangedDepartmentKeepsTheQuantity_data()
{
    QTest::addColumn<bool>("receivable");
    QTest::newRow("assessment") << false;
    QTest::newRow("receivable entry") << true;
}

// A line's department clicked and left as it stands by Return changes
// nothing: the quantity typed stays, and so do the line's amount, the total
// and what the save bills; Return goes on to the line's code as before.
void TestItemGridKeysRoad::unchangedDepartmentKeepsTheQuantity()
{
    QFETCH(bool, receivable);
    MessageScript messages;
    double amount = 0;
    const QStringList lines = inItemGrid(receivable, messages, [&](const Grid& at) {
        ui::FlexGrid* g = at.grid;
        typeKeys(QStringLiteral("TQ<Enter>TQ01<Enter>"));
        QCOMPARE(g->Col(), int(ItemEntryGrid::ColQuantity));
        typeKeys(QStringLiteral("3<Enter>"));
        QCOMPARE(g->Row(), 2);
        amount = Formats::Val(g->TextMatrix(1, ItemEntryGrid::ColAmount));
        QVERIFY(amount > 0);
        QCOMPARE(at.total->text(), Formats::Amount(amount));
        clickAt(g->viewport(), g->viewport()->mapFrom(g, g->CellRect(1, ItemEntryGrid::ColDepartment, true).center()));
        QCOMPARE(keyTarget(), at.editor);
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), int(ItemEntryGrid::ColDepartment));
        typeKeys(QStringLiteral("<Enter>"));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), int(ItemEntryGrid::ColCode));
        QCOMPARE(keyTarget(), at.editor);
        QCOMPARE(Formats::Val(g->TextMatrix(1, ItemEntryGrid::ColQuantity)), 3.0);
        QCOMPARE(Formats::Val(g->TextMatrix(1, ItemEntryGrid::ColAmount)), amount);
        QCOMPARE(at.total->text(), Formats::Amount(amount));
    });
    QVERIFY2(lines.size() == 1, qPrintable(messages.texts().join('\n') + lines.join(' ')));
    const QStringList f = lines.first().split(QLatin1Char('|'));
    QCOMPARE(f.value(0), QStringLiteral("TQ"));
    QCOMPARE(f.value(1), QStringLiteral("TQ01"));
    QCOMPARE(f.value(2).toDouble(), 3.0);
    QCOMPARE(f.value(3).toDouble(), amount);
}

void TestItemGridKeysRoad::packageQuantityRefusedWhereTyped_data()
{
    QTest::addColumn<bool>("receivable");
    QTest::newRow("assessment") << false;
    QTest::newRow("receivable entry") << true;
}

// A package under the package department is charged once: a quantity of 3
// typed over it is refused on the spot by its line, the editor staying on the
// quantity, and the line and the total keep the package's one amount.
void TestItemGridKeysRoad::packageQuantityRefusedWhereTyped()
{
    QFETCH(bool, receivable);
    MessageScript messages;
    const QStringList lines = inItemGrid(receivable, messages, [&](const Grid& at) {
        ui::FlexGrid* g = at.grid;
        typeKeys(QStringLiteral("PK<Enter>PKG-A<Enter>"));
        QCOMPARE(g->Col(), int(ItemEntryGrid::ColQuantity));
        const QString once = g->TextMatrix(1, ItemEntryGrid::ColAmount);
        QVERIFY(Formats::Val(once) > 0);
        messages.expect(QStringLiteral("Line 1: a package is charged once, with its contents: its quantity is 1."));
        typeKeys(QStringLiteral("3<Enter>"));
        QVERIFY2(messages.allConsumed(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), int(ItemEntryGrid::ColQuantity));
        QCOMPARE(keyTarget(), at.editor);
        QCOMPARE(g->TextMatrix(1, ItemEntryGrid::ColAmount), once);
        QCOMPARE(at.total->text(), Formats::Amount(Formats::Val(once)));
        typeKeys(QStringLiteral("1<Enter>"));
    });
    // Taken at 1, the package saves.
    QVERIFY2(!lines.isEmpty(), qPrintable(messages.texts().join('\n')));
}

TARQUEL_ROAD_TEST_MAIN(TestItemGridKeysRoad)
#include "tst_itemGridKeysRoad.moc"
