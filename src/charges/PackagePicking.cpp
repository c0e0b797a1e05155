/*
 * Keeps the selection flags of a package picker's item grid and turns the selected items into
 * charge entry lines. Row 0 of both grids is skipped as a header. ToggleItem writes the flag that
 * AllItemsUnused and CopySelectedItems read later, so a copy takes the rows flagged "1" when it
 * runs.
 */
#include "PackagePicking.h"
#include "common/Formats.h"
#include "platform/ui/FlexGrid.h"

namespace PackagePicking {

bool AllItemsUnused(const ui::FlexGrid& items)
{
    // Starts from the number of item rows and takes one off for each "2"; with no item rows at all
    // the count is already 0 and the list counts as unused.
    int count = items.Rows() - 1;
    for (int r = 1; r < items.Rows(); ++r)
        if (items.TextMatrix(r, ColFlag).trimmed() == QLatin1String("2"))
            --count;
    return count <= 0;
}

QString ToggleItem(ui::FlexGrid& items, int row)
{
    // Anything other than "1", an empty flag included, becomes "1"; only "1" turns into "2".
    const QString flag = items.TextMatrix(row, ColFlag).trimmed() != QLatin1String("1") ? QStringLiteral("1")
                                                                                         : QStringLiteral("2");
    items.setTextMatrix(row, ColFlag, flag);
    return flag;
}

int CopySelectedItems(const ui::FlexGrid& items, ui::FlexGrid& target)
{
    int copied = 0;
    for (int i = 1; i < items.Rows(); ++i) {
        if (items.TextMatrix(i, ColFlag).trimmed() != QLatin1String("1"))
            continue;
        int row = 1;
        // An empty column 1 in row 1 marks a fresh target grid, which is filled in place and
        // numbered from the row count: " 1" for a grid of two rows.
        if (target.TextMatrix(1, 1).trimmed().isEmpty()) {
            target.setTextMatrix(1, 0, QStringLiteral(" ") + QString::number(target.Rows() - 1));
        } else {
            target.setRows(target.Rows() + 1);
            row = target.Rows() - 1;
            target.setTextMatrix(row, 0, QStringLiteral(" ") + QString::number(row));
        }
        const auto item = [&](int c) { return items.TextMatrix(i, c).trimmed(); };
        const double amount = Formats::Val(item(ColAmount));
        double quantity = Formats::Val(item(ColQty));
        QString quantityText = item(ColQty);
        if (quantity == 0) {
            // No quantity to divide by: the item is one unit at its amount.
            quantity = 1;
            quantityText = QStringLiteral("1");
        }
        // For example an amount of 300 at quantity 3 gives 100; when Formats::Val reads the
        // quantity as 0, the price is the whole 300 and the quantity shown is "1".
        const QString unitPrice = Formats::GeneralNumber(amount / quantity);
        target.setTextMatrix(row, 1, item(ColRevenue));
        target.setTextMatrix(row, 2, item(ColCode));
        target.setTextMatrix(row, 3, item(ColDescription));
        target.setTextMatrix(row, 4, quantityText);
        target.setTextMatrix(row, 6, item(ColAmount));
        target.setTextMatrix(row, 5, unitPrice);
        target.setTextMatrix(row, 7, item(ColLocation));
        target.setTextMatrix(row, 8, QString());
        target.setTextMatrix(row, 9, QString());
        target.setTextMatrix(row, 10, unitPrice);
        ++copied;
    }
    return copied;
}

} // namespace PackagePicking
