// The grid-entry behaviour: navigation keys, column rules, rows and checks, on a
// grid laid out like the charge entry grid.
#include "common/GridEntry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "ChildProcess.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <memory>
#include <tuple>

class TestGridEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void sidewaysKeysSkipExemptColumns_data();
    void sidewaysKeysSkipExemptColumns();
    void sidewaysKeysMoveInTextBeingTyped_data();
    void sidewaysKeysMoveInTextBeingTyped();
    void doctorAndDiscountRowsUseTheShiftedTest_data();
    void doctorAndDiscountRowsUseTheShiftedTest();
    void numericColumnsFilterCharacters_data();
    void numericColumnsFilterCharacters();
    void otherColumnsAreUpperCased();
    void enterAdvances_data();
    void enterAdvances();
    void enterStoppedByTheColumnActionMovesNothing();
    void upAndDownStayInsideTheGrid();
    void addRowOnlyForCompleteLines();
    void deleteRow();
    void checkCodeLooksAtOtherRowsOfTheSameDepartment();
    void leavingAnEmptiedCellKeepsItsNeighbour();
    void editorLiesOverTheCurrentCell();
    void editorShowsACellWrittenUnderIt();
    void numbersAreReadBeforeTheyGoOn_data();
    void numbersAreReadBeforeTheyGoOn();
    void escapeOnTheClosedEditorKeepsItClosedForTyping();
    void emptyRequiredCellIsAskedFor_data();
    void emptyRequiredCellIsAskedFor();
    void aLetterTakesTheCellBeforeItsButton_data();
    void aLetterTakesTheCellBeforeItsButton();
    void aClickOnAnotherControlTakesTheCellFirst_data();
    void aClickOnAnotherControlTakesTheCellFirst();
    void returnOverAnUnchangedCellRunsNoStep();
    void linesReadOverUntakenTextStopTheTests();

private:
    void fill(const QList<QStringList>& rows);
    // The department's step: counted, and refused when `refuse` is set;
    // taken, the cell holds what was typed.
    void countSteps(int& steps, const bool& refuse);
    std::unique_ptr<QWidget> m_frame;
    ui::FlexGrid* grid = nullptr;
    ui::TextBox* editor = nullptr;
    GridEntry* g = nullptr;
};

void TestGridEntry::init()
{
    m_frame = std::make_unique<QWidget>();
    m_frame->resize(1000, 400);
    auto* v = new QVBoxLayout(m_frame.get());
    grid = new ui::FlexGrid(QStringLiteral("grid"), m_frame.get());
    v->addWidget(grid);
    editor = new ui::TextBox(QStringLiteral("editor"), m_frame.get());
    g = new GridEntry(grid, editor, m_frame.get());
    g->LengthTable = { 0, 6, 8, 35, 0, 0, 0, 0 };
    g->NumericTable = { false, false, false, false, true, true, true, false };
    g->NavigationExempt = { { 1, 3 }, { 2, 6 } };
    g->LastNavigableCol = 7;
    g->ShiftedRow = [this](int row) {
        const QString d = grid->TextMatrix(row, 1);
        return d == QLatin1String("MD") || d == QLatin1String("SM");
    };
    g->StartGrid(QStringLiteral("<# |<Dept.Code|<Item Code|< Item   Description    |<Quantity |<Unit Price|<Amount "), 11);
    m_frame->show();
}

void TestGridEntry::cleanup()
{
    m_frame.reset();
}

// Rows from row 1, columns from column 1 (column 0 is numbered).
void TestGridEntry::fill(const QList<QStringList>& rows)
{
    grid->setRows(int(rows.size()) + 1);
    for (int r = 0; r < rows.size(); ++r) {
        grid->setTextMatrix(r + 1, 0, GridEntry::RowNumberText(r + 1));
        for (int c = 0; c < rows[r].size(); ++c)
            grid->setTextMatrix(r + 1, c + 1, rows[r][c]);
    }
    g->RowCounter = int(rows.size());
}

void TestGridEntry::sidewaysKeysSkipExemptColumns_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("End from 2 skips the description") << 2 << int(Qt::Key_End) << 4;
    QTest::newRow("End from 5 skips the amount") << 5 << int(Qt::Key_End) << 7;
    QTest::newRow("End stops at the stock column") << 7 << int(Qt::Key_End) << 7;
    QTest::newRow("Home from 4 skips the description") << 4 << int(Qt::Key_Home) << 2;
    QTest::newRow("Home in column 1 stays") << 1 << int(Qt::Key_Home) << 1;
    QTest::newRow("Home from 7 skips the amount") << 7 << int(Qt::Key_Home) << 5;
    // Left and Right over an empty editor do as Home and End.
    QTest::newRow("Right from 2 skips the description") << 2 << int(Qt::Key_Right) << 4;
    QTest::newRow("Right from 5 skips the amount") << 5 << int(Qt::Key_Right) << 7;
    QTest::newRow("Left from 4 skips the description") << 4 << int(Qt::Key_Left) << 2;
    QTest::newRow("Left in column 1 stays") << 1 << int(Qt::Key_Left) << 1;
}

void TestGridEntry::sidewaysKeysSkipExemptColumns()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    grid->setCol(from);
    // The first navigation key fills the exempt table before it moves.
    QTest::keyClick(editor, Qt::Key(key));
    QCOMPARE(grid->Col(), to);
    QCOMPARE(grid->Row(), 1);
}

// Over a cell's text offered whole for typing over, the sideways keys leave
// the cell; in text being typed (or with a caret placed in it) they move in it.
void TestGridEntry::sidewaysKeysMoveInTextBeingTyped_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("to");
    for (const auto& [name, key, to] : { std::tuple{ "Left", Qt::Key_Left, 1 }, std::tuple{ "Right", Qt::Key_Right, 4 },
                                         std::tuple{ "Home", Qt::Key_Home, 1 }, std::tuple{ "End", Qt::Key_End, 4 } }) {
        QTest::newRow(qPrintable(QStringLiteral("%1 over the cell's text").arg(QLatin1String(name))))
            << int(key) << false << to;
        QTest::newRow(qPrintable(QStringLiteral("%1 in typed text").arg(QLatin1String(name)))) << int(key) << true << 2;
    }
}

void TestGridEntry::sidewaysKeysMoveInTextBeingTyped()
{
    QFETCH(int, key);
    QFETCH(bool, typed);
    QFETCH(int, to);
    fill({ { "HM", "HD05", "CATHETER CARE", "1", "", "" } });
    grid->setRow(1);
    grid->setCol(2);
    QCOMPARE(editor->selectedText(), QStringLiteral("HD05"));
    if (typed) {
        QTest::keyClicks(editor, QStringLiteral("HD0"));
        QTest::keyClick(editor, Qt::Key_Left);   // into the text
    }
    QTest::keyClick(editor, Qt::Key(key));
    QCOMPARE(grid->Col(), to);
    if (typed)
        QCOMPARE(editor->text(), QStringLiteral("HD0"));
}

void TestGridEntry::doctorAndDiscountRowsUseTheShiftedTest_data()
{
    QTest::addColumn<QString>("dept");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("exempt");
    QTest::newRow("MD department skipped") << "MD" << 1 << true;
    QTest::newRow("MD description editable") << "MD" << 3 << false;
    QTest::newRow("MD quantity skipped") << "MD" << 4 << true;
    QTest::newRow("MD unit price editable") << "MD" << 5 << false;
    QTest::newRow("SM amount editable") << "SM" << 6 << false;
    QTest::newRow("ordinary description skipped") << "HM" << 3 << true;
    QTest::newRow("ordinary amount skipped") << "HM" << 6 << true;
    QTest::newRow("ordinary quantity editable") << "HM" << 4 << false;
}

void TestGridEntry::doctorAndDiscountRowsUseTheShiftedTest()
{
    QFETCH(QString, dept);
    QFETCH(int, col);
    QFETCH(bool, exempt);
    g->ExemptTable[1] = 3;
    g->ExemptTable[2] = 6;
    grid->setTextMatrix(1, 1, dept);
    const bool shifted = dept == QLatin1String("MD") || dept == QLatin1String("SM");
    QCOMPARE(shifted ? g->ExcemptCol1(col) : g->ExcemptCol(col), exempt);
    // PutTextBox leaves the editor where it is for an exempt column.
    editor->move(3, 3);
    g->PutTextBox(col, 1);
    QCOMPARE(editor->pos() == QPoint(3, 3), exempt);
}

void TestGridEntry::numericColumnsFilterCharacters_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("quantity digits and point") << 4 << "12.5" << "12.5";
    QTest::newRow("quantity refuses letters, blanks, minus") << 4 << "a -3b" << "3";
    QTest::newRow("unit price takes the slash") << 5 << "1/2" << "1/2";
    QTest::newRow("description takes anything, upper-cased") << 3 << "gauze 4x4" << "GAUZE 4X4";
}

void TestGridEntry::numericColumnsFilterCharacters()
{
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    grid->setCol(col);
    editor->clear();
    QTest::keyClicks(editor, typed);
    QCOMPARE(editor->text(), kept);
}

void TestGridEntry::otherColumnsAreUpperCased()
{
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("hm"));
    QCOMPARE(editor->text(), QStringLiteral("HM"));
    // Backspace still edits in a numeric column.
    grid->setCol(4);
    editor->setText(QStringLiteral("25"));
    editor->end(false);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->text(), QStringLiteral("2"));
}

void TestGridEntry::enterAdvances_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("toRow");
    QTest::addColumn<int>("toCol");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("department to item") << 1 << 1 << 1 << 1 << 2 << 2;
    QTest::newRow("item to quantity") << 1 << 1 << 2 << 1 << 4 << 2;
    QTest::newRow("unit price of the last, complete row: next row") << 1 << 1 << 5 << 2 << 1 << 2;
    QTest::newRow("unit price of an inner row: next row") << 2 << 1 << 5 << 2 << 1 << 3;
}

void TestGridEntry::enterAdvances()
{
    QFETCH(int, rows);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, toRow);
    QFETCH(int, toCol);
    QFETCH(int, rowsAfter);
    QList<QStringList> lines;
    for (int i = 0; i < rows; ++i)
        lines << QStringList { "HM", "HD01", "HEMODIALYSIS", "1", "3500", "3500" };
    fill(lines);
    int totals = 0;
    g->AfterAdvance = [&totals] { ++totals; };
    grid->setRow(row);
    grid->setCol(col);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(grid->Row(), toRow);
    QCOMPARE(grid->Col(), toCol);
    QCOMPARE(grid->Rows() - 1, rowsAfter);
    QCOMPARE(totals, 1);
    QCOMPARE(grid->TextMatrix(grid->Rows() - 1, 0), GridEntry::RowNumberText(rowsAfter));
}

void TestGridEntry::enterStoppedByTheColumnActionMovesNothing()
{
    int seen = -1;
    g->ColumnAction = [&seen](GridEntry&, int& entryCol) {
        seen = entryCol;
        return false;
    };
    grid->setCol(2);
    editor->setText(QStringLiteral("X1"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(seen, 2);
    QCOMPARE(grid->Col(), 2);
    QCOMPARE(editor->text(), QStringLiteral("X1"));
    QCOMPARE(grid->TextMatrix(1, 2), QString());
}

void TestGridEntry::upAndDownStayInsideTheGrid()
{
    // Two entered lines and the empty line after them, as the grid keeps them.
    fill({ { "HM", "HD01", "A", "1", "1", "1" }, { "HY", "MD210", "B", "2", "2", "4" }, {} });
    grid->setRow(1);
    QTest::keyClick(editor, Qt::Key_Up);
    QCOMPARE(grid->Row(), 1);
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(grid->Row(), 2);
    QCOMPARE(editor->text(), QStringLiteral("HY"));
    QTest::keyClick(editor, Qt::Key_Down);
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(grid->Row(), 3);
    QCOMPARE(grid->Rows(), 4);   // moving over complete lines appends no further line
}

void TestGridEntry::addRowOnlyForCompleteLines()
{
    fill({ { "HM", "HD01", "A", "1", "1", "1" }, { "HY", "MD210", "B", "2", "2", "" } });
    g->AddRow(1);
    QCOMPARE(grid->Rows(), 3);   // the last row lacks its amount
    grid->setTextMatrix(2, 6, QStringLiteral("4"));
    g->AddRow(1);
    QCOMPARE(grid->Rows(), 4);
    QCOMPARE(grid->TextMatrix(3, 0), QStringLiteral(" 3"));
    QCOMPARE(g->RowCounter, 3);
    // A single incomplete row gets nothing appended.
    fill({ { "HM", "", "", "", "", "" } });
    g->AddRow(1);
    QCOMPARE(grid->Rows(), 2);
}

void TestGridEntry::deleteRow()
{
    fill({ { "HY", "MD210", "HEPARIN", "1", "350", "350", "199", "PACKAGE A", "PKG-A", "6500" },
           { "HM", "HD01", "HEMODIALYSIS", "1", "3500", "3500" },
           { "HQ", "SP110", "DIALYZER", "1", "1800", "1800", "200" } });
    g->DeleteRow(1);
    // the last line is complete: an empty line is added for the next entry
    QCOMPARE(grid->Rows(), 5);
    for (int c = 1; c <= 10; ++c)
        QVERIFY2(grid->TextMatrix(1, c).isEmpty(), qPrintable(QStringLiteral("column %1").arg(c)));
    QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral(" 1"));
    QCOMPARE(grid->TextMatrix(3, 1), QStringLiteral("HQ"));
    QCOMPARE(grid->Row(), 4);   // the editor goes to the empty last row, not over HQ
    QCOMPARE(editor->text(), QString());

    g->DeleteRow(2);
    QCOMPARE(grid->Rows(), 4);   // the empty line added above stays last
    QCOMPARE(grid->TextMatrix(2, 1), QStringLiteral("HQ"));
    QCOMPARE(grid->TextMatrix(2, 0), QStringLiteral(" 3"));   // numbered as it was
    QCOMPARE(g->RowCounter, 3);
    g->Renumber();
    QCOMPARE(grid->TextMatrix(2, 0), QStringLiteral(" 2"));
}

void TestGridEntry::checkCodeLooksAtOtherRowsOfTheSameDepartment()
{
    fill({ { "HY", "MD210" }, { "HQ", "SP110" }, { "HY", "MD220" }, { "HY", "" }, { "HY", "MD230" } });
    grid->setRow(4);
    QVERIFY(g->Check_Code(QStringLiteral("MD210")));
    QVERIFY(g->Check_Code(QStringLiteral(" MD220 ")));
    QVERIFY(!g->Check_Code(QStringLiteral("SP110")));   // another department
    QVERIFY(g->Check_Code(QStringLiteral("MD230")));    // the last row counts like every other
    QVERIFY(!g->Check_Code(QStringLiteral("md210")));   // exact, case included
    grid->setRow(1);
    QVERIFY(!g->Check_Code(QStringLiteral("MD210")));   // its own row does not count
}

void TestGridEntry::leavingAnEmptiedCellKeepsItsNeighbour()
{
    fill({ { "HM", "HD01", "HEMODIALYSIS", "1", "3500", "3500" } });
    grid->setCol(2);
    editor->clear();
    grid->setCol(4);
    QCOMPARE(grid->TextMatrix(1, 1), QStringLiteral("HM"));
    QCOMPARE(grid->TextMatrix(1, 2), QStringLiteral("HD01"));
    QCOMPARE(grid->Col(), 4);
}

void TestGridEntry::editorLiesOverTheCurrentCell()
{
    g->ExemptTable[1] = 3;
    g->ExemptTable[2] = 6;
    grid->setCol(3);   // exempt columns can still be clicked into
    // Exactly the cell as the grid draws it, in the editor's parent.
    const QRect cell = grid->CellRect(grid->Row(), 3);
    QCOMPARE(editor->geometry(), QRect(grid->mapTo(editor->parentWidget(), cell.topLeft()), cell.size()));
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->maxLength(), 35);
}

void TestGridEntry::editorShowsACellWrittenUnderIt()
{
    fill({ { "HY", "MD220", "EPOETIN", "1", "1200", "1200" } });
    grid->setCol(5);
    QCOMPARE(editor->text(), QStringLiteral("1200"));
    // The window reprices the line under the open editor (a discount switch).
    grid->setTextMatrix(1, 5, QStringLiteral("1100"));
    QCOMPARE(editor->text(), QStringLiteral("1100"));
    QCOMPARE(editor->selectedText(), QStringLiteral("1100"));
    // A cell beside it changes nothing in the editor.
    grid->setTextMatrix(1, 6, QStringLiteral("1100"));
    QCOMPARE(editor->text(), QStringLiteral("1100"));
    // Leaving writes the price shown, not the one the editor opened with.
    grid->setCol(4);
    QCOMPARE(grid->TextMatrix(1, 5), QStringLiteral("1100"));
}

void TestGridEntry::numbersAreReadBeforeTheyGoOn_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");        // "enter", "up" or "leave" (another cell made current)
    QTest::addColumn<QString>("seen");       // the editor's text the column action sees; "-" not run
    QTest::addColumn<QString>("stored");     // the quantity cell afterwards
    QTest::addColumn<bool>("refused");
    QTest::newRow("separated, Enter") << "1,500" << "enter" << "1500" << "" << false;
    QTest::newRow("separated, left") << "1,500" << "leave" << "-" << "1500" << false;
    QTest::newRow("two points, Enter") << "1.5.2" << "enter" << "-" << "2" << true;
    QTest::newRow("two points, Up") << "1.5.2" << "up" << "-" << "2" << true;
    QTest::newRow("two points, left") << "1.5.2" << "leave" << "-" << "2" << true;
}

void TestGridEntry::numbersAreReadBeforeTheyGoOn()
{
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QString, seen);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    fill({ { "HY", "MD210", "HEPARIN", "2", "350", "700" }, {} });
    g->NumberNames = { { 4, QStringLiteral("a quantity") } };
    QString seenByAction = QStringLiteral("-");
    g->ColumnAction = [&](GridEntry&, int& col) {
        if (col == 4)
            seenByAction = editor->text();
        return false;
    };
    QStringList messages;
    const ui::MessageHandler before = ui::setMessageHandler([&](const ui::Message& m) {
        messages << m.text;
        return int(ui::vbOK);
    });
    grid->setRow(1);
    grid->setCol(4);
    editor->setText(typed);
    if (key == QLatin1String("enter"))
        QTest::keyClick(editor, Qt::Key_Return);
    else if (key == QLatin1String("up"))
        QTest::keyClick(editor, Qt::Key_Up);
    else
        grid->setCol(2);
    ui::setMessageHandler(before);
    QCOMPARE(seenByAction, seen);
    if (!stored.isEmpty())
        QCOMPARE(grid->TextMatrix(1, 4), stored);
    QCOMPARE(messages.size(), refused ? 1 : 0);
    if (refused) {
        QCOMPARE(messages[0], QStringLiteral("Line 1: \"1.5.2\" cannot be read as a quantity: type it in figures, such "
                                             "as 2, 1500 or 1,500.50."));
        // The keys stop where it was typed; a click elsewhere drops it.
        QCOMPARE(grid->Col(), key == QLatin1String("leave") ? 2 : 4);
        QCOMPARE(grid->Row(), 1);
    }
}

void TestGridEntry::escapeOnTheClosedEditorKeepsItClosedForTyping()
{
    fill({ { "HM", "HD05", "CATHETER CARE", "", "", "" } });
    grid->setRow(1);
    grid->setCol(4);
    editor->setText(QStringLiteral("2"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(editor->isHidden());
    QCOMPARE(grid->TextMatrix(1, 4), QString());
    // Escape again, on the grid: the editor stays closed...
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(editor->isHidden());
    // ...so that a figure typed on the grid opens it and goes into it.
    QTest::keyClicks(grid, QStringLiteral("2"));
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->text(), QStringLiteral("2"));
    QCOMPARE(grid->Col(), 4);
}

// A cell the line needs, still empty on a line begun, goes through its step
// whichever way it is left but along the line (Left, Right, Home, End), and
// the step's refusal keeps the editor on it; a line not begun needs nothing.
void TestGridEntry::emptyRequiredCellIsAskedFor_data()
{
    QTest::addColumn<bool>("begun");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("asked");
    QTest::newRow("Down from a begun line") << true << int(Qt::Key_Down) << true;
    QTest::newRow("Tab from a begun line") << true << int(Qt::Key_Tab) << true;
    QTest::newRow("End along a begun line") << true << int(Qt::Key_End) << false;
    QTest::newRow("Home along a begun line") << true << int(Qt::Key_Home) << false;
    QTest::newRow("Down from a line not begun") << false << int(Qt::Key_Down) << false;
}

void TestGridEntry::emptyRequiredCellIsAskedFor()
{
    QFETCH(bool, begun);
    QFETCH(int, key);
    QFETCH(bool, asked);
    int seen = -1;
    g->StoreOnLeave = false;
    g->RequiredCols = { 1, 4, 6 };
    g->ColumnAction = [&seen](GridEntry&, int& entryCol) {
        seen = entryCol;
        return false;   // an empty quantity is refused
    };
    if (begun)
        fill({ { "HM", "HD01", "A", "", "1", "1" }, {} });
    else
        fill({ {}, { "HM", "HD01", "A", "1", "1", "1" } });
    grid->setRow(1);
    grid->setCol(4);
    QVERIFY(editor->isVisible());
    QTest::keyClick(editor, Qt::Key(key));
    QCOMPARE(seen, asked ? 4 : -1);
    QCOMPARE(grid->Row() == 1 && grid->Col() == 4, asked);
}

void TestGridEntry::countSteps(int& steps, const bool& refuse)
{
    g->StoreOnLeave = false;
    g->ColumnAction = [this, &steps, &refuse](GridEntry&, int&) {
        ++steps;
        if (refuse)
            return false;
        grid->setTextMatrix(grid->Row(), grid->Col(), editor->text());
        return true;
    };
    m_frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    grid->setRow(1);
    grid->setCol(1);
    QVERIFY(editor->isVisible());
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("HM"));
    QVERIFY(g->HoldsUntaken());
}

void TestGridEntry::aLetterTakesTheCellBeforeItsButton_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::newRow("taken") << false;
    QTest::newRow("refused") << true;
}

// A button's letter pressed while the editor holds typed text (the focus
// need not move): the cell goes through its step first, and the button acts
// only on what the step took; refused, the button does not act and the
// editor keeps the text and the keys.
void TestGridEntry::aLetterTakesTheCellBeforeItsButton()
{
    QFETCH(bool, refuse);
    auto* button = new QPushButton(QStringLiteral("&Go"), m_frame.get());
    m_frame->layout()->addWidget(button);
    button->show();
    int clicks = 0;
    QString seen;
    connect(button, &QPushButton::clicked, this, [&] {
        ++clicks;
        seen = grid->TextMatrix(1, 1);
    });
    int steps = 0;
    countSteps(steps, refuse);
    QTest::keyClick(editor, Qt::Key_G, Qt::AltModifier);
    QCOMPARE(steps, 1);
    if (refuse) {
        QTest::qWait(300);   // a button pressed by its letter clicks after its animation
        QCOMPARE(clicks, 0);
        QCOMPARE(editor->text(), QStringLiteral("HM"));
        QVERIFY(editor->hasFocus());
        QVERIFY(grid->TextMatrix(1, 1).isEmpty());
    } else {
        QTRY_COMPARE(clicks, 1);
        QCOMPARE(seen, QStringLiteral("HM"));
        QVERIFY(!g->HoldsUntaken());
    }
}

void TestGridEntry::aClickOnAnotherControlTakesTheCellFirst_data()
{
    QTest::addColumn<bool>("refuse");
    QTest::newRow("taken") << false;
    QTest::newRow("refused") << true;
}

// A click on another control of the window takes the cell first; refused,
// the focus stays in the editor and the click does nothing.
void TestGridEntry::aClickOnAnotherControlTakesTheCellFirst()
{
    QFETCH(bool, refuse);
    auto* box = new QLineEdit(m_frame.get());
    m_frame->layout()->addWidget(box);
    box->show();
    int steps = 0;
    countSteps(steps, refuse);
    QTest::mouseClick(box->window()->windowHandle(), Qt::LeftButton, {},
                      box->window()->windowHandle()->mapFromGlobal(box->mapToGlobal(box->rect().center())));
    QCOMPARE(steps, 1);
    QCOMPARE(QApplication::focusWidget(), refuse ? static_cast<QWidget*>(editor) : static_cast<QWidget*>(box));
    QCOMPARE(grid->TextMatrix(1, 1), refuse ? QString() : QStringLiteral("HM"));
}

// Return over a cell whose text was not changed runs no step when the cell
// stands taken: it only moves on. Typed over, the step runs.
void TestGridEntry::returnOverAnUnchangedCellRunsNoStep()
{
    int steps = 0;
    g->StoreOnLeave = false;
    g->StandsTaken = [](int, int) { return true; };
    g->ColumnAction = [&](GridEntry&, int&) {
        ++steps;
        return true;
    };
    fill({ { "HM", "HD01", "A", "2", "10", "20" }, {} });
    grid->setRow(1);
    grid->setCol(2);
    grid->setCol(1);
    QCOMPARE(editor->text(), QStringLiteral("HM"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(steps, 0);
    QCOMPARE(grid->Col(), 2);
    QTest::keyClicks(editor, QStringLiteral("HD05"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(steps, 1);
}

// The lines read while the editor holds text no step took: a fault of the
// program, which stops the tests on the spot.
void TestGridEntry::linesReadOverUntakenTextStopTheTests()
{
    QVERIFY(GridEntry::StrictReading);   // the test support turns it on
    grid->setRow(1);
    grid->setCol(1);
    QVERIFY(editor->isVisible());
    const auto read = [this] {
        // Quiet: the stop is the answer, not a failure of this test.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        g->ReadingLines("the total");
        return QStringLiteral("read");
    };
    int status = 0;
    QCOMPARE(testsupport::inChildProcess(read, nullptr, &status), QStringLiteral("read"));
    QTest::keyClicks(editor, QStringLiteral("HM"));
    QVERIFY(g->HoldsUntaken());
    QCOMPARE(testsupport::inChildProcess(read, nullptr, &status), QString());
    QCOMPARE(status, -1);
}

QTEST_MAIN(TestGridEntry)
#include "tst_gridentry.moc"
