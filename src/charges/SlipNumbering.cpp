/*
 * Reads and resets an employee's charge slip counter through the same numbering code that
 * Print/Save uses. NextNumber only builds a slip context flagged for the employee's own sequence
 * and hands it to ChargeSaving::NextSlipNumber. SetSlipNumber validates the typed text, searches
 * for a free number from it and stores that number in one transaction.
 */
#include "SlipNumbering.h"
#include "charges/ChargeSaving.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SpCall.h"
#include "shell/Module1.h"

namespace SlipNumbering {

qint64 NextNumber(db::Connection& conn, const QString& employeeCode, const QString& suffix)
{
    ChargeSaving::SlipContext ctx;
    ctx.EmployeeCode = employeeCode;
    ctx.SlipSuffix = suffix;
    ctx.EmployeeSequence = true;
    return ChargeSaving::NextSlipNumber(conn, ctx);
}

qint64 ParseNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return -1;
    // Rejects signs, separators and decimal points; isDigit also accepts digits of other scripts,
    // so code points above 127 are turned away too. "  0042 " gives 42, and a value too large for
    // qint64 fails toLongLong and gives -1.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return -1;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? n : -1;
}

qint64 SetSlipNumber(db::Connection& conn, const QString& employeeCode, const QString& typed, const QString& suffix,
                     QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return qint64(-1);
    };
    const qint64 typedNumber = ParseNumber(typed);
    // Both checks run before the transaction begins, so refused input leaves the database
    // untouched.
    if (typedNumber < 0)
        return fail(QStringLiteral("Invalid Chargeslip Number!"));
    if (employeeCode.trimmed().isEmpty())
        return fail(QStringLiteral("Input the employee's code."));
    conn.BeginTrans();
    try {
        // Every number in use is passed over by the draw's own search, for an
        // employee with a row or without one; the row then holds the number
        // his next Print/Save takes.
        const qint64 n = Module1::FirstUnusedSlipNumber(conn, typedNumber, suffix);
        conn.Execute(db::SpCall(QStringLiteral("Velmora..Update_Chargeslip"), { employeeCode, QString::number(n) }));
        conn.CommitTrans();
        return n;
    } catch (const db::DbError& e) {
        // A database error undoes the stored counter, and its description becomes the error text.
        conn.RollbackTrans();
        return fail(e.description());
    }
}

} // namespace SlipNumbering
