#include "Counters.h"
#include "Connection.h"
#include "DbError.h"

namespace db {

qint64 drawNumber(Connection& conn, const QString& table, const QString& column, const QString& whereSql,
                  const QVariantList& whereParams)
{
    const QString where = whereSql.isEmpty() ? QString() : QStringLiteral(" WHERE ") + whereSql;
    QString sql;
    if (conn.isEmbedded())
        sql = QStringLiteral("UPDATE %1 SET %2 = ifnull(%2, 0) + 1%3 RETURNING %2").arg(table, column, where);
    else
        sql = QStringLiteral("UPDATE %1 SET %2 = isnull(%2, 0) + 1 OUTPUT inserted.%2%3").arg(table, column, where);
    Recordset rs = conn.Execute(sql, whereParams);
    if (rs.EOF_())
        throw DbError(QStringLiteral("The counter %1.%2 has no row.").arg(table, column));
    return rs.Int(column);
}

} // namespace db
