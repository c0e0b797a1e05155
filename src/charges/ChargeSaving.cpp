/*
 * Turns the posting window's grid lines into one saved charge slip. SaveChargeSlip checks the
 * patient, incomplete rows, figures and slip rules, and collapses package-coded lines through
 * PostedLines. Then, in one transaction, it draws the slip and request numbers and moves stock
 * through the drug master or appends charge rows. In the same transaction it expands package lines
 * through PostPackageItems and writes print rows. The unit's print table is shared, so it is
 * emptied before the rows are written and again after the ReadPrintRows callback has read them.
 * Non-stock package contents are kept in tq_PostedPackageContent so that CancelPackageItems can
 * post exact negatives of what stands net.
 */
#include "ChargeSaving.h"
#include "SlipRules.h"
#include "charges/ChargePricing.h"
#include "common/Formats.h"
#include "common/PatientTypes.h"
#include "common/TypedNumbers.h"
#include "platform/components/DrugMaster.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SpCall.h"
#include "platform/db/Transaction.h"
#include "shell/Module1.h"
#include "treatment/record/clsGlobal.h"
#include <QHash>
#include <QLocale>

namespace ChargeSaving {

namespace {

QDateTime nowOf(const SlipContext& ctx)
{
    // A valid Now fixes every timestamp of the save. Otherwise each call reads the clock again, so
    // the stamps of one slip may differ by a second or more.
    return ctx.Now.isValid() ? ctx.Now : QDateTime::currentDateTime();
}

QString stamp(const SlipContext& ctx)
{
    // QLocale::c() keeps the month-first, AM/PM text the same on every workstation locale.
    return QLocale::c().toString(nowOf(ctx), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

// The 20 values of a unit charge line (and of its log-book twin).
QStringList chargeValues(const ChargeLine& l, const SlipContext& ctx, const QString& slip, const QString& request)
{
    // The values are positional arguments of the charging and log-book procedures. The constants
    // "X" and "D" and the blank between slip and request fill fixed slots. Amount and quantity go
    // as the line's text, which SaveChargeSlip has already converted as read.
    return { ctx.HospitalNumber, ctx.AdmissionNumber, l.ItemCode, l.Amount, l.Quantity, stamp(ctx), l.DepartmentCode,
             QStringLiteral("X"), ctx.EmployeeCode, l.Description, ctx.PatientType, QStringLiteral("D"), ctx.Room,
             ctx.UnitCode, ctx.DoctorID, slip.trimmed(), QString(), request, ctx.DoctorName, l.PackageCode };
}

void writePrintRow(db::Connection& conn, const ChargeLine& l)
{
    // One print row is written for every posted line, on both branches of the save. It carries the
    // package columns beside the line's own.
    conn.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_SaveChargePrint"),
                            { l.ItemCode, l.Amount, l.Quantity, l.DepartmentCode, l.Description, l.PackageName,
                              l.PackageCode, l.PackageAmount }));
}

components::StockMovement movement(const SlipContext& ctx, const QString& item, const QString& slip, double qty,
                                   double amount, const QString& location, const QString& stockType)
{
    // RevenueID and Remarks are left to the callers. SaveChargeSlip sets the revenue department,
    // and the package paths set Remarks to "PRN".
    components::StockMovement m;
    m.HospitalNumber = ctx.HospitalNumber;
    m.AdmissionNumber = ctx.AdmissionNumber;
    m.ItemID = item;
    m.TransDate = nowOf(ctx);
    m.RefNum = slip;
    m.Quantity = qty;
    m.Amount = amount;
    m.EmployeeCode = ctx.EmployeeCode;
    m.LocationID = location;
    m.RoomID = ctx.Room;
    m.StockType = stockType;
    m.PatientType = ctx.PatientType;
    return m;
}

// The package mark on the hospital's stock card, and on the program's own record
// of the movement.
void markPackage(db::Connection& conn, qint64 stockcardId, const components::StockMovement& m,
                 const QString& packageCode)
{
    // The stock card row is found by item and slip number, and the movement record by the id
    // AppendStockCard returned. Both get the package code, which is what CancelPackageItems
    // selects movements by.
    conn.Execute(QStringLiteral("UPDATE INVENTORY..tbInvStockCard SET PackageID = ? WHERE ItemID = ? AND RefNum = ?"),
                 { packageCode, m.ItemID, m.RefNum });
    conn.Execute(QStringLiteral("UPDATE INVENTORY..tq_StockCardMovement SET PackageID = ? WHERE StockcardID = ?"),
                 { packageCode, stockcardId });
}

// What a package posting put under the slip outside the stock, kept by the
// program so that a cancellation reverses exactly that.
void keepContent(db::Connection& conn, const QString& slip, const QString& packageCode, const QString& item,
                 const QString& dept, const QString& description, double qty, double amount, const QString& patientType)
{
    // Codes are trimmed just as in CancelPackageItems' lookup, so posting and reversing rows group
    // together. A cancellation adds negative rows here rather than deleting the positive ones.
    conn.Execute(QStringLiteral("INSERT INTO Velmora..tq_PostedPackageContent (RefNum, PackageCode, ItemID, RevenueID, "
                                "Description, Quantity, Amount, PatientType) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 { slip.trimmed(), packageCode.trimmed(), item, dept, description, qty, amount, patientType });
}

void contentRow(db::Connection& conn, const SlipContext& ctx, const QString& slip, const QString& packageCode,
                const QString& item, const QString& dept, double qty, double amount, const QString& description)
{
    // Goes to a different procedure from a unit line. It takes 19 values against chargeValues' 20,
    // because it has no request number, and its figures are formatted as plain numbers.
    conn.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_AppendChargingNew"),
                            { ctx.HospitalNumber, ctx.AdmissionNumber, item, Formats::GeneralNumber(amount),
                              Formats::GeneralNumber(qty), stamp(ctx), dept, QStringLiteral("X"), ctx.EmployeeCode,
                              description, ctx.PatientType, QStringLiteral("D"), ctx.Room, ctx.UnitCode, ctx.DoctorID,
                              slip.trimmed(), QString(), ctx.DoctorName, packageCode }));
}

} // namespace

bool ChargeLine::entered() const
{
    // Row is not looked at. Whitespace alone does not make a line entered, so blank grid rows are
    // ignored by FirstIncompleteRow.
    for (const QString* s : { &DepartmentCode, &ItemCode, &Description, &Quantity, &Amount, &LocationID, &PackageName,
                              &PackageCode, &PackageAmount })
        if (!s->trimmed().isEmpty())
            return true;
    return false;
}

QVector<ChargeLine> PostedLines(const QVector<ChargeLine>& lines, const QString& packageDepartment)
{
    // Without a package department nothing can be collapsed, so the lines are posted exactly as
    // given.
    if (packageDepartment.isEmpty())
        return lines;
    QVector<ChargeLine> out;
    QHash<QString, int> packageAt;   // package code -> its line in `out`
    QHash<QString, double> contents; // package code -> the sum of its lines
    for (const ChargeLine& l : lines) {
        // A line of the package department is a package line itself, whatever
        // package columns it carries.
        const QString code = l.DepartmentCode == packageDepartment ? QString() : l.PackageCode.trimmed();
        // A line without a package code passes straight through, keeping its place among the
        // others.
        if (code.isEmpty()) {
            out.append(l);
            continue;
        }
        // Every content line adds to its package's sum, including the first one, which also
        // creates the package line below.
        contents[code] += Formats::Val(l.Amount);
        // Only the first line of a code builds the package line, so its name and package amount
        // are taken from that first line. Later lines of the code only add to the sum.
        if (packageAt.contains(code))
            continue;
        ChargeLine p;
        p.Row = l.Row;
        p.DepartmentCode = packageDepartment;
        p.ItemCode = code;
        p.Description = l.PackageName.trimmed().isEmpty() ? code : l.PackageName.trimmed();
        p.Quantity = QStringLiteral("1");
        // The package amount as typed on the first line. It is replaced below when it reads as
        // zero.
        p.Amount = l.PackageAmount;
        packageAt.insert(code, int(out.size()));
        out.append(p);
    }
    for (auto it = packageAt.cbegin(); it != packageAt.cend(); ++it) {
        ChargeLine& p = out[it.value()];
        const double amount = Formats::Val(p.Amount);
        // Example: package P1 with content lines of 300 and 200 and a package amount of 0 becomes
        // one line of 500. With a package amount of 450 it stays 450, whatever its lines sum to.
        p.Amount = Formats::GeneralNumber(amount != 0 ? amount : contents.value(it.key()));
    }
    return out;
}

double SlipTotal(const QVector<ChargeLine>& lines, const QString& packageDepartment)
{
    double total = 0;
    // Totals PostedLines rather than the grid, so a package counts once at its package amount.
    // Example: charges of 500 and 200 and an SM line of 100 give 600.
    for (const ChargeLine& l : PostedLines(lines, packageDepartment))
        total += ChargePricing::TotalShare(l.DepartmentCode, Formats::Val(l.Amount));
    return total;
}

int FirstIncompleteRow(const QVector<ChargeLine>& lines)
{
    // Returns the line's grid Row, not its position in the vector. Lines that are entered but
    // complete, and blank lines, are passed over.
    for (const ChargeLine& l : lines)
        if (l.entered() && !l.complete())
            return l.Row;
    return 0;
}

QString StockTypeOf(db::Connection& conn, const QString& locationId)
{
    db::Recordset rs = conn.Execute(QStringLiteral("Select Isnull(InventoryType,'') As InventoryType "
                                                   "From INVENTORY..tbInvLocation Where LocationID = ?"),
                                    { locationId.trimmed() });
    // A location with no row and a type other than "C" both give "PH".
    const bool central = !rs.EOF_() && rs.Text(QStringLiteral("InventoryType")) == QLatin1String("C");
    return central ? QStringLiteral("CS") : QStringLiteral("PH");
}

namespace {

// The counter a slip's number is drawn from: the employee's own series on
// Print/Save, else the unit's one slip counter, shared with the receivable posting.
Module1::SlipCounter slipCounter(const SlipContext& ctx)
{
    return ctx.EmployeeSequence ? Module1::SlipCounter{ QStringLiteral("Velmora..tbHemoChargeSlip"),
                                                        QStringLiteral("ChargeSlip"), QStringLiteral("EmployeeID = ?"),
                                                        { ctx.EmployeeCode.trimmed() } }
                                : Module1::SlipCounter{ QStringLiteral("Velmora..tbKidneyChargeSlip"),
                                                        QStringLiteral("ChargeSlip"), {}, {} };
}

} // namespace

QString DrawSlipNumber(db::Connection& conn, const SlipContext& ctx)
{
    // Both checks fail before any counter is touched. Print/Save needs a signed-in employee with
    // his own row in tbHemoChargeSlip; the unit's counter needs neither.
    if (ctx.EmployeeSequence && ctx.EmployeeCode.trimmed().isEmpty())
        throw db::DbError(QStringLiteral("No employee is signed in to draw a charge slip number."));
    if (ctx.EmployeeSequence
        && conn.Execute(QStringLiteral("SELECT ChargeSlip FROM Velmora..tbHemoChargeSlip WHERE EmployeeID = ?"),
                        { ctx.EmployeeCode.trimmed() })
               .EOF_())
        throw db::DbError(QStringLiteral("Employee %1 has no charge slip series of his own.")
                              .arg(ctx.EmployeeCode.trimmed()));
    // The search past numbers already in use and the counter update are done by
    // Module1::DrawSlipNumber on the counter slipCounter picks.
    return Module1::DrawSlipNumber(conn, slipCounter(ctx), ctx.SlipSuffix, QStringLiteral("charge slip"));
}

qint64 NextSlipNumber(db::Connection& conn, const SlipContext& ctx)
{
    // Gives -1 here instead of throwing. Unlike DrawSlipNumber, it does not check the employee's
    // counter row itself.
    if (ctx.EmployeeSequence && ctx.EmployeeCode.trimmed().isEmpty())
        return -1;
    return Module1::NextSlipNumber(conn, slipCounter(ctx), ctx.SlipSuffix);
}

SlipContext ContentContext(const QString& hospitalNumber, const QString& admissionNumber, const QString& room,
                           const QString& unitCode, const QString& employeeCode, const QString& packageDepartment)
{
    SlipContext ctx;
    ctx.HospitalNumber = hospitalNumber;
    ctx.AdmissionNumber = admissionNumber;
    ctx.Room = room;
    ctx.UnitCode = unitCode;
    ctx.EmployeeCode = employeeCode;
    // A numeric admission number gives the in-patient code, any other the out-patient code.
    // DoctorID, DoctorName, SlipSuffix and Now stay empty, so the stamps use the current time.
    ctx.PatientType = PatientTypes::code(PatientTypes::isNumericAdmission(admissionNumber)
                                             ? PatientTypes::Kind::InPatient
                                             : PatientTypes::Kind::OutPatient);
    ctx.PackageDepartment = packageDepartment;
    return ctx;
}

void PostPackageItems(db::Connection& conn, const components::DrugMaster& drugs, const QString& slipNumber,
                      const QString& packageCode, const SlipContext& slip)
{
    // The contents are booked for the kind of patient the admission number
    // tells (in-patient admissions are numeric), whatever the patient list shows.
    SlipContext ctx = slip;
    ctx.PatientType = PatientTypes::code(PatientTypes::isNumericAdmission(slip.AdmissionNumber)
                                             ? PatientTypes::Kind::InPatient
                                             : PatientTypes::Kind::OutPatient);
    // The item's LocationID picks its road. A location means a stock movement tagged with the
    // package; none means a charge row plus the kept copy that cancellation reads.
    db::Recordset rs =
        conn.Execute(db::SpCall(QStringLiteral("VELMORA..spKidney_GetPackageItems"), { packageCode.trimmed() }));
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString item = rs.Text(QStringLiteral("ItemID"));
        const double qty = rs.Num(QStringLiteral("Quantity"));
        const double amount = rs.Num(QStringLiteral("Amount"));
        const QString location = rs.Text(QStringLiteral("LocationID"));
        if (!location.trimmed().isEmpty()) {
            const QString invCode = rs.Text(QStringLiteral("InvCode"));
            components::StockMovement m = movement(ctx, item, slipNumber, qty, amount, location, invCode);
            m.Remarks = QStringLiteral("PRN");
            // The id AppendStockCard returns is what markPackage uses to tag the movement record.
            markPackage(conn, drugs.AppendStockCard(m), m, packageCode);
        } else {
            const QString dept = rs.Text(QStringLiteral("RevenueID"));
            const QString description = rs.Text(QStringLiteral("ItemDescription"));
            contentRow(conn, ctx, slipNumber, packageCode, item, dept, qty, amount, description);
            // Both writes carry the same quantity, amount and patient type, so the kept copy
            // matches the charge row that a later cancellation negates.
            keepContent(conn, slipNumber, packageCode, item, dept, description, qty, amount, ctx.PatientType);
        }
    }
}

void CancelPackageItems(db::Connection& conn, const components::DrugMaster& drugs, const QString& slipNumber,
                        const QString& packageCode, const SlipContext& ctx)
{
    // What stands posted under the slip for the package, net of earlier
    // reversals, movement by movement kind: the package as it was posted, for
    // the kind of patient it was posted for.
    db::Recordset stock = conn.Execute(
        QStringLiteral("SELECT ItemID, LocationID, StockType, PatientType, SUM(Quantity) AS Quantity, "
                       "SUM(Amount) AS Amount FROM INVENTORY..tq_StockCardMovement WHERE Refnum = ? AND PackageID = ? "
                       "GROUP BY ItemID, LocationID, StockType, PatientType HAVING SUM(Quantity) <> 0 "
                       "ORDER BY MIN(StockcardID)"),
        { slipNumber.trimmed(), packageCode.trimmed() });
    // All rows are read before any movement is appended, so the reversals are written only once
    // the query's results are consumed.
    struct Open { QString item, location, type, patientType; double qty, amount; };
    QVector<Open> moves;
    for (; !stock.EOF_(); stock.MoveNext())
        moves.append({ stock.Text(QStringLiteral("ItemID")), stock.Text(QStringLiteral("LocationID")),
                       stock.Text(QStringLiteral("StockType")), stock.Text(QStringLiteral("PatientType")),
                       stock.Num(QStringLiteral("Quantity")), stock.Num(QStringLiteral("Amount")) });
    for (const Open& o : moves) {
        // Example: a net 3 units for 150 posted under the slip become a movement of -3 and -150 at
        // the same location and stock type. A second cancellation then sums to 0, HAVING drops the
        // row, and nothing is posted.
        components::StockMovement m = movement(ctx, o.item, slipNumber, -o.qty, -o.amount, o.location, o.type);
        m.Remarks = QStringLiteral("PRN");
        // The patient type of the original movement takes precedence over the context's, so the
        // reversal nets against what was posted.
        if (!o.patientType.isEmpty())
            m.PatientType = o.patientType;
        markPackage(conn, drugs.AppendStockCard(m), m, packageCode);
    }
    db::Recordset content = conn.Execute(
        QStringLiteral("SELECT ItemID, RevenueID, Description, PatientType, SUM(Quantity) AS Quantity, "
                       "SUM(Amount) AS Amount FROM Velmora..tq_PostedPackageContent WHERE RefNum = ? "
                       "AND PackageCode = ? GROUP BY ItemID, RevenueID, Description, PatientType "
                       "HAVING SUM(Quantity) <> 0 ORDER BY MIN(ContentID)"),
        { slipNumber.trimmed(), packageCode.trimmed() });
    struct Row { QString item, dept, desc, patientType; double qty, amount; };
    QVector<Row> rows;
    for (; !content.EOF_(); content.MoveNext())
        rows.append({ content.Text(QStringLiteral("ItemID")), content.Text(QStringLiteral("RevenueID")),
                      content.Text(QStringLiteral("Description")), content.Text(QStringLiteral("PatientType")),
                      content.Num(QStringLiteral("Quantity")), content.Num(QStringLiteral("Amount")) });
    for (const Row& r : rows) {
        SlipContext posted = ctx;
        if (!r.patientType.isEmpty())
            posted.PatientType = r.patientType;
        // Uses the same procedure and kept table as the posting, with the signs flipped, so the
        // net for the slip and package comes to zero.
        contentRow(conn, posted, slipNumber, packageCode, r.item, r.dept, -r.qty, -r.amount, r.desc);
        keepContent(conn, slipNumber, packageCode, r.item, r.dept, r.desc, -r.qty, -r.amount, posted.PatientType);
    }
}

bool SaveChargeSlip(db::Connection& conn, const components::DrugMaster& drugs, const QVector<ChargeLine>& lines,
                    const SlipContext& ctx, SlipResult* result, QString* error)
{
    // Charges belong to someone: without his hospital and admission numbers the
    // lines would be posted to nobody (and the stock moved all the same).
    if (ctx.HospitalNumber.trimmed().isEmpty() || ctx.AdmissionNumber.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("No patient is open for these charges: open the patient on the workstation and "
                                    "post his charges from there.");
        return false;
    }
    // Checked on the raw grid before packages are collapsed, so the row named in the message is
    // the grid's own.
    if (const int row = FirstIncompleteRow(lines)) {
        if (error)
            *error = QStringLiteral("Line %1 has no department code or no amount. Complete it or remove it first.")
                         .arg(row);
        return false;
    }
    // Every figure goes on as read ("1,500" is 1500): the stock card, the
    // package's sum and the hospital's procedures take plain figures.
    QVector<ChargeLine> read = lines;
    // Only this copy is converted; the caller's lines keep their text as typed.
    for (ChargeLine& l : read)
        TypedNumbers::AsRead({ &l.Quantity, &l.Amount, &l.PackageAmount });
    QVector<ChargeLine> posted;
    // complete() is applied again after collapsing. A built package line always has a department
    // and an amount text.
    for (const ChargeLine& l : PostedLines(read, ctx.PackageDepartment))
        if (l.complete())
            posted.append(l);
    // A figure the stock card and the bill could not read goes no further.
    for (const ChargeLine& l : posted) {
        // A blank quantity passes here, but the amount must always read as a number. The first
        // refusal found ends the save.
        QString refused = l.Quantity.trimmed().isEmpty()
            ? QString()
            : TypedNumbers::LineRefusal(l.Row, l.Quantity, QStringLiteral("a quantity"));
        if (refused.isEmpty())
            refused = TypedNumbers::LineRefusal(l.Row, l.Amount, QStringLiteral("an amount"));
        if (!refused.isEmpty()) {
            if (error)
                *error = refused;
            return false;
        }
    }
    // Reached when every line is blank or incomplete, since the figure checks above only ran over
    // posted lines.
    if (posted.isEmpty()) {
        if (error)
            *error = QStringLiteral("Can't Save a Blank Charge!! Enter a Charge first.....");
        return false;
    }
    // The slip's rules: a package once, and never a credit.
    {
        double charged = 0, discount = 0;
        QString refused;
        for (const ChargeLine& l : posted) {
            // Only lines without a location can be package lines. After the first refusal the loop
            // still runs, so the charged and discount sums are complete for DiscountRefusal.
            if (refused.isEmpty() && l.LocationID.trimmed().isEmpty()
                && SlipRules::IsPackageDepartment(l.DepartmentCode, ctx.PackageDepartment)) {
                refused = SlipRules::PackageQuantityRefusal(
                    l.Row, l.Quantity.trimmed().isEmpty() ? 1 : Formats::Val(l.Quantity));
                // The package at the master's amount, as every other road bills it.
                if (refused.isEmpty()) {
                    const std::optional<SlipRules::Package> p = SlipRules::PackageOf(conn, l.ItemCode);
                    refused = p ? SlipRules::PackageAmountRefusal(l.Row, *p, Formats::Val(l.Amount))
                                : SlipRules::UnknownPackageRefusal(l.Row, l.ItemCode);
                }
            }
            (ChargePricing::IsDiscount(l.DepartmentCode) ? discount : charged) += Formats::Val(l.Amount);
        }
        if (refused.isEmpty())
            refused = SlipRules::DiscountRefusal(charged, discount);
        if (!refused.isEmpty()) {
            if (error)
                *error = refused;
            return false;
        }
    }
    SlipResult out;
    const bool ok = db::runInTransaction(
        conn,
        [&] {
            // The stock card must be written on this same connection, or its movements would not
            // be part of this transaction.
            if (&drugs.conn() != &conn)
                throw db::DbError(QStringLiteral("The drug master does not run on the connection of the save."));
            // The numbers are drawn inside the transaction, so a failed save undoes the counter
            // update along with everything else.
            out.SlipNumber = DrawSlipNumber(conn, ctx);
            // The draw empties the unit's one print table (Print/Save reads its
            // rows back before this transaction ends).
            conn.Execute(QStringLiteral("Delete Velmora..tbKidneyChargePrint"));
            out.RequestNumber = clsGlobal::DrawRequestNumber(conn);
            for (const ChargeLine& l : posted) {
                // Built once for each line. They go to the log-book procedure for a stock line and
                // to the charging procedure for any other line.
                const QStringList values = chargeValues(l, ctx, out.SlipNumber, out.RequestNumber);
                if (!l.LocationID.trimmed().isEmpty()) {
                    // A stock line moves stock at its own location with that location's stock type
                    // and carries its department as RevenueID. It gets a log-book row in place of
                    // a charge row.
                    const QString type = StockTypeOf(conn, l.LocationID);
                    components::StockMovement m = movement(ctx, l.ItemCode, out.SlipNumber,
                                                           Formats::Val(l.Quantity), Formats::Val(l.Amount),
                                                           l.LocationID, type);
                    m.RevenueID = l.DepartmentCode.trimmed();
                    drugs.AppendStockCard(m);
                    writePrintRow(conn, l);
                    conn.Execute(db::SpCall(QStringLiteral("Velmora..spkidney_Append_LogBook"), values));
                } else {
                    // A package-department line first posts its contents under the same slip, then
                    // its own charge row at the package amount.
                    if (l.DepartmentCode == ctx.PackageDepartment && !ctx.PackageDepartment.isEmpty())
                        PostPackageItems(conn, drugs, out.SlipNumber, l.ItemCode.trimmed(), ctx);
                    conn.Execute(db::SpCall(QStringLiteral("Velmora..spKidney_Append_Charging"), values));
                    writePrintRow(conn, l);
                }
                // A package line counts once; its contents are not counted.
                ++out.LinesPosted;
            }
            // Print/Save reads the slip's rows, and they go before anyone else
            // could see them: the table is left empty for the next slip.
            if (ctx.ReadPrintRows)
                ctx.ReadPrintRows(out.SlipNumber);
            conn.Execute(QStringLiteral("Delete Velmora..tbKidneyChargePrint"));
        },
        error);
    // result is left untouched when the transaction fails.
    if (ok && result)
        *result = out;
    return ok;
}

} // namespace ChargeSaving
