#pragma once
#include <QString>
#include <QVariantList>

namespace db {

class Connection;

// Draws the next number of a counter column: the stored value is incremented and
// the new one read back inside one transaction (the caller's when one is open),
// so two workstations never draw the same number.
// `table` is DB..table; `whereSql` (optional) selects the counter row, with `?` values.
qint64 drawNumber(Connection& conn, const QString& table, const QString& column,
                  const QString& whereSql = QString(), const QVariantList& whereParams = {});

// Moves a counter column on to `value` when it stands below it; never back. Meant
// for the caller's transaction right after a drawNumber on the same row, which
// holds the row's lock: a draw that had to pass over numbers in use leaves the
// counter past the number it handed out, and the save's rollback takes both
// back together.
void raiseCounter(Connection& conn, const QString& table, const QString& column, qint64 value,
                  const QString& whereSql = QString(), const QVariantList& whereParams = {});

} // namespace db
