#pragma once
#include "assessment/AssessmentSaving.h"
#include "common/EntryLine.h"
#include <QHash>
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include "shell/clsRevenueCode.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace components {
struct CodeSearchOtherRevenue;
}
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// The priced item grid of the assessment (and, with their own layouts and
// look-ups, of the receivable and paid-request windows and the package
// builder's two tabs): one FlexGrid of 15 columns whose cells are edited
// through one floating TextBox laid over the current cell. What every key
// and click means is GridKeys', the same as in GridEntry's grids: this class
// answers its hooks (the step of a cell, the cell the step goes on to, the
// cells passed over, the line Escape gives back), and a variant gives only
// its column tables, look-ups, steps and the hooks below.
//
//   col 1 Department, 2 Code, 3 Particular, 4 Price, 5 Quantity, 6 Amount,
//   7 With Items, 8 price may be typed, 9 stock department, 10 stock location,
//   11 package code, 12 package amount, 13 package name (7..13 hidden);
//   column 0 holds "*" on the lines of a package.
//
// Enter in Department validates it (or pours a package in through LoadPackage),
// Enter in Code looks the item up (a service, a doctor's fee on an "MD" line, a
// medicine or supply on a stock line), Quantity and Amount recompute the line
// and the total. The window supplies the price class, the senior-citizen
// pricing and the total box.
//
// Every row keeps one EntryLine, the line it charges: each cell taken goes
// through the line's setters (the department, the item a look-up found, the
// price, the quantity, the amount typed), and the row's figures and the total
// are written from the lines after every step. What the window saves is made
// of the lines, never of what the cells read: a code nothing was found for is
// refused where it is typed and again at the save, naming its line.
//
// Price, Quantity and Amount take numbers as clerks type them ("1,500.50"):
// Enter, Up and Down read the cell first, and a text that is no number
// ("abc", "1.5.2") or a figure too large for the bill is refused there by
// name, the editor staying on it, as is a quantity whose amount would be too
// large. What is typed into a cell is taken by its column's step as Enter
// takes it (KeepTyped) when Up, Down or a click on another cell leaves it,
// and when the window saves. A cell the window writes while the editor lies
// over it shows its new text in the editor.
class ItemEntryGrid : public QObject {
    Q_OBJECT
public:
    enum Column { ColMark = 0, ColDepartment = 1, ColCode = 2, ColParticular = 3, ColPrice = 4, ColQuantity = 5,
                  ColAmount = 6, ColWithItems = 7, ColPriceTyped = 8, ColStock = 9, ColLocation = 10,
                  ColPackageCode = 11, ColPackageAmount = 12, ColPackageName = 13, ColumnCount = 15 };

    ItemEntryGrid(ui::FlexGrid* grid, ui::TextBox* editor, ui::TextBox* total, QObject* parent = nullptr);

    // ---- the window's part ----
    std::function<QString()> PriceClass;          // "A".."E"; other classes price services at 0
    std::function<bool()> InPatientPrice;         // stock items at the in-patient price
    std::function<bool(const QString& code)> IsPackageCode;
    // Pours the package into the grid; the typed code stands in `row`.
    std::function<void(const QString& code, int row)> LoadPackage;
    // Raised for every department line validated.
    std::function<void()> DepartmentAccepted;

    // ---- column tables (index 1..14), made afresh by FormatItemGrid ----
    bool SkipColumn[ColumnCount] = {};
    bool LookupColumn[ColumnCount] = {};
    // The characters a column takes typed (control keys always pass); none
    // listed: every character. Letters are upper-cased in the Upper columns.
    QString Takes[ColumnCount];
    bool Upper[ColumnCount] = {};
    // The first wrap past the last row stays on its cell and arms this; every
    // wrap after it appends a row. Grids that share one switch (the builder's
    // two tabs) point SharedRowGrowth at it.
    bool RowGrowthArmed = false;
    bool* SharedRowGrowth = nullptr;
    // Every column table emptied: no column skipped, looked up or filtered.
    void ClearColumnTables();

    // ---- the window's steps over the shared keys ----
    // The cell the editor is about to open over: the window may propose its
    // text (the paid request's section on a new line).
    std::function<void(int row, int col)> CellOpening;
    // Where a move of the user's (a click, the grid's own arrows) ends: the
    // rule may move the column on `row`, and answers whether the editor opens
    // there. Unset: a move onto an empty cell starts at the line's department.
    std::function<bool(int row, int& col)> CurrentCellRule;

    // Layout, tables, 9 empty rows; every cell cleared.
    virtual void FormatItemGrid();
    // The editor over the current cell (a disabled grid opens none).
    void OpenEditor();
    void CloseEditor();
    // The next cell of the Enter advance: the next column not skipped, after
    // the last one column 1 of the next row (see RowGrowthArmed).
    void MoveToNextCell();

    virtual bool ValidateItemCode(QString code, bool doctorLine);
    virtual bool LookupExam(QString& code);
    bool LookupDoctor(QString& code);
    bool LookupStockItem(QString& code);

    // A stock code typed exactly as an item of the line's location is taken
    // as typed by LookupStockItem; anything else (a name, part of a code)
    // goes through the pick list of the location's stock.
    bool ExactStockCodeTaken = false;

    bool ExamAlreadyListed(int row, const QString& department, const QString& code) const;
    // False when another row holds the department and the code.
    bool StockItemNotListed(const QString& department, const QString& code, int row) const;
    // The line's amount, its price times its quantity; false (after the
    // refusal, on the spot) when that lies beyond the largest figure, the
    // amount left as it was.
    bool ComputeRowAmount();
    // The total box: the assessment's total of the lines (a discount line
    // subtracts, a package counts once).
    virtual void ComputeTotalAmount();
    bool Check_Code(const QString& code) const;

    // Runs one look-up step of the code. When the component reports that no
    // record is current, the code is emptied and the step runs once more (a
    // step that fails so again would fail for ever); any other error, or the
    // second one, comes back as false with its description in `error`.
    static bool RunLookup(QString& code, const std::function<bool(QString&)>& step, QString* error);

    // The lines as the save and the print take them (rows with a department),
    // made of the rows' lines.
    QVector<AssessmentSaving::Line> Lines() const;

    // The line of grid row `row` (1 .. Rows - 1).
    const EntryLine& line(int row) const;
    // Every row's line, rows 1 .. Rows - 1 in order: the first is line 1.
    QVector<EntryLine> RowLines() const;
    // Whether the lines may be saved: when not, the refusal (naming the line)
    // is said and the editor is put on the refused line; false then.
    bool LinesTaken();

    clsRevenueCode& Revenue() { return m_revenue; }
    ui::FlexGrid* grid() const { return m_grid; }
    ui::TextBox* editor() const { return m_editor; }
    ui::TextBox* totalBox() const { return m_total; }

    // What was typed into the current cell since the editor opened over it,
    // taken as Enter takes it: the column's step (the department or code
    // looked up, the amount following the quantity, a figure read), without
    // moving on. False when the step refused it (after its message): the
    // editor stays on it. Nothing typed is nothing to take. Every save of a
    // window with this grid calls it first, so that nothing typed is left out
    // of what is saved, nor saved past its column's check.
    bool KeepTyped();

    // ---- grid and editor events (connected by the constructor) ----
    void EditorKeyPress(int& KeyAscii);
    void EditorKeyDown(int& KeyCode, int Shift);

protected:
    // Enter in the current cell: the column's step, then the move on to the
    // next cell (none while KeepTyped holds the place). False when the step
    // refused what the cell holds: the editor stays on it. Run by stepCell
    // only, with what was typed in the cell.
    virtual bool takeCell();
    // The step runs over text typed (not the cell's own).
    bool stepOverTyped() const { return m_stepOverTyped; }
    // The department cell emptied under a line entered: refused on the spot,
    // naming the line, the editor kept on it; true then.
    bool departmentErased(bool lineEntered);
    bool holdingPlace() const { return m_holdPlace; }
    // The editor holds text typed over the current cell, other than what the
    // cell holds (an emptied cell included).
    bool holdsTyped() const;
    // The cursor left the cell the editor last opened on, or the grid was laid
    // out afresh: nothing in it is typed any more.
    void forgetOpenedCell()
    {
        m_openRow = m_openCol = -1;
        m_openText.clear();
        m_dropText.clear();
    }
    // The editor opened over a cell it was not on (or a step there took what
    // was typed): the line as it stands now is what Escape gives back.
    virtual void cellOpened(int row);
    // Escape dropped what was typed over `row`: the line as it stood when the
    // editor opened (or a step there last took it) is the line again, and the
    // row and the total show it.
    virtual void typingDropped(int row);
    // An empty figure cell under the editor that its line needs typed (a
    // price, a quantity, an amount, a fee): leaving it runs its step, which
    // refuses it, even when nothing was typed there.
    bool owesFigure() const;
    // The Price, Quantity or Amount cell taken into the row's line: an empty
    // one is refused by name ("Input quantity.", "Line 2: type the price."),
    // the figure read is refused as takeFigure says; the editor stays on it
    // then (false).
    bool takeFigureCell(int col);
    // The row's figure cell `col` left empty: refused by name (a fee's amount
    // as the fee) and the editor put back on it; true then.
    bool emptyFigureRefused(int row, int col, EntryLine::Kind kind);
    // The look-up of a code found nothing: the code stands on the line
    // unfound (charging nothing, refused by the save), the editor on it. It
    // is no longer typed: a second move leaves it; Escape still gives back
    // the line as it stood when the editor opened.
    void codeLeftUnfound(int row);
    // The row's line already holds the item of `code`: its look-up is not
    // run again, so that a typed price or fee stays.
    bool holdsFoundCode(int row, const QString& code) const;
    // The editor arriving on the current cell passes on at once (a price,
    // quantity or amount that the line does not take typed).
    virtual bool passesOver() const;
    // The current cell read as a number when its column takes one (Price,
    // Quantity, Amount) and it is not empty, and kept in plain figures; a text
    // that is no number is refused (TypedNumbers::Read) and the editor opened
    // on it again: false then.
    bool cellNumberRead();
    // A figure of the current cell refused: the editor opens on it again,
    // selected for typing over.
    void reopenOnRefused();
    void moveTo(int row, int col);
    QString cell(int col) const;
    void setCell(int col, const QString& text);
    // Lays the editor over the current cell with the cell's text, shows it and
    // gives it the focus (the text is not selected).
    void placeEditor();
    // Lays the shown editor over the current cell as the grid shows it now.
    void fitEditor();
    // Close the editor, the next cell, open the editor.
    void advanceCell();
    // The caption row, the widths and the three column tables of the first
    // `cols` columns, on a grid of `cols` columns and 9 rows.
    void layOut(int cols, bool clearCells);
    // The service search of the line's department (the code by reference);
    // `failed` when it raised an error, shown here.
    bool searchServices(QString& code, bool* failed);
    // Puts the item found into the line, unless the department already lists
    // it ("Exam already selected.", the code cell emptied).
    bool takeExam(const QString& code, const QString& name, double price, bool typable);
    // The price of a service by the price class ("A".."E"; 0 for another).
    double classRate(const components::CodeSearchOtherRevenue& rec) const;
    // Says that the medicine or supply found stands on another line of its
    // department already.
    virtual void sayStockItemListed() const;

    EntryLine& lineAt(int row);
    // The kind of line a department makes: "MD" a doctor's fee, "SM" a
    // discount, a stock department's a medicine or supply, else a service.
    EntryLine::Kind kindOf(const QString& department) const;
    // The item a look-up found, on the current row: its cells and its line.
    void putFound(const QString& code, const QString& name, double price, bool typable);
    // The row's code, particular and figures written from its line.
    virtual void showLine(int row);
    // Whether the row is one of a package's (its figures are the package's).
    bool isPackageRow(int row) const;
    // The rows a package loader wrote take their lines from what it wrote.
    void adoptPackageRows();
    // A doctor's fee line shows the quantity it is charged with (1).
    bool FeeQuantityShown = false;
    // A figure taken into the current row's line (Price, Quantity, Amount):
    // false, after the refusal on the spot, when the line refuses it.
    bool takeFigure(int col, double value);
    // Lays out the lines afresh: no row holds a line.
    void forgetLines() { m_lines.clear(); m_packageRows.clear(); }

private:
    void filterKey(int& KeyAscii) const;
    // What the editor holds typed goes into the current cell for its
    // column's step (takeCell); refused, the cell shows what it held again
    // and the editor keeps what was typed.
    bool stepCell();
    // Escape: what was typed over the cell since the editor opened there is
    // dropped and its line given back (typingDropped); the editor closes.
    void dropTyped();
    void rowColChange();
    void editorGotFocus();
    void gridGotFocus();
    // The grid's LeaveCell: a number cell left holding no number gets back
    // the text it had when the editor opened, after the refusal.
    void leaveCell();
    // The window wrote a cell: the editor open over it shows its new text.
    void cellWritten(int row, int col, const QString& previous);

    mutable QVector<EntryLine> m_lines;
    // A package's rows as its loader wrote them: they are saved as they stand.
    QHash<int, AssessmentSaving::Line> m_packageRows;
    QPointer<ui::FlexGrid> m_grid;
    QPointer<ui::TextBox> m_editor;
    QPointer<ui::TextBox> m_total;
    clsRevenueCode m_revenue;
    bool m_ownMove = false;
    bool m_handingFocus = false;
    bool m_passingOver = false;
    bool m_holdPlace = false;   // KeepTyped: a step does not move the cursor on
    bool m_stepOverTyped = false;
    bool m_stepKept = false;    // the refusing step kept what was typed in the cell
    bool m_restoring = false;   // a refused cell given back its text
    // A move of the user's between its LeaveCell and its RowColChange: the
    // current-cell rule decides where it ends before the editor opens.
    bool m_userMove = false;
    // The cell the editor last opened on, and its text then (what a step
    // took there since, or a code left unfound, is no longer typed).
    int m_openRow = -1;
    int m_openCol = -1;
    QString m_openText;
    // What Escape gives back: the cell's text and its line as they stood when
    // the editor opened, or as a step there last took them.
    QString m_dropText;
    EntryLine m_dropLine;
};
