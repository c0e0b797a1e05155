#include "Counters.h"
#include "Connection.h"
#include "DbError.h"

namespace db {

qint64 drawNumber(Connection& conn, const QString& table, const QString& column, const QString& whereSql,
                  const QVariantList& whereParams)
{
    const QString where = whereSql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + whereSql;
    // The increment locks the counter row until the transaction ends, so the
    // read that follows sees this draw's value and no other workstation's. One
    // form for every backend: the server refuses an OUTPUT without INTO on a
    // table with a trigger.
    const bool own = !conn.InTransaction();
    if (own)
        conn.BeginTrans();
    try {
        conn.Execute(QStringLiteral("UPDATE %1 SET %2 = ISNULL(%2, 0) + 1%3").arg(table, column, where), whereParams);
        Recordset rs = conn.Execute(QStringLiteral("SELECT %2 FROM %1%3").arg(table, column, where), whereParams);
        if (rs.EOF_())
            throw DbError(QStringLiteral("The counter %1.%2 has no row.").arg(table, column));
        const qint64 drawn = rs.Int(column);
        if (own)
            conn.CommitTrans();
        return drawn;
    } catch (...) {
        if (own)
            conn.RollbackTrans();
        throw;
    }
}

void raiseCounter(Connection& conn, const QString& table, const QString& column, qint64 value,
                  const QString& whereSql, const QVariantList& whereParams)
{
    const QString where = whereSql.isEmpty() ? QString() : QStringLiteral("(") + whereSql + QStringLiteral(") AND ");
    QVariantList params{ value };
    params += whereParams;
    params << value;
    conn.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3ISNULL(%2, 0) < ?").arg(table, column, where), params);
}

} // namespace db
