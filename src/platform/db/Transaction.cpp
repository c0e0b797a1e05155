/*
 * Runs caller work between BeginTrans and CommitTrans. A DbError or standard exception becomes a
 * false result with its text, and a rollback follows only when the transaction actually began.
 */
#include "Transaction.h"
#include "Connection.h"
#include "DbError.h"
#include <exception>

namespace db {

bool runInTransaction(Connection& conn, const std::function<void()>& work, QString* error)
{
    bool open = false;
    try {
        conn.BeginTrans();
        open = true;
        work();
        conn.CommitTrans();
        return true;
    } catch (const DbError& e) {
        if (error)
            *error = e.description();
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    // A BeginTrans that threw opened nothing, so there is nothing to roll back.
    if (open) {
        try {
            conn.RollbackTrans();
        } catch (const std::exception&) {
            // the error being reported is the one that matters
        }
    }
    return false;
}

} // namespace db
