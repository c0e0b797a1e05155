#pragma once
#include <QString>
#include <QVariantList>

namespace db {

class Connection;

// Draws the next number of a counter column atomically: one statement increments
// the stored value and returns the new one, so two workstations never draw the
// same number. Runs inside the caller's transaction when one is open.
// `table` is DB..table; `whereSql` (optional) selects the counter row, with `?` values.
qint64 drawNumber(Connection& conn, const QString& table, const QString& column,
                  const QString& whereSql = QString(), const QVariantList& whereParams = {});

} // namespace db
