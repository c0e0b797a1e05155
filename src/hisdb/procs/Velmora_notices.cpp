// Stand-in of the unit's discharge-notice count.
#include "platform/db/Connection.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"

// No values. One row: RecCount, the notices not yet cleared.
TQ_PROC("Velmora..spkidney_LoadDischargeNoticeCount")
{
    return conn.Execute(
        QStringLiteral("SELECT count(*) AS RecCount FROM Velmora..tbKidneyDischargeNotice WHERE ClearDate IS NULL"));
}
