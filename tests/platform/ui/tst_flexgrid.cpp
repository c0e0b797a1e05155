// The grid of the list and entry windows.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Keys.h"
#include <QHeaderView>
#include <algorithm>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QTest>

using ui::FlexGrid;

class TestFlexGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newGridHasHeaderAndOneRow();
    void rowByRowRule_data();
    void rowByRowRule();
    void removingTheOnlyRowBlanksIt();
    void bindFillsFromAResult();
    void bindEmptyResultLeavesTheHeaderOnly();
    void widthsAreTwips_data();
    void widthsAreTwips();
    void hiddenColumnKeepsItsText();
    void formatStringSetsCaptionsAndAlignment();
    void formatStringNeverDropsColumns();
    void clearEmptiesEveryCellButKeepsShape();
    void cellOutsideTheGridIsAnError();
    void settingRowRaisesLeaveThenEnter();
    void shrinkingMovesTheCurrentCellSilently();
    void userMovesRaiseTheSameEvents();
    void keysReachTheHandlers();
    void clickOnAHeaderReportsRowZero();
    void cellFormattingFollowsTheCurrentCell();
    void longResultShowsWithoutMakingEveryText();
    void writingABoundRowKeepsItsOtherCells();
    void formatsMoveWithTheirRows();
    void columnsFitWithoutMakingALongResult();
    void narrowGridCutsOnlyItsLongestTexts();
    void paddedHeadingReadsBackWhole();
};

void TestFlexGrid::newGridHasHeaderAndOneRow()
{
    FlexGrid g;
    // A new grid has one header row and one fixed column, so Rows and Cols are both 2, the current
    // cell is (1,1), and the one blank data row makes IsEmpty true.
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.Cols(), 2);
    QCOMPARE(g.Row(), 1);
    QCOMPARE(g.Col(), 1);
    QVERIFY(g.IsEmpty());
    QCOMPARE(g.DataRowCount(), 0);
}

// Each step is "+text" (a writer adds a line with `text` in column 1) or "-n"
// (row n is removed); the result is the rows' column-1 texts.
void TestFlexGrid::rowByRowRule_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("first line fills row 1") << QStringList{ "+A" } << QStringList{ "A" };
    QTest::newRow("second line appends") << QStringList{ "+A", "+B" } << QStringList{ "A", "B" };
    QTest::newRow("middle removed") << QStringList{ "+A", "+B", "+C", "-2" } << QStringList{ "A", "C" };
    QTest::newRow("only line removed blanks row 1") << QStringList{ "+A", "-1" } << QStringList{ "" };
    QTest::newRow("refilled after blanking") << QStringList{ "+A", "-1", "+B" } << QStringList{ "B" };
    QTest::newRow("remove down to one then add")
        << QStringList{ "+A", "+B", "-1", "-1", "+C" } << QStringList{ "C" };
}

void TestFlexGrid::rowByRowRule()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, rows);
    FlexGrid g;
    g.setCols(4);
    for (const QString& s : steps) {
        if (s.startsWith('+')) {
            // NextWriteRow gives row 1 while that row is blank and otherwise a new row at the end,
            // as the rows of the data show.
            const int r = g.NextWriteRow();
            g.setTextMatrix(r, 1, s.mid(1));
            // Column 2 gets a text too, so a removal can be seen to blank every data column and
            // not only column 1.
            g.setTextMatrix(r, 2, QStringLiteral("x"));
        } else {
            g.RemoveItem(s.mid(1).toInt());
        }
    }
    QStringList got;
    for (int r = 1; r < g.Rows(); ++r)
        got << g.TextMatrix(r, 1);
    QCOMPARE(got, rows);
    // IsEmpty must be true only when the one remaining row is the blank row 1.
    QCOMPARE(g.IsEmpty(), rows == QStringList{ "" });
}

void TestFlexGrid::removingTheOnlyRowBlanksIt()
{
    FlexGrid g;
    g.setCols(4);
    g.setTextMatrix(1, 0, QStringLiteral(" 1"));
    g.setTextMatrix(1, 1, QStringLiteral("LB"));
    g.setTextMatrix(1, 3, QStringLiteral("150.00"));
    // Removing the only data row keeps row 1 in place but blanks its data columns.
    g.RemoveItem(1);
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.TextMatrix(1, 1), QString());
    QCOMPARE(g.TextMatrix(1, 3), QString()); // the amount goes too
    QCOMPARE(g.TextMatrix(1, 0), QStringLiteral(" 1")); // the fixed column is the window's
}

void TestFlexGrid::bindFillsFromAResult()
{
    // The three records cover text, text with a null, and a double with a 64-bit integer, to check
    // how each reads back.
    db::Recordset rs({ "Revenue", "RevenueID" },
                     { { QStringLiteral("LABORATORY"), QStringLiteral("LB") },
                       { QStringLiteral("X-RAY"), QVariant() },
                       { 12.5, qint64(7) } });
    FlexGrid g;
    // The grid starts with 9 rows and text in row 5, to show that bind replaces both the shape and
    // the contents.
    g.setRows(9);
    g.setTextMatrix(5, 1, QStringLiteral("old"));
    g.bind(rs);
    // bind gives one header row plus a row per record (1 + 3 = 4) and the fixed column plus a
    // column per field (1 + 2 = 3), with the field names in row 0.
    QCOMPARE(g.Rows(), 4);
    QCOMPARE(g.Cols(), 3);
    QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Revenue"));
    QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("RevenueID"));
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("LABORATORY"));
    QCOMPARE(g.TextMatrix(2, 2), QString()); // null reads as empty
    // Numbers read back as text: 12.5 as "12.5" and qint64 7 as "7".
    QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("12.5"));
    QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("7"));
    QCOMPARE(g.TextMatrix(1, 0), QString());
    // After bind the current cell is the first data cell.
    QCOMPARE(g.Row(), 1);
    QCOMPARE(g.Col(), 1);
}

void TestFlexGrid::bindEmptyResultLeavesTheHeaderOnly()
{
    FlexGrid g;
    QSignalSpy enter(&g, &FlexGrid::EnterCell);
    // An empty result leaves only the header row, so there is no data row to be current: Row is 0
    // and EnterCell is not raised.
    g.bind(db::Recordset({ "Name", "Code" }, {}));
    QCOMPARE(g.Rows(), 1);
    QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("Code"));
    QVERIFY(g.IsEmpty());
    QCOMPARE(g.Row(), 0);
    QCOMPARE(enter.count(), 0);
    // Adding a data row makes row 1 current, again without EnterCell.
    g.setRows(2); // a data row again: it becomes current
    QCOMPARE(g.Row(), 1);
    QCOMPARE(enter.count(), 0);
}

void TestFlexGrid::widthsAreTwips_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    // Twips become pixels at 15 to the pixel: 1500 / 15 = 100.
    QTest::newRow("data column") << 1 << 1500 << 100;
    // 4150 / 15 = 276.67, which rounds to 277.
    QTest::newRow("rounded") << 2 << 4150 << 277;
    // Column 0 is the vertical header: 200 twips is 13.33, which gives 13 pixels.
    QTest::newRow("fixed column") << 0 << 200 << 13;
    // 1 twip is under half a pixel, so it rounds to 0 and hides the fixed column.
    QTest::newRow("one twip is nothing") << 0 << 1 << 0;
    // A data column set to width 0 is hidden rather than drawn 0 pixels wide.
    QTest::newRow("hidden data column") << 2 << 0 << 0;
}

void TestFlexGrid::widthsAreTwips()
{
    QFETCH(int, col);
    QFETCH(int, twips);
    QFETCH(int, pixels);
    FlexGrid g;
    g.setCols(3);
    g.setColWidth(col, twips);
    // ColWidth returns the twips as set and not a value converted back from pixels, so 4150 reads
    // as 4150 and not 277 × 15.
    QCOMPARE(g.ColWidth(col), twips); // reported as set
    if (col == 0) {
        // Grid column 0 is the vertical header, and data column c is view column c − 1.
        QCOMPARE(g.verticalHeader()->isHidden(), pixels == 0);
        if (pixels)
            QCOMPARE(g.verticalHeader()->width(), pixels);
    } else {
        QCOMPARE(g.isColumnHidden(col - 1), pixels == 0);
        if (pixels)
            QCOMPARE(g.columnWidth(col - 1), pixels);
    }
}

void TestFlexGrid::hiddenColumnKeepsItsText()
{
    FlexGrid g;
    g.setCols(12);
    // Grid column 10 is view column 9; hiding it leaves its text readable through TextMatrix.
    g.setColWidth(10, 0);
    g.setTextMatrix(1, 10, QStringLiteral("Chest PA   XR 0012"));
    QVERIFY(g.isColumnHidden(9));
    QCOMPARE(g.TextMatrix(1, 10), QStringLiteral("Chest PA   XR 0012"));
}

void TestFlexGrid::formatStringSetsCaptionsAndAlignment()
{
    FlexGrid g;
    g.setCols(4);
    // The format string is split at "|" into the row-0 captions; a leading "<" aligns the column
    // left, ">" aligns it right, no sign leaves general alignment, and the sign is not kept in the
    // caption.
    g.setFormatString(QStringLiteral(" |<DEPT|QTY|>AMOUNT"));
    QCOMPARE(g.TextMatrix(0, 0), QStringLiteral(" "));
    QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("DEPT"));
    QCOMPARE(g.TextMatrix(0, 3), QStringLiteral("AMOUNT"));
    QCOMPARE(g.ColAlignment(1), int(FlexGrid::flexAlignLeftCenter));
    QCOMPARE(g.ColAlignment(2), int(FlexGrid::flexAlignGeneral));
    QCOMPARE(g.ColAlignment(3), int(FlexGrid::flexAlignRightCenter));
    // the caption decides the width: a longer caption, a wider column
    QVERIFY(g.ColWidth(3) > g.ColWidth(2));
}

void TestFlexGrid::formatStringNeverDropsColumns()
{
    FlexGrid g;
    g.setRows(2);
    g.setCols(12);
    // Eleven fields on twelve columns: the grid keeps all 12 columns, and the twelfth caption
    // stays empty.
    g.setFormatString(QStringLiteral(" |<DEPT|<CODE|<DESCRIPTION|QTY|<AMOUNT|<SECTION|STAT|<REMARKS|LIST|STRING"));
    QCOMPARE(g.Cols(), 12);
    QCOMPARE(g.TextMatrix(0, 10), QStringLiteral("STRING"));
    QCOMPARE(g.TextMatrix(0, 11), QString());
    FlexGrid narrow;
    // Four fields on a new grid of 2 columns widen it to 4.
    narrow.setFormatString(QStringLiteral("a|b|c|d"));
    QCOMPARE(narrow.Cols(), 4);
}

void TestFlexGrid::clearEmptiesEveryCellButKeepsShape()
{
    FlexGrid g;
    g.setRows(3);
    g.setCols(3);
    g.setFormatString(QStringLiteral(" |A|B"));
    g.setColWidth(2, 0);
    g.setTextMatrix(2, 2, QStringLiteral("x"));
    g.setTextMatrix(2, 0, QStringLiteral("2"));
    // Clear empties every cell, the header row and the fixed column included, but keeps the rows,
    // the columns and the widths.
    g.Clear();
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(g.Cols(), 3);
    QCOMPARE(g.TextMatrix(0, 1), QString());
    QCOMPARE(g.TextMatrix(2, 2), QString());
    QCOMPARE(g.TextMatrix(2, 0), QString());
    QCOMPARE(g.ColWidth(2), 0);
}

void TestFlexGrid::cellOutsideTheGridIsAnError()
{
    FlexGrid g;
    // A new grid has rows 0–1 and columns 0–1, so row 2, column 2 and row 5 lie outside it; row 0
    // is the header, which RemoveItem refuses.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.TextMatrix(2, 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setTextMatrix(0, 2, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setRow(5));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.RemoveItem(0));
}

void TestFlexGrid::settingRowRaisesLeaveThenEnter()
{
    FlexGrid g;
    g.setRows(4);
    g.setCols(3);
    QStringList log;
    // LeaveCell logs the cell being left and EnterCell the cell reached; RowColChange follows
    // them.
    connect(&g, &FlexGrid::LeaveCell, &g, [&] { log << QStringLiteral("leave %1,%2").arg(g.Row()).arg(g.Col()); });
    connect(&g, &FlexGrid::EnterCell, &g, [&] { log << QStringLiteral("enter %1,%2").arg(g.Row()).arg(g.Col()); });
    connect(&g, &FlexGrid::RowColChange, &g, [&] { log << QStringLiteral("change"); });
    g.setRow(3);
    g.setCol(2);
    // Setting the row the grid already has raises nothing.
    g.setRow(3); // no move, no events
    QCOMPARE(log, (QStringList{ "leave 1,1", "enter 3,1", "change", "leave 3,1", "enter 3,2", "change" }));
    // View indices are one less than grid numbers: grid cell (3,2) is view row 2, column 1.
    QCOMPARE(g.currentIndex().row(), 2); // the view shows it
    QCOMPARE(g.currentIndex().column(), 1);
}

void TestFlexGrid::shrinkingMovesTheCurrentCellSilently()
{
    FlexGrid g;
    g.setRows(6);
    g.setRow(5);
    QSignalSpy enter(&g, &FlexGrid::EnterCell);
    // Shrinking to 3 rows pulls the current row from 5 to the last row, 2, and removing that row
    // moves it to 1; neither step raises EnterCell.
    g.setRows(3);
    QCOMPARE(g.Row(), 2);
    g.RemoveItem(2);
    QCOMPARE(g.Row(), 1);
    QCOMPARE(enter.count(), 0);
}

void TestFlexGrid::userMovesRaiseTheSameEvents()
{
    FlexGrid g;
    g.setRows(4);
    g.setCols(3);
    g.resize(400, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy enter(&g, &FlexGrid::EnterCell);
    QSignalSpy leave(&g, &FlexGrid::LeaveCell);
    QSignalSpy click(&g, &FlexGrid::Click);
    // A Down arrow from the user raises LeaveCell and EnterCell just as setRow does.
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.Row(), 2);
    QCOMPARE(enter.count(), 1);
    QCOMPARE(leave.count(), 1);
    // View index (2,1) is grid cell (3,2), so the click makes that cell current and records it as
    // MouseRow and MouseCol.
    const QRect cell = g.visualRect(g.model()->index(2, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(g.Row(), 3);
    QCOMPARE(g.Col(), 2);
    QCOMPARE(g.MouseRow(), 3);
    QCOMPARE(g.MouseCol(), 2);
    QCOMPARE(enter.count(), 2);
    QCOMPARE(click.count(), 1);
    // a right click reports the cell but leaves the current one
    const QRect other = g.visualRect(g.model()->index(0, 0));
    // View (0,0) is grid cell (1,1); a right click updates MouseRow but not the current row.
    QTest::mouseClick(g.viewport(), Qt::RightButton, {}, other.center());
    QCOMPARE(g.MouseRow(), 1);
    QCOMPARE(g.Row(), 3);
}

void TestFlexGrid::keysReachTheHandlers()
{
    FlexGrid g;
    g.setRows(4);
    QList<int> downs, presses;
    connect(&g, &FlexGrid::KeyDown, &g, [&](int& code, int) { downs << code; });
    connect(&g, &FlexGrid::KeyPress, &g, [&](int& ascii) { presses << ascii; });
    QTest::keyClick(&g, Qt::Key_F2);
    QTest::keyClick(&g, Qt::Key_Return);
    QTest::keyClick(&g, Qt::Key_A);
    // KeyDown gets every key as a key code; KeyPress gets only keys that give a character, so F2
    // is missing from presses.
    QCOMPARE(downs, (QList<int>{ ui::vbKeyF2, ui::vbKeyReturn, ui::vbKeyA }));
    QCOMPARE(presses, (QList<int>{ 13, 'a' }));
    // a handler that swallows the arrow keeps the current cell
    connect(&g, &FlexGrid::KeyDown, &g, [](int& code, int) {
        if (code == ui::vbKeyDown)
            code = 0;
    });
    QTest::keyClick(&g, Qt::Key_Down);
    QCOMPARE(g.Row(), 1);
}

void TestFlexGrid::clickOnAHeaderReportsRowZero()
{
    FlexGrid g;
    g.setRows(3);
    g.setCols(3);
    g.resize(400, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy click(&g, &FlexGrid::Click);
    QSignalSpy down(&g, &FlexGrid::MouseDown);
    QHeaderView* h = g.horizontalHeader();
    // A right click 5 pixels into header section 1, the second data column.
    QTest::mouseClick(h->viewport(), Qt::RightButton, {}, QPoint(h->sectionPosition(1) + 5, h->height() / 2));
    QCOMPARE(down.count(), 1);
    // MouseDown's first argument is the button, 2 for the right one.
    QCOMPARE(down.first().at(0).toInt(), 2); // right button
    // A header click reports row 0 and the clicked column, leaves the current cell, and raises no
    // Click.
    QCOMPARE(g.MouseRow(), 0);
    QCOMPARE(g.MouseCol(), 2);
    QCOMPARE(g.Row(), 1);
    QCOMPARE(click.count(), 0);
}

void TestFlexGrid::cellFormattingFollowsTheCurrentCell()
{
    FlexGrid g;
    g.setRows(3);
    // Without coordinates, setCellBackColor applies to the current cell, (1,1).
    g.setCellBackColor(QColor(255, 255, 192));
    g.setRow(2);
    // Row 2 does not have the colour; moving back to row 1 finds it again.
    QVERIFY(g.CellBackColor() != QColor(255, 255, 192));
    g.setRow(1);
    QCOMPARE(g.CellBackColor(), QColor(255, 255, 192));
    g.setRow(0);
    // With row 0 current, cell formatting goes to the header, so the bold shows in the header's
    // font.
    g.setCellFontBold(true);
    QVERIFY(g.model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
}

// Ten thousand rows bound: the grid shows its first screen with the texts of
// that screen made, and any cell reads as the result has it.
void TestFlexGrid::longResultShowsWithoutMakingEveryText()
{
    FlexGrid g;
    g.setCols(3);
    g.resize(400, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    std::vector<int> made(10000, 0);
    // FillRows takes the first row, a count, and a maker that is called with an index from 0; made
    // counts the calls for each index.
    g.FillRows(1, 10000, [&made](int i) {
        ++made[size_t(i)];
        return QStringList{ QString::number(i + 1), QStringLiteral("item %1").arg(i + 1) };
    });
    QCOMPARE(g.Rows(), 10001);
    g.viewport()->repaint();
    const auto count = std::count_if(made.begin(), made.end(), [](int n) { return n > 0; });
    // Painting the first screen must make between 1 and 199 rows, far fewer than 10000.
    QVERIFY2(count > 0 && count < 200, qPrintable(QString::number(count)));
    QCOMPARE(g.TextMatrix(9000, 2), QStringLiteral("item 9000"));
    // Reading a cell makes its row once, and a second read of the same row does not call the maker
    // again.
    QCOMPARE(made[8999], 1);
    QCOMPARE(g.TextMatrix(9000, 1), QStringLiteral("9000"));
    QCOMPARE(made[8999], 1); // made once
    // the grid's last row is the result's last, for Ctrl+End and printing
    g.setRow(g.Rows() - 1);
    // On the last row, 10000, Text at the current column 1 gives that row's first field, "10000".
    QCOMPARE(g.Text(), QStringLiteral("10000"));
}

void TestFlexGrid::writingABoundRowKeepsItsOtherCells()
{
    FlexGrid g;
    g.bind(db::Recordset({ "Code", "Name" }, { { QStringLiteral("A1"), QStringLiteral("first") },
                                               { QStringLiteral("B2"), QStringLiteral("second") } }));
    // Writing one cell of a bound row keeps the row's other cells from the result.
    g.setTextMatrix(2, 2, QStringLiteral("changed"));
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("B2"));
    QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("changed"));
    QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("first"));
    // AddItem splits the text at tabs: the leading tab leaves column 0 empty, and "C3" and "third"
    // go to columns 1 and 2; the second argument inserts the line as row 1, which pushes A1 down
    // to row 2.
    g.AddItem(QStringLiteral("\tC3\tthird"), 1);
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("C3"));
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("A1"));
    // Removing row 2 (A1) brings the changed B2 row up to row 2 and leaves 3 rows.
    g.RemoveItem(2);
    QCOMPARE(g.TextMatrix(2, 2), QStringLiteral("changed"));
    QCOMPARE(g.Rows(), 3);
}

void TestFlexGrid::formatsMoveWithTheirRows()
{
    FlexGrid g;
    g.setRows(5);
    // Yellow goes on grid row 2 and bold on grid row 3, both in column 1, which is view column 0.
    g.setCellBackColor(2, 1, Qt::yellow);
    g.setCellFontBold(3, 1, true);
    g.AddItem(QString(), 1); // a row before them
    // View row r is grid row r + 1: after the insert at row 1, the yellow has moved to grid row 3
    // and the bold to grid row 4, while grid row 2 (view row 1) has no colour.
    QCOMPARE(g.model()->data(g.model()->index(2, 0), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    QVERIFY(g.model()->data(g.model()->index(3, 0), Qt::FontRole).value<QFont>().bold());
    QVERIFY(!g.model()->data(g.model()->index(1, 0), Qt::BackgroundRole).isValid());
    // Removing grid row 3 takes the yellow with it, and the bold row moves up to grid row 3, view
    // row 2.
    g.RemoveItem(3); // the yellow row goes, with its colour
    QVERIFY(!g.model()->data(g.model()->index(2, 0), Qt::BackgroundRole).isValid());
    QVERIFY(g.model()->data(g.model()->index(2, 0), Qt::FontRole).value<QFont>().bold());
}

// Fitting the columns to a long bound result measures the rows on the screen
// (a cut text there widens its column into the free room) and leaves the rest
// of the result unmade.
void TestFlexGrid::columnsFitWithoutMakingALongResult()
{
    FlexGrid g;
    g.setCols(3);
    // 600 twips is 40 pixels, too narrow for the long names.
    g.setColWidth(1, 600);
    g.setColWidth(2, 600);
    g.resize(700, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    std::vector<int> made(10000, 0);
    g.FillRows(1, 10000, [&made](int i) {
        ++made[size_t(i)];
        return QStringList{ QString::number(i + 1), QStringLiteral("a name long enough to be cut %1").arg(i + 1) };
    });
    const int before = g.columnWidth(1);
    // The widening may come after FillRows returns, so QTRY_VERIFY waits for it.
    QTRY_VERIFY(g.columnWidth(1) > before);
    const auto count = std::count_if(made.begin(), made.end(), [](int n) { return n > 0; });
    QVERIFY2(count > 0 && count < 200, qPrintable(QString::number(count)));
    QCOMPARE(g.ColWidth(2), 600); // what the window set stays
}

void TestFlexGrid::narrowGridCutsOnlyItsLongestTexts()
{
    // a list of pending requests whose texts together are wider than the grid:
    // the date to the second and the sender's name stay whole, the long
    // description gives what they lack
    FlexGrid g;
    g.setCols(5);
    // In twips: 0 hides the fixed column, and 4500, 600, 1500 and 1000 are 300, 40, 100 and 67
    // pixels, 507 in all, more than the grid's 500.
    const int widths[] = { 0, 4500, 600, 1500, 1000 };
    const char* const headings[] = { "", "ITEM DESCRIPTION", "QTY", "DATE/TIME", "ENCODER" };
    for (int c = 0; c < 5; ++c) {
        g.setColWidth(c, widths[c]);
        g.setTextMatrix(0, c, QString::fromLatin1(headings[c]));
    }
    g.setRows(3);
    const QStringList rows[] = {
        { "", "HEMODIALYSIS, ACUTE / EMERGENCY WITH CONTINUOUS MONITORING", "1", "12/13/2026 03:21:47 AM",
          "Maria S. Reyes" },
        { "", "CHEST PA", "1", "12/13/2026 11:05:09 PM", "Jose Cruz" },
    };
    for (int r = 0; r < 2; ++r)
        for (int c = 1; c < 5; ++c)
            g.setTextMatrix(r + 1, c, rows[r][c]);
    g.resize(500, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // These are view columns 0–3, which are grid columns 1–4; together they must fit the viewport.
    QTRY_VERIFY(g.columnWidth(0) + g.columnWidth(1) + g.columnWidth(2) + g.columnWidth(3)
                <= g.viewport()->width());
    // the widest cell of a column as the grid's delegate draws it, grid line included
    const auto widest = [&g](int c) {
        QStyleOptionViewItem option;
        option.initFrom(&g);
        option.widget = &g;
        option.font = g.font();
        option.fontMetrics = QFontMetrics(g.font());
        int w = 0;
        for (int r = 0; r < g.model()->rowCount(); ++r) {
            const QModelIndex at = g.model()->index(r, c);
            w = qMax(w, g.itemDelegateForIndex(at)->sizeHint(option, at).width() + 1);
        }
        return w;
    };
    // View columns 1–3, the quantity, the date and the sender, must be at least as wide as their
    // widest cell; view column 0, the description, is the one cut.
    for (int c : { 1, 2, 3 })
        QVERIFY2(g.columnWidth(c) >= widest(c),
                 qPrintable(QStringLiteral("column %1: %2 px of %3").arg(c + 1).arg(g.columnWidth(c)).arg(widest(c))));
    QVERIFY(g.columnWidth(0) < widest(0));
}

void TestFlexGrid::paddedHeadingReadsBackWhole()
{
    FlexGrid g;
    g.setCols(2);
    // A heading with trailing spaces.
    g.setTextMatrix(0, 1, QStringLiteral("Code    "));
    QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("Code    "));
    // TextMatrix gives the heading back with its spaces, while the header model holds it trimmed
    // to "Code".
    QCOMPARE(g.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Code"));
}

QTEST_MAIN(TestFlexGrid)
#include "tst_flexgrid.moc"
