// Stand-ins of the nursing station's procedures used by the workstation.
#include "platform/db/Connection.h"
#include "platform/db/ProcRegistry.h"

// Whether a department has cleared an admission: its clearance row, if any.
TQ_PROC("STATION..sp_Nurse_Check_ClearedDepartment")
{
    return conn.Execute(QStringLiteral("SELECT IdNum, RevenueID, ClearDate FROM STATION..tbNurseDeptClearance "
                                       "WHERE IdNum = ? AND RevenueID = ?"),
                        { db::argAt(args, 0).trimmed(), db::argAt(args, 1).trimmed() });
}
