// Inventory procedures of the drug master: the stock-card movement.
#include "PatientBill.h"
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"
#include "platform/db/Recordset.h"
#include <cmath>

namespace {

// The return of a stock line of the unit's charge slip, off the patient's bill:
// the line's department (the one the return names, else the line's own) and
// description, the whole quantity and amount returned. A line whose request was
// cancelled is off the bill already, by the request's reversing charge: its
// stock comes back and the bill is left as it is.
void takeUnitStockLineOffBill(db::Connection& conn, const QString& admission, const QString& refNum,
                              const QString& item, const QString& department, double quantity, double amount,
                              const QDateTime& when)
{
    db::Recordset line = conn.Execute(
        QStringLiteral("SELECT RevenueID, Description, DoctorID FROM Velmora..tbKidneyCharges WHERE TransType = 'D' "
                       "AND CancelDate IS NULL AND IdNum = ? AND RefNum = ? AND ItemID = ? AND LocationID IS NOT NULL "
                       "AND (? = '' OR RevenueID = ?) ORDER BY ChargeID"),
        { admission, refNum, item, department, department });
    if (line.EOF_())
        return;
    hisdb::postUnitChargeToBill(conn, admission, refNum, line.Text(QStringLiteral("RevenueID")), item,
                                std::abs(quantity), std::abs(amount), line.Text(QStringLiteral("DoctorID")),
                                line.Value(QStringLiteral("Description")),
                                when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), true);
}

} // namespace

// The program's own procedure of the drug master's stock-card movement (created
// on the hospital's server by contract/tarquel-objects.sql): hospital number,
// admission number, item code, date and time, reference number, quantity,
// amount, employee, remarks, location, room, stock type, movement kind ("C" a
// cancellation), patient type, package mark and the charge line's department
// (optional). Tells the hospital's stock card the item and reference, keeps the whole movement in the program's own table and
// answers its key (StockcardID). Item, location and reference are required. On
// a receivable's slip the movement is on the patient's bill as well.
TQ_PROC("INVENTORY..tq_AppendStockCard")
{
    // The department (16th) came later: a caller that does not give it leaves
    // the movement without one.
    if (args.size() != 16)
        hisdb::expectValueCount(args, 15, "tq_AppendStockCard");
    for (int i : { 2, 4, 9 })
        if (args[i].trimmed().isEmpty())
            throw db::DbError(QStringLiteral("Procedure tq_AppendStockCard: the %1 is required.")
                                  .arg(i == 2 ? QStringLiteral("item code")
                                              : i == 4 ? QStringLiteral("reference number") : QStringLiteral("location")));
    const QDateTime when = db::parseDateTimeText(args[3]);
    if (!when.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string "
                                         "('%1').").arg(hisdb::quotedValue(args[3])));
    const QString kind = args[12].trimmed().toUpper() == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("D");
    // Every value is converted before anything is written, and the two rows go
    // together: called on its own, the procedure is its own transaction.
    const QVariant quantity = hisdb::numericOrNull(args[5], "quantity");
    const QVariant amount = hisdb::numericOrNull(args[6], "amount");
    const bool ownTransaction = !conn.InTransaction();
    if (ownTransaction)
        conn.BeginTrans();
    try {
        conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (ItemID, Refnum) VALUES (?, ?)"),
                     { args[2].trimmed(), hisdb::withoutTrailingBlanks(args[4]) });
        conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tq_StockCardMovement (HospNum, IdNum, ItemID, TransDate, "
                                    "Refnum, Quantity, Amount, UserID, Remarks, LocationID, RoomID, StockType, "
                                    "TransType, PatientType, PackageID, RevenueID) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     { hisdb::withoutTrailingBlanks(args[0]), hisdb::withoutTrailingBlanks(args[1]), args[2].trimmed(),
                       when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), hisdb::withoutTrailingBlanks(args[4]),
                       quantity, amount, args[7].trimmed(), args[8], args[9].trimmed(), args[10].trimmed(),
                       args[11].trimmed(), kind, args[13].trimmed(),
                       args[14].trimmed().isEmpty() ? QVariant() : QVariant(args[14].trimmed()),
                       db::argAt(args, 15).trimmed().isEmpty() ? QVariant() : QVariant(db::argAt(args, 15).trimmed()) });
        const qint64 key = conn.Execute(QStringLiteral("SELECT last_insert_rowid()")).Value(0).toLongLong();
        // A receivable's medicine or supply is charged to the patient's account
        // as the receivable's services are, and its return takes it off again
        // (the return's quantity and amount come negated). Stock moved on the
        // unit's own slips is charged with the unit's charge line, and its
        // cancellation (a return of a stock line of the slip) takes it off; the
        // contents of a package are inside the package's charge.
        const QString admission = hisdb::withoutTrailingBlanks(args[1]).trimmed();
        const QString refNum = hisdb::withoutTrailingBlanks(args[4]).trimmed();
        if (!admission.isEmpty() && kind == QLatin1String("C") && args[14].trimmed().isEmpty()
            && !hisdb::isReceivableSlip(conn, refNum))
            takeUnitStockLineOffBill(conn, admission, refNum, args[2].trimmed(), db::argAt(args, 15).trimmed(),
                                     quantity.toDouble(), amount.toDouble(), when);
        else if (!admission.isEmpty() && args[8].trimmed() != QLatin1String("PRN") && args[14].trimmed().isEmpty()
                 && hisdb::isReceivableSlip(conn, refNum)) {
            QString department = db::argAt(args, 15).trimmed();
            if (department.isEmpty())
                department = conn.Execute(QStringLiteral("SELECT RevenueID FROM BUILD_FILE..tbCoRevenueCode "
                                                         "WHERE LocationID = ? ORDER BY KidneyActive DESC, RevenueID "
                                                         "LIMIT 1"),
                                          { args[9].trimmed() })
                                 .rows().value(0).value(0).toString();
            hisdb::postToBill(conn, admission, refNum, department, args[2].trimmed(),
                              quantity.isNull() ? QVariant(0) : quantity, amount.toDouble(), QString(),
                              when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        }
        if (ownTransaction)
            conn.CommitTrans();
        return conn.Execute(QStringLiteral("SELECT ? AS StockcardID"), { key });
    } catch (...) {
        if (ownTransaction)
            conn.RollbackTrans();
        throw;
    }
}
