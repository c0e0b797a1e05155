// The shared charge slips of the reports database and of the nursing station:
// the rows a program writes for the charge slip report file, one per printed
// line, under the employee who prints it.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"

namespace {

// Code, exam, quantity, price, amount, employee code: one line of the slip the
// employee prints, into `table`. A blank quantity, price or amount is stored as
// none (a doctor's fee has no quantity); a text that is no number is refused
// before anything is written.
void dumpSlipRow(db::Connection& conn, const QString& table, const QStringList& args, const char* procedure)
{
    hisdb::expectValueCount(args, 6, procedure);
    const QVariant quantity = hisdb::numericOrNull(args[2], "quantity");
    const QVariant price = hisdb::numericOrNull(args[3], "price");
    const QVariant amount = hisdb::numericOrNull(args[4], "amount");
    const QString employee = hisdb::requiredValue(args[5], procedure, "employee code").trimmed();
    conn.Execute(QStringLiteral("INSERT INTO %1 (ItemCode, Description, Quantity, Price, Amount, UserID) "
                                "VALUES (?, ?, ?, ?, ?, ?)").arg(table),
                 { hisdb::withoutTrailingBlanks(args[0]), args[1], quantity, price, amount, employee });
}

} // namespace

TQ_PROC("REPORTS..spGlobal_DumpChargeSlip")
{
    dumpSlipRow(conn, QStringLiteral("REPORTS..tbGlobalChargeSlip"), args, "spGlobal_DumpChargeSlip");
    return db::Recordset();
}

// The unit's global dump: department and item code written together,
// particular, quantity, price, amount, employee; one line of the assessment's
// charge slip, into the unit's print table (where spkidney_DumpChargeSlip adds
// its package) and on the station's global slip under the employee.
TQ_PROC("Velmora..spKidney_GlobalDumpChargeSlip")
{
    hisdb::expectValueCount(args, 6, "spKidney_GlobalDumpChargeSlip");
    const QString code = hisdb::requiredValue(args[0], "spKidney_GlobalDumpChargeSlip", "item code").trimmed();
    hisdb::requiredNumber(args[4], "spKidney_GlobalDumpChargeSlip", "amount");
    dumpSlipRow(conn, QStringLiteral("STATION..tbGlobalChargeSlip"), args, "spKidney_GlobalDumpChargeSlip");
    conn.Execute(QStringLiteral("INSERT INTO Velmora..tbKidneyChargePrint (ItemID, Description, Quantity, Amount) "
                                "VALUES (?,?,?,?)"),
                 { code, args[1], args[2].trimmed(), args[4].trimmed() });
    return db::Recordset();
}
