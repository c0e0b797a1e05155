/*
 * Saves a diet order through one stored-procedure call inside runInTransaction, which reports a
 * failed write through `error`.
 */
#include "DietPosting.h"
#include "platform/db/Connection.h"
#include "platform/db/SpCall.h"
#include "platform/db/Transaction.h"
#include "receivables/ReceivableSaving.h"

namespace DietPosting {

bool Save(db::Connection& conn, const Order& order, QString* error)
{
    // A blank or all-space diet code is rejected before any database work.
    if (order.DietCode.trimmed().isEmpty()) {
        if (error)
            *error = InvalidDietMessage;
        return false;
    }
    return db::runInTransaction(conn, [&] {
        // ExtraMeal is passed as "Y", or as an empty QString when false. The date goes as text in
        // ChargeDateText's form.
        conn.Execute(db::SpCall(QStringLiteral("STATION..Nurse_AppendDiet"),
                                { order.AdmissionNumber, order.HospitalNumber, order.DietCode,
                                  Receivables::ChargeDateText(order.When), order.Remarks, order.OrderedBy,
                                  order.ExtraMeal ? QStringLiteral("Y") : QString() }));
    }, error);
}

} // namespace DietPosting
