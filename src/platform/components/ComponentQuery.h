#pragma once
// A statement of an in-house component. The components stand beside the program,
// as the hospital's: their statements may also use the storage the hospital
// leaves to them (see db::Contract).
#include "platform/db/Connection.h"
#include "platform/db/Contract.h"

namespace components {

inline db::Recordset query(db::Connection& conn, const QString& sql, const QVariantList& params = {})
{
    const db::contract::ComponentSide component;
    return conn.Execute(sql, params);
}

inline db::Recordset query(db::Connection& conn, const db::SpCall& call)
{
    const db::contract::ComponentSide component;
    return conn.Execute(call);
}

} // namespace components
