// Stand-ins of the billing office's procedures read by the workstation.
#include "platform/db/Connection.h"
#include "platform/db/ProcRegistry.h"

// The hospital bill of an admission or out-patient visit: the sum of its bill
// lines other than doctors' professional fees (RevenueID 'MD'). One row; the
// total is NULL when nothing has been billed.
TQ_PROC("BILLING..sp_pars_computehospitalbillsummarized")
{
    const QString idNum = db::argAt(args, 0).trimmed();
    return conn.Execute(QStringLiteral(
                            "SELECT (SELECT SUM(Amount) FROM ("
                            " SELECT Amount, RevenueID FROM BILLING..tbBillDailyBill WHERE IdNum = ?"
                            " UNION ALL SELECT Amount, RevenueID FROM BILLING..tbBillOPDailyOut WHERE IdNum = ?)"
                            " WHERE ifnull(RevenueID, '') <> 'MD') AS HospitalBillSummarized"),
                        { idNum, idNum });
}
