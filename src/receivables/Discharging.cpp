/*
 * Answers the checks made before a discharge, each by one read-only query or by plain date
 * comparison.
 */
#include "Discharging.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace Discharging {

NoticeState CheckNotice(db::Connection& conn, const QString& admissionNumber)
{
    db::Recordset rs =
        conn.Execute(db::SpCall(QStringLiteral("STATION..Nurse_CheckDischargeNotice"), { admissionNumber }));
    if (rs.EOF_())
        return NoticeState::Missing;
    // Only an exact "P" counts as printed; any other status, a padded "P " included, reads as
    // NotPrinted.
    return rs.Text(QStringLiteral("Recordstatus")) == QLatin1String("P") ? NoticeState::Printed
                                                                          : NoticeState::NotPrinted;
}

bool HasPendingRequest(db::Connection& conn, const QString& admissionNumber)
{
    return !conn.Execute(db::SpCall(QStringLiteral("STATION..List_PendingRequest"), { admissionNumber })).EOF_();
}

bool Check_Dcr(const QDateTime& admissionDate, const QDate& dischargeDate, const QDate& today)
{
    // Dates only, both ends inclusive: admitted 01/18/2002 at 10 PM, a discharge dated 01/18/2002
    // passes.
    return admissionDate.isValid() && dischargeDate.isValid() && admissionDate.date() <= dischargeDate
        && dischargeDate <= today;
}

} // namespace Discharging
