// The unit's procedure that stores one request line in the nursing request log book.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"

// Values: hospital number, admission number, patient kind, item code, amount,
// quantity, dosage, section, request date and time, serving department, doctor,
// reference (blank), encoder, remarks, description, requesting unit, stat flag,
// generic flag. The new line is pending (RecordStatus one blank) and gets its own
// key; it is written inside the caller's transaction.
TQ_PROC("Velmora..spKidney_AppendKidneyLogBook")
{
    if (args.size() != 18)
        throw db::DbError(QStringLiteral("Procedure spKidney_AppendKidneyLogBook expects 18 parameters, %1 given.")
                              .arg(args.size()));
    // The line's keys: a line without them could never be found or served.
    hisdb::requiredValue(args[1], "spKidney_AppendKidneyLogBook", "admission number (@IdNum)");
    hisdb::requiredValue(args[3], "spKidney_AppendKidneyLogBook", "item code (@ItemID)");
    hisdb::requiredValue(args[9], "spKidney_AppendKidneyLogBook", "serving department (@RevenueID)");
    const QDateTime requested = db::parseDateTimeText(args[8]);
    if (!requested.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string "
                                         "('%1').").arg(hisdb::quotedValue(args[8])));
    conn.Execute(QStringLiteral(
                     "INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, PatientType, ItemID, Amount, Quantity, "
                     "Dosage, SectionCode, RequestDate, RevenueID, DoctorID, Reference, UserID, Remarks, Description, "
                     "StationID, Stat, IsGeneric, RecordStatus) "
                     "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,' ')"),
                 { args[0], args[1], args[2], args[3], hisdb::numericOrNull(args[4], "amount"),
                   hisdb::numericOrNull(args[5], "quantity"), args[6], args[7],
                   requested.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), args[9], args[10], args[11],
                   args[12], args[13], args[14], args[15], args[16], args[17] });
    return conn.Execute(QStringLiteral("SELECT last_insert_rowid() AS LogID"));
}
