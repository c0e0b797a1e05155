// The unit's procedure that stores the summary of medicines.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"

// Values: admission number, date ordered, drug name, dosage, frequency, drug
// date, line number. Stores one line of the admission's summary; the caller
// removes the old summary first, in its own transaction.
TQ_PROC("Velmora..spKidney_SaveSummaryMeds")
{
    if (args.size() != 7)
        throw db::DbError(QStringLiteral("Procedure spKidney_SaveSummaryMeds expects 7 parameters, %1 given.")
                              .arg(args.size()));
    const QString idnum = hisdb::withoutTrailingBlanks(args[0]).trimmed();
    if (idnum.isEmpty())
        throw db::DbError(QStringLiteral("Procedure spKidney_SaveSummaryMeds: the admission number is required."));
    conn.Execute(QStringLiteral("INSERT INTO Velmora..tbhemosummarymeds (IdNum, DateOrdered, DrugName, Dosage, Freq, "
                                "DrugDate, RowNum) VALUES (?,?,?,?,?,?,?)"),
                 { idnum, args[1], args[2], args[3], args[4], args[5], args[6] });
    return {};
}
