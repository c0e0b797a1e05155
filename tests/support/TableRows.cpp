/*
 * Reads every row a query answers and turns each into one string of its fields' texts, in field
 * order, joined by '|'.
 */
#include "TableRows.h"
#include "platform/db/Contract.h"
#include "platform/db/Recordset.h"

namespace testsupport {

QStringList tableRows(db::Connection& c, const QString& sql, const QVariantList& params)
{
    // The guard is created before Execute, so it covers the query and every row read, and it ends
    // when the function returns.
    const db::contract::HospitalSide test; // reading back what was stored
    QStringList out;
    for (db::Recordset rs = c.Execute(sql, params); !rs.EOF_(); rs.MoveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.FieldCount(); ++i)
            fields << rs.Text(i);
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace testsupport
