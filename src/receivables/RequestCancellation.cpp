/*
 * Finds and loads requests, then cancels a whole request together with what it drew from stock.
 * Load reads the request's lines and header from one procedure, then takes the names and room from
 * the admission when the admission number is numeric, or from the out-patient master otherwise.
 * Cancel works in one transaction. It re-reads the lines, insists they still match what was shown
 * and applies the slip rule. It then collects the stock-issued lines, cancels the request and
 * records who cancelled it. Finally it reverses each line, cancels package contents and returns
 * the stock. Request::Total and SlipRefusal both treat a discount line's positive amount as coming
 * off the slip.
 */
#include "RequestCancellation.h"
#include "charges/ChargeAccount.h"
#include "charges/ChargeCancelling.h"
#include "charges/ChargePricing.h"
#include "charges/ChargeSaving.h"
#include "charges/SlipRules.h"
#include "common/Formats.h"
#include "hisdb/procs/CancelList.h"
#include "platform/components/DrugMaster.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/DbError.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "platform/db/Transaction.h"
#include "shell/StoredProcs.h"
#include "workstation/WorkstationActions.h"
#include <QStringList>

namespace RequestCancellation {

db::Recordset Search(db::Connection& conn, int kind, const QString& text)
{
    // The kind goes to the procedure as its decimal text, and the search text is trimmed.
    return conn.Execute(StoredProcs::CancelListSql(QString::number(kind), text.trimmed()));
}

void PrepareSearch(db::Connection& conn)
{
    // The cancel list is prepared only on an embedded connection. On any other connection this
    // does nothing.
    if (conn.isEmbedded())
        hisdb::prepareCancelList(conn);
}

QString Request::Exams() const
{
    QStringList exams;
    for (const Line& l : Lines)
        exams << l.Exam;
    // Exams "X" and "Y" give "X; Y". A request with no lines gives "".
    return exams.join(QStringLiteral("; "));
}

double Request::Total() const
{
    // A discount line is stored as a positive figure: it comes off the slip.
    double total = 0;
    // Lines of 1000 and 300 with a 200 discount give 1100.
    for (const Line& l : Lines)
        total += ChargePricing::IsDiscount(l.RevenueID) ? -l.Amount : l.Amount;
    return total;
}

std::optional<Request> Load(db::Connection& conn, components::PatientSearch& patients, const QString& requestNumber)
{
    db::Recordset rs = conn.Execute(StoredProcs::LoadRequestSql(requestNumber));
    // An unknown request number gives no request at all.
    if (rs.EOF_())
        return std::nullopt;
    Request r;
    r.RequestNum = requestNumber;
    r.PatientType = rs.Text(QStringLiteral("PatientType"));
    r.AdmissionNumber = rs.Text(QStringLiteral("IdNum"));
    r.HospitalNumber = rs.Text(QStringLiteral("HospNum"));
    r.RefNum = rs.Text(QStringLiteral("RefNum"));
    // The loop starts on the header's row, so the first row is also the first line.
    for (; !rs.EOF_(); rs.MoveNext())
        r.Lines << Line{ rs.Text(QStringLiteral("RevenueID")), rs.Text(QStringLiteral("ItemID")),
                         rs.Text(QStringLiteral("Exam")), rs.Num(QStringLiteral("Amount")) };
    // A reference number beginning "OR" sets the patient type to "C", overriding what the row
    // gave.
    if (r.RefNum.left(2) == QLatin1String("OR"))
        r.PatientType = QStringLiteral("C");
    // When neither look-up finds the patient, the names and room stay empty and the request is
    // still returned.
    if (WorkstationActions::IsNumeric(r.AdmissionNumber)) {
        if (patients.ValidateAdmission(r.AdmissionNumber)) {
            const components::AdmissionRecord& a = patients.Admission;
            r.LastName = a.Patient.LastName;
            r.FirstName = a.Patient.FirstName;
            r.MiddleName = a.Patient.MiddleName;
            r.Room = a.Room.RoomID;
        }
    } else {
        db::Recordset names = conn.Execute(StoredProcs::OutMasterSql(r.PatientType, r.AdmissionNumber));
        if (!names.EOF_()) {
            r.LastName = names.Text(QStringLiteral("LastName"));
            r.FirstName = names.Text(QStringLiteral("FirstName"));
            r.MiddleName = names.Text(QStringLiteral("MiddleName"));
            r.Room = QStringLiteral("OPD");
        }
    }
    return r;
}

QString NegatedAmount(double amount)
{
    // Trailing zeros and a bare point are dropped: 150 gives "-150.00" and then "-150", and 12.5
    // gives "-12.5". A figure that rounds to zero ends as "-0", which becomes "0".
    QString t = QString::number(-amount, 'f', 2);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

namespace {

// The lines of the request as they stand now.
QVector<Line> standingLines(db::Connection& conn, const QString& requestNumber)
{
    QVector<Line> lines;
    for (db::Recordset rs = conn.Execute(StoredProcs::LoadRequestSql(requestNumber)); !rs.EOF_(); rs.MoveNext())
        lines << Line{ rs.Text(QStringLiteral("RevenueID")), rs.Text(QStringLiteral("ItemID")),
                       rs.Text(QStringLiteral("Exam")), rs.Num(QStringLiteral("Amount")) };
    return lines;
}

bool sameLines(const QVector<Line>& a, const QVector<Line>& b)
{
    // Lines are compared in order, with codes trimmed and amounts in whole cents. 10.004 and 10.00
    // count as equal, but the same lines in another order do not.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].RevenueID.trimmed() != b[i].RevenueID.trimmed() || a[i].ItemID.trimmed() != b[i].ItemID.trimmed()
            || qRound64(a[i].Amount * 100) != qRound64(b[i].Amount * 100))
            return false;
    return true;
}

// The request's lines that the charge window lists as issued from stock: by
// position, department, item, description, quantity, amount, slip, two of its
// own, location.
QVector<ChargeCancelling::PostedCharge> stockLines(db::Connection& conn, const Request& request,
                                                  const QString& unitCode)
{
    QVector<ChargeCancelling::PostedCharge> out;
    db::Recordset rs = conn.Execute(db::SpCall(QStringLiteral("Velmora..List_All_KidneyCharges"),
                                               { request.HospitalNumber, request.AdmissionNumber, unitCode }));
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Rows with fewer than nine fields, of another slip, or with no location are skipped.
        // Fields are read by position: 0, 1, 3, 4, 5 and 8.
        if (rs.FieldCount() < 9 || rs.Value(5).toString().trimmed() != request.RefNum.trimmed()
            || rs.Value(8).toString().trimmed().isEmpty())
            continue;
        ChargeCancelling::PostedCharge p{ rs.Value(0).toString(), rs.Value(1).toString(), rs.Value(3).toString(),
                                          rs.Value(4).toString(), rs.Value(5).toString(), rs.Value(8).toString() };
        // A listed row is added once for each request line with its department and item. A request
        // naming the pair twice yields the row twice.
        for (const Line& l : request.Lines)
            if (l.RevenueID.trimmed() == p.DepartmentCode.trimmed() && l.ItemID.trimmed() == p.ItemCode.trimmed())
                out << p;
    }
    return out;
}

// Gives the line's stock back as the charge window's cancel of it does: one
// movement, the quantity as listed and the amount negated, under the line's
// department and the stock type it was issued under. The line is off the bill
// by the request's reversing charge, and the return is marked as the request's:
// it is part of that reversal, not one of its own.
void returnStock(db::Connection& conn, const components::DrugMaster& drugs, const Request& request,
                 const ChargeCancelling::PostedCharge& line, const QString& employeeCode)
{
    components::StockMovement m;
    m.HospitalNumber = request.HospitalNumber;
    m.AdmissionNumber = request.AdmissionNumber;
    m.ItemID = line.ItemCode.trimmed();
    m.RefNum = line.SlipNumber;
    m.Quantity = Formats::Val(line.Quantity);
    m.Amount = -Formats::Val(line.Amount);
    m.EmployeeCode = employeeCode;
    m.LocationID = line.LocationID;
    m.RoomID = request.Room;
    // The stock type is the one the line was issued under, found through ChargeCancelling, rather
    // than the location's current type.
    m.StockType = ChargeCancelling::OriginalStockType(conn, line, request.AdmissionNumber);
    m.MovementKind = QStringLiteral("C");
    m.Remarks = ChargeAccount::RequestReturnRemark;
    // The patient type is "I" for a numeric admission number and "O" otherwise.
    m.PatientType = WorkstationActions::IsNumeric(request.AdmissionNumber) ? QStringLiteral("I") : QStringLiteral("O");
    m.RevenueID = line.DepartmentCode.trimmed();
    drugs.AppendStockCard(m);
}

} // namespace

QString SlipRefusal(db::Connection& conn, const Request& request)
{
    double charges = 0;
    double discount = 0;
    // Amounts are summed as stored, all positive, with discounts in their own total.
    for (const Line& l : request.Lines)
        (ChargePricing::IsDiscount(l.RevenueID) ? discount : charges) += l.Amount;
    return SlipRules::CancelRefusal(conn, request.AdmissionNumber, request.RefNum, charges, discount);
}

bool Cancel(db::Connection& conn, const components::DrugMaster& drugs, const Request& request,
            const CancelContext& ctx, QString* error)
{
    return db::runInTransaction(conn, [&] {
        // Stock writes must fall inside this transaction so a failure rolls them back with the
        // rest. A drug master on another connection is therefore refused.
        if (&drugs.conn() != &conn)
            throw db::DbError(QStringLiteral("The drug master does not run on the connection of the cancel."));
        // Read again inside the cancel: another workstation, or the charge
        // window, may have cancelled some of it since it was shown.
        const QVector<Line> standing = standingLines(conn, request.RequestNum);
        if (standing.isEmpty())
            throw db::DbError(QStringLiteral("Request %1 is already cancelled: nothing of it is left to cancel.")
                                  .arg(request.RequestNum));
        if (!sameLines(standing, request.Lines))
            throw db::DbError(QStringLiteral("Some of request %1 has been cancelled since it was shown. Open the "
                                             "request again to cancel what is left of it.")
                                  .arg(request.RequestNum));
        if (const QString refused = SlipRefusal(conn, request); !refused.isEmpty())
            throw db::DbError(refused);
        // What of it was issued from stock, read before the cancel takes it off the list.
        const QVector<ChargeCancelling::PostedCharge> stock =
            request.IsCash() ? QVector<ChargeCancelling::PostedCharge>() : stockLines(conn, request, ctx.UnitCode);
        conn.Execute(StoredProcs::CancelRequestSql(request.RequestNum));
        // Who cancelled it: a request paid by official receipt leaves nothing else that names him.
        conn.Execute(QStringLiteral("INSERT INTO Velmora..tq_RequestCancellation (RequestNum, RefNum, CancelledBy, "
                                    "CancelledOn) VALUES (?,?,?,GETDATE())"),
                     { request.RequestNum.trimmed(), request.RefNum.trimmed(), ctx.EmployeeCode.trimmed() });
        for (const Line& l : request.Lines) {
            // A cash line only has its cash mark cleared. Any other line gets a reversing charge
            // with quantity "0" and the amount negated through NegatedAmount.
            if (request.IsCash())
                conn.Execute(StoredProcs::CashUpdateSql(request.RefNum, l.RevenueID, l.ItemID, QString()));
            else
                conn.Execute(StoredProcs::SaveChargesSql(request.PatientType, request.AdmissionNumber,
                                                         request.HospitalNumber, request.RefNum, l.RevenueID, l.ItemID,
                                                         QStringLiteral("0"), NegatedAmount(l.Amount), QString(),
                                                         request.Room));
            // A package goes whole, whichever way it was paid: its contents come back with it.
            if (SlipRules::IsPackageDepartment(l.RevenueID, ctx.PackageDepartment))
                ChargeSaving::CancelPackageItems(
                    conn, drugs, request.RefNum, l.ItemID.trimmed(),
                    ChargeSaving::ContentContext(request.HospitalNumber, request.AdmissionNumber, request.Room,
                                                 ctx.UnitCode, ctx.EmployeeCode, ctx.PackageDepartment));
        }
        // Stock goes back only after every line is reversed, using the rows collected before the
        // request was cancelled.
        for (const ChargeCancelling::PostedCharge& line : stock)
            returnStock(conn, drugs, request, line, ctx.EmployeeCode);
    }, error);
}

} // namespace RequestCancellation
