#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace db { class Recordset; }
namespace ui { class FlexGrid; }

// The read-only result lists of the workstation's results tabs: each is rebuilt
// whole by its loader.
namespace ResultList {

// Clears the grid to `cols` columns and two rows (the heading and one empty
// result row), writes the headings of the format text, and sets column 0 to 1
// twip and column c (from 1) to column 0's width plus widths[c - 1].
void SetUp(ui::FlexGrid* grid, int cols, const QString& format, const QVector<int>& widths);

// Writes the records, in the order given, into rows 1, 2, ...: record n goes to
// row n whatever its cells hold, so a record whose first cell is empty is kept.
// fields[c - 1] fills column c; an empty name leaves that column empty. A null
// field gives an empty cell; a date, date-time or a text in a stored date form
// shows as "MM/DD/YYYY hh:mm:ss AM/PM", a number as plain text, any other text
// as stored. Answers the number of records written; with none the grid keeps
// its one empty row. The rows' texts are made from the result when the grid
// first shows them.
int Fill(ui::FlexGrid* grid, db::Recordset& rs, const QStringList& fields);

} // namespace ResultList
