// The reports database's shared charge slip: the rows a program writes for the
// charge slip report file, one per printed line.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"

// Code, exam, quantity, price, amount, employee code: one line of the slip the
// employee prints. A blank quantity, price or amount is stored as none (a
// doctor's fee has no quantity); a text that is no number is refused before
// anything is written.
TQ_PROC("REPORTS..spGlobal_DumpChargeSlip")
{
    hisdb::expectValueCount(args, 6, "spGlobal_DumpChargeSlip");
    const QVariant quantity = hisdb::numericOrNull(args[2], "quantity");
    const QVariant price = hisdb::numericOrNull(args[3], "price");
    const QVariant amount = hisdb::numericOrNull(args[4], "amount");
    const QString employee = hisdb::requiredValue(args[5], "spGlobal_DumpChargeSlip", "employee code").trimmed();
    conn.Execute(QStringLiteral("INSERT INTO REPORTS..tbGlobalChargeSlip (ItemCode, Description, Quantity, Price, "
                                "Amount, UserID) VALUES (?, ?, ?, ?, ?, ?)"),
                 { hisdb::withoutTrailingBlanks(args[0]), args[1], quantity, price, amount, employee });
    return db::Recordset();
}
