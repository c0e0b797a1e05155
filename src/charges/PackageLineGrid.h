#pragma once
#include "assessment/ItemEntryGrid.h"
#include "charges/PackageBuilding.h"
#include "common/EntryLine.h"
#include <QVector>
#include <optional>

// One line grid of the package builder ("Add Package" or "Edit Package"):
// the assessment's item grid with the builder's own steps. Every row is one
// EntryLine, THE line: a cell typed changes it through its setters when the
// column's step takes the cell (Enter, and Tab, Up, Down, a click elsewhere
// or a save, which take what was typed as Enter does), and the row's cells
// and the package amount box are then written from the lines. The save takes
// the lines, never the cells.
//
// A line's amount stands once its figure was entered (the quantity, or the
// amount of a line priced by its amount alone, or the line was loaded); until
// then the amount cell is empty, the line adds nothing to the package amount
// and the save asks for its quantity. From then on the amount follows the
// price and the quantity, and a new item found over the line prices it anew.
class PackageLineGrid : public ItemEntryGrid {
public:
    // `mayAddRow` is the window's one switch for both grids: the first wrap
    // past the last row of either grid stays on its cell and turns it on; every
    // wrap after that appends a row. `saysInvalidItem`: the tab says "Invalid
    // Code" for an item code nothing found (the edit tab leaves that to the
    // look-up's own words; both say it for a doctor's code).
    PackageLineGrid(ui::FlexGrid* grid, ui::TextBox* editor, ui::TextBox* total, bool* mayAddRow,
                    bool saysInvalidItem, QObject* parent);

    // The builder's columns: 1 Department, 2 Code, 3 Particular, 4 Price,
    // 5 Quantity, 6 Amount, 7 With Items, 8 zero-price flag ("Y" when the item
    // found is priced 0 at its master), 9 stock department, 10 stock location.
    static constexpr int BuilderColumns = 11;
    // A code typed under the package department: a package holds no package.
    static inline const QString PackageInPackageMessage
        = QStringLiteral("A package holds items, not another package: type the items it holds.");

    struct Line {
        EntryLine entry;
        QString departmentName;    // the Particular until an item is found
        bool figureTaken = false;  // its quantity (or amount) was entered
    };

    // Layout, tables, 9 empty rows; no lines.
    void FormatItemGrid() override;
    bool ValidateItemCode(QString code, bool doctorLine) override;
    // The package amount box: the sum of the lines' amounts.
    void ComputeTotalAmount() override;

    // The lines of a stored package into rows 1 to n, one row added after
    // each (a grid of one empty line row ends with one empty row after them).
    void SetStoredLines(const QVector<PackageBuilding::Line>& lines);
    // What the Particular shows for the line.
    static QString Particular(const Line& l);
    // The sum of the lines' amounts.
    double Total() const;
    // The rows with a department, as the package stores them.
    QVector<PackageBuilding::Line> PackageLines() const;
    // Why the lines cannot be saved, naming the line; no text when they can.
    PackageBuilding::Refusal SaveRefusal() const;
    // Every doctor's fee found has its amount: the first one without is
    // refused, naming its line, and the editor is put on its amount; false then.
    bool FeesTyped();

protected:
    bool takeCell() override;
    bool passesOver(int col) const override;
    // The builder's steps keep an unchanged cell's line themselves (the same
    // department or item keeps its figures) and take the proposed quantity
    // of 1 as the line's own: Return always runs them.
    bool standsTaken(int, int) override { return false; }
    // Escape drops what was typed since the editor opened: the line as it
    // stood then (or as a step there last took it) is the line again.
    void cellOpened(int row) override;
    void typingDropped(int row) override;
    void sayStockItemListed() const override;

private:
    Line& line(int row);
    void showLine(int row);
    // The step of the current cell's column on the row's line.
    bool takeColumn(int row);
    bool takeDepartment(int row);
    bool takePrice(int row);
    bool takeQuantity(int row);
    bool takeAmount(int row);
    // The services of the line's department, then its stock; the item found.
    bool lookupItem(QString code, EntryLine::Item* found);
    // The row of the first doctor's fee found without its amount; 0 when none.
    int feeWithoutAmount() const;

    QVector<Line> m_lines;   // by grid row; row 0 unused
    bool m_saysInvalidItem;
    // The lines' sum the package amount box was last set to (none yet).
    std::optional<double> m_linesTotal;
    // The line as it stood when the editor opened on its cell (or a step there
    // last took the cell): what Escape brings back.
    Line m_opened;
};
