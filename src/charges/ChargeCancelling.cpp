/*
 * Cancels one listed posted charge in a single transaction. CancelCharge runs Check again inside
 * the transaction, covering a result entered (through the caller's callback), the amount left
 * (through the verify procedure) and the slip's rule, and it throws on any refusal so that
 * runInTransaction reports failure through `error`. KindOf then picks the path. A stock line gets
 * one stock card movement with a negated amount and skips the cancel statement. A package line
 * first has its contents reversed. Package and service lines both end with the update procedure
 * marked "C".
 */
#include "ChargeCancelling.h"
#include "ChargePricing.h"
#include "SlipRules.h"
#include "common/Formats.h"
#include "platform/components/DrugMaster.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SpCall.h"
#include "platform/db/Transaction.h"
#include <QLocale>

namespace ChargeCancelling {

LineKind KindOf(const PostedCharge& line, const QString& packageDepartment)
{
    // The location is tested first, so a stock line in the package department is still Stock. An
    // empty package department never matches, so every line without a location is then Service.
    if (!line.LocationID.trimmed().isEmpty())
        return LineKind::Stock;
    if (!packageDepartment.isEmpty() && line.DepartmentCode == packageDepartment)
        return LineKind::Package;
    return LineKind::Service;
}

QString RefusalMessage(Refusal refusal)
{
    switch (refusal) {
    case Refusal::ResultEntered:
        return QStringLiteral("Can't Cancel this Charges. You have already entered a result for this charge!");
    case Refusal::NothingLeft:
        return QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!");
    case Refusal::SlipCredit:
        return QStringLiteral("Can't Cancel this Charge. The slip's discount would be more than what stays charged "
                              "under it, and a slip is never a credit: cancel the slip's discount first.");
    case Refusal::None:
        break;
    }
    return QString();
}

QString SlipRefusal(db::Connection& conn, const PostedCharge& line, const QString& admissionNumber)
{
    // A discount line's amount is passed as discount with no charge, and any other line's as
    // charge with no discount. For example, a 500 service line passes (500, 0).
    const bool discount = ChargePricing::IsDiscount(line.DepartmentCode);
    const double amount = Formats::Val(line.Amount);
    return SlipRules::CancelRefusal(conn, admissionNumber, line.SlipNumber, discount ? 0 : amount, discount ? amount : 0);
}

Refusal Check(db::Connection& conn, const PostedCharge& line, const QString& admissionNumber,
              const RecordStatusFn& recordStatus)
{
    // Without a callback the result check is skipped, and only the status "R" refuses.
    if (recordStatus && recordStatus(admissionNumber, line.SlipNumber) == QLatin1String("R"))
        return Refusal::ResultEntered;
    db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_VerifyCharges"),
                                               { admissionNumber, line.ItemCode, line.SlipNumber,
                                                 line.DepartmentCode }));
    // No row, or an amount not known, leaves the cancel to go on.
    if (!rs.EOF_() && !rs.Value(QStringLiteral("Amount")).isNull()
        && rs.Value(QStringLiteral("Amount")).toDouble() <= 0)
        return Refusal::NothingLeft;
    // The slip rule is tested last, so a line that has a result entered reports ResultEntered even
    // when the slip rule would also refuse it.
    if (!SlipRefusal(conn, line, admissionNumber).isEmpty())
        return Refusal::SlipCredit;
    return Refusal::None;
}

QString OriginalStockType(db::Connection& conn, const PostedCharge& line, const QString& admissionNumber)
{
    // Takes the earliest movement (lowest StockcardID) for this admission, slip and item, outside
    // any package and not itself a "C" movement. A null TransType counts as 'D', and a null
    // RevenueID matches any department.
    db::Recordset rs = conn.Execute(
        QStringLiteral("SELECT TOP 1 StockType FROM INVENTORY..tq_StockCardMovement WHERE IdNum = ? AND Refnum = ? "
                       "AND ItemID = ? AND (RevenueID IS NULL OR RevenueID = ?) AND ISNULL(TransType, 'D') <> 'C' "
                       "AND PackageID IS NULL ORDER BY StockcardID"),
        { admissionNumber.trimmed(), line.SlipNumber.trimmed(), line.ItemCode.trimmed(),
          line.DepartmentCode.trimmed() });
    const QString type = rs.EOF_() ? QString() : rs.Text(QStringLiteral("StockType")).trimmed();
    // A blank stock type on the movement found falls back to the location's type, the same as when
    // no movement is found.
    return type.isEmpty() ? ChargeSaving::StockTypeOf(conn, line.LocationID) : type;
}

bool CancelCharge(db::Connection& conn, const components::DrugMaster& drugs, const PostedCharge& line,
                  const CancelContext& ctx, const RecordStatusFn& recordStatus, Refusal* refused, QString* error)
{
    // Reset first, so that success, or a failure not caused by a check, leaves None.
    if (refused)
        *refused = Refusal::None;
    Refusal found = Refusal::None;
    const bool ok = db::runInTransaction(
        conn,
        [&] {
            // Addresses are compared so that the stock card is written on this connection and
            // therefore inside this transaction.
            if (&drugs.conn() != &conn)
                throw db::DbError(QStringLiteral("The drug master does not run on the connection of the cancel."));
            // Checked again here: a second workstation may have cancelled the
            // line (or entered its result) since the list was read.
            found = Check(conn, line, ctx.AdmissionNumber, recordStatus);
            if (found == Refusal::SlipCredit)
                throw db::DbError(SlipRefusal(conn, line, ctx.AdmissionNumber));
            if (found != Refusal::None)
                throw db::DbError(RefusalMessage(found));
            // One timestamp serves both the stock movement and the cancel statement.
            const QDateTime now = ctx.Now.isValid() ? ctx.Now : QDateTime::currentDateTime();
            switch (KindOf(line, ctx.PackageDepartment)) {
            case LineKind::Stock: {
                components::StockMovement m;
                m.HospitalNumber = ctx.HospitalNumber;
                m.AdmissionNumber = ctx.AdmissionNumber;
                m.ItemID = line.ItemCode;
                m.TransDate = now;
                m.RefNum = line.SlipNumber;
                m.Quantity = Formats::Val(line.Quantity);
                // The quantity stays as listed and positive; only the amount is negated.
                m.Amount = -Formats::Val(line.Amount);
                m.EmployeeCode = ctx.EmployeeCode;
                m.LocationID = line.LocationID;
                m.RoomID = ctx.Room;
                m.StockType = OriginalStockType(conn, line, ctx.AdmissionNumber);
                m.MovementKind = QStringLiteral("C");
                m.PatientType = ctx.PatientType;
                // The return belongs to this department's line of the item.
                m.RevenueID = line.DepartmentCode.trimmed();
                drugs.AppendStockCard(m);
                // Returns before the update procedure, because a stock line is reversed by its
                // movement alone.
                return;
            }
            case LineKind::Package:
                // Package contents are reversed before the cancel statement, within the same
                // transaction.
                ChargeSaving::CancelPackageItems(conn, drugs, line.SlipNumber, line.ItemCode.trimmed(), ctx);
                break;
            case LineKind::Service:
                break;
            }
            // The date is formatted with the C locale, so the text is MM/dd/yyyy hh:mm:ss AM/PM
            // whatever the system locale. The amount and quantity go in as listed.
            conn.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_UpdateCharging"),
                                    { ctx.HospitalNumber, ctx.AdmissionNumber, line.ItemCode, line.Amount,
                                      line.Quantity,
                                      QLocale::c().toString(now, QStringLiteral("MM/dd/yyyy hh:mm:ss AP")),
                                      line.DepartmentCode, ctx.EmployeeCode, ctx.PatientType, QStringLiteral("C"),
                                      ctx.ChargeRoom, line.SlipNumber, QString() }));
        },
        error);
    // `found` is set to something other than None only when a check refused.
    if (!ok && refused)
        *refused = found;
    return ok;
}

} // namespace ChargeCancelling
