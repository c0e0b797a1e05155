// The assessment's item grid on the demo data: where Enter takes the cursor,
// the doctor's-fee and amount-only lines, the input filter, the duplicate
// tests, and the bounded retry of a look-up that finds no current record.
#include "Roads.h"
#include "Session.h"
#include "TestSupport.h"
#include "assessment/ItemEntryGrid.h"
#include "common/Formats.h"
#include "platform/components/PickListDialog.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include <QTest>

using namespace testsupport;

namespace {

int pickFirst(QDialog* d)
{
    auto* p = qobject_cast<components::PickListDialog*>(d);
    if (!p || p->grdList->Rows() < 2)
        return QDialog::Rejected;
    p->cmdSelect_Click();
    return p->result();
}

const QString kNoRecord = QStringLiteral("Either BOF or EOF is True, or the current record has been deleted.");

} // namespace

class TestItemEntryGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void serviceLinePricedByClass_data();
    void serviceLinePricedByClass();
    void sameServiceTwiceInOneDepartment();
    void doctorsFeeLine();
    void departmentWithoutItemsTakesAnAmount();
    void discountNeverMakesACredit();
    void quantityFilterAndEmptyQuantity();
    void lastRowGrowsOnTheSecondEnter();
    void stockDuplicateComparesTheFoundCode_data();
    void stockDuplicateComparesTheFoundCode();
    void lookupRetriesOnceWithoutARecord_data();
    void lookupRetriesOnceWithoutARecord();
    void codeOfNobodyIsToldOnce_data();
    void codeOfNobodyIsToldOnce();
    void figuresReadOrRefused_data();
    void figuresReadOrRefused();
    void sidewaysKeysLeaveOnlyTextOfferedWhole_data();
    void sidewaysKeysLeaveOnlyTextOfferedWhole();
    void keysBeyondTheEdgeOfferTheCellAgain_data();
    void keysBeyondTheEdgeOfferTheCellAgain();
    void cellWrittenUnderTheEditorShowsInIt();
    void departmentRetypedKeepsTheAmountInStep();

private:
    void enter(const QString& text);
    std::unique_ptr<DemoCopy> m_db;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<QWidget> m_window;
    ui::FlexGrid* m_grid = nullptr;
    ui::TextBox* m_editor = nullptr;
    ui::TextBox* m_total = nullptr;
    ItemEntryGrid* m_entry = nullptr;
    QString m_rateClass;   // the price class of the grid's window's patient
};

void TestItemEntryGrid::initTestCase()
{
    m_db = std::make_unique<DemoCopy>();
    m_session = std::make_unique<Session>(*m_db);
}

void TestItemEntryGrid::cleanupTestCase()
{
    m_session.reset();
    m_db.reset();
}

void TestItemEntryGrid::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(900, 400);
    m_grid = new ui::FlexGrid(QStringLiteral("grdTable"), m_window.get());
    m_grid->setGeometry(0, 0, 880, 300);
    m_editor = new ui::TextBox(m_window.get());
    m_total = new ui::TextBox(m_window.get());
    m_entry = new ItemEntryGrid(m_grid, m_editor, m_total, m_window.get());
    m_entry->PriceClass = [this] { return m_rateClass; };
    m_entry->FormatItemGrid();
    m_window->show();
    m_rateClass = QStringLiteral("A");
    m_entry->OpenEditor();
}

void TestItemEntryGrid::cleanup()
{
    m_window.reset();
}

void TestItemEntryGrid::enter(const QString& text)
{
    // erased by keys, as a clerk does
    m_editor->selectAll();
    if (!m_editor->text().isEmpty())
        QTest::keyClick(m_editor, Qt::Key_Backspace);
    QTest::keyClicks(m_editor, text);
    QTest::keyClick(m_editor, Qt::Key_Return);
}

void TestItemEntryGrid::serviceLinePricedByClass_data()
{
    QTest::addColumn<QString>("rateClass");
    QTest::addColumn<QString>("price");
    QTest::newRow("A") << "A" << "500.00";
    QTest::newRow("E") << "E" << "700.00";
    QTest::newRow("unknown class") << "Z" << "0.00";
}

void TestItemEntryGrid::serviceLinePricedByClass()
{
    QFETCH(QString, rateClass);
    QFETCH(QString, price);
    m_rateClass = rateClass;
    enter("TQ");
    QCOMPARE(m_grid->Col(), 2);
    QCOMPARE(m_grid->TextMatrix(1, 3), QStringLiteral("HEMODIALYSIS UNIT"));
    QCOMPARE(m_grid->TextMatrix(1, 5), QStringLiteral("1"));
    QCOMPARE(m_grid->TextMatrix(1, 12), QStringLiteral("0"));
    enter("TQ01");
    QCOMPARE(m_grid->TextMatrix(1, 3), QStringLiteral("DIALYSIS CHAIR FEE"));
    QCOMPARE(m_grid->TextMatrix(1, 4), price);
    QCOMPARE(m_grid->Col(), 5);   // a fixed rate is not typed: Price is passed over
}

void TestItemEntryGrid::sameServiceTwiceInOneDepartment()
{
    enter("TQ");
    enter("TQ01");
    enter("1");
    QCOMPARE(m_grid->Row(), 2);
    enter("TQ");
    MessageScript msgs;
    msgs.expect("Line 2: Exam already selected.");
    enter("TQ01");
    QVERIFY(msgs.allConsumed());
    // said once: the look-up's own words, no "Invalid Code" after them
    QCOMPARE(msgs.texts(), QStringList{ QStringLiteral("Line 2: Exam already selected.") });
    QVERIFY(m_grid->TextMatrix(2, 2).isEmpty());
    QCOMPARE(m_grid->Col(), 2);
}

void TestItemEntryGrid::doctorsFeeLine()
{
    db::Recordset rs = testsupport::exec(m_db->conn(), "SELECT DoctorID, LastName, FirstName FROM BUILD_FILE..tbCoDoctor "
                                            "WHERE Status = 'A' ORDER BY DoctorID LIMIT 1");
    QVERIFY(!rs.EOF_());
    enter("MD");
    QCOMPARE(m_grid->Col(), 2);
    enter(rs.Text(0));
    QCOMPARE(m_grid->TextMatrix(1, 3),
             "(PF) DR. " + rs.Text(1).trimmed() + ", " + rs.Text(2).trimmed());
    QVERIFY(m_grid->TextMatrix(1, 4).isEmpty());
    QVERIFY(m_grid->TextMatrix(1, 5).isEmpty());
    QCOMPARE(m_grid->Col(), 6);   // the fee is typed
    enter("1500");
    QCOMPARE(m_grid->TextMatrix(1, 6), QStringLiteral("1500.00"));
    QCOMPARE(m_total->text(), QStringLiteral("1500.00"));
    // the skips are the grid's own again after the doctor's line
    QVERIFY(!m_entry->SkipColumn[4] && !m_entry->SkipColumn[5]);
}

void TestItemEntryGrid::departmentWithoutItemsTakesAnAmount()
{
    // A discount, off a charge: its amount is typed.
    enter("TQ");
    enter("TQ01");
    enter("1");
    const double charged = Formats::Val(m_total->text());
    QVERIFY(charged > 250.5);
    QCOMPARE(m_grid->Row(), 2);
    enter("SM");
    QCOMPARE(m_grid->Col(), 6);
    enter("250.5");
    QCOMPARE(m_grid->TextMatrix(2, 6), QStringLiteral("250.50"));
    QCOMPARE(m_total->text(), Formats::Amount(charged - 250.5));
    QCOMPARE(m_grid->Row(), 3);
    QCOMPARE(m_grid->Col(), 1);
}

void TestItemEntryGrid::discountNeverMakesACredit()
{
    // Nothing charged: any discount would credit the slip.
    enter("SM");
    MessageScript msgs;
    msgs.expect("is larger than the charges of 0.00: a slip is never saved as a credit.");
    enter("10");
    QVERIFY(msgs.allConsumed());
    QCOMPARE(m_grid->Col(), 6);
    QVERIFY(m_total->text().isEmpty() || m_total->text() == QStringLiteral("0.00"));
}

void TestItemEntryGrid::quantityFilterAndEmptyQuantity()
{
    enter("TQ");
    enter("TQ01");
    QCOMPARE(m_grid->Col(), 5);
    m_editor->clear();
    QTest::keyClicks(m_editor, "2a-.5");
    QCOMPARE(m_editor->text(), QStringLiteral("2.5"));
    QTest::keyClick(m_editor, Qt::Key_Backspace);
    QCOMPARE(m_editor->text(), QStringLiteral("2."));
    MessageScript msgs;
    msgs.expect("Input quantity.");
    enter("");
    QVERIFY(msgs.allConsumed());
    QCOMPARE(m_grid->Col(), 5);
    enter("0");   // taken here; the save refuses it
    QCOMPARE(m_grid->TextMatrix(1, 6), QStringLiteral("0.00"));
}

void TestItemEntryGrid::lastRowGrowsOnTheSecondEnter()
{
    db::Recordset rs = testsupport::exec(m_db->conn(), "SELECT DoctorID FROM BUILD_FILE..tbCoDoctor "
                                            "WHERE Status = 'A' ORDER BY DoctorID LIMIT 1");
    QVERIFY(!rs.EOF_());
    m_grid->setRows(2);
    enter("MD");
    enter(rs.Text(0));
    QCOMPARE(m_grid->Col(), 6);
    enter("10");
    QCOMPARE(m_grid->Rows(), 2);   // armed: the cursor stays
    QCOMPARE(m_grid->Row(), 1);
    QCOMPARE(m_grid->Col(), 6);
    enter("10");
    QCOMPARE(m_grid->Rows(), 3);
    QCOMPARE(m_grid->Row(), 2);
    QCOMPARE(m_grid->Col(), 1);
}

void TestItemEntryGrid::stockDuplicateComparesTheFoundCode_data()
{
    QTest::addColumn<QString>("otherDept");
    QTest::addColumn<QString>("otherCode");
    QTest::addColumn<bool>("refused");
    QTest::newRow("the picked item is on another line") << "HY" << "MD210" << true;
    QTest::newRow("another item") << "HY" << "MD220" << false;
    QTest::newRow("the same item in another department") << "HQ" << "MD210" << false;
}

void TestItemEntryGrid::stockDuplicateComparesTheFoundCode()
{
    QFETCH(QString, otherDept);
    QFETCH(QString, otherCode);
    QFETCH(bool, refused);
    m_grid->setTextMatrix(1, 1, otherDept);
    m_grid->setTextMatrix(1, 2, otherCode);
    m_grid->setRow(2);
    m_grid->setCol(1);
    m_entry->OpenEditor();
    enter("HY");
    QCOMPARE(m_grid->Col(), 2);
    // typed by name: the pick list gives the item
    ModalScript modal;
    modal.then(pickFirst);
    MessageScript msgs;
    if (refused)
        msgs.expect("Line 2: Supply already selected.");
    enter("HEPARIN");
    QCOMPARE(modal.shown(), 1);
    QVERIFY(msgs.allConsumed());
    // one refusal, one box: the look-up's own words, no "Invalid Code" after them
    QCOMPARE(msgs.texts(), refused ? QStringList{ QStringLiteral("Line 2: Supply already selected.") } : QStringList());
    QCOMPARE(m_grid->TextMatrix(2, 2), refused ? QString() : QStringLiteral("MD210"));
}

void TestItemEntryGrid::lookupRetriesOnceWithoutARecord_data()
{
    QTest::addColumn<int>("failures");      // how many calls fail
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("calls");
    QTest::addColumn<QString>("error_out");
    QTest::newRow("found at the retry") << 1 << kNoRecord << true << 2 << "";
    QTest::newRow("no record twice: no third run") << 99 << kNoRecord << false << 2 << kNoRecord;
    QTest::newRow("another error: no retry") << 99 << "Timeout expired" << false << 1 << "Timeout expired";
}

void TestItemEntryGrid::lookupRetriesOnceWithoutARecord()
{
    QFETCH(int, failures);
    QFETCH(QString, error);
    QFETCH(bool, found);
    QFETCH(int, calls);
    QFETCH(QString, error_out);
    QString code = QStringLiteral("HD01");
    QStringList codes;
    QString err;
    const bool ok = ItemEntryGrid::RunLookup(code, [&](QString& c) {
        codes << c;
        if (codes.size() <= failures)
            throw db::DbError(error);
        return true;
    }, &err);
    QCOMPARE(ok, found);
    QCOMPARE(codes.size(), calls);
    QCOMPARE(codes.first(), QStringLiteral("HD01"));
    if (calls == 2)
        QCOMPARE(codes.last(), QString());   // the retry runs with an emptied code
    QCOMPARE(err, error_out);
}

void TestItemEntryGrid::codeOfNobodyIsToldOnce_data()
{
    QTest::addColumn<QString>("dept");
    QTest::newRow("a medicine by its name") << "HY";
    QTest::newRow("a doctor") << "MD";
}

void TestItemEntryGrid::codeOfNobodyIsToldOnce()
{
    QFETCH(QString, dept);
    enter(dept);
    QCOMPARE(m_grid->Col(), 2);
    // the pick list finds nothing and shows nothing; the grid says it, once
    ModalScript modal;
    MessageScript msgs;
    msgs.expect("Line 1: Invalid Code");
    enter("ZZNOBODY");
    QCOMPARE(modal.shown(), 0);
    QCOMPARE(msgs.texts(), QStringList{ QStringLiteral("Line 1: Invalid Code") });
    QCOMPARE(m_grid->Col(), 2);   // the code is asked again
}

// Home and End move between cells as Left and Right do, over an empty cell
// or a cell's text offered whole; in text being typed all four move in it.
void TestItemEntryGrid::sidewaysKeysLeaveOnlyTextOfferedWhole_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("to");
    QTest::newRow("Left") << int(Qt::Key_Left) << QString() << 1;
    QTest::newRow("Home") << int(Qt::Key_Home) << QString() << 1;
    // The particular and the price the line does not take typed are passed over.
    QTest::newRow("Right") << int(Qt::Key_Right) << QString() << 5;
    QTest::newRow("End") << int(Qt::Key_End) << QString() << 5;
    QTest::newRow("Home in typed text") << int(Qt::Key_Home) << "TQ0" << 2;
    QTest::newRow("End in typed text") << int(Qt::Key_End) << "TQ0" << 2;
    QTest::newRow("Left in typed text") << int(Qt::Key_Left) << "TQ0" << 2;
}

void TestItemEntryGrid::sidewaysKeysLeaveOnlyTextOfferedWhole()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(int, to);
    enter("TQ");
    QCOMPARE(m_grid->Col(), 2);
    QTest::keyClicks(m_editor, typed);
    QTest::keyClick(m_editor, Qt::Key(key));
    QCOMPARE(m_grid->Row(), 1);
    QCOMPARE(m_grid->Col(), to);
    QCOMPARE(m_editor->isVisible(), true);
    if (!typed.isEmpty())
        QCOMPARE(m_editor->text(), typed);
}

// Up on the first row, Left and Home on the first column move nowhere: the
// editor opens again on its own cell with its text offered whole, as in the
// charge and request grids, so that the next key typed replaces it rather
// than being added to it.
void TestItemEntryGrid::keysBeyondTheEdgeOfferTheCellAgain_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");   // typed over the department first
    QTest::newRow("Left") << int(Qt::Key_Left) << QString();
    QTest::newRow("Home") << int(Qt::Key_Home) << QString();
    QTest::newRow("Up, the department typed again") << int(Qt::Key_Up) << "TQ";
}

void TestItemEntryGrid::keysBeyondTheEdgeOfferTheCellAgain()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    enter("TQ");
    QTest::keyClick(m_editor, Qt::Key_Left);   // back on the department, offered whole
    QCOMPARE(m_grid->Col(), 1);
    QTest::keyClicks(m_editor, typed);
    QTest::keyClick(m_editor, Qt::Key(key));
    QCOMPARE(m_grid->Row(), 1);
    QCOMPARE(m_grid->Col(), 1);
    QVERIFY(m_editor->isVisible());
    QCOMPARE(m_editor->selectedText(), QStringLiteral("TQ"));
    QTest::keyClicks(m_editor, "X");
    QCOMPARE(m_editor->text(), QStringLiteral("X"));
}

void TestItemEntryGrid::figuresReadOrRefused_data()
{
    QTest::addColumn<QString>("typed");     // a quantity, on a service line
    QTest::addColumn<QString>("leave");     // "enter", "down" or "click" (on the code cell)
    QTest::addColumn<QString>("quantity");  // the cell afterwards
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("col");           // where the cursor is afterwards
    QTest::addColumn<QString>("refusal");
    QTest::newRow("separated, Enter") << "1,000" << "enter" << "1000" << "500000.00" << 1 << "";
    // refused, the cell keeps what it held and the editor what was typed
    QTest::newRow("two points, Enter") << "1.5.2" << "enter" << "1" << "500.00" << 5
                                       << "Line 1: \"1.5.2\" cannot be read as a quantity: type it in figures, such as 2, 1500 or 1,500.50.";
    QTest::newRow("two points, Down") << "1.5.2" << "down" << "1" << "500.00" << 5
                                      << "Line 1: \"1.5.2\" cannot be read as a quantity: type it in figures, such as 2, 1500 or 1,500.50.";
    // a click on another cell is refused the same: it moves nothing
    QTest::newRow("two points, a click elsewhere") << "1.5.2" << "click" << "1" << "500.00" << 5
                                                   << "Line 1: \"1.5.2\" cannot be read as a quantity: type it in figures, such as 2, 1500 or 1,500.50.";
}

void TestItemEntryGrid::figuresReadOrRefused()
{
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(int, col);
    QFETCH(QString, refusal);
    enter("TQ");
    enter("TQ01");
    QCOMPARE(m_grid->Col(), 5);
    enter("1");
    QCOMPARE(m_grid->TextMatrix(1, 6), QStringLiteral("500.00"));
    // back on the quantity
    m_grid->setRow(1);
    m_grid->setCol(5);
    m_entry->OpenEditor();
    MessageScript msgs;
    if (!refusal.isEmpty())
        msgs.expect(refusal);
    m_editor->clear();
    QTest::keyClicks(m_editor, typed);
    if (leave == QLatin1String("enter"))
        QTest::keyClick(m_editor, Qt::Key_Return);
    else if (leave == QLatin1String("down"))
        QTest::keyClick(m_editor, Qt::Key_Down);
    else
        testsupport::clickAt(m_grid->viewport(), m_grid->viewport()->mapFrom(m_grid, m_grid->CellRect(1, 2, true).center()));
    if (!refusal.isEmpty()) {
        // one refusal only, and the editor stays on what was typed
        QCOMPARE(m_editor->selectedText(), typed);
        QVERIFY(m_editor->isVisible());
    }
    QVERIFY(msgs.allConsumed());
    QCOMPARE(msgs.seen().size(), refusal.isEmpty() ? 0 : 1);
    QCOMPARE(m_grid->TextMatrix(1, 5), quantity);
    QCOMPARE(m_grid->TextMatrix(1, 6), amount);
    QCOMPARE(m_grid->Row(), leave == QLatin1String("enter") && refusal.isEmpty() ? 2 : 1);
    QCOMPARE(m_grid->Col(), col);
    if (!refusal.isEmpty()) {
        QCOMPARE(m_editor->text(), typed);
        // typed over, it goes on
        m_editor->selectAll();
        enter("3");
        QCOMPARE(m_grid->TextMatrix(1, 6), QStringLiteral("1500.00"));
    }
}

void TestItemEntryGrid::cellWrittenUnderTheEditorShowsInIt()
{
    enter("TQ");
    enter("TQ01");
    QCOMPARE(m_grid->Col(), 5);
    QCOMPARE(m_editor->text(), QStringLiteral("1"));
    // The window writes the cell the editor lies over; the next key types on
    // what it shows.
    m_grid->setTextMatrix(1, 5, QStringLiteral("4"));
    QCOMPARE(m_editor->text(), QStringLiteral("4"));
    m_editor->end(false);
    QTest::keyClicks(m_editor, QStringLiteral("0"));
    QCOMPARE(m_editor->text(), QStringLiteral("40"));
    QTest::keyClick(m_editor, Qt::Key_Return);
    QCOMPARE(m_grid->TextMatrix(1, 5), QStringLiteral("40"));
    QCOMPARE(m_grid->TextMatrix(1, 6), QStringLiteral("20000.00"));
}

// A department typed again over a priced line starts its quantity at 1 again:
// its amount and the total follow, as the line would be saved.
void TestItemEntryGrid::departmentRetypedKeepsTheAmountInStep()
{
    enter("TQ");
    enter("TQ01");
    enter("3");
    QCOMPARE(m_grid->TextMatrix(1, 6), QStringLiteral("1500.00"));
    QCOMPARE(m_total->text(), QStringLiteral("1500.00"));
    m_grid->setRow(1);
    m_grid->setCol(1);
    m_entry->OpenEditor();
    enter("TQ");
    QCOMPARE(m_grid->TextMatrix(1, 5), QStringLiteral("3"));
    QCOMPARE(m_grid->TextMatrix(1, 6), QStringLiteral("1500.00"));
    QCOMPARE(m_total->text(), QStringLiteral("1500.00"));
}

QTEST_MAIN(TestItemEntryGrid)
#include "tst_itementrygrid.moc"
