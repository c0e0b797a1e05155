#pragma once
// Small pieces the cash and walk-in windows share: their list grids and their
// key filters.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "shell/Global.h"
#include "platform/ui/FlexGrid.h"
#include <QChar>
#include <QVector>

namespace CashWindows {

// The session's connection; a database error when the program has none.
inline db::Connection& session() { return Global::Session(); }

// An empty list: enabled, cleared, the header and one blank line, the captions
// and widths (twips, from column 0) given.
inline void setupList(ui::FlexGrid* g, int cols, const QString& format, const QVector<int>& widths)
{
    g->setEnabled(true);
    g->Clear();
    g->setRows(2);
    g->setCols(cols);
    g->setFormatString(format);
    for (int c = 0; c < widths.size(); ++c)
        g->setColWidth(c, widths[c]);
}

// The rows of a result in the list, under the list's own captions and widths.
// A result without rows leaves one blank line and disables the list, so that
// nothing can be picked from it. Answers whether rows came.
inline bool bindList(ui::FlexGrid* g, const db::Recordset& rs, const QString& format, const QVector<int>& widths)
{
    g->bind(rs);
    const bool rows = g->Rows() > 1;
    if (!rows)
        g->setRows(2);
    g->setFormatString(format);
    for (int c = 0; c < widths.size(); ++c)
        g->setColWidth(c, widths[c]);
    g->setEnabled(rows);
    if (rows)
        g->setRow(1);
    return rows;
}

// The key as the upper-casing key filter gives it.
inline void upperCase(int& KeyAscii)
{
    KeyAscii = QChar(KeyAscii).toUpper().unicode();
}

inline const QString ClosePrompt = QStringLiteral("Are you sure to close this program?");

} // namespace CashWindows
