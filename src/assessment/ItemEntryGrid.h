#pragma once
#include "assessment/AssessmentSaving.h"
#include "common/EntryLine.h"
#include "common/GridEntry.h"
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
// through the entry grid's editor (GridEntry), which decides every key and
// click and holds what is typed until the column's step takes it. This class
// gives the priced line's steps: the step of a cell, the cell the step goes
// on to, the cells passed over, the line Escape gives back; a variant gives
// only its column tables, look-ups and steps.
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
class ItemEntryGrid : public GridEntry {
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
    // A package's code typed as the department is taken as one line of the
    // package department with the package as its item (the grids whose saves
    // post a package's contents from that one line), not poured in as rows.
    bool PackageCodeAsLine = false;
    // Pours the package into the grid; the typed code stands in `row`.
    std::function<void(const QString& code, int row)> LoadPackage;
    // Raised for every department line validated.
    std::function<void()> DepartmentAccepted;

    // ---- column tables (index 1..14), made afresh by FormatItemGrid ----
    // (with the entry grid's Takes and Upper)
    bool SkipColumn[ColumnCount] = {};
    bool LookupColumn[ColumnCount] = {};
    // The first wrap past the last row stays on its cell and arms this; every
    // wrap after it appends a row. Grids that share one switch (the builder's
    // two tabs) point SharedRowGrowth at it.
    bool RowGrowthArmed = false;
    bool* SharedRowGrowth = nullptr;
    // Every column table emptied: no column skipped, looked up or filtered.
    void ClearColumnTables();

    // Layout, tables, 9 empty rows; every cell cleared.
    virtual void FormatItemGrid();
    // The editor over the current cell (a disabled grid opens none). A move
    // of the user's onto an empty cell starts at the line's department
    // (CurrentCellRule, which a variant may replace).
    void OpenEditor();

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
    ui::TextBox* totalBox() const { return m_total; }

    // What was typed into the current cell is taken as Enter takes it by
    // KeepTyped (the entry grid's): every save of a window with this grid
    // calls it first, so that nothing typed is left out of what is saved,
    // nor saved past its column's check.

protected:
    // The column's step on the current cell (Enter's, and KeepTyped's for a
    // move or a save), what was typed standing in the cell. Return goes on
    // to the next cell afterwards, or where the step says (GoOnAt). False
    // when the step refused what the cell holds: the editor stays on it.
    virtual bool takeCell();
    // The department cell emptied under a line entered: refused on the spot,
    // naming the line, the editor kept on it; true then.
    bool departmentErased(bool lineEntered);
    // The editor opened over a cell it was not on (or a step there took what
    // was typed): the line as it stands now is what Escape gives back.
    virtual void cellOpened(int row);
    // Escape dropped what was typed over `row`: the line as it stood when the
    // editor opened (or a step there last took it) is the line again, and the
    // row and the total show it.
    virtual void typingDropped(int row);
    // Return over an unchanged cell of `row`: its text stands taken on the
    // line (the line's department, its found code, a figure of a found
    // item), so its step is not run again; the department names where the
    // entry goes on.
    virtual bool standsTaken(int row, int col);
    // An empty figure cell of the current row that its line needs typed (a
    // price, a quantity, an amount, a fee): leaving it runs its step, which
    // refuses it, even when nothing was typed there.
    bool owesFigure(int col) const;
    // The Price, Quantity or Amount cell taken into the row's line: an empty
    // one is refused by name ("Line 2: Input quantity.", "Line 2: type the price."),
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
    // The current row's cell `col` is passed over (a price, quantity or
    // amount that the line does not take typed).
    virtual bool passesOver(int col) const;
    // The current cell read as a number when its column takes one (Price,
    // Quantity, Amount) and it is not empty, and kept in plain figures; a text
    // that is no number is refused (TypedNumbers::Read), the editor staying
    // on it: false then.
    bool cellNumberRead();
    QString cell(int col) const;
    void setCell(int col, const QString& text);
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
    // A refusal of the code being looked up, said in a box naming the line.
    // A look-up that says why it found nothing (an item already listed, a
    // failure) leaves its caller nothing to add: one refusal, one box. The
    // caller's "Invalid Code" (sayInvalidCode) is said only when no look-up
    // since the last forgetLookupSaid said anything.
    void sayLookupRefusal(const QString& words, int style = 0, const QString& title = QString()) const;
    void sayInvalidCode(const QString& words = QStringLiteral("Invalid Code"), int style = 0) const;
    void forgetLookupSaid() { m_lookupSaid = false; }
    // A look-up that failed (the database's error) says so, about no line.
    void sayLookupFailed() const;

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
    // What the editor holds typed goes into the current cell for its
    // column's step (takeCell); refused, the cell shows what it held again
    // and the editor keeps what was typed.
    bool stepCell();

    mutable QVector<EntryLine> m_lines;
    // A package's rows as its loader wrote them: they are saved as they stand.
    QHash<int, AssessmentSaving::Line> m_packageRows;
    QPointer<ui::TextBox> m_total;
    clsRevenueCode m_revenue;
    bool m_stepOverTyped = false;   // the step runs over text typed, not the cell's own
    mutable bool m_lookupSaid = false;  // a look-up said its own refusal (sayLookupRefusal)
    bool m_stepKept = false;    // the refusing step kept what was typed in the cell
    // What Escape gives back: the cell's text and its line as they stood when
    // the editor opened, or as a step there last took them.
    int m_dropCol = -1;
    QString m_dropText;
    EntryLine m_dropLine;
};
