#include "ResultList.h"
#include "common/Formats.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include <memory>

namespace ResultList {

void SetUp(ui::FlexGrid* grid, int cols, const QString& format, const QVector<int>& widths)
{
    grid->Clear();
    grid->setRows(2);
    grid->setCols(cols);
    grid->setFormatString(format);
    grid->setCols(cols);
    grid->setRow(1);
    grid->setColWidth(0, 1);
    for (int c = 1; c < cols && c - 1 < widths.size(); ++c)
        grid->setColWidth(c, grid->ColWidth(0) + widths[c - 1]);
}

int Fill(ui::FlexGrid* grid, db::Recordset& rs, const QStringList& fields)
{
    // A missing field fails the fill before anything is shown.
    QVector<int> columns;
    for (const QString& f : fields) {
        if (f.isEmpty()) {
            columns << -1;
            continue;
        }
        if (rs.indexOf(f) < 0 && !rs.isEmpty())
            rs.Value(f);
        columns << rs.indexOf(f);
    }
    const int n = rs.RecordCount();
    // The rows' texts are made from the result when the grid first shows them.
    auto rows = std::make_shared<db::Recordset>(rs);
    grid->FillRows(1, n, [rows, columns](int i) {
        QStringList t;
        t.reserve(columns.size());
        for (int c : columns) {
            const QVariant v = c < 0 ? QVariant() : rows->at(i, c);
            // dates in the lists' one form whatever type the server's driver gives them
            t << Formats::RequestTime(v);
        }
        return t;
    });
    rs.MoveLast();
    rs.MoveNext();
    return n;
}

} // namespace ResultList
