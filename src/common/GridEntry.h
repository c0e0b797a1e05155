#pragma once
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

class QLabel;
class QWidget;
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// The one grid-entry engine of every grid that takes typed lines (the charge
// window, the request entries, and through ItemEntryGrid the assessment, the
// receivable entry, the paid request and the package builder): one FlexGrid
// whose cells are edited through one floating TextBox laid over the current
// cell. It decides what every key and click does; a window gives only its
// columns' tables, look-ups and steps (ColumnAction and the hooks below).
//
// The keys and clicks, the same in every grid:
//  - Escape drops what was typed since the editor opened over the cell,
//    gives the line back as it stood (Dropped) and closes the editor, the
//    grid keeping the focus; Return or F2 on the grid opens it again, and a
//    character typed on the grid opens it and goes into it.
//  - Return takes the cell through its column's step and moves on: to the
//    cell the step names (GoOnAt), else to the next cell that takes typing,
//    from RowEndCol (or past the row's last cell, WrapPastLast) to the next
//    row (RowAfter).
//  - Up and Down take what was typed first, then move one row (beyond the
//    first and last rows the editor opens again on its own cell).
//  - Left, Right, Home and End leave the cell for the column beside over an
//    empty editor or a text offered whole for typing over (beyond the first
//    and last columns the editor opens again on its own cell), and move in
//    the text otherwise.
//  - Tab and Shift+Tab take what was typed first; refused, the focus stays
//    in the editor. While the editor lies over the grid it stands for the
//    grid in the Tab order: Tab and Shift+Tab that would land on the grid
//    pass over it to the control beyond.
//  - A left click on another cell while the editor holds typed text takes
//    the text through its step first; refused, the click moves nothing.
//  - Whatever else takes the focus from the editor takes what it holds typed
//    first: an access letter or shortcut of any control (it may act without
//    moving the focus), a click on any other control of the window (its menu
//    bar included), the focus given to another control or window, the window
//    closing. Refused, the editor keeps the focus and the command does not
//    run (the click, the letter and the close are dropped). The step's own
//    messages and pick lists do not take the cell a second time. A cell the
//    line still needs, left empty and untyped, is asked for by the keys that
//    leave it and by the save, not by every command of the window.
//  - A save calls KeepTyped first as well.
// Every way of leaving a cell takes what was typed through its column's step
// or refuses it there, the editor staying on it. A cell left with its text
// unchanged changes nothing: no step runs over it (Return over it only moves
// on, where StandsTaken says), so that no step can start a line's quantity,
// price or amount again over a cell the nurse did not touch.
//
// Using it:
//   GridEntry* g = new GridEntry(grid, editor, window);   // the editor lies in the grid's parent
//   g->LengthTable = {0, 6, 8, 35, 0, 0, 0, 0};          // per column, 0 = no limit
//   g->NumericTable = {false, false, false, false, true, true, true, false};
//   g->NavigationExempt = {{1, 3}, {2, 6}};               // exempt-table entries set at each navigation key
//   g->Prompts = {{1, "Type the code..."}};  g->PromptLabel = lblMessage;
//   g->ColumnAction = [](GridEntry& g, int& entryCol) { ...; return true; };  // Enter's lookup
//   g->StartGrid("<# |<Code|...", 11);                     // one empty data row numbered " 1"
// It connects itself to the grid's EnterCell, LeaveCell, Click, GotFocus and
// KeyDown and to the editor's KeyPress and KeyDown; the window keeps its own
// handlers for everything else (window keys such as F3 call DeleteRow).
//
// Columns and rows are the grid's (row 0 the heading, column 0 the row number,
// written " 1", " 2"). A column is exempt when its number stands in one of the
// seven exempt-table entries, or when it lies beyond LastNavigableCol: Home,
// End and the advance after Enter skip exempt columns and PutTextBox leaves the
// editor where it is for them. Rows for which ShiftedRow answers true (doctor's
// fee and discount rows of the charge grid) test col + 2 instead (ExcemptCol1).
//
// Leaving a cell writes the editor's text into it when the editor holds text,
// or when the nurse emptied it (the cell is then emptied); an editor the window
// left empty changes no cell.
//
// The editor lies exactly over its cell, the cell scrolled into view first
// (only the part inside the grid's cells shown), and opens with the cell's
// whole text selected, so that a proposed value is typed over, not added to,
// a click on the cell included; a click on a cell of free text (FreeTextCols,
// a remark) puts the caret where it fell instead: the nurse clicked into the
// text to add to it. The grid taking the focus never drops typed text.
// Enter's step is ColumnAction; when it answers true, a row is appended once
// the row is complete (CompleteRow, from columns below AddRowBelowCol), the
// advance follows and AfterAdvance is called.
// Characters: as the Takes and Upper tables say; by default numeric columns
// take digits, ".", ",", "/" and Backspace only, the others are upper-cased. What a numeric column's editor holds is read as
// a number (TypedNumbers::Read) before it is stored or Enter's action runs: a
// text that is no number ("1.5.2") is refused there, named, and the editor
// stays on it; one that is ("1,500") goes on in plain figures ("1500").
//
// A cell written by the window while the editor lies open over it showing the
// cell's text (a price changed by a switch of the window) shows its new text in
// the editor, so that the next Enter or move does not write the old one back.
// An empty cell filled behind an empty editor (a look-up, a package's lines)
// stays the window's: the editor is left empty, and leaving writes nothing.
class GridEntry : public QObject {
    Q_OBJECT
public:
    GridEntry(ui::FlexGrid* grid, ui::TextBox* editor, QObject* parent = nullptr);

    ui::FlexGrid* grid() const { return m_grid; }
    ui::TextBox* editor() const { return m_editor; }

    // ---- column tables (entries for the columns that have them; missing = 0/false) ----
    QVector<int> LengthTable;
    QVector<bool> NumericTable;
    int ExemptTable[8] = { 0, 0, 0, 0, 0, 0, 0, 0 };   // entries 0..6 are read
    QVector<QPair<int, int>> NavigationExempt;          // (entry, column) set at every navigation key
    int LastNavigableCol = -1;                          // columns beyond it count as exempt; -1 = the last column
    QHash<int, QString> Prompts;                        // prompt shown in PromptLabel per column
    // What each numeric column takes, named in the refusal of a text that is
    // no number ("a quantity"); "a number" where none is given.
    QHash<int, QString> NumberNames;
    // Told of each refused number (after its message), with its column: the
    // window's own consequences of a refused figure.
    std::function<void(int col)> NumberRefused;
    QPointer<QLabel> PromptLabel;

    // ---- row rules ----
    int DepartmentCol = 1;        // a complete row has text here and in AmountCol
    int AmountCol = 6;
    int ItemCol = 2;              // Check_Code compares DepartmentCol and ItemCol
    int AddRowBelowCol = 8;       // rows are appended only from columns below this one
    int RowEndCol = 5;            // Enter accepted here goes on at column 1 of the next row
    QStringList FocusHeadings;    // when the grid gets the focus on one of these headings
    int FocusReturnCol = 1;       // ... the editor is laid over this column of the last row

    // Columns whose value is what Enter's look-up found (an item code), with the
    // columns the look-up fills beside it. After an accepted Enter such a cell
    // keeps the found value (the editor takes it, so that leaving the cell does
    // not write the typed letters over it); text typed over a found value and
    // left without Enter is stored, and the columns beside it are emptied: the
    // line counts again only once its code is looked up.
    QHash<int, QVector<int>> LookupCols;

    // The row counter: the number the next counter-numbered row gets.
    int RowCounter = 1;

    // ---- hooks ----
    // Enter's action for the grid's current column; `entryCol` may be changed (the
    // advance then starts from it). Answer false to stop: nothing moves.
    std::function<bool(GridEntry&, int& entryCol)> ColumnAction;
    // After the advance of an accepted Enter (the window's grand total).
    std::function<void()> AfterAdvance;
    // Rows tested with the shifted exempt test.
    std::function<bool(int row)> ShiftedRow;
    // Cells shown but not typed in (a package's lines, a doctor's fee's
    // quantity): the answer says why, "" for a cell that takes typing. The
    // editor opens over such a cell read-only, so that the arrows and Enter
    // pass through it; the first key that would type there shows the answer
    // (once for each time the editor is laid over the cell), and nothing is
    // stored into it. Enter goes on without the column's step.
    std::function<QString(int row, int col)> LockedCell;

    // Cells that take no typing (exempt cells of the request entries): entering
    // one hides the editor and leaves the focus on the grid, and leaving it
    // writes nothing into it.
    std::function<bool(int row, int col)> ExemptFromTyping;

    // ---- the columns' say in where the entry goes ----
    // Cells the editor does not stop on, by what their line holds (a doctor's
    // fee's price): Return's advance and Left, Right, Home and End pass over
    // them, and the editor arriving on one (Up, Down, a click) goes on as
    // Return's advance goes on.
    std::function<bool(int row, int col)> PassesOn;
    // An empty cell its line needs typed (a price, a quantity, a fee): any
    // way out of it but a move along the line runs its step, which refuses
    // it, even when nothing was typed there.
    std::function<bool(int row, int col)> OwedCell;
    // The cell the editor is about to open over: the window may propose its
    // text (a new line's section).
    std::function<void(int row, int col)> CellOpening;
    // Where a move of the user's ends (a click, the grid's own arrows, a move
    // of the window's): the rule may move the column on `row`, and answers
    // whether the editor opens there.
    std::function<bool(int row, int& col)> CurrentCellRule;
    // The row Return's advance goes on to from the end of `row`; -1: it stays
    // where it is. Unset: the next row, the last row staying.
    std::function<int(int row)> RowAfter;
    // Return past the last cell of a row that takes typing goes on at the
    // next row (RowAfter), as from RowEndCol; otherwise it stays.
    bool WrapPastLast = false;
    // Return over a cell whose text the nurse did not change: true when the
    // cell's text stands taken on its line, so that the step is not run again
    // (it changes nothing); the answer may name where the entry goes on
    // (GoOnAt), as the step would. Unset, or false: the step runs, as for a
    // cell the window proposed (a new line's section) that no step took yet.
    std::function<bool(int row, int col)> StandsTaken;
    // The editor opened over a cell it was not on, or a step there took what
    // was typed: what Escape gives back is what stands now.
    std::function<void(int row, int col)> Opened;
    // Escape dropped what was typed over (row, col) since it was Opened.
    std::function<void(int row, int col)> Dropped;
    // The characters a column takes typed (control keys always pass); a
    // column not listed takes every character, a numeric one only digits,
    // ".", ",", "/".
    QHash<int, QString> Takes;
    // The columns whose letters are upper-cased as typed; none listed: every
    // column that is not numeric.
    QHash<int, bool> Upper;
    // The columns of free text (a remark): a click into one puts the caret
    // where it fell, to add to the text; any other cell clicked offers its
    // text whole for typing over.
    QVector<int> FreeTextCols;

    // A step's say in Return's advance: the entry goes on at (row, col), not
    // at the next cell. A step run for a move or a save (KeepTyped) moves
    // nothing.
    void GoOnAt(int row, int col);
    // The current cell moved by the window or a step: no editor opens on the
    // way (EnterCell opens it where the move ends).
    void GoTo(int row, int col);
    // The editor hidden and the grid given the focus, which does not open it
    // again.
    void CloseEditor();
    // A step refused what the editor holds: it stays on the cell, its text
    // selected for typing over.
    void StayOnRefused();
    // The editor shows what the current cell holds, as the window's: nothing
    // typed.
    void ShowCellInEditor();

    // ---- supply and medicine request entries ----
    // When set, a complete row has text in each of these columns (instead of
    // DepartmentCol and AmountCol). Such a cell left empty on a line begun is
    // taken through its step by every key, click or save that leaves it, as
    // Enter takes it, so that it is refused where it stands (KeepTyped);
    // Left, Right, Home and End move along the line past it.
    QVector<int> RequiredCols;
    // Leaving a cell stores the editor's text in it. When false, only the
    // column's step (ColumnAction) stores text: Enter runs it, and so do a
    // key and a click that leave the cell (KeepTyped).
    bool StoreOnLeave = true;
    // Where leaving a cell stores what was typed: the columns whose text only
    // their step takes all the same (a figure the line's amount follows, a
    // department checked). A key or click that leaves such a cell, and a save,
    // run the step on it as Enter does (KeepTyped).
    QVector<int> StepCols;
    // End moves no further right than this column (-1: no bound of its own).
    int EndBoundCol = -1;
    // Rows on which no column but the row number is exempt (free items).
    std::function<bool(int row)> OpenRow;
    // The Delete button: a row without entries is refused; otherwise, once the
    // nurse confirms, the only row is emptied or the current row removed. Every
    // row is numbered again afterwards (plain numbers).
    void ConfirmDeleteRow();

    // ---- layout ----
    // Clears the grid, sets the format string and `cols` columns with one data row
    // numbered " 1", resets the row counter, and makes row 1 column 1 current with
    // the editor over it. Column widths are the window's.
    void StartGrid(const QString& formatString, int cols);

    // ---- members ----
    void PutTextBox(int col, int row);
    void PutTextBox1(int col, int row);
    // Like PutTextBox with the plain test; then column 1 of the current row takes
    // `departmentCode`, the editor is emptied and column 1 becomes current.
    void PutTextBoxReturn(int& col, int row, const QString& departmentCode);
    bool ExcemptCol(int col) const;
    bool ExcemptCol1(int col) const;
    bool CompleteRow(int row) const;
    bool QualifiedRow(int row) const;
    void AddRow(int row);
    void AddRow1(int row);
    // Row 1 is emptied (every column but the number, hidden ones included) and
    // kept; any other row is removed. The editor goes to column 1 of the last row.
    void DeleteRow(int row);
    // Stores `text` typed into a look-up column (LookupCols) of `row`: when it is
    // not the value found there, the columns the look-up filled are emptied.
    // Answers whether they were.
    bool StoreTypedCode(int row, int col, const QString& text);
    // Another row (not the current, not the last) holds the current row's
    // department and this item code.
    bool Check_Code(const QString& code) const;
    // What the editor holds typed over the current cell goes into the cell as
    // the column takes it: through the column's step (ColumnAction, the
    // look-up or check that Enter runs) where only the step stores text
    // (StoreOnLeave off, StepCols), otherwise stored as typed. An editor the
    // nurse emptied is an empty text typed: stored empty, or refused by its
    // step as Enter refuses it. False when the step refused it (after its
    // message): the editor keeps it, and a save stops there. Nothing typed
    // (an editor the window left empty, the cell's own text, a closed editor)
    // is nothing to keep. Every save of a window with such a grid calls it
    // first, so that no typed figure is left out of what is saved.
    bool KeepTyped();
    // KeepTyped runs the column's step now (a move or a save takes what was
    // typed), not Enter.
    bool KeepingTyped() const { return m_keeping; }
    // The editor holds text typed over its cell that no step took yet.
    bool HoldsUntaken() const;
    // A save, a print, the total or a package reads the lines: text still
    // untaken in the editor would be left out of what is read, which is a
    // fault of the caller (it must take the cell first, KeepTyped). Fatal
    // when StrictReading is on (the tests turn it on); `what` names the read.
    void ReadingLines(const char* what) const;
    static bool StrictReading;
    // Writes " 1", " 2", ... into column 0 of every data row.
    void Renumber();
    static QString RowNumberText(int n) { return QLatin1Char(' ') + QString::number(n); }

    // ---- grid and editor events (connected by the constructor) ----
    void EnterCell();
    void LeaveCell();
    void Click();
    void GotFocus();
    void GridKeyDown(int& KeyCode, int Shift);
    void EditorKeyPress(int& KeyAscii);
    void EditorKeyDown(int& KeyCode, int Shift);

protected:
    // The open editor holds text typed over its cell: other than the cell's,
    // or emptied by the nurse, or left empty over a required cell
    // (emptyRequired) or an owed one (OwedCell).
    bool holdsTyped() const;
    // The editor's text differs from its cell's: typed over it, or emptied
    // by the nurse.
    bool typedOverCell(int row, int col) const;
    // The cell the editor opened on is forgotten (the grid laid out afresh):
    // the next opening is Opened.
    void ForgetOpenedCell() { m_openedRow = m_openedCol = -1; }

private:
    // The grid's EnterCell: a move of the user's ends where CurrentCellRule
    // says; the engine's own moves (GoTo) open nothing on the way.
    void enteredCell();
    // Return's advance from the current cell, the column's step taken as
    // `entryCol`: the cell GoOnAt named, or the next one that takes typing.
    struct Next { int row; int col; };
    Next nextCell(int entryCol) const;
    // The next column from the current one in `step`'s direction (-1, +1),
    // up to `last`, that the editor stops on; -1 when there is none.
    int openColumn(int step, int last) const;
    // Return in the editor: the cell's step, then the advance.
    void takeAndAdvance();
    // What was typed taken before a move (`alongLine`: Left, Right, Home or
    // End): a number read, then the column's step; false when refused.
    bool keepForMove(bool alongLine);
    // The closed editor may open over the cell (a key typed on the grid).
    bool opens(int row, int col) const;
    // The editor arriving on a cell PassesOn names goes on as Return's
    // advance does, until it stands where it may stop.
    void passOn();
    int lastCol() const;
    bool beyondLimit(int col) const;
    bool inExemptTable(int col) const;
    int lengthOf(int col) const { return col >= 0 && col < LengthTable.size() ? LengthTable[col] : 0; }
    bool numeric(int col) const { return col >= 0 && col < NumericTable.size() && NumericTable[col]; }
    bool shifted(int row) const { return ShiftedRow && row >= 1 && ShiftedRow(row); }
    void showPrompt(int col);
    void placeEditor(int col, int row, bool scrollIntoView = true);
    // The editor laid exactly over the cell as the grid shows it, only the
    // part inside the grid's cells shown.
    void fitOver(int col, int row, bool scrollIntoView);
    void followCell();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // An event anywhere in the program that may run a command of the
    // editor's window (a shortcut, a click on another control, the window
    // closing): the cell is taken first; true when it was refused and the
    // event is dropped.
    bool commandEvent(QObject* watched, QEvent* event);
    // The focus left the editor for `now` (not the grid's own move).
    void focusLeft(QWidget* old, QWidget* now);
    // What was typed taken because something else asks for the window:
    // refused, the editor keeps (or takes back) the focus; false then.
    bool takeBeforeCommand();
    // A step or a take runs: what it opens (a message, a pick list) takes
    // the focus without taking the cell again.
    bool busy() const { return m_inAction || m_keeping || m_taking || m_leaving; }
    friend class GridCommandGuard;
    bool typingRefused(int row, int col) const { return ExemptFromTyping && ExemptFromTyping(row, col); }
    QString lockedWhy(int row, int col) const;
    bool locked(int row, int col) const { return !lockedWhy(row, col).isEmpty(); }
    // Home, End and Enter's advance pass over exempt cells and cells that take
    // no typing: the editor never lands where it cannot open.
    bool passedOver(int col) const;
    void closeEditor();
    // The editor shows `text` as the window's, not typed by the nurse.
    void loadEditor(const QString& text);
    // The nurse emptied the editor (erased what it showed).
    bool emptiedByHand() const;
    // A required cell (RequiredCols) taken by its step is still empty on a
    // line begun: leaving it runs the step, which refuses it. A move along
    // the line passes it.
    bool emptyRequired(int row, int col) const;
    // Whether only the column's step takes what is typed in it.
    bool takenByStep(int col) const { return ColumnAction && (!StoreOnLeave || StepCols.contains(col)); }
    // Enter's column action on the current cell, `entryCol` as Enter gives it;
    // accepted, the editor over the cell shows what the action wrote there (the
    // code it found, the quantity it took), so that leaving the cell keeps that.
    bool runColumnAction(int& entryCol);
    // The editor's text stored into the cell as leaving the cell stores it.
    void storeTyped(int row, int col);
    void appendRow();
    // The last row labelled with its place, the row counter following it.
    void numberLastRow();
    // The editor's text over a numeric column read as a number and put back
    // in plain figures; false (after the refusal) when it is none. Other
    // columns and an empty editor pass as they are.
    bool editorNumberRead(int col);
    // The window wrote a cell: the open editor over it, showing the text the
    // cell had, shows the new one.
    void cellWritten(int row, int col, const QString& previous);

    QPointer<ui::FlexGrid> m_grid;
    QPointer<ui::TextBox> m_editor;
    bool m_leaving = false;
    bool m_inAction = false;   // Enter's column action runs: it sets the editor itself
    bool m_keeping = false;    // ... run by KeepTyped
    bool m_alongLine = false;  // ... for a move along the line (Left, Right, Home, End)
    bool m_editorClosed = false;
    bool m_toldLocked = false;   // why the editor's cell takes no typing was said
    int m_placedRow = -1;   // the cell the editor was last laid over
    int m_placedCol = -1;   // by Escape, until a cell is entered again
    bool m_edited = false;   // the nurse changed the text since the window loaded it
    QString m_editedText;    // ... to this
    QPoint m_clickedAt{ -1, -1 };
    bool m_ownMove = false;     // GoTo: no editor opens on the way
    bool m_handing = false;     // CloseEditor gives the grid the focus
    bool m_passingOn = false;
    bool m_stepTook = false;    // Return's step took what was typed
    int m_openedRow = -1;       // the cell the editor opened on (Opened)
    int m_openedCol = -1;
    std::optional<Next> m_goOn;   // the cell GoOnAt named for Return's advance
    bool m_taking = false;      // the cell is taken before a command of the window
    bool m_advancing = false;   // Return's advance moves the current cell
    bool m_refusedNow = false;  // the focus's move just refused the cell (until events go on)
    QObject* m_guard = nullptr;   // watches the program's events for commands
};
