#include "ResultList.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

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

QString FieldText(const db::Recordset& rs, const QString& field)
{
    if (rs.IsNull(field))
        return QString();
    return rs.Value(field).toString();
}

int Fill(ui::FlexGrid* grid, db::Recordset& rs, const QStringList& fields)
{
    int n = 0;
    for (; !rs.EOF_(); rs.MoveNext()) {
        ++n;
        if (grid->Rows() <= n)
            grid->setRows(n + 1);
        for (int c = 0; c < fields.size(); ++c)
            if (!fields[c].isEmpty())
                grid->setTextMatrix(n, c + 1, FieldText(rs, fields[c]));
    }
    return n;
}

} // namespace ResultList
