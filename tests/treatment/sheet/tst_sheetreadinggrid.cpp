// The reading grids of the treatment sheet and their cell editor: the editor
// opening, the live copy into the cell, Esc, the Enter move, the editor's
// arrow keys, right clicks on captions and the current cell's colour.
#include "TestSupport.h"
#include "platform/ui/Keys.h"
#include "platform/ui/HierFlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "treatment/sheet/ReadingGrid.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QTest>

namespace {

// The current-cell colour given to most fixtures; currentCellColour checks that the current cell
// takes it and that a cell left behind goes back to the window background.
const QColor kYellow(255, 255, 192);

// One grid as the sheet has it, in a frame of its own: 5 rows (captions and four
// readings) by 5 columns, unless told otherwise.
struct Fixture {
    // The grid, editor box, check box and ReadingGrid are all created with this frame as parent,
    // so they share its lifetime and are shown along with it.
    QWidget frame;
    ui::HierFlexGrid* grid;
    ui::TextBox* box;
    QCheckBox* autoReturn;
    ReadingGrid* reading;

    // Each column gets the caption "C" plus its index, so Fixture(7, 2) has captions C0 and C1.
    // SetUp runs only after the ReadingGrid has its grid, box and check box. The frame is shown
    // last, so that the box's isVisible checks and the mouse clicks on the viewport act on a
    // window that is on screen.
    explicit Fixture(int rows = 5, int cols = 5, const QColor& current = kYellow)
    {
        frame.resize(700, 300);
        grid = new ui::HierFlexGrid(QStringLiteral("flxDialysis"), rows, cols, &frame);
        grid->setGeometry(10, 10, 600, 200);
        box = new ui::TextBox(QStringLiteral("T1"), &frame);
        autoReturn = new QCheckBox(QStringLiteral("Auto Return to Col. 1"), &frame);
        autoReturn->setGeometry(10, 220, 200, 20);
        reading = new ReadingGrid(grid, box, autoReturn, current, &frame);
        QStringList captions;
        for (int c = 0; c < cols; ++c)
            captions << QStringLiteral("C%1").arg(c);
        reading->SetUp(captions);
        frame.show();
    }
    // Row 0 of TextMatrix is the caption row, as cell(0, 0) == "C0" in the first test shows, so
    // readings start at row 1.
    QString cell(int r, int c) const { return grid->TextMatrix(r, c); }
    // Setting the row and then the column makes (r, c) the current cell. The colour and move tests
    // read that cell back through Row() and Col().
    void moveTo(int r, int c)
    {
        grid->setRow(r);
        grid->setCol(c);
    }
    // The caption row is clicked through the horizontal header in rightClick, not as an item, so
    // the model item for TextMatrix row r is item(r - 1, c). For example, cellCentre(3, 3) takes
    // the centre of item(2, 3).
    QPoint cellCentre(int r, int c) const { return grid->visualItemRect(grid->item(r - 1, c)).center(); }
};

} // namespace

// Each slot builds its own Fixture or widgets, so no grid state carries over from one test to the
// next.
class TestSheetReadingGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheFirstTimeCellWithTheEditorClosed();
    void typedCharacterReplacesTheCellAndEscBringsItBack();
    void f2OpensOnTheCellTextAndTypingShowsAtOnce();
    void cellFollowsTheEditorOnEveryChange();
    void escBeforeAnyMoveRestoresTheStartingText();
    void backspaceOnTheGrid();
    void enterMove_data();
    void enterMove();
    void enterInTheEditorWritesAndMoves();
    void editorArrows_data();
    void editorArrows();
    void rightClick_data();
    void rightClick();
    void leftClickClosesTheEditorKeepingTheText();
    void currentCellColour();
    void editorTakesTheWholeReading();
    void columnsAndRowsAddedAndRemoved();
    void movePreviousCell();
    void controlKeysOverwriteNoCell_data();
    void controlKeysOverwriteNoCell();
};

// After SetUp the current cell is column 0 of the first reading row, and the caption row is never
// current. The editor is hidden and the auto-return box starts ticked, which the Enter tests rely
// on.
void TestSheetReadingGrid::opensOnTheFirstTimeCellWithTheEditorClosed()
{
    Fixture f;
    QCOMPARE(f.grid->Row(), 1);
    QCOMPARE(f.grid->Col(), 0);
    QVERIFY(!f.box->isVisible());
    QVERIFY(f.autoReturn->isChecked());
    QCOMPARE(f.cell(0, 0), QStringLiteral("C0"));
}

// With the editor closed, a typed character replaces the cell at once: "120" becomes "7", and the
// editor opens with the caret after it (SelStart 1). Esc restores "120" in both the box and the
// cell, but the editor stays open.
void TestSheetReadingGrid::typedCharacterReplacesTheCellAndEscBringsItBack()
{
    Fixture f;
    f.grid->setTextMatrix(2, 1, QStringLiteral("120"));
    f.moveTo(2, 1);
    QTest::keyClick(f.grid, Qt::Key_7);
    QCOMPARE(f.cell(2, 1), QStringLiteral("7"));
    QVERIFY(f.box->isVisible());
    QCOMPARE(f.box->text(), QStringLiteral("7"));
    QCOMPARE(f.box->SelStart(), 1);
    QTest::keyClick(f.box, Qt::Key_Escape);
    QCOMPARE(f.box->text(), QStringLiteral("120"));
    QCOMPARE(f.cell(2, 1), QStringLiteral("120"));
    QVERIFY(f.box->isVisible());
}

// F2, unlike a typed character, keeps the cell text and puts the caret at its end (SelStart 3 for
// "120"). A typed 5 therefore appends to give "1205", and the separators / - . : are taken like
// any other character.
void TestSheetReadingGrid::f2OpensOnTheCellTextAndTypingShowsAtOnce()
{
    Fixture f;
    f.grid->setTextMatrix(1, 2, QStringLiteral("120"));
    f.moveTo(1, 2);
    QTest::keyClick(f.grid, Qt::Key_F2);
    QVERIFY(f.box->isVisible());
    QCOMPARE(f.box->text(), QStringLiteral("120"));
    QCOMPARE(f.box->SelStart(), 3);
    QTest::keyClick(f.box, Qt::Key_5);
    QCOMPARE(f.cell(1, 2), QStringLiteral("1205"));
    QTest::keyClicks(f.box, QStringLiteral("/-.:"));
    QCOMPARE(f.cell(1, 2), QStringLiteral("1205/-.:"));
}

// The cell equals the box after a Delete, a Backspace inside the text, a typed
// character inside the text, a replaced selection and a paste.
void TestSheetReadingGrid::cellFollowsTheEditorOnEveryChange()
{
    Fixture f;
    f.grid->setTextMatrix(1, 1, QStringLiteral("140/80"));
    f.moveTo(1, 1);
    QTest::keyClick(f.grid, Qt::Key_F2);
    // Home then Delete takes the leading 1 of "140/80", leaving "40/80". The two Right presses
    // that follow put the caret after "40", so Backspace leaves "4/80", and the typed 5 gives
    // "45/80".
    QTest::keyClick(f.box, Qt::Key_Home);
    QTest::keyClick(f.box, Qt::Key_Delete);
    QCOMPARE(f.cell(1, 1), QStringLiteral("40/80"));
    QTest::keyClick(f.box, Qt::Key_Right);
    QTest::keyClick(f.box, Qt::Key_Right);
    QTest::keyClick(f.box, Qt::Key_Backspace);
    QCOMPARE(f.cell(1, 1), QStringLiteral("4/80"));
    QTest::keyClick(f.box, Qt::Key_5);
    QCOMPARE(f.cell(1, 1), QStringLiteral("45/80"));
    // Selecting 2 characters from index 3 selects the "80" of "45/80", so the typed 9 replaces
    // both and leaves "45/9".
    f.box->setSelection(3, 2);
    QTest::keyClick(f.box, Qt::Key_9);
    QCOMPARE(f.cell(1, 1), QStringLiteral("45/9"));
    // The paste goes in at the caret after the 9, so "45/9" plus "0 sitting" gives "45/90
    // sitting".
    QApplication::clipboard()->setText(QStringLiteral("0 sitting"));
    f.box->paste();
    QCOMPARE(f.cell(1, 1), f.box->text());
    QCOMPARE(f.cell(1, 1), QStringLiteral("45/90 sitting"));
    // Esc goes back to the text the editor opened on, not to any of the edits in between.
    QTest::keyClick(f.box, Qt::Key_Escape);
    QCOMPARE(f.cell(1, 1), QStringLiteral("140/80"));
    QCOMPARE(f.box->text(), QStringLiteral("140/80"));
}

// Built by hand rather than with Fixture, so that a cell can hold text before SetUp runs. The test
// shows that SetUp keeps that text, and that Esc restores it even though the typed 9 overwrote the
// cell before the editor opened.
void TestSheetReadingGrid::escBeforeAnyMoveRestoresTheStartingText()
{
    QWidget frame;
    auto* grid = new ui::HierFlexGrid(QStringLiteral("flxDialysis"), 5, 5, &frame);
    auto* box = new ui::TextBox(QStringLiteral("T1"), &frame);
    auto* check = new QCheckBox(&frame);
    ReadingGrid reading(grid, box, check, kYellow, &frame);
    grid->setTextMatrix(1, 0, QStringLiteral("08:30"));   // a saved sheet's cell, before the set-up
    reading.SetUp({ QStringLiteral("TIME") });
    frame.show();
    QTest::keyClick(grid, Qt::Key_9);
    QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("9"));
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(grid->TextMatrix(1, 0), QStringLiteral("08:30"));
}

// Backspace on the grid, with the editor closed, drops the last character and opens the editor on
// the rest: "-150" becomes "-15".
void TestSheetReadingGrid::backspaceOnTheGrid()
{
    Fixture f;
    f.grid->setTextMatrix(3, 2, QStringLiteral("-150"));
    f.moveTo(3, 2);
    QTest::keyClick(f.grid, Qt::Key_Backspace);
    QCOMPARE(f.cell(3, 2), QStringLiteral("-15"));
    QVERIFY(f.box->isVisible());
    QCOMPARE(f.box->text(), QStringLiteral("-15"));
    // an empty cell: nothing removed, the editor opens on it
    f.moveTo(4, 4);
    QTest::keyClick(f.grid, Qt::Key_Backspace);
    QCOMPARE(f.cell(4, 4), QString());
    QVERIFY(f.box->isVisible());
}

// Enter on the grid moves one column right. At the last column it moves to the next row: column 0
// when auto-return is ticked, or the same last column when it is not. The last cell of the last
// row does not move. The 7x2 grid's last column is 1, so (3, 1) goes to (4, 0) when ticked. The
// 11-row case checks that row 10 counts as the last row.
void TestSheetReadingGrid::enterMove_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<bool>("autoReturn");
    QTest::addColumn<QPoint>("from");   // x = row, y = column
    QTest::addColumn<QPoint>("to");
    QTest::newRow("along the row") << 5 << 5 << true << QPoint(2, 1) << QPoint(2, 2);
    QTest::newRow("row end, ticked: TIME of the next row") << 5 << 5 << true << QPoint(2, 4) << QPoint(3, 0);
    QTest::newRow("row end, unticked: last column of the next row") << 5 << 5 << false << QPoint(2, 4) << QPoint(3, 4);
    QTest::newRow("last cell stays") << 5 << 5 << true << QPoint(4, 4) << QPoint(4, 4);
    QTest::newRow("events grid follows its own box") << 7 << 2 << true << QPoint(3, 1) << QPoint(4, 0);
    QTest::newRow("events grid unticked") << 7 << 2 << false << QPoint(3, 1) << QPoint(4, 1);
    QTest::newRow("vital signs last row") << 11 << 5 << true << QPoint(10, 4) << QPoint(10, 4);
}

void TestSheetReadingGrid::enterMove()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(bool, autoReturn);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    // Each case gets a grid of its own shape. HighLight is expected to be 1 after every Enter,
    // including the cases that do not move.
    Fixture f(rows, cols);
    f.autoReturn->setChecked(autoReturn);
    f.moveTo(from.x(), from.y());
    QTest::keyClick(f.grid, Qt::Key_Return);
    QCOMPARE(QPoint(f.grid->Row(), f.grid->Col()), to);
    QCOMPARE(f.grid->HighLight(), 1);
}

// Enter in the editor writes the box into the cell and closes the editor. It then makes the same
// move as Enter on the grid, so with auto-return ticked (2, 4) goes to (3, 0).
void TestSheetReadingGrid::enterInTheEditorWritesAndMoves()
{
    Fixture f;
    f.moveTo(2, 4);
    QTest::keyClick(f.grid, Qt::Key_F2);
    QTest::keyClicks(f.box, QStringLiteral("60"));
    QTest::keyClick(f.box, Qt::Key_Return);
    QCOMPARE(f.cell(2, 4), QStringLiteral("60"));
    QVERIFY(!f.box->isVisible());
    QCOMPARE(QPoint(f.grid->Row(), f.grid->Col()), QPoint(3, 0));
    // the last cell: written, closed, no move and no new row
    f.moveTo(4, 4);
    QTest::keyClick(f.grid, Qt::Key_F2);
    QTest::keyClicks(f.box, QStringLiteral("75"));
    QTest::keyClick(f.box, Qt::Key_Return);
    QCOMPARE(f.cell(4, 4), QStringLiteral("75"));
    QVERIFY(!f.box->isVisible());
    QCOMPARE(QPoint(f.grid->Row(), f.grid->Col()), QPoint(4, 4));
    QCOMPARE(f.grid->Rows(), 5);
}

// The caretAtStart column chooses the caret position before the arrow: at the end, where F2 leaves
// it, or at 0. Left and Right leave the cell only from the matching edge of the text; otherwise
// they move the caret and keep the editor open. Right past the last column lands on column 1 of
// the next row, not column 0. Left from column 0 or 1 goes to the last column of the row before.
// An arrow with nowhere to go keeps the editor open, as the "open" column expects.
void TestSheetReadingGrid::editorArrows_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caretAtStart");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("open");
    QTest::newRow("right at the end moves right") << int(Qt::Key_Right) << QPoint(2, 2) << "12" << false << QPoint(2, 3) << false;
    QTest::newRow("right at the end of the last column: column 1 of the next row")
        << int(Qt::Key_Right) << QPoint(2, 4) << "12" << false << QPoint(3, 1) << false;
    QTest::newRow("right in the last cell: nothing") << int(Qt::Key_Right) << QPoint(4, 4) << "12" << false << QPoint(4, 4) << true;
    QTest::newRow("right inside the text moves the caret only")
        << int(Qt::Key_Right) << QPoint(2, 2) << "12" << true << QPoint(2, 2) << true;
    QTest::newRow("left at the start moves left") << int(Qt::Key_Left) << QPoint(2, 3) << "12" << true << QPoint(2, 2) << false;
    QTest::newRow("left at the start of column 1: last column of the row before")
        << int(Qt::Key_Left) << QPoint(3, 1) << "12" << true << QPoint(2, 4) << false;
    QTest::newRow("left at the start of column 0: last column of the row before")
        << int(Qt::Key_Left) << QPoint(3, 0) << "12" << true << QPoint(2, 4) << false;
    QTest::newRow("left in row 1 column 1: nothing") << int(Qt::Key_Left) << QPoint(1, 1) << "12" << true << QPoint(1, 1) << true;
    QTest::newRow("left inside the text moves the caret only")
        << int(Qt::Key_Left) << QPoint(2, 3) << "12" << false << QPoint(2, 3) << true;
    QTest::newRow("up") << int(Qt::Key_Up) << QPoint(3, 2) << "12" << false << QPoint(2, 2) << false;
    QTest::newRow("up in row 1: nothing") << int(Qt::Key_Up) << QPoint(1, 2) << "12" << false << QPoint(1, 2) << true;
    QTest::newRow("down") << int(Qt::Key_Down) << QPoint(3, 2) << "12" << false << QPoint(4, 2) << false;
    QTest::newRow("down in the last row: nothing") << int(Qt::Key_Down) << QPoint(4, 2) << "12" << false << QPoint(4, 2) << true;
}

void TestSheetReadingGrid::editorArrows()
{
    QFETCH(int, key);
    QFETCH(QPoint, from);
    QFETCH(QString, text);
    QFETCH(bool, caretAtStart);
    QFETCH(QPoint, to);
    QFETCH(bool, open);
    Fixture f;
    f.grid->setTextMatrix(from.x(), from.y(), text);
    f.moveTo(from.x(), from.y());
    QTest::keyClick(f.grid, Qt::Key_F2);
    // When caretAtStart is false the caret stays at the end of "12", where F2 put it, so Right and
    // Left are tested from both edges.
    if (caretAtStart)
        f.box->setSelStart(0);
    QTest::keyClick(f.box, Qt::Key(key));
    QCOMPARE(QPoint(f.grid->Row(), f.grid->Col()), to);
    QCOMPARE(f.box->isVisible(), open);
    QCOMPARE(f.cell(from.x(), from.y()), text);   // a move keeps what the cell had
}

// Every case starts with the editor open on (2, 4). A caption click goes to row 1 of that column,
// except the TIME caption (column 0), which goes to column 1. A click on a TIME cell goes to
// column 1 of its row. Any other cell leaves (2, 4) current. The editor closes in every case.
void TestSheetReadingGrid::rightClick_data()
{
    QTest::addColumn<QPoint>("click");   // row 0 is the caption row
    QTest::addColumn<QPoint>("to");
    QTest::newRow("VP caption") << QPoint(0, 3) << QPoint(1, 3);
    QTest::newRow("TIME caption") << QPoint(0, 0) << QPoint(1, 1);
    QTest::newRow("TIME cell of row 3") << QPoint(3, 0) << QPoint(3, 1);
    QTest::newRow("any other cell changes nothing") << QPoint(3, 2) << QPoint(2, 4);
}

void TestSheetReadingGrid::rightClick()
{
    QFETCH(QPoint, click);
    QFETCH(QPoint, to);
    Fixture f;
    f.moveTo(2, 4);
    QTest::keyClick(f.grid, Qt::Key_F2);
    QVERIFY(f.box->isVisible());
    // Captions are not items of the grid's viewport, so the click goes to the header's viewport at
    // the middle of the section: its viewport position plus half its width, and half the header's
    // height.
    if (click.x() == 0) {
        QHeaderView* h = f.grid->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(click.y()) + h->sectionSize(click.y()) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::RightButton, {}, p);
    } else {
        QTest::mouseClick(f.grid->viewport(), Qt::RightButton, {}, f.cellCentre(click.x(), click.y()));
    }
    QCOMPARE(QPoint(f.grid->Row(), f.grid->Col()), to);
    QVERIFY(!f.box->isVisible());
}

// The typed 3 opens the editor on (1, 1) and the "00" makes "300". A left click elsewhere closes
// the editor without Esc's restore, keeps "300", and makes the clicked cell current.
void TestSheetReadingGrid::leftClickClosesTheEditorKeepingTheText()
{
    Fixture f;
    f.moveTo(1, 1);
    QTest::keyClick(f.grid, Qt::Key_3);
    QTest::keyClicks(f.box, QStringLiteral("00"));
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.cellCentre(3, 3));
    QVERIFY(!f.box->isVisible());
    QCOMPARE(f.cell(1, 1), QStringLiteral("300"));
    QCOMPARE(QPoint(f.grid->Row(), f.grid->Col()), QPoint(3, 3));
}

// The vitals grid colours the current cell with kYellow and gives the cell it leaves the window
// background again. The machine grid passes the window background as its current colour, so its
// current cell looks like any other.
void TestSheetReadingGrid::currentCellColour()
{
    Fixture vitals;
    vitals.moveTo(2, 2);
    QCOMPARE(vitals.grid->cellBackColor(2, 2), kYellow);
    vitals.moveTo(3, 2);
    QCOMPARE(vitals.grid->cellBackColor(2, 2), ui::vbColor(ui::vbWindowBackground));
    QCOMPARE(vitals.grid->cellBackColor(3, 2), kYellow);

    Fixture machine(5, 5, ui::vbColor(ui::vbWindowBackground));
    machine.moveTo(2, 2);
    QCOMPARE(machine.grid->cellBackColor(2, 2), ui::vbColor(ui::vbWindowBackground));
}

void TestSheetReadingGrid::editorTakesTheWholeReading()
{
    // The stored reading is a text of any length: every key typed reaches the
    // cell, well past twenty characters.
    Fixture f;
    f.moveTo(1, 1);
    const QString event = QStringLiteral("Hypotension 90/60 w/ cramps; UF off");
    // The first character goes to the grid, because it is that key which opens the editor; the
    // rest go to the box.
    QTest::keyClicks(f.grid, event.left(1));
    QTest::keyClicks(f.box, event.mid(1));
    QCOMPARE(f.box->text(), event);
    QCOMPARE(f.cell(1, 1), event);
    QTest::keyClick(f.box, Qt::Key_Return);
    QCOMPARE(f.cell(1, 1), event);

    // A longer saved cell opens whole and takes more.
    const QString saved = QStringLiteral("Leg cramps; NSS 100 ml given, relieved");
    f.grid->setTextMatrix(2, 1, saved);
    f.moveTo(2, 1);
    QTest::keyClick(f.grid, Qt::Key_F2);
    QCOMPARE(f.box->text(), saved);
    QTest::keyClicks(f.box, QStringLiteral(" at 10:40"));
    QTest::keyClick(f.box, Qt::Key_Return);
    QCOMPARE(f.cell(2, 1), saved + QStringLiteral(" at 10:40"));
}

// AddGridColumn appends a column, makes it current and captions it "Col  5" (two spaces).
// AddGridRow likewise adds row 5, makes it current and writes "Row  5" in its column 0.
void TestSheetReadingGrid::columnsAndRowsAddedAndRemoved()
{
    Fixture f;
    f.reading->AddGridColumn();
    QCOMPARE(f.grid->Cols(), 6);
    QCOMPARE(f.grid->Col(), 5);
    QCOMPARE(f.cell(0, 5), QStringLiteral("Col  5"));
    f.reading->AddGridRow();
    QCOMPARE(f.grid->Rows(), 6);
    QCOMPARE(f.grid->Row(), 5);
    QCOMPARE(f.cell(5, 0), QStringLiteral("Row  5"));

    // A reading is put in the new column so that DeleteGridColumn has data to ask about.
    f.grid->setTextMatrix(2, 5, QStringLiteral("x"));
    {
        // Each MessageScript answers the scripted message boxes in turn. allConsumed confirms the
        // question was actually asked before the No kept all 6 columns.
        testsupport::MessageScript messages;
        messages.expect(QStringLiteral("There is data in Col 5 ! Delete anyway?"), ui::vbNo);
        f.reading->DeleteGridColumn();
        QVERIFY(messages.allConsumed());
        QCOMPARE(f.grid->Cols(), 6);
    }
    {
        testsupport::MessageScript messages;
        // After Yes the column goes and the current column steps back from 5 to 4. The message's
        // title and style are read from the first box seen.
        messages.expect(QStringLiteral("There is data in Col 5"), ui::vbYes);
        f.reading->DeleteGridColumn();
        QCOMPARE(messages.seen().value(0).title, QStringLiteral("Delete Column!"));
        // the readings of the column go only on a Yes typed on purpose
        QCOMPARE(messages.seen().value(0).style & 0xf00, int(ui::vbDefaultButton2));
        QCOMPARE(f.grid->Cols(), 5);
        QCOMPARE(f.grid->Col(), 4);
    }

    // No answers are scripted here: this grid's two columns are the floor, so the delete leaves
    // the count as it was.
    Fixture events(7, 2);
    events.reading->DeleteGridColumn();   // two columns stay two
    QCOMPARE(events.grid->Cols(), 2);
}

void TestSheetReadingGrid::movePreviousCell()
{
    Fixture f;
    f.moveTo(2, 3);
    f.reading->MovePreviousCell();   // one column left and back: only the colours change
    QCOMPARE(QPoint(f.grid->Row(), f.grid->Col()), QPoint(2, 3));
    QCOMPARE(f.grid->cellBackColor(2, 2), ui::vbColor(ui::vbWindowBackground));
    // From column 1, the column to the left is column 0, so the move wraps to the last column of
    // the row before, as Left in the editor does.
    f.moveTo(3, 1);
    f.reading->MovePreviousCell();
    QCOMPARE(QPoint(f.grid->Row(), f.grid->Col()), QPoint(2, 4));
}

// Ctrl+C copies the reading "120" to the clipboard. Ctrl+V opens the editor and appends the
// clipboard's "/80". Ctrl+X and Ctrl+A change nothing and leave the editor closed.
void TestSheetReadingGrid::controlKeysOverwriteNoCell_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("cell");     // the cell after the key
    QTest::addColumn<bool>("editorOpen");
    QTest::newRow("Ctrl+C copies") << int(Qt::Key_C) << "120" << false;
    QTest::newRow("Ctrl+V pastes after the reading") << int(Qt::Key_V) << "120/80" << true;
    QTest::newRow("Ctrl+X types nothing") << int(Qt::Key_X) << "120" << false;
    QTest::newRow("Ctrl+A types nothing") << int(Qt::Key_A) << "120" << false;
}

// A key held with Ctrl comes from the X server with its control character as
// its text (Ctrl+C types 3): no such character replaces a reading.
void TestSheetReadingGrid::controlKeysOverwriteNoCell()
{
    QFETCH(int, key);
    QFETCH(QString, cell);
    QFETCH(bool, editorOpen);
    Fixture f;
    f.grid->setTextMatrix(2, 1, QStringLiteral("120"));
    f.moveTo(2, 1);
    QApplication::clipboard()->setText(QStringLiteral("/80"));
    // The control character is the letter's place in the alphabet: Key_C is 0x43, so 0x43 - 0x41 +
    // 1 = 3, and Key_V gives 22.
    const QChar control(ushort(key - Qt::Key_A + 1));
    QTest::sendKeyEvent(QTest::Click, f.grid, Qt::Key(key), QString(control), Qt::ControlModifier);
    QCOMPARE(f.cell(2, 1), cell);
    QCOMPARE(f.box->isVisible(), editorOpen);
    if (key == Qt::Key_C)
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("120"));
    // Ctrl+Tab is left to the tab pages the grid stands on.
    QTest::sendKeyEvent(QTest::Click, f.grid, Qt::Key_Tab, QStringLiteral("\t"), Qt::ControlModifier);
    QCOMPARE(f.cell(2, 1), cell);
}

// QTEST_MAIN builds the QApplication that the widgets and the clipboard need before any slot runs.
QTEST_MAIN(TestSheetReadingGrid)
#include "tst_sheetreadinggrid.moc"
