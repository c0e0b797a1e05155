#include "SlipNumbering.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"

namespace SlipNumbering {

qint64 NextNumber(db::Connection& conn, const QString& employeeCode)
{
    db::Recordset rs = conn.Execute(
        QStringLiteral("Select ChargeSlip from Velmora..tbHemoChargeSlip where employeeid = ?"), { employeeCode });
    return rs.EOF_() ? -1 : rs.Int(QStringLiteral("ChargeSlip"));
}

qint64 ParseNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return -1;
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return -1;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? n : -1;
}

qint64 SetSlipNumber(db::Connection& conn, const QString& employeeCode, const QString& typed, const QString& suffix,
                     const std::function<bool(const QString& slipNumber)>& inUse, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return qint64(-1);
    };
    qint64 n = ParseNumber(typed);
    if (n < 0)
        return fail(QStringLiteral("Invalid Chargeslip Number!"));
    if (employeeCode.trimmed().isEmpty())
        return fail(QStringLiteral("Input the employee's code."));
    conn.BeginTrans();
    try {
        // Every number in use is passed over, for an employee with a row or
        // without one; the sequence is stored once, at the end.
        int skipped = 0;
        while (inUse(QStringLiteral("C") + QString::number(n) + suffix)) {
            if (++skipped > kMaxSkippedNumbers) {
                conn.RollbackTrans();
                return fail(QStringLiteral("No unused charge slip number was found after %1 tries.")
                                .arg(kMaxSkippedNumbers));
            }
            ++n;
        }
        conn.Execute(db::SpCall(QStringLiteral("Velmora..Update_Chargeslip"), { employeeCode, QString::number(n) }));
        conn.CommitTrans();
        return n;
    } catch (const db::DbError& e) {
        conn.RollbackTrans();
        return fail(e.description());
    }
}

} // namespace SlipNumbering
