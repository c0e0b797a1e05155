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

} // namespace db
